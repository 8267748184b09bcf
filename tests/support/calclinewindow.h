#pragma once
// A trend window's data and its trend chart without the window, for the calculated-line tests:
// channel c holds value(c, r) at record r (1-based), the 14 auxiliary series follow (the cursor
// and calculated lines, as the chart's data set makes them).
#include "platform/chart/chart2d.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/circular.h"
#include "trend/window/trendwindowdata.h"

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

struct CalcLineWindow {
    std::unique_ptr<TrendWindowData> d = std::make_unique<TrendWindowData>();
    chart::Chart2D trend{0};
    int n;

    CalcLineWindow(int channels, int records, const std::function<double(int c, int r)>& value) : n(channels)
    {
        d->ChannelCount = int16_t(channels);
        d->RecordCount = records;
        trend.setSeriesCount(channels);
        for (int c = 1; c <= channels; ++c) {
            std::vector<double> v(static_cast<size_t>(records));
            for (int r = 1; r <= records; ++r)
                v[size_t(r - 1)] = value(c, r);
            chart::ChartSeries& s = trend.series(c);
            s.setImplicitX(true);
            s.setYValues(v.data(), records);
        }
        chartsetup::MakerLineSet2(trend, channels);
    }
    TrendWindowData& data() { return *d; }
    chart::ChartSeries& line(int i) { return trend.series(n + i); } // i = 3..14
    // Circular display on revolution `turn`.
    void circular(int32_t turn)
    {
        if (trend.chartType() != chart::Polar) {
            ScrollTM::FoldIntoTurns(*d, trend);
            trend.setChartType(chart::Polar);
        }
        ScrollTM::ShowTurn(*d, trend, turn);
    }
};

} // namespace testsupport
