#pragma once
// Text output of the data-list printer and of the header and footer codes: the page's starting
// font, a text kept inside the printable area, and a grid cell placed by its alignment.
#include "platform/printer/printer.h"

#include <QColor>

namespace spreadcells {

// Transparent text background (the printer layer never fills behind text) and the bold italic
// 12-point user-interface font that a sheet starts with.
void PreparePage(platform::Printer& p);
// Prints the text at (x, y) when it fits the printable area: a text crossing the right edge
// ends in "…" after the characters that fit; one starting left of the area, or not fitting vertically,
// prints nothing. In the cell's colour (red for a value in alarm, as its list shows it); the
// colour stays set.
void PrintClippedText(platform::Printer& p, double x, double y, QString& text, const QColor& colour);
// The same with the text's baseline given (a cell's text set between its row's rules); y is
// still the line's top for the fit test.
void PrintClippedText(platform::Printer& p, double x, double y, double baseline, QString& text, const QColor& colour);

struct CellGeometry {
    double x = 0;         // the column's left edge
    double right = 0;     // the column's right edge (the page's right edge for its last column)
    double y = 0;         // the row's top edge
    double bottom = -1;   // the row's bottom edge; below y: the text's top stands at y + padY
    double padX = 0, padY = 0;
    bool zeroWidth = false;
};
// Fits and places a cell's text by its alignment (0 left, 1 right, 2 centre). A left or centred
// text that does not fit ends in "…" after the characters that fit. A right-aligned
// text that does not fit prints "###", never a value without its leading digits. With the row's
// bottom given, the text's ink stands between the row's rules (Printer::BandBaseline).
void PrintGridCell(platform::Printer& p, const CellGeometry& g, int alignment, QString text, const QColor& colour);

} // namespace spreadcells
