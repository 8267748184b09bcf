#pragma once
// Model of the visible grids: cell texts and looks, header texts, locked cells, and a virtual
// mode in which rows are filled a block at a time on request. Coordinates are the grids' own:
// columns and rows from 1; column 0 is the row-header column and row 0 the column-header row.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// One virtual-data request: rows firstRow .. firstRow + rowCount - 1 are wanted.
struct VirtualRequest {
    enum Direction { Top = 1, Down = 2, Up = 3, Jump = 4, Bottom = 5 };
    int firstRow = 1;
    int rowCount = 0;
    int direction = Top;
};
// The handler's answer; the handler fills the rows with SetText and friends meanwhile.
struct VirtualReply {
    int rowsLoaded = 0;
    bool atTop = false;
    bool atBottom = false;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    // Extents. In virtual mode the row count is the virtual row count.
    int MaxRows() const;
    int MaxCols() const { return maxCols_; }
    void SetMaxRows(int n);
    void SetMaxCols(int n);
    int DataRowCnt() const;
    int DataColCnt() const;

    // Cells. col 0 is the row header, row 0 the column header (line breaks CR LF, CR or LF).
    bool GetText(int col, int row, QString& text) const;
    QString text(int col, int row) const;
    bool SetText(int col, int row, const QString& text);
    void SetForeColor(int col, int row, const QColor& c);
    void SetBackColor(int col, int row, const QColor& c);
    void SetCellFont(int col, int row, const QFont& f);
    void SetAlignment(int col, int row, Qt::Alignment a);
    // The cell's horizontal alignment as printers read it: 0 left, 1 right, 2 centre.
    int TypeHAlign(int col, int row) const;
    void SetLocked(int col, int row, bool locked);
    bool IsLocked(int col, int row) const;
    QColor ForeColor(int col, int row) const;
    // Whole-grid defaults for cells without their own value.
    void SetDefaultBackColor(const QColor& c);
    void SetDefaultFont(const QFont& f) { defaultFont_ = f; }
    void SetAllLocked(bool locked);
    void ClearTexts();

    // Virtual mode.
    using VirtualHandler = std::function<VirtualReply(const VirtualRequest&)>;
    void SetVirtualHandler(VirtualHandler h) { handler_ = std::move(h); }
    void SetVirtualMode(bool on);
    bool VirtualMode() const { return virtual_; }
    void SetVirtualMaxRows(int n);
    void SetVirtualBufferSize(int rows) { bufferRows_ = std::max(rows, 1); }
    void SetVirtualBlockRows(int rows) { blockRows_ = std::max(rows, 1); }
    // Forgets the buffered rows; the grid asks again from the top.
    void RefreshVirtualBuffer();
    bool VirtualAtTop() const { return atTop_; }
    bool VirtualAtBottom() const { return atBottom_; }
    int VirtualRequests() const { return requests_; }
    int BufferedRows() const { return int(vrows_.size()); }
    // Makes sure `row` is buffered (asks the handler when not).
    void EnsureRow(int row) const;
    // Calls `f` with the texts of column `col` in the rows that hold data: the buffered rows in
    // virtual mode (fitting widths measures loaded rows only).
    void ForEachLoadedText(int col, const std::function<void(const QString&)>& f) const;

    // The grid's content and looks as bytes (magic and version); RestoreState validates.
    QByteArray SaveState() const;
    bool RestoreState(const QByteArray& data);

    // Qt model interface.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    // A user edit changed a cell's text.
    void Change(int col, int row);

private:
    struct Cell {
        QString text;
        QColor fore, back;
        std::optional<QFont> font;
        int align = 0;
        int locked = -1; // -1: the grid's default
    };
    static quint64 key(int col, int row) { return quint64(quint32(col)) << 32 | quint32(row); }
    const Cell* find(int col, int row) const;
    bool inside(int col, int row) const;
    template <class F> void edit(int col, int row, F&& f);
    Cell& cell(int col, int row);
    void fetch(int row) const;
    void touched(int col, int row);

    int maxRows_ = 500, maxCols_ = 500;
    QHash<quint64, Cell> cells_;           // normal mode, and the headers in both modes
    mutable QHash<int, std::vector<Cell>> vrows_; // virtual mode: buffered rows, columns 0..MaxCols
    QColor defaultBack_ = Qt::white;
    QFont defaultFont_;
    bool allLocked_ = false;
    bool virtual_ = false;
    int virtualRows_ = 0, bufferRows_ = 500, blockRows_ = 40;
    VirtualHandler handler_;
    mutable bool fetching_ = false, atTop_ = false, atBottom_ = false;
    mutable int lastFirst_ = 0, lastLast_ = 0, requests_ = 0;
};

} // namespace platform
