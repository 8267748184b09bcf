/*
 * Holds a number as typed text and reports entries that cannot be taken. Key presses pass a filter
 * that looks at single characters, not at whether the text makes a number; stepping reads the
 * text, clamps the result to the rule and writes it back. Refusals take a separate route, through
 * one handler for numbers and one for dates and times, with a plain warning box while a handler is
 * empty.
 */
#include "platform/ui/numberbox.h"

#include "platform/ui/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Built on first use, so it can be set or read at any point of start-up; the setter assigns
// through the returned reference.
NumberRefusalHandler& refusalHandler()
{
    static NumberRefusalHandler handler;
    return handler;
}

DateTimeRefusalHandler& dateTimeRefusalHandler()
{
    static DateTimeRefusalHandler handler;
    return handler;
}

// The plain box that tells a refusal until the program sets its handler.
void plainWarning(QWidget* asking, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, dialogParent(asking));
    execModal(box);
}

// Whether a character can stand in a number as someone types it in any session: digits, signs,
// decimal signs and group separators and the exponent's letter.
bool numberCharacter(QChar c, const QLocale& session)
{
    if (c.unicode() >= '0' && c.unicode() <= '9')
        return true;
    switch (c.unicode()) {
    case u'+': case u'-': case 0x2212: case u'.': case u',': case u'e': case u'E':
        return true;
    default:
        break;
    }
    // contains looks anywhere in the session's sign, since a sign can be more than one character
    // long.
    return session.decimalPoint().contains(c) || session.groupSeparator().contains(c)
           || session.negativeSign().contains(c) || session.positiveSign().contains(c);
}

} // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent) : QAbstractSpinBox(parent)
{
    setWrapping(false);
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString NumberSpinBox::Text() const { return lineEdit()->text(); }

void NumberSpinBox::SetText(const QString& text) { lineEdit()->setText(text); }

void NumberSpinBox::SetValue(double v) { SetText(TypedNumberText(v, rule_.decimals)); }

std::optional<double> NumberSpinBox::Value() const { return ReadTypedNumber(Text()); }

void NumberSpinBox::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const QLocale session = TypedNumberSession();
    // Keys without printable text, such as the arrows or Backspace, do not count as refused.
    const bool refused = !isReadOnly() && std::any_of(typed.begin(), typed.end(), [&session](QChar c) {
        return c.isPrint() && !numberCharacter(c, session);
    });
    QAbstractSpinBox::keyPressEvent(e);
    if (refused)
        emit KeyRefused();
}

void NumberSpinBox::stepBy(int steps)
{
    // An empty or unreadable text steps from the nearest end of the range to zero.
    const double from = Value().value_or(std::clamp(0.0, rule_.min, rule_.max));
    // Clamped after the step: 19.5 with a maximum of 20 steps up to 20, not 20.5. In a range of 10
    // to 20 an empty text starts at 10, so one step up gives 11. The rule's minimum must not
    // exceed its maximum, or std::clamp is undefined.
    SetValue(std::clamp(from + steps, rule_.min, rule_.max));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled NumberSpinBox::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const std::optional<double> v = Value();
    if (!v)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled e = StepNone;
    // A number outside the range can only step back: 25 in 0 to 20 enables Down alone, and that
    // step lands on 20.
    if (*v > rule_.min)
        e |= StepDownEnabled;
    if (*v < rule_.max)
        e |= StepUpEnabled;
    return e;
}

QValidator::State NumberSpinBox::validate(QString& input, int&) const
{
    const QLocale session = TypedNumberSession();
    for (const QChar c : input)
        if (!numberCharacter(c, session))
            return QValidator::Invalid;
    // An empty text or an unfinished one such as "1e-" passes too.
    return QValidator::Acceptable;
}

void setNumberRefusalHandler(NumberRefusalHandler handler) { refusalHandler() = std::move(handler); }

void ShowNumberRefusal(QWidget* asking, const NumberRefusal& refusal)
{
    if (const NumberRefusalHandler& h = refusalHandler()) {
        h(asking, refusal);
        return;
    }
    // One arg call fills all three places, so a "%2" in the typed text is shown as typed.
    plainWarning(asking, QStringLiteral("\"%1\" was not taken: enter a number from %2 to %3.")
                             .arg(refusal.typed, TypedNumberText(refusal.rule.min, refusal.rule.decimals),
                                  TypedNumberText(refusal.rule.max, refusal.rule.decimals)));
}

void setDateTimeRefusalHandler(DateTimeRefusalHandler handler) { dateTimeRefusalHandler() = std::move(handler); }

void ShowDateTimeRefusal(QWidget* asking, const DateTimeRefusal& refusal)
{
    if (const DateTimeRefusalHandler& h = dateTimeRefusalHandler()) {
        h(asking, refusal);
        return;
    }
    plainWarning(asking, QStringLiteral("\"%1\" was not taken: enter a %2 as %3.")
                             .arg(refusal.typed, refusal.date ? QStringLiteral("date") : QStringLiteral("time"), refusal.form));
}

} // namespace platform
