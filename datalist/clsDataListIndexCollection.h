#pragma once
// The data list's row index: list position (1-based) -> chart point number of the trend chart's
// chart group 1. Numbers only, 4 bytes a row; the grid, the find-next dialog, the exports and the
// page printer read it.
#include "printing/clsSpreadPrint.h"

#include <cstdint>
#include <vector>

class clsDataListIndexCollection : public DataListIndexSource {
public:
    // Position outside 1..count throws std::out_of_range.
    int32_t Item(int32_t i) const override;
    int32_t count() const override { return int32_t(items_.size()); }
    void AddItem(int32_t r) { items_.push_back(r); }
    // Removes position i (1-based); the following entries move up. Outside throws.
    void RemoveAt(int32_t i);
    void Clear() { items_.clear(); }
    void Reserve(size_t n) { items_.reserve(n); }
    // Gives back room reserved for rows a filter left out.
    void Compact()
    {
        if (items_.capacity() > items_.size() + items_.size() / 4 + 1024)
            items_.shrink_to_fit();
    }
    const std::vector<int32_t>& Items() const { return items_; }

private:
    std::vector<int32_t> items_;
};
