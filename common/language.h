#pragma once
// Language text table and locale values. Text N is the cell at column LangIndex + 2, row
// LangRowBase + N of the table loaded from "langVD.txt" in the program folder.
#include "common/TextTable.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// Values set once by TrMdiForm::Load and read everywhere afterwards.
extern int32_t LangRowBase;    // row of the "<<VD>>" marker; 0 when the table has none
extern int16_t LangIndex;      // 0 Japanese, 1 English, 2 Italian, ... (column LangIndex + 2)
extern QString UIFontName;     // text 2, else "Ms Sans Serif"
extern int16_t DecimalSepCode; // character code of the user's decimal separator (46 or 44 ...)
extern int16_t TimeSepCode;    // character code of the user's time separator (58 ...)
extern QString DateSeparator;  // the user's date separator
extern QString LongDateFormat;  // "MM/DD/YYYY", "DD/MM/YYYY" or "YYYY/MM/DD"
extern QString ShortDateFormat; // "MM/DD/YY", "DD/MM/YY" or "YY/MM/DD"

// The never-shown language window: its tables and procedures, held without a window.
namespace TrMdiForm {

// Loads "langVD.txt" and "lang.txt" from the program folder and sets the values above from the
// user's locale. Start-up calls the first form; tests pass a locale.
void Load(const QString& programFolder);
void Load(const QString& programFolder, const QLocale& locale);

// True for the C/POSIX locale, which names no date form of its own: dates are then written
// as the recorders write them, year first with "/" (2024/05/10), and read back in that order.
bool WritesRecorderDates(const QLocale& locale);

// The hidden tables.
TextTable& lngset();     // the language table (langVD.txt)
TextTable& lngPas();     // the second language file (lang.txt)
TextTable& MessageSet(); // scratch: the marker rows of the load in progress
TextTable& vaSpread1();  // scratch: circular-display data on their way to and from a file

// p OR (s × 1024): the language identifier of primary language p and sublanguage s.
int16_t MakeLangID(uint8_t p, uint8_t s);
// The locale identifier with the default sort order.
int32_t MAKELCID(int16_t lgid);
// The language index for a two-character primary-language code ("11" Japanese, "07" German...).
int16_t LanguageSet(const QString& id);

// The four-hex-digit language identifier text of a locale ("0411" for Japanese): its
// characters 3 and 4 are the primary language.
QString LanguageIdText(const QLocale& locale);

} // namespace TrMdiForm

namespace Common {
QString GetLangText(int n);
// A menu or button caption with its access key: in Japanese the text followed by "(&K)", as
// the recorders' users know it; in other languages the key marked inside the text ("&File",
// "E&xit"), or on its first letter when the text has no such letter.
QString WithMnemonic(const QString& text, QChar key);
// The message of a file that could not be written: its name, text 562 and the reason.
QString WriteFailedText(const QString& path, const QString& reason);
// A whole number inside a text of the table, grouped as the text's language groups it ("1,000"
// in an English or Japanese text, whatever the session's own grouping is).
QString NumberInText(qint64 n);
}
namespace etc {
QString GetMessageText(int n);
}
