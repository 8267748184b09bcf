#include "shell/ui/programhooks.h"

#include "alarmaudit/ui/dlgAuditFileSelect.h"
#include "alarmaudit/ui/dlgAuditGroup.h"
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

    // The main window's audit command: the group and file choosers. The group window that
    // loads and lists the files is not part of this build yet (the command says so).
    frmMain::AuditHooks audit;
    audit.ChooseGroup = [](frmMain& m) { dlgAuditGroup::ShowModal(&m); };
    audit.ChooseFiles = [](frmMain& m) { dlgAuditFileSelect::ShowModal(&m); };
    frmMain::SetAuditHooks(audit);
}

} // namespace MainSUB
