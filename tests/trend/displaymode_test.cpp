// The display modes of a loaded trend window offscreen: the switch into and out of circular
// display, the swapped axes with a zoomed view, the Y range kept, the tool windows closed, two
// windows in circular display, the stored trend style and the mark lines after each switch.
#include "tests/support/trendwindowfixture.h"

#include "platform/twips.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/circular.h"
#include "trend/window/marklines.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/ztfload.h"

#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

using ScrollTM::TrendWindows;

namespace {

gen::ZtfPlan plan(int channels, int records, double phase)
{
    return gen::plantPlan(
        channels, records, [phase](int32_t r, int32_t c) { return 50 + 40 * std::sin((r + 20 * c) / phase); },
        QStringLiteral("REC"));
}

struct DisplayModeTest : TrendWindowTest {
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        chartsetup::InstallChartSetup(); // the loaded file becomes the chart's series
    }
    void TearDown() override
    {
        TrendWindowTest::TearDown();
        trend::ApplyZoomYRangeStep() = {};
        ScrollTM::BinaryFinish() = {};
        ScrollTM::PostLoadSteps() = {};
    }
    testutil::TempDir files;
    Boxes boxes; // the load's notice
    frmScrollTime* loaded(int w, int records, double phase = 30)
    {
        const QString p = files.path(QStringLiteral("w%1.ZTF").arg(w));
        EXPECT_TRUE(gen::writeZtf(p, plan(3, records, phase)));
        frmScrollTime* f = &withFiles(w, {p}, QSize(1000, 700));
        TrendWindowData& d = f->Data();
        G.MsgShow = 1;
        G.OpenFileCount = 1; // files handed over: the set-up keeps what it built
        ScrollTM::LoadZtfFiles(*f);
        settle();
        EXPECT_EQ(d.RecordCount, records);
        return f;
    }
    // Stand-ins for the window's tool windows in the main window's tables.
    static std::vector<QPointer<QWidget>> toolWindows(int w)
    {
        std::vector<QPointer<QWidget>> made;
        using namespace MainSUB;
        for (WindowTable* t : {&SearchWindows, &CommentWindows, &MarkerViews, &ActionWindows, &DataListWindows,
                               &ReplayWindows}) {
            auto* x = new QWidget;
            x->setAttribute(Qt::WA_DeleteOnClose);
            x->show();
            (*t)[size_t(w)] = x;
            made.push_back(x);
        }
        return made;
    }
    static int alive(const std::vector<QPointer<QWidget>>& ws)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (const auto& x : ws)
            n += x && x->isVisible();
        return n;
    }
};

} // namespace

TEST_F(DisplayModeTest, CircularDisplayFoldsAndTheWayBackUnfolds)
{
    frmScrollTime* f = loaded(2, 2000);
    TrendWindowData& d = f->Data();
    chart::Chart2D& c = f->TrendChart();
    const std::vector<double> before = c.series(2).yValues();
    d.MarkerPos[1] = 1000;
    c.addLabel(QStringLiteral("Message")).attachToData(999, 50);

    std::vector<QPointer<QWidget>> tools = toolWindows(2);
    f->formChange_Click(2);
    EXPECT_EQ(f->DisplayMode(), 2);
    EXPECT_EQ(alive(tools), 0);
    EXPECT_EQ(d.TurnCount, 6);
    EXPECT_EQ(d.CurrentTurn, 1);
    EXPECT_EQ(c.series(2).pointCount(), 360);
    EXPECT_FALSE(f->scrGraph->isVisible());
    EXPECT_FALSE(f->VScroll1->isVisible());
    EXPECT_TRUE(c.axis(chart::AxisId::X).isReversed());
    EXPECT_EQ(c.series(4).display(), chart::Hide); // cursor A lies in revolution 3
    EXPECT_FALSE(c.label(c.findLabel(QStringLiteral("Message"))).isShown());
    EXPECT_TRUE(MainSUB::ProgressWindows[2].isNull());

    // A revolution step as the chart commands make it.
    f->ShowTurn(3);
    f->ShowTurnCursorLines();
    f->MoveLabelsToTurn(1, 3, 0);
    EXPECT_EQ(c.series(4).display(), chart::Show);
    const chart::ChartLabel& message = c.label(c.findLabel(QStringLiteral("Message")));
    EXPECT_TRUE(message.isShown());
    EXPECT_EQ(message.attachDataX(), 999 - 720);

    tools = toolWindows(2);
    f->formChange_Click(0);
    EXPECT_EQ(f->DisplayMode(), 0);
    EXPECT_EQ(alive(tools), 0);
    EXPECT_TRUE(d.PolarData.Empty());
    EXPECT_EQ(c.series(2).yValues(), before);
    EXPECT_EQ(c.axis(chart::AxisId::X).min(), 0);
    EXPECT_EQ(c.axis(chart::AxisId::X).max(), 1999);
    EXPECT_FALSE(c.axis(chart::AxisId::X).isReversed());
    EXPECT_EQ(message.attachDataX(), 999);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_FALSE(f->scrGraph->isVisible());
}

TEST_F(DisplayModeTest, CircularChosenAgainChangesOnlyTheZoomFields)
{
    frmScrollTime* f = loaded(3, 1000);
    TrendWindowData& d = f->Data();
    chart::Chart2D& c = f->TrendChart();
    f->formChange_Click(2);
    f->ShowTurn(2);
    const std::vector<double> shown = c.series(1).yValues();
    d.TimeAxis.ZoomLevel = 3;
    d.TimeAxis.ZoomLimitReached = -1;
    std::vector<QPointer<QWidget>> tools = toolWindows(3);
    f->formChange_Click(2);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_EQ(d.TimeAxis.ZoomLimitReached, 0);
    EXPECT_EQ(d.CurrentTurn, 2);
    EXPECT_EQ(c.series(1).yValues(), shown);
    EXPECT_EQ(alive(tools), 6);
    EXPECT_TRUE(MainSUB::ProgressWindows[3].isNull());
}

TEST_F(DisplayModeTest, AZoomedViewKeepsItsLevelWhenTheAxesSwap)
{
    frmScrollTime* f = loaded(2, 2000);
    TrendWindowData& d = f->Data();
    chart::Chart2D& c = f->TrendChart();
    d.DisplayRange = {100, 500};
    f->ZoomToDisplayRange();
    f->Form_Resize();
    ASSERT_EQ(d.TimeAxis.ZoomLevel, 1);
    EXPECT_TRUE(f->scrGraph->isVisible());
    EXPECT_FALSE(f->VScroll1->isVisible());
    const double xmin = c.axis(chart::AxisId::X).min(), xmax = c.axis(chart::AxisId::X).max();

    std::vector<QPointer<QWidget>> tools = toolWindows(2);
    f->formChange_Click(1);
    EXPECT_EQ(f->DisplayMode(), 1);
    EXPECT_TRUE(c.isSwapped());
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
    EXPECT_FALSE(f->scrGraph->isVisible());
    EXPECT_TRUE(f->VScroll1->isVisible());
    EXPECT_EQ(c.axis(chart::AxisId::X).min(), xmin);
    EXPECT_EQ(c.axis(chart::AxisId::X).max(), xmax);
    EXPECT_EQ(alive(tools), 6); // the data keep their shape: the tool windows stay
    f->formChange_Click(0);
    EXPECT_TRUE(f->scrGraph->isVisible());
    EXPECT_FALSE(f->VScroll1->isVisible());
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
}

TEST_F(DisplayModeTest, AFixedMaximumWithAnAutomaticMinimumEndsBothFixed)
{
    frmScrollTime* f = loaded(2, 800);
    chart::ChartAxis& y = f->TrendChart().axis(chart::AxisId::Y);
    y.setMax(150);
    y.setMinAutomatic(true);
    const double shownMin = y.min();
    f->formChange_Click(2);
    EXPECT_FALSE(y.maxAutomatic());
    EXPECT_FALSE(y.minAutomatic());
    EXPECT_EQ(y.max(), 150);
    EXPECT_EQ(y.min(), shownMin);
    // Both automatic: the circular chart chooses its own range.
    f->formChange_Click(0);
    y.setMinAutomatic(true);
    y.setMaxAutomatic(true);
    f->formChange_Click(2);
    EXPECT_TRUE(y.maxAutomatic());
    EXPECT_TRUE(y.minAutomatic());
}

TEST_F(DisplayModeTest, TwoWindowsInCircularDisplayStayApart)
{
    frmScrollTime* a = loaded(1, 900, 30);
    frmScrollTime* b = loaded(2, 1500, 11);
    a->formChange_Click(2);
    b->formChange_Click(2);
    b->ShowTurn(4);
    const std::vector<double> shownB = b->TrendChart().series(1).yValues();
    a->formChange_Click(0);
    EXPECT_TRUE(a->Data().PolarData.Empty());
    ASSERT_FALSE(b->Data().PolarData.Empty());
    b->ShowTurn(1);
    b->ShowTurn(4);
    EXPECT_EQ(b->TrendChart().series(1).yValues(), shownB);
    EXPECT_EQ(b->Data().TurnCount, 5);
    EXPECT_EQ(a->TrendChart().series(1).pointCount(), 900);
    // A reset of the window (a new load) frees its folded values.
    etc::ResetTrendWindow(*b);
    EXPECT_TRUE(b->Data().PolarData.Empty());
}

TEST_F(DisplayModeTest, TheStoredStyleSetsTheModeAndEveryProperty)
{
    frmScrollTime* f = loaded(4, 800);
    TrendWindowData& d = f->Data();
    chart::Chart2D& c = f->TrendChart();
    std::vector<int> modes;
    auto real = frmScrollTime::Hooks().SwitchDisplayMode;
    frmScrollTime::Hooks().SwitchDisplayMode = [&](frmScrollTime& w, int m) {
        modes.push_back(m);
        real(w, m);
    };

    TrendStyleRecord r;
    f->ResetTrendStyle(r);
    r.TrendChartType = chart::Plot;
    r.TrendAxesSwapped = -1;
    r.PlotBackColor = {0x0000FF, 0xFF0000};
    r.ReadoutHeaderColor = 0x00FF00;
    r.LegendPosition = chart::LegendSouth;
    r.LegendOrientation = 2;
    r.LegendForeColor = 0x808080;
    r.YChannel = 3;
    r.Y2Channel = 4;
    r.BarChartType = chart::StackingBar;
    r.BarPanelPosition = kBarPanelBelow;
    modes.clear();
    frmScrollTime::Hooks().ApplyTrendStyle(*f, r); // as the loaders reach it
    EXPECT_EQ(modes, std::vector<int>{1});
    EXPECT_EQ(f->DisplayMode(), 1);
    EXPECT_EQ(c.plotBackground(), QColor(255, 0, 0));
    EXPECT_EQ(f->BarChart().plotBackground(), QColor(0, 0, 255));
    EXPECT_EQ(d.ReadoutHeaderColor, 0x00FF00);
    EXPECT_EQ(c.legend().anchor(), chart::LegendSouth);
    EXPECT_EQ(c.legend().orientation(), 2);
    EXPECT_EQ(c.legend().foreground(), QColor(128, 128, 128));
    EXPECT_EQ(f->BarChart().chartType(), chart::StackingBar);
    EXPECT_EQ(d.BarPanelPosition, kBarPanelBelow);
    EXPECT_EQ(d.YAxisChannel[1], 3);
    EXPECT_EQ(d.YAxisChannel[2], 4);

    // Taken in circular display, a style comes back horizontal.
    r.TrendChartType = chart::Polar;
    modes.clear();
    f->ApplyTrendStyle(r);
    EXPECT_EQ(modes, std::vector<int>{0});
    EXPECT_EQ(f->DisplayMode(), 0);

    // A step that fails: the defaults once, the reset passing through circular display.
    r.LegendPosition = 3;
    modes.clear();
    f->ApplyTrendStyle(r);
    EXPECT_EQ(modes, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(f->DisplayMode(), 0);
    EXPECT_EQ(r.LegendPosition, chart::LegendEast);
    EXPECT_EQ(c.legend().anchor(), chart::LegendEast);
    EXPECT_EQ(c.plotBackground(), QColor(255, 255, 255));
    EXPECT_EQ(d.YAxisChannel[1], 1);
    EXPECT_EQ(d.YAxisChannel[2], 2);
    EXPECT_EQ(d.BarPanelPosition, kBarPanelLeft);
    EXPECT_EQ(uint32_t(d.ReadoutHeaderColor), 0x8000000Fu);
    EXPECT_EQ(r.TrendChartType, chart::Polar); // kept by the reset
}

TEST_F(DisplayModeTest, RestoringTheStyleAfterAViewOpens)
{
    frmScrollTime* f = loaded(5, 800);
    TrendWindowData& d = f->Data();
    chart::Chart2D& c = f->TrendChart();
    // No backup of this window: the view's own look stays, with the legend plain.
    QFile::remove(etc::TrendStylePath(5));
    c.legend().setShown(false);
    c.legend().setBackground(QColor(10, 20, 30));
    c.setPlotBackground(QColor(1, 2, 3));
    f->RestoreTrendStyle();
    EXPECT_TRUE(c.legend().isShown());
    EXPECT_EQ(c.legend().background(), QColor(255, 255, 255));
    EXPECT_EQ(c.legend().foreground(), QColor(0, 0, 0));
    EXPECT_EQ(c.plotBackground(), QColor(1, 2, 3));
    EXPECT_EQ(f->DisplayMode(), 0);

    // A backup in horizontal display in a window that showed a file with marks before: the marks
    // are not the view's (it carries none), so they turn nothing; the backup's channels apply.
    TrendStyleRecord r;
    f->ResetTrendStyle(r);
    r.TrendChartType = chart::Plot;
    r.TrendAxesSwapped = 0;
    r.YChannel = 2;
    ASSERT_TRUE(etc::WriteTrendStyle(5, r));
    d.MarkTable.HasMarks = -1;
    f->RestoreTrendStyle();
    EXPECT_EQ(f->DisplayMode(), 0);
    EXPECT_EQ(d.YAxisChannel[1], 2);
    // The view keeps its display whatever the backup holds: swapped stays swapped, and a
    // circular one stays circular under a horizontal backup.
    d.MarkTable.HasMarks = 0;
    f->formChange_Click(1);
    ASSERT_EQ(f->DisplayMode(), 1);
    f->RestoreTrendStyle();
    EXPECT_EQ(f->DisplayMode(), 1);
    f->formChange_Click(2);
    ASSERT_EQ(f->DisplayMode(), 2);
    f->RestoreTrendStyle();
    EXPECT_EQ(f->DisplayMode(), 2);
}

TEST_F(DisplayModeTest, MarkLinesFollowEverySwitchAndStayOutOfCircularDisplay)
{
    recorder::setLocale({});
    frmScrollTime* f = loaded(6, 600);
    TrendWindowData& d = f->Data();
    d.MarkTable.MarkCount = 1;
    d.MarkTable.ScaleLow1 = 0;
    d.MarkTable.ScaleHigh1 = 100;
    recorder::MarkStrokeTable& m = d.BinaryLoad.MarkStrokes;
    m.Reset();
    m.MarkCount = 1;
    m.FileCount = 1;
    recorder::MarkPointRecord p0, p1;
    p0.XText = QStringLiteral("2024/06/01 08:01:40"); // record 100
    p0.SubSecondText = QStringLiteral("0");
    p0.YText = QStringLiteral("500");
    p0.PenWidth = 2;
    p1 = p0;
    p1.XText = QStringLiteral("50");
    m.Files.push_back({{p0, p1}, {}});
    int draws = 0;
    std::vector<chart::OverlayStroke> last;
    frmScrollTime::Hooks().MarkLineDraw = [&](frmScrollTime& w) {
        ++draws;
        last = ScrollTM::MarkStrokeLines(w.Data(), w.TrendChart());
    };

    f->formChange_Click(1);
    EXPECT_GE(draws, 1);
    ASSERT_EQ(last.size(), 1u);
    // Vertical: time runs up, so the second point, 50 records back, lies lower; both at the same
    // value across.
    EXPECT_EQ(last[0].points[0].x(), last[0].points[1].x());
    EXPECT_LT(last[0].points[0].y(), last[0].points[1].y());
    draws = 0;
    f->formChange_Click(2);
    EXPECT_GE(draws, 1);
    EXPECT_TRUE(last.empty());
    draws = 0;
    f->formChange_Click(0);
    EXPECT_GE(draws, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].points[0].y(), last[0].points[1].y());
}

// A switch into circular display and back leaves the chart toolbar as it was: the channel combo
// beside the last button shown in each display (so where it stood once back), and no button
// drawn as under the pointer that the pointer is not on (the buttons move under a resting one).
TEST_F(DisplayModeTest, CircularAndBackLeavesTheToolbarAsItWas)
{
    frmScrollTime* f = loaded(2, 2000);
    QToolBar* bar = f->Toolbar2;
    // Pixels from the right edge of the last button shown to the combo's left edge.
    auto comboGap = [&] {
        int right = -1;
        for (int n = 1; n <= frmScrollTime::kToolbar2Buttons; ++n)
            if (QWidget* b = bar->widgetForAction(f->Toolbar2Button(n)); b && b->isVisible())
                right = std::max(right, b->mapTo(f->Client, QPoint(b->width() - 1, 0)).x());
        return f->Combo1->geometry().left() - right;
    };
    const int gap = platform::twipsToPixels(200);
    EXPECT_NEAR(comboGap(), gap, 1);
    const QRect combo = f->Combo1->geometry();
    // The pointer rests on the comment list's button.
    QWidget* comment = bar->widgetForAction(f->Toolbar2Button(14));
    QCursor::setPos(comment->mapToGlobal(comment->rect().center()));
    settle();
    ASSERT_TRUE(comment->underMouse());
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        f->formChange_Click(int16_t(mode));
        settle();
        EXPECT_NEAR(comboGap(), gap, 1);
        const QPoint at = QCursor::pos();
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            if (b->underMouse()) {
                EXPECT_TRUE(b->isVisible() && b->rect().contains(b->mapFromGlobal(at)))
                    << b->toolTip().toStdString() << " drawn as under the pointer";
            }
        }
    }
    EXPECT_EQ(f->Combo1->geometry(), combo);
}

