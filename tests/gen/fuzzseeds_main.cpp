// fuzzseeds <seeds folder>: writes the seed files of the decoder fuzz targets, a few of each file
// family (N2V, N3V, two values a channel, VD1, VD2, VD3) and each corruption class (intact,
// header, counts, truncation, check words, bytes after the end), so that fuzzing starts deep in
// the decoders rather than at their first refusal. Each target gets its input form: clear images
// (ztf_decoder, ztf_events, ztfload), masked images (recorder_image), plain older files (vdfile)
// and one family byte and a header (file_summary).
#include "recorder/ztf/ztflayout.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

namespace Hdr = recorder::ztf::Hdr;

// Stores v low byte first. A field that does not fit wholly inside the image is dropped, not
// written in part, so a damage can also be applied to an image shorter than it expects.
void put32(QByteArray& b, int64_t at, uint32_t v)
{
    if (at < 0 || at + 4 > b.size())
        return;
    for (int i = 0; i < 4; ++i)
        b.data()[at + i] = char(v >> (8 * i) & 0xFF);
}

// True when the file opened and took the full length of bytes; an existing file of that name is
// replaced. The result of mkpath is not looked at: a folder that could not be made shows up as a
// failed open.
bool write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Gives the sections that the damages aim at some content: three channels, 20 records, two
// markers, an audit entry and an alarm summary. The record count is tied to ztfDamages, where 21
// is one too many because 20 is set here, so change the two together.
gen::ZtfPlan ztfPlan(gen::Layout layout, int32_t kind)
{
    gen::ZtfPlan s;
    s.layout = layout;
    s.dataKind = kind;
    s.setStart(2024, 3, 4, 5, 6, 7, 3);
    s.interval = 10;
    s.instrumentName = QStringLiteral("SEED");
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("TEMP"), QStringLiteral("degC"), 1));
    s.addChannel(gen::ChannelPlan::word(QStringLiteral("FLOW"), QStringLiteral("m3/h"), 2));
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("PRES"), QStringLiteral("kPa"), 3));
    // Record 7, channel 2 gets 702 in word[0] and 350 in word[1]; the second word is filled
    // whatever the data kind. Records 0, 5, 10 and 15 carry an alarm byte, the others none.
    s.setRecords(20, [](int32_t r, int32_t c) {
        gen::Sample x;
        x.word[0] = uint16_t(100 * r + c);
        x.word[1] = uint16_t(50 * r);
        x.alarm12 = r % 5 == 0 ? gen::alarmByte(1, 2) : 0;
        return x;
    });
    const etc::RecorderSeconds t0 = s.start;
    s.markers = {{t0 + 3, 1, QStringLiteral("START"), {}, 7}, {t0 + 9, 0, QStringLiteral("STOP"), {}, 2}};
    gen::AuditPlan a;
    a.time = t0 + 2;
    a.code = 1;
    a.user = QStringLiteral("admin");
    a.text1 = QStringLiteral("login");
    s.audits = {a};
    gen::AlarmSummaryPlan al;
    al.on = t0 + 5;
    al.off = t0 + 8;
    al.channel = 1;
    al.level = 2;
    s.alarms = {al};
    return s;
}

// A damaged copy of a clear image; `seal` rewrites the check words afterwards (a damage the
// check words vouch for), otherwise they stay as built.
struct Damage {
    const char* cls;
    const char* name;
    // Gets the offsets of the undamaged plan, not of the image as changed so far.
    std::function<void(QByteArray&, const gen::SectionOffsets&)> change;
    bool seal = true;
};

// Where `seal` is left on, the check words are rewritten after the change, for cut images too; the
// checksums entries switch it off. The cut in_records keeps seven whole records and three bytes of
// the eighth. Class and name become part of the file name, so a pair used twice would make the
// later seed replace the earlier one.
std::vector<Damage> ztfDamages()
{
    return {
        {"intact", "whole", [](QByteArray&, const gen::SectionOffsets&) {}},
        {"header", "channels_past_slots", [](QByteArray& b, const gen::SectionOffsets&) { b[Hdr::ChannelCount] = char(60); }},
        {"header", "record_size_too_small", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::DataSize, 6); }},
        {"header", "header_length_past_end", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::HeaderLength, 0x7FFF0000); }},
        {"header", "zeroed", [](QByteArray& b, const gen::SectionOffsets& o) {
             // The first eight bytes are kept, and the clearing ends at the records or at the end
             // of the image, whichever comes first.
             for (int64_t i = 8; i < o.data && i < b.size(); ++i)
                 b.data()[i] = 0;
             // Set after the loop so that the clearing cannot undo it; the header is then blank
             // but still gives the start of the records.
             put32(b, Hdr::HeaderLength, uint32_t(o.data));
         }},
        {"header", "interval_zero", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::Interval, 0); }},
        {"header", "interval_past_time_base", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::Interval, 0x7FFFFFF0); }},
        {"counts", "records_one_too_many", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::DataCount, 21); }},
        {"counts", "records_zero", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::DataCount, 0); }},
        {"counts", "markers_huge", [](QByteArray& b, const gen::SectionOffsets&) { put32(b, Hdr::MarkerCount, 0x7FFFFFFF); }},
        {"counts", "channels_zero", [](QByteArray& b, const gen::SectionOffsets&) { b[Hdr::ChannelCount] = 0; }},
        {"truncation", "in_header", [](QByteArray& b, const gen::SectionOffsets&) { b.truncate(600); }},
        {"truncation", "in_records", [](QByteArray& b, const gen::SectionOffsets& o) { b.truncate(qsizetype(o.data + o.dataSize * 7 + 3)); }},
        {"truncation", "in_markers", [](QByteArray& b, const gen::SectionOffsets& o) { b.truncate(qsizetype(o.markers + 10)); }},
        {"checksums", "header_word", [](QByteArray& b, const gen::SectionOffsets& o) { b.data()[o.data - 1] = char(b.data()[o.data - 1] ^ 0x5A); }, false},
        {"checksums", "record_word", [](QByteArray& b, const gen::SectionOffsets& o) { b.data()[o.data + o.dataSize * 4] = char(b.data()[o.data + o.dataSize * 4] ^ 1); }, false},
        {"checksums", "audit_word", [](QByteArray& b, const gen::SectionOffsets& o) { b.data()[o.audit + 3] = char(b.data()[o.audit + 3] ^ 1); }, false},
        {"trailing", "bytes_after_end", [](QByteArray& b, const gen::SectionOffsets&) { b.append("appended bytes"); }},
    };
}

} // namespace

// Returns 2 for a wrong argument count and 0 when all seeds are written; a failed write ends the
// program with 1 from inside `out`.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds <seeds folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    int written = 0;
    // Ends the whole run at the first file that cannot be written, so a partly filled folder is
    // not reported as a success. Files written before that stay on disk.
    auto out = [&](const char* target, const QString& name, const QByteArray& bytes) {
        if (!write(root + QLatin1Char('/') + QLatin1String(target), name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", target, qPrintable(name));
            std::exit(1);
        }
        ++written;
    };

    struct Family {
        const char* name;
        gen::Layout layout;
        int32_t kind;
    };
    const Family families[] = {{"n2v", gen::Layout::N2V, 0}, {"n3v", gen::Layout::N3V, 0}, {"n3v_kind4", gen::Layout::N3V, 4}};
    for (const Family& f : families) {
        const gen::ZtfPlan s = ztfPlan(f.layout, f.kind);
        // Taken once from the intact plan and shared by the family's damages.
        const gen::SectionOffsets o = gen::sectionOffsets(s);
        for (const Damage& d : ztfDamages()) {
            // Built anew for each damage, so that one damage does not carry over into the next
            // seed.
            QByteArray clear = gen::buildClear(s);
            d.change(clear, o);
            // Sealing has to follow the change: the check words then match the damaged bytes, and
            // a decoder gets past them to the damaged field itself.
            if (d.seal)
                gen::sealAll(clear);
            // For example n2v_truncation_in_header; the target folder and the extension are added
            // by the calls below.
            const QString name = QStringLiteral("%1_%2_%3").arg(QLatin1String(f.name), QLatin1String(d.cls), QLatin1String(d.name));
            out("ztf_decoder", name + QLatin1String(".clear"), clear);
            out("ztf_events", name + QLatin1String(".clear"), clear);
            // The load target seals what it is given unless byte 3 is 'X'.
            QByteArray forLoad = clear;
            // Without the 'X' the target would repair the very check words this damage leaves
            // wrong. It goes into a copy because the other targets take byte 3 as part of the
            // image.
            if (!d.seal && forLoad.size() > 3)
                forLoad[3] = 'X';
            out("ztfload", name + QLatin1String(".clear"), forLoad);
            QByteArray masked = clear;
            // Masking comes last, on a copy, since the change and the sealing both work on clear
            // bytes.
            gen::maskImage(masked, s.key);
            out("recorder_image", name + QLatin1String(".ztf"), masked);
            // The summary target: a family byte (0 = ZTF) and the masked header.
            out("file_summary", name + QLatin1String(".ztf"), QByteArray(1, '\0') + masked.left(64));
        }
    }

    // Older unmasked files: VD1, VD2 (44 channels) and VD3 (56 channels, with events).
    for (const char* magic : {"VD1 ", "VD2 ", "VD3 "}) {
        // A small file with 12 records, two channels and one marker. The cases below count on the
        // 12 records when they write 13 and 11 into the count field.
        gen::VdPlan v;
        v.magic = magic;
        v.instrumentName = QStringLiteral("SEED");
        v.setStart(2024, 3, 4, 5, 6, 7, 2);
        v.interval = 20;
        v.addChannel(gen::ChannelPlan::fixed(QStringLiteral("TEMP"), QStringLiteral("degC"), 1));
        v.addChannel(gen::ChannelPlan::word(QStringLiteral("FLOW"), QStringLiteral("m3"), 2));
        v.setRecords(12, [](int32_t r, int32_t c) { return gen::Sample::raw(uint16_t(10 * r + c), r % 4 == 0 ? gen::alarmByte(2, 0) : 0); });
        v.markers = {{v.start + 4, 1, QStringLiteral("MARK"), {}, 7}};
        // Events go into the VD3 plan alone; the two older formats are built without them.
        if (QByteArray(magic).startsWith("VD3")) {
            gen::VdEventPlan e1;
            e1.field0 = uint32_t(v.start + 2);
            e1.y = 400;
            e1.link = 1;
            gen::VdEventPlan e2;
            e2.field0 = 3;
            e2.y = 600;
            v.events = {e1, e2};
        }
        // Drops the blank that fills the magic up to four characters: "VD1 " becomes "vd1" in the
        // file names.
        const QString fam = QString::fromLatin1(magic).trimmed().toLower();
        // Measured on the undamaged plan; the truncation cases capture the result by value.
        const gen::VdOffsets o = gen::vdOffsets(v);
        struct VdCase {
            const char* cls;
            const char* name;
            // Applied to the plan before the image is built, `bytes` to the finished image. Either
            // may be empty and is then skipped; calling an empty std::function would throw.
            std::function<void(gen::VdPlan&)> plan;
            std::function<void(QByteArray&)> bytes;
        };
        // The record count field lies at byte 20. The cut in_records leaves 8 * 5 + 3 = 43 bytes
        // of the record area, the cut in_markers 20 bytes of the markers.
        const VdCase cases[] = {
            {"intact", "whole", {}, {}},
            {"intact", "two_values", [](gen::VdPlan& p) { p.dataKind = 4; }, {}},
            {"header", "record_size_mismatch", [](gen::VdPlan& p) { p.recordSize = 10; }, {}},
            {"header", "interval_zero", [](gen::VdPlan& p) { p.interval = 0; }, {}},
            {"header", "no_channels", [](gen::VdPlan& p) { p.channelCountField = 0; p.recordSize = 0; }, {}},
            {"counts", "records_one_too_many", {}, [](QByteArray& b) { put32(b, 20, 13); }},
            {"counts", "records_one_too_few", {}, [](QByteArray& b) { put32(b, 20, 11); }},
            {"counts", "markers_huge", [](gen::VdPlan& p) { p.markerCountField = 0x7FFFFFFF; }, {}},
            {"truncation", "in_records", [o](gen::VdPlan& p) { p.truncateTo = o.records + 8 * 5 + 3; }, {}},
            {"truncation", "in_markers", [o](gen::VdPlan& p) { p.truncateTo = o.markers + 20; }, {}},
            {"trailing", "bytes_after_end", {}, [](QByteArray& b) { b.append("appended bytes"); }},
        };
        for (const VdCase& c : cases) {
            // Each case changes its own copy, so v stays intact for the next one.
            gen::VdPlan p = v;
            if (c.plan)
                c.plan(p);
            QByteArray b = gen::buildVd(p);
            if (c.bytes)
                c.bytes(b);
            const QString name = QStringLiteral("%1_%2_%3").arg(fam, QLatin1String(c.cls), QLatin1String(c.name));
            out("vdfile", name + QLatin1String(".vd"), b);
            // The ZTF summary reads older files' headers too.
            out("file_summary", name + QLatin1String(".vd"), QByteArray(1, '\0') + b.left(64));
        }
    }
    // A full run gives 336 files: 3 families x 18 damages x 5 targets make 270, and 3 older
    // formats x 11 cases x 2 targets make 66.
    std::printf("%d seed files written under %s\n", written, qPrintable(root));
    return 0;
}
