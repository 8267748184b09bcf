#pragma once
// Mark strokes of the older recorders' event records drawn over the trend chart: each stroke
// a polyline from a point at a date and time, then points some records back, at thousandths
// of the value axis. Computed from the chart's current geometry and zoom level into the chart's
// mark-line overlay, so they never need the series drawn again.
#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <QColor>
#include <optional>
#include <vector>

namespace ScrollTM {

// Colour of a stroke's colour index 0..15; nothing for any other index (drawn black).
std::optional<QColor> MarkColor(int index);

// The strokes of window data `d` in the pixels of `trend` (segments with an end outside the
// plot area are left out, so one stroke may give several polylines).
std::vector<chart::OverlayStroke> MarkStrokeLines(const TrendWindowData& d, const chart::Chart2D& trend);

// Sets the trend chart's mark-line overlay from the window's strokes (empty when none).
void MarkLineDraw(const TrendWindowData& d, chart::Chart2D& trend);

} // namespace ScrollTM
