/*
 * Runs one search over a trend window's records and collects those that match. RunSearch picks a
 * routine by the kind; each routine reads through the SearchSource, adds hits to one shared Result
 * and reports to one Progress. The value and cursor routines fix a limit or a pair of bounds for a
 * channel, then walk its points against it. A band passes its bounds through the text inputs, so
 * threshold has to run before ReadBounds for every channel.
 */
#include "tools/searchrun.h"

#include "platform/typednumber.h"
#include "recorder/time/valueformat.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace search {

namespace {

// Progress reported only when the whole percent changes, and then at most about 20 times a
// second (and at 100): a run over millions of records must not spend its time in the progress bar.
class Progress {
public:
    explicit Progress(const std::function<void(int)>& f) : f_(f) {}
    void set(double percent)
    {
        const int p = std::clamp(int(percent), 0, 100);
        // Any change counts, not just a rise: the value and alarm walks start again from a low
        // percent for each channel.
        if (!f_ || p == seen_)
            return;
        // Noted even if the time check then holds the report back: 41 met 20 ms after a report is
        // dropped, and 42 gets the next chance.
        seen_ = p;
        // last_ is -1 until the first report, so elapsed() is not asked of a clock that was never
        // started.
        if (last_ >= 0 && p < 100 && clock_.elapsed() < 50)
            return;
        last_ = p;
        clock_.start();
        f_(p);
    }

private:
    const std::function<void(int)>& f_;
    int last_ = -1, seen_ = -1; // the last percent reported, and the last one met
    QElapsedTimer clock_;
};

QString numberText(double v) { return etc::FormatValueText(v, 0); }

// Channels of the channel list: its last item is every channel.
std::vector<int> chosenChannels(int choice, int count, int channels)
{
    // With 4 channels and 5 items, choice 4 gives 1, 2, 3, 4 and choice 2 gives 3; choice -1 gives
    // an empty list, so nothing is searched.
    std::vector<int> out;
    if (count > 0 && choice == count - 1) {
        for (int j = 1; j <= channels; ++j)
            out.push_back(j);
    } else if (choice >= 0 && choice + 1 <= channels) {
        out.push_back(choice + 1);
    }
    return out;
}

// The threshold of a statistic kind for channel j, or false when the channel is skipped.
// Kind 3 (and the band statistic) leaves its bounds in text1/text2 instead.
bool threshold(int kind, int series, int ch, const SearchSource& src, Conditions& c, Result& r, double& out)
{
    auto stat = [&](int k) { return src.StatisticValue(series, k, ch); };
    switch (kind) {
    case Largest:
    case Smallest:
    case Average:
    case Median: {
        // The source numbers its statistics differently from the kinds; its number 4, the
        // deviation, serves the band below.
        const double s = stat(kind == Largest ? 1 : kind == Smallest ? 2 : kind == Average ? 3 : 5);
        if (Missing(s))
            return false;
        out = s;
        return true;
    }
    case Band: {
        // The mean and the deviation as the channel's values: the band is the same whichever
        // way the chart plots them.
        const double centre = stat(3), half = stat(4);
        if (Missing(centre) || Missing(half))
            return false;
        // A mean of 50 and a deviation of 4 give 46 and 54. ReadBounds parses these texts back for
        // the walk; with several channels each band overwrites the one before, so the Result keeps
        // the last.
        c.text1 = numberText(centre - half);
        c.text2 = numberText(centre + half);
        r.boundsSet = true;
        r.text1 = c.text1;
        r.text2 = c.text2;
        return true;
    }
    default:
        return false;
    }
}

// The largest and smallest ask for exact equality and ignore the option, so every record sharing
// the extreme value is a hit. Average, median and typed values go by the option.
bool test(int kind, const Conditions& c, double value, double limit, const Bounds& bounds)
{
    switch (kind) {
    case Largest:
    case Smallest: return !Missing(value) && value == limit;
    case Band: return MatchBand(c, value, bounds);
    default: return MatchValue(c, value, limit, bounds);
    }
}

void valueKinds(Conditions& c, SearchSource& src, Progress& p, Result& r)
{
    double typed = 0;
    // The first input must be a number even for a range. A range whose second input is unreadable
    // passes here and simply finds nothing, because its bounds are not read.
    if (c.kind == Value && !ReadNumber(c.text1, typed)) {
        r.outcome = Outcome::NotANumber;
        return;
    }
    const int32_t records = src.RecordCount();
    const bool circular = src.Circular();
    // A circular chart shows one turn of 360 records: turn 3 gives first = 720, so point 1 is
    // record 721.
    const int32_t first = circular ? (src.CurrentTurn() - 1) * 360 : 0;
    const int32_t n = circular ? 360 : records;
    for (int j : chosenChannels(c.choice, c.choiceCount, src.ChannelCount())) {
        double limit = typed;
        if (c.kind != Value && !threshold(c.kind, j, j, src, c, r, limit))
            continue;
        // The inputs (a band's bounds left by the threshold) do not change during the walk.
        const Bounds bounds = ReadBounds(c);
        const SearchSource::ValueReading read = src.ValueReader(j, j);
        constexpr int32_t kBlock = 4096;
        std::vector<double> ys(size_t(std::min(n, kBlock)));
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t rec = first + k;
            // The turn may be only partly recorded: with 800 records, turn 3 stops at point 81,
            // which would be record 801.
            if (rec > records) {
                p.set(100);
                break;
            }
            // A block is read at points 1, 4097, 8193 and so on. With n = 5000 the second read
            // takes the remaining 904 points.
            const int32_t at = (k - 1) % kBlock;
            if (at == 0)
                read(k, std::min(kBlock, n - k + 1), ys.data());
            const double value = ys[size_t(at)];
            if (test(c.kind, c, value, limit, bounds))
                r.hits.push_back({rec, j, value});
            p.set(double(k) / n * 100);
        }
    }
}

void alarmKind(const Conditions& c, SearchSource& src, Progress& p, Result& r)
{
    const int32_t records = src.RecordCount();
    const bool circular = src.Circular();
    const int32_t first = circular ? (src.CurrentTurn() - 1) * 360 : 0;
    const int32_t n = circular ? 360 : records;
    const int levels = src.AlarmLevels();
    r.level = c.combo;
    for (int j : chosenChannels(c.choice, c.choiceCount, src.ChannelCount())) {
        // A hit shows the channel's value at the record, not the chart's point.
        const SearchSource::ValueReading read = src.ValueReader(j, j);
        for (int32_t k = 1; k <= n; ++k) {
            const int32_t rec = first + k;
            if (rec > records) {
                p.set(100);
                break;
            }
            bool hit = false;
            if (c.combo > 0) {
                // A level above those the source has finds nothing, and AlarmState is not asked
                // for it. Level 0 or below takes the first level that is set.
                hit = c.combo <= levels && src.AlarmState(c.combo, rec, j) != 0;
            } else {
                for (int l = 1; l <= levels && !hit; ++l)
                    hit = src.AlarmState(l, rec, j) != 0;
            }
            if (hit) {
                double value = kHole;
                read(k, 1, &value);
                r.hits.push_back({rec, j, value});
            }
            p.set(double(k) / n * 100);
        }
    }
}

void timeKind(const Conditions& c, SearchSource& src, Progress& p, Result& r)
{
    const QString d1 = c.date1.trimmed(), t1 = c.time1.trimmed();
    if (d1.isEmpty() || t1.isEmpty())
        return;
    int32_t i1 = src.SampleIndex(d1, t1);
    const int32_t records = src.RecordCount();
    const bool circular = src.Circular();
    const int32_t turnStart = (src.CurrentTurn() - 1) * 360, turnEnd = src.CurrentTurn() * 360;
    // Trims the end to the last sample and turns 0-based indexes into 1-based records. When from
    // lies past to, the loop is skipped and nothing is divided by zero.
    auto run = [&](int32_t from, int32_t to) { // sample indexes, inclusive
        to = std::min(to, records - 1);
        for (int32_t i = from; i <= to; ++i) {
            r.hits.push_back({i + 1, 0, kHole});
            p.set(double(i - from + 1) / double(to - from + 1) * 100);
        }
    };
    switch (c.option) {
    case 0:
        if (i1 >= 0 && i1 < records && (!circular || (i1 >= turnStart && i1 < turnEnd)))
            r.hits.push_back({i1 + 1, 0, kHole});
        p.set(100);
        break;
    case 1:
        // An unreadable time (-1) starts at the first sample here, whereas option 2 finds nothing
        // for it.
        i1 = std::max(i1, 0);
        if (circular)
            run(turnStart + i1 % 360, turnStart + 359);
        else
            run(i1, records - 1);
        break;
    case 2: {
        if (i1 < 0)
            break;
        if (!circular) {
            run(0, std::min(i1, records - 1));
            break;
        }
        // The last offset within the turn. For turn 3 (720 to 1079), an index of 730 gives 10, a
        // later turn gives the whole 359 and an earlier one no hits.
        int32_t b;
        if (i1 >= turnEnd)
            b = 359;
        else if (i1 < turnStart)
            break;
        else
            b = i1 < records ? i1 % 360 : records % 360;
        run(turnStart, turnStart + b);
        break;
    }
    case 3: {
        int32_t i2 = src.SampleIndex(c.date2.trimmed(), c.time2.trimmed());
        if (c.date2.trimmed().isEmpty() || c.time2.trimmed().isEmpty())
            i2 = -1;
        // The two ends may come in either order. If one is missing, its -1 becomes the start and
        // then 0: 500 with a blank second end runs from 0 to 500.
        if (i2 < i1)
            std::swap(i1, i2);
        if (i1 < 0 && i2 < 0)
            return;
        i1 = std::max(i1, 0);
        i2 = std::min(i2, records - 1);
        if (circular) {
            if (i1 < turnStart)
                i1 = turnStart;
            if (i1 >= turnEnd || i1 >= records || i2 < turnStart)
                break;
            i2 = std::min(i2, turnEnd - 1);
        }
        run(i1, i2);
        break;
    }
    default:
        break;
    }
}

void cursorKind(Conditions& c, SearchSource& src, Progress& p, Result& r)
{
    const int channels = src.ChannelCount();
    const bool circular = src.Circular();
    const int32_t turnStart = (src.CurrentTurn() - 1) * 360;
    if (c.choice == 0 || c.choice == 1) {
        // Choices 0 and 1 are the two cursor lines. The line's X is a 0-based position, within the
        // turn on a circular chart, hence turnStart and the + 1.
        const int series = channels + c.choice + 1;
        if (src.Shown(series) && src.Y(series, 1) != kHole) {
            int32_t x = int32_t(std::lround(src.X(series, 2)));
            if (circular)
                x += turnStart;
            r.hits.push_back({x + 1, 0, kHole});
        }
        r.kind = Cursors;
        p.set(100);
        return;
    }
    const int t = c.choice - 2; // statistic 0..4 as kinds 0..4
    r.kind = t;
    if (!src.Shown(channels + 1) || !src.Shown(channels + 2))
        return;
    const int32_t a = src.MarkerPos(1), b = src.MarkerPos(2);
    // The markers are 1-based and the calculated range 0-based. The span is copied again only when
    // they disagree, and before threshold and ValueReader read the span series.
    if (a != src.CalcRange(1) + 1 || b != src.CalcRange(2) + 1) {
        if (a < 1 || b < 1) {
            r.outcome = Outcome::CursorUnset;
            return;
        }
        src.CopySpan(a, b);
    }
    // Both ends count: markers 10 and 14 give 5 points, and point 1 is record 10. Markers in
    // reverse order give n below 1 and no hits.
    const int32_t n = b - a + 1;
    Conditions asKind = c;
    asKind.kind = t;
    for (int ch : chosenChannels(c.combo, c.comboCount, channels)) {
        const int series = channels + 14 + ch;
        double limit = 0;
        if (!threshold(t, series, ch, src, asKind, r, limit))
            continue;
        const Bounds bounds = ReadBounds(asKind);
        const SearchSource::ValueReading read = src.ValueReader(series, ch);
        std::vector<double> values(size_t(std::max(n, 0)));
        if (n > 0)
            read(1, n, values.data());
        for (int32_t k = 1; k <= n; ++k) {
            const double value = values[size_t(k - 1)];
            if (test(t, asKind, value, limit, bounds))
                r.hits.push_back({a + k - 1, 0, value});
            p.set(double(k) * 100 / n);
        }
    }
    c.text1 = asKind.text1;
    c.text2 = asKind.text2;
}

void commentKind(const Conditions& c, SearchSource& src, Progress& p, Result& r)
{
    const int count = src.LabelCount();
    for (int j = 1; j <= count; ++j) {
        const LabelView l = src.Label(j);
        const bool dropped = l.name == QLatin1String("Dropped");
        if (dropped || l.name == QLatin1String("Message")) {
            if (MatchComment(c, l.text)) {
                // attachPoint is used as the record number as it stands, while the X position is
                // 0-based: 41 becomes record 42.
                const int32_t record = dropped ? l.attachPoint : int32_t(std::lround(l.attachDataX)) + 1;
                // The tag is the index the text is about to take, so the hit has to be added
                // before the text.
                r.hits.push_back({record, int32_t(r.texts.size()), kHole});
                r.texts.push_back(l.text);
            }
        }
        p.set(double(j) / count * 100);
    }
}

} // namespace

// Written as a negated "less than" so that NaN, which fails every comparison, counts as missing
// too.
bool Missing(double value) { return !(value < kHole); }

bool ReadNumber(const QString& text, double& out)
{
    const std::optional<double> v = platform::ReadTypedNumber(text);
    if (v)
        out = *v;
    return v.has_value();
}

Bounds ReadBounds(const Conditions& c)
{
    Bounds b;
    // If the first text fails, the second is not read and hi stays 0, so lo and hi mean something
    // only when read is true.
    b.read = ReadNumber(c.text1, b.lo) && ReadNumber(c.text2, b.hi);
    return b;
}

bool MatchValue(const Conditions& c, double value, double threshold, const Bounds& bounds)
{
    // A record without a value meets no test, whatever is typed (a bound of 1E+308 included).
    if (Missing(value))
        return false;
    switch (c.option) {
    case 0: return value == threshold;
    case 1: return value >= threshold;
    case 2: return value <= threshold;
    // Both ends belong to the range; ends typed in reverse, such as 10 and 5, match nothing.
    case 3: return bounds.read && bounds.lo <= value && value <= bounds.hi;
    default: return false;
    }
}

bool MatchBand(const Conditions& c, double value, const Bounds& bounds)
{
    // A record without a value lies neither inside nor outside the band.
    if (Missing(value) || !bounds.read)
        return false;
    if (c.option == 0)
        return bounds.lo <= value && value <= bounds.hi;
    // Every option but 0, including -1 for none selected, asks for values outside; a value equal
    // to a bound is inside.
    return value < bounds.lo || value > bounds.hi;
}

bool MatchComment(const Conditions& c, const QString& text)
{
    switch (c.option) {
    case 0: return true;
    case 1: return text == c.text1;
    // An empty search text would be contained in every string, so it is given its own meaning: any
    // label that has text. Option 3 is the exact opposite and then finds the empty labels.
    case 2: return c.text1.isEmpty() ? !text.isEmpty() : text.contains(c.text1, Qt::CaseInsensitive);
    case 3: return !(c.text1.isEmpty() ? !text.isEmpty() : text.contains(c.text1, Qt::CaseInsensitive));
    default: return false;
    }
}

// The conditions are taken by value because a band writes its bounds into them; the caller gets
// those through the Result instead.
Result RunSearch(Conditions c, SearchSource& src, const std::function<void(int)>& progress)
{
    Result r;
    r.kind = c.kind;
    Progress p(progress);
    p.set(0);
    switch (c.kind) {
    case Largest:
    case Smallest:
    case Average:
    case Band:
    case Median:
    case Value: valueKinds(c, src, p, r); break;
    case Time: timeKind(c, src, p, r); break;
    case Cursors: cursorKind(c, src, p, r); break;
    case Comment:
        if (src.LabelCount() >= 1)
            commentKind(c, src, p, r);
        break;
    case Alarm: alarmKind(c, src, p, r); break;
    default: break;
    }
    // NotANumber and CursorUnset are left as the routine set them.
    if (r.outcome == Outcome::NoHit && !r.hits.empty())
        r.outcome = Outcome::Hits;
    return r;
}

} // namespace search
