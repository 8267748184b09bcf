// The comment list offscreen, opened by the trend window's file command 10 as the program
// registers it: the rows, the row click with the X marker and date, check boxes and the batch
// buttons, the position edit, the step box, the arrows, the deletes with their question, a
// list gone stale under the user, and every label's own colour after closing.
#include "tests/annotations/labelsfixture.h"

#include "annotations/ui/frmCommentMove.h"
#include "common/language.h"
#include "tests/support/testutil.h"
#include "platform/ui/grid/gridview.h"
#include "tests/support/chartseries.h"
#include "trend/window/commentlabels.h"
#include "trend/window/ui/trendlabels.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

using commentlabels::kDroppedName;
using Col = frmCommentMove;

class CommentMoveTest : public LabelsTest {
protected:
    static frmCommentMove& open(frmScrollTime& f) { return openCommentList(f); }
    static int dropped(chart::Chart2D& c, int series, int point, const QString& text, const QColor& color = Qt::blue)
    {
        return testsupport::addDroppedLabel(c, kDroppedName, series, point, text, color);
    }
    static QString cell(frmCommentMove& l, int col, int row) { return l.vaSpread2->grid()->text(col, row); }
    // The rows the user sees.
    static std::vector<int> shownRows(frmCommentMove& l)
    {
        std::vector<int> rows;
        for (int r = 1; r <= l.vaSpread2->grid()->MaxRows(); ++r)
            if (!l.vaSpread2->RowHidden(r))
                rows.push_back(r);
        return rows;
    }
    static void click(frmCommentMove& l, int col, int row)
    {
        l.vaSpread2->SetActiveCell(col, row);
        l.vaSpread2_Click(col, row);
    }
};

} // namespace

TEST_F(CommentMoveTest, CommandTenListsTheCommentsAndSelectsTheFirst)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 30, 40, QStringLiteral("Start"));
    const int m1 = t.labelCount();
    ScrollTM::AddCommentLabel(f, 70, 80, QStringLiteral("Stop now"));
    const int m2 = t.labelCount();
    const int d = dropped(t, 2, 51, QStringLiteral("00:00 tank"), QColor(0, 128, 0));
    frmCommentMove& l = open(f);
    EXPECT_EQ(l.windowTitle(), Common::GetLangText(1976));
    EXPECT_EQ(l.HelpContext(), 2011);
    const platform::GridModel& g = *l.vaSpread2->grid();
    ASSERT_EQ(g.MaxRows(), t.labelCount());
    // One row a label, at its label's number; the marks and the title hidden.
    EXPECT_GT(t.findLabel(commentlabels::kTitleName), 0);
    EXPECT_EQ(shownRows(l), (std::vector<int>{m1, m2, d}));
    for (int r = 1; r <= g.MaxRows(); ++r)
        EXPECT_EQ(cell(l, Col::ColSeqNo, r), QString::number(r));
    EXPECT_EQ(cell(l, Col::ColTime, m1), "2023/03/15 00:00:30");
    EXPECT_EQ(cell(l, Col::ColText, m1), "Start");
    EXPECT_EQ(cell(l, Col::ColText, m2), "Stop now");
    EXPECT_EQ(cell(l, Col::ColTime, d), "2023/03/15 00:00:50");
    EXPECT_EQ(cell(l, Col::ColText, d), "tank");
    EXPECT_EQ(cell(l, Col::ColValue, d), "2"); // a dropped text's series
    EXPECT_EQ(g.ForeColor(Col::ColText, d), QColor(0, 128, 0));
    EXPECT_EQ(cell(l, Col::ColShown, m1), "1");
    EXPECT_EQ(cell(l, Col::ColShown, 0), Common::GetLangText(127));
    EXPECT_EQ(cell(l, Col::ColValue, 0), Common::GetLangText(327));
    EXPECT_EQ(g.CellTypeAt(Col::ColShown, m1), platform::CellType::CheckBox);
    EXPECT_TRUE(g.IsLocked(Col::ColTime, m1) && g.IsLocked(Col::ColText, m1));
    EXPECT_EQ(g.EditKindAt(Col::ColValue, m1), platform::EditKind::Real);
    EXPECT_TRUE(l.vaSpread2->ColHidden(Col::ColPosition) && l.vaSpread2->ColHidden(Col::ColSeqNo));
    // The first comment selected: yellow row, red label and mark, the X marker and the date.
    EXPECT_EQ(l.SelectedRow, m1);
    EXPECT_EQ(g.BackColor(Col::ColText, m1), QColor(255, 255, 128));
    EXPECT_EQ(g.BackColor(Col::ColText, m2), QColor());
    EXPECT_EQ(t.label(m1).foreground(), QColor(255, 0, 0));
    EXPECT_EQ(t.label(m1 - 1).foreground(), QColor(255, 0, 0));
    EXPECT_TRUE(t.marker(QStringLiteral("X"))->isShown());
    EXPECT_EQ(t.marker(QStringLiteral("X"))->value(), 30);
    EXPECT_EQ(f.lblDateTemp->text(), "2023/03/15 0:00:30");
    EXPECT_EQ(l.vaSpread2->ActiveRow(), m1);
    EXPECT_EQ(l.vaSpread2->ActiveCol(), Col::ColShown);
    // Up and down arrows on the plain chart; the bar-graph choice missing without dropped bars.
    EXPECT_FALSE(l.cmdUpDown[2]->isHidden());
    EXPECT_TRUE(l.cmdUpDown[0]->isHidden());
    EXPECT_FALSE(l.disp->menuAction()->isVisible());
    EXPECT_TRUE(l.trndG[0]->isChecked());
    EXPECT_TRUE(l.gamen_1->isChecked());

    // A click on another row: it turns red, the first gets its colour back.
    click(l, Col::ColText, d);
    EXPECT_EQ(t.label(d).foreground(), QColor(255, 0, 0));
    EXPECT_EQ(t.label(m1).foreground(), QColor(Qt::black));
    EXPECT_EQ(t.marker(QStringLiteral("X"))->value(), 50);
    EXPECT_EQ(g.BackColor(Col::ColText, m1), QColor(255, 255, 255));

    // The command again only brings the list forward.
    l.vaSpread2->grid()->SetText(Col::ColText, m2, QStringLiteral("kept"));
    f.ExecFileCommand(10);
    EXPECT_EQ(frmCommentMove::Of(1), &l);
    EXPECT_EQ(cell(l, Col::ColText, m2), "kept");

    // Closing gives the highlighted label its own colour back; no other label is touched.
    l.close();
    settle();
    EXPECT_EQ(t.label(d).foreground(), QColor(0, 128, 0));
    EXPECT_EQ(t.label(m1).foreground(), QColor(Qt::black));
    EXPECT_EQ(frmCommentMove::Of(1), nullptr);
}

TEST_F(CommentMoveTest, TheRowClickInTheThirdRevolution)
{
    frmScrollTime& f = loaded(1, 1, 1080);
    chart::Chart2D& t = f.TrendChart();
    t.setChartType(chart::Polar);
    f.Data().CurrentTurn = 3;
    commentlabels::CommentContext cc;
    cc.hasMarks = true;
    commentlabels::AddCommentLabelAt(t, 45, 50, QStringLiteral("x"), cc);
    const int at45 = t.labelCount();
    commentlabels::AddCommentLabelAt(t, 360, 50, QStringLiteral("y"), cc);
    const int at360 = t.labelCount();
    frmCommentMove& l = open(f);
    // Samples 765 (00:12:45) and 720 (00:12:00), in the list and on a click alike.
    EXPECT_EQ(cell(l, Col::ColTime, at45), "2023/03/15 00:12:45");
    EXPECT_EQ(cell(l, Col::ColTime, at360), "2023/03/15 00:12:00");
    EXPECT_EQ(f.lblDateTemp->text(), "2023/03/15 0:12:45");
    click(l, Col::ColText, at360);
    EXPECT_EQ(f.lblDateTemp->text(), "2023/03/15 0:12:00");
    EXPECT_EQ(t.marker(QStringLiteral("X"))->value(), 360);
    // Circular display: up and down.
    EXPECT_FALSE(l.cmdUpDown[3]->isHidden());
    EXPECT_TRUE(l.cmdUpDown[1]->isHidden());
}

TEST_F(CommentMoveTest, TheStepBoxAndItsScrollBar)
{
    frmScrollTime& f = loaded(1);
    frmCommentMove& l = open(f);
    const struct {
        const char* typed;
        const char* box;
        int scroll;
    } cases[] = {{"0", "1", 1}, {"250", "200", 200}, {"abc", "1", 1}, {"37", "37", 37}, {"", "", 37}};
    for (const auto& x : cases) {
        l.Text1->setText(QString::fromUtf8(x.typed));
        EXPECT_EQ(l.Text1->text(), x.box) << x.typed;
        EXPECT_EQ(l.ScrollStep(), x.scroll) << x.typed;
    }
    // The scroll bar's upper arrow raises the step, its lower arrow lowers it.
    l.Text1->setText(QStringLiteral("10"));
    l.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(l.Text1->text(), "11");
    l.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    l.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(l.Text1->text(), "9");
    l.VScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(l.Text1->text(), "200");
}

TEST_F(CommentMoveTest, ThePositionEditHoldsValuesWithinTheAxisAndTheSeries)
{
    frmScrollTime& f = loaded(1, 12);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 10, 40, QStringLiteral("m"));
    const int m = t.labelCount();
    const int d = dropped(t, 3, 5, QStringLiteral("d"));
    frmCommentMove& l = open(f);
    platform::GridModel& g = *l.vaSpread2->grid();
    EXPECT_TRUE(g.UserEdit(Col::ColValue, m, QStringLiteral("150")));
    EXPECT_EQ(cell(l, Col::ColValue, m), "100");
    EXPECT_EQ(t.label(m).attachDataY(), 100);
    EXPECT_EQ(t.label(m - 1).attachDataY(), 100);
    // Not a number: refused, nothing changes.
    EXPECT_FALSE(g.UserEdit(Col::ColValue, m, QStringLiteral("abc")));
    EXPECT_EQ(t.label(m).attachDataY(), 100);
    // Emptied: the cell shows the position again.
    g.UserEdit(Col::ColValue, m, QString());
    EXPECT_EQ(cell(l, Col::ColValue, m), "100");
    const struct {
        const char* typed;
        int series;
    } cases[] = {{"0", 1}, {"99", 12}, {"2.5", 2}, {"7", 7}};
    for (const auto& x : cases) {
        g.UserEdit(Col::ColValue, d, QString::fromUtf8(x.typed));
        EXPECT_EQ(t.label(d).attachSeries(), x.series) << x.typed;
        EXPECT_EQ(cell(l, Col::ColValue, d), QString::number(x.series)) << x.typed;
    }
}

TEST_F(CommentMoveTest, CheckBoxesAndTheBatchButtons)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 10, 40, QStringLiteral("a"));
    const int a = t.labelCount();
    ScrollTM::AddCommentLabel(f, 20, 40, QStringLiteral("b"));
    const int b = t.labelCount();
    const int d = dropped(t, 1, 30, QStringLiteral("c"), QColor(0, 0, 200));
    frmCommentMove& l = open(f);
    platform::GridModel& g = *l.vaSpread2->grid();
    // Unticked: the label and its mark hidden, in their own colours.
    g.ClickCheck(Col::ColShown, a);
    EXPECT_FALSE(t.label(a).isShown());
    EXPECT_FALSE(t.label(a - 1).isShown());
    EXPECT_EQ(t.label(a).foreground(), QColor(Qt::black));
    EXPECT_EQ(l.SelectedRow, a);
    g.ClickCheck(Col::ColShown, a);
    EXPECT_TRUE(t.label(a).isShown() && t.label(a - 1).isShown());
    EXPECT_EQ(t.label(a).foreground(), QColor(255, 0, 0));

    l.cmdIkkatuOff->click();
    for (int k : {a - 1, a, b - 1, b, d})
        EXPECT_FALSE(t.label(k).isShown()) << k;
    EXPECT_EQ(t.label(d).foreground(), QColor(0, 0, 200));
    EXPECT_EQ(cell(l, Col::ColShown, b), "0");
    EXPECT_FALSE(t.isBatched());
    // Show all with the active cell in column 3 of row b: b ends highlighted.
    l.vaSpread2->SetActiveCell(Col::ColTime, b);
    l.cmdIkkatuOn->click();
    for (int k : {a - 1, a, b - 1, b, d})
        EXPECT_TRUE(t.label(k).isShown()) << k;
    EXPECT_EQ(t.label(b).foreground(), QColor(255, 0, 0));
    EXPECT_EQ(t.label(d).foreground(), QColor(0, 0, 200));
    EXPECT_EQ(t.label(a).foreground(), QColor(Qt::black));
}

TEST_F(CommentMoveTest, ArrowsMoveTheActiveRowsLabel)
{
    frmScrollTime& f = loaded(1, 3);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 10, 50, QStringLiteral("m"));
    const int m = t.labelCount();
    const int d = dropped(t, 3, 21, QStringLiteral("00:00 d"));
    frmCommentMove& l = open(f);
    l.Text1->setText(QStringLiteral("10"));
    click(l, Col::ColText, m);
    l.cmdUpDown[2]->click();
    EXPECT_EQ(t.label(m).attachDataY(), 60);
    EXPECT_EQ(t.label(m - 1).attachDataY(), 60);
    EXPECT_EQ(cell(l, Col::ColValue, m), "60");
    EXPECT_EQ(t.label(m).text(), "00:00 m");
    EXPECT_FALSE(t.isBatched());
    // An empty step box moves by 1 %.
    l.Text1->setText(QString());
    l.cmdUpDown[3]->click();
    EXPECT_EQ(t.label(m).attachDataY(), 59);
    // Reversed axis: the up arrow moves down.
    t.axis(chart::AxisId::Y).setReversed(true);
    l.cmdUpDown[2]->click();
    EXPECT_EQ(t.label(m).attachDataY(), 58);
    t.axis(chart::AxisId::Y).setReversed(false);
    // Swapped axes: right is up; the list shows right and left after a new build.
    t.setSwapped(true);
    l.cmdUpDown[0]->click();
    EXPECT_EQ(t.label(m).attachDataY(), 59);
    l.cmdUpDown[1]->click();
    EXPECT_EQ(t.label(m).attachDataY(), 58);
    l.cmdUpDown[2]->click(); // no direction
    EXPECT_EQ(t.label(m).attachDataY(), 58);
    t.setSwapped(false);

    // A dropped label on the last channel stays there moving down; up it leaves it.
    l.Text1->setText(QStringLiteral("1"));
    click(l, Col::ColText, d);
    l.cmdUpDown[3]->click();
    EXPECT_EQ(t.label(d).attachSeries(), 3);
    l.cmdUpDown[2]->click();
    EXPECT_EQ(t.label(d).attachSeries(), 2);
    EXPECT_EQ(cell(l, Col::ColValue, d), "2");
    EXPECT_EQ(cell(l, Col::ColTime, d), "2023/03/15 0:00:20");
    EXPECT_EQ(t.label(d).text(), "00:00 d");
}

TEST_F(CommentMoveTest, ArrowsOnAnEmptyListAndOnAStaleRowChangeNothing)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    const int before = t.labelCount();
    frmCommentMove& l = open(f);
    EXPECT_TRUE(shownRows(l).empty());
    for (int i = 0; i < 4; ++i)
        l.cmdUpDown_Click(i);
    EXPECT_FALSE(t.isBatched());
    EXPECT_EQ(t.labelCount(), before);
    l.close();
    settle();

    // Labels removed in the trend window while the list is open.
    ScrollTM::AddCommentLabel(f, 10, 50, QStringLiteral("one"));
    const int one = t.labelCount();
    ScrollTM::AddCommentLabel(f, 20, 50, QStringLiteral("two"));
    const int two = t.labelCount();
    frmCommentMove& again = open(f);
    click(again, Col::ColText, two);
    t.removeLabel(one);
    t.removeLabel(one - 1);
    const double y = t.label(two - 2).attachDataY();
    again.cmdUpDown[2]->click();
    EXPECT_EQ(t.label(two - 2).attachDataY(), y);
    EXPECT_FALSE(t.isBatched());
    // The list was built anew: the comment that is left at its new row.
    EXPECT_EQ(again.vaSpread2->grid()->MaxRows(), t.labelCount());
    EXPECT_EQ(cell(again, Col::ColText, two - 2), "two");
    // A click on a row whose label went: nothing but a new list.
    t.removeLabel(two - 2);
    click(again, Col::ColText, two - 2);
    EXPECT_EQ(again.vaSpread2->grid()->MaxRows(), t.labelCount());
}

TEST_F(CommentMoveTest, DeleteAllAsksAndKeepsLabelsThatAreNoComments)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 10, 50, QStringLiteral("a"));
    t.addLabel(commentlabels::kBarValueName);
    dropped(t, 1, 5, QStringLiteral("b"));
    ScrollTM::AddCommentLabel(f, 30, 50, QStringLiteral("c"));
    frmCommentMove& l = open(f);
    const int count = t.labelCount();
    Boxes boxes;
    boxes.answer = [](int) { return 1; }; // No
    l.Command3[1]->click();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], Common::GetLangText(1981));
    EXPECT_EQ(t.labelCount(), count);
    boxes.answer = [](int) { return 0; }; // Yes
    l.Command3[1]->click();
    EXPECT_EQ(t.findLabel(commentlabels::kMessageName), 0);
    EXPECT_EQ(t.findLabel(commentlabels::kMarkName), 0);
    EXPECT_EQ(t.findLabel(kDroppedName), 0);
    EXPECT_GT(t.findLabel(commentlabels::kTitleName), 0);
    EXPECT_GT(t.findLabel(commentlabels::kBarValueName), 0);
    EXPECT_EQ(t.labelCount(), count - 5);
    EXPECT_TRUE(shownRows(l).empty());
    EXPECT_FALSE(t.isBatched());
}

TEST_F(CommentMoveTest, DeleteRowTakesTheActiveRowsLabelWithItsMark)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 10, 50, QStringLiteral("a"));
    ScrollTM::AddCommentLabel(f, 30, 50, QStringLiteral("b"));
    const int b = t.labelCount();
    frmCommentMove& l = open(f);
    const int count = t.labelCount();
    click(l, Col::ColText, b - 2);
    l.Command3[0]->click();
    EXPECT_EQ(t.labelCount(), count - 2);
    EXPECT_EQ(cell(l, Col::ColText, b - 2), "b");
    EXPECT_EQ(shownRows(l), std::vector<int>{b - 2});
    // The rebuilt list highlights what is left.
    EXPECT_EQ(t.label(b - 2).foreground(), QColor(255, 0, 0));
}

TEST_F(CommentMoveTest, TheBarChartListsItsDroppedTexts)
{
    frmScrollTime& f = loaded(1, 4);
    f.Data().BarPanelPosition = 1;
    chart::Chart2D& bar = f.BarChart();
    const int a = dropped(bar, 1, 3, QStringLiteral("high"));
    const int b = dropped(bar, 2, 3, QStringLiteral("low"));
    frmCommentMove& l = open(f);
    EXPECT_TRUE(l.disp->menuAction()->isVisible());
    l.trndG[1]->trigger();
    EXPECT_TRUE(l.trndG[1]->isChecked());
    EXPECT_FALSE(l.trndG[0]->isChecked());
    EXPECT_EQ(l.ListedChart, 1);
    EXPECT_EQ(l.vaSpread2->grid()->text(Col::ColTime, 0), "No");
    EXPECT_EQ(cell(l, Col::ColTime, a), "No3-A");
    EXPECT_EQ(cell(l, Col::ColTime, b), "No3-B");
    EXPECT_EQ(cell(l, Col::ColText, a), "high");
    // Down from cursor A: B, then it stays.
    click(l, Col::ColText, a);
    l.cmdUpDown[3]->click();
    EXPECT_EQ(bar.label(a).attachSeries(), 2);
    l.cmdUpDown[3]->click();
    EXPECT_EQ(bar.label(a).attachSeries(), 2);
    EXPECT_EQ(cell(l, Col::ColTime, a), "No3-B");
    EXPECT_EQ(bar.label(a).text(), " high");
    // Back to the trend chart: the bar chart's highlight goes back.
    l.trndG[0]->trigger();
    EXPECT_EQ(bar.label(a).foreground(), QColor(Qt::blue));
    EXPECT_EQ(l.ListedChart, 0);
}

// In Japanese the batch buttons hold their captions whole and stand inside their box, below its
// title, apart from each other.
TEST_F(CommentMoveTest, TheBatchButtonsFitTheirCaptionsInJapanese)
{
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::Japanese, QLocale::Japan));
    frmScrollTime& f = loaded(1);
    frmCommentMove& l = open(f);
    ASSERT_EQ(l.cmdIkkatuOff->text(), Common::GetLangText(128));
    const int titleBottom = l.fraIkkatuSousa->fontMetrics().height();
    for (QPushButton* b : {l.cmdIkkatuOn, l.cmdIkkatuOff}) {
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) +
                                  2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b))
            << b->text().toStdString();
        EXPECT_GE(b->y(), titleBottom) << b->text().toStdString();
        EXPECT_TRUE(l.fraIkkatuSousa->rect().contains(b->geometry())) << b->text().toStdString();
    }
    EXPECT_FALSE(l.cmdIkkatuOn->geometry().intersects(l.cmdIkkatuOff->geometry()));
    EXPECT_TRUE(l.fraIkkatuSousa->parentWidget()->rect().contains(l.fraIkkatuSousa->geometry()));
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
}

// The value axis moves (a resize of a window with an automatic axis moves it): a comment whose
// place at load now lies beyond the axis keeps that place and stands at the plot's edge, at its
// record; one whose record lies outside the span shown is not drawn. The list keeps both.
TEST_F(CommentMoveTest, ACommentBeyondTheMovedValueAxisStandsAtThePlotsEdge)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 30, 40, QStringLiteral("Start"));
    const int m = t.labelCount();
    const double placedY = t.label(m).attachDataY();
    chart::ChartAxis& y = t.axis(chart::AxisId::Y);
    struct Case {
        double min, max;
        bool atTop;
    } const cases[] = {{placedY - 200, placedY - 100, true}, {placedY + 100, placedY + 200, false}};
    for (const Case& k : cases) {
        y.setMin(k.min);
        y.setMax(k.max);
        t.layout();
        EXPECT_EQ(t.label(m).attachDataY(), placedY); // the place at load stays
        const QRect box = t.label(m).box();
        ASSERT_FALSE(box.isEmpty()) << k.atTop;
        QPointF edge;
        ASSERT_TRUE(t.dataToPixel(30, k.atTop ? k.max : k.min, edge));
        // The message stands right of its record, level with the edge, inside the plot.
        EXPECT_NEAR(box.center().y(), edge.y(), box.height()) << k.atTop;
        EXPECT_GE(box.left(), int(edge.x()));
        EXPECT_TRUE(t.plotRect().adjusted(-1, -1, 1, 1).contains(QPoint(box.left(), int(edge.y())))) << k.atTop;
    }
    // A span that leaves the record out: not drawn.
    t.axis(chart::AxisId::X).setMin(50);
    t.axis(chart::AxisId::X).setMax(90);
    t.layout();
    EXPECT_TRUE(t.label(m).box().isEmpty());
    frmCommentMove& l = open(f);
    EXPECT_EQ(cell(l, Col::ColText, m), "Start");
    EXPECT_FALSE(l.vaSpread2->RowHidden(m));
}
// A dropped text shows in its label's own font, and its column is as wide and its row as tall
// as that text needs there, so it is not cut; a comment in the list's own size fits as before.
TEST_F(CommentMoveTest, TheCommentColumnHoldsADroppedTextInItsOwnFont)
{
    frmScrollTime& f = loaded(1);
    chart::Chart2D& t = f.TrendChart();
    ScrollTM::AddCommentLabel(f, 30, 40, QStringLiteral("Start of the batch"));
    const int m = t.labelCount();
    const int d = dropped(t, 2, 51, QStringLiteral("00:00 a rather long tank text"), QColor(0, 128, 0));
    chart::ChartFont big = t.label(d).font();
    big.size = 20;
    big.bold = true;
    t.label(d).setFont(big);
    frmCommentMove& l = open(f);
    const platform::GridModel& g = *l.vaSpread2->grid();
    const std::optional<QFont> own = g.CellFont(Col::ColText, d);
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE(own->bold());
    const int column = l.vaSpread2->columnWidth(Col::ColText - 1);
    EXPECT_GE(column, QFontMetrics(*own).horizontalAdvance(cell(l, Col::ColText, d)));
    EXPECT_GE(column, QFontMetrics(g.DefaultFont()).horizontalAdvance(cell(l, Col::ColText, m)));
    // And its row as tall as that font's line; the comment's row keeps the list's height.
    EXPECT_GE(l.vaSpread2->rowHeight(d - 1), QFontMetrics(*own).height());
    EXPECT_LT(l.vaSpread2->rowHeight(m - 1), QFontMetrics(*own).height());
}
