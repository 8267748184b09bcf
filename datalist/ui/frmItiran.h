#pragma once
// The data list of one trend window: its records as a table computed from the trend chart on
// request (a virtual grid: only the rows the grid asks for are formatted), a time column and one
// column per channel, the row models, the filter and find-next hand-off, the toolbar with its
// hint line, the keep-in-front menu, the copy popup, the text export, printing and the jump back
// to the trend chart. The filter and the row index belong to the window number and outlive the window.
#include "common/ui/windowwork.h"
#include "datalist/clsDataListFilter.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listexport.h"
#include "datalist/listsource.h"
#include "platform/ui/grid/gridmodel.h"
#include "trend/window/ui/toolwindows.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class frmDataListSearchDialog;
class frmScrollTime;

namespace platform {
class EventPump;
class GridView;
}

class frmItiran : public QWidget, public FilePropertyReceiver {
    Q_OBJECT
public:
    static constexpr int kButtons = 16;

    // Loads the list of trend window CurrentGroupNo (its loading steps run here).
    explicit frmItiran(QWidget* parent = nullptr);
    ~frmItiran() override;

    // ---- public members ----
    void SetFileProperty(std::shared_ptr<FilePropertyCollection> fileProperties) override;
    void CircleRechange();

    // ---- controls ----
    QMenuBar* menuBar = nullptr;
    QMenu* gamen = nullptr;
    QAction* gamen_1 = nullptr; // keep in front
    QAction* skipset = nullptr; // row step
    QMenu* pop1 = nullptr;
    QAction* pop1_1 = nullptr;  // copy
    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, kButtons + 1> Buttons{}; // 1..16
    QLabel* Label1 = nullptr;   // hint line
    platform::GridView* vaSpread1 = nullptr;

    // ---- state ----
    int16_t ListWindowNo = 0;
    int16_t RowModel = 1;
    int32_t ListRecordOffset = 0;
    int16_t TopmostOnActivate = 0;
    std::shared_ptr<const clsDataListFilter> ListFilter() const;
    std::shared_ptr<clsDataListIndexCollection> RowIndex() const { return rowIndex_; }
    QPointer<frmDataListSearchDialog> SearchDialog;
    std::shared_ptr<FilePropertyCollection> ListFileProperties;

    // ---- operations of the list ----
    void BuildGrid();
    void HideSeriesColumns();
    void BuildRowIndex(int model);
    void ChangeRowModel(int model);
    QStringList GetChannelHeaders() const;
    void UpdateToolbarState();
    void OpenFilterDialog();
    void OpenSearchDialog();
    void ExecToolbarCommand(int button);
    void SetCaptions();
    void JumpToTrend(int row);
    QString GetDefaultExportName() const;
    void ExportListText();
    QString ChooseExportFile();
    int16_t WriteListText(int kind, const QString& path);
    // The workbook export (toolbar button 9): a save dialog, the workbook written beside the
    // target and put in its place, then opened on the desktop; a failure leaves no file.
    void ExportWorkbook();
    QString ChooseWorkbookFile();
    int16_t WriteWorkbook(const QString& path);
    QString writeError_; // why the last text or workbook export failed
    // What both exports write: the listed rows, the shown channels and the comment block.
    datalist::ExportInput ListExportInput() const;
    // Print setup (button 5): the printer page of the settings dialog, then, unless cancelled,
    // the settings copied into the list grid's print properties. Nothing prints.
    void ApplyGridPrintSettings();
    // The listed rows on the printer of PrintSettings, or on the PDF printer for this run only.
    void PrintListPages(bool toPdf = false);
    // A print runs: the list's commands are refused and closing waits for its end.
    bool Printing() const;

    // The virtual-data request (rows firstRow .. firstRow + rowCount - 1 wanted).
    platform::VirtualReply FillRows(const platform::VirtualRequest& request);
    // The cell tip of column j, row r ("" leaves the grid's own choice).
    QString CellTip(int col, int row) const;
    // The hint of the toolbar at a point in the toolbar's coordinates.
    QString HintAt(const QPoint& toolbarPos) const;
    // Keep in front: a click on gamen_1.
    void ToggleKeepInFront();
    // The activation rule: topmost again while keep-in-front is checked.
    void ApplyTopmostRule();
    bool IsTopmost() const;
    // What the list reads of its trend window.
    datalist::ListSource Source() const;
    frmScrollTime* TrendWindow() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildControls();
    void Form_Load();
    void connectGrid();
    void gridDblClick(int col, int row);
    void gridClick(int col, int row);
    void copyBlock();
    void setProgress(int percent);
    // The workbook's progress window with its bar and Cancel, which stops this export (not a
    // load of the trend window).
    void showWorkbookProgress();
    // Lets events run when they are due; throws uikit::WindowWork::Stopped once the workbook is
    // to stop (Cancel, or the list going with the program's end): no further row or block.
    void pumpWorkbook(platform::EventPump& pump);
    bool workbookCancelled_ = false; // Cancel of the running workbook export was pressed
    std::shared_ptr<clsDataListIndexCollection> rowIndex_;
    bool unloaded_ = false;
    // While the list reads the trend window's records (a print or an export that pumps events),
    // that window's commands, drops and closing wait as during a load.
    class TrendWindowHold {
    public:
        explicit TrendWindowHold(frmScrollTime* trend);
        ~TrendWindowHold();
        TrendWindowHold(const TrendWindowHold&) = delete;
        TrendWindowHold& operator=(const TrendWindowHold&) = delete;

    private:
        QPointer<frmScrollTime> trend_;
        bool held_ = false;
    };
    // Work of the list that lets events run while it reads the rows (a print, an export, the
    // report sheet that stands on the list): the list's commands are refused, its close waits
    // and is carried out at the end, and a deletion meanwhile (the program's end, the trend
    // window's tool windows unloaded) stops the work at its next pump (uikit::WindowWork). A
    // rebuild asked meanwhile is done once the work is over, unless the list is going.
    class ListWork {
    public:
        explicit ListWork(frmItiran& l);
        ~ListWork();
        ListWork(const ListWork&) = delete;
        ListWork& operator=(const ListWork&) = delete;
        bool Going() const { return work_->Going(); }

    private:
        frmItiran& l_;
        std::unique_ptr<uikit::WindowWork> work_;
    };
    bool rebuildPending_ = false;
    int workDepth_ = 0; // ListWorks held
    // CircleRechange's rebuild itself.
    void rebuildRows();
};

namespace datalist {
// Registers the data list with the trend windows and the report sheet (program start-up).
void InstallDataList();
// The list's print setup into the grid's print properties from G.PrintSettings: the whole data
// block (type 1: columns 1 to 7 of the selected rows; type 3: the ordered page range), margins,
// orientation, grid lines, and header and footer codes when their style flags are 0 or -1.
void CopyPrintSettingsToGrid(platform::GridView& grid);
} // namespace datalist
