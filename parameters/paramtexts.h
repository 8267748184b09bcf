#pragma once
// The three text lookups of the settings object, by number: text N (language text from the
// marker row), language row N (absolute row of langVD.txt) and parameter text N (absolute row of
// lang.txt), each in the column of the language in force. A cell that cannot be read is empty.
#include <QString>

namespace vdstexts {

QString text(int n);
QString langRow(int n);
QString paramText(int n);
// Parameter text N, or nothing when the cell cannot be read (the caller keeps its own text).
bool tryParamText(int n, QString* out);

} // namespace vdstexts
