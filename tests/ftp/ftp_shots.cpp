// Pictures of the FTP windows for a look by eye (not a test): the filled recorder list editor,
// the collection list after a run and the manual window while connected. Run under a virtual X
// server with the folder to write into, e.g.
//   xvfb-run -s "-screen 0 1600x1000x24" bin/ftp_shots /tmp/shots
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/drivefolder.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/frmEthernet.h"
#include "ftp/ui/ftpDataForm.h"
#include "ftp/ui/ftpForm.h"
#include "ftp/ui/ftpSetForm.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/support/ftpserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(15);
    }
}
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/ftp_shots");
    QDir().mkpath(out);
    TrMdiForm::Load(QStringLiteral(TERVO_SOURCE_DIR "/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir served, local, work;
    G.AppFolders = {work.path() + "/", work.path() + "/", work.path() + "/", work.path() + "/", work.path() + "/"};
    write(served.filePath("line1/0001.ZTF"), QByteArray(150000, 'a'));
    write(served.filePath("line1/0002.ZTF"), QByteArray(1023, 'b'));
    write(served.filePath("line1/setup.WJF"), QByteArray(4096, 'c'));
    write(served.filePath("line2/0001.ZTS"), QByteArray(2048, 'd'));
    write(served.filePath("line3/0003.ZTF"), QByteArray(60000, 'e'));
    write(served.filePath("notes.txt"), "n");
    testutil::FtpTestServer::Options o;
    o.root = served.path();
    o.password = QStringLiteral("dravo");
    o.refuse = {QStringLiteral("0001.ZTS")};
    o.cut = {QStringLiteral("0003.ZTF")}; // sent half: the short transfer's counts
    testutil::FtpTestServer server(o);
    if (!server.start())
        return 1;
    FTPFile::SetPort(server.port());
    platform::setSleeper([](std::chrono::milliseconds) {});
    FTPFile files;
    files.FTPDataInit();
    FtpSettings.Retry = 0;
    const char* tags[] = {"Kiln line 1", "Kiln line 2", "Dryer"};
    for (int r = 1; r <= 3; ++r) {
        FtpSettings.Tag[r] = QString::fromLatin1(tags[r - 1]);
        FtpSettings.IPAddress[r] = QStringLiteral("127.  0.  0.  1");
        FtpSettings.Password[r] = QStringLiteral("dravo");
        FtpSettings.VDDir[r] = QStringLiteral("line%1").arg(r);
        FtpSettings.PCDir[r] = local.filePath(QStringLiteral("rec%1").arg(r));
        FtpSettings.Time[r] = QStringLiteral("2026.12.0%1 06:30").arg(r);
    }
    {
        ftpSetForm editor(nullptr, files);
        editor.show();
        settle();
        editor.grab().save(out + "/ftp_editor.png");
    }
    {
        // The retry picker at one try.
        FtpSettings.Retry = 1;
        frmEthernet picker;
        picker.show();
        settle();
        picker.grab().save(out + "/ftp_retry.png");
        FtpSettings.Retry = 0;
    }
    {
        ftpDataForm& list = ftpDataForm::Instance();
        list.objFtp = &files;
        list.LoadSettings();
        list.resize(1500, list.height());
        list.show();
        list.cmdGet_Click();
        settle();
        list.grab().save(out + "/ftp_collection.png");
        delete &list;
    }
    {
        // OK pressed while Read all is inside a slow file, then the list opened again: every
        // row keeps its last-read time, or shows that of its whole read.
        QTemporaryDir slowServed;
        write(slowServed.filePath("line2/big.ZTF"), QByteArray(400000, 'e'));
        testutil::FtpTestServer::Options so;
        so.root = slowServed.path();
        so.password = QStringLiteral("dravo");
        so.trickle = {QStringLiteral("big.ZTF")};
        so.rate = 4000;
        testutil::FtpTestServer slow(so);
        if (!slow.start())
            return 1;
        FTPFile::SetRowPort([&](int row) { return row == 2 ? slow.port() : server.port(); });
        FtpSettings.PCDir[3].clear();
        ftpDataForm& list = ftpDataForm::Instance();
        list.objFtp = &files;
        list.LoadSettings();
        list.show();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (slow.log().contains(QStringLiteral("RETR big.ZTF"))) {
                watch.stop();
                list.grab().save(out + "/ftp_collection_reading.png");
                list.cmdOK->click();
            }
        });
        watch.start(20);
        list.cmdGet_Click();
        list.LoadSettings();
        list.show();
        settle();
        list.grab().save(out + "/ftp_collection_after_ok.png");
        delete &list;
        FTPFile::SetRowPort({});
    }
    {
        ftpForm& f = ftpForm::Instance();
        f.Dir->openFolder(local.filePath("rec1"));
        f.TAddress->setText(QStringLiteral("127.0.0.1"));
        f.show();
        f.Connect();
        settle();
        f.grab().save(out + "/ftp_manual.png");
        // The login rows (Ctrl + right button on the background).
        f.ShowLoginFields(true);
        settle();
        f.grab().save(out + "/ftp_manual_login.png");
        f.ShowLoginFields(false);
        // The collection list brought up while the manual window, kept in front, is shown: the
        // whole screen, to see which stands in front.
        f.move(0, 0);
        settle();
        ftpDataForm::showModeless(0, nullptr, files);
        for (int i = 0; i < 4; ++i)
            settle();
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(out + "/ftp_list_in_front.png");
        // The folder picture when the desktop cannot open folders: its message over the list.
        platform::setDesktopOpener([](const QString&) { return false; });
        {
            platform::ScopedModalHandler shoot([&out](QDialog& d) {
                d.show();
                settle();
                if (QScreen* s = QGuiApplication::primaryScreen())
                    s->grabWindow(0).save(out + "/ftp_folder_message.png");
                return 1;
            });
            ftpDataForm::Instance().vaSpread1_Click(2, 1);
        }
        delete &ftpDataForm::Instance();
        f.close();
    }
    settle();
    return 0;
}
