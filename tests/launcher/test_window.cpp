// The launcher's main window and its items, built from a settings file and checked offscreen.
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/menugen.h"

#include "launcher/core/profile.h"
#include "launcher/ui/LauncherApp.h"
#include "launcher/ui/MyBmpButton.h"
#include "launcher/ui/MyColorButton.h"
#include "launcher/ui/MyStatic.h"
#include "launcher/ui/seams.h"
#include "launcher/ui/texts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <sys/resource.h>

using namespace kobrite;
using namespace kobrite::test;

namespace {

QImage grabOf(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
QRgb rgbOf(COLORREF c) { return ColorFromRef(c).rgb() & 0xFFFFFF; }

// The box around the pixels of a colour inside a rectangle.
QRect boxOf(const QImage& img, QRgb color, const QRect& within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (px(img, x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage paintButton(CMyColorButton* b, const CMyColorButtonBase::ItemState& st)
{
    QImage img(b->size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    b->DrawItem(p, QRect(QPoint(0, 0), b->size()), st);
    return img;
}

} // namespace

using KobriteWindow = LauncherFixture;

TEST_F(KobriteWindow, ItemIdsFollowCreationOrder)
{
    start("[Settings]\nColorButton=2\nImageButton=1\nStatic=1\n[ColorButton0]\n[ColorButton1]\n[ImageButton0]\n[Static0]\n");
    ASSERT_EQ(dlg->m_colorButtons.size(), 2);
    EXPECT_EQ(dlg->m_colorButtons[0]->GetDlgCtrlID(), 10000);
    EXPECT_EQ(dlg->m_colorButtons[1]->GetDlgCtrlID(), 10001);
    EXPECT_EQ(dlg->m_imageButtons[0]->GetDlgCtrlID(), 10002);
    EXPECT_EQ(dlg->m_texts[0]->GetDlgCtrlID(), 10003);
    EXPECT_EQ(dlg->m_nItemCount, 4);
    // Only colour buttons take the focus by Tab.
    EXPECT_EQ(dlg->m_colorButtons[0]->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(dlg->m_texts[0]->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dlg->m_imageButtons[0]->focusPolicy(), Qt::NoFocus);
    // Deleting and adding never gives an id twice.
    dlg->m_colorButtons[0]->OnDelete();
    EXPECT_EQ(dlg->NextItemId(), 10004);
}

TEST_F(KobriteWindow, BareWindowHasExactlyTheClientSize)
{
    start("[MainWindow]\nWidth=300\nHeight=200\nShowBar=0\nTitle=メニュー\nBGColor=0x0000FF\n");
    dlg->show();
    EXPECT_TRUE(dlg->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg->size(), QSize(300, 200));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("メニュー"));
    const QImage img = grabOf(dlg);
    EXPECT_EQ(img.size(), QSize(300, 200));
    EXPECT_EQ(px(img, 299, 199), qRgb(255, 0, 0) & 0xFFFFFF); // 0x0000FF is red
}

TEST_F(KobriteWindow, TitleBarAndMinimiseBoxFollowTheFile)
{
    start("[MainWindow]\nWidth=320\nHeight=240\nMinBox=1\n");
    EXPECT_FALSE(dlg->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowTitleHint);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(dlg->size(), QSize(320, 240)); // the frame lies outside
    EXPECT_EQ(dlg->windowTitle(), text::kAppTitle);
}

TEST_F(KobriteWindow, BackgroundPictureAtItsPlaceUnscaled)
{
    writePicture("bg.png", QSize(20, 10), QColor(0, 200, 0));
    start("[MainWindow]\nWidth=100\nHeight=80\nImagePath=bg.png\nImageLeft=30\nImageTop=40\n");
    EXPECT_EQ(dlg->GetBackgroundImageSize(), QSize(20, 10));
    const QImage img = grabOf(dlg);
    EXPECT_EQ(px(img, 30, 40), qRgb(0, 200, 0) & 0xFFFFFF);
    EXPECT_EQ(px(img, 49, 49), qRgb(0, 200, 0) & 0xFFFFFF);
    EXPECT_EQ(px(img, 29, 40), 0xFFFFFFu);
    EXPECT_EQ(px(img, 50, 45), 0xFFFFFFu);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(KobriteWindow, PictureThatDoesNotLoadIsReported)
{
    QFile f(folder() + "/broken.bmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM not really");
    f.close();
    start("[MainWindow]\nImagePath=broken.bmp\n");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(text::kPictureFailed), {"broken.bmp"}));
    EXPECT_EQ(messages[0].caption, text::kAppTitle);
    EXPECT_EQ(dlg->GetBackgroundImageSize(), QSize(0, 0));
    // The background path stays as it was.
    EXPECT_EQ(iniValue(closeAndRead(), "MainWindow", "ImagePath"), "broken.bmp");
}

TEST_F(KobriteWindow, ColourButtonFrames)
{
    start("[Settings]\nColorButton=1\n[ColorButton0]\nRect=0,0,60,30\nBGColor=0xFFFFFF\n");
    CMyColorButton* b = dlg->m_colorButtons[0];
    const QImage raised = paintButton(b, {});
    EXPECT_EQ(px(raised, 0, 0), rgbOf(b->m_crHighlight));
    EXPECT_EQ(px(raised, 59, 29), rgbOf(b->m_crDarkShadow));
    EXPECT_EQ(px(raised, 1, 1), rgbOf(b->m_cr3DLight));
    EXPECT_EQ(px(raised, 58, 28), rgbOf(b->m_crShadow));
    EXPECT_EQ(px(raised, 30, 3), 0xFFFFFFu);

    CMyColorButtonBase::ItemState pressed;
    pressed.selected = true;
    const QImage sunken = paintButton(b, pressed);
    EXPECT_EQ(px(sunken, 0, 0), rgbOf(b->m_crDarkShadow));
    EXPECT_EQ(px(sunken, 59, 29), rgbOf(b->m_crDarkShadow));
    EXPECT_EQ(px(sunken, 1, 1), rgbOf(b->m_crShadow));

    CMyColorButtonBase::ItemState focused;
    focused.focused = true;
    const QImage focus = paintButton(b, focused);
    EXPECT_EQ(px(focus, 0, 0), 0u);   // black outer ring
    EXPECT_EQ(px(focus, 59, 29), 0u);
    EXPECT_EQ(px(focus, 1, 1), rgbOf(b->m_crHighlight));
    // The dotted focus rectangle 4 pixels in: every other pixel inverted.
    EXPECT_EQ(px(focus, 4, 4), 0u);
    EXPECT_EQ(px(focus, 5, 4), 0xFFFFFFu);
    EXPECT_EQ(px(focus, 6, 4), 0u);
    EXPECT_EQ(px(focus, 3, 3), 0xFFFFFFu);
}

TEST_F(KobriteWindow, PressedCaptionMovesOnePixelRightAndDown)
{
    start("[Settings]\nColorButton=1\n[ColorButton0]\nRect=0,0,80,40\nBGColor=0xFFFFFF\nFGColor=0x0000FF\n"
          "Caption=ボタン\n");
    CMyColorButton* b = dlg->m_colorButtons[0];
    const QRect inner(3, 3, 74, 34);
    const QRect up = boxOf(paintButton(b, {}), qRgb(255, 0, 0) & 0xFFFFFF, inner);
    CMyColorButtonBase::ItemState pressed;
    pressed.selected = true;
    const QRect down = boxOf(paintButton(b, pressed), qRgb(255, 0, 0) & 0xFFFFFF, inner);
    ASSERT_FALSE(up.isEmpty());
    EXPECT_EQ(down, up.translated(1, 1));
    // Disabled: the caption twice, white and grey.
    CMyColorButtonBase::ItemState disabled;
    disabled.disabled = true;
    const QImage dis = paintButton(b, disabled);
    EXPECT_FALSE(boxOf(dis, 0x808080, inner).isEmpty());
}

TEST_F(KobriteWindow, ColourButtonReadsItsSection)
{
    start(QString("[MainWindow]\nButtonFGColor=0x00FF00\nButtonBGColor=0x123456\n[Settings]\nColorButton=2\n"
                  "[ColorButton0]\nCaption=上") + QChar(0x0B) + "下\nRect=10,20,110,60\nHint=ヒント\n"
                  "Style=2\nVCenter=5\nLogFont=-16,0,0,0,700,0,0,0,128,3,2,1,50\nFaceName=MS UI Gothic\n"
                  "[ColorButton1]\nLogFont=-16,0,0,0,700,0,0,0,128,3,2,1\nFaceName=Ignored\n");
    CMyColorButton* b = dlg->m_colorButtons[0];
    EXPECT_EQ(b->text(), QStringLiteral("上\n下"));
    EXPECT_EQ(b->geometry(), QRect(10, 20, 100, 40));
    EXPECT_EQ(b->toolTip(), QStringLiteral("ヒント"));
    EXPECT_EQ(b->m_nAlign, 2);
    EXPECT_TRUE(b->m_bVCenter);
    EXPECT_EQ(b->m_font.lfFaceName, "MS UI Gothic");
    EXPECT_EQ(b->font().pixelSize(), 16);
    // Without colours in its section: black on 0xC0C0C0, whatever the window's defaults say.
    EXPECT_EQ(b->m_crFG, 0u);
    EXPECT_EQ(b->m_crBG, 0xC0C0C0u);
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    // Twelve numbers: the window's font stays and FaceName is not read.
    CMyColorButton* c = dlg->m_colorButtons[1];
    EXPECT_EQ(c->m_font, dlg->m_logFont);
    EXPECT_EQ(c->m_font.lfFaceName, text::kDefaultFace);
    EXPECT_EQ(c->geometry(), QRect(0, 0, 100, 25));
}

TEST_F(KobriteWindow, ImageButtonPlaceholderPictureAndHover)
{
    writePicture("a.png", QSize(30, 20), Qt::red);
    writePicture("b.png", QSize(40, 22), Qt::blue);
    start("[Settings]\nImageButton=2\n[ImageButton0]\nPosition=50,60\nImagePath0=a.png\nImagePath1=b.png\n"
          "[ImageButton1]\nImagePath0=a.png\n");
    CMyBmpButton* b = dlg->m_imageButtons[0];
    EXPECT_EQ(b->geometry(), QRect(50, 60, 30, 20));
    EXPECT_EQ(b->m_nTimer.interval(), 100);
    EXPECT_TRUE(b->m_nTimer.isActive());
    dlg->show();
    QPoint pointer = b->mapToGlobal(QPoint(5, 5));
    setCursorPosHook([&] { return pointer; });
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    EXPECT_EQ(b->m_nCurrentImage, 1);
    EXPECT_EQ(b->size(), QSize(40, 22));
    b->OnTimer(); // still over it
    EXPECT_EQ(b->m_nCurrentImage, 1);
    pointer = b->mapToGlobal(QPoint(-20, -20));
    b->OnTimer(); // the tick after the pointer left
    EXPECT_EQ(b->m_nCurrentImage, 0);
    EXPECT_EQ(b->size(), QSize(30, 20));

    // Only a normal picture: the placeholder shows under the pointer.
    CMyBmpButton* c = dlg->m_imageButtons[1];
    c->ShowImage(1);
    EXPECT_EQ(c->size(), QSize(100, 25));
    // A new image button is the placeholder.
    CMyBmpButton fresh(dlg, dlg->NextItemId());
    EXPECT_EQ(fresh.size(), QSize(100, 25));
}

// A picture missing at the start (a medium not in the drive) is told, and its path is kept.
TEST_F(KobriteWindow, ImageThatFailsIsReportedAndKeepsItsPath)
{
    writePicture("a.png", QSize(30, 20), Qt::red);
    start("[Settings]\nImageButton=1\n[ImageButton0]\nImagePath0=missing.png\nImagePath1=a.png\n");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(text::kPictureFailed), {"missing.png"}));
    CMyBmpButton* b = dlg->m_imageButtons[0];
    EXPECT_EQ(b->size(), QSize(100, 25));
    EXPECT_EQ(b->ImageInfoText(), QStringLiteral("なし\n\n【マウス ポインタが上にきた時】\nファイル名: a.png\nサイズ: (30, 20)\n\n"));
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "ImageButton0", "ImagePath0"), "missing.png");
    EXPECT_EQ(iniValue(out, "ImageButton0", "ImagePath1"), "a.png");
}

TEST_F(KobriteWindow, ImageInfoWithoutPicturesSaysNoneTwice)
{
    start("[Settings]\nImageButton=1\n[ImageButton0]\n");
    menuChoice = text::kMenuImageInfo;
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(dlg->m_imageButtons[0], &ev);
    EXPECT_EQ(lastMenu, (QStringList{text::kMenuDesign, text::kMenuCommand, text::kMenuImageInfo, text::kMenuDelete}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("なし\n\nなし\n\n"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("イメージ情報"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
}

TEST_F(KobriteWindow, TextStyleOutsideRangeIsCentredAndWrittenAsOne)
{
    start("[Settings]\nStatic=1\n[Static0]\nCaption=中央\nStyle=7\nVCenter=3\nRect=0,0,120,30\n"
          "FGColor=0xFFFFFF\nBGColor=0x000000\n");
    CMyStatic* t = dlg->m_texts[0];
    EXPECT_EQ(t->m_nAlign, 1);
    EXPECT_TRUE(t->m_bVCenter);
    // The caption's white pixels lie around the middle.
    const QImage img = grabOf(t);
    const QRect box = boxOf(img, 0xFFFFFF, img.rect());
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), 60, 3);
    EXPECT_NEAR(box.center().y(), 15, 3);
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "Static0", "Style"), "1");
    EXPECT_EQ(iniValue(out, "Static0", "VCenter"), "1");
    EXPECT_EQ(iniValue(out, "Static0", "Caption"), QStringLiteral("中央"));
}

TEST_F(KobriteWindow, TextMenuOffersDesignAndDeleteOnlyAndNothingWithNoEdit)
{
    start("[Settings]\nStatic=1\nColorButton=1\n[Static0]\n[ColorButton0]\n");
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(dlg->m_texts[0], &ev);
    EXPECT_EQ(lastMenu, (QStringList{text::kMenuDesign, text::kMenuDelete}));
    lastMenu.clear();
    QApplication::sendEvent(dlg->m_colorButtons[0], &ev);
    EXPECT_EQ(lastMenu, (QStringList{text::kMenuDesign, text::kMenuCommand, text::kMenuDelete}));
    dlg->m_bNoEdit = true;
    lastMenu.clear();
    QApplication::sendEvent(dlg->m_colorButtons[0], &ev);
    QApplication::sendEvent(dlg->m_texts[0], &ev);
    EXPECT_TRUE(lastMenu.isEmpty());
}

TEST_F(KobriteWindow, F1HandsTheHelpPageToTheOpener)
{
    start("");
    QFile page(folder() + "/kobrite.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QTest::keyClick(dlg, Qt::Key_F1);
    EXPECT_EQ(opened, QStringList{folder() + "/kobrite.html"});
    EXPECT_TRUE(messages.isEmpty());
    QFile::remove(folder() + "/kobrite.html");
    QTest::keyClick(dlg, Qt::Key_F1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(text::kHelpMissing), {folder() + "/kobrite.html"}));
}

TEST_F(KobriteWindow, EnterClicksOnlyTheFocusedColourButtonAndIsConsumed)
{
    answer = QMessageBox::No;
    start("[Settings]\nColorButton=1\n[ColorButton0]\nMsgShow=1\nMsgText=開始しますか？\nExit=1\n");
    dlg->show();
    QApplication::setActiveWindow(dlg);
    CMyColorButton* b = dlg->m_colorButtons[0];
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("開始しますか？"));
    EXPECT_EQ(messages[0].caption, text::InUiLanguage(text::kConfirm));
    b->clearFocus();
    dlg->setFocus();
    QTest::keyClick(dlg, Qt::Key_Return);
    QTest::keyClick(dlg, Qt::Key_Enter);
    EXPECT_EQ(messages.size(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible()); // No: nothing ran and Exit did not close
}

// A message box over the launcher (here the missing help page's) closes with Return like any
// other: the launcher keeps Return from acting as a default button only in its own window.
TEST_F(KobriteWindow, ReturnClosesAMessageBoxOverTheLauncher)
{
    start("[Settings]\nColorButton=1\n[ColorButton0]\n");
    dlg->show();
    setMessageBoxHook({}); // the real box
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QApplication::setActiveWindow(dlg);
        bool closedByKey = false, parentedToLauncher = false;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            parentedToLauncher = box->parentWidget() == dlg;
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, key);
            QCoreApplication::processEvents();
            closedByKey = !box->isVisible();
            if (!closedByKey)
                box->reject(); // do not hang the test
        });
        QTest::keyClick(dlg, Qt::Key_F1); // no kobrite.html: the box says so
        EXPECT_TRUE(parentedToLauncher) << key;
        EXPECT_TRUE(closedByKey) << key;
    }
    // Return in the launcher's own window still clicks nothing but a focused colour button.
    QTest::keyClick(dlg, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(KobriteWindow, CtrlDragMovesOnlyABareWindow)
{
    int moves = 0;
    setSystemMoveHook([&](QWindow*) { ++moves; return true; });
    start("[MainWindow]\nShowBar=0\n");
    dlg->show();
    QTest::mousePress(dlg, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QTest::mouseRelease(dlg, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 100));
    QTest::mousePress(dlg, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(dlg, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(moves, 1);
}

TEST_F(KobriteWindow, IconFromFileOrBuiltIn)
{
    writePicture("i.png", QSize(32, 32), Qt::red);
    start("[MainWindow]\nIconPath=i.png\n");
    EXPECT_FALSE(dlg->m_hIcon.isNull());
    EXPECT_EQ(dlg->m_hIcon.availableSizes().value(0), QSize(16, 16));
    dlg->m_strIconPath = "none.ico";
    dlg->ApplyWindowSettings();
    EXPECT_EQ(dlg->m_hIcon.cacheKey(), dlg->m_hDefaultIcon.cacheKey());
    EXPECT_TRUE(messages.isEmpty()); // silently
}

// ---- writing at the end -----------------------------------------------------------------------

TEST_F(KobriteWindow, WritesMainWindowItemsAndDeletesEmptyPathKeys)
{
    start("[MainWindow]\nImageLeft=5\nImageTop=6\nMovieRect=1,2,3,4\nMovieMode=mini\nUnknown=kept\n"
          "[Settings]\nColorButton=1\n[ColorButton0]\nCaption=A\n");
    const QByteArray out = closeAndRead();
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "ImageLeft"));
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "ImageTop"));
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "MovieRect"));
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "MovieMode"));
    EXPECT_FALSE(iniHasKey(out, "MainWindow", "NoEdit"));
    EXPECT_EQ(iniValue(out, "MainWindow", "Unknown"), "kept");
    EXPECT_EQ(iniValue(out, "MainWindow", "GridColor"), "0x800000");
    EXPECT_EQ(iniValue(out, "MainWindow", "BGColor"), "0xFFFFFF");
    EXPECT_EQ(iniValue(out, "MainWindow", "FaceName"), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(iniValue(out, "MainWindow", "LogFont"), "-12,0,0,0,400,0,0,0,128,3,2,1,50");
    EXPECT_EQ(iniValue(out, "ColorButton0", "Rect"), "0,0,100,25");
    EXPECT_EQ(iniValue(out, "ColorButton0", "BGColor"), "0xC0C0C0");
    // The order of a freshly written section.
    const QString text = QString::fromUtf8(out);
    const QStringList order{"Caption=", "FaceName=", "LogFont=", "Style=", "VCenter=", "BGColor=", "FGColor=",
                            "Rect=", "Hint=", "Verb=", "Command=", "Parameter=", "Show=", "Exit=", "MsgShow=",
                            "MsgText="};
    qsizetype at = text.indexOf("[ColorButton0]");
    for (const QString& k : order) {
        const qsizetype next = text.indexOf("\n" + k, at);
        EXPECT_GT(next, at) << k.toStdString();
        at = next;
    }
}

TEST_F(KobriteWindow, PictureAndMoviePathsKeepTheirKeys)
{
    writePicture("bg.png", QSize(4, 4), Qt::red);
    start("[MainWindow]\nImagePath=bg.png\nImageLeft=5\nImageTop=6\nMoviePath=m.mpg\nMovieRect=1,2,3,4\n"
          "MovieMode=mini\n");
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "MainWindow", "ImageLeft"), "5");
    EXPECT_EQ(iniValue(out, "MainWindow", "ImageTop"), "6");
    EXPECT_EQ(iniValue(out, "MainWindow", "MovieRect"), "1,2,3,4");
    EXPECT_EQ(iniValue(out, "MainWindow", "MovieMode"), "mini");
}

TEST_F(KobriteWindow, NoEditAndReadOnlyFilesStayByteIdentical)
{
    const QByteArray noEdit("[MainWindow]\nNoEdit=1\nwidth = 300\n; note\n[Settings]\nColorButton=1\n[ColorButton0]\n");
    startBytes(noEdit);
    EXPECT_EQ(closeAndRead(), noEdit);

    const QByteArray readOnly("[MainWindow]\r\nTitle=\x83\x81\x83\x6A\x83\x85\x81\x5B\r\n[Settings]\r\nStatic=1\r\n[Static0]\r\n");
    startBytes(readOnly);
    QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("メニュー"));
    dlg->m_texts[0]->setText("edited"); // edits while running are lost
    EXPECT_EQ(closeAndRead(), readOnly);
    EXPECT_TRUE(messages.isEmpty());
    QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(KobriteWindow, DeletingOneOfFiveLeavesTheOldFifthSection)
{
    QString ini = "[Settings]\nColorButton=5\n";
    for (int i = 0; i < 5; ++i)
        ini += QString("[ColorButton%1]\nCaption=B%1\n").arg(i);
    start(ini);
    menuChoice = text::kMenuDelete;
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(dlg->m_colorButtons[1], &ev);
    EXPECT_TRUE(messages.isEmpty()); // asks nothing
    ASSERT_EQ(dlg->m_colorButtons.size(), 4);
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "Settings", "ColorButton"), "4");
    EXPECT_EQ(iniValue(out, "ColorButton0", "Caption"), "B0");
    EXPECT_EQ(iniValue(out, "ColorButton1", "Caption"), "B2");
    EXPECT_EQ(iniValue(out, "ColorButton3", "Caption"), "B4");
    EXPECT_EQ(iniValue(out, "ColorButton4", "Caption"), "B4"); // stale, never read again
}

TEST_F(KobriteWindow, GridWidthOutsideItsRangeReadsAsTen)
{
    for (const char* v : {"0", "-5", "100", "junk"}) {
        start(QString("[MainWindow]\nGridWidth=%1\n").arg(v));
        EXPECT_EQ(dlg->m_tracker.m_nGridWidth, 10) << v;
        EXPECT_EQ(iniValue(closeAndRead(), "MainWindow", "GridWidth"), "10") << v;
    }
    start("[MainWindow]\nGridWidth=99\n");
    EXPECT_EQ(dlg->m_tracker.m_nGridWidth, 99);
}

TEST_F(KobriteWindow, FailedWriteAtCloseNamesTheFile)
{
    app = std::make_unique<CLauncherApp>(programPath(), QStringList{"nowhere/menu.dat"});
    app->ChooseSettings();
    dlg = app->CreateMainWindow();
    app.reset();
    ASSERT_EQ(messages.size(), 1);
    // The file, then the system's reason on a line of its own.
    const QString head = text::format(text::InUiLanguage(text::kSaveFailed), {folder() + "/nowhere/menu.dat"}) + u'\n';
    EXPECT_TRUE(messages[0].text.startsWith(head)) << messages[0].text.toStdString();
    EXPECT_GT(messages[0].text.size(), head.size());
    EXPECT_EQ(messages[0].caption, text::kAppTitle);
}

TEST_F(KobriteWindow, OverLongValuesAreCut)
{
    start(QString("[MainWindow]\nFaceName=%1\nLogFont=-12,0,0,0,400,0,0,0,128,3,2,1,50\nImagePath=%2\n")
              .arg(QString(50, u'F'), QString(400, u'p')));
    EXPECT_EQ(dlg->m_logFont.lfFaceName.size(), 31);
    EXPECT_EQ(dlg->m_strImagePath.size(), 259);
}

// Values longer than the reader hands out (4,095 characters) come back whole when the close
// writes the menu without changing them.
TEST_F(KobriteWindow, LongValuesComeBackWhole)
{
    const QString title(5000, u'T'), hint(4096, u'h'), command(9000, u'c');
    start(QString("[MainWindow]\nTitle=%1\n[Settings]\nColorButton=1\n[ColorButton0]\nCaption=A\nHint=%2\n"
                  "Command=%3\n")
              .arg(title, hint, command));
    ASSERT_EQ(dlg->m_strTitle.size(), ProfileFile::kMaxValue);
    const QByteArray out = closeAndRead();
    for (const QString& line : {"Title=" + title, "Hint=" + hint, "Command=" + command})
        EXPECT_TRUE(out.contains("\n" + line.toUtf8() + "\n")) << line.left(8).toStdString();
}

// A menu file that starts with the byte-order mark of another encoding than UTF-8, or one of
// UTF-16 or UTF-32 text without a mark, is named with its encoding, shows no items and no editing
// menu, and is left byte for byte as it was.
TEST_F(KobriteWindow, AMenuThatIsNotTextIsNamedAndLeftAsItWas)
{
    const QString menu = QStringLiteral("[Settings]\r\nColorButton=1\r\n[ColorButton0]\r\nCaption=ボタン\r\n");
    const struct {
        const char* encoding;
        QStringConverter::Encoding form;
        bool marked;
    } cases[] = {{"UTF-16 LE", QStringConverter::Utf16LE, true},  {"UTF-16 BE", QStringConverter::Utf16BE, true},
                 {"UTF-32 LE", QStringConverter::Utf32LE, true},  {"UTF-32 BE", QStringConverter::Utf32BE, true},
                 {"UTF-16 LE", QStringConverter::Utf16LE, false}, {"UTF-16 BE", QStringConverter::Utf16BE, false},
                 {"UTF-32 LE", QStringConverter::Utf32LE, false}, {"UTF-32 BE", QStringConverter::Utf32BE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + (c.marked ? " with a mark" : " without a mark"));
        QStringEncoder encode(c.form, c.marked ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        const QByteArray bytes = encode(menu);
        messages.clear();
        startBytes(bytes);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(c.marked ? text::kNotText : text::kNotTextUnmarked),
                                                 {settingsPath(), c.encoding}));
        EXPECT_TRUE(dlg->m_colorButtons.isEmpty());
        lastMenu.clear();
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1), dlg->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(dlg, &ev);
        EXPECT_TRUE(lastMenu.isEmpty());
        EXPECT_EQ(closeAndRead(), bytes);
    }
}

// A UTF-16 menu without a mark whose texts are mostly Japanese (few NUL bytes) is told by its
// key lines as well: named with its encoding, no items, and the close leaves it as it was
// instead of adding lines of UTF-8 to it.
TEST_F(KobriteWindow, AJapaneseMenuInUtf16WithoutAMarkIsNamedAndLeftAsItWas)
{
    const QString menu = QStringLiteral(
        "[MainWindow]\r\nTitle=計測データ管理ランチャー（第二工場　品質管理課）\r\n[Settings]\r\nStatic=1\r\n"
        "[Static0]\r\nCaption=記録計から取り込んだ測定データを開き、トレンド画面に表示します。"
        "監査証跡は日付順に並べて表示し、報告書の形に整えて印刷します\r\n");
    for (const auto form : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        const char* encoding = form == QStringConverter::Utf16LE ? "UTF-16 LE" : "UTF-16 BE";
        SCOPED_TRACE(encoding);
        const QByteArray bytes = QStringEncoder(form)(menu);
        messages.clear();
        startBytes(bytes);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(text::kNotTextUnmarked), {settingsPath(), encoding}));
        EXPECT_TRUE(dlg->m_texts.isEmpty());
        EXPECT_EQ(closeAndRead(), bytes);
    }
}

// The standard buttons of the launcher's boxes speak the session's language as its messages
// do: Japanese in a Japanese session, English in any other.
TEST_F(KobriteWindow, StandardButtonsFollowTheSession)
{
    const struct {
        QLocale session;
        const char* yes;
        const char* no;
        const char* folder; // a folder's type in a file dialog's list
    } cases[] = {
        {QLocale(QLocale::Japanese, QLocale::Japan), "はい", "いいえ", "フォルダ"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "Yes", "No", "Folder"},
        {QLocale(QLocale::German, QLocale::Germany), "Yes", "No", "Folder"},
    };
    const QLocale before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session.name().toStdString());
        QLocale::setDefault(c.session);
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QString yes, no, ok, folderType;
        // Asked while the program's own start runs its main window.
        onDialog = [&](QDialog* d) {
            EXPECT_TRUE(qobject_cast<CLauncherDlg*>(d));
            QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
            yes = box.button(QMessageBox::Yes)->text().remove(u'&');
            no = box.button(QMessageBox::No)->text().remove(u'&');
            ok = box.button(QMessageBox::Ok)->text();
            folderType = QFileIconProvider().type(QFileInfo(folder()));
        };
        app = std::make_unique<CLauncherApp>(programPath(), QStringList());
        app->InitInstance();
        EXPECT_TRUE(yes.startsWith(QString::fromUtf8(c.yes))) << yes.toStdString();
        EXPECT_TRUE(no.startsWith(QString::fromUtf8(c.no))) << no.toStdString();
        EXPECT_EQ(ok, "OK");
        EXPECT_EQ(folderType, QString::fromUtf8(c.folder));
        app.reset();
    }
    QLocale::setDefault(before);
    onDialog = {};
}

namespace {
QByteArray sampleMenu()
{
    QFile f(QStringLiteral(KOBRITE_SAMPLE_MENU));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Each line of `before` stands in `after` with the same bytes, in the same order.
::testing::AssertionResult everyLineKept(const QByteArray& before, const QByteArray& after)
{
    const QList<QByteArray> out = linesOf(after);
    qsizetype at = 0;
    for (const QByteArray& line : linesOf(before)) {
        const qsizetype found = out.indexOf(line, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "line not written back as read: " << line.toHex(' ').toStdString();
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}
} // namespace

// A menu file with a text that is not UTF-8 (cut inside a character by a copy that stopped short,
// a byte of another code page) shows every other text as it is and writes every text it did not
// change back with its own bytes.
TEST_F(KobriteWindow, TextsOfAMenuWithAStrayByteKeepTheirBytes)
{
    const QByteArray sample = sampleMenu();
    ASSERT_GT(sample.size(), 1657);
    QByteArray latin1 = sample;
    const qsizetype command = latin1.indexOf("Command=manual.pdf\r\n");
    ASSERT_GT(command, 0);
    latin1.insert(command, "Parameter=D:\\Daten\\M\xFC" "ller\r\n");
    const struct {
        const char* what;
        QByteArray file;
    } cases[] = {{"cut inside a character", sample.left(1657)}, {"a Latin-1 byte in a line", latin1}};
    for (const auto& c : cases) {
        startBytes(c.file);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("製品CD メニュー")) << c.what;
        ASSERT_EQ(dlg->m_texts.size(), 2) << c.what;
        EXPECT_EQ(dlg->m_texts[0]->text(), QStringLiteral("記録計データ ビューア")) << c.what;
        ASSERT_GE(dlg->m_colorButtons.size(), 3) << c.what;
        EXPECT_EQ(dlg->m_colorButtons[2]->text(), QStringLiteral("フォルダを開く")) << c.what;
        const QByteArray out = closeAndRead();
        EXPECT_TRUE(everyLineKept(c.file, out)) << c.what;
        // A second start reads the same texts.
        startBytes(out);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("製品CD メニュー")) << c.what;
        EXPECT_EQ(dlg->m_colorButtons[2]->text(), QStringLiteral("フォルダを開く")) << c.what;
        EXPECT_EQ(closeAndRead(), out) << c.what;
        messages.clear();
    }
}

// A count in [Settings] past the sections the file holds, or below zero (which would hide them
// all): told once, and the sections there are the items; the close writes them and the count
// they make.
TEST_F(KobriteWindow, CountPastTheSectionsIsToldAndTheSectionsPresentTaken)
{
    const struct {
        const char* count;
        int told; // messages
    } cases[] = {{"30000", 1},      {"100000", 1},      {"2147483647", 1},  {"10000", 1},
                 {"3", 1},          {"2", 0},           {"-4", 1},          {"-2147483648", 1},
                 // beyond 32 bits: quoted as written, never wrapped to the number of sections
                 {"4294967298", 1}, {"2147483648", 1},  {"-4294967294", 1}, {"0x100000002", 1},
                 {"99999999999999999999999", 1}};
    for (const auto& c : cases) {
        messages.clear();
        start(QString("[Settings]\nColorButton=%1\nStatic=1\n[ColorButton0]\nCaption=A\nRect=0,0,50,20\n"
                      "[ColorButton1]\nCaption=B\nRect=0,30,50,50\n[Static0]\nCaption=T\n")
                  .arg(c.count));
        ASSERT_EQ(messages.size(), c.told) << c.count;
        ASSERT_EQ(dlg->m_colorButtons.size(), 2) << c.count;
        ASSERT_EQ(dlg->m_texts.size(), 1) << c.count;
        if (c.told) {
            EXPECT_TRUE(messages[0].text.contains(settingsPath())) << messages[0].text.toStdString();
            EXPECT_TRUE(messages[0].text.contains(text::format(text::InUiLanguage(text::kCountLine),
                                                               {"ColorButton", c.count, "2"})))
                << messages[0].text.toStdString();
        }
        const QByteArray out = closeAndRead();
        EXPECT_EQ(iniValue(out, "Settings", "ColorButton"), "2") << c.count;
        EXPECT_FALSE(iniHasKey(out, "ColorButton2", "Caption")) << c.count; // no empty button written
        EXPECT_EQ(iniValue(out, "ColorButton1", "Caption"), "B") << c.count;
        EXPECT_EQ(iniValue(out, "Static0", "Caption"), "T") << c.count;
    }
    // A gap: sections 0 and 2 of three are the two items, written as 0 and 1; the old section
    // 2 stays beyond the count.
    messages.clear();
    start("[Settings]\nImageButton=3\n[ImageButton0]\nHint=a\n[ImageButton2]\nHint=c\n");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(text::format(text::InUiLanguage(text::kCountLine), {"ImageButton", "3", "2"})));
    ASSERT_EQ(dlg->m_imageButtons.size(), 2);
    const QByteArray out = closeAndRead();
    EXPECT_EQ(iniValue(out, "Settings", "ImageButton"), "2");
    EXPECT_EQ(iniValue(out, "ImageButton1", "Hint"), "c");
    EXPECT_EQ(iniValue(out, "ImageButton2", "Hint"), "c");
}

namespace {

// The right click a user gives a widget, which opens its menu.
void rightClick(QWidget* w, QPoint at = QPoint(1, 1))
{
    QContextMenuEvent ev(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &ev);
}

// A menu of 30,000 items, each a few pixels at a place of its own inside the window, so that
// the window paints every item it shows: 20,000 colour buttons, 5,000 image buttons and 5,000
// texts, each section with every key the close writes, in the form it writes them; LF line ends.
QByteArray thirtyThousandItems()
{
    return menuOfItems(20000, 5000, 5000);
}

// The lines of one section, its header left out.
QByteArray sectionBody(const QByteArray& bytes, const QByteArray& name)
{
    const qsizetype from = bytes.indexOf("[" + name + "]\n");
    if (from < 0)
        return {};
    const qsizetype body = from + name.size() + 3;
    const qsizetype end = bytes.indexOf("\n[", body);
    return bytes.mid(body, end < 0 ? -1 : end + 1 - body);
}

} // namespace

// A menu file written with LF line ends, or with a byte-order mark in front, closes with each
// line ending as it did and the mark kept; the keys the close adds end as the file's lines do.
TEST_F(KobriteWindow, AMenuClosesWithItsOwnLineEndsAndByteOrderMark)
{
    const QByteArray crlf = sampleMenu();
    startBytes(crlf);
    const QByteArray written = closeAndRead(); // the sample with every key the close writes
    ASSERT_GT(written.count("\r\n"), crlf.count("\r\n"));
    QByteArray lf = crlf, writtenLf = written;
    lf.replace("\r\n", "\n");
    writtenLf.replace("\r\n", "\n");
    const QByteArray bom = "\xEF\xBB\xBF";
    QByteArray mixed; // a file edited on two systems
    const QList<QByteArray> lines = linesOf(written);
    for (qsizetype i = 0; i < lines.size(); ++i)
        mixed += lines[i] + (i % 2 ? "\n" : "\r\n");
    const struct {
        const char* what;
        QByteArray file;
        QByteArray closed;
    } cases[] = {
        {"LF", lf, writtenLf},
        {"LF after a byte-order mark", bom + lf, bom + writtenLf},
        {"CR LF after a byte-order mark", bom + crlf, bom + written},
        {"LF and CR LF line by line", mixed, mixed},
        {"no end on the last line", writtenLf.chopped(1), writtenLf.chopped(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startBytes(c.file);
        dlg->show();
        QTest::keyClick(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(fileBytes(), c.closed);
        app.reset();
    }
    // A negative count is told even where it hides no section.
    messages.clear();
    start("[Settings]\nStatic=-1\n");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(text::format(text::InUiLanguage(text::kCountLine), {"Static", "-1", "0"})));
}

// Qt paints a window's items with one nested call each, and a stack limit a user may set (ulimit
// -s 4096) holds fewer such calls than the 22,771 items a menu may have: the window paints on a
// stack of its own. 8,000 items on a limit of 1 MB stand for a full menu on 4 MB.
TEST_F(KobriteWindow, AMenuOfManyItemsPaintsOnASmallStack)
{
    constexpr int kItems = 8000;
    QByteArray ini = "[Settings]\nColorButton=" + QByteArray::number(kItems) + "\n";
    for (int i = 0; i < kItems; ++i) {
        const int x = i % 213 * 3, y = i / 213 % 160 * 3;
        ini += "[ColorButton" + QByteArray::number(i) + "]\nRect=" + QByteArray::number(x) + ',' +
               QByteArray::number(y) + ',' + QByteArray::number(x + 3) + ',' + QByteArray::number(y + 3) + '\n';
    }
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &before), 0);
    qsizetype painted = -1;
    setModalHook([&](QDialog* d) {
        auto* main = qobject_cast<CLauncherDlg*>(d);
        if (!main)
            return int(QDialog::Rejected);
        rlimit small = before;
        small.rlim_cur = 1 << 20;
        EXPECT_EQ(setrlimit(RLIMIT_STACK, &small), 0);
        main->show();
        QCoreApplication::processEvents(); // the window is exposed and painted
        main->repaint();
        setrlimit(RLIMIT_STACK, &before);
        painted = main->m_colorButtons.size();
        return int(QDialog::Rejected);
    });
    app = std::make_unique<CLauncherApp>(programPath(), QStringList());
    app->InitInstance();
    setrlimit(RLIMIT_STACK, &before);
    EXPECT_EQ(painted, kItems);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(iniValue(fileBytes(), "Settings", "ColorButton"), QString::number(kItems));
}

// A menu of more items than the launcher can number shows as many as it can, says once how many
// it left out, paints, refuses an add with a word, and closes with the file as it was, byte for byte.
TEST_F(KobriteWindow, AMenuPastItsNumbersShowsWhatTheyHoldAndKeepsTheRest)
{
    const QByteArray menu = thirtyThousandItems();
    startBytes(menu);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(text::kItemsLeftOut),
                                             {settingsPath(), "30000", "22771", "7229"}));
    ASSERT_EQ(dlg->m_colorButtons.size(), 20000);
    ASSERT_EQ(dlg->m_imageButtons.size(), 2771);
    EXPECT_TRUE(dlg->m_texts.isEmpty());
    EXPECT_EQ(dlg->m_imageButtons.last()->GetDlgCtrlID(), 32770); // the last number below the menu's
    EXPECT_EQ(dlg->m_imageButtons.last()->toolTip(), "I2770");
    dlg->show();
    QCoreApplication::processEvents();
    dlg->repaint(); // every item shown is painted, each beside the others

    const char* const adds[] = {"カラー ボタンの追加(&B)...", "イメージ ボタンの追加(&I)...", "テキストの追加(&T)"};
    for (const char* add : adds) {
        messages.clear();
        menuChoice = QString::fromUtf8(add);
        rightClick(dlg, QPoint(639, 479));
        ASSERT_EQ(messages.size(), 1) << add;
        EXPECT_EQ(messages[0].text, text::format(text::InUiLanguage(text::kNoMoreItems), {"22771"})) << add;
    }
    EXPECT_EQ(dlg->m_colorButtons.size() + dlg->m_imageButtons.size() + dlg->m_texts.size(), 22771);
    QTest::keyClick(dlg, Qt::Key_Escape);
    const QByteArray out = fileBytes();
    EXPECT_TRUE(out == menu) << "the file changed at byte " << std::mismatch(out.begin(), out.end(), menu.begin(), menu.end()).first - out.begin();
}

// An item deleted from such a menu: the sections left out follow the items still there, each
// with its lines as read, so a next start takes one of them more; the sections of the other
// kinds stay as they were.
TEST_F(KobriteWindow, AMenuPastItsNumbersKeepsTheRestAfterADelete)
{
    const QByteArray menu = thirtyThousandItems();
    startBytes(menu);
    dlg->show();
    QCoreApplication::processEvents();
    menuChoice = text::kMenuDelete;
    rightClick(dlg->m_imageButtons[0]);
    ASSERT_EQ(dlg->m_imageButtons.size(), 2770);
    messages.clear();
    menuChoice = QStringLiteral("イメージ ボタンの追加(&I)...");
    rightClick(dlg, QPoint(639, 479));
    EXPECT_EQ(messages.size(), 1) << "a deleted item's number is not given again";
    QTest::keyClick(dlg, Qt::Key_Escape);
    const QByteArray out = fileBytes();
    ProfileFile written;
    written.loadBytes(out);
    EXPECT_EQ(written.GetProfileInt("Settings", "ColorButton", -1), 20000);
    EXPECT_EQ(written.GetProfileInt("Settings", "ImageButton", -1), 4999);
    EXPECT_EQ(written.GetProfileInt("Settings", "Static", -1), 5000);
    EXPECT_EQ(written.GetProfileString("ImageButton0", "Hint", ""), "I1");
    EXPECT_EQ(written.GetProfileString("ImageButton2769", "Hint", ""), "I2770");
    for (const int n : {2771, 2772, 4000, 4999})
        EXPECT_EQ(sectionBody(out, "ImageButton" + QByteArray::number(n - 1)),
                  sectionBody(menu, "ImageButton" + QByteArray::number(n))) << n;
    EXPECT_EQ(sectionBody(out, "ImageButton4999"), sectionBody(menu, "ImageButton2770")); // past the count
    EXPECT_EQ(written.sectionNumbers("ImageButton").size(), 5000);
    const qsizetype statics = menu.indexOf("[Static0]\n");
    ASSERT_GT(statics, 0);
    EXPECT_TRUE(out.endsWith(menu.mid(statics)));
}
