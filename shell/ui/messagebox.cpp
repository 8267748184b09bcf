/*
 * Shows a modal Qt message box whose buttons follow from the kind, and translates the pressed
 * button into the program's own Id codes.
 */
#include "shell/ui/messagebox.h"

#include "platform/ui/dialogs.h"

#include <QMessageBox>

namespace Message {

// Placeholder until the program's own message window lands.
int ShowMessage(int kind, const QString& text, const QString& title)
{
    QMessageBox box;
    box.setText(text);
    box.setWindowTitle(title);
    const bool yesNo = kind == MsgQuestionYesNo || kind == MsgConfirmYesNo;
    const bool okCancel = kind == MsgQuestionOkCancel;
    // A kind that matches neither test gets OK alone, and pressing it reaches the default case
    // below as IdOk.
    box.setStandardButtons(yesNo ? QMessageBox::Yes | QMessageBox::No
                                 : okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    const int r = platform::execModal(box);
    switch (r) {
    case QMessageBox::Yes: return IdYes;
    case QMessageBox::No: return IdNo;
    case QMessageBox::Cancel: return IdCancel;
    default: return IdOk;
    }
}

} // namespace Message
