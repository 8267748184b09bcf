#pragma once
// The print properties a grid keeps for its own print engine and preview: orientation,
// margins, print range, abort message, colour and grid-line switches, and the header and
// footer code strings. A plain record; the printing library reads and writes it.
#include <QString>
#include <cstdint>

namespace platform {

struct GridPrintProperties {
    int16_t Printorientation = 1; // 1 portrait, 2 landscape
    int32_t PrintMarginTop = 0, PrintMarginLeft = 0, PrintMarginBottom = 0, PrintMarginRight = 0; // twips
    int16_t PrintType = 0; // 0 all, 1 the block Col..Col2 x Row..Row2, 3 pages PrintPageStart..PrintPageEnd
    int32_t Col = 1, Row = 1, Col2 = 0, Row2 = 0;
    int32_t PrintPageStart = 0, PrintPageEnd = 0;
    QString PrintAbortMsg;
    bool PrintColor = false;
    bool PrintGrid = true;
    QString PrintHeader, PrintFooter;
};

} // namespace platform
