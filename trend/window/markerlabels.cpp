#include "trend/window/markerlabels.h"

#include "alarmaudit/ztfevents.h"
#include "platform/chart/chart2d.h"
#include "shell/TextTable.h"

namespace commentlabels {

int AddMarkerLabels(chart::Chart2D& trend, const TextTable& markerGrid, const CommentContext& ctx)
{
    const std::vector<ztfevents::CommentMark> marks = ztfevents::MarkersToComments(markerGrid, ctx.time);
    for (const ztfevents::CommentMark& m : marks)
        AddCommentLabel(trend, m.index, m.level, m.text, ctx);
    return int(marks.size());
}

} // namespace commentlabels
