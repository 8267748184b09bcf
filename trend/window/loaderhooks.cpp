/*
 * Keeps the loader hooks in a function-local static, built on first use.
 */
#include "trend/window/loaderhooks.h"

namespace TrendLoaders {

LoaderHooks& Loaders()
{
    static LoaderHooks hooks;
    return hooks;
}

} // namespace TrendLoaders
