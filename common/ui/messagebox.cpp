#include "common/ui/messagebox.h"

#include "common/language.h"
#include "common/ui/frmMessageBox.h"

#include <QApplication>
#include <QGuiApplication>

namespace Message {

int ShowMessage(int kind, const QString& text, const QString& title)
{
    // A busy pointer never stays over a message.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    frmMessageBox box;
    QString msg, defaultTitle;
    int style = 0;
    switch (kind) {
    case MsgQuestionYesNo:
        msg = text.isEmpty() ? QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconQuestion + frmMessageBox::SetYesNo;
        defaultTitle = Common::GetLangText(268);
        break;
    case MsgWarning: {
        const QString t561 = Common::GetLangText(561);
        msg = text.isEmpty() ? t561 + QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconExclamation + frmMessageBox::SetOk;
        defaultTitle = Common::GetLangText(268);
        break;
    }
    case MsgError:
        msg = text.isEmpty() ? QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconCritical + frmMessageBox::SetOk;
        defaultTitle = Common::GetLangText(269);
        break;
    case MsgInformationOptOut:
        box.ShowOptOutBox();
        [[fallthrough]];
    case MsgInformation:
        msg = text.isEmpty() ? Common::GetLangText(563) : text;
        style = frmMessageBox::IconInformation + frmMessageBox::SetOk;
        defaultTitle = Common::GetLangText(268);
        break;
    case MsgQuestionOkCancel:
        msg = text.isEmpty() ? QStringLiteral("\r\n") : text;
        style = frmMessageBox::IconQuestion + frmMessageBox::SetOkCancel;
        defaultTitle = Common::GetLangText(268);
        break;
    case MsgConfirmYesNo:
        msg = text + QStringLiteral("\r\n") + Common::GetLangText(577);
        style = frmMessageBox::IconQuestion + frmMessageBox::SetYesNo;
        defaultTitle = Common::GetLangText(268);
        break;
    default:
        // Any other kind: an empty box with OK and no icon; text and title are ignored and the
        // window takes the program's name.
        QApplication::beep();
        return int16_t(box.MsgBox(QString(), frmMessageBox::SetOk, QString()));
    }
    QApplication::beep();
    return int16_t(box.MsgBox(msg, style, title.isEmpty() ? defaultTitle : title));
}

} // namespace Message
