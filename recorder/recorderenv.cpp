/*
 * Holds the program folder lookup, language column, cell reader and locale as shared globals
 * behind getters and setters; locale() returns a reference to the live object.
 */
#include "recorder/recorderenv.h"

#include <QCoreApplication>
#include <limits>

namespace recorder {
namespace {
std::function<QString()> g_folder;
int g_langIndex = 1;
LangCellReader g_cells;
RecorderLocale g_locale;
} // namespace

QString programFolder()
{
    return g_folder ? g_folder() : QCoreApplication::applicationDirPath();
}
void setProgramFolderLookup(std::function<QString()> lookup) { g_folder = std::move(lookup); }

int langIndex() { return g_langIndex; }
void setLangIndex(int index) { g_langIndex = index; }

QString langCell(int column, int row) { return g_cells ? g_cells(column, row) : QString(); }
void setLangCellReader(LangCellReader reader) { g_cells = std::move(reader); }
// With language index 1, text 195 is read from column 3, row 196.
QString langText(int n) { return langCell(g_langIndex + 2, n + 1); }
QString auditEventText(int32_t code)
{
    // Added in 64 bits, since code 2147483647 plus 2000 would overflow an int.
    const int64_t row = 2000 + int64_t(code);
    return row <= std::numeric_limits<int>::max() ? langCell(g_langIndex + 2, int(row)) : QString();
}

const RecorderLocale& locale() { return g_locale; }
void setLocale(const RecorderLocale& loc) { g_locale = loc; }

} // namespace recorder
