/*
 * Lists, moves, edits, highlights and deletes the comment labels of one chart. The label's name
 * decides its kind, and almost every call checks its 1-based index through LabelIndexOf before
 * touching the chart. A "Message" label may have a mark right before it, found by MarkOf, which
 * follows it through moves, hiding, colouring and deletion. The chart holds all state except the
 * colours saved in Highlight. Label indexes shift when labels are removed, so rows built earlier
 * must be built again after a delete.
 */
#include "annotations/commentlist.h"

#include "platform/chart/chart2d.h"
#include "platform/typednumber.h"
#include "recorder/recorderenv.h"
#include "trend/window/commentlabels.h"
#include "trend/window/commentrows.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace commentlist {

namespace {

using commentlabels::kDroppedName;
using commentlabels::kMarkName;
using commentlabels::kMessageName;

bool circular(const chart::Chart2D& c) { return c.chartType() == chart::Polar; }

// Points count from 1 and positions from 0: a dropped text at point 1 has position 0.
double positionOf(const chart::ChartLabel& l, Kind k)
{
    return k == Kind::Message ? l.attachDataX() : double(l.attachPoint()) - 1;
}

// Holds a record number at the 32-bit limits, where a plain cast would wrap to an unrelated
// record.
int32_t toRecord32(int64_t r)
{
    return int32_t(std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A number as the step box and the cells read it: as every number box reads what is typed.
bool readNumber(const QString& text, double& v)
{
    const std::optional<double> typed = platform::ReadTypedNumber(text);
    if (typed)
        v = *typed;
    return typed.has_value();
}

// Leaves time and text empty; they depend on the chart shown, so the caller fills them in after
// this assignment.
Row listedRow(chart::ChartLabel& l, int k, Kind kind)
{
    Row r;
    r.labelIndex = k;
    r.kind = kind;
    r.position = positionOf(l, kind);
    r.shown = l.isShown();
    r.value = kind == Kind::Message ? l.attachDataY() : double(l.attachSeries());
    r.font = l.font();
    r.color = l.foreground();
    return r;
}

} // namespace

Kind KindOf(const chart::ChartLabel& l)
{
    if (l.name() == kMessageName)
        return Kind::Message;
    if (l.name() == kDroppedName)
        return Kind::Dropped;
    return Kind::None;
}

std::vector<Row> BuildRows(chart::Chart2D& c, const ListContext& ctx)
{
    const int n = c.labelCount();
    std::vector<Row> rows(size_t(std::max(n, 0)));
    // Unlisted labels keep a row too, with kind None, so that row k - 1 always belongs to label k.
    for (int k = 1; k <= n; ++k)
        rows[size_t(k - 1)].labelIndex = k;
    if (!ctx.barChart) {
        // The trend chart's rows are those of the comment query the data list reads too.
        for (commentlabels::CommentRow& q : commentlabels::CommentRows(c, ctx.time, ctx.turn)) {
            chart::ChartLabel& l = c.label(q.labelIndex);
            Row& r = rows[size_t(q.labelIndex - 1)];
            r = listedRow(l, q.labelIndex, KindOf(l));
            r.time = std::move(q.time);
            r.text = std::move(q.text);
        }
        return rows;
    }
    // The bar chart lists its dropped texts at their channel and cursor, whole.
    for (int k = 1; k <= n; ++k) {
        chart::ChartLabel& l = c.label(k);
        if (KindOf(l) != Kind::Dropped)
            continue;
        Row& r = rows[size_t(k - 1)];
        r = listedRow(l, k, Kind::Dropped);
        r.time = BarPointText(l.attachSeries(), l.attachPoint());
        r.text = l.text();
    }
    return rows;
}

int64_t RecordOfPosition(double position, bool isCircular, int32_t turn)
{
    // The size test comes before the cast, so huge values and NaN give 0. 2.5 gives 2, 3.5 gives
    // 4.
    int64_t s = std::isfinite(position) && std::fabs(position) < 2e9 ? int64_t(std::nearbyint(position)) : 0;
    if (isCircular) {
        // 360 is the same place on the circle as 0. Position 360 in turn 3 gives 0 + 720 = 720;
        // without this it would give 1080, the first record of turn 4.
        if (s == kRevolution)
            s = 0;
        s += int64_t(turn - 1) * kRevolution;
    }
    return s;
}

QString BarPointText(int series, int point)
{
    return QStringLiteral("No%1-").arg(point) + (series == 1 ? u'A' : u'B');
}

QString TextWithoutClock(const QString& text, const QString& clock)
{
    // With clock "10:20", the text "10:20 pump on" shows as "pump on". "10:20" alone, with or
    // without a blank after it, stays whole, so the cell is not left empty.
    const qsizetype blank = text.indexOf(u' ');
    if (blank > 0 && !clock.isEmpty() && text.left(blank) == clock
        && text.split(u' ', Qt::SkipEmptyParts).size() >= 2)
        return text.mid(blank + 1);
    return text;
}

QString CellNumber(double v)
{
    QString t = QLocale().toString(v, 'g', 12);
    t.remove(QLocale().groupSeparator());
    return t;
}

int LabelIndexOf(chart::Chart2D& c, int k)
{
    // The range is tested first because c.label(k) is called only for an existing label.
    if (k < 1 || k > c.labelCount())
        return 0;
    return KindOf(c.label(k)) == Kind::None ? 0 : k;
}

int MarkOf(chart::Chart2D& c, int k)
{
    // The mark stands just before its message, so label 1 can have none.
    if (k < 2 || k > c.labelCount() || KindOf(c.label(k)) != Kind::Message)
        return 0;
    const chart::ChartLabel& mark = c.label(k - 1);
    // The x values are compared exactly. Moves and position edits here change only Y, which keeps
    // the pair recognisable.
    return mark.name() == kMarkName && mark.attachDataX() == c.label(k).attachDataX() ? k - 1 : 0;
}

// ---------- highlight ----------

int Highlight::find(chart::Chart2D& c, const chart::ChartLabel* l, int hint)
{
    // The saved pointer is only compared with the addresses of the present labels and not
    // dereferenced, so a removed label can be looked for. The hint saves the scan while the
    // indexes have not shifted.
    if (!l)
        return 0;
    if (hint >= 1 && hint <= c.labelCount() && &c.label(hint) == l)
        return hint;
    for (int i = 1; i <= c.labelCount(); ++i)
        if (&c.label(i) == l)
            return i;
    return 0;
}

void Highlight::restore(chart::Chart2D& c, Saved& s)
{
    if (const int i = find(c, s.label, s.index))
        c.label(i).setForeground(s.color);
    // Forgotten even when the label is gone, so a later restore does not look for it again.
    s = Saved{};
}

int Highlight::LabelIndex(chart::Chart2D& c) const { return find(c, label_.label, label_.index); }

void Highlight::Set(chart::Chart2D& c, int k)
{
    // An index outside the chart leaves the present highlight as it is.
    if (k < 1 || k > c.labelCount())
        return;
    chart::ChartLabel& l = c.label(k);
    const int m = MarkOf(c, k);
    // Colours are saved only when the highlight goes to another label. Saving again for the same
    // label would store red as its own colour.
    if (&l != label_.label) {
        // Must come before the new label is saved, since that overwrites the only record of the
        // old label's colours.
        Clear(c);
        label_ = {&l, l.foreground(), k};
        if (m)
            mark_ = {&c.label(m), c.label(m).foreground(), m};
    }
    l.setForeground(Red());
    if (m)
        c.label(m).setForeground(Red());
}

void Highlight::Clear(chart::Chart2D& c)
{
    restore(c, label_);
    restore(c, mark_);
}

// ---------- step box ----------

QString CorrectStepText(const QString& text)
{
    // An empty box is left alone, so that the user can clear it and type a new number.
    if (text.isEmpty())
        return text;
    double v = 0;
    if (!readNumber(text, v))
        return QString::number(kStepMin);
    if (v < double(kStepMin))
        return QString::number(kStepMin);
    if (v > double(kStepMax))
        return QString::number(kStepMax);
    // A number in range comes back as typed: "2.5" stays in the box and ReadStep makes it 2. "0"
    // becomes "1", "500" becomes "200".
    return text;
}

int64_t ReadStep(const QString& text)
{
    // The text is read afresh and may be uncorrected. The inner clamp to 9e18 keeps the cast
    // within 64 bits; the outer one then holds the step at 1 to 200.
    double v = 0;
    if (!readNumber(text, v))
        return kStepMin;
    // The box holds 1..200; a text that got past it is held there too.
    return std::clamp<int64_t>(int64_t(std::nearbyint(std::clamp(v, -9e18, 9e18))), kStepMin, kStepMax);
}

// ---------- arrows ----------

Direction ArrowDirection(const chart::Chart2D& c, int button)
{
    if (circular(c))
        return button == 2 ? Direction::Up : button == 3 ? Direction::Down : Direction::None;
    const bool reversed = c.axis(chart::AxisId::Y).isReversed();
    // On swapped axes the Y axis lies flat, so right and left take the part of up and down. A
    // reversed axis turns the result round: swapped and reversed, button 0 gives Down.
    const int upButton = c.isSwapped() ? 0 : 2, downButton = c.isSwapped() ? 1 : 3;
    if (button == upButton)
        return reversed ? Direction::Down : Direction::Up;
    if (button == downButton)
        return reversed ? Direction::Up : Direction::Down;
    return Direction::None;
}

bool ShowsUpDown(const chart::Chart2D& c) { return circular(c) || !c.isSwapped(); }

int SeriesBound(const chart::Chart2D& c, const ListContext& ctx)
{
    // At least 1 even with no channels, so that the range from 1 to the bound is never empty.
    return std::max(1, ctx.barChart ? c.seriesCount() : ctx.channelCount);
}

bool MoveLabel(chart::Chart2D& c, int k, Direction d, int64_t step, const ListContext& ctx)
{
    if (d == Direction::None || LabelIndexOf(c, k) == 0)
        return false;
    chart::ChartLabel& l = c.label(k);
    if (KindOf(l) == Kind::Message) {
        const chart::ChartAxis& y = c.axis(chart::AxisId::Y);
        const double lo = y.min(), hi = y.max();
        // On an axis from 0 to 50 a step of 10 moves by 5; from 48, Up stops at 50.
        const double delta = (hi - lo) * double(step) / 100.0;
        auto moved = [&](double v) { return d == Direction::Up ? std::min(v + delta, hi) : std::max(v - delta, lo); };
        const int m = MarkOf(c, k);
        l.setAttachDataY(moved(l.attachDataY()));
        // The mark moves from its own height by the same amount, so it may reach the axis end
        // before or after its label.
        if (m)
            c.label(m).setAttachDataY(moved(c.label(m).attachDataY()));
        return true;
    }
    // Held in 64 bits so that adding the step cannot overflow an int.
    const int64_t series = l.attachSeries();
    const int64_t bound = SeriesBound(c, ctx);
    // Up lowers the series number, Down raises it. With bound 8 and step 3, series 2 goes Up to 1
    // and series 7 goes Down to 8.
    const int64_t next = d == Direction::Up ? std::max<int64_t>(1, series - step) : std::min<int64_t>(bound, series + step);
    // The upper limit takes in a series already above the bound: at 12 with bound 8, one step Up
    // gives 11 rather than a jump to 8.
    l.setAttachSeries(int(std::clamp<int64_t>(next, 1, std::max<int64_t>(bound, series))));
    return true;
}

Row RowAfterMove(chart::Chart2D& c, int k, const QString& rowText, const ListContext& ctx)
{
    Row r;
    r.labelIndex = k;
    if (LabelIndexOf(c, k) == 0)
        return r;
    chart::ChartLabel& l = c.label(k);
    r = listedRow(l, k, KindOf(l));
    r.text = rowText;
    QString clock;
    if (ctx.barChart) {
        r.time = BarPointText(l.attachSeries(), l.attachPoint());
    } else {
        const int32_t s = toRecord32(RecordOfPosition(r.position, circular(c), ctx.turn));
        QString date, t, label, plain, hour;
        etc::FormatSampleTime(s, ctx.time, date, t, label, plain, hour);
        r.time = date + u' ' + t;
        clock = commentlabels::RecordClockText(s, ctx.time);
    }
    // rowText comes without the clock word, so it is put back here from the record the label now
    // stands at.
    l.setText(clock + u' ' + rowText);
    return r;
}

// ---------- position edit, show and hide ----------

double SetPosition(chart::Chart2D& c, int k, double v, const ListContext& ctx)
{
    if (LabelIndexOf(c, k) == 0)
        return v;
    chart::ChartLabel& l = c.label(k);
    if (KindOf(l) == Kind::Message) {
        // NaN or infinity is refused, and the caller gets back the height the label still has.
        if (!std::isfinite(v))
            return l.attachDataY();
        const chart::ChartAxis& y = c.axis(chart::AxisId::Y);
        if (v > y.max())
            v = y.max();
        else if (v < y.min())
            v = y.min();
        l.setAttachDataY(v);
        // The mark is set to the same height here, unlike MoveLabel, which shifts it from where it
        // was.
        if (const int m = MarkOf(c, k))
            c.label(m).setAttachDataY(v);
        return v;
    }
    if (std::isnan(v))
        return l.attachSeries();
    const int b = SeriesBound(c, ctx);
    // The limits are tested before rounding, so an infinite value never reaches the cast. With
    // bound 8, 0.4 gives 1, 2.5 gives 2 and 8.3 gives 8.
    const int series = v >= 1 ? (v > b ? b : int(std::nearbyint(v))) : 1;
    l.setAttachSeries(series);
    return series;
}

void SetShown(chart::Chart2D& c, int k, bool shown)
{
    if (LabelIndexOf(c, k) == 0)
        return;
    c.label(k).setShown(shown);
    if (const int m = MarkOf(c, k))
        c.label(m).setShown(shown);
}

// ---------- deletes ----------

int DeleteAllComments(chart::Chart2D& c)
{
    const int n = c.labelCount();
    // All labels are judged before any is removed, because MarkOf needs each message's neighbour
    // still in place. The extra element lets the 1-based index be used directly.
    std::vector<char> gone(size_t(n + 1), 0);
    for (int k = 1; k <= n; ++k) {
        const Kind kind = KindOf(c.label(k));
        if (kind == Kind::None)
            continue;
        gone[size_t(k)] = 1;
        if (const int m = MarkOf(c, k))
            gone[size_t(m)] = 1;
    }
    chart::ChartBatch batch(c);
    int removed = 0;
    // From the last label down, so that a removal does not shift the indexes still to be visited.
    for (int k = n; k >= 1; --k)
        if (gone[size_t(k)]) {
            c.removeLabel(k);
            ++removed;
        }
    return removed;
}

bool DeleteComment(chart::Chart2D& c, int k)
{
    if (LabelIndexOf(c, k) == 0)
        return false;
    // Looked up while label k still exists. Removing k first leaves its mark at k - 1 valid.
    const int m = MarkOf(c, k);
    chart::ChartBatch batch(c);
    c.removeLabel(k);
    if (m)
        c.removeLabel(m);
    return true;
}

} // namespace commentlist
