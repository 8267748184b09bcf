#pragma once
// Layout entries of the page printers: where one grid column or row begins on a sheet, the
// entries of one column page or row page, and the pages of one printout. Entries are shared:
// the row header and frozen parts stand in every page as the same objects. Data only; the
// printers decide. Indexes, counts and cell numbers are 32-bit, so long lists print.
#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class clsPrintEntryInfo {
public:
    int32_t CellIndex = 0;   // grid column or row; 0 the headers; -1 closes the page
    float LinePosition = 0;  // left or top edge in the printer's scale unit
    void SetProperty(int32_t cellIndex, float linePosition)
    {
        CellIndex = cellIndex;
        LinePosition = linePosition;
    }
};

// An ordered list with 1-based positions; an index outside 1..count throws std::out_of_range.
template <class T>
class clsPrintEntryList {
public:
    const std::shared_ptr<T>& Item(int32_t index) const
    {
        if (index < 1 || index > count())
            throw std::out_of_range("layout entry position outside the list");
        return items_[size_t(index - 1)];
    }
    int32_t count() const { return int32_t(items_.size()); }
    void AddItem(std::shared_ptr<T> element) { items_.push_back(std::move(element)); }
    void RemoveAt(int32_t index)
    {
        Item(index);
        items_.erase(items_.begin() + (index - 1));
    }
    void Clear() { items_.clear(); }
    void reserve(size_t n) { items_.reserve(n); }

protected:
    std::vector<std::shared_ptr<T>> items_;
};

class clsPrintEntryCollection : public clsPrintEntryList<clsPrintEntryInfo> {
public:
    void AddNewItem(int32_t cellIndex, float linePosition)
    {
        auto e = std::make_shared<clsPrintEntryInfo>();
        e->SetProperty(cellIndex, linePosition);
        AddItem(std::move(e));
    }
    // Convenience for readers: the entry's fields at a position.
    int32_t Cell(int32_t index) const { return Item(index)->CellIndex; }
    float Pos(int32_t index) const { return Item(index)->LinePosition; }
};

class clsPrintEntryJagCollection : public clsPrintEntryList<clsPrintEntryCollection> {
public:
    void AddNewItem() { AddItem(std::make_shared<clsPrintEntryCollection>()); }
};
