// The event steps of a load (markers, audit rules, alarm summary, markers to comment marks) over
// hostile clear ZTF images.
#include "alarmaudit/clsAlmSmry.h"
#include "alarmaudit/ztfevents.h"
#include "parameters/clsVDS.h"
#include "recorder/decoder/clsVDP.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "common/TextTable.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    recorder::setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    clsVDP image;
    image.iniByteArry(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    recorder::ztf::ZtfFile z;
    if (z.decode(image) != recorder::ztf::ZtfError::None)
        return 0;
    const recorder::ztf::ZtfHeader& h = z.header();
    if (h.markers.count > 5000 || h.audit.count > 5000 || h.alarms.count > 5000)
        return 0; // sizes are checked against the image; this only bounds the run time
    TextTable grid;
    std::vector<AuditRecord> audits;
    clsAlmSmry alarms;
    clsVDS texts;
    ztfevents::EventLoad load;
    ztfevents::BeginLoad(load, grid, audits, alarms);
    ztfevents::ReadMarkers(z, grid);
    ztfevents::ReadAuditRecords(z, load, audits, texts);
    ztfevents::ReadAlarmSummary(z, load, alarms);
    etc::SampleTimeBase w;
    w.SampleInterval = int32_t(std::min<int64_t>(int64_t(h.interval) * 100, INT32_MAX));
    w.StartTime = h.startTime;
    w.StartMsec = int16_t(h.startMsec);
    ztfevents::MarkersToComments(grid, w);
    return 0;
}
