// The multi-scale panel's data side: column list, ticks, labels, plot inset and the restore of
// a saved table, with damaged backup records.
#include "trend/interaction/multiscale.h"

#include "platform/grid/valuetext.h"
#include "platform/typednumber.h"
#include "trend/window/trendbackup.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using namespace multiscale;

QStringList middleTexts(const MultiScaleEntry& e, QChar sep = u'.')
{
    QStringList out;
    const std::vector<Label> labels = ScaleLabels(e, sep);
    for (size_t i = 1; i + 1 < labels.size(); ++i)
        out << labels[i].text;
    return out;
}

MultiScaleEntry entry(const QString& lo, const QString& hi, int d, int s = 5)
{
    MultiScaleEntry e;
    e.Low = lo;
    e.High = hi;
    e.Divisions = int16_t(d);
    e.SubDivisions = int16_t(s);
    e.Shown = -1;
    return e;
}

TEST(MultiScaleLabels, DivisionTextsFollowTheTextsDecimals)
{
    EXPECT_EQ(middleTexts(entry("0.50", "2.50", 4)), (QStringList{"1.00", "1.50", "2.00"}));
    // A tick at zero between ends of decimals is the single digit 0 (-5.0 · 0 · 5.0); a tick near
    // zero keeps the column's decimals.
    EXPECT_EQ(middleTexts(entry("-5.0", "5.0", 2)), (QStringList{"0"}));
    EXPECT_EQ(middleTexts(entry("-0.50", "2.50", 6)), (QStringList{"0", "0.50", "1.00", "1.50", "2.00"}));
    EXPECT_EQ(middleTexts(entry("-0.52", "0.48", 2)), (QStringList{"-0.02"}));
    EXPECT_EQ(middleTexts(entry("0", "10", 1)), QStringList{});
    // Whole-number ends: each tick as the number it is, never rounded to 3 and 8.
    EXPECT_EQ(middleTexts(entry("0", "10", 4)), (QStringList{"2.5", "5", "7.5"}));
    EXPECT_EQ(middleTexts(entry("0", "1", 8)), (QStringList{"0.125", "0.25", "0.375", "0.5", "0.625", "0.75", "0.875"}));
    EXPECT_EQ(middleTexts(entry("-5", "5", 2)), (QStringList{"0"}));
    EXPECT_EQ(middleTexts(entry("0", "25", 2), u','), (QStringList{"12,5"}));
    // Rounded, not cut: 0.67 and 1.33 in one decimal.
    EXPECT_EQ(middleTexts(entry("0.0", "2", 3)), (QStringList{"0.7", "1.3"}));
    // The user's separator.
    EXPECT_EQ(middleTexts(entry("0,50", "2,50", 4), u','), (QStringList{"1,00", "1,50", "2,00"}));
    // An exponent low text labels its scale in its own form: its mantissa decimals and its
    // exponent digits (the middle of 1.00E+1 and 2.00E+1 was 15.00000, then 15.00; a scale
    // of 1.00E-3 to 5.00E-3 read 0.00 at every inner tick).
    EXPECT_EQ(middleTexts(entry("1.00E+1", "2.00E+1", 2)), (QStringList{"1.50E+1"}));
    EXPECT_EQ(middleTexts(entry("1,5E+1", "2,5E+1", 2), u','), (QStringList{"2,0E+1"}));
    EXPECT_EQ(middleTexts(entry("1E+1", "3E+1", 2)), (QStringList{"2E+1"}));
    EXPECT_EQ(middleTexts(entry("1.00E-3", "5.00E-3", 4)), (QStringList{"2.00E-3", "3.00E-3", "4.00E-3"}));
    EXPECT_EQ(middleTexts(entry("10,00E-3", "10,00E+2", 4), u','),
              (QStringList{"2,50E+2", "5,00E+2", "7,50E+2"}));
    EXPECT_EQ(middleTexts(entry("-1.0E+02", "1.0E+02", 2)), (QStringList{"0.0E+00"}));
    EXPECT_EQ(middleTexts(entry("0.0E+00", "1.2E+03", 3)), (QStringList{"4.0E+02", "8.0E+02"}));
    // A column of a pen without a channel shows no unset marker, in either form of the marker.
    for (const QChar sep : {u'.', u','})
        for (const MultiScaleEntry& unset : {entry("1E+308", "-1E+308", 4), entry("1e308", "100", 4)}) {
            const std::vector<Label> none = ScaleLabels(unset, sep);
            ASSERT_EQ(none.size(), 2u);
            EXPECT_TRUE(none.front().text.isEmpty());
            EXPECT_TRUE(none.back().text.isEmpty());
        }
    // Ends as they stand, at the bottom and the top.
    const std::vector<Label> l = ScaleLabels(entry("0.50", "2.50", 4), u'.');
    EXPECT_EQ(l.front().text, "0.50");
    EXPECT_EQ(l.front().pos, 0);
    EXPECT_EQ(l.back().text, "2.50");
    EXPECT_EQ(l.back().pos, 1000);
    EXPECT_EQ(l[2].pos, 500);
    // Texts that are no numbers give no inner labels; divisions out of range are clamped.
    EXPECT_EQ(middleTexts(entry("abc", "10", 4)), QStringList{});
    EXPECT_EQ(middleTexts(entry("0", "10", 0)).size(), 0);
    EXPECT_EQ(middleTexts(entry("0", "10", 500)).size(), 9);
}

// Every label of a column in one form, its ends included: a number typed into the table over a
// scale in exponent form takes that form, a plain end with fewer decimals is padded; a text
// already in the column's form stands as written.
TEST(MultiScaleLabels, AColumnWritesEveryLabelInOneForm)
{
    const struct {
        const char *low, *high;
        int divisions;
        QChar sep;
        QStringList texts; // bottom to top
        int penDecimals = 0;
    } cases[] = {
        {"0.00E+0", "5.00", 5, u'.', {"0.00E+0", "1.00E+0", "2.00E+0", "3.00E+0", "4.00E+0", "5.00E+0"}},
        {"100.0", "12.3E+2", 2, u'.', {"1.0E+2", "6.7E+2", "12.3E+2"}},
        {"10,00E-3", "5,00", 2, u',', {"10,00E-3", "2,51E+0", "5,00E+0"}},
        {"0", "1.0E-03", 2, u'.', {"0.0E+00", "5.0E-04", "1.0E-03"}},
        {"-5.0", "5.0E+0", 2, u'.', {"-5.0E+0", "0.0E+0", "5.0E+0"}},
        {"0.0", "150.25", 2, u'.', {"0.00", "75.13", "150.25"}},
        {"0", "2,5", 2, u',', {"0,0", "1,3", "2,5"}},
        {"0", "10", 4, u'.', {"0", "2.5", "5", "7.5", "10"}},
        {"0", "100", 4, u'.', {"0", "25", "50", "75", "100"}},
        // The pen's decimals: a pen of 3 on scale texts of one, one on texts of none (the ends
        // then show one too); a pen's decimals beyond what the value axis writes count as none.
        {"0.0", "2.5", 4, u'.', {"0.000", "0.625", "1.250", "1.875", "2.500"}, 3},
        {"-50", "50", 4, u',', {"-50,0", "-25,0", "0", "25,0", "50,0"}, 1},
        {"0", "10", 4, u'.', {"0", "2.5", "5", "7.5", "10"}, 7},
        {"0", "10", 4, u',', {"0,0", "2,5", "5,0", "7,5", "10,0"}, 1},
        {"0.000", "2.500", 4, u'.', {"0.000", "0.625", "1.250", "1.875", "2.500"}},
        {"1.00E+1", "2.00E+1", 2, u'.', {"1.00E+1", "1.50E+1", "2.00E+1"}, 3},
        // A tick a hair below zero is zero: the single digit, without a sign; in exponent form
        // zero in that form.
        {"-0.3", "0.1", 4, u'.', {"-0.3", "-0.2", "-0.1", "0", "0.1"}},
        {"-3.0E-1", "1.0E-1", 4, u'.', {"-3.0E-1", "-2.0E-1", "-1.0E-1", "0.0E+0", "1.0E-1"}},
        // Whole-number ends beyond 7 digits: the ticks in digits as the ends are, not 2.5E+07.
        {"0", "100000000", 4, u'.', {"0", "25000000", "50000000", "75000000", "100000000"}},
        {"-200000000", "200000000", 4, u',', {"-200000000", "-100000000", "0", "100000000", "200000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " " + c.high);
        QStringList texts;
        for (const Label& l : ScaleLabels(entry(QString::fromLatin1(c.low), QString::fromLatin1(c.high), c.divisions), c.sep, c.penDecimals))
            texts << l.text;
        EXPECT_EQ(texts, c.texts);
    }
}

// Where the column's own form would write two ticks alike, every label of the column, its ends
// included, takes the fewest decimals more in which none does, as many as that takes within the
// digits its 32-bit ticks hold (a plain column of whole numbers first in their whole digits); a
// column that reads apart in its form keeps it, the examples of its rules too (-5.0 · 0 · 5.0,
// 2.5 · 5 · 7.5, 32-bit ticks rounded to the ends' decimals). Where no form parts them (ticks that
// are the same 32-bit value), the inner labels that read as another are left out and the column
// says its span is too narrow.
TEST(MultiScaleLabels, NoTwoLabelsOfAColumnReadAlike)
{
    const struct {
        const char *low, *high;
        int divisions;
        QChar sep;
        QStringList texts; // bottom to top
        int penDecimals = 0;
        bool tooNarrow = false;
    } cases[] = {
        // 1.5E-5 and 2.25E-5 both 2E-5 in the typed ends' form.
        {"0E+0", "3E-5", 4, u'.', {"0.0E+0", "7.5E-6", "1.5E-5", "2.3E-5", "3.0E-5"}},
        {"0E+0", "3E-5", 4, u',', {"0,0E+0", "7,5E-6", "1,5E-5", "2,3E-5", "3,0E-5"}},
        // 0.0005 and 0.001 both 0.001 in three decimals.
        {"0.000", "0.002", 4, u'.', {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020"}, 3},
        {"0", "0.002", 4, u'.', {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020"}, 3},
        // 0.0125 and 0.025 both 0.0 in one decimal.
        {"0.0", "0.1", 8, u'.', {"0.00", "0.01", "0.03", "0.04", "0.05", "0.06", "0.08", "0.09", "0.10"}},
        // A plain column of whole numbers is checked too: 1000000.25 and 1000000.5 both 1000000 in
        // the shortest text, and 1000000.0 with a decimal unless the tick's own digits are read.
        {"1000000", "1000001", 4, u'.', {"1000000.0", "1000000.3", "1000000.5", "1000000.8", "1000001.0"}},
        {"1000000", "1000001", 4, u',', {"1000000,0", "1000000,3", "1000000,5", "1000000,8", "1000001,0"}},
        // Whole numbers beyond 7 digits read apart in their whole digits, as the floats read.
        {"100000000", "100000100", 4, u'.', {"100000000", "100000024", "100000050", "100000070", "100000100"}},
        // More decimals than three more: five mantissa decimals part 5E+8 .. 5.0001E+8.
        {"5E+8", "5.0001E+8", 4, u'.', {"5.00000E+8", "5.00003E+8", "5.00005E+8", "5.00008E+8", "5.00010E+8"}},
        {"5E+8", "5.0001E+8", 4, u',', {"5,00000E+8", "5,00003E+8", "5,00005E+8", "5,00008E+8", "5,00010E+8"}},
        {"0.12345", "0.12346", 4, u'.', {"0.123450", "0.123453", "0.123455", "0.123458", "0.123460"}},
        // Ticks that are the ends' own 32-bit values: no digits part them; the ends stand in their
        // form and the column says so.
        {"1E+8", "1.0000001E+8", 4, u'.', {"1E+8", "1.0000001E+8"}, 0, true},
        {"1.0", "1.0000001", 4, u',', {"1,0000000", "1,0000001"}, 0, true},
        // Ticks whose 32-bit value (123456792) lies beyond both ends: none stands outside them.
        {"123456789", "123456790", 4, u'.', {"123456789", "123456790"}, 0, true},
        {"123456789", "123456790", 4, u',', {"123456789", "123456790"}, 0, true},
        {"-123456790", "-123456789", 2, u'.', {"-123456790", "-123456789"}, 0, true},
        // Columns that read apart keep their form.
        {"-5.0", "5.0", 2, u'.', {"-5.0", "0", "5.0"}},
        {"0", "10", 4, u'.', {"0", "2.5", "5", "7.5", "10"}},
        {"0.00", "100000.00", 3, u'.', {"0.00", "33333.33", "66666.66", "100000.00"}},
        {"0.0E+0", "2.0E-5", 4, u'.', {"0.0E+0", "5.0E-6", "1.0E-5", "1.5E-5", "2.0E-5"}},
        {"1E+1", "3E+1", 2, u'.', {"1E+1", "2E+1", "3E+1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + " " + c.high + " " + char(c.sep.unicode()));
        const MultiScaleEntry e = entry(QString::fromLatin1(c.low).replace(u'.', c.sep), QString::fromLatin1(c.high).replace(u'.', c.sep), c.divisions);
        const ColumnLabels column = LabelsOfColumn(e, c.sep, c.penDecimals);
        QStringList texts;
        for (const Label& l : column.labels)
            texts << l.text;
        QStringList expected = c.texts;
        EXPECT_EQ(texts.join(u'|').toStdString(), expected.replaceInStrings(QStringLiteral("."), QString(c.sep)).join(u'|').toStdString());
        EXPECT_EQ(column.tooNarrow, c.tooNarrow);
        EXPECT_EQ(ScaleLabels(e, c.sep, c.penDecimals).size(), column.labels.size());
    }
    // A column of a pen without a channel has no labels, and nothing to say of them.
    EXPECT_FALSE(LabelsOfColumn(entry("1E+308", "-1E+308", 4), u'.').tooNarrow);
}

TEST(MultiScaleLabels, AWideLabelIsSqueezedToItsColumn)
{
    EXPECT_EQ(LabelSqueeze(20, 30), 1.0);
    EXPECT_EQ(LabelSqueeze(30, 30), 1.0);
    EXPECT_DOUBLE_EQ(LabelSqueeze(40, 30), 0.75);
    EXPECT_DOUBLE_EQ(LabelSqueeze(300, 30), 1.0 / 3.0);
    EXPECT_EQ(LabelSqueeze(40, 0), 1.0);
}

TEST(MultiScaleLabels, Ticks)
{
    const std::vector<Tick> t = ScaleTicks(4, 5);
    ASSERT_EQ(t.size(), 1u + 4 * 5);
    EXPECT_TRUE(t.front().major);
    EXPECT_EQ(t.back().pos, 1000);
    EXPECT_EQ(t[1].pos, 50);
    EXPECT_FALSE(t[1].major);
    EXPECT_EQ(t[5].pos, 250);
    EXPECT_TRUE(t[5].major);
    // One subdivision draws no minor tick; one division only the ends.
    EXPECT_EQ(ScaleTicks(1, 1).size(), 2u);
    EXPECT_EQ(ScaleTicks(-3, 99).size(), 1u + 1 * 10);
}

TEST(MultiScaleLayout, InsetAndColumnList)
{
    EXPECT_EQ(PlotInset(2, 15, false), 94);
    EXPECT_EQ(PlotInset(2, 15, true), 80);
    EXPECT_EQ(PlotInset(4, 15, false), 168);

    auto t = std::make_unique<MultiScaleTableRecord>();
    auto pens = std::make_unique<PenSettingsRecord>();
    for (int p = 1; p <= 4; ++p) {
        pens->ScaleLow[size_t(p)] = QString::number(-p);
        pens->ScaleHigh[size_t(p)] = QString::number(p * 10);
    }
    t->Entries[7].Shown = -1;
    t->Entries[3].Shown = -1;
    EXPECT_EQ(ColumnList(*t, *pens, true), (std::vector<int>{3, 7}));
    // During a load with the select flag off the pens 1 to 4 stand in, whatever is shown.
    EXPECT_EQ(ColumnList(*t, *pens, false), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t->Entries[2].High, "20");
    EXPECT_EQ(t->Entries[2].Low, "-2");
    EXPECT_EQ(t->Entries[2].Divisions, 4);
    EXPECT_EQ(t->Entries[2].SubDivisions, 5);
    EXPECT_EQ(t->Entries[2].Shown, -1);
    // More than four shown: the first four.
    t->Entries[9].Shown = -1;
    EXPECT_EQ(ColumnList(*t, *pens, true), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ShownEntries(*t).size(), 4u);
    // Nothing shown while the controls are enabled: the pens.
    auto empty = std::make_unique<MultiScaleTableRecord>();
    t->SelectShown = -1;
    EXPECT_EQ(ColumnList(*empty, *pens, true), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(ShownEntries(*std::make_unique<MultiScaleTableRecord>()).empty());
}

// A window's backup counts a low text without a separator whole ("-50" counts 3): such a count
// tells nothing of the decimals, and the pen's stand for them; every other count is the texts'.
TEST(MultiScaleRestore, AWholeLowCountedWholeTakesThePensDecimals)
{
    struct Case { float low; int16_t decimals; int pen; int out; };
    for (const Case& c : std::vector<Case>{{-50, 3, 1, 1},   // "-50"
                                           {-50, 1, 0, 1},   // "-50.0"
                                           {10, 3, 0, 3},    // "10.000"
                                           {0, 1, 0, 0},     // "0" (or "0.0")
                                           {0, 1, 2, 2},
                                           {100, 3, 0, 0},   // "100"
                                           {-2.5f, 1, 3, 1}, // "-2.5"
                                           {0.25f, 4, 1, 4}, // "0.25" with more decimals shown
                                           {1e-5f, 5, 1, 5}, // "1.0E-5": no whole number
                                           {-50, 3, -1, 0}}) {
        SCOPED_TRACE(c.low);
        MultiScaleBackupEntry e{c.low, 100, c.decimals, 4, 5, -1};
        EXPECT_EQ(RecordDecimals(e, c.pen), c.out);
    }
}

TEST(MultiScaleRestore, NumbersWithoutTextsPaddedByTheStoredDecimalsNeverCut)
{
    struct Case { float v; int decimals; const char* text; };
    for (const Case& c : std::vector<Case>{{1.25f, 1, "1.25"}, {1.0f, 2, "1.00"}, {-5.0f, 0, "-5"}, {2.5f, 0, "2.5"},
                                           {0.125f, 6, "0.125000"}, {1.0f, 9, "1.000"}, {3.75f, -2, "3.75"},
                                           {0.05f, 1, "0.05"}, {5000.0f, 4, "5000.000"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RestoreText(c.v, c.decimals, u'.'), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(RestoreText(1.5f, 2, u','), "1,50");

    MultiScaleBackupRecord b;
    etc::SetMultiScaleDefaults(b);
    b.SelectShown = -1;
    b.ScaleType = 1;
    b.Entries[5] = {0.5f, 2.5f, 2, 0, 40, -1};
    auto t = std::make_unique<MultiScaleTableRecord>();
    MultiScaleRestore(*t, b, u'.');
    EXPECT_EQ(t->ScaleType, 1);
    EXPECT_EQ(t->SelectShown, -1);
    EXPECT_EQ(t->Entries[5].Low, "0.50");
    EXPECT_EQ(t->Entries[5].High, "2.50");
    EXPECT_EQ(t->Entries[5].Divisions, 1);
    EXPECT_EQ(t->Entries[5].SubDivisions, 10);
    EXPECT_EQ(t->Entries[5].Shown, -1);
    EXPECT_EQ(t->Entries[1].Low, "-10.0");
    b.SelectShown = 0;
    MultiScaleRestore(*t, b, u'.');
    EXPECT_EQ(t->ScaleType, 0);
}

TEST(MultiScaleRestore, DamagedRecordsCountAsMissing)
{
    MultiScaleBackupRecord good;
    etc::SetMultiScaleDefaults(good);
    EXPECT_TRUE(BackupUsable(good));
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<std::function<void(MultiScaleBackupRecord&)>> damage{
        [](MultiScaleBackupRecord& r) { r.ScaleType = 3; },
        [](MultiScaleBackupRecord& r) { r.ScaleType = -1; },
        [](MultiScaleBackupRecord& r) { r.SelectShown = 1; },
        [](MultiScaleBackupRecord& r) { r.Entries[128].Shown = 5; },
        [nan](MultiScaleBackupRecord& r) { r.Entries[3].Low = nan; },
        [inf](MultiScaleBackupRecord& r) { r.Entries[64].High = -inf; },
        // Ranges no scale cell takes: a span beyond a Single, rising or falling, numbers held
        // without their precision, equal ends (which the backup keeps as 0 to 1000).
        [](MultiScaleBackupRecord& r) { r.Entries[2] = {-3.4e38f, 3.4e38f, 1, 4, 5, -1}; },
        [](MultiScaleBackupRecord& r) { r.Entries[2] = {3.4e38f, -3.4e38f, 1, 4, 5, -1}; },
        [](MultiScaleBackupRecord& r) { r.Entries[2] = {0.0f, 1e-40f, 1, 4, 5, -1}; },
        [](MultiScaleBackupRecord& r) { r.Entries[2] = {-1e-39f, 1.0f, 1, 4, 5, -1}; },
        [](MultiScaleBackupRecord& r) { r.Entries[2] = {1.0f, -1e-39f, 1, 4, 5, -1}; },
        [](MultiScaleBackupRecord& r) { r.Entries[7] = {5.0f, 5.0f, 1, 4, 5, 0}; },
    };
    for (size_t i = 0; i < damage.size(); ++i) {
        MultiScaleBackupRecord r = good;
        damage[i](r);
        EXPECT_FALSE(BackupUsable(r)) << i;
    }
    // Entries never filled (both 0) and wide or fine ranges of ordinary numbers are kept, falling
    // ones too (a Minimum of 100 above a Maximum of 0, which the table takes and draws upside down).
    MultiScaleBackupRecord kept = good;
    kept.Entries[3] = {0.0f, 0.0f, 1, 4, 5, 0};
    kept.Entries[4] = {-1e30f, 1e30f, 1, 4, 5, -1};
    kept.Entries[5] = {0.001f, 0.002f, 3, 4, 5, -1};
    kept.Entries[6] = {100.0f, 0.0f, 1, 4, 5, -1};
    kept.Entries[7] = {2e-5f, -1e30f, 1, 4, 5, 0};
    EXPECT_TRUE(BackupUsable(kept));
}

// An end is held by one rule where it is typed and where its record is read: a cell of the
// table's least size (kLeastEnd) takes a number exactly when a record holding it as its Single
// is usable. 0 and the smallest normal Single are held, anything between them is not.
TEST(MultiScaleRestore, AnEndIsTakenWhereTypedExactlyWhenItsRecordIsRead)
{
    const float least = std::numeric_limits<float>::min();
    const float below = std::nextafter(least, 0.0f);
    const platform::NumberRule cell{-1e19, 1e19, -1, kLeastEnd};
    for (const float v : {0.0f, least, -least, 1.2e-38f, below, -below, 1e-40f, -1e-40f, 1.1e-38f}) {
        SCOPED_TRACE(v);
        MultiScaleBackupRecord r;
        etc::SetMultiScaleDefaults(r);
        // The end as a low and as a high.
        r.Entries[2] = {v, 1.0f, 1, 4, 5, -1};
        r.Entries[3] = {-1.0f, v, 1, 4, 5, -1};
        const bool held = !TooNearZero(v);
        EXPECT_EQ(BackupUsable(r), held);
        double typed = 0;
        const QString text = QString::number(double(v), 'g', 17);
        EXPECT_EQ(platform::CheckTypedNumber(text, cell, typed, QLocale::c()) == platform::TypedVerdict::Taken, held);
    }
    EXPECT_EQ(platform::TypedLeastText(kLeastEnd, QLocale::c()), QStringLiteral("1.1754944E-38"));
    EXPECT_EQ(platform::TypedLeastText(kLeastEnd, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1,1754944E-38"));
}

// Only a table that was never filled is kept blank; a table that shows scales keeps every one
// of them, also when entry 1 holds no text (a pen without a scale of its own).
TEST(MultiScaleBackup, ATableThatShowsScalesIsKeptWhateverEntryOneHolds)
{
    auto t = std::make_unique<MultiScaleTableRecord>();
    t->ScaleType = 2;
    t->SelectShown = -1;
    EXPECT_TRUE(NeverFilled(*t));
    const MultiScaleBackupRecord blank = BackupOf(*t, u',');
    EXPECT_EQ(blank.SelectShown, -1);
    EXPECT_EQ(blank.Entries, MultiScaleBackupRecord{}.Entries);

    t->Entries[2] = entry("-20,0", "180,0", 4, 5);
    t->Entries[3] = entry("0,5", "2,5", 2, 2);
    EXPECT_FALSE(NeverFilled(*t));
    for (const BackupDecimals how : {BackupDecimals::LowTextWhole, BackupDecimals::AsShown}) {
        const MultiScaleBackupRecord b = BackupOf(*t, u',', how);
        EXPECT_EQ(b.ScaleType, 2);
        EXPECT_EQ(b.SelectShown, -1);
        EXPECT_EQ(b.Entries[1].Low, 0.0f);
        EXPECT_EQ(b.Entries[1].High, 1000.0f); // no text: 0 and 0, so 0 and 1000
        EXPECT_EQ(b.Entries[2].Low, -20.0f);
        EXPECT_EQ(b.Entries[2].High, 180.0f);
        EXPECT_EQ(b.Entries[2].Shown, -1);
        EXPECT_EQ(b.Entries[3].Low, 0.5f);
        EXPECT_EQ(b.Entries[3].Divisions, 2);
        EXPECT_EQ(b.Entries[3].Decimals, 1);
        EXPECT_TRUE(BackupUsable(b));
    }
}

// The texts the table showed are kept beside their numbers and come back as they stood, in the
// session's separator, while they read as those numbers; a text that does not (a number the
// record alone was given since) gives way to the number. The texts follow the record in the
// file and a damaged line among them is passed over.
TEST(MultiScaleRestore, TheTextsShownComeBackWithTheirNumbers)
{
    auto t = std::make_unique<MultiScaleTableRecord>();
    t->SelectShown = -1;
    t->Entries[1] = entry("-0,1", "50,0E-3", 4);
    t->Entries[2] = entry("0,00E+0", "5,00E+3", 4);
    t->Entries[3] = entry("-2,5", "5,000", 4);
    t->Entries[4] = entry("abc", " 7", 4);
    MultiScaleBackupRecord b = BackupOf(*t, u',');
    EXPECT_EQ(b.Texts[1], (MultiScaleTexts{"-0.1", "50.0E-3"}));
    EXPECT_EQ(b.Texts[4], MultiScaleTexts{});
    EXPECT_EQ(b.Entries[1].High, 0.05f);

    // A record that keeps no text is written alone, as before.
    EXPECT_TRUE(MultiScaleBackupRecord{}.textBytes().isEmpty());
    MultiScaleBackupRecord read;
    ASSERT_TRUE(read.fromBytes(b.toBytes()));
    EXPECT_EQ(read.Texts, MultiScaleBackupRecord{}.Texts);
    read.takeTexts(b.textBytes() + "9\t1\n300\t1\t2\r\n2\t" + QByteArray(41, '1') + "\t1\r\n");
    EXPECT_EQ(read.Texts, b.Texts);
    read.Entries[3].High = 6.0f; // changed by a build that keeps the numbers alone
    for (const QChar sep : {u',', u'.'}) {
        auto back = std::make_unique<MultiScaleTableRecord>();
        MultiScaleRestore(*back, read, sep);
        auto local = [sep](const char* text) { return QString::fromLatin1(text).replace(u'.', sep); };
        EXPECT_EQ(back->Entries[1].Low, local("-0.1"));
        EXPECT_EQ(back->Entries[1].High, local("50.0E-3"));
        EXPECT_EQ(back->Entries[2].Low, local("0.00E+0"));
        EXPECT_EQ(back->Entries[2].High, local("5.00E+3"));
        EXPECT_EQ(back->Entries[3].Low, local("-2.5"));
        EXPECT_EQ(back->Entries[3].High, local("6.0"));
    }
    EXPECT_EQ(ShownText("50.0E-3", 0.05f, u','), "50,0E-3");
    EXPECT_FALSE(ShownText("0.1", 0.05f, u'.'));
    EXPECT_FALSE(ShownText("", 0.0f, u'.'));
}


// Two ends that are one Single (123456789 and 123456790) have no room in the record, which keeps
// the stand-in 0 to 1000 for them: the texts beside it bring the range back as it was taken, in
// the session's separator. Where the texts are no such range (one number twice, no texts, a text
// that is no number, ends the record holds apart) the stand-in or the record's numbers stand.
TEST(MultiScaleRestore, ARangeOfOneSingleComesBackFromItsTexts)
{
    struct Case {
        const char* low;
        const char* high;
        const char* backLow; // as restored, with a point; none: the stand-in 0 to 1000
        const char* backHigh;
    };
    const Case cases[] = {
        {"123456789", "123456790", "123456789", "123456790"},
        {"1E+15", "1,000000000000001E+15", "1E+15", "1.000000000000001E+15"},
        {"-0,100000001", "-0,1", "-0.100000001", "-0.1"}, // falling
        {"123456780", "123456790", "123456780", "123456790"}, // two Singles
        {"5", "5,0", nullptr, nullptr},                       // one number twice
        {"abc", "abc", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        auto t = std::make_unique<MultiScaleTableRecord>();
        t->SelectShown = -1;
        t->Entries[5] = entry(c.low, c.high, 4);
        for (const BackupDecimals how : {BackupDecimals::LowTextWhole, BackupDecimals::AsShown}) {
            const MultiScaleBackupRecord b = BackupOf(*t, u',', how);
            EXPECT_TRUE(BackupUsable(b));
            MultiScaleBackupRecord read;
            ASSERT_TRUE(read.fromBytes(b.toBytes()));
            read.takeTexts(b.textBytes());
            for (const QChar sep : {u',', u'.'}) {
                auto back = std::make_unique<MultiScaleTableRecord>();
                MultiScaleRestore(*back, read, sep);
                auto local = [sep](const char* text) { return QString::fromLatin1(text).replace(u'.', sep); };
                if (c.backLow) {
                    EXPECT_EQ(back->Entries[5].Low, local(c.backLow));
                    EXPECT_EQ(back->Entries[5].High, local(c.backHigh));
                    continue;
                }
                double low = -1, high = -1;
                EXPECT_TRUE(platform::valuetext::parseNumber(back->Entries[5].Low, low, sep));
                EXPECT_TRUE(platform::valuetext::parseNumber(back->Entries[5].High, high, sep));
                EXPECT_EQ(low, 0);
                EXPECT_EQ(high, 1000);
            }
        }
    }
}

} // namespace
