#include "trend/interaction/scrollrange.h"

#include <gtest/gtest.h>

using namespace trend;

TEST(ScrollRange, ScrollScaleIsTheRecordCountCapped)
{
    EXPECT_EQ(ScrollScaleFor(0), 0);
    EXPECT_EQ(ScrollScaleFor(20000), 20000);
    EXPECT_EQ(ScrollScaleFor(32767), 32767);
    EXPECT_EQ(ScrollScaleFor(32768), 32767);
    EXPECT_EQ(ScrollScaleFor(3599999), 32767);
}

TEST(ScrollRange, SettingsForRanges)
{
    struct Case {
        int32_t records, first, last;
        ScrollSettings want;
    } cases[] = {
        // The whole file: the bar has nowhere to go.
        {20000, 1, 20000, {20000, 4000, 0, 1}},
        {20000, 101, 200, {100, 20, 19900, 101}},
        // Scale capped: x = 327.67.
        {100000, 1, 1000, {328, 66, 32439, 1}},
        // Fewer records shown than one scroll unit.
        {1000000, 1, 10, {1, 1, 32766, 1}},
        {1000000, 500001, 500010, {1, 1, 32766, 16384}},
        // A range that ends at the last record puts the thumb at the maximum.
        {20000, 19901, 20000, {100, 20, 19900, 19900}},
        {100000, 99001, 100000, {328, 66, 32439, 32439}},
        // Small changes: below 5 the step is 1, else a fifth rounded half to even.
        {100, 1, 4, {4, 1, 96, 1}},
        {100, 1, 5, {5, 1, 95, 1}},
        {100, 1, 12, {12, 2, 88, 1}},   // 2.4
        {100, 1, 13, {13, 3, 87, 1}},   // 2.6
        {100, 1, 2, {2, 1, 98, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records " << c.first << ".." << c.last);
        EXPECT_EQ(ScrollForRange(c.first, c.last, c.records, ScrollScaleFor(c.records)), c.want);
    }
}

TEST(ScrollRange, EmptyWindowGivesAQuietBar)
{
    const ScrollSettings s = ScrollForRange(1, 10, 0, 0);
    EXPECT_EQ(s.LargeChange, 1);
    EXPECT_EQ(s.Value, 1);
}

// Moving the thumb to every value and back gives the range that the value was set for, the
// ends included: the first and the last record are reachable whatever the scale.
TEST(ScrollRange, ValueAndRangeRoundTripAtTheEnds)
{
    struct Case {
        int32_t records, span;
    } cases[] = {{20000, 100}, {100000, 1000}, {1000000, 10}, {360000, 3600}, {50, 7}, {32767, 300}, {40000, 39000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, span " << c.span);
        const int16_t scale = ScrollScaleFor(c.records);
        const ScrollSettings s = ScrollForRange(1, c.span, c.records, scale);
        // Min: the first record.
        EXPECT_EQ(RangeForScrollValue(1, 1, s.Max, c.records, c.span), std::make_pair(1, c.span));
        // Max: the last record.
        const auto [f, l] = RangeForScrollValue(s.Max, 1, s.Max, c.records, c.span);
        EXPECT_EQ(l, c.records);
        EXPECT_EQ(f, c.records - c.span + 1);
        // A range at the end puts the thumb at Max, and that value shows the same range again.
        const ScrollSettings atEnd = ScrollForRange(f, l, c.records, scale);
        EXPECT_EQ(atEnd.Value, s.Max);
        EXPECT_EQ(RangeForScrollValue(atEnd.Value, 1, atEnd.Max, c.records, c.span), std::make_pair(f, l));
        // Every value of the bar maps to a range that maps back to that value.
        for (int32_t v = 1; v <= s.Max; v += std::max(1, s.Max / 997)) {
            const auto [a, b] = RangeForScrollValue(v, 1, s.Max, c.records, c.span);
            ASSERT_GE(a, 1);
            ASSERT_LE(b, c.records);
            ASSERT_EQ(b - a + 1, c.span);
            ASSERT_EQ(ScrollForRange(a, b, c.records, scale).Value, v) << "value " << v;
        }
    }
}

TEST(ScrollRange, OneUnitPerRecordWhileTheScaleIsTheCount)
{
    // 20,000 records, 100 shown: value 101 shows 101..200, value 102 102..201 (Max 19,900).
    EXPECT_EQ(RangeForScrollValue(101, 1, 19900, 20000, 100), std::make_pair(101, 200));
    EXPECT_EQ(RangeForScrollValue(102, 1, 19900, 20000, 100), std::make_pair(102, 201));
    // Values beyond the bar stay at its ends.
    EXPECT_EQ(RangeForScrollValue(-5, 1, 19900, 20000, 100), std::make_pair(1, 100));
    EXPECT_EQ(RangeForScrollValue(30000, 1, 19900, 20000, 100), std::make_pair(19901, 20000));
    // A span longer than the file starts at record 1.
    EXPECT_EQ(RangeForScrollValue(5, 1, 1, 100, 200).first, 1);
}

TEST(ScrollRange, VerticalBarMirrorsWithSwappedEnds)
{
    ScrollBarState h;
    h.Min = 1;
    h.Max = 19900;
    h.Value = 345;
    h.LargeChange = 100;
    h.SmallChange = 20;
    ScrollBarState v;
    v.Visible = true;
    CopyScrollToVertical(h, v);
    EXPECT_EQ(v.Min, 19900);
    EXPECT_EQ(v.Max, 1);
    EXPECT_EQ(v.Value, 345);
    EXPECT_EQ(v.LargeChange, 100);
    EXPECT_EQ(v.SmallChange, 20);
    EXPECT_TRUE(v.Visible); // visibility is not the copy's business
}
