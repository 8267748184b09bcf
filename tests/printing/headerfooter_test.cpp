// The header and footer code language: parsing tables and escaping; where the grid's own engine
// places the header and footer on the sheet.
#include "platform/printer/printers.h"
#include "platform/ui/grid/gridview.h"
#include "printing/headerfootercodes.h"
#include "printing/ui/gridprinting.h"
#include "tests/printing/printfixture.h"
#include "tests/support/pagepicture.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace HeaderFooterCodes;

// Feeds header and footer strings to the parser and compares the resulting tokens, then prints a
// filled grid to PDF and measures where the texts land. The parsing tests call the code functions
// directly and need no printer. The placement test gets its printer, file answer and message
// recording from the fixture chain and adds a grid of its own. It reads text positions from the
// PDF's words, and blank paper from a rendered picture of the same page.
TEST(HeaderFooterParse, Table)
{
    // Expected tokens are written as the code, then a colon and the argument if there is one, with
    // a space between tokens and -1 at the end. In "99:Page  5" the first space belongs to the
    // literal and the second separates. A slash that starts no code stays in the literal, but a
    // code letter counts even inside a word: C:/ctrl gives 4 and then "trl".
    const struct {
        const char* text;
        const char* tokens;
    } cases[] = {
        {R"(/fz"12"/c/p///pa)", "13:12 4 5 11 6 -1"},
        {R"(/fz"12"/rHello world)", "13:12 3 99:Hello world -1"},
        {"Page /p of /pa", "99:Page  5 99: of  6 -1"},
        {"x//n", "99:x 11 99:n -1"},
        {"/dfabc", "99:abc -1"},
        {R"(/df"yyyy-mm-dd"/d)", "8:yyyy-mm-dd 7 -1"},
        {R"(/tf"hh:nn:ss"/t)", "10:hh:nn:ss 9 -1"},
        {"2024/05/31 /p", "99:2024/05/31  5 -1"}, // the literal keeps its slashes
        {"a/b/p", "99:a/b 5 -1"},
        {"a/b/c", "99:a/b 4 -1"},
        {"C:/ctrl", "99:C: 4 99:trl -1"},
        {"/fk1struck/fk0", "21 99:struck 20 -1"},
        {R"(/fz"12)", R"(99:"12 -1)"},
        {R"(/fn"IPAGothic"/fb1/fi1/fu1 x)", "12:IPAGothic 15 17 19 99: x -1"},
        {"/l", "2 -1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ParseHeaderFooter(QString::fromUtf8(c.text))), QString::fromUtf8(c.tokens)) << c.text;
}

// The list holds at most 100 tokens, and the end token needs a place of its own. Code that walks a
// list must therefore stop at its end as well as at -1.
TEST(HeaderFooterParse, HundredTokensAndNoMore)
{
    QString text;
    for (int i = 0; i < 101; ++i)
        text += QStringLiteral("/l");
    const TokenList t = ParseHeaderFooter(text);
    EXPECT_EQ(t[99].Code, "2");
    for (const auto& tok : t)
        EXPECT_NE(tok.Code, "-1") << "a full list has no end token";
    // 99 codes fill indices 0 to 98, which leaves index 99 for the end token.
    QString ninetyNine;
    for (int i = 0; i < 99; ++i)
        ninetyNine += QStringLiteral("/r");
    EXPECT_EQ(ParseHeaderFooter(ninetyNine)[99].Code, "-1");
}

// Unescaped, the /fz"x" and /p inside the host text would be read as a font size and a page
// number. EscapeLiteral has to make them come back as plain text.
TEST(HeaderFooterParse, EscapedOutsideTextsPrintAsTheyStand)
{
    EXPECT_EQ(ReplaceText("aXbXXc", "X", "yy"), "ayybyyyyc");
    EXPECT_EQ(ReplaceText("abc", "", "z"), "abc");
    const QString host = QStringLiteral("lab/fz\"x\"/n/p");
    const TokenList t = ParseHeaderFooter(QStringLiteral("/fz\"12\"/r") + EscapeLiteral(host));
    QString printed;
    // Rebuilds what would be printed: literals as they are, and token 11 as a slash. Codes 13 and
    // 3 come from the /fz"12"/r prefix, so a different code means that part of the host text was
    // taken as a command.
    for (const auto& tok : t) {
        if (tok.Code == "-1")
            break;
        if (tok.Code == "99")
            printed += tok.Argument;
        else if (tok.Code == "11")
            printed += "/";
        else
            EXPECT_TRUE(tok.Code == "13" || tok.Code == "3") << tok.Code.toStdString();
    }
    EXPECT_EQ(printed, host);
}

// Upper-case letters are fields too, and YY keeps the last two digits, so 2024 gives 24. One-digit
// values get a leading zero: hour 7 gives 07.
TEST(HeaderFooterParse, DateFormats)
{
    const QDateTime t(QDate(2024, 5, 31), QTime(7, 5, 9));
    EXPECT_EQ(FormatDateTime(t, "yyyy-mm-dd"), "2024-05-31");
    EXPECT_EQ(FormatDateTime(t, "hh-nn"), "07-05");
    EXPECT_EQ(FormatDateTime(t, "YY-MM-DD"), "24-05-31");
    EXPECT_EQ(FormatDateTime(t, "hh-mm-ss"), "07-05-09");
}

namespace {

// PDF positions are in points, 72 to the inch, so dividing by this gives millimetres: 28.35 points
// are 10 mm.
constexpr double kPointsPerMm = 72 / 25.4;

// The first word of a page that reads `text`.
const testutil::PdfWord* wordOf(const std::vector<testutil::PdfWord>& words, int page, const QString& text)
{
    // Only a whole word matches, so the texts looked up contain no spaces. The result points into
    // `words` and is valid only as long as that vector is; null means not found.
    for (const testutil::PdfWord& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

} // namespace

// The marker and parameter lists print through the grid's own engine on the built-in PDF
// printer: their header and footer stand between the margins the user set, as the table does
// (left text from the left margin, right text to the right margin, centred text between them),
// and every mark stays inside the strip the printer cannot print, at every margin.
class HeaderFooterPlacementTest : public LaserBFixture {
protected:
    void SetUp() override
    {
        LaserBFixture::SetUp();
        useFakes({}); // the built-in PDF printer alone: every printout goes to `pdfAnswer`
        // The base SetUp took the settings from the three fake printers. They are taken again here
        // because the list now holds the PDF printer alone, at index 0.
        etc::InitPrintSettings();
        UIFontName = QStringLiteral("IPAPGothic");
        list = std::make_unique<platform::GridView>();
        list->grid()->SetMaxCols(4);
        list->grid()->SetMaxRows(30);
        // Row 0 holds the column titles, and "Cursor1" later marks the top of the table. The other
        // cells hold row times column, so row 3 of column 2 reads 6.5.
        for (int c = 1; c <= 4; ++c)
            for (int r = 0; r <= 30; ++r)
                list->grid()->SetText(c, r, r == 0 ? QStringLiteral("Cursor%1").arg(c) : QStringLiteral("%1.5").arg(r * c));
        etc::SetSpreadSheetLookup([this](int, int) { return list.get(); });
    }
    void TearDown() override
    {
        // The lookup captures this fixture and hands out a bare pointer to its grid, so it must be
        // gone before the fixture is destroyed.
        etc::SetSpreadSheetLookup({});
        LaserBFixture::TearDown();
    }
    std::unique_ptr<platform::GridView> list;
};

TEST_F(HeaderFooterPlacementTest, HeaderAndFooterStandBetweenTheMarginsAndInsideTheSheet)
{
    G.PrintSettings.HeaderLeft = QStringLiteral("HeadLeft");
    G.PrintSettings.HeaderCenter = QStringLiteral("HeadCentre");
    G.PrintSettings.HeaderRight = QStringLiteral("HeadRight");
    G.PrintSettings.FooterLeft = QStringLiteral("FootLeft");
    G.PrintSettings.FooterCenter = QStringLiteral("FootCentre");
    G.PrintSettings.FooterRight = QStringLiteral("FootRight/p"); // the page number after the text
    // The uneven sets show whether each side uses its own margin. With 30 left and 5 right, the
    // centred text must stand 12.5 mm to the right of the sheet's middle.
    const struct {
        int left, right, top, bottom; // mm
    } cases[] = {{0, 0, 0, 0}, {10, 10, 10, 10}, {30, 30, 30, 30}, {30, 5, 20, 0}, {0, 30, 0, 25}};
    const double strip = platform::kPdfPrinterUnprintableMm;
    for (const auto& c : cases) {
        const std::string what = "margins " + std::to_string(c.left) + "/" + std::to_string(c.right) + "/" +
                                 std::to_string(c.top) + "/" + std::to_string(c.bottom) + " mm";
        // The settings keep margins in whole twips, 1440 to the inch: 10 mm becomes 567.
        G.PrintSettings.MarginLeft = etc::MarginMmToTwips(c.left);
        G.PrintSettings.MarginRight = etc::MarginMmToTwips(c.right);
        G.PrintSettings.MarginTop = etc::MarginMmToTwips(c.top);
        G.PrintSettings.MarginBottom = etc::MarginMmToTwips(c.bottom);
        // Without this, the PDF of the previous margins would satisfy the exists check even if
        // this pass printed nothing.
        QFile::remove(pdfAnswer);
        etc::PrintSpreadSheet(1, 1);
        ASSERT_TRUE(exists(pdfAnswer)) << what;
        const auto words = testutil::pdfWords(pdfAnswer);
        const testsupport::PagePicture page = testsupport::pagePicture(pdfAnswer, 1, 150);
        ASSERT_FALSE(page.isNull()) << what;
        // Pixels at 150 dpi to millimetres: a sheet 1240 pixels wide is about 210 mm.
        const double sheetMm = page.width() * 25.4 / 150;
        // Margins count from the printable area, not from the paper's edge. With a strip of 4.23
        // mm, a 10 mm left margin puts the text 14.23 mm from the edge.
        const double leftEdge = strip + c.left, rightEdge = sheetMm - strip - c.right; // mm from the sheet's left
        const double middle = (leftEdge + rightEdge) / 2;
        for (const char* side : {"Head", "Foot"}) {
            const QString s = QString::fromLatin1(side);
            const auto* l = wordOf(words, 1, s + QStringLiteral("Left"));
            const auto* m = wordOf(words, 1, s + QStringLiteral("Centre"));
            // On page 1 the /p code prints 1 straight after the text, so the PDF holds the single
            // word FootRight1.
            const auto* r = wordOf(words, 1, s == QStringLiteral("Head") ? s + QStringLiteral("Right") : QStringLiteral("FootRight1"));
            ASSERT_TRUE(l && m && r) << what << " " << side;
            EXPECT_NEAR(l->xMin / kPointsPerMm, leftEdge, 1.0) << what << ": " << side << "er's left text starts at the left margin";
            EXPECT_NEAR(r->xMax / kPointsPerMm, rightEdge, 1.0) << what << ": " << side << "er's right text ends at the right margin";
            EXPECT_NEAR((m->xMin + m->xMax) / 2 / kPointsPerMm, middle, 1.0) << what << ": " << side << "er's centre";
        }
        // The header above the table, from the top margin on; the footer's last line ends at the
        // bottom margin.
        const auto* head = wordOf(words, 1, QStringLiteral("HeadLeft"));
        const auto* title = wordOf(words, 1, QStringLiteral("Cursor1"));
        ASSERT_TRUE(head && title) << what;
        EXPECT_GE(head->yMin / kPointsPerMm, strip + c.top - 0.5) << what;
        EXPECT_LT(head->yMax, title->yMin) << what << ": the header stands above the table";
        const testsupport::ClearPaper clear = testsupport::clearPaper(page, 150);
        // One pixel, about 0.17 mm, is allowed because the picture shows nothing finer.
        EXPECT_GE(clear.least(), strip - 25.4 / 150) << what << ": mm of paper left " << clear.left << ", top " << clear.top
                                                     << ", right " << clear.right << ", bottom " << clear.bottom;
    }
    // Message boxes are answered and recorded by the fixture instead of stopping the run, so one
    // raised at any of the margins shows up here.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
