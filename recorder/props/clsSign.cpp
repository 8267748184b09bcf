/*
 * Turns slot numbers into array indexes, throwing outside 0..3, and withholds the level of a slot
 * without signer name.
 */
#include "recorder/props/clsSign.h"

#include <stdexcept>

size_t clsSign::check(int32_t index)
{
    if (index < 0 || index >= kSlots)
        throw std::out_of_range("signature slot outside 0..3");
    return size_t(index);
}

QString clsSign::GetPrintSignLevel(int32_t index) const
{
    const size_t i = check(index);
    return names_[i].isEmpty() ? QString() : levels_[i];
}
