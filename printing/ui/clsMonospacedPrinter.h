#pragma once
// The file-property printout: the properties and signatures of the loaded data files as ruled
// tables on a grid of character cells, four files to a landscape sheet, with a header line
// (title, print time, computer, user) and a footer "sheet/sheets". The caller picks the printer
// first (GetLocalPrinter for print, GetPdfPrinter for PDF), then calls OutputFileProperty.
#include "recorder/props/clsDataFileProperty.h"

#include <QString>
#include <memory>

namespace platform {
class Printer;
}

class clsMonospacedPrinter {
public:
    clsMonospacedPrinter();
    ~clsMonospacedPrinter();
    clsMonospacedPrinter(const clsMonospacedPrinter&) = delete;
    clsMonospacedPrinter& operator=(const clsMonospacedPrinter&) = delete;

    // The printer of the print settings becomes current and prints; nullptr when the program
    // has no printer at all.
    platform::Printer* GetLocalPrinter();
    // The PDF printer, for this object's printouts only: the current printer stays the
    // user's. nullptr (and the current printer kept) when there is no PDF printer.
    platform::Printer* GetPdfPrinter();

    // Prints the collection as one document. A failure cancels the document (no file is
    // left), shows one error "number:description" and returns false. An empty collection
    // prints nothing.
    bool OutputFileProperty(const FilePropertyCollection& properties);
    // Prints the same sheets into the document in progress, numbered on from its current
    // sheet, and leaves it open. Throws platform::PrinterError or std::exception.
    void AppendFileProperty(const FilePropertyCollection& properties);

    // Cell geometry of the last set-up (twips), for readers of the layout.
    double LeftMargin() const { return leftMargin_; }
    double TopMargin() const { return topMargin_; }
    double LineHeight() const { return lineHeight_; }
    double CharacterWidth() const { return charWidth_; }

    // Sheets for a number of files: four to a sheet.
    static int32_t SheetCount(int32_t files) { return files / 4 + (files % 4 != 0 ? 1 : 0); }

private:
    platform::Printer& printer();
    void SetupMonospacedFont();
    int PrintCell(int column, int row, const QString& text, int width, bool framed);
    void PrintPageHeader();
    void PrintPageFooter(int32_t sheet, int32_t sheets);
    void PrintFileBlock(int32_t fileNumber, int row, const clsDataFileProperty& property);
    void PrintSheets(const FilePropertyCollection& properties, int32_t firstSheet, int32_t lastSheet);

    platform::Printer* printer_ = nullptr;
    // The object the printouts draw on, of this object's own: on the PDF printer, or on the
    // current printer with its settings (the shared object may go while a print lets events run).
    std::unique_ptr<platform::Printer> own_;
    int32_t pageCount_ = 0;
    double leftMargin_ = 0;
    double topMargin_ = 0;
    double lineHeight_ = 0;
    double charWidth_ = 0;
    double halfCharWidth_ = 0;
};
