// The chart commands of a loaded trend window offscreen, wired by the program's own hook
// registration: zoom back and reset, revolution steps at both ends, the two cursor placement
// modes, the chart dialogs of the registry (stand-in dialogs, and the real background dialog),
// the commands that do nothing, and the replay command with its span or revolution.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/trendlabels.h"
#include "trend/window/ui/ztfload.h"

#include <QAction>
#include <QDialog>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

using ScrollTM::TrendWindows;

namespace {

constexpr double kHole = 1e308;

gen::ZtfPlan plan(int channels, int records)
{
    // Channel c (from 1) at record r (from 1) reads c + (r - 1) / 10.
    return gen::plantPlan(
        channels, records, [](int32_t r, int32_t c) { return 1 + c + r / 10.0; }, QStringLiteral("REC"));
}

// The marker list as a revolution step reaches it.
struct StandInMarkerList : ScrollTM::MarkerListTarget {
    platform::GridView grid;
    int recomputed = 0;
    platform::GridView* MarkerGrid() override { return &grid; }
    void ToolbarSet(int16_t) override {}
    void All_Cal_Set() override { ++recomputed; }
    void FollowPens() override {}
};

// What a stand-in dialog saw when it opened.
struct Opened {
    QString name;
    int16_t chartIndex, group;
    QString axis;
};

class ChartCommandTest : public HookedWindowTest {
protected:
    void TearDown() override
    {
        ScrollTM::MarkerListLookup() = {};
        ScrollTM::ToolWindows() = {};
        HookedWindowTest::TearDown();
    }
    testutil::TempDir files;
    frmScrollTime& loaded(int w, int records, int channels = 2)
    {
        const QString p = files.path(QStringLiteral("w%1.ZTF").arg(w));
        EXPECT_TRUE(gen::writeZtf(p, plan(channels, records)));
        frmScrollTime* f = &withFiles(w, {p}, QSize(1000, 700));
        TrendWindowData& d = f->Data();
        G.MsgShow = 1;
        G.OpenFileCount = 1;
        {
            Boxes boxes; // the load's notice
            ScrollTM::LoadZtfFiles(*f);
        }
        settle();
        EXPECT_EQ(d.RecordCount, records);
        return *f;
    }
    // Every chart dialog of the registry as a stand-in that notes what it saw and runs `answer`.
    std::vector<Opened> opened;
    std::function<void(frmScrollTime&)> answer;
    platform::ScopedModalHandler dialogs{[this](QDialog& dlg) {
        opened.push_back({dlg.objectName(), G.ChartIndex, G.CurrentGroupNo, G.AxisName});
        if (answer)
            if (auto* f = qobject_cast<frmScrollTime*>(dlg.parentWidget()))
                answer(*f);
        return 0;
    }};
    void standInDialogs()
    {
        ScrollTM::ToolWindowFactories& T = ScrollTM::ToolWindows();
        auto stand = [](const char* name) {
            return [name](frmScrollTime& f) -> QDialog* {
                auto* d = new QDialog(&f);
                d->setObjectName(QLatin1String(name));
                return d;
            };
        };
        T.frmMrkSet = stand("frmMrkSet");
        T.frmTrndStyleSet = stand("frmTrndStyleSet");
        T.frmYAxesStyle = stand("frmYAxesStyle");
        T.dlgTimeSet = stand("dlgTimeSet");
        T.frmXlblSet = stand("frmXlblSet");
        T.frmTitleSet = stand("frmTitleSet");
        T.frmLegendSet = stand("frmLegendSet");
        T.frmBackStyle = stand("frmBackStyle");
        T.ReplayWindow = [](int w) -> QWidget* {
            auto* d = new QDialog(TrendWindows(w));
            d->setObjectName(QStringLiteral("frmRenzokuForm"));
            return d;
        };
    }
    static void run(frmScrollTime& f, int cmd) { frmScrollTime::Hooks().ExecChartCommand(f, cmd); }
    static std::vector<unsigned long long> revisions(chart::Chart2D& c)
    {
        std::vector<unsigned long long> r;
        for (int s = 1; s <= c.seriesCount(); ++s)
            r.push_back(c.series(s).revision());
        return r;
    }
    // The view's X range and the zoom history's level.
    struct View {
        double min, max;
        int16_t level;
        bool operator==(const View&) const = default;
    };
    static View view(frmScrollTime& f)
    {
        const chart::ChartAxis& x = f.TrendChart().axis(chart::AxisId::X);
        return {x.min(), x.max(), f.Data().TimeAxis.ZoomLevel};
    }
};

} // namespace

TEST_F(ChartCommandTest, RevolutionStepsOutsideCircularDisplayAndAtBothEnds)
{
    frmScrollTime& f = loaded(2, 721);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    const int n = d.ChannelCount;

    // Horizontal display: neither step changes anything.
    const auto before = revisions(c);
    const View v0 = view(f);
    for (int cmd : {3, 4}) {
        run(f, cmd);
        EXPECT_EQ(revisions(c), before) << cmd;
        EXPECT_EQ(view(f), v0) << cmd;
    }

    d.MarkerPos = {0, 400, 410};
    d.CalcLineSetting[1] = 1;
    for (int i = 3; i <= 8; ++i)
        c.series(n + i).setLine({chart::LineSolid, Qt::darkGreen, 1});
    c.addLabel(QStringLiteral("Message")).attachToData(399, 1); // record 400
    f.formChange_Click(2);
    ASSERT_EQ(c.chartType(), chart::Polar);
    ASSERT_EQ(d.CurrentTurn, 1);
    ASSERT_EQ(d.TurnCount, 3);

    // Tools that a step refreshes or closes.
    StandInMarkerList list;
    ScrollTM::MarkerListLookup() = [&list](int16_t w) -> ScrollTM::MarkerListTarget* { return w == 2 ? &list : nullptr; };
    auto* markerView = new QWidget;
    markerView->setAttribute(Qt::WA_DeleteOnClose);
    MainSUB::MarkerViews[2] = markerView;
    d.MarkerViewOpen = -1;
    QPointer<QWidget> dataList = new QWidget;
    dataList->setAttribute(Qt::WA_DeleteOnClose);
    dataList->show();
    MainSUB::DataListWindows[2] = dataList.data();
    d.DataListOpen = -1;

    // Revolution 1 is the first: the previous one changes nothing.
    const auto first = revisions(c);
    run(f, 3);
    EXPECT_EQ(d.CurrentTurn, 1);
    EXPECT_EQ(revisions(c), first);
    EXPECT_EQ(list.recomputed, 0);

    run(f, 4);
    EXPECT_EQ(d.CurrentTurn, 2);
    EXPECT_DOUBLE_EQ(c.y(1, 1), 1 + 36.0); // record 361
    EXPECT_EQ(c.series(n + 1).display(), chart::Show); // 400 is in revolution 2
    EXPECT_EQ(c.x(n + 1, 1), 39);
    const int message = c.findLabel(QStringLiteral("Message"));
    ASSERT_GT(message, 0);
    EXPECT_TRUE(c.label(message).isShown());
    EXPECT_DOUBLE_EQ(c.label(message).attachDataX(), 39);
    EXPECT_EQ(list.recomputed, 1);
    EXPECT_TRUE(markerView->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!dataList || !dataList->isVisible());
    EXPECT_EQ(d.DataListOpen, 0);
    EXPECT_EQ(c.y(n + 5, 360), c.statistic(1, chart::StatMean)); // the ring follows the revolution

    run(f, 4);
    EXPECT_EQ(d.CurrentTurn, 3);
    EXPECT_DOUBLE_EQ(c.y(1, 1), 1 + 72.0); // record 721, the only one of revolution 3
    EXPECT_EQ(c.y(1, 2), kHole);
    EXPECT_EQ(c.series(n + 1).display(), chart::Hide);
    EXPECT_FALSE(c.label(message).isShown());
    EXPECT_DOUBLE_EQ(c.y(n + 5, 1), 73);
    EXPECT_EQ(c.y(n + 5, 2), kHole);

    // Revolution 3 is the last: the next one changes nothing.
    const auto last = revisions(c);
    run(f, 4);
    EXPECT_EQ(d.CurrentTurn, 3);
    EXPECT_EQ(revisions(c), last);

    run(f, 3);
    EXPECT_EQ(d.CurrentTurn, 2);
    EXPECT_TRUE(c.label(message).isShown());
    EXPECT_DOUBLE_EQ(c.label(message).attachDataX(), 39);
    EXPECT_EQ(d.MarkerPos[1], 400); // the cursors stay at their records
    EXPECT_EQ(list.recomputed, 3);
}

TEST_F(ChartCommandTest, CursorButtonsKeepAtMostOneModeAndGiveTheMarkerLineItsLook)
{
    frmScrollTime& f = loaded(2, 100);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    const int n = d.ChannelCount;
    QAction* a = f.Toolbar2Button(6);
    QAction* b = f.Toolbar2Button(7);
    ASSERT_TRUE(a->isCheckable());
    chart::ChartMarker* x = c.marker(QStringLiteral("x"));
    x->setAttachMethod(1);

    // The user's click on B, then on A while B is pressed.
    b->trigger();
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(d.CursorModeB, -1);
    EXPECT_EQ(x->line(), c.series(n + 2).line());
    a->trigger();
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(d.CursorModeA, -1);
    EXPECT_EQ(d.CursorModeB, 0);
    EXPECT_TRUE(x->isShown());
    EXPECT_EQ(x->attachMethod(), 0);
    EXPECT_EQ(x->line(), c.series(n + 1).line());
    EXPECT_NE(x->line(), c.series(n + 2).line());

    // Releasing A: both modes off, the marker line red, pattern 2, width 1.
    a->trigger();
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_EQ(d.CursorModeA, 0);
    EXPECT_EQ(d.CursorModeB, 0);
    EXPECT_TRUE(x->isShown());
    EXPECT_EQ(x->line(), (chart::LineStyle{chart::LineSolid, QColor(255, 0, 0), 1}));
}

TEST_F(ChartCommandTest, ZoomBackAndResetFollowTheHistory)
{
    frmScrollTime& f = loaded(2, 1000);
    TrendWindowData& d = f.Data();
    const View whole = view(f);
    d.DisplayRange = {101, 300};
    f.ZoomToDisplayRange();
    const View first = view(f);
    d.DisplayRange = {151, 200};
    f.ZoomToDisplayRange();
    ASSERT_EQ(d.TimeAxis.ZoomLevel, 2);
    d.TimeAxis.ZoomLimitReached = -1;

    run(f, 1);
    EXPECT_EQ(view(f), first);
    EXPECT_EQ(d.TimeAxis.ZoomLimitReached, 0);
    EXPECT_EQ(d.AllowBatchToggle, -1);
    EXPECT_FALSE(f.TrendChart().isBatched());

    d.DisplayRange = {151, 200};
    f.ZoomToDisplayRange();
    d.TimeAxis.ZoomLimitReached = -1;
    d.AllowBatchToggle = 0;
    run(f, 2);
    EXPECT_EQ(view(f), whole);
    EXPECT_EQ(d.TimeAxis.ZoomLimitReached, 0);
    EXPECT_EQ(d.AllowBatchToggle, -1);
    EXPECT_TRUE(f.TrendChart().marker(QStringLiteral("x"))->isShown());
    EXPECT_FALSE(f.Toolbar2Button(1)->isEnabled());
}

TEST_F(ChartCommandTest, CommandsWithoutActionOnlyNameTheWindow)
{
    frmScrollTime& f = loaded(3, 100);
    TrendWindowData& d = f.Data();
    standInDialogs();
    const auto before = revisions(f.TrendChart());
    const View v = view(f);
    for (int cmd : {5, 8, 18, 23, 0, -1, 99}) {
        SCOPED_TRACE(cmd);
        G.CurrentGroupNo = 7;
        G.ChartIndex = 1;
        G.AxisName = QStringLiteral("Y");
        run(f, cmd);
        EXPECT_EQ(G.CurrentGroupNo, 3);
        EXPECT_EQ(G.ChartIndex, 1);
        EXPECT_EQ(G.AxisName, "Y");
        EXPECT_EQ(view(f), v);
        EXPECT_EQ(d.CursorModeA, 0);
        EXPECT_EQ(d.CursorModeB, 0);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_EQ(revisions(f.TrendChart()), before);
}

TEST_F(ChartCommandTest, DialogCommandsOpenTheirDialogsOnTheirChart)
{
    frmScrollTime& f = loaded(4, 100);
    standInDialogs();
    const struct {
        int cmd;
        const char* dialog;
        int16_t chart; // -1: left as it was
        const char* axis; // nullptr: left as it was
    } table[] = {
        {9, "frmMrkSet", -1, nullptr},        {10, "frmTrndStyleSet", -1, nullptr}, {11, "frmYAxesStyle", 0, "Y"},
        {12, "dlgTimeSet", 0, "X"},           {13, "frmXlblSet", -1, nullptr},      {14, "frmTitleSet", 0, nullptr},
        {15, "frmLegendSet", -1, nullptr},    {16, "frmBackStyle", 0, nullptr},     {19, "frmYAxesStyle", 1, "Y"},
        {20, "frmTitleSet", 1, nullptr},      {21, "frmBackStyle", 1, nullptr},
    };
    for (int16_t start : {0, 1}) {
        for (const auto& t : table) {
            SCOPED_TRACE(testing::Message() << t.cmd << " from chart " << start);
            opened.clear();
            G.ChartIndex = start;
            G.AxisName = QStringLiteral("Q");
            G.CurrentGroupNo = 1;
            run(f, t.cmd);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].name, t.dialog);
            EXPECT_EQ(opened[0].group, 4);
            EXPECT_EQ(opened[0].chartIndex, t.chart == -1 ? start : t.chart);
            EXPECT_EQ(opened[0].axis, t.axis ? QString::fromLatin1(t.axis) : QStringLiteral("Q"));
            EXPECT_EQ(G.ChartIndex, t.chart == -1 ? start : t.chart); // kept after the dialog closed
        }
    }
    EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(ChartCommandTest, DialogFollowUpsAndMissingDialogs)
{
    frmScrollTime& f = loaded(2, 100);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();

    // No dialog registered: the command says so and changes nothing.
    ScrollTM::ToolWindows() = {};
    for (int cmd : {9, 13, 17, 22}) {
        run(f, cmd);
        EXPECT_EQ(takeNotices(), QStringList{Common::GetLangText(1991)}) << cmd;
    }
    EXPECT_TRUE(opened.empty());

    standInDialogs();
    // 10: a channel left without line and symbol loses its readout row.
    answer = [](frmScrollTime& w) {
        chart::ChartSeries& s = w.TrendChart().series(2);
        s.setLine({chart::LineNone, Qt::black, 1});
        chart::SymbolStyle sym = s.symbol();
        sym.shape = chart::SymbolNone;
        s.setSymbol(sym);
    };
    ASSERT_FALSE(f.vaSpread2->RowHidden(4));
    run(f, 10);
    EXPECT_TRUE(f.vaSpread2->RowHidden(4));
    EXPECT_FALSE(f.vaSpread2->RowHidden(3));

    // 15: the multi-scale panel is drawn again under scale type 2 only.
    int redraws = 0;
    frmScrollTime::Hooks().RedrawMultiScale = [&redraws](frmScrollTime&) { ++redraws; };
    answer = {};
    run(f, 15);
    EXPECT_EQ(redraws, 0);
    d.MultiScaleTable.ScaleType = 2;
    run(f, 15);
    EXPECT_EQ(redraws, 1);
    d.MultiScaleTable.ScaleType = 0;

    // 12: a span dialog closed with 0 and 0 leaves the history alone; a span becomes a level.
    const View v = view(f);
    d.DisplayRange = {5, 6};
    run(f, 12);
    EXPECT_EQ(d.DisplayRange, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(view(f), v);
    EXPECT_EQ(d.TimeAxis.Range(1, 1), 0);
    answer = [](frmScrollTime& w) { w.Data().DisplayRange = {21, 60}; };
    d.AllowBatchToggle = 0;
    run(f, 12);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
    EXPECT_EQ(d.TimeAxis.Range(1, 1), 21);
    EXPECT_EQ(d.TimeAxis.Range(1, 2), 60);
    EXPECT_EQ(d.AllowBatchToggle, -1);
    EXPECT_FALSE(c.isBatched());
    run(f, 1);
    EXPECT_EQ(view(f), v);

    // 17 and 22: the window's own mouse-action tool, modeless, made once.
    int made = 0;
    ScrollTM::ToolWindows().ActionWindow = [&made](int) -> QWidget* {
        ++made;
        auto* t = new QWidget;
        t->setAttribute(Qt::WA_DeleteOnClose);
        return t;
    };
    run(f, 17);
    EXPECT_EQ(G.ChartIndex, 0);
    ASSERT_TRUE(MainSUB::ActionWindows[2]);
    EXPECT_TRUE(MainSUB::ActionWindows[2]->isVisible());
    EXPECT_EQ(MainSUB::ActionWindows[2]->parentWidget(), nullptr);
    run(f, 22);
    EXPECT_EQ(G.ChartIndex, 1);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(ChartCommandTest, TheRealBackgroundDialogOpensOnEitherChart)
{
    frmScrollTime& f = loaded(5, 50);
    for (int cmd : {16, 21}) {
        opened.clear();
        if (cmd == 16)
            f.Toolbar2Button(cmd)->trigger(); // the user's click
        else
            run(f, cmd);
        settle();
        ASSERT_EQ(opened.size(), 1u) << cmd;
        EXPECT_EQ(opened[0].chartIndex, cmd == 16 ? 0 : 1);
        EXPECT_EQ(opened[0].group, 5);
    }
    EXPECT_TRUE(takeNotices().isEmpty());
}

TEST_F(ChartCommandTest, ReplayHandsBackASpanOrARevolution)
{
    frmScrollTime& f = loaded(2, 721);
    TrendWindowData& d = f.Data();
    standInDialogs();
    const View before = view(f);

    // Closed without OK: the view and the history stay.
    d.DisplayRange = {5, 9};
    f.ExecFileCommand(12);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "frmRenzokuForm");
    EXPECT_EQ(d.DisplayRange, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(view(f), before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(MainSUB::ReplayWindows[2]); // unloaded: the next use loads it afresh

    // A span: one new zoom level; zoom back returns to the view before the replay.
    answer = [](frmScrollTime& w) { w.Data().DisplayRange = {101, 400}; };
    f.ExecFileCommand(12);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
    EXPECT_EQ(d.TimeAxis.Range(1, 1), 101);
    EXPECT_EQ(d.TimeAxis.Range(1, 2), 400);
    EXPECT_FALSE(f.TrendChart().isBatched());
    run(f, 1);
    EXPECT_EQ(view(f), before);

    // Circular display: only the revolution; a revolution past the data is the last one.
    f.formChange_Click(2);
    ASSERT_EQ(d.CurrentTurn, 1);
    for (const auto& [asked, shown] : {std::pair{2, 2}, std::pair{9, 3}, std::pair{0, 3}, std::pair{1, 1}}) {
        SCOPED_TRACE(asked);
        answer = [span = asked](frmScrollTime& w) { w.Data().DisplayRange = {span, 0}; };
        f.ExecFileCommand(12);
        EXPECT_EQ(d.CurrentTurn, shown);
        EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
        EXPECT_DOUBLE_EQ(f.TrendChart().y(1, 1), 1 + 36.0 * (shown - 1));
    }
    EXPECT_TRUE(takeNotices().isEmpty());

    // Without a replay window the command says so.
    ScrollTM::ToolWindows().ReplayWindow = {};
    opened.clear();
    f.ExecFileCommand(12);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(takeNotices(), QStringList{Common::GetLangText(1991)});
}
TEST_F(ChartCommandTest, TheGapsOfTheChartToolbarStayGapsInEveryDisplay)
{
    frmScrollTime& f = loaded(1, 800);
    for (const int16_t mode : {2, 0, 1, 0}) {
        f.formChange_Click(mode);
        settle();
        for (const int n : {5, 8, 18, 23}) {
            QAction* gap = f.Toolbar2Button(n);
            ASSERT_NE(gap, nullptr);
            EXPECT_TRUE(gap->isSeparator()) << mode << ' ' << n;
            EXPECT_EQ(qobject_cast<QToolButton*>(f.Toolbar2->widgetForAction(gap)), nullptr)
                << "an empty button in mode " << mode << " at " << n;
        }
        // Every button shown has its picture.
        for (int n = 1; n <= frmScrollTime::kToolbar2Buttons; ++n) {
            if (QAction* a = f.Toolbar2Button(n); a->isVisible() && !a->isSeparator()) {
                EXPECT_FALSE(a->icon().isNull()) << mode << ' ' << n;
            }
        }
    }
}

TEST_F(ChartCommandTest, CircularDisplayShowsCommentsAtTheirRecordsAnglesInsideTheRim)
{
    frmScrollTime& f = loaded(1, 720);
    chart::Chart2D& t = f.TrendChart();
    // Comments at records 61 and 181 (angles 60 and 180), the first placed below the Y range,
    // the second above it.
    ScrollTM::AddCommentLabel(f, 60, -60, QStringLiteral("Hour mark 0"));
    ScrollTM::AddCommentLabel(f, 180, 170, QStringLiteral("Hour mark 1"));
    f.formChange_Click(2);
    settle();
    t.layout();
    const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    QPointF centre, rim180;
    ASSERT_TRUE(t.dataToPixel(0, y.min(), centre));
    ASSERT_TRUE(t.dataToPixel(180, y.max(), rim180));
    std::vector<QPoint> marks;
    for (int i = 1; i <= t.labelCount(); ++i)
        if (t.label(i).name() == QLatin1String("pos")) {
            ASSERT_TRUE(t.label(i).isShown());
            ASSERT_FALSE(t.label(i).box().isEmpty());
            marks.push_back(t.label(i).box().center());
        }
    ASSERT_EQ(marks.size(), 2u);
    // Below the minimum: at the centre, not on the far side of it; above the maximum: on the rim
    // at its own angle (the bottom of the circle), not outside it.
    EXPECT_LE(std::hypot(marks[0].x() - centre.x(), marks[0].y() - centre.y()), 1.5);
    EXPECT_LE(std::hypot(marks[1].x() - rim180.x(), marks[1].y() - rim180.y()), 1.5);
    EXPECT_GT(rim180.y(), centre.y());
}
