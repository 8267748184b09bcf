#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace ScrollTM {

bool RunChartDialog(const ToolWindowFactories::Dialog& factory, frmScrollTime& f, int chartIndex, QWidget* asking)
{
    if (!factory) {
        ShowNotAvailable();
        return false;
    }
    G.CurrentGroupNo = f.WindowNo();
    G.ChartIndex = int16_t(chartIndex);
    std::unique_ptr<QDialog> dlg(factory(f));
    if (!dlg) {
        ShowNotAvailable();
        return false;
    }
    platform::setDialogOwner(*dlg, asking ? asking : &f);
    // The window it stands on may close while it is open, and the dialog with it.
    const QPointer<QDialog> guard(dlg.get());
    platform::execModal(*dlg);
    if (!guard)
        (void)dlg.release();
    return true;
}

} // namespace ScrollTM
