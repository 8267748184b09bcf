// The trend window offscreen: numbering, reopening, placement, the closing lock, the layout of
// an empty window, the pending files and the cancel poll.
#include "trendwindowfixture.h"

#include "platform/le.h"
#include "platform/ui/grid/gridview.h"
#include "platform/twips.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmSplash.h"
#include "trend/window/busypointer.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/trendcontrols.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace {

using ScrollTM::TrendWindows;

double dpi() { return QGuiApplication::primaryScreen()->logicalDotsPerInchY(); }

void closeAndDelete(frmScrollTime* f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TrendWindowTest, NumbersOneToTenAreCreatedOnFirstReference)
{
    EXPECT_EQ(TrendWindows(0), nullptr);
    EXPECT_EQ(TrendWindows(11), nullptr);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(3), nullptr);
    frmScrollTime* f = TrendWindows(3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WindowNo(), 3);
    EXPECT_EQ(TrendWindows(3), f);
    EXPECT_EQ(MainSUB::TrendWindow(3), f);
    EXPECT_EQ(MainSUB::TrendWindows[3], f);
    EXPECT_EQ(G.Windows[3].GroupInUse, -1);
    EXPECT_EQ(TrendData(3).WindowNo, 3);
    EXPECT_EQ(TrendData(3).LoadIdle, -1);
    EXPECT_EQ(TrendData(3).InFormLoad, 0);
    EXPECT_EQ(TrendData(3).InUpdate, -1);
    EXPECT_EQ(f->windowTitle(), QString());
    EXPECT_EQ(f->property("helpContext").toInt(), 2003);
    for (int w = 1; w <= 10; ++w)
        ASSERT_NE(TrendWindows(w), nullptr) << w;
}

TEST_F(TrendWindowTest, ClosingFreesTheNumberAndReopeningKeepsTheData)
{
    frmScrollTime* f = TrendWindows(2);
    TrendWindowData& d = TrendData(2);
    d.FileListNames = QStringList{"a.ztf"};
    d.FileListType = 0;
    d.FileListCount = 1;
    d.ZoomLevel = 1;
    d.ZoomRanges[1] = {0, 11, 40};
    G.Windows[2].WindowFileName = "a.ztf";
    d.MarkTable.MarkCount = 4;
    f->show();
    settle();
    EXPECT_EQ(d.ActivatedOnce, -1);
    closeAndDelete(f);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(2), nullptr);
    EXPECT_EQ(G.Windows[2].GroupInUse, 0);
    EXPECT_EQ(MainSUB::GetFreeGroupNo(), 1);
    EXPECT_EQ(G.Windows[2].WindowFileName, QString());
    EXPECT_EQ(d.MarkTable.MarkCount, 0);
    EXPECT_EQ(G.Windows[2].ShownPoints, 30); // records shown at the current zoom level
    // Reopened: the load sets its members again, the others are kept.
    frmScrollTime* again = TrendWindows(2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(d.ActivatedOnce, 0);
    EXPECT_EQ(d.FileListCount, 0);
    EXPECT_EQ(d.FileListNames, QStringList{"a.ztf"});
    EXPECT_EQ(d.FileListType, 0);
    EXPECT_EQ(G.Windows[2].GroupInUse, -1);
}

TEST_F(TrendWindowTest, PlacementFromTheBackupFile)
{
    // Missing file: top-left corner in the designed size; the reader leaves an empty file.
    frmScrollTime* f = TrendWindows(1);
    EXPECT_EQ(f->pos(), QPoint(0, 0));
    const QSize designed = f->size();
    EXPECT_GT(designed.width(), 300);
    EXPECT_TRUE(QFileInfo::exists(work("WindBak1.sys")));

    // Closed in the normal state: the rectangle is stored and comes back.
    f->move(40, 30);
    f->resize(700, 500);
    closeAndDelete(f);
    WindowPlacementRecord p;
    ASSERT_TRUE(p.fromBytes(get("WindBak1.sys")));
    EXPECT_EQ(p.WindowState, 0);
    EXPECT_EQ(p.Left, platform::pixelsToTwips(40, dpi()));
    EXPECT_EQ(p.Top, platform::pixelsToTwips(30, dpi()));
    EXPECT_EQ(p.Width, platform::pixelsToTwips(700, dpi()));
    EXPECT_EQ(p.Height, platform::pixelsToTwips(500, dpi()));
    f = TrendWindows(1);
    EXPECT_EQ(f->pos(), QPoint(40, 30));
    EXPECT_EQ(f->size(), QSize(700, 500));
    closeAndDelete(f);

    // Stored minimised: centred on the screen in the designed size, normal state.
    p.WindowState = 1;
    put("WindBak1.sys", p.toBytes());
    f = TrendWindows(1);
    const QRect scr = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(f->size(), designed);
    EXPECT_EQ(f->pos(), QPoint(scr.left() + (scr.width() - designed.width()) / 2,
                               scr.top() + (scr.height() - designed.height()) / 2));
    EXPECT_FALSE(f->windowState() & Qt::WindowMaximized);
    closeAndDelete(f);

    // Stored maximised: the window opens maximised over the stored rectangle.
    p.WindowState = 2;
    p.Left = 1500;
    p.Top = 1500;
    p.Width = 9000;
    p.Height = 6000;
    put("WindBak1.sys", p.toBytes());
    f = TrendWindows(1);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    f->showMaximized();
    settle();
    closeAndDelete(f);
    // A maximised close writes the state and keeps the rectangle the record held.
    WindowPlacementRecord q;
    ASSERT_TRUE(q.fromBytes(get("WindBak1.sys")));
    EXPECT_EQ(q.WindowState, 2);
    EXPECT_EQ(q.Left, 1500);
    EXPECT_EQ(q.Width, 9000);
}

TEST_F(TrendWindowTest, ClosingIsRefusedWhileALoadRuns)
{
    frmScrollTime* f = TrendWindows(4);
    f->show();
    settle();
    f->EnableLoadControls(0);
    EXPECT_EQ(TrendData(4).LoadIdle, 0);
    EXPECT_FALSE(f->Toolbar1->isEnabled());
    EXPECT_FALSE(f->Combo1->isEnabled());
    EXPECT_FALSE(f->Help1->isEnabled());
    EXPECT_FALSE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(4), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(G.Windows[4].GroupInUse, -1);
    f->EnableLoadControls(-1);
    EXPECT_TRUE(f->Toolbar1->isEnabled());
    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(4), nullptr);
}

TEST_F(TrendWindowTest, AnEmptyWindowShowsOnlyItsFileCommands)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    settle();
    EXPECT_TRUE(f->Toolbar1->isVisible());
    EXPECT_FALSE(f->Toolbar2->isVisible());
    EXPECT_FALSE(f->Chart2D1[0]->isVisible());
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());
    EXPECT_FALSE(f->Combo1->isVisible());
    EXPECT_FALSE(f->Commentset->isVisible());
    for (QWidget* w : {static_cast<QWidget*>(f->scrGraph), static_cast<QWidget*>(f->VScroll1),
                       static_cast<QWidget*>(f->BarGrpHscroll), static_cast<QWidget*>(f->BarGrpVscroll),
                       static_cast<QWidget*>(f->vaSpread2)})
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    EXPECT_TRUE(f->Toolbar1Button(1)->isEnabled());
    EXPECT_TRUE(f->Toolbar1Button(2)->isEnabled());
    for (int n = 3; n < frmScrollTime::kToolbar1Buttons; ++n)
        EXPECT_FALSE(f->Toolbar1Button(n)->isEnabled()) << n;
    EXPECT_FALSE(f->Toolbar1Button(7)->isVisible());
    EXPECT_FALSE(f->Toolbar1Button(9)->isVisible());
    EXPECT_FALSE(f->mnuFile->isEnabled());
    EXPECT_FALSE(f->menuzoom->isEnabled());
    EXPECT_TRUE(f->Form1->isEnabled());
    EXPECT_TRUE(f->Help1->isEnabled());
    EXPECT_EQ(f->mnuFile->title(), Common::GetLangText(105) + "(&F)");

    etc::ShowTrendControls(1);
    EXPECT_TRUE(f->Toolbar2->isVisible());
    EXPECT_TRUE(f->Chart2D1[0]->isVisible());
    EXPECT_TRUE(f->Combo1->isVisible());
    EXPECT_TRUE(f->Toolbar1Button(3)->isEnabled());
    EXPECT_FALSE(f->Toolbar1Button(7)->isVisible());
    EXPECT_FALSE(f->Toolbar1Button(frmScrollTime::kToolbar1Buttons)->isVisible());
    EXPECT_TRUE(f->mnuFile->isEnabled());

    TrendData(1).MarkerPos = {0, 5, 9};
    TrendData(1).ShowAlarmPoints = -1;
    TrendData(1).BarPanelPosition = 2;
    TrendData(1).MultiScaleTable.ScaleType = 2;
    etc::ResetTrendWindow(1);
    EXPECT_FALSE(f->Chart2D1[0]->isVisible());
    EXPECT_EQ(TrendData(1).MarkerPos[1], 0);
    EXPECT_EQ(TrendData(1).MarkerPos[2], 0);
    EXPECT_EQ(TrendData(1).ShowAlarmPoints, 0);
    EXPECT_EQ(TrendData(1).BarPanelPosition, 0);
    EXPECT_EQ(TrendData(1).MultiScaleTable.ScaleType, 0);
    EXPECT_EQ(f->TrendChart().axis(chart::AxisId::X).labelRotation(), 45);
    EXPECT_EQ(f->BarGrpHscroll->maximum(), 32767);
}

TEST_F(TrendWindowTest, LayoutPlacesTheChartsByPanelPosition)
{
    frmScrollTime* f = TrendWindows(1);
    f->resize(900, 600);
    f->show();
    settle();
    etc::ShowTrendControls(1);
    TrendWindowData& d = TrendData(1);
    const int W = f->Client->width();
    // Status line under the chart toolbar, combo right of its buttons.
    f->Form_Resize();
    EXPECT_EQ(f->Commentset->y(), f->Toolbar2->geometry().bottom() + 1);
    EXPECT_EQ(f->lblDateTemp->y(), f->Commentset->y());
    const int chartTop = f->Commentset->y() + f->Commentset->height();
    EXPECT_NEAR(f->Chart2D1[0]->y(), chartTop, 1);
    EXPECT_EQ(f->Chart2D1[0]->width(), W);
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());

    d.BarPanelPosition = 2;
    d.BarPanelKind = 0;
    f->Form_Resize();
    EXPECT_TRUE(f->Chart2D1[1]->isVisible());
    EXPECT_FALSE(f->vaSpread2->isVisible());
    EXPECT_NEAR(f->Chart2D1[0]->width(), W - W / 3.0, 1);
    EXPECT_NEAR(f->Chart2D1[1]->x(), f->Chart2D1[0]->width(), 1);

    // The readout grid in position 1 is one scroll-bar height shorter than the bar chart.
    d.BarPanelPosition = 1;
    d.BarPanelKind = 1;
    f->Form_Resize();
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());
    EXPECT_TRUE(f->vaSpread2->isVisible());
    EXPECT_NEAR(f->Chart2D1[1]->height() - f->vaSpread2->height(), platform::twipsToPixels(255, dpi()), 1);
    EXPECT_FALSE(f->BarGrpHscroll->isVisible());

    d.BarPanelPosition = 0;
    f->Form_Resize();
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());
    EXPECT_FALSE(f->vaSpread2->isVisible());

    // Plot-area bounds in chart pixels, kept for the mouse handlers.
    const PlotAreaBounds b = d.PlotArea;
    EXPECT_GT(b.PlotRight, b.PlotLeft);
    EXPECT_GT(b.PlotBottom, b.PlotTop);
    EXPECT_LE(b.PlotRight, f->Chart2D1[0]->width());

    // While the window loads, the layout does nothing; a tiny window abandons it quietly and
    // leaves no batch behind.
    d.InFormLoad = -1;
    const QRect before = f->Chart2D1[0]->geometry();
    d.BarPanelPosition = 3;
    f->Form_Resize();
    EXPECT_EQ(f->Chart2D1[0]->geometry(), before);
    d.InFormLoad = 0;
    f->resize(120, 60);
    settle();
    f->Form_Resize();
    EXPECT_FALSE(f->TrendChart().isBatched());
    EXPECT_FALSE(f->BarChart().isBatched());
}

} // namespace
