#pragma once
// Per-window members of the data files' events and of the trend chart's labels.
#include "alarmaudit/fileevents.h"

#include <cstdint>

struct FileEventData {
    // The alarm-summary table (AlarmSummaryTable), the audit values' text source and the running
    // indices of a load. The audit records themselves are G.Windows[w].AuditRecords.
    FileEventTables Tables;
    // Height in pixels of the trend chart's "Title" label, stored by the multi-scale panel each
    // time it draws; the title placement reads it.
    int32_t TitleHeight = 0;
};
