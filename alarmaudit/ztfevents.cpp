/*
 * Fills the window's event tables from ZTF files and later turns the marker grid into trend marks.
 * BeginLoad runs once and empties the tables and the running EventLoad; the three Read functions
 * then run for each file and append below what earlier files left. MarkersToComments works on the
 * grid alone, so it needs the texts that ReadMarkers wrote there.
 */
#include "alarmaudit/ztfevents.h"

#include "alarmaudit/auditrules.h"
#include "alarmaudit/clsAlmSmry.h"
#include "parameters/clsVDS.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "common/TextTable.h"

#include <algorithm>
#include <cmath>

namespace ztfevents {

namespace {

// A 16-bit field of the marker grid. A recorder number or time beyond 16 bits is kept at the
// limit: one odd marker must not make the whole file unreadable.
int16_t clamp16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

} // namespace

void BeginLoad(EventLoad& load, TextTable& markerGrid, std::vector<AuditRecord>& audits, clsAlmSmry& alarms)
{
    // Zero counts matter to the readers: alarm rows start at 0 again, and the first audit records
    // read replace the table.
    load = EventLoad{};
    markerGrid.Reset();
    markerGrid.SetMaxRows(kMarkerGridRows);
    markerGrid.SetMaxCols(kMarkerGridCols);
    audits.clear();
    alarms.init();
}

void ReadMarkers(const recorder::ztf::ZtfFile& file, TextTable& markerGrid)
{
    const int32_t n = file.header().markers.count;
    for (int32_t m = 0; m < n; ++m) {
        const recorder::ztf::MarkerRecord r = file.marker(m);
        // Taken from the grid for each marker, so a second file's markers go below the first's.
        // Data rows count from 1.
        const int row = markerGrid.DataRowCount() + 1;
        if (row >= markerGrid.MaxRows())
            markerGrid.SetMaxRows(row);
        markerGrid.SetText(1, row, auditrules::EventTimeText(r.time));
        markerGrid.SetText(2, row, QString::number(clamp16(r.msec)));
        markerGrid.SetText(3, row, r.text);
        markerGrid.SetText(4, row, QString::number(clamp16(r.number)));
    }
}

void ReadAuditRecords(const recorder::ztf::ZtfFile& file, EventLoad& load, std::vector<AuditRecord>& audits,
                      const clsVDS& texts)
{
    const int32_t n = file.header().audit.count;
    if (n <= 0)
        return;
    // Only the first file that has audit records gets here with a zero count. Files with 0, 3 and
    // 2 records leave 5 in the table.
    if (load.AuditCount == 0)
        audits.clear();
    audits.reserve(audits.size() + size_t(n));
    for (int32_t k = 0; k < n; ++k)
        audits.push_back(auditrules::DecodeAuditRecord(file.audit(k), texts));
    load.AuditCount += n;
}

void ReadAlarmSummary(const recorder::ztf::ZtfFile& file, EventLoad& load, clsAlmSmry& alarms)
{
    const int32_t n = file.header().alarms.count;
    for (int32_t k = 0; k < n; ++k) {
        const recorder::ztf::AlarmSummaryRecord r = file.alarmSummary(k);
        // The row lives in the load, not in this call: after a file with 3 records (rows 0 to 2)
        // the next file starts at row 3.
        const int32_t row = load.AlarmRow++;
        alarms.setValue(row, 0, auditrules::EventTimeText(r.onTime));
        alarms.setValue(row, 1, auditrules::EventTimeText(r.offTime));
        // The record counts channels from 0, the table shows them from 1.
        alarms.setValue(row, 2, QString::number(int(r.channel) + 1));
        alarms.setValue(row, 3, QString::number(int(r.code)));
    }
}

int16_t MarkerLevel(int32_t number)
{
    // 7 gives 50 and 3 gives 21 (21.4 rounded); 5000 would give 35714 and is held at 32767.
    return clamp16(int64_t(std::nearbyint(double(number) * 100.0 / 14.0)));
}

std::vector<CommentMark> MarkersToComments(const TextTable& markerGrid, const etc::SampleTimeBase& window)
{
    std::vector<CommentMark> marks;
    const int rows = markerGrid.DataRowCount();
    for (int row = 1; row <= rows; ++row) {
        const QString when = markerGrid.Text(1, row).trimmed();
        bool ok = false;
        int msec = markerGrid.Text(2, row).trimmed().toInt(&ok);
        // Unreadable milliseconds cost only the fraction of a second; the row still gives its
        // mark.
        if (!ok)
            msec = 0;
        const int32_t number = markerGrid.Text(4, row).trimmed().toInt();
        // The time text is "date hh:nn:ss": the date and the clock part go separately.
        const qsizetype blank = when.lastIndexOf(u' ');
        // Without a blank there is no clock part to look up, so the row is passed over.
        if (blank <= 0)
            continue;
        const int32_t index =
            etc::GetSampleIndex(when.left(blank), when.mid(blank + 1), clamp16(msec), window);
        if (index < 0)
            continue;
        marks.push_back({index, MarkerLevel(number), markerGrid.Text(3, row)});
    }
    return marks;
}

} // namespace ztfevents
