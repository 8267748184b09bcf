#include "platform/ui/digitbox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace platform {

DigitBox::DigitBox(QWidget* parent) : QLineEdit(parent)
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
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Enter would otherwise reach the dialog's default button; pasting goes only by the menu.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || e->matches(QKeySequence::Paste)
        || (key == Qt::Key_Insert && (mods & Qt::ShiftModifier)) || (key == Qt::Key_V && (mods & Qt::ControlModifier))) {
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
        refusing_ = false;
    const QString t = e->text();
    if (!t.isEmpty() && t[0].unicode() >= 32 && t[0] != QChar(127) && !(mods & Qt::ControlModifier)) {
        const bool digits = std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (refusing_ || !digits) {
            // Digits before the refused character end the entry; with none before it the
            // digits still to come make the whole number.
            const int before = hasSelectedText() ? selectionStart() : cursorPosition();
            refusing_ = refusing_ || before > 0;
            e->accept();
            emit Refused();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void DigitBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    emit GotFocus();
}

void DigitBox::focusOutEvent(QFocusEvent* e)
{
    refusing_ = false;
    QLineEdit::focusOutEvent(e);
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
