// The grid's view: the cell painters and editors, sizes, hidden rows and columns, the frozen
// column, redraw and the saved state. Selection, clipboard, keys, mouse, the date cells'
// calendar, the date-time entry grid and the tips are in gridview_input.cpp.
#include "platform/ui/grid/gridview.h"

#include "platform/grid/binio.h"
#include "platform/grid/valuetext.h"
#include "platform/textwrap.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/numberbox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace platform {

namespace {
constexpr char kMagic[4] = {'T', 'V', 'G', 'V'};
// Version 2 adds the header row's height and the rows whose height is their own.
constexpr uint32_t kVersion = 2;
constexpr int kCellPadding = 8; // text margins and the grid line
constexpr int kTextMargin = 3;
constexpr int kOverflowReach = 16; // columns a running-on text may cross

// The text a wrapped cell is laid out with, measured and drawn alike: its lines as the one
// wrapping rule breaks them, the rule its printout follows too (a list of values breaks after
// its commas, a word wider than the cell where the width ends, so every character shows).
QString wrappedText(const QFont& font, int width, const QString& text)
{
    const QFontMetricsF fm(font);
    return WrapLines(text, std::max(1, width), [&fm](const QString& s) { return fm.horizontalAdvance(s); }).join(u'\n');
}

// The part of a cell its text is laid out in: the cell, or of a cell the viewport shows in part
// (a column wider than the viewport, a width the user or a view gave it, the grid narrowed since;
// the column at its edge) the part it shows. Laid out over the whole cell, a right-aligned number
// would lose its last digits at the viewport's edge and read as a shorter one; in the part shown
// it is whole or keeps its ellipsis.
QRect textRoom(const QRect& cell, const QRect& port)
{
    if (cell.left() >= port.left() && cell.right() <= port.right())
        return cell;
    QRect room = cell;
    room.setLeft(std::max(cell.left(), port.left()));
    room.setRight(std::min(cell.right(), port.right()));
    return room;
}

// The column titles: a column the viewport shows in part (wider than the grid, or at its edge)
// has its title laid out in the part shown, as its cells' texts are, so that the title stands
// over its values while any part of the column shows. A line that fits that part is shown whole,
// into the section's margins where it must; a line wider than that part ends in an ellipsis, as a
// cell's text does, never cut at both ends.
class TitleHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        room_ = textRoom(rect, viewport()->rect());
        QHeaderView::paintSection(p, room_, logical);
    }
    void initStyleOptionForIndex(QStyleOptionHeader* o, int logical) const override
    {
        QHeaderView::initStyleOptionForIndex(o, logical);
        if (o->text.isEmpty() || room_.width() <= 0)
            return;
        // The style lays the title out in the section less its margins and cuts it there: a line
        // wider than that would lose its first and its last characters, though the section has
        // room for it. Such a line is drawn across the margins, which the section's own bounds
        // still clip; only a line wider than the part of the section shown is made shorter.
        QStyleOptionHeader at = *o;
        at.rect = room_;
        const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &at, this);
        if (label.width() <= 0)
            return;
        const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), o->textAlignment) & Qt::AlignHorizontal_Mask;
        const int shown = h & Qt::AlignLeft    ? room_.right() - label.left() + 1
                          : h & Qt::AlignRight ? label.right() - room_.left() + 1
                                               : room_.width();
        const QVariant own = model() ? model()->headerData(logical, orientation(), Qt::FontRole) : QVariant();
        QFont f = own.canConvert<QFont>() ? own.value<QFont>().resolve(font()) : font();
        if (o->state & QStyle::State_On)
            f.setBold(true); // as the style draws a title of a highlighted section
        const QFontMetrics fm(f);
        QStringList lines = o->text.split(u'\n');
        bool across = false;
        for (QString& line : lines) {
            const int width = fm.horizontalAdvance(line);
            if (width > shown)
                line = fm.elidedText(line, Qt::ElideRight, label.width());
            else if (width > label.width())
                across = true;
        }
        o->text = lines.join(u'\n');
        if (across)
            o->textAlignment |= Qt::Alignment(Qt::TextDontClip);
    }

private:
    mutable QRect room_; // the part of the section painted now that shows
};

// Paints the cell looks the standard painter does not know: outlines, check boxes, wrapped
// text and titles that run on across the empty cells to their right. Plain cells go to the
// standard painter.
class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int type = index.data(GridModel::CellTypeRole).toInt();
        const bool wrap = index.data(GridModel::WordWrapRole).toBool();
        const bool overflow = index.data(GridModel::OverflowRole).toBool();
        const int sides = index.data(GridModel::BorderSidesRole).toInt();
        const QString text = index.data(Qt::DisplayRole).toString();
        const QModelIndex owner = text.isEmpty() && type == 0 ? runOwner(index) : QModelIndex();
        if (index.data(GridModel::CalendarButtonRole).toBool()) {
            // A date cell: its text, and the button that pops up the calendar at its right.
            const QRect button = calendarButton(option.rect);
            QStyleOptionViewItem o = option;
            o.rect.setRight(button.left() - 1);
            QStyledItemDelegate::paint(p, o, index);
            QStyleOptionButton b;
            b.rect = button;
            b.state = QStyle::State_Enabled | QStyle::State_Raised;
            QStyle* st = option.widget ? option.widget->style() : QApplication::style();
            st->drawControl(QStyle::CE_PushButtonBevel, &b, p, option.widget);
            QStyleOption a;
            a.rect = button.adjusted(3, 3, -3, -3);
            a.state = QStyle::State_Enabled;
            a.palette = option.palette;
            st->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, p, option.widget);
            return;
        }
        // A cell of its own colour (a colour cell of a style dialog above all) shows that colour
        // also while it is selected: the selection is a frame round it, not a fill over it, so
        // the colour a picker opens on is the one the cell shows.
        const bool selected = option.state & QStyle::State_Selected;
        const bool framed = selected && index.data(GridModel::OwnBackColorRole).canConvert<QColor>();
        if (type == 0 && !wrap && !overflow && sides == 0 && !owner.isValid() && !framed) {
            QStyleOptionViewItem o = option;
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(option.widget))
                o.rect = textRoom(option.rect, area->viewport()->rect());
            numberRoom_ = o.rect;
            QStyledItemDelegate::paint(p, o, index);
            numberRoom_ = QRect();
            return;
        }
        const auto* view = qobject_cast<const QTableView*>(option.widget);
        p->save();
        const QVariant back = index.data(Qt::BackgroundRole);
        if (back.canConvert<QColor>())
            p->fillRect(option.rect, back.value<QColor>());
        if (framed) {
            p->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        } else if (selected) {
            p->fillRect(option.rect, QColor(0, 120, 215, 60));
        }
        p->setClipRect(option.rect);
        if (type == int(CellType::CheckBox)) {
            QStyleOptionButton box;
            const int side = std::min(option.rect.height(), option.rect.width()) - 4;
            const int d = std::clamp(side, 8, 13);
            box.rect = QRect(option.rect.center().x() - d / 2, option.rect.center().y() - d / 2, d, d);
            box.state = QStyle::State_Enabled
                        | (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            QStyle* st = option.widget ? option.widget->style() : QApplication::style();
            st->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, option.widget);
        } else if (owner.isValid() || (overflow && !text.isEmpty())) {
            // The text is laid out from its own cell's left edge over the run of empty cells;
            // each cell of the run draws its part.
            const QModelIndex from = owner.isValid() ? owner : index;
            QRect run = option.rect;
            if (view) {
                const int left = view->columnViewportPosition(from.column());
                run.setLeft(left);
                run.setRight(left + runWidth(view, from) - 1);
            }
            drawText(p, run.adjusted(kTextMargin, 0, -kTextMargin, 0), from, false);
        } else if (!text.isEmpty()) {
            // A framed or coloured cell keeps the plain cell's rule: a number wider than the part
            // of it shown is the ellipsis alone, never its first digits.
            QRect room = option.rect;
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(option.widget))
                room = textRoom(option.rect, area->viewport()->rect());
            const QFontMetrics fm(index.data(Qt::FontRole).canConvert<QFont>() ? index.data(Qt::FontRole).value<QFont>() : p->font());
            const QString ellipsis(QChar(0x2026));
            const bool cut = !wrap && isNumberText(text) && fm.horizontalAdvance(text) > room.width() - 2 * kTextMargin;
            drawText(p, (cut ? room : option.rect).adjusted(kTextMargin, 1, -kTextMargin, -1), index, wrap, cut ? &ellipsis : nullptr);
        }
        p->setClipping(false);
        if (sides) {
            const QVariant bc = index.data(GridModel::BorderColorRole);
            p->setPen(QPen(bc.canConvert<QColor>() ? bc.value<QColor>() : QColor(Qt::black), 1));
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            if (sides & BorderLeft) p->drawLine(r.topLeft(), r.bottomLeft());
            if (sides & BorderTop) p->drawLine(r.topLeft(), r.topRight());
            if (sides & BorderRight) p->drawLine(r.topRight(), r.bottomRight());
            if (sides & BorderBottom) p->drawLine(r.bottomLeft(), r.bottomRight());
        }
        p->restore();
    }

    // The calendar button of a date cell in rectangle r: a square at its right edge.
    static QRect calendarButton(const QRect& r)
    {
        const int side = std::min(r.height(), 18);
        return QRect(r.right() - side + 1, r.top() + (r.height() - side) / 2, side, side);
    }

protected:
    // A number wider than the room its cell gives it (the part shown of a cell at the viewport's
    // edge, a column narrower than it) is never drawn cut: its first digits with an ellipsis
    // ("2.50E…", "2.…") would read as another number. The ellipsis alone stands for it, until the
    // grid scrolls or widens to show it whole (its tip shows it meanwhile).
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        if (numberRoom_.isNull() || o->text.isEmpty())
            return;
        if (!isNumberText(o->text))
            return;
        const QWidget* w = o->widget;
        QStyle* st = w ? w->style() : QApplication::style();
        const int margin = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const int room = numberRoom_.width() - 2 * margin;
        if (o->fontMetrics.horizontalAdvance(o->text) <= room)
            return;
        // A sliver of a column (its edge at the viewport's) with no room for the ellipsis either
        // shows nothing, as a word there shows nothing: a cut ellipsis reads as dots.
        const QString ellipsis(QChar(0x2026));
        o->text = o->fontMetrics.horizontalAdvance(ellipsis) <= room ? ellipsis : QString();
    }

private:
    mutable QRect numberRoom_; // the room of the plain cell painted now
    // A number in any of the signs a session writes (group separators too: 1,234.5).
    static bool isNumberText(const QString& text)
    {
        QString digits = text.trimmed();
        digits.remove(u',').remove(u'.').remove(u' ').remove(QChar(0x00A0));
        double v = 0;
        return valuetext::parseNumber(digits, v);
    }
    // `shown`, when given, stands in the cell's place of its text.
    static void drawText(QPainter* p, const QRect& r, const QModelIndex& i, bool wrap, const QString* shown = nullptr)
    {
        const QVariant f = i.data(Qt::FontRole);
        if (f.canConvert<QFont>())
            p->setFont(f.value<QFont>());
        const QVariant fore = i.data(Qt::ForegroundRole);
        p->setPen(fore.canConvert<QColor>() ? fore.value<QColor>() : QColor(Qt::black));
        int align = i.data(Qt::TextAlignmentRole).toInt();
        if (!align)
            align = Qt::AlignLeft | Qt::AlignVCenter;
        QString text = shown ? *shown : i.data(Qt::DisplayRole).toString();
        int flags = align;
        if (wrap)
            text = wrappedText(p->font(), r.width(), text);
        // A text still wider than its cell starts at the cell's left edge: centred or
        // right-aligned it would lose its first characters.
        if ((align & Qt::AlignHorizontal_Mask) != Qt::AlignLeft
            && p->fontMetrics().boundingRect(r, flags, text).width() > r.width())
            flags = (flags & ~int(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
        p->drawText(r, flags, text);
    }
    // The running-on cell to the left whose text reaches this empty cell.
    static QModelIndex runOwner(const QModelIndex& index)
    {
        const QAbstractItemModel* m = index.model();
        for (int c = index.column() - 1; c >= 0 && c >= index.column() - kOverflowReach; --c) {
            const QModelIndex i = m->index(index.row(), c);
            if (i.data(Qt::DisplayRole).toString().isEmpty() && i.data(GridModel::CellTypeRole).toInt() == 0)
                continue;
            return i.data(GridModel::OverflowRole).toBool() ? i : QModelIndex();
        }
        return {};
    }
    static int runWidth(const QTableView* view, const QModelIndex& from)
    {
        const QAbstractItemModel* m = from.model();
        int w = view->columnWidth(from.column());
        for (int c = from.column() + 1; c < m->columnCount() && c <= from.column() + kOverflowReach; ++c) {
            const QModelIndex i = m->index(from.row(), c);
            if (!i.data(Qt::DisplayRole).toString().isEmpty() || i.data(GridModel::CellTypeRole).toInt() != 0)
                break;
            w += view->columnWidth(c);
        }
        return w;
    }
};
} // namespace

namespace {

// An editor opens with its whole text selected. When a click on a cell opened it, the second
// click of a double-click lands in the new editor: it keeps the whole text selected instead of
// placing the caret or picking one word ("000" of "5,000").
class OpeningDoubleClick : public QObject {
public:
    explicit OpeningDoubleClick(QLineEdit* line) : QObject(line), line_(line)
    {
        opened_.start();
        line->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            && opened_.elapsed() <= QApplication::doubleClickInterval()) {
            line_->selectAll();
            return true;
        }
        return false;
    }

private:
    QLineEdit* line_;
    QElapsedTimer opened_;
};

// Picture cells centre their picture; password cells edit masked; length limits hold while typing.
// The looks of CellPainter with the editing of picture, password and length-limited cells.
class CellKindDelegate : public CellPainter {
public:
    CellKindDelegate(GridModel* model, QWidget* view) : CellPainter(view), model_(model), view_(view) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int c = index.column() + 1, r = index.row() + 1;
        const auto* view = qobject_cast<const GridView*>(option.widget);
        if (!view || !view->ListButtons() || model_->EditKindAt(c, r) != EditKind::List) {
            CellPainter::paint(p, option, index);
            return;
        }
        // A combo box: the choice in the cell's own colours, and the drop-down arrow.
        p->save();
        const QVariant back = index.data(Qt::BackgroundRole);
        p->fillRect(option.rect, back.canConvert<QColor>() ? back.value<QColor>() : option.palette.color(QPalette::Base));
        QStyleOptionComboBox box;
        box.initFrom(option.widget);
        box.rect = option.rect.adjusted(1, 1, -1, -1);
        box.currentText = index.data(Qt::DisplayRole).toString();
        box.editable = false;
        box.frame = true;
        box.state = QStyle::State_Active;
        if (!model_->IsLocked(c, r) && view->isEnabled())
            box.state |= QStyle::State_Enabled;
        else
            box.state &= ~QStyle::State_Enabled;
        const QVariant fore = index.data(Qt::ForegroundRole);
        if (fore.canConvert<QColor>())
            box.palette.setColor(QPalette::ButtonText, fore.value<QColor>());
        const QVariant font = index.data(Qt::FontRole);
        if (font.canConvert<QFont>())
            p->setFont(font.value<QFont>());
        else
            p->setFont(option.font);
        QStyle* st = option.widget->style();
        st->drawComplexControl(QStyle::CC_ComboBox, &box, p, option.widget);
        st->drawControl(QStyle::CE_ComboBoxLabel, &box, p, option.widget);
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int c = index.column() + 1, r = index.row() + 1;
        if (model_->CellTypeAt(c, r) == CellType::CheckBox)
            return nullptr; // turned by a click, never typed into
        switch (model_->EditKindAt(c, r)) {
        case EditKind::List: {
            auto* box = new QComboBox(parent);
            box->addItems(model_->ListItems(c, r));
            box->setEditable(false);
            // A pick counts at once: the sheet follows the chosen item while the list is still
            // open, not only when the editor closes.
            auto* self = const_cast<CellKindDelegate*>(this);
            connect(box, &QComboBox::activated, self, [self, box] { emit self->commitData(box); });
            return box;
        }
        case EditKind::Integer:
        case EditKind::Real: {
            auto* box = new NumberSpinBox(parent);
            box->SetRule(model_->NumberRuleAt(c, r));
            box->setProperty(kCellProperty, QPoint(c, r));
            if (auto* view = qobject_cast<GridView*>(view_.data()))
                connect(box, &NumberSpinBox::KeyRefused, view, [view, c, r, box] { emit view->KeyRefused(c, r, box); });
            if (auto* line = box->findChild<QLineEdit*>())
                new OpeningDoubleClick(line);
            return box;
        }
        case EditKind::Date:
        case EditKind::Time: {
            // Digits and separators only; the model reads the date or time when the edit ends.
            auto* edit = new QLineEdit(parent);
            const QString sep = QRegularExpression::escape(QString(model_->Separator(c, r)));
            // A time's fraction of a second may follow a decimal comma as well as a point.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9/:.,\\- ") + sep + QStringLiteral("]*")), edit));
            edit->setMaxLength(20);
            edit->setProperty(kCellProperty, QPoint(c, r));
            new OpeningDoubleClick(edit);
            return edit;
        }
        case EditKind::Text:
            break;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const int col = index.column() + 1, row = index.row() + 1;
            if (model_->IsPassword(col, row))
                edit->setEchoMode(QLineEdit::Password);
            if (const int limit = model_->MaxLength(col, row); limit > 0)
                edit->setMaxLength(limit);
            new OpeningDoubleClick(edit);
        }
        return w;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const int c = index.column() + 1, r = index.row() + 1;
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentIndex(model_->ListIndex(c, r));
            return;
        }
        if (auto* box = qobject_cast<NumberSpinBox*>(editor)) {
            // A box just opened starts with its whole text selected, as the view's own line
            // editors do however they open: what the user types replaces the number.
            box->SetText(model_->text(c, r));
            if (!box->isVisible())
                box->selectAll();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const int c = index.column() + 1, r = index.row() + 1;
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            model_->UserEdit(c, r, box->currentIndex() < 0 ? QString() : box->currentText());
            return;
        }
        if (auto* box = qobject_cast<NumberSpinBox*>(editor)) {
            // An emptied box empties the cell; the sheet's change handler decides what follows.
            // An entry the cell does not take leaves it as it was, and says so (the keys and the
            // focus leaving the box have told it already, with the box still open).
            const QString typed = box->Text();
            if (!model_->UserEdit(c, r, typed) && !model_->IsLocked(c, r)) {
                const NumberRefusal refusal{typed, model_->NumberRuleAt(c, r), model_->CheckNumberEdit(c, r, typed)};
                if (refusal.why != TypedVerdict::Taken && view_ && !box->property(kToldProperty).toBool())
                    QTimer::singleShot(0, view_.data(), [view = view_, refusal] { ShowNumberRefusal(view, refusal); });
            }
            return;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(editor);
            edit && (model_->EditKindAt(c, r) == EditKind::Date || model_->EditKindAt(c, r) == EditKind::Time)) {
            // Refused when it is no date or time, and said so unless the keys or the focus
            // leaving the box have told it already.
            const QString typed = edit->text();
            if (!model_->UserEdit(c, r, typed) && !model_->IsLocked(c, r) && view_ && !edit->property(kToldProperty).toBool()) {
                const DateTimeRefusal refusal = dateTimeRefusal(c, r, typed);
                QTimer::singleShot(0, view_.data(), [view = view_, refusal] { ShowDateTimeRefusal(view, refusal); });
            }
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Return in an emptied number cell ends the edit with the cell empty, as Tab does, so the
    // sheet's change handler refills it. A number (a date, a time) the cell does not take as
    // typed is refused where the edit would end: the keys that end it leave the box open with
    // the text for mending, the focus going elsewhere closes it with the cell as it was; a
    // message says why.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        QWidget* box = checkedEditor(o);
        if (box && telling_ && e->type() == QEvent::FocusOut)
            return true; // to the message that tells why: the box stays as it is
        if (box && !telling_ && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Escape)
                box->setProperty(kRevertingProperty, true); // the focus leaving it then is no edit
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                if (refuse(box, true))
                    return true;
                if (enter && typedText(box).trimmed().isEmpty()) {
                    emit commitData(box);
                    emit closeEditor(box, QAbstractItemDelegate::SubmitModelCache);
                    return true;
                }
            }
        } else if (box && !telling_ && e->type() == QEvent::FocusOut && leavesBox(box)
                   && !box->property(kRevertingProperty).toBool()) {
            // Another window taking the activation (a message, another program) ends no edit: a
            // number the cell does not take stays in its box until the user comes back to it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            if ((reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && !takes(box))
                return true;
            // A click elsewhere moved the focus: after the message the click is not carried out
            // (the button it pressed would stay down, its release gone to the message).
            const bool click = reason == Qt::MouseFocusReason;
            if (refuse(box, false)) {
                if (click)
                    swallowPressUnderWay();
                emit closeEditor(box, QAbstractItemDelegate::RevertModelCache);
                return true;
            }
        }
        return CellPainter::eventFilter(o, e);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        CellPainter::initStyleOption(option, index);
        if (model_->Picture(index.column() + 1, index.row() + 1) > 0 && option->text.isEmpty()) {
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->displayAlignment = Qt::AlignCenter;
        }
    }

private:
    // The editor whose text the cell checks where the edit ends: a number box, or the line edit
    // of a date or time cell; nothing for other editors.
    static QWidget* checkedEditor(QObject* o)
    {
        if (auto* box = qobject_cast<NumberSpinBox*>(o))
            return box;
        auto* edit = qobject_cast<QLineEdit*>(o);
        return edit && edit->property(kCellProperty).isValid() ? edit : nullptr;
    }
    static QString typedText(const QWidget* box)
    {
        if (const auto* number = qobject_cast<const NumberSpinBox*>(box))
            return number->Text();
        const auto* edit = qobject_cast<const QLineEdit*>(box);
        return edit ? edit->text() : QString();
    }
    DateTimeRefusal dateTimeRefusal(int col, int row, const QString& typed) const
    {
        return {typed, model_->EditKindAt(col, row) == EditKind::Date, model_->DateTimeFormText(col, row)};
    }
    // The focus goes to a widget outside the box (not to its own line edit or arrows).
    static bool leavesBox(const QWidget* box)
    {
        for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == box)
                return false;
        return true;
    }
    // The mouse press whose focus change is being handled goes no further: it is delivered
    // after this returns, through the application's event filters, in the same dispatch.
    static void swallowPressUnderWay()
    {
        struct Swallow : QObject {
            bool eventFilter(QObject*, QEvent* e) override
            {
                return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
            }
        };
        auto* swallow = new Swallow;
        qApp->installEventFilter(swallow);
        QTimer::singleShot(0, swallow, [swallow] {
            qApp->removeEventFilter(swallow);
            swallow->deleteLater();
        });
    }
    // Whether the box's cell takes the text the box holds.
    bool takes(const QWidget* box) const
    {
        const QPoint cell = box->property(kCellProperty).toPoint();
        const QString typed = typedText(box);
        if (qobject_cast<const NumberSpinBox*>(box))
            return model_->CheckNumberEdit(cell.x(), cell.y(), typed) == TypedVerdict::Taken;
        return model_->TakesDateTimeEdit(cell.x(), cell.y(), typed);
    }
    // When the box's cell does not take its text: tells the user (a message over the grid), and
    // with `keepOpen` gives the box the focus again with its text selected. True when refused.
    // The focus leaving a box whose text was told already (Return refused it, then a click
    // elsewhere) closes it without telling it again.
    bool refuse(QWidget* box, bool keepOpen)
    {
        if (takes(box))
            return false;
        const QPoint cell = box->property(kCellProperty).toPoint();
        const QString typed = typedText(box);
        const QVariant told = box->property(kToldTextProperty);
        if (!keepOpen && told.isValid() && told.toString() == typed)
            return true;
        const QPointer<QWidget> alive(box);
        box->setProperty(kToldProperty, true);
        box->setProperty(kToldTextProperty, typed);
        telling_ = true;
        if (qobject_cast<const NumberSpinBox*>(box))
            ShowNumberRefusal(view_, {typed, model_->NumberRuleAt(cell.x(), cell.y()),
                                      model_->CheckNumberEdit(cell.x(), cell.y(), typed)});
        else
            ShowDateTimeRefusal(view_, dateTimeRefusal(cell.x(), cell.y(), typed));
        telling_ = false;
        if (keepOpen && alive) {
            alive->setFocus(Qt::OtherFocusReason);
            if (auto* number = qobject_cast<NumberSpinBox*>(alive.data()))
                number->selectAll();
            else if (auto* edit = qobject_cast<QLineEdit*>(alive.data()))
                edit->selectAll();
        }
        return true;
    }

    static constexpr const char* kCellProperty = "gridCell";
    static constexpr const char* kToldProperty = "gridRefusalTold";
    static constexpr const char* kToldTextProperty = "gridRefusalToldText";
    static constexpr const char* kRevertingProperty = "gridReverting";
    GridModel* model_;
    QPointer<QWidget> view_;
    bool telling_ = false;
};

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent), model_(new GridModel(this))
{
    setHorizontalHeader(new TitleHeader(Qt::Horizontal, this));
    setModel(model_);
    setItemDelegate(new CellKindDelegate(model_, this));
    // A model reset (a batch of edits ending) rebuilds the rows: hidden ones stay hidden.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (int r : hiddenRows_)
            if (r > 0 && r <= model_->MaxRows())
                setRowHidden(r - 1, true);
    });
    setSelectionBehavior(SelectItems);
    setSelectionMode(ContiguousSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->setSectionsClickable(false); // no row/column selection by headers
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SetRowHeights(12);
    setWordWrap(false);
    connect(model_, &GridModel::Change, this, &GridView::Change);
    connect(model_, &GridModel::ListPicked, this, &GridView::ListPicked);
    connect(model_, &GridModel::CheckClick, this, &GridView::CheckClick);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        const int c = i.column() + 1, r = i.row() + 1;
        if (model_->CellTypeAt(c, r) == CellType::CheckBox)
            model_->ClickCheck(c, r);
        else if (model_->EditKindAt(c, r) != EditKind::Text && !model_->IsLocked(c, r))
            edit(i); // lists and spins open at the first click
        emit Click(c, r);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                emit LeaveCell(before.isValid() ? before.column() + 1 : 0, before.isValid() ? before.row() + 1 : 0,
                               now.isValid() ? now.column() + 1 : 0, now.isValid() ? now.row() + 1 : 0);
            });
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    if (auto* corner = findChild<QAbstractButton*>()) {
        corner->installEventFilter(this);
        connect(model_, &GridModel::CornerChanged, corner, qOverload<>(&QWidget::update));
        connect(model_, &QAbstractItemModel::modelReset, corner, qOverload<>(&QWidget::update));
    }
    viewport()->installEventFilter(this);
    viewport()->setMouseTracking(true);
    tipTimer_.setSingleShot(true);
    connect(&tipTimer_, &QTimer::timeout, this, &GridView::showTip);
}

GridView::~GridView() = default;

// ---- sizes ----------------------------------------------------------------------------------

double GridView::unitPixels() const { return std::max(1, fontMetrics().averageCharWidth()); }

void GridView::SetColWidth(int col, double units)
{
    fittedUnshown_.erase(col); // a width its owner chose stands
    int px = int(std::nearbyint(units * unitPixels()));
    if (col == 0)
        verticalHeader()->setFixedWidth(px);
    else if (col <= model_->MaxCols())
        setColumnWidth(col - 1, px);
    syncFrozenColumns();
}

int GridView::WidthForAllColumns() const
{
    const QHeaderView* rows = verticalHeader();
    int w = 0;
    if (!rows->isHidden())
        w += rows->minimumWidth() == rows->maximumWidth() ? rows->minimumWidth() : rows->sizeHint().width();
    for (int c = 0; c < model_->MaxCols(); ++c)
        w += columnWidth(c);
    return w + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

double GridView::ColWidth(int col) const
{
    int px = col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
    return px / unitPixels();
}

void GridView::SetRowHeights(double points)
{
    rowPoints_ = points;
    int px = std::max(1, int(std::nearbyint(points * logicalDpiY() / 72.0)));
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(px);
    if (frozenView_)
        frozenView_->verticalHeader()->setDefaultSectionSize(px);
}

int GridView::RowHeightPixels() const { return verticalHeader()->defaultSectionSize(); }

void GridView::SetRowHeight(int row, double points)
{
    if (row < 1 || row > model_->MaxRows())
        return;
    const int px = std::max(1, int(std::nearbyint(points * logicalDpiY() / 72.0)));
    verticalHeader()->resizeSection(row - 1, px);
}

double GridView::RowHeight(int row) const
{
    if (row < 1 || row > model_->MaxRows())
        return 0;
    return verticalHeader()->sectionSize(row - 1) * 72.0 / logicalDpiY();
}

QStringList GridView::cellLines(int col, int row) const
{
    if (col < 1 || col > model_->MaxCols() || row < 1 || row > model_->MaxRows())
        return {};
    QString t;
    model_->GetText(col, row, t);
    if (t.isEmpty())
        return {};
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
}

QFont GridView::cellFont(int col, int row) const
{
    return model_->CellFont(col, row).value_or(model_->DefaultFont()).resolve(font());
}

bool GridView::TextShownWhole(int col, int row) const
{
    const QFontMetrics fm(cellFont(col, row));
    const int room = columnWidth(col - 1) - 2 * kTextMargin;
    for (const QString& line : cellLines(col, row))
        if (fm.horizontalAdvance(line) > room)
            return false;
    return true;
}

bool GridView::TextSeenWhole(int col, int row) const
{
    const QStringList lines = cellLines(col, row);
    if (lines.isEmpty())
        return true;
    const QModelIndex i = model_->index(row - 1, col - 1);
    const QRect port = viewport()->rect();
    const QRect cell = visualRect(i);
    if (!isVisible() || !cell.intersects(port))
        return true; // nothing of it shows, nothing shows cut
    // Measured as the cell painter lays the text out: in the part of the cell it gives the text.
    const QRect room = textRoom(cell, port).adjusted(kTextMargin, 0, -kTextMargin, 0);
    const QFontMetrics fm(cellFont(col, row));
    const int align = i.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask;
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        if (w > room.width())
            return false; // drawn with its ellipsis
        const int left = align & Qt::AlignRight ? room.right() + 1 - w
                         : align & Qt::AlignHCenter ? room.left() + (room.width() - w) / 2
                                                    : room.left();
        if (left < port.left() || left + w > port.right() + 1)
            return false; // beyond the edge of what the grid shows
    }
    return true;
}

double GridView::MaxTextRowHeight(int row) const
{
    int tallest = 0;
    std::optional<QFontMetrics> metrics;
    QFont metricsFont;
    for (int col = 1; col <= model_->MaxCols(); ++col) {
        QString t;
        model_->GetText(col, row, t);
        const bool box = model_->CellTypeAt(col, row) == CellType::CheckBox;
        if (t.isEmpty() && !box)
            continue;
        // Measured in the font the cell is drawn in: what the cell's font leaves unset comes
        // from the view's.
        const QFont font = model_->CellFont(col, row).value_or(model_->DefaultFont()).resolve(this->font());
        // Most cells of a row share one or two fonts: measure with the metrics already made.
        if (!metrics || font != metricsFont) {
            metricsFont = font;
            metrics.emplace(font);
        }
        const QFontMetrics& fm = *metrics;
        int h = fm.height();
        if (!box && model_->WordWrap(col, row)) {
            const int w = std::max(1, columnWidth(col - 1) - 2 * kTextMargin);
            h = fm.boundingRect(QRect(0, 0, w, 1 << 20), Qt::AlignLeft, wrappedText(font, w, t)).height();
        } else if (!box) {
            h = fm.height() * int(t.count(u'\n') + 1);
        }
        tallest = std::max(tallest, h + 4);
    }
    return tallest * 72.0 / logicalDpiY();
}

void GridView::FitRowHeights()
{
    const QFontMetrics header(verticalHeader()->font());
    for (int row = 1; row <= model_->MaxRows(); ++row) {
        double points = MaxTextRowHeight(row);
        const QString label = model_->text(0, row);
        if (!label.isEmpty())
            points = std::max(points, (header.height() * int(label.count(u'\n') + 1) + 4) * 72.0 / logicalDpiY());
        if (points > 0)
            SetRowHeight(row, points);
    }
}

void GridView::SetHeaderRowHeight(double points)
{
    const int px = std::max(0, int(std::nearbyint(points * logicalDpiY() / 72.0)));
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setFixedHeight(px);
}

double GridView::ColWidthTwips(int col) const
{
    if (col < 0 || col > model_->MaxCols())
        return 0;
    const int px = col == 0 ? verticalHeader()->width() : columnWidth(col - 1);
    return px * 1440.0 / logicalDpiX();
}

double GridView::RowHeightTwips(int row) const
{
    if (row < 0 || row > model_->MaxRows())
        return 0;
    // A row of its own height (a fitted one) prints at that height, as it shows.
    const int px = row == 0 ? std::max(horizontalHeader()->height(), horizontalHeader()->sizeHint().height())
                   : verticalHeader()->isSectionHidden(row - 1) ? RowHeightPixels()
                                                                 : verticalHeader()->sectionSize(row - 1);
    return px * 1440.0 / logicalDpiY();
}

int GridView::widestText(int col, bool withTitle) const
{
    // Each text in the font it is drawn with: the header's, and the cells' own (which may be
    // larger than the grid's, as a 12-point readout is).
    const QFontMetrics headerFm(col == 0 ? verticalHeader()->font() : horizontalHeader()->font());
    const QFontMetrics cellFm(col == 0 ? verticalHeader()->font() : model_->DefaultFont().resolve(font()));
    int widest = 0;
    auto measureWith = [&](const QFontMetrics& fm, const QString& t) {
        for (const QString& line : t.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
    };
    if (withTitle && col > 0)
        measureWith(headerFm, model_->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString());
    model_->ForEachLoadedText(col, [&](const QString& t) { measureWith(cellFm, t); });
    return widest;
}

void GridView::FitColumnWidth(int col, double minUnits)
{
    if (col < 0 || col > model_->MaxCols())
        return;
    int want = widestText(col, true) + kCellPadding;
    // As WidenToCellTexts: a text wider than the grid shows beside its row headers keeps its
    // ellipsis (its whole value in its tip) rather than making a column no one sees whole,
    // which a print would take as it is.
    if (col >= 1 && isVisible())
        want = std::min(want, viewport()->width());
    SetColWidth(col, std::max(want / unitPixels(), minUnits));
    if (col >= 1 && !isVisible())
        fittedUnshown_[col] = int(std::nearbyint(minUnits * unitPixels()));
    else
        fittedUnshown_.erase(col);
}

void GridView::WidenToCellTexts(int col, bool withTitle)
{
    if (col < 1 || col > model_->MaxCols())
        return;
    const int widest = widestText(col, withTitle);
    if (widest <= 0)
        return;
    int want = widest + kCellPadding;
    // Never past what the grid shows beside its row headers: the part beyond would be cut at
    // the viewport's edge, the last digits of a right-aligned number with it. A text wider than
    // that keeps its ellipsis. A grid not shown has no such width yet.
    if (isVisible())
        want = std::min(want, viewport()->width());
    if (columnWidth(col - 1) < want) {
        setColumnWidth(col - 1, want);
        syncFrozenColumns();
    }
}

void GridView::FitAllColumns(double minUnits)
{
    RedrawGuard g(*this);
    for (int c = 1; c <= model_->MaxCols(); ++c)
        FitColumnWidth(c, minUnits);
}

// ---- hidden rows and columns, frozen column -------------------------------------------------

void GridView::SetColHidden(int col, bool hidden)
{
    if (col == 0) {
        verticalHeader()->setVisible(!hidden);
    } else if (col <= model_->MaxCols()) {
        setColumnHidden(col - 1, hidden);
    } else {
        return;
    }
    if (hidden)
        hiddenCols_.insert(col);
    else
        hiddenCols_.erase(col);
    syncFrozenColumns();
}

bool GridView::ColHidden(int col) const { return hiddenCols_.count(col) > 0; }

void GridView::SetRowHidden(int row, bool hidden)
{
    if (row == 0) {
        horizontalHeader()->setVisible(!hidden);
    } else if (row <= model_->MaxRows()) {
        setRowHidden(row - 1, hidden);
        if (frozenView_)
            frozenView_->setRowHidden(row - 1, hidden);
    } else {
        // A row beyond a shrunk grid can still be shown again: it must not come back hidden.
        if (!hidden)
            hiddenRows_.erase(row);
        return;
    }
    if (hidden)
        hiddenRows_.insert(row);
    else
        hiddenRows_.erase(row);
}

bool GridView::RowHidden(int row) const { return hiddenRows_.count(row) > 0; }

void GridView::ClearHiddenRows()
{
    for (int r : std::set<int>(hiddenRows_))
        SetRowHidden(r, false);
}

void GridView::SetFrozenCols(int n)
{
    frozen_ = n > 0;
    if (frozen_ && !frozenView_) {
        // A second view over the same model and selection shows column 1 above the first.
        frozenView_ = new QTableView(this);
        frozenView_->setModel(model_);
        frozenView_->setSelectionModel(selectionModel());
        frozenView_->setSelectionMode(selectionMode());
        frozenView_->setFocusPolicy(Qt::NoFocus);
        frozenView_->verticalHeader()->hide();
        frozenView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Rows lower than the font's own minimum must stay level with the rows beside them.
        frozenView_->verticalHeader()->setMinimumSectionSize(1);
        frozenView_->verticalHeader()->setDefaultSectionSize(RowHeightPixels());
        frozenView_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozenView_->horizontalHeader()->setSectionsClickable(false);
        frozenView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozenView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozenView_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
        frozenView_->setWordWrap(false);
        for (int r : hiddenRows_)
            if (r > 0)
                frozenView_->setRowHidden(r - 1, true);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozenView_->verticalScrollBar(), &QScrollBar::setValue);
        connect(frozenView_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            if (logical == 0 && frozenView_) {
                frozenView_->setColumnWidth(0, size);
                layoutFrozen();
            }
        });
        connect(frozenView_, &QTableView::clicked, this, [this](const QModelIndex& i) {
            emit Click(i.column() + 1, i.row() + 1);
        });
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { syncFrozenColumns(); });
    }
    if (frozenView_) {
        frozenView_->setVisible(frozen_);
        syncFrozenColumns();
    }
}

void GridView::syncFrozenColumns()
{
    if (!frozenView_ || !frozen_)
        return;
    bool show = model_->MaxCols() >= 1 && !ColHidden(1);
    frozenView_->setVisible(show);
    for (int c = 0; c < model_->columnCount(); ++c)
        frozenView_->setColumnHidden(c, c != 0);
    if (model_->columnCount() > 0)
        frozenView_->setColumnWidth(0, columnWidth(0));
    layoutFrozen();
}

void GridView::layoutFrozen()
{
    if (!frozenView_ || !frozen_)
        return;
    int x = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    frozenView_->setGeometry(x, frameWidth(), columnWidth(0) + 1,
                             viewport()->height() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0));
    frozenView_->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
    frozenView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
}

void GridView::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    layoutFrozen();
}

void GridView::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    // A column fitted before the grid showed is bounded now as it would have been then.
    const int most = viewport()->width();
    bool narrowed = false;
    for (const auto& [col, least] : std::exchange(fittedUnshown_, {}))
        if (col <= model_->MaxCols() && most > 0 && columnWidth(col - 1) > std::max(most, least)) {
            setColumnWidth(col - 1, std::max(most, least));
            narrowed = true;
        }
    if (narrowed)
        syncFrozenColumns();
}

namespace {
int& geometryBatchDepth()
{
    static int depth = 0;
    return depth;
}
QList<QPointer<GridView>>& geometryPending()
{
    static QList<QPointer<GridView>> pending;
    return pending;
}
} // namespace

GridView::GeometryBatch::GeometryBatch() { ++geometryBatchDepth(); }

GridView::GeometryBatch::~GeometryBatch()
{
    if (--geometryBatchDepth() > 0)
        return;
    const QList<QPointer<GridView>> pending = std::exchange(geometryPending(), {});
    for (const QPointer<GridView>& v : pending)
        if (v)
            v->updateGeometries();
}

void GridView::updateGeometries()
{
    if (geometryBatchDepth() > 0) {
        if (!geometryPending().contains(this))
            geometryPending().append(this);
        return;
    }
    QTableView::updateGeometries();
    layoutFrozen();
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // A title laid out in the part of its column shown moves with that part: the header is
    // drawn again, not shifted.
    if (dx != 0)
        horizontalHeader()->viewport()->update();
    if (frozenView_ && frozen_)
        frozenView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridView::SetGrayAreaColor(const QColor& c)
{
    grayArea_ = c;
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, c);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
}

// ---- redraw ---------------------------------------------------------------------------------

void GridView::SetReDraw(bool on)
{
    redrawOff_ = !on;
    applyRedraw();
}

void GridView::hold(int d)
{
    holds_ = std::max(0, holds_ + d);
    applyRedraw();
}

void GridView::applyRedraw()
{
    bool on = ReDraw();
    if (updatesEnabled() == on)
        return;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

// ---- state ----------------------------------------------------------------------------------

QByteArray GridView::SaveState() const
{
    LeWriter w;
    binio::putMagic(w, kMagic, kVersion);
    // The fonts as this view draws them: a font read back sets every attribute, so one that left
    // the family to the view would come back in another.
    const QFont drawnOver = font();
    QByteArray m = model_->SaveState(&drawnOver);
    w.u32(uint32_t(m.size()));
    w.bytes(binio::span(m));
    w.u8(frozen_ ? 1 : 0);
    w.f64(rowPoints_);
    w.u8(grayArea_.isValid() ? 1 : 0);
    w.u32(grayArea_.rgba());
    w.u8(selectionMode() == NoSelection ? 0 : 1);
    w.u32(uint32_t(model_->MaxCols() + 1));
    for (int c = 0; c <= model_->MaxCols(); ++c)
        w.f64(ColWidth(c));
    w.u32(uint32_t(hiddenCols_.size()));
    for (int c : hiddenCols_)
        w.u32(uint32_t(c));
    w.u32(uint32_t(hiddenRows_.size()));
    for (int r : hiddenRows_)
        w.u32(uint32_t(r));
    const QHeaderView* top = horizontalHeader();
    w.f64(top->minimumHeight() == top->maximumHeight() ? top->height() * 72.0 / logicalDpiY() : 0.0);
    std::vector<std::pair<int, double>> own;
    for (int r = 1; r <= model_->MaxRows(); ++r)
        if (!verticalHeader()->isSectionHidden(r - 1)
            && verticalHeader()->sectionSize(r - 1) != verticalHeader()->defaultSectionSize())
            own.emplace_back(r, RowHeight(r));
    w.u32(uint32_t(own.size()));
    for (const auto& [row, points] : own) {
        w.u32(uint32_t(row));
        w.f64(points);
    }
    return binio::toBytes(w);
}

bool GridView::RestoreState(const QByteArray& data)
{
    GridModel probe;
    std::vector<double> widths;
    std::vector<int> hcols, hrows;
    bool frozen, block, grayValid;
    double rowPoints, headerPoints = 0;
    std::vector<std::pair<int, double>> own;
    QRgb gray;
    QByteArray m;
    try {
        LeReader r(binio::span(data));
        const auto magic = r.bytes(4);
        const uint32_t version = r.u32();
        if (!std::equal(magic.begin(), magic.end(), kMagic) || version < 1 || version > kVersion)
            return false;
        uint32_t n = r.u32();
        if (n > r.remaining())
            return false;
        auto mb = r.bytes(n);
        m = QByteArray(reinterpret_cast<const char*>(mb.data()), qsizetype(n));
        if (!probe.RestoreState(m))
            return false;
        frozen = r.u8() != 0;
        rowPoints = r.f64();
        if (!(rowPoints >= 0 && rowPoints <= 1000))
            return false;
        grayValid = r.u8() != 0;
        gray = r.u32();
        block = r.u8() != 0;
        uint32_t nw = r.u32();
        if (nw != uint32_t(probe.MaxCols() + 1) || nw > r.remaining() / 8)
            return false;
        for (uint32_t i = 0; i < nw; ++i) {
            double u = r.f64();
            if (!(u >= 0 && u <= 10000))
                return false;
            widths.push_back(u);
        }
        for (auto* list : {&hcols, &hrows}) {
            uint32_t k = r.u32();
            if (k > r.remaining() / 4)
                return false;
            int limit = list == &hcols ? probe.MaxCols() : probe.MaxRows();
            for (uint32_t i = 0; i < k; ++i) {
                uint32_t v = r.u32();
                if (v > uint32_t(limit))
                    return false;
                list->push_back(int(v));
            }
        }
        if (version >= 2) {
            headerPoints = r.f64();
            if (!(headerPoints >= 0 && headerPoints <= 1000))
                return false;
            const uint32_t k = r.u32();
            if (k > uint32_t(probe.MaxRows()) || k > r.remaining() / 12)
                return false;
            for (uint32_t i = 0; i < k; ++i) {
                const uint32_t row = r.u32();
                const double points = r.f64();
                if (row < 1 || row > uint32_t(probe.MaxRows()) || !(points > 0 && points <= 1000))
                    return false;
                own.emplace_back(int(row), points);
            }
        }
        if (r.remaining() != 0)
            return false;
    } catch (const ShortRead&) {
        return false;
    }
    RedrawGuard g(*this);
    model_->RestoreState(m);
    for (int c : std::set<int>(hiddenCols_))
        SetColHidden(c, false);
    for (int r : std::set<int>(hiddenRows_))
        SetRowHidden(r, false);
    SetRowHeights(rowPoints);
    for (const auto& [row, points] : own)
        SetRowHeight(row, points);
    if (headerPoints > 0)
        SetHeaderRowHeight(headerPoints);
    if (grayValid)
        SetGrayAreaColor(QColor::fromRgba(gray));
    SetBlockSelection(block);
    for (size_t c = 0; c < widths.size(); ++c)
        SetColWidth(int(c), widths[c]);
    for (int c : hcols)
        SetColHidden(c, true);
    for (int r : hrows)
        SetRowHidden(r, true);
    SetFrozenCols(frozen ? 1 : 0);
    return true;
}

} // namespace platform
