/*
 * Loads the program's text tables and derives the session's language settings from a locale: text
 * column, font, separators and date order. Load must run before texts are looked up; it finds the
 * marker row first, because the language choice, the font and the texts are all addressed relative
 * to LangRowBase. The results stay in global variables that the lookups at the end of the file and
 * other parts of the program read. Until Load runs, those variables hold the defaults given here.
 */
#include "common/language.h"

#include "platform/filenames.h"

#include <QDir>
#include <QLocale>

#include <iterator>

// Row of the marker in the language table, counted from 1; text n stands n rows below it. 0 means
// no marker was found, and texts then count from the top of the table.
int32_t LangRowBase = 0;
// Language number; its texts are in table column LangIndex + 2, so the default 1 reads column 3.
int16_t LangIndex = 1;
QString UIFontName = QStringLiteral("Ms Sans Serif");
// Character codes, not characters: 46 is "." and 58 is ":".
int16_t DecimalSepCode = 46;
int16_t TimeSepCode = 58;
QString DateSeparator = QStringLiteral("/");
QString LongDateFormat = QStringLiteral("MM/DD/YYYY");
QString ShortDateFormat = QStringLiteral("MM/DD/YY");

namespace TrMdiForm {
namespace {

TextTable g_lngset, g_lngPas, g_messageSet, g_vaSpread1;

const QString kMarker = QStringLiteral("<<VD>>");

void FindMarkerRow()
{
    // Cleared first so that a second Load with a table without a marker does not keep the old row.
    LangRowBase = 0;
    for (int r = 1; r <= g_lngset.MaxRows(); ++r) {
        QString t;
        if (g_lngset.GetText(1, r, &t) && t == kMarker) {
            LangRowBase = r;
            return;
        }
    }
}

// Windows primary-language numbers of the languages that have a column, and of a few others
// so that their identifier text is right; any language missing here reads as neutral (00).
int PrimaryLanguage(QLocale::Language lang)
{
    switch (lang) {
    case QLocale::Japanese: return 0x11;
    case QLocale::English: return 0x09;
    case QLocale::Italian: return 0x10;
    case QLocale::Korean: return 0x12;
    case QLocale::Chinese: return 0x04;
    case QLocale::German: return 0x07;
    case QLocale::French: return 0x0C;
    case QLocale::Dutch: return 0x13;
    case QLocale::Spanish: return 0x0A;
    case QLocale::Swedish: return 0x1D;
    case QLocale::Thai: return 0x1E;
    case QLocale::Portuguese: return 0x16;
    case QLocale::Russian: return 0x19;
    case QLocale::Polish: return 0x15;
    case QLocale::Czech: return 0x05;
    case QLocale::Danish: return 0x06;
    case QLocale::Finnish: return 0x0B;
    case QLocale::Greek: return 0x08;
    case QLocale::Hungarian: return 0x0E;
    case QLocale::NorwegianBokmal: return 0x14;
    case QLocale::Turkish: return 0x1F;
    case QLocale::Arabic: return 0x01;
    default: return 0x00;
    }
}

void SetLanguageAndFont(const QLocale& locale)
{
    // The last two digits of the identifier are the primary language: "0411" gives "11", for which
    // LanguageSet returns 0.
    const QString id = LanguageIdText(locale);
    LangIndex = LanguageSet(id.mid(2, 2));
    // File names that are not UTF-8 read in the session's code page first.
    platform::SetFileNameCodePage(platform::recorderCodePage(LangIndex));
    QString font;
    // The font name is two rows below the marker, in the language's own column; if it cannot be
    // read, the default font name is used.
    UIFontName = g_lngset.GetText(LangIndex + 2, LangRowBase + 2, &font) ? font : QStringLiteral("Ms Sans Serif");
}

// The first character of the separator after the leading field of a date or time pattern
// (the field letters and quoted text are skipped).
QString SeparatorAfterFirstField(const QString& pattern, const QString& fieldLetters)
{
    qsizetype i = 0;
    while (i < pattern.size() && !fieldLetters.contains(pattern[i]))
        ++i;
    const QChar f = i < pattern.size() ? pattern[i] : QChar();
    // Passes the whole run of the same letter, so "dd.MM.yyyy" and "d.M.yyyy" both give ".".
    while (i < pattern.size() && pattern[i] == f)
        ++i;
    QString sep;
    // A letter or a quote ends the separator, so a pattern with a word directly after its first
    // field gives an empty text and the callers take their default. Spaces are kept: "d. M. yyyy"
    // gives ". ".
    while (i < pattern.size() && !pattern[i].isLetter() && pattern[i] != QLatin1Char('\'')) {
        sep += pattern[i];
        ++i;
    }
    return sep;
}

void SetNumberSeparators(const QLocale& locale)
{
    // As the user sees 59.4 and 13:04:23: the third character is the separator.
    const QString number = locale.toString(59.4, 'f', 1);
    DecimalSepCode = number.size() >= 3 ? int16_t(number[2].unicode()) : int16_t(46);
    const QString timeSep = SeparatorAfterFirstField(locale.timeFormat(QLocale::ShortFormat), QStringLiteral("hH"));
    // Trimming drops spaces around a visible separator, but a separator made only of spaces is
    // kept, so that it is not mistaken for a missing one.
    const QString t = timeSep.trimmed().isEmpty() ? timeSep : timeSep.trimmed();
    TimeSepCode = t.isEmpty() ? int16_t(58) : int16_t(t[0].unicode());
}

void SetDateFormats(const QLocale& locale)
{
    // This must come before the pattern is examined: the C locale gets year-first dates with "/"
    // whatever its own short pattern is.
    if (WritesRecorderDates(locale)) {
        DateSeparator = QStringLiteral("/");
        LongDateFormat = QStringLiteral("YYYY/MM/DD");
        ShortDateFormat = QStringLiteral("YY/MM/DD");
        return;
    }
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    DateSeparator = SeparatorAfterFirstField(pattern, QStringLiteral("yMd"));
    if (DateSeparator.isEmpty())
        DateSeparator = QStringLiteral("/");
    // Short-date order: the order of the first year, month and day fields of the pattern.
    const qsizetype y = pattern.indexOf(QLatin1Char('y'));
    const qsizetype m = pattern.indexOf(QLatin1Char('M'));
    const qsizetype d = pattern.indexOf(QLatin1Char('d'));
    int order = 2; // year-month-day
    // A pattern without a year passes this test too. "M/d/yy" has M at 0, d at 2 and y at 4 and
    // gives 0; "dd.MM.yyyy" has d at 0 and M at 3 and gives 1; "yyyy-MM-dd" fails both tests and
    // keeps 2.
    if (m >= 0 && d >= 0 && m < d && (y < 0 || m < y))
        order = 0; // month-day-year
    else if (m >= 0 && d >= 0 && d < m && (y < 0 || d < y))
        order = 1; // day-month-year
    // The formats carry only the order of the fields and are written with "/" in each case; the
    // locale's real separator is in DateSeparator.
    switch (order) {
    case 0:
        LongDateFormat = QStringLiteral("MM/DD/YYYY");
        ShortDateFormat = QStringLiteral("MM/DD/YY");
        break;
    case 1:
        LongDateFormat = QStringLiteral("DD/MM/YYYY");
        ShortDateFormat = QStringLiteral("DD/MM/YY");
        break;
    default:
        LongDateFormat = QStringLiteral("YYYY/MM/DD");
        ShortDateFormat = QStringLiteral("YY/MM/DD");
        break;
    }
}

} // namespace

bool WritesRecorderDates(const QLocale& locale) { return locale.language() == QLocale::C; }

TextTable& lngset() { return g_lngset; }
TextTable& lngPas() { return g_lngPas; }
TextTable& MessageSet() { return g_messageSet; }
TextTable& vaSpread1() { return g_vaSpread1; }

// The primary language fills the low ten bits and the sublanguage the bits above: 0x11 with 1
// gives 0x0411.
int16_t MakeLangID(uint8_t p, uint8_t s) { return int16_t(uint16_t(p | (s << 10))); }

int32_t MAKELCID(int16_t lgid) { return int32_t(lgid) | (0 << 16); }

// Turns a two-digit hexadecimal language code into a LangIndex. The language table must be loaded
// and LangRowBase set, because a candidate counts only if its column has a cell in the row below
// the marker; otherwise the result is 1, English. "09" and unknown codes also end at 1, and 5 is
// never returned.
int16_t LanguageSet(const QString& id)
{
    const QString code = id.toUpper();
    if (code == QLatin1String("11"))
        return 0;
    static const struct {
        const char* code;
        int16_t index;
    } candidates[] = {{"10", 2}, {"12", 3}, {"04", 4}, {"07", 6}, {"0C", 7},
                      {"13", 8}, {"0A", 9}, {"1D", 10}, {"1E", 11}};
    for (const auto& c : candidates)
        if (code == QLatin1String(c.code))
            return g_lngset.GetText(c.index + 2, LangRowBase + 1, nullptr) ? c.index : int16_t(1);
    return 1;
}

QString LanguageIdText(const QLocale& locale)
{
    // The sublanguage is fixed at 1, so the country of the locale has no effect. Upper case
    // matters because codes such as "0C" are compared as text.
    return QStringLiteral("%1").arg(uint16_t(MakeLangID(uint8_t(PrimaryLanguage(locale.language())), 1)), 4, 16,
                                    QLatin1Char('0')).toUpper();
}

void Load(const QString& programFolder) { Load(programFolder, QLocale::system()); }

void Load(const QString& programFolder, const QLocale& locale)
{
    const QDir dir(programFolder);
    g_lngset.LoadTabFile(dir.filePath(QStringLiteral("langVD.txt")));
    g_lngPas.LoadTabFile(dir.filePath(QStringLiteral("lang.txt")));
    g_messageSet.Reset();
    g_vaSpread1.Reset();
    // The order counts: SetLanguageAndFont reads cells relative to the row found here.
    FindMarkerRow();
    SetLanguageAndFont(locale);
    SetNumberSeparators(locale);
    SetDateFormats(locale);
}

} // namespace TrMdiForm

namespace {
// Text n of the user's language; a row past the end of the table, or past any row number, is empty.
QString LangCell(int n)
{
    // Added in 64 bits so that a very large n cannot overflow and wrap round to a valid row.
    const qint64 row = qint64(LangRowBase) + n;
    if (row < 1 || row > TrMdiForm::lngset().MaxRows())
        return {};
    return TrMdiForm::lngset().Text(LangIndex + 2, int(row));
}
} // namespace

namespace Common {
QString GetLangText(int n) { return LangCell(n); }

QString NumberInText(qint64 n)
{
    // The languages of the table's columns (LangIndex + 2), as LanguageSet numbers them.
    static const QLocale::Language columns[] = {QLocale::Japanese, QLocale::English, QLocale::Italian,
                                                QLocale::Korean,   QLocale::Chinese, QLocale::English,
                                                QLocale::German,   QLocale::French,  QLocale::Dutch,
                                                QLocale::Spanish,  QLocale::Swedish, QLocale::Thai};
    const QLocale::Language language =
        LangIndex >= 0 && size_t(LangIndex) < std::size(columns) ? columns[LangIndex] : QLocale::English;
    QLocale locale(language);
    // The default options keep the group separators: 1234567 reads "1,234,567" in English and
    // "1.234.567" in German.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(n);
}

QString WithMnemonic(const QString& text, QChar key)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&&")); // a "&" of the text shows as itself
    // Japanese text seldom contains the Latin key, so the key is appended in brackets: key F adds
    // "(&F)".
    if (LangIndex == 0)
        return out + QStringLiteral("(&") + key + QLatin1Char(')');
    // The first match in either case is marked: "Save As" with key A becomes "S&ave As". Without a
    // match the first letter or digit is marked instead, so the working key then differs from the
    // one asked for. Text with neither gets no mnemonic.
    qsizetype at = out.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        for (at = 0; at < out.size() && !out[at].isLetterOrNumber(); ++at) {
        }
    if (at < out.size())
        out.insert(at, QLatin1Char('&'));
    return out;
}

QString WriteFailedText(const QString& path, const QString& reason)
{
    // The path, text 562 and, if there is one, the reason each take a line of their own.
    QString t = QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + LangCell(562);
    if (!reason.isEmpty())
        t += QStringLiteral("\r\n") + reason;
    return t;
}
} // namespace Common
namespace etc {
// Reads the same table and rows as GetLangText, not the table behind MessageSet().
QString GetMessageText(int n) { return LangCell(n); }
} // namespace etc
