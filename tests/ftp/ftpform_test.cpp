// The manual FTP window against a loopback server, offscreen.
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/drivefolder.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "ftp/McWinFTP.h"
#include "ftp/ui/ftpForm.h"
#include "ftp/ui/remotelist.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/ftp/ftptestenv.h"
#include "tests/support/timezonescope.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QFileSystemModel>
#include <QDeadlineTimer>
#include <QDateTime>
#include <QFileInfo>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace ftptest;
using testutil::FtpTestServer;

namespace {

QString T(int n) { return Common::GetLangText(n); }

class ManualFtpTest : public ::testing::Test {
protected:
    testutil::TempDir served, local, work;
    // No test here waits for a timeout to run out; a loaded machine can be slow to reply.
    ShortTimeouts timeouts{15000};
    std::unique_ptr<FtpTestServer> server;
    QStringList messages;
    std::unique_ptr<platform::ScopedModalHandler> answer;
    int reply = Message::IdOk;
    QDateTime listed;

    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
        G.AppFolders = {work.path("prog/"), work.path("TrndSet/"), work.path("TrndZip/"), work.path() + "/", work.path()};
        answer = std::make_unique<platform::ScopedModalHandler>([this](QDialog& d) {
            if (auto* box = qobject_cast<frmMessageBox*>(&d)) {
                QStringList texts;
                for (QLabel* l : d.findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        texts << l->text();
                messages << texts.join(u'|');
                const int button = reply == Message::IdOk ? 0 : 1;
                if (box->ButtonCount() > button)
                    box->Button(button)->click();
            }
            return reply;
        });
        listed = QDateTime(QDate::currentDate().addDays(-3), QTime(10, 20, 30));
    }
    void TearDown() override
    {
        if (ftpForm::IsLoaded())
            delete &ftpForm::Instance();
        answer.reset();
        FTPFile::SetPort(21);
    }
    void serve(FtpTestServer::Options o = {})
    {
        o.root = served.path();
        o.password = QStringLiteral("dravo");
        server = std::make_unique<FtpTestServer>(o);
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        FTPFile::SetPort(server->port());
    }
    void putServed(const QString& name, const QByteArray& data)
    {
        put(served.path(name), data);
        QFile f(served.path(name));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(listed, QFileDevice::FileModificationTime);
    }
    ftpForm& connected()
    {
        ftpForm& f = ftpForm::Instance();
        f.Dir->openFolder(local.path());
        f.TAddress->setText(QStringLiteral("127.0.0.1"));
        f.Connect();
        return f;
    }
    void select(ftpForm& f, const QStringList& names)
    {
        platform::GridModel& m = *f.vaSpread1->grid();
        f.vaSpread1->clearSelection();
        for (int r = 1; r <= m.MaxRows(); ++r)
            if (names.contains(m.text(2, r)))
                f.vaSpread1->selectionModel()->select(m.index(r - 1, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // What the status bar says, whole.
    static QString status(ftpForm& f) { return uikit::HintLineText(uikit::StatusLine(*f.StatusBar1)); }
    QStringList column(ftpForm& f, int col)
    {
        QStringList out;
        platform::GridModel& m = *f.vaSpread1->grid();
        for (int r = 1; r <= m.MaxRows(); ++r)
            out << m.text(col, r);
        return out;
    }
};

} // namespace

TEST_F(ManualFtpTest, ConnectListsTheLoginFolderAndSortsByText)
{
    putServed("a.ZTF", QByteArray(9, 'a'));          // 9B
    putServed("b.wjf", QByteArray(10 * 1024, 'b'));  // 10KB
    putServed("c.txt", QByteArray(2 * 1024, 'c'));   // 2KB
    QDir(served.path()).mkpath(QStringLiteral("sub/deeper"));
    serve();
    ftpForm& f = connected();
    ASSERT_NE(f.clsFtp->hFTP(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(f.Button[3]->isEnabled());
    EXPECT_TRUE(f.Button[4]->isEnabled());
    EXPECT_TRUE(f.CGet->isEnabled());
    EXPECT_TRUE(f.TAddress->isReadOnly());
    EXPECT_EQ(column(f, 2), (QStringList{"", "a.ZTF", "b.wjf", "c.txt", "sub"}));
    EXPECT_EQ(f.vaSpread1->grid()->text(1, 1), ". ");
    EXPECT_TRUE(f.vaSpread1->selectionModel()->selectedRows().isEmpty());
    f.SortByColumn(3);
    EXPECT_EQ(column(f, 3), (QStringList{"", "", "10KB", "2KB", "9B"}));
    EXPECT_EQ(f.vaSpread1->grid()->text(1, 1), ". ");
    EXPECT_EQ(f.RowKind(2), RemoteList::Folder);
    f.SortByColumn(2);
    EXPECT_EQ(column(f, 2), (QStringList{"", "a.ZTF", "b.wjf", "c.txt", "sub"}));
    f.SortByColumn(4);
    EXPECT_EQ(f.vaSpread1->grid()->text(2, 2), "sub"); // empty date text first

    // Into a folder that holds only a folder (two columns), and back; the root row does nothing.
    f.SortByColumn(2);
    int sub = column(f, 2).indexOf("sub") + 1;
    f.Navigate(sub);
    EXPECT_EQ(f.clsFtp->CurDir(), "/sub");
    EXPECT_EQ(f.vaSpread1->grid()->MaxCols(), 2);
    EXPECT_EQ(f.RowKind(1), RemoteList::Parent);
    f.Navigate(1);
    EXPECT_EQ(f.clsFtp->CurDir(), "/");
    f.Navigate(1);
    EXPECT_EQ(f.clsFtp->CurDir(), "/");
    // Enter while connected does nothing.
    const int logins = server->commands().count("USER");
    QTest::keyClick(f.TAddress, Qt::Key_Return);
    EXPECT_EQ(server->commands().count("USER"), logins);
    f.Disconnect();
    EXPECT_EQ(f.vaSpread1->grid()->MaxCols(), 0);
    EXPECT_TRUE(f.Button[3]->isEnabled());
    EXPECT_FALSE(f.CPut->isEnabled());
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
}

// A double click that opens a folder leaves no row selected in the new list, whatever the mouse
// does before it lets go: Get then fetches nothing.
TEST_F(ManualFtpTest, DoubleClickIntoAFolderSelectsNothing)
{
    putServed("top.ZTF", "top");
    for (const char* name : {"sub/a.ZTF", "sub/b.ZTF", "sub/c.ZTF", "sub/d.ZTF", "sub/e.ZTF", "sub/g.ZTF"})
        putServed(name, name);
    serve();
    ftpForm& f = connected();
    f.show();
    QCoreApplication::processEvents();
    QWidget* view = f.vaSpread1->viewport();
    platform::GridModel& m = *f.vaSpread1->grid();
    auto at = [&](const QString& name) {
        const int row = column(f, 2).indexOf(name) + 1;
        return f.vaSpread1->visualRect(m.index(row - 1, 1)).center();
    };
    // As the window system delivers a double click: press, release, press, double click, release.
    auto doubleClick = [&](QPoint p, std::function<void()> beforeRelease = {}) {
        QTest::mousePress(view, Qt::LeftButton, {}, p);
        QTest::mouseRelease(view, Qt::LeftButton, {}, p);
        QTest::mousePress(view, Qt::LeftButton, {}, p);
        QTest::mouseDClick(view, Qt::LeftButton, {}, p);
        if (beforeRelease)
            beforeRelease();
        QTest::mouseRelease(view, Qt::LeftButton, {}, p);
    };
    const QPoint sub = at("sub");
    doubleClick(sub);
    ASSERT_EQ(f.clsFtp->CurDir(), "/sub");
    EXPECT_NE(RemoteList::RowKind(*f.vaSpread1, f.vaSpread1->rowAt(sub.y()) + 1), RemoteList::Folder); // a file there now
    EXPECT_TRUE(f.vaSpread1->selectionModel()->selectedRows().isEmpty());
    server->clearLog();
    f.Get();
    EXPECT_TRUE(withCommand(server->log(), "RETR").isEmpty()) << server->log().join('|').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Up again and back down with a drag over the new rows before the button comes up.
    doubleClick(f.vaSpread1->visualRect(m.index(0, 1)).center());
    ASSERT_EQ(f.clsFtp->CurDir(), "/");
    doubleClick(at("sub"), [&] { QTest::mouseMove(view, f.vaSpread1->visualRect(m.index(4, 1)).center()); });
    ASSERT_EQ(f.clsFtp->CurDir(), "/sub");
    EXPECT_TRUE(f.vaSpread1->selectionModel()->selectedRows().isEmpty());
    // A click after it selects as ever.
    QTest::mouseClick(view, Qt::LeftButton, {}, at("c.ZTF"));
    EXPECT_EQ(f.vaSpread1->selectionModel()->selectedRows().size(), 1);
    f.Get();
    EXPECT_EQ(withCommand(server->log(), "RETR"), QStringList{"RETR c.ZTF"});
}

TEST_F(ManualFtpTest, GetStopsAtTheFirstFailureAndSetsTheListedTime)
{
    putServed("a.ZTF", "first");
    putServed("b.ZTF", "second");
    putServed("c.ZTF", "third");
    put(local.path("a.ZTF"), "old local copy");
    serve({.refuse = {"b.ZTF"}});
    ftpForm& f = connected();
    select(f, {"a.ZTF", "b.ZTF", "c.ZTF"});
    f.Get();
    EXPECT_EQ(testutil::readFile(local.path("a.ZTF")), "first"); // replaced
    EXPECT_EQ(QFileInfo(local.path("a.ZTF")).lastModified(), QDateTime(listed.date(), QTime(10, 20, 0)));
    EXPECT_FALSE(QFileInfo::exists(local.path("b.ZTF")));
    EXPECT_FALSE(QFileInfo::exists(local.path("c.ZTF")));
    // The file, what failed and the server's reply, each on a line (the box shows line ends as LF).
    EXPECT_EQ(messages, QStringList{"b.ZTF\n" + T(570) + "\n550 Refused by the test server."});
    EXPECT_FALSE(withCommand(server->log(), "RETR").contains("RETR c.ZTF"));
    EXPECT_TRUE(QDir(local.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(f.Frame1->isVisible());
    // A successful Get ends with 571; folders and nothing selected do nothing.
    messages.clear();
    select(f, {"c.ZTF"});
    f.Get();
    EXPECT_EQ(messages, QStringList{T(571)});
    EXPECT_TRUE(f.File->findItems("c.ZTF", Qt::MatchExactly).size() == 1);
    messages.clear();
    f.vaSpread1->clearSelection();
    f.Get();
    EXPECT_TRUE(messages.isEmpty());
}

// Under a zone with clock changes (Berlin) a downloaded file shows the time the recorder lists:
// a summer time as it stands, and one inside the hour the spring change skips (02:30 on
// 2026-03-29, a time no clock of the zone shows) as near as the zone's clock comes, 03:00,
// never the time of the download.
TEST_F(ManualFtpTest, GetGivesTheListedTimeUnderAZoneWithClockChanges)
{
    testsupport::TimeZoneScope tz("Europe/Berlin");
    putServed("gap.ZTF", "gap");
    putServed("summer.ZTF", "summer");
    testutil::TempDir listingDir;
    put(listingDir.path("listing"), "03-29-26  02:30AM                    3 gap.ZTF\r\n"
                                    "07-15-26  10:20AM                    6 summer.ZTF\r\n");
    serve({.listing = listingDir.path("listing")});
    ftpForm& f = connected();
    ASSERT_NE(f.clsFtp->hFTP(), 0);
    // The list shows the listed times as they are.
    const QStringList names = column(f, 2), times = column(f, 4);
    ASSERT_TRUE(names.contains("gap.ZTF")) << names.join('|').toStdString();
    EXPECT_TRUE(times[names.indexOf("gap.ZTF")].endsWith("02:30")) << times.join('|').toStdString();
    EXPECT_TRUE(times[names.indexOf("summer.ZTF")].endsWith("10:20")) << times.join('|').toStdString();
    select(f, {"gap.ZTF", "summer.ZTF"});
    f.Get();
    EXPECT_EQ(messages, QStringList{T(571)});
    const QDateTime summer = QFileInfo(local.path("summer.ZTF")).lastModified();
    EXPECT_EQ(summer, QDateTime(QDate(2026, 7, 15), QTime(10, 20), Qt::LocalTime));
    EXPECT_EQ(summer.toUTC(), QDateTime(QDate(2026, 7, 15), QTime(8, 20), Qt::UTC)) << "summer time is UTC + 2";
    const QDateTime gap = QFileInfo(local.path("gap.ZTF")).lastModified();
    EXPECT_EQ(gap.toUTC(), QDateTime(QDate(2026, 3, 29), QTime(1, 0), Qt::UTC)) << gap.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(gap.time(), QTime(3, 0));
}

TEST_F(ManualFtpTest, PutIntoAFolderButNeverAtTheRoot)
{
    QDir(served.path()).mkpath(QStringLiteral("in"));
    put(local.path("up.txt"), "uploaded");
    serve();
    ftpForm& f = connected();
    f.RefreshFileList();
    auto items = f.File->findItems("up.txt", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items[0]->setSelected(true);
    server->clearLog();
    f.Put();
    EXPECT_FALSE(server->commands().contains("STOR"));
    EXPECT_TRUE(messages.isEmpty());
    f.Navigate(column(f, 2).indexOf("in") + 1);
    f.Put();
    EXPECT_EQ(testutil::readFile(served.path("in/up.txt")), "uploaded");
    EXPECT_EQ(messages, QStringList{T(571)});
    EXPECT_TRUE(column(f, 2).contains("up.txt"));
    EXPECT_TRUE(withCommand(server->log(), "STOR").contains("STOR up.txt"));
}

TEST_F(ManualFtpTest, DeleteAsksAndStopsAtAFolderRow)
{
    putServed("a", "a");
    putServed("b", "b");
    QDir(served.path()).mkpath(QStringLiteral("c"));
    putServed("d", "d");
    serve();
    ftpForm& f = connected();
    select(f, {"a", "b", "c", "d"});
    reply = Message::IdCancel;
    server->clearLog();
    f.DeleteFiles();
    EXPECT_FALSE(server->commands().contains("DELE"));
    EXPECT_EQ(messages, QStringList{T(572)});
    reply = Message::IdOk;
    f.DeleteFiles();
    EXPECT_FALSE(QFileInfo::exists(served.path("a"))) << server->log().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(served.path("b")));
    EXPECT_TRUE(QFileInfo::exists(served.path("d")));
    // Not refreshed: the deleted rows are still listed.
    EXPECT_TRUE(column(f, 2).contains("a"));
    EXPECT_FALSE(server->commands().contains("LIST"));
}

// The login default cannot be made on a full disk: no half file stays that a later start
// would read as an empty password, and the message names the file.
TEST_F(ManualFtpTest, ALoginDefaultThatCannotBeWrittenIsNamed)
{
    QFile::remove(ftpForm::LoginPath());
    {
        testutil::FullDisk noRoom(4);
        ftpForm& f = ftpForm::Instance();
        f.close();
    }
    EXPECT_FALSE(QFileInfo::exists(ftpForm::LoginPath()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(ftpForm::LoginPath()))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(Common::GetLangText(562)));
}

TEST_F(ManualFtpTest, SettingsFileAndLoginRows)
{
    // A missing file is made empty; a lower-case key with blanks reads.
    {
        ftpForm& f = ftpForm::Instance();
        EXPECT_TRUE(QFileInfo::exists(ftpForm::SettingsPath()));
        EXPECT_EQ(f.TAddress->text(), "");
        EXPECT_EQ(f.TPassword->text(), "dravo");
        EXPECT_EQ(f.TPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(QFileInfo(ftpForm::LoginPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        f.close();
    }
    QDir().mkpath(local.path("keep"));
    testutil::writeFile(ftpForm::SettingsPath(), "garbage\r\n  ipaddress  =  10.1.2.3 \r\nPassName = " +
                                                     local.path("keep").toUtf8() + "\r\nOther=1\r\n");
    {
        ftpForm& f = ftpForm::Instance();
        EXPECT_EQ(f.TAddress->text(), "10.1.2.3");
        EXPECT_EQ(f.Dir->path(), local.path("keep"));
        // Login rows: Ctrl alone with the right button shows them, anything else hides them.
        f.show();
        QTest::mousePress(&f, Qt::RightButton, Qt::ControlModifier, QPoint(5, 200));
        EXPECT_TRUE(f.TUserID->isVisible());
        QTest::mousePress(&f, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 200));
        EXPECT_FALSE(f.TUserID->isVisible());
        QTest::mousePress(f.Pic, Qt::RightButton, Qt::ControlModifier, QPoint(2, 2));
        EXPECT_TRUE(f.TUserID->isVisible());
        QTest::mousePress(f.Pic, Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
        EXPECT_FALSE(f.TUserID->isVisible());
        f.close();
    }
    EXPECT_EQ(testutil::readFile(ftpForm::SettingsPath()),
              "IPaddress=10.1.2.3\r\nPASSNAME=" + local.path("keep").toUtf8() + "\r\n");
    // A folder that is gone opens its mount point and reading stops.
    testutil::writeFile(ftpForm::SettingsPath(), "PASSNAME=" + local.path("gone").toUtf8() + "\r\nIPaddress=9.9.9.9\r\n");
    {
        ftpForm& f = ftpForm::Instance();
        EXPECT_EQ(f.TAddress->text(), "");
        EXPECT_NE(f.Dir->path(), local.path("gone"));
        f.close();
    }
}

// The local tree shows the saved folder chosen and in view, also while the folders beside it are
// still being read; once the user scrolls the tree, it stays where the user put it.
TEST_F(ManualFtpTest, TheLocalTreeKeepsTheSavedFolderInViewUntilTheUserScrollsIt)
{
    const QString saved = local.path("zz-saved");
    QDir().mkpath(saved);
    testutil::writeFile(ftpForm::SettingsPath(), "PASSNAME=" + saved.toUtf8() + "\r\n");
    ftpForm& f = ftpForm::Instance();
    f.show();
    QTreeView* tree = f.Dir->Dir1;
    QFileSystemModel* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_TRUE(model);
    auto inView = [&] {
        const QModelIndex i = tree->currentIndex();
        return i.isValid() && model->filePath(i) == saved && tree->viewport()->rect().contains(tree->visualRect(i));
    };
    auto waitFor = [](const std::function<bool()>& done) {
        QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(20);
        return done();
    };
    ASSERT_TRUE(waitFor(inView));
    // Folders that sort before it come in: the rows move under the view.
    for (int k = 0; k < 200; ++k)
        QDir().mkpath(local.path(QStringLiteral("a%1").arg(k, 3, 10, QLatin1Char('0'))));
    const QModelIndex parent = model->index(local.path());
    ASSERT_TRUE(waitFor([&] { return model->rowCount(parent) == 201; }));
    // The tree brings the folder back into view once the rows have settled; under load that is
    // later than the rows' arrival.
    EXPECT_TRUE(waitFor(inView));
    // The user scrolls to the top; folders coming in later leave the tree there.
    QWheelEvent wheel(QPointF(5, 5), tree->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(tree->viewport(), &wheel);
    tree->verticalScrollBar()->setValue(0);
    QDir().mkpath(local.path("a200"));
    ASSERT_TRUE(waitFor([&] { return model->rowCount(parent) == 202; }));
    QTest::qWait(50);
    EXPECT_EQ(tree->verticalScrollBar()->value(), 0);
    f.close();
}

TEST_F(ManualFtpTest, UserBoxAndEmptyAddress)
{
    serve({.users = {QStringLiteral(" bob :secret")}});
    {
        ftpForm& f = ftpForm::Instance();
        f.Connect(); // empty address
        EXPECT_EQ(messages, QStringList{T(568)});
        messages.clear();
        f.TUserID->setText(QStringLiteral("   "));
        f.TAddress->setText(QStringLiteral("127.0.0.1"));
        f.Connect();
        EXPECT_NE(f.clsFtp->hFTP(), 0);
        EXPECT_EQ(server->log().value(0), "USER anonymous");
        f.Disconnect();
        server->clearLog();
        f.TUserID->setText(QStringLiteral(" bob "));
        f.TPassword->setText(QStringLiteral("secret"));
        f.Connect();
        EXPECT_NE(f.clsFtp->hFTP(), 0) << messages.join('|').toStdString();
        EXPECT_TRUE(server->log().value(0).startsWith("USER  bob")) << server->log().value(0).toStdString();
        f.Disconnect();
        // A failed login shows 569 with the server's reply and stays disconnected.
        f.TPassword->setText(QStringLiteral("wrong"));
        f.Connect();
        EXPECT_EQ(messages, QStringList{T(569) + "\n530 Authentication failed."});
        EXPECT_TRUE(f.Button[3]->isEnabled());
    }
}

TEST_F(ManualFtpTest, RecorderNamesAreSentAsTheirBytesForFolderGetPutAndDelete)
{
    // Each file holds its name's bytes.
    const RecorderFolder recorder(served.path(), [](int, const NamedBytes& n) { return n.raw; }, 5);
    ASSERT_TRUE(recorder.made);
    const QByteArray folder = RecorderFolder::kName, &inServed = recorder.path, &linked = recorder.linked;
    serve();
    // In an English session the names that are not UTF-8 read as CP1252 where they can.
    {
        ftpForm& f = connected();
        f.Navigate(column(f, 2).indexOf(QStringLiteral("Œv‘ª")) + 1);
        for (const NamedBytes& n : recorderNames())
            EXPECT_TRUE(column(f, 2).contains(n.english)) << n.english.toStdString();
        f.close();
    }
    // The rest in a Japanese session: CP932 first.
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::Japanese, QLocale::Japan));
    ftpForm& f = connected();
    f.Navigate(column(f, 2).indexOf(QStringLiteral("計測")) + 1);
    QStringList shown{QStringLiteral("link.ZTF")};
    for (const NamedBytes& n : recorderNames())
        shown << n.text;
    for (const QString& name : shown)
        EXPECT_TRUE(column(f, 2).contains(name)) << name.toStdString() << " in " << column(f, 2).join('|').toStdString();

    // Get: stored under the names as they read, each file whole; the link as the file it names.
    select(f, shown);
    f.Get();
    EXPECT_EQ(messages, QStringList{T(571)});
    for (const NamedBytes& n : recorderNames())
        EXPECT_EQ(testutil::readFile(local.path(n.text)), n.raw) << n.raw.toHex().constData();
    EXPECT_EQ(testutil::readFile(local.path("link.ZTF")), linked);

    // Put over a listed name: its own bytes; Delete: the listed bytes.
    put(local.path(QStringLiteral("計測.ZTF")), "changed here");
    f.RefreshFileList();
    auto items = f.File->findItems(QStringLiteral("計測.ZTF"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items[0]->setSelected(true);
    f.Put();
    {
        FILE* fp = std::fopen((inServed + '/' + recorderNames()[0].raw).constData(), "rb");
        ASSERT_TRUE(fp);
        char buf[64] = {};
        const size_t n = std::fread(buf, 1, sizeof buf, fp);
        std::fclose(fp);
        EXPECT_EQ(QByteArray(buf, qsizetype(n)), "changed here");
    }
    select(f, {QStringLiteral("Café.ZTF")});
    f.DeleteFiles();
    EXPECT_NE(::access((inServed + "/Caf\xE9.ZTF").constData(), F_OK), 0);
    const QList<QByteArray> wire = server->rawLog();
    EXPECT_TRUE(wire.contains("CWD " + folder));
    EXPECT_TRUE(wire.contains("STOR \x8C\x76\x91\xAA.ZTF"));
    EXPECT_TRUE(wire.contains("DELE Caf\xE9.ZTF"));
    for (const NamedBytes& n : recorderNames())
        EXPECT_EQ(wire.count("RETR " + n.raw), 1) << n.raw.toHex().constData();
}

// Every failure of the window says why: the server's reply, else a text in the user's language.
TEST_F(ManualFtpTest, FailuresSayWhy)
{
    int closedPort = 0;
    {
        FtpTestServer probe({.root = served.path()});
        ASSERT_TRUE(probe.start());
        closedPort = probe.port();
    }
    ftpForm& f = ftpForm::Instance();
    f.Dir->openFolder(local.path());
    auto connectTo = [&](const QString& address, int port) {
        messages.clear();
        FTPFile::SetPort(port);
        f.TAddress->setText(address);
        f.Connect();
    };
    connectTo(QStringLiteral("0.0.0.0"), closedPort);
    EXPECT_EQ(messages, QStringList{T(569) + "\nNo valid address is set"});
    connectTo(QStringLiteral("127.0.0.1"), closedPort);
    EXPECT_EQ(messages, QStringList{T(569) + "\nThe recorder refused the connection"});
    {
        FtpTestServer greeting({.root = served.path(), .greeting = "421 Service not available"});
        ASSERT_TRUE(greeting.start());
        connectTo(QStringLiteral("127.0.0.1"), greeting.port());
        EXPECT_EQ(messages, QStringList{T(569) + "\n421 Service not available"});
    }
    {
        // A listing refused: the list is empty and the status bar says why.
        FtpTestServer listing({.root = served.path(), .password = "dravo", .listReply = "450 Listing not available."});
        ASSERT_TRUE(listing.start());
        connectTo(QStringLiteral("127.0.0.1"), listing.port());
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(status(f), "/: 450 Listing not available."); // the folder, then why
        f.Disconnect();
    }
    {
        // A listed folder the server does not let in, and one whose name is longer than the
        // status bar even in its smallest font.
        const QString longName = QStringLiteral("ghost-") + QString(200, u'w');
        testutil::TempDir listingDir;
        put(listingDir.path("listing"), "drwxr-xr-x 1 o g 0 Jan 02 10:20 ghost\r\n"
                                        "drwxr-xr-x 1 o g 0 Jan 02 10:20 " + longName.toUtf8() + "\r\n");
        FtpTestServer ghost({.root = served.path(), .password = "dravo", .listing = listingDir.path("listing")});
        ASSERT_TRUE(ghost.start());
        connectTo(QStringLiteral("127.0.0.1"), ghost.port());
        ASSERT_NE(f.clsFtp->hFTP(), 0);
        EXPECT_TRUE(status(f).isEmpty());
        f.Navigate(column(f, 2).indexOf("ghost") + 1);
        EXPECT_EQ(f.clsFtp->CurDir(), "/");
        // The refused folder is named, as a refused delete names its file.
        EXPECT_TRUE(status(f).startsWith("ghost: 550 ")) << status(f).toStdString();
        const QLabel& line = uikit::StatusLine(*f.StatusBar1);
        f.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(line.isVisible());
        EXPECT_TRUE(line.toolTip().isEmpty()) << "shown whole: no tip";
        // The long one is marked as cut where the bar ends, and is whole in the bar's tip.
        f.Navigate(column(f, 2).indexOf(longName) + 1);
        EXPECT_TRUE(status(f).startsWith(longName + ": 550 ")) << status(f).toStdString();
        EXPECT_EQ(line.toolTip(), status(f));
        EXPECT_TRUE(line.text().endsWith(QChar(0x2026))) << line.text().toStdString();
        EXPECT_TRUE(longName.startsWith(line.text().chopped(1))) << line.text().toStdString();
        EXPECT_LE(QFontMetrics(line.font()).horizontalAdvance(line.text()), line.contentsRect().width());
        EXPECT_EQ(line.font().pointSizeF(), 6.0);
        f.Disconnect();
    }
    // In a Japanese session the window's own texts are Japanese.
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::Japanese, QLocale::Japan));
    connectTo(QStringLiteral("127.0.0.1"), closedPort);
    EXPECT_EQ(messages, QStringList{QStringLiteral("接続できませんでした。\nレコーダーが接続を拒否しました")});
}

// Closing the window during a Get ends the transfer at once: no message, the old local copy
// stays, no partial file is left and the session logs off.
TEST_F(ManualFtpTest, ClosingDuringAGetEndsItAtOnce)
{
    putServed("slow.ZTF", randomBytes(200000, 8));
    put(local.path("slow.ZTF"), "old local copy");
    // Above the stall floor: only the close ends it early (it would take close to a minute).
    serve({.trickle = {"slow.ZTF"}, .rate = 4000});
    ftpForm& f = connected();
    select(f, {"slow.ZTF"});
    QElapsedTimer clock;
    QTimer::singleShot(1000, [&] {
        clock.start();
        f.close();
    });
    f.Get();
    ASSERT_TRUE(clock.isValid());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(testutil::readFile(local.path("slow.ZTF")), "old local copy");
    EXPECT_TRUE(QDir(local.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
    // The close follows once the command has returned.
    QTest::qWait(50);
    (void)QTest::qWaitFor([] { return !ftpForm::IsLoaded(); }, 20000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ftpForm::IsLoaded());
    EXPECT_EQ(testutil::readFile(ftpForm::SettingsPath()).split('\n').value(0), "IPaddress=127.0.0.1\r");
}

// The toolbar's Close during a transfer that has stalled ends it as the title bar's close does:
// at once, without a message, the partial file gone and the old copy kept; the window closes.
TEST_F(ManualFtpTest, ToolbarCloseDuringAStalledGetEndsItAndClosesTheWindow)
{
    putServed("stalled.ZTF", randomBytes(200000, 9));
    put(local.path("stalled.ZTF"), "old local copy");
    // About 100 bytes a second: under the floor, but the stall rule would take 15 s to say so.
    serve({.trickle = {"stalled.ZTF"}, .rate = 100});
    ftpForm& f = connected();
    f.show();
    select(f, {"stalled.ZTF"});
    QElapsedTimer clock;
    bool partSeen = false;
    QTimer::singleShot(1000, [&] {
        partSeen = !QDir(local.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty();
        clock.start();
        f.Button[1]->trigger();
    });
    f.Get();
    ASSERT_TRUE(clock.isValid());
    EXPECT_TRUE(partSeen); // the transfer was under way
    EXPECT_LT(clock.elapsed(), 5000); // long before the stall rule
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(testutil::readFile(local.path("stalled.ZTF")), "old local copy");
    EXPECT_TRUE(QDir(local.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
    QTest::qWait(50);
    (void)QTest::qWaitFor([] { return !ftpForm::IsLoaded(); }, 20000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ftpForm::IsLoaded());
}

// A local file whose name the recorders' code page cannot hold is not put under a name with
// substitutes: the message names the file and says why, and nothing is stored.
TEST_F(ManualFtpTest, PutOfANameTheCodePageCannotHoldSaysWhy)
{
    QDir(served.path()).mkpath(QStringLiteral("in"));
    put(local.path(QStringLiteral("測定.txt")), "measured");
    serve();
    ftpForm& f = connected();
    f.Navigate(column(f, 2).indexOf("in") + 1);
    f.RefreshFileList();
    auto items = f.File->findItems(QStringLiteral("測定.txt"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    items[0]->setSelected(true);
    server->clearLog();
    f.Put();
    EXPECT_EQ(messages, QStringList{QStringLiteral("測定.txt\n") + T(570) +
                                    "\nThe name holds characters that the recorder's code page (CP1252) cannot hold"});
    EXPECT_FALSE(server->commands().contains("STOR"));
    EXPECT_TRUE(QDir(served.path("in")).isEmpty());
}

// Disconnect during a transfer ends it as Close does (at once, silently, the old copy kept and no
// partial file left) and then disconnects; the window stays, ready to connect again.
TEST_F(ManualFtpTest, DisconnectDuringAStalledGetEndsItAndDisconnects)
{
    putServed("stalled.ZTF", randomBytes(200000, 10));
    put(local.path("stalled.ZTF"), "old local copy");
    serve({.trickle = {"stalled.ZTF"}, .rate = 100});
    ftpForm& f = connected();
    f.show();
    select(f, {"stalled.ZTF"});
    ASSERT_TRUE(f.Button[4]->isEnabled());
    QElapsedTimer clock;
    QTimer::singleShot(1000, [&] {
        clock.start();
        f.Button[4]->trigger();
    });
    f.Get();
    ASSERT_TRUE(clock.isValid());
    EXPECT_LT(clock.elapsed(), 5000); // long before the stall rule
    QTest::qWait(50);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(testutil::readFile(local.path("stalled.ZTF")), "old local copy");
    EXPECT_TRUE(QDir(local.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
    ASSERT_TRUE(ftpForm::IsLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.clsFtp->hFTP(), 0);
    EXPECT_TRUE(f.Button[3]->isEnabled());
    EXPECT_FALSE(f.Button[4]->isEnabled());
    EXPECT_FALSE(f.CGet->isEnabled());
    EXPECT_FALSE(f.TAddress->isReadOnly());
    EXPECT_EQ(f.vaSpread1->grid()->MaxRows(), 0);
    // Connect works again afterwards.
    f.Connect();
    EXPECT_NE(f.clsFtp->hFTP(), 0);
    EXPECT_TRUE(column(f, 2).contains("stalled.ZTF"));
}

// A local file whose name is not UTF-8 (copied raw from other media) is listed in its readable
// form, in either session, and is sent under its own bytes.
TEST_F(ManualFtpTest, LocalNamesThatAreNotUtf8AreListedAndSentAsTheirBytes)
{
    QDir(served.path()).mkpath(QStringLiteral("in"));
    const QByteArray raw = "Rohm\xE4.ZTF";
    {
        FILE* fp = std::fopen((QFile::encodeName(local.path()) + '/' + raw).constData(), "wb");
        ASSERT_TRUE(fp);
        std::fputs("raw named", fp);
        std::fclose(fp);
    }
    put(local.path("plain.ZTF"), "plain");
    serve();
    for (const QLocale& session : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), session);
        ftpForm& f = connected();
        f.Navigate(column(f, 2).indexOf("in") + 1);
        QStringList listed;
        for (int i = 0; i < f.File->count(); ++i)
            listed << f.File->item(i)->text();
        listed.sort();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Rohm\u00E4.ZTF"), "plain.ZTF"})) << session.name().toStdString();
        f.File->clearSelection();
        const auto items = f.File->findItems(QStringLiteral("Rohm\u00E4.ZTF"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items[0]->setSelected(true);
        server->clearLog();
        f.Put();
        EXPECT_EQ(messages, QStringList{T(571)});
        messages.clear();
        EXPECT_TRUE(server->rawLog().contains("STOR " + raw));
        FILE* fp = std::fopen((QFile::encodeName(served.path("in")) + '/' + raw).constData(), "rb");
        ASSERT_TRUE(fp);
        char buf[32] = {};
        const size_t n = std::fread(buf, 1, sizeof buf, fp);
        std::fclose(fp);
        EXPECT_EQ(QByteArray(buf, qsizetype(n)), "raw named");
        ::unlink((QFile::encodeName(served.path("in")) + '/' + raw).constData());
        f.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The local folder removed while the window shows it: the tree marks no other folder, the file
// list empties, and a transfer names the folder with the reason.
TEST_F(ManualFtpTest, ALocalFolderRemovedMeanwhileIsNamed)
{
    putServed("a.ZTF", "recorded");
    QDir(local.path()).mkpath(QStringLiteral("gone"));
    QDir(local.path()).mkpath(QStringLiteral("stays"));
    put(local.path("gone/here.ZTF"), "local");
    serve();
    ftpForm& f = connected();
    f.show();
    ASSERT_TRUE(f.Dir->openFolder(local.path("gone")));
    ASSERT_EQ(f.File->count(), 1);
    const QString gone = f.Dir->path();
    ASSERT_TRUE(QDir(gone).removeRecursively());
    // The tree learns of it through the file system's notice (waited for, never timed).
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.File->count() == 0; }, 30000));
    EXPECT_FALSE(f.Dir->Dir1->currentIndex().isValid());
    EXPECT_TRUE(f.Dir->Dir1->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(f.Dir->path(), gone);
    select(f, {"a.ZTF"});
    f.Get();
    EXPECT_EQ(messages, QStringList{"a.ZTF\n" + T(570) + "\n" + gone + ": " + McWinFTP::SystemReason(ENOENT)});
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// The login rows shown: each row whole inside its strip and clear of the local pane's drive box.
TEST_F(ManualFtpTest, TheLoginRowsStandWholeAboveTheLocalPane)
{
    ftpForm& f = ftpForm::Instance();
    f.show();
    f.ShowLoginFields(true);
    QCoreApplication::processEvents();
    const QRect drive(f.Dir->Drive1->mapTo(&f, QPoint(0, 0)), f.Dir->Drive1->size());
    for (QWidget* w : {static_cast<QWidget*>(f.TAddress), static_cast<QWidget*>(f.TUserID),
                       static_cast<QWidget*>(f.TPassword), static_cast<QWidget*>(f.Label3)}) {
        EXPECT_TRUE(f.Pic->rect().contains(w->geometry())) << w->metaObject()->className();
        const QRect inWindow(w->mapTo(&f, QPoint(0, 0)), w->size());
        EXPECT_FALSE(inWindow.intersects(drive)) << w->metaObject()->className();
        EXPECT_FALSE(inWindow.intersects(QRect(f.Picture1->pos(), f.Picture1->size())));
    }
}

// What a user does while a transfer runs arrives in its first pump (the transfer panel coming up
// before the first file): another Get, Put and Delete, a double click into a folder, a sort by a
// column, Connect by Return in the address, another local folder and other rows and files chosen.
// The transfer moves the files chosen when it began, from or into the local folder shown then,
// and nothing else reaches the recorder; Get and Put are off while it runs and back afterwards.
TEST_F(ManualFtpTest, WhatIsDoneDuringATransferLeavesItAsItBegan)
{
    putServed("a.ZTF", "first");
    putServed("b.ZTF", "second");
    putServed("c.ZTF", "third");
    QDir(served.path()).mkpath(QStringLiteral("in"));
    put(local.path("up1.txt"), "one");
    put(local.path("up2.txt"), "two");
    put(local.path("other/up1.txt"), "other one");
    put(local.path("other/up3.txt"), "other three");
    serve();
    ftpForm& f = connected();
    f.show();
    const auto chooseLocal = [&f](const QStringList& names) {
        f.File->clearSelection();
        for (const QString& n : names)
            for (QListWidgetItem* item : f.File->findItems(n, Qt::MatchExactly))
                item->setSelected(true);
    };
    enum Kind { Get, Delete, Put };
    for (const Kind kind : {Get, Delete, Put}) {
        SCOPED_TRACE(kind == Get ? "Get" : kind == Put ? "Put" : "Delete");
        f.Dir->openFolder(local.path());
        f.RefreshFileList();
        if (kind == Put)
            f.Navigate(column(f, 2).indexOf("in") + 1);
        select(f, kind == Put ? QStringList{} : QStringList{"a.ZTF", "b.ZTF"});
        chooseLocal({"up1.txt", "up2.txt"});
        const QStringList rows = column(f, 2);
        messages.clear();
        server->clearLog();
        bool offMeanwhile = false;
        QTimer::singleShot(0, &f, [&] {
            offMeanwhile = !f.CGet->isEnabled() && !f.CPut->isEnabled();
            f.CGet->click();
            f.CPut->click();
            f.Delete->trigger();
            if (const int in = column(f, 2).indexOf("in"); in >= 0)
                emit f.vaSpread1->DblClick(2, in + 1);
            emit f.vaSpread1->Click(3, 0);
            QTest::keyClick(f.TAddress, Qt::Key_Return);
            f.Dir->openFolder(local.path("other"));
            chooseLocal({"up3.txt"});
            select(f, {"c.ZTF"});
        });
        if (kind == Get)
            f.Get();
        else if (kind == Put)
            f.Put();
        else
            f.DeleteFiles();
        EXPECT_TRUE(offMeanwhile);
        EXPECT_TRUE(f.CGet->isEnabled() && f.CPut->isEnabled());
        const QStringList log = server->log();
        EXPECT_TRUE(withCommand(log, "CWD").isEmpty()) << log.join('|').toStdString();
        if (kind == Get) {
            EXPECT_EQ(testutil::readFile(local.path("a.ZTF")), "first");
            EXPECT_EQ(testutil::readFile(local.path("b.ZTF")), "second");
            EXPECT_FALSE(QFileInfo::exists(local.path("c.ZTF")));
            EXPECT_EQ(QDir(local.path("other")).entryList(QDir::Files).join(u'|'), "up1.txt|up3.txt");
            EXPECT_EQ(withCommand(log, "RETR").join(u'|'), "RETR a.ZTF|RETR b.ZTF");
            EXPECT_EQ(messages.join(u'|'), T(571));
        } else if (kind == Delete) {
            EXPECT_FALSE(QFileInfo::exists(served.path("a.ZTF")));
            EXPECT_FALSE(QFileInfo::exists(served.path("b.ZTF")));
            EXPECT_TRUE(QFileInfo::exists(served.path("c.ZTF")));
            EXPECT_EQ(messages.join(u'|'), T(572)); // the question, asked once
        } else {
            EXPECT_EQ(testutil::readFile(served.path("in/up1.txt")), "one");
            EXPECT_EQ(testutil::readFile(served.path("in/up2.txt")), "two");
            EXPECT_FALSE(QFileInfo::exists(served.path("in/up3.txt")));
            EXPECT_EQ(withCommand(log, "STOR").join(u'|'), "STOR up1.txt|STOR up2.txt");
            EXPECT_EQ(messages.join(u'|'), T(571));
        }
        if (kind != Put) {
            EXPECT_EQ(withCommand(log, "STOR").join(u'|'), "");
        }
        if (kind != Delete) {
            EXPECT_EQ(withCommand(log, "DELE").join(u'|'), "");
        }
        if (kind == Get) {
            EXPECT_EQ(column(f, 2).join(u'|'), rows.join(u'|')) << "no sort meanwhile";
        }
    }
}
