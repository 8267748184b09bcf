// The scale axis dialog with its channel list on trend windows loaded offscreen from generated
// files, opened through the program's own registration (the registered dialog run on a chart,
// and chart commands 11 and 19): the axis sheet, the check, Preview, OK and Cancel, the percent,
// bar-chart and circular variants and the channels of the two scale axes.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "dialogs/appearance/axisstyle.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartaxis.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/support/typedcells.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/toolwindows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using ScrollTM::TrendWindows;
using chart::AxisId;

class YAxesStyleTest : public RegisteredWindowTest {
protected:
    // A VD3 file of `channels` channels x 300 records; with marks it opens in the percent display.
    QString file(int channels, bool marks)
    {
        gen::VdPlan s = testsupport::vdPlan(channels, 300);
        if (marks) {
            const etc::RecorderSeconds t0 = gen::recorderSeconds(2025, 2, 3, 8, 0, 0);
            s.markers = {{t0 + 120, 0, "BURNER ON", {}, 10}};
            gen::VdEventPlan e;
            e.field0 = uint32_t(t0 + 200);
            e.y = 300;
            e.link = 0;
            e.orientation = 1;
            e.color = 1;
            e.penWidth = 2;
            s.events.push_back(e);
        }
        return writeVd(s, marks ? QStringLiteral("marked.vd3") : QStringLiteral("plain.vd3"));
    }
    frmScrollTime& load(const QString& path, int w = 2)
    {
        return loadFiles({path}, w);
    }
    // Runs the registered dialog on chart `chart` of f; `act` works it while it is shown.
    void open(frmScrollTime& f, int chart, const std::function<void(frmYAxesStyle&)>& act)
    {
        run(act, [&] { EXPECT_TRUE(ScrollTM::RunChartDialog(ScrollTM::ToolWindows().frmYAxesStyle, f, chart)); });
    }
    // The same through the trend window's chart command.
    void command(frmScrollTime& f, int cmd, const std::function<void(frmYAxesStyle&)>& act)
    {
        run(act, [&] {
            ASSERT_TRUE(frmScrollTime::Hooks().ExecChartCommand);
            frmScrollTime::Hooks().ExecChartCommand(f, cmd);
        });
    }
    void run(const std::function<void(frmYAxesStyle&)>& act, const std::function<void()>& how)
    {
        EXPECT_EQ(testsupport::answerDialog<frmYAxesStyle>(how, act, &warnings), 1);
    }
    QStringList warnings; // texts of the message boxes shown meanwhile, answered with OK
    static platform::GridModel& sheet(frmYAxesStyle& d) { return *d.vaSpread1->grid(); }
    static platform::GridModel& list(frmYAxesStyle& d) { return *d.vaSpread2->grid(); }
    static QString num(double v) { return QLocale().toString(v); }
    static QString item(platform::GridModel& m, int row, int i) { return m.ListItems(1, row)[i]; }
    static void shot(QWidget& w, const char* name) { testsupport::shot(w, QLatin1String(name)); }
};

} // namespace

TEST_F(YAxesStyleTest, PreviewThenCancelPutsTheAxisAndTheMarkerLinesBack)
{
    frmScrollTime& f = load(file(2, false));
    TrendWindowData& d = f.Data();
    ASSERT_EQ(d.YAxisMode, 0);
    chart::Chart2D& c = f.TrendChart();
    chart::ChartAxis& y = c.axis(AxisId::Y);
    const chart::AutoValue mn = y.storedMin(), mx = y.storedMax(), lab = y.storedLabelSpacing();
    // The restore puts the marker lines over the range at load; their X stays.
    const double lineLow = y.min(), lineHigh = y.max(), lineX = c.x(d.ChannelCount + 1, 1);
    const auto channels = d.YAxisChannel;
    shot(f, "yaxes-before.png");
    open(f, 0, [&](frmYAxesStyle& dlg) {
        platform::GridModel& m = sheet(dlg);
        // Single scale: the axis part alone; the list is built all the same.
        EXPECT_EQ(dlg.FormWidth, 5600);
        EXPECT_FALSE(dlg.vaSpread2->isVisible());
        EXPECT_EQ(list(dlg).MaxRows(), 2);
        EXPECT_TRUE(dlg.Check1[0]->isVisible());
        EXPECT_FALSE(dlg.Check1[2]->isVisible()); // 100 % only for chart type 4
        EXPECT_TRUE(dlg.Frame1->isVisible());
        EXPECT_EQ(dlg.Option1[0]->text(), QStringLiteral("0"));
        EXPECT_EQ(m.ListIndex(1, 1), 1); // automatic range at load
        EXPECT_FALSE(m.IsLocked(1, 1));
        EXPECT_EQ(m.text(0, 2), Common::GetLangText(71));
        // A fixed, reversed range.
        ASSERT_TRUE(m.UserEdit(1, 2, num(80.5)));
        ASSERT_TRUE(m.UserEdit(1, 3, num(20)));
        EXPECT_EQ(m.ListIndex(1, 1), 0); // typing a limit fixes the range
        EXPECT_EQ(m.ForeColor(1, 2), QColor(0, 0, 255));
        dlg.Check1[1]->setChecked(true);
        dlg.Command2[2]->click();
        EXPECT_EQ(dlg.PreviewApplied, -1);
        EXPECT_FALSE(dlg.Unloaded());
        EXPECT_EQ(y.storedMax(), (chart::AutoValue{80.5, false}));
        EXPECT_EQ(y.storedMin(), (chart::AutoValue{20, false}));
        EXPECT_TRUE(y.isReversed());
        // The marker lines span the new range.
        EXPECT_EQ(c.y(d.ChannelCount + 1, 1), 20);
        EXPECT_EQ(c.y(d.ChannelCount + 2, 2), 80.5);
        // Single scale: the two scale-axis calls change nothing.
        list(dlg).SetText(1, 1, QString());
        dlg.Command2[2]->click();
        EXPECT_EQ(d.YAxisChannel, channels);
        shot(f, "yaxes-preview.png");
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(y.storedMin(), mn);
    EXPECT_EQ(y.storedMax(), mx);
    EXPECT_EQ(y.storedLabelSpacing(), lab);
    EXPECT_FALSE(y.isReversed());
    for (int line : {1, 2}) {
        EXPECT_EQ(c.y(d.ChannelCount + line, 1), lineLow);
        EXPECT_EQ(c.y(d.ChannelCount + line, 2), lineHigh);
        EXPECT_EQ(c.x(d.ChannelCount + line, 1), lineX);
    }
}

TEST_F(YAxesStyleTest, ChartCommandElevenAppliesAFixedReversedRangeWithOk)
{
    frmScrollTime& f = load(file(2, false));
    chart::Chart2D& c = f.TrendChart();
    chart::ChartAxis& y = c.axis(AxisId::Y);
    command(f, 11, [&](frmYAxesStyle& dlg) {
        EXPECT_EQ(dlg.ChartIndex, 0);
        platform::GridModel& m = sheet(dlg);
        m.UserEdit(1, 1, item(m, 1, 0));
        m.UserEdit(1, 2, num(100));
        m.UserEdit(1, 3, num(0));
        m.UserEdit(1, 4, item(m, 4, 0));
        m.UserEdit(1, 5, num(25));
        m.UserEdit(1, 7, num(5));
        m.UserEdit(1, 6, num(30));
        dlg.Check1[1]->setChecked(true);
        dlg.Option1[2]->setChecked(true);
        shot(dlg, "yaxes-dialog.png");
        dlg.Command2[0]->click();
        EXPECT_TRUE(dlg.Unloaded());
        EXPECT_EQ(dlg.PreviewApplied, 0);
    });
    EXPECT_EQ(y.min(), 0);
    EXPECT_EQ(y.max(), 100);
    EXPECT_EQ(y.storedLabelSpacing(), (chart::AutoValue{25, false}));
    EXPECT_EQ(y.storedTickSpacing(), (chart::AutoValue{5, false}));
    EXPECT_EQ(y.labelRotation(), 30);
    EXPECT_EQ(y.origin(), 3);
    EXPECT_TRUE(y.isReversed());
    EXPECT_EQ(y.formatKind(), 1);
    shot(f, "yaxes-after.png");
}

TEST_F(YAxesStyleTest, TheCheckWarnsAndKeepsTheDialogOpenWithNothingApplied)
{
    frmScrollTime& f = load(file(2, false));
    chart::ChartAxis& y = f.TrendChart().axis(AxisId::Y);
    const chart::AutoValue mx = y.storedMax();
    open(f, 0, [&](frmYAxesStyle& dlg) {
        platform::GridModel& m = sheet(dlg);
        struct Case {
            const char* what;
            QString range, max, min, label, tick;
            bool log;
            int text;
        };
        const QString fixed = item(m, 1, 0), automatic = item(m, 1, 1);
        const Case cases[] = {
            {"equal limits", fixed, num(50), num(50), num(10), num(2), false, 567},
            {"reversed limits", fixed, num(40), num(60), num(10), num(2), false, 567},
            {"automatic range, maximum no number", automatic, "abc", num(0), num(10), num(2), false, 557},
            {"557 before 567", fixed, num(10), num(60), "x", num(2), false, 557},
            {"label spacing 0", fixed, num(100), num(0), num(0), num(2), false, 557},
            {"tick spacing below 0", fixed, num(100), num(0), num(10), num(-1), false, 557},
            {"logarithmic from 0", fixed, num(100), num(0), num(10), num(2), true, 567},
        };
        for (const Case& k : cases) {
            warnings.clear();
            m.SetText(1, 1, k.range);
            m.SetText(1, 2, k.max);
            m.SetText(1, 3, k.min);
            m.SetText(1, 5, k.label);
            m.SetText(1, 7, k.tick);
            dlg.Check1[0]->setChecked(k.log);
            dlg.Command2[2]->click();
            dlg.Command2[0]->click();
            ASSERT_EQ(warnings.size(), 2) << k.what;
            EXPECT_EQ(warnings[0], Common::GetLangText(k.text)) << k.what;
            EXPECT_FALSE(dlg.Unloaded()) << k.what;
            EXPECT_EQ(dlg.PreviewApplied, 0) << k.what;
        }
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(y.storedMax(), mx);
    EXPECT_FALSE(y.isLogarithmic());
}

TEST_F(YAxesStyleTest, TheChangeHandlerRefillsSwitchesAndEnablesByTheChangedCell)
{
    frmScrollTime& f = load(file(2, false));
    chart::ChartAxis& y = f.TrendChart().axis(AxisId::Y);
    const chart::AutoValue tick = y.storedTickSpacing();
    ASSERT_TRUE(tick.automatic);
    open(f, 0, [&](frmYAxesStyle& dlg) {
        platform::GridModel& m = sheet(dlg);
        EXPECT_EQ(m.ListIndex(1, 4), 1); // automatic spacings at load
        // Row 7 leaves row 4 automatic: the typed tick spacing is not applied.
        m.UserEdit(1, 7, num(3));
        EXPECT_EQ(m.ListIndex(1, 4), 1);
        // A tick spacing that is no number disables OK and Preview; another change enables them.
        m.UserEdit(1, 7, QStringLiteral("?"));
        EXPECT_FALSE(dlg.Command2[0]->isEnabled());
        EXPECT_FALSE(dlg.Command2[2]->isEnabled());
        m.UserEdit(1, 6, num(45));
        EXPECT_TRUE(dlg.Command2[0]->isEnabled());
        m.UserEdit(1, 7, num(3));
        // Emptying the angle puts 360 back.
        m.UserEdit(1, 6, QString());
        EXPECT_EQ(m.text(1, 6), QStringLiteral("360"));
        dlg.Command2[2]->click();
        EXPECT_TRUE(y.storedTickSpacing().automatic);
        EXPECT_EQ(y.labelRotation(), 360);
        // Row 5 fixes the spacings.
        m.UserEdit(1, 5, num(20));
        EXPECT_EQ(m.ListIndex(1, 4), 0);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(y.storedLabelSpacing(), (chart::AutoValue{20, false}));
    EXPECT_EQ(y.storedTickSpacing(), (chart::AutoValue{3, false}));
}

TEST_F(YAxesStyleTest, OriginCodeZeroShowsZeroChosenAndBecomesOne)
{
    frmScrollTime& f = load(file(2, false));
    chart::ChartAxis& y = f.TrendChart().axis(AxisId::Y);
    y.setOrigin(0);
    open(f, 0, [&](frmYAxesStyle& dlg) {
        EXPECT_TRUE(dlg.Option1[0]->isChecked());
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(y.origin(), 1);
}

TEST_F(YAxesStyleTest, PercentDisplayShowsTheChannelListAndTheScaleAxesFollowIt)
{
    frmScrollTime& f = load(file(4, true));
    TrendWindowData& d = f.Data();
    ASSERT_EQ(d.YAxisMode, -1);
    chart::Chart2D& c = f.TrendChart();
    ASSERT_EQ(d.YAxisChannel[1], 1);
    ASSERT_EQ(d.YAxisChannel[2], 2);
    const chart::AutoValue mx = c.axis(AxisId::Y).storedMax();
    open(f, 0, [&](frmYAxesStyle& dlg) {
        platform::GridModel& m = sheet(dlg);
        platform::GridModel& l = list(dlg);
        EXPECT_EQ(dlg.FormWidth, 9165);
        EXPECT_TRUE(dlg.vaSpread2->isVisible());
        EXPECT_FALSE(dlg.Check1[0]->isVisible());
        EXPECT_TRUE(m.IsLocked(1, 1));
        EXPECT_EQ(m.text(0, 2), Common::GetLangText(71) + QStringLiteral("(%)"));
        EXPECT_EQ(m.text(0, 3), Common::GetLangText(72) + QStringLiteral("(%)"));
        EXPECT_EQ(m.EditKindAt(1, 2), platform::EditKind::Integer);
        EXPECT_EQ(m.NumberMax(1, 2), 100);
        EXPECT_EQ(m.NumberMin(1, 3), 0);
        EXPECT_EQ(dlg.Option1[0]->text(), Common::GetLangText(112));
        // The list: a row per channel, the saved channels marked, headers by the axes.
        EXPECT_EQ(l.MaxRows(), 4);
        EXPECT_EQ(l.text(0, 0), QStringLiteral("No."));
        EXPECT_EQ(l.text(1, 0), Common::GetLangText(216));
        EXPECT_EQ(l.text(2, 0), Common::GetLangText(215));
        EXPECT_EQ(l.text(1, 1), QStringLiteral("l"));
        EXPECT_EQ(l.text(2, 2), QStringLiteral("l"));
        EXPECT_EQ(dlg.GetScaleListChannel(1), 1);
        EXPECT_EQ(dlg.GetScaleListChannel(2), 2);
        shot(dlg, "yaxes-percent.png");
        // Header row and number column are inert.
        dlg.vaSpread2_Click(1, 0);
        dlg.vaSpread2_Click(0, 3);
        EXPECT_EQ(dlg.GetScaleListChannel(1), 1);
        // A click moves the mark; the same channel may carry both axes; a click on the mark
        // takes it away.
        dlg.vaSpread2_Click(1, 3);
        EXPECT_EQ(dlg.GetScaleListChannel(1), 3);
        EXPECT_TRUE(l.text(1, 1).isEmpty());
        dlg.vaSpread2_Click(2, 3);
        EXPECT_EQ(dlg.GetScaleListChannel(2), 3);
        dlg.Command2[2]->click();
        EXPECT_EQ(d.YAxisChannel[1], 3);
        EXPECT_EQ(d.YAxisChannel[2], 3);
        // The window of marks is in multi scale: the panel shows the scales, and the second
        // axis's channel waits for the double scale without an axis beside the panel.
        ASSERT_EQ(d.MultiScaleTable.ScaleType, 2);
        EXPECT_FALSE(c.axis(AxisId::Y2).isShown());
        dlg.vaSpread2_Click(2, 3);
        EXPECT_EQ(dlg.GetScaleListChannel(2), 0);
        // The percent limits fix the range though the range list is locked.
        m.UserEdit(1, 2, QStringLiteral("90"));
        EXPECT_EQ(m.ListIndex(1, 1), 0);
        EXPECT_FALSE(m.UserEdit(1, 2, QStringLiteral("250"))) << "refused, never clamped: 0 to 100";
        EXPECT_EQ(m.text(1, 2), QStringLiteral("90"));
        m.UserEdit(1, 2, QStringLiteral("90"));
        dlg.Command2[2]->click();
        EXPECT_EQ(d.YAxisChannel[2], 0);
        EXPECT_FALSE(c.axis(AxisId::Y2).isShown());
        EXPECT_EQ(c.axis(AxisId::Y).max(), 90);
        // The annotation angle turns the labels of both scale axes of the pair.
        ASSERT_TRUE(m.UserEdit(1, 6, QStringLiteral("45")));
        dlg.Command2[2]->click();
        EXPECT_EQ(c.axis(AxisId::Y).labelRotation(), 45);
        EXPECT_EQ(c.axis(AxisId::Y2).labelRotation(), 45);
        // Cancel after the Previews: the load state, the scale axes' channels included.
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(d.YAxisChannel[1], 1);
    EXPECT_EQ(d.YAxisChannel[2], 2);
    EXPECT_FALSE(c.axis(AxisId::Y2).isShown());
    EXPECT_EQ(c.axis(AxisId::Y).storedMax(), mx);
    EXPECT_EQ(c.axis(AxisId::Y).labelRotation(), 0);
    EXPECT_EQ(c.axis(AxisId::Y2).labelRotation(), 0);
}

TEST_F(YAxesStyleTest, TheChosenChannelsComeBackWhenTheFileIsLoadedAgain)
{
    const QString path = file(4, true);
    {
        frmScrollTime& f = load(path);
        open(f, 0, [&](frmYAxesStyle& dlg) {
            dlg.vaSpread2_Click(1, 4);
            dlg.vaSpread2_Click(2, 3);
            dlg.Command2[0]->click();
        });
        EXPECT_EQ(f.Data().YAxisChannel[1], 4);
        EXPECT_EQ(f.Data().YAxisChannel[2], 3);
        MainSUB::UnloadWindow(MainSUB::TrendWindows[2]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    frmScrollTime& again = load(path);
    EXPECT_EQ(again.Data().YAxisChannel[1], 4);
    EXPECT_EQ(again.Data().YAxisChannel[2], 3);
    open(again, 0, [&](frmYAxesStyle& dlg) {
        EXPECT_EQ(dlg.GetScaleListChannel(1), 4);
        EXPECT_EQ(dlg.GetScaleListChannel(2), 3);
    });
}

TEST_F(YAxesStyleTest, SwappedAxesAndTheCircularDisplayChangeTheList)
{
    frmScrollTime& f = load(file(3, true));
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    c.setSwapped(true);
    open(f, 0, [&](frmYAxesStyle& dlg) {
        EXPECT_EQ(list(dlg).text(1, 0), Common::GetLangText(213));
        EXPECT_EQ(list(dlg).text(2, 0), Common::GetLangText(214));
    });
    c.setSwapped(false);
    // Circular display: one mark column under text 32; the hidden Y2 mark still goes out.
    c.setChartType(chart::Polar);
    c.axis(AxisId::Y).setOrigin(2);
    open(f, 0, [&](frmYAxesStyle& dlg) {
        EXPECT_EQ(list(dlg).text(1, 0), Common::GetLangText(32));
        EXPECT_TRUE(dlg.vaSpread2->ColHidden(2));
        EXPECT_FALSE(dlg.Frame1->isVisible());
        EXPECT_TRUE(dlg.Option1[1]->isChecked());
        dlg.vaSpread2_Click(1, 3);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(d.YAxisChannel[1], 3);
    EXPECT_EQ(d.YAxisChannel[2], 2);
    EXPECT_EQ(c.axis(AxisId::Y).origin(), 2);
    // A window whose Y2 channel is 0 opens with that column unmarked.
    d.YAxisChannel[2] = 0;
    c.setChartType(chart::Plot);
    open(f, 0, [&](frmYAxesStyle& dlg) { EXPECT_EQ(dlg.GetScaleListChannel(2), 0); });
}

TEST_F(YAxesStyleTest, TheBarChartHasNoListAndNoScaleAxisCalls)
{
    frmScrollTime& f = load(file(3, true));
    TrendWindowData& d = f.Data();
    chart::Chart2D& bar = f.BarChart();
    bar.setChartType(chart::StackingBar);
    const auto channels = d.YAxisChannel;
    const double lineHigh = f.TrendChart().y(d.ChannelCount + 1, 2);
    command(f, 19, [&](frmYAxesStyle& dlg) {
        EXPECT_EQ(dlg.ChartIndex, 1);
        EXPECT_EQ(dlg.FormWidth, 5600);
        EXPECT_FALSE(dlg.vaSpread2->isVisible());
        EXPECT_TRUE(dlg.Check1[0]->isVisible());
        EXPECT_TRUE(dlg.Check1[2]->isVisible());
        EXPECT_FALSE(sheet(dlg).IsLocked(1, 1));
        EXPECT_EQ(dlg.Option1[0]->text(), QStringLiteral("0"));
        // Automatic range with 100 %: the maximum is fixed at 100, the minimum stays automatic.
        platform::GridModel& m = sheet(dlg);
        m.UserEdit(1, 1, item(m, 1, 1));
        dlg.Check1[2]->setChecked(true);
        dlg.vaSpread2_Click(1, 3);
        dlg.Command2[0]->click();
    });
    const chart::ChartAxis& y = bar.axis(AxisId::Y);
    EXPECT_TRUE(y.isPercent());
    EXPECT_EQ(y.storedMax(), (chart::AutoValue{100, false}));
    EXPECT_TRUE(y.minAutomatic());
    EXPECT_EQ(d.YAxisChannel, channels);
    EXPECT_EQ(f.TrendChart().y(d.ChannelCount + 1, 2), lineHigh);
}

TEST_F(YAxesStyleTest, ALogarithmicAxisGetsFormatKindNine)
{
    frmScrollTime& f = load(file(2, false));
    chart::ChartAxis& y = f.TrendChart().axis(AxisId::Y);
    open(f, 0, [&](frmYAxesStyle& dlg) {
        platform::GridModel& m = sheet(dlg);
        m.UserEdit(1, 2, num(1000));
        m.UserEdit(1, 3, num(1));
        dlg.Check1[0]->setChecked(true);
        dlg.Command2[0]->click();
    });
    EXPECT_TRUE(y.isLogarithmic());
    EXPECT_EQ(y.formatKind(), 9);
    EXPECT_EQ(y.min(), 1);
}

// A German session: the axes of the trend chart and of the bar chart write their numbers with
// the decimal comma, as the readout and the lists beside them do.
TEST_F(YAxesStyleTest, TheAxesWriteTheSessionsDecimalSign)
{
    const struct Restore {
        int16_t sign = DecimalSepCode;
        ~Restore() { DecimalSepCode = sign; }
    } restore;
    DecimalSepCode = 44;
    frmScrollTime& f = load(file(2, false));
    // A fixed range of 0 to 1.5 labelled every 0.25 on each chart, through chart commands 11
    // (trend chart) and 19 (bar chart).
    for (const int cmd : {11, 19}) {
        command(f, cmd, [&](frmYAxesStyle& dlg) {
            platform::GridModel& m = sheet(dlg);
            m.UserEdit(1, 1, item(m, 1, 0));
            m.UserEdit(1, 2, num(1.5));
            m.UserEdit(1, 3, num(0));
            m.UserEdit(1, 4, item(m, 4, 0));
            m.UserEdit(1, 5, num(0.25));
            m.UserEdit(1, 7, num(0.05));
            dlg.Command2[0]->click();
        });
        const chart::ChartAxis& y = (cmd == 11 ? f.TrendChart() : f.BarChart()).axis(AxisId::Y);
        QStringList texts;
        for (const auto& [v, t] : y.annotations())
            texts << t;
        EXPECT_EQ(texts.value(1), QStringLiteral("0,25")) << cmd << ": " << texts.join(u' ').toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(u'.')) << cmd << ": " << t.toStdString();
    }
    shot(f, "axes-decimal-comma.png");
}

// What the user types into a freshly opened dialog (chart command 11) and OK: a label or tick
// spacing that gives the axis more labels than the chart lays out, or a range wider than the
// numbers the chart computes with, is refused with a word; the dialog stays open and the axis
// keeps the labels it had. A spacing the axis can show is taken and labels the axis.
TEST_F(YAxesStyleTest, ASpacingTooSmallOrARangeTooWideIsRefusedAndTheAxisKeepsItsLabels)
{
    frmScrollTime& f = load(file(2, false));
    chart::ChartAxis& y = f.TrendChart().axis(AxisId::Y);
    const auto before = y.annotations();
    ASSERT_GE(before.size(), 3u);
    const QString tooMany = Common::GetLangText(axisstyle::kSpacingTooSmallText).arg(chart::kMostAxisLabels);
    const QString tooWide = Common::GetLangText(axisstyle::kRangeTooWideText);
    ASSERT_FALSE(tooMany.isEmpty());
    ASSERT_FALSE(tooWide.isEmpty());
    // (row, text) in the order typed; never the cell the Tab that ends the edit before moves to.
    using Typed = std::vector<std::pair<int, QString>>;
    struct Case {
        const char* what;
        Typed typed;
        QString warning;
    };
    const Case cases[] = {
        {"label spacing 0.01 on the automatic range", {{5, num(0.01)}}, tooMany},
        {"label spacing 1E-300", {{5, QStringLiteral("1E-300")}}, tooMany},
        {"fixed 0 to 100 labelled every 0.2", {{3, num(0)}, {2, num(100)}, {5, num(0.2)}}, tooMany},
        // A label spacing no automatic one is (25) fixes both spacings; then the tick spacing counts.
        {"tick spacing 0.01", {{5, num(25)}, {7, num(0.01)}}, tooMany},
        {"range -1E+308 to 1E+308", {{3, QStringLiteral("-1E+308")}, {2, QStringLiteral("1E+308")}}, tooWide},
    };
    for (const Case& k : cases) {
        command(f, 11, [&](frmYAxesStyle& dlg) {
            warnings.clear();
            for (const auto& [row, text] : k.typed)
                ASSERT_TRUE(testsupport::typeIntoCell(*dlg.vaSpread1, 1, row, text)) << k.what;
            QTest::mouseClick(dlg.Command2[0], Qt::LeftButton);
            EXPECT_EQ(warnings, QStringList{k.warning}) << k.what;
            EXPECT_FALSE(dlg.Unloaded()) << k.what;
            QTest::mouseClick(dlg.Command2[1], Qt::LeftButton);
        });
        EXPECT_EQ(y.annotations(), before) << k.what;
    }
    shot(f, "yaxes-refused.png");

    command(f, 11, [&](frmYAxesStyle& dlg) {
        warnings.clear();
        for (const auto& [row, text] : Typed{{3, num(0)}, {2, num(100)}, {5, num(0.25)}, {7, num(0.25)}})
            ASSERT_TRUE(testsupport::typeIntoCell(*dlg.vaSpread1, 1, row, text));
        QTest::mouseClick(dlg.Command2[0], Qt::LeftButton);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
        EXPECT_TRUE(dlg.Unloaded());
    });
    EXPECT_EQ(y.annotations().size(), 401u) << "0 to 100 every 0.25, the most the axis lays out";
    command(f, 11, [&](frmYAxesStyle& dlg) {
        for (const auto& [row, text] : Typed{{5, num(20)}, {7, num(5)}})
            ASSERT_TRUE(testsupport::typeIntoCell(*dlg.vaSpread1, 1, row, text));
        QTest::mouseClick(dlg.Command2[0], Qt::LeftButton);
    });
    QStringList texts;
    for (const auto& [v, t] : y.annotations())
        texts << t;
    EXPECT_EQ(texts, (QStringList{"0", "20", "40", "60", "80", "100"}));
    shot(f, "yaxes-every-20.png");
}

