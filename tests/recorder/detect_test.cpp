// File-type detection and header summaries over generated files of every family.
#include "recorder/detect/filedetect.h"
#include "recorder/detect/headersource.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/headerprobe.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <set>

using etc::RecorderSeconds;

namespace {

// Builds a small file of three records. For a name starting with N the text only chooses the
// layout and the plan keeps its own magic; for the others all four bytes, NUL included, are
// written as the magic. VD1 is not in the N2V list, so it gets the N3V layout.
QByteArray ztfBytes(const QByteArray& magic4, bool masked)
{
    gen::ZtfPlan s;
    s.layout = magic4.startsWith("N2") || magic4.startsWith("VD2") ? gen::Layout::N2V : gen::Layout::N3V;
    if (!magic4.startsWith("N"))
        s.magic4 = magic4;
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    s.setRecords(3, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
    return masked ? gen::buildZtf(s) : gen::buildClear(s);
}

// Summary outputs with sentinels, so "not written" is visible.
struct Summary {
    RecorderSeconds start = -7;
    int16_t startMsec = -7;
    int32_t interval = -7;
    // Unlike the -7 of the other fields, -1 is also a request: it asks the summary to fill in the
    // count, and any other value is left as it is.
    int32_t recordCount = -1;
};
// The count goes in as well as out, so it must be set before the call; the other three fields keep
// -7 unless the summary writes them.
Summary dataSummary(const QString& path, int32_t recordCount = -1)
{
    Summary s;
    s.recordCount = recordCount;
    etc::GetDataFileSummary(path, s.start, s.startMsec, s.interval, s.recordCount);
    return s;
}
Summary dndSummary(const QString& path, int32_t recordCount = -1)
{
    Summary s;
    s.recordCount = recordCount;
    etc::GetDndFileSummary(path, s.start, s.startMsec, s.interval, s.recordCount);
    return s;
}

RecorderSeconds secondsOf(int y, int mo, int d, int h, int mi, int s) { return gen::recorderSeconds(y, mo, d, h, mi, s); }

} // namespace

TEST(CheckFileMagic, DetectionTableOverEveryKind)
{
    testutil::TempDir dir;
    // Some rows differ from their neighbours on purpose: WJ20 fits no WJF kind, QN0M and QN1M
    // belong to 99 instead of 3, and a DND file has no kind of its own. Three bytes are enough for
    // N3V and HG5, while QN0 lacks the fourth byte it needs.
    struct Case {
        const char* name;
        QByteArray bytes;
        std::set<int> fits; // kinds besides 1, 5 and 6 (which fit every readable file)
    };
    gen::WjfPlan wjf;
    gen::QnPlan qn;
    gen::DndPlan dnd;
    dnd.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 10}};
    // The plan is shared and changed in place, but the bytes are built before the next call, so
    // each row differs from the last in its magic alone.
    auto wjfMagic = [&](const char* m) { wjf.magic = m; return gen::buildWjf(wjf); };
    auto qnMagic = [&](const char* m) { qn.magic = m; return gen::buildQn(qn); };
    const std::vector<Case> cases = {
        {"n2v.ztf", ztfBytes("N2V", true), {0}},
        {"n3v.ztf", ztfBytes("N3V", true), {0}},
        {"audit.zta", [] {
             // An audit file has two audit entries and no channel or records set here, and still
             // counts as kind 0.
             gen::ZtfPlan a;
             a.layout = gen::Layout::N2V;
             a.audits.resize(2);
             return gen::buildZtf(a);
         }(), {0}},
        {"vd1.ztf", ztfBytes(QByteArray("VD1\0", 4), false), {}},
        {"vd2.ztf", ztfBytes(QByteArray("VD2\0", 4), false), {0}},
        {"vd3.ztf", ztfBytes(QByteArray("VD3\0", 4), false), {0}},
        {"a.wjf", wjfMagic("WJ30"), {2}},
        {"b.wjf", wjfMagic("WJ31"), {2}},
        {"c.wjf", wjfMagic("WJ10"), {2}},
        {"d.wjf", wjfMagic("WJ20"), {}},
        {"q00.qn", qnMagic("QN00"), {3}},
        {"q01.qn", qnMagic("QN01"), {3}},
        {"q10.qn", qnMagic("QN10"), {3}},
        {"q11.qn", qnMagic("QN11"), {3}},
        {"q0m.qn", qnMagic("QN0M"), {99}},
        {"q1m.qn", qnMagic("QN1M"), {99}},
        {"h.t5w", gen::buildT5w({}), {4}},
        {"d.dnd", gen::buildDnd(dnd), {}},
        {"c.csv", QByteArray("Date,Time,CH1\r\n2024/01/01,00:00:00,1.0\r\n"), {}},
        {"junk.bin", QByteArray("\x01\xFFjunk data", 11), {}},
        {"empty.ztf", QByteArray(), {}},
        {"short2.ztf", QByteArray("N2"), {}},
        {"short3.ztf", QByteArray("N3V"), {0}},
        {"short3.qn", QByteArray("QN0"), {}},
        {"hg5only.t5w", QByteArray("HG5"), {4}},
        {"lower.ztf", QByteArray("n3v "), {}},
    };
    // 7, -1 and 100 are in no row's set, so they must be refused for every file.
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 99, -1, 100};
    for (const Case& c : cases) {
        const QString path = dir.path(QString::fromLatin1(c.name));
        ASSERT_TRUE(gen::writeBytes(path, c.bytes));
        for (int k : kinds) {
            // These kinds do not depend on the content: even the empty file and the junk bytes fit
            // them.
            const bool any = k == 1 || k == 5 || k == 6;
            // A match is answered as -1 and a mismatch as 0, so a caller must not compare the
            // result with 1.
            const int16_t want = (any || c.fits.count(k)) ? -1 : 0;
            EXPECT_EQ(etc::CheckFileMagic(path, int16_t(k)), want) << c.name << " kind " << k;
        }
    }
}

TEST(CheckFileMagic, NeverCreatesAndKeepsOtherHandlesOpen)
{
    testutil::TempDir dir;
    const QString other = dir.path(QStringLiteral("other.txt"));
    testutil::writeFile(other, "first line\nsecond line\n");
    QFile held(other);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // Moves the position off the start, so that a handle closed or rewound by the calls below
    // would show in the last line of this test.
    held.readLine();

    const QString missing = dir.path(QStringLiteral("missing.ztf"));
    // 1, 5 and 6 accept any content, so a 0 here can only come from the file not being readable.
    for (int k : {0, 1, 5, 6, 99})
        EXPECT_EQ(etc::CheckFileMagic(missing, int16_t(k)), 0) << k;
    EXPECT_EQ(etc::CheckFileMagic(dir.path(), 1), 0) << "a folder is no file";
    // Opening with write access would have left an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
    RecorderSeconds st = 0;
    int16_t ms = 0;
    // The count starts at -1 so that the summaries are also asked to count, which is their longest
    // path.
    int32_t iv = 0, n = -1;
    etc::GetDataFileSummary(missing, st, ms, iv, n);
    etc::GetDndFileSummary(dir.path(QStringLiteral("missing.dnd")), st, ms, iv, n);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("missing.dnd"))));

    // Another component's file is still open at its position.
    EXPECT_TRUE(held.isOpen());
    EXPECT_EQ(held.readLine(), QByteArray("second line\n"));
}

TEST(GetDataFileSummary, ZtfHeaderAsStored)
{
    testutil::TempDir dir;
    gen::ZtfPlan s;
    s.layout = gen::Layout::N2V;
    s.magic4 = QByteArray("VD2\0", 4);
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    s.setRecords(7, [](int32_t, int32_t) { return gen::Sample::raw(1); });
    // The last argument is in tenths of a second: 3 becomes a startMsec of 300.
    s.setStart(2023, 5, 6, 7, 8, 9, 3);
    // The interval is stored in tenths as well: 5 becomes 500 ms.
    s.interval = 5;
    const QString path = dir.path(QStringLiteral("old.ZTF"));
    ASSERT_TRUE(gen::writeBytes(path, gen::buildClear(s)));

    Summary a = dataSummary(path);
    EXPECT_EQ(a.start, secondsOf(2023, 5, 6, 7, 8, 9));
    EXPECT_EQ(a.startMsec, 300);
    EXPECT_EQ(a.interval, 500);
    EXPECT_EQ(a.recordCount, 7);

    // A count passed as anything but -1 is left alone; the rest is filled.
    Summary b = dataSummary(path, 0);
    EXPECT_EQ(b.recordCount, 0);
    EXPECT_EQ(b.interval, 500);
    EXPECT_EQ(b.startMsec, 300);

    // The tenths byte is not range-checked.
    s.startTenths = 10;
    // 10 tenths give 1000 ms; the excess is not carried into the start seconds.
    ASSERT_TRUE(gen::writeBytes(path, gen::buildClear(s)));
    EXPECT_EQ(dataSummary(path).startMsec, 1000);

    // An interval too large for milliseconds in 32 bits stops after start and startMsec.
    QByteArray big = gen::buildClear(s);
    // Bytes 40 to 43 hold the interval, low byte first, so this stores 0x7FFFFFFF. Times 100 that
    // is 214748364700, far beyond 32 bits. It is patched into the built file, leaving the rest of
    // the header valid.
    big[40] = char(0xFF); big[41] = char(0xFF); big[42] = char(0xFF); big[43] = char(0x7F);
    ASSERT_TRUE(gen::writeBytes(path, big));
    Summary c = dataSummary(path);
    EXPECT_EQ(c.startMsec, 1000);
    // The sentinels show the order of the work: start and startMsec come first, then the interval,
    // and the count is not reached once the interval fails.
    EXPECT_EQ(c.interval, -7);
    EXPECT_EQ(c.recordCount, -1);
}

TEST(GetDataFileSummary, WjfRecordsAndRecordSize)
{
    testutil::TempDir dir;
    gen::WjfPlan w;
    w.unitWords = {0x1003, 0, 0x0001, 0, 0}; // CH1, CH2 and level 1; CH25: R = 8 + 8
    w.intervalMs = 200;
    w.firstRecordTime = secondsOf(2024, 2, 29, 23, 59, 58);
    w.recordCount = 50;
    const QString path = dir.path(QStringLiteral("a.wjf"));

    // A record takes 16 bytes here, so 15 extra bytes still give 50 records and 16 give 51. The
    // count therefore follows the file size.
    struct Case {
        int32_t extra;
        int32_t want;
    } cases[] = {{0, 50}, {1, 50}, {15, 50}, {16, 51}};
    for (const Case& c : cases) {
        w.extraBytes = c.extra;
        ASSERT_TRUE(gen::writeBytes(path, gen::buildWjf(w)));
        Summary s = dataSummary(path);
        EXPECT_EQ(s.start, w.firstRecordTime);
        EXPECT_EQ(s.startMsec, 0);
        EXPECT_EQ(s.interval, 200);
        EXPECT_EQ(s.recordCount, c.want) << "extra bytes " << c.extra; // partial records do not count
    }

    // A record size outside 0..32,759 gives no count.
    w.extraBytes = 0;
    // 32760 is the first value above the range and 0xFFFF the largest a 16-bit field can hold. The
    // interval is filled all the same, so a failed count does not undo what was read before it.
    for (int32_t field : {32760, 0xFFFF}) {
        w.recordSizeField = field;
        ASSERT_TRUE(gen::writeBytes(path, gen::buildWjf(w)));
        Summary s = dataSummary(path);
        EXPECT_EQ(s.interval, 200);
        EXPECT_EQ(s.recordCount, -1) << field;
    }
}

TEST(GetDataFileSummary, QnFamilyCountsAndStart)
{
    testutil::TempDir dir;
    gen::QnPlan q;
    q.magic = "QN10";
    // Each channel is two characters, so these 24 digits name 12 channels. With width code 1 a
    // record is 12 * 4 = 48 bytes.
    q.channelPairs = "010203040506070809101112";
    q.widthCode = '1';
    q.recordCount = 100;
    q.startDigits = "20241231235959";
    q.intervalText = "00005";
    const QString path = dir.path(QStringLiteral("r.qn"));
    const QByteArray bytes = gen::buildQn(q);
    // This checks the generator: 4360 header bytes plus 4800 for the records. If the layout were
    // off, the counts below would prove nothing.
    ASSERT_EQ(bytes.size(), 4360 + 100 * 48);
    ASSERT_TRUE(gen::writeBytes(path, bytes));
    Summary s = dataSummary(path);
    EXPECT_EQ(s.start, secondsOf(2024, 12, 31, 23, 59, 59));
    EXPECT_EQ(s.startMsec, 0);
    EXPECT_EQ(s.interval, 500);
    EXPECT_EQ(s.recordCount, 100);

    // The same bytes under a CSV or DND name are read as the QN family.
    for (const char* ext : {"x.csv", "x.DND", "x.dat"}) {
        const QString other = dir.path(QString::fromLatin1(ext));
        ASSERT_TRUE(gen::writeBytes(other, bytes));
        EXPECT_EQ(dataSummary(other).recordCount, 100) << ext;
    }

    // The pairs are read two characters at a time: "01 2 3" is 01, blank 2 and blank 3, so three
    // channels. A pair that is not numeric ends the list, and "01  03" has one channel although 03
    // follows. If the first pair already fails, the record length is 0 and there is nothing to
    // divide by, so the count stays at -1.
    struct Case {
        const char* what;
        QByteArray magic, pairs;
        char width;
        int32_t records;
        int32_t want;
    } cases[] = {
        {"QN00 width 0", "QN00", "01 2 3", '0', 40, 40},
        {"QN01 other width: N bytes a record", "QN01", "0102", 'x', 30, 30},
        {"blank pair ends the list", "QN11", "01  03", '0', 10, 10},
        {"no numeric pair: record length 0", "QN00", "  0102", '0', 10, -1},
        {"letters and NULs are no numbers", "QN00", QByteArray("A1", 2), '0', 10, -1},
    };
    for (const Case& c : cases) {
        gen::QnPlan v;
        v.magic = c.magic;
        v.channelPairs = c.pairs;
        v.widthCode = c.width;
        v.recordCount = c.records;
        // For a width code other than 0 and 1 a record has one byte per channel, and the plan is
        // told so explicitly to make the written records match.
        if (c.width != '0' && c.width != '1')
            v.recordLength = v.channelCount();
        ASSERT_TRUE(gen::writeBytes(path, gen::buildQn(v)));
        EXPECT_EQ(dataSummary(path).recordCount, c.want) << c.what;
    }

    // Start digits that are no number, or no date, give nothing at all.
    for (const char* digits : {"2024010203040X", "20241301000000", "20240230000000", "20240101240000"}) {
        // The four texts fail in different ways: a letter, month 13, 30 February and hour 24. The
        // start is read first, so its failure leaves every other field untouched too.
        gen::QnPlan v;
        v.startDigits = digits;
        ASSERT_TRUE(gen::writeBytes(path, gen::buildQn(v)));
        Summary bad = dataSummary(path);
        EXPECT_EQ(bad.start, -7) << digits;
        EXPECT_EQ(bad.interval, -7) << digits;
        EXPECT_EQ(bad.recordCount, -1) << digits;
    }
    // An interval that is no number stops after start and startMsec.
    gen::QnPlan v;
    v.intervalText = "1A000";
    ASSERT_TRUE(gen::writeBytes(path, gen::buildQn(v)));
    Summary bad = dataSummary(path);
    // These are the plan's default start digits; only the interval text was changed.
    EXPECT_EQ(bad.start, secondsOf(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(bad.startMsec, 0);
    EXPECT_EQ(bad.interval, -7);
}

TEST(GetDataFileSummary, T5wStartMillisecondsHeaderAndCount)
{
    testutil::TempDir dir;
    const QString path = dir.path(QStringLiteral("h.T5W"));
    const uint32_t t0 = 1704067200; // 2024-01-01 00:00:00 since 1970
    // Makes one stamp in seconds per record: the first same records share t0, and the later ones
    // move on by a second every ten records. For same = 4 and total = 20, records 4 to 13 get t0 +
    // 1 and records 14 to 19 get t0 + 2.
    auto stampsSharing = [&](int same, int total) {
        std::vector<uint32_t> v;
        for (int i = 0; i < total; ++i)
            v.push_back(i < same ? t0 : t0 + 1 + uint32_t(i - same) / 10);
        return v;
    };
    // Stamps hold whole seconds, so the milliseconds come from how many records share the first
    // one: 1000 - records * interval, and 0 if that is negative. Four records at 100 ms give 1000
    // - 400 = 600, and sixteen would give -600, so 0. A file that ends within the first second
    // counts the records it has: three give 700.
    struct Case {
        const char* what;
        uint32_t tenths;
        int same, total;
        int16_t wantMsec;
    } cases[] = {
        {"four records in the first second", 1, 4, 20, 600},
        {"one record", 1, 1, 20, 900},
        {"sixteen records", 1, 16, 20, 0},
        {"file ends inside the first second", 1, 3, 3, 700},
        {"200 ms, two records", 2, 2, 10, 600},
        {"one second", 10, 4, 10, 0},
    };
    for (const Case& c : cases) {
        gen::T5wPlan t;
        t.intervalTenths = c.tenths;
        t.recordCount = c.total;
        t.stamps = stampsSharing(c.same, c.total);
        // The correction is in seconds and is added to the stamp: 3600 turns a start of 00:00:00
        // into 01:00:00.
        t.correction = 3600;
        ASSERT_TRUE(gen::writeBytes(path, gen::buildT5w(t)));
        Summary s = dataSummary(path);
        EXPECT_EQ(s.startMsec, c.wantMsec) << c.what;
        EXPECT_EQ(s.interval, int32_t(c.tenths) * 100) << c.what;
        EXPECT_EQ(s.start, secondsOf(2024, 1, 1, 1, 0, 0)) << c.what;
        EXPECT_EQ(s.recordCount, c.total) << c.what;
    }

    // Version word 1: the records start at 6000 whatever 2220 holds.
    gen::T5wPlan t;
    t.version = 1;
    // With this version word the value is ignored; if it were used, the records would be looked
    // for at 2400 and both start and count would be wrong.
    t.headerLengthField = 2400;
    t.recordBytes = 96;
    t.recordCount = 12;
    // 99 is more than the 96 of recordBytes and still must not count as a record, so a record
    // takes up at least 100 bytes in the file.
    t.extraBytes = 99; // a partial record
    t.stamps = {t0 + 86400};
    ASSERT_TRUE(gen::writeBytes(path, gen::buildT5w(t)));
    Summary s = dataSummary(path);
    EXPECT_EQ(s.start, secondsOf(2024, 1, 2, 0, 0, 0));
    EXPECT_EQ(s.recordCount, 12);

    // A record size beyond 16 bits stops after the start, before the interval.
    t.recordBytes = 40000;
    // 40000 would fit an unsigned 16-bit number but is above 32767, the signed limit.
    ASSERT_TRUE(gen::writeBytes(path, gen::buildT5w(t)));
    Summary o = dataSummary(path);
    EXPECT_EQ(o.start, secondsOf(2024, 1, 2, 0, 0, 0));
    EXPECT_EQ(o.interval, -7);
}

TEST(GetDndFileSummary, IntervalFromTheFirstTwoRecords)
{
    testutil::TempDir dir;
    const QString path = dir.path(QStringLiteral("d.dnd"));
    // The fields of a time are year, day, month, hour, minute and second. In the last row 31 can
    // only be a day, so reading the two bytes the other way round would fail. From 23:59:59 on 31
    // January to 00:00:59 on 1 February is 60 seconds.
    struct Case {
        const char* what;
        gen::DndTime a, b;
        int32_t wantInterval;
    } cases[] = {
        {"10 s apart", {24, 15, 3, 9, 59, 50}, {24, 15, 3, 10, 0, 0}, 10000},
        {"same second", {24, 15, 3, 9, 59, 50}, {24, 15, 3, 9, 59, 50}, 0},
        {"over a month end: day byte before month", {24, 31, 1, 23, 59, 59}, {24, 1, 2, 0, 0, 59}, 60000},
    };
    for (const Case& c : cases) {
        gen::DndPlan d;
        d.channelField = 3.0f;
        d.times = {c.a, c.b};
        d.recordCount = 25;
        d.extraBytes = 19; // not a whole record of 20 bytes
        const QByteArray bytes = gen::buildDnd(d);
        // Three channels give a header of 160 and records of 20 bytes, and two give 128 and 16
        // further down. Both fit 64 + 32 * n for the header and 8 + 4 * n for a record.
        ASSERT_EQ(bytes.size(), 160 + 25 * 20 + 19);
        ASSERT_TRUE(gen::writeBytes(path, bytes));
        Summary s = dndSummary(path);
        EXPECT_EQ(s.start, secondsOf(2000 + c.a.yy, c.a.month, c.a.day, c.a.hour, c.a.minute, c.a.second)) << c.what;
        EXPECT_EQ(s.startMsec, 0);
        EXPECT_EQ(s.interval, c.wantInterval) << c.what;
        EXPECT_EQ(s.recordCount, 25) << c.what;
        // A count other than -1 is left alone here too, as with the data files.
        EXPECT_EQ(dndSummary(path, 0).recordCount, 0);
    }

    // The channel count is the float rounded, halves to even: 2.5 gives 2 (header 128, records 16).
    gen::DndPlan d;
    d.channelField = 2.5f;
    d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 1}};
    d.recordCount = 10;
    ASSERT_TRUE(gen::writeBytes(path, gen::buildDnd(d)));
    // The ten records of 16 bytes end at 288. Rounding 2.5 up to 3 would give a header of 160 and
    // records of 20, and so a count of 6.
    EXPECT_EQ(dndSummary(path).recordCount, 10);
    EXPECT_EQ(dndSummary(path).interval, 1000);

    // A date that does not exist gives nothing; a bad second record keeps the start.
    d.times = {{24, 30, 2, 0, 0, 0}, {24, 1, 3, 0, 0, 0}};
    ASSERT_TRUE(gen::writeBytes(path, gen::buildDnd(d)));
    EXPECT_EQ(dndSummary(path).start, -7);
    // Hour 25 makes the second time invalid. The count is given up together with the interval,
    // although it does not depend on that time.
    d.times = {{24, 1, 3, 0, 0, 0}, {24, 1, 3, 25, 0, 0}};
    ASSERT_TRUE(gen::writeBytes(path, gen::buildDnd(d)));
    Summary s = dndSummary(path);
    EXPECT_EQ(s.start, secondsOf(2024, 3, 1, 0, 0, 0));
    EXPECT_EQ(s.interval, -7);
    EXPECT_EQ(s.recordCount, -1);

    // A file of one record (a recorder stopped soon after its start) has no second record: its
    // interval is left as passed, and its start and count are read.
    d.times = {{24, 1, 3, 0, 0, 10}};
    d.recordCount = 1;
    ASSERT_TRUE(gen::writeBytes(path, gen::buildDnd(d)));
    Summary one = dndSummary(path);
    EXPECT_EQ(one.start, secondsOf(2024, 3, 1, 0, 0, 10));
    EXPECT_EQ(one.startMsec, 0);
    // Unlike an invalid second record, an absent one does not stop the summary: the interval stays
    // at -7 but the count is still filled.
    EXPECT_EQ(one.interval, -7);
    EXPECT_EQ(one.recordCount, 1);
}

TEST(FileSummaries, NamesThatGiveNothing)
{
    testutil::TempDir dir;
    gen::DndPlan d;
    d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 5}};
    const QByteArray dnd = gen::buildDnd(d);
    // The bytes are a valid QN file, which gives a summary under other extensions, so it is the
    // vdb name alone that stops both functions.
    for (const char* name : {"view.vdb", "view.VDB"}) {
        const QString path = dir.path(QString::fromLatin1(name));
        ASSERT_TRUE(gen::writeBytes(path, gen::buildQn({})));
        Summary s = dataSummary(path);
        EXPECT_EQ(s.start, -7) << name;
        EXPECT_EQ(s.recordCount, -1) << name;
        EXPECT_EQ(dndSummary(path).start, -7) << name;
    }
    // The DND summary goes by the extension: valid DND bytes give nothing under a longer or a
    // different one, while upper and lower case do not matter, as D.DnD below shows.
    for (const char* name : {"d.dnd1", "d.ztf", "d.csv"}) {
        const QString path = dir.path(QString::fromLatin1(name));
        ASSERT_TRUE(gen::writeBytes(path, dnd));
        EXPECT_EQ(dndSummary(path).start, -7) << name;
    }
    const QString upper = dir.path(QStringLiteral("D.DnD"));
    ASSERT_TRUE(gen::writeBytes(upper, dnd));
    EXPECT_EQ(dndSummary(upper).interval, 5000);
}

// Every prefix of every family's file: the core summaries either answer or throw, never read
// outside the bytes, and a count that comes back is never negative.
TEST(FileSummaries, TruncatedAndCorruptedHeaders)
{
    gen::T5wPlan t;
    t.recordCount = 3;
    gen::DndPlan d;
    d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 5}};
    gen::WjfPlan w;
    w.recordCount = 3;
    const std::pair<QString, QByteArray> files[] = {
        {QStringLiteral("ZTF"), ztfBytes(QByteArray("VD3\0", 4), false)}, {QStringLiteral("WJF"), gen::buildWjf(w)},
        {QStringLiteral("T5W"), gen::buildT5w(t)}, {QStringLiteral("QN"), gen::buildQn({})},
        {QStringLiteral("DND"), gen::buildDnd(d)},
    };
    for (const auto& [ext, full] : files) {
        // Cuts the file at every length up to 300, where the first header fields lie, and then
        // every 97 bytes, which keeps the larger files quick to run through.
        for (int64_t len = 0; len <= full.size(); len += (len < 300 ? 1 : 97)) {
            for (int corrupt = 0; corrupt < 2; ++corrupt) {
                QByteArray bytes = full.left(len);
                if (corrupt)
                    for (qsizetype i = 0; i < bytes.size(); i += 7)
                        bytes[i] = char(0xFF - bytes[i]);
                // The source only views the array, so bytes must outlive src and must not be
                // changed after this point.
                recorder::detect::MemoryHeader src(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
                // -1 means that no count was given; anything lower would be a negative result from
                // the size arithmetic on a cut or altered header.
                EXPECT_GE(testsupport::probeHeader(ext, src).records, -1) << ext.toStdString() << " length " << len;
            }
        }
    }
}

namespace {
// Counts the bytes a summary asks for.
struct CountingSource : recorder::detect::MemoryHeader {
    using MemoryHeader::MemoryHeader;
    int64_t bytesRead = 0;
    bool readAt(int64_t offset, int64_t n, uint8_t* out) override
    {
        // Added before the read is tried, so a request that fails or reaches past the end counts
        // as well.
        bytesRead += n;
        return MemoryHeader::readAt(offset, n, out);
    }
};
} // namespace

TEST(FileSummaries, ReadOnlyTheHeaderBytesTheyNeed)
{
    gen::WjfPlan w;
    w.unitWords = {0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF};
    // The files are made large so that a summary that walked through the records would go far over
    // the limit below.
    w.recordCount = 200000; // about 25 MB
    gen::T5wPlan t;
    t.intervalTenths = 1;
    t.recordBytes = 1488;
    t.recordCount = 10000;
    gen::QnPlan q;
    q.recordCount = 1000000;
    gen::DndPlan d;
    d.channelField = 128.0f;
    d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 1}};
    d.recordCount = 20000;
    const std::pair<QString, QByteArray> files[] = {
        {QStringLiteral("WJF"), gen::buildWjf(w)}, {QStringLiteral("T5W"), gen::buildT5w(t)},
        {QStringLiteral("QN"), gen::buildQn(q)}, {QStringLiteral("DND"), gen::buildDnd(d)},
    };
    for (const auto& [ext, bytes] : files) {
        // Keeps the check meaningful: a small file could be read whole and still stay near the
        // limit.
        ASSERT_GT(bytes.size(), 5'000'000) << ext.toStdString();
        CountingSource src(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
        RecorderSeconds st = 0;
        int16_t ms = 0;
        int32_t iv = 0, n = -1;
        // DND headers have a function of their own, which takes no extension; the other families
        // are told apart by the one passed in.
        if (ext == u"DND")
            recorder::detect::SummarizeDndHeader(src, st, ms, iv, n);
        else
            recorder::detect::SummarizeDataHeader(ext, src, st, ms, iv, n);
        // A summary that gave up early would also read little, so the count must have been worked
        // out.
        EXPECT_GT(n, 0) << ext.toStdString();
        EXPECT_LT(src.bytesRead, 256) << ext.toStdString();
    }
}

TEST(IsNumericPair, PlatformNumericTest)
{
    // One blank beside a digit is accepted on either side, but two blanks are not a number, and a
    // NUL is not taken as a blank. A sign or a point needs a digit after it: +1 and .5 pass, while
    // 1- and a lone point do not.
    struct Case {
        char a, b;
        bool want;
    } cases[] = {{'0', '1', true}, {' ', '3', true}, {'3', ' ', true}, {' ', ' ', false}, {'A', '1', false},
                 {'\0', '1', false}, {'\0', '\0', false}, {'+', '1', true}, {'.', '5', true}, {'.', ' ', false},
                 {'-', ' ', false}, {'1', '-', false}};
    for (const Case& c : cases)
        EXPECT_EQ(etc::IsNumericPair(c.a, c.b), c.want) << '[' << c.a << c.b << ']';
}
