// The collection list window and the automatic collection, offscreen, against loopback servers.
#include "common/language.h"
#include "ftp/FTPFile.h"
#include "ftp/McWinFTP.h"
#include "ftp/ui/ftpDataForm.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/ftp/ftptestenv.h"

#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace ftptest;
using testutil::FtpTestServer;

namespace {

QString T(int n) { return Common::GetLangText(n); }

class CollectionWindowTest : public ::testing::Test {
protected:
    testutil::TempDir served, local;
    ShortTimeouts timeouts{2000};
    std::unique_ptr<FtpTestServer> server;
    int closedPort = 0;
    FTPFile files;
    std::vector<int> waits; // pauses of a second or more
    std::function<void()> onWait;
    QDateTime clock{QDate(2026, 5, 6), QTime(7, 8, 9)};
    QStringList opened;

    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
        files.FTPDataInit();
        FtpBusyRow = 0;
        FtpStopRequest = 0;
        platform::setClock([this] { return clock; });
        platform::setDesktopOpener([this](const QString& p) {
            opened << p;
            return true;
        });
        platform::setSleeper([this](std::chrono::milliseconds ms) {
            if (ms.count() >= 1000) {
                waits.push_back(int(ms.count()));
                if (onWait)
                    onWait();
            }
        });
        put(served.path("r1/a.ZTF"), "a");
        put(served.path("r1/b.ZTF"), "b");
        put(served.path("r3/c.ZTF"), "c");
        server = std::make_unique<FtpTestServer>(FtpTestServer::Options{.root = served.path(), .password = "rec"});
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        {
            FtpTestServer probe({.root = served.path()});
            ASSERT_TRUE(probe.start());
            closedPort = probe.port();
        }
        FTPFile::SetRowPort([this](int row) { return row == 5 ? closedPort : server->port(); });
        // Row 1 served, row 2 refused (wrong password), row 3 served, row 4 without a local
        // folder, row 5 at a closed port.
        for (int r : {1, 2, 3, 4, 5}) {
            FtpSettings.IPAddress[r] = QStringLiteral("127.0.0.1");
            FtpSettings.Password[r] = QStringLiteral("rec");
            FtpSettings.Tag[r] = QStringLiteral("R%1").arg(r);
            FtpSettings.Time[r] = QStringLiteral("2020.01.0%1 10:00").arg(r);
        }
        FtpSettings.Password[2] = QStringLiteral("wrong");
        FtpSettings.VDDir[1] = QStringLiteral("r1");
        FtpSettings.VDDir[3] = QStringLiteral("r3");
        for (int r : {1, 2, 3, 5})
            FtpSettings.PCDir[r] = local.path(QStringLiteral("pc%1").arg(r));
        form().objFtp = &files;
        form().LoadSettings();
    }
    void TearDown() override
    {
        if (ftpDataForm::IsLoaded())
            delete &ftpDataForm::Instance();
        platform::setSleeper({});
        platform::setClock({});
        platform::setDesktopOpener({});
        FTPFile::SetRowPort({});
        FTPFile::SetPort(21);
        files.FTPConectClose();
        files.FTPDataInit();
        FtpBusyRow = 0;
        FtpStopRequest = 0;
    }
    ftpDataForm& form() { return ftpDataForm::Instance(); }
    QString cell(int col, int row) { return form().vaSpread1->grid()->text(col, row); }
    int logins() { return server->commands().count("USER"); }
    // A row that was not read shows text 496 followed by the reason.
    ::testing::AssertionResult notRead(const QString& status, const QString& why)
    {
        if (status.startsWith(T(496) + QStringLiteral(": ")) && status.contains(why))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << status.toStdString() << " lacks " << why.toStdString();
    }
};

} // namespace

TEST_F(CollectionWindowTest, ReadAllTriesEachRowAndWaitsAfterEveryFailedTry)
{
    EXPECT_TRUE(form().IsConfigured(1));
    EXPECT_FALSE(form().IsConfigured(4));
    EXPECT_EQ(form().vaSpread1->grid()->Picture(2, 4), 0);
    form().cmdGet_Click();
    EXPECT_EQ(cell(5, 1), T(3014));
    EXPECT_EQ(cell(6, 1), "2026.05.06 07:08");
    EXPECT_TRUE(notRead(cell(5, 2), "530 "));
    EXPECT_EQ(cell(6, 2), "2020.01.02 10:00");
    EXPECT_EQ(cell(5, 3), T(3014));
    EXPECT_TRUE(notRead(cell(5, 5), "127.0.0.1: "));
    EXPECT_EQ(cell(5, 4), "");
    // Retry 3: four tries of the refused row and of the closed port, 10 s after each.
    EXPECT_EQ(waits, std::vector<int>(8, 10000));
    EXPECT_EQ(logins(), 1 + 4 + 1);
    EXPECT_EQ(testutil::readFile(local.path("pc1/a.ZTF")), "a");
    EXPECT_EQ(testutil::readFile(local.path("pc3/c.ZTF")), "c");
    EXPECT_EQ(FtpBusyRow, 0);
    EXPECT_TRUE(form().cmdSet->isEnabled());
    EXPECT_EQ(form().vaSpread1->grid()->data(form().vaSpread1->grid()->index(0, 4), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));
    // Cancel keeps the old times; the grid had the new one.
    form().cmdCancel_Click();
    EXPECT_EQ(FtpSettings.Time[1], "2020.01.01 10:00");
    EXPECT_TRUE(notRead(FtpSettings.Status[2], "530 "));
}

TEST_F(CollectionWindowTest, ReadClickWaitsOnlyBetweenTriesAndKeepsItsTime)
{
    form().vaSpread1_Click(4, 2);
    EXPECT_EQ(waits, std::vector<int>(3, 10000));
    EXPECT_EQ(logins(), 4);
    waits.clear();
    FtpSettings.Wait = 0;
    FtpSettings.Retry = 1;
    form().vaSpread1_Click(4, 2);
    EXPECT_EQ(waits, std::vector<int>{1000});
    form().vaSpread1_Click(4, 1);
    EXPECT_EQ(cell(5, 1), T(3014));
    EXPECT_EQ(FtpSettings.Time[1], "2026.05.06 07:08"); // stored at once
    form().cmdCancel_Click();
    EXPECT_EQ(FtpSettings.Time[1], "2026.05.06 07:08");
    // Unconfigured rows and the header do nothing.
    const int before = logins();
    form().vaSpread1_Click(4, 4);
    form().vaSpread1_Click(4, 0);
    EXPECT_EQ(logins(), before);
}

TEST_F(CollectionWindowTest, StopDuringTheSecondTryEndsTheRunAndNothingNestsMeanwhile)
{
    int nestedWait = 0;
    onWait = [&] {
        if (waits.size() == 1) {
            // A second Read all, a read click and the daily-trigger guard while the run waits.
            const int before = logins();
            form().cmdGet_Click();
            form().vaSpread1_Click(4, 3);
            EXPECT_EQ(logins(), before);
            EXPECT_GT(FtpRunActive, 0);
            nestedWait = int(waits.size());
        }
        if (waits.size() == 2)
            form().cmdStop_Click(); // during the second try's wait
    };
    form().cmdGet_Click();
    EXPECT_EQ(nestedWait, 1);
    EXPECT_EQ(cell(5, 1), T(3014));
    EXPECT_TRUE(notRead(cell(5, 2), "530 "));
    EXPECT_EQ(cell(6, 3), "2020.01.03 10:00"); // never read
    EXPECT_FALSE(QFileInfo::exists(local.path("pc3/c.ZTF")));
    EXPECT_EQ(logins(), 1 + 2);
    EXPECT_EQ(FtpStopRequest, 0);
    EXPECT_EQ(FtpRunActive, 0);
    EXPECT_FALSE(files.HasClient());
}

// With the real pause: Stop ends a wait of 100 s between tries at once, and no try follows.
TEST_F(CollectionWindowTest, StopEndsTheWaitBetweenTries)
{
    platform::setSleeper({});
    FtpSettings.Retry = 1;
    FtpSettings.Wait = 10;
    QTimer::singleShot(300, &form(), [this] { form().cmdStop_Click(); });
    QElapsedTimer t;
    t.start();
    form().vaSpread1_Click(4, 2);
    EXPECT_LT(t.elapsed(), 50000);
    EXPECT_EQ(logins(), 1);
    EXPECT_TRUE(notRead(cell(5, 2), "530 "));
    EXPECT_EQ(FtpRunActive, 0);
    EXPECT_TRUE(form().cmdSet->isEnabled());
}

TEST_F(CollectionWindowTest, StopWhileIdleEndsTheNextReadAllAtOnce)
{
    form().cmdStop_Click();
    EXPECT_EQ(FtpStopRequest, -1);
    form().cmdGet_Click();
    EXPECT_EQ(logins(), 0);
    EXPECT_EQ(FtpStopRequest, 0);
    form().cmdGet_Click();
    EXPECT_GT(logins(), 0);
}

TEST_F(CollectionWindowTest, FolderColumnOpensThroughTheDesktopAndOkStores)
{
    form().vaSpread1_Click(2, 1);
    form().vaSpread1_Click(2, 4); // no folder: nothing
    EXPECT_EQ(opened, QStringList{local.path("pc1")});
    form().Check->setChecked(true);
    form().cmdGet_Click();
    form().cmdOK_Click();
    EXPECT_EQ(FtpSettings.AutoReadFlg, 1);
    EXPECT_EQ(FtpSettings.Time[1], "2026.05.06 07:08");
    EXPECT_EQ(FtpSettings.Time[2], "2020.01.02 10:00");
}

// A desktop that cannot open folders: the folder picture says so, naming the folder, over the
// list, in the user's language.
TEST_F(CollectionWindowTest, AFolderTheDesktopCannotOpenIsNamed)
{
    platform::setDesktopOpener([this](const QString& p) {
        opened << p;
        return false;
    });
    QStringList shown;
    QWidget* over = nullptr;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        QStringList texts;
        for (QLabel* l : d.findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts << l->text();
        shown << texts.join(u'|');
        over = d.parentWidget();
        return 1;
    });
    form().show();
    form().vaSpread1_Click(2, 1);
    form().vaSpread1_Click(2, 4); // no folder: nothing to open, nothing to say
    EXPECT_EQ(opened, QStringList{local.path("pc1")});
    EXPECT_EQ(shown, QStringList{"The desktop could not open the folder:\n" + local.path("pc1")});
    EXPECT_EQ(over, &form());
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::Japanese, QLocale::Japan));
    shown.clear();
    form().vaSpread1_Click(2, 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("デスクトップでフォルダーを開けませんでした:\n") + local.path("pc1")});
}

TEST_F(CollectionWindowTest, TimeThatIsNotADateShowsAsStoredAndAFolderThatCannotBeMadeFails)
{
    FtpSettings.Time[2] = QStringLiteral("yesterday");
    FtpSettings.PCDir[1] = local.path("no/such/pc1");
    FtpSettings.Retry = 0;
    form().LoadSettings();
    form().cmdGet_Click();
    EXPECT_EQ(cell(6, 2), "yesterday");
    EXPECT_TRUE(notRead(cell(5, 1), T(3011)));
}

TEST_F(CollectionWindowTest, AutomaticCollectionReadsEachConfiguredRowOnce)
{
    QList<int> told;
    const QList<int> failed = ftpDataForm::RunAutomaticCollection(files, [&](int row) {
        told << row;
        EXPECT_EQ(FtpBusyRow, row);
    });
    EXPECT_EQ(told, (QList<int>{1, 2, 3, 5}));
    EXPECT_EQ(failed, (QList<int>{2, 5}));
    EXPECT_EQ(cell(5, 1), T(3014));
    EXPECT_EQ(T(3014), "Done"); // a row of its own: text 13 is the menus' exit
    EXPECT_EQ(T(13), "Exit");
    EXPECT_EQ(FtpSettings.Status[1], T(3014));
    EXPECT_EQ(FtpSettings.Time[1], "2026.05.06 07:08");
    EXPECT_EQ(FtpSettings.Time[2], "2020.01.02 10:00");
    EXPECT_TRUE(notRead(cell(5, 2), "127.0.0.1: 530 "));
    EXPECT_TRUE(notRead(cell(5, 5), "127.0.0.1: "));
    EXPECT_EQ(logins(), 1 + 1 + 1);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(FtpBusyRow, 0);
    EXPECT_TRUE(form().cmdSet->isEnabled());
    EXPECT_FALSE(form().isVisible());
}

// A collection of many rows against servers that fail in every way: each row not read says why,
// in the server's words where it gave any, else in the user's language.
TEST_F(CollectionWindowTest, EveryRowNotReadSaysWhyInTheUsersLanguage)
{
    ShortTimeouts quick(1000); // the silent server and the stall cost a second each
    testutil::TempDir faults;
    put(faults.path("ok/a.ZTF"), "a");
    put(faults.path("r550/b.ZTF"), "b");
    put(faults.path("r426/c.ZTF"), randomBytes(60000, 1));
    put(faults.path("rcut/d.ZTF"), randomBytes(60000, 2));
    put(faults.path("rstall/e.ZTF"), randomBytes(30000, 3));
    QDir().mkpath(faults.path("empty"));
    FtpTestServer a({.root = faults.path(), .password = "rec", .refuse = {"b.ZTF"}, .cut = {"d.ZTF"},
                     .trickle = {"e.ZTF"}, .rate = 100, .abort = {"c.ZTF"}});
    FtpTestServer greeting({.root = faults.path(), .greeting = "421 Service not available"});
    FtpTestServer listing({.root = faults.path(), .password = "rec", .listReply = "450 Listing not available."});
    FtpTestServer silent({.root = faults.path(), .silent = true});
    for (FtpTestServer* s : {&a, &greeting, &listing, &silent})
        ASSERT_TRUE(s->start()) << s->error().toStdString();
    struct Row {
        int port;
        const char* address;
        const char* vd;
        const char* password;
        QString english; // the status the row shows
    };
    const QString notRead = T(496) + QStringLiteral(": ");
    const std::vector<Row> rows = {
        {a.port(), "127.  0.  0.  1", "ok", "rec", T(3014)},
        {a.port(), "   .   .   .   ", "ok", "rec", notRead + "No valid address is set"},
        {a.port(), "  0.  0.  0.  0", "ok", "rec", notRead + "0.0.0.0: No valid address is set"},
        {closedPort, "127.0.0.1", "ok", "rec", notRead + "127.0.0.1: The recorder refused the connection"},
        {greeting.port(), "127.0.0.1", "ok", "rec", notRead + "127.0.0.1: 421 Service not available"},
        {a.port(), "127.0.0.1", "ok", "wrong", notRead + "127.0.0.1: 530 Authentication failed."},
        {a.port(), "127.0.0.1", "nope", "rec", notRead + "nope: 550 No such file or directory."},
        // A refused listing names the folder, as a refused folder is named.
        {listing.port(), "127.0.0.1", "ok", "rec", notRead + "ok: 450 Listing not available."},
        {a.port(), "127.0.0.1", "r550", "rec", notRead + "b.ZTF: 550 Refused by the test server."},
        {a.port(), "127.0.0.1", "r426", "rec", notRead + "c.ZTF: 426 Connection closed; transfer aborted."},
        // The recorder ended it as complete: its count, not the network, is at fault (numbers
        // grouped as the sentence's language groups them, in a German session too).
        {a.port(), "127.0.0.1", "rcut", "rec", notRead + "d.ZTF: The recorder sent 30,000 bytes; it listed 60,000 bytes"},
        {a.port(), "127.0.0.1", "rstall", "rec", notRead + "e.ZTF: Transfer stalled (under 1 KB/s over 1 s)"},
        {silent.port(), "127.0.0.1", "ok", "rec", notRead + "127.0.0.1: The recorder did not answer in time"},
        {a.port(), "127.0.0.1", "empty", "rec", notRead + "The recorder folder holds no files"},
    };
    files.FTPDataInit();
    FtpSettings.Retry = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        FtpSettings.IPAddress[r] = QString::fromLatin1(rows[i].address);
        FtpSettings.VDDir[r] = QString::fromLatin1(rows[i].vd);
        FtpSettings.Password[r] = QString::fromLatin1(rows[i].password);
        FtpSettings.PCDir[r] = local.path(QStringLiteral("f%1").arg(r));
        FtpSettings.Tag[r] = QStringLiteral("F%1").arg(r);
    }
    FTPFile::SetRowPort([&rows](int row) { return row >= 1 && row <= int(rows.size()) ? rows[size_t(row - 1)].port : 21; });
    form().LoadSettings();
    form().cmdGet_Click();
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(cell(5, int(i) + 1), rows[i].english) << "row " << i + 1;
    EXPECT_EQ(FtpSettings.Status[13], rows[12].english);

    // A Japanese session: the texts are Japanese, the servers' replies stay theirs.
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::Japanese, QLocale::Japan));
    for (int r : {12, 13})
        FtpSettings.PCDir[r].clear(); // the slow ones once are enough
    form().LoadSettings();
    form().cmdGet_Click();
    const QString notReadJa = QStringLiteral("未読込: ");
    EXPECT_EQ(cell(5, 1), QStringLiteral("終了"));
    EXPECT_EQ(cell(5, 2), notReadJa + QStringLiteral("有効なアドレスが設定されていません"));
    EXPECT_EQ(cell(5, 4), notReadJa + QStringLiteral("127.0.0.1: レコーダーが接続を拒否しました"));
    EXPECT_EQ(cell(5, 5), notReadJa + QStringLiteral("127.0.0.1: 421 Service not available"));
    EXPECT_EQ(cell(5, 11), notReadJa + QStringLiteral("d.ZTF: レコーダーが送ったのは %1 バイトで、一覧のサイズは %2 バイトです")
                                           .arg("30,000", "60,000"));
    EXPECT_EQ(cell(5, 14), notReadJa + QStringLiteral("レコーダーのフォルダーにファイルがありません"));
}

// Stop ends the file under way at once: its old local copy stays, no partial file is left, the
// session logs off and the row says it was stopped.
TEST_F(CollectionWindowTest, StopEndsTheFileUnderWayAtOnce)
{
    testutil::TempDir slowServed;
    put(slowServed.path("slow/s.ZTF"), randomBytes(200000, 5));
    // Above the stall floor, so only a stop ends it early (it would take close to a minute).
    FtpTestServer slow({.root = slowServed.path(), .password = "rec", .trickle = {"s.ZTF"}, .rate = 4000});
    ASSERT_TRUE(slow.start()) << slow.error().toStdString();
    platform::ftp::Timeouts t = platform::ftp::timeouts(); // the fixture puts the old ones back
    t.stallWindowMs = 30000;
    platform::ftp::setTimeouts(t);
    files.FTPDataInit();
    FtpSettings.Retry = 3;
    FtpSettings.IPAddress[1] = QStringLiteral("127.0.0.1");
    FtpSettings.Password[1] = QStringLiteral("rec");
    FtpSettings.VDDir[1] = QStringLiteral("slow");
    FtpSettings.PCDir[1] = local.path("pc1");
    put(local.path("pc1/s.ZTF"), "old local copy");
    FTPFile::SetRowPort([&slow](int) { return slow.port(); });
    form().LoadSettings();
    QElapsedTimer clock;
    QTimer::singleShot(1000, [&] {
        clock.start();
        form().cmdStop_Click();
    });
    form().cmdGet_Click();
    ASSERT_TRUE(clock.isValid());
    EXPECT_LT(clock.elapsed(), 5000); // the transfer alone would take 50 s
    EXPECT_EQ(cell(5, 1), T(496) + QStringLiteral(": s.ZTF: ") + T(3020));
    EXPECT_EQ(T(3020), "Stopped");
    EXPECT_EQ(testutil::readFile(local.path("pc1/s.ZTF")), "old local copy");
    EXPECT_EQ(QDir(local.path("pc1")).entryList(QDir::Files | QDir::Hidden), QStringList{"s.ZTF"});
    EXPECT_EQ(withCommand(slow.log(), "RETR"), QStringList{"RETR s.ZTF"}); // no further try
    EXPECT_EQ(slow.commandsEndingWith("QUIT").last(), "QUIT");
    EXPECT_EQ(FtpStopRequest, 0);
}
