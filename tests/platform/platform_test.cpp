#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/le.h"
#include "platform/oadate.h"
#include "platform/twips.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(LittleEndian, RoundTripAndShortRead)
{
    LeWriter w;
    w.i16(-1);
    w.i32(0x12345678);
    w.f64(1e308);
    w.u8(7);
    LeReader r(w.data());
    EXPECT_EQ(r.i16(), -1);
    EXPECT_EQ(r.i32(), 0x12345678);
    EXPECT_EQ(r.f64(), 1e308);
    EXPECT_EQ(r.u8(), 7);
    EXPECT_THROW(r.u8(), ShortRead);
    EXPECT_EQ(w.data()[2], 0x78); // low byte first
}

TEST(OaDate, KnownDays)
{
    struct Case { int y, mo, d, h, mi, s; double oa; } cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2000, 1, 1, 0, 0, 0, 36526.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {2106, 2, 7, 6, 28, 15, 75279.26961805556},
    };
    for (const auto& c : cases) {
        double oa = -1;
        ASSERT_TRUE(oaFromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, oa));
        EXPECT_NEAR(oa, c.oa, 1e-8) << c.y;
        int y, mo, d, h, mi, s, ms;
        oaToParts(oa, y, mo, d, h, mi, s, ms);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(mo, c.mo);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(mi, c.mi);
        EXPECT_EQ(s, c.s);
    }
    double bad;
    EXPECT_FALSE(oaFromParts(2001, 2, 29, 0, 0, 0, bad));
}

TEST(CodePage, RecorderTextsConvert)
{
    // "ﾃｽﾄ" in CP932 half-width katakana, and the degree sign in CP1252.
    EXPECT_EQ(decode("\xC3\xBD\xC4", CodePage::Cp932), QString::fromUtf8("ﾃｽﾄ"));
    EXPECT_EQ(decode("\xB0" "C", CodePage::Cp1252), QString::fromUtf8("°C"));
    EXPECT_EQ(encode(QString::fromUtf8("°C"), CodePage::Cp1252), std::string("\xB0" "C"));
    EXPECT_EQ(encode(QString::fromUtf8("温度"), CodePage::Cp932), std::string("\x89\xB7\x93\x78"));
    // An unconvertible byte becomes a replacement character, never an error.
    EXPECT_EQ(decode("\x81", CodePage::Cp932).size(), 1);
    EXPECT_EQ(recorderCodePage(0), CodePage::Cp932);
    EXPECT_EQ(recorderCodePage(1), CodePage::Cp1252);
}

TEST(Twips, NinetySixDpi)
{
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(twipsToPixels(15), 1);
    EXPECT_EQ(pixelsToTwips(1), 15);
}

TEST(Files, AtomicWriteReplacesWholeFile)
{
    testutil::TempDir t;
    const QString p = t.path("a.sys");
    ASSERT_TRUE(writeFileAtomic(p, "first"));
    ASSERT_TRUE(writeFileAtomic(p, "2"));
    EXPECT_EQ(readWholeFile(p).value(), QByteArray("2"));
    EXPECT_FALSE(writeFileAtomic(t.path("missing/dir/x"), "x"));
    EXPECT_FALSE(readWholeFile(t.path("nothing")).has_value());
}
