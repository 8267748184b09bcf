#pragma once
// A list window's grid view read by the page printers.
#include "platform/ui/grid/gridview.h"
#include "printing/printgridsource.h"

class GridViewSource : public PrintGridSource {
public:
    explicit GridViewSource(const platform::GridView& view) : v_(view) {}
    int32_t MaxCols() const override { return v_.grid()->MaxCols(); }
    int32_t MaxRows() const override { return v_.grid()->MaxRows(); }
    int32_t ColsFrozen() const override { return v_.FrozenCols(); }
    double ColWidthTwips(int32_t c) const override { return v_.ColWidthTwips(c); }
    double RowHeightTwips(int32_t r) const override { return v_.RowHeightTwips(r); }
    QString Text(int32_t c, int32_t r) const override
    {
        if (r > 0 && v_.grid()->VirtualMode())
            v_.grid()->EnsureRow(r); // rows of a virtual grid are filled on request
        QString t;
        v_.grid()->GetText(c, r, t);
        return t;
    }
    int TypeHAlign(int32_t c, int32_t r) const override { return v_.grid()->TypeHAlign(c, r); }
    bool Overflow(int32_t c, int32_t r) const override { return v_.grid()->Overflow(c, r); }
    bool WordWrap(int32_t c, int32_t r) const override { return v_.grid()->WordWrap(c, r); }
    bool RowHidden(int32_t r) const override { return v_.RowHidden(r); }
    bool ColHidden(int32_t c) const override { return v_.ColHidden(c); }
    int32_t SelBlockRow() const override { return v_.SelBlockRow(); }
    int32_t SelBlockRow2() const override { return v_.SelBlockRow2(); }
    int32_t DataRowCnt() const override { return v_.grid()->DataRowCnt(); }

private:
    const platform::GridView& v_;
};
