// Loads arbitrary bytes as a saved text table and as a TAB-separated text.
#include "platform/grid/texttable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::TextTable t;
    if (t.Deserialize(in)) {
        t.DataRowCnt();
        t.DataColCnt();
        platform::TextTable u;
        if (!u.Deserialize(t.Serialize()) || u.Serialize() != t.Serialize())
            std::abort();
    }
    t.LoadTabText(QString::fromUtf8(in));
    for (int r = 0; r <= std::min(t.MaxRows(), 50) + 1; ++r)
        t.text(1, r);
    return 0;
}
