// The boxes of a work and the work of other windows, through the program's own start-up: a
// question asked while a load's progress window stands comes up in front of it and takes the
// keys; a program that closes during a load shows no further box of it; the screenshot walk
// begins only once the load has ended; a second start's file waits for another window's work.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/waits.h"

#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "platform/seams.h"
#include "shell/ui/screenshots.h"
#include "trend/window/ui/trendcontrols.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

gen::ZtfPlan plan(int records, int startMinute = 0)
{
    return gen::plantPlan(3, records, [](int32_t r, int32_t c) { return 50 + 40 * std::sin((r + 20 * c) / 37.0); }, {},
                          startMinute);
}

class WorkBoxes : public UserRoadTest {
protected:
    QString trendHandOff() const { return G.AppFolders[4] + QStringLiteral("D_Click.ini"); }
    // A fresh program's session: no hand-off left by the one before.
    void freshSession()
    {
        TearDown();
        SetUp();
        QFile::remove(trendHandOff());
    }
    static void pumpLikeTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static frmSplash* busyWindow(int w) { return qobject_cast<frmSplash*>(MainSUB::ProgressWindows[w].data()); }
};

} // namespace

// Cancel pressed in the progress window of a load: the question whether to cancel stands in
// front of the progress window (made transient for it before it shows, so the window manager
// stacks it above, whatever order the two windows kept on top are mapped in) and has the keys:
// Return, typed into the window that has the focus, answers it, and the load is cancelled.
TEST_F(WorkBoxes, TheCancelQuestionStandsInFrontOfTheBusyWindowAndTakesTheKeys)
{
    const QString data = ztf(QStringLiteral("plant.ztf"), plan(240));
    bool pressed = false;
    QStringList asked;
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        if (frmSplash* busy = busyWindow(1); !pressed && busy && busy->isVisible() && busy->Command1->isVisible()) {
            pressed = true;
            busy->Command1->click();
        }
    });
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    platform::ScopedModalHandler answer([&](QDialog& d) {
        auto* box = dynamic_cast<frmMessageBox*>(&d);
        if (!box)
            return 0;
        asked << box->MessageLabel()->text();
        frmSplash* busy = busyWindow(1);
        EXPECT_TRUE(busy && busy->isVisible()) << "the progress window stands";
        EXPECT_NE(box->windowHandle(), nullptr);
        if (busy && box->windowHandle()) {
            EXPECT_EQ(box->windowHandle()->transientParent(), busy->windowHandle()) << "in front of the progress window";
        }
        (void)QTest::qWaitFor([box] { return QGuiApplication::focusWindow() == box->windowHandle(); },
                              testsupport::kWaitMs);
        EXPECT_EQ(QGuiApplication::focusWindow(), box->windowHandle()) << "the question has the keys";
        EXPECT_EQ(box->focusWidget(), box->Button(0));
        if (QWindow* keys = QGuiApplication::focusWindow())
            QTest::keyClick(keys, Qt::Key_Return);
        return 0;
    });
    openLikeAUser({data});
    platform::setEventPumpHook({});
    ASSERT_TRUE(pressed);
    ASSERT_EQ(asked, QStringList{etc::GetMessageText(ScrollTM::kCancelLoadText)});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 0) << "Return answered the question: the load was cancelled";
    EXPECT_EQ(busyWindow(1), nullptr);
}

// The file dialog, the colour dialog and a dialog of the program's own asked while a progress
// window stands come up in front of it too; one asked with no progress window standing, from the
// window the user works in, keeps its own window's stacking.
TEST_F(WorkBoxes, EveryDialogAskedWhileAProgressWindowStandsComesUpInFrontOfIt)
{
    frmMain* m = openLikeAUser({});
    ASSERT_NE(m, nullptr);
    // Each dialog's transient parent, and the window it was made for.
    std::vector<std::pair<QWindow*, QWindow*>> parents;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        QWindow* own = d.parentWidget() ? d.parentWidget()->window()->windowHandle() : nullptr;
        parents.emplace_back(d.windowHandle() ? d.windowHandle()->transientParent() : nullptr, own);
        return int(QDialog::Rejected);
    });
    const auto askAll = [&] {
        parents.clear();
        platform::FileDialogRequest r;
        r.caption = QStringLiteral("Open");
        r.folder = tmp.path();
        platform::runFileDialog(m, r);
        platform::runColorDialog(m, Qt::red);
        Message::ShowMessage(Message::MsgWarning, QStringLiteral("a warning of the work"));
        ASSERT_EQ(parents.size(), 3u);
    };
    G.CurrentGroupNo = 1;
    etc::ShowBusyWindow(-1, 1, -1, 1);
    QPointer<frmSplash> busy = busyWindow(1);
    ASSERT_TRUE(busy && busy->isVisible());
    askAll();
    for (const auto& [transient, own] : parents) {
        EXPECT_EQ(transient, busy->windowHandle());
        EXPECT_NE(own, busy->windowHandle()) << "the dialog stays a dialog of the window that asked";
    }
    etc::ShowBusyWindow(0, 1, 0, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(busy.isNull() || !busy->isVisible());
    // The user gives the commands in the main window.
    m->activateWindow();
    (void)QTest::qWaitFor([m] { return QApplication::activeWindow() == m; }, testsupport::kWaitMs);
    ASSERT_EQ(QApplication::activeWindow(), m);
    askAll();
    for (const auto& [transient, own] : parents) {
        EXPECT_NE(own, nullptr);
        EXPECT_EQ(transient, own) << "no progress window: over the window that asked";
    }
}

// The main window closed at any pump of a load whose files' check notice is on: the program
// ends and no box of the load comes, also after the load's last question (the notice that the
// files were verified, which an undisturbed load shows).
TEST_F(WorkBoxes, AProgramThatClosesDuringALoadShowsNoFurtherBoxOfIt)
{
    const QString data = ztf(QStringLiteral("plant.ztf"), plan(60));
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    // The load undisturbed counts its pumps; then the close falls at each of the last two (the
    // load's end, after its last cancel poll).
    std::vector<int> moments{0};
    int total = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        const int at = moments[i];
        SCOPED_TRACE(at == 0 ? std::string("undisturbed") : "closed at pump " + std::to_string(at));
        freshSession();
        G.MsgShow = 0;
        Boxes boxes;
        int pumps = 0;
        platform::setEventPumpHook([&] {
            frmMain* closing = ++pumps == at ? frmMain::Instance() : nullptr;
            if (closing)
                closing->close();
            pumpLikeTheLoop();
        });
        openLikeAUser({data});
        for (int i = 0; i < 12; ++i)
            pumpLikeTheLoop();
        platform::setEventPumpHook({});
        if (at == 0) {
            total = pumps;
            ASSERT_GE(total, 1);
            for (const int later : {total - 1, total})
                if (later > moments.back())
                    moments.push_back(later);
            (void)QTest::qWaitFor([&boxes] { return !boxes.texts.isEmpty(); }, testsupport::kWaitMs);
            EXPECT_EQ(boxes.texts, QStringList{Common::GetLangText(579)}) << "verified";
            continue;
        }
        if (frmMain* m = frmMain::Instance()) // the close came after the load
            m->close();
        for (int i = 0; i < 12; ++i)
            pumpLikeTheLoop();
        (void)QTest::qWaitFor([] { return frmMain::Instance() == nullptr; }, testsupport::kWaitMs);
        EXPECT_EQ(frmMain::Instance(), nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        if (HasFailure())
            return;
    }
}

// The screenshot walk begins once trend window 1's load has ended: not while the box the load
// ends with stands (the window's data are in, its commands not given back yet).
TEST_F(WorkBoxes, TheWalkBeginsOnceTheLoadHasEnded)
{
    const QString data = ztf(QStringLiteral("plant.ztf"), plan(60));
    G.MsgShow = 0;
    bool seen = false;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        auto* box = dynamic_cast<frmMessageBox*>(&d);
        if (!box)
            return 0;
        seen = true;
        frmScrollTime* f = ExistingTrendWindow(1);
        EXPECT_TRUE(f && f->Data().RecordCount > 0) << "the data are in";
        EXPECT_FALSE(screenshots::TrendWindowAtRest());
        box->Button(0)->click();
        return 0;
    });
    openLikeAUser({data});
    ASSERT_TRUE(seen);
    EXPECT_TRUE(screenshots::TrendWindowAtRest());
}

// A second start's file handed over while trend window 1 saves a view (its packing lets events
// run, and the hand-off poll runs in them): the file waits until the save has ended, then opens
// in a window of its own, and the box its load ends with comes after the save, not inside it.
TEST_F(WorkBoxes, ASecondStartsFileWaitsForAViewSave)
{
    const QString data = ztf(QStringLiteral("plant.ztf"), plan(240));
    const QString second = ztf(QStringLiteral("second.ztf"), plan(60, 30));
    const QString view = tmp.path(QStringLiteral("plant.vdb"));
    frmMain* m = openLikeAUser({data});
    ASSERT_NE(m, nullptr);
    QPointer<frmScrollTime> f = ExistingTrendWindow(1);
    ASSERT_TRUE(f);
    G.MsgShow = 0;
    QStringList boxesInTheSave, boxesAfter;
    platform::ScopedModalHandler answer([&](QDialog& d) {
        auto* box = dynamic_cast<frmMessageBox*>(&d);
        if (!box)
            return 0;
        (f && f->ChartHeld(false) ? boxesInTheSave : boxesAfter) << box->MessageLabel()->text();
        box->Button(0)->click();
        return 0;
    });
    int pumps = 0;
    bool handed = false;
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        if (!f || !f->ChartHeld(false))
            return;
        ++pumps;
        if (!handed) {
            handed = true;
            testutil::writeFile(trendHandOff(), ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + second +
                                                 "\r\nSTART=0\r\nSTARTMSEC=0\r\n")
                                                    .toUtf8());
        }
        m->timDoubleClick_Timer(); // the poll's tick inside the save
        for (int i = 0; i < 3; ++i)
            pumpLikeTheLoop();
        EXPECT_EQ(ExistingTrendWindow(2), nullptr) << "nothing opens inside the save";
    });
    saveByCommand(*f, view);
    platform::setEventPumpHook({});
    ASSERT_TRUE(handed);
    EXPECT_FALSE(QFileInfo::exists(trendHandOff())) << "taken at once";
    EXPECT_TRUE(QFileInfo::exists(view));
    (void)testsupport::stepUntil([] { return ExistingTrendWindow(2) && ExistingTrendWindow(2)->Data().RecordCount > 0; },
                                 [m] { m->timDoubleClick_Timer(); });
    frmScrollTime* opened = ExistingTrendWindow(2);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Data().RecordCount, 60);
    EXPECT_TRUE(boxesInTheSave.isEmpty()) << qPrintable(boxesInTheSave.join(u'|'));
    (void)QTest::qWaitFor([&boxesAfter] { return !boxesAfter.isEmpty(); }, testsupport::kWaitMs);
    EXPECT_EQ(boxesAfter, QStringList{Common::GetLangText(579)});
}
