#include "shell/ui/programhooks.h"

#include "parameters/ui/frmParamList.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/dlgSelect.h"
#include "shell/ui/frmMain.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/csvloader.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/trendlabels.h"

#include <QLabel>

namespace MainSUB {

void RegisterProgramHooks()
{
    // The main window's first activation opens trend window 1.
    ScrollTM::InstallTrendWindows();
    // Loaders hand a filled window to the chart set-up.
    chartsetup::InstallChartSetup();
    ScrollTM::InstallBinaryLoader();
    ScrollTM::InstallCsvLoader();
    ScrollTM::InstallLabelSteps();
    ScrollTM::InstallFileEventSteps();

    TrendWindowHooks& h = frmScrollTime::Hooks();
    // The main window keeps the kind of the files it handed over in its hidden Label2.
    h.TakePendingKind = [] {
        frmMain* m = frmMain::Instance();
        if (!m || !m->Label2)
            return QString();
        const QString kind = m->Label2->text();
        m->Label2->clear();
        return kind;
    };
    // The file-selection dialog of a trend window's open command.
    ScrollTM::ToolWindows().SelectFiles = [](QWidget* parent, int w) { return dlgSelect::ShowModal(parent, int16_t(w)); };
    h.ShowVersion = [](QWidget* parent) {
        VersionForm dlg(parent);
        platform::execModal(dlg);
    };
    // The "setting" button shows the one parameter list window, owned by the main window.
    frmMain::SetCommandHandler(2, [](frmMain& m) { frmParamList::ShowProgramWide(&m); });
}

} // namespace MainSUB
