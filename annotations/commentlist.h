#pragma once
// What the comment list of a trend window does to the comment labels of one chart ("Message"
// comments with their "pos" marks, "Dropped" texts): the rows it lists, the label a row still
// stands for, the highlight that gives a label its own colour back, the step box, the arrow
// moves and the deletes. Core only (no widgets): the window frmCommentMove shows the rows and
// calls these; the data list reads its rows through commentlabels::CommentRows instead.
#include "platform/chart/chartparts.h"
#include "recorder/time/timebase.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

namespace chart {
class Chart2D;
class ChartLabel;
}

namespace commentlist {

inline constexpr int64_t kStepMin = 1, kStepMax = 200;
inline constexpr int kRevolution = 360;

// What the list takes of its trend window.
struct ListContext {
    etc::SampleTimeBase time;
    int32_t turn = 1;       // the revolution shown in circular display (CurrentTurn)
    int channelCount = 0;   // the bound of a "Dropped" label's series on the trend chart
    bool barChart = false;  // the listed chart is the bar chart
};

enum class Kind { None, Message, Dropped };
Kind KindOf(const chart::ChartLabel& l);

// One grid row: row r of the list is label r of the chart. A label that is not listed gives a
// row of kind None (hidden in the window).
struct Row {
    int labelIndex = 0;
    Kind kind = Kind::None;
    double position = 0; // sample position: a "Message"'s x, a "Dropped"'s point - 1
    bool shown = false;
    QString time;        // trend chart: date and time of the record; bar chart: "No<p>-A" / "-B"
    QString text;        // the label's text without its leading "hh:nn" word
    double value = 0;    // a "Message"'s Y, a "Dropped"'s series
    chart::ChartFont font;
    QColor color;        // the label's own text colour
    bool listed() const { return kind != Kind::None; }
};

// Rows of every label of the chart, in label order. On the bar chart only "Dropped" labels are
// listed.
std::vector<Row> BuildRows(chart::Chart2D& c, const ListContext& ctx);

// Whole record of a sample position: rounded half to even (0 when not a finite number); in
// circular display 360 counts as 0 and the revolution shown is added.
int64_t RecordOfPosition(double position, bool circular, int32_t turn);
// The bar chart's row text of a "Dropped" label: "No" point "-A" on series 1, else "-B".
QString BarPointText(int series, int point);
// The text rule: a text whose first word is `clock` and that has further words shows only the
// rest; any other text shows whole.
QString TextWithoutClock(const QString& text, const QString& clock);

// A number as the list's cells show it: up to 12 digits in the user's locale, no grouping.
QString CellNumber(double v);

// k when label k exists and is a "Message" or "Dropped" label; else 0.
int LabelIndexOf(chart::Chart2D& c, int k);
// The "pos" mark of "Message" label k: k - 1 when that label is named "pos" and stands at the
// same x; else 0.
int MarkOf(chart::Chart2D& c, int k);

// At most one label (with its mark) is highlighted red; taking the highlight off, or moving it,
// gives the label its own colours back, whatever else changed on the chart meanwhile.
class Highlight {
public:
    void Set(chart::Chart2D& c, int k);
    void Clear(chart::Chart2D& c);
    bool Active() const { return label_.label != nullptr; }
    int LabelIndex(chart::Chart2D& c) const; // 0 when none or gone
    static QColor Red() { return QColor(255, 0, 0); }

private:
    struct Saved {
        const chart::ChartLabel* label = nullptr;
        QColor color;
        int index = 0; // where the label was: looked at first
    };
    Saved label_, mark_;
    static int find(chart::Chart2D& c, const chart::ChartLabel* l, int hint);
    void restore(chart::Chart2D& c, Saved& s);
};

// The step box: the corrected text of a change ("" stays ""), and the step the arrows read.
// Numbers are read in 64 bits; a half goes to the even neighbour.
QString CorrectStepText(const QString& text);
int64_t ReadStep(const QString& text);

// Direction of arrow button 0 (right), 1 (left), 2 (up) or 3 (down) on the chart's state.
enum class Direction { None, Up, Down };
Direction ArrowDirection(const chart::Chart2D& c, int button);
// Which arrow buttons the list shows: up and down, or right and left on swapped axes.
bool ShowsUpDown(const chart::Chart2D& c);

// Moves label k by `step`: a "Message" by (max - min) x step / 100 of axis Y within the axis,
// its mark alike; a "Dropped" by step series within 1 and the bound. False when nothing moved.
bool MoveLabel(chart::Chart2D& c, int k, Direction d, int64_t step, const ListContext& ctx);
// After a move (or a click without a direction): label k's text becomes its record's "hh:nn"
// (none on the bar chart), a blank and the row's text; the row as it then reads, its time the
// date and time text of the record (bar chart: "No<p>-A" / "-B").
Row RowAfterMove(chart::Chart2D& c, int k, const QString& rowText, const ListContext& ctx);

// A position typed for label k: a "Message" is held within axis Y (returns the value kept), a
// "Dropped" goes to the series rounded from it within 1 and the bound (returns the series).
double SetPosition(chart::Chart2D& c, int k, double v, const ListContext& ctx);
// The series bound of a "Dropped" label on the chart (at least 1).
int SeriesBound(const chart::Chart2D& c, const ListContext& ctx);

// Shows or hides label k with its mark.
void SetShown(chart::Chart2D& c, int k, bool shown);

// Removes every "Message" label with its mark and every "Dropped" label; the others stay.
// Returns the number of labels removed.
int DeleteAllComments(chart::Chart2D& c);
// Removes label k with its mark; false when k is no comment label.
bool DeleteComment(chart::Chart2D& c, int k);

} // namespace commentlist
