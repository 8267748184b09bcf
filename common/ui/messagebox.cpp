#include "common/ui/messagebox.h"

#include "common/MessageSwitch.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windowwork.h"
#include "platform/seams.h"
#include "platform/typednumber.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/numberbox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <deque>
#include <utility>

namespace Message {

namespace {
// The default titles say what the icon says.
constexpr int kInformationTitle = 268, kErrorTitle = 269, kWarningTitle = 3024, kQuestionTitle = 3025;
// Why an entry was not taken, and what it takes.
constexpr int kNotNumberText = 3171, kNotWholeText = 3172, kTooManyDecimalsText = 3173, kOutOfRangeText = 3174;
constexpr int kWholeRangeText = 3175, kNumberRangeText = 3176;
constexpr int kNonZeroRangeText = 3312; // a range whose numbers other than 0 have a least size
constexpr int kNotTimeText = 3181, kTimeFormText = 3182, kNotDateText = 3183, kDateFormText = 3184;
} // namespace

QString DefaultTitle(int kind)
{
    switch (kind) {
    case MsgQuestionYesNo:
    case MsgQuestionOkCancel:
    case MsgConfirmYesNo: return Common::GetLangText(kQuestionTitle);
    case MsgWarning: return Common::GetLangText(kWarningTitle);
    case MsgError: return Common::GetLangText(kErrorTitle);
    case MsgInformation:
    case MsgInformationOptOut: return Common::GetLangText(kInformationTitle);
    default: return QString();
    }
}

int ClosedAnswer(int kind)
{
    switch (kind) {
    case MsgQuestionYesNo:
    case MsgConfirmYesNo: return IdNo;
    case MsgQuestionOkCancel: return IdCancel;
    default: return IdOk;
    }
}

namespace {
int showBox(QWidget* asking, int kind, const QString& text, const QString& title, bool escapeCancels);
} // namespace

int ShowMessage(int kind, const QString& text, const QString& title) { return ShowMessageOver(nullptr, kind, text, title); }

int ShowMessageOver(QWidget* asking, int kind, const QString& text, const QString& title)
{
    return showBox(asking, kind, text, title, false);
}

int AskEscapeCancels(int kind, const QString& text, const QString& title)
{
    return showBox(nullptr, kind, text, title, true);
}

namespace {

// Whether a box of `kind` only tells (OK alone): its caller goes on the same whatever the user does.
bool onlyTells(int kind) { return kind != MsgQuestionYesNo && kind != MsgQuestionOkCancel && kind != MsgConfirmYesNo; }

// A box that only tells, refused by the gate while another window's work ran: kept to be shown
// once no work runs, over the window that asked it while that stays open.
struct KeptBox {
    QPointer<QWidget> over;
    int kind;
    QString text, title;
    bool escapeCancels;
};
std::deque<KeptBox>& keptBoxes()
{
    static std::deque<KeptBox> kept;
    return kept;
}

void showKeptBoxes();
void tellKept(bool atTheEnd);

void keepBox(QWidget* over, int kind, const QString& text, const QString& title, bool escapeCancels)
{
    // The same notice asked again while it waits (a timer's each tick) is told once.
    for (const KeptBox& k : keptBoxes())
        if (k.over == over && k.kind == kind && k.text == text && k.title == title)
            return;
    keptBoxes().push_back({over, kind, text, title, escapeCancels});
    if (keptBoxes().size() == 1)
        uikit::WindowWork::WhenNoneRuns(qApp, showKeptBoxes);
}

// The kept boxes, each once and in the order they were asked, from the event loop once no work
// runs. A box shown here runs its own loop: a notice kept meanwhile (by work begun and ended under
// it) joins the end of the same line. Should the gate refuse again, the rest wait for the next end.
void showKeptBoxes() { tellKept(false); }

// The same at the program's end (`atTheEnd`), from its close while its windows stand. Otherwise a
// close asked under one of these boxes leaves the rest to it, which tells them before its own.
void tellKept(bool atTheEnd)
{
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    while (!keptBoxes().empty()) {
        if (!atTheEnd && platform::ProgramEnding())
            break;
        KeptBox& next = keptBoxes().front();
        // The window it was for has gone (or is closed): the window a box stands on otherwise.
        QWidget* over = next.over && next.over->isVisible() ? next.over.data() : nullptr;
        if (platform::ModalRefused(platform::dialogParent(over), platform::ModalAsk::KeptNotice)) {
            uikit::WindowWork::WhenNoneRuns(qApp, showKeptBoxes);
            break;
        }
        const KeptBox box = std::move(next);
        keptBoxes().pop_front();
        // A notice the user said not to show again, in a box of its kind shown since, stays unshown.
        if (box.kind == MsgInformationOptOut && Message::MsgShow != 0)
            continue;
        showBox(over, box.kind, box.text, box.title, box.escapeCancels);
    }
    showing = false;
}

int showBox(QWidget* asking, int kind, const QString& text, const QString& title, bool escapeCancels)
{
    // A box the one gate of every dialog refuses (another window's work would stand still behind
    // it) is not made now: the caller gets the answer of a box closed without a button, and the
    // work's busy pointer stays. A question's refusal is told, and its caller changes nothing; a
    // box that only tells is kept and shown once the work is over, so what it tells is not lost
    // and the command that asked it, which went through, is not told to try again.
    QWidget* over = platform::dialogParent(asking);
    const bool notice = onlyTells(kind);
    if (platform::ModalRefused(over, notice ? platform::ModalAsk::KeptNotice : platform::ModalAsk::Answer)) {
        // Kept over the window that asks, where it is known; else shown later where such a box
        // stands then (the window in front).
        if (notice)
            keepBox(asking ? asking->window() : platform::AskingWindowNow(), kind, text, title, escapeCancels);
        return ClosedAnswer(kind);
    }
    // A busy pointer never stays over a message.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    // Over the window that asked, modal to it; on the heap and watched, since that window may
    // close while the box is open.
    const QPointer<frmMessageBox> box = new frmMessageBox;
    platform::setDialogOwner(*box, asking);
    if (escapeCancels)
        box->EscapeCancels();
    QString msg;
    int style = 0;
    bool plain = false;
    switch (kind) {
    case MsgQuestionYesNo:
        msg = text.isEmpty() ? QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconQuestion + frmMessageBox::SetYesNo;
        break;
    case MsgWarning: {
        const QString t561 = Common::GetLangText(561);
        msg = text.isEmpty() ? t561 + QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconExclamation + frmMessageBox::SetOk;
        break;
    }
    case MsgError:
        msg = text.isEmpty() ? QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconCritical + frmMessageBox::SetOk;
        break;
    case MsgInformationOptOut:
        box->ShowOptOutBox();
        [[fallthrough]];
    case MsgInformation:
        msg = text.isEmpty() ? Common::GetLangText(563) : text;
        style = frmMessageBox::IconInformation + frmMessageBox::SetOk;
        break;
    case MsgQuestionOkCancel:
        msg = text.isEmpty() ? QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconQuestion + frmMessageBox::SetOkCancel;
        break;
    case MsgConfirmYesNo:
        msg = text + QStringLiteral("\r\n") + Common::GetLangText(577);
        style = frmMessageBox::IconQuestion + frmMessageBox::SetYesNo;
        break;
    default:
        // Any other kind: an empty box with OK and no icon; text and title are ignored and the
        // window takes the program's name.
        plain = true;
        style = frmMessageBox::SetOk;
        break;
    }
    QApplication::beep();
    const QString caption = plain ? QString() : title.isEmpty() ? DefaultTitle(kind) : title;
    const int answer = box->MsgBox(msg, style, caption);
    delete box.data();
    return int16_t(answer);
}

} // namespace

void TellKeptNotices() { tellKept(true); }

QString NumberRefusalText(const platform::NumberRefusal& r)
{
    int why = kNotNumberText;
    switch (r.why) {
    case platform::TypedVerdict::NotWhole: why = kNotWholeText; break;
    case platform::TypedVerdict::TooManyDecimals: why = kTooManyDecimalsText; break;
    case platform::TypedVerdict::OutOfRange: why = kOutOfRangeText; break;
    default: break;
    }
    const QString text = Common::GetLangText(why).arg(r.typed.trimmed());
    if (!(r.rule.min > -1e300 && r.rule.max < 1e300))
        return text; // an entry without limits has no range to name
    // Limits of an entry that keeps any decimals typed are written short where they are large
    // (1E+19, not twenty digits).
    auto limit = [&r](double v) {
        if (r.rule.decimals < 0 && std::abs(v) >= 1e15)
            return QLocale().toString(v, 'E', QLocale::FloatingPointShortest);
        return platform::TypedNumberText(v, r.rule.decimals);
    };
    // An entry that takes a number other than 0 only from a least size on says that too, whatever
    // it refused: 1E+20 and 1.0E-40 alike.
    const QString range =
        r.rule.least > 0
            ? Common::GetLangText(kNonZeroRangeText)
                  .arg(limit(r.rule.min), limit(r.rule.max), platform::TypedLeastText(r.rule.least))
            : Common::GetLangText(r.rule.decimals == 0 ? kWholeRangeText : kNumberRangeText)
                  .arg(limit(r.rule.min), limit(r.rule.max));
    return text + QStringLiteral("\r\n") + range;
}

void ShowNumberRefusal(QWidget* asking, const platform::NumberRefusal& refusal)
{
    ShowMessageOver(asking, MsgWarning, NumberRefusalText(refusal));
}

QString DateTimeRefusalText(const platform::DateTimeRefusal& r)
{
    return Common::GetLangText(r.date ? kNotDateText : kNotTimeText).arg(r.typed.trimmed()) + QStringLiteral("\r\n")
           + Common::GetLangText(r.date ? kDateFormText : kTimeFormText).arg(r.form);
}

void ShowDateTimeRefusal(QWidget* asking, const platform::DateTimeRefusal& refusal)
{
    ShowMessageOver(asking, MsgWarning, DateTimeRefusalText(refusal));
}

} // namespace Message
