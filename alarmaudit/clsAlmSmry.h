#pragma once
// The alarm-summary table of one trend window: one row per alarm-summary record of the files
// loaded into it, in load order.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Occurrence time, restoration time, channel ("CH n") and alarm-kind text.
using AlarmSummaryRow = std::array<QString, 4>;

class clsAlmSmry {
public:
    // Text at pos (0 occurrence, 1 restoration, 2 channel, 3 kind) of row index; empty for any
    // other pos or a row outside the table.
    QString getValue(int32_t index, int32_t pos) const;
    // Grows the table to 0..index when needed (rows on the way stay empty), then: pos 0 and 1
    // store the text, pos 2 stores "CH " and the text, pos 3 the kind text of the code the text
    // holds; any other pos stores nothing. A negative index stores nothing.
    void setValue(int32_t index, int32_t pos, const QString& text);
    void init() { rows_.clear(); }
    int32_t count() const { return int32_t(rows_.size()); }
    const std::vector<AlarmSummaryRow>& rows() const { return rows_; }

    // "AL" and the level (code mod 16 + 1), a blank, and the type text of code \ 16.
    static QString FormatAlarmKind(int32_t code);

private:
    std::vector<AlarmSummaryRow> rows_;
};
