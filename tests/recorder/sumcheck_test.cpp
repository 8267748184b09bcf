#include "recorder/decoder/clsVDP.h"
#include "recorder/decoder/clsZTA.h"
#include "recorder/decoder/recordermask.h"
#include "tests/gen/ztfgen.h"

#include <gtest/gtest.h>
#include <random>

using namespace recorder;
using gen::Layout;

namespace {

gen::ZtfPlan fullPlan(Layout layout)
{
    gen::ZtfPlan s;
    s.layout = layout;
    for (int c = 0; c < 3; ++c)
        s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), QStringLiteral("V"), 1));
    s.setRecords(10, [](int32_t r, int32_t c) { return gen::Sample::raw(uint16_t(r * 10 + c)); });
    s.markers = {{100, 0, QStringLiteral("M1"), {}, 1}, {200, 0, QStringLiteral("M2"), {}, 2}};
    gen::AuditPlan a;
    a.code = 3;
    a.user = QStringLiteral("U");
    s.audits = {a, a};
    s.alarms = {{10, 0, 20, 0, 1, 2, 3}, {30, 0, 0, 0, 0, 1, 1}};
    return s;
}

template <class Decoder = clsVDP>
int32_t check(const QByteArray& clear)
{
    QByteArray img = clear;
    if (img.size() > 8) // the key is part of the checked header: keep the one in the image
        gen::maskImage(img, uint8_t(img[8]));
    Decoder d;
    d.iniByteArry(img);
    d.MaskCancel();
    return d.SumCheck();
}

void put32(QByteArray& a, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        a[at + i] = char(v >> (8 * i));
}

// Writes the header's check word again after a test changed a header field.
void resealHeader(QByteArray& a)
{
    const uint32_t h = uint32_t(uint8_t(a[4])) | uint32_t(uint8_t(a[5])) << 8 | uint32_t(uint8_t(a[6])) << 16 |
                       uint32_t(uint8_t(a[7])) << 24;
    if (h >= 2 && h <= uint32_t(a.size()))
        RecordChecksum::seal(reinterpret_cast<uint8_t*>(a.data()), h);
}

} // namespace

class SumCheckLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(SumCheckLayouts, EachSectionAnswersWithItsCode)
{
    const gen::ZtfPlan plan = fullPlan(GetParam());
    const QByteArray clear = gen::buildClear(plan);
    const gen::SectionOffsets o = gen::sectionOffsets(plan);
    EXPECT_EQ(check(clear), 0);

    struct Case {
        int64_t at;
        int32_t code;
    } cases[] = {
        {40, SumHeader},
        {o.data + o.dataSize * 4 + 1, SumData},
        {o.markers + o.markerSize + 9, SumMarker},
        {o.audit + 30, SumAudit},
        {o.alarms + o.alarmSize + 16, SumAlarmSummary},
        {o.alarms + o.alarmSize * 2 - 1, SumAlarmSummary}, // the check word itself
    };
    for (const Case& c : cases) {
        QByteArray bad = clear;
        bad[qsizetype(c.at)] = char(bad[qsizetype(c.at)] ^ 0x40);
        EXPECT_EQ(check(bad), c.code) << c.at;
    }
    // The first failing block decides: header and a later record both wrong gives 1.
    QByteArray both = clear;
    both[50] = char(both[50] ^ 1);
    both[qsizetype(o.audit + 30)] = char(both[qsizetype(o.audit + 30)] ^ 1);
    EXPECT_EQ(check(both), SumHeader);
}

TEST_P(SumCheckLayouts, EmptySectionsAreSkipped)
{
    gen::ZtfPlan plan = fullPlan(GetParam());
    plan.markers.clear();
    plan.audits.clear();
    plan.alarms.clear();
    EXPECT_EQ(check(gen::buildClear(plan)), 0);
    plan.recordCount = 0;
    EXPECT_EQ(check(gen::buildClear(plan)), 0);
}

TEST_P(SumCheckLayouts, DamagedHeaderNeitherHangsNorReadsOutside)
{
    const Layout layout = GetParam();
    const gen::ZtfPlan plan = fullPlan(layout);
    const QByteArray clear = gen::buildClear(plan);
    const ztf::LayoutOffsets& L = ztf::offsetsOf(layout);
    const int32_t len = int32_t(clear.size());
    struct Case {
        int at;
        uint32_t value;
        int32_t code;
    } cases[] = {
        {ztf::Hdr::HeaderLength, uint32_t(len + 2), SumHeader},
        {ztf::Hdr::HeaderLength, 101, SumHeader},                  // odd
        {ztf::Hdr::HeaderLength, 0, SumHeader},
        {ztf::Hdr::HeaderLength, 0x80000000u, SumHeader},          // reads as 0
        {ztf::Hdr::DataSize, 0, SumData},                          // would never move on
        {ztf::Hdr::DataSize, 15, SumData},                         // odd
        {ztf::Hdr::DataCount, 0x7FFFFFFF, SumData},                // beyond the file
        {ztf::Hdr::MarkerSize, 1, SumMarker},
        {ztf::Hdr::MarkerCount, 1000, SumMarker},
        {L.auditSize, 0, SumAudit},
        {L.auditCount, 3, SumAudit},
        {L.alarmCount, 3, SumAlarmSummary},
        {L.alarmSize, 0x7FFFFFFE, SumAlarmSummary},
    };
    for (const Case& c : cases) {
        QByteArray bad = clear;
        put32(bad, c.at, c.value);
        resealHeader(bad);
        EXPECT_EQ(check(bad), c.code) << c.at << " " << c.value;
    }
    // A count of 2^31 or more reads as 0: the section is absent, as the loader sees it.
    QByteArray big = clear;
    put32(big, L.alarmCount, 0x80000002u);
    resealHeader(big);
    EXPECT_EQ(check(big), 0);

    // Truncated files: every length answers, never reads outside (AddressSanitizer watches).
    for (int cut : {1, 2, 21, len - 40, len / 2, 2000, 40, 11, len}) {
        QByteArray shortFile = clear.left(len - cut > 0 ? len - cut : 0);
        EXPECT_NE(check(shortFile), 0) << cut;
    }
    EXPECT_EQ(check(clear.left(len - 2 * 20)) , SumAlarmSummary);
}

TEST_P(SumCheckLayouts, AuditFilesSkipTheDataRecords)
{
    const gen::ZtfPlan plan = fullPlan(GetParam());
    const gen::SectionOffsets o = gen::sectionOffsets(plan);
    QByteArray bad = gen::buildClear(plan);
    bad[qsizetype(o.data + 3)] = char(bad[qsizetype(o.data + 3)] ^ 8);
    EXPECT_EQ(check<clsVDP>(bad), SumData);
    EXPECT_EQ(check<clsZTA>(bad), 0);
    bad[qsizetype(o.markers + 3)] = char(bad[qsizetype(o.markers + 3)] ^ 8);
    EXPECT_EQ(check<clsZTA>(bad), SumMarker);

    // Odd or zero data sizes do not matter to an audit file, but still place the markers.
    QByteArray zeroData = gen::buildClear(plan);
    put32(zeroData, ztf::Hdr::DataSize, 0);
    resealHeader(zeroData);
    EXPECT_EQ(check<clsZTA>(zeroData), SumMarker);
}

INSTANTIATE_TEST_SUITE_P(Both, SumCheckLayouts, ::testing::Values(Layout::N2V, Layout::N3V),
                         [](const auto& i) { return i.param == Layout::N3V ? "N3V" : "N2V"; });

TEST(SumCheckLayout, ByteOneSelectsWhereTheAuditCountsLie)
{
    // An N2V file whose byte 1 reads "3" is walked with the N3V offsets: 2740 lies in its
    // header's unread tail, so its audit records are not found and the markers end the walk.
    gen::ZtfPlan plan = fullPlan(Layout::N2V);
    plan.headerLength = 2800;
    QByteArray clear = gen::buildClear(plan);
    EXPECT_EQ(check(clear), 0);
    clear[1] = '3';
    put32(clear, 2748, 20);
    put32(clear, 2752, 1); // one alarm row where the audit records are
    resealHeader(clear);
    EXPECT_EQ(check(clear), SumAlarmSummary);
}

TEST(RecordChecksumWalk, FirstBrokenRecordOfEveryWidth)
{
    // Every even width up to past the narrow-record loops; a record broken in its first, a
    // middle and its check word, at the start, past a run of records, and at the end.
    std::mt19937 rng(4);
    for (size_t size = 2; size <= 80; size += 2) {
        const size_t count = 700;
        std::vector<uint8_t> recs(size * count);
        for (uint8_t& b : recs)
            b = uint8_t(rng());
        for (size_t r = 0; r < count; ++r)
            RecordChecksum::seal(recs.data() + r * size, size);
        ASSERT_EQ(RecordChecksum::firstBroken(recs.data(), size, count), count) << size;
        for (size_t bad : {size_t(0), size_t(300), count - 1}) {
            for (size_t at : {size_t(0), size / 2, size - 1}) {
                std::vector<uint8_t> copy = recs;
                copy[bad * size + at] ^= 0x40;
                // A second break later does not hide the first.
                copy[(count - 1) * size] ^= 0x01;
                size_t want = count;
                for (size_t r = 0; r < count && want == count; ++r)
                    if (!RecordChecksum::intact(copy.data() + r * size, size))
                        want = r;
                EXPECT_EQ(RecordChecksum::firstBroken(copy.data(), size, count), want) << size << " " << bad << " " << at;
            }
        }
    }
    EXPECT_EQ(RecordChecksum::firstBroken(nullptr, 2, 0), 0u);
}

// A large image unmasked a block at a time (with a call between blocks, where a load polls)
// equals the one unmasked in one go; a throw from the call stops the unmasking.
TEST(MaskCancel, InBlocksEqualsWholeAndStopsOnThrow)
{
    std::mt19937 rng(3);
    QByteArray masked(9 * 1024 * 1024 + 777, Qt::Uninitialized);
    for (char& b : masked)
        b = char(rng());
    clsVDP whole, blocks;
    whole.iniByteArry(QByteArray(masked.constData(), masked.size()));
    blocks.iniByteArry(QByteArray(masked.constData(), masked.size()));
    whole.MaskCancel();
    int calls = 0;
    blocks.MaskCancel([&] { ++calls; });
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(whole.image() == blocks.image());
    EXPECT_FALSE(whole.image() == masked);

    clsVDP stopped;
    stopped.iniByteArry(QByteArray(masked.constData(), masked.size()));
    struct Stop {};
    EXPECT_THROW(stopped.MaskCancel([] { throw Stop{}; }), Stop);
    EXPECT_FALSE(stopped.image() == whole.image()); // the rest is left as it was
}
