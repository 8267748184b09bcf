#include "parameters/clsVDS.h"

#include "common/language.h"

namespace {

// Parameter text n: cell (LangIndex + 2, n) of lang.txt, rows absolute.
QString paramText(int n) { return TrMdiForm::lngPas().Text(LangIndex + 2, n); }
// Language row n: cell (LangIndex + 2, n) of langVD.txt, counted from its first line.
QString langRow(int n) { return TrMdiForm::lngset().Text(LangIndex + 2, n); }
// Text n: the language text with the table's marker row as base.
QString text(int n) { return Common::GetLangText(n); }

// Tables 46 and 66: intervals in seconds (codes 0..10) and minutes (11..19).
QString intervalText(int32_t code)
{
    static const char* const seconds[] = {"0.1", "0.2", "0.5", "1", "2", "3", "5", "10", "15", "20", "30"};
    static const char* const minutes[] = {"1", "2", "3", "5", "10", "15", "20", "30", "60"};
    if (code >= 0 && code <= 10)
        return QLatin1String(seconds[code]) + paramText(1149);
    if (code >= 11 && code <= 19)
        return QLatin1String(minutes[code - 11]) + paramText(105);
    return {};
}

} // namespace

QString clsVDS::getStr(int32_t index, int32_t Ex) const
{
    switch (Ex) {
    case 14: return index == 0 ? paramText(493) : paramText(494);
    case 15:
        switch (index) {
        case 0: return text(22);
        case 1: return QStringLiteral("UP");
        case 2: return QStringLiteral("DOWN");
        default: return {};
        }
    case 16: return index == 0 ? paramText(1280) : paramText(1279);
    case 18:
        if (index == 0)
            return paramText(1544);
        return index >= 1 && index <= 4 ? QString::number(index - 1) : QString();
    case 19:
        if (index == 0)
            return paramText(643);
        return index == 1 ? paramText(1461) : QString();
    case 29: return index == 0 ? paramText(1589) : paramText(1590);
    case 41:
        switch (index) {
        case 0: return text(22);
        case 1: case 2: case 3: case 4: return langRow(858 + index);
        case 5: return text(269);
        case 6: return langRow(904);
        default: return {};
        }
    case 42: return index == 0 ? QStringLiteral("OR") : QStringLiteral("AND");
    case 43: return index == 0 ? paramText(210) : QString::number(index);
    case 45:
        if (index == 0)
            return QStringLiteral("OFF");
        return index == 1 ? QStringLiteral("ON") : QString();
    case 46:
    case 66: return intervalText(index);
    case 49:
        if (index == 0)
            return paramText(578);
        return index >= 1 && index <= 4 ? langRow(862 + index) : QString();
    default: return {}; // the settings decoder's tables are not built yet
    }
}
