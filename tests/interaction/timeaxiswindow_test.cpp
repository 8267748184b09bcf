// The time axis in a real trend window: the window's members, its scroll bars and zoom buttons,
// the older zoom names of the window data, and pictures of the time labels.
#include "tests/support/trendwindowfixture.h"

#include "platform/oadate.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/ui/trendcontrols.h"

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <cmath>

namespace {

using ScrollTM::TrendWindows;

// Shared set-up for the window tests. `loaded` fills the window's data by hand and then runs the
// zoom and resize steps of a load, so each test begins at level 0 with its record count on the
// axis. `shoot` saves a picture only when an output folder is configured.
class TimeAxisWindowTest : public TrendWindowTest {
protected:
    // Window w with `records` records of 10 channels at `intervalMs` from 2026-12-12 08:00, loaded
    // as the chart set-up leaves it: level 0 the whole file.
    frmScrollTime* loaded(int w, int32_t records, int32_t intervalMs = 1000)
    {
        frmScrollTime* f = TrendWindows(w);
        f->resize(1000, 640);
        f->show();
        settle();
        TrendWindowData& d = f->Data();
        d.RecordCount = records;
        d.DisplayRecordCount = records;
        d.FileListCount = 1;
        d.ChannelCount = 10;
        d.SampleInterval = intervalMs;
        platform::oaFromParts(2026, 12, 12, 8, 0, 0, d.StartTime);
        d.ScrollScale = trend::ScrollScaleFor(records);
        chart::Chart2D& c = f->TrendChart();
        {
            // The batch object lives only to the closing brace, so the chart has left this scope
            // before the axis and zoom calls below work on it.
            chart::ChartBatch b(c);
            c.setSeriesCount(10);
            std::vector<double> ys(static_cast<size_t>(records));
            // Series are numbered from 1. The phase and the second frequency depend on s, so the
            // ten curves differ and sit about 8 apart.
            for (int s = 1; s <= 10; ++s) {
                for (int32_t i = 0; i < records; ++i)
                    ys[size_t(i)] = s * 8 + 5 * std::sin(i / 2000.0 + s) + 2 * std::sin(i / 97.0 * s);
                c.series(s).setImplicitX(true);
                c.series(s).setYValues(ys.data(), records);
                c.series(s).setLine({chart::LineSolid, QColor::fromHsv(s * 36 % 360, 255, 200), 1});
            }
        }
        f->X_AxisSet(0);
        // Level 0 must be stored before `SetZoom(0)`, which shows what the history holds for that
        // level: here records 1 to `records` with Y from 0 to 100.
        d.TimeAxis.StoreLevel(0, 1, records, 0, 100);
        f->SetZoom(0);
        etc::ShowTrendControls(*f);
        d.InUpdate = 0; // the load is over
        f->Form_Resize();
        settle();
        return f;
    }
    static void shoot(QWidget* w, const char* name)
    {
        // Without the variable, or with an empty one, nothing is written and the tests run on
        // their checks alone.
        const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        w->grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    }
};

TEST_F(TimeAxisWindowTest, LoadedWindowAtLevelZero)
{
    frmScrollTime* f = loaded(1, 20000);
    TrendWindowData& d = f->Data();
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_FALSE(f->scrGraph->isVisible());
    EXPECT_FALSE(f->Toolbar2Button(1)->isEnabled());
    EXPECT_FALSE(f->Toolbar2Button(2)->isEnabled());
    EXPECT_EQ(f->TrendChart().axis(chart::AxisId::X).annotationMethod(), chart::AnnotateValueLabels);
    EXPECT_GT(f->TrendChart().axis(chart::AxisId::X).valueLabelCount(), 2);
    EXPECT_EQ(d.TimeAxis.Range(0, 2), 20000);
    EXPECT_EQ(d.TimeAxis.ShownLast, 20000);
}

TEST_F(TimeAxisWindowTest, ZoomScrollBackAndReset)
{
    frmScrollTime* f = loaded(1, 20000);
    TrendWindowData& d = f->Data();
    d.DisplayRange = {101, 200};
    f->ZoomToDisplayRange();
    settle();
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
    EXPECT_TRUE(f->scrGraph->isVisible());
    EXPECT_TRUE(f->Toolbar2Button(1)->isEnabled());
    EXPECT_TRUE(f->Toolbar2Button(2)->isEnabled());
    EXPECT_EQ(f->scrGraph->value(), 101);
    // A range of 100 records in 20000 leaves 20000 - 100 = 19900 as the bar's right end, while its
    // value is the first record shown.
    EXPECT_EQ(f->scrGraph->maximum(), 19900);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
    EXPECT_EQ(d.TimeAxis.Range(1, 1), 101);

    // The user drags the thumb to the right end: the last record shows.
    f->scrGraph->setValue(f->scrGraph->maximum());
    EXPECT_EQ(d.TimeAxis.ShownLast, 20000);
    EXPECT_EQ(d.TimeAxis.ShownLast, 20000);
    // The axis counts from 0 and records from 1, so record 20000 lies at 19999. Adding 99 to the
    // bar value 19900 would give record 19999, hence the check that the right end shows record
    // 20000.
    EXPECT_EQ(f->TrendChart().axis(chart::AxisId::X).max(), 19999);

    f->ZoomBack();
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_FALSE(f->scrGraph->isVisible());
    // Each call pushes a level, even though the test sets no new range in between. The reset then
    // drops both levels in one call.
    f->ZoomToDisplayRange();
    f->ZoomToDisplayRange();
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 2);
    f->ZoomReset();
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_FALSE(f->Toolbar2Button(1)->isEnabled());
}

TEST_F(TimeAxisWindowTest, LevelZeroWrittenToTheStateIsShown)
{
    frmScrollTime* f = loaded(1, 20000);
    TrendWindowData& d = f->Data();
    // Writing level 0 directly changes only the stored history; the `SetZoom(0)` after it brings
    // the new range to the window and the chart.
    d.TimeAxis.StoreLevel(0, 1, 5000, -1, 1);
    f->SetZoom(0);
    EXPECT_EQ(d.TimeAxis.Range(0, 2), 5000);
    EXPECT_EQ(d.TimeAxis.ShownLast, 5000);
    EXPECT_EQ(f->TrendChart().axis(chart::AxisId::Y).max(), 1);
}

TEST_F(TimeAxisWindowTest, TheWindowsOwnYRangeStepIsUsed)
{
    frmScrollTime* f = loaded(1, 20000);
    std::vector<std::tuple<double, double, int>> calls;
    // The step is reached through a function outside the window, so it outlasts this test unless
    // it is cleared. The lambda also holds `calls` by reference.
    trend::ApplyZoomYRangeStep() = [&](frmScrollTime&, double a, double b, int level) {
        calls.emplace_back(a, b, level);
    };
    f->Data().DisplayRange = {10, 20};
    f->ZoomToDisplayRange();
    f->ZoomBack();
    // Cleared before the first ASSERT, which could leave the test early and keep a lambda that
    // refers to a dead vector.
    trend::ApplyZoomYRangeStep() = {};
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<2>(calls[0]), 1);
    // Going back applies level 0 with the Y range 0 to 100 that `loaded` stored there.
    EXPECT_EQ(calls[1], std::make_tuple(0.0, 100.0, 0));
}

TEST_F(TimeAxisWindowTest, SwappedDisplayUsesTheVerticalBar)
{
    frmScrollTime* f = loaded(1, 20000);
    f->TrendChart().setSwapped(true);
    f->Data().DisplayRange = {101, 200};
    f->ZoomToDisplayRange();
    settle();
    EXPECT_TRUE(f->VScroll1->isVisible());
    // Moving the vertical bar must change the shown range and bring the hidden horizontal bar to
    // the same value, so the two cannot disagree.
    f->VScroll1->setValue(5000);
    EXPECT_EQ(f->Data().TimeAxis.ShownFirst, 5000);
    EXPECT_EQ(f->scrGraph->value(), 5000);
}

TEST_F(TimeAxisWindowTest, PicturesOfTheTimeLabels)
{
    frmScrollTime* f = loaded(1, 360000);
    shoot(f, "window-full-view");
    // With one record a second from 08:00, record 43201 is 43200 s later, at 20:00, and record
    // 72000 is at 03:59:59. Midnight falls on record 57601.
    f->Data().DisplayRange = {43201, 72000}; // 20:00 .. 04:00 across midnight
    f->ZoomToDisplayRange();
    settle();
    bool dated = false;
    // One dated label is enough, as which labels stand beside midnight depends on the step the
    // chart picks for its width.
    for (const auto& l : f->TrendChart().axis(chart::AxisId::X).valueLabels())
        dated = dated || l.text.startsWith(QStringLiteral("12/13\r\n"));
    EXPECT_TRUE(dated);
    shoot(f, "window-zoomed-midnight");
    f->scrGraph->setValue(f->scrGraph->value() + f->scrGraph->pageStep());
    settle();
    shoot(f, "window-zoomed-scrolled");
}

} // namespace
