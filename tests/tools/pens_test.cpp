// The pen dialog's rules without widgets: the scale check, exponent texts, row counts, the
// value of a calculated pen from the hidden grid's typed cells, the pen count, the alarm states
// of the pens and the comment labels around a pass.
#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "tests/support/testutil.h"
#include "tools/pengrid.h"
#include "tools/penpass.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace pens;
using ScrollTM::PenGridRow;

namespace {

// Builds one row of the pen grid. The defaults make pen(n) a plain pen: switched on, with source
// channel n and operator 0 (subtract). Source B is 0, so the constant text is the second operand,
// and a constant of "0" leaves the channel's value unchanged. pen(0) is a pen without a source.
PenGridRow pen(int a, int op = 0, int b = 0, const QString& constant = QStringLiteral("0"), int on = 1)
{
    PenGridRow r;
    r.On = on;
    r.SourceA = int16_t(a);
    r.Operator = int16_t(op);
    r.SourceB = int16_t(b);
    r.Constant = constant;
    return r;
}

} // namespace

TEST(PenGridRules, ScaleCheckTable)
{
    // The decimal sign is a global that other tests change, so each test that reads or writes
    // numbers sets it first.
    DecimalSepCode = '.';
    const struct {
        const char* decimals;
        const char* low;
        const char* high;
        // With 1 an end written with "E" must fit the pen's exponent form; with 0 the ends are
        // plain numbers.
        int32_t valueKind;
        // No fallback for an empty decimals cell: the row with "" has 2 here and is still refused.
        int storedDecimals;
        // 0 means the row passes, and the fault's column is then 0 too.
        int expected;
        int col;
    } cases[] = {
        {"1", "1.5E+03", "2.0E+3", 1, 1, 0, 0},
        {"1", "12.5E+03", "2.0E+3", 1, 1, kTextNotScaleForm, kColLow}, // mantissa outside -9.9..9.9
        {"1", "1.5E03", "2.0E+3", 1, 1, kTextNotScaleForm, kColLow},   // no sign after "E"
        {"1", "1.5E+16", "2.0E+3", 1, 1, kTextNotScaleForm, kColLow},  // exponent above 15
        {"1", "1.5E+03", "2.0E+16", 1, 1, kTextNotScaleForm, kColHigh},
        {"1", "1.5E+15", "2.0E+15", 1, 1, 0, 0},
        {"1", "100", "2.0E+03", 1, 1, 0, 0},                            // a plain number compared by its value
        {"1", "2.0E+03", "100", 1, 1, kTextHighNotAbove, kColHigh},
        {"2", "100", "100", 0, 2, kTextHighNotAbove, kColHigh},
        {"2", "100", "99.5", 0, 2, kTextHighNotAbove, kColHigh},
        {"2", "0", "50", 0, 2, 0, 0},
        {"", "0", "50", 0, 2, kTextNotNumber, kColDecimals},            // decimals empty
        {"1", "abc", "50", 0, 1, kTextNotNumber, kColLow},
        {"1", "0", "", 0, 1, kTextNotNumber, kColHigh},
        {"0", "-9E+00", "9E+01", 1, 0, 0, 0},
        {"0", "-9.5E+00", "9E+01", 1, 0, kTextNotScaleForm, kColLow},
    };
    for (const auto& c : cases) {
        // Only the three texts are given, so the flags that mark an end as coming from the file
        // keep their defaults and both ends count as typed.
        const PenRowFault f = CheckPenRow(
            {QString::fromLatin1(c.decimals), QString::fromLatin1(c.low), QString::fromLatin1(c.high)}, c.valueKind,
            c.storedDecimals);
        EXPECT_EQ(f.Text, c.expected) << c.low << " / " << c.high;
        // The same text can be reported for either end, so only the column shows which cell is at
        // fault. A wrong order is reported on the high cell.
        EXPECT_EQ(f.Col, c.col) << c.low << " / " << c.high;
    }
}

// The scales the recorders store (a mantissa up to 1023 with up to 3 decimals) pass as the file
// gave them; the same texts typed by the user are held to the pen's form.
TEST(PenGridRules, ScalesTheFileGaveAreTakenInTheirOwnForm)
{
    DecimalSepCode = '.';
    // Each of these mantissas (10.00, 12.3, 1023) lies beyond the 9.99 that two decimals allow.
    // The last pair has equal ends, so it passes the form check and fails on the order.
    const char* const given[][2] = {{"10.00E-3", "10.00E+2"}, {"12.3E-1", "12.3E+2"}, {"1023E+15", "1023E+15"}};
    for (const auto& g : given) {
        const QString low = QString::fromLatin1(g[0]), high = QString::fromLatin1(g[1]);
        // The flags work per end: the low is marked as given, but the high is typed, and its
        // mantissa of 10.00 is refused.
        PenRowTexts row{QStringLiteral("2"), low, QStringLiteral("10.00E+3"), true, false};
        EXPECT_EQ(CheckPenRow(row, 1, 2).Text, kTextNotScaleForm) << g[0] << ": the typed high";
        row = {QStringLiteral("2"), low, high, true, true};
        const int expected = low == high ? kTextHighNotAbove : 0; // the order still counts
        EXPECT_EQ(CheckPenRow(row, 1, 2).Text, expected) << g[0] << " " << g[1];
        // The same low without its flag is held to the typed form again, although the high is
        // still marked as given.
        row.LowGiven = false;
        EXPECT_EQ(CheckPenRow(row, 1, 2).Text, kTextNotScaleForm) << g[0] << ": typed";
    }
    // A falling range as given (the multi-scale table's, a file's) is kept as it stands; with an
    // end typed, the dialog would set it itself and refuses it.
    const struct {
        const char *low, *high;
        // Both flags must be set for a falling range to pass. Equal ends are refused even then, as
        // the 50.0 row shows.
        bool lowGiven, highGiven;
        int32_t valueKind;
        int expected;
    } falling[] = {
        {"180.0", "-20.0", true, true, 0, 0},
        {"2.0E-5", "0.0E+0", true, true, 1, 0},
        {"180.0", "-20.0", false, true, 0, kTextHighNotAbove},
        {"180.0", "-20.0", true, false, 0, kTextHighNotAbove},
        {"180.0", "-20.0", false, false, 0, kTextHighNotAbove},
        {"50.0", "50.0", true, true, 0, kTextHighNotAbove},
    };
    for (const auto& c : falling) {
        const PenRowTexts row{QStringLiteral("1"), QString::fromLatin1(c.low), QString::fromLatin1(c.high), c.lowGiven, c.highGiven};
        EXPECT_EQ(CheckPenRow(row, c.valueKind, 1).Text, c.expected) << c.low << " " << c.high << " " << c.lowGiven << c.highGiven;
    }
    // Given: the stored text, or that text as the decimals cell rewrites it.
    EXPECT_TRUE(GivenScaleText(QStringLiteral("10.00E-3"), QStringLiteral("10.00E-3"), QStringLiteral("2"), u'.'));
    // With one decimal the stored 10.00E-3 is rewritten as 10.0E-3, so the text still counts as
    // given. With two decimals, as in the next check, the rewrite gives 10.00E-3 and a cell
    // showing 10.0E-3 must have been changed.
    EXPECT_TRUE(GivenScaleText(QStringLiteral("10.0E-3"), QStringLiteral("10.00E-3"), QStringLiteral("1"), u'.'));
    EXPECT_FALSE(GivenScaleText(QStringLiteral("10.0E-3"), QStringLiteral("10.00E-3"), QStringLiteral("2"), u'.'));
    EXPECT_FALSE(GivenScaleText(QStringLiteral("11.00E-3"), QStringLiteral("10.00E-3"), QStringLiteral("2"), u'.'));
    // Two empty texts are equal, yet an empty cell is never a given scale.
    EXPECT_FALSE(GivenScaleText(QString(), QString(), QStringLiteral("2"), u'.'));
}

// Each message names the pen, then the cell by the grid's headings, in the pen dialog's words.
TEST(PenGridRules, MessagesNameThePenAndTheCell)
{
    // The texts must be loaded before T is used, since both the messages and the expected strings
    // are built from them.
    TrMdiForm::Load(testutil::binDir(), QLocale(QLocale::English, QLocale::UnitedStates));
    // A comma under an English language shows that the numbers in the message follow
    // DecimalSepCode and not the language.
    DecimalSepCode = ',';
    auto T = [](int n) { return Common::GetLangText(n); };
    const QString low = T(107) + u' ' + T(72), high = T(107) + u' ' + T(71);
    EXPECT_EQ(PenRowMessage(7, {kTextNotNumber, kColHigh}, 1), QStringLiteral("No7\r\n") + T(kTextNotNumber).arg(high));
    // The order message names both cells, the high one first.
    EXPECT_EQ(PenRowMessage(6, {kTextHighNotAbove, kColHigh}, 1),
              QStringLiteral("No6\r\n") + T(kTextHighNotAbove).arg(high, low));
    // The last argument is the pen's decimals. It shapes both the largest mantissa and the
    // example: 2 gives 9,99 and 1,50E+03, while 0 gives 9 and 2E+03, which is 1.5 rounded to no
    // decimals.
    EXPECT_EQ(PenRowMessage(6, {kTextNotScaleForm, kColLow}, 2),
              QStringLiteral("No6\r\n") + T(kTextNotScaleForm).arg(low, QStringLiteral("9,99"), QStringLiteral("1,50E+03")));
    EXPECT_EQ(PenRowMessage(2, {kTextNotScaleForm, kColLow}, 0),
              QStringLiteral("No2\r\n") + T(kTextNotScaleForm).arg(low, QStringLiteral("9"), QStringLiteral("2E+03")));
    // If the texts came back empty, both sides of the comparisons above would be equally empty and
    // still match, so this is checked on its own.
    for (int n : {kTextNotNumber, kTextNotScaleForm, kTextHighNotAbove})
        EXPECT_FALSE(T(n).isEmpty()) << n;
    DecimalSepCode = '.';
}

TEST(PenGridRules, ScaleCheckReadsTheUsersDecimalComma)
{
    // A German session: its decimal comma, and what is typed read in its form.
    DecimalSepCode = ',';
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // setDefault.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CheckPenRow({QStringLiteral("1"), QStringLiteral("0,5"), QStringLiteral("1,5")}, 0, 1).Text, 0);
    EXPECT_EQ(CheckPenRow({QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("0,5")}, 0, 1).Text, kTextHighNotAbove);
    EXPECT_EQ(CheckPenRow({QStringLiteral("1"), QStringLiteral("1,5E+03"), QStringLiteral("2,0E+03")}, 1, 1).Text, 0);
    // The EXPECT checks above do not leave the test when they fail, so both globals are put back
    // in either case.
    DecimalSepCode = '.';
    QLocale::setDefault(before);
}

TEST(PenGridRules, MantissaBoundsAreIncluded)
{
    // The limit is the largest mantissa that can be written with the given decimals: 9 for none,
    // 9.9 for one, 9.99 for two, and the same below zero.
    EXPECT_TRUE(MantissaInRange(9, 0));
    EXPECT_TRUE(MantissaInRange(-9, 0));
    EXPECT_FALSE(MantissaInRange(9.1, 0));
    EXPECT_TRUE(MantissaInRange(9.9, 1));
    EXPECT_FALSE(MantissaInRange(9.91, 1));
    EXPECT_TRUE(MantissaInRange(-9.99, 2));
    EXPECT_FALSE(MantissaInRange(10, 2));
}

TEST(PenGridRules, ExponentTextsFollowTheDecimals)
{
    EXPECT_EQ(RewriteExponentText(QStringLiteral("1.5e+03"), 0, u'.'), QStringLiteral("2E+03"));
    EXPECT_EQ(RewriteExponentText(QStringLiteral("1.5E+03"), 2, u'.'), QStringLiteral("1.50E+03"));
    // The half is rounded away from zero, -2.25 to -2.3, and the point becomes the separator
    // passed in. The exponent stays as it is.
    EXPECT_EQ(RewriteExponentText(QStringLiteral("-2.25E-04"), 1, u','), QStringLiteral("-2,3E-04"));
    // A text without "E" cannot be rewritten: it shows as stored.
    EXPECT_EQ(RewriteExponentText(QStringLiteral("100"), 1, u'.'), QStringLiteral("100"));
    EXPECT_EQ(RewriteExponentText(QStringLiteral("xE+03"), 1, u'.'), QStringLiteral("xE+03"));
}

TEST(PenGridRules, RowCountListsAndPenCount)
{
    // Only the first file's extension decides, in either case of letters; a .t5w in second place
    // leaves the count at 128.
    EXPECT_EQ(PenRowCount({QStringLiteral("/d/plant.t5w"), QStringLiteral("b.ztf")}), 372);
    EXPECT_EQ(PenRowCount({QStringLiteral("/d/PLANT.T5W")}), 372);
    EXPECT_EQ(PenRowCount({QStringLiteral("/d/plant.ztf"), QStringLiteral("b.t5w")}), 128);
    EXPECT_EQ(PenRowCount({}), 128);
    // The leading "---" makes an item's index equal to its channel number, with 0 for no source.
    EXPECT_EQ(SourceItems(3), (QStringList{"---", "No1", "No2", "No3"}));
    // The index is the format code: 0 is plain, and code n from 1 up writes n - 1 mantissa
    // decimals, so code 4 has three.
    EXPECT_EQ(FormatItems(u','), (QStringList{"---", "##E###", "##,#E###", "##,##E###", "##,###E###"}));
    // A code above 4 (a mantissa of more decimals) has an item of its own, read back as that code.
    for (const auto& [code, sep] : std::vector<std::pair<int, QChar>>{{0, u'.'}, {4, u','}, {5, u'.'}, {13, u','}, {256, u'.'}}) {
        const QStringList items = FormatItemsFor(code, sep);
        ASSERT_EQ(items.size(), code > 4 ? 6 : 5) << code;
        // Codes 0 to 4 sit at their own index and any higher code takes the extra item at index 5,
        // hence the min.
        EXPECT_EQ(FormatCodeOfItem(items.value(std::min(code, 5)), sep), code) << code;
    }
    EXPECT_EQ(FormatItemsFor(13, u',').last(), "##,############E###");
    // Refused in turn: an empty text, two places after "E", the wrong separator, one leading
    // place, and a separator without decimals.
    for (const char* none : {"", "##.#E##", "##,#E###", "#.##E###", "##.E###"})
        EXPECT_EQ(FormatCodeOfItem(QString::fromLatin1(none), u'.'), -1) << none;

    std::vector<PenGridRow> rows(128);
    EXPECT_EQ(PenCount(rows), 1) << "no source anywhere";
    rows[0] = pen(1);
    EXPECT_EQ(PenCount(rows), 1);
    for (int i = 0; i < 5; ++i)
        rows[size_t(i)] = pen(i + 1);
    EXPECT_EQ(PenCount(rows), 5);
    rows[5].SourceA = 0;
    rows[40] = pen(2, 0, 0, "0", 0); // off, but with a source: still counts
    // The count is the position of the last row with a source, at least 1, so the empty rows
    // before index 40 are included.
    EXPECT_EQ(PenCount(rows), 41);
}

TEST(PenPass, CalculatePenFromTypedCells)
{
    DecimalSepCode = '.';
    // Channel c has its value text in column 2c and its alarm text in column 2c - 1; records are
    // rows counted from 1.
    platform::RecordStore g;
    for (int r = 1; r <= 50; ++r) {
        g.SetText(2, r, QString::number(10.0 + r)); // channel 1
        g.SetText(4, r, QString::number(r * 0.5));   // channel 2
        g.SetText(1, r, QStringLiteral("0000"));
        g.SetText(3, r, QStringLiteral("0000"));
    }
    // Three cells that hold no number: a word in B at record 40, a word in A at record 41, and an
    // empty B at record 42.
    g.SetText(4, 40, QStringLiteral("BURN"));
    g.SetText(2, 41, QStringLiteral("OVER"));
    g.SetText(4, 42, QString());

    const PenGridRow aMinusB = pen(1, 0, 2);
    EXPECT_DOUBLE_EQ(CalculatePen(g, aMinusB, 10), 20.0 - 5.0);
    EXPECT_DOUBLE_EQ(CalculatePen(g, aMinusB, 40), 50.0) << "B without a number: A alone";
    EXPECT_EQ(CalculatePen(g, aMinusB, 41), kHole) << "A without a number: a hole";
    EXPECT_DOUBLE_EQ(CalculatePen(g, aMinusB, 42), 52.0);
    EXPECT_DOUBLE_EQ(CalculatePen(g, pen(1, 1, 2), 10), 25.0);
    // With source B at 0 the constant takes its place: 20 + 2.5.
    EXPECT_DOUBLE_EQ(CalculatePen(g, pen(1, 1, 0, "2.5"), 10), 22.5);
    EXPECT_DOUBLE_EQ(CalculatePen(g, pen(1, 0, 0, "2.5"), 10), 17.5);
    EXPECT_DOUBLE_EQ(CalculatePen(g, pen(1, 1, 0, "abc"), 10), 20.0) << "a constant that is no number adds nothing";
    EXPECT_EQ(CalculatePen(g, pen(1, 1, 0, "2.5", 0), 10), kHole) << "pen off";
    EXPECT_EQ(CalculatePen(g, pen(0), 10), kHole) << "no source";
    EXPECT_EQ(CalculatePen(g, pen(1), 60), kHole) << "past the data";

    // The block form gives the same values.
    for (const PenGridRow& p : {aMinusB, pen(1, 1, 0, "2.5"), pen(2, 1, 1), pen(1, 0, 0, "x", 0)}) {
        // Five entries more than the 50 records filled, so the block must also give holes past the
        // data.
        std::vector<double> block(55);
        CalculatePenBlock(g, p, 1, 55, block.data());
        for (int r = 1; r <= 55; ++r)
            EXPECT_EQ(block[size_t(r - 1)], CalculatePen(g, p, r)) << "record " << r;
    }
}

TEST(PenPass, AlarmStatesFollowSourceA)
{
    G.AlarmLevelCount = 4;
    TrendWindowData d;
    d.RecordCount = 30;
    for (int r = 1; r <= 30; ++r)
        for (int c = 1; c <= 3; ++c) {
            d.vaSpread1.SetText(2 * c, r, QStringLiteral("1"));
            d.vaSpread1.SetText(2 * c - 1, r, QStringLiteral("0000"));
        }
    // One digit per alarm level: "0204" gives state 2 at level 2, state 4 at level 4 and 0 at
    // levels 1 and 3.
    d.vaSpread1.SetText(3, 7, QStringLiteral("0204")); // channel 2, record 7
    // Pens 1 and 4 both have channel 2 as source A; pen 4 adds channel 1, whose alarms must not
    // show.
    std::vector<PenGridRow> rows{pen(2), pen(0), pen(3), pen(2, 1, 1)};
    RebuildAlarmStates(d, rows, 4);
    EXPECT_EQ(d.AlarmStates.Channels(), 4);
    EXPECT_EQ(d.AlarmStates.Records(), 30);
    EXPECT_EQ(d.AlarmStates.at(1, 7, 2), 2);
    EXPECT_EQ(d.AlarmStates.at(1, 7, 4), 4);
    EXPECT_EQ(d.AlarmStates.at(1, 7, 1), 0);
    EXPECT_EQ(d.AlarmStates.at(4, 7, 2), 2) << "a calculated pen carries channel A's alarms";
    EXPECT_EQ(d.AlarmStates.at(2, 7, 2), 0) << "no source: no alarms";
    EXPECT_EQ(d.AlarmStates.at(3, 7, 2), 0);
}

TEST(PenPass, CommentLabelsKeepTheirPlace)
{
    chart::Chart2D trend;
    trend.setSize(QSize(600, 400));
    chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    y.setMin(0);
    // On an axis of 0 to 200 a label at 150 stands at 75 %. The hidden one at 50 would become 25
    // if it were converted.
    y.setMax(200);
    trend.addLabel(QStringLiteral("Title"));
    trend.addLabel(QStringLiteral("pos")).setAttachDataY(150);
    trend.addLabel(QStringLiteral("Message")).setAttachDataY(150);
    chart::ChartLabel& hidden = trend.addLabel(QStringLiteral("Message"));
    hidden.setAttachDataY(50);
    hidden.setShown(false);
    LabelsToPercent(trend);
    EXPECT_FALSE(trend.isBatched());
    // Labels are counted from 1, so 2 is "pos", 3 the shown message and 4 the hidden one.
    EXPECT_DOUBLE_EQ(trend.label(2).attachDataY(), 75);
    EXPECT_DOUBLE_EQ(trend.label(3).attachDataY(), 75);
    EXPECT_DOUBLE_EQ(trend.label(4).attachDataY(), 50) << "a hidden label is not moved";

    // Single scale: 75 % of the new range.
    y.setMin(100);
    // The 75 % is now read on 100 to 500: 100 + 0.75 * 400 = 400.
    y.setMax(500);
    LabelsFromPercent(trend, 0);
    EXPECT_FALSE(trend.isBatched());
    EXPECT_DOUBLE_EQ(trend.label(3).attachDataY(), 400);
    EXPECT_DOUBLE_EQ(trend.label(2).attachDataY(), 400);
    EXPECT_DOUBLE_EQ(trend.label(4).attachDataY(), 50);

    // Double or multi scale: the percent is the place on the 0..100 axis.
    LabelsToPercent(trend);
    // The labels went from 400 back to 75 on the 100 to 500 axis, and -1 leaves that percent as
    // the position, whatever the axis range.
    LabelsFromPercent(trend, -1);
    EXPECT_DOUBLE_EQ(trend.label(3).attachDataY(), 75);
    EXPECT_FALSE(trend.isBatched());
}
