// Every box and dialog comes up in front of the window the user looks at, and active, whoever
// asks it and whenever, through the program's own registration: a notice kept during a work and
// told after it, with no window active (the progress window has just gone), stands over the window
// in front by the order the windows came to the front (the window manager's stacking order where it
// publishes one), not the order they were made; a notice asked by a window's own steps inside
// another work's pump keeps that window; the waiting Options dialog stands in front too; at the
// program's end the kept notices are told before the close's own, each over a window; the box of a
// hand-off that finds no free trend window, handed over during a data list's PDF, stands in front
// of the data list the user looks at.
#include "tests/datalist/outputfixture.h"
#include "tests/datalist/listplan.h"
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/testutil.h"
#include "tests/support/waits.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/placement.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmOptions.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace {

using testsupport::kWaitMs;

// What a dialog shown was, the window it goes with, the window it stands in front of, and whether
// it had the keys as it stood.
struct Shown {
    QString text;
    QPointer<QWidget> owner;
    QWindow* inFrontOf = nullptr;
    bool active = false;
};

struct ShownDialogs {
    std::vector<Shown> shown;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        // The window system gives it the keys in its own time.
        (void)QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }, kWaitMs);
        auto* box = qobject_cast<frmMessageBox*>(&d);
        shown.push_back({box ? box->MessageLabel()->text() : QString::fromLatin1(d.metaObject()->className()),
                         d.parentWidget() ? d.parentWidget()->window() : nullptr,
                         d.windowHandle() ? d.windowHandle()->transientParent() : nullptr,
                         QApplication::activeWindow() == &d});
        d.reject();
        return int(QDialog::Rejected);
    }};
};

class BoxesInFront : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        platform::setEventPumpHook({});
        platform::setWindowStackingSource({});
        platform::setWriteFault({});
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        windows.clear();
        MainRoadTest::TearDown();
    }
    // Windows A, B and C, made and shown in that order.
    void makeWindows()
    {
        for (const char* name : {"A", "B", "C"}) {
            auto* w = new QWidget;
            w->setWindowTitle(QString::fromLatin1(name));
            w->resize(200, 100);
            w->show();
            windows.emplace_back(w);
        }
        settle();
    }
    static void activate(QWidget& w)
    {
        w.raise();
        w.activateWindow();
        (void)QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, kWaitMs);
        ASSERT_EQ(QApplication::activeWindow(), &w);
    }
    // No window of the program has the keys, as when the progress window of a work that had them
    // has just gone.
    static void noWindowActive()
    {
        {
            QWidget passing;
            passing.resize(100, 50);
            passing.show();
            activate(passing);
        }
        (void)QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, kWaitMs);
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
    }
    // Runs `inside` from inside the pump of a work of `worker`; the work ends with no window
    // active, as its progress window goes.
    static void duringAWork(QWidget& worker, const std::function<void()>& inside)
    {
        const uikit::WindowWork work(worker);
        const platform::AskingWindow asking(&worker); // the work's own boxes stand on it
        platform::setEventPumpHook([&] {
            QCoreApplication::processEvents();
            inside();
        });
        platform::EventPump().pump();
        platform::setEventPumpHook({});
        noWindowActive();
    }
    // Made here; the program's end deletes the one whose work it stops.
    std::vector<QPointer<QWidget>> windows;
};

} // namespace

// A notice asked during another window's work with no asking window, told after the work when no
// window is active: over the window that came to the front last (each of the three in turn,
// whatever order they were made in), or the one the window manager stacks highest where it
// publishes its order; in front of it and active.
TEST_F(BoxesInFront, AKeptNoticeWithNoAskingWindowComesUpOverTheWindowInFront)
{
    makeWindows();
    QWidget worker;
    const auto id = [this](int i) { return windows[size_t(i)]->winId(); };
    const struct {
        const char* name;
        int last;       // the window activated last
        int stackedTop; // the window the window manager stacks highest; -1: it publishes no order
    } cases[] = {
        {"A activated last", 0, -1}, {"B activated last", 1, -1}, {"C activated last", 2, -1},
        {"C activated last, the window manager stacks A highest", 2, 0},
        {"A activated last, the window manager stacks B highest", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stackedTop < 0) {
            platform::setWindowStackingSource({});
        } else {
            std::vector<WId> order;
            for (int i = 0; i < 3; ++i)
                if (i != c.stackedTop)
                    order.push_back(id(i));
            order.push_back(id(c.stackedTop));
            platform::setWindowStackingSource([order] { return std::optional<std::vector<WId>>(order); });
        }
        activate(*windows[size_t(c.last)]);
        ShownDialogs dialogs;
        duringAWork(worker, [] { Message::ShowMessage(Message::MsgWarning, QStringLiteral("kept")); });
        ASSERT_TRUE(dialogs.shown.empty());
        for (int i = 0; i < 4; ++i)
            settle();
        (void)QTest::qWaitFor([&dialogs] { return !dialogs.shown.empty(); }, kWaitMs);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        QWidget* front = windows[size_t(c.stackedTop < 0 ? c.last : c.stackedTop)];
        EXPECT_EQ(dialogs.shown[0].owner, front) << "over " << front->windowTitle().toStdString();
        EXPECT_EQ(dialogs.shown[0].inFrontOf, front->windowHandle());
        EXPECT_TRUE(dialogs.shown[0].active);
    }
}

// A notice that a window's own steps ask (under its AskingWindow) inside another window's work
// is kept over that window and told over it, in front of the window the user looks at; the work's
// own AskingWindow, held outside its pump, names no window for what its events ask.
TEST_F(BoxesInFront, AKeptNoticeKeepsTheWindowThatAskedItThroughShowMessage)
{
    makeWindows();
    QWidget& a = *windows[0];
    QWidget& c = *windows[2];
    activate(c);
    ShownDialogs dialogs;
    duringAWork(a, [&] {
        {
            const platform::AskingWindow asking(windows[1].data());
            Message::ShowMessage(Message::MsgWarning, QStringLiteral("asked by B"));
        }
        Message::ShowMessage(Message::MsgWarning, QStringLiteral("asked by an event"));
    });
    for (int i = 0; i < 4; ++i)
        settle();
    (void)QTest::qWaitFor([&dialogs] { return dialogs.shown.size() >= 2; }, kWaitMs);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("asked by B"));
    EXPECT_EQ(dialogs.shown[0].owner, windows[1].data());
    EXPECT_EQ(dialogs.shown[0].inFrontOf, c.windowHandle()) << "in front of the window in front, C";
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("asked by an event"));
    EXPECT_NE(dialogs.shown[1].owner, &a) << "not the work's window";
    EXPECT_EQ(dialogs.shown[1].inFrontOf, c.windowHandle());
    EXPECT_TRUE(dialogs.shown[0].active);
    EXPECT_TRUE(dialogs.shown[1].active);
}

// Options asked from the main window during a work waits for its end, and then comes up with no
// window active: in front of the window in front (C, shown and activated after the main window),
// not only of the main window it belongs to; active.
TEST_F(BoxesInFront, TheWaitingOptionsDialogComesUpInFrontOfTheWindowInFront)
{
    frmMain* m = openLikeAUser({});
    ASSERT_NE(m, nullptr);
    makeWindows();
    activate(*windows[2]);
    ShownDialogs dialogs;
    duringAWork(*windows[0], [m] { m->ExecToolbarCommand(6); });
    ASSERT_TRUE(dialogs.shown.empty()) << "it waits for the work";
    for (int i = 0; i < 6; ++i)
        settle();
    (void)QTest::qWaitFor([&dialogs] { return !dialogs.shown.empty(); }, kWaitMs);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("frmOptions"));
    EXPECT_EQ(dialogs.shown[0].owner, m);
    EXPECT_EQ(dialogs.shown[0].inFrontOf, windows[2]->windowHandle());
    EXPECT_TRUE(dialogs.shown[0].active);
}

// The main window closed from inside a work's pump, with notices kept by that work's events and
// a file of the close itself that cannot be written: the kept notices are told first, in the order
// asked, each over a window (the one that asked where it stands), then the close's own notice.
TEST_F(BoxesInFront, AtTheProgramsEndKeptNoticesAreToldFirstInTheOrderAskedEachOverAWindow)
{
    frmMain* m = openLikeAUser({});
    ASSERT_NE(m, nullptr);
    makeWindows();
    QWidget& b = *windows[1];
    const QString placement = etc::WindowPlacementPath(0);
    const QString reason = QStringLiteral("No space left on device");
    platform::setWriteFault([placement, reason](const QString& path) { return path == placement ? reason : QString(); });
    ShownDialogs dialogs;
    const auto ending = qScopeGuard([] { platform::SetProgramEnding(false); });
    bool closed = false;
    duringAWork(*windows[0], [&] {
        if (closed)
            return;
        closed = true;
        Message::ShowMessage(Message::MsgWarning, QStringLiteral("first kept"));
        Message::ShowMessageOver(&b, Message::MsgInformation, QStringLiteral("second kept"));
        ASSERT_TRUE(dialogs.shown.empty());
        m->close();
    });
    for (int i = 0; i < 6; ++i)
        settle();
    // The close's own notice, and then the program's end.
    const QPointer<frmMain> main(m);
    (void)QTest::qWaitFor([&] { return dialogs.shown.size() >= 3 && main.isNull(); }, kWaitMs);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("first kept"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("second kept"));
    EXPECT_TRUE(dialogs.shown[2].text.contains(reason)) << dialogs.shown[2].text.toStdString();
    EXPECT_NE(dialogs.shown[0].owner, nullptr) << "over a window";
    EXPECT_EQ(dialogs.shown[1].owner, &b);
}

namespace {

// No window of the program has the keys, as when the progress window of a work has just gone:
// a passing window takes them and goes with them.
void noWindowActiveNow()
{
    {
        QWidget passing;
        passing.resize(100, 50);
        passing.show();
        passing.activateWindow();
        (void)QTest::qWaitFor([&passing] { return QApplication::activeWindow() == &passing; }, kWaitMs);
        ASSERT_EQ(QApplication::activeWindow(), &passing);
    }
    (void)QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, kWaitMs);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
}

// The data list of trend window 1 in front; `path` handed over by a second start while the list
// writes its PDF (taken then by the main window's timer, opened once the output has ended); after
// the output no window is active as the timer opens the hand-off, and `told` (what the hand-off
// brings) is waited for. What the output wrote.
class TimersBox : public outputtest::OutputFixture {
protected:
    QString handOverDuringThePdf(const QString& path, ShownDialogs& dialogs, const std::function<bool()>& told)
    {
        frmMain* m = frmMain::Instance();
        QWidget* dataList = list();
        dataList->raise();
        dataList->activateWindow();
        (void)QTest::qWaitFor([dataList] { return QApplication::activeWindow() == dataList; }, kWaitMs);
        EXPECT_EQ(QApplication::activeWindow(), dataList) << activeName();
        bool handedOver = false;
        size_t shownInside = 0;
        platform::setEventPumpPeriod(std::chrono::milliseconds(0));
        platform::setEventPumpHook([&] {
            QCoreApplication::processEvents();
            if (handedOver || !uikit::WindowWork::AnyRuns())
                return;
            handedOver = true;
            testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                                ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + path +
                                 "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                    .toUtf8());
            m->timDoubleClick_Timer(); // taken now, opened once the output has ended
            shownInside = dialogs.shown.size() + size_t(notices().size());
        });
        const QString written = run(outputtest::kOutputs[1]);
        platform::setEventPumpHook({});
        EXPECT_TRUE(handedOver);
        EXPECT_EQ(shownInside, 0u) << "no box inside the output";
        EXPECT_FALSE(QFileInfo::exists(G.AppFolders[4] + QStringLiteral("D_Click.ini"))) << "the file was taken";
        noWindowActiveNow();
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
        m->timDoubleClick_Timer();
        for (int i = 0; i < 4; ++i)
            settle();
        (void)QTest::qWaitFor(told, kWaitMs);
        return written;
    }
    // The window that has the keys, for a failure's message.
    static std::string activeName()
    {
        const QWidget* w = QApplication::activeWindow();
        return w ? std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"" : "none";
    }
    // The trend windows' notices that stand (modeless, not answered by the test's handler).
    static std::vector<QWidget*> notices()
    {
        std::vector<QWidget*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TrendNotice") && top->isVisible())
                out.push_back(top);
        return out;
    }
};

} // namespace

// Ten trend windows open, the data list of the first in front; a file handed over by a second
// start while the list writes its PDF waits for the output, and once it has ended, with no window
// active, the hand-off finds no free trend window: its box, from the main window's timer, comes up
// in front of the data list (not under it, over whichever window was made last), and active.
TEST_F(TimersBox, TheBoxOfAHandOffThatFindsNoFreeTrendWindowComesUpInFrontOfTheWindowInFront)
{
    openTheWindows();
    frmMain* m = frmMain::Instance();
    ASSERT_NE(m, nullptr);
    // Its ticks are given here, one at a time, so that none comes between the output's end and
    // the moment no window is active.
    m->timDoubleClick->stop();
    QByteArray nine;
    for (int k = 2; k <= kWindowCount; ++k)
        nine += "FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" +
                ztf(QStringLiteral("w%1.ztf").arg(k), listPlan(2, 60, [k](int32_t r, int32_t c) {
                        return gen::fixedSample(30 + k + (r + c) % 7);
                    })).toUtf8() +
                "\r\nSTART=0\r\nSTARTMSEC=0\r\n";
    testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"), nine);
    auto filled = [] {
        int n = 0;
        for (int w = 1; w <= kWindowCount; ++w)
            if (const frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
                n += f->isVisible() && f->Data().RecordCount > 0;
        return n;
    };
    {
        const Boxes loadNotices;
        // Every load over, and the last hand-off's window brought to the front by the main
        // window's timer (half a second after it opened): nothing left to take the front from the
        // data list later.
        const auto idle = [m] {
            for (int w = 1; w <= kWindowCount; ++w)
                if (TrendData(w).LoadIdle != -1)
                    return false;
            return !uikit::WindowWork::AnyRuns() && !m->Timer2->isActive();
        };
        (void)testsupport::stepUntil([&] { return filled() == kWindowCount && idle(); },
                                     [m] { m->timDoubleClick_Timer(); }, 60000);
    }
    ASSERT_EQ(filled(), kWindowCount);
    QWidget* dataList = list();
    ASSERT_NE(dataList, nullptr);
    ShownDialogs dialogs;
    const QString late = ztf(QStringLiteral("late.ztf"), listPlan(2, 60, [](int32_t r, int32_t) {
                                 return gen::fixedSample(40 + r % 5);
                             }));
    const QString written = handOverDuringThePdf(late, dialogs, [&dialogs] { return !dialogs.shown.empty(); });
    EXPECT_FALSE(written.startsWith(u'(')) << written.toStdString();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(Common::GetLangText(3276) + u'\n')) << dialogs.shown[0].text.toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.endsWith(QDir::toNativeSeparators(late))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].inFrontOf, dataList->windowHandle())
        << "in front of "
        << (dialogs.shown[0].inFrontOf ? dialogs.shown[0].inFrontOf->title().toStdString() : std::string("nothing"));
    EXPECT_TRUE(dialogs.shown[0].active);
}

// A file handed over during the data list's PDF that is not there: once the output has ended, the
// hand-off's notice naming it (a notice of its own, kept up while loads and hand-offs go on, with
// no window to go with) comes up in front of the data list, the window in front, and active.
TEST_F(TimersBox, TheNoticeOfAHandOffsFileThatIsNotThereComesUpInFrontOfTheWindowInFront)
{
    openTheWindows();
    frmMain* m = frmMain::Instance();
    ASSERT_NE(m, nullptr);
    m->timDoubleClick->stop();
    QWidget* dataList = list();
    ASSERT_NE(dataList, nullptr);
    ShownDialogs dialogs;
    const QString missing = tmp.path(QStringLiteral("gone.ztf"));
    handOverDuringThePdf(missing, dialogs, [] { return !notices().empty(); });
    EXPECT_TRUE(dialogs.shown.empty());
    const std::vector<QWidget*> shown = notices();
    ASSERT_EQ(shown.size(), 1u);
    QWidget* notice = shown[0];
    QStringList texts;
    for (const QLabel* l : notice->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.join(u'|').contains(QDir::toNativeSeparators(missing))) << texts.join(u'|').toStdString();
    ASSERT_NE(notice->windowHandle(), nullptr);
    EXPECT_EQ(notice->windowHandle()->transientParent(), dataList->windowHandle())
        << "in front of "
        << (notice->windowHandle()->transientParent() ? notice->windowHandle()->transientParent()->title().toStdString()
                                                      : std::string("nothing"));
    (void)QTest::qWaitFor([notice] { return QApplication::activeWindow() == notice; }, kWaitMs);
    EXPECT_EQ(QApplication::activeWindow(), notice);
}
