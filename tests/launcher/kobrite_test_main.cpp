#include "tests/support/gtestmain.h"

// Allocations that the platform and media libraries keep until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\nleak:libdbus\n"
           "leak:libglib\nleak:libgobject\nleak:libgio\nleak:libpulse\nleak:libsrt\nleak:libQt6Multimedia\n"
           "leak:libgst\nleak:libav\nleak:libqoffscreen\nleak:libqxcb\n";
}

int main(int argc, char** argv) { return testsupport::runAllTests(argc, argv); }
