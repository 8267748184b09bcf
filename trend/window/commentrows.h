#pragma once
// The comment rows of a trend chart as the comment list shows them: one row per "Message" or
// "Dropped" label, in label order, with the date and time of its record and its text without
// the leading time word. Reads the chart only; the comment list window and the data list's
// exports both take their rows from here.
#include "recorder/time/timebase.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace chart {
class Chart2D;
}

namespace commentlabels {

struct CommentRow {
    int labelIndex = 0; // 1-based index in the chart's label collection
    int32_t sample = 0; // the row's sample position
    QString time;       // date text, a blank, the time as hh:nn:ss
    QString text;       // the label's text without its leading "hh:nn" word
};

// turn: CurrentTurn of the window (circular display adds (turn - 1) x 360 to the position).
std::vector<CommentRow> CommentRows(const chart::Chart2D& trend, const etc::SampleTimeBase& time, int32_t turn);

} // namespace commentlabels
