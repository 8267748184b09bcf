// The ZTF loader run in a trend window: the window's data, controls, progress window, cancel
// poll, messages, chart set-up and finishing steps offered to recorder::LoadZtfFiles.
#include "recorder/loaders/ztfevents.h"
#include "recorder/loaders/ztfloader.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/chartsetup/chartdataset.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/ztfload.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>

// Off unless enabled (QT_LOGGING_RULES="tervo.loads.info=true"): what each data-file load of a
// trend window ended with.
Q_LOGGING_CATEGORY(lcLoads, "tervo.loads", QtWarningMsg)

namespace {

using recorder::ZtfLoadSummary;

class WindowHost final : public recorder::ZtfLoadHost {
public:
    explicit WindowHost(frmScrollTime& f) : win_(&f), d_(f.Data()), w_(f.WindowNo()) {}

    recorder::ZtfLoadTarget Target() override
    {
        return {d_.StartTime,
                d_.StartMsec,
                d_.SampleInterval,
                G.Windows[w_].WindowFileName,
                d_.Ztf.FileMagic,
                d_.ChannelTable,
                d_.QnScaleTable,
                {d_.PenSettings.ScaleFields(), d_.PenSettings.ValueKind},
                d_.MarkTable.ScaleHigh1,
                d_.MarkTable.ScaleLow1,
                d_.vaSpread1,
                d_.Ztf.FileProperties,
                d_.ChannelCount,
                d_.SourceChannelCount,
                d_.RecordCount,
                d_.ScrollScale,
                d_.PreparedSeries,
                d_.PreparedAlarmStates};
    }
    void ShowHourGlass() override
    {
        if (win_)
            win_->ShowHourGlass();
    }
    void ReleaseHourGlass() override
    {
        if (win_)
            win_->ReleaseHourGlass();
    }
    void ShowBusyWindow(bool show) override
    {
        if (show)
            etc::ShowBusyWindow(-1, w_, -1, 1);
        else
            etc::ShowBusyWindow(0, w_, 0, 0);
    }
    void SetProgress(float percent) override
    {
        if (auto* p = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(w_)].data()); p && p->ProgressBar1)
            p->ProgressBar1->setValue(int(percent));
    }
    void EnableLoadControls(bool enable) override
    {
        if (!win_)
            return;
        // While a load runs the trend chart does not redraw.
        if (!enable) {
            d_.AllowBatchToggle = 0;
            win_->TrendChart().setBatch(true);
            batched_ = true;
        }
        win_->EnableLoadControls(enable ? -1 : 0);
        if (enable)
            endBatch();
    }
    void SetInUpdate(bool on) override { d_.InUpdate = on ? -1 : 0; }
    void SetCaption(const QString& caption) override
    {
        if (win_)
            win_->SetCaption(caption);
        else
            d_.Caption = caption;
    }
    bool PollLoadCancel() override
    {
        if (!win_ || win_->PollLoadCancel(true) == -1) {
            endBatch(); // the poll has unlocked the window
            return true;
        }
        return false;
    }
    int ShowMessage(int kind, const QString& text, const QString& title) override
    {
        return ScrollTM::WorkMessage(win_.data(), kind, text, title);
    }
    QString Text(int n) const override { return Common::GetLangText(n); }
    void ResetTrendWindow() override
    {
        if (win_)
            etc::ResetTrendWindow(*win_);
        // Nothing of the failed load stays for the window's other commands.
        ForgetLoadedData(w_);
    }
    void ClearFileEvents() override
    {
        G.Windows[w_].AuditRecords.clear();
        if (auto& h = recorder::ZtfEvents().ClearFileEvents)
            h(w_);
    }
    void AddMarkers(const recorder::ztf::ZtfFile& file, int32_t entry) override
    {
        if (auto& h = recorder::ZtfEvents().AddMarkers)
            h(w_, file, entry);
    }
    void AddAuditAndAlarms(const recorder::ztf::ZtfFile& file, int32_t entry) override
    {
        if (auto& h = recorder::ZtfEvents().AddAuditAndAlarms)
            h(w_, file, entry);
    }
    void MergeJoinedFiles() override
    {
        if (G.Windows[w_].JoinedFiles.Count > 0)
            if (auto& h = recorder::ZtfEvents().MergeQnEventFiles)
                h(w_);
    }
    bool ChartDataSet() override
    {
        d_.LoadRefused = 0;
        auto& h = ScrollTM::PostLoadSteps().ChartDataSet;
        return !h || h(w_) == -1;
    }
    bool LoadRefused() const override { return d_.LoadRefused == -1; }
    void FinishLoad(const ZtfLoadSummary& sum) override;
    int32_t MsgShow() const override { return G.MsgShow; }

private:
    // Events run inside the load: the window may be closed by the end of the program while
    // its data stay; controls are touched only while it exists.
    QPointer<frmScrollTime> win_;
    TrendWindowData& d_;
    int16_t w_;
    bool batched_ = false;

    void endBatch()
    {
        if (batched_ && win_)
            win_->TrendChart().setBatch(false);
        batched_ = false;
    }
};

void WindowHost::FinishLoad(const ZtfLoadSummary& sum)
{
    if (!win_)
        return;
    frmScrollTime& f = *win_;
    // Y-axis labels in exponent form when some channel is stored that way.
    for (chart::ChartWidget* c : f.Chart2D1) {
        if (c)
            yaxes::SetExponentPresentation(c->chart().axis(chart::AxisId::Y), sum.AnyValueKind);
    }
    if (auto& h = ScrollTM::PostLoadSteps().FillScalesFromData)
        h(w_);
    // Series styles: the channel's colour, line patterns 2, 3, 6 in turns of twelve channels.
    chart::Chart2D& chart = f.TrendChart();
    for (int ch = 1; ch <= d_.ChannelCount && ch <= chart.seriesCount(); ++ch)
        chartsetup::StyleChannelSeries(chart.series(ch), ch, d_.ChannelTable[ch].Color);
    d_.MarkerRows = TrMdiForm::MessageSet();
    if (auto& h = recorder::ZtfEvents().MarkersToLabels)
        h(w_);
    d_.CursorModeA = 0;
    d_.CursorModeB = 0;
    if (auto& h = frmScrollTime::Hooks().UpdateChartToolbar)
        h(f);
    d_.AllowBatchToggle = -1;
    d_.ActivatedOnce = -1;
    // Marks are shown for 1 to 5,000 points: counting stops past that.
    const int64_t alarms = etc::CountAlarmPoints(f, 5000);
    d_.ShowAlarmPoints = alarms >= 1 && alarms <= 5000 ? -1 : 0;

    // The style and the saved scales lay the series out again, each asking for the alarm marks:
    // the search runs once, at the end.
    AlarmMarksHold marksHeld(d_);
    TrendStyleRecord style;
    short read = 1;
    etc::ReadTrendStyle(w_, style, read);
    if (read == 0 && frmScrollTime::Hooks().ApplyTrendStyle) {
        frmScrollTime::Hooks().ApplyTrendStyle(f, style);
    } else {
        chart.legend().setShown(true);
        chart.legend().setAnchor(chart::LegendNorthEast);
        d_.BarPanelKind = 1;
        d_.BarPanelPosition = kBarPanelLeft;
    }
    f.ReadChartHeader(w_);
    // The multi-scale table the window kept at its last close comes back with the scales it
    // was drawn in, as after every other loader's load.
    if (auto& h = ScrollTM::PostLoadSteps().ApplySavedScales)
        h(w_);
    if (!win_)
        return;
    if (auto& h = frmScrollTime::Hooks().MakerGraphSet)
        h(f);
    f.Form_Resize();
    // The time labels were made before the layout gave the chart its size (the readout grid
    // beside it, say): made again for the chart as shown, at the step a zoom back gives too.
    f.X_AxisSet(1);
    SetProgress(100);
    ShowBusyWindow(false);
    endBatch();
    const bool marksAsked = marksHeld.release();
    if (d_.ShowAlarmPoints == -1 || marksAsked) {
        if (auto& h = frmScrollTime::Hooks().RefreshAlarmMarks) {
            f.ShowHourGlass();
            chart::ChartBatch batch(chart);
            h(f);
            f.ReleaseHourGlass();
        }
    }
    etc::ShowTrendControls(f);
}

} // namespace

namespace ScrollTM {

PostLoadHooks& PostLoadSteps()
{
    static PostLoadHooks hooks;
    return hooks;
}

namespace {
// What a load ended with, in a word or two and the file concerned.
QString outcomeText(const ZtfLoadSummary& sum)
{
    using recorder::ZtfLoadOutcome;
    switch (sum.Outcome) {
    case ZtfLoadOutcome::Complete:
        if (!sum.LeftOut.isEmpty())
            return QLatin1String("left out (not at their own time): ") + sum.LeftOut.join(QLatin1String(", "));
        return sum.TrailingBytes.isEmpty() ? QStringLiteral("verified")
                                           : QLatin1String("altered: ") + sum.TrailingBytes.join(QLatin1String(", "));
    case ZtfLoadOutcome::Partial:
        return QStringLiteral("%1 file(s) loaded, the rest not").arg(sum.FilesRead) +
               (sum.FailedFile.isEmpty() ? QString() : QLatin1String(": damaged ") + sum.FailedFile);
    case ZtfLoadOutcome::ChecksumFailed: return QLatin1String("damaged: ") + sum.FailedFile;
    case ZtfLoadOutcome::Refused: return QLatin1String("refused (past the limits): ") + sum.FailedFile;
    case ZtfLoadOutcome::Failed:
        return QStringLiteral("not loaded (text %1): %2").arg(sum.FailureReason).arg(sum.FailedFile);
    case ZtfLoadOutcome::Cancelled: return QStringLiteral("cancelled");
    case ZtfLoadOutcome::NotZtf: break;
    }
    return QStringLiteral("not a masked data file list");
}
} // namespace

void LoadZtfFiles(frmScrollTime& f)
{
    TrendWindowData& d = f.Data();
    const int w = f.WindowNo();
    WindowHost host(f);
    const QStringList files = d.FileListNames.mid(0, d.FileListCount);
    const ZtfLoadSummary sum = recorder::LoadZtfFiles(files, host);
    // The cancel poll has emptied the window; what the load had written goes as well.
    if (sum.Outcome == recorder::ZtfLoadOutcome::Cancelled)
        ForgetLoadedData(w);
    if (lcLoads().isInfoEnabled())
        qCInfo(lcLoads, "trend window %d: %s: %s", w, qUtf8Printable(files.join(QLatin1String(" | "))),
               qUtf8Printable(outcomeText(sum)));
}

void InstallZtfLoader()
{
    TrendLoaders::Loaders().LoadZtfFiles = [](int w) {
        if (frmScrollTime* f = ExistingTrendWindow(w))
            LoadZtfFiles(*f);
    };
}

} // namespace ScrollTM
