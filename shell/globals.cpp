/*
 * Defines the shared G and resets its print settings, with UIFontName for header and footer.
 */
#include "shell/globals.h"

#include "shell/clsCommon.h"
#include "shell/language.h"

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
