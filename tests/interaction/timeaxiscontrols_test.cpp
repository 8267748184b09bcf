/*
 * Checks that scroll bars and zoom actions stay in step with the visible record range, in both
 * directions. Zooming through TimeRange calls the ControlsChanged hook, which syncs the widgets,
 * while moving a bar or triggering an action changes the shared state that the tests read back.
 * The fixture supplies chart, state and inputs, and has to outlive the range and the controls
 * built on it.
 */
#include "tests/interaction/fixture.h"
#include "trend/interaction/ui/timeaxiscontrols.h"

#include <QAction>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace trend;

namespace {

struct Window {
    testfix::TimeAxisFixture f;
    QWidget w;
    QScrollBar* h = new QScrollBar(&w);
    QScrollBar* v = new QScrollBar(&w);
    QAction* back = new QAction(&w);
    QAction* reset = new QAction(&w);
    std::unique_ptr<TimeRange> range;
    std::unique_ptr<TimeAxisControls> controls;

    explicit Window(int32_t records) : f(records)
    {
        w.resize(600, 466);
        TimeRangeHooks hooks;
        hooks.Inputs = [this] { return f.in; };
        hooks.Geometry = [this] { return f.geo; };
        hooks.LangText = [](int) { return QStringLiteral("-"); };
        // Sync is skipped until the controls exist, as they are created after the range that calls
        // this hook.
        hooks.ControlsChanged = [this] {
            if (controls)
                controls->sync();
        };
        range = std::make_unique<TimeRange>(f.st, f.chart, hooks);
        controls = std::make_unique<TimeAxisControls>(*range, h, v, back, reset);
        w.show();
        f.st.scrGraph.Min = 1;
        f.st.scrGraph.Max = f.in.ScrollScale;
        range->X_AxisSet(0);
        range->ShowWholeFile(0, 100);
    }
};

} // namespace

TEST(TimeAxisControls, WidgetsFollowTheZoomLevels)
{
    Window win(20000);
    EXPECT_FALSE(win.h->isVisible());
    EXPECT_FALSE(win.back->isEnabled());
    EXPECT_FALSE(win.reset->isEnabled());

    win.range->PushZoom(101, 200, 0, 1);
    EXPECT_TRUE(win.h->isVisible());
    EXPECT_TRUE(win.back->isEnabled());
    EXPECT_TRUE(win.reset->isEnabled());
    EXPECT_EQ(win.h->minimum(), 1);
    // The range 101 to 200 shows 100 records, so the bar ends at 20000 - 100 = 19900 and a page is
    // 100.
    EXPECT_EQ(win.h->maximum(), 19900);
    EXPECT_EQ(win.h->pageStep(), 100);
    EXPECT_EQ(win.h->singleStep(), 20);
    EXPECT_EQ(win.h->value(), 101);
    // Placed under the plot area, in pixels.
    EXPECT_EQ(win.h->geometry().top(), 450); // 6,745 twips
    EXPECT_EQ(win.h->height(), 17);
    EXPECT_EQ(win.f.st.ShownFirst, 101); // the copy raised no change of its own

    // Only one zoom was pushed, so a single step back already reaches level 0 and hides the bar.
    win.back->trigger();
    EXPECT_EQ(win.f.st.ZoomLevel, 0);
    EXPECT_FALSE(win.h->isVisible());
    win.range->PushZoom(101, 200, 0, 1);
    win.reset->trigger();
    EXPECT_EQ(win.f.st.ZoomLevel, 0);
    EXPECT_FALSE(win.back->isEnabled());
}

TEST(TimeAxisControls, MovingTheBarsMovesTheRange)
{
    Window win(20000);
    win.range->PushZoom(101, 200, 0, 1);
    win.h->setValue(19900);
    EXPECT_EQ(win.f.st.ShownLast, 20000);
    // Paging back from 19900 by 100 puts the bar at 19800, while the first record shown is 19801,
    // counted back from an end at 20000.
    win.h->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(win.f.st.ShownFirst, 19801);
    EXPECT_EQ(win.h->value(), 19800);

    // Swapped display: the vertical bar, end of the data at the top.
    win.f.chart.setSwapped(true);
    // The axes were swapped on the chart directly, so the zoom level is set again to bring the
    // bars in line with the new direction.
    win.range->SetZoom(1);
    EXPECT_TRUE(win.v->isVisible());
    EXPECT_TRUE(win.v->invertedAppearance());
    EXPECT_EQ(win.v->minimum(), 1);
    EXPECT_EQ(win.v->maximum(), 19900);
    win.v->setValue(500);
    EXPECT_EQ(win.f.st.ShownFirst, 500);
    EXPECT_EQ(win.h->value(), 500);
    EXPECT_EQ(win.v->value(), 500);
}
