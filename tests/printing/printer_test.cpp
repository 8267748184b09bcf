// The printer layer: the printer list, document life, page set-up, placement of text in twips
// and millimetres from the printable corner, failures, and the print settings' procedures.
#include "common/helpers.h"
#include "common/printsettings.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"
#include "platform/printer/papers.h"
#include "printing/ui/datalistprint.h"
#include "printing/ui/printchecks.h"
#include "shell/ui/programhooks.h"
#include "tests/printing/printfixture.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using platform::Printer;
using platform::PrinterError;

namespace {

int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const PrinterError& e) {
        return e.number();
    }
    return 0;
}

const testutil::PdfWord* findWord(const std::vector<testutil::PdfWord>& words, const QString& text, int page = 1)
{
    for (const auto& w : words)
        if (w.text == text && w.page == page)
            return &w;
    return nullptr;
}

} // namespace

class PrinterTest : public PrintFixture {};

TEST_F(PrinterTest, ListHasFakesThenThePdfPrinterInOrder)
{
    ASSERT_EQ(platform::Printers::Count(), 4);
    EXPECT_EQ(platform::Printers::DeviceName(0), "Laser A");
    EXPECT_EQ(platform::Printers::DeviceName(1), "Laser B");
    EXPECT_EQ(platform::Printers::DeviceName(3), PdfPrinterName::GetPdfPrinterName(0));
    EXPECT_EQ(platform::Printers::DefaultIndex(), 1);
    EXPECT_EQ(platform::CurrentPrinterIndex(), 1);
    EXPECT_EQ(errorOf([] { platform::Printers::DeviceName(4); }), 9);
    platform::SetCurrentPrinter(2);
    EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "Laser C");

    // Without system printers the PDF printer is the default.
    useFakes({});
    EXPECT_EQ(platform::Printers::Count(), 1);
    EXPECT_EQ(platform::Printers::DefaultIndex(), 0);
    EXPECT_EQ(platform::CurrentPrinter().DeviceName(), "Adobe PDF");
}

TEST_F(PrinterTest, PaperSizesReadBackFromThePdf)
{
    struct Case {
        int code, orientation;
        double w, h;
    } cases[] = {{9, 2, 841.9, 595.3}, {12, 1, 728.5, 1031.8}, {1, 1, 612, 792}, {13, 1, 515.9, 728.5}};
    for (const Case& c : cases) {
        Printer p(platform::Printers::Backend(0));
        p.SetPaperSize(c.code);
        p.SetOrientation(c.orientation);
        p.Print(QStringLiteral("Sheet"));
        p.EndDoc();
        const auto info = testutil::pdfInfo(out("Laser_A.pdf"));
        ASSERT_TRUE(info.ok) << c.code;
        EXPECT_EQ(info.pages, 1);
        // Qt's PDF writer gives the page box in whole points.
        EXPECT_NEAR(info.widthPt, c.w, 0.6) << c.code;
        EXPECT_NEAR(info.heightPt, c.h, 0.6) << c.code;
        EXPECT_NEAR(p.Width(), c.w * 20, 2) << c.code;
    }
}

TEST_F(PrinterTest, TextLandsWhereTwipsAndMillimetresPutItFromThePrintableCorner)
{
    platform::FakePrinter f = fake("Margins");
    f.unprintableMm = QMarginsF(5, 7, 4, 6);
    useFakes({f});
    Printer p(platform::Printers::Backend(0));
    p.SetPaperSize(9);
    p.SetOrientation(1);
    EXPECT_NEAR(p.ScaleWidth(), (210 - 9) * 1440 / 25.4, 2);
    EXPECT_NEAR(p.ScaleHeight(), (297 - 13) * 1440 / 25.4, 2);
    p.SetFontName(QStringLiteral("Courier New"));
    p.SetFontSize(12);
    p.CurrentX = 1440;
    p.CurrentY = 1440;
    p.Print(QStringLiteral("Twips"));
    p.SetScaleMode(platform::ScaleMillimeters);
    EXPECT_NEAR(p.ScaleWidth(), 201, 0.05);
    p.CurrentX = 50;
    p.CurrentY = 100;
    p.PrintInline(QStringLiteral("Millimetres"));
    const double right = p.ScaleWidth() - p.TextWidth(QStringLiteral("Right"));
    p.CurrentX = right;
    p.CurrentY = 150;
    p.PrintInline(QStringLiteral("Right"));
    p.EndDoc();

    const auto words = testutil::pdfWords(out("Margins.pdf"));
    const double mmPt = 72 / 25.4;
    const auto* a = findWord(words, QStringLiteral("Twips"));
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->xMin, 5 * mmPt + 72, 1.0);
    EXPECT_NEAR(a->yMin, 7 * mmPt + 72, 2.0);
    const auto* b = findWord(words, QStringLiteral("Millimetres"));
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->xMin, 55 * mmPt, 1.0);
    EXPECT_NEAR(b->yMin, 107 * mmPt, 2.0);
    const auto* c = findWord(words, QStringLiteral("Right"));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->xMax, (210 - 4) * mmPt, 1.0); // the measured width ends at the printable edge
}

// Every font the printouts draw in gives the PDF's text every character the page shows, in any
// session's language: Noto Sans CJK JP (the language file's font) shapes digits into glyphs its
// character table does not reach outside a Japanese session. Each text also ends where the
// printer measured it to end.
TEST_F(PrinterTest, ThePdfTextHoldsEveryCharacterInEveryFont)
{
    const QString line = QStringLiteral("2026/12/14 15:22:12 TEMP1 [degC] 9.00E+01 -147.3");
    Printer p(platform::Printers::Backend(0));
    p.SetOrientation(2);
    const QStringList families = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("MS UI Gothic"),
                                  QStringLiteral("Ms Sans Serif"), QStringLiteral("Courier New")};
    double y = 720;
    std::vector<double> ends;
    for (const QString& family : families)
        for (int style = 0; style < 3; ++style) {
            QFont f(family);
            f.setPointSizeF(style == 2 ? 12 : 9);
            f.setBold(style >= 1);
            f.setItalic(style == 2);
            p.SetFont(f);
            p.CurrentX = 720;
            p.CurrentY = y;
            p.PrintInline(line);
            ends.push_back(720 + p.TextWidth(line));
            y += 400;
        }
    p.EndDoc();
    QStringList lines = testutil::pdfText(out("Laser_A.pdf")).split(u'\n');
    lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); }); // and the page's form feed
    ASSERT_EQ(lines.size(), families.size() * 3) << lines.join(u'|').toStdString();
    for (const QString& l : lines)
        EXPECT_EQ(l.trimmed().toStdString(), line.toStdString());
    // The words' right ends: where the measured widths put them (half a point for the renderer).
    const auto words = testutil::pdfWords(out("Laser_A.pdf"));
    size_t k = 0;
    for (const auto& w : words) {
        if (w.text == QLatin1String("-147.3") && k < ends.size()) {
            EXPECT_NEAR(w.xMax, ends[k++] / 20, 0.75) << k;
        }
    }
    EXPECT_EQ(k, ends.size());
}

// The built-in PDF printer reports an office printer's printable area: 1/6 inch (12 points,
// 240 twips) inside every edge of the sheet, both orientations; its page is the whole sheet,
// and drawing starts at the printable area's corner.
TEST_F(PrinterTest, PdfPrinterKeepsAnOfficePrintersStripOnEveryEdge)
{
    useFakes({});
    struct Case {
        int code, orientation;
        double w, h; // points
    } cases[] = {{9, 1, 595.3, 841.9}, {9, 2, 841.9, 595.3}, {1, 1, 612, 792}, {1, 2, 792, 612}};
    for (const Case& c : cases) {
        Printer p(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Adobe PDF"))));
        p.SetPaperSize(c.code);
        p.SetOrientation(c.orientation);
        const std::string what = std::to_string(c.code) + (c.orientation == 1 ? " portrait" : " landscape");
        EXPECT_NEAR(p.Width(), c.w * 20, 2) << what;
        EXPECT_NEAR(p.Height(), c.h * 20, 2) << what;
        EXPECT_NEAR(p.ScaleWidth(), p.Width() - 480, 0.01) << what;
        EXPECT_NEAR(p.ScaleHeight(), p.Height() - 480, 0.01) << what;
        EXPECT_NEAR(p.UnprintableTopPixels(), 100, 0.01) << what; // at 600 dpi
        EXPECT_NEAR(p.UnprintableBottomPixels(), 100, 0.01) << what;
        p.SetFontName(QStringLiteral("Courier New"));
        p.SetFontSize(12);
        p.PrintInline(QStringLiteral("Corner"));
        p.CurrentX = p.ScaleWidth() - p.TextWidth(QStringLiteral("Edge"));
        p.CurrentY = p.ScaleHeight() - p.TextHeight();
        p.PrintInline(QStringLiteral("Edge"));
        p.EndDoc();

        const auto info = testutil::pdfInfo(pdfAnswer);
        ASSERT_TRUE(info.ok) << what;
        EXPECT_NEAR(info.widthPt, c.w, 0.6) << what << ": the page is the whole sheet";
        EXPECT_NEAR(info.heightPt, c.h, 0.6) << what;
        const auto words = testutil::pdfWords(pdfAnswer);
        const auto* corner = findWord(words, QStringLiteral("Corner"));
        const auto* edge = findWord(words, QStringLiteral("Edge"));
        ASSERT_TRUE(corner && edge) << what;
        EXPECT_NEAR(corner->xMin, 12, 1.0) << what;
        EXPECT_NEAR(corner->yMin, 12, 2.0) << what;
        EXPECT_NEAR(edge->xMax, c.w - 12, 1.0) << what;
        EXPECT_NEAR(edge->yMax, c.h - 12, 2.0) << what;
    }
}

TEST_F(PrinterTest, DocumentLife)
{
    Printer p(platform::Printers::Backend(0));
    const QString file = out("Laser_A.pdf");
    p.Print(QStringLiteral("one"));
    EXPECT_EQ(p.Page(), 1);
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    p.Print(QStringLiteral("two"));
    p.NewPage();
    p.EndDoc();
    EXPECT_EQ(testutil::pdfInfo(file).pages, 2) << "a sheet begun after the last adds nothing";
    EXPECT_EQ(p.Page(), 1);

    QFile::remove(file);
    p.Print(QStringLiteral("dropped"));
    p.KillDoc();
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty()) << "no temporary file is left";

    // A line that does not fit above the foot opens the next sheet.
    p.CurrentY = p.ScaleHeight() - p.TextHeight() / 2;
    p.Print(QStringLiteral("next"));
    EXPECT_EQ(p.Page(), 2);
    p.EndDoc();
    EXPECT_EQ(testutil::pdfInfo(file).pages, 2);
    EXPECT_TRUE(testutil::pdfText(file, 2, 2).contains(QStringLiteral("next")));
}

// A run draws on an object of its own, made from the current printer with what was set on it;
// print settings confirmed while the run lets events run put a new current printer in place of
// that one, and neither the run nor the new current printer sees the other's settings or pages.
TEST_F(PrinterTest, ARunsOwnPrinterTakesTheCurrentPrintersSettingsAndOutlivesIt)
{
    platform::SetCurrentPrinter(0);
    Printer& current = platform::CurrentPrinter();
    current.SetPaperSize(11); // A5
    current.SetOrientation(2);
    current.SetScaleMode(platform::ScaleMillimeters);
    current.SetFontName(QStringLiteral("Courier New"));
    current.SetFontSize(14);
    current.SetFontBold(true);
    current.DrawWidth = 3;
    const std::unique_ptr<Printer> run = platform::CurrentPrinterForRun();
    ASSERT_NE(run.get(), &current);
    EXPECT_EQ(run->DeviceName(), "Laser A");
    EXPECT_EQ(run->PaperSize(), 11);
    EXPECT_EQ(run->Orientation(), 2);
    EXPECT_EQ(run->ScaleMode(), platform::ScaleMillimeters);
    EXPECT_EQ(run->Font(), current.Font());
    EXPECT_EQ(run->DrawWidth, 3);

    run->Print(QStringLiteral("first"));
    platform::SetCurrentPrinter(0); // the settings' OK, while the run's document is open
    EXPECT_EQ(platform::CurrentPrinter().PaperSize(), 9) << "the new current printer starts as the printer's own";
    run->SetPaperSize(8);
    EXPECT_EQ(platform::CurrentPrinter().PaperSize(), 9) << "the run's set-up stays the run's";
    run->SetPaperSize(11);
    run->NewPage();
    run->Print(QStringLiteral("second"));
    run->EndDoc();
    const QString file = out("Laser_A.pdf");
    const testutil::PdfInfo info = testutil::pdfInfo(file);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.widthPt, 595, 1) << "A5 landscape";
    EXPECT_NEAR(info.heightPt, 420, 1);
    EXPECT_TRUE(testutil::pdfText(file, 1, 1).contains(QStringLiteral("first")));
    EXPECT_TRUE(testutil::pdfText(file, 2, 2).contains(QStringLiteral("second")));
}

TEST_F(PrinterTest, RefusedSettingsAndUnwritableFolderGiveErrorsAndNoFile)
{
    platform::FakePrinter f = fake("NoB4");
    f.refusedPapers = {12};
    f.refusedOrientations = {2};
    useFakes({f});
    Printer p(platform::Printers::Backend(0));
    EXPECT_EQ(errorOf([&] { p.SetPaperSize(12); }), 380);
    EXPECT_EQ(p.PaperSize(), 9);
    EXPECT_EQ(errorOf([&] { p.SetOrientation(2); }), 380);
    EXPECT_EQ(errorOf([&] { p.SetPaperSize(77); }), 380);
    EXPECT_EQ(errorOf([&] { p.SetScaleMode(42); }), 380);
    EXPECT_FALSE(exists(f.outputFile));

    f.outputFile = tmp.path(QStringLiteral("missing/folder/out.pdf"));
    useFakes({f});
    Printer q(platform::Printers::Backend(0));
    EXPECT_EQ(errorOf([&] { q.Print(QStringLiteral("x")); }), 75);
    EXPECT_FALSE(exists(f.outputFile));
}

// A PDF that cannot be finished on a full disk: the old file stays, and the failure names the
// file and the reason.
TEST_F(PrinterTest, APdfOnAFullDiskKeepsTheOldFileAndNamesIt)
{
    platform::FakePrinter f = fake("Full");
    useFakes({f});
    testutil::writeFile(f.outputFile, "old pdf");
    Printer p(platform::Printers::Backend(0));
    p.Print(QStringLiteral("page"));
    QString text;
    {
        testutil::FullDisk noRoom(100);
        try {
            p.EndDoc();
        } catch (const PrinterError& e) {
            text = e.text();
        }
    }
    EXPECT_TRUE(text.startsWith(QStringLiteral("75:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(f.outputFile))) << text.toStdString();
    EXPECT_GT(text.split(QStringLiteral("\r\n")).size(), 2) << "a line with the reason";
    EXPECT_EQ(testutil::readFile(f.outputFile), QByteArray("old pdf"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(PrinterTest, PdfPrinterAsksForItsFileAndForcesPdf)
{
    MainSUB::RegisterProgramHooks(); // the program's own wiring installs the file question
    Printer p(platform::Printers::Backend(platform::Printers::IndexOf(QStringLiteral("Adobe PDF"))));
    pdfAnswer = tmp.path(QStringLiteral("report"));
    p.Print(QStringLiteral("hello"));
    p.EndDoc();
    EXPECT_EQ(fileRequests.size(), 1);
    EXPECT_TRUE(exists(tmp.path(QStringLiteral("report.pdf"))));
    EXPECT_TRUE(testutil::pdfText(tmp.path(QStringLiteral("report.pdf"))).contains(QStringLiteral("hello")));

    pdfAnswer.clear(); // Cancel
    EXPECT_EQ(errorOf([&] { p.Print(QStringLiteral("again")); }), PrinterError::Cancelled);
    EXPECT_FALSE(p.DocumentOpen());
}

TEST_F(PrinterTest, ColourIsBlackAtEachDocumentStartAndImageDrawing)
{
    Printer p(platform::Printers::Backend(0));
    p.ForeColor = Qt::red;
    p.Print(QStringLiteral("x"));
    EXPECT_EQ(p.ForeColor, QColor(Qt::black));
    p.KillDoc();

    auto img = Printer::ForImage(9, 1, 96);
    EXPECT_EQ(img->Picture().width(), 794);
    EXPECT_EQ(img->Picture().height(), 1123);
    img->DrawWidth = 3;
    img->Line(0, 0, 1440, 1440);
    img->Box(2000, 2000, 3000, 3000, QColor(Qt::blue));
    EXPECT_EQ(img->Picture().pixelColor(40, 40), QColor(Qt::black));
    EXPECT_EQ(img->Picture().pixelColor(165, 165), QColor(Qt::blue));
    img->Cls();
    EXPECT_EQ(img->Picture().pixelColor(40, 40), QColor(Qt::white));
    EXPECT_NEAR(img->ScaleX(100, platform::ScaleHimetric, platform::ScaleMillimeters), 1.0, 1e-9);
}

// The print settings' procedures over the printer list.
TEST_F(PrinterTest, InitPrintSettingsTakesTheDefaultPrinterAndItsPaper)
{
    useFakes({fake("P1"), fake("P2", true, platform::PaperLetter), fake("P3")});
    UIFontName = QStringLiteral("Noto Sans CJK JP");
    etc::InitPrintSettings();
    EXPECT_EQ(G.PrintSettings.PrinterIndex, 1);
    EXPECT_EQ(G.PrintSettings.PaperIndex, 6);
    EXPECT_EQ(G.PrintSettings.PrinterName, "P2");
    EXPECT_EQ(G.PrintSettings.HeaderFontName, "Noto Sans CJK JP");

    useFakes({fake("P1", true, platform::PaperEnvelope10)});
    etc::InitPrintSettings();
    EXPECT_EQ(G.PrintSettings.PaperIndex, 0) << "an envelope is not in the table";

    // Of two equal names the first wins; letter case counts.
    useFakes({fake("Same"), fake("Same", true)});
    EXPECT_EQ(etc::GetPrinterIndex(QStringLiteral("Same")), 0);
    EXPECT_EQ(etc::GetDefaultPrinterIndex(), 0);
    EXPECT_EQ(etc::GetPrinterIndex(QStringLiteral("same")), -1);
    EXPECT_EQ(etc::GetPrinterIndex(QStringLiteral("Adobe PDF")), 2);

    // No printer at all: 0 and 0, and every print command stops at the check with text 564.
    useFakes({}, false);
    G.PrintSettings.PrinterIndex = 5;
    etc::InitPrintSettings();
    EXPECT_EQ(G.PrintSettings.PrinterIndex, 0);
    EXPECT_EQ(G.PrintSettings.PaperIndex, 0);
    EXPECT_EQ(etc::CheckPrinterExists(), 0);
    EXPECT_EQ(etc::CheckPdfPrinterExists(), 0);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], Common::GetLangText(564));
    // The box shows the CR LF as one line break.
    EXPECT_EQ(messages[1], Common::GetLangText(706) + "\n" + Common::GetLangText(738));

    useFakes({fake("P1")});
    messages.clear();
    EXPECT_EQ(etc::CheckPrinterExists(), -1);
    EXPECT_EQ(etc::CheckPdfPrinterExists(), -1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(PrinterTest, TablesAndMarginConversion)
{
    const int codes[] = {9, 8, 11, 12, 13, 5, 1, 3};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(etc::GetPaperSizeCode(i), codes[i]);
        EXPECT_EQ(etc::PaperIndexOfCode(codes[i]), i);
    }
    EXPECT_EQ(etc::GetPaperSizeCode(8), 0);
    EXPECT_EQ(etc::GetPaperSizeCode(-1), 0);
    EXPECT_EQ(etc::MarginMmToTwips(20), 1134);
    EXPECT_EQ(etc::MarginTwipsToMm(1134), 20);
    EXPECT_EQ(etc::MarginTwipsToMm(567), 10);
    EXPECT_EQ(etc::MarginMmToTwips(25), 1418); // 1417.5, halves to even
    EXPECT_EQ(etc::MarginMmToTwips(15), 850);  // 850.5 → 850
}

TEST_F(PrinterTest, ARunFindsItsPrinterByNameWhenTheListChanged)
{
    PrintSettingsRecord s;
    s.PrinterIndex = 1;
    s.PrinterName = QStringLiteral("Laser B");
    EXPECT_EQ(etc::FindSettingsPrinter(s), 1);
    useFakes({fake("Laser B"), fake("Laser A")});
    EXPECT_EQ(etc::FindSettingsPrinter(s), 0);
    s.PrinterName = QStringLiteral("Gone");
    EXPECT_EQ(etc::FindSettingsPrinter(s), 1);
    s.PrinterIndex = 7;
    EXPECT_EQ(etc::FindSettingsPrinter(s), -1);
}

namespace {
struct TwoRows : DataListIndexSource {
    int32_t count() const override { return 2; }
    int32_t Item(int32_t pos) const override { return pos; }
};
struct FewValues : SpreadValueSource {
    double X(int32_t point) const override { return point - 1; }
    double Y(int32_t ch, int32_t row) const override { return ch + row; }
    QString SampleTimeText(int32_t s) const override { return QStringLiteral("2024/05/31 10:00:%1").arg(s); }
    QString ValueText(double v, int32_t, int32_t) const override { return QString::number(v); }
    QString StatusText(int32_t, int32_t) const override { return QString(); }
    bool InAlarm(int32_t, int32_t) const override { return false; }
};
} // namespace

// The PDF printer's file question during a data list run stands on the window that asked (the
// active one), never on the progress window the run shows, which has a title and takes no
// focus. The real dialog is modal to the program, always on top like the progress window, and
// the active window.
TEST_F(PrinterTest, FileQuestionsStandOnTheWindowThatAsked)
{
    MainSUB::RegisterProgramHooks();
    QWidget asker;
    asker.setWindowTitle(QStringLiteral("Data list"));
    asker.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("PDF"), &asker);
    asker.show();
    asker.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &asker);

    QWidget* parent = nullptr;
    frmSplash* busy = nullptr;
    platform::setFileDialogHandler([&](const platform::FileDialogRequest& r) {
        parent = r.parent;
        busy = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[1].data());
        if (busy) {
            EXPECT_TRUE(busy->isVisible());
            EXPECT_TRUE(busy->testAttribute(Qt::WA_ShowWithoutActivating));
            EXPECT_FALSE(busy->windowTitle().trimmed().isEmpty()) << "the progress window says whose it is";
        }
        return QStringList{pdfAnswer};
    });
    TableGridSource g(2, 2);
    g.colsFrozen = 1;
    etc::PrintDataList(1, true, g, 0, TwoRows(), FewValues(), {}, 0);
    EXPECT_NE(busy, nullptr) << "the run shows its progress window";
    EXPECT_EQ(parent, &asker);
    EXPECT_TRUE(exists(pdfAnswer));
    EXPECT_TRUE(messages.isEmpty());

    // The real dialog, asked from a control inside the window.
    platform::setFileDialogHandler({});
    const QString chosen = tmp.path(QStringLiteral("chosen.pdf"));
    bool shown = false;
    {
        platform::ScopedModalHandler modal([&](QDialog& d) {
            auto* dialog = qobject_cast<QFileDialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return int(QDialog::Rejected);
            shown = true;
            QApplication::processEvents();
            EXPECT_EQ(dialog->parentWidget(), &asker);
            EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_EQ(QApplication::activeWindow(), dialog);
            // The user types the name and presses Save.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(name, nullptr);
            if (name)
                name->setText(chosen);
            QMetaObject::invokeMethod(dialog, "accept");
            return dialog->result();
        });
        platform::FileDialogRequest r;
        r.kind = platform::FileDialogRequest::Kind::Save;
        r.filter = QStringLiteral("PDF (*.pdf)");
        EXPECT_EQ(platform::runFileDialog(button, r), QStringList{chosen});
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(platform::dialogParent(button), &asker);
}
