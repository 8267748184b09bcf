// Arbitrary bytes as the header of every family: detection, both summaries and channel counts
// answer or throw, and never read outside the bytes. The first byte picks the family.
#include "recorder/detect/filedetect.h"
#include "recorder/detect/headersource.h"
#include "tests/support/headerprobe.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* const kExt[] = {"ZTF", "WJF", "T5W", "QN", "DND", "CSV"};
    const QString ext = QString::fromLatin1(kExt[data[0] % 6]);
    recorder::detect::MemoryHeader src(std::span<const uint8_t>(data + 1, size - 1));

    char magic[4] = {0, 0, 0, 0};
    src.readAt(0, size - 1 < 4 ? int64_t(size - 1) : 4, reinterpret_cast<uint8_t*>(magic));
    for (int16_t k : {0, 1, 2, 3, 4, 5, 6, 99})
        etc::MagicFitsKind(magic, k);

    if (testsupport::probeHeader(ext, src).records < -1)
        __builtin_trap();
    return 0;
}
