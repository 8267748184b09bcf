// What the data-list benchmarks share: trend window 1's data as a load leaves it for the data
// list, without the window, and the chart that serves its values.
#pragma once

#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "trend/window/trendwindowdata.h"

#include <QString>
#include <vector>

// Trend window 1's data made afresh: `channels` channels "CHn" (one decimal, scale 0 to 100,
// each its own source) of `records` records a second from 2024-01-05 08:00:00; `chart` with a
// series a channel of ((p * 7 + c * 13) mod 1000) / 10 at point p, and the two cursor series
// after them.
inline TrendWindowData& benchDataListWindow(chart::Chart2D& chart, int channels, int32_t records)
{
    TrendWindowData& d = TrendData(1);
    d = TrendWindowData{};
    d.ChannelCount = int16_t(channels);
    d.RecordCount = records;
    d.SampleInterval = 1000;
    platform::oaFromParts(2024, 1, 5, 8, 0, 0, d.StartTime);
    d.CurrentTurn = 1;
    for (int c = 1; c <= channels; ++c) {
        d.ChannelTable.SetTag(c, QStringLiteral("CH%1").arg(c));
        d.PenSettings.Decimals[size_t(c)] = 1;
        d.PenSettings.ScaleLow[size_t(c)] = QStringLiteral("0");
        d.PenSettings.ScaleHigh[size_t(c)] = QStringLiteral("100");
        d.PenSettings.SourceA[size_t(c)] = int16_t(c);
        d.PenSettings.PenOn[size_t(c)] = 1; // each pen on, as a load's pen table leaves it
    }
    chart.setSeriesCount(channels + 2);
    std::vector<double> y(static_cast<size_t>(records));
    for (int c = 1; c <= channels; ++c) {
        for (int32_t p = 0; p < records; ++p)
            y[size_t(p)] = double((p * 7 + c * 13) % 1000) / 10.0;
        chart.series(c).setImplicitX(true);
        chart.series(c).setYValues(y.data(), records);
    }
    return d;
}
