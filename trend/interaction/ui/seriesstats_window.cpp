/*
 * Carries out series statistics, span copies, calculated lines and alarm marks for a window given
 * by number. Each call looks up the open window and passes its data and trend chart to the
 * function that does the work; without a window, queries give 0 and commands do nothing.
 * Refreshing the alarm marks takes more: it picks a progress display, lets events run during the
 * pass and reports when there are too many marks.
 */
#include "trend/interaction/ui/seriesstats_window.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "platform/seams.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"

#include <QPointer>
#include <QProgressBar>
#include <optional>

namespace etc {

namespace {

constexpr int kTooManyMarksText = 581;

// Host 0: the window's busy window with its bar, no Cancel.
class BusyWindowProgress final : public MarkProgressHost {
public:
    explicit BusyWindowProgress(int16_t w) : w_(w) {}
    void ShowProgress(int32_t maximum) override
    {
        ShowBusyWindow(-1, w_, -1, 0);
        if (QProgressBar* b = bar()) {
            // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows an
            // endless busy animation.
            b->setRange(0, std::max(1, maximum));
            b->setValue(0);
        }
    }
    void SetProgress(int32_t value) override
    {
        // QProgressBar ignores a value beyond its range, so a count past the maximum is cut to it
        // and shows a full bar.
        if (QProgressBar* b = bar())
            b->setValue(std::min(value, b->maximum()));
    }
    void HideProgress() override { ShowBusyWindow(0, w_, 0, 0); }

private:
    // Looked up at each use, since events run during the pass and the progress window may be gone
    // by then; the callers skip a null bar.
    QProgressBar* bar() const
    {
        auto* s = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(w_)].data());
        return s ? s->ProgressBar1 : nullptr;
    }
    int16_t w_;
};

template <class Fn>
auto onWindow(int16_t w, Fn fn, decltype(fn(std::declval<frmScrollTime&>())) none = {})
{
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(w);
    return f ? fn(*f) : none;
}

// Four levels are assumed while the global count is zero or negative.
int32_t levelsInUse() { return G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4; }

} // namespace

// Indexed by host number. Entry 0 is not consulted, because host 0 is the busy window; an empty
// entry means a pass without progress.
std::array<ProgressHostLookup, 4>& MarkProgressHosts()
{
    static std::array<ProgressHostLookup, 4> hosts;
    return hosts;
}

double GetSeriesStatistic(int16_t series, int16_t kind, int16_t w)
{
    return onWindow(w, [&](frmScrollTime& f) { return SeriesStatistic(f.TrendChart(), series, kind); }, 0.0);
}

double GetSpanStatistic(int16_t w, int16_t offset, int16_t kind)
{
    return onWindow(w, [&](frmScrollTime& f) {
        return SpanStatistic(f.TrendChart(), f.Data().ChannelCount, offset, kind);
    }, 0.0);
}

void CopySpanSeries(int32_t positionA, int32_t positionB, int16_t w)
{
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
        CopySpanSeries(f->Data(), f->TrendChart(), positionA, positionB);
}

void UpdateCalcLines(int16_t w)
{
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
        UpdateCalcLines(f->Data(), f->TrendChart());
}

int64_t CountAlarmPoints(frmScrollTime& f, int64_t stopAfter)
{
    return CountAlarmPoints(f.Data(), f.TrendChart(), levelsInUse(), stopAfter);
}

int64_t CountAlarmPoints(int16_t w)
{
    return onWindow(w, [](frmScrollTime& f) { return CountAlarmPoints(f); }, int64_t(0));
}

void RefreshAlarmMarks(frmScrollTime& f, int16_t progressHost)
{
    TrendWindowData& d = f.Data();
    // While the marks are held, the call only notes that a refresh was asked for and draws
    // nothing.
    if (d.AlarmMarksHeld > 0) {
        d.AlarmMarksAsked = true;
        return;
    }
    BusyWindowProgress busy(f.WindowNo());
    AlarmMarkServices s;
    s.Levels = levelsInUse();
    if (progressHost == 0) {
        s.Progress = &busy;
    } else if (progressHost >= 1 && progressHost <= 3) {
        if (const ProgressHostLookup& lookup = MarkProgressHosts()[size_t(progressHost)])
            s.Progress = lookup(f);
    }
    // While the pass lets events run the window's commands, drops and close wait for it: none
    // takes the series or the data from under it.
    std::optional<frmScrollTime::WorkHold> hold;
    platform::EventPump pump;
    // The hold is taken at the first yield, before any event runs, and lasts until this function
    // returns. A pass that never yields never takes it.
    s.Yield = [&] {
        if (!hold)
            hold.emplace(f, frmScrollTime::WorkHold::CommandsKeptOut);
        pump.pump();
    };
    // The window's file is named: several windows may mark their alarms at once.
    s.TooManyMarks = [name = G.Windows[f.WindowNo()].WindowFileName, window = QPointer<frmScrollTime>(&f)] {
        ScrollTM::WorkMessage(window.data(), Message::MsgWarning,
                              Common::GetLangText(kTooManyMarksText) + (name.isEmpty() ? QString() : u'\n' + name));
    };
    RefreshAlarmMarks(f.Data(), f.TrendChart(), s);
}

void RefreshAlarmMarks(int16_t w, int16_t progressHost)
{
    if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(w))
        RefreshAlarmMarks(*f, progressHost);
}

} // namespace etc
