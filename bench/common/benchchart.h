// What the chart benchmarks that need no trend window share: channel values kept as floats
// outside the series, as the loaders' compact record store serves them, and a trend window's
// data with a trend chart of random walks.
#pragma once

#include "platform/chart/chart2d.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/trendwindowdata.h"

#include <memory>
#include <optional>
#include <random>
#include <vector>

// Channel values read from a compact store of floats.
class BenchFloatSource final : public chart::SeriesSource {
public:
    explicit BenchFloatSource(std::vector<float> v) : v_(std::move(v)) {}
    int size() const override { return int(v_.size()); }
    double at(int i) const override { return double(v_[size_t(i)]); }
    void read(int first, int n, double* out) const override
    {
        for (int k = 0; k < n; ++k)
            out[k] = double(v_[size_t(first + k)]);
    }

private:
    std::vector<float> v_;
};

// How the walks are kept and drawn: the generator's seed; as floats behind a BenchFloatSource
// (else as the series' own values); every `holeEvery`-th point from the fourth a hole (0: none);
// the series' line (none: the chart's own).
struct BenchWalkShape {
    unsigned seed = 1;
    bool floats = false;
    int holeEvery = 0;
    std::optional<chart::LineStyle> line;
};

// A trend window's data (its channel and record counts) and a trend chart of 1600 x 900 without
// the window: series s of `channels` a random walk of `records` points from 10 s in normal steps
// of 0.1, the cursor and limit lines made (MakerLineSet2).
struct BenchWalkChart {
    std::unique_ptr<TrendWindowData> d = std::make_unique<TrendWindowData>();
    chart::Chart2D trend{0};
    int channels, records;

    BenchWalkChart(int ch, int rec, const BenchWalkShape& shape) : channels(ch), records(rec)
    {
        d->ChannelCount = int16_t(ch);
        d->RecordCount = rec;
        trend.setSize({1600, 900});
        chart::ChartBatch b(trend);
        trend.setSeriesCount(ch);
        std::mt19937 rng(shape.seed);
        std::normal_distribution<double> noise(0, 1);
        std::vector<double> ys(static_cast<size_t>(rec));
        for (int s = 1; s <= ch; ++s) {
            double v = 10.0 * s;
            for (int i = 0; i < rec; ++i) {
                v += noise(rng) * 0.1;
                ys[size_t(i)] = shape.holeEvery > 0 && i % shape.holeEvery == 3 ? chart::Hole : v;
            }
            trend.series(s).setImplicitX(true);
            if (shape.floats)
                trend.series(s).setYSource(std::make_shared<BenchFloatSource>(std::vector<float>(ys.begin(), ys.end())));
            else
                trend.series(s).setYValues(ys.data(), rec);
            if (shape.line)
                trend.series(s).setLine(*shape.line);
        }
        chartsetup::MakerLineSet2(trend, ch);
    }
};
