#pragma once
// Number texts in the C form ("." before the fraction) whatever locale the C library runs
// under: the application object hands the user's locale to the C library at start-up, so the
// plain printf and strtod would write and read "12,5" under a German locale.
#include <cstddef>

namespace platform {

// strtod in the C locale (same result, end pointer and overflow behaviour).
double strtodC(const char* text, char** end = nullptr);

} // namespace platform
