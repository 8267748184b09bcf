#pragma once
// The visible grid: a QTableView over a GridModel with the grids' behaviour: widths in
// character units, fixed row heights, hidden rows and columns, a frozen first column, block
// selection with clipboard copy as TAB text, cell tips after a delay, redraw suspension and the
// click, double-click, right-click, leave-cell and change events with grid coordinates
// (column 0 / row 0 are the headers).
#include "platform/grid/gridprintprops.h"
#include "platform/ui/grid/gridcalendar.h"
#include "platform/ui/grid/gridmodel.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <map>
#include <set>

namespace platform {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;
    GridModel* grid() const { return model_; }

    // Widths in character units (average character width of the grid's font); column 0 is the
    // row-header column. Row heights in points, the same for every row and not user-resizable.
    void SetColWidth(int col, double units);
    double ColWidth(int col) const;
    void SetRowHeights(double points);
    int RowHeightPixels() const;
    // One row's height in points, over the common height; RowHeight gives what the row has.
    void SetRowHeight(int row, double points);
    double RowHeight(int row) const;
    // Points that the tallest text of the row needs at the present column widths (a wrapping
    // cell wraps within its column, a check box needs a line); 0 when the row holds no text.
    double MaxTextRowHeight(int row) const;
    // Each row as high as its tallest text, the row-header label included (rows without text
    // keep their height).
    void FitRowHeights();
    // Height of the column-header row in points.
    void SetHeaderRowHeight(double points);
    // Sizes in twips for printouts: column 0 is the row-header column, row 0 the header row.
    double ColWidthTwips(int col) const;
    // Pixels the view needs to show its row numbers and every column whole, with its frame and a
    // vertical scroll bar.
    int WidthForAllColumns() const;
    double RowHeightTwips(int row) const;
    // Whether a cell's text (each of its lines) shows whole between its cell's text margins.
    bool TextShownWhole(int col, int row) const;
    // Whether a cell's text shows whole where the grid draws it now: without its ellipsis and
    // not cut at the edge of the viewport (a column scrolled partly out of view). A cell not
    // shown at all shows nothing cut.
    bool TextSeenWhole(int col, int row) const;
    // Sets the width of a column to its widest text (header and loaded rows), at least minUnits,
    // but a text past the width the grid shows beside its row headers no wider than that.
    void FitColumnWidth(int col, double minUnits = 0);
    // Widens a column (never narrows it) until every text of its cells, and its title when
    // `withTitle`, shows whole, but never past the width the grid shows beside its row headers
    // (a text wider than that keeps its ellipsis).
    void WidenToCellTexts(int col, bool withTitle = false);
    void FitAllColumns(double minUnits = 0);

    void SetColHidden(int col, bool hidden);
    bool ColHidden(int col) const;
    void SetRowHidden(int row, bool hidden);
    bool RowHidden(int row) const;
    // Shows every hidden row again.
    void ClearHiddenRows();
    // Keeps column 1 in place when the grid scrolls sideways (n = 0 or 1).
    void SetFrozenCols(int n);
    int FrozenCols() const { return frozen_ ? 1 : 0; }
    // Colour of the area beyond the cells.
    void SetGrayAreaColor(const QColor& c);

    // Rectangular block selection of cells (never whole rows or columns by their headers).
    void SetBlockSelection(bool on);
    // Only the user's clicks and keys select: the active cell moved by the program (or by the
    // view after a change of its rows) leaves the selection as it is.
    void SetUserSelectionOnly(bool on) { userSelectionOnly_ = on; }
    // List cells drawn as combo boxes (their choice and a drop-down arrow) that one left click
    // opens with their list shown; off, a list cell reads as its text and edits like the others.
    void SetListButtons(bool on);
    bool ListButtons() const { return listButtons_; }
    // Opens the editor of list cell (col, row) with its list shown; false for any other cell, a
    // locked one, or a disabled grid.
    bool OpenListCell(int col, int row);
    // A click on a row's header selects that row, a drag over the headers the rows it passes
    // (for grids that select whole rows).
    void SetRowHeaderSelection(bool on);
    void SetActiveCell(int col, int row);
    int ActiveCol() const;
    int ActiveRow() const;
    void SelectBlock(int col1, int row1, int col2, int row2);
    // Clears the selection and the active cell for rows that were just filled anew. A mouse
    // button still held from the press that led here (the double click that opened a folder)
    // selects nothing among the new rows: its drag and its release are let go unseen.
    void ClearSelectionForNewRows();
    // First and last row of the selected block (0 when nothing is selected).
    int SelBlockRow() const;
    int SelBlockRow2() const;
    // The selected block as text: cells by TAB, every row ended by CR LF; hidden rows and
    // columns left out. CopySelection puts it on the clipboard (also Ctrl+C).
    QString SelectionText() const;
    void CopySelection();

    // Cell tips: shown `delayMs` after the pointer rests on a cell, with the text the handler
    // returns for (col, row); an empty text shows nothing.
    using TipHandler = std::function<QString(int col, int row)>;
    void SetTextTips(bool on, int delayMs = 500);
    bool TextTips() const { return tipsOn_; }
    void SetTipHandler(TipHandler h) { tipHandler_ = std::move(h); }
    QString LastTipText() const { return lastTip_; }

    // Redraw suspension: ReDraw(false) holds painting until ReDraw(true); RedrawGuard nests.
    void SetReDraw(bool on);
    bool ReDraw() const { return !redrawOff_ && holds_ == 0; }
    class RedrawGuard {
    public:
        explicit RedrawGuard(GridView& v) : v_(&v) { v_->hold(+1); }
        ~RedrawGuard() { if (v_) v_->hold(-1); }
        RedrawGuard(const RedrawGuard&) = delete;
        RedrawGuard& operator=(const RedrawGuard&) = delete;
    private:
        QPointer<GridView> v_;
    };

    // While one lives, the grids lay out their headers and scroll bars once at its end instead of
    // at every change in between (a font set on each widget of a form in turn makes every grid's
    // headers measure their titles again at each step). Nests.
    class GeometryBatch {
    public:
        GeometryBatch();
        ~GeometryBatch();
        GeometryBatch(const GeometryBatch&) = delete;
        GeometryBatch& operator=(const GeometryBatch&) = delete;
    };

    // The texts of the date cells' calendar, in one call: two sets of seven day names and two
    // sets of twelve month names (each TAB-separated), the OK and the Cancel caption.
    void SetCalendarText(const QString& shortDays, const QString& longDays, const QString& shortMonths,
                         const QString& longMonths, const QString& okText, const QString& cancelText);
    const CalendarTexts& CalendarText() const { return calendarTexts_; }
    // Pops up the calendar of date cell (col, row) (also its button, F4 and Alt+Down); the date
    // picked goes into the cell as the user's edit. False when the cell is no open date cell or
    // the calendar was cancelled.
    bool PopupCalendar(int col, int row);
    // Where the calendar button of a date cell sits in the viewport (empty for other cells).
    QRect CalendarButtonRect(int col, int row) const;

    // What the grid's print engine and preview print with (set by the print-settings transfer).
    GridPrintProperties PrintProps;

    // Content, looks and layout as bytes (magic and version); RestoreState validates all.
    QByteArray SaveState() const;
    bool RestoreState(const QByteArray& data);

signals:
    void Click(int col, int row);
    void DblClick(int col, int row);
    void RightClick(int col, int row, QPoint globalPos);
    void LeaveCell(int col, int row, int newCol, int newRow);
    void Change(int col, int row);
    void ListPicked(int col, int row, int index);
    void CheckClick(int col, int row, int state);
    // A character typed into the number box of a cell was refused as no number holds it: `box`
    // is the box, for an owner that says why.
    void KeyRefused(int col, int row, QWidget* box);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Tab that ends an edit in the last cell (Shift+Tab in the first) goes on to the next control.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e = nullptr) const override;

private:
    // Whether Tab (Shift+Tab when not `forward`) from the current cell would go round to the
    // grid's other end.
    bool TabLeaves(bool forward);
    void hold(int d);
    void applyRedraw();
    void layoutFrozen();
    void syncFrozenColumns();
    void showTip();
    // The corner cell drawn as a header section with the corner's text and looks.
    void paintCorner(QWidget* corner) const;
    double unitPixels() const;
    // The lines of data cell (col, row)'s text (none when it is empty or no data cell), and the
    // font they are drawn in.
    QStringList cellLines(int col, int row) const;
    QFont cellFont(int col, int row) const;
    // Pixels of the widest text of a column: its cells' texts, and its title when `withTitle`.
    int widestText(int col, bool withTitle) const;

    GridModel* model_;
    QTableView* frozenView_ = nullptr;
    bool frozen_ = false;
    bool userSelectionOnly_ = false;
    bool rowHeaderSelection_ = false;
    bool rowHeaderPressed_ = false; // a button held on the row headers: the user selects
    QTimer tipTimer_;
    bool tipsOn_ = false;
    QPoint tipPos_;
    QString lastTip_;
    TipHandler tipHandler_;
    bool redrawOff_ = false;
    int holds_ = 0;
    double rowPoints_ = 0;
    QColor grayArea_;
    std::set<int> hiddenRows_, hiddenCols_;
    CalendarTexts calendarTexts_;
    bool pressForgotten_ = false; // the held button's press belongs to rows that are gone
    bool listButtons_ = false;
    // Columns fitted to their texts while the grid was not shown (no width to bound them by
    // yet), with their least width in pixels: bounded when it shows.
    std::map<int, int> fittedUnshown_;
};

// A date-time entry: a grid of one column and two rows, row 1 a date cell and row 2 a time cell,
// without headers or scroll bars. GotFocus tells its owner that the grid took the focus.
class DateTimeGrid : public GridView {
    Q_OBJECT
public:
    explicit DateTimeGrid(QWidget* parent = nullptr);
    // The date order code (1, 2, 3) and separator of row 1 and the separator of row 2.
    void SetFormats(int dateOrder, QChar dateSeparator, QChar timeSeparator);
    QString DateText() const { return grid()->text(1, 1); }
    QString TimeText() const { return grid()->text(1, 2); }
    QDate Date() const { return grid()->CellDate(1, 1); }
    QTime Time() const { return grid()->CellTime(1, 2); }
    void SetDate(const QDate& d) { grid()->SetCellDate(1, 1, d); }
    void SetTime(const QTime& t) { grid()->SetCellTime(1, 2, t); }
    void SetDateText(const QString& t) { grid()->SetText(1, 1, t); }
    void SetTimeText(const QString& t) { grid()->SetText(1, 2, t); }

signals:
    void GotFocus();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

} // namespace platform
