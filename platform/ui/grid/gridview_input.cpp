// The grid view's input: the selection and the clipboard, keys and mouse, the date cells'
// calendar, the date-time entry grid and the text tips.
#include "platform/ui/grid/gridview.h"

#include "platform/grid/binio.h"
#include "platform/ui/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLocale>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <utility>
#include <QToolTip>
#include <cmath>

namespace platform {

// ---- selection and clipboard ----------------------------------------------------------------

void GridView::SetBlockSelection(bool on)
{
    // Off means NoSelection: the user can select nothing at all. The frozen column's view, where
    // there is one, must get the same mode, or its cells would select by other rules than the
    // rest.
    setSelectionMode(on ? ContiguousSelection : NoSelection);
    if (frozenView_)
        frozenView_->setSelectionMode(selectionMode());
}

// Clickable sections let a press on the row headers reach the table's own row selection. The flag
// also makes eventFilter track the held button in rowHeaderPressed_, without which
// selectionCommand would refuse such a press in a grid with userSelectionOnly_.
void GridView::SetRowHeaderSelection(bool on)
{
    rowHeaderSelection_ = on;
    verticalHeader()->setSectionsClickable(on);
}

// Qt asks here what a move of the current cell does to the selection. setCurrentIndex passes no
// event, so a null `e` stands for a move by the program, and NoUpdate then moves the current cell
// but leaves the selection.
QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex& index, const QEvent* e) const
{
    // A press on a row header selects its row without an event of its own.
    if (userSelectionOnly_ && !e && !rowHeaderPressed_)
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, e);
}

void GridView::SetActiveCell(int col, int row)
{
    // Grid coordinates count from 1 and model indexes from 0, so cell (2, 5) is model row 4,
    // column 1. A cell for which the model gives no valid index leaves the active cell where it
    // was.
    QModelIndex i = model_->index(row - 1, col - 1);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    scrollTo(i);
}

// 0 means no active cell; added to the model's 0-based numbers, the 1 keeps a real cell from
// giving 0.
int GridView::ActiveCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }
int GridView::ActiveRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }

// The corners may come in any order: (3, 7) and (1, 2) give model cells row 1, column 0 and row 6,
// column 2. The block replaces the old selection without moving the active cell, and an invalid
// corner leaves the selection untouched.
void GridView::SelectBlock(int col1, int row1, int col2, int row2)
{
    QModelIndex a = model_->index(std::min(row1, row2) - 1, std::min(col1, col2) - 1);
    QModelIndex b = model_->index(std::max(row1, row2) - 1, std::max(col1, col2) - 1);
    if (!a.isValid() || !b.isValid())
        return;
    selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
}

int GridView::SelBlockRow() const
{
    const QItemSelection s = selectionModel()->selection();
    int r = 0;
    // Rows count from 1 here, so r == 0 can only mean that no range has been looked at yet.
    for (const QItemSelectionRange& g : s)
        r = r == 0 ? g.top() + 1 : std::min(r, g.top() + 1);
    return r;
}

int GridView::SelBlockRow2() const
{
    int r = 0;
    for (const QItemSelectionRange& g : selectionModel()->selection())
        r = std::max(r, g.bottom() + 1);
    return r;
}

QString GridView::SelectionText() const
{
    const QItemSelection s = selectionModel()->selection();
    if (s.isEmpty())
        return {};
    // The selection may consist of several ranges, so the text covers the rectangle around them
    // all. The start values lose against the first range's edges.
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange& g : s) {
        top = std::min(top, g.top());
        left = std::min(left, g.left());
        bottom = std::max(bottom, g.bottom());
        right = std::max(right, g.right());
    }
    QString out;
    for (int r = top; r <= bottom; ++r) {
        if (RowHidden(r + 1))
            continue;
        bool first = true;
        for (int c = left; c <= right; ++c) {
            // A hidden column is skipped before its TAB is written, so it leaves no empty field
            // behind.
            if (ColHidden(c + 1))
                continue;
            if (!first)
                out += u'\t';
            first = false;
            // An unselected cell inside the rectangle still has its TAB and leaves an empty field,
            // which keeps the columns aligned: with only A at the top left and D at the bottom
            // right selected, the text is TAB-ended A, then a row of TAB and D. A password cell is
            // left empty in the same way.
            if (selectionModel()->isSelected(model_->index(r, c))) {
                model_->EnsureRow(r + 1);
                // A password never leaves its cell.
                if (!model_->IsPassword(c + 1, r + 1))
                    out += model_->text(c + 1, r + 1);
            }
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

void GridView::CopySelection()
{
    QString t = SelectionText();
    // With nothing selected the clipboard keeps what it holds. One selected empty cell is not
    // nothing: its row still ends in CR LF, so it replaces the clipboard.
    if (!t.isEmpty())
        QApplication::clipboard()->setText(t);
}

// Keys with a meaning of their own are taken first and return, so that QTableView does not also
// move the cell or start an edit with them; the rest go on to it.
void GridView::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    // Taken on date cells alone; elsewhere F4 and Alt+Down keep their usual effect. On a locked
    // date cell PopupCalendar does nothing, but the key is still used up.
    if ((e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)))
        && currentIndex().isValid()
        && model_->EditKindAt(currentIndex().column() + 1, currentIndex().row() + 1) == EditKind::Date) {
        PopupCalendar(currentIndex().column() + 1, currentIndex().row() + 1);
        return;
    }
    // Tab moves from cell to cell and, from the last cell (Shift+Tab from the first), on to the
    // next control of the window, never round to the grid's other end.
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        && TabLeaves(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier))) {
        // QAbstractItemView tries Tab as a key press first and passes the focus on only when the
        // event comes back ignored; an accepted one would hold the focus here.
        e->ignore();
        return;
    }
    // Space changes a check-box cell as a click on it does.
    if (e->key() == Qt::Key_Space && !(e->modifiers() & ~Qt::KeypadModifier) && currentIndex().isValid()) {
        const int c = currentIndex().column() + 1, r = currentIndex().row() + 1;
        if (model_->CellTypeAt(c, r) == CellType::CheckBox) {
            // Space on a locked check box is swallowed without a change or a Click.
            if (!model_->IsLocked(c, r)) {
                // The model changes before the signal, so a handler of Click runs after the
                // change.
                model_->ClickCheck(c, r);
                emit Click(c, r);
            }
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

// Asks moveCursor where Tab would land, without going there, and compares the places in reading
// order. In a 3 by 3 grid, forward from model cell (2, 2) lands on (0, 0), which is less, so Tab
// leaves; from (0, 2) it lands on (1, 0), which is greater, so it stays.
bool GridView::TabLeaves(bool forward)
{
    const QModelIndex now = currentIndex();
    if (!now.isValid())
        return false;
    const QModelIndex next = moveCursor(forward ? MoveNext : MovePrevious, Qt::NoModifier);
    // No other cell to go to, as in a grid of one cell, also counts as leaving.
    if (!next.isValid() || next == now)
        return true;
    const std::pair<int, int> from(now.row(), now.column()), to(next.row(), next.column());
    return forward ? to < from : to > from;
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool next = hint == QAbstractItemDelegate::EditNextItem, previous = hint == QAbstractItemDelegate::EditPreviousItem;
    if ((next || previous) && TabLeaves(next)) {
        // NoHint closes the editor without opening the next cell's. The focus then moves by
        // QAbstractScrollArea's method, as QAbstractItemView's own would turn it into another Tab
        // key press on this grid.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QAbstractScrollArea::focusNextPrevChild(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

// ---- events ---------------------------------------------------------------------------------

void GridView::ClearSelectionForNewRows()
{
    clearSelection();
    if (selectionModel())
        selectionModel()->clearCurrentIndex();
    // Set even when no button is held: the next press clears it before anything else. It also
    // tells mouseDoubleClickEvent that its handler refilled the rows.
    pressForgotten_ = true;
}

void GridView::mouseMoveEvent(QMouseEvent* e)
{
    // A drag of a press made on the rows before a refill would select new rows.
    if (pressForgotten_ && e->buttons() != Qt::NoButton)
        return;
    // Moves with no button held still come here while the press is forgotten.
    QTableView::mouseMoveEvent(e);
}

void GridView::mouseReleaseEvent(QMouseEvent* e)
{
    if (pressForgotten_) {
        // The release of that press: it selects nothing and clicks nothing.
        pressForgotten_ = false;
        // QTableView does not see this release, so the scrolling and the drag state that the press
        // may have begun are ended by hand.
        stopAutoScroll();
        setState(NoState);
        return;
    }
    QTableView::mouseReleaseEvent(e);
}

void GridView::mousePressEvent(QMouseEvent* e)
{
    // A new press belongs to the rows now shown, so its drag and release count again.
    pressForgotten_ = false;
    // A press answers the pointer: a tip still waiting would cover what the press opens.
    tipTimer_.stop();
    QToolTip::hideText();
    // A right press ends here and so changes neither the selection nor the active cell. Beside the
    // cells it reports (0, 0).
    if (e->button() == Qt::RightButton) {
        QModelIndex i = indexAt(e->position().toPoint());
        emit RightClick(i.isValid() ? i.column() + 1 : 0, i.isValid() ? i.row() + 1 : 0,
                        e->globalPosition().toPoint());
        return;
    }
    if (e->button() == Qt::LeftButton) {
        const QModelIndex i = indexAt(e->position().toPoint());
        // The calendar button is tested before the list cells and the ordinary press; returning
        // here keeps the click from also selecting or starting an edit.
        if (i.isValid() && CalendarButtonRect(i.column() + 1, i.row() + 1).contains(e->position().toPoint())) {
            setCurrentIndex(i);
            PopupCalendar(i.column() + 1, i.row() + 1);
            return;
        }
        if (i.isValid() && listButtons_ && OpenListCell(i.column() + 1, i.row() + 1))
            return;
    }
    QTableView::mousePressEvent(e);
}

void GridView::SetListButtons(bool on)
{
    listButtons_ = on;
    viewport()->update();
}

bool GridView::OpenListCell(int col, int row)
{
    if (model_->EditKindAt(col, row) != EditKind::List || model_->IsLocked(col, row) || !isEnabled())
        return false;
    const QModelIndex i = model_->index(row - 1, col - 1);
    setCurrentIndex(i);
    // Moving the current cell may already have opened the editor, depending on the edit triggers;
    // edit is called only when this cell is not yet being edited.
    if (state() != EditingState || currentIndex() != i)
        edit(i);
    // The cell's editor is the one combo box among the viewport's children that is shown.
    for (QComboBox* box : viewport()->findChildren<QComboBox*>())
        if (box->isVisible()) {
            box->setFocus();
            box->showPopup();
            return true;
        }
    // No combo box was shown, so mousePressEvent goes on with an ordinary press.
    return false;
}

// ---- date cells' calendar -------------------------------------------------------------------

void GridView::SetCalendarText(const QString& shortDays, const QString& longDays, const QString& shortMonths,
                               const QString& longMonths, const QString& okText, const QString& cancelText)
{
    calendarTexts_ = CalendarTexts{shortDays, longDays, shortMonths, longMonths, okText, cancelText};
}

QRect GridView::CalendarButtonRect(int col, int row) const
{
    if (col < 1 || row < 1 || !model_->data(model_->index(row - 1, col - 1), GridModel::CalendarButtonRole).toBool())
        return {};
    const QRect r = visualRect(model_->index(row - 1, col - 1));
    // A square of at most 18 pixels at the right edge, centred in height. For a cell with top 100,
    // height 30 and right 199 it starts at x 182, y 106; the + 1 is there because right() is the
    // last pixel inside the cell.
    const int side = std::min(r.height(), 18);
    return QRect(r.right() - side + 1, r.top() + (r.height() - side) / 2, side, side);
}

bool GridView::PopupCalendar(int col, int row)
{
    if (model_->EditKindAt(col, row) != EditKind::Date || model_->IsLocked(col, row) || !isEnabled())
        return false;
    // An open editor would write its text back over the date picked.
    if (state() == EditingState)
        setFocus();
    GridCalendar cal(model_->CellDate(col, row), calendarTexts_, this);
    if (execModal(cal) != QDialog::Accepted)
        return false;
    const QDate d = cal.SelectedDate();
    // The date goes in as text in the cell's own order and separator, by the same path as typed
    // text; the result is UserEdit's answer.
    return model_->UserEdit(col, row, d.toString(GridModel::DatePattern(model_->DateOrder(col, row), model_->Separator(col, row))));
}

// ---- date-time entry ------------------------------------------------------------------------

DateTimeGrid::DateTimeGrid(QWidget* parent) : GridView(parent)
{
    // The grid gets its size first, as SetFormats at the end sets up cells (1, 1) and (1, 2).
    GridModel* m = grid();
    m->SetMaxCols(1);
    m->SetMaxRows(2);
    m->SetHeadersBlank(true);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(SingleSelection);
    setEditTriggers(AllEditTriggers);
    SetFormats(1, QChar(u'/'), QChar(u':'));
}

void DateTimeGrid::SetFormats(int dateOrder, QChar dateSeparator, QChar timeSeparator)
{
    grid()->SetDateCell(1, 1, dateOrder, dateSeparator);
    grid()->SetTimeCell(1, 2, timeSeparator);
}

void DateTimeGrid::focusInEvent(QFocusEvent* e)
{
    // The grid deals with the focus first, so the owner's handler finds that done.
    GridView::focusInEvent(e);
    emit GotFocus();
}

void DateTimeGrid::resizeEvent(QResizeEvent* e)
{
    GridView::resizeEvent(e);
    // The two rows share the height; the column takes the width.
    const int w = viewport()->width();
    setColumnWidth(0, w);
    // At least one pixel even in a flat viewport. An odd height leaves one pixel over: 41 gives
    // two rows of 20.
    const int h = std::max(1, viewport()->height() / 2);
    verticalHeader()->setDefaultSectionSize(h);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QModelIndex i = indexAt(e->position().toPoint());
    // Cleared before the signal, so that finding it set afterwards means this handler refilled the
    // rows. It then stays set, and mouseReleaseEvent swallows the release of this click.
    pressForgotten_ = false;
    if (i.isValid())
        emit DblClick(i.column() + 1, i.row() + 1);
    // A handler that filled the rows anew: the view would take this click for a press on the
    // new row under the pointer and select it.
    if (pressForgotten_)
        return;
    QTableView::mouseDoubleClickEvent(e);
}

bool GridView::eventFilter(QObject* o, QEvent* e)
{
    // Returning true keeps the corner button from painting over the drawn text; without a corner
    // text it paints itself.
    if (e->type() == QEvent::Paint && qobject_cast<QAbstractButton*>(o) && !model_->CornerText().isEmpty()) {
        paintCorner(static_cast<QWidget*>(o));
        return true;
    }
    // The filter runs before the header handles the press, so the flag is already set when
    // selectionCommand is asked.
    if (rowHeaderSelection_ && o == verticalHeader()->viewport()) {
        if (e->type() == QEvent::MouseButtonPress)
            rowHeaderPressed_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
        else if (e->type() == QEvent::MouseButtonRelease)
            rowHeaderPressed_ = false;
    }
    if (e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        int col = -1, row = -1;
        if (o == horizontalHeader()->viewport()) {
            int s = horizontalHeader()->logicalIndexAt(me->position().toPoint());
            col = s + 1;
            row = 0;
        } else if (o == verticalHeader()->viewport()) {
            int s = verticalHeader()->logicalIndexAt(me->position().toPoint());
            col = 0;
            row = s + 1;
        } else if (qobject_cast<QAbstractButton*>(o)) {
            col = row = 0;
        }
        // Both stay -1 when the event is on neither a header nor the corner. Header events go on
        // to the base class after the signal, so sorting out sections and selecting rows still
        // work.
        if (col >= 0 && row >= 0) {
            if (e->type() == QEvent::MouseButtonDblClick)
                emit DblClick(col, row);
            else if (me->button() == Qt::RightButton)
                emit RightClick(col, row, me->globalPosition().toPoint());
            else
                emit Click(col, row);
            if (qobject_cast<QAbstractButton*>(o))
                return true; // the corner never selects the sheet
        }
    }
    // Each move starts the wait anew, so a tip needs a pointer at rest. tipPos_ keeps the place
    // for showTip.
    if (o == viewport() && tipsOn_) {
        if (e->type() == QEvent::MouseMove) {
            tipPos_ = static_cast<QMouseEvent*>(e)->position().toPoint();
            QToolTip::hideText();
            tipTimer_.start();
        } else if (e->type() == QEvent::Leave) {
            tipTimer_.stop();
            QToolTip::hideText();
        } else if (e->type() == QEvent::ToolTip) {
            return true; // our own delay decides
        }
    }
    return QTableView::eventFilter(o, e);
}

void GridView::paintCorner(QWidget* corner) const
{
    QStyleOptionHeader opt;
    opt.initFrom(corner);
    // Replaces the state that initFrom took from the button, so hover or focus does not show in
    // the corner.
    opt.state = QStyle::State_None | QStyle::State_Raised | QStyle::State_Horizontal;
    if (corner->isEnabled())
        opt.state |= QStyle::State_Enabled;
    if (corner->isActiveWindow())
        opt.state |= QStyle::State_Active;
    opt.rect = corner->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.orientation = Qt::Horizontal;
    opt.text = model_->CornerText();
    opt.textAlignment = Qt::AlignCenter;
    opt.palette.setColor(QPalette::ButtonText, model_->ForeColor(0, 0));
    QPainter p(corner);
    p.setFont(model_->CellFont(0, 0).value_or(horizontalHeader()->font()));
    // Measured after the painter has its font, so that the style lays the text out in the font it
    // is drawn in.
    opt.fontMetrics = p.fontMetrics();
    corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
}

void GridView::SetTextTips(bool on, int delayMs)
{
    tipsOn_ = on;
    tipTimer_.setInterval(std::max(delayMs, 0));
    // A tip still waiting must not appear once tips are off.
    if (!on)
        tipTimer_.stop();
}

void GridView::showTip()
{
    QModelIndex i = indexAt(tipPos_);
    // Cleared before the checks, so LastTipText is empty whenever no tip came of this call.
    lastTip_.clear();
    if (!i.isValid() || !tipHandler_ || QApplication::activePopupWidget())
        return; // never over an open menu
    // Trimming makes a text of blanks alone count as empty, which shows nothing.
    QString t = tipHandler_(i.column() + 1, i.row() + 1).trimmed();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lastTip_ = t;
    if (!t.isEmpty())
        QToolTip::showText(viewport()->mapToGlobal(tipPos_), t, viewport());
}

} // namespace platform
