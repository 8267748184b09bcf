// The bar-graph panel dialog on trend windows loaded offscreen from generated files, opened by
// the file command 8 through the program's own hook registration: the panel's position and
// content, the bars, the readout colours, Preview and Cancel, and the window's style backup.
#include "tests/series/seriesdialogfixture.h"

#include "annotations/ui/frmMarkerGraph.h"
#include "common/ui/uikit.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendbackup.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Chooses entry index, counted from 0, of the list cell in column 1 by sending its text through
// UserEdit(). A failed ASSERT leaves only this helper, and the calling test runs on.
void pick(platform::GridModel& m, int row, int index)
{
    ASSERT_TRUE(m.UserEdit(1, row, m.ListItems(1, row).value(index)));
}

// Slots 1 to 4 are looked at and slot 0 is skipped. A false result means at least one label is
// hidden, not all four, so the tests check the opposite case on a single label. isHidden() asks
// about the label's own state, whether or not its parent is on screen.
bool imagesShown(const std::array<QLabel*, 5>& images)
{
    for (int i = 1; i <= 4; ++i)
        if (images[size_t(i)]->isHidden())
            return false;
    return true;
}

} // namespace

class BarGraphDialogTest : public SeriesDialogTest {
protected:
    // Each act passed in ends with a click that closes the dialog: Command2[0] keeps the edits,
    // Command2[1] takes them back. Command2[2] applies them and leaves the dialog open.
    int open(frmScrollTime& f, const std::function<void(frmMarkerGraph&)>& act)
    {
        return run<frmMarkerGraph>([&] { f.ExecFileCommand(8); }, act);
    }
};

// Position 0 stands for no panel: row 1 is then on entry 1 and no option is selected. Entry 0
// turns the panel on and preselects option 4. OK stores the option's number as the position, so 4
// ends up in BarPanelPosition and the second chart lies left of the first.
TEST_F(BarGraphDialogTest, NoPanelOpensNarrowAndTheFirstItemPutsThePanelOnTheLeft)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    // The load leaves the bar chart drawing, for whichever panel shows it.
    EXPECT_TRUE(f.BarChart().isVisible());
    d.BarPanelPosition = 0;
    // Brings the layout in line with the position just written, before the dialog reads the
    // window.
    f.Form_Resize();
    shot(f, "bargraph-before.png");
    const int shown = open(f, [&](frmMarkerGraph& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(262));
        platform::GridModel& m = *dlg.vaSpread1->grid();
        EXPECT_EQ(m.ListIndex(1, 1), 1);
        EXPECT_EQ(dlg.DialogWidthTwips, frmMarkerGraph::kNarrowTwips);
        EXPECT_EQ(dlg.width(), uikit::tw(frmMarkerGraph::kNarrowTwips));
        EXPECT_EQ(dlg.SelectedOption(), 0);
        for (int i = 1; i <= 4; ++i)
            EXPECT_FALSE(dlg.Option1[size_t(i)]->isEnabled()) << i;
        pick(m, 1, 0);
        EXPECT_EQ(dlg.SelectedOption(), 4);
        EXPECT_TRUE(dlg.Option1[1]->isEnabled());
        EXPECT_EQ(dlg.width(), uikit::tw(frmMarkerGraph::kWideTwips));
        shot(dlg, "bargraph-dialog.png");
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(d.BarPanelPosition, 4);
    EXPECT_LT(f.Chart2D1[1]->x(), f.Chart2D1[0]->x());
    // The bars of two cursors in the panel, for the picture.
    ScrollTM::SetBarValues(f, 1, 0, 100);
    ScrollTM::SetBarValues(f, 2, 0, 200);
    f.BarChart().series(1).setDisplay(chart::Show);
    f.BarChart().series(2).setDisplay(chart::Show);
    settle();
    shot(f, "bargraph-after.png");
}

TEST_F(BarGraphDialogTest, OpeningReadsThePanelAsItIsShown)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chart::Chart2D& bars = f.BarChart();
    // A readout grid in the panel while the kind says bars reads as the readout grid.
    d.BarPanelPosition = 2;
    d.BarPanelKind = 0;
    f.Form_Resize();
    // Shown after Form_Resize(), so that no layout for kind 0 comes between this and the opening.
    f.vaSpread2->show();
    open(f, [&](frmMarkerGraph& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        EXPECT_EQ(dlg.SavedBarSettings.Kind, 1);
        // Entries of row 2 as these tests use them: 0 is plain bars, 1 stacked bars, 2 the readout
        // grid.
        EXPECT_EQ(m.ListIndex(1, 2), 2);
        EXPECT_EQ(dlg.SelectedOption(), 2);
        EXPECT_EQ(dlg.width(), uikit::tw(frmMarkerGraph::kWideTwips));
        // Rows 3 to 5 hold direction, overlap and width of the bars, rows 6 to 8 the readout
        // colours. The chosen kind decides which group is hidden.
        for (int r = 3; r <= 5; ++r)
            EXPECT_TRUE(dlg.vaSpread1->RowHidden(r)) << r;
        for (int r = 6; r <= 8; ++r)
            EXPECT_FALSE(dlg.vaSpread1->RowHidden(r)) << r;
        EXPECT_TRUE(imagesShown(dlg.Image4));
        EXPECT_TRUE(dlg.Image2[1]->isHidden());
        // A click on a caption or a bar row opens no colour dialog; a colour row does.
        dlg.OnCellClick(0, 6);
        dlg.OnCellClick(1, 4);
        EXPECT_EQ(colourDialogs, 0);
        dlg.OnCellClick(1, 7);
        EXPECT_EQ(colourDialogs, 1);
        // Preview first, so that Cancel has an applied state to take back. It restores what the
        // dialog read on opening, which is why the kind ends as 1 although the test had set 0.
        dlg.Command2[2]->click();
        dlg.Command2[1]->click();
    });
    // The restore writes the kind as read.
    EXPECT_EQ(d.BarPanelKind, 1);
    EXPECT_TRUE(f.Chart2D1[1]->isHidden());

    // Another chart type than 2 or 4 reads as stacked bars, and OK writes type 4.
    d.BarPanelKind = 0;
    d.BarPanelPosition = 1;
    f.Form_Resize();
    bars.setChartType(3);
    open(f, [&](frmMarkerGraph& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        EXPECT_EQ(m.ListIndex(1, 2), 1);
        EXPECT_EQ(dlg.SelectedOption(), 1);
        EXPECT_FALSE(dlg.vaSpread1->RowHidden(3));
        EXPECT_TRUE(dlg.vaSpread1->RowHidden(6));
        EXPECT_TRUE(imagesShown(dlg.Image2));
        EXPECT_TRUE(dlg.Image3[1]->isHidden());
        // Row 3 is the bar direction. Entry 1 exchanges the Image2 labels for the Image3 ones at
        // once, while the chart itself is swapped by the OK below.
        pick(m, 3, 1);
        EXPECT_TRUE(imagesShown(dlg.Image3));
        EXPECT_TRUE(dlg.Image2[1]->isHidden());
        // Emptied cells: numbers take their maximum, in blue.
        ASSERT_TRUE(m.UserEdit(1, 4, QString()));
        EXPECT_EQ(m.text(1, 4), QStringLiteral("100"));
        EXPECT_EQ(m.ForeColor(1, 4), QColor(0, 0, 255));
        ASSERT_TRUE(m.UserEdit(1, 5, QStringLiteral("40")));
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(bars.chartType(), chart::StackingBar);
    EXPECT_TRUE(bars.isSwapped());
    // Row 4 feeds the overlap and row 5 the width, so the 100 put into the emptied cell arrives
    // here beside the typed 40.
    EXPECT_EQ(bars.barOverlap(), 100);
    EXPECT_EQ(bars.barWidth(), 40);
}

// Turns the bars once with 6 channels and once with 8, either side of the limit. With 6 both
// scroll bars keep the state they had; with 8 the swapped chart gets the vertical one and the
// horizontal one is hidden.
TEST_F(BarGraphDialogTest, BarScrollBarsFollowTheDirectionOnlyFromSevenChannels)
{
    for (int channels : {6, 8}) {
        SCOPED_TRACE(channels);
        // The last argument is the window number, so each pass loads into a window of its own.
        frmScrollTime& f = load(channels, 300, channels == 6 ? 3 : 4);
        TrendWindowData& d = f.Data();
        ASSERT_EQ(d.ChannelCount, channels);
        d.BarPanelPosition = 3;
        d.BarPanelKind = 0;
        // Starts unswapped, so that entry 1 in row 3 is a real change of direction.
        f.BarChart().setSwapped(false);
        f.Form_Resize();
        // Taken after the layout and before the dialog opens, because the 6-channel case is
        // compared with this state and not with a fixed one.
        const bool hHidden = f.BarGrpHscroll->isHidden(), vHidden = f.BarGrpVscroll->isHidden();
        open(f, [&](frmMarkerGraph& dlg) {
            pick(*dlg.vaSpread1->grid(), 3, 1);
            dlg.Command2[0]->click();
        });
        EXPECT_TRUE(f.BarChart().isSwapped());
        if (channels == 6) {
            EXPECT_EQ(f.BarGrpHscroll->isHidden(), hHidden);
            EXPECT_EQ(f.BarGrpVscroll->isHidden(), vHidden);
        } else {
            EXPECT_FALSE(f.BarGrpVscroll->isHidden());
            EXPECT_TRUE(f.BarGrpHscroll->isHidden());
        }
    }
}

// Cancel must go back to the settings found on opening, however many Previews came between: the
// overlap runs 20, -50, 20 and the width 60, 30, 60. The percent option of the Y axis is the
// exception: Preview with plain bars switches it off and it stays off.
TEST_F(BarGraphDialogTest, PreviewThenCancelRestoresAllButTheValueAxisOption)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chart::Chart2D& bars = f.BarChart();
    d.BarPanelPosition = 3;
    d.BarPanelKind = 0;
    bars.setChartType(chart::StackingBar);
    bars.axis(chart::AxisId::Y).setPercent(true);
    bars.setBarOverlap(20);
    bars.setBarWidth(60);
    f.Form_Resize();
    const int32_t header = d.ReadoutHeaderColor, area = d.ReadoutAreaColor;
    open(f, [&](frmMarkerGraph& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        EXPECT_EQ(m.ListIndex(1, 2), 1);
        EXPECT_EQ(m.text(1, 4), QStringLiteral("20"));
        EXPECT_EQ(m.text(1, 5), QStringLiteral("60"));
        pick(m, 2, 0);
        ASSERT_TRUE(m.UserEdit(1, 4, QStringLiteral("-50")));
        ASSERT_TRUE(m.UserEdit(1, 5, QStringLiteral("30")));
        dlg.Option1[2]->click();
        EXPECT_EQ(dlg.SelectedOption(), 2);
        // Must be set before the click, since the colour is asked for inside OnCellClick().
        nextColour = QColor(250, 250, 0);
        // Goes straight to the handler, so it does not matter whether row 6 is visible for the
        // chosen kind.
        dlg.OnCellClick(1, 6);
        dlg.Command2[2]->click();
        EXPECT_EQ(bars.chartType(), chart::Bar);
        EXPECT_FALSE(bars.axis(chart::AxisId::Y).isPercent());
        EXPECT_EQ(bars.barOverlap(), -50);
        EXPECT_EQ(bars.barWidth(), 30);
        EXPECT_EQ(d.BarPanelPosition, 2);
        EXPECT_EQ(d.ReadoutHeaderColor, ColorCode(QColor(250, 250, 0)));
        // Edited cells stay blue through the Preview.
        EXPECT_EQ(m.ForeColor(1, 4), QColor(0, 0, 255));
        // Another Preview with the readout grid, then Cancel puts back the load's settings.
        pick(m, 2, 2);
        // The readout grid takes the place of the bars, so both bar scroll bars have to go as
        // well.
        dlg.Command2[2]->click();
        EXPECT_EQ(d.BarPanelKind, 1);
        EXPECT_FALSE(f.vaSpread2->isHidden());
        EXPECT_TRUE(f.BarGrpHscroll->isHidden());
        EXPECT_TRUE(f.BarGrpVscroll->isHidden());
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(bars.chartType(), chart::StackingBar);
    EXPECT_FALSE(bars.axis(chart::AxisId::Y).isPercent()); // not part of the copy
    EXPECT_EQ(bars.barOverlap(), 20);
    EXPECT_EQ(bars.barWidth(), 60);
    EXPECT_EQ(d.BarPanelPosition, 3);
    EXPECT_EQ(d.BarPanelKind, 0);
    EXPECT_EQ(d.ReadoutHeaderColor, header);
    EXPECT_EQ(d.ReadoutAreaColor, area);
    EXPECT_FALSE(f.Chart2D1[1]->isHidden());
}

// Follows the settings of window 5 through a full round: OK writes them to the window data,
// closing saves them to the style backup, and a second load has to bring them back from there.
TEST_F(BarGraphDialogTest, PanelKindAndReadoutColoursComeBackAfterClosingAndReloading)
{
    frmScrollTime& f = load(4, 300, 5);
    open(f, [&](frmMarkerGraph& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        pick(m, 1, 0);
        dlg.Option1[2]->click();
        pick(m, 2, 2);
        nextColour = QColor(10, 20, 30);
        dlg.OnCellClick(1, 6);
        nextColour = QColor(40, 50, 60);
        dlg.OnCellClick(1, 7);
        nextColour = QColor(70, 80, 90);
        dlg.OnCellClick(1, 8);
        dlg.Command2[0]->click();
    });
    TrendWindowData& d = f.Data();
    EXPECT_EQ(d.BarPanelPosition, 2);
    EXPECT_EQ(d.BarPanelKind, 1);
    // Rows 6, 7 and 8 set the header, cell and area colour in that order, so a cell of the readout
    // grid shows the colour picked for row 7.
    EXPECT_EQ(f.vaSpread2->grid()->BackColor(1, 1), QColor(40, 50, 60));
    f.close();
    // Carries out pending deleteLater() calls now instead of waiting for an event loop. Treat f as
    // gone from here on; the test continues with g.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TrendStyleRecord s;
    QFile backup(work(QStringLiteral("TrndBak5.sys")));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // Read before the second load, so this checks what closing wrote.
    ASSERT_TRUE(s.fromBytes(backup.readAll()));
    EXPECT_EQ(s.BarPanelPosition, 2);
    EXPECT_EQ(s.BarPanelKind, 1);
    EXPECT_EQ(s.ReadoutHeaderColor, ColorCode(QColor(10, 20, 30)));

    // Blanks the data kept for window 5. Without this, the values checked below could be leftovers
    // of the first load.
    TrendData(5) = TrendWindowData{};
    frmScrollTime& g = load(4, 300, 5);
    const TrendWindowData& e = g.Data();
    EXPECT_EQ(e.BarPanelPosition, 2);
    EXPECT_EQ(e.BarPanelKind, 1);
    EXPECT_EQ(e.ReadoutHeaderColor, ColorCode(QColor(10, 20, 30)));
    EXPECT_EQ(e.ReadoutCellColor, ColorCode(QColor(40, 50, 60)));
    EXPECT_EQ(e.ReadoutAreaColor, ColorCode(QColor(70, 80, 90)));
    EXPECT_FALSE(g.vaSpread2->isHidden());
}
