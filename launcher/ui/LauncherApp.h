#pragma once
// The launcher program: chooses the settings file, runs the main window modally and ends when it
// closes.
#include "launcher/core/profile.h"
#include "launcher/ui/room.h"

#include <QString>
#include <QStringList>
#include <QTranslator>
#include <cstddef>
#include <memory>

namespace kobrite {

class CLauncherDlg;

class CLauncherApp {
public:
    CLauncherApp(QString programPath, QStringList arguments);
    ~CLauncherApp();

    // Chooses and reads the settings file; the settings folder becomes the current directory.
    // Where the limits leave no room to read it, says so instead (m_nExitCode 1) and returns false.
    bool ChooseSettings();
    // Builds the main window from the file (without running it).
    CLauncherDlg* CreateMainWindow();
    // The whole start: Qt's texts, settings, main window, modal run. Returns false when the
    // window closed. Each step is judged before it is taken (reading the file, making the window
    // together with running it, running it): where the address-space limit leaves no room for
    // what the step needs, says so and ends without showing the window and without writing the
    // file (m_nExitCode 1).
    bool InitInstance();
    // Runs the main window modally on a stack of its own; where the limits leave no room for the
    // window's stack, painting and dialogs, says so instead, lets the window go without writing
    // the file and sets m_nExitCode 1.
    void RunMainWindow();
    // Whether the address-space limit leaves `need` bytes beyond what the process holds; says
    // why not when it does not, naming the limit under which the step and the `later` bytes the
    // steps after it take beyond its need would have room.
    bool HasRoom(room::Step step, size_t need, size_t later = 0);
    // Says that the limits leave no room for `need` bytes more (on the standard error, and in a
    // box where there is room for one) and under which limit there would be room for them and
    // `later` bytes more, lets go what was read and made for the window without writing the
    // file, and sets m_nExitCode 1.
    void SayNoRoom(size_t need, size_t later = 0);
    // The stack the main window runs on: its painting takes stack in proportion to its items, and
    // this holds the painting of the most items a run has, with a margin.
    static size_t WindowStackSize();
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
    int m_nExitCode = 0; // the program's exit status
};

// The whole program, as main() runs it: the application, the launcher on the arguments, and the
// exit status.
int LauncherMain(int& argc, char** argv);

} // namespace kobrite
