// The launcher under the limits a user may set on a process: an address-space limit (ulimit -v)
// and a small stack limit (ulimit -s). The limits are set on the running test program, some way
// above what it already holds, around the launcher's run of its window.
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/menugen.h"

#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/dlgkit.h"
#include "launcher/ui/room.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMap>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>
#include <future>
#include <grp.h>
#include <sched.h>
#include <thread>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace kobrite;
using namespace kobrite::test;

namespace {

using KobriteLimits = LauncherFixture;

// The address space the process holds now.
rlim_t addressSpaceHeld()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// Lowers the soft limits of address space (to `room` above what the process holds) and of stack
// for its lifetime; each is given back when it ends.
class Limits {
public:
    Limits(rlim_t room, rlim_t stack)
    {
        getrlimit(RLIMIT_AS, &as_);
        getrlimit(RLIMIT_STACK, &stack_);
        const rlim_t held = addressSpaceHeld();
        rlimit as = as_;
        as.rlim_cur = std::min(as_.rlim_max, held + room);
        ok_ = held > 0 && setrlimit(RLIMIT_AS, &as) == 0;
        rlimit st = stack_;
        st.rlim_cur = std::min(stack_.rlim_max, stack);
        ok_ = setrlimit(RLIMIT_STACK, &st) == 0 && ok_;
    }
    ~Limits()
    {
        setrlimit(RLIMIT_AS, &as_);
        setrlimit(RLIMIT_STACK, &stack_);
    }
    bool ok() const { return ok_; }
    // The address-space limit set.
    rlim_t limit() const
    {
        rlimit l{};
        getrlimit(RLIMIT_AS, &l);
        return l.rlim_cur;
    }

private:
    rlimit as_{};
    rlimit stack_{};
    bool ok_ = false;
};

// A limit as the launcher's message names it.
QString limitText(int resource)
{
    rlimit l{};
    getrlimit(resource, &l);
    return l.rlim_cur == RLIM_INFINITY ? text::InUiLanguage(text::kUnlimited)
                                       : QString::number(qulonglong(l.rlim_cur) / 1024) + QStringLiteral(" KB");
}

} // namespace

// The window of a menu of many items runs, paints and opens every dialog of the launcher (with the
// font, colour and file dialogs they open in turn, which start threads of their own) under an
// address-space limit of a quarter of a gigabyte above what the process holds and a stack limit
// of 128 KB, then closes and leaves the file as it was. 1,000 items on 128 KB stand for the 22,771
// items of a full menu on 4 MB; a block of several hundred megabytes of address space for the
// window's stack finds no room under the one limit, a fallback to the process's own stack
// overflows under the other.
TEST_F(KobriteLimits, AMenuOfManyItemsOpensEveryDialogUnderAddressSpaceAndStackLimits)
{
    const QByteArray menu = menuOfItems(800, 100, 100);
    startBytes(menu);
    ASSERT_TRUE(messages.isEmpty());
    QSet<QString> opened;
    int painted = 0;
    // Each kind of button of a launcher dialog that opens a dialog (font, browse, advanced,
    // colour) is clicked once.
    QSet<QString> clicked;
    auto openNested = [&clicked](QDialog* d) {
        QList<QPushButton*> buttons;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            const QString kind = qobject_cast<ColorPicker*>(b) ? QStringLiteral("colour") : b->text();
            if (kind.endsWith(QStringLiteral(" ...")) || kind == QStringLiteral("colour")) {
                if (!clicked.contains(kind))
                    buttons << b;
                clicked << kind;
            }
        }
        for (QPushButton* b : buttons)
            b->click();
    };
    setModalHook([&](QDialog* d) {
        dialogTitles << d->windowTitle();
        if (d == dlg) {
            dlg->show();
            QCoreApplication::processEvents(); // the window is exposed and painted
            dlg->repaint();
            painted = int(dlg->m_colorButtons.size() + dlg->m_imageButtons.size() + dlg->m_texts.size());
            dlg->OnMainSettings();
            dlg->OnMovieSettings();
            dlg->OnGridSettings();
            dlg->OnTabOrder();
            dlg->OnColorButtonPositions();
            dlg->OnImageButtonPositions();
            dlg->OnAbout();
            dlg->m_colorButtons.first()->OnDesign();
            dlg->m_colorButtons.first()->OnCommandSettings();
            dlg->m_imageButtons.first()->OnDesign();
            dlg->m_imageButtons.first()->OnCommandSettings();
            dlg->m_texts.first()->OnDesign();
            dlg->reject(); // the close: the file is written
            return int(QDialog::Rejected);
        }
        d->show();
        QCoreApplication::processEvents();
        if (d->isVisible())
            opened << QString::fromLatin1(d->metaObject()->className());
        if (d->inherits("kobrite::LauncherDialog"))
            openNested(d);
        d->reject();
        return int(QDialog::Rejected);
    });
    {
        const Limits limits(rlim_t(256) << 20, rlim_t(128) << 10);
        ASSERT_TRUE(limits.ok());
        app->RunMainWindow();
    }
    EXPECT_EQ(painted, 1000);
    EXPECT_EQ(app->m_nExitCode, 0);
    EXPECT_TRUE(messages.isEmpty()) << (messages.isEmpty() ? std::string() : messages[0].text.toStdString());
    for (const char* kind : {"QFontDialog", "QColorDialog", "QFileDialog", "kobrite::CMainSettingsDlg",
                             "kobrite::CMovieSettingsDlg", "kobrite::CGridSettingsDlg", "kobrite::CTabOrderDlg",
                             "kobrite::CButtonPosDlg", "kobrite::CAboutDlg", "kobrite::CButtonDesignDlg",
                             "kobrite::CCommandDlg", "kobrite::CAdvancedCommandDlg", "kobrite::CImageButtonDlg"})
        EXPECT_TRUE(opened.contains(QString::fromLatin1(kind))) << kind;
    const QByteArray out = fileBytes();
    EXPECT_TRUE(out == menu) << "the file changed at byte "
                             << std::mismatch(out.begin(), out.end(), menu.begin(), menu.end()).first - out.begin();
}

QString megabytes(size_t bytes)
{
    return QString::number(double(bytes) / (1 << 20), 'f', 1);
}

// The launcher's message of no room for its window: the file, what the step needs, the limits,
// what they leave, then the limit under which the window is shown (for a menu with a movie, and
// the one under which it plays as well). What the limits leave and the limits named are figures
// of the moment: they stand where "<free>", "<enough>" and "<movie>" do.
QString noRoomText(const QString& file, size_t need, bool movie = false)
{
    QStringList parts{text::format(text::InUiLanguage(text::kNoRoom),
                                   {file, megabytes(need), limitText(RLIMIT_AS), limitText(RLIMIT_STACK),
                                    QStringLiteral("<free>")}),
                      text::format(text::InUiLanguage(text::kNoRoomEnough), {QStringLiteral("<enough>")})};
    if (movie)
        parts << text::format(text::InUiLanguage(text::kNoRoomMovieEnough), {QStringLiteral("<movie>")});
    return text::sentences(parts);
}

// The figures of `said` in the places where `expected` has "<name>"; empty when `said` is not
// `expected` but for them.
QMap<QString, double> figures(const QString& said, const QString& expected)
{
    QString pattern = QRegularExpression::escape(expected);
    for (const char* name : {"free", "enough", "movie", "limit"})
        pattern.replace(QRegularExpression::escape(QStringLiteral("<%1>").arg(QLatin1String(name))),
                        QStringLiteral("(?<%1>[0-9]+(\\.[0-9])?)").arg(QLatin1String(name)));
    const QRegularExpressionMatch m = QRegularExpression(u'^' + pattern + u'$').match(said);
    QMap<QString, double> out;
    if (!m.hasMatch())
        return out;
    for (const QString& name : QRegularExpression(pattern).namedCaptureGroups())
        if (!name.isEmpty())
            out[name] = m.captured(name).toDouble();
    return out;
}

// A limit named as enough (in KB) is the address space the process held when it was judged (the
// limit less what it left, `freeMB`) with `need` bytes more, rounded up to a whole megabyte.
void expectEnough(double enoughKB, rlim_t limit, double freeMB, size_t need)
{
    constexpr double mb = 1 << 20;
    const double exact = double(limit) - freeMB * mb + double(need);
    EXPECT_GE(enoughKB * 1024, exact - 0.1 * mb) << enoughKB;
    EXPECT_LT(enoughKB * 1024, exact + 1.1 * mb) << enoughKB;
    EXPECT_GT(enoughKB * 1024, double(limit)) << "a limit that is not enough was named";
}

// Where the limits leave no room for the window's stack, painting and dialogs, the launcher says
// so, naming the file, what the window needs and the limits, before the window could show and
// crash; the window never runs and the file, which a close would have written in full, is left
// as it was. A box is shown where the limits leave room for one; on the standard error it is said
// in any case.
TEST_F(KobriteLimits, NoRoomForTheWindowIsToldAndTheFileLeftAsItWas)
{
    const QByteArray menu = "[Settings]\nColorButton=1\n[ColorButton0]\nRect=1,1,50,20\n";
    struct Case {
        rlim_t room;
        bool box;
    };
    // Under a megabyte no box could be shown; a hundred are room for one, not for the window.
    for (const Case c : {Case{rlim_t(1) << 20, false}, Case{rlim_t(100) << 20, true}}) {
        SCOPED_TRACE(c.room);
        startBytes(menu);
        messages.clear();
        dialogTitles.clear();
        QString expected;
        rlim_t limit = 0;
        const size_t need = room::RunNeed(1, CLauncherApp::WindowStackSize());
        testing::internal::CaptureStderr();
        {
            const Limits limits(c.room, rlim_t(8) << 20);
            ASSERT_TRUE(limits.ok());
            limit = limits.limit();
            expected = noRoomText(settingsPath(), need);
            app->RunMainWindow();
        }
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(dialogTitles.isEmpty()) << "the window ran";
        const QMap<QString, double> line = figures(said.trimmed().mid(9), expected);
        ASSERT_FALSE(line.isEmpty()) << said.toStdString();
        // The line names the limit under which the window would be shown.
        expectEnough(line["enough"], limit, line["free"], need);
        EXPECT_TRUE(said.startsWith(QStringLiteral("kobrite: ")) && said.count(u'\n') == 1) << said.toStdString();
        ASSERT_EQ(messages.size(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(figures(messages[0].text, expected), line) << messages[0].text.toStdString();
            EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        }
        EXPECT_EQ(app->m_nExitCode, 1);
        app.reset();
        EXPECT_EQ(fileBytes(), menu);
    }
}

// A full menu (22,771 items) under a limit that leaves room to read it but not to make and run
// its window (a limit of some 400 to 570 MB for the program) is told before a single item is
// made: the window was shown and crashed in its painting, or stopped answering when a dialog could
// not start its threads. Under a lower one it is told before it is read. Either way the message
// names the limit under which the window is shown, the reading counted with the making of as many
// items as the file's sections, and the file is left as it was.
TEST_F(KobriteLimits, AFullMenuIsJudgedBeforeItsItemsAreMade)
{
    const int full = CLauncherDlg::kMaxItems;
    const QByteArray menu = menuOfItems(full - 2 * (full / 3), full / 3, full / 3);
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(menu);
    f.close();
    const size_t read = room::ReadNeed(settingsPath());
    const size_t make = room::MakeNeed(full, CLauncherApp::WindowStackSize());
    const struct {
        const char* what;
        size_t room;
        QList<room::Step> judged;
        size_t need;  // of the step refused
        size_t later; // of the steps after it
    } cases[] = {
        {"room to read the file, and for a box, not for the window", read + (size_t(20) << 20),
         {room::Step::Read, room::Step::Make, room::Step::Message}, make, 0},
        {"no room to read the file", read / 2, {room::Step::Read, room::Step::Message}, read, make},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        QList<room::Step> judged;
        room::setJudgeHook([&judged](room::Step step, size_t) { judged << step; });
        app = std::make_unique<CLauncherApp>(programPath(), QStringList());
        QString expected;
        rlim_t limit = 0;
        testing::internal::CaptureStderr();
        {
            const Limits limits(c.room, rlim_t(8) << 20);
            ASSERT_TRUE(limits.ok());
            limit = limits.limit();
            expected = noRoomText(settingsPath(), c.need);
            app->InitInstance();
        }
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        room::setJudgeHook({});
        EXPECT_EQ(judged, c.judged);
        EXPECT_FALSE(app->m_pMainWnd) << "the window was made";
        EXPECT_TRUE(dialogTitles.isEmpty()) << "the window ran";
        const QMap<QString, double> line = figures(said.trimmed().mid(9), expected);
        ASSERT_FALSE(line.isEmpty()) << said.toStdString();
        expectEnough(line["enough"], limit, line["free"], c.need + c.later);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(figures(messages[0].text, expected), line) << messages[0].text.toStdString();
        EXPECT_EQ(app->m_nExitCode, 1);
        app.reset();
        EXPECT_TRUE(fileBytes() == menu) << "the file changed";
    }
}

// Image buttons without a picture share one placeholder: a full menu of them held 10 KB of its
// own copy for each button, 228 MB in all.
TEST_F(KobriteLimits, ImageButtonsShareOnePlaceholder)
{
    startBytes(menuOfItems(0, 3, 0));
    ASSERT_EQ(dlg->m_imageButtons.size(), 3);
    const qint64 key = dlg->m_imageButtons[0]->pixmap().cacheKey();
    for (CMyBmpButton* b : dlg->m_imageButtons) {
        EXPECT_EQ(b->pixmap().cacheKey(), key);
        EXPECT_EQ(b->size(), QSize(100, 25));
    }
}

// An allocation that fails after all (a need the launcher's figures did not foresee) ends the
// program with status 1 and its line on the standard error, not with a signal; any other fault
// still ends as it would.
TEST_F(KobriteLimits, AnAllocationThatFailsAfterAllEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fail = [](auto exception) {
        room::EndOnOutOfMemory();
        room::SetOutOfMemoryLine("kobrite: out of room\n");
        try {
            throw exception;
        } catch (...) {
            std::terminate(); // as an exception that leaves Qt's event loop does
        }
    };
    EXPECT_EXIT(fail(std::bad_alloc()), testing::ExitedWithCode(1), "(^|\n)kobrite: out of room\n$");
    EXPECT_EXIT(fail(std::runtime_error("other")), testing::KilledBySignal(SIGABRT), "");
}

// The film player takes more address space than the rest of the launcher: made where the limit
// leaves too little beside what the window was judged to need, it ended the launcher on a signal
// when one of its libraries could not start a thread. It is judged before it is made, for a movie
// at the start, one played by command and one set in the movie dialog: without the room the movie
// is left out with a word naming the limit under which it plays, the menu goes on and its close
// writes the file, the movie setting kept; with the room the player is made without a word. A
// limit that leaves no room for the window names the limits for the window and for its movie.
// Its threads are judged the same way against the process-count limit, which counts every thread
// of the user's processes (the figures a normal user under the limit has are given to the
// judgement: the superuser passes the limit): one thread short of them, the movie is left out with
// a word naming that limit; with just enough, the player is made.
TEST_F(KobriteLimits, TheFilmPlayerIsJudgedBeforeItIsMade)
{
    const QByteArray movieMenu = "[MainWindow]\nMoviePath=clip.mpg\nMovieRect=10,10,170,130\nMovieMode=mini\n"
                                 "[Settings]\nColorButton=1\n[ColorButton0]\nRect=200,1,250,20\n";
    const QByteArray plainMenu = "[Settings]\nColorButton=1\n[ColorButton0]\nRect=200,1,250,20\n";
    enum Outcome { Refused, LeftOut, Made };
    const struct {
        const char* what;
        const QByteArray* menu;
        rlim_t room;
        bool setInDialog; // the movie chosen in the movie dialog during the run
        Outcome outcome;
        // The threads the process-count limit leaves beside the menu's booking; -1: no such limit.
        long threadsLeft = -1;
    } cases[] = {
        {"no room for the window", &movieMenu, rlim_t(40) << 20, false, Refused},
        {"no room for the player at the start", &movieMenu, rlim_t(1) << 30, false, LeftOut},
        {"no room for the player of a movie set in the dialog", &plainMenu, rlim_t(1) << 30, true, LeftOut},
        {"room for the player", &movieMenu, room::PlayerNeed() + (rlim_t(1) << 30), false, Made},
        // Address space the player has in any case.
        {"too few threads for the player at the start", &movieMenu, rlim_t(64) << 30, false, LeftOut,
         long(room::PlayerThreads()) - 1},
        {"too few threads for the player of a movie set in the dialog", &plainMenu, rlim_t(64) << 30, true, LeftOut,
         long(room::PlayerThreads()) - 1},
        {"threads enough for the player", &movieMenu, rlim_t(64) << 30, false, Made, long(room::PlayerThreads())},
        // Both fall short: one box names each.
        {"neither room nor threads for the player at the start", &movieMenu, rlim_t(1) << 30, false, LeftOut,
         long(room::PlayerThreads()) - 1},
    };
    constexpr size_t kUserThreads = 20;
    QFile(folder() + "/clip.mpg").open(QIODevice::WriteOnly);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(*c.menu);
        f.close();
        messages.clear();
        FakePlayer::last = nullptr;
        app = std::make_unique<CLauncherApp>(programPath(), QStringList());
        bool ran = false;
        onDialog = [&](QDialog* d) {
            if (auto* movie = qobject_cast<CMovieSettingsDlg*>(d)) {
                movie->m_editFile->setText(QStringLiteral("clip.mpg"));
                movie->accept();
                return;
            }
            ran = true;
            auto* w = static_cast<CLauncherDlg*>(d);
            if (c.setInDialog)
                w->OnMovieSettings();
            w->RunCommand(QString(), QStringLiteral("#PlayMovie"), QString(), 0);
            w->reject(); // the close: the file is written
        };
        rlim_t limit = 0;
        QString refused, leftOut;
        if (c.threadsLeft >= 0)
            room::setTasksSource([&c] {
                return room::Tasks{kUserThreads + room::ReservedThreads() + size_t(c.threadsLeft), kUserThreads};
            });
        testing::internal::CaptureStderr();
        {
            const Limits limits(c.room, rlim_t(8) << 20);
            ASSERT_TRUE(limits.ok());
            limit = limits.limit();
            refused = noRoomText(settingsPath(), room::MakeNeed(1, CLauncherApp::WindowStackSize()), true);
            const bool noSpace = c.room < room::PlayerNeed();
            const QString spaceText = text::format(
                text::InUiLanguage(text::kMovieNoRoom), {QStringLiteral("clip.mpg"), megabytes(room::PlayerNeed()),
                                                         limitText(RLIMIT_AS), limitText(RLIMIT_STACK),
                                                         QStringLiteral("<free>"), QStringLiteral("<enough>")});
            const QString threadsText = text::format(
                text::InUiLanguage(text::kMovieNoThreads),
                {QStringLiteral("clip.mpg"), QString::number(room::PlayerThreads()), QStringLiteral("<limit>"),
                 QString::number(kUserThreads), QStringLiteral("<free>"), QStringLiteral("<enough>")});
            leftOut = c.threadsLeft < 0 ? spaceText : noSpace ? spaceText + QStringLiteral("\n\n") + threadsText : threadsText;
            app->InitInstance();
        }
        room::setTasksSource({});
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(ran, c.outcome != Refused);
        EXPECT_EQ(FakePlayer::last != nullptr, c.outcome == Made) << "the player was made, or not";
        EXPECT_EQ(app->m_nExitCode, c.outcome == Refused ? 1 : 0);
        if (c.outcome == Refused) {
            ASSERT_EQ(messages.size(), 1);
            const size_t need = room::MakeNeed(1, CLauncherApp::WindowStackSize());
            const QMap<QString, double> box = figures(messages[0].text, refused);
            ASSERT_FALSE(box.isEmpty()) << messages[0].text.toStdString();
            expectEnough(box["enough"], limit, box["free"], need);
            expectEnough(box["movie"], limit, box["free"], need + room::PlayerNeed());
            EXPECT_TRUE(said.contains(messages[0].text)) << said.toStdString();
            EXPECT_EQ(fileBytes(), *c.menu);
            continue;
        }
        // Said at the start or on choosing the movie, and again on the command to play it.
        ASSERT_EQ(messages.size(), c.outcome == LeftOut ? 2 : 0);
        for (const ShownMessage& m : messages) {
            EXPECT_EQ(m.icon, QMessageBox::Warning);
            const bool both = c.threadsLeft >= 0 && c.room < room::PlayerNeed();
            const QStringList parts = both ? m.text.split(QStringLiteral("\n\n")) : QStringList{m.text};
            const QStringList forms = both ? leftOut.split(QStringLiteral("\n\n")) : QStringList{leftOut};
            ASSERT_EQ(parts.size(), forms.size()) << "one box names each limit that falls short: " << m.text.toStdString();
            for (qsizetype i = 0; i < parts.size(); ++i) {
                const QMap<QString, double> box = figures(parts[i], forms[i]);
                ASSERT_FALSE(box.isEmpty()) << m.text.toStdString();
                if (c.threadsLeft >= 0 && i == parts.size() - 1) {
                    // The limit named leaves the player's threads beside what the user and the menu hold.
                    EXPECT_EQ(box["free"], double(c.threadsLeft));
                    EXPECT_EQ(box["enough"], box["limit"] + 1);
                    continue;
                }
                EXPECT_LT(box["free"] * (1 << 20), double(room::PlayerNeed()));
                EXPECT_GT(box["enough"] * 1024, double(limit));
            }
        }
        app.reset();
        EXPECT_EQ(iniValue(fileBytes(), "MainWindow", "MoviePath"), "clip.mpg");
    }
}

// The process-count limit counts every thread of the user's processes: read as a normal user under a
// limit, the threads it leaves are exactly those that can still be started (a user of its own, so
// that nothing else of it runs beside; the superuser, whom the limit does not hold, reads none).
TEST_F(KobriteLimits, TheProcessCountLimitIsReadAsItHolds)
{
    if (getuid() != 0)
        GTEST_SKIP() << "a user of its own needs the superuser";
    EXPECT_EQ(room::ThreadsFree(room::TasksNow()), SIZE_MAX) << "the superuser passes the limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto asUserUnderLimit = [] {
        const uid_t user = uid_t(2'000'000'000 + getpid() % 100'000);
        const rlimit l{rlim_t(room::OwnThreads() + 7), rlim_t(room::OwnThreads() + 7)};
        if (setrlimit(RLIMIT_NPROC, &l) != 0 || setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 ||
            setresuid(user, user, user) != 0)
            _exit(2);
        const room::Tasks tasks = room::TasksNow();
        if (tasks.limit != size_t(l.rlim_cur) || tasks.held != room::OwnThreads())
            _exit(3);
        const size_t free = room::ThreadsFree(tasks);
        size_t made = 0;
        for (pthread_t t{}; made < 50 && pthread_create(&t, nullptr, [](void*) -> void* { pause(); return nullptr; },
                                                        nullptr) == 0;)
            ++made;
        _exit(made == free && free == 7 ? 0 : 4);
    };
    EXPECT_EXIT(asUserUnderLimit(), testing::ExitedWithCode(0), "");
}

// Items added during a run take address space until the close writes them: near the limit each
// is judged before it is made, kept and saved while the limit leaves room beside what the window
// was judged to need, then refused with a word naming the limit under which it could be added; the
// close, under the same limit, writes the file with the items kept.
TEST_F(KobriteLimits, ItemsAddedNearTheLimitAreKeptOrRefusedWithAWord)
{
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nColorButton=1\n[ColorButton0]\nRect=1,1,50,20\n");
    f.close();
    app = std::make_unique<CLauncherApp>(programPath(), QStringList());
    int kept = 0;
    rlim_t limit = 0;
    QString expected;
    onDialog = [&](QDialog* d) {
        auto* w = static_cast<CLauncherDlg*>(d);
        // Some ten items' room beside what the window's run was judged to need.
        const Limits near(room::Reserved() + 64 * 1024, rlim_t(8) << 20);
        ASSERT_TRUE(near.ok());
        limit = near.limit();
        expected = text::format(text::InUiLanguage(text::kItemNoRoom),
                                {QString::number((room::ItemNeed() + 1023) / 1024), limitText(RLIMIT_AS),
                                 limitText(RLIMIT_STACK), QStringLiteral("<free>"), QStringLiteral("<enough>")});
        for (int i = 0; i < 100 && messages.isEmpty(); ++i)
            w->OnAddColorButton();
        kept = int(w->m_colorButtons.size()) - 1;
        w->OnAddText(); // still no room
        EXPECT_TRUE(w->m_texts.isEmpty());
        w->reject(); // the close: the file is written
    };
    app->InitInstance();
    EXPECT_EQ(app->m_nExitCode, 0);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 99);
    ASSERT_EQ(messages.size(), 2);
    for (const ShownMessage& m : messages) {
        const QMap<QString, double> box = figures(m.text, expected);
        EXPECT_FALSE(box.isEmpty()) << m.text.toStdString();
        EXPECT_LT(box["free"] * 1024, double(room::ItemNeed()));
        EXPECT_GT(box["enough"] * 1024, double(limit));
    }
    app.reset();
    const QByteArray out = fileBytes();
    EXPECT_EQ(iniValue(out, "Settings", "ColorButton"), QString::number(1 + kept));
    EXPECT_EQ(iniValue(out, "Settings", "Static"), "0");
}

// The film player's threads are counted by the cores the process may run on (taskset narrows
// them), and the threads the window's making and run start are booked once, though both steps
// book: those the making started before the run was judged are not counted again.
TEST_F(KobriteLimits, ThePlayersThreadsFollowTheCoresTheProcessMayUseAndTheWindowsAreBookedOnce)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    const int cores = CPU_COUNT(&all);
    const size_t threadsOnAll = room::PlayerThreads(), needOnAll = room::PlayerNeed();
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const size_t threadsOnOne = room::PlayerThreads(), needOnOne = room::PlayerNeed();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(threadsOnAll - threadsOnOne, size_t(2 * (cores - 1))) << "two threads a core the process may use";
    EXPECT_EQ(needOnAll - needOnOne, (threadsOnAll - threadsOnOne) * room::ThreadStack()) << "each with its stack";

    room::ClearBooking();
    room::Book(0);
    const size_t booked = room::ReservedThreads();
    EXPECT_EQ(booked, room::WindowThreads());
    std::promise<void> go;
    std::shared_future<void> release = go.get_future().share();
    const size_t before = room::OwnThreads();
    std::thread a([release] { release.wait(); }), b([release] { release.wait(); });
    while (room::OwnThreads() < before + 2)
        std::this_thread::yield();
    room::Book(0); // the run's step, two of the window's threads started since the making's
    EXPECT_EQ(room::ReservedThreads(), booked - 2) << "the threads that already run are counted once";
    go.set_value();
    a.join();
    b.join();
    room::ClearBooking();
}
