#pragma once
// The search over one trend window's records: ten kinds of condition (channel statistics,
// values, times, the span between the cursors, comments and alarms), each record that meets
// it kept as a small hit. The window that asks reads its inputs into Conditions and the trend
// window's data through a SearchSource; nothing here draws.
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace search {

constexpr double kHole = 1e308;

// Kinds by the index of their item in the kind list.
enum Kind : int {
    Largest = 0, Smallest = 1, Average = 2, Band = 3, Median = 4, Value = 5, Time = 6, Cursors = 7,
    Comment = 8, Alarm = 9
};

// What the user left in the window when the search started.
struct Conditions {
    int kind = 0;
    int choice = 0;      // item of the second column: channel, or cursor record / statistic
    int choiceCount = 0; // items in that list (the last one of a channel list: every channel)
    int combo = 0;       // alarm level (kind 9) or channel (kind 7 statistics)
    int comboCount = 0;
    int option = -1;     // selected option, -1 none
    QString text1, text2;
    QString date1, time1, date2, time2;
};

// One hit: 16 bytes, whatever the kind. `tag` is the channel (value and alarm kinds) or the
// index of the comment's text (comments).
struct Hit {
    int32_t record = 0; // 1-based
    int32_t tag = 0;
    double value = kHole;
};

// A chart label as the comment search sees it.
struct LabelView {
    QString name;
    QString text;
    int attachPoint = 0;
    double attachDataX = 0;
};

// The trend window's data as the search reads it. Series j (1..ChannelCount) is channel j,
// ChannelCount + 1 and + 2 the cursor lines, ChannelCount + 14 + ch the span copy of ch.
class SearchSource {
public:
    virtual ~SearchSource() = default;
    virtual int32_t RecordCount() const = 0;
    virtual int16_t ChannelCount() const = 0;
    virtual bool Circular() const = 0;
    virtual int32_t CurrentTurn() const = 0;
    // Y of point k of series j (the hole value where none); X of a point.
    virtual double Y(int j, int k) const = 0;
    virtual double X(int j, int k) const = 0;
    // Y of points first .. first + n - 1 of series j, for runs that read a block at a time.
    virtual void YBlock(int j, int first, int n, double* out) const
    {
        for (int i = 0; i < n; ++i)
            out[i] = Y(j, first + i);
    }
    virtual bool Shown(int j) const = 0;
    // Statistic kind 1..5 (largest, smallest, average, deviation, median) of series j, in the
    // chart's units; the largest and smallest by channel j's value, whichever way its scale runs.
    virtual double Statistic(int j, int kind) const = 0;
    virtual double PercentToValue(double v, int ch) const = 0;
    // PercentToValue of channel ch for a run over many of its points (the pen read once).
    virtual std::function<double(double)> ValueConverter(int ch) const
    {
        return [this, ch](double v) { return PercentToValue(v, ch); };
    }
    // A deviation in the chart's units as the size of a difference of channel ch's values.
    virtual double PercentToSpan(double v, int ch) const = 0;
    // Statistic kind 1..5 of series j, which carries channel ch's values (its own series or its
    // span copy), as channel ch's value (the deviation as the size of a difference); the hole
    // where there is none. By default the chart's statistic turned back as above; a source that
    // can read the values themselves works it out from them.
    virtual double StatisticValue(int j, int kind, int ch) const
    {
        const double s = Statistic(j, kind);
        if (!(s < kHole))
            return kHole;
        return kind == 4 ? PercentToSpan(s, ch) : PercentToValue(s, ch);
    }
    // For a run over many points of series j, which carries channel ch's values: a reader that
    // fills `out` with the values of points first .. first + n - 1 (the hole where none). By
    // default their Y turned by ValueConverter.
    using ValueReading = std::function<void(int first, int n, double* out)>;
    virtual ValueReading ValueReader(int j, int ch) const
    {
        return [this, j, valueOf = ValueConverter(ch)](int first, int n, double* out) {
            YBlock(j, first, n, out);
            for (int i = 0; i < n; ++i)
                out[i] = valueOf(out[i]);
        };
    }
    virtual int AlarmLevels() const = 0;
    // Alarm digit of level, record (1-based) and channel; 0 none.
    virtual uint8_t AlarmState(int level, int32_t record, int ch) const = 0;
    virtual int32_t MarkerPos(int i) const = 0;
    virtual int32_t CalcRange(int i) const = 0;
    // Copies the span between the cursors into the span series (behind the busy window).
    virtual void CopySpan(int32_t a, int32_t b) = 0;
    virtual int LabelCount() const = 0;
    virtual LabelView Label(int j) const = 0; // 1-based
    // 0-based sample index of a date and time text; -1 when they cannot be read.
    virtual int32_t SampleIndex(const QString& date, const QString& time) const = 0;
    // What the hit list shows: the date and time texts of a sample (0-based), the display
    // format code of a channel and the status word of a record (1-based) and channel.
    virtual void SampleTime(int32_t index, QString& date, QString& time) const = 0;
    virtual int16_t FormatCode(int ch) const = 0;
    virtual QString StatusText(int32_t record, int ch) const = 0;
};

enum class Outcome {
    Hits,       // the list is presented
    NoHit,      // information text 101
    NotANumber, // warning text 102
    CursorUnset // warning text 565, nothing more
};

struct Result {
    Outcome outcome = Outcome::NoHit;
    int kind = 0; // the kind the list is shown as (a statistic between the cursors counts as its kind)
    int level = 0; // kind 9: the level asked for, 0 any
    std::vector<Hit> hits;
    // Kind 3 and the band statistic leave their bounds in the two value inputs.
    bool boundsSet = false;
    QString text1, text2;
    // Kind 8: the texts of the labels found, as they were (a hit's tag indexes them).
    std::vector<QString> texts;
};

// The numeric reading of an input text, as every number box reads what is typed; false when none.
bool ReadNumber(const QString& text, double& out);

// A record without a value: the hole value (or anything not below it).
bool Missing(double value);

// The two value inputs (text1, text2) as numbers, read once for a run over many records: a range's
// ends as typed, or the bounds a band statistic left there.
struct Bounds {
    bool read = false; // both inputs read as numbers
    double lo = 0, hi = 0;
};
Bounds ReadBounds(const Conditions& c);

// The tests of the value kinds, against the inputs read before the run; a missing value meets
// none of them.
bool MatchValue(const Conditions& c, double value, double threshold, const Bounds& bounds);
bool MatchBand(const Conditions& c, double value, const Bounds& bounds);
bool MatchComment(const Conditions& c, const QString& text);

// `progress` gets 0..100 as the run goes (may be empty).
Result RunSearch(Conditions c, SearchSource& src, const std::function<void(int)>& progress = {});

} // namespace search
