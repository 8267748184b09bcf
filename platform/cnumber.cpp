/*
 * Reads doubles through one C locale object, made on first use and never freed.
 */
#include "platform/cnumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace platform {

double strtodC(const char* text, char** end)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, end, c);
}

} // namespace platform
