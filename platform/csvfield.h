#pragma once
// The one rule for a text field of a CSV or tab-separated file that a spreadsheet may open: what
// the spreadsheet would run as a formula is made plain text, and a field that would split the
// line is quoted. Every export of the program writes its fields through here.
#include <QChar>
#include <QString>

namespace platform::csv {

// Whether a spreadsheet would take `text` as something to run: it starts with =, +, - or @ and
// is not a plain number (a sign, digits with one "." or "," and an exponent, spaces around), or
// it holds a TAB or a CR anywhere (a cell split there would start anew).
bool NeedsFormulaGuard(const QString& text);
// `text` quoted (quotes doubled) when it holds `separator`, a quote or a line break; else as is.
QString Quoted(const QString& text, QChar separator);
// A text field as written: an apostrophe first where NeedsFormulaGuard holds, then Quoted.
QString TextField(const QString& text, QChar separator);

} // namespace platform::csv
