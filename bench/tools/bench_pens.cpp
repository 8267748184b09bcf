// Calculated pens: the full pass of the pen dialog's OK (series, alarm states, axes) for one
// pen of 3.6 M records and for 372 pens of 9,677 records (1 % of the records in alarm), and the
// rescale of one 3.6 M-record pen, beside the floor of one plain read of the same cells. Prints
// the time, the peak memory the pass adds and the longest gap between two event pumps.
// Aims: full pass under 600 ms, rescale under 150 ms, gaps under 100 ms.
#include "bench/common/benchsupport.h"

#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "tools/penpass.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using Clock = BenchClock;

namespace {

// Times the stretches between event pumps. Yield pumps nothing here: it stamps the clock at the
// point where a host may run events, so the gaps hold the pass's own work and no event handling.
// The figures count only between start() and a closing stamp().
class GapHost final : public pens::PenPassHost {
public:
    void start() { last_ = Clock::now(); longest = 0; pumps = 0; }
    void Yield() override { stamp(); ++pumps; }
    void SetProgress(int) override { ++progress; }
    void stamp()
    {
        const auto now = Clock::now();
        // A gap runs from the previous stamp, not from the start: stamps at 40, 70 and 160 ms
        // after start() give gaps of 40, 30 and 90 ms, so longest ends at 90.
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    double longest = 0;
    int pumps = 0, progress = 0;

private:
    Clock::time_point last_;
};

struct Window {
    std::unique_ptr<TrendWindowData> d = std::make_unique<TrendWindowData>();
    chart::Chart2D trend{0};
    std::vector<ScrollTM::PenGridRow> rows;
    Window(int channels, int records)
    {
        d->ChannelCount = int16_t(channels);
        d->SourceChannelCount = int16_t(channels);
        d->RecordCount = records;
        d->YAxisMode = -1;
        trend.setSize({1600, 900});
        platform::RecordStore& g = d->vaSpread1;
        // Each channel owns two columns, alarm states in 2c - 1 and values in 2c, so 372 channels
        // need 744.
        g.GrowTo(records, 2 * channels);
        g.ReserveRows(records);
        std::vector<platform::RecordCell> values(static_cast<size_t>(records));
        std::vector<uint16_t> alarms(static_cast<size_t>(records));
        for (int c = 1; c <= channels; ++c) {
            for (int r = 0; r < records; ++r) {
                // Codes stay within -10000 to 9999: record 0 of channel 1 gives 13 - 10000 =
                // -9987. The c * 13 shift keeps the channels from being copies of each other.
                values[size_t(r)] = platform::RecordCell::sampleCode((r * 7 + c * 13) % 20000 - 10000, 1);
                // The channel number moves the alarms along, to r = 99, 199, ... in channel 1 and
                // r = 98, 198, ... in channel 2, so neighbouring channels do not alarm in the same
                // record.
                alarms[size_t(r)] = (r + c) % 100 == 0 ? platform::alarmcell::fromDigits(1, 0, 0, 0)
                                                       : platform::alarmcell::kNone;
            }
            g.WriteValues(2 * c, 1, records, values.data(), 1);
            g.WriteAlarms(2 * c - 1, 1, records, alarms.data(), 1);
        }
        // The list has kPenCount rows however few pens are switched on, so channels must not
        // exceed that. Pen p sits at rows[p - 1] but at index p in PenSettings.
        rows.resize(size_t(kPenCount));
        for (int p = 1; p <= channels; ++p) {
            ScrollTM::PenGridRow& r = rows[size_t(p - 1)];
            r.On = 1;
            r.SourceA = int16_t(p);
            r.Constant = QStringLiteral("0");
            d->PenSettings.PenOn[size_t(p)] = 1;
            d->PenSettings.SourceA[size_t(p)] = int16_t(p);
            d->PenSettings.ScaleLow[size_t(p)] = QStringLiteral("-1000");
            d->PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("1000");
            d->PenSettings.Decimals[size_t(p)] = 1;
        }
    }
};

void fullPass(int channels, int records)
{
    Window w(channels, records);
    std::vector<double> out(static_cast<size_t>(records));
    // The buffer is allocated before this clock starts, so the floor holds the reads alone.
    const auto f0 = Clock::now();
    for (int c = 1; c <= channels; ++c)
        w.d->vaSpread1.ReadNumbers(2 * c, 1, records, out.data(), pens::kHole);
    const double floor = msSince(f0);
    GapHost host;
    // The high-water mark does not fall by itself; without this reset the scratch columns used to
    // fill the window could hide what the pass adds.
    benchResetPeak();
    const long before = benchStatusKb("VmHWM");
    host.start();
    const auto t0 = Clock::now();
    pens::RecalculatePens(1, *w.d, w.trend, w.rows, true, host);
    // Closes the last gap, from the final Yield to the return. Without it a long tail would go
    // unseen; stamp() is used so that the pump count stays the pass's own.
    host.stamp();
    const double ms = msSince(t0);
    std::printf("full pass, %d pen(s) x %d records: %.1f ms (aim < 600 ms; floor, one read of the cells: %.1f ms)\n"
                "  peak memory added: %.1f MB; longest gap between event pumps: %.1f ms (aim < 100 ms), %d pumps, "
                "%d progress updates\n",
                channels, records, ms, floor, (benchStatusKb("VmHWM") - before) / 1024.0, host.longest, host.pumps, host.progress);
}

void rescale(int records)
{
    Window w(1, records);
    GapHost host;
    // An untimed full pass, so that the rescale starts from a pen already calculated; host.start()
    // later clears its gaps.
    pens::RecalculatePens(1, *w.d, w.trend, w.rows, true, host);
    // Copied before the scale changes, because RescalePens gets both the old settings and the new.
    const PenSettingsRecord undo = w.d->PenSettings;
    w.d->PenSettings.ScaleHigh[1] = QStringLiteral("2000");
    benchResetPeak();
    const long before = benchStatusKb("VmHWM");
    host.start();
    const auto t0 = Clock::now();
    pens::RescalePens(1, *w.d, w.trend, w.rows, undo, host);
    host.stamp();
    const double ms = msSince(t0);
    std::printf("rescale of one pen of %d records: %.1f ms (aim < 150 ms); peak memory added: %.1f MB; "
                "longest gap: %.1f ms\n",
                records, ms, (benchStatusKb("VmHWM") - before) / 1024.0, host.longest);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    G.AlarmLevelCount = 4;
    fullPass(1, 3600000);
    // 372 x 9,677 is 3,599,844 records, nearly the same total as the single pen, so the two runs
    // show the cost of many pens.
    fullPass(372, 9677);
    rescale(3600000);
    return 0;
}
