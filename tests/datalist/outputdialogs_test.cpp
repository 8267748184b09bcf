// While a window prints or exports and lets events run, the main window's commands that ask in a
// modal dialog (the trend window's group chooser, the audit command's chooser, Options, the
// version box) come through that output's pump: a dialog opened there stood over the output and
// held it still until it closed. Each waits: the tip at the pointer and the hint bar say so at
// once, no dialog opens inside the output, the output goes on and ends as a run left alone ends,
// and the command's dialog comes up once the output is over. Through the program's own start,
// hooks and windows, with the clicks fired from inside the output's pumps. And the hint bar
// shows each of its texts whole in both languages.
#include "tests/datalist/outputfixture.h"
#include "tests/support/waits.h"

#include "alarmaudit/ui/dlgAuditGroup.h"
#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "common/printsettings.h"
#include "common/ui/windowwork.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmItiran.h"
#include "parameters/ui/frmParamList.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/dlgGName.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmMain.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScopeGuard>
#include <QThread>
#include <QToolBar>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using ScrollTM::ExistingTrendWindow;
using outputtest::Dialog;
using outputtest::Drawn;
using outputtest::kOutputs;
using outputtest::Of;
using outputtest::Output;

namespace {

// The main window's commands that ask in a modal dialog, and the dialog each asks in.
struct Command {
    int button;
    const char* dialog;
};
const Command kCommands[] = {{1, "dlgGName"}, {3, "dlgAuditGroup"}, {6, "frmOptions"}, {10, "VersionForm"}};

class OutputDialogs : public outputtest::OutputFixture {};

// What the main window's command `button` says while it waits for output `of`: the audit
// command, which reads the audit group's store, that it waits for the group's output; any
// other, by the name its button gives it, that it waits for a window's output.
QString waitText(int button, Of of)
{
    if (button == 3 && of == Of::AuditGroup)
        return Common::GetLangText(3331);
    const QString name = Common::GetLangText(3373).arg(frmMain::Instance()->Buttons[size_t(button)].Tag);
    return Common::GetLangText(3371).arg(name);
}

QString nameOf(QDialog& d)
{
    if (dynamic_cast<dlgGName*>(&d))
        return QStringLiteral("dlgGName");
    if (dynamic_cast<dlgAuditGroup*>(&d))
        return QStringLiteral("dlgAuditGroup");
    if (dynamic_cast<frmOptions*>(&d))
        return QStringLiteral("frmOptions");
    if (dynamic_cast<VersionForm*>(&d))
        return QStringLiteral("VersionForm");
    return QString::fromLatin1(d.metaObject()->className());
}

// Answers the output's own box ("The operation is complete.") and cancels every other dialog,
// each kept in `dialogs` with whether it opened inside a window's work.
platform::ModalHandler cancelling(std::vector<Dialog>& dialogs)
{
    return [&dialogs](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            box->Button(0)->click(); // "The operation is complete."
            return 0;
        }
        dialogs.push_back({nameOf(d), uikit::WindowWork::AnyRuns()});
        d.reject(); // Cancel: the command asks nothing more
        return int(QDialog::Rejected);
    };
}

} // namespace

// Each command of the table fired from inside each output's pump (the output's progress up): no
// dialog opens inside the output, the tip and the hint bar say at once that the command runs once
// the output has ended, the output goes on to its end and its file is the one a run left alone
// writes; then the command's own dialog comes up, once. The tip and the hint bar are drawn before
// the output goes on, not at its next pump.
TEST_F(OutputDialogs, AMainWindowCommandThatAsksInADialogWaitsForTheOutput)
{
    openTheWindows();
    frmMain* m = frmMain::Instance();
    ASSERT_NE(m, nullptr);
    // Every step of the work lets events run, however fast the machine writes it.
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    std::vector<Dialog> dialogs;
    platform::ScopedModalHandler answers(cancelling(dialogs));
    for (const Output& o : kOutputs) {
        SCOPED_TRACE(o.name);
        const QString alone = run(o);
        ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
        for (const Command& c : kCommands) {
            SCOPED_TRACE("command " + std::to_string(c.button));
            dialogs.clear();
            QToolTip::hideText();
            int pumps = 0, pumpsAfter = 0;
            QString tip, hint;
            bool tipDrawn = false, hintDrawn = false;
            platform::setEventPumpHook([&] {
                QCoreApplication::processEvents();
                if (pumps > 0)
                    ++pumpsAfter;
                if (pumps > 0 || !uikit::WindowWork::AnyRuns() || ++pumps != 1)
                    return;
                {
                    const Drawn drawn(m->HintText);
                    m->Buttons[size_t(c.button)].action->trigger();
                    tipDrawn = drawn.tip;
                    hintDrawn = drawn.bar;
                }
                tip = QToolTip::isVisible() ? QToolTip::text() : QString();
                hint = m->HintText->text();
            });
            const QString knocked = run(o);
            platform::setEventPumpHook({});
            ASSERT_EQ(pumps, 1) << "the output let events run";
            EXPECT_GE(pumpsAfter, 1) << "the output went on after the click";
            for (const Dialog& d : dialogs)
                EXPECT_FALSE(d.insideTheOutput) << "opened inside the output: " << d.name.toStdString();
            const QString waits = waitText(c.button, o.of);
            EXPECT_TRUE(waits.contains(c.button == 3 && o.of == Of::AuditGroup ? QStringLiteral("audit")
                                                                               : m->Buttons[size_t(c.button)].Tag))
                << "names the command: " << waits.toStdString();
            EXPECT_EQ(tip, waits) << "the tip at once";
            EXPECT_EQ(hint, waits) << "the hint bar at once";
            EXPECT_TRUE(tipDrawn && hintDrawn) << "drawn before the output goes on, not at its next pump";
            EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
            for (int i = 0; i < 5; ++i)
                settle();
            (void)QTest::qWaitFor([&dialogs] { return !dialogs.empty(); }, testsupport::kWaitMs);
            ASSERT_EQ(dialogs.size(), 1u) << "the command ran once the output had ended";
            EXPECT_EQ(dialogs.front().name.toStdString(), c.dialog);
            EXPECT_TRUE(m->HintText->text().isEmpty()) << "nothing waits any more";
        }
    }
    // With no output running the commands ask at once, as before.
    dialogs.clear();
    m->Buttons[6].action->trigger();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().name.toStdString(), "frmOptions");
}

// A window that the window system activates only as a waiting command's tip comes up takes the
// tip down (the toolkit hides a tip at any activation): the tip is up all the same when the click
// returns, the output going on at once, and the command runs once the output has ended.
TEST_F(OutputDialogs, AWaitingCommandsTipTakenDownAsItComesUpIsUpWhenTheClickReturns)
{
    openTheWindows();
    frmMain* m = frmMain::Instance();
    ASSERT_NE(m, nullptr);
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    std::vector<Dialog> dialogs;
    platform::ScopedModalHandler answers(cancelling(dialogs));
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, testsupport::kWaitMs));
    QString tip;
    bool fired = false;
    platform::setEventPumpHook([&] {
        QCoreApplication::processEvents();
        if (fired || !uikit::WindowWork::AnyRuns())
            return;
        fired = true;
        QCoreApplication::postEvent(m, new QEvent(QEvent::WindowActivate));
        m->Buttons[6].action->trigger();
        tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    });
    run(kOutputs[1]);
    platform::setEventPumpHook({});
    ASSERT_TRUE(fired) << "the output let events run";
    EXPECT_EQ(tip.toStdString(), waitText(6, Of::DataList).toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&dialogs] { return !dialogs.empty(); }, testsupport::kWaitMs));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().name.toStdString(), "frmOptions");
    EXPECT_FALSE(dialogs.front().insideTheOutput);
}

// Several commands fired from inside one output's pump, the audit command first (its wait is what
// the others' tips said), then Options, the version box and Options again: each tip names the
// command's own wait, the hint bar names every waiting command in the order given, the output
// goes on and writes what a run left alone writes. Once it has ended each command's dialog comes
// up once, in the order given, none inside the output and each only once the one before has
// closed (a user takes a moment over each, its loop running meanwhile). And the program's close
// while a waiting command's dialog stands: nothing that waits runs after it.
TEST_F(OutputDialogs, WaitingCommandsRunOnceEachInTheOrderGiven)
{
    openTheWindows();
    frmMain* m = frmMain::Instance();
    ASSERT_NE(m, nullptr);
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    std::vector<Dialog> dialogs;
    int standing = 0;
    bool overAnother = false;
    std::function<void()> whileOpen;
    platform::ScopedModalHandler answers([&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            box->Button(0)->click(); // "The operation is complete."
            return 0;
        }
        dialogs.push_back({nameOf(d), uikit::WindowWork::AnyRuns()});
        overAnother = overAnother || standing > 0;
        ++standing;
        if (whileOpen)
            std::exchange(whileOpen, {})();
        QEventLoop loop;
        QTimer::singleShot(30, &loop, &QEventLoop::quit);
        loop.exec();
        --standing;
        d.reject();
        return int(QDialog::Rejected);
    });
    const int given[] = {3, 6, 10, 6};
    // Fires `buttons` by the toolbar from the output's first pump; the tip and the hint bar after
    // each, and after the last the hint bar where no button is under the pointer and over each
    // button.
    QStringList tips, hints, overButtons;
    QString resting;
    const auto fireInThePump = [&](std::vector<int> buttons) {
        tips.clear();
        hints.clear();
        overButtons.clear();
        platform::setEventPumpHook([&, buttons = std::move(buttons), fired = false]() mutable {
            QCoreApplication::processEvents();
            if (fired || !uikit::WindowWork::AnyRuns())
                return;
            fired = true;
            for (const int b : buttons) {
                QToolTip::hideText();
                m->Buttons[size_t(b)].action->trigger();
                tips << (QToolTip::isVisible() ? QToolTip::text() : QString());
                hints << m->HintText->text();
            }
            resting = m->RestingHint();
            for (const int b : buttons) {
                const QRect at = m->Toolbar1->widgetForAction(m->Buttons[size_t(b)].action)->geometry();
                m->ShowButtonHint(at.center().x(), at.center().y());
                overButtons << m->HintText->text();
            }
        });
    };
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        dialogs.clear();
        const QString alone = run(o);
        ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
        dialogs.clear();
        overAnother = false;
        fireInThePump({3, 6, 10, 6});
        const QString knocked = run(o);
        platform::setEventPumpHook({});
        ASSERT_EQ(tips.size(), 4);
        ASSERT_EQ(overButtons.size(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("click " + std::to_string(i + 1));
            const std::string own = waitText(given[i], o.of).toStdString();
            EXPECT_EQ(tips[i].toStdString(), own) << "the tip";
            EXPECT_EQ(hints[i].toStdString(), own) << "the hint bar at the click";
            EXPECT_EQ(overButtons[i].toStdString(), own) << "the hint bar over the command's button";
        }
        EXPECT_EQ(resting.toStdString(), Common::GetLangText(3372).arg(3).toStdString())
            << "the hint bar elsewhere: three commands wait, the one given twice once";
        EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
        ASSERT_TRUE(runUntil([&] { return dialogs.size() >= 3 && standing == 0; }));
        for (int i = 0; i < 10; ++i)
            pumpLikeTheLoop();
        std::vector<std::string> names;
        for (const Dialog& d : dialogs) {
            names.push_back(d.name.toStdString());
            EXPECT_FALSE(d.insideTheOutput) << "opened inside the output: " << d.name.toStdString();
        }
        EXPECT_EQ(names, (std::vector<std::string>{"dlgAuditGroup", "frmOptions", "VersionForm"}))
            << "each once, in the order given";
        EXPECT_FALSE(overAnother) << "a dialog opened while the one before stood";
        EXPECT_TRUE(m->HintText->text().isEmpty()) << "nothing waits any more";
    }

    // The close while the first waiting command's dialog stands: the program ends, and the
    // version box that waited behind it never comes up.
    dialogs.clear();
    whileOpen = [m] { m->close(); };
    fireInThePump({6, 10});
    run(kOutputs[1]);
    platform::setEventPumpHook({});
    runUntil([&] { return frmMain::Instance() == nullptr; });
    for (int i = 0; i < 10; ++i) {
        pumpLikeTheLoop();
        QThread::msleep(20);
    }
    EXPECT_EQ(frmMain::Instance(), nullptr) << "the program ended";
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().name.toStdString(), "frmOptions");
}

namespace {

// Commands of other windows than the main window that ask in a modal dialog, each by the
// control a user clicks (a toolbar button, a menu entry), and the outputs each is tried in: the
// trend window's own commands are held by its own work during its data list's output.
struct OtherCommand {
    const char* name;
    std::function<QAction*()> control;
    bool duringGroup, duringList;
};

QAction* trendMenuEntry(const char* key)
{
    frmScrollTime* f = ExistingTrendWindow(1);
    return f ? f->findChild<QAction*>(QString::fromLatin1(key)) : nullptr;
}

} // namespace

// Each command of the table fired from inside an output's pump (the output's progress up): no
// dialog, box or file question opens inside the output, the tip says at once that another window
// prints or exports, the output goes on to its end and its file is the one a run left alone
// writes, and the command is refused: nothing comes up once the output has ended.
TEST_F(OutputDialogs, AnotherWindowsCommandThatAsksInADialogIsRefusedDuringTheOutput)
{
    openTheWindows();
    frmMain::Instance()->ExecToolbarCommand(2); // the parameter list
    settle();
    ASSERT_NE(frmParamList::Instance(), nullptr);
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    const OtherCommand commands[] = {
        {"trend pens (toolbar)", [f] { return f->Toolbar1Button(4); }, true, false},
        {"trend pens (file menu)", [] { return trendMenuEntry("topmenu(3)"); }, true, false},
        {"trend print (file menu)", [] { return trendMenuEntry("topmenu(12)"); }, true, false},
        {"trend file open (toolbar)", [f] { return f->Toolbar1Button(2); }, true, false},
        {"trend line styles (chart toolbar)", [f] { return f->Toolbar2Button(10); }, true, false},
        {"trend version (help menu)", [] { return trendMenuEntry("Help1_1(1)"); }, true, false},
        {"parameter list open", [] { return frmParamList::Instance()->btnOpen; }, true, true},
        {"data list PDF", [] { return list()->Buttons[10]; }, true, false},
        {"audit group print settings", [] { return group()->Button(QStringLiteral("config")); }, false, true},
    };
    platform::setEventPumpPeriod(std::chrono::milliseconds(0));
    std::vector<Dialog> dialogs;
    platform::ScopedModalHandler answers(cancelling(dialogs));
    const QString refused = Common::GetLangText(3349);
    ASSERT_FALSE(refused.isEmpty());
    for (const Output& o : {kOutputs[0], kOutputs[1]}) {
        SCOPED_TRACE(o.name);
        const QString alone = run(o);
        ASSERT_FALSE(alone.startsWith(QLatin1Char('('))) << alone.toStdString();
        for (const OtherCommand& c : commands) {
            if (!(o.of == Of::AuditGroup ? c.duringGroup : c.duringList))
                continue;
            SCOPED_TRACE(c.name);
            QAction* control = c.control();
            ASSERT_NE(control, nullptr);
            dialogs.clear();
            QToolTip::hideText();
            int pumps = 0, pumpsAfter = 0, asked = 0;
            QString tip;
            bool tipDrawn = false;
            platform::setEventPumpHook([&] {
                QCoreApplication::processEvents();
                if (pumps > 0)
                    ++pumpsAfter;
                if (pumps > 0 || !uikit::WindowWork::AnyRuns() || ++pumps != 1)
                    return;
                const qsizetype before = requests.size();
                {
                    const Drawn drawn(nullptr);
                    control->trigger();
                    // A menu entry runs once its menu has closed: still inside this pump.
                    QCoreApplication::processEvents();
                    tipDrawn = drawn.tip;
                }
                asked = int(requests.size() - before);
                tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            });
            const QString knocked = run(o);
            platform::setEventPumpHook({});
            ASSERT_EQ(pumps, 1) << "the output let events run";
            EXPECT_GE(pumpsAfter, 1) << "the output went on after the click";
            for (const Dialog& d : dialogs)
                EXPECT_FALSE(d.insideTheOutput) << "opened inside the output: " << d.name.toStdString();
            EXPECT_EQ(asked, 0) << "a file question inside the output";
            EXPECT_EQ(tip.toStdString(), refused.toStdString()) << "the tip at once";
            EXPECT_TRUE(tipDrawn) << "drawn before the output goes on";
            EXPECT_EQ(knocked.toStdString(), alone.toStdString()) << "the output as a run left alone";
            for (int i = 0; i < 5; ++i)
                settle();
            EXPECT_TRUE(dialogs.empty()) << "refused, not run later: " << dialogs.front().name.toStdString();
        }
    }
    // With no output running the commands ask at once, as before.
    dialogs.clear();
    f->Toolbar1Button(4)->trigger();
    settle();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front().name.toStdString(), "frmRECSUB");
}
