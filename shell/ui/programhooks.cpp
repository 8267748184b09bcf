#include "shell/ui/programhooks.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/printer/systemprinters.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/frmMain.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendlabels.h"

#include <QLabel>

namespace MainSUB {

void RegisterProgramHooks()
{
    // The system's printers and the PDF printer's file question.
    platform::InstallPrinterServices();
    // The main window's first activation opens trend window 1.
    ScrollTM::InstallTrendWindows();
    // Loaders hand a filled window to the chart set-up.
    chartsetup::InstallChartSetup();
    ScrollTM::InstallBinaryLoader();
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
    h.ShowVersion = [](QWidget* parent) {
        VersionForm dlg(parent);
        platform::execModal(dlg);
    };
}

} // namespace MainSUB
