// Toolbar states: the chart toolbar by display mode and bar panel, the cursor buttons, hover
// help, the comment-button lock and the scale type's controls.
#include "tests/trendmenus/menufixture.h"

#include "platform/chart/chart2d.h"
#include "trend/window/menus/menustate.h"
#include "trend/window/menus/scaletype.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMenuBar>
#include <QToolBar>
#include <functional>

using namespace TrendMenus;

TEST(ToolbarRules, ChartToolbarFollowsDisplayAndBarPanel)
{
    struct Case {
        bool circular;
        int kind, position;
        std::array<bool, 5> shown; // buttons 1, 2, 3, 4, 12
        bool bar;                  // buttons 19..23
    };
    const Case cases[] = {
        {false, 0, 0, {true, true, false, false, true}, false},
        {true, 0, 0, {false, false, true, true, false}, false},
        {false, 0, 3, {true, true, false, false, true}, true},
        {true, 0, 4, {false, false, true, true, false}, true},
        {false, 1, 2, {true, true, false, false, true}, false}, // the readout grid: no bar buttons
        {true, 2, 1, {false, false, true, true, false}, true},
    };
    for (const Case& c : cases) {
        ToolbarState tb = NewToolbar2();
        SetChartToolbarButtons(tb, c.circular, c.kind, c.position);
        const int ids[5] = {1, 2, 3, 4, 12};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tb[ids[i]].visible, c.shown[size_t(i)]) << c.circular << " button " << ids[i];
        for (int n = 19; n <= 23; ++n)
            EXPECT_EQ(tb[n].visible, c.bar) << c.kind << "/" << c.position << " button " << n;
        for (int n : {6, 7, 9, 11, 17})
            EXPECT_TRUE(tb[n].visible);
    }
}

TEST(ToolbarRules, CursorButtons)
{
    const struct {
        int16_t a, b;
        bool p6, p7;
    } cases[] = {{-1, 0, true, false}, {0, -1, false, true}, {0, 0, false, false}, {-1, -1, true, false}};
    for (const auto& c : cases) {
        ToolbarState tb = NewToolbar2();
        tb[6].pressed = !c.p6;
        tb[7].pressed = !c.p7;
        SetCursorButtonStates(tb, c.a, c.b);
        EXPECT_EQ(tb[6].pressed, c.p6) << c.a << "," << c.b;
        EXPECT_EQ(tb[7].pressed, c.p7) << c.a << "," << c.b;
    }
    EXPECT_EQ(CursorButtonImage(6, true), 3);
    EXPECT_EQ(CursorButtonImage(6, false), 1);
    EXPECT_EQ(CursorButtonImage(7, true), 4);
    EXPECT_EQ(CursorButtonImage(7, false), 2);
    // Pressing A while B is pressed releases B.
    ToolbarState tb = NewToolbar2();
    tb[6].pressed = tb[7].pressed = true;
    ResolveCursorButtons(tb, 6);
    EXPECT_TRUE(tb[6].pressed);
    EXPECT_FALSE(tb[7].pressed);
}

TEST(ToolbarRules, HelpTextNumbersAndHitTest)
{
    EXPECT_EQ(ToolbarHelpTextNo(1, 3), 302);
    EXPECT_EQ(ToolbarHelpTextNo(2, 1), 330);
    EXPECT_EQ(ToolbarHelpTextNo(1, 13), 312);
    EXPECT_EQ(ToolbarHelpTextNo(1, 14), 703);
    EXPECT_EQ(ToolbarHelpTextNo(1, 15), 751);
    EXPECT_EQ(ToolbarHelpTextNo(1, 16), 951);
    EXPECT_EQ(ToolbarHelpTextNo(1, 17), 770);
    EXPECT_EQ(ToolbarHelpTextNo(2, 22), 351);
    EXPECT_EQ(ToolbarHelpTextNo(1, 0), 0);

    ToolbarState tb = NewToolbar2();
    for (int n = 1; n <= tb.Count(); ++n)
        tb[n].rect = QRect((n - 1) * 20, 2, 20, 22);
    EXPECT_EQ(FindToolbarButton(tb, 10, 5), 1);
    EXPECT_EQ(FindToolbarButton(tb, 20, 5), 1);  // right edge belongs to the left button
    EXPECT_EQ(FindToolbarButton(tb, 21, 5), 2);
    EXPECT_EQ(FindToolbarButton(tb, 90, 5), 0);  // button 5 is a gap
    EXPECT_EQ(FindToolbarButton(tb, 10, 0), 0);  // 0 < y
    EXPECT_EQ(FindToolbarButton(tb, 10, 23), 0); // y <= height
    tb[1].enabled = false;
    EXPECT_EQ(FindToolbarButton(tb, 10, 5), 0);
    tb[2].visible = false;
    EXPECT_EQ(FindToolbarButton(tb, 30, 5), 0);
}

TEST_F(MenuFixture, HoverHelpOverTheToolbars)
{
    window->show();
    QApplication::processEvents();
    auto centre = [this](int toolbar, int n) {
        QToolBar* tb = toolbar == 1 ? bars->Toolbar1 : bars->Toolbar2;
        return tb->widgetForAction(bars->Button(toolbar, n))->geometry().center();
    };
    QPoint p = centre(1, 3);
    bars->ShowToolbarHelp(1, 0, p.x(), p.y());
    EXPECT_EQ(Commentset->text(), QStringLiteral("E302"));
    p = centre(2, 1);
    bars->ShowToolbarHelp(2, 0, p.x(), p.y());
    EXPECT_EQ(Commentset->text(), QStringLiteral("E330"));
    p = centre(1, 15);
    bars->ShowToolbarHelp(1, 0, p.x(), p.y());
    EXPECT_EQ(Commentset->text(), QStringLiteral("E751"));
    // Over a disabled button, or off every button, the line is emptied.
    bars->Button(1, 4)->setEnabled(false);
    p = centre(1, 4);
    bars->ShowToolbarHelp(1, 0, p.x(), p.y());
    EXPECT_EQ(Commentset->text(), QString());
    bars->ShowToolbarHelp(2, 0, 10000, 5);
    EXPECT_EQ(Commentset->text(), QString());
    // The line sits right below the lower visible toolbar.
    EXPECT_EQ(Commentset->y(), bars->Toolbar2->y() + bars->Toolbar2->height());
    bars->Toolbar2->hide();
    Commentset->hide();
    p = centre(1, 1);
    bars->ShowToolbarHelp(1, 0, p.x(), p.y());
    EXPECT_EQ(Commentset->y(), bars->Toolbar1->y() + bars->Toolbar1->height());
    EXPECT_TRUE(Commentset->isVisible());
    EXPECT_EQ(Commentset->text(), QStringLiteral("E300"));
}

// A hint too long for its line shows cut, the whole in the line's tip; once the line was emptied
// (the trend window's own pointer moves do so) or written otherwise, the next hover over the same
// button shows it again.
TEST_F(MenuFixture, ACutHintComesBackOnTheNextHover)
{
    window->show();
    Commentset->setFixedWidth(14);
    QApplication::processEvents();
    const QPoint p = bars->Toolbar1->widgetForAction(bars->Button(1, 3))->geometry().center();
    bars->ShowToolbarHelp(1, 0, p.x(), p.y());
    const QString cut = Commentset->text();
    ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    ASSERT_EQ(Commentset->toolTip(), QStringLiteral("E302"));
    const std::function<void()> meanwhile[] = {[this] { Commentset->clear(); },
                                               [this] { Commentset->setText(QStringLiteral("E1")); }};
    for (const auto& change : meanwhile) {
        change();
        bars->ShowToolbarHelp(1, 0, p.x(), p.y());
        EXPECT_EQ(Commentset->text(), cut);
        EXPECT_EQ(Commentset->toolTip(), QStringLiteral("E302"));
    }
}

TEST_F(MenuFixture, ToolbarButtonsRunTheirCommands)
{
    bars->Button(1, 5)->trigger();
    bars->Button(2, 9)->trigger();
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"file", 5}, {"chart", 9}, {"layout", 0}}));
    EXPECT_NE(G.CommandCursorPos, QPoint(-1, -1));
    // The cursor buttons are two-state and their pictures follow the state.
    QAction* a = bars->Button(2, 6);
    ASSERT_TRUE(a->isCheckable());
    const QImage released = a->icon().pixmap(16).toImage();
    bars->SetCursorButtonStates(-1, 0);
    bars->SetCursorButtonImages();
    EXPECT_TRUE(a->isChecked());
    EXPECT_NE(a->icon().pixmap(16).toImage(), released);
    bars->SetCursorButtonStates(0, 0);
    bars->SetCursorButtonImages();
    EXPECT_EQ(a->icon().pixmap(16).toImage(), released);
}

TEST_F(MenuFixture, CommentButtonLockedWhileTheLabelToolIsOpen)
{
    bars->LockCommentButton();
    EXPECT_TRUE(bars->Button(1, 10)->isEnabled());
    QWidget labelform;
    labelform.setObjectName(QStringLiteral("labelform"));
    bars->LockCommentButton();
    EXPECT_FALSE(bars->Button(1, 10)->isEnabled());
    EXPECT_TRUE(bars->Button(1, 9)->isEnabled());
}

TEST(ScaleType, ChartAxesAndColours)
{
    chart::Chart2D c;
    c.setChartAreaBackground(QColor(255, 255, 225));
    c.axis(chart::AxisId::Y).setLineColor(QColor(0, 0, 128));
    int32_t remembered = BgrFromColor(QColor(10, 20, 30));

    // Double: both axes, the Y axis in the remembered colour.
    ScaleTypeControls r = ApplyScaleTypeToChart(c, 1, remembered);
    EXPECT_TRUE(r.commandsEnabled);
    EXPECT_TRUE(c.axis(chart::AxisId::Y2).isShown());
    EXPECT_EQ(c.axis(chart::AxisId::Y).lineColor(), QColor(10, 20, 30));

    // Multi: Y2 hidden, the Y axis's colour remembered and the axis painted in the background.
    c.axis(chart::AxisId::Y).setLineColor(QColor(0, 0, 128));
    r = ApplyScaleTypeToChart(c, 2, remembered);
    EXPECT_FALSE(r.commandsEnabled);
    EXPECT_TRUE(r.drawPanel);
    EXPECT_FALSE(c.axis(chart::AxisId::Y2).isShown());
    EXPECT_TRUE(c.axis(chart::AxisId::Y).isShown());
    EXPECT_EQ(c.axis(chart::AxisId::Y).lineColor(), c.chartAreaBackground());
    EXPECT_EQ(ColorFromBgr(remembered), QColor(0, 0, 128));
    // A second multi pass keeps the first remembered colour.
    ApplyScaleTypeToChart(c, 2, remembered);
    EXPECT_EQ(ColorFromBgr(remembered), QColor(0, 0, 128));

    // Back to single: the axis gets its own colour again, Y2 hidden.
    r = ApplyScaleTypeToChart(c, 0, remembered);
    EXPECT_TRUE(r.commandsEnabled);
    EXPECT_FALSE(r.drawPanel);
    EXPECT_FALSE(c.axis(chart::AxisId::Y2).isShown());
    EXPECT_EQ(c.axis(chart::AxisId::Y).lineColor(), QColor(0, 0, 128));

    // Circular display in multi: both axes in their own colour and no scale columns.
    c.setChartType(9);
    r = ApplyScaleTypeToChart(c, 2, remembered);
    EXPECT_FALSE(r.commandsEnabled);
    EXPECT_FALSE(r.drawPanel);
    EXPECT_TRUE(c.axis(chart::AxisId::Y2).isShown());
    EXPECT_EQ(c.axis(chart::AxisId::Y).lineColor(), QColor(0, 0, 128));
    // Any other type counts as single.
    r = ApplyScaleTypeToChart(c, 7, remembered);
    EXPECT_TRUE(r.commandsEnabled);
    EXPECT_FALSE(c.axis(chart::AxisId::Y2).isShown());
}

TEST(ScaleType, LeftAndTopMarginsReturnToAutomatic)
{
    chart::Chart2D c;
    for (chart::Side s : {chart::Side::Top, chart::Side::Bottom, chart::Side::Left, chart::Side::Right})
        c.setPlotInset(s, 40);
    int32_t colour = 0;
    ApplyScaleTypeToChart(c, 2, colour);
    EXPECT_TRUE(c.plotInsetAutomatic(chart::Side::Left));
    EXPECT_TRUE(c.plotInsetAutomatic(chart::Side::Top));
    EXPECT_FALSE(c.plotInsetAutomatic(chart::Side::Bottom));
    EXPECT_FALSE(c.plotInsetAutomatic(chart::Side::Right));
    EXPECT_EQ(c.storedPlotInset(chart::Side::Bottom), 40);
}

// Multi scale withholds the mouse actions until single scale again; the Y-axis command stays at
// hand there, so that a reversed axis can be turned back in every scale type.
TEST_F(MenuFixture, MultiScaleWithholdsTheMouseActionsUntilSingleAgain)
{
    bars->ApplyScaleTypeControls(ScaleTypeRules(2, false));
    EXPECT_FALSE(bars->Button(2, 17)->isEnabled());
    EXPECT_TRUE(bars->Button(2, 11)->isEnabled());
    EXPECT_TRUE(item("B_Menu1", 2)->isEnabled());
    EXPECT_FALSE(item("B_Menu1", 8)->isEnabled());
    // The context menu keeps them as they are when it opens.
    OpenChartMenu(0);
    EXPECT_TRUE(item("B_Menu1", 2)->isEnabled());
    EXPECT_FALSE(item("B_Menu1", 8)->isEnabled());
    bars->ApplyScaleTypeControls(ScaleTypeRules(0, false));
    for (int n : {11, 17})
        EXPECT_TRUE(bars->Button(2, n)->isEnabled()) << n;
    EXPECT_TRUE(item("B_Menu1", 2)->isEnabled());
    EXPECT_TRUE(item("B_Menu1", 8)->isEnabled());
}

TEST_F(MenuFixture, HidingAButtonKeepsItsEnabledState)
{
    // Circular display hides zoom back; the horizontal display shows it enabled again.
    SetDisplay(2);
    EXPECT_FALSE(bars->Button(2, 1)->isVisible());
    SetDisplay(0);
    EXPECT_TRUE(bars->Button(2, 1)->isVisible());
    EXPECT_TRUE(bars->Button(2, 1)->isEnabled());
    // A button disabled before it was hidden stays disabled when shown again.
    bars->Button(2, 12)->setEnabled(false);
    SetDisplay(2);
    SetDisplay(1);
    EXPECT_TRUE(bars->Button(2, 12)->isVisible());
    EXPECT_FALSE(bars->Button(2, 12)->isEnabled());
}

TEST(CommandBarsOnOwnControls, FillsTheWindowsBarMenusAndButtons)
{
    testutil::TempDir dir;
    LoadTestLanguage(dir, "en_US");
    QWidget window;
    TrendCommandWidgets own;
    own.bar = new QMenuBar(&window);
    for (size_t i = 0; i < 4; ++i)
        own.menus[i] = own.bar->addMenu(QString());
    own.toolbar1 = new QToolBar(&window);
    own.toolbar2 = new QToolBar(&window);
    std::vector<int> clicked;
    for (int n = 1; n <= kToolbar1Count; ++n)
        own.buttons1[size_t(n)] = own.toolbar1->addAction(QString::number(n));
    for (int n = 1; n <= kToolbar2Count; ++n) {
        own.buttons2[size_t(n)] = own.toolbar2->addAction(QString::number(n));
        QObject::connect(own.buttons2[size_t(n)], &QAction::triggered, [&clicked, n] { clicked.push_back(n); });
    }
    std::vector<int> files;
    TrendCommandHooks hooks;
    hooks.FileCommand = [&](int n) { files.push_back(n); };
    auto* bars = new TrendCommandBars(&window, hooks, own);
    bars->SetMenuCaptions();
    EXPECT_EQ(bars->MenuBar, own.bar);
    EXPECT_EQ(bars->Menu("menuzoom"), own.menus[1]);
    EXPECT_EQ(own.menus[0]->title(), QStringLiteral("&E105"));
    EXPECT_EQ(own.menus[0]->actions().size(), 4);
    EXPECT_EQ(bars->Button(2, 9), own.buttons2[9]);
    for (int n : {5, 8, 18, 23})
        EXPECT_TRUE(own.buttons2[size_t(n)]->isSeparator()) << n;
    EXPECT_FALSE(own.buttons2[9]->icon().isNull());
    EXPECT_TRUE(own.buttons2[6]->isCheckable());
    // The window's own click handling stays; the bars add none.
    own.buttons2[9]->trigger();
    EXPECT_EQ(clicked, std::vector<int>{9});
    // Menu entries run through the hooks.
    MenuFixture::choose(bars->Item("topmenu", 1));
    EXPECT_EQ(files, std::vector<int>{2});
}

TEST_F(MenuFixture, PointerMovesOverTheToolbarsShowTheirHelp)
{
    window->show();
    QApplication::processEvents();
    auto move = [](QWidget* w, QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    QWidget* button = bars->Toolbar2->widgetForAction(bars->Button(2, 13));
    move(button, QPoint(3, 3));
    EXPECT_EQ(Commentset->text(), QStringLiteral("E342"));
    // On the toolbar's own background, off every button: the line is emptied.
    move(bars->Toolbar1, QPoint(bars->Toolbar1->width() - 2, 3));
    EXPECT_EQ(Commentset->text(), QString());
}
