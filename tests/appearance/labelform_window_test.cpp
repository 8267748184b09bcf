// The text-label tool offscreen, opened by the trend window's file command 9 as the program
// registers it: the drag-mode switch, font and colours through the dialog seams, a drag from
// the text box onto a trend chart that leaves a "Dropped" label in the tool's style, and the
// comment-list button of every trend window across load, unload and a load meanwhile.
#include "tests/annotations/labelsfixture.h"

#include "common/language.h"
#include "dialogs/appearance/ui/labelform.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/trendlabels.h"

#include <QAction>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class LabelFormTest : public LabelsTest {
protected:
    void TearDown() override
    {
        labelform::SetDragRunner({});
        platform::setColorDialogHandler({});
        platform::setFontDialogHandler({});
        LabelsTest::TearDown();
    }
    labelform& open(frmScrollTime& f)
    {
        f.ExecFileCommand(9);
        settle();
        labelform* tool = labelform::Loaded();
        EXPECT_NE(tool, nullptr);
        return *tool;
    }
    // The value of every channel at record x (they rise from 0 to 100 over 100 records).
    static double valueAt(int x) { return 100.0 * x / 99; }
    static bool commentButton(frmScrollTime& f) { return f.CommandBars()->Button(1, 10)->isEnabled(); }
    // Drags the tool's text box onto chart point (x, y) of window f's trend chart: the press on
    // the text box starts the drag; the drag's data then enter, move and drop on the chart.
    void dragOnto(labelform& tool, frmScrollTime& f, double x, double y)
    {
        chart::ChartWidget* target = f.Chart2D1[0];
        const QPoint at = pixelOf(f.TrendChart(), x, y);
        int drags = 0;
        labelform::SetDragRunner([&](QDrag& drag) {
            ++drags;
            QDragEnterEvent enter(at, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            EXPECT_TRUE(enter.isAccepted());
            QDragMoveEvent move(at, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &drop);
            EXPECT_TRUE(drop.isAccepted());
        });
        QTest::mousePress(tool.Text1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(tool.Text1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(drags, 1);
    }
};

} // namespace

TEST_F(LabelFormTest, FileCommandNineOpensTheOneToolAndItLocksTheCommentButtons)
{
    frmScrollTime& a = loaded(1);
    frmScrollTime& b = loaded(2);
    EXPECT_TRUE(commentButton(a) && commentButton(b));
    labelform& tool = open(a);
    EXPECT_EQ(tool.objectName(), "labelform");
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.windowTitle(), Common::GetLangText(50));
    EXPECT_EQ(tool.Frame1->title(), Common::GetLangText(131));
    EXPECT_EQ(tool.Option1[0]->text(), Common::GetLangText(112));
    EXPECT_EQ(tool.Option1[1]->text(), Common::GetLangText(135));
    EXPECT_EQ(tool.Check1->text(), Common::GetLangText(162));
    EXPECT_EQ(tool.Command1->toolTip(), Common::GetLangText(191));
    EXPECT_EQ(tool.Command2[0]->toolTip(), Common::GetLangText(28));
    EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(tool.Option1[0]->isChecked());
    EXPECT_EQ(tool.HelpContext(), 2010);
    EXPECT_FALSE(commentButton(a));
    EXPECT_FALSE(commentButton(b));
    // From the other window too: the same tool, brought forward.
    b.ExecFileCommand(9);
    EXPECT_EQ(labelform::Loaded(), &tool);

    // A window that loads meanwhile disables its own button when its chart is set up.
    frmScrollTime& c = loaded(3);
    EXPECT_FALSE(commentButton(c));

    // Closing the tool gives every open window its button back; a later load keeps it.
    tool.close();
    settle();
    EXPECT_EQ(labelform::Loaded(), nullptr);
    for (frmScrollTime* f : {&a, &b, &c})
        EXPECT_TRUE(commentButton(*f)) << f->WindowNo();
    EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(3), -1);
    EXPECT_TRUE(commentButton(c));

    // The print command's companions go, the tool with them.
    labelform& again = open(a);
    EXPECT_NE(&again, nullptr);
    a.CloseToolWindows();
    settle();
    EXPECT_EQ(labelform::Loaded(), nullptr);
    EXPECT_TRUE(commentButton(a));
}

TEST_F(LabelFormTest, TheDragModeSwitchFollowsTheText)
{
    frmScrollTime& f = loaded(1);
    labelform& tool = open(f);
    EXPECT_FALSE(tool.Check1->isEnabled());
    QTest::keyClicks(tool.Text1, QStringLiteral("P"));
    EXPECT_TRUE(tool.Check1->isEnabled());
    tool.Check1->click();
    EXPECT_TRUE(tool.Check1->isChecked());
    EXPECT_EQ(tool.Text1->DragMode, 1);
    // Cleared in drag mode: the switch is disabled but stays down, the box stays in drag mode.
    tool.Text1->clear();
    EXPECT_FALSE(tool.Check1->isEnabled());
    EXPECT_TRUE(tool.Check1->isChecked());
    EXPECT_EQ(tool.Text1->DragMode, 1);
    // In drag mode a press drags instead of placing the caret; off, the box is edited again.
    tool.Text1->setText(QStringLiteral("ABC"));
    tool.Text1->setCursorPosition(3);
    int drags = 0;
    labelform::SetDragRunner([&](QDrag&) { ++drags; });
    QTest::mouseClick(tool.Text1, Qt::LeftButton, Qt::NoModifier, QPoint(2, tool.Text1->height() / 2));
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(tool.Text1->cursorPosition(), 3);
    tool.Check1->click();
    EXPECT_EQ(tool.Text1->DragMode, 0);
    QTest::mouseClick(tool.Text1, Qt::LeftButton, Qt::NoModifier, QPoint(2, tool.Text1->height() / 2));
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(tool.Text1->cursorPosition(), 0);
}

TEST_F(LabelFormTest, ADragOntoTheTrendChartLeavesALabelInTheToolsStyle)
{
    frmScrollTime& f = loaded(1, 2, 100);
    chart::Chart2D& t = f.TrendChart();
    labelform& tool = open(f);
    tool.Text1->setText(QStringLiteral("PUMP"));
    // Font and text colour through their dialogs.
    platform::setFontDialogHandler([](const QFont& start) -> std::optional<QFont> {
        QFont font = start;
        font.setFamily(QStringLiteral("DejaVu Serif"));
        font.setPointSizeF(14);
        font.setBold(true);
        font.setItalic(true);
        return font;
    });
    tool.Command1->click();
    platform::setColorDialogHandler([](const QColor&) -> std::optional<QColor> { return QColor(200, 0, 0); });
    tool.Command2[0]->click();
    EXPECT_EQ(tool.Text1->palette().color(QPalette::Text), QColor(200, 0, 0));
    tool.Check1->click();

    // Transparent: the label has no background.
    dragOnto(tool, f, 20, valueAt(20));
    int i = t.findLabel(QStringLiteral("Dropped"));
    ASSERT_GT(i, 0);
    EXPECT_EQ(t.label(i).text(), "00:00 PUMP");
    EXPECT_EQ(t.label(i).attachPoint(), 21);
    EXPECT_EQ(t.label(i).font().name, "DejaVu Serif");
    EXPECT_EQ(t.label(i).font().size, 14);
    EXPECT_TRUE(t.label(i).font().bold);
    EXPECT_TRUE(t.label(i).font().italic);
    EXPECT_EQ(t.label(i).foreground(), QColor(200, 0, 0));
    EXPECT_EQ(t.label(i).background(), QColor(Qt::transparent));

    // Coloured: the chosen background.
    platform::setColorDialogHandler([](const QColor&) -> std::optional<QColor> { return QColor(255, 255, 0); });
    tool.Option1[1]->click();
    EXPECT_EQ(tool.Text1->palette().color(QPalette::Base), QColor(255, 255, 0));
    dragOnto(tool, f, 60, valueAt(60));
    i = t.findLabel(QStringLiteral("Dropped"), i + 1);
    ASSERT_GT(i, 0);
    EXPECT_EQ(t.label(i).background(), QColor(255, 255, 0));

    // Transparent again: white in the box, no background on the chart, whatever was chosen.
    tool.Option1[0]->click();
    EXPECT_EQ(tool.Text1->palette().color(QPalette::Base), QColor(255, 255, 255));
    dragOnto(tool, f, 80, valueAt(80));
    i = t.findLabel(QStringLiteral("Dropped"), i + 1);
    ASSERT_GT(i, 0);
    EXPECT_EQ(t.label(i).background(), QColor(Qt::transparent));
}

TEST_F(LabelFormTest, CancelledDialogsChangeNothing)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    labelform& tool = open(f);
    const QFont before = tool.Text1->font();
    platform::setFontDialogHandler([](const QFont&) -> std::optional<QFont> { return std::nullopt; });
    tool.Command1->click();
    EXPECT_EQ(tool.Text1->font(), before);
    platform::setColorDialogHandler([](const QColor&) -> std::optional<QColor> { return std::nullopt; });
    tool.Command2[0]->click();
    // The coloured option cancelled: it stays chosen, the background stays white, and a drop
    // has that white background and the first text colour, the system's window text.
    tool.Option1[1]->click();
    EXPECT_TRUE(tool.Option1[1]->isChecked());
    EXPECT_EQ(tool.Text1->palette().color(QPalette::Base), QColor(255, 255, 255));
    tool.Text1->setText(QStringLiteral("x"));
    tool.Check1->click();
    dragOnto(tool, f, 10, valueAt(10));
    const int i = t.findLabel(QStringLiteral("Dropped"));
    ASSERT_GT(i, 0);
    EXPECT_EQ(t.label(i).background(), QColor(255, 255, 255));
    EXPECT_EQ(t.label(i).foreground(), QApplication::palette().color(QPalette::WindowText));
}

TEST_F(LabelFormTest, MovingOverTheToolResetsTheBusyPointer)
{
    frmScrollTime& f = loaded(1);
    labelform& tool = open(f);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tool.Frame1, &move);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Help leaves the topmost band (without a manual it says so).
    Boxes boxes;
    tool.Command4->click();
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(tool.windowFlags() & Qt::WindowStaysOnTopHint);
}

// With TERVO_SHOT set to a file name: labels dragged from the tool onto a chart and the comment
// list open beside it, grabbed into that PNG (a look for the eye, nothing checked beyond it).
TEST_F(LabelFormTest, PictureOfDroppedLabelsWithTheCommentList)
{
    const QString out = qEnvironmentVariable("TERVO_SHOT");
    if (out.isEmpty())
        GTEST_SKIP() << "TERVO_SHOT not set";
    frmScrollTime& f = loaded(1, 3, 100);
    ScrollTM::AddCommentLabel(f, 10, 20, QStringLiteral("Start of batch"));
    labelform& tool = open(f);
    tool.Text1->setText(QStringLiteral("PUMP START"));
    platform::setColorDialogHandler([](const QColor&) -> std::optional<QColor> { return QColor(0, 0, 200); });
    tool.Command2[0]->click();
    tool.Check1->click();
    dragOnto(tool, f, 30, valueAt(30));
    tool.Text1->setText(QStringLiteral("VALVE 3 OPEN"));
    platform::setColorDialogHandler([](const QColor&) -> std::optional<QColor> { return QColor(255, 255, 160); });
    tool.Option1[1]->click();
    dragOnto(tool, f, 70, valueAt(70));
    const QPixmap toolPicture = tool.grab();
    tool.close();
    settle();
    f.ExecFileCommand(10);
    settle();
    QWidget* list = MainSUB::CommentWindows[1];
    ASSERT_NE(list, nullptr);
    settle();
    const QPixmap trend = f.grab(), listPicture = list->grab(), toolShot = toolPicture;
    QPixmap all(trend.width() + std::max(listPicture.width(), toolShot.width()) + 10,
                std::max(trend.height(), listPicture.height() + toolShot.height() + 10));
    all.fill(Qt::darkGray);
    QPainter p(&all);
    p.drawPixmap(0, 0, trend);
    p.drawPixmap(trend.width() + 10, 0, listPicture);
    p.drawPixmap(trend.width() + 10, listPicture.height() + 10, toolShot);
    p.end();
    EXPECT_TRUE(all.save(out));
}
