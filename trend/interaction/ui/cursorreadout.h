#pragma once
// Cursors A and B of a trend window: the marker-line series, the readout grid vaSpread2 with its
// statistics and cursor columns, the marker list's cursor cells, and the bar graph of the values
// at a cursor on the bar chart Chart2D1(1).
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QColor;
namespace chart {
struct DropPayload;
}
class frmScrollTime;

namespace platform {
class GridView;
}

namespace ScrollTM {

// The marker list of a trend window as the cursors reach it: its grid and its toolbar command.
// The marker list window implements it and registers a lookup; without one the cursors write
// only the readout grid.
class MarkerListTarget {
public:
    virtual ~MarkerListTarget() = default;
    virtual platform::GridView* MarkerGrid() = 0;
    virtual void ToolbarSet(int16_t button) = 0;
    // Refills the statistics over all data (after the chart shows another revolution).
    virtual void All_Cal_Set() = 0;
    // Lays the list out again for the window's pens as they are now: a row for each, its title,
    // its statistics and its values at the cursors, shown while its pen is drawn.
    virtual void FollowPens() = 0;
};
std::function<MarkerListTarget*(int16_t w)>& MarkerListLookup();
// All_Cal_Set of window w's marker list when it is open (the chart command dispatcher's call
// after a change of revolution).
void MarkerListAllCalSet(int16_t w);
// FollowPens of window w's marker list when it is open: MakerGraphSet's call, which every change
// of the pens passes (the pen dialog's pass, a change of scale type, a load), so that an open list
// never keeps the rows of pens that are gone or of a source no longer theirs.
void MarkerListFollowPens(int16_t w);

// ---- readout grid ----
// Lays the grid out for the window's channels: its texts, the 12-point font and every column
// fitted to its texts, except the widths and the font the window's state keeps (the user's
// or a view's), which stay.
void BuildCursorGrid(frmScrollTime& f);
// The grid's widths and font as they are now (as an opened view brought them) become the ones
// the window keeps.
void KeepReadoutLook(frmScrollTime& f);
// Widths the user sets by a column edge in the grid's header become ones the window keeps.
void WatchReadoutWidths(frmScrollTime& f);
// The column headers (the statistics, A, B, A-B) and the date and time row headers in the
// session's language.
void TextCursorGridHeaders(frmScrollTime& f);
// The readout's values (statistics, cursor columns, A - B) as written in a session of the other
// decimal sign, a saved view's, written again in this session's sign.
void RetextReadoutValues(frmScrollTime& f);
void FillCursorGridStatistics(frmScrollTime& f);
void FillCursorColumn(frmScrollTime& f, int16_t ab, int32_t index);
void HideUnshownChannelRows(frmScrollTime& f);
void DataList_disp_check(frmScrollTime& f);
void SetCursorCellColor(frmScrollTime& f, int col, int row, int16_t inAlarm);
// Tip of a readout cell: its whole text where the cell shows it cut, and the cursor and its
// alarm levels on a red cursor value; else empty.
QString CursorCellTip(frmScrollTime& f, int col, int row);

// ---- cursors ----
// Refreshes the readouts after cursor ab (1 A, 2 B) moved to `index` (MarkerPos is stored).
void MarkABset(frmScrollTime& f, int16_t ab, int32_t index);
// Both marker lines from MarkerPos, a placed cursor's line shown (an unset cursor's line at
// X = -1, shown or not as it was).
void PlaceMarkerLines(frmScrollTime& f);
// The line of cursor k (1 A, 2 B) at its record, across the value axis, as it is shown or not
// (outside the circular display, which places its own spokes).
void PlaceMarkerLine(frmScrollTime& f, int16_t k);
// Cursors A and B (index 1, 2) whose line the user has hidden (the cursor line style dialog):
// taken before the pens are rebuilt, which lays the lines out anew.
std::array<bool, 3> CursorLinesHiddenByUser(frmScrollTime& f);
// After the pen dialog: the cursor lines back at the cursors' records, spanning the value axis
// as it is now (after a rebuild of the pens, `rebuilt`, which laid them out anew, every line but
// one the user had hidden), and the readout's cursor columns filled from the pens as they are.
void ShowCursorsAfterPens(frmScrollTime& f, bool rebuilt, const std::array<bool, 3>& hiddenByUser);
// The date and time rows of the readout's cursor columns, and the span between the cursors,
// written again in the session's forms, the grid scrolled to those columns; the values stay as
// the grid holds them.
void RefreshCursorTimes(frmScrollTime& f);
void SetMarkerListColor(platform::GridView& grid, int col, int row, int16_t inAlarm);

// ---- bar graph ----
void MakerGraphSet(frmScrollTime& f);
// Values of cursor ab on record `position` (as MarkerPos holds it, in circular display too) into
// bar series ab, as the readout reads them (x is not used).
void SetBarValues(frmScrollTime& f, int16_t ab, double x, int32_t position);
void ShowBarScrollBars(frmScrollTime& f, int16_t showVertical, int16_t showHorizontal);
void BarGrpHscroll_Change(frmScrollTime& f);
void BarGrpVscroll_Change(frmScrollTime& f);
void AddBarValueLabel(frmScrollTime& f);

// ---- chart events ----
// A click on chart `index` (0 trend, 1 bars) at the last pointer position.
void ChartClick(frmScrollTime& f, int index);
// A text dropped from the label tool: a "Dropped" label at the nearest record within 100
// pixels, "hh:nn text"; a record that has one gets the new text only.
void ChartDrop(frmScrollTime& f, int index, const chart::DropPayload& payload, int x, int y);
// Ties the window's charts' mouse, click, double-click, drop and action events and the hover
// timer to their handlers (chartmouse.h).
void ConnectChartEvents(frmScrollTime& f);

// Fills the window steps of the cursors and the bar graph and ties every window's readout tips
// and bar scroll bars to their handlers (the program's hook registration calls it once).
void InstallCursorSteps();

} // namespace ScrollTM
