#pragma once
// The post-load chart set-up bound to a trend window: the window's services for the set-up, its
// channel combo box mirrored from the window data, and the entries the loaders and dialogs call
// by window number.
#include "trend/window/chartsetup/chartdataset.h"

#include <memory>

class frmScrollTime;

namespace chartsetup {

// The set-up context of window f: its data, its trend chart and a host bound to the window.
class WindowSetup {
public:
    explicit WindowSetup(frmScrollTime& f);
    ~WindowSetup();
    const ChartSetupContext& context() const { return c_; }

private:
    std::unique_ptr<ChartSetupHost> host_;
    ChartSetupContext c_;
};

// Fills the loaders' finishing steps, gives the time axis its Y-range step and ties every trend
// window's channel combo to its click handler (start-up calls it once, before the first window).
void InstallChartSetup();

// The combo box of window f shows the window data's combo (its clicks are not handled meanwhile).
void SyncComboBox(frmScrollTime& f);

// Entries by window number; nothing happens (0) when the window is not open.
int16_t ChartDataSet(int16_t w);
void AutoScaleRange(int16_t w);
void ScaleSetAfterLoad(int16_t w);
void ApplyViewScales(int16_t w);
void ChannelComboSet(int16_t w, int listIndex);
void SeriesLabelSet(int16_t w);
void SetLegendTexts(int16_t w);
void Combo1_Click(int16_t w);
void KeepChannelChoice(int16_t w);
void ApplyZoomYRange(int16_t w, double a, double b, int16_t level);
void Y_AxisSet(int16_t w, int16_t No, int16_t chno, int16_t Yaxis);
void Y_Axis_Mode_change(int16_t w, int16_t mode, int16_t Maxch);

// Steps of the window that other parts provide; each is optional.
struct SetupWindowHooks {
    std::function<void(frmScrollTime&)> ClearRubberBand;
    std::function<void(frmScrollTime&)> RefreshAlarmMarks;
    std::function<void(frmScrollTime&)> MakerGraphSet;
    std::function<void(frmScrollTime&)> OnBarLabelSet;
    std::function<void(frmScrollTime&)> DisplayModeSet;
    std::function<void(frmScrollTime&, int16_t swapped)> MultiScaleDisp;
    std::function<void(frmScrollTime&)> LockCommentButton;
};
SetupWindowHooks& WindowHooks();

} // namespace chartsetup
