#pragma once
// The marker value list of one trend window: the values at cursors A and B, their difference,
// five statistics over all data and five between the cursors, one row per channel. Its toolbar
// moves the cursors, recomputes between them, opens the calculated-line dialog and prints,
// previews and exports the list. The trend window's cursors write its cursor columns through
// ScrollTM::MarkerListTarget. Not the readout grid beside the chart (trend/interaction).
#include "annotations/markerlist.h"
#include "common/ui/windowwork.h"
#include "trend/interaction/ui/cursorreadout.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QToolBar;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmMarkerView : public QWidget, public ScrollTM::MarkerListTarget {
    Q_OBJECT
public:
    // Loads the list of trend window G.CurrentGroupNo (Form_Load).
    explicit frmMarkerView(QWidget* parent = nullptr);
    ~frmMarkerView() override;

    // MarkerListTarget
    platform::GridView* MarkerGrid() override { return vaSpread1; }
    void ToolbarSet(int16_t button) override;
    void All_Cal_Set() override;
    void FollowPens() override;

    // Output (print settings, export).
    void ApplyPrintSettings();
    void SaveMarkerList();
    QString AskExportFileName();
    // What the grid shows, for the export.
    markerlist::ExportTable ShownTable() const;

    // Hint of the toolbar button under a toolbar position (the hint strip's text).
    void Toolbar1_MouseMove(const QPoint& pos);
    // Tip of a grid cell (the cursor and its alarm levels on a red cursor value).
    QString CellTip(int col, int row) const;
    // Header double-click: the column fits its widest text.
    void vaSpread1_DblClick(int col, int row);

    void gamen_1_Click();
    void disp_1_Click();
    void disp_2_Click();
    void CAl_1_Click();

    int16_t WindowNo = 0;
    platform::GridView* vaSpread1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* Label1 = nullptr;
    QMenuBar* MenuBar = nullptr;
    std::array<QAction*, markerlist::kButtonCount + 1> Buttons{}; // 1..15
    QAction* gamen = nullptr;
    QAction* disp = nullptr;
    QAction* CAl = nullptr;
    QAction* gamen_1 = nullptr;
    QAction* disp_1 = nullptr;
    QAction* disp_2 = nullptr;
    QAction* CAl_1 = nullptr;

    // The list of window w while it is loaded, else null.
    static frmMarkerView* Of(int w);
    // Work of the list lets events run (a print, an export, a recalculation): its commands are
    // off, and the trend window's cursors and statistics reach it once the work is over (it asks
    // for them then).
    bool Working() const { return workDepth_ > 0; }
    // The list as the trend window writes into it; null while its work runs, and the list then
    // takes what it missed once the work is over.
    ScrollTM::MarkerListTarget* WriteTarget();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmScrollTime* Trend() const;
    void SetCaptions();
    void SetupGrid();
    void Span_Cal_Set();
    void RefreshCursorColumns();
    void RefreshCalcLines();
    void SetCursorBars(int k, int32_t position);
    // A row for each pen shown while its pen is drawn; the column groups as the menu sets them,
    // without the deviations in percent mode.
    void ShowUsedRows();
    // The rows, titles and every value column for the pens as they are now.
    void LayOutForPens();
    void MoveCursor(int k, int step);
    void RecalculateSpan();
    void ShowGroup(int first, int last, bool shown);
    void PreviewList();
    void PrintList();
    // The toolbar's commands and the column and recalculation menus, off while work runs (Help
    // stays on).
    void EnableCommands(bool on);
    // Held by the list's work that lets events run: the list stays whole (its close waits, the
    // trend window's close or the program's end makes Going true), its commands are off, and
    // what the trend window wrote meanwhile is taken when the outermost work ends.
    class ListWork {
    public:
        explicit ListWork(frmMarkerView& l);
        ~ListWork();
        ListWork(const ListWork&) = delete;
        ListWork& operator=(const ListWork&) = delete;
        bool Going() const { return work_->Going(); }

    private:
        frmMarkerView& l_;
        std::unique_ptr<uikit::WindowWork> work_;
    };
    int workDepth_ = 0;
    void Form_Unload();
    bool unloaded_ = false;
    // While the list is filled in whole (its opening, the refresh after its work), each cursor
    // placement asks for the recalculation between the cursors: the asks are gathered into one.
    bool fillingIn_ = true;
    bool recalcAsked_ = false;
    bool refreshPending_ = false; // the trend window wrote while work ran
};

namespace markerview {
// Registers the list with the trend windows: file command 6, the cursor columns, the
// recalculation and the grid printing's source 1 lookup (through SpreadSheetOf).
void InstallMarkerView();
// The grid of window w's list for the grid printing (source 1), null when it is not open.
platform::GridView* SpreadSheetOf(int w);
} // namespace markerview
