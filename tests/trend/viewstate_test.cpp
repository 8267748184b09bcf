// The view-state member of a saved view: its fields at their offsets in 3,732 bytes, a round
// trip through the time axis's state, and the checks a restored record must pass.
#include "platform/le.h"
#include "trend/window/viewstate.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Reads a little-endian 32-bit integer straight from the record, so the offset checks do not
// depend on fromBytes(). The caller must leave four bytes after off: the span is built without a
// look at b's size.
int32_t i32At(const QByteArray& b, int off)
{
    return platform::LeReader({reinterpret_cast<const uint8_t*>(b.constData()) + off, 4}).i32();
}
int16_t i16At(const QByteArray& b, int off)
{
    return platform::LeReader({reinterpret_cast<const uint8_t*>(b.constData()) + off, 2}).i16();
}
double f64At(const QByteArray& b, int off)
{
    return platform::LeReader({reinterpret_cast<const uint8_t*>(b.constData()) + off, 8}).f64();
}

// A view of 2,000 records at zoom level 3.
ViewStateRecord sample()
{
    // Four zoom levels, 0 to 3, each with a first and last record and a lower and upper Y. The
    // numbers differ between levels, so a mixed-up level or column shows in the offset checks.
    // Plausible() must accept the result as it stands, because the spoiled cases below each start
    // from it.
    trend::TimeAxisState st;
    st.StoreLevel(0, 1, 2000, 0, 100);
    st.StoreLevel(1, 100, 1500, 5, 95);
    st.StoreLevel(2, 200, 900, 10, 90);
    st.StoreLevel(3, 300, 400, -2.5, 60.25);
    st.ZoomLevel = 3;
    st.ShownFirst = 300;
    st.ShownLast = 400;
    st.ZoomBackEnabled = st.ZoomResetEnabled = true;
    ViewStateRecord v;
    v.TakeZoom(st);
    v.ZoomHistoryFull = -1;
    v.CursorModeA = 2;
    v.CurrentRevolution = 4;
    v.TimeScroll = {1900, 1, 100, 10, 300};
    v.TimeScrollVisible = -1;
    v.BarPanelKind = 1;
    v.ComboIndex = 2;
    v.AllowBatchToggle = -1;
    v.BandButton = 1; // a band in progress
    return v;
}

} // namespace

TEST(ViewState, FieldsLieAtTheirOffsets)
{
    const ViewStateRecord v = sample();
    const QByteArray b = v.toBytes();
    ASSERT_EQ(b.size(), ViewStateRecord::kSize);
    EXPECT_EQ(i16At(b, 0), -1);
    // The ranges form a grid of 101 levels by 3 columns with the level running fastest. Level 3,
    // column 1 is element 3 + 101 = 104, at byte 2 + 4 * 104 = 418. The 303 elements take 1,212
    // bytes, which puts the zoom level at 1214.
    EXPECT_EQ(i32At(b, 2 + 4 * (3 + 101 * 1)), 300); // (L 3, first)
    EXPECT_EQ(i32At(b, 2 + 4 * (0 + 101 * 2)), 2000); // (L 0, last)
    EXPECT_EQ(i16At(b, 1214), 3);
    EXPECT_EQ(i32At(b, 1218), 1);
    EXPECT_EQ(i32At(b, 1228), 300);
    EXPECT_EQ(i32At(b, 1232), 400);
    EXPECT_EQ(i16At(b, 1238), 2);
    // The Y ranges use the same level-first order in 8-byte doubles: element 104 lies at 1244 +
    // 832 = 2076. The grid ends at 1244 + 2424 = 3668, just where the band button follows.
    EXPECT_EQ(f64At(b, 1244 + 8 * (3 + 101 * 1)), -2.5);
    EXPECT_EQ(f64At(b, 1244 + 8 * (3 + 101 * 2)), 60.25);
    EXPECT_EQ(i16At(b, 3668), 0); // a rubber band is never saved
    EXPECT_EQ(i32At(b, 3670), 4);
    EXPECT_EQ(i32At(b, 3674), 1900);
    EXPECT_EQ(i32At(b, 3690), 300);
    EXPECT_EQ(i16At(b, 3694), -1);
    EXPECT_EQ(i16At(b, 3722), 1);
    EXPECT_EQ(i16At(b, 3724), -1);
    EXPECT_EQ(i16At(b, 3728), 2);
    EXPECT_EQ(i16At(b, 3730), -1);

    ViewStateRecord back;
    ASSERT_TRUE(back.fromBytes(b));
    ViewStateRecord expected = v;
    // toBytes() wrote 0 for the band in progress, so this one field differs from v after the round
    // trip.
    expected.BandButton = 0;
    EXPECT_EQ(back, expected);
    // The length must match exactly: one byte short and one byte over are both refused.
    EXPECT_FALSE(back.fromBytes(b.left(3731)));
    EXPECT_FALSE(back.fromBytes(b + QByteArray(1, '\0')));

    // The zoom history goes back to the time axis: level 3 zooms back through 2 and 1.
    trend::TimeAxisState st;
    // PutZoom() is the counterpart of TakeZoom(). The lower levels have to come back too, not just
    // the current one, and ZoomHistoryFull returns as ZoomLimitReached.
    back.PutZoom(st);
    EXPECT_EQ(st.ZoomLevel, 3);
    EXPECT_TRUE(st.ZoomBackEnabled);
    EXPECT_EQ(st.Range(2, 1), 200);
    EXPECT_EQ(st.Axis(1, 2), 95);
    EXPECT_EQ(st.ZoomLimitReached, -1);
}

TEST(ViewState, ARestoredRecordMustFitTheView)
{
    // The arguments are the limits of the view being restored: 2,000 records, 6 revolutions and 4
    // combo entries.
    EXPECT_TRUE(sample().Plausible(2000, 6, 4));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each case spoils one field of a fresh sample(), so a refusal can come from that field alone.
    // The limits are tight: last record 2001 of 2000, or level 1 starting at 1600 and ending at
    // 1500. The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* name;
        void (*spoil)(ViewStateRecord&);
    } cases[] = {
        {"level 101", [](ViewStateRecord& v) { v.ZoomLevel = 101; }},
        {"level -1", [](ViewStateRecord& v) { v.ZoomLevel = -1; }},
        {"range past the data", [](ViewStateRecord& v) { v.ZoomRanges[size_t(trend::TimeAxisState::StackIndex(2, 2))] = 2001; }},
        {"range backwards", [](ViewStateRecord& v) { v.ZoomRanges[size_t(trend::TimeAxisState::StackIndex(1, 1))] = 1600; }},
        {"infinite Y", [](ViewStateRecord& v) { v.ZoomYRanges[size_t(trend::TimeAxisState::StackIndex(3, 2))] = INFINITY; }},
        {"no record factor", [](ViewStateRecord& v) { v.RecordFactor = 0; }},
        {"revolution 7 of 6", [](ViewStateRecord& v) { v.CurrentRevolution = 7; }},
        {"scroll value beyond 16 bits", [](ViewStateRecord& v) { v.TimeScroll.Max = 40000; }},
        {"combo entry 4 of 4", [](ViewStateRecord& v) { v.ComboIndex = 4; }},
        {"bar panel kind 99", [](ViewStateRecord& v) { v.BarPanelKind = 99; }},
        {"bar panel kind -1", [](ViewStateRecord& v) { v.BarPanelKind = -1; }},
        {"shown span past the data", [](ViewStateRecord& v) { v.ShownLast = 2001; }},
        {"shown span backwards", [](ViewStateRecord& v) { v.ShownFirst = 401; }},
        {"scroll bar shown 2", [](ViewStateRecord& v) { v.TimeScrollVisible = 2; }},
        {"zoom back enabled 7", [](ViewStateRecord& v) { v.ZoomBackEnabled = 7; }},
    };
    for (const auto& c : cases) {
        ViewStateRecord v = sample();
        c.spoil(v);
        EXPECT_FALSE(v.Plausible(2000, 6, 4)) << c.name;
    }
    ViewStateRecord v = sample();
    // NaN compares false with any number, so a test for a lower bound above the upper one would
    // not catch it.
    v.ZoomYRanges[size_t(trend::TimeAxisState::StackIndex(0, 1))] = nan;
    EXPECT_FALSE(v.Plausible(2000, 6, 4));
    // Levels above the current one are not looked at.
    v = sample();
    // The current level is 3, so the impossible last record at level 50 must not cause a refusal.
    v.ZoomRanges[size_t(trend::TimeAxisState::StackIndex(50, 2))] = 99999;
    EXPECT_TRUE(v.Plausible(2000, 6, 4));
}
