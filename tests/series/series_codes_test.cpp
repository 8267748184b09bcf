// The series dialogs' code maps, the alarm-point undo copy, the cursor lines' revolution test and
// the bar panel's content list, without windows.
#include "annotations/barpanel.h"
#include "dialogs/series/seriesstyles.h"
#include "platform/chart/chart2d.h"

#include <gtest/gtest.h>

using namespace seriesstyle;

TEST(SeriesCodes, ShapeAndPatternListsMapBothWaysAndUnknownCodesFallBack)
{
    // The codes have gaps, so a list position is not the code: entry 5 is code 6, but entry 6 is
    // code 10 and entry 10 is code 17.
    const int shapes[11] = {1, 2, 3, 4, 5, 6, 10, 11, 14, 15, 17};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(ShapeToListIndex(shapes[i]), i);
        EXPECT_EQ(ListIndexToShape(i), shapes[i]);
    }
    // An unknown code reads as entry 0 and an unknown index writes code 1, the same pair that
    // stands for no symbol.
    for (int code : {0, 7, 8, 9, 12, 13, 16, 18, -1})
        EXPECT_EQ(ShapeToListIndex(code), 0) << code;
    for (int index : {-1, 11, 40})
        EXPECT_EQ(ListIndexToShape(index), 1) << index;
    // The alarm-point list has no picture symbol.
    EXPECT_EQ(AlarmShapeToListIndex(17), 0);
    EXPECT_EQ(AlarmShapeToListIndex(15), 9);
    // Index 10 is code 17 in the series list but lies past the end of this one, so it falls back
    // to 1.
    EXPECT_EQ(AlarmListIndexToShape(10), 1);
    EXPECT_EQ(AlarmListIndexToShape(6), 10);

    const int patterns[3] = {2, 3, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PatternToListIndex(patterns[i]), i);
        EXPECT_EQ(ListIndexToPattern(i), patterns[i]);
    }
    // Pattern 1, no line, has no entry: it reads as entry 0, which writes back 2. The off state
    // therefore has to travel in the kind.
    for (int code : {1, 4, 5, 7})
        EXPECT_EQ(PatternToListIndex(code), 0) << code;
    EXPECT_EQ(ListIndexToPattern(3), 2);
    EXPECT_EQ(ListIndexToPattern(-1), 2);

    // Cursor lines offer 2, 4 and 6.
    EXPECT_EQ(CursorPatternFromIndex(0), 2);
    EXPECT_EQ(CursorPatternFromIndex(1), 4);
    EXPECT_EQ(CursorPatternFromIndex(2), 6);
    EXPECT_EQ(CursorPatternFromIndex(5), 2);
    EXPECT_EQ(CursorPatternIndex(6), 2);
    EXPECT_EQ(CursorPatternIndex(3), 0);

    // Code 1 means not drawn for pattern and shape alike; a drawn line adds 1 to the kind and a
    // drawn symbol adds 2.
    EXPECT_EQ(DrawKindOf(1, 1), 0);
    EXPECT_EQ(DrawKindOf(2, 1), 1);
    EXPECT_EQ(DrawKindOf(1, 17), 2);
    EXPECT_EQ(DrawKindOf(6, 3), 3);
}

TEST(SeriesCodes, ApplyAndRestoreWriteOnlyWhatTheKindShows)
{
    chart::Chart2D c;
    c.setSeriesCount(1);
    chart::ChartSeries& s = c.series(1);
    s.setLine({3, Qt::red, 7});
    s.setSymbol({4, Qt::green, 9});
    SeriesStyleRow row{0, Qt::blue, 2, 2, Qt::yellow, 3, 5};
    ApplySeriesStyle(s, row); // kind 0: off, colours and sizes untouched
    EXPECT_EQ(s.line(), (chart::LineStyle{1, Qt::red, 7}));
    EXPECT_EQ(s.symbol(), (chart::SymbolStyle{1, Qt::green, 9}));
    // Kind 1 takes pattern entry 2 as code 6, while the row's shape, colour and size are ignored
    // and the symbol stays off.
    row.Kind = 1;
    ApplySeriesStyle(s, row);
    EXPECT_EQ(s.line(), (chart::LineStyle{6, Qt::blue, 2}));
    EXPECT_EQ(s.symbol(), (chart::SymbolStyle{1, Qt::green, 9}));
    row.Kind = 2;
    row.ShapeIndex = 10;
    ApplySeriesStyle(s, row);
    EXPECT_EQ(s.line().pattern, 1);
    EXPECT_EQ(s.symbol(), (chart::SymbolStyle{17, Qt::yellow, 3}));

    // The entry holds codes, not list positions: 17 is the shape itself. Kind 2 still turns the
    // line off despite pattern 3, yet its colour and width 0 are put back.
    SeriesStyleEntry e{2, 3, Qt::red, 0, Qt::black, 4, 17};
    RestoreSeriesStyle(s, e);
    EXPECT_EQ(s.line(), (chart::LineStyle{1, Qt::red, 0}));
    EXPECT_EQ(s.symbol(), (chart::SymbolStyle{17, Qt::black, 4}));
}

TEST(SeriesCodes, UndoCopyPutsBackOnlyItsLevelsAndChannels)
{
    chartsetup::AlarmPointStyleTable t;
    t.at(1, 1) = {3, 0x0000FF, 4};
    t.at(4, 2) = {10, 0x00FF00, 8};
    int16_t show = -1;
    // The copy spans levels 1 to 4 and channels 1 to 2, so (4, 2) checks that its last corner is
    // included.
    const AlarmPointUndoCopy u = SaveUndoCopy(t, show, 4, 2);
    t.at(1, 1) = {5, 0, 1};
    t.at(4, 2) = {1, 0, 0};
    t.at(5, 1) = {9, 9, 9}; // level 5 and channel 3 are not the copy's
    t.at(1, 3) = {7, 7, 7};
    show = 0;
    RestoreUndoCopy(u, t, show);
    EXPECT_EQ(t.at(1, 1).Symbol, 3);
    EXPECT_EQ(t.at(4, 2).Size, 8);
    EXPECT_EQ(t.at(5, 1).Symbol, 9);
    EXPECT_EQ(t.at(1, 3).Symbol, 7);
    EXPECT_EQ(show, -1);
}

TEST(SeriesCodes, CursorInsideTheRevolutionIncludesItsFirstAndLastRecords)
{
    struct Case { int32_t turn, position; int16_t state; };
    // Revolution n holds records (n - 1) * 360 + 1 to n * 360, so revolution 2 runs from 361 to
    // 720. Position 0, an unset cursor, is in none.
    const Case cases[] = {
        {2, 361, 1}, {2, 719, 1}, {2, 720, 1}, {2, 360, 2}, {2, 721, 2}, {1, 1, 1}, {1, 0, 2}, {3, 900, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CursorDisplayState(1, true, c.turn, c.position), c.state) << c.turn << " " << c.position;
    // Outside circular display the state stands as chosen.
    EXPECT_EQ(CursorDisplayState(3, false, 2, 0), 3);
    EXPECT_EQ(CursorDisplayState(1, false, 2, 5000), 1);
}

TEST(SeriesCodes, BarPanelContentItems)
{
    // A first argument of 1 gives item 2; with 0 the chart type decides, 2 giving item 0 and 3 or
    // 4 item 1.
    EXPECT_EQ(barpanel::ContentItem(1, 2), 2);
    EXPECT_EQ(barpanel::ContentItem(0, 2), 0);
    EXPECT_EQ(barpanel::ContentItem(0, 4), 1);
    EXPECT_EQ(barpanel::ContentItem(0, 3), 1);
    EXPECT_EQ(barpanel::ChoiceOfItem(0, 4).ChartType, 2);
    EXPECT_TRUE(barpanel::ChoiceOfItem(0, 4).ValueAxisOff);
    EXPECT_EQ(barpanel::ChoiceOfItem(1, 2).ChartType, 4);
    // Item 2 keeps the chart type passed in, where items 0 and 1 above replace it.
    EXPECT_EQ(barpanel::ChoiceOfItem(2, 3).ChartType, 3);
    EXPECT_EQ(barpanel::ChoiceOfItem(2, 3).Kind, 1);
}
