#include "tests/interaction/fixture.h"
#include "trend/interaction/timelabels.h"

#include <gtest/gtest.h>

using namespace trend;
using testfix::oa;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

TimeLabelInput input(int32_t records, int32_t intervalMs, double start, double axisMin, double axisMax,
                     double chartSpacing)
{
    recorder::setLocale({});
    TimeLabelInput in;
    in.RecordCount = records;
    in.Time = {intervalMs, start, 0};
    in.AxisMin = axisMin;
    in.AxisMax = axisMax;
    in.ChartLabelSpacing = chartSpacing;
    return in;
}

std::vector<double> positions(const TimeLabels& l)
{
    std::vector<double> out;
    for (const auto& v : l.Labels)
        out.push_back(v.value);
    return out;
}

QString textAt(const TimeLabels& l, double pos)
{
    for (const auto& v : l.Labels)
        if (v.value == pos)
            return v.text;
    return QStringLiteral("<none>");
}

} // namespace

// The axis text of each interval class, away from any change of date.
TEST(TimeLabels, TextsAtTheIntervalClasses)
{
    const double start = oa(2026, 12, 12, 0, 0, 0);
    struct Case {
        const char* name;
        int32_t interval, index;
        QString want;
    } cases[] = {
        {"sub-second", 100, 15, "0:00:01.5"},
        {"10 ms", 10, 123, "0:00:01.23"},
        {"seconds", 1000, 3725, "1:02:05"},
        {"10 seconds", 10000, 360, "1:00:00"},
        {"minutes", 60000, 90, "1:30"},
        {"hours", 3600000, 5, "5:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeLabelText(c.index, 1, 1, 1000000, {c.interval, start, 0}), c.want);
    }
}

TEST(TimeLabels, DailyIntervalShowsShortDatesWithTheMonthDayLine)
{
    const TimeLabels l = BuildTimeLabels(input(30, 86400000, oa(2026, 12, 12), 0, 29, 5));
    EXPECT_EQ(l.Step, 5);
    EXPECT_EQ(positions(l), (std::vector<double>{0, 5, 10, 15, 20, 25}));
    // Every neighbour lies on another day.
    EXPECT_EQ(textAt(l, 0), "12/12\r\n 26/12/12");
    EXPECT_EQ(textAt(l, 5), "12/17\r\n 26/12/17");
    EXPECT_EQ(textAt(l, 25), "01/06\r\n 27/01/06");
}

TEST(TimeLabels, AutomaticAcrossMidnightDatesTheLabelsBesideTheChange)
{
    // 10-second records from 22:00; labels every 360 records (an hour).
    const TimeLabels l = BuildTimeLabels(input(2000, 10000, oa(2026, 12, 12, 22, 0, 0), 0, 1999, 360));
    EXPECT_EQ(positions(l), (std::vector<double>{0, 360, 720, 1080, 1440, 1800}));
    EXPECT_EQ(textAt(l, 0), "22:00:00");
    EXPECT_EQ(textAt(l, 360), "12/12\r\n 23:00:00");
    EXPECT_EQ(textAt(l, 720), "12/13\r\n 0:00:00");
    EXPECT_EQ(textAt(l, 1080), "1:00:00");
    EXPECT_EQ(textAt(l, 1800), "3:00:00");
}

TEST(TimeLabels, DateSeparatorOfTheLocale)
{
    recorder::RecorderLocale loc;
    loc.dateSep = QStringLiteral(".");
    loc.longDateFormat = QStringLiteral("DD/MM/YYYY");
    recorder::setLocale(loc);
    EXPECT_EQ(TimeLabelText(360, 360, 360, 2000, {10000, oa(2026, 12, 12, 23, 0, 0), 0}), "12.13\r\n 0:00:00");
    recorder::setLocale({});
}

TEST(TimeLabels, OnlyTheVisibleRangeIsLabelled)
{
    const TimeLabels l = BuildTimeLabels(input(100000, 1000, oa(2026, 12, 12), 1234, 5678, 1000));
    EXPECT_EQ(positions(l), (std::vector<double>{2000, 3000, 4000, 5000}));
    EXPECT_EQ(textAt(l, 2000), "0:33:20");
}

TEST(TimeLabels, StepOfOneWhenUnsetSmallOrFewRecords)
{
    struct Case {
        const char* name;
        int32_t records;
        double spacing;
        int32_t step;
    } cases[] = {
        {"unset spacing", 1000, 1e308, 1},
        {"spacing below 2", 1000, 1.4, 1},
        {"half rounds to even", 1000, 2.5, 2},
        {"ten records", 10, 5, 1},
        {"eleven records", 11, 5, 5},
        {"fraction from a short range", 1000, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TimeLabels l = BuildTimeLabels(input(c.records, 1000, oa(2026, 12, 12), 0, 20, c.spacing));
        EXPECT_EQ(l.Step, c.step);
    }
    // Ten records: every visible record has a label.
    const TimeLabels ten = BuildTimeLabels(input(10, 1000, oa(2026, 12, 12), 0, 9, 5));
    EXPECT_EQ(ten.Labels.size(), 10u);
}

TEST(TimeLabels, LabelAndTickSpacing)
{
    TimeLabelInput in = input(1000, 1000, oa(2026, 12, 12), 0, 200, 1);
    in.Settings = {60, 10, -1};
    const TimeLabels l = BuildTimeLabels(in);
    std::vector<double> want;
    for (int x = 0; x <= 200; x += 10)
        want.push_back(x);
    EXPECT_EQ(positions(l), want);
    EXPECT_EQ(textAt(l, 0), "0:00:00");
    EXPECT_EQ(textAt(l, 60), "0:01:00");
    EXPECT_EQ(textAt(l, 120), "0:02:00");
    EXPECT_EQ(textAt(l, 10), "");
    EXPECT_EQ(textAt(l, 70), "");
    EXPECT_EQ(l.GridSpacing, 60);
    // Grid off: no spacing; automatic mode grid follows the step.
    in.Settings.XGridVisible = 0;
    EXPECT_EQ(BuildTimeLabels(in).GridSpacing, 0);
    TimeLabelInput autoIn = input(1000, 1000, oa(2026, 12, 12), 0, 999, 200);
    autoIn.Settings.XGridVisible = -1;
    EXPECT_EQ(BuildTimeLabels(autoIn).GridSpacing, 200);
}

TEST(TimeLabels, CircularDisplayLabelsTheCurrentRevolution)
{
    TimeLabelInput in = input(1000, 1000, oa(2026, 12, 12), 0, 360, 30);
    in.Circular = true;
    in.CurrentTurn = 2;
    const TimeLabels l = BuildTimeLabels(in);
    std::vector<double> want;
    for (int x = 0; x < 360; x += 30)
        want.push_back(x);
    EXPECT_EQ(positions(l), want);
    EXPECT_EQ(textAt(l, 0), "0:06:00"); // record index 360
    // The last revolution stops at the last record.
    in.CurrentTurn = 3;
    EXPECT_EQ(positions(BuildTimeLabels(in)).back(), 999 - 720 - 9);
}

TEST(TimeLabels, NeverMoreThanTheCapHoweverDenseTheSpacing)
{
    TimeLabelInput in = input(3599999, 1000, oa(2026, 12, 12), 0, 3599998, 1);
    in.Settings = {1, 0, 0};
    const TimeLabels l = BuildTimeLabels(in);
    EXPECT_LE(l.Labels.size(), size_t(kMaxTimeLabels));
    EXPECT_GE(l.Labels.size(), size_t(kMaxTimeLabels / 2));
    for (size_t i = 1; i < l.Labels.size(); ++i)
        ASSERT_LT(l.Labels[i - 1].value, l.Labels[i].value);
    // Automatic mode with a spacing of one record over the whole file as well.
    TimeLabelInput a = input(3599999, 1000, oa(2026, 12, 12), 0, 3599998, 1);
    EXPECT_LE(BuildTimeLabels(a).Labels.size(), size_t(kMaxTimeLabels));
}

TEST(TimeLabels, AppliedToTheChart)
{
    testfix::TimeAxisFixture f(7200, 1000, oa(2026, 12, 12, 23, 30, 0));
    chart::ChartAxis& ax = f.chart.axis(chart::AxisId::X);
    ax.setAnnotationMethod(chart::AnnotateValues);
    f.range->X_AxisSet(1); // flag 1 keeps the annotation method
    EXPECT_EQ(ax.annotationMethod(), chart::AnnotateValues);
    f.load(); // flag 0 switches to value labels
    EXPECT_EQ(ax.annotationMethod(), chart::AnnotateValueLabels);
    const double step = ax.labelSpacing();
    ASSERT_GE(step, 2);
    EXPECT_GT(ax.valueLabelCount(), 1);
    EXPECT_LE(ax.valueLabelCount(), 12);
    for (const auto& l : ax.valueLabels())
        EXPECT_EQ(std::fmod(l.value, std::nearbyint(step)), 0);
    // The labels that stand on both sides of midnight carry the month and day.
    bool dated = false;
    for (const auto& l : ax.valueLabels())
        dated = dated || l.text.contains("\r\n");
    EXPECT_TRUE(dated);
    // Grid spacing follows the label spacing when the grid is shown.
    f.in.Axis = {600, 0, -1};
    ax.setLabelSpacing(600);
    f.range->X_AxisSet(1);
    EXPECT_EQ(ax.gridSpacing(), 600);
    EXPECT_EQ(ax.valueLabelCount(), 12);
}

// The chart's automatic label step on a time axis is a round time for the sample interval.
TEST(TimeLabels, AutomaticStepIsARoundTime)
{
    const struct {
        double raw;      // records the chart would step by
        int32_t interval; // ms
        double step;     // records
    } cases[] = {
        {500, 1000, 600},       // 8 min 20 s -> 10 min
        {1000, 1000, 1800},     // 16 min 40 s -> 30 min
        {7, 1000, 10},          // 7 s -> 10 s
        {12, 1000, 15},         // 12 s -> 15 s
        {50, 60000, 60},        // 50 min -> 1 h
        {5, 3600000, 6},        // 5 h -> 6 h
        {2.5, 3600000, 3},      // 2.5 h -> 3 h
        {14, 3600000, 24},      // 14 h -> a day
        {3, 86400000, 5},       // 3 days -> 5 days
        {20, 100, 20},          // 2 s of 100 ms records
        {3, 100, 5},            // 300 ms -> 500 ms
        {2, 3000, 5},           // 6 s of 3-second records -> 15 s (10 s is no whole record)
        {0.4, 1000, 1},         // below one record
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart::roundTimeStep(c.raw, c.interval), c.step) << c.raw << " x " << c.interval << " ms";
}

TEST(TimeLabels, TheChartsOwnStepOnATimeAxisIsRound)
{
    chart::Chart2D c;
    c.setSize(QSize(800, 400));
    chart::ChartAxis& ax = c.axis(chart::AxisId::X);
    ax.setMin(0);
    ax.setMax(2999);
    TimeAxisSettings settings;
    ApplyTimeLabels(c, 0, 3000, {1000, oa(2026, 12, 12, 8, 0, 0), 0}, settings, 1);
    const double step = ax.labelSpacing();
    EXPECT_TRUE(step == 60 || step == 120 || step == 300 || step == 600 || step == 900 || step == 1800) << step;
    const auto labels = ax.annotations();
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels[1].first - labels[0].first, step);
}

// Labels made in one session's forms are written again in another's at the same records: a
// label that showed its month and day keeps them, every other one stays a time, ticks stay
// empty; in circular display the records of the revolution shown.
TEST(TimeLabels, RetextedInTheFormsOfTheSession)
{
    const etc::SampleTimeBase time{10000, oa(2026, 12, 12, 22, 0, 0), 0};
    recorder::RecorderLocale dotted;
    dotted.dateSep = QStringLiteral(".");
    dotted.longDateFormat = QStringLiteral("DD/MM/YYYY");
    for (bool circular : {false, true}) {
        SCOPED_TRACE(circular ? "circular" : "horizontal");
        TimeLabelInput in = input(2000, 10000, time.StartTime, 0, 1999, 360);
        in.Circular = circular;
        in.CurrentTurn = 2;
        chart::Chart2D c(0);
        c.setChartType(circular ? chart::Polar : chart::Plot);
        std::vector<chart::ValueLabel> made = BuildTimeLabels(in).Labels;
        made.push_back({made.back().value + 1, QString()}); // a tick
        c.axis(chart::AxisId::X).setValueLabels(made);
        recorder::setLocale(dotted);
        RetextTimeLabels(c, time, 2);
        const std::vector<chart::ValueLabel> expected = BuildTimeLabels(in).Labels;
        const std::vector<chart::ValueLabel>& got = c.axis(chart::AxisId::X).valueLabels();
        ASSERT_EQ(got.size(), expected.size() + 1);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(got[i].value, expected[i].value);
            EXPECT_EQ(got[i].text, expected[i].text) << i;
        }
        EXPECT_EQ(got.back().text, QString());
        if (!circular) {
            EXPECT_EQ(got[1].text, "12.12\r\n 23:00:00");
        }
        recorder::setLocale({});
    }
}
