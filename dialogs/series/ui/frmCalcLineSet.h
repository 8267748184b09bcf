#pragma once
// The calculated-line dialog: for the whole-data group and the span group (between cursors A and
// B) of trend window GroupNo, one channel and, for each of the five statistics, whether its line
// is drawn, with its colour, pattern and width. OK and Preview copy the span and draw both
// groups; Cancel or the close box after a Preview puts back the twelve lines (styles and points)
// and both channels as they were at opening. It keeps no table of its own: the styles live in
// the trend chart's series and the channels in CalcLineSetting. No help.
#include "common/ui/chartdialogframe.h"
#include "trend/interaction/seriesstats.h"

#include <array>

class QGroupBox;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmCalcLineSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmCalcLineSet(QWidget* parent = nullptr);
    ~frmCalcLineSet() override;

    int16_t WindowNo = 0;
    etc::CalcLineSnapshot LineStyleSnapshot;
    std::array<QGroupBox*, 2> Frame1{};            // 0 whole data, 1 between the cursors
    std::array<platform::GridView*, 2> vaSpread1{}; // grids of the two groups

    // Events, also for tests.
    void vaSpread1_Change(int grid, int col, int row);
    void vaSpread1_Click(int grid, int col, int row);
    void vaSpread1_ListPicked(int grid, int col, int row, int index);
    QColor GetCellColor(int grid, int col) const;
    // Line-style list entry to pattern code: 0 solid (2), 1 (3), 2 (6); another entry 2.
    static int ListIndexToPattern(int entry);
    // The group's settings as the grid holds them.
    etc::CalcLineGroupSettings GroupSettings(int grid) const;
    // Computes and draws both groups (the span copied first by the caller).
    void DrawCalcLines();

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    frmScrollTime* Window() const;
    void SetCaptions();
    void SetupGrids();
    void SaveLineStyles();
    void FillGrids();
    void ChannelListRule(int grid, int entry);
};
