#pragma once
// The channel style dialog: per channel of trend window GroupNo whether its series shows a line,
// symbols, both or neither, with the line's colour, width and pattern and the symbol's colour,
// size and shape (the picture symbol "bmp" included). It edits the trend chart's series styles
// directly; Preview applies, Cancel after a Preview puts the load-time styles back. Each apply
// and restore redraws the alarm marks with progress in Frame6 (host 3).
#include "common/ui/chartdialogframe.h"
#include "dialogs/series/seriesstyles.h"
#include "dialogs/series/ui/markprogressframe.h"

#include <vector>

class MarkProgressFrame;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmTrndStyleSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmTrndStyleSet(QWidget* parent = nullptr);
    ~frmTrndStyleSet() override;

    // The open dialog, whose frame hosts the alarm-mark progress (null when none is open).
    static frmTrndStyleSet* OpenInstance();

    int16_t WindowNo = 0;
    std::vector<seriesstyle::SeriesStyleEntry> SeriesStyleSnapshot; // channels 1.. at index 0..
    platform::GridView* vaSpread1 = nullptr;
    MarkProgressFrame* Frame6 = nullptr;

    // Events, also for tests.
    void vaSpread1_Change(int col, int row);
    void vaSpread1_Click(int col, int row);
    QColor GetCellColor(int col, int row) const;
    bool Busy() const { return redraw_.busy; }

    void reject() override;

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    frmScrollTime* Window() const;
    void SetCaptions();
    void SetupGrid();
    void ReadSeriesStyles();
    void FillGrid();
    void FitRowHeights();
    void ApplyStyles();
    void RestoreStyles();
    MarkRedrawState redraw_;
};
