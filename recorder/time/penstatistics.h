#pragma once
// The statistics of a pen's series, worked out by the chart in its own units (percent of the
// pen's scale where pens are drawn so), turned back into the pen's values: the one place every
// reader of them goes through (readout, marker list, calculated lines, search; where the chart
// plots percents, the readout's and the marker list's texts take the statistics of the values
// themselves, etc::StatisticTexts of trend/interaction/seriesstats.h). Maximum is the
// greatest value and Minimum the least however the pen's scale runs. Not the working out itself
// (platform/chart/chartstats.h).
#include "platform/chart/chartstats.h"
#include "recorder/time/valueformat.h"

#include <cstdint>

namespace etc {

// The statistics still in the chart's units, with Maximum at the point of the greatest value and
// Minimum at the least: on a falling scale (ScaleFalls) the greatest percent is the least value,
// so the two change places. Mean, deviation, median and count stay as they are.
chart::SeriesStats StatsByValue(const chart::SeriesStats& s, const PenScale& pen, bool percentMode);

// Statistic `kind` (chart::StatKind) of pen ch of window w, by value (above), in the chart's units
// (a hole stays the hole).
double StatisticByValue(const chart::SeriesStats& s, int kind, int16_t ch, int16_t w);
// The same turned into the pen's value as PercentToValue turns a point (mean and median as any
// value; the deviation too, whose column is hidden where pens are drawn in percent). A hole
// stays the hole.
double StatisticValue(const chart::SeriesStats& s, int kind, int16_t ch, int16_t w);
// A deviation in the chart's units as a difference of pen ch's values: its size, whichever way
// the scale runs. A hole stays the hole.
double DeviationValue(double deviation, int16_t ch, int16_t w);

} // namespace etc
