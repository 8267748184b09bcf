#pragma once
// What the cursor readouts show at a cursor: the record's date and time, each channel's value
// text (or its status word), whether it is in alarm, the span between the cursors and the
// difference A - B. Core only: the readout grid, the marker list and the bar graph (ui/) write
// these texts into their grids and charts.
#include <QString>
#include <cstdint>

namespace chart {
class Chart2D;
}
struct TrendWindowData;

namespace cursors {

// The span between two cursors `records` apart: "hh:mm:ss" with the locale's time separator,
// the sub-second fraction below a 1000 ms interval, and from one day on the day count, text
// 183 (dayText) and a blank in front. Counted in 64 bits.
QString SpanText(int64_t records, int32_t intervalMs, const QString& dayText);

// Decimals of the difference of two number texts: the larger count of decimals their numbers
// take written without an exponent (a text that is no number counts none; 3E-05 and 1E-05 five,
// as their values are written); and its pattern "#######0" .. "##0.0000", "##0.00000" and on.
int DiffDecimals(const QString& a, const QString& b);
QString GetDiffFormat(const QString& a, const QString& b);

// The 0-based sample index of a cursor at `index`: in circular display index - 1, else the X
// value of that point of channel series 1 rounded (halves to even).
int32_t SampleIndex(const chart::Chart2D& trend, int32_t index);
// The point of the channel series the cursor stands on: in circular display the point of the
// window's own shown revolution, else index.
int32_t SeriesPoint(const chart::Chart2D& trend, int32_t index);

// The value of channel ch as the chart plots it (percent of the pen's scale in double and multi
// scale) at the cursor on record `index`: in circular display from the revolution the record
// belongs to, shown or not; 1e308 where there is none (also beyond the series). The readouts and
// the bars at a cursor read this one value.
double PlottedValue(const TrendWindowData& d, const chart::Chart2D& trend, int ch, int32_t index);
// The same as pen ch's value of window w (etc::PenPointReader: where the chart plots percents, the
// value itself), rounded as the pen's values keep their digits; 1e308 where there is none.
double CursorValue(const TrendWindowData& d, const chart::Chart2D& trend, int16_t w, int ch, int32_t index);

// Whether channel ch is in alarm at record `record` (any level 1..levels).
bool InAlarm(const TrendWindowData& d, int ch, int32_t record, int levels);

// Value text of channel ch at the cursor on record `index`: the engineering value by the
// channel's number format (in circular display from the revolution the record belongs to, shown
// or not); a missing value (also a point beyond the series) shows the status word, else text 179
// trimmed.
struct CursorCell {
    QString text;
    bool number = false;
    bool inAlarm = false;
};
CursorCell ValueAt(const TrendWindowData& d, const chart::Chart2D& trend, int16_t w, int ch, int32_t index, int levels);

// The A - B text of two cell texts: the difference by the channel's format code (code 0: by
// GetDiffFormat), empty when either is no number. `negative` tells the colour.
QString DiffText(const QString& a, const QString& b, int16_t formatCode, bool& negative);

// Whether a cell text reads as a number in the user's locale.
bool IsNumber(const QString& text, double* value = nullptr);

} // namespace cursors
