// The replay window as the trend window's command 12 opens it through the program's own
// registration: its copy of the charts, the strip and circular replays run tick by tick, OK
// handing the span or revolution back, and closing without OK.
#include "tests/mainroad/mainroadfixture.h"

#include "common/globals.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "recorder/time/valueformat.h"
#include "tests/gen/ztfgen.h"
#include "tools/ui/frmRenzokuForm.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// Each test loads a generated recording, opens the replay window over it and acts on that window
// from inside a modal handler. Checks on the live window therefore belong in the body passed to
// replay(), and checks on what was handed back belong after it returns.
class ReplayWindowTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        G.MsgShow = -1;
    }
    void TearDown() override
    {
        // Destroys objects waiting on deleteLater while the base fixture is still up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // This state is reached through a function and outlives the test object, so it is emptied
        // for the next test.
        ScrollTM::ToolWindows() = {};
        MainRoadTest::TearDown();
    }
    frmScrollTime& loaded(int records)
    {
        // Column 0 cycles through 10 to 59 and column 1 through 60 down to 31. Neighbouring
        // records always differ, so a comparison that is off by one record fails.
        const gen::ZtfPlan s =
            gen::plantPlan(2, records, [](int32_t r, int32_t c) { return c == 0 ? 10.0 + (r % 50) : 60.0 - (r % 30); });
        openLikeAUser({ztf(QStringLiteral("replay.ztf"), s)});
        frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Runs command 12 with `body` acting on the replay window while it is modal.
    void replay(frmScrollTime& f, const std::function<void(frmRenzokuForm&)>& body)
    {
        G.CurrentGroupNo = f.WindowNo();
        seen = 0;
        // The handler must be in place before the command runs, because ExecFileCommand opens the
        // dialog and the body runs during that call.
        platform::ScopedModalHandler modal([&](QDialog& d) {
            auto* r = dynamic_cast<frmRenzokuForm*>(&d);
            if (!r)
                return 1; // a message box: OK
            // If the window never opened, the checks in the body would not run and could not fail;
            // the count lets a caller notice that.
            ++seen;
            r->show();
            r->resize(1000, 700);
            body(*r);
            // The body may already have closed the window by OK or Close, and rejecting it again
            // would overwrite an accepted result.
            if (r->isVisible())
                r->reject(); // the close box
            return r->result();
        });
        f.ExecFileCommand(12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Saves a picture only when the environment variable is set; its value is the target folder.
    static void shot(frmRenzokuForm& r, const char* name)
    {
        if (qEnvironmentVariableIsSet("TERVO_REPLAY_SHOTS"))
            r.grab().save(qEnvironmentVariable("TERVO_REPLAY_SHOTS") + QLatin1Char('/') + QLatin1String(name));
    }
    int seen = 0;
};

} // namespace

TEST_F(ReplayWindowTest, StripReplayHandsBackTheSpanOnScreen)
{
    frmScrollTime& f = loaded(1000);
    TrendWindowData& d = f.Data();
    replay(f, [&](frmRenzokuForm& r) {
        EXPECT_EQ(G.ModalDialogOpen, -1);
        EXPECT_EQ(r.property("helpContext").toInt(), 2013);
        EXPECT_TRUE(r.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(r.mode_1->isChecked());
        EXPECT_FALSE(r.Command1->isEnabled());
        EXPECT_FALSE(r.Slider4->isHidden());
        EXPECT_EQ(r.lblArraySize->text(), "100");
        // Until the first start the copy shows what the trend window showed.
        const chart::Chart2D& c = r.Chart2D1[0]->chart();
        EXPECT_EQ(c.seriesCount(), 2);
        // All 1000 records are there, not the window of 100, because the strip window is laid out
        // only by the start.
        EXPECT_EQ(c.series(1).pointCount(), 1000);
        EXPECT_DOUBLE_EQ(c.y(1, 7), f.TrendChart().y(1, 7));
        EXPECT_DOUBLE_EQ(c.axis(chart::AxisId::X).min(), f.TrendChart().axis(chart::AxisId::X).min());
        EXPECT_DOUBLE_EQ(c.axis(chart::AxisId::X).max(), f.TrendChart().axis(chart::AxisId::X).max());
        r.Start1->trigger();
        EXPECT_TRUE(r.Command1->isEnabled());
        EXPECT_TRUE(r.Engine().TimerEnabled());
        // The first tick fills the window with 100 records and the next two scroll it by 10 each,
        // so the axis minimum goes 0, 10, 20.
        for (int i = 0; i < 3; ++i)
            r.Engine().Timer1Tick();
        EXPECT_EQ(c.axis(chart::AxisId::X).min(), 20);
        // The axis counts from 0 and records count from 1, so the point at x = 20 is record 21.
        EXPECT_DOUBLE_EQ(c.y(1, 1), f.TrendChart().y(1, 21));
        shot(r, "replay-strip.png");
        r.Command1_Click();
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(G.ModalDialogOpen, 0);
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 1);
    // The axis showed 20 to 119 at OK, which is records 21 to 120.
    EXPECT_EQ(d.TimeAxis.Range(1, 1), 21);
    EXPECT_EQ(d.TimeAxis.Range(1, 2), 120);
    EXPECT_FALSE(MainSUB::ReplayWindows[1]);
    // The trend window's own chart is untouched by the replay.
    EXPECT_EQ(f.TrendChart().series(1).lastShown(), f.TrendChart().series(1).pointCount());
}

TEST_F(ReplayWindowTest, CloseLeavesTheViewAndSliderChangesShowInTheLabels)
{
    frmScrollTime& f = loaded(1000);
    TrendWindowData& d = f.Data();
    replay(f, [&](frmRenzokuForm& r) {
        // 20 % of 1000 records gives a window of 200. It is set first because Slider3 is limited
        // by the window: 400 below is pulled back to 200.
        r.Slider4->setValue(20);
        EXPECT_EQ(r.lblArraySize->text(), "200");
        // The scroll-back share beside its caption follows its slider and shows whole.
        r.Slider2->setValue(100);
        EXPECT_EQ(r.lblScrollPercent->text(), "100");
        EXPECT_GE(r.lblScrollPercent->width(), r.lblScrollPercent->fontMetrics().horizontalAdvance(QStringLiteral("100")));
        r.Slider3->setValue(400);
        EXPECT_EQ(r.Slider3->value(), 200);
        EXPECT_EQ(r.lblNumPoints->text(), "200");
        r.Start1->trigger();
        r.Engine().Timer1Tick();
        r.Close1->trigger();
        EXPECT_FALSE(r.Engine().TimerEnabled());
    });
    // Close without OK hands nothing back, so neither a range nor a zoom level is set.
    EXPECT_EQ(d.DisplayRange, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(d.TimeAxis.ZoomLevel, 0);
    EXPECT_EQ(G.ModalDialogOpen, 0);
}

TEST_F(ReplayWindowTest, CircularReplayHandsBackTheRevolution)
{
    frmScrollTime& f = loaded(1000);
    TrendWindowData& d = f.Data();
    f.formChange_Click(2);
    ASSERT_EQ(f.TrendChart().chartType(), chart::Polar);
    // 1000 records at 360 to a revolution fill two and leave 280 for a third.
    ASSERT_EQ(d.TurnCount, 3);
    replay(f, [&](frmRenzokuForm& r) {
        EXPECT_TRUE(r.Engine().Circular());
        EXPECT_TRUE(r.Slider4->isHidden());
        EXPECT_FALSE(r.Slider1->isHidden());
        r.Start1->trigger();
        EXPECT_EQ(r.Engine().TimerInterval(), 91);
        // Each tick shows one record. The first 360 finish revolution 1 and empty the traces, and
        // 90 more leave revolution 2 at its point 90.
        for (int i = 0; i < 360 + 90; ++i)
            r.Engine().Timer1Tick();
        EXPECT_EQ(r.Engine().Turn, 2);
        const chart::Chart2D& c = r.Chart2D1[0]->chart();
        EXPECT_EQ(c.series(1).lastShown(), 90);
        EXPECT_DOUBLE_EQ(c.y(1, 90), d.PolarData.At(1, 2, 90));
        shot(r, "replay-circular.png");
        r.Command1_Click();
    });
    EXPECT_EQ(d.CurrentTurn, 2);
}

TEST_F(ReplayWindowTest, BarChartFollowsTheBarPanelAndShowsTheEdgeValues)
{
    frmScrollTime& f = loaded(1000);
    TrendWindowData& d = f.Data();
    // The panel settings are in place before the replay opens, since its layout follows them.
    d.BarPanelPosition = 3; // below
    d.BarPanelKind = 0;
    replay(f, [&](frmRenzokuForm& r) {
        EXPECT_FALSE(r.Chart2D1[1]->isHidden());
        EXPECT_GT(r.Chart2D1[1]->y(), r.Chart2D1[0]->y());
        EXPECT_EQ(r.Chart2D1[0]->width(), r.Chart2D1[1]->width());
        r.Start1->trigger();
        r.Engine().Timer1Tick();
        // The second tick scrolls by 10, which brings record 11 to the left edge.
        r.Engine().Timer1Tick();
        // Left edge: record 11 of the trend window's chart, in engineering units.
        EXPECT_NEAR(r.Chart2D1[1]->chart().y(1, 1), etc::PercentToValue(f.TrendChart().y(1, 11), 1, f.WindowNo()), 1e-9);
        shot(r, "replay-strip-bars.png");
    });
    d.BarPanelKind = 1; // the readout grid: no bar chart in the replay
    replay(f, [&](frmRenzokuForm& r) {
        EXPECT_TRUE(r.Chart2D1[1]->isHidden());
        // With no bar chart, the trend chart reaches down to the bottom of its parent.
        EXPECT_EQ(r.Chart2D1[0]->y() + r.Chart2D1[0]->height(), r.Chart2D1[0]->parentWidget()->height());
    });
}

TEST_F(ReplayWindowTest, TheTitleStandsWhereTheFirstScrollPutsItFromTheStart)
{
    frmScrollTime& f = loaded(1000);
    G.CurrentGroupNo = f.WindowNo();
    // The start values differ on purpose: if the handler never reads the positions, the final
    // comparison fails.
    int before = -1, after = -2, width = 0;
    // replay() is not used here because it resizes the window, and this test needs the layout
    // exactly as first shown.
    platform::ScopedModalHandler modal([&](QDialog& d) {
        auto* r = dynamic_cast<frmRenzokuForm*>(&d);
        if (!r)
            return 1;
        // Shown as it was laid out over the trend window, nothing resized after.
        r->show();
        // Lets pending show and layout events run before the title is measured.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        chart::Chart2D& c = r->Chart2D1[0]->chart();
        const int i = c.findLabel(QStringLiteral("Title"));
        // An index of 0 means no such label; leaving here keeps the unequal start values, so the
        // test fails.
        if (i == 0)
            return 0;
        before = c.label(i).attachPixel().x();
        width = c.size().width();
        // Repeats the refresh of the view without moving the axis, so a title placed correctly at
        // opening stays on the same pixel.
        r->Engine().RefreshStripView();
        after = c.label(i).attachPixel().x();
        r->reject();
        return r->result();
    });
    f.ExecFileCommand(12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GT(width, 0);
    EXPECT_EQ(before, after) << "chart width " << width;
}
