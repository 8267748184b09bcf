#pragma once
// Statistics of the trend chart's series and the span copies between cursors A and B. The
// statistics come from the chart's cached per-series statistics (one implementation for every
// reader; the texts the readout and the marker list show, where the chart plots percents, from
// the same working out over the pens' values themselves); the span copies are excluded series
// after the calculated lines, one per channel. Core only: the entries by window number are in
// ui/seriesstats_window.h.
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartstats.h"
#include "recorder/time/valueformat.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace chart {
class Chart2D;
}
struct TrendWindowData;

namespace etc {

// Statistic kinds of the callers.
enum SpanKind : int { KindMax = 3, KindMin = 4, KindMean = 5, KindMeanPlusDev = 6, KindMeanMinusDev = 7, KindMedian = 8 };

// Series after the channels (n channels): the cursor lines n + 1, n + 2, the calculated lines
// over all data n + kind, between the cursors n + kind + 6, the span copies n + 14 + channel.
constexpr int kSpanCopyOffset = 14;

// Statistic `kind` of series `series` of the trend chart: 1e308 for a series without values
// (kinds 3 to 8), 0 for any other kind.
double SeriesStatistic(const chart::Chart2D& trend, int series, int kind);
// The same of series channels + offset (offset = channel + 14 names the channel's span copy).
double SpanStatistic(const chart::Chart2D& trend, int channels, int offset, int kind);
// Statistic `kind` of series `series` that carries channel `channel`'s values (the channel's own
// series or its span copy), in the chart's units with Maximum at the greatest value and Minimum
// at the least, whichever way the channel's pen scale runs (etc::StatsByValue).
double ChannelStatistic(const TrendWindowData& d, const chart::Chart2D& trend, int series, int channel, int kind);

// The statistics of series `series`, which carries a pen's values (its own series or its span
// copy), worked out again from the pen's values themselves where the chart plots percents of the
// pen's scale: a percent of a span far narrower than the values (90 on 1E+15 .. 1E+15+1) keeps
// too few of their digits to be turned back. Nothing where the chart's statistics are already the
// values' (a window of one scale) or the series reads no pen's values.
std::optional<chart::SeriesStats> PenValueStats(const TrendWindowData& d, const chart::Chart2D& trend, int series);

// Points first .. first + n - 1 (1-based) of series `series`, which carries a pen's values (its
// own series or its span copy), as those values themselves where the chart plots percents of the
// pen's scale, for the same reason; points past the values are holes. False, `out` untouched,
// where the chart's points are already the values or the series reads no pen's values.
bool PenPointValues(const TrendWindowData& d, const chart::Chart2D& trend, int series, int first, int n, double* out);

// Pen ch of window w read point by point from series `series` of the trend chart (its own series
// or its span copy) as the pen's values, rounded as they keep their digits: where the chart plots
// percents of the pen's scale, from the values themselves (PenPointValues; a percent of a range far
// narrower than the values keeps none of their digits), else from the plotted points turned back
// (PercentToValue). The one way the cursors, the bar graphs, the data list with its exports and
// print, and the report sheet read a pen's value at a point. Made once for a run of points; it
// holds the pen's scale as it was when made.
class PenPointReader {
public:
    // `remembered`: how many roundings it keeps in mind at most (etc::PercentScale).
    PenPointReader(const TrendWindowData& d, const chart::Chart2D& trend, int series, int16_t ch, int16_t w,
                   size_t remembered = 4096);
    // Whether it reads the values themselves rather than turning plotted points back.
    bool ReadsValues() const { return values_; }
    // What the value at point `point` (1-based), whose plotted Y is `plotted`, is worked out from:
    // the value itself where ReadsValues, else `plotted`; the hole where there is none. The values
    // themselves are read a block at a time (a walk over the points reads each block once), so a
    // reader lives no longer than the walk it is made for.
    double Raw(int point, double plotted) const;
    // That turned into the pen's value as its values keep their digits; a hole stays the hole.
    double ValueOf(double raw);
    double Value(int point, double plotted) { return ValueOf(Raw(point, plotted)); }
    // Where ReadsValues: the values of points first .. first + n - 1 in one read, each as Value
    // gives it (the hole where there is none).
    void ReadValues(int first, int n, double* out);
    // Both turn every Raw into the same value.
    bool SameAs(const PenPointReader& o) const { return values_ == o.values_ && scale_.SameAs(o.scale_); }

private:
    // Reads the block of values that holds `point`, sized by how the walk goes on.
    void readBlock(int point) const;

    const TrendWindowData* d_;
    const chart::Chart2D* trend_;
    int series_;
    bool values_ = false;
    PercentScale scale_;
    // The values of points blockFirst_ .. blockFirst_ + block_.size() - 1, as last read.
    mutable std::vector<double> block_;
    mutable int blockFirst_ = 0;
};
// The value of pen ch of window w at one point, as PenPointReader reads it.
double PenPointValue(const TrendWindowData& d, const chart::Chart2D& trend, int series, int point, double plotted,
                     int16_t ch, int16_t w);

// The texts of the statistics of pen `channel` of window w, read from series `series` (its own
// series or its span copy; 0 or a series not there has no values), as the readout, the marker
// list and its export and print show them: Maximum, Minimum, mean, deviation and median (the
// chart::StatKind order), every one in the form of the pen's values (the channel's format code),
// so that the mean, deviation and median of an exponent pen read in exponent form as its maximum
// and minimum do; Maximum the greatest value whichever way the scale runs; text 179 without
// values.
std::array<QString, 5> StatisticTexts(const TrendWindowData& d, const chart::Chart2D& trend, int series, int channel, int16_t w);

// A cursor position as the point of the revolution shown in circular display: 1..360, the
// last point of a revolution being 360; 0 stays 0 (unset).
int32_t PointInRevolution(int32_t position);

// Copies the records between the two positions (either order, both ends included) of every
// channel into its span copy and stores the span in CalcRange (0-based). An unset position
// gives an empty span: one hole per copy and CalcRange (0, 0). The positions are the caller's
// and stay as they are.
void CopySpanSeries(TrendWindowData& d, chart::Chart2D& trend, int32_t positionA, int32_t positionB);

// Redraws the six calculated lines between the cursors of channel CalcLineSetting[2] from its
// span copy: a flat line over the span, in circular display an arc over its points. Nothing
// happens for setting 0. While a cursor line is not shown (in circular display a cursor in
// another revolution than the one shown) the lines are emptied, as DrawCalcLines empties them.
void UpdateCalcLines(const TrendWindowData& d, chart::Chart2D& trend);

// ---- calculated lines: the one engine that every drawer of them enters ----

// The two groups of calculated lines: over all data (series n + kind) and between the cursors
// (series n + kind + 6), kinds 3 to 8.
enum class CalcLineGroup { Whole, Span };
constexpr int kSpanLineOffset = 6;

// Fills line `series` with value v in the shape the chart's type asks for. Over all data: a
// two-point line from X 1 to RecordCount, in circular display a ring of 360 points over the
// revolution shown whose angles without a record are gaps. Between the cursors: a two-point
// line over CalcRange, in circular display an arc over its points (none when the span runs
// backwards). Earlier points go; colour, width and pattern stay.
void FillCalcLine(const TrendWindowData& d, chart::Chart2D& trend, int series, CalcLineGroup group, double v);

// A calculated line is switched off by the no-line pattern; any other pattern draws it.
bool CalcLineOn(const chart::Chart2D& trend, int series);

// The trend window's calculated lines drawn again in the shape of the chart, after a display
// change or a revolution step. The lines over all data take channel CalcLineSetting[1]'s
// statistics; the lines between the cursors channel CalcLineSetting[2]'s span statistics, and
// are emptied while a cursor line is not shown (unset, or outside the revolution shown). A
// switched-off line keeps its points; a switched-off mean + deviation line switches off its
// mean - deviation partner. The cursor positions stay absolute (the span copy works on
// copies). Group setting 0 leaves its lines as they are; a group whose channel lies beyond the
// pens has its lines switched off and its setting put back to 0.
void DrawCalcLines(TrendWindowData& d, chart::Chart2D& trend);

// One group of calculated lines as the calculated-line dialog sets it up: its channel (0 none)
// and, for statistics 1 to 5 (max, min, mean, the mean +/- deviation band, median), whether the
// line is drawn and its style. Index 0 of Lines is unused.
struct CalcLineSettings {
    bool Shown = false;
    chart::LineStyle Style;
};
struct CalcLineGroupSettings {
    int Channel = 0;
    std::array<CalcLineSettings, 6> Lines{};
};

// The dialog's entry: both groups drawn from its settings, the channels stored in
// CalcLineSetting. A line not drawn gets the no-line pattern and keeps its points, colour and
// width; a drawn one is filled from its statistic (fetched once per line) and takes its style.
// The span lines read the span copies and CalcRange as CopySpanSeries left them; in circular
// display each drawn span line is emptied to 360 points first, so a shorter span leaves no part
// of a longer one. A channel outside 1..ChannelCount draws nothing. One chart batch.
void DrawCalcLines(TrendWindowData& d, chart::Chart2D& trend, const CalcLineGroupSettings& whole,
                   const CalcLineGroupSettings& span);

// The twelve calculated-line series (styles and points) and both CalcLineSetting values, as a
// dialog takes them when it opens and puts them back when it is left without OK after a
// Preview, so the lines come back exactly as they were.
struct CalcLineSnapshot {
    struct Line {
        chart::LineStyle Style;
        std::vector<double> X, Y;
    };
    std::array<Line, 12> Lines{}; // series ChannelCount + 3 .. + 14
    std::array<int16_t, 2> Setting{};
};
CalcLineSnapshot TakeCalcLineSnapshot(const TrendWindowData& d, const chart::Chart2D& trend);
void RestoreCalcLineSnapshot(TrendWindowData& d, chart::Chart2D& trend, const CalcLineSnapshot& s);

} // namespace etc
