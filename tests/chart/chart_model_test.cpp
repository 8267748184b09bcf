// Model, ranges, conversions, hit tests and statistics of the chart layer.
#include "platform/chart/chart2d.h"
#include "tests/support/chartseries.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRectF>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace chart;

namespace {

void fill(Chart2D& c, int series, const std::vector<double>& ys) { testsupport::fillSeries(c, series, ys); }

} // namespace

TEST(ChartStats, Table)
{
    struct Case {
        const char* name;
        std::vector<double> v;
        double max, min, mean, sd, median;
    } cases[] = {
        {"plain", {2, 4, 4, 4, 5, 5, 7, 9}, 9, 2, 5, 2, 4.5},
        {"holes skipped", {Hole, 3, Hole, 1, 2}, 3, 1, 2, std::sqrt(2.0 / 3.0), 2},
        {"odd count median", {5, 1, 3}, 5, 1, 3, std::sqrt(8.0 / 3.0), 3},
        {"single", {-7}, -7, -7, -7, 0, -7},
        {"all holes", {Hole, Hole}, Hole, Hole, Hole, Hole, Hole},
        {"empty", {}, Hole, Hole, Hole, Hole, Hole},
        {"large offset", {1e9 + 1, 1e9 + 3}, 1e9 + 3, 1e9 + 1, 1e9 + 2, 1, 1e9 + 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chart2D c;
        fill(c, 1, k.v);
        EXPECT_EQ(c.statistic(1, StatMax), k.max);
        EXPECT_EQ(c.statistic(1, StatMin), k.min);
        EXPECT_DOUBLE_EQ(c.statistic(1, StatMean), k.mean);
        EXPECT_NEAR(c.statistic(1, StatStdDev), k.sd, k.sd == Hole ? 0 : 1e-9);
        EXPECT_DOUBLE_EQ(c.statistic(1, StatMedian), k.median);
    }
}

// The mean and the deviation are off by no more than a few units in the last place of the
// largest value, whatever the count and the size: a million large values keep the mean's fourth
// decimal (a plain running sum loses it), values of 1E-200 and 1E+200 keep their deviation (their
// squares under- and overflowed) and a constant series has the deviation 0 exactly.
TEST(ChartStats, MeanAndDeviationHoldAtAnyCountAndSize)
{
    struct Case {
        const char* name;
        int count;
        double a, b; // alternating
        double mean, sd;
    } cases[] = {
        {"a million large values", 1000000, 1000000.0001, 1000000.0003, 1000000.0002, 0.0001},
        {"a day of a counter", 86400, 5300000.0001, 5300000.0003, 5300000.0002, 0.0001},
        {"tiny values", 600, 1e-200, 3e-200, 2e-200, 1e-200},
        {"the least values", 2, 5e-324, 1.5e-323, 1e-323, 5e-324},
        {"huge values", 600, 1e200, 3e200, 2e200, 1e200},
        {"a constant", 86400, 5300000.0001, 5300000.0001, 5300000.0001, 0},
        {"a constant tenth", 1000, 0.1, 0.1, 0.1, 0},
        {"a constant small exponent", 600, 1e-4, 1e-4, 1e-4, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<double> v(static_cast<size_t>(k.count));
        for (int i = 0; i < k.count; ++i)
            v[size_t(i)] = i % 2 ? k.b : k.a;
        const SeriesStats s = computeStats(v.data(), v.size());
        // The values themselves are the nearest doubles of their decimals: a unit of the largest.
        const double unit = std::max(std::fabs(k.a), std::fabs(k.b)) * std::ldexp(1.0, -52);
        EXPECT_NEAR(s.mean, k.mean, 2 * unit);
        if (k.sd == 0)
            EXPECT_EQ(s.stdDev, 0);
        else
            EXPECT_NEAR(s.stdDev, k.sd, 2 * unit);
    }
}

TEST(ChartStats, CacheFollowsWritesAndRanges)
{
    Chart2D c;
    fill(c, 1, {1, 2, 3});
    EXPECT_EQ(c.statistic(1, StatMax), 3);
    c.setY(1, 2, 10);
    EXPECT_EQ(c.statistic(1, StatMax), 10);
    const SeriesStats r = c.series(1).statsRange(3, 2); // reversed bounds are accepted
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.max, 10);
    c.series(1).setPointCount(2); // a new count clears the points
    EXPECT_EQ(c.statistic(1, StatMean), Hole);
    c.setY(1, 1, 1);
    EXPECT_EQ(c.series(1).statsRange(5, 9).max, Hole);
    // Excluded (span-copy) series keep their statistics.
    c.series(1).setDisplay(Exclude);
    EXPECT_EQ(c.statistic(1, StatMin), 1);
}

// The median is found without sorting a copy of the whole series: it must still equal the
// sorted middle (or the mean of the two middle values) for values spread over signs, zeros,
// repeats, holes and magnitudes, odd and even counts.
TEST(ChartStats, MedianEqualsSortedMiddle)
{
    std::mt19937 rng(7);
    struct Shape {
        const char* name;
        std::function<double(int)> value;
    } shapes[] = {
        {"quantized percent", [&](int) { return double(int(rng() % 1001)) / 10.0; }},
        {"signs and zeros", [&](int i) { return i % 5 == 0 ? (i % 2 ? -0.0 : 0.0) : double(int(rng() % 201) - 100); }},
        {"wide magnitudes", [&](int) { return std::ldexp(double(rng() % 1000) - 500, int(rng() % 80) - 40); }},
        {"one value", [](int) { return 42.5; }},
        {"holes and infinities", [&](int i) { return i % 3 == 0 ? Hole : i % 11 == 0 ? -HUGE_VAL : double(rng() % 50); }},
    };
    for (const Shape& sh : shapes)
        for (int n : {1, 2, 3, 10, 999, 1000, 20001}) {
            SCOPED_TRACE(std::string(sh.name) + " n=" + std::to_string(n));
            std::vector<double> v(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                v[size_t(i)] = sh.value(i);
            std::vector<double> kept;
            for (double x : v)
                if (!isHole(x))
                    kept.push_back(x);
            std::sort(kept.begin(), kept.end());
            const SeriesStats s = computeStats(v.data(), v.size());
            ASSERT_EQ(s.count, (long long)kept.size());
            if (kept.empty()) {
                EXPECT_EQ(s.median, Hole);
                continue;
            }
            const size_t mid = kept.size() / 2;
            const double want = kept.size() % 2 ? kept[mid] : (kept[mid - 1] + kept[mid]) / 2.0;
            EXPECT_EQ(s.median, want);
            EXPECT_EQ(s.min, kept.front());
            EXPECT_EQ(s.max, kept.back());
        }
}

// Statistics worked out one after the other on one thread, and one while another is under way,
// each count only their own values: wide and narrow ranges in turn, negative and positive.
TEST(ChartStats, BuildersOnOneThreadCountOnlyTheirOwnValues)
{
    const std::vector<double> wide = {-1e6, 3, 7, 1e6, 0.5, -2, 9};
    const std::vector<double> narrow = {41.5, 41.25, 41.75, 41.5};
    const SeriesStats w1 = computeStats(wide.data(), wide.size());
    const SeriesStats n1 = computeStats(narrow.data(), narrow.size());
    EXPECT_EQ(w1.median, 3);
    EXPECT_EQ(n1.median, 41.5);
    {
        StatsBuilder outer; // holds the thread's histogram
        outer.add(wide.data(), wide.size());
        const SeriesStats inner = computeStats(narrow.data(), narrow.size());
        EXPECT_EQ(inner.median, 41.5);
        EXPECT_EQ(inner.count, 4);
        outer.revisit(wide.data(), wide.size());
        EXPECT_EQ(outer.result().median, 3);
    }
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(computeStats(narrow.data(), narrow.size()).median, 41.5);
        EXPECT_EQ(computeStats(wide.data(), wide.size()).median, 3);
    }
}

TEST(ChartModel, SeriesAndPoints)
{
    Chart2D c;
    c.setSeriesCount(3);
    ChartSeries& s = c.series(2);
    s.setPointCount(4);
    EXPECT_EQ(s.y(1), Hole); // new points hold the hole value
    EXPECT_EQ(s.x(4), Hole);
    s.setImplicitX(true);
    EXPECT_EQ(s.x(4), 3.0);
    s.setX(2, 7.5); // an explicit X turns the implicit X into stored values
    EXPECT_FALSE(s.implicitX());
    EXPECT_EQ(s.x(1), 0.0);
    EXPECT_EQ(s.x(2), 7.5);
    EXPECT_EQ(c.y(2, 0), Hole); // out of range
    s.setPointCount(4);         // the same count keeps the points
    EXPECT_EQ(s.x(2), 7.5);
    c.setY(9, 1, 5.0);          // a missing series ignores writes
    EXPECT_EQ(c.y(9, 1), Hole);
    c.setSeriesCount(1);
    EXPECT_EQ(c.seriesCount(), 1);
    EXPECT_EQ(c.series(2).pointCount(), 0);

    // Array layout: every series takes the X of series 1.
    Chart2D a;
    a.setDataLayout(DataLayout::Array);
    a.setSeriesCount(2);
    const double xs[] = {10, 20, 30}, ys[] = {1, 2, 3};
    a.series(1).setXValues(xs, 3);
    a.series(2).setYValues(ys, 3);
    EXPECT_EQ(a.x(2, 3), 30);
}

TEST(ChartModel, BatchNestsAndRepaintsOnce)
{
    Chart2D c;
    QSignalSpy spy(&c, &Chart2D::repaintNeeded);
    {
        ChartBatch outer(c);
        c.setBatch(true);
        fill(c, 1, {1, 2, 3});
        c.axis(AxisId::Y).setMax(50);
        c.setBatch(false);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(c.axis(AxisId::Y).max(), 50); // reads stay current inside a batch
    }
    EXPECT_EQ(spy.count(), 1);
    c.setBatch(false); // an off without an on does nothing
    EXPECT_FALSE(c.isBatched());
    // A label's batch holds the chart too, also when the label is removed inside it.
    ChartLabel& l = c.addLabel("Title");
    l.setBatch(true);
    EXPECT_TRUE(c.isBatched());
    c.removeLabel(1);
    EXPECT_FALSE(c.isBatched());
}

TEST(ChartAxes, AutomaticRangeSkipsHolesAndExcluded)
{
    Chart2D c;
    c.setSize({800, 600});
    fill(c, 1, {12, Hole, 31, 18});
    fill(c, 2, {-400, 900});
    fill(c, 3, {5, 6});
    c.series(2).setDisplay(Exclude);
    const ChartAxis& y = c.axis(AxisId::Y);
    EXPECT_LE(y.min(), 5);
    EXPECT_GT(y.min(), -10);
    EXPECT_GE(y.max(), 31);
    EXPECT_LT(y.max(), 50);
    // The bounds fall on the label spacing.
    EXPECT_NEAR(std::remainder(y.min(), y.labelSpacing()), 0, 1e-9);
    EXPECT_NEAR(std::remainder(y.max(), y.labelSpacing()), 0, 1e-9);
    // Hidden series still count; a read right after the write sees it.
    c.series(2).setDisplay(Hide);
    EXPECT_GE(y.max(), 900);
    EXPECT_LE(y.min(), -400);
    EXPECT_EQ(c.axis(AxisId::X).min(), 0);
    // Fixing one side keeps the other automatic; automatic again recomputes.
    c.axis(AxisId::Y).setMin(-1000);
    EXPECT_EQ(y.min(), -1000);
    EXPECT_FALSE(y.minAutomatic());
    EXPECT_TRUE(y.maxAutomatic());
    c.axis(AxisId::Y).setMinAutomatic(true);
    EXPECT_GT(y.min(), -1000);
    // Y2 shows the Y range unless fixed.
    EXPECT_EQ(c.axis(AxisId::Y2).min(), y.min());
    EXPECT_EQ(c.axis(AxisId::Y2).max(), y.max());
    // A flat series still gets a span; no data at all gives 0..1.
    Chart2D flat;
    fill(flat, 1, {4, 4, Hole});
    EXPECT_LT(flat.axis(AxisId::Y).min(), 4);
    EXPECT_GT(flat.axis(AxisId::Y).max(), 4);
    Chart2D empty;
    EXPECT_EQ(empty.axis(AxisId::Y).min(), 0);
    EXPECT_EQ(empty.axis(AxisId::Y).max(), 1);
    // With nothing to fit, an automatic axis keeps the range it was last given; data fits it
    // again as soon as there is some.
    empty.axis(AxisId::Y).setMax(100);
    empty.axis(AxisId::Y).setMin(0);
    empty.axis(AxisId::Y).setMaxAutomatic(true);
    empty.axis(AxisId::Y).setMinAutomatic(true);
    EXPECT_EQ(empty.axis(AxisId::Y).min(), 0);
    EXPECT_EQ(empty.axis(AxisId::Y).max(), 100);
    fill(empty, 1, {Hole, Hole});
    EXPECT_EQ(empty.axis(AxisId::Y).max(), 100);
    fill(empty, 1, {4, 6});
    EXPECT_GE(empty.axis(AxisId::Y).min(), 3);
    EXPECT_LE(empty.axis(AxisId::Y).max(), 7);
}

TEST(ChartAxes, ALineAcrossThePlotSpansItAtEveryScaleAndLeavesTheRangesAlone)
{
    for (const int type : {int(Plot), int(Polar)}) {
        SCOPED_TRACE(type);
        Chart2D c;
        c.setSize({800, 600});
        c.setChartType(type);
        fill(c, 1, {12, 31, 18, 25});
        const ChartAxis& x = c.axis(AxisId::X);
        const ChartAxis& y = c.axis(AxisId::Y);
        const double x0 = x.min(), x1 = x.max(), lo = y.min(), hi = y.max();
        // A cursor line written with stale ends far outside the data, at an X outside it too.
        c.setSeriesCount(2);
        ChartSeries& line = c.series(2);
        line.setPointCount(2);
        line.setX(1, -1);
        line.setX(2, 2);
        line.setY(1, -500);
        line.setY(2, 2000);
        line.setAcrossPlot(true);
        EXPECT_EQ(y.min(), lo);
        EXPECT_EQ(y.max(), hi);
        EXPECT_EQ(x.min(), x0);
        EXPECT_EQ(x.max(), x1);
        EXPECT_EQ(line.y(1), lo);
        EXPECT_EQ(line.y(2), hi);
        // A fixed scale, then another size: the ends follow the axis.
        c.axis(AxisId::Y).setMax(100);
        EXPECT_EQ(y.max(), 100);
        EXPECT_EQ(line.y(2), 100);
        c.axis(AxisId::Y).setMaxAutomatic(true);
        c.setSize({300, 120});
        const double small = y.max();
        EXPECT_EQ(line.y(1), y.min());
        EXPECT_EQ(line.y(2), small);
        // Drawn from edge to edge: the plot's bottom and top (the centre and the rim).
        QPointF a, b;
        ASSERT_TRUE(c.dataToPixel(line.x(1), line.y(1), a));
        ASSERT_TRUE(c.dataToPixel(line.x(2), line.y(2), b));
        const QRect pr = c.plotRect();
        if (type == Plot) {
            EXPECT_NEAR(a.y(), pr.bottom() + 1, 1.0);
            EXPECT_NEAR(b.y(), pr.top(), 1.0);
        } else {
            EXPECT_NEAR(a.x(), pr.center().x(), 1.0);
            EXPECT_NEAR(a.y(), pr.center().y(), 1.0);
            EXPECT_NEAR(std::hypot(b.x() - a.x(), b.y() - a.y()), std::min(pr.width(), pr.height()) / 2.0, 2.0);
        }
        // Off again, it is data like any other.
        line.setAcrossPlot(false);
        line.setY(2, 2000);
        EXPECT_GE(y.max(), 2000);
    }
}

TEST(ChartAxes, SpacingReadBack)
{
    Chart2D c;
    c.setSize({800, 600});
    fill(c, 1, {0, 1000});
    ChartAxis& x = c.axis(AxisId::X);
    x.setMin(0);
    x.setMax(3600);
    // Automatic spacing reads back as computed: a 1-2-5 step that bounds the label count.
    const double s = x.labelSpacing();
    EXPECT_EQ(s, niceStep(s));
    EXPECT_LE(3600 / s, 10);
    EXPECT_GE(3600 / s, 2);
    EXPECT_EQ(x.tickSpacing(), s);
    EXPECT_TRUE(x.labelSpacingAutomatic());
    x.setLabelSpacing(250);
    x.setTickSpacing(50);
    EXPECT_EQ(x.labelSpacing(), 250);
    EXPECT_EQ(x.tickSpacing(), 50);
    EXPECT_FALSE(x.labelSpacingAutomatic());
    EXPECT_EQ(x.annotations().size(), 15u);
    // Zooming in changes the automatic spacing at once.
    x.setLabelSpacingAutomatic(true);
    x.setMax(36);
    EXPECT_LE(x.labelSpacing(), 10);
    // A spacing of zero draws nothing rather than looping.
    x.setLabelSpacing(0);
    EXPECT_TRUE(x.annotations().empty());
}

TEST(ChartAxes, ValueLabels)
{
    Chart2D c;
    ChartAxis& x = *c.axis("x");
    x.setMin(0);
    x.setMax(10);
    x.setAnnotationMethod(AnnotateValueLabels);
    x.addValueLabel(5, "12:00\r\n01/02");
    x.addValueLabel(2, "");
    x.addValueLabel(20, "outside");
    x.addValueLabel(5, "again");
    auto a = x.annotations();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].first, 2);
    EXPECT_EQ(a[1].second, "12:00\r\n01/02");
    EXPECT_TRUE(x.removeValueLabel(5)); // the first at that value only
    EXPECT_EQ(x.valueLabelCount(), 3);
    EXPECT_FALSE(x.removeValueLabel(7));
    x.removeAllValueLabels();
    EXPECT_EQ(x.valueLabelCount(), 0);
    EXPECT_EQ(c.axis("Z"), nullptr);
}

TEST(ChartAxes, NumberFormats)
{
    struct Case { double v; const char* fmt; double step; const char* out; } cases[] = {
        {1234.5, "0E+0", 0, "1E+3"},
        {1234.5, "0.0E+0", 0, "1.2E+3"},
        {0.000123, "0.00E+0", 0, "1.23E-4"},
        {9.996, "0.00E+0", 0, "1.00E+1"},
        {0, "0.000E+0", 0, "0.000E+0"},
        {-5e7, "0.0E+00", 0, "-5.0E+07"},
        {123456.789, "#,##0.00", 0, "123,456.79"},
        {-0.001, "0.0", 0, "0.0"},
        {2.5, "", 0.5, "2.5"},
        {3, "", 0.25, "3.00"},
        {1e-17, "", 1e-17, "1.0E-17"},
        {Hole, "0.0", 0, ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(formatNumber(k.v, k.fmt, k.step), QString::fromLatin1(k.out)) << k.v << " " << k.fmt;
}

TEST(ChartAxes, NumbersCarryTheRegisteredDecimalSign)
{
    // The session's sign, as the program registers it: "," with "." between thousands.
    struct Case { double v; const char* fmt; double step; const char* comma; } cases[] = {
        {1500, "0.0E+00", 0, "1,5E+03"},
        {640, "0.00E+00", 0, "6,40E+02"},
        {-0.000123, "0.00E-0", 0, "-1,23E-4"},
        {123456.789, "#,##0.00", 0, "123.456,79"},
        {2.5, "", 0.5, "2,5"},
        {45, "", 15, "45"},
        {1e-17, "", 1e-17, "1,0E-17"},
    };
    QChar sign(u',');
    setDecimalSignSource([&sign] { return sign; });
    for (const Case& k : cases)
        EXPECT_EQ(formatNumber(k.v, k.fmt, k.step), QString::fromLatin1(k.comma)) << k.v << " " << k.fmt;
    // An axis writes its labels in it.
    Chart2D c;
    c.setSize({600, 400});
    fill(c, 1, {0, 1, 2});
    ChartAxis& y = c.axis(AxisId::Y);
    y.setMin(0);
    y.setMax(1.5);
    y.setLabelSpacing(0.5);
    std::vector<QString> texts;
    for (const auto& [v, t] : y.annotations())
        texts.push_back(t);
    EXPECT_EQ(texts, (std::vector<QString>{"0,0", "0,5", "1,0", "1,5"}));
    // A "." session, and none registered: the C form.
    sign = QChar(u'.');
    EXPECT_EQ(formatNumber(123456.789, "#,##0.00"), QStringLiteral("123,456.79"));
    setDecimalSignSource({});
    EXPECT_EQ(decimalSign(), QChar(u'.'));
    EXPECT_EQ(formatNumber(1500, "0.0E+00"), QStringLiteral("1.5E+03"));
}

// A value too small or too large for the general format's fixed digits is labelled in the exponent
// form the program writes everywhere: at least one mantissa decimal, "E", the exponent's sign and
// at least two digits, in the session's decimal sign; values of ordinary size keep their labels.
TEST(ChartAxes, GeneralLabelsOfTinyAndHugeValuesInTheProgramsExponentForm)
{
    const struct {
        double v, step;
        const char* text;
    } cases[] = {
        {4e-20, 0, "4.0E-20"},          {1e-254, 1e-255, "1.0E-254"}, {-2.5e-21, 0, "-2.5E-21"},
        {1.234567e-300, 0, "1.23457E-300"}, {4.9e-324, 0, "4.94066E-324"}, {1e15, 0, "1.0E+15"},
        {1.5e200, 0, "1.5E+200"},       {12.5, 0, "12.5"},
        {0.25, 0.25, "0.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.v, QString(), c.step), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(formatNumber(c.v, QStringLiteral("General"), c.step), QString::fromLatin1(c.text)) << c.text;
    }
    QChar sign(u',');
    setDecimalSignSource([&sign] { return sign; });
    EXPECT_EQ(formatNumber(4e-20, QString()), QStringLiteral("4,0E-20"));
    setDecimalSignSource({});
}

// The automatic labels of an axis never read alike: a narrow range in an exponent format of one
// mantissa decimal (5E+8 .. 5.0001E+8) takes the mantissa decimals that part its steps, one in the
// general format keeps the decimals of its step; labels that read apart keep their format.
TEST(ChartAxes, AutomaticLabelsReadApart)
{
    const struct {
        double lo, hi, step;
        const char* format;
        std::vector<QString> texts;
    } cases[] = {
        {5e8, 5.0001e8, 2500, "0.0E+00", {"5.00000E+08", "5.00002E+08", "5.00005E+08", "5.00007E+08", "5.00010E+08"}},
        {0, 3000, 1000, "0.0E+00", {"0.0E+00", "1.0E+03", "2.0E+03", "3.0E+03"}},
        {1000000, 1000001, 0.25, "", {"1000000.00", "1000000.25", "1000000.50", "1000000.75", "1000001.00"}},
        {1000000, 1000001, 0.5, "0", {"1000000.0", "1000000.5", "1000001.0"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.format);
        Chart2D c;
        c.setSize({600, 400});
        fill(c, 1, {k.lo, k.hi});
        ChartAxis& y = c.axis(AxisId::Y);
        y.setMin(k.lo);
        y.setMax(k.hi);
        y.setLabelSpacing(k.step);
        y.setNumberFormat(QString::fromLatin1(k.format));
        std::vector<QString> texts;
        for (const auto& [v, t] : y.annotations())
            texts.push_back(t);
        EXPECT_EQ(texts, k.texts);
    }
}

TEST(ChartAxes, NumbersOfAJapaneseFontComeFromALatinFont)
{
    // A font made for Japanese with a period as wide as a digit sets it low and apart at small
    // sizes: the axis labels take digits and signs from a Latin font and keep it for the rest.
    const QFont japanese(QStringLiteral("IPAGothic"));
    if (!QFontDatabase::writingSystems(QFontInfo(japanese).family()).contains(QFontDatabase::Japanese))
        GTEST_SKIP() << "no Japanese font";
    const QFont n = numberFont(japanese);
    ASSERT_GE(n.families().size(), 2);
    EXPECT_FALSE(QFontDatabase::writingSystems(n.families().front()).contains(QFontDatabase::Japanese))
        << n.families().front().toStdString();
    EXPECT_TRUE(n.families().contains(QStringLiteral("IPAGothic")));
    EXPECT_EQ(n.pointSizeF(), japanese.pointSizeF());
    // The period sits right after the 1 as in the Latin font: "1.5" is as wide as there.
    QFont latin(n.families().front());
    latin.setPointSizeF(8);
    QFont small = n;
    small.setPointSizeF(8);
    EXPECT_EQ(QFontMetrics(small).horizontalAdvance(QStringLiteral("1.5E+03")),
              QFontMetrics(latin).horizontalAdvance(QStringLiteral("1.5E+03")));
    // A Latin font, and a Japanese one whose period sits with its digits, stay as they are; an
    // axis's label font is its font made so.
    for (const char* name : {"DejaVu Sans", "Noto Sans CJK JP"}) {
        const QFont plain(QString::fromLatin1(name));
        EXPECT_EQ(numberFont(plain), plain) << name;
    }
    Chart2D c;
    ChartFont f;
    f.name = QStringLiteral("IPAGothic");
    c.axis(AxisId::Y).setFont(f);
    EXPECT_EQ(c.axis(AxisId::Y).labelFont().families().front(), n.families().front());
}

TEST(ChartConversions, RoundTrips)
{
    for (bool swapped : {false, true}) {
        for (bool reversed : {false, true}) {
            for (bool logY : {false, true}) {
                SCOPED_TRACE(::testing::Message() << swapped << reversed << logY);
                Chart2D c;
                c.setSize({700, 500});
                c.setSwapped(swapped);
                c.axis(AxisId::X).setMin(0);
                c.axis(AxisId::X).setMax(100);
                c.axis(AxisId::X).setReversed(reversed);
                c.axis(AxisId::Y).setMin(1);
                c.axis(AxisId::Y).setMax(1000);
                c.axis(AxisId::Y).setLogarithmic(logY);
                for (auto [x, y] : {std::pair{0.0, 1.0}, {100.0, 1000.0}, {37.5, 10.0}, {99.0, 500.0}}) {
                    QPointF px;
                    ASSERT_TRUE(c.dataToPixel(x, y, px));
                    double bx, by;
                    ASSERT_TRUE(c.pixelToData(px.x(), px.y(), bx, by));
                    EXPECT_NEAR(bx, x, 1e-9);
                    EXPECT_NEAR(by, y, 1e-9 * y);
                }
                // Corners: X minimum at the left (bottom when swapped), unless reversed.
                const QRect pr = c.plotRect();
                QPointF a;
                c.dataToPixel(0, 1, a);
                if (!swapped) {
                    EXPECT_EQ(a.x(), reversed ? pr.left() + pr.width() : pr.left());
                    EXPECT_EQ(a.y(), pr.top() + pr.height());
                } else {
                    EXPECT_EQ(a.y(), reversed ? pr.top() : pr.top() + pr.height());
                    EXPECT_EQ(a.x(), pr.left());
                }
            }
        }
    }
    Chart2D c;
    QPointF p;
    EXPECT_FALSE(c.dataToPixel(Hole, 1, p));
    c.axis(AxisId::Y).setLogarithmic(true);
    EXPECT_FALSE(c.dataToPixel(1, -5, p));
}

TEST(ChartConversions, PlotRectFollowsInsetsAndBorder)
{
    Chart2D c;
    c.setSize({600, 400});
    c.setBorderWidth(2);
    c.axis(AxisId::X).setLineWidth(1);
    c.setPlotInset(Side::Left, 50);
    c.setPlotInset(Side::Top, 10);
    c.setPlotInset(Side::Right, 20);
    c.setPlotInset(Side::Bottom, 30);
    const QRect a = c.chartAreaRect();
    const QRect p = c.plotRect();
    // left = area left + left inset + axis line; right = area right edge - right inset - border - axis line
    EXPECT_EQ(p.left(), a.left() + 50 + 1);
    EXPECT_EQ(p.left() + p.width(), a.left() + a.width() - 20 - 2 - 1);
    EXPECT_EQ(p.top(), a.top() + 10);
    EXPECT_EQ(p.top() + p.height(), a.top() + a.height() - 30 - 2 - 1);
    EXPECT_EQ(c.plotInset(Side::Left), 50);
    c.setPlotInsetsAutomatic();
    EXPECT_TRUE(c.plotInsetAutomatic(Side::Left));
    EXPECT_NE(c.plotInset(Side::Left), 50);
}

TEST(ChartHitTest, Regions)
{
    Chart2D c;
    c.setSize({800, 600});
    fill(c, 1, {1, 2, 3});
    c.series(1).setLabel("Pen 1");
    c.header().setText("Header");
    c.header().setShown(true);
    c.footer().setText("Footer");
    c.footer().setShown(true);
    c.legend().setShown(true);
    const QRect pr = c.plotRect();
    struct Case { QPoint at; int region; bool data; } cases[] = {
        {c.header().box().center(), InHeader, false},
        {c.footer().box().center(), InFooter, false},
        {c.legend().box().center(), InLegend, false},
        {pr.center(), InChartArea, true},
        {QPoint(pr.left() - 3, pr.center().y()), InChartArea, false}, // on the axis labels
        {QPoint(1, 300), Elsewhere, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.region);
        const HitResult h = c.hitTest(k.at.x(), k.at.y());
        EXPECT_EQ(h.region, k.region);
        EXPECT_EQ(h.x != Hole, k.data);
    }
    const HitResult h = c.hitTest(pr.left(), pr.top() + pr.height());
    EXPECT_DOUBLE_EQ(h.x, c.axis(AxisId::X).min());
    EXPECT_DOUBLE_EQ(h.y, c.axis(AxisId::Y).min());
}

TEST(ChartHitTest, NearestPointByFocusAndRange)
{
    Chart2D c;
    c.setSize({800, 600});
    fill(c, 1, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    fill(c, 2, {100, 100, 100, Hole, 100, 100, 100, 100, 100, 100, 100});
    // Series 3 is a cursor line: two points at X = 3.1, from Y 0 to 100.
    c.setSeriesCount(3);
    const double cx[] = {3.1, 3.1}, cy[] = {0, 100};
    c.series(3).setXValues(cx, 2);
    c.series(3).setYValues(cy, 2);
    c.axis(AxisId::X).setMin(0);
    c.axis(AxisId::X).setMax(10);
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    QPointF at;
    c.dataToPixel(3.1, 60, at);
    // Focus 1 (by X only) among the channels finds record 4 of a channel, never the cursor line.
    NearestPoint n = c.nearestPoint(int(at.x()), int(at.y()), 1, 1, 2);
    EXPECT_EQ(n.point, 4);
    EXPECT_EQ(n.series, 1); // series 2 has a hole at point 4
    EXPECT_EQ(n.region, InChartArea);
    n = c.nearestPoint(int(at.x()), int(at.y()), 1);
    EXPECT_EQ(n.series, 3);
    // Focus 3 (both): the pointer at (4.9, 99) is nearest to series 2's point 6.
    c.dataToPixel(4.9, 99, at);
    n = c.nearestPoint(int(at.x()), int(at.y()), 3, 1, 2);
    EXPECT_EQ(n.series, 2);
    EXPECT_EQ(n.point, 6);
    // Focus 2 (by Y only): the point whose Y pixel is nearest.
    c.dataToPixel(0, 41, at);
    n = c.nearestPoint(int(at.x()), int(at.y()), 2, 1, 1);
    EXPECT_EQ(n.point, 5);
    EXPECT_LT(n.distance, 10);
    // By Y only the points outside the X range shown do not count.
    c.axis(AxisId::X).setMin(6);
    c.dataToPixel(8, 41, at);
    n = c.nearestPoint(int(at.x()), int(at.y()), 2, 1, 1);
    EXPECT_EQ(n.point, 7); // 60, not the hidden 40
    c.axis(AxisId::X).setMin(0);
    c.dataToPixel(0, 41, at);
    // Hidden and excluded series are never hit.
    c.series(1).setDisplay(Hide);
    c.series(2).setDisplay(Exclude);
    n = c.nearestPoint(int(at.x()), int(at.y()), 3, 1, 2);
    EXPECT_EQ(n.series, 0);
    EXPECT_EQ(n.distance, Hole);
    // Swapped: focus 1 measures along the vertical X axis.
    c.series(1).setDisplay(Show);
    c.setSwapped(true);
    c.dataToPixel(6.8, 0, at);
    n = c.nearestPoint(int(at.x()), int(at.y()), 1, 1, 1);
    EXPECT_EQ(n.point, 8);
}

namespace {

struct ValueFocusCase {
    double xMin, xMax, yMin, yMax;
    bool reversed, swapped;
};

// Three series of n points each (holes, blocks of holes, NaN, minus infinity, and the same flat
// stretch in series 1 and 3, so that points of two series lie at one distance), searched by
// value at pointer rows every `stride` steps, against every point looked at.
void expectValueFocusAsEveryPoint(int n, const std::vector<ValueFocusCase>& cases, int stride)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    Chart2D c;
    c.setSize({900, 600});
    for (int s = 1; s <= 3; ++s) {
        std::vector<double> ys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            double v = 50 + 45 * std::sin(i * 0.0007 * s) + 3 * u(rng);
            if (s == 2 && (i / 500) % 7 == 3)
                v = Hole; // whole blocks of holes
            if (s != 2 && i % 1000 < 200)
                v = 42.0; // a flat stretch: equal distances
            if (i == 777 * s)
                v = std::nan("");
            if (i == 1234 * s)
                v = -std::numeric_limits<double>::infinity();
            ys[size_t(i)] = v;
        }
        fill(c, s, ys);
    }
    // Every point looked at, in the order it is looked at, with its pixel along the axis that
    // the search measures: taken once a layout, since the pointer rows do not move a point.
    struct Placed {
        int series, point;
        double at;
    };
    std::vector<Placed> placed;
    auto place = [&]() {
        placed.clear();
        for (int s = 1; s <= c.seriesCount(); ++s) {
            if (c.series(s).display() != Show)
                continue;
            const ChartAxis& ax = c.axis(AxisId::X);
            for (int p = 1; p <= c.series(s).pointCount(); ++p) {
                const double x = c.x(s, p);
                if (x < std::min(ax.min(), ax.max()) || x > std::max(ax.min(), ax.max()))
                    continue;
                QPointF q;
                if (!c.pointToPixel(s, p, q))
                    continue;
                placed.push_back({s, p, c.isSwapped() ? q.x() : q.y()});
            }
        }
    };
    auto everyPoint = [&](int px, int py) {
        NearestPoint best;
        const int along = c.isSwapped() ? px : py;
        for (const Placed& k : placed) {
            const double d = std::fabs(k.at - along);
            if (d < best.distance) {
                best.distance = d;
                best.series = k.series;
                best.point = k.point;
            }
        }
        return best;
    };
    for (const ValueFocusCase& k : cases) {
        c.axis(AxisId::X).setMin(k.xMin);
        c.axis(AxisId::X).setMax(k.xMax);
        c.axis(AxisId::Y).setMin(k.yMin);
        c.axis(AxisId::Y).setMax(k.yMax);
        c.axis(AxisId::Y).setReversed(k.reversed);
        c.setSwapped(k.swapped);
        c.layout();
        place();
        for (int step = -2; step <= 32; step += stride) {
            const int along = -40 + step * 20;
            const int px = k.swapped ? along : 450, py = k.swapped ? 300 : along;
            const NearestPoint want = everyPoint(px, py);
            const NearestPoint got = c.nearestPoint(px, py, 2, 1, 3);
            EXPECT_EQ(got.series, want.series) << n << ": " << k.xMin << " " << k.yMin << " " << along;
            EXPECT_EQ(got.point, want.point) << n << ": " << k.xMin << " " << k.yMin << " " << along;
            EXPECT_EQ(got.distance, want.distance) << n << ": " << k.xMin << " " << k.yMin << " " << along;
        }
        // The flat stretch's row: series 1 and 3 hold points at one distance, series 1's first wins.
        QPointF at;
        if (!k.swapped && c.dataToPixel(k.xMin, 42.0, at)) {
            const NearestPoint want = everyPoint(450, int(at.y()));
            const NearestPoint got = c.nearestPoint(450, int(at.y()), 2, 1, 3);
            EXPECT_EQ(got.series, want.series) << n << ": the flat stretch";
            EXPECT_EQ(got.point, want.point) << n << ": the flat stretch";
        }
    }
}

} // namespace

// By value the envelope passes over blocks of points whose extremes lie farther from the pointer than
// the best point so far, and series with many points shown are searched side by side; the point
// found is the one every point looked at gives: the same series, point and distance (the first
// of equals, across series too), with holes, blocks of holes, NaN, minus infinity, flat
// stretches, a reversed or swapped axis, part of X shown and values off the plot.
TEST(ChartHits, ValueFocusFindsWhatEveryPointGives)
{
    const int n = 20000;
    expectValueFocusAsEveryPoint(n,
                                 {{0, n - 1, 0, 100, false, false},
                                  {1001.5, 15000, 0, 100, false, false},
                                  {0, n - 1, 40, 60, false, false},
                                  {37, 19000, 0, 100, true, false},
                                  {0, n - 1, 0, 100, false, true},
                                  {5000, 5040, 30, 70, false, false}},
                                 1);
    // Enough points for the side-by-side search.
    const int many = 70000;
    expectValueFocusAsEveryPoint(many, {{1001.5, 65000, 40, 60, true, false}}, 4);
}

TEST(ChartLabels, DataLabelsStandInsideThePlot)
{
    // A line chart clips a label whose point lies outside the span shown; one inside the span but
    // beyond the value axis stands at the plot's edge, at its point's place along the span (as a
    // label placed at the edge's value would); a label of a pixel stands wherever it is put.
    Chart2D c;
    c.setSize({800, 600});
    fill(c, 1, {0, 50, 100, 20, 70});
    c.axis(AxisId::X).setMin(1);
    c.axis(AxisId::X).setMax(3);
    c.axis(AxisId::Y).setMin(10);
    c.axis(AxisId::Y).setMax(90);
    struct Case {
        double x, y;
        bool shown;
        double drawnAt; // the value whose place it takes
    } cases[] = {{2, 50, true, 50},   {1, 10, true, 10},  {3, 90, true, 90},   {0, 50, false, 0},
                 {4, 50, false, 0},   {2, 5, true, 10},   {2, 95, true, 90},   {2.5, -1e6, true, 10}};
    for (const Case& k : cases) {
        ChartLabel& l = c.addLabel("Message");
        l.setText("08:10 Hour mark");
        l.attachToData(k.x, k.y);
    }
    for (const Case& k : cases) {
        ChartLabel& l = c.addLabel("Reference");
        l.setText("08:10 Hour mark");
        l.attachToData(k.x, k.drawnAt);
    }
    const int n = int(std::size(cases));
    ChartLabel& byPoint = c.addLabel("Dropped"); // point 1 lies left of the span
    byPoint.setText("d");
    byPoint.attachToPoint(1, 1);
    ChartLabel& byPixel = c.addLabel("Title");
    byPixel.setText("t");
    byPixel.attachToPixel(-5, 700);
    c.layout();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(!c.label(i + 1).box().isEmpty(), cases[i].shown) << cases[i].x << ", " << cases[i].y;
        if (cases[i].shown) {
            EXPECT_EQ(c.label(i + 1).box(), c.label(n + i + 1).box()) << cases[i].x << ", " << cases[i].y;
        }
    }
    EXPECT_TRUE(byPoint.box().isEmpty());
    EXPECT_FALSE(byPixel.box().isEmpty());

    // A polar chart shows every angle: a label stands at its point's angle, at the centre below
    // the axis's minimum (never on the opposite side) and on the rim above its maximum.
    Chart2D p;
    p.setSize({600, 600});
    p.setChartType(Polar);
    std::vector<double> turn(360, 50.0);
    fill(p, 1, turn);
    p.axis(AxisId::Y).setMin(20);
    p.axis(AxisId::Y).setMax(80);
    ChartLabel& below = p.addLabel("pos");
    below.setAnchor(AnchorCenter);
    below.attachToData(240, 5);
    ChartLabel& above = p.addLabel("pos");
    above.setAnchor(AnchorCenter);
    above.attachToData(60, 130);
    ChartLabel& inside = p.addLabel("pos");
    inside.setAnchor(AnchorCenter);
    inside.attachToData(60, 50);
    for (ChartLabel* l : {&below, &above, &inside})
        l->setText("V");
    p.layout();
    QPointF centre, rim60, mid60;
    ASSERT_TRUE(p.dataToPixel(0, 20, centre));
    ASSERT_TRUE(p.dataToPixel(60, 80, rim60));
    ASSERT_TRUE(p.dataToPixel(60, 50, mid60));
    // The box's own middle (a QRect's center() rounds down by half a pixel).
    auto near = [](const QRect& box, QPointF at) {
        const QPointF mid = QRectF(box).center();
        return std::hypot(mid.x() - at.x(), mid.y() - at.y()) <= 1.5;
    };
    EXPECT_TRUE(near(below.box(), centre)) << below.box().center().x() << "," << below.box().center().y();
    EXPECT_TRUE(near(above.box(), rim60)) << above.box().center().x() << "," << above.box().center().y();
    EXPECT_TRUE(near(inside.box(), mid60));
    // A value below the minimum is drawn at the centre too, not flipped.
    QPointF low;
    ASSERT_TRUE(p.dataToPixel(240, 5, low));
    EXPECT_NEAR(low.x(), centre.x(), 0.5);
    EXPECT_NEAR(low.y(), centre.y(), 0.5);
}

TEST(ChartLabels, LayoutBoxesAndNames)
{
    Chart2D c;
    c.setSize({800, 600});
    fill(c, 1, {0, 50, 100});
    c.axis(AxisId::Y).setMin(0);
    c.axis(AxisId::Y).setMax(100);
    ChartLabel& east = c.addLabel("Message");
    east.setText("10:15 text");
    east.setAnchor(AnchorEast);
    east.setOffset(5);
    east.attachToData(1, 50);
    ChartLabel& west = c.addLabel("Message");
    west.setText("two\r\nlines");
    west.setAnchor(AnchorWest);
    west.attachToPixel(400, 300);
    ChartLabel& centred = c.addLabel("pos");
    centred.setText("V");
    centred.setAnchor(AnchorCenter);
    centred.attachToPoint(1, 2);
    ChartLabel& above = c.addLabel("Dropped");
    above.setText("x");
    above.setAnchor(AnchorAuto);
    above.setOffset(20);
    above.attachToPoint(1, 3);
    ChartLabel& hidden = c.addLabel("Dropped");
    hidden.setText("h");
    hidden.attachToPoint(1, 9); // no such point: not laid out

    QPointF p;
    c.dataToPixel(1, 50, p);
    const QRect e = east.box();
    EXPECT_EQ(e.left(), int(std::nearbyint(p.x())) + 5);
    EXPECT_NEAR(e.center().y(), p.y(), 1);
    const QRect w = west.box();
    EXPECT_EQ(w.left() + w.width(), 400);
    EXPECT_GT(w.height(), e.height()); // two lines
    const QRect ce = centred.box();
    EXPECT_NEAR(ce.center().x(), p.x(), 1);
    EXPECT_NEAR(ce.center().y(), p.y(), 1);
    QPointF q;
    c.dataToPixel(2, 100, q);
    EXPECT_EQ(above.box().top() + above.box().height(), int(std::nearbyint(q.y())) - 20);
    EXPECT_EQ(hidden.box().left(), 0);
    EXPECT_TRUE(hidden.box().isEmpty());
    east.setShown(false);
    EXPECT_TRUE(east.box().isEmpty());

    EXPECT_EQ(c.labelCount(), 5);
    EXPECT_EQ(c.findLabel("Message"), 1);
    EXPECT_EQ(c.findLabel("Message", 2), 2);
    EXPECT_EQ(c.findLabel("Dropped", 5), 5);
    EXPECT_EQ(c.findLabel("Title"), 0);
    c.removeLabel(1);
    EXPECT_EQ(c.label(1).text(), "two\r\nlines");
    c.label(99).setText("ignored"); // out of range goes nowhere
    c.removeAllLabels();
    EXPECT_EQ(c.labelCount(), 0);
}

TEST(ChartEvents, CarryTheIndex)
{
    Chart2D c(1);
    QSignalSpy down(&c, &Chart2D::mouseDown), up(&c, &Chart2D::mouseUp), click(&c, &Chart2D::clicked),
        dbl(&c, &Chart2D::doubleClicked), drop(&c, &Chart2D::dropped);
    c.mousePress(1, 2, 10, 20);
    c.mouseRelease(1, 2, 11, 21);
    c.mousePress(2, 0, 10, 20);
    c.mouseRelease(2, 0, 10, 20); // the right button gives no click
    c.mouseDoubleClick(1, 0, 5, 5);
    DropPayload pl;
    pl.text = "note";
    c.drop(pl, 30, 40);
    ASSERT_EQ(down.count(), 2);
    EXPECT_EQ(down[0], (QList<QVariant>{1, 1, 2, 10, 20}));
    EXPECT_EQ(up[0][3].toInt(), 11);
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click[0][0].toInt(), 1);
    EXPECT_EQ(dbl.count(), 1);
    ASSERT_EQ(drop.count(), 1);
    EXPECT_EQ(drop[0][0].toInt(), 1);
    EXPECT_EQ(drop[0][1].value<DropPayload>().text, "note");

    // The drop payload travels through bytes; damaged bytes are refused.
    pl.font = {"Tahoma", 9, true, true};
    pl.transparent = true;
    DropPayload back;
    ASSERT_TRUE(DropPayload::fromBytes(pl.toBytes(), back));
    EXPECT_EQ(back, pl);
    EXPECT_FALSE(DropPayload::fromBytes(pl.toBytes().left(9), back));
}

TEST(ChartModel, SwappingTheAxesKeepsTheAutomaticRanges)
{
    // The same values drawn along the other screen direction keep their automatic Y range and
    // X range: the swapped display shows what the horizontal one does, turned.
    for (const QSize size : {QSize(800, 560), QSize(1400, 500), QSize(600, 900), QSize(600, 300)})
        for (const double lo : {7.0, 10.3, 23.0, 45.0, -41.0}) {
        Chart2D c;
        c.setSize(size);
        std::vector<double> ys;
        for (int i = 0; i < 1000; ++i)
            ys.push_back(lo + (93.0 - lo) * (0.5 + 0.5 * std::sin(i / 50.0)));
        fill(c, 1, ys);
        const double ymin = c.axis(AxisId::Y).min(), ymax = c.axis(AxisId::Y).max();
        const double xmin = c.axis(AxisId::X).min(), xmax = c.axis(AxisId::X).max();
        c.setSwapped(true);
        fill(c, 1, ys); // the same values again: the ranges are worked out anew
        EXPECT_EQ(c.axis(AxisId::Y).min(), ymin) << size.width() << "x" << size.height();
        EXPECT_EQ(c.axis(AxisId::Y).max(), ymax) << size.width() << "x" << size.height();
        EXPECT_EQ(c.axis(AxisId::X).min(), xmin) << size.width() << "x" << size.height();
        EXPECT_EQ(c.axis(AxisId::X).max(), xmax) << size.width() << "x" << size.height();
    }
}
