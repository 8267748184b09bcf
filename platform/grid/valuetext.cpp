#include "platform/grid/valuetext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform::valuetext {

namespace {
const std::array<const char16_t*, kStatusCount> kWords = {
    u"N.DATA", u"Etc ERR", u"CAL ERR", u"BURN", u"RJ ERR", u"UNDER", u"OVER", u"OVERFLW", u"        "};

QString withSep(const char* s, QChar sep)
{
    QString t = QString::fromLatin1(s);
    if (sep != u'.')
        t.replace(u'.', sep);
    return t;
}

// printf's %g already picks the exponent form exactly at the thresholds wanted (exponent below
// -4 or at least the precision); only the exponent letter and the zero sign need care.
QString gText(double v, int digits, QChar sep)
{
    if (v == 0)
        return QStringLiteral("0");
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    for (char* p = buf; *p; ++p)
        if (*p == 'e')
            *p = 'E';
    return withSep(buf, sep);
}
} // namespace

QString statusWord(Status s)
{
    return s < kStatusCount ? QString::fromUtf16(kWords[s]) : QString();
}

int statusOf(QStringView text)
{
    for (int i = 0; i < kStatusCount; ++i)
        if (text == QStringView(kWords[size_t(i)]))
            return i;
    return -1;
}

QString generalText(double v, QChar sep) { return gText(v, 15, sep); }
QString generalTextFloat(float v, QChar sep) { return gText(double(v), 7, sep); }

QString fixedText(double v, int decimals, QChar sep)
{
    if (!std::isfinite(v))
        return gText(v, 15, sep);
    char buf[360];
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, v);
    QString t = withSep(buf, sep);
    // A value that rounds to zero shows no sign.
    if (t.startsWith(u'-')) {
        bool zero = true;
        for (qsizetype i = 1; i < t.size() && zero; ++i)
            zero = t[i] == u'0' || t[i] == sep;
        if (zero)
            t.remove(0, 1);
    }
    return t;
}

QString scientificText(double v, int decimals, QChar sep)
{
    if (!std::isfinite(v))
        return gText(v, 15, sep);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", std::clamp(decimals, 0, 30), v);
    return withSep(buf, sep);
}

QString decodeSampleWord(uint16_t word, int decimals, QChar sep)
{
    int m = (word >> 5) & 1023;
    int x = word & 15;
    bool divide = (word & 0x10) != 0;
    if (m >= 1017)
        return statusWord(Status(m - 1017));
    double v = double(m) / std::pow(10.0, decimals);
    v = divide ? v / std::pow(10.0, x) : v * std::pow(10.0, x);
    return generalText(v, sep);
}

int sampleCodeStatus(int32_t code)
{
    if (code >= -32760 && code <= 32760)
        return -1;
    switch (code) {
    case 32767: return kOver;
    case 32766: return kBurn;
    case 32765: return kRjErr;
    case 32764: return kCalErr;
    case -32765:
    case -32766: return kNData;
    case -32767: return kUnder;
    case -32768: return kOverflw;
    default: return kBlank8;
    }
}

QString formatSampleCode(int32_t code, int decimals, QChar sep)
{
    int st = sampleCodeStatus(code);
    if (st >= 0)
        return statusWord(Status(st));
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("decimals outside 0..4");
    float v = float(double(code) / std::pow(10.0, decimals));
    return fixedText(double(v), decimals, sep);
}

QString floatStatusText(float v, QChar sep)
{
    QString t = generalTextFloat(v, sep);
    if (t == u"100000") return statusWord(kOver);
    if (t == u"200000") return statusWord(kBurn);
    if (t == u"-100000") return statusWord(kUnder);
    if (t == u"-200000") return statusWord(kNData);
    return t;
}

bool parseNumber(QStringView text, double& out, QChar sep)
{
    QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return false;
    char buf[72];
    int n = 0, digits = 0;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-')
        buf[n++] = char(t[i++].unicode());
    bool point = false;
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            buf[n++] = char(c.unicode());
            ++digits;
        } else if ((c == u'.' || c == sep) && !point) {
            point = true;
            buf[n++] = '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        buf[n++] = 'E';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            buf[n++] = char(t[i++].unicode());
        int ed = 0;
        for (; i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9'; ++i, ++ed)
            buf[n++] = char(t[i].unicode());
        if (ed == 0)
            return false;
    }
    if (i != t.size())
        return false;
    buf[n] = 0;
    out = std::strtod(buf, nullptr);
    return std::isfinite(out);
}

} // namespace platform::valuetext
