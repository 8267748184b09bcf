// The archive reader of saved views on arbitrary bytes: it refuses or hands out only the
// members asked for, each within its cap.
#include "platform/zip/ziparchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const platform::zip::MemberCaps caps = {{QStringLiteral("TrndParaSet.sys"), 20000},
                                                   {QStringLiteral("sprd1.ss2"), 1 << 20}};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const platform::zip::ReadResult r = platform::zip::ReadArchiveBytes(bytes, caps);
    if (!r.ok() && !r.members.empty())
        __builtin_trap();
    for (const auto& [name, member] : r.members)
        if (!caps.count(name) || member.size() > caps.at(name))
            __builtin_trap();
    return 0;
}
