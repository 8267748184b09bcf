// The pen dialog as the trend window's command 4 opens it through the program's own
// registration, on a generated window of 20 channels: its rows and lists, the editing rules,
// the check, and what OK does to the window (calculated series, channel count, alarm states,
// scales, answers), Cancel, the scale buttons and the exponent presentation.
#include "tests/mainroad/mainroadfixture.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/typedcells.h"
#include "tools/pengrid.h"
#include "tools/penpass.h"
#include "platform/ui/chart/chartwidget.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace pens;

namespace {

constexpr int kChannels = 20;
constexpr int kRecords = 200;

// Channel c (1-based) at record r (1-based): c * 10 + (r - 1) % 7 / 10.
double sampleOf(int r, int c) { return c * 10 + ((r - 1) % 7) / 10.0; }
// A number cell's text in the user's locale.
QString num(double v, int decimals) { return QLocale().toString(v, 'f', decimals).remove(QLocale().groupSeparator()); }
double valueOf(const QString& t) { return QLocale().toDouble(t); }
// Every pen's scale 0 to 100 with one decimal.
void scalesOf0To100(TrendWindowData& d)
{
    for (int p = 1; p <= kChannels; ++p) {
        d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("0");
        d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("100");
        d.PenSettings.Decimals[size_t(p)] = 1;
    }
}

class PenDialogTest : public MainRoadTest {
protected:
    QStringList messages;
    std::function<void(QDialog&)> other; // any other dialog shown meanwhile

    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = -1;
    }
    void TearDown() override
    {
        ScrollTM::ToolWindows() = {};
        MainRoadTest::TearDown();
    }
    frmScrollTime& loaded()
    {
        gen::ZtfPlan s = gen::plantPlan(kChannels, kRecords);
        // Channel 2 in alarm (level 1, kind 1) at every 25th record.
        s.setRecords(kRecords, [](int32_t r, int32_t c) {
            gen::Sample x = gen::fixedSample(sampleOf(r + 1, c + 1));
            if (c == 1 && r % 25 == 4)
                x.alarm12 = gen::alarmByte(1, 0);
            return x;
        });
        openLikeAUser({ztf(QStringLiteral("pens.ztf"), s)});
        frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        EXPECT_EQ(f->Data().RecordCount, kRecords);
        EXPECT_EQ(f->Data().ChannelCount, kChannels);
        return *f;
    }
    // Command 4 with the dialog worked by `act` while it is shown; message boxes are answered
    // with OK and their texts kept.
    void run(frmScrollTime& f, const std::function<void(frmRECSUB&)>& act)
    {
        G.CurrentGroupNo = f.WindowNo();
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                act(*pen);
                return pen->result();
            }
            if (auto* box = qobject_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            else if (other)
                other(d);
            return int(QDialog::Accepted);
        });
        f.ExecFileCommand(4);
        settle();
    }
    static platform::GridModel& grid(frmRECSUB& p) { return *p.vaSpread1->grid(); }
    static void pick(frmRECSUB& p, int col, int row, int index)
    {
        const QStringList items = grid(p).ListItems(col, row);
        ASSERT_LT(index, items.size());
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(grid(p).UserEdit(col, row, items[index])) << "locked: " << grid(p).IsLocked(col, row);
    }
    static void type(frmRECSUB& p, int col, int row, const QString& text)
    {
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(grid(p).UserEdit(col, row, text)) << "locked: " << grid(p).IsLocked(col, row);
    }
    static QString T(int n) { return Common::GetLangText(n); }
};

TEST_F(PenDialogTest, CommandFourShowsTheGridOfTheWindow)
{
    frmScrollTime& f = loaded();
    bool seen = false;
    run(f, [&](frmRECSUB& p) {
        seen = true;
        EXPECT_EQ(frmRECSUB::OpenInstance(), &p);
        EXPECT_EQ(G.ModalDialogOpen, -1);
        EXPECT_EQ(p.windowTitle(), T(236));
        EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(p.property("helpContext").toInt(), 2005);
        platform::GridModel& m = grid(p);
        EXPECT_EQ(p.RowCount(), 128);
        EXPECT_EQ(m.MaxRows(), 128);
        EXPECT_EQ(m.MaxCols(), 11);
        EXPECT_EQ(m.text(0, 0), QStringLiteral("CH"));
        EXPECT_EQ(m.text(kColSourceA, 0), QStringLiteral("A\r\n") + T(139));
        EXPECT_EQ(m.text(kColLow, 0), T(107) + QStringLiteral("\r\n") + T(72));
        EXPECT_EQ(m.text(0, 20), QStringLiteral("No20"));
        EXPECT_EQ(m.ForeColor(0, 1), QColor(0, 0, 255));
        EXPECT_EQ(m.ForeColor(0, 20), QColor(0, 0, 255));
        EXPECT_NE(m.ForeColor(0, 21), QColor(0, 0, 255));
        QStringList sources{QStringLiteral("---")};
        for (int n = 1; n <= kChannels; ++n)
            sources << QStringLiteral("No%1").arg(n);
        EXPECT_EQ(m.ListItems(kColSourceA, 1), sources);
        EXPECT_EQ(m.ListItems(kColSourceB, 128), sources);
        EXPECT_EQ(m.ListItems(kColOperator, 5), (QStringList{"-", "+"}));
        EXPECT_EQ(m.ListItems(kColFormat, 5), FormatItems(u'.'));
        // The pens after the load: one per channel, on.
        EXPECT_EQ(m.ListIndex(kColSourceA, 3), 3);
        EXPECT_EQ(m.text(kColOn, 3), QStringLiteral("1"));
        EXPECT_EQ(m.ListIndex(kColSourceA, 21), 0);
        EXPECT_EQ(m.text(kColTag, 4), QStringLiteral("CH4"));
        EXPECT_EQ(m.text(kColUnit, 4), QStringLiteral("degC"));
        EXPECT_EQ(m.MaxLength(kColTag, 4), 16);
        EXPECT_EQ(m.MaxLength(kColUnit, 4), 8);
        // Operator, source B and constant are shown, grey and locked.
        for (int c = kColOperator; c <= kColConstant; ++c) {
            EXPECT_TRUE(m.IsLocked(c, 2));
            EXPECT_EQ(m.BackColor(c, 2), QColor(225, 225, 225));
        }
        // Single scale at load: the scale columns are locked, the format column is open.
        EXPECT_EQ(p.ScaleFlag, 0);
        EXPECT_TRUE(m.IsLocked(kColLow, 1));
        EXPECT_FALSE(m.IsLocked(kColFormat, 1));
        EXPECT_EQ(p.Label14->text(), QStringLiteral("C"));
        // TERVO_SHOT_DIR=<folder> keeps a picture of the dialog as it opened.
        if (const QByteArray dir = qgetenv("TERVO_SHOT_DIR"); !dir.isEmpty()) {
            p.vaSpread1->SetActiveCell(kColSourceA, 3);
            p.vaSpread1_Click(kColSourceA, 3);
            p.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/pens.png"));
        }
        p.Command2->click();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(f.Label1->text(), QString()) << "Cancel answers nothing";
    EXPECT_EQ(G.ModalDialogOpen, 0);
    EXPECT_EQ(frmRECSUB::OpenInstance(), nullptr);
}

TEST_F(PenDialogTest, RowCountFollowsTheFirstOpenFile)
{
    frmScrollTime& f = loaded();
    const struct {
        QStringList names;
        int rows;
    } cases[] = {{{QStringLiteral("/data/a.t5w")}, 372}, {{QStringLiteral("/data/A.T5W")}, 372},
                 {{QStringLiteral("/data/a.ztf"), QStringLiteral("b.t5w")}, 128}, {{}, 128}};
    for (const auto& c : cases) {
        G.OpenFileNames = c.names;
        int rows = 0;
        run(f, [&](frmRECSUB& p) {
            rows = grid(p).MaxRows();
            p.Command2->click();
        });
        EXPECT_EQ(rows, c.rows) << c.names.value(0).toStdString();
    }
}

TEST_F(PenDialogTest, EditingRules)
{
    frmScrollTime& f = loaded();
    f.Data().YAxisMode = -1; // double scale
    f.Data().MultiScaleTable.ScaleType = 1;
    f.Data().PenSettings.ScaleLow[3] = QStringLiteral("0");
    f.Data().PenSettings.ScaleHigh[3] = QStringLiteral("50");
    f.Data().PenSettings.Decimals[3] = 1;
    f.Data().PenSettings.ScaleHigh[10] = QStringLiteral("1e308"); // unset: cells empty
    f.Data().PenSettings.ScaleLow[10] = QStringLiteral("1e308");
    run(f, [&](frmRECSUB& p) {
        platform::GridModel& m = grid(p);
        EXPECT_EQ(p.ScaleFlag, -1);
        EXPECT_FALSE(m.IsLocked(kColLow, 3)) << "double scale: a pen with a source edits its scale";
        EXPECT_EQ(m.text(kColLow, 3), num(0, 1));
        EXPECT_EQ(m.text(kColHigh, 3), num(50, 1));
        EXPECT_EQ(m.text(kColDecimals, 3), QStringLiteral("1"));
        EXPECT_TRUE(m.text(kColLow, 10).isEmpty());
        EXPECT_TRUE(m.text(kColDecimals, 10).isEmpty()) << "no high: no decimals";

        // Row 10 picks channel 3: its empty scale cells take row 3's.
        pick(p, kColSourceA, 10, 0);
        EXPECT_TRUE(m.IsLocked(kColLow, 10));
        EXPECT_EQ(p.Label14->text(), QStringLiteral("C"));
        EXPECT_EQ(p.Label16->text(), QStringLiteral("A"));
        pick(p, kColSourceA, 10, 3);
        EXPECT_EQ(m.text(kColLow, 10), num(0, 1));
        EXPECT_EQ(m.text(kColHigh, 10), num(50, 1));
        EXPECT_EQ(m.text(kColDecimals, 10), QStringLiteral("1"));
        EXPECT_EQ(m.ForeColor(kColLow, 10), QColor(0, 0, 255));
        EXPECT_EQ(m.text(kColConstant, 10), QStringLiteral("0"));
        EXPECT_EQ(p.Label14->text(), QStringLiteral("No10"));
        EXPECT_EQ(p.Label16->text(), QStringLiteral("No3"));
        // Cells that hold values keep them.
        type(p, kColHigh, 11, QStringLiteral("77"));
        pick(p, kColSourceA, 11, 3);
        EXPECT_EQ(valueOf(m.text(kColHigh, 11)), 77);

        // "---": operator and B back to the first entries, constant "0", scale emptied and locked.
        pick(p, kColSourceA, 5, 0);
        EXPECT_EQ(m.ListIndex(kColOperator, 5), 0);
        EXPECT_EQ(m.ListIndex(kColSourceB, 5), 0);
        EXPECT_EQ(m.text(kColConstant, 5), QStringLiteral("0"));
        for (int c = kColLow; c <= kColDecimals; ++c) {
            EXPECT_TRUE(m.text(c, 5).isEmpty());
            EXPECT_TRUE(m.IsLocked(c, 5));
        }
        for (QLabel* l : {p.Label14, p.Label15, p.Label16, p.Label17, p.Label18})
            EXPECT_FALSE(l->text().isEmpty());
        EXPECT_EQ(p.Label14->text() + p.Label15->text() + p.Label16->text() + p.Label17->text() + p.Label18->text(),
                  QStringLiteral("C=A-B"));

        // A cleared scale cell reads the upper limit; a cleared decimals cell its own.
        type(p, kColLow, 3, QString());
        EXPECT_EQ(m.text(kColLow, 3), num(300000, 1));
        type(p, kColDecimals, 4, QString());
        EXPECT_EQ(m.text(kColDecimals, 4), QStringLiteral("3"));
        EXPECT_EQ(m.NumberDecimals(kColHigh, 4), 3) << "the scale cells show the new decimals";

        // Nothing reaches the window before OK.
        EXPECT_EQ(f.Data().PenSettings.SourceA[10], 10);
        EXPECT_EQ(f.Data().PenSettings.SourceA[5], 5);
        p.Command2->click();
    });
    EXPECT_EQ(f.Data().PenSettings.SourceA[5], 5);
    EXPECT_EQ(f.Data().YAxisMode, -1);
    EXPECT_EQ(f.Data().MultiScaleTable.ScaleType, 1);
}

TEST_F(PenDialogTest, CheckMessagesKeepTheDialogOpen)
{
    frmScrollTime& f = loaded();
    f.Data().PenSettings.ValueKind[2] = 1;
    f.Data().PenSettings.Decimals[2] = 1;
    f.Data().PenSettings.ScaleLow[2] = QStringLiteral("1.5E+03");
    f.Data().PenSettings.ScaleHigh[2] = QStringLiteral("2.0E+3");
    for (int p = 1; p <= kChannels; ++p)
        if (p != 2) {
            f.Data().PenSettings.ScaleLow[size_t(p)] = QStringLiteral("0");
            f.Data().PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("100");
            f.Data().PenSettings.Decimals[size_t(p)] = 1;
        }
    const struct {
        int row;
        int col;
        QString text;
        int message; // 0: valid
    } cases[] = {
        {2, kColLow, QStringLiteral("12.5E+03"), kTextNotScaleForm},
        {2, kColLow, QStringLiteral("1.5E03"), kTextNotScaleForm},
        {2, kColLow, QStringLiteral("1.5E+16"), kTextNotScaleForm},
        {2, kColHigh, QStringLiteral("abc"), kTextNotNumber},
        {2, kColLow, QStringLiteral("100"), 0},
        {7, kColHigh, QStringLiteral("0"), kTextHighNotAbove},
        {7, kColLow, QStringLiteral("100"), kTextHighNotAbove},
        {2, kColLow, QStringLiteral("1.5E+03"), 0},
    };
    ASSERT_FALSE(T(kTextNotNumber).isEmpty());
    ASSERT_FALSE(T(kTextNotScaleForm).isEmpty());
    ASSERT_FALSE(T(kTextHighNotAbove).isEmpty());
    for (const auto& c : cases) {
        messages.clear();
        bool stayed = false;
        run(f, [&](frmRECSUB& p) {
            p.Command3_Click(1); // double scale
            EXPECT_EQ(grid(p).EditKindAt(kColLow, 2), platform::EditKind::Text) << "exponent pens edit texts";
            EXPECT_EQ(grid(p).text(kColHigh, 2), QStringLiteral("2.0E+3")) << "shown as stored";
            type(p, c.col, c.row, c.text);
            if (c.row == 7 && c.col == kColLow)
                type(p, kColHigh, 7, QStringLiteral("100"));
            p.Command1->click();
            stayed = p.isVisible() && p.result() == 0;
            if (stayed) {
                const QString kept = grid(p).text(c.col, c.row);
                if (grid(p).EditKindAt(c.col, c.row) == platform::EditKind::Text)
                    EXPECT_EQ(kept, c.text) << "grid kept";
                else
                    EXPECT_EQ(valueOf(kept), c.text.toDouble()) << "grid kept";
                p.Command2->click();
            }
        });
        if (c.message) {
            // The box shows the line break as one.
            const PenRowFault fault{c.message, c.message == kTextHighNotAbove ? int(kColHigh) : c.col};
            const QString expected = PenRowMessage(c.row, fault, f.Data().PenSettings.Decimals[size_t(c.row)]);
            EXPECT_TRUE(expected.contains(PenCellName(fault.Col))) << expected.toStdString();
            EXPECT_EQ(messages.join(u'|').toStdString(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString())
                << c.text.toStdString();
            EXPECT_TRUE(stayed);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << c.text.toStdString() << messages.value(0).toStdString();
            EXPECT_FALSE(stayed);
            // Back to single scale for the next case.
            f.Data().YAxisMode = 0;
            f.Data().MultiScaleTable.ScaleType = 0;
        }
    }
    // Single scale never warns, whatever the cells hold.
    messages.clear();
    f.Data().PenSettings.ScaleHigh[7] = QStringLiteral("0");
    run(f, [&](frmRECSUB& p) {
        p.Command3_Click(0);
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG"));
}

TEST_F(PenDialogTest, ExponentScalesFollowTheDecimalsFromTheStoredTexts)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    d.YAxisMode = -1;
    for (int p : {2, 4}) {
        d.PenSettings.ValueKind[size_t(p)] = 1;
        d.PenSettings.Decimals[size_t(p)] = 1;
    }
    d.PenSettings.ScaleLow[2] = QStringLiteral("1.5e+03");
    d.PenSettings.ScaleHigh[2] = QStringLiteral("2.0E+3");
    d.PenSettings.ScaleLow[4] = QStringLiteral("100"); // no "E": cannot be rewritten
    d.PenSettings.ScaleHigh[4] = QStringLiteral("2.0E+03");
    run(f, [&](frmRECSUB& p) {
        platform::GridModel& m = grid(p);
        EXPECT_EQ(m.NumberMax(kColDecimals, 2), 2) << "exponent pens have 0..2 decimals";
        type(p, kColLow, 2, QStringLiteral("3.3E+03"));
        type(p, kColDecimals, 2, QStringLiteral("2"));
        EXPECT_EQ(m.text(kColLow, 2), QStringLiteral("1.50E+03")) << "from the stored text, the edit replaced";
        EXPECT_EQ(m.text(kColHigh, 2), QStringLiteral("2.00E+3"));
        type(p, kColDecimals, 2, QStringLiteral("0"));
        EXPECT_EQ(m.text(kColLow, 2), QStringLiteral("2E+03"));
        EXPECT_FALSE(m.UserEdit(kColDecimals, 2, QStringLiteral("3"))) << "refused, never clamped: 0 to 2";
        EXPECT_EQ(m.text(kColDecimals, 2), QStringLiteral("0"));
        type(p, kColDecimals, 4, QStringLiteral("2"));
        EXPECT_EQ(m.text(kColLow, 4), QStringLiteral("100")) << "shown as stored";
        EXPECT_EQ(m.text(kColHigh, 4), QStringLiteral("2.00E+03"));
        p.Command2->click();
    });
    EXPECT_EQ(d.PenSettings.ScaleLow[2], QStringLiteral("1.5e+03")) << "nothing stored before OK";
}

TEST_F(PenDialogTest, CalculatedPensRebuildTheWindow)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    d.vaSpread1.SetText(2 * 2, 40, QStringLiteral("BURN")); // channel 2, record 40
    d.vaSpread1.SetText(2 * 1, 41, QStringLiteral("OVER")); // channel 1, record 41
    d.PenSettings.Operator[3] = 1;
    d.PenSettings.Constant[3] = 2.5; // pen 3: channel 3 + 2.5
    d.PenSettings.SourceB[1] = 2;    // pen 1: channel 1 - channel 2
    d.ShowAlarmPoints = -1;
    int progressShown = 0;
    run(f, [&](frmRECSUB& p) {
        platform::GridModel& m = grid(p);
        EXPECT_EQ(m.ListIndex(kColSourceB, 1), 2);
        EXPECT_TRUE(m.text(kColConstant, 1).isEmpty());
        EXPECT_EQ(m.text(kColConstant, 3), QStringLiteral("2.5"));
        EXPECT_DOUBLE_EQ(p.CalculatePen(10, 1), sampleOf(10, 1) - sampleOf(10, 2));
        // Pens 6..20 without a source, pen 4 off: N = 5.
        for (int r = 6; r <= kChannels; ++r)
            pick(p, kColSourceA, r, 0);
        grid(p).ClickCheck(kColOn, 4);
        EXPECT_EQ(m.text(kColOn, 4), QStringLiteral("0"));
        p.Command1->click();
        progressShown = p.Frame6->Shown();
    });
    EXPECT_GT(progressShown, 0) << "the alarm marks show their progress in the pen dialog";
    EXPECT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(d.ChannelCount, 5);
    EXPECT_EQ(d.SourceChannelCount, kChannels);
    chart::Chart2D& trend = f.TrendChart();
    EXPECT_EQ(trend.seriesCount(), 5 + 14);
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(trend.series(p).pointCount(), kRecords);
    EXPECT_NEAR(trend.series(1).y(10), sampleOf(10, 1) - sampleOf(10, 2), 1e-9);
    EXPECT_NEAR(trend.series(1).y(40), sampleOf(40, 1), 1e-9) << "B without a number: A alone";
    EXPECT_EQ(trend.series(1).y(41), kHole) << "A without a number: a hole";
    EXPECT_NEAR(trend.series(3).y(17), sampleOf(17, 3) + 2.5, 1e-9);
    for (int r = 1; r <= kRecords; ++r)
        ASSERT_EQ(trend.series(4).y(r), kHole) << "a pen that is off is all holes";
    EXPECT_NEAR(trend.series(2).y(40 + 1), sampleOf(41, 2), 1e-9);
    // Five pens of alarm states: pen 2 carries channel 2's alarms.
    EXPECT_EQ(d.AlarmStates.Channels(), 5);
    EXPECT_EQ(d.AlarmStates.at(2, 5, 1), 1);
    EXPECT_EQ(d.AlarmStates.at(2, 6, 1), 0);
    EXPECT_EQ(d.AlarmStates.at(1, 5, 1), 0);
    EXPECT_NE(trend.series(2).pointStyle(5), nullptr) << "the pens' alarm points are marked again";
    EXPECT_EQ(trend.series(1).pointStyle(5), nullptr);
    EXPECT_EQ(d.PenSettings.SourceA[6], 0);
    EXPECT_EQ(d.PenSettings.PenOn[4], 0);
    EXPECT_EQ(trend.axis(chart::AxisId::X).max(), kRecords - 1);
}

// A pen switched off has no value: its readout reads the missing-value text at every record,
// whatever its source's cell holds there (a number or a status word). A pen that reads the same
// source shows the source's status word.
TEST_F(PenDialogTest, APenSwitchedOffReadsTheSameWhateverItsSourceHolds)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    d.vaSpread1.SetText(2 * 4, 41, QStringLiteral("OVER")); // channel 4, record 41
    run(f, [&](frmRECSUB& p) {
        grid(p).ClickCheck(kColOn, 4);
        pick(p, kColSourceA, 5, 4); // pen 5 reads channel 4
        p.Command1->click();
    });
    ASSERT_EQ(d.PenSettings.PenOn[4], 0);
    ASSERT_EQ(d.PenSettings.SourceA[5], 4);
    const QString missing = T(179).trimmed();
    for (int32_t record : {40, 41}) {
        SCOPED_TRACE(record);
        d.MarkerPos[1] = record;
        ScrollTM::MarkABset(f, 1, record);
        const platform::GridModel& g = *f.vaSpread2->grid();
        EXPECT_EQ(g.text(6, 4 + 2).toStdString(), missing.toStdString()) << "pen 4, switched off";
        EXPECT_EQ(etc::GetValueStatusText(f.WindowNo(), record, 4), QString());
        EXPECT_EQ(g.text(6, 5 + 2).toStdString(), record == 41 ? "OVER" : etc::FormatValueText(sampleOf(40, 4), 0).toStdString())
            << "pen 5, channel 4 on";
    }
}

TEST_F(PenDialogTest, DoubleScalePlotsPercentsAndKeepsCommentLabels)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    for (int p = 1; p <= kChannels; ++p) {
        d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("0");
        d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("400");
        d.PenSettings.Decimals[size_t(p)] = 1;
    }
    chart::Chart2D& trend = f.TrendChart();
    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    y.setMin(0);
    y.setMax(200);
    chart::ChartLabel& shown = trend.addLabel(QStringLiteral("Message"));
    shown.setAttachDataY(150);
    chart::ChartLabel& hidden = trend.addLabel(QStringLiteral("Message"));
    hidden.setAttachDataY(20);
    hidden.setShown(false);
    const int shownIndex = trend.labelCount() - 1, hiddenIndex = trend.labelCount();
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        EXPECT_EQ(d.MultiScaleTable.ScaleType, 1) << "written at once";
        EXPECT_FALSE(grid(p).IsLocked(kColLow, 1));
        EXPECT_TRUE(grid(p).IsLocked(kColLow, 30)) << "no source: locked";
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(d.YAxisMode, -1);
    EXPECT_NEAR(trend.series(5).y(3), sampleOf(3, 5) / 400 * 100, 1e-9);
    EXPECT_EQ(y.min(), 0);
    EXPECT_EQ(y.max(), 100);
    EXPECT_FALSE(trend.isBatched());
    EXPECT_DOUBLE_EQ(trend.label(shownIndex).attachDataY(), 75) << "the label's percent is its place";
    EXPECT_DOUBLE_EQ(trend.label(hiddenIndex).attachDataY(), 20);

    // Back to single scale: the 75 % label sits at 75 % of the new range.
    run(f, [&](frmRECSUB& p) {
        p.Command3[0]->click();
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(d.YAxisMode, 0);
    trend.layout();
    EXPECT_NEAR(trend.label(shownIndex).attachDataY(), y.min() + 0.75 * (y.max() - y.min()), 1e-9);
    EXPECT_DOUBLE_EQ(trend.label(hiddenIndex).attachDataY(), 20);
    EXPECT_NEAR(trend.series(5).y(3), sampleOf(3, 5), 1e-9);
}

TEST_F(PenDialogTest, AnswersTagWithoutRebuild)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    scalesOf0To100(d);
    // Double scale first (a rebuild).
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        p.Command1->click();
    });
    ASSERT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    const double before6 = trend.series(6).y(9);

    // Only a tag: stored, no rebuild.
    run(f, [&](frmRECSUB& p) {
        type(p, kColTag, 6, QStringLiteral("  FLOW  "));
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG"));
    EXPECT_EQ(d.ChannelTable[6].Tag, QStringLiteral("  FLOW").leftJustified(16));
    EXPECT_EQ(d.ChannelTable[6].Tag.size(), 16);
    EXPECT_EQ(trend.series(6).y(9), before6);

    // A high in double scale: that pen's series alone is recomputed.
    const double before7 = trend.series(7).y(9);
    run(f, [&](frmRECSUB& p) {
        type(p, kColHigh, 6, QStringLiteral("200"));
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG"));
    EXPECT_EQ(d.PenSettings.ScaleHigh[6], QStringLiteral("200"));
    EXPECT_NEAR(trend.series(6).y(9), sampleOf(9, 6) / 200 * 100, 1e-9);
    EXPECT_EQ(trend.series(7).y(9), before7);

    // Double to multi alone is no change: the answer is "TAG".
    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg))
            table->cmdOK->click();
    };
    const double before9 = trend.series(9).y(9);
    run(f, [&](frmRECSUB& p) {
        p.Command3[2]->click();
        p.Command1->click();
    });
    other = nullptr;
    EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG"));
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 2);
    EXPECT_EQ(d.YAxisMode, -1);
    EXPECT_EQ(trend.series(9).y(9), before9);

    // A pen switched off: rebuilt, all holes.
    run(f, [&](frmRECSUB& p) {
        grid(p).ClickCheck(kColOn, 8);
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(trend.series(8).y(9), kHole);
}

TEST_F(PenDialogTest, TagsAreStoredTrimmedEvenOnCancel)
{
    frmScrollTime& f = loaded();
    f.Data().ChannelTable.SetTag(3, QStringLiteral("   TEMP"));
    run(f, [&](frmRECSUB& p) {
        EXPECT_EQ(grid(p).text(kColTag, 3), QStringLiteral("TEMP"));
        p.Command2->click();
    });
    EXPECT_EQ(f.Data().ChannelTable[3].Tag, QStringLiteral("TEMP").leftJustified(16));
}

TEST_F(PenDialogTest, ScaleTypeTwoAtLoadOnlyPaintsMulti)
{
    frmScrollTime& f = loaded();
    f.Data().MultiScaleTable.ScaleType = 2;
    f.Data().YAxisMode = -1;
    int tables = 0;
    other = [&](QDialog&) { ++tables; };
    run(f, [&](frmRECSUB& p) {
        EXPECT_TRUE(p.Command3[2]->property("pressedScale").toBool());
        EXPECT_TRUE(grid(p).IsLocked(kColFormat, 1));
        EXPECT_EQ(tables, 0) << "the multi-scale table is not opened at load";
        // Closing with the close box keeps the scale type; YAxisMode goes back.
        p.Command3[0]->click();
        EXPECT_EQ(f.Data().MultiScaleTable.ScaleType, 0);
        p.close();
    });
    EXPECT_EQ(f.Data().MultiScaleTable.ScaleType, 0);
    EXPECT_EQ(f.Data().YAxisMode, -1);
}

TEST_F(PenDialogTest, MultiReloadsTheScalesAndCancelKeepsItsAnswer)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    ASSERT_TRUE(ScrollTM::ToolWindows().frmMultiScaleSet) << "the program registers the multi-scale table";
    d.PenSettings.Decimals[1] = 2;
    d.PenSettings.ScaleLow[1] = QStringLiteral("0");
    d.PenSettings.ScaleHigh[1] = QString();               // an empty high
    d.PenSettings.ScaleHigh[3] = QStringLiteral("400000"); // beyond the cell's limits
    int tables = 0;
    other = [&](QDialog& dlg) {
        auto* table = qobject_cast<frmMultiScaleSet*>(&dlg);
        ASSERT_NE(table, nullptr);
        ++tables;
        EXPECT_EQ(table->WindowNo, f.WindowNo());
        ASSERT_TRUE(table->vaSpread1->grid()->UserEdit(frmMultiScaleSet::kColLow, 2, QStringLiteral("5")));
        table->cmdOK->click();
    };
    run(f, [&](frmRECSUB& p) {
        const QString high3 = grid(p).text(kColHigh, 3);
        p.Command3[2]->click();
        EXPECT_EQ(tables, 1);
        EXPECT_EQ(d.MultiScaleTable.ScaleType, 2) << "applied by the table";
        EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG"));
        EXPECT_EQ(p.ScaleFlag, -1);
        EXPECT_TRUE(grid(p).IsLocked(kColFormat, 1));
        EXPECT_FALSE(grid(p).IsLocked(kColLow, 2));
        EXPECT_EQ(valueOf(grid(p).text(kColLow, 2)), 5) << "column 6 from the table";
        EXPECT_EQ(d.PenSettings.ScaleHigh[1], QStringLiteral("100")) << "an empty high becomes 100";
        EXPECT_EQ(valueOf(grid(p).text(kColHigh, 1)), 100);
        EXPECT_EQ(grid(p).text(kColDecimals, 1), QStringLiteral("2"));
        EXPECT_EQ(grid(p).text(kColHigh, 3), high3) << "a high beyond the limits leaves the cell";
        // A busy dialog cannot be closed.
        p.Busy = -1;
        p.close();
        EXPECT_TRUE(p.isVisible());
        p.Busy = 0;
        p.Command2->click();
    });
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 0) << "Cancel restores the scale type";
    EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG")) << "the table's answer stays";
    double low2 = 0;
    EXPECT_TRUE(CellNumber(d.PenSettings.ScaleLow[2], low2));
    EXPECT_EQ(low2, 5) << "its scale texts stay";
    EXPECT_EQ(d.YAxisMode, 0);
}

TEST_F(PenDialogTest, MultiWithoutTheTableSaysNotAvailable)
{
    frmScrollTime& f = loaded();
    ScrollTM::ToolWindows().frmMultiScaleSet = nullptr;
    run(f, [&](frmRECSUB& p) {
        p.Command3[2]->click();
        EXPECT_EQ(f.Data().MultiScaleTable.ScaleType, 0) << "nothing changes";
        EXPECT_EQ(p.ScaleFlag, 0);
        p.Command2->click();
    });
    EXPECT_TRUE(noticeTexts().contains(T(1991)) || messages.contains(T(1991)));
}

TEST_F(PenDialogTest, ExponentPresentationFollowsChannelOne)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    chart::ChartAxis& y = f.TrendChart().axis(chart::AxisId::Y);
    d.ChannelTable[1].FormatCode = 1;
    run(f, [&](frmRECSUB& p) {
        grid(p).ClickCheck(kColOn, 20); // a pen change: rebuilt in single scale
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(y.formatKind(), 9);
    EXPECT_TRUE(y.numberFormat().contains(u'E'));

    scalesOf0To100(d);
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        p.Command1->click();
    });
    EXPECT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(y.annotationMethod(), chart::AnnotateValueLabels);
    // The pens' scales as plain value labels, without the exponent form.
    ASSERT_GT(y.valueLabelCount(), 0);
    for (const chart::ValueLabel& l : y.valueLabels())
        EXPECT_FALSE(l.text.contains(u'E')) << l.text.toStdString();

    d.ChannelTable[1].FormatCode = 0;
    run(f, [&](frmRECSUB& p) {
        p.Command3[0]->click();
        p.Command1->click();
    });
    EXPECT_EQ(y.formatKind(), 1);
    EXPECT_TRUE(y.numberFormat().isEmpty());
}

} // namespace

TEST_F(PenDialogTest, OkInCircularDisplayKeepsTheCircularDisplay)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    f.formChange_Click(2);
    settle();
    ASSERT_EQ(f.DisplayMode(), 2);
    const int32_t turn = d.CurrentTurn;
    run(f, [&](frmRECSUB& p) {
        grid(p).ClickCheck(kColOn, 4); // a pen switched off: the chart is rebuilt
        p.Command1->click();
    });
    ASSERT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    EXPECT_EQ(f.DisplayMode(), 2);
    EXPECT_EQ(f.TrendChart().chartType(), chart::Polar);
    EXPECT_EQ(d.CurrentTurn, turn);
    EXPECT_EQ(f.TrendChart().series(1).pointCount(), 360) << "one revolution shown";
}

namespace {

// The share (0..1) of the trend chart's picture along the cursor line at data X `x` that is in
// the line's colour: down the plot, across it with swapped axes, from the centre to the rim in
// circular display (a pixel either side of the line counts).
double lineCover(chart::Chart2D& t, double x, const QColor& colour)
{
    const QImage img = t.image().copy();
    const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    auto near = [&](QPoint q) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.rect().contains(q + QPoint(dx, dy)) && img.pixelColor(q + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    };
    QPointF from, to;
    if (!t.dataToPixel(x, y.min(), from) || !t.dataToPixel(x, y.max(), to))
        return 0;
    constexpr int kSteps = 40;
    int hits = 0;
    for (int k = 1; k < kSteps; ++k)
        hits += near((from + (to - from) * (double(k) / kSteps)).toPoint()) ? 1 : 0;
    return double(hits) / (kSteps - 1);
}

} // namespace

// Cursors A and B placed by clicks on the chart, then the pen dialog's OK for every scale choice
// in every display mode: both lines come back at their records (in the series and in the
// picture), the readout shows those records, and a zoom stays unless the answer rebuilds the
// chart (whose zoom reset the window's command runs).
TEST_F(PenDialogTest, OkGivesBothCursorLinesBackAtTheirRecords)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    scalesOf0To100(d);
    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg))
            table->cmdOK->click();
    };
    constexpr int32_t kA = 40, kB = 150;
    auto click = [&](int cursor, int32_t record) {
        QAction* mode = f.Toolbar2Button(cursor == 1 ? 6 : 7);
        mode->trigger();
        ASSERT_TRUE(mode->isChecked());
        t.layout();
        // On the last channel's trace, far from the centre of the circular display, where the
        // records lie far enough apart for a click to tell them.
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, t.y(kChannels, record), p));
        const QPoint at = p.toPoint();
        t.mouseMove(0, 0, at.x(), at.y());
        t.mousePress(1, 0, at.x(), at.y());
        t.mouseRelease(1, 0, at.x(), at.y());
        mode->trigger(); // the mode off again
        ASSERT_FALSE(mode->isChecked());
    };
    const etc::SampleTimeBase time{d.SampleInterval, d.StartTime, d.StartMsec};
    auto timeOf = [&](int32_t record) {
        QString date, clock, label, plain, hour;
        etc::FormatSampleTime(record - 1, time, date, clock, label, plain, hour);
        return clock;
    };
    struct Step {
        const char* what;
        int scale;     // the scale button pressed; -1 none (only a tag typed)
        bool rebuilt; // "CHSET"
    };
    const Step steps[] = {{"single to double", 1, true},
                          {"double to multi", 2, false},
                          {"multi to single", 0, true},
                          {"a tag only", -1, false}};
    for (int mode : {0, 1, 2}) {
        f.formChange_Click(int16_t(mode));
        settle();
        ASSERT_EQ(f.DisplayMode(), mode);
        click(1, kA);
        click(2, kB);
        ASSERT_EQ(d.MarkerPos[1], kA);
        ASSERT_EQ(d.MarkerPos[2], kB);
        ASSERT_DOUBLE_EQ(f.BarChart().y(1, 1), 10.4);
        ASSERT_DOUBLE_EQ(f.BarChart().y(2, 1), 10.2);
        for (const Step& st : steps) {
            const std::string what = std::string(st.what) + " in display mode " + std::to_string(mode);
            const bool circular = mode == 2;
            if (!circular && d.TimeAxis.ZoomLevel == 0) {
                d.DisplayRange = {20, 180};
                f.ZoomToDisplayRange();
            }
            if (!circular) {
                ASSERT_EQ(d.TimeAxis.ZoomLevel, 1) << what;
            }
            run(f, [&](frmRECSUB& p) {
                if (st.scale >= 0)
                    p.Command3[size_t(st.scale)]->click();
                else
                    type(p, kColTag, 1, QStringLiteral("FLOW"));
                p.Command1->click();
            });
            ASSERT_EQ(f.Label1->text(), st.rebuilt ? QStringLiteral("CHSET") : QStringLiteral("TAG")) << what;
            ASSERT_EQ(f.DisplayMode(), mode) << what;
            EXPECT_EQ(d.MarkerPos[1], kA) << what;
            EXPECT_EQ(d.MarkerPos[2], kB) << what;
            const int n = d.ChannelCount;
            for (int k = 1; k <= 2; ++k) {
                const int32_t record = k == 1 ? kA : kB;
                const chart::ChartSeries& line = t.series(n + k);
                EXPECT_EQ(line.display(), chart::Show) << what << ": line " << k;
                EXPECT_EQ(line.x(2), record - 1) << what << ": line " << k;
                if (!circular) {
                    EXPECT_EQ(line.x(1), record - 1) << what << ": line " << k;
                }
                EXPECT_GE(lineCover(t, record - 1, line.line().color), 0.9) << what << ": line " << k << " drawn";
                // The readout shows the record the line stands at.
                EXPECT_EQ(f.vaSpread2->grid()->text(5 + k, 2), timeOf(record)) << what << ": readout " << k;
            }
            EXPECT_EQ(f.vaSpread2->grid()->text(6, 3), QStringLiteral("10.4")) << what; // channel 1 at A
            EXPECT_EQ(f.vaSpread2->grid()->text(7, 3), QStringLiteral("10.2")) << what; // and at B
            // The bar chart shows the same values at both cursors.
            EXPECT_DOUBLE_EQ(f.BarChart().y(1, 1), 10.4) << what << ": bar A";
            EXPECT_DOUBLE_EQ(f.BarChart().y(2, 1), 10.2) << what << ": bar B";
            if (!circular) {
                EXPECT_EQ(d.TimeAxis.ZoomLevel, st.rebuilt ? 0 : 1) << what << ": a rebuild resets the zoom";
            }
        }
    }
    other = nullptr;
}

TEST_F(PenDialogTest, OkWithoutChangesLeavesTheLegendAndThePlotAsTheyWere)
{
    frmScrollTime& f = loaded();
    chart::Chart2D& t = f.TrendChart();
    t.layout();
    const QRect legend = t.legend().box(), plot = t.plotRect();
    for (int i = 0; i < 3; ++i) {
        run(f, [&](frmRECSUB& p) { p.Command1->click(); });
        settle();
        t.layout();
        EXPECT_EQ(t.legend().box().width(), legend.width()) << i;
        EXPECT_EQ(t.plotRect().width(), plot.width()) << i;
    }
    // The tags keep their blanks in the legend's texts, as stored.
    EXPECT_TRUE(t.series(1).legendText().endsWith(u' '));
}

TEST_F(PenDialogTest, BackToSingleScaleTheYAxisLosesTheChannelTitle)
{
    frmScrollTime& f = loaded();
    chart::ChartAxis& y = f.TrendChart().axis(chart::AxisId::Y);
    auto scale = [&](int button) {
        run(f, [&](frmRECSUB& p) {
            p.Command3[size_t(button)]->click();
            p.Command1->click();
        });
        settle();
    };
    struct Case {
        const char* what;
        QString before;   // the single scale's title (set in the titles dialog, or none)
        QString inDouble; // a title the user gives while in double scale, or none
        QString after;
    };
    const QString mine = QStringLiteral("Plant 3"), later = QStringLiteral("Later");
    const Case cases[] = {{"as loaded", y.title(), QString(), y.title()},
                          {"a title of one scale comes back", mine, QString(), mine},
                          {"a title given in double scale stays", mine, later, later}};
    for (const Case& c : cases) {
        y.setTitle(c.before);
        scale(1);
        ASSERT_EQ(f.Data().YAxisMode, -1) << c.what;
        EXPECT_NE(y.title(), c.before) << c.what << ": the first channel's scale names the axis";
        if (!c.inDouble.isEmpty())
            y.setTitle(c.inDouble);
        scale(0);
        ASSERT_EQ(f.Data().YAxisMode, 0) << c.what;
        EXPECT_EQ(y.title(), c.after) << c.what;
    }
}

// Pens added beyond a three-channel file through the dialog, in every scale type and display:
// each draws its source's values at every point, in a look of its own (never a cursor line's),
// its statistics and readout rows are its source's, and only the cursor lines span the plot.
TEST_F(PenDialogTest, AddedPensDrawTheirSourcesInEveryScaleAndDisplay)
{
    constexpr int kFileChannels = 3;
    // Values of both signs and a varied spread, so that a point moved to an axis end shows.
    gen::ZtfPlan s = gen::plantPlan(kFileChannels, kRecords, [](int32_t r, int32_t c) {
        return (c + 1) * 10.0 + ((r * 37 + c * 11) % 181) - 90.0 + ((r % 3) / 10.0);
    });
    openLikeAUser({ztf(QStringLiteral("three.ztf"), s)});
    frmScrollTime* win = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(win, nullptr);
    frmScrollTime& f = *win;
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    ASSERT_EQ(d.ChannelCount, kFileChannels);
    // The added pens have no scale of their own: they take their sources'.
    for (int p = 1; p <= kFileChannels; ++p) {
        d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("-200");
        d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("300");
        d.PenSettings.Decimals[size_t(p)] = 1;
    }
    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg))
            table->cmdOK->click();
    };
    // Pen 4 draws channel 3 and pen 5 channel 1.
    const std::pair<int, int> added[] = {{4, 3}, {5, 1}};
    const chart::LineStyle cursorA = t.series(kFileChannels + 1).line();
    for (int display : {0, 1, 2}) {
        for (int scale : {0, 1, 2}) {
            const std::string what = "scale " + std::to_string(scale) + " display " + std::to_string(display);
            // The file's three pens alone, then the two added: the series grow every time.
            run(f, [&](frmRECSUB& p) {
                for (const auto& [pen, source] : added)
                    pick(p, kColSourceA, pen, 0);
                p.Command1->click();
            });
            ASSERT_EQ(d.ChannelCount, kFileChannels) << what;
            if (f.DisplayMode() != display) {
                f.formChange_Click(int16_t(display));
                settle();
            }
            ASSERT_EQ(f.DisplayMode(), display) << what;
            run(f, [&](frmRECSUB& p) {
                p.Command3[size_t(scale)]->click();
                for (const auto& [pen, source] : added) {
                    pick(p, kColSourceA, pen, source);
                    if (grid(p).text(kColOn, pen) != QStringLiteral("1"))
                        grid(p).ClickCheck(kColOn, pen);
                    if (scale != 0)
                        for (int col : {kColDecimals, kColLow, kColHigh})
                            type(p, col, pen, grid(p).text(col, source));
                }
                p.Command1->click();
            });
            ASSERT_EQ(f.Label1->text(), QStringLiteral("CHSET")) << what;
            ASSERT_EQ(d.ChannelCount, 5) << what;
            ASSERT_EQ(f.DisplayMode(), display) << what;
            ASSERT_GE(t.seriesCount(), 5 + 2) << what;
            for (int p = 1; p <= 5; ++p)
                EXPECT_FALSE(t.series(p).acrossPlot()) << what << ": pen " << p;
            EXPECT_TRUE(t.series(6).acrossPlot()) << what;
            EXPECT_TRUE(t.series(7).acrossPlot()) << what;
            for (const auto& [pen, source] : added) {
                const chart::ChartSeries& a = t.series(pen);
                const chart::ChartSeries& b = t.series(source);
                ASSERT_EQ(a.pointCount(), b.pointCount()) << what << ": pen " << pen;
                ASSERT_EQ(a.pointCount(), display == 2 ? 360 : kRecords) << what;
                int differ = 0;
                for (int i = 1; i <= a.pointCount(); ++i)
                    differ += a.y(i) == b.y(i) ? 0 : 1;
                EXPECT_EQ(differ, 0) << what << ": pen " << pen << " first " << a.y(1) << " / " << b.y(1)
                                     << ", last " << a.y(a.pointCount()) << " / " << b.y(b.pointCount());
                const chart::SeriesStats sa = a.stats(), sb = b.stats();
                EXPECT_EQ(sa.max, sb.max) << what << ": pen " << pen;
                EXPECT_EQ(sa.min, sb.min) << what << ": pen " << pen;
                EXPECT_EQ(sa.mean, sb.mean) << what << ": pen " << pen;
                EXPECT_EQ(sa.stdDev, sb.stdDev) << what << ": pen " << pen;
                EXPECT_EQ(sa.median, sb.median) << what << ": pen " << pen;
                // The readout's "All data" statistics of the pen read as its source's.
                for (int c = 1; c <= 5; ++c)
                    EXPECT_EQ(f.vaSpread2->grid()->text(c, pen + 2), f.vaSpread2->grid()->text(c, source + 2))
                        << what << ": pen " << pen << " statistic " << c;
                // A look of its own: the load's look of a channel of its number.
                const chart::LineStyle line = a.line();
                EXPECT_EQ(line.color, ColorOfCode(recorder::PaletteColor(int16_t(pen - 1)))) << what;
                EXPECT_EQ(line.width, 2) << what;
                EXPECT_EQ(line.pattern, int(chart::LineSolid)) << what;
                EXPECT_NE(line.color, cursorA.color) << what;
                EXPECT_EQ(a.symbol().shape, int(chart::SymbolNone)) << what;
            }
            EXPECT_EQ(t.series(6).line(), cursorA) << what << ": cursor A keeps its look";
        }
    }
    other = nullptr;
}

// Cursor lines styled by the user keep their colour, pattern and width through a change of the
// scale type and through a rebuild that adds a pen (their series then move up by one).
TEST_F(PenDialogTest, CursorLinesKeepTheirLooksThroughARebuild)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    scalesOf0To100(d);
    const chart::LineStyle a{chart::LineLongDash, QColor(0, 128, 0), 5}, b{chart::LineDashDot, QColor(128, 64, 0), 3};
    auto styled = [&](const char* what) {
        const int n = d.ChannelCount;
        EXPECT_EQ(t.series(n + 1).line(), a) << what;
        EXPECT_EQ(t.series(n + 2).line(), b) << what;
    };
    // Two pens off first, so that one can come back and the series count grow.
    run(f, [&](frmRECSUB& p) {
        pick(p, kColSourceA, kChannels, 0);
        pick(p, kColSourceA, kChannels - 1, 0);
        p.Command1->click();
    });
    ASSERT_EQ(d.ChannelCount, kChannels - 2);
    t.series(d.ChannelCount + 1).setLine(a);
    t.series(d.ChannelCount + 2).setLine(b);
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        p.Command1->click();
    });
    ASSERT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    styled("single to double");
    run(f, [&](frmRECSUB& p) {
        pick(p, kColSourceA, kChannels - 1, 2);
        p.Command1->click();
    });
    ASSERT_EQ(d.ChannelCount, kChannels - 1);
    styled("a pen added");
    run(f, [&](frmRECSUB& p) {
        p.Command3[0]->click();
        p.Command1->click();
    });
    ASSERT_EQ(f.Label1->text(), QStringLiteral("CHSET"));
    styled("double to single");
}

// The multi-scale table applied from the pen dialog, which is then left by Cancel: the scale type
// goes back and the table's scale texts stay, and a window in double scale plots its pens in
// percent of those very texts (traces, axes and readout agree with them).
TEST_F(PenDialogTest, CancelAfterTheMultiScaleTableKeepsItsTextsAndPlotsByThem)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    scalesOf0To100(d);
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        p.Command1->click();
    });
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 1);
    ASSERT_EQ(d.YAxisMode, -1);
    ASSERT_EQ(d.YAxisChannel[2], 2) << "Y2 shows pen 2";
    const QString statsBefore = f.vaSpread2->grid()->text(1, 2 + 2);
    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg)) {
            ASSERT_TRUE(table->vaSpread1->grid()->UserEdit(frmMultiScaleSet::kColLow, 2, QStringLiteral("-50")));
            table->cmdOK->click();
        }
    };
    run(f, [&](frmRECSUB& p) {
        p.Command3[2]->click();
        p.Command2->click();
    });
    other = nullptr;
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 1) << "the scale type goes back";
    EXPECT_EQ(d.YAxisMode, -1);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("TAG"));
    double low2 = 0;
    ASSERT_TRUE(CellNumber(d.PenSettings.ScaleLow[2], low2));
    ASSERT_EQ(low2, -50) << "the table's texts stay";
    // Pen 2 in percent of -50..100, pen 1 as it was.
    EXPECT_NEAR(t.series(2).y(3), (sampleOf(3, 2) + 50) / 150 * 100, 1e-9);
    EXPECT_NEAR(t.series(1).y(3), sampleOf(3, 1), 1e-9);
    const std::vector<chart::ValueLabel>& y2 = t.axis(chart::AxisId::Y2).valueLabels();
    ASSERT_FALSE(y2.empty());
    EXPECT_EQ(y2.front().text, QStringLiteral("-50")) << "Y2 shows pen 2's scale as kept";
    EXPECT_EQ(f.vaSpread2->grid()->text(1, 2 + 2), statsBefore) << "the readout's maximum of pen 2";
}

// A channel 1 in any exponent format (0 to 3 decimals) gives the single axis its exponent labels
// back after double scale, as the load showed them.
TEST_F(PenDialogTest, EveryExponentFormatOfChannelOneComesBackFromDoubleScale)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    chart::ChartAxis& y = f.TrendChart().axis(chart::AxisId::Y);
    scalesOf0To100(d);
    for (int16_t code : {1, 2, 3, 4}) {
        d.ChannelTable[1].FormatCode = code;
        for (int scale : {1, 0}) {
            run(f, [&](frmRECSUB& p) {
                p.Command3[size_t(scale)]->click();
                p.Command1->click();
            });
            ASSERT_EQ(f.Label1->text(), QStringLiteral("CHSET")) << code;
        }
        EXPECT_EQ(y.formatKind(), 9) << code;
        EXPECT_TRUE(y.numberFormat().contains(u'E')) << code;
    }
    d.ChannelTable[1].FormatCode = 0;
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        p.Command1->click();
    });
    run(f, [&](frmRECSUB& p) {
        p.Command3[0]->click();
        p.Command1->click();
    });
    EXPECT_EQ(y.formatKind(), 1);
    EXPECT_TRUE(y.numberFormat().isEmpty());
}

// What the user types into the scale cells, in the session the test runs under (C, German,
// Japanese): read as the session writes numbers and in the plain form with a point, refused with
// a message when it does not read as typed, and never taken as a number ten times larger; an
// exponent scale cell (value kind 1) takes 1e3 as well, and stores what the user meant.
TEST_F(PenDialogTest, TypedScalesAreTakenAsTheSessionWritesThemOrRefused)
{
    TrMdiForm::Load(testutil::binDir(), QLocale::system());
    MainSUB::ApplyRecorderEnvironment();
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    scalesOf0To100(d);
    d.PenSettings.ScaleLow[1] = QStringLiteral("-1000");
    d.PenSettings.ValueKind[2] = 1;
    d.PenSettings.ScaleLow[2] = QStringLiteral("-1E+03");
    d.PenSettings.ScaleHigh[2] = QStringLiteral("1E+02");
    d.PenSettings.Decimals[2] = 0;
    struct Typed {
        QString shown;   // the plain-number cell after the edit
        QString stored;  // the exponent cell's stored text after OK
        int messages;
    };
    std::vector<Typed> seen;
    for (int i = 0; i < testsupport::kTypedCount; ++i) {
        const QString typed = QString::fromLatin1(testsupport::kTypedNumbers[i]);
        const testsupport::OpenBy how = testsupport::kOpenWays[i % 4];
        messages.clear();
        Typed t;
        run(f, [&](frmRECSUB& p) {
            p.Command3[1]->click(); // double scale: the scale cells take typing
            ASSERT_TRUE(testsupport::typeIntoCell(*p.vaSpread1, kColHigh, 1, typed, how)) << typed.toStdString();
            t.shown = grid(p).text(kColHigh, 1);
            t.messages = int(messages.size());
            // The exponent cell holds a text: what reads as typed is kept for the check.
            ASSERT_TRUE(testsupport::typeIntoCell(*p.vaSpread1, kColHigh, 2, typed, how));
            messages.clear();
            p.Command1->click();
            if (!messages.isEmpty())
                p.Command2->click(); // the check refused the exponent text: nothing is stored
        });
        t.stored = d.PenSettings.ScaleHigh[2];
        seen.push_back(t);
        d.PenSettings.ScaleHigh[1] = QStringLiteral("100");
        d.PenSettings.ScaleHigh[2] = QStringLiteral("1E+02");
    }
    for (int i = 0; i < testsupport::kTypedCount; ++i) {
        const std::string what = testsupport::kTypedNumbers[i];
        const std::optional<double> meant = testsupport::sessionReads(i);
        if (meant) {
            EXPECT_EQ(seen[size_t(i)].shown, num(*meant, 1)) << what;
            EXPECT_EQ(seen[size_t(i)].messages, 0) << what;
            double stored = 0;
            ASSERT_TRUE(CellNumber(seen[size_t(i)].stored, stored)) << what << ": " << seen[size_t(i)].stored.toStdString();
            EXPECT_DOUBLE_EQ(stored, *meant) << what << " is stored as the number meant";
        } else {
            EXPECT_EQ(seen[size_t(i)].shown, num(100, 1)) << what << ": the cell keeps its scale";
            EXPECT_EQ(seen[size_t(i)].messages, 1) << what << ": the refusal is told";
            EXPECT_EQ(seen[size_t(i)].stored, QStringLiteral("1E+02")) << what;
        }
    }
}

// A fixed label spacing set for the single scale (500, an engineering step) is no percent of a
// channel's scale: in double scale the left axis, carrying a scale of 0 to 300, shows that
// scale's labels at an automatic spacing instead of a lone "0"; back in single scale the axis
// has its 500 again.
TEST_F(PenDialogTest, ASingleScaleSpacingLeavesTheDoubleScaleAxisItsLabels)
{
    frmScrollTime& f = loaded();
    TrendWindowData& d = f.Data();
    scalesOf0To100(d);
    d.PenSettings.ScaleHigh[1] = QStringLiteral("300");
    chart::Chart2D& trend = f.TrendChart();
    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    y.setLabelSpacing(500);
    y.setTickSpacing(500);
    run(f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        p.Command1->click();
    });
    ASSERT_EQ(d.YAxisMode, -1);
    ASSERT_EQ(d.YAxisChannel[1], 1);
    QStringList texts;
    std::vector<double> values;
    for (const chart::ValueLabel& l : y.valueLabels())
        if (!l.text.isEmpty()) {
            texts << l.text;
            double v = 0;
            if (platform::valuetext::parseNumber(l.text, v, u','))
                values.push_back(v);
        }
    EXPECT_GE(values.size(), 3u) << qPrintable(texts.join(u' '));
    EXPECT_NE(std::find(values.begin(), values.end(), 0.0), values.end()) << qPrintable(texts.join(u' '));
    EXPECT_NE(std::find(values.begin(), values.end(), 300.0), values.end()) << qPrintable(texts.join(u' '));

    run(f, [&](frmRECSUB& p) {
        p.Command3[0]->click();
        p.Command1->click();
    });
    ASSERT_EQ(d.YAxisMode, 0);
    EXPECT_FALSE(y.labelSpacingAutomatic());
    EXPECT_EQ(y.storedLabelSpacing().value, 500);
}

// A window holds its pens by the rule its load and its view keep (records times pens at most
// 36,000,000 values): a pen that would take it past that is refused by OK with a message that
// says why, and the dialog stays open for mending; a pen within it is taken.
TEST_F(PenDialogTest, APenThatTakesTheWindowPastWhatItHoldsIsRefusedWithItsReason)
{
    // 120 pens of 300,000 records are 36,000,000 values.
    constexpr int kLong = 300000;
    openLikeAUser({ztf(QStringLiteral("long.ztf"), gen::plantPlan(1, kLong))});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().RecordCount, kLong);
    ASSERT_FALSE(etc::GetMessageText(3240).isEmpty());
    bool stayed = false;
    run(*f, [&](frmRECSUB& p) {
        pick(p, kColSourceA, 121, 1);
        QTest::mouseClick(p.Command1, Qt::LeftButton);
        stayed = p.isVisible() && p.result() == 0;
        // Mended: pen 121 without a source, pen 120 draws No1.
        pick(p, kColSourceA, 121, 0);
        pick(p, kColSourceA, 120, 1);
        QTest::mouseClick(p.Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, QStringList{etc::GetMessageText(3240)});
    EXPECT_EQ(f->Data().ChannelCount, 120);
    EXPECT_EQ(f->Data().PenSettings.SourceA[120], 1);
}

namespace {

// What a pen dialog left in its window: the answer, the scale mode and type, the pen count, pen
// 2's source and low scale, and points of pens 2 and 5.
std::string outcome(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    const chart::Chart2D& t = f.TrendChart();
    return QStringLiteral("%1 mode %2 type %3 pens %4 source2 %5 low2 %6 | %7 %8 %9")
        .arg(f.Label1->text())
        .arg(d.YAxisMode)
        .arg(d.MultiScaleTable.ScaleType)
        .arg(d.ChannelCount)
        .arg(d.PenSettings.SourceA[2])
        .arg(d.PenSettings.ScaleLow[2])
        .arg(t.series(2).y(3))
        .arg(t.series(5).y(3))
        .arg(t.series(2).pointCount())
        .toStdString();
}

} // namespace

// OK and Cancel apply the pens with events running (OK rebuilds the chart in double scale with a
// pen given another source; Cancel after the multi-scale table replots the pens in percent of
// the table's texts). Whatever the dialog is asked at those pumps (Escape, its close box, OK,
// Cancel, a scale button) waits: the window ends as the same OK or Cancel leaves it alone.
TEST_F(PenDialogTest, KeysAndButtonsWaitWhileOkOrCancelAppliesThePens)
{
    struct Scenario {
        const char* name;
        std::function<void(frmScrollTime&)> before;    // the window as the dialog finds it
        std::function<void(frmRECSUB&)> choose, press; // the user's choices, then OK or Cancel
    };
    const Scenario scenarios[] = {
        {"OK", [](frmScrollTime& f) { scalesOf0To100(f.Data()); },
         [](frmRECSUB& p) {
             p.Command3[1]->click();
             pick(p, kColSourceA, 2, 3);
         },
         [](frmRECSUB& p) { p.Command1->click(); }},
        {"Cancel after the multi-scale table",
         [this](frmScrollTime& f) {
             scalesOf0To100(f.Data());
             run(f, [](frmRECSUB& p) {
                 p.Command3[1]->click();
                 p.Command1->click();
             });
         },
         [](frmRECSUB& p) { p.Command3[2]->click(); }, [](frmRECSUB& p) { p.Command2->click(); }},
    };
    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg)) {
            ASSERT_TRUE(table->vaSpread1->grid()->UserEdit(frmMultiScaleSet::kColLow, 2, QStringLiteral("-50")));
            table->cmdOK->click();
        }
    };
    for (const Scenario& sc : scenarios) {
        SCOPED_TRACE(sc.name);
        // The dialog's pass alone, then the same with the user's keys and clicks at every pump.
        std::string clean;
        for (const bool disturbed : {false, true}) {
            frmScrollTime& f = loaded();
            sc.before(f);
            int pumps = 0;
            run(f, [&](frmRECSUB& p) {
                sc.choose(p);
                platform::setEventPumpHook([&] {
                    ++pumps;
                    if (disturbed) {
                        QTest::keyClick(&p, Qt::Key_Escape);
                        p.close();
                        p.Command1->click();
                        p.Command2->click();
                        p.Command3[0]->click();
                        EXPECT_TRUE(p.isVisible()) << "the dialog stays until its pass is over";
                    }
                    QCoreApplication::processEvents();
                });
                sc.press(p);
                platform::setEventPumpHook({});
            });
            ASSERT_GT(pumps, 0) << "the pass lets events run";
            if (!disturbed)
                clean = outcome(f);
            else
                EXPECT_EQ(outcome(f), clean);
            frmMain::Instance()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settle();
        }
    }
    other = nullptr;
}

// The program's end while OK applies the pens: the window keeps its records and series until the
// pass is over, then closes.
TEST_F(PenDialogTest, TheProgramsEndWhilePensApplyWaitsForThePass)
{
    QPointer<frmScrollTime> f = &loaded();
    int pumps = 0;
    bool whole = false;
    run(*f, [&](frmRECSUB& p) {
        pick(p, kColSourceA, 2, 3);
        platform::setEventPumpHook([&] {
            if (++pumps == 1) {
                frmMain::Instance()->close();
                EXPECT_EQ(TrendData(1).RecordCount, kRecords) << "the records stay under the pass";
            }
            QCoreApplication::processEvents();
        });
        p.Command1->click();
        platform::setEventPumpHook({});
        whole = f && f->Data().RecordCount == kRecords && f->TrendChart().series(2).pointCount() == kRecords
                && f->TrendChart().series(2).y(3) == sampleOf(3, 3);
    });
    EXPECT_GE(pumps, 1);
    EXPECT_TRUE(whole) << "the pass ends on the window's own records";
    runUntil([&] { return f.isNull(); });
    EXPECT_TRUE(f.isNull()) << "the window goes after the pass";
    EXPECT_EQ(G.Windows[1].GroupInUse, 0);
}
