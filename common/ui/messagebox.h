#pragma once
// The program's message box: every message, warning, error and question goes through here.
#include "platform/ui/numberbox.h"

#include <QString>

class QWidget;

namespace Message {

enum MessageKind : short {
    MsgQuestionYesNo = 1,
    MsgWarning = 2,
    MsgError = 3,
    MsgInformation = 4,
    MsgQuestionOkCancel = 5,
    MsgConfirmYesNo = 6,
    MsgInformationOptOut = 10,
};

// Standard button codes.
enum ButtonCode : int { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

// Shows the message modally (through the modal-dialog seam) and returns the button code. A box
// closed without a button answers Cancel (No for Yes/No, OK for OK alone). Kinds not listed show
// an empty box with OK under the program's name. Kind 10 adds the do-not-show-again box, which
// writes Message::MsgShow and its files (shell/MessageSwitch.h).
int ShowMessage(int kind, const QString& text, const QString& title = QString());
// The same box over the window of `asking`, modal to it: for a window kept in front, which
// another window may have the focus beside. ShowMessage stands over the modal dialog or the
// window in front (platform::dialogParent).
int ShowMessageOver(QWidget* asking, int kind, const QString& text, const QString& title = QString());
// The same box as ShowMessage, whose Escape answers as its Cancel (No) does: for a question
// whose cancel leaves the window that asks as it stands (the print preview's question about
// settings the printer refuses). Every other box takes no Escape.
int AskEscapeCancels(int kind, const QString& text, const QString& title = QString());

// The notices kept while a work ran and not told yet, told now, each once and in the order asked,
// over the window that asked where it still stands, else the window in front: at the program's
// end, from its close while its windows still stand and before what the close itself tells.
void TellKeptNotices();

// The answer of a box of `kind` closed without a button (Cancel, No for Yes/No, OK for OK alone).
int ClosedAnswer(int kind);

// The title a box of `kind` gets when the caller gives none: it says what the icon says
// (information, warning, error, question), in the user's language.
QString DefaultTitle(int kind);

// The message of a number entry that was not taken: what was typed and why, then what the entry
// takes ("Enter a whole number from 0 to 100."), the range in the entry's own decimals.
QString NumberRefusalText(const platform::NumberRefusal& refusal);
// That message as a warning over the window of `asking` (the grids' and boxes' refusals come here).
void ShowNumberRefusal(QWidget* asking, const platform::NumberRefusal& refusal);
// The message of a date or time cell's entry that was not taken, and what the cell takes
// ("Enter a time as hh:mm:ss."); as a warning over the window of `asking`.
QString DateTimeRefusalText(const platform::DateTimeRefusal& refusal);
void ShowDateTimeRefusal(QWidget* asking, const platform::DateTimeRefusal& refusal);

} // namespace Message
