#pragma once
// The file events of a ZTF load (markers, audit records, alarm summary) are decoded by their own
// part of the program; the ZTF loader reaches it through these entries, by window number. An
// empty entry does nothing.
#include <cstdint>
#include <functional>

namespace recorder {

namespace ztf {
class ZtfFile;
}

struct ZtfEventHooks {
    // At the start of every load: the marker grid, AuditRecords(w) and the alarm summary emptied.
    std::function<void(int16_t w)> ClearFileEvents;
    // The markers of list entry `entry` (1-based), appended to the marker grid.
    std::function<void(int16_t w, const ztf::ZtfFile& file, int32_t entry)> AddMarkers;
    // The audit records and alarm-summary rows of list entry `entry`, appended.
    std::function<void(int16_t w, const ztf::ZtfFile& file, int32_t entry)> AddAuditAndAlarms;
    // After the chart set-up: the marker grid's rows as comment labels on the trend chart.
    std::function<void(int16_t w)> MarkersToLabels;
    // After the last file: the QN event files of JoinedFiles(w) merged into the marker grid.
    std::function<void(int16_t w)> MergeQnEventFiles;
};

// The one registry; the event decoders assign their entries at start-up.
ZtfEventHooks& ZtfEvents();

} // namespace recorder
