/*
 * Turns 1-based list positions into 0-based vector slots for reading and removing entries; a
 * position outside 1..count throws before the vector is touched.
 */
#include "datalist/clsDataListIndexCollection.h"

#include <stdexcept>

int32_t clsDataListIndexCollection::Item(int32_t i) const
{
    if (i < 1 || i > count())
        throw std::out_of_range("row index position outside the list");
    return items_[size_t(i - 1)];
}

void clsDataListIndexCollection::RemoveAt(int32_t i)
{
    if (i < 1 || i > count())
        throw std::out_of_range("row index position outside the list");
    items_.erase(items_.begin() + (i - 1));
}
