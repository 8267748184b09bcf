#pragma once
// What the recorder decoders take from their surroundings: the program folder, the language
// column and the locale values. The shell sets them once at start-up; tests set them directly.
#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace recorder {

// A read that a decoder cannot answer with a neutral value (beyond the image, a bad field).
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Folder of the executable unless a lookup is set (empty function restores it).
QString programFolder();
void setProgramFolderLookup(std::function<QString()> lookup);

// The language column LangIndex (0 Japanese, 1 English, 3 Korean, ...); 1 until the program
// sets it from the language table.
int langIndex();
void setLangIndex(int index);

// Cell (column, absolute row) of the language table, both counted from 1; "" outside it.
using LangCellReader = std::function<QString(int column, int row)>;
QString langCell(int column, int row);
void setLangCellReader(LangCellReader reader);
// Text n of the program's language table (row n + 1, below the "<<VD>>" marker row).
QString langText(int n);
// The text of an audit event code, in the program's language: row 2000 + code, empty for a code
// that names no row (any value a file holds, the largest ones too).
QString auditEventText(int32_t code);

// Locale values of the language window (defaults until it sets them).
struct RecorderLocale {
    QChar decimalSep = u'.';
    QChar timeSep = u':';
    QString dateSep = QStringLiteral("/");
    QString longDateFormat = QStringLiteral("YYYY/MM/DD");
    QString shortDateFormat = QStringLiteral("YY/MM/DD");
};
const RecorderLocale& locale();
void setLocale(const RecorderLocale& loc);

} // namespace recorder
