/*
 * Measures the sheet's vertical layout for callers that place texts near its foot. Each measure
 * starts as device pixels, is rounded to a whole pixel and is then converted by one shared helper
 * to the scale asked for. The overloads without a printer pass the current one on.
 */
#include "printing/printerutil.h"

#include "platform/printer/printer.h"

#include <cmath>

namespace PrinterUtil {

namespace {

int32_t fromPixels(const platform::Printer& printer, double pixels, int scale)
{
    // On a 600 dpi printer a pixel is 2.4 twips, so 101 pixels give 242.4 and return 242.
    return int32_t(std::lround(printer.ScaleY(pixels, platform::ScalePixels, scale)));
}

} // namespace

int32_t GetUnprintableTop(const platform::Printer& printer, int scale)
{
    return fromPixels(printer, std::round(printer.UnprintableTopPixels()), scale);
}

int32_t GetPhysicalHeight(const platform::Printer& printer, int scale)
{
    return fromPixels(printer, std::round(printer.PhysicalHeightPixels()), scale);
}

int32_t GetUnprintableBottom(const platform::Printer& printer, int scale)
{
    // The sheet less the top strip and the printable height, all in device pixels.
    const double bottom = std::round(printer.UnprintableBottomPixels());
    return fromPixels(printer, bottom, scale);
}

int32_t GetUnprintableTop(int scale) { return GetUnprintableTop(platform::CurrentPrinter(), scale); }
int32_t GetUnprintableBottom(int scale) { return GetUnprintableBottom(platform::CurrentPrinter(), scale); }
int32_t GetPhysicalHeight(int scale) { return GetPhysicalHeight(platform::CurrentPrinter(), scale); }

} // namespace PrinterUtil
