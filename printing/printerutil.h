#pragma once
// Measurements of a printer's sheet that place texts at the foot of the printable area: the
// unprintable strips at the top and the bottom and the whole sheet height, each in a scale unit
// of the printer (1 twips, 3 printer pixels), taken to the nearest whole number.
#include <cstdint>

namespace platform {
class Printer;
}

namespace PrinterUtil {

int32_t GetUnprintableTop(const platform::Printer& printer, int scale);
int32_t GetUnprintableBottom(const platform::Printer& printer, int scale);
int32_t GetPhysicalHeight(const platform::Printer& printer, int scale);

// The same on the current printer.
int32_t GetUnprintableTop(int scale);
int32_t GetUnprintableBottom(int scale);
int32_t GetPhysicalHeight(int scale);

} // namespace PrinterUtil
