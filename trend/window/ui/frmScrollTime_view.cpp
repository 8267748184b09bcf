// Saved views in the trend window: a save packs the window's charts, grids, per-window arrays
// and view state into one archive; an open reads and checks the whole archive first and only
// then puts it into the window, so a bad bundle leaves the window as it was.
#include "trend/window/ui/savedviews.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "platform/bytepieces.h"
#include "platform/chart/chartstate.h"
#include "platform/files.h"
#include "platform/grid/valuetext.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "platform/zip/ziparchive.h"
#include "recorder/loaders/hiddengrid.h"
#include "trend/interaction/multiscale.h"
#include "trend/interaction/seriesstats.h"
#include "trend/interaction/timelabels.h"
#include "trend/interaction/timerange.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/circular.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/savedview.h"
#include "trend/window/penstore.h"
#include "trend/window/pensource.h"
#include "trend/window/trendparams.h"
#include "trend/window/viewlimits.h"
#include "trend/window/viewmembers.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/trendcontrols.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace ScrollTM {

namespace {

constexpr int16_t kSavedViewType = 1; // the open-file list's type of a VDB file

platform::CodePage textCodePage() { return platform::recorderCodePage(LangIndex); }
QChar decimalSep() { return DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.'); }

void warn(const QString& text) { Message::ShowMessage(Message::MsgWarning, text); }
// The view's own message, naming the bundle and, where it is known, why.
void warnFailed(const QString& path, const QString& reason = QString())
{
    QString text = etc::GetMessageText(kViewFailedText);
    if (!path.isEmpty())
        text = QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + text;
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n") + reason;
    warn(text);
}

// Why a bundle that could not be read is none: the system's reason when the file cannot be
// read at all, else that it is damaged or no view of this program.
QString unreadableReason(const QString& path)
{
    // Opening a named pipe would wait for a writer.
    if (platform::isSpecialFile(path))
        return etc::GetMessageText(kNotRegularFileText);
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return probe.errorString();
    return etc::GetMessageText(kViewDamagedText);
}

// Shows the window's busy window (no bar, no Cancel) for a scope.
class BusyWindow {
public:
    explicit BusyWindow(int16_t w) : w_(w) { etc::ShowBusyWindow(-1, w_, 0, 0); }
    ~BusyWindow() { hide(); }
    void hide()
    {
        if (shown_)
            etc::ShowBusyWindow(0, w_, 0, 0);
        shown_ = false;
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    int16_t w_;
    bool shown_ = true;
};

// The window's multi-scale backup, when it holds a table.
bool readScaleBackup(int16_t w, MultiScaleBackupRecord& r)
{
    short result = 1;
    etc::ReadMultiScale(w, r, result);
    return result == 0;
}

ViewScrollBar barOf(const QScrollBar* s)
{
    if (!s)
        return {};
    return {s->maximum(), s->minimum(), s->pageStep(), s->singleStep(), s->value()};
}

ViewStateRecord viewStateOf(frmScrollTime& f)
{
    TrendWindowData& d = f.Data();
    trend::TimeAxisState& st = d.TimeAxis;
    ViewStateRecord v;
    v.TakeZoom(st);
    v.BandSuppressed = d.ChartDoubleClicked;
    v.FreshLoad = d.ChartSetup.ViewUntouched;
    v.InUpdate = d.InUpdate;
    v.CursorModeA = d.CursorModeA;
    v.CursorModeB = d.CursorModeB;
    v.ChartModifying = d.ChartActionBusy;
    v.CurrentRevolution = d.CurrentTurn;
    v.TimeScroll = {st.scrGraph.Max, st.scrGraph.Min, st.scrGraph.LargeChange, st.scrGraph.SmallChange,
                    st.scrGraph.Value};
    v.TimeScrollVisible = st.scrGraph.Visible ? -1 : 0;
    v.VScrollVisible = st.VScroll1.Visible ? -1 : 0;
    v.BarScroll = barOf(f.BarGrpHscroll);
    v.BarHScrollVisible = f.BarGrpHscroll && !f.BarGrpHscroll->isHidden() ? -1 : 0;
    v.BarVScrollVisible = f.BarGrpVscroll && !f.BarGrpVscroll->isHidden() ? -1 : 0;
    v.BarPanelKind = d.BarPanelKind;
    v.ComboIndex = int16_t(f.Combo1 ? f.Combo1->currentIndex() : d.ChartSetup.Combo.ListIndex);
    v.AllowBatchToggle = d.AllowBatchToggle;
    return v;
}

// The records of the window's view with its per-window record `p` (its charts, data grid and
// circular values are made as the archive packs them); false when one cannot be made.
bool viewRecordsOf(frmScrollTime& f, const TrendParameterRecord& p, SavedViewBytes& b)
{
    TrendWindowData& d = f.Data();
    b.Params = p.toBytes();
    b.Channels = ChannelHeaderBytes(d.ChannelTable, textCodePage());
    b.ChannelForms = ChannelFormBytes(d.ChannelTable);
    b.View = viewStateOf(f).toBytes();
    b.AlarmStyle = AlarmStyleBytes(d.ChartSetup.AlarmPointStyle);
    b.Circular = f.TrendChart().chartType() == chart::Polar;
    b.Grid2 = f.vaSpread2 ? f.vaSpread2->SaveState() : QByteArray();
    const MultiScaleBackupRecord scales =
        multiscale::BackupOf(d.MultiScaleTable, decimalSep(), multiscale::BackupDecimals::AsShown);
    b.Scales = scales.toBytes();
    b.ScaleTexts = scales.textBytes();
    return !b.Grid2.isEmpty();
}

// The members of the size of the window's values, each judged by the view's counts as it is
// made: one that cannot be made or goes beyond its allowance is noted and fails the archive.
// The charts are read into the archive from where the window holds their values, never copied
// whole; the data grid is made in one array of its size and let go once packed.
struct LargeMembersOf {
    frmScrollTime& f;
    ViewCounts counts;
    QString beyond; // the member beyond its allowance
    bool unmade = false;

    // A member that is never empty, read from its pieces.
    platform::zip::MadeMember streamed(const QString& name, std::function<platform::PieceWriter()> pieces)
    {
        platform::zip::MadeMember m;
        m.stream = [this, name, pieces = std::move(pieces)]() -> std::unique_ptr<platform::ByteSource> {
            auto source = std::make_unique<platform::PieceSource>(pieces());
            if (source->size() == 0) {
                unmade = true;
                return nullptr;
            }
            if (qint64(source->size()) > ViewMemberAllowance(name, counts)) {
                beyond = name;
                return nullptr;
            }
            return source;
        };
        return m;
    }
    // `needed`: a member that is never empty.
    platform::zip::MadeMember made(const QString& name, std::function<QByteArray()> make, bool needed = false)
    {
        platform::zip::MadeMember m;
        m.make = [this, name, make = std::move(make), needed] {
            QByteArray bytes = make();
            if (needed && bytes.isEmpty()) {
                unmade = true;
                return QByteArray();
            }
            if (bytes.size() > ViewMemberAllowance(name, counts)) {
                beyond = name;
                return QByteArray();
            }
            return bytes.isNull() ? QByteArray("") : bytes; // null fails the archive
        };
        return m;
    }
    LargeViewMembers members()
    {
        TrendWindowData& d = f.Data();
        return {streamed(kViewTrendChart, [this] { return chart::chartStatePieces(f.TrendChart()); }),
                streamed(kViewBarChart, [this] { return chart::chartStatePieces(f.BarChart()); }),
                made(kViewGrid1, [&d] { return d.vaSpread1.Serialize(); }, true),
                made(kViewCircular, [&d] { return CircularDataBytes(d.PolarData, d.RecordCount); })};
    }
};

void placeTitleAndFocus(frmScrollTime& f)
{
    if (frmScrollTime::Hooks().PlaceTitleLabel)
        frmScrollTime::Hooks().PlaceTitleLabel(f);
    f.activateWindow();
    f.setFocus();
}

int16_t saveView(frmScrollTime& f, const QString& path)
{
    QPointer<frmScrollTime> self(&f);
    // The save lets events run (its busy window, and the archive's packing at the pump's rate):
    // the window's commands are kept out so that its data stay as they are until the archive
    // is written, and a window asked to go meanwhile (the program's end) ends the save at its
    // next pump, the old bundle left as it was, and goes.
    const frmScrollTime::WorkHold hold(f, frmScrollTime::WorkHold::CommandsKeptOut);
    BusyWindow busy(f.WindowNo());
    if (!self || self->Going())
        return -1;
    // The view is judged by the rule an open judges it by, so that no view is written that could
    // not be opened again: its counts first, before its charts are made (they would write out
    // every pen of such a window in full), then the members as made.
    TrendParameterRecord p;
    if (!p.Take(f.Data(), decimalSep())) { // a pen scale that is no number
        busy.hide();
        warnFailed(path);
        return 0;
    }
    const ViewCounts counts = ViewCounts::of(p);
    if (!ViewCountsHeld(counts)) {
        busy.hide();
        warnFailed(path, etc::GetMessageText(kViewBeyondWindowText));
        return 0;
    }
    SavedViewBytes b;
    if (!viewRecordsOf(f, p, b)) {
        busy.hide();
        warnFailed(path);
        return 0;
    }
    // The trend chart's points are within its room by the counts: beyond it, its labels are.
    const auto beyondText = [](const QString& member) {
        return etc::GetMessageText(member == kViewTrendChart ? kViewTooManyCommentsText : kViewTooLargeText);
    };
    if (const QString beyond = ViewBytesBeyondAllowance(b, counts); !beyond.isEmpty()) {
        busy.hide();
        warnFailed(path, beyondText(beyond));
        return 0;
    }
    if (f.ZipLibrariesFound == 0) {
        busy.hide();
        warn(QStringLiteral("zip32j.dll\n") + etc::GetMessageText(kViewFailedText));
        return 0;
    }
    // A new archive under a temporary name, renamed over the old bundle only when complete; the
    // members of the size of the values are made one at a time as it is packed, so that a save
    // holds no more than one of them beside the window.
    LargeMembersOf large{f, counts, {}, false};
    QString why;
    platform::EventPump pump;
    const bool written = platform::zip::WriteArchive(path, ViewMembers(b, large.members()), 9, &why, [&] {
        pump.poll();
        return self && !self->Going();
    });
    busy.hide();
    if (!self || self->Going())
        return -1; // the program ends: the old bundle stays as it was, nothing more is said
    if (!written) {
        if (!large.beyond.isEmpty())
            warnFailed(path, beyondText(large.beyond));
        else if (large.unmade)
            warnFailed(path);
        else
            warn(Common::WriteFailedText(path, why));
        return 0;
    }
    // A window that shows a view shows, from now on, the one it was saved as, under that view's
    // name (a name the user gave the window stays).
    TrendWindowData& d = f.Data();
    QString& name = G.Windows[f.WindowNo()].WindowFileName;
    if (d.FileListType == kSavedViewType && d.FileListNames.size() == 1 && !name.isEmpty()
        && d.FileListNames[0].endsWith(name) && d.Caption == name) {
        d.FileListNames[0] = path;
        name = QFileInfo(path).fileName();
        f.SetCaption(name);
    }
    placeTitleAndFocus(f);
    return -1;
}

// The lines of cursors A and B as the chart member holds them: the scale set-up lays the
// auxiliary series out anew (unstyled and excluded), which would leave the placed cursors
// without their lines.
struct CursorLines {
    struct Line {
        chart::LineStyle Style;
        chart::SymbolStyle Symbol;
        int Display = chart::Exclude;
        std::vector<double> X, Y;
    };
    std::array<Line, 2> Lines;

    static CursorLines of(const TrendWindowData& d, const chart::Chart2D& trend)
    {
        CursorLines c;
        for (int k = 0; k < 2; ++k) {
            const int s = d.ChannelCount + 1 + k;
            if (s < 1 || s > trend.seriesCount())
                continue;
            const chart::ChartSeries& from = trend.series(s);
            Line& l = c.Lines[size_t(k)];
            l.Style = from.line();
            l.Symbol = from.symbol();
            l.Display = from.display();
            for (int p = 1; p <= from.pointCount(); ++p) {
                l.X.push_back(from.x(p));
                l.Y.push_back(from.y(p));
            }
        }
        return c;
    }
    void putBack(const TrendWindowData& d, chart::Chart2D& trend) const
    {
        chart::ChartBatch batch(trend);
        for (int k = 0; k < 2; ++k) {
            const int s = d.ChannelCount + 1 + k;
            if (s < 1 || s > trend.seriesCount())
                continue;
            chart::ChartSeries& to = trend.series(s);
            const Line& l = Lines[size_t(k)];
            to.setLine(l.Style);
            to.setSymbol(l.Symbol);
            to.setPointCount(int(l.Y.size()));
            if (!l.Y.empty()) {
                to.setXValues(l.X.data(), int(l.X.size()));
                to.setYValues(l.Y.data(), int(l.Y.size()));
            }
            to.setDisplay(chart::Display(l.Display));
        }
    }
};

// The view state's values into the window (time axis, scroll bars, buttons, combo).
void putViewState(frmScrollTime& f, const ViewStateRecord& v)
{
    TrendWindowData& d = f.Data();
    // Made first, so that its making does not reset what is put below.
    trend::TimeAxisWindow& axis = trend::TimeAxisOf(f);
    d.ChartActionBusy = v.ChartModifying ? -1 : 0;
    d.ChartDoubleClicked = v.BandSuppressed ? -1 : 0;
    d.CursorModeA = v.CursorModeA;
    d.CursorModeB = v.CursorModeB;
    d.BandMode = 0;
    trend::TimeAxisState& st = d.TimeAxis;
    v.PutZoom(st);
    st.scrGraph.Max = int16_t(v.TimeScroll.Max);
    st.scrGraph.Min = int16_t(v.TimeScroll.Min);
    st.scrGraph.LargeChange = int16_t(v.TimeScroll.LargeChange);
    st.scrGraph.SmallChange = int16_t(v.TimeScroll.SmallChange);
    st.scrGraph.Value = int16_t(v.TimeScroll.Value);
    st.scrGraph.Visible = v.TimeScrollVisible != 0;
    trend::CopyScrollToVertical(st.scrGraph, st.VScroll1);
    st.VScroll1.Visible = v.VScrollVisible != 0;
    axis.controls().sync();

    d.BarPanelKind = v.BarPanelKind;
    if (QScrollBar* h = f.BarGrpHscroll) {
        QSignalBlocker bh(h);
        h->setRange(std::min(v.BarScroll.Min, v.BarScroll.Max), std::max(v.BarScroll.Min, v.BarScroll.Max));
        h->setPageStep(std::max(1, v.BarScroll.LargeChange));
        h->setSingleStep(std::max(1, v.BarScroll.SmallChange));
        h->setValue(v.BarScroll.Value);
        h->setVisible(v.BarHScrollVisible != 0);
        if (QScrollBar* vs = f.BarGrpVscroll) {
            // The vertical bar runs the other way: its top is the horizontal bar's end.
            QSignalBlocker bv(vs);
            vs->setRange(h->minimum(), h->maximum());
            vs->setPageStep(h->pageStep());
            vs->setSingleStep(h->singleStep());
            vs->setValue(vs->maximum() + vs->minimum() - h->value());
            vs->setVisible(v.BarVScrollVisible != 0);
        }
    }
    d.ChartSetup.ViewUntouched = v.FreshLoad ? -1 : 0;
    d.AllowBatchToggle = v.AllowBatchToggle ? -1 : 0;
    // The combo's click handling ignores its refill.
    d.InUpdate = -1;
    chartsetup::ChannelComboSet(f.WindowNo(), v.ComboIndex);
    d.InUpdate = 0;
}

// The view's multi-scale table into the window. A single-scale view of a window whose table
// was never filled carries none: the window's table is then the one its backup holds (its
// entries and whether multi scale comes up at a load), as the scales step of an open reads it,
// or its own when it has no backup; the scale type shown is the view's.
// The view's own table comes back in the texts it showed; a view without them (an older build's)
// writes its ends in the form of their channels. In multi scale each pen takes its entry's range
// in those texts, as the window showed it (the pen dialog's 2.0E-5, not 2E-05).
void putViewScales(int16_t w, TrendWindowData& d, const MultiScaleBackupRecord& r)
{
    MultiScaleTableRecord& t = d.MultiScaleTable;
    // The backup is read as a load reads it, also when the view brings its own table: a window
    // whose backup was never read stores the defaults at its first close, not the table shown.
    MultiScaleBackupRecord stored;
    const bool hasStored = readScaleBackup(w, stored);
    const bool own = r.Entries != MultiScaleBackupRecord{}.Entries;
    if (own) {
        multiscale::MultiScaleRestore(t, r, decimalSep());
        multiscale::UnsetEntriesFromPens(t, r, d.PenSettings, decimalSep());
        multiscale::FormEndsWithoutTexts(t, r, d.PenSettings, decimalSep());
        t.SelectShown = r.SelectShown;
    } else if (hasStored) {
        multiscale::MultiScaleRestore(t, stored, decimalSep());
    } else {
        t.SelectShown = r.SelectShown;
    }
    t.ScaleType = r.ScaleType;
    if (!own || t.ScaleType != 2)
        return;
    // The view keeps the pens' ranges as numbers: a pen whose number is its entry's takes the
    // entry's text.
    namespace vt = platform::valuetext;
    for (int i = 1; i <= kMultiScaleEntries; ++i) {
        const MultiScaleEntry& e = t.Entries[size_t(i)];
        auto take = [&](QString& pen, const QString& entry) {
            double a = 0, b = 0;
            if (vt::parseNumber(pen, a, decimalSep()) && vt::parseNumber(entry, b, decimalSep()) && float(a) == float(b))
                pen = entry;
        };
        take(d.PenSettings.ScaleLow[size_t(i)], e.Low);
        take(d.PenSettings.ScaleHigh[size_t(i)], e.High);
    }
}

// What the view holds as texts of its own session (the time labels, the title's dates, the
// readout's headers, values and cursor columns, the scale labels) made again in the forms and the
// language of this one.
// The cursor lines span the value axis as the scales left it, with the bars at the cursors; in
// circular display the readout keeps the values it was saved with, as its spokes do, and the
// title the dates of the records last shown horizontally, as the display left it.
void showInSessionForms(frmScrollTime& f)
{
    chart::Chart2D& t = f.TrendChart();
    const TrendWindowData& d = f.Data();
    trend::TimeRange& r = trend::TimeAxisOf(f).range();
    trend::RetextTimeLabels(t, {d.SampleInterval, d.StartTime, d.StartMsec}, d.CurrentTurn);
    TextCursorGridHeaders(f);
    RetextReadoutValues(f);
    const bool circular = t.chartType() == chart::Polar;
    if (const int title = trend::FindTitleLabel(t)) {
        const chart::ChartAxis& x = t.axis(chart::AxisId::X);
        const int32_t first = circular ? d.TimeAxis.ShownFirst - 1 : int32_t(std::nearbyint(x.min()));
        const int32_t last = circular ? d.TimeAxis.ShownLast - 1 : int32_t(std::nearbyint(x.max()));
        if (!circular || (first >= 0 && last >= first))
            t.label(title).setText(r.TitleText(first, last));
    }
    if (circular) {
        // The scales of double or multi scale stay as the view drew them: in this session's
        // decimal sign.
        for (const chart::AxisId a : {chart::AxisId::Y, chart::AxisId::Y2})
            yaxes::RetextScaleLabels(t.axis(a));
        RefreshCursorTimes(f);
        return;
    }
    ShowCursorsAfterPens(f, false, {});
}

int16_t openView(frmScrollTime& f, const QString& path, const std::function<void()>& accepted)
{
    if (path.isEmpty() || !MainSUB::IsFileExist(path)) {
        warnFailed(path, path.isEmpty() ? QString() : QString::fromLocal8Bit(std::strerror(QFileInfo(path).isDir() ? EISDIR : ENOENT)));
        return 0;
    }
    QPointer<frmScrollTime> self(&f);
    const int16_t w = f.WindowNo();
    TrendWindowData& d = f.Data();
    // The busy window, the chart set-up's polls, the marks' search and the messages let events
    // run: the program may end meanwhile. The window then stays until the open lets go of it,
    // and the open stops at its next step, leaving the window as it was or, once the view has
    // begun to go in, empty, as an abandoned load leaves it.
    const frmScrollTime::WorkHold hold(f);
    BusyWindow busy(w);
    bool changing = false;
    const auto gone = [&] {
        if (self && !self->Going())
            return false;
        busy.hide();
        if (self && changing) {
            G.Windows[w].JoinedFiles.Clear();
            d.FileListCount = 0;
            etc::ResetTrendWindow(f);
        }
        return true;
    };
    if (gone())
        return 0;

    // Everything is read and checked before the window changes.
    SavedViewContent c;
    const ViewOpenResult opened = ReadSavedView(path, textCodePage(), decimalSep(), c);
    bool ok = opened.ok();
    if (ok && f.vaSpread2) {
        // The readout grid whole, with a row for each pen the record counts after its two
        // heading rows.
        platform::GridView probe;
        ok = probe.RestoreState(c.Grid2State) && probe.grid()->MaxRows() == c.Params.ChannelCount + 2;
    }
    if (!ok) {
        busy.hide();
        if (!gone())
            warnFailed(path, opened.error == ViewOpenError::BeyondWindow ? etc::GetMessageText(kViewBeyondWindowText)
                                                                      : unreadableReason(path));
        return 0;
    }

    changing = true;
    if (accepted) {
        accepted();
        if (gone())
            return 0;
    }
    bool complete = true;
    {
        // The steps below that lay the series out again each ask for the alarm marks: the
        // search runs once, after them.
        AlarmMarksHold marksHeld(d);
        chart::ChartBatch batch(f.TrendChart());
        f.TrendChart().adoptState(*c.TrendChart);
        f.BarChart().adoptState(*c.BarChart);
        // The crosshair follows the pointer over the chart: it stood where the pointer was when
        // the view was saved, and comes back when the pointer moves over the chart again.
        if (chart::ChartMarker* hover = f.TrendChart().marker(QStringLiteral("X"))) {
            hover->setShown(false);
            hover->setValue(chart::Hole); // nothing shows it again there (a cursor mode, a zoom reset)
        }
        c.TrendChart.reset();
        c.BarChart.reset();
        // The chart member keeps its time labels but not the time step its automatic grid
        // is rounded to: one record is one sample interval, as the time labels set it.
        f.TrendChart().axis(chart::AxisId::X).setTimeUnit(c.Params.SampleInterval > 0 ? double(c.Params.SampleInterval) : 0.0);
        if (f.vaSpread2) {
            f.vaSpread2->RestoreState(c.Grid2State);
            // The readout's widths and font as saved: the rebuild below keeps them.
            KeepReadoutLook(f);
        }
        const QChar sep = d.vaSpread1.decimalSeparator();
        d.vaSpread1 = std::move(c.Grid1);
        d.vaSpread1.setDecimalSeparator(sep);

        c.Params.PutBack(d, decimalSep());
        d.ChannelTable = c.Channels;
        ScrollTM::ValueKindsFromFormats(d);
        // Each channel's form as the view keeps it; a view of an older build keeps none, and its
        // channels take theirs from the pens that show them as they are and from their values.
        if (!c.HasChannelForms) {
            ScrollTM::ChannelFormatsFromPens(d);
            ScrollTM::ChannelFormsFromValues(d);
        }
        // Each pen carries the alarm states of the channel it draws.
        if (ScrollTM::PensDrawOwnChannels(d)) {
            const int32_t levels = G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4;
            recorder::BuildAlarmStatesFor(d.vaSpread1, d.ChannelCount, d.RecordCount, levels, d.AlarmStates, {});
        } else {
            ScrollTM::BuildPenAlarmStates(d);
        }
        d.ChartSetup.AlarmPointStyle = c.AlarmStyle;
        if (c.Circular()) {
            if (c.HasCircularData) {
                d.PolarData = std::move(c.Polar);
            } else {
                // Without its values the circular view opens with holes, and says so at the end.
                d.PolarData.Allocate(d.ChannelCount, d.TurnCount);
                std::fill(d.PolarData.Values.begin(), d.PolarData.Values.end(), chart::Hole);
                complete = false;
            }
        } else {
            d.PolarData.Free();
        }
        putViewState(f, c.View);
        d.ShowAlarmPoints = c.TrendHasPointStyles ? -1 : 0;
        d.FileListType = kSavedViewType;
        f.RestoreTrendStyle();
        // The scales and Y axes of the window's multi-scale backup. In circular display the
        // chart member's revolution stays as saved: the scales would give the series back
        // their whole records.
        if (f.DisplayMode() != 2) {
            // The scale set-up rebuilds the auxiliary series: the calculated lines come back
            // as the chart member holds them.
            // The value-label format of the Y axes is the view's too (the scale set-up would
            // put the plain numbers back), while the axes stay in the view's scale type.
            const etc::CalcLineSnapshot lines = etc::TakeCalcLineSnapshot(d, f.TrendChart());
            const CursorLines cursors = CursorLines::of(d, f.TrendChart());
            struct LabelFormat {
                chart::AxisId axis;
                QString number;
                int kind;
            };
            std::vector<LabelFormat> formats;
            for (chart::AxisId a : {chart::AxisId::Y, chart::AxisId::Y2})
                formats.push_back({a, f.TrendChart().axis(a).numberFormat(), f.TrendChart().axis(a).formatKind()});
            // A view keeps no title of its single axis: the one its double or multi scale gave
            // the axis is its channel's, and goes when the axis is back to one scale (a change
            // of the scale type, the scales of the window's backup, the next load after "Close
            // the files shown"), as it goes for a file loaded in those scales.
            {
                const QString title = f.TrendChart().axis(chart::AxisId::Y).title();
                const int16_t channel = d.YAxisChannel[1];
                if (d.YAxisMode != 0 && channel >= 1 && channel <= d.ChannelCount
                    && title == yaxes::ScaleTitle(d.ChannelTable[channel])) {
                    d.YTitleFromScale = true;
                    d.ScaleYTitle = title;
                    d.SingleYTitle.clear();
                }
            }
            // A view that carries its multi-scale table comes back in the scale type it was
            // saved in; an older one takes the window's backup as the loads do.
            const int16_t viewMode = d.YAxisMode;
            if (c.HasScales) {
                putViewScales(w, d, c.Scales);
                chartsetup::ApplyViewScales(w);
            } else {
                chartsetup::ScaleSetAfterLoad(w);
                // Back in single or double scale, the chart member's panel margin and hidden Y
                // axis go as well.
                if (!gone() && d.MultiScaleTable.ScaleType != 2)
                    f.ApplyScaleType();
            }
            if (gone())
                return 0;
            etc::RestoreCalcLineSnapshot(d, f.TrendChart(), lines);
            cursors.putBack(d, f.TrendChart());
            if (d.YAxisMode == viewMode)
                for (const LabelFormat& l : formats) {
                    f.TrendChart().axis(l.axis).setNumberFormat(l.number);
                    f.TrendChart().axis(l.axis).setFormatKind(l.kind);
                }
        }
        else if (c.HasScales) {
            // Circular display keeps its series; the table and its panel come back.
            putViewScales(w, d, c.Scales);
            f.ApplyScaleType();
        }
        if (gone())
            return 0;
        etc::UnloadGroupForms(w, 0);
        etc::ShowTrendControls(f);
        f.SetCursorButtonStates();
        f.SetCursorButtonImages();
        f.Form_Resize();
        // The scale set-up above made the time labels for the chart as it stood then (the
        // window's backed-up size and readout not yet applied): made again for the chart as
        // shown, as after a load, so they stand on the time grid the chart draws. The circular
        // display keeps the revolution's labels as saved.
        if (f.TrendChart().chartType() != chart::Polar)
            f.X_AxisSet(1);
        // Laid out first: the time labels are spaced by the chart's size.
        showInSessionForms(f);
        d.ScrollScale = int16_t(std::min<int32_t>(d.RecordCount, 32767));
        d.DisplayRecordCount = d.RecordCount;
        if (marksHeld.release() && frmScrollTime::Hooks().RefreshAlarmMarks)
            frmScrollTime::Hooks().RefreshAlarmMarks(f);
        if (gone())
            return 0;
    }
    busy.hide();
    if (gone())
        return 0;
    if (!complete) {
        warnFailed(path, etc::GetMessageText(kViewNoCircularText));
        if (!gone())
            f.activateWindow();
        return 0;
    }
    placeTitleAndFocus(f);
    return -1;
}

} // namespace

void InstallSavedViews()
{
    ToolWindows().SaveOrLoadView = [](frmScrollTime& f, int mode, const QString& path,
                                      const std::function<void()>& accepted) {
        f.SaveOrLoadView(int16_t(mode), path, accepted);
    };
    TrendLoaders::Loaders().OpenSavedView = [](int w, const QString& path) {
        QPointer<frmScrollTime> f = TrendWindows(w);
        if (!f)
            return;
        const QString file = path.isEmpty() ? f->Data().FileListNames.value(0) : path;
        f->SaveOrLoadView(1, file);
        // A view handed over or dropped names its window as the open command does: by the view.
        if (f && !f->Going() && f->Data().RecordCount > 0 && f->Data().Caption.isEmpty()) {
            G.Windows[w].WindowFileName = QFileInfo(file).fileName();
            f->SetCaption(G.Windows[w].WindowFileName);
        }
    };
    frmScrollTime::Hooks().CheckZipLibraries = [](frmScrollTime& f) { f.CheckZipLibraries(); };
}

} // namespace ScrollTM

void frmScrollTime::CheckZipLibraries()
{
    ZipLibrariesFound = platform::zip::LibraryVersion().isEmpty() ? 0 : -1;
}

int16_t frmScrollTime::SaveOrLoadView(int16_t mode, const QString& path, const std::function<void()>& accepted)
{
    using namespace ScrollTM;
    QPointer<frmScrollTime> self(this);
    // Nothing may leave a command: a failure is the saved view's own message.
    try {
        QString file = path;
        if (mode == 0 || file.isEmpty()) {
            platform::FileDialogRequest r;
            r.kind = mode == 0 ? platform::FileDialogRequest::Kind::Save : platform::FileDialogRequest::Kind::Open;
            r.filter = QStringLiteral("(*.vdb)");
            const QStringList chosen = platform::runFileDialog(this, r);
            if (!self || Going())
                return 0;
            if (chosen.isEmpty())
                return -1; // cancelled: nothing written or changed
            file = chosen.first();
        }
        return mode == 0 ? saveView(*this, file) : openView(*this, file, accepted);
    } catch (const std::exception&) {
        if (self)
            warnFailed(path);
        return 0;
    }
}
