/*
 * Checks the labels that comments and the title put on a trend chart, and how they are moved to
 * stay readable. A comment becomes two labels at one data point, a "pos" mark and then a "Message"
 * text that starts with the record's clock time. A fitting pass afterwards turns texts that would
 * cross the right edge to the other side of their point. The tests find labels by name, since
 * marks, texts and the title share one list numbered from 1. The fixture's start time and axis
 * limits determine the clock texts and heights expected throughout.
 */
#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "tests/support/chartseries.h"
#include "trend/window/commentlabels.h"

#include <gtest/gtest.h>

using namespace commentlabels;

namespace {

// A trend chart of 100 records, one a second from 2024-02-29 13:05:30.
struct Trend : ::testing::Test {
    chart::Chart2D c;
    CommentContext ctx;
    void SetUp() override
    {
        c.setSize(QSize(640, 400));
        c.setSeriesCount(1);
        c.setDataLayout(chart::DataLayout::Array);
        for (int p = 1; p <= 100; ++p) {
            // Points are numbered from 1 but X is the record number from 0, so point 1 stands at X
            // = 0 and point 100 at X = 99.
            c.setX(1, p, p - 1);
            c.setY(1, p, p % 10);
        }
        c.axis(chart::AxisId::X).setMin(0);
        c.axis(chart::AxisId::X).setMax(99);
        // A span of 40 that does not begin at zero, so a percentage taken without the lower limit
        // gives a wrong height.
        c.axis(chart::AxisId::Y).setMin(-10);
        c.axis(chart::AxisId::Y).setMax(30);
        ctx.time.SampleInterval = 1000;
        // Seconds from the start of 2000: 24 years with 6 leap days reach 2024-01-01, and 59 more
        // days reach 29 February. The 30 odd seconds make the minute change at record 30 and not
        // at a multiple of 60.
        ctx.time.StartTime = etc::SecondsToDate(((24 * 365 + 6 + 59) * 86400LL) + 13 * 3600 + 5 * 60 + 30);
        ctx.fontName = QStringLiteral("Sans Serif");
    }
    std::vector<int> labelsNamed(const QString& name) { return testsupport::labelsNamed(c, name); }
};

TEST_F(Trend, CommentLabelIsAMarkAndAText)
{
    // Record 0 at height 25: -10 + 25 % of 40 = 0. The mark is added before the text, which is why
    // they are labels 1 and 2.
    AddCommentLabel(c, 0, 25, QStringLiteral("ABC"), ctx);
    ASSERT_EQ(c.labelCount(), 2);
    const chart::ChartLabel& mark = c.label(1);
    const chart::ChartLabel& text = c.label(2);
    EXPECT_EQ(mark.name(), QStringLiteral("pos"));
    EXPECT_EQ(mark.text(), QString::fromUtf8("\u25BC")) << "the triangle, not a letter";
    EXPECT_EQ(mark.anchor(), chart::AnchorCenter);
    EXPECT_EQ(mark.borderType(), chart::BorderNone);
    EXPECT_EQ(text.name(), QStringLiteral("Message"));
    EXPECT_EQ(text.text(), QStringLiteral("13:05 ABC"));
    EXPECT_EQ(text.anchor(), chart::AnchorEast);
    EXPECT_NE(text.borderType(), chart::BorderNone);
    EXPECT_EQ(text.borderWidth(), 1);
    EXPECT_EQ(text.font().name, QStringLiteral("Sans Serif"));
    for (const chart::ChartLabel* l : {&mark, &text}) {
        EXPECT_EQ(l->attachMethod(), chart::AttachDataCoord);
        EXPECT_EQ(l->attachDataX(), 0);
        EXPECT_EQ(l->attachDataY(), 0); // 25 % of -10..30
        EXPECT_EQ(l->attachPoint(), 0);
        EXPECT_EQ(l->rotation(), 1);
    }
}

TEST_F(Trend, HeightOnTheMarkRangeAndTheMarkInJapanese)
{
    // With marks the height is used as it stands: 50 stays 50, where the percentage of the Y range
    // would give 10. Record 40 is 13:06:10, so the text shows the next minute.
    ctx.hasMarks = true;
    ctx.langIndex = 0;
    AddCommentLabel(c, 40, 50, QStringLiteral("x"), ctx);
    EXPECT_EQ(c.label(1).attachDataY(), 50);
    EXPECT_EQ(c.label(1).text(), QString::fromUtf8("\u25BC"));
    EXPECT_EQ(c.label(2).text(), QStringLiteral("13:06 x"));
}

TEST_F(Trend, TwoCommentsAtOneRecord)
{
    // The second comment must not replace the first, though record and height are the same. Both
    // lie at -10 + 10 % of 40 = -6.
    AddCommentLabel(c, 7, 10, QStringLiteral("one"), ctx);
    AddCommentLabel(c, 7, 10, QStringLiteral("two"), ctx);
    ASSERT_EQ(labelsNamed(QStringLiteral("pos")).size(), 2u);
    ASSERT_EQ(labelsNamed(QStringLiteral("Message")).size(), 2u);
    for (int i : labelsNamed(QStringLiteral("Message"))) {
        EXPECT_EQ(c.label(i).attachDataX(), 7);
        EXPECT_EQ(c.label(i).attachDataY(), -6);
    }
}

TEST_F(Trend, FitFlipsAtTheRightEdgeAndBack)
{
    // Both texts start out to the right of their points. X ends at 99, so the one at 97 has almost
    // no room there while the one at 10 has plenty.
    AddCommentLabel(c, 10, 50, QStringLiteral("left side"), ctx);
    AddCommentLabel(c, 97, 50, QStringLiteral("a comment near the right edge"), ctx);
    const int left = labelsNamed(QStringLiteral("Message"))[0];
    const int near = labelsNamed(QStringLiteral("Message"))[1];
    FitMessageLabels(c);
    EXPECT_EQ(c.label(left).anchor(), chart::AnchorEast);
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorWest);
    const QRect area = c.chartAreaRect();
    // left + width is the first pixel past the area, because QRect::right() is one less than that
    // sum.
    EXPECT_LE(c.label(near).box().right(), area.left() + area.width());
    // Fitting again keeps it there: moved back it would still cross the edge.
    FitMessageLabels(c);
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorWest);
    // Scrolled so that its point lies left: back to the right of the point.
    c.axis(chart::AxisId::X).setMin(50);
    c.axis(chart::AxisId::X).setMax(149);
    FitMessageLabels(c);
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorEast);
    // A label left of the chart (not laid out, left 0 or less) keeps its anchor.
    c.label(left).setAnchor(chart::AnchorWest);
    // The anchor was set to West by hand, so a pass that reset labels out of view to East would
    // show up here.
    FitMessageLabels(c);
    EXPECT_EQ(c.label(left).anchor(), chart::AnchorWest);
    // Other labels are never touched.
    chart::ChartLabel& dropped = c.addLabel(QStringLiteral("Dropped"));
    dropped.setText(QStringLiteral("a long text dropped at the very right edge of it"));
    dropped.setAnchor(chart::AnchorEast);
    // Ten pixels from the right edge of a 640-pixel chart this text is sure to cross it, so only
    // its name keeps it from being turned.
    dropped.attachToPixel(630, 100);
    FitMessageLabels(c);
    EXPECT_EQ(dropped.anchor(), chart::AnchorEast);
}

TEST_F(Trend, LookupsByName)
{
    EXPECT_FALSE(HasTitleLabel(c));
    AddCommentLabel(c, 1, 1, QStringLiteral("first"), ctx);
    EXPECT_FALSE(HasTitleLabel(c));
    // Added behind two comment labels, so a lookup that stopped at the first label would miss it.
    TitleLabelSet(c, ctx.fontName);
    EXPECT_TRUE(HasTitleLabel(c));
    // The title comes after the comments: placing it finds it and adds no second one.
    PlaceTitleLabel(c, {false, 0, ctx.fontName});
    EXPECT_EQ(labelsNamed(QStringLiteral("Title")).size(), 1u);
    chart::Chart2D bar(1);
    EXPECT_FALSE(HasBarValueLabel(bar));
    bar.addLabel(QStringLiteral("OnBar"));
    EXPECT_TRUE(HasBarValueLabel(bar));
    EXPECT_FALSE(HasTitleLabel(bar));
}

TEST_F(Trend, TitlePlacement)
{
    PlaceTitleLabel(c, {false, 0, ctx.fontName}); // creates the label when missing
    ASSERT_EQ(labelsNamed(QStringLiteral("Title")).size(), 1u);
    chart::ChartLabel& t = c.label(labelsNamed(QStringLiteral("Title"))[0]);
    EXPECT_EQ(t.borderWidth(), 2);
    EXPECT_EQ(t.background(), QColor(240, 255, 255));
    EXPECT_FALSE(t.isShown()); // no text yet
    const QRect area = c.chartAreaRect();
    EXPECT_EQ(t.attachMethod(), chart::AttachPixel);
    // In the middle of the 640 pixels, below the chart area's top by the plot's own inset.
    EXPECT_EQ(t.attachPixel(), QPoint(320, area.top() + c.plotInset(chart::Side::Top)));

    // Halves go to the even neighbour in both directions: 320.5 becomes 320, not 321, and half of
    // 25 becomes 12, not 13.
    c.setSize(QSize(641, 400)); // 320.5: halves to even
    PlaceTitleLabel(c, {true, 25, ctx.fontName});
    EXPECT_EQ(t.attachPixel(), QPoint(320, c.chartAreaRect().top() + 12)); // 12.5 to 12

    // On a polar chart the title's X depends on its own width, so the label needs its text before
    // it is placed. An empty label would have stayed hidden.
    c.setChartType(chart::Polar);
    t.setText(QStringLiteral("2024/03/01"));
    PlaceTitleLabel(c, {false, 0, ctx.fontName});
    EXPECT_TRUE(t.isShown());
    EXPECT_GT(t.box().width(), 0);
    EXPECT_EQ(t.attachPixel().x(), c.chartAreaRect().left() + t.box().width());
}

TEST_F(Trend, ClockTextOfARecord)
{
    EXPECT_EQ(RecordClockText(0, ctx.time), QStringLiteral("13:05"));
    // 72,000 seconds are 20 hours: 13:05:30 runs past midnight to 09:05:30, and the text shows no
    // change of date.
    EXPECT_EQ(RecordClockText(3600 * 20, ctx.time), QStringLiteral("09:05"));
    recorder::RecorderLocale loc;
    loc.timeSep = u'.';
    // The locale is global, so the default is put back at the end; otherwise later tests would get
    // their clock texts with a dot.
    recorder::setLocale(loc);
    EXPECT_EQ(RecordClockText(30, ctx.time), QStringLiteral("13.06"));
    recorder::setLocale({});
}

} // namespace
