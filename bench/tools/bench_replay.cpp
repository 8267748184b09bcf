// The continuous replay on a shown chart widget: strip 16 channels x 100,000 records (10 %
// window, 100 points a tick, 10 ms), strip 372 x 9,677 (500 points a tick) and circular 372
// channels at 1 ms. Prints ticks a second against the interval (the replay's own timer over a
// few seconds), the mean and worst tick with its parts (feed, move, refresh) and the paint that
// follows it, full redraws and scrolled pictures, and memory; the strips drawn whole at every
// move (as before the scrolling) and scrolled, in turns. Aims: strip >= 95 ticks/s at 10 ms
// and no tick over 16 ms; circular >= 500 steps/s; a scroll under 16 ms. Beside them the floor of the same run:
// a widget of the same size showing a ready picture, and the machine's load. Run under Xvfb and
// offscreen.
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "tools/replay.h"
#include "trend/window/trendwindowdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace replay;

namespace {

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// A widget that shows a ready picture.
class Picture : public QWidget
{
public:
    QImage image;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, image);
    }
};

// The floor: a repaint of a widget of the trend's size that shows a ready picture (ms).
double floorPaint()
{
    Picture w;
    w.resize(1200, 600);
    w.image = QImage(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.image.fill(Qt::white);
    w.show();
    // Measured once the window is on the screen (a repaint before that draws nothing).
    QElapsedTimer wait;
    wait.start();
    while ((!w.windowHandle() || !w.windowHandle()->isExposed()) && wait.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    constexpr int n = 300;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        w.image.setPixel(i % 1200, 10, 0xff000000u + uint(i)); // a changed picture each time
        w.repaint();
    }
    return t.nsecsElapsed() / 1e6 / n;
}

struct Case {
    const char* name;
    int channels;
    int records;
    bool circular;
    int slider1; // speed
    int slider3; // points a tick
};

// scroll: the strip's picture scrolls (as the replay has it); otherwise it is drawn whole at
// every move, as before, for the comparison.
void run(const Case& k, bool scroll = true)
{
    const long rss0 = rssKb();
    TrendWindowData d;
    d.RecordCount = k.records;
    d.ChannelCount = int16_t(k.channels);
    d.SampleInterval = 1000;
    d.StartTime = 45000;
    chart::ChartWidget source(0), sourceBars(1);
    chart::Chart2D& src = source.chart();
    src.setSeriesCount(k.channels);
    for (int c = 1; c <= k.channels; ++c) {
        std::vector<double> v(size_t(k.records));
        for (int r = 0; r < k.records; ++r)
            v[size_t(r)] = 50 + 40 * std::sin((r + 37 * c) / 200.0);
        src.series(c).setImplicitX(true);
        src.series(c).setYValues(v.data(), k.records);
        src.series(c).setLine({chart::LineSolid, QColor::fromHsv((c * 37) % 360, 200, 200), 1});
    }
    src.axis(chart::AxisId::Y).setMin(0);
    src.axis(chart::AxisId::Y).setMax(100);
    // The trend window numbers its time axis about ten times across the view.
    src.axis(chart::AxisId::X).setLabelSpacing(k.circular ? 30 : std::max(1, k.records / 100));
    src.addLabel(QStringLiteral("Title"));
    sourceBars.chart().setChartType(chart::Bar);
    sourceBars.chart().setSeriesCount(2);
    if (k.circular) {
        d.TurnCount = (k.records + 359) / 360;
        d.PolarData.Allocate(k.channels, d.TurnCount);
        for (int c = 1; c <= k.channels; ++c)
            for (int t = 1; t <= d.TurnCount; ++t)
                for (int s = 1; s <= 360; ++s) {
                    const int r = (t - 1) * 360 + s;
                    d.PolarData.At(c, t, s) = r <= k.records ? 50 + 40 * std::sin((r + 37 * c) / 50.0) : 1e308;
                }
        src.setChartType(chart::Polar);
    }
    chart::ChartWidget trendW(0), barsW(1);
    trendW.resize(1200, 600);
    barsW.resize(1200, 200);
    trendW.show();
    ReplayEngine e(1, d, trendW.chart(), barsW.chart(), &src);
    trendW.chart().setScrollByColumns(scroll);
    e.CopyTrendCharts(&src, &sourceBars.chart());
    e.Load();
    e.Slider1Change(k.slider1);
    if (!k.circular)
        e.Slider3Change(k.slider3);
    QApplication::processEvents();

    // 1. Tick by tick, each followed by its paint.
    e.OptionClick(0);
    e.SetTimerEnabled(false);
    const int n = k.circular ? 2000 : 600;
    long long sumTick = 0, worstTick = 0, sumPaint = 0, worstPaint = 0, worstScroll = 0;
    long long feed = 0, move = 0, refresh = 0;
    const long long redraws0 = trendW.chart().renderCount(), scrolls0 = trendW.chart().scrollCount();
    for (int i = 0; i < n; ++i) {
        e.Timer1Tick();
        QElapsedTimer p;
        p.start();
        trendW.repaint();
        const long long paint = p.nsecsElapsed();
        sumTick += e.LastTickNs;
        worstTick = std::max(worstTick, e.LastTickNs);
        sumPaint += paint;
        worstPaint = std::max(worstPaint, paint);
        feed += e.LastTick.feed;
        move += e.LastTick.move;
        refresh += e.LastTick.refresh;
        if (e.LastTick.move > 0)
            worstScroll = std::max(worstScroll, e.LastTickNs + paint);
        e.SetTimerEnabled(false);
    }
    const long long redraws = trendW.chart().renderCount() - redraws0;
    const long long scrolls = trendW.chart().scrollCount() - scrolls0;
    // 2. The replay's own timer for two seconds.
    e.SetTimerEnabled(true);
    const long long ticks0 = e.TickCount;
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    const double secs = wall.nsecsElapsed() / 1e9;
    const double rate = (e.TickCount - ticks0) / secs;
    e.Stop();
    const int interval = e.TimerInterval();
    std::printf("%-34s %-7s interval %4d ms: %7.1f ticks/s (ideal %6.1f); tick mean %.2f ms worst %.2f ms "
                "(feed %.2f, move %.2f, refresh %.2f ms mean); paint mean %.2f worst %.2f ms; worst scroll "
                "%.2f ms; full redraws %lld, scrolled %lld of %d; memory +%ld KB\n",
                k.name, k.circular ? "" : scroll ? "scroll" : "whole", interval, rate, interval > 0 ? 1000.0 / interval : 0.0, sumTick / 1e6 / n,
                worstTick / 1e6, feed / 1e6 / n, move / 1e6 / n, refresh / 1e6 / n, sumPaint / 1e6 / n,
                worstPaint / 1e6, worstScroll / 1e6, redraws, scrolls, n, rssKb() - rss0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("platform %s, machine load %s\n", qPrintable(QGuiApplication::platformName()),
                qPrintable(machineLoad()));
    std::printf("floor: a ready picture of 1200 x 600 shown %.2f ms a paint\n", floorPaint());
    // Drawn whole and scrolled in turns, twice each.
    for (int round = 0; round < 2; ++round)
        for (bool scroll : {false, true}) {
            run({"strip 16 x 100,000, 100 a tick", 16, 100000, false, 100, 100}, scroll);
            run({"strip 372 x 9,677, 500 a tick", 372, 9677, false, 100, 500}, scroll);
        }
    run({"circular 372 channels", 372, 9677, true, 100, 0});
    std::printf("floor: a ready picture of 1200 x 600 shown %.2f ms a paint; machine load %s\n", floorPaint(),
                qPrintable(machineLoad()));
    return 0;
}
