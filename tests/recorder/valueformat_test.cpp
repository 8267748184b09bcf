// Value formats, percent conversions, the grid's status words and the small text helpers.
#include "platform/chart/chartstats.h"
#include "platform/grid/recordstore.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"
#include "tests/support/localeguard.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <vector>

using namespace etc;

namespace {

using SepGuard = testsupport::DecimalSepScope;

PenScale scale(const char* low, const char* high, int16_t dec = 0) { return {low, high, dec}; }

} // namespace

TEST(FormatValueText, Codes)
{
    SepGuard dot(u'.');
    struct Case { double v; int16_t code; const char* text; } cases[] = {
        {0.05, 0, "0.05"},       {12.5, 0, "12.5"},        {0, 0, "0"},          {-0.25, 0, "-0.25"},
        {1.23e-05, 0, "0.0000123"}, {1.25e-05, 0, "0.0000125"}, {1e20, 0, "1E+20"}, {0.5, 0, "0.5"},
        {1234, 2, "1.2E+03"},    {1234, 1, "1E+03"},       {1250, 2, "1.3E+03"}, {-0.000012, 1, "-1E-05"},
        {5, 4, "5.000E+00"},     {0, 3, "0.00E+00"},       {9.96, 2, "1.0E+01"},
        {12.5, 7, "12.5"},       {-3.75, 9, "-3.75"},      {1e-7, 5, "1E-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValueText(c.v, c.code), c.text) << c.v << " code " << c.code;

    // Variants: numeric texts are numbers, other texts pass through, status words too.
    EXPECT_EQ(FormatValueText(QVariant(QString("0.125")), 0), "0.125");
    EXPECT_EQ(FormatValueText(QVariant(QString("OVER")), 0), "OVER");
    EXPECT_EQ(FormatValueText(QVariant(QString("OVER")), 2), "OVER");
    EXPECT_EQ(FormatValueText(QVariant(QString("OVER")), 7), "0");
    EXPECT_EQ(FormatValueText(QVariant(42), 0), "42");
    EXPECT_EQ(FormatValueText(QVariant(0.1f), 0), "0.1");
}

// A value under 1 whose own text is in exponent form is written with every significant digit of
// that text, as a double, a single and a numeric text alike; a value of 1 or more and a small value
// whose own text has no exponent show what they always did.
TEST(FormatValueText, TinyValuesKeepTheirDigits)
{
    struct Case { double v; bool single; const char* text; } cases[] = {
        {1.5e-5, false, "0.000015"},      {7.07e-6, false, "0.00000707"},  {1.23e-05, false, "0.0000123"},
        {-2.5e-5, false, "-0.000025"},    {1e-5, false, "0.00001"},        {9.9999e-5, false, "0.000099999"},
        {7.0710678118654e-6, false, "0.0000070710678118654"},             {1e-20, false, "0.00000000000000000001"},
        {1.5e-5, true, "0.000015"},       {7.07e-6, true, "0.00000707"},   {1.2345678e-5, true, "0.00001234568"},
        {-3e-7, true, "-0.0000003"},      {0.00012, false, "0.00012"},     {0.5, true, "0.5"},
        {2.5e-5 * 1e5, false, "2.5"},     {1e20, false, "1E+20"},
    };
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        SepGuard guard(sep);
        for (const auto& c : cases) {
            const QString want = QString::fromLatin1(c.text).replace(u'.', sep);
            const QVariant value = c.single ? QVariant(float(c.v)) : QVariant(c.v);
            EXPECT_EQ(FormatValueText(value, 0), want) << c.text << " single " << c.single;
            if (!c.single) {
                EXPECT_EQ(FormatValueText(c.v, 0), want) << c.text;
            }
        }
        // A numeric text in exponent form is the number it reads as; one without keeps its places.
        const QString typed = QStringLiteral("1") + sep + QStringLiteral("5E-05");
        EXPECT_EQ(FormatValueText(QVariant(typed), 0), QStringLiteral("0") + sep + QStringLiteral("000015"));
        const QString places = QStringLiteral("0") + sep + QStringLiteral("000150");
        EXPECT_EQ(FormatValueText(QVariant(places), 0), places);
    }
}

TEST(FormatValueText, CommaLocale)
{
    SepGuard comma(u',');
    EXPECT_EQ(FormatValueText(0.05, 0), "0,05");
    EXPECT_EQ(FormatValueText(12.5, 0), "12,5");
    EXPECT_EQ(FormatValueText(1234, 2), "1,2E+03");
    // Code 7 reads the own text "12,75" locale-independently: only the digits before the ",".
    EXPECT_EQ(FormatValueText(12.75, 7), "12");
    EXPECT_EQ(FormatValueText(QVariant(QString("0,5")), 0), "0,5");
}

// A value of few decimal places gets its text straight from its digits: the same text as the
// general way for every value (decimals of 0..6 places at every size, both sides of 1E-04 and
// 1E+15, halves, random bit patterns, negatives, zero of either sign), with either separator;
// and the text of such a value reads back as the value itself.
TEST(FormatValueText, FewPlacesSameAsTheGeneralWay)
{
    std::vector<double> vs = {0.0, -0.0, 1e-4, 0.00015, 9.9999e-5, 1e15 - 1, 1e15, 999999999999999.9, 0.5, 2.675,
                              1.005, 123456789012345.0, 12345678901234.5, 0.1 + 0.2, 1.0 / 3, 100, 0.0001234};
    std::mt19937_64 rng(5);
    for (int i = 0; i < 30000; ++i) {
        const int places = int(rng() % 7);
        const int64_t m = int64_t(rng() % 2000000000000000ull) >> (rng() % 50);
        double p = 1;
        for (int k = 0; k < places; ++k)
            p *= 10;
        vs.push_back(double(m) / p);
        vs.push_back(double(m % 100000) / p);
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            vs.push_back(v);
    }
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        SepGuard guard(sep);
        for (double v : vs)
            for (double w : {v, -v}) {
                const QString fast = FormatValueText(w, 0);
                ASSERT_EQ(fast, FormatValueText(QVariant(w), 0)) << w;
                int64_t digits = 0;
                int places = 0;
                if (DecimalOfFewPlaces(w, digits, places)) {
                    double back = 0;
                    ASSERT_TRUE(platform::valuetext::parseNumber(fast, back, sep)) << w;
                    ASSERT_EQ(back, w) << w;
                }
            }
    }
}

TEST(PercentScaling, ValueToPercent)
{
    const PenScale s = scale("0", "200", 1);
    EXPECT_DOUBLE_EQ(ValueToPercent(50, s, true), 25);
    EXPECT_EQ(ValueToPercent(1e308, s, true), 1e308);
    EXPECT_EQ(ValueToPercent(50, s, false), 50);
    EXPECT_DOUBLE_EQ(ValueToPercent(-10, scale("-20", "0"), true), 50);
    // Unset scales (after a reset) leave the value alone.
    EXPECT_EQ(ValueToPercent(7, scale("1E+308", "-1E+308"), true), 7);
    // A zero span has no percent: the value stays, never inf or NaN.
    for (double v : {5.0, 6.0, -1.0, 0.0}) {
        const double r = ValueToPercent(v, scale("5", "5"), true);
        EXPECT_TRUE(std::isfinite(r));
        EXPECT_EQ(r, v);
    }
    EXPECT_TRUE(std::isfinite(ValueToPercent(1, scale("-1.7E+308", "1.7E+308"), true)));
    EXPECT_EQ(ValueToPercent(3, scale("x", "10"), true), 3); // no number: unchanged
    SepGuard comma(u',');
    EXPECT_DOUBLE_EQ(ValueToPercent(1.25, scale("0", "2,5"), true), 50);
}

TEST(PercentScaling, PercentToValueAndSpan)
{
    const PenScale s = scale("0", "200", 1);
    EXPECT_DOUBLE_EQ(PercentToValue(33.333, s, true), 66.7);
    EXPECT_EQ(PercentToValue(1e308, s, true), 1e308);
    EXPECT_EQ(PercentToValue(2.5, scale("0", "200", 0), false), 3);   // halves away from zero
    EXPECT_EQ(PercentToValue(-2.5, scale("0", "200", 0), false), -3);
    EXPECT_DOUBLE_EQ(PercentToValue(1.005, scale("0", "1", 2), false), 1.01);
    EXPECT_EQ(PercentToValue(2.4, scale("0", "1", 9), false), 2.4); // nine decimals are kept
    EXPECT_EQ(PercentToValue(2.4, scale("0", "1", -1), false), 2);  // a negative count is none
    EXPECT_DOUBLE_EQ(PercentToValue(50, scale("5", "5", 2), true), 5); // zero span: the scale value
    const double unset = PercentToValue(50, scale("1E+308", "-1E+308", 2), true);
    EXPECT_TRUE(std::isfinite(unset));
    EXPECT_DOUBLE_EQ(PercentToSpan(12.345, scale("10", "20"), true), 1.2345);
    EXPECT_DOUBLE_EQ(PercentToSpan(12.345, scale("10", "20"), false), 12.345);
    EXPECT_DOUBLE_EQ(PercentToSpan(10, scale("5", "5"), true), 0);
    EXPECT_TRUE(std::isfinite(PercentToSpan(10, scale("-1.7E+308", "1.7E+308"), true)));
}

// Values keep the digits their file holds: a pen in exponent notation rounds to its mantissa's
// decimals, a pen whose file gives its values' decimals rounds to those, float samples keep the
// single's digits; other pens round to their decimals. Both directions of the percent plot.
TEST(PercentScaling, ValuesKeepTheDigitsOfTheirFile)
{
    SepGuard dot(u'.');
    auto pen = [](int16_t dec, int32_t kind, int16_t valueDecimals) {
        PenScale s = scale("0", "200", dec);
        s.ValueKind = kind;
        s.ValueDecimals = valueDecimals;
        return s;
    };
    const struct {
        PenScale pen;
        double value;
        double shown;   // the value as the list writes it
        int16_t format; // the channel's format code
        const char* text;
    } cases[] = {
        {pen(2, 1, kPenDecimals), 0.003, 0.003, 3, "3.00E-03"},
        {pen(2, 1, kPenDecimals), 0.00123, 0.00123, 3, "1.23E-03"},
        {pen(2, 1, kPenDecimals), 0.0156, 0.0156, 3, "1.56E-02"},
        {pen(2, 1, kPenDecimals), 0.41666, 0.417, 3, "4.17E-01"},
        {pen(2, 1, kPenDecimals), -12345.6, -12300, 3, "-1.23E+04"},
        {pen(0, 1, kPenDecimals), 0.0036, 0.004, 1, "4E-03"},
        {pen(2, 1, kPenDecimals), 0, 0, 3, "0.00E+00"},
        {pen(0, 0, 1), 2.5, 2.5, 0, "2.5"},                     // T5W column decimals 1, scale decimals 0
        {pen(0, 0, 1), 21.54, 21.5, 0, "21.5"},
        {pen(3, 0, 0), 7.4, 7, 0, "7"},                         // the file's 0 decimals win over the pen's 3
        {pen(0, 0, kSingleDigits), 128.25, 128.25, 0, "128.25"}, // float samples
        {pen(0, 0, kSingleDigits), 3846.25, 3846.25, 0, "3846.25"},
        {pen(0, 0, kSingleDigits), 0.1f, 0.1, 0, "0.1"},
        {pen(0, 0, kPenDecimals), 128.25, 128, 0, "128"},       // a plain pen keeps its rounding
        {pen(1, 0, 9), 66.666, 66.666, 0, "66.666"},            // a file's nine decimals are kept
    };
    for (const auto& c : cases) {
        for (bool percent : {false, true}) {
            const double p = percent ? ValueToPercent(c.value, c.pen, true) : c.value;
            const double v = PercentToValue(p, c.pen, percent);
            EXPECT_DOUBLE_EQ(v, c.shown) << c.value << (percent ? " as percent" : "");
            EXPECT_EQ(FormatValueText(v, c.format), QString::fromLatin1(c.text)) << c.value;
            EXPECT_EQ(PercentScale(c.pen, percent).ValueOf(p), v) << c.value;
        }
    }
    EXPECT_EQ(PercentToValue(1e308, pen(2, 1, kPenDecimals), true), 1e308);
    EXPECT_EQ(PercentToValue(1e308, pen(0, 0, kSingleDigits), true), 1e308);
}

// The one-pen converter gives bit for bit what the function gives, for every kind of pen (plain,
// percent, unreadable or zero-span scale, bad decimals) and for values met again (remembered).
TEST(PercentScaling, OnePenConverterSameAsFunction)
{
    const std::pair<PenScale, bool> pens[] = {
        {scale("0", "200", 1), true},       {scale("0", "200", 0), false},  {scale("-50", "1.7E+3", 4), true},
        {scale("x", "10", 2), true},        {scale("5", "5", 2), true},     {scale("0", "1", 9), false},
        {scale("1E+308", "-1E+308", 2), true}, {scale("-1.7E+308", "1.7E+308", 3), true},
        {PenScale{"0", "1E-2", 2, 1, kPenDecimals}, true}, {PenScale{"0", "1", 0, 0, 2}, false},
        {PenScale{"-5", "5000", 0, 0, kSingleDigits}, true}, {PenScale{"0", "1", 0, 0, kSingleDigits}, false}};
    std::vector<double> ps = {0, -0.0, 2.5, -2.5, 1.005, 33.333, 1e308, -1e308, 99.99999, 1e-9, 12345.678,
                              std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 20000; ++i)
        ps.push_back((i * 7919 % 20011) / 100.0 - 50); // many values, each twice below
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); };
    for (const auto& [pen, percent] : pens) {
        PercentScale conv(pen, percent);
        for (int pass = 0; pass < 2; ++pass)
            for (double p : ps)
                ASSERT_TRUE(same(conv.ValueOf(p), PercentToValue(p, pen, percent)))
                    << qPrintable(pen.ScaleLow) << " " << qPrintable(pen.ScaleHigh) << " " << percent << " " << p;
    }
}

// A mean and a deviation worked out of a channel's values (the one working out every window
// takes, chart::computeStats) and rounded by RoundStatistic keep every digit the values hold,
// however many and however large they are, and none of the working out's own rounding: a day of
// 5300000.0001 and .0003 reads 5300000.0002 and 0.0001 (the bound of a plain sum's error cut it
// to 5300000 and 0), tiny values keep a deviation (their squares underflowed), a constant channel
// has none and a zero-centred float channel's mean is 0.
TEST(StatisticDigits, MeanAndDeviationKeepTheDigitsTheirValuesHold)
{
    SepGuard dot(u'.');
    auto fixed = [](int16_t decimals) { return PenScale{"0", "1", decimals, 0, kPenDecimals}; };
    PenScale exponent{"0", "1", 2, 1, kPenDecimals}, single{"0", "1", 0, 0, kSingleDigits};
    const struct {
        const char* name;
        int count;
        std::function<double(int)> value;
        PenScale pen;
        double mean, deviation;
    } cases[] = {
        {"a day of a counter", 86400, [](int i) { return i % 2 ? 5300000.0003 : 5300000.0001; }, fixed(4), 5300000.0002, 0.0001},
        {"a million records", 1000000, [](int i) { return i % 2 ? 1000000.0003 : 1000000.0001; }, fixed(4), 1000000.0002, 0.0001},
        {"nine whole digits", 600, [](int i) { return i % 2 ? 987654321.0003 : 987654321.0001; }, fixed(4), 987654321.0002, 0.0001},
        {"small values beside them", 86400, [](int i) { return i % 2 ? 12.3458 : 12.3456; }, fixed(4), 12.3457, 0.0001},
        {"tenths", 600, [](int i) { return i % 2 ? 0.2 : 0.1; }, fixed(1), 0.2, 0.1}, // 0.15 and 0.05 at one decimal
        {"tiny values", 600, [](int i) { return i % 2 ? 3e-200 : 1e-200; }, fixed(200), 2e-200, 1e-200},
        {"huge values", 600, [](int i) { return i % 2 ? 3e200 : 1e200; }, fixed(0), 2e200, 1e200},
        {"a constant exponent channel", 600, [](int) { return 1e-4; }, exponent, 1e-4, 0},
        {"a constant counter", 86400, [](int) { return 5300000.0001; }, fixed(4), 5300000.0001, 0},
        {"a zero-centred float channel", 600, [](int i) { return double(float(std::sin(2 * std::numbers::pi * (i + 0.5) / 600))); }, single, 0,
         0.7071068},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> v(size_t(c.count));
        for (int i = 0; i < c.count; ++i)
            v[size_t(i)] = c.value(i);
        const chart::SeriesStats st = chart::computeStats(v.data(), v.size());
        const double largest = std::max(std::fabs(st.max), std::fabs(st.min));
        EXPECT_EQ(RoundStatistic(st.mean, largest, st.count, c.pen), c.mean);
        EXPECT_EQ(RoundStatistic(st.stdDev, largest, st.count, c.pen), c.deviation);
    }
    // The mean of values of more than sixty decimals loses its noise as any other.
    const double tiny[] = {1e-300, 5e-300};
    const chart::SeriesStats st = chart::computeStats(tiny, 2);
    EXPECT_EQ(RoundStatistic(st.mean, 5e-300, 2, fixed(300)), 3e-300);
    // Without a pen only the working out's rounding goes.
    EXPECT_EQ(RoundStatistic(5300000.000200001, 5300000.0003, 86400, 1, 9), 5300000.0002);
}

TEST(PercentScaling, ThroughTheWindowLookup)
{
    platform::RecordStore grid;
    grid.SetText(4, 3, u"OVER");
    grid.SetText(4, 4, u"12.3");
    grid.SetText(4, 5, u"        ");
    grid.SetText(4, 6, u" N.DATA ");
    std::map<int, PenView> pens;
    pens[1] = PenView{-1, scale("0", "200", 1), 2, &grid};
    pens[2] = PenView{0, scale("0", "200", 0), 2, &grid};
    SetPenViewLookup([&](int16_t w, int16_t ch, PenView& out) {
        if (w != 3 || !pens.count(ch))
            return false;
        out = pens[ch];
        return true;
    });
    recorder::setLangCellReader([](int column, int row) {
        return column == 3 && row == 175 ? QStringLiteral("Data list") : QString();
    });

    EXPECT_DOUBLE_EQ(ValueToPercent(50, 1, 3), 25);
    EXPECT_EQ(ValueToPercent(50, 2, 3), 50);      // YAxisMode 0
    EXPECT_DOUBLE_EQ(PercentToValue(33.333, 1, 3), 66.7);
    EXPECT_EQ(PercentToValue(2.5, 2, 3), 3);       // plain mode still rounds
    EXPECT_DOUBLE_EQ(PercentScale(1, 3).ValueOf(33.333), 66.7);
    EXPECT_EQ(PercentScale(2, 3).ValueOf(2.5), 3);
    EXPECT_EQ(PercentScale(1, 4).ValueOf(2.5), 2.5); // no such window: unchanged
    EXPECT_DOUBLE_EQ(PercentToSpan(10, 1, 3), 20);
    EXPECT_EQ(ValueToPercent(50, 1, 4), 50);       // no such window

    EXPECT_EQ(GetValueStatusText(3, 3, 1), "OVER");
    EXPECT_EQ(GetValueStatusText(3, 4, 1), "");
    EXPECT_EQ(GetValueStatusText(3, 5, 1), "");    // eight blanks
    EXPECT_EQ(GetValueStatusText(3, 6, 1), "N.DATA");
    EXPECT_EQ(GetValueStatusText(3, 7, 1), "");    // an empty cell
    // A row without a cell, a window without the pen: no status word (the caller shows the
    // missing-value mark), never a caption of the language table.
    EXPECT_EQ(GetValueStatusText(3, 501, 1), "");
    EXPECT_EQ(GetValueStatusText(4, 3, 1), "");

    SetPenViewLookup({});
    recorder::setLangCellReader({});
}

TEST(TextHelpers, Utf8CutAtNulAndHalving)
{
    const uint8_t ae[] = {65, 195, 169};
    EXPECT_EQ(Utf8ToText(ae, "?"), QString("A") + QChar(233));
    const uint8_t lone[] = {195};
    EXPECT_EQ(Utf8ToText(lone, "?"), "?");
    EXPECT_EQ(Utf8ToText(lone, ""), "");
    EXPECT_EQ(Utf8ToText({}, "?"), "");
    const uint8_t four[] = {0xF0, 0x9F, 0x98, 0x80, 'x'};
    EXPECT_EQ(Utf8ToText(four, "?"), "????x"); // four-byte forms are not decoded
    const uint8_t badCont[] = {0xE3, 0x81, 'A'};
    EXPECT_EQ(Utf8ToText(badCont, "#"), "##A");

    EXPECT_EQ(CutAtNul("abc"), "abc");
    EXPECT_EQ(CutAtNul(QString::fromLatin1("\0abc", 4)), "");
    EXPECT_EQ(CutAtNul(QString::fromLatin1("ab\0c", 4)), "ab");

    struct Case { double x, after, rem; } cases[] = {
        {7, 3, 1}, {-7, -3, -1}, {2.5, 1, 0}, {3.5, 2, 0}, {0, 0, 0}, {1, 0, 1}, {-1, 0, -1}, {6.6, 3, 1},
    };
    for (const auto& c : cases) {
        double x = c.x;
        EXPECT_EQ(HalveWithRemainder(x), c.rem) << c.x;
        EXPECT_EQ(x, c.after) << c.x;
    }
}
