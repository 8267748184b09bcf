#pragma once
// A text box that takes digits only: typing keeps 0-9 and the control keys, Enter, Ctrl+V and
// Shift+Insert do nothing, and a validator refuses any other way in (context-menu paste, middle
// click, drop) that would bring a non-digit. A typed character it drops is told by Refused, so
// the owner can say why. Once a character is dropped after digits, the box takes no more typed
// characters until the user deletes one or leaves the box, so digits from both sides of a
// refused one ("2.5") never join into a number the user did not type. Ranges and what a value means are
// the owner's.
#include <QLineEdit>

namespace platform {

class DigitBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitBox(QWidget* parent = nullptr);
    // The leading whole number of the trimmed text; false when there is none.
    bool Value(int& value) const;

signals:
    void GotFocus();
    // A typed character was dropped: one other than a digit (a decimal sign, a letter), or any
    // typed after it before a deletion.
    void Refused();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool refusing_ = false;
};

// The focus rectangle of a dialog: an outline laid over the control that has the focus; it
// lets clicks through to the control below.
class FocusMark : public QWidget {
public:
    explicit FocusMark(QWidget* parent);
    // Lays the outline exactly over `w` (a sibling) and shows it in front.
    void Cover(const QWidget* w);

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace platform
