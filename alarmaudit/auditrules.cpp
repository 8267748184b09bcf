#include "alarmaudit/auditrules.h"

#include "parameters/clsVDS.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "common/language.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <limits>

namespace auditrules {

namespace {

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Seconds of the day (0..86399) of recorder seconds, also before 2000.
int64_t secondsOfDay(etc::RecorderSeconds s)
{
    const int64_t d = s % 86400;
    return d < 0 ? d + 86400 : d;
}

// hh:nn:ss written in place: an event list formats one a record.
void appendClock(QString& out, etc::RecorderSeconds s, QChar sep)
{
    const int64_t t = secondsOfDay(s);
    const int parts[3] = {int(t / 3600), int(t / 60 % 60), int(t % 60)};
    QChar buf[8];
    for (int i = 0; i < 3; ++i) {
        buf[3 * i] = QChar(u'0' + parts[i] / 10);
        buf[3 * i + 1] = QChar(u'0' + parts[i] % 10);
        if (i < 2)
            buf[3 * i + 2] = sep;
    }
    out.append(buf, 8);
}

// The date part of an event time; consecutive events mostly share their day, so the last
// day's text is kept.
QString dateText(etc::RecorderSeconds s, const QString& pattern)
{
    thread_local int64_t lastDay = INT64_MIN;
    thread_local QString lastPattern, lastText;
    const int64_t day = (s - secondsOfDay(s)) / 86400;
    if (day != lastDay || pattern != lastPattern) {
        lastText = etc::FormatDatePattern(s, pattern);
        lastDay = day;
        lastPattern = pattern;
    }
    return lastText;
}

QString paramText(int n) { return TrMdiForm::lngPas().Text(LangIndex + 2, n); }

// Bytes of the 4-byte value fields: b16..b19 in value1, b20..b23 in value2.
int byteOf(uint32_t field, int i) { return int((field >> (8 * i)) & 0xFF); }

// A value field read as a number follows the readers' rule: 2^31 or more reads as 0.
int32_t fieldNumber(uint32_t field) { return field >= 0x80000000u ? 0 : int32_t(field); }

bool in(int32_t code, std::initializer_list<int32_t> set)
{
    for (int32_t c : set)
        if (c == code)
            return true;
    return false;
}
bool between(int32_t code, int32_t lo, int32_t hi) { return code >= lo && code <= hi; }

// "CH" and the channel, or parameter text 1589 (every channel) for 255.
QString channelTarget(uint8_t b) { return b == 255 ? paramText(1589) : QStringLiteral("CH") + QString::number(b + 1); }

// A value field's text named through a code table. A field that holds no number (a damaged
// value) keeps its own text instead of stopping the whole load.
QString tableText(const clsVDS& texts, const QString& valueText, int32_t table)
{
    int32_t code = 0;
    if (!ValueTextToCode(valueText, code))
        return valueText;
    return texts.getStr(code, table);
}

QString numberOrNone(int32_t v) { return v == 0 ? paramText(1716) : QString::number(v); }

} // namespace

QString EventTimeText(double date)
{
    if (date == 0)
        return {};
    const etc::RecorderSeconds s = etc::DateToSeconds(date);
    const recorder::RecorderLocale& loc = recorder::locale();
    const QString day = dateText(s, loc.longDateFormat);
    QString out;
    out.reserve(day.size() + 9);
    out.append(day);
    out.append(u' ');
    appendClock(out, s, loc.timeSep);
    return out;
}

QString GeneratedSettingsName(double date)
{
    const etc::RecorderSeconds s = etc::DateToSeconds(date);
    const int64_t t = secondsOfDay(s);
    // Consecutive events mostly share their day: the last day's text is kept.
    thread_local int64_t lastDay = INT64_MIN;
    thread_local QString lastText;
    const int64_t day = (s - t) / 86400;
    if (day != lastDay) {
        lastText = etc::FormatDatePattern(s, QStringLiteral("YYYYMMDD"));
        lastDay = day;
    }
    const int parts[3] = {int(t / 3600), int(t / 60 % 60), int(t % 60)};
    QChar clock[6];
    for (int i = 0; i < 3; ++i) {
        clock[2 * i] = QChar(u'0' + parts[i] / 10);
        clock[2 * i + 1] = QChar(u'0' + parts[i] % 10);
    }
    QString out;
    out.reserve(lastText.size() + 10);
    out += lastText;
    out.append(clock, 6);
    out += QLatin1String(".zts");
    return out;
}

bool ValueTextToCode(const QString& text, int32_t& code)
{
    QString t = text.trimmed();
    const QChar sep = recorder::locale().decimalSep;
    if (sep != u'.')
        t.replace(sep, u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    if (r < double(std::numeric_limits<int32_t>::min()) || r > double(std::numeric_limits<int32_t>::max()))
        return false;
    code = int32_t(r);
    return true;
}

AuditRecord DecodeAuditRecord(const recorder::ztf::AuditRecord& raw, const clsVDS& texts)
{
    AuditRecord a;
    const QString none = QStringLiteral("---");
    a.FileName = a.BeforeValue = a.AfterValue = a.EditTarget = none;
    a.DateTime = EventTimeText(raw.time);
    const int32_t code = raw.code;
    a.EventCode = code;
    a.EventText = recorder::auditEventText(code);
    // Only some codes name the generated settings file.
    QString generatedText;
    auto generated = [&]() -> const QString& {
        if (generatedText.isEmpty())
            generatedText = GeneratedSettingsName(raw.time);
        return generatedText;
    };
    const uint8_t b12 = raw.detail1, b13 = raw.detail2, b14 = raw.group;
    const uint32_t U16 = raw.value1, U20 = raw.value2;
    const int32_t N16 = fieldNumber(U16), N20 = fieldNumber(U20);
    const QString& D16 = raw.value1Text;
    const QString& D20 = raw.value2Text;

    // Rule A: the display group of a group setting (255: no group).
    if ((in(code, {54, 56, 84, 107, 108, 117}) || between(code, 124, 129)) && b14 != 255)
        a.EditTarget = QStringLiteral("GR") + QString::number(b14 + 1);
    // Rule B: the communication port.
    if (between(code, 120, 123))
        a.EditTarget = QStringLiteral("COM") + QString::number(b14 + 1);
    // Rule C: the settings file a change was written to.
    if (in(code, {8, 9, 11, 92, 130}) || between(code, 106, 113) || between(code, 117, 123))
        a.FileName = raw.text1.isEmpty() ? generated() : raw.text1;

    // Rule D.
    if (in(code, {10, 47, 131, 132})) {
        a.EditTarget = channelTarget(b12);
    } else if (in(code, {14, 15, 19, 45}) || between(code, 48, 51) || between(code, 53, 62)) {
        a.FileName = generated();
    } else if (between(code, 39, 43)) {
        a.FileName = raw.text1;
    } else if (code == 46) {
        a.FileName = raw.text1;
        a.ExtraText = raw.shortText;
    } else if (code == 17 || code == 84) {
        a.BeforeValue = texts.getStr(b12, 46);
        a.AfterValue = texts.getStr(b13, 46);
        a.FileName = generated();
    } else if (code == 16 || between(code, 76, 83) || between(code, 96, 99) || between(code, 102, 104) ||
               code == 137) {
        a.ChannelNo = b12 + 1;
        a.AlarmNo = b13 + 1;
        int32_t table = 0;
        switch (code) {
        case 76: table = 41; break;
        case 82: table = 42; break;
        // 96 and 98 name code tables the settings texts do not have: their values stay as stored.
        case 104: table = 19; break;
        case 137: table = 43; break;
        default: break;
        }
        a.BeforeValue = table ? tableText(texts, D16, table) : D16;
        a.AfterValue = table ? tableText(texts, D20, table) : D20;
        a.FileName = generated();
    } else if (between(code, 64, 71) || code == 74) {
        a.ChannelNo = b12 + 1;
        int32_t table = 0;
        switch (code) {
        case 69: table = 14; break;
        case 70: table = 15; break;
        case 71: table = 18; break;
        case 74: table = 16; break;
        default: break;
        }
        a.BeforeValue = table ? tableText(texts, D16, table) : D16;
        a.AfterValue = table ? tableText(texts, D20, table) : D20;
        a.FileName = generated();
    } else if (in(code, {63, 72, 73, 75})) {
        a.ChannelNo = b12 + 1;
        a.FileName = generated();
        // Code 75 holds two 40-character texts; the decoder read them so.
        a.BeforeValue = raw.text1;
        a.AfterValue = code == 75 ? raw.text2 : raw.shortText;
    } else if (code == 107) {
        a.BeforeValue = texts.getStr(b12, 45);
        a.AfterValue = texts.getStr(b13, 45);
    } else if (code == 108) {
        a.BeforeValue = texts.getStr(b12, 49);
        a.AfterValue = texts.getStr(b13, 49);
    } else if (code == 109) {
        a.BeforeValue = texts.getStr(N16, 29);
        a.AfterValue = texts.getStr(N20, 29);
    } else if (code == 110) {
        a.EditTarget = channelTarget(b12);
        a.BeforeValue = texts.getStr(N16, 45);
        a.AfterValue = texts.getStr(N20, 45);
    } else if (code == 111 || code == 112) {
        a.EditTarget = channelTarget(b12);
        a.BeforeValue = two(byteOf(U16, 1)) + u':' + two(byteOf(U16, 0));
        a.AfterValue = two(byteOf(U20, 1)) + u':' + two(byteOf(U20, 0));
    } else if (code == 113) {
        a.EditTarget = channelTarget(b12);
        a.BeforeValue = numberOrNone(N16);
        a.AfterValue = numberOrNone(N20);
    } else if (code == 117) {
        a.BeforeValue = b12 == 255 ? paramText(1716) : QString::number(b12 + 1);
        a.AfterValue = b13 == 255 ? paramText(1716) : QString::number(b13 + 1);
    } else if (code == 120) {
        a.BeforeValue = texts.getStr(N16, 45);
        a.AfterValue = texts.getStr(N20, 45);
    } else if (code == 121) {
        auto address = [](uint32_t f) {
            return QStringLiteral("%1.%2.%3.%4").arg(byteOf(f, 1)).arg(byteOf(f, 0)).arg(byteOf(f, 2)).arg(byteOf(f, 3));
        };
        a.BeforeValue = address(U16);
        a.AfterValue = address(U20);
    } else if (code == 122 || code == 123) {
        a.BeforeValue = QString::number(N16);
        a.AfterValue = QString::number(N20);
    }

    a.UserName = raw.user;
    a.RecordNumber = raw.number;
    return a;
}

} // namespace auditrules
