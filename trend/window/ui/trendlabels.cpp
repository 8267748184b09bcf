/*
 * Adapters between the trend windows and the commentlabels functions: a window goes in, its trend
 * or bar chart and the values needed are picked out, and the work is passed on. The two Install
 * functions store lambdas in the hook tables of frmScrollTime and of the ZTF loader, which then
 * run these steps through the hooks. The file-event lambdas fill the event tables of window w;
 * MarkersToLabels later turns the gathered markers into labels on that window's chart.
 */
#include "trend/window/ui/trendlabels.h"

#include "recorder/loaders/ztfevents.h"
#include "common/globals.h"
#include "common/language.h"
#include "trend/window/markerlabels.h"
#include "trend/window/ui/frmScrollTime.h"

namespace ScrollTM {

namespace {

// Built afresh for each call, so the labels take the language, font and sample times in force at
// that moment.
commentlabels::CommentContext contextOf(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    commentlabels::CommentContext ctx;
    // Only -1 counts as having marks; another non-zero value gives false.
    ctx.hasMarks = d.MarkTable.HasMarks == -1;
    ctx.time = {d.SampleInterval, d.StartTime, d.StartMsec};
    ctx.langIndex = LangIndex;
    ctx.fontName = UIFontName;
    return ctx;
}

} // namespace

void AddCommentLabel(frmScrollTime& f, int32_t x, int32_t y, const QString& text)
{
    commentlabels::AddCommentLabel(f.TrendChart(), x, y, text, contextOf(f));
}

int AddMarkerLabels(frmScrollTime& f)
{
    return commentlabels::AddMarkerLabels(f.TrendChart(), TrMdiForm::MessageSet(), contextOf(f));
}

void FitMessageLabels()
{
    // A window that was never opened has no labels to fit: it is not created for this.
    if (frmScrollTime* f = ExistingTrendWindow(G.CurrentGroupNo))
        FitMessageLabels(*f);
}

void FitMessageLabels(frmScrollTime& f)
{
    commentlabels::FitMessageLabels(f.TrendChart());
}

void PlaceTitleLabel(frmScrollTime& f)
{
    const TrendWindowData& d = f.Data();
    commentlabels::PlaceTitleLabel(f.TrendChart(),
                                   {d.MultiScaleTable.ScaleType == 2, d.FileEvents.TitleHeight, UIFontName});
}

void HasTitleLabel(frmScrollTime& f, int16_t& found)
{
    found = commentlabels::HasTitleLabel(f.TrendChart()) ? -1 : 0;
}

void HasBarValueLabel(frmScrollTime& f, int16_t& found)
{
    found = commentlabels::HasBarValueLabel(f.BarChart()) ? -1 : 0;
}

void InstallLabelSteps()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    // The window that is laid out fits its own labels.
    h.FitMessageLabels = [](frmScrollTime& f) { FitMessageLabels(f); };
    h.PlaceTitleLabel = [](frmScrollTime& f) { PlaceTitleLabel(f); };
}

// The lambdas capture nothing: tables and audit records are looked up by window number when a step
// runs.
void InstallFileEventSteps()
{
    recorder::ZtfEventHooks& h = recorder::ZtfEvents();
    h.ClearFileEvents = [](int16_t w) {
        TrendData(w).FileEvents.Tables.ClearFileEvents(TrMdiForm::MessageSet(), G.Windows[w].AuditRecords);
    };
    h.AddMarkers = [](int16_t w, const recorder::ztf::ZtfFile& file, int32_t) {
        TrendData(w).FileEvents.Tables.AddMarkers(file, TrMdiForm::MessageSet());
    };
    h.AddAuditAndAlarms = [](int16_t w, const recorder::ztf::ZtfFile& file, int32_t) {
        TrendData(w).FileEvents.Tables.AddAuditAndAlarms(file, G.Windows[w].AuditRecords);
    };
    // A number without an existing window is passed over, and the label count is dropped.
    h.MarkersToLabels = [](int16_t w) {
        if (frmScrollTime* f = ExistingTrendWindow(w))
            AddMarkerLabels(*f);
    };
}

} // namespace ScrollTM
