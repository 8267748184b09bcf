// Mark strokes of the older files' events in chart pixels: placement by date and by records
// back, both directions, clipping at the plot area, colours, and nothing without marks.
#include "recorder/recorderenv.h"
#include "trend/window/marklines.h"

#include <QPointF>
#include <gtest/gtest.h>
#include <memory>

using namespace ScrollTM;

namespace {

recorder::MarkPointRecord point(const QString& x, int y, int color = 2, int width = 3)
{
    recorder::MarkPointRecord p;
    p.XText = x;
    p.SubSecondText = QStringLiteral("0");
    p.YText = QString::number(y);
    p.ColorIndex = color;
    p.PenWidth = width;
    return p;
}

struct Fixture {
    std::unique_ptr<TrendWindowData> d = std::make_unique<TrendWindowData>();
    chart::Chart2D chart;
    Fixture()
    {
        chart.setSize(QSize(600, 400));
        chart.axis(chart::AxisId::Y).setMin(0);
        chart.axis(chart::AxisId::Y).setMax(100);
        chart.axis(chart::AxisId::X).setMin(0);
        chart.axis(chart::AxisId::X).setMax(100);
        d->SampleInterval = 1000;
        d->StartTime = etc::SecondsToDate(etc::DateToSeconds(45658.0)); // 2025-01-01 00:00:00
        d->TimeAxis.Range(0, 1) = 1;
        d->TimeAxis.Range(0, 2) = 101;
        d->MarkTable.MarkCount = 3;
        d->MarkTable.ScaleLow1 = 0;
        d->MarkTable.ScaleHigh1 = 100;
        recorder::MarkStrokeTable& m = d->BinaryLoad.MarkStrokes;
        m.Reset();
        m.MarkCount = 3;
        m.FileCount = 1;
        m.HasMarks = -1;
        // One stroke: record 10 at half height, 5 records back at a quarter, then out of range.
        m.Files.push_back({{point(QStringLiteral("2025/01/01 00:00:10"), 500), point(QStringLiteral("5"), 250),
                            point(QStringLiteral("2"), 2000)},
                           {}});
    }
};

} // namespace

TEST(MarkLines, StrokesInChartPixels)
{
    recorder::setLocale({});
    Fixture f;
    const QRect plot = f.chart.plotRect();
    std::vector<chart::OverlayStroke> lines = MarkStrokeLines(*f.d, f.chart);
    ASSERT_EQ(lines.size(), 1u);
    const double px = plot.width() / 100.0;
    ASSERT_EQ(lines[0].points.size(), 2); // the third point lies outside: its segment is left out
    EXPECT_EQ(lines[0].points[0], QPoint(int(std::nearbyint(plot.left() + 10 * px)),
                                         int(std::nearbyint(plot.top() + plot.height() / 2.0))));
    EXPECT_EQ(lines[0].points[1], QPoint(int(std::nearbyint(plot.left() + 5 * px)),
                                         int(std::nearbyint(plot.top() + plot.height() / 4.0))));
    EXPECT_EQ(lines[0].color, QColor(0, 128, 0));
    EXPECT_EQ(lines[0].width, 3);

    // Swapped axes: time runs along the height, values across.
    f.chart.setSwapped(true);
    lines = MarkStrokeLines(*f.d, f.chart);
    ASSERT_EQ(lines.size(), 1u);
    const QRect p2 = f.chart.plotRect();
    const double py = p2.height() / 100.0;
    EXPECT_EQ(lines[0].points[0].y(), int(std::nearbyint(p2.top() + p2.height() - 10 * py)));
    EXPECT_EQ(lines[0].points[1].y(), int(std::nearbyint(p2.top() + p2.height() - 5 * py)));
    EXPECT_EQ(lines[0].points[0].x(), int(std::nearbyint(p2.left() + p2.width() / 2.0)));

    // An unknown colour index draws black; no marks draw nothing.
    f.chart.setSwapped(false);
    f.d->BinaryLoad.MarkStrokes.Files[1][0][0].ColorIndex = 20;
    lines = MarkStrokeLines(*f.d, f.chart);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, QColor(0, 0, 0));
    EXPECT_FALSE(MarkColor(16).has_value());
    f.d->MarkTable.MarkCount = 0;
    EXPECT_TRUE(MarkStrokeLines(*f.d, f.chart).empty());
    f.d->MarkTable.MarkCount = 3;
    f.d->TimeAxis.Range(0, 1) = 5;
    f.d->TimeAxis.Range(0, 2) = 5; // no records in the zoom range: nothing placed
    EXPECT_TRUE(MarkStrokeLines(*f.d, f.chart).empty());
}

// The marks keep their values on the Y axis as it stands: thousandths of channel 1's scale
// (0 to 100 here), measured from the top in the horizontal direction and from the left in the
// vertical one; on an axis in percent (double or multi scales, or a window of marks alone), of
// the scale the axis carries as 0 to 100 percent. On an axis equal to that scale this is
// thousandths of the plot's value span.
TEST(MarkLines, StrokesKeepTheirValuesOnTheAxisAsItStands)
{
    recorder::setLocale({});
    struct Case {
        const char* name;
        double axisLow, axisHigh;
        bool vertical;
        int16_t scaleType;
        bool percent; // the axis in percent of each pen's scale
        double first, second; // values the two points stand at (500 and 250 thousandths)
    };
    const Case cases[] = {
        {"axis on the scale", 0, 100, false, 0, false, 50, 75},
        {"axis zoomed", 40, 80, false, 0, false, 50, 75},
        {"axis wider, below zero", -50, 100, false, 0, false, 50, 75},
        {"vertical, axis zoomed", 20, 60, true, 0, false, 50, 25},
        {"multi scale, axis on 0 to 100 percent", 0, 100, false, 2, true, 50, 75},
        {"multi scale, axis zoomed to 50 to 100 percent", 50, 100, false, 2, true, 50, 75},
        // A window of marks alone is left in percent with no scale type after its load; its
        // channel 1 scale here is not 0 to 100.
        {"percent axis of a window of marks alone", 0, 100, false, 0, true, 50, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.d->MultiScaleTable.ScaleType = c.scaleType;
        f.d->YAxisMode = c.percent ? -1 : 0;
        if (c.percent && c.scaleType == 0) {
            f.d->MarkTable.ScaleLow1 = -50;
            f.d->MarkTable.ScaleHigh1 = 150;
        }
        f.d->PenSettings.ScaleLow[1] = QStringLiteral("-20");
        f.d->PenSettings.ScaleHigh[1] = QStringLiteral("380");
        f.chart.setSwapped(c.vertical);
        f.chart.axis(chart::AxisId::Y).setMin(c.axisLow);
        f.chart.axis(chart::AxisId::Y).setMax(c.axisHigh);
        const std::vector<chart::OverlayStroke> lines = MarkStrokeLines(*f.d, f.chart);
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].points.size(), 2);
        QPointF first, second;
        ASSERT_TRUE(f.chart.dataToPixel(10, c.first, first));
        ASSERT_TRUE(f.chart.dataToPixel(5, c.second, second));
        EXPECT_NEAR(lines[0].points[0].x(), first.x(), 1);
        EXPECT_NEAR(lines[0].points[0].y(), first.y(), 1);
        EXPECT_NEAR(lines[0].points[1].x(), second.x(), 1);
        EXPECT_NEAR(lines[0].points[1].y(), second.y(), 1);
    }

    // A mark beyond the axis is outside the plot: its segments are left out.
    Fixture f;
    f.chart.axis(chart::AxisId::Y).setMin(0);
    f.chart.axis(chart::AxisId::Y).setMax(60);
    EXPECT_TRUE(MarkStrokeLines(*f.d, f.chart).empty()); // 75 lies above the axis
}
