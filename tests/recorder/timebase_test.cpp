/*
 * Checks the conversions between recorder seconds, counted from 2000-01-01, OLE automation dates,
 * and the texts and sample numbers made from them. FormatSampleTime turns a sample index into
 * texts, and GetSampleIndex and GetSampleRow lead from texts back to a position, so several tests
 * run both ways. Formatting and parsing follow the locale set through recorder::setLocale, which
 * is shared state; tests that change it create a RecorderEnvGuard first. The last test covers
 * UTF-8 decoding and cutting text at a NUL.
 */
#include "recorder/time/timebase.h"
#include "recorder/time/utf8text.h"
#include "platform/oadate.h"
#include "tests/recorder/recorderenvguard.h"

#include <gtest/gtest.h>

using namespace etc;

namespace {

// Nothing here reports a date that cannot be converted, so pass real calendar dates only.
double oa(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    double out = 0;
    platform::oaFromParts(y, mo, d, h, mi, s, out);
    return out;
}

struct Texts {
    QString date, time, label, plain, hour;
};
// The default start, 2024-03-05 9:05:07, is the base of the expected texts below. Mind the order:
// the time base takes interval, start, milliseconds, unlike this function's parameters.
Texts format(int32_t index, int32_t interval, int16_t startMsec = 0, double start = oa(2024, 3, 5, 9, 5, 7))
{
    Texts t;
    FormatSampleTime(index, {interval, start, startMsec}, t.date, t.time, t.label, t.plain, t.hour);
    return t;
}

} // namespace

TEST(TimeBase, SecondsAndDates)
{
    // The cases cover both sides of a day change, times before 2000, which are negative, and
    // values that 32 signed bits cannot hold.
    struct Case {
        RecorderSeconds s;
        double date;
    } cases[] = {
        {0, oa(2000, 1, 1)},
        {86399, oa(2000, 1, 1, 23, 59, 59)},
        {86400, oa(2000, 1, 2)},
        {-61, oa(1999, 12, 31, 23, 58, 59)},
        {-946684800, oa(1970, 1, 1)},
        {4294967295LL, oa(2136, 2, 7, 6, 28, 15)}, // beyond 2068: 64-bit arithmetic
        {-3155673600LL, oa(1900, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SecondsToDate(c.s), c.date, 1e-9) << c.s;
        EXPECT_EQ(DateToSeconds(c.date), c.s) << c.s;
    }
    // Round trip for whole seconds over the whole range.
    for (RecorderSeconds s = -2000000000LL; s < 4300000000LL; s += 12345677LL)
        ASSERT_EQ(DateToSeconds(SecondsToDate(s)), s);
    // Zero seconds gives date 0.0 and not 2000-01-01, so 0 stands for no time here. The second
    // member counts tenths: 5 becomes 500 ms, and date() leaves it out.
    EXPECT_EQ((RecorderTime{0, 5}.date()), 0.0);
    EXPECT_DOUBLE_EQ((RecorderTime{86400, 5}.date()), kRecorderEpochOa + 1);
    EXPECT_EQ((RecorderTime{86400, 5}.msec()), 500);
    // Before 1899-12-30 the time of day counts away from zero.
    EXPECT_EQ(DateToSeconds(-1.25), DateToSeconds(oa(1899, 12, 29, 6)));
}

// Each class starts exactly at its unit, and the units are whole ones with the rest cut off: 90000
// ms is 1 minute and 3599999 ms is 59. Below a minute the unit count is 0. Zero and negative
// intervals fall into Days with 0 units.
TEST(TimeBase, IntervalClassBounds)
{
    struct Case {
        int32_t i;
        IntervalClass c;
        int32_t units;
    } cases[] = {
        {1, IntervalClass::Seconds, 0},         {59999, IntervalClass::Seconds, 0},
        {60000, IntervalClass::Minutes, 1},     {90000, IntervalClass::Minutes, 1},
        {3599999, IntervalClass::Minutes, 59},  {3600000, IntervalClass::Hours, 1},
        {86399999, IntervalClass::Hours, 23},   {86400000, IntervalClass::Days, 1},
        {0, IntervalClass::Days, 0},            {-5, IntervalClass::Days, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassOfInterval(c.i), c.c) << c.i;
        EXPECT_EQ(UnitsPerSample(c.i), c.units) << c.i;
    }
}

TEST(TimeBase, FormatSampleTimeTexts)
{
    // Intervals under a minute add index * interval in milliseconds: 3 * 100 gives 9:05:07.3. From
    // a minute up, whole units are added, so one step of 90000 ms moves 9:05 to 9:06 and the
    // seconds are dropped from the time. At day intervals the label is the short date instead of
    // the time. With interval 0 there are 0 units, so index 5 stays on the start date.
    struct Case {
        int32_t index, interval;
        int16_t startMsec;
        const char *date, *time, *label, *plain, *hour;
    } cases[] = {
        {3, 100, 0, "2024/03/05", "9:05:07.3", "9:05:07.3", "9:05:07", "9:00:00"},
        {10, 100, 0, "2024/03/05", "9:05:08.0", "9:05:08.0", "9:05:08", "9:00:00"},
        {1, 5, 0, "2024/03/05", "9:05:07.005", "9:05:07.005", "9:05:07", "9:00:00"},
        {2, 5, 0, "2024/03/05", "9:05:07.010", "9:05:07.010", "9:05:07", "9:00:00"},
        {0, 50, 5, "2024/03/05", "9:05:07.00", "9:05:07.00", "9:05:07", "9:00:00"},
        {1, 250, 0, "2024/03/05", "9:05:07.25", "9:05:07.25", "9:05:07", "9:00:00"},
        {1, 1500, 0, "2024/03/05", "9:05:09", "9:05:09", "9:05:09", "9:00:00"}, // 1.5 s: even
        {3, 1500, 0, "2024/03/05", "9:05:11", "9:05:11", "9:05:11", "9:00:00"}, // 4.5 s: even
        {2, 60000, 0, "2024/03/05", "9:07", "9:07", "9:07", "9:00:00"},
        {1, 90000, 0, "2024/03/05", "9:06", "9:06", "9:06", "9:00:00"},
        {20, 3600000, 0, "2024/03/06", "5:05", "5:05", "5:05", "5:00:00"},
        {30, 86400000, 0, "2024/04/04", "9:05", "24/04/04", "9:05", "9:00:00"},
        {5, 0, 0, "2024/03/05", "9:05.0", "24/03/05", "9:05", "9:00:00"},
        {-1, 1000, 0, "2024/03/05", "9:05:06", "9:05:06", "9:05:06", "9:00:00"},
        // Far beyond 32-bit milliseconds from the start.
        {2100000000, 999, 0, "2090/08/27", "15:05:07.0", "15:05:07.0", "15:05:07", "15:00:00"},
    };
    for (const Case& c : cases) {
        const Texts t = format(c.index, c.interval, c.startMsec);
        EXPECT_EQ(t.date, QString::fromLatin1(c.date)) << c.index << "/" << c.interval;
        EXPECT_EQ(t.plain, QString::fromLatin1(c.plain)) << c.index << "/" << c.interval;
        EXPECT_EQ(t.hour, QString::fromLatin1(c.hour)) << c.index << "/" << c.interval;
        EXPECT_EQ(t.time, QString::fromLatin1(c.time)) << c.index << "/" << c.interval;
        EXPECT_EQ(t.label, QString::fromLatin1(c.label)) << c.index << "/" << c.interval;
    }
}

TEST(TimeBase, LocaleSeparatorsAndOrders)
{
    // FormatSampleTime takes no locale argument and uses the one set below, so the guard has to
    // stand before setLocale.
    RecorderEnvGuard guard;
    recorder::RecorderLocale loc;
    loc.decimalSep = u',';
    loc.timeSep = u'.';
    // The slashes in the two date formats only mark where this separator goes: DD/MM/YYYY comes
    // out as 05-03-2024.
    loc.dateSep = QStringLiteral("-");
    loc.longDateFormat = QStringLiteral("DD/MM/YYYY");
    loc.shortDateFormat = QStringLiteral("DD/MM/YY");
    recorder::setLocale(loc);
    Texts t = format(1, 250);
    EXPECT_EQ(t.date, QStringLiteral("05-03-2024"));
    EXPECT_EQ(t.time, QStringLiteral("9.05.07,25"));
    t = format(0, 86400000);
    EXPECT_EQ(t.label, QStringLiteral("05-03-24"));
    const SampleTimeBase w{1000, oa(2024, 3, 5, 9, 5, 7), 0};
    EXPECT_EQ(GetSampleIndex(QStringLiteral("05-03-2024"), QStringLiteral("9.05.17"), 0, w), 10);
}

// Date separators that hold a blank (C: " "; Korean, Hungarian: ". "): the date ends after its
// third field, not at the first blank.
TEST(TimeBase, DateSeparatorsWithABlankReadBack)
{
    RecorderEnvGuard guard;
    // The cases all name the same moment, 2024-03-05 9:05:17. The third adds a run of blanks
    // between date and time, which must not count as further fields.
    const struct {
        const char* sep;
        const char* order;
        const char* text;
    } cases[] = {
        {" ", "DD/MM/YYYY", "05 03 2024 9:05:17"},
        {". ", "YYYY/MM/DD", "2024. 03. 05 9:05:17"},
        {". ", "YYYY/MM/DD", "2024. 03. 05    9:05:17"},
        {"/", "YYYY/MM/DD", "2024/03/05 9:05:17"},
        {" ", "MM/DD/YYYY", "03 05 2024 9:05:17"},
    };
    for (const auto& c : cases) {
        recorder::RecorderLocale loc;
        loc.dateSep = QString::fromLatin1(c.sep);
        loc.longDateFormat = QString::fromLatin1(c.order);
        recorder::setLocale(loc);
        const auto t = ParseDateTime(QString::fromLatin1(c.text));
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(SecondsToDate(*t), oa(2024, 3, 5, 9, 5, 17)) << c.text;
        // The window's own texts read back to its start.
        const SampleTimeBase w{1000, oa(2024, 3, 5, 9, 5, 7), 0};
        QString date, time, label, plain, hour;
        FormatSampleTime(0, w, date, time, label, plain, hour);
        EXPECT_EQ(GetSampleIndex(date, time, 0, w), 0) << c.text;
        EXPECT_EQ(GetSampleIndex(date, QStringLiteral("9:05:17"), 0, w), 10) << c.text;
    }
    // A date alone, and texts that are no date.
    EXPECT_TRUE(ParseDateTime(QStringLiteral("03 05 2024")).has_value());
    // The locale of the last case still applies here, a blank separator with month first, so
    // reordering the cases changes what these texts mean. Two fields make no date, and a letter
    // stuck to the year spoils it.
    EXPECT_FALSE(ParseDateTime(QStringLiteral("03 05")).has_value());
    EXPECT_FALSE(ParseDateTime(QStringLiteral("03 05 2024x 9:00")).has_value());
}

TEST(TimeBase, SampleIndexAndRow)
{
    const double start = oa(2024, 3, 5, 9, 5, 7);
    // Samples start at 9:05:07.300 and come every 100 ms. So 9:05:08.000 is 700 ms later, index 7,
    // and 9:05:06.000 is 1300 ms earlier, index -13.
    const SampleTimeBase ms100{100, start, 300};
    const QString d = QStringLiteral("2024/03/05");
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:05:07"), 300, ms100), 0);
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:05:08"), 0, ms100), 7);
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:05:06"), 0, ms100), -13); // before the start
    EXPECT_EQ(GetSampleIndex(QStringLiteral("no date"), QStringLiteral("9:05:07"), 0, ms100), -1);
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("25:00:00"), 0, ms100), -1);
    // The day must exist in the calendar, not just look like a date; 30 February gives -1 like
    // unreadable text.
    EXPECT_EQ(GetSampleIndex(QStringLiteral("2024/02/30"), QStringLiteral("9:05"), 0, ms100), -1);
    EXPECT_EQ(GetSampleIndex(QStringLiteral("24/03/05"), QStringLiteral("9:05:08"), 300, ms100), 10);

    // Halves go to the even neighbour: 1.5 s at 1000 ms -> 2, 2.5 s -> 2.
    const SampleTimeBase s1{1000, start, 0};
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:05:08"), 500, s1), 2);
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:05:09"), 500, s1), 2);

    const SampleTimeBase min2{120000, start, 0};
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:10"), 0, min2), 2);   // 5 minute marks / 2
    const SampleTimeBase days{86400000, start, 0};
    // Day intervals compare calendar dates: midnight on the 8th is less than three full days after
    // the start, yet the index is 3.
    EXPECT_EQ(GetSampleIndex(QStringLiteral("2024/03/08"), QStringLiteral("0:00"), 0, days), 3);
    EXPECT_EQ(GetSampleIndex(d, QString(), 0, days), 0); // date only
    EXPECT_EQ(GetSampleIndex(d, QStringLiteral("9:05:07"), 0, {0, start, 0}), -1);

    // The third argument counts samples within the second, not milliseconds, and rows start at 1.
    // Here 3 * 100 ms reaches the start at .300, index 0, so row 1.
    EXPECT_EQ(GetSampleRow(d, QStringLiteral("9:05:07"), 3, ms100), 1);
    EXPECT_EQ(GetSampleRow(d, QStringLiteral("9:05:08"), 0, ms100), 8);
    EXPECT_EQ(GetSampleRow(d, QStringLiteral("9:05:08"), 400, ms100), -1); // 16-bit product
    // 327 is the largest count that works at 100 ms: 32700 still fits in 16 signed bits, while the
    // 40000 of the line above does not.
    EXPECT_EQ(GetSampleRow(d, QStringLiteral("9:05:08"), 327, ms100), 8 + 327);
}

// The second argument replaces each byte that cannot be decoded, and an empty one drops it. A
// four-byte form therefore gives four replacements, and decoding goes on with the x behind it.
TEST(TextCodec, Utf8ToTextAndCutAtNul)
{
    const uint8_t e[] = {65, 195, 169};
    EXPECT_EQ(Utf8ToText(e, QString()), QString::fromUtf8("Aé"));
    const uint8_t lone[] = {195};
    EXPECT_EQ(Utf8ToText(lone, QStringLiteral("?")), QStringLiteral("?"));
    EXPECT_EQ(Utf8ToText(lone, QString()), QString());
    const uint8_t four[] = {0xF0, 0x9F, 0x98, 0x80, 'x'}; // four-byte forms are not decoded
    EXPECT_EQ(Utf8ToText(four, QStringLiteral("?")), QStringLiteral("????x"));
    // The length is passed because the text would otherwise end at the NUL before CutAtNul saw it.
    EXPECT_EQ(CutAtNul(QString::fromUtf8("ab\0cd", 5)), QStringLiteral("ab"));
    EXPECT_EQ(CutAtNul(QString::fromUtf8("\0cd", 3)), QString());
    EXPECT_EQ(CutAtNul(QStringLiteral("abc")), QStringLiteral("abc"));
}
