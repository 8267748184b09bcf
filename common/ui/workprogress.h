#pragma once
// Work of a window that is no trend window (an audit group's print or export) and lets events run
// while it reads the window's store: held for the work's length, it holds the window
// (uikit::WindowWork: the window's close waits for the end, the program's end stops the work at
// its next step) and, once shown, puts up the busy pointer and the progress window that a trend
// window's work shows, with its bar and Cancel, in front of the window. The work tells it how far
// it has come after each block or sheet: events run about every 30 ms of work, and the bar moves
// with them. Not the refusal of the commands that share the store: the window does that
// (WindowWork::Runs), as only it knows them.
#include "common/ui/windowwork.h"
#include "platform/seams.h"

#include <QPointer>

#include <cstdint>

class QWidget;
class frmSplash;

namespace uikit {

class WorkProgress {
public:
    explicit WorkProgress(QWidget& window);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Puts up the busy pointer and the progress window, once, and lets events run: the window
    // repaints where the work's file question stood.
    void Show();
    // `done` of `total` is done: shows the progress first when it is not up yet; the first step
    // with something done moves the bar and lets events run at once, each later one when they
    // are due. False once the work is to stop.
    bool Step(int64_t done, int64_t total);
    // Cancel was pressed or the progress window closed, or the window was asked to go (the
    // program ends): the work stops and leaves no file.
    bool Stopped() const;

private:
    WindowWork work_;
    QPointer<QWidget> window_;
    QPointer<frmSplash> box_;
    platform::EventPump pump_;
    bool shown_ = false;
    bool stepped_ = false;
    bool cancelled_ = false;
    bool cursor_ = false;
};

} // namespace uikit
