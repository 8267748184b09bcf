// T5W data files through the binary list loader: layout versions, start and its correction,
// start milliseconds, 16-bit and float samples with their status bytes, and the files refused.
#include "platform/grid/recordstore.h"
#include "recorder/detect/filedetect.h"
#include "recorder/families/t5wfile.h"
#include "recorder/loaders/binaryload.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/loadwindow.h"
#include "tests/support/testutil.h"

#include <gtest/gtest.h>

using namespace recorder;

namespace {

// Runs LoadBinaryFileList into this window's own target, so a test can read values, alarms and the
// time base back afterwards. Tests that load several files build a new Window for each one, which
// keeps an earlier load out of the result.
struct Window : testsupport::LoadWindow {
    BinaryLoadResult load(const QStringList& files) { return LoadBinaryFileList(files, target, {}); }
};

// Builds a plan whose samples tell their own position: record r and channel q, both counted from
// 0, hold 100 * r + q. The first sample is the exception, with 1234 and the single nonzero status
// byte 0x05. With two decimals the third channel of the thirtieth record reads 2902, shown as
// 29.02. Values are 16-bit, so r must stay at 327 or below.
gen::T5wFilePlan plan(int16_t version, int channels, int records)
{
    gen::T5wFilePlan p;
    p.version = version;
    for (int c = 1; c <= channels; ++c) {
        gen::T5wChannelPlan ch;
        ch.number = c;
        ch.tag = "T" + QByteArray::number(c);
        ch.decimals = 2;
        p.channels.push_back(ch);
    }
    p.recordCount = records;
    p.valueFn = [](int32_t r, int32_t q) { return int16_t(r == 0 && q == 0 ? 1234 : 100 * r + q); };
    p.statusFn = [](int32_t r, int32_t q) { return uint8_t(r == 0 && q == 0 ? 0x05 : 0); };
    return p;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed write
// the path is still returned and the test runs on.
QString write(testutil::TempDir& d, const QString& name, const QByteArray& bytes)
{
    const QString p = d.path(name);
    EXPECT_TRUE(gen::writeBytes(p, bytes));
    return p;
}

} // namespace

TEST(T5wLoad, VersionsValuesAndStatusBytes)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // Both layouts must give the same values and times; the differences show up only in the header
    // checks at the end of the loop.
    for (int16_t version : {int16_t(1), int16_t(3)}) {
        SCOPED_TRACE(version);
        gen::T5wFilePlan p = plan(version, 3, 30);
        const QByteArray bytes = gen::buildT5wFile(p);
        Window w;
        const BinaryLoadResult r = w.load({write(d, "a.t5w", bytes)});
        ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
        EXPECT_EQ(r.RecordCount, 30);
        EXPECT_EQ(r.ChannelCount, 3);
        // The window counts channel first, then record, both from 1, while the plan's functions
        // take record first and count from 0. So (1, 1) is the plan's sample (0, 0).
        EXPECT_EQ(w.value(1, 1), "12.34");
        EXPECT_EQ(w.alarm(1, 1), "9090");
        EXPECT_EQ(w.value(3, 30), "29.02");
        EXPECT_EQ(w.alarm(3, 30), "0000");
        EXPECT_EQ(w.timeBase.SampleInterval, 1000);
        EXPECT_EQ(w.timeBase.StartMsec, 0);
        EXPECT_DOUBLE_EQ(w.timeBase.StartTime, etc::SecondsToDate(gen::recorderSeconds(2024, 1, 1, 0, 0, 0)));
        FileImage img(bytes);
        t5w::T5wFile f(img);
        ASSERT_EQ(f.ReadHeader(true), t5w::T5wFault::None);
        // Version 1 has a fixed header length, while that of version 3 is worked out from the
        // plan. The block size also depends on the version.
        EXPECT_EQ(f.Header().HeaderLength, version == 1 ? 6000 : p.headerLength());
        EXPECT_EQ(f.Header().BlockSize, version == 1 ? 52 : 72);
    }
}

// The stamp counts seconds from 1970 and the correction is added to it. 946684800 is 2000-01-01,
// second 0 for the recorder, so a correction of 32400 gives 9 * 3600. In the last case one 200 ms
// record lies in the first second, so the start is 1000 - 200 = 800 ms into it.
TEST(T5wLoad, StartCorrectionAndMilliseconds)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    struct Case {
        uint32_t stamp, correction, tenths;
        etc::RecorderSeconds start;
        int msec;
    } cases[] = {
        {946684800, 32400, 10, 9 * 3600, 0},          // 2000-01-01 09:00:00
        {946684800, 0xFFFFFFF0u, 10, 0, 0},            // a set top bit counts as 0
        {946684800, 0, 2, 0, 800},                     // 200 ms, one record in the first second
    };
    for (const Case& c : cases) {
        gen::T5wFilePlan p = plan(3, 2, 10);
        p.firstStamp = c.stamp;
        p.correction = c.correction;
        p.intervalTenths = c.tenths;
        const QString path = write(d, "s.t5w", gen::buildT5wFile(p));
        Window w;
        ASSERT_EQ(w.load({path}).End, BinaryLoadEnd::Loaded);
        EXPECT_DOUBLE_EQ(w.timeBase.StartTime, etc::SecondsToDate(c.start));
        EXPECT_EQ(w.timeBase.StartMsec, c.msec);
        // The summary reads the file by its path and must agree with the loader. Start,
        // milliseconds and count begin at -1, which no case expects, so a value left unwritten
        // fails.
        etc::RecorderSeconds start = -1;
        int16_t msec = -1;
        int32_t interval = 0, count = -1;
        etc::GetDataFileSummary(path, start, msec, interval, count);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(msec, c.msec);
        EXPECT_EQ(count, 10);
    }
}

TEST(T5wLoad, FloatSamples)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    gen::T5wFilePlan p = plan(3, 2, 3);
    p.dataKind = 2;
    // The large value sits at plan position (1, 1), which is (2, 2) in the window, and must come
    // out as the text BURN. The 1.5 is shown without padding although the channel has two
    // decimals.
    p.floatFn = [](int32_t r, int32_t q) { return r == 1 && q == 1 ? 200000.0f : 1.5f; };
    Window w;
    const BinaryLoadResult r = w.load({write(d, "f.t5w", gen::buildT5wFile(p))});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded) << r.Reason;
    EXPECT_EQ(w.value(2, 2), "BURN");
    EXPECT_EQ(w.value(1, 1), "1.5");
}

TEST(T5wLoad, DamagedAndShortFiles)
{
    RecorderEnvGuard env;
    testutil::TempDir d;
    // Each edit spoils one thing in an otherwise good plan, so the reason can come from that
    // alone. One channel with bad decimals is enough to refuse the whole file.
    struct Case {
        const char* what;
        std::function<void(gen::T5wFilePlan&)> edit;
        int reason;
    } cases[] = {
        {"record size", [](gen::T5wFilePlan& p) { p.recordSizeField = 20; }, binarytext::kRecordSize},
        {"decimals 7", [](gen::T5wFilePlan& p) { p.channels[1].decimals = 7; }, binarytext::kDecimals},
        {"interval 0", [](gen::T5wFilePlan& p) { p.intervalTenths = 0; }, binarytext::kDamaged},
        {"cut in the header", [](gen::T5wFilePlan& p) { p.truncateTo = 1000; }, binarytext::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gen::T5wFilePlan p = plan(3, 2, 5);
        c.edit(p);
        Window w;
        const BinaryLoadResult r = w.load({write(d, "bad.t5w", gen::buildT5wFile(p))});
        EXPECT_EQ(r.End, BinaryLoadEnd::Failed);
        EXPECT_EQ(r.Reason, c.reason);
        EXPECT_TRUE(r.FileName.endsWith("bad.t5w"));
    }
    // A header counting more records than the file holds: the whole ones, and a notice.
    gen::T5wFilePlan p = plan(3, 2, 5);
    // The header claims 9 records, but the file holds 5 and 3 stray bytes. The count follows the
    // whole records present, and the load still ends as Loaded, with the path listed in
    // ShortFiles.
    p.recordCountField = 9;
    p.extraBytes = 3;
    const QString path = write(d, "short.t5w", gen::buildT5wFile(p));
    Window w;
    const BinaryLoadResult r = w.load({path});
    ASSERT_EQ(r.End, BinaryLoadEnd::Loaded);
    EXPECT_EQ(r.RecordCount, 5);
    EXPECT_EQ(r.ShortFiles, QStringList{path});
}
