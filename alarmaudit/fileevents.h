#pragma once
// A trend window's event tables of its loaded data files, and the loader's steps that fill them:
// the alarm-summary table, the code-to-text source of the audit values (made on first use) and
// the running indices of the load in progress. The marker grid is one for the program and the
// audit table lives in the window's slot of G; both are passed in.
#include "alarmaudit/clsAlmSmry.h"
#include "alarmaudit/ztfevents.h"

#include <memory>

struct FileEventTables {
    clsAlmSmry AlarmSummaryTable;
    std::shared_ptr<clsVDS> AuditTextSource;
    ztfevents::EventLoad Load;

    // The code-to-text source, created on first use.
    const clsVDS& AuditTexts();
    // Start of a load: the marker grid, the audit table and the alarm summary emptied.
    void ClearFileEvents(TextTable& markerGrid, std::vector<AuditRecord>& audits);
    // The markers of one file, appended to the marker grid.
    void AddMarkers(const recorder::ztf::ZtfFile& file, TextTable& markerGrid);
    // The audit records and alarm-summary rows of one file.
    void AddAuditAndAlarms(const recorder::ztf::ZtfFile& file, std::vector<AuditRecord>& audits);
};
