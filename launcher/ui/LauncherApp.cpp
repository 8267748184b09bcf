#include "launcher/ui/LauncherApp.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"
#include "qtkit/qttranslations.h"

#include <QDir>
#include <QLocale>
#include <QFileInfo>

namespace kobrite {

CLauncherApp::CLauncherApp(QString programPath, QStringList arguments)
    : m_programPath(std::move(programPath)), m_arguments(std::move(arguments))
{
}

CLauncherApp::~CLauncherApp() = default;

void CLauncherApp::ChooseSettings()
{
    QDir::setCurrent(QFileInfo(m_programPath).absolutePath());
    m_profile.setPath(ChooseSettingsFile(m_programPath, m_arguments));
    m_profile.load();
    SetSettingsFolderCurrent(m_profile.path());
}

CLauncherDlg* CLauncherApp::CreateMainWindow()
{
    m_pMainWnd = std::make_unique<CLauncherDlg>(m_profile, m_programPath);
    m_pMainWnd->OnInitDialog();
    return m_pMainWnd.get();
}

void CLauncherApp::ApplyQtLanguage()
{
    m_fileTypeTexts.reset();
    m_qtTexts.reset();
    if (!text::JapaneseUi())
        return;
    m_qtTexts = qtkit::InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    m_fileTypeTexts = qtkit::InstallFileTypeTexts([](qtkit::FileType t) {
        switch (t) {
        case qtkit::FileType::Folder: return text::kTypeFolder;
        case qtkit::FileType::Drive: return text::kTypeDrive;
        case qtkit::FileType::Shortcut: return text::kTypeShortcut;
        }
        return QString();
    });
}

bool CLauncherApp::InitInstance()
{
    ApplyQtLanguage();
    ChooseSettings();
    CreateMainWindow();
    RunModal(m_pMainWnd.get());
    m_pMainWnd.reset();
    return false;
}

void CLauncherApp::WinHelp()
{
    if (m_pMainWnd)
        m_pMainWnd->OnHelp();
}

} // namespace kobrite
