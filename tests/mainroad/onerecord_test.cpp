// A file of one record opened as a user opens it, through the program's own start-up: the date
// above the plot leaves every pen's point in sight.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/registeredwindows.h"

#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"

#include <QColor>
#include <QPointF>
#include <QRect>

using ScrollTM::ExistingTrendWindow;

namespace {

class OneRecord : public MainRoadTest {};

} // namespace

// The record of a file of one record stands in the middle of the plot, one point a pen; values
// that are the ends of the automatic value axis lie on its edges. The date above the plot stood
// over the middle and hid the point at the top; now each point is seen, and the date whole.
TEST_F(OneRecord, APenAtTheTopOfItsAxisIsNotHiddenUnderTheDate)
{
    Boxes loadNotice;
    startUp(QLocale(QLocale::English, QLocale::UnitedStates));
    openLikeAUser({ztf(QStringLiteral("top.ztf"), gen::plantPlan(2, 1, [](int32_t, int32_t c) { return c == 0 ? 50.0 : 53.0; }))});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    settle();
    TrendWindowData& d = f->Data();
    ASSERT_EQ(d.RecordCount, 1);
    chart::Chart2D& t = f->TrendChart();
    t.layout();
    ASSERT_EQ(t.axis(chart::AxisId::Y).max(), t.y(2, 1)) << "channel 2 at the top of the axis";
    ASSERT_EQ(t.axis(chart::AxisId::Y).min(), t.y(1, 1)) << "channel 1 at its foot";
    testsupport::shot(*f->Chart2D1[0], QStringLiteral("one-record-top.png"));
    const int title = t.findLabel(QStringLiteral("Title"));
    ASSERT_GT(title, 0);
    const QRect date = t.label(title).box();
    ASSERT_FALSE(date.isEmpty()) << "the date is shown";
    EXPECT_FALSE(t.label(title).text().isEmpty());
    EXPECT_TRUE(f->Chart2D1[0]->rect().contains(date)) << "whole";
    for (int ch = 1; ch <= 2; ++ch) {
        QPointF at;
        ASSERT_TRUE(t.dataToPixel(t.x(ch, 1), t.y(ch, 1), at));
        EXPECT_FALSE(date.adjusted(-3, -3, 3, 3).contains(at.toPoint())) << "channel " << ch << " under the date";
        EXPECT_GE(testsupport::inkNear(*f->Chart2D1[0], at, t.series(ch).line().color), 16) << "channel " << ch;
    }
}
