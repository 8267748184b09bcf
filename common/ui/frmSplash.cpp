#include "common/ui/frmSplash.h"

#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using uikit::tw;

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Shown over the window that works without taking its focus: a question or file dialog
    // of that work opens over the window that asked, not over this box.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // A title that says whose box it is (a bare box reads as a hung program).
    setWindowTitle(uikit::ProgramCaption());
    Label1 = new QLabel(this);
    Label1->setGeometry(uikit::twRect(240, 120, 3735, 855));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label1->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(uikit::twRect(120, 1320, 3975, 375));
    ProgressBar1->setTextVisible(false);
    Command1 = new QPushButton(this);
    Command1->setGeometry(uikit::twRect(1200, 1920, 1935, 375));
    connect(Command1, &QPushButton::clicked, this, &frmSplash::Command1_Click);

    // Load: font, captions, topmost, group number, button colour.
    Common::SetFormFont(this);
    SetCaptions();
    groupNo_ = G.CurrentGroupNo;
    QPalette p = Command1->palette();
    p.setColor(QPalette::Button, uikit::bgr(uikit::kPaleYellow));
    Command1->setPalette(p);
    SetMode(true, true);
    uikit::CentreOnScreen(this);
}

void frmSplash::SetCaptions()
{
    Label1->setText(Common::GetLangText(96));
    Command1->setText(Common::GetLangText(47));
}

void frmSplash::SetMode(bool withProgress, bool withCancel)
{
    heightTwips_ = !withProgress ? kHeightText : withCancel ? kHeightCancel : kHeightBar;
    ProgressBar1->setVisible(withProgress);
    Command1->setVisible(withProgress && withCancel);
    setFixedSize(tw(kWidthTwips), tw(heightTwips_ - kFrameTwips));
}

void frmSplash::Command1_Click()
{
    // The flag of the group this window was shown for, whatever CurrentGroupNo holds now.
    if (groupNo_ >= 1 && groupNo_ <= kWindowCount)
        G.Windows[groupNo_].LoadCancel = -1;
}

namespace etc {

void ShowBusyWindow(short show, short group, short withProgress, short withCancel)
{
    if (group < 1 || group > kWindowCount)
        return;
    auto& slot = MainSUB::ProgressWindows[group];
    if (show == -1) {
        auto* w = qobject_cast<frmSplash*>(slot.data());
        if (!w) {
            MainSUB::UnloadWindow(slot);
            // Over the window whose work it shows: the window manager keeps it in front of that
            // window, also while that window has the focus and it has none.
            w = new frmSplash(platform::dialogParent());
            slot = w;
        }
        w->SetGroupNo(group);
        w->SetMode(withProgress == -1, withCancel == 1);
        uikit::CentreOnScreen(w);
        w->ProgressBar1->setValue(0);
        w->show();
        w->raise();
        platform::EventPump().pump();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        platform::EventPump().pump();
        MainSUB::UnloadWindow(slot);
        MainSUB::ResetMousePointer();
    }
}

void UnloadGroupForms(short group, short keepBusyWindow)
{
    if (group < 1 || group > kWindowCount)
        return;
    using namespace MainSUB;
    for (WindowTable* t : {&SearchWindows, &CommentWindows, &MarkerViews, &ActionWindows, &DataListWindows,
                           &ReplayWindows})
        UnloadWindow((*t)[group]);
    if (keepBusyWindow == 0)
        UnloadWindow(ProgressWindows[group]);
}

} // namespace etc
