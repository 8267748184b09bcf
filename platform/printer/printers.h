#pragma once
// The printers the program can print on, in a stable order: the system's printers first, then
// the built-in PDF printer, which always exists. One of them is the current printer that the
// printing paths draw on; a PDF command borrows the PDF printer for its run without making it
// current. Tests put fake printers (writing PDF files) in the system's place.
#include "platform/printer/printerror.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class QFont;
class QPagedPaintDevice;

namespace platform {

// The built-in PDF printer's device name.
inline const QString kPdfPrinterName = QStringLiteral("Adobe PDF");
// The strip that the built-in PDF printer keeps clear on every edge of the sheet: 1/6 inch.
inline constexpr double kPdfPrinterUnprintableMm = 25.4 / 6;

// One open document on a printer: a paged device to draw on, ended or discarded once.
class PrintDocument {
public:
    virtual ~PrintDocument() = default;
    virtual QPagedPaintDevice* device() = 0;
    // Keeps what was drawn (a file is renamed into place). Throws PrinterError.
    virtual void finish() = 0;
    // Throws the drawing away; no file is left.
    virtual void discard() = 0;
    // Called while the painter is still active, before discard(): a spooling device stops here.
    virtual void abortActive() {}
    // Told of the font that the texts after it are drawn in, and of every text drawn, so a
    // document can name the characters behind its glyphs.
    virtual void useFont(const QFont&) {}
    virtual void textDrawn(const QString&) {}
};

class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;
    virtual QString deviceName() const = 0;
    // Paper-size code the printer starts with; 0 when its paper has no code.
    virtual int defaultPaperCode() const { return 9; }
    virtual bool acceptsPaper(int code) const;
    virtual bool acceptsOrientation(int orientation) const { return orientation == 1 || orientation == 2; }
    // Unprintable strips of the sheet, millimetres (left, top, right, bottom) for the layout's
    // orientation.
    virtual QMarginsF unprintableMm(int /*orientation*/) const { return {}; }
    // Printer pixels per inch: DrawWidth and pixel scale modes count in these.
    virtual int resolution() const { return 600; }
    // Starts a document with the layout (margins = the unprintable strips). Throws PrinterError;
    // a cancelled output-file choice throws PrinterError::Cancelled.
    virtual std::unique_ptr<PrintDocument> open(const QPageLayout& layout) = 0;
};

// A PDF document written to `path` through a temporary file that is renamed at finish().
std::unique_ptr<PrintDocument> openPdfDocument(const QString& path, const QPageLayout& layout, int resolution);

// Asks for the PDF printer's output file when a document starts; returns an empty text when the
// user cancels. The program installs one over the file-dialog seam (platform/ui/printer).
using PdfFileChooser = std::function<QString(const QString& suggestedName)>;
void setPdfFileChooser(PdfFileChooser chooser);

// The system's printers, in the order of the system's list; the program installs a provider
// (platform/ui/printer). Without one, the system has no printers.
struct SystemPrinters {
    std::vector<std::shared_ptr<PrinterBackend>> printers;
    int defaultIndex = -1; // -1: no system default
};
void setSystemPrinterProvider(std::function<SystemPrinters()> provider);

// A printer for tests: it writes each document as a PDF file to `outputFile`.
struct FakePrinter {
    QString name;
    int defaultPaper = 9;
    QMarginsF unprintableMm;      // portrait strips; landscape turns them
    std::set<int> refusedPapers;  // paper codes it refuses with 380
    std::set<int> refusedOrientations;
    QString outputFile;
    bool isDefault = false;
    int resolution = 600; // printer pixels per inch
};
struct FakePrinterSetup {
    std::vector<FakePrinter> printers;
    bool pdfPrinter = true; // the built-in PDF printer after the fakes
};
// Replaces the system's printers by fakes until resetPrinters(); the current printer becomes
// the default one.
void setFakePrinters(const FakePrinterSetup& setup);
// Back to the system's printers; the list is read again.
void resetPrinters();

namespace Printers {
// Number of printers and the device name at a position (0-based). Item throws 9 outside.
int Count();
QString DeviceName(int index);
std::shared_ptr<PrinterBackend> Backend(int index);
// Position of the default printer: the system's default, else the PDF printer; -1 when there
// is no printer at all.
int DefaultIndex();
// Position of the first printer of exactly this name; -1 when none.
int IndexOf(const QString& deviceName);
} // namespace Printers

} // namespace platform
