/*
 * Moves the view state between its record, its bytes and the time axis. To save, TakeZoom fills
 * the zoom part and toBytes writes the record; to open, fromBytes reads it, Plausible judges it
 * and PutZoom hands the zoom part back. fromBytes checks nothing but the size and PutZoom checks
 * nothing at all, so Plausible has to come between them.
 */
#include "trend/window/viewstate.h"

#include "platform/le.h"

#include <cmath>

namespace {

void putBar(platform::LeWriter& w, const ViewScrollBar& b)
{
    for (int32_t v : {b.Max, b.Min, b.LargeChange, b.SmallChange, b.Value})
        w.i32(v);
}

// One statement for each read fixes the order to that of putBar; as arguments of a single call the
// reads could run in any order.
ViewScrollBar getBar(platform::LeReader& r)
{
    ViewScrollBar b;
    b.Max = r.i32();
    b.Min = r.i32();
    b.LargeChange = r.i32();
    b.SmallChange = r.i32();
    b.Value = r.i32();
    return b;
}

// The values are stored in 32 bits but must fit 16: 32767 passes, 32768 does not.
bool sixteenBit(const ViewScrollBar& b)
{
    for (int32_t v : {b.Max, b.Min, b.LargeChange, b.SmallChange, b.Value})
        if (v < -32768 || v > 32767)
            return false;
    return true;
}

} // namespace

// The order of the writes is the layout. The reserved fields sit at the byte offsets in their
// names: 2 + 303 × 4 + 2 + 2 + 4 = 1222. Adding, removing or resizing a field moves all that
// follow and breaks kSize.
QByteArray ViewStateRecord::toBytes() const
{
    platform::LeWriter w;
    w.i16(ZoomHistoryFull);
    for (int32_t v : ZoomRanges)
        w.i32(v);
    w.i16(ZoomLevel);
    w.i16(BandSuppressed);
    w.i32(RecordFactor);
    w.i16(Reserved1222);
    w.i16(FreshLoad);
    w.i16(InUpdate);
    w.i32(ShownFirst);
    w.i32(ShownLast);
    w.i16(Reserved1236);
    w.i16(CursorModeA);
    w.i16(CursorModeB);
    w.i16(ChartModifying);
    for (double v : ZoomYRanges)
        w.f64(v);
    w.i16(0); // a rubber band in progress is never saved
    w.i32(CurrentRevolution);
    putBar(w, TimeScroll);
    w.i16(TimeScrollVisible);
    w.i16(VScrollVisible);
    putBar(w, BarScroll);
    w.i16(BarHScrollVisible);
    w.i16(BarVScrollVisible);
    w.i16(BarPanelKind);
    w.i16(ZoomBackEnabled);
    w.i16(ZoomResetEnabled);
    w.i16(ComboIndex);
    w.i16(AllowBatchToggle);
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

bool ViewStateRecord::fromBytes(const QByteArray& data)
{
    if (data.size() != kSize)
        return false;
    platform::LeReader r({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())});
    ViewStateRecord v;
    v.ZoomHistoryFull = r.i16();
    for (int32_t& x : v.ZoomRanges)
        x = r.i32();
    v.ZoomLevel = r.i16();
    v.BandSuppressed = r.i16();
    v.RecordFactor = r.i32();
    v.Reserved1222 = r.i16();
    v.FreshLoad = r.i16();
    v.InUpdate = r.i16();
    v.ShownFirst = r.i32();
    v.ShownLast = r.i32();
    v.Reserved1236 = r.i16();
    v.CursorModeA = r.i16();
    v.CursorModeB = r.i16();
    v.ChartModifying = r.i16();
    for (double& x : v.ZoomYRanges)
        x = r.f64();
    // toBytes puts 0 here, so a record with BandButton set no longer compares equal after a round
    // trip.
    v.BandButton = r.i16();
    v.CurrentRevolution = r.i32();
    v.TimeScroll = getBar(r);
    v.TimeScrollVisible = r.i16();
    v.VScrollVisible = r.i16();
    v.BarScroll = getBar(r);
    v.BarHScrollVisible = r.i16();
    v.BarVScrollVisible = r.i16();
    v.BarPanelKind = r.i16();
    v.ZoomBackEnabled = r.i16();
    v.ZoomResetEnabled = r.i16();
    v.ComboIndex = r.i16();
    v.AllowBatchToggle = r.i16();
    *this = v;
    return true;
}

bool ViewStateRecord::Plausible(int32_t records, int32_t turns, int32_t comboEntries) const
{
    // Must come first: the level bounds the loop below, and at level 100 the second index is 100 +
    // 202 = 302, the last element of the stacks.
    if (ZoomLevel < 0 || ZoomLevel > trend::kTopZoomLevel || RecordFactor < 1)
        return false;
    // Ranges count in records times the factor: 1000 records at factor 2 end at 2000. In 64 bits,
    // as a large record count times a large factor goes beyond 32.
    const int64_t last = int64_t(records) * RecordFactor;
    // Levels above the current one are not judged, since they are not in use.
    for (int L = 0; L <= ZoomLevel; ++L) {
        const int64_t a = ZoomRanges[size_t(trend::TimeAxisState::StackIndex(L, 1))];
        const int64_t b = ZoomRanges[size_t(trend::TimeAxisState::StackIndex(L, 2))];
        if (a < 0 || a > b || b > last)
            return false;
        // The Y ends need only be finite; their order is not tested.
        for (int k = 1; k <= 2; ++k)
            if (!std::isfinite(ZoomYRanges[size_t(trend::TimeAxisState::StackIndex(L, k))]))
                return false;
    }
    if (CurrentRevolution < 0 || CurrentRevolution > turns)
        return false;
    if (!sixteenBit(TimeScroll) || !sixteenBit(BarScroll))
        return false;
    // The bar panel shows the bar chart (0) or the readout grid (1).
    if (BarPanelKind < 0 || BarPanelKind > 1)
        return false;
    // The shown span lies in the data; the switches are true (-1 or 1) or false (0).
    if (ShownFirst < 0 || ShownFirst > ShownLast || ShownLast > last)
        return false;
    for (int16_t flag : {ZoomHistoryFull, BandSuppressed, FreshLoad, InUpdate, ChartModifying, TimeScrollVisible,
                         VScrollVisible, BarHScrollVisible, BarVScrollVisible, ZoomBackEnabled, ZoomResetEnabled,
                         AllowBatchToggle})
        if (flag < -1 || flag > 1)
            return false;
    // -1 stands for no entry, and is the one value that passes with an empty list.
    return ComboIndex >= -1 && ComboIndex < comboEntries;
}

// Copies both stacks whole, levels above the current one included, and leaves the other fields of
// the record alone.
void ViewStateRecord::TakeZoom(const trend::TimeAxisState& st)
{
    ZoomHistoryFull = st.ZoomLimitReached;
    ZoomRanges = st.ZoomRangeStack;
    ZoomYRanges = st.ZoomAxisStack;
    ZoomLevel = st.ZoomLevel;
    RecordFactor = st.RecordXScale;
    ShownFirst = st.ShownFirst;
    ShownLast = st.ShownLast;
    ZoomBackEnabled = st.ZoomBackEnabled ? -1 : 0;
    ZoomResetEnabled = st.ZoomResetEnabled ? -1 : 0;
}

void ViewStateRecord::PutZoom(trend::TimeAxisState& st) const
{
    st.ZoomLimitReached = ZoomHistoryFull;
    st.ZoomRangeStack = ZoomRanges;
    st.ZoomAxisStack = ZoomYRanges;
    st.ZoomLevel = ZoomLevel;
    st.RecordXScale = RecordFactor;
    st.ShownFirst = ShownFirst;
    st.ShownLast = ShownLast;
    // Non-zero is on, so a stored 1 works like the -1 that TakeZoom writes.
    st.ZoomBackEnabled = ZoomBackEnabled != 0;
    st.ZoomResetEnabled = ZoomResetEnabled != 0;
}
