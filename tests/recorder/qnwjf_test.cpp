// QN family and WJF data files: the header readers, value forms and join alignment, the load of
// generated files through the binary list loader (values, channels, scales, joins, event
// companions), the files it refuses, and the HG5 header readers.
#include "platform/grid/recordstore.h"
#include "recorder/detect/filedetect.h"
#include "recorder/families/hg5.h"
#include "recorder/families/qnfile.h"
#include "recorder/families/wjfile.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/familyload.h"
#include "recorder/loaders/scalemerge.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/loadwindow.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace recorder;

namespace {

// Load target plus the hook state of one test load. The hook lambdas capture this window, so it
// must outlive the load, and joined is copied when hooks() runs, so a test has to fill it before
// it calls load().
struct Window : testsupport::LoadWindow {
    std::array<int32_t, kChannelSlots + 1> valueKind{};
    std::vector<vd::VdMarker> markers;
    QStringList joined;
    int polls = 0;
    int cancelAt = -1;
    BinaryLoadHooks hooks()
    {
        BinaryLoadHooks h;
        // The counter is raised before the comparison, so cancelAt = 1 would cancel at the first
        // poll. The default -1 is not met by a count that starts at 1, so the load runs through.
        h.Poll = [this] { return ++polls == cancelAt; };
        h.ResetMarkers = [this] { markers.clear(); };
        h.AddMarker = [this](const vd::VdMarker& m) { markers.push_back(m); };
        h.MergeFamilyScales = [this](const ChannelTableSource& src, std::span<const int16_t> wj, int32_t n,
                                     int32_t kind, int16_t family) {
            // The marked range lives for one call only and is dropped, since the tests here look
            // just at low, high and decimals.
            MarkScaleRange mark;
            // Offset 0 puts the first channel's scale on pen 1. low, high and decimals belong to
            // the window, so the scales of a second file merge into those of the first.
            MergeChannelScales(src, wj, n, kind, family, 0, {{low, high, decimals}, valueKind}, mark);
        };
        h.JoinedFiles = joined;
        return h;
    }
    BinaryLoadResult load(const QStringList& files) { return LoadBinaryFileList(files, target, hooks()); }
};

// Writes over an existing file of the same name, which lets the loops reuse one name per case. A
// failed write is reported, but the path is still returned.
QString write(testutil::TempDir& d, const QString& name, const QByteArray& bytes)
{
    const QString p = d.path(name);
    EXPECT_TRUE(gen::writeBytes(p, bytes));
    return p;
}

// The default span of 0.0 to 100.0 makes values easy to work out by hand: one percent is 500 raw
// counts and texts have one decimal.
gen::QnChannelPlan qnChannel(int number, char type, const QByteArray& tag, const QByteArray& high = "100.0",
                             const QByteArray& low = "0.0")
{
    gen::QnChannelPlan c;
    c.number = number;
    c.type = type;
    c.tag = tag;
    c.spanHigh = high;
    c.spanLow = low;
    // One digit is stored, so channel 12 would get the colour of channel 2.
    c.color = char('0' + number % 10);
    return c;
}

// Three channels, sample = record x 100 + column.
gen::QnFilePlan qnPlan(const QByteArray& magic, int records)
{
    gen::QnFilePlan p;
    p.magic = magic;
    p.channels = {qnChannel(1, '0', "FLOW"), qnChannel(2, '2', "LEVEL"), qnChannel(3, '0', "TEMP")};
    p.recordCount = records;
    // Record and column both count from 0 here, while the window's value() counts both from 1:
    // value(1, 5) shows r = 4, q = 0, raw 400.
    p.sampleFn = [](int32_t r, int32_t q) { return int16_t(r * 100 + q); };
    return p;
}

} // namespace

// Calls the readers directly on literal values and a hand-filled image, so a failure here points
// to the conversion itself and not to the load.
TEST(QnReaders, ValueFormsAndJoinAlignment)
{
    RecorderEnvGuard env;
    // Raw values run linearly from -25000 at the low text to 25000 at the high text: raw 0 on 0.0
    // to 100.0 gives 25000 x 100 / 50000 = 50.0. The high text sets the decimals, so with 100 the
    // same value prints as 50. The raw values near the 16-bit limits are status codes and print a
    // word instead. An empty low text gives N.DATA, while blanks around a number are accepted.
    struct Span {
        int32_t raw;
        QString low, high, text;
    } spans[] = {
        {-25000, "0.0", "100.0", "0.0"},  {0, "0.0", "100.0", "50.0"},   {25000, "0.0", "100.0", "100.0"},
        {32700, "0.0", "100.0", "OVER"},  {-32701, "0.0", "100.0", "FAIL"}, {32767, "0.0", "100.0", "BURN"},
        {-32768, "0.0", "100.0", "N.DATA"}, {-32700, "0.0", "100.0", "UNDER"},
        {0, "0", "100", "50"},            {5, "", "100.0", "N.DATA"},    {0, "-1.00", " 1.00 ", "0.00"},
    };
    // The texts use the user's decimal separator.
    auto dot = [](QString t) { return t.replace(recorder::locale().decimalSep, u'.'); };
    for (const Span& s : spans)
        EXPECT_EQ(dot(qn::FormatQnSpanValue(s.raw, s.low, s.high)), s.text) << s.raw << " " << s.high.toStdString();
    // The word is split by 32 into a mantissa in hundredths and an exponent: 4001 = 125 x 32 + 1
    // gives 1.25E+1, and 352 = 11 x 32 + 0 gives 0.11E+0.
    EXPECT_EQ(dot(qn::FormatQnExponentValue(4001)), "1.25E+1");
    EXPECT_EQ(dot(qn::FormatQnExponentValue(352)), "0.11E+0");
    // A status code must be caught before the split, or it would print as a number.
    EXPECT_EQ(qn::FormatQnExponentValue(-32701), "FAIL");
    // 4830 = 150 x 32 + 30, and the remainder counts as 30 - 32 = -2.
    EXPECT_EQ(dot(qn::FormatQnExponentValue(32 * 150 + 30)), "1.50E-2"); // remainder 30 above 10

    // A joined file's start row moves to the end of the filled rows when it lies at most 2 rows
    // after it or 5 rows before it. With 10 rows filled, 12 and 5 both become 10, while 13 and 4
    // stay where they are.
    struct Join {
        int32_t start, filled, expected;
    } joins[] = {{12, 10, 10}, {13, 10, 13}, {5, 10, 10}, {4, 10, 4}, {10, 10, 10}, {0, 0, 0}};
    for (const Join& j : joins)
        EXPECT_EQ(qn::AlignJoinStart(j.start, j.filled, 1000), j.expected) << j.start << "/" << j.filled;

    // Channel list "01", "02", " 3", then two blanks; the number field.
    QByteArray h(200, ' ');
    // Each list entry takes two characters, and a leading blank is allowed, so " 3" reads as 3.
    // The first blank pair ends the list.
    h.replace(58, 8, "0102 3  ");
    h.replace(42, 5, "00010");
    FileImage img(h);
    std::array<int16_t, 31> numbers{};
    // The returned count is 3 and the numbers start at index 1; index 0 stays 0, so channel
    // positions can be used as they are.
    ASSERT_EQ(qn::ReadQnChannelList(img, 58, numbers), 3);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[1], 1);
    EXPECT_EQ(numbers[2], 2);
    EXPECT_EQ(numbers[3], 3);
    EXPECT_EQ(numbers[4], 0);
    EXPECT_EQ(qn::ReadQnNumber(img, 42), 10);
    EXPECT_EQ(qn::ReadQnNumber(img, 58), 102); // "0102 ": blanks around the digits
    EXPECT_EQ(qn::ReadQnNumber(img, 60), 0);   // "02 3 " holds a blank inside
    // The field is five characters wide, and 198 + 5 passes the end of the 200-byte image, so the
    // result is 0 and not a partial number.
    EXPECT_EQ(qn::ReadQnNumber(img, 198), 0);  // beyond the file
}

// Runs one plan through both header layouts. The expected values are the same for both, so an
// offset that is right for one layout only shows up as a wrong tag, unit or value.
TEST(QnLoad, BothHeaderSizesReadEntriesAndBlocks)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    for (const QByteArray magic : {"QN01", "QN11"}) {
        SCOPED_TRACE(magic.toStdString());
        gen::QnFilePlan p = qnPlan(magic, 20);
        // A span that crosses zero and has two decimals shows that the low end is added to the
        // scaled value and that each channel uses its own texts.
        p.channels[1].spanHigh = "50.00";
        p.channels[1].spanLow = "-50.00";
        Window w;
        const BinaryLoadResult r = w.load({write(d, QString::fromLatin1(magic) + ".qn", gen::buildQnFile(p))});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
        EXPECT_EQ(r.RecordCount, 20);
        EXPECT_EQ(r.ChannelCount, 3);
        EXPECT_EQ(w.timeBase.SampleInterval, 1000); // "00010" tenths
        EXPECT_EQ(w.timeBase.StartMsec, 0);
        EXPECT_DOUBLE_EQ(w.timeBase.StartTime, etc::SecondsToDate(gen::recorderSeconds(2024, 1, 2, 3, 4, 5)));
        // Channel 2's type "2" puts its texts in the block (528 or 888 on).
        EXPECT_EQ(w.channels[1].Tag.trimmed(), "FLOW");
        EXPECT_EQ(w.channels[2].Tag.trimmed(), "LEVEL");
        EXPECT_EQ(w.channels[3].Tag.trimmed(), "TEMP");
        EXPECT_EQ(w.channels[2].Unit.trimmed(), "degC");
        EXPECT_EQ(w.channels[2].Color, QnPaletteColor(2));
        // Record 5 (0-based 4): raw 400 + column.
        EXPECT_EQ(w.value(1, 5), "50.8"); // 0 + 25400 x 100 / 50000
        EXPECT_EQ(w.value(2, 5), "0.80"); // -50 + 25401 x 100 / 50000
        EXPECT_EQ(w.alarm(3, 5), "0000");
        // The merged scale texts drop trailing zeros, so -50.00 is kept as -50; the two decimals
        // survive in the separate decimals entry.
        EXPECT_EQ(w.low[2], "-50");
        EXPECT_EQ(w.high[2], "50");
        EXPECT_EQ(w.decimals[2], 2);
    }
}

// With width code 1 each channel fills two neighbouring columns, minimum first, so three channels
// become six and a record takes 6 x 2 = 12 bytes. A reader that kept to 6 bytes would find 8
// records instead of 4.
TEST(QnLoad, WidthOneGivesMinimumAndMaximumColumns)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    gen::QnFilePlan p = qnPlan("QN00", 4);
    p.widthCode = '1';
    // Even columns hold the low end of the span and odd columns the high end, so swapped or
    // shifted columns change the texts checked below.
    p.sampleFn = [](int32_t, int32_t q) { return int16_t(q % 2 ? 25000 : -25000); };
    Window w;
    const BinaryLoadResult r = w.load({write(d, "wide.qn", gen::buildQnFile(p))});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.ChannelCount, 6);
    EXPECT_EQ(r.RecordCount, 4); // record size 12
    EXPECT_EQ(w.channels[1].Tag.trimmed(), "FLOW -min");
    EXPECT_EQ(w.channels[2].Tag.trimmed(), "FLOW -max");
    EXPECT_EQ(w.channels[6].Tag.trimmed(), "TEMP -max");
    EXPECT_EQ(w.value(1, 1), "0.0");
    EXPECT_EQ(w.value(2, 1), "100.0");
    EXPECT_EQ(w.value(6, 4), "100.0");
}

// Checks the join rule through a whole load, where the start row comes from the two files' start
// times.
TEST(QnLoad, JoinedFilesContinueOrKeepTheirPlace)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // File 1: 03:04:05 with 20 one-second records, its last at 03:04:24.
    const QString first = write(d, "a.qn", gen::buildQnFile(qnPlan("QN01", 20)));
    // The start row is the second file's distance in seconds from 03:04:05. At 03:04:26 that is 21
    // against 20 filled rows, so it closes up to 20 and its first record is row 21. At 03:04:15 it
    // is 10, too far back to move, so rows 11 to 20 are written again and the total stays 20.
    struct Case {
        QByteArray start;
        int firstRow, rows;
    } cases[] = {
        {"20240102030426", 21, 30}, // 1 s gap after the last row (row 21 is 03:04:25): continues
        {"20240102030422", 21, 30}, // 3 rows before the end: appended after it
        {"20240102030415", 11, 20}, // 10 rows before the end: at its own time
        {"20240102030430", 26, 35}, // a 5-s gap stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        gen::QnFilePlan p = qnPlan("QN01", 10);
        p.startDigits = c.start;
        // These raws all print as 0.0, while the first file's values start at 50.0, so the text
        // tells which file a row came from. The row count then fixes where the ten records begin.
        p.sampleFn = [](int32_t r, int32_t) { return int16_t(-25000 + r); };
        Window w;
        const BinaryLoadResult r = w.load({first, write(d, "b.qn", gen::buildQnFile(p))});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
        EXPECT_EQ(r.RecordCount, c.rows);
        EXPECT_EQ(w.value(1, c.firstRow), "0.0");
        EXPECT_EQ(r.FilesLoaded, 2);
    }
}

// Follows event records from the companion files to the markers. The files are read in the order
// of the joined list, and their markers are appended in that order.
TEST(QnLoad, EventCompanionsBecomeHalfHeightMarkers)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    const QString data = write(d, "a.qn", gen::buildQnFile(qnPlan("QN01", 10)));
    std::vector<gen::QnEventPlan> many;
    // Fifty events more than are taken from one file, so the limit of 200 is reached. It counts
    // records read, not markers made: the blank record uses up one place, leaving 199.
    for (int i = 0; i < 250; ++i)
        many.push_back({"240102030406", "E" + QByteArray::number(i)});
    many[3] = {"            ", ""}; // blank: skipped, the next still read
    const QString big = write(d, "big.qne", gen::buildQnEvents(many));
    // The two-digit years fall on both sides of the century: 05 means 2005 and 98 means 1998. The
    // blanks around PUMP ON must be trimmed.
    const QString years = write(d, "years.qne",
                                gen::buildQnEvents({{"050607080910", "  PUMP ON  "}, {"981231235959", "OLD"}}, "QN0M", 20));
    Window w;
    // years is listed again behind the missing file. If the merge went on past the gap, its two
    // events would come twice and the count would be 203.
    w.joined = {big, years, d.path("missing.qne"), years};
    const BinaryLoadResult r = w.load({data});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    // 199 of the first 200 records (one blank), two of the second file; the missing file ends
    // the merge.
    ASSERT_EQ(w.markers.size(), 201u);
    EXPECT_EQ(w.markers[0].Text, "E0");
    EXPECT_EQ(w.markers[3].Text, "E4");
    EXPECT_EQ(w.markers[198].Text, "E199");
    EXPECT_EQ(w.markers[0].Number, 7);
    EXPECT_EQ(w.markers[0].Msec, 0);
    EXPECT_EQ(w.markers[199].Text, "PUMP ON");
    EXPECT_DOUBLE_EQ(w.markers[199].Date, etc::SecondsToDate(gen::recorderSeconds(2005, 6, 7, 8, 9, 10)));
    EXPECT_DOUBLE_EQ(w.markers[200].Date, etc::SecondsToDate(gen::recorderSeconds(1998, 12, 31, 23, 59, 59)));

    // A record that is no date ends the reading; the events before it stay.
    bool complete = true;
    // The second record has an x in its day field. A is kept, while C is not read although it is
    // sound, and the flag reports that the list is incomplete.
    const auto ev = qn::ReadQnEventFile(gen::buildQnEvents({{"240102030406", "A"}, {"24013x030406", "B"}, {"240102030406", "C"}}),
                                        &complete);
    EXPECT_FALSE(complete);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_TRUE(qn::ReadQnEventFile(QByteArray("QN0M")).empty());
}

// Each case spoils one field of a sound plan, so the reason can come from that field alone. The
// message is the same for all of them; the reason code tells them apart.
TEST(QnLoad, DamagedFilesNameTheFileAndTheReason)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    struct Case {
        const char* what;
        std::function<void(gen::QnFilePlan&)> edit;
        int reason;
    } cases[] = {
        {"letters in the start", [](gen::QnFilePlan& p) { p.startDigits = "2024O102030405"; }, familytext::kStartDigits},
        {"month 13", [](gen::QnFilePlan& p) { p.startDigits = "20241302030405"; }, familytext::kStartDigits},
        {"width code 2", [](gen::QnFilePlan& p) { p.widthCode = '2'; }, familytext::kWidthCode},
        {"no channels", [](gen::QnFilePlan& p) { p.channelList = "  "; }, binarytext::kDamaged},
        {"interval 0", [](gen::QnFilePlan& p) { p.intervalText = "00000"; }, binarytext::kDamaged},
        {"cut in the header", [](gen::QnFilePlan& p) { p.truncateTo = 600; }, binarytext::kDamaged},
        {"cut before the channel list", [](gen::QnFilePlan& p) { p.truncateTo = 60; }, binarytext::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gen::QnFilePlan p = qnPlan("QN01", 5);
        c.edit(p);
        Window w;
        const BinaryLoadResult r = w.load({write(d, "bad.qn", gen::buildQnFile(p))});
        EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
        EXPECT_EQ(r.Message, binarytext::kError);
        EXPECT_EQ(r.Reason, c.reason);
        EXPECT_TRUE(r.FileName.endsWith("bad.qn"));
    }
}

// Seven records of 3 x 2 bytes and 5 spare bytes make 47 bytes of data. 47 / 6 is nearly 8, yet
// only 7 records are whole, so 7 load and the file is listed as short.
TEST(QnLoad, OnlyWholeRecordsLoadAndTheSummaryAgrees)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    gen::QnFilePlan p = qnPlan("QN11", 7);
    p.extraBytes = 5; // record size 6
    const QString path = write(d, "short.qn", gen::buildQnFile(p));
    Window w;
    const BinaryLoadResult r = w.load({path});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 7);
    EXPECT_EQ(r.ShortFiles, QStringList{path});
    etc::RecorderSeconds start = 0;
    int16_t msec = 0;
    // count starts at -1 so that a summary that leaves it unset cannot pass as a result.
    int32_t interval = 0, count = -1;
    // The summary reads the file on its own, without the window, and has to reach the same count,
    // interval and start as the load.
    etc::GetDataFileSummary(path, start, msec, interval, count);
    EXPECT_EQ(count, r.RecordCount);
    EXPECT_EQ(interval, w.timeBase.SampleInterval);
    EXPECT_EQ(start, gen::recorderSeconds(2024, 1, 2, 3, 4, 5));
}

// Each unit word covers 12 channels, so bit 0 of the third word is CH25. Bit 12 of the first word
// adds an alarm level word to the record and makes no channel, which is why 0x1003 and 0x0001 give
// three channels.
TEST(WjfLoad, UnitsChannelsValuesAndAlarms)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    gen::WjfFilePlan p; // unit words 0x1003, 0, 0x0001, 0, 0
    p.decimals[0] = 1;
    p.decimals[1] = 1;
    p.decimals[24] = 2;
    // The record size is the field plus 8. The three values and the level word end at +16, so the
    // last 6 bytes of each record are spare, and a reader that stepped by the used bytes would
    // drift from the second record on.
    p.recordSizeField = 14; // R = 22
    p.start = gen::recorderSeconds(2024, 2, 3, 4, 5, 6);
    p.recordCount = 100;
    // Record 1 holds a status code in the first column and a negative value in the others.
    // Elsewhere the value names its place: record 99, column 2 is 992, shown as 9.92 with two
    // decimals.
    p.valueFn = [](int32_t r, int32_t c) -> int16_t {
        if (r == 1)
            return c == 0 ? 32766 : -50;
        return int16_t(10 * r + c);
    };
    // Bit 1 of the level word belongs to the unit's second channel, so only CH2 in row 3 gets an
    // alarm, and being level 1 it fills the first of the four digits.
    p.alarmFn = [](int32_t r, int u, int m) -> uint16_t { return r == 2 && u == 1 && m == 1 ? 0x0002 : 0; };
    const QByteArray bytes = gen::buildWjfFile(p);
    ASSERT_EQ(bytes.size(), 208 + 22 * 100);
    // The layout the decoder reads: values at +8, +10, unit 1's level word at +12, CH25 at +14.
    EXPECT_EQ(uint8_t(bytes[208 + 22 * 2 + 13]), 0x02);
    Window w;
    const BinaryLoadResult r = w.load({write(d, "a.wjf", bytes)});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
    EXPECT_EQ(r.RecordCount, 100);
    EXPECT_EQ(r.ChannelCount, 3);
    EXPECT_EQ(w.timeBase.SampleInterval, 1000); // milliseconds as they stand
    EXPECT_DOUBLE_EQ(w.timeBase.StartTime, etc::SecondsToDate(p.start));
    EXPECT_EQ(w.channels[1].Tag.trimmed(), "CH1");
    EXPECT_EQ(w.channels[2].Tag.trimmed(), "CH2");
    EXPECT_EQ(w.channels[3].Tag.trimmed(), "CH25");
    EXPECT_EQ(w.value(1, 1), "0.0");
    EXPECT_EQ(w.value(3, 1), "0.02");
    EXPECT_EQ(w.value(1, 2), "BURN");
    EXPECT_EQ(w.value(2, 2), "-5.0");
    EXPECT_EQ(w.value(3, 100), "9.92");
    EXPECT_EQ(w.alarm(2, 3), "9000");
    EXPECT_EQ(w.alarm(1, 3), "0000");
    EXPECT_EQ(w.alarm(3, 3), "0000");
    EXPECT_EQ(w.decimals[3], 2);

    // The channel map of one unit word with bits 0, 1 and 13.
    QByteArray h(208, '\0');
    // The two bytes form the word 0x2003. Bits 0 and 1 are channels and count towards Count; bit
    // 13 is the second level flag, so GroupFlags[1][2] is set and GroupFlags[1][1] stays 0.
    h[36] = char(0x20);
    h[37] = char(0x03);
    wj::WjChannelMap map;
    wj::BuildWjChannelMap(FileImage(h), map);
    EXPECT_EQ(map.Count, 2);
    EXPECT_EQ(map.GroupChannelCount[1], 2);
    EXPECT_EQ(map.GroupFlags[1][2], -1);
    EXPECT_EQ(map.GroupFlags[1][1], 0);
    EXPECT_EQ(map.GroupFlagCount[1], 1);
    wj::ClearWjChannelMap(map);
    EXPECT_EQ(map.Count, 0);
}

// The refused files come first, then a file that is only cut at its end, which still loads.
TEST(WjfLoad, DamagedAndShortFiles)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    struct Case {
        const char* what;
        std::function<void(gen::WjfFilePlan&)> edit;
        int reason;
    } cases[] = {
        {"decimals 5", [](gen::WjfFilePlan& p) { p.decimals[24] = 5; }, binarytext::kDecimals},
        {"record too small", [](gen::WjfFilePlan& p) { p.recordSizeField = 4; }, binarytext::kRecordSize},
        {"interval 0", [](gen::WjfFilePlan& p) { p.intervalMs = 0; }, binarytext::kDamaged},
        {"cut in the header", [](gen::WjfFilePlan& p) { p.truncateTo = 100; }, binarytext::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gen::WjfFilePlan p;
        p.recordCount = 3;
        c.edit(p);
        Window w;
        const BinaryLoadResult r = w.load({write(d, "bad.wjf", gen::buildWjfFile(p))});
        EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
        EXPECT_EQ(r.Reason, c.reason);
        EXPECT_TRUE(r.FileName.endsWith("bad.wjf"));
    }
    gen::WjfFilePlan p;
    p.recordCount = 10;
    // Takes 3 bytes from the tenth record, so nine whole records remain and both the load and the
    // summary must give 9.
    p.truncateTo = 208 + 10 * p.recordSize() - 3;
    const QString path = write(d, "short.wjf", gen::buildWjfFile(p));
    Window w;
    const BinaryLoadResult r = w.load({path});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 9);
    EXPECT_EQ(r.ShortFiles, QStringList{path});
    etc::RecorderSeconds start = 0;
    int16_t msec = 0;
    int32_t interval = 0, count = -1;
    etc::GetDataFileSummary(path, start, msec, interval, count);
    EXPECT_EQ(count, 9);
}

// Rows are placed by time, so two tiny files that lie far apart would need millions of rows
// between them.
TEST(WjfLoad, TooManyValuesAreRefusedBeforeTheStoreGrows)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // A second file starting ~3,600,000 s later would place its rows beyond the limit.
    gen::WjfFilePlan a;
    a.recordCount = 2;
    gen::WjfFilePlan b = a;
    b.start = 3'600'000;
    Window w;
    const BinaryLoadResult r = w.load({write(d, "a.wjf", gen::buildWjfFile(a)), write(d, "b.wjf", gen::buildWjfFile(b))});
    EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
    EXPECT_EQ(r.Message, familytext::kTooLarge);
    // The grid holds no more than the first file's two rows, which shows that the size is checked
    // before rows are added for the second.
    EXPECT_LE(w.grid.DataRowCnt(), 2);
}

// Calls the header readers on built images without a load, including images too short to hold a
// header.
TEST(Hg5Readers, HeaderLengthStartMsecAndAlarmFlags)
{
    gen::T5wPlan p;
    p.version = 2; // channels from the record size field
    p.intervalTenths = 1; // 100 ms
    p.recordBytes = 16;
    // The seconds change after three records of the same stamp. At 100 ms a record, the first lies
    // 3 x 100 ms before the change, so it starts at 700 ms.
    p.stamps = {1000, 1000, 1000, 1001};
    p.recordCount = 6;
    FileImage img(gen::buildT5w(p));
    EXPECT_EQ(hg5::GetHg5HeaderLength(img), 2400);
    EXPECT_EQ(hg5::GetHg5StartMsec(img), 700);
    p.version = 1;
    // Version 1 has a fixed header length of 6000, so the value in the length field must not show
    // in the result.
    p.headerLengthField = 1234;
    FileImage v1(gen::buildT5w(p));
    EXPECT_EQ(hg5::GetHg5HeaderLength(v1), 6000);
    EXPECT_EQ(hg5::GetHg5HeaderLength(FileImage(QByteArray(100, '\0'))), 0);
    EXPECT_EQ(hg5::GetHg5StartMsec(FileImage(QByteArray(100, '\0'))), 0);
    QByteArray b(4, '\0');
    // 0x05 has bits 0 and 2 set, and the lowest bit gives the first digit, hence 9090. The flags
    // lie in the byte after the given position, so position 3 needs a fifth byte and yields 0000.
    b[2] = char(0x05);
    EXPECT_EQ(hg5::ReadAlarmFlags4(FileImage(b), 1), "9090");
    EXPECT_EQ(hg5::ReadAlarmFlags4(FileImage(b), 3), "0000");
}
