#include "trend/window/markerlabels.h"

#include "alarmaudit/ztfevents.h"
#include "platform/chart/chart2d.h"
#include "common/TextTable.h"

namespace commentlabels {

int AddMarkerLabels(chart::Chart2D& trend, const TextTable& markerGrid, const CommentContext& ctx)
{
    const std::vector<ztfevents::CommentMark> marks = ztfevents::MarkersToComments(markerGrid, ctx.time);
    if (marks.empty())
        return 0;
    // Labels do not move the Y range: read it once instead of laying the chart out per marker.
    const chart::ChartAxis& ax = trend.axis(chart::AxisId::Y);
    const double lo = ax.min(), hi = ax.max();
    chart::ChartBatch batch(trend);
    for (const ztfevents::CommentMark& m : marks) {
        const double Y = ctx.hasMarks ? m.level : ((100.0 - m.level) * lo + double(m.level) * hi) / 100.0;
        AddCommentLabelAt(trend, m.index, Y, m.text, ctx);
    }
    return int(marks.size());
}

} // namespace commentlabels
