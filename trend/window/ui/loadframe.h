#pragma once
// The frame of one load into a trend window: busy pointer, progress window and the lock of the
// window's commands, taken together and given back exactly once on every way out (completion,
// failure, an exception, or the user's cancel, which PollLoadCancel has already undone).
#include <QPointer>

class frmScrollTime;

namespace ScrollTM {

class LoadFrame {
public:
    // progress: the progress window shows its bar; cancel: and its Cancel button.
    // When the window goes away while the progress window is being shown, the frame is
    // Abandoned() at once and the caller must not touch the window.
    explicit LoadFrame(frmScrollTime& window, bool progress = true, bool cancel = true);
    ~LoadFrame();
    LoadFrame(const LoadFrame&) = delete;
    LoadFrame& operator=(const LoadFrame&) = delete;

    // Gives everything back now (no-op when the cancel poll or an earlier call already did).
    void Release();
    // -1 when the user abandoned the load at this poll: the caller leaves at once.
    int16_t Poll(bool force = false);
    bool Abandoned() const { return abandoned_; }

private:
    QPointer<frmScrollTime> window_;
    int w_ = 0;
    bool held_ = false;
    bool abandoned_ = false;
};

} // namespace ScrollTM
