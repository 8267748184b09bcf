// Labels on a trend window's own charts: the layout fits the comment texts and places the title.
#include "platform/chart/chart2d.h"
#include "recorder/time/timebase.h"
#include "common/helpers.h"
#include "trend/window/ui/trendcontrols.h"
#include "tests/support/trendwindowfixture.h"
#include "trend/window/ui/trendlabels.h"

#include <QDir>
#include <cmath>

namespace {

// Checks where comment and title labels land on a trend chart. open() fills window 1's data and
// chart by hand instead of loading a file, and the tests then run the label functions and read the
// labels back by index or name. Which side of its point a text stands on depends on the visible X
// range, and FitMessageLabels finds its window through the global G.CurrentGroupNo.
class TrendLabelWindow : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        ScrollTM::InstallLabelSteps();
    }
    // Window 1 with 300 records, one a second from 2024-03-01 08:00:00.
    frmScrollTime* open()
    {
        frmScrollTime* f = ScrollTM::TrendWindows(1);
        f->resize(900, 560);
        f->show();
        settle();
        TrendWindowData& d = TrendData(1);
        d.SampleInterval = 1000;
        // The seconds count from 2000-01-01: 24 years of 365 days, 6 leap days (2000 to 2020) and
        // 60 days for January and February 2024.
        d.StartTime = etc::SecondsToDate(((24 * 365 + 6 + 60) * 86400LL) + 8 * 3600);
        d.MarkTable.HasMarks = -1;
        chart::Chart2D& c = f->TrendChart();
        c.setDataLayout(chart::DataLayout::Array);
        c.setSeriesCount(1);
        c.series(1).setPointCount(300);
        for (int p = 1; p <= 300; ++p) {
            c.setX(1, p, p - 1);
            c.setY(1, p, 50 + 30 * std::sin(p / 40.0));
        }
        c.axis(chart::AxisId::X).setMin(0);
        c.axis(chart::AxisId::X).setMax(299);
        c.axis(chart::AxisId::Y).setMin(0);
        c.axis(chart::AxisId::Y).setMax(100);
        etc::ShowTrendControls(1);
        return f;
    }
    // Finds the nth "Message" label, counting from 0. The && lowers nth only on a name match, so
    // other labels are skipped; 0 means none, as label indexes start at 1.
    static int messageLabel(chart::Chart2D& c, int nth)
    {
        for (int i = 1; i <= c.labelCount(); ++i)
            if (c.label(i).name() == QStringLiteral("Message") && nth-- == 0)
                return i;
        return 0;
    }
};

TEST_F(TrendLabelWindow, LayoutFitsCommentsAndPlacesTheTitle)
{
    frmScrollTime* f = open();
    chart::Chart2D& c = f->TrendChart();
    ScrollTM::AddCommentLabel(*f, 30, 80, QStringLiteral("Start"));
    ScrollTM::AddCommentLabel(*f, 295, 20, QStringLiteral("A comment at the end"));
    const int near = messageLabel(c, 1);
    ASSERT_GT(near, 0);
    // 295 seconds after 08:00:00 is 08:04:55, and the text drops the seconds without rounding up.
    EXPECT_EQ(c.label(near).text(), QStringLiteral("08:04 A comment at the end"));
    EXPECT_EQ(c.label(near).attachDataY(), 20); // the file has marks: y as it is

    f->Form_Resize();
    EXPECT_EQ(c.label(messageLabel(c, 0)).anchor(), chart::AnchorEast);
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorWest);
    int16_t found = 0;
    ScrollTM::HasTitleLabel(*f, found);
    EXPECT_EQ(found, -1); // the layout placed (and so made) the title
    ScrollTM::HasBarValueLabel(*f, found);
    EXPECT_EQ(found, 0);

    // The view scrolled so that the point lies in the middle: the text returns to the right.
    c.axis(chart::AxisId::X).setMin(150);
    // x = 295 now lies (295 - 150) / 299, about 48 percent, across the axis; with 0 to 299 it was
    // almost at the right edge.
    c.axis(chart::AxisId::X).setMax(449);
    G.CurrentGroupNo = 1;
    ScrollTM::FitMessageLabels();
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorEast);
    c.axis(chart::AxisId::X).setMin(0);
    c.axis(chart::AxisId::X).setMax(299);
    G.CurrentGroupNo = -1; // no window: nothing happens
    ScrollTM::FitMessageLabels();
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorEast);
    // The axis is already back at 0 to 299; the anchor turns only once a refit runs for a valid
    // window.
    G.CurrentGroupNo = 1;
    ScrollTM::FitMessageLabels();
    EXPECT_EQ(c.label(near).anchor(), chart::AnchorWest);
}

TEST_F(TrendLabelWindow, TitleUnderTheMultiScalePanel)
{
    frmScrollTime* f = open();
    TrendWindowData& d = TrendData(1);
    d.MultiScaleTable.ScaleType = 2;
    d.FileEvents.TitleHeight = 21;
    ScrollTM::PlaceTitleLabel(*f);
    chart::Chart2D& c = f->TrendChart();
    const int t = c.findLabel(QStringLiteral("Title"));
    ASSERT_GT(t, 0);
    EXPECT_EQ(c.label(t).attachPixel(), QPoint(int(std::nearbyint(c.size().width() / 2.0)), c.chartAreaRect().top() + 10));
    ScrollTM::PlaceTitleLabel(*f);
    // The search resumes behind the title found first, so 0 shows that the second call added no
    // other.
    EXPECT_EQ(c.findLabel(QStringLiteral("Title"), t + 1), 0); // still one
}

} // namespace
