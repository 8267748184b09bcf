/*
 * Table-driven checks for turning FTP server output into usable values: single listing lines,
 * whole listings, the filter for plain file names, and the host address normaliser. The listing
 * parsers take the current date as an argument, so the expected years do not depend on the clock
 * of the machine running the tests. Each table pairs an input with its expected result, and
 * refused inputs sit beside accepted ones.
 */
#include "platform/ftp/ftplist.h"
#include "platform/ftp/ftpsession.h"

#include <gtest/gtest.h>

using platform::ftp::ListEntry;
using platform::ftp::parseListing;
using platform::ftp::parseListLine;

TEST(FtpListing, LinesOfBothLayouts)
{
    // Supplies the year for lines that show only month, day and time. With this date, Jan 02 and
    // Dec 12 20:40 fall in 2026, while Dec 14 is two days ahead and becomes 2025.
    const QDate today(2026, 12, 12);
    const struct {
        const char* line;
        bool entry;
        const char* name;
        // Must be 64 bits wide: 4294967296 is 2^32 and would wrap to 0 in 32 bits. The row with
        // twenty nines exceeds even 64 bits, and there the whole line is refused.
        qint64 size;
        bool dir;
        // Built from a date and a time. Lines that give a year in place of a time expect midnight.
        QDateTime date;
    } cases[] = {
        {"drwxr-xr-x   2 owner    group        4096 Jan 02 10:20 name", true, "name", 4096, true,
         {{2026, 1, 2}, {10, 20}}},
        {"-rw-r--r--   1 owner    group  4294967296 Dec 12 20:40 big.ZTF", true, "big.ZTF", 4294967296LL, false,
         {{2026, 12, 12}, {20, 40}}},
        // A date without a year more than a day ahead belongs to last year.
        {"-rw-r--r--   1 o g 1 Dec 14 08:00 late", true, "late", 1, false, {{2025, 12, 14}, {8, 0}}},
        {"-rw-r--r--   1 o g 3000000000 Mar 05  2024 old file.wjf", true, "old file.wjf", 3000000000LL, false,
         {{2024, 3, 5}, {0, 0}}},
        {"-rw-r--r-- 1 ftp 7 Feb 29  2024 noowner", true, "noowner", 7, false, {{2024, 2, 29}, {0, 0}}},
        {"lrwxrwxrwx   1 o g 11 Jan 02 10:20 link -> target", true, "link", 11, false, {{2026, 1, 2}, {10, 20}}},
        {"-rw-r--r--   1 o g 5 Jan 02 10:20   two  blanks ", true, "two  blanks ", 5, false,
         {{2026, 1, 2}, {10, 20}}},
        {"01-02-24  10:20AM       <DIR>          folder", true, "folder", 0, true, {{2024, 1, 2}, {10, 20}}},
        {"12-31-99  12:05PM                12345 a b.txt", true, "a b.txt", 12345, false, {{1999, 12, 31}, {12, 5}}},
        {"07-04-2025  00:30  9 x", true, "x", 9, false, {{2025, 7, 4}, {0, 30}}},
        {"01-02-24  12:00AM  1 midnight", true, "midnight", 1, false, {{2024, 1, 2}, {0, 0}}},
        {"total 12", false, "", 0, false, {}},
        {"230-Welcome to the recorder", false, "", 0, false, {}},
        {"", false, "", 0, false, {}},
        {"-rw-r--r--   1 o g 99999999999999999999 Jan 02 10:20 huge", false, "", 0, false, {}},
        {"-rw-r--r--   1 o g 12 Feb 30 10:20 badday", false, "", 0, false, {}},
        {"-rw-r--r--   1 o g 12 Jan 02 25:20 badhour", false, "", 0, false, {}},
        {"-rw-r--r--   1 o g 12 Jan 02 10:20", false, "", 0, false, {}},
        {"13-02-24  10:20AM  1 badmonth", false, "", 0, false, {}},
    };
    for (const auto& c : cases) {
        ListEntry e;
        // An ASSERT ends the whole test at the first mismatch, so rows after a failing one are not
        // run.
        ASSERT_EQ(parseListLine(c.line, today, e), c.entry) << c.line;
        // For refused lines only the return value counts; whatever the parser left in the entry is
        // not checked.
        if (!c.entry)
            continue;
        // Inner and trailing blanks belong to the name, but a link's " -> target" part does not.
        EXPECT_EQ(e.rawName, QByteArray(c.name)) << c.line;
        EXPECT_EQ(e.size, c.size) << c.line;
        EXPECT_EQ(e.isDir, c.dir) << c.line;
        // The listed calendar value, whatever the machine's zone makes of it.
        EXPECT_EQ(e.date.date(), c.date.date()) << c.line;
        // Covers the 12-hour edge cases: 12:05PM stays 12:05, 12:00AM becomes 00:00, and 00:30
        // without a suffix is taken as it stands.
        EXPECT_EQ(e.date.time(), c.date.time()) << c.line;
        EXPECT_EQ(e.date.timeSpec(), Qt::UTC) << c.line;
    }
}

TEST(FtpListing, WholeListingSkipsBannersDotsAndKeepsOrder)
{
    // Mixes CRLF and bare LF endings and leaves the last line unterminated; a carriage return left
    // on would show up as a name like "c\r".
    const QByteArray listing = "total 3\r\n"
                               "drwxr-xr-x 2 o g 0 Jan 02 10:20 .\r\n"
                               "drwxr-xr-x 2 o g 0 Jan 02 10:20 ..\r\n"
                               "-rw-r--r-- 1 o g 3 Jan 02 10:20 c\r\n"
                               "garbage line\n"
                               "-rw-r--r-- 1 o g 1 Jan 02 10:20 a\n"
                               "-rw-r--r-- 1 o g 2 Jan 02 10:20 \xe7\x82\x89\r\n"
                               "-rw-r--r-- 1 o g 2 Jan 02 10:20 no-newline";
    const auto entries = parseListing(listing, QDate(2026, 12, 12));
    // Eight lines minus the total, the two dot entries and the garbage leaves four. ASSERT guards
    // the indexing below.
    ASSERT_EQ(entries.size(), 4u);
    // "c" before "a" shows that server order is kept rather than sorted.
    EXPECT_EQ(entries[0].rawName, "c");
    EXPECT_EQ(entries[1].rawName, "a");
    EXPECT_EQ(entries[2].rawName, "\xe7\x82\x89");
    EXPECT_EQ(entries[3].rawName, "no-newline");
    EXPECT_TRUE(parseListing("", QDate(2026, 1, 1)).empty());
}

TEST(FtpListing, PlainNames)
{
    const struct {
        // A byte array with an explicit length can hold the embedded zero byte of "a\0b"; a plain
        // C string would end at "a".
        QByteArray name;
        bool plain;
    } cases[] = {
        {"a.ZTF", true},       {".hidden", true},      {"with blank", true}, {"\xe7\x82\x89", true},
        {"", false},           {".", false},           {"..", false},        {"../x", false},
        {"a/b", false},        {"a\\b", false},        {QByteArray("a\0b", 3), false},
        {"a\rb", false},       {"a\nb", false},        {"\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ftp::isPlainName(c.name), c.plain) << c.name.toHex().constData();
}

TEST(FtpListing, AddressesAsDecimalParts)
{
    const struct {
        const char* in;
        // Padded parts are read as decimal, so 010 gives 10 and not octal 8.
        const char* out; // nullptr: refused
    } cases[] = {
        {"192.168.1.10", "192.168.1.10"},
        {"192.168.  1. 10", "192.168.1.10"},
        {"010.001.000.009", "10.1.0.9"},
        {"127.0.0.1", "127.0.0.1"},
        {"   .   .   .   ", nullptr},
        {"0.0.0.0", nullptr},
        {"000.  0.0.00", nullptr},
        {"1.2.3", nullptr},
        {"1.2.3.4.5", nullptr},
        {"1.2.256.4", nullptr},
        {"1.2. .4", nullptr},
        {"1 2.3.4.5", nullptr},
        {"localhost", "localhost"},
        {"rec-01.plant", "rec-01.plant"},
        {"a b", nullptr},
        {"host/../x", nullptr},
        {"-x", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = platform::ftp::normaliseHost(QString::fromLatin1(c.in));
        // In the accepted case "?" stands in for a missing result; it matches no expected value,
        // so an unexpected refusal fails the comparison instead of throwing.
        if (!c.out)
            EXPECT_FALSE(r.has_value()) << c.in;
        else
            EXPECT_EQ(r.value_or("?"), QByteArray(c.out)) << c.in;
    }
}
