// The binary loader in the trend window: runs the load of the window's file list
// (recorder/loaders/binaryload) inside the load frame, hands masked and DND lists on, reports
// failures and sets the window up after a load.
#include "trend/window/ui/binaryloader.h"

#include "platform/chart/chart2d.h"
#include "recorder/loaders/binaryload.h"
#include "recorder/loaders/familyload.h"
#include "recorder/loaders/scalemerge.h"
#include "recorder/loaders/ztfevents.h"
#include "recorder/recorderenv.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/marklines.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/loadframe.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/ztfload.h"
#include "recorder/detect/filedetect.h"

#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <cmath>
#include <exception>

namespace ScrollTM {

namespace {

QString twoDigits(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

using recorder::BinaryLoadEnd;
using recorder::BinaryLoadResult;

constexpr int kTooManyRecordsText = 578;

QString failureText(const BinaryLoadResult& r)
{
    QString t = etc::GetMessageText(r.Message);
    if (!r.FileName.isEmpty())
        t += u'\n' + QFileInfo(r.FileName).fileName();
    if (r.Reason)
        t += u'\n' + etc::GetMessageText(r.Reason);
    return t;
}

void resetMarkerRows()
{
    TextTable& t = TrMdiForm::MessageSet();
    t.Reset();
    t.SetMaxRows(500);
    t.SetMaxCols(4);
}

// One marker grid row: date-time text, milliseconds, text, label height code.
void addMarkerRow(const recorder::vd::VdMarker& m)
{
    TextTable& t = TrMdiForm::MessageSet();
    const int row = t.DataRowCount() + 1;
    if (row >= t.MaxRows())
        t.SetMaxRows(row);
    t.SetText(1, row, recorder::vd::GeneralDateText(m.Date));
    t.SetText(2, row, QString::number(m.Msec));
    t.SetText(3, row, m.Text);
    t.SetText(4, row, QString::number(m.Number));
}

void setProgress(int w, double percent)
{
    if (auto* s = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(w)].data()))
        if (s->ProgressBar1)
            s->ProgressBar1->setValue(int(percent));
}

// The chart set-up's steps: this loader's own hooks when set, else the ones every loader
// hands its window to.
bool chartDataSet(frmScrollTime& f)
{
    if (const auto& h = BinaryFinish().ChartDataSet)
        return h(f);
    const auto& p = PostLoadSteps().ChartDataSet;
    return p && p(int16_t(f.WindowNo())) == -1;
}

void autoScaleRanges(frmScrollTime& f)
{
    if (const auto& h = BinaryFinish().AutoScaleRanges)
        h(f);
    else if (const auto& p = PostLoadSteps().FillScalesFromData)
        p(int16_t(f.WindowNo()));
}

void setUpYAxesAfterLoad(frmScrollTime& f)
{
    if (const auto& h = BinaryFinish().SetUpYAxesAfterLoad)
        h(f);
}

// What the load wrote goes back to the empty state, so no later command reads half a load.
void clearLoadedData(int w)
{
    ForgetLoadedData(w);
    resetMarkerRows();
}

// The end of a load that brought nothing: the frame released, the window empty.
void endEmpty(frmScrollTime& f, LoadFrame& frame, bool report, const QString& error)
{
    frame.Release();
    if (report)
        ScrollTM::WorkMessage(&f, Message::MsgError, error);
    clearLoadedData(f.WindowNo());
    etc::ResetTrendWindow(f);
}

// The lists of other loaders: the frame is released before they take the window.
void handOn(frmScrollTime& f, LoadFrame* frame, const std::function<void(int)>& loader)
{
    const int w = f.WindowNo();
    if (frame)
        frame->Release();
    if (loader) {
        loader(w);
        return;
    }
    TrendWindowData& d = f.Data();
    const QString name = QFileInfo(d.FileListNames.value(0)).fileName();
    clearLoadedData(w);
    etc::ResetTrendWindow(f);
    // Not modal, as the window's own no-loader notice: hand-offs keep arriving meanwhile.
    ShowNotice(etc::GetMessageText(kNoLoaderText) + u'\n' + name, Common::GetLangText(217));
}

// Comment labels of the marker grid's rows at their records.
void addCommentLabels(frmScrollTime& f)
{
    const BinaryFinishHooks& h = BinaryFinish();
    TextTable& t = TrMdiForm::MessageSet();
    if (!h.AddCommentLabel)
        return;
    const TrendWindowData& d = f.Data();
    const etc::SampleTimeBase tb{d.SampleInterval, d.StartTime, d.StartMsec};
    const int rows = t.DataRowCount();
    for (int row = 1; row <= rows; ++row) {
        const std::optional<etc::RecorderSeconds> parsed = etc::ParseDateTime(t.Text(1, row));
        if (!parsed)
            continue;
        bool ok = false;
        int msec = t.Text(2, row).toInt(&ok);
        if (!ok)
            msec = 0;
        const int height = int(std::nearbyint(t.Text(4, row).toDouble() * 100.0 / 14.0));
        const etc::RecorderSeconds s = *parsed;
        const recorder::RecorderLocale& loc = recorder::locale();
        const int64_t sod = ((s % 86400) + 86400) % 86400;
        const QString date = etc::FormatDatePattern(s - sod, loc.longDateFormat);
        const QString time = twoDigits(sod / 3600) + loc.timeSep + twoDigits(sod / 60 % 60) + loc.timeSep + twoDigits(sod % 60);
        const int32_t index = etc::GetSampleIndex(date, time, int16_t(std::clamp(msec, -32768, 32767)), tb);
        if (index >= 0)
            h.AddCommentLabel(f, index, height, t.Text(3, row));
    }
}

// The set-up of a window whose charts were built (the load frame is still held).
void finishLoad(frmScrollTime& f, LoadFrame& frame, const BinaryLoadResult& r)
{
    const int w = f.WindowNo();
    TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    d.YAxisColor = ColorCode(trend.axis(chart::AxisId::Y).lineColor());
    if (frmScrollTime::Hooks().MarkLineDraw)
        frmScrollTime::Hooks().MarkLineDraw(f);
    autoScaleRanges(f);
    d.MarkerRows = TrMdiForm::MessageSet();
    if (BinaryFinish().AddCommentLabel)
        addCommentLabels(f);
    else if (const auto& labels = recorder::ZtfEvents().MarkersToLabels)
        labels(int16_t(w));
    d.CursorModeA = d.CursorModeB = 0;
    if (frmScrollTime::Hooks().UpdateChartToolbar)
        frmScrollTime::Hooks().UpdateChartToolbar(f);
    d.ActivatedOnce = -1;

    // Files with event records set the axis direction: orientation 1 keeps the axes.
    TrendStyleRecord style;
    short read = -1;
    etc::ReadTrendStyle(w, style, read);
    const recorder::MarkStrokeTable& marks = d.BinaryLoad.MarkStrokes;
    if (marks.HasMarks == -1)
        trend.setSwapped(marks.Orientation != 1);
    if (read == 0 && frmScrollTime::Hooks().ApplyTrendStyle) {
        frmScrollTime::Hooks().ApplyTrendStyle(f, style);
    } else if (read != 0) {
        // No stored style: the legend is shown, white with black text.
        trend.legend().setShown(true);
        trend.legend().setBackground(QColor(255, 255, 255));
        trend.legend().setForeground(QColor(0, 0, 0));
    }
    f.ReadChartHeader(w);
    setUpYAxesAfterLoad(f);
    // The Y-axis set-up builds the alarm states and asks for a cancel while it does: a load
    // abandoned there has already reset the window, and nothing of it may stay.
    if (d.LoadIdle == -1) {
        clearLoadedData(w);
        return;
    }
    // After the Y-axis set-up, which feeds the series.
    {
        // One line style for every series; the second column of a two-value channel (same
        // colour as the column before it) is drawn dash-dotted.
        chart::ChartBatch batch(trend);
        for (int i = 1; i <= d.ChannelCount && i <= trend.seriesCount(); ++i) {
            if (frame.Poll() == -1) {
                clearLoadedData(w); // the poll has emptied the window
                return;
            }
            const int32_t color = d.ChannelTable[i].Color;
            const bool second = i % 2 == 0 && color == d.ChannelTable[i - 1].Color;
            trend.series(i).setLine({second ? chart::LineDashDot : chart::LineSolid, ColorOfCode(color), 2});
            chart::SymbolStyle sym = trend.series(i).symbol();
            sym.shape = chart::SymbolNone;
            trend.series(i).setSymbol(sym);
        }
    }
    // Points in alarm on the series as drawn: their marks only up to 5,000 of them.
    const int64_t points = etc::CountAlarmPoints(f, 5000);
    d.ShowAlarmPoints = points >= 1 && points <= 5000 ? -1 : 0;
    if (frmScrollTime::Hooks().MakerGraphSet)
        frmScrollTime::Hooks().MakerGraphSet(f);
    f.Form_Resize();
    // The time labels were made before the layout gave the chart its size (the readout grid
    // beside it, say): made again for the chart as shown, at the step a zoom back gives too.
    f.X_AxisSet(1);
    setProgress(w, 100);
    if (d.ShowAlarmPoints == -1) {
        const auto& refresh = frmScrollTime::Hooks().RefreshAlarmMarks;
        if (refresh) {
            chart::ChartBatch batch(trend);
            refresh(f);
        }
    }
    etc::ShowTrendControls(f);
    frame.Release();
    // One notice names the files that were not loaded whole, each list under its own text.
    QStringList notice;
    const auto list = [&notice](int text, const QStringList& files) {
        if (files.isEmpty())
            return;
        QStringList lines{etc::GetMessageText(text)};
        for (const QString& p : files)
            lines << QFileInfo(p).fileName();
        notice << lines.join(u'\n');
    };
    list(recorder::binarytext::kShortFiles, r.ShortFiles);
    list(recorder::binarytext::kNoRecordFiles, r.EmptyFiles);
    if (!notice.isEmpty())
        ScrollTM::WorkMessage(&f, Message::MsgInformation, notice.join(QStringLiteral("\n\n")));
}

void loadBinaryFiles(frmScrollTime& f)
{
    const int w = f.WindowNo();
    TrendWindowData& d = f.Data();
    const QStringList files = d.FileListNames.mid(0, std::max(d.FileListCount, 0));
    if (files.isEmpty())
        return;
    const QString ext = etc::FileExtension3(files.first());
    if (ext == u"VDB")
        return; // saved views have their own path
    if (ext == u"DND") {
        handOn(f, nullptr, TrendLoaders::Loaders().LoadDndFiles);
        return;
    }

    QPointer<frmScrollTime> window(&f);
    LoadFrame frame(f);
    if (frame.Abandoned())
        return;

    // The load's files give every channel's value kind anew: none stays from an earlier load.
    d.PenSettings.ValueKind.fill(0);
    etc::SampleTimeBase tb{d.SampleInterval, d.StartTime, d.StartMsec};
    QString caption = G.Windows[w].WindowFileName;
    recorder::BinaryLoadTarget target{d.vaSpread1, d.ChannelTable, d.QnScaleTable, d.PenSettings.ScaleFields(),
                                      d.BinaryLoad.MarkStrokes, tb, d.BinaryLoad.FileMagic, caption};
    recorder::BinaryLoadHooks hooks;
    bool captionSet = false;
    hooks.Poll = [&frame] { return frame.Poll() == -1; };
    hooks.Progress = [w](double p) { setProgress(w, p); };
    hooks.ResetMarkers = [&] {
        resetMarkerRows();
        // The caption is the first file's name from the first file on.
        if (!captionSet) {
            f.SetCaption(caption);
            captionSet = true;
        }
    };
    hooks.AddMarker = addMarkerRow;
    hooks.MergeScales = [&d](const recorder::FileImage& image, const QString& magic, int32_t channels,
                             int32_t dataKind, int32_t columnOffset) {
        recorder::MarkScaleRange mark{d.MarkTable.ScaleHigh1, d.MarkTable.ScaleLow1};
        recorder::MergeChannelScales(recorder::ChannelTableSource(image, magic), {}, channels, dataKind,
                                     recorder::FamilyZtfOld, columnOffset,
                                     {d.PenSettings.ScaleFields(), d.PenSettings.ValueKind}, mark);
        d.MarkTable.ScaleHigh1 = mark.High;
        d.MarkTable.ScaleLow1 = mark.Low;
    };
    hooks.MergeFamilyScales = [&d](const recorder::ChannelTableSource& src, std::span<const int16_t> wjDecimals,
                                   int32_t channels, int32_t dataKind, int16_t family) {
        recorder::MarkScaleRange mark{d.MarkTable.ScaleHigh1, d.MarkTable.ScaleLow1};
        recorder::MergeChannelScales(src, wjDecimals, channels, dataKind, family, 0,
                                     {d.PenSettings.ScaleFields(), d.PenSettings.ValueKind}, mark);
    };
    {
        const JoinedFilesRecord& joined = G.Windows[w].JoinedFiles;
        hooks.JoinedFiles = joined.Names.mid(0, std::max(joined.Count, 0));
    }

    BinaryLoadResult r;
    try {
        r = recorder::LoadBinaryFileList(files, target, hooks);
    } catch (const std::exception&) {
        r = BinaryLoadResult();
        r.Message = recorder::binarytext::kError;
    }
    switch (r.End) {
    case BinaryLoadEnd::Cancelled:
        clearLoadedData(w); // the poll has released the frame and reset the window
        return;
    case BinaryLoadEnd::SavedView:
        handOn(f, &frame, {});
        return;
    case BinaryLoadEnd::ToZtfLoader:
        handOn(f, &frame, TrendLoaders::Loaders().LoadZtfFiles);
        return;
    case BinaryLoadEnd::ToDndLoader:
        handOn(f, &frame, TrendLoaders::Loaders().LoadDndFiles);
        return;
    case BinaryLoadEnd::Failed:
        endEmpty(f, frame, true, failureText(r));
        return;
    case BinaryLoadEnd::Loaded:
        break;
    }

    FinishListLoad(f, frame, r, tb, caption);
}

} // namespace

void FinishListLoad(frmScrollTime& f, LoadFrame& frame, const recorder::BinaryLoadResult& r,
                    const etc::SampleTimeBase& tb, const QString& caption)
{
    QPointer<frmScrollTime> window(&f);
    const int w = f.WindowNo();
    TrendWindowData& d = f.Data();
    d.StartTime = tb.StartTime;
    d.StartMsec = tb.StartMsec;
    d.SampleInterval = tb.SampleInterval;
    G.Windows[w].WindowFileName = caption;
    f.SetCaption(caption);
    TextTable& markers = TrMdiForm::MessageSet();
    markers.SetMaxRows(markers.DataRowCount());
    d.ChannelCount = int16_t(r.ChannelCount);
    d.SourceChannelCount = int16_t(r.SourceChannelCount);
    d.RecordCount = r.RecordCount;
    d.DisplayRecordCount = r.DisplayRecordCount;
    d.ScrollScale = int16_t(r.ScrollScale);
    const recorder::MarkStrokeTable& marks = d.BinaryLoad.MarkStrokes;
    d.MarkTable.HasMarks = marks.HasMarks;
    d.MarkTable.MarkCount = marks.MarkCount;

    // Y axes of both charts: exponent labels when a channel's samples carry an exponent.
    for (chart::ChartWidget* cw : f.Chart2D1)
        yaxes::SetExponentPresentation(cw->chart().axis(chart::AxisId::Y), r.ExponentCoded);
    if (frame.Poll() == -1) {
        clearLoadedData(w);
        return;
    }
    d.LoadRefused = 0;
    const bool built = chartDataSet(f);
    if (!window || d.LoadIdle == -1) {
        clearLoadedData(w); // abandoned in the set-up's own poll: the window is already empty
        return;
    }
    if (built) {
        finishLoad(f, frame, r);
        return;
    }
    // Refused for its size: text 578; any other failure of the set-up ends without a message.
    endEmpty(f, frame, d.LoadRefused != 0, etc::GetMessageText(kTooManyRecordsText));
}

void ResetMarkerRows() { resetMarkerRows(); }

void EndEmptyLoad(frmScrollTime& f, LoadFrame& frame, const QString& error)
{
    endEmpty(f, frame, !error.isEmpty(), error);
}

BinaryFinishHooks& BinaryFinish()
{
    static BinaryFinishHooks hooks;
    return hooks;
}

void LoadBinaryFiles(frmScrollTime& f)
{
    // Nothing may leave a command handler: any failure ends as an empty window (the frame has
    // been given back by then).
    QPointer<frmScrollTime> window(&f);
    try {
        loadBinaryFiles(f);
    } catch (const std::exception&) {
        if (!window)
            return;
        ScrollTM::WorkMessage(window.data(), Message::MsgError, etc::GetMessageText(recorder::binarytext::kError));
        clearLoadedData(f.WindowNo());
        etc::ResetTrendWindow(f);
    }
}

void InstallBinaryLoader()
{
    // The strokes of the older files' events follow the chart's layout and zoom.
    if (!frmScrollTime::Hooks().MarkLineDraw)
        frmScrollTime::Hooks().MarkLineDraw = [](frmScrollTime& f) { MarkLineDraw(f.Data(), f.TrendChart()); };
    // ZTF loads merge the QN event files of their window the same way.
    if (!recorder::ZtfEvents().MergeQnEventFiles)
        recorder::ZtfEvents().MergeQnEventFiles = [](int16_t w) {
            const JoinedFilesRecord& joined = G.Windows[w].JoinedFiles;
            recorder::MergeQnEventFiles(joined.Names.mid(0, std::max(joined.Count, 0)), {}, addMarkerRow);
        };
    TrendLoaders::Loaders().LoadBinaryFiles = [](int w) {
        if (frmScrollTime* f = TrendWindows(w))
            LoadBinaryFiles(*f);
    };
}

} // namespace ScrollTM
