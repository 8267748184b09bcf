// What the user set survives every rebuild of the trend chart: pens given other sources come back
// from a saved view after a restart as they were drawn, point by point, with their readout and
// alarm marks; the calculated lines chosen keep their looks and stand at their statistics through
// pen changes, scale types, displays and a view, and their dialog shows what is drawn. The program as a user meets it: generated files opened from the command line, the
// pen dialog by the window's command 4, views saved by the toolbar and opened after a fresh start.
#include "tests/mainroad/mainroadfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/language.h"
#include "dialogs/series/ui/frmCalcLineSet.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "tests/support/modalanswer.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <cmath>
#include <functional>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kChannels = 8;
constexpr int32_t kRecords = 3600;

// Channel c (0-based) at record r (0-based): each channel in a range of its own, so a pen that
// draws another channel's values shows.
double sampleOf(int32_t r, int32_t c) { return 100.0 * (c + 1) + 30 * std::sin((r + 40 * c) / 90.0) + (r % 5) / 10.0; }

// What a user sees of pens 1..n: every point of every series, the readout's cursor cells and the
// alarm marks the pens carry.
struct PensDrawn {
    std::vector<std::vector<double>> series;
    QStringList readout;
    std::vector<std::vector<int32_t>> alarms; // records in alarm, pen by pen

    static PensDrawn of(frmScrollTime& f)
    {
        PensDrawn s;
        const TrendWindowData& d = f.Data();
        chart::Chart2D& t = f.TrendChart();
        for (int p = 1; p <= d.ChannelCount; ++p) {
            s.series.push_back(t.series(p).yValues());
            for (int col : {6, 7})
                s.readout << f.vaSpread2->grid()->text(col, p + 2);
            std::vector<int32_t> in;
            for (int32_t r = 1; r <= d.RecordCount; ++r)
                if (d.AlarmStates.Channels() >= p && d.AlarmStates.any(p, r, d.AlarmStates.Levels()))
                    in.push_back(r);
            s.alarms.push_back(in);
        }
        return s;
    }
};

class UserSettings : public MainRoadTest {
protected:
    std::function<void(QDialog&)> dialogs; // answers the modal dialogs of a command

    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = 1;
    }
    void TearDown() override
    {
        platform::setFileDialogHandler({});
        MainRoadTest::TearDown();
    }
    // The program ended and started again on the same folders: nothing of the run stays in memory.
    void restart()
    {
        TearDown();
        SetUp();
    }
    // Eight channels, TEMP and PRESSURE first; TEMP in alarm at every 50th record.
    QString plantFile()
    {
        static const char* const tags[kChannels] = {"TEMP", "PRESSURE", "FLOW", "LEVEL", "SPEED", "VALVE", "HUMID", "POWER"};
        gen::ZtfPlan p = gen::plantPlan(kChannels, kRecords);
        for (size_t c = 0; c < kChannels; ++c) {
            p.channels[c].tag = QLatin1String(tags[c]);
            p.channels[c].scaleLow = 0;
            p.channels[c].scaleHigh = int16_t((c + 2) * 1000); // 0 .. 100 * (c + 2), one decimal
        }
        p.setRecords(kRecords, [](int32_t r, int32_t c) {
            gen::Sample x = gen::fixedSample(sampleOf(r, c));
            if (c == 0 && r % 50 == 7)
                x.alarm12 = gen::alarmByte(1, 0);
            return x;
        });
        return ztf(QStringLiteral("plant8.ztf"), p);
    }
    frmScrollTime* opened(const QStringList& files)
    {
        openLikeAUser(files);
        frmScrollTime* f = ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        return f;
    }
    // A file command with its modal dialogs answered by `dialogs`.
    void command(frmScrollTime& f, int cmd)
    {
        platform::ScopedModalHandler h([&](QDialog& d) {
            if (dialogs)
                dialogs(d);
            return d.result() == 0 ? int(QDialog::Accepted) : d.result();
        });
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(int16_t(cmd));
        settle();
    }
    // The pen dialog worked by `act`, then OK (a multi-scale table shown meanwhile is accepted).
    void pens(frmScrollTime& f, const std::function<void(frmRECSUB&)>& act)
    {
        dialogs = [&act](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                act(*pen);
                pen->Command1->click();
            } else if (auto* table = qobject_cast<frmMultiScaleSet*>(&d)) {
                table->Check1->setChecked(true);
                table->cmdOK->click();
            }
        };
        command(f, 4);
        dialogs = nullptr;
    }
    static platform::GridModel& grid(frmRECSUB& p) { return *p.vaSpread1->grid(); }
    static void pick(frmRECSUB& p, int col, int row, int index)
    {
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(grid(p).UserEdit(col, row, grid(p).ListItems(col, row).value(index)));
    }
    static void type(frmRECSUB& p, int col, int row, const QString& text)
    {
        p.vaSpread1->SetActiveCell(col, row);
        ASSERT_TRUE(grid(p).UserEdit(col, row, text));
    }
    // Pen `pen` drawing channel `source`, switched on; in double or multi scale with its source's
    // scale typed into its cells.
    static void source(frmRECSUB& p, int pen, int source)
    {
        pick(p, pens::kColSourceA, pen, source);
        if (grid(p).text(pens::kColOn, pen) != QLatin1String("1"))
            grid(p).ClickCheck(pens::kColOn, pen);
        if (!grid(p).IsLocked(pens::kColLow, pen))
            for (int col : {pens::kColDecimals, pens::kColLow, pens::kColHigh})
                type(p, col, pen, grid(p).text(col, source));
    }
    // Cursor `ab` (1 A, 2 B) placed on record `record` by its button and a click on the chart.
    static void placeCursor(frmScrollTime& f, int ab, int32_t record)
    {
        chart::Chart2D& t = f.TrendChart();
        QAction* mode = f.Toolbar2Button(ab == 1 ? 6 : 7);
        mode->trigger();
        t.layout();
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(record - 1, t.y(1, record), p));
        t.mouseMove(0, 0, int(p.x()), int(p.y()));
        t.mousePress(1, 0, int(p.x()), int(p.y()));
        t.mouseRelease(1, 0, int(p.x()), int(p.y()));
        if (mode->isChecked())
            mode->trigger();
        settle();
    }
    // The marker list's calculated-line command on window f, the dialog worked by `act`.
    void calcLines(frmScrollTime& f, const std::function<void(frmCalcLineSet&)>& act)
    {
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(6);
        settle();
        frmMarkerView* list = frmMarkerView::Of(f.WindowNo());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(testsupport::answerDialog<frmCalcLineSet>([&] { list->Buttons[7]->trigger(); }, act), 1);
        list->close();
        settle();
    }
    void saveByCommand(frmScrollTime& f, const QString& path)
    {
        platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });
        f.Toolbar1Button(3)->trigger();
        settle();
        platform::setFileDialogHandler({});
    }
};

} // namespace

// On an eight-channel file, pen 2 draws TEMP instead of PRESSURE and pen 9, beyond the file's
// channels, draws TEMP too. Saved as a view in single and in double scale, the program started
// again and the view opened from the command line: every pen draws the very points it drew, reads
// the same at both cursors, carries its source's alarm marks, and the pen dialog names the sources.
TEST_F(UserSettings, PensWithOtherSourcesComeBackFromAViewAfterARestart)
{
    const QString file = plantFile();
    for (int scale : {0, 1}) {
        SCOPED_TRACE(scale == 0 ? "single" : "double");
        Boxes boxes;
        frmScrollTime* f = opened({file});
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Data().ChannelCount, kChannels);
        pens(*f, [&](frmRECSUB& p) {
            if (scale != 0)
                p.Command3[size_t(scale)]->click();
            source(p, 2, 1);
            source(p, 9, 1);
        });
        ASSERT_EQ(f->Data().ChannelCount, 9);
        ASSERT_EQ(f->Data().YAxisMode, scale == 0 ? 0 : -1);
        placeCursor(*f, 1, 120);
        placeCursor(*f, 2, 2400);
        const PensDrawn saved = PensDrawn::of(*f);
        // As drawn before the save: pens 2 and 9 show TEMP's values (in percent of their scales
        // in double scale), with TEMP's alarms.
        for (int p : {2, 9}) {
            ASSERT_EQ(saved.series[size_t(p - 1)].size(), size_t(kRecords));
            EXPECT_EQ(saved.alarms[size_t(p - 1)], saved.alarms[0]) << p;
            EXPECT_FALSE(saved.alarms[0].empty());
            EXPECT_NE(saved.readout[2 * (p - 1)], Common::GetLangText(179).trimmed()) << p;
        }
        if (scale == 0) {
            EXPECT_EQ(saved.series[1], saved.series[0]);
            EXPECT_EQ(saved.series[8], saved.series[0]);
        }
        const QString view = tmp.path(QStringLiteral("pens%1.vdb").arg(scale));
        saveByCommand(*f, view);
        ASSERT_TRUE(QFileInfo::exists(view));

        restart();
        Boxes after;
        frmScrollTime* g = opened({view});
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(after.texts.isEmpty()) << qPrintable(after.texts.join(u'|'));
        ASSERT_EQ(g->Data().RecordCount, kRecords);
        ASSERT_EQ(g->Data().ChannelCount, 9);
        const PensDrawn back = PensDrawn::of(*g);
        for (size_t p = 0; p < saved.series.size(); ++p) {
            SCOPED_TRACE(p + 1);
            ASSERT_EQ(back.series[p].size(), saved.series[p].size());
            int differ = 0;
            for (size_t i = 0; i < saved.series[p].size(); ++i)
                differ += back.series[p][i] == saved.series[p][i] ? 0 : 1;
            EXPECT_EQ(differ, 0) << "first " << back.series[p].front() << " / " << saved.series[p].front();
            EXPECT_EQ(back.alarms[p], saved.alarms[p]);
        }
        EXPECT_EQ(back.readout.join(u'|').toStdString(), saved.readout.join(u'|').toStdString());
        // The pen dialog says what the chart draws.
        dialogs = [](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                EXPECT_EQ(grid(*pen).ListIndex(pens::kColSourceA, 2), 1);
                EXPECT_EQ(grid(*pen).ListIndex(pens::kColSourceA, 9), 1);
                EXPECT_EQ(grid(*pen).text(pens::kColOn, 9), QStringLiteral("1"));
                pen->Command2->click();
            }
        };
        command(*g, 4);
        dialogs = nullptr;
        restart();
    }
}

