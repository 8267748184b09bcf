#pragma once
// Y axes of the trend chart and the chart feed after a load: single mode (engineering values on
// one automatic Y axis) or percent mode (every pen as percent of its own scale, the Y and Y2
// axes labelled in the units of one chosen channel each).
#include "recorder/loaders/channeltables.h"
#include "trend/window/chartsetup/setupcontext.h"

#include <QString>

namespace chart {
class ChartAxis;
}

namespace yaxes {

using chartsetup::ChartSetupContext;

// Axis number format of the exponent notation with `decimals` mantissa decimals ("0E+0" ..
// "0.0000E+0"); decimals outside 0..4 count as 0.
QString ExponentFormat(int decimals);
// The Y axis's exponent presentation, as the loaders give it when a channel is stored in
// exponent form and the pen dialog when channel 1 uses the "##E###" format: the exponent
// number format and label format kind 9, or the plain form (general numbers, kind 1).
void SetExponentPresentation(chart::ChartAxis& y, bool on);
// The one rule of the single axis's exponent labels: on while any pen shown (on, with a source)
// is in an exponent format (codes 1 to 4), as a load shows them when any channel is stored in
// exponent form, which gives that channel such a format.
bool ExponentLabels(const TrendWindowData& d);
// Number of a scale text in the user's locale; false when it is no number.
bool ScaleNumber(const QString& text, double& out);
// Shortest text of a number with the user's decimal separator.
QString NumberText(double v);
// The scale labels of a value axis (double and multi scale) in the user's decimal separator:
// labels a chart kept from a session of the other separator (a saved view shown as saved, in
// circular display) read 52,5 again, not 52.5.
void RetextScaleLabels(chart::ChartAxis& axis);
// Value of a channel as the trend chart plots it (percent of the pen's scale in percent mode).
double ValueToPercent(const ChartSetupContext& c, double v, int ch);

void Y_Axis_Mode_change(const ChartSetupContext& c, int16_t mode, int16_t Maxch);
// The title a channel's scale gives the Y axis in the double and multi-scale types: its tag and
// its unit in brackets.
QString ScaleTitle(const recorder::ChannelEntry& e);
// Yaxis 1 the Y axis, else Y2; chno 0 hides the axis; No 0 also sets the axis number format.
void Y_AxisSet(const ChartSetupContext& c, int16_t No, int16_t chno, int16_t Yaxis);

// After a load (data-file loaders and saved-view opener): picks the mode and feeds the chart.
void ScaleSetAfterLoad(const ChartSetupContext& c);
// The same step after a load whose chart set-up has fed the series in single scale (the ZTF
// loader): it runs only when it changes that, for a saved table to restore or a file with marks,
// so that the series the set-up prepared are not fed a second time.
void ApplySavedScales(const ChartSetupContext& c);
// After a saved view that carries its multi-scale table has put the table, the pens and the Y
// axis mode back: single scale on its automatic range, or the double or multi-scale type with
// the table's panel, every pen in percent of the view's own scales.
void ApplyViewScales(const ChartSetupContext& c);
// A stored table's entries of no range (both ends 0) take their pen's scale; an end stored
// without a text that reads as its number takes its pen's text when that is the same number.
void FillEmptyBackupRanges(const ChartSetupContext& c, ::MultiScaleBackupRecord& r);
void TrendDataSet(const ChartSetupContext& c);
void TrendValueReset(const ChartSetupContext& c);
// Value of pen ch at record r as the pen draws it: the hole when the pen is off, has no source
// or its source holds no number there.
void GetCellValue(const ChartSetupContext& c, int32_t r, int16_t ch, double& value);
// Automatic pen scales for channels without one (and for empty spans).
void AutoScaleRange(const ChartSetupContext& c);

} // namespace yaxes
