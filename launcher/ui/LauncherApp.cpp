#include "launcher/ui/LauncherApp.h"

#include "launcher/core/settingspath.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/room.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"
#include "qtkit/qttranslations.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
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

// Qt paints a window's children with one nested call for each child over the painted part, so
// the painting of the main window takes stack in proportion to its items: a full menu (22,771
// items) needs more than a small stack limit (ulimit -s 4096) leaves the program. The main window
// runs on a stack of its own, of address space taken only as it is used, behind a guard page. The
// block counts against an address-space limit (ulimit -v) from the start, beside the stacks and
// heaps of the threads the font, colour and file dialogs start later: it is the size the painting
// of the largest menu needs, with a margin, and no more.
constexpr size_t kGuard = 64 * 1024;
// What the window's menus, dialogs and message boxes use besides the items' painting: the usual
// stack limit of a program.
constexpr size_t kStackBase = size_t(8) << 20;
// Qt's nested painting call takes 288 bytes an item: the window of 22,771 items that all lie over
// the painted part used 6.35 MB of stack in all, one of 10,000 items 2.84 MB and one of a single
// item 0.09 MB. Twice that is kept for each item: 20.5 MB in all.
constexpr size_t kStackPerItem = 2 * 288;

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

// Runs fn on a stack of `size` bytes; false (fn not run) when the address space for it cannot be
// had.
bool RunOnOwnStack(size_t size, const std::function<void()>& fn)
{
    void* block = mmap(nullptr, kGuard + size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    StackRun run;
    if (block == MAP_FAILED || mprotect(block, kGuard, PROT_NONE) != 0 || getcontext(&run.callee) != 0) {
        if (block != MAP_FAILED)
            munmap(block, kGuard + size);
        return false;
    }
    char* stack = static_cast<char*>(block) + kGuard;
    run.fn = &fn;
    run.callee.uc_stack.ss_sp = stack;
    run.callee.uc_stack.ss_size = size;
    run.callee.uc_link = &run.caller;
    makecontext(&run.callee, RunStackRun, 0);
    StackRun* outer = std::exchange(g_stackRun, &run);
#ifdef KOBRITE_ADDRESS_SANITIZER
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, stack, size);
#endif
    swapcontext(&run.caller, &run.callee);
#ifdef KOBRITE_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
    g_stackRun = outer;
    munmap(block, kGuard + size);
    return true;
}

} // namespace

size_t CLauncherApp::WindowStackSize()
{
    return kStackBase + size_t(CLauncherDlg::kMaxItems) * kStackPerItem;
}

CLauncherApp::CLauncherApp(QString programPath, QStringList arguments)
    : m_programPath(std::move(programPath)), m_arguments(std::move(arguments))
{
}

CLauncherApp::~CLauncherApp()
{
    room::ClearBooking();
}

bool CLauncherApp::ChooseSettings()
{
    QDir::setCurrent(QFileInfo(m_programPath).absolutePath());
    m_profile.setPath(ChooseSettingsFile(m_programPath, m_arguments));
    room::SetOutOfMemoryLine(("kobrite: " + text::format(text::InUiLanguage(text::kOutOfMemory),
                                                         {m_profile.path(), room::LimitText(RLIMIT_AS), room::LimitText(RLIMIT_STACK)}) +
                              u'\n')
                                 .toStdString());
    // What reading leaves will have to hold the window as well: a refusal names the limit under
    // which the window is made too, of as many items as the file may hold.
    int sections = 0;
    const size_t need = room::ReadNeed(m_profile.path(), &sections);
    if (!HasRoom(room::Step::Read, need, room::MakeNeed(std::min(sections, int(CLauncherDlg::kMaxItems)), WindowStackSize())))
        return false;
    m_profile.load();
    SetSettingsFolderCurrent(m_profile.path());
    return true;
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
    if (!ChooseSettings())
        return false;
    const size_t need = room::MakeNeed(CLauncherDlg::ReadItemSections(m_profile).items(), WindowStackSize());
    if (!HasRoom(room::Step::Make, need))
        return false;
    room::Book(need);
    CreateMainWindow();
    RunMainWindow();
    m_pMainWnd.reset();
    return false;
}

void CLauncherApp::RunMainWindow()
{
    CLauncherDlg* dlg = m_pMainWnd.get();
    const size_t stack = WindowStackSize();
    const int items = int(dlg->m_colorButtons.size() + dlg->m_imageButtons.size() + dlg->m_texts.size());
    const size_t need = room::RunNeed(items, stack);
    if (!HasRoom(room::Step::Run, need))
        return;
    room::Book(need);
    if (!RunOnOwnStack(stack, [dlg] { RunModal(dlg); }))
        SayNoRoom(stack);
}

bool CLauncherApp::HasRoom(room::Step step, size_t need, size_t later)
{
    if (room::Fits(step, need))
        return true;
    SayNoRoom(need, later);
    return false;
}

void CLauncherApp::SayNoRoom(size_t need, size_t later)
{
    // Shown without the room it takes, the window would end in a crash or hang without a word.
    // It is not shown, and the file, which nothing has changed, is not written; what was read and
    // made for the window is let go first, so that the message has room. The message names the
    // limit under which the window is shown (and where the menu has a movie that is not playing,
    // the one under which it plays as well): what the process holds now, with what it needs.
    const size_t left = room::Free();
    const size_t enough = room::Enough(need + later);
    const bool movie = m_pMainWnd ? m_pMainWnd->m_movieWnd && !m_pMainWnd->m_movieWnd->player() &&
                                        !m_pMainWnd->m_strMoviePath.isEmpty()
                                  : !m_profile.GetProfileString(QStringLiteral("MainWindow"), QStringLiteral("MoviePath"),
                                                                QString()).isEmpty();
    const size_t movieEnough = room::Enough(need + later + room::PlayerNeed());
    if (m_pMainWnd) {
        m_pMainWnd->m_bNoEdit = true;
        m_pMainWnd.reset();
    }
    m_profile = ProfileFile(m_profile.path());
    QStringList said{text::format(text::InUiLanguage(text::kNoRoom),
                                  {m_profile.path(), room::MegabytesText(need), room::LimitText(RLIMIT_AS),
                                   room::LimitText(RLIMIT_STACK), room::MegabytesText(left)}),
                     text::format(text::InUiLanguage(text::kNoRoomEnough), {room::KilobytesText(enough)})};
    if (movie)
        said << text::format(text::InUiLanguage(text::kNoRoomMovieEnough), {room::KilobytesText(movieEnough)});
    const QString why = text::sentences(said);
    std::fprintf(stderr, "kobrite: %s\n", qPrintable(why));
    m_nExitCode = 1;
    // A box where the limits leave room for one; the line above says it in any case.
    if (room::Fits(room::Step::Message, room::MessageNeed()))
        AfxMessageBox(why, QMessageBox::Critical);
}

int LauncherMain(int& argc, char** argv)
{
#ifdef M_ARENA_MAX
    // The C library gives each thread that allocates a heap of its own, 64 MB of address space
    // apiece: beside a full menu the threads of Qt's sound, file and font dialogs took more than
    // half a gigabyte of it, all of an address-space limit of 1 GB (ulimit -v). The launcher's few
    // threads share one heap.
    mallopt(M_ARENA_MAX, 1);
#endif
    room::KeepThreadStacksOrdinary();
    room::EndOnOutOfMemory();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kobrite"));
    room::KeepThreadPoolSmall();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    CLauncherApp launcher(QApplication::applicationFilePath(), args);
    launcher.InitInstance();
    return launcher.m_nExitCode;
}

void CLauncherApp::WinHelp()
{
    if (m_pMainWnd)
        m_pMainWnd->OnHelp();
}

} // namespace kobrite
