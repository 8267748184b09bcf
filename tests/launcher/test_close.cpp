// A close of the main window from outside (the window manager's, a logout) while one of the
// launcher's menus, dialogs or message boxes runs its own loop: the real menus and dialogs run,
// the close arrives inside them, and the launcher ends normally with every edit written.
#include "tests/launcher/launcher_fixture.h"

#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/dlgkit.h"
#include "launcher/ui/seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace kobrite;
using namespace kobrite::test;

namespace {

const char* const kMenu = "[MainWindow]\nWidth=400\nHeight=300\n"
                          "[Settings]\nColorButton=1\nImageButton=1\nStatic=1\n"
                          "[ColorButton0]\nCaption=Go\nRect=10,10,110,40\nCommand=setup\n"
                          "[ImageButton0]\nImagePath0=p.png\nPosition=10,60\n"
                          "[Static0]\nCaption=Hello\nRect=10,120,200,150\n";

// Runs steps, one for each window of a wait (menu or dialog) that shows: types a key into it,
// clicks a button of it, or closes the main window from outside. A wait still open after the
// close is recorded and ended, so that a launcher that leaves it open fails instead of hanging.
class WaitDriver : public QObject {
public:
    WaitDriver(QWidget* main, QStringList steps) : main_(main), steps_(std::move(steps))
    {
        qApp->installEventFilter(this);
    }
    ~WaitDriver() override { qApp->removeEventFilter(this); }

    bool closeSeen = false;
    QStringList leftOpen;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Show || !w || !w->isWindow() || w == main_ || steps_.isEmpty()
            || !(qobject_cast<QMenu*>(w) || qobject_cast<QDialog*>(w)))
            return false;
        QPointer<QWidget> wait(w);
        const QString step = steps_.takeFirst();
        QTimer::singleShot(0, this, [this, wait, step] {
            if (!wait)
                return;
            if (step.startsWith(u"key:")) {
                QTest::keyClick(wait, step.at(4).toLatin1());
            } else if (step.startsWith(u"click:")) {
                for (auto* b : wait->findChildren<QPushButton*>())
                    if (b->text() == step.mid(6) || (step == u"click:colour" && qobject_cast<ColorPicker*>(b))) {
                        b->click();
                        break;
                    }
            } else {
                // The window manager's close reaches the main window's own window.
                QCloseEvent close;
                QApplication::sendEvent(main_->windowHandle(), &close);
                closeSeen = true;
                QTimer::singleShot(0, this, [this, wait] {
                    if (wait && wait->isVisible()) {
                        leftOpen << wait->metaObject()->className();
                        wait->close();
                    }
                });
            }
        });
        return false;
    }

private:
    QWidget* main_;
    QStringList steps_;
};

class KobriteClose : public LauncherFixture {
protected:
    void SetUp() override
    {
        LauncherFixture::SetUp();
        writePicture(QStringLiteral("p.png"), QSize(40, 30), Qt::red);
        start(QString::fromUtf8(kMenu));
        // The real menus, dialogs and message boxes run.
        setMenuHook({});
        setModalHook({});
        setMessageBoxHook({});
        dlg->show();
        // The session's edits: a caption changed, a text added through the window menu.
        dlg->m_colorButtons[0]->setText(QStringLiteral("Edited"));
        rightClick(dlg, {QStringLiteral("key:T")});
        ASSERT_EQ(dlg->m_texts.size(), 2);
    }

    // A right click on w, the waits it opens driven by steps.
    QStringList rightClick(QWidget* w, const QStringList& steps)
    {
        WaitDriver driver(dlg, steps);
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &e);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(driver.closeSeen, steps.contains(u"close"));
        return driver.leftOpen;
    }

    // The launcher has ended as after a close: its window is gone and the file holds the edits.
    void expectEndedWithEdits()
    {
        EXPECT_FALSE(dlg->isVisible());
        const QByteArray bytes = fileBytes();
        EXPECT_EQ(iniValue(bytes, "ColorButton0", "Caption"), "Edited");
        EXPECT_EQ(iniValue(bytes, "ColorButton0", "Command"), "setup");
        EXPECT_EQ(iniValue(bytes, "Settings", "ColorButton"), "1");
        EXPECT_EQ(iniValue(bytes, "Settings", "ImageButton"), "1");
        EXPECT_EQ(iniValue(bytes, "Settings", "Static"), "2");
        EXPECT_EQ(iniValue(bytes, "ImageButton0", "Position"), "10,60");
        EXPECT_EQ(iniValue(bytes, "Static0", "Caption"), "Hello");
        EXPECT_EQ(iniValue(bytes, "Static1", "Caption"), "Text3");
        EXPECT_EQ(iniValue(bytes, "MainWindow", "Width"), "400");
        app.reset();
        dlg = nullptr;
    }
};

struct CloseCase {
    const char* name;
    int target; // 0 colour button, 1 image button, 2 text, 3 the window
    QStringList steps;
};

} // namespace

// Each menu, each dialog its entries open and the message boxes they show, and dialogs opened
// from inside a dialog: the close ends them as cancelled, then ends the launcher.
TEST_F(KobriteClose, ACloseWhileAMenuOrDialogRunsEndsItAndWritesEveryEdit)
{
    const CloseCase cases[] = {
        {"colour button menu", 0, {"close"}},
        {"image button menu", 1, {"close"}},
        {"text menu", 2, {"close"}},
        {"window menu", 3, {"close"}},
        {"colour button design", 0, {"key:E", "close"}},
        {"colour button command", 0, {"key:C", "close"}},
        {"colour button font", 0, {"key:E", "click:フォント設定 ...", "close"}},
        {"colour button colour", 0, {"key:E", "click:colour", "close"}},
        {"image button design", 1, {"key:E", "close"}},
        {"image button picture", 1, {"key:E", "click:参照 ...", "close"}},
        {"image button command", 1, {"key:C", "close"}},
        {"image button information", 1, {"key:K", "close"}},
        {"text design", 2, {"key:E", "close"}},
        {"main settings", 3, {"key:D", "close"}},
        {"main settings colour", 3, {"key:D", "click:colour", "close"}},
        {"movie settings", 3, {"key:M", "close"}},
        {"tab order", 3, {"key:Z", "close"}},
        {"colour button places", 3, {"key:C", "close"}},
        {"image button places", 3, {"key:P", "close"}},
        {"grid", 3, {"key:R", "close"}},
        {"picture information", 3, {"key:K", "close"}},
        {"about", 3, {"key:A", "close"}},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!dlg) {
            TearDown();
            SetUp();
        }
        QWidget* targets[] = {dlg->m_colorButtons[0], dlg->m_imageButtons[0], dlg->m_texts[0], dlg};
        EXPECT_EQ(rightClick(targets[c.target], c.steps), QStringList());
        expectEndedWithEdits();
    }
}

// The design mode's drag follows the mouse in a loop of its own: a close then undoes the drag and
// ends the launcher with the item where it was.
TEST_F(KobriteClose, ACloseWhileAnItemIsDraggedUndoesTheDragAndWritesEveryEdit)
{
    dlg->OnDesignMode();
    CMyStatic* text = dlg->m_texts[0];
    bool leftOpen = false, pressed = false;
    QTimer::singleShot(0, dlg, [this, &leftOpen, &pressed] {
        // The item follows the mouse 40 pixels down before the close.
        const QPointF to(30, 170);
        QMouseEvent move(QEvent::MouseMove, to, dlg->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg, &move);
        QCloseEvent close;
        QApplication::sendEvent(dlg->windowHandle(), &close);
        QTimer::singleShot(0, dlg, [this, &leftOpen, &pressed] {
            if (!pressed) { // the drag still follows the mouse
                leftOpen = true;
                QTest::keyClick(dlg, Qt::Key_Escape);
            }
        });
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), text->mapToGlobal(QPointF(20, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text, &press);
    pressed = true;
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(leftOpen);
    EXPECT_EQ(iniValue(fileBytes(), "Static0", "Rect"), "10,120,200,150");
    expectEndedWithEdits();
}
