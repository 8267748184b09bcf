/*
 * Raw audit records are built by hand and passed through auditrules::DecodeAuditRecord, and the
 * decoded fields are compared with fixed texts or with texts read from the language tables. The
 * raw() helper fills a record with one common time, user and number, so a test sets just the
 * fields its event code reads. The AuditRules fixture loads the tables before each test and wraps
 * the decode call. The last test turns to clsAlmSmry, which formats alarm kinds and table cells
 * from the same tables.
 */
#include "alarmaudit/auditrules.h"
#include "alarmaudit/clsAlmSmry.h"
#include "parameters/clsVDS.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "tests/alarmaudit/eventfixture.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/localeguard.h"
#include <limits>

using RawAudit = recorder::ztf::AuditRecord;

namespace {

// Shared by the records raw() makes, so the generated name 20240501123456.zts written out in many
// expectations follows from this one time. Changing it means changing those strings too.
const double kWhen = etc::SecondsToDate(gen::recorderSeconds(2024, 5, 1, 12, 34, 56));

// The arguments b12, b13 and b14 end up in detail1, detail2 and group. Group defaults to 255,
// which the group codes decode as no group, so a test that leaves it out gets "---" as edit target
// for those codes.
RawAudit raw(int32_t code, uint8_t b12 = 0, uint8_t b13 = 0, uint8_t b14 = 255)
{
    RawAudit r;
    r.time = kWhen;
    r.code = code;
    r.detail1 = b12;
    r.detail2 = b13;
    r.group = b14;
    r.user = QStringLiteral("operator");
    r.number = 42;
    return r;
}

struct AuditRules : EventFixture {
    clsVDS texts;
    ::AuditRecord decode(const RawAudit& r) { return auditrules::DecodeAuditRecord(r, texts); }
};

TEST_F(AuditRules, CommonFields)
{
    RawAudit r = raw(12);
    const ::AuditRecord a = decode(r);
    EXPECT_EQ(a.DateTime, QStringLiteral("2024/05/01 12:34:56"));
    EXPECT_EQ(a.EventCode, 12);
    EXPECT_EQ(a.EventText, QStringLiteral("Login"));
    EXPECT_EQ(a.UserName, QStringLiteral("operator"));
    EXPECT_EQ(a.RecordNumber, 42);
    // The name is the record's time with the separators dropped: 2024/05/01 12:34:56 becomes
    // 20240501123456, then .zts.
    EXPECT_EQ(auditrules::GeneratedSettingsName(kWhen), QStringLiteral("20240501123456.zts"));
    // The day's text is kept between calls: the next day, a day before, midnight and the day's last second.
    const struct {
        int y, mo, d, h, mi, s;
        const char* name;
    } names[] = {{2024, 5, 2, 0, 0, 0, "20240502000000.zts"},  {2024, 4, 30, 23, 59, 59, "20240430235959.zts"},
                 {2024, 4, 30, 7, 5, 9, "20240430070509.zts"}, {1999, 12, 31, 10, 0, 1, "19991231100001.zts"},
                 {2024, 5, 1, 12, 34, 56, "20240501123456.zts"}};
    // The order of the table matters. It steps forward a day, back two days, stays on that day
    // with another time, then changes the year and returns, so a day text that was kept too long
    // or dropped wrongly shows up as a wrong name.
    for (const auto& n : names) {
        const double when = etc::SecondsToDate(gen::recorderSeconds(n.y, n.mo, n.d, n.h, n.mi, n.s));
        EXPECT_EQ(auditrules::GeneratedSettingsName(when), QString::fromLatin1(n.name)) << n.name;
    }
    // A zero time stands for no time and gives an empty text, not a formatted date.
    EXPECT_EQ(auditrules::EventTimeText(0), QString());
}

TEST_F(AuditRules, CodeOutsideEveryRuleKeepsDashes)
{
    // Channel, alarm, group, file text and value are all filled in here, so the dashes and zeros
    // below come from the event code alone and not from empty input. With group 0, a group code
    // would give GR1.
    for (int code : {0, 1, 12, 18, 44, 52, 85, 100, 105, 114, 133, 200}) {
        RawAudit r = raw(code, 3, 4, 0);
        r.text1 = QStringLiteral("some file");
        r.value1Text = QStringLiteral("1.5");
        const ::AuditRecord a = decode(r);
        EXPECT_EQ(a.BeforeValue, QStringLiteral("---")) << code;
        EXPECT_EQ(a.AfterValue, QStringLiteral("---")) << code;
        EXPECT_EQ(a.FileName, QStringLiteral("---")) << code;
        EXPECT_EQ(a.EditTarget, QStringLiteral("---")) << code;
        EXPECT_EQ(a.ChannelNo, 0) << code;
        EXPECT_EQ(a.AlarmNo, 0) << code;
        EXPECT_EQ(a.ExtraText, QString()) << code;
    }
    // The largest codes a file can hold have no text and no row past the table.
    for (int32_t code : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 1999}) {
        EXPECT_EQ(decode(raw(code)).EventText, QString()) << code;
        EXPECT_EQ(decode(raw(code)).EventCode, code) << code;
    }
}

// Rules A and B: the group or the port in the edit text.
TEST_F(AuditRules, GroupAndPortTargets)
{
    // Group and port bytes count from zero, so 3 reads GR4 and 1 reads COM2. The value 255 means
    // no group for a group code (129 gives "---") but is an ordinary port for a port code (120
    // gives COM256).
    const struct {
        int code;
        uint8_t b14;
        const char* edit;
    } cases[] = {
        {54, 255, "---"}, {54, 0, "GR1"}, {56, 3, "GR4"}, {84, 1, "GR2"}, {107, 2, "GR3"}, {108, 0, "GR1"},
        {117, 9, "GR10"}, {124, 0, "GR1"}, {129, 5, "GR6"}, {129, 255, "---"}, {123, 0, "COM1"},
        {120, 255, "COM256"}, {121, 1, "COM2"}, {55, 0, "---"}, {130, 0, "---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(raw(c.code, 0, 0, c.b14)).EditTarget, QString::fromLatin1(c.edit)) << c.code << " " << int(c.b14);
}

// Rule C, and the file names of rule D.
TEST_F(AuditRules, FileNames)
{
    // Expected wherever the name is made from the record's time instead of being read from text1.
    const QString gen = QStringLiteral("20240501123456.zts");
    const struct {
        int code;
        const char* text1;
        QString file;
    } cases[] = {
        {8, "SET01.ZTS", QStringLiteral("SET01.ZTS")}, {8, "", gen}, {92, "", gen}, {106, "A.ZTS", QStringLiteral("A.ZTS")},
        {113, "", gen}, {123, "B.ZTS", QStringLiteral("B.ZTS")}, {130, "", gen},
        {14, "X.ZTS", gen}, {53, "", gen}, {62, "", gen}, {19, "", gen},
        {39, "DATA.ZTF", QStringLiteral("DATA.ZTF")}, {43, "", QString()}, {52, "", QStringLiteral("---")},
    };
    // Three behaviours are mixed in the table. Code 8 takes text1 and falls back to the generated
    // name when it is empty; code 14 gives the generated name even though text1 holds X.ZTS; code
    // 39 copies text1. Code 43 with an empty text1 therefore stays empty, while 52 has no file
    // rule and keeps the dashes.
    for (const auto& c : cases) {
        RawAudit r = raw(c.code);
        r.text1 = QString::fromLatin1(c.text1);
        EXPECT_EQ(decode(r).FileName, c.file) << c.code;
    }
    RawAudit r = raw(46);
    r.text1 = QStringLiteral("SIGNED.ZTF");
    r.shortText = QStringLiteral("Approved");
    const ::AuditRecord a = decode(r);
    EXPECT_EQ(a.FileName, QStringLiteral("SIGNED.ZTF"));
    EXPECT_EQ(a.ExtraText, QStringLiteral("Approved"));
}

TEST_F(AuditRules, ChannelTargets)
{
    // For these codes the channel goes into the edit target only, so ChannelNo stays 0. Byte 3
    // reads CH4, and 255 selects text 1589 in place of a channel number.
    for (int code : {10, 47, 110, 111, 112, 113, 131, 132}) {
        EXPECT_EQ(decode(raw(code, 255)).EditTarget, param(1589)) << code;
        EXPECT_EQ(decode(raw(code, 3)).EditTarget, QStringLiteral("CH4")) << code;
        EXPECT_EQ(decode(raw(code, 3)).ChannelNo, 0) << code;
    }
    // With a table that failed to load, both sides of the comparison above could be empty and
    // still match.
    EXPECT_FALSE(param(1589).isEmpty());
}

TEST_F(AuditRules, AlarmSettings)
{
    const struct {
        int code;
        const char* d16;
        const char* d20;
        QString before, after;
    } cases[] = {
        {16, "12.5", "-3.0", QStringLiteral("12.5"), QStringLiteral("-3.0")},
        {99, "1.2E+3", "7", QStringLiteral("1.2E+3"), QStringLiteral("7")},
        {76, "1", "5", langRow(859), Common::GetLangText(269)},
        {76, "0", "9", Common::GetLangText(22), QString()},
        {82, "0", "1", QStringLiteral("OR"), QStringLiteral("AND")},
        {96, "1", "2", QStringLiteral("1"), QStringLiteral("2")}, // no code table: the stored values
        {98, "3.5", "*****", QStringLiteral("3.5"), QStringLiteral("*****")},
        {104, "0", "1", param(643), param(1461)},
        {137, "0", "12", param(210), QStringLiteral("12")},
        {137, "*****", "2.5", QStringLiteral("*****"), QStringLiteral("2")}, // a damaged field keeps its text
    };
    for (const auto& c : cases) {
        // Both bytes count from zero: detail1 of 2 gives channel 3, detail2 of 1 gives alarm 2.
        RawAudit r = raw(c.code, 2, 1);
        r.value1Text = QString::fromLatin1(c.d16);
        r.value2Text = QString::fromLatin1(c.d20);
        // For a code with a code table the stored text is first turned into a whole number and
        // then looked up. With code 76, "1" finds row 859 and "9" finds nothing, which gives an
        // empty text. With 137, "0" has a text of its own, "12" is shown as a number, and "2.5"
        // rounds to 2.
        const ::AuditRecord a = decode(r);
        EXPECT_EQ(a.ChannelNo, 3) << c.code;
        EXPECT_EQ(a.AlarmNo, 2) << c.code;
        EXPECT_EQ(a.BeforeValue, c.before) << c.code;
        EXPECT_EQ(a.AfterValue, c.after) << c.code;
        EXPECT_EQ(a.FileName, QStringLiteral("20240501123456.zts")) << c.code;
    }
}

TEST_F(AuditRules, InputSettings)
{
    const struct {
        int code;
        const char* d16;
        const char* d20;
        QString before, after;
    } cases[] = {
        {64, "100.0", "200.0", QStringLiteral("100.0"), QStringLiteral("200.0")},
        {69, "0", "1", param(493), param(494)},
        {70, "1", "2", QStringLiteral("UP"), QStringLiteral("DOWN")},
        {70, "0", "3", Common::GetLangText(22), QString()},
        {71, "0", "3", param(1544), QStringLiteral("2")},
        {74, "0", "1", param(1280), param(1279)},
    };
    for (const auto& c : cases) {
        // The second byte is 9 on purpose: input settings have no alarm, so AlarmNo must stay 0.
        RawAudit r = raw(c.code, 6, 9);
        r.value1Text = QString::fromLatin1(c.d16);
        r.value2Text = QString::fromLatin1(c.d20);
        // Code 71 gives a text for 0 but shows 3 as "2", one less than stored. Code 70 has no
        // entry for 3, so that side is empty.
        const ::AuditRecord a = decode(r);
        EXPECT_EQ(a.ChannelNo, 7) << c.code;
        EXPECT_EQ(a.AlarmNo, 0) << c.code;
        EXPECT_EQ(a.BeforeValue, c.before) << c.code;
        EXPECT_EQ(a.AfterValue, c.after) << c.code;
    }
}

TEST_F(AuditRules, TextChanges)
{
    // Code 72 takes the new text from shortText, while 75 below takes it from text2; text1 holds
    // the old text in both.
    RawAudit r = raw(72, 0);
    r.text1 = QStringLiteral("OLD TAG");
    r.shortText = QStringLiteral("NEW TAG");
    ::AuditRecord a = decode(r);
    EXPECT_EQ(a.ChannelNo, 1);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("OLD TAG"));
    EXPECT_EQ(a.AfterValue, QStringLiteral("NEW TAG"));
    r = raw(75, 4);
    r.text1 = QStringLiteral("first forty");
    r.text2 = QStringLiteral("second forty");
    a = decode(r);
    EXPECT_EQ(a.ChannelNo, 5);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("first forty"));
    EXPECT_EQ(a.AfterValue, QStringLiteral("second forty"));
    EXPECT_EQ(a.FileName, QStringLiteral("20240501123456.zts"));
}

TEST_F(AuditRules, CodeTableBytesAndWords)
{
    // Code 107: file name from rule C, before and after from table 45.
    RawAudit r = raw(107, 1, 0, 0);
    r.text1 = QStringLiteral("GROUP.ZTS");
    ::AuditRecord a = decode(r);
    EXPECT_EQ(a.FileName, QStringLiteral("GROUP.ZTS"));
    EXPECT_EQ(a.BeforeValue, QStringLiteral("ON"));
    EXPECT_EQ(a.AfterValue, QStringLiteral("OFF"));
    EXPECT_EQ(a.EditTarget, QStringLiteral("GR1"));

    // For codes 108 and 17 the two detail bytes are the before and after codes, so detail1 is not
    // a channel here.
    a = decode(raw(108, 0, 2));
    EXPECT_EQ(a.BeforeValue, param(578));
    EXPECT_EQ(a.AfterValue, langRow(864));
    a = decode(raw(17, 3, 12));
    EXPECT_EQ(a.BeforeValue, QStringLiteral("1") + param(1149));
    EXPECT_EQ(a.AfterValue, QStringLiteral("2") + param(105));
    EXPECT_EQ(a.FileName, QStringLiteral("20240501123456.zts"));

    // From here the codes sit in the value1 and value2 words instead of the detail bytes.
    r = raw(109);
    r.value1 = 0;
    r.value2 = 7;
    a = decode(r);
    EXPECT_EQ(a.BeforeValue, param(1589));
    EXPECT_EQ(a.AfterValue, param(1590));

    r = raw(110, 0);
    r.value1 = 1;
    r.value2 = 5;
    a = decode(r);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("ON"));
    EXPECT_EQ(a.AfterValue, QString());
    // The same words are decoded under another code; 1 reads ON for 110 and for 120, and the 5 has
    // no entry under 110.
    r.code = 120;
    a = decode(r);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("ON"));
}

TEST_F(AuditRules, TimesNumbersAndAddresses)
{
    RawAudit r = raw(111, 0);
    // The hour is in the second byte and the minute in the first, each printed with two digits: 5
    // and 12 give 12:05.
    r.value1 = 5 | 12 << 8;  // b16 = 5, b17 = 12
    r.value2 = 0 | 23 << 8;
    ::AuditRecord a = decode(r);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("12:05"));
    EXPECT_EQ(a.AfterValue, QStringLiteral("23:00"));

    r = raw(113, 0);
    r.value1 = 0;
    r.value2 = 3000000000u; // 2^31 or more reads as 0, as every 32-bit field does
    a = decode(r);
    EXPECT_EQ(a.BeforeValue, param(1716));
    EXPECT_EQ(a.AfterValue, param(1716));

    // One record feeds three fields: detail1 of 255 gives text 1716, detail2 of 4 gives "5"
    // because one is added, and group 1 gives GR2.
    a = decode(raw(117, 255, 4, 1));
    EXPECT_EQ(a.BeforeValue, param(1716));
    EXPECT_EQ(a.AfterValue, QStringLiteral("5"));
    EXPECT_EQ(a.EditTarget, QStringLiteral("GR2"));

    r = raw(121);
    // The address is printed from the second, first, third and fourth byte, counted from the
    // lowest. Bytes 10, 192, 0, 1 read 192.10.0.1. The u suffix matters for the top byte, since
    // 254 shifted by 24 does not fit a signed int.
    r.value1 = 10 | 192 << 8 | 0 << 16 | 1u << 24;
    r.value2 = 1 | 172u << 8 | 16 << 16 | 254u << 24;
    a = decode(r);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("192.10.0.1"));
    EXPECT_EQ(a.AfterValue, QStringLiteral("172.1.16.254"));

    r = raw(122);
    r.value1 = 502;
    r.value2 = 8080;
    a = decode(r);
    EXPECT_EQ(a.BeforeValue, QStringLiteral("502"));
    EXPECT_EQ(a.AfterValue, QStringLiteral("8080"));
}

TEST_F(AuditRules, JapaneseColumn)
{
    // The program and the recorder code hold separate language indexes, so both are switched
    // before decoding.
    LangIndex = 0;
    recorder::setLangIndex(0);
    const ::AuditRecord a = decode(raw(10, 255));
    EXPECT_EQ(a.EventText, QString::fromUtf8("チャンネル校正"));
    EXPECT_EQ(a.EditTarget, QString::fromUtf8("全チャンネル"));
}

TEST_F(AuditRules, ValueTextToCode)
{
    int32_t v = 0;
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_TRUE(auditrules::ValueTextToCode(QStringLiteral("2.5"), v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(auditrules::ValueTextToCode(QStringLiteral("3.5"), v));
    EXPECT_EQ(v, 4);
    EXPECT_TRUE(auditrules::ValueTextToCode(QStringLiteral("-1"), v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(auditrules::ValueTextToCode(QStringLiteral("1.2E+3"), v));
    EXPECT_EQ(v, 1200);
    EXPECT_FALSE(auditrules::ValueTextToCode(QStringLiteral("*****"), v));
    // This is a readable number, but it lies outside the 32-bit range, so it is refused like the
    // asterisks.
    EXPECT_FALSE(auditrules::ValueTextToCode(QStringLiteral("9E+15"), v));
    // The decimal separator comes from the recorder locale in force at the call. TearDown puts the
    // default locale back.
    recorder::setLocale(testsupport::localeWithDecimalSep(u','));
    EXPECT_TRUE(auditrules::ValueTextToCode(QStringLiteral("6,0"), v));
    EXPECT_EQ(v, 6);
}

TEST_F(AuditRules, AlarmKindTexts)
{
    // The low hex digit plus one is the alarm number and the high digit picks the kind text. 18 is
    // 0x12, so AL3 with the text for 1; 100 is 0x64, so AL5 with no text for 6.
    EXPECT_EQ(clsAlmSmry::FormatAlarmKind(0), QStringLiteral("AL1 ") + Common::GetLangText(22));
    EXPECT_EQ(clsAlmSmry::FormatAlarmKind(18), QStringLiteral("AL3 ") + Common::GetLangText(277));
    EXPECT_EQ(clsAlmSmry::FormatAlarmKind(0x53), QStringLiteral("AL4 ") + Common::GetLangText(269));
    EXPECT_EQ(clsAlmSmry::FormatAlarmKind(100), QStringLiteral("AL5 "));
    clsAlmSmry t;
    // Writing to row 2 grows the table to three rows, and the write to row -1 is ignored. Column 2
    // gets its CH prefix on reading, but only when a value is there, as row 0 shows. The 33 in
    // column 3 is 0x21, hence AL2. Reads past the last row or column give an empty text.
    t.setValue(2, 2, QStringLiteral("7"));
    t.setValue(2, 3, QStringLiteral("33"));
    t.setValue(-1, 0, QStringLiteral("x"));
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.getValue(0, 2), QString());
    EXPECT_EQ(t.getValue(2, 2), QStringLiteral("CH 7"));
    EXPECT_EQ(t.getValue(2, 3), QStringLiteral("AL2 ") + Common::GetLangText(278));
    EXPECT_EQ(t.getValue(2, 4), QString());
    EXPECT_EQ(t.getValue(3, 0), QString());
}

} // namespace
