#pragma once
// The pen store of a trend window and the stretch of the cursor lines over the Y range.
#include "platform/chart/chart2d.h"
#include "trend/window/trendwindowdata.h"

#include <QString>
#include <vector>

namespace ScrollTM {

// One row of the pen dialog's grid as its cells read: the check box, the three chosen list
// indexes and the texts of the constant, scale and decimals cells.
struct PenGridRow {
    int32_t On = 0;
    int16_t SourceA = 0;
    int16_t Operator = 0;
    int16_t SourceB = 0;
    QString Constant;
    QString ScaleLow;
    QString ScaleHigh;
    QString Decimals;
};

// Rows 1..n of the grid (rows[0] is pen 1) into pens 1..n; pens beyond the rows are kept. A
// constant that is no number stores 0; empty scale and decimals cells keep the stored values.
void StorePenRows(TrendWindowData& d, const std::vector<PenGridRow>& rows);

// The ends of a scale in exponent form: the recorders write up to 1023E+15.
constexpr double kExponentScaleLimit = 1e19;

// Whether a pen's scale is in exponent form, its ends kept as typed (2.0E-5, 3.5E+8) in the pen
// dialog and the multi-scale table alike: its value kind is 1, or an end `low`, `high` (its
// scale texts or its table entry's) is written in exponent form, as a pen whose format turned
// plain keeps them. The unset marker 1e308 of a pen without a scale is no such end.
bool ExponentScale(int32_t valueKind, const QString& low, const QString& high);

// The pens' value kinds from the channel table's format codes, which a load sets together:
// a pen whose format is one of the exponent forms (codes 1 to 4) has its scale in exponent
// form (value kind 1), any other 0. A saved view carries the table but not the kinds.
void ValueKindsFromFormats(TrendWindowData& d);

// The format each channel is written in (ChannelFormatCode), from the pens that show one channel
// as it is: the pen of the channel's own number when it does, else the first that does; a channel
// no pen shows so keeps the format it had. After a load every pen shows its own channel, so the
// channels take the load's formats; a saved view, which keeps the pens' formats only, gives its
// channels theirs back as far as its pens tell them.
void ChannelFormatsFromPens(TrendWindowData& d);

// The form each channel is written in, told by its values in the data grid, for a view that keeps
// no forms (one of an older build): a column of sample words is in the exponent form of its
// decimals (format code decimals + 1), a column of floats keeps the digits of each single's text,
// a column of any other values is plain. The first value of a column tells; a column of status
// words and empty cells only keeps the form it had. A column of 16-bit codes tells nothing of
// decimals of its own (a T5W column's and a plain one of the other families are alike).
void ChannelFormsFromValues(TrendWindowData& d);

} // namespace ScrollTM

namespace etc {

// The cursor-A and cursor-B line series (ChannelCount + 1 and + 2) reach from the Y-axis
// minimum to its maximum at their X; in the circular display from the centre to the rim.
void StretchMarkerLines(chart::Chart2D& trend, int channelCount);

} // namespace etc
