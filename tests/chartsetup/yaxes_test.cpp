#include "setupfixture.h"

#include "common/language.h"
#include "recorder/time/valueformat.h"
#include "trend/window/chartsetup/yaxes.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

using namespace chartsetup;
using namespace yaxes;

namespace {

std::vector<QString> col(std::initializer_list<const char*> texts)
{
    std::vector<QString> v;
    for (const char* t : texts)
        v.push_back(QString::fromUtf8(t));
    return v;
}

// Percent mode with a fixed 0..100 axis and the given spacings.
void percentAxis(SetupFixture& f, chart::AxisId id, double labels, double ticks)
{
    f.d.YAxisMode = -1;
    auto& a = f.trend.axis(id);
    a.setMin(0);
    a.setMax(100);
    a.setLabelSpacing(labels);
    a.setTickSpacing(ticks);
}

std::vector<std::pair<double, QString>> textLabels(const chart::ChartAxis& a)
{
    std::vector<std::pair<double, QString>> out;
    for (const auto& l : a.valueLabels())
        if (!l.text.isEmpty())
            out.emplace_back(l.value, l.text);
    return out;
}

} // namespace

TEST(YAxisSet, ScaleLabelsAtTheirPercentPositions)
{
    SetupFixture f({col({"1"})});
    f.pens().ScaleLow[1] = QStringLiteral("0");
    f.pens().ScaleHigh[1] = QStringLiteral("50");
    f.d.ChannelTable.SetTag(1, QStringLiteral(" TEMP "));
    f.d.ChannelTable.SetUnit(1, QStringLiteral("degC"));
    percentAxis(f, chart::AxisId::Y, 20, 20);
    Y_AxisSet(f.c, 1, 1, 1);
    const auto& y = f.trend.axis(chart::AxisId::Y);
    using L = std::vector<std::pair<double, QString>>;
    EXPECT_EQ(textLabels(y), (L{{0, "0"}, {20, "10"}, {40, "20"}, {60, "30"}, {80, "40"}, {100, "50"}}));
    EXPECT_EQ(y.valueLabelCount(), 6); // each tick was replaced by its label
    EXPECT_EQ(y.annotationMethod(), chart::AnnotateValueLabels);
    EXPECT_EQ(y.title(), "TEMP[degC]");
    EXPECT_TRUE(y.isShown());
    EXPECT_EQ(f.d.YAxisChannel[1], 1);
}

TEST(YAxisSet, ReversedUnsetAndHiddenAxes)
{
    SetupFixture f({col({"1"}), col({"2"})});
    percentAxis(f, chart::AxisId::Y2, 20, 10);
    f.pens().ScaleLow[2] = QStringLiteral("50");
    f.pens().ScaleHigh[2] = QStringLiteral("0");
    Y_AxisSet(f.c, 1, 2, 2);
    // A falling scale is labelled from its low end at the bottom to its high end at the top, as
    // its curve is drawn: 50 at 0 percent up to 0 at 100, with the ticks between.
    using L = std::vector<std::pair<double, QString>>;
    EXPECT_EQ(textLabels(f.trend.axis(chart::AxisId::Y2)), (L{{0, "50"}, {20, "40"}, {40, "30"}, {60, "20"}, {80, "10"}, {100, "0"}}));
    EXPECT_EQ(f.trend.axis(chart::AxisId::Y2).valueLabelCount(), 11);
    EXPECT_EQ(f.d.YAxisChannel[2], 2);

    f.pens().ScaleLow[2] = QStringLiteral("0");
    f.pens().ScaleHigh[2] = QStringLiteral("10");
    Y_AxisSet(f.c, 1, 2, 2);
    const int labels = f.trend.axis(chart::AxisId::Y2).valueLabelCount();
    EXPECT_GT(labels, 0);
    // Channel 0 hides the axis and leaves its labels.
    Y_AxisSet(f.c, 1, 0, 2);
    EXPECT_FALSE(f.trend.axis(chart::AxisId::Y2).isShown());
    EXPECT_EQ(f.trend.axis(chart::AxisId::Y2).valueLabelCount(), labels);

    // Single mode: nothing changes.
    f.d.YAxisMode = 0;
    f.trend.axis(chart::AxisId::Y2).setShown(true);
    Y_AxisSet(f.c, 1, 0, 2);
    EXPECT_TRUE(f.trend.axis(chart::AxisId::Y2).isShown());
}

TEST(YAxisSet, DecimalsAndExponentLabels)
{
    SetupFixture f({col({"1"})});
    percentAxis(f, chart::AxisId::Y, 25, 25);
    f.pens().ScaleLow[1] = QStringLiteral("0");
    f.pens().ScaleHigh[1] = QStringLiteral("10");
    f.pens().Decimals[1] = 7;
    Y_AxisSet(f.c, 1, 1, 1);
    using L = std::vector<std::pair<double, QString>>;
    // Decimals above four (a file whose values need seven) are kept: the labels read true.
    EXPECT_EQ(textLabels(f.trend.axis(chart::AxisId::Y)), (L{{0, "0"}, {25, "2.5"}, {50, "5"}, {75, "7.5"}, {100, "10"}}));
    EXPECT_EQ(f.pens().Decimals[1], 7);

    f.pens().Decimals[1] = 2;
    Y_AxisSet(f.c, 1, 1, 1);
    EXPECT_EQ(textLabels(f.trend.axis(chart::AxisId::Y))[1].second, "2.5");

    f.pens().ScaleHigh[1] = QStringLiteral("600");
    f.pens().ValueKind[1] = 1;
    f.pens().Decimals[1] = 1;
    Y_AxisSet(f.c, 0, 1, 1);
    EXPECT_EQ(textLabels(f.trend.axis(chart::AxisId::Y))[1].second, "1.5E+2");
    EXPECT_EQ(f.trend.axis(chart::AxisId::Y).numberFormat(), "0.0E+0");
    // Four decimals have an exponent format too.
    f.pens().Decimals[1] = 4;
    Y_AxisSet(f.c, 0, 1, 1);
    EXPECT_EQ(f.trend.axis(chart::AxisId::Y).numberFormat(), "0.0000E+0");
}

// The labels of a channel's axis, whichever way its scale runs and however narrow it is: each at
// its value's percent, in the pen's form, and where two would read alike in it, in the fewest
// decimals more that part them. Where no digits part them, each text stands once and the title
// says why.
TEST(YAxisSet, LabelsReadApartWhicheverWayAndHoweverNarrowTheScale)
{
    TrMdiForm::Load(QCoreApplication::applicationDirPath(), QLocale::c());
    using L = std::vector<std::pair<double, QString>>;
    const struct {
        const char *low, *high;
        int decimals;
        bool exponent;
        L labels;
        bool tooNarrow = false;
    } cases[] = {
        {"180", "-20", 1, false, {{0, "180"}, {20, "140"}, {40, "100"}, {60, "60"}, {80, "20"}, {100, "-20"}}},
        {"-20", "180", 1, false, {{0, "-20"}, {20, "20"}, {40, "60"}, {60, "100"}, {80, "140"}, {100, "180"}}},
        {"1000000", "1000001", 0, false,
         {{0, "1000000"}, {20, "1000000.2"}, {40, "1000000.4"}, {60, "1000000.6"}, {80, "1000000.8"}, {100, "1000001"}}},
        {"5E+8", "5.0001E+8", 3, true,
         {{0, "5.00000E+8"}, {20, "5.00002E+8"}, {40, "5.00004E+8"}, {60, "5.00006E+8"}, {80, "5.00008E+8"}, {100, "5.00010E+8"}}},
        // Steps of fewer than four decimals are kept, not rounded to none.
        {"0", "3E-5", 1, true, {{0, "0.0E+0"}, {20, "6.0E-6"}, {40, "1.2E-5"}, {60, "1.8E-5"}, {80, "2.4E-5"}, {100, "3.0E-5"}}},
        {"2E-4", "0", 4, false, {{0, "0.0002"}, {20, "0.00016"}, {40, "0.00012"}, {60, "8E-05"}, {80, "4E-05"}, {100, "0"}}},
        // The ends two steps of a double apart: no digits part the labels between them.
        {"1", "1.0000000000000004", 4, false, {{0, "1"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " .. " + c.high);
        SetupFixture f({col({"1"})});
        percentAxis(f, chart::AxisId::Y, 20, 10);
        f.pens().ScaleLow[1] = QString::fromLatin1(c.low);
        f.pens().ScaleHigh[1] = QString::fromLatin1(c.high);
        f.pens().Decimals[1] = int16_t(c.decimals);
        f.pens().ValueKind[1] = c.exponent ? 1 : 0;
        Y_AxisSet(f.c, 1, 1, 1);
        const chart::ChartAxis& y = f.trend.axis(chart::AxisId::Y);
        const L labels = textLabels(y);
        ASSERT_EQ(labels.size(), c.labels.size());
        for (size_t k = 0; k < labels.size(); ++k) {
            EXPECT_NEAR(labels[k].first, c.labels[k].first, 1e-6);
            EXPECT_EQ(labels[k].second.toStdString(), c.labels[k].second.toStdString());
        }
        EXPECT_EQ(y.title() != "CH1", c.tooNarrow) << y.title().toStdString();
        if (c.tooNarrow) {
            EXPECT_TRUE(y.title().startsWith(QStringLiteral("CH1 ("))) << y.title().toStdString();
        }
    }
}

TEST(YAxisSet, ScaleFarFromItsStepStaysBounded)
{
    SetupFixture f({col({"1"})});
    percentAxis(f, chart::AxisId::Y, 20, 5);
    f.trend.axis(chart::AxisId::Y).setMin(-1e6); // zoomed far below the scale
    f.pens().ScaleLow[1] = QStringLiteral("1000000000");
    f.pens().ScaleHigh[1] = QStringLiteral("1000000001");
    f.pens().Decimals[1] = 1;
    Y_AxisSet(f.c, 1, 1, 1);
    EXPECT_LE(f.trend.axis(chart::AxisId::Y).valueLabelCount(), 4100);
}

TEST(YAxisModeChange, ChannelChoicesAreRepaired)
{
    SetupFixture f({col({"1"})});
    f.d.YAxisChannel = {0, 0, 0};
    Y_Axis_Mode_change(f.c, -1, 1);
    EXPECT_EQ(f.d.YAxisChannel[1], 1);
    EXPECT_EQ(f.d.YAxisChannel[2], 1);
    f.d.YAxisChannel = {0, 9, 5};
    Y_Axis_Mode_change(f.c, -1, 4);
    EXPECT_EQ(f.d.YAxisChannel[1], 1);
    EXPECT_EQ(f.d.YAxisChannel[2], 5);
    f.trend.axis(chart::AxisId::Y2).setShown(true);
    Y_Axis_Mode_change(f.c, 0, 4);
    EXPECT_FALSE(f.trend.axis(chart::AxisId::Y2).isShown());
    EXPECT_TRUE(f.trend.axis(chart::AxisId::Y).isShown());
}

TEST(ChartFeed, StatusWordsAndPensOffAreHoles)
{
    SetupFixture f({col({"OVER", "UNDER", "BURN", "", "4"}), col({"1", "2", "3", "4", "5"})});
    f.pens().PenOn[2] = 0;
    ScaleSetAfterLoad(f.c); // no marks, no saved table: single mode
    EXPECT_EQ(f.d.YAxisMode, 0);
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(f.trend.y(1, p), 1e308);
    EXPECT_EQ(f.trend.y(1, 5), 4);
    // A pen that is off has no value, as the pen dialog leaves it.
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(f.trend.y(2, p), 1e308);
    EXPECT_EQ(f.state().StatusCaption, "TAG");
    EXPECT_FALSE(f.trend.isBatched());
    double v = 0;
    GetCellValue(f.c, 2, 1, v);
    EXPECT_EQ(v, 1e308);
}

TEST(ChartFeed, MarksGiveTheDefaultMultiScaleTableInPercent)
{
    SetupFixture f({col({"0", "25", "50"}), col({"7", "8", "9"}), col({"1", "1", "1"})});
    f.d.MarkTable.HasMarks = -1;
    f.pens().ScaleLow[1] = QStringLiteral("0");
    f.pens().ScaleHigh[1] = QStringLiteral("50");
    f.multi().Entries[6].Shown = -1;
    // Channel 2 keeps an unset scale, channel 3 is constant: neither breaks the feed.
    ASSERT_EQ(ChartDataSet(f.c), -1);
    AutoScaleRange(f.c);
    f.pens().ScaleLow[2] = QStringLiteral("1E+308");
    f.pens().ScaleHigh[2] = QStringLiteral("-1E+308");
    ScaleSetAfterLoad(f.c);
    EXPECT_EQ(f.d.YAxisMode, -1);
    EXPECT_EQ(f.multi().ScaleType, 2);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(f.multi().Entries[size_t(i)].Shown, -1);
    EXPECT_EQ(f.multi().Entries[1].Low, "0");
    EXPECT_EQ(f.multi().Entries[1].High, "50");
    EXPECT_EQ(f.multi().Entries[1].Divisions, 4);
    EXPECT_EQ(f.trend.y(1, 2), 50);  // percent of 0..50
    EXPECT_EQ(f.trend.y(2, 1), 7);   // unset scale: engineering value
    EXPECT_EQ(f.trend.y(3, 1), 50);  // constant channel in the middle of its widened span
    EXPECT_EQ(f.trend.axis(chart::AxisId::Y).min(), 0);
    EXPECT_EQ(f.trend.axis(chart::AxisId::Y).max(), 100);
    EXPECT_FALSE(f.trend.isBatched());
}

TEST(ChartFeed, SavedTableIsRestoredOnlyWithSelectShown)
{
    for (int16_t select : {int16_t(0), int16_t(-1)}) {
        SetupFixture f({col({"1", "2"}), col({"3", "4"})});
        f.host.hasBackup = true;
        f.host.backup.SelectShown = select;
        f.host.backup.Entries[1].Low = 0;
        f.host.backup.Entries[1].High = 0; // empty range: taken from the pen
        f.host.backup.Entries[2].Low = -1.5f;
        f.host.backup.Entries[2].High = 2.5f;
        f.pens().ScaleLow[1] = QStringLiteral("-10");
        f.pens().ScaleHigh[1] = QStringLiteral("10");
        ScaleSetAfterLoad(f.c);
        if (select == 0) {
            EXPECT_EQ(f.d.YAxisMode, 0);
            EXPECT_EQ(f.multi().ScaleType, 0);
            continue;
        }
        EXPECT_EQ(f.d.YAxisMode, -1);
        EXPECT_EQ(f.multi().ScaleType, 2);
        EXPECT_EQ(f.multi().Entries[1].Low, "-10");
        EXPECT_EQ(f.pens().ScaleLow[2], "-1.5");
        EXPECT_EQ(f.pens().ScaleHigh[2], "2.5");
        EXPECT_DOUBLE_EQ(f.trend.y(1, 1), 55); // 1 on -10..10
    }
}

TEST(AutoScale, EmptySeriesAndUnsetScales)
{
    SetupFixture f({col({"", "OVER"}), col({"3", "-2"}), col({"4", "4"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    f.pens().ScaleLow[3] = QStringLiteral("5");
    f.pens().ScaleHigh[3] = QStringLiteral("5");
    AutoScaleRange(f.c);
    EXPECT_EQ(f.pens().ScaleLow[1], "0");
    EXPECT_EQ(f.pens().ScaleHigh[1], "1000");
    EXPECT_EQ(f.pens().ScaleLow[2], "-2");
    EXPECT_EQ(f.pens().ScaleHigh[2], "3");
    // Equal texts are taken from the data; a constant channel gets a span around its value.
    EXPECT_EQ(f.pens().ScaleLow[3], "3");
    EXPECT_EQ(f.pens().ScaleHigh[3], "5");
}

TEST(ChartFeed, PercentFeedAgreesWithTheSharedConversion)
{
    const std::pair<const char*, const char*> scales[] = {
        {"0", "50"}, {"-20", "0"}, {"1E+308", "-1E+308"}, {"5", "5"}, {"x", "10"}, {"100", "0"}, {"0", "1E+308"}};
    const int n = int(std::size(scales));
    std::vector<std::vector<QString>> cells(size_t(n), col({"-10", "0", "12.5", "OVER", "50"}));
    SetupFixture f(cells);
    for (int ch = 1; ch <= n; ++ch) {
        f.pens().ScaleLow[size_t(ch)] = QString::fromUtf8(scales[ch - 1].first);
        f.pens().ScaleHigh[size_t(ch)] = QString::fromUtf8(scales[ch - 1].second);
    }
    f.d.YAxisMode = -1;
    TrendDataSet(f.c);
    TrendValueReset(f.c);
    for (int ch = 1; ch <= n; ++ch)
        for (int p = 1; p <= 5; ++p) {
            double v = 0;
            GetCellValue(f.c, p, int16_t(ch), v);
            const etc::PenScale scale{f.pens().ScaleLow[size_t(ch)], f.pens().ScaleHigh[size_t(ch)], 0};
            EXPECT_EQ(f.trend.y(ch, p), etc::ValueToPercent(v, scale, true)) << ch << " " << p;
        }
}
