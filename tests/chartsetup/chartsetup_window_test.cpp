// The chart set-up in a trend window offscreen: reached by window number as the loaders reach
// it, the combo box mirrored from the window data, and a click on it choosing a channel.
#include "tests/support/trendwindowfixture.h"

#include "platform/chart/chart2d.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/ztfload.h"

#include <QComboBox>
#include <cmath>
#include "trend/window/ui/trendcontrols.h"

namespace {

// Puts the chart set-up in place for each test, so that it can be reached through the steps the
// loaders call, and fills windows directly in their data without reading a file.
class ChartSetupWindowTest : public TrendWindowTest {
protected:
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        chartsetup::InstallChartSetup();
    }
    void TearDown() override
    {
        // The base is torn down while the steps are still in place. They are reached by reference
        // and outlast the test, so they are emptied afterwards and a later test does not start
        // with them.
        TrendWindowTest::TearDown();
        trend::ApplyZoomYRangeStep() = {};
        ScrollTM::BinaryFinish() = {};
        ScrollTM::PostLoadSteps() = {};
    }
    // Window w filled as a loader leaves it: 3 channels x 4 records, pen 2 off.
    static void fill(int w)
    {
        TrendWindowData& d = TrendData(w);
        d.RecordCount = 4;
        d.ChannelCount = 3;
        // Each channel takes two grid columns and has its values in the even one, so 3 channels
        // need 6 columns and channel 3 is in column 6.
        d.vaSpread1.GrowTo(4, 6);
        // "OVER" and the empty cell are the records that must come out as holes; the others are
        // plain numbers.
        const char* cells[3][4] = {{"1", "2", "OVER", "4"}, {"10", "20", "30", "40"}, {"-1", "", "-3", "-4"}};
        for (int ch = 1; ch <= 3; ++ch)
            for (int r = 1; r <= 4; ++r)
                d.vaSpread1.SetText(2 * ch, r, QString::fromUtf8(cells[ch - 1][r - 1]));
        d.ChannelTable.SetTag(1, QStringLiteral("TEMP"));
        d.ChannelTable.SetTag(2, QStringLiteral("FLOW"));
        // The leading blank is there to be trimmed: the series label is later expected as "LEVEL".
        d.ChannelTable.SetTag(3, QStringLiteral(" LEVEL"));
        // The state during a load. The combo ignores clicks while this is set, so the set-up has
        // to clear it before a channel can be chosen.
        d.InUpdate = -1;
        G.OpenFileCount = 1;
        G.Windows[w].WindowFileName = QStringLiteral("/data/a.ztf");
    }
};

TEST_F(ChartSetupWindowTest, LoadersReachTheSetUpByWindowNumber)
{
    frmScrollTime* f = ScrollTM::TrendWindows(2);
    ASSERT_NE(f, nullptr);
    fill(2);
    EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(5), 0); // no window 5 open
    ASSERT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(2), -1);
    chart::Chart2D& trend = f->TrendChart();
    EXPECT_EQ(trend.seriesCount(), 3 + chartsetup::kAuxSeries);
    EXPECT_EQ(trend.y(1, 3), 1e308);
    EXPECT_EQ(trend.y(2, 4), 40);
    EXPECT_EQ(trend.series(3).label(), "LEVEL");
    EXPECT_EQ(f->property("helpContext").toInt(), 2003);
    EXPECT_EQ(TrendData(2).InUpdate, 0);
    ASSERT_EQ(f->Combo1->count(), 4);
    EXPECT_EQ(f->Combo1->itemText(0), "---");
    EXPECT_EQ(f->Combo1->itemData(3).toInt(), 3);
    EXPECT_EQ(f->Combo1->currentIndex(), 0);

    // Choosing a channel shows it alone with the axis fitted to it.
    f->Combo1->setCurrentIndex(2);
    // Qt emits activated only when the user picks an entry, not when the index is set from code,
    // so the test sends it itself.
    emit f->Combo1->activated(2);
    EXPECT_EQ(trend.series(2).display(), chart::Show);
    EXPECT_EQ(trend.series(1).display(), chart::Exclude);
    EXPECT_EQ(trend.axis(chart::AxisId::Y).max(), 40);
    EXPECT_EQ(trend.axis(chart::AxisId::Y).min(), 10);
    // The box was last set to 2, but the index carried by the signal decides: 0 brings all
    // channels back and frees the axis.
    emit f->Combo1->activated(0);
    EXPECT_EQ(trend.series(1).display(), chart::Show);
    EXPECT_TRUE(trend.axis(chart::AxisId::Y).maxAutomatic());

    // Pen 2 switched off: the combo and the legend lose it.
    TrendData(2).PenSettings.PenOn[2] = 0;
    chartsetup::ChannelComboSet(2, 0);
    chartsetup::SetLegendTexts(2);
    // "---" and channels 1 and 3 remain. Series 2 stays in the chart and only loses its label.
    EXPECT_EQ(f->Combo1->count(), 3);
    EXPECT_EQ(trend.series(2).label(), "");
}

TEST_F(ChartSetupWindowTest, RefusedSizeEmptiesTheCaption)
{
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    fill(1);
    // Raised after fill, so the grid still has 4 rows and the count alone causes the refusal.
    TrendData(1).RecordCount = 3600000;
    EXPECT_EQ(ScrollTM::PostLoadSteps().ChartDataSet(1), 0);
    EXPECT_EQ(TrendData(1).LoadRefused, -1);
    EXPECT_EQ(G.OpenFileCount, 0);
    EXPECT_EQ(f->windowTitle(), "");
}

} // namespace

namespace {

TEST_F(ChartSetupWindowTest, ChannelsAreDrawnAfterTheSetUp)
{
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    TrendWindowData& d = TrendData(1);
    const int records = 600;
    d.RecordCount = records;
    d.ChannelCount = 4;
    d.vaSpread1.GrowTo(records, 8);
    for (int ch = 1; ch <= 4; ++ch) {
        d.ChannelTable.SetTag(ch, QStringLiteral("CH%1").arg(ch));
        // Each channel swings by 10 around 20 times its number, so the curves lie in bands of
        // their own: 10 to 30, 30 to 50, 50 to 70 and 70 to 90. The period grows with the channel,
        // from about 94 records for the first.
        for (int r = 1; r <= records; ++r)
            d.vaSpread1.SetText(2 * ch, r, QString::number(20 * ch + 10 * std::sin(r / (15.0 * ch)), 'f', 1));
    }
    G.OpenFileCount = 1;
    G.Windows[1].WindowFileName = QStringLiteral("/data/sine.ztf");
    etc::ShowTrendControls(*f);
    ASSERT_EQ(chartsetup::ChartDataSet(1), -1);
    f->TrendChart().legend().setShown(true);
    f->resize(900, 600);
    f->show();
    f->Form_Resize();
    // Layout and painting have to finish before the window is grabbed, or the picture could miss
    // the curves.
    settle();
    const QImage img = f->grab().toImage();
    // A rough check that something was drawn; it does not compare the picture with a stored one.
    EXPECT_GT(testutil::distinctColours(img), 8);
    const QByteArray dir = qgetenv("TERVO_SHOT_DIR");
    // The picture is written only when the variable names a directory, so an ordinary run leaves
    // no file.
    if (!dir.isEmpty())
        img.save(QString::fromLocal8Bit(dir) + QStringLiteral("/chartsetup_window.png"));
}

} // namespace

namespace {

TEST_F(ChartSetupWindowTest, ZoomLevelsPutTheirYRangeOnTheAxis)
{
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    fill(1);
    TrendData(1).SampleInterval = 1000;
    TrendData(1).ScrollScale = 4;
    ASSERT_EQ(chartsetup::ChartDataSet(1), -1);
    TrendWindowData& d = TrendData(1);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_EQ(d.TimeAxis.Range(0, 1), 1);
    // Index 1 is the first and 2 the last record of the level; level 0 spans all 4 records.
    EXPECT_EQ(d.TimeAxis.Range(0, 2), 4);
    chart::ChartAxis& y = f->TrendChart().axis(chart::AxisId::Y);
    // Zooms to records 1 to 3 with Y from 20 to 80. The test does not touch the axis itself: the
    // range must get there through the step put in place in SetUp.
    trend::TimeAxisOf(*f).range().PushZoom(1, 3, 80, 20);
    EXPECT_EQ(y.min(), 20);
    EXPECT_EQ(y.max(), 80);
    EXPECT_FALSE(y.maxAutomatic());
    // Back at level 0 the axis must be automatic again at both ends, not left at 20 to 80.
    f->ZoomReset();
    EXPECT_TRUE(y.maxAutomatic());
    EXPECT_TRUE(y.minAutomatic());
}

} // namespace
