/*
 * Adapts a platform::GridView to the PrintGridSource interface that GridPrintEngine lays out and
 * draws from. Sizes, hidden rows and columns, frozen columns and the selection come from the view;
 * texts, cell types and row counts come from its model. Nothing is cached, so a change in the grid
 * shows at the next call. Rows and columns count from 1, with 0 for the headers, while the model's
 * index and headerData count from 0. Only a reference is held, so the view must outlive the
 * adapter.
 */
#pragma once
// A list window's grid view read by the page printers: its cells, their looks and its row
// headers as the view shows them.
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "printing/printgridsource.h"

#include <QFont>
#include <QHeaderView>
#include <QVariant>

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
        // The row has to be filled before GetText reads it. Row 0 is the column header and is
        // never requested.
        if (r > 0 && v_.grid()->VirtualMode())
            v_.grid()->EnsureRow(r); // rows of a virtual grid are filled on request
        QString t;
        v_.grid()->GetText(c, r, t);
        return t;
    }
    int TypeHAlign(int32_t c, int32_t r) const override { return v_.grid()->TypeHAlign(c, r); }
    int HeaderHAlign(int32_t c, int32_t /*r*/) const override
    {
        // Column 0 takes the alignment of the row headers, the other columns that of the column
        // headers. Right is tested before centre, and whatever is neither prints left.
        const Qt::Alignment a = c == 0 ? v_.verticalHeader()->defaultAlignment() : v_.horizontalHeader()->defaultAlignment();
        return a & Qt::AlignRight ? AlignRight : a & Qt::AlignHCenter ? AlignCenter : AlignLeft;
    }
    bool TextShownWhole(int32_t c, int32_t r) const override { return v_.TextShownWhole(c, r); }
    CellLook Look(int32_t c, int32_t r) const override
    {
        const platform::GridModel& m = *v_.grid();
        // Shifts to the model's 0-based indexes: cell c = 3, r = 5 reads index(4, 2), and the row
        // header of r = 5 reads vertical section 4. The corner (0, 0) has no section of its own;
        // max keeps it from asking for -1, so it takes the look of column 1's header.
        auto role = [&](int which) {
            if (c > 0 && r > 0)
                return m.data(m.index(r - 1, c - 1), which);
            return c == 0 && r > 0 ? m.headerData(r - 1, Qt::Vertical, which)
                                   : m.headerData(std::max(0, c - 1), Qt::Horizontal, which);
        };
        CellLook look;
        if (const QVariant fore = role(Qt::ForegroundRole); fore.canConvert<QColor>() && fore.value<QColor>().isValid())
            look.fore = fore.value<QColor>();
        // A cell on the paper's own white needs no fill.
        if (const QVariant back = role(Qt::BackgroundRole); back.canConvert<QColor>()) {
            const QColor b = back.value<QColor>();
            if (b.isValid() && b.alpha() > 0 && b != QColor(Qt::white))
                look.back = b;
        }
        if (const QVariant font = role(Qt::FontRole); font.canConvert<QFont>())
            look.bold = font.value<QFont>().bold();
        // Only Qt::Checked prints as ticked; a partially checked box prints clear.
        if (c > 0 && r > 0 && m.CellTypeAt(c, r) == platform::CellType::CheckBox)
            look.box = role(Qt::CheckStateRole).toInt() == Qt::Checked ? CellLook::Ticked : CellLook::Clear;
        return look;
    }
    QString RowHeaderText(int32_t r) const override
    {
        return v_.grid()->headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString();
    }
    bool FilledOnRequest() const override { return v_.grid()->VirtualMode(); }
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
