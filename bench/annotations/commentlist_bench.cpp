// Comment list figures on a trend window offscreen with 10,000 comment labels (5,000 messages
// with their marks and 5,000 dropped texts, 15,000 chart labels): the list built, a row click
// and an arrow move each with the chart's repaint, and batch hide and show with the repaints
// they cause. Aims: the build under 200 ms; a click or a move under 16 ms; batch show or hide
// under 100 ms with one repaint. Floors from the same run: the row query alone for the build,
// one chart repaint for the click and the move. Prints its own figures.
#include "bench/common/benchsupport.h"
#include "bench/common/benchtrend.h"

#include "annotations/ui/frmCommentMove.h"
#include "common/globals.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/commentlabels.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstdio>

using Clock = BenchClock;

namespace {

constexpr int kChannels = 10, kRecords = 20000, kComments = 5000, kDropped = 5000;

void fill(frmScrollTime& f)
{
    benchFillTextSines(f, kChannels, kRecords);
    TrendWindowData& d = f.Data();
    chart::Chart2D& t = f.TrendChart();
    chart::ChartBatch batch(t);
    commentlabels::CommentContext ctx;
    ctx.hasMarks = true;
    ctx.time = {d.SampleInterval, d.StartTime, d.StartMsec};
    for (int i = 0; i < kComments; ++i)
        commentlabels::AddCommentLabelAt(t, i * (kRecords / kComments), 20 + i % 60, QStringLiteral("comment %1").arg(i), ctx);
    for (int i = 0; i < kDropped; ++i) {
        chart::ChartLabel& l = t.addLabel(commentlabels::kDroppedName);
        l.setAttachMethod(chart::AttachDataIndex);
        l.setAttachSeries(1 + i % kChannels);
        l.setAttachPoint(1 + i * (kRecords / kDropped) + 2);
        l.setText(QStringLiteral("00:00 dropped %1").arg(i));
        l.setForeground(QColor(0, 0, 200));
    }
}

// Runs `f` and lets the windows repaint; the milliseconds of both, and of `f` alone in `alone`.
template <class F> double timed(F&& f, double* alone = nullptr)
{
    const auto t0 = Clock::now();
    f();
    if (alone)
        *alone = std::max(*alone, msSince(t0));
    QApplication::processEvents();
    return msSince(t0);
}

} // namespace

int main(int argc, char** argv)
{
    BenchTrendApp start(argc, argv, {commentmove::InstallCommentList});

    frmScrollTime* f = &benchShownWindow(1, {1400, 900});
    fill(*f);
    etc::ShowTrendControls(*f);
    chart::Chart2D& t = f->TrendChart();
    QApplication::processEvents();

    // Floors: the row query alone; one repaint of the chart with all its labels.
    double queryFloor = 1e9, repaintFloor = 1e9;
    commentlist::ListContext ctx;
    ctx.time = {1000, 45000, 0};
    ctx.channelCount = kChannels;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        const std::vector<commentlist::Row> rows = commentlist::BuildRows(t, ctx);
        queryFloor = std::min(queryFloor, msSince(t0));
        repaintFloor = std::min(repaintFloor, timed([&] { t.refresh(); }));
    }

    G.CurrentGroupNo = 1;
    frmCommentMove* list = nullptr;
    const double open = timed([&] {
        list = new frmCommentMove();
        list->show();
    });
    double build = 1e9;
    for (int i = 0; i < 3; ++i)
        build = std::min(build, timed([&] { list->BuildCommentList(); }));

    platform::GridView& v = *list->vaSpread2;
    const int rows = v.grid()->MaxRows();
    double click = 0, move = 0, clickAlone = 0, moveAlone = 0;
    for (int i = 0; i < 20; ++i) {
        const int r = 2 + (i * 7919) % (rows - 2);
        const int row = v.RowHidden(r) ? r + 1 : r;
        v.SetActiveCell(frmCommentMove::ColText, row);
        click = std::max(click, timed([&] { list->vaSpread2_Click(frmCommentMove::ColText, row); }, &clickAlone));
        move = std::max(move, timed([&] { list->cmdUpDown_Click(i % 2 == 0 ? 2 : 3); }, &moveAlone));
    }

    const long long before = t.renderCount();
    const double hide = timed([&] { list->cmdIkkatuOff_Click(); });
    const long long hideRepaints = t.renderCount() - before;
    const double show = timed([&] { list->cmdIkkatuOn_Click(); });
    const long long showRepaints = t.renderCount() - before - hideRepaints;

    std::printf("%d comment labels (%d chart labels): list built %.1f ms (aim < 200 ms; row query floor %.1f ms; "
                "window opened %.1f ms)\n",
                kComments + kDropped, t.labelCount(), build, queryFloor, open);
    std::printf("row click worst %.1f ms (handler %.1f ms), arrow move worst %.1f ms (handler %.1f ms) (aim < 16 ms "
                "each; one chart repaint floor %.1f ms)\n",
                click, clickAlone, move, moveAlone, repaintFloor);
    std::printf("batch hide %.1f ms with %lld repaint(s), batch show %.1f ms with %lld repaint(s) (aim < 100 ms, "
                "one repaint)\n",
                hide, hideRepaints, show, showRepaints);
    list->close();
    delete list;
    benchCloseWindow(f);
    return 0;
}
