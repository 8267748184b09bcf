// The mouse on trend windows offscreen, wired by the program's own hook registration: rubber
// bands of time and values with their refusals and the history limit, the chart's own zoom drag,
// swapped axes, the band's picture, bad drops and clicks, and the hover readout (record under
// the pointer, crosshair, pointer shapes, the box of near channels, the bar value label).
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "trend/interaction/ui/chartmouse.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/trendlabels.h"
#include "trend/window/ui/ztfload.h"
#include "tests/support/localeguard.h"

#include <QAction>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace {

using ScrollTM::TrendWindows;

class ChartMouseTest : public CellsWindowTest {
protected:
    void SetUp() override
    {
        CellsWindowTest::SetUp();
        savedLang_ = LangIndex;
        savedLevels_ = G.AlarmLevelCount;
        ScrollTM::HoverAnchorPos() = QPoint(-1000, -1000);
        ScrollTM::HoverPointerStill() = 0;
    }
    void TearDown() override
    {
        LangIndex = savedLang_;
        G.AlarmLevelCount = savedLevels_;
        recorder::setLocale({});
        CellsWindowTest::TearDown();
    }
    // Window w as the loaders leave it: cells[ch - 1][r - 1] the value texts (empty: a hole).
    frmScrollTime& loaded(int w, const std::vector<std::vector<QString>>& cells, int32_t interval = 1000)
    {
        frmScrollTime& f = CellsWindowTest::loaded(w, cells, interval);
        etc::ShowTrendControls(f);
        f.Data().InUpdate = 0;
        f.TrendChart().layout();
        return f;
    }
    static std::vector<QString> ramp(int records, double start, double step)
    {
        std::vector<QString> v;
        for (int r = 0; r < records; ++r)
            v.push_back(QString::number(start + r * step));
        return v;
    }
    static std::vector<QString> flat(int records, const QString& value) { return std::vector<QString>(size_t(records), value); }
    static QPoint pixelOf(const chart::Chart2D& c, double x, double y)
    {
        QPointF p;
        EXPECT_TRUE(c.dataToPixel(x, y, p));
        return p.toPoint();
    }
    static void drag(chart::Chart2D& c, int button, QPoint from, QPoint to)
    {
        c.mouseMove(0, 0, from.x(), from.y());
        c.mousePress(button, 0, from.x(), from.y());
        c.mouseMove(button, 0, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        c.mouseMove(button, 0, to.x(), to.y());
        c.mouseRelease(button, 0, to.x(), to.y());
    }
    // A pointer that comes to rest at p, then the hover timer's tick.
    static void restAt(frmScrollTime& f, int index, QPoint p)
    {
        chart::Chart2D& c = index == 1 ? f.BarChart() : f.TrendChart();
        c.mouseMove(0, 0, p.x() + 40, p.y());
        c.mouseMove(0, 0, p.x(), p.y()); // a new anchor: the box hides
        c.mouseMove(0, 0, p.x(), p.y()); // still: the timer runs
        EXPECT_TRUE(f.Timer1->isActive());
        ScrollTM::HoverTimerTick(f);
        EXPECT_FALSE(f.Timer1->isActive());
    }
    static QImage picture(const chart::Chart2D& c)
    {
        QImage img(c.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        c.render(p);
        return img;
    }
    static trend::TimeAxisState& zoom(frmScrollTime& f) { return f.Data().TimeAxis; }
    static QString readout(frmScrollTime& f) { return f.Text1->property("readoutText").toString(); }

private:
    int16_t savedLang_ = 1;
    int32_t savedLevels_ = 0;
};

// ---------- rubber band ----------

TEST_F(ChartMouseTest, TimeBandPushesOneLevelWithTheValuesKept)
{
    frmScrollTime& f = loaded(1, {ramp(20, 0, 1), ramp(20, 50, 2)});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    const double ymin = t.axis(chart::AxisId::Y).min(), ymax = t.axis(chart::AxisId::Y).max();
    const double ymid = (ymin + ymax) / 2;
    EXPECT_EQ(d.ChartSetup.ViewUntouched, -1);

    // The same spot: no level, nothing shown differently.
    drag(t, 1, pixelOf(t, 4, ymid), pixelOf(t, 4, ymid));
    EXPECT_EQ(zoom(f).ZoomLevel, 0);
    EXPECT_EQ(zoom(f).ShownLast, 20);
    EXPECT_EQ(d.BandMode, 0);
    EXPECT_EQ(d.ChartSetup.ViewUntouched, 0);

    // Records 3 to 10: one level, the Y range as shown, the buttons on, the band gone.
    drag(t, 1, pixelOf(t, 2, ymid), pixelOf(t, 9, ymid));
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(zoom(f).Range(1, 1), 3);
    EXPECT_EQ(zoom(f).Range(1, 2), 10);
    EXPECT_EQ(zoom(f).Axis(1, 1), ymin);
    EXPECT_EQ(zoom(f).Axis(1, 2), ymax);
    EXPECT_EQ(zoom(f).ShownFirst, 3);
    EXPECT_EQ(zoom(f).ShownLast, 10);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1); // the older name follows
    EXPECT_TRUE(f.Toolbar2Button(1)->isEnabled());
    EXPECT_TRUE(f.Toolbar2Button(2)->isEnabled());
    EXPECT_TRUE(t.band().isEmpty());
    EXPECT_TRUE(t.marker(QStringLiteral("X"))->isShown());
    EXPECT_EQ(d.BandMode, 0);

    // Right to left selects the same records.
    f.ZoomBack();
    t.layout();
    drag(t, 1, pixelOf(t, 9, ymid), pixelOf(t, 2, ymid));
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(zoom(f).Range(1, 1), 3);
    EXPECT_EQ(zoom(f).Range(1, 2), 10);

    // Two records apart is too short: refused, the level falls back.
    f.ZoomBack();
    t.layout();
    drag(t, 1, pixelOf(t, 5, ymid), pixelOf(t, 6, ymid));
    EXPECT_EQ(zoom(f).ZoomLevel, 0);
    EXPECT_TRUE(t.band().isEmpty());
}

// A comment whose point a zoom brings near the right edge stands to the left of its point
// (inside the chart area, not cut at its edge), and to the right again once the zoom is left.
TEST_F(ChartMouseTest, AZoomTurnsACommentNearTheRightEdgeToTheLeftOfItsPoint)
{
    frmScrollTime& f = loaded(1, {ramp(300, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 150, 50, QStringLiteral("File 3 start"));
    int label = 0;
    for (int i = 1; i <= t.labelCount() && !label; ++i)
        label = t.label(i).name() == QLatin1String("Message") ? i : 0;
    ASSERT_GT(label, 0);
    f.Form_Resize();
    EXPECT_EQ(t.label(label).anchor(), chart::AnchorEast);
    const double ymid = (t.axis(chart::AxisId::Y).min() + t.axis(chart::AxisId::Y).max()) / 2;

    // Records 101 to 152: the comment's record lies two records short of the right end.
    drag(t, 1, pixelOf(t, 100, ymid), pixelOf(t, 151, ymid));
    ASSERT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(t.label(label).anchor(), chart::AnchorWest);
    const QRect area = t.chartAreaRect();
    EXPECT_LE(t.label(label).box().right(), area.right());
    EXPECT_GE(t.label(label).box().left(), area.left());

    f.ZoomBack();
    EXPECT_EQ(t.label(label).anchor(), chart::AnchorEast);
}

TEST_F(ChartMouseTest, ValueBandAndItsRefusals)
{
    frmScrollTime& f = loaded(1, {ramp(20, 0, 1), flat(20, "40")});
    chart::Chart2D& t = f.TrendChart();
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(50);
    t.layout();
    // From the value 5 down to 15: the values between the nearest points, records as shown.
    drag(t, 2, pixelOf(t, 10, 15), pixelOf(t, 10, 5));
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(zoom(f).Axis(1, 1), 15);
    EXPECT_EQ(zoom(f).Axis(1, 2), 5);
    EXPECT_EQ(zoom(f).Range(1, 1), 1);
    EXPECT_EQ(zoom(f).Range(1, 2), 20);
    EXPECT_DOUBLE_EQ(t.axis(chart::AxisId::Y).min(), 5);
    EXPECT_DOUBLE_EQ(t.axis(chart::AxisId::Y).max(), 15);
    EXPECT_TRUE(t.band().isEmpty());

    // Both ends on the flat channel: equal values, refused.
    f.ZoomReset();
    t.layout();
    drag(t, 2, pixelOf(t, 3, 40), pixelOf(t, 12, 40));
    EXPECT_EQ(zoom(f).ZoomLevel, 0);

    // Multi scale: a right drag does nothing; a left one still bands.
    f.Data().MultiScaleTable.ScaleType = 2;
    drag(t, 2, pixelOf(t, 10, 15), pixelOf(t, 10, 5));
    EXPECT_EQ(zoom(f).ZoomLevel, 0);
    EXPECT_EQ(f.Data().BandMode, 0);
    drag(t, 1, pixelOf(t, 2, 20), pixelOf(t, 9, 20));
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
}

TEST_F(ChartMouseTest, HistoryLimitAndBandsThatDoNotStart)
{
    frmScrollTime& f = loaded(1, {ramp(30, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    trend::TimeAxisState& st = zoom(f);
    for (int L = 1; L <= 98; ++L)
        st.StoreLevel(L, 1, 30, st.Axis(0, 1), st.Axis(0, 2));
    f.SetZoom(98);
    t.layout();
    const double y = t.axis(chart::AxisId::Y).min() + 1;
    drag(t, 1, pixelOf(t, 2, y), pixelOf(t, 20, y));
    EXPECT_EQ(st.ZoomLevel, 99);
    EXPECT_EQ(st.ZoomLimitReached, 0);

    // At 99 a press refuses, the limit is held, and a dragging move reads out instead.
    t.layout();
    const QPoint a = pixelOf(t, 5, y), b = pixelOf(t, 15, y);
    t.mouseMove(0, 0, a.x(), a.y());
    t.mousePress(1, 0, a.x(), a.y());
    EXPECT_EQ(st.ZoomLimitReached, -1);
    EXPECT_EQ(d.BandMode, 0);
    EXPECT_EQ(d.TimeAxis.ZoomLimitReached, -1);
    t.mouseMove(1, 0, b.x(), b.y());
    EXPECT_EQ(d.PointerX, b.x());
    t.mouseRelease(1, 0, b.x(), b.y());
    EXPECT_EQ(st.ZoomLevel, 99);
    // Zoom back clears the limit; at level 100 (other pushes reach it) a press refuses again.
    f.ZoomBack();
    EXPECT_EQ(st.ZoomLimitReached, 0);
    st.StoreLevel(99, 1, 30, st.Axis(0, 1), st.Axis(0, 2));
    st.StoreLevel(100, 1, 30, st.Axis(0, 1), st.Axis(0, 2));
    f.SetZoom(100);
    t.layout();
    drag(t, 1, pixelOf(t, 2, y), pixelOf(t, 20, y));
    EXPECT_EQ(st.ZoomLevel, 100);
    EXPECT_EQ(st.ZoomLimitReached, -1);
    f.ZoomReset();
    t.layout();

    // Cursor mode, circular display and the action tool: no band.
    const int type = t.chartType();
    struct Case {
        const char* name;
        std::function<void()> on, off;
    } cases[] = {
        {"cursor mode A", [&] { d.CursorModeA = -1; }, [&] { d.CursorModeA = 0; }},
        {"cursor mode B", [&] { d.CursorModeB = -1; }, [&] { d.CursorModeB = 0; }},
        {"circular", [&] { t.setChartType(chart::Polar); }, [&] { t.setChartType(type); }},
        {"action tool", [&] { d.ActionToolActive = -1; }, [&] { d.ActionToolActive = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.layout();
        const QPoint p = pixelOf(t, 2, y), q = pixelOf(t, 20, y);
        c.on();
        drag(t, 1, p, q);
        EXPECT_EQ(st.ZoomLevel, 0);
        EXPECT_TRUE(t.band().isEmpty());
        c.off();
    }

    // The second release of a double-click bands nothing and clears the flag.
    t.layout();
    const QPoint p = pixelOf(t, 2, y), q = pixelOf(t, 20, y);
    t.mouseMove(0, 0, p.x(), p.y());
    t.mousePress(1, 0, p.x(), p.y());
    t.mouseRelease(1, 0, p.x(), p.y());
    t.mouseDoubleClick(1, 0, p.x(), p.y());
    EXPECT_EQ(d.ChartDoubleClicked, -1);
    t.mouseMove(1, 0, q.x(), q.y());
    t.mouseRelease(1, 0, q.x(), q.y());
    EXPECT_EQ(d.ChartDoubleClicked, 0);
    EXPECT_EQ(st.ZoomLevel, 0);

    // A left press outside the chart area stops the move handling until the release.
    t.mouseMove(0, 0, q.x(), q.y());
    t.mousePress(1, 0, 1, 1);
    EXPECT_EQ(d.MouseTrackingOn, 0);
    t.mouseMove(1, 0, p.x(), p.y());
    EXPECT_EQ(d.PointerX, q.x());
    t.mouseRelease(1, 0, p.x(), p.y());
    EXPECT_EQ(d.MouseTrackingOn, -1);
}

TEST_F(ChartMouseTest, SwappedAxesTurnBothBands)
{
    frmScrollTime& f = loaded(1, {ramp(20, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    t.setSwapped(true);
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(20);
    t.layout();
    // The time band runs along the vertical axis.
    const QPoint a = pixelOf(t, 2, 10), b = pixelOf(t, 12, 10);
    EXPECT_EQ(a.x(), b.x());
    t.mouseMove(0, 0, a.x(), a.y());
    t.mousePress(1, 0, a.x(), a.y());
    const QRect line = t.band();
    EXPECT_EQ(line.top(), line.bottom());
    EXPECT_EQ(line.left(), f.Data().PlotArea.PlotLeft);
    t.mouseMove(1, 0, b.x(), b.y());
    EXPECT_NEAR(t.band().width(), line.width(), 1);
    EXPECT_GT(t.band().height(), 10);
    t.mouseRelease(1, 0, b.x(), b.y());
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(zoom(f).Range(1, 1), 3);
    EXPECT_EQ(zoom(f).Range(1, 2), 13);
    // The value band along the horizontal one.
    f.ZoomReset();
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(20);
    t.layout();
    drag(t, 2, pixelOf(t, 10, 4), pixelOf(t, 10, 14));
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(zoom(f).Axis(1, 1), 4);
    EXPECT_EQ(zoom(f).Axis(1, 2), 14);
}

TEST_F(ChartMouseTest, TheBandIsDrawnOverTheChartAndErasedWithoutATrace)
{
    frmScrollTime& f = loaded(1, {ramp(40, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    const double y = t.axis(chart::AxisId::Y).min() + 3;
    const QPoint a = pixelOf(t, 10, y), b = pixelOf(t, 30, y);
    t.mouseMove(0, 0, a.x(), a.y());
    const QImage before = picture(t);
    t.image();
    const long long renders = t.renderCount();
    t.mousePress(1, 0, a.x(), a.y());
    t.mouseMove(1, 0, b.x(), b.y());
    EXPECT_GT(t.band().width(), 50) << f.Data().BandLeft << " " << f.Data().BandRight << " " << f.Data().BandMode;
    const QImage during = picture(t);
    EXPECT_NE(during, before);
    // Inside the band the chart shows inverted.
    const QPoint inside((a.x() + b.x()) / 2, a.y() - 20);
    EXPECT_EQ(during.pixelColor(inside).red(), 255 - before.pixelColor(inside).red());
    EXPECT_EQ(t.renderCount(), renders); // moving the band redraws no series
    // Back beside the press: refused on release, and the picture is the one before.
    t.mouseMove(1, 0, a.x() + 1, a.y());
    t.mouseRelease(1, 0, a.x() + 1, a.y());
    EXPECT_EQ(zoom(f).ZoomLevel, 0);
    EXPECT_EQ(picture(t), before);
}

TEST_F(ChartMouseTest, TheChartsOwnZoomDragBecomesALevel)
{
    frmScrollTime& f = loaded(1, {ramp(50, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    std::vector<int> commands;
    frmScrollTime::Hooks().ExecChartCommand = [&commands](frmScrollTime&, int c) { commands.push_back(c); };
    t.addActionMap(chart::MsgLeftDown, 0, 0, chart::ActZoomStart);
    t.addActionMap(chart::MsgMouseMove, 1, 0, chart::ActZoomUpdate);
    t.addActionMap(chart::MsgLeftUp, 0, 0, chart::ActZoomEnd);
    const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    auto zoomDrag = [&](double x1, double x2) {
        t.layout();
        const QPoint a = pixelOf(t, x1, y.max() - (y.max() - y.min()) * 0.1);
        const QPoint b = pixelOf(t, x2, y.min() + (y.max() - y.min()) * 0.1);
        t.mousePress(1, 0, a.x(), a.y());
        EXPECT_EQ(f.Data().ChartActionBusy, -1);
        t.mouseMove(1, 0, b.x(), b.y());
        t.mouseRelease(1, 0, b.x(), b.y());
        EXPECT_EQ(f.Data().ChartActionBusy, 0);
        EXPECT_EQ(f.Data().BandMode, 0); // the press was the chart's, not a band's
    };
    zoomDrag(10, 30);
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_NEAR(zoom(f).Range(1, 1), 11, 1);
    EXPECT_NEAR(zoom(f).Range(1, 2), 31, 1);
    EXPECT_EQ(zoom(f).ShownFirst, zoom(f).Range(1, 1));
    EXPECT_LT(zoom(f).Axis(1, 2), zoom(f).Axis(0, 2));
    EXPECT_TRUE(commands.empty());

    // A drag that starts at the first record: zoom reset through the chart commands.
    f.ZoomBack();
    zoomDrag(-0.4, 20);
    EXPECT_EQ(commands, std::vector<int>{2});
    EXPECT_EQ(zoom(f).ZoomLevel, 0);

    // At level 100 the top level is overwritten.
    trend::TimeAxisState& st = zoom(f);
    for (int L = 1; L <= 100; ++L)
        st.StoreLevel(L, 1, 50, st.Axis(0, 1), st.Axis(0, 2));
    f.SetZoom(100);
    zoomDrag(10, 30);
    EXPECT_EQ(st.ZoomLevel, 100);
    EXPECT_NEAR(st.Range(100, 1), 11, 1);
    EXPECT_EQ(st.Range(99, 1), 1);

    // Without the zoom map the action's end changes no level.
    t.removeActionMap(chart::MsgMouseMove, 1, 0);
    t.addActionMap(chart::MsgMouseMove, 1, 0, chart::ActTranslate);
    ScrollTM::ChartActionEnd(f, 0);
    EXPECT_EQ(st.ZoomLevel, 100);
    EXPECT_EQ(f.Data().ChartActionBusy, 0);
}

TEST_F(ChartMouseTest, RightPressesOpenTheMenusOnlyOutsideThePlot)
{
    frmScrollTime& f = loaded(1, {ramp(20, 0, 1)});
    int menus = 0;
    TrendCommandBars::SetPopupHandler([&menus](QMenu&, const QPoint&) -> QAction* {
        ++menus;
        return nullptr;
    });
    chart::Chart2D& t = f.TrendChart();
    f.Data().BandLeft = 10;
    const QRect plot = t.plotRect();
    t.mousePress(2, 0, plot.left() - 10, plot.center().y());
    t.mouseRelease(2, 0, plot.left() - 10, plot.center().y());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(f.Data().BandLeft, -1); // the band is forgotten
    EXPECT_EQ(f.Data().BandMode, 0);
    TrendCommandBars::SetPopupHandler({});
}

TEST_F(ChartMouseTest, ALoadForgetsTheBandThroughTheRegisteredStep)
{
    frmScrollTime& f = loaded(1, {ramp(20, 0, 1)});
    ScrollTM::SetBandRect(f, 5, 6, 7, 8);
    ScrollTM::DrawBand(f);
    EXPECT_FALSE(f.TrendChart().band().isEmpty());
    EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(1), -1);
    EXPECT_EQ(f.Data().BandLeft, -1);
    EXPECT_EQ(f.Data().BandInvertRect[3], -1);
    EXPECT_TRUE(f.TrendChart().band().isEmpty());
}

TEST_F(ChartMouseTest, BadDropsAndClicksWhileTheActionToolIsOn)
{
    frmScrollTime& f = loaded(1, {ramp(20, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    const QPoint at = pixelOf(t, 5, 5);
    // A payload that does not decode: nothing.
    QMimeData mime;
    mime.setData(chart::DropPayload::mimeType(), QByteArray("\x01\x02garbage", 9));
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.Chart2D1[0], &drop);
    EXPECT_EQ(t.findLabel(QStringLiteral("Dropped")), 0);
    // With the action tool on, drops and clicks do nothing.
    f.Data().ActionToolActive = -1;
    chart::DropPayload p;
    p.text = QStringLiteral("T");
    t.drop(p, at.x(), at.y());
    EXPECT_EQ(t.findLabel(QStringLiteral("Dropped")), 0);
    f.Data().CursorModeA = -1;
    f.Data().PointerX = at.x();
    f.Data().PointerY = at.y();
    ScrollTM::ChartClick(f, 0);
    EXPECT_EQ(f.Data().MarkerPos[1], 0);
    f.Data().ActionToolActive = 0;
    ScrollTM::ChartClick(f, 0);
    EXPECT_EQ(f.Data().MarkerPos[1], 6);
}

// The right button inside the plot never places or moves a cursor, whatever cursor mode is on:
// its press, moves and release leave both cursors, their lines and the readout as they were, and
// nothing in a cursor's colour stands across the plot but that cursor's line (the crosshair,
// drawn as the cursor's line, does not stay where the right button pressed, nor once the pointer
// has left the chart). Without a cursor mode the same drag is a value band.
TEST_F(ChartMouseTest, TheRightButtonNeverPlacesOrMovesACursor)
{
    frmScrollTime& f = loaded(1, {ramp(200, 0, 1), ramp(200, 100, -0.25)});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    const int n = d.ChannelCount;
    QAction* modeA = f.Toolbar2Button(6);
    QAction* modeB = f.Toolbar2Button(7);
    auto click = [&](int32_t record) {
        const QPoint p = pixelOf(t, record - 1, t.y(1, record));
        t.mouseMove(0, 0, p.x(), p.y());
        t.mousePress(1, 0, p.x(), p.y());
        t.mouseRelease(1, 0, p.x(), p.y());
    };
    modeA->trigger();
    click(50);
    modeB->trigger();
    click(120);
    ASSERT_EQ(d.MarkerPos[1], 50);
    ASSERT_EQ(d.MarkerPos[2], 120);
    platform::GridModel& g = *f.vaSpread2->grid();
    const QString timeA = g.text(6, 2), timeB = g.text(7, 2);
    ASSERT_FALSE(timeA.isEmpty());
    ASSERT_FALSE(timeB.isEmpty());
    // Columns of the plot in which colour c runs down most of the plot.
    auto columnsOf = [&](const QColor& c) {
        const QImage img = picture(t);
        const QRect plot = t.plotRect();
        std::vector<int> columns;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            int run = 0;
            for (int y = plot.top(); y <= plot.bottom(); ++y)
                run += img.pixelColor(x, y) == c ? 1 : 0;
            if (run > plot.height() * 3 / 4)
                columns.push_back(x);
        }
        return columns;
    };
    auto onlyAt = [&](const QColor& c, int32_t record, const std::string& what) {
        const double at = pixelOf(t, record - 1, t.y(1, record)).x();
        const std::vector<int> columns = columnsOf(c);
        EXPECT_FALSE(columns.empty()) << what;
        for (int x : columns)
            EXPECT_LE(std::abs(x - at), 2) << what << ": a line in the cursor's colour at " << x << ", the cursor at " << at;
    };
    const double ymin = t.axis(chart::AxisId::Y).min(), ymax = t.axis(chart::AxisId::Y).max();
    for (QAction* mode : {modeA, modeB}) {
        if (!mode->isChecked())
            mode->trigger();
        const std::string what = mode == modeA ? "cursor mode A" : "cursor mode B";
        // Press at record 80, move with the button down to record 90, release there.
        const QPoint from = pixelOf(t, 79, ymin + (ymax - ymin) * 0.7), to = pixelOf(t, 89, ymin + (ymax - ymin) * 0.3);
        t.mouseMove(0, 0, from.x(), from.y());
        t.mousePress(2, 0, from.x(), from.y());
        t.mouseMove(2, 0, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2);
        t.mouseMove(2, 0, to.x(), to.y());
        t.mouseRelease(2, 0, to.x(), to.y());
        EXPECT_EQ(d.MarkerPos[1], 50) << what;
        EXPECT_EQ(d.MarkerPos[2], 120) << what;
        EXPECT_EQ(t.x(n + 1, 1), 49) << what;
        EXPECT_EQ(t.x(n + 2, 1), 119) << what;
        EXPECT_EQ(g.text(6, 2), timeA) << what;
        EXPECT_EQ(g.text(7, 2), timeB) << what;
        EXPECT_EQ(zoom(f).ZoomLevel, 0) << what << ": no band in a cursor mode";
        onlyAt(t.series(n + 1).line().color, 50, what + ", line A");
        onlyAt(t.series(n + 2).line().color, 120, what + ", line B");
    }
    // The crosshair follows the pointer over the chart and goes when it leaves.
    const QPoint over = pixelOf(t, 99, (ymin + ymax) / 2);
    t.mouseMove(0, 0, over.x(), over.y());
    ASSERT_TRUE(t.marker(QStringLiteral("X"))->isShown());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.Chart2D1[0], &leave);
    EXPECT_FALSE(t.marker(QStringLiteral("X"))->isShown());
    onlyAt(t.series(n + 2).line().color, 120, "after the pointer left");

    // No cursor mode: the right drag inside the plot is a value band.
    modeB->trigger();
    ASSERT_FALSE(modeA->isChecked() || modeB->isChecked());
    drag(t, 2, pixelOf(t, 79, ymin + (ymax - ymin) * 0.7), pixelOf(t, 89, ymin + (ymax - ymin) * 0.3));
    EXPECT_EQ(zoom(f).ZoomLevel, 1);
    EXPECT_EQ(d.MarkerPos[1], 50);
    EXPECT_EQ(d.MarkerPos[2], 120);
}

TEST_F(ChartMouseTest, ACursorClickOnTheThirdRevolution)
{
    frmScrollTime& f = loaded(1, {ramp(1080, 0, 0.01)});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    // The chart holds the 360 points of the revolution shown.
    std::vector<double> ys(360, 5.0);
    t.series(1).setYValues(ys.data(), 360);
    t.setChartType(chart::Polar);
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(10);
    d.CurrentTurn = 3;
    d.CursorModeA = -1;
    t.layout();
    const QPoint p = pixelOf(t, 9, 5);
    t.mouseMove(0, 0, p.x(), p.y());
    t.mousePress(1, 0, p.x(), p.y());
    t.mouseRelease(1, 0, p.x(), p.y());
    EXPECT_EQ(d.MarkerPos[1], 730);
}

// ---------- hover readout ----------

TEST(HoverTexts, RoundAndPadToThePensDecimals)
{
    struct Case {
        double v;
        int decimals;
        QChar sep;
        const char* text;
    } cases[] = {
        {12.3456, 2, u'.', "12.35"},   {12.0, 2, u'.', "12.00"},   {12.5, 0, u'.', "13"},  {7.0, 0, u'.', "7"},
        {12.5, 3, u'.', "12.500"},     {12.0, 4, u'.', "12.0000"}, {-3.75, 1, u'.', "-3.8"},
        {12.3456, 2, u',', "12,35"},   {1.5e-5, 5, u'.', "0.00002"}, {5300000.0001, 4, u'.', "5300000.0001"},
        {5300000.0003, 4, u',', "5300000,0003"}, {1.234567890123e-10, 22, u'.', "0.0000000001234567890123"},
        {2e-20, 20, u'.', "0.00000000000000000002"}, {0.00001, 8, u'.', "0.00001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollTM::HoverValueText(c.v, c.decimals, c.sep), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(ScrollTM::TrimNulText(QString::fromUtf16(u"  degC\0\0 ", 9)), "degC");
}

// The readout reads a value as the other windows read it, every digit its pen keeps, rounded (not
// the single's seven digits cut), in a box as wide as its widest line.
TEST_F(ChartMouseTest, ReadoutOfValuesOfManyDigits)
{
    frmScrollTime& f = loaded(1, {flat(10, "5300000.0001"), flat(10, "5300000.0003"), flat(10, "1.234567890123E-10")});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    d.PenSettings.Decimals[1] = d.PenSettings.Decimals[2] = 4;
    d.PenSettings.Decimals[3] = 22; // as the CSV loader gives that field
    LangIndex = 0;
    t.axis(chart::AxisId::Y).setMin(5299990);
    t.axis(chart::AxisId::Y).setMax(5300010);
    t.layout();
    restAt(f, 0, pixelOf(t, 5, 5300000));
    ASSERT_TRUE(f.Text1->isVisible());
    EXPECT_EQ(readout(f), "CH1 \r\n5300000.0001 degC\r\nCH2 \r\n5300000.0003 \r\n");

    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(2.5e-10);
    t.layout();
    restAt(f, 0, pixelOf(t, 5, 1.23e-10));
    ASSERT_TRUE(f.Text1->isVisible());
    const QString line = QStringLiteral("0.0000000001234567890123 ");
    EXPECT_EQ(readout(f), "CH3 \r\n" + line + "\r\n");
    // Its whole line inside the box, frame and margins beside it.
    const int room = f.Text1->contentsRect().width();
    EXPECT_GE(room, QFontMetrics(f.Text1->font()).horizontalAdvance(line.trimmed()));
}

TEST_F(ChartMouseTest, ReadoutOfChannelsNearThePointer)
{
    // Channel 1 at 5.00, channel 2 at 5.05, channel 3 far off; channel 1 has a hole at record 4.
    std::vector<QString> one = flat(10, "5"), two = flat(10, "5.05"), three = flat(10, "8");
    one[3] = QString();
    frmScrollTime& f = loaded(1, {one, two, three});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(10);
    t.layout();
    LangIndex = 0;
    G.AlarmLevelCount = 4;

    const QPoint near = pixelOf(t, 5, 5.02);
    restAt(f, 0, near);
    ASSERT_TRUE(f.Text1->isVisible());
    EXPECT_EQ(readout(f), "CH1 \r\n5.00 degC\r\nCH2 \r\n5.05 \r\n");
    EXPECT_EQ(f.Text1->height(), 48); // 720 twips
    EXPECT_EQ(f.Text1->palette().color(QPalette::Window), QColor(0x80, 0xFF, 0x80));
    const QPoint chartPos = f.Chart2D1[0]->pos();
    EXPECT_EQ(f.Text1->pos(), chartPos + QPoint(near.x() + 13, near.y() - 20));
    EXPECT_TRUE(f.lblDateTemp->text().endsWith(QStringLiteral(":00:05")));

    // Channel 2 in alarm at that record: light red. English: 400 twips a channel.
    d.AlarmStates.set(2, 6, 3, 1);
    LangIndex = 1;
    ScrollTM::HoverTimerTick(f);
    EXPECT_EQ(f.Text1->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(f.Text1->height(), 53);

    // A move of more than 5 pixels hides the box and stops the timer.
    t.mouseMove(0, 0, near.x() + 12, near.y());
    EXPECT_FALSE(f.Text1->isVisible());
    EXPECT_FALSE(f.Timer1->isActive());

    // Between the channels: nothing listed, the box hidden.
    restAt(f, 0, pixelOf(t, 5, 6.5));
    EXPECT_FALSE(f.Text1->isVisible());

    // The hole at record 4 is passed over; channel 2 is still listed.
    restAt(f, 0, pixelOf(t, 3, 5.02));
    EXPECT_EQ(readout(f), "CH2 \r\n5.05 \r\n");

    // Texts that do not convert: row -1, nothing listed, hidden.
    ScrollTM::ShowHoverReadout(f, QStringLiteral("xx"), QStringLiteral("yy"), 0, near.x(), near.y());
    EXPECT_FALSE(f.Text1->isVisible());
    // Without a handed-over point the texts give the record (4, the last rest).
    ScrollTM::ShowHoverReadout(f, d.HoverDate, d.HoverTime, d.HoverTenths, near.x(), near.y());
    EXPECT_EQ(readout(f), "CH2 \r\n5.05 \r\n");

    // Logarithmic Y axis: no readout at all, the box as it was.
    t.axis(chart::AxisId::Y).setLogarithmic(true);
    ScrollTM::ShowHoverReadout(f, QString(), QString(), 0, near.x(), near.y(), 6);
    EXPECT_TRUE(f.Text1->isVisible());
}

TEST_F(ChartMouseTest, SwappedAndReversedAxes)
{
    frmScrollTime& f = loaded(1, {flat(10, "5"), flat(10, "5.05")});
    chart::Chart2D& t = f.TrendChart();
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(10);
    t.layout();
    // 0.085 below channel 1: inside 1 % of the span, outside 0.7 %.
    restAt(f, 0, pixelOf(t, 5, 4.915));
    EXPECT_EQ(readout(f), "CH1 \r\n5.00 degC\r\n");
    t.setSwapped(true);
    t.layout();
    restAt(f, 0, pixelOf(t, 5, 4.915));
    EXPECT_FALSE(f.Text1->isVisible());
    restAt(f, 0, pixelOf(t, 5, 5.02));
    EXPECT_EQ(readout(f), "CH1 \r\n5.00 degC\r\nCH2 \r\n5.05 \r\n");
    // Reversed: the value under the pointer is mirrored within the range.
    t.setSwapped(false);
    t.axis(chart::AxisId::Y).setReversed(true);
    t.layout();
    restAt(f, 0, pixelOf(t, 5, 5.02));
    EXPECT_EQ(readout(f), "CH1 \r\n5.00 degC\r\nCH2 \r\n5.05 \r\n");
}

TEST_F(ChartMouseTest, CrosshairLabelsAndPointerShapes)
{
    frmScrollTime& f = loaded(1, {ramp(10, 0, 1)});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    t.axis(chart::AxisId::X).setMin(-3); // room before the first record
    t.axis(chart::AxisId::X).setMax(12);
    t.layout();
    chart::ChartMarker* x = t.marker(QStringLiteral("X"));
    QWidget* w = f.Chart2D1[0];

    const QPoint on = pixelOf(t, 4, 4);
    t.mouseMove(0, 0, on.x(), on.y());
    EXPECT_FALSE(f.lblDateTemp->text().isEmpty());
    EXPECT_TRUE(x->isShown());
    EXPECT_NEAR(x->value(), 4, 0.1);
    EXPECT_EQ(d.PointerX, on.x());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
    d.CursorModeA = -1;
    t.mouseMove(0, 0, on.x() + 1, on.y());
    EXPECT_EQ(w->cursor().shape(), Qt::SizeHorCursor);
    t.setSwapped(true);
    t.layout();
    const QPoint sw = pixelOf(t, 4, 4);
    t.mouseMove(0, 0, sw.x(), sw.y());
    EXPECT_EQ(w->cursor().shape(), Qt::SizeVerCursor);
    t.setSwapped(false);
    t.layout();

    // Before the first record: labels cleared, crosshair shown, nothing listed.
    f.Commentset->setText(QStringLiteral("tip"));
    const QPoint before = pixelOf(t, -2, 4);
    restAt(f, 0, before);
    EXPECT_TRUE(f.lblDateTemp->text().isEmpty());
    EXPECT_TRUE(f.Commentset->text().isEmpty());
    EXPECT_TRUE(x->isShown());
    EXPECT_FALSE(f.Text1->isVisible());
    EXPECT_EQ(d.HoverPoint, 0);
    // After the last one the same.
    const QPoint after = pixelOf(t, 11, 4);
    t.mouseMove(0, 0, after.x(), after.y());
    EXPECT_TRUE(f.lblDateTemp->text().isEmpty());
    EXPECT_TRUE(x->isShown());

    // No data under the pointer (beside the plot): crosshair hidden, default pointer.
    t.mouseMove(0, 0, on.x(), on.y());
    t.mouseMove(0, 0, t.plotRect().left() - 8, on.y());
    EXPECT_FALSE(x->isShown());
    EXPECT_TRUE(f.lblDateTemp->text().isEmpty());
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ChartMouseTest, DoubleScaleShowsEngineeringValuesRounded)
{
    frmScrollTime& f = loaded(1, {flat(10, "9.6"), flat(10, "30")});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    d.MultiScaleTable.ScaleType = 1;
    d.PenSettings.ScaleLow[1] = QStringLiteral("0");
    d.PenSettings.ScaleHigh[1] = QStringLiteral("100");
    d.PenSettings.Decimals[1] = 0;
    d.PenSettings.ScaleLow[2] = QStringLiteral("-50");
    d.PenSettings.ScaleHigh[2] = QStringLiteral("50");
    d.PenSettings.ValueKind[2] = 1; // exponent pens are never listed
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(100);
    t.layout();
    restAt(f, 0, pixelOf(t, 5, 9.6));
    EXPECT_EQ(readout(f), "CH1 \r\n10 degC\r\n");
    restAt(f, 0, pixelOf(t, 5, 30));
    EXPECT_FALSE(f.Text1->isVisible());
}

TEST_F(ChartMouseTest, SubSecondRecordsUnderACommaLocale)
{
    for (int interval : {100, 250, 500}) {
        SCOPED_TRACE(interval);
        frmScrollTime& f = loaded(1, {ramp(40, 0, 1)}, interval);
        chart::Chart2D& t = f.TrendChart();
        recorder::setLocale(testsupport::localeWithDecimalSep(u','));
        t.axis(chart::AxisId::Y).setMin(0);
        t.axis(chart::AxisId::Y).setMax(40);
        t.layout();
        // Record 6: sample 5 (",25" s at 250 ms), value 5; its neighbours differ by one,
        // beyond the 0.4 tolerance.
        restAt(f, 0, pixelOf(t, 5, 5));
        EXPECT_EQ(readout(f), "CH1 \r\n5,00 degC\r\n");
        EXPECT_EQ(f.Data().HoverPoint, 6);
        EXPECT_TRUE(f.lblDateTemp->text().contains(u',')) << f.lblDateTemp->text().toStdString();
        // The texts alone find the same record where tenths suffice.
        if (interval != 250) {
            const TrendWindowData& d = f.Data();
            ScrollTM::ShowHoverReadout(f, d.HoverDate, d.HoverTime, d.HoverTenths, d.HoverX, d.HoverY);
            EXPECT_EQ(readout(f), "CH1 \r\n5,00 degC\r\n");
        }
        recorder::setLocale({});
    }
}

TEST_F(ChartMouseTest, ReadoutOnTheSecondRevolution)
{
    frmScrollTime& f = loaded(1, {ramp(720, 0, 0.01)});
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    std::vector<double> ys(360);
    for (int p = 1; p <= 360; ++p)
        ys[size_t(p - 1)] = 20 + p * 0.5;
    t.series(1).setYValues(ys.data(), 360);
    t.setChartType(chart::Polar);
    t.axis(chart::AxisId::Y).setMin(0);
    t.axis(chart::AxisId::Y).setMax(100);
    d.CurrentTurn = 2;
    G.AlarmLevelCount = 4;
    d.AlarmStates.set(1, 370, 1, 1); // record 370: point 10 of revolution 2
    t.layout();
    restAt(f, 0, pixelOf(t, 9, 25));
    EXPECT_EQ(d.HoverPoint, 10);
    EXPECT_EQ(readout(f), "CH1 \r\n25.00 degC\r\n");
    EXPECT_EQ(f.Text1->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x80));
    EXPECT_TRUE(f.lblDateTemp->text().endsWith(QStringLiteral(":06:09"))) << f.lblDateTemp->text().toStdString();
}

TEST_F(ChartMouseTest, BarValueLabel)
{
    frmScrollTime& f = loaded(1, {ramp(10, 1, 1), ramp(10, 10, 10)});
    chart::Chart2D& bars = f.BarChart();
    bars.setSize(QSize(400, 300));
    bars.setChartType(chart::StackingBar);
    ScrollTM::SetBarValues(f, 1, 0, 3); // A: 3 and 30
    bars.layout();
    auto labelText = [&] { return bars.label(bars.findLabel(QStringLiteral("OnBar"))).text(); };
    auto overBar = [&](int series, int point) {
        for (const chart::Chart2D::BarBox& b : bars.barBoxes())
            if (b.series == series && b.point == point)
                return b.rect.center().toPoint();
        ADD_FAILURE() << "no bar " << series << "," << point;
        return QPoint();
    };
    // B unset: a summand is missing, a blank.
    QPoint p = overBar(1, 2);
    bars.mouseMove(0, 0, p.x(), p.y());
    EXPECT_EQ(labelText(), " ");
    ScrollTM::SetBarValues(f, 2, 0, 5); // B: 5 and 50
    bars.layout();
    p = overBar(1, 2);
    bars.mouseMove(0, 0, p.x(), p.y());
    EXPECT_EQ(labelText(), "80");
    EXPECT_EQ(bars.label(bars.findLabel(QStringLiteral("OnBar"))).attachPoint(), 2);
    // Plain bars: the bar's own value.
    bars.setChartType(chart::Bar);
    bars.layout();
    p = overBar(2, 1);
    bars.mouseMove(0, 0, p.x(), p.y());
    EXPECT_EQ(labelText(), "5");
    // Off the bars (beside the plot): a blank; a missing label is made first.
    bars.removeAllLabels();
    bars.mouseMove(0, 0, 1, 1);
    ASSERT_GT(bars.findLabel(QStringLiteral("OnBar")), 0);
    EXPECT_EQ(labelText(), " ");
}

} // namespace
