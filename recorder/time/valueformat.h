#pragma once
// Display texts of channel values by their number format, the conversions between engineering
// values and percent of a pen's scale, and the status word of a sample in the hidden data grid.
// Number texts use the user's decimal separator (recorder::locale()); the five fixed patterns
// and the exponent patterns round halves away from zero on the value's 15-digit decimal form.
#include "platform/valuememo.h"
#include "recorder/time/utf8text.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <functional>

namespace platform {
class RecordStore;
}

namespace etc {

// Display text of a value by format code: 0 natural (a magnitude below 1 is written without
// exponent: one whose own text is in exponent form with every significant digit of that text,
// 1.5E-05 as 0.000015, any other with the decimals its own text shows), 1..4 "0E+00" .. "0.000E+00", any other code the number
// read back from the value's own text by the locale-independent reader. A variant holding text
// is numeric when the text reads as a number.
QString FormatValueText(const QVariant& value, int16_t format);
QString FormatValueText(double value, int16_t format);
// A channel's format code says how its values are written: 0 in their natural form; 1..4 in
// exponent form shown in the patterns of 0..3 mantissa decimals; above 4 in exponent form with more
// mantissa decimals (code - 1), shown in the value's own text. Every reader of a code takes both
// exponent kinds alike.
constexpr bool ExponentFormCode(int16_t code) { return code >= 1; }
// The mantissa decimals a pen of an exponent code keeps its values' digits to: the pattern's, or
// above 4 every digit of the value's own text (fifteen significant digits).
constexpr int16_t CodeMantissaDecimals(int16_t code) { return code <= 4 ? int16_t(code - 1) : int16_t(14); }

// Whether v is the number of a decimal of at most four places and fifteen digits, at least
// 1E-04 in size (digits x 10^-places): then its text under format 0 reads back as v itself.
bool DecimalOfFewPlaces(double v, int64_t& digits, int& places);

// ValueDecimals of a pen whose file gives its values no decimals of their own: the pen's Decimals
// round them; of a pen reading float samples: they keep the digits of the single's own text.
constexpr int16_t kPenDecimals = -1;
constexpr int16_t kSingleDigits = -2;

// A pen's scale as its pen settings hold it: texts of the engineering values at 0 % and 100 %
// (1E+308 / -1E+308 when unset) and its decimals (as platform::valuetext::valueDecimals takes
// them: 0..4 the fixed forms, more as many as given, a negative count none); and how its values
// keep their digits: ValueKind 1, values written in exponent notation, rounds them to Decimals
// decimals of the mantissa (0.003 with 2 decimals is 3.00E-03); otherwise ValueDecimals (0 and
// more), the decimals the file gives the values themselves, round them to those; else Decimals
// does (0.000015 with 6 decimals stays 0.000015).
struct PenScale {
    QString ScaleLow;
    QString ScaleHigh;
    int16_t Decimals = 0;
    int32_t ValueKind = 0;
    int16_t ValueDecimals = kPenDecimals;
};

// Engineering value -> percent of the scale (percentMode false: v). v is returned unchanged when
// v or a scale end is the missing value 1e308, a scale text is no number, or the span is zero
// (the result would not be finite).
double ValueToPercent(double v, const PenScale& pen, bool percentMode);
// Percent -> engineering value rounded as the pen's values keep their digits (above; in plain
// mode p rounded). 1e308 stays 1e308; a result that is not finite gives p unchanged.
double PercentToValue(double p, const PenScale& pen, bool percentMode);
// A percent difference -> the engineering difference to fifteen significant digits (plain mode: p).
double PercentToSpan(double p, const PenScale& pen, bool percentMode);
// Whether PercentToValue reverses order: in percent mode on a scale whose 0 % end (ScaleLow) is
// the greater number, the greatest percent is the least value. False in plain mode and for a
// scale that does not read or is unset.
bool ScaleFalls(const PenScale& pen, bool percentMode);
// An engineering figure of a pen that needs no conversion (the average of its values, a limit a
// list's values are held against) rounded as the pen's values keep their digits: the number its
// value text would show. 1e308 stays 1e308.
double RoundAsValues(double v, const PenScale& pen);
// A mean or deviation of `count` of a pen's values, the largest of them `largest` in size, with
// every digit those values hold and none of its working out's rounding, then rounded as they are
// (RoundAsValues). The working out (chart::StatsBuilder: compensated sums, deviations taken from
// the mean) is off by a few units in the last place of `largest`, whatever the count; digits at
// and below that are dropped, never a decimal a channel of fixed decimals writes its values with,
// and, for a pen of float samples, none past the single's seven digits at `largest`. So a day of
// 5300000.0001 and 5300000.0003 has the mean 5300000.0002 and the deviation 0.0001, a constant
// channel's deviation reads 0 and a zero-centred channel's mean that is rounding noise reads 0.
// The rounding to that place needs no text that the locale or its length could refuse. 1e308
// stays 1e308.
double RoundStatistic(double v, double largest, int64_t count, const PenScale& pen);

// Status word of the value cell (column 2 x sourceA, row) of a hidden grid: "" when the cell
// holds a number, else its text trimmed; "" also when there is no such cell (a row without a
// value: the caller shows the missing-value mark).
QString GetValueStatusText(const platform::RecordStore& grid, int32_t row, int16_t sourceA);

// What the trend window tells about pen ch of window w.
struct PenView {
    int16_t YAxisMode = 0; // -1: pens drawn as percent of their own scales
    PenScale Scale;
    int16_t SourceA = 0;   // file channel whose grid columns carry the pen's samples; 0 none (off)
    const platform::RecordStore* Grid = nullptr; // the window's hidden data grid
};
// The trend windows register how their pens are read; false for a window or pen that is not
// there (the conversions then return their input, the status text is "").
using PenViewLookup = std::function<bool(int16_t w, int16_t ch, PenView& out)>;
void SetPenViewLookup(PenViewLookup lookup);
// The registered answer for pen ch of window w, for callers that convert many values of one pen.
bool GetPenView(int16_t w, int16_t ch, PenView& out);

double ValueToPercent(double v, int16_t ch, int16_t w);
double PercentToValue(double p, int16_t ch, int16_t w);
// RoundAsValues by pen ch of window w; v unchanged for a pen that is not there.
double RoundAsValues(double v, int16_t ch, int16_t w);
// RoundStatistic by pen ch of window w; without the pen only the working out's rounding is dropped.
double RoundStatistic(double v, double largest, int64_t count, int16_t ch, int16_t w);

// PercentToValue of one pen for a run over many of its points: the pen is asked for and its scale
// read once, and the rounding of each distinct value is worked out once (recorder values repeat).
// Gives exactly what the functions above give while the pen stays as it was when made.
class PercentScale {
public:
    // `remembered`: how many roundings it keeps in mind at most.
    PercentScale(int16_t ch, int16_t w, size_t remembered = 4096);
    PercentScale(const PenScale& pen, bool percentMode, size_t remembered = 4096);
    double ValueOf(double p);
    // Both convert every percent alike (the same pen settings).
    bool SameAs(const PercentScale& o) const
    {
        return known_ == o.known_ && percent_ == o.percent_ && unread_ == o.unread_ && rounding_ == o.rounding_ &&
               digits_ == o.digits_ &&
               std::memcmp(&low_, &o.low_, sizeof low_) == 0 && std::memcmp(&high_, &o.high_, sizeof high_) == 0;
    }

private:
    void set(const PenScale& pen, bool percentMode);
    bool known_ = false;   // a pen answered: else p comes back unchanged
    bool percent_ = false; // percent plot with readable scale ends
    bool unread_ = false;  // percent plot whose scale ends do not read: p unchanged
    double low_ = 0, high_ = 0;
    int rounding_ = 0; // how values are rounded (valueformat.cpp)
    int digits_ = 0;   // to how many decimals
    platform::ValueMemo<double> rounded_; // by the value before rounding
};
double PercentToSpan(double p, int16_t ch, int16_t w);
// The status word of pen ch of window w at record row: its source's, "" for a pen that reads no
// channel (none chosen, or switched off).
QString GetValueStatusText(int16_t w, int32_t row, int16_t ch);

// n := x to the nearest whole number (halves to even); x := n / 2 truncated toward zero;
// returns the remainder n - 2x (-1, 0 or 1 with the sign of n).
double HalveWithRemainder(double& x);

} // namespace etc
