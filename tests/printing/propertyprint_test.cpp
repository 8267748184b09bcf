// The file-property printout: four files to a landscape sheet with the header line and the
// "sheet/sheets" footer, the paper and font by language, the PDF printer borrowed for one run,
// and failures that leave no file and say so once. Read back from the PDFs.
#include "common/helpers.h"
#include "common/language.h"
#include "common/printsettings.h"
#include "platform/seams.h"
#include "printing/printerutil.h"
#include "printing/ui/clsMonospacedPrinter.h"
#include "tests/printing/printfixture.h"

namespace {

FilePropertyCollection files(int n)
{
    FilePropertyCollection c;
    for (int i = 1; i <= n; ++i) {
        auto p = std::make_shared<clsDataFileProperty>();
        p->DataFileName = QStringLiteral("plant%1.ztf").arg(i);
        p->StartDate = QStringLiteral("2024/05/%1 08:00:00").arg(i, 2, 10, QLatin1Char('0'));
        p->EndDate = QStringLiteral("2024/05/%1 09:00:00").arg(i, 2, 10, QLatin1Char('0'));
        p->DataCount = QString::number(360 * i);
        p->interval = QStringLiteral("10 s");
        p->InstrumentName = QStringLiteral("REC%1").arg(i);
        p->SerialNumber = QStringLiteral("SN%1").arg(1000 + i);
        p->MainCPUVersion = QStringLiteral("V1.0%1").arg(i);
        p->SignData()->setSignName(0, QStringLiteral("Walker%1").arg(i));
        p->SignData()->setSignDate(0, QStringLiteral("2024/06/0%1 10:00:00").arg(i % 10));
        c.push_back(p);
    }
    return c;
}

} // namespace

class PropertyPrintTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        etc::InitPrintSettings(); // Laser B
        platform::setClock([] { return QDateTime(QDate(2024, 5, 31), QTime(13, 45, 10)); });
    }
    void TearDown() override
    {
        platform::setClock({});
        LangIndex = 1;
        PrintFixture::TearDown();
    }
    QString laserB() const { return out(QStringLiteral("Laser_B.pdf")); }
};

TEST_F(PropertyPrintTest, FiveFilesGiveTwoSheetsNumberedOnWithTheirBlocks)
{
    const FilePropertyCollection c = files(5);
    clsMonospacedPrinter mp;
    ASSERT_NE(mp.GetLocalPrinter(), nullptr);
    ASSERT_TRUE(mp.OutputFileProperty(c));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    const testutil::PdfInfo info = testutil::pdfInfo(laserB());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.pages, 2);
    // Letter landscape for every language but Japanese.
    EXPECT_NEAR(info.widthPt, 792, 1);
    EXPECT_NEAR(info.heightPt, 612, 1);

    const auto words = testutil::pdfWords(laserB());
    const QString one = testutil::pdfPageWords(words, 1), two = testutil::pdfPageWords(words, 2);
    for (const QString& page : {one, two}) {
        EXPECT_TRUE(page.contains(Common::GetLangText(950).split(u' ').first()));
        EXPECT_TRUE(page.contains(QStringLiteral("2024/05/31 13:45:10")));
        EXPECT_TRUE(page.contains(Win32API::GetMachineName()));
        // The user cell starts at column 162, near the right edge of Letter landscape.
        EXPECT_TRUE(page.contains(Common::GetLangText(992) + QStringLiteral(" :"))) << page.toStdString();
        for (int s = 1; s <= 4; ++s)
            EXPECT_TRUE(page.contains(QStringLiteral("Sign%1").arg(s))) << s;
    }
    EXPECT_TRUE(one.contains(QStringLiteral("1/2")));
    EXPECT_TRUE(two.contains(QStringLiteral("2/2")));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(one.contains(QStringLiteral("plant%1.ztf").arg(i))) << i;
        EXPECT_TRUE(one.contains(QStringLiteral("SN%1").arg(1000 + i))) << i;
        EXPECT_TRUE(one.contains(QStringLiteral("Walker%1").arg(i))) << i;
    }
    EXPECT_FALSE(one.contains(QStringLiteral("plant5.ztf")));
    EXPECT_TRUE(two.contains(QStringLiteral("plant5.ztf")));
    EXPECT_EQ(two.count(QStringLiteral("Sign1")), 1);

    // The fifth block stands at row 2 of sheet 2 with its number 5 in the first cell; the four
    // blocks of sheet 1 are 12 rows apart.
    auto wordAt = [&](int page, const QString& text) -> const testutil::PdfWord* {
        for (const auto& w : words)
            if (w.page == page && w.text == text)
                return &w;
        return nullptr;
    };
    const auto* p1 = wordAt(1, QStringLiteral("plant1.ztf"));
    const auto* p2 = wordAt(1, QStringLiteral("plant2.ztf"));
    const auto* p5 = wordAt(2, QStringLiteral("plant5.ztf"));
    ASSERT_TRUE(p1 && p2 && p5);
    EXPECT_NEAR(p5->yMin, p1->yMin, 0.5);
    EXPECT_NEAR(p2->yMin - p1->yMin, 12 * mp.LineHeight() / 20, 0.5);
    const auto* five = wordAt(2, QStringLiteral("5"));
    ASSERT_TRUE(five);
    EXPECT_LT(five->xMax, p5->xMin);
}

TEST_F(PropertyPrintTest, FourFilesOneSheetAndNoFilesNoDocument)
{
    clsMonospacedPrinter mp;
    mp.GetLocalPrinter();
    ASSERT_TRUE(mp.OutputFileProperty(files(4)));
    EXPECT_EQ(testutil::pdfInfo(laserB()).pages, 1);
    EXPECT_TRUE(testutil::pdfText(laserB()).contains(QStringLiteral("1/1")));
    QFile::remove(laserB());

    EXPECT_TRUE(mp.OutputFileProperty({}));
    EXPECT_FALSE(exists(laserB()));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PropertyPrintTest, JapaneseGivesA4LandscapeThatReadsBack)
{
    LangIndex = 0;
    FilePropertyCollection c = files(1);
    c[0]->SignData()->setSignName(1, QString::fromUtf8("山田太郎"));
    clsMonospacedPrinter mp;
    ASSERT_NE(mp.GetPdfPrinter(), nullptr);
    ASSERT_TRUE(mp.OutputFileProperty(c));
    const testutil::PdfInfo info = testutil::pdfInfo(pdfAnswer);
    ASSERT_TRUE(info.ok);
    EXPECT_NEAR(info.widthPt, 842, 1);
    EXPECT_NEAR(info.heightPt, 595, 1);
    const QString text = testutil::pdfText(pdfAnswer);
    for (const char* s : {"名称", "日時", "山田太郎", "ファイル名"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(text.contains(Common::GetLangText(992) + QStringLiteral(" : ") + Win32API::GetLoginUserName()));
    EXPECT_TRUE(text.contains(QStringLiteral("plant1.ztf")));
}

TEST_F(PropertyPrintTest, PdfRunKeepsTheUsersPrinter)
{
    const int before = platform::CurrentPrinterIndex();
    const int16_t index = G.PrintSettings.PrinterIndex;
    clsMonospacedPrinter mp;
    ASSERT_NE(mp.GetPdfPrinter(), nullptr);
    ASSERT_TRUE(mp.OutputFileProperty(files(2)));
    EXPECT_TRUE(exists(pdfAnswer));
    EXPECT_FALSE(exists(laserB()));
    EXPECT_EQ(platform::CurrentPrinterIndex(), before);
    EXPECT_EQ(G.PrintSettings.PrinterIndex, index);

    // Without a PDF printer there is none to borrow, and the current printer stays.
    useFakes({fake("Laser A", true)}, false);
    clsMonospacedPrinter none;
    EXPECT_EQ(none.GetPdfPrinter(), nullptr);
}

TEST_F(PropertyPrintTest, FailuresCancelTheDocumentAndSaySoOnce)
{
    // A printer that refuses Letter: 380 before anything is drawn.
    auto refusing = fake("Laser B", true);
    refusing.refusedPapers = {1};
    useFakes({fake("Laser A"), refusing});
    etc::InitPrintSettings();
    {
        clsMonospacedPrinter mp;
        mp.GetLocalPrinter();
        EXPECT_FALSE(mp.OutputFileProperty(files(2)));
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("380:"))) << messages[0].toStdString();
    EXPECT_FALSE(exists(laserB()));

    // A file without its property object, met on sheet 2: the first sheet is not kept either.
    messages.clear();
    FilePropertyCollection c = files(6);
    c[5].reset();
    clsMonospacedPrinter mp;
    ASSERT_NE(mp.GetPdfPrinter(), nullptr);
    EXPECT_FALSE(mp.OutputFileProperty(c));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_FALSE(exists(pdfAnswer));
}

TEST_F(PropertyPrintTest, PrinterUtilMeasuresTheSheetInPixelsAndTwips)
{
    auto strips = fake("Laser B", true);
    strips.unprintableMm = QMarginsF(5, 4.2333, 5, 8.4667); // 100 and 200 pixels at 600 dpi
    useFakes({strips});
    platform::Printer& p = platform::CurrentPrinter();
    p.SetPaperSize(9);
    p.SetOrientation(1);
    EXPECT_EQ(PrinterUtil::GetUnprintableTop(3), 100);
    EXPECT_EQ(PrinterUtil::GetUnprintableBottom(3), 200);
    EXPECT_EQ(PrinterUtil::GetPhysicalHeight(3), int(std::lround(p.PhysicalHeightPixels())));
    EXPECT_EQ(PrinterUtil::GetUnprintableTop(1), 240);
    EXPECT_EQ(PrinterUtil::GetUnprintableBottom(1), 480);
    // The printable height is what the printer object calls its scale height.
    const int printable = PrinterUtil::GetPhysicalHeight(1) - PrinterUtil::GetUnprintableTop(1) -
                          PrinterUtil::GetUnprintableBottom(1);
    EXPECT_NEAR(printable, p.ScaleHeight(), 1);
}

// A text longer than its framed cell ends in "…" inside its box: a file name of 100 characters
// (the cell's width) prints whole, one of 101 and one of 180 end in the mark, and the start
// date beside them prints whole.
TEST_F(PropertyPrintTest, ATextLongerThanItsCellEndsInAnEllipsisInsideItsBox)
{
    FilePropertyCollection c = files(3);
    const int lengths[] = {100, 101, 180};
    for (int i = 0; i < 3; ++i)
        c[size_t(i)]->DataFileName = QStringLiteral("N%1").arg(i) + QString(lengths[i] - 2, QLatin1Char('n'));
    clsMonospacedPrinter mp;
    ASSERT_NE(mp.GetLocalPrinter(), nullptr);
    ASSERT_TRUE(mp.OutputFileProperty(c));
    QStringList names;
    for (const auto& w : testutil::pdfWords(laserB()))
        if (w.text.startsWith(u'N') && w.text.size() > 50)
            names << w.text;
    ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
    EXPECT_EQ(names[0], c[0]->DataFileName);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(names[i].endsWith(QChar(0x2026))) << names[i].toStdString();
        EXPECT_TRUE(c[size_t(i)]->DataFileName.startsWith(names[i].chopped(1)));
        EXPECT_LE(names[i].size(), 101);
    }
    const QString page = testutil::pdfPageWords(testutil::pdfWords(laserB()), 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(page.contains(QStringLiteral("2024/05/%1 08:00:00").arg(i, 2, 10, QLatin1Char('0'))));
}
