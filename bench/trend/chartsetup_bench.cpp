// Post-load chart set-up figures: a window of 10 channels x 360,000 records (3.6 million values,
// about 1 % of them status words) is set up from its typed grid: series fill, pens, zoom level 0,
// axes, combo and legend. Prints the set-up time (aim: under 300 ms) and the percent feed.
#include "bench/common/benchsupport.h"

#include "platform/chart/chart2d.h"
#include "platform/grid/recordstore.h"
#include "common/globals.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <random>

using Clock = BenchClock;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int channels = 10, records = 360'000;
    TrendWindowData& d = TrendData(1);
    platform::RecordStore& grid = d.vaSpread1;
    grid.GrowTo(records, 2 * channels);
    {
        std::mt19937 rng(7);
        platform::RecordPaste paste(grid, 1, 0, channels);
        std::vector<uint16_t> alarms(channels, platform::alarmcell::kNone);
        std::vector<platform::RecordCell> cells(channels);
        for (int k = 0; k < records; ++k) {
            for (int c = 0; c < channels; ++c)
                cells[size_t(c)] = rng() % 100 == 0 ? platform::RecordCell::status(platform::valuetext::kOver)
                                                    : platform::RecordCell::sampleWord(uint16_t(rng() & 0x7FEF), 1);
            paste.addRecord(alarms.data(), cells.data());
        }
        paste.finish();
    }
    for (int p = 0; p <= chartsetup::kPens; ++p) {
        d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("0");
        d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("1000");
    }
    d.RecordCount = records;
    d.ChannelCount = channels;
    chart::Chart2D trend(0);
    trend.setSize(QSize(1200, 700));
    G.OpenFileCount = 1;
    G.Windows[1].WindowFileName = QStringLiteral("bench.ztf");

    chartsetup::ChartSetupContext c;
    c.D = &d;
    c.Trend = &trend;

    for (int run = 1; run <= 3; ++run) {
        auto t0 = Clock::now();
        const int16_t ok = chartsetup::ChartDataSet(c);
        const double setup = msSince(t0);
        t0 = Clock::now();
        trend.image();
        const double paint = msSince(t0);
        std::printf("run %d: set-up %.1f ms for %.1f M values (result %d), first paint %.1f ms\n", run, setup,
                    double(channels) * records / 1e6, ok, paint);
    }
    d.MarkTable.HasMarks = -1; // percent mode with the default multi-scale table
    auto t0 = Clock::now();
    yaxes::ScaleSetAfterLoad(c);
    std::printf("percent feed (data set + value reset): %.1f ms\n", msSince(t0));
    return 0;
}
