#include "recorder/time/valueformat.h"

#include "platform/grid/recordstore.h"
#include "platform/cnumber.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace etc {

namespace vt = platform::valuetext;

namespace {

constexpr double kMissing = 1e308;

QChar sep() { return recorder::locale().decimalSep; }

// The value's own text and whether it is numeric (its number in `v`, the significant digits its
// text is made of in `digits`: a single's seven, any other number's fifteen).
QString ownText(const QVariant& value, bool& numeric, double& v, int& digits)
{
    numeric = false;
    digits = 15;
    switch (value.typeId()) {
    case QMetaType::Double:
        v = value.toDouble();
        numeric = true;
        return vt::generalText(v, sep());
    case QMetaType::Float:
        v = double(value.toFloat());
        numeric = true;
        digits = 7;
        return vt::generalTextFloat(value.toFloat(), sep());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        v = value.toDouble();
        numeric = true;
        return value.toString();
    default: {
        const QString t = value.toString();
        numeric = vt::parseNumber(t, v, sep());
        return t;
    }
    }
}

// The locale-independent reader: blanks skipped, sign, digits with one ".", an optional exponent;
// reading stops at the first other character (0 when nothing reads).
double readNumberPrefix(const QString& text)
{
    std::string s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s.push_back(c.unicode() < 128 ? char(c.unicode()) : '?');
    size_t i = 0;
    std::string out;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        out.push_back(s[i++]);
    bool point = false, digits = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            out.push_back(s[i]);
            digits = true;
        } else if (s[i] == '.' && !point) {
            out.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string e = "E";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            e.push_back(s[j++]);
        const size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            e.push_back(s[j++]);
        if (j > start)
            out += e;
    }
    const double v = platform::strtodC(out.c_str());
    return std::isfinite(v) ? v : 0;
}

int decimalsOf(const PenScale& pen) { return vt::valueDecimals(pen.Decimals); }

// How a pen's values keep their digits.
enum Rounding { FixedDecimals, MantissaDecimals, SingleText };

Rounding roundingOf(const PenScale& pen, int& digits)
{
    digits = decimalsOf(pen);
    if (pen.ValueKind == 1)
        return MantissaDecimals;
    if (pen.ValueDecimals == kSingleDigits)
        return SingleText;
    if (pen.ValueDecimals >= 0)
        digits = vt::valueDecimals(pen.ValueDecimals);
    return FixedDecimals;
}

// Number read back from v as the pen's values are written: the fixed pattern of `digits`
// decimals, the exponent pattern with `digits` mantissa decimals, or the single's general text.
double roundAs(double v, int rounding, int digits)
{
    double out = v;
    switch (rounding) {
    case MantissaDecimals: vt::parseNumber(vt::scientificText(v, digits), out); break;
    case SingleText:
        if (std::fabs(v) <= 3.4e38)
            vt::parseNumber(vt::generalTextFloat(float(v)), out);
        break;
    default: vt::parseNumber(vt::fixedText(v, digits), out); break;
    }
    return out;
}

bool scaleEnds(const PenScale& pen, double& low, double& high)
{
    return vt::parseNumber(pen.ScaleLow, low, sep()) && vt::parseNumber(pen.ScaleHigh, high, sep());
}

PenViewLookup& lookup()
{
    static PenViewLookup f;
    return f;
}

bool penView(int16_t w, int16_t ch, PenView& view) { return lookup() && lookup()(w, ch, view); }

} // namespace

QString FormatValueText(const QVariant& value, int16_t format)
{
    bool numeric = false;
    double v = 0;
    int digits = 15;
    const QString own = ownText(value, numeric, v, digits);
    if (format == 0) {
        if (!numeric || std::fabs(v) >= 1)
            return own;
        // A small value in exponent form keeps every significant digit of its own text, the
        // decimals worked out from the value (1.23E-05 is 0.0000123); any other keeps as many
        // decimals as its own text shows, without exponent.
        if (own.contains(u'E') || own.contains(u'e'))
            return vt::plainText(v, digits, sep());
        const qsizetype at = own.lastIndexOf(sep());
        const int k = at < 0 ? 0 : int(own.size() - at - 1);
        return vt::fixedText(v, k, sep());
    }
    if (format >= 1 && format <= 4)
        return numeric ? vt::scientificText(v, format - 1, sep()) : own;
    return vt::generalText(readNumberPrefix(own), sep());
}

bool DecimalOfFewPlaces(double v, int64_t& digits, int& places)
{
    const double a = std::fabs(v);
    if (!(a >= 1e-4 && a < 1e15))
        return false;
    static constexpr double kTens[] = {1, 10, 100, 1000, 10000};
    for (int d = 0; d <= 4; ++d) {
        // The division reads the decimal m / 10^d exactly as the number reader would.
        const double m = std::nearbyint(v * kTens[d]);
        if (std::fabs(m) >= 1e15)
            return false;
        if (m / kTens[d] == v) {
            digits = int64_t(m);
            places = d;
            return true;
        }
    }
    return false;
}

QString FormatValueText(double value, int16_t format)
{
    int64_t m = 0;
    int d = 0;
    if (format == 0 && value == 0)
        return QStringLiteral("0");
    if (format != 0 || !DecimalOfFewPlaces(value, m, d))
        return FormatValueText(QVariant(value), format);
    // A decimal of at most four places and fifteen digits: its general text is its own digits,
    // the fraction without trailing zeros (also below 1, where the text keeps those places).
    char16_t digits[24];
    int n = 0;
    uint64_t a = uint64_t(m < 0 ? -m : m);
    do {
        digits[n++] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    while (n < d + 1)
        digits[n++] = u'0';
    int cut = 0; // trailing zeros of the fraction
    while (cut < d && digits[cut] == u'0')
        ++cut;
    QChar out[32];
    int k = 0;
    if (m < 0)
        out[k++] = u'-';
    for (int i = n - 1; i >= cut; --i) {
        if (i == d - 1)
            out[k++] = sep();
        out[k++] = QChar(digits[i]);
    }
    return QString(out, k);
}

double ValueToPercent(double v, const PenScale& pen, bool percentMode)
{
    double low = 0, high = 0;
    if (!percentMode || !scaleEnds(pen, low, high))
        return v;
    if (high == kMissing || low == kMissing || v == kMissing)
        return v;
    const double r = (v - low) / (high - low) * 100;
    return std::isfinite(r) ? r : v; // a zero span has no percent
}

double PercentToValue(double p, const PenScale& pen, bool percentMode)
{
    double value = p;
    if (percentMode) {
        if (p == kMissing)
            return kMissing;
        double low = 0, high = 0;
        if (!scaleEnds(pen, low, high))
            return p;
        value = (high - low) * p / 100 + low;
        if (!std::isfinite(value))
            return p;
    }
    int digits = 0;
    const Rounding r = roundingOf(pen, digits);
    return roundAs(value, r, digits);
}

bool ScaleFalls(const PenScale& pen, bool percentMode)
{
    double low = 0, high = 0;
    if (!percentMode || !scaleEnds(pen, low, high))
        return false;
    return std::abs(low) < kMissing && std::abs(high) < kMissing && high < low;
}

double RoundAsValues(double v, const PenScale& pen)
{
    if (!(v < kMissing))
        return v;
    int digits = 0;
    const Rounding r = roundingOf(pen, digits);
    return roundAs(v, r, digits);
}

namespace {

// v rounded to `place` decimals (a negative place rounds to tens, hundreds, ...), the digits
// written and read in the C form: no locale and no length of text stands in the way, so that a
// mean of 1E-300 and 5E-300 loses its noise as a mean of 1 and 5 does. 0 has no sign.
double roundAtPlace(double v, int place)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    // The decimal exponent of v's first digit, from its seventeen digits.
    char buf[64];
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 16).ptr;
    const char* e = std::find(buf, end, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    const int keep = place + exponent + 1; // the significant digits down to the place
    if (keep >= 17)
        return v;
    if (keep < 0)
        return 0.0;
    if (keep == 0) {
        // v lies below the place's unit: it rounds to that unit from half of it on, else to 0.
        if (buf[v < 0 ? 1 : 0] < '5')
            return 0.0;
        end = std::to_chars(buf, buf + sizeof buf, v < 0 ? -1.0 : 1.0).ptr;
        *end++ = 'e';
        end = std::to_chars(end, buf + sizeof buf, -place).ptr;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, keep - 1).ptr;
    }
    double out = v;
    std::from_chars(buf, end, out);
    return out == 0 ? 0.0 : out;
}

// The decimal place down to which a mean or deviation of `count` values, the largest `largest`
// in size, holds more than the rounding of its working out (false: no such place, the values
// are all 0). That working out (compensated sums, the deviations taken from the mean: chart::
// StatsBuilder) is off by a few units in the last place of the largest value, whatever the
// count: the place is the first whose half is above that error, so the error rounds to nothing
// (a constant channel's deviation is 0) and a day of 5300000.0001 keeps its fourth decimal. A
// pen of float samples holds the single's seven digits at the largest value and no more.
bool statisticPlace(double largest, int64_t count, bool singleDigits, int& place)
{
    const double a = std::fabs(largest);
    if (!(a < kMissing) || a == 0)
        return false;
    if (singleDigits) {
        place = 6 - int(std::floor(std::log10(a)));
        return true;
    }
    // Twice the error, taken in logarithms: for the least doubles the error itself is below them.
    const double units = 4 + std::ldexp(double(std::max<int64_t>(count, 1)), -50);
    place = int(std::floor(-(std::log10(a) + std::log10(2 * units) - 52 * std::log10(2.0))));
    return true;
}

} // namespace

double RoundStatistic(double v, double largest, int64_t count, const PenScale& pen)
{
    if (!(v < kMissing))
        return v;
    int digits = 0;
    const Rounding r = roundingOf(pen, digits);
    // Never fewer decimals than a channel of fixed decimals writes its values with.
    if (int place = 0; statisticPlace(largest, count, r == SingleText, place))
        v = roundAtPlace(v, r == FixedDecimals ? std::max(place, digits) : place);
    return roundAs(v, r, digits);
}

double PercentToSpan(double p, const PenScale& pen, bool percentMode)
{
    double low = 0, high = 0;
    if (!percentMode || !scaleEnds(pen, low, high))
        return p;
    const double span = (high - low) * p / 100;
    if (!std::isfinite(span))
        return p;
    // Its fifteen significant digits, whatever its size: a span of 7.07E-06 keeps its digits
    // (fixed decimals would leave none), and the arithmetic's last-bit noise goes.
    double out = span;
    vt::parseNumber(vt::generalText(span), out);
    return out;
}

QString GetValueStatusText(const platform::RecordStore& grid, int32_t row, int16_t sourceA)
{
    QString cell;
    if (!grid.GetText(2 * sourceA, row, cell))
        return QString(); // no such row: no status word
    double v = 0;
    return vt::parseNumber(cell, v, sep()) ? QString() : cell.trimmed();
}

void SetPenViewLookup(PenViewLookup f) { lookup() = std::move(f); }

bool GetPenView(int16_t w, int16_t ch, PenView& out) { return penView(w, ch, out); }

double ValueToPercent(double v, int16_t ch, int16_t w)
{
    PenView view;
    return penView(w, ch, view) ? ValueToPercent(v, view.Scale, view.YAxisMode != 0) : v;
}

double PercentToValue(double p, int16_t ch, int16_t w)
{
    PenView view;
    return penView(w, ch, view) ? PercentToValue(p, view.Scale, view.YAxisMode == -1) : p;
}

double RoundAsValues(double v, int16_t ch, int16_t w)
{
    PenView view;
    return penView(w, ch, view) ? RoundAsValues(v, view.Scale) : v;
}

double RoundStatistic(double v, double largest, int64_t count, int16_t ch, int16_t w)
{
    PenView view;
    if (penView(w, ch, view))
        return RoundStatistic(v, largest, count, view.Scale);
    int place = 0;
    return v < kMissing && statisticPlace(largest, count, false, place) ? roundAtPlace(v, place) : v;
}

PercentScale::PercentScale(int16_t ch, int16_t w, size_t remembered) : rounded_(remembered)
{
    PenView view;
    if (penView(w, ch, view))
        set(view.Scale, view.YAxisMode == -1);
}

PercentScale::PercentScale(const PenScale& pen, bool percentMode, size_t remembered) : rounded_(remembered)
{
    set(pen, percentMode);
}

void PercentScale::set(const PenScale& pen, bool percentMode)
{
    known_ = true;
    rounding_ = roundingOf(pen, digits_);
    if (percentMode) {
        percent_ = scaleEnds(pen, low_, high_);
        unread_ = !percent_;
    }
}

double PercentScale::ValueOf(double p)
{
    if (!known_)
        return p;
    double value = p;
    if (percent_ || unread_) {
        if (p == kMissing)
            return kMissing;
        if (unread_)
            return p;
        value = (high_ - low_) * p / 100 + low_;
        if (!std::isfinite(value))
            return p;
    }
    return rounded_.get(value, [this](double v) { return roundAs(v, rounding_, digits_); });
}

double PercentToSpan(double p, int16_t ch, int16_t w)
{
    PenView view;
    return penView(w, ch, view) ? PercentToSpan(p, view.Scale, view.YAxisMode == -1) : p;
}

QString GetValueStatusText(int16_t w, int32_t row, int16_t ch)
{
    PenView view;
    if (penView(w, ch, view) && view.Grid) {
        if (view.SourceA < 1)
            return QString(); // a pen that reads no channel has no status word
        return GetValueStatusText(*view.Grid, row, view.SourceA);
    }
    return QString();
}

double HalveWithRemainder(double& x)
{
    const double n = std::nearbyint(x);
    x = std::trunc(n / 2);
    return n - 2 * x;
}

} // namespace etc
