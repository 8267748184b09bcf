/*
 * Makes a trend window the current one and runs modal dialogs over it. A factory that is unset or
 * yields no dialog ends in the not-available message and false; true means the dialog ran,
 * whatever the user chose in it.
 */
#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace ScrollTM {

void MakeCurrentTrendWindow(int w, int chartIndex)
{
    G.CurrentGroupNo = int16_t(w);
    if (chartIndex >= 0)
        G.ChartIndex = int16_t(chartIndex);
}

bool RunChartDialog(const ToolWindowFactories::Dialog& factory, frmScrollTime& f, int chartIndex, QWidget* asking)
{
    if (!factory) {
        ShowNotAvailable();
        return false;
    }
    std::unique_ptr<QDialog> dlg(OpenForTrendWindow(f.WindowNo(), [&] { return factory(f); }, chartIndex));
    if (!dlg) {
        ShowNotAvailable();
        return false;
    }
    platform::setDialogOwner(*dlg, asking ? asking : &f);
    // The window it stands on may close while it is open, and the dialog with it.
    const QPointer<QDialog> guard(dlg.get());
    platform::execModal(*dlg);
    // A null guard means the dialog is already deleted; the unique_ptr must let go or it would
    // delete it twice.
    if (!guard)
        (void)dlg.release();
    return true;
}

} // namespace ScrollTM
