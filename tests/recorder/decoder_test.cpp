/*
 * Feeds hand-written byte images and generated recorder files to the field readers, the mask code
 * and the file-head check, and compares what comes back. A reader first gets its image through
 * iniByteArry. The field readers then take an offset and a length, while MaskCancel changes the
 * image itself, so a second call undoes the first. Locale, language, language cells and mask
 * multiplier are settings outside the reader objects, so they must be in place before the read
 * that depends on them.
 */
#include "recorder/decoder/clsVDP.h"
#include "recorder/decoder/clsZTA.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/time/timebase.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/testutil.h"
#include "tests/support/localeguard.h"

#include <QFile>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using recorder::ReadError;

namespace {

// Two hex digits make one byte, so the length of the string sets where the image ends; the
// past-the-end cases rely on that.
clsVDP imageOf(const char* hex)
{
    clsVDP v;
    v.iniByteArry(QByteArray::fromHex(hex));
    return v;
}

} // namespace

TEST(RecorderReaders, ByteLongTimeAndMill)
{
    EXPECT_EQ(imageOf("0000000010000000").getByteLong(4, 4), 16);
    EXPECT_EQ(imageOf("00000000FFFFFF7F").getByteLong(4, 4), 2147483647);
    EXPECT_EQ(imageOf("0000000000000080").getByteLong(4, 4), 0); // 2^31 does not fit
    EXPECT_EQ(imageOf("00000000100000").getByteLong(4, 4), 0);   // one byte past the image
    // The low byte comes first: 34 12 is 0x1234.
    EXPECT_EQ(imageOf("3412").getByteLong(0, 2), 0x1234);
    EXPECT_EQ(clsVDP().getByteLong(0, 1), 0); // no image yet

    EXPECT_EQ(imageOf("00000000").getByteTime(0, 4), 0.0); // the date-time value 0, not 2000
    // 80 51 01 00 is 0x15180, or 86400 seconds: one day, which is 1 in a date-time value.
    EXPECT_DOUBLE_EQ(imageOf("80510100").getByteTime(0, 4), etc::kRecorderEpochOa + 1);
    // Every unsigned 32-bit time converts: FFFFFFFF is 2136-02-07 06:28:15.
    EXPECT_EQ(etc::DateToSeconds(imageOf("FFFFFFFF").getByteTime(0, 4)), 4294967295LL);
    // A time cut short by the end of the image throws, where getByteLong and getByteMill answer 0.
    EXPECT_THROW(imageOf("000000").getByteTime(0, 4), ReadError);

    // The stored unit is a tenth of a second: 5 * 100 is 500.
    EXPECT_EQ(imageOf("05000000").getByteMill(0, 4), 500);
    EXPECT_EQ(imageOf("050000").getByteMill(0, 4), 0);
}

TEST(RecorderReaders, ValueFields)
{
    // Bytes 0 and 1 are a signed 16-bit value, low byte first, and byte 2 is the number of
    // decimals: 2E FB is 0xFB2E, or -1234, and 02 makes it -12.34. A last byte of 01 selects the
    // exponent form: 0x0C92 is 100 * 32 + 16 + 2 and reads 10.0E-2, while 0x0C82 lacks the 16 and
    // reads 10.0E+2.
    struct Case {
        const char* hex;
        const char* text;
    } cases[] = {
        {"2EFB0200", "-12.34"},   {"2EFB0000", "-1234"},    {"920C0101", "10.0E-2"},
        {"820C0101", "10.0E+2"},  {"820C0001", "100E+2"},   {"FB7F0500", "0.32763"},
        {"FBFF0100", "-0.5"},     {"00000300", "0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageOf(c.hex).getDec2(0, 4), QString::fromLatin1(c.text)) << c.hex;
    EXPECT_THROW(imageOf("01000600").getDec2(0, 4), ReadError); // six decimals: no pattern
    EXPECT_THROW(imageOf("010000").getDec2(0, 4), ReadError);
    // getDec takes the high byte first, unlike getDec2: here FB 2E is -1234.
    EXPECT_EQ(imageOf("FB2E02").getDec(0, 3), QStringLiteral("-12.34"));

    // The audit decoder answers every failure with stars.
    clsZTA z;
    z.iniByteArry(QByteArray::fromHex("01000700"));
    EXPECT_EQ(z.getDec2(0, 4), QStringLiteral("*****"));
    // Offset 2 with length 4 needs six bytes and the image has four.
    EXPECT_EQ(z.getDec2(2, 4), QStringLiteral("*****"));
    z.iniByteArry(QByteArray::fromHex("2EFB0200"));
    EXPECT_EQ(z.getDec2(0, 4), QStringLiteral("-12.34"));

    RecorderEnvGuard guard;
    // The bytes are those that gave -12.34 above; only the separator follows the locale.
    recorder::setLocale(testsupport::localeWithDecimalSep(u','));
    EXPECT_EQ(imageOf("2EFB0200").getDec2(0, 4), QStringLiteral("-12,34"));
}

// The digits written in place are the number texts: the whole part, the separator and the
// fraction padded to its decimals, for every decimals count and the ends of the range.
TEST(RecorderReaders, DecimalsWrittenInPlace)
{
    auto plain = [](int32_t value, int dp, QChar sep) {
        if (dp == 0)
            return QString::number(value);
        // 64 bits are needed to negate the smallest int32_t, because 2147483648 does not fit in
        // 32.
        const int64_t v = value, a = v < 0 ? -v : v;
        int64_t p = 1;
        for (int i = 0; i < dp; ++i)
            p *= 10;
        // The sign is added apart because the whole part may be 0: -1 with two decimals splits
        // into 0 and 1, the 1 is padded to 01, and the text is -0.01.
        return (v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / p) + sep +
               QString::number(a % p).rightJustified(dp, u'0');
    };
    RecorderEnvGuard guard;
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        recorder::RecorderLocale loc;
        loc.decimalSep = sep;
        recorder::setLocale(loc);
        for (int32_t v : {0, 1, -1, 9, 10, -10, 99999, 100000, -100001, 32767, -32768, 1023,
                          std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
            for (int dp = 0; dp <= 5; ++dp)
                EXPECT_EQ(recorder::RecorderImage::FormatDecimals(v, dp), plain(v, dp, sep)) << v << " " << dp;
    }
    // 0 to 5 decimals are accepted; -1 and 6 are the nearest counts outside.
    EXPECT_THROW(recorder::RecorderImage::FormatDecimals(1, -1), ReadError);
    EXPECT_THROW(recorder::RecorderImage::FormatDecimals(1, 6), ReadError);
}

TEST(RecorderReaders, TextFields)
{
    RecorderEnvGuard guard;
    // The language index picks the decoding: with 0, 82 A0 is one Shift-JIS character, with 1 each
    // byte stands alone, and with 3 the field is UTF-8. The leading blank is dropped with index 1
    // but kept with 3. With 0, a trail byte may come from beyond the field if the image has it; if
    // not, the whole text is empty.
    struct Case {
        int lang;
        const char* hex;
        int n;
        QString text;
    } cases[] = {
        {1, "2041422043005A", 7, QStringLiteral("AB C")}, // NUL ends, inner blank stays
        {1, "F043", 2, QString::fromUtf8("°C")},
        {1, "F2F3", 2, QStringLiteral("23")},
        {1, "F4F5", 2, QString::fromUtf8("Ωμ")},
        {0, "F043", 2, QString::fromUtf8("\uFF9FC")},     // half-width sound mark as degree
        {0, "F4F5", 2, QString::fromUtf8("Ωμ")},
        {0, "82A0", 2, QString::fromUtf8("あ")},           // one two-byte character
        {1, "82A0", 2, QString::fromUtf8("\u201A\u00A0")}, // two single-byte characters
        {0, "4182", 2, QString()},                         // trail byte beyond the image
        {0, "418260", 2, QString::fromUtf8("AＡ")},        // trail read past the field
        {3, "E6B8A9E5BAA6", 6, QString::fromUtf8("温度")},
        {3, "41424344", 3, QStringLiteral("ABC")},         // exactly the field's bytes
        {3, "41C3", 2, QStringLiteral("A")},               // bad sequence: empty replacement
        {3, "2041", 2, QStringLiteral(" A")},              // not trimmed
        {1, "4142", 3, QString()},                         // field past the image
    };
    for (const Case& c : cases) {
        recorder::setLangIndex(c.lang);
        EXPECT_EQ(imageOf(c.hex).getByteCHR(0, c.n), c.text) << c.lang << " " << c.hex;
    }
    // getChar steps over the NUL where getByteCHR ends its text, and past the image it throws
    // instead of answering an empty text.
    EXPECT_EQ(imageOf("410042").getChar(0, 3), QStringLiteral("AB"));
    EXPECT_THROW(imageOf("41").getChar(0, 2), ReadError);
}

TEST(RecorderReaders, AuditStringAndByteToInteger)
{
    RecorderEnvGuard guard;
    // Only row 2005 has text, and the text names the column asked for. The results below thus show
    // that string 5 is read from row 2000 + 5, and that the column is the language index plus 2.
    recorder::setLangCellReader([](int column, int row) {
        return row == 2005 ? QStringLiteral("col%1").arg(column) : QString();
    });
    recorder::setLangIndex(0);
    EXPECT_EQ(clsVDP().getAuditString(5), QStringLiteral("col2"));
    recorder::setLangIndex(1);
    EXPECT_EQ(clsVDP().getAuditString(5), QStringLiteral("col3"));
    EXPECT_EQ(clsVDP().getAuditString(6), QString());

    const QVariant bytes(QByteArray::fromHex("01FEFF"));
    // Two bytes are read from index 1, low byte first: FE FF is 0xFFFE, or -2 as a signed 16-bit
    // number. The 7 is the answer when the value cannot be read.
    EXPECT_EQ(clsVDP::byteToInteger(bytes, 7, 1), -2);
    EXPECT_EQ(clsVDP::byteToInteger(bytes, 7, 2), 7); // index + 1 beyond the array
    EXPECT_EQ(clsVDP::byteToInteger(bytes, 7, -1), 7);
    EXPECT_EQ(clsVDP::byteToInteger(QVariant(5), 7, 0), 7);
}

TEST(RecorderMaskTest, TableMatchesTheFormulaAndIsItsOwnInverse)
{
    std::mt19937 rng(5);
    // Length 12 masks nothing and 13 masks a single byte. 255 to 257 lie around the point where
    // the mask starts to repeat, since it keeps only the low byte of p * m + key.
    for (size_t len : {0u, 5u, 12u, 13u, 255u, 256u, 257u, 600u, 4099u}) {
        for (int m : {1, 109, 255}) {
            std::vector<uint8_t> clear(len), img;
            for (auto& b : clear)
                b = uint8_t(rng());
            img = clear;
            RecorderMask::applyMask(img, 12, 0xA5, m);
            for (size_t p = 0; p < len; ++p) {
                // For p = 12 and m = 109 the mask is 1308 + 165 = 1473, whose low byte is 0xC1.
                const uint8_t expect = p < 12 ? clear[p] : uint8_t(clear[p] ^ uint8_t(p * unsigned(m) + 0xA5));
                ASSERT_EQ(img[p], expect) << len << " " << m << " " << p;
            }
            RecorderMask::applyMask(img, 12, 0xA5, m);
            EXPECT_EQ(img, clear);
        }
    }
}

TEST(RecorderMaskTest, MaskCancelRoundTripKeepsTheFirstTwelveBytes)
{
    gen::ZtfPlan plan;
    plan.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    plan.setRecords(20, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
    for (uint8_t key : {uint8_t(0), uint8_t(0x5A), uint8_t(0xFF)}) {
        plan.key = key;
        const QByteArray clear = gen::buildClear(plan);
        const QByteArray masked = gen::buildZtf(plan);
        // Without this, the round trip would also pass if the generator had not masked at all. It
        // holds for key 0 too, because the multiplier still gives a mask that changes with the
        // position.
        ASSERT_NE(masked.mid(12), clear.mid(12));
        clsVDP v;
        v.iniByteArry(masked);
        const QByteArray out = v.MaskCancel();
        EXPECT_EQ(out.left(12), masked.left(12));
        EXPECT_EQ(out.mid(12), clear.mid(12));
        // The key lies at offset 8, within the twelve bytes that stay unmasked, so it can be read
        // before the rest is decoded.
        EXPECT_EQ(out[8], char(key));
        EXPECT_EQ(v.SumCheck(), 0);
        v.MaskCancel(); // a second call masks again
        EXPECT_EQ(v.image(), masked);
    }
}

TEST(RecorderMaskTest, MultiplierFromRecorderIni)
{
    // A usable multiplier is 1 to 255. Other numbers, text, a line starting with a semicolon and
    // an empty file give 0, and MaskMultiplier then falls back to the default, as the 300 at the
    // end shows.
    struct Case {
        const char* text;
        int expect;
    } cases[] = {
        {"MaskMultiplier=77\n", 77},
        {"[x]\r\n MaskMultiplier = 5 \r\n", 5},
        {"MaskMultiplier=255", 255},
        {"MaskMultiplier=0", 0},
        {"MaskMultiplier=256", 0},
        {"MaskMultiplier=-3", 0},
        {"MaskMultiplier=abc", 0},
        {";MaskMultiplier=5", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecorderMask::parseMaskMultiplier({c.text, std::strlen(c.text)}), c.expect) << c.text;

    RecorderEnvGuard guard;
    testutil::TempDir dir;
    guard.programFolder(dir.path());
    EXPECT_EQ(RecorderMask::MaskMultiplier(), RecorderMask::kDefaultMaskMultiplier); // no file
    testutil::writeFile(dir.path("recorder.ini"), "MaskMultiplier=31\r\n");
    RecorderMask::reloadMaskMultiplier();
    EXPECT_EQ(RecorderMask::MaskMultiplier(), 31);

    // Files are written and read with the multiplier in force.
    gen::ZtfPlan plan;
    plan.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    plan.setRecords(3, [](int32_t, int32_t) { return gen::Sample::raw(7); });
    clsVDP v;
    v.iniByteArry(gen::buildZtf(plan));
    v.MaskCancel();
    EXPECT_EQ(v.SumCheck(), 0);
    // Written with 33 but read with 31, the bytes come out wrong and SumCheck answers 1 instead of
    // 0.
    plan.multiplier = 33;
    v.iniByteArry(gen::buildZtf(plan));
    v.MaskCancel();
    EXPECT_EQ(v.SumCheck(), 1);

    testutil::writeFile(dir.path("recorder.ini"), "MaskMultiplier=300\r\n");
    RecorderMask::reloadMaskMultiplier();
    EXPECT_EQ(RecorderMask::MaskMultiplier(), RecorderMask::kDefaultMaskMultiplier);
}

TEST(RecorderMaskTest, NoMaskDumpOnlyWhenTheFileExists)
{
    RecorderEnvGuard guard;
    testutil::TempDir dir;
    guard.programFolder(dir.path());
    gen::ZtfPlan plan;
    plan.setRecords(0, {});
    const QByteArray masked = gen::buildZtf(plan);
    clsVDP v;
    v.iniByteArry(masked);
    v.MaskCancel();
    EXPECT_FALSE(QFile::exists(dir.path("NoMask.bin")));

    // The presence of the file is the switch: MaskCancel then replaces its whole content with the
    // unmasked image.
    testutil::writeFile(dir.path("NoMask.bin"), "old content");
    // The image is loaded afresh because the first MaskCancel left it unmasked, and another call
    // would mask it again.
    v.iniByteArry(masked);
    const QByteArray clear = v.MaskCancel();
    EXPECT_EQ(testutil::readFile(dir.path("NoMask.bin")), clear);
    EXPECT_EQ(clear, gen::buildClear(plan));
}

TEST(RecorderMaskTest, FileHeadCheck)
{
    testutil::TempDir dir;
    // Kind 0 accepts N2V or N3V in capitals, whatever byte follows. The same head is refused for
    // kind 1, and a missing file gives false.
    struct Case {
        QByteArray content;
        int16_t kind;
        bool expect;
    } cases[] = {
        {"N3V\0rest", 0, true}, {"N2V\x01", 0, true}, {"N3V", 0, true},    {"N3V\0", 1, false},
        {"n3v\0", 0, false},    {"VD1\0", 0, false},  {"N2", 0, false},    {"", 0, false},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString path = dir.path(QStringLiteral("f%1.ztf").arg(i++));
        testutil::writeFile(path, c.content);
        EXPECT_EQ(clsVDP::FileHeadCheck(path, c.kind), c.expect) << c.content.constData();
    }
    EXPECT_FALSE(clsVDP::FileHeadCheck(dir.path("missing.ztf"), 0));
}
