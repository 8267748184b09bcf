#pragma once
// The post-load chart set-up of a trend window and the small operations it runs: channel combo,
// series labels and legend, the hidden title label, alarm-point defaults, the channel choice and
// the Y range of a zoom level.
#include "trend/window/chartsetup/setupcontext.h"

#include "platform/chart/chartdefs.h"

#include <array>
#include <functional>
#include <optional>

namespace chartsetup {

// Fills the trend chart from the window's grid and resets pens, zoom level 0, axes, combo,
// legend and alarm-point styles. -1 on success; 0 when refused for its size (LoadRefused -1) or
// when the user abandoned the load.
int16_t ChartDataSet(const ChartSetupContext& c);

// The 14 auxiliary series after the channels: the lines of cursors A (blue) and B (magenta),
// both excluded until a cursor is placed, and the calculated-line series; two points each.
constexpr int kAuxSeries = 14;
void MakerLineSet2(chart::Chart2D& trend, int channels);

// The looks the user gave the auxiliary series (colour, width and pattern of the cursor lines and
// of the calculated lines, whose no-line pattern says they are off), taken before a rebuild of the
// channel series remakes them and put back after MakerLineSet2 at their new places, so that no
// look is read back from a series the rebuild has just made.
struct AuxLineStyles {
    std::array<std::optional<chart::LineStyle>, kAuxSeries> Lines;
    static AuxLineStyles Of(const chart::Chart2D& trend, int channels);
    void PutBack(chart::Chart2D& trend, int channels) const;
};

// The look a load gives the series of channel ch: its colour (a colour code), line pattern by
// turns of twelve channels, width 2, no symbol.
void StyleChannelSeries(chart::ChartSeries& s, int ch, int32_t colorCode);

// The two cursor lines reach from the Y axis's current minimum to its maximum (in circular
// display from the centre to the rim).
void StretchMarkerLines(const ChartSetupContext& c);

void ChannelComboSet(const ChartSetupContext& c, int listIndex);
void SeriesLabelSet(const ChartSetupContext& c);
void SetLegendTexts(const ChartSetupContext& c);
void TitleLabelSet(const ChartSetupContext& c);
void AlarmPointStyleDefault(AlarmPointStyleTable& table);
void Combo1_Click(const ChartSetupContext& c);
// After a rebuild that shows every channel again (pens, scale type, view): the channel chosen in
// the combo is again the one shown, fitted as the choice fits it; nothing when none is chosen.
void KeepChannelChoice(const ChartSetupContext& c);
void ApplyZoomYRange(const ChartSetupContext& c, double a, double b, int16_t level);

// The comment strip under the chart toolbar and the date label at its right end, in twips.
struct CommentStrip {
    int32_t CommentLeft = 0, CommentTop = 0, CommentWidth = 0;
    int32_t DateLeft = 0, DateTop = 0, DateWidth = 0;
};
// Places the strip below a toolbar at top/height in a window of the given width; a window not
// wider than the date label keeps the strip's width and the label's left.
void PlaceCommentStrip(CommentStrip& s, int32_t windowWidth, int32_t toolbarTop, int32_t toolbarHeight);

} // namespace chartsetup
