// The mouse on a trend window offscreen, 10 channels x 360,000 records: a rubber-band move
// (aim < 2 ms, no series redraw), a band's release to its new level (aim < 16 ms), a cursor
// click with the chart's redraw (aim < 16 ms), a pointer move with its date label and crosshair
// (aim < 2 ms, no series redraw); and on 372 channels x 9,677 records the hover readout
// (aim < 10 ms). Worst of each, beside the floor of one chart image. Prints its own figures.
//
// A run in the sanitized Debug build on a shared, loaded machine: pointer move median 0.02 ms,
// worst 1.4 ms; band move worst 0.1 ms, no series redraw; release 7.3 ms; cursor click 13.6 ms;
// readout over 372 channels 6.5 ms. The value band finds the point nearest by value from the
// series' envelopes, passing over blocks that cannot hold a nearer point (aim < 16 ms).
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "platform/chart/chart2d.h"
#include "trend/interaction/ui/chartmouse.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using Clock = BenchClock;

namespace {

frmScrollTime& window(int channels, int records)
{
    frmScrollTime& f = benchTextSineWindow(channels, records, {1600, 1000});
    ScrollTM::MakerGraphSet(f);
    f.Data().InUpdate = 0;
    f.TrendChart().image();
    return f;
}

QPoint pixelOf(const chart::Chart2D& c, double x, double y)
{
    QPointF p;
    c.dataToPixel(x, y, p);
    return p.toPoint();
}

void mouse(int channels, int records)
{
    frmScrollTime& f = window(channels, records);
    chart::Chart2D& t = f.TrendChart();
    TrendWindowData& d = f.Data();
    const double ymid = (t.axis(chart::AxisId::Y).min() + t.axis(chart::AxisId::Y).max()) / 2;

    // Floor: the chart's cached image and its overlays put on the screen once.
    double floor = 1e9;
    QImage screen(t.size(), QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 5; ++i) {
        t.setBand(QRect(10 + i, 10, 100, 100));
        const auto a = Clock::now();
        QPainter p(&screen);
        p.drawImage(0, 0, t.image());
        t.paintOverlays(p);
        p.end();
        floor = std::min(floor, msSince(a));
    }
    t.clearBand();

    // Pointer moves.
    double moveWorst = 0;
    std::vector<double> moves;
    long long renders = t.renderCount();
    for (int i = 0; i < 200; ++i) {
        const QPoint p = pixelOf(t, (i * 1777) % records, ymid);
        const auto a = Clock::now();
        t.mouseMove(0, 0, p.x(), p.y());
        moves.push_back(msSince(a));
        moveWorst = std::max(moveWorst, moves.back());
    }
    const bool moveRedraw = t.renderCount() != renders;

    // Band moves and releases.
    double bandWorst = 0, releaseWorst = 0;
    std::vector<double> bands;
    bool bandRedraw = false;
    for (int i = 0; i < 5; ++i) {
        t.layout();
        const double span = double(records) / 10;
        const QPoint a = pixelOf(t, span * (1 + i), ymid), b = pixelOf(t, span * (3 + i), ymid);
        t.mouseMove(0, 0, a.x(), a.y());
        t.mousePress(1, 0, a.x(), a.y());
        renders = t.renderCount();
        for (int k = 1; k <= 50; ++k) {
            const int x = a.x() + (b.x() - a.x()) * k / 50;
            const auto s = Clock::now();
            t.mouseMove(1, 0, x, a.y());
            bands.push_back(msSince(s));
            bandWorst = std::max(bandWorst, bands.back());
        }
        bandRedraw = bandRedraw || t.renderCount() != renders;
        const auto s = Clock::now();
        t.mouseRelease(1, 0, b.x(), b.y());
        t.image();
        releaseWorst = std::max(releaseWorst, msSince(s));
        f.ZoomReset();
        t.image();
    }

    // Value bands: a right drag between two values of the range shown.
    double valueWorst = 0;
    for (int i = 0; i < 5; ++i) {
        t.layout();
        const chart::ChartAxis& ay = t.axis(chart::AxisId::Y);
        const double lo = ay.min() + (ay.max() - ay.min()) * (0.2 + 0.05 * i), hi = ay.max() - (ay.max() - ay.min()) * 0.2;
        const QPoint a = pixelOf(t, double(records) / 2, lo), b = pixelOf(t, double(records) / 2, hi);
        t.mouseMove(0, 0, a.x(), a.y());
        const auto s = Clock::now();
        t.mousePress(2, 0, a.x(), a.y());
        t.mouseMove(2, 0, b.x(), b.y());
        t.mouseRelease(2, 0, b.x(), b.y());
        t.image();
        valueWorst = std::max(valueWorst, msSince(s));
        f.ZoomReset();
        t.image();
    }

    // The value band's look-up alone: the point nearest by value among every shown point.
    double lookupWorst = 0;
    for (int i = 0; i < 20; ++i) {
        t.layout();
        const chart::ChartAxis& ay = t.axis(chart::AxisId::Y);
        const QPoint a = pixelOf(t, double(records) / 2, ay.min() + (ay.max() - ay.min()) * (0.05 * i));
        const auto s = Clock::now();
        const chart::NearestPoint np = t.nearestPoint(a.x(), a.y(), 2, 1, channels);
        lookupWorst = std::max(lookupWorst, msSince(s) + (np.series < 0 ? 1 : 0));
    }

    // Cursor clicks with the chart drawn again.
    d.CursorModeA = -1;
    double clickWorst = 0;
    for (int i = 0; i < 10; ++i) {
        t.layout();
        const QPoint p = pixelOf(t, (i * 35999) % records, ymid);
        t.mouseMove(0, 0, p.x(), p.y());
        const auto a = Clock::now();
        ScrollTM::ChartClick(f, 0);
        t.image();
        clickWorst = std::max(clickWorst, msSince(a));
    }
    d.CursorModeA = 0;
    std::printf("%d channels x %d records: pointer move median %.2f, worst %.2f ms (aim < 2 ms, series redrawn: "
                "%s); band move median %.2f, worst %.2f ms (aim < 2 ms, series redrawn: %s); release to its level "
                "worst %.1f ms (aim < 16 ms); value band press to its level worst %.1f ms (aim < 16 ms; its look-up by value "
                "over every shown point worst %.2f ms); cursor click with redraw worst %.1f ms (aim < 16 ms); floor (cached "
                "image and overlays on the screen) %.2f ms\n",
                channels, records, median(moves), moveWorst, moveRedraw ? "yes" : "no", median(bands), bandWorst,
                bandRedraw ? "yes" : "no", releaseWorst, valueWorst, lookupWorst, clickWorst, floor);
}

void readout(int channels, int records)
{
    frmScrollTime& f = window(channels, records);
    chart::Chart2D& t = f.TrendChart();
    double worst = 0;
    int shown = 0;
    for (int i = 0; i < 20; ++i) {
        const int rec = 1 + (i * 487) % records;
        const QPoint p = pixelOf(t, rec - 1, t.y(1, rec));
        const auto a = Clock::now();
        ScrollTM::ShowHoverReadout(f, QString(), QString(), 0, p.x(), p.y(), rec);
        worst = std::max(worst, msSince(a));
        shown += f.Text1->isVisible() ? 1 : 0;
    }
    std::printf("%d channels x %d records: hover readout worst %.2f ms (aim < 10 ms), %d of 20 shown\n", channels,
                records, worst, shown);
}

} // namespace

int main(int argc, char** argv)
{
    BenchTrendApp start(argc, argv, {ScrollTM::InstallCursorSteps});
    mouse(10, 360000);
    readout(372, 9677);
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(1))
        benchCloseWindow(f);
    return 0;
}
