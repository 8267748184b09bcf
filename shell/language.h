#pragma once
// Language text table lookups. Text N is the cell at column LangIndex + 2, row LangRowBase + N.
#include <QString>

namespace Common {
QString GetLangText(int n);
}
namespace etc {
QString GetMessageText(int n);
}
