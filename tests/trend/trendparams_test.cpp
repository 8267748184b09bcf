// The per-window arrays member of a saved view: fields at their offsets in 13,514 bytes, pens
// with scales as numbers (an unset "1e308" coming back in its general form, a decimal comma kept),
// and the checks a restored record must pass before any of it reaches the window.
#include "platform/le.h"
#include "trend/window/trendparams.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

// Checks the record that carries a trend window's arrays into and out of a saved view. Take copies
// the window data and parses the pen scales with the given decimal separator, toBytes and
// fromBytes convert the record, Plausible judges it, and PutBack writes it into another window's
// data. The at template reads one little-endian value at a byte offset, as 16-bit, double or
// 32-bit by the type asked for, and expects offset plus size to lie within the array.
template <class T> T at(const QByteArray& b, int off)
{
    platform::LeReader r({reinterpret_cast<const uint8_t*>(b.constData()) + off, sizeof(T)});
    if constexpr (sizeof(T) == 2)
        return T(r.i16());
    else if constexpr (std::is_same_v<T, double>)
        return r.f64();
    else
        return T(r.i32());
}

// Gives data consistent enough to pass Plausible in circular display: 720 records, two
// revolutions, positions up to 720 and three channels. The other pens keep the unset scales, so
// pen 1's values stand out from them.
std::unique_ptr<TrendWindowData> window()
{
    auto d = std::make_unique<TrendWindowData>();
    d->RecordCount = 720;
    d->ChannelCount = 3;
    d->SourceChannelCount = 3;
    d->SampleInterval = 1000;
    d->StartTime = 45658.25;
    d->StartMsec = 500;
    d->MarkerPos = {0, 361, 720};
    d->TurnCount = 2;
    d->CurrentTurn = 2;
    d->DisplayRange = {0, 719};
    d->ScrollScale = 720;
    d->YAxisChannel = {0, 2, 3};
    d->MarkerViewOpen = -1;
    d->DataListOpen = -1;
    for (int p = 1; p <= kPenCount; ++p) {
        d->PenSettings.ScaleLow[size_t(p)] = QStringLiteral("1e308");
        d->PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("-1e308");
    }
    d->PenSettings.PenOn[1] = 1;
    d->PenSettings.SourceA[1] = 1;
    d->PenSettings.Constant[1] = 2.5;
    d->PenSettings.ScaleLow[1] = QStringLiteral("-12,5");
    d->PenSettings.ScaleHigh[1] = QStringLiteral("100");
    d->PenSettings.Decimals[372] = 3;
    return d;
}

} // namespace

TEST(TrendParams, FieldsLieAtTheirOffsets)
{
    auto d = window();
    TrendParameterRecord p;
    ASSERT_TRUE(p.Take(*d, u','));
    const QByteArray b = p.toBytes();
    ASSERT_EQ(b.size(), TrendParameterRecord::kSize);
    EXPECT_EQ(at<int32_t>(b, 0), 720);
    EXPECT_EQ(at<int32_t>(b, 12), 361);
    EXPECT_EQ(at<int32_t>(b, 16), 720);
    EXPECT_EQ(at<int16_t>(b, 26), 3);
    EXPECT_EQ(at<int32_t>(b, 30), 1000);
    EXPECT_EQ(at<double>(b, 34), 45658.25);
    EXPECT_EQ(at<int16_t>(b, 42), 500);
    EXPECT_EQ(at<int16_t>(b, 60), -1);
    EXPECT_EQ(at<int32_t>(b, 62), 2);
    EXPECT_EQ(at<int32_t>(b, 74), 719);
    // 78 starts the first pen array. Each array has 373 slots, pen 0 included: 78 + 373 * 4 = 1570
    // for the next one, and the double arrays lie 373 * 8 = 2984 bytes apart, at 3808, 6792 and
    // 9776.
    EXPECT_EQ(at<int32_t>(b, 78), 0); // pen 0 is written as zeros
    EXPECT_EQ(at<int32_t>(b, 78 + 4), 1);
    EXPECT_EQ(at<int16_t>(b, 1570 + 2), 1);
    EXPECT_EQ(at<double>(b, 3808 + 8), 2.5);
    EXPECT_EQ(at<double>(b, 6792 + 8), -12.5);
    EXPECT_EQ(at<double>(b, 6792 + 16), 1e308);
    EXPECT_EQ(at<double>(b, 9776 + 8), 100);
    EXPECT_EQ(at<int16_t>(b, 12760 + 2 * 372), 3);
    EXPECT_EQ(at<int16_t>(b, 13506), 720);
    // The Y channels are written from element 1 on, so the 2 and 3 of {0, 2, 3} follow the scroll
    // scale directly.
    EXPECT_EQ(at<int16_t>(b, 13508), 2);
    EXPECT_EQ(at<int16_t>(b, 13510), 3);

    TrendParameterRecord back;
    ASSERT_TRUE(back.fromBytes(b));
    EXPECT_EQ(back, p);
    // One byte short is refused. The record must keep its earlier fields, because the lines below
    // still judge it and put it back.
    EXPECT_FALSE(back.fromBytes(b.left(13513)));
    ASSERT_TRUE(back.Plausible(true));

    TrendWindowData other;
    other.ActionToolActive = -1;
    back.PutBack(other, u',');
    EXPECT_EQ(other.RecordCount, 720);
    EXPECT_EQ(other.MarkerPos[1], 361);
    // The text was stored as the number -12.5 and returns with the separator given to PutBack,
    // here a comma again.
    EXPECT_EQ(other.PenSettings.ScaleLow[1], QStringLiteral("-12,5"));
    EXPECT_EQ(other.PenSettings.ScaleLow[2], QStringLiteral("1E+308"));
    EXPECT_EQ(other.PenSettings.ScaleHigh[2], QStringLiteral("-1E+308"));
    EXPECT_EQ(other.PenSettings.Decimals[372], 3);
    // The source window had both views open (-1), yet the restored data has them closed.
    EXPECT_EQ(other.MarkerViewOpen, 0);
    EXPECT_EQ(other.DataListOpen, 0);
    EXPECT_EQ(other.ActionToolActive, -1); // never restored
    EXPECT_EQ(other.YAxisChannel[2], 3);

    // A scale text that is no number fails the save, naming the pen.
    d->PenSettings.ScaleHigh[7] = QStringLiteral("abc");
    int bad = 0;
    EXPECT_FALSE(p.Take(*d, u',', &bad));
    EXPECT_EQ(bad, 7);
}

TEST(TrendParams, ARestoredRecordMustFitItsView)
{
    auto d = window();
    // Replaces the comma text from window(), because this test hands a decimal point to Take.
    d->PenSettings.ScaleLow[1] = QStringLiteral("0");
    TrendParameterRecord good;
    ASSERT_TRUE(good.Take(*d, u'.'));
    ASSERT_TRUE(good.Plausible(true));
    // Each case spoils one field of a good record, so a refusal has just that cause. The
    // revolution count is matched against the records in circular display alone, so that case
    // passes true; the others pass false to show that their rules hold without it. Position 720 of
    // 720 records is still good, 721 is not.
    const struct {
        const char* name;
        void (*spoil)(TrendParameterRecord&);
        bool circular;
    } cases[] = {
        {"373 channels", [](TrendParameterRecord& p) { p.ChannelCount = 373; }, false},
        {"3,600,000 records", [](TrendParameterRecord& p) { p.RecordCount = 3600000; }, false},
        {"revolutions of other records", [](TrendParameterRecord& p) { p.TurnCount = 3; }, true},
        {"revolution 3 of 2", [](TrendParameterRecord& p) { p.CurrentTurn = 3; }, false},
        {"cursor past the data", [](TrendParameterRecord& p) { p.MarkerPos[1] = 721; }, false},
        {"negative display range", [](TrendParameterRecord& p) { p.DisplayRange[0] = -1; }, false},
        {"Y channel 4 of 3", [](TrendParameterRecord& p) { p.YAxisChannel[0] = 4; }, false},
        {"pen source 400", [](TrendParameterRecord& p) { p.SourceA[5] = 400; }, false},
        {"NaN scale", [](TrendParameterRecord& p) { p.ScaleHigh[9] = NAN; }, false},
        {"milliseconds 1000", [](TrendParameterRecord& p) { p.StartMsec = 1000; }, false},
        {"panel position 5", [](TrendParameterRecord& p) { p.BarPanelPosition = 5; }, false},
        {"sampling interval 0", [](TrendParameterRecord& p) { p.SampleInterval = 0; }, false},
        {"start 1e308", [](TrendParameterRecord& p) { p.StartTime = 1e308; }, false},
        {"start before the year 100", [](TrendParameterRecord& p) { p.StartTime = -700000; }, false},
        {"start after 9999", [](TrendParameterRecord& p) { p.StartTime = 2958466.5; }, false},
        {"Y axis mode 1", [](TrendParameterRecord& p) { p.YAxisMode = 1; }, false},
        {"Y axis mode -2", [](TrendParameterRecord& p) { p.YAxisMode = -2; }, false},
    };
    for (const auto& c : cases) {
        TrendParameterRecord p = good;
        c.spoil(p);
        EXPECT_FALSE(p.Plausible(c.circular)) << c.name;
    }
    // A window of one channel keeps its first Y channels 1 and 2, as every window starts.
    TrendParameterRecord one = good;
    // The pair 1 and 2 is let through although the record has a single channel; a second channel
    // of 3 gets no such exception.
    one.ChannelCount = 1;
    one.YAxisChannel = {1, 2};
    EXPECT_TRUE(one.Plausible(true));
    one.YAxisChannel = {1, 3};
    EXPECT_FALSE(one.Plausible(true));
    // The single axis (0) and the double and multi-scale types (-1, every pen in percent of its
    // scale) are what the program writes.
    for (int16_t mode : {0, -1}) {
        TrendParameterRecord m = good;
        m.YAxisMode = mode;
        EXPECT_TRUE(m.Plausible(false)) << mode;
        EXPECT_TRUE(m.Plausible(true)) << mode;
    }
    // Out of circular display an older revolution count is no fault.
    TrendParameterRecord p = good;
    // In circular display a count that does not match is refused, as the case with three
    // revolutions shows.
    p.TurnCount = 5;
    EXPECT_TRUE(p.Plausible(false));
}
