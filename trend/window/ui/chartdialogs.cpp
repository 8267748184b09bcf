#include "common/globals.h"
#include "platform/ui/dialogs.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QDialog>
#include <memory>

namespace ScrollTM {

bool RunChartDialog(const ToolWindowFactories::Dialog& factory, frmScrollTime& f, int chartIndex)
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
    platform::execModal(*dlg);
    return true;
}

} // namespace ScrollTM
