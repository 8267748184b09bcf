/*
 * Checks how LoaderImage turns raw bytes into alarm digits, text, integers, floats, unit
 * characters and DND record times. Most cases build a tiny image from a hex string and read it at
 * an offset that counts from 0, except ReadUtf8Text, whose positions count from 1. Failures come
 * in two kinds: the number, alarm and fixed-text readers return a fallback value, while
 * ReadUtf8Text and ReadDndRecordTime throw ReadError.
 */
#include "recorder/loaders/fieldreaders.h"
#include "recorder/time/timebase.h"
#include "platform/oadate.h"
#include "tests/recorder/recorderenvguard.h"

#include <QByteArray>
#include <gtest/gtest.h>

using recorder::LoaderImage;

namespace {

// Keeps the bytes beside the reader, because setImage receives a pointer into them.
struct Img {
    QByteArray bytes;
    LoaderImage li;
    explicit Img(const char* hex) : bytes(QByteArray::fromHex(hex))
    {
        li.setImage({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
    }
};

} // namespace

TEST(LoaderFieldReaders, AlarmDigitsAndTexts)
{
    // Each half of the byte gives one digit, the low half first. Its bit 0 switches the digit on
    // and its upper three bits are the value: 0x35 has 5 (on, 2) and 3 (on, 1), giving "21". In
    // 0x0E bit 0 is clear, so the 7 above it reads as 0.
    struct A {
        const char* hex;
        const char* digits;
    } alarms[] = {{"13", "10"}, {"35", "21"}, {"00", "00"}, {"0E", "00"}, {"FF", "77"}, {"01", "00"}};
    for (const A& a : alarms)
        EXPECT_EQ(Img(a.hex).li.ReadAlarmDigits(0), QString::fromLatin1(a.digits)) << a.hex;
    // An offset past the one-byte image reads as no alarm.
    EXPECT_EQ(Img("13").li.ReadAlarmDigits(1), QStringLiteral("00"));

    EXPECT_EQ(Img("41420043").li.ReadFixedText(0, 4), QStringLiteral("AB"));
    EXPECT_EQ(Img("00414243").li.ReadFixedText(0, 4), QString());
    EXPECT_EQ(Img("4142").li.ReadFixedText(0, 4), QString());     // runs past the image
    EXPECT_EQ(Img("414200").li.ReadFixedText(0, 9), QStringLiteral("AB")); // zero ends first
    EXPECT_EQ(Img("B043").li.ReadFixedText(0, 2), QString::fromUtf8("°C"));
}

TEST(LoaderFieldReaders, Numbers)
{
    EXPECT_EQ(Img("FFFE").li.ReadInt16BE(0), -2);
    EXPECT_EQ(Img("0100").li.ReadInt16BE(0), 256);
    EXPECT_EQ(Img("01").li.ReadInt16BE(0), 0);

    EXPECT_EQ(Img("00002040").li.ReadSingleLE(0), 2.5f);
    // Three bytes cannot hold a single, and the fallback here is -200000 rather than 0.
    EXPECT_EQ(Img("000020").li.ReadSingleLE(0), -200000.0f);
    EXPECT_EQ(Img("00002040").li.ReadSingleAsLong(0), 2);  // halves to even
    EXPECT_EQ(Img("00006040").li.ReadSingleAsLong(0), 4);  // 3.5
    EXPECT_EQ(Img("00000041").li.ReadSingleAsLong(0), 8);
    EXPECT_EQ(Img("0000807F").li.ReadSingleAsLong(0), 0);  // infinity does not fit
    EXPECT_EQ(Img("0000C07F").li.ReadSingleAsLong(0), 0);  // NaN
    EXPECT_EQ(Img("00000050").li.ReadSingleAsLong(0), 0);  // 8.6e9

    // The signed reader and its 31-bit partner.
    EXPECT_EQ(Img("FFFFFFFF").li.ReadInt32LE(0), -1);
    // A value with the top bit set gives 0; it is not masked down to 31 bits, which would give
    // 2147483647.
    EXPECT_EQ(Img("FFFFFFFF").li.ReadUInt32LE(0), 0);
    EXPECT_EQ(Img("FFFFFF7F").li.ReadUInt32LE(0), 2147483647);
    EXPECT_EQ(Img("02010000").li.ReadMarkNumber(0), 258);
    EXPECT_EQ(Img("020100").li.ReadMarkNumber(0), 0);
}

TEST(LoaderFieldReaders, UnitCharacters)
{
    // j is expected for language index 0, k for 3 to 5, and other for the remaining indexes tried.
    // Code 223 gives 223, 39 and 176.
    struct U {
        int code;
        int j, k, other;
    } table[] = {{4, 50, 50, 178}, {5, 51, 51, 179}, {6, 50, 50, 50}, {7, 51, 51, 51},
                 {8, 117, 117, 181}, {165, 165, 46, 183}, {223, 223, 39, 176}, {65, 65, 65, 65}};
    for (const U& u : table) {
        EXPECT_EQ(LoaderImage::MapUnitCharacter(u.code, 0), u.j) << u.code;
        for (int lang : {3, 4, 5})
            EXPECT_EQ(LoaderImage::MapUnitCharacter(u.code, lang), u.k) << u.code;
        for (int lang : {1, 2, 6, 11})
            EXPECT_EQ(LoaderImage::MapUnitCharacter(u.code, lang), u.other) << u.code;
    }
    RecorderEnvGuard guard;
    recorder::setLangIndex(3);
    // Without a language argument the current index is used, here 3.
    EXPECT_EQ(LoaderImage().MapUnitCharacter(223), 39);
}

TEST(LoaderFieldReaders, Utf8AndDndTimes)
{
    // A full 4-byte field without NUL: exactly its bytes; the byte after it is not read.
    Img u("E6B8A9414243");
    EXPECT_EQ(u.li.ReadUtf8Text(1, 4), QString::fromUtf8("温A"));
    EXPECT_EQ(u.li.ReadUtf8Text(4, 2), QStringLiteral("AB"));
    EXPECT_EQ(Img("41004243").li.ReadUtf8Text(1, 4), QStringLiteral("A"));
    // The image has 6 bytes: position 5 with length 3 would need a seventh, and position 0 lies
    // before the first.
    EXPECT_THROW(u.li.ReadUtf8Text(5, 3), recorder::ReadError);
    EXPECT_THROW(u.li.ReadUtf8Text(0, 1), recorder::ReadError);

    // DND: header 64 + 32n, records of 4n + 8 bytes; record k's stamp first.
    const int n = 2;
    // With n = 2 the records are 16 bytes long and start at 128 and 144, 160 bytes in all.
    QByteArray dnd(64 + 32 * n + 2 * (4 * n + 8), '\0');
    // The day comes before the month: 5, 31, 12 is 31 December 2005.
    const char stamp1[] = {5, 31, 12, 23, 59, 58};
    const char stamp2[] = {105, 1, 2, 3, 4, 5}; // 105 reads as its last two digits, 05
    std::memcpy(dnd.data() + 64 + 32 * n, stamp1, 6);
    std::memcpy(dnd.data() + 64 + 32 * n + 4 * n + 8, stamp2, 6);
    LoaderImage li({reinterpret_cast<const uint8_t*>(dnd.constData()), size_t(dnd.size())});
    double expect = 0;
    platform::oaFromParts(2005, 12, 31, 23, 59, 58, expect);
    EXPECT_DOUBLE_EQ(li.ReadDndRecordTime(n, 1), expect);
    platform::oaFromParts(2005, 2, 1, 3, 4, 5, expect);
    EXPECT_DOUBLE_EQ(li.ReadDndRecordTime(n, 2), expect);
    EXPECT_THROW(li.ReadDndRecordTime(n, 3), recorder::ReadError);
    dnd[64 + 32 * n + 2] = 13; // month 13
    li.setImage({reinterpret_cast<const uint8_t*>(dnd.constData()), size_t(dnd.size())});
    EXPECT_THROW(li.ReadDndRecordTime(n, 1), recorder::ReadError);
}
