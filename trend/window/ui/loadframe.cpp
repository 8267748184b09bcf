#include "trend/window/ui/loadframe.h"

#include "common/ui/frmSplash.h"
#include "trend/window/ui/frmScrollTime.h"

namespace ScrollTM {

LoadFrame::LoadFrame(frmScrollTime& window, bool progress, bool cancel) : window_(&window), w_(window.WindowNo())
{
    G.Windows[w_].LoadCancel = 0;
    window.ShowHourGlass();
    etc::ShowBusyWindow(-1, int16_t(w_), progress ? -1 : 0, cancel ? 1 : 0);
    held_ = true;
    // Showing the progress window runs events: the window may have been closed meanwhile.
    if (!window_) {
        abandoned_ = true;
        Release();
        return;
    }
    window.EnableLoadControls(0);
}

LoadFrame::~LoadFrame() { Release(); }

void LoadFrame::Release()
{
    if (!held_)
        return;
    held_ = false;
    etc::ShowBusyWindow(0, int16_t(w_), 0, 0);
    if (window_) {
        window_->ReleaseHourGlass();
        window_->EnableLoadControls(-1);
    } else {
        TrendData(w_).LoadIdle = -1;
        if (TrendData(w_).BusyCount > 0)
            --TrendData(w_).BusyCount;
    }
}

int16_t LoadFrame::Poll(bool force)
{
    if (!held_ || !window_)
        return abandoned_ ? -1 : 0;
    if (window_->PollLoadCancel(force) == -1) {
        abandoned_ = true;
        if (window_)
            held_ = false; // the poll has hidden the progress window, released the pointer and the lock
        else
            Release(); // the window went away while events ran
        return -1;
    }
    return 0;
}

} // namespace ScrollTM
