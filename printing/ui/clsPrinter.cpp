/*
 * Prints a grid, with an optional list of data files, on the user's printer or the PDF printer.
 * The view overloads wrap the view in a grid source and pass it to the source overloads, which
 * choose the printer. Both paths meet in Run, which copies the public options into the header
 * information and starts the page printer. Run cancels the document on any exception and rethrows
 * it; the callers turn it into one message, or none for a cancel.
 */
#include "printing/ui/clsPrinter.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/ui/messagebox.h"
#include "platform/printer/printer.h"
#include "platform/printer/printers.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/gridviewsource.h"
#include "printing/ui/printchecks.h"

void clsPrinter::ShowPrintSettingDialog(QWidget* parent)
{
    SPRDprint dlg(parent);
    dlg.ShowPrinterPageOnly();
    dlg.Show();
}

void clsPrinter::OutputPrint(const platform::GridView& grid, const QString& title, const FilePropertyCollection* files)
{
    OutputPrint(GridViewSource(grid), title, files);
}

void clsPrinter::OutputPdf(const platform::GridView& grid, const QString& title, const FilePropertyCollection* files)
{
    OutputPdf(GridViewSource(grid), title, files);
}

void clsPrinter::OutputPrint(const PrintGridSource& grid, const QString& title, const FilePropertyCollection* files)
{
    try {
        const int index = etc::FindSettingsPrinter(G.PrintSettings);
        // A negative index keeps the current printer. The switch has to precede
        // CurrentPrinterForRun, which takes whichever printer is current.
        if (index >= 0 && index != platform::CurrentPrinterIndex())
            platform::SetCurrentPrinter(index);
        // The printer object is a temporary that lives until Run returns, so nothing may keep a
        // reference to it.
        Run(*platform::CurrentPrinterForRun(), grid, title, files);
    } catch (const platform::PrinterError& e) {
        if (!e.cancelled())
            Message::ShowMessage(Message::MsgError, e.text(), QString());
    } catch (const std::exception& e) {
        Message::ShowMessage(Message::MsgError, QStringLiteral("9:") + QString::fromUtf8(e.what()), QString());
    }
}

void clsPrinter::OutputPdf(const PrintGridSource& grid, const QString& title, const FilePropertyCollection* files)
{
    if (!etc::CheckPdfPrinterExists())
        return;
    try {
        // The PDF printer serves this run only: the user's printer stays current.
        platform::Printer pdf(platform::Printers::Backend(platform::Printers::IndexOf(PdfPrinterName::GetPdfPrinterName(0))));
        Run(pdf, grid, title, files);
    } catch (const platform::PrinterError& e) {
        if (!e.cancelled())
            Message::ShowMessage(Message::MsgError, e.text(), QString());
    } catch (const std::exception& e) {
        Message::ShowMessage(Message::MsgError, QStringLiteral("9:") + QString::fromUtf8(e.what()), QString());
    }
}

void clsPrinter::Run(platform::Printer& printer, const PrintGridSource& grid, const QString& title,
                     const FilePropertyCollection* files)
{
    gridpages::HeaderInfo info;
    info.IsAutoRowNumber = IsAutoRowNumber;
    info.PutUserName = PutUserName;
    info.PutComputerName = PutComputerName;
    info.PutFileName = PutFileName;
    info.HeaderFileName = HeaderFileName;
    info.PutPrintTime = PutPrintTime;
    info.userName = Win32API::GetLoginUserName();
    info.computerName = Win32API::GetMachineName();
    // A null files leaves this without a value, while an empty collection gives an empty list, so
    // the page printer can tell the two apart.
    std::optional<QStringList> names;
    if (files) {
        names = QStringList();
        // A null entry becomes an empty name, which keeps the list as long as the collection.
        for (const auto& f : *files)
            names->append(f ? f->DataFileName : QString());
    }
    try {
        gridpages::PrintSpreadPages(printer, grid, title, names, info, G.PrintSettings, SheetDone);
    } catch (...) {
        // Rethrowing keeps the exception's type, which the callers need to tell a cancel from a
        // failure.
        printer.KillDoc();
        throw;
    }
}
