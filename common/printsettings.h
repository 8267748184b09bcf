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
};

namespace etc {
// Sets G.PrintSettings to the defaults; the header and footer fonts take UIFontName, so call it
// after the language table has loaded. The printer and paper indexes stay 0 (the first printer,
// A4) until the printing layer finds the default printer.
void InitPrintSettings();
} // namespace etc
