#pragma once
// What the channel style, alarm-point mark and cursor line dialogs read from and write to a
// trend chart and a window's alarm-point table, and the codes of their lists. No widgets.
#include "trend/window/chartsetup/setuptypes.h"

#include <QColor>
#include <cstdint>
#include <vector>

namespace chart {
class Chart2D;
class ChartSeries;
} // namespace chart

namespace seriesstyle {

// ---- channel styles ----

// Drawing kinds: 0 neither line nor symbols, 1 line only, 2 symbols only, 3 both.
int16_t DrawKindOf(int linePattern, int symbolShape);

// Symbol shapes against the shape list (entries 0..10; 10 is the picture symbol, code 17). A
// code outside the list reads as entry 0; an entry outside writes code 1 (no symbol).
int ShapeToListIndex(int shape);
int ListIndexToShape(int index);
// Line patterns 2, 3, 6 against the pattern list entries 0..2. Another code reads as entry 0;
// another entry writes code 2.
int PatternToListIndex(int pattern);
int ListIndexToPattern(int index);

// One channel's series style as the dialog read it at load.
struct SeriesStyleEntry {
    int16_t DrawKind = 0;
    int16_t LinePattern = 1;
    QColor LineColor;
    int16_t LineWidth = 1;
    QColor SymbolColor;
    int16_t SymbolSize = 0;
    int16_t SymbolShape = 1;
};
// Channels 1..channels of the trend chart (series i is channel i).
std::vector<SeriesStyleEntry> ReadSeriesStyles(const chart::Chart2D& trend, int channels);

// One grid row as the dialog applies it: list entries as shown.
struct SeriesStyleRow {
    int Kind = 0;         // DrawKind entry
    QColor LineColor;
    int LineWidth = 1;
    int PatternIndex = 0; // pattern list entry
    QColor SymbolColor;
    int SymbolSize = 0;
    int ShapeIndex = 0;   // shape list entry
};
// Writes a row to a series: kind 0 only switches line and symbol off; a kind with a line writes
// the line's pattern, colour and width, one with symbols the symbol's shape, colour and size.
void ApplySeriesStyle(chart::ChartSeries& s, const SeriesStyleRow& row);
// Puts a snapshot entry back: pattern and shape by its kind, colours, width and size always.
void RestoreSeriesStyle(chart::ChartSeries& s, const SeriesStyleEntry& e);

// ---- alarm-point marks ----

// The alarm-point symbol list: entries 0..9 (no picture symbol). Another code reads as entry 0;
// another entry writes code 1.
int AlarmShapeToListIndex(int shape);
int AlarmListIndexToShape(int index);

// Levels 1..levels of channels 1..channels of a window's table, with its ShowAlarmPoints.
struct AlarmPointUndoCopy {
    int Levels = 0, Channels = 0;
    std::vector<chartsetup::AlarmPointStyleEntry> Entries; // level-major
    int16_t UndoShowPoints = 0;
};
AlarmPointUndoCopy SaveUndoCopy(const chartsetup::AlarmPointStyleTable& t, int16_t showPoints, int levels,
                                int channels);
// Writes the copy back into exactly the levels and channels it holds.
void RestoreUndoCopy(const AlarmPointUndoCopy& u, chartsetup::AlarmPointStyleTable& t, int16_t& showPoints);

// ---- cursor lines ----

struct CursorLineStyle {
    int16_t DisplayState = 3; // 1 shown, 2 hidden, 3 hidden (not placed yet)
    int16_t LinePattern = 2;
    QColor LineColor;
    int16_t LineWidth = 1;
};
// Cursor pattern list: entries 0, 1, 2 write codes 2, 4, 6; any other entry 2.
int CursorPatternFromIndex(int index);
// The entry shown for a code: code / 2 - 1 for 2, 4 and 6; another code shows entry 0.
int CursorPatternIndex(int code);
// The display state a cursor series gets: the dialog's state, or 2 in circular display when the
// cursor's record lies outside the revolution shown (a cursor never placed lies outside).
int16_t CursorDisplayState(int16_t state, bool circular, int32_t turn, int32_t position);

} // namespace seriesstyle
