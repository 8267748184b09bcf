#pragma once
// The launcher program: chooses the settings file, runs the main window modally and ends when it
// closes.
#include "launcher/core/profile.h"

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

namespace kobrite {

class CLauncherDlg;

class CLauncherApp {
public:
    CLauncherApp(QString programPath, QStringList arguments);
    ~CLauncherApp();

    // Chooses and reads the settings file; the settings folder becomes the current directory.
    void ChooseSettings();
    // Builds the main window from the file (without running it).
    CLauncherDlg* CreateMainWindow();
    // The whole start: Qt's texts, settings, main window, modal run. Returns false when the
    // window closed.
    bool InitInstance();
    // Qt's own texts (standard buttons, file dialogs) in Japanese for a Japanese session, as the
    // launcher's messages are; English in any other.
    void ApplyQtLanguage();
    // Opens the help page beside the program.
    void WinHelp();

    ProfileFile m_profile;
    QString m_programPath;
    QStringList m_arguments;
    std::unique_ptr<CLauncherDlg> m_pMainWnd;
    std::unique_ptr<QTranslator> m_qtTexts;
    std::unique_ptr<QTranslator> m_fileTypeTexts;
};

} // namespace kobrite
