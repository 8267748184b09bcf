#pragma once
// The view-state member of a saved view (SaveParaData.sys): one record of 3,732 bytes, little
// endian without gaps, holding the window's zoom history (the time axis's own stacks, element
// (L, k) at L + 101 × k), the range shown, its chart flags, the revolution shown, the scroll bars,
// the bar-panel kind, the two zoom buttons and the channel combo's entry. Window-free: the
// window fills it and puts it back.
#include "trend/interaction/timeaxisstate.h"

#include <QByteArray>
#include <cstdint>

struct ViewScrollBar {
    int32_t Max = 0, Min = 0, LargeChange = 0, SmallChange = 0, Value = 0;
    bool operator==(const ViewScrollBar&) const = default;
};

struct ViewStateRecord {
    int16_t ZoomHistoryFull = 0;
    std::array<int32_t, trend::kZoomStackSize> ZoomRanges{};
    int16_t ZoomLevel = 0;
    int16_t BandSuppressed = 0;
    int32_t RecordFactor = 1;
    int16_t Reserved1222 = 0;
    int16_t FreshLoad = 0;
    int16_t InUpdate = 0;
    int32_t ShownFirst = 0;
    int32_t ShownLast = 0;
    int16_t Reserved1236 = 0;
    int16_t CursorModeA = 0;
    int16_t CursorModeB = 0;
    int16_t ChartModifying = 0;
    std::array<double, trend::kZoomStackSize> ZoomYRanges{};
    int16_t BandButton = 0;
    int32_t CurrentRevolution = 0;
    ViewScrollBar TimeScroll; // scrGraph
    int16_t TimeScrollVisible = 0;
    int16_t VScrollVisible = 0;
    ViewScrollBar BarScroll; // BarGrpHscroll
    int16_t BarHScrollVisible = 0;
    int16_t BarVScrollVisible = 0;
    int16_t BarPanelKind = 0;
    int16_t ZoomBackEnabled = 0;
    int16_t ZoomResetEnabled = 0;
    int16_t ComboIndex = 0;
    int16_t AllowBatchToggle = 0;

    static constexpr int kSize = 3732;
    QByteArray toBytes() const;
    // False unless `data` is exactly one record.
    bool fromBytes(const QByteArray& data);
    bool operator==(const ViewStateRecord&) const = default;

    // What a view of `records` records, `turns` revolutions and `comboEntries` combo entries may
    // hold: zoom level 0..100, every level up to it a range inside the data with finite Y ends,
    // the revolution within the view's, the scroll bars' values 16-bit and the combo entry
    // within the list. Nothing that fails is put back.
    bool Plausible(int32_t records, int32_t turns, int32_t comboEntries) const;

    // The zoom part of the time axis's state, and back.
    void TakeZoom(const trend::TimeAxisState& st);
    void PutZoom(trend::TimeAxisState& st) const;
};
