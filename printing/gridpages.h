#pragma once
// The grid page printer's engine: cuts a grid into column pages and row pages, then prints
// each sheet with title, header information line, ruled cells and the footer "i/T", and the
// file-list sheets after them. Positions are twips. No widgets: the grid is read through
// PrintGridSource and drawn on a platform::Printer. Failures throw platform::PrinterError.
#include "common/printsettings.h"
#include "platform/printer/printer.h"
#include "printing/printentries.h"
#include "printing/printgridsource.h"

#include <QDateTime>
#include <functional>
#include <vector>
#include <QStringList>
#include <optional>

namespace gridpages {

// Layout constants of the sheet (twips).
constexpr double kLeft = 600, kTitleTop = 720, kGridTop = 1080, kRightReserve = 480, kBottomReserve = 960;
constexpr double kInset = 24, kFitSlack = 50, kFileRowHeight = 225, kFileColumnMax = 6700;

struct HeaderInfo {
    bool IsAutoRowNumber = true;
    bool PutUserName = true;
    bool PutComputerName = true;
    bool PutFileName = false;
    QString HeaderFileName;
    bool PutPrintTime = true;
    QString userName, computerName; // the login user and the computer
};

// Told how far a layout has come: `done` of the `total` cells it reads to measure its columns.
// False stops the layout (it throws PrinterError::Cancelled).
using LayoutDone = std::function<bool(int64_t done, int64_t total)>;
// The rows a layout reads between two reports of how far it has come.
constexpr int32_t kLayoutBlock = 1024;

// Pages of the given cells (the header cell 0 first, then the frozen ones): a cell that would
// end beyond `end` starts a new page repeating the first frozen + 1 entries of page 1.
clsPrintEntryJagCollection BuildPagesOf(const std::vector<int32_t>& cells, int32_t frozen, double start, double end,
                                        const std::function<double(int32_t)>& size);
// Column pages from x = 600; a column must end at or before scaleWidth - 480.
clsPrintEntryJagCollection BuildColumnPages(const PrintGridSource& grid, double scaleWidth);
// The same for printing on `p`: a column that has a width is never narrower than its header
// text in the printout's font (9-point MS UI Gothic) with FitText's slack, so no header is cut,
// nor than the widest cell text the screen shows whole in it (up to what a page holds beside
// the row header), so such a text prints whole; nor is the row-header column narrower than the
// widest row number (or, without automatic numbers, row-header text) it prints.
// `laidOut`, when given, is told how far the layout has come after every block of rows it reads
// and after each column it measures.
clsPrintEntryJagCollection BuildColumnPages(const PrintGridSource& grid, platform::Printer& p,
                                            bool autoRowNumber = true, const LayoutDone& laidOut = {});
// The widest text of column `c` that the screen shows whole, in the printer's current font
// (rows the grid hides left out; the first and the last row of a grid filled on request).
// `goOn`, when given, is asked after every kLayoutBlock rows it reads, with the rows read so
// far; its false stops the layout (it throws PrinterError::Cancelled).
double WidestShownText(const PrintGridSource& grid, const platform::Printer& p, int32_t c,
                       const std::function<bool(int32_t rowsRead)>& goOn = {});
// The width of the widest of `texts` in the printer's current font, each line by itself, and a
// text's digits measured as the font's widest digit (so 1000 is measured as wide as 8888 is).
double WidestText(const platform::Printer& p, const QStringList& texts);
// The row headers a printout of rows `first`..`last` sizes its row-header column by: every
// row's (`text` gives them), or only the first and the last row's when the grid fills its rows
// on request (its row headers are numbers that grow down the list).
QStringList RowHeaderSamples(const PrintGridSource& grid, int32_t first, int32_t last,
                             const std::function<QString(int32_t)>& text);
// Spreads the room between a column page's right edge and `right` over the page's own
// columns (after the row header and the `frozen` columns, which keep their place on every
// page) by their widths, so the table spans the printable width.
void SpanPage(clsPrintEntryCollection& page, int32_t frozen, double right);
// The cells' font of the grid page printers: 9-point MS UI Gothic, regular.
QFont GridPrintFont();
// Row pages from y = 1080; a row must end at or before scaleHeight - 960.
clsPrintEntryJagCollection BuildRowPages(const PrintGridSource& grid, double scaleHeight);
clsPrintEntryJagCollection BuildFileListColumns(double scaleWidth);
clsPrintEntryJagCollection BuildFileListRows(double scaleHeight, int32_t count);

// Shortens the text until its width + 50 fits the cell width: a left or centred text that does
// not fit ends in "…" after the longest start that fits with it (nothing when not even the "…"
// fits); a right-aligned text that does not fit prints "###" (never a number without its
// leading digits), or nothing when even that does not fit. Measures by halving.
QString FitText(const platform::Printer& p, const QString& text, double width, int alignment);
// The text whole when it is no wider than `room` in the printer's font, else its longest start
// that fits followed by "…", so a cut always shows; nothing when not even "…" fits.
QString ElideText(const platform::Printer& p, const QString& text, double room);

// The date and time "yyyy/mm/dd hh:nn:ss" with the user's date and time separators.
QString PrintTimeText(const QDateTime& t);

void PrintTitle(platform::Printer& p, const QString& title);
void PrintHeaderInfo(platform::Printer& p, const HeaderInfo& info);
void PrintFooter(platform::Printer& p, const QString& text);
void DrawPageLines(platform::Printer& p, int32_t frozenColumns, int32_t frozenRows, const clsPrintEntryCollection& cols,
                   const clsPrintEntryCollection& rows);
void PrintData(const PrintGridSource& grid, platform::Printer& p, const clsPrintEntryCollection& cols,
               const clsPrintEntryCollection& rows, bool autoRowNumber);
void PrintFileList(platform::Printer& p, const QStringList& files, const clsPrintEntryCollection& cols,
                   const clsPrintEntryCollection& rows);

// Told how far the run has come, on one scale for the layout and the sheets: once the document
// has started (done and total 0), then after every block of rows the layout reads and after
// each finished sheet, with one total from the layout's first report to the last sheet's, which
// reaches it. False stops the run there (it throws PrinterError::Cancelled).
using SheetDone = std::function<bool(int64_t done, int64_t total)>;

// The whole run: set-up from the settings (orientation, paper, twips, the font), the document
// started (the PDF printer's file question comes before the layout's work), the layout, every
// sheet, then EndDoc. Throws; the caller cancels the document.
void PrintSpreadPages(platform::Printer& p, const PrintGridSource& grid, const QString& title,
                      const std::optional<QStringList>& files, const HeaderInfo& info,
                      const PrintSettingsRecord& settings, const SheetDone& sheetDone = {});

// The sheets a run prints (column pages x row pages + file-list pages), for tests and benches.
int64_t SheetCount(platform::Printer& p, const PrintGridSource& grid, const std::optional<QStringList>& files,
                   bool autoRowNumber = true);

} // namespace gridpages
