// The comment list's work on a chart without windows: the rows, the arrow directions and moves
// with their bounds, the step box, the position edit, the highlight that gives colours back,
// and the deletes that take comment labels only.
#include "annotations/commentlist.h"

#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "tests/support/chartseries.h"
#include "trend/window/commentlabels.h"

#include <gtest/gtest.h>

namespace {

using namespace commentlist;
using commentlabels::kDroppedName;

class CommentList : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder::setLocale({});
        c.setSeriesCount(12);
        c.axis(chart::AxisId::Y).setMin(0);
        c.axis(chart::AxisId::Y).setMax(100);
        ctx.time = {1000, 45000, 0}; // one record a second from 2023-03-15 00:00:00
        ctx.turn = 1;
        ctx.channelCount = 12;
    }
    // A comment as the trend window places it: its "pos" mark, then the "Message".
    int message(double x, double y, const QString& text)
    {
        commentlabels::CommentContext cc;
        cc.hasMarks = true;
        cc.time = ctx.time;
        commentlabels::AddCommentLabelAt(c, int32_t(x), y, text, cc);
        return c.labelCount();
    }
    int dropped(int series, int point, const QString& text, const QColor& color = Qt::blue)
    {
        return testsupport::addDroppedLabel(c, kDroppedName, series, point, text, color);
    }
    int other(const QString& name)
    {
        c.addLabel(name);
        return c.labelCount();
    }
    chart::Chart2D c;
    ListContext ctx;
};

} // namespace

TEST_F(CommentList, RowsOfTheTrendChartAndOfTheBarChart)
{
    other(QStringLiteral("Title"));
    message(30, 40, QStringLiteral("Start"));
    const int d = dropped(2, 1, QStringLiteral("00:00 pump on"), QColor(0, 128, 0));
    std::vector<Row> rows = BuildRows(c, ctx);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows[0].listed()); // "Title"
    EXPECT_FALSE(rows[1].listed()); // the "pos" mark
    EXPECT_EQ(rows[1].labelIndex, 2);
    EXPECT_EQ(rows[2].kind, Kind::Message);
    EXPECT_EQ(rows[2].position, 30);
    EXPECT_EQ(rows[2].time, "2023/03/15 00:00:30");
    EXPECT_EQ(rows[2].text, "Start");
    EXPECT_EQ(rows[2].value, 40);
    // A dropped text on point 1 is the first record; it shows its series and own colour.
    EXPECT_EQ(rows[3].position, 0);
    EXPECT_EQ(rows[3].time, "2023/03/15 00:00:00");
    EXPECT_EQ(rows[3].text, "pump on");
    EXPECT_EQ(rows[3].value, 2);
    EXPECT_EQ(rows[3].color, QColor(0, 128, 0));
    EXPECT_EQ(rows[3].labelIndex, d);

    // The bar chart: dropped texts only, at their channel and cursor, whole.
    chart::Chart2D bar;
    bar.setSeriesCount(2);
    bar.addLabel(QStringLiteral("OnBar"));
    chart::ChartLabel& a = bar.addLabel(kDroppedName);
    a.setAttachSeries(1);
    a.setAttachPoint(3);
    a.setText(QStringLiteral("00:00 high"));
    chart::ChartLabel& b = bar.addLabel(kDroppedName);
    b.setAttachSeries(2);
    b.setAttachPoint(3);
    b.setText(QStringLiteral("low"));
    ctx.barChart = true;
    rows = BuildRows(bar, ctx);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].listed());
    EXPECT_EQ(rows[1].time, "No3-A");
    EXPECT_EQ(rows[1].text, "00:00 high");
    EXPECT_EQ(rows[2].time, "No3-B");
}

TEST_F(CommentList, TheTextRuleAndTheRecordOfAPosition)
{
    const struct {
        const char* text;
        const char* shown;
    } texts[] = {{"00:00 two words", "two words"}, {"09:15 other time", "09:15 other time"},
                 {"00:00", "00:00"}, {"single", "single"}, {"00:00 x", "x"}, {"", ""}};
    for (const auto& t : texts)
        EXPECT_EQ(TextWithoutClock(QString::fromUtf8(t.text), QStringLiteral("00:00")), t.shown) << t.text;

    // Circular display in revolution 3: 45 is record 765, the revolution's end 360 record 720.
    EXPECT_EQ(RecordOfPosition(45, true, 3), 765);
    EXPECT_EQ(RecordOfPosition(360, true, 3), 720);
    EXPECT_EQ(RecordOfPosition(360, false, 3), 360);
    EXPECT_EQ(RecordOfPosition(2.5, false, 1), 2); // a half to the even neighbour
    EXPECT_EQ(RecordOfPosition(3.5, false, 1), 4);
    EXPECT_EQ(RecordOfPosition(std::nan(""), false, 1), 0);
    EXPECT_EQ(RecordOfPosition(1e300, false, 1), 0);
}

TEST_F(CommentList, TheStepBox)
{
    const struct {
        const char* typed;
        const char* box;
        int64_t step;
    } cases[] = {{"0", "1", 1},       {"250", "200", 200}, {"abc", "1", 1},   {"", "", 1},
                 {"2.5", "2.5", 2},   {"-3", "1", 1},      {"17", "17", 17},  {"99999999999999999999", "200", 200},
                 {"1e300", "200", 200},
                 // A first group of "0" is no thousands group in any session: half a step, or no
                 // number, never 500.
                 {"0.500", "1", 1},   {"0,500", "1", 1}};
    for (const auto& x : cases) {
        EXPECT_EQ(CorrectStepText(QString::fromUtf8(x.typed)), x.box) << x.typed;
        EXPECT_EQ(ReadStep(CorrectStepText(QString::fromUtf8(x.typed))), x.step) << x.typed;
    }
    // A text that got past the box is still read within it.
    EXPECT_EQ(ReadStep(QStringLiteral("99999999999")), 200);
    EXPECT_EQ(ReadStep(QStringLiteral("-5")), 1);
}

TEST_F(CommentList, TheDirectionTable)
{
    struct State {
        const char* name;
        bool circular, swapped, reversed;
        Direction right, left, up, down;
    };
    const Direction N = Direction::None, U = Direction::Up, D = Direction::Down;
    const State states[] = {
        {"circular", true, false, false, N, N, U, D},
        {"circular, swapped and reversed", true, true, true, N, N, U, D},
        {"plain", false, false, false, N, N, U, D},
        {"value axis reversed", false, false, true, N, N, D, U},
        {"swapped axes", false, true, false, U, D, N, N},
        {"swapped and reversed", false, true, true, D, U, N, N},
    };
    for (const State& s : states) {
        c.setChartType(s.circular ? chart::Polar : chart::Plot);
        c.setSwapped(s.swapped);
        c.axis(chart::AxisId::Y).setReversed(s.reversed);
        EXPECT_EQ(ArrowDirection(c, 0), s.right) << s.name;
        EXPECT_EQ(ArrowDirection(c, 1), s.left) << s.name;
        EXPECT_EQ(ArrowDirection(c, 2), s.up) << s.name;
        EXPECT_EQ(ArrowDirection(c, 3), s.down) << s.name;
        EXPECT_EQ(ShowsUpDown(c), s.circular || !s.swapped) << s.name;
    }
}

TEST_F(CommentList, MessagesMoveByAPercentOfTheAxisAndStopAtItsEnds)
{
    const int k = message(10, 100, QStringLiteral("top"));
    // At the maximum, step 200 up: both stay there.
    EXPECT_TRUE(MoveLabel(c, k, Direction::Up, 200, ctx));
    EXPECT_EQ(c.label(k).attachDataY(), 100);
    EXPECT_EQ(c.label(k - 1).attachDataY(), 100);
    // Step 200 down: both at the minimum.
    MoveLabel(c, k, Direction::Down, 200, ctx);
    EXPECT_EQ(c.label(k).attachDataY(), 0);
    EXPECT_EQ(c.label(k - 1).attachDataY(), 0);
    // On a 0..50 axis, 10 down by 10 % goes to 5, with its mark.
    c.axis(chart::AxisId::Y).setMax(50);
    const int j = message(20, 10, QStringLiteral("mid"));
    MoveLabel(c, j, Direction::Down, 10, ctx);
    EXPECT_DOUBLE_EQ(c.label(j).attachDataY(), 5);
    EXPECT_DOUBLE_EQ(c.label(j - 1).attachDataY(), 5);
    EXPECT_FALSE(MoveLabel(c, j, Direction::None, 10, ctx));
    EXPECT_DOUBLE_EQ(c.label(j).attachDataY(), 5);
}

TEST_F(CommentList, AMarkMovesOnlyWhenItIsThePosMarkOfTheMessage)
{
    // A "Message" first in the list has no mark; one after an unrelated label or after a "pos"
    // at another record moves alone.
    chart::ChartLabel& first = c.addLabel(commentlabels::kMessageName);
    first.attachToData(5, 20);
    const int title = other(QStringLiteral("Title"));
    c.label(title).attachToData(6, 20);
    chart::ChartLabel& lone = c.addLabel(commentlabels::kMessageName);
    lone.attachToData(6, 20);
    chart::ChartLabel& pos = c.addLabel(commentlabels::kMarkName);
    pos.attachToData(7, 20);
    chart::ChartLabel& shifted = c.addLabel(commentlabels::kMessageName);
    shifted.attachToData(8, 20);
    EXPECT_EQ(MarkOf(c, 1), 0);
    EXPECT_EQ(MarkOf(c, 3), 0);
    EXPECT_EQ(MarkOf(c, 5), 0);
    for (int k : {1, 3, 5})
        MoveLabel(c, k, Direction::Up, 10, ctx);
    EXPECT_EQ(c.label(1).attachDataY(), 30);
    EXPECT_EQ(c.label(2).attachDataY(), 20);
    EXPECT_EQ(c.label(4).attachDataY(), 20);
    EXPECT_EQ(c.label(5).attachDataY(), 30);
    // Labels that are no comments do not move.
    EXPECT_FALSE(MoveLabel(c, 2, Direction::Up, 10, ctx));
    EXPECT_FALSE(MoveLabel(c, 99, Direction::Up, 10, ctx));
}

TEST_F(CommentList, DroppedLabelsChangeSeriesWithinTheirBounds)
{
    const int k = dropped(1, 5, QStringLiteral("x"));
    MoveLabel(c, k, Direction::Up, 1, ctx);
    EXPECT_EQ(c.label(k).attachSeries(), 1);
    MoveLabel(c, k, Direction::Down, 3, ctx);
    EXPECT_EQ(c.label(k).attachSeries(), 4);
    MoveLabel(c, k, Direction::Down, 200, ctx);
    EXPECT_EQ(c.label(k).attachSeries(), 12); // the channel count
    MoveLabel(c, k, Direction::Up, 200, ctx);
    EXPECT_EQ(c.label(k).attachSeries(), 1);

    // The bar chart: cursor A (1) and B (2).
    chart::Chart2D bar;
    bar.setSeriesCount(2);
    chart::ChartLabel& l = bar.addLabel(kDroppedName);
    l.setAttachSeries(1);
    l.setAttachPoint(3);
    l.setText(QStringLiteral("00:00 peak"));
    ctx.barChart = true;
    MoveLabel(bar, 1, Direction::Down, 1, ctx);
    EXPECT_EQ(l.attachSeries(), 2);
    MoveLabel(bar, 1, Direction::Down, 1, ctx);
    EXPECT_EQ(l.attachSeries(), 2);
    const Row row = RowAfterMove(bar, 1, QStringLiteral("peak"), ctx);
    EXPECT_EQ(row.time, "No3-B");
    EXPECT_EQ(l.text(), " peak");
}

TEST_F(CommentList, ARowAfterAMoveInTheCircularDisplay)
{
    c.setChartType(chart::Polar);
    ctx.turn = 2;
    const int k = message(360, 50, QStringLiteral("end"));
    MoveLabel(c, k, Direction::Up, 10, ctx);
    const Row row = RowAfterMove(c, k, QStringLiteral("end"), ctx);
    EXPECT_EQ(row.position, 360);
    EXPECT_EQ(row.value, 60);
    // 360 is the revolution's first record: record 360 of the data, 00:06:00 (the time text
    // as the time service gives it).
    EXPECT_EQ(row.time, "2023/03/15 0:06:00");
    EXPECT_EQ(c.label(k).text(), "00:06 end");
}

TEST_F(CommentList, ThePositionEdit)
{
    const int k = message(10, 40, QStringLiteral("m"));
    EXPECT_EQ(SetPosition(c, k, 150, ctx), 100);
    EXPECT_EQ(c.label(k).attachDataY(), 100);
    EXPECT_EQ(c.label(k - 1).attachDataY(), 100);
    EXPECT_EQ(SetPosition(c, k, -1, ctx), 0);
    EXPECT_EQ(SetPosition(c, k, 12.5, ctx), 12.5);
    EXPECT_EQ(c.label(k - 1).attachDataY(), 12.5);
    const int d = dropped(3, 1, QStringLiteral("d"));
    const struct {
        double typed;
        int series;
    } cases[] = {{0, 1}, {99, 12}, {2.5, 2}, {3.5, 4}, {-7, 1}, {12, 12}};
    for (const auto& x : cases) {
        EXPECT_EQ(SetPosition(c, d, x.typed, ctx), x.series) << x.typed;
        EXPECT_EQ(c.label(d).attachSeries(), x.series) << x.typed;
    }
}

TEST_F(CommentList, TheHighlightGivesEveryLabelItsOwnColoursBack)
{
    const int m = message(10, 40, QStringLiteral("m"));
    c.label(m).setForeground(QColor(0, 0, 255));
    c.label(m - 1).setForeground(QColor(0, 128, 0));
    const int d = dropped(2, 3, QStringLiteral("d"), QColor(128, 0, 128));
    Highlight h;
    h.Set(c, m);
    EXPECT_EQ(c.label(m).foreground(), Highlight::Red());
    EXPECT_EQ(c.label(m - 1).foreground(), Highlight::Red());
    h.Set(c, m); // again: the own colour is still the one kept
    h.Set(c, d);
    EXPECT_EQ(c.label(m).foreground(), QColor(0, 0, 255));
    EXPECT_EQ(c.label(m - 1).foreground(), QColor(0, 128, 0));
    EXPECT_EQ(c.label(d).foreground(), Highlight::Red());
    EXPECT_EQ(h.LabelIndex(c), d);
    // A label removed meanwhile: nothing to give back, nothing else touched.
    c.removeLabel(d);
    h.Clear(c);
    EXPECT_FALSE(h.Active());
    EXPECT_EQ(c.label(m).foreground(), QColor(0, 0, 255));
}

TEST_F(CommentList, DeleteAllTakesCommentsAndTheirMarksOnly)
{
    other(QStringLiteral("Title"));
    message(1, 10, QStringLiteral("a"));
    other(QStringLiteral("OnBar"));
    dropped(1, 2, QStringLiteral("b"));
    message(3, 10, QStringLiteral("c"));
    chart::ChartLabel& loose = c.addLabel(commentlabels::kMarkName); // a mark of nothing
    loose.attachToData(50, 1);
    EXPECT_EQ(DeleteAllComments(c), 5);
    ASSERT_EQ(c.labelCount(), 3);
    EXPECT_EQ(c.label(1).name(), "Title");
    EXPECT_EQ(c.label(2).name(), "OnBar");
    EXPECT_EQ(c.label(3).name(), "pos");
    EXPECT_FALSE(c.isBatched());
    // One comment with its mark.
    const int k = message(4, 10, QStringLiteral("d"));
    EXPECT_FALSE(DeleteComment(c, 1));
    EXPECT_TRUE(DeleteComment(c, k));
    EXPECT_EQ(c.labelCount(), 3);
}

TEST_F(CommentList, ALabelsBoxFollowsItsNewTextAndFont)
{
    // The chart keeps each label's measured text between layouts; a new text or font measures
    // again.
    c.setSize(QSize(800, 600));
    // Ranges that hold the label's point: a label outside them is clipped away.
    c.axis(chart::AxisId::X).setMin(0);
    c.axis(chart::AxisId::X).setMax(100);
    c.axis(chart::AxisId::Y).setMin(0);
    c.axis(chart::AxisId::Y).setMax(100);
    const int k = message(10, 40, QStringLiteral("short"));
    c.layout();
    const int narrow = c.label(k).box().width();
    ASSERT_GT(narrow, 0);
    RowAfterMove(c, k, QStringLiteral("a much longer comment text"), ctx);
    c.layout();
    const int wide = c.label(k).box().width();
    EXPECT_GT(wide, narrow);
    chart::ChartFont big = c.label(k).font();
    big.size *= 2;
    c.label(k).setFont(big);
    c.layout();
    EXPECT_GT(c.label(k).box().width(), wide);
}
