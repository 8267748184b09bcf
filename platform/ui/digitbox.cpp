#include "platform/ui/digitbox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QString>
#include <QValidator>

#include <algorithm>

namespace platform {

WholeNumberKeys::WholeNumberKeys(QLineEdit* box) : QObject(box), box_(box)
{
    box->installEventFilter(this);
    // A dropped character changes neither the text nor the caret nor the selection; whatever
    // changes one of them (a key taken, a deletion, a caret key, a selection, a paste, the
    // program) starts a new entry.
    connect(box, &QLineEdit::textChanged, this, [this] { newEntry(); });
    connect(box, &QLineEdit::cursorPositionChanged, this, [this] { newEntry(); });
    connect(box, &QLineEdit::selectionChanged, this, [this] { newEntry(); });
}

void WholeNumberKeys::SetRange(int low, int high)
{
    ranged_ = true;
    low_ = low;
    high_ = high;
}

void WholeNumberKeys::newEntry()
{
    refusing_ = droppedDigit_ = false;
    cut_.clear();
}

QString WholeNumberKeys::withTyped(const QString& typed) const
{
    QString t = box_->text();
    const bool selected = box_->hasSelectedText();
    const int at = selected ? box_->selectionStart() : box_->cursorPosition();
    if (selected)
        t.remove(at, box_->selectedText().size());
    t.insert(at, typed);
    return t;
}

bool WholeNumberKeys::takes(const QString& t) const
{
    if (t.size() > box_->maxLength())
        return false;
    if (!ranged_)
        return true;
    const QString lead = t.trimmed();
    int n = 0;
    while (n < lead.size() && lead[n] >= u'0' && lead[n] <= u'9')
        ++n;
    // More digits than any whole number of the range holds are past it.
    if (n > 18)
        return false;
    const qint64 v = lead.left(n).toLongLong();
    return v >= low_ && v <= high_;
}

void WholeNumberKeys::refuse(Why why, const QString& typed)
{
    if (!refusing_)
        why_ = why;
    else if (!cut_.isEmpty()) {
        cut_.insert(cutAt_, typed);
        cutAt_ += int(typed.size());
    }
    emit Refused(why_);
}

void WholeNumberKeys::paste()
{
    // A paste is a new entry, taken or not: it neither joins a refused entry nor keeps one cut.
    newEntry();
    // A number copied from a list or a sheet comes with its line end.
    const QString pasted = QGuiApplication::clipboard()->text().trimmed();
    if (pasted.isEmpty())
        return;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const bool digits = std::all_of(pasted.begin(), pasted.end(), isDigit);
    const bool standIn = standsIn_ && standsIn_();
    QString after = standIn ? pasted : withTyped(pasted);
    if (pastesOnly_ && (digits || std::none_of(pasted.begin(), pasted.end(), isDigit))) {
        // A box that corrects its text as it changes takes digits alone, and a text with no
        // digit, as if typed in one go: its own rules make a number over its top the top and a
        // word, of any length, its lowest number. Only digits the box cannot hold at all are
        // refused. Digits mixed with anything else ("2.5", "-5") would become a number nobody
        // pasted, and are refused below.
        if (digits && after.size() > box_->maxLength()) {
            emit Refused(Why::OutOfRange);
            return;
        }
        if (standIn)
            box_->selectAll();
        box_->insert(pasted);
        return;
    }
    if (!digits) {
        emit Refused(Why::NotADigit);
        return;
    }
    // Judged as the box would hold it: cut to its length first, "2.5" or "12" after "1" would
    // stand for a number the user never pasted.
    int at = 0;
    const QValidator* v = box_->validator();
    if (!takes(after) || (noLeadingZero_ && after.size() > 1 && after.startsWith(u'0'))
        || (v && v->validate(after, at) == QValidator::Invalid)) {
        emit Refused(Why::OutOfRange);
        return;
    }
    if (standIn)
        box_->selectAll();
    box_->insert(pasted);
}

void WholeNumberKeys::showMenu(const QPoint& globalPos)
{
    QMenu* menu = box_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste is the action that pastes into the box (the toolkit connects it by name
    // or by member): it pastes here instead, once the menu is gone, whose going would take away
    // the tip of a refusal shown before.
    for (QAction* a : menu->actions())
        if (disconnect(a, SIGNAL(triggered()), box_, SLOT(paste())) || disconnect(a, &QAction::triggered, box_, &QLineEdit::paste))
            connect(a, &QAction::triggered, this, [this, menu] {
                connect(menu, &QObject::destroyed, this, [this] { paste(); }, Qt::QueuedConnection);
            });
    menu->popup(globalPos);
}

bool WholeNumberKeys::eventFilter(QObject* o, QEvent* e)
{
    if (o != box_)
        return QObject::eventFilter(o, e);
    if (e->type() == QEvent::ContextMenu) {
        showMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
    }
    // Leaving the box or clicking in it starts a new entry; the entry a digit past the range
    // cut stays known until the box changes, for the owner's OK.
    if (e->type() == QEvent::FocusOut || e->type() == QEvent::MouseButtonPress) {
        refusing_ = droppedDigit_ = false;
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->matches(QKeySequence::Paste) || (k->key() == Qt::Key_Insert && k->modifiers() == Qt::ShiftModifier)) {
        if (!box_->isReadOnly())
            paste();
        return true;
    }
    if (pastesOnly_)
        return false;
    if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
        newEntry();
        return false;
    }
    const QString t = k->text();
    if (t.isEmpty() || t[0].unicode() < 32 || t[0] == QChar(127) || (k->modifiers() & Qt::ControlModifier))
        return false;
    const int before = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
    const bool digits = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (refusing_) {
        refuse(why_, t);
        return true;
    }
    if (!digits) {
        // Digits before the dropped character end the entry; with none before it the digits
        // still to come make the whole number.
        refuse(Why::NotADigit, t);
        refusing_ = before > 0 || droppedDigit_;
        return true;
    }
    const QString after = withTyped(t);
    if (noLeadingZero_ && after.size() > 1 && after.startsWith(u'0'))
        return true;
    if (!takes(after)) {
        refuse(Why::OutOfRange, t);
        // A digit dropped behind others ends the entry and cuts the number typed; one dropped
        // at the start is a leading zero or a first digit out of the range, after which only a
        // non-digit ends it.
        refusing_ = before > 0;
        droppedDigit_ = true;
        if (refusing_) {
            cut_ = after;
            cutAt_ = before + int(t.size());
        }
        return true;
    }
    return false;
}

DigitBox::DigitBox(QWidget* parent) : QLineEdit(parent), keys_(new WholeNumberKeys(this))
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

bool DigitBox::Value(int& value) const
{
    const QString t = text().trimmed();
    int n = 0;
    while (n < t.size() && n < 9 && t[n].isDigit())
        ++n;
    if (n == 0)
        return false;
    value = t.left(n).toInt();
    return true;
}

void DigitBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Enter would otherwise reach the dialog's default button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DigitBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    emit GotFocus();
}

FocusMark::FocusMark(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void FocusMark::Cover(const QWidget* w)
{
    if (!w)
        return;
    setGeometry(w->geometry());
    show();
    raise();
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

} // namespace platform
