/*
 * Binds the chart set-up, which works through a context of data, chart and host, to a live trend
 * window. A WindowSetup builds that context, and its host forwards the steps to the window, its
 * controls or optional hooks. The entries by window number look the window up first and do nothing
 * when it is not open. The channel list lives in the window data: SyncComboBox copies it to the
 * combo box, and a user's choice is written back before the click step runs. InstallChartSetup
 * must run before windows are created, or their combos stay unconnected.
 */
#include "trend/window/ui/chartsetup_window.h"

#include "platform/chart/chart2d.h"
#include "platform/chart/chartpool.h"
#include "recorder/loaders/hiddengrid.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "common/ui/frmSplash.h"
#include "common/ui/windows.h"
#include "platform/seams.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/penstore.h"
#include "trend/window/trendbackup.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/ui/ztfload.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <cmath>
#include <exception>

namespace chartsetup {

namespace {

// Values of a load cut by the scales of the window's stored multi-scale table.
constexpr int kValuesBeyondScalesText = 3204;

// Keeps a reference to the window and so must not outlive it; WindowSetup owns the host for as
// long as the context is in use.
class WindowHost : public ChartSetupHost {
public:
    explicit WindowHost(frmScrollTime& f) : f_(f) {}

    void SetProgress(int v) override
    {
        // The slot may be empty or hold another kind of window; the cast then gives null and the
        // progress value is dropped.
        if (auto* p = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(f_.WindowNo())].data()))
            if (p->ProgressBar1)
                p->ProgressBar1->setValue(v);
    }
    bool PollLoadCancel() override { return f_.PollLoadCancel() == -1; }
    void YieldOnce() override { platform::EventPump().pump(); }
    bool ReadMultiScale(MultiScaleBackupRecord& r) override
    {
        // Starts as a failure, so a read that leaves it untouched counts as failed; 0 means
        // success.
        short result = 1;
        etc::ReadMultiScale(f_.WindowNo(), r, result);
        return result == 0;
    }
    bool AlarmStateSet() override
    {
        TrendWindowData& d = f_.Data();
        const int32_t levels = G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4;
        // During a load the build keeps the events coming and can be abandoned; at other times
        // (a command's rebuild) it runs through without letting other commands in.
        bool abandoned = false;
        // Stays empty outside a load, so the build is handed no callback to poll.
        std::function<bool()> keepGoing;
        if (d.LoadIdle == 0)
            keepGoing = [&] {
                // Once a poll has returned -1 the flag stays set and no further poll is made, so a
                // cancel seen in one call still holds in the next.
                abandoned = abandoned || f_.PollLoadCancel() == -1;
                return !abandoned;
            };
        // Results the load worked out ahead are handed in along with the grid, so the build is
        // needed only when there are none to take.
        recorder::TakeAlarmStatesOrBuild(d.PreparedAlarmStates, d.vaSpread1, d.ChannelCount, d.RecordCount, levels,
                                         d.AlarmStates, keepGoing, [](int n, const std::function<void(int)>& work) {
                                             chart::parallelFor(n, chart::drawingThreads(), work);
                                         });
        // Outside a load nothing sets the flag, so the answer is then true.
        return !abandoned;
    }
    void RefreshAlarmMarks() override { call(WindowHooks().RefreshAlarmMarks); }
    void X_AxisSet(int16_t flag) override { f_.X_AxisSet(flag); }
    void ResetTimeScroll() override
    {
        // A new range can move the bar's value, which would otherwise signal a scroll in the
        // middle of the set-up.
        QSignalBlocker block(f_.scrGraph);
        // A ScrollScale of 0, as an emptied window has, gives the range 1 to 1 instead of an end
        // below its start.
        f_.scrGraph->setRange(1, std::max<int>(1, f_.Data().ScrollScale));
    }
    void MakerGraphSet() override { call(WindowHooks().MakerGraphSet); }
    void SetZoom(int16_t level) override { f_.SetZoom(level); }
    void ClearRubberBand() override
    {
        f_.TrendChart().clearBand();
        call(WindowHooks().ClearRubberBand);
    }
    void OnBarLabelSet() override { call(WindowHooks().OnBarLabelSet); }
    void ResetTrendWindow() override { etc::ResetTrendWindow(f_); }
    void SetCaption(const QString& t) override { f_.SetCaption(t); }
    void PlaceCommentStrip() override
    {
        const QScreen* s = f_.screen() ? f_.screen() : QGuiApplication::primaryScreen();
        // An inch has 1440 twips: at 96 dots per inch that makes 15 a pixel, so 300 twips become
        // 20 pixels.
        const double tpp = s ? 1440.0 / s->logicalDotsPerInchX() : 15.0; // twips a pixel
        auto px = [&](double twips) { return int(std::nearbyint(twips / tpp)); };
        CommentStrip strip;
        strip.CommentWidth = int32_t(f_.Commentset->width() * tpp);
        strip.DateLeft = int32_t(f_.lblDateTemp->x() * tpp);
        // The strip is worked out in twips, so pixel sizes go in multiplied and the results come
        // back through px. The qualified name reaches the free function; the bare name would find
        // this member.
        chartsetup::PlaceCommentStrip(strip, int32_t(f_.Client->width() * tpp), int32_t(f_.Toolbar2->y() * tpp),
                          int32_t(f_.Toolbar2->height() * tpp));
        f_.Commentset->setGeometry(px(strip.CommentLeft), px(strip.CommentTop), px(strip.CommentWidth),
                                   f_.Commentset->height());
        f_.lblDateTemp->setGeometry(px(strip.DateLeft), px(strip.DateTop), px(strip.DateWidth),
                                    f_.lblDateTemp->height());
    }
    void LockCommentButton() override { call(WindowHooks().LockCommentButton); }
    void SetHelpContext(int id) override { f_.setProperty("helpContext", id); }
    void StretchMarkerLines() override { etc::StretchMarkerLines(f_.TrendChart(), f_.Data().ChannelCount); }
    void Form_Resize() override { f_.Form_Resize(); }
    void DisplayModeSet() override { call(WindowHooks().DisplayModeSet); }
    void MultiScaleDisp(int16_t swapped) override
    {
        if (WindowHooks().MultiScaleDisp)
            WindowHooks().MultiScaleDisp(f_, swapped);
    }
    void ComboChanged() override { SyncComboBox(f_); }
    void TellValuesBeyondScales(const QStringList& pens) override
    {
        // The window's file is named: several windows may load at once.
        const QString name = G.Windows[f_.WindowNo()].WindowFileName;
        ScrollTM::WorkMessage(&f_, Message::MsgWarning,
                              Common::GetLangText(kValuesBeyondScalesText) + u'\n' + pens.join(QStringLiteral(", "))
                                  + (name.isEmpty() ? QString() : u'\n' + name));
    }

private:
    void call(const std::function<void(frmScrollTime&)>& step)
    {
        // An empty std::function throws when called, so a step that nobody has provided is skipped
        // here.
        if (step)
            step(f_);
    }
    frmScrollTime& f_;
};

// Runs fn with the set-up context of window w and passes on its result. For a window that is not
// open fn is not run and the result is a zero value, or nothing for a void fn.
template <class Fn>
auto withWindow(int16_t w, Fn fn) -> decltype(fn(std::declval<const ChartSetupContext&>()))
{
    using R = decltype(fn(std::declval<const ChartSetupContext&>()));
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(w);
    if (!f) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    // The context belongs to s and ends with it, so fn may use it during the call but must not
    // keep it.
    WindowSetup s(*f);
    return fn(s.context());
}

void connectCombo(frmScrollTime& f)
{
    // The activated signal comes from a user's choice and not from setCurrentIndex. With f as the
    // context object the connection ends when the window is destroyed, so the captured reference
    // cannot be used after that.
    QObject::connect(f.Combo1, &QComboBox::activated, &f, [&f](int index) {
        try {
            // Stored first, because the click step below receives the context and not the index.
            f.Data().ChartSetup.Combo.ListIndex = index;
            WindowSetup s(f);
            chartsetup::Combo1_Click(s.context());
        } catch (const std::exception&) {
            // A choice that cannot be shown leaves the chart as it was.
        }
    });
}

} // namespace

// Fills the context with plain pointers into the window and to the host. It is therefore valid
// only while both this object and the window exist.
WindowSetup::WindowSetup(frmScrollTime& f) : host_(std::make_unique<WindowHost>(f))
{
    c_.w = f.WindowNo();
    c_.D = &f.Data();
    c_.Trend = &f.TrendChart();
    c_.Host = host_.get();
}

WindowSetup::~WindowSetup() = default;

// One set of hooks serves all windows, and each step is passed the window it is to act on. The
// reference lets other parts fill the steps in.
SetupWindowHooks& WindowHooks()
{
    static SetupWindowHooks h;
    return h;
}

void SyncComboBox(frmScrollTime& f)
{
    const ChannelCombo& combo = f.Data().ChartSetup.Combo;
    // Clearing and refilling the box changes its current index several times; without the blocker,
    // listeners would see those passing states.
    QSignalBlocker block(f.Combo1);
    f.Combo1->clear();
    for (int i = 0; i < combo.Count(); ++i)
        f.Combo1->addItem(combo.Texts[i], int(combo.ItemData[size_t(i)]));
    // The stored choice can be set only after the items exist; an index of -1 shows no entry.
    f.Combo1->setCurrentIndex(combo.ListIndex);
}

// A second call would wrap the window-created hook again, and every later window would then handle
// each combo choice twice.
void InstallChartSetup()
{
    ScrollTM::PostLoadHooks& ztf = ScrollTM::PostLoadSteps();
    ztf.ChartDataSet = [](int16_t w) { return chartsetup::ChartDataSet(w); };
    ztf.FillScalesFromData = [](int16_t w) { chartsetup::AutoScaleRange(w); };
    ztf.ApplySavedScales = [](int16_t w) {
        withWindow(w, [](const ChartSetupContext& c) { yaxes::ApplySavedScales(c); });
    };
    ScrollTM::BinaryFinishHooks& bin = ScrollTM::BinaryFinish();
    // The set-up reports success as -1. A window that is not open gives 0, so the loader sees it
    // as refused.
    bin.ChartDataSet = [](frmScrollTime& f) { return chartsetup::ChartDataSet(f.WindowNo()) == -1; };
    bin.AutoScaleRanges = [](frmScrollTime& f) { chartsetup::AutoScaleRange(f.WindowNo()); };
    bin.SetUpYAxesAfterLoad = [](frmScrollTime& f) { chartsetup::ScaleSetAfterLoad(f.WindowNo()); };
    trend::ApplyZoomYRangeStep() = [](frmScrollTime& f, double a, double b, int level) {
        chartsetup::ApplyZoomYRange(f.WindowNo(), a, b, int16_t(level));
    };
    TrendWindowHooks& wh = frmScrollTime::Hooks();
    // The hook set earlier is copied into the new one and runs first, so installing this step does
    // not displace it.
    auto before = wh.WindowCreated;
    wh.WindowCreated = [before](frmScrollTime& f) {
        if (before)
            before(f);
        connectCombo(f);
    };
}

int16_t ChartDataSet(int16_t w)
{
    // The context argument selects the overload that does the work; passing w here would call this
    // function again.
    return withWindow(w, [](const ChartSetupContext& c) { return chartsetup::ChartDataSet(c); });
}
void AutoScaleRange(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { yaxes::AutoScaleRange(c); });
}
void ScaleSetAfterLoad(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { yaxes::ScaleSetAfterLoad(c); });
}
void ApplyViewScales(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { yaxes::ApplyViewScales(c); });
}
void ChannelComboSet(int16_t w, int listIndex)
{
    withWindow(w, [listIndex](const ChartSetupContext& c) { chartsetup::ChannelComboSet(c, listIndex); });
}
void SeriesLabelSet(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { chartsetup::SeriesLabelSet(c); });
}
void SetLegendTexts(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { chartsetup::SetLegendTexts(c); });
}
void Combo1_Click(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { chartsetup::Combo1_Click(c); });
}
void KeepChannelChoice(int16_t w)
{
    withWindow(w, [](const ChartSetupContext& c) { chartsetup::KeepChannelChoice(c); });
}
void ApplyZoomYRange(int16_t w, double a, double b, int16_t level)
{
    // The values are captured by copy and used before the call returns, as withWindow runs the
    // lambda at once.
    withWindow(w, [=](const ChartSetupContext& c) { chartsetup::ApplyZoomYRange(c, a, b, level); });
}
void Y_AxisSet(int16_t w, int16_t No, int16_t chno, int16_t Yaxis)
{
    withWindow(w, [=](const ChartSetupContext& c) { yaxes::Y_AxisSet(c, No, chno, Yaxis); });
}
void Y_Axis_Mode_change(int16_t w, int16_t mode, int16_t Maxch)
{
    withWindow(w, [=](const ChartSetupContext& c) { yaxes::Y_Axis_Mode_change(c, mode, Maxch); });
}

} // namespace chartsetup
