// The FTP collection as the program wires it: toolbar command 9 and the daily collection go
// through the hooks that the program's registration installs, against a loopback server.
#include "windowfixture.h"

#include "ftp/FTPFile.h"
#include "ftp/ui/ftpDataForm.h"
#include "ftp/ui/ftpDir.h"
#include "ftp/ui/ftpForm.h"
#include "ftp/ui/ftpSetForm.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "shell/startup.h"
#include "shell/ui/programhooks.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windowwork.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/ftpserver.h"
#include "tests/support/waits.h"
#include "tests/support/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <initializer_list>

namespace {

class FtpCollectionWiring : public MainWindowTest {
protected:
    void TearDown() override
    {
        if (ftpDataForm::IsLoaded())
            delete &ftpDataForm::Instance();
        if (ftpForm::IsLoaded())
            delete &ftpForm::Instance();
        G.ShowHiddenTools = false;
        frmMain::SetFtpCollection({});
        frmMain::SetFtpEnd({});
        for (int i = 1; i <= frmMain::kButtonCount; ++i)
            frmMain::SetCommandHandler(i, {});
        platform::setClock({});
        platform::setSleeper({});
        FTPFile::SetPort(21);
        FtpBusyRow = 0;
        FtpRunActive = 0;
        MainWindowTest::TearDown();
    }
    // The main window shown through the program's own hook registration.
    frmMain* wiredMain()
    {
        MainSUB::RegisterProgramHooks();
        frmMain* m = frmMain::ShowMain();
        settle();
        return m;
    }
    // Rows read from 127.0.0.1 with password "rec", tagged "Kiln n", into local folders "pcn",
    // last read in 2000.
    static void kilns(const testutil::TempDir& local, std::initializer_list<int> rows)
    {
        for (int r : rows) {
            FtpSettings.IPAddress[size_t(r)] = QStringLiteral("127.0.0.1");
            FtpSettings.Password[size_t(r)] = QStringLiteral("rec");
            FtpSettings.Tag[size_t(r)] = QStringLiteral("Kiln %1").arg(r);
            FtpSettings.PCDir[size_t(r)] = local.path(QStringLiteral("pc%1").arg(r));
            FtpSettings.Time[size_t(r)] = QStringLiteral("2000.01.01 00:00");
        }
    }
    // A loopback server's options (password "rec") serving `served`, which holds a.ZTF.
    static testutil::FtpTestServer::Options recordedFile(const testutil::TempDir& served)
    {
        testutil::writeFile(served.path("a.ZTF"), "recorded");
        testutil::FtpTestServer::Options o;
        o.root = served.path();
        o.password = QStringLiteral("rec");
        return o;
    }
    // A loopback server's options (password "rec") serving `served`, which holds s.ZTF of
    // 200,000 bytes sent at 4,000 bytes a second: close to a minute, so only a press ends it early.
    static testutil::FtpTestServer::Options slowFile(const testutil::TempDir& served)
    {
        testutil::writeFile(served.path("s.ZTF"), QByteArray(200000, 'x'));
        testutil::FtpTestServer::Options o;
        o.root = served.path();
        o.password = QStringLiteral("rec");
        o.trickle = QStringList{QStringLiteral("s.ZTF")};
        o.rate = 4000;
        return o;
    }
};

} // namespace

TEST_F(FtpCollectionWiring, DailyCollectionAndTheDataCommandThroughTheProgramHooks)
{
    frmMain* m = wiredMain();
    testutil::TempDir served, local;
    testutil::FtpTestServer server(recordedFile(served));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());
    platform::setSleeper([](std::chrono::milliseconds) {});
    FtpSettings.IPAddress[1] = QStringLiteral("127.0.0.1");
    FtpSettings.Password[1] = QStringLiteral("rec");
    FtpSettings.PCDir[1] = local.path("pc1");
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 5;
    QDateTime now(QDate(2026, 3, 4), QTime(7, 4, 59));
    platform::setClock([&] { return now; });
    m->LastFtpTick = now;
    now = now.addSecs(1);
    m->timFTP_Timer();
    EXPECT_EQ(testutil::readFile(local.path("pc1/a.ZTF")), "recorded");
    EXPECT_EQ(FtpSettings.Time[1], "2026.03.04 07:05");
    EXPECT_EQ(FtpBusyRow, 0);
    ASSERT_TRUE(ftpDataForm::IsLoaded());
    EXPECT_FALSE(ftpDataForm::Instance().isVisible()); // loaded hidden for its grid
    EXPECT_EQ(ftpDataForm::Instance().vaSpread1->grid()->text(6, 1), "2026.03.04 07:05");

    // The next day's time while a run is still under way starts nothing.
    FtpRunActive = 1;
    now = QDateTime(QDate(2026, 3, 5), QTime(7, 4, 59));
    m->timFTP_Timer();
    now = now.addSecs(1);
    m->timFTP_Timer();
    EXPECT_EQ(FtpSettings.Time[1], "2026.03.04 07:05");
    FtpRunActive = 0;

    // Toolbar command 9 shows the list window owned by the main window.
    m->ExecToolbarCommand(9);
    EXPECT_TRUE(ftpDataForm::Instance().isVisible());
    EXPECT_EQ(ftpDataForm::Instance().parentWidget(), m);
    EXPECT_EQ(ftpDataForm::Instance().objFtp, m->objFtp.get());
}

TEST_F(FtpCollectionWiring, TheHiddenToolsSwitchShowsTheFtpButtonsAndTheyOpenTheirWindows)
{
    MainSUB::RegisterProgramHooks();
    G.ShowHiddenTools = false;
    frmMain* m = frmMain::ShowMain();
    settle();
    EXPECT_FALSE(m->Buttons[8].action->isVisible());
    EXPECT_FALSE(m->Buttons[9].action->isVisible());
    // Every layout pass applies the switch.
    G.ShowHiddenTools = true;
    m->FitHeight();
    settle();
    for (int i : {8, 9}) {
        EXPECT_TRUE(m->Buttons[i].action->isVisible()) << i;
        // On the toolbar itself, not in an overflow menu.
        QWidget* w = m->Toolbar1->widgetForAction(m->Buttons[i].action);
        ASSERT_TRUE(w) << i;
        EXPECT_TRUE(w->isVisible()) << i;
        EXPECT_TRUE(m->Toolbar1->rect().contains(w->geometry())) << i;
    }
    m->Buttons[8].action->trigger();
    ASSERT_TRUE(ftpForm::IsLoaded());
    EXPECT_TRUE(ftpForm::Instance().isVisible());
    m->Buttons[9].action->trigger();
    ASSERT_TRUE(ftpDataForm::IsLoaded());
    EXPECT_TRUE(ftpDataForm::Instance().isVisible());
    EXPECT_EQ(ftpDataForm::Instance().objFtp, m->objFtp.get());
    delete &ftpForm::Instance();
    G.ShowHiddenTools = false;
    m->FitHeight();
    EXPECT_FALSE(m->Buttons[8].action->isVisible());
    EXPECT_FALSE(m->Buttons[9].action->isVisible());
}

TEST_F(FtpCollectionWiring, AnAutomaticCollectionWithARefusedRowShowsTheListWithTheReason)
{
    frmMain* m = wiredMain();
    testutil::TempDir served, local;
    testutil::FtpTestServer server(recordedFile(served));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());
    QStringList hints; // what the hint bar said during the run
    platform::setSleeper([&](std::chrono::milliseconds) { hints << m->HintText->text(); });
    for (int r : {1, 2, 3}) {
        FtpSettings.IPAddress[r] = QStringLiteral("127.0.0.1");
        FtpSettings.Password[r] = QStringLiteral("rec");
        FtpSettings.Tag[r] = QStringLiteral("Kiln %1").arg(r);
        FtpSettings.PCDir[r] = local.path(QStringLiteral("pc%1").arg(r));
    }
    FtpSettings.Password[2] = QStringLiteral("wrong");
    m->RunFtpCollection();
    EXPECT_TRUE(hints.contains("FTP collection running: row 1 Kiln 1")) << hints.join('|').toStdString();
    EXPECT_TRUE(hints.contains("FTP collection running: row 3 Kiln 3")) << hints.join('|').toStdString();
    EXPECT_EQ(testutil::readFile(local.path("pc3/a.ZTF")), "recorded");
    // The list comes up, owned by the main window, its status column saying which row and why.
    ASSERT_TRUE(ftpDataForm::IsLoaded());
    ftpDataForm& list = ftpDataForm::Instance();
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.parentWidget(), m);
    EXPECT_EQ(list.vaSpread1->grid()->text(5, 1), "Done");
    EXPECT_EQ(list.vaSpread1->grid()->text(5, 2), "Not read: 127.0.0.1: 530 Authentication failed.");
    EXPECT_EQ(list.vaSpread1->grid()->text(5, 3), "Done");
    EXPECT_EQ(m->HintText->text(), "FTP collection: 1 row(s) not read (reasons in the Status column)");
    // A run where every row is read leaves the list hidden and the hint bar empty.
    delete &list;
    FtpSettings.Password[2] = QStringLiteral("rec");
    m->RunFtpCollection();
    EXPECT_FALSE(ftpDataForm::Instance().isVisible());
    EXPECT_TRUE(m->HintText->text().isEmpty());
}

TEST_F(FtpCollectionWiring, TheMainWindowClosedDuringACollectionGoesWhenTheCollectionHasStopped)
{
    // The close box is clicked while the collection lets events run; the deletion the close
    // posts is carried out at once, as the collection's next pump would. The window's FTP
    // object is still in use then: the window waits for the collection, which stops at the end
    // of its row, and no list of rows comes up after the program's end.
    MainSUB::RegisterProgramHooks();
    QPointer<frmMain> m = frmMain::ShowMain();
    settle();
    testutil::TempDir served, local;
    testutil::writeFile(served.path("a.ZTF"), "recorded");
    testutil::writeFile(served.path("b.ZTF"), "recorded too");
    testutil::FtpTestServer::Options o;
    o.root = served.path();
    o.password = QStringLiteral("rec");
    testutil::FtpTestServer server(o);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());
    int pauses = 0;
    platform::setSleeper([&](std::chrono::milliseconds) {
        if (++pauses == 1 && m) {
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    });
    for (int r : {1, 2}) {
        FtpSettings.IPAddress[r] = QStringLiteral("127.0.0.1");
        FtpSettings.Password[r] = QStringLiteral("wrong"); // row 1 not read: the list would come up
        FtpSettings.Tag[r] = QStringLiteral("Kiln %1").arg(r);
        FtpSettings.PCDir[r] = local.path(QStringLiteral("pc%1").arg(r));
    }
    FtpSettings.Password[2] = QStringLiteral("rec");
    m->RunFtpCollection();
    EXPECT_GE(pauses, 1);
    ASSERT_FALSE(m.isNull()) << "deleted while its collection ran";
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    (void)QTest::qWaitFor([&m] { return m.isNull(); }, testsupport::kWaitMs);
    EXPECT_TRUE(m.isNull());
    EXPECT_FALSE(ftpDataForm::IsLoaded() && ftpDataForm::Instance().isVisible());
    EXPECT_TRUE(QFileInfo::exists(G.AppFolders[3] + QStringLiteral("FTPDataSet.ini")));
}

// The list that comes up after a failed automatic collection stands in front of the manual FTP
// window, which is kept in front of every other window; without that window it is an ordinary one.
TEST_F(FtpCollectionWiring, TheListAfterAFailedCollectionComesUpInFrontOfTheManualWindow)
{
    frmMain* m = wiredMain();
    testutil::TempDir served, local;
    testutil::FtpTestServer server(recordedFile(served));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());
    platform::setSleeper([](std::chrono::milliseconds) {});
    FtpSettings.IPAddress[1] = QStringLiteral("127.0.0.1");
    FtpSettings.Password[1] = QStringLiteral("wrong");
    FtpSettings.PCDir[1] = local.path(QStringLiteral("pc1"));
    G.ShowHiddenTools = true;
    m->FitHeight();
    m->Buttons[8].action->trigger();
    ASSERT_TRUE(ftpForm::IsLoaded());
    ftpForm& manual = ftpForm::Instance();
    ASSERT_TRUE(manual.isVisible());
    ASSERT_TRUE(manual.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    m->RunFtpCollection();
    ASSERT_TRUE(ftpDataForm::IsLoaded());
    ftpDataForm& list = ftpDataForm::Instance();
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.parentWidget(), m);
    EXPECT_TRUE(list.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Without the manual window the list is an ordinary window again the next time it comes up.
    list.hide();
    manual.close();
    settle();
    m->RunFtpCollection();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(list.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The list opened from the main window while the manual FTP window is shown comes up in front
// of both, and goes back among the ordinary windows once the manual window closes or another
// window is taken into use: it is never left in front of everything.
TEST_F(FtpCollectionWiring, TheListLeavesTheFrontBandWithTheManualWindowOrWhenAnotherWindowIsUsed)
{
    frmMain* m = wiredMain();
    G.ShowHiddenTools = true;
    m->FitHeight();
    // Both the widget's flags and those its window on the screen was given.
    const auto inFront = [](QWidget& w) {
        const bool widget = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        const bool native = w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        EXPECT_EQ(widget, native);
        return widget || native;
    };
    const auto openBoth = [&]() -> ftpDataForm& {
        m->Buttons[8].action->trigger();
        EXPECT_TRUE(ftpForm::IsLoaded() && ftpForm::Instance().isVisible());
        m->Buttons[9].action->trigger();
        ftpDataForm& list = ftpDataForm::Instance();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
        return list;
    };

    ftpDataForm& list = openBoth();
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(inFront(list));
    // The manual window closes: the list stays open as an ordinary window.
    ftpForm::Instance().close();
    settle();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(inFront(list));

    // Opened again in front of the manual window, then the main window is taken into use.
    openBoth();
    EXPECT_TRUE(inFront(list));
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    settle();
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(inFront(list));
    EXPECT_TRUE(ftpForm::Instance().isVisible());
    EXPECT_TRUE(inFront(ftpForm::Instance()));

    // Without the manual window it comes up as an ordinary window.
    ftpForm::Instance().close();
    list.hide();
    settle();
    m->Buttons[9].action->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
    EXPECT_FALSE(inFront(list));
}

// Whatever is pressed while Read all is inside a slow file, the recorder list written at the
// program's end keeps every row's last-read time as it was, or gives it the time of a read that
// ended whole; the folders and tags stay as they were. OK, Cancel and the list's close box say
// at once which rows the stopped collection does not read.
TEST_F(FtpCollectionWiring, WhatIsPressedDuringReadAllKeepsTheStoredTimes)
{
    enum class Press { Ok, Cancel, Stop, CloseList, CloseProgram };
    const struct {
        Press press;
        const char* name;
        const char* row1; // read whole before the press
        bool says;        // names the rows not read at the press
    } cases[] = {
        {Press::Ok, "OK", "2026.03.04 07:05", true},
        {Press::Cancel, "Cancel", "2000.01.01 00:00", true},
        {Press::Stop, "Stop", "2026.03.04 07:05", false}, // the list stays open: read before the close
        {Press::CloseList, "the list's close box", "2000.01.01 00:00", true},
        {Press::CloseProgram, "the program's close box", "2026.03.04 07:05", false}, // read before the close
    };
    testutil::TempDir served, slowServed;
    testutil::FtpTestServer fast(recordedFile(served));
    ASSERT_TRUE(fast.start()) << fast.error().toStdString();
    testutil::FtpTestServer slow(slowFile(slowServed));
    ASSERT_TRUE(slow.start()) << slow.error().toStdString();
    const QDateTime now(QDate(2026, 3, 4), QTime(7, 5, 30));
    platform::setClock([&] { return now; });
    platform::setSleeper([](std::chrono::milliseconds) {});
    FTPFile::SetRowPort([&](int row) { return row == 2 ? slow.port() : fast.port(); });
    const auto restorePorts = qScopeGuard([] { FTPFile::SetRowPort({}); });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir local;
        QPointer<frmMain> m = wiredMain();
        kilns(local, {1, 2});
        FtpSettings.Retry = 2;
        m->ExecToolbarCommand(9);
        ftpDataForm& list = ftpDataForm::Instance();
        ASSERT_TRUE(list.isVisible());
        slow.clearLog();
        testsupport::MessageBoxes boxes;
        bool pressed = false;
        QTimer watch;
        // Pressed once the slow file is under way.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pressed || !slow.log().contains(QStringLiteral("RETR s.ZTF")))
                return;
            pressed = true;
            EXPECT_TRUE(list.vaSpread1->grid()->text(6, 2).isEmpty()); // the row under read
            switch (c.press) {
            case Press::Ok: list.cmdOK->click(); break;
            case Press::Cancel: list.cmdCancel->click(); break;
            case Press::Stop: list.cmdStop->click(); break;
            case Press::CloseList: list.close(); break;
            case Press::CloseProgram:
                m->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                break;
            }
        });
        watch.start(20);
        list.cmdGet->click();
        watch.stop();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(boxes.texts, c.says ? QStringList{"The collection was stopped. These rows are not read:\n2 Kiln 2"}
                                      : QStringList{});
        EXPECT_EQ(testutil::readFile(local.path("pc1/a.ZTF")), "recorded");
        EXPECT_FALSE(QFileInfo::exists(local.path("pc2/s.ZTF")));
        if (m) {
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        (void)QTest::qWaitFor([&m] { return m.isNull(); }, testsupport::kWaitMs);
        EXPECT_TRUE(m.isNull());
        FtpSettings = {};
        FTPFile().FTPDataFi();
        EXPECT_EQ(FtpSettings.Time[1], c.row1);
        EXPECT_EQ(FtpSettings.Time[2], "2000.01.01 00:00");
        EXPECT_EQ(FtpSettings.PCDir[2], local.path("pc2"));
        EXPECT_EQ(FtpSettings.Tag[2], "Kiln 2");
        EXPECT_EQ(FtpSettings.Retry, 2);
        if (ftpDataForm::IsLoaded())
            delete &ftpDataForm::Instance();
        FtpBusyRow = 0;
        FtpRunActive = 0;
        FtpStopRequest = 0;
    }
}

// The main window closed while a collection is inside a slow file, whichever collection it is:
// the file under way is dropped (the old copy stays, no temporary is left), no later row is
// read, the recorder list written at the close holds the time of every row read before it, and
// the lock is free at once, so a start made now is a first start and not a hand-off to a copy
// that is ending.
TEST_F(FtpCollectionWiring, ClosingTheMainWindowEndsEveryKindOfCollection)
{
    enum class Kind { Automatic, Daily, ReadAll };
    const struct {
        Kind kind;
        const char* name;
    } cases[] = {{Kind::Automatic, "automatic at start"}, {Kind::Daily, "daily"}, {Kind::ReadAll, "Read all"}};
    testutil::TempDir served, slowServed, home;
    testutil::FtpTestServer fast(recordedFile(served));
    ASSERT_TRUE(fast.start()) << fast.error().toStdString();
    testutil::FtpTestServer slow(slowFile(slowServed));
    ASSERT_TRUE(slow.start()) << slow.error().toStdString();
    const QDateTime now(QDate(2026, 3, 4), QTime(7, 5, 0));
    platform::setClock([&] { return now; });
    platform::setSleeper([](std::chrono::milliseconds) {});
    // A mixed fleet: read, refused, slow (closed during it), read.
    FTPFile::SetRowPort([&](int row) { return row == 3 ? slow.port() : fast.port(); });
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const auto restore = qScopeGuard([&] {
        FTPFile::SetRowPort({});
        MainSUB::ReleaseInstanceLock();
        qputenv("XDG_DATA_HOME", savedHome);
    });
    ASSERT_TRUE(QDir().mkpath(home.path("TERVO-P")));
    const QString lockPath = ScrollTM::GetSpecialFolder(26) + QStringLiteral("/TERVO-P/TERVO-P.lock");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testutil::TempDir local;
        FtpSettings = {};
        FTPFile().FTPDataInit();
        for (int r : {1, 2, 3, 4}) {
            FtpSettings.IPAddress[r] = QStringLiteral("127.0.0.1");
            FtpSettings.Password[r] = QStringLiteral("rec");
            FtpSettings.Tag[r] = QStringLiteral("Kiln %1").arg(r);
            FtpSettings.PCDir[r] = local.path(QStringLiteral("pc%1").arg(r));
            FtpSettings.Time[r] = QStringLiteral("2000.01.01 00:00");
        }
        FtpSettings.Password[2] = QStringLiteral("wrong");
        FtpSettings.Retry = 1;
        FtpSettings.RegularH = 7;
        FtpSettings.RegularM = 5;
        FtpSettings.AutoReadFlg = c.kind == Kind::Automatic ? 1 : 0;
        ASSERT_TRUE(FTPFile().FTPDataFo()); // the main window reads the list when it loads
        ASSERT_TRUE(QDir().mkpath(local.path("pc3")));
        testutil::writeFile(local.path("pc3/s.ZTF"), "old copy");
        ASSERT_FALSE(MainSUB::IsPreviousInstance()); // this copy holds the lock
        slow.clearLog();

        QPointer<frmMain> m;
        bool closed = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (closed || !m || !slow.log().contains(QStringLiteral("RETR s.ZTF")))
                return;
            closed = true;
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        watch.start(20);
        MainSUB::RegisterProgramHooks();
        m = frmMain::ShowMain();
        settle();
        if (m && c.kind == Kind::Daily) {
            m->LastFtpTick = now.addSecs(-1);
            m->timFTP_Timer();
        } else if (m && c.kind == Kind::ReadAll) {
            m->ExecToolbarCommand(9);
            ftpDataForm& list = ftpDataForm::Instance();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
            QTest::mouseClick(list.cmdGet, Qt::LeftButton);
        }
        QElapsedTimer waited;
        waited.start();
        while (m && waited.elapsed() < 60000)
            QTest::qWait(20);
        watch.stop();
        ASSERT_TRUE(m.isNull()) << "the main window outlived its close";
        EXPECT_TRUE(closed);

        EXPECT_EQ(testutil::readFile(local.path("pc1/a.ZTF")), "recorded");
        EXPECT_EQ(testutil::readFile(local.path("pc3/s.ZTF")), "old copy");
        EXPECT_EQ(QDir(local.path("pc3")).entryList(QDir::Files | QDir::Hidden), QStringList{"s.ZTF"});
        EXPECT_FALSE(QFileInfo::exists(local.path("pc4"))) << "a row was read after the close";
        {
            QLockFile next(lockPath);
            EXPECT_TRUE(next.tryLock(0)) << "the lock is still held after the close";
        }
        FtpSettings = {};
        FTPFile().FTPDataFi();
        EXPECT_EQ(FtpSettings.Time[1], "2026.03.04 07:05");
        for (int r : {2, 3, 4})
            EXPECT_EQ(FtpSettings.Time[r], "2000.01.01 00:00") << r;
        EXPECT_EQ(FtpSettings.PCDir[3], local.path("pc3"));
        if (ftpDataForm::IsLoaded())
            delete &ftpDataForm::Instance();
        FtpBusyRow = 0;
        FtpRunActive = 0;
        FtpStopRequest = 0;
    }
}

// The daily collection loads the collection list hidden and without an owner, on the main
// window's client; the list outlives that main window. A main window of a later run in the same
// process (a second start's window, the tests' next) then ends without reaching the client that
// went with the first, and its data command shows the list on its own client.
TEST_F(FtpCollectionWiring, TheListOfAnEndedRunsDailyCollectionKeepsNoClientOfIt)
{
    platform::setSleeper([](std::chrono::milliseconds) {});
    QDateTime now(QDate(2026, 3, 4), QTime(7, 4, 59));
    platform::setClock([&] { return now; });
    auto closeAndWait = [](QPointer<frmMain>& m) {
        m->close();
        (void)QTest::qWaitFor([&m] { return m.isNull(); }, testsupport::kWaitMs);
        ASSERT_TRUE(m.isNull()) << "the main window outlived its close";
    };
    QPointer<frmMain> m = wiredMain();
    FtpSettings.RegularH = 7; // after the recorder list the main window read
    FtpSettings.RegularM = 5;
    m->LastFtpTick = now;
    now = now.addSecs(1);
    m->timFTP_Timer();
    ASSERT_TRUE(ftpDataForm::IsLoaded());
    ASSERT_EQ(ftpDataForm::Instance().parentWidget(), nullptr);
    closeAndWait(m);
    ASSERT_TRUE(ftpDataForm::IsLoaded()) << "the list outlives the main window";

    m = wiredMain();
    closeAndWait(m);
    m = wiredMain();
    m->ExecToolbarCommand(9);
    EXPECT_TRUE(ftpDataForm::Instance().isVisible());
    EXPECT_EQ(ftpDataForm::Instance().objFtp, m->objFtp.get());
    closeAndWait(m);
}

// A file handed over while the daily collection reads: the box that says the handed-over file
// was verified comes up, and the collection goes on behind it. The slow file and the next row's
// file reach their final names and the times are stored while the box stands; then the user
// answers it by a key.
TEST_F(FtpCollectionWiring, TheCollectionGoesOnWhileAMessageBoxOfTheProgramStands)
{
    frmMain* m = wiredMain();
    ASSERT_NE(m, nullptr);
    G.MsgShow = 0; // the box saying the handed-over file was verified comes up
    testutil::TempDir served, slowServed, local, data;
    testutil::FtpTestServer fast(recordedFile(served));
    ASSERT_TRUE(fast.start()) << fast.error().toStdString();
    testutil::writeFile(slowServed.path("s.ZTF"), QByteArray(6000, 'x')); // a second and a half
    testutil::FtpTestServer::Options o;
    o.root = slowServed.path();
    o.password = QStringLiteral("rec");
    o.trickle = QStringList{QStringLiteral("s.ZTF")};
    o.rate = 4000;
    testutil::FtpTestServer slow(o);
    ASSERT_TRUE(slow.start()) << slow.error().toStdString();
    FTPFile::SetRowPort([&](int row) { return row == 1 ? slow.port() : fast.port(); });
    const auto restore = qScopeGuard([] { FTPFile::SetRowPort({}); });
    QDateTime now(QDate(2026, 3, 4), QTime(7, 4, 59));
    platform::setClock([&] { return now; });
    kilns(local, {1, 2});
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 5;
    gen::ZtfPlan plan;
    plan.addChannel(gen::ChannelPlan::fixed("T", "C", 1));
    plan.setRecords(20, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
    const QString handed = data.path("plant.ZTF");
    ASSERT_TRUE(gen::writeZtf(handed, plan));

    // The hand-off is written by a second start as the first file's transfer begins.
    bool handedOver = false, boxSeen = false, readBehindBox = false, answered = false;
    QString boxText;
    QElapsedTimer boxUp;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!handedOver && slow.log().contains(QStringLiteral("RETR s.ZTF"))) {
            handedOver = true;
            testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                                QStringLiteral("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=%1\r\n").arg(handed).toUtf8());
        }
        auto* box = qobject_cast<frmMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered)
            return;
        if (!boxSeen) {
            boxSeen = true;
            boxText = box->MessageLabel()->text();
            boxUp.start();
        }
        const bool read = testutil::readFile(local.path("pc1/s.ZTF")) == QByteArray(6000, 'x') &&
                          testutil::readFile(local.path("pc2/a.ZTF")) == "recorded" &&
                          FtpSettings.Time[2] == QLatin1String("2026.03.04 07:05");
        // Read while the box stands, or given a minute in vain: the user answers it by a key.
        if (read || boxUp.elapsed() > 60000) {
            readBehindBox = read;
            answered = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    watch.start(20);
    m->LastFtpTick = now;
    now = now.addSecs(1);
    m->timFTP_Timer(); // the daily collection at 07:05
    watch.stop();

    EXPECT_TRUE(handedOver);
    ASSERT_TRUE(boxSeen) << "no box came up during the collection";
    EXPECT_EQ(boxText, Common::GetLangText(579));
    EXPECT_TRUE(readBehindBox) << "the collection waited for the box";
    EXPECT_TRUE(answered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(FtpSettings.Time[1], "2026.03.04 07:05");
    EXPECT_EQ(QDir(local.path("pc1")).entryList(QDir::Files | QDir::Hidden), QStringList{"s.ZTF"});
    EXPECT_EQ(FtpBusyRow, 0);
    EXPECT_EQ(FtpRunActive, 0);
}

// The daily collection's time comes while the recorder list editor stands, its folder browser
// open on a recorder through the collection's client (each of its calls lets events run): the
// collection waits, so the browser goes on in its session and writes the folder chosen; the
// tick after the editor has gone reads the rows, as the editor left them.
TEST_F(FtpCollectionWiring, TheDailyCollectionWaitsForTheRecorderListEditor)
{
    frmMain* m = wiredMain();
    testutil::TempDir served, local;
    testutil::FtpTestServer server(recordedFile(served));
    for (const char* folder : {"one", "d"})
        QDir(served.path()).mkpath(QLatin1String(folder));
    QFile::rename(served.path("a.ZTF"), served.path("one/a.ZTF"));
    testutil::writeFile(served.path("d/e.ZTF"), "e");
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());
    platform::setSleeper([](std::chrono::milliseconds) {});
    kilns(local, {1, 3});
    FtpSettings.VDDir[1] = QStringLiteral("one");
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 5;
    QDateTime now(QDate(2026, 3, 4), QTime(7, 4, 59));
    platform::setClock([&] { return now; });
    m->LastFtpTick = now;
    bool readMeanwhile = true;
    {
        ftpSetForm editor(m, *m->objFtp);
        platform::ScopedModalHandler answer([&](QDialog& d) {
            auto* browser = qobject_cast<ftpDir*>(&d);
            if (!browser)
                return 0;
            // The daily time passes while the browser stands.
            now = now.addSecs(1);
            m->timFTP_Timer();
            readMeanwhile = QFileInfo::exists(local.path("pc1/a.ZTF"));
            platform::GridModel& g = *browser->vaSpread1->grid();
            for (int r = 2; r <= g.MaxRows(); ++r)
                if (g.text(2, r) == "d")
                    browser->vaSpread1_DblClick(2, r);
            browser->cmd0_Click();
            return 1;
        });
        editor.vaSpread1_Click(4, 3);
        EXPECT_EQ(editor.vaSpread1->grid()->text(5, 3), "d") << "the browser's session went on";
        editor.ApplySettings();
    }
    EXPECT_FALSE(readMeanwhile) << "the collection waited for the editor";
    EXPECT_EQ(FtpSettings.Time[1], "2000.01.01 00:00");
    // The next tick collects the rows as the editor left them.
    now = now.addSecs(1);
    m->timFTP_Timer();
    EXPECT_EQ(testutil::readFile(local.path("pc1/a.ZTF")), "recorded");
    EXPECT_EQ(testutil::readFile(local.path("pc3/e.ZTF")), "e");
    EXPECT_EQ(FtpSettings.Time[1], "2026.03.04 07:05");
    EXPECT_EQ(FtpSettings.Time[3], "2026.03.04 07:05");
}

// The daily collection's time comes while a window prints or exports (its work lets events run,
// and the collection's tick comes through that work's pump): the collection, which waits for
// every recorder in a loop of its own, does not begin there and hold the output still; the first
// tick once the work has ended collects, however long after the time it ended.
TEST_F(FtpCollectionWiring, TheDailyCollectionWaitsForAWindowsOutput)
{
    frmMain* m = wiredMain();
    testutil::TempDir served, local;
    testutil::FtpTestServer server(recordedFile(served));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());
    platform::setSleeper([](std::chrono::milliseconds) {});
    kilns(local, {1});
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 5;
    QDateTime now(QDate(2026, 3, 4), QTime(7, 4, 59));
    platform::setClock([&] { return now; });
    m->LastFtpTick = now;
    {
        QWidget printing;
        const uikit::WindowWork output(printing);
        for (int s = 0; s < 3; ++s) {
            now = now.addSecs(1);
            m->timFTP_Timer();
        }
        EXPECT_FALSE(QFileInfo::exists(local.path("pc1/a.ZTF"))) << "no collection inside the output";
        EXPECT_EQ(FtpSettings.Time[1], "2000.01.01 00:00");
        EXPECT_EQ(FtpBusyRow, 0);
        // The output runs on past the minute of the collection's time.
        now = QDateTime(QDate(2026, 3, 4), QTime(7, 20, 0));
        m->timFTP_Timer();
        EXPECT_FALSE(QFileInfo::exists(local.path("pc1/a.ZTF")));
    }
    now = now.addSecs(1);
    m->timFTP_Timer();
    EXPECT_EQ(testutil::readFile(local.path("pc1/a.ZTF")), "recorded");
    EXPECT_EQ(FtpSettings.Time[1], "2026.03.04 07:20");
    // Collected once: the next ticks of the day start nothing more.
    QFile::remove(local.path("pc1/a.ZTF"));
    now = now.addSecs(1);
    m->timFTP_Timer();
    EXPECT_FALSE(QFileInfo::exists(local.path("pc1/a.ZTF")));
}
