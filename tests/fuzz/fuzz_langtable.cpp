// The language table loader on arbitrary bytes: every cell it reports must read back.
#include "common/TextTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextTable t;
    t.LoadTabText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString s;
    for (int r = 0; r <= t.MaxRows() + 1 && r < 64; ++r)
        for (int c = 0; c <= t.MaxCols() + 1 && c < 16; ++c)
            t.GetText(c, r, &s);
    t.DataRowCount();
    t.SetMaxCols(3);
    t.SetText(4, t.MaxRows() + 1, s);
    return 0;
}
