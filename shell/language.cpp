#include "shell/language.h"

// Placeholder until the language table lands: every text reads as empty.
namespace Common {
QString GetLangText(int) { return {}; }
}
namespace etc {
QString GetMessageText(int) { return {}; }
}
