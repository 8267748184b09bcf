/*
 * Translates between the print settings' own numbers and those of the printer layer: list
 * positions, paper codes and margins.
 */
#include "common/printsettings.h"

#include "platform/printer/papers.h"
#include "platform/printer/printer.h"

#include <cmath>

namespace etc {
namespace {
// The position in this array is the PaperIndex, so reordering it changes the meaning of stored
// indexes.
constexpr int kPaperCodes[8] = {9, 8, 11, 12, 13, 5, 1, 3};
}

int16_t GetPrinterIndex(const QString& deviceName)
{
    return int16_t(platform::Printers::IndexOf(deviceName));
}

int16_t GetDefaultPrinterIndex()
{
    const QString name = platform::CurrentPrinter().DeviceName();
    const int i = platform::Printers::IndexOf(name);
    return int16_t(i < 0 ? 0 : i);
}

int16_t GetPaperIndex() { return PaperIndexOfCode(platform::CurrentPrinter().PaperSize()); }

int GetPaperSizeCode(int paperIndex)
{
    return paperIndex >= 0 && paperIndex < 8 ? kPaperCodes[paperIndex] : 0;
}

int16_t PaperIndexOfCode(int code)
{
    for (int i = 0; i < 8; ++i)
        if (kPaperCodes[i] == code)
            return int16_t(i);
    return 0;
}

// 10 mm gives 567 twips; the way back loses fractions, as 1000 twips / 56.7 = 17.6 gives 18 mm.
int32_t MarginMmToTwips(double mm) { return int32_t(std::nearbyint(mm * 56.7)); }
int32_t MarginTwipsToMm(int32_t twips) { return int32_t(std::nearbyint(twips / 56.7)); }

int FindSettingsPrinter(const PrintSettingsRecord& s)
{
    const int n = platform::Printers::Count();
    const bool inList = s.PrinterIndex >= 0 && s.PrinterIndex < n;
    if (s.PrinterName.isEmpty())
        return inList ? s.PrinterIndex : -1;
    // The position is tried before the name search, so of two printers with the same name the
    // chosen one is kept.
    if (inList && platform::Printers::DeviceName(s.PrinterIndex) == s.PrinterName)
        return s.PrinterIndex;
    const int byName = platform::Printers::IndexOf(s.PrinterName);
    if (byName >= 0)
        return byName;
    // The name is gone from the list; the run then uses whatever printer now stands at the old
    // position.
    return inList ? s.PrinterIndex : -1;
}

} // namespace etc
