#pragma once
// The box a number is typed into (the editor of the grids' number cells): its text stays exactly
// as typed, no character dropped and no value put in its place while the box is open; its arrows
// and the Up and Down keys step the number by 1 within the range. Whether the text is taken is
// decided where the edit ends, by CheckTypedNumber against the box's rule; an entry refused there
// is told through ShowNumberRefusal, whose message the program supplies.
#include "platform/typednumber.h"

#include <QAbstractSpinBox>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;

namespace platform {

class NumberSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit NumberSpinBox(QWidget* parent = nullptr);
    void SetRule(const NumberRule& rule) { rule_ = rule; }
    const NumberRule& Rule() const { return rule_; }
    // The text as typed.
    QString Text() const;
    void SetText(const QString& text);
    // The number in the session's form with the rule's decimals.
    void SetValue(double v);
    // The number the text reads as, whatever the rule says of it.
    std::optional<double> Value() const;

signals:
    // A character typed that no number holds (a letter, a blank) was refused.
    void KeyRefused();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    // Characters that no number holds are refused as they are typed; every other text stays.
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString&) const override {}

private:
    NumberRule rule_{-1e300, 1e300, -1};
};

// An entry that its box or cell did not take: the text as typed, what it takes and why not.
struct NumberRefusal {
    QString typed;
    NumberRule rule;
    TypedVerdict why = TypedVerdict::NotANumber;
};
// Tells the user, in a message over the window of `asking`, that the entry was not taken and what
// the box takes; returns when the message is closed. The program sets the handler at start-up
// (its message box and language table); until then a plain box says it in English.
using NumberRefusalHandler = std::function<void(QWidget* asking, const NumberRefusal&)>;
void setNumberRefusalHandler(NumberRefusalHandler handler); // empty restores the plain box
void ShowNumberRefusal(QWidget* asking, const NumberRefusal& refusal);

// An entry a date or time cell did not take: the text as typed, whether the cell holds a date
// (else a time), and the form the cell writes ("YYYY/MM/DD", "hh:mm:ss"). Told as a number's
// refusal is, through the handler the program sets.
struct DateTimeRefusal {
    QString typed;
    bool date = false;
    QString form;
};
using DateTimeRefusalHandler = std::function<void(QWidget* asking, const DateTimeRefusal&)>;
void setDateTimeRefusalHandler(DateTimeRefusalHandler handler); // empty restores the plain box
void ShowDateTimeRefusal(QWidget* asking, const DateTimeRefusal& refusal);

} // namespace platform
