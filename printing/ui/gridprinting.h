#pragma once
// Grid printing with the grid's own engine: the transfer of G.PrintSettings into a grid's print
// properties (print, preview and the two apply variants), and etc::PrintSpreadSheet. The data
// list, the marker list and the parameter list register where their grids are, since this
// library lies below them.
#include "platform/grid/gridprintprops.h"

#include <functional>

class QWidget;

namespace platform {
class GridView;
}

namespace etc {

// Sources of the grid printing: 0 the data list, 1 the marker list of a trend window, 2 the
// parameter list.
using SpreadSheetLookup = std::function<platform::GridView*(int group, int source)>;
void SetSpreadSheetLookup(SpreadSheetLookup lookup);
platform::GridView* FindSpreadSheet(int group, int source);

enum class PrintTransfer { Print, Preview, Apply };
// Said by the print and the preview of the selected rows when no row is selected.
constexpr int kNoRowsSelectedText = 3110;
// "The list has %1 pages; the pages to print lie past its last page. Nothing was printed."
constexpr int kPagesPastTheEndText = 3195;
// Copies G.PrintSettings into the grid's print properties as the given path does; Print and
// Preview first make the printer at PrinterIndex current with the paper and orientation.
// Throws platform::PrinterError (380 for a refused paper or orientation).
void TransferPrintSettings(platform::GridView& grid, PrintTransfer kind);
// The header or footer code string of the settings' texts and font.
QString GridHeaderCodes(bool footer);

// Prints the grid of the source (or `grid` when given) with the grid's engine; a refused
// paper shows text 566, another failure "number:description"; nothing prints then. A source
// whose window does not exist yet shows text 1991. The box with Cancel, the PDF file question
// and the messages stand on `asking` (the grid's window when not given).
void PrintSpreadSheet(int group, int source, platform::GridView* grid = nullptr, QWidget* asking = nullptr);
// The print-settings command of the data list (tab 0 only) and of the marker list (the full
// dialog): the check, the dialog, and the apply transfer when it was not cancelled.
void ApplySpreadSheetSettings(platform::GridView& grid, bool fullDialog);

} // namespace etc
