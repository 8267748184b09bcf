// Loads arbitrary bytes as a saved record store; a file that loads must read back every cell
// and save to the same bytes.
#include "platform/grid/recordstore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::RecordStore s;
    if (!s.Deserialize(in))
        return 0;
    int rows = std::min(s.DataRowCnt(), 200), cols = s.DataColCnt();
    QString t;
    double v;
    for (int c = 1; c <= cols; ++c)
        for (int r = 1; r <= rows; ++r) {
            s.GetText(c, r, t);
            s.GetNumber(c, r, v);
            s.AlarmDigit(c, r, 2);
        }
    if (s.Serialize() != in)
        std::abort();
    return 0;
}
