// Action maps: the zoom drag sets the axes, cancel and reset, moving, and the events around them.
#include "platform/chart/chart2d.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace chart;

namespace {

void zoomMaps(Chart2D& c)
{
    c.addActionMap(MsgLeftDown, 0, 0, ActZoomStart);
    c.addActionMap(MsgMouseMove, 1, 0, ActZoomUpdate);
    c.addActionMap(MsgKeyDown, 1, 27, ActZoomCancel);
    c.addActionMap(MsgLeftUp, 0, 0, ActZoomAxisEnd);
}

void data(Chart2D& c)
{
    c.setSize({600, 400});
    c.setSeriesCount(1);
    c.series(1).setImplicitX(true);
    std::vector<double> ys(101);
    for (int i = 0; i <= 100; ++i)
        ys[i] = i;
    c.series(1).setYValues(ys.data(), 101);
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(100);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
}

} // namespace

TEST(ChartActions, MapsAreListedAndRemoved)
{
    Chart2D c;
    zoomMaps(c);
    EXPECT_EQ(c.actionFor(512, 1, 0), 7); // what the trend window checks after a drag
    EXPECT_EQ(c.actionFor(512, 0, 0), 0);
    c.removeActionMap(0x100, 1, 27);
    EXPECT_EQ(c.actionMaps().size(), 3u);
    c.removeAllActionMaps();
    EXPECT_TRUE(c.actionMaps().empty());
}

TEST(ChartActions, ZoomDragSetsTheAxes)
{
    Chart2D c(0);
    data(c);
    zoomMaps(c);
    QSignalSpy start(&c, &Chart2D::modifyStart), end(&c, &Chart2D::modifyEnd), click(&c, &Chart2D::clicked),
        overlay(&c, &Chart2D::overlayChanged);
    QPointF a, b;
    c.dataToPixel(20, 30, a);
    c.dataToPixel(60, 80, b);
    c.mousePress(1, 0, int(a.x()), int(a.y()));
    EXPECT_EQ(start.count(), 1);
    EXPECT_TRUE(c.isActionRunning());
    c.mouseMove(1, 0, int(b.x()), int(b.y()));
    EXPECT_EQ(c.band(), QRect(QPoint(int(a.x()), int(a.y())), QPoint(int(b.x()), int(b.y()))).normalized());
    EXPECT_GE(overlay.count(), 1);
    // Axes are set before the end event, so its handler reads the zoomed range.
    double seenMin = -1;
    QObject::connect(&c, &Chart2D::modifyEnd, [&] { seenMin = c.axis(AxisId::X).min(); });
    c.mouseRelease(1, 0, int(b.x()), int(b.y()));
    EXPECT_EQ(end.count(), 1);
    EXPECT_EQ(click.count(), 0); // the drag is no click
    EXPECT_FALSE(c.isActionRunning());
    EXPECT_TRUE(c.band().isNull());
    EXPECT_NEAR(c.axis(AxisId::X).min(), 20, 0.5);
    EXPECT_NEAR(c.axis(AxisId::X).max(), 60, 0.5);
    EXPECT_NEAR(c.axis(AxisId::Y).min(), 30, 0.5);
    EXPECT_NEAR(c.axis(AxisId::Y).max(), 80, 0.5);
    EXPECT_EQ(seenMin, c.axis(AxisId::X).min());
    // Reset returns to the view before the first action.
    c.callAction(ActReset, 0, 0);
    EXPECT_EQ(c.axis(AxisId::X).min(), 0);
    EXPECT_EQ(c.axis(AxisId::Y).max(), 100);
}

TEST(ChartActions, EscapeCancelsAndDropsWaitForTheEnd)
{
    Chart2D c;
    data(c);
    zoomMaps(c);
    QSignalSpy end(&c, &Chart2D::modifyEnd), drop(&c, &Chart2D::dropped);
    c.mousePress(1, 0, 100, 100);
    c.mouseMove(1, 0, 200, 200);
    c.drop(DropPayload{}, 150, 150); // ignored while the action runs
    c.keyPress(27, 0);
    EXPECT_EQ(end.count(), 1);
    EXPECT_TRUE(c.band().isNull());
    c.mouseRelease(1, 0, 200, 200); // the end map finds no running zoom
    EXPECT_EQ(end.count(), 1);
    EXPECT_EQ(c.axis(AxisId::X).max(), 100);
    EXPECT_EQ(drop.count(), 0);
    // A tiny band changes nothing.
    c.mousePress(1, 0, 100, 100);
    c.mouseRelease(1, 0, 101, 100);
    EXPECT_EQ(c.axis(AxisId::X).min(), 0);
}

TEST(ChartActions, MoveScaleAndRotate)
{
    Chart2D c;
    data(c);
    c.addActionMap(MsgLeftDown, 0, 0, ActModifyStart);
    c.addActionMap(MsgMouseMove, 1, 0, ActTranslate);
    c.addActionMap(MsgLeftUp, 0, 0, ActModifyEnd);
    const QRect pr = c.plotRect();
    const double perPixel = 100.0 / pr.width();
    c.mousePress(1, 0, 300, 200);
    c.mouseMove(1, 0, 350, 200); // contents follow the pointer 50 px to the right
    c.mouseRelease(1, 0, 350, 200);
    EXPECT_NEAR(c.axis(AxisId::X).min(), -50 * perPixel, 1e-6);
    EXPECT_NEAR(c.axis(AxisId::X).max(), 100 - 50 * perPixel, 1e-6);
    EXPECT_NEAR(c.axis(AxisId::Y).min(), 0, 1e-6);

    c.callAction(ActReset, 0, 0);
    c.removeAllActionMaps();
    c.addActionMap(MsgLeftDown, 0, 0, ActModifyStart);
    c.addActionMap(MsgMouseMove, 1, 0, ActScale);
    c.mousePress(1, 0, 300, 200);
    c.mouseMove(1, 0, 300, 150); // up: the contents grow, the range shrinks
    EXPECT_LT(c.axis(AxisId::X).max() - c.axis(AxisId::X).min(), 100);

    c.removeAllActionMaps();
    c.addActionMap(MsgMouseMove, 1, 0, ActRotate);
    c.mouseMove(1, 0, 320, 140);
    EXPECT_EQ(c.view3D().rotation, 20);
    EXPECT_EQ(c.view3D().elevation, 10);
    c.callAction(ActReset, 0, 0);
    EXPECT_EQ(c.view3D().rotation, 0);
}
