// The spreadsheet-safe text field of the CSV and tab-separated exports.
#include "platform/csvfield.h"

#include <QRegularExpression>

namespace platform::csv {

bool NeedsFormulaGuard(const QString& text)
{
    // Tested before the first character, so a TAB or CR guards even a text that starts harmlessly.
    if (text.contains(u'\t') || text.contains(u'\r'))
        return true;
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first != u'=' && first != u'+' && first != u'-' && first != u'@')
        return false;
    // "-12,5" matches and stays a number; "-1+2" does not and is guarded.
    static const QRegularExpression plainNumber(QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?\s*$)"));
    return !plainNumber.match(text).hasMatch();
}

QString Quoted(const QString& text, QChar separator)
{
    for (QChar c : text)
        if (c == separator || c == u'"' || c == u'\r' || c == u'\n') {
            QString q = text;
            q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return u'"' + q + u'"';
        }
    return text;
}

QString TextField(const QString& text, QChar separator)
{
    // The apostrophe goes on first and so ends up inside the quotes: with ";" as separator, =A;B
    // becomes "'=A;B".
    return Quoted(NeedsFormulaGuard(text) ? u'\'' + text : text, separator);
}

} // namespace platform::csv
