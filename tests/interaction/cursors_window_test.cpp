// Cursors A and B in trend windows offscreen, wired by the program's own hook registration: the
// readout grid after a load, the cursor columns with span, differences, alarm colours, tips and
// status words, the marker list's cells through a stand-in grid, and the bar graph at the
// cursors with its scroll bars.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/ztfload.h"

#include <QAction>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace {

using ScrollTM::TrendWindows;

struct StandInMarkerList : ScrollTM::MarkerListTarget {
    platform::GridView grid;
    std::vector<int> toolbar;
    StandInMarkerList()
    {
        grid.grid()->SetMaxCols(3);
        grid.grid()->SetMaxRows(10);
    }
    platform::GridView* MarkerGrid() override { return &grid; }
    void ToolbarSet(int16_t b) override { toolbar.push_back(b); }
    void All_Cal_Set() override {}
    void FollowPens() override {}
};

class CursorWindowTest : public CellsWindowTest {
protected:
    void SetUp() override
    {
        CellsWindowTest::SetUp();
    }
    void TearDown() override
    {
        ScrollTM::MarkerListLookup() = {};
        CellsWindowTest::TearDown();
    }
    // Window w loaded as the loaders leave it: cells[ch - 1][r - 1] the value texts, interval ms.
    static QString cell(frmScrollTime& f, int c, int r) { return f.vaSpread2->grid()->text(c, r); }
    static QColor color(frmScrollTime& f, int c, int r) { return f.vaSpread2->grid()->ForeColor(c, r); }
};

} // namespace

TEST_F(CursorWindowTest, ReadoutGridAfterALoad)
{
    frmScrollTime& f = loaded(2, {{"12.5", "10.25", "OVER", "4"}, {"1", "2", "3", "4"}, {"7", "7", "7", "7"}});
    platform::GridModel& g = *f.vaSpread2->grid();
    EXPECT_EQ(g.MaxCols(), 8);
    EXPECT_EQ(g.MaxRows(), 5);
    EXPECT_EQ(cell(f, 1, 0), Common::GetLangText(230) + u'\n' + Common::GetLangText(71));
    EXPECT_EQ(cell(f, 5, 0), Common::GetLangText(230) + u'\n' + Common::GetLangText(75));
    EXPECT_EQ(cell(f, 6, 0), Common::GetLangText(8));
    EXPECT_EQ(cell(f, 7, 0), Common::GetLangText(9));
    EXPECT_EQ(cell(f, 8, 0), "A-B");
    EXPECT_EQ(cell(f, 0, 2), Common::GetLangText(77));
    EXPECT_EQ(cell(f, 0, 3), "CH1\n[degC]");
    EXPECT_EQ(cell(f, 0, 4), "CH2");
    // Statistics of the whole series (the status word is a hole).
    EXPECT_EQ(cell(f, 1, 3), "12.5");
    EXPECT_EQ(cell(f, 2, 3), "4");
    EXPECT_EQ(cell(f, 3, 4), "2.5");
    EXPECT_EQ(cell(f, 4, 5), "0");
    EXPECT_TRUE(g.IsLocked(3, 3));
    EXPECT_EQ(f.vaSpread2->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(f.vaSpread2->ColHidden(4));
    EXPECT_EQ(Common::GetLangText(230), "All data");
}

TEST_F(CursorWindowTest, CursorColumnsSpanDifferencesAndColours)
{
    frmScrollTime& f = loaded(2, {{"12.5", "10.25", "OVER", "4"}, {"1", "2", "3", "4"}, {"7", "7", "7", "7"}});
    TrendWindowData& d = f.Data();
    d.AlarmStates.set(2, 1, 2, 1); // channel 2 at record 1: level 2, kind 1
    d.AlarmStates.set(2, 1, 3, 2); // and level 3, kind 2

    // Cursor A alone: its column, A - B text 179, no span.
    place(f, 1, 1);
    EXPECT_FALSE(cell(f, 6, 1).isEmpty());
    EXPECT_FALSE(cell(f, 6, 2).isEmpty());
    EXPECT_EQ(cell(f, 6, 3), "12.5");
    EXPECT_EQ(cell(f, 8, 2), "");
    EXPECT_EQ(cell(f, 8, 3), missing());
    const chart::Chart2D& t = f.TrendChart();
    EXPECT_EQ(t.series(4).display(), chart::Show);
    EXPECT_EQ(t.x(4, 1), 0);
    EXPECT_EQ(t.x(5, 1), -1); // B unset: outside the data

    // Red for the channel in alarm, with its tip; black and no tip elsewhere.
    EXPECT_EQ(color(f, 6, 4), QColor(255, 0, 0));
    EXPECT_EQ(color(f, 6, 3), QColor(0, 0, 0));
    EXPECT_EQ(ScrollTM::CursorCellTip(f, 6, 4), Common::GetLangText(8) + "\n" + Common::GetLangText(229) + "2 "
                                                      + MainSUB::GetAlarmKindText(1) + "\n" + Common::GetLangText(229)
                                                      + "3 " + MainSUB::GetAlarmKindText(2));
    EXPECT_EQ(ScrollTM::CursorCellTip(f, 6, 3), "");
    EXPECT_EQ(ScrollTM::CursorCellTip(f, 3, 4), "");
    EXPECT_EQ(ScrollTM::CursorCellTip(f, 8, 4), "");
    EXPECT_EQ(ScrollTM::CursorCellTip(f, 6, 2), "");

    // B one record later: 12.5 - 10.25.
    place(f, 2, 2);
    EXPECT_EQ(cell(f, 7, 3), "10.25");
    EXPECT_EQ(cell(f, 8, 3), "2.25");
    EXPECT_EQ(color(f, 8, 3), QColor(0, 0, 0));
    EXPECT_EQ(cell(f, 8, 4), "-1");
    EXPECT_EQ(color(f, 8, 4), QColor(255, 0, 0));
    EXPECT_EQ(cell(f, 8, 2), "00:00:01");

    // B on the status word: the word, and text 179 in A - B keeps the colour it had.
    place(f, 2, 3);
    EXPECT_EQ(cell(f, 7, 3), "OVER");
    EXPECT_EQ(cell(f, 8, 3), missing());
    EXPECT_EQ(cell(f, 8, 4), "-2");

    // A = B: span 00:00:00, differences 0 not red.
    place(f, 1, 3);
    EXPECT_EQ(cell(f, 8, 2), "00:00:00");
    EXPECT_EQ(cell(f, 8, 4), "0");
    EXPECT_EQ(color(f, 8, 4), QColor(0, 0, 0));

    // A position beyond the records (a reload with fewer): holes, text 179.
    place(f, 1, 9);
    EXPECT_EQ(cell(f, 6, 4), missing().trimmed());
    EXPECT_EQ(cell(f, 8, 4), missing());
}

TEST_F(CursorWindowTest, RowsOfUndrawnSeriesStayHiddenAndPercentModeHidesTheDeviation)
{
    frmScrollTime& f = loaded(2, channels(3, 5));
    chart::ChartSeries& s3 = f.TrendChart().series(3);
    s3.setLine({chart::LineNone, Qt::black, 1});
    ScrollTM::BuildCursorGrid(f);
    EXPECT_TRUE(f.vaSpread2->RowHidden(5));
    EXPECT_FALSE(f.vaSpread2->RowHidden(4));
    s3.setLine({chart::LineSolid, Qt::black, 1});
    place(f, 1, 2);
    EXPECT_TRUE(f.vaSpread2->RowHidden(5)); // for good

    f.Data().YAxisMode = -1;
    ScrollTM::DataList_disp_check(f);
    EXPECT_TRUE(f.vaSpread2->ColHidden(4));
}

TEST_F(CursorWindowTest, MarkerListClosedAndOpenWithCursorAOnly)
{
    frmScrollTime& f = loaded(2, {{"12.5", "10.25", "3"}, {"1", "2", "3"}});
    TrendWindowData& d = f.Data();
    StandInMarkerList list;
    ScrollTM::MarkerListLookup() = [&list](int16_t w) -> ScrollTM::MarkerListTarget* { return w == 2 ? &list : nullptr; };
    platform::GridModel& g = *list.grid.grid();
    g.SetText(3, 1, QStringLiteral("earlier"));

    d.MarkerViewOpen = 0;
    place(f, 1, 1);
    EXPECT_EQ(g.text(1, 2), "");
    EXPECT_EQ(cell(f, 6, 3), "12.5"); // the readout grid changes all the same

    d.MarkerViewOpen = -1;
    d.MarkerAutoCalc = -1;
    place(f, 1, 1);
    EXPECT_TRUE(g.text(1, 1).contains(cell(f, 6, 2)));
    EXPECT_EQ(g.text(1, 2), "12.5");
    EXPECT_EQ(g.text(1, 3), "1");
    EXPECT_EQ(g.text(3, 1), "earlier");
    EXPECT_EQ(g.text(3, 2), missing());
    EXPECT_TRUE(list.toolbar.empty());

    // Both cursors with automatic calculation: the list recomputes.
    place(f, 2, 2);
    EXPECT_EQ(g.text(3, 2), "2.25");
    EXPECT_EQ(g.text(3, 1), "00:00:01");
    EXPECT_EQ(list.toolbar, std::vector<int>{8});
}

TEST_F(CursorWindowTest, SpansOfSubSecondAndLongIntervals)
{
    frmScrollTime& f = loaded(2, channels(1, 5), 500);
    place(f, 1, 1);
    place(f, 2, 4);
    EXPECT_EQ(cell(f, 8, 2), "00:00:01.5");
    frmScrollTime& g = loaded(3, channels(1, 5), 1500);
    place(g, 1, 4);
    place(g, 2, 1);
    EXPECT_EQ(cell(g, 8, 2), "00:00:06");
}

TEST_F(CursorWindowTest, BarsAndTheirScrollBars)
{
    struct Case { int channels; int max; int page; };
    for (const Case& c : std::vector<Case>{{6, 0, 0}, {7, 2, 1}, {21, 16, 2}, {31, 26, 2}}) {
        SCOPED_TRACE(c.channels);
        frmScrollTime& f = loaded(2, channels(c.channels, 3));
        f.Data().BarPanelPosition = kBarPanelLeft;
        frmScrollTime::Hooks().MakerGraphSet(f);
        const chart::Chart2D& bars = f.BarChart();
        ASSERT_EQ(bars.seriesCount(), 2);
        EXPECT_EQ(bars.series(1).pointCount(), c.channels);
        EXPECT_EQ(bars.y(1, 1), chart::Hole);
        ASSERT_NE(bars.series(2).pointStyle(1), nullptr);
        EXPECT_EQ(bars.series(2).pointStyle(1)->fillPattern, 8);
        EXPECT_EQ(bars.axis(chart::AxisId::X).valueLabels().back().text, QStringLiteral("No.%1").arg(c.channels));
        if (c.max == 0) {
            EXPECT_FALSE(f.BarGrpHscroll->isVisible());
            EXPECT_FALSE(f.BarGrpVscroll->isVisible());
            continue;
        }
        EXPECT_EQ(f.BarGrpHscroll->minimum(), 1);
        EXPECT_EQ(f.BarGrpHscroll->maximum(), c.max);
        EXPECT_EQ(f.BarGrpHscroll->pageStep(), c.page);
        EXPECT_TRUE(f.BarGrpHscroll->isVisible());
        EXPECT_FALSE(f.BarGrpVscroll->isVisible());
        f.BarGrpHscroll->setValue(1);
        ScrollTM::BarGrpHscroll_Change(f);
        EXPECT_EQ(bars.axis(chart::AxisId::X).min(), 0);
        EXPECT_EQ(bars.axis(chart::AxisId::X).max(), 7);
        // The vertical bar's top shows the last channels.
        f.BarGrpVscroll->setValue(f.BarGrpVscroll->minimum());
        EXPECT_EQ(f.BarGrpHscroll->value(), c.max);
        // Panel off: no scroll bar; lying bars: the vertical one.
        f.Data().BarPanelPosition = kBarPanelNone;
        frmScrollTime::Hooks().MakerGraphSet(f);
        EXPECT_FALSE(f.BarGrpHscroll->isVisible());
        EXPECT_FALSE(f.BarGrpVscroll->isVisible());
        f.Data().BarPanelPosition = kBarPanelLeft;
        f.BarChart().setSwapped(true);
        frmScrollTime::Hooks().MakerGraphSet(f);
        EXPECT_TRUE(f.BarGrpVscroll->isVisible());
        EXPECT_FALSE(f.BarGrpHscroll->isVisible());
        f.BarChart().setSwapped(false);
    }
}

TEST_F(CursorWindowTest, BarValuesOfACursor)
{
    frmScrollTime& f = loaded(2, {{"12.5", "10.25", "OVER"}, {"1", "2", "3"}});
    ScrollTM::SetBarValues(f, 1, 0, 1);
    const chart::Chart2D& bars = f.BarChart();
    EXPECT_EQ(bars.y(1, 1), 12.5);
    EXPECT_EQ(bars.y(1, 2), 1);
    EXPECT_EQ(bars.y(2, 1), chart::Hole);
    ScrollTM::SetBarValues(f, 2, 0, 3);
    EXPECT_EQ(bars.y(2, 1), chart::Hole); // no bar for a missing value
    EXPECT_EQ(bars.y(2, 2), 3);
    EXPECT_EQ(bars.y(1, 1), 12.5); // A keeps its bars
    EXPECT_EQ(bars.series(2).pointStyle(2)->fillPattern, 8);
    EXPECT_EQ(bars.series(1).pointStyle(2)->lineColor, f.TrendChart().series(2).line().color);
    // The value label the hover readout moves.
    frmScrollTime::Hooks();
    EXPECT_GT(f.BarChart().findLabel(QStringLiteral("OnBar")), 0);
}

namespace {

// A left click at chart pixel (x, y) as the widget forwards it: the pointer moves there first.
void clickAt(chart::Chart2D& c, int x, int y)
{
    c.mouseMove(0, 0, x, y);
    c.mousePress(1, 0, x, y);
    c.mouseRelease(1, 0, x, y);
}

QPoint pixelOf(const chart::Chart2D& c, double x, double y)
{
    QPointF p;
    EXPECT_TRUE(c.dataToPixel(x, y, p));
    return p.toPoint();
}

} // namespace

TEST_F(CursorWindowTest, ClicksOnTheTrendChart)
{
    frmScrollTime& f = loaded(2, {{"1", "2", "3", "4", "5"}, {"10", "20", "30", "40", "50"}});
    TrendWindowData& d = f.Data();
    std::vector<int> commands;
    frmScrollTime::Hooks().ExecChartCommand = [&commands](frmScrollTime&, int c) { commands.push_back(c); };
    chart::Chart2D& t = f.TrendChart();
    t.header().setText(QStringLiteral("TREND"));
    t.header().setShown(true);
    t.layout();
    QPoint title(-1, -1);
    for (int y = 0; y < 100 && title.y() < 0; ++y)
        if (t.hitTest(t.size().width() / 2, y).region == chart::InHeader)
            title = QPoint(t.size().width() / 2, y);
    ASSERT_GE(title.y(), 0);

    // No cursor mode: a click on the plot changes nothing.
    const QPoint between = pixelOf(t, 1.4, t.axis(chart::AxisId::Y).max()); // far above the curve
    clickAt(t, between.x(), between.y() + 2);
    EXPECT_EQ(d.MarkerPos[1], 0);

    // Cursor mode A: the record nearest along X, however far from the curve.
    d.CursorModeA = -1;
    clickAt(t, between.x(), between.y() + 2);
    EXPECT_EQ(d.MarkerPos[1], 2);
    EXPECT_EQ(cell(f, 6, 3), "2");
    EXPECT_EQ(t.series(3).display(), chart::Show);
    EXPECT_EQ(t.x(3, 1), 1);
    EXPECT_EQ(f.BarChart().y(1, 2), 20);

    // The title opens its dialog, also in cursor mode, and places nothing.
    clickAt(t, title.x(), title.y());
    EXPECT_EQ(commands, std::vector<int>{14});
    EXPECT_EQ(d.MarkerPos[1], 2);

    // Beside cursor B's line: the record under the pointer, not a point of the line.
    d.CursorModeA = 0;
    d.CursorModeB = -1;
    const QPoint atFour = pixelOf(t, 3, 30);
    clickAt(t, atFour.x(), atFour.y());
    EXPECT_EQ(d.MarkerPos[2], 4);
    d.CursorModeB = 0;
    d.CursorModeA = -1;
    clickAt(t, atFour.x() + 1, atFour.y() + 20);
    EXPECT_EQ(d.MarkerPos[1], 4);

    // Automatic calculation with the marker list closed: span copies and calculated lines.
    d.MarkerAutoCalc = -1;
    d.CalcLineSetting[2] = 2;
    const QPoint atOne = pixelOf(t, 0, 10);
    clickAt(t, atOne.x(), atOne.y());
    EXPECT_EQ(d.MarkerPos[1], 1);
    EXPECT_EQ(d.CalcRange[1], 0);
    EXPECT_EQ(d.CalcRange[2], 3);
    EXPECT_EQ(t.y(2 + 3 + 6, 1), 40); // maximum of channel 2 between the cursors
    EXPECT_EQ(MainSUB::ProgressWindows[2].data(), nullptr);
    EXPECT_EQ(f.BarChart().y(2, 2), 40); // B's bars stay
    EXPECT_EQ(f.BarChart().y(1, 2), 10);

    // A double-click raises the flag for the mouse handlers; clicks during an action do nothing.
    t.mouseDoubleClick(1, 0, atOne.x(), atOne.y());
    EXPECT_EQ(d.ChartDoubleClicked, -1);
    d.ChartActionBusy = -1;
    clickAt(t, atFour.x(), atFour.y());
    EXPECT_EQ(d.MarkerPos[1], 1);
    d.ChartActionBusy = 0;

    // The bar chart's title: its own dialog.
    commands.clear();
    f.Data().CursorModeA = 0;
    ScrollTM::ChartClick(f, 1);
    EXPECT_TRUE(commands.empty()); // the pointer is not on the bar chart's title
}

// A click places a cursor wherever the chart's hit test finds values: on the plot's edge rows and
// columns too, the bottom row being where a value at the axis minimum is drawn, and nowhere one
// pixel beyond them.
TEST_F(CursorWindowTest, AClickOnThePlotsEdgesPlacesACursor)
{
    frmScrollTime& f = loaded(2, {{"1", "2", "3", "4", "5"}, {"10", "20", "30", "40", "50"}});
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    t.layout();
    const QRect plot = t.plotRect();
    const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    const int bottom = plot.top() + plot.height(), right = plot.left() + plot.width();
    const int midX = plot.center().x(), midY = plot.center().y();
    ASSERT_EQ(pixelOf(t, 2, y.min()).y(), bottom) << "a value at the axis minimum stands on the bottom row";
    ASSERT_EQ(pixelOf(t, 4, y.max()).y(), plot.top());
    const struct {
        const char* what;
        QPoint at;
        int32_t record; // 0: no cursor
    } cases[] = {
        {"bottom row", {midX, bottom}, 3},       {"below it", {midX, bottom + 1}, 0},
        {"top row", {midX, plot.top()}, 3},      {"above it", {midX, plot.top() - 1}, 0},
        {"left column", {plot.left(), midY}, 1}, {"left of it", {plot.left() - 1, midY}, 0},
        {"right column", {right, midY}, 5},      {"right of it", {right + 1, midY}, 0},
        {"bottom right corner", {right, bottom}, 5},
    };
    d.CursorModeA = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The hit test and the click agree.
        EXPECT_EQ(!chart::isHole(t.hitTest(c.at.x(), c.at.y()).x), c.record != 0);
        d.MarkerPos[1] = 0;
        clickAt(t, c.at.x(), c.at.y());
        EXPECT_EQ(d.MarkerPos[1], c.record);
    }
}

TEST_F(CursorWindowTest, CursorLinesSpanThePlotAndLeaveTheAutomaticRangeAlone)
{
    frmScrollTime& f = loaded(2, {{"120", "610", "1490", "20", "900"}, {"10", "20", "1300", "40", "50"}});
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    ASSERT_TRUE(y.minAutomatic() && y.maxAutomatic());
    const double lo = y.min(), hi = y.max();
    auto spans = [&](int k) {
        const chart::ChartSeries& line = t.series(d.ChannelCount + k);
        EXPECT_EQ(line.display(), chart::Show) << k;
        EXPECT_EQ(line.y(1), y.min()) << k;
        EXPECT_EQ(line.y(2), y.max()) << k;
    };
    // Cursor A placed by a click: the scale stays where the data put it.
    d.CursorModeA = -1;
    const QPoint atTwo = pixelOf(t, 1, 600);
    clickAt(t, atTwo.x(), atTwo.y());
    ASSERT_EQ(d.MarkerPos[1], 2);
    EXPECT_EQ(y.min(), lo);
    EXPECT_EQ(y.max(), hi);
    spans(1);
    // Cursor B placed on a fixed scale far above the data, then the scale automatic again: both
    // lines follow it, and the range is the data's once more.
    t.axis(chart::AxisId::Y).setMax(5000);
    d.CursorModeA = 0;
    d.CursorModeB = -1;
    const QPoint atFour = pixelOf(t, 3, 600);
    clickAt(t, atFour.x(), atFour.y());
    ASSERT_EQ(d.MarkerPos[2], 4);
    spans(1);
    spans(2);
    t.axis(chart::AxisId::Y).setMaxAutomatic(true);
    EXPECT_EQ(y.min(), lo);
    EXPECT_EQ(y.max(), hi);
    spans(1);
    spans(2);
}

TEST_F(CursorWindowTest, RightPressOutsideThePlotOpensTheMenuAndBarPressesChangeTheFill)
{
    frmScrollTime& f = loaded(2, {{"1", "2", "3"}, {"10", "20", "30"}});
    int menus = 0;
    TrendCommandBars::SetPopupHandler([&menus](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    });
    chart::Chart2D& t = f.TrendChart();
    t.layout();
    const QRect plot = t.plotRect();
    // On the plot a right press opens nothing; beside it (axes) and outside the chart area it does.
    t.mousePress(2, 0, plot.center().x(), plot.center().y());
    t.mouseRelease(2, 0, plot.center().x(), plot.center().y());
    EXPECT_EQ(menus, 0);
    t.mousePress(2, 0, plot.left() - 5, plot.center().y());
    t.mouseRelease(2, 0, plot.left() - 5, plot.center().y());
    EXPECT_EQ(menus, 1);
    t.mousePress(2, 0, 0, 0);
    t.mouseRelease(2, 0, 0, 0);
    EXPECT_EQ(menus, 2);

    // Bars: values at both cursors, then presses on a bar.
    chart::Chart2D& bars = f.BarChart();
    bars.setSize(QSize(400, 300));
    bars.setChartType(chart::Bar); // as the window's style gives it
    ScrollTM::SetBarValues(f, 1, 0, 3);
    ScrollTM::SetBarValues(f, 2, 0, 2);
    bars.layout();
    const std::vector<chart::Chart2D::BarBox> boxes = bars.barBoxes();
    ASSERT_FALSE(boxes.empty());
    const chart::Chart2D::BarBox& b = boxes.front();
    const QPoint tip = b.rect.center().toPoint();
    bars.mousePress(2, 0, tip.x(), tip.y());
    bars.mouseRelease(2, 0, tip.x(), tip.y());
    ASSERT_NE(bars.series(b.series).pointStyle(b.point), nullptr);
    EXPECT_EQ(bars.series(b.series).pointStyle(b.point)->fillPattern, b.series == 1 ? 2 : 8);
    bars.mousePress(1, 0, tip.x(), tip.y());
    bars.mouseRelease(1, 0, tip.x(), tip.y());
    const int pattern = bars.series(b.series).pointStyle(b.point)->fillPattern;
    EXPECT_GE(pattern, 1);
    EXPECT_LE(pattern, 17);
    // A right press beside the bar plot opens the bar chart's menu.
    bars.mousePress(2, 0, 1, 1);
    bars.mouseRelease(2, 0, 1, 1);
    EXPECT_EQ(menus, 3);
    TrendCommandBars::SetPopupHandler({});
}

TEST_F(CursorWindowTest, ATextDroppedFromTheLabelTool)
{
    std::vector<QString> minutes;
    for (int r = 0; r < 30; ++r)
        minutes.push_back(QString::number(r));
    frmScrollTime& f = loaded(2, {minutes}, 60000);
    f.Data().StartTime = 45000 + 10.0 / 24; // 10:00
    chart::Chart2D& t = f.TrendChart();
    chart::DropPayload p;
    p.text = QStringLiteral("PUMP");
    p.font.bold = true;
    p.foreground = Qt::red;
    p.transparent = true;
    const QPoint at = pixelOf(t, 15, 15); // the record of 10:15
    t.drop(p, at.x(), at.y() + 150);      // 150 px away: nothing
    EXPECT_EQ(t.findLabel(QStringLiteral("Dropped")), 0);
    t.drop(p, at.x(), at.y() - 3);
    const int i = t.findLabel(QStringLiteral("Dropped"));
    ASSERT_GT(i, 0);
    EXPECT_EQ(t.label(i).text(), "10:15 PUMP");
    EXPECT_EQ(t.label(i).attachPoint(), 16);
    EXPECT_EQ(t.label(i).anchor(), 256);
    EXPECT_EQ(t.label(i).offset(), 20);
    EXPECT_TRUE(t.label(i).isConnected());
    EXPECT_TRUE(t.label(i).font().bold);
    EXPECT_EQ(t.label(i).background(), QColor(Qt::transparent));
    // The same point again: the text only.
    p.text = QStringLiteral("VALVE");
    p.font.bold = false;
    t.drop(p, at.x(), at.y());
    EXPECT_EQ(t.findLabel(QStringLiteral("Dropped"), i + 1), 0);
    EXPECT_EQ(t.label(i).text(), "VALVE");
    EXPECT_TRUE(t.label(i).font().bold);
    // During the chart's own action nothing.
    f.Data().ChartActionBusy = -1;
    const QPoint other = pixelOf(t, 5, 5);
    t.drop(p, other.x(), other.y());
    EXPECT_EQ(t.findLabel(QStringLiteral("Dropped"), i + 1), 0);
}

namespace {

// A file loaded through the trend loaders into a shown window, by the program's registration.
class LoadedCursorWindowTest : public RegisteredWindowTest {
protected:
    // Pixels of colour c within `reach` pixels of p in the chart widget's picture.
    static int inkNear(QWidget& chart, QPointF p, const QColor& c, int reach = 4)
    {
        return testsupport::inkNear(chart, p, c, reach);
    }
    // A left click on the trend chart widget as the user gives it: the pointer comes, then the click.
    static void clickChart(frmScrollTime& f, QPoint at)
    {
        QWidget* w = f.Chart2D1[0];
        QTest::mouseMove(w, at);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
};

} // namespace

// A file of one record: in each display its record is drawn as a point in its pen's colour, and a
// click on the chart in cursor mode A or B places that cursor on the record.
TEST_F(LoadedCursorWindowTest, AFileOfOneRecordIsDrawnAsAPointAndTakesBothCursors)
{
    // 50.3 and 52.7: both within the value axis, clear of its ends.
    const gen::VdPlan plan = testsupport::vdPlan(2, 1, "LINE-1", [](int32_t, int32_t c) {
        return gen::Sample::raw(uint16_t(c == 0 ? 503 : 527), 0);
    });
    frmScrollTime& f = loadFiles({writeVd(plan, QStringLiteral("one.vd3"))});
    TrendWindowData& d = f.Data();
    ASSERT_EQ(d.RecordCount, 1);
    const struct {
        const char* what;
        int mode; // the Display menu's item
    } displays[] = {{"horizontal", 0}, {"vertical", 1}, {"circular", 2}, {"horizontal again", 0}};
    for (const auto& display : displays) {
        SCOPED_TRACE(display.what);
        if (f.DisplayMode() != display.mode) {
            QAction* item = f.CommandBars()->Item("formChange", display.mode);
            ASSERT_NE(item, nullptr);
            item->trigger();
            settle();
        }
        ASSERT_EQ(f.DisplayMode(), display.mode);
        chart::Chart2D& t = f.TrendChart();
        t.layout();
        // Each channel's one value stands where the chart places its record, in the pen's colour
        // (with no cursor line over it).
        d.MarkerPos[1] = d.MarkerPos[2] = 0;
        t.series(d.ChannelCount + 1).setDisplay(chart::Hide);
        t.series(d.ChannelCount + 2).setDisplay(chart::Hide);
        t.layout();
        testsupport::shot(*f.Chart2D1[0], QStringLiteral("one-record-%1.png").arg(display.what));
        QPointF at[3];
        for (int ch = 1; ch <= 2; ++ch) {
            ASSERT_TRUE(t.dataToPixel(t.x(ch, 1), t.y(ch, 1), at[ch])) << "channel " << ch << " has no place";
            // A dot to be seen: more than the speck of a line's width.
            EXPECT_GE(inkNear(*f.Chart2D1[0], at[ch], t.series(ch).line().color), 16) << "channel " << ch;
        }
        // Cursor A by a click beside the record, cursor B by one on it.
        f.Toolbar2Button(6)->trigger();
        ASSERT_EQ(d.CursorModeA, -1);
        clickChart(f, (at[2] + QPointF(display.mode == 1 ? 0 : 6, display.mode == 1 ? 6 : 0)).toPoint());
        EXPECT_EQ(d.MarkerPos[1], 1);
        f.Toolbar2Button(7)->trigger();
        ASSERT_EQ(d.CursorModeB, -1);
        clickChart(f, at[1].toPoint());
        EXPECT_EQ(d.MarkerPos[2], 1);
        // The readout's cursor columns give the record's time and values, A - B nothing apart.
        const platform::GridModel& g = *f.vaSpread2->grid();
        EXPECT_EQ(g.text(6, 2), "8:00:00");
        EXPECT_EQ(g.text(7, 2), "8:00:00");
        EXPECT_EQ(g.text(6, 3), "50.3");
        EXPECT_EQ(g.text(7, 4), "52.7");
        EXPECT_EQ(g.text(8, 3), "0.0");
        // Both lines are drawn through the record.
        const int n = d.ChannelCount;
        EXPECT_EQ(t.series(n + 1).display(), chart::Show);
        EXPECT_EQ(t.series(n + 2).display(), chart::Show);
        EXPECT_EQ(t.x(n + 2, 2), t.x(1, 1));
        f.Toolbar2Button(7)->trigger(); // cursor mode off
        ASSERT_EQ(d.CursorModeB, 0);
    }
    testsupport::shot(f, QStringLiteral("one-record.png"));
}
