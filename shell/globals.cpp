#include "shell/globals.h"

#include "shell/clsCommon.h"

Globals G;

namespace etc {

void InitPrintSettings()
{
    PrintSettingsRecord p;
    p.HeaderFontName = G.UIFontName;
    p.FooterFontName = G.UIFontName;
    G.PrintSettings = p;
}

} // namespace etc
