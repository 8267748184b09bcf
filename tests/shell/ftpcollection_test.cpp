// The FTP collection as the program wires it: toolbar command 9 and the daily collection go
// through the hooks that the program's registration installs, against a loopback server.
#include "windowfixture.h"

#include "ftp/FTPFile.h"
#include "ftp/ui/ftpDataForm.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "shell/ui/programhooks.h"
#include "tests/support/ftpserver.h"

#include <QFileInfo>

namespace {

class FtpCollectionWiring : public MainWindowTest {
protected:
    void TearDown() override
    {
        if (ftpDataForm::IsLoaded())
            delete &ftpDataForm::Instance();
        frmMain::SetFtpCollection({});
        for (int i = 1; i <= frmMain::kButtonCount; ++i)
            frmMain::SetCommandHandler(i, {});
        platform::setClock({});
        platform::setSleeper({});
        FTPFile::SetPort(21);
        FtpBusyRow = 0;
        FtpRunActive = 0;
        MainWindowTest::TearDown();
    }
};

} // namespace

TEST_F(FtpCollectionWiring, DailyCollectionAndTheDataCommandThroughTheProgramHooks)
{
    MainSUB::RegisterProgramHooks();
    frmMain* m = frmMain::ShowMain();
    settle();
    testutil::TempDir served, local;
    testutil::writeFile(served.path("a.ZTF"), "recorded");
    testutil::FtpTestServer::Options o;
    o.root = served.path();
    o.password = QStringLiteral("rec");
    testutil::FtpTestServer server(o);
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
