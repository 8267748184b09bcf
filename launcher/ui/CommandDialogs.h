#pragma once
// The command dialogs of colour and image buttons: CCommandDlg (program or file, parameters,
// window state, exit and question) and CAdvancedCommandDlg (the verb, with a look-up of the verbs
// the desktop offers for an extension).
#include "launcher/ui/dlgkit.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace kobrite {

class CCommandDlg : public LauncherDialog {
    Q_OBJECT
public:
    CCommandDlg(const QString& settingsFile, QWidget* parent = nullptr);

    QString m_strVerb;
    int m_bExit = 0;
    int m_bMsgShow = 0;
    QString m_strCommand;
    QString m_strMsgText;
    QString m_strParameter;
    int m_nShow = 0;

    QCheckBox* m_checkExit;
    QCheckBox* m_checkMsgShow;
    QLineEdit* m_editCommand;
    QLineEdit* m_editMsgText;
    QLineEdit* m_editParameter;
    QRadioButton* m_radioShow[3];

    void OnBrowse();
    void OnAdvanced();

protected:
    void OnInitDialog() override;
    bool OnOK() override;

private:
    QString m_settingsFile;
    QButtonGroup* m_showGroup;
};

class CAdvancedCommandDlg : public LauncherDialog {
    Q_OBJECT
public:
    explicit CAdvancedCommandDlg(QWidget* parent = nullptr);

    QString m_strDefaultVerb = QStringLiteral("(標準):");
    QString m_strExtension;
    QString m_strVerb;

    QListWidget* m_listVerbs;
    QLabel* m_staticDefault;
    QLineEdit* m_editExtension;
    QLineEdit* m_editVerb;
    QPlainTextEdit* m_editValue;

    void FindVerbs();
    void FreeVerbCommands();
    void OnSelectVerb();

protected:
    void OnInitDialog() override;
    bool OnOK() override;
};

} // namespace kobrite
