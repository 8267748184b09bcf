// Channel tables: reset, the builders of every family on generated headers, the channel-text
// reader and the palettes.
#include "recorder/loaders/channeltables.h"
#include "recorder/recorderenv.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace recorder;

namespace {

// A header image with fields put at their offsets.
struct Header {
    explicit Header(int size) : d(size, '\0') {}
    Header& text(int at, const QByteArray& t) { d.replace(at, t.size(), t); return *this; }
    Header& byte(int at, int v) { d[at] = char(v); return *this; }
    Header& u16be(int at, int v) { d[at] = char(v >> 8); d[at + 1] = char(v); return *this; }
    Header& u32be(int at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            d[at + i] = char(v >> (24 - 8 * i));
        return *this;
    }
    QByteArray d;
};

struct Tables {
    ChannelTable table;
    QnSpanTable qn;
    std::array<QString, kChannelSlots + 1> low, high;
    std::array<int16_t, kChannelSlots + 1> dec{};
    Tables() { ResetChannelTables(table, qn, PenScaleFields{low, high, dec}); }
    QString tag(int s) const { return table[s].Tag.trimmed(); }
};

struct LangGuard {
    explicit LangGuard(int lang) { setLangIndex(lang); }
    ~LangGuard() { setLangIndex(1); }
};

// ZTF header of the N2V / VD2 layout (tags 88, units 792, channel records 1188).
Header ztfHeader(const char* magic)
{
    Header h(1188 + 16 * 44);
    h.text(0, magic);
    return h;
}

void ztfChannel(Header& h, int i, const QByteArray& tag, const QByteArray& unit, int color, int unitSlot = 9)
{
    h.text(88 + 16 * (i - 1), tag).text(792 + unitSlot * (i - 1), unit).byte(1188 + 16 * (i - 1) + 13, color);
}

} // namespace

TEST(ChannelTables, ResetMarksEverySlotUnset)
{
    Tables t;
    t.table[5].Color = Rgb(1, 2, 3);
    t.table[5].FormatCode = 3;
    t.qn.ExponentFlag[5] = -1;
    t.qn.SpanLow[5] = "1";
    ResetChannelTables(t.table, t.qn, PenScaleFields{t.low, t.high, t.dec});
    EXPECT_EQ(t.table[5].Tag, "CH5             ");
    EXPECT_EQ(t.table[5].Unit, "        ");
    EXPECT_EQ(t.table[5].FormatCode, 0);
    EXPECT_EQ(t.table[5].Color, Rgb(1, 2, 3)); // the colour stays
    EXPECT_EQ(t.low[5], "1E+308");
    EXPECT_EQ(t.high[5], "-1E+308");
    EXPECT_EQ(t.dec[5], 0);
    EXPECT_EQ(t.qn.SpanLow[5], "");
    EXPECT_EQ(t.qn.ExponentFlag[5], 0);
    EXPECT_EQ(t.table[372].Tag.trimmed(), "CH372");
    EXPECT_EQ(t.low[0], ""); // index 0 is not touched
    EXPECT_THROW(t.table[0], std::out_of_range);
    EXPECT_THROW(t.table[373], std::out_of_range);
    t.table.SetTag(1, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(t.table[1].Tag, "ABCDEFGHIJKLMNOP");
}

TEST(ChannelTables, ZtfSuffixesDefaultsUnitsAndColours)
{
    Header h = ztfHeader("VD2\0");
    ztfChannel(h, 1, "TEMP", "degC", 3);
    ztfChannel(h, 2, "FURNACE1", "", 47);
    ztfChannel(h, 3, "        ", "kPa", 99);
    h.byte(43 + 3, 7);
    FileImage img(h.d);
    ChannelTableSource src{img, "VD2"};

    struct Case { int kind; const char* t1; const char* t2; const char* t3; } kinds[] = {
        {1, "TEMP-AVE", "FURNACE1", "No8-AVE"}, {2, "TEMP-MAX", "FURNACE1", "No8-MAX"},
        {3, "TEMP-MIN", "FURNACE1", "No8-MIN"}, {0, "TEMP", "FURNACE1", "No8"},
    };
    for (const auto& k : kinds) {
        Tables t;
        BuildChannelTables(src, t.table, t.qn, 3, k.kind, FamilyZtfOld, 0, 88, 792, 1188);
        EXPECT_EQ(t.tag(1), k.t1);
        EXPECT_EQ(t.tag(2), k.t2);
        EXPECT_EQ(t.tag(3), k.t3);
        EXPECT_EQ(t.table[1].Unit, "degC    ");
        EXPECT_EQ(t.table[2].Unit, "        "); // a blank unit keeps the reset one
        EXPECT_EQ(t.table[3].Unit.trimmed(), "kPa");
        EXPECT_EQ(t.table[1].Color, Rgb(160, 105, 45));
        EXPECT_EQ(t.table[2].Color, Rgb(255, 28, 204));
        EXPECT_EQ(t.table[3].Color, Rgb(255, 255, 255));
        EXPECT_EQ(t.tag(4), "CH4");
    }

    // Two values a channel: slots 2i-1 and 2i.
    Tables t;
    BuildChannelTables(src, t.table, t.qn, 3, 4, FamilyN2V, 0, 88, 792, 1188);
    EXPECT_EQ(t.tag(1), "TEMP-MIN");
    EXPECT_EQ(t.tag(2), "TEMP-MAX");
    EXPECT_EQ(t.tag(3), "FURNACE1");
    EXPECT_EQ(t.tag(4), "FURNACE1");
    EXPECT_EQ(t.tag(5), "No8-MIN");
    EXPECT_EQ(t.tag(6), "No8-MAX");
    EXPECT_EQ(t.table[6].Unit.trimmed(), "kPa");
    EXPECT_EQ(t.table[2].Color, Rgb(160, 105, 45));

    // Slot offset 370: channel 1 fills 371 and 372, channel 2 stops the build.
    Tables o;
    BuildChannelTables(src, o.table, o.qn, 3, 4, FamilyN2V, 370, 88, 792, 1188);
    EXPECT_EQ(o.tag(371), "TEMP-MIN");
    EXPECT_EQ(o.tag(372), "TEMP-MAX");
    EXPECT_EQ(o.tag(370), "CH370");
    Tables o1;
    BuildChannelTables(src, o1.table, o1.qn, 3, 1, FamilyN2V, 371, 88, 792, 1188);
    EXPECT_EQ(o1.tag(372), "TEMP-AVE");
}

TEST(ChannelTables, ChannelTextsByLanguageAndLayout)
{
    // N3V layout: tags 100, units 996 in 9-byte slots, all nine bytes read.
    Header h(1500 + 16 * 56);
    h.text(0, "N3V\0");
    h.text(100, "Flow").text(996, "m3/h12345").text(996 + 9, "abcdefgh");
    h.byte(996 + 1, 5); // the recorder's superscript three
    FileImage img(h.d);
    ChannelTableSource src{img, "N3V"};
    EXPECT_EQ(ReadChannelText(src, 1, 0, 100, 996), "Flow");
    EXPECT_EQ(ReadChannelText(src, 1, 1, 100, 996), QString::fromUtf8("m\xC2\xB3/h12345"));
    ChannelTableSource n2{img, "N2V"};
    EXPECT_EQ(ReadChannelText(n2, 1, 1, 100, 996), QString::fromUtf8("m\xC2\xB3/h1234")); // 8 bytes
    EXPECT_EQ(ReadChannelText(src, 200, 0, 100, 996), ""); // beyond the image
    {
        LangGuard jp(0);
        Header j(64);
        j.text(0, "\x89\xB7\x93\x78 ").text(16, "m").byte(17, 5);
        FileImage ji(j.d);
        ChannelTableSource js{ji, "N2V"};
        EXPECT_EQ(ReadChannelText(js, 1, 0, 0, 16), QString::fromUtf8("温度"));
        EXPECT_EQ(ReadChannelText(js, 1, 1, 0, 16), "m3");
    }
    {
        LangGuard ko(3);
        Header u(64);
        u.text(0, QByteArray("\xEC\x98\xA8\xEB\x8F\x84", 6)).text(16, "kg");
        FileImage ui(u.d);
        ChannelTableSource us{ui, "N2V"};
        EXPECT_EQ(ReadChannelText(us, 1, 0, 0, 16), QString::fromUtf8("온도"));
        EXPECT_EQ(ReadChannelText(us, 1, 1, 0, 16), "kg"); // an N2V unit is read byte by byte
    }
}

TEST(ChannelTables, Wjf)
{
    FileImage img(QByteArray(16, '\0'));
    ChannelTableSource src{img, "WJ30"};
    for (int i = 1; i <= 13; ++i)
        src.WjChannelNames << QStringLiteral("CH%1").arg(i * 2);
    Tables t;
    BuildChannelTables(src, t.table, t.qn, 13, 1, FamilyWjf, 5, 0, 0, 0);
    EXPECT_EQ(t.tag(1), "CH2");
    EXPECT_EQ(t.tag(13), "CH26");
    EXPECT_EQ(t.table[12].Color, PaletteColor(0));
    EXPECT_EQ(t.table[12].Color, Rgb(205, 50, 75));
    EXPECT_EQ(t.table[13].Color, PaletteColor(1));
    EXPECT_EQ(t.table[1].Unit.trimmed(), "");
    EXPECT_THROW(BuildChannelTables(src, t.table, t.qn, 81, 1, FamilyWjf, 0, 0, 0, 0), std::out_of_range);
}

TEST(ChannelTables, T5w)
{
    const int table0 = 3000;
    for (int version : {2, 3}) {
        const int m = version < 3 ? 52 : 70;
        Header h(table0 + 3 * m);
        h.u32be(4, table0).u16be(2226, version);
        if (version >= 3)
            h.u16be(table0 + 14, m);
        h.text(table0 + 20, "BOILER").text(table0 + 32, "MPa").u16be(table0 + 66, 4);
        h.u16be(table0 + m + 18, 17).u16be(table0 + m + 66, 12);
        FileImage img(h.d);
        ChannelTableSource src{img, "HG5"};
        Tables t;
        BuildChannelTables(src, t.table, t.qn, 2, 1, FamilyT5w, 10, 0, 0, 0);
        EXPECT_EQ(t.tag(11), "BOILER") << version;
        EXPECT_EQ(t.table[11].Unit.trimmed(), "MPa");
        EXPECT_EQ(t.table[11].Color, Rgb(255, 0, 0));
        EXPECT_EQ(t.tag(12), "No17") << version;
        EXPECT_EQ(t.table[12].Color, Rgb(0, 0, 0));
    }
    // A text position beyond 32767 goes to the loader.
    Header far(40000);
    far.u32be(4, 32760);
    FileImage fi(far.d);
    ChannelTableSource fs{fi, "HG5"};
    Tables t;
    EXPECT_THROW(BuildChannelTables(fs, t.table, t.qn, 1, 1, FamilyT5w, 0, 0, 0, 0), ReadError);
    EXPECT_THROW(BuildChannelTables(fs, t.table, t.qn, 1, 1, FamilyT5w, 372, 0, 0, 0), std::out_of_range);
}

TEST(ChannelTables, Qn)
{
    // Family 6: channel c's extended block at V = 84(c-1) + 528, its plain block at 60(c-1) + 182.
    Header h(2000);
    // Stored channel 1 is recorder channel 2, plain type "0".
    const int c2 = 60 * (2 - 1);
    h.byte(84 + 528, '0').text(c2 + 182, "100.0\0").text(c2 + 188, "-50.0\0");
    h.text(c2 + 212, "PRESS     ").text(c2 + 206, "kPa").byte(c2 + 206 + 3, 5).text(c2 + 226, "x").text(c2 + 224, "3");
    // Stored channel 2 is recorder channel 3, type "6" (exponent form), blank tag.
    const int v3 = 84 * 2 + 528;
    h.byte(v3, '6').text(v3 + 2, "1.0E+3").text(v3 + 8, "1.0E-3").text(v3 + 48, "9");
    FileImage img(h.d);
    ChannelTableSource src{img, "QN00"};
    src.QnChannelNumbers[1] = 2;
    src.QnChannelNumbers[2] = 3;
    src.SpecialModeFlag = -1;

    Tables t;
    BuildChannelTables(src, t.table, t.qn, 2, 1, FamilyQn0, 0, 0, 0, 0);
    EXPECT_EQ(t.tag(1), "PRESS");
    EXPECT_EQ(t.tag(2), "CH3"); // a blank tag gives CH and the recorder channel
    EXPECT_EQ(t.qn.SpanHigh[1], "100.0");
    EXPECT_EQ(t.qn.SpanLow[1], "-50.0");
    EXPECT_EQ(t.qn.SpanHigh[2], "1.0E+3");
    EXPECT_EQ(t.qn.SpanLow[2], "1.0E-3");
    EXPECT_EQ(t.qn.ExponentFlag[1], 0);
    EXPECT_EQ(t.qn.ExponentFlag[2], -1);
    // The zero bytes that pad the unit's two parts are no characters of it.
    EXPECT_EQ(t.table[1].Unit, QString::fromUtf8("kPa\xC2\xB3x   "));
    EXPECT_EQ(t.table[1].Color, Rgb(153, 102, 0));
    EXPECT_EQ(t.table[2].Color, Rgb(255, 255, 0));

    Tables k4;
    BuildChannelTables(src, k4.table, k4.qn, 2, 4, FamilyQn0, 0, 0, 0, 0);
    EXPECT_EQ(k4.tag(1), "PRESS -min");
    EXPECT_EQ(k4.tag(2), "PRESS -max");
    EXPECT_EQ(k4.tag(3), "No3 -min");
    EXPECT_EQ(k4.tag(4), "No3 -max");
    EXPECT_EQ(k4.qn.SpanHigh[4], "1.0E+3");

    // Failures go to the loader: a colour that is no number, more than 30 channels.
    Header bad(2000);
    bad.byte(528, '0').text(224, "A");
    FileImage bi(bad.d);
    ChannelTableSource bs{bi, "QN00"};
    bs.QnChannelNumbers[1] = 1;
    EXPECT_THROW(BuildChannelTables(bs, t.table, t.qn, 1, 1, FamilyQn0, 0, 0, 0, 0), ReadError);
    EXPECT_THROW(BuildChannelTables(src, t.table, t.qn, 31, 1, FamilyQn1, 0, 0, 0, 0), std::exception);
}

TEST(ChannelTables, Dnd)
{
    const int n = 2;
    Header h(64 + 32 * n);
    h.text(6, "TEMP").text(14 + 4 * n, QByteArray("01\0\0", 4));
    h.text(6 + 4, "FLOW").text(14 + 4 * n + 4, "RATE");
    h.text(22 + 8 * n, "DEGC").text(30 + 12 * n, "ELSI");
    h.text(22 + 8 * n + 4, QByteArray("m3/h", 4)).text(30 + 12 * n + 4, QByteArray("\0\0XY", 4));
    FileImage img(h.d);
    ChannelTable table;
    BuildDndChannelTable(img, table, n);
    // The zero bytes that pad a tag or a unit are no characters of it: no box in any header.
    EXPECT_EQ(table[1].Tag, "TEMP01" + QString(10, u' '));
    EXPECT_EQ(table[2].Tag.trimmed(), "FLOWRATE");
    EXPECT_EQ(table[1].Unit, "DEGCEL  ");
    EXPECT_EQ(table[2].Unit, "m3/h    ");
    EXPECT_EQ(table[1].Color, PaletteColor(1));
    EXPECT_EQ(table[2].Color, PaletteColor(2));
    FileImage shortImg(h.d.left(30 + 12 * n + 4));
    EXPECT_THROW(BuildDndChannelTable(shortImg, table, n), ReadError);
}

// Tags and units of T5W, QN and DND headers are read in the session's code page: Shift-JIS pairs
// and half-width katakana in a Japanese session, one character a byte in the others.
TEST(ChannelTables, TextsOfT5wQnAndDndInTheSessionsCodePage)
{
    const QByteArray kana = "\xB5\xDD\xC4\xDE\xB7\xDB"; // ｵﾝﾄﾞｷﾛ
    const QByteArray onDo = "\x89\xB7\x93\x78";           // 温度
    // T5W: one block at 3000 (version 2, 52 bytes), tag +4, unit +16.
    Header t5(3000 + 52);
    t5.u32be(4, 3000).u16be(2226, 2).text(3000 + 20, kana).text(3000 + 32, "\xB7\xDBPa");
    FileImage t5Img(t5.d);
    // QN family 6, recorder channel 1 in its plain entry: tag at 212, unit at 206 and 226, colour at 224.
    Header qn(2000);
    qn.byte(528, '0').text(212, onDo).text(206, "\xB7\xDBPa").text(224, "1");
    qn.text(60 + 206, "\xDF" "C").text(84 + 528, "0").text(60 + 224, "2"); // channel 2's unit: the recorder's degree sign
    FileImage qnImg(qn.d);
    // DND, one channel: tag halves at 6 and 18, unit at 30 and 42.
    Header dnd(64);
    dnd.text(6, kana.left(4)).text(18, kana.mid(4));
    FileImage dndImg(dnd.d);

    const struct {
        int lang;
        const char *t5wTag, *unit, *qnTag, *degree, *dndTag;
    } cases[] = {
        {0, "ｵﾝﾄﾞｷﾛ", "ｷﾛPa", "温度", "ﾟC", "ｵﾝﾄﾞｷﾛ"},
        {1, "µÝÄÞ·Û", "·ÛPa", "‰·“x", "°C", "µÝÄÞ·Û"},
    };
    for (const auto& c : cases) {
        LangGuard lang(c.lang);
        Tables t;
        BuildChannelTables(ChannelTableSource{t5Img, "HG5 "}, t.table, t.qn, 1, 1, FamilyT5w, 0, 0, 0, 0);
        EXPECT_EQ(t.tag(1), QString::fromUtf8(c.t5wTag)) << c.lang;
        EXPECT_EQ(t.table[1].Unit.trimmed(), QString::fromUtf8(c.unit)) << c.lang;

        ChannelTableSource qs{qnImg, "QN00"};
        qs.QnChannelNumbers[1] = 1;
        qs.QnChannelNumbers[2] = 2;
        Tables q;
        BuildChannelTables(qs, q.table, q.qn, 2, 1, FamilyQn0, 0, 0, 0, 0);
        EXPECT_EQ(q.tag(1), QString::fromUtf8(c.qnTag)) << c.lang;
        EXPECT_EQ(q.table[1].Unit.trimmed(), QString::fromUtf8(c.unit)) << c.lang;
        EXPECT_EQ(q.table[2].Unit.trimmed(), QString::fromUtf8(c.degree)) << c.lang;

        ChannelTable d;
        BuildDndChannelTable(dndImg, d, 1);
        EXPECT_EQ(d[1].Tag.trimmed(), QString::fromUtf8(c.dndTag)) << c.lang;
    }
}

TEST(ChannelTables, Palettes)
{
    EXPECT_EQ(PaletteColor(0), Rgb(205, 50, 75));
    EXPECT_EQ(PaletteColor(26), Rgb(102, 102, 254));
    EXPECT_EQ(PaletteColor(47), Rgb(255, 28, 204));
    EXPECT_EQ(PaletteColor(48), Rgb(255, 255, 255));
    EXPECT_EQ(PaletteColor(-1), Rgb(255, 255, 255));
    EXPECT_EQ(QnPaletteColor(0), Rgb(255, 0, 0));
    EXPECT_EQ(QnPaletteColor(11), Rgb(0, 0, 204));
    EXPECT_EQ(QnPaletteColor(12), 0);
    EXPECT_EQ(T5wPaletteColor(0), 0);
    EXPECT_EQ(T5wPaletteColor(1), Rgb(0, 128, 0));
    EXPECT_EQ(T5wPaletteColor(9), Rgb(50, 96, 178));
    EXPECT_EQ(T5wPaletteColor(10), 0);
    EXPECT_EQ(Rgb(1, 2, 3), 0x030201);
}
