// The per-window backup files: their bytes, names, empty and damaged files.
#include "tests/support/shellfixture.h"

#include "platform/le.h"
#include "trend/window/trendbackup.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Checks three kinds of backup file kept per trend window number: the 90-byte style record, the
// 2052-byte multi-scale table and the chart header in text lines. The binary records are filled,
// turned into bytes, examined at fixed offsets and sent through the write and read functions, so a
// layout change on either side shows up. The readers report through a result code, 0 when a record
// was read, and leave the caller's record as it was when the file gives nothing usable.
class BackupTest : public ShellFixture {};

TEST_F(BackupTest, FileNamesHaveNoLeadingZeros)
{
    for (int n : {1, 3, 10}) {
        EXPECT_EQ(QFileInfo(etc::TrendStylePath(n)).fileName(), QStringLiteral("TrndBak%1.sys").arg(n));
        EXPECT_EQ(QFileInfo(etc::MultiScalePath(n)).fileName(), QStringLiteral("MultiScaleBak%1.sys").arg(n));
        EXPECT_EQ(QFileInfo(etc::ChartHeaderPath(n)).fileName(), QStringLiteral("ChartHeader_%1.Dat").arg(n));
        EXPECT_TRUE(etc::TrendStylePath(n).startsWith(G.AppFolders[3]));
    }
}

TEST_F(BackupTest, TrendStyleRecordBytesFollowTheTable)
{
    TrendStyleRecord r;
    r.TrendChartType = 9;
    r.TrendAxesSwapped = -1;
    r.BarPanelKind = 1;
    r.BarPanelPosition = 4;
    r.BarChartType = 2;
    r.BarAxesSwapped = 0;
    r.PlotBackColor = {0x112233, 0x445566};
    r.AreaBackColor = {1, 2};
    r.XAxisLineColor = {3, 4};
    r.YAxisLineColor = {5, 6};
    // The top bit is set, so the stored int32_t is negative; the check at offset 44 casts back to
    // unsigned before comparing.
    r.ReadoutHeaderColor = int32_t(0x8000000F);
    r.ReadoutAreaColor = 7;
    r.ReadoutCellColor = 8;
    r.ChartBackColor = {9, 10};
    r.LegendShown = -1;
    r.LegendPosition = 1;
    r.LegendOrientation = 1;
    r.LegendBorderType = 4;
    r.LegendBackColor = 0xFFFFFF;
    r.LegendForeColor = -1;
    r.LegendBorderWidth = 2;
    r.YChannel = 1;
    r.Y2Channel = 2;
    r.Y2AxisLineColor = 0x0000FF;
    const QByteArray b = r.toBytes();
    ASSERT_EQ(b.size(), 90);
    platform::LeReader rd({reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())});
    auto i16 = [&](size_t off) { rd.seek(off); return rd.i16(); };
    auto i32 = [&](size_t off) { rd.seek(off); return rd.i32(); };
    EXPECT_EQ(i16(0), 9);
    EXPECT_EQ(i16(2), -1);
    EXPECT_EQ(i16(4), 1);
    EXPECT_EQ(i16(6), 4);
    EXPECT_EQ(i16(8), 2);
    // Six 16-bit fields fill bytes 0 to 11, so the colours begin at 12; each two-element colour
    // takes 8 bytes, which puts the next ones at 20, 28 and 36.
    EXPECT_EQ(i32(12), 0x112233);
    EXPECT_EQ(i32(16), 0x445566);
    EXPECT_EQ(i32(20), 1);
    EXPECT_EQ(i32(28), 3);
    EXPECT_EQ(i32(36), 5);
    EXPECT_EQ(uint32_t(i32(44)), 0x8000000Fu);
    EXPECT_EQ(i32(48), 7);
    EXPECT_EQ(i32(52), 8);
    EXPECT_EQ(i32(56), 9);
    EXPECT_EQ(i32(60), 10);
    EXPECT_EQ(i16(64), -1);
    EXPECT_EQ(i16(66), 1);
    EXPECT_EQ(i16(68), 1);
    EXPECT_EQ(i16(70), 4);
    EXPECT_EQ(i32(72), 0xFFFFFF);
    EXPECT_EQ(i32(76), -1);
    EXPECT_EQ(i16(80), 2);
    EXPECT_EQ(i16(82), 1);
    EXPECT_EQ(i16(84), 2);
    // The last colour starts at 86, no multiple of 4: the fields are packed without padding, and
    // 86 + 4 gives the 90 bytes of the record.
    EXPECT_EQ(i32(86), 0x0000FF);

    ASSERT_TRUE(etc::WriteTrendStyle(3, r));
    EXPECT_EQ(get("TrndBak3.sys"), b);
    TrendStyleRecord back;
    short result = -1;
    etc::ReadTrendStyle(3, back, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(back, r);
}

TEST_F(BackupTest, MissingEmptyShortAndUnreadableStyleFiles)
{
    TrendStyleRecord r;
    r.YChannel = 77;
    short result = -1;
    // Missing: created empty, nothing read.
    etc::ReadTrendStyle(7, r, result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(QFileInfo::exists(work("TrndBak7.sys")));
    EXPECT_EQ(QFileInfo(work("TrndBak7.sys")).size(), 0);
    EXPECT_EQ(r.YChannel, 77);
    // Shorter than a record: an error, the record unchanged.
    put("TrndBak7.sys", QByteArray(40, '\1'));
    etc::ReadTrendStyle(7, r, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(r.YChannel, 77);
    // A folder in the file's place cannot be read: an error, no crash.
    QDir(G.AppFolders[3]).mkdir("TrndBak8.sys");
    etc::ReadTrendStyle(8, r, result);
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(etc::WriteTrendStyle(8, r));
}

TEST_F(BackupTest, MultiScaleDefaultsOnFirstWriteAndBytesOfEntries)
{
    MultiScaleBackupRecord zero;
    // First write without a file: the defaults are written (and handed back).
    ASSERT_TRUE(etc::WriteMultiScale(2, zero));
    QByteArray b = get("MultiScaleBak2.sys");
    // Two leading 16-bit fields plus 128 entries of 16 bytes, each of two floats and four 16-bit
    // values: 4 + 128 * 16 = 2052.
    ASSERT_EQ(b.size(), 2052);
    platform::LeReader rd({reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())});
    EXPECT_EQ(rd.i16(), 0);
    EXPECT_EQ(rd.i16(), 0);
    for (int e = 1; e <= 128; ++e) {
        // Entries count from 1 but the file has no slot for entry 0, so entry 1 starts at 4 and
        // entry 2 at 20.
        rd.seek(size_t(4 + 16 * (e - 1)));
        EXPECT_EQ(rd.f32(), -10.0f);
        EXPECT_EQ(rd.f32(), 10.0f);
        EXPECT_EQ(rd.i16(), 1);
        EXPECT_EQ(rd.i16(), 4);
        EXPECT_EQ(rd.i16(), 5);
        EXPECT_EQ(rd.i16(), e <= 4 ? -1 : 0) << e;
    }
    // A later write of a zeroed record keeps it zero.
    MultiScaleBackupRecord z2;
    // A fresh record is needed because the first write put the defaults into the one passed to it;
    // now that the file exists, zeros are taken as real data.
    ASSERT_TRUE(etc::WriteMultiScale(2, z2));
    EXPECT_EQ(get("MultiScaleBak2.sys"), QByteArray(2052, '\0'));

    MultiScaleBackupRecord r;
    r.ScaleType = 2;
    r.SelectShown = -1;
    // The last entry proves the far end of the table: it starts at 4 + 16 * 127 = 2036, and its
    // shown flag, 14 bytes in, is the final two bytes of the file.
    r.Entries[128] = {1.5f, 2.5f, 3, 4, 5, -1};
    ASSERT_TRUE(etc::WriteMultiScale(2, r));
    MultiScaleBackupRecord back;
    short result = -1;
    etc::ReadMultiScale(2, back, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(back, r);
    b = get("MultiScaleBak2.sys");
    platform::LeReader r2({reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())});
    r2.seek(4 + 16 * 127);
    EXPECT_EQ(r2.f32(), 1.5f);
    r2.seek(4 + 16 * 127 + 14);
    EXPECT_EQ(r2.i16(), -1);
}

// The style reader answers 2 for a short or unreadable file; this one answers 1 for a missing, a
// short and an unreadable file alike.
TEST_F(BackupTest, MultiScaleReaderTreatsBadFilesAsMissing)
{
    MultiScaleBackupRecord r;
    r.ScaleType = 1;
    short result = -1;
    etc::ReadMultiScale(5, r, result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(QFileInfo::exists(work("MultiScaleBak5.sys")));
    put("MultiScaleBak5.sys", QByteArray(100, '\7'));
    etc::ReadMultiScale(5, r, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(r.ScaleType, 1);
    QDir(G.AppFolders[3]).mkdir("MultiScaleBak6.sys");
    etc::ReadMultiScale(6, r, result);
    EXPECT_EQ(result, 1);
}

TEST_F(BackupTest, ChartHeaderLinesAndPartialReads)
{
    ChartHeaderRecord h;
    h.Text = QStringLiteral("Furnace 2");
    h.BorderType = 4;
    h.BorderWidth = 2;
    h.BackColor = 0xFFFFFF;
    h.ForeColor = -1;
    // A non-negative number is printed with a blank in the place of the sign, a negative one with
    // its minus, and both with a trailing blank; the text line goes out as it is.
    EXPECT_EQ(etc::ChartHeaderBytes(h), QByteArray("Furnace 2\r\n 4 \r\n 2 \r\n 16777215 \r\n-1 \r\n"));
    ChartHeaderRecord back;
    EXPECT_EQ(etc::ParseChartHeader(etc::ChartHeaderBytes(h), back), 5);
    EXPECT_EQ(back.Text, h.Text);
    EXPECT_EQ(back.ForeColor, -1);
    EXPECT_EQ(back.BackColor, 0xFFFFFF);

    // The parser returns how many fields it set. BorderWidth is the third, hence its 99 must
    // survive whenever fewer than three were set.
    const struct {
        const char* bytes;
        int set;
    } cases[] = {
        {"", 0},
        {"Title only\r\n", 1},
        {"T\r\n 3 \r\n", 2},
        {"T\r\n 3 \r\nxx\r\n 5 \r\n 6 \r\n", 2}, // a line that is no number stops the reading
        {"T\n 3 \n 4 \n 5 \n 6 \n", 5},
    };
    for (const auto& c : cases) {
        ChartHeaderRecord r;
        r.BorderWidth = 99;
        EXPECT_EQ(etc::ParseChartHeader(QByteArray(c.bytes), r), c.set) << c.bytes;
        if (c.set < 3) {
            EXPECT_EQ(r.BorderWidth, 99) << c.bytes;
        }
    }
    EXPECT_EQ(etc::PrintNumber(0), QStringLiteral(" 0 "));
    EXPECT_EQ(etc::PrintNumber(-12), QStringLiteral("-12 "));
}

} // namespace
