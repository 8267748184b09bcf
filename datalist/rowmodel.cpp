/*
 * Works out which chart points the list shows and searches them. RangeOfModel gives a candidate
 * range, BuildRowIndex runs it through the filter into the row index, and FindRow later walks such
 * an index with a filter of its own. The slots keep filter and index per window number.
 */
#include "datalist/rowmodel.h"

#include "common/helpers.h"
#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <algorithm>
#include <cmath>

namespace datalist {

namespace {

// Clamps before the cast, which would be undefined for a value outside 32 bits.
int32_t roundToLong(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

} // namespace

PointRange RangeOfModel(int model, const ListSource& s)
{
    PointRange r;
    if (!s.window || !s.chart)
        return r;
    const TrendWindowData& d = *s.window;
    switch (model) {
    case AllRecords:
        r.last = d.RecordCount;
        // Points of the current turn: 1000 records on turn 3 leave 1000 - 720 = 280, while turn 2
        // is full with 360.
        if (s.Circular())
            r.last = int64_t(d.RecordCount) < int64_t(d.CurrentTurn) * 360 ? d.RecordCount - (d.CurrentTurn - 1) * 360
                                                                          : 360;
        break;
    case BetweenCursors: {
        // The two series after the channels are the cursors; unless both are shown, the range
        // stays empty.
        const int n = s.ChannelCount();
        const chart::Chart2D& c = *s.chart;
        if (n + 2 <= c.seriesCount() && c.series(n + 1).display() == chart::Show &&
            c.series(n + 2).display() == chart::Show) {
            r.first = Common::MinLong(d.MarkerPos[1], d.MarkerPos[2]);
            r.last = Common::MaxLong(d.MarkerPos[1], d.MarkerPos[2]);
        }
        break;
    }
    case VisibleRange:
        r.first = roundToLong(s.chart->axis(chart::AxisId::X).min());
        r.last = roundToLong(s.chart->axis(chart::AxisId::X).max());
        break;
    default:
        break;
    }
    return r;
}

int32_t BuildRowIndex(clsDataListIndexCollection& index, int model, const clsDataListFilter& filter,
                      const ListSource& s)
{
    index.Clear();
    const PointRange r = RangeOfModel(model, s);
    if (r.last <= r.first)
        return 0;
    const bool circular = s.Circular();
    const int32_t turnOffset = s.window ? (s.window->CurrentTurn - 1) * 360 : 0;
    PreparedFilter match(filter, s);
    index.Reserve(size_t(std::min<int64_t>(int64_t(r.last) - r.first, 4'000'000)));
    // The 64-bit counter lets the loop end even when last is the largest 32-bit value.
    for (int64_t p = int64_t(r.first) + 1; p <= r.last; ++p) {
        int32_t q = int32_t(p);
        if (circular && p > 360)
            q = int32_t(p - turnOffset);
        if (match.Match(q))
            index.AddItem(q);
    }
    index.Compact();
    return index.count();
}

namespace {
PerWindow<DataListSlot>& slotTable()
{
    static PerWindow<DataListSlot> table;
    return table;
}
} // namespace

DataListSlot& DataListSlots(int w) { return slotTable()[w]; }

void ResetDataListSlots() { slotTable() = PerWindow<DataListSlot>{}; }

} // namespace datalist

namespace datalist {

// The double modulo keeps negative steps in range: with 5 rows, start 1 and step -1, the first row
// tested is 5.
int32_t FindRow(const clsDataListFilter& filter, const ListSource& s, const DataListIndexSource& rows, int32_t start,
                int32_t step)
{
    const int32_t n = rows.count();
    if (n <= 0)
        return 0;
    PreparedFilter match(filter, s);
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t row = ((int64_t(start) + i * step - 1) % n + n) % n + 1;
        if (match.Match(rows.Item(int32_t(row))))
            return int32_t(row);
    }
    return 0;
}

} // namespace datalist
