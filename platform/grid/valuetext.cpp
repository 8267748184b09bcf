#include "platform/grid/valuetext.h"

#include "platform/cnumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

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
    // to_chars writes as printf does in the C locale, whatever the process locale is.
    char buf[40];
    *std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::general, digits).ptr = 0;
    for (char* p = buf; *p; ++p)
        if (*p == 'e')
            *p = 'E';
    return withSep(buf, sep);
}

// The 15 significant digits of a >= 0 and the decimal exponent of the first one.
std::string decimalDigits(double a, int& exp)
{
    char buf[64];
    *std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14).ptr = 0;
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    exp = *p == 'e' ? std::atoi(p + 1) : 0;
    return digits;
}

// Keeps the first `keep` digits, rounding half away from zero; true when the carry added a
// leading digit (the number gained a place).
bool roundDigits(std::string& digits, int keep)
{
    if (keep < 0 || keep >= int(digits.size()))
        return false;
    const bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (!up)
        return false;
    int i = keep - 1;
    for (; i >= 0 && digits[size_t(i)] == '9'; --i)
        digits[size_t(i)] = '0';
    if (i >= 0) {
        ++digits[size_t(i)];
        return false;
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// Fixed-point digits of a >= 0 with d decimals, rounded half away from zero on the number's
// 15-significant-digit decimal form (2.675 gives 2.68, as the user reads the value): returns
// the integer part and sets `frac`.
std::string fixedDigits(double a, int d, std::string& frac)
{
    int exp = 0;
    std::string digits = decimalDigits(a, exp);
    int intLen = exp + 1; // digits before the decimal point
    const int keep = intLen + d;
    if (keep < 0) {
        frac.assign(size_t(d), '0');
        return "0";
    }
    if (roundDigits(digits, keep))
        ++intLen;
    // Lead with zeros when the number is below 1, pad with zeros beyond the significant digits.
    if (intLen < 1) {
        digits.insert(0, size_t(1 - intLen), '0');
        intLen = 1;
    }
    if (int(digits.size()) < intLen + d)
        digits.append(size_t(intLen + d - int(digits.size())), '0');
    frac = digits.substr(size_t(intLen), size_t(d));
    std::string ip = digits.substr(0, size_t(intLen));
    const size_t nz = ip.find_first_not_of('0');
    return nz == std::string::npos ? "0" : ip.substr(nz);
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

namespace {

// The significant digits of v's general text of `digits` digits, without trailing zeros, and the
// decimal exponent of the first one: the rounding to_chars gives the general text too.
std::string generalDigits(double v, int digits, int& exp)
{
    char buf[64];
    const int precision = std::clamp(digits, 1, 17) - 1;
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, precision).ptr = 0;
    std::string out;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            out += *p;
    exp = *p == 'e' ? std::atoi(p + 1) : 0;
    while (out.size() > 1 && out.back() == '0')
        out.pop_back();
    return out;
}

} // namespace

int plainDecimals(double v, int digits)
{
    if (v == 0 || !std::isfinite(v))
        return 0;
    int exp = 0;
    const std::string d = generalDigits(v, digits, exp);
    return std::max(0, int(d.size()) - 1 - exp);
}

QString plainText(double v, int digits, QChar sep)
{
    if (v == 0 || !std::isfinite(v))
        return gText(v, 15, sep);
    int exp = 0;
    std::string d = generalDigits(v, digits, exp);
    std::string whole, frac;
    if (exp < 0) {
        whole = "0";
        frac = std::string(size_t(-exp - 1), '0') + d;
    } else {
        if (int(d.size()) < exp + 1)
            d.append(size_t(exp + 1) - d.size(), '0');
        whole = d.substr(0, size_t(exp + 1));
        frac = d.substr(size_t(exp + 1));
    }
    QString t = QString::fromLatin1(whole);
    if (!frac.empty())
        t += sep + QString::fromLatin1(frac);
    if (v < 0)
        t.prepend(u'-');
    return t;
}

int exactDigitsFloat(float v, int& exponent)
{
    exponent = 0;
    if (v == 0 || !std::isfinite(v))
        return 0;
    // The shortest form that reads back as the float, in scientific notation: d.ddde±x.
    char buf[48];
    *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific).ptr = 0;
    int digits = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ++digits;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return digits;
}

QString exactTextFloat(float v, QChar sep)
{
    // The general text where it reads back as the float; else as many digits as do.
    const QString general = generalTextFloat(v, sep);
    double read = 0;
    if (!std::isfinite(v) || (parseNumber(general, read, sep) && float(read) == v))
        return general;
    int exponent = 0;
    const int digits = exactDigitsFloat(v, exponent);
    return gText(double(v), std::max(digits, 1), sep);
}

QString readableText(const QString& text, double v, QChar sep)
{
    double read = 0;
    return parseNumber(text, read, sep) && read == v ? text : generalText(v, sep);
}

int valueDecimals(int decimals) { return std::clamp(decimals, 0, kMostDecimals); }

QString fixedText(double v, int decimals, QChar sep)
{
    if (!std::isfinite(v))
        return gText(v, 15, sep);
    const int d = valueDecimals(decimals);
    // Far from a half, printf's rounding of the binary value is the same: take it directly.
    const double scaled = std::fabs(v) * std::pow(10.0, d);
    if (scaled < 1e15) {
        const double frac = scaled - std::floor(scaled);
        if (std::fabs(frac - 0.5) > 1e-9 * std::max(1.0, scaled)) {
            char buf[400];
            *std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, d).ptr = 0;
            QString t = withSep(buf, sep);
            if (t.startsWith(u'-') && (frac < 0.5 && std::floor(scaled) == 0))
                t.remove(0, 1); // a value that rounds to zero shows no sign
            return t;
        }
    }
    std::string frac;
    const std::string ip = fixedDigits(std::fabs(v), d, frac);
    QString t = QString::fromLatin1(ip);
    if (d > 0)
        t += sep + QString::fromLatin1(frac);
    // A value that rounds to zero shows no sign.
    if (v < 0 && (ip != "0" || frac.find_first_not_of('0') != std::string::npos))
        t.prepend(u'-');
    return t;
}

QString scientificText(double v, int decimals, QChar sep)
{
    if (!std::isfinite(v))
        return gText(v, 15, sep);
    const int d = std::clamp(decimals, 0, 30);
    int exp = 0;
    std::string digits = decimalDigits(std::fabs(v), exp);
    if (v == 0)
        exp = 0;
    if (roundDigits(digits, d + 1))
        ++exp;
    digits.resize(size_t(d + 1), '0');
    QString t = QString(QChar(u'0' + (digits[0] - '0')));
    if (d > 0)
        t += sep + QString::fromLatin1(digits.substr(1));
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    t += QString::fromLatin1(e);
    if (v < 0)
        t.prepend(u'-');
    return t;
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
    if (t.isEmpty())
        return false;
    // A value of any decimals the one range allows (1E-300 written out is over 300 characters)
    // is a number: the usual short text in a buffer of its own, a longer one on the heap.
    char small[72];
    std::string large;
    char* buf = small;
    if (t.size() + 8 > qsizetype(sizeof small)) {
        large.resize(size_t(t.size()) + 8);
        buf = large.data();
    }
    qsizetype n = 0, digits = 0;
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
        qsizetype ed = 0;
        for (; i < t.size() && t[i].unicode() >= '0' && t[i].unicode() <= '9'; ++i, ++ed)
            buf[n++] = char(t[i].unicode());
        if (ed == 0)
            return false;
    }
    if (i != t.size())
        return false;
    buf[n] = 0;
    out = strtodC(buf);
    return std::isfinite(out);
}

bool putInSign(QString& text, QChar sep)
{
    const QChar other = sep == u',' ? u'.' : u',';
    double v = 0;
    if (!text.contains(other) || !parseNumber(text, v, other))
        return false;
    text.replace(other, sep);
    return true;
}

} // namespace platform::valuetext
