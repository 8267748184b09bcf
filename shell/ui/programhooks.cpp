#include "shell/ui/programhooks.h"

#include "alarmaudit/ui/dlgAuditFileSelect.h"
#include "annotations/ui/frmCommentMove.h"
#include "annotations/ui/frmMarkerView.h"
#include "alarmaudit/ui/dlgAuditGroup.h"
#include "alarmaudit/auditfileloader.h"
#include "alarmaudit/ui/auditloadhost.h"
#include "alarmaudit/ui/frmFilePropertyDialog.h"
#include "alarmaudit/ui/frmAlarmSummary.h"
#include "alarmaudit/ui/frmAuditTrail.h"
#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "datalist/ui/frmItiran.h"
#include "common/ui/windows.h"
#include "dialogs/appearance/ui/frmActionSet.h"
#include "dialogs/appearance/ui/frmBackStyle.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "dialogs/appearance/ui/frmLegendSet.h"
#include "dialogs/appearance/ui/frmTitleSet.h"
#include "dialogs/appearance/ui/frmXlblSet.h"
#include "dialogs/series/ui/dlgTimeSet.h"
#include "dialogs/appearance/ui/labelform.h"
#include "dialogs/series/ui/frmAlmPointSet.h"
#include "dialogs/series/ui/frmCalcLineSet.h"
#include "dialogs/series/ui/frmMrkSet.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "dialogs/series/ui/frmSkipSet.h"
#include "dialogs/series/ui/frmTrndStyleSet.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "annotations/ui/frmMarkerGraph.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "ftp/ui/ftpDataForm.h"
#include "ftp/ui/ftpForm.h"
#include "parameters/ui/frmParamList.h"
#include "platform/chart/chartaxis.h"
#include "platform/printer/printers.h"
#include "printing/ui/frmPrintSet.h"
#include "printing/ui/frmPrint_wk.h"
#include "printing/ui/clsMonospacedPrinter.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/gridprinting.h"
#include "printing/ui/sumPrev.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/numberbox.h"
#include "platform/ui/printer/systemprinters.h"
#include "shell/ui/VersionForm.h"
#include "shell/ui/dlgSelect.h"
#include "shell/ui/frmMain.h"
#include "tools/ui/frmRECSUB.h"
#include "tools/ui/frmSearch.h"
#include "tools/ui/frmRenzokuForm.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/pending.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/csvloader.h"
#include "trend/window/ui/dndloader.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/savedviews.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/trendlabels.h"

#include <QChar>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <memory>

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

// The trend window's commands that have no window behind them yet say so; the rest run.
void InstallTrendCommandPlaceholders()
{
    // Only hooks that no part of this build has filled: a part that lands later takes its own.
    TrendWindowHooks& h = frmScrollTime::Hooks();
    if (!h.SwitchDisplayMode)
        h.SwitchDisplayMode = [](frmScrollTime&, int) { ShowNotAvailable(); };

    TrendLoaders::LoaderHooks& L = TrendLoaders::Loaders();
    if (!L.LoadFileDataCsv)
        L.LoadFileDataCsv = [](int w, const QString& file) { NoLoaderFor(w, file); };
    if (!L.LoadDndFiles)
        L.LoadDndFiles = [](int w) { NoLoaderFor(w, QString()); };
    if (!L.OpenSavedView)
        L.OpenSavedView = [](int w, const QString& file) { NoLoaderFor(w, file); };
}

} // namespace

void RegisterProgramHooks()
{
    // The main window's commands whose windows register below take them over; the others say
    // that they are not available yet.
    for (int command : {2, 8, 9})
        frmMain::SetCommandHandler(command, [](frmMain&) { ShowNotAvailable(); });
    // The system's printers and the PDF printer's file question.
    platform::InstallPrinterServices();
    // Every question, box and dialog comes up in front of the window the user looks at (of a
    // progress window while one stands) and takes the keys, whoever asks it and whenever.
    platform::KeepDialogsInFront();
    // No dialog or box opens inside the pump of a window's print or export, whichever command
    // asks it: its loop would hold that work still until it closed. A notice that only tells is
    // kept by its box and told once the work is over, so nothing is said of its refusal.
    platform::setModalGate([](QWidget* owner, platform::ModalAsk ask) {
        return uikit::DialogHeldByWork(owner, ask == platform::ModalAsk::Answer);
    });
    // Nor does a menu of the toolkit's own that runs a loop (a scroll bar's, a spin box's).
    uikit::HoldToolkitMenusInWork();
    // The numbers the charts write carry the session's decimal sign, as every list and readout.
    chart::setDecimalSignSource([] { return DecimalSepCode > 0 ? QChar(char16_t(DecimalSepCode)) : QChar(u'.'); });
    // A number a grid cell or box does not take as typed is told in the program's message box.
    platform::setNumberRefusalHandler(Message::ShowNumberRefusal);
    // So is a date or time a cell does not take.
    platform::setDateTimeRefusalHandler(Message::ShowDateTimeRefusal);
    // The main window's first activation opens trend window 1.
    ScrollTM::InstallTrendWindows();
    // Loaders hand a filled window to the chart set-up.
    chartsetup::InstallChartSetup();
    ScrollTM::InstallBinaryLoader();
    ScrollTM::InstallCsvLoader();
    ScrollTM::InstallDndLoader();
    // Saved views: file commands 2 and 3, and the loader of VDB files.
    ScrollTM::InstallSavedViews();
    ScrollTM::InstallLabelSteps();
    ScrollTM::InstallFileEventSteps();
    // Span statistics, alarm-point marks and the multi-scale panel of the trend windows.
    ScrollTM::InstallSeriesSteps();
    // Cursors A and B: readout grid, marker list cells and the bar graph.
    ScrollTM::InstallCursorSteps();
    // The search window (file command 7) and the replay window (command 12).
    search::InstallSearchWindow();
    replay::InstallReplayWindow();
    // Chart commands, the replay command and the calculated lines of the trend windows.
    ScrollTM::InstallChartCommands();
    // The marker value list (file command 6), which the cursors fill.
    markerview::InstallMarkerView();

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
        if (!m)
            return QString();
        const QString kind = m->TakePendingKind();
        if (!kind.isEmpty())
            qCInfo(lcHandOff, "pending taken: trend window %d, \"%s\", %d file(s): %s", int(G.CurrentGroupNo),
                   qUtf8Printable(kind), int(G.OpenFileCount),
                   qUtf8Printable(G.OpenFileNames.mid(0, G.OpenFileCount).join(QLatin1String(" | "))));
        return kind;
    };
    // The file-selection dialog of a trend window's open command.
    ScrollTM::ToolWindows().SelectFiles = [](QWidget* parent, int w) { return dlgSelect::ShowModal(parent, int16_t(w)); };
    h.ShowVersion = [](QWidget* parent) {
        VersionForm dlg(parent);
        platform::execModal(dlg);
    };

    // Main window: a drop on its toolbar or status bars fits the comment labels of the current
    // trend window.
    frmMain::SetDropHook([](int16_t group) {
        if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(group))
            ScrollTM::FitMessageLabels(*f);
    });

    // The FTP collection: toolbar command 9 "data" shows the collection list window owned by the
    // main window; the automatic and daily collection runs through that window's grid.
    frmMain::SetCommandHandler(9, [](frmMain& m) {
        if (m.objFtp)
            ftpDataForm::showModeless(0, &m, *m.objFtp);
    });
    // Toolbar command 8 "ftp": the manual FTP window, modeless and without an owner.
    frmMain::SetCommandHandler(8, [](frmMain&) { ftpForm::ShowWindow(); });
    // The main window's close ends a collection under way (automatic, daily, Read all or a read
    // click) before the recorder list is written; rows read before it keep their times.
    frmMain::SetFtpEnd([](frmMain&) { ftpDataForm::EndWithProgram(); });
    // The automatic and daily collection: the hint bar names the row being read; rows that were
    // not read are shown in the collection list, their reasons in its status column.
    frmMain::SetFtpCollection([](frmMain& m) {
        if (!m.objFtp)
            return;
        const QPointer<frmMain> main(&m);
        const QList<int> failed = ftpDataForm::RunAutomaticCollection(*m.objFtp, [main](int row) {
            if (main)
                main->ShowCollectionHint(
                    Common::GetLangText(1972).arg(row).arg(FtpSettings.Tag[size_t(row)].trimmed()).trimmed());
        });
        if (!main || main->Unloaded()) // the program ended meanwhile
            return;
        if (failed.isEmpty()) {
            main->ShowCollectionHint(QString());
            return;
        }
        main->ShowCollectionHint(Common::GetLangText(1973).arg(failed.size()));
        ftpDataForm::showModeless(0, main, *main->objFtp);
    });

    // File command 16: the file property sheet over the window's collection, owned by the window.
    ScrollTM::ToolWindows().frmFilePropertyDialog = [](frmScrollTime& f) -> QDialog* {
        return new frmFilePropertyDialog(&f);
    };

    // The sheet's print and PDF commands: the file-property printout, which reports its own
    // failures.
    frmFilePropertyDialog::Printing().PrintLocal = [](const FilePropertyCollection& c) {
        clsMonospacedPrinter printout;
        if (printout.GetLocalPrinter())
            printout.OutputFileProperty(c);
    };
    frmFilePropertyDialog::Printing().PrintPdf = [](const FilePropertyCollection& c) {
        clsMonospacedPrinter printout;
        if (printout.GetPdfPrinter())
            printout.OutputFileProperty(c);
    };

    // The main window's audit command: the group and file choosers, then the chosen files
    // loaded into the group's table (each bad file reported by the loader) and the group's
    // window over them, shown modeless without owner; its unload empties the group.
    frmMain::AuditHooks audit;
    audit.ChooseGroup = [](frmMain& m) { dlgAuditGroup::ShowModal(&m); };
    audit.ChooseFiles = [](frmMain& m) { dlgAuditFileSelect::ShowModal(&m); };
    audit.OpenGroup = [](frmMain& m, int g, const QStringList& files) -> QWidget* {
        // A close during the load or during the fill of the window's rows ends them: the main
        // window keeps the files for the next start, and no group window is left for a program
        // that is ending.
        const QPointer<frmMain> main(&m);
        const auto ending = [main] { return !main || main->Unloaded(); };
        ScreenAuditLoadHost host(ending);
        FilePropertyCollection properties = auditfiles::LoadFileZTA(int16_t(g), files, host);
        // Either way the group's table, of no window, is let go.
        const auto ended = [g] {
            G.AuditGroupRecords[g] = {};
            return nullptr;
        };
        if (ending())
            return ended();
        auto w = std::make_unique<frmAuditTrailGroup>(nullptr);
        w->SetParent(&m);
        w->SetGroupNo(g);
        w->SetFileProperty(std::make_shared<FilePropertyCollection>(std::move(properties)));
        host.SetWaitPointer();
        if (!w->FillRows(ending)) {
            w.reset();
            return ended();
        }
        return w.release();
    };
    frmAuditTrailGroup::Parents().ReleaseAuditInstace = [](QWidget* parent, QWidget* window) {
        if (auto* m = qobject_cast<frmMain*>(parent))
            m->ReleaseAuditInstace(window);
    };
    frmMain::SetAuditHooks(audit);

    // The "setting" button shows the one parameter list window, owned by the main window. Its
    // preview and print go through the grid print engine as source 2.
    frmMain::SetCommandHandler(2, [](frmMain& m) { frmParamList::ShowProgramWide(&m); });
    frmParamList::PrintHooks& paramPrint = frmParamList::Printing();
    paramPrint.PrinterNames = [] {
        QStringList names;
        for (int i = 0; i < platform::Printers::Count(); ++i)
            names << platform::Printers::DeviceName(i);
        return names;
    };
    paramPrint.ShowPreview = [](QWidget* owner) { etc::ShowGridPreview(owner); };
    paramPrint.PrintList = [] { etc::PrintSpreadSheet(1, 2); };
    etc::SetSpreadSheetLookup([](int group, int source) -> platform::GridView* {
        if (source == 1)
            return markerview::SpreadSheetOf(group);
        frmParamList* list = frmParamList::Instance();
        return source == 2 && list ? list->vaSpread1 : nullptr;
    });

    // The trend window's print command: the work form cuts the captured picture, the print
    // window prints, copies and saves it; without a picture the command ends at the work form.
    ScrollTM::ToolWindows().frmPrint_wk = [](frmScrollTime& f) -> QWidget* { return new frmPrint_wk(f); };
    ScrollTM::ToolWindows().frmPrintSet = [](frmScrollTime& f) -> QDialog* {
        const frmPrint_wk* wk = frmPrint_wk::Instance();
        return wk && wk->HasPicture() ? new frmPrintSet(f) : nullptr;
    };

    // File commands 15 and 14: the alarm summary and the audit trail of the trend window, one
    // each, owned by it; they print through the grid page printer.
    ScrollTM::ToolWindows().frmAlarmSummary = [](frmScrollTime& f) -> QWidget* {
        auto* w = new frmAlarmSummary(&f);
        w->SetParent(&f);
        w->SetSummaryData(&TrendData(f.WindowNo()).FileEvents.Tables.AlarmSummaryTable);
        return w;
    };
    ScrollTM::ToolWindows().frmAuditTrail = [](frmScrollTime& f) -> QWidget* {
        auto* w = new frmAuditTrail(&f);
        w->SetParent(&f);
        return w;
    };
    // The data list's report command shows the report sheet of the current trend window, which
    // the list has made its own; the sheet lists what that window's data list lists (its lookup
    // is registered with the list).
    ScrollTM::ToolWindows().ReportSheet = [](QWidget* owner) { frmChyouhyou::ShowReport(owner); };
    // File command 5: the data list of the trend window (it also answers the report sheet).
    datalist::InstallDataList();
    // The chart background dialog (chart commands 16 and 21).
    ScrollTM::ToolWindows().frmBackStyle = [](frmScrollTime& f) -> QDialog* { return new frmBackStyle(&f); };
    // The scale axis dialog (chart commands 11 and 19) and the chart action tool of each trend
    // window (chart commands 17 and 22), a window of its own without an owner.
    ScrollTM::ToolWindows().frmYAxesStyle = [](frmScrollTime& f) -> QDialog* { return new frmYAxesStyle(&f); };
    ScrollTM::ToolWindows().ActionWindow = [](int w) -> QWidget* {
        return ScrollTM::OpenForTrendWindow(w, [] { return new frmActionSet(); });
    };
    // The titles (chart commands 14 and 20), legend (15) and time-axis label (13) dialogs.
    ScrollTM::ToolWindows().frmTitleSet = [](frmScrollTime& f) -> QDialog* { return new frmTitleSet(&f); };
    ScrollTM::ToolWindows().frmLegendSet = [](frmScrollTime& f) -> QDialog* { return new frmLegendSet(&f); };
    ScrollTM::ToolWindows().frmXlblSet = [](frmScrollTime& f) -> QDialog* { return new frmXlblSet(&f); };
    // The series dialogs: cursor lines and channel styles (chart commands 9 and 10), alarm-point
    // marks (file command 11); the style and alarm-point dialogs host the alarm marks' progress.
    ScrollTM::ToolWindows().frmMrkSet = [](frmScrollTime& f) -> QDialog* { return new frmMrkSet(&f); };
    ScrollTM::ToolWindows().frmTrndStyleSet = [](frmScrollTime& f) -> QDialog* { return new frmTrndStyleSet(&f); };
    ScrollTM::ToolWindows().frmAlmPointSet = [](frmScrollTime& f) -> QDialog* { return new frmAlmPointSet(&f); };
    // The multi-scale table, opened by the pen dialog's multi-scale button.
    ScrollTM::ToolWindows().frmMultiScaleSet = [](frmScrollTime& f) -> QDialog* { return new frmMultiScaleSet(f); };
    // The calculated-line dialog (the marker list's command 7).
    ScrollTM::ToolWindows().frmCalcLineSet = [](frmScrollTime& f) -> QDialog* { return new frmCalcLineSet(&f); };
    etc::MarkProgressHosts()[1] = [](frmScrollTime&) -> etc::MarkProgressHost* {
        frmAlmPointSet* d = frmAlmPointSet::OpenInstance();
        return d ? d->Frame6 : nullptr;
    };
    etc::MarkProgressHosts()[3] = [](frmScrollTime&) -> etc::MarkProgressHost* {
        frmTrndStyleSet* d = frmTrndStyleSet::OpenInstance();
        return d ? d->Frame6 : nullptr;
    };
    // The display range (chart command 12).
    ScrollTM::ToolWindows().dlgTimeSet = [](frmScrollTime& f) -> QDialog* { return new dlgTimeSet(&f); };
    // The data lists' row step (the list's skip command).
    ScrollTM::ToolWindows().frmSkipSet = [](QWidget* owner) -> QDialog* { return new frmSkipSet(owner); };
    // The pen dialog (file command 4): its grid rows feed the pen store, its progress frame
    // hosts the alarm marks' progress while OK rebuilds the pens.
    ScrollTM::ToolWindows().frmRECSUB = [](frmScrollTime& f) -> QDialog* { return new frmRECSUB(&f); };
    ScrollTM::ToolWindows().PenGridRows = []() -> std::vector<ScrollTM::PenGridRow> {
        const frmRECSUB* d = frmRECSUB::OpenInstance();
        return d ? d->GridRows() : std::vector<ScrollTM::PenGridRow>{};
    };
    etc::MarkProgressHosts()[2] = [](frmScrollTime&) -> etc::MarkProgressHost* {
        frmRECSUB* d = frmRECSUB::OpenInstance();
        return d ? d->Frame6 : nullptr;
    };
    // The bar-graph panel dialog (file command 8).
    ScrollTM::ToolWindows().frmMarkerGraph = [](frmScrollTime& f) -> QDialog* { return new frmMarkerGraph(&f); };
    // The text-label tool (file command 9), one for the program; while it is loaded a trend
    // window set up after a load disables its own comment-list button (file command 10).
    ScrollTM::ToolWindows().labelform = []() -> QWidget* { return labelform::Instance(); };
    chartsetup::WindowHooks().LockCommentButton = [](frmScrollTime& f) { f.LockCommentButton(); };
    commentmove::InstallCommentList();

    // Last: whatever no part has filled says that it is not available yet.
    InstallTrendCommandPlaceholders();
}

} // namespace MainSUB
