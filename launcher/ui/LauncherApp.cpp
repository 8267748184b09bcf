#include "launcher/ui/LauncherApp.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"
#include "qtkit/qttranslations.h"

#include <QDir>
#include <QLocale>
#include <QFileInfo>
#include <functional>
#include <sys/mman.h>
#include <ucontext.h>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOBRITE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KOBRITE_ADDRESS_SANITIZER 1
#endif
#ifdef KOBRITE_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace kobrite {

namespace {

// Qt paints a window's children with one nested call for each child over the painted part: the
// window of a full menu (22,771 items) needs several megabytes of stack for its painting alone,
// more than a small stack limit (ulimit -s 4096) leaves the program. The main window runs on a
// stack of its own, of address space taken only as it is used, behind a guard page.
constexpr size_t kGuard = 64 * 1024;
constexpr size_t kWindowStack = size_t(512) << 20;

struct StackRun {
    ucontext_t caller{};
    ucontext_t callee{};
    const std::function<void()>* fn = nullptr;
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
};
StackRun* g_stackRun = nullptr;

void RunStackRun()
{
    StackRun& r = *g_stackRun;
#ifdef KOBRITE_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(nullptr, &r.callerBottom, &r.callerSize);
#endif
    (*r.fn)();
#ifdef KOBRITE_ADDRESS_SANITIZER
    __sanitizer_start_switch_fiber(nullptr, r.callerBottom, r.callerSize);
#endif
}

// Runs fn on a stack of kWindowStack bytes, or on the caller's when none can be had.
void RunOnOwnStack(const std::function<void()>& fn)
{
    void* block = mmap(nullptr, kGuard + kWindowStack, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    StackRun run;
    if (block == MAP_FAILED || mprotect(block, kGuard, PROT_NONE) != 0 || getcontext(&run.callee) != 0) {
        if (block != MAP_FAILED)
            munmap(block, kGuard + kWindowStack);
        fn();
        return;
    }
    char* stack = static_cast<char*>(block) + kGuard;
    run.fn = &fn;
    run.callee.uc_stack.ss_sp = stack;
    run.callee.uc_stack.ss_size = kWindowStack;
    run.callee.uc_link = &run.caller;
    makecontext(&run.callee, RunStackRun, 0);
    StackRun* outer = std::exchange(g_stackRun, &run);
#ifdef KOBRITE_ADDRESS_SANITIZER
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, stack, kWindowStack);
#endif
    swapcontext(&run.caller, &run.callee);
#ifdef KOBRITE_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
    g_stackRun = outer;
    munmap(block, kGuard + kWindowStack);
}

} // namespace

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
    RunOnOwnStack([this] { RunModal(m_pMainWnd.get()); });
    m_pMainWnd.reset();
    return false;
}

void CLauncherApp::WinHelp()
{
    if (m_pMainWnd)
        m_pMainWnd->OnHelp();
}

} // namespace kobrite
