#pragma once
// Model of the visible grids: cell texts and looks, header texts, locked cells, and a virtual
// mode in which rows are filled a block at a time on request. Coordinates are the grids' own:
// columns and rows from 1; column 0 is the row-header column and row 0 the column-header row.
#include "platform/typednumber.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QTime>
#include <QFont>
#include <QHash>
#include <algorithm>
#include <QStringList>
#include <QIcon>
#include <functional>
#include <optional>
#include <utility>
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

// Cell types: static text (the default) and a check box whose text "1" ticks it (read-only in a
// locked cell).
enum class CellType { Static = 0, CheckBox = 1 };
// Outline sides of a cell.
enum BorderSide { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderOutline = 15 };

// How a cell is edited, beside its look: free text (the default), a choose-only list of
// TAB-separated items, or a whole or real number within limits (spins stop at the limits).
// Date and time cells hold a date with a four-digit year and a time with seconds, each with its
// own separator (see SetDateCell, SetTimeCell).
enum class EditKind { Text = 0, List = 1, Integer = 2, Real = 3, Date = 20, Time = 21 };

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Roles the view's cell painter reads besides Qt's own.
    // OwnBackColorRole: the cell's own background colour (none when it shows the grid's default).
    enum Role { CellTypeRole = Qt::UserRole + 1, WordWrapRole, OverflowRole, BorderSidesRole, BorderColorRole,
                OwnBackColorRole, CalendarButtonRole = Qt::UserRole + 20 };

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
    // Per-cell looks: type, word wrap, text running on into empty cells to the right, outline.
    // A later setting replaces only what it sets.
    void SetCellType(int col, int row, CellType t);
    void SetWordWrap(int col, int row, bool on);
    void SetOverflow(int col, int row, bool on);
    void SetBorder(int col, int row, int sides, const QColor& color);
    CellType CellTypeAt(int col, int row) const;
    bool WordWrap(int col, int row) const;
    bool Overflow(int col, int row) const;
    int BorderSides(int col, int row) const;
    QColor BorderColor(int col, int row) const;
    // The cell's own background, font and alignment (invalid / nullopt / 0 when it has none).
    QColor BackColor(int col, int row) const;
    std::optional<QFont> CellFont(int col, int row) const;
    Qt::Alignment Alignment(int col, int row) const;
    QFont DefaultFont() const { return defaultFont_; }
    QColor DefaultBackColor() const { return defaultBack_; }
    // Header row and column show nothing (instead of the row numbers and column letters).
    void SetHeadersBlank(bool on);
    // Back to a new grid's state: no cells, no looks, default extents, not locked.
    void Reset();
    // Many edits as one: views hear of them once, at EndBatch. Nested calls are one batch.
    void BeginBatch();
    void EndBatch();
    // Room for `cells` more cells, asked before a bulk fill so the cell table grows once.
    void ReserveCells(int cells) { cells_.reserve(size_t(std::max(cells, 0))); }
    bool Batching() const { return batching_; }
    // Cell kinds. A picture cell shows picture `kind` (1-based) of the grid's picture list,
    // centred; its kind is what callers compare, never the picture. 0 makes it a text cell.
    void SetPictures(std::vector<QIcon> pictures) { pictures_ = std::move(pictures); }
    void SetPicture(int col, int row, int kind);
    int Picture(int col, int row) const;
    // A password cell shows one mark per character, edits masked and is never copied.
    void SetPassword(int col, int row, bool on);
    bool IsPassword(int col, int row) const;
    // Longest text a user may type into the cell (0: no limit).
    void SetMaxLength(int col, int row, int chars);
    int MaxLength(int col, int row) const;
    // Whole-grid defaults for cells without their own value.
    void SetDefaultBackColor(const QColor& c);
    void SetDefaultFont(const QFont& f) { defaultFont_ = f; }
    void SetAllLocked(bool locked);
    void ClearTexts();

    // Editing kinds. A list cell's text is one of its items or empty (no item); a number cell
    // holds a number within its limits in the session's form, or is empty: an integer cell a
    // whole number, a real cell one with at most its decimals. A real cell of decimals -1 takes
    // as many as are typed and keeps the number in the form typed (2.0E-5 stays 2.0E-5); with
    // `least` above 0 it takes a number other than 0 only of that size or more (NumberRule).
    void SetTextCell(int col, int row);
    void SetListCell(int col, int row, const QString& tabItems);
    void SetIntegerCell(int col, int row, double min, double max);
    void SetRealCell(int col, int row, double min, double max, int decimals, double least = 0);
    // New limits for a number cell (its kind stays).
    void SetNumberLimits(int col, int row, double min, double max);
    EditKind EditKindAt(int col, int row) const;
    QStringList ListItems(int col, int row) const;
    // The chosen item (from 0), -1 when none; SetListIndex(-1) clears the choice.
    int ListIndex(int col, int row) const;
    void SetListIndex(int col, int row, int index);
    double NumberMin(int col, int row) const;
    double NumberMax(int col, int row) const;
    int NumberDecimals(int col, int row) const;
    // What a number cell takes: its limits, and 0 decimals for an integer cell.
    NumberRule NumberRuleAt(int col, int row) const;
    // Whether a number cell takes `typed` as the user typed it (read as ReadTypedNumber reads
    // it); an empty text and cells of other kinds are Taken. `value` gets the number read.
    TypedVerdict CheckNumberEdit(int col, int row, const QString& typed, double* value = nullptr) const;
    // The number of a cell, read as what the user types is read; false when it holds none.
    bool Number(int col, int row, double& value) const;
    void SetNumber(int col, int row, double value);
    // Date cells: order code 1 day first, 2 month first, 3 year first (DateOrderOf reads it from
    // a short date pattern), the year with four digits, `separator` between the fields. Time
    // cells: hours, minutes and seconds with `separator`. A user's text that is no such date or
    // time is refused; one with single digits or without seconds is written out whole. Empty is
    // allowed.
    // A time typed with a fraction of a second ("10:00:01,3" or "10:00:01.3") is taken to its
    // whole second, the cell keeping whole seconds.
    void SetDateCell(int col, int row, int order, QChar separator);
    void SetTimeCell(int col, int row, QChar separator);
    int DateOrder(int col, int row) const;
    QChar Separator(int col, int row) const;
    // The cell's date or time; invalid when it holds none.
    QDate CellDate(int col, int row) const;
    QTime CellTime(int col, int row) const;
    void SetCellDate(int col, int row, const QDate& d);
    void SetCellTime(int col, int row, const QTime& t);
    // Whether a date or time cell takes `typed` (an empty text, and cells of other kinds, do).
    bool TakesDateTimeEdit(int col, int row, const QString& typed) const;
    // The form a date or time cell writes, as the user is told it: "YYYY/MM/DD", "hh:mm:ss".
    QString DateTimeFormText(int col, int row) const;
    // "YY/MM/DD", "YY/DD/MM" give 3; "MM/YY/DD", "MM/DD/YY" give 2; anything else 1.
    static int DateOrderOf(const QString& shortDateFormat);
    // The Qt date pattern of an order code: "dd/MM/yyyy", "MM/dd/yyyy" or "yyyy/MM/dd".
    static QString DatePattern(int order, QChar separator);
    // A colour cell: locked, its background is the value.
    void SetColorCell(int col, int row, const QColor& c);
    // A user's click on a check box cell that is not locked: the box turns, Change and
    // CheckClick follow.
    void ClickCheck(int col, int row);
    // A text as the user typed or picked it: refused in a locked cell and in a number cell that
    // does not take it as typed (CheckNumberEdit), fitted to the cell's kind (list item or none,
    // the number in the cell's form), then Change (and ListPicked for a list) when it differs.
    // The same path as the view's editors.
    bool UserEdit(int col, int row, const QString& text);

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

    // The grid's content and looks as bytes (magic and version); RestoreState validates. With
    // `shownOver` (the font of the view that draws the cells), the fonts are stored as the cells
    // are drawn: what a font leaves unset taken from that one, so that they read back the same.
    QByteArray SaveState(const QFont* shownOver = nullptr) const;
    bool RestoreState(const QByteArray& data);

    // Qt model interface.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    // The text the corner cell shows: its own, none while the headers are blank.
    QString CornerText() const;

signals:
    // A user edit changed a cell's text (never a program's own SetText).
    void Change(int col, int row);
    // A number cell did not take what the user typed (UserEdit returned false); why not.
    void EditRefused(int col, int row, const QString& typed, platform::TypedVerdict why);
    // The user picked item `index` of a list cell (-1: none).
    void ListPicked(int col, int row, int index);
    // The user turned a check box; state 1 ticked, 0 clear.
    void CheckClick(int col, int row, int state);
    // The corner cell (column 0, row 0) changed its text or looks.
    void CornerChanged();

private:
    struct Cell {
        QString text;
        QColor fore, back;
        std::optional<QFont> font;
        int align = 0;
        int locked = -1; // -1: the grid's default
        int type = 0;    // CellType
        bool wrap = false, overflow = false;
        int borderSides = 0;
        QColor borderColor;
        int picture = 0;
        bool password = false;
        int maxLength = 0;
    };
    struct Edit {
        EditKind kind = EditKind::Text;
        QStringList items;
        double min = 0, max = 0;
        int decimals = 0;
        double least = 0; // real cells
        int order = 1;    // date cells
        QChar sep;        // date and time cells
    };
    // The cells by key, held in one block in the order they were made: a grid filled with many
    // rows lets their texts go in that order, the order they were taken from the heap, where
    // letting them go in the order of a hash table made its end many times as slow.
    class CellTable {
    public:
        const Cell* find(quint64 k) const;
        Cell* find(quint64 k) { return const_cast<Cell*>(std::as_const(*this).find(k)); }
        bool contains(quint64 k) const { return index_.contains(k); }
        // The cell of key k, made empty where there was none.
        Cell& at(quint64 k);
        void insert(quint64 k, const Cell& c) { at(k) = c; }
        // Lets go the cells whose key `gone` names, the others kept in their order.
        void eraseIf(const std::function<bool(quint64)>& gone);
        template <class F> void forEach(F&& f) const
        {
            for (const auto& [k, c] : cells_)
                f(k, c);
        }
        template <class F> void forEach(F&& f)
        {
            for (auto& [k, c] : cells_)
                f(k, c);
        }
        std::vector<quint64> keys() const;
        void reserve(size_t more);
        void clear();

    private:
        std::vector<std::pair<quint64, Cell>> cells_;
        QHash<quint64, qsizetype> index_;
    };
    QHash<quint64, Edit> edits_;
    const Edit* findEdit(int col, int row) const;
    static quint64 key(int col, int row) { return quint64(quint32(col)) << 32 | quint32(row); }
    const Cell* find(int col, int row) const;
    bool inside(int col, int row) const;
    template <class F> void edit(int col, int row, F&& f);
    Cell& cell(int col, int row);
    void fetch(int row) const;
    void touched(int col, int row);

    int maxRows_ = 500, maxCols_ = 500;
    CellTable cells_;                      // normal mode, and the headers in both modes
    mutable QHash<int, std::vector<Cell>> vrows_; // virtual mode: buffered rows, columns 0..MaxCols
    std::vector<QIcon> pictures_;
    QColor defaultBack_ = Qt::white;
    QFont defaultFont_;
    bool allLocked_ = false;
    bool headersBlank_ = false;
    bool batching_ = false;
    bool virtual_ = false;
    int virtualRows_ = 0, bufferRows_ = 500, blockRows_ = 40;
    VirtualHandler handler_;
    mutable bool fetching_ = false, atTop_ = false, atBottom_ = false;
    mutable int lastFirst_ = 0, lastLast_ = 0, requests_ = 0;
};

} // namespace platform
