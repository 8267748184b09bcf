// The code-to-text tables of the settings object (getStr).
#include "parameters/clsVDS.h"
#include "parameters/paramtexts.h"

#include <limits>

using vdstexts::langRow;
using vdstexts::paramText;
using vdstexts::text;

namespace {

// Colours of tables 20 and 25.
constexpr uint8_t kSettingsPalette[48][3] = {
    {205, 50, 75},   {100, 65, 205},  {50, 150, 105},  {160, 105, 45},  {155, 0, 205},   {255, 145, 80},
    {130, 130, 165}, {45, 172, 170},  {135, 170, 80},  {220, 185, 110}, {215, 130, 140}, {65, 85, 155},
    {195, 195, 195}, {130, 130, 130}, {88, 88, 88},    {44, 76, 40},    {0, 230, 125},   {105, 135, 140},
    {185, 200, 200}, {100, 100, 100}, {255, 210, 0},   {255, 50, 0},    {255, 51, 120},  {0, 102, 51},
    {0, 102, 43},    {51, 66, 23},    {102, 102, 254}, {153, 102, 111}, {204, 56, 215},  {255, 102, 23},
    {0, 153, 185},   {51, 233, 75},   {102, 66, 99},   {153, 153, 234}, {204, 153, 204}, {255, 90, 122},
    {0, 204, 170},   {51, 204, 3},    {102, 65, 21},   {153, 204, 55},  {204, 204, 51},  {255, 76, 204},
    {0, 255, 243},   {51, 255, 197},  {102, 111, 28},  {153, 180, 97},  {204, 54, 67},   {255, 28, 204},
};

QString num(int64_t v) { return QString::number(v); }

// code + k, or nothing when it leaves the 32-bit range (the row's step fails).
QString plus(int32_t code, int64_t k)
{
    const int64_t v = int64_t(code) + k;
    return v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min() ? QString() : num(v);
}

QString pick(int32_t code, std::initializer_list<const char*> texts)
{
    if (code < 0 || code >= int32_t(texts.size()))
        return {};
    return QString::fromUtf8(texts.begin()[code]);
}

QString paletteText(int32_t code)
{
    if (code < 0 || code > 47)
        return QStringLiteral("16777215");
    const uint8_t* c = kSettingsPalette[code];
    return num(int64_t(c[0]) + 256 * int64_t(c[1]) + 65536 * int64_t(c[2]));
}

QString onOff98(int32_t code) { return code == 0 ? text(98) : text(97); }

// Tables 46 and 66: intervals in seconds (codes 0..10) and minutes (11..19).
QString intervalText(int32_t code)
{
    if (code >= 0 && code <= 10)
        return pick(code, {"0.1", "0.2", "0.5", "1", "2", "3", "5", "10", "15", "20", "30"}) + paramText(1149);
    if (code >= 11 && code <= 19)
        return pick(code - 11, {"1", "2", "3", "5", "10", "15", "20", "30", "60"}) + paramText(105);
    return {};
}

QString sensorText(int32_t c)
{
    struct Range { int32_t lo, hi; const char* text; };
    static const Range ranges[] = {
        {1, 1, "13.8mV"}, {2, 2, "27.6mV"}, {3, 3, "69mV"}, {4, 4, "200mV"}, {5, 5, "500mV"},
        {6, 6, "2V"}, {7, 7, "5V"}, {8, 8, "10V"}, {9, 9, "20V"}, {10, 10, "50V"},
        {21, 23, "K"}, {24, 26, "E"}, {27, 29, "J"}, {30, 31, "T"}, {32, 33, "R"}, {34, 35, "S"},
        {36, 36, "B"}, {37, 39, "N"}, {40, 40, "W-WRe26"}, {41, 41, "WRe5-WRe26"}, {43, 43, "PR40-20"},
        {44, 46, "NiMo-Ni"}, {47, 47, "CRAuFe"}, {48, 50, "Platinel2"}, {51, 53, "U"}, {54, 56, "L"},
        {70, 72, "Pt100"}, {76, 78, "JPt100"}, {79, 79, "Pt50"}, {80, 80, "Pt-Co"}, {90, 90, "DI"},
        {91, 91, "Pulse(+)"}, {92, 92, "Pulse(-)"},
    };
    for (const Range& r : ranges)
        if (c >= r.lo && c <= r.hi)
            return QString::fromLatin1(r.text);
    return {};
}

} // namespace

QString clsVDS::getStr(int32_t index, int32_t Ex) const
{
    const int32_t c = index;
    switch (Ex) {
    case 0: return c == 0 ? paramText(1245) : paramText(1244);
    case 1: return c == 0 ? paramText(1331) : paramText(1330);
    case 2: return c == 0 ? QStringLiteral(".") : QStringLiteral(",");
    case 3: return c == 1 ? QStringLiteral("50Hz") : QStringLiteral("60Hz");
    case 4: return c == 0 ? paramText(643) : paramText(1601);
    case 5: return c == 0 ? QStringLiteral("OFF") : QStringLiteral("ON");
    case 6: return c == 0 ? langRow(852) : langRow(853);
    case 7: return c == 0 ? QStringLiteral("CF") : QStringLiteral("USB");
    case 8: return c == 0 ? paramText(1581) : paramText(1398);
    case 9: return c >= 0 && c <= 2 ? langRow(854 + c) : QString();
    case 10:
        return pick(c, {"----", "XT3", "YO/YP", "QN", "WJ", "HG5", "VD2/3", "FY2/3/8", "FY4", "PX", "PZ",
                        "MELSEC", "SYSMAC", "GC", "MQ-T", "ZT"});
    case 11: return c == 1 ? QStringLiteral("MELSEC") : c == 2 ? QStringLiteral("SYSMAC") : QStringLiteral("----");
    case 12:
        if (c == 0)
            return QStringLiteral("----");
        // The device-type text of the upper-line entry as decoded so far (five entries while
        // the calculation channels are read).
        if (c < 1 || int64_t(c) > int64_t(com2Up_.size()))
            return {};
        return QStringLiteral("COM") + num(c) + QLatin1Char('(') + com2Up_[size_t(c - 1)][0] + QLatin1Char(')');
    case 13: return sensorText(c);
    case 14: return c == 0 ? paramText(493) : paramText(494);
    case 15: return c == 0 ? text(22) : c == 1 ? QStringLiteral("UP") : c == 2 ? QStringLiteral("DOWN") : QString();
    case 16: return c == 0 ? paramText(1280) : paramText(1279);
    case 17: return c == 0 ? text(22) : num(c);
    case 18:
        if (c == 0)
            return paramText(1544);
        return c >= 1 && c <= 4 ? num(c - 1) : QString();
    case 19: return c == 0 ? paramText(643) : c == 1 ? paramText(1461) : QString();
    case 20:
    case 25: return paletteText(c);
    case 21: return c == 255 ? QString() : plus(c, 1);
    case 22: return c == 0 ? paramText(640) : paramText(639);
    case 23: return c == 0 ? paramText(1276) : plus(c, int64_t(c));
    case 24: return num(c) + QLatin1Char('%');
    case 26:
    case 27:
        if (N3VLayout == 1)
            return pick(c, {"1", "2", "3", "4", "5"});
        return pick(c, {"1", "3", "5"});
    case 28: return onOff98(c);
    case 29: return c == 0 ? paramText(1589) : paramText(1590);
    case 30: return num(c) + langRow(1149);
    case 31:
        switch (c) {
        case 0: return paramText(1476);
        case 1: return paramText(1477);
        case 2: return text(262);
        case 3: return text(22);
        default: return {};
        }
    case 32: return c == 0 ? text(16) : text(15);
    case 33: return c == 0 ? text(15) : text(16);
    case 34: return c == 0 ? paramText(1280) : paramText(1279);
    case 35:
    case 36: return c == 0 ? paramText(1279) : paramText(1280);
    case 37: return c == 0 ? paramText(1716) : c == 1 ? paramText(1602) : c == 2 ? paramText(1603) : QString();
    case 38: return c == 0 ? paramText(1280) : paramText(1279);
    case 39: {
        int64_t k = c;
        if (N3VLayout == 1) {
            if (k == std::numeric_limits<int32_t>::max())
                return {}; // raising the code overflows: the row stops with nothing
            ++k;
        }
        const char* head = k == 0 ? "0.1" : k == 1 ? "0.5" : "1";
        return QLatin1String(head) + langRow(1149);
    }
    case 40: return c == 0 ? paramText(1280) : paramText(1279);
    case 41:
        switch (c) {
        case 0: return text(22);
        case 1: case 2: case 3: case 4: return langRow(858 + c);
        case 5: return text(269);
        case 6: return langRow(904);
        default: return {};
        }
    case 42: return c == 0 ? QStringLiteral("OR") : QStringLiteral("AND");
    case 43: return c == 0 ? paramText(210) : num(c);
    case 44:
        if (c == 0)
            return paramText(1276);
        if (c >= 1 && c <= 5)
            return pick(c - 1, {"10", "15", "20", "30", "60"}) + paramText(105);
        if (c >= 6 && c <= 12)
            return pick(c - 6, {"2", "3", "4", "6", "8", "12", "24"}) + paramText(326);
        if (c == 13)
            return QStringLiteral("1") + paramText(328);
        if (c == 14)
            return QStringLiteral("1") + paramText(329);
        return {};
    case 45: return c == 0 ? QStringLiteral("OFF") : c == 1 ? QStringLiteral("ON") : QString();
    case 46:
    case 66: return intervalText(c);
    case 47: return c == 0 ? paramText(1348) : c == 1 ? text(228) : c == 2 ? paramText(1501) : QString();
    case 48: {
        if (c != 1)
            return {};
        // The literal stands when the parameter text cannot be read.
        QString t = QStringLiteral("回数");
        QString p;
        if (vdstexts::tryParamText(330, &p))
            t = p;
        return t;
    }
    case 49:
        if (c == 0)
            return paramText(578);
        return c >= 1 && c <= 4 ? langRow(862 + c) : QString();
    case 50: return c == 0 ? paramText(1601) : c == 1 ? paramText(588) : c == 2 ? paramText(1606) : QString();
    case 51:
        if (c == 0)
            return paramText(1716);
        if (c >= 1 && c <= 8)
            return pick(c - 1, {"1", "2", "3", "5", "10", "20", "30", "60"}) + paramText(105);
        return {};
    case 52: return c == 0 ? paramText(1716) : QStringLiteral("DI") + num(c);
    case 53:
    case 54: return onOff98(c);
    case 55: return c == 0 ? paramText(1716) : c == 1 ? paramText(1065) : c == 2 ? paramText(1500) : QString();
    case 56:
    case 57: return plus(c, 1);
    case 58:
    case 59: return onOff98(c);
    case 60: return c == 0 ? QStringLiteral("RTU") : QStringLiteral("ASCII");
    case 61: return c == 3 ? QStringLiteral("9600bps") : c == 4 ? QStringLiteral("19200bps") : QString();
    case 62: return pick(c, {"8N1", "8N2", "8E1", "8E2", "8O1", "8O2", "7E1", "7E2", "7O1", "7O2"});
    case 63:
    case 64:
    case 65: return onOff98(c);
    case 67: return pick(c, {"YY/MM/DD", "MM/DD/YY", "DD/MM/YY"});
    case 68: return c == 0 ? paramText(1716) : c == 1 ? paramText(577) : c == 2 ? paramText(1481) : QString();
    case 69:
        if (c == 0)
            return text(604);
        if (c >= 1 && c <= 7)
            return langRow(891 + c);
        if (c == 8)
            return QStringLiteral("FTP転送");
        if (c == 9)
            return text(606);
        if (c == 10)
            return text(605);
        if (c >= 11 && c <= 14)
            return langRow(899) + num(c - 10);
        return {};
    case 71: return c == 0 ? QStringLiteral("OFF") : QStringLiteral("ON");
    case 72: return c == 0 ? langRow(902) : c == 1 ? langRow(903) : QString();
    case 73: return c == 0 ? paramText(1280) : paramText(1279);
    case 74: return c == 0 ? paramText(1838) : c == 1 ? paramText(1839) : c == 2 ? paramText(1840) : QString();
    case 81:
        if (c == 0)
            return langRow(23);
        if (c == 1)
            return QStringLiteral("24") + paramText(326);
        if (c == 2)
            return QStringLiteral("1") + paramText(329);
        return {};
    default: return {}; // 70, 75 to 80 and every number outside 0..81
    }
}
