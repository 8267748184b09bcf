// Scales through the pen dialog in the session's own language and number forms (the program
// started in the test's locale): scales a recorder file gives in exponent form open in every
// scale type without a word, and the multi-scale table keeps a number in every scale cell,
// whatever key ends an edit, through the panel, the window's backup and the next start; the
// grid lines follow the labels of every scale type, and the panel's columns make room for their
// labels at every window size.
#include "tests/tools/penscalesfixture.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartaxis.h"
#include "platform/files.h"
#include "platform/grid/valuetext.h"
#include "platform/typednumber.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/numberbox.h"
#include "tests/gen/csvgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/typedcells.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/interaction/multiscale.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

namespace vt = platform::valuetext;

// Channel 1 from 10.00E-3 to 10.00E+2, channel 2 from 0.0E+0 to 12.3E+2, as a recorder stores
// them (mantissa, exponent sign and exponent in one word); values in exponent form as well.
gen::ZtfPlan exponentPlan()
{
    gen::ZtfPlan p = gen::plantPlan(2, 300);
    exponentChannel(p.channels[0], 2, scaleWord(1000, true, 3), 2, scaleWord(1000, false, 2), 2);
    exponentChannel(p.channels[1], 1, 0, 1, scaleWord(123, false, 2), 1);
    p.setRecords(300, [&p](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(c == 0 ? 300 + 200 * std::sin(r / 20.0) : 600 + 400 * std::cos(r / 30.0));
        return x;
    });
    return p;
}

} // namespace

// Single, double, multi and single again through the pen dialog: not a word, and every axis and
// panel column spans the scale the file gives.
TEST_F(PenScalesTest, ExponentScalesOfTheFileOpenInEveryScaleType)
{
    openLikeAUser({ztf(QStringLiteral("words.ztf"), exponentPlan())});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    TrendWindowData& d = f->Data();
    ASSERT_EQ(d.PenSettings.ValueKind[1], 1);
    const QString low1 = QStringLiteral("10") + sep() + QStringLiteral("00E-3");
    const QString high1 = QStringLiteral("10") + sep() + QStringLiteral("00E+2");
    const QString high2 = QStringLiteral("12") + sep() + QStringLiteral("3E+2");
    ASSERT_EQ(d.PenSettings.ScaleLow[1], low1);
    ASSERT_EQ(d.PenSettings.ScaleHigh[1], high1);
    ASSERT_EQ(d.PenSettings.ScaleHigh[2], high2);
    chart::Chart2D& t = f->TrendChart();
    const double singleMin = t.axis(chart::AxisId::Y).min(), singleMax = t.axis(chart::AxisId::Y).max();
    shot(*f, QStringLiteral("exponent-single.png"));

    // The value labels at 0 % and 100 % of an axis, as numbers.
    auto ends = [&](chart::AxisId id) {
        double lo = std::nan(""), hi = std::nan("");
        for (const chart::ValueLabel& l : t.axis(id).valueLabels()) {
            if (std::abs(l.value) < 1e-9)
                lo = numberOf(l.text);
            if (std::abs(l.value - 100) < 1e-9)
                hi = numberOf(l.text);
        }
        return std::pair{lo, hi};
    };
    scaleType(*f, 1);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ASSERT_EQ(d.YAxisMode, -1);
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 1);
    EXPECT_NEAR(ends(chart::AxisId::Y).first, 0.01, 1e-9);
    EXPECT_NEAR(ends(chart::AxisId::Y).second, 1000, 1e-9);
    EXPECT_NEAR(ends(chart::AxisId::Y2).first, 0, 1e-9);
    EXPECT_NEAR(ends(chart::AxisId::Y2).second, 1200, 1e-9) << "1230 with the pen's one decimal of 1.2E+03";
    // Every pen in percent of the scale its file gives.
    auto inPercent = [&](int c, double low, double high) {
        for (int r = 1; r <= d.RecordCount; r += 29) {
            double v = 0;
            ASSERT_TRUE(d.vaSpread1.GetNumber(2 * c, r, v));
            EXPECT_NEAR(t.series(c).y(r), (v - low) / (high - low) * 100, 1e-6) << c << " " << r;
        }
    };
    inPercent(1, 0.01, 1000);
    inPercent(2, 0, 1230);
    EXPECT_EQ(d.PenSettings.ScaleLow[1], low1) << "the file's texts stay";
    shot(*f, QStringLiteral("exponent-double.png"));

    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg))
            table->cmdOK->click();
    };
    scaleType(*f, 2);
    other = nullptr;
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
    const auto cols = panel(*f);
    ASSERT_GE(cols.size(), 2u);
    EXPECT_EQ(cols[0].front().text, low1);
    EXPECT_EQ(cols[0].back().text, high1);
    EXPECT_EQ(cols[1].back().text, high2);
    for (size_t k = 0; k < 2; ++k)
        for (const multiscale::Label& l : cols[k])
            EXPECT_FALSE(l.text.isEmpty()) << k;
    // Between its ends a column speaks the ends' exponent form.
    ASSERT_EQ(cols[0].size(), 5u);
    EXPECT_EQ(cols[0][2].text, QStringLiteral("5") + sep() + QStringLiteral("00E+2"));
    // The four columns the panel falls back to include pens 3 and 4, which have no channel:
    // their columns show no unset marker.
    ASSERT_EQ(cols.size(), 4u);
    for (size_t k = 2; k < 4; ++k)
        for (const multiscale::Label& l : cols[k])
            EXPECT_TRUE(l.text.isEmpty()) << k << " " << qPrintable(l.text);
    EXPECT_EQ(d.PenSettings.ScaleLow[1], low1);
    inPercent(1, 0.01, 1000);
    inPercent(2, 0, 1230);
    shot(*f, QStringLiteral("exponent-multi.png"));

    scaleType(*f, 0);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 0);
    EXPECT_EQ(d.YAxisMode, 0);
    EXPECT_EQ(t.axis(chart::AxisId::Y).min(), singleMin);
    EXPECT_EQ(t.axis(chart::AxisId::Y).max(), singleMax);
    shot(*f, QStringLiteral("exponent-single-again.png"));

    // Typed by the user, the same scale is held to the pen's form, and the message says so.
    pens(*f, [&](frmRECSUB& p) {
        p.Command3[1]->click();
        ASSERT_TRUE(p.vaSpread1->grid()->UserEdit(pens::kColLow, 1, QStringLiteral("11") + sep() + QStringLiteral("00E-3")));
        p.Command1->click();
    });
    ASSERT_EQ(messages.size(), 1);
    const pens::PenRowFault fault{pens::kTextNotScaleForm, pens::kColLow};
    EXPECT_EQ(messages[0], pens::PenRowMessage(1, fault, 2).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Every way of ending an edit of a scale cell (Return, Enter, Tab, Escape, an emptied or an
// invalid entry) leaves the number the cell held; OK, the close box and Escape store it, the pen
// dialog's OK shows it on the panel and its Cancel keeps it; the window's backup holds what the
// table showed and the next start shows it again.
TEST_F(PenScalesTest, TheMultiScaleTableKeepsANumberInEveryScaleCell)
{
    gen::ZtfPlan plan = gen::plantPlan(4, 300);
    plan.channels[0].scaleLow = -200; // -20.0 to 180.0
    plan.channels[0].scaleHigh = 1800;
    const QString path = ztf(QStringLiteral("plant.ztf"), plan);
    openLikeAUser({path});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    TrendWindowData& d = f->Data();
    const QString five = vt::fixedText(5, 1, sep());
    const struct Case {
        Key key;
        const char* typed;
        TableClose close;
        bool penOk;
    } cases[] = {
        {Key::Return, "", TableClose::Ok, true},      {Key::Enter, "", TableClose::CloseBox, true},
        {Key::Tab, "", TableClose::Escape, true},     {Key::Escape, "", TableClose::Ok, false},
        {Key::Invalid, "-", TableClose::Ok, true},    {Key::Return, "", TableClose::CloseBox, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        other = [&](QDialog& dlg) {
            auto* table = qobject_cast<frmMultiScaleSet*>(&dlg);
            ASSERT_NE(table, nullptr);
            table->show();
            QCoreApplication::processEvents();
            table->Check1->setChecked(true);
            platform::GridView& v = *table->vaSpread1;
            platform::GridModel& m = *v.grid();
            // A number typed first is the one the cell holds; the edit under test follows.
            editCell(v, frmMultiScaleSet::kColLow, 1, Key::Return, five);
            ASSERT_EQ(m.text(frmMultiScaleSet::kColLow, 1), five);
            const QString high = m.text(frmMultiScaleSet::kColHigh, 1);
            editCell(v, frmMultiScaleSet::kColLow, 1, c.key, QString::fromLatin1(c.typed));
            EXPECT_EQ(m.text(frmMultiScaleSet::kColLow, 1), five);
            editCell(v, frmMultiScaleSet::kColHigh, 1, c.key, QString::fromLatin1(c.typed));
            EXPECT_EQ(m.text(frmMultiScaleSet::kColHigh, 1), high);
            shot(*table, QStringLiteral("table-%1.png").arg(n));
            if (c.close == TableClose::Ok)
                table->cmdOK->click();
            else if (c.close == TableClose::Escape)
                table->reject();
            else
                table->close();
        };
        pens(*f, [&](frmRECSUB& p) {
            p.Command3[2]->click();
            (c.penOk ? p.Command1 : p.Command2)->click();
        });
        other = nullptr;
        if (*c.typed) {
            // An entry that reads as no number is refused with the cell's message, once for
            // each of the two cells; the cells keep their numbers.
            EXPECT_EQ(messages.size(), 2) << qPrintable(messages.join(u'|'));
            for (const QString& text : messages)
                EXPECT_TRUE(text.startsWith(Common::GetLangText(3171).arg(QString::fromLatin1(c.typed)))) << qPrintable(text);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        }
        messages.clear();
        const MultiScaleTableRecord& t = d.MultiScaleTable;
        EXPECT_EQ(t.Entries[1].Low, five);
        EXPECT_EQ(numberOf(t.Entries[1].High), 180);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[1]), 5);
        EXPECT_EQ(t.ScaleType, 2) << "set by the table, or the type the window had before Cancel";
        if (c.penOk) {
            // Four columns, each with its low, its inner divisions and its high.
            const auto cols = panel(*f);
            ASSERT_EQ(cols.size(), 4u);
            ASSERT_EQ(cols[0].size(), 5u);
            EXPECT_EQ(cols[0].front().text, five);
            EXPECT_EQ(numberOf(cols[0][2].text), 92.5f);
            EXPECT_EQ(numberOf(cols[0].back().text), 180);
            shot(*f, QStringLiteral("panel-%1.png").arg(n));
        }
        ++n;
    }

    // The backup written at close holds the table as it was shown.
    const MultiScaleTableRecord shown = d.MultiScaleTable;
    ASSERT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MultiScaleBackupRecord b;
    short result = 1;
    etc::ReadMultiScale(1, b, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(b.ScaleType, 2);
    EXPECT_EQ(b.SelectShown, -1);
    for (int e = 1; e <= 4; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(b.Entries[size_t(e)].Low, float(numberOf(shown.Entries[size_t(e)].Low)));
        EXPECT_EQ(b.Entries[size_t(e)].High, float(numberOf(shown.Entries[size_t(e)].High)));
        EXPECT_EQ(b.Entries[size_t(e)].Shown, -1);
    }
    EXPECT_EQ(b.Entries[1].Low, 5.0f);
    EXPECT_EQ(b.Entries[1].High, 180.0f);

    // The next start loads the file in multi scale with that table on its panel.
    frmMain::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    startUp(QLocale());
    openLikeAUser({path});
    f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    EXPECT_EQ(f->Data().MultiScaleTable.SelectShown, -1);
    const auto cols = panel(*f);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(numberOf(cols[0].front().text), 5);
    EXPECT_EQ(numberOf(cols[0].back().text), 180);
    shot(*f, QStringLiteral("panel-restarted.png"));
}

// A number typed into the multi-scale table over a scale the file gives in exponent form: the
// panel writes that column's every label in the one exponent form of its scale, the typed end
// too (no "5.00" above "3.76E+0").
TEST_F(PenScalesTest, AColumnWithATypedEndWritesEveryLabelInOneForm)
{
    openLikeAUser({ztf(QStringLiteral("words.ztf"), exponentPlan())});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        editCell(*table.vaSpread1, frmMultiScaleSet::kColHigh, 1, Key::Return, QStringLiteral("5"));
        editCell(*table.vaSpread1, frmMultiScaleSet::kColLow, 2, Key::Return, QStringLiteral("100"));
        table.cmdOK->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const auto cols = panel(*f);
    ASSERT_GE(cols.size(), 2u);
    // Channel 1 writes two mantissa decimals (10.00E-3), channel 2 one (12.3E+2).
    const int decimals[] = {2, 1};
    for (size_t k = 0; k < 2; ++k) {
        const QRegularExpression form(QStringLiteral("^-?\\d+%1\\d{%2}E[+-]\\d+$")
                                          .arg(QRegularExpression::escape(QString(sep())))
                                          .arg(decimals[k]));
        ASSERT_EQ(cols[k].size(), 5u) << k;
        for (const multiscale::Label& l : cols[k])
            EXPECT_TRUE(form.match(l.text).hasMatch()) << "column " << k + 1 << ": " << qPrintable(l.text);
    }
    EXPECT_EQ(cols[0].back().text, QStringLiteral("5") + sep() + QStringLiteral("00E+0"));
    EXPECT_EQ(numberOf(cols[0].front().text), 0.01);
    EXPECT_EQ(cols[1].front().text, QStringLiteral("1") + sep() + QStringLiteral("0E+2"));
    EXPECT_EQ(numberOf(cols[1].back().text), 1230);
    shot(*f, QStringLiteral("typed-exponent-multi.png"));
}

namespace {

// Four scales, one of each kind the panel writes: an exponent channel of one mantissa decimal
// from 0.0E+0 to 50.0E-3, one of two decimals up to 5.00E+3, a plain one of one decimal from
// -50.0 to 50.0 and a plain one of three decimals whose scale texts write one (-2.5 to 5.0).
gen::ZtfPlan kindsPlan()
{
    gen::ZtfPlan p = gen::plantPlan(4, 200);
    exponentChannel(p.channels[0], 1, 0, 1, scaleWord(500, true, 3), 1);
    exponentChannel(p.channels[1], 2, 0, 2, scaleWord(500, false, 3), 2);
    p.channels[2].scaleLow = -500;
    p.channels[2].scaleHigh = 500;
    gen::ChannelPlan& d = p.channels[3];
    d.decimals = 3;
    d.scaleLow = -25;
    d.scaleHigh = 5000;
    d.scaleHighDp = 3;
    p.setRecords(200, [&p](int32_t r, int32_t c) {
        gen::Sample x;
        const double v[] = {0.02 + 0.02 * std::sin(r / 20.0), 2000 + 1000 * std::cos(r / 30.0), 40 * std::sin(r / 25.0), 1.0 + r / 100.0};
        x.word[0] = p.channels[size_t(c)].encode(v[c]);
        return x;
    });
    return p;
}


} // namespace

// A low typed over an exponent scale, a high typed over a plain one, two scales untouched: the
// panel writes every column in one form, each inner label the rounding of its tick, and the
// window's backup at the close brings the table and the panel back at the next start exactly as
// they were shown. A table kept without its texts (a record alone, as a build that stored only
// the numbers left it) still comes back with every end's value.
TEST_F(PenScalesTest, TheMultiScalePanelComesBackFromStoreAsItWasShown)
{
    const QString path = ztf(QStringLiteral("kinds.ztf"), kindsPlan());
    openLikeAUser({path});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    const QString s = sep();
    auto local = [&s](const char* text) { return QString::fromLatin1(text).replace(u'.', s); };
    auto column = [&s](const char* bottomToTop) { return QString::fromLatin1(bottomToTop).replace(u'.', s).toStdString(); };
    multiScaleTable(*f, [&local](frmMultiScaleSet& table) {
        if (!table.Check1->isChecked())
            table.Check1->click(); // the next load shows the ticked scales
        // The table shows an exponent scale's value, not its rounding to the pen's decimals.
        EXPECT_EQ(table.vaSpread1->grid()->text(frmMultiScaleSet::kColHigh, 1), local("0.05"));
        editCell(*table.vaSpread1, frmMultiScaleSet::kColLow, 1, Key::Return, local("-0.1"));
        editCell(*table.vaSpread1, frmMultiScaleSet::kColHigh, 3, Key::Return, QStringLiteral("150"));
        table.cmdOK->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const auto shown = panel(*f);
    ASSERT_EQ(shown.size(), 4u);
    // Bottom to top.
    EXPECT_EQ(texts(shown[0]), column("-1.0E-1 | -6.3E-2 | -2.5E-2 | 1.3E-2 | 50.0E-3"));
    const QRegularExpression twoDecimals(QStringLiteral("^\\d+%1\\d{2}E[+-]\\d+$").arg(QRegularExpression::escape(s)));
    for (const multiscale::Label& l : shown[1])
        EXPECT_TRUE(twoDecimals.match(l.text).hasMatch()) << qPrintable(l.text);
    EXPECT_EQ(numberOf(shown[1].back().text), 5000);
    EXPECT_EQ(texts(shown[2]), column("-50.0 | 0 | 50.0 | 100.0 | 150.0"));
    EXPECT_EQ(texts(shown[3]), column("-2.500 | -0.625 | 1.250 | 3.125 | 5.000"));
    std::array<MultiScaleEntry, 5> table;
    for (size_t e = 1; e <= 4; ++e)
        table[e] = f->Data().MultiScaleTable.Entries[e];
    shot(*f, QStringLiteral("panel-before-close.png"));

    // The window's close stores its table; the program ends and starts again on the file.
    auto closeWindow = [&] {
        ASSERT_TRUE(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    auto restart = [&] {
        frmMain::Instance()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        startUp(QLocale());
        openLikeAUser({path});
        f = ScrollTM::ExistingTrendWindow(1);
    };
    restart();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    for (size_t e = 1; e <= 4; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(f->Data().MultiScaleTable.Entries[e].Low.toStdString(), table[e].Low.toStdString());
        EXPECT_EQ(f->Data().MultiScaleTable.Entries[e].High.toStdString(), table[e].High.toStdString());
    }
    const auto again = panel(*f);
    ASSERT_EQ(again.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(texts(again[k]), texts(shown[k])) << "column " << k + 1;
    shot(*f, QStringLiteral("panel-after-start.png"));
    // The table shows the ends it showed, and its OK keeps them.
    multiScaleTable(*f, [&local](frmMultiScaleSet& table) {
        const platform::GridModel& m = *table.vaSpread1->grid();
        EXPECT_EQ(m.text(frmMultiScaleSet::kColLow, 1), local("-0.1"));
        EXPECT_EQ(m.text(frmMultiScaleSet::kColHigh, 1), local("0.05"));
        EXPECT_EQ(m.text(frmMultiScaleSet::kColHigh, 3), local("150.0"));
        table.cmdOK->click();
    });
    const auto kept = panel(*f);
    ASSERT_EQ(kept.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(texts(kept[k]), texts(shown[k])) << "column " << k + 1;

    // The record alone: every end keeps its value and every column one form; an end that is
    // its pen's own comes back in the pen's form, so the exponent columns read as they did.
    closeWindow();
    QFile file(etc::MultiScalePath(1));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), MultiScaleBackupRecord::kSize);
    ASSERT_TRUE(file.resize(MultiScaleBackupRecord::kSize));
    file.close();
    restart();
    ASSERT_NE(f, nullptr);
    const auto bare = panel(*f);
    ASSERT_EQ(bare.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        ASSERT_EQ(bare[k].size(), 5u);
        EXPECT_EQ(numberOf(bare[k].front().text), numberOf(shown[k].front().text));
        EXPECT_EQ(numberOf(bare[k].back().text), numberOf(shown[k].back().text));
        const auto decimals = [&s](const QString& t) { return t.indexOf(s) < 0 ? 0 : t.size() - t.indexOf(s); };
        // A tick at zero is the single digit 0 in every plain column.
        for (const multiscale::Label& l : bare[k]) {
            if (l.text != QLatin1String("0")) {
                EXPECT_EQ(decimals(l.text), decimals(bare[k].front().text)) << qPrintable(l.text);
            }
        }
    }
    EXPECT_EQ(texts(bare[0]), texts(shown[0]));
    EXPECT_EQ(texts(bare[1]), texts(shown[1]));
}

namespace {

// Six scales, one for each way the panel writes its inner labels: whole-number ends on pens of
// no decimals (0 to 10 and 0 to 100), ends of two and of three decimals (0.50 to 2.50, 0.000 to
// 2.500), one decimal from -5.0 to 5.0, and an exponent scale of one mantissa decimal from
// 0.0E+0 to 1.0E-5.
gen::ZtfPlan labelsPlan()
{
    gen::ZtfPlan p = gen::plantPlan(6, 200);
    auto plain = [&p](size_t c, int decimals, int16_t low, int16_t high) {
        gen::ChannelPlan& x = p.channels[c];
        x.decimals = decimals;
        x.scaleLow = low;
        x.scaleLowDp = uint8_t(decimals);
        x.scaleHigh = high;
        x.scaleHighDp = uint8_t(decimals);
    };
    plain(0, 0, 0, 10);
    plain(1, 0, 0, 100);
    plain(2, 2, 50, 250);
    plain(3, 3, 0, 2500);
    plain(4, 1, -50, 50);
    exponentChannel(p.channels[5], 1, 0, 1, scaleWord(10, true, 5), 1);
    p.setRecords(200, [&p](int32_t r, int32_t c) {
        const double mid[] = {5, 50, 1.5, 1.25, 0, 5e-6};
        const double swing[] = {4, 40, 0.9, 1.2, 4, 4e-6};
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(mid[c] + swing[c] * std::sin((r + 15 * c) / 20.0));
        return x;
    });
    return p;
}

} // namespace

// Every way the panel writes a scale's inner labels, on the panel as drawn, as the user set it
// up and after the program ends and starts again on the file: the shortest text of each tick
// between whole-number ends (2.5, 5, 7.5 between 0 and 10, never 3 and 8), the tick rounded to
// the ends' decimals otherwise (1.875 in three), a tick at zero the single digit 0 (-5.0 · 0 ·
// 5.0), an exponent scale in its form. The table shows the exponent scale's end 1.0E-5 as the
// panel does, not as 0.0000.
TEST_F(PenScalesTest, EveryFormOfInnerLabelComesBackFromStoreAsItWasShown)
{
    const QString path = ztf(QStringLiteral("labels.ztf"), labelsPlan());
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    const QString s = sep();
    auto column = [&s](const char* bottomToTop) { return QString::fromLatin1(bottomToTop).replace(u'.', s).toStdString(); };
    const QString tiny = QStringLiteral("1") + s + QStringLiteral("0E-5");
    ASSERT_EQ(f->Data().PenSettings.ScaleHigh[6], tiny);
    // Two panels of four columns, the second with entries 3 and 4 unticked, 5 and 6 ticked and
    // entry 5 in two divisions; bottom to top.
    const std::vector<std::vector<std::string>> expected = {
        {column("0 | 2.5 | 5 | 7.5 | 10"), column("0 | 25 | 50 | 75 | 100"), column("0.50 | 1.00 | 1.50 | 2.00 | 2.50"),
         column("0.000 | 0.625 | 1.250 | 1.875 | 2.500")},
        {column("0 | 2.5 | 5 | 7.5 | 10"), column("0 | 25 | 50 | 75 | 100"), column("-5.0 | 0 | 5.0"),
         column("0.0E+0 | 2.5E-6 | 5.0E-6 | 7.5E-6 | 1.0E-5")},
    };
    auto check = [&](size_t round, const char* when) {
        SCOPED_TRACE(when);
        const auto cols = panel(*f);
        ASSERT_EQ(cols.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(texts(cols[k]), expected[round][k]) << "column " << k + 1;
        shot(*f, QStringLiteral("labels-%1-%2.png").arg(round + 1).arg(QString::fromLatin1(when)));
    };
    for (size_t round = 0; round < expected.size(); ++round) {
        SCOPED_TRACE(round + 1);
        multiScaleTable(*f, [&](frmMultiScaleSet& table) {
            platform::GridView& v = *table.vaSpread1;
            EXPECT_EQ(v.grid()->text(frmMultiScaleSet::kColHigh, 6).toStdString(), tiny.toStdString());
            if (!table.Check1->isChecked())
                table.Check1->click(); // the next load shows the ticked scales
            if (round == 1) {
                for (int row : {3, 4, 5, 6}) {
                    v.scrollTo(v.model()->index(row - 1, frmMultiScaleSet::kColShown - 1));
                    const QRect box = v.visualRect(v.model()->index(row - 1, frmMultiScaleSet::kColShown - 1));
                    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, box.center());
                }
                editCell(v, frmMultiScaleSet::kColDiv, 5, Key::Return, QStringLiteral("2"));
            }
            shot(table, QStringLiteral("labels-table-%1.png").arg(round + 1));
            table.cmdOK->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        check(round, "shown");
        f = startAgainOn(path);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
        check(round, "started-again");
    }
}

// A table the previous build stored: the record alone, each entry's decimals counted as the
// backup file counts them, the whole low text when it has no separator ("-50" counts 3). It
// comes back as that build showed it: the ends in the pen's decimals where the count tells
// nothing of them (-50.0 and 60.0, no longer -50.000 and 60.000; 0 and 20 on a pen of none),
// the count itself where it does (-1.000 to 3.000).
TEST_F(PenScalesTest, ATableStoredByThePreviousBuildComesBackAsItWasShown)
{
    const QString path = ztf(QStringLiteral("labels.ztf"), labelsPlan());
    MultiScaleBackupRecord old;
    etc::SetMultiScaleDefaults(old);
    old.ScaleType = 2;
    old.SelectShown = -1;
    for (int e = 1; e <= 4; ++e)
        old.Entries[size_t(e)].Shown = 0;
    old.Entries[1] = {0, 20, 1, 4, 5, -1};    // "0" to "20", pen of no decimals
    old.Entries[2] = {0, 100, 1, 4, 5, 0};    // "0" to "100", not shown
    old.Entries[3] = {0.25f, 3, 2, 4, 5, -1}; // "0.25" to "3.00"
    old.Entries[4] = {-1, 3, 3, 4, 5, -1};    // "-1.000" to "3.000"
    old.Entries[5] = {-50, 60, 3, 4, 5, -1};  // "-50" to "60.0", pen of one decimal
    QString why;
    ASSERT_TRUE(platform::writeFileAtomic(etc::MultiScalePath(1), old.toBytes(), &why)) << qPrintable(why);
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    const QString s = sep();
    auto column = [&s](const char* bottomToTop) { return QString::fromLatin1(bottomToTop).replace(u'.', s).toStdString(); };
    const auto cols = panel(*f);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(texts(cols[0]), column("0 | 5 | 10 | 15 | 20"));
    EXPECT_EQ(texts(cols[1]), column("0.25 | 0.94 | 1.63 | 2.31 | 3.00"));
    EXPECT_EQ(texts(cols[2]), column("-1.000 | 0 | 1.000 | 2.000 | 3.000"));
    EXPECT_EQ(texts(cols[3]), column("-50.0 | -22.5 | 5.0 | 32.5 | 60.0"));
    shot(*f, QStringLiteral("previous-build-table.png"));
    // Stored again by this build, the table comes back exactly as shown now.
    const auto shown = cols;
    f = startAgainOn(path);
    ASSERT_NE(f, nullptr);
    const auto again = panel(*f);
    ASSERT_EQ(again.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(texts(again[k]), texts(shown[k])) << "column " << k + 1;
}

namespace {

// The Y-axis dialog (chart command 11) worked by `act` while it is shown.
void yAxisDialog(frmScrollTime& f, const std::function<void(frmYAxesStyle&)>& act)
{
    G.CurrentGroupNo = f.WindowNo();
    platform::ScopedModalHandler h([&](QDialog& d) {
        if (auto* dlg = qobject_cast<frmYAxesStyle*>(&d)) {
            act(*dlg);
            if (!dlg->Unloaded())
                dlg->close();
        } else if (auto* box = qobject_cast<frmMessageBox*>(&d)) {
            ADD_FAILURE() << box->MessageLabel()->text().toStdString();
        }
        return int(QDialog::Accepted);
    });
    f.ExecChartCommand(11);
    QCoreApplication::processEvents();
}

// The values of the value axis's labels that carry a text.
std::vector<double> labelledValues(const chart::ChartAxis& a)
{
    std::vector<double> out;
    for (const auto& [v, t] : a.annotations())
        if (!t.isEmpty())
            out.push_back(v);
    return out;
}

} // namespace

// A label spacing of 500 typed for the single scale gives way in the double scale to a spacing
// of the channel's scale: the horizontal grid lines stand at the labels in both scale types.
TEST_F(PenScalesTest, TheGridFollowsTheLabelsOfEveryScaleType)
{
    gen::ZtfPlan plan = gen::plantPlan(2, 300);
    openLikeAUser({ztf(QStringLiteral("grid.ztf"), plan)});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    chart::ChartAxis& y = f->TrendChart().axis(chart::AxisId::Y);
    yAxisDialog(*f, [](frmYAxesStyle& dlg) {
        ASSERT_TRUE(testsupport::typeIntoCell(*dlg.vaSpread1, 1, 5, QStringLiteral("500")));
        QTest::mouseClick(dlg.Command2[0], Qt::LeftButton);
    });
    ASSERT_EQ(y.storedLabelSpacing(), (chart::AutoValue{500, false}));
    ASSERT_FALSE(y.gridValues().empty());
    EXPECT_EQ(y.gridValues(), labelledValues(y)) << "single";

    scaleType(*f, 1);
    ASSERT_EQ(f->Data().YAxisMode, -1);
    const std::vector<double> labelled = labelledValues(y);
    EXPECT_GE(labelled.size(), 3u) << "the channel's scale keeps its labels";
    EXPECT_EQ(y.gridValues(), labelled) << "double";
    shot(*f, QStringLiteral("grid-double.png"));

    scaleType(*f, 0);
    EXPECT_EQ(y.storedLabelSpacing(), (chart::AutoValue{500, false}));
    EXPECT_EQ(y.gridValues(), labelledValues(y)) << "single again";
}

// The multi-scale panel of a file whose scales a recorder writes in exponent form
// ("10.00E-3" to "10.00E+2"): every label stands whole in its column, clear of the column's axis
// line, the columns side by side up to the plot, at the window's first size and after it grows.
TEST_F(PenScalesTest, TheMultiScaleColumnsMakeRoomForTheirWidestLabel)
{
    openLikeAUser({ztf(QStringLiteral("words.ztf"), exponentPlan())});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    other = [](QDialog& dlg) {
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&dlg))
            table->cmdOK->click();
    };
    scaleType(*f, 2);
    other = nullptr;
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    auto check = [&](const char* when) {
        const chart::Chart2D& t = f->TrendChart();
        const QWidget* chartWidget = f->Chart2D1[0];
        std::vector<const QWidget*> boxes;
        for (QWidget* box : f->Picture1)
            if (box->isVisible() && ScrollTM::ScaleDrawingOf(box))
                boxes.push_back(box);
        ASSERT_GE(boxes.size(), 2u) << when;
        bool exponent = false;
        for (size_t k = 0; k < boxes.size(); ++k) {
            const ScrollTM::ScaleDrawing& d = *ScrollTM::ScaleDrawingOf(boxes[k]);
            const QFontMetricsF fm(d.font);
            const double w = boxes[k]->width();
            // A label begins at a tenth of the column; the axis line stands at 98 %.
            const double room = 0.98 * (w - 1) - 0.1 * (w - 1);
            for (const multiscale::Label& l : d.labels) {
                exponent = exponent || l.text.contains(u'E');
                EXPECT_LE(fm.horizontalAdvance(l.text) + 2, room)
                    << when << ": \"" << l.text.toStdString() << "\" in a column " << w << " wide";
            }
            EXPECT_EQ(boxes[k]->width(), boxes[0]->width()) << when;
            if (k + 1 < boxes.size()) {
                EXPECT_EQ(boxes[k]->geometry().right() + 1, boxes[k + 1]->x()) << when << ": column " << k + 1;
            }
        }
        EXPECT_TRUE(exponent) << when;
        EXPECT_EQ(boxes.back()->geometry().right() + 1, chartWidget->x() + t.plotRect().left()) << when;
        EXPECT_GE(boxes.front()->x(), chartWidget->x() + t.chartAreaRect().left()) << when;
    };
    f->resize(800, 560);
    settle();
    check("800 x 560");
    shot(*f, QStringLiteral("multiscale-columns-800.png"));
    f->resize(1400, 900);
    settle();
    check("1400 x 900");
    shot(*f, QStringLiteral("multiscale-columns-1400.png"));
}

namespace {

// A plain channel of one decimal from -20.0 to 180.0 and a recorder's exponent channel of one
// mantissa decimal from 0.0E+0 to 100.0E-7 (values about 7.8E-6), and, with `third`, one from
// 0.0E+0 to the largest scale a recorder writes, 1023E+15.
gen::ZtfPlan columnsPlan(bool third = false)
{
    gen::ZtfPlan p = gen::plantPlan(third ? 3 : 2, 240);
    p.channels[0].scaleLow = -200;
    p.channels[0].scaleHigh = 1800;
    exponentChannel(p.channels[1], 1, 0, 1, scaleWord(1000, true, 7), 1);
    if (third)
        exponentChannel(p.channels[2], 1, 0, 1, scaleWord(1023, false, 15), 0);
    p.setRecords(240, [&p](int32_t r, int32_t c) {
        const double v[] = {50 + 60 * std::sin(r / 20.0), 7.8e-6 + 1.5e-6 * std::cos(r / 15.0), 600 + 400 * std::sin(r / 25.0)};
        gen::Sample x;
        x.word[0] = p.channels[size_t(c)].encode(v[c]);
        return x;
    });
    return p;
}

} // namespace

// A range set in the pen dialog in multi scale is its pen's column range, its ends as typed
// (150.0 and 2.0E-5): the column and the curve agree at once, after a change of the scale type
// and back, and after the program ends and starts again on the file, where the pen dialog shows
// the exponent pen's range in the texts it was given (0.0E+0 and 2.0E-5, not 0 and 2E-05).
TEST_F(PenScalesTest, ARangeSetInThePenDialogIsItsColumnsRange)
{
    const QString path = ztf(QStringLiteral("columns.ztf"), columnsPlan());
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    const QString s = sep();
    auto local = [&s](const char* text) { return QString::fromLatin1(text).replace(u'.', s); };
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        if (!table.Check1->isChecked())
            table.Check1->click(); // the next start shows the ticked scales
        table.cmdOK->click();
    });
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    expectColumnsReadTrue(panel(*f), *f, {1, 2}, "the file's scales");
    shot(*f, QStringLiteral("pen-range-before.png"));

    pens(*f, [&local](frmRECSUB& p) {
        platform::GridModel& m = *p.vaSpread1->grid();
        ASSERT_TRUE(m.UserEdit(pens::kColHigh, 1, QStringLiteral("150")));
        ASSERT_TRUE(m.UserEdit(pens::kColHigh, 2, local("2.0E-5")));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    auto ends = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto cols = panel(*f);
        ASSERT_GE(cols.size(), 2u);
        EXPECT_EQ(cols[0].front().text, local("-20.0"));
        EXPECT_EQ(cols[0].back().text, local("150.0"));
        EXPECT_EQ(cols[1].front().text, local("0.0E+0"));
        EXPECT_EQ(cols[1].back().text, local("2.0E-5"));
    };
    ends("live");
    expectColumnsReadTrue(panel(*f), *f, {1, 2}, "live");
    shot(*f, QStringLiteral("pen-range-live.png"));

    scaleType(*f, 1);
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 1);
    multiScaleTable(*f, [&local](frmMultiScaleSet& table) {
        EXPECT_EQ(table.vaSpread1->grid()->text(frmMultiScaleSet::kColHigh, 2), local("2.0E-5"));
        table.cmdOK->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ends("double and multi again");
    expectColumnsReadTrue(panel(*f), *f, {1, 2}, "double and multi again");

    f = startAgainOn(path);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    ends("started again");
    expectColumnsReadTrue(panel(*f), *f, {1, 2}, "started again");
    shot(*f, QStringLiteral("pen-range-started-again.png"));
    pens(*f, [&](frmRECSUB& p) {
        const platform::GridModel& m = *p.vaSpread1->grid();
        EXPECT_EQ(m.text(pens::kColLow, 2), local("0.0E+0"));
        EXPECT_EQ(m.text(pens::kColHigh, 2), local("2.0E-5"));
        EXPECT_EQ(m.text(pens::kColHigh, 1), local("150.0"));
        p.vaSpread1->scrollTo(p.vaSpread1->model()->index(0, pens::kColDecimals - 1));
        shot(p, QStringLiteral("pen-range-dialog-started-again.png"));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    ends("pen OK after the start");
    expectColumnsReadTrue(panel(*f), *f, {1, 2}, "pen OK after the start");
}

// The multi-scale table takes the ends of a scale in exponent form, through its cells' editors:
// Return on an untouched end (100.0E-7, the recorders' largest 1023E+15) leaves it without a
// word; 1.0E-5 (typed with a point in every session), 2.0E-5 and 3.5E+8 are taken as typed and
// reach the column and the curve, and the table shows them so when it opens again; a text that
// is no number is refused once, and a click elsewhere then brings no second message.
TEST_F(PenScalesTest, TheTableTakesExponentEnds)
{
    const QString path = ztf(QStringLiteral("columns3.ztf"), columnsPlan(true));
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    const QString s = sep();
    auto local = [&s](const char* text) { return QString::fromLatin1(text).replace(u'.', s); };
    multiScaleTable(*f, [&](frmMultiScaleSet& table) {
        platform::GridView& v = *table.vaSpread1;
        const platform::GridModel& m = *v.grid();
        using T = frmMultiScaleSet;
        ASSERT_EQ(m.text(T::kColHigh, 2), local("100.0E-7"));
        ASSERT_EQ(m.text(T::kColHigh, 3), QStringLiteral("1023E+15"));
        editCell(v, T::kColHigh, 2, Key::Return, {}, true);
        editCell(v, T::kColLow, 2, Key::Return, {}, true);
        editCell(v, T::kColHigh, 3, Key::Return, {}, true);
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        EXPECT_EQ(m.text(T::kColHigh, 2), local("100.0E-7"));
        EXPECT_EQ(m.text(T::kColHigh, 3), QStringLiteral("1023E+15"));
        editCell(v, T::kColHigh, 2, Key::Return, QStringLiteral("1.0E-5"));
        EXPECT_EQ(m.text(T::kColHigh, 2), local("1.0E-5"));
        editCell(v, T::kColHigh, 2, Key::Return, local("2.0E-5"));
        EXPECT_EQ(m.text(T::kColHigh, 2), local("2.0E-5"));
        editCell(v, T::kColHigh, 3, Key::Return, local("3.5E+8"));
        EXPECT_EQ(m.text(T::kColHigh, 3), local("3.5E+8"));
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        // No number: refused with the cell's message, the box kept open for mending.
        const QString low3 = m.text(T::kColLow, 3);
        editCell(v, T::kColLow, 3, Key::Return, QStringLiteral("E-5"));
        ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join(u'|'));
        EXPECT_TRUE(messages[0].startsWith(Common::GetLangText(3171).arg(QStringLiteral("E-5")))) << qPrintable(messages[0]);
        shot(table, QStringLiteral("exponent-ends-table.png"));
        // A click on another cell closes the box with the number the cell held, without a word.
        auto* box = v.viewport()->findChild<platform::NumberSpinBox*>();
        ASSERT_NE(box, nullptr) << "kept open for mending";
        QApplication::setActiveWindow(&table);
        box->setFocus();
        v.setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(messages.size(), 1) << qPrintable(messages.join(u'|'));
        EXPECT_EQ(v.viewport()->findChild<platform::NumberSpinBox*>(), nullptr);
        EXPECT_EQ(m.text(T::kColLow, 3), low3);
        table.cmdOK->click();
    });
    ASSERT_EQ(messages.size(), 1) << qPrintable(messages.join(u'|'));
    const auto cols = panel(*f);
    ASSERT_GE(cols.size(), 3u);
    EXPECT_EQ(cols[1].back().text, local("2.0E-5"));
    EXPECT_EQ(cols[2].back().text, local("3.5E+8"));
    EXPECT_EQ(f->Data().PenSettings.ScaleHigh[2], local("2.0E-5"));
    EXPECT_EQ(f->Data().PenSettings.ScaleHigh[3], local("3.5E+8"));
    expectColumnsReadTrue(panel(*f), *f, {1, 2, 3}, "typed into the table");
    shot(*f, QStringLiteral("exponent-ends-panel.png"));
    multiScaleTable(*f, [&local](frmMultiScaleSet& table) {
        const platform::GridModel& m = *table.vaSpread1->grid();
        EXPECT_EQ(m.text(frmMultiScaleSet::kColHigh, 2), local("2.0E-5"));
        EXPECT_EQ(m.text(frmMultiScaleSet::kColHigh, 3), local("3.5E+8"));
        table.cmdOK->click();
    });
    EXPECT_EQ(messages.size(), 1) << qPrintable(messages.join(u'|'));
}

// An exponent pen's range end typed into the pen dialog in the plain form with a point
// ("2.0E-5", which every session reads) keeps its digits and its exponent form and is written
// with the session's decimal sign wherever it shows after OK: every label of the pen's column
// on the panel (one mantissa decimal throughout), the multi-scale table and the pen dialog.
// Stored at the close, the table comes back in the other session's sign (German after C or
// Japanese, C after German), the pen dialog's cell too.
TEST_F(PenScalesTest, ATypedExponentEndIsWrittenWithTheSessionsDecimalSign)
{
    const QString path = ztf(QStringLiteral("columns.ztf"), columnsPlan());
    frmScrollTime* f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        if (!table.Check1->isChecked())
            table.Check1->click(); // the next start shows the ticked scales
        table.cmdOK->click();
    });
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    const auto inForm = [](QChar s) {
        return [s](const char* text) { return QString::fromLatin1(text).replace(u'.', s); };
    };
    const QChar session = sep(), other = session == u',' ? u'.' : u',';
    const auto local = inForm(session);
    // Pen 2's column, end to end, in the form `form` writes.
    const auto expectColumn = [&](const std::function<QString(const char*)>& form, const char* when) {
        SCOPED_TRACE(when);
        const auto cols = panel(*f);
        ASSERT_GE(cols.size(), 2u);
        QStringList texts;
        for (const multiscale::Label& l : cols[1])
            texts << l.text;
        EXPECT_EQ(texts, (QStringList{form("0.0E+0"), form("5.0E-6"), form("1.0E-5"), form("1.5E-5"), form("2.0E-5")}));
    };

    pens(*f, [&](frmRECSUB& p) {
        editCell(*p.vaSpread1, pens::kColHigh, 2, Key::Return, QStringLiteral("2.0E-5"));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(f->Data().PenSettings.ScaleHigh[2], local("2.0E-5"));
    expectColumn(local, "typed with a point");
    expectColumnsReadTrue(panel(*f), *f, {1, 2}, "typed with a point");
    shot(*f, QStringLiteral("typed-point-panel.png"));
    multiScaleTable(*f, [&local](frmMultiScaleSet& table) {
        EXPECT_EQ(table.vaSpread1->grid()->text(frmMultiScaleSet::kColHigh, 2), local("2.0E-5"));
        table.cmdOK->click();
    });
    expectColumn(local, "the table's OK");
    pens(*f, [&](frmRECSUB& p) {
        EXPECT_EQ(p.vaSpread1->grid()->text(pens::kColHigh, 2), local("2.0E-5"));
        p.Command2->click();
    });

    // The program ends and starts again in the other session.
    const QLocale before;
    const QLocale next = session == u',' ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany);
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    frmMain::Instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QLocale::setDefault(next);
    startUp(next);
    ASSERT_EQ(sep(), other);
    f = openKeepingBoxes(path);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    expectColumn(inForm(other), "started again in the other session");
    pens(*f, [&](frmRECSUB& p) {
        EXPECT_EQ(p.vaSpread1->grid()->text(pens::kColHigh, 2), inForm(other)("2.0E-5"));
        p.Command2->click();
    });
}

// In a session whose minus sign is not "-" (Swedish writes U+2212), a negative end of an exponent
// scale, typed in the session's form or stepped down by the cell's arrow, is stored in a form the
// saved scales' reader takes: the table entry, the pen's scale and the column's low end all read
// the number the cell showed, after the table's OK and after the pen dialog's.
TEST_F(PenScalesTest, ANegativeExponentEndIsStoredReadableInASessionWithItsOwnMinus)
{
    const QLocale before;
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    ASSERT_EQ(swedish.negativeSign(), QString(QChar(0x2212)));
    QLocale::setDefault(swedish);
    startUp(swedish);
    ASSERT_EQ(sep(), u',');
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("columns.ztf"), columnsPlan()));
    ASSERT_NE(f, nullptr);
    const QString minus(QChar(0x2212));
    const struct Case {
        QString typed;
        Key key;
        double low;
    } cases[] = {
        {minus + QStringLiteral("3,5E+8"), Key::Return, -3.5e8},
        {QStringLiteral("0,0E+0"), Key::StepDown, -1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        multiScaleTable(*f, [&c](frmMultiScaleSet& table) {
            if (!table.Check1->isChecked())
                table.Check1->click();
            platform::GridView& v = *table.vaSpread1;
            editCell(v, frmMultiScaleSet::kColLow, 2, c.key, c.typed);
            const QString shown = v.grid()->text(frmMultiScaleSet::kColLow, 2);
            EXPECT_EQ(platform::ReadTypedNumber(shown), std::optional<double>(c.low)) << qPrintable(shown);
            table.cmdOK->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        messages.clear();
        const TrendWindowData& d = f->Data();
        EXPECT_EQ(numberOf(d.MultiScaleTable.Entries[2].Low), c.low) << qPrintable(d.MultiScaleTable.Entries[2].Low);
        EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[2]), c.low) << qPrintable(d.PenSettings.ScaleLow[2]);
        const auto cols = panel(*f);
        ASSERT_GE(cols.size(), 2u);
        EXPECT_EQ(numberOf(cols[1].front().text), c.low) << qPrintable(cols[1].front().text);
    }
}

// A pen whose format OK turned plain keeps the exponent scale texts it had (0.0E+0 to 100.0E-7):
// the table and the pen dialog treat its ends alike, as the ends of a scale in exponent form.
// An end typed into the table (3.5E+8 beyond any plain scale, 2.0E-5 finer than the pen's
// decimals) reaches the pen dialog as typed, its OK keeps it without a word, and the column
// draws it; the pen dialog opened again shows it and its OK changes nothing.
TEST_F(PenScalesTest, APenWhoseFormatTurnedPlainKeepsItsExponentScaleInBothDialogs)
{
    frmScrollTime* f = openKeepingBoxes(ztf(QStringLiteral("columns.ztf"), columnsPlan()));
    ASSERT_NE(f, nullptr);
    const QString s = sep();
    auto local = [&s](const char* text) { return QString::fromLatin1(text).replace(u'.', s); };
    multiScaleTable(*f, [](frmMultiScaleSet& table) {
        if (!table.Check1->isChecked())
            table.Check1->click();
        table.cmdOK->click();
    });
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    // Pen 2's format turned plain in the pen dialog (its list is open in single and double scale).
    pens(*f, [](frmRECSUB& p) {
        p.Command3[1]->click();
        platform::GridModel& m = *p.vaSpread1->grid();
        ASSERT_FALSE(m.IsLocked(pens::kColFormat, 2));
        ASSERT_TRUE(m.UserEdit(pens::kColFormat, 2, QStringLiteral("---")));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.PenSettings.ValueKind[2], 0);
    ASSERT_EQ(d.PenSettings.ScaleHigh[2], local("100.0E-7"));
    for (const char* typed : {"3.5E+8", "2.0E-5"}) {
        SCOPED_TRACE(typed);
        other = [&](QDialog& dlg) {
            auto* table = qobject_cast<frmMultiScaleSet*>(&dlg);
            ASSERT_NE(table, nullptr);
            table->show();
            QCoreApplication::processEvents();
            platform::GridView& v = *table->vaSpread1;
            editCell(v, frmMultiScaleSet::kColHigh, 2, Key::Return, local(typed));
            EXPECT_EQ(v.grid()->text(frmMultiScaleSet::kColHigh, 2), local(typed));
            table->cmdOK->click();
        };
        pens(*f, [&](frmRECSUB& p) {
            p.Command3[2]->click();
            EXPECT_EQ(p.vaSpread1->grid()->text(pens::kColHigh, 2), local(typed)) << "the table's end in the pen dialog";
            p.Command1->click();
        });
        other = nullptr;
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        messages.clear();
        EXPECT_EQ(d.MultiScaleTable.Entries[2].High, local(typed));
        EXPECT_EQ(d.PenSettings.ScaleHigh[2], local(typed));
        auto column = [&](const char* when) {
            SCOPED_TRACE(when);
            const auto cols = panel(*f);
            ASSERT_GE(cols.size(), 2u);
            EXPECT_EQ(cols[1].back().text, local(typed));
            EXPECT_EQ(numberOf(cols[1].front().text), 0);
        };
        column("the pen dialog's OK");
        pens(*f, [&](frmRECSUB& p) {
            EXPECT_EQ(p.vaSpread1->grid()->text(pens::kColHigh, 2), local(typed));
            p.Command1->click();
        });
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        messages.clear();
        EXPECT_EQ(d.MultiScaleTable.Entries[2].High, local(typed));
        column("the pen dialog again");
    }
}

// A recorder CSV whose channel BIG alternates 987654321.0001 / 987654321.0003 (its range as the file
// gives it, beyond what the dialog's number cells hold) beside an ordinary channel PLAIN of 12.3
// to 45.6: the pen dialog shows BIG's range and decimals as the file gave them and takes the pen
// into double scale (and on into multi scale) without a word, keeping them; PLAIN's cells stay
// number cells as before.
TEST_F(PenScalesTest, APenOfLargeValuesWithDecimalsGoesIntoDoubleScale)
{
    gen::CsvPlan plan;
    plan.setChannels(2).setStart(2024, 3, 1, 12, 0, 0);
    plan.tags = {QStringLiteral("BIG"), QStringLiteral("PLAIN")};
    plan.records = 600;
    plan.valueFn = [](int32_t r, int32_t c) {
        if (c == 0)
            return r % 2 == 0 ? QStringLiteral("987654321.0001") : QStringLiteral("987654321.0003");
        return r % 2 == 0 ? QStringLiteral("12.3") : QStringLiteral("45.6");
    };
    const QString path = tmp.path(QStringLiteral("large.csv"));
    ASSERT_TRUE(gen::writeCsv(path, plan));
    // A CSV file, which the command line does not open, handed over to the running program as a
    // double click on it does.
    frmScrollTime* f = nullptr;
    {
        platform::ScopedModalHandler h([this](QDialog& d) {
            if (auto* box = qobject_cast<frmMessageBox*>(&d))
                messages << box->MessageLabel()->text();
            return int(QDialog::Accepted);
        });
        openLikeAUser({});
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            ("FILECOUNT=1\r\nFILETYPE=5\r\nINTVAL=1000\r\nNAME=" + path + "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
        frmMain::Instance()->timDoubleClick_Timer();
        ASSERT_TRUE(runUntil([&f] {
            f = ScrollTM::ExistingTrendWindow(1);
            return f && f->Data().RecordCount == 600 && f->Data().LoadIdle == -1;
        }));
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    messages.clear();
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.PenSettings.ScaleLow[1], QStringLiteral("987654321.0001"));
    ASSERT_EQ(d.PenSettings.ScaleHigh[1], QStringLiteral("987654321.0003"));
    ASSERT_EQ(d.PenSettings.Decimals[1], 4);
    ASSERT_EQ(d.YAxisMode, 0);
    pens(*f, [](frmRECSUB& p) {
        const platform::GridModel& m = *p.vaSpread1->grid();
        p.Command3[1]->click();
        EXPECT_EQ(numberOf(m.text(pens::kColLow, 1)), 987654321.0001);
        EXPECT_EQ(numberOf(m.text(pens::kColHigh, 1)), 987654321.0003);
        EXPECT_EQ(m.text(pens::kColDecimals, 1), QStringLiteral("4"));
        // The ordinary channel as before: number cells of its file's range.
        for (int c : {pens::kColLow, pens::kColHigh})
            EXPECT_EQ(m.EditKindAt(c, 2), platform::EditKind::Real);
        EXPECT_EQ(m.text(pens::kColLow, 2), local("12.3"));
        EXPECT_EQ(m.text(pens::kColHigh, 2), local("45.6"));
        EXPECT_EQ(m.text(pens::kColDecimals, 2), QStringLiteral("1"));
        p.Command1->click();
    });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(d.YAxisMode, -1);
    EXPECT_EQ(d.PenSettings.ScaleLow[1], QStringLiteral("987654321.0001"));
    EXPECT_EQ(d.PenSettings.ScaleHigh[1], QStringLiteral("987654321.0003"));
    EXPECT_EQ(d.PenSettings.Decimals[1], 4);
    EXPECT_EQ(numberOf(d.PenSettings.ScaleLow[2]), 12.3);
    EXPECT_EQ(numberOf(d.PenSettings.ScaleHigh[2]), 45.6);
    EXPECT_EQ(d.PenSettings.Decimals[2], 1);
    // And on into multi scale, the table taken as it stands.
    multiScaleTable(*f, [](frmMultiScaleSet& table) { table.cmdOK->click(); });
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 2);
    EXPECT_EQ(d.PenSettings.ScaleLow[1], QStringLiteral("987654321.0001"));
    EXPECT_EQ(d.PenSettings.ScaleHigh[1], QStringLiteral("987654321.0003"));
}
