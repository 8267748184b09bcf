/*
 * Turns a text number into a language table lookup, where LangIndex 0 reads column 2 and LangIndex
 * 1 column 3.
 */
#include "parameters/paramtexts.h"

#include "common/language.h"

namespace vdstexts {

QString text(int n) { return Common::GetLangText(n); }
QString langRow(int n) { return TrMdiForm::lngset().Text(LangIndex + 2, n); }
QString paramText(int n) { return TrMdiForm::lngPas().Text(LangIndex + 2, n); }
bool tryParamText(int n, QString* out) { return TrMdiForm::lngPas().GetText(LangIndex + 2, n, out); }

} // namespace vdstexts
