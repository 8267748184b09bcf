#pragma once
// The typing rules of a whole-number box, and a text box that keeps them.
#include <QLineEdit>
#include <QObject>
#include <QPoint>

#include <functional>
#include <utility>

namespace platform {

// The keys of a whole-number box. Typing keeps the digits 0-9 and the control keys; a typed
// character is dropped, and told by Refused with the reason, when it is not a digit, when it
// would make the text longer than the box's maximum length, or when it would take the box's
// leading number outside the range its owner gives. Once a character is dropped after digits
// (those in the box before the caret, or a digit itself dropped), the box takes no more typed
// characters where it dropped it, so digits from both sides of a dropped character ("2.5",
// "150.5", "90" in a box of 1 to 59) never join into a number the user did not type. Whatever
// the user does next to the text starts a new entry, as in any box: a deletion, a caret key, a
// selection (Ctrl+A, Shift and a caret key, the mouse), a click, a paste, leaving the box; what
// is typed then replaces the selection or goes in at the caret. Leading zeros dropped from an
// empty box ("007" in a box of 1 to 59) are only zeros: the digits after them still make the
// number. A paste (the box's menu, Ctrl+V, Shift+Insert) is judged whole, as one entry: the
// text pasted goes in at the caret or over the selection when it is digits alone and the box
// takes the result (its length, range and leading-zero rule, its validator); else nothing of it
// goes in and Refused says why. Other ways in (a drop, a text set by the program) are the owner's.
// A box whose owner judges typed keys by rules of its own (a box that corrects its text as it
// changes) has its pastes alone judged here: digits alone, or a text without a digit, go in as
// if typed in one go for the owner's rules to correct (over the top becomes the top, a word of
// any length the lowest number), digits only when the box can hold them; digits mixed with other
// characters are refused.
class WholeNumberKeys : public QObject {
    Q_OBJECT
public:
    enum class Why { NotADigit, OutOfRange };
    // Watches the keys of `box`, whose child it becomes.
    explicit WholeNumberKeys(QLineEdit* box);
    // The whole numbers the box takes: a digit that takes its leading number outside them is
    // dropped. Without a range only the box's maximum length limits the digits.
    void SetRange(int low, int high);
    bool HasRange() const { return ranged_; }
    int Low() const { return low_; }
    int High() const { return high_; }
    // Drops, without a word, a digit that would stand after a leading zero ("05"): a box whose
    // zero is a number of its own (a margin of 0) but takes no zero before other digits.
    void RefuseLeadingZeros() { noLeadingZero_ = true; }
    // Leaves the typed keys to the box's owner; the menu's Paste, Ctrl+V and Shift+Insert are
    // still judged here. Made after the owner began to watch the box's keys, these keys see
    // them first, so no filter of the owner's drops a paste key before it is judged.
    void JudgePastesOnly() { pastesOnly_ = true; }
    // The text the box shows while `standsIn` says so stands for no entry of the user's (a "0"
    // the owner put in for an emptied box): a paste replaces it whole, as a digit typed does.
    void SetStandIn(std::function<bool()> standsIn) { standsIn_ = std::move(standsIn); }
    QLineEdit* Box() const { return box_; }
    // The entry as the user typed it, when a digit that took the number past the range was
    // dropped behind digits and the box has not changed since (no key taken, no deletion, caret
    // move or selection): "90" in a box of 1 to 59 that holds 9. Empty otherwise. An owner that
    // takes the number at OK tells the user before it takes the number that stands.
    QString CutEntry() const { return cut_; }
    void ForgetCut() { cut_.clear(); }

signals:
    // A typed character or a paste was dropped; a character typed while the box refuses gives
    // the reason of the first.
    void Refused(platform::WholeNumberKeys::Why why);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The text the box would hold with `typed` in place of the selection or at the caret.
    QString withTyped(const QString& typed) const;
    bool takes(const QString& text) const;
    void refuse(Why why, const QString& typed);
    void newEntry();
    // The clipboard's text into the box, whole or not at all.
    void paste();
    // The box's own menu, its Paste judged as the keys' paste is.
    void showMenu(const QPoint& globalPos);

    QLineEdit* box_;
    bool ranged_ = false;
    int low_ = 0, high_ = 0;
    bool noLeadingZero_ = false;
    bool pastesOnly_ = false;
    std::function<bool()> standsIn_;
    bool refusing_ = false;      // no typed character is taken where the last one was dropped
    bool droppedDigit_ = false;  // a digit typed into an empty place was dropped (a leading zero)
    Why why_ = Why::NotADigit;
    QString cut_;                // the entry as typed, cut by a digit past the range
    int cutAt_ = 0;              // where the next character dropped goes in cut_
};

// A text box that takes digits only, by the keys of a whole-number box (a paste included): Enter
// does nothing, and a validator refuses any other way in (middle click, drop) that would bring a
// non-digit. What a value means is the owner's.
class DigitBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitBox(QWidget* parent = nullptr);
    // The leading whole number of the trimmed text; false when there is none.
    bool Value(int& value) const;
    WholeNumberKeys* Keys() const { return keys_; }

signals:
    void GotFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    WholeNumberKeys* keys_;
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
