#pragma once
// What the post-load chart set-up, the channel choice and the Y axes work on: the pen, multi-scale
// and alarm-point tables of a window, the few per-window fields they own, the channel combo as
// data, and the window services they call (a host the trend window implements).
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class RecordStore;
}
namespace recorder {
class ChannelTable;
}
namespace chart {
class Chart2D;
}

namespace chartsetup {

constexpr int kPens = 372;          // pens and channel slots 1..372
constexpr int kScaleEntries = 128;  // entries of the multi-scale table
constexpr int kAlarmStyleLevels = 6;
constexpr double kHole = 1e308;
constexpr int32_t kRecordLimit = 3600000; // a window refuses this many records or more

// Pen table of a window: nine arrays indexed by pen 0..372 (index 0 holds only reset values).
struct PenSettingsRecord {
    std::array<int16_t, kPens + 1> SourceA{};
    std::array<int16_t, kPens + 1> Operator{};
    std::array<int16_t, kPens + 1> SourceB{};
    std::array<double, kPens + 1> Constant{};
    std::array<QString, kPens + 1> ScaleLow;
    std::array<QString, kPens + 1> ScaleHigh;
    std::array<int16_t, kPens + 1> Decimals{};
    std::array<int32_t, kPens + 1> ValueKind{};
    std::array<int32_t, kPens + 1> PenOn{};
};

struct MultiScaleEntry {
    QString Low;
    QString High;
    int16_t Divisions = 4;
    int16_t Subdivisions = 5;
    int16_t Shown = 0;
};

// Multi-scale table of a window: scale type (0 single, 1 double, 2 multi), the select-shown flag
// and entries 1..128 (index 0 unused).
struct MultiScaleRecord {
    int16_t ScaleType = 0;
    int16_t SelectShown = 0;
    std::array<MultiScaleEntry, kScaleEntries + 1> Entries;
};

// The multi-scale table as kept between runs (MultiScaleBak<n>.sys).
struct MultiScaleBackupEntry {
    float Low = -10.0f;
    float High = 10.0f;
    int16_t Decimals = 1;
    int16_t Divisions = 4;
    int16_t Subdivisions = 5;
    int16_t Shown = 0;
};
struct MultiScaleBackupRecord {
    int16_t ScaleType = 0;
    int16_t SelectShown = 0;
    std::array<MultiScaleBackupEntry, kScaleEntries + 1> Entries; // index 0 unused
};

struct AlarmPointStyleEntry {
    int16_t Symbol = 1;
    int32_t Color = 0; // red in the low byte
    int16_t Size = 4;
};
// Alarm-point styles of a window: levels 1..6 by channels 1..372.
struct AlarmPointStyleTable {
    std::array<std::array<AlarmPointStyleEntry, kPens + 1>, kAlarmStyleLevels + 1> Entry;
    AlarmPointStyleEntry& at(int level, int channel) { return Entry.at(size_t(level)).at(size_t(channel)); }
    const AlarmPointStyleEntry& at(int level, int channel) const { return Entry.at(size_t(level)).at(size_t(channel)); }
};

// The channel combo as data: entry texts with their item data; the window's combo box mirrors it.
struct ChannelCombo {
    QStringList Texts;
    std::vector<int16_t> ItemData;
    int ListIndex = -1; // selected entry, -1 none
    void Clear() { Texts.clear(); ItemData.clear(); ListIndex = -1; }
    void Add(const QString& text, int16_t data) { Texts << text; ItemData.push_back(data); }
    int Count() const { return int(Texts.size()); }
    int16_t SelectedData() const { return ListIndex >= 0 && ListIndex < Count() ? ItemData[size_t(ListIndex)] : 0; }
};

// Per-window fields of the chart set-up and the Y axes.
struct ChartSetupState {
    int16_t YAxisMode = 0;                    // 0 single axis, -1 percent of the pens' scales
    std::array<int16_t, 3> YAxisChannel{0, 1, 2}; // [1] Y axis, [2] Y2 axis; 0 none
    int16_t LoadRefused = 0;                  // -1: the last set-up refused the file for its size
    int16_t FreshLoad = 0;                    // -1 after a set-up until the chart is used
    int16_t InUpdate = 0;                     // -1 while the loaders fill the window
    int16_t XGridVisible = 0;
    int32_t PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;
    double RecordFactor = 1;
    QString StatusCaption;                    // caption of the hidden status label ("TAG")
    ChannelCombo Combo;
    AlarmPointStyleTable AlarmPointStyle;
};

// Services of the trend window and its neighbours that the set-up calls. Every default does
// nothing, so the core runs (and is tested) without a window.
class ChartSetupHost {
public:
    virtual ~ChartSetupHost() = default;
    // Progress bar of the window's progress window (0..100).
    virtual void SetProgress(int) {}
    // Yields to the event loop; true when the user abandoned the load.
    virtual bool PollLoadCancel() { return false; }
    virtual void YieldOnce() {}
    // The window's MultiScaleBak record; false when the file is missing or empty.
    virtual bool ReadMultiScale(MultiScaleBackupRecord&) { return false; }
    virtual void AlarmStateSet() {}
    virtual void RefreshAlarmMarks() {}
    virtual void X_AxisSet(int16_t) {}
    // Time scroll bar: minimum 1, maximum the window's scroll scale.
    virtual void ResetTimeScroll() {}
    virtual void MakerGraphSet() {}
    // Level 0 of the zoom history: records first..last and the Y range.
    virtual void SetZoomLevel0(int32_t /*first*/, int32_t /*last*/, double /*ymin*/, double /*ymax*/) {}
    virtual void SetZoom(int16_t) {}
    virtual void ClearRubberBand() {}
    virtual void OnBarLabelSet() {}
    virtual void ResetTrendWindow() {}
    virtual void SetCaption(const QString&) {}
    virtual void PlaceCommentStrip() {}
    virtual void LockCommentButton() {}
    virtual void SetHelpContext(int) {}
    virtual void StretchMarkerLines() {}
    virtual void Form_Resize() {}
    virtual void DisplayModeSet() {}
    virtual void MultiScaleDisp(int16_t /*swapped*/) {}
    // The combo's entries or selection changed: the window refills its combo box.
    virtual void ComboChanged() {}
};

// What one window's set-up reads and writes.
struct ChartSetupContext {
    int16_t w = 1;
    int32_t RecordCount = 0;
    int32_t ChannelCount = 0;
    const platform::RecordStore* Grid = nullptr;
    recorder::ChannelTable* Channels = nullptr;
    PenSettingsRecord* Pens = nullptr;
    MultiScaleRecord* MultiScale = nullptr;
    int16_t HasMarks = 0; // -1: the loaded file carries mark records
    ChartSetupState* State = nullptr;
    chart::Chart2D* Trend = nullptr;
    chart::Chart2D* Bar = nullptr;
    ChartSetupHost* Host = nullptr;
    ChartSetupHost& host() const;
};

// A pen takes part when it is on and has a source channel.
inline bool PenTakesPart(const PenSettingsRecord& p, int ch)
{
    return ch >= 1 && ch <= kPens && p.PenOn[size_t(ch)] != 0 && p.SourceA[size_t(ch)] != 0;
}

// One pen per channel (StorePenSettings with flag 0): pens 1..channels on with source A = the
// pen; every other pen off; scale texts, decimals and value kinds are kept.
void StoreDefaultPens(PenSettingsRecord& pens, int32_t channels);

} // namespace chartsetup
