/*
 * Holds detail records under positions that start at 1 and measures them for a two-column view.
 * Additions go through AddItem, so its size limit also covers records built from a header and
 * content.
 */
#include "alarmaudit/detailrecords.h"

#include <algorithm>
#include <stdexcept>

std::shared_ptr<clsDetailRecord> clsDetailCollection::Item(int16_t index) const
{
    if (index < 1 || index > count())
        throw std::out_of_range("detail position outside 1..count");
    // Position 1 is items_[0]; the caller shares ownership, so the record outlives its removal
    // from the list.
    return items_[size_t(index - 1)];
}

void clsDetailCollection::AddItem(std::shared_ptr<clsDetailRecord> record)
{
    // 32767 is the largest int16_t, the type positions are passed in.
    if (items_.size() >= 32767)
        throw std::length_error("detail list full");
    items_.push_back(std::move(record));
}

void clsDetailCollection::AddNewItem(const QString& header, const QString& content)
{
    auto r = std::make_shared<clsDetailRecord>();
    r->SetProperty(header, content);
    AddItem(std::move(r));
}

void clsDetailCollection::RemoveAt(int16_t index)
{
    // Checked first, since erasing outside the vector is undefined; later records move down one
    // position.
    if (index < 1 || index > count())
        throw std::out_of_range("detail position outside 1..count");
    items_.erase(items_.begin() + (index - 1));
}

void clsDetailCollection::Clear() { items_.clear(); }

namespace detailview {

std::pair<double, double> ColumnWidths(const clsDetailCollection& details,
                                       const std::function<double(const QString&)>& units)
{
    double header = 0, content = 0;
    for (int16_t i = 1; i <= details.count(); ++i) {
        const auto r = details.Item(i);
        header = std::max(header, units(r->header()));
        content = std::max(content, units(r->content()));
    }
    // One unit is added before the minimum applies: a widest text of 12 gives 13, or the minimum
    // if larger.
    return {std::max(header + 1, kMinHeaderWidth), std::max(content + 1, kMinContentWidth)};
}

} // namespace detailview
