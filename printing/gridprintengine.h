#pragma once
// The grid's own print engine: pages of a grid cut as the grid page printer cuts them (column
// x row pages, row header, frozen columns and header row on every page) inside the margins of
// the grid's print properties, hidden rows and columns left out, the header and footer code
// strings above and below. It counts pages without printing and draws any page on demand, so a
// preview draws only the page it shows.
#include "platform/grid/gridprintprops.h"
#include "platform/printer/printer.h"
#include "printing/headerfootercodes.h"
#include "printing/printentries.h"
#include "printing/printgridsource.h"

#include <functional>
#include <utility>
#include <vector>

class GridPrintEngine {
public:
    GridPrintEngine(const PrintGridSource& grid, const platform::GridPrintProperties& props);

    // Cuts the pages for the printer's sheet (its paper, orientation and printable area).
    void Layout(platform::Printer& p);
    // The sheets that hold something: a sheet of the cut whose cells are all empty is left out,
    // and a print of the selected rows with no row selected has none.
    int32_t PageCount() const { return int32_t(sheets_.size()); }
    // The pages a print gives: all, or the range of print type 3 limited to the pages that exist.
    int32_t FirstPage() const;
    int32_t LastPage() const;
    int32_t PrintPageCount() const { return std::max(0, LastPage() - FirstPage() + 1); }
    // Draws page `page` (1-based in the whole layout) on any printer object.
    void DrawPage(platform::Printer& p, int32_t page) const;
    // Prints FirstPage..LastPage and ends the document. `progress` is asked after every page;
    // false cancels the document (no file is left) and throws PrinterError::Cancelled.
    void Print(platform::Printer& p, const std::function<bool(int32_t done, int32_t total)>& progress = {});

private:
    double blockHeight(platform::Printer& p, const HeaderFooterCodes::TokenList& t) const;

    const PrintGridSource& grid_;
    platform::GridPrintProperties props_;
    HeaderFooterCodes::TokenList header_{}, footer_{};
    bool sheetHoldsSomething(int32_t m, int32_t n) const;

    clsPrintEntryJagCollection columnPages_, rowPages_;
    std::vector<std::pair<int32_t, int32_t>> sheets_; // (column page, row page) of each printed sheet
    int32_t frozenCols_ = 0, frozenRows_ = 0;
    double footerHeight_ = 0;
    QDateTime printDate_;
};
