#include "common/globals.h"

#include "common/clsCommon.h"
#include "common/language.h"
#include "platform/printer/printer.h"

Globals G;

namespace etc {

void InitPrintSettings()
{
    PrintSettingsRecord p;
    p.HeaderFontName = UIFontName;
    p.FooterFontName = UIFontName;
    // Without any printer the current printer cannot be read: the first printer and A4.
    try {
        p.PrinterIndex = GetDefaultPrinterIndex();
    } catch (const platform::PrinterError&) {
        p.PrinterIndex = 0;
    }
    try {
        p.PaperIndex = GetPaperIndex();
    } catch (const platform::PrinterError&) {
        p.PaperIndex = 0;
    }
    if (p.PrinterIndex < platform::Printers::Count())
        p.PrinterName = platform::Printers::DeviceName(p.PrinterIndex);
    p.DialogCancelled = 0;
    G.PrintSettings = p;
}

} // namespace etc
