// The grid's own print engine, etc::PrintSpreadSheet and the grid print preview, on grids of
// the tests' own (the list windows that own such grids register the same lookup).
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "printing/gridprintengine.h"
#include "printing/ui/gridprinting.h"
#include "printing/ui/gridviewsource.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/sumPrev.h"
#include "tests/printing/printfixture.h"
#include "tests/support/pagepicture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QRadioButton>
#include <QKeyEvent>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

std::unique_ptr<platform::GridView> makeGrid(int cols, int rows)
{
    auto g = std::make_unique<platform::GridView>();
    g->grid()->SetMaxCols(cols);
    g->grid()->SetMaxRows(rows);
    for (int c = 1; c <= cols; ++c) {
        g->grid()->SetText(c, 0, QStringLiteral("H%1").arg(c));
        for (int r = 1; r <= rows; ++r)
            g->grid()->SetText(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
    }
    return g;
}

} // namespace

class GridEngineTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        savedFont = UIFontName;
        UIFontName = QStringLiteral("IPAPGothic");
        etc::InitPrintSettings(); // Laser B, A4 landscape, 10 mm margins
        etc::SetSpreadSheetLookup([this](int group, int source) -> platform::GridView* {
            lookups << QStringLiteral("%1/%2").arg(group).arg(source);
            return source == 1 ? markerList.get() : source == 2 ? paramList.get() : nullptr;
        });
        markerList = makeGrid(3, 100);
        paramList = makeGrid(13, 20);
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(9, 30)); });
    }
    void TearDown() override
    {
        etc::SetSpreadSheetLookup({});
        platform::setClock({});
        platform::setEventPumpHook({});
        UIFontName = savedFont;
        PrintFixture::TearDown();
    }
    QString laserB() const { return out(QStringLiteral("Laser_B.pdf")); }
    QString savedFont;
    QStringList lookups;
    std::unique_ptr<platform::GridView> markerList, paramList;
};

TEST_F(GridEngineTest, StartUpHeaderAndFooterSetTheFontAndPrintNothing)
{
    const QString codes = QStringLiteral("/fn\"IPAPGothic\"/fz\"10\"/fb0/fi0/fu0/fk0/l/c/r");
    EXPECT_EQ(etc::GridHeaderCodes(false), codes);
    EXPECT_EQ(etc::GridHeaderCodes(true), codes);
    etc::PrintSpreadSheet(3, 1);
    EXPECT_EQ(lookups, QStringList{"3/1"});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(markerList->PrintProps.PrintHeader, codes);
    EXPECT_EQ(markerList->PrintProps.PrintAbortMsg, Common::GetLangText(96));
    const QString text = testutil::pdfText(laserB());
    EXPECT_TRUE(text.contains("c3r100"));
    EXPECT_FALSE(text.contains("/f"));
    EXPECT_FALSE(text.contains("IPAPGothic"));
}

TEST_F(GridEngineTest, BoldHeaderWithThePageNumberRightAligned)
{
    G.PrintSettings.HeaderBold = -1;
    G.PrintSettings.HeaderFontSize = 12;
    G.PrintSettings.HeaderRight = QStringLiteral("/p");
    EXPECT_EQ(etc::GridHeaderCodes(false), "/fn\"IPAPGothic\"/fz\"12\"/fb1/fi0/fu0/fk0/l/c/r/p");
    etc::PrintSpreadSheet(1, 1);
    const auto info = testutil::pdfInfo(laserB());
    ASSERT_EQ(info.pages, 3);
    const auto words = testutil::pdfWords(laserB());
    const double rightEdgePt = (16838 - 567) / 20.0; // at the right margin of 10 mm, where the table ends
    for (int page = 1; page <= 3; ++page) {
        bool found = false;
        for (const auto& w : words)
            if (w.page == page && w.text == QString::number(page) && w.yMin < 567 / 20.0 + 14) {
                found = true;
                EXPECT_NEAR(w.xMax, rightEdgePt, 1.5) << page;
                EXPECT_NEAR(w.yMin, 567 / 20.0, 4) << page;
            }
        EXPECT_TRUE(found) << page;
    }
}

TEST_F(GridEngineTest, PageRangeAndSelectedRows)
{
    G.PrintSettings.PrintType = 3;
    G.PrintSettings.PageStart = 5;
    G.PrintSettings.PageEnd = 2;
    auto big = makeGrid(3, 300);
    GridViewSource src(*big);
    etc::PrintSpreadSheet(0, 0, big.get());
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 4);
    EXPECT_EQ(big->PrintProps.PrintPageStart, 2);
    EXPECT_EQ(big->PrintProps.PrintPageEnd, 5);

    // A range past the last page prints the pages that exist.
    G.PrintSettings.PageStart = 3;
    G.PrintSettings.PageEnd = 40;
    etc::PrintSpreadSheet(1, 1);
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
    EXPECT_TRUE(testutil::pdfText(laserB()).contains("c1r100"));

    G.PrintSettings.PrintType = 1;
    paramList->SelectBlock(2, 4, 5, 9);
    etc::PrintSpreadSheet(0, 2);
    const QString text = testutil::pdfText(laserB());
    for (int r = 4; r <= 9; ++r)
        for (int c = 1; c <= 13; ++c)
            EXPECT_TRUE(text.contains(QStringLiteral("c%1r%2").arg(c).arg(r))) << c << "," << r;
    EXPECT_FALSE(text.contains("c1r3 "));
    EXPECT_FALSE(text.contains("c1r10"));
}

TEST_F(GridEngineTest, HiddenRowsAndColumnsAreLeftOut)
{
    paramList->SetRowHidden(5, true);
    paramList->SetColHidden(2, true);
    etc::PrintSpreadSheet(0, 2);
    const QString text = testutil::pdfText(laserB());
    EXPECT_TRUE(text.contains("c1r4"));
    EXPECT_FALSE(text.contains("c1r5"));
    EXPECT_FALSE(text.contains("c2r4"));
}

TEST_F(GridEngineTest, RefusedPaperAndCancelLeaveNoFile)
{
    platform::FakePrinter f = fake("Laser B", true);
    f.refusedPapers = {9};
    useFakes({f});
    etc::InitPrintSettings();
    etc::PrintSpreadSheet(1, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], Common::GetLangText(566));
    EXPECT_FALSE(exists(laserB()));

    useFakes({fake("Laser B", true)});
    messages.clear();
    bool sawBox = false;
    platform::setEventPumpHook([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "PrintAbortBox" && w->isVisible()) {
                sawBox = true;
                for (auto* b : w->findChildren<QPushButton*>())
                    b->click();
            }
    });
    etc::PrintSpreadSheet(1, 1);
    EXPECT_TRUE(sawBox);
    EXPECT_FALSE(exists(laserB()));
    EXPECT_TRUE(messages.isEmpty());

    // Escape on the box, or its own close, cancels as its button does: the print never goes on
    // without its box. The box carries the program's name.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Escape" : "close");
        int boxesSeen = 0;
        QString title;
        platform::setEventPumpHook([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "PrintAbortBox" && w->isVisible()) {
                    ++boxesSeen;
                    title = w->windowTitle();
                    if (byKey) {
                        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QCoreApplication::sendEvent(w, &escape);
                    } else
                        w->close();
                }
        });
        etc::PrintSpreadSheet(1, 1);
        EXPECT_EQ(boxesSeen, 1) << "the print ended at the pump after the key or the close";
        EXPECT_EQ(title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        EXPECT_FALSE(exists(laserB()));
        EXPECT_TRUE(messages.isEmpty());
    }
    platform::setEventPumpHook({});
}

TEST_F(GridEngineTest, MissingSourceWindowSaysNotAvailableYet)
{
    etc::PrintSpreadSheet(1, 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], Common::GetLangText(1991));
}

TEST_F(GridEngineTest, PreviewPagesButtonsAndSettings)
{
    G.CurrentGroupNo = 2;
    G.ChartIndex = 1;
    {
        sumPrev prev;
        EXPECT_EQ(G.ModalDialogOpen, -1);
        EXPECT_EQ(prev.WindowNo, 2);
        EXPECT_EQ(prev.windowTitle(), Common::GetLangText(45));
        prev.Form_Activate();
        ASSERT_EQ(prev.PageCount(), 3);
        EXPECT_EQ(prev.Label2->text(), Common::GetLangText(252) + "1/3");
        EXPECT_FALSE(prev.back[0]->isEnabled());
        EXPECT_TRUE(prev.back[1]->isEnabled());
        prev.back[1]->click();
        EXPECT_TRUE(prev.back[0]->isEnabled());
        EXPECT_TRUE(prev.back[1]->isEnabled());
        EXPECT_EQ(prev.Label2->text(), Common::GetLangText(252) + "2/3");
        prev.back[1]->click();
        EXPECT_FALSE(prev.back[1]->isEnabled());
        prev.back[0]->click();
        prev.back[0]->click();
        const QImage page1 = prev.Prev->PageImage();
        EXPECT_GT(testutil::distinctColours(page1), 1);
        page1.save(out(QStringLiteral("preview-page1.png")));
        if (qEnvironmentVariableIsSet("TERVO_SHOT_DIR"))
            prev.grab().save(qEnvironmentVariable("TERVO_SHOT_DIR") + QStringLiteral("/preview.png"));
        EXPECT_TRUE(exists(out(QStringLiteral("preview-page1.png"))));
        EXPECT_LE(prev.Prev->RenderCount(), 4) << "only the pages shown are drawn";

        // Portrait holds more rows: the preview re-paginates at once; Cancel keeps the pages.
        dialogHandler = [](QDialog& d) {
            auto& s = dynamic_cast<SPRDprint&>(d);
            s.optPortrait->setChecked(true);
            s.Command1->click();
            return s.result();
        };
        prev.cmdSetting->click();
        EXPECT_EQ(prev.PageCount(), 2);
        dialogHandler = [](QDialog& d) {
            auto& s = dynamic_cast<SPRDprint&>(d);
            s.optLandscape->setChecked(true);
            s.Command2->click();
            return s.result();
        };
        prev.cmdSetting->click();
        EXPECT_EQ(prev.PageCount(), 2);

        prev.cmdPrint->click();
        const QString fromPreview = testutil::pdfText(laserB());
        EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 2);
        etc::PrintSpreadSheet(2, 1);
        EXPECT_EQ(testutil::pdfText(laserB()), fromPreview);
    }
    EXPECT_EQ(G.ModalDialogOpen, 0);

    // One page: both buttons off.
    paramList = makeGrid(2, 5);
    G.ChartIndex = 2;
    sumPrev one;
    one.Form_Activate();
    EXPECT_EQ(one.PageCount(), 1);
    EXPECT_FALSE(one.back[0]->isEnabled());
    EXPECT_FALSE(one.back[1]->isEnabled());
}

// The preview draws a page where the printer prints it: inside the printer's printable area,
// not from the sheet's corner.
TEST_F(GridEngineTest, PreviewShowsThePageWhereThePrinterPrintsIt)
{
    auto strips = fake("Laser B", true);
    strips.unprintableMm = QMarginsF(12, 9, 7, 15);
    useFakes({fake("Laser A"), strips});
    etc::InitPrintSettings();
    G.PrintSettings.FooterRight = QStringLiteral("/p");
    G.CurrentGroupNo = 2;
    G.ChartIndex = 1;
    sumPrev prev;
    prev.Form_Activate();
    ASSERT_EQ(prev.PageCount(), 3);
    const testsupport::PagePicture shown{prev.Prev->PageImage().convertToFormat(QImage::Format_Grayscale8)};
    prev.cmdPrint->click();
    const testsupport::PagePicture printed = testsupport::pagePicture(laserB(), 1, 72);
    ASSERT_EQ(shown.grey.size(), printed.grey.size());
    const QRect a = testsupport::inkBox(shown), b = testsupport::inkBox(printed);
    ASSERT_FALSE(a.isNull());
    EXPECT_NEAR(a.left(), b.left(), 2);
    EXPECT_NEAR(a.top(), b.top(), 2);
    EXPECT_NEAR(a.right(), b.right(), 2);
    EXPECT_NEAR(a.bottom(), b.bottom(), 2) << "the footer at the foot of the printable area";
}

// The preview of the selected rows with no row to print says so, as the print does: with none
// selected it does not open; with hidden rows alone selected (a settings change inside the
// preview can bring that about) it closes instead of showing "Page 1/0" on an empty sheet.
TEST_F(GridEngineTest, APreviewOfTheSelectionWithoutARowSaysSo)
{
    G.CurrentGroupNo = 2;
    G.ChartIndex = 1;
    G.PrintSettings.PrintType = 1;
    int previews = 0;
    dialogHandler = [&](QDialog& d) {
        previews += d.inherits("sumPrev") ? 1 : 0;
        return 0;
    };
    etc::ShowGridPreview();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(messages, QStringList{Common::GetLangText(3110)});

    messages.clear();
    markerList->SelectBlock(1, 4, 3, 5);
    markerList->SetRowHidden(4, true);
    markerList->SetRowHidden(5, true);
    sumPrev prev;
    prev.show();
    QCoreApplication::processEvents(); // the window on the screen lays the pages out
    EXPECT_EQ(messages, QStringList{Common::GetLangText(3110)});
    EXPECT_FALSE(prev.isVisible());
    EXPECT_EQ(prev.result(), QDialog::Rejected);

    // A visible row selected: the preview shows it on one page.
    messages.clear();
    markerList->SetRowHidden(5, false);
    sumPrev shown;
    shown.Form_Activate();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(shown.PageCount(), 1);
    G.PrintSettings.PrintType = 0;
}

TEST_F(GridEngineTest, PreviewAsksOnARefusedPaper)
{
    platform::FakePrinter f = fake("Laser B", true);
    f.refusedPapers = {8};
    useFakes({f});
    etc::InitPrintSettings();
    G.PrintSettings.PaperIndex = 1; // A3
    G.ChartIndex = 1;
    G.CurrentGroupNo = 1;
    sumPrev prev;
    prev.show();
    prev.Form_Activate();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), Common::GetLangText(566));
}

TEST(GridEngine, PageCountWithoutPrinting)
{
    TableGridSource g(13, 1000);
    platform::GridPrintProperties props;
    props.PrintMarginTop = props.PrintMarginBottom = 567;
    GridPrintEngine e(g, props);
    auto img = platform::Printer::ForImage(9, 2, 72);
    e.Layout(*img);
    EXPECT_GT(e.PageCount(), 20);
    EXPECT_EQ(e.PrintPageCount(), e.PageCount());
}

// The printout shows the cells as the screen does: a running-on title crosses the empty cells
// to its right (not a filled one), a wrapped text takes the lines of its row, a plain cell is cut.
TEST_F(GridEngineTest, RunningOnAndWrappedTextsPrintAsOnTheScreen)
{
    platform::GridModel* m = paramList->grid();
    for (int c = 1; c <= 13; ++c)
        for (int r = 1; r <= 20; ++r)
            m->SetText(c, r, QString());
    const QString title = QStringLiteral("Runningontitleoverthreecells");
    m->SetText(1, 1, title);
    m->SetOverflow(1, 1, true);
    m->SetText(1, 2, title); // the same text, blocked by a filled neighbour
    m->SetOverflow(1, 2, true);
    m->SetText(2, 2, QStringLiteral("next"));
    m->SetText(1, 3, title); // no running on: cut at its cell
    m->SetText(1, 4, QStringLiteral("wrapped alpha omega"));
    m->SetWordWrap(1, 4, true);
    paramList->SetRowHeight(4, 4 * paramList->RowHeight(4));
    const QString values = QStringLiteral("4,14,24,34,44,54,64,74,84,94,104,114,124,134,144,154,164");
    m->SetText(1, 6, values); // a list of values wider than its cell
    m->SetWordWrap(1, 6, true);
    paramList->SetRowHeight(6, 6 * paramList->RowHeight(6));
    EXPECT_DOUBLE_EQ(paramList->RowHeightTwips(4), 4 * paramList->RowHeightTwips(5)); // prints at its height
    etc::PrintSpreadSheet(1, 2);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const auto words = testutil::pdfWords(laserB());
    QStringList page1;
    for (const auto& w : words)
        if (w.page == 1)
            page1 << w.text;
    EXPECT_EQ(page1.count(title), 1) << page1.join(' ').toStdString();
    EXPECT_TRUE(page1.contains("next"));
    // Both wrapped words print, on lines of their own.
    double alphaY = -1, omegaY = -1;
    for (const auto& w : words)
        if (w.page == 1 && w.text == QLatin1String("alpha"))
            alphaY = w.yMin;
        else if (w.page == 1 && w.text == QLatin1String("omega"))
            omegaY = w.yMin;
    ASSERT_GE(alphaY, 0);
    ASSERT_GE(omegaY, 0) << page1.join(" ").toStdString();
    EXPECT_GT(omegaY, alphaY + 4);
    // The list of values breaks after its commas, as the screen breaks it: every number whole.
    QStringList lines; // the list's lines, from its first to the one that ends it
    for (const QString& w : page1) {
        if (lines.isEmpty() && !w.startsWith(QStringLiteral("4,14,")))
            continue;
        lines << w;
        if (!w.endsWith(u','))
            break;
    }
    ASSERT_GT(lines.size(), 1) << page1.join(' ').toStdString();
    EXPECT_EQ(lines.join(QString()), values) << lines.join('|').toStdString();
    for (qsizetype k = 0; k + 1 < lines.size(); ++k)
        EXPECT_TRUE(lines[k].endsWith(u',')) << lines.join('|').toStdString();
}

namespace {

// The word's box on a page rendered at `dpi` (pdftotext boxes are in points).
QRect boxAt(const testutil::PdfWord& w, int dpi)
{
    const double k = dpi / 72.0;
    return QRect(QPoint(int(w.xMin * k), int(w.yMin * k)), QPoint(int(std::ceil(w.xMax * k)), int(std::ceil(w.yMax * k))));
}

const testutil::PdfWord* wordOn(const std::vector<testutil::PdfWord>& words, const QString& text, int page = 1)
{
    for (const auto& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

// Pixels of `area` within `tolerance` of `colour` in every channel.
int pixelsOf(const QImage& img, QRect area, const QColor& colour, int tolerance = 12)
{
    area &= img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                 std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return n;
}

int darkPixels(const QImage& img, QRect area)
{
    area &= img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

} // namespace

// A list printed with the grid's engine looks as it shows: a red value prints red, a cell's own
// fill prints under its text, a bold title prints bold, and a right-aligned number keeps the
// screen's gap to its cell's right rule.
TEST_F(GridEngineTest, CellsPrintInTheirColoursFillsAndWeights)
{
    platform::GridModel* m = markerList->grid();
    m->SetText(1, 1, QStringLiteral("-147.3"));
    m->SetForeColor(1, 1, QColor(255, 0, 0));
    m->SetText(2, 1, QStringLiteral("filled"));
    m->SetBackColor(2, 1, QColor(192, 255, 255));
    m->SetText(3, 1, QStringLiteral("Weight"));
    QFont bold = m->DefaultFont();
    bold.setBold(true);
    m->SetCellFont(3, 1, bold);
    m->SetText(3, 2, QStringLiteral("Weight"));
    m->SetText(1, 2, QStringLiteral("179.8"));
    for (int r = 1; r <= 2; ++r)
        m->SetAlignment(1, r, Qt::AlignRight | Qt::AlignVCenter);
    // Check boxes show a box, ticked or clear, not their texts.
    for (int r : {2, 3}) {
        m->SetCellType(2, r, platform::CellType::CheckBox);
        m->SetText(2, r, r == 2 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    etc::PrintSpreadSheet(1, 1);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const int dpi = 150;
    const QImage page = testutil::pdfPage(laserB(), 1, dpi);
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
        page.save(dir + QStringLiteral("/engine-looks.png"));
    const auto words = testutil::pdfWords(laserB());

    const auto* red = wordOn(words, QStringLiteral("-147.3"));
    ASSERT_TRUE(red);
    EXPECT_GT(pixelsOf(page, boxAt(*red, dpi), QColor(255, 0, 0), 60), 10) << "the red value prints red";
    const auto* black = wordOn(words, QStringLiteral("179.8"));
    ASSERT_TRUE(black);
    EXPECT_EQ(pixelsOf(page, boxAt(*black, dpi), QColor(255, 0, 0), 60), 0);

    const auto* filled = wordOn(words, QStringLiteral("filled"));
    ASSERT_TRUE(filled);
    const QRect around = boxAt(*filled, dpi).adjusted(-4, 0, 4, 0);
    EXPECT_GT(pixelsOf(page, around, QColor(192, 255, 255)), around.width()) << "the cell's fill";
    EXPECT_EQ(pixelsOf(page, boxAt(*red, dpi).adjusted(-4, 0, 4, 0), QColor(192, 255, 255)), 0);

    const auto* heavy = wordOn(words, QStringLiteral("Weight"));
    const testutil::PdfWord* plain = nullptr;
    for (const auto& w : words)
        if (w.page == 1 && w.text == QLatin1String("Weight") && heavy && w.yMin > heavy->yMin + 2)
            plain = &w;
    ASSERT_TRUE(heavy && plain);
    EXPECT_GT(darkPixels(page, boxAt(*heavy, dpi)), darkPixels(page, boxAt(*plain, dpi)) * 1.15) << "the bold title";

    // The boxes: no text of theirs, a square in the middle of each cell, the ticked one inked inside.
    const auto* row3 = wordOn(words, QStringLiteral("c1r3"));
    ASSERT_TRUE(row3);
    for (const auto& w : words) {
        if (w.page == 1 && w.xMin > filled->xMin - 2 && w.xMax < filled->xMin + 40 && w.yMin > filled->yMax) {
            EXPECT_NE(w.yMin < row3->yMax + 2, true) << "text in a check box cell: " << w.text.toStdString();
        }
    }
    const QRect tickedCell(int(filled->xMin * dpi / 72.0), int(black->yMin * dpi / 72.0), int(60 * dpi / 72.0),
                           int((black->yMax - black->yMin) * dpi / 72.0));
    const QRect clearCell = tickedCell.translated(0, int((row3->yMin - black->yMin) * dpi / 72.0));
    const int tickedInk = darkPixels(page, tickedCell), clearInk = darkPixels(page, clearCell);
    EXPECT_GT(clearInk, 20) << "the clear box";
    EXPECT_GT(tickedInk, clearInk + 10) << "the tick";

    // From the number's end to its cell's right rule: the screen's margin of 3 pixels at 96 dots
    // an inch (less half a pixel of the rendering), whatever the font's digits.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const QRect box = boxAt(*black, dpi);
    int rule = -1;
    for (int x = box.left(); x < grey.width() && rule < 0; ++x) {
        // A rule runs through the whole row; the digits do not.
        bool through = true;
        for (int yy = box.top() - 2; yy <= box.bottom() + 2 && through; ++yy)
            through = qGray(grey.pixel(x, yy)) < 160;
        if (through)
            rule = x;
    }
    ASSERT_GT(rule, 0);
    EXPECT_GE(rule * 72.0 / dpi - black->xMax, 3 * 72.0 / 96 - 36.0 / dpi) << "points between the number and the rule";
}

// Row headers print what the grid shows: every number whole however many rows, and nothing where
// the grid shows blank headers. The last column page keeps its columns' widths.
TEST_F(GridEngineTest, RowHeadersPrintAsShownAndTheLastPageKeepsItsWidths)
{
    auto big = makeGrid(1, 1000);
    big->SetColWidth(0, 2); // two digits' room on the screen
    etc::PrintSpreadSheet(0, 0, big.get());
    const int pages = testutil::pdfInfo(laserB()).pages;
    ASSERT_GE(pages, 2);
    auto words = testutil::pdfWords(laserB());
    QStringList numbers;
    for (const auto& w : words)
        if (w.page == pages && QRegularExpression(QStringLiteral("^[0-9]+$")).match(w.text).hasMatch())
            numbers << w.text;
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_TRUE(numbers.contains(QStringLiteral("1000"))) << numbers.join(' ').toStdString();
    EXPECT_FALSE(numbers.contains(QStringLiteral("100"))) << numbers.join(' ').toStdString();

    auto blank = makeGrid(2, 5);
    blank->grid()->SetHeadersBlank(true);
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 5; ++r)
            blank->grid()->SetText(c, r, QStringLiteral("x"));
    etc::PrintSpreadSheet(0, 0, blank.get());
    words = testutil::pdfWords(laserB());
    for (const auto& w : words)
        EXPECT_FALSE(w.text == QLatin1String("1") || w.text == QLatin1String("5")) << "no row numbers where none show";

    // 13 columns of 2000 twips: the last page holds one, as wide as on the screen, not spread.
    auto wide = makeGrid(13, 3);
    for (int c = 1; c <= 13; ++c)
        wide->SetColWidth(c, 2000.0 / wide->ColWidthTwips(c) * wide->ColWidth(c));
    etc::PrintSpreadSheet(0, 0, wide.get());
    const int sheets = testutil::pdfInfo(laserB()).pages;
    ASSERT_GE(sheets, 2);
    words = testutil::pdfWords(laserB());
    const auto* lastTitle = wordOn(words, QStringLiteral("H13"), sheets);
    ASSERT_TRUE(lastTitle);
    const testsupport::PagePicture first = testsupport::pagePicture(laserB(), 1, 72);
    const testsupport::PagePicture last = testsupport::pagePicture(laserB(), sheets, 72);
    const auto rulesOf = [](const testsupport::PagePicture& p) {
        int right = 0;
        for (const auto& r : testsupport::horizontalRules(p))
            right = std::max(right, r.x1);
        return right;
    };
    const double screenWidthPt = wide->ColWidthTwips(13) / 20;
    EXPECT_GT(rulesOf(first), rulesOf(last) + 100) << "the first page reaches the margin, the last does not";
    // The title stands in the middle of its column: half the column from it to the table's end.
    EXPECT_NEAR(rulesOf(last) - (lastTitle->xMin + lastTitle->xMax) / 2, screenWidthPt / 2, 3)
        << "the last column as wide as it shows";
}

// A text the screen shows whole prints whole, whatever the print font makes of its column: the
// column is laid out for its widest such text (a right-aligned time is never "###"). A text the
// screen cuts does not widen its column.
TEST_F(GridEngineTest, TextsTheScreenShowsWholePrintWhole)
{
    auto g = makeGrid(3, 4);
    QFont small = g->font();
    small.setPointSizeF(5);
    g->setFont(small);
    g->grid()->SetDefaultFont(small);
    struct Case {
        int col, row;
        QString text;
        Qt::Alignment align;
    };
    const Case cases[] = {
        {1, 2, QStringLiteral("05/10/2024 19:35"), Qt::AlignRight},
        {2, 3, QStringLiteral("16:00:00"), Qt::AlignRight},
        {3, 1, QStringLiteral("Cursor B left"), Qt::AlignLeft},
    };
    const QFontMetrics fm(small);
    for (const Case& c : cases) {
        g->grid()->SetText(c.col, c.row, c.text);
        g->grid()->SetAlignment(c.col, c.row, c.align | Qt::AlignVCenter);
        g->grid()->SetText(c.col, 0, QStringLiteral("H"));
        // Just the room the screen needs for it.
        const double px = fm.horizontalAdvance(c.text) + 8;
        g->SetColWidth(c.col, px * 1440.0 / g->logicalDpiX() / g->ColWidthTwips(c.col) * g->ColWidth(c.col));
        ASSERT_TRUE(g->TextShownWhole(c.col, c.row)) << c.text.toStdString();
    }
    // A text longer than its column on the screen as well: it does not widen the column.
    g->grid()->SetText(2, 4, QStringLiteral("a text far too long for the column on any screen"));
    ASSERT_FALSE(g->TextShownWhole(2, 4));
    etc::PrintSpreadSheet(0, 0, g.get());
    ASSERT_EQ(testutil::pdfInfo(laserB()).pages, 1);
    const QString text = testutil::pdfText(laserB());
    for (const Case& c : cases)
        EXPECT_TRUE(text.contains(c.text)) << c.text.toStdString() << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("###"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("far too long for the column on any screen")));
}

// Each print range prints what it names: all rows, the pages of the range, the selected rows
// only (with no row selected nothing prints and the user is told why).
TEST_F(GridEngineTest, EveryPrintRangePrintsWhatItNames)
{
    struct Case {
        const char* name;
        int16_t type;
        int block1, block2; // selected rows (0: none)
        int pageStart, pageEnd;
        int firstRow, lastRow; // rows printed (0: nothing printed)
    };
    const Case cases[] = {
        {"all", 0, 3, 5, 1, 1, 1, 20},
        {"all pages of the range", 3, 0, 0, 1, 9, 1, 20},
        {"selection of rows 4 to 9", 1, 4, 9, 1, 1, 4, 9},
        {"selection of one row", 1, 12, 12, 1, 1, 12, 12},
        {"selection of the last row", 1, 20, 20, 1, 1, 20, 20},
        {"selection with no row selected", 1, 0, 0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = makeGrid(4, 20);
        if (c.block1 > 0)
            g->SelectBlock(2, c.block1, 3, c.block2);
        G.PrintSettings.PrintType = c.type;
        G.PrintSettings.PageStart = int16_t(c.pageStart);
        G.PrintSettings.PageEnd = int16_t(c.pageEnd);
        QFile::remove(laserB());
        messages.clear();
        etc::PrintSpreadSheet(0, 0, g.get());
        if (c.firstRow == 0) {
            EXPECT_FALSE(exists(laserB())) << "nothing printed";
            EXPECT_EQ(messages, QStringList{Common::GetLangText(3110)});
            // On the PDF printer not even its file is asked for.
            useFakes({});
            etc::InitPrintSettings();
            G.PrintSettings.PrintType = 1;
            messages.clear();
            fileRequests.clear();
            etc::PrintSpreadSheet(0, 0, g.get());
            EXPECT_TRUE(fileRequests.isEmpty());
            EXPECT_EQ(messages, QStringList{Common::GetLangText(3110)});
            EXPECT_FALSE(exists(pdfAnswer));
            useFakes({fake("Laser A"), fake("Laser B", true), fake("Laser C")});
            etc::InitPrintSettings();
            continue;
        }
        EXPECT_TRUE(messages.isEmpty());
        const QString text = testutil::pdfText(laserB());
        for (int r = 1; r <= 20; ++r)
            for (int col = 1; col <= 4; ++col) {
                const bool want = r >= c.firstRow && r <= c.lastRow;
                EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("\\bc%1r%2\\b").arg(col).arg(r))), want)
                    << "c" << col << "r" << r;
            }
    }
}

// No sheet without text: a run of empty columns between filled ones makes no sheet of ruled
// empty cells, and a header row or row-header column the grid shows blank prints no band.
TEST_F(GridEngineTest, NoSheetWithoutTextAndNoBandForABlankHeader)
{
    TableGridSource g(30, 3);
    for (int c = 1; c <= 30; ++c)
        g.SetColWidth(c, 1400);
    g.SetColWidth(0, 120);
    g.headerHeight = 60;
    g.text = [](int32_t c, int32_t r) {
        if (r == 0 || (c > 10 && c <= 24))
            return QString();
        return QStringLiteral("v%1.%2").arg(c).arg(r);
    };
    g.look = [](int32_t c, int32_t r) {
        PrintGridSource::CellLook l;
        if (c == 30 && r == 2)
            l.box = PrintGridSource::CellLook::Ticked; // a tick is something to print
        return l;
    };
    // Row headers shown blank.
    struct Blank : TableGridSource {
        using TableGridSource::TableGridSource;
        QString RowHeaderText(int32_t) const override { return {}; }
    };
    Blank b(30, 3);
    static_cast<TableGridSource&>(b) = g;
    platform::GridPrintProperties props;
    props.PrintMarginTop = props.PrintMarginBottom = props.PrintMarginLeft = props.PrintMarginRight = 567;
    auto img = platform::Printer::ForImage(9, 2, 72);
    GridPrintEngine e(b, props);
    e.Layout(*img);
    // 30 columns of 1400 twips: three column pages, the middle one empty.
    EXPECT_EQ(e.PageCount(), 2);

    // On paper: the first row stands right under the top margin, its first text right after the
    // left margin (no blank band above it, no blank strip left of it).
    auto grid = makeGrid(3, 3);
    grid->grid()->SetHeadersBlank(true);
    grid->SetHeaderRowHeight(3);
    grid->SetColWidth(0, 0.5);
    for (int c = 1; c <= 3; ++c)
        grid->grid()->SetText(c, 0, QString());
    etc::PrintSpreadSheet(0, 0, grid.get());
    const auto words = testutil::pdfWords(laserB());
    const auto* first = wordOn(words, QStringLiteral("c1r1"));
    ASSERT_TRUE(first);
    const double marginPt = 567 / 20.0;
    EXPECT_LT(first->yMin, marginPt + grid->RowHeightTwips(1) / 20) << "no band for the blank header row";
    EXPECT_LT(first->xMin, marginPt + 5) << "no strip for the blank row header";
}

// Row headers stand where the screen puts them (the row-header column aligns left), and a
// one-line value in a two-line row stands in the middle of its row, as on the screen.
TEST_F(GridEngineTest, HeadersAndValuesStandWhereTheScreenPutsThem)
{
    auto g = makeGrid(2, 3);
    g->grid()->SetText(0, 2, QStringLiteral("TIC-101\n[degC]"));
    g->SetColWidth(0, 20);
    g->SetRowHeight(2, 40);
    ASSERT_TRUE(g->verticalHeader()->defaultAlignment() & Qt::AlignLeft);
    etc::PrintSpreadSheet(0, 0, g.get());
    const auto words = testutil::pdfWords(laserB());
    const auto* tag = wordOn(words, QStringLiteral("TIC-101"));
    const auto* value = wordOn(words, QStringLiteral("c1r2"));
    const auto* above = wordOn(words, QStringLiteral("c1r1"));
    const auto* below = wordOn(words, QStringLiteral("c1r3"));
    ASSERT_TRUE(tag && value && above && below);
    EXPECT_LT(tag->xMin, 567 / 20.0 + 6) << "the row header aligns left";
    // The value's middle halfway between those of the rows above and below it (rows as high
    // as each other, each text in the middle of its own).
    auto middle = [](const testutil::PdfWord& w) { return (w.yMin + w.yMax) / 2; };
    EXPECT_NEAR(middle(*value), (middle(*above) + middle(*below)) / 2, 2) << "the value centred in its row";
}

namespace {

// The lines a page prints between x0 and x1 (points), top to bottom, each its words left to
// right joined by blanks; the column titles and row numbers left out.
QStringList linesBetween(const std::vector<testutil::PdfWord>& words, int page, double x0, double x1)
{
    const QRegularExpression titleOrNumber(QStringLiteral("^(H[0-9]+|[0-9]+)$"));
    std::vector<const testutil::PdfWord*> in;
    for (const auto& w : words)
        if (w.page == page && w.xMin >= x0 && w.xMax <= x1 && !titleOrNumber.match(w.text).hasMatch())
            in.push_back(&w);
    std::sort(in.begin(), in.end(), [](const auto* a, const auto* b) {
        return std::abs(a->yMin - b->yMin) > 1 ? a->yMin < b->yMin : a->xMin < b->xMin;
    });
    QStringList lines;
    double y = -100;
    for (const auto* w : in) {
        if (std::abs(w->yMin - y) > 1)
            lines << w->text;
        else
            lines.back() += u' ' + w->text;
        y = w->yMin;
    }
    return lines;
}

} // namespace

// A wrapped cell prints the lines the screen shows, broken by the same rule (after a hyphen,
// after a blank, after the commas of a list of values, or where the width ends), on a page whose
// columns are spread wider as on the last page, which keeps the screen's widths; a row the print
// needs more lines for grows, and a text no page can hold ends in a visible ellipsis.
TEST_F(GridEngineTest, WrappedTextsPrintTheScreensLinesWhole)
{
    auto g = makeGrid(13, 7);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9);
    g->setFont(font);
    g->grid()->SetDefaultFont(font);
    platform::GridModel* m = g->grid();
    for (int c = 1; c <= 13; ++c)
        for (int r = 1; r <= 7; ++r)
            m->SetText(c, r, QString());
    const QString hyphen = QStringLiteral("Marker text -35-abcdefghijklmno");
    const QString blank = QStringLiteral("Measuring range exceeded");
    const QString values = QStringLiteral("104,114,124,134,144,154,164,174");
    const QString nowhere = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGH");
    // The wrapped column holds "Marker text -35-" and "Measuring range" but no more of them.
    const QFontMetricsF fm(font);
    const double room = 1.08 * std::max({fm.horizontalAdvance(QStringLiteral("Marker text -35-")),
                                         fm.horizontalAdvance(QStringLiteral("Measuring range")),
                                         fm.horizontalAdvance(QStringLiteral("abcdefghijklmno"))});
    ASSERT_LT(room * 1.08, fm.horizontalAdvance(hyphen));
    ASSERT_LT(room * 1.08, fm.horizontalAdvance(blank));
    ASSERT_LT(room, fm.horizontalAdvance(nowhere) / 2);
    const double px = room + 6; // the text margins
    for (int c : {1, 13}) {
        g->SetColWidth(c, px * 1440.0 / g->logicalDpiX() / g->ColWidthTwips(c) * g->ColWidth(c));
        const QString texts[] = {hyphen, blank, values, nowhere, blank};
        for (int r = 1; r <= 5; ++r) {
            m->SetText(c, r, texts[r - 1]);
            m->SetWordWrap(c, r, true);
            m->SetAlignment(c, r, Qt::AlignCenter);
        }
    }
    for (int c = 2; c <= 12; ++c) {
        g->SetColWidth(c, 2000.0 / g->ColWidthTwips(c) * g->ColWidth(c));
        m->SetText(c, 6, QStringLiteral("x"));
    }
    // A text no page holds, in a narrow column.
    m->SetText(7, 7, QString(3000, u'x'));
    m->SetWordWrap(7, 7, true);
    g->SetColWidth(7, fm.horizontalAdvance(QStringLiteral("xx")) * 1440.0 / g->logicalDpiX() / g->ColWidthTwips(7) * g->ColWidth(7));
    g->FitRowHeights();
    g->SetRowHeight(5, g->RowHeight(6)); // one line's height for two lines
    g->SetRowHeight(7, g->RowHeight(6));

    etc::PrintSpreadSheet(0, 0, g.get());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    const int pages = testutil::pdfInfo(laserB()).pages;
    ASSERT_GE(pages, 2);
    const auto words = testutil::pdfWords(laserB());
    // The wrapped column's strip on each page: between the titles' middles around it.
    auto middle = [&](const QString& title, int page) {
        const auto* w = wordOn(words, title, page);
        return w ? (w->xMin + w->xMax) / 2 : -1.0;
    };
    int lastPage = 0; // the last column page's first sheet
    for (int p = pages; p >= 1; --p)
        if (wordOn(words, QStringLiteral("H13"), p) && wordOn(words, QStringLiteral("exceeded"), p))
            lastPage = p;
    ASSERT_GT(lastPage, 1);
    struct Strip {
        const char* name;
        int page;
        double x0, x1;
    };
    const Strip strips[] = {
        {"first column, spread page", 1, 0, (middle(QStringLiteral("H1"), 1) + middle(QStringLiteral("H2"), 1)) / 2},
        {"last column, last page", lastPage, (middle(QStringLiteral("H12"), lastPage) + middle(QStringLiteral("H13"), lastPage)) / 2, 1e9},
    };
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        ASSERT_GT(s.x1, s.x0);
        const QStringList lines = linesBetween(words, s.page, s.x0, s.x1);
        const QString all = lines.join('|');
        ASSERT_GE(lines.size(), 9) << all.toStdString();
        EXPECT_EQ(lines.mid(0, 4), (QStringList{"Marker text -35-", "abcdefghijklmno", "Measuring range", "exceeded"}))
            << all.toStdString();
        // The list breaks after its commas only, every number whole.
        qsizetype k = 4;
        QString list;
        while (k < lines.size() && lines[k].endsWith(u','))
            list += lines[k++];
        ASSERT_LT(k, lines.size()) << all.toStdString();
        list += lines[k++];
        EXPECT_EQ(list, values) << all.toStdString();
        EXPECT_GE(k - 4, 2) << all.toStdString();
        // The word wider than the column breaks where the width ends, every letter kept.
        QString word;
        qsizetype n = 0;
        while (k < lines.size() && word.size() < nowhere.size()) {
            word += lines[k++];
            ++n;
        }
        EXPECT_EQ(word, nowhere) << all.toStdString();
        EXPECT_GE(n, 2) << all.toStdString();
        // A row the screen shows one line of prints both.
        EXPECT_EQ(lines.mid(k), (QStringList{"Measuring range", "exceeded"})) << all.toStdString();
    }
    // The text no page holds: cut at the foot of its page, with the ellipsis that says so.
    const QString text = testutil::pdfText(laserB());
    EXPECT_EQ(text.count(QChar(0x2026)), 1) << text.toStdString();
}

// A cell text longer than its column, printed on one line, ends in "…" after what fits: at the
// width it prints whole, one character beyond and far beyond it ends in the mark.
TEST_F(GridEngineTest, AOneLineTextTooLongForItsColumnEndsInAnEllipsis)
{
    auto g = makeGrid(3, 1);
    const QFontMetrics fm(g->grid()->DefaultFont().resolve(g->font()));
    const QString at = QStringLiteral("ABCDEFGHIJ");
    const QString texts[] = {at, at + QStringLiteral("K"), at + QString(50, QLatin1Char('Z'))};
    for (int c = 1; c <= 3; ++c) {
        g->grid()->SetText(c, 1, texts[c - 1]);
        g->grid()->SetText(c, 0, QStringLiteral("H"));
    }
    // Column 1 just holds the first text on the screen; the others are as wide, so their
    // texts are cut there too.
    const double px = fm.horizontalAdvance(at) + 8;
    for (int c = 1; c <= 3; ++c)
        g->SetColWidth(c, px * 1440.0 / g->logicalDpiX() / g->ColWidthTwips(c) * g->ColWidth(c));
    ASSERT_TRUE(g->TextShownWhole(1, 1));
    ASSERT_FALSE(g->TextShownWhole(2, 1));
    ASSERT_FALSE(g->TextShownWhole(3, 1));
    etc::PrintSpreadSheet(0, 0, g.get());
    QStringList printed;
    for (const auto& w : testutil::pdfWords(laserB()))
        if (w.text.startsWith(QStringLiteral("ABC")))
            printed << w.text;
    ASSERT_EQ(printed.size(), 3) << printed.join(' ').toStdString();
    EXPECT_EQ(printed[0], at);
    for (int k = 1; k <= 2; ++k)
        EXPECT_TRUE(printed[k].endsWith(QChar(0x2026)) && texts[k].startsWith(printed[k].chopped(1)))
            << printed[k].toStdString();
}

// A column wider on the screen than a page holds (a user's drag, a text of hundreds of
// decimals) prints no wider than the room between the margins: the right-aligned figures of
// every row stand on the paper, a number too long in its shortest form.
TEST_F(GridEngineTest, AColumnWiderThanThePagePrintsWithinTheMargins)
{
    auto g = makeGrid(3, 2);
    g->grid()->SetText(2, 1, QStringLiteral("0.") + QString(299, u'0') + u'1');
    g->grid()->SetText(2, 2, QStringLiteral("12.5"));
    for (int r = 1; r <= 2; ++r)
        g->grid()->SetAlignment(2, r, Qt::AlignRight | Qt::AlignVCenter);
    g->SetColWidth(2, g->ColWidth(2) * 30000 / g->ColWidthTwips(2)); // about 53 cm
    ASSERT_GT(g->ColWidthTwips(2), 29000);
    etc::PrintSpreadSheet(0, 0, g.get());
    const testutil::PdfInfo info = testutil::pdfInfo(laserB());
    const double rightMargin = G.PrintSettings.MarginRight / 20.0; // points
    QStringList printed;
    for (const auto& w : testutil::pdfWords(laserB())) {
        printed << w.text;
        EXPECT_LE(w.xMax, info.widthPt - rightMargin + 0.5) << w.text.toStdString() << " on page " << w.page;
    }
    EXPECT_TRUE(printed.contains(QStringLiteral("12.5"))) << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1E-300"))) << printed.join(' ').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("c3r2"))) << printed.join(' ').toStdString();
}

// Margins the sheet cannot hold are refused with the printer's warning before anything
// prints, in the print and in the preview; margins that leave room print.
TEST_F(GridEngineTest, MarginsTheSheetCannotHoldAreRefusedBeforeAnythingPrints)
{
    const struct {
        int mm;
        int orientation; // 1 portrait, 2 landscape (A4)
        bool refused;
    } cases[] = {{999, 2, true}, {100, 1, true}, {10, 2, false}, {40, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm);
        QFile::remove(laserB());
        messages.clear();
        G.PrintSettings.Orientation = int16_t(c.orientation);
        G.PrintSettings.MarginLeft = G.PrintSettings.MarginRight = etc::MarginMmToTwips(c.mm);
        G.PrintSettings.MarginTop = G.PrintSettings.MarginBottom = etc::MarginMmToTwips(c.mm);
        etc::PrintSpreadSheet(1, 1);
        if (c.refused) {
            EXPECT_EQ(messages, QStringList{Common::GetLangText(566)});
            EXPECT_FALSE(exists(laserB()));
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            EXPECT_TRUE(testutil::pdfText(laserB()).contains(QStringLiteral("c1r1")));
        }
        messages.clear();
        G.ChartIndex = 1;
        G.CurrentGroupNo = 1;
        sumPrev prev;
        prev.show();
        prev.Form_Activate();
        if (c.refused) {
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_EQ(messages.count(Common::GetLangText(566)), messages.size()) << messages.join('|').toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        }
    }
}

// A page range that starts past the last page prints nothing and says so; one that starts on
// a page that exists prints it.
TEST_F(GridEngineTest, APageRangePastTheLastPageSaysSo)
{
    G.PrintSettings.PrintType = 3;
    G.PrintSettings.PageStart = 21;
    G.PrintSettings.PageEnd = 21;
    etc::PrintSpreadSheet(0, 2); // the parameter list: its 13 columns take two sheets
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], Common::GetLangText(etc::kPagesPastTheEndText).arg(2));
    EXPECT_FALSE(exists(laserB()));
    messages.clear();
    G.PrintSettings.PageStart = 2; // pages 2 to 21: the last page
    etc::PrintSpreadSheet(0, 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
}
