#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/le.h"
#include "platform/oadate.h"
#include "platform/twips.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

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

// A full disk shows itself only when the save file flushes its buffer: the old file must stay
// whole and the write must say it failed, for a small write (buffered) and a large one.
TEST(Files, FullDiskKeepsTheOldFileAndFails)
{
    testutil::SmallDisk disk(64);
    if (!disk.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString small = disk.path("WindBak1.sys");
    const QString large = disk.path("FTPDataSet.ini");
    const QByteArray oldSmall("eighteen bytes old");
    const QByteArray oldLarge(20000, 'o');
    ASSERT_TRUE(writeFileAtomic(small, oldSmall));
    ASSERT_TRUE(writeFileAtomic(large, oldLarge));
    ASSERT_TRUE(disk.fill());

    for (const auto& [path, old, next] : {std::tuple{small, oldSmall, QByteArray("new bytes, eighteen")},
                                          std::tuple{large, oldLarge, QByteArray(30000, 'n')}}) {
        QString error;
        EXPECT_FALSE(writeFileAtomic(path, next, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readWholeFile(path).value_or("gone"), old) << path.toStdString();
    }
    // No temporary file is left beside them.
    QStringList names = QDir(disk.path()).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names, (QStringList{"FTPDataSet.ini", "WindBak1.sys", "filler"}));

    // Room again: the write goes through.
    ASSERT_TRUE(QFile::remove(disk.path("filler")));
    EXPECT_TRUE(writeFileAtomic(small, "after"));
    EXPECT_EQ(readWholeFile(small).value(), QByteArray("after"));
}

// The writer's fault seam fails a write the way a full disk does, for tests of the callers.
TEST(Files, WriteFaultSeamKeepsTheOldFile)
{
    testutil::TempDir t;
    const QString p = t.path("MsgShow.ini");
    ASSERT_TRUE(writeFileAtomic(p, "MsgShow=0\r\n"));
    QStringList asked;
    setWriteFault([&](const QString& path) {
        asked << path;
        return QStringLiteral("No space left on device");
    });
    QString error;
    EXPECT_FALSE(writeFileAtomic(p, "MsgShow=1\r\n", &error));
    setWriteFault({});
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(asked, QStringList{p});
    EXPECT_EQ(readWholeFile(p).value(), QByteArray("MsgShow=0\r\n"));
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList{"MsgShow.ini"});

    // Permissions asked for are those of the new file.
    ASSERT_TRUE(writeFileAtomic(p, "x", nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(QFile::permissions(p) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions{});
}
