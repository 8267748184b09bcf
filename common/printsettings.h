#pragma once
// The one set of print settings that every printout of the program uses. It lives in memory
// only; every start begins with the defaults of etc::InitPrintSettings.
#include <QString>
#include <cstdint>

struct PrintSettingsRecord {
    int16_t Orientation = 2; // 1 portrait, 2 landscape
    int16_t PrintType = 0;   // 0 all pages, 1 selected rows, 3 page range
    int16_t PageStart = 0;
    int16_t PageEnd = 0;
    int32_t MarginTop = 567; // twips
    int32_t MarginLeft = 567;
    int32_t MarginBottom = 567;
    int32_t MarginRight = 567;
    QString HeaderLeft;
    QString HeaderCenter;
    QString HeaderRight;
    QString HeaderFontName;
    int16_t HeaderFontSize = 10;
    int16_t HeaderBold = 0;
    int16_t HeaderItalic = 0;
    QString FooterLeft;
    QString FooterCenter;
    QString FooterRight;
    QString FooterFontName;
    int16_t FooterFontSize = 10;
    int16_t FooterBold = 0;
    int16_t FooterItalic = 0;
    int16_t PrinterIndex = 0;
    int16_t PaperIndex = 0; // 0 A4
    int16_t DialogCancelled = 0;
    // The device name of the printer at PrinterIndex when it was chosen: a run finds its printer
    // by this name when the printer list has changed since.
    QString PrinterName;
};

namespace etc {
// Sets G.PrintSettings to the defaults; the header and footer fonts take UIFontName, so call it
// after the language table has loaded. PrinterIndex and PaperIndex come from the default
// printer; 0 and 0 when there is no printer.
void InitPrintSettings();

// Position of the first printer of exactly this device name (letter case counts); -1 when none.
int16_t GetPrinterIndex(const QString& deviceName);
// Position of the current printer's device name in the list; 0 when it is not found. Throws
// platform::PrinterError when there is no printer at all.
int16_t GetDefaultPrinterIndex();
// PaperIndex of the current printer's paper; 0 (A4) for a paper outside the table. Throws
// platform::PrinterError when there is no printer at all.
int16_t GetPaperIndex();
// The printer's paper-size code of a PaperIndex (0..7 → 9, 8, 11, 12, 13, 5, 1, 3); 0 otherwise.
int GetPaperSizeCode(int paperIndex);
// The PaperIndex of a paper-size code; 0 (A4) for a code outside the table.
int16_t PaperIndexOfCode(int code);

// Margins are edited in whole millimetres at 56.7 twips each, rounded half to even.
int32_t MarginMmToTwips(double mm);
int32_t MarginTwipsToMm(int32_t twips);

// The printer a run of these settings prints on: the printer at PrinterIndex when its name still
// matches PrinterName (or no name is kept), else the first printer of that name, else the
// position when it is in the list; -1 when none.
int FindSettingsPrinter(const PrintSettingsRecord& settings);
} // namespace etc
