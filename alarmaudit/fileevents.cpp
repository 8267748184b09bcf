/*
 * Hands each step of loading event data to ztfevents. ClearFileEvents starts a load and must come
 * first, because the per-file audit and alarm steps carry on with the same Load.
 */
#include "alarmaudit/fileevents.h"

#include "parameters/clsVDS.h"

const clsVDS& FileEventTables::AuditTexts()
{
    // Later calls return this same object, so the texts are set up once.
    if (!AuditTextSource)
        AuditTextSource = std::make_shared<clsVDS>();
    return *AuditTextSource;
}

void FileEventTables::ClearFileEvents(TextTable& markerGrid, std::vector<AuditRecord>& audits)
{
    ztfevents::BeginLoad(Load, markerGrid, audits, AlarmSummaryTable);
}

void FileEventTables::AddMarkers(const recorder::ztf::ZtfFile& file, TextTable& markerGrid)
{
    ztfevents::ReadMarkers(file, markerGrid);
}

void FileEventTables::AddAuditAndAlarms(const recorder::ztf::ZtfFile& file, std::vector<AuditRecord>& audits)
{
    ztfevents::ReadAuditRecords(file, Load, audits, AuditTexts());
    ztfevents::ReadAlarmSummary(file, Load, AlarmSummaryTable);
}
