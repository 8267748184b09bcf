// ztfgen: writes a masked ZTF data file (or ZTA audit file), an older recorder's unmasked
// file (--vd), a CSV data file (--csv), a QN family file (--qn), a WJF file (--wjf), a T5W file
// (--t5w) or a DND file (--dnd), for tests and benchmarks.
//   ztfgen [options] OUT
// Values follow a sine per channel; every 97th sample is a status code, every 50th an alarm.
#include "platform/files.h"
#include "tests/gen/csvgen.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Only prints, to stderr. The caller picks the exit code: 0 for --help, 2 for an option that is
// wrong or lacks its value.
void usage()
{
    std::fputs(
        "usage: ztfgen [options] OUT\n"
        "  --layout N2V|N3V     header layout (N3V)\n"
        "  --channels N         channels (4; at most 44 or 56)\n"
        "  --records N          data records (100)\n"
        "  --kind 0|4           data kind: 4 = two values a channel (0)\n"
        "  --interval T         sampling interval in tenths of a second (10)\n"
        "  --start 'YYYY-MM-DD hh:mm:ss'  time of the first record (2024-01-01 00:00:00)\n"
        "  --tenths T           tenths of the start (0)\n"
        "  --word               SampleWord values instead of fixed point\n"
        "  --decimals D         decimals of every channel (1)\n"
        "  --scale C:LOW:HIGH   scale of channel C (from 1) as the recorder stores it: plain (-20.0)\n"
        "                       or, with --word, in exponent form (10.00E-3: a mantissa up to 1023)\n"
        "  --phase P            phase step of the sine from one channel to the next, radians (0.07)\n"
        "  --markers N --audits N --alarms N   records of those sections (0)\n"
        "  --key K              mask key (90)\n"
        "  --multiplier M       mask multiplier (the one in force)\n"
        "  --instrument TEXT --serial TEXT --cpu TEXT --settings TEXT --signer TEXT\n"
        "  --clear              write the image without the mask\n"
        "  --zta                an audit file (ZTA): no channels, --records data records that only\n"
        "                       move the later sections, --audits N events of assorted codes (20)\n"
        "  --filler B           ZTA: bytes a data record (0: data records of size 0; 0)\n"
        "  --damage KIND        ZTA: audit|data|magic|truncate|count (a damaged file)\n"
        "  --vd VD1|VD2|VD3     an older recorder's unmasked file instead (VD3: 56-channel layout)\n"
        "  --events N           VD3: event records, strokes of four points (0)\n"
        "  --csv                a CSV data file instead (channels up to 372; --interval in tenths,\n"
        "                       --tenths on the data lines, --markers in a marker section)\n"
        "  --plain              CSV: the plain header (no units, no alarm columns)\n"
        "  --cr                 CSV: lines ended by CR alone (default CR LF)\n"
        "  --qn QN01|QN11       a QN family file instead (channels up to 30; --kind 4: a minimum and\n"
        "                       a maximum a channel; --interval in tenths)\n"
        "  --event-file PATH    QN: also an event companion file with --events N events (10)\n"
        "  --t5w                a T5W file instead (layout version 3; --kind 2 float samples, 4 two\n"
        "                       columns a channel; --interval in tenths)\n"
        "  --wjf                a WJF file instead (channels up to 60, units of 12, one alarm level\n"
        "                       a unit; --interval in tenths, written as milliseconds)\n"
        "  --dnd                a DND file instead (float samples, any channel count, the first\n"
        "                       128 loaded; --interval in tenths, whole seconds of at least 1)\n",
        stderr);
}

// Event codes of assorted rules, with their detail bytes and values.
gen::AuditPlan auditEvent(int i, etc::RecorderSeconds t)
{
    // b12, b13 and b14 go to detail1, detail2 and group, v16 and v20 to value1 and value2. The row
    // order fixes which event gets which code. valueField(1005, 1) packs the word 1005 with one
    // decimal, 1005 + 65536 = 66541.
    static const struct {
        int code;
        uint8_t b12, b13, b14;
        uint32_t v16, v20;
        const char* text1;
    } kinds[] = {
        {12, 0, 0, 255, 0, 0, ""},                       // login
        {84, 1, 2, 2, 0, 0, ""},                          // group setting
        {111, 3, 0, 255, 0x0905, 0x0A10, ""},             // hh:mm
        {117, 4, 255, 0, 0, 0, "SET01.zts"},              // group number
        {120, 0, 0, 1, 1, 2, ""},                         // port
        {121, 0, 0, 0, 0x0102A8C0, 0x0202A8C0, ""},       // address
        {122, 0, 0, 2, 9600, 19200, ""},                  // numbers
        {46, 0, 0, 255, 0, 0, "DATA0001.ZTF"},            // file and extra text
        {64, 2, 0, 255, gen::AuditPlan::valueField(1005, 1), gen::AuditPlan::valueField(2000, 1), ""},
        {96, 1, 0, 255, gen::AuditPlan::valueField(3, 0), gen::AuditPlan::valueField(4, 0), ""},
    };
    // i must not be negative, since the cast would turn it into a huge index. The ten rows repeat:
    // event 12 takes row 2, code 111.
    const auto& k = kinds[size_t(i) % std::size(kinds)];
    gen::AuditPlan a;
    a.time = t;
    a.code = k.code;
    a.detail1 = k.b12;
    a.detail2 = k.b13;
    a.group = k.b14;
    a.value1 = k.v16;
    a.value2 = k.v20;
    // Events 0, 1, 2, 3 get USER1, USER2, USER3, USER1. With ten codes and three users, a pair of
    // code and user comes back only after 30 events.
    a.user = QStringLiteral("USER%1").arg(i % 3 + 1);
    a.text1 = QString::fromLatin1(k.text1);
    a.shortText = k.code == 46 ? QStringLiteral("EXTRA") : QString();
    a.number = i + 1;
    return a;
}

// Makes a new audit plan from the header fields of `base` and generates the audit records here;
// the channels, markers and alarm rows of `base` are not copied. Returns the exit code of the
// program: 0 written, 1 not writable, 2 unknown damage name.
int writeZta(const gen::ZtfPlan& base, const QString& out, int audits, int filler, const QString& damage, bool clear)
{
    // The record count of the base plan becomes the number of filler records; with filler 0 it is
    // only a count on an empty data section.
    gen::ZtfPlan p = gen::ztaPlan(base.layout, base.recordCount, filler);
    p.start = base.start;
    p.startTenths = base.startTenths;
    p.interval = base.interval;
    p.key = base.key;
    p.multiplier = base.multiplier;
    p.instrumentName = base.instrumentName;
    p.serialNumber = base.serialNumber;
    p.cpuVersion = base.cpuVersion;
    p.settingsFile = base.settingsFile;
    p.signatures = base.signatures;
    // The interval is in tenths and the step in whole seconds: 25 gives 2. An interval below 10
    // would give 0 and put every event at the same second, so the step is at least 1.
    const etc::RecorderSeconds step = std::max<etc::RecorderSeconds>(1, base.interval / 10);
    for (int i = 0; i < audits; ++i)
        p.audits.push_back(auditEvent(i, base.start + step * i));
    // The words that --damage accepts. A new ZtaDamage kind needs a row here before the command
    // line can reach it; MarkerByte has none.
    const struct {
        const char* name;
        gen::ZtaDamage kind;
    } kinds[] = {{"audit", gen::ZtaDamage::AuditByte}, {"data", gen::ZtaDamage::DataByte},
                 {"magic", gen::ZtaDamage::OtherMagic}, {"truncate", gen::ZtaDamage::Truncated},
                 {"count", gen::ZtaDamage::CountPastEnd}};
    QByteArray bytes;
    // `clear` counts only without damage, because buildDamagedZta takes no such choice.
    if (damage.isEmpty()) {
        bytes = clear ? gen::buildClear(p) : gen::buildZtf(p);
    } else {
        bool known = false;
        for (const auto& k : kinds)
            if (damage == QLatin1String(k.name)) {
                bytes = gen::buildDamagedZta(p, k.kind);
                known = true;
            }
        // Found before anything is written, so a mistyped damage name leaves an existing output
        // file as it was.
        if (!known) {
            usage();
            return 2;
        }
    }
    if (!platform::writeFileAtomic(out, bytes)) {
        std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

} // namespace

// A scale text as a ZTF channel record stores it: "12.3E+2" as a mantissa of up to 1023 with
// its decimals, the exponent's sign and an exponent of 0..15; "-20.0" as a 16-bit number with
// its decimals. False for any other text.
bool scaleWord(const QString& text, int16_t& raw, uint8_t& dp)
{
    // The presence of an E, in either case, decides between the two stored forms. Without one the
    // whole text is the mantissa.
    const qsizetype e = text.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? text : text.left(e);
    const qsizetype dot = mantissa.indexOf(u'.');
    // The digits after the dot: "10.00" has size 5 and its dot at 2, so 5 - 2 - 1 = 2. A text
    // without a dot has none.
    const int decimals = dot < 0 ? 0 : int(mantissa.size() - dot - 1);
    bool ok = false;
    // Dropping the dot leaves the scaled integer: "-20.0" becomes -200 and "10.00" becomes 1000.
    // The copy is needed because remove() edits in place and `mantissa` is const. An empty
    // mantissa fails the conversion.
    const long long m = QString(mantissa).remove(u'.').toLongLong(&ok);
    if (!ok || decimals > 3)
        return false;
    // Set before the range checks below, so dp may have changed even when the result is false. The
    // caller must drop the whole scale then.
    dp = uint8_t(decimals);
    if (e < 0) {
        if (m < -32768 || m > 32767)
            return false;
        raw = int16_t(m);
        return true;
    }
    const QString rest = text.mid(e + 1);
    // The first character is skipped here because the next test wants it to be a sign. "E3"
    // therefore fails: nothing is left after the 3 is skipped. The test x < 0 catches a second
    // sign, as in "E+-3".
    const int x = rest.mid(1).toInt(&ok);
    if (!ok || (!rest.startsWith(u'+') && !rest.startsWith(u'-')) || x < 0 || x > 15 || m < 0 || m > 1023)
        return false;
    // Exponent in bits 0 to 3, its sign in bit 4, mantissa from bit 5. The limit of 1023 keeps the
    // mantissa within bit 14, so the word never turns negative. "10.00E-3" gives 1000 * 32 + 16 +
    // 3 = 32019, with dp 2.
    raw = int16_t(m << 5 | (rest.startsWith(u'-') ? 16 : 0) | x);
    return true;
}

// A QN family file (magic `qn`) or, with an empty magic, a WJF file: sines over every column
// with a few status samples and alarms.
int writeFamilyFile(const QString& out, const QByteArray& qn, const gen::ZtfPlan& s, int channels, int decimals,
                    int events, bool eventsGiven, const QString& eventFile)
{
    // Used only to space the events of the companion file; the data file gets the interval in
    // tenths.
    const double seconds = std::max(1.0, s.interval / 10.0);
    // s.start counts seconds from 2000-01-01 00:00:00, taken as UTC so that no daylight-saving
    // change shifts the result.
    QDateTime start = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(s.start);
    // A magic selects the QN branch, which returns on every path; the code after it handles WJF
    // alone. When both --qn and --wjf are given, QN is written.
    if (!qn.isEmpty()) {
        if (out.isEmpty() || channels < 1 || channels > 30 || s.recordCount < 0 || (qn != "QN01" && qn != "QN11"
                                                                                      && qn != "QN00" && qn != "QN10")) {
            usage();
            return 2;
        }
        gen::QnFilePlan p;
        p.magic = qn;
        p.startDigits = start.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
        // Padded with zeros to five digits: 10 becomes "00010". A longer number is not cut.
        p.intervalText = QByteArray::number(s.interval).rightJustified(5, '0');
        p.widthCode = s.dataKind == 4 ? '1' : '0';
        // The spans carry at most two decimals: 1 gives "100.0" and "0.0", while 2 or more give
        // "100.00" and "0.00".
        p.addChannels(channels, [decimals](gen::QnChannelPlan& ch) {
            ch.tag = QByteArray("TAG") + QByteArray::number(ch.number);
            ch.color = char('0' + ch.number % 10);
            ch.spanHigh = decimals > 0 ? QByteArray("100.") + QByteArray(std::min(decimals, 2), '0') : "100";
            ch.spanLow = decimals > 0 ? QByteArray("0.") + QByteArray(std::min(decimals, 2), '0') : "0";
        });
        p.recordCount = s.recordCount;
        // With two values a channel, q counts stored columns and not channels: columns 4 and 5
        // both belong to channel 2.
        const bool two = p.widthCode == '1';
        p.sampleFn = [two](int32_t r, int32_t q) -> int16_t {
            const int c = two ? q / 2 : q;
            // The sum moves the status sample from channel to channel: channel 0 has it at record
            // 96, channel 1 at record 95. It is tested on the channel, so both columns of a pair
            // carry it together.
            if ((r + c) % 97 == 96)
                return 32700; // OVER
            // The even column of a pair lies 5 below the odd one, which makes it the minimum:
            // record 0 of channel 0 gives 45 and 50.
            const double x = 50.0 + 40.0 * std::sin(r * 0.01 + c * 0.07) - (two && q % 2 == 0 ? 5.0 : 0.0);
            return gen::qnRaw(x, 0, 100);
        };
        if (!gen::writeBytes(out, gen::buildQnFile(p))) {
            std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
            return 1;
        }
        // The data file is already on disk at this point, so a failure here returns 1 but leaves
        // that file in place.
        if (!eventFile.isEmpty()) {
            std::vector<gen::QnEventPlan> ev;
            // eventsGiven tells --events 0, which writes an event file without events, from a
            // missing option, which means 10.
            const int n = eventsGiven ? events : 10;
            // Dividing by n + 1 keeps the events inside the recording: 100 records of 1 s and 10
            // events give 100 / 11 = 9 s, so they fall at 9 to 90 s. The inner max guards against
            // a zero divisor when n is -1. The outer one keeps the times distinct when there are
            // more events than seconds.
            const int64_t step = std::max<int64_t>(1, int64_t(s.recordCount * seconds) / std::max(n + 1, 1));
            for (int i = 0; i < n; ++i)
                ev.push_back({start.addSecs(step * (i + 1)).toString(QStringLiteral("yyMMddHHmmss")).toLatin1(),
                              QByteArray("EVENT ") + QByteArray::number(i + 1)});
            // The companion's magic follows the third character of the data file's: QN10 and QN11
            // take QN1M, the other two QN0M.
            if (!gen::writeBytes(eventFile, gen::buildQnEvents(ev, qn.startsWith("QN1") ? "QN1M" : "QN0M"))) {
                std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(eventFile));
                return 1;
            }
        }
        return 0;
    }
    if (out.isEmpty() || channels < 1 || channels > 60 || s.recordCount < 0 || decimals < 0 || decimals > 4) {
        usage();
        return 2;
    }
    gen::WjfFilePlan p;
    // Cleared first because the loop only ORs bits in, and units without channels must stay 0.
    p.unitWords = {};
    // Twelve channels share a word, one bit each, and bit 12 is set in the word of every unit in
    // use. 14 channels give 0x1FFF for unit 0 and 0x1003 for unit 1.
    for (int c = 0; c < channels; ++c)
        p.unitWords[size_t(c / 12)] |= uint16_t(1u << (c % 12)) | 0x1000;
    p.decimals.fill(int16_t(decimals));
    p.intervalMs = uint32_t(s.interval) * 100;
    p.start = s.start;
    p.recordCount = s.recordCount;
    const double scale = std::pow(10.0, decimals);
    p.valueFn = [scale](int32_t r, int32_t c) -> int16_t {
        if ((r + c) % 97 == 96)
            return 32766; // BURN
        return int16_t(std::lround((50.0 + 40.0 * std::sin(r * 0.01 + c * 0.07)) * scale));
    };
    // Depends on the record alone, so every alarm asked for in records 49, 99 and so on is set at
    // once.
    p.alarmFn = [](int32_t r, int, int) -> uint16_t { return r % 50 == 49 ? 0x0001 : 0; };
    if (!gen::writeBytes(out, gen::buildWjfFile(p))) {
        std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}

// Reads all options into one ZtfPlan and a few locals, then writes a single format. The formats
// are tried in a fixed order and the first one asked for wins: T5W, DND, QN or WJF, CSV, ZTA, VD,
// and plain ZTF when none was named. Each branch checks the limits of its own format. Exit codes
// are 0 for success, 1 for a file that cannot be written and 2 for bad arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    gen::ZtfPlan s;
    double phase = -1; // below 0: the usual 0.07
    // audits starts at -1 so that "not given" differs from 0: a ZTA file then gets 20 events and a
    // ZTF file none.
    int channels = 4, decimals = 1, markers = 0, audits = -1, alarms = 0, events = 0;
    QByteArray vd, qn;
    QString eventFile;
    bool wjf = false, t5w = false, dnd = false, eventsGiven = false;
    bool word = false, clear = false, csv = false, plain = false, crOnly = false, zta = false;
    bool tenthsGiven = false;
    int filler = 0;
    QString damage;
    QString out, signer;
    // Kept as text during parsing because the channels they refer to are built only later, and
    // --channels or --decimals may follow --scale on the command line.
    QStringList scales;
    // The defaults go in before the loop so that any option can replace them.
    s.recordCount = 100;
    s.setStart(2024, 1, 1, 0, 0, 0);
    s.instrumentName = QStringLiteral("REC-01");
    s.serialNumber = QStringLiteral("S0000001");
    s.cpuVersion = QStringLiteral("1.00");
    s.settingsFile = QStringLiteral("SETTING.ZTS");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. A value may therefore begin with a dash. It leaves the program with code 2 when
        // no argument follows.
        auto val = [&]() -> QString {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (a == "--layout") s.layout = val() == QStringLiteral("N2V") ? gen::Layout::N2V : gen::Layout::N3V;
        else if (a == "--channels") channels = val().toInt();
        else if (a == "--records") s.recordCount = val().toInt();
        else if (a == "--kind") s.dataKind = val().toInt();
        else if (a == "--interval") s.interval = val().toUInt();
        else if (a == "--start") {
            const QDateTime t = QDateTime::fromString(val(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            if (!t.isValid()) { usage(); return 2; }
            s.setStart(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                       t.time().minute(), t.time().second());
        }
        else if (a == "--tenths") { s.startTenths = uint8_t(val().toInt()); tenthsGiven = true; }
        else if (a == "--csv") csv = true;
        else if (a == "--plain") plain = true;
        else if (a == "--cr") crOnly = true;
        else if (a == "--word") word = true;
        else if (a == "--clear") clear = true;
        else if (a == "--zta") zta = true;
        else if (a == "--filler") filler = val().toInt();
        else if (a == "--damage") damage = val();
        else if (a == "--decimals") decimals = val().toInt();
        else if (a == "--scale") scales << val();
        else if (a == "--phase") phase = val().toDouble();
        else if (a == "--markers") markers = val().toInt();
        else if (a == "--audits") audits = val().toInt();
        else if (a == "--alarms") alarms = val().toInt();
        else if (a == "--key") s.key = uint8_t(val().toInt());
        else if (a == "--multiplier") s.multiplier = val().toInt();
        else if (a == "--instrument") s.instrumentName = val();
        else if (a == "--serial") s.serialNumber = val();
        else if (a == "--cpu") s.cpuVersion = val();
        else if (a == "--settings") s.settingsFile = val();
        else if (a == "--signer") signer = val();
        else if (a == "--vd") vd = val().toLatin1();
        else if (a == "--events") { events = val().toInt(); eventsGiven = true; }
        else if (a == "--qn") qn = val().toLatin1();
        else if (a == "--event-file") eventFile = val();
        else if (a == "--wjf") wjf = true;
        else if (a == "--t5w") t5w = true;
        else if (a == "--dnd") dnd = true;
        else if (a == "-h" || a == "--help") { usage(); return 0; }
        else if (!a.empty() && a[0] != '-' && out.isEmpty()) out = QString::fromLocal8Bit(argv[i]);
        else { usage(); return 2; }
    }
    if (t5w) {
        if (out.isEmpty() || channels < 1 || channels > 372 || s.recordCount < 0 || decimals < 0 || decimals > 4) {
            usage();
            return 2;
        }
        gen::T5wFilePlan p;
        p.dataKind = s.dataKind;
        p.intervalTenths = s.interval;
        // 946684800 is the number of seconds from 1970-01-01 to 2000-01-01 UTC; it turns recorder
        // seconds into Unix time.
        p.firstStamp = uint32_t(s.start + 946684800);
        for (int c = 1; c <= channels; ++c) {
            gen::T5wChannelPlan ch;
            ch.number = c;
            ch.tag = "CH" + QByteArray::number(c);
            ch.decimals = uint16_t(decimals);
            ch.color = uint16_t(1 + c % 9);
            // 100 in the channel's own scaling: 1000 with one decimal. Three decimals would give
            // 100000, more than 16 bits hold, so the result is capped at 32767.
            ch.high = int16_t(std::min(32767.0, 100 * std::pow(10, decimals)));
            p.channels.push_back(ch);
        }
        p.recordCount = s.recordCount;
        const double scale = std::pow(10.0, decimals);
        p.valueFn = [scale](int32_t r, int32_t q) -> int16_t {
            return (r + q) % 97 == 96 ? int16_t(32767) : int16_t(std::lround((50.0 + 40.0 * std::sin(r * 0.01 + q * 0.07)) * scale));
        };
        // The float version of the same sine, neither scaled by the decimals nor broken by status
        // samples.
        p.floatFn = [](int32_t r, int32_t q) { return float(50.0 + 40.0 * std::sin(r * 0.01 + q * 0.07)); };
        p.statusFn = [](int32_t r, int32_t) -> uint8_t { return r % 50 == 49 ? 0x01 : 0; };
        if (!gen::writeBytes(out, gen::buildT5wFile(p))) {
            std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
            return 1;
        }
        return 0;
    }
    if (dnd) {
        if (out.isEmpty() || channels < 1 || channels > 100000 || s.recordCount < 0 || decimals < 0 || decimals > 4) {
            usage();
            return 2;
        }
        const QDateTime start = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).addSecs(s.start);
        const double scale = std::pow(10.0, decimals);
        // The start bytes go year, day, month: the day stands before the month. The year counts
        // from 2000, so 2024 is 24. The interval drops to whole seconds, at least 1: 25 tenths
        // become 2.
        gen::DndPlan p = gen::dndPlan(
            channels, s.recordCount,
            {uint8_t(start.date().year() - 2000), uint8_t(start.date().day()), uint8_t(start.date().month()),
             uint8_t(start.time().hour()), uint8_t(start.time().minute()), uint8_t(start.time().second())},
            int32_t(std::max<uint32_t>(1, s.interval / 10)), "CH", "degC", float(100 * scale), float(decimals));
        p.valueFn = [](int32_t r, int32_t c) { return float(50.0 + 40.0 * std::sin(r * 0.01 + c * 0.07)); };
        if (!gen::writeBytes(out, gen::buildDnd(p))) {
            std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
            return 1;
        }
        return 0;
    }
    if (!qn.isEmpty() || wjf)
        return writeFamilyFile(out, qn, s, channels, decimals, events, eventsGiven, eventFile);
    // Checked ahead of the CSV branch, so a wrong --vd name is refused even with --csv. The
    // formats above have returned already and ignore it.
    if (!vd.isEmpty() && vd != "VD1" && vd != "VD2" && vd != "VD3") {
        usage();
        return 2;
    }
    if (csv) {
        if (out.isEmpty() || channels < 1 || channels > 372 || s.recordCount < 2 || s.interval < 1) {
            usage();
            return 2;
        }
        gen::CsvPlan p;
        p.tagged = !plain;
        p.alarmColumns = !plain;
        p.setChannels(channels);
        p.records = s.recordCount;
        p.start = s.start;
        // -1 marks tenths that were not asked for, which an explicit --tenths 0 must not be
        // confused with. Larger values are held at 9, a single digit.
        p.startTenths = tenthsGiven ? std::min<int>(s.startTenths, 9) : -1;
        p.intervalMs = int32_t(s.interval) * 100;
        p.eol = crOnly ? QByteArray("\r") : QByteArray("\r\n");
        p.valueFn = [decimals](int32_t r, int32_t c) {
            return (r + c) % 97 == 96 ? QStringLiteral("OVER") : gen::csvSine(r, c, decimals);
        };
        p.alarmFn = [](int32_t r, int32_t c) {
            // The factor 3 staggers the alarms: channel 0 has one at record 49, channel 1 at
            // record 46. In the other formats all channels alarm in the same record.
            return (r + 3 * c) % 50 == 49 ? QStringLiteral("AL1") + gen::CsvPlan::kindWord(1) : QString();
        };
        p.markerSection = markers > 0;
        // Back from milliseconds to whole seconds, at least 1. Markers stand ten steps apart, so
        // at one record a second they fall at 0, 10 and 20 s.
        const etc::RecorderSeconds step = std::max<etc::RecorderSeconds>(1, p.intervalMs / 1000);
        for (int i = 0; i < markers; ++i)
            p.markers.push_back({p.start + step * 10 * i, -1, QStringLiteral("MARK %1").arg(i + 1)});
        if (!gen::writeCsv(out, p)) {
            std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
            return 1;
        }
        return 0;
    }
    // Must come before the slot count is taken: the VD name replaces any --layout and so decides
    // whether 56 or 44 channels are allowed.
    if (!vd.isEmpty())
        s.layout = vd == "VD3" ? gen::Layout::N3V : gen::Layout::N2V;
    const int slotCount = s.layout == gen::Layout::N3V ? 56 : 44;
    // Zero channels pass, unlike in the formats above; later code that divides by the channel
    // count has to allow for it.
    if (out.isEmpty() || channels < 0 || channels > slotCount || s.recordCount < 0) {
        usage();
        return 2;
    }
    for (int c = 0; c < channels; ++c) {
        gen::ChannelPlan ch = gen::ChannelPlan::fixed(QStringLiteral("CH%1").arg(c + 1), QStringLiteral("degC"), decimals);
        ch.sampleWord = word;
        ch.color = uint8_t(c % 48);
        s.addChannel(ch);
    }
    // "2:-20.0:100.0" sets channel index 1 to low -200 and high 1000, each with one decimal. A
    // scale for a channel outside 1 to `channels` ends the run before anything is written.
    for (const QString& scale : scales) {
        const QStringList f = scale.split(u':');
        bool ok = f.size() == 3;
        const int c = ok ? f[0].toInt(&ok) : 0;
        ok = ok && c >= 1 && c <= channels;
        gen::ChannelPlan* ch = ok ? &s.channels[size_t(c - 1)] : nullptr;
        // `ok` has to be tested first: ch is null when it is false, and the short circuit keeps it
        // from being used.
        if (!ok || !scaleWord(f[1], ch->scaleLow, ch->scaleLowDp) || !scaleWord(f[2], ch->scaleHigh, ch->scaleHighDp)) {
            usage();
            return 2;
        }
    }
    // The sample function is stored inside s and later copied into the VD plan, so it holds its
    // own copy of the channels instead of a reference into s. Changes to s.channels after this
    // line do not reach the samples.
    std::vector<gen::ChannelPlan> chs = s.channels;
    const bool two = s.dataKind == 4;
    s.setRecords(s.recordCount, [chs, two, phase](int32_t r, int32_t c) {
        const gen::ChannelPlan& ch = chs[size_t(c)];
        gen::Sample v;
        // Both forms step 0.07 radians a channel by default, since 7 * 0.01 is 0.07. A negative
        // --phase counts as not given.
        const double x = phase < 0 ? 50.0 + 40.0 * std::sin((r + 7 * c) * 0.01)
                                   : 50.0 + 40.0 * std::sin(r * 0.01 + c * phase);
        // The status goes through the channel's own encode because fixed-point and SampleWord
        // channels store different codes for it.
        v.word[0] = (r + c) % 97 == 96 ? ch.encode(gen::SampleStatus::Over) : ch.encode(x);
        // Always half of the sine, even where the first value is a status: record 96 of channel 0
        // holds Over and then a number.
        if (two)
            v.word[1] = ch.encode(x / 2);
        // alarmByte(1, 0) is 1 | 1 << 1 = 3: level 1 active with kind 1, level 2 inactive.
        if (r % 50 == 49)
            v.alarm12 = gen::alarmByte(1, 0);
        return v;
    });
    const etc::RecorderSeconds step = std::max<etc::RecorderSeconds>(1, s.interval / 10);
    for (int i = 0; i < markers; ++i)
        s.markers.push_back({s.start + step * i * 10, 0, QStringLiteral("MARK %1").arg(i + 1), {}, i + 1});
    for (int i = 0; i < audits; ++i) { // -1 (not given) writes none
        gen::AuditPlan a;
        a.time = s.start + step * i;
        // The codes run from 1 to 20 and start again, so records 0 and 20 share code 1.
        a.code = 1 + i % 20;
        a.user = QStringLiteral("USER");
        a.text1 = QStringLiteral("EVENT %1").arg(i + 1);
        a.number = i + 1;
        s.audits.push_back(a);
    }
    // Each alarm is restored one step later, just as the next one starts. With 4 channels, row 5
    // is channel 1, level 2, type 5. Without channels the test avoids a division by zero and uses
    // channel 0.
    for (int i = 0; i < alarms; ++i)
        s.alarms.push_back({s.start + step * i, 0, s.start + step * (i + 1), 0,
                            uint8_t(channels ? i % channels : 0), 1 + i % 4, i % 8});
    // Fills only the first of the four signatures, dated at the first record; the rest keep their
    // empty defaults.
    if (!signer.isEmpty())
        s.signatures[0] = {QStringLiteral("Approved"), signer, s.start, 0};
    // Placed after the signature because writeZta copies the header fields, signatures included,
    // out of s. The markers and audits built above are not used there.
    if (zta)
        return writeZta(s, out, audits < 0 ? 20 : audits, filler, damage, clear);
    bool ok = false;
    if (!vd.isEmpty()) {
        gen::VdPlan v;
        // The space brings the magic to four bytes, "VD1 ".
        v.magic = vd + ' ';
        v.dataKind = s.dataKind;
        v.channels = s.channels;
        v.start = s.start;
        v.startTenths = s.startTenths;
        v.interval = s.interval;
        v.instrumentName = s.instrumentName;
        v.markers = s.markers;
        v.setRecords(s.recordCount, s.sampleFn);
        // Each stroke: a start point, then three points a quarter of the file back in time.
        for (int i = 0; i < events; ++i) {
            // i / 4 is the stroke and i % 4 the point within it, so a count that is no multiple of
            // 4 ends in a partial stroke.
            const int point = i % 4;
            gen::VdEventPlan e;
            // Point 0 holds an absolute time, the middle of the file plus five steps for each
            // earlier stroke: with 100 records of 1 s, strokes 0 and 1 start at 50 and 55 s. The
            // other points hold a small number from 3 to 7 instead.
            e.field0 = point == 0 ? uint32_t(s.start + step * (s.recordCount / 2 + 5 * (i / 4))) : uint32_t(3 + i % 5);
            // The remainder applies to 40 * (i / 4) alone, so strokes move by 40 and return to the
            // first position at stroke 15. The highest value is 200 + 450 + 560 = 1210.
            e.y = uint16_t(200 + 150 * point + 40 * (i / 4) % 600);
            // Zero on the fourth point ends the stroke; the three before it carry 1.
            e.link = point == 3 ? 0 : 1;
            e.orientation = 1;
            e.color = uint8_t(1 + (i / 4) % 15);
            e.penWidth = 2;
            v.events.push_back(e);
        }
        ok = gen::writeVd(out, v);
    } else {
        // Both ways write the check words; --clear leaves out only the mask, so key and multiplier
        // then have no effect on the masking.
        ok = clear ? platform::writeFileAtomic(out, gen::buildClear(s)) : gen::writeZtf(out, s);
    }
    if (!ok) {
        std::fprintf(stderr, "ztfgen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
