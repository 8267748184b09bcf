#include "trend/window/viewlimits.h"

#include "recorder/loaders/ztfloader.h"
#include "trend/interaction/alarmmarks.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/polardata.h"
#include "trend/window/savedview.h"
#include "trend/window/viewmembers.h"

#include <algorithm>

namespace ScrollTM {

namespace {

// A chart state beside its series' values: header, footer, legend and the axes with their value
// labels in 1 MB, and the chart's labels in 31 MB: the comments of the window's files and of its
// user, two labels each, about 270 bytes a comment with the longest text a recorder's marker
// holds, so about 120,000 comments. A window holds as many as its files carry; the save judges
// the chart it made by this room as the open does, and says why when they take more.
constexpr int64_t kChartFrame = int64_t(32) << 20;
// A series beside its points: its styles and its legend text.
constexpr int64_t kSeriesFrame = 1024;
// A point of a series whose X is its point number, one with an X of its own, a point's style.
constexpr int64_t kPoint = 8;
constexpr int64_t kPointWithX = 16;
constexpr int64_t kPointStyle = 24;
// The data grid beside its cells: its header, and the texts of cells that are longer than the
// program's own (a CSV file's own words), up to 64 MB.
constexpr int64_t kGridFrame = int64_t(64) << 20;
// A value of the data grid: its alarm cell (2 bytes) and value cell (6), and room for the text
// it may be kept as when it is no plain number: an exponent form of a QN file or of a CSV file
// the program wrote ("-671088.63E-10"), up to 16 characters and their length.
constexpr int64_t kGridValue = 2 + 6 + 4 + 2 * 16;
// The readout grid: its fonts and widths, and a row of headers, statistics and cursor values
// for each pen.
constexpr int64_t kReadoutFrame = int64_t(1) << 20;
constexpr int64_t kReadoutRow = int64_t(16) << 10;
// The circular values: a line per record, a cell of up to 24 characters and its separator for
// each pen.
constexpr int64_t kCircularCell = 26;
constexpr int64_t kCircularFrame = 4096;

// Values of `per` columns over the records, never more than a window holds.
int64_t heldValues(const ViewCounts& n, int64_t per)
{
    return std::min(std::max<int64_t>(0, per) * std::max<int64_t>(0, n.Records), recorder::kMaxLoadValues);
}

// The trend chart: each pen's series and the copy of its span between the cursors hold a point
// per record (a revolution's 360 in circular display when there are fewer records), the cursor
// and calculated lines up to a revolution's points with their X, and the alarm marks on at most
// a revolution of every series, or on the first points up to the mark limit.
int64_t trendChartBytes(const ViewCounts& n)
{
    const int64_t pens = std::max<int64_t>(0, n.Pens);
    const int64_t series = 2 * pens + chartsetup::kAuxSeries;
    const int64_t penPoints = heldValues(n, pens) + pens * kTurnPositions;
    const int64_t linePoints = int64_t(chartsetup::kAuxSeries) * kTurnPositions;
    const int64_t marks = (pens + chartsetup::kAuxSeries) * kTurnPositions + etc::kMarkLimit + 1;
    return kChartFrame + series * kSeriesFrame + 2 * penPoints * kPoint + linePoints * kPointWithX
           + marks * kPointStyle;
}

// The bar chart: bars A and B of every pen, each with its X and style.
int64_t barChartBytes(const ViewCounts& n)
{
    const int64_t pens = std::max<int64_t>(0, n.Pens);
    return kChartFrame + 4 * kSeriesFrame + 2 * pens * (kPointWithX + kPointStyle);
}

} // namespace

ViewCounts ViewCounts::of(const TrendParameterRecord& p)
{
    return {p.RecordCount, p.ChannelCount, p.SourceChannelCount};
}

int64_t ViewCounts::Values() const { return Records * std::max(Pens, Columns); }

ViewCounts LargestViewCounts() { return {recorder::kMaxLoadRecords - 1, kPenCount, kPenCount}; }

bool ViewCountsHeld(const ViewCounts& n)
{
    return n.Records >= 0 && n.Records < recorder::kMaxLoadRecords && n.Pens >= 0 && n.Pens <= kPenCount && n.Columns >= 0
           && n.Columns <= kPenCount && n.Values() <= recorder::kMaxLoadValues;
}

int64_t ViewMemberAllowance(const QString& name, const ViewCounts& n)
{
    if (name == kViewParams)
        return TrendParameterRecord::kSize;
    if (name == kViewState)
        return ViewStateRecord::kSize;
    if (name == kViewChannels)
        return kChannelHeaderSize;
    if (name == kViewAlarmStyle)
        return kAlarmStyleSize;
    if (name == kViewScales)
        return MultiScaleBackupRecord::kSize;
    if (name == kViewTrendChart)
        return trendChartBytes(n);
    if (name == kViewBarChart)
        return barChartBytes(n);
    if (name == kViewGrid1)
        return kGridFrame + heldValues(n, std::max(n.Pens, n.Columns)) * kGridValue;
    if (name == kViewGrid2)
        return kReadoutFrame + (std::max<int64_t>(0, n.Pens) + 3) * kReadoutRow;
    if (name == kViewCircular)
        return kCircularFrame + std::max<int64_t>(0, n.Records) + heldValues(n, n.Pens) * kCircularCell;
    return 0;
}

QString ViewMemberBeyondAllowance(const ViewCounts& n, const std::map<QString, int64_t>& sizes)
{
    for (const auto& [name, size] : sizes)
        if (size > ViewMemberAllowance(name, n))
            return name;
    return {};
}

} // namespace ScrollTM
