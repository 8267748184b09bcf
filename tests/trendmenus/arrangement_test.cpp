// Tiling of the data windows by the window menu's two commands.
#include "common/globals.h"
#include "common/ui/windows.h"
#include "trend/window/menus/scaletype.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using TrendMenus::ArrangementRects;

// Checks the tiling of windows over an area, first as plain rectangles and then through the
// command that moves real widgets. The widget tests with open windows compare against the primary
// screen's available area, and the four-window one takes its tiles from ArrangementRects itself,
// so it shows which windows move and in what order, while the tile sizes rest on the first test.
// The command finds its windows through global tables, which the fixture fills.
TEST(Arrangement, RectanglesForOneTwoAndFourWindows)
{
    const QRect area(0, 0, 1200, 800);
    // One window takes the whole area, whichever command.
    for (int index : {0, 1})
        EXPECT_EQ(ArrangementRects(1, area, index), QList<QRect>({area}));
    EXPECT_EQ(ArrangementRects(2, area, 0), QList<QRect>({QRect(0, 0, 600, 800), QRect(600, 0, 600, 800)}));
    EXPECT_EQ(ArrangementRects(2, area, 1), QList<QRect>({QRect(0, 0, 1200, 400), QRect(0, 400, 1200, 400)}));
    // Four windows make a two-by-two grid either way.
    const QList<QRect> grid0 = ArrangementRects(4, area, 0), grid1 = ArrangementRects(4, area, 1);
    ASSERT_EQ(grid0.size(), 4);
    ASSERT_EQ(grid1.size(), 4);
    for (const QList<QRect>& g : {grid0, grid1}) {
        // Each tile is compared with the region gathered so far before it joins, so overlaps show
        // up; the final union then proves that four tiles of 600 by 400 fill 1200 by 800 without
        // gaps.
        QRegion covered;
        for (const QRect& r : g) {
            EXPECT_EQ(r.size(), QSize(600, 400));
            EXPECT_FALSE(covered.intersects(r));
            covered += r;
        }
        EXPECT_EQ(covered, QRegion(area));
    }
    // Side by side fills columns first, one above the other rows first.
    EXPECT_EQ(grid0[1], QRect(0, 400, 600, 400));
    EXPECT_EQ(grid1[1], QRect(600, 0, 600, 400));
    EXPECT_TRUE(ArrangementRects(0, area, 0).isEmpty());
}

struct ArrangeFixture : ::testing::Test {
    std::vector<std::unique_ptr<QWidget>> owned;
    QWidget* make(MainSUB::WindowTable& table, int n)
    {
        owned.push_back(std::make_unique<QWidget>());
        QWidget* w = owned.back().get();
        w->setGeometry(50, 60, 300, 200);
        w->show();
        table[n] = w;
        return w;
    }
    // The tables are global and do not own the widgets. TearDown runs before the fixture's members
    // are destroyed, so the entries are emptied before owned deletes the widgets.
    void TearDown() override
    {
        for (auto* t : {&MainSUB::TrendWindows, &MainSUB::MarkerViews, &MainSUB::DataListWindows,
                        &MainSUB::ReplayWindows})
            for (auto& p : *t)
                p.clear();
    }
};

TEST_F(ArrangeFixture, TilesTheDataWindowsOnly)
{
    QWidget* t1 = make(MainSUB::TrendWindows, 1);
    QWidget* t2 = make(MainSUB::TrendWindows, 2);
    QWidget* marker = make(MainSUB::MarkerViews, 1);
    QWidget* list = make(MainSUB::DataListWindows, 2);
    QWidget* audit = make(MainSUB::AuditWindows, 1); // not a data window
    QWidget other;
    other.setGeometry(10, 20, 100, 100);
    other.show();
    t2->showMaximized();
    QApplication::processEvents();

    TrendWindowCommands::Form1_1_Click(1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QList<QRect> want = ArrangementRects(4, area, 1);
    EXPECT_FALSE(t2->isMaximized());
    // Tiles go to the trend windows by number, then the marker view, then the data list; index 1
    // fills rows first, so t2 stands to the right of t1.
    EXPECT_EQ(t1->frameGeometry(), want[0]);
    EXPECT_EQ(t2->frameGeometry(), want[1]);
    EXPECT_EQ(marker->frameGeometry(), want[2]);
    EXPECT_EQ(list->frameGeometry(), want[3]);
    EXPECT_EQ(audit->geometry(), QRect(50, 60, 300, 200));
    EXPECT_EQ(other.geometry(), QRect(10, 20, 100, 100));
    // TearDown leaves this table out, so the entry is removed here before its widget is deleted.
    MainSUB::AuditWindows[1].clear();
}

TEST_F(ArrangeFixture, OneWindowTakesTheWholeArea)
{
    QWidget* t = make(MainSUB::TrendWindows, 3);
    t->showMaximized();
    QApplication::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (int index : {0, 1}) {
        TrendWindowCommands::Form1_1_Click(index);
        EXPECT_FALSE(t->isMaximized());
        EXPECT_EQ(t->frameGeometry(), area) << index;
        // Maximized again so that the second command also starts from a maximized window.
        t->showMaximized();
    }
    // No data window: nothing happens (and nothing fails).
    MainSUB::TrendWindows[3].clear();
    // The widget still exists in owned; only its table entry is empty.
    TrendWindowCommands::Form1_1_Click(0);
}
