#pragma once
// The texts of the hit list, made when a row is shown rather than when it is found, so a
// search that hits every one of millions of records keeps 16 bytes a hit.
#include "tools/searchrun.h"

namespace search {

class HitTexts {
public:
    HitTexts() = default;
    HitTexts(const Result* r, const SearchSource* src) : r_(r), src_(src) {}
    int Rows() const { return r_ ? int(r_->hits.size()) : 0; }
    // Highest column that holds data: 2 (times and cursor records), 3, or 4 (alarms).
    int LastColumn() const;
    // Column 1 the 0-based record index, 2 date and time, 3 value, comment or alarm text,
    // 4 the value of an alarm hit; rows 1-based. Column 0 is the hit number.
    QString Text(int row, int col) const;
    // Heading of a column: 77 for the time, 200 or 228 by kind; "" where none.
    QString Heading(int col) const;
    // The alarm text of a record and channel: level `level` (0 every level in alarm).
    static QString AlarmText(const SearchSource& src, int level, int32_t record, int ch);

private:
    const Result* r_ = nullptr;
    const SearchSource* src_ = nullptr;
};

} // namespace search
