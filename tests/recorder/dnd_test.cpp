// DND data files through their list loader: the float channel count, header records, stamps
// and spacing, the 128-channel cut, the join of consecutive files, sample codes, the whole
// records of a file, and the files refused; the file summary agrees with the loader.
#include "platform/grid/recordstore.h"
#include "recorder/detect/filedetect.h"
#include "recorder/families/dndfile.h"
#include "recorder/loaders/dndload.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/loadwindow.h"
#include "tests/support/testutil.h"

#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace recorder;
using namespace Qt::Literals::StringLiterals;

namespace {

// Carries one load and its results: the loader fills the inherited `target`, and the tests then
// read timeBase, channels, low, high, decimals and the cell values back from the same object. A
// test that compares two loads makes two of these.
struct Window : testsupport::LoadWindow {
    BinaryLoadResult load(const QStringList& files, const BinaryLoadHooks& hooks = {})
    {
        return LoadDndFiles(files, target, hooks);
    }
};

// Builds a stamp in the order year, day, month, hour, minute, second, so the day comes before the
// month. With the default day this is 1 January, and 24 is the year 2024, which matches dateOf
// below. The casts are needed because an int that is not constant cannot narrow to uint8_t inside
// braces.
gen::DndTime at(int h, int mi, int s, int day = 1) { return {24, uint8_t(day), 1, uint8_t(h), uint8_t(mi), uint8_t(s)}; }

// A file of `channels` channels and `records` records every `step` seconds from `start`; channel
// c of record r holds r + c / 10, with 1 decimal.
gen::DndPlan plan(int channels, int records, gen::DndTime start = at(10, 0, 0), int step = 10)
{
    gen::DndPlan p;
    // The channel count is a float in the file header, so tests can later overwrite this one field
    // with 2.5, 0.2 or NaN while the tables built here stay as they are.
    p.channelField = float(channels);
    p.recordCount = records;
    p.start = start;
    p.stepSeconds = step;
    // c counts from 1 to match the tag numbers and the channel argument of valueFn, while the
    // vectors fill from index 0.
    for (int c = 1; c <= channels; ++c) {
        p.tags.push_back("TAG" + QByteArray::number(c));
        p.units.push_back("kPa");
        // Scale limits are given before the decimal point is placed: with 1 decimal, -100 shows as
        // -10, and channel 1's 1001 shows as 100.1. Adding c makes every channel's upper limit
        // distinct, so a swapped channel shows up.
        p.lows.push_back(-100);
        p.highs.push_back(float(1000 + c));
        p.decimals.push_back(1);
    }
    // Both r and c count from 1. The channel part can carry into the whole number: record 4 of
    // channel 128 holds 4 + 12.8 = 16.8.
    p.valueFn = [](int32_t r, int32_t c) { return float(r + c / 10.0); };
    return p;
}

// Returns the full path so that a test can compare it with the file name in a result. Loops pass
// the same name again, and each pass then works on the newly written content. The check is an
// EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
QString write(testutil::TempDir& d, const QString& name, const QByteArray& bytes)
{
    const QString p = d.path(name);
    EXPECT_TRUE(gen::writeBytes(p, bytes));
    return p;
}

// Gives the expected StartTime for a clock time on 1 January 2024, the date at() uses by default.
double dateOf(int h, int mi, int s) { return etc::SecondsToDate(gen::recorderSeconds(2024, 1, 1, h, mi, s)); }

} // namespace

TEST(DndLoad, LayoutHeaderRecordsAndValues)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    gen::DndPlan p = plan(3, 25);
    // Replaces the values of record 1 alone, to reach rounding, a value too large to show and the
    // over-range code. Later records keep the usual pattern.
    p.valueFn = [](int32_t r, int32_t c) {
        if (r == 1)
            return c == 1 ? 12.34f : c == 2 ? 4000.0f : 3276.7f;
        return float(r + c / 10.0);
    };
    const QByteArray bytes = gen::buildDnd(p);
    // A header takes 64 bytes plus 32 per channel, and a record 8 bytes plus 4 per channel. Three
    // channels give 64 + 96 = 160 and 8 + 12 = 20.
    ASSERT_EQ(bytes.size(), 160 + 20 * 25);
    // The first data record starts at 160.
    EXPECT_EQ(uint8_t(bytes[160]), 24);
    // Byte 5 of a stamp is its second. Record 2 is one 10 s step after 10:00:00, so the byte is
    // 10.
    EXPECT_EQ(uint8_t(bytes[160 + 20 + 5]), 10);

    Window w;
    const BinaryLoadResult r = w.load({write(d, "a.dnd", bytes)});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
    EXPECT_EQ(r.RecordCount, 25);
    EXPECT_EQ(r.ChannelCount, 3);
    EXPECT_EQ(r.SourceChannelCount, 3);
    EXPECT_EQ(r.ScrollScale, 25);
    EXPECT_FALSE(r.ChannelLimit);
    EXPECT_TRUE(r.ShortFiles.isEmpty());
    EXPECT_EQ(w.caption, "a.dnd");
    EXPECT_DOUBLE_EQ(w.timeBase.StartTime, dateOf(10, 0, 0));
    EXPECT_EQ(w.timeBase.StartMsec, 0);
    // The time base holds milliseconds, so the 10 s step becomes 10000.
    EXPECT_EQ(w.timeBase.SampleInterval, 10000);
    // 12.34 -> 123 -> "12.3"; 4000.0 -> 40000: eight blanks; 3276.7 -> 32767: "OVER".
    EXPECT_EQ(w.value(1, 1), "12.3");
    EXPECT_EQ(w.value(2, 1), "        ");
    EXPECT_EQ(w.value(3, 1), "OVER");
    EXPECT_EQ(w.value(2, 25), "25.2");
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(w.alarm(c, 7), "0000");
    // Channel tables and each channel's own pen scale.
    EXPECT_EQ(w.channels[2].Tag, "TAG2" + QString(12, u' '));
    // Units are padded with blanks to 8 characters, as the tag above is to 16, so a comparison
    // with the bare text would fail.
    EXPECT_EQ(w.channels[2].Unit, "kPa     ");
    EXPECT_EQ(w.channels[2].FormatCode, 0);
    EXPECT_EQ(w.low[1], "-10");
    // replace() changes the stored string in place. It turns a decimal comma into a point, so the
    // check does not depend on the separator in use.
    EXPECT_EQ(w.high[1].replace(u',', u'.'), "100.1");
    EXPECT_EQ(w.high[3].replace(u',', u'.'), "100.3");
    EXPECT_EQ(w.decimals[3], 1);

    // A count of 2.5 is 2 channels (halves to even): records of 16 bytes from 128.
    gen::DndPlan two = plan(2, 5);
    // Only the count field changes. The tables still describe two channels, so the header is 64 +
    // 64 = 128 bytes and a record 8 + 8 = 16.
    two.channelField = 2.5f;
    ASSERT_EQ(gen::buildDnd(two).size(), 128 + 16 * 5);
    Window w2;
    const BinaryLoadResult r2 = w2.load({write(d, "b.dnd", gen::buildDnd(two))});
    ASSERT_EQ(r2.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r2.ChannelCount, 2);
    EXPECT_EQ(w2.value(2, 5), "5.2");
}

TEST(DndLoad, RecordOneStandsApartAndTheSummaryAgrees)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // Record 1 at 09:59:00, then every 10 s from 10:00:00: it loads, starting at 09:59:00.
    gen::DndPlan p = plan(2, 6);
    // The gap from record 1 to record 2 is 60 s and all later gaps are 10 s. The file would be
    // refused as unevenly spaced if the first gap were checked, and the interval would be 60000 if
    // it were measured there.
    p.times = {at(9, 59, 0), at(10, 0, 0), at(10, 0, 10), at(10, 0, 20), at(10, 0, 30), at(10, 0, 40)};
    Window w;
    const QString path = write(d, "r.dnd", gen::buildDnd(p));
    ASSERT_EQ(w.load({path}).End, BinaryLoadEnd::Loaded);
    EXPECT_DOUBLE_EQ(w.timeBase.StartTime, dateOf(9, 59, 0));
    EXPECT_EQ(w.timeBase.SampleInterval, 10000);

    // The file-selection summary of an evenly spaced file gives what the loader takes.
    const QString even = write(d, "e.dnd", gen::buildDnd(plan(2, 7)));
    Window we;
    const BinaryLoadResult r = we.load({even});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    // The outputs start at values the file cannot give, so one that the summary leaves unset fails
    // a comparison below.
    etc::RecorderSeconds start = -1;
    int16_t msec = -1;
    int32_t interval = 0, count = -1;
    etc::GetDndFileSummary(even, start, msec, interval, count);
    // The summary reports the start in recorder seconds while the loader keeps a date, hence the
    // conversion before comparing.
    EXPECT_DOUBLE_EQ(etc::SecondsToDate(start), we.timeBase.StartTime);
    EXPECT_EQ(msec, we.timeBase.StartMsec);
    EXPECT_EQ(interval, we.timeBase.SampleInterval);
    EXPECT_EQ(count, r.RecordCount);
}

TEST(DndLoad, ChannelsAfterThe128thAreLeftOut)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // 128 is the largest count that loses nothing, and 130 leaves two channels out.
    for (int n : {128, 130}) {
        SCOPED_TRACE(n);
        Window w;
        const BinaryLoadResult r = w.load({write(d, "wide.dnd", gen::buildDnd(plan(n, 4)))});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
        // The flag is set for exactly 128 channels too, so it tells that the limit was reached,
        // not that channels were lost.
        EXPECT_TRUE(r.ChannelLimit);
        EXPECT_EQ(r.ChannelCount, 128);
        // Every record still advances by the file's own width.
        EXPECT_EQ(w.value(128, 4), "16.8");
        // The last kept channel must have its own tag. With 130 channels a record is 8 + 520 = 528
        // bytes; stepping by the 520 bytes of 128 channels would drift by 8 bytes per record.
        EXPECT_TRUE(w.channels[128].Tag.startsWith("TAG128"_L1));
    }
    Window w;
    // One channel below the limit leaves the flag clear.
    EXPECT_FALSE(w.load({write(d, "n.dnd", gen::buildDnd(plan(127, 4)))}).ChannelLimit);
}

TEST(DndLoad, OnlyWholeRecordsLoad)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // The sizes lie on both sides of half a 20-byte record: 9 / 20 = 0.45 rounds to 0, and 11 / 20
    // = 0.55 rounds to 1.
    for (int extra : {0, 9, 11}) {
        SCOPED_TRACE(extra);
        gen::DndPlan p = plan(3, 25);
        p.extraBytes = extra;
        const QString path = write(d, "x.dnd", gen::buildDnd(p));
        Window w;
        const BinaryLoadResult r = w.load({path});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
        // Spare bytes never add a row and never fail the load; a partial record is only reported
        // through ShortFiles.
        EXPECT_EQ(r.RecordCount, 25);
        // Records of 20 bytes: 9 spare bytes are no record, 11 round up to one not whole.
        EXPECT_EQ(r.ShortFiles, extra > 10 ? QStringList{path} : QStringList());
        etc::RecorderSeconds start = 0;
        int16_t msec = 0;
        int32_t interval = 0, count = -1;
        etc::GetDndFileSummary(path, start, msec, interval, count);
        EXPECT_EQ(count, 25);
    }
}

TEST(DndLoad, JoinsWithinOneSecondAndPlacesOtherFilesByTheirTime)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // One-second files: the second file's record 1 one second after the first file's last
    // record takes that last row; two seconds after, it is placed by its own time.
    const QString first = write(d, "1.dnd", gen::buildDnd(plan(2, 10, at(10, 0, 0), 1)));
    // With a gap of 1 the second file's ten records begin on row 10, so 10 + 10 - 1 = 19 rows, and
    // row 10 changes from 10.1 to the second file's 1.1. With a gap of 2 they begin on row 12; row
    // 11 is the missing second, which gives 21 rows, and row 10 keeps 10.1.
    struct Case {
        int gapSeconds, records;
        QString firstValueOfRow10;
    } cases[] = {{1, 19, "1.1"}, {2, 21, "10.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapSeconds);
        // The first file ends at 10:00:09, so gaps of 1 and 2 start the second file at 10:00:10
        // and 10:00:11.
        const QString second = write(d, "2.dnd", gen::buildDnd(plan(2, 10, at(10, 0, 9 + c.gapSeconds), 1)));
        Window w;
        const BinaryLoadResult r = w.load({first, second});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
        EXPECT_EQ(r.RecordCount, c.records);
        EXPECT_EQ(r.FilesLoaded, 2);
        EXPECT_EQ(w.value(1, 10), c.firstValueOfRow10);
    }

    // Ten one-record files after the first, each the next instant of a 10 s file: each takes
    // its own row.
    QStringList files{write(d, "f0.dnd", gen::buildDnd(plan(1, 3)))};
    for (int i = 1; i <= 10; ++i) {
        // The first file's last stamp is 10:00:20, so file i starts at that time plus 10 * i
        // seconds: file 1 at 10:00:30 on row 4, file 10 at 10:02:00 on row 13. A later file may
        // hold a single record, because the interval is already known from the first.
        gen::DndPlan one = plan(1, 1, gen::dndTimeAfter(at(10, 0, 20), 10 * i));
        // The value names its file, so a row taken by the wrong file shows up.
        one.valueFn = [i](int32_t, int32_t) { return float(100 + i); };
        files << write(d, QStringLiteral("f%1.dnd").arg(i), gen::buildDnd(one));
    }
    Window w;
    const BinaryLoadResult r = w.load(files);
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
    EXPECT_EQ(r.RecordCount, 13);
    EXPECT_EQ(w.value(1, 1), "1.1");
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(w.value(1, 3 + i), QStringLiteral("%1.0").arg(100 + i)) << i;
}

TEST(DndLoad, RefusedFilesNameTheFileAndTheReason)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    auto bytesOf = [](gen::DndPlan p) { return gen::buildDnd(p); };
    gen::DndPlan uneven = plan(2, 5);
    // Steps of 10 s, then a last step of 20 s.
    uneven.times = {at(10, 0, 0), at(10, 0, 10), at(10, 0, 20), at(10, 0, 30), at(10, 0, 50)};
    gen::DndPlan jump = plan(2, 4);
    // The equal stamps of records 1 and 2 are not what refuses this file, since record 1 stands
    // apart. Records 2 and 3 are 10 s apart, and record 4 comes 20 s later.
    jump.times = {at(10, 0, 0), at(10, 0, 0), at(10, 0, 10), at(10, 0, 30)}; // 10:00:30 after 10:00:10
    gen::DndPlan still = plan(2, 4);
    still.times = {at(10, 0, 0), at(10, 0, 10), at(10, 0, 10), at(10, 0, 10)}; // an interval of 0
    gen::DndPlan noDate = plan(2, 4);
    // Only the fourth stamp is impossible, so the stamps past those that give the interval must be
    // checked as well.
    noDate.times = {at(10, 0, 0), at(10, 0, 10), at(10, 0, 20), {24, 31, 2, 10, 0, 30}}; // 31 February
    gen::DndPlan decimals = plan(2, 4);
    decimals.decimals = {1, 5};
    gen::DndPlan nan = plan(2, 4);
    nan.channelField = std::numeric_limits<float>::quiet_NaN();
    gen::DndPlan none = plan(2, 4);
    // 0.2 rounds to 0 channels.
    none.channelField = 0.2f;
    gen::DndPlan huge = plan(2, 4);
    // A value this large refuses the whole file, unlike 4000.0, which loads and shows as blanks.
    huge.valueFn = [](int32_t r, int32_t) { return r == 3 ? 1e30f : 1.0f; };
    const QByteArray sound = bytesOf(plan(3, 10));
    // Uneven spacing has a message of its own and reason 0. The other failures share kError and
    // differ by their reason. The cuts of `sound` fall inside its 160-byte header or, in "records
    // cut", after two whole records and 7 bytes; that leaves no third stamp, as in "two records".
    struct Case {
        const char* name;
        QByteArray bytes;
        int message, reason;
    } cases[] = {
        {"uneven", bytesOf(uneven), dndtext::kSpacing, 0},
        {"jump", bytesOf(jump), dndtext::kSpacing, 0},
        {"still", bytesOf(still), dndtext::kSpacing, 0},
        {"two records", bytesOf(plan(2, 2)), binarytext::kError, dndtext::kStamp},
        {"no date", bytesOf(noDate), binarytext::kError, dndtext::kStamp},
        {"decimals", bytesOf(decimals), binarytext::kError, binarytext::kDecimals},
        {"nan count", bytesOf(nan), binarytext::kError, binarytext::kDamaged},
        {"no channels", bytesOf(none), binarytext::kError, binarytext::kDamaged},
        {"huge value", bytesOf(huge), binarytext::kError, dndtext::kValue},
        {"header cut", sound.left(100), binarytext::kError, binarytext::kDamaged},
        {"three bytes", sound.left(3), binarytext::kError, binarytext::kDamaged},
        {"records cut", sound.left(160 + 20 * 2 + 7), binarytext::kError, dndtext::kStamp},
        {"empty", QByteArray(), binarytext::kError, binarytext::kUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(d, "bad.dnd", c.bytes);
        Window w;
        const BinaryLoadResult r = w.load({path});
        EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.Reason, c.reason);
        EXPECT_EQ(r.FileName, path);
    }
    // A missing file, and a second file that starts before the first: each named.
    Window w;
    const QString good = write(d, "good.dnd", sound);
    // The first file is good, so the name in the result must be that of the file that failed and
    // not simply the first in the list.
    BinaryLoadResult r = w.load({good, d.path("missing.dnd")});
    EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
    EXPECT_EQ(r.Reason, binarytext::kUnreadable);
    EXPECT_EQ(r.FileName, d.path("missing.dnd"));
    // Starts at 09:00:00, an hour before the first file.
    const QString early = write(d, "early.dnd", bytesOf(plan(3, 5, at(9, 0, 0))));
    r = w.load({good, early});
    EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
    EXPECT_EQ(r.Reason, binarytext::kBeforeStart);
    EXPECT_EQ(r.FileName, early);
    // A later file is checked against the first file's interval from its record 2 on.
    r = w.load({good, write(d, "fast.dnd", bytesOf(plan(3, 5, at(11, 0, 0), 5)))});
    // The later file is evenly spaced in itself, but at 5 s against the first file's 10 s.
    EXPECT_EQ(r.Message, dndtext::kSpacing);
    // An empty list counts as loaded, not as a failure.
    EXPECT_TRUE(w.load({}).End == BinaryLoadEnd::Loaded);
}

TEST(DndLoad, CancelAndProgress)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    const QStringList files{write(d, "a.dnd", gen::buildDnd(plan(4, 50))),
                            write(d, "b.dnd", gen::buildDnd(plan(4, 50, at(11, 0, 0))))};
    BinaryLoadHooks hooks;
    // Starts below any expected progress, so a first report of 0 still counts as rising.
    double last = -1;
    bool rising = true;
    hooks.Progress = [&](double p) {
        rising = rising && p >= last;
        last = p;
    };
    Window w;
    ASSERT_EQ(w.load(files, hooks).End, BinaryLoadEnd::Loaded);
    EXPECT_TRUE(rising);
    // The load's own reports end at 50, not at 100.
    EXPECT_DOUBLE_EQ(last, 50.0);
    int polls = 0;
    // Answers true on the third call only, so the loader must stop at that answer and cannot rely
    // on being told again.
    hooks.Poll = [&] { return ++polls == 3; };
    EXPECT_EQ(w.load(files, hooks).End, BinaryLoadEnd::Cancelled);
}

TEST(DndLoad, GeneratorFrontEnd)
{
    testutil::TempDir dir;
    const QString out = dir.path("gen.dnd");
    // Runs the generator as a separate program, so its command line is tested and not just the
    // functions behind it.
    const testutil::ProgramRun p = testutil::runBeside(
        QStringLiteral("ztfgen"), {QStringLiteral("--dnd"), QStringLiteral("--channels"), QStringLiteral("130"),
                                   QStringLiteral("--records"), QStringLiteral("40"), QStringLiteral("--interval"),
                                   QStringLiteral("20"), out});
    ASSERT_TRUE(p.finished);
    ASSERT_EQ(p.exitCode, 0) << p.err.constData();
    FileImage img(testutil::readFile(out));
    dnd::DndFile f(img);
    ASSERT_EQ(f.ReadHeader(), dnd::DndFault::None);
    // The header keeps both counts: the file's own 130, which sets the record width, and the 128
    // that are used.
    EXPECT_EQ(f.Header().FileChannels, 130);
    EXPECT_EQ(f.Header().Channels, 128);
    EXPECT_EQ(f.Header().WholeRecords, 40);
    EXPECT_FALSE(f.Header().PartialRecord);
    // Both results are tested before they are dereferenced, since a record's time may be absent.
    // Records 2 and 3 are used because record 1 may stand apart from the spacing.
    ASSERT_TRUE(f.RecordSeconds(3) && f.RecordSeconds(2));
    // The interval argument is in tenths of a second: 20 gives a step of 2 s.
    EXPECT_EQ(*f.RecordSeconds(3) - *f.RecordSeconds(2), 2);
}
