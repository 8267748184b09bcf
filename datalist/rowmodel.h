#pragma once
// The data list's row models and the per-window state that outlives the list window: which
// records the list shows (all, between cursors A and B, the visible range), narrowed by the
// filter, as the row index; and the filter and index of each window number, kept when the
// window closes so a reopened list keeps its filter.
#include "datalist/clsDataListFilter.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listsource.h"

#include <algorithm>
#include <memory>

namespace datalist {

enum RowModel : int16_t { AllRecords = 1, BetweenCursors = 2, VisibleRange = 3 };

// The candidate points first + 1 .. last of a model before filtering (first = last: none).
struct PointRange {
    int32_t first = 0;
    int32_t last = 0;
};
PointRange RangeOfModel(int model, const ListSource& s);

// Clears and refills the index for the model through the filter; returns the row count.
int32_t BuildRowIndex(clsDataListIndexCollection& index, int model, const clsDataListFilter& filter,
                      const ListSource& s);

// The last row a virtual-data request for rows R .. R + N - 1 fills: one more than asked,
// capped at the end of the list.
inline int32_t LastRowOfRequest(int32_t firstRow, int32_t rowCount, int32_t listRows)
{
    return std::min<int64_t>(int64_t(firstRow) + rowCount, listRows);
}

// The list object of window number w: made on first reference with a default filter and an
// empty index, kept for the whole run.
struct DataListSlot {
    std::shared_ptr<const clsDataListFilter> ListFilter = std::make_shared<clsDataListFilter>();
    std::shared_ptr<clsDataListIndexCollection> RowIndex = std::make_shared<clsDataListIndexCollection>();
};
DataListSlot& DataListSlots(int w);
// Every slot back to its first state (tests).
void ResetDataListSlots();

} // namespace datalist

namespace datalist {
// The find-next walk: rows start + step, start + 2 step, ... wrapping at the ends, the start row
// tested last; the first row whose record passes the filter, or 0 when none does.
int32_t FindRow(const clsDataListFilter& filter, const ListSource& s, const DataListIndexSource& rows, int32_t start,
                int32_t step);
} // namespace datalist
