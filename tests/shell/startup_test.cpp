#include "platform/ui/dialogs.h"
#include "shell/MainSUB.h"
#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/MessageSwitch.h"
#include "shell/startup.h"
#include "shell/ui/frmMain.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/toolkitlanguage.h"
#include "platform/seams.h"
#include "tests/support/testutil.h"
#include "tests/support/waits.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace MainSUB;

namespace {

// Points the application-data folder at a fresh temporary folder for one test.
struct DataHome {
    testutil::TempDir tmp;
    QByteArray saved = qgetenv("XDG_DATA_HOME");
    explicit DataHome(const QString& home = {})
    {
        qputenv("XDG_DATA_HOME", (home.isEmpty() ? tmp.path() : home).toUtf8());
        G = Globals{};
    }
    ~DataHome()
    {
        ReleaseInstanceLock();
        qputenv("XDG_DATA_HOME", saved);
        G = Globals{};
        // A main window this test closed ended that run of the program.
        platform::SetProgramEnding(false);
    }
    QString prog(const QString& name = {}) const { return tmp.path("TERVO-P/" + name); }
};

} // namespace

TEST(StartUp, CommonObjectCreatesTheWorkingFolders)
{
    DataHome h;
    EXPECT_TRUE(CreateCommonObject().isEmpty());
    for (const char* sub : {"", "TrndSet", "TrndZip", "WK"})
        EXPECT_TRUE(QFileInfo(h.prog(sub)).isDir()) << sub;
    EXPECT_EQ(ScrollTM::GetSpecialFolder(26), h.tmp.path());
    EXPECT_EQ(ScrollTM::GetSpecialFolder(5), "");

    clsCommon& c = *G.CommonObject;
    EXPECT_EQ(c.mode(), 0);
    EXPECT_EQ(c.Version(), "");
    EXPECT_EQ(c.GetAppWorkingFolder(3), h.prog());
    EXPECT_EQ(c.GetAppWorkingFolder(0), h.prog("TrndSet/"));
    EXPECT_EQ(c.GetAppWorkingFolder(1), h.prog("TrndZip/"));
    EXPECT_EQ(c.GetAppWorkingFolder(2), h.prog("WK/"));
    EXPECT_THROW(c.GetAppWorkingFolder(4), std::out_of_range);

    platform::setClock([] { return QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7)); });
    c.OutputLog("first");
    c.OutputLog("second");
    platform::setClock({});
    EXPECT_EQ(testutil::readFile(h.prog("Operation.log")),
              "2024/03/04 05:06:07\tfirst\r\n2024/03/04 05:06:07\tsecond\r\n");
}

TEST(StartUp, FirstStartSteps)
{
    DataHome h;
    testutil::writeFile(h.tmp.path("stale"), "");
    ASSERT_TRUE(CreateCommonObject().isEmpty());
    ASSERT_FALSE(IsPreviousInstance());
    QDir(h.prog()).rmdir("WK"); // removed between two starts: made again
    EXPECT_TRUE(SetAppFolders().isEmpty());
    EXPECT_EQ(G.AppFolders[0], QCoreApplication::applicationDirPath() + "/");
    EXPECT_EQ(G.AppFolders[1], h.prog("TrndSet/"));
    EXPECT_EQ(G.AppFolders[2], h.prog("TrndZip/"));
    EXPECT_EQ(G.AppFolders[3], h.prog("WK/"));
    EXPECT_EQ(G.AppFolders[4], h.prog());
    EXPECT_TRUE(QFileInfo(h.prog("WK")).isDir());

    const QString savedFont = UIFontName;
    UIFontName = "Noto Sans CJK JP";
    G.Windows[3].AuditRecords.resize(2);
    InitSharedState();
    EXPECT_EQ(G.AlarmLevelCount, 4);
    EXPECT_EQ(G.HelpFile, G.AppFolders[0] + "Sorventa.chm");
    for (int w = 1; w <= 10; ++w)
        EXPECT_TRUE(G.Windows[w].AuditRecords.empty());
    const PrintSettingsRecord& p = G.PrintSettings;
    EXPECT_EQ(p.Orientation, 2);
    EXPECT_EQ(p.PrintType, 0);
    EXPECT_EQ(p.MarginTop + p.MarginLeft + p.MarginBottom + p.MarginRight, 4 * 567);
    EXPECT_EQ(p.HeaderFontName, "Noto Sans CJK JP");
    EXPECT_EQ(p.FooterFontName, "Noto Sans CJK JP");
    EXPECT_EQ(p.HeaderFontSize, 10);
    EXPECT_EQ(p.FooterBold, 0);
    EXPECT_EQ(p.DialogCancelled, 0);
    UIFontName = savedFont;

    G.CommonObject->mode(2);
    FinishStartUp();
    EXPECT_EQ(G.SpecialModeFlag, -1);
    G.CommonObject->mode(0);
    FinishStartUp();
    EXPECT_EQ(G.SpecialModeFlag, 0);
    EXPECT_EQ(G.BuildVariant, 0);
}

TEST(StartUp, LockMarksASecondStart)
{
    DataHome h;
    ASSERT_TRUE(CreateCommonObject().isEmpty());
    EXPECT_FALSE(IsPreviousInstance());
    {
        QLockFile other(h.prog("TERVO-P.lock"));
        EXPECT_FALSE(other.tryLock(0)); // held by the first start
    }
    ReleaseInstanceLock();
    {
        QLockFile running(h.prog("TERVO-P.lock"));
        ASSERT_TRUE(running.tryLock(0));
        EXPECT_TRUE(IsPreviousInstance());
    }
    ReleaseInstanceLock();

    // A lock file cut short by a crash: a fresh one may still be being written, an old one is
    // taken over.
    testutil::writeFile(h.prog("TERVO-P.lock"), "");
    EXPECT_TRUE(IsPreviousInstance());
    {
        QFile f(h.prog("TERVO-P.lock"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(IsPreviousInstance());
    QLockFile other(h.prog("TERVO-P.lock"));
    EXPECT_FALSE(other.tryLock(0)); // now held by this start
}

TEST(StartUp, HandOffFilesExactBytes)
{
    DataHome h;
    ASSERT_TRUE(CreateCommonObject().isEmpty());
    QLocale::setDefault(QLocale::c()); // these bytes are the C locale's; German's follow below
    G.OpenFileNames = {"/data/a.ztf", "/data/b.ztf"};
    G.OpenFileStarts = {451234567, 10000};
    G.OpenFileStartMsecs = {0, 500};
    G.OpenFileCount = 2;
    G.OpenFileType = 0;
    G.OpenFileInterval = 1000;
    ASSERT_TRUE(WriteTrendHandOff());
    EXPECT_EQ(testutil::readFile(h.prog("D_Click.ini")),
              "FILECOUNT=2\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=/data/a.ztf\r\nSTART=45123.4567\r\n"
              "STARTMSEC=0\r\nNAME=/data/b.ztf\r\nSTART=1\r\nSTARTMSEC=500\r\n");

    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        G.OpenFileCount = 1;
        G.OpenFileStarts = {-12345};
        ASSERT_TRUE(WriteTrendHandOff());
        QLocale::setDefault(QLocale::c());
        EXPECT_TRUE(testutil::readFile(h.prog("D_Click.ini")).contains("\r\nSTART=-1,2345\r\n"));
    }
    G.OpenFileType = 1; // a saved view has no start lines
    G.OpenFileNames = {"/data/v.vdb"};
    ASSERT_TRUE(WriteTrendHandOff());
    EXPECT_EQ(testutil::readFile(h.prog("D_Click.ini")),
              "FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=/data/v.vdb\r\n");

    G.AuditFileNames = {"/data/日本.ZTA"};
    G.AuditFileCount = 1;
    ASSERT_TRUE(WriteAuditHandOff());
    EXPECT_EQ(testutil::readFile(h.prog("AuditDoubleClick.ini")),
              QByteArray("FileCount=1\r\nNAME=/data/日本.ZTA\r\n"));
    // Only the two hand-off files: no temporary left behind.
    EXPECT_EQ(QDir(h.prog()).entryList(QDir::Files).size(), 2);
}

// The box speaks the session's language, though nothing has loaded the language table yet at
// that point of the start: its text, its title and its button.
TEST(StartUp, UnwritableFolderEndsStartUpWithAMessage)
{
    testutil::TempDir t;
    testutil::writeFile(t.path("TERVO-P"), "a file holds the folder's name");
    DataHome h(t.path());
    TrMdiForm::Load(t.path("no-table")); // as at the very start: no language table
    QString shown, title;
    QStringList buttons;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        title = d.windowTitle();
        for (QLabel* l : d.findChildren<QLabel*>())
            shown += l->text();
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->isVisibleTo(&d))
                buttons << b->text();
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(Main());
    EXPECT_TRUE(shown.contains(t.path("TERVO-P/"))) << shown.toStdString();
    EXPECT_EQ(G.CommonObject->FailedFolders().size(), 4);
    ASSERT_FALSE(Common::GetLangText(3092).isEmpty());
    EXPECT_TRUE(shown.startsWith(Common::GetLangText(3092))) << shown.toStdString();
    EXPECT_EQ(title, Common::GetLangText(269));
    EXPECT_FALSE(title.isEmpty());
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_FALSE(buttons[0].isEmpty());
}

TEST(StartUp, MainRunsAFirstStart)
{
    const QByteArray messages = std::setlocale(LC_MESSAGES, nullptr);
    DataHome h;
    testutil::writeFile(h.tmp.path("x"), "");
    QDir().mkpath(h.prog());
    testutil::writeFile(h.prog("AuditDoubleClick.ini"), "FileCount=1\r\nNAME=/gone.zta\r\n");
    // Left by an earlier run that no copy took: this start takes it into its queue, and a close
    // before it is opened hands it on to the next copy.
    QFile stale(h.prog("AuditDoubleClick.ini"));
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    stale.close();
    EXPECT_TRUE(Main());
    EXPECT_FALSE(QFileInfo::exists(h.prog("AuditDoubleClick.ini")));
    ASSERT_NE(frmMain::Instance(), nullptr);
    frmMain::Instance()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(h.prog("AuditDoubleClick.ini")));
    EXPECT_EQ(G.AlarmLevelCount, 4);
    EXPECT_TRUE(QFileInfo(h.prog("WK")).isDir());
    EXPECT_EQ(Message::WorkingFolder(), h.prog("WK/"));
    EXPECT_EQ(UIFontName, Common::GetLangText(2)); // the language table has loaded
    EXPECT_EQ(G.PrintSettings.HeaderFontName, UIFontName);
    // The toolkit's standard buttons speak the program's language from the start on.
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().value(0)->text(),
              LangIndex == 0 ? QStringLiteral("キャンセル") : QStringLiteral("Cancel"));
    uikit::ApplyToolkitLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_MESSAGES, messages.constData());
}

// File dialogs, standard buttons and the system's reasons in the language the program speaks: a
// Japanese user reads Japanese, a German one English, as the program's own texts are (the table
// has no German column).
TEST(StartUp, TheToolkitSpeaksTheProgramsLanguage)
{
    const QByteArray messages = std::setlocale(LC_MESSAGES, nullptr);
    const struct {
        QLocale session;
        QString saveAs, open, cancel;
        QStringList types; // a folder, the root, a link whose target is gone
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("名前を付けて保存"), QStringLiteral("開く"),
         QStringLiteral("キャンセル"), {QStringLiteral("フォルダ"), QStringLiteral("ドライブ"), QStringLiteral("ショートカット")}},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Save As"), QStringLiteral("Open"), QStringLiteral("Cancel"),
         {QStringLiteral("Folder"), QStringLiteral("Drive"), QStringLiteral("Shortcut")}},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Save As"), QStringLiteral("Open"),
         QStringLiteral("Cancel"), {QStringLiteral("Folder"), QStringLiteral("Drive"), QStringLiteral("Shortcut")}},
    };
    testutil::TempDir folder;
    const QString gone = folder.path(QStringLiteral("gone"));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("nothing")), gone));
    for (const auto& c : cases) {
        TrMdiForm::Load(testutil::binDir(), c.session);
        uikit::ApplyToolkitLanguage(c.session);
        const QString name = c.session.name();
        QFileDialog save;
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        EXPECT_EQ(save.windowTitle(), c.saveAs) << qPrintable(name);
        QFileDialog open;
        open.setOption(QFileDialog::DontUseNativeDialog);
        open.setFileMode(QFileDialog::ExistingFile);
        EXPECT_EQ(open.windowTitle(), c.open) << qPrintable(name);
        EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).buttons().value(0)->text(), c.cancel) << qPrintable(name);
        // The detail list's types that Qt's own Japanese texts leave in English.
        const QAbstractFileIconProvider types;
        EXPECT_EQ((QStringList{types.type(QFileInfo(folder.path())), types.type(QFileInfo(QStringLiteral("/"))),
                               types.type(QFileInfo(gone))}),
                  c.types)
            << qPrintable(name);
        if (c.session.language() != QLocale::Japanese) {
            EXPECT_EQ(QString::fromLocal8Bit(std::strerror(ENOSPC)), QStringLiteral("No space left on device"))
                << qPrintable(name);
        }
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
    uikit::ApplyToolkitLanguage(QLocale(QLocale::English, QLocale::UnitedStates));
    std::setlocale(LC_MESSAGES, messages.constData());
}

TEST(StartUp, WindowHelpers)
{
    QWidget w;
    auto* child = new QLabel("x", &w);
    const QString savedFont = UIFontName;
    UIFontName = "DejaVu Sans";
    Common::SetFormFont(&w);
    EXPECT_EQ(child->font().family(), "DejaVu Sans");
    UIFontName.clear();
    Common::SetFormFont(&w); // no font name: nothing changes
    EXPECT_EQ(child->font().family(), "DejaVu Sans");
    UIFontName = savedFont;

    EXPECT_NE(clsCommon::SetWindowPosition(&w, -1, 0, 0, 0, 0, 3), 0);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    etc::ClearTopMost(&w);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(clsCommon::SetWindowPosition(nullptr, -1, 0, 0, 0, 0, 3), 0);
}

// The manual of the user's language first (Japanese is LangIndex 0), the other one when that is
// missing, the message naming both only when neither exists.
TEST(StartUp, OpenManualPrefersTheUsersLanguage)
{
    testutil::TempDir t;
    G = Globals{};
    G.AppFolders[0] = t.path() + "/";
    const int16_t savedLang = LangIndex;
    QStringList opened;
    platform::setDesktopOpener([&](const QString& p) { opened << p; return true; });
    int messages = 0;
    QString text;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        ++messages;
        for (QLabel* l : d.findChildren<QLabel*>())
            text += l->text();
        return int(QMessageBox::Ok);
    });

    LangIndex = 1;
    etc::OpenManual(); // neither manual: the error message names both files looked for
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(t.path("TERVO-P(Japanese).pdf")))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(t.path("TERVO-P(English).pdf")))) << qPrintable(text);
    EXPECT_TRUE(opened.isEmpty());
    testutil::writeFile(t.path("TERVO-P(English).pdf"), "%PDF");
    LangIndex = 0; // a Japanese user gets the English manual while the Japanese one is missing
    etc::OpenManual();
    testutil::writeFile(t.path("TERVO-P(Japanese).pdf"), "%PDF");
    etc::OpenManual();
    LangIndex = 1; // an English user gets the English one although the Japanese one exists
    etc::OpenManual();
    LangIndex = 2; // any other language reads English
    etc::OpenManual();
    EXPECT_EQ(opened, QStringList({t.path("TERVO-P(English).pdf"), t.path("TERVO-P(Japanese).pdf"),
                                   t.path("TERVO-P(English).pdf"), t.path("TERVO-P(English).pdf")}));
    EXPECT_EQ(messages, 1);
    platform::setDesktopOpener({});
    LangIndex = savedLang;
    G = Globals{};
}

// A lock that cannot be used and is held by no running copy: the start says why and ends,
// instead of handing its files to nobody.
TEST(StartUp, UnusableLockEndsStartUpWithItsReason)
{
    DataHome h;
    QDir().mkpath(h.prog("TERVO-P.lock"));
    QString shown;
    int boxes = 0;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        ++boxes;
        for (QLabel* l : d.findChildren<QLabel*>())
            shown += l->text();
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(Main());
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(shown.contains(Common::GetLangText(1988))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(h.prog("TERVO-P.lock"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("folder")) << shown.toStdString();
    EXPECT_FALSE(QFileInfo::exists(h.prog("D_Click.ini")));

    // A running copy's lock is no problem: a plain second start.
    ASSERT_TRUE(QDir(h.prog("TERVO-P.lock")).removeRecursively());
    ReleaseInstanceLock();
    QLockFile running(h.prog("TERVO-P.lock"));
    ASSERT_TRUE(running.tryLock(0));
    EXPECT_TRUE(IsPreviousInstance());
    EXPECT_TRUE(InstanceLockProblem().isEmpty());
}

// What stands at the hand-off lock's name when a second start hands its file over: a symbolic
// link (dangling or to a file) is never followed nor created through, and a folder is no lock.
// The start then says so, naming the lock and why, with the file it could not hand over; it
// adds no hand-off and makes nothing where a link points.
TEST(StartUp, ASecondStartNamesWhatStandsAtTheHandOffLock)
{
    struct Case {
        const char* name;
        int reasonText;
    };
    for (const Case& c : {Case{"a dangling link", 3280}, Case{"a link to a file", 3280}, Case{"a folder", 3281}}) {
        SCOPED_TRACE(c.name);
        DataHome h;
        ASSERT_TRUE(CreateCommonObject().isEmpty());
        const QString lock = h.prog("HandOff.lock");
        const QString target = h.tmp.path("elsewhere.txt");
        const QString file = h.tmp.path("plant.ztf");
        testutil::writeFile(file, "data");
        if (std::string(c.name) == "a folder") {
            ASSERT_TRUE(QDir().mkpath(lock));
        } else {
            if (std::string(c.name) == "a link to a file")
                testutil::writeFile(target, "the user's own");
            ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(lock).constData()), 0);
        }
        QLockFile running(h.prog("TERVO-P.lock"));
        ASSERT_TRUE(running.tryLock(0));
        QString shown;
        int boxes = 0;
        platform::ScopedModalHandler answer([&](QDialog& d) {
            ++boxes;
            for (QLabel* l : d.findChildren<QLabel*>())
                shown += l->text();
            return int(QMessageBox::Ok);
        });
        TrMdiForm::Load(h.tmp.path("no-table")); // as at the very start: no language table
        SetRawArguments({QFile::encodeName(file)});
        const bool started = Main();
        SetRawArguments({});
        EXPECT_FALSE(started);
        EXPECT_EQ(boxes, 1);
        TrMdiForm::Load(QCoreApplication::applicationDirPath()); // the texts to look for
        ASSERT_FALSE(Common::GetLangText(c.reasonText).isEmpty());
        EXPECT_TRUE(shown.contains(Common::GetLangText(1988))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(lock + ": " + Common::GetLangText(c.reasonText))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(file)) << shown.toStdString();
        EXPECT_FALSE(QFileInfo::exists(h.prog("D_Click.ini")));
        if (std::string(c.name) == "a link to a file")
            EXPECT_EQ(testutil::readFile(target), "the user's own");
        else
            EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// What stands at the hand-off lock's name when a first start finds hand-offs that a copy kept:
// it opens none of them and leaves them where they are, and says so: the lock's name and why,
// and the files that were not opened.
TEST(StartUp, AFirstStartNamesWhatStandsAtTheHandOffLockAndTheKeptFiles)
{
    struct Case {
        const char* name;
        int reasonText;
    };
    for (const Case& c : {Case{"a dangling link", 3280}, Case{"a folder", 3281}, Case{"a named pipe", 3282}}) {
        SCOPED_TRACE(c.name);
        DataHome h;
        ASSERT_TRUE(CreateCommonObject().isEmpty());
        const QString lock = h.prog("HandOff.lock");
        const QString data = h.tmp.path("plant.ztf"), audit = h.tmp.path("trail.zta");
        const QByteArray trendKept = ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + data +
                                      "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8();
        const QByteArray auditKept = ("FileCount=1\r\nNAME=" + audit + "\r\n").toUtf8();
        testutil::writeFile(h.prog("D_Click.ini"), trendKept);
        testutil::writeFile(h.prog("AuditDoubleClick.ini"), auditKept);
        if (std::string(c.name) == "a folder")
            ASSERT_TRUE(QDir().mkpath(lock));
        else if (std::string(c.name) == "a named pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
        else
            ASSERT_EQ(::symlink(QFile::encodeName(h.tmp.path("gone")).constData(), QFile::encodeName(lock).constData()), 0);
        ASSERT_TRUE(Main());
        frmMain* m = frmMain::Instance();
        ASSERT_NE(m, nullptr);
        QStringList shown;
        (void)QTest::qWaitFor(
            [&shown] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<frmMessageBox*>(top); box && box->isVisible())
                        shown << box->MessageLabel()->text();
                return !shown.isEmpty();
            },
            testsupport::kWaitMs);
        ASSERT_EQ(shown.size(), 1);
        const QString expected = Common::GetLangText(3300) + u'\n' + lock + QStringLiteral(": ") +
                                 Common::GetLangText(c.reasonText) + u'\n' + Common::GetLangText(3301) + u'\n' + data +
                                 u'\n' + audit;
        EXPECT_EQ(shown[0].toStdString(), expected.toStdString());
        EXPECT_EQ(testutil::readFile(h.prog("D_Click.ini")), trendKept);
        EXPECT_EQ(testutil::readFile(h.prog("AuditDoubleClick.ini")), auditKept);
        m->close();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmMessageBox*>(top))
                top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A data folder the lock file cannot be made in: the start names the lock file with the
// system's own reason, not a question of rights it may not be.
TEST(StartUp, AReadOnlyDataFolderNamesTheSystemsReason)
{
    testutil::SmallDisk disk(256);
    const bool root = ::geteuid() == 0;
    if (root && !disk.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    DataHome h(root ? disk.path() : QString());
    const QString data = (root ? disk.path() : h.tmp.path()) + QStringLiteral("/TERVO-P/");
    ASSERT_TRUE(CreateCommonObject().isEmpty());
    int expected = EACCES;
    if (root) {
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr),
                  0);
        expected = EROFS;
    } else {
        ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const auto writable = qScopeGuard([&, data] {
        if (root)
            ::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV,
                    nullptr);
        else
            QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    QString shown;
    int boxes = 0;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        ++boxes;
        for (QLabel* l : d.findChildren<QLabel*>())
            shown += l->text();
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(Main());
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(shown.contains(Common::GetLangText(1988))) << shown.toStdString();
    const QString reason = QString::fromLocal8Bit(std::strerror(expected));
    EXPECT_TRUE(shown.contains(data + "TERVO-P.lock: " + reason)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("no right")) << shown.toStdString();
}

// Temporary files of settings writes cut off by a crash or a full disk go at the next start;
// other files stay, and a hand-off being written by a second start right now is left alone.
TEST(StartUp, InterruptedWritesAreRemovedAtTheNextStart)
{
    DataHome h;
    for (const char* sub : {"WK", "TrndSet"})
        QDir().mkpath(h.prog(sub));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-600);
    auto put = [&](const QString& name, bool aged) {
        testutil::writeFile(h.prog(name), "x");
        if (aged) {
            QFile f(h.prog(name));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    const QStringList gone{"WK/WindBak1.sys.aB3xYz", "WK/GName.ini.Q1w2E3", "TrndSet/TrendStyle1.Dat.zzzzzz",
                           "D_Click.ini.OLD123"};
    const QStringList kept{"WK/WindBak1.sys", "WK/GName.ini", "WK/notes.txt", "WK/a.b.c", "D_Click.ini.NEW123"};
    for (const QString& n : gone)
        put(n, true);
    for (const QString& n : kept)
        put(n, false);
    EXPECT_TRUE(Main());
    for (const QString& n : gone)
        EXPECT_FALSE(QFileInfo::exists(h.prog(n))) << n.toStdString();
    for (const QString& n : kept)
        EXPECT_TRUE(QFileInfo::exists(h.prog(n))) << n.toStdString();
}
