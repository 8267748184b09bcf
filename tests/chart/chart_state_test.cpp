// The chart state file: an exact round trip of a complex chart, and refusal of damaged files;
// the state streamed as pieces, and series read and checked without keeping their points.
#include "platform/bytepieces.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartstate.h"
#include "platform/le.h"
#include "tests/support/testutil.h"

#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using namespace chart;

namespace {

void complexChart(Chart2D& c)
{
    c.setSize({640, 480});
    c.setChartType(StackingBar);
    c.setChartType(Plot);
    c.setSwapped(true);
    c.setBorderWidth(3);
    c.setPlotInset(Side::Left, 77);
    c.setControlBackground(QColor(1, 2, 3));
    c.setChartAreaBackground(QColor(10, 20, 30));
    c.setPlotBackground(QColor(200, 210, 220));
    c.header().setText("Line 1\r\nLine 2 ü");
    c.header().setShown(true);
    c.header().setFont({"Tahoma", 11.5, true, false});
    c.header().setBorderType(4);
    c.footer().setText("foot");
    c.legend().setShown(true);
    c.legend().setAnchor(LegendSouth);
    c.legend().setBackground(QColor(Qt::transparent));
    c.setSeriesCount(4);
    const double ys[] = {1, Hole, -3.5, 1e-300, 7};
    c.series(1).setImplicitX(true);
    c.series(1).setYValues(ys, 5);
    c.series(1).setLabel("Pen 1");
    c.series(1).setLine({LineDashDot, QColor(9, 8, 7), 2});
    c.series(1).setSymbol({SymbolOpenDiamond, QColor(1, 1, 1), 9});
    PointStyle ps;
    ps.symbol = {SymbolStar, QColor(255, 0, 0), 11};
    ps.fillPattern = 8;
    c.series(1).setPointStyle(3, ps);
    c.series(1).setPointStyle(5, PointStyle{});
    const double xs[] = {0.5, 0.5}, cy[] = {0, 100};
    c.series(2).setXValues(xs, 2);
    c.series(2).setYValues(cy, 2);
    c.series(2).setDisplay(Hide);
    c.series(3).setDisplay(Exclude);
    c.series(4).setFillPattern(12);
    c.series(2).setAcrossPlot(true);
    ChartAxis& x = c.axis(AxisId::X);
    x.setMin(-1);
    x.setMax(9);
    x.setLabelSpacing(2);
    x.setAnnotationMethod(AnnotateValueLabels);
    x.addValueLabel(0, "10:00\r\n01/02");
    x.addValueLabel(4, "", QColor(0, 0, 255));
    x.setLabelRotation(45);
    x.setNumberFormat("0.0E+0");
    ChartAxis& y = c.axis(AxisId::Y);
    y.setLogarithmic(true);
    y.setReversed(true);
    y.setGridShown(true);
    y.setGridLine({LineDotted, QColor(1, 2, 3), 2});
    y.setTitle("Value");
    c.axis(AxisId::Y2).setShown(true);
    c.axis(AxisId::Y2).setOrigin(3);
    ChartLabel& l1 = c.addLabel("Message");
    l1.setText("10:15 start");
    l1.setAnchor(AnchorEast);
    l1.attachToData(3, 4.5);
    l1.setBorderType(4);
    ChartLabel& l2 = c.addLabel("Dropped");
    l2.attachToPoint(1, 3);
    l2.setOffset(20);
    l2.setConnected(true);
    l2.setBackground(QColor(Qt::transparent));
    l2.setFont({"Mono", 9, false, true});
    ChartLabel& l3 = c.addLabel("Title");
    l3.attachToPixel(5, 6);
    l3.setShown(false);
    c.marker("X")->setValue(2.5);
    c.marker("X")->setShown(true);
    c.addActionMap(MsgMouseMove, 1, 0, ActZoomUpdate);
    c.setView3D({10, 5, -7});
    c.setBackgroundImage({"/tmp/none.bmp", 4, true});
}

} // namespace

TEST(ChartState, ExactRoundTrip)
{
    Chart2D a;
    complexChart(a);
    const QByteArray bytes = saveChartState(a);
    Chart2D b(1);
    b.setSeriesCount(9); // whatever was there goes
    b.addLabel("old");
    QString err;
    ASSERT_TRUE(loadChartState(b, bytes, &err)) << err.toStdString();
    EXPECT_EQ(saveChartState(b), bytes);
    EXPECT_EQ(b.index(), 1);
    EXPECT_EQ(b.seriesCount(), 4);
    EXPECT_EQ(b.y(1, 2), Hole);
    EXPECT_EQ(b.y(1, 4), 1e-300);
    EXPECT_EQ(b.series(1).pointStyle(3)->symbol.shape, SymbolStar);
    EXPECT_TRUE(b.series(2).acrossPlot());
    EXPECT_FALSE(b.series(1).acrossPlot());
    EXPECT_EQ(b.labelCount(), 3);
    EXPECT_EQ(b.label(2).name(), "Dropped");
    EXPECT_EQ(b.header().text(), "Line 1\r\nLine 2 ü");
    EXPECT_EQ(b.axis(AxisId::X).valueLabels()[0].text, "10:00\r\n01/02");
    EXPECT_EQ(b.axis(AxisId::X).min(), -1);
    EXPECT_EQ(b.plotInset(Side::Left), 77);
    EXPECT_TRUE(b.plotInsetAutomatic(Side::Top));
    EXPECT_EQ(b.actionFor(MsgMouseMove, 1, 0), ActZoomUpdate);
    // The loaded chart is live: its parts report to it.
    QSignalSpy repaint(&b, &Chart2D::repaintNeeded);
    b.label(1).setText("changed");
    b.series(1).setY(1, 2.0);
    EXPECT_EQ(repaint.count(), 2);
    EXPECT_FALSE(b.isBatched());

    testutil::TempDir dir;
    ASSERT_TRUE(saveChartStateFile(a, dir.path("chart2d1_0.oc2")));
    Chart2D c;
    ASSERT_TRUE(loadChartStateFile(c, dir.path("chart2d1_0.oc2")));
    EXPECT_EQ(saveChartState(c), bytes);
    EXPECT_FALSE(loadChartStateFile(c, dir.path("missing.oc2"), &err));
}

TEST(ChartState, DamagedFilesAreRefusedAndChangeNothing)
{
    Chart2D a;
    complexChart(a);
    const QByteArray good = saveChartState(a);
    Chart2D target;
    target.setSeriesCount(2);
    target.addLabel("keep");
    const QByteArray before = saveChartState(target);
    QString err;
    // Every truncation.
    for (int n = 0; n < good.size(); n += (n < 200 ? 1 : 7)) {
        EXPECT_FALSE(loadChartState(target, good.left(n), &err)) << n;
        EXPECT_FALSE(err.isEmpty());
    }
    struct Case {
        const char* name;
        int offset; // from the start
        QByteArray patch;
    } cases[] = {
        {"magic", 0, QByteArray("XVCH")},
        {"newer version", 4, QByteArray("\x05\x00", 2)},
        {"chart type", 6, QByteArray("\x03\x00\x00\x00", 4)},
        {"swapped switch", 14, QByteArray("\x07", 1)},
    };
    for (const Case& k : cases) {
        QByteArray bad = good;
        bad.replace(k.offset, k.patch.size(), k.patch);
        EXPECT_FALSE(loadChartState(target, bad, &err)) << k.name;
    }
    EXPECT_FALSE(loadChartState(target, good + QByteArray(1, '\0'), &err)); // trailing byte
    // A huge series count at its place refuses without allocating.
    {
        Chart2D one;
        const QByteArray base = saveChartState(one);
        QByteArray bad = base;
        // The series count sits right after the three axes; find it as the last 4-byte zero
        // before the markers: build a chart with a known count and patch it.
        Chart2D three;
        three.setSeriesCount(3);
        const QByteArray b3 = saveChartState(three);
        int at = -1;
        for (int i = 0; i + 4 <= b3.size(); ++i)
            if (qFromLittleEndian<quint32>(b3.constData() + i) == 3u && base.mid(0, i) == b3.mid(0, i))
                at = i;
        ASSERT_GT(at, 0);
        bad = b3;
        qToLittleEndian<quint32>(0xFFFFFFFFu, bad.data() + at);
        EXPECT_FALSE(loadChartState(target, bad, &err));
        qToLittleEndian<quint32>(99999u, bad.data() + at);
        EXPECT_FALSE(loadChartState(target, bad, &err));
    }
    // NaN in a data value.
    {
        Chart2D nanChart;
        nanChart.setSeriesCount(1);
        const double v = 12345.678;
        nanChart.series(1).setYValues(&v, 1);
        QByteArray bad = saveChartState(nanChart);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const int at = bad.indexOf(QByteArray(reinterpret_cast<const char*>(&v), 8));
        ASSERT_GT(at, 0);
        bad.replace(at, 8, QByteArray(reinterpret_cast<const char*>(&nan), 8));
        EXPECT_FALSE(loadChartState(target, bad, &err));
    }
    EXPECT_EQ(saveChartState(target), before);
}

// A chart holds as many labels as its window's comments, with texts as long as a file's
// markers: every chart the writer writes reads back whole, however many labels it has and however
// long their texts (a marker of a CSV file is as long as its line); a label count beyond what the bytes that are left can
// hold is refused before any label is made.
TEST(ChartState, EveryLabelWrittenReadsBackAndACountBeyondTheBytesIsRefused)
{
    Chart2D many;
    constexpr int kLabels = 100'001;
    {
        ChartBatch batch(many);
        for (int i = 1; i <= kLabels; ++i)
            many.addLabel(QStringLiteral("pos")).setText(QString::number(i));
        many.label(2).setText(QString((1 << 20) + 1, u'x'));
    }
    const QByteArray bytes = saveChartState(many);
    Chart2D back;
    QString err;
    ASSERT_TRUE(loadChartState(back, bytes, &err)) << qPrintable(err);
    ASSERT_EQ(back.labelCount(), kLabels);
    EXPECT_EQ(back.label(kLabels).text(), QStringLiteral("100001"));
    EXPECT_EQ(back.label(2).text().size(), (1 << 20) + 1);
    EXPECT_EQ(saveChartState(back), bytes);

    // The count sits where a chart of one label first differs from one without.
    Chart2D none, one;
    one.addLabel(QStringLiteral("pos"));
    const QByteArray b0 = saveChartState(none), b1 = saveChartState(one);
    int at = 0;
    while (at < b0.size() && b0[at] == b1[at])
        ++at;
    ASSERT_EQ(qFromLittleEndian<quint32>(b1.constData() + at), 1u);
    const QByteArray keep = saveChartState(back);
    for (quint32 count : {2u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        QByteArray bad = b1;
        qToLittleEndian<quint32>(count, bad.data() + at);
        EXPECT_FALSE(loadChartState(back, bad, &err)) << count;
    }
    EXPECT_EQ(saveChartState(back), keep);
}

namespace {

// Values read on demand, as a window's pens read its data grid.
class Ramp final : public SeriesSource {
public:
    explicit Ramp(int n) : n_(n) {}
    int size() const override { return n_; }
    double at(int i) const override { return i % 7 == 3 ? Hole : i * 0.25; }

private:
    int n_;
};

// All the bytes of a source, pulled `step` at a time.
QByteArray pulled(platform::ByteSource& s, std::size_t step)
{
    QByteArray out;
    std::vector<uint8_t> block(step);
    while (const std::size_t n = s.pull(block.data(), block.size()))
        out.append(reinterpret_cast<const char*>(block.data()), qsizetype(n));
    return out;
}

} // namespace

// A save streams the state into its archive: the pieces, read in blocks of any size, are the
// bytes of the whole state, for values held by the series, read from a source (more than one
// block of them) and with X values of their own.
TEST(ChartState, PiecesReadAsTheyComeAreTheWholeState)
{
    Chart2D a;
    complexChart(a);
    a.setSeriesCount(6);
    a.series(5).setYSource(std::make_shared<Ramp>(150'001));
    a.series(6).setYSource(std::make_shared<Ramp>(3));
    const QByteArray whole = saveChartState(a);
    for (std::size_t step : {std::size_t(1), std::size_t(13), std::size_t(4096), std::size_t(1) << 22}) {
        platform::PieceSource source(chartStatePieces(a));
        EXPECT_EQ(source.size(), std::size_t(whole.size()));
        EXPECT_EQ(pulled(source, step), whole) << step;
    }
    Chart2D b;
    ASSERT_TRUE(loadChartState(b, whole));
    EXPECT_EQ(b.series(5).pointCount(), 150'001);
    EXPECT_EQ(b.y(5, 150'001), 150'000 * 0.25);
    EXPECT_EQ(b.y(5, 4), Hole);
}

// An open leaves without points the series a window draws from elsewhere: they are read and
// checked as the others are (a value that is no number refuses the whole state), their point
// counts and whether a point had its own style are told, and the chart is the one read whole
// with those series emptied.
TEST(ChartState, SkippedSeriesAreCheckedAndToldButNotKept)
{
    Chart2D a;
    complexChart(a);
    const auto skipFirstTwo = [](int type, int s) { return type == Plot && s <= 2; };

    Chart2D read;
    std::vector<SkippedSeries> skipped;
    const QByteArray bytes = saveChartState(a);
    platform::SpanSource source({reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size())});
    ASSERT_TRUE(loadChartState(read, source, std::size_t(bytes.size()), skipFirstTwo, skipped));
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].series, 1);
    EXPECT_EQ(skipped[0].points, 5);
    EXPECT_TRUE(skipped[0].styled);
    EXPECT_EQ(skipped[1].series, 2);
    EXPECT_EQ(skipped[1].points, 2);
    EXPECT_FALSE(skipped[1].styled);
    Chart2D whole;
    ASSERT_TRUE(loadChartState(whole, bytes));
    for (int s : {1, 2})
        whole.series(s).setPointCount(0);
    EXPECT_EQ(saveChartState(read), saveChartState(whole));

    // A value that is no number, in a series skipped and in one kept, in Y and in X.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        int series;
        bool x;
    } faults[] = {{"Y of a skipped series", 1, false}, {"X of a skipped series", 2, true}, {"Y of a kept one", 4, false}};
    for (const auto& f : faults) {
        Chart2D bad;
        complexChart(bad);
        const double twoPoints[] = {1, nan};
        bad.series(f.series).setPointCount(0);
        if (f.x) {
            const double ys[] = {1, 2};
            bad.series(f.series).setYValues(ys, 2);
            bad.series(f.series).setXValues(twoPoints, 2);
        } else {
            bad.series(f.series).setYValues(twoPoints, 2);
        }
        const QByteArray badBytes = saveChartState(bad);
        Chart2D target;
        target.setSeriesCount(3);
        skipped.assign(1, {});
        platform::SpanSource s({reinterpret_cast<const uint8_t*>(badBytes.constData()), std::size_t(badBytes.size())});
        QString err;
        EXPECT_FALSE(loadChartState(target, s, std::size_t(badBytes.size()), skipFirstTwo, skipped, &err)) << f.what;
        EXPECT_EQ(target.seriesCount(), 3) << f.what;
        EXPECT_TRUE(skipped.empty()) << f.what;
        EXPECT_EQ(err, "a data value is not a number") << f.what;
    }
}
