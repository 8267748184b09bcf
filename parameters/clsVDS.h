#pragma once
// The device settings object. For now it holds the code-to-text lookup that the audit-record
// readers use to name the before and after values of setting changes; the settings decoder adds
// its members here.
#include <QString>
#include <cstdint>

class clsVDS {
public:
    // Text of `index` in code table `Ex`. Never fails: a table outside 0..81, a code without a
    // row and a table this object does not know yet give the empty text.
    QString getStr(int32_t index, int32_t Ex) const;

    // 1 when the loaded file is of the N3V line; 0 before any file is loaded.
    int16_t N3VLayout = 0;
};
