// What the cursor readouts show: the span between the cursors, the difference A - B, the value
// texts at a cursor with status words and missing values, in the user's locale.
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/cursorvalues.h"
#include "trend/window/trendwindowdata.h"
#include "tests/support/localeguard.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class CursorValues : public testing::Test {
protected:
    void SetUp() override { recorder::setLocale({}); }
    void TearDown() override { recorder::setLocale({}); }
};

TEST_F(CursorValues, SpanText)
{
    struct Case { int64_t records; int32_t interval; const char* text; };
    const std::vector<Case> cases{
        {0, 1000, "00:00:00"},             // A = B
        {3, 500, "00:00:01.5"},            // 1.5 s
        {-3, 500, "00:00:01.5"},           // either order
        {1, 250, "00:00:00.25"},
        {3, 1500, "00:00:06"},             // 1.5 s counts 2 s a record
        {5, 2500, "00:00:10"},             // 2.5 s counts 2 s
        {3661, 1000, "01:01:01"},
        {21600000, 100, "25d 00:00:00"},   // 25 days at 100 ms: past a 32-bit millisecond count
        {864001, 100, "1d 00:00:00.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursors::SpanText(c.records, c.interval, QStringLiteral("d")), QString::fromLatin1(c.text)) << c.records;
    recorder::RecorderLocale de;
    de.decimalSep = u',';
    de.timeSep = u'.';
    recorder::setLocale(de);
    EXPECT_EQ(cursors::SpanText(3, 500, QStringLiteral("d")), "00.00.01,5");
}

TEST_F(CursorValues, DifferenceAndItsFormat)
{
    bool negative = true;
    EXPECT_EQ(cursors::DiffText("12.5", "10.25", 0, negative), "2.25");
    EXPECT_FALSE(negative);
    EXPECT_EQ(cursors::DiffText("10.25", "12.5", 0, negative), "-2.25");
    EXPECT_TRUE(negative);
    EXPECT_EQ(cursors::DiffText("7", "7", 0, negative), "0");
    EXPECT_FALSE(negative);
    // Trailing zeros of a cell do not count.
    EXPECT_EQ(cursors::DiffText("3.50", "1.00", 0, negative), "2.5");
    EXPECT_EQ(cursors::DiffText("OVER", "1", 0, negative), "");
    EXPECT_EQ(cursors::GetDiffFormat("1.5", "2.125"), "###0.000");
    EXPECT_EQ(cursors::GetDiffFormat("1", "2"), "#######0");
    EXPECT_EQ(cursors::GetDiffFormat("1.123456", "2"), "##0.000000");
    recorder::setLocale(testsupport::localeWithDecimalSep(u','));
    EXPECT_EQ(cursors::DiffText("12,5", "10,25", 0, negative), "2,25");
}

// The decimals of a difference come from the numbers of its cells, not from the characters of
// their texts: an exponent part is no decimals (1.5E+15 has none, 1E-05 has five, all kept).
TEST_F(CursorValues, DifferenceDecimalsComeFromTheNumbers)
{
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        recorder::setLocale(testsupport::localeWithDecimalSep(sep));
        auto local = [sep](const char* t) { return QString::fromLatin1(t).replace(u'.', sep); };
        struct Case { const char* a; const char* b; const char* format; const char* diff; } cases[] = {
            {"1.5E+15", "0", "#######0", "1500000000000000"},
            {"2.5E+15", "1.5", "#####0.0", "2500000000000000.0"},
            {"3E-05", "1E-05", "##0.00000", "0.00002"},
            {"0.25", "1E-05", "##0.00000", "0.24999"},
        };
        for (const Case& c : cases) {
            bool negative = true;
            EXPECT_EQ(cursors::GetDiffFormat(local(c.a), local(c.b)), c.format) << c.a << " " << c.b;
            EXPECT_EQ(cursors::DiffText(local(c.a), local(c.b), 0, negative), local(c.diff)) << c.a << " " << c.b;
        }
    }
}

TEST_F(CursorValues, ValueAtACursor)
{
    auto d = std::make_unique<TrendWindowData>();
    d->ChannelCount = 2;
    d->RecordCount = 4;
    d->vaSpread1.GrowTo(4, 4);
    d->vaSpread1.SetText(2, 2, QStringLiteral("OVER"));
    d->AlarmStates.Reset(2, 4, 4);
    d->AlarmStates.set(2, 3, 2, 1);
    chart::Chart2D trend;
    trend.setSeriesCount(2);
    const double v1[] = {1.5, 1e308, 3, 4}, v2[] = {10, 1e308, 30.25, 40};
    trend.series(1).setImplicitX(true);
    trend.series(1).setYValues(v1, 4);
    trend.series(2).setImplicitX(true);
    trend.series(2).setYValues(v2, 4);
    // Window 0 has no pens registered: values stand as they are.
    const cursors::CursorCell a = cursors::ValueAt(*d, trend, 0, 1, 1, 4);
    EXPECT_EQ(a.text, "1.5");
    EXPECT_TRUE(a.number);
    EXPECT_FALSE(a.inAlarm);
    EXPECT_TRUE(cursors::ValueAt(*d, trend, 0, 2, 3, 4).inAlarm);
    EXPECT_EQ(cursors::ValueAt(*d, trend, 0, 2, 3, 4).text, "30.25");
    // A hole: the status word of the record, else text 179.
    const cursors::CursorCell b = cursors::ValueAt(*d, trend, 0, 2, 2, 4);
    EXPECT_FALSE(b.number);
    EXPECT_EQ(b.text, Common::GetLangText(179).trimmed());
    // Beyond the series (a reload with fewer records): text 179.
    EXPECT_EQ(cursors::ValueAt(*d, trend, 0, 1, 9, 4).text, Common::GetLangText(179).trimmed());
    EXPECT_EQ(cursors::SampleIndex(trend, 3), 2);
    trend.setChartType(chart::Polar);
    EXPECT_EQ(cursors::SeriesPoint(trend, 730), 10);
    EXPECT_EQ(cursors::SampleIndex(trend, 730), 729);
}

} // namespace

namespace {

// The difference of two cursor cells of hundreds of decimals (1E-100 and 1E-300 written out, as the
// readout writes them) is a number in the decimals of its cells, in either decimal sign.
TEST_F(CursorValues, DifferenceOfValuesOfHundredsOfDecimals)
{
    namespace vt = platform::valuetext;
    const struct {
        double a, b;
        int decimals;
        QChar sep;
        bool negative;
    } cases[] = {{5e-300, 1e-300, 300, u'.', false}, {1e-100, 3e-100, 100, u',', true}, {2.5e-200, 2.5e-200, 201, u'.', false}};
    for (const auto& c : cases) {
        recorder::setLocale(testsupport::localeWithDecimalSep(c.sep));
        bool negative = !c.negative;
        const QString text = cursors::DiffText(vt::fixedText(c.a, c.decimals, c.sep), vt::fixedText(c.b, c.decimals, c.sep), 0, negative);
        EXPECT_EQ(text, vt::fixedText(c.a - c.b, c.decimals, c.sep)) << c.decimals;
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(negative, c.negative) << c.decimals;
    }
    recorder::setLocale({});
}

} // namespace
