// Parses arbitrary bytes as a server's folder listing: no crash, and every entry the collection
// would store passes the plain-name check or is refused by it.
#include "platform/ftp/ftplist.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto entries = platform::ftp::parseListing(in, QDate(2026, 6, 15));
    for (const auto& e : entries) {
        if (e.size < 0 || e.rawName.isEmpty() || e.rawName.contains('\n'))
            std::abort();
        if (platform::ftp::isPlainName(e.rawName) &&
            (e.rawName.contains('/') || e.rawName.contains('\\') || e.rawName == ".."))
            std::abort();
    }
    return 0;
}
