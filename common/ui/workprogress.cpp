#include "common/ui/workprogress.h"

#include "common/ui/frmSplash.h"
#include "common/ui/uikit.h"

#include <QApplication>
#include <QCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace uikit {
WorkProgress::WorkProgress(QWidget& window) : work_(window), window_(window.window()) {}

WorkProgress::~WorkProgress()
{
    delete box_.data();
    // A message box shown meanwhile takes every busy pointer away: only one still up is ours.
    if (cursor_ && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void WorkProgress::Show()
{
    if (std::exchange(shown_, true) || !window_)
        return;
    // The progress window of the trend windows' work, in front of this window and owned by it;
    // its Cancel stops this work (not a trend window's load: no group of those).
    auto* box = new frmSplash(window_);
    box->SetGroupNo(0);
    box->SetMode(true, true);
    box->ProgressBar1->setRange(0, 100);
    box->ProgressBar1->setValue(0);
    CentreOnScreen(box);
    QObject::connect(box->Command1, &QPushButton::clicked, box, [this] { cancelled_ = true; });
    box_ = box;
    box->ComeUp();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_ = true;
    pump_.pump();
}

bool WorkProgress::Step(int64_t done, int64_t total)
{
    Show();
    // The first sheet or block done shows at once; the work's first pump went with the showing.
    const bool first = done > 0 && !std::exchange(stepped_, true);
    if (first || pump_.due()) {
        // The bar shows how far the work has come whenever events run: it moves by whole
        // percents, so it is painted a hundred times at most, however long the work.
        if (box_)
            box_->ProgressBar1->setValue(total > 0 ? int(std::clamp<int64_t>(done * 100 / total, 0, 100)) : 0);
        // A pointer reset meanwhile (the main window takes every busy pointer away as the mouse
        // moves over it) comes back while the work goes on.
        if (cursor_ && !QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        pump_.pump();
    }
    return !Stopped();
}

bool WorkProgress::Stopped() const
{
    return cancelled_ || !window_ || work_.Going() || (shown_ && (!box_ || !box_->isVisible()));
}

} // namespace uikit
