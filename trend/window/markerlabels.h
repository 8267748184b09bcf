#pragma once
// The last load's markers, from the marker grid, as comment labels on the trend chart.
#include "trend/window/commentlabels.h"

class TextTable;

namespace commentlabels {

// One comment label for each marker row whose time lies at or after the window's first record;
// returns the number added.
int AddMarkerLabels(chart::Chart2D& trend, const TextTable& markerGrid, const CommentContext& ctx);

} // namespace commentlabels
