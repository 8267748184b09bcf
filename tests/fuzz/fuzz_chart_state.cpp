// Loads arbitrary bytes as a chart state file. A file that loads must save again to a state
// that loads back to the same bytes.
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char*>(data), qsizetype(size));
    chart::Chart2D c;
    if (!chart::loadChartState(c, in))
        return 0;
    c.stats(1); // layout needs fonts (a GUI application); statistics do not
    const QByteArray once = chart::saveChartState(c);
    chart::Chart2D d;
    if (!chart::loadChartState(d, once) || chart::saveChartState(d) != once)
        std::abort();
    return 0;
}
