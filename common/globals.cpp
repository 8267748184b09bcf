#include "common/globals.h"

#include "common/clsCommon.h"
#include "common/language.h"

Globals G;

namespace etc {

void InitPrintSettings()
{
    PrintSettingsRecord p;
    p.HeaderFontName = UIFontName;
    p.FooterFontName = UIFontName;
    G.PrintSettings = p;
}

} // namespace etc
