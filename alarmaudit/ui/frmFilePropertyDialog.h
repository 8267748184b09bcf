#pragma once
// The file property sheet: the property records of the files of one trend window (or of one
// audit group) in a read-only grid, the full properties and signatures of one file in the
// detail dialog, and the printout of every record on the print settings' printer or on the PDF
// printer. The sheet never changes the records it is given.
#include "recorder/props/clsDataFileProperty.h"
#include "trend/window/ui/toolwindows.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class clsDetailCollection;
namespace platform {
class GridView;
}

class frmFilePropertyDialog : public QDialog, public FilePropertyReceiver {
public:
    // The file-property printout of the printing layer, registered at start-up. Each prints the
    // whole collection as one document (no sheet for an empty one) and throws on a failure.
    struct PrintHooks {
        // On the printer chosen in the print settings (GetLocalPrinter, OutputFileProperty).
        std::function<void(const FilePropertyCollection&)> PrintLocal;
        // On the PDF printer, for this run only (GetPdfPrinter, OutputFileProperty).
        std::function<void(const FilePropertyCollection&)> PrintPdf;
    };
    static PrintHooks& Printing();

    explicit frmFilePropertyDialog(QWidget* owner = nullptr);
    ~frmFilePropertyDialog() override;

    // Keeps the collection (possibly empty) that the sheet shows; called before it loads.
    void SetFileProperty(std::shared_ptr<FilePropertyCollection> properties) override;

    QToolBar* tlbMain = nullptr;
    QAction* btnPrint = nullptr; // key "print"
    QAction* btnPdf = nullptr;   // key "pdf"
    QLabel* lblDescription = nullptr;
    platform::GridView* sprFileProperty = nullptr;

    // Fills the grid from the collection and brings the sheet to the front (once, at the first show).
    void Form_Load();
    void Form_Resize();
    void tlbMain_ButtonClick(const QString& key);
    // The description of the toolbar button at (x, y) in toolbar coordinates; (-1, -1) clears it.
    void ShowButtonDescription(int x, int y);
    // The detail dialog of record `row` (1-based); any other row opens nothing.
    void ShowDetail(int row);
    std::shared_ptr<clsDetailCollection> MakeDetailData(int row) const;
    void PrintFileProperty();
    void PdfFileProperty();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void InitForm();
    void InitToolbar();
    void InitPropertyGrid();
    void FillPropertyGrid();
    // Runs one printout; a failure is reported, the sheet stays as it was.
    void runPrintout(const std::function<void(const FilePropertyCollection&)>& printout);
    int recordCount() const;

    std::shared_ptr<FilePropertyCollection> properties_;
    bool loaded_ = false;
};
