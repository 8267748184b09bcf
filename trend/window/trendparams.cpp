/*
 * Carries a trend window's counts, times, cursors and pen settings between its live data, a flat
 * record and a fixed-size byte block. Saving runs Take and then toBytes; restoring runs fromBytes,
 * then Plausible, then PutBack. The order matters on the way back, since fromBytes checks nothing
 * but the length and PutBack writes whatever the record holds. Window data counts most pairs from
 * 1 and the record counts them from 0, so both directions shift the index. Take and fromBytes fill
 * a local record first, so a failure leaves the object as it was.
 */
#include "trend/window/trendparams.h"

#include "platform/grid/valuetext.h"
#include "platform/le.h"
#include "trend/window/circular.h"

#include <algorithm>
#include <cmath>

namespace {

// Exclusive bound for the record count; divided by 360 it also caps the turns of a window that is
// not circular, at 10,000.
constexpr int32_t kRecordLimit = 3600000;

// Visits the elements in index order and by reference, which fromBytes relies on to fill an array
// straight from the byte stream.
template <class T, size_t N, class F> void each(std::array<T, N>& a, F f)
{
    for (T& v : a)
        f(v);
}

} // namespace

// The sequence is the file format and must match fromBytes step for step. The fields before the
// pens take 78 bytes, the 373 pens 36 bytes each (13,428) and the last four fields 8, together the
// 13,514 of kSize.
QByteArray TrendParameterRecord::toBytes() const
{
    platform::LeWriter w;
    w.i32(RecordCount);
    w.i32(CalcRange[0]);
    w.i32(CalcRange[1]);
    w.i32(MarkerPos[0]);
    w.i32(MarkerPos[1]);
    w.i16(MarkerAutoCalc);
    w.i16(CalcLineSetting[0]);
    w.i16(CalcLineSetting[1]);
    w.i16(ChannelCount);
    w.i16(SourceChannelCount);
    w.i32(SampleInterval);
    w.f64(StartTime);
    w.i16(StartMsec);
    w.i32(XLabelSpacing);
    w.i32(XTickSpacing);
    w.i16(GroupInUse);
    w.i16(BarPanelPosition);
    w.i16(ActionToolActive);
    w.i16(XGridVisible);
    w.i16(MarkerViewOpen);
    w.i32(TurnCount);
    w.i32(CurrentTurn);
    w.i32(DisplayRange[0]);
    w.i32(DisplayRange[1]);
    for (int32_t v : PenOn)
        w.i32(v);
    // Stored array by array, not pen by pen: all of SourceA comes first, then all of Operator,
    // then all of SourceB.
    for (const auto* a : {&SourceA, &Operator, &SourceB})
        for (int16_t v : *a)
            w.i16(v);
    for (const auto* a : {&Constant, &ScaleLow, &ScaleHigh})
        for (double v : *a)
            w.f64(v);
    for (int16_t v : Decimals)
        w.i16(v);
    w.i16(ScrollScale);
    w.i16(YAxisChannel[0]);
    w.i16(YAxisChannel[1]);
    w.i16(YAxisMode);
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

bool TrendParameterRecord::fromBytes(const QByteArray& data)
{
    // A longer block is refused as well, unlike in the backup records, which accept extra bytes.
    if (data.size() != kSize)
        return false;
    platform::LeReader r({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())});
    TrendParameterRecord p;
    p.RecordCount = r.i32();
    p.CalcRange[0] = r.i32();
    p.CalcRange[1] = r.i32();
    p.MarkerPos[0] = r.i32();
    p.MarkerPos[1] = r.i32();
    p.MarkerAutoCalc = r.i16();
    p.CalcLineSetting[0] = r.i16();
    p.CalcLineSetting[1] = r.i16();
    p.ChannelCount = r.i16();
    p.SourceChannelCount = r.i16();
    p.SampleInterval = r.i32();
    p.StartTime = r.f64();
    p.StartMsec = r.i16();
    p.XLabelSpacing = r.i32();
    p.XTickSpacing = r.i32();
    p.GroupInUse = r.i16();
    p.BarPanelPosition = r.i16();
    p.ActionToolActive = r.i16();
    p.XGridVisible = r.i16();
    p.MarkerViewOpen = r.i16();
    p.TurnCount = r.i32();
    p.CurrentTurn = r.i32();
    p.DisplayRange[0] = r.i32();
    p.DisplayRange[1] = r.i32();
    each(p.PenOn, [&](int32_t& v) { v = r.i32(); });
    for (auto* a : {&p.SourceA, &p.Operator, &p.SourceB})
        each(*a, [&](int16_t& v) { v = r.i16(); });
    for (auto* a : {&p.Constant, &p.ScaleLow, &p.ScaleHigh})
        each(*a, [&](double& v) { v = r.f64(); });
    each(p.Decimals, [&](int16_t& v) { v = r.i16(); });
    p.ScrollScale = r.i16();
    p.YAxisChannel[0] = r.i16();
    p.YAxisChannel[1] = r.i16();
    p.YAxisMode = r.i16();
    *this = p;
    return true;
}

// Scale texts become numbers here, read with the separator passed in, so the stored record does
// not depend on the decimal separator in use.
bool TrendParameterRecord::Take(const TrendWindowData& d, QChar sep, int* badPen)
{
    TrendParameterRecord p;
    p.RecordCount = d.RecordCount;
    p.CalcRange = {d.CalcRange[1], d.CalcRange[2]};
    p.MarkerPos = {d.MarkerPos[1], d.MarkerPos[2]};
    p.MarkerAutoCalc = d.MarkerAutoCalc;
    p.CalcLineSetting = {d.CalcLineSetting[1], d.CalcLineSetting[2]};
    p.ChannelCount = d.ChannelCount;
    p.SourceChannelCount = d.SourceChannelCount;
    p.SampleInterval = d.SampleInterval;
    p.StartTime = d.StartTime;
    p.StartMsec = d.StartMsec;
    p.XLabelSpacing = d.XLabelSpacing;
    p.XTickSpacing = d.XTickSpacing;
    // The group flag sits in the global window table, not in d; a window number outside the table
    // leaves it at 0.
    if (d.WindowNo >= 1 && d.WindowNo <= kWindowCount)
        p.GroupInUse = G.Windows[d.WindowNo].GroupInUse;
    p.BarPanelPosition = d.BarPanelPosition;
    p.ActionToolActive = d.ActionToolActive;
    p.XGridVisible = d.XGridVisible;
    p.MarkerViewOpen = d.MarkerViewOpen;
    p.TurnCount = d.TurnCount;
    p.CurrentTurn = d.CurrentTurn;
    p.DisplayRange = d.DisplayRange;
    const PenSettingsRecord& pen = d.PenSettings;
    // Starts at 1, so pen 0 keeps the zeros of the fresh record.
    for (int i = 1; i <= kPenCount; ++i) {
        const auto k = size_t(i);
        p.PenOn[k] = pen.PenOn[k];
        p.SourceA[k] = pen.SourceA[k];
        p.Operator[k] = pen.Operator[k];
        p.SourceB[k] = pen.SourceB[k];
        p.Constant[k] = pen.Constant[k];
        p.Decimals[k] = pen.Decimals[k];
        if (!platform::valuetext::parseNumber(pen.ScaleLow[k], p.ScaleLow[k], sep)
            || !platform::valuetext::parseNumber(pen.ScaleHigh[k], p.ScaleHigh[k], sep)) {
            // Set only on failure, so the caller should read it only when Take returns false.
            if (badPen)
                *badPen = i;
            return false;
        }
    }
    p.ScrollScale = d.ScrollScale;
    p.YAxisChannel = {d.YAxisChannel[1], d.YAxisChannel[2]};
    p.YAxisMode = d.YAxisMode;
    *this = p;
    return true;
}

namespace {
constexpr double kFirstAutomationDay = -657434; // 100-01-01
constexpr double kLastAutomationDay = 2958465;  // 9999-12-31
} // namespace

bool TrendParameterRecord::Plausible(bool circular) const
{
    // Comparing in 64 bits lets 16-bit and 32-bit fields share one test without narrowing.
    auto in = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
    const int32_t turns = ScrollTM::GetTurnCount(RecordCount);
    if (!in(RecordCount, 0, kRecordLimit - 1) || !in(ChannelCount, 0, kPenCount)
        || !in(SourceChannelCount, 0, kPenCount))
        return false;
    // A circular view must hold exactly the turns that its record count yields; otherwise the
    // count only has to stay within the general cap.
    if (circular ? TurnCount != turns : !in(TurnCount, 0, kRecordLimit / 360))
        return false;
    // The lower limit of 1 for the top lets a view without turns still hold 0 or 1 as its current
    // turn.
    if (!in(CurrentTurn, 0, std::max(TurnCount, 1)))
        return false;
    // The end value RecordCount itself is allowed, and with no records all six positions must be
    // 0. The order within a pair is not tested.
    for (int32_t v : {CalcRange[0], CalcRange[1], MarkerPos[0], MarkerPos[1], DisplayRange[0], DisplayRange[1]})
        if (!in(v, 0, RecordCount))
            return false;
    // A record is one sampling interval (never 0, which would draw the base chart), and the
    // start a date the time axis can show: years 100 to 9999 as automation dates.
    if (!in(SampleInterval, 1, INT32_MAX) || !std::isfinite(StartTime) || StartTime < kFirstAutomationDay
        || StartTime >= kLastAutomationDay + 1 || !in(StartMsec, 0, 999))
        return false;
    // A window keeps its first Y channels 1 and 2 until the user picks others, whatever its
    // channel count. The Y axis is single (0) or in percent of each pen's scale (-1: the double
    // and multi-scale types).
    const int yTop = std::max<int>(ChannelCount, 2);
    // With one channel, yTop is still 2, so the initial pair 1 and 2 passes; with 12 channels the
    // numbers may go up to 12.
    if (!in(BarPanelPosition, 0, 4) || !in(YAxisChannel[0], 0, yTop) || !in(YAxisChannel[1], 0, yTop)
        || !in(YAxisMode, -1, 0) || !in(ScrollScale, 0, 32767))
        return false;
    // Pen 0 is tested along with the rest; the zeros Take leaves there pass. The source limits
    // keep channel references within 0 to kPenCount.
    for (int i = 0; i < kPens; ++i) {
        const auto k = size_t(i);
        if (!in(PenOn[k], 0, 1) || !in(SourceA[k], 0, kPenCount) || !in(SourceB[k], 0, kPenCount)
            || !in(Operator[k], 0, 1) || !in(Decimals[k], 0, platform::valuetext::kMostDecimals) || !std::isfinite(Constant[k])
            || std::isnan(ScaleLow[k]) || std::isnan(ScaleHigh[k]))
            return false;
    }
    return true;
}

// Pen 0 of the window is left as it is. The separator may differ from the one used in Take,
// because the texts are made anew from the numbers; a scale typed as 1.50 therefore need not
// return in the same spelling.
void TrendParameterRecord::PutBack(TrendWindowData& d, QChar sep) const
{
    d.BarPanelPosition = BarPanelPosition;
    d.TurnCount = TurnCount;
    d.CurrentTurn = CurrentTurn;
    d.SampleInterval = SampleInterval;
    d.MarkerAutoCalc = MarkerAutoCalc;
    d.CalcLineSetting[1] = CalcLineSetting[0];
    d.CalcLineSetting[2] = CalcLineSetting[1];
    d.CalcRange[1] = CalcRange[0];
    d.CalcRange[2] = CalcRange[1];
    d.MarkerPos[1] = MarkerPos[0];
    d.MarkerPos[2] = MarkerPos[1];
    d.MarkerViewOpen = 0;
    d.DataListOpen = 0;
    d.SourceChannelCount = SourceChannelCount;
    d.DisplayRange = DisplayRange;
    d.StartTime = StartTime;
    d.StartMsec = StartMsec;
    d.XTickSpacing = XTickSpacing;
    d.XLabelSpacing = XLabelSpacing;
    d.RecordCount = RecordCount;
    d.ChannelCount = ChannelCount;
    d.XGridVisible = XGridVisible;
    PenSettingsRecord& pen = d.PenSettings;
    for (int i = 1; i <= kPenCount; ++i) {
        const auto k = size_t(i);
        pen.PenOn[k] = PenOn[k];
        pen.SourceA[k] = SourceA[k];
        pen.Operator[k] = Operator[k];
        pen.SourceB[k] = SourceB[k];
        pen.Constant[k] = Constant[k];
        pen.ScaleLow[k] = platform::valuetext::generalText(ScaleLow[k], sep);
        pen.ScaleHigh[k] = platform::valuetext::generalText(ScaleHigh[k], sep);
        pen.Decimals[k] = Decimals[k];
    }
    d.ScrollScale = ScrollScale;
    d.YAxisChannel[1] = YAxisChannel[0];
    d.YAxisChannel[2] = YAxisChannel[1];
    d.YAxisMode = YAxisMode;
}
