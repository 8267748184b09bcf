#pragma once
// What the post-load chart set-up, the channel choice and the Y axes work on: one window's data,
// its trend chart, and the window services they call through a host the trend window implements.
#include "trend/window/chartsetup/setuptypes.h"
#include "trend/window/trendbackup.h"
#include "trend/window/trendwindowdata.h"

#include <QStringList>
#include <algorithm>

namespace chart {
class Chart2D;
}

namespace chartsetup {

// Services of the trend window and its neighbours that the set-up calls. Every default does
// nothing, so the core runs (and is tested) without a window.
class ChartSetupHost {
public:
    virtual ~ChartSetupHost() = default;
    // Progress bar of the window's progress window (0..100).
    virtual void SetProgress(int) {}
    // Yields to the event loop; true when the user abandoned the load.
    virtual bool PollLoadCancel() { return false; }
    virtual void YieldOnce() {}
    // The window's MultiScaleBak record; false when the file is missing or empty.
    virtual bool ReadMultiScale(MultiScaleBackupRecord&) { return false; }
    // Rebuilds the alarm states; false when the user abandoned the load meanwhile.
    virtual bool AlarmStateSet() { return true; }
    virtual void RefreshAlarmMarks() {}
    virtual void X_AxisSet(int16_t) {}
    // Time scroll bar: minimum 1, maximum the window's scroll scale.
    virtual void ResetTimeScroll() {}
    virtual void MakerGraphSet() {}
    // Shows zoom level `level` of the window's zoom history.
    virtual void SetZoom(int16_t) {}
    virtual void ClearRubberBand() {}
    virtual void OnBarLabelSet() {}
    virtual void ResetTrendWindow() {}
    virtual void SetCaption(const QString&) {}
    virtual void PlaceCommentStrip() {}
    virtual void LockCommentButton() {}
    virtual void SetHelpContext(int) {}
    virtual void StretchMarkerLines() {}
    virtual void Form_Resize() {}
    virtual void DisplayModeSet() {}
    virtual void MultiScaleDisp(int16_t /*swapped*/) {}
    // The combo's entries or selection changed: the window refills its combo box.
    virtual void ComboChanged() {}
    // The scales of the stored multi-scale table cut values of these pens (their legend names)
    // at the edge of the plot: the window says so.
    virtual void TellValuesBeyondScales(const QStringList&) {}
};

// What one window's set-up reads and writes.
struct ChartSetupContext {
    int16_t w = 1;
    TrendWindowData* D = nullptr;
    chart::Chart2D* Trend = nullptr;
    ChartSetupHost* Host = nullptr;
    ChartSetupHost& host() const
    {
        static ChartSetupHost none;
        return Host ? *Host : none;
    }
    ChartSetupState& state() const { return D->ChartSetup; }
};

// A pen takes part when it is on and has a source channel.
inline bool PenTakesPart(const PenSettingsRecord& p, int ch)
{
    return ch >= 1 && ch <= kPens && p.PenOn[size_t(ch)] != 0 && p.SourceA[size_t(ch)] != 0;
}

// The channel the channel combo names: the one shown alone; 0 for "---" (every channel shown) or
// a number no channel has.
inline int ChosenChannel(const TrendWindowData& d)
{
    const int ch = d.ChartSetup.Combo.SelectedData();
    return ch >= 1 && ch <= std::min<int>(d.ChannelCount, kPens) ? ch : 0;
}

} // namespace chartsetup
