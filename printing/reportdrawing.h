#pragma once
// The report sheet drawn on a grid of monospaced character cells: the fixed form (boxes,
// lines, English labels, the chart's header text and the print time) and one page's texts,
// on a paper-sized image for the screen or on the printer. Only the margins differ between
// the two. Failures throw (platform::PrinterError, report::ReportError); the window shows them.
#include "platform/printer/printer.h"
#include "printing/reportsheet.h"

namespace report {

// Cells a character takes: 2 for a double-byte character, 1 otherwise.
int CharCellCount(char32_t ch);
// The leading part of the text that fits `width` cells; a double-byte character that would
// pass the width is left out whole.
QString CutToCells(const QString& text, int width);

// Cells the text takes.
int CellsOf(const QString& text);
// The text whole when it takes no more than `width` cells, else the start CutToCells keeps of
// it followed by "…" (two cells), so a cut always shows; nothing when not even "…" fits.
QString FitToCells(const QString& text, int width);

// A number text wider than `width` cells written in the general number text (the exponent form
// below 1E-4: 0.00000000000000000002 as 2E-20) when that holds the same value and fits; any other
// text as it is.
QString NumberToCells(const QString& text, int width, QChar sep);

// Column stop k = 1..13 of the channel slots: 23 + 11 (k - 1).
constexpr int ChannelCol(int k) { return 23 + 11 * (k - 1); }

class SheetDrawer {
public:
    // Lengths in twips; recomputed by every DrawSheetFrame.
    double SheetLeftMargin = 0, SheetTopMargin = 0, LinePitch = 0, CharPitch = 0;
    double FontSizePt = 8; // 8 when LangIndex is 0, else 7.5

    double ColumnX(int c, int side) const { return SheetLeftMargin + c * CharPitch + side * CharPitch / 2; }
    double RowY(int r) const { return SheetTopMargin + r * LinePitch - LinePitch / 10; }

    // The fixed form; the screen image is cleared first.
    void DrawSheetFrame(platform::Printer& target, bool isPrinter, int langIndex, const QString& headerText,
                        const QString& printTime);
    // One page's texts and the page header; `page` null draws the header only (no pages).
    void DrawSheetPage(platform::Printer& target, const ReportPage* page, int32_t pageNo, const QString& fileName);
    // Align 0 prints the text as it is, fitted to `width` cells (FitToCells) when that is above
    // 0; 1, 2 and 3 remove its blanks, fit it to `width` cells and print it left, centred or
    // right in the width.
    void PrintCellText(platform::Printer& target, int c, int r, const QString& text, int align, int width);

private:
    void box(platform::Printer& t, int c1, int s1, int r1, int c2, int s2, int r2);
};

} // namespace report
