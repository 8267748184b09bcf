/*
 * Draws data-file properties as framed text cells on a fixed character grid and sends the sheets
 * to a printer. Font setup has to run first, because it turns paper, margins and font into the
 * line height and character width that cell positions are computed from. A print then goes sheet
 * by sheet: header, up to four file blocks, footer, new page. Drawing goes through one printer
 * pointer, set by either getter or filled with the current printer at first use. One entry point
 * ends the document and reports failures itself; the other leaves the document open and lets
 * exceptions reach the caller.
 */
#include "printing/ui/clsMonospacedPrinter.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/printsettings.h"
#include "common/ui/messagebox.h"
#include "platform/printer/printer.h"
#include "platform/seams.h"
#include "printing/gridpages.h"

#include <cmath>

namespace {

constexpr int kPaperA4 = 9, kPaperLetter = 1, kLandscape = 2;
constexpr int kHeaderRow = 0, kFooterRow = 52, kFooterColumn = 90;
// Blocks start at rows 2, 14, 26 and 38 and reach 10 rows further down, so the last ends on row
// 48, clear of footer row 52. SheetCount divides by a literal 4, which has to change together with
// kBlocksPerSheet.
constexpr int kBlockRows = 12, kFirstBlockRow = 2, kBlocksPerSheet = 4;

// Margins are in twips and font sizes in points. measureSize sets the row height and the smaller
// printSize the text, so a row is taller than its characters.
struct FontSetup {
    int paper;
    double left, top;
    QString font;
    double measureSize, printSize;
};

FontSetup setupFor(int16_t langIndex)
{
    if (langIndex == 0)
        return {kPaperA4, 600, 720, QString::fromUtf8("ＭＳ ゴシック"), 10, 8};
    return {kPaperLetter, 500, 600, QStringLiteral("Courier New"), 9.5, 7.5};
}

} // namespace

clsMonospacedPrinter::clsMonospacedPrinter() = default;
clsMonospacedPrinter::~clsMonospacedPrinter() = default;

platform::Printer* clsMonospacedPrinter::GetLocalPrinter()
{
    // Both are cleared before anything can throw, so printer_ never points at an object that own_
    // has released.
    own_.reset();
    printer_ = nullptr;
    try {
        const int index = etc::FindSettingsPrinter(G.PrintSettings);
        // An index outside the list, or the one already current, leaves the current printer as it
        // is.
        if (index >= 0 && index < platform::Printers::Count() && index != platform::CurrentPrinterIndex())
            platform::SetCurrentPrinter(index);
        own_ = platform::CurrentPrinterForRun();
        printer_ = own_.get();
    } catch (const platform::PrinterError&) {
        printer_ = nullptr;
    }
    return printer_;
}

platform::Printer* clsMonospacedPrinter::GetPdfPrinter()
{
    // Without a PDF printer, own_ and printer_ keep what they held, so the caller has to check the
    // result before printing.
    const int index = platform::Printers::IndexOf(PdfPrinterName::GetPdfPrinterName(0));
    if (index < 0)
        return nullptr;
    own_ = std::make_unique<platform::Printer>(platform::Printers::Backend(index));
    printer_ = own_.get();
    return printer_;
}

// Lets a printout start even when neither getter was called or GetLocalPrinter failed; the error
// then surfaces here as an exception.
platform::Printer& clsMonospacedPrinter::printer()
{
    if (!printer_) {
        own_ = platform::CurrentPrinterForRun(); // throws 482 when there is no printer
        printer_ = own_.get();
    }
    return *printer_;
}

void clsMonospacedPrinter::SetupMonospacedFont()
{
    platform::Printer& p = printer();
    const FontSetup s = setupFor(LangIndex);
    // Paper, orientation and scale mode come before any measuring, since the text and page sizes
    // read below depend on them.
    p.SetPaperSize(s.paper);
    p.SetOrientation(kLandscape);
    p.SetScaleMode(platform::ScaleTwips);
    leftMargin_ = s.left;
    topMargin_ = s.top;
    p.SetFontBold(false);
    p.SetFontItalic(false);
    p.SetFontUnderline(false);
    p.SetFontStrikethrough(false);
    p.SetFontName(s.font);
    p.SetFontSize(s.measureSize);
    // Rows 0 to 52 make 53 rows. With 10600 twips of room, a 240-twip row would need 12720, so it
    // is cut to 10600 / 53 = 200.
    lineHeight_ = p.TextHeight(QStringLiteral("W"));
    // On a sheet whose printable area is lower than the layout (the footer row and its line
    // below the top margin), the rows come closer so the footer stays on the printable area.
    if (const double room = p.ScaleHeight() - topMargin_; lineHeight_ * (kFooterRow + 1) > room && room > 0)
        lineHeight_ = room / (kFooterRow + 1);
    p.SetFontSize(s.printSize);
    charWidth_ = p.TextWidth(QStringLiteral("W"));
    // On a sheet narrower than the layout's widest line (the header ends at column 192), the
    // characters narrow so every table and the header stay on the printable area.
    constexpr int kLastColumn = 192;
    if (const double room = p.ScaleWidth() - 2 * leftMargin_; charWidth_ * kLastColumn > room && charWidth_ > 0) {
        // Rounded down to a quarter point, so rounding never enlarges the text: 8 pt with 80-twip
        // characters needs 15360 twips; in 14000 it becomes 7.29, then 7.25. The width is measured
        // again because column positions are computed from it.
        p.SetFontSize(std::floor(s.printSize * room / (charWidth_ * kLastColumn) * 4) / 4);
        charWidth_ = p.TextWidth(QStringLiteral("W"));
    }
    halfCharWidth_ = charWidth_ / 2;
}

// Returns the column for the next cell, one past this one's width. For an unframed cell the width
// does nothing but advance that column; the text is not cut to it.
int clsMonospacedPrinter::PrintCell(int column, int row, const QString& text, int width, bool framed)
{
    platform::Printer& p = printer();
    p.CurrentX = charWidth_ * column + leftMargin_;
    p.CurrentY = lineHeight_ * row + topMargin_;
    // Drawn where it stands: the sheets are laid out by row, never by the printer's line flow;
    // the text stands between the rules of its row's frame, whatever the font's ascent.
    const double top = lineHeight_ * row + topMargin_ - lineHeight_ / 10;
    // A text longer than its framed cell ends in "…" inside the box (whose right edge stands
    // half a character after the cell's last column), so it neither runs into its neighbour
    // nor is cut without a mark; the header's and footer's open cells take their texts whole.
    const QString shown = framed ? gridpages::ElideText(p, text, charWidth_ * width + halfCharWidth_) : text;
    p.PrintOnBaseline(shown, p.BandBaseline(top, top + lineHeight_, lineHeight_ / 10));
    if (framed) {
        // Neighbouring frames share their rules: a cell at column 0 of width 4 spans -0.5 to 4.5
        // characters, and the next starts at column 5 with its left edge at 4.5. Likewise a row's
        // bottom edge is the next row's top edge.
        const double x1 = charWidth_ * column + leftMargin_ - halfCharWidth_;
        const double x2 = charWidth_ * (column + width) + leftMargin_ + halfCharWidth_;
        const double y1 = lineHeight_ * row + topMargin_ - lineHeight_ / 10;
        const double y2 = lineHeight_ * (row + 1) + topMargin_ - lineHeight_ / 10;
        p.Box(x1, y1, x2, y2);
    }
    return column + width + 1;
}

void clsMonospacedPrinter::PrintPageHeader()
{
    PrintCell(0, kHeaderRow, Common::GetLangText(950), 0, false);
    // The items start at columns 120, 141 and 162, and the last ends at 162 + 30 = 192, the
    // kLastColumn that SetupMonospacedFont fits to the paper. Changed widths need that constant
    // changed too.
    int c = PrintCell(120, kHeaderRow, gridpages::PrintTimeText(platform::now()), 20, false);
    c = PrintCell(c, kHeaderRow, Common::GetLangText(991) + QStringLiteral(" : ") + Win32API::GetMachineName(), 20, false);
    PrintCell(c, kHeaderRow, Common::GetLangText(992) + QStringLiteral(" : ") + Win32API::GetLoginUserName(), 30, false);
}

void clsMonospacedPrinter::PrintPageFooter(int32_t sheet, int32_t sheets)
{
    PrintCell(kFooterColumn, kFooterRow, QString::number(sheet) + QLatin1Char('/') + QString::number(sheets), 0, false);
}

// Fills rows r to r + 10, leaving r + 2 and r + 8 blank between the three tables. The lower tables
// start at column 106, under the start date (0 + 4 + 1 + 100 + 1), and their widths 20, 20 and 23
// end at column 171 like the file table.
void clsMonospacedPrinter::PrintFileBlock(int32_t fileNumber, int r, const clsDataFileProperty& f)
{
    using Common::GetLangText;
    int c = PrintCell(0, r, QString(), 4, true);
    c = PrintCell(c, r, GetLangText(952), 100, true);
    c = PrintCell(c, r, GetLangText(953), 20, true);
    c = PrintCell(c, r, GetLangText(954), 20, true);
    c = PrintCell(c, r, GetLangText(955), 10, true);
    PrintCell(c, r, GetLangText(956), 12, true);

    c = PrintCell(0, r + 1, QString::number(fileNumber), 4, true);
    c = PrintCell(c, r + 1, f.DataFileName, 100, true);
    c = PrintCell(c, r + 1, f.StartDate, 20, true);
    c = PrintCell(c, r + 1, f.EndDate, 20, true);
    c = PrintCell(c, r + 1, f.DataCount, 10, true);
    PrintCell(c, r + 1, f.interval, 12, true);

    c = PrintCell(106, r + 3, QString(), 20, true);
    c = PrintCell(c, r + 3, QString::fromUtf8("名称"), 20, true);
    PrintCell(c, r + 3, QString::fromUtf8("日時"), 23, true);
    const std::shared_ptr<clsSign> sign = f.SignData();
    for (int s = 0; s < 4; ++s) {
        c = PrintCell(106, r + 4 + s, QStringLiteral("Sign%1").arg(s + 1), 20, true);
        c = PrintCell(c, r + 4 + s, sign->getSignName(s), 20, true);
        PrintCell(c, r + 4 + s, sign->getSignDate(s), 23, true);
    }

    c = PrintCell(106, r + 9, GetLangText(957), 20, true);
    c = PrintCell(c, r + 9, GetLangText(958), 20, true);
    PrintCell(c, r + 9, GetLangText(959), 23, true);
    c = PrintCell(106, r + 10, f.InstrumentName, 20, true);
    c = PrintCell(c, r + 10, f.SerialNumber, 20, true);
    PrintCell(c, r + 10, f.MainCPUVersion, 23, true);
}

// File numbers start at 1 whatever firstSheet is: five files from sheet 3 give files 1 to 4 on
// "3/4" and file 5 on "4/4". With no files lastSheet is firstSheet - 1 and nothing is drawn.
void clsMonospacedPrinter::PrintSheets(const FilePropertyCollection& properties, int32_t firstSheet, int32_t lastSheet)
{
    platform::Printer& p = printer();
    const int32_t count = int32_t(properties.size());
    int32_t f = 0;
    for (int32_t sheet = firstSheet; sheet <= lastSheet; ++sheet) {
        PrintPageHeader();
        for (int k = 0; k < kBlocksPerSheet; ++k) {
            ++f;
            if (f > count)
                break;
            const auto& item = properties[size_t(f - 1)];
            if (!item)
                throw std::runtime_error("a file has no property object");
            PrintFileBlock(f, kFirstBlockRow + kBlockRows * k, *item);
        }
        PrintPageFooter(sheet, lastSheet);
        // The last sheet is ended too, so sheets appended later begin on a new page.
        p.NewPage();
    }
}

bool clsMonospacedPrinter::OutputFileProperty(const FilePropertyCollection& properties)
{
    try {
        SetupMonospacedFont();
        pageCount_ = SheetCount(int32_t(properties.size()));
        PrintSheets(properties, 1, pageCount_);
        printer().EndDoc();
        return true;
    } catch (const platform::PrinterError& e) {
        // printer_ is still null when no printer could be obtained, and then there is no document
        // to cancel.
        if (printer_)
            printer_->KillDoc();
        if (!e.cancelled())
            Message::ShowMessage(Message::MsgError, e.text(), QString());
    } catch (const std::exception& e) {
        if (printer_)
            printer_->KillDoc();
        Message::ShowMessage(Message::MsgError, QStringLiteral("91:") + QString::fromUtf8(e.what()), QString());
    }
    return false;
}

void clsMonospacedPrinter::AppendFileProperty(const FilePropertyCollection& properties)
{
    SetupMonospacedFont();
    pageCount_ = SheetCount(int32_t(properties.size()));
    // Drawing begins on the current page without a page break, so the caller must have ended its
    // own last sheet before this call.
    const int32_t first = printer().Page();
    PrintSheets(properties, first, first + pageCount_ - 1);
}
