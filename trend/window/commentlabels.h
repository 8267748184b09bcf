#pragma once
// Labels of the trend chart found by name: comment labels (a "pos" mark and its "Message" text
// box at a record), the title line "Title", and the bar chart's readout "OnBar". Core only: the
// window passes its chart and the few values of its own that these need.
#include "recorder/time/timebase.h"

#include <QString>
#include <cstdint>

namespace chart {
class Chart2D;
}

namespace commentlabels {

inline const QString kMessageName = QStringLiteral("Message");
inline const QString kMarkName = QStringLiteral("pos");
inline const QString kTitleName = QStringLiteral("Title");
inline const QString kBarValueName = QStringLiteral("OnBar");
inline const QString kDroppedName = QStringLiteral("Dropped");

// What a comment label takes from its window.
struct CommentContext {
    bool hasMarks = false;     // the file carries recorder marks: y is already on the 0..100 range
    etc::SampleTimeBase time;  // the window's interval and start, for the record's time of day
    int langIndex = 1;         // 0 (Japanese) marks the point with a triangle, others with "V"
    QString fontName;
};

// The record's time of day as "hh:nn" (two digits each, the locale's time separator).
QString RecordClockText(int32_t x, const etc::SampleTimeBase& time);

// Adds one comment label at record x (0-based) and height y (percent of the Y range, 0 at the
// bottom): the mark "pos" centred on the point and the framed text "hh:nn text" to its right.
void AddCommentLabel(chart::Chart2D& trend, int32_t x, int32_t y, const QString& text, const CommentContext& ctx);
// The data Y of height y: y itself on a file with marks, else y percent of the Y axis's range.
double CommentY(const chart::Chart2D& trend, int32_t y, bool hasMarks);
// The pair at data Y (already converted), for callers that add many at once.
void AddCommentLabelAt(chart::Chart2D& trend, int32_t x, double Y, const QString& text, const CommentContext& ctx);

// Keeps the comment texts inside the chart area: a text box stands right of its point unless it
// would cross the chart area's right edge, then left; it returns right when there is room again.
// Labels without a laid-out box keep their anchor.
void FitMessageLabels(chart::Chart2D& trend);

// True when the chart has a label of that name.
bool HasLabel(const chart::Chart2D& c, const QString& name);
inline bool HasTitleLabel(const chart::Chart2D& trend) { return HasLabel(trend, kTitleName); }
inline bool HasBarValueLabel(const chart::Chart2D& bar) { return HasLabel(bar, kBarValueName); }

// Adds the title label: empty text, framed, pale cyan, hidden until it is placed with a text.
// Every call adds one.
void TitleLabelSet(chart::Chart2D& trend, const QString& fontName);

// Where the title label goes: the middle of the chart at the top of the plot area; in circular
// display at the chart area's left edge plus its own width; with the multi-scale panel at half
// the title height below the chart area's top. Creates the label when it is missing.
struct TitlePlacement {
    bool multiScale = false; // scale type 2
    int32_t titleHeight = 0; // pixels, as the multi-scale panel stored it
    QString fontName;
};
void PlaceTitleLabel(chart::Chart2D& trend, const TitlePlacement& p);

} // namespace commentlabels
