// The marker list's texts without widgets: golden export files (hidden rows and columns,
// quoting, formula guards, a decimal comma), failed writes that keep the old file, the print
// header and footer codes, and the toolbar's hints.
#include "annotations/markerlist.h"

#include "common/language.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace markerlist;

// Compares the markerlist functions' results with literal texts, building each ExportTable or
// PrintSettingsRecord in memory. SetUp loads the US English texts first, since the expected column
// names are English. table() feeds the golden cases, which check ExportText itself, and the file
// cases, which use ExportText's result as the yardstick for what MarkerListExportFile leaves on
// disk. A fault in the text format therefore shows in the golden cases and not in the file ones.
class MarkerListTest : public ::testing::Test {
protected:
    // The last test ends with the Japanese texts loaded, so English is loaded anew here whatever
    // ran before.
    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The time row, a channel with a unit, a hidden channel and one whose tag and status word
    // look like formulas; `comma` writes the numbers with decimal commas.
    static ExportTable table(bool comma = false)
    {
        // Swaps points for commas in its own copy of the text; one without a point, such as "20"
        // or "-1E+03", comes back unchanged.
        auto num = [comma](QString s) { return comma ? s.replace(u'.', u',') : s; };
        ExportTable t;
        // Cell 0 is the row's header and cell n belongs to column n. This row stops after column
        // 3, so the export has to fill up the remaining fields with empty ones.
        t.Rows.push_back({QStringLiteral("Time"), QStringLiteral("2023/03/15 10:00:01"),
                          QStringLiteral("2023/03/15 10:00:03"), QStringLiteral("00:00:02")});
        // The tag holds a quote, a line break and a comma, so it needs quoting with either
        // separator.
        t.Rows.push_back({QStringLiteral("Tank \"A\"\n[deg,C]"), num("12.5"), num("10.25"), num("2.25"), num("20"),
                          num("1"), num("10.5"), num("3.2"), num("10"), num("12.5"), num("10.25"), num("11.38"),
                          num("1.13"), num("11.38")});
        t.Rows.push_back({QStringLiteral("HIDDEN"), "1", "2", "-1", "1", "1", "1", "0", "1", "1", "1", "1", "0", "1"});
        // Texts that begin like a formula stand beside signed numbers: -OVER and @x must get the
        // apostrophe, while -2.5, -1E+03 and +5 must stay bare.
        t.Rows.push_back({QStringLiteral("=SUM(A1)"), QStringLiteral("-OVER"), num("-2.5"), QStringLiteral("*****"),
                          num("-1E+03"), QStringLiteral("@x"), QStringLiteral("+5"), "", "", "", "", "", "", ""});
        // The flags run parallel to Rows: index 2 is the HIDDEN row.
        t.RowHidden = {false, false, true, false};
        return t;
    }
};

} // namespace

TEST_F(MarkerListTest, GoldenCsvWithHiddenRowsAndColumns)
{
    ExportTable t = table();
    for (int c = kSpanFirst; c <= kSpanLast; ++c)
        t.ColHidden[size_t(c)] = true;
    // With the five span columns 9 to 13 gone too, the row header and columns 1 to 6 and 8 remain:
    // eight fields a line. The time row has four cells, hence the four commas at its end.
    t.ColHidden[7] = true;
    const QByteArray expected =
        ",Cursor A,Cursor B,A-B,All data Maximum,All data Minimum,All data Mean,All data Median\r\n"
        "Time,2023/03/15 10:00:01,2023/03/15 10:00:03,00:00:02,,,,\r\n"
        "\"Tank \"\"A\"\"\n[deg,C]\",12.5,10.25,2.25,20,1,10.5,10\r\n"
        "'=SUM(A1),'-OVER,-2.5,*****,-1E+03,'@x,+5,\r\n";
    EXPECT_EQ(ExportText(t, 1), expected);
}

TEST_F(MarkerListTest, GoldenTxtAndDecimalCommas)
{
    const ExportTable t = table(true);
    const QByteArray txt = ExportText(t, 2);
    // Only line ends hold a carriage return; the break inside the tag is a bare line feed. The
    // split therefore keeps the tag whole, and each piece after the first begins with the line
    // feed of the previous line's end. The hidden row leaves no piece, so lines[3] is the =SUM
    // row.
    const QList<QByteArray> lines = txt.split('\r');
    EXPECT_EQ(lines[0], "\tCursor A\tCursor B\tA-B\tAll data Maximum\tAll data Minimum\tAll data Mean\tAll data Standard "
                        "deviation\tAll data Median\tMarker lines Maximum\tMarker lines Minimum\tMarker lines Mean\tMarker "
                        "lines Standard deviation\tMarker lines Median");
    EXPECT_EQ(lines[2], "\n\"Tank \"\"A\"\"\n[deg,C]\"\t12,5\t10,25\t2,25\t20\t1\t10,5\t3,2\t10\t12,5\t10,25\t11,38\t1,13\t11,38");
    // A decimal comma still counts as part of a number: -2,5 gets no apostrophe, and with tabs as
    // separators no quotes either.
    EXPECT_EQ(lines[3], "\n'=SUM(A1)\t'-OVER\t-2,5\t*****\t-1E+03\t'@x\t+5\t\t\t\t\t\t\t");
    EXPECT_TRUE(txt.endsWith("\r\n"));
    // The same numbers in a comma-separated file are quoted, each line keeps 14 fields.
    const QByteArray csv = ExportText(t, 1);
    EXPECT_TRUE(csv.contains("\"12,5\",\"10,25\",\"2,25\",20,1,\"10,5\""));
    EXPECT_TRUE(csv.contains("\r\n'=SUM(A1),'-OVER,\"-2,5\",*****,-1E+03,'@x,+5,,,,,,,\r\n"));
}

TEST_F(MarkerListTest, FieldsAreQuotedAndGuardedOnlyWhereNeeded)
{
    struct Case {
        const char* in;
        QChar sep;
        const char* out;
    };
    // The apostrophe goes in before the quotes, so =a,b becomes "'=a,b" with the apostrophe
    // inside. Being a number spares a text the apostrophe but not the quotes: -1,5 is only quoted
    // when the separator is a comma. A lone minus is no number and is guarded.
    const Case cases[] = {
        {"plain", u',', "plain"},
        {"a,b", u',', "\"a,b\""},
        {"a,b", u'\t', "a,b"},
        {"a\tb", u'\t', "\"'a\tb\""},
        {"\tx", u',', "'\tx"},
        {"a\rb", u',', "\"'a\rb\""},
        {" -5 ", u',', " -5 "},
        {"say \"hi\"", u'\t', "\"say \"\"hi\"\"\""},
        {"two\nlines", u'\t', "\"two\nlines\""},
        {"-12.5", u',', "-12.5"},
        {"+3", u',', "+3"},
        {"-1.5E-03", u',', "-1.5E-03"},
        {"-", u',', "'-"},
        {"=1+2", u',', "'=1+2"},
        {"@SUM", u',', "'@SUM"},
        {"-1,5", u',', "\"-1,5\""},
        {"=a,b", u',', "\"'=a,b\""},
        {"", u',', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportField(QString::fromUtf8(c.in), c.sep), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(MarkerListTest, KindFollowsTheEndingInAnyCase)
{
    // The kinds are those ExportText takes: 1 for commas, 2 for tabs. 0 means neither ending fits.
    EXPECT_EQ(ExportKindOf("a.csv"), 1);
    EXPECT_EQ(ExportKindOf("a.CsV"), 1);
    EXPECT_EQ(ExportKindOf("a.TXT"), 2);
    EXPECT_EQ(ExportKindOf("x.dat"), 0);
    // No dot is needed: the last letters alone decide, so "csv" and "a.xcsv" count as well.
    EXPECT_EQ(ExportKindOf("csv"), 1);
    EXPECT_EQ(ExportKindOf("a.xcsv"), 1);
    EXPECT_EQ(ExportKindOf(""), 0);
}

TEST_F(MarkerListTest, WrittenFilesReplaceAndFailedOnesKeepTheOld)
{
    testutil::TempDir tmp;
    const QString path = tmp.path("list.csv");
    testutil::writeFile(path, "old contents");
    // The export answers -1 for success and 0 for failure.
    EXPECT_EQ(MarkerListExportFile(1, path, table()), -1);
    EXPECT_EQ(testutil::readFile(path), ExportText(table(), 1));
    EXPECT_FALSE(testutil::readFile(path).startsWith('\xEF')); // no byte-order mark

    // A folder of that name, a missing folder: nothing written, nothing left behind.
    EXPECT_EQ(MarkerListExportFile(1, tmp.path(), table()), 0);
    EXPECT_EQ(MarkerListExportFile(1, tmp.path("none/list.csv"), table()), 0);
    // The missing folder must not be created on the way to the failure.
    EXPECT_FALSE(QFile::exists(tmp.path("none")));

    // A disk with no room for the small file: the failure shows only in the final flush, and
    // still the old file stays and the reason is given.
    {
        testutil::FullDisk noRoom(4);
        QString why;
        EXPECT_EQ(MarkerListExportFile(1, path, table(), &why), 0);
        EXPECT_FALSE(why.isEmpty());
    }
    EXPECT_EQ(testutil::readFile(path), ExportText(table(), 1));
    // A temporary file left over from one of the exports above would show here as a second name.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"list.csv"});

    // A disk that fills up during the write keeps the old file whole.
    testutil::SmallDisk disk(64);
    // The checks above have already run by now; only the full-disk part is skipped.
    if (!disk.ok())
        GTEST_SKIP() << "no small disk (needs root)";
    const QString full = disk.path("list.txt");
    testutil::writeFile(full, "old contents");
    ASSERT_TRUE(disk.fill());
    ExportTable big = table();
    for (int i = 0; i < 2000; ++i)
        big.Rows.push_back(big.Rows[1]);
    // RowHidden must grow with Rows. The 2000 copied lines of some 80 bytes each make over 150 KB
    // to write.
    big.RowHidden.resize(big.Rows.size(), false);
    EXPECT_EQ(MarkerListExportFile(2, full, big), 0);
    EXPECT_EQ(testutil::readFile(full), "old contents");
}

TEST_F(MarkerListTest, HeaderCodesForTheFourFlagPairsAndTheRest)
{
    PrintSettingsRecord s;
    s.HeaderFontName = QStringLiteral("IPAGothic");
    s.HeaderFontSize = 12;
    s.HeaderLeft = QStringLiteral("L");
    s.HeaderCenter = QStringLiteral("C");
    s.HeaderRight = QStringLiteral("R");
    s.FooterFontName = QStringLiteral("Mono");
    s.FooterFontSize = 9;
    s.FooterLeft = QStringLiteral("p/p");
    struct Pair {
        int16_t bold, italic;
        const char* style;
    };
    for (const Pair& p : {Pair{0, 0, "/fb0/fi0/fu0/fk0"}, Pair{0, -1, "/fb0/fi1/fu0/fk0"}, Pair{-1, 0, "/fb1/fi0/fu0/fk0"},
                          Pair{-1, -1, "/fb1/fi1/fu0/fk0"}}) {
        // Header and footer get the same flags, so one style text serves both checks below.
        s.HeaderBold = s.FooterBold = p.bold;
        s.HeaderItalic = s.FooterItalic = p.italic;
        EXPECT_EQ(PrintCodes(s, false), QStringLiteral("/fn\"IPAGothic\"/fz\"12\"%1/lL/cC/rR").arg(p.style));
        // The footer's text goes in as it is, slash included: "p/p" after /l gives /lp/p. The
        // empty centre and right parts still leave their bare /c and /r.
        EXPECT_EQ(PrintCodes(s, true), QStringLiteral("/fn\"Mono\"/fz\"9\"%1/lp/p/c/r").arg(p.style));
    }
    // Flags other than 0 and -1 give no codes at all, even when the other flag of the pair is
    // valid, as in -2 with -1.
    for (const Pair& p : {Pair{1, 0, ""}, Pair{0, 1, ""}, Pair{-2, -1, ""}}) {
        s.HeaderBold = p.bold;
        s.HeaderItalic = p.italic;
        EXPECT_FALSE(PrintCodes(s, false).has_value()) << p.bold << p.italic;
    }
}

TEST_F(MarkerListTest, HintsRowHeadersAndColumnHeaders)
{
    // A hint is a text number, 399 plus the button's: button 8 gives 407.
    EXPECT_EQ(HintText(1), 400);
    EXPECT_EQ(HintText(8), 407);
    EXPECT_EQ(HintText(15), 414);
    // Numbers without a hint, be they gaps within the row or outside it like 0 and 16, give 0.
    for (int b : {0, 3, 6, 9, 14, 16})
        EXPECT_EQ(HintText(b), 0) << b;
    // Tag and unit are trimmed first, so a unit of blanks adds no bracketed second line.
    EXPECT_EQ(RowHeader(" T1 ", "  "), "T1");
    EXPECT_EQ(RowHeader("T1", " kPa "), "T1\n[kPa]");
    EXPECT_EQ(ColumnHeader(3), "A-B");
    EXPECT_EQ(ColumnHeader(9), "Marker lines\nMaximum");
    EXPECT_TRUE(IsDeviationColumn(7) && IsDeviationColumn(12) && !IsDeviationColumn(8));
}

// The exported file names each column as the list and its print title it, its two lines parted
// by a blank: the span group "Marker lines", never the list's own name run into the statistic.
TEST_F(MarkerListTest, TheFileNamesItsColumnsAsTheListTitlesThem)
{
    struct Case {
        QLocale locale;
        int col;
        const char* header;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 1, "Cursor A"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 3, "A-B"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 4, "All data Maximum"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 9, "Marker lines Maximum"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 12, "Marker lines Standard deviation"},
        {QLocale(QLocale::Japanese, QLocale::Japan), 8, "全データ 中央値"},
        {QLocale(QLocale::Japanese, QLocale::Japan), 10, "マーカーライン 最小値"},
    };
    for (const Case& c : cases) {
        // Replaces the English texts from SetUp, so the headers below are built in this case's
        // language.
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), c.locale);
        SCOPED_TRACE(c.col);
        EXPECT_EQ(ExportHeader(c.col).toStdString(), c.header);
        EXPECT_EQ(ExportHeader(c.col), ColumnHeader(c.col).replace(u'\n', u' '));
        ExportTable t;
        // One row without cells is enough, as only the header line is read.
        t.Rows.push_back({});
        t.RowHidden = {false};
        const QList<QByteArray> fields = ExportText(t, 1).split('\r').first().split(',');
        // Stops before the indexing below if a field is missing. With no column hidden, a field's
        // index is its column number.
        ASSERT_EQ(fields.size(), kLastCol + 1);
        EXPECT_EQ(fields[c.col].toStdString(), c.header);
    }
}
