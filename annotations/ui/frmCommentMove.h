#pragma once
// The comment list of one trend window: the "Message" and "Dropped" labels of its trend chart
// or bar chart, one grid row a label. A row click highlights the label (and moves the trend
// chart's X marker to it), the check boxes show or hide labels, column 5 takes a new position,
// the arrows move the active row's label and the delete buttons remove comment labels. The
// work on the labels is annotations/commentlist.h; this window shows and edits.
#include "annotations/commentlist.h"

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class clsAnimation;
class frmScrollTime;
namespace chart {
class Chart2D;
class ChartLabel;
}
namespace platform {
class GridView;
}

class frmCommentMove : public QWidget {
    Q_OBJECT
public:
    // Loads the list of trend window G.CurrentGroupNo.
    explicit frmCommentMove(QWidget* parent = nullptr);
    ~frmCommentMove() override;
    // The list of window w while it is loaded (its CommentWindows entry), else null.
    static frmCommentMove* Of(int w);

    // Grid columns.
    enum Column { ColPosition = 1, ColShown = 2, ColTime = 3, ColText = 4, ColValue = 5, ColSeqNo = 6 };

    int16_t WindowNo = 0;
    int16_t ListedChart = 0; // 0 trend chart, 1 bar chart
    int32_t SelectedRow = 0;

    platform::GridView* vaSpread2 = nullptr;
    QGroupBox* fraIchi = nullptr;
    std::array<QPushButton*, 4> cmdUpDown{}; // right, left, up, down
    QGroupBox* fraIkkatuSousa = nullptr;
    QPushButton* cmdIkkatuOn = nullptr;
    QPushButton* cmdIkkatuOff = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* Text1 = nullptr;    // step of the arrows, 1..200
    QScrollBar* VScroll1 = nullptr; // its upper arrow raises the step
    std::array<QPushButton*, 2> Command3{}; // (0) delete row, (1) delete all
    QMenuBar* menuBar = nullptr;
    QMenu* gamen = nullptr;
    QAction* gamen_1 = nullptr;
    QMenu* disp = nullptr;
    std::array<QAction*, 2> trndG{};
    QAction* help = nullptr;

    // Operations and events (also for tests).
    void BuildCommentList();
    bool HasDroppedBarLabels() const;
    // Label index of row r when the row still stands for that comment label; else 0.
    int GetRowLabelIndex(int row) const;
    void vaSpread2_Click(int col, int row);
    void vaSpread2_CheckClick(int col, int row, int state);
    void vaSpread2_Change(int col, int row);
    void cmdIkkatuOn_Click() { SetAllShown(true); }
    void cmdIkkatuOff_Click() { SetAllShown(false); }
    void trndG_Click(int index);
    void gamen_1_Click();
    void help_Click();
    void Text1_Change();
    void VScroll1_Change();
    void cmdUpDown_Click(int index);
    void Command3_Click(int index);
    int HelpContext() const { return 2011; }
    // The step the scroll bar stands for (its upper end is 200).
    int ScrollStep() const;
    void SetScrollStep(int step);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    frmScrollTime* Trend() const;
    chart::Chart2D* Chart() const;
    commentlist::ListContext Context() const;
    void Form_Load();
    void Form_Unload();
    void SetCaptions();
    void ArrangeControls();
    void FitBatchBox();
    void FillRow(int r, const commentlist::Row& row);
    void PaintRow(int r);
    bool RowNumeric(int r) const;
    double WidestTextUnits(int col, double minUnits) const;
    // A row whose label changed under the list: nothing is done and the list is built anew.
    void StaleRow();
    void SetAllShown(bool shown);
    void ClearHighlight();

    std::vector<const chart::ChartLabel*> rowLabels_; // the label each row was built from
    commentlist::Highlight highlight_;
    chart::Chart2D* highlightChart_ = nullptr;
    int yellowRow_ = 0;
    int builds_ = 0;
    bool settingStep_ = false;
    bool unloaded_ = false;
    std::unique_ptr<clsAnimation> animation_;
};

namespace commentmove {
// Registers the comment list as the trend windows' file command 10.
void InstallCommentList();
} // namespace commentmove
