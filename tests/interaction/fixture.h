/*
 * Builds a chart filled with sample points and a TimeRange that works on it through callbacks into
 * the fixture. The callbacks read the fixture's inputs and geometry and log what the TimeRange
 * asks of its window, so a test can check the requests and their order. Construction leaves the
 * scroll range unset; load() sets it and shows the whole file.
 */
#pragma once
// A trend chart with a time base and the hooks a window would give, for the time-axis tests.
#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/timerange.h"

#include <memory>
#include <vector>

namespace testfix {

inline double oa(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    double out = 0;
    platform::oaFromParts(y, mo, d, h, mi, s, out);
    return out;
}

struct TimeAxisFixture {
    trend::TimeAxisState st;
    chart::Chart2D chart;
    trend::TimeWindowInputs in;
    trend::TimeWindowGeometry geo;
    std::vector<QString> calls;
    int controlsChanged = 0;
    // Declared last, so it is destroyed before the state and chart it was built on.
    std::unique_ptr<trend::TimeRange> range;

    // A window of `records` records at `intervalMs` from `start`, with one channel series.
    explicit TimeAxisFixture(int32_t records, int32_t intervalMs = 1000, double start = oa(2026, 12, 12, 0, 0, 0))
    {
        recorder::setLocale({});
        in.RecordCount = records;
        // Capped to fit 16 bits: 40000 records give a scale of 32767.
        in.ScrollScale = int16_t(std::min<int32_t>(records, 32767));
        in.Time = {intervalMs, start, 0};
        chart.setSize(QSize(800, 400));
        chart.setDataLayout(chart::DataLayout::Array);
        chart.setSeriesCount(1);
        const int32_t n = std::min<int32_t>(records, 2000);
        chart.series(1).setPointCount(n);
        for (int p = 1; p <= n; ++p) {
            chart.setX(1, p, p - 1);
            // A sawtooth from 0 to 49: point 49 has y 49, point 50 has y 0.
            chart.setY(1, p, p % 50);
        }
        geo = {120, 600, 9000, 5000, 7000, 255, 255, 15, 15};
        trend::TimeRangeHooks h;
        // Read at each call, so a test may change in or geo after construction. The hooks capture
        // this, so the fixture must not be moved.
        h.Inputs = [this] { return in; };
        h.Geometry = [this] { return geo; };
        h.LangText = [](int n) { return n == 90 ? QStringLiteral("~") : QString(); };
        h.PlaceTitleLabel = [this] { calls.push_back("PlaceTitleLabel"); };
        h.DrawMarkLines = [this] { calls.push_back("DrawMarkLines"); };
        h.MultiScaleRedraw = [this](bool) { calls.push_back("MultiScaleRedraw"); };
        h.FitMessageLabels = [this] { calls.push_back("FitMessageLabels"); };
        h.ControlsChanged = [this] { ++controlsChanged; };
        range = std::make_unique<trend::TimeRange>(st, chart, h);
    }
    // The set-up after a load: level 0 is the whole file.
    void load(double yMin = 0, double yMax = 100)
    {
        st.scrGraph.Min = 1;
        st.scrGraph.Max = in.ScrollScale;
        range->X_AxisSet(0);
        range->ShowWholeFile(yMin, yMax);
    }
};

} // namespace testfix
