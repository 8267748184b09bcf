// Cost of the time-axis label dialog's apply on a trend chart of 10 channels x 360,000 records:
// labels every 5 records with ticks every record (the label interval 1), the rebuild of the
// time labels, the recolouring of every value label and the one repaint, at the whole file and
// at a one-hour view; then a scroll step afterwards against one before. Aim: the apply under
// 50 ms, the scroll step as fast as before. Prints its own figures.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtimeaxis.h"

#include "dialogs/appearance/titles.h"
#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/timerange.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using Clock = BenchClock;

namespace {

constexpr int kChannels = 10;
constexpr int kRecords = 360000;

void build(chart::Chart2D& c)
{
    c.setSize({1600, 900});
    chart::ChartBatch b(c);
    c.setSeriesCount(kChannels);
    std::vector<double> ys(kRecords);
    for (int s = 1; s <= kChannels; ++s) {
        for (int i = 0; i < kRecords; ++i)
            ys[size_t(i)] = 50.0 + 40.0 * std::sin(i * 0.01 + s * 0.07);
        c.series(s).setImplicitX(true);
        c.series(s).setYValues(ys.data(), kRecords);
        c.series(s).setLine({chart::LineSolid, QColor::fromHsv((s * 36) % 360, 255, 200), 2});
    }
}

struct Figures {
    double median = 0, worst = 0;
};

Figures summarise(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back()};
}

Figures scrollSteps(trend::TimeRange& r, trend::TimeAxisState& st, chart::Chart2D& c)
{
    std::vector<double> t;
    for (int i = 1; i <= 100; ++i) {
        const int v = 1 + int(int64_t(st.scrGraph.Max - 1) * i / 100);
        const auto t0 = Clock::now();
        r.TimeScrollChanged(v);
        c.image();
        t.push_back(msSince(t0));
    }
    return summarise(t);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    recorder::setLocale({});
    chart::Chart2D c;
    build(c);
    BenchTimeAxis axis(c, kRecords);
    trend::TimeAxisState& st = axis.st;
    trend::TimeWindowInputs& in = axis.in;
    trend::TimeRange& r = axis.range;
    c.image();
    std::printf("%d channels x %d records, chart 1600x900\n", kChannels, kRecords);

    for (int view = 0; view < 2; ++view) {
        if (view == 1)
            r.PushZoom(1, 3600, 0, 200);
        in.Axis = {};
        c.axis(chart::AxisId::X).setLabelSpacingAutomatic(true);
        r.X_AxisSet(1);
        c.image();
        const Figures before = scrollSteps(r, st, c);
        std::vector<double> apply, rebuild, recolour;
        for (int rep = 0; rep < 9; ++rep) {
            in.Axis = {};
            c.axis(chart::AxisId::X).setLabelSpacingAutomatic(true);
            r.X_AxisSet(1);
            c.image();
            // The dialog's apply: spacings, the interval 1, the rebuild, the colour, one repaint.
            const auto t0 = Clock::now();
            {
                chart::ChartBatch batch(c);
                in.Axis.XLabelSpacing = 5;
                in.Axis.XTickSpacing = 1;
                c.axis(chart::AxisId::X).setLabelSpacing(1);
                const auto t1 = Clock::now();
                r.X_AxisSet(1);
                rebuild.push_back(msSince(t1));
                const auto t2 = Clock::now();
                titles::RecolourValueLabels(c, QColor(200, 0, 0 + rep));
                recolour.push_back(msSince(t2));
            }
            c.image();
            apply.push_back(msSince(t0));
        }
        const Figures a = summarise(apply), rb = summarise(rebuild), rc = summarise(recolour);
        const Figures after = scrollSteps(r, st, c);
        std::printf("%s: apply (labels every 5, ticks every 1, recolour, repaint) median %.1f, worst %.1f ms "
                    "(aim < 50 ms; of which the label rebuild %.1f and the recolouring %.1f), %d value labels; scroll "
                    "step before median %.1f, worst %.1f ms; after median %.1f, worst %.1f ms\n",
                    view == 0 ? "whole file" : "one-hour view", a.median, a.worst, rb.median, rc.median,
                    c.axis(chart::AxisId::X).valueLabelCount(), before.median, before.worst, after.median,
                    after.worst);
    }
    return 0;
}
