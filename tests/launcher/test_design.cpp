// Design mode, the window's context menu and the window and layout dialogs.
#include "tests/launcher/launcher_fixture.h"

#include "launcher/core/snap.h"
#include "launcher/ui/LayoutDialogs.h"
#include "launcher/ui/MovieWnd.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/WindowDialogs.h"
#include "launcher/ui/texts.h"
#include "launcher/ui/seams.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

using namespace kobrite;
using namespace kobrite::test;

namespace {

// A press on w at p that drags to `to` and lets go there (the tracker runs its own loop).
void pressAndDrag(QWidget* w, QPoint p, QPoint to)
{
    // The move and the release go to the top window in its own coordinates, because that window
    // follows the mouse during a drag. Both points given by the caller are relative to w.
    QWidget* top = w->window();
    // The timer must be queued before the press is sent: the press does not return while a drag
    // runs, so the rest of the drag has to arrive from inside that loop.
    QTimer::singleShot(0, w, [top, w, to] {
        const QPoint g = w->mapTo(top, to);
        QMouseEvent move(QEvent::MouseMove, QPointF(g), top->mapToGlobal(QPointF(g)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(top, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(g), top->mapToGlobal(QPointF(g)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(top, &up);
    });
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QCoreApplication::processEvents(); // a press that started no drag lets go here
}

void openMenu(QWidget* w)
{
    // The event is sent straight to w, so the point need not lie inside a small item. The
    // fixture's menu hook then answers in place of a real menu.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(300, 300), w->mapToGlobal(QPoint(300, 300)));
    QApplication::sendEvent(w, &ev);
}

} // namespace

TEST(KobriteSnap, SnapTable)
{
    using namespace snap;
    const struct { int v; int t; int out; } values[] = {
        {16, 6, 20}, {15, 6, 10}, {14, 4, 20}, {13, 4, 10}, {0, 6, 0}, {-4, 6, 0}, {-16, 6, -10}, {25, 6, 20}, {26, 6, 30}};
    // With grid 10 a remainder that reaches the threshold goes up to the next line: 15 has
    // remainder 5, below 6, and gives 10, while 14 has remainder 4, which reaches 4, and gives 20.
    // Negative values settle toward zero, so -16 gives -10.
    for (const auto& c : values)
        EXPECT_EQ(SnapValue(c.v, 10, c.t), c.out) << c.v;
    // A left edge dragged to 16 lands at 20 with its width kept (moving).
    EXPECT_EQ(DragRect(8, {0, 0, 100, 25}, {50, 10}, {66, 10}, 10, 4), (Rect{20, 0, 120, 25}));
    // One pixel less than the case above: the left edge comes to 15, remainder 5 is below the
    // threshold 6, and the rectangle lands at 10.
    EXPECT_EQ(DragRect(8, {0, 0, 100, 25}, {50, 10}, {65, 10}, 10, 4), (Rect{10, 0, 110, 25}));
    // The bottom-right handle to (113, 54).
    EXPECT_EQ(DragRect(2, {0, 0, 100, 25}, {100, 25}, {113, 54}, 10, 4), (Rect{0, 0, 110, 60}));
    // Handle 5 moves the right edge alone: 100 + 14 = 114 goes up to 120 with threshold 4. The
    // bottom stays at 25 although that is off the grid, so edges that are not dragged are not
    // snapped.
    EXPECT_EQ(DragRect(5, {0, 0, 100, 25}, {100, 12}, {114, 12}, 10, 4), (Rect{0, 0, 120, 25}));
    // Never below 8 x 8, and never turned over.
    EXPECT_EQ(DragRect(2, {20, 20, 120, 45}, {120, 45}, {0, 0}, 10, 4), (Rect{20, 20, 28, 28}));
    // The dragged corner stops 8 short of the fixed one: 120 - 8 = 112 and 45 - 8 = 37.
    EXPECT_EQ(DragRect(0, {20, 20, 120, 45}, {20, 20}, {200, 200}, 10, 4), (Rect{112, 37, 120, 45}));
    // Grid 20: thresholds 11 and 9.
    EXPECT_EQ(AdjustRect(7, {31, 0, 100, 25}, 20, 4).L, 40);
    EXPECT_EQ(AdjustRect(7, {30, 0, 100, 25}, 20, 4).L, 20);
    // Handles outside the rectangle; the border and inside move it.
    const Rect r{10, 10, 50, 30};
    EXPECT_EQ(HitTest(r, {8, 8}, 4, true), 0);
    EXPECT_EQ(HitTest(r, {51, 31}, 4, true), 2);
    EXPECT_EQ(HitTest(r, {30, 8}, 4, true), 4);
    EXPECT_EQ(HitTest(r, {30, 20}, 4, true), 8);
    // The same point as two checks above. With the handles off it counts as the border, so it
    // moves the rectangle instead of sizing it.
    EXPECT_EQ(HitTest(r, {51, 31}, 4, false), 8);
    // A point beyond the rectangle and its border is a miss, given as -1.
    EXPECT_EQ(HitTest(r, {60, 60}, 4, true), -1);
}

using KobriteDesign = LauncherFixture;

TEST_F(KobriteDesign, ClickInDesignModeRunsNothingAndThenRunsAgain)
{
    // MsgShow makes a click visible to the test as a message, and the answer No keeps it from
    // going further.
    start("[Settings]\nColorButton=1\n[ColorButton0]\nRect=10,10,110,35\nMsgShow=1\nMsgText=走りますか？\n");
    answer = QMessageBox::No;
    dlg->show();
    CMyColorButton* b = dlg->m_colorButtons[0];
    dlg->OnDesignMode();
    // Press and release at the same point select the button without moving it. Its edges keep
    // their places, as the geometry below shows.
    pressAndDrag(b, QPoint(5, 5), QPoint(5, 5));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dlg->m_tracker.m_pSelected, b);
    EXPECT_EQ(b->geometry(), QRect(10, 10, 100, 25));
    QTest::keyClick(b, Qt::Key_Return); // Enter clicks nothing in design mode
    EXPECT_TRUE(messages.isEmpty());
    dlg->OnDesignMode();
    EXPECT_EQ(dlg->m_tracker.m_pSelected, b); // the selection survives
    // The same press that selected the button in design mode now asks the question again.
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("走りますか？"));
}

TEST_F(KobriteDesign, DraggingSnapsAndImageButtonsOnlyMove)
{
    writePicture("p.png", QSize(33, 17), Qt::red);
    start("[Settings]\nColorButton=1\nImageButton=1\n[ColorButton0]\nRect=0,0,100,25\n"
          "[ImageButton0]\nImagePath0=p.png\nPosition=200,200\n");
    dlg->show();
    dlg->OnDesignMode();
    CMyColorButton* b = dlg->m_colorButtons[0];
    // The mouse moves by (16, 18) from the origin. Remainders 6 and 8 both reach the threshold of
    // a left or top edge, so the button lands at (20, 20).
    pressAndDrag(b, QPoint(50, 12), QPoint(66, 30)); // to left 16, top 18
    EXPECT_EQ(b->geometry(), QRect(20, 20, 100, 25));
    EXPECT_TRUE(dlg->m_tracker.m_bHandles);
    // The bottom-right handle, on the window's surface outside the button.
    pressAndDrag(dlg, QPoint(121, 46), QPoint(134, 75));
    EXPECT_EQ(b->geometry(), QRect(20, 20, 110, 60)); // right 133 -> 130, bottom 74 -> 80
    CMyBmpButton* ib = dlg->m_imageButtons[0];
    pressAndDrag(ib, QPoint(3, 3), QPoint(19, 3)); // left 216 -> 220, its size the picture's
    // An image button takes its size from its picture, so it gets no handles to drag.
    EXPECT_FALSE(dlg->m_tracker.m_bHandles);
    EXPECT_EQ(ib->geometry(), QRect(220, 200, 33, 17));
    // Empty surface drops the selection.
    pressAndDrag(dlg, QPoint(400, 400), QPoint(400, 400));
    EXPECT_EQ(dlg->m_tracker.m_pSelected, nullptr);
    // With nothing selected the tracker's rectangle is parked outside the window, left of and
    // above its surface.
    EXPECT_EQ(dlg->m_tracker.m_rect, (snap::Rect{-10, -10, -10, -10}));
}

// In design mode a right click on an item opens its menu and never starts a drag: the press
// returns at once, nothing follows the mouse, and the item's menu comes up.
TEST_F(KobriteDesign, ARightClickOpensTheItemsMenuWithoutADrag)
{
    writePicture("p.png", QSize(33, 17), Qt::red);
    start("[Settings]\nColorButton=1\nImageButton=1\nStatic=1\n[ColorButton0]\nRect=0,0,100,25\n"
          "[ImageButton0]\nImagePath0=p.png\nPosition=200,200\n[Static0]\nRect=0,100,100,125\n");
    dlg->show();
    dlg->OnDesignMode();
    const QList<QWidget*> items{dlg->m_colorButtons[0], dlg->m_imageButtons[0], dlg->m_texts[0]};
    for (QWidget* item : items) {
        SCOPED_TRACE(item->metaObject()->className());
        const QRect before = item->geometry();
        // Set only if the queued timer runs before the press returns, which would mean that the
        // press had started a loop.
        bool inLoop = false;
        // Were a drag started, this would run inside its loop and move the mouse away.
        QTimer::singleShot(0, item, [&] {
            inLoop = true;
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), item->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dlg, &up);
        });
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), item->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(item, &down);
        // This check has to come before processEvents, which delivers the timer in any case and
        // sets the flag.
        EXPECT_FALSE(inLoop) << "the right button started a drag";
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // Delivers the waiting release outside a drag. It must leave the item's geometry as it
        // was.
        QCoreApplication::processEvents();
        EXPECT_EQ(item->geometry(), before);
        // An empty list here makes the check below depend on this item's menu and not on that of
        // the item before it.
        lastMenu.clear();
        openMenu(item);
        EXPECT_FALSE(lastMenu.isEmpty()) << "the item's menu opens";
    }
}

// An item deleted while the tracker follows the mouse (its loop runs every event) is not
// touched afterwards, and the launcher closes and writes its file.
TEST_F(KobriteDesign, AnItemThatGoesDuringADragIsLeftAlone)
{
    start("[Settings]\nColorButton=2\n[ColorButton0]\nRect=0,0,100,25\n[ColorButton1]\nRect=0,50,100,75\n");
    dlg->show();
    dlg->OnDesignMode();
    CMyColorButton* b = dlg->m_colorButtons[0];
    // Runs inside the drag's loop: the item is deleted first, and only then does the release come
    // that ends the drag.
    QTimer::singleShot(0, b, [this, b] {
        b->OnDelete();
        // Asking for deferred deletions by type carries them out here where Qt allows it, so the
        // item can be destroyed while the drag still goes on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(60, 30), dlg->mapToGlobal(QPointF(60, 30)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dlg, &up);
    });
    // Follows the button's life without touching it. The pointer b must not be used after the
    // press returns.
    QPointer<CMyColorButton> gone(b);
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(50, 12), b->mapToGlobal(QPointF(50, 12)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(b, &down);
    // Carries out a deletion that was still waiting when the drag ended, so the null check below
    // does not depend on the loop level.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(dlg->m_tracker.m_pSelected, nullptr);
    EXPECT_EQ(dlg->m_colorButtons.size(), 1);
    // The button that was second has moved up to index 0, and its place is unchanged.
    EXPECT_EQ(dlg->m_colorButtons[0]->geometry(), QRect(0, 50, 100, 25));
    app.reset(); // closes and writes the file
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KobriteDesign, GridDotsInGridColour)
{
    start("[MainWindow]\nWidth=200\nHeight=100\nGridColor=0x0000FF\nGridWidth=20\nBGColor=0xFFFFFF\n");
    dlg->OnDesignMode();
    const QImage img = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The settings file keeps red in the lowest byte while a QImage pixel has it in the highest,
    // so GridColor=0x0000FF is drawn as 0xFF0000.
    EXPECT_EQ(img.pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(40, 60) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(30, 30) & 0xFFFFFF, 0xFFFFFFu);
    // A dot needs both coordinates on the grid: y is 20, but x is 10, halfway between two lines of
    // grid 20.
    EXPECT_EQ(img.pixel(10, 20) & 0xFFFFFF, 0xFFFFFFu);
    dlg->OnDesignMode();
    const QImage off = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The point that held a dot above shows the plain background once design mode is off.
    EXPECT_EQ(off.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(KobriteDesign, MovieHidesItsPlayerAndIsSelectable)
{
    // An empty file is enough, since FakePlayer only records the path and opens nothing.
    QFile f(folder() + "/m.mpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    start("[MainWindow]\nMoviePath=m.mpg\nMovieRect=100,100,340,260\n");
    dlg->show();
    CMovieWnd* m = dlg->m_movieWnd;
    EXPECT_TRUE(FakePlayer::last->view->isVisibleTo(m));
    dlg->OnDesignMode();
    // The player's view is hidden while the movie window itself stays, so the press below reaches
    // the movie window and can select it.
    EXPECT_FALSE(FakePlayer::last->view->isVisibleTo(m));
    // Moves 20 to the right: the left edge goes from 100 to 120, already on the grid, and the size
    // stays 240 by 160.
    pressAndDrag(m, QPoint(10, 10), QPoint(30, 10));
    EXPECT_EQ(dlg->m_tracker.m_pSelected, m);
    EXPECT_EQ(m->geometry(), QRect(120, 100, 240, 160));
    dlg->OnDesignMode();
    EXPECT_TRUE(FakePlayer::last->view->isVisibleTo(m));
    // The file holds edges and not a size: left 120 plus width 240 gives right 360, and top 100
    // plus height 160 gives bottom 260.
    EXPECT_EQ(iniValue(closeAndRead(), "MainWindow", "MovieRect"), "120,100,360,260");
}

TEST_F(KobriteDesign, WindowMenuEntriesAndStates)
{
    QFile mv(folder() + "/m.mpg");
    ASSERT_TRUE(mv.open(QIODevice::WriteOnly));
    mv.close();
    start("[MainWindow]\nMoviePath=m.mpg\n");
    openMenu(dlg);
    const QStringList expected{
        "メイン ウィンドウの設定(&D)...", "ムービーの設定(&M)...", "-", "カラー ボタンの追加(&B)...",
        "イメージ ボタンの追加(&I)...", "テキストの追加(&T)", "-", "カラー ボタンのタブ順序(&Z)...",
        "カラー ボタンの位置とサイズ(&C)...", "イメージ ボタンの位置(&P)...", "-", "デザイン モード(&G)",
        "グリッドの設定(&R)...", "-", "背景イメージ情報(&K)...", "ムービー再生(&V)", "-", "バージョン情報(&A)...",
        "-", "終了(&X)"};
    // The whole list is compared, so texts, order and separators are all fixed. Other tests choose
    // entries through menuChoice by these exact texts.
    EXPECT_EQ(lastMenu, expected);
    // Opening the menu stops a playing movie.
    FakePlayer::last->play();
    // Drops the calls made so far, the play among them, so that only what opening the menu causes
    // is compared.
    FakePlayer::last->calls.clear();
    openMenu(dlg);
    EXPECT_EQ(FakePlayer::last->calls, QStringList{"stop"});

    // Check and grey states.
    QStringList states;
    // Takes the place of the fixture's hook, so lastMenu is no longer filled. Each string is
    // id:checked:enabled, and the null result chooses nothing, so looking at the menu changes no
    // state.
    setMenuHook([&](QMenu* menu, const QPoint&) -> QAction* {
        states.clear();
        for (QAction* a : menu->actions())
            if (a->data().toInt() == 32789 || a->data().toInt() == 32781)
                states << QString("%1:%2:%3").arg(a->data().toInt()).arg(a->isChecked()).arg(a->isEnabled());
        return nullptr;
    });
    openMenu(dlg);
    EXPECT_EQ(states, (QStringList{"32789:0:1", "32781:0:1"}));
    dlg->OnDesignMode();
    openMenu(dlg);
    // Design mode checks the first entry and greys the second, because the player is hidden then.
    EXPECT_EQ(states, (QStringList{"32789:1:1", "32781:0:0"}));
    dlg->OnDesignMode();
    dlg->m_movieWnd->hide();
    openMenu(dlg);
    // The second entry is also grey outside design mode when the movie window is hidden.
    EXPECT_EQ(states, (QStringList{"32789:0:1", "32781:0:0"}));
}

TEST_F(KobriteDesign, MenuWithNoEditAndWithAReadOnlyFile)
{
    start("[MainWindow]\nNoEdit=1\n");
    openMenu(dlg);
    // The hook was not reached at all: NoEdit suppresses the whole menu, not single entries.
    EXPECT_TRUE(lastMenu.isEmpty());
    closeAndRead();
    start("[MainWindow]\nTitle=x\n");
    // Set only after start, which has to write the file itself. The menu still has all its 20
    // entries.
    QFile::setPermissions(settingsPath(), QFile::ReadOwner);
    openMenu(dlg);
    EXPECT_EQ(lastMenu.size(), 20);
    // The launcher writes this file when it closes, so the permission is given back before the
    // test ends.
    QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(KobriteDesign, AddedItemsFollowTheCountAndTheGrid)
{
    start("");
    menuChoice = "カラー ボタンの追加(&B)...";
    openMenu(dlg);
    ASSERT_EQ(dlg->m_colorButtons.size(), 1);
    CMyColorButton* first = dlg->m_colorButtons[0];
    EXPECT_EQ(first->text(), "Button0");
    EXPECT_EQ(first->geometry(), QRect(0, 0, 100, 25));
    // The first colour button gets control id 10000.
    EXPECT_EQ(first->GetDlgCtrlID(), 10000);
    menuChoice = "テキストの追加(&T)";
    openMenu(dlg);
    // The number in a new caption counts all items and not those of one kind: this is the first
    // text but the second item.
    EXPECT_EQ(dlg->m_texts[0]->text(), "Text1");
    EXPECT_EQ(dlg->m_texts[0]->geometry(), QRect(10, 10, 100, 25));
    // Adds eight more, so that ten items stand before the next one. New items step one grid width
    // right and down for each item already there, and start over at the corner after ten.
    for (int i = 2; i < 10; ++i)
        dlg->OnAddColorButton();
    dlg->OnAddImageButton(); // the 11th
    // Ten items exist, so the step is back at 0. An image button without a picture gets the same
    // 100 by 25 as the others.
    EXPECT_EQ(dlg->m_imageButtons[0]->geometry(), QRect(0, 0, 100, 25));
    dlg->OnAddText(); // the 12th
    EXPECT_EQ(dlg->m_texts[1]->geometry(), QRect(10, 10, 100, 25));
    // The newest lies above the others.
    EXPECT_EQ(dlg->childAt(20, 20), dlg->m_texts[1]);
    closeAndRead();

    start("[MainWindow]\nGridWidth=20\n[Settings]\nColorButton=3\n[ColorButton0]\n[ColorButton1]\n[ColorButton2]\n");
    dlg->OnAddColorButton();
    // Three items from the file and grid 20 give 3 * 20 = 60 for both coordinates. Items that were
    // loaded count just as added ones do.
    EXPECT_EQ(dlg->m_colorButtons[3]->geometry(), QRect(60, 60, 100, 25));
    EXPECT_EQ(dlg->m_colorButtons[3]->text(), "Button3");
}

TEST_F(KobriteDesign, TabOrderFollowsTheDialogAndTheFile)
{
    start("[Settings]\nColorButton=3\n[ColorButton0]\nCaption=A\n[ColorButton1]\nCaption=\nRect=0,30,100,55\n"
          "[ColorButton2]\nCaption=C\nRect=0,60,100,85\n");
    dlg->show();
    // Key focus needs an active window, and the Tab presses below depend on it.
    QApplication::setActiveWindow(dlg);
    onDialog = [&](QDialog* d) {
        auto* td = static_cast<CTabOrderDlg*>(d);
        EXPECT_EQ(td->windowTitle(), QStringLiteral("カラー ボタンのタブ順序の設定"));
        ASSERT_EQ(td->m_list->count(), 3);
        // The placeholder appears in the list only. The file keeps the empty caption, which the
        // last check of this test reads back.
        EXPECT_EQ(td->m_list->item(1)->text(), QStringLiteral("（キャプションなし）"));
        EXPECT_EQ(td->m_list->currentRow(), 0);
        td->OnUp(); // first: nothing
        EXPECT_EQ(td->m_list->item(0)->text(), "A");
        td->m_list->setCurrentRow(2);
        td->OnDown(); // last: nothing
        // Two steps up take C from row 2 to row 0, and the current row goes with it. The order is
        // then C, A and the button without a caption.
        td->OnUp();
        td->OnUp();
        EXPECT_EQ(td->m_list->currentRow(), 0);
        EXPECT_EQ(td->m_list->item(0)->text(), "C");
        td->accept();
    };
    dlg->OnTabOrder();
    ASSERT_EQ(dlg->m_colorButtons.size(), 3);
    EXPECT_EQ(dlg->m_colorButtons[0]->text(), "C");
    EXPECT_EQ(dlg->m_colorButtons[1]->text(), "A");
    dlg->m_colorButtons[0]->setFocus();
    // Each Tab goes to whichever widget has the focus at that moment, so the two presses walk the
    // new order and not the one from the file.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->m_colorButtons[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dlg->m_colorButtons[2]);
    const QByteArray out = closeAndRead();
    // The new order shows in the section numbers: the button loaded from ColorButton2 is now
    // written as ColorButton0.
    EXPECT_EQ(iniValue(out, "ColorButton0", "Caption"), "C");
    EXPECT_EQ(iniValue(out, "ColorButton1", "Caption"), "A");
    EXPECT_EQ(iniValue(out, "ColorButton2", "Caption"), "");
}

TEST_F(KobriteDesign, PositionDialogAllOperationsAndCancel)
{
    // Restored by its destructor, so the session's language comes back even when an ASSERT leaves
    // the test early.
    const JapaneseSession japanese; // the checks' messages as the launcher writes them
    start("[Settings]\nColorButton=2\n[ColorButton0]\nCaption=A\nRect=10,10,60,30\n"
          "[ColorButton1]\nCaption=B\nRect=100,50,220,90\n");
    onDialog = [&](QDialog* d) {
        auto* pd = static_cast<CButtonPosDlg*>(d);
        EXPECT_EQ(pd->windowTitle(), QStringLiteral("カラー ボタンの位置とサイズ"));
        // The first entry is selected when the dialog opens, and its right edge 60 minus its left
        // edge 10 gives the width 50.
        EXPECT_EQ(pd->m_editLeft->text(), "10");
        EXPECT_EQ(pd->m_editWidth->text(), "50");
        pd->m_editLeft->setText("40");
        // Gives the value now in the field to every entry. The new left edge keeps each width, and
        // the new width keeps each left edge.
        pd->OnAllLeft();
        pd->m_editWidth->setText("70");
        pd->OnAllWidth();
        pd->accept();
    };
    dlg->OnColorButtonPositions();
    EXPECT_EQ(dlg->m_colorButtons[0]->geometry(), QRect(40, 10, 70, 20));
    // Only left and width were shared, so B keeps its own top 50 and its height 90 - 50 = 40.
    EXPECT_EQ(dlg->m_colorButtons[1]->geometry(), QRect(40, 50, 70, 40));
    // An edit of one entry survives selecting another; Cancel drops everything.
    onDialog = [&](QDialog* d) {
        auto* pd = static_cast<CButtonPosDlg*>(d);
        pd->m_editTop->setText("99");
        pd->m_list->setCurrentRow(1);
        // The fields now show B, whose top is 50. The 99 typed for A is kept by the dialog, not by
        // the button, until OK.
        EXPECT_EQ(pd->m_editTop->text(), "50");
        pd->m_list->setCurrentRow(0);
        EXPECT_EQ(pd->m_editTop->text(), "99");
        d->reject();
    };
    dlg->OnColorButtonPositions();
    EXPECT_EQ(dlg->m_colorButtons[0]->geometry(), QRect(40, 10, 70, 20));
    onDialog = [&](QDialog* d) {
        auto* pd = static_cast<CButtonPosDlg*>(d);
        pd->m_editTop->setText("99");
        pd->m_list->setCurrentRow(1);
        // OK is given while B is selected, and the pending 99 for A must be applied all the same.
        pd->accept();
    };
    dlg->OnColorButtonPositions();
    EXPECT_EQ(dlg->m_colorButtons[0]->geometry(), QRect(40, 99, 70, 20));
    EXPECT_EQ(dlg->m_colorButtons[1]->geometry(), QRect(40, 50, 70, 40));
    // A bad field while typing shows the message at once.
    onDialog = [&](QDialog* d) {
        static_cast<CButtonPosDlg*>(d)->m_editWidth->setText("0");
        d->reject();
    };
    dlg->OnColorButtonPositions();
    ASSERT_EQ(messages.size(), 1);
    // The dialog was rejected, so the message came from the typing itself and not from a check at
    // OK. 0 lies just below the lowest value allowed.
    EXPECT_EQ(messages[0].text, QStringLiteral("1 から 32767 までの整数を入力してください。"));
}

TEST_F(KobriteDesign, PositionDialogForImageButtonsAndForNoItems)
{
    writePicture("p.png", QSize(33, 17), Qt::red);
    start("[Settings]\nImageButton=1\n[ImageButton0]\nImagePath0=p.png\nPosition=5,6\n");
    onDialog = [&](QDialog* d) {
        auto* pd = static_cast<CButtonPosDlg*>(d);
        EXPECT_EQ(pd->windowTitle(), QStringLiteral("イメージ ボタンの位置"));
        // An image button has no caption, so its picture's path names it in the list.
        EXPECT_EQ(pd->m_list->item(0)->text(), "p.png");
        // The picture fixes the size, so the size fields are disabled while left and top stay open
        // to change.
        EXPECT_FALSE(pd->m_editWidth->isEnabled());
        EXPECT_FALSE(pd->m_allHeight->isEnabled());
        EXPECT_TRUE(pd->m_editLeft->isEnabled());
        pd->m_editLeft->setText("50");
        pd->accept();
    };
    dlg->OnImageButtonPositions();
    EXPECT_EQ(dlg->m_imageButtons[0]->geometry(), QRect(50, 6, 33, 17));
    onDialog = [&](QDialog* d) {
        auto* pd = static_cast<CButtonPosDlg*>(d);
        EXPECT_EQ(pd->m_list->count(), 0);
        EXPECT_FALSE(pd->m_editLeft->isEnabled());
        EXPECT_FALSE(pd->m_allLeft->isEnabled());
        // Called directly although its button is disabled: with an empty list it must do nothing
        // and complain about nothing.
        pd->OnAllLeft();
        pd->accept();
    };
    dlg->OnColorButtonPositions();
    // The second dialog also opened, although there was no colour button to place.
    EXPECT_EQ(dialogTitles.size(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KobriteDesign, MainSettingsDialog)
{
    const JapaneseSession japanese; // the checks' messages as the launcher writes them
    start("[MainWindow]\nShowBar=0\nWidth=300\nHeight=200\nButtonFGColor=0x000000\n[Settings]\nColorButton=2\n"
          "ImageButton=1\nStatic=1\n[ColorButton0]\nFGColor=0x00FF00\nBGColor=0x0000FF\n"
          "[ColorButton1]\n[ImageButton0]\n[Static0]\nFGColor=0x111111\nBGColor=0x222222\n");
    onDialog = [&](QDialog* d) {
        auto* md = static_cast<CMainSettingsDlg*>(d);
        EXPECT_EQ(md->windowTitle(), QStringLiteral("メイン ウィンドウの設定"));
        // The box says the opposite of the file's key, so ShowBar=0 arrives checked.
        EXPECT_TRUE(md->m_checkNoBar->isChecked());
        EXPECT_FALSE(md->m_checkSameColor->isChecked());
        EXPECT_EQ(md->m_editWidth->text(), "300");
        md->m_editWidth->setText("-1");
        md->accept(); // stays open
        md->m_editWidth->setText("400");
        md->m_checkNoBar->setChecked(false);
        // These two colours are the window's defaults for colour buttons. They reach the existing
        // buttons only because the box for one colour is checked below.
        md->m_pickerButtonText->SetColor(0xFFFFFF);
        md->m_pickerButtonBack->SetColor(0x800000);
        md->m_checkSameColor->setChecked(true);
        md->accept();
    };
    dlg->OnMainSettings();
    // One message for two calls of accept: the first stopped at -1 and left the dialog open for
    // the corrected 400.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("正の整数を入力してください。"));
    EXPECT_TRUE(dlg->m_bShowBar);
    EXPECT_EQ(dlg->m_nWidth, 400);
    EXPECT_EQ(dlg->size(), QSize(400, 200));
    // Both buttons take the new colours, the one with colours of its own in the file as well as
    // the one without.
    for (CMyColorButton* b : dlg->m_colorButtons) {
        EXPECT_EQ(b->m_crFG, 0xFFFFFFu);
        EXPECT_EQ(b->m_crBG, 0x800000u);
    }
    EXPECT_EQ(dlg->m_texts[0]->m_crText, 0x111111u);
    EXPECT_EQ(dlg->m_texts[0]->m_crBack, 0x222222u);
    onDialog = [&](QDialog* d) {
        EXPECT_FALSE(static_cast<CMainSettingsDlg*>(d)->m_checkSameColor->isChecked()); // not kept
        d->reject();
    };
    dlg->OnMainSettings();
    // One font on all colour buttons, even without a new font chosen; texts keep theirs.
    LOGFONT big;
    // A font that differs from the window's, so that a button that kept its own would show in the
    // comparison.
    big.lfHeight = -20;
    dlg->m_colorButtons[0]->SetItemFont(big);
    dlg->m_texts[0]->SetItemFont(big);
    onDialog = [&](QDialog* d) {
        static_cast<CMainSettingsDlg*>(d)->m_checkSameFont->setChecked(true);
        d->accept();
    };
    dlg->OnMainSettings();
    // The buttons take the window's font because the box alone was checked, with no font picked in
    // this dialog.
    for (CMyColorButton* b : dlg->m_colorButtons)
        EXPECT_EQ(b->m_font, dlg->m_logFont);
    EXPECT_EQ(dlg->m_texts[0]->m_font, big);
    // Clearing the box in the first dialog is what the file must show at the end, as the later
    // dialogs left it alone.
    EXPECT_EQ(iniValue(closeAndRead(), "MainWindow", "ShowBar"), "1");
}

// The main window runs its own modal loop; each change of the main window settings, made
// through the menu and the dialog while that loop runs, leaves the window shown with its items
// and design mode, and the loop running until Escape ends it.
TEST_F(KobriteDesign, MainSettingsChangesKeepTheWindowShownAndItsLoopRunning)
{
    writePicture("bg.png", QSize(40, 30), QColor(0, 160, 0));
    start("[MainWindow]\nWidth=300\nHeight=200\n[Settings]\nColorButton=1\nStatic=1\n[ColorButton0]\n[Static0]\n");
    // One edit of the dialog and the state the window must show after it. The last three fields
    // are checked after each change, not only when the edit concerns them.
    struct Change {
        const char* what;
        std::function<void(CMainSettingsDlg*)> edit;
        bool frameless;
        bool minBox;
        QSize size;
    };
    // The order matters, since each entry builds on the window the one before it left. The
    // minimise box stays on through the fourth entry, and the size 420 by 260 set by one edit is
    // still expected for the title and the picture after it.
    const std::vector<Change> changes = {
        {"no title bar", [](CMainSettingsDlg* d) { d->m_checkNoBar->setChecked(true); }, true, false, {300, 200}},
        {"title bar back", [](CMainSettingsDlg* d) { d->m_checkNoBar->setChecked(false); }, false, false, {300, 200}},
        {"minimise box", [](CMainSettingsDlg* d) { d->m_checkMinBox->setChecked(true); }, false, true, {300, 200}},
        {"bare with minimise box", [](CMainSettingsDlg* d) { d->m_checkNoBar->setChecked(true); }, true, true, {300, 200}},
        {"minimise box off",
         [](CMainSettingsDlg* d) {
             // Takes away both settings at once, so the entries that follow start from a window
             // with its title bar and without a minimise box.
             d->m_checkMinBox->setChecked(false);
             d->m_checkNoBar->setChecked(false);
         },
         false, false, {300, 200}},
        {"size", [](CMainSettingsDlg* d) { d->m_editWidth->setText("420"); d->m_editHeight->setText("260"); }, false, false, {420, 260}},
        {"title", [](CMainSettingsDlg* d) { d->m_editTitle->setText(QStringLiteral("ライン 2")); }, false, false, {420, 260}},
        {"picture", [](CMainSettingsDlg* d) { d->m_editImage->setText("bg.png"); }, false, false, {420, 260}},
    };
    size_t done = 0;
    bool ended = false;
    // Makes one change, checks it and queues itself for the next, so the list is worked through
    // one turn of the window's loop at a time.
    std::function<void()> next = [&] {
        // Guards against a step that is still queued when exec() has returned. It would otherwise
        // go on changing a window whose loop has ended.
        if (ended)
            return;
        // All changes are done, and Escape ends the loop as a user would.
        if (done == changes.size()) {
            QTest::keyClick(dlg, Qt::Key_Escape);
            return;
        }
        const Change& c = changes[done];
        // Replaced for every change. The lambda refers to the entry in changes, which outlives the
        // loop.
        onDialog = [&](QDialog* d) {
            c.edit(static_cast<CMainSettingsDlg*>(d));
            d->accept();
        };
        menuChoice = "メイン ウィンドウの設定(&D)...";
        openMenu(dlg);
        EXPECT_TRUE(dlg->isVisible()) << c.what;
        EXPECT_EQ(bool(dlg->windowFlags() & Qt::FramelessWindowHint), c.frameless) << c.what;
        EXPECT_EQ(bool(dlg->windowFlags() & Qt::WindowMinimizeButtonHint), c.minBox) << c.what;
        EXPECT_EQ(dlg->size(), c.size) << c.what;
        EXPECT_TRUE(dlg->m_bDesignMode) << c.what;
        ASSERT_EQ(dlg->m_colorButtons.size(), 1) << c.what;
        ASSERT_EQ(dlg->m_texts.size(), 1) << c.what;
        EXPECT_TRUE(dlg->m_colorButtons[0]->isVisible()) << c.what;
        EXPECT_TRUE(dlg->m_texts[0]->isVisible()) << c.what;
        ++done;
        // The next change comes from the window's own loop, so it runs only while that does.
        QTimer::singleShot(0, dlg, next);
    };
    // Queued before exec(), so design mode and the first change start from inside the loop under
    // test.
    QTimer::singleShot(0, dlg, [&] {
        dlg->OnDesignMode();
        next();
    });
    const int result = dlg->exec();
    ended = true;
    // If a change ends the loop early, fewer steps have run, and the message names the last one
    // that did.
    EXPECT_EQ(done, changes.size()) << "the loop ended after: " << (done ? changes[done - 1].what : "nothing");
    EXPECT_EQ(result, int(QDialog::Rejected));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("ライン 2"));
    EXPECT_EQ(dlg->GetBackgroundImageSize(), QSize(40, 30));
    // Destroying the application closes the launcher and writes the file. The window goes with it,
    // so the pointer is cleared before anything else can use it.
    app.reset();
    dlg = nullptr;
    const QByteArray file = fileBytes();
    EXPECT_EQ(iniValue(file, "MainWindow", "Width"), "420");
    EXPECT_EQ(iniValue(file, "MainWindow", "ImagePath"), "bg.png");
    EXPECT_EQ(iniValue(file, "Settings", "ColorButton"), "1");
}

TEST_F(KobriteDesign, GridDialogRangeAndAboutAndImageInfo)
{
    const JapaneseSession japanese; // the checks' messages as the launcher writes them
    start("");
    // The values lie on both sides of each end of the range: 0 and 1, 99 and 100.
    const struct { const char* value; bool ok; } cases[] = {{"100", false}, {"0", false}, {"99", true}, {"1", true}};
    for (const auto& c : cases) {
        messages.clear();
        onDialog = [&](QDialog* d) {
            static_cast<CGridSettingsDlg*>(d)->m_editGrid->setText(c.value);
            d->accept();
        };
        dlg->OnGridSettings();
        if (c.ok) {
            EXPECT_TRUE(messages.isEmpty()) << c.value;
            // An accepted value reaches the tracker, which uses it for snapping.
            EXPECT_EQ(dlg->m_tracker.m_nGridWidth, QString(c.value).toInt());
        } else {
            // accept() leaves such a dialog without a result, so the message is the only effect
            // looked for here.
            ASSERT_EQ(messages.size(), 1) << c.value;
            EXPECT_EQ(messages[0].text, QStringLiteral("1 から 99 までの整数を入力してください。"));
        }
    }
    onDialog = [&](QDialog* d) {
        auto* ad = static_cast<CAboutDlg*>(d);
        EXPECT_EQ(ad->windowTitle(), QStringLiteral("バージョン情報"));
        // Three letters for the month, then a day of one or two digits after a single space, so a
        // one-digit day must not be padded with a second space. The pattern is anchored at both
        // ends, so no other text may surround it.
        EXPECT_TRUE(QRegularExpression(R"(^Build: [A-Z][a-z]{2} \d{1,2} \d{4} @ \d\d:\d\d:\d\d$)")
                        .match(ad->m_staticBuild->text()).hasMatch()) << ad->m_staticBuild->text().toStdString();
    };
    menuChoice = "バージョン情報(&A)...";
    openMenu(dlg);
    messages.clear();
    menuChoice = "背景イメージ情報(&K)...";
    openMenu(dlg);
    ASSERT_EQ(messages.size(), 1);
    // Without a background picture the box says so instead of showing an empty name and size.
    EXPECT_EQ(messages[0].text, QStringLiteral("なし"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("背景イメージ情報"));
    writePicture("bg.png", QSize(12, 7), Qt::red);
    dlg->m_strImagePath = "bg.png";
    dlg->m_nImageLeft = 3;
    // The fields were set directly, so this call is needed to load the picture and give
    // ImageInfoText its size. The top was not set and stays 0.
    dlg->ApplyWindowSettings();
    EXPECT_EQ(dlg->ImageInfoText(), QStringLiteral("ファイル名: bg.png\n\n位置: (3, 0)\n\nサイズ: (12, 7)"));
    dlg->show();
    menuChoice = "終了(&X)";
    openMenu(dlg);
    // Choosing the last entry closes the window, which was shown just before so that the check
    // means something.
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(KobriteDesign, TrackerCursorsOverHandlesAndBorder)
{
    QFile mv(folder() + "/m.mpg");
    ASSERT_TRUE(mv.open(QIODevice::WriteOnly));
    mv.close();
    start("[MainWindow]\nMoviePath=m.mpg\nMovieRect=200,200,300,300\n[Settings]\nColorButton=1\n"
          "[ColorButton0]\nRect=20,20,120,45\n");
    dlg->show();
    dlg->OnDesignMode();
    EXPECT_EQ(dlg->m_movieWnd->cursor().shape(), Qt::PointingHandCursor);
    // A press without a move selects the button, and the tracker now has handles around its edges
    // from (20, 20) to (120, 45).
    pressAndDrag(dlg->m_colorButtons[0], QPoint(5, 5), QPoint(5, 5));
    // Opposite corners share a diagonal cursor, and the corner at the top right gets the other
    // one. The point (17, 40) is on the left border below its middle handle, so it shows the
    // cursor for moving. The last point is clear of the button.
    const struct { QPoint at; Qt::CursorShape shape; } cases[] = {
        {{121, 46}, Qt::SizeFDiagCursor}, {{18, 18}, Qt::SizeFDiagCursor}, {{121, 18}, Qt::SizeBDiagCursor},
        {{70, 18}, Qt::SizeVerCursor}, {{121, 32}, Qt::SizeHorCursor}, {{17, 40}, Qt::SizeAllCursor},
        {{400, 400}, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        QTest::mouseMove(dlg, c.at);
        // This move carries no pressed button, so it only passes over the window and starts no
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(c.at), dlg->mapToGlobal(QPointF(c.at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dlg, &move);
        EXPECT_EQ(dlg->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
    dlg->OnDesignMode();
    // Leaving design mode gives the movie window its plain arrow back in place of the hand.
    EXPECT_EQ(dlg->m_movieWnd->cursor().shape(), Qt::ArrowCursor);
}
