// The chart action tool's drags on a large chart: 10 series x 360,000 points, each mouse step of
// a move, a scale and a zoom drag through the maps the tool installs, with the redraw that shows
// it, printed beside the pixel floor measured in the same run (aim: every step under 30 ms).
#include "bench/common/benchchart.h"
#include "bench/common/benchsupport.h"

#include "dialogs/appearance/axisstyle.h"
#include "platform/chart/chart2d.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace chart;
using Clock = BenchClock;

namespace {

constexpr QSize kSize(1600, 900);
constexpr int kSeries = 10, kPoints = 360000;

void show(Chart2D& c, QImage& screen)
{
    const QImage& img = c.image();
    QPainter p(&screen);
    p.drawImage(0, 0, img);
}

double floorMs(QImage& screen)
{
    return benchPixelFloor(screen, kSize, 15, [](int) { return QColor(Qt::white); });
}

// One drag of `steps` mouse steps under the maps of `option`; the median and worst step.
void drag(Chart2D& c, QImage& screen, int option, const char* name, double floor)
{
    c.removeAllActionMaps();
    for (const ActionMap& m : axisstyle::ActionMapsFor(option, false))
        c.addActionMap(m.message, m.modifier, m.key, m.action);
    c.callAction(ActReset, 0, 0);
    show(c, screen);
    const QPoint start(800, 450);
    c.mousePress(1, 0, start.x(), start.y());
    show(c, screen);
    std::vector<double> t;
    for (int s = 1; s <= 40; ++s) {
        const auto t0 = Clock::now();
        c.mouseMove(1, 0, start.x() - 6 * s, start.y() + 3 * s);
        show(c, screen);
        t.push_back(msSince(t0));
    }
    c.mouseRelease(1, 0, start.x() - 240, start.y() + 120);
    show(c, screen);
    std::sort(t.begin(), t.end());
    std::printf("  %-6s step: median %.2f ms, worst %.2f ms (floor %.2f)%s\n", name, t[t.size() / 2], t.back(), floor,
                t.back() < 30 ? "" : "  ABOVE 30 ms");
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    Chart2D c;
    c.setSize(kSize);
    c.setDataLayout(DataLayout::Array);
    c.setSeriesCount(kSeries);
    for (int s = 1; s <= kSeries; ++s) {
        std::vector<float> v(static_cast<size_t>(kPoints));
        for (int i = 0; i < kPoints; ++i)
            v[size_t(i)] = float(50.0 + 40.0 * std::sin(i * 0.01 + s * 0.07));
        c.series(s).setImplicitX(true);
        c.series(s).setYSource(std::make_shared<BenchFloatSource>(std::move(v)));
        c.series(s).setLine({LineSolid, QColor::fromHsv(s * 30, 200, 200), 1});
    }
    QImage screen(kSize, QImage::Format_ARGB32_Premultiplied);
    const auto t0 = Clock::now();
    c.image();
    std::printf("chart action tool drags, %d series x %d points, chart %dx%d (first image %.0f ms):\n", kSeries,
                kPoints, kSize.width(), kSize.height(), msSince(t0));
    const double floor = floorMs(screen);
    drag(c, screen, axisstyle::ActionMove, "move", floor);
    drag(c, screen, axisstyle::ActionScale, "scale", floor);
    drag(c, screen, axisstyle::ActionZoom, "zoom", floor);
    return 0;
}
