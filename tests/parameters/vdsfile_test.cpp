// Reading device settings files: the container, the mask, the recorder line, the field readers
// and text builders, short and damaged files.
#include "parameters/clsVDS.h"
#include "parameters/vdsreader.h"
#include "recorder/decoder/recordermask.h"
#include "tests/gen/ztsgen.h"
#include "tests/parameters/vdsfixture.h"
#include "tests/support/testutil.h"

#include <vector>

using namespace gen::zts;

namespace {

// Puts a temporary folder beside the numbered language tables of VdsTexts, so a test can go
// through real files with LoadFile. Tests that need no file hand an image to LoadImage or bytes to
// a VdsReader.
struct VdsFile : VdsTexts {
    testutil::TempDir tmp;
    // Calls that leave out the name share the path s.zts, so a test that needs two files apart
    // gives each its own name. The check inside is an EXPECT because an ASSERT cannot stand in a
    // function that returns a value: after a failed write the path still comes back and the load
    // that follows fails too.
    QString write(const ZtsPlan& p, const QString& name = QStringLiteral("s.zts"))
    {
        const QString path = tmp.path(name);
        EXPECT_TRUE(writeZts(path, p));
        return path;
    }
};

// Takes ints so that expressions such as w >> 8 can be listed without casts. Each value is cut to
// its low 8 bits, so a slip such as 0x104 would go in as 0x04 without a word.
std::vector<uint8_t> bytes(std::initializer_list<int> b)
{
    std::vector<uint8_t> v;
    for (int x : b)
        v.push_back(uint8_t(x));
    return v;
}

} // namespace

// The line is N3V only when the stored model text, without its blanks and zero bytes, is exactly
// "N3V": lower case, another digit or a fourth letter give the standard counts.
TEST_F(VdsFile, ModelTextPicksTheLine)
{
    struct Case { QByteArray model; int n3v; };
    // The first model is built with an explicit length of 4 because QByteArray would otherwise end
    // the text at its zero byte and store three bytes.
    const Case cases[] = {{QByteArray("N3V\0", 4), 1}, {QByteArrayLiteral("N3V "), 1}, {QByteArrayLiteral(" N3V"), 1},
                          {QByteArrayLiteral("n3v "), 0}, {QByteArrayLiteral("N2V "), 0}, {QByteArrayLiteral("N3VX"), 0}};
    for (const Case& c : cases) {
        ZtsPlan p;
        p.model = c.model;
        p.length = 200;
        clsVDS v;
        v.LoadFile(write(p));
        EXPECT_EQ(v.N3VLayout, c.n3v) << c.model.toStdString();
        EXPECT_EQ(v.getCount(1), c.n3v ? 128 : 44);
        EXPECT_EQ(v.getCount(2), c.n3v ? 56 : 44);
        EXPECT_EQ(v.getCount(3), c.n3v ? 6 : 5);
        EXPECT_EQ(v.getCount(0), 5);
        // The model text is given back as stored, blanks and all.
        EXPECT_EQ(v.getDisplay(4), QString::fromLatin1(c.model).remove(QChar(0))) << c.model.toStdString();
    }
}

// A load that throws must leave the object as it was: head text and counts are still those of
// good.zts after each failure. The limit is 8 bytes, four before the model text and four of the
// model text itself.
TEST_F(VdsFile, FilesThatCannotBeReadFailAndKeepThePreviousFile)
{
    ZtsPlan good;
    good.length = 300;
    clsVDS v;
    v.LoadFile(write(good, QStringLiteral("good.zts")));
    const QString head = v.getDisplay(5);
    // An ASSERT, since the comparisons with head further down would prove nothing if it were
    // empty.
    ASSERT_EQ(head, QStringLiteral("SETTINGS-HEAD"));

    // Seven bytes: the escape \x5A ends at the N, which is no hex digit, and "N3V" follows without
    // its fourth character. A model text beginning with A to F would be swallowed by the escape.
    testutil::writeFile(tmp.path(QStringLiteral("seven.zts")), QByteArrayLiteral("\1\2\0\x5AN3V"));
    testutil::writeFile(tmp.path(QStringLiteral("empty.zts")), QByteArray());
    testutil::writeFile(tmp.path(QStringLiteral("four.zts")), QByteArrayLiteral("\1\2\0\x5A"));
    // The null name at the end stands for the temporary folder itself, so opening a folder as a
    // file is tried too.
    for (const QString& name : {QStringLiteral("seven.zts"), QStringLiteral("empty.zts"), QStringLiteral("four.zts"),
                               QStringLiteral("missing.zts"), QString()}) {
        EXPECT_THROW(v.LoadFile(name.isEmpty() ? tmp.path() : tmp.path(name)), VdsLoadError) << name.toStdString();
        EXPECT_EQ(v.getDisplay(5), head);
        // seven.zts already holds the letters N3V, so a count of 128 here would mean that the
        // layout was switched before the length was checked.
        EXPECT_EQ(v.getCount(1), 44);
    }
    // Eight bytes hold the whole model text: that file loads and stops in its head.
    testutil::writeFile(tmp.path(QStringLiteral("eight.zts")), QByteArrayLiteral("\1\2\0\x5AN3V "));
    v.LoadFile(tmp.path(QStringLiteral("eight.zts")));
    EXPECT_EQ(v.N3VLayout, 1);
    EXPECT_EQ(v.getDisplay(4), QStringLiteral("N3V "));
    EXPECT_EQ(v.getDisplay(5), QString());
    EXPECT_TRUE(v.DecodeStoppedEarly());
    // The head text starts at 8, right at the end of the file, so the stop is recorded at the
    // start of the first field that could not be read.
    EXPECT_EQ(v.DecodeStopOffset(), 8);
}

// The key is one byte, so the loop covers all its values. ASSERT ends the test at the first key
// that fails instead of repeating the failure up to 256 times.
TEST_F(VdsFile, EveryKeyRemovesTheMask)
{
    const QString expected = textAt(bOther, 0, 2, 17);
    for (int key = 0; key < 256; ++key) {
        ZtsPlan p;
        p.key = uint8_t(key);
        // The other block starts at 68 and ends at 144, so the image ends exactly with it and the
        // next field is the first one missing.
        p.length = 144;
        clsVDS v;
        v.LoadImage(buildZts(p));
        ASSERT_EQ(v.getDisplay(3), QString::number(key));
        ASSERT_EQ(v.getOther(1), expected) << key;
        ASSERT_EQ(v.getOther(7), QStringLiteral("5")) << key;
        ASSERT_EQ(v.DecodeStopOffset(), 144) << key; // the other block is whole
    }
}

// Applying the mask a second time with the same key and multiplier gives back the clear bytes, so
// the test unmasks with the function that masks. Both must match those used by buildZts.
TEST_F(VdsFile, TheHeadIsClearAndTheBodyMaskedWithTheMultiplierInForce)
{
    ZtsPlan p;
    p.length = 144;
    p.masked = false;
    const QByteArray clear = buildZts(p);
    p.masked = true;
    const QByteArray masked = buildZts(p);
    EXPECT_EQ(masked.left(68), clear.left(68));
    // The copy is masked in place: the non-const data() detaches it, so masked keeps its bytes for
    // the last comparison.
    QByteArray again = masked;
    RecorderMask::applyMask(std::span<uint8_t>(reinterpret_cast<uint8_t*>(again.data()), size_t(again.size())), 68,
                            p.key, RecorderMask::MaskMultiplier());
    EXPECT_EQ(again, clear);
    // Without this check the test would also pass if the mask changed nothing at all.
    EXPECT_NE(masked.mid(68), clear.mid(68));
}

TEST_F(VdsFile, AShortFileShowsItsHeadAndRecordsWhereItStopped)
{
    ZtsPlan p;
    p.length = 100;
    clsVDS v;
    v.LoadFile(write(p));
    EXPECT_EQ(v.getDisplay(0), QStringLiteral("1"));
    EXPECT_EQ(v.getDisplay(1), QStringLiteral("2"));
    EXPECT_EQ(v.getDisplay(2), P(1245));
    EXPECT_EQ(v.getDisplay(5), QStringLiteral("SETTINGS-HEAD"));
    // The other block's code at 68 is there; its text at 70 runs past the end.
    EXPECT_EQ(v.getOther(0), v.getStr(byteAt(bOther, 0, 0), 1));
    EXPECT_EQ(v.getOther(1), QString());
    EXPECT_TRUE(v.DecodeStoppedEarly());
    EXPECT_EQ(v.DecodeResult(), clsVDS::DecodeEnd::PastEnd);
    // The text needs more than the 30 bytes left from 70 to 100. The stop names the start of that
    // field, not the end of the file, and no part of the text is shown.
    EXPECT_EQ(v.DecodeStopOffset(), 70);
    EXPECT_EQ(v.FileLength(), 100);

    // Cut inside the byte at 116 (offset 48 of the block, the time field): nothing read from
    // there; the time text stays empty and the byte after it reads as 0.
    p.length = 117;
    // A time takes two bytes and only the one at 116 is left, so the field is not read at all. The
    // code before it, at 68 + 47 = 115, is the last whole field.
    v.LoadFile(write(p));
    EXPECT_EQ(v.getOther(13), v.getStr(byteAt(bOther, 0, 47), 9));
    EXPECT_EQ(v.getOther(14), QString());
    EXPECT_EQ(v.getOther(15), QStringLiteral("0"));
    EXPECT_EQ(v.DecodeStopOffset(), 116);
}

// Loads two files into one object, the second of the other line and shorter, so values or counts
// left from the first would show.
TEST_F(VdsFile, ASecondShorterFileKeepsNothingOfTheFirst)
{
    ZtsPlan first;
    first.line = Line::N3V;
    first.length = 144;
    clsVDS v;
    v.LoadFile(write(first, QStringLiteral("a.zts")));
    // Makes sure the first file filled the field; otherwise finding it empty later would prove
    // nothing.
    ASSERT_FALSE(v.getOther(1).isEmpty());
    ASSERT_EQ(v.N3VLayout, 1);

    ZtsPlan second;
    // 60 bytes hold the head text at 8 to 39 but end before the other block at 68, so no field of
    // that block is read.
    second.length = 60;
    second.raw.push_back({8, QByteArrayLiteral("OTHER").leftJustified(32, char(0))});
    v.LoadFile(write(second, QStringLiteral("b.zts")));
    EXPECT_EQ(v.N3VLayout, 0);
    EXPECT_EQ(v.getCount(1), 44);
    EXPECT_EQ(v.getDisplay(5), QStringLiteral("OTHER"));
    // Texts and table texts empty, numbers 0: nothing of the first file.
    for (int ex = 0; ex < 16; ++ex) {
        // These entries are plain numbers and show 0 when they were not read; the others are texts
        // or table texts and stay empty.
        const bool number = ex == 2 || ex == 3 || ex == 6 || ex == 7 || ex == 15;
        EXPECT_EQ(v.getOther(ex), number ? QStringLiteral("0") : QString()) << ex;
    }
    EXPECT_TRUE(v.DecodeStoppedEarly());
}

// A text of 16-bit units, high byte first. 0x00B5 becomes the Greek mu U+03BC and 0x00B4 the ohm
// sign's letter U+03A9, while a unit such as 0x3042 is taken as it is.
TEST_F(VdsFile, WordTexts)
{
    struct Case { std::vector<uint8_t> b; QString text; };
    const Case cases[] = {
        {bytes({0x00, 0xB5, 0x00, 0x41}), QStringLiteral("\u03BCA")},
        {bytes({0x00, 0xB4}), QStringLiteral("\u03A9")},
        {bytes({0x00, 0x41, 0x00, 0x00, 0x00, 0x42}), QStringLiteral("A")},
        {bytes({0x30, 0x42, 0x00, 0x43}), QStringLiteral("\u3042C")},
    };
    for (const Case& c : cases) {
        VdsReader r(c.b, platform::CodePage::Cp1252, {});
        int32_t pos = 0;
        EXPECT_EQ(r.ReadWordText(pos, int32_t(c.b.size())), c.text);
        // The position moves over the whole field even if a zero unit ended the text early: the
        // third case stops after one letter and still moves 6 bytes, so the next field is read
        // from its right place.
        EXPECT_EQ(pos, int32_t(c.b.size()));
    }
}

// One zero byte alone is skipped, at the start as well as between letters, and two in a row end
// the text: 41 00 42 00 gives "AB", 41 00 00 42 only "A".
TEST_F(VdsFile, ByteTextsAndTheirZeroBytes)
{
    struct Case { std::vector<uint8_t> b; QString text; };
    const Case cases[] = {
        {bytes({0x41, 0, 0x42, 0}), QStringLiteral("AB")},
        {bytes({0x41, 0, 0, 0x42}), QStringLiteral("A")},
        {bytes({0x41, 0x42, 0x43, 0}), QStringLiteral("ABC")},
        {bytes({0, 0x41, 0x42, 0x43}), QStringLiteral("ABC")},
        {bytes({0xB5, 0xE9, 0x41, 0x42}), QStringLiteral("\u00B5\u00E9AB")}, // no ohm or micro swap here
    };
    for (const Case& c : cases) {
        VdsReader r(c.b, platform::CodePage::Cp1252, {});
        int32_t pos = 0;
        EXPECT_EQ(r.ReadByteText(pos, 4), c.text);
        EXPECT_EQ(pos, 4);
    }
}

// The value is a whole number and d says how many of its digits stand after the point. Zeros are
// filled in on the left (5 with 2 gives 0.05), and the minus stays even when the part before the
// point is 0.
TEST_F(VdsFile, DecimalTexts)
{
    struct Case { int v, d; const char* text; };
    const Case cases[] = {{1234, 2, "12.34"}, {5, 2, "0.05"}, {-5, 2, "-0.05"}, {-5, 1, "-0.5"}, {0, 3, "0.000"},
                          {0, 2, "0.00"}, {120, 0, "120"}, {-12, 0, "-12"}, {-32768, 5, "-0.32768"}, {32767, 4, "3.2767"}};
    for (const Case& c : cases)
        EXPECT_EQ(VdsReader::FormatDecimal(c.v, c.d), QLatin1String(c.text)) << c.v << " " << c.d;
    // The count may be 0 to 5; one outside that range throws instead of giving a text.
    EXPECT_THROW(VdsReader::FormatDecimal(7, 6), DecodeStop);
    EXPECT_THROW(VdsReader::FormatDecimal(7, -1), DecodeStop);

    // A decimal field with 6 decimals stops at its own offset.
    const auto b = bytes({0xFF, 0, 0, 7, 6, 0});
    VdsReader r(b, platform::CodePage::Cp1252, {});
    // The field starts at 2, after two filler bytes, with the value 7 at 2 and 3 and the count 6
    // at 4. The expected offset 2 is thus the field's start and can be confused neither with 0 nor
    // with the place of the count.
    int32_t pos = 2;
    try {
        r.ReadDecimal(pos);
        FAIL() << "a decimal count of 6 was read";
    } catch (const DecodeStop& s) {
        EXPECT_EQ(s.reason, DecodeStop::DecimalCount);
        EXPECT_EQ(s.offset, 2);
    }
}

// One 16-bit word holds the mantissa from bit 5 up, the exponent's sign in bit 4 (1 for minus) and
// the exponent in bits 0 to 3; the decimals come from the byte after it.
TEST_F(VdsFile, ExponentForm)
{
    // m 123, d 2, sign 1, e 3
    const uint16_t w = 123 << 5 | 1 << 4 | 3;
    // w is 3936 + 16 + 3 = 3955, stored as 0F 73. The second value has the sign bit clear and the
    // largest exponent, 15, with no decimals. Each value takes four bytes.
    const auto b = bytes({w >> 8, w & 0xFF, 2, 0, (123 << 5 | 15) >> 8, (123 << 5 | 15) & 0xFF, 0, 0});
    VdsReader r(b, platform::CodePage::Cp1252, {});
    int32_t pos = 0;
    EXPECT_EQ(r.ReadScaledValue(pos, 1), QStringLiteral("1.23E-3"));
    EXPECT_EQ(r.ReadScaledValue(pos, 2), QStringLiteral("123E+15"));
    pos = 0;
    // With form 0 the same word is an ordinary signed number with its decimals: 3955 with 2 gives
    // 39.55.
    EXPECT_EQ(r.ReadScaledValue(pos, 0), VdsReader::FormatDecimal(int16_t(w), 2));
}

TEST_F(VdsFile, TimesDatesAndOtherTexts)
{
    EXPECT_EQ(VdsReader::FormatTime(0), QStringLiteral("00:00"));
    // A time is one number, hours times 100 plus minutes, so 830 needs its leading zero put back.
    EXPECT_EQ(VdsReader::FormatTime(1230), QStringLiteral("12:30"));
    EXPECT_EQ(VdsReader::FormatTime(830), QStringLiteral("08:30"));
    EXPECT_EQ(VdsReader::FormatHourMinute(8, 5), QStringLiteral("08:05"));
    // 0x04CE is 1230.
    const auto t = bytes({0x04, 0xCE, 0, 0});
    VdsReader r(t, platform::CodePage::Cp1252, {});
    int32_t pos = 0;
    EXPECT_EQ(r.ReadTime(pos), QStringLiteral("12:30"));
    EXPECT_EQ(r.ReadTime(pos), QStringLiteral("00:00"));

    EXPECT_EQ(VdsReader::FormatDate(24, 3, 15, QStringLiteral("YY/MM/DD")), QStringLiteral("24/03/15"));
    EXPECT_EQ(VdsReader::FormatDate(24, 3, 15, QStringLiteral("MM/DD/YY")), QStringLiteral("03/15/24"));
    EXPECT_EQ(VdsReader::FormatDate(24, 3, 15, QStringLiteral("DD/MM/YY")), QStringLiteral("15/03/24"));
    // The order of the parts comes from the pattern alone; without a pattern there is no date
    // text.
    EXPECT_EQ(VdsReader::FormatDate(24, 3, 15, QString()), QString());
    EXPECT_EQ(VdsReader::FormatClock(1, 2, 3), QStringLiteral("01:02:03"));
    // Bits are numbered from 1 at the lowest: 5 has bits 0 and 2 set, so the text is "1,3".
    EXPECT_EQ(VdsReader::BitNumbersText(5), QStringLiteral("1,3"));
    EXPECT_EQ(VdsReader::BitNumbersText(0), QString());
    EXPECT_EQ(VdsReader::BitNumbersText(255), QStringLiteral("1,2,3,4,5,6,7,8"));
    EXPECT_EQ(VdsReader::ToBinary8(5), QStringLiteral("00000101"));
    EXPECT_EQ(VdsReader::BinaryToValue(QStringLiteral("00000101")), 5);

    // Four bytes for the dotted address, three for the hex text and seven for the weekdays, 14 in
    // all. The fourth weekday byte is 2, and its P803 is missing from the expected text: only a
    // byte of exactly 1 names its day.
    const auto q = bytes({10, 0, 0, 1, 0xAB, 0x01, 0xFF, 1, 0, 1, 2, 1, 0, 1});
    VdsReader rq(q, platform::CodePage::Cp1252, &VdsTexts::P);
    pos = 0;
    EXPECT_EQ(rq.ReadDottedQuad(pos), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(rq.ReadHexText(pos, 3), QStringLiteral("AB01FF"));
    EXPECT_EQ(rq.ReadWeekdays(pos), QStringLiteral("P800,P802,P804,P806"));
    EXPECT_EQ(pos, 14);
}

// A read that does not fit throws and leaves the position alone, which is why a stop offset can
// name the start of the field.
TEST_F(VdsFile, ReadsNeverLeaveTheImage)
{
    const auto b = bytes({1, 2, 3});
    VdsReader r(b, platform::CodePage::Cp1252, {});
    for (int width : {4, 7, 1000}) {
        int32_t pos = 0;
        EXPECT_THROW(r.ReadValue(pos, width), DecodeStop);
        EXPECT_EQ(pos, 0);
    }
    int32_t pos = 2;
    EXPECT_THROW(r.ReadValue(pos, 2), DecodeStop);
    EXPECT_THROW(r.ReadWordText(pos, 2), DecodeStop);
    EXPECT_THROW(r.ReadDecimal(pos), DecodeStop);
    // Gives the last byte, 3, only because the three failed reads above left pos at 2.
    EXPECT_EQ(r.ReadValue(pos, 1), 3);
    EXPECT_THROW(r.ReadValue(pos, 1), DecodeStop);
    pos = -1;
    EXPECT_THROW(r.ReadValue(pos, 1), DecodeStop);
    pos = 0;
    // Values are stored high byte first, so the bytes 1 and 2 read as 0x0102, not 0x0201.
    EXPECT_EQ(r.ReadValue(pos, 2), 0x0102);
}
