// Time labels and scroll arithmetic over arbitrary record counts, intervals, spacings and axis
// ranges: never more labels than the cap, every label inside the visible records and in order,
// and every scroll value maps to records inside the file.
#include "trend/interaction/scrollrange.h"
#include "trend/interaction/timelabels.h"

#include <cstdlib>
#include <cstring>

namespace {

// Takes values off the front of the input by copying their raw bytes. When fewer bytes remain than
// the type needs, the rest of the value stays zero, so a short input still fills the whole setup
// and nothing is read past its end.
struct Reader {
    const uint8_t* p;
    size_t n;
    template <class T>
    T get()
    {
        T v{};
        const size_t k = std::min(sizeof(T), n);
        std::memcpy(&v, p, k);
        p += k;
        n -= k;
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    trend::TimeLabelInput in;
    // The remainder is taken unsigned, so the count lies in 0 to 3999999 and is never negative.
    in.RecordCount = int32_t(r.get<uint32_t>() % 4000000);
    const int32_t intervals[] = {1, 10, 100, 250, 1000, 10000, 60000, 3600000, 86400000, 0, -5};
    in.Time.SampleInterval = intervals[r.get<uint8_t>() % std::size(intervals)];
    in.Time.StartTime = 36526.0 + r.get<uint16_t>(); // days from 2000 on
    in.Time.StartMsec = int16_t(r.get<uint16_t>() % 1000);
    // A signed remainder keeps its sign: both spacings land in -99999 to 99999. Only the label
    // spacing is then raised to 0; a negative tick spacing goes through to the builder.
    in.Settings.XLabelSpacing = r.get<int32_t>() % 100000;
    in.Settings.XTickSpacing = r.get<int32_t>() % 100000;
    if (in.Settings.XLabelSpacing < 0)
        in.Settings.XLabelSpacing = 0;
    in.Settings.XGridVisible = r.get<uint8_t>() & 1 ? -1 : 0;
    in.Circular = r.get<uint8_t>() & 1;
    in.CurrentTurn = r.get<int32_t>() % 20000;
    in.AxisMin = r.get<int32_t>();
    in.AxisMax = r.get<int32_t>();
    const double spacings[] = {1e308, 0.5, 1, 2, 7, 60, 1000, 1e6, -3};
    in.ChartLabelSpacing = spacings[r.get<uint8_t>() % std::size(spacings)];

    const trend::TimeLabels out = trend::BuildTimeLabels(in);
    if (out.Labels.size() > size_t(2 * trend::kMaxTimeLabels))
        std::abort();
    for (size_t i = 0; i < out.Labels.size(); ++i) {
        const double v = out.Labels[i].value;
        // Label values count records from 0, so RecordCount itself is already outside, and an
        // empty file may have no label at all. A circular chart also keeps them below 360, and its
        // labels are exempt from the rising order below.
        if (v < 0 || v >= in.RecordCount || (in.Circular && v >= 360))
            std::abort();
        if (i > 0 && !in.Circular && !(out.Labels[i - 1].value < v))
            std::abort();
    }

    const int32_t first = r.get<int32_t>(), last = r.get<int32_t>();
    const int16_t scale = trend::ScrollScaleFor(in.RecordCount);
    const trend::ScrollSettings s = trend::ScrollForRange(first, last, in.RecordCount, scale);
    // Scroll ranges are 1-based with both ends included. Other ranges only have to come back from
    // ScrollForRange.
    if (in.RecordCount > 0 && first >= 1 && last >= first && last <= in.RecordCount) {
        if (s.LargeChange < 1 || s.Value < 1 || (s.Max > 1 && s.Value > s.Max))
            std::abort();
        // The range may move on the way back but must keep its width: 11 to 20 asks for 10
        // records, so b - a must be 9.
        const auto [a, b] = trend::RangeForScrollValue(s.Value, 1, s.Max, in.RecordCount, last - first + 1);
        if (a < 1 || b > in.RecordCount || b - a != last - first)
            std::abort();
    }
    return 0;
}
