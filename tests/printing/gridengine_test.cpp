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
#include <QRadioButton>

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
    const double rightEdgePt = (16838 - 20 * 1440 / 25.4) / 20; // 20 mm from the printable right edge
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
}
