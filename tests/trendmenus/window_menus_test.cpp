// The menus and toolbars on a real trend window: captions from the language file, the commands
// reaching the window's dispatchers, the context menu, hover help and the scale type.
#include "tests/support/trendwindowfixture.h"
#include "tests/trendmenus/menufixture.h"

#include "platform/chart/chart2d.h"
#include "trend/window/menus/scaletype.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/trendcontrols.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QMenuBar>
#include <QToolBar>

using ScrollTM::TrendWindows;

namespace {

struct WindowMenuTest : TrendWindowTest {
    testutil::TempDir langDir;
    std::vector<std::pair<std::string, int>> calls;
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        LoadTestLanguage(langDir, "en_US");
        auto& h = frmScrollTime::Hooks();
        h.ExecFileCommand = [this](frmScrollTime& f, int n) { calls.push_back({"file" + std::to_string(f.WindowNo()), n}); };
        h.ExecChartCommand = [this](frmScrollTime& f, int n) { calls.push_back({"chart" + std::to_string(f.WindowNo()), n}); };
        h.SwitchDisplayMode = [this](frmScrollTime& f, int m) { calls.push_back({"display" + std::to_string(f.WindowNo()), m}); };
        TrendCommandBars::SetPopupHandler({});
    }
    void TearDown() override
    {
        TrendCommandBars::SetPopupHandler({});
        TrendWindowTest::TearDown();
    }
};

} // namespace

TEST_F(WindowMenuTest, TheWindowCarriesTheMenusAndPictures)
{
    frmScrollTime* f = TrendWindows(2);
    f->show();
    settle();
    TrendCommandBars* b = f->CommandBars();
    EXPECT_EQ(b->MenuBar, f->MenuBar);
    EXPECT_EQ(f->mnuFile->title(), QStringLiteral("&E105"));
    EXPECT_EQ(f->Help1->title(), QStringLiteral("&E240"));
    EXPECT_EQ(b->Item("Trndsaveload", 1)->text(), QStringLiteral("&E104"));
    EXPECT_EQ(b->Item("topmenu", 9)->text(), QStringLiteral("E1976[E7]"));
    EXPECT_FALSE(b->Item("Trndsaveload", 1)->icon().isNull());
    EXPECT_FALSE(f->Toolbar1Button(2)->icon().isNull());
    EXPECT_TRUE(f->Toolbar2Button(5)->isSeparator());
    // The empty window: file and display menus disabled, window and help enabled (the reset).
    EXPECT_FALSE(b->Item("mnuFile")->isEnabled());
    EXPECT_FALSE(b->Item("menuzoom")->isEnabled());
    EXPECT_TRUE(b->Item("Form1")->isEnabled());

    // Menu entries and toolbar buttons reach this window's dispatchers.
    etc::ShowTrendControls(*f);
    // A menu entry's command runs once its menu has closed.
    b->Item("Trndsaveload", 1)->trigger();
    EXPECT_TRUE(calls.empty());
    settle();
    f->Toolbar1Button(5)->trigger();
    for (QAction* a : {b->Item("B_Menu2", 1), b->Item("formChange", 2), b->Item("menubar1", 0)}) {
        a->trigger();
        settle();
    }
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{
                         {"file2", 2}, {"file2", 5}, {"chart2", 20}, {"display2", 2}, {"display2", 0}}));
    // Exit closes the window and frees its number.
    b->Item("mnuExit")->trigger();
    settle();
    EXPECT_EQ(G.Windows[2].GroupInUse, 0);
}

TEST_F(WindowMenuTest, ContextMenuFollowsTheWindowsToolbarsAndDisplay)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    etc::ShowTrendControls(*f);
    TrendData(1).BarPanelPosition = 2;
    f->TrendChart().setChartType(9);
    f->Form_Resize(); // the layout brings Toolbar2 in line with the display
    settle();
    EXPECT_FALSE(f->Toolbar2Button(12)->isVisible());
    EXPECT_TRUE(f->Toolbar2Button(3)->isVisible());
    EXPECT_TRUE(f->Toolbar2Button(19)->isVisible());
    f->Toolbar1Button(5)->setEnabled(false);
    TrendData(1).BandMode = 1;
    QStringList shown;
    TrendCommandBars::SetPopupHandler([&](QMenu& m, const QPoint&) -> QAction* {
        for (QAction* a : m.actions())
            if (a->isVisible() && !a->isSeparator())
                shown << a->objectName();
        return nullptr;
    });
    f->ShowChartMenu(0);
    TrendCommandBars* b = f->CommandBars();
    EXPECT_FALSE(b->Item("menubar1", 2)->isEnabled());
    EXPECT_TRUE(b->Item("menubar1", 0)->isEnabled());
    EXPECT_FALSE(b->Item("B_Menu1", 3)->isVisible());
    EXPECT_FALSE(b->Item("topmenu", 4)->isEnabled());
    EXPECT_EQ(TrendData(1).BandMode, 0);
    EXPECT_FALSE(shown.contains(QStringLiteral("topmenu(6)")));
    EXPECT_FALSE(shown.contains(QStringLiteral("topmenu(2)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("B_Menu1(2)")));
    // Tools.ini's switch offers search and the text-label tool as well.
    G.ShowHiddenTools = true;
    shown.clear();
    f->ShowChartMenu(0);
    G.ShowHiddenTools = false;
    EXPECT_TRUE(shown.contains(QStringLiteral("topmenu(6)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("topmenu(8)")));
    EXPECT_TRUE(shown.contains(QStringLiteral("topmenu(2)"))); // save the view

    // The bar chart's menu: its four entries only.
    shown.clear();
    f->ShowChartMenu(1);
    EXPECT_EQ(shown, QStringList({"B_Menu2(0)", "B_Menu2(1)", "B_Menu2(2)", "B_Menu2(3)"}));
    // A chosen entry runs through the chart dispatcher.
    TrendCommandBars::SetPopupHandler([&](QMenu&, const QPoint&) { return b->Item("B_Menu2", 3); });
    f->ShowChartMenu(1);
    settle();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (std::pair<std::string, int>{"chart1", 22}));
}

TEST_F(WindowMenuTest, ScaleTypeOnTheWindow)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    etc::ShowTrendControls(*f);
    settle();
    TrendWindowData& d = TrendData(1);
    chart::Chart2D& c = f->TrendChart();
    c.axis(chart::AxisId::Y).setLineColor(QColor(0, 0, 200));
    d.YAxisColor = TrendMenus::BgrFromColor(QColor(0, 0, 200));
    f->Picture1[0]->show();
    d.MultiScaleTable.ScaleType = 2;
    int panels = 0, titles = 0;
    frmScrollTime::Hooks().RedrawMultiScale = [&](frmScrollTime&) { ++panels; };
    frmScrollTime::Hooks().PlaceTitleLabel = [&](frmScrollTime&) { ++titles; };
    f->ApplyScaleType();
    EXPECT_FALSE(f->Picture1[0]->isVisible());
    EXPECT_EQ(panels, 1);
    EXPECT_GE(titles, 1);
    // The Y-axis command stays at hand (a reversed axis is turned back there); the mouse
    // actions are withheld.
    EXPECT_TRUE(f->Toolbar2Button(11)->isEnabled());
    EXPECT_TRUE(f->CommandBars()->Item("B_Menu1", 2)->isEnabled());
    EXPECT_FALSE(f->Toolbar2Button(17)->isEnabled());
    EXPECT_FALSE(f->CommandBars()->Item("B_Menu1", 8)->isEnabled());
    EXPECT_EQ(c.axis(chart::AxisId::Y).lineColor(), c.chartAreaBackground());
    EXPECT_FALSE(c.axis(chart::AxisId::Y2).isShown());

    d.MultiScaleTable.ScaleType = 1;
    f->ApplyScaleType();
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(f->Toolbar2Button(11)->isEnabled());
    EXPECT_TRUE(f->Toolbar2Button(17)->isEnabled());
    EXPECT_TRUE(c.axis(chart::AxisId::Y2).isShown());
    EXPECT_EQ(c.axis(chart::AxisId::Y).lineColor(), QColor(0, 0, 200));
}

TEST_F(WindowMenuTest, HoverHelpOnTheWindowsStatusLine)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    etc::ShowTrendControls(*f);
    f->Form_Resize();
    settle();
    const QPoint p = f->Toolbar2->widgetForAction(f->Toolbar2Button(1))->geometry().center();
    f->ShowToolbarHelp(2, 0, float(p.x()), float(p.y()));
    EXPECT_EQ(f->Commentset->text(), QStringLiteral("E330"));
    EXPECT_EQ(f->Commentset->y(), f->Toolbar2->y() + f->Toolbar2->height());
    // The cursor buttons follow the window's cursor modes.
    TrendData(1).CursorModeB = -1;
    f->SetCursorButtonStates();
    f->SetCursorButtonImages();
    EXPECT_FALSE(f->Toolbar2Button(6)->isChecked());
    EXPECT_TRUE(f->Toolbar2Button(7)->isChecked());
}

TEST_F(WindowMenuTest, HoverHelpFollowsThePointerOverTheToolbarsAndClearsWhenItLeaves)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    etc::ShowTrendControls(*f);
    f->Form_Resize();
    settle();
    QWidget* zoomBack = f->Toolbar2->widgetForAction(f->Toolbar2Button(1));
    const QPoint local = zoomBack->rect().center();
    auto moveOver = [](QWidget* w, QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // A move over a button shows its help; the move does not reach the window below, whose own
    // move would empty the line again.
    moveOver(zoomBack, local);
    EXPECT_EQ(f->Commentset->text(), QStringLiteral("E330"));
    EXPECT_TRUE(f->Commentset->isVisible());

    // The tool tip says the same, and nothing over a disabled button.
    QWidget* open = f->Toolbar1->widgetForAction(f->Toolbar1Button(4));
    f->Toolbar1Button(4)->setEnabled(false);
    QHelpEvent none(QEvent::ToolTip, open->rect().center(), open->mapToGlobal(open->rect().center()));
    QApplication::sendEvent(open, &none);
    EXPECT_TRUE(QToolTip::text().isEmpty());
    QHelpEvent tip(QEvent::ToolTip, local, zoomBack->mapToGlobal(local));
    QApplication::sendEvent(zoomBack, &tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("E330"));
    QToolTip::hideText();
    moveOver(open, open->rect().center());
    EXPECT_EQ(f->Commentset->text(), QString());

    // Leaving the toolbar empties the line.
    moveOver(zoomBack, local);
    ASSERT_EQ(f->Commentset->text(), QStringLiteral("E330"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f->Toolbar2, &leave);
    EXPECT_EQ(f->Commentset->text(), QString());
    // And so does a move over the window itself.
    moveOver(zoomBack, local);
    moveOver(f->Client, QPoint(5, f->Client->height() - 5));
    EXPECT_EQ(f->Commentset->text(), QString());
}

TEST_F(WindowMenuTest, AFailingCommandFromAMenuReportsInsteadOfLeavingTheHandler)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    etc::ShowTrendControls(*f);
    settle();
    frmScrollTime::Hooks().ExecFileCommand = [](frmScrollTime&, int) { throw std::runtime_error("broken"); };
    frmScrollTime::Hooks().ExecChartCommand = [](frmScrollTime&, int) { throw std::runtime_error("broken"); };
    Boxes boxes;
    f->CommandBars()->Item("topmenu", 4)->trigger();
    f->CommandBars()->Item("B_Menu1", 1)->trigger();
    settle();
    EXPECT_EQ(boxes.texts, QStringList({QStringLiteral("E560"), QStringLiteral("E560")}));
}
