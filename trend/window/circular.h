#pragma once
// The circular display of a trend window: its records cut into revolutions of 360, one
// revolution shown at a time on the polar trend chart (position k at X = k - 1). Folding keeps
// the values in the window's PolarData; unfolding gives the channel series back unchanged.
// Core only: the window passes its data and its trend chart.
#include "trend/window/trendwindowdata.h"

#include <cstdint>

namespace chart {
class Chart2D;
}

namespace ScrollTM {

// Revolutions that hold `records` records: records \ 360, plus one for a part revolution.
int32_t GetTurnCount(int32_t records);
// True when record p (1-based) lies in revolution `turn`: (turn - 1) × 360 + 1 <= p <= turn × 360.
// The cursor lines of the trend chart and of the cursor-line dialog share this test.
bool RecordInTurn(int64_t p, int64_t turn);
// The revolution whose records start the view at X-axis minimum `xMin` (a 0-based record
// index): m \ 360, plus one when m mod 360 > 0; at least 1.
int32_t TurnAtAxisMin(double xMin);

// Folds the channel series into d.PolarData and shows the revolution of the current view. Every
// series of the chart gets 360 points.
void FoldIntoTurns(TrendWindowData& d, chart::Chart2D& trend);
// Shows revolution `turn` (1..TurnCount; others are ignored) in the channel series.
void ShowTurn(TrendWindowData& d, chart::Chart2D& trend, int32_t turn);
// Writes the folded values back as one time series per channel (the series' own value sources
// when they were folded from them), sets the time axis to 0..RecordCount - 1 and frees
// d.PolarData.
void UnfoldTurns(TrendWindowData& d, chart::Chart2D& trend);
// Shows the cursor A and B lines when their records lie in the revolution shown, else hides them.
void ShowTurnCursorLines(const TrendWindowData& d, chart::Chart2D& trend);
// Moves the "Message", "pos" and "Dropped" labels from revolution fromTurn to toTurn. mode 1:
// entering circular display (fromTurn 0); 2: leaving it (toTurn 0); 0: a step between
// revolutions. Labels of other revolutions are hidden and keep absolute positions.
void MoveLabelsToTurn(chart::Chart2D& trend, int32_t fromTurn, int32_t toTurn, int16_t mode);

} // namespace ScrollTM
