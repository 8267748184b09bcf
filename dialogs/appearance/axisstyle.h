#pragma once
// What the scale axis dialog records of a chart axis at load and puts back after a Preview, the
// check of its entries, and the mouse maps of the chart action tool. No widgets: the dialogs
// read and write their controls, these read and write the chart.
#include "platform/chart/chart2d.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace axisstyle {

// The axis as the scale axis dialog found it at load.
struct SavedAxis {
    int16_t logarithmic = 0; // -1/0
    int16_t reversed = 0;
    int16_t percent = 0;
    double maximum = 0;
    double minimum = 0;
    int16_t automaticRange = 0; // the automatic flag of the minimum
    int16_t numberingMethod = 0; // 1 both spacings automatic, 0 fixed
    double labelSpacing = 0;
    int16_t angle = 0;
    double tickSpacing = 0;
    int16_t origin = 0;
    int16_t formatKind = 1;
    int16_t yChannel = 0;
    int16_t y2Channel = 0;
    // The stored values behind the four limits, so a restore gives back automatic and fixed
    // exactly as they were (setting a value of our chart fixes it).
    chart::AutoValue storedMin, storedMax, storedLabel, storedTick;
};

// The numbering method of our chart: the spacings are automatic together (1) or fixed (0).
int16_t NumberingMethod(const chart::ChartAxis& a);

SavedAxis ReadChartAxis(const chart::ChartAxis& a, int16_t yChannel, int16_t y2Channel);

// The axis part of the restore: flags, limits, spacings, angle, origin and format kind. The
// marker lines and the channels of the scale axes are the dialog's.
void RestoreAxisSettings(chart::ChartAxis& a, const SavedAxis& s);

// The two marker-line series (channelCount + 1 and + 2) spanning the saved range again.
void RestoreMarkerLines(chart::Chart2D& trend, int channelCount, const SavedAxis& s);

// The entries of the axis sheet as the check reads them; a number is empty when its cell holds
// no number.
struct AxisEntries {
    int rangeItem = 1; // 0 fixed, 1 automatic
    int spacingItem = 1;
    std::optional<double> maximum, minimum, labelSpacing, tickSpacing;
    bool logarithmic = false;
    // The span the axis shows with an automatic range (what the chart makes of its data).
    double automaticSpan = 0;
};

// The texts of the check's warnings beyond the two of the sheet.
constexpr int kSpacingTooSmallText = 3190; // %1: the most labels an axis draws
constexpr int kRangeTooWideText = 3191;

// 0 when the entries may be applied, else the text of the warning: 557 for a missing number or a
// spacing of 0 or below (no axis can step by it), 567 for a fixed range whose minimum is not
// below its maximum or, on a logarithmic axis, not above 0; kRangeTooWideText for a fixed range
// whose span is beyond the numbers the chart computes with (-1E+308 to 1E+308), and
// kSpacingTooSmallText for a fixed spacing that gives the range more labels or ticks than
// chart::kMostAxisLabels (no room is made for more: the axis would be drawn without them).
int CheckAxisEntries(const AxisEntries& e);

// The span `a` shows when its range is automatic: its span now when it is automatic, else the one
// the chart works out for it (the axis is left as it was).
double AutomaticSpan(chart::ChartAxis& a);

// ---- chart action tool ----

enum ActionOption : int { ActionNone = 0, ActionMove = 1, ActionScale = 2, ActionZoom = 3, ActionRotate = 4 };

// The maps an option installs, in order; the circular display ends a zoom with action 8.
std::vector<chart::ActionMap> ActionMapsFor(int option, bool circular);

} // namespace axisstyle
