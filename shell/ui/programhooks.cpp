#include "shell/ui/programhooks.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/dlgSelect.h"
#include "shell/ui/frmMain.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/pending.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/trendlabels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace MainSUB {

namespace {

// Shown by a command whose window or step is not part of this build yet.
constexpr int kNotAvailableText = 1991;

void ShowNotAvailable()
{
    Message::ShowMessage(Message::MsgInformation, Common::GetLangText(kNotAvailableText));
}

// A loader this build does not have: the file it was given is named, the window stays empty.
void NoLoaderFor(int w, const QString& file)
{
    TrendWindowData& d = TrendData(w);
    const QString name = file.isEmpty() ? d.FileListNames.value(0) : file;
    d.FileListCount = 0;
    d.FileListNames.clear();
    d.FileListStarts.clear();
    d.FileListStartMsecs.clear();
    ScrollTM::ShowNotice(etc::GetMessageText(ScrollTM::kNoLoaderText) + QLatin1Char('\n') + QFileInfo(name).fileName(),
                         Common::GetLangText(217));
}

// File command 2: the file-selection dialog over the window's files; what the user registers
// replaces them and is loaded by its type.
void OpenFilesCommand(frmScrollTime& f)
{
    const int16_t w = f.WindowNo();
    QPointer<frmScrollTime> self(&f);
    f.setEnabled(false);
    f.OfferFileList();
    dlgSelect::ShowModal(&f, w);
    if (!self)
        return;
    if (G.OpenFileCount > 0) {
        TrendWindowData& d = f.Data();
        etc::ResetTrendWindow(f);
        d.ActivatedOnce = -1;
        f.TakeOpenFileList();
        f.SetCaption(G.Windows[w].WindowFileName);
        const QString first = d.FileListNames.value(0);
        switch (d.FileListType) {
        case 1: f.RunLoader(ScrollTM::PendingRoute::SavedView, first); break;
        case 5: f.RunLoader(ScrollTM::PendingRoute::Csv, first); break;
        default: f.RunLoader(ScrollTM::PendingRoute::Binary); break;
        }
    }
    if (!self)
        return;
    QCoreApplication::processEvents();
    if (frmScrollTime::Hooks().PlaceTitleLabel)
        frmScrollTime::Hooks().PlaceTitleLabel(f);
    f.setEnabled(true);
}

// The trend window's commands that have no window behind them yet say so; the rest run.
void InstallTrendCommandPlaceholders()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.ExecFileCommand = [](frmScrollTime& f, int command) {
        G.CurrentGroupNo = f.WindowNo();
        if (command == 2)
            OpenFilesCommand(f);
        else
            ShowNotAvailable();
        if (frmScrollTime::Hooks().FitMessageLabels)
            frmScrollTime::Hooks().FitMessageLabels(f);
    };
    h.ExecChartCommand = [](frmScrollTime& f, int) {
        G.CurrentGroupNo = f.WindowNo();
        ShowNotAvailable();
    };
    // Files dropped on a trend window: taken (so no loader runs) and answered with the notice.
    h.FileDragDropVDP = [](frmScrollTime& f, const QStringList&) {
        f.Data().DropHandedToOpen = -1;
        ShowNotAvailable();
        return true;
    };
    h.SwitchDisplayMode = [](frmScrollTime&, int) { ShowNotAvailable(); };

    TrendLoaders::LoaderHooks& L = TrendLoaders::Loaders();
    L.LoadFileDataCsv = [](int w, const QString& file) { NoLoaderFor(w, file); };
    L.LoadDndFiles = [](int w) { NoLoaderFor(w, QString()); };
    L.OpenSavedView = [](int w, const QString& file) { NoLoaderFor(w, file); };
}

} // namespace

void RegisterProgramHooks()
{
    // The main window's first activation opens trend window 1.
    ScrollTM::InstallTrendWindows();
    // Loaders hand a filled window to the chart set-up.
    chartsetup::InstallChartSetup();
    ScrollTM::InstallBinaryLoader();
    ScrollTM::InstallLabelSteps();
    ScrollTM::InstallFileEventSteps();
    InstallTrendCommandPlaceholders();

    // The older files' markers become comment labels at their records.
    ScrollTM::BinaryFinish().AddCommentLabel = [](frmScrollTime& f, int index, int height, const QString& text) {
        ScrollTM::AddCommentLabel(f, index, height, text);
    };
    // The chart set-up's display-mode step is the scale type's axes and controls.
    chartsetup::WindowHooks().DisplayModeSet = [](frmScrollTime& f) { f.ApplyScaleType(); };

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

    // Main window: a drop on its toolbar or status bars fits the comment labels of the current
    // trend window; the windows of commands 2, 8 and 9 are not part of this build.
    frmMain::SetDropHook([](int16_t group) {
        if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(group))
            ScrollTM::FitMessageLabels(*f);
    });
    for (int command : {2, 8, 9})
        frmMain::SetCommandHandler(command, [](frmMain&) { ShowNotAvailable(); });
}

} // namespace MainSUB
