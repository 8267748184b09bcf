#pragma once
// What the page printers read of a grid: extents, frozen parts, sizes in twips, texts, each
// cell's horizontal alignment and hidden rows and columns. The grid views of the list windows
// implement it (printing/ui/gridviewsource.h); TableGridSource holds a plain table for tests and
// benchmarks. Columns and rows are the grids' own: 0 is the row header and the column header.
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class PrintGridSource {
public:
    enum HAlign : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };
    // How a cell looks on the screen: its text colour, its own fill (invalid: the paper's white),
    // whether its text is bold, and for a check box cell (which shows a box, not its text)
    // whether its box is ticked.
    struct CellLook {
        QColor fore = Qt::black;
        QColor back;
        bool bold = false;
        enum Box : int { NoBox = -1, Clear = 0, Ticked = 1 };
        int box = NoBox;
    };
    virtual ~PrintGridSource() = default;
    virtual int32_t MaxCols() const = 0;
    virtual int32_t MaxRows() const = 0;
    virtual int32_t ColsFrozen() const { return 0; }
    virtual int32_t RowsFrozen() const { return 0; }
    virtual double ColWidthTwips(int32_t col) const = 0;
    virtual double RowHeightTwips(int32_t row) const = 0;
    virtual QString Text(int32_t col, int32_t row) const = 0;
    virtual int TypeHAlign(int32_t /*col*/, int32_t /*row*/) const { return AlignLeft; }
    // How a header (the row header column 0 or the column-header row 0) places its text.
    virtual int HeaderHAlign(int32_t /*col*/, int32_t /*row*/) const { return AlignCenter; }
    // Whether the screen shows the cell's text whole in its cell (a printout then prints it
    // whole too, in a column widened for it where the print font is wider).
    virtual bool TextShownWhole(int32_t /*col*/, int32_t /*row*/) const { return true; }
    virtual CellLook Look(int32_t /*col*/, int32_t /*row*/) const { return {}; }
    // The row header as the screen shows it: the grid's own text, else the row number; nothing
    // where the grid shows blank headers.
    virtual QString RowHeaderText(int32_t row) const
    {
        const QString t = Text(0, row);
        return t.isEmpty() ? QString::number(row) : t;
    }
    // Rows filled only when they are asked for (a virtual list): a printout that sizes a column
    // by its texts then reads the first and the last row rather than every one.
    virtual bool FilledOnRequest() const { return false; }
    // A text that runs on into the empty cells to its right; a text wrapped inside its cell.
    virtual bool Overflow(int32_t /*col*/, int32_t /*row*/) const { return false; }
    virtual bool WordWrap(int32_t /*col*/, int32_t /*row*/) const { return false; }
    virtual bool RowHidden(int32_t /*row*/) const { return false; }
    virtual bool ColHidden(int32_t /*col*/) const { return false; }
    // First and last selected row (0 when nothing is selected).
    virtual int32_t SelBlockRow() const { return 0; }
    virtual int32_t SelBlockRow2() const { return 0; }
    // Number of the last row that holds data.
    virtual int32_t DataRowCnt() const { return MaxRows(); }
};

// A grid held as columns of texts, or computed by a function.
class TableGridSource : public PrintGridSource {
public:
    TableGridSource(int32_t cols, int32_t rows) : cols_(cols), rows_(rows), widths_(size_t(cols) + 1, 1200) {}
    int32_t MaxCols() const override { return cols_; }
    int32_t MaxRows() const override { return rows_; }
    int32_t ColsFrozen() const override { return colsFrozen; }
    int32_t RowsFrozen() const override { return rowsFrozen; }
    double ColWidthTwips(int32_t c) const override { return c >= 0 && c <= cols_ ? widths_[size_t(c)] : 0; }
    double RowHeightTwips(int32_t r) const override { return r == 0 ? headerHeight : rowHeight; }
    QString Text(int32_t c, int32_t r) const override { return text ? text(c, r) : QString(); }
    int TypeHAlign(int32_t c, int32_t r) const override { return align ? align(c, r) : AlignLeft; }
    int HeaderHAlign(int32_t c, int32_t r) const override { return headerAlign ? headerAlign(c, r) : AlignCenter; }
    bool TextShownWhole(int32_t c, int32_t r) const override { return !shownWhole || shownWhole(c, r); }
    CellLook Look(int32_t c, int32_t r) const override { return look ? look(c, r) : CellLook{}; }
    bool Overflow(int32_t c, int32_t r) const override { return overflow && overflow(c, r); }
    bool WordWrap(int32_t c, int32_t r) const override { return wrap && wrap(c, r); }
    bool RowHidden(int32_t r) const override { return hiddenRow && hiddenRow(r); }
    bool ColHidden(int32_t c) const override { return hiddenCol && hiddenCol(c); }
    int32_t SelBlockRow() const override { return selRow1; }
    int32_t SelBlockRow2() const override { return selRow2; }
    void SetColWidth(int32_t c, double twips) { widths_[size_t(c)] = twips; }

    int32_t colsFrozen = 0, rowsFrozen = 0;
    double rowHeight = 240, headerHeight = 300;
    int32_t selRow1 = 0, selRow2 = 0;
    std::function<QString(int32_t, int32_t)> text;
    std::function<int(int32_t, int32_t)> align, headerAlign;
    std::function<CellLook(int32_t, int32_t)> look;
    std::function<bool(int32_t)> hiddenRow, hiddenCol;
    std::function<bool(int32_t, int32_t)> overflow, wrap, shownWhole;

private:
    int32_t cols_, rows_;
    std::vector<double> widths_;
};
