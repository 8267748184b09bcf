#pragma once
// The event sections of a ZTF data file turned into the window's event tables during a load:
// markers into the marker grid (and, after the load, into comment marks on the trend), audit
// records into the window's audit table, alarm-summary records into its alarm-summary table.
#include "common/globals.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class clsAlmSmry;
class clsVDS;
class TextTable;
namespace recorder::ztf {
class ZtfFile;
}
namespace etc {
struct SampleTimeBase;
}

namespace ztfevents {

// Rows and columns of the marker grid at the start of a load.
constexpr int kMarkerGridRows = 500, kMarkerGridCols = 4;

// The running state of one load across its files.
struct EventLoad {
    int32_t AuditCount = 0; // audit records read so far in this load
    int32_t AlarmRow = 0;   // next alarm-summary row
};

// Start of a load: the marker grid empty with 500 rows and 4 columns; the window's audit and
// alarm-summary tables emptied, so that a load never shows an earlier file's events as its own.
void BeginLoad(EventLoad& load, TextTable& markerGrid, std::vector<AuditRecord>& audits, clsAlmSmry& alarms);

// The file's markers appended to the marker grid: date-time text, milliseconds, text, number.
void ReadMarkers(const recorder::ztf::ZtfFile& file, TextTable& markerGrid);
// The file's audit records appended to the window's audit table.
void ReadAuditRecords(const recorder::ztf::ZtfFile& file, EventLoad& load, std::vector<AuditRecord>& audits,
                      const clsVDS& texts);
// The file's alarm-summary records written from the load's running row on.
void ReadAlarmSummary(const recorder::ztf::ZtfFile& file, EventLoad& load, clsAlmSmry& alarms);

// A marker on its way to the trend: 0-based sample index, height in percent of the Y range,
// and the marker's text.
struct CommentMark {
    int32_t index = 0;
    int16_t level = 0;
    QString text;
    bool operator==(const CommentMark&) const = default;
};
// The marks of the marker grid's rows whose time lies at or after the window's first record;
// earlier markers (a negative index) and rows without a readable time give no mark.
std::vector<CommentMark> MarkersToComments(const TextTable& markerGrid, const etc::SampleTimeBase& window);

// Height of a marker's label: number x 100 / 14, halves to even, kept within 16 bits.
int16_t MarkerLevel(int32_t number);

} // namespace ztfevents
