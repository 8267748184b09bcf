// The recorder list editor and its pickers, offscreen, against a loopback FTP server.
#include "common/language.h"
#include "common/ui/drivefolder.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/frmDirectory.h"
#include "ftp/ui/frmEthernet.h"
#include "ftp/ui/frmIPset.h"
#include "ftp/ui/ftpDir.h"
#include "ftp/ui/ftpSetForm.h"
#include "ftp/ui/remotelist.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "tests/ftp/ftptestenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QPushButton>
#include <QScopeGuard>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace ftptest;
using testutil::FtpTestServer;

namespace {

// Drives the recorder editor and its dialogs by calling their click handlers, setting texts or
// sending keys and mouse events, then checks widgets, FtpSettings and the test server's log. The
// fixture's SetUp loads English texts and resets the shared settings before each of its tests; a
// test that needs a connection then calls serve(), which starts the server and points FTPFile at
// its port. A modal dialog is answered by a ScopedModalHandler, which has to be in place before
// the call that opens it. Settings, address parts, the picked local folder and the default locale
// are process-wide, so tests set what they depend on.
QString T(int n) { return Common::GetLangText(n); }

// Puts the texts of all labels below the dialog, nested ones included, into one string, so a test
// can look for a message without knowing which label carries it.
QString labelsOf(QDialog& d)
{
    QStringList out;
    for (QLabel* l : d.findChildren<QLabel*>())
        out << l->text();
    return out.join(u'|');
}

// Members are destroyed in reverse order: the FTPFile goes first, then the server, then the
// timeouts get their saved values back, and the served folder is removed last, when no server uses
// it. The timeouts of 3000 ms apply to connecting, to replies and to the stall window.
class FtpWindowsTest : public ::testing::Test {
protected:
    testutil::TempDir served, local;
    ShortTimeouts timeouts{3000};
    std::unique_ptr<FtpTestServer> server;
    FTPFile files;

    void SetUp() override
    {
        // The locale is given explicitly, so the expected English texts do not depend on the
        // machine, and a test that ended in Japanese does not affect the next one.
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
        // Tests write straight into FtpSettings, and some, such as RetryAndWaitPicker, expect
        // default values without setting them first.
        files.FTPDataInit();
        frmIPset::AddressParts() = {};
    }
    // Runs also after a failed ASSERT, which leaves only the test body, so an open connection is
    // closed here in any case. The server is a member and still runs at this point, so it can
    // answer the logout.
    void TearDown() override
    {
        // The port is static and would outlive the test, leaving later code with the number of a
        // server that is gone.
        FTPFile::SetPort(21);
        files.FTPConectClose();
        files.FTPDataInit();
        QLocale::setDefault(QLocale::system());
    }
    // Files may be put into the served folder before this call. The password has to match the
    // "rec" that the tests pass on or store in FtpSettings. The port is known only once the server
    // has started, so SetPort comes last.
    void serve()
    {
        server = std::make_unique<FtpTestServer>(FtpTestServer::Options{.root = served.path(), .password = "rec"});
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        FTPFile::SetPort(server->port());
    }
};

} // namespace

// Uses no fixture, so it saves and restores the locale and the date globals itself.
TEST(RemoteListTexts, SizesPicturesAndDates)
{
    QLocale::setDefault(QLocale::c());
    // Below 1024 the size stays in bytes; from there it is whole kilobytes, cut and not rounded:
    // 1048575 / 1024 is 1023.99 and shows 1,023KB, 3000000000 / 1024 is 2929687.5 and shows
    // 2,929,687KB. The two largest sizes do not fit a signed 32-bit integer.
    const struct {
        qint64 n;
        const char* text;
    } sizes[] = {{0, "0B"},         {1023, "1,023B"},         {1024, "1KB"},
                 {1048575, "1,023KB"}, {4294967296LL, "4,194,304KB"}, {3000000000LL, "2,929,687KB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(RemoteList::SizeText(s.n), s.text) << s.n;
    // The group separator follows the default locale at the time of the call: a comma above, a
    // point in German.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(RemoteList::SizeText(1023), "1.023B");
    QLocale::setDefault(QLocale::system());

    // Type 16 makes a folder whatever its name ends in, so "x.ZTF" is no data file. Suffixes match
    // in either case but have to be whole and follow a dot: "c.ZTFX" and a bare "ZTF" are plain
    // files.
    const struct {
        const char* name;
        int type;
        int kind;
    } kinds[] = {{"x.ZTF", 16, RemoteList::Folder}, {"y.zts", 0, RemoteList::DataFile},
                 {"a.wjf", 0, RemoteList::SettingsFile}, {"b.PRM", 0, RemoteList::SettingsFile},
                 {"c.ZTFX", 0, RemoteList::File},       {"ZTF", 0, RemoteList::File}};
    for (const auto& k : kinds) {
        FtpRemoteRecord r;
        r.FileName = QString::fromLatin1(k.name);
        r.FileType = k.type;
        EXPECT_EQ(RemoteList::KindOf(r), k.kind) << k.name;
    }
    const QString savedFormat = LongDateFormat;
    const int16_t savedSep = TimeSepCode;
    LongDateFormat = QStringLiteral("YYYY/MM/DD");
    TimeSepCode = '.';
    // The last six characters are a blank and the time, with hour and minute padded to two digits
    // around the separator: 7:09 gives " 07.09".
    EXPECT_EQ(RemoteList::DateText(QDateTime(QDate(2024, 3, 5), QTime(7, 9))).right(6), " 07.09");
    EXPECT_TRUE(RemoteList::DateText(QDateTime(QDate(2024, 3, 5), QTime(7, 9))).startsWith("2024"));
    LongDateFormat = savedFormat;
    TimeSepCode = savedSep;
}

TEST_F(FtpWindowsTest, ConnectionTestFillsTheBrowserAndOkWritesTheFolder)
{
    // A folder with a data file's suffix, to show that the listing's type decides the picture and
    // not the name.
    QDir(served.path()).mkpath(QStringLiteral("x.ZTF"));
    put(served.path("y.zts"), QByteArray(1023, 'y'));
    put(served.path("k.bin"), QByteArray(1024, 'k'));
    put(served.path("m.WJF"), QByteArray(1048575, 'm'));
    put(served.path("a/b/f.ZTF"), "f");
    serve();
    QLocale::setDefault(QLocale::c());
    // The browser reads through this same FTPFile, so the connection has to be open before the
    // browser is built and stay open while it is used.
    ASSERT_TRUE(files.FTPConectTEST(QStringLiteral("127.0.0.1"), QStringLiteral("rec")));
    // A value the browser would never hand back, so a callback that did not run shows up in the
    // last check.
    QString written = QStringLiteral("unchanged");
    ftpDir browser(nullptr, files, [&](const QString& f) { written = f; });
    platform::GridModel& m = *browser.vaSpread1->grid();
    EXPECT_EQ(m.MaxCols(), 4);
    // Row 1 is the row for the parent folder. At the root there is nowhere to go, so it has no
    // picture; one level down it gets the Parent picture.
    EXPECT_EQ(m.text(1, 1), ". ");
    EXPECT_EQ(m.Picture(1, 1), 0);
    // Grid calls take column then row, both from 1, with the name in column 2. The search starts
    // at row 2 to pass over the parent row, and -1 means not listed.
    auto rowOf = [&](const QString& name) {
        for (int r = 2; r <= m.MaxRows(); ++r)
            if (m.text(2, r) == name)
                return r;
        return -1;
    };
    const int x = rowOf("x.ZTF"), y = rowOf("y.zts"), k = rowOf("k.bin"), w = rowOf("m.WJF");
    ASSERT_GT(x, 0);
    EXPECT_EQ(m.Picture(1, x), RemoteList::Folder);
    // A folder has no size, so its cell stays empty instead of showing "0B".
    EXPECT_EQ(m.text(3, x), "");
    EXPECT_EQ(m.Picture(1, y), RemoteList::DataFile);
    EXPECT_EQ(m.text(3, y), "1,023B");
    EXPECT_EQ(m.text(3, k), "1KB");
    EXPECT_EQ(m.text(3, w), "1,023KB");
    EXPECT_EQ(m.Picture(1, w), RemoteList::SettingsFile);
    EXPECT_EQ(m.Picture(1, k), RemoteList::File);

    // A double click on a file does nothing; on a folder it enters; the parent row goes up.
    browser.vaSpread1_DblClick(2, y);
    EXPECT_EQ(files.CurDir(), "/");
    // Rows are looked up again after each move, because entering a folder refills the same grid
    // and the old row numbers no longer hold.
    browser.vaSpread1_DblClick(2, rowOf("a"));
    EXPECT_EQ(files.CurDir(), "/a");
    EXPECT_EQ(m.Picture(1, 1), RemoteList::Parent);
    browser.vaSpread1_DblClick(2, rowOf("b"));
    EXPECT_EQ(files.CurDir(), "/a/b");
    browser.vaSpread1_DblClick(2, 1);
    EXPECT_EQ(files.CurDir(), "/a");
    browser.vaSpread1_DblClick(2, rowOf("b"));
    browser.vaSpread1_DblClick(2, 0); // the header
    // Hands the current folder to the callback without its leading slash: "/a/b" is written as
    // "a/b".
    browser.cmd0_Click();
    EXPECT_EQ(written, "a/b");
    files.FTPConectClose();
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
}

// A double click that enters a folder leaves no row of the new list selected, also when the
// button comes up over a new row.
TEST_F(FtpWindowsTest, BrowserDoubleClickIntoAFolderSelectsNothing)
{
    // The root lists only "d", in row 2, while the folder lists four files below its parent row.
    // The pointer therefore still lies over a row after the list has changed, which is the case
    // under test.
    for (const char* name : {"d/a.ZTF", "d/b.ZTF", "d/c.ZTF", "d/e.ZTF"})
        put(served.path(name), name);
    serve();
    ASSERT_TRUE(files.FTPConectTEST(QStringLiteral("127.0.0.1"), QStringLiteral("rec")));
    ftpDir browser(nullptr, files, [](const QString&) {});
    // The view has to be shown and laid out before visualRect gives a usable position for the
    // mouse.
    browser.show();
    QCoreApplication::processEvents();
    platform::GridModel& m = *browser.vaSpread1->grid();
    QWidget* view = browser.vaSpread1->viewport();
    int row = 0;
    for (int r = 2; r <= m.MaxRows(); ++r)
        if (m.text(2, r) == "d")
            row = r;
    ASSERT_GT(row, 0);
    // The model index counts from 0 while the grid's own calls count from 1, so row - 1 and column
    // 1 are the name cell of "d".
    const QPoint p = browser.vaSpread1->visualRect(m.index(row - 1, 1)).center();
    QTest::mousePress(view, Qt::LeftButton, {}, p);
    QTest::mouseRelease(view, Qt::LeftButton, {}, p);
    QTest::mousePress(view, Qt::LeftButton, {}, p);
    QTest::mouseDClick(view, Qt::LeftButton, {}, p);
    // By now the double click has replaced the list, so this release lands on a row of the new
    // folder, where it could select something.
    QTest::mouseRelease(view, Qt::LeftButton, {}, p);
    EXPECT_EQ(files.CurDir(), "/d");
    EXPECT_GE(m.MaxRows(), row); // a row of the new list under the pointer
    EXPECT_TRUE(browser.vaSpread1->selectionModel()->selectedRows().isEmpty());
    files.FTPConectClose();
}

// Column 4 holds the button that connects to the row's recorder. A row left at its defaults has no
// address, so the editor has to say so before it creates a client or sends a command.
TEST_F(FtpWindowsTest, EditorConnectionTestOfADefaultRowShows569WithoutTraffic)
{
    serve();
    ftpSetForm editor(nullptr, files);
    QString shown;
    int dialogs = 0;
    {
        // Answers each modal dialog opened while it is in scope, and its return value stands for
        // the dialog's result. Counting the calls shows that the click on the header opened
        // nothing.
        platform::ScopedModalHandler answer([&](QDialog& d) {
            ++dialogs;
            shown = labelsOf(d);
            return 1;
        });
        editor.vaSpread1_Click(4, 1);
        editor.vaSpread1_Click(4, 0); // the header: nothing
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(shown.contains(T(569))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("No valid address is set")) << shown.toStdString();
    EXPECT_TRUE(server->log().isEmpty());
    EXPECT_FALSE(files.HasClient());
}

TEST_F(FtpWindowsTest, EditorBrowsesARecorderAndWritesTheFolderIntoItsRow)
{
    put(served.path("d/e.ZTF"), "e");
    serve();
    FtpSettings.IPAddress[3] = QStringLiteral("127.  0.  0.001");
    FtpSettings.Password[3] = QStringLiteral("rec");
    ftpSetForm editor(nullptr, files);
    {
        platform::ScopedModalHandler answer([&](QDialog& d) {
            // If the connection fails, the dialog that opens may be a message instead of the
            // browser; the cast then gives null and the handler gives up instead of using it.
            auto* browser = qobject_cast<ftpDir*>(&d);
            EXPECT_NE(browser, nullptr);
            if (!browser)
                return 0;
            platform::GridModel& m = *browser->vaSpread1->grid();
            // The double click refills the grid during this loop. MaxRows is read anew on each
            // pass, and "d" holds only "e.ZTF", so no second row matches.
            for (int r = 2; r <= m.MaxRows(); ++r)
                if (m.text(2, r) == "d")
                    browser->vaSpread1_DblClick(2, r);
            browser->cmd0_Click();
            return 1;
        });
        editor.vaSpread1_Click(4, 3);
    }
    EXPECT_EQ(editor.vaSpread1->grid()->text(5, 3), "d");
    // Here the editor opened the connection, so the editor also has to close it once the browser
    // is done; the test never closes it itself.
    EXPECT_FALSE(files.HasClient());
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
    // Nothing reaches FtpSettings before OK.
    EXPECT_EQ(FtpSettings.VDDir[3], "");
    editor.ApplySettings();
    EXPECT_EQ(FtpSettings.VDDir[3], "d");
}

TEST_F(FtpWindowsTest, HourAndMinuteBoxes)
{
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 45;
    ftpSetForm editor(nullptr, files);
    QLineEdit* hour = editor.txt[0];
    QLineEdit* minute = editor.txt[1];
    EXPECT_EQ(hour->text(), "7");
    EXPECT_EQ(minute->text(), "45");
    // Loading set the shared value from the minute box last: a bad minute restores it.
    minute->setText(QStringLiteral("60"));
    EXPECT_EQ(minute->text(), "45");
    // A click on a box puts that box's value into the shared one, so the refused 24 falls back to
    // 7 and not to the minute's 45.
    editor.txt_Click(0);
    hour->setText(QStringLiteral("24"));
    EXPECT_EQ(hour->text(), "7");
    hour->setText(QStringLiteral("23"));
    EXPECT_EQ(hour->text(), "23");
    // An accepted change becomes the shared value too: after this click it is 45, then 59, which
    // is why the "x" below restores 59.
    editor.txt_Click(1);
    minute->setText(QStringLiteral("59"));
    EXPECT_EQ(minute->text(), "59");
    minute->setText(QStringLiteral("x"));
    EXPECT_EQ(minute->text(), "59");
    // The hour box entered without a click while the shared value holds a minute of 59: the
    // restore shows 59 once and does not loop.
    hour->setText(QStringLiteral("99"));
    EXPECT_EQ(hour->text(), "59");
    // An empty box is left alone while it is edited; only a click on it fills in "0".
    hour->clear();
    EXPECT_EQ(hour->text(), "");
    editor.txt_Click(0);
    EXPECT_EQ(hour->text(), "0");
    hour->clear();
    // Nothing was written to FtpSettings before this call, so the stored hour is still the 7 set
    // at the start, although the box has shown 23 and 59 since.
    editor.ApplySettings(); // an empty box keeps the stored hour
    EXPECT_EQ(FtpSettings.RegularH, 7);
    EXPECT_EQ(FtpSettings.RegularM, 59);
}

// The hour and the minute are whole numbers of their range, typed into the box the user clicks
// (which selects its text): a decimal sign, a letter, or a digit past the range or the two
// places goes as it is typed, nothing typed after it joins the digits before it ("150.5" stands
// as 15, "1.5" as 1, never 15), and a tip under the box says why. OK takes what stands.
TEST_F(FtpWindowsTest, HourAndMinuteBoxesSayTheyTakeWholeNumbersOnly)
{
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 45;
    ftpSetForm editor(nullptr, files);
    editor.show();
    const QString wholeOnly = Common::GetLangText(3177);
    const QString hours = Common::GetLangText(3175).arg(0).arg(23);
    const QString minutes = Common::GetLangText(3175).arg(0).arg(59);
    // An empty expected text would make the loop below skip its tip check without a word, so a
    // missing language row has to fail here.
    ASSERT_FALSE(wholeOnly.isEmpty());
    struct Typing {
        int box;
        QString keys;
        const char* stands;
        QString tip;
    };
    const QString point = QLocale().decimalPoint();
    // In "245" the 4 would make 24, past 23, so it goes and the 5 after it goes as well. In
    // "150.5" the 0 would need a third place, hence the range tip. The last two cases leave 8 and
    // 30 in the boxes, which OK then stores.
    for (const Typing& t : {Typing{0, "1" + point, "1", wholeOnly}, Typing{0, "1.", "1", wholeOnly},
                            Typing{0, "1,", "1", wholeOnly}, Typing{0, "1a", "1", wholeOnly},
                            Typing{0, "1" + point + "5", "1", wholeOnly}, Typing{0, "150.5", "15", hours},
                            Typing{0, "24", "2", hours}, Typing{0, "245", "2", hours}, Typing{1, "90", "9", minutes},
                            Typing{1, "605", "6", minutes}, Typing{0, "8", "8", QString()},
                            Typing{1, "30", "30", QString()}}) {
        QLineEdit* box = editor.txt[size_t(t.box)];
        QTest::mouseClick(box, Qt::LeftButton);
        QCoreApplication::processEvents(); // the click's selection of the whole text
        QTest::keyClicks(box, t.keys);
        EXPECT_EQ(box->text(), QString::fromLatin1(t.stands)) << t.box << ' ' << t.keys.toStdString();
        if (!t.tip.isEmpty()) {
            EXPECT_TRUE(QToolTip::isVisible()) << t.box << ' ' << t.keys.toStdString();
            EXPECT_EQ(QToolTip::text(), t.tip) << t.box << ' ' << t.keys.toStdString();
        }
        QToolTip::hideText();
    }
    editor.cmdOK->click();
    EXPECT_EQ(FtpSettings.RegularH, 8);
    EXPECT_EQ(FtpSettings.RegularM, 30);
}

TEST_F(FtpWindowsTest, RetryAndWaitPicker)
{
    {
        // The retry list runs from 0 to 20, so its index is the number of tries. The wait list
        // starts at 1 and ends at 100 in eleven items, so there the index is not the number shown;
        // FtpSettings.Wait holds the index.
        frmEthernet e;
        EXPECT_EQ(e.cmbRetry->currentIndex(), 3);
        EXPECT_EQ(e.cmbWait->currentIndex(), 1);
        EXPECT_EQ(e.cmbRetry->count(), 21);
        EXPECT_EQ(e.cmbWait->count(), 11);
        EXPECT_EQ(e.cmbWait->itemText(0), "1" + T(195));
        EXPECT_EQ(e.cmbWait->itemText(10), "100" + T(195));
        EXPECT_EQ(e.cmbRetry->itemText(20), "20" + T(469));
        // One try in the singular, none and several in the plural; Japanese has one form.
        EXPECT_EQ(e.cmbRetry->itemText(0), "0 times");
        EXPECT_EQ(e.cmbRetry->itemText(1), "1 time");
        EXPECT_EQ(e.cmbRetry->itemText(2), "2 times");
        // Texts are taken when a dialog is built, so a second one is made after the Japanese load.
        // English is loaded again before the test goes on.
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::Japanese, QLocale::Japan));
        frmEthernet ja;
        EXPECT_EQ(ja.cmbRetry->itemText(1), QStringLiteral("1回"));
        EXPECT_EQ(ja.cmbRetry->itemText(2), QStringLiteral("2回"));
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
        e.cmbRetry->setCurrentIndex(5);
        // Close drops the choice: the list stood at 5, the stored value stays 3.
        e.cmdClose->click();
        EXPECT_EQ(FtpSettings.Retry, 3);
    }
    // Values outside the lists show the nearest item.
    FtpSettings.Retry = 40;
    FtpSettings.Wait = -2;
    {
        frmEthernet e;
        EXPECT_EQ(e.cmbRetry->currentIndex(), 20);
        EXPECT_EQ(e.cmbWait->currentIndex(), 0);
    }
    FtpSettings.Retry = 3;
    FtpSettings.Wait = 1;
    // Set writes at once: the editor's Cancel keeps it.
    ftpSetForm editor(nullptr, files);
    {
        // The editor's button opens the picker as a modal dialog; this chooses 7 tries and the
        // first wait and presses Set while the editor is still open.
        platform::ScopedModalHandler answer([](QDialog& d) {
            auto* e = qobject_cast<frmEthernet*>(&d);
            e->cmbRetry->setCurrentIndex(7);
            e->cmbWait->setCurrentIndex(0);
            e->cmdSet->click();
            return 1;
        });
        editor.cmd->click();
    }
    editor.cmdCancel->click();
    EXPECT_EQ(FtpSettings.Retry, 7);
    EXPECT_EQ(FtpSettings.Wait, 0);
}

TEST_F(FtpWindowsTest, EditorOkCopiesTheGridAndPasswordsStayMasked)
{
    FtpSettings.Tag[1] = QStringLiteral("Kiln");
    FtpSettings.Password[1] = QStringLiteral("s3cret");
    FtpSettings.FileReadFlg = 0;
    ftpSetForm editor(nullptr, files);
    platform::GridModel& m = *editor.vaSpread1->grid();
    EXPECT_EQ(m.text(1, 1), "Kiln");
    // Model indexes are row then column from 0, so (0, 2) is the password in column 3 of row 1.
    // The mask has one character for each of the password's six, so its length can be seen but not
    // its text.
    EXPECT_NE(m.data(m.index(0, 2), Qt::DisplayRole).toString(), "s3cret");
    EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString().size(), 6);
    // Column 2, the address, is locked because it is meant to be filled through the address
    // dialog, not typed into the grid.
    EXPECT_TRUE(m.IsLocked(2, 1));
    EXPECT_EQ(m.Picture(4, 1), 1);
    EXPECT_EQ(m.Picture(6, 30), 2);
    // Copying the row leaves the password out.
    editor.vaSpread1->SelectBlock(1, 1, 3, 1);
    EXPECT_FALSE(editor.vaSpread1->SelectionText().contains("s3cret"));
    EXPECT_TRUE(editor.vaSpread1->SelectionText().contains("Kiln"));
    // Typing into the address column is refused; at most 15 characters elsewhere limited there.
    EXPECT_FALSE(m.setData(m.index(0, 1), QStringLiteral("1.2.3.4"), Qt::EditRole));
    // Fills row 2 through the edit role, as typing would. Columns 0, 2, 4 and 6 here are the tag,
    // the password, the recorder's folder and the local folder, which OK copies to index 2 of the
    // matching FtpSettings lists.
    m.setData(m.index(1, 0), QStringLiteral("Dryer"), Qt::EditRole);
    m.setData(m.index(1, 2), QStringLiteral("pw2"), Qt::EditRole);
    m.setData(m.index(1, 4), QStringLiteral("data/rec2"), Qt::EditRole);
    m.setData(m.index(1, 6), local.path("r2"), Qt::EditRole);
    editor.Check->setChecked(true);
    editor.txt[0]->setText(QStringLiteral("6"));
    editor.cmdOK->click();
    EXPECT_EQ(FtpSettings.Tag[2], "Dryer");
    EXPECT_EQ(FtpSettings.Password[2], "pw2");
    EXPECT_EQ(FtpSettings.VDDir[2], "data/rec2");
    EXPECT_EQ(FtpSettings.PCDir[2], local.path("r2"));
    EXPECT_EQ(FtpSettings.FileReadFlg, 1);
    EXPECT_EQ(FtpSettings.RegularH, 6);
    // Cancel keeps FtpSettings.
    ftpSetForm again(nullptr, files);
    // A second editor loads what the first one stored; its change lives only in its grid and is
    // dropped with it.
    again.vaSpread1->grid()->SetText(1, 1, QStringLiteral("changed"));
    again.cmdCancel->click();
    EXPECT_EQ(FtpSettings.Tag[1], "Kiln");
}

TEST_F(FtpWindowsTest, AddressEntryKeysPasteAndFocus)
{
    // Handed in and cancelled: normalised, empty parts as three blanks.
    const struct {
        const char* in;
        const char* out;
    } cancelled[] = {{"192.168.1.10", "192.168.1.10"}, {"   .   .   .   ", "   .   .   .   "},
                     {" 10 . 1 .  2. 3", "10.1.2.3"},   {"1.2.3.4.5.6", "1.2.3.4"}};
    for (const auto& c : cancelled) {
        platform::ScopedModalHandler cancel([](QDialog&) { return 0; });
        EXPECT_EQ(frmIPset::ShowModeress(1, nullptr, QString::fromLatin1(c.in)), c.out) << c.in;
    }
    // Empty parts show "0"; Set without typing gives four zeros.
    {
        platform::ScopedModalHandler set([](QDialog& d) {
            auto* f = qobject_cast<frmIPset*>(&d);
            for (QLineEdit* t : f->Text1)
                EXPECT_EQ(t->text(), "0");
            f->cmdSet->click();
            return 1;
        });
        EXPECT_EQ(frmIPset::ShowModeress(1, nullptr, QStringLiteral("   .   .   .   ")), "0.0.0.0");
    }
    // A form takes its first texts from these shared parts, so they are emptied to start it with
    // "0" in each box.
    frmIPset::AddressParts() = {};
    frmIPset f;
    f.show();
    // hasFocus is true only for a widget in the active window, so the focus checks below depend on
    // this.
    QApplication::setActiveWindow(&f);
    QLineEdit* b0 = f.Text1[0];
    // Keys: digits and Backspace only.
    b0->setFocus();
    b0->selectAll();
    // The text is selected, so an accepted key would replace it; the "0" that stays shows that all
    // three keys were refused.
    QTest::keyClicks(b0, QStringLiteral("a.-"));
    EXPECT_EQ(b0->text(), "0");
    b0->selectAll();
    QTest::keyClicks(b0, QStringLiteral("01"));
    EXPECT_EQ(b0->text(), "01");
    EXPECT_TRUE(b0->hasFocus());
    // The third digit moves the focus on. The number of digits counts here and not the value,
    // since "010" is only 10.
    QTest::keyClick(b0, Qt::Key_0);
    EXPECT_EQ(b0->text(), "010"); // leading zeros kept as typed
    EXPECT_TRUE(f.Text1[1]->hasFocus());
    // Change rules (a paste is a change like any other).
    const struct {
        int box;
        const char* set;
        const char* shown;
        int focus; // box with the focus afterwards, 4 = cmdSet, -1 = unchanged
    } changes[] = {
        {1, "300", "255", 2}, {1, "abc", "0", -1}, {2, "", "0", -1}, {2, "12", "12", -1},
        {3, "255", "255", 4}, {3, "-5", "0", -1},
    };
    for (const auto& c : changes) {
        QLineEdit* box = f.Text1[size_t(c.box)];
        box->setFocus();
        box->setText(QString::fromLatin1(c.set));
        EXPECT_EQ(box->text(), c.shown) << c.set;
        if (c.focus == 4) {
            EXPECT_TRUE(f.cmdSet->hasFocus()) << c.set;
        } else if (c.focus >= 0) {
            EXPECT_TRUE(f.Text1[size_t(c.focus)]->hasFocus()) << c.set;
        }
    }
    // Backspace on the last digit leaves "0".
    f.Text1[2]->setFocus();
    f.Text1[2]->setText(QStringLiteral("7"));
    // Backspace deletes to the left of the cursor, so the cursor has to stand behind the 7.
    f.Text1[2]->end(false);
    QTest::keyClick(f.Text1[2], Qt::Key_Backspace);
    EXPECT_EQ(f.Text1[2]->text(), "0");
    // Tab order: the boxes, then Set, then Cancel.
    auto next = [](QWidget* w) {
        QWidget* n = w->nextInFocusChain();
        while (n && n != w && n->focusPolicy() == Qt::NoFocus)
            n = n->nextInFocusChain();
        return n;
    };
    EXPECT_EQ(next(f.Text1[0]), f.Text1[1]);
    EXPECT_EQ(next(f.Text1[3]), f.cmdSet);
    EXPECT_EQ(next(f.cmdSet), f.cmdCancel);
}

TEST_F(FtpWindowsTest, AddressEntryDialsWhatIsTyped)
{
    // Keys typed into one box, from the text it shows and the cursor at its end.
    const struct {
        const char* start;
        const char* keys; // "<" is Backspace
        const char* shown;
        bool movesOn; // the focus went to the next box
    } cases[] = {
        {"7", "<127", "127", true},   // Backspace leaves the correction's "0"; typed digits replace it
        {"", "127", "127", true},     // an empty part shows "0" and is typed over
        {"0", "0", "00", false},      // a "0" the user typed is the user's: digits follow it
        {"12", "<<5", "5", false},
        {"25", "6", "255", true},     // 256 becomes "255" and the focus moves on
        {"30", "0", "255", true},     // so does 300
        {"99", "9", "255", true},
        {"25", "5", "255", true},
        {"1", "0", "10", false},
    };
    for (const auto& c : cases) {
        // Only the first part is given, and a new form is built for each case, so nothing
        // remembered about an earlier "0" carries over.
        frmIPset::AddressParts() = {QString::fromLatin1(c.start), {}, {}, {}};
        frmIPset f;
        f.show();
        QApplication::setActiveWindow(&f);
        QLineEdit* b = f.Text1[0];
        b->setFocus();
        // Focus may select the whole text, and a key would then replace it. Without a selection, a
        // replaced "0" is the form's own doing.
        b->deselect();
        b->end(false);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '<')
                QTest::keyClick(b, Qt::Key_Backspace);
            else
                QTest::keyClick(b, *k);
        }
        EXPECT_EQ(b->text(), c.shown) << c.start << " + " << c.keys;
        // focusWidget tells which child of the form holds the focus, so the check covers both
        // outcomes: on to the second box, or still in the first.
        EXPECT_EQ(f.focusWidget(), c.movesOn ? f.Text1[1] : b) << c.start << " + " << c.keys;
    }
    // The whole address as typed reaches the caller.
    frmIPset::AddressParts() = {};
    platform::ScopedModalHandler typed([](QDialog& d) {
        auto* f = qobject_cast<frmIPset*>(&d);
        const char* parts[] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i) {
            QLineEdit* b = f->Text1[size_t(i)];
            // "127" moves the focus on by itself but "0" does not, so each box is given the focus
            // explicitly.
            b->setFocus();
            b->selectAll(); // as the focus leaves it
            QTest::keyClick(b, Qt::Key_Backspace);
            QTest::keyClicks(b, QString::fromLatin1(parts[i]));
        }
        f->cmdSet->click();
        return 1;
    });
    EXPECT_EQ(frmIPset::ShowModeress(1, nullptr, QStringLiteral("192.168.  1. 10")), "127.0.0.1");
}

TEST_F(FtpWindowsTest, AddressEntryCaptionsFromAbsoluteRows)
{
    testutil::TempDir langDir;
    QByteArray body;
    // Line n carries the text "Tn" in its English column, so a caption tells which line it was
    // read from.
    for (int n = 1; n <= 600; ++n)
        body += QByteArray::number(n) + "\tJ" + QByteArray::number(n) + "\tT" + QByteArray::number(n) + "\r\n";
    for (const bool marker : {false, true}) {
        testutil::writeFile(langDir.path("langVD.txt"), (marker ? QByteArray("<<VD>>\r\n") : QByteArray()) + body);
        // This file never has the marker, so captions that shift with it must come from
        // langVD.txt.
        testutil::writeFile(langDir.path("lang.txt"), body);
        TrMdiForm::Load(langDir.path(), QLocale(QLocale::English, QLocale::UnitedStates));
        frmIPset f;
        const int shift = marker ? 1 : 0;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("T%1").arg(244 - shift));
        EXPECT_EQ(f.Label2->text(), QStringLiteral("T%1").arg(569 - shift));
        EXPECT_EQ(f.cmdSet->text(), QStringLiteral("T%1").arg(467 - shift));
        EXPECT_EQ(f.cmdCancel->text(), QStringLiteral("T%1").arg(48 - shift));
    }
}

TEST_F(FtpWindowsTest, LocalFolderPicker)
{
    QDir().mkpath(local.path("one/two"));
    // This global is both input and output of the dialog: the picker opens at it, OK writes the
    // chosen folder to it and Cancel leaves it alone.
    FtpPCFolder = local.path("one");
    {
        frmDirectory d;
        EXPECT_EQ(d.Picker->path(), local.path("one"));
        d.Picker->openFolder(local.path("one/two"));
        d.cmdCancel->click();
    }
    EXPECT_EQ(FtpPCFolder, local.path("one"));
    {
        frmDirectory d;
        // A folder that does not exist is refused with false, and the picker can still be sent to
        // another one afterwards.
        EXPECT_FALSE(d.Picker->openFolder(local.path("missing")));
        d.Picker->openFolder(local.path("one/two"));
        d.cmdOK->click();
    }
    EXPECT_EQ(FtpPCFolder, local.path("one/two"));
    // An empty FtpPCFolder opens somewhere and Cancel hands back the empty text.
    FtpPCFolder.clear();
    {
        frmDirectory d;
        d.cmdCancel->click();
    }
    EXPECT_EQ(FtpPCFolder, "");
    // The editor's folder button goes through FtpPCFolder into column 7.
    ftpSetForm editor(nullptr, files);
    {
        platform::ScopedModalHandler pick([&](QDialog& d) {
            auto* dir = qobject_cast<frmDirectory*>(&d);
            dir->Picker->openFolder(local.path("one"));
            dir->cmdOK->click();
            return 1;
        });
        // Column 6 is the folder button of row 5. The call returns after the handler has pressed
        // OK, so the path is already in the grid when it is checked.
        editor.vaSpread1_Click(6, 5);
    }
    EXPECT_EQ(editor.vaSpread1->grid()->text(7, 5), local.path("one"));
}

// The address column holds a whole address in the font in use; tag and address show whole as
// the cell's tip.
TEST_F(FtpWindowsTest, EditorShowsWholeAddresses)
{
    FtpSettings.IPAddress[1] = QStringLiteral("127.  0.  0.  1");
    // Fifteen characters, the longest an address can be: four parts of three digits and three
    // dots.
    FtpSettings.IPAddress[2] = QStringLiteral("255.255.255.255");
    FtpSettings.Tag[2] = QStringLiteral("Boiler house, line 2, 192.168.100.200");
    ftpSetForm editor(nullptr, files);
    editor.show();
    QCoreApplication::processEvents();
    platform::GridView& grid = *editor.vaSpread1;
    const QFontMetrics fm = grid.fontMetrics();
    for (int r : {1, 2})
        EXPECT_GE(grid.columnWidth(1), fm.horizontalAdvance(grid.grid()->text(2, r)) + 4) << r;
    auto tipAt = [&](int col, int row) {
        const QPoint at = grid.visualRect(grid.grid()->index(row - 1, col - 1)).center();
        // The move is sent to the viewport, where the cells are drawn, and carries the global
        // position as well.
        QMouseEvent move(QEvent::MouseMove, at, grid.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The tip comes by the grid's timer; each cell asked here tells a tip of its own.
        const QString before = grid.LastTipText();
        QCoreApplication::sendEvent(grid.viewport(), &move);
        (void)QTest::qWaitFor([&] { return grid.LastTipText() != before; }, 20000);
        return grid.LastTipText();
    };
    EXPECT_EQ(tipAt(2, 2), "255.255.255.255");
    EXPECT_EQ(tipAt(1, 2), "Boiler house, line 2, 192.168.100.200");
    EXPECT_EQ(tipAt(3, 2), ""); // never a password
}

// A folder picked in the browser of one session is collected in the other: the browser writes
// each level as it reads, and the collection finds every level again in the listing and enters
// it by its listed bytes.
TEST_F(FtpWindowsTest, AFolderPickedInOneSessionIsCollectedInTheOther)
{
    // The folders are made with system calls on raw bytes, because names that are not UTF-8 would
    // not survive a conversion through QString.
    const QByteArray data = QFile::encodeName(served.path()) + "/DATA";
    ASSERT_EQ(::mkdir(data.constData(), 0755), 0);
    const QList<QByteArray> folders{"\x8C\x76\x91\xAA", "M\xE4rz"}; // CP932 and CP1252
    for (const QByteArray& f : folders) {
        ASSERT_EQ(::mkdir((data + '/' + f).constData(), 0755), 0);
        FILE* fp = std::fopen((data + '/' + f + "/in.ZTF").constData(), "wb");
        ASSERT_TRUE(fp);
        // Each file holds the raw name of its own folder, so the collected content tells which
        // folder it came from.
        std::fputs(f.constData(), fp);
        std::fclose(fp);
    }
    // Runs on a failed ASSERT too, and before the fixture removes its temporary folder, which is
    // left with only DATA to delete.
    const auto cleanUp = qScopeGuard([&] {
        for (const QByteArray& f : folders) {
            ::unlink((data + '/' + f + "/in.ZTF").constData());
            ::rmdir((data + '/' + f).constData());
        }
    });
    serve();
    const QLocale english(QLocale::English, QLocale::UnitedStates), japanese(QLocale::Japanese, QLocale::Japan);
    // The same bytes read differently in each session: in "M\xE4rz" a Japanese session takes E4
    // and the r after it as one character and shows M舐z, an English one shows März. The text
    // written in one session is therefore not what the other session would show.
    const struct {
        QLocale picked, collected;
        QByteArray raw;
        QString shown, written;
    } cases[] = {
        {english, japanese, "\x8C\x76\x91\xAA", QStringLiteral("Œv‘ª"), QStringLiteral("DATA/Œv‘ª")},
        {japanese, english, "\x8C\x76\x91\xAA", QStringLiteral("計測"), QStringLiteral("DATA/計測")},
        {japanese, english, "M\xE4rz", QStringLiteral("M舐z"), QStringLiteral("DATA/M舐z")},
        {english, japanese, "M\xE4rz", QStringLiteral("März"), QStringLiteral("DATA/März")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        // The language decides which code page is tried first, so it is loaded before the
        // connection whose listing the browser shows.
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), c.picked);
        ASSERT_TRUE(files.FTPConectTEST(QStringLiteral("127.0.0.1"), QStringLiteral("rec")));
        QString written;
        {
            ftpDir browser(nullptr, files, [&](const QString& f) { written = f; });
            platform::GridModel& m = *browser.vaSpread1->grid();
            // Returns right after the double click, because the grid then holds another folder's
            // rows. False means that no row had the name as this session should show it.
            const auto enter = [&](const QString& name) {
                for (int r = 2; r <= m.MaxRows(); ++r)
                    if (m.text(2, r) == name) {
                        browser.vaSpread1_DblClick(2, r);
                        return true;
                    }
                return false;
            };
            ASSERT_TRUE(enter(QStringLiteral("DATA")));
            ASSERT_TRUE(enter(c.shown));
            browser.cmd0_Click();
        }
        files.FTPConectClose();
        EXPECT_EQ(written, c.written);

        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), c.collected);
        // A new folder for each case, so a file collected earlier cannot pass for this one.
        testutil::TempDir into;
        FtpSettings.IPAddress[1] = QStringLiteral("127.  0.  0.  1");
        FtpSettings.Password[1] = QStringLiteral("rec");
        FtpSettings.VDDir[1] = written;
        FtpSettings.PCDir[1] = into.path("r1");
        // Forgets the browser's commands, so the checks below see only what the collection sent.
        server->clearLog();
        EXPECT_EQ(files.GetFile(1, false, 0), 1) << files.LastFailure.toStdString();
        EXPECT_EQ(testutil::readFile(into.path("r1/in.ZTF")), c.raw);
        // The folder has to be entered by the bytes the server listed. "M舐z" has no form in
        // CP1252, so encoding the stored text in the English session could not produce them.
        EXPECT_TRUE(server->rawLog().contains("CWD " + c.raw));
        for (const QByteArray& line : server->rawLog())
            EXPECT_FALSE(line.contains('?')) << line.constData();
    }
}
