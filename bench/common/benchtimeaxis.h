// The time axis of a chart for benchmarks: `records` records a second from 2026-12-12 08:00, the
// axis set and the whole file shown with the Y range 0 to 200. Header only: the benchmarks that
// use it link the trend interaction library.
#pragma once

#include "platform/oadate.h"
#include "trend/interaction/timerange.h"

#include <QString>

struct BenchTimeAxis {
    trend::TimeAxisState st;
    trend::TimeWindowInputs in;
    trend::TimeRangeHooks hooks;
    trend::TimeRange range;

    BenchTimeAxis(chart::Chart2D& c, int32_t records) : range(st, c, inputs(records))
    {
        st.scrGraph.Min = 1;
        st.scrGraph.Max = in.ScrollScale;
        range.X_AxisSet(0);
        range.ShowWholeFile(0, 200);
    }

private:
    const trend::TimeRangeHooks& inputs(int32_t records)
    {
        in.RecordCount = records;
        in.ScrollScale = trend::ScrollScaleFor(records);
        double start = 0;
        platform::oaFromParts(2026, 12, 12, 8, 0, 0, start);
        in.Time = {1000, start, 0};
        hooks.Inputs = [this] { return in; };
        hooks.LangText = [](int) { return QStringLiteral("-"); };
        return hooks;
    }
};
