// The audit-file loader's per-file path (magic, mask, structure, check words, property object,
// event rules) over hostile ZTA images.
#include "alarmaudit/auditfileloader.h"
#include "parameters/clsVDS.h"
#include "recorder/recorderenv.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    recorder::setProgramFolderLookup([] { return QStringLiteral("/nonexistent-tervo-fuzz"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    clsVDS texts;
    auditfiles::TextPool pool;
    std::vector<AuditRecord> records;
    std::shared_ptr<clsDataFileProperty> property;
    const auto status = auditfiles::ReadAuditImage(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                                   QStringLiteral("f.zta"), texts, pool, records, property);
    if (status == auditfiles::AuditFileStatus::Loaded && !property)
        __builtin_trap();
    return 0;
}
