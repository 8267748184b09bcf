#pragma once
// Per-window fields of the post-load chart set-up that the window data keep besides their own:
// the channel combo as data, the alarm-point styles, the fresh-load flag and the status label.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace chartsetup {

constexpr int kPens = 372;          // pens and channel slots 1..372
constexpr int kScaleEntries = 128;  // entries of the multi-scale table
constexpr int kAlarmStyleLevels = 6;
constexpr double kHole = 1e308;
constexpr int32_t kRecordLimit = 3600000; // a window refuses this many records or more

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

struct ChartSetupState {
    int16_t ViewUntouched = 0; // -1 after a set-up until a rubber band starts
    QString StatusCaption;  // caption of the hidden status label ("TAG")
    ChannelCombo Combo;
    AlarmPointStyleTable AlarmPointStyle;
};

} // namespace chartsetup
