// Bar overlap and width (drawn and kept in the state file) and the picture symbol's limits.
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"
#include "tests/support/chartseries.h"
#include "tests/support/picturetext.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using namespace chart;

namespace {

// Two series of three bars each side by side.
void fillBars(Chart2D& c)
{
    c.setSize({400, 300});
    c.setChartType(Bar);
    c.setSeriesCount(2);
    const double ys[] = {5, 6, 7};
    for (int s = 1; s <= 2; ++s) {
        c.series(s).setImplicitX(true);
        c.series(s).setYValues(ys, 3);
    }
}

} // namespace

TEST(ChartBars, OverlapAndWidthPlaceTheBarsOfAPoint)
{
    Chart2D c;
    fillBars(c);
    EXPECT_EQ(c.barOverlap(), 0);
    EXPECT_EQ(c.barWidth(), 80);
    auto boxes = c.barBoxes();
    ASSERT_EQ(boxes.size(), 6u);
    // Point 2 of both series: adjacent bars sharing 80 % of a unit.
    const QRectF a = boxes[1].rect, b = boxes[4].rect;
    const double unit = c.barBoxes()[2].rect.center().x() - c.barBoxes()[1].rect.center().x();
    EXPECT_NEAR(a.right(), b.left(), 0.5);
    EXPECT_NEAR(a.width() + b.width(), 0.8 * unit, 1.0);

    c.setBarWidth(40);
    boxes = c.barBoxes();
    EXPECT_NEAR(boxes[1].rect.width() + boxes[4].rect.width(), 0.4 * unit, 1.0);
    c.setBarOverlap(100); // fully on top of each other
    boxes = c.barBoxes();
    EXPECT_NEAR(boxes[1].rect.left(), boxes[4].rect.left(), 0.5);
    EXPECT_NEAR(boxes[1].rect.width(), 0.4 * unit, 1.0);
    c.setBarOverlap(-100); // a bar's width of gap between them
    boxes = c.barBoxes();
    EXPECT_NEAR(boxes[4].rect.left() - boxes[1].rect.right(), boxes[1].rect.width(), 0.5);
    // The group stays centred on its point.
    EXPECT_NEAR((boxes[1].rect.left() + boxes[4].rect.right()) / 2, (a.left() + b.right()) / 2, 0.5);

    c.setBarOverlap(500);
    EXPECT_EQ(c.barOverlap(), 100);
    c.setBarWidth(0);
    EXPECT_EQ(c.barWidth(), 1);
    const long long before = c.renderCount();
    c.setBarWidth(70);
    c.image();
    EXPECT_EQ(c.renderCount(), before + 1);
}

TEST(ChartBars, OverlapAndWidthSurviveTheStateFileAndOldFilesKeepTheDefaults)
{
    Chart2D c;
    fillBars(c);
    c.setBarOverlap(-30);
    c.setBarWidth(55);
    const QByteArray bytes = saveChartState(c);
    Chart2D d;
    ASSERT_TRUE(loadChartState(d, bytes));
    EXPECT_EQ(d.barOverlap(), -30);
    EXPECT_EQ(d.barWidth(), 55);

    // A version 2 file (without the two fields, nor the later list of lines across the plot)
    // loads with the defaults.
    QByteArray old = bytes.left(bytes.size() - 12);
    old[4] = 2;
    old[5] = 0;
    Chart2D e;
    e.setBarWidth(10);
    ASSERT_TRUE(loadChartState(e, old));
    EXPECT_EQ(e.barWidth(), 80);
    EXPECT_EQ(e.barOverlap(), 0);
    // Out-of-range values are refused.
    QByteArray bad = bytes;
    bad[bad.size() - 5] = char(0x7F);
    QString why;
    EXPECT_FALSE(loadChartState(e, bad, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("bar width")));
}

TEST(ChartBars, AMissingUndecodableOrHugePictureDrawsNoSymbol)
{
    testutil::TempDir dir;
    Chart2D c;
    testsupport::pictureSymbolChart(c, Qt::red);
    QPointF p;
    c.dataToPixel(1, 50, p);
    // What the chart looks like without any symbol.
    c.series(1).setSymbol({SymbolNone, Qt::red, 5});
    const QImage plain = c.image().copy();
    c.series(1).setSymbol({SymbolPicture, Qt::red, 5});

    QFile junk(dir.path("junk.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("BM not really a bitmap");
    junk.close();
    // A header that claims 30000 x 30000 pixels (well over the limit), with no pixels behind it.
    QByteArray huge(54, '\0');
    huge[0] = 'B';
    huge[1] = 'M';
    auto put32 = [&huge](qsizetype at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            huge[at + qsizetype(i)] = char((v >> (8 * i)) & 0xFF);
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, 30000);
    put32(22, 30000);
    huge[26] = 1;
    huge[28] = 24;
    QFile big(dir.path("huge.bmp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(huge);
    big.close();

    for (const char* name : {"gone.bmp", "junk.bmp", "huge.bmp"}) {
        Chart2D::setPictureSymbolFile(dir.path(name));
        EXPECT_TRUE(Chart2D::pictureSymbol().isNull()) << name;
        c.refresh();
        const QImage& img = c.image();
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                EXPECT_EQ(img.pixel(p.toPoint() + QPoint(dx, dy)), plain.pixel(p.toPoint() + QPoint(dx, dy))) << name;
    }
    Chart2D::setPictureSymbolFile(QString());
}

// The bar chart of a trend window names its bars "No.1" ... along the X axis. On a chart too
// narrow for them side by side, a label that would touch the one before it stands a line lower:
// every label reads whole, none runs into another ("No.1No.2..."). A wide chart keeps one line.
TEST(ChartBars, ChannelLabelsTooCloseForOneLineStandOnTwo)
{
    for (const int width : {200, 700}) {
        SCOPED_TRACE(width);
        Chart2D c;
        c.setSize({width, 300});
        c.setChartType(Bar);
        c.setSeriesCount(2);
        const double ys[] = {5, 6, 7, 8, 7, 6, 5, 4};
        for (int s = 1; s <= 2; ++s) {
            c.series(s).setImplicitX(true);
            c.series(s).setYValues(ys, 8);
        }
        ChartAxis& x = c.axis(AxisId::X);
        x.setAnnotationMethod(AnnotateValueLabels);
        for (int j = 1; j <= 8; ++j)
            x.addValueLabel(j, QStringLiteral("No.") + QString::number(j));
        x.setMin(0);
        x.setMax(7);
        QImage img(c.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            c.render(p);
        }
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
            img.save(QStringLiteral("%1/bar-labels-%2.png").arg(dir).arg(width));
        const QRect below(0, c.plotRect().bottom() + 1, width, img.height() - c.plotRect().bottom() - 1);
        std::vector<int> tops;
        for (int j = 1; j <= 7; ++j) {
            const testsupport::TextHit hit =
                testsupport::FindText(img, below, QStringLiteral("No.") + QString::number(j), x.labelFont());
            EXPECT_TRUE(hit.found) << "No." << j << " mismatch " << hit.mismatch;
            tops.push_back(hit.where.top());
        }
        const auto [low, high] = std::minmax_element(tops.begin(), tops.end());
        if (width == 700)
            EXPECT_LE(*high - *low, 1) << "one line";
        else
            EXPECT_GT(*high - *low, 5) << "two lines";
    }
}
