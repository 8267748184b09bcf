// Older unmasked recorder files: header layouts, samples and alarms, markers, events, and the
// files that are refused or cut.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/vd/vdfile.h"
#include "tests/gen/vdgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/testutil.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace recorder;
using namespace recorder::vd;
using gen::Sample;
using gen::VdPlan;

namespace {

// Texts of one record as the grid shows them: alarm cell and value text per column.
struct RowTexts {
    // Both lists run parallel to the columns handed to rowTexts: entry q belongs to cols[q],
    // counted from 0.
    std::vector<QString> alarm, value;
};

// Decodes record r with RecordCells and passes the raw cells through a one-row RecordStore, so the
// tests compare the grid's own wording (OVER, 201.0) and not bare numbers. Records count from 1
// here, while the plans' setRecords callbacks count from 0, so record 12 is the callback's r = 11.
RowTexts rowTexts(const VdFile& f, int32_t r, const std::vector<VdColumn>& cols)
{
    // RecordCells gets bare pointers without a length, so both buffers must hold one entry for
    // each column.
    std::vector<uint16_t> a(cols.size());
    std::vector<platform::RecordCell> v(cols.size());
    f.RecordCells(r, cols, a.data(), v.data());
    platform::RecordStore s;
    // Each file column takes two grid columns, one for the alarm and one for the value.
    s.SetMaxCols(int(2 * cols.size()));
    RowTexts t;
    for (size_t q = 0; q < cols.size(); ++q) {
        // Grid columns count from 1: q = 0 fills columns 1 and 2, q = 1 fills columns 3 and 4. The
        // alarm is always the odd one.
        s.SetAlarm(int(2 * q + 1), 1, a[q]);
        s.SetValue(int(2 * q + 2), 1, v[q]);
        t.alarm.push_back(s.text(int(2 * q + 1), 1));
        t.value.push_back(s.text(int(2 * q + 2), 1));
    }
    return t;
}

// The plan most tests start from and then alter: two fixed-point channels and one SampleWord
// channel, 12 records, one value a channel. A record takes 12 bytes, a two-byte sample and two
// alarm bytes for each of the three channels; the cut positions and record sizes in later tests
// rest on that.
VdPlan threeChannels(const QByteArray& magic)
{
    VdPlan s;
    s.magic = magic;
    s.addChannel(gen::ChannelPlan::fixed("TEMP", "C", 1));
    s.addChannel(gen::ChannelPlan::fixed("PRES", "kPa", 2));
    s.addChannel(gen::ChannelPlan::word("FLOW", "m3", 2));
    // The last argument is in tenths of a second: 5 is read back as StartMsec 500.
    s.setStart(2024, 3, 4, 10, 20, 30, 5);
    s.interval = 20;
    s.instrumentName = "LINE A";
    // TEMP changes with the record and can be negative, PRES stays at -1234 (-12.34 at two
    // decimals), and FLOW is a multiple of 1.5. A value taken from the wrong record or column
    // therefore shows up. The casts through int16_t keep the sign bits of negative samples in the
    // unsigned word.
    s.setRecords(12, [](int32_t r, int32_t c) {
        if (c == 0)
            return Sample::raw(uint16_t(int16_t(100 * r - 5)), gen::alarmByte(1, 0));
        // The second argument holds alarms 1 and 2, the third alarms 3 and 4. Level 3 in the last
        // place makes the alarm text 0003.
        if (c == 1)
            return Sample::raw(uint16_t(int16_t(-1234)), 0, gen::alarmByte(0, 3));
        return Sample::raw(gen::encodeSampleWord(1.5 * (r + 1), 2));
    });
    return s;
}

} // namespace

// Reads the same content under three magics. Only "VD3 " selects the wide layout; an unknown magic
// such as "ABCD" is not refused but read with the narrow one.
TEST(VdFile, HeaderOfBothLayouts)
{
    RecorderEnvGuard env;
    for (const QByteArray& magic : {QByteArray("VD3 "), QByteArray("VD1 "), QByteArray("ABCD")}) {
        SCOPED_TRACE(magic.constData());
        FileImage img(gen::buildVd(threeChannels(magic)));
        VdFile f(img);
        ASSERT_EQ(f.ReadHeader(true), VdFault::None);
        const VdHeader& h = f.Header();
        EXPECT_EQ(h.Wide, magic == "VD3 ");
        EXPECT_EQ(h.Magic, QString::fromLatin1(magic));
        EXPECT_EQ(h.ChannelCount, 3);
        // With one value a channel the columns equal the channels; a file of data kind 4 has twice
        // as many (see TwoValuesAChannel).
        EXPECT_EQ(h.Columns, 3);
        EXPECT_EQ(h.RecordCount, 12);
        EXPECT_EQ(h.WholeRecords, 12);
        EXPECT_EQ(h.IntervalTenths, 20);
        EXPECT_EQ(h.StartMsec, 500);
        EXPECT_EQ(h.StartSeconds, uint32_t(gen::recorderSeconds(2024, 3, 4, 10, 20, 30)));
        // Blanks are dropped from the instrument name.
        EXPECT_EQ(h.InstrumentName, QStringLiteral("LINEA"));

        // The tags come from the layout's own table.
        ChannelTable table;
        QnSpanTable qn;
        std::array<QString, kChannelSlots + 1> lo, hi;
        std::array<int16_t, kChannelSlots + 1> dec{};
        ResetChannelTables(table, qn, {lo, hi, dec});
        // The table positions are taken from h.layout(), so a layout chosen wrongly for the magic
        // would put other bytes into the tags and units checked below.
        BuildChannelTables(ChannelTableSource(img, h.Magic), table, qn, 3, 0, FamilyZtfOld, 0,
                           h.layout().tags, h.layout().units, h.layout().channelRecords);
        // Table slots count from 1: slot 2 is PRES, the second channel added.
        EXPECT_EQ(table[2].Tag.trimmed(), QStringLiteral("PRES"));
        EXPECT_EQ(table[3].Unit.trimmed(), QStringLiteral("m3"));
    }
}

TEST(VdFile, ColumnsSamplesAndAlarms)
{
    RecorderEnvGuard env;
    FileImage img(gen::buildVd(threeChannels("VD2 ")));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    ChannelTable table;
    std::vector<VdColumn> cols;
    bool expo = false;
    ASSERT_EQ(f.ReadColumns(0, cols, expo, &table), VdFault::None);
    ASSERT_EQ(cols.size(), 3u);
    // One SampleWord channel among the three is enough to set the flag; a file of fixed-point
    // channels alone leaves it false.
    EXPECT_TRUE(expo);
    // Fixed point: format 0; SampleWord with 2 decimals: format 3.
    EXPECT_EQ(table[1].FormatCode, 0);
    EXPECT_EQ(table[2].FormatCode, 0);
    EXPECT_EQ(table[3].FormatCode, 3);

    // Record 1 is r = 0 in the plan: 100 * 0 - 5 = -5, which is -0.5 at one decimal.
    const RowTexts r1 = rowTexts(f, 1, cols);
    EXPECT_EQ(r1.value[0], QStringLiteral("-0.5"));
    EXPECT_EQ(r1.value[1], QStringLiteral("-12.34"));
    // rowTexts hands the store no format code, so the value reads 1.5 although the channel's
    // format code is 3.
    EXPECT_EQ(r1.value[2], QStringLiteral("1.5"));
    EXPECT_EQ(r1.alarm[0], QStringLiteral("1000"));
    EXPECT_EQ(r1.alarm[1], QStringLiteral("0003"));
    EXPECT_EQ(r1.alarm[2], QStringLiteral("0000"));
    // Record 12 is r = 11: 100 * 11 - 5 = 1095 gives 109.5, and 1.5 * 12 gives 18.
    const RowTexts r12 = rowTexts(f, 12, cols);
    EXPECT_EQ(r12.value[0], QStringLiteral("109.5"));
    EXPECT_EQ(r12.value[2], QStringLiteral("18"));
}

// Pins down the raw alarm bytes and the sample values that stand for a status. Each alarm byte
// holds two alarms, the lower four bits first. Four bits of 3 show as 1, while four bits of 1 show
// as 0: bytes 0x31 and 0x10 hold 1, 3, 0, 1 and read 0100.
TEST(VdFile, AlarmBytesAndStatusCodes)
{
    RecorderEnvGuard env;
    VdPlan s;
    s.addChannel(gen::ChannelPlan::fixed("A", "", 0));
    s.addChannel(gen::ChannelPlan::fixed("B", "", 0));
    s.addChannel(gen::ChannelPlan::word("C", "", 1));
    s.setRecords(1, [](int32_t, int32_t c) {
        // In a fixed-point channel 32767 and -32767 are status codes and not measurements; they
        // must come out as OVER and UNDER. The SampleWord channel has status words of its own,
        // made by statusWord.
        if (c == 0)
            return Sample::raw(uint16_t(32767), 0x03, 0x00);
        if (c == 1)
            return Sample::raw(uint16_t(int16_t(-32767)), 0x31, 0x10);
        return Sample::raw(gen::statusWord(SampleStatus::Burn));
    });
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    std::vector<VdColumn> cols;
    bool expo = false;
    // The channel table is optional: with nullptr the columns are still filled in.
    ASSERT_EQ(f.ReadColumns(0, cols, expo, nullptr), VdFault::None);
    const RowTexts t = rowTexts(f, 1, cols);
    EXPECT_EQ(t.alarm[0], QStringLiteral("1000"));
    EXPECT_EQ(t.alarm[1], QStringLiteral("0100"));
    EXPECT_EQ(t.value[0], QStringLiteral("OVER"));
    EXPECT_EQ(t.value[1], QStringLiteral("UNDER"));
    EXPECT_EQ(t.value[2], QStringLiteral("BURN"));
}

// Data kind 4 stores two values a channel, minimum then maximum, so channel c (from 0) fills
// columns 2c and 2c + 1. The two share one pair of alarm bytes.
TEST(VdFile, TwoValuesAChannel)
{
    RecorderEnvGuard env;
    VdPlan s;
    s.dataKind = 4;
    for (int c = 0; c < 3; ++c)
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T%1").arg(c + 1), "", 1));
    s.setRecords(4, [](int32_t r, int32_t c) {
        Sample v;
        v.word[0] = uint16_t(1000 * r + 10 * c);     // minimum
        v.word[1] = uint16_t(1000 * r + 10 * c + 5); // maximum
        // Only the middle channel has an alarm, so one assigned to a neighbouring channel's
        // columns would be noticed.
        v.alarm12 = c == 1 ? gen::alarmByte(2, 0) : 0;
        return v;
    });
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    EXPECT_EQ(f.Header().Columns, 6);
    ChannelTable table;
    std::vector<VdColumn> cols;
    bool expo = false;
    ASSERT_EQ(f.ReadColumns(0, cols, expo, &table), VdFault::None);
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_FALSE(expo);
    const RowTexts t = rowTexts(f, 3, cols);
    // Column 4 is channel 2's second value with channel 2's alarm bytes.
    EXPECT_EQ(t.value[2], QStringLiteral("201.0"));
    EXPECT_EQ(t.value[3], QStringLiteral("201.5"));
    EXPECT_EQ(t.alarm[2], QStringLiteral("2000"));
    EXPECT_EQ(t.alarm[3], QStringLiteral("2000"));
    EXPECT_EQ(t.alarm[4], QStringLiteral("0000"));
}

// The first argument of ReadColumns is the number of channels the window already has; columns that
// would go past 372 are left out.
TEST(VdFile, ColumnsStopAtTheWindowLimit)
{
    RecorderEnvGuard env;
    VdPlan s = threeChannels("VD2 ");
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    std::vector<VdColumn> cols;
    bool expo = false;
    ChannelTable table;
    f.ReadColumns(370, cols, expo, &table);
    EXPECT_EQ(cols.size(), 2u); // channels 371 and 372 only
    // The dropped third channel is the SampleWord one, so it must not set the flag either.
    EXPECT_FALSE(expo);
    // cols still holds the two columns of the call before, so this also checks that ReadColumns
    // empties the vector when nothing fits.
    f.ReadColumns(372, cols, expo, &table);
    EXPECT_TRUE(cols.empty());
}

TEST(VdFile, RefusedHeaders)
{
    RecorderEnvGuard env;
    // Each change spoils one thing in a plan that is otherwise accepted, so the fault names the
    // check that caught it.
    struct Case {
        const char* name;
        std::function<void(VdPlan&)> change;
        VdFault fault;
    };
    // Where two checks could fire, the plan is made to reach the wanted one. "no channels" also
    // sets the record size to 0, so that the two agree and the channel count itself is refused.
    // The sizes 16 and 18 are valid for other files: four channels of 4 bytes, or three channels
    // of 6 bytes with two values each.
    const std::vector<Case> cases = {
        {"empty file", [](VdPlan& s) { s.truncateTo = 0; }, VdFault::HeaderCut},
        {"cut inside the header", [](VdPlan& s) { s.truncateTo = 1500; }, VdFault::HeaderCut},
        {"VD3 cut before its event count", [](VdPlan& s) { s.magic = "VD3 "; s.truncateTo = 2520; },
         VdFault::HeaderCut},
        {"header length past the end", [](VdPlan& s) { s.headerLength = 900000; s.truncateTo = 4000; },
         VdFault::HeaderDamaged},
        {"header length inside the tables", [](VdPlan& s) { s.headerLength = 100; }, VdFault::HeaderDamaged},
        {"no channels", [](VdPlan& s) { s.channelCountField = 0; s.recordSize = 0; }, VdFault::HeaderDamaged},
        {"record size of another channel count", [](VdPlan& s) { s.recordSize = 16; },
         VdFault::RecordSizeMismatch},
        {"record size of the other data kind", [](VdPlan& s) { s.recordSize = 18; },
         VdFault::RecordSizeMismatch},
        {"interval 0", [](VdPlan& s) { s.interval = 0; }, VdFault::BadInterval},
        {"interval beyond 32 bits of milliseconds", [](VdPlan& s) { s.interval = 0x7FFFFFF0; },
         VdFault::HeaderDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plan for each case keeps the changes from adding up.
        VdPlan s = threeChannels("VD2 ");
        c.change(s);
        FileImage img(gen::buildVd(s));
        VdFile f(img);
        EXPECT_EQ(f.ReadHeader(true), c.fault);
    }
    // Later files of a load keep the window's interval: theirs may be 0.
    VdPlan s = threeChannels("VD2 ");
    s.interval = 0;
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    EXPECT_EQ(f.ReadHeader(false), VdFault::None);
}

// Unusual decimals are found by ReadColumns and not by ReadHeader, so a caller has to check both
// results.
TEST(VdFile, DecimalsOutsideTheFormatter)
{
    RecorderEnvGuard env;
    VdPlan s = threeChannels("VD2 ");
    s.channels[1].decimals = 7; // fixed point: refused
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    std::vector<VdColumn> cols;
    bool expo = false;
    EXPECT_EQ(f.ReadColumns(0, cols, expo, nullptr), VdFault::BadDecimals);

    VdPlan w = threeChannels("VD2 ");
    w.channels[2].decimals = 9; // SampleWord: any decimals decode
    FileImage img2(gen::buildVd(w));
    VdFile f2(img2);
    ASSERT_EQ(f2.ReadHeader(true), VdFault::None);
    EXPECT_EQ(f2.ReadColumns(0, cols, expo, nullptr), VdFault::None);
    // The code is the decimals plus one, here 9 + 1 = 10, as 2 decimals gave 3 above.
    EXPECT_EQ(cols[2].FormatCode, 10);
}

TEST(VdFile, OnlyWholeRecordsAreDecoded)
{
    RecorderEnvGuard env;
    VdPlan s = threeChannels("VD2 ");
    const gen::VdOffsets o = gen::vdOffsets(s);
    // 12 * 7 + 5 = 89 bytes of records are left, and 89 / 12 gives 7 whole ones.
    s.truncateTo = o.records + 12 * 7 + 5; // 7 records and a part of the 8th
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    // RecordCount stays what the header says, while WholeRecords is what the bytes can fill. Loops
    // over records must stop at WholeRecords.
    EXPECT_EQ(f.Header().RecordCount, 12);
    EXPECT_EQ(f.Header().WholeRecords, 7);

    // A header that claims more records than were written.
    VdPlan more = threeChannels("VD2 ");
    more.recordCountField = 1000000;
    // The cut is placed with an unchanged plan, so the false count of a million cannot shift it:
    // exactly 12 records of 12 bytes remain.
    more.truncateTo = gen::vdOffsets(threeChannels("VD2 ")).records + 12 * 12;
    FileImage img2(gen::buildVd(more));
    VdFile f2(img2);
    ASSERT_EQ(f2.ReadHeader(true), VdFault::None);
    EXPECT_EQ(f2.Header().WholeRecords, 12);
}

TEST(VdFile, Markers)
{
    RecorderEnvGuard env;
    VdPlan s = threeChannels("VD2 ");
    const etc::RecorderSeconds t0 = gen::recorderSeconds(2024, 3, 4, 10, 21, 0);
    // The second field is in tenths of a second, so 3 is read back as Msec 300. The last is the
    // marker's own number, which stays as stored: STOP keeps 14 although it becomes the second in
    // the list.
    s.markers = {{t0, 3, "START", {}, 7},
                 {t0 + 10, 0, "", QByteArray(32, ' '), 2}, // all blanks: not added
                 {t0 + 20, 1, "STOP", {}, 14}};
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    const std::vector<VdMarker> m = f.Markers();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].Text, QStringLiteral("START"));
    EXPECT_EQ(m[0].Msec, 300);
    EXPECT_EQ(m[0].Number, 7);
    // Date holds whole seconds only; the 300 ms stay apart in Msec.
    EXPECT_DOUBLE_EQ(m[0].Date, etc::SecondsToDate(t0));
    EXPECT_EQ(m[1].Text, QStringLiteral("STOP"));
    EXPECT_EQ(m[1].Number, 14);
    EXPECT_EQ(GeneralDateText(m[0].Date), QStringLiteral("2024/03/04 10:21:00"));
    // At midnight the text is the date alone, without 00:00:00.
    EXPECT_EQ(GeneralDateText(etc::SecondsToDate(gen::recorderSeconds(2024, 3, 4, 0, 0, 0))),
              QStringLiteral("2024/03/04"));

    // These files carry no check words: with markers after the records, counts that do not end
    // at the file's end (cut short, a count far beyond the file, or one too many or too few)
    // are refused rather than read as markers or records. A file cut inside its records is
    // not refused: its whole records load (shortfiles_test).
    const gen::VdOffsets o = gen::vdOffsets(s);
    // A value of -1 leaves that part of the plan as it is. Markers take 44 bytes, so the cut at 44
    // * 2 + 6 falls 6 bytes into the third.
    struct Cut {
        const char* name;
        int64_t truncateTo;
        int32_t markers, records;
    };
    const Cut cuts[] = {{"cut inside a marker", o.markers + 44 * 2 + 6, -1, -1},
                        {"marker count far beyond the file", o.markers + 44 * 2 + 6, 0x7FFFFFFF, -1},
                        {"one marker too many", -1, 4, -1},
                        {"one record too many", -1, -1, 13},
                        {"one record too few", -1, -1, 11}};
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.name);
        VdPlan cut = s;
        cut.truncateTo = c.truncateTo;
        cut.markerCountField = c.markers;
        QByteArray bytes = gen::buildVd(cut);
        if (c.records >= 0) // the count alone changed; records and markers stay where they are
            bytes[20] = char(c.records);
        FileImage img2(bytes);
        VdFile f2(img2);
        EXPECT_EQ(f2.ReadHeader(true), VdFault::CountsMismatch);
    }
}

// Events are the points of hand-drawn strokes. Points with link 1 are followed by more of the same
// stroke, and link 0 ends it.
TEST(VdFile, EventsBecomeMarkStrokes)
{
    RecorderEnvGuard env;
    VdPlan s = threeChannels("VD3 ");
    const etc::RecorderSeconds t0 = gen::recorderSeconds(2024, 3, 4, 10, 20, 40);
    gen::VdEventPlan first;
    // The opening point holds recorder seconds in field0 and tenths in field4, so 2 reads "200".
    // The points after it hold plain numbers, which are shown unchanged.
    first.field0 = uint32_t(t0);
    first.field4 = 2;
    first.y = 500;
    first.kind = 3;
    first.link = 1;
    first.orientation = 1;
    first.color = 4;
    first.penWidth = 2;
    gen::VdEventPlan second;
    second.field0 = 5;
    second.field4 = 9;
    second.y = 650;
    second.link = 1;
    gen::VdEventPlan third = second;
    // Stored unsigned but read as signed: the text must be -3 and not 4294967293.
    third.field0 = uint32_t(-3);
    third.link = 0;
    third.last = 77;
    s.events = {first, second, third};
    // Events lie behind the markers, so one marker checks that ReadEvents skips over them.
    s.markers = {{t0, 0, "M", {}, 1}};
    FileImage img(gen::buildVd(s));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    MarkStrokeTable marks;
    marks.Reset();
    // The second argument is the entry of marks.Files to fill, the third the file count kept in
    // the table. The result is the header's event count.
    EXPECT_EQ(f.ReadEvents(marks, 1, 2), 3);
    EXPECT_EQ(marks.MarkCount, 3);
    EXPECT_EQ(marks.HasMarks, -1);
    EXPECT_EQ(marks.FileCount, 2);
    EXPECT_EQ(marks.Orientation, 1);
    ASSERT_EQ(marks.Files.size(), 2u);
    const auto& groups = marks.Files[1];
    // All three points make one stroke; the empty second group is the slot opened after the link
    // 0.
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(groups[0].size(), 3u);
    EXPECT_TRUE(groups[1].empty());
    EXPECT_EQ(groups[0][0].XText, QStringLiteral("2024/03/04 10:20:40"));
    EXPECT_EQ(groups[0][0].SubSecondText, QStringLiteral("200"));
    EXPECT_EQ(groups[0][0].YText, QStringLiteral("500"));
    EXPECT_EQ(groups[0][0].KindCode, 3);
    EXPECT_EQ(groups[0][0].LinkCode, 1);
    EXPECT_EQ(groups[0][0].ColorIndex, 4);
    EXPECT_EQ(groups[0][0].PenWidth, 2);
    EXPECT_EQ(groups[0][1].XText, QStringLiteral("5"));
    EXPECT_EQ(groups[0][1].SubSecondText, QStringLiteral("9"));
    EXPECT_EQ(groups[0][2].XText, QStringLiteral("-3"));
    EXPECT_EQ(groups[0][2].LastText, QStringLiteral("77"));
    // Entry 0 keeps its reset contents.
    ASSERT_EQ(marks.Files[0].size(), 1u);
    EXPECT_EQ(marks.Files[0][0].size(), 1u);

    // The same file under another magic carries no events (its event count is not read).
    s.magic = "VD1 ";
    // The cut is worked out after the magic has changed. Without it the events would remain as
    // extra bytes behind the markers, and the header would be refused with CountsMismatch.
    s.truncateTo = gen::vdOffsets(s).events;
    FileImage img1(gen::buildVd(s));
    VdFile f1(img1);
    ASSERT_EQ(f1.ReadHeader(true), VdFault::None);
    MarkStrokeTable none;
    none.Reset();
    EXPECT_EQ(f1.ReadEvents(none, 1, 1), 0);
    EXPECT_EQ(none.MarkCount, 0);
    EXPECT_EQ(none.HasMarks, 0);

    // An event count past the end of the file is refused; events are never read outside the
    // image.
    VdPlan cut = s;
    cut.magic = "VD3 ";
    // The plan copied here still has the cut of the case above; -1 restores the full length, so
    // only the event count is wrong.
    cut.truncateTo = -1;
    cut.eventCountField = 65535;
    FileImage img3(gen::buildVd(cut));
    VdFile f3(img3);
    EXPECT_EQ(f3.ReadHeader(true), VdFault::CountsMismatch);
    MarkStrokeTable many;
    many.Reset();
    // The result is the count the header claims, not the number of points read: the image holds
    // three.
    EXPECT_EQ(f3.ReadEvents(many, 1, 1), 65535);
}

// Checks that the files written by the ztfgen program, and not only those built in memory, pass
// the reader with their markers and events whole.
TEST(VdFile, CommandLineWriterOfOlderFiles)
{
    RecorderEnvGuard env;
    testutil::TempDir dir;
    const QString out = dir.path("gen.vd3");
    testutil::ProgramRun p = testutil::runBeside(
        QStringLiteral("ztfgen"), {QStringLiteral("--vd"), QStringLiteral("VD3"), QStringLiteral("--channels"),
                                   QStringLiteral("50"), QStringLiteral("--records"), QStringLiteral("200"),
                                   QStringLiteral("--markers"), QStringLiteral("2"), QStringLiteral("--events"),
                                   QStringLiteral("8"), out});
    ASSERT_TRUE(p.finished);
    ASSERT_EQ(p.exitCode, 0) << p.err.constData();
    FileImage img(testutil::readFile(out));
    VdFile f(img);
    ASSERT_EQ(f.ReadHeader(true), VdFault::None);
    EXPECT_TRUE(f.Header().Wide);
    EXPECT_EQ(f.Header().ChannelCount, 50);
    EXPECT_EQ(f.Header().WholeRecords, 200);
    EXPECT_EQ(f.Markers().size(), 2u);
    MarkStrokeTable marks;
    marks.Reset();
    EXPECT_EQ(f.ReadEvents(marks, 1, 1), 8);
    ASSERT_EQ(marks.Files[1].size(), 3u); // two strokes of four points and the empty slot
    EXPECT_EQ(marks.Files[1][1].size(), 4u);

    // The writer refuses a layout name it does not know with exit code 2, although the reader
    // accepts unknown magics.
    p = testutil::runBeside(QStringLiteral("ztfgen"), {QStringLiteral("--vd"), QStringLiteral("VD9"), out});
    ASSERT_TRUE(p.finished);
    EXPECT_EQ(p.exitCode, 2);
}
