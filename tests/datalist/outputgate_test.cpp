// While a window prints or exports and lets events run, no command of any other window opens a
// modal dialog, box or file question inside that output, whichever command it is: every box and
// dialog of the program passes one gate, and the command is refused with a tip (the main
// window's that ask wait for the output's end). The output ends as a run left alone ends. The
// commands fired are the windows' own: every entry of every menu and toolbar and every button of
// every window that is open, so that a command added later is fired as well. A drop onto a trend
// window during an output is refused with its tip and loads nothing; a command refused from a
// menu keeps its tip, and says it on the window's hint line, once the menu has closed. Through
// the program's own start, hooks and windows.
#include "tests/datalist/outputfixture.h"
#include "tests/support/ftpserver.h"
#include "tests/support/waits.h"

#include "common/ui/frmMessageBox.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "dialogs/appearance/ui/labelform.h"
#include "ftp/FTPFile.h"
#include "ftp/McWinFTP.h"
#include "ftp/ui/ftpForm.h"
#include "parameters/ui/frmParamList.h"
#include "platform/files.h"
#include "platform/ui/dialogs.h"
#include "tools/ui/frmSearch.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using outputtest::kOutputs;
using outputtest::Of;
using outputtest::Output;
using ScrollTM::ExistingTrendWindow;

namespace {

QString T(int n) { return Common::GetLangText(n); }

// Counts what begins while the output lets events run: the pumps of the output (the events a
// user's click comes through), the dialogs, boxes and file, colour and font questions asked
// inside one of them, and any event loop of its own begun there. The output's own questions,
// asked from its steps, come outside the pumps.
struct InsideTheOutput : QObject {
    int pumping = 0;  // the output's pumps running now
    int baseLevel = 0; // the event loops that stood when the pump began
    QStringList dialogs, loops;
    std::function<void()> firstPump; // run once, inside the output's first pump
    bool fired = false;

    InsideTheOutput()
    {
        qApp->installEventFilter(this);
        platform::setColorDialogHandler([this](const QColor&) {
            note(QStringLiteral("colour dialog"));
            return std::nullopt;
        });
        platform::setFontDialogHandler([this](const QFont&) {
            note(QStringLiteral("font dialog"));
            return std::nullopt;
        });
    }
    ~InsideTheOutput() override
    {
        qApp->removeEventFilter(this);
        platform::setEventPumpHook({});
        platform::setColorDialogHandler({});
        platform::setFontDialogHandler({});
    }
    void note(const QString& what)
    {
        if (pumping > 0)
            dialogs << what;
    }
    // The output's pump: events run, and the first time the commands are fired from inside it.
    void install()
    {
        platform::setEventPumpHook([this] {
            if (!uikit::WindowWork::AnyRuns()) {
                QCoreApplication::processEvents();
                return;
            }
            ++pumping;
            const int before = baseLevel;
            baseLevel = QThread::currentThread()->loopLevel();
            QCoreApplication::processEvents();
            if (!fired && firstPump) {
                fired = true;
                firstPump();
            }
            baseLevel = before;
            --pumping;
        });
    }
    bool eventFilter(QObject*, QEvent*) override
    {
        if (pumping > 0 && QThread::currentThread()->loopLevel() > baseLevel && loops.size() < 20)
            loops << QStringLiteral("an event loop at level %1").arg(QThread::currentThread()->loopLevel());
        return false;
    }
};

// A menu left standing is closed as a user's Escape closes it, every 20 ms while this lives: a
// loop the toolkit began for it ends, and is seen.
struct PopupsClosed {
    PopupsClosed()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (QWidget* p = QApplication::activePopupWidget())
                p->close();
        });
        timer.start(20);
    }
    QTimer timer;
};

// A window's close or deletion swallowed while the commands are fired: a command that closes
// its window (an Exit entry) must not take away the windows the next commands belong to.
struct WindowsStay : QObject {
    explicit WindowsStay(const std::vector<QPointer<QWidget>>& windows)
    {
        for (const QPointer<QWidget>& w : windows)
            kept.insert(w.data());
        qApp->installEventFilter(this);
    }
    ~WindowsStay() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::Close || e->type() == QEvent::DeferredDelete) && kept.count(o)) {
            e->ignore();
            return true;
        }
        return false;
    }
    std::set<const QObject*> kept;
};

// A command a user can give in `window`: an entry of its menus, toolbars or context menus, or a
// button, as the window holds it now.
struct Control {
    QPointer<QObject> object;
    QString name;
};

// The window's class (the two windows without a meta-object of their own by their type).
std::string kindOf(const QWidget* w)
{
    if (dynamic_cast<const frmAuditTrailGroup*>(w))
        return "frmAuditTrailGroup";
    if (dynamic_cast<const frmSearch*>(w))
        return "frmSearch";
    return w->metaObject()->className();
}

QString windowName(const QWidget* w)
{
    return QString::fromStdString(kindOf(w)) + QLatin1Char(' ') + w->windowTitle();
}

// The window an action or button belongs to: a menu's entries belong to the window of the menu.
const QWidget* windowOf(const QObject* o)
{
    while (o && !o->isWidgetType())
        o = o->parent();
    auto* w = static_cast<const QWidget*>(o);
    while (w && qobject_cast<const QMenu*>(w))
        w = w->parentWidget();
    return w ? w->window() : nullptr;
}

std::vector<Control> controlsOf(QWidget* window)
{
    std::vector<Control> out;
    const QString in = windowName(window) + QStringLiteral(": ");
    for (QAction* a : window->findChildren<QAction*>()) {
        // Another window's (a tool window the window owns, its progress window) are that window's.
        if (windowOf(a) != window || a->isSeparator() || a->menu() || !a->isEnabled() || !a->isVisible())
            continue;
        const QString text = QString(a->text()).remove(u'&');
        out.push_back({a, in + (text.isEmpty() ? a->objectName() : text)});
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<QToolButton*>(b);
        // A tool button of an action is fired as that action; the menus' and toolbars' own
        // overflow buttons open popups of the toolkit.
        if (tool && (tool->defaultAction() || tool->menu() || b->objectName().startsWith(QLatin1String("qt_"))))
            continue;
        if (b->window() != window || !b->isEnabled() || !b->isVisibleTo(window))
            continue;
        out.push_back({b, in + (b->text().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->text())});
    }
    return out;
}

void fire(QObject* control)
{
    if (auto* a = qobject_cast<QAction*>(control))
        a->trigger();
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->click();
    // A menu entry runs once its menu has closed: still inside this pump.
    QCoreApplication::processEvents();
}

// The windows a user sees now, but for the output's own progress window (its Cancel would end it).
std::vector<QPointer<QWidget>> openWindows()
{
    std::vector<QPointer<QWidget>> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<frmSplash*>(w) && !qobject_cast<QMenu*>(w) &&
            w->objectName() != QLatin1String("qtooltip_label") && !w->testAttribute(Qt::WA_DontShowOnScreen))
            out.emplace_back(w);
    return out;
}

// The texts of the tips shown while it lives, however briefly each stood.
struct TipsShown : QObject {
    TipsShown() { qApp->installEventFilter(this); }
    ~TipsShown() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if ((e->type() == QEvent::Show || e->type() == QEvent::Paint) &&
            o->objectName() == QLatin1String("qtooltip_label"))
            if (auto* label = qobject_cast<QLabel*>(o); label && !texts.contains(label->text()))
                texts << label->text();
        return false;
    }
    QStringList texts;
};

class OutputGate : public outputtest::OutputFixture {
protected:
    void TearDown() override
    {
        if (ftpForm::IsLoaded())
            delete &ftpForm::Instance();
        FTPFile::SetPort(21);
        outputtest::OutputFixture::TearDown();
    }
    // Trend window 2 over a file of its own, handed over as a second start hands it.
    frmScrollTime* openSecondTrendWindow()
    {
        const QString file = ztf(QStringLiteral("second.ztf"), listPlan(2, 120, [](int32_t r, int32_t c) {
                                     return gen::fixedSample(40 + 10 * std::cos((r + 7 * c) / 9.0));
                                 }));
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + file + "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                .toUtf8());
        Boxes loadNotice;
        (void)testsupport::stepUntil([] { return ExistingTrendWindow(2) && ExistingTrendWindow(2)->Data().RecordCount > 0; },
                                     [] { frmMain::Instance()->timDoubleClick_Timer(); });
        return ExistingTrendWindow(2);
    }
    // The tool windows beside the outputs, each shown (again, where something hid it): the marker
    // list and the search window of trend window `second`, the parameter list, the manual FTP
    // window and the collection list.
    void openToolWindows(frmScrollTime& second)
    {
        frmMain* m = frmMain::Instance();
        const Boxes any;
        G.CurrentGroupNo = 2;
        if (!MainSUB::MarkerViews[2] || !MainSUB::MarkerViews[2]->isVisible())
            second.ExecFileCommand(6); // the marker list, no cursors placed
        G.CurrentGroupNo = 2;
        if (!MainSUB::SearchWindows[2] || !MainSUB::SearchWindows[2]->isVisible())
            second.ExecFileCommand(7); // the search window
        m->ExecToolbarCommand(2);      // the parameter list
        m->ExecToolbarCommand(8);      // the manual FTP window
        m->ExecToolbarCommand(9);      // the collection list
        settle();
    }
    // What a drop of `files` onto `f` hands the window, as a file manager's drop does.
    static void drop(frmScrollTime& f, const QStringList& files)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        mime.setUrls(urls);
        const QPoint at(f.width() / 2, f.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &enter);
        QDropEvent e(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&f, &e);
    }
};

// What each dialog that reaches the test's answer was, inside the output or after it; each is
// cancelled (a box answers its cancel answer).
struct Answers {
    InsideTheOutput& inside;
    QStringList after;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        QString name = QString::fromLatin1(d.metaObject()->className());
        if (auto* box = qobject_cast<frmMessageBox*>(&d))
            name += QStringLiteral(" \"") + box->MessageLabel()->text() + u'"';
        if (inside.pumping > 0)
            inside.dialogs << name;
        else
            after << name;
        d.reject();
        return int(QDialog::Rejected);
    }};
    explicit Answers(InsideTheOutput& i) : inside(i) {}
};

} // namespace

// The rule itself, through the program's registration: while a window's work holds it, a box its
// own steps ask, or one asked from inside a dialog it opened, comes up; one asked from inside its
// pump (by an event the work let run) is refused unshown, answers as a box closed without a button
// does (No, Cancel, OK; a file question nothing chosen), leaves the work's busy pointer, and the
// tip says that another window prints or exports. Once the work has ended, every box comes up.
TEST_F(OutputGate, ABoxAskedFromInsideAWorksPumpIsRefusedAndTheWorksOwnBoxesComeUp)
{
    QWidget worker, other;
    worker.show();
    other.show();
    QStringList shown;
    platform::ScopedModalHandler answers([&](QDialog& d) {
        auto* box = qobject_cast<frmMessageBox*>(&d);
        shown << (box ? box->MessageLabel()->text() : QString::fromLatin1(d.metaObject()->className()));
        if (box)
            box->Button(0)->click(); // Yes, OK
        return int(QDialog::Accepted);
    });
    int own = 0, ownInDialog = 0, question = 0, okCancel = 0, notice = 0;
    QStringList file;
    std::optional<QColor> colour = Qt::red;
    std::optional<QFont> font = QFont();
    bool pointerKept = false;
    QString tip;
    platform::setColorDialogHandler([](const QColor& c) { return std::optional<QColor>(c); });
    platform::setFontDialogHandler([](const QFont& f) { return std::optional<QFont>(f); });
    {
        const uikit::WindowWork work(worker);
        own = Message::ShowMessage(Message::MsgQuestionYesNo, QStringLiteral("the work's own question"));
        QDialog opened(&worker);
        platform::ScopedModalHandler inner([&](QDialog& d) {
            if (&d != &opened) {
                auto* box = qobject_cast<frmMessageBox*>(&d);
                shown << (box ? box->MessageLabel()->text() : QStringLiteral("?"));
                if (box)
                    box->Button(0)->click();
                return int(QDialog::Accepted);
            }
            ownInDialog = Message::ShowMessage(Message::MsgQuestionYesNo, QStringLiteral("asked in the work's dialog"));
            return int(QDialog::Accepted);
        });
        platform::execModal(opened);
        platform::setEventPumpHook([&] {
            QCoreApplication::processEvents();
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            QToolTip::hideText();
            question = Message::ShowMessage(Message::MsgQuestionYesNo, QStringLiteral("an event's question"));
            okCancel = Message::ShowMessageOver(&other, Message::MsgQuestionOkCancel, QStringLiteral("an event's OK?"));
            notice = Message::ShowMessage(Message::MsgInformation, QStringLiteral("an event's notice"));
            file = platform::runFileDialog(&other, {});
            colour = platform::runColorDialog(&other, Qt::blue);
            font = platform::runFontDialog(&other, QFont());
            pointerKept = QGuiApplication::overrideCursor() != nullptr;
            tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        });
        platform::EventPump().pump();
        platform::setEventPumpHook({});
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("the work's own question"), QStringLiteral("asked in the work's dialog")}));
    EXPECT_EQ(own, Message::IdYes);
    EXPECT_EQ(ownInDialog, Message::IdYes);
    EXPECT_EQ(question, Message::IdNo);
    EXPECT_EQ(okCancel, Message::IdCancel);
    EXPECT_EQ(notice, Message::IdOk);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_FALSE(colour.has_value());
    EXPECT_FALSE(font.has_value());
    EXPECT_TRUE(pointerKept) << "the work's busy pointer stays";
    EXPECT_EQ(tip.toStdString(), T(3349).toStdString());
    // The notice, kept, is told once the work is over; the questions are not asked again.
    shown.clear();
    for (int i = 0; i < 6; ++i)
        settle();
    (void)QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, testsupport::kWaitMs);
    EXPECT_EQ(shown, QStringList{QStringLiteral("an event's notice")});
    // The work over, every box comes up again.
    shown.clear();
    EXPECT_EQ(Message::ShowMessage(Message::MsgQuestionYesNo, QStringLiteral("later")), Message::IdYes);
    EXPECT_EQ(shown, QStringList{QStringLiteral("later")});
    EXPECT_TRUE(platform::runColorDialog(&other, Qt::blue).has_value());
    // The program's end asked from inside the pump (the main window's close): the work stops at
    // its next step, and what the end says (a file it could not write) comes up.
    shown.clear();
    {
        const uikit::WindowWork work(worker);
        platform::setEventPumpHook([&] {
            uikit::WindowWork::AskAllToGo();
            Message::ShowMessage(Message::MsgWarning, QStringLiteral("could not be written"));
        });
        platform::EventPump().pump();
        platform::setEventPumpHook({});
        EXPECT_TRUE(work.Going());
    }
    platform::SetProgramEnding(false);
    EXPECT_EQ(shown, QStringList{QStringLiteral("could not be written")});
}

// Every window a user may have open beside the outputs: the main window, two trend windows (one
// whose data list prints), the data list, the marker list and the search window of the other, the
// parameter list, the audit group, the manual FTP window (connected to a recorder while the group
// prints, unconnected with no address while the list prints) and the collection list over a
// loopback recorder. Every
// command of each fired from inside the output's first pump: no dialog, box, file question or
// event loop of its own begins inside the output, nothing is deleted on the recorder, and the
// output's file is the one a run left alone writes.
TEST_F(OutputGate, NoCommandOfAnyOpenWindowOpensADialogInsideAnOutput)
{
    testutil::TempDir served;
    testutil::writeFile(served.path(QStringLiteral("keep.ZTF")), QByteArray(64, 'k'));
    testutil::FtpTestServer::Options serving;
    serving.root = served.path();
    serving.password = QStringLiteral("dravo");
    testutil::FtpTestServer server(serving);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    FTPFile::SetPort(server.port());

    openTheWindows();
    frmMain* m = frmMain::Instance();
    ASSERT_NE(m, nullptr);
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    // One recorder in the collection list: the loopback one, read into a folder of the test.
    const FtpSettingsRecord settingsBefore = FtpSettings;
    const auto settingsBack = qScopeGuard([&] { FtpSettings = settingsBefore; });
    FtpSettings.IPAddress[1] = QStringLiteral("127.0.0.1");
    FtpSettings.Password[1] = QStringLiteral("dravo");
    FtpSettings.Tag[1] = QStringLiteral("R1");
    FtpSettings.PCDir[1] = tmp.path(QStringLiteral("collected"));
    QDir(tmp.path()).mkpath(QStringLiteral("collected"));
    // The tool windows, shown again before each output (a command fired may have hidden one).
    const auto openTools = [&] { openToolWindows(*second); };
    openTools();
    ASSERT_NE(MainSUB::MarkerViews[2], nullptr);
    ASSERT_NE(MainSUB::SearchWindows[2], nullptr);
    ASSERT_NE(frmParamList::Instance(), nullptr);
    ASSERT_TRUE(ftpForm::IsLoaded());
    ftpForm& ftp = ftpForm::Instance();
    ftp.TAddress->setText(QStringLiteral("127.0.0.1"));
    {
        const Boxes any;
        ftp.Connect();
    }
    ASSERT_NE(ftp.clsFtp->hFTP(), 0u) << "connected to the loopback recorder";
    ftp.vaSpread1->selectAll();

    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        openTools();
        if (o.of == Of::DataList) {
            // Unconnected, with no address: Connect would say "Enter the address."
            ftp.Disconnect();
            ftp.TAddress->clear();
        }
        const QString alone = runAlone(o);
        ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
        server.clearLog();
        InsideTheOutput inside;
        const Answers answers(inside);
        int fileQuestionsInside = -1;
        std::set<std::string> windowsFired;
        int fired = 0;
        inside.firstPump = [&] {
            const std::vector<QPointer<QWidget>> windows = openWindows();
            const WindowsStay stay(windows);
            const int before = int(requests.size());
            for (const QPointer<QWidget>& w : windows) {
                if (!w)
                    continue;
                windowsFired.insert(kindOf(w));
                for (const Control& c : controlsOf(w))
                    if (c.object) {
                        if (qEnvironmentVariableIsSet("OUTPUTGATE_TRACE"))
                            qInfo("fire %s (loops %d, dialogs %d)", qPrintable(c.name), int(inside.loops.size()),
                                  int(inside.dialogs.size()));
                        fire(c.object);
                        ++fired;
                    }
            }
            // Gestures that are no entry or button: the address's double click (the address
            // dialog) and its Return (Connect).
            if (ftpForm::IsLoaded()) {
                QTest::mouseDClick(ftp.TAddress, Qt::LeftButton);
                QTest::keyClick(ftp.TAddress, Qt::Key_Return);
            }
            fileQuestionsInside = int(requests.size()) - before;
        };
        inside.install();
        const QString knocked = run(o);
        platform::setEventPumpHook({});
        ASSERT_TRUE(inside.fired) << "the output let events run";
        for (const char* expected : {"frmMain", "frmScrollTime", "frmItiran", "frmMarkerView", "frmSearch",
                                     "frmParamList", "frmAuditTrailGroup", "ftpForm", "ftpDataForm"})
            EXPECT_TRUE(windowsFired.count(expected)) << "no command of " << expected << " was fired";
        EXPECT_GT(fired, 150) << "the windows' commands";
        EXPECT_TRUE(inside.dialogs.isEmpty()) << "inside the output: " << inside.dialogs.join(u'\n').toStdString();
        EXPECT_TRUE(inside.loops.isEmpty()) << inside.loops.join(u'\n').toStdString();
        EXPECT_EQ(fileQuestionsInside, 0) << "a file question inside the output";
        EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
        EXPECT_FALSE(server.commands().contains(QStringLiteral("DELE"))) << "nothing deleted on the recorder";
        EXPECT_FALSE(server.commands().contains(QStringLiteral("RETR"))) << "nothing read from the recorder";
        for (int i = 0; i < 6; ++i)
            settle();
        (void)QTest::qWaitFor(
            [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<frmSplash*>(w) && w->isVisible())
                        return false;
                return true;
            },
            testsupport::kWaitMs);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<frmSplash*>(w) && w->isVisible()) << "a progress window left standing";
    }
}

// A drop onto another trend window during an output, of a file that is no recorder data file, of
// two data files (the open command's chooser) or of one: refused at once with the tip that
// another window prints or exports; a drop onto the trend window whose data list prints, with
// the tip that the window is busy. No box or file question comes inside the output, nothing
// loads then or after it (the list stays open over its own file), and once the output has ended
// a drop loads as before.
TEST_F(OutputGate, ADropDuringAnOutputIsRefusedWithItsTipAndLoadsNothing)
{
    openTheWindows();
    frmScrollTime* first = ExistingTrendWindow(1);
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    const QString text = tmp.path(QStringLiteral("notes.txt"));
    testutil::writeFile(text, "not a recorder file\n");
    const auto plan = listPlan(2, 60, [](int32_t r, int32_t) { return gen::fixedSample(r % 50); });
    const QString a = ztf(QStringLiteral("a.ztf"), plan), b = ztf(QStringLiteral("b.ztf"), plan),
                  c = ztf(QStringLiteral("c.ztf"), plan);
    const QStringList firstFiles = first->Data().FileListNames, secondFiles = second->Data().FileListNames;
    ASSERT_FALSE(secondFiles.isEmpty());

    struct Case {
        const char* name;
        bool ontoFirst;
        QStringList files;
        bool duringGroup, duringList;
    };
    const Case cases[] = {
        {"a text file onto the other window", false, {text}, true, true},
        {"two data files onto the other window", false, {a, b}, true, true},
        {"one data file onto the other window", false, {c}, true, true},
        {"one data file onto the window whose list prints", true, {c}, false, true},
    };
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        const QString alone = runAlone(o);
        for (const Case& k : cases) {
            if (!(o.of == Of::AuditGroup ? k.duringGroup : k.duringList))
                continue;
            SCOPED_TRACE(k.name);
            InsideTheOutput inside;
            const Answers answers(inside);
            QString tip;
            int questions = -1;
            inside.firstPump = [&] {
                QToolTip::hideText();
                const int before = int(requests.size());
                drop(k.ontoFirst ? *first : *second, k.files);
                QCoreApplication::processEvents();
                questions = int(requests.size()) - before;
                tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            };
            inside.install();
            const QString knocked = run(o);
            platform::setEventPumpHook({});
            ASSERT_TRUE(inside.fired);
            EXPECT_TRUE(inside.dialogs.isEmpty()) << inside.dialogs.join(u'\n').toStdString();
            EXPECT_EQ(questions, 0) << "a file question inside the output";
            EXPECT_EQ(tip.toStdString(), T(k.ontoFirst ? 3310 : 3349).toStdString()) << "the tip at once";
            EXPECT_EQ(knocked.toStdString(), alone.toStdString());
            for (int i = 0; i < 8; ++i)
                settle();
            QTest::qWait(300); // a drop kept waiting would be taken by now
            settle();
            EXPECT_TRUE(answers.after.isEmpty()) << "refused, not taken later: " << answers.after.join(u'\n').toStdString();
            EXPECT_EQ(first->Data().FileListNames, firstFiles);
            EXPECT_EQ(second->Data().FileListNames, secondFiles);
            EXPECT_NE(list(), nullptr) << "the data list stays";
        }
    }
    // With no output running a drop is taken, as before.
    {
        const Boxes notices;
        drop(*second, {c});
        for (int i = 0; i < 8; ++i)
            settle();
        (void)QTest::qWaitFor([&] { return second->Data().FileListNames.value(0) == c; }, testsupport::kWaitMs);
    }
    EXPECT_EQ(second->Data().FileListNames.value(0), c);
}

// A command refused from a menu (Help > About and File > Open of the other trend window, during
// the data list's PDF): once the menu has closed and the window system has given the focus back
// (the window activated again, the pointer back over it), the tip still says that another window
// prints or exports, and the window's hint line says it too, until the output is over.
TEST_F(OutputGate, ACommandRefusedFromAMenuShowsItsTipAndHintOnceTheMenuHasClosed)
{
    openTheWindows();
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    for (const char* entry : {"Help1_1(1)", "topmenu(2)"}) {
        SCOPED_TRACE(entry);
        QAction* action = second->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_NE(action, nullptr);
        QMenu* menu = nullptr;
        for (QObject* o : action->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o); m && m->parentWidget() != nullptr && !menu)
                menu = m;
        ASSERT_NE(menu, nullptr);
        InsideTheOutput inside;
        const Answers answers(inside);
        QString tip, hint;
        inside.firstPump = [&] {
            QToolTip::hideText();
            second->Commentset->clear();
            menu->popup(second->mapToGlobal(QPoint(20, 20)));
            QCoreApplication::processEvents();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QCoreApplication::processEvents();
            // What the window system does once a menu has closed: the window is active again and
            // has the focus, the pointer leaves the menu and enters the window.
            QEvent leave(QEvent::Leave), enter(QEvent::Enter), activate(QEvent::WindowActivate);
            QFocusEvent focus(QEvent::FocusIn, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(menu, &leave);
            QCoreApplication::sendEvent(second, &enter);
            QCoreApplication::sendEvent(second, &activate);
            QCoreApplication::sendEvent(second, &focus);
            QTest::qWait(400);
            tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            hint = second->Commentset->text();
        };
        inside.install();
        run(kOutputs[1]);
        platform::setEventPumpHook({});
        ASSERT_TRUE(inside.fired);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_TRUE(inside.dialogs.isEmpty()) << inside.dialogs.join(u'\n').toStdString();
        EXPECT_EQ(tip.toStdString(), T(3349).toStdString()) << "the tip once the menu has closed";
        EXPECT_EQ(hint.toStdString(), T(3349).toStdString()) << "the window's hint line";
        // The output over, the line no longer says that another window prints.
        QTest::qWait(1700);
        for (int i = 0; i < 4; ++i)
            settle();
        EXPECT_TRUE(second->Commentset->text().isEmpty()) << second->Commentset->text().toStdString();
    }
}

// A right click that the window system gives another trend window while an output runs, on its
// scroll bar, at every pump of the output to its last: each is refused, and the window's hint line
// says that another window prints or exports. Once the output has ended the line says so no more,
// with no move of the pointer and before a refusal's tip would have gone by itself.
TEST_F(OutputGate, ARightClickRefusedDuringAnOutputLeavesTheHintLineOnceTheOutputHasEnded)
{
    openTheWindows();
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : second->findChildren<QScrollBar*>())
        if (!bar && b->isVisible() && b->window() == second)
            bar = b;
    ASSERT_NE(bar, nullptr);
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        InsideTheOutput inside;
        const Answers answers(inside);
        QStringList said;
        platform::setEventPumpHook([&] {
            QCoreApplication::processEvents();
            if (!uikit::WindowWork::AnyRuns() || !bar->isVisible())
                return;
            second->Commentset->clear();
            QTest::mouseClick(second->windowHandle(), Qt::RightButton, {}, bar->mapTo(second, bar->rect().center()));
            said << second->Commentset->text();
        });
        run(o);
        platform::setEventPumpHook({});
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.size(), said.count(T(3349))) << said.join(u'\n').toStdString();
        for (int i = 0; i < 4; ++i)
            settle();
        (void)QTest::qWaitFor([&] { return second->Commentset->text().isEmpty(); }, testsupport::kWaitMs);
        EXPECT_EQ(second->Commentset->text().toStdString(), "");
        QToolTip::hideText();
        QTest::qWait(1700); // the last refusal's tip gone by itself: nothing says it again
        settle();
        EXPECT_EQ(second->Commentset->text().toStdString(), "");
    }
}

// A refusal told on a window's hint line too narrow for it, even in the smallest font a hint
// takes, ends in an ellipsis there, the whole of it in the line's tip, as the line's own hints do.
TEST(RefusalOnTheHintLine, TooLongForTheLineItEndsInAnEllipsisWithTheWholeInItsTip)
{
    QWidget window;
    window.resize(300, 60);
    auto* line = new QLabel(&window);
    line->setGeometry(4, 4, 80, 20);
    uikit::SetHintLine(window, *line);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString text = QStringLiteral("Another window prints or exports: try again once it has ended.");
    uikit::TellRefused(line, text);
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    EXPECT_EQ(line->toolTip().toStdString(), text.toStdString());
    EXPECT_EQ(uikit::HintLineText(*line).toStdString(), text.toStdString());
    QToolTip::hideText();
}

// The chart's context menu opened in another trend window while an output runs (a right click
// comes through the output's pump): it runs no loop of its own there, so the output goes on while
// it stands, and what follows it (the opening button's release starts no rubber band) is done once
// it has closed. The output is whole.
TEST_F(OutputGate, AChartMenuOpenedDuringAnOutputHoldsTheOutputNotStill)
{
    openTheWindows();
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    QMenu* menu = second->CommandBars()->Rmenu;
    ASSERT_NE(menu, nullptr);
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    const QString alone = run(kOutputs[1]);
    ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
    InsideTheOutput inside;
    const Answers answers(inside);
    bool shownMeanwhile = false, closedAfter = false;
    int pumpsWhileShown = 0;
    inside.firstPump = [&] {
        second->Data().BandMode = 1;
        // A menu that ran a loop of its own would stand until this closed it.
        QTimer::singleShot(testsupport::kWaitMs, menu, [menu] { menu->hide(); });
        second->ShowChartMenu(0);
        shownMeanwhile = menu->isVisible();
    };
    // The menu stands over several of the output's pumps, then is closed as a user closes it.
    platform::setEventPumpHook([&] {
        if (!uikit::WindowWork::AnyRuns()) {
            QCoreApplication::processEvents();
            return;
        }
        ++inside.pumping;
        const int before = inside.baseLevel;
        inside.baseLevel = QThread::currentThread()->loopLevel();
        QCoreApplication::processEvents();
        if (!inside.fired) {
            inside.fired = true;
            inside.firstPump();
        } else if (menu->isVisible() && ++pumpsWhileShown == 5) {
            menu->hide();
            QCoreApplication::processEvents();
            closedAfter = second->Data().BandMode == 0;
        }
        inside.baseLevel = before;
        --inside.pumping;
    });
    const QString knocked = run(kOutputs[1]);
    platform::setEventPumpHook({});
    ASSERT_TRUE(inside.fired);
    EXPECT_TRUE(shownMeanwhile) << "the menu came up";
    EXPECT_EQ(pumpsWhileShown, 5) << "the output went on while the menu stood";
    EXPECT_TRUE(closedAfter) << "what follows the menu was done once it had closed";
    EXPECT_TRUE(inside.loops.isEmpty()) << inside.loops.join(u'\n').toStdString();
    EXPECT_TRUE(inside.dialogs.isEmpty()) << inside.dialogs.join(u'\n').toStdString();
    EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
}

// What a close or a window's start asks to tell during another window's output (trend window 2
// closed onto a full disk: its settings file; the manual FTP window started then: its password
// file): the close or the start goes through, no tip says to try again, and once the output is over
// the notice is told once, naming the file and the system's reason. The output is whole.
TEST_F(OutputGate, ANoticeAskedDuringAnOutputIsToldOnceAfterItAndNoTipSaysToTryAgain)
{
    openTheWindows();
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    const QString alone = runAlone(kOutputs[1]);
    ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
    const QString reason = QStringLiteral("No space left on device");
    struct Case {
        const char* name;
        QString file;
        std::function<void()> act;
        std::function<bool()> wentThrough;
    };
    const Case cases[] = {
        {"a trend window's close", QStringLiteral("WindBak2.sys"),
         [] {
             if (frmScrollTime* f = ExistingTrendWindow(2))
                 f->close();
         },
         [] { return ExistingTrendWindow(2) == nullptr; }},
        {"the FTP window's start", QStringLiteral("FTPLogin.ini"), [] { ftpForm::ShowWindow(); },
         [] { return ftpForm::IsLoaded() && ftpForm::Instance().isVisible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openSecondTrendWindow(), nullptr);
        if (ftpForm::IsLoaded())
            delete &ftpForm::Instance();
        QFile::remove(ftpForm::LoginPath());
        const QString file = c.file;
        platform::setWriteFault([file, reason](const QString& path) { return path.endsWith(file) ? reason : QString(); });
        const auto faultBack = qScopeGuard([] { platform::setWriteFault({}); });
        InsideTheOutput inside;
        const Answers answers(inside);
        QStringList tips;
        bool wentThrough = false;
        inside.firstPump = [&] {
            QToolTip::hideText();
            const TipsShown shown;
            c.act();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            wentThrough = c.wentThrough();
            tips = shown.texts;
        };
        inside.install();
        const QString knocked = run(kOutputs[1]);
        platform::setEventPumpHook({});
        platform::setWriteFault({});
        ASSERT_TRUE(inside.fired);
        EXPECT_TRUE(wentThrough);
        EXPECT_FALSE(tips.contains(T(3349))) << "told to try again";
        EXPECT_TRUE(inside.dialogs.isEmpty()) << inside.dialogs.join(u'\n').toStdString();
        EXPECT_EQ(knocked.toStdString(), alone.toStdString());
        for (int i = 0; i < 8; ++i)
            settle();
        (void)QTest::qWaitFor([&] { return !answers.after.filter(file).isEmpty(); }, testsupport::kWaitMs);
        const QStringList told = answers.after.filter(file);
        ASSERT_EQ(told.size(), 1) << answers.after.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(reason)) << told[0].toStdString();
    }
}

// Several notices asked from inside a work's pump: none shows while the work runs and none brings
// the tip that says to try again; once the work is over each is told once, in the order asked (the
// same notice asked again while it waits, once), over the window that asked it or, where that
// window has gone, over the window a box stands on otherwise. A question asked there is refused
// with the tip, as before. Through the program's registration.
TEST_F(OutputGate, NoticesKeptDuringAWorkAreToldOnceEachInTheOrderAsked)
{
    const int msgShowBefore = G.MsgShow;
    const auto msgShowBack = qScopeGuard([msgShowBefore] { G.MsgShow = msgShowBefore; });
    G.MsgShow = 0; // the verified-file notice is shown
    QWidget worker, first, second;
    auto* gone = new QWidget;
    for (QWidget* w : {&worker, &first, &second, gone})
        w->show();
    struct Shown {
        QString text;
        QPointer<QWidget> over;
    };
    std::vector<Shown> shown;
    platform::ScopedModalHandler handler([&](QDialog& d) {
        auto* box = qobject_cast<frmMessageBox*>(&d);
        shown.push_back({box ? box->MessageLabel()->text() : QStringLiteral("?"),
                         d.parentWidget() ? d.parentWidget()->window() : nullptr});
        if (box)
            box->Button(0)->click();
        return int(QDialog::Accepted);
    });
    std::vector<int> noticeAnswers;
    int question = 0;
    QString tipAfterNotices, tipAfterQuestion;
    {
        const uikit::WindowWork work(worker);
        platform::setEventPumpHook([&] {
            QToolTip::hideText();
            noticeAnswers.push_back(Message::ShowMessageOver(&first, Message::MsgWarning, QStringLiteral("one")));
            noticeAnswers.push_back(Message::ShowMessageOver(gone, Message::MsgError, QStringLiteral("two")));
            noticeAnswers.push_back(Message::ShowMessageOver(&second, Message::MsgInformation, QStringLiteral("three")));
            noticeAnswers.push_back(Message::ShowMessageOver(&first, Message::MsgWarning, QStringLiteral("one")));
            noticeAnswers.push_back(
                Message::ShowMessageOver(&second, Message::MsgInformationOptOut, QStringLiteral("four")));
            tipAfterNotices = QToolTip::isVisible() ? QToolTip::text() : QString();
            question = Message::ShowMessageOver(&first, Message::MsgQuestionYesNo, QStringLiteral("asked"));
            tipAfterQuestion = QToolTip::isVisible() ? QToolTip::text() : QString();
        });
        platform::EventPump().pump();
        platform::setEventPumpHook({});
        delete gone;
        for (int i = 0; i < 4; ++i)
            settle();
        EXPECT_TRUE(shown.empty()) << "shown while the work runs";
    }
    for (int i = 0; i < 6; ++i)
        settle();
    (void)QTest::qWaitFor([&shown] { return shown.size() >= 4; }, testsupport::kWaitMs);
    EXPECT_EQ(noticeAnswers, std::vector<int>(5, Message::IdOk));
    EXPECT_EQ(question, Message::IdNo);
    EXPECT_TRUE(tipAfterNotices.isEmpty()) << tipAfterNotices.toStdString();
    EXPECT_EQ(tipAfterQuestion.toStdString(), T(3349).toStdString());
    QStringList texts;
    for (const Shown& s : shown)
        texts << s.text;
    ASSERT_EQ(texts, (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                  QStringLiteral("four")}));
    EXPECT_EQ(shown[0].over, &first);
    EXPECT_EQ(shown[2].over, &second);
    EXPECT_EQ(shown[3].over, &second);
    // Told once: nothing more comes, and a notice asked now shows at once.
    shown.clear();
    Message::ShowMessageOver(&first, Message::MsgWarning, QStringLiteral("now"));
    for (int i = 0; i < 4; ++i)
        settle();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("now"));
    QToolTip::hideText();
}

// A right click on every widget of every open window while an output runs (the scroll bars of the
// grids, lists, trees and tables, the spin boxes, the text fields and the rest): no menu of the
// toolkit's own runs a loop inside the output (a scroll bar's menu is refused with the tip that
// another window prints or exports, on the printing window's own that this window is busy), no
// dialog comes, and the output is whole.
TEST_F(OutputGate, NoContextMenuOfAnyWidgetRunsALoopInsideAnOutput)
{
    openTheWindows();
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        openToolWindows(*second);
        const QString alone = runAlone(o);
        ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
        InsideTheOutput inside;
        const Answers answers(inside);
        std::set<std::string> windowsFired;
        int widgets = 0, scrollBars = 0;
        QString scrollBarTip;
        // The tips of the scroll bars of the window that prints, and of the others.
        std::set<QString> ownTips, otherTips;
        inside.firstPump = [&] {
            const PopupsClosed closer;
            const std::vector<QPointer<QWidget>> windows = openWindows();
            const WindowsStay stay(windows);
            for (const QPointer<QWidget>& w : windows) {
                if (!w)
                    continue;
                windowsFired.insert(kindOf(w));
                QList<QWidget*> all = w->findChildren<QWidget*>();
                all.prepend(w);
                std::vector<QPointer<QWidget>> targets(all.begin(), all.end());
                for (const QPointer<QWidget>& x : targets) {
                    if (!x || !x->isVisible() || x->window() != w)
                        continue;
                    QToolTip::hideText();
                    const QPoint at = x->rect().center();
                    QContextMenuEvent e(QContextMenuEvent::Mouse, at, x->mapToGlobal(at));
                    QCoreApplication::sendEvent(x, &e);
                    QCoreApplication::processEvents();
                    if (x && qobject_cast<QScrollBar*>(x.data())) {
                        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
                        (uikit::WindowWork::Runs(w) ? ownTips : otherTips).insert(tip);
                        if (scrollBars++ == 0)
                            scrollBarTip = tip;
                    }
                    if (QWidget* p = QApplication::activePopupWidget())
                        p->close();
                    ++widgets;
                }
            }
        };
        inside.install();
        const QString knocked = run(o);
        platform::setEventPumpHook({});
        ASSERT_TRUE(inside.fired);
        for (const char* expected : {"frmMain", "frmScrollTime", "frmItiran", "frmMarkerView", "frmSearch",
                                     "frmParamList", "frmAuditTrailGroup", "ftpForm", "ftpDataForm"})
            EXPECT_TRUE(windowsFired.count(expected)) << "no widget of " << expected;
        EXPECT_GT(widgets, 200);
        EXPECT_GT(scrollBars, 0);
        EXPECT_FALSE(scrollBarTip.isEmpty()) << "a scroll bar's menu refused";
        // On the printing window's own scroll bars, that this window is busy.
        EXPECT_EQ(ownTips, std::set<QString>({T(3330)}));
        EXPECT_EQ(otherTips, std::set<QString>({T(3349)}));
        EXPECT_TRUE(inside.loops.isEmpty()) << inside.loops.join(u'\n').toStdString();
        EXPECT_TRUE(inside.dialogs.isEmpty()) << inside.dialogs.join(u'\n').toStdString();
        EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
        for (int i = 0; i < 4; ++i)
            settle();
    }
}

namespace {

// The drags begun while it lives: a QDrag made with a widget as its source (the toolkit's, and
// the label tool's before its drag runner runs it).
struct DragsBegun : QObject {
    DragsBegun() { qApp->installEventFilter(this); }
    ~DragsBegun() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Told while the child is made, before it is a QDrag: looked at once the gesture is over.
        if (e->type() == QEvent::ChildAdded)
            children.emplace_back(static_cast<QChildEvent*>(e)->child());
        // A drag the toolkit let go at once (no window system to run it) goes at the next pump.
        if (e->type() == QEvent::DeferredDelete && qobject_cast<QDrag*>(o))
            ++gone;
        return false;
    }
    int count()
    {
        QCoreApplication::processEvents();
        int n = std::exchange(gone, 0);
        for (const QPointer<QObject>& c : children)
            n += c && qobject_cast<QDrag*>(c.data()) ? 1 : 0;
        children.clear();
        return n;
    }
    std::vector<QPointer<QObject>> children;
    int gone = 0;
};

// Whether the button carries a menu the toolkit opens on a press, and where a press opens it.
std::optional<QPoint> menuPressPoint(const QAbstractButton& b)
{
    if (const auto* push = qobject_cast<const QPushButton*>(&b))
        return push->menu() ? std::optional<QPoint>(b.rect().center()) : std::nullopt;
    const auto* tool = qobject_cast<const QToolButton*>(&b);
    if (!tool || !(tool->menu() || (tool->defaultAction() && tool->defaultAction()->menu())))
        return std::nullopt;
    // A menu of its own arrow: the press lands on the arrow, at the button's far edge.
    return tool->popupMode() == QToolButton::MenuButtonPopup ? QPoint(b.width() - 3, b.height() / 2) : b.rect().center();
}

// A press of the left button at `at` in `w`, a move on with it held well beyond the distance that
// begins a drag, and the release.
void dragGesture(QWidget* w, const QPoint& at)
{
    const QPointer<QWidget> guard(w);
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    for (const int step : {QApplication::startDragDistance() + 2, 3 * QApplication::startDragDistance() + 20}) {
        if (!guard)
            return;
        const QPoint to = at + QPoint(step, step / 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(w, &move);
    }
    if (guard)
        QTest::mouseRelease(w, Qt::LeftButton, {}, at + QPoint(4 * QApplication::startDragDistance(), 0));
}

} // namespace

// Every button that carries a menu in every open window pressed while an output runs (the
// overflow "»" of a narrowed trend window's tool bars and menu bar among them), by the mouse and
// by the key that presses it, and a drag begun from every widget that drags (the label tool's
// text, a selected text): no menu or drag of the toolkit runs a loop inside the output, no drag
// begins, and the output is whole. Each is refused with the tip that another window prints or
// exports.
TEST_F(OutputGate, NoButtonMenuOrDragRunsALoopInsideAnOutput)
{
    openTheWindows();
    frmScrollTime* second = openSecondTrendWindow();
    ASSERT_NE(second, nullptr);
    second->ExecFileCommand(9); // the label tool, its text dragged on its press
    settle();
    labelform* tool = labelform::Loaded();
    ASSERT_NE(tool, nullptr);
    tool->Check1->setChecked(true);
    tool->Check1_Click();
    tool->Text1->setText(QStringLiteral("label"));
    int toolDrags = 0;
    labelform::SetDragRunner([&](QDrag&) { ++toolDrags; });
    const auto runnerBack = qScopeGuard([] { labelform::SetDragRunner({}); });
    // Narrowed, the trend window's tool bars and menu bar end in their overflow buttons.
    second->resize(150, second->height());
    settle();
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        openToolWindows(*second);
        // The parameter list's text of the recorder's options, shown by a middle click on its
        // tool bar.
        auto* options = frmParamList::Instance()->findChild<QPlainTextEdit*>(QStringLiteral("txtSoftOption"));
        ASSERT_NE(options, nullptr);
        if (!options->isVisibleTo(frmParamList::Instance()))
            frmParamList::Instance()->tlbMain_MouseUp(Qt::MiddleButton);
        ASSERT_TRUE(options->isVisible());
        const QString alone = runAlone(o);
        ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
        InsideTheOutput inside;
        const Answers answers(inside);
        DragsBegun drags;
        QStringList pressed, dragged, begun, untold;
        std::set<QString> overflows;
        inside.firstPump = [&] {
            const PopupsClosed closer;
            const std::vector<QPointer<QWidget>> windows = openWindows();
            const WindowsStay stay(windows);
            // That another window prints or exports; on the printing window's own widget, that
            // this window is busy.
            const auto told = [&](const QString& what, const QWidget* window) {
                const QString expected = T(uikit::WindowWork::Runs(window) ? 3330 : 3349);
                if (!QToolTip::isVisible() || QToolTip::text() != expected)
                    untold << what + QStringLiteral(": ") + (QToolTip::isVisible() ? QToolTip::text() : QString());
                QToolTip::hideText();
            };
            for (const QPointer<QWidget>& w : windows) {
                if (!w)
                    continue;
                const QList<QAbstractButton*> found = w->findChildren<QAbstractButton*>();
                const std::vector<QPointer<QAbstractButton>> buttons(found.begin(), found.end());
                for (const QPointer<QAbstractButton>& b : buttons) {
                    if (!b || !b->isVisible() || b->window() != w || !b->isEnabled())
                        continue;
                    const std::optional<QPoint> at = menuPressPoint(*b);
                    if (!at)
                        continue;
                    const QString name = windowName(w) + QStringLiteral(": ") + b->objectName();
                    if (b->objectName().endsWith(QLatin1String("_ext_button")))
                        overflows.insert(b->objectName());
                    QToolTip::hideText();
                    QTest::mousePress(b, Qt::LeftButton, {}, *at);
                    QCoreApplication::processEvents();
                    told(name, w);
                    if (b)
                        QTest::mouseRelease(b, Qt::LeftButton, {}, *at);
                    if (b && b->focusPolicy() != Qt::NoFocus) {
                        QTest::keyClick(b, Qt::Key_Space);
                        told(name + QStringLiteral(" (key)"), w);
                    }
                    pressed << name;
                }
                // The widgets that drag: a selected text, the label tool's text.
                QList<QWidget*> all = w->findChildren<QWidget*>();
                std::vector<QPointer<QWidget>> targets(all.begin(), all.end());
                for (const QPointer<QWidget>& x : targets) {
                    if (!x || !x->isVisible() || x->window() != w)
                        continue;
                    QWidget* from = nullptr;
                    QPoint at;
                    if (auto* text = qobject_cast<QPlainTextEdit*>(x.data())) {
                        if (text->toPlainText().isEmpty())
                            text->setPlainText(QStringLiteral("a selected text"));
                        text->selectAll();
                        from = text->viewport();
                        at = text->cursorRect(QTextCursor(text->document())).center() + QPoint(2, 0);
                    } else if (x == tool->Text1) {
                        from = x;
                        at = QPoint(5, x->height() / 2);
                    }
                    if (!from)
                        continue;
                    const QString name = windowName(w) + QStringLiteral(": ") + x->metaObject()->className();
                    QToolTip::hideText();
                    dragGesture(from, at);
                    QCoreApplication::processEvents();
                    told(name, w);
                    if (drags.count() > 0)
                        begun << name;
                    dragged << name;
                }
            }
        };
        inside.install();
        const QString knocked = run(o);
        platform::setEventPumpHook({});
        ASSERT_TRUE(inside.fired);
        EXPECT_EQ(overflows, std::set<QString>({QStringLiteral("qt_toolbar_ext_button"), QStringLiteral("qt_menubar_ext_button")}));
        EXPECT_GE(pressed.size(), 3) << pressed.join(u'\n').toStdString();
        EXPECT_TRUE(dragged.contains(QStringLiteral("labelform ") + tool->windowTitle() + QStringLiteral(": LabelTextBox")))
            << dragged.join(u'\n').toStdString();
        EXPECT_TRUE(dragged.contains(QStringLiteral("frmParamList ") + frmParamList::Instance()->windowTitle() +
                                     QStringLiteral(": QPlainTextEdit")))
            << dragged.join(u'\n').toStdString();
        EXPECT_TRUE(inside.loops.isEmpty()) << inside.loops.join(u'\n').toStdString();
        EXPECT_TRUE(begun.isEmpty()) << begun.join(u'\n').toStdString();
        EXPECT_EQ(toolDrags, 0);
        EXPECT_TRUE(untold.isEmpty()) << untold.join(u'\n').toStdString();
        EXPECT_TRUE(inside.dialogs.isEmpty()) << inside.dialogs.join(u'\n').toStdString();
        EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
        for (int i = 0; i < 4; ++i)
            settle();
    }
    // With no output running, the label tool's text drags as ever.
    dragGesture(tool->Text1, QPoint(5, tool->Text1->height() / 2));
    EXPECT_EQ(toolDrags, 1);
}
