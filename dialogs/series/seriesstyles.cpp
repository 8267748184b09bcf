/*
 * Translates between the styles of chart series, alarm-point marks and cursor lines and the list
 * entries a dialog shows for them, and takes and restores snapshots for undo. ReadSeriesStyles
 * gives the entries that RestoreSeriesStyle can write back, and SaveUndoCopy and RestoreUndoCopy
 * do the same for the alarm-point table. ApplySeriesStyle is the way from a shown row to a series.
 * The functions hold no state, so the caller keeps the snapshots.
 */
#include "dialogs/series/seriesstyles.h"

#include "platform/chart/chart2d.h"
#include "trend/window/circular.h"

#include <algorithm>
#include <array>

namespace seriesstyle {

namespace {
constexpr std::array<int, 11> kShapes = {1, 2, 3, 4, 5, 6, 10, 11, 14, 15, 17};
constexpr std::array<int, 3> kPatterns = {2, 3, 6};
constexpr int kAlarmShapes = 10; // the shape list without the picture symbol

// An unknown code falls back to entry 0, so a list has something to show: shape 7 reads as entry
// 0, which writes back as code 1. `count` must not exceed the size of `codes`, as it alone bounds
// the loop.
template <class A>
int indexOf(const A& codes, int code, int count)
{
    for (int i = 0; i < count; ++i)
        if (codes[size_t(i)] == code)
            return i;
    return 0;
}
} // namespace

int16_t DrawKindOf(int linePattern, int symbolShape)
{
    const bool line = linePattern != chart::LineNone, symbol = symbolShape != chart::SymbolNone;
    // Line counts 1 and symbol 2, so a series with both gives 3; the kind tests below take it
    // apart again.
    return int16_t((line ? 1 : 0) + (symbol ? 2 : 0));
}

int ShapeToListIndex(int shape) { return indexOf(kShapes, shape, int(kShapes.size())); }
int ListIndexToShape(int index) { return index >= 0 && index < int(kShapes.size()) ? kShapes[size_t(index)] : 1; }
int PatternToListIndex(int pattern) { return indexOf(kPatterns, pattern, int(kPatterns.size())); }
int ListIndexToPattern(int index) { return index >= 0 && index < int(kPatterns.size()) ? kPatterns[size_t(index)] : 2; }

std::vector<SeriesStyleEntry> ReadSeriesStyles(const chart::Chart2D& trend, int channels)
{
    std::vector<SeriesStyleEntry> out;
    out.reserve(size_t(std::max(channels, 0)));
    for (int i = 1; i <= channels; ++i) {
        const chart::ChartSeries& s = trend.series(i);
        SeriesStyleEntry e;
        e.LineColor = s.line().color;
        e.LineWidth = int16_t(s.line().width);
        e.LinePattern = int16_t(s.line().pattern);
        e.SymbolColor = s.symbol().color;
        e.SymbolSize = int16_t(s.symbol().size);
        e.SymbolShape = int16_t(s.symbol().shape);
        e.DrawKind = DrawKindOf(e.LinePattern, e.SymbolShape);
        out.push_back(e);
    }
    return out;
}

void ApplySeriesStyle(chart::ChartSeries& s, const SeriesStyleRow& row)
{
    const bool line = row.Kind == 1 || row.Kind == 3, symbol = row.Kind == 2 || row.Kind == 3;
    // Starting from the current style keeps the colour and width of a line that is switched off,
    // since only its pattern changes; the symbol below works the same way.
    chart::LineStyle l = s.line();
    l.pattern = line ? ListIndexToPattern(row.PatternIndex) : int(chart::LineNone);
    if (line) {
        l.color = row.LineColor;
        l.width = std::clamp(row.LineWidth, 1, 20);
    }
    chart::SymbolStyle y = s.symbol();
    y.shape = symbol ? ListIndexToShape(row.ShapeIndex) : int(chart::SymbolNone);
    if (symbol) {
        y.color = row.SymbolColor;
        y.size = std::clamp(row.SymbolSize, 0, 20);
    }
    s.setLine(l);
    s.setSymbol(y);
}

void RestoreSeriesStyle(chart::ChartSeries& s, const SeriesStyleEntry& e)
{
    const bool line = e.DrawKind == 1 || e.DrawKind == 3, symbol = e.DrawKind == 2 || e.DrawKind == 3;
    // Unlike ApplySeriesStyle this builds the style from the entry alone and does not clamp, so
    // colour, width and size return as they were read.
    s.setLine({line ? int(e.LinePattern) : int(chart::LineNone), e.LineColor, e.LineWidth});
    s.setSymbol({symbol ? int(e.SymbolShape) : int(chart::SymbolNone), e.SymbolColor, e.SymbolSize});
}

int AlarmShapeToListIndex(int shape) { return indexOf(kShapes, shape, kAlarmShapes); }
int AlarmListIndexToShape(int index) { return index >= 0 && index < kAlarmShapes ? kShapes[size_t(index)] : 1; }

AlarmPointUndoCopy SaveUndoCopy(const chartsetup::AlarmPointStyleTable& t, int16_t showPoints, int levels,
                                int channels)
{
    AlarmPointUndoCopy u;
    u.Levels = std::clamp(levels, 0, chartsetup::kAlarmStyleLevels);
    u.Channels = std::clamp(channels, 0, chartsetup::kPens);
    u.Entries.reserve(size_t(u.Levels * u.Channels));
    for (int L = 1; L <= u.Levels; ++L)
        for (int c = 1; c <= u.Channels; ++c)
            u.Entries.push_back(t.at(L, c));
    u.UndoShowPoints = showPoints;
    return u;
}

void RestoreUndoCopy(const AlarmPointUndoCopy& u, chartsetup::AlarmPointStyleTable& t, int16_t& showPoints)
{
    // Entries are read in the order SaveUndoCopy pushed them, level by level: with 3 channels,
    // level 2 channel 1 is entry 3.
    size_t k = 0;
    for (int L = 1; L <= u.Levels; ++L)
        for (int c = 1; c <= u.Channels; ++c)
            t.at(L, c) = u.Entries[k++];
    showPoints = u.UndoShowPoints;
}

int CursorPatternFromIndex(int index)
{
    switch (index) {
    case 1: return 4;
    case 2: return 6;
    default: return 2;
    }
}

int CursorPatternIndex(int code)
{
    // Codes 2, 4 and 6 are the list's entries; the odd dashes in between have none.
    return code == 4 ? 1 : code == 6 ? 2 : 0;
}

int16_t CursorDisplayState(int16_t state, bool circular, int32_t turn, int32_t position)
{
    if (!circular)
        return state;
    // A position below 1 is settled before RecordInTurn is asked, so a cursor not placed yet gets
    // 2.
    return position >= 1 && ScrollTM::RecordInTurn(position, turn) ? state : int16_t(2);
}

} // namespace seriesstyle
