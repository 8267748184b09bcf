/*
 * Builds ZTF images from known plans with the generator and checks that ZtfFile reads the same
 * values back. One plan with nearly all fields set goes through each layout and data kind; other
 * tests change the clear image, write its check words again, mask it and load it, to pin down edge
 * cases and the exact error for a damaged header. The image order is build, patch, seal, mask,
 * because the check words must match the patched bytes before they are hidden. The rest tests the
 * sample decoders directly and runs the generator's command line program.
 */
#include "recorder/decoder/clsVDP.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "tests/gen/ztfgen.h"
#include "tests/recorder/recorderenvguard.h"
#include "tests/support/testutil.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace recorder;
using namespace recorder::ztf;
using gen::Layout;

namespace {

// One parameter set of the round trip. A dataKind of 4 stores two values per channel in each
// record, 0 stores one.
struct Variant {
    Layout layout;
    int32_t dataKind;
};

// Gives neighbouring fields different values where it can, so that a field read from the wrong
// offset shows up as a wrong value. EveryFieldComesBack repeats these numbers as its expectations
// and HostileHeadersAreRefusedCleanly damages this plan, so a change here must be followed there.
gen::ZtfPlan richPlan(Variant v)
{
    gen::ZtfPlan s;
    s.layout = v.layout;
    s.dataKind = v.dataKind;
    // The last argument is tenths of a second: 3 comes back as a startMsec of 300.
    s.setStart(2024, 5, 6, 7, 8, 9, 3);
    s.interval = 5; // 500 ms
    s.key = 0xC3;
    // Must equal the decimal MaskMultiplier=31 that the round trip writes to recorder.ini;
    // otherwise the second load there fails too.
    s.multiplier = 0x1F;
    gen::ChannelPlan t = gen::ChannelPlan::fixed(QStringLiteral("TEMP-1"), QString(), 1);
    // The literal is split because a hex escape takes all hex digits that follow: "\xF0C" would be
    // one oversized character, not the two bytes F0 and 43.
    t.rawUnit = QByteArray("\xF0" "C", 2); // the recorder's degree sign
    t.scaleLow = -500;
    t.scaleHigh = 15000;
    t.scaleHighDp = 1;
    t.color = 47;
    gen::ChannelPlan p = gen::ChannelPlan::word(QStringLiteral("PRESS"), QStringLiteral("kPa"), 2);
    p.scaleLowDp = 2;
    p.numberByte = 9;
    gen::ChannelPlan f = gen::ChannelPlan::fixed(QStringLiteral("FLOW"), QStringLiteral("m3/h"), 3);
    s.addChannel(t).addChannel(p).addChannel(f);
    // The record lambda captures this copy by value, so it does not depend on s, which is returned
    // from the function.
    const auto chs = s.channels;
    s.setRecords(60, [chs](int32_t r, int32_t c) {
        const gen::ChannelPlan& ch = chs[size_t(c)];
        gen::Sample x;
        // Record 7 is a burn-out in all channels. Elsewhere the value is 0.5 * r + c, so record 15
        // of channel 1 holds 8.5, the number the column check looks for.
        x.word[0] = r == 7 ? ch.encode(gen::SampleStatus::Burn) : ch.encode(0.5 * r + c);
        // The second value is a status in each record, Over for even and Under for odd ones. It is
        // compared only for data kind 4, which stores it.
        x.word[1] = ch.encode(r % 2 ? gen::SampleStatus::Under : gen::SampleStatus::Over);
        // The two alarm bytes follow different periods, 5 and 9, so swapped bytes are noticed. The
        // round trip expects alarmByte(2, 0) as 0x05 and alarmByte(0, 7) as 0xF0.
        x.alarm12 = r % 5 == 0 ? gen::alarmByte(2, 0) : 0;
        x.alarm34 = r % 9 == 0 ? gen::alarmByte(0, 7) : 0;
        return x;
    });
    s.instrumentName = QStringLiteral("RECORDER-A");
    s.settingsFile = QStringLiteral("PLANT1.ZTS");
    s.serialNumber = QStringLiteral("SN12345678");
    s.cpuVersion = QStringLiteral("R2.05");
    // Slots 0 and 3 are filled and 1 and 2 left unset, so the reader must keep slot positions and
    // give an unset slot a time of 0.
    s.signatures[0] = {QStringLiteral("Reviewed"), QStringLiteral("A. Engineer"), 1000, 4};
    s.signatures[3] = {QStringLiteral("Approved"), QStringLiteral("Q. Manager"), 2000, 0};
    // The first marker gives its text as a string, the second as six raw bytes, "25.0" plus the
    // two-byte degree unit, to test the conversion of the recorder's own character.
    s.markers = {{s.start + 10, 5, QStringLiteral("Batch start"), {}, 1},
                 {s.start + 20, 0, QString(), QByteArray("25.0\xF0" "C", 6), 2}};
    gen::AuditPlan a;
    a.time = s.start + 3;
    a.tenths = 2;
    a.code = 12;
    a.detail1 = 4;
    a.detail2 = 1;
    a.group = 255;
    // The field holds 16 bits, so -1234 is stored as 64302. With two decimals it must read back as
    // "-12.34", which proves that the sign survives.
    a.value1 = gen::AuditPlan::valueField(uint16_t(-1234), 2);
    a.value2 = gen::AuditPlan::valueField(0, 9); // does not decode
    a.user = QStringLiteral("operator");
    a.text1 = QStringLiteral("Alarm set changed");
    a.shortText = QStringLiteral("AL1");
    a.number = 77;
    // The second record differs in its code and its two texts only. The first has no text2 and
    // must return it empty.
    gen::AuditPlan b = a;
    b.code = 75;
    b.text1 = QStringLiteral("first forty");
    b.text2 = QStringLiteral("second text");
    s.audits = {a, b};
    // The fields are on time and tenths, off time and tenths, channel, level, type. The second
    // alarm has an off time of 0, which must come back as no time.
    s.alarms = {{s.start + 1, 1, s.start + 9, 2, 2, 3, 5}, {s.start + 4, 0, 0, 0, 0, 1, 0}};
    return s;
}

} // namespace

class ZtfRoundTrip : public ::testing::TestWithParam<Variant> {};

TEST_P(ZtfRoundTrip, EveryFieldComesBack)
{
    RecorderEnvGuard guard;
    const gen::ZtfPlan plan = richPlan(GetParam());
    QByteArray file = gen::buildZtf(plan);
    ZtfFile z;
    // Written with multiplier 0x1F: only that multiplier reads it.
    EXPECT_NE(z.load(file), ZtfError::None);
    testutil::TempDir dir;
    // The ini file must exist before the program folder is pointed at it and the load is repeated.
    testutil::writeFile(dir.path("recorder.ini"), "MaskMultiplier=31\n");
    guard.programFolder(dir.path());
    // The same object and the same bytes load now, so the earlier failure came from the multiplier
    // alone, and a refused load leaves nothing behind that spoils the next one. The checks below
    // need a loaded file, hence the assert.
    ASSERT_EQ(z.load(file), ZtfError::None);

    const ZtfHeader& h = z.header();
    const bool two = GetParam().dataKind == 4;
    EXPECT_EQ(h.layout, GetParam().layout);
    EXPECT_EQ(h.key, 0xC3);
    EXPECT_EQ(z.channelCount(), 3);
    EXPECT_EQ(z.recordCount(), 60);
    EXPECT_EQ(z.valuesPerChannel(), two ? 2 : 1);
    EXPECT_EQ(etc::DateToSeconds(h.startTime), plan.start);
    EXPECT_EQ(h.startMsec, 300);
    EXPECT_EQ(h.interval, 5);
    EXPECT_EQ(h.instrumentName, QStringLiteral("RECORDER-A"));
    EXPECT_EQ(h.settingsFileName, QStringLiteral("PLANT1.ZTS"));
    EXPECT_EQ(h.serialNumber, QStringLiteral("SN12345678"));
    EXPECT_EQ(h.cpuVersion, QStringLiteral("R2.05"));
    EXPECT_EQ(h.signatures[0].signer, QStringLiteral("A. Engineer"));
    EXPECT_EQ(h.signatures[0].level, QStringLiteral("Reviewed"));
    EXPECT_EQ(etc::DateToSeconds(h.signatures[0].time), 1000);
    EXPECT_EQ(h.signatures[0].msec, 400);
    EXPECT_EQ(h.signatures[1].time, 0.0); // no time set
    EXPECT_EQ(h.signatures[3].level, QStringLiteral("Approved"));

    ASSERT_EQ(h.channels.size(), 3u);
    EXPECT_EQ(h.channels[0].tag, QStringLiteral("TEMP-1"));
    EXPECT_EQ(h.channels[0].unit, QString::fromUtf8("°C"));
    // The raw bytes are kept beside the converted unit. Only the first two are compared, so what
    // follows them in the field does not matter.
    EXPECT_EQ(h.channels[0].unitBytes.left(2), QByteArray("\xF0" "C", 2));
    EXPECT_EQ(h.channels[0].scaleLow, -500);
    EXPECT_EQ(h.channels[0].scaleHigh, 15000);
    EXPECT_EQ(h.channels[0].color, 47);
    EXPECT_EQ(h.channels[0].valueKind, 0);
    EXPECT_EQ(h.channels[1].valueKind, 1);
    EXPECT_EQ(h.channels[1].decimals, 2);
    EXPECT_EQ(h.channels[1].scaleLowDp, 2);
    EXPECT_EQ(h.channels[1].numberByte, 9);
    // Channel 2 sets no number byte in the plan, unlike channel 1 with its 9, and is expected to
    // carry 2.
    EXPECT_EQ(h.channels[2].numberByte, 2);
    EXPECT_EQ(h.channels[2].unit, QStringLiteral("m3/h"));

    for (int32_t r = 0; r < 60; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            const SampleValue v = z.value(r, c);
            if (r == 7) {
                EXPECT_EQ(v.status, SampleStatus::Burn) << r << "/" << c;
            } else {
                EXPECT_EQ(v.status, SampleStatus::Value);
                EXPECT_NEAR(v.value, 0.5 * r + c, 1e-9) << r << "/" << c;
            }
            const RawSample s = z.sample(r, c);
            EXPECT_EQ(s.alarm12, r % 5 == 0 ? 0x05 : 0);
            EXPECT_EQ(s.alarm34, r % 9 == 0 ? 0xF0 : 0);
            if (two) {
                EXPECT_EQ(z.value(r, c, 1).status, r % 2 ? SampleStatus::Under : SampleStatus::Over);
            }
        }
    }
    std::vector<double> col(60);
    std::vector<SampleStatus> st(60);
    // The column starts at record 10, so col[5] is record 15 of channel 1: 0.5 * 15 + 1 = 8.5. An
    // index counted from record 0 would give 3.5.
    z.decodeColumn(1, 0, 10, 50, col.data(), st.data());
    EXPECT_NEAR(col[5], 8.5, 1e-9);

    ASSERT_EQ(h.markers.count, 2);
    EXPECT_EQ(z.marker(0).text, QStringLiteral("Batch start"));
    EXPECT_EQ(z.marker(0).msec, 500);
    EXPECT_EQ(z.marker(0).number, 1);
    EXPECT_EQ(etc::DateToSeconds(z.marker(0).time), plan.start + 10);
    EXPECT_EQ(z.marker(1).text, QString::fromUtf8("25.0°C"));

    ASSERT_EQ(h.audit.count, 2);
    const AuditRecord a = z.audit(0);
    EXPECT_EQ(a.code, 12);
    EXPECT_EQ(a.tenths, 2);
    EXPECT_EQ(a.detail1, 4);
    EXPECT_EQ(a.detail2, 1);
    EXPECT_EQ(a.group, 255);
    EXPECT_EQ(a.value1Text, QStringLiteral("-12.34"));
    EXPECT_EQ(a.value2Text, QStringLiteral("*****"));
    EXPECT_EQ(a.user, QStringLiteral("operator"));
    EXPECT_EQ(a.text1, QStringLiteral("Alarm set changed"));
    EXPECT_EQ(a.text2, QString());
    EXPECT_EQ(a.shortText, QStringLiteral("AL1"));
    EXPECT_EQ(a.number, 77);
    EXPECT_EQ(z.audit(1).text1, QStringLiteral("first forty"));
    EXPECT_EQ(z.audit(1).text2, QStringLiteral("second text"));

    ASSERT_EQ(h.alarms.count, 2);
    const AlarmSummaryRecord al = z.alarmSummary(0);
    EXPECT_EQ(etc::DateToSeconds(al.onTime), plan.start + 1);
    EXPECT_EQ(al.onMsec, 100);
    EXPECT_EQ(etc::DateToSeconds(al.offTime), plan.start + 9);
    EXPECT_EQ(al.channel, 2);
    EXPECT_EQ(al.level(), 3);
    EXPECT_EQ(al.type(), 5);
    EXPECT_EQ(z.alarmSummary(1).offTime, 0.0); // not restored
    EXPECT_EQ(z.alarmSummary(2).channel, 0);   // no such row: neutral
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndKinds, ZtfRoundTrip,
                         ::testing::Values(Variant{Layout::N2V, 0}, Variant{Layout::N2V, 4},
                                           Variant{Layout::N3V, 0}, Variant{Layout::N3V, 4}),
                         [](const auto& i) {
                             // Gives names such as N3V_two. GoogleTest accepts only letters,
                             // digits and underscores here, and the names must differ from each
                             // other.
                             return std::string(i.param.layout == Layout::N3V ? "N3V" : "N2V") +
                                    (i.param.dataKind == 4 ? "_two" : "_one");
                         });

TEST(ZtfFormat, EdgeCasesOfTheHeader)
{
    // No channels: no columns, the other sections are still read.
    gen::ZtfPlan s;
    s.layout = Layout::N2V;
    s.recordCount = 3;
    s.markers = {{5, 0, QStringLiteral("M"), {}, 1}};
    ZtfFile z;
    ASSERT_EQ(z.load(gen::buildZtf(s)), ZtfError::None);
    EXPECT_EQ(z.channelCount(), 0);
    // A record takes 2 alarm bytes and 2 bytes per value for each channel, plus a 2-byte check
    // word. Without channels only the check word remains.
    EXPECT_EQ(z.header().data.size, 2);
    EXPECT_EQ(z.marker(0).text, QStringLiteral("M"));
    EXPECT_EQ(z.header().startTime, 0.0); // a stored 0 is no time

    // Byte 11 takes no part in the channel count; an interval of 2^31 or more reads as 0.
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("A"), {}, 0));
    QByteArray clear = gen::buildClear(s);
    clear[11] = char(0x7F);
    // Bytes 40 to 43 hold the interval, low byte first, so these four make 0x80000000, exactly
    // 2^31.
    clear[40] = 0; clear[41] = 0; clear[42] = 0; clear[43] = char(0x80);
    // Without new check words the load would stop at a checksum error and never show how the
    // patched bytes are read.
    gen::sealAll(clear);
    gen::maskImage(clear, s.key);
    ASSERT_EQ(z.load(clear), ZtfError::None);
    EXPECT_EQ(z.channelCount(), 1);
    EXPECT_EQ(z.header().interval, 0);

    // An absent section: the next starts where it would have started.
    s.markers.clear();
    s.alarms = {{1, 0, 2, 0, 0, 1, 0}};
    ASSERT_EQ(z.load(gen::buildZtf(s)), ZtfError::None);
    // The audit section is empty as well, so the alarms must start where the markers would have,
    // past two absent sections.
    EXPECT_EQ(z.header().alarms.offset, z.header().markers.offset);
    EXPECT_EQ(z.alarmSummary(0).type(), 0);
}

TEST(ZtfFormat, HostileHeadersAreRefusedCleanly)
{
    gen::ZtfPlan s = richPlan({Layout::N3V, 0});
    // This test sets up no recorder.ini, so the images must be readable without a configured
    // multiplier.
    s.multiplier = 0;
    const QByteArray good = gen::buildClear(s);
    // The audit and alarm fields are addressed through the layout's own table, which must match
    // the N3V plan above. The Hdr offsets are used for both layouts.
    const LayoutOffsets& L = kN3V;
    // Each case overwrites width bytes at offset at. The record sizes follow from the channels: 3
    // * 4 + 2 = 14 bytes with one value, 3 * 6 + 2 = 20 with two. Thus changing only the data kind
    // to 4 makes the stored 14 too small. There are 56 channel slots, so 57 is the first count
    // refused.
    struct Case {
        int at;
        int width;
        uint32_t value;
        ZtfError expect;
    } cases[] = {
        {0, 1, 'X', ZtfError::BadMagic},
        {Hdr::HeaderLength, 4, uint32_t(good.size() + 2), ZtfError::HeaderLength},
        {Hdr::HeaderLength, 4, uint32_t(L.minHeaderLength() - 2), ZtfError::HeaderLength},
        {Hdr::HeaderLength, 4, 0xFFFFFFFFu, ZtfError::HeaderLength},
        {Hdr::ChannelCount, 1, 57, ZtfError::ChannelCount},
        {Hdr::ChannelCount, 1, 255, ZtfError::ChannelCount},
        {Hdr::DataSize, 4, 13, ZtfError::DataRecordSize}, // 3 channels need 14 bytes
        {Hdr::DataSize, 4, 0, ZtfError::DataRecordSize},
        {Hdr::DataCount, 4, 0x7FFFFFFF, ZtfError::DataSection},
        {Hdr::DataKind, 4, 4, ZtfError::DataRecordSize},  // two values need 20 bytes
        {Hdr::MarkerCount, 4, 100, ZtfError::MarkerSection},
        {Hdr::MarkerSize, 4, 1, ZtfError::MarkerSection},
        {L.auditCount, 4, 100, ZtfError::AuditSection},
        {L.alarmSize, 4, 0x7FFFFFFF, ZtfError::AlarmSection},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        // Writes the low byte first: 0x7FFFFFFF becomes FF FF FF 7F, and a width of 1 touches a
        // single byte.
        for (int i = 0; i < c.width; ++i)
            bad[c.at + i] = char(c.value >> (8 * i));
        // The check words are made to match the damage, so the expected error comes from the field
        // itself and not from a stale check word.
        gen::sealAll(bad);
        gen::maskImage(bad, s.key);
        ZtfFile z;
        EXPECT_EQ(z.load(bad), c.expect) << c.at << " " << c.value;
    }
    // Every truncation is refused with an error, never read past.
    const QByteArray masked = gen::buildZtf(s);
    // Tries each length from 0 to 64, then steps of 37 bytes. The full size is excluded, since the
    // whole file is valid.
    for (qsizetype n = 0; n < masked.size(); n += n < 64 ? 1 : 37) {
        ZtfFile z;
        EXPECT_NE(z.load(masked.left(n)), ZtfError::None) << n;
    }
    // A damaged record: the check code comes back.
    QByteArray damaged = good;
    const gen::SectionOffsets o = gen::sectionOffsets(s);
    // Changes one byte in the audit section and, unlike the loop above, does not seal again. The
    // stale check word must then be reported, with code 4 for this section.
    damaged[qsizetype(o.audit + 50)] = 'x';
    gen::maskImage(damaged, s.key);
    ZtfFile z;
    EXPECT_EQ(z.load(damaged), ZtfError::Checksum);
    EXPECT_EQ(z.checksumCode(), 4);
    EXPECT_STRNE(describe(ZtfError::Checksum), "");
}

TEST(ZtfFormat, RecordsSmallerThanTheirFieldsReadNeutral)
{
    gen::ZtfPlan s;
    s.markers = {{9, 0, QStringLiteral("abc"), {}, 5}};
    s.markerRecordSize = 12; // time, tenths and the check word only
    ZtfFile z;
    ASSERT_EQ(z.load(gen::buildZtf(s)), ZtfError::None);
    const MarkerRecord m = z.marker(0);
    EXPECT_EQ(etc::DateToSeconds(m.time), 9);
    // The plan holds "abc" and 5, but both fields lie beyond the 12-byte record. They must read as
    // empty and 0, not as bytes of whatever follows.
    EXPECT_EQ(m.text, QString());
    EXPECT_EQ(m.number, 0);
}

TEST(SampleValues, WordsAndCodes)
{
    // The bits above the low five hold the mantissa, the low four the exponent, and bit 4 makes it
    // negative. 0x0A61 is 83 with exponent 1: 83 * 10 / 10 = 83 at one decimal. 0x0A71 has
    // exponent -1: 83 / 10 / 10 = 0.83. A mantissa of 1016 is still a value, while 1017, 1020 and
    // 1023 are statuses, and 0xFFE0 shows that the sign bit does not change Over.
    struct W {
        uint16_t w;
        int dec;
        double value;
        SampleStatus st;
    } words[] = {
        {0x0000, 0, 0, SampleStatus::Value},      {0x0A61, 1, 83, SampleStatus::Value},
        {0x0A71, 1, 0.83, SampleStatus::Value},   {0x7F20, 0, 0, SampleStatus::NData},
        {0x7FE0, 0, 0, SampleStatus::Over},       {0xFFE0, 0, 0, SampleStatus::Over},
        {uint16_t(1016 << 5 | 15), 0, 1.016e18, SampleStatus::Value},
        {uint16_t(1020 << 5), 2, 0, SampleStatus::Burn},
    };
    for (const W& w : words) {
        const SampleValue v = decodeSampleWord(w.w, w.dec);
        EXPECT_EQ(v.status, w.st) << w.w;
        EXPECT_DOUBLE_EQ(v.value, w.value) << w.w;
    }
    // For fixed-point codes 32760 is still a value and 32761 is not. Numbers that match no status,
    // even 70000, which does not fit 16 bits, read as Blank.
    struct C {
        int32_t code;
        SampleStatus st;
    } codes[] = {
        {32760, SampleStatus::Value},   {32761, SampleStatus::Blank}, {32764, SampleStatus::CalErr},
        {32767, SampleStatus::Over},    {-32764, SampleStatus::Blank}, {-32765, SampleStatus::NData},
        {-32767, SampleStatus::Under},  {-32768, SampleStatus::Overflw}, {70000, SampleStatus::Blank},
    };
    for (const C& c : codes)
        EXPECT_EQ(decodeSampleCode(c.code, 0).status, c.st) << c.code;
    EXPECT_DOUBLE_EQ(decodeSampleCode(-1234, 2).value, -12.34);

    // The generator's encodings come back.
    for (double v : {0.0, 0.005, 1.5, 83.0, 999.9, 1234.5, 1e9})
        EXPECT_NEAR(decodeSampleWord(gen::encodeSampleWord(v, 1), 1).value, v, v * 5e-3) << v; // 3 digits
    for (SampleStatus st : {SampleStatus::NData, SampleStatus::EtcErr, SampleStatus::Over})
        EXPECT_EQ(decodeSampleWord(gen::statusWord(st), 0).status, st);
    for (SampleStatus st : {SampleStatus::Burn, SampleStatus::Overflw, SampleStatus::Under})
        EXPECT_EQ(decodeSampleCode(gen::statusCode(st), 0).status, st);
    // 99999 at one decimal would need 999990. The encoder stops at 32760, the largest value, so a
    // big number cannot turn into a status code.
    EXPECT_EQ(gen::encodeFixed(99999, 1), 32760);
}

TEST(ZtfGenerator, CommandLineFrontEndWritesADecodableFile)
{
    testutil::TempDir dir;
    const QString out = dir.path("gen.ztf");
    testutil::ProgramRun p = testutil::runBeside(
        QStringLiteral("ztfgen"),
        {QStringLiteral("--layout"), QStringLiteral("N2V"), QStringLiteral("--channels"), QStringLiteral("5"),
         QStringLiteral("--records"), QStringLiteral("300"), QStringLiteral("--kind"), QStringLiteral("4"),
         QStringLiteral("--markers"), QStringLiteral("2"), QStringLiteral("--audits"), QStringLiteral("3"),
         QStringLiteral("--alarms"), QStringLiteral("4"), QStringLiteral("--signer"), QStringLiteral("QA"), out});
    // The exit code means something only if the process ended, so this is asserted first.
    ASSERT_TRUE(p.finished);
    ASSERT_EQ(p.exitCode, 0) << p.err.constData();
    ZtfFile z;
    ASSERT_EQ(z.load(testutil::readFile(out)), ZtfError::None);
    EXPECT_EQ(z.header().layout, Layout::N2V);
    EXPECT_EQ(z.channelCount(), 5);
    EXPECT_EQ(z.recordCount(), 300);
    EXPECT_EQ(z.valuesPerChannel(), 2);
    EXPECT_EQ(z.header().audit.count, 3);
    EXPECT_EQ(z.header().alarms.count, 4);
    EXPECT_EQ(z.header().signatures[0].signer, QStringLiteral("QA"));
    EXPECT_EQ(z.value(96, 0).status, SampleStatus::Over); // every 97th sample

    // The program must end by itself with code 2 when asked for 99 channels, as there are 56
    // slots.
    p = testutil::runBeside(QStringLiteral("ztfgen"), {QStringLiteral("--channels"), QStringLiteral("99"), out});
    ASSERT_TRUE(p.finished);
    EXPECT_EQ(p.exitCode, 2); // more channels than slots
}
