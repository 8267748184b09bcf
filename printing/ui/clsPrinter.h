#pragma once
// The grid page printer of the list windows: prints a grid as ruled sheets with title, header
// information line and footer "i/T" on the printer of G.PrintSettings, or on the PDF printer
// for one run, then file-list sheets. Every failure of a run is shown here as one error
// message; the document is cancelled and no file is left.
#include "printing/gridpages.h"
#include "recorder/props/clsDataFileProperty.h"

#include <QString>

class QWidget;
namespace platform {
class GridView;
}

class clsPrinter {
public:
    bool IsAutoRowNumber = true;
    bool PutUserName = true;
    bool PutComputerName = true;
    bool PutFileName = false;
    QString HeaderFileName;
    bool PutPrintTime = true;
    // Told as a run goes, its layout and each sheet (gridpages::SheetDone: a window's progress
    // and its Cancel); false stops the run quietly and leaves no file. None: no pause.
    gridpages::SheetDone SheetDone;

    // The print settings dialog with tab 0 only (printer, paper, orientation).
    void ShowPrintSettingDialog(QWidget* parent = nullptr);
    // Prints on the printer of G.PrintSettings (made the current printer), through a printer
    // object of the run's own; `files` null means no file-list sheets.
    void OutputPrint(const platform::GridView& grid, const QString& title, const FilePropertyCollection* files);
    // Prints on the PDF printer for this run only; the current printer and PrinterIndex stay.
    void OutputPdf(const platform::GridView& grid, const QString& title, const FilePropertyCollection* files);
    // The same on any grid source (the list windows pass their views through the overloads).
    void OutputPrint(const PrintGridSource& grid, const QString& title, const FilePropertyCollection* files);
    void OutputPdf(const PrintGridSource& grid, const QString& title, const FilePropertyCollection* files);

private:
    void Run(platform::Printer& printer, const PrintGridSource& grid, const QString& title,
             const FilePropertyCollection* files);
};
