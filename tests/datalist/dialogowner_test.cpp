// A dialog or box asked by a window that stands belongs to that window, through the program's own
// registration, with the windows kept in front open (the data list, the marker list, the manual
// FTP window): it is transient for the window that asked it, not for the window kept in front that
// stands highest, it stands above those windows (kept on top while it is shown) and takes the keys,
// and once it closes the window that asked it has the keys again. The window manager gives the
// keys of a closing window to the window it is transient for; the test stands in for it (and for
// its stacking order, the windows kept on top above the rest).
// What the rule leaves alone is shown by the boxes-in-front tests and by the last case here: a box
// told while no window of the program has the keys comes over the window in front.
#include "tests/datalist/outputfixture.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "ftp/ui/ftpForm.h"
#include "parameters/ui/frmParamList.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/frmMain.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The window manager's part at a close: a window that had the keys and goes gives them to the
// window it is transient for.
class KeysBackAtTheClose final : public QObject {
public:
    KeysBackAtTheClose() { qApp->installEventFilter(this); }
    ~KeysBackAtTheClose() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Hide || e->spontaneous() || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        // A window shown without taking the keys (a progress window) never has them under a window
        // manager, whatever this platform did as it showed.
        if (!w->isWindow() || !w->windowHandle() || QGuiApplication::focusWindow() != w->windowHandle() ||
            w->testAttribute(Qt::WA_ShowWithoutActivating))
            return false;
        if (QWindow* parent = w->windowHandle()->transientParent())
            QTimer::singleShot(0, this, [parent = QPointer<QWindow>(parent)] {
                if (parent && parent->isVisible())
                    parent->requestActivate();
            });
        return false;
    }
};

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + w->windowTitle() + u'"';
}

QString nameOf(const QWindow* w)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (w && top->windowHandle() == w)
            return nameOf(top);
    return w ? QStringLiteral("a window") : QStringLiteral("nothing");
}

// How the dialog a command opens is closed: by its Escape, by its OK, or as its close box does.
enum class Close { Escape, Ok, Reject };

// What each dialog shown was as it stood: the window it is transient for, whether it was kept on
// top and had the keys. The first one shown (the command's own) is closed as `close` says; any
// shown from inside it (a question of its OK) is answered by its close box.
struct Asked {
    struct Shown {
        QString name;
        QPointer<QWindow> transientFor;
        bool onTop = false;
        bool active = false;
    };
    std::vector<Shown> shown;
    Close close = Close::Escape;
    int depth = 0;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        const bool active = QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }, 2000);
        QWindow* handle = d.windowHandle();
        shown.push_back({nameOf(&d), handle ? handle->transientParent() : nullptr,
                         handle && handle->flags().testFlag(Qt::WindowStaysOnTopHint), active});
        if (depth++ == 0 && close == Close::Escape) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && d.isAncestorOf(focus) ? focus : &d, Qt::Key_Escape);
        } else if (depth == 1 && close == Close::Ok) {
            const QString ok = Common::GetLangText(46);
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isVisible() && b->isEnabled() && QString(b->text()).remove(u'&') == ok) {
                    b->click();
                    break;
                }
        }
        if (d.isVisible())
            d.reject();
        --depth;
        return d.result();
    }};
};

class DialogOwner : public outputtest::OutputFixture {
protected:
    void TearDown() override
    {
        platform::setWindowStackingSource({});
        if (ftpForm::IsLoaded())
            delete &ftpForm::Instance();
        outputtest::OutputFixture::TearDown();
    }
    // Trend window 1 over a file with its data list, audit group 1, trend window 1's marker list,
    // the parameter list and the manual FTP window; the windows kept in front (the lists and the
    // FTP window) stacked above the rest, `highest` above them all.
    frmScrollTime* openEveryWindow()
    {
        openTheWindows();
        frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
        if (!f)
            return nullptr;
        const Boxes any;
        G.CurrentGroupNo = 1;
        f->ExecFileCommand(6); // the marker list
        frmMain* m = frmMain::Instance();
        m->ExecToolbarCommand(2); // the parameter list
        m->ExecToolbarCommand(8); // the manual FTP window
        settle();
        return f;
    }
    // The window manager's stacking order: the windows kept on top above the rest, `highest` the
    // highest of them, and the modal dialogs that stand above all, each over the window it is
    // transient for.
    void stackHighest(QWidget* highest)
    {
        platform::setWindowStackingSource([highest = QPointer<QWidget>(highest)] {
            std::vector<WId> below, above;
            std::vector<std::pair<int, WId>> dialogs;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || w == highest || !w->internalWinId())
                    continue;
                if (w->isModal()) {
                    int depth = 0;
                    for (QWindow* p = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; p;
                         p = p->transientParent())
                        ++depth;
                    dialogs.emplace_back(depth, w->internalWinId());
                    continue;
                }
                (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? above : below).push_back(w->internalWinId());
            }
            below.insert(below.end(), above.begin(), above.end());
            if (highest && highest->internalWinId())
                below.push_back(highest->internalWinId());
            std::stable_sort(dialogs.begin(), dialogs.end());
            for (const auto& d : dialogs)
                below.push_back(d.second);
            return std::optional<std::vector<WId>>(below);
        });
    }
    static bool activate(QWidget& w)
    {
        w.raise();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w, 2000);
    }
    // `command` of `asking`, its dialog closed as `close` says: the dialog belonged to `asking`,
    // stood above the windows kept on top with the keys, and gave them back to `asking`.
    static void expectOwnedBy(QWidget& asking, Close close, const std::function<void()>& command)
    {
        ASSERT_TRUE(activate(asking)) << nameOf(&asking).toStdString();
        const KeysBackAtTheClose windowManager;
        Asked asked;
        asked.close = close;
        command();
        ASSERT_FALSE(asked.shown.empty()) << "no dialog shown";
        const Asked::Shown& first = asked.shown.front();
        SCOPED_TRACE(first.name.toStdString());
        EXPECT_EQ(first.transientFor, asking.windowHandle())
            << "transient for " << nameOf(first.transientFor.data()).toStdString();
        EXPECT_TRUE(first.onTop) << "kept on top while a window kept on top stands";
        EXPECT_TRUE(first.active);
        for (size_t i = 1; i < asked.shown.size(); ++i)
            EXPECT_TRUE(asked.shown[i].active) << asked.shown[i].name.toStdString();
        const bool back = QTest::qWaitFor([&asking] { return QApplication::activeWindow() == &asking; }, 2000);
        EXPECT_TRUE(back) << "the keys went to " << nameOf(QApplication::activeWindow()).toStdString();
    }
};

} // namespace

// Every dialog of a trend window, the lists and the FTP window standing in front of it (the FTP
// window highest): each is the trend window's, stands above them with the keys, and the trend
// window has the keys again once it closes, by its Escape or its OK.
TEST_F(DialogOwner, ATrendWindowsDialogsBelongToItOverTheWindowsKeptInFront)
{
    frmScrollTime* f = openEveryWindow();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(list(), nullptr);
    ASSERT_NE(MainSUB::MarkerViews[1], nullptr);
    ASSERT_TRUE(ftpForm::IsLoaded());
    ASSERT_TRUE(list()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "the data list is kept in front";
    ASSERT_TRUE(ftpForm::Instance().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    stackHighest(&ftpForm::Instance());
    const struct {
        const char* name;
        Close close;
        std::function<void(frmScrollTime&)> command;
    } cases[] = {
        {"pen settings, Escape", Close::Escape, [](frmScrollTime& w) { w.ExecFileCommand(4); }},
        {"pen settings, OK", Close::Ok, [](frmScrollTime& w) { w.ExecFileCommand(4); }},
        {"marker lines", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(9); }},
        {"trend style", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(10); }},
        {"Y axis", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(11); }},
        {"displayed span", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(12); }},
        {"time-axis labels", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(13); }},
        {"titles", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(14); }},
        {"legend", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(15); }},
        {"display", Close::Escape, [](frmScrollTime& w) { w.ExecChartCommand(16); }},
        {"bar-graph panel", Close::Reject, [](frmScrollTime& w) { w.ExecFileCommand(8); }},
        {"alarm points", Close::Escape, [](frmScrollTime& w) { w.ExecFileCommand(11); }},
        {"replay", Close::Escape, [](frmScrollTime& w) { w.ExecFileCommand(12); }},
        {"file properties", Close::Escape, [](frmScrollTime& w) { w.ExecFileCommand(16); }},
        {"about", Close::Escape, [](frmScrollTime& w) { w.Help1_1_Click(1); }},
        {"a dialog not kept on top of its own (the colour picker)", Close::Escape,
         [](frmScrollTime& w) { (void)platform::runColorDialog(&w, Qt::red); }},
        {"load view (the file dialog)", Close::Escape,
         [](frmScrollTime& w) {
             platform::setFileDialogHandler({});
             w.SaveOrLoadView(1, QString());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G.CurrentGroupNo = 1;
        expectOwnedBy(*f, c.close, [&] { c.command(*f); });
        answerFileQuestions();
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// A dialog of one list while the other list stands higher, a box of a window that is not kept in
// front (the parameter list's question before it prints), the main window's Options, the FTP
// window's address dialog and an audit group's filter: each belongs to the window that asked it,
// and the keys go back there.
TEST_F(DialogOwner, AListsAndTheParameterListsDialogsBelongToThem)
{
    frmScrollTime* f = openEveryWindow();
    ASSERT_NE(f, nullptr);
    frmItiran* dataList = list();
    ASSERT_NE(dataList, nullptr);
    QWidget* markers = MainSUB::MarkerViews[1];
    ASSERT_NE(markers, nullptr);
    frmParamList* params = frmParamList::Instance();
    ASSERT_NE(params, nullptr);
    {
        SCOPED_TRACE("the data list's filter, the marker list higher");
        stackHighest(markers);
        expectOwnedBy(*dataList, Close::Escape, [&] { dataList->Buttons[13]->trigger(); });
    }
    {
        SCOPED_TRACE("a box of the data list, the marker list higher");
        stackHighest(markers);
        expectOwnedBy(*dataList, Close::Reject,
                      [&] { Message::ShowMessage(Message::MsgInformation, QStringLiteral("from the list")); });
    }
    {
        SCOPED_TRACE("a box of the marker list, the data list higher");
        stackHighest(dataList);
        expectOwnedBy(*markers, Close::Reject,
                      [&] { Message::ShowMessage(Message::MsgInformation, QStringLiteral("from the markers")); });
    }
    {
        SCOPED_TRACE("the parameter list's question before it prints, the FTP window highest");
        stackHighest(&ftpForm::Instance());
        expectOwnedBy(*params, Close::Reject, [&] { params->tlbMain_ButtonClick(QStringLiteral("prnt")); });
    }
    {
        SCOPED_TRACE("the main window's Options, the data list highest");
        stackHighest(dataList);
        frmMain* m = frmMain::Instance();
        expectOwnedBy(*m, Close::Escape, [m] { m->ExecToolbarCommand(6); });
    }
    {
        SCOPED_TRACE("the FTP window's address dialog, the data list highest");
        stackHighest(dataList);
        ftpForm& ftp = ftpForm::Instance();
        expectOwnedBy(ftp, Close::Escape, [&ftp] { QTest::mouseDClick(ftp.TAddress, Qt::LeftButton); });
    }
    {
        SCOPED_TRACE("an audit group's filter, the FTP window highest");
        stackHighest(&ftpForm::Instance());
        expectOwnedBy(*group(), Close::Escape, [&] { group()->Button(QStringLiteral("filter"))->trigger(); });
    }
}

// Left alone: a box that comes while no window of the program has the keys (a kept notice whose
// window has gone, a timer's) still comes over the window in front, the FTP window kept on top,
// as the window manager stacks it, with the keys; and a box asked from inside a dialog stays over
// that dialog.
TEST_F(DialogOwner, ABoxWithNoWindowActiveComesOverTheWindowInFrontAndASubDialogOverItsDialog)
{
    frmScrollTime* f = openEveryWindow();
    ASSERT_NE(f, nullptr);
    stackHighest(&ftpForm::Instance());
    {
        QWidget passing;
        passing.resize(100, 50);
        passing.show();
        ASSERT_TRUE(activate(passing));
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 2000));
    {
        Asked asked;
        asked.close = Close::Reject;
        Message::ShowMessage(Message::MsgInformation, QStringLiteral("no window active"));
        ASSERT_EQ(asked.shown.size(), 1u);
        EXPECT_EQ(asked.shown[0].transientFor, ftpForm::Instance().windowHandle())
            << "transient for " << nameOf(asked.shown[0].transientFor.data()).toStdString();
        EXPECT_TRUE(asked.shown[0].active);
    }
    ASSERT_TRUE(activate(*f));
    QPointer<QWindow> outer;
    struct {
        int shown = 0;
        QString transientFor;
        bool overItsDialog = false, onTop = false, active = false;
    } sub;
    const platform::ScopedModalHandler inner([&](QDialog& d) {
        if (!outer) {
            outer = d.windowHandle();
            Message::ShowMessage(Message::MsgInformation, QStringLiteral("from inside"));
            d.reject();
            return int(QDialog::Rejected);
        }
        ++sub.shown;
        sub.active = QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }, 2000);
        QWindow* parent = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
        sub.transientFor = nameOf(parent);
        sub.overItsDialog = parent && parent == outer;
        sub.onTop = d.windowHandle() && d.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        d.reject();
        return int(QDialog::Rejected);
    });
    G.CurrentGroupNo = 1;
    f->ExecChartCommand(9);
    ASSERT_EQ(sub.shown, 1);
    EXPECT_TRUE(sub.overItsDialog) << "transient for " << sub.transientFor.toStdString();
    EXPECT_TRUE(sub.onTop);
    EXPECT_TRUE(sub.active);
}

// A dialog that is not kept on top of its own is kept on top only while it is shown over the
// windows kept in front: once it has closed it is as it was made, and shown again with no window
// kept in front standing it is not kept on top.
TEST_F(DialogOwner, ADialogIsKeptOnTopOnlyWhileItStandsOverAWindowKeptInFront)
{
    frmScrollTime* f = openEveryWindow();
    ASSERT_NE(f, nullptr);
    stackHighest(&ftpForm::Instance());
    QDialog dialog(f);
    ASSERT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    expectOwnedBy(*f, Close::Escape, [&] { platform::execModal(dialog); });
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_FALSE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // No window kept in front stands: the data list, the marker list and the FTP window closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w != &dialog)
            w->hide();
    ASSERT_TRUE(activate(*f));
    const KeysBackAtTheClose windowManager;
    Asked asked;
    platform::execModal(dialog);
    ASSERT_EQ(asked.shown.size(), 1u);
    EXPECT_FALSE(asked.shown[0].onTop);
    EXPECT_EQ(asked.shown[0].transientFor, f->windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }, 2000));
}
