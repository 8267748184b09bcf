#pragma once
// The alarm-point mark dialog: per channel and alarm level 1..4 of trend window GroupNo the
// symbol, colour and size of the marks on points in alarm, and the window's switch Check1
// (ShowAlarmPoints). It edits the window's AlarmPointStyle table and redraws the marks with
// progress in Frame6 (host 1). OK after a Preview keeps the Preview and stores nothing more;
// Cancel after a Preview puts both tables back and redraws.
#include "common/ui/chartdialogframe.h"
#include "dialogs/series/seriesstyles.h"
#include "dialogs/series/ui/markprogressframe.h"

class MarkProgressFrame;
class QCheckBox;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmAlmPointSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmAlmPointSet(QWidget* parent = nullptr);
    ~frmAlmPointSet() override;

    static frmAlmPointSet* OpenInstance();

    int16_t WindowNo = 0;
    seriesstyle::AlarmPointUndoCopy AlarmPointUndoCopy;
    platform::GridView* vaSpread1 = nullptr;
    QCheckBox* Check1 = nullptr;
    MarkProgressFrame* Frame6 = nullptr;

    // Events, also for tests.
    void Check1_Click();
    void vaSpread1_Change(int col, int row);
    void vaSpread1_Click(int col, int row);
    void Command2_OK();
    bool Busy() const { return redraw_.busy; }
    int Levels() const { return levels_; }

    void reject() override;

protected:
    void LoadDialog() override;
    void ApplyDialog() override; // Preview: store and redraw
    void RestoreDialog() override;

private:
    frmScrollTime* Window() const;
    void SetCaptions();
    void SetupGrid();
    void FillGrid();
    void StoreGrid();
    void Redraw();
    MarkRedrawState redraw_;
    int levels_ = 4;
    int channels_ = 0;
};
