/*
 * Checks how date and time text is read back under different locales. A test installs a locale
 * through the guard, passes text to the readers and compares the result with a day number built
 * from plain integers, so the expected side does not go through text parsing. The guard has to be
 * alive while a reader runs. The later tests split a text into its whole second and a trailing
 * index or fraction, and the range check orders times by both parts.
 */
#include "platform/oadate.h"
#include "common/datetext.h"
#include "common/language.h"
#include "tests/support/testutil.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Common;

namespace {
// The session's locale as start-up takes it: the date, time and decimal forms the program
// writes with, which the reader reads by.
struct LocaleGuard {
    explicit LocaleGuard(const QLocale& l)
    {
        // QLocale::setDefault reaches only QLocale objects default-constructed after it, so the
        // guard must exist before the text is read.
        QLocale::setDefault(l);
        TrMdiForm::Load(testutil::binDir(), l);
    }
    // Goes back to the C locale, not to the one set before. Guards must therefore not be nested:
    // once an inner one ended, the outer scope would go on in C.
    ~LocaleGuard()
    {
        QLocale::setDefault(QLocale::c());
        TrMdiForm::Load(testutil::binDir(), QLocale::c());
    }
};
// The result counts days from 1899-12-30, with the time as a fraction of a day: 1900-01-01 12:00
// gives 2.5. Omitted time parts mean midnight.
double oa(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    double v = 0;
    platform::oaFromParts(y, mo, d, h, mi, s, v);
    return v;
}
} // namespace

TEST(DateText, ParsesInTheUsersLocale)
{
    // The value is compared only where ok is true, so the 0 in refused rows means nothing.
    // Midnight without a date is a valid 0.0, which is why success has to come from the returned
    // flag. Two-digit years split by century: 24 reads as 2024 but 45 as 1945.
    struct Case { QLocale loc; const char* text; bool ok; double value; } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/01/15 10:20:30", true, oa(2024, 1, 15, 10, 20, 30)},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024年1月15日 10:20:30", true, oa(2024, 1, 15, 10, 20, 30)},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/02/30", false, 0},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/15/2024 10:20:30 PM", true, oa(2024, 1, 15, 22, 20, 30)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/15/24", true, oa(2024, 1, 15)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1/15/45", true, oa(1945, 1, 15)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2024-01-15 08:00", true, oa(2024, 1, 15, 8)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "12:00:00 AM", true, 0.0},
        {QLocale(QLocale::English, QLocale::UnitedStates), "13:00 PM", false, 0},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20", true, oa(2024, 1, 15, 10, 20)},
        {QLocale(QLocale::German, QLocale::Germany), "15.13.2024", false, 0},
        {QLocale(QLocale::German, QLocale::Germany), "10:20:61", false, 0},
        {QLocale::c(), "", false, 0},
        {QLocale::c(), "abc", false, 0},
        {QLocale::c(), "2024/01/15 10:20:30 extra", false, 0},
        // The lists' own form, in every locale.
        {QLocale(QLocale::German, QLocale::Germany), "2024/01/15 10:20:30", true, oa(2024, 1, 15, 10, 20, 30)},
        {QLocale(QLocale::German, QLocale::Germany), "2024.01.15 23:59:59", true, oa(2024, 1, 15, 23, 59, 59)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2024-02-29 00:00:00", true, oa(2024, 2, 29)},
        {QLocale(QLocale::English, QLocale::UnitedStates), "2023/02/29 00:00:00", false, 0},
        {QLocale::c(), "2024/01/15 24:00:00", false, 0},
        {QLocale::c(), "2024/01-15 10:20:30", false, 0},
        // The C locale writes dates year first, the short form with a two-digit year.
        {QLocale::c(), "2024/05/10 13:45", true, oa(2024, 5, 10, 13, 45)},
        {QLocale::c(), "24/05/10 0:05", true, oa(2024, 5, 10, 0, 5)},
    };
    for (const auto& c : cases) {
        LocaleGuard g(c.loc);
        // No expected value is negative, so a reader that reports success without writing its
        // result fails the comparison below.
        double v = -1;
        EXPECT_EQ(ParseDateTimeText(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            // One second is about 1.16e-5 of a day, so this tolerance (under a tenth of a
            // millisecond) absorbs rounding but still catches a result one second off.
            EXPECT_NEAR(v, c.value, 1e-9) << c.text;
        }
    }
}

TEST(DateText, IndexedTime)
{
    LocaleGuard g(QLocale(QLocale::Japanese, QLocale::Japan));
    // The answer is -1 for yes and 0 for no, so compare with 0 rather than with 1.
    EXPECT_EQ(IsIndexedTime("2024/01/15 10:20:30.3"), -1);
    EXPECT_EQ(IsIndexedTime("2024/01/15 10:20:30"), 0);
    EXPECT_EQ(IsIndexedTime("2024/01/15 10:20:30.x"), 0);
    EXPECT_EQ(IsIndexedTime("2024/1/5 1:2.3"), 0); // shorter than 16 characters
    EXPECT_EQ(IsIndexedTime("2024/01/15 99:20:30.3"), 0);
    EXPECT_NEAR(GetIndexedTimeDate("2024/01/15 10:20:30.3"), oa(2024, 1, 15, 10, 20, 30), 1e-9);
    // An unreadable date falls back to 25569, which is 1970-01-01 in this day count. The caller
    // gets an ordinary date and no sign of failure.
    EXPECT_EQ(GetIndexedTimeDate("no date.3"), 25569.0);
    EXPECT_EQ(GetIndexedTimeIndex("2024/01/15 10:20:30.3"), 3);
    // Index 0 is returned both for a suffix that is no number and for a missing one, so it does
    // not prove that the text carried an index.
    EXPECT_EQ(GetIndexedTimeIndex("abc.x"), 0);
    EXPECT_EQ(GetIndexedTimeIndex("abc"), 0);
}

// A locale that writes its dates with '.' reads the index after the last '.', not the day.
TEST(DateText, IndexedTimeWithDottedDates)
{
    LocaleGuard g(QLocale(QLocale::German, QLocale::Germany));
    // Splitting at the first '.' would give 01 as the index, and the rest would no longer be a
    // date.
    const QString t = QStringLiteral("15.01.2024 10:20:30.3");
    EXPECT_EQ(IsIndexedTime(t), -1);
    EXPECT_NEAR(GetIndexedTimeDate(t), oa(2024, 1, 15, 10, 20, 30), 1e-9);
    EXPECT_EQ(GetIndexedTimeIndex(t), 3);
    const TimeInstant r = ReadTimeInstant(t);
    EXPECT_TRUE(r.valid);
    EXPECT_NEAR(r.date, oa(2024, 1, 15, 10, 20, 30), 1e-9);
    EXPECT_EQ(r.msec, 300); // the digit counts tenths
}

TEST(DateText, IsTimeInRange)
{
    LocaleGuard g(QLocale(QLocale::Japanese, QLocale::Japan));
    const char* D = "2024/01/15 10:00:00";
    // Times compare by whole second first, then by index: .5 lies after an end of .4 in the same
    // second. With the ends reversed, a time between them gives 0, while one equal to the start
    // still gives -1. An unreadable time or start gives 0 instead of an error.
    struct Case { QString t, from, to; int16_t r; } cases[] = {
        {"2024/01/15 10:30:00", "2024/01/15 10:00:00", "2024/01/15 11:00:00", -1},
        {"2024/01/15 11:30:00", "2024/01/15 10:00:00", "2024/01/15 11:00:00", 0},
        {D, D, "2024/01/15 11:00:00", -1},                        // both ends belong to the period
        {"2024/01/15 11:00:00", D, "2024/01/15 11:00:00", -1},
        {QString(D) + ".2", QString(D) + ".3", "2024/01/15 11:00:00", 0}, // index before the start
        {QString(D) + ".3", QString(D) + ".3", "2024/01/15 11:00:00", -1},
        {QString(D) + ".2", QString(D) + ".1", QString(D) + ".3", -1},    // all three equal
        {QString(D) + ".4", QString(D) + ".1", QString(D) + ".3", 0},
        {QString(D) + ".5", "2024/01/15 09:00:00", QString(D) + ".4", 0},
        {D, QString(D) + ".1", "2024/01/15 11:00:00", 0},          // a plain text has index 0
        {"2024/01/15 10:30:00", "2024/01/15 11:00:00", D, 0},      // from after to
        {"2024/01/15 11:00:00", "2024/01/15 11:00:00", D, -1},
        {"garbage", D, D, 0}, {D, "garbage", D, 0}, {D, D, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTimeInRange(c.t, c.from, c.to), c.r)
            << c.t.toStdString() << " | " << c.from.toStdString() << " | " << c.to.toStdString();
}

// A time's fraction after the session's decimal sign, or after ".", reads as thousandths of its
// second in every session; elsewhere, or longer than three digits, it is no time.
TEST(DateText, FractionsOfASecondInEverySession)
{
    // The date holds the whole second only; the fraction comes back separately in msec. Digits are
    // filled up on the right to three places, so 5 is 500, 25 is 250 and 005 is 5. A time without
    // a date falls on day zero, 1899-12-30.
    struct Case { QLocale loc; const char* text; bool ok; double value; int msec; } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20:30,5", true, oa(2024, 1, 15, 10, 20, 30), 500},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20:30.5", true, oa(2024, 1, 15, 10, 20, 30), 500},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20:30,25", true, oa(2024, 1, 15, 10, 20, 30), 250},
        {QLocale(QLocale::German, QLocale::Germany), "10:20:30,005", true, oa(1899, 12, 30, 10, 20, 30), 5},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20,5", false, 0, 0},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20:30,", false, 0, 0},
        {QLocale(QLocale::German, QLocale::Germany), "15.01.2024 10:20:30,1234", false, 0, 0},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/01/15 10:20:30.25", true, oa(2024, 1, 15, 10, 20, 30), 250},
        {QLocale(QLocale::Japanese, QLocale::Japan), "2024/01/15 10:20:30.010", true, oa(2024, 1, 15, 10, 20, 30), 10},
        {QLocale::c(), "2024/01/15 10:20:30.999", true, oa(2024, 1, 15, 10, 20, 30), 999},
        {QLocale::c(), "2024/01/15 10:20:30,5", false, 0, 0},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), "2024. 01. 15 10:20:30.5", true, oa(2024, 1, 15, 10, 20, 30), 500},
        {QLocale(QLocale::Hungarian, QLocale::Hungary), "2024. 01. 15 10:20:30,5", true, oa(2024, 1, 15, 10, 20, 30), 500},
    };
    for (const auto& c : cases) {
        LocaleGuard g(c.loc);
        const TimeInstant r = ReadTimeInstant(QString::fromUtf8(c.text));
        EXPECT_EQ(r.valid, c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(r.date, c.value, 1e-9) << c.text;
            EXPECT_EQ(r.msec, c.msec) << c.text;
        }
    }
    // Records of a quarter-second file, written with one or two digits, keep their order.
    LocaleGuard g(QLocale(QLocale::German, QLocale::Germany));
    const QString d = QStringLiteral("15.01.2024 10:20:30");
    // Compared as plain integers, 25 would lie beyond 5 and the record would drop out; as
    // thousandths, 250 lies between 0 and 500.
    EXPECT_EQ(IsTimeInRange(d + ",25", d + ",0", d + ",5"), -1);
    EXPECT_EQ(IsTimeInRange(d + ",75", d + ",0", d + ",5"), 0);
    EXPECT_EQ(IsTimeInRange(d + ",5", d + ".3", d + ",75"), -1); // an indexed time's digit counts tenths
}
