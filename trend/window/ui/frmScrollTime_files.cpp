// The trend window's file commands 1..16: close and open its files, save the view, and open the
// tool windows and dialogs of its data through the registry of toolwindows.h; the capture of
// the window for the print command.
#include "trend/window/ui/toolwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/openfiles.h"
#include "common/ui/messagebox.h"
#include "common/ui/screenfit.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/dialogs.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/loadturn.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ScrollTM {

namespace {

constexpr int kNotAvailableText = 1991;
constexpr int kCloseQuestionText = 550;
constexpr int kCommentTopShift = 150;

float twipsOf(int pixels) { return float(platform::pixelsToTwips(pixels)); }

std::shared_ptr<FilePropertyCollection> propertiesOf(TrendWindowData& d)
{
    if (!d.Ztf.FileProperties)
        d.Ztf.FileProperties = std::make_shared<FilePropertyCollection>();
    return d.Ztf.FileProperties;
}

void handProperties(QObject* window, TrendWindowData& d)
{
    if (auto* r = dynamic_cast<FilePropertyReceiver*>(window))
        r->SetFileProperty(propertiesOf(d));
}

void showFront(QWidget* w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

// A modal dialog of the registry, run and released; false when it is not registered.
bool runDialog(const ToolWindowFactories::Dialog& factory, frmScrollTime& f,
               const std::function<void(QDialog&)>& before = {})
{
    if (!factory)
        return false;
    std::unique_ptr<QDialog> dlg(factory(f));
    if (!dlg)
        return false;
    if (before)
        before(*dlg);
    platform::execModal(*dlg);
    return true;
}

// The table entries whose windows ToolWindowOf is making.
std::vector<const QPointer<QWidget>*>& entriesInTheMaking()
{
    static std::vector<const QPointer<QWidget>*> making;
    return making;
}

// A modeless tool window of a table entry, shown without owner. One in the making comes up when
// it is made.
bool showTool(MainSUB::WindowTable& table, int w, const ToolWindowFactories::PerWindow& factory)
{
    if (ToolWindowInTheMaking(table, w))
        return true;
    QWidget* t = ToolWindowOf(table, w, factory);
    if (!t)
        return false;
    showFront(t);
    return true;
}

} // namespace

ToolWindowFactories& ToolWindows()
{
    static ToolWindowFactories f;
    return f;
}

QWidget* ToolWindowOf(std::array<QPointer<QWidget>, 11>& table, int w, const ToolWindowFactories::PerWindow& factory)
{
    if (w < 1 || w > kWindowCount)
        return nullptr;
    QPointer<QWidget>& slot = table[size_t(w)];
    if (!slot && factory) {
        if (ToolWindowInTheMaking(table, w))
            return nullptr;
        std::vector<const QPointer<QWidget>*>& making = entriesInTheMaking();
        making.push_back(&slot);
        const auto made = qScopeGuard([&making, &slot] { std::erase(making, &slot); });
        slot = factory(w);
    }
    return slot.data();
}

bool ToolWindowInTheMaking(const std::array<QPointer<QWidget>, 11>& table, int w)
{
    if (w < 1 || w > kWindowCount)
        return false;
    const std::vector<const QPointer<QWidget>*>& making = entriesInTheMaking();
    return std::find(making.begin(), making.end(), &table[size_t(w)]) != making.end();
}

void ShowNotAvailable() { ShowNotice(etc::GetMessageText(kNotAvailableText)); }

void InstallFileCommands()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.ExecFileCommand = [](frmScrollTime& f, int n) { f.ExecFileCommand(int16_t(n)); };
    h.FileDragDropVDP = [](frmScrollTime& f, const QStringList& files) {
        int16_t accepted = 0;
        f.FileDragDropVDP(files, accepted);
        return accepted == -1;
    };
}

namespace {

// Where a grid stands scrolled: its scroll bars' values and its headers' pixel offsets (a grid
// scrolled to its end shows its last column whole at the right edge, the first maybe cut).
struct GridPlace {
    int row = 0, column = 0, top = 0, left = 0;
};

GridPlace GridPlaceOf(const platform::GridView& v)
{
    return {v.verticalScrollBar()->value(), v.horizontalScrollBar()->value(), v.verticalHeader()->offset(),
            v.horizontalHeader()->offset()};
}

// The grid shows again what it showed from its top left edge. A grid larger than when the place
// was taken shows more at its right and bottom: its scroll bars may then stop short of the
// place, but its headers, and the cells with them, start where they did.
void PutGridAt(platform::GridView& v, const GridPlace& p)
{
    v.horizontalScrollBar()->setValue(p.column);
    v.verticalScrollBar()->setValue(p.row);
    v.horizontalHeader()->setOffset(p.left);
    v.verticalHeader()->setOffset(p.top);
    v.viewport()->update();
}

// A window manager gives a window its new size some event passes after it was asked: waits for
// that size (a second at most), then for the layout that follows it.
void WaitForSize(QWidget* w, const std::function<bool()>& reached)
{
    QPointer<QWidget> self(w);
    QDeadlineTimer deadline(1000);
    platform::LetEventsRun();
    while (self && !reached() && !deadline.hasExpired()) {
        QThread::msleep(5);
        platform::LetEventsRun();
    }
    if (self)
        platform::LetEventsRun(); // the layouts the new size asked for
}

} // namespace

void CaptureTrendWindow()
{
    frmScrollTime* f = ExistingTrendWindow(G.CurrentGroupNo);
    if (!f)
        return;
    // A grab of the window's own pixels: no window-manager frame, the full width and the height
    // less the lowest 300 twips.
    const QImage all = f->grab().toImage();
    const int cut = platform::twipsToPixels(frmScrollTime::kCaptureCutTwips);
    const int h = std::max(0, all.height() - cut * int(all.devicePixelRatio()));
    f->picClipBoard = all.copy(0, 0, all.width(), h);
}

} // namespace ScrollTM

using namespace ScrollTM;

void frmScrollTime::ReleaseAuditInstace() { AuditTrailWindow = nullptr; }
void frmScrollTime::ReleaseAlarmSummaryInstance() { AlarmSummaryWindow = nullptr; }

QStringList frmScrollTime::GetFileNames() const
{
    const TrendWindowData& d = Data();
    return d.FileListNames.mid(0, std::max(d.FileListCount, 0));
}

void frmScrollTime::ExecFileCommand(int16_t cmd)
{
    const int w = windowNo_;
    TrendWindowData& d = Data();
    G.CurrentGroupNo = int16_t(w);
    const ScrollTM::ToolWindowFactories& T = ToolWindows();
    QPointer<frmScrollTime> self(this);
    switch (cmd) {
    case 1:
        CloseFiles();
        break;
    case 2:
        OpenFiles();
        break;
    case 3:
        if (T.SaveOrLoadView)
            T.SaveOrLoadView(*this, 0, QString(), {});
        else
            ScrollTM::ShowNotAvailable();
        break;
    case 4:
        PenCommand();
        break;
    case 5:
        if (d.DataListOpen == -1 && MainSUB::DataListWindows[size_t(w)])
            showFront(MainSUB::DataListWindows[size_t(w)]);
        else if (ScrollTM::ToolWindowInTheMaking(MainSUB::DataListWindows, w))
            break; // a click while the list loads: that list comes up once loaded
        else if (QWidget* list = ScrollTM::ToolWindowOf(MainSUB::DataListWindows, w, T.DataListWindow)) {
            // The list lets events run while it loads: a window closed meanwhile takes its list.
            if (!self || Going()) {
                MainSUB::UnloadWindow(MainSUB::DataListWindows[size_t(w)]);
                break;
            }
            handProperties(list, d);
            showFront(list);
        } else
            ScrollTM::ShowNotAvailable();
        break;
    case 6:
        if (d.MarkerViewOpen == -1 && MainSUB::MarkerViews[size_t(w)])
            showFront(MainSUB::MarkerViews[size_t(w)]);
        else if (!showTool(MainSUB::MarkerViews, w, T.MarkerView))
            ScrollTM::ShowNotAvailable();
        break;
    case 7:
        if (!showTool(MainSUB::SearchWindows, w, T.SearchWindow))
            ScrollTM::ShowNotAvailable();
        break;
    case 8:
        if (!runDialog(T.frmMarkerGraph, *this))
            ScrollTM::ShowNotAvailable();
        break;
    case 9:
        if (QWidget* tool = T.labelform ? T.labelform() : nullptr)
            showFront(tool);
        else
            ScrollTM::ShowNotAvailable();
        break;
    case 10:
        if (!showTool(MainSUB::CommentWindows, w, T.CommentWindow))
            ScrollTM::ShowNotAvailable();
        break;
    case 11:
        if (!runDialog(T.frmAlmPointSet, *this))
            ScrollTM::ShowNotAvailable();
        break;
    case 12:
        if (T.RunReplay)
            T.RunReplay(*this);
        else
            ScrollTM::ShowNotAvailable();
        break;
    case 13:
        PrintCommand();
        break;
    case 14:
    case 15: {
        const bool audit = cmd == 14;
        QPointer<QWidget>& slot = audit ? AuditTrailWindow : AlarmSummaryWindow;
        const auto& factory = audit ? T.frmAuditTrail : T.frmAlarmSummary;
        if (!slot && factory) {
            slot = factory(*this);
            if (slot) {
                handProperties(slot, d);
                // Another trend window's list of the kind is open: this one opens beside it.
                etc::StepAsideFromTwins(slot);
            }
        }
        if (slot)
            showFront(slot);
        else
            ScrollTM::ShowNotAvailable();
        break;
    }
    case 16:
        if (!runDialog(T.frmFilePropertyDialog, *this, [&](QDialog& dlg) { handProperties(&dlg, d); }))
            ScrollTM::ShowNotAvailable();
        break;
    default:
        break;
    }
    if (self && Hooks().FitMessageLabels)
        Hooks().FitMessageLabels(*self);
}

void frmScrollTime::CloseFiles()
{
    const int w = windowNo_;
    TrendWindowData& d = Data();
    if (Message::ShowMessage(Message::MsgQuestionYesNo, etc::GetMessageText(kCloseQuestionText))
        != Message::IdYes)
        return;
    SaveTrendStyle();
    SaveMultiScale();
    // The tool windows of the number go; audit-group windows and the alarm summary stay (an
    // audit group of the same number is another user's view, not this window's).
    for (MainSUB::WindowTable* t : {&MainSUB::SearchWindows, &MainSUB::CommentWindows, &MainSUB::MarkerViews,
                                    &MainSUB::ActionWindows, &MainSUB::DataListWindows, &MainSUB::ProgressWindows,
                                    &MainSUB::ReplayWindows})
        MainSUB::UnloadWindow((*t)[size_t(w)]);
    if (AuditTrailWindow) {
        AuditTrailWindow->close();
        AuditTrailWindow->deleteLater();
        AuditTrailWindow = nullptr;
    }
    etc::ResetTrendWindow(*this);
    // The calculated lines belong to the files shown: the next load starts without any, as a
    // fresh window does, and the dialog shows none chosen.
    d.CalcLineSetting = {};
    // The data go with the files, so no tool opened later reads them; the alarm summary keeps
    // its rows for the window that stays open.
    ForgetLoadedData(w);
    G.Windows[w].JoinedFiles.Clear();
    d.FileListCount = 0;
    d.FileListNames.clear();
    d.FileListStarts.clear();
    d.FileListStartMsecs.clear();
    SetCaption(QString());
}

void frmScrollTime::OpenFiles()
{
    const ScrollTM::ToolWindowFactories& T = ToolWindows();
    if (!T.SelectFiles) {
        ScrollTM::ShowNotAvailable();
        return;
    }
    // Another window's load runs: the command waits until it has ended (the dialog fills the
    // program's open-file list, which that load may still read); so it does while a list reads
    // this window's records.
    if (ScrollTM::LoadRunning(windowNo_) || Data().LoadIdle == 0) {
        QTimer::singleShot(ScrollTM::kLoadTurnRetryMs, this, [this] { OpenFiles(); });
        return;
    }
    TrendWindowData& d = Data();
    QPointer<frmScrollTime> self(this);
    setEnabled(false);
    OfferFileList();
    QString& windowName = G.Windows[windowNo_].WindowFileName;
    const QString shownName = windowName;
    T.SelectFiles(this, windowNo_);
    // The dialog waits for the user: the program may have ended meanwhile.
    if (!self || Going())
        return;
    if (G.OpenFileCount > 0) {
        const ScrollTM::LoadTurn turn(windowNo_);
        // The window becomes the new files' window: at once for data files, whose load empties
        // it, and for a view only once the view is read and checked, so that a refused one
        // leaves the window, its file list, its name and its backups as they were.
        const QString newName = windowName;
        const auto takeFiles = [this, &d, &windowName, newName] {
            etc::ResetTrendWindow(*this);
            d.ActivatedOnce = -1;
            TakeOpenFileList();
            windowName = newName;
            SetCaption(windowName);
        };
        if (G.OpenFileType == 1) {
            windowName = shownName;
            OpenListedView(newName);
        } else {
            takeFiles();
            if (d.FileListType == 5)
                RunLoader(ScrollTM::PendingRoute::Csv, d.FileListNames.value(0));
            else
                RunLoader(ScrollTM::PendingRoute::Binary);
        }
    }
    if (!self || Going())
        return;
    platform::LetEventsRun();
    if (!self || Going())
        return;
    if (Hooks().PlaceTitleLabel)
        Hooks().PlaceTitleLabel(*this);
    setEnabled(true);
}

void frmScrollTime::OpenListedView(const QString& name)
{
    const ScrollTM::ToolWindowFactories& T = ToolWindows();
    if (!T.SaveOrLoadView) {
        ScrollTM::ShowNotAvailable();
        return;
    }
    // The view the open-file list names is the window's load from now on, for the program's
    // end meanwhile too.
    ScrollTM::GivenFiles view;
    OpenFiles::TakeOpenFileList(view.files, view.interval);
    const ScrollTM::LoadGiven given(windowNo_, std::move(view));
    // The window becomes the view's only once the view is read and checked, so that a refused
    // one leaves the window, its file list, its name and its backups as they were.
    T.SaveOrLoadView(*this, 1, G.OpenFileNames.value(0), [this, name] {
        etc::ResetTrendWindow(*this);
        Data().ActivatedOnce = -1;
        TakeOpenFileList();
        G.Windows[windowNo_].WindowFileName = name;
        SetCaption(name);
    });
}

void frmScrollTime::PenCommand()
{
    const int w = windowNo_;
    TrendWindowData& d = Data();
    const ScrollTM::ToolWindowFactories& T = ToolWindows();
    QPointer<frmScrollTime> self(this);
    Label1->clear(); // the dialog answers through it
    // A rebuild of the pens lays the series out over the whole file: a circular display folds
    // them again afterwards, at the revolution it showed.
    const bool circular = TrendChart().chartType() == chart::Polar;
    const int32_t turn = d.CurrentTurn;
    const std::array<bool, 3> hiddenLines = ScrollTM::CursorLinesHiddenByUser(*this);
    auto formatCodes = [&d] {
        std::vector<int16_t> codes(size_t(kPenCount) + 1);
        for (int p = 1; p <= kPenCount; ++p)
            codes[size_t(p)] = d.ChannelTable[p].FormatCode;
        return codes;
    };
    const std::vector<int16_t> formats = formatCodes();
    if (!runDialog(T.frmRECSUB, *this)) {
        ScrollTM::ShowNotAvailable();
        return;
    }
    if (!self)
        return;
    const QString answer = Label1->text();
    if (answer == QLatin1String("CHSET")) {
        // The Y range after the dialog becomes zoom level 0's: the double and multi scales keep
        // it at every zoom reset, while the single scale fits its axis to the data there, so a
        // fixed single range does not outlive a pen change: the axis ends automatic, or fitted
        // to the chosen channel when one is chosen.
        const chart::ChartAxis& y = TrendChart().axis(chart::AxisId::Y);
        d.TimeAxis.Axis(0, 1) = y.min();
        d.TimeAxis.Axis(0, 2) = y.max();
        if (Hooks().ExecChartCommand)
            Hooks().ExecChartCommand(*this, 2);
        else
            ZoomReset();
        d.InUpdate = -1;
        chartsetup::ChannelComboSet(int16_t(w), Combo1 ? Combo1->currentIndex() : 0);
        chartsetup::SetLegendTexts(int16_t(w));
        // The dialog stores the pens' formats after its rebuild laid the readout out: a pen
        // whose format changed (one given a source takes its source's) has its statistics
        // written again in it.
        if (formats != formatCodes() && T.BuildReadoutGrid)
            T.BuildReadoutGrid(*this);
        d.InUpdate = 0;
        // The pens' rebuild showed every channel: the combo keeps its entry, and the chart shows
        // what it names.
        chartsetup::KeepChannelChoice(int16_t(w));
        if (circular && TrendChart().chartType() != chart::Polar) {
            SwitchDisplayMode(2);
            if (turn > 1 && d.CurrentTurn != turn)
                TurnTo(turn, d.CurrentTurn);
        }
    } else if (answer == QLatin1String("TAG")) {
        d.InUpdate = -1;
        chartsetup::ChannelComboSet(int16_t(w), Combo1 ? Combo1->currentIndex() : 0);
        chartsetup::SetLegendTexts(int16_t(w));
        if (T.BuildReadoutGrid)
            T.BuildReadoutGrid(*this);
        d.InUpdate = 0;
    }
    ApplyScaleType();
    // The cursors stay where they were: their lines and readout follow the pens as they are now.
    if (answer == QLatin1String("CHSET") || answer == QLatin1String("TAG")) {
        ScrollTM::ShowCursorsAfterPens(*this, answer == QLatin1String("CHSET"), hiddenLines);
        // The calculated lines the user chose stand at their channels' statistics as the pens
        // give them now (new sources, new scales), the span lines between the cursors just
        // placed again.
        if (d.CalcLineSetting[1] != 0 || d.CalcLineSetting[2] != 0)
            DrawCalcLines();
        // An open data list lists the pens as they are now: added, removed, given another
        // source, name, unit or format.
        if (d.DataListOpen == -1 && T.DataListPensChanged)
            T.DataListPensChanged(w);
    }
}

void frmScrollTime::waitForMaximisedSize()
{
    ScrollTM::WaitForSize(this, [this] {
        const QScreen* s = screen();
        if (!s)
            return true;
        const QRect frame = frameGeometry(), inner = geometry();
        const QSize target = s->availableGeometry().size() - QSize(frame.width() - inner.width(), frame.height() - inner.height());
        return width() >= std::min(target.width(), maximumWidth()) && height() >= std::min(target.height(), maximumHeight());
    });
}

void frmScrollTime::PrintCommand()
{
    const ScrollTM::ToolWindowFactories& T = ToolWindows();
    if (!T.frmPrintSet) {
        ScrollTM::ShowNotAvailable();
        return;
    }
    TrendWindowData& d = Data();
    QPointer<frmScrollTime> self(this);
    const bool inPlace = d.MultiScaleTable.ScaleType != 2 && d.MarkTable.HasMarks != -1;
    if (inPlace) {
        ScrollTM::CaptureTrendWindow();
        G.PrintWindowWidth = twipsOf(width());
        G.PrintWindowHeight = twipsOf(height());
        G.PrintCommentHeight = twipsOf(Commentset->height());
        G.PrintCommentTop = twipsOf(Commentset->y()) + kCommentTopShift;
    } else {
        // The whole window on the screen for the capture, then back where it was.
        Commentset->hide();
        lblDateTemp->hide();
        CloseToolWindows();
        const QRect before = geometry();
        const Qt::WindowStates state = windowState();
        // The layouts of the new sizes scroll the readout to cursor A; the picture shows it, and
        // the window keeps it, where the user had it.
        const ScrollTM::GridPlace readout = ScrollTM::GridPlaceOf(*vaSpread2);
        setWindowState(Qt::WindowMaximized);
        waitForMaximisedSize();
        if (!self)
            return;
        ScrollTM::PutGridAt(*vaSpread2, readout);
        repaint();
        ScrollTM::CaptureTrendWindow();
        if (Hooks().MarkLineDraw)
            Hooks().MarkLineDraw(*this);
        // Back as it was: a maximised window stays maximised, any other gets its place back.
        setWindowState(state);
        if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            setGeometry(before);
            ScrollTM::WaitForSize(this, [this, before] { return geometry().size() == before.size(); });
        } else
            platform::LetEventsRun();
        if (!self)
            return;
        ScrollTM::PutGridAt(*vaSpread2, readout);
        G.PrintWindowWidth = twipsOf(width());
        G.PrintWindowHeight = twipsOf(height());
        G.PrintCommentHeight = twipsOf(Commentset->height());
        G.PrintCommentTop = twipsOf(Commentset->y());
    }
    std::unique_ptr<QWidget> work(T.frmPrint_wk ? T.frmPrint_wk(*this) : nullptr);
    if (work) {
        work->show();
        work->hide();
    }
    runDialog(T.frmPrintSet, *this, [&](QDialog& dlg) { handProperties(&dlg, d); });
    if (!self)
        return;
    if (!inPlace) {
        Commentset->show();
        lblDateTemp->show();
    }
}
