// The legend's text of a series label, apart from the chart model's other tests so that it runs
// under every test locale.
#include "platform/chart/chart2d.h"
#include "tests/support/chartseries.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

using namespace chart;

namespace {

void fill(Chart2D& c, int series, const std::vector<double>& ys) { testsupport::fillSeries(c, series, ys); }

} // namespace

// A tag padded with NUL bytes (as DND headers store them) keeps them in the label, but the legend
// shows and measures the text before the first NUL: no box for a character without a picture.
TEST(ChartLegend, ALabelEndsAtItsFirstNul)
{
    auto legendOf = [](const QString& label) {
        Chart2D c;
        c.setSize({800, 600});
        fill(c, 1, {1, 2, 3});
        c.series(1).setLabel(label);
        c.legend().setShown(true);
        const QImage img = c.image();
        return std::pair{c.legend().box(), img.copy(c.legend().box())};
    };
    const QString padded = QStringLiteral("TEMP01") + QChar(0) + QChar(0);
    const auto [box, picture] = legendOf(padded);
    const auto [plainBox, plainPicture] = legendOf(QStringLiteral("TEMP01"));
    Chart2D c;
    fill(c, 1, {1, 2, 3});
    c.series(1).setLabel(padded);
    EXPECT_EQ(c.series(1).label(), padded);
    EXPECT_EQ(c.series(1).legendText(), QStringLiteral("TEMP01"));
    EXPECT_EQ(box, plainBox);
    EXPECT_TRUE(picture == plainPicture) << "the legend draws the same text";
    const QString onlyNuls = QString(2, QChar(0));
    c.series(1).setLabel(onlyNuls);
    EXPECT_TRUE(c.series(1).legendText().isEmpty());
}
