#include "platform/printer/printers.h"

#include "platform/printer/papers.h"
#include "platform/printer/pdftext.h"
#include "platform/printer/printer.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QPdfWriter>
#include <utility>

namespace platform {

bool PrinterBackend::acceptsPaper(int code) const { return pageSizeOfCode(code).isValid(); }

namespace {

// The file access failure names the file and the system's reason on lines of their own.
PrinterError fileAccessError(const QString& path, const QString& why)
{
    return PrinterError(PrinterError::FileAccess, QStringLiteral("Path/File access error\r\n")
                                                      + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + why);
}

// Passes a PDF on to its file, holding back what was written since the last sheet began: at
// the end that is the document's tail (the last sheet, the fonts with their character maps,
// the page tree and the cross-reference table), looked at once more before it goes.
class HeldTail : public QIODevice {
public:
    explicit HeldTail(QIODevice* file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    // What was held goes to the file.
    void release()
    {
        if (!held_.isEmpty() && file_)
            file_->write(held_);
        start_ += held_.size();
        held_.clear();
    }
    QByteArray takeHeld() { return std::exchange(held_, {}); }
    // Where the held bytes start in the file.
    qint64 heldStart() const { return start_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        held_.append(data, qsizetype(len));
        return len;
    }

private:
    QIODevice* file_;
    QByteArray held_;
    qint64 start_ = 0;
};

// Qt's PDF writer, letting the sheet written at each new page go on to the file.
class SheetPdfWriter : public QPdfWriter {
public:
    explicit SheetPdfWriter(HeldTail* tail) : QPdfWriter(tail), tail_(tail) {}
    bool newPage() override
    {
        const bool ok = QPdfWriter::newPage();
        tail_->release();
        return ok;
    }

private:
    HeldTail* tail_;
};

class PdfDocument : public PrintDocument {
public:
    PdfDocument(const QString& path, const QPageLayout& layout, int resolution) : file_(path)
    {
        if (!file_.open())
            throw fileAccessError(path, file_.error());
        tail_ = std::make_unique<HeldTail>(file_.device());
        writer_ = std::make_unique<SheetPdfWriter>(tail_.get());
        writer_->setResolution(resolution);
        writer_->setCreator(QStringLiteral("TERVO-P"));
        if (!writer_->setPageLayout(layout))
            throw PrinterError::invalidValue();
    }
    ~PdfDocument() override
    {
        writer_.reset();
        if (!done_)
            file_.cancel();
    }
    QPagedPaintDevice* device() override { return writer_.get(); }
    void useFont(const QFont& font) override { drawn_.useFont(font); }
    void textDrawn(const QString& text) override { drawn_.add(text); }
    void finish() override
    {
        writer_.reset();
        done_ = true;
        // Each glyph of the text layer names the character drawn with it.
        file_.write(mendPdfTextLayer(tail_->takeHeld(), tail_->heldStart(), drawn_.faces()));
        if (!file_.commit())
            throw fileAccessError(file_.path(), file_.error());
    }
    void discard() override
    {
        writer_.reset();
        done_ = true;
        file_.cancel();
    }

private:
    AtomicFile file_;
    std::unique_ptr<HeldTail> tail_;
    std::unique_ptr<QPdfWriter> writer_;
    PdfDrawnText drawn_;
    bool done_ = false;
};

PdfFileChooser& chooserFn()
{
    static PdfFileChooser f;
    return f;
}

class BuiltinPdfPrinter : public PrinterBackend {
public:
    QString deviceName() const override { return kPdfPrinterName; }
    // The printable area of a common office printer, the same strip on every edge in either
    // orientation: a PDF printed later on paper loses nothing at its edges. The page itself
    // stays the whole sheet.
    QMarginsF unprintableMm(int) const override
    {
        const double m = kPdfPrinterUnprintableMm;
        return {m, m, m, m};
    }
    std::unique_ptr<PrintDocument> open(const QPageLayout& layout) override
    {
        if (!chooserFn())
            throw PrinterError(PrinterError::PrinterFailure, QStringLiteral("Printer error"));
        QString path = chooserFn()(QStringLiteral("document.pdf"));
        if (path.isEmpty())
            throw PrinterError(PrinterError::Cancelled, QStringLiteral("Cancel was selected"));
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QLatin1String(".pdf");
        return openPdfDocument(path, layout, resolution());
    }
};

class FakeBackend : public PrinterBackend {
public:
    explicit FakeBackend(FakePrinter f) : f_(std::move(f)) {}
    QString deviceName() const override { return f_.name; }
    int defaultPaperCode() const override { return f_.defaultPaper; }
    bool acceptsPaper(int code) const override
    {
        return PrinterBackend::acceptsPaper(code) && !f_.refusedPapers.count(code);
    }
    bool acceptsOrientation(int o) const override
    {
        return PrinterBackend::acceptsOrientation(o) && !f_.refusedOrientations.count(o);
    }
    QMarginsF unprintableMm(int orientation) const override
    {
        const QMarginsF m = f_.unprintableMm;
        // Landscape turns the sheet a quarter to the left: the portrait top strip is on the left.
        return orientation == 2 ? QMarginsF(m.top(), m.right(), m.bottom(), m.left()) : m;
    }
    int resolution() const override { return f_.resolution; }
    std::unique_ptr<PrintDocument> open(const QPageLayout& layout) override
    {
        return openPdfDocument(f_.outputFile, layout, resolution());
    }

private:
    FakePrinter f_;
};

struct PrinterList {
    bool built = false;
    std::vector<std::shared_ptr<PrinterBackend>> items;
    int defaultIndex = -1;
    std::optional<FakePrinterSetup> fakes;
    std::function<SystemPrinters()> provider;
};
PrinterList& list()
{
    static PrinterList l;
    return l;
}

void build()
{
    PrinterList& l = list();
    if (l.built)
        return;
    l.items.clear();
    l.defaultIndex = -1;
    bool pdf = true;
    if (l.fakes) {
        for (const FakePrinter& f : l.fakes->printers) {
            if (f.isDefault && l.defaultIndex < 0)
                l.defaultIndex = int(l.items.size());
            l.items.push_back(std::make_shared<FakeBackend>(f));
        }
        pdf = l.fakes->pdfPrinter;
    } else if (l.provider) {
        SystemPrinters s = l.provider();
        l.items = std::move(s.printers);
        l.defaultIndex = s.defaultIndex < int(l.items.size()) ? s.defaultIndex : -1;
    }
    if (pdf) {
        l.items.push_back(std::make_shared<BuiltinPdfPrinter>());
        if (l.defaultIndex < 0)
            l.defaultIndex = int(l.items.size()) - 1;
    }
    l.built = true;
}

} // namespace

void resetCurrentPrinter(); // printer.cpp

std::unique_ptr<PrintDocument> openPdfDocument(const QString& path, const QPageLayout& layout, int resolution)
{
    return std::make_unique<PdfDocument>(path, layout, resolution);
}

void setPdfFileChooser(PdfFileChooser chooser) { chooserFn() = std::move(chooser); }

void setSystemPrinterProvider(std::function<SystemPrinters()> provider)
{
    list().provider = std::move(provider);
    list().built = false;
    resetCurrentPrinter();
}

void setFakePrinters(const FakePrinterSetup& setup)
{
    list().fakes = setup;
    list().built = false;
    resetCurrentPrinter();
}

void resetPrinters()
{
    list().fakes.reset();
    list().built = false;
    resetCurrentPrinter();
}

namespace Printers {

int Count()
{
    build();
    return int(list().items.size());
}

std::shared_ptr<PrinterBackend> Backend(int index)
{
    build();
    if (index < 0 || index >= int(list().items.size()))
        throw PrinterError(PrinterError::OutOfRange, QStringLiteral("Subscript out of range"));
    return list().items[size_t(index)];
}

QString DeviceName(int index) { return Backend(index)->deviceName(); }

int DefaultIndex()
{
    build();
    return list().defaultIndex;
}

int IndexOf(const QString& deviceName)
{
    build();
    for (size_t i = 0; i < list().items.size(); ++i)
        if (list().items[i]->deviceName() == deviceName)
            return int(i);
    return -1;
}

} // namespace Printers

} // namespace platform
