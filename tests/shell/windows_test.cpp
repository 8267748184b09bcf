// The shell's windows offscreen: progress window, group chooser, options, About, main window.
#include "windowfixture.h"

#include "ftp/FTPFile.h"
#include "platform/ui/dialogs.h"
#include "common/helpers.h"
#include "common/language.h"
#include "shell/mainlogic.h"
#include "common/placement.h"
#include "common/settings.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/dlgGName.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmOptions.h"
#include "common/ui/frmSplash.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/writefailures.h"
#include "platform/files.h"
#include "shell/startup.h"
#include "tests/gen/ztfgen.h"
#include "common/ui/messagebox.h"
#include <QElapsedTimer>
#include <QLockFile>
#include <QScopeGuard>
#include <optional>
#include <utility>

#include <map>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

using namespace MainSUB;
using uikit::tw;

TEST_F(WindowTest, ProgressWindowHeightsByMode)
{
    const struct { short progress; short cancel; int height; bool bar; bool button; } cases[] = {
        {0, 0, 1635, false, false}, {0, 1, 1635, false, false}, {-1, 0, 2475, true, false}, {-1, 1, 2955, true, true},
    };
    for (const auto& c : cases) {
        etc::ShowBusyWindow(-1, 3, c.progress, c.cancel);
        frmSplash* w = splash(3);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->HeightTwips(), c.height);
        EXPECT_EQ(w->height(), tw(c.height - frmSplash::kFrameTwips));
        EXPECT_EQ(w->width(), tw(frmSplash::kWidthTwips));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->ProgressBar1->isVisibleTo(w), c.bar);
        EXPECT_EQ(w->Command1->isVisibleTo(w), c.button);
        EXPECT_EQ(w->ProgressBar1->value(), 0);
        EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(w->Label1->text(), Common::GetLangText(96));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        etc::ShowBusyWindow(0, 3, 7, 9);
        EXPECT_EQ(ProgressWindows[3], nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(WindowTest, CancelSetsTheFlagOfItsOwnGroup)
{
    G.CurrentGroupNo = 5;
    etc::ShowBusyWindow(-1, 3, -1, 1);
    G.CurrentGroupNo = 7; // another window became current meanwhile
    splash(3)->Command1->click();
    EXPECT_EQ(G.Windows[3].LoadCancel, -1);
    EXPECT_EQ(G.Windows[5].LoadCancel, 0);
    EXPECT_EQ(G.Windows[7].LoadCancel, 0);
    EXPECT_TRUE(splash(3)->isVisible()); // stays open until the work ends

    // A fresh show gives a fresh bar at 0.
    splash(3)->ProgressBar1->setValue(60);
    etc::ShowBusyWindow(0, 3, 0, 0);
    etc::ShowBusyWindow(-1, 3, -1, 1);
    EXPECT_EQ(splash(3)->ProgressBar1->value(), 0);
}

TEST_F(WindowTest, UnloadGroupFormsClosesOnlyThatGroup)
{
    auto make = [](WindowTable& t, int g) {
        auto* w = new QWidget;
        w->show();
        t[g] = w;
    };
    make(SearchWindows, 3);
    make(DataListWindows, 3);
    make(ReplayWindows, 3);
    make(ReplayWindows, 4);
    etc::ShowBusyWindow(-1, 3, -1, 1);
    etc::UnloadGroupForms(3, 1);
    EXPECT_EQ(SearchWindows[3], nullptr);
    EXPECT_EQ(DataListWindows[3], nullptr);
    EXPECT_EQ(ReplayWindows[3], nullptr);
    EXPECT_NE(ReplayWindows[4], nullptr);
    EXPECT_NE(ProgressWindows[3], nullptr);
    EXPECT_EQ(MarkerViews[3], nullptr); // an empty slot stays empty
    etc::UnloadGroupForms(3, 0);
    EXPECT_EQ(ProgressWindows[3], nullptr);
}

namespace {
// Runs `body` on the chooser while it is "shown", and returns the dialog's result.
int runChooser(const std::function<void(dlgGName&)>& body)
{
    platform::ScopedModalHandler h([&](QDialog& d) {
        auto& dlg = dynamic_cast<dlgGName&>(d);
        EXPECT_EQ(G.ModalDialogOpen, -1);
        body(dlg);
        return d.result();
    });
    dlgGName dlg;
    return platform::execModal(dlg);
}
void typeInto(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}
} // namespace

TEST_F(WindowTest, GroupChooserGreysGroupsInUseAndRefusesThem)
{
    LoadGroupNames();
    G.Windows[1].GroupInUse = G.Windows[3].GroupInUse = -1;
    G.Windows[3].WindowFileName = "line3.ztf";
    int r = runChooser([](dlgGName& d) {
        EXPECT_EQ(d.windowTitle(), Common::GetLangText(202));
        EXPECT_EQ(d.vaSpread1->rowCount(), 10);
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(d.IsGreyRow(n), n == 1 || n == 3) << n;
        EXPECT_EQ(d.vaSpread1->item(2, 0)->text(), "line3.ztf");
        EXPECT_EQ(d.vaSpread1->item(1, 0)->text(), DefaultGroupName(2));
        EXPECT_EQ(d.vaSpread1->item(0, 0)->background().color(), uikit::bgr(uikit::kGrey));
        EXPECT_EQ(d.vaSpread1->currentRow(), 0);
        d.Command1_Click(0); // row 1 is in use: refused
        EXPECT_EQ(G.CurrentGroupNo, -1);
        EXPECT_TRUE(d.isVisible());
        d.vaSpread1->setCurrentCell(1, 0);
        d.Command1_0->click();
    });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_EQ(G.CurrentGroupNo, 2);
    EXPECT_EQ(G.ModalDialogOpen, 0);
    // Every row's text has become that group's window file name; the group names stay.
    EXPECT_EQ(G.Windows[2].WindowFileName, DefaultGroupName(2));
    EXPECT_EQ(G.Windows[3].WindowFileName, "line3.ztf");
    EXPECT_EQ(G.Windows[2].GroupNames, DefaultGroupName(2));

    r = runChooser([](dlgGName& d) { d.Command1_1->click(); });
    EXPECT_EQ(r, QDialog::Rejected);
    EXPECT_EQ(G.CurrentGroupNo, -1);

    // The close box runs neither OK nor Cancel.
    G.CurrentGroupNo = 3;
    runChooser([](dlgGName& d) { d.reject(); });
    EXPECT_EQ(G.CurrentGroupNo, 3);
}

TEST_F(WindowTest, GroupChooserRenamesOpenWindowsAsTheUserTypes)
{
    LoadGroupNames();
    G.Windows[3].GroupInUse = -1;
    auto* trend3 = new QWidget;
    trend3->setWindowTitle("old");
    TrendWindows[3] = trend3;
    auto* trend4 = new QWidget;
    trend4->setWindowTitle("four");
    TrendWindows[4] = trend4;
    runChooser([&](dlgGName& d) {
        d.show();
        d.activateWindow();
        QCoreApplication::processEvents();
        d.vaSpread1->setFocus();
        d.vaSpread1->setCurrentCell(2, 0);
        typeInto(d.vaSpread1, "A"); // typing on a cell starts its edit with that key
        auto* ed = d.vaSpread1->findChild<QLineEdit*>();
        ASSERT_NE(ed, nullptr);
        EXPECT_EQ(trend3->windowTitle(), "A");
        typeInto(ed, "b");
        EXPECT_EQ(trend3->windowTitle(), "Ab"); // every keystroke
        EXPECT_EQ(ed->palette().color(QPalette::Text), QColor(0, 0, 255));
        d.NameEdited(4, "x"); // a locked row renames nothing
        EXPECT_EQ(trend4->windowTitle(), "four");
        ed->setFocus();
        d.vaSpread1->setCurrentCell(2, 0);
        d.Command1_Click(0); // the typed name is committed; row 3 is in use, so the dialog stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.vaSpread1->item(2, 0)->foreground().color(), QColor(0, 0, 0));
        d.Command1_Click(1);
    });
    EXPECT_EQ(G.Windows[3].WindowFileName, "Ab");
    EXPECT_EQ(G.Windows[3].GroupNames, DefaultGroupName(3));
    const QByteArray file = get("GName.ini");
    EXPECT_FALSE(file.contains("Ab"));
}

TEST_F(WindowTest, GroupChooserWithTenWindowsNeverAccepts)
{
    for (auto& w : G.Windows)
        w.GroupInUse = -1;
    const int r = runChooser([](dlgGName& d) {
        for (int row = 0; row < 10; ++row) {
            d.vaSpread1->setCurrentCell(row, 0);
            d.Command1_Click(0);
            EXPECT_EQ(G.CurrentGroupNo, -1);
        }
        d.Command1_Click(1);
    });
    EXPECT_EQ(r, QDialog::Rejected);
}

TEST_F(WindowTest, OptionsDialogFollowsTheOptionFile)
{
    put("Options.sys", QByteArray("\x00\x00", 2));
    G.MsgShow = 0; // the two stores disagree
    platform::ScopedModalHandler h([](QDialog& d) {
        auto& o = dynamic_cast<frmOptions&>(d);
        EXPECT_FALSE(o.Check1->isChecked());
        EXPECT_EQ(G.MsgShow, 1);
        EXPECT_EQ(o.windowTitle(), Common::GetLangText(325));
        o.cmdCancel->click();
        return d.result();
    });
    {
        frmOptions dlg;
        EXPECT_EQ(platform::execModal(dlg), QDialog::Rejected);
    }
    EXPECT_EQ(G.MsgShow, 1);
    EXPECT_EQ(get("Options.sys"), QByteArray("\x00\x00", 2));

    platform::ScopedModalHandler ok([](QDialog& d) {
        auto& o = dynamic_cast<frmOptions&>(d);
        o.Check1->setChecked(true);
        o.cmdOK->click();
        return d.result();
    });
    frmOptions dlg;
    EXPECT_EQ(platform::execModal(dlg), QDialog::Accepted);
    EXPECT_EQ(G.MsgShow, 0);
    EXPECT_EQ(get("Options.sys"), QByteArray("\xff\xff", 2));
}

// OK when the option file cannot be written (the data folder full): the box names the file and
// the system's reason, and the dialog stays open for another try.
TEST_F(WindowTest, OptionsOkThatCannotWriteNamesTheFileAndTheReason)
{
    const QString reason = QStringLiteral("No space left on device");
    platform::setWriteFault([reason](const QString& path) {
        return path.endsWith(QLatin1String("Options.sys")) ? reason : QString();
    });
    const auto faultBack = qScopeGuard([] { platform::setWriteFault({}); });
    QStringList told;
    bool stillOpen = false;
    platform::ScopedModalHandler h([&](QDialog& d) {
        if (auto* box = qobject_cast<frmMessageBox*>(&d)) {
            told << box->MessageLabel()->text();
            return int(QDialog::Accepted);
        }
        auto& o = dynamic_cast<frmOptions&>(d);
        o.Check1->setChecked(!o.Check1->isChecked());
        o.cmdOK->click();
        stillOpen = d.result() != QDialog::Accepted;
        o.cmdCancel->click();
        return d.result();
    });
    frmOptions dlg;
    platform::execModal(dlg);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(clsOptions::FilePath()))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(Common::GetLangText(562).trimmed())) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(reason)) << told[0].toStdString();
}

// The option's text says what it switches: the notice after a load that the files were
// verified and no alteration was found (not a notice about altered files), whole in both
// languages.
TEST_F(WindowTest, TheOptionNamesTheNoticeItSwitches)
{
    const struct {
        QLocale locale;
        const char* verified; // words of the notice it switches
        const char* altered;  // what it does not switch
    } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), "verified and no alteration was found", "was altered"},
                 {QLocale(QLocale::Japanese, QLocale::Japan), "検証して改ざんが見つからなかった", "改ざんの通知"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        TrMdiForm::Load(testutil::binDir(), c.locale);
        frmOptions dlg;
        dlg.show();
        const QString text = dlg.Check1->text();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.verified))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.altered))) << text.toStdString();
        EXPECT_GE(dlg.Check1->width(), dlg.Check1->sizeHint().width());
        dlg.close();
    }
}

TEST_F(WindowTest, AboutWindowShowsVersionAndClosesOnAnyClick)
{
    for (const auto& [locale, sep] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), '.'},
                                      std::pair{QLocale(QLocale::German, QLocale::Germany), ','}}) {
        TrMdiForm::Load(testutil::binDir(), locale);
        const QString expected = QStringLiteral("Ver P") + QString::number(TERVO_TEST_VERSION_MAJOR) + QChar(sep) +
                                 QString::number(TERVO_TEST_VERSION_MINOR) + QChar(sep) +
                                 QString::number(TERVO_TEST_VERSION_PATCH);
        platform::ScopedModalHandler h([&](QDialog& d) {
            auto& v = dynamic_cast<VersionForm&>(d);
            EXPECT_EQ(G.ModalDialogOpen, -1);
            EXPECT_EQ(v.Version->text(), expected);
            EXPECT_EQ(v.Title->text(), Common::GetLangText(4));
            EXPECT_EQ(v.palette().color(QPalette::Window), uikit::bgr(uikit::kPaleYellow));
            v.show();
            const QPoint onPicture = v.Image2->geometry().center();
            QMouseEvent press(QEvent::MouseButtonPress, onPicture, v.mapToGlobal(onPicture), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&v, &press);
            return d.result();
        });
        VersionForm v;
        EXPECT_EQ(platform::execModal(v), QDialog::Accepted);
        EXPECT_EQ(G.ModalDialogOpen, 0);
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(MainWindowTest, ToolbarHintsAndLogo)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    EXPECT_EQ(m->windowTitle(), Common::GetLangText(4));
    const QList<QAction*> actions = m->Toolbar1->actions();
    ASSERT_EQ(actions.size(), 11);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(m->Buttons[i].action->isVisible(), i != 8 && i != 9) << i;
        if (i != 7) {
            EXPECT_FALSE(m->Buttons[i].action->icon().isNull()) << i;
        }
    }
    EXPECT_EQ(m->Buttons[2].Tag, Common::GetLangText(770));
    EXPECT_EQ(m->StatusBar1->height(), tw(frmMainLogic::StatusBarHeightTwips(uikit::twipsPerPixelY())));
    EXPECT_EQ(m->width(), tw(5625));
    ASSERT_TRUE(QFileInfo::exists(G.AppFolders[0] + "logo.jpg"));
    EXPECT_FALSE(m->LogoPanel->pixmap().isNull());
    // The banner carries the program's name only, no words of one language: right of the name
    // each column of the picture is one colour from top to bottom.
    {
        const QImage logo(G.AppFolders[0] + "logo.jpg");
        ASSERT_GT(logo.width(), 300);
        int written = 0;
        for (int x = 220; x < logo.width(); ++x) {
            int lo = 255, hi = 0;
            for (int y = 2; y < logo.height() - 2; ++y) {
                const int v = qGray(logo.pixel(x, y));
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            written += hi - lo > 40 ? 1 : 0;
        }
        EXPECT_EQ(written, 0) << "columns with writing right of the name";
    }
    // The picture symbol of the trend style ships beside the program and reads as a picture.
    ASSERT_TRUE(QFileInfo::exists(G.AppFolders[0] + "image.bmp"));
    EXPECT_FALSE(QImage(G.AppFolders[0] + "image.bmp").isNull());

    // Hints follow the pointer over the buttons; the separator keeps the last one.
    m->HintText->setText("stale");
    QWidget* info = m->Toolbar1->widgetForAction(m->Buttons[10].action);
    const QPoint c = info->mapTo(m->Toolbar1, info->rect().center());
    m->ShowButtonHint(c.x(), c.y());
    EXPECT_EQ(m->HintText->text(), m->Buttons[10].Tag);
    EXPECT_EQ(m->HintText->text(), "Version information");
    QWidget* sep = m->Toolbar1->widgetForAction(m->Buttons[7].action);
    const QPoint s = sep->mapTo(m->Toolbar1, sep->rect().center());
    m->ShowButtonHint(s.x(), s.y());
    EXPECT_EQ(m->HintText->text(), m->Buttons[10].Tag);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m->StatusBar1, &move);
    EXPECT_TRUE(m->HintText->text().isEmpty());
    // The pointer leaving the window takes the hint with it.
    m->ShowButtonHint(c.x(), c.y());
    ASSERT_EQ(m->HintText->text(), m->Buttons[10].Tag);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m, &leave);
    EXPECT_TRUE(m->HintText->text().isEmpty());
}

TEST_F(MainWindowTest, PlacementRoundTripAndUnloadFiles)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    EXPECT_EQ(m->pos(), QPoint(0, 0)); // first run
    m->move(300, 200);
    settle();
    // The client area's position is kept (the frame around it is the desktop's).
    const QPoint client = m->geometry().topLeft();
    G.MsgShow = 1;
    m->close();
    settle();
    WindowPlacementRecord r;
    short empty = 1;
    etc::ReadWindowPlacement(0, r, empty);
    ASSERT_EQ(empty, 0);
    EXPECT_EQ(r.WindowState, 0);
    EXPECT_EQ(r.Left, client.x() * 15);
    EXPECT_EQ(r.Top, client.y() * 15);
    EXPECT_EQ(get("MsgShow.ini"), "MsgShow=1\r\n");
    EXPECT_EQ(get("FTPDataSet.ini").count("\r\n"), 216);

    m = frmMain::ShowMain();
    settle();
    EXPECT_EQ(m->pos(), QPoint(300, 200));
    m->close();
    settle();

    // A minimised close keeps the position and restores minimised.
    r.WindowState = 1;
    etc::WriteWindowPlacement(0, r);
    m = frmMain::ShowMain();
    settle();
    EXPECT_TRUE(m->isMinimized());
    EXPECT_EQ(m->pos(), QPoint(300, 200));

    // A damaged record with a position on no screen opens at the corner.
    m->close();
    settle();
    r = {0, -900000, 2000000000, 0, 0};
    etc::WriteWindowPlacement(0, r);
    m = frmMain::ShowMain();
    settle();
    EXPECT_EQ(m->pos(), QPoint(0, 0));
}

TEST_F(MainWindowTest, FirstActivationOpensTrendWindowOneWithThePendingKind)
{
    QString kindSeen;
    int made = 0;
    SetTrendWindowFactory([&](int g) {
        ++made;
        EXPECT_EQ(g, 1);
        kindSeen = frmMain::Instance()->Label2->text();
        return new QWidget;
    });
    G.OpenFileNames = {"/data/Saved.Vdb"};
    G.OpenFileCount = 1;
    frmMain* m = frmMain::ShowMain();
    settle();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(kindSeen, "/data/Saved.Vdb");
    EXPECT_EQ(G.CurrentGroupNo, 1);
    EXPECT_EQ(G.Windows[1].GroupNames, DefaultGroupName(1));
    ASSERT_NE(TrendWindows[1], nullptr);
    EXPECT_TRUE(TrendWindows[1]->isVisible());
    EXPECT_EQ(m->FirstActivation, 0);
    m->Form_Activate(); // later activations open nothing
    EXPECT_EQ(made, 1);

    // With a trend window loaded, the trend command asks with the chooser; Cancel opens nothing.
    G.Windows[1].GroupInUse = -1;
    int asked = 0;
    platform::ScopedModalHandler h([&](QDialog& d) {
        ++asked;
        dynamic_cast<dlgGName&>(d).Command1_Click(1);
        return d.result();
    });
    m->ExecToolbarCommand(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(made, 1);
}

// Pictures of the shell's windows in English and Japanese. With TERVO_SHOT_DIR set (run under
// a real X server) they are kept there.
TEST_F(MainWindowTest, WindowPictures)
{
    const QString keep = qEnvironmentVariable("TERVO_SHOT_DIR");
    auto save = [&](QWidget& w, const QString& name) {
        w.show();
        settle();
        const QImage img = w.grab().toImage();
        ASSERT_FALSE(img.isNull());
        // Not blank: a drawn window has many colours.
        EXPECT_GT(testutil::distinctColours(img), 8) << name.toStdString();
        if (!keep.isEmpty()) {
            EXPECT_TRUE(img.save(QDir(keep).filePath(name)));
        }
    };
    for (const auto& [locale, suffix] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "en"},
                                         std::pair{QLocale(QLocale::Japanese, QLocale::Japan), "ja"}}) {
        TrMdiForm::Load(testutil::binDir(), locale);
        const QString sfx = QLatin1String(suffix);
        {
            frmMain* m = frmMain::ShowMain();
            settle();
            QWidget* trend = m->Toolbar1->widgetForAction(m->Buttons[1].action);
            const QPoint c = trend->mapTo(m->Toolbar1, trend->rect().center());
            m->ShowButtonHint(c.x(), c.y());
            save(*m, "main-" + sfx + ".png");
            m->close();
            settle();
        }
        {
            frmOptions o;
            save(o, "options-" + sfx + ".png");
        }
        {
            VersionForm v;
            save(v, "about-" + sfx + ".png");
        }
        {
            etc::ShowBusyWindow(-1, 2, -1, 1);
            splash(2)->ProgressBar1->setValue(40);
            save(*splash(2), "progress-" + sfx + ".png");
            etc::ShowBusyWindow(0, 2, 0, 0);
        }
        {
            LoadGroupNames();
            G.Windows[1].GroupInUse = G.Windows[3].GroupInUse = -1;
            G.Windows[1].WindowFileName = "Furnace_20260101.ztf";
            G.Windows[3].WindowFileName = "Line3_20260105.ztf";
            dlgGName g;
            g.vaSpread1->setCurrentCell(1, 0);
            save(g, "groups-" + sfx + ".png");
            ResetSharedState();
            SetUp();
        }
    }
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
}

// A close on a full disk: every settings file keeps its old bytes, and one message names them.
TEST_F(MainWindowTest, FullDiskCloseKeepsEveryFileAndSaysSoOnce)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    m->move(120, 80);
    settle();
    const QStringList names{"WindBak0.sys", "FTPDataSet.ini", "MsgShow.ini"};
    std::map<QString, QByteArray> before;
    for (const QString& n : names) {
        put(n, "old " + n.toUtf8());
        before[n] = get(n);
    }
    G.MsgShow = 1;
    QStringList texts;
    platform::ScopedModalHandler boxes([&](QDialog& d) {
        auto& box = dynamic_cast<frmMessageBox&>(d);
        texts << box.MessageLabel()->text();
        box.Button(0)->click();
        return 0;
    });
    platform::setWriteFault([](const QString&) { return QStringLiteral("No space left on device"); });
    m->close();
    settle();
    platform::setWriteFault({});
    for (const QString& n : names)
        EXPECT_EQ(get(n), before[n]) << n.toStdString();
    EXPECT_EQ(QDir(work(QString())).entryList(QDir::Files).size(), names.size()); // no temporary left
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(etc::GetMessageText(etc::kWriteFailureText)));
    for (const QString& n : names)
        EXPECT_TRUE(texts[0].contains(n)) << n.toStdString();
    EXPECT_TRUE(texts[0].contains("No space left on device"));

    // Reports of several sites inside one batch (a trend window closing with the program) come
    // as one message; outside a batch each site is heard at once.
    texts.clear();
    {
        etc::WriteFailureBatch batch;
        etc::ReportWriteFailures({"a"}, 1970);
        etc::ReportWriteFailures({"b"});
        etc::ReportWriteFailures({"c"}, 1970);
        EXPECT_TRUE(texts.isEmpty());
    }
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], etc::GetMessageText(1970) + "\na\nc\n\n" + etc::GetMessageText(etc::kWriteFailureText) + "\nb");
    etc::ReportWriteFailures({"d"});
    EXPECT_EQ(texts.size(), 2);
}

namespace {
void spinUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString dataFile(const testutil::TempDir& dir, const QString& name, int second)
{
    gen::ZtfPlan s;
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    s.setStart(2024, 3, 4, 5, 6, second, 2);
    s.setRecords(4, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
    const QString path = dir.path(name);
    EXPECT_TRUE(gen::writeZtf(path, s));
    return path;
}
} // namespace

// Second starts while a message box waits for the user (the notice after a load): each file is
// taken at once, so that the next second start can write its own, and every one opens, in
// order, once the box has closed. The program's own 100 ms poll does the taking.
TEST_F(MainWindowTest, HandOffsDuringAMessageBoxAllOpenAfterIt)
{
    std::map<int, QString> opened; // trend window -> first file it was given
    SetTrendWindowFactory([&](int g) {
        opened[g] = G.OpenFileCount > 0 ? QFileInfo(G.OpenFileNames.value(0)).fileName() : QString();
        G.Windows[g].GroupInUse = -1;
        frmMain::Instance()->Label2->clear(); // the window takes its pending kind
        return new QWidget;
    });
    frmMain* m = frmMain::ShowMain();
    settle();
    ASSERT_EQ(opened.size(), 1u); // trend window 1 at the first activation
    const QStringList files{dataFile(tmp, "a.ztf", 1), dataFile(tmp, "b.ztf", 2), dataFile(tmp, "c.ztf", 3)};
    const QString handOff = G.AppFolders[4] + "D_Click.ini";
    auto write = [&](const QString& f) {
        const QString bytes = "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + f + "\r\n";
        ASSERT_TRUE(platform::writeFileAtomic(handOff, bytes.toUtf8()));
    };
    int boxes = 0;
    bool allTaken = false;
    size_t openedDuringBox = 0;
    platform::ScopedModalHandler box([&](QDialog& d) {
        ++boxes;
        d.setWindowModality(Qt::ApplicationModal);
        d.show();
        // Three second starts while the box is up, each as soon as the one before was taken.
        for (const QString& f : files) {
            write(f);
            spinUntil([&] { return !QFileInfo::exists(handOff); });
        }
        allTaken = !QFileInfo::exists(handOff);
        spinUntil([] { return false; }, 400);
        openedDuringBox = opened.size() - 1;
        dynamic_cast<frmMessageBox&>(d).Button(0)->click();
        d.hide();
        return 0;
    });
    Message::ShowMessage(Message::MsgInformation, Common::GetLangText(579));
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(allTaken);
    EXPECT_EQ(openedDuringBox, 0u);
    spinUntil([&] { return opened.size() == 4; });
    EXPECT_EQ(opened, (std::map<int, QString>{{1, ""}, {2, "a.ztf"}, {3, "b.ztf"}, {4, "c.ztf"}}));
    (void)m;
}

// Two starts at once, each with a file: the loser's hand-off can arrive before the winner's first
// activation has given its own file to trend window 1. The hand-off waits for it, so window 1
// shows the winner's file and the handed-over one goes to window 2.
TEST_F(MainWindowTest, AHandOffBeforeTheFirstActivationWaitsForTheStartsOwnFile)
{
    std::vector<std::pair<int, std::string>> opened; // trend window, first file it was given
    SetTrendWindowFactory([&](int g) {
        opened.emplace_back(g, G.OpenFileCount > 0 ? QFileInfo(G.OpenFileNames.value(0)).fileName().toStdString() : std::string());
        G.Windows[g].GroupInUse = -1;
        frmMain::Instance()->Label2->clear(); // the window takes its pending kind
        return new QWidget;
    });
    G.OpenFileNames = {dataFile(tmp, "own.ztf", 1)};
    G.OpenFileStarts = {0};
    G.OpenFileStartMsecs = {0};
    G.OpenFileCount = 1;
    G.OpenFileType = 0;
    G.OpenFileInterval = 1000;
    // No question comes up (window 1 taken by the handed-over file would make the first command ask).
    QStringList asked;
    platform::ScopedModalHandler questions([&](QDialog& d) {
        asked << d.metaObject()->className();
        return 0;
    });
    frmMain* m = frmMain::ShowMain(); // shown: its first activation is still to come
    const QString bytes = "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + dataFile(tmp, "other.ztf", 2) + "\r\n";
    ASSERT_TRUE(platform::writeFileAtomic(G.AppFolders[4] + "D_Click.ini", bytes.toUtf8()));
    m->timDoubleClick_Timer();
    settle();
    spinUntil([&] { return opened.size() >= 2; });
    m->timDoubleClick_Timer();
    const std::vector<std::pair<int, std::string>> expected{{1, "own.ztf"}, {2, "other.ztf"}};
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(' ').toStdString();
}

// A second start adds its hand-off after the one the running copy has not taken yet, at once,
// however long the copy takes; it says its files were not taken only when the hand-off files
// stay locked or the copy has ended (what it added then goes again).
TEST_F(MainWindowTest, SecondStartAddsItsHandOffAfterTheEarlierOne)
{
    qputenv("XDG_DATA_HOME", tmp.path().toUtf8());
    const auto home = qScopeGuard([] { qunsetenv("XDG_DATA_HOME"); });
    const QString folder = tmp.path("TERVO-P/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString handOff = folder + "D_Click.ini";
    const QByteArray earlier = "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=/data/first.ztf\r\n";
    const QString second = dataFile(tmp, "second.ztf", 2), third = dataFile(tmp, "third.ztf", 3);
    struct Case {
        const char* what;
        bool copyRuns, handOffsLocked;
        QByteArray before; // the file as the second start finds it
    };
    const Case cases[] = {
        {"an earlier hand-off waits", true, false, earlier},
        {"no earlier hand-off", true, false, {}},
        {"an earlier file without its last line end", true, false, earlier.chopped(2)},
        {"the copy has ended", false, false, earlier},
        {"the hand-off files stay locked", true, true, earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(handOff);
        if (!c.before.isEmpty())
            testutil::writeFile(handOff, c.before);
        QLockFile copy(folder + "TERVO-P.lock"); // the running copy
        if (c.copyRuns) {
            ASSERT_TRUE(copy.tryLock(0));
        }
        std::optional<HandOffLock> taking;
        if (c.handOffsLocked)
            taking.emplace(folder, std::chrono::milliseconds(0));
        const QStringList notTaken = HandOffSecondStart({second}, std::chrono::milliseconds(100));
        const bool added = c.copyRuns && !c.handOffsLocked;
        EXPECT_EQ(notTaken, added ? QStringList() : QStringList{second});
        const QByteArray now = testutil::readFile(handOff);
        if (!added) {
            EXPECT_EQ(now, c.before);
            continue;
        }
        EXPECT_TRUE(now.startsWith(c.before)) << now.constData();
        EXPECT_TRUE(now.mid(c.before.size()).contains("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + second.toUtf8() + "\r\n"))
            << now.constData();
        // A third start adds after it; the copy reads each hand-off whole, in the order they came.
        EXPECT_EQ(HandOffSecondStart({third}, std::chrono::milliseconds(100)), QStringList());
        const QString appData = std::exchange(G.AppFolders[4], folder);
        QStringList read;
        for (const HandOff& h : ReadTrendHandOffs())
            read << h.names;
        G.AppFolders[4] = appData;
        QStringList expected{second, third};
        if (!c.before.isEmpty())
            expected.prepend("/data/first.ztf");
        EXPECT_EQ(read, expected);
    }
    EXPECT_EQ(QDir(folder).entryList({"D_Click.ini*"}, QDir::Files), QStringList{"D_Click.ini"}); // no temporary left
}
