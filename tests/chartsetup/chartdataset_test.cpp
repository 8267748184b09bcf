/*
 * Runs the chart set-up on window data built from text columns and checks what it leaves in the
 * series, axes, pens, legend and combo, and what it asked of its host. Most tests fill a
 * SetupFixture, change flags or tables in it, call ChartDataSet and compare the results, where -1
 * means done and 0 refused or cancelled. Later tests start from such a finished load and call the
 * channel choice, legend, zoom and cursor line functions on the state it left. The open file count
 * and the window's file name are in G, outside the fixture, so a test that needs them changed
 * writes there.
 */
#include "setupfixture.h"

#include "common/language.h"

#include <gtest/gtest.h>

using namespace chartsetup;

namespace {

// One channel's cells from record 1 downwards. The place of a column in the fixture's list gives
// the channel number, so the second column is read back as series 2.
std::vector<QString> column(std::initializer_list<const char*> texts)
{
    std::vector<QString> v;
    for (const char* t : texts)
        v.push_back(QString::fromUtf8(t));
    return v;
}

} // namespace

TEST(ChartDataSet, SeriesFromTheGridWithHolesWhereNoNumber)
{
    // Besides plain numbers the cells hold status words and an empty text. Each of those must
    // become a hole at its own record, so the points after it do not move up; "5E-05" checks that
    // an exponent still counts as a number.
    SetupFixture f({column({"12.5", "N.DATA", "OVER", "", "-3"}), column({"1", "2", "BURN", "4", "5E-05"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    // The channels come first and the auxiliary series follow them, so auxiliary numbers depend on
    // the channel count: with two channels the first auxiliary series is 3, and 16 is the
    // fourteenth.
    ASSERT_EQ(f.trend.seriesCount(), 2 + kAuxSeries);
    EXPECT_EQ(f.trend.series(3).display(), chart::Exclude); // cursor A's line until it is placed
    EXPECT_EQ(f.trend.series(4).line().color, QColor(255, 0, 255));
    EXPECT_EQ(f.trend.series(16).pointCount(), 2);
    EXPECT_EQ(f.trend.series(16).display(), chart::Show);
    EXPECT_EQ(f.trend.series(16).label(), "");
    // The value a hole has in the chart. It is stored and compared exactly, so a hole can be told
    // from a reading by equality alone.
    const double hole = 1e308;
    const std::vector<double> want1{12.5, hole, hole, hole, -3};
    const std::vector<double> want2{1, 2, hole, 4, 5e-05};
    for (int p = 1; p <= 5; ++p) {
        // Points count from 1 but X counts from 0: point 1 lies at X 0 and point 5 at X 4.
        EXPECT_EQ(f.trend.x(1, p), p - 1);
        EXPECT_EQ(f.trend.y(1, p), want1[size_t(p - 1)]) << p;
        EXPECT_EQ(f.trend.y(2, p), want2[size_t(p - 1)]) << p;
    }
    EXPECT_EQ(f.trend.series(1).pointCount(), 5);
    EXPECT_EQ(f.d.YAxisMode, 0);
    // Flags in the window data are integers, with -1 for set and 0 for clear, so they are compared
    // with -1 and not with 1.
    EXPECT_EQ(f.state().ViewUntouched, -1);
    EXPECT_EQ(f.d.XGridVisible, -1);
    EXPECT_EQ(f.d.InUpdate, 0);
    EXPECT_EQ(f.host.caption, "/data/file.ztf");
    EXPECT_FALSE(f.trend.axis(chart::AxisId::Y2).isShown());
    EXPECT_TRUE(f.trend.axis(chart::AxisId::Y).gridDefault());
    // Plot bounds follow the chart's own geometry.
    EXPECT_GT(f.d.PlotArea.PlotRight, f.d.PlotArea.PlotLeft);
    EXPECT_GT(f.d.PlotArea.PlotBottom, f.d.PlotArea.PlotTop);
}

TEST(ChartDataSet, PreviousPointsAreClearedOnReload)
{
    SetupFixture f({column({"1", "2", "3"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    // Channel 1 has its values in grid column 2, and rows are records, so this replaces the "2" of
    // record 2. The second load must turn that point into a hole, not keep the 2 of the first
    // load, while record 3 still gives 3.
    f.d.vaSpread1.SetText(2, 2, QStringLiteral("OVER"));
    ASSERT_EQ(ChartDataSet(f.c), -1);
    EXPECT_EQ(f.trend.y(1, 2), 1e308);
    EXPECT_EQ(f.trend.y(1, 3), 3);
}

TEST(ChartDataSet, RefusesFromThreeMillionSixHundredThousandRecords)
{
    {
        SetupFixture f({column({"1"})});
        // Only the count is raised; the grid keeps its single row. The refusal therefore has to
        // come from the count, before any cell is read or any series made.
        f.d.RecordCount = 3600000;
        f.d.InUpdate = -1;
        EXPECT_EQ(ChartDataSet(f.c), 0);
        EXPECT_EQ(f.d.LoadRefused, -1);
        EXPECT_EQ(G.OpenFileCount, 0);
        EXPECT_EQ(G.Windows[1].WindowFileName, "");
        EXPECT_EQ(f.host.caption, "");
        EXPECT_EQ(f.trend.seriesCount(), 0); // nothing allocated
        EXPECT_TRUE(f.host.level0.empty());
    }
    {
        SetupFixture f({column({"7"})});
        f.d.LoadRefused = -1; // from an earlier refusal
        // One record below the limit, so the load goes through and also clears the flag of the
        // earlier refusal. The grid still has one row: point 1 is 7 and the records without a cell
        // read as holes up to the last.
        f.d.RecordCount = 3599999;
        EXPECT_EQ(ChartDataSet(f.c), -1);
        EXPECT_EQ(f.d.LoadRefused, 0);
        EXPECT_EQ(f.trend.series(1).pointCount(), 3599999);
        EXPECT_EQ(f.trend.y(1, 1), 7);
        EXPECT_EQ(f.trend.y(1, 3599999), 1e308);
        ASSERT_EQ(f.host.level0.size(), 2u);
        EXPECT_EQ(f.host.level0[1].last, 3599999);
    }
}

TEST(ChartDataSet, ZoomLevelZeroInTwoPasses)
{
    // firstFixed tells which range the first pass must record for zoom level 0: the fixed 0 to 100
    // if true, the Y axis's own range if false. The second pass records the axis's range in every
    // case.
    struct Case {
        const char* name;
        int16_t marks;
        bool backup;
        double factor;
        bool firstFixed;
    };
    const Case cases[] = {
        {"plain", 0, false, 1, false},
        {"marks", -1, false, 1, true},
        {"backup select-shown", 0, true, 2, true},
    };
    for (const Case& k : cases) {
        SetupFixture f({column({"10", "15", "20", "12"})});
        f.d.MarkTable.HasMarks = k.marks;
        // The last X of level 0 is the record count times this scale: 4 records at scale 2 end at
        // 8, at scale 1 they end at 4.
        f.d.TimeAxis.RecordXScale = int32_t(k.factor);
        f.host.hasBackup = k.backup;
        // Set in all three cases, but it counts only when the host has a backup: the plain case
        // has it too and still gets the axis's range in its first pass.
        f.host.backup.SelectShown = -1;
        ASSERT_EQ(ChartDataSet(f.c), -1) << k.name;
        ASSERT_EQ(f.host.level0.size(), 2u) << k.name;
        ASSERT_EQ(f.host.zooms, (std::vector<int>{0, 0})) << k.name;
        const auto& y = f.trend.axis(chart::AxisId::Y);
        for (const auto& l : f.host.level0) {
            EXPECT_EQ(l.first, 1) << k.name;
            EXPECT_EQ(l.last, int32_t(4 * k.factor)) << k.name;
        }
        if (k.firstFixed) {
            EXPECT_EQ(f.host.level0[0].ymin, 0) << k.name;
            EXPECT_EQ(f.host.level0[0].ymax, 100) << k.name;
        } else {
            EXPECT_EQ(f.host.level0[0].ymin, y.min()) << k.name;
            EXPECT_EQ(f.host.level0[0].ymax, y.max()) << k.name;
            // The data runs from 10 to 20. An automatic axis may round outwards, so the test asks
            // only that the range encloses the data.
            EXPECT_LE(y.min(), 10);
            EXPECT_GE(y.max(), 20);
        }
        EXPECT_EQ(f.host.level0[1].ymin, y.min()) << k.name;
        EXPECT_EQ(f.host.level0[1].ymax, y.max()) << k.name;
    }
}

TEST(ChartDataSet, PensResetToOnePenPerChannel)
{
    SetupFixture f({column({"1"}), column({"2"}), column({"3"}), column({"4"}), column({"5"})});
    // Pen 7 lies beyond the five channels and stands for a setting left from an earlier load. The
    // reset has to reach past the channel count, or the pen would stay on with channel 3 as its
    // source.
    f.pens().PenOn[7] = 1;
    f.pens().SourceA[7] = 3;
    f.pens().Constant[2] = 4.5;
    f.pens().ScaleLow[2] = QStringLiteral("-5");
    ASSERT_EQ(ChartDataSet(f.c), -1);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(f.pens().PenOn[size_t(i)], 1);
        EXPECT_EQ(f.pens().SourceA[size_t(i)], i);
    }
    EXPECT_EQ(f.pens().PenOn[7], 0);
    EXPECT_EQ(f.pens().SourceA[7], 0);
    EXPECT_EQ(f.pens().Constant[2], 0);
    EXPECT_EQ(f.pens().ScaleLow[2], "-5"); // scales are kept
}

TEST(ChartDataSet, MultiScaleTextsOnlyForEntriesWithText)
{
    SetupFixture f({column({"1"}), column({"2"}), column({"3"})});
    f.multi().SelectShown = -1;
    // The window stored its table with the ticked scales: the scale set-up after the load shows it.
    f.host.hasBackup = true;
    f.host.backup.SelectShown = -1;
    // Entries 1 and 3 differ in their last field, -1 and 0, yet the texts of both reach their
    // pens. Entry 2 has no text, so pen 2 keeps its own 1 to 9. The axis takes entry 1's -20 to
    // 80, although the data only runs from 1 to 3.
    f.multi().Entries[1] = {QStringLiteral("-20"), QStringLiteral("80"), 4, 5, -1};
    f.multi().Entries[3] = {QStringLiteral("0"), QStringLiteral("5"), 4, 5, 0};
    f.pens().ScaleLow[2] = QStringLiteral("1");
    f.pens().ScaleHigh[2] = QStringLiteral("9");
    ASSERT_EQ(ChartDataSet(f.c), -1);
    EXPECT_EQ(f.pens().ScaleLow[1], "-20");
    EXPECT_EQ(f.pens().ScaleHigh[1], "80");
    EXPECT_EQ(f.pens().ScaleLow[2], "1");
    EXPECT_EQ(f.pens().ScaleHigh[2], "9");
    EXPECT_EQ(f.pens().ScaleLow[3], "0");
    EXPECT_EQ(f.pens().ScaleHigh[3], "5");
    const auto& y = f.trend.axis(chart::AxisId::Y);
    EXPECT_EQ(y.min(), -20);
    EXPECT_EQ(y.max(), 80);
    EXPECT_FALSE(y.minAutomatic());
    EXPECT_EQ(f.host.level0[1].ymin, -20);
    EXPECT_EQ(f.host.level0[1].ymax, 80);
}

// A table the window holds from the files shown before ("Close the files shown", or a load over
// them) that its store does not bring back (stored without the ticked scales, or not at all): the
// load's single axis keeps its automatic range and the pens their own scales, no closed file's.
TEST(ChartDataSet, ATableTheStoreDoesNotBringBackLeavesThePensTheirOwnScales)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored without the ticked scales" : "nothing stored");
        SetupFixture f({column({"-100", "500"}), column({"2", "3"})});
        f.multi().SelectShown = -1;
        // The entry's 0 to 300 differs from the pen's own -100 to 500 set below, so a copy from
        // the table would show in the pen's texts.
        f.multi().Entries[1] = {QStringLiteral("0"), QStringLiteral("300"), 4, 5, -1};
        f.host.hasBackup = stored;
        f.host.backup.SelectShown = 0;
        f.pens().ScaleLow[1] = QStringLiteral("-100");
        f.pens().ScaleHigh[1] = QStringLiteral("500");
        ASSERT_EQ(ChartDataSet(f.c), -1);
        EXPECT_EQ(f.pens().ScaleLow[1], "-100");
        EXPECT_EQ(f.pens().ScaleHigh[1], "500");
        const auto& y = f.trend.axis(chart::AxisId::Y);
        EXPECT_TRUE(y.minAutomatic());
        EXPECT_TRUE(y.maxAutomatic());
    }
}

TEST(ChartDataSet, MoreThan128ChannelsLoadUnderTheMultiScaleFlag)
{
    std::vector<std::vector<QString>> cells(200, column({"1", "2"}));
    SetupFixture f(cells);
    f.multi().SelectShown = -1;
    f.host.hasBackup = true;
    f.host.backup.SelectShown = -1;
    // The table ends at kScaleEntries while there are 200 channels. Pen 128 still takes its text
    // from the table; pen 150 has no entry and must keep its own "3", which also shows that the
    // copy stops at the table's end.
    for (int i = 1; i <= kScaleEntries; ++i)
        f.multi().Entries[size_t(i)].Low = QStringLiteral("0"), f.multi().Entries[size_t(i)].High = QStringLiteral("10");
    f.pens().ScaleLow[150] = QStringLiteral("3");
    ASSERT_EQ(ChartDataSet(f.c), -1);
    EXPECT_EQ(f.trend.seriesCount(), 200 + kAuxSeries);
    EXPECT_EQ(f.pens().ScaleLow[128], "0");
    EXPECT_EQ(f.pens().ScaleLow[150], "3");
    // One entry for each of the 200 channels, and the "---" entry before them.
    EXPECT_EQ(f.state().Combo.Count(), 201);
}

TEST(ChartDataSet, CancelDuringTheSecondChannelLeavesTheRestUndone)
{
    std::vector<std::vector<QString>> cells(5, column({"1", "2", "3"}));
    SetupFixture f(cells);
    f.d.InUpdate = -1;
    f.host.cancelAfterPolls = 2; // the poll before channel 2
    EXPECT_EQ(ChartDataSet(f.c), 0);
    // The series read the grid through views; the second one's envelope was never built.
    EXPECT_EQ(f.trend.y(1, 2), 2);
    EXPECT_GT(f.trend.series(1).memoryBytes(), 0u);
    EXPECT_EQ(f.trend.series(2).memoryBytes(), 0u);
    EXPECT_EQ(f.state().Combo.Count(), 0);
    EXPECT_EQ(f.state().ViewUntouched, 0);
    // A cancelled set-up leaves the flag as the caller set it, where a finished one clears it to
    // 0.
    EXPECT_EQ(f.d.InUpdate, -1);
    EXPECT_TRUE(f.host.level0.empty());
    // The early return must end the chart's batch too, or the chart would stay batched after the
    // cancel.
    EXPECT_FALSE(f.trend.isBatched());
}

TEST(ChartDataSet, NoOpenFileResetsTheWindowAfterTheSetUp)
{
    SetupFixture f({column({"1"})});
    // The grid still has its channel, so the set-up runs through and returns -1; the missing open
    // file shows only in the single reset asked of the host.
    G.OpenFileCount = 0;
    EXPECT_EQ(ChartDataSet(f.c), -1);
    EXPECT_EQ(f.host.resets, 1);
}

TEST(ChannelCombo, PensOffAreLeftOutAndTagsStayAsStored)
{
    std::vector<std::vector<QString>> cells(5, column({"1"}));
    SetupFixture f(cells);
    ASSERT_EQ(ChartDataSet(f.c), -1);
    f.pens().PenOn[2] = 0;
    f.pens().SourceA[4] = 0; // on but without a source
    f.d.ChannelTable.SetTag(3, QStringLiteral("FLOW  "));
    ChannelComboSet(f.c, 0);
    const ChannelCombo& combo = f.state().Combo;
    ASSERT_EQ(combo.Count(), 4);
    EXPECT_EQ(combo.Texts[0], "---");
    // Pens left out make list positions and channel numbers differ: position 2 is channel 3. A
    // reader of the combo has to take the channel from ItemData, not from the position.
    EXPECT_EQ(combo.ItemData, (std::vector<int16_t>{0, 1, 3, 5}));
    // A stored tag is 16 characters wide, filled with blanks: 4 letters and 12 blanks. The combo
    // shows it at that width.
    EXPECT_EQ(combo.Texts[2], QStringLiteral("FLOW") + QString(12, u' '));
    EXPECT_EQ(combo.ListIndex, 0);
    // An index beyond the list falls back to entry 0, so ListIndex stays usable after the list has
    // become shorter.
    ChannelComboSet(f.c, 9); // no such entry
    EXPECT_EQ(combo.ListIndex, 0);
    EXPECT_GE(f.host.comboChanges, 2);
}

TEST(SeriesLabels, TagsAreTrimmedStoredBackAndPensOffGetNoText)
{
    SetupFixture f({column({"1"}), column({"2"}), column({"3"})});
    f.d.ChannelTable.SetTag(1, QStringLiteral("  TEMP"));
    f.d.ChannelTable.SetTag(3, QStringLiteral("PRESS  "));
    ASSERT_EQ(ChartDataSet(f.c), -1);
    EXPECT_EQ(f.trend.series(1).label(), "TEMP");
    // The load trims the tag for the label and writes it back without its leading blanks. Storing
    // fills it to 16 characters again, here 4 letters and 12 blanks.
    EXPECT_EQ(f.d.ChannelTable[1].Tag, QStringLiteral("TEMP") + QString(12, u' '));
    EXPECT_FALSE(f.trend.legend().isShown());
    EXPECT_EQ(f.trend.legend().borderWidth(), 2);

    // After a pen change the legend keeps the tags as stored.
    f.pens().PenOn[3] = 0;
    f.d.ChannelTable.SetTag(2, QStringLiteral("LEVEL"));
    SetLegendTexts(f.c);
    // Unlike the load, SetLegendTexts does not trim: "TEMP" comes with its 12 blanks and "LEVEL"
    // with 11.
    EXPECT_EQ(f.trend.series(1).label(), QStringLiteral("TEMP") + QString(12, u' '));
    EXPECT_EQ(f.trend.series(2).label(), QStringLiteral("LEVEL") + QString(11, u' '));
    EXPECT_EQ(f.trend.series(3).label(), "");
    f.pens().PenOn[3] = 1;
    // A pen that is on but has no source counts as off for the legend, as it does for the combo.
    f.pens().SourceA[3] = 0;
    SetLegendTexts(f.c);
    EXPECT_EQ(f.trend.series(3).label(), "");

    // A window without channels whose chart was never set up: the call must return without making
    // a series.
    SetupFixture empty({}, 2);
    SetLegendTexts(empty.c);
    EXPECT_EQ(empty.trend.seriesCount(), 0);
}

TEST(TitleLabel, HiddenFramedLabelNamedTitle)
{
    SetupFixture f({column({"1"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    const int i = f.trend.findLabel(QStringLiteral("Title"));
    // Label positions start at 1, so the result has to be above 0 before it may be used as an
    // index.
    ASSERT_GT(i, 0);
    const chart::ChartLabel& l = f.trend.label(i);
    EXPECT_FALSE(l.isShown());
    EXPECT_EQ(l.text(), "");
    EXPECT_EQ(l.borderType(), 7);
    EXPECT_EQ(l.borderWidth(), 2);
    EXPECT_EQ(l.background(), QColor(240, 255, 255));
    EXPECT_EQ(l.font().name, UIFontName);
}

TEST(AlarmPointDefaults, SymbolsByLevelRedSizeFour)
{
    auto table = std::make_unique<AlarmPointStyleTable>();
    // Values unlike the defaults, to show that existing entries are overwritten and not just blank
    // ones filled.
    table->at(3, 200).Symbol = 9;
    table->at(3, 200).Color = 0;
    AlarmPointStyleDefault(*table);
    EXPECT_EQ(table->at(3, 200).Symbol, 4);
    // The colour is a number with red in its lowest byte, so 255 is full red.
    EXPECT_EQ(table->at(3, 200).Color, 255);
    EXPECT_EQ(table->at(3, 200).Size, 4);
    EXPECT_EQ(table->at(1, 1).Symbol, 2);
    EXPECT_EQ(table->at(5, 372).Symbol, 6);
    // Levels 1, 3 and 5 get the symbol one above their number, 2, 4 and 6; level 6 does not follow
    // that and gets 10.
    EXPECT_EQ(table->at(6, 200).Symbol, 10);
}

TEST(ChannelChoice, OneChannelFitsTheAxisAndAllChannelsReturnToAutomatic)
{
    SetupFixture f({column({"1", "5"}), column({"OVER", "N.DATA"}), column({"20", "30"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    f.pens().ScaleLow[2] = QStringLiteral("0");
    f.pens().ScaleHigh[2] = QStringLiteral("100");
    auto& y = f.trend.axis(chart::AxisId::Y);

    f.state().Combo.ListIndex = 3; // channel 3
    Combo1_Click(f.c);
    EXPECT_EQ(y.min(), 20);
    EXPECT_EQ(y.max(), 30);
    EXPECT_FALSE(y.maxAutomatic());
    EXPECT_EQ(f.trend.series(3).display(), chart::Show);
    EXPECT_EQ(f.trend.series(1).display(), chart::Exclude);

    f.state().Combo.ListIndex = 2; // channel 2: no value, the pen's scale
    Combo1_Click(f.c);
    EXPECT_EQ(y.min(), 0);
    EXPECT_EQ(y.max(), 100);
    EXPECT_FALSE(y.minAutomatic());

    // Low lies above high here, so the pen gives no range either. With no value in the channel and
    // no scale from the pen, the axis goes back to automatic.
    f.pens().ScaleLow[2] = QStringLiteral("1E+308");
    f.pens().ScaleHigh[2] = QStringLiteral("-1E+308");
    Combo1_Click(f.c);
    EXPECT_TRUE(y.minAutomatic());
    EXPECT_TRUE(y.maxAutomatic());

    f.state().Combo.ListIndex = 0; // "---"
    Combo1_Click(f.c);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(f.trend.series(s).display(), chart::Show);
    EXPECT_TRUE(y.minAutomatic());

    // While the window loads the combo does nothing.
    f.d.InUpdate = -1;
    // Acting on this choice would set channel 3 to Exclude, so its Show below proves that the
    // click was ignored.
    f.state().Combo.ListIndex = 1;
    Combo1_Click(f.c);
    EXPECT_EQ(f.trend.series(3).display(), chart::Show);
}

TEST(ChannelChoice, ZoomLevelsFixTheYRangeAndLevelZeroFreesIt)
{
    SetupFixture f({column({"1", "5"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    auto& y = f.trend.axis(chart::AxisId::Y);
    // The bounds come first and the zoom level last. Here the upper bound is given first, and the
    // axis still gets 20 as minimum and 80 as maximum.
    ApplyZoomYRange(f.c, 80, 20, 3);
    EXPECT_EQ(y.min(), 20);
    EXPECT_EQ(y.max(), 80);
    EXPECT_FALSE(y.minAutomatic());
    // With YAxisMode 0, level 0 ignores the bounds passed and returns the axis to automatic.
    ApplyZoomYRange(f.c, 0, 10, 0);
    EXPECT_TRUE(y.minAutomatic());
    EXPECT_TRUE(y.maxAutomatic());
    f.d.YAxisMode = -1; // other scale types keep level 0's range fixed
    ApplyZoomYRange(f.c, 100, 0, 0);
    EXPECT_FALSE(y.minAutomatic());
    EXPECT_EQ(y.max(), 100);
}

TEST(CommentStrip, DateLabelAtTheRightEndUnlessTheWindowIsNarrower)
{
    CommentStrip s;
    // The top is the sum of the last two arguments, 300 + 420 = 720. The comment takes 6400 of the
    // width, and the date gets the rest, 9000 - 6400 = 2600.
    PlaceCommentStrip(s, 9000, 300, 420);
    EXPECT_EQ(s.CommentTop, 720);
    EXPECT_EQ(s.DateTop, 720);
    EXPECT_EQ(s.CommentLeft, 0);
    EXPECT_EQ(s.CommentWidth, 6400);
    EXPECT_EQ(s.DateLeft, 6400);
    EXPECT_EQ(s.DateWidth, 2600);
    // At a width of 2500 the comment keeps its 6400, so the date starts beyond the window's right
    // edge instead of covering the comment.
    PlaceCommentStrip(s, 2500, 0, 420);
    EXPECT_EQ(s.CommentTop, 420);
    EXPECT_EQ(s.CommentWidth, 6400);
    EXPECT_EQ(s.DateLeft, 6400);
}

TEST(CursorLines, StretchOverTheYRange)
{
    SetupFixture f({column({"1", "5", "9"})});
    ASSERT_EQ(ChartDataSet(f.c), -1);
    // With one channel, series 2 is the first auxiliary series, a cursor line. Equal X values at
    // both of its points make it vertical at X 1.
    f.trend.setX(2, 1, 1);
    f.trend.setX(2, 2, 1);
    ApplyZoomYRange(f.c, 2, 8, 4);
    // Only Y may change: point 1 goes to 2 and point 2 to 8, and X stays at 1. Series 3 is
    // stretched as well, although it was not placed.
    StretchMarkerLines(f.c);
    EXPECT_EQ(f.trend.y(2, 1), 2);
    EXPECT_EQ(f.trend.y(2, 2), 8);
    EXPECT_EQ(f.trend.x(2, 2), 1);
    EXPECT_EQ(f.trend.y(3, 2), 8);
}
