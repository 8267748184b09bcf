#pragma once
// The marker value list without widgets: its column layout, the texts of its headers (its
// statistic cells take etc::StatisticText, the readout's own), the toolbar's hints, the print header and footer codes, and the text export
// of what the list shows. The window (ui/frmMarkerView.h) fills its grid from these.
#include "common/printsettings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace markerlist {

constexpr int kLastCol = 13;           // columns 1..13 beside the row headers
constexpr int kColA = 1, kColB = 2, kColDiff = 3;
constexpr int kAllFirst = 4, kAllLast = 8;   // statistics 1..5 over all data
constexpr int kSpanFirst = 9, kSpanLast = 13; // statistics 1..5 between the cursors
constexpr int kButtonCount = 15;
constexpr int kMissingText = 179;
constexpr int kNoCursorText = 565;
constexpr int kWriteFailedText = 562;

// Row header of a channel: the tag, and on a second line the unit in brackets when it has one.
QString RowHeader(const QString& tag, const QString& unit);
// Header of grid column 1..13 (row 0).
QString ColumnHeader(int col);
// Name of column 1..13 in an exported file: its header as the list shows it, its two lines
// parted by a blank ("Marker lines Maximum").
QString ExportHeader(int col);
// The column of the deviation in a group (7 or 12), hidden in percent mode.
inline bool IsDeviationColumn(int col) { return col == kAllFirst + 3 || col == kSpanFirst + 3; }

// Buttons 3, 6, 9 and 14 separate groups.
bool IsSeparator(int button);
// Hint of a toolbar button: text 399 + button; 0 for a separator or another number.
int HintText(int button);

// The print header (or footer) code string of the settings; nullopt for a bold / italic pair
// other than the four 0 / -1 combinations, which leaves the grid's string as it was.
std::optional<QString> PrintCodes(const PrintSettingsRecord& s, bool footer);

// ---- text export ----
// What the list shows, as the export reads it: rows 1.. (index 0 = row 1, the time row) with
// columns 0..13, and which of them are hidden.
struct ExportTable {
    std::vector<std::array<QString, kLastCol + 1>> Rows;
    std::vector<bool> RowHidden;                  // per row of Rows
    std::array<bool, kLastCol + 1> ColHidden{};   // column 0 is never hidden
};

// Export kind by the name's last three characters: 1 "CSV", 2 "TXT", 0 any other.
int16_t ExportKindOf(const QString& fileName);
// One field as written: platform::csv::TextField (a would-be formula gets an apostrophe, a
// field holding the separator, a quote or a line break is quoted).
QString ExportField(const QString& text, QChar separator);
// The whole file: the header naming exactly the visible columns, then every visible row with
// the same columns; fields joined by "," (kind 1) or TAB (else), lines ended by CR LF, UTF-8.
QByteArray ExportText(const ExportTable& table, int16_t kind);
// Writes the file through a temporary file that takes the name only when complete, so a
// failure keeps any old file. -1 written, 0 failed (`error` gets the reason).
int16_t MarkerListExportFile(int16_t kind, const QString& fileName, const ExportTable& table,
                             QString* error = nullptr);

} // namespace markerlist
