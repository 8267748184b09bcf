/*
 * Folds one file's channel scales into a window's pens. For the families that store ranges, each
 * raw low and high is read at the family's own offsets, scaled by its decimals and written as
 * text, which replaces the pen's text only when it widens the range. Pens hold text, so the stored
 * low or high is parsed again for each comparison. The pen offset moves a file's channels past the
 * pens of earlier files, and repeated calls on the same pens build up the common scale.
 */
#include "recorder/loaders/scalemerge.h"

#include "platform/grid/valuetext.h"
#include "recorder/families/qnfile.h"
#include "recorder/recorderenv.h"
#include "recorder/ztf/samplevalue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace recorder {

namespace vt = platform::valuetext;

namespace {

QChar sep() { return locale().decimalSep; }

QString numberText(double v) { return vt::generalText(v, sep()); }

// The value of a pen's scale text; a text that is no number loses every comparison.
double valueOf(const QString& text, double missing)
{
    double v = 0;
    return vt::parseNumber(text, v, sep()) ? v : missing;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

size_t pen(int64_t p)
{
    if (p < 1 || p > kChannelSlots)
        throw std::out_of_range("pen outside 1..372");
    return size_t(p);
}

// Low kept when smaller, high when larger (by value), decimals when more.
void keepLow(PenScaleFields& f, size_t p, double low, const QString& text)
{
    // A pen text that is no number counts as +infinity, so the first finite low takes the pen; an
    // equal low leaves the text as it stands.
    if (valueOf(f.ScaleLow[p], kInf) > low)
        f.ScaleLow[p] = text;
}
void keepHigh(PenScaleFields& f, size_t p, double high, const QString& text)
{
    if (valueOf(f.ScaleHigh[p], -kInf) < high)
        f.ScaleHigh[p] = text;
}

// m / 10^d with exactly d decimals, from the integer's digits (no rounding is needed).
QString fixedOfInteger(int64_t m, int d)
{
    if (d <= 4)
        return vt::fixedText(double(m) / pow10i(d), d, sep());
    const bool neg = m < 0;
    // Padding to d + 1 digits leaves at least one digit before the separator: m = 125 with d = 6
    // becomes 0000125, then 0.000125.
    QString digits = QString::number(neg ? -m : m).rightJustified(d + 1, u'0');
    digits.insert(digits.size() - d, sep());
    return neg ? u'-' + digits : digits;
}

} // namespace

// Splits raw into bits and rebuilds mantissa and exponent from them. For raw = 4002 (125 * 32 + 2)
// and d = 2 the mantissa is 125, bit 4 is clear and the exponent is 2, which gives 1.25E+2. Bit 15
// enters neither number.
QString ExponentScaleText(int16_t raw, int d)
{
    // Sixteen halvings toward zero: for a negative value every remainder carries its sign.
    int digit[16];
    int32_t v = raw;
    for (int k = 0; k < 16; ++k) {
        const int32_t q = v / 2;
        digit[k] = int(v - 2 * q);
        v = q;
    }
    int64_t m = 0;
    for (int k = 0; k < 10; ++k)
        m += int64_t(digit[5 + k]) << k;
    int64_t x = 0;
    for (int k = 0; k < 4; ++k)
        x += int64_t(digit[k]) << k;
    return fixedOfInteger(m, d) + (digit[4] == 1 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(x);
}

void MergeChannelScales(const ChannelTableSource& src, std::span<const int16_t> wjDecimals,
                        int32_t n, int32_t dataKind, int16_t family, int32_t o, PenMergeFields pens,
                        MarkScaleRange& mark)
{
    const FileImage& im = src.Image;
    PenScaleFields& f = pens.Scales;
    switch (family) {
    case FamilyZtfOld:
    case FamilyN2V:
    case FamilyN3V: {
        const QString m3 = src.FileMagic.left(3);
        const int32_t base = m3 == u"VD3" || m3 == u"N3V" ? 1500 : 1188;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t rec = base + 16 * (i - 1);
            const int32_t lowRaw = im.ReadInt16LE(rec + 4), highRaw = im.ReadInt16LE(rec + 8);
            const int lowDp = im.ReadByteAt(rec + 6), d = im.ReadByteAt(rec + 10);
            const double low = lowRaw / pow10i(lowDp), high = highRaw / pow10i(d);
            if (dataKind == 4) {
                // Each channel fills two neighbouring pens here: channel 3 with o = 4 goes to pens
                // 9 and 10. Both must fit, so the second is tested; pens merged before the return
                // keep their new scales.
                if (2 * int64_t(i) + o > kChannelSlots)
                    return;
                const size_t p1 = size_t(2 * i - 1 + o), p2 = p1 + 1;
                const QString lowText = numberText(low), highText = numberText(high);
                keepLow(f, p1, low, lowText);
                keepLow(f, p2, low, lowText);
                keepHigh(f, p1, high, highText);
                keepHigh(f, p2, high, highText);
                if (f.Decimals[p1] < d)
                    f.Decimals[p1] = f.Decimals[p2] = int16_t(d);
                continue;
            }
            if (int64_t(i) + o > kChannelSlots)
                return;
            const size_t p = size_t(i + o);
            const int kind = im.ReadByteAt(rec);
            // The value kind goes with the pen that shows the channel.
            pens.ValueKind[p] = kind;
            const QString lowText = kind == 1 ? ExponentScaleText(int16_t(lowRaw), lowDp) : numberText(low);
            const QString highText = kind == 1 ? ExponentScaleText(int16_t(highRaw), d) : numberText(high);
            // The comparison uses the text read back, so an exponent text counts with the value it
            // shows. One that fails to parse becomes +infinity as a low or -infinity as a high and
            // replaces nothing.
            const double lowValue = valueOf(lowText, kInf), highValue = valueOf(highText, -kInf);
            keepLow(f, p, lowValue, lowText);
            keepHigh(f, p, highValue, highText);
            if (f.Decimals[p] < d)
                f.Decimals[p] = int16_t(d);
            // The mark range follows pen 1 whatever the offset, so a later file leaves it at the
            // scale pen 1 has from the files so far. A text that is no number gives 0.
            mark.High = float(valueOf(f.ScaleHigh[1], 0));
            mark.Low = float(valueOf(f.ScaleLow[1], 0));
        }
        return;
    }
    case FamilyWjf:
        for (int32_t i = 1; i <= n; ++i) {
            // This family merges decimals only; the span is indexed from 0, so channel i reads
            // entry i - 1.
            if (i > 80 || size_t(i) > wjDecimals.size())
                throw std::out_of_range("WJF channel outside the channel map");
            const size_t p = pen(int64_t(i) + o);
            if (f.Decimals[p] < wjDecimals[size_t(i - 1)])
                f.Decimals[p] = wjDecimals[size_t(i - 1)];
        }
        return;
    case FamilyT5w: {
        const int32_t w = im.ReadUInt16BE(2226);
        const int32_t k = im.ReadUInt32BE(12);
        const int32_t s = im.ReadUInt32BE(4);
        const int64_t stride = w < 3 ? 52 : im.ReadUInt16BE(s + 14);
        for (int32_t i = 1; i <= n; ++i) {
            const int64_t c64 = int64_t(s) + int64_t(i - 1) * stride;
            // The offset is built in 64 bits because a stored stride times the channel index can
            // pass the 32-bit range; such an offset becomes -1 instead of wrapping.
            const int32_t c = c64 > INT32_MAX ? -1 : int32_t(c64);
            int d;
            double low, high;
            if (k == 2) {
                d = im.ReadUInt16BE(c + 64);
                low = im.ReadInt32BE(c + 72);
                high = im.ReadInt32BE(c + 76);
            } else {
                d = im.ReadUInt16BE(c + 58);
                low = im.ReadInt16BE(c + 54);
                high = im.ReadInt16BE(c + 56);
            }
            // d is a raw 16-bit field and may reach 65535; from 309 on the power is infinite and
            // both ends come out as 0.
            const double scale = d <= 20 ? pow10i(d) : std::pow(10.0, d);
            low /= scale;
            high /= scale;
            const size_t p = pen(int64_t(i) + o);
            keepLow(f, p, low, numberText(low));
            keepHigh(f, p, high, numberText(high));
            if (f.Decimals[p] < d)
                f.Decimals[p] = int16_t(vt::valueDecimals(d));
        }
        return;
    }
    default: // the QN families
        for (int32_t i = 1; i <= n; ++i) {
            if (i > 30)
                throw std::out_of_range("QN channel above 30");
            const int32_t num = src.QnChannelNumbers[size_t(i)];
            // The 84-byte records are found by the stored channel number, not by i: number 3 gives
            // 168 + 528 = 696 for FamilyQn0 and 1056 otherwise.
            const int32_t t = 84 * (num - 1) + (family == FamilyQn0 ? 528 : 888);
            const QString kindText = im.ReadPlainText(t, 1);
            // The family code doubles as a limit on i: up to it, a channel whose kind text is 0
            // has its span in a separate table of 60-byte entries, so number 3 is read at 302 and
            // not at t + 2.
            const int32_t q = (i <= family && kindText == u"0") ? 182 + 60 * (num - 1) : t + 2;
            const QString highText = im.ReadFixedText(q, 6).trimmed();
            const QString lowText = im.ReadFixedText(q + 6, 6).trimmed();
            // The pen keeps every decimal its values are written with: those of the high text, and
            // the low text's where it has more.
            const int d = std::max(qn::QnSpanDecimals(lowText), qn::QnSpanDecimals(highText));
            double low = 0, high = 0;
            const bool lowOk = vt::parseNumber(lowText, low), highOk = vt::parseNumber(highText, high);
            const int64_t first = dataKind == 4 ? 2 * int64_t(i) - 1 + o : int64_t(i) + o;
            const int64_t last = dataKind == 4 ? first + 1 : first;
            const size_t p1 = pen(first), p2 = pen(last);
            for (size_t p = p1; p <= p2; ++p) {
                if (lowOk)
                    keepLow(f, p, low, numberText(low));
                if (highOk)
                    keepHigh(f, p, high, numberText(high));
            }
            if (f.Decimals[p1] < d)
                for (size_t p = p1; p <= p2; ++p)
                    f.Decimals[p] = int16_t(d);
        }
        return;
    }
}

void MergeDndChannelScales(const FileImage& im, int32_t n, int32_t o, PenScaleFields f)
{
    // The tables are laid out for the file's own channel count, so offsets depend on it and not on
    // n. With 10 channels, the decimals of channel 3 are at 62 + 280 + 8 = 350.
    const int64_t fileChannels = im.ReadSingleAsLong(0);
    for (int32_t i = 1; i <= n; ++i) {
        auto at = [&](int64_t base, int64_t per) {
            const int64_t a = base + per * fileChannels + 4 * int64_t(i - 1);
            return im.ReadSingleAsLong(a < INT32_MIN || a > INT32_MAX ? -1 : int32_t(a));
        };
        const int32_t d = at(62, 28);
        // A negative d is possible here and scales up: with d = -2 the divisor is 0.01, so a raw 5
        // becomes 500.
        const double scale = d >= 0 && d <= 20 ? pow10i(d) : std::pow(10.0, double(d));
        const double low = at(46, 20) / scale, high = at(54, 24) / scale;
        // A DND channel is one value column, drawn by the pen of its own number.
        const size_t p = pen(int64_t(i) + o);
        keepLow(f, p, low, numberText(low));
        keepHigh(f, p, high, numberText(high));
        if (f.Decimals[p] < d)
            f.Decimals[p] = int16_t(vt::valueDecimals(d));
    }
}

} // namespace recorder
