#pragma once
// The cursor line style dialog: whether the lines of cursors A and B of trend window GroupNo are
// shown, their colour, pattern and width. OK writes them to the trend chart's cursor series, the
// bar chart's display states and the readout grid's cursor columns; Cancel changes nothing.
// There is no Preview.
#include "common/ui/chartdialogframe.h"
#include "dialogs/series/seriesstyles.h"

#include <array>

class frmScrollTime;
namespace platform {
class GridView;
}

class frmMrkSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmMrkSet(QWidget* parent = nullptr);
    ~frmMrkSet() override;

    int16_t WindowNo = 0;
    std::array<seriesstyle::CursorLineStyle, 3> CursorStyles{}; // 1 A, 2 B
    platform::GridView* vaSpread1 = nullptr;

    // Events, also for tests.
    void vaSpread1_Change(int col, int row);
    void vaSpread1_Click(int col, int row);

protected:
    void LoadDialog() override;
    void ApplyDialog() override; // OK
    void RestoreDialog() override {}

private:
    frmScrollTime* Window() const;
    void ReadCursorStyles();
    void InitGrid();
    void GetGridStyles();
    void ApplyCursorStyles();
    void RefreshReadout();
};
