// The launcher under the limits a user may set on a process: an address-space limit (ulimit -v)
// and a small stack limit (ulimit -s). The limits are set on the running test program, some way
// above what it already holds, around the launcher's run of its window.
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/menugen.h"

#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/LauncherDlg.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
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
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <csignal>
#include <exception>
#include <new>
#include <stdexcept>
#include <sys/resource.h>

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

// The launcher's message of no room: the file, what the step needs, the limits; what the limits
// leave is a figure of the moment, and stands where "<free>" does.
QString noRoomText(const QString& file, size_t need)
{
    return text::format(text::InUiLanguage(text::kNoRoom),
                        {file, QString::number(double(need) / (1 << 20), 'f', 1), limitText(RLIMIT_AS),
                         limitText(RLIMIT_STACK), QStringLiteral("<free>")});
}

// Whether `said` is the message `expected`, its "<free>" figure whatever it is.
bool saysNoRoom(const QString& said, const QString& expected)
{
    const qsizetype at = expected.indexOf(QStringLiteral("<free>"));
    const QString head = expected.left(at), tail = expected.mid(at + 6);
    if (!said.startsWith(head) || !said.endsWith(tail) || said.size() <= head.size() + tail.size())
        return false;
    bool number = false;
    said.mid(head.size(), said.size() - head.size() - tail.size()).toDouble(&number);
    return number;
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
        testing::internal::CaptureStderr();
        {
            const Limits limits(c.room, rlim_t(8) << 20);
            ASSERT_TRUE(limits.ok());
            expected = noRoomText(settingsPath(), room::RunNeed(1, CLauncherApp::WindowStackSize()));
            app->RunMainWindow();
        }
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(dialogTitles.isEmpty()) << "the window ran";
        EXPECT_TRUE(saysNoRoom(said.trimmed().mid(9), expected)) << said.toStdString();
        EXPECT_TRUE(said.startsWith(QStringLiteral("kobrite: ")) && said.count(u'\n') == 1) << said.toStdString();
        ASSERT_EQ(messages.size(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_TRUE(saysNoRoom(messages[0].text, expected)) << messages[0].text.toStdString();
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
// not start its threads. The file is left as it was.
TEST_F(KobriteLimits, AFullMenuIsJudgedBeforeItsItemsAreMade)
{
    const int full = CLauncherDlg::kMaxItems;
    const QByteArray menu = menuOfItems(full - 2 * (full / 3), full / 3, full / 3);
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(menu);
    f.close();
    QList<room::Step> judged;
    room::setJudgeHook([&judged](room::Step step, size_t) { judged << step; });
    app = std::make_unique<CLauncherApp>(programPath(), QStringList());
    QString expected;
    testing::internal::CaptureStderr();
    {
        // Room to read the file, and for a box, not for the window.
        const Limits limits(room::ReadNeed(settingsPath()) + (rlim_t(20) << 20), rlim_t(8) << 20);
        ASSERT_TRUE(limits.ok());
        expected = noRoomText(settingsPath(), room::MakeNeed(full, CLauncherApp::WindowStackSize()));
        app->InitInstance();
    }
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    room::setJudgeHook({});
    EXPECT_EQ(judged, (QList<room::Step>{room::Step::Read, room::Step::Make, room::Step::Message}));
    EXPECT_FALSE(app->m_pMainWnd) << "the window was made";
    EXPECT_TRUE(dialogTitles.isEmpty()) << "the window ran";
    EXPECT_TRUE(saysNoRoom(said.trimmed().mid(9), expected)) << said.toStdString();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(saysNoRoom(messages[0].text, expected)) << messages[0].text.toStdString();
    EXPECT_EQ(app->m_nExitCode, 1);
    app.reset();
    EXPECT_TRUE(fileBytes() == menu) << "the file changed";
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
