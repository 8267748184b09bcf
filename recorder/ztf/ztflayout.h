#pragma once
// Byte layout of masked ZTF data files (and ZTA audit files, which share the header).
#include <cstdint>

namespace recorder::ztf {

enum class Layout : uint8_t { N2V, N3V };

// Header offsets common to both layouts.
namespace Hdr {
constexpr int32_t Magic = 0, HeaderLength = 4, Key = 8, ChannelCount = 10, DataKind = 12,
                  DataSize = 16, DataCount = 20, MarkerSize = 24, MarkerCount = 28, Start = 32,
                  StartTenths = 36, Interval = 40, ChannelNumbers = 44;
}

// Offsets that differ between the layouts.
struct LayoutOffsets {
    int32_t slotCount;          // channel slots: 44 or 56
    int32_t tags;            // 16 bytes a slot
    int32_t units;           // 9-byte slots
    int32_t unitWidth;       // bytes read of a unit: 8 or 9
    int32_t channelRecords;  // 16 bytes a slot
    int32_t decimals;        // 2 bytes a slot, the first is read
    int32_t instrumentName;  // 18 characters
    int32_t settingsFile;    // 20 characters
    int32_t signLevel;       // 16 characters, 16 apart
    int32_t signerName;      // 16 characters in 24-byte slots
    int32_t signTime;        // RecorderTime seconds, 8 apart
    int32_t signTenths;      // tenths in the first byte of a 4-byte slot, 8 apart
    int32_t auditSize, auditCount, alarmSize, alarmCount;
    int32_t serialNumber;    // 18 characters
    int32_t cpuVersion;      // 10 characters
    // Smallest header that holds every field above and the check word.
    int32_t minHeaderLength() const { return cpuVersion + 10 + 2; }
};

constexpr LayoutOffsets kN2V{44, 88, 792, 8, 1188, 1892, 1980, 2000, 2020, 2084, 2180, 2184,
                             2212, 2216, 2220, 2224, 2228, 2246};
constexpr LayoutOffsets kN3V{56, 100, 996, 9, 1500, 2396, 2508, 2528, 2548, 2612, 2708, 2712,
                             2740, 2744, 2748, 2752, 2756, 2774};

constexpr const LayoutOffsets& offsetsOf(Layout l) { return l == Layout::N3V ? kN3V : kN2V; }

constexpr int32_t kSignatureSlots = 4;
constexpr int32_t kTagWidth = 16, kUnitSlot = 9, kChannelRecordSize = 16, kDecimalSlot = 2;
constexpr int32_t kSignLevelWidth = 16, kSignerSlot = 24, kSignerWidth = 16, kSignTimeSlot = 8;

// ZtfChannelRecord fields.
namespace ChRec {
constexpr int32_t ValueKind = 0, ScaleLow = 4, ScaleLowDp = 6, ScaleHigh = 8, ScaleHighDp = 10,
                  Color = 13;
}

// ZtfMarkerRecord fields (44 bytes with the check word).
namespace Marker {
constexpr int32_t Time = 0, Tenths = 4, Text = 8, TextWidth = 32, Number = 40, MinSize = 46;
}
// ZtfAuditRecord fields.
namespace Audit {
constexpr int32_t Time = 0, Tenths = 4, Code = 8, Detail1 = 12, Detail2 = 13, Group = 14,
                  Value1 = 16, Value2 = 20, User = 24, UserWidth = 24, Text1 = 48, Text1Width = 64,
                  Text1Width75 = 40, Text2 = 88, Text2Width = 40, ShortText = 112,
                  ShortTextWidth = 16, Number = 128, MinSize = 134;
}
// ZtfAlarmSummaryRecord fields.
namespace AlarmSum {
constexpr int32_t OnTime = 0, OnTenths = 4, OffTime = 8, OffTenths = 12, Channel = 16, Code = 17,
                  MinSize = 20;
}

} // namespace recorder::ztf
