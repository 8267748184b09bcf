/*
 * Builds ztf files from plans, decodes them and checks the rows the readers make of their markers,
 * audit records and alarms. The fixture resets its tables with begin() once per load, and
 * readFile() then appends one file at a time, so rows of several files add up while a new load
 * drops the earlier ones. Further tests turn the marker grid into comments and run the same
 * reading steps through the window's own tables.
 */
#include "alarmaudit/clsAlmSmry.h"
#include "alarmaudit/fileevents.h"
#include "alarmaudit/ztfevents.h"
#include "parameters/clsVDS.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "common/TextTable.h"
#include "tests/alarmaudit/eventfixture.h"
#include "tests/gen/ztfgen.h"

using recorder::ztf::ZtfError;
using recorder::ztf::ZtfFile;

namespace {

// The tables live as long as one test, since the framework builds a new fixture for each. The load
// state is shared by begin() and the audit and alarm readers, so begin() has to run before the
// first readFile().
struct ZtfEvents : EventFixture {
    TextTable grid;
    std::vector<AuditRecord> audits;
    clsAlmSmry alarms;
    clsVDS texts;
    ztfevents::EventLoad load;

    static gen::ZtfPlan plan(int y = 2024, int mo = 3, int d = 1)
    {
        gen::ZtfPlan s;
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T1"), QStringLiteral("C"), 1));
        s.setStart(y, mo, d, 8, 0, 0);
        s.interval = 10; // one second
        s.setRecords(600, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
        return s;
    }
    // Returns nothing because ASSERT_EQ needs a void function; the decoded file comes back through
    // z.
    static void decode(ZtfFile& z, const gen::ZtfPlan& s) { ASSERT_EQ(z.load(gen::buildZtf(s)), ZtfError::None); }
    // One file of a load, in the loader's order: markers, audit records, alarm summary.
    void readFile(const gen::ZtfPlan& s)
    {
        ZtfFile z;
        decode(z, s);
        ztfevents::ReadMarkers(z, grid);
        ztfevents::ReadAuditRecords(z, load, audits, texts);
        ztfevents::ReadAlarmSummary(z, load, alarms);
    }
    void begin() { ztfevents::BeginLoad(load, grid, audits, alarms); }
};

TEST_F(ZtfEvents, MarkerRowsAcrossFiles)
{
    // The second marker field counts tenths of a second and is shown in milliseconds, so 5 becomes
    // "500". The grid is addressed as column, then row, both from 1: Text(3, 2) is the text of the
    // second marker.
    gen::ZtfPlan a = plan();
    a.markers.push_back({a.start + 10, 5, QStringLiteral("Batch start"), {}, 7});
    a.markers.push_back({a.start + 70, 0, QStringLiteral("Valve open"), {}, 14});
    gen::ZtfPlan b = plan();
    b.markers.push_back({b.start + 5, 2, QStringLiteral("Second file"), {}, 100000});
    begin();
    grid.SetText(1, 3, QStringLiteral("left over")); // the reset drops an earlier load's rows
    begin();
    EXPECT_EQ(grid.MaxRows(), 500);
    EXPECT_EQ(grid.MaxCols(), 4);
    readFile(a);
    readFile(b);
    ASSERT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.Text(1, 1), QStringLiteral("2024/03/01 08:00:10"));
    EXPECT_EQ(grid.Text(2, 1), QStringLiteral("500"));
    EXPECT_EQ(grid.Text(3, 1), QStringLiteral("Batch start"));
    EXPECT_EQ(grid.Text(4, 1), QStringLiteral("7"));
    EXPECT_EQ(grid.Text(3, 2), QStringLiteral("Valve open"));
    EXPECT_EQ(grid.Text(3, 3), QStringLiteral("Second file"));
    // A number beyond 16 bits is kept at the limit instead of failing the load.
    EXPECT_EQ(grid.Text(4, 3), QStringLiteral("32767"));
}

// 32-bit fields of 2^31 or more read as 0, as the readers' rule says for every such field: the
// record numbers, the values read as numbers, and the marker's sub-second, which is a whole
// 32-bit field (not its low byte).
TEST_F(ZtfEvents, FieldsOfTwoToTheThirtyFirstOrMoreReadAsZero)
{
    gen::ZtfPlan a = plan();
    // The low byte alone would give 5 tenths, or "500", but the whole field is too large and reads
    // as 0. The next marker proves the same from below the limit: 0x105 is 261 tenths, not 5. The
    // number 0xFFFFFFFF must become 0 and not -1.
    a.markers.push_back({a.start + 10, 0x80000005u, QStringLiteral("top bit"), {}, int32_t(0xFFFFFFFFu)});
    a.markers.push_back({a.start + 20, 0x105u, QStringLiteral("wide tenths"), {}, 3});
    gen::AuditPlan e;
    e.time = a.start + 3;
    e.code = 122;
    e.value1 = 0xFFFFFFFFu;
    e.value2 = 70000;
    e.number = int32_t(0x80000000u);
    a.audits.push_back(e);
    // The record e is reused, so fields not set again keep their values. With this code a before
    // value that reads as 0 is shown as a text, while the after value 12 stays a number.
    e.code = 113;
    e.value1 = 0x80000000u;
    e.value2 = 12;
    e.number = 9;
    a.audits.push_back(e);
    begin();
    readFile(a);
    ASSERT_EQ(grid.DataRowCount(), 2);
    EXPECT_EQ(grid.Text(2, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.Text(4, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.Text(2, 2), QStringLiteral("26100")); // 261 tenths
    ASSERT_EQ(audits.size(), 2u);
    EXPECT_EQ(audits[0].BeforeValue, QStringLiteral("0"));
    EXPECT_EQ(audits[0].AfterValue, QStringLiteral("70000"));
    EXPECT_EQ(audits[0].RecordNumber, 0);
    EXPECT_EQ(audits[1].BeforeValue, param(1716));
    EXPECT_EQ(audits[1].AfterValue, QStringLiteral("12"));
    EXPECT_EQ(audits[1].RecordNumber, 9);
}

TEST_F(ZtfEvents, MarkerGridGrowsBeyondItsFirstSize)
{
    gen::ZtfPlan a = plan();
    // The grid starts with 500 rows, so the last 20 markers need it to grow. Marker m519 lands in
    // row 520 because i starts at 0 and rows at 1.
    for (int i = 0; i < 520; ++i)
        a.markers.push_back({a.start + i, 0, QStringLiteral("m%1").arg(i), {}, 1});
    begin();
    readFile(a);
    EXPECT_EQ(grid.DataRowCount(), 520);
    EXPECT_EQ(grid.Text(3, 520), QStringLiteral("m519"));
}

TEST_F(ZtfEvents, MarkersBecomeComments)
{
    gen::ZtfPlan a = plan();
    a.markers.push_back({a.start + 10, 0, QStringLiteral("ten"), {}, 7});
    a.markers.push_back({a.start - 30, 0, QStringLiteral("before the start"), {}, 3});
    a.markers.push_back({a.start + 20, 5, QStringLiteral("twenty and a half"), {}, 1});
    a.markers.push_back({a.start + 10, 0, QStringLiteral("ten again"), {}, 0});
    a.markers.push_back({0, 0, QStringLiteral("no time"), {}, 0});
    begin();
    readFile(a);
    etc::SampleTimeBase w;
    w.SampleInterval = 1000;
    w.StartTime = etc::SecondsToDate(a.start);
    // The comments come from the grid, so readFile() has to run first. Each position is the time
    // since the start divided by the sample interval, here one second. Markers before the start or
    // without a time are dropped. The rest keep the grid's order, and two at the same position
    // both stay.
    const std::vector<ztfevents::CommentMark> marks = ztfevents::MarkersToComments(grid, w);
    const std::vector<ztfevents::CommentMark> expected = {
        {10, 50, QStringLiteral("ten")},
        {20, 7, QStringLiteral("twenty and a half")}, // 20.5 s: halves to even
        {10, 0, QStringLiteral("ten again")},
    };
    EXPECT_EQ(marks, expected);
}

TEST_F(ZtfEvents, MarkerLevels)
{
    // The level is the number times 50 / 7, cut to a whole number and held at the 16-bit limit: 1
    // gives 7.14 and so 7, 4587 gives 32764, and 4588 would give 32771 and stops at 32767.
    const struct {
        int32_t number;
        int16_t level;
    } cases[] = {{0, 0}, {1, 7}, {7, 50}, {14, 100}, {21, 150}, {-7, -50}, {4587, 32764}, {4588, 32767}, {100000, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(ztfevents::MarkerLevel(c.number), c.level) << c.number;
}

TEST_F(ZtfEvents, AuditRecordsContinueOverFilesAndEveryLoadStartsEmpty)
{
    gen::ZtfPlan a = plan();
    gen::AuditPlan e;
    e.time = a.start + 3;
    e.code = 10;
    e.detail1 = 255;
    e.user = QStringLiteral("admin");
    e.number = 5;
    a.audits.push_back(e);
    e.code = 121;
    e.group = 0;
    e.value1 = 10 | 192 << 8 | 0 << 16 | 1u << 24;
    a.audits.push_back(e);
    gen::ZtfPlan b = plan();
    e.code = 16;
    e.detail1 = 1;
    e.detail2 = 0;
    // The second argument is the number of decimals: -125 reads as "-12.5", and 250 keeps its
    // final zero as "25.0".
    e.value1 = gen::AuditPlan::valueField(uint16_t(-125), 1);
    e.value2 = gen::AuditPlan::valueField(250, 1);
    b.audits.push_back(e);
    gen::ZtfPlan none = plan();

    begin();
    readFile(a);
    // A file without audit records in the middle of a load must neither add rows nor clear those
    // already read.
    readFile(none);
    readFile(b);
    ASSERT_EQ(audits.size(), 3u);
    EXPECT_EQ(audits[0].EditTarget, param(1589));
    EXPECT_EQ(audits[0].UserName, QStringLiteral("admin"));
    EXPECT_EQ(audits[0].RecordNumber, 5);
    EXPECT_EQ(audits[0].DateTime, QStringLiteral("2024/03/01 08:00:03"));
    EXPECT_EQ(audits[1].BeforeValue, QStringLiteral("192.10.0.1"));
    EXPECT_EQ(audits[1].EditTarget, QStringLiteral("COM1"));
    EXPECT_EQ(audits[2].ChannelNo, 2);
    EXPECT_EQ(audits[2].BeforeValue, QStringLiteral("-12.5"));
    EXPECT_EQ(audits[2].AfterValue, QStringLiteral("25.0"));

    // A later load of a file without audit records shows none, not the earlier file's.
    begin();
    readFile(none);
    EXPECT_TRUE(audits.empty());
}

TEST_F(ZtfEvents, AlarmSummaryRows)
{
    gen::ZtfPlan a = plan();
    // Channels are stored from 0, so 2 is shown as "CH 3", while the alarm number 3 is shown as it
    // is. The last field picks the text after it. A restoration time of 0 gives an empty cell. In
    // getValue the row comes first, and both indexes start at 0, unlike in the marker grid.
    a.alarms.push_back({a.start + 1, 3, a.start + 9, 0, 2, 3, 1});
    a.alarms.push_back({a.start + 4, 0, 0, 0, 0, 1, 5}); // not restored
    gen::ZtfPlan b = plan();
    b.alarms.push_back({b.start + 2, 0, b.start + 3, 0, 10, 4, 2});
    begin();
    readFile(a);
    readFile(b);
    ASSERT_EQ(alarms.count(), 3);
    EXPECT_EQ(alarms.getValue(0, 0), QStringLiteral("2024/03/01 08:00:01"));
    EXPECT_EQ(alarms.getValue(0, 1), QStringLiteral("2024/03/01 08:00:09"));
    EXPECT_EQ(alarms.getValue(0, 2), QStringLiteral("CH 3"));
    EXPECT_EQ(alarms.getValue(0, 3), QStringLiteral("AL3 ") + Common::GetLangText(277));
    EXPECT_EQ(alarms.getValue(1, 1), QString());
    EXPECT_EQ(alarms.getValue(1, 3), QStringLiteral("AL1 ") + Common::GetLangText(269));
    EXPECT_EQ(alarms.getValue(2, 2), QStringLiteral("CH 11"));
    EXPECT_EQ(alarms.getValue(2, 3), QStringLiteral("AL4 ") + Common::GetLangText(278));

    // A smaller later load leaves no rows of the earlier one behind.
    begin();
    readFile(b);
    EXPECT_EQ(alarms.count(), 1);
}

// The window's tables through the loader's three steps.
TEST_F(ZtfEvents, WindowTablesThroughTheLoadSteps)
{
    gen::ZtfPlan a = plan();
    a.markers.push_back({a.start + 1, 0, QStringLiteral("m"), {}, 1});
    gen::AuditPlan e;
    e.time = a.start;
    e.code = 113;
    a.audits.push_back(e);
    a.alarms.push_back({a.start + 1, 0, 0, 0, 0, 1, 1});
    ZtfFile z;
    decode(z, a);
    FileEventTables w;
    EXPECT_FALSE(w.AuditTextSource);
    // Each pass clears once and adds the same file twice, as if a load had two files, so every
    // table must hold two rows. A second pass that found four would mean that clearing had left
    // rows behind.
    for (int load = 0; load < 2; ++load) {
        w.ClearFileEvents(grid, audits);
        w.AddMarkers(z, grid);
        w.AddAuditAndAlarms(z, audits);
        w.AddMarkers(z, grid);
        w.AddAuditAndAlarms(z, audits);
        EXPECT_EQ(grid.DataRowCount(), 2);
        ASSERT_EQ(audits.size(), 2u);
        EXPECT_EQ(audits[1].BeforeValue, param(1716));
        EXPECT_EQ(w.AlarmSummaryTable.count(), 2);
    }
    EXPECT_TRUE(w.AuditTextSource);
}

} // namespace
