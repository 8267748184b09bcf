/*
 * Checks how recorded samples become display text and how text becomes a number again. Packed
 * words, integer codes and floats each have reserved values that read as status words; the rest
 * are formatted with a chosen decimal sign. The last tests go the other way, matching status words
 * and parsing numbers, including very long ones.
 */
#include "platform/grid/valuetext.h"
#include "platform/typednumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace platform::valuetext;

TEST(ValueText, SampleWords)
{
    // Bits 5 to 14 hold m, bits 0 to 3 a power of ten x, and bit 4 says divide instead of
    // multiply; dec places the point in m first. So 0x0A71 is m = 83, x = 1, divide: 8.3 / 10 =
    // 0.83. Fifteen digits are still written out, sixteen switch to the E form.
    struct Case { uint16_t word; int dec; const char* text; } cases[] = {
        {0x0000, 0, "0"},
        {0x7F20, 0, "N.DATA"},  // m = 1017
        {0x7F40, 2, "Etc ERR"},
        {0x7FC0, 0, "UNDER"},
        {0x7FE0, 0, "OVER"},    // m = 1023
        {0xFFE0, 0, "OVER"},    // bit 15 ignored
        {0x0A61, 1, "83"},      // m = 83, x = 1: 8.3 x 10
        {0x0A71, 1, "0.83"},    // divide
        {uint16_t(1016 << 5 | 15), 0, "1.016E+18"},
        {uint16_t(123 << 5 | 0x10 | 5), 2, "1.23E-05"},
        {uint16_t(123 << 5 | 0x10 | 4), 2, "0.000123"},
        {uint16_t(1 << 5 | 14), 0, "100000000000000"},
        {uint16_t(1 << 5 | 15), 0, "1E+15"},
        {uint16_t(7 << 5), 1, "0.7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeSampleWord(c.word, c.dec).toStdString(), c.text) << std::hex << c.word;
    EXPECT_EQ(decodeSampleWord(0x0A71, 1, u','), "0,83");
}

TEST(ValueText, SampleCodes)
{
    // Codes from -32760 to 32760 are values. Beyond them a code gives its status word, or eight
    // blanks if it has none, as does 70000, which lies outside 16 bits.
    struct Case { int32_t code; int dec; const char* text; } cases[] = {
        {32760, 0, "32760"}, {32761, 0, "        "}, {32763, 2, "        "}, {-32761, 0, "        "},
        {-32764, 0, "        "}, {-32765, 0, "N.DATA"}, {-32766, 3, "N.DATA"}, {-32767, 0, "UNDER"},
        {-32768, 2, "OVERFLW"}, {32767, 0, "OVER"}, {32766, 0, "BURN"}, {32765, 0, "RJ ERR"},
        {32764, 0, "CAL ERR"}, {-1234, 2, "-12.34"}, {5, 3, "0.005"}, {0, 4, "0.0000"},
        {-32760, 4, "-3.2760"}, {32760, 1, "3276.0"}, {70000, 1, "        "}, {-5, 1, "-0.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatSampleCode(c.code, c.dec).toStdString(), c.text) << c.code << "/" << c.dec;
    EXPECT_EQ(formatSampleCode(-1234, 2, u','), "-12,34");
    EXPECT_THROW(formatSampleCode(12, 5), std::invalid_argument);
    // The status is looked up before the decimals are checked, so 9 decimals do not throw here as
    // 5 do for the value 12.
    EXPECT_EQ(formatSampleCode(32767, 9), "OVER"); // reserved codes need no decimals
}

TEST(ValueText, FloatSamplesAndGeneralText)
{
    // The reserved floats are matched by exact value, not as limits: 1234567 is larger than both
    // and still reads as a number.
    EXPECT_EQ(floatStatusText(100000.f), "OVER");
    EXPECT_EQ(floatStatusText(200000.f), "BURN");
    EXPECT_EQ(floatStatusText(-100000.f), "UNDER");
    EXPECT_EQ(floatStatusText(-200000.f), "N.DATA");
    // Floats keep seven significant digits, doubles in generalText fifteen, which turns 0.1 + 0.2
    // into 0.3.
    EXPECT_EQ(floatStatusText(12.345678f), "12.34568");
    EXPECT_EQ(floatStatusText(1234567.f), "1234567");
    EXPECT_EQ(floatStatusText(12345678.f), "1.234568E+07");
    EXPECT_EQ(floatStatusText(-0.0f), "0");
    EXPECT_EQ(floatStatusText(0.25f, u','), "0,25");
    EXPECT_EQ(generalText(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalText(1e308), "1E+308");
    EXPECT_EQ(generalText(-1e308), "-1E+308");
    EXPECT_EQ(generalText(0.0001), "0.0001");
    EXPECT_EQ(generalText(123456789012345678.0), "1.23456789012346E+17");
    // A negative value that rounds to zero loses its sign.
    EXPECT_EQ(fixedText(-0.001, 2), "0.00");
    EXPECT_EQ(fixedText(66.6666, 1), "66.7");
    EXPECT_EQ(scientificText(1234, 1), "1.2E+03");
    EXPECT_EQ(scientificText(-0.000012, 0), "-1E-05");
    EXPECT_EQ(scientificText(5, 3, u','), "5,000E+00");
    // Halves round away from zero on the 15-digit decimal form, as the patterns always did.
    EXPECT_EQ(fixedText(2.5, 0), "3");
    EXPECT_EQ(fixedText(-2.5, 0), "-3");
    // The double nearest 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67.
    EXPECT_EQ(fixedText(2.675, 2), "2.68");
    EXPECT_EQ(fixedText(0.5, 0), "1");
    EXPECT_EQ(fixedText(99.95, 1), "100.0");
    EXPECT_EQ(fixedText(1e-20, 4), "0.0000");
    EXPECT_EQ(scientificText(1250, 1), "1.3E+03");
    // Rounding 9.96 carries to 10.0, so the mantissa goes back to 1.0 and the exponent rises by
    // one.
    EXPECT_EQ(scientificText(9.96, 1), "1.0E+01");
    EXPECT_EQ(scientificText(0, 2), "0.00E+00");
    EXPECT_EQ(scientificText(1.5e-300, 0), "2E-300");
}

TEST(ValueText, StatusWordsAndNumbers)
{
    for (int s = 0; s < kStatusCount; ++s)
        EXPECT_EQ(statusOf(statusWord(Status(s))), s);
    // Status words match exactly; one trailing blank is enough to miss.
    EXPECT_EQ(statusOf(u"OVER "), -1);
    double v = 0;
    // Parsed with a comma as decimal sign, yet the point is accepted as well. Blanks around a
    // number are skipped, but an E needs digits after it.
    struct Case { const char16_t* t; bool ok; double v; } cases[] = {
        {u"12.5", true, 12.5}, {u" -3 ", true, -3}, {u"1.2E+03", true, 1200}, {u"1,5", true, 1.5},
        {u".5", true, .5}, {u"OVER", false, 0}, {u"        ", false, 0}, {u"", false, 0},
        {u"1.2.3", false, 0}, {u"1E", false, 0}, {u"-", false, 0}, {u"12a", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseNumber(QStringView(c.t), v, u','), c.ok) << QString::fromUtf16(c.t).toStdString();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v);
        }
    }
}

// A value of any decimals the one range allows is a number in every form it is written in, however
// long its text: 1E-300 and the least double written out whole, in either decimal sign.
TEST(ValueText, NumbersOfAnyDecimalsReadBack)
{
    struct Case { double v; int decimals; QChar sep; } cases[] = {
        {1e-100, 100, u'.'}, {-3e-300, 300, u','}, {4.9e-324, kMostDecimals, u'.'}, {1e300, 40, u','},
    };
    for (const Case& c : cases) {
        const QString text = fixedText(c.v, c.decimals, c.sep);
        ASSERT_GT(text.size(), 64) << text.toStdString();
        double v = 0;
        EXPECT_TRUE(parseNumber(text, v, c.sep)) << text.toStdString();
        // Compared exactly, not within a tolerance: no digit that matters may be lost on the way.
        EXPECT_EQ(v, c.v) << text.toStdString();
        EXPECT_TRUE(parseNumber(QStringLiteral("  ") + text + QStringLiteral(" "), v, c.sep));
        // Pasted into a box that reads what a person types: the plain form reads in any session.
        if (c.sep == u'.') {
            EXPECT_EQ(platform::ReadTypedNumber(text), std::optional<double>(c.v)) << text.toStdString();
        }
    }
    // Length alone must not make a text pass: the fault sits at the very end, after hundreds of
    // valid characters.
    double v = 0;
    EXPECT_FALSE(parseNumber(QString(200, u'0') + QStringLiteral("x"), v)) << "a long text that is no number";
    EXPECT_FALSE(parseNumber(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1E"), v));
}
