/*
 * Keeps one hook table, handed out by reference.
 */
#include "recorder/loaders/ztfevents.h"

namespace recorder {

ZtfEventHooks& ZtfEvents()
{
    // Built on first call, so static initialisers may assign entries.
    static ZtfEventHooks hooks;
    return hooks;
}

} // namespace recorder
