// Windows open where a user can reach them: the main window where it was closed, however often
// the program starts; stored places off the screen or above its top edge brought back inside;
// new trend windows cascade and fit the screen's available area.
#include "tests/mainroad/mainroadfixture.h"

#include "common/placement.h"
#include "common/ui/screenfit.h"
#include "platform/twips.h"

#include <QScreen>

using ScrollTM::TrendWindows;

namespace {

class Placement : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static bool inside(const QWidget* w)
    {
        return area().contains(w->frameGeometry()) && area().contains(w->geometry());
    }
    static int twips(int px) { return platform::pixelsToTwips(px, QGuiApplication::primaryScreen()->logicalDotsPerInchY()); }
};

} // namespace

TEST(ScreenFit, ClientRectanglesComeInsideTheArea)
{
    const QRect area(0, 0, 800, 600);
    const QMargins frame(4, 28, 4, 4);
    const struct {
        QRect client, fitted;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},  // inside: unchanged
        {{100, 0, 300, 200}, {100, 28, 300, 200}},     // title bar above the top edge
        {{-500, -500, 300, 200}, {4, 28, 300, 200}},   // off to the top left
        {{700, 500, 300, 200}, {496, 396, 300, 200}},  // off to the bottom right
        {{50, 50, 1600, 1200}, {4, 28, 792, 568}},     // larger than the area: shrunk, title in view
    };
    for (const auto& c : cases)
        EXPECT_EQ(etc::FitClientInside(c.client, frame, area), c.fitted) << c.client.x() << "," << c.client.y();
}

TEST_F(Placement, TheMainWindowStaysWhereItWasClosedOverFiveStarts)
{
    const QPoint where(area().left() + 120, area().top() + 90);
    for (int start = 1; start <= 5; ++start) {
        frmMain* m = frmMain::ShowMain();
        settle();
        if (start == 1)
            m->move(where - (m->geometry().topLeft() - m->pos())); // the user drags it there
        settle();
        EXPECT_EQ(m->geometry().topLeft(), where) << "start " << start;
        EXPECT_TRUE(inside(m)) << "start " << start;
        m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frmMain::Instance(), nullptr);
    }
}

TEST_F(Placement, AStoredPlaceOffTheScreenOpensInsideIt)
{
    for (const QPoint p : {QPoint(-4000, -3000), QPoint(200000, 150000), QPoint(300, -200)}) {
        WindowPlacementRecord r;
        r.Left = p.x();
        r.Top = p.y();
        r.Width = 5000;
        r.Height = 1500;
        ASSERT_TRUE(etc::WriteWindowPlacement(0, r));
        frmMain* m = frmMain::ShowMain();
        settle();
        EXPECT_TRUE(inside(m)) << p.x() << "," << p.y() << " at " << m->frameGeometry().x() << ","
                               << m->frameGeometry().y() << " " << m->frameGeometry().width() << "x"
                               << m->frameGeometry().height() << " area " << area().width() << "x" << area().height();
        m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A trend window stored larger than the screen and above it.
    WindowPlacementRecord r;
    r.Left = twips(-50);
    r.Top = twips(-400);
    r.Width = twips(area().width() * 2);
    r.Height = twips(area().height() * 2);
    ASSERT_TRUE(etc::WriteWindowPlacement(3, r));
    frmScrollTime* f = TrendWindows(3);
    f->show();
    settle();
    EXPECT_TRUE(inside(f)) << f->frameGeometry().x() << "," << f->frameGeometry().y() << " "
                           << f->frameGeometry().width() << "x" << f->frameGeometry().height() << " min "
                           << f->minimumWidth() << "x" << f->minimumHeight();
}

TEST_F(Placement, NewTrendWindowsCascadeInsideTheScreen)
{
    QList<QPoint> seen;
    for (int w = 1; w <= 4; ++w) {
        frmScrollTime* f = TrendWindows(w);
        f->show();
        settle();
        EXPECT_TRUE(inside(f)) << w;
        EXPECT_FALSE(seen.contains(f->geometry().topLeft())) << w;
        if (!seen.isEmpty()) {
            EXPECT_GT(f->geometry().top(), seen.last().y()) << w;
        }
        seen << f->geometry().topLeft();
    }
}

TEST_F(Placement, OnAFirstStartTrendWindowOneOpensBelowTheMainWindow)
{
    Boxes boxes;
    frmMain* m = openLikeAUser({});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(m->isVisible() && f->isVisible());
    EXPECT_TRUE(inside(m));
    EXPECT_TRUE(inside(f));
    // Neither covers the other: the main window's toolbar stays in reach.
    EXPECT_FALSE(m->frameGeometry().intersects(f->frameGeometry()))
        << m->frameGeometry().bottom() << " " << f->frameGeometry().top();
}

// Windows placed on a first start, each at the corner its frame takes, are where they were at
// every start after it: the frame is not counted into the position a second time.
TEST_F(Placement, WindowsPlacedOnAFirstStartStayThereFromTheFirstRestartOn)
{
    QPoint main, trend;
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        frmMain* m = openLikeAUser({});
        frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
        ASSERT_NE(f, nullptr);
        settle();
        if (start == 1) {
            main = m->geometry().topLeft();
            trend = f->geometry().topLeft();
        }
        EXPECT_EQ(m->geometry().topLeft(), main);
        EXPECT_EQ(f->geometry().topLeft(), trend);
        EXPECT_TRUE(inside(m));
        EXPECT_TRUE(inside(f));
        ASSERT_TRUE(f->close());
        m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frmMain::Instance(), nullptr);
    }
}
