/*
 * Checks a table of texts addressed by column, then row, both counted from 1. It is filled from
 * tab-separated UTF-8 or cell by cell, then saved and read back through its serialized bytes.
 * Access past the extents returns false, and a failed load keeps the former content.
 */
#include "platform/grid/texttable.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextTable, LoadsTabFileWithLineEndingsAndBom)
{
    testutil::TempDir dir;
    // The byte order mark must not end up in cell 1,1. CR LF and LF both end a row, the blank line
    // counts as row 4, and the last line has 4 fields: five rows, four columns.
    testutil::writeFile(dir.path("lang.txt"), "\xEF\xBB\xBF<<VD>>\r\n1\t\xE9\x96\x8B\xE3\x81\x8F\tOpen\r\n2\t\tSave\n\n4\tx\ty\tz");
    TextTable t;
    ASSERT_TRUE(t.LoadTabFile(dir.path("lang.txt")));
    EXPECT_EQ(t.MaxRows(), 5);
    EXPECT_EQ(t.MaxCols(), 4);
    EXPECT_EQ(t.text(1, 1), "<<VD>>");
    EXPECT_EQ(t.text(2, 2), QString::fromUtf8("\xE9\x96\x8B\xE3\x81\x8F"));
    EXPECT_EQ(t.text(3, 2), "Open");
    EXPECT_EQ(t.text(2, 3), "");
    EXPECT_EQ(t.text(3, 3), "Save");
    EXPECT_EQ(t.text(4, 5), "z");
    QString s = "x";
    EXPECT_TRUE(t.GetText(4, 2, s)); // inside the extents, no text
    EXPECT_TRUE(s.isEmpty());
    EXPECT_FALSE(t.GetText(5, 1, s));
    EXPECT_FALSE(t.GetText(1, 6, s));
    EXPECT_FALSE(t.LoadTabFile(dir.path("none.txt")));
    EXPECT_EQ(t.MaxRows(), 5); // unchanged after a failed load
}

TEST(TextTable, CountsGrowthAndRoundTrip)
{
    TextTable t(500, 4);
    EXPECT_EQ(t.DataRowCnt(), 0);
    EXPECT_TRUE(t.SetText(4, 3, "12.5"));
    EXPECT_TRUE(t.SetText(1, 7, "2026/01/02 10:00:00"));
    EXPECT_FALSE(t.SetText(5, 1, "x"));
    EXPECT_EQ(t.DataRowCnt(), 7);
    EXPECT_EQ(t.DataColCnt(), 4);
    t.SetTextGrowing(2, 900, "a\tb\nc");
    EXPECT_EQ(t.MaxRows(), 900);
    EXPECT_TRUE(t.SetMaxRows(t.DataRowCnt()));

    testutil::TempDir dir;
    ASSERT_TRUE(t.Save(dir.path("crlData.sys")));
    TextTable back;
    ASSERT_TRUE(back.Load(dir.path("crlData.sys")));
    EXPECT_EQ(back.Serialize(), t.Serialize());
    EXPECT_EQ(back.text(2, 900), "a\tb\nc");
    const QByteArray good = t.Serialize();
    // Every proper prefix must be refused without touching the table, which the read of cell 4,3
    // afterwards shows.
    for (qsizetype n = 0; n < good.size(); ++n)
        ASSERT_FALSE(back.Deserialize(good.left(n))) << n;
    EXPECT_EQ(back.text(4, 3), "12.5");
    t.SetMaxCols(1);
    EXPECT_EQ(t.DataColCnt(), 1);
    t.Reset(500, 4);
    EXPECT_EQ(t.DataRowCnt(), 0);
    EXPECT_EQ(t.MaxRows(), 500);
}
