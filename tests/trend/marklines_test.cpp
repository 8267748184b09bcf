// Mark strokes of the older files' events in chart pixels: placement by date and by records
// back, both directions, clipping at the plot area, colours, and nothing without marks.
#include "recorder/recorderenv.h"
#include "trend/window/marklines.h"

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
