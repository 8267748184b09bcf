/*
 * Connects Qt's print support to the printer layer. Installing registers two callbacks: one lists
 * the system's printers as backends, the other asks where a PDF is to be saved. A backend answers
 * questions about paper and margins and opens documents; an open document owns its QPrinter until
 * it is finished or discarded, and has no device after that.
 */
#include "platform/ui/printer/systemprinters.h"

#include "platform/printer/papers.h"
#include "platform/printer/printers.h"
#include "platform/ui/dialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {
namespace {

class SystemDocument : public PrintDocument {
public:
    SystemDocument(const QPrinterInfo& info, const QPageLayout& layout, int dpi)
        : printer_(std::make_unique<QPrinter>(info, QPrinter::HighResolution))
    {
        printer_->setResolution(dpi);
        // A layout the printer rejects ends the construction with an exception, so open never
        // returns a document with another layout.
        if (!printer_->setPageLayout(layout))
            throw PrinterError::invalidValue();
    }
    QPagedPaintDevice* device() override { return printer_.get(); }
    void finish() override
    {
        // Checked before the printer is released: on an error the throw leaves printer_ in place,
        // so abortActive and discard still have it.
        if (printer_->printerState() == QPrinter::Error)
            throw PrinterError(PrinterError::PrinterFailure, QStringLiteral("Printer error"));
        printer_.reset();
    }
    void abortActive() override { printer_->abort(); }
    void discard() override { printer_.reset(); }

private:
    std::unique_ptr<QPrinter> printer_;
};

class SystemPrinter : public PrinterBackend {
public:
    explicit SystemPrinter(const QPrinterInfo& info) : info_(info) {}
    QString deviceName() const override { return info_.printerName(); }
    int defaultPaperCode() const override { return codeOfPageSize(info_.defaultPageSize()); }
    bool acceptsPaper(int code) const override
    {
        const QPageSize size = pageSizeOfCode(code);
        if (!size.isValid())
            return false;
        const QList<QPageSize> sizes = info_.supportedPageSizes();
        // Without a list of sizes there is nothing to compare with, so any valid size passes.
        if (sizes.isEmpty() || info_.supportsCustomPageSizes())
            return true;
        // Compared by dimensions, so a size listed under another name still matches.
        for (const QPageSize& s : sizes)
            if (s.isEquivalentTo(size))
                return true;
        return false;
    }
    QMarginsF unprintableMm(int orientation) const override
    {
        QPrinter p(info_);
        // Set before the layout is read, so that the margins belong to this orientation; any value
        // but 2 means portrait.
        p.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QPageLayout l = p.pageLayout();
        // A point is 1/72 inch, so 18 points become 6.35 mm. Units not handled here give zero
        // margins.
        switch (l.units()) {
        case QPageLayout::Millimeter: return l.minimumMargins();
        case QPageLayout::Point: return l.minimumMargins() * (25.4 / 72.0);
        case QPageLayout::Inch: return l.minimumMargins() * 25.4;
        default: return {};
        }
    }
    std::unique_ptr<PrintDocument> open(const QPageLayout& layout) override
    {
        return std::make_unique<SystemDocument>(info_, layout, resolution());
    }

private:
    QPrinterInfo info_;
};

} // namespace

void InstallPrinterServices()
{
    setSystemPrinterProvider([] {
        SystemPrinters s;
        const QString def = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            // The count before the push is the index this printer is about to get: 1 for the
            // second one. The first match is kept.
            if (info.printerName() == def && s.defaultIndex < 0)
                s.defaultIndex = int(s.printers.size());
            s.printers.push_back(std::make_shared<SystemPrinter>(info));
        }
        return s;
    });
    setPdfFileChooser([](const QString& suggested) {
        FileDialogRequest r;
        r.kind = FileDialogRequest::Kind::Save;
        r.folder = suggested;
        r.filter = QStringLiteral("PDF (*.pdf)");
        const QStringList chosen = runFileDialog(nullptr, r);
        // An empty string tells the caller that no file was chosen.
        return chosen.isEmpty() ? QString() : chosen.first();
    });
}

} // namespace platform
