#include "shell/ui/programhooks.h"

#include "ftp/ui/ftpDataForm.h"
#include "ftp/ui/ftpForm.h"
#include "platform/ui/dialogs.h"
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

    // The FTP collection: toolbar command 9 "data" shows the collection list window owned by the
    // main window; the automatic and daily collection runs through that window's grid.
    frmMain::SetCommandHandler(9, [](frmMain& m) {
        if (m.objFtp)
            ftpDataForm::showModeless(0, &m, *m.objFtp);
    });
    // Toolbar command 8 "ftp": the manual FTP window, modeless and without an owner.
    frmMain::SetCommandHandler(8, [](frmMain&) { ftpForm::ShowWindow(); });
    frmMain::SetFtpCollection([](frmMain& m) {
        if (m.objFtp)
            ftpDataForm::RunAutomaticCollection(*m.objFtp);
    });
}

} // namespace MainSUB
