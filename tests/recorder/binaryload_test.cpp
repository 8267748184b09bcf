// The binary file-list load without a window: routing, time base, joins, instrument columns,
// placement, counts, markers and events, and the files it refuses.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/binaryload.h"
#include "tests/gen/headergen.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/loadwindow.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace recorder;
using gen::Sample;
using gen::VdPlan;

namespace {

// Builds small recorder files on disk, loads them through LoadBinaryFileList with no window open,
// and checks the result and what landed in the grid. A test shapes a plan with file(), adjusts it,
// and gets a path from write(). Window::load then passes the paths, the inherited target and the
// hooks to the loader, and cell() reads values back as the grid's text. A Window keeps its grid,
// markers and poll count between loads, so a test that loads twice into one Window also checks
// that the second load replaces what the first left.
struct Window : testsupport::LoadWindow {
    std::vector<vd::VdMarker> markers;
    int polls = 0;
    // Polls count up from 1, so -1 matches none of them and the load is not cancelled unless a
    // test sets this.
    int cancelAt = -1;
    double lastProgress = -1;
    BinaryLoadHooks hooks()
    {
        // The lambdas hold this, so the hooks are good only while this Window lives and stays in
        // place. load() builds a new set for each call.
        BinaryLoadHooks h;
        // Exactly one poll answers true, the one whose number equals cancelAt. The count carries
        // over into a second load on the same Window.
        h.Poll = [this] { return ++polls == cancelAt; };
        h.Progress = [this](double p) { lastProgress = p; };
        h.ResetMarkers = [this] { markers.clear(); };
        h.AddMarker = [this](const vd::VdMarker& m) { markers.push_back(m); };
        return h;
    }
    BinaryLoadResult load(const QStringList& files) { return LoadBinaryFileList(files, target, hooks()); }
};

// A file of `channels` fixed-point channels (one decimal): value = 1000 x file + 10 x record +
// channel, all 0-based.
VdPlan file(const QByteArray& magic, const QString& instrument, int channels, int records, int fileNo,
            int h, int mi, int s, int tenths = 0)
{
    VdPlan v;
    v.magic = magic;
    v.instrumentName = instrument;
    for (int c = 0; c < channels; ++c)
        v.addChannel(gen::ChannelPlan::fixed(QStringLiteral("%1%2").arg(instrument).arg(c + 1), "V", 1));
    // The start's fraction is in tenths of a second: 4 must come back as a StartMsec of 400.
    v.setStart(2024, 5, 6, h, mi, s, uint8_t(tenths));
    v.interval = 10; // one second
    // fileNo is captured by value because the plan keeps the lambda after file() has returned.
    // Example: file 1, record 6, channel 1 gives raw 1061, shown as 106.1 with one decimal.
    v.setRecords(records, [fileNo](int32_t r, int32_t c) {
        // Only the first record carries alarms, so a test can tell an alarm cell that was read
        // from one that is merely filled. The cast to 16 bits wraps past 65535, which one channel
        // reaches at record 6554, so long files are checked by their counts, not their values.
        return Sample::raw(uint16_t(1000 * fileNo + 10 * r + c), r == 0 ? gen::alarmByte(1, 2) : 0);
    });
    return v;
}

QString write(testutil::TempDir& d, const QString& name, const VdPlan& s)
{
    const QString p = d.path(name);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // After a failed write the path is still returned and the test goes on.
    EXPECT_TRUE(gen::writeVd(p, s));
    return p;
}

// The value cell of record `row`, column (channel) `col`, as a number (raw / 10).
QString cell(const Window& w, int col, int row) { return w.grid.text(2 * col, row); }

} // namespace

TEST(BinaryLoad, OneFileSetsTheWindow)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    VdPlan s = file("VD2 ", "A", 3, 25, 0, 9, 30, 0, 4);
    // The interval is in tenths of a second, so 5 must come back as 500 ms.
    s.interval = 5;
    s.markers = {{gen::recorderSeconds(2024, 5, 6, 9, 30, 5), 0, "PUMP ON", {}, 7}};
    Window w;
    const BinaryLoadResult r = w.load({write(d, "first.vd2", s)});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 25);
    EXPECT_EQ(r.DisplayRecordCount, 25);
    EXPECT_EQ(r.ScrollScale, 25);
    EXPECT_EQ(r.ChannelCount, 3);
    EXPECT_EQ(r.SourceChannelCount, 3);
    EXPECT_FALSE(r.ExponentCoded);
    EXPECT_TRUE(r.ShortFiles.isEmpty());
    EXPECT_EQ(w.caption, QStringLiteral("first.vd2"));
    EXPECT_EQ(w.magic, QStringLiteral("VD2 "));
    EXPECT_EQ(w.timeBase.SampleInterval, 500);
    EXPECT_EQ(w.timeBase.StartMsec, 400);
    // StartTime holds whole seconds only; the 400 ms are kept apart in StartMsec.
    EXPECT_DOUBLE_EQ(w.timeBase.StartTime, etc::SecondsToDate(gen::recorderSeconds(2024, 5, 6, 9, 30, 0)));
    EXPECT_EQ(w.grid.MaxRows(), 25);
    EXPECT_EQ(w.grid.MaxCols(), 6);
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("0.0"));
    // Grid rows and channels count from 1, the plan's from 0: row 25 of channel 3 is record 24,
    // channel 2, raw 242.
    EXPECT_EQ(cell(w, 3, 25), QStringLiteral("24.2"));
    // Each channel takes two grid columns, alarms in the odd one and the value in the even one.
    // Column 1 is thus channel 1's alarms: set in the first record, all zero in the second.
    EXPECT_EQ(w.grid.text(1, 1), QStringLiteral("1200"));
    EXPECT_EQ(w.grid.text(1, 2), QStringLiteral("0000"));
    EXPECT_EQ(w.channels[2].Tag.trimmed(), QStringLiteral("A2"));
    EXPECT_EQ(w.channels[2].Unit.trimmed(), QStringLiteral("V"));
    ASSERT_EQ(w.markers.size(), 1u);
    EXPECT_EQ(w.markers[0].Text, QStringLiteral("PUMP ON"));
    EXPECT_DOUBLE_EQ(w.lastProgress, 50.0);
    EXPECT_EQ(w.marks.HasMarks, 0);
}

TEST(BinaryLoad, JoinAtTheLastRecordOrAtOwnStart)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    const QString a = write(d, "a.vd2", file("VD2 ", "A", 2, 100, 0, 10, 0, 0));
    struct Case {
        int h, mi, s;
        // The 1-based grid row where the second file's first record must land. A start 98, 99 or
        // 100 s after the first file's start gives row 100, the row of the last record. From 101 s
        // on, the file goes to its own place, offset plus one: 101 s gives row 102, 300 s gives
        // row 301.
        int firstRow;
    };
    // The last record of the first file is at 10:01:39.
    const Case cases[] = {{10, 1, 40, 100}, {10, 1, 38, 100}, {10, 1, 39, 100}, {10, 1, 41, 102},
                          {10, 5, 0, 301}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstRow);
        const QString b = write(d, "b.vd2", file("VD2 ", "A", 2, 7, 1, c.h, c.mi, c.s));
        Window w;
        const BinaryLoadResult r = w.load({a, b});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
        EXPECT_EQ(r.RecordCount, c.firstRow + 6);
        EXPECT_EQ(r.ChannelCount, 2);
        // On a join the second file's first record replaces the last one of the first file: row
        // 100 shows 100.0, no longer 99.0.
        EXPECT_EQ(cell(w, 1, c.firstRow), QStringLiteral("100.0"));
        EXPECT_EQ(cell(w, 2, c.firstRow + 6), QStringLiteral("106.1"));
        if (c.firstRow > 100) {
            EXPECT_EQ(cell(w, 1, 100), QStringLiteral("99.0"));
        }
        // Rows between the two files stay empty and are not filled from either side.
        if (c.firstRow > 101) {
            EXPECT_EQ(cell(w, 1, 101), QString());
        }
    }
}

TEST(BinaryLoad, InstrumentsGetTheirOwnColumns)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // A, X, A, Y: offsets 0, 4, 0 and 4 + 4 + 4.
    const QStringList files = {write(d, "1.vd2", file("VD2 ", "A", 4, 10, 0, 8, 0, 0)),
                               write(d, "2.vd2", file("VD2 ", "X", 4, 10, 1, 8, 0, 0)),
                               write(d, "3.vd2", file("VD2 ", "A", 4, 10, 2, 8, 0, 10)),
                               write(d, "4.vd2", file("VD2 ", "Y", 4, 10, 3, 8, 0, 0))};
    Window w;
    BinaryLoadResult r = w.load(files.mid(0, 2));
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.ChannelCount, 8);
    EXPECT_EQ(w.grid.MaxCols(), 16);
    EXPECT_EQ(cell(w, 5, 1), QStringLiteral("100.0"));
    EXPECT_EQ(w.channels[5].Tag.trimmed(), QStringLiteral("X1"));

    r = w.load(files);
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.ChannelCount, 16);
    // The third file lands on row 10, so its ten records end at row 19, not 20.
    EXPECT_EQ(r.RecordCount, 19);
    // The third file joins the first's columns at its last record (08:00:09, a second before).
    EXPECT_EQ(cell(w, 1, 10), QStringLiteral("200.0"));
    EXPECT_EQ(cell(w, 13, 1), QStringLiteral("300.0")); // Y after the columns of files 1..3
    // The third file's values go to A's columns 1 to 4, yet its four channels still count towards
    // the offset of the next new instrument. Channels 9 to 12 therefore stay empty and Y begins at
    // 13.
    EXPECT_EQ(cell(w, 9, 1), QString());
    EXPECT_EQ(w.channels[13].Tag.trimmed(), QStringLiteral("Y1"));
}

TEST(BinaryLoad, WindowLimitsAndCounts)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // Seven instruments of 56 channels: the grid is cut at 372 channels.
    QStringList files;
    for (int i = 0; i < 7; ++i)
        files << write(d, QStringLiteral("%1.vd3").arg(i), file("VD3 ", QStringLiteral("I%1").arg(i), 56, 3, i, 8, 0, 0));
    Window w;
    BinaryLoadResult r = w.load(files);
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.ChannelCount, 372);
    EXPECT_EQ(w.grid.MaxCols(), 744);
    // Six files fill channels 1 to 336, which leaves 36 of the seventh's 56. Its record 2, channel
    // 35 is raw 6000 + 20 + 35 = 6055.
    EXPECT_EQ(cell(w, 372, 3), QStringLiteral("605.5")); // channel 36 of the seventh file

    // 40,000 records scroll in 32,767 steps.
    Window big;
    r = big.load({write(d, "big.vd2", file("VD2 ", "A", 1, 40000, 0, 0, 0, 0))});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 40000);
    EXPECT_EQ(r.ScrollScale, 32767);
}

TEST(BinaryLoad, PastTheWindowLimitsIsRefusedBeforeTheStoreGrows)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // Seven instruments of 56 channels (cut at 372) at 08:00:00, a second a record; the last
    // starts 96,772 s later on its own row: 96,775 rows x 372 channels pass 36,000,000 values.
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << write(d, QStringLiteral("%1.vd3").arg(i), file("VD3 ", QStringLiteral("I%1").arg(i), 56, 3, i, 8, 0, 0));
    VdPlan last = file("VD3 ", "I6", 56, 3, 6, 8, 0, 0);
    last.setStart(2024, 5, 7, 10, 52, 52);
    files << write(d, QStringLiteral("6.vd3"), last);
    Window w;
    BinaryLoadResult r = w.load(files);
    EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
    // 96,775 x 372 is 36,000,300. One row fewer would give 35,999,928 and fit, so the case sits
    // right at the limit.
    EXPECT_EQ(r.Message, 578);
    EXPECT_EQ(r.Reason, 0);
    EXPECT_EQ(r.FileName, files.last());
    // The first six files need three rows. More would mean the grid had grown before the limit was
    // checked.
    EXPECT_LE(w.grid.DataRowCnt(), 3);

    // 3,600,000 records are refused even on one channel.
    VdPlan far = file("VD2 ", "A", 1, 2, 1, 8, 0, 0);
    far.setStart(2024, 6, 17, 0, 0, 0); // 3,600,000 s after the first file's start
    Window one;
    const QString farPath = write(d, "far.vd2", far);
    // On one channel this is about 3.6 million values, far below 36,000,000, so only the limit on
    // records can refuse it.
    r = one.load({write(d, "a.vd2", file("VD2 ", "A", 1, 2, 0, 8, 0, 0)), farPath});
    EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
    EXPECT_EQ(r.Message, 578);
    EXPECT_EQ(r.FileName, farPath);
    EXPECT_LE(one.grid.DataRowCnt(), 2);
}

TEST(BinaryLoad, EventsOfAZtfNamedFile)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    VdPlan s = file("VD3 ", "A", 2, 120, 0, 7, 0, 0);
    gen::VdEventPlan e;
    e.field0 = uint32_t(gen::recorderSeconds(2024, 5, 6, 7, 0, 30));
    e.link = 0;
    e.orientation = 2;
    s.events = {e};
    Window w;
    BinaryLoadResult r = w.load({write(d, "old.ztf", s)});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 300);
    EXPECT_EQ(r.DisplayRecordCount, 300);
    // The grid keeps the 120 rows of data; the count of 300 does not add rows.
    EXPECT_EQ(w.grid.MaxRows(), 120);
    EXPECT_EQ(w.marks.HasMarks, -1);
    EXPECT_EQ(w.marks.MarkCount, 1);
    EXPECT_EQ(w.marks.Orientation, 2);

    // Under another extension the counts stay those of the data.
    r = w.load({write(d, "old.vd3", s)});
    EXPECT_EQ(r.RecordCount, 120);
    EXPECT_EQ(r.DisplayRecordCount, 120);
}

TEST(BinaryLoad, Routing)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    const QString vd = write(d, "a.vd2", file("VD2 ", "A", 2, 5, 0, 1, 0, 0));
    gen::ZtfPlan z;
    z.addChannel(gen::ChannelPlan::fixed("T", "C", 1));
    z.setStart(2024, 5, 6, 1, 0, 5);
    z.recordCount = 3;
    // The name says vd2 but the content is written by writeZtf, so the routing has to look into
    // the file and not only at its extension.
    const QString masked = d.path("b.vd2");
    ASSERT_TRUE(gen::writeZtf(masked, z));
    const QString t5w = d.path("c.t5w");
    ASSERT_TRUE(gen::writeBytes(t5w, gen::buildT5w({})));

    Window w;
    // Neither this file nor x.dnd is ever written, so both must be routed by extension alone, here
    // in mixed case.
    EXPECT_EQ(w.load({d.path("view.VdB")}).End, BinaryLoadEnd::SavedView);
    EXPECT_EQ(w.caption, QString());
    EXPECT_EQ(w.load({d.path("x.dnd")}).End, BinaryLoadEnd::ToDndLoader);
    // A masked file anywhere in the list hands the whole list on.
    EXPECT_EQ(w.load({vd, masked}).End, BinaryLoadEnd::ToZtfLoader);
    // Every binary family has its loader now.
    const BinaryLoadResult r = w.load({t5w});
    // Only the reason is checked, since a T5W file built from an empty plan need not load.
    EXPECT_NE(r.Reason, binarytext::kNotAvailable);
    EXPECT_EQ(BinaryFamilyOf("QN11"), FamilyQn1);
    EXPECT_EQ(BinaryFamilyOf("HG5x"), FamilyT5w);
    EXPECT_EQ(BinaryFamilyOf("vd2 "), FamilyZtfOld);
}

TEST(BinaryLoad, DamagedFilesEndTheLoad)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    const QString good = write(d, "good.vd2", file("VD2 ", "A", 2, 5, 0, 12, 0, 0));
    struct Case {
        const char* name;
        std::function<void(VdPlan&)> change;
        int reason;
    };
    const std::vector<Case> cases = {
        {"record size", [](VdPlan& s) { s.recordSize = 12; }, binarytext::kRecordSize},
        {"header length", [](VdPlan& s) { s.headerLength = 10; }, binarytext::kDamaged},
        {"decimals", [](VdPlan& s) { s.channels[0].decimals = 6; }, binarytext::kDecimals},
        {"cut header", [](VdPlan& s) { s.truncateTo = 1000; }, binarytext::kDamaged},
        {"before the first file", [](VdPlan& s) { s.setStart(2024, 5, 6, 11, 0, 0); }, binarytext::kBeforeStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unchanged, this file would follow the good one at 12:00:30, so each failure comes from
        // the one change made to it.
        VdPlan s = file("VD2 ", "A", 2, 5, 1, 12, 0, 30);
        c.change(s);
        const QString bad = write(d, "bad.vd2", s);
        Window w;
        // The good file comes first, so the result must name the second file and not simply the
        // head of the list.
        const BinaryLoadResult r = w.load({good, bad});
        EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
        EXPECT_EQ(r.Message, binarytext::kError);
        EXPECT_EQ(r.Reason, c.reason);
        EXPECT_EQ(r.FileName, bad);
    }
    Window w;
    const BinaryLoadResult r = w.load({d.path("missing.vd2")});
    EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
    EXPECT_EQ(r.Reason, binarytext::kUnreadable);
    // The first file's interval of 0 could not place any record.
    VdPlan zero = file("VD2 ", "A", 2, 5, 0, 12, 0, 0);
    zero.interval = 0;
    EXPECT_EQ(w.load({write(d, "zero.vd2", zero)}).Reason, binarytext::kDamaged);
}

TEST(BinaryLoad, TruncatedFileShowsOnlyWholeRecords)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    VdPlan s = file("VD2 ", "A", 2, 10, 0, 12, 0, 0);
    // A record of two channels takes 8 bytes. The cut leaves six whole records and 3 bytes of the
    // seventh, which must not be shown.
    s.truncateTo = gen::vdOffsets(s).records + 8 * 6 + 3;
    const QString p = write(d, "cut.vd2", s);
    Window w;
    const BinaryLoadResult r = w.load({p});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 6);
    // A short file is no failure: the load ends as Loaded and lists the path here.
    EXPECT_EQ(r.ShortFiles, QStringList{p});
    EXPECT_EQ(cell(w, 2, 6), QStringLiteral("5.1"));
    EXPECT_EQ(cell(w, 1, 7), QString());
}

TEST(BinaryLoad, CancelEndsAtThePoll)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    const QString p = write(d, "a.vd2", file("VD2 ", "A", 2, 50, 0, 12, 0, 0));
    Window w;
    // This relies on a load of 50 records polling at least ten times; with fewer polls it would
    // end as Loaded.
    w.cancelAt = 10;
    EXPECT_EQ(w.load({p}).End, BinaryLoadEnd::Cancelled);
}

TEST(BinaryLoad, PlacementUnderAnotherDateOrder)
{
    RecorderEnvGuard env;
    RecorderLocale loc;
    loc.dateSep = QStringLiteral(".");
    // Day and month are both below 13, so a mixed-up order would still give valid dates: 6 and 7
    // May would turn into 5 June and 5 July, 30 days apart, and the join would be lost.
    loc.longDateFormat = QStringLiteral("DD/MM/YYYY");
    loc.shortDateFormat = QStringLiteral("DD/MM/YY");
    loc.timeSep = u'.';
    loc.decimalSep = u',';
    setLocale(loc);
    testutil::TempDir d;
    const QString a = write(d, "a.vd2", file("VD2 ", "A", 2, 100, 0, 23, 59, 0));
    VdPlan next = file("VD2 ", "A", 2, 7, 1, 0, 0, 0);
    next.setStart(2024, 5, 7, 0, 0, 40); // the next day, a second after the first file's end
    const QString b = write(d, "b.vd2", next);
    Window w;
    const BinaryLoadResult r = w.load({a, b});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    // The second file starts 100 s after the first and joins at row 100, so its seven records end
    // at row 106.
    EXPECT_EQ(r.RecordCount, 106);
    EXPECT_EQ(cell(w, 1, 100), QStringLiteral("100,0")); // the user's decimal separator
    EXPECT_EQ(cell(w, 2, 99), QStringLiteral("98,1"));
}
