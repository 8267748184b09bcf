/*
 * Keeps a series' points either in arrays or behind a Y source read on demand, and answers range,
 * extent and statistics queries from caches built at first use. Setters that change values end in
 * written() or writtenPoints(), which raise the revision, drop the statistics and tell the owner.
 * Envelope, extents and X order are stored with the revision they were built for, so the next read
 * notices a stale one. Writing Y first turns a source into stored values through materialize().
 * The const readers fill the caches without a lock, so one series must not be queried from two
 * threads at once.
 */
#include "platform/chart/chartseries.h"
#include "platform/chart/chart2d.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace chart {

void ChartSeries::written(int dirty)
{
    // Raising the revision is what outdates the envelope, the extents and the X order, whose keys
    // are compared with it. The statistics carry no key and have to be dropped by hand.
    ++revision_;
    stats_.reset();
    if (owner_)
        owner_->seriesChanged(this, dirty);
}

void ChartSeries::writtenPoints(int p0, int p1)
{
    // Overlap test on inclusive ranges: with points 10 to 20 shown, a write to 5..9 fails it (9 <
    // 10) and takes the quiet path, while 5..10 passes and redraws.
    if (p1 >= firstShown_ && p0 <= lastShown()) {
        written();
        return;
    }
    // Not drawn: only the caches that read every point go.
    ++revision_;
    stats_.reset();
    if (owner_)
        owner_->hiddenValuesChanged();
}

void ChartSeries::setFirstShown(int p)
{
    // Points count from 1, so lower values are clamped before the comparison; asking for -4 when 1
    // is already set changes nothing.
    p = std::max(1, p);
    if (p == firstShown_)
        return;
    firstShown_ = p;
    written();
}

void ChartSeries::setLastShown(int p)
{
    // 0 is allowed and shows no point. The clamp also means that this setter can't bring back the
    // initial -1, under which the last shown point follows the count.
    p = std::max(0, p);
    if (p == lastShown_)
        return;
    lastShown_ = p;
    written();
}

void ChartSeries::moveBlock(int from, int n, int to)
{
    // Keep the block inside the count at both ends.
    if (from < 1) {
        // Cutting the front of the source block shifts the target by the same amount, so each
        // remaining point still lands where it was meant to. From -1, n 5, to 3 becomes from 1, n
        // 3, to 5: points 1..3 go to 5..7.
        n -= 1 - from;
        to += 1 - from;
        from = 1;
    }
    if (to < 1) {
        n -= 1 - to;
        from += 1 - to;
        to = 1;
    }
    // The tail is cut at whichever end runs out first. With 10 points, moving 5 from 8 to 5 leaves
    // n = 3, as only 8..10 exist. A start beyond the count gives n <= 0 and ends the call below.
    n = std::min({n, count_ - from + 1, count_ - to + 1});
    if (n <= 0 || from == to)
        return;
    // While a source is set y_ is empty, so the values must be copied in before memory is moved
    // inside it. memmove, unlike memcpy, allows the two blocks to overlap.
    materialize();
    std::memmove(y_.data() + (to - 1), y_.data() + (from - 1), size_t(n) * sizeof(double));
    if (!implicitX_)
        std::memmove(x_.data() + (to - 1), x_.data() + (from - 1), size_t(n) * sizeof(double));
    // Just the target range is reported: the points moved from keep their values unless the target
    // covers them.
    writtenPoints(to, to + n - 1);
}

void ChartSeries::setPointCount(int n)
{
    n = std::max(0, n);
    // The same count on stored values returns with the points untouched, hence the detour over 0
    // to clear them. With a source the call goes on, because dropping the source changes the
    // values even at an equal count.
    if (n == count_ && !source_)
        return;
    // Every change of the count clears the earlier points (callers set 0, then n).
    source_.reset();
    y_.assign(std::size_t(n), Hole);
    y_.shrink_to_fit();
    count_ = n;
    if (!implicitX_)
        x_.assign(std::size_t(n), Hole);
    // Style keys are 1-based point numbers, so key n still belongs to a point and stays. Styles of
    // the remaining points survive although their values are cleared.
    for (auto it = pointStyles_.begin(); it != pointStyles_.end();)
        it = it->first > n ? pointStyles_.erase(it) : std::next(it);
    written();
}

void ChartSeries::setYSource(std::shared_ptr<const SeriesSource> source)
{
    source_ = std::move(source);
    // Values read from a source are data: such a series is no line across the plot, and the
    // layout never writes its ends.
    if (source_)
        acrossPlot_ = false;
    // Swapping with an empty temporary releases the memory; clear() alone would keep the capacity,
    // and with it the doubles that the source is meant to save.
    std::vector<double>().swap(y_);
    count_ = source_ ? std::max(0, source_->size()) : 0;
    if (!source_)
        y_.clear();
    // Unlike setPointCount(), this keeps the X values already stored; points added by a longer
    // source start as holes. A null source leaves a count of 0.
    if (!implicitX_)
        x_.resize(std::size_t(count_), Hole);
    for (auto it = pointStyles_.begin(); it != pointStyles_.end();)
        it = it->first > count_ ? pointStyles_.erase(it) : std::next(it);
    written();
}

// Leaves the revision alone: the values are the same before and after, so caches built from the
// source still hold. Callers that go on to write raise it themselves.
void ChartSeries::materialize()
{
    if (!source_)
        return;
    std::vector<double> v(static_cast<std::size_t>(count_));
    if (count_ > 0)
        source_->read(0, count_, v.data());
    // The source may be freed here if this was its last owner, so the read has to come first.
    source_.reset();
    y_ = std::move(v);
}

void ChartSeries::setAcrossPlot(bool on)
{
    if (on == acrossPlot_)
        return;
    acrossPlot_ = on;
    written();
}

void ChartSeries::spanValueAxis(double lo, double hi)
{
    if (count_ < 1 || source_)
        return; // a source's values are never written over
    materialize();
    // Called repeatedly with an unchanged axis, this must not raise the revision, or the envelope
    // and extents would be rebuilt each time for equal values. A single point is compared with,
    // and set to, lo alone.
    const bool same = y_.front() == lo && (count_ < 2 || y_.back() == hi);
    if (same)
        return;
    y_.front() = lo;
    if (count_ >= 2)
        y_.back() = hi;
    // The part of written() that concerns the series itself; without it the caches would still
    // describe the old end values.
    ++revision_;
    stats_.reset();
}

std::vector<double> ChartSeries::yValues() const
{
    if (!source_)
        return y_;
    std::vector<double> v(static_cast<std::size_t>(count_));
    if (count_ > 0)
        source_->read(0, count_, v.data());
    return v;
}

// For stored values the pointer goes straight into y_, so it holds until the next write that
// resizes or replaces them; for a source it holds until scratch is used again. The scratch buffer
// grows but does not shrink, so a loop over blocks allocates once.
const double* ChartSeries::yBlock(int first, int n, std::vector<double>& scratch) const
{
    if (!source_)
        return y_.data() + first;
    if (scratch.size() < std::size_t(n))
        scratch.resize(std::size_t(n));
    source_->read(first, n, scratch.data());
    return scratch.data();
}

double ChartSeries::x(int p) const
{
    if (p < 1 || p > count_)
        return Hole;
    return rawX(p - 1);
}

double ChartSeries::y(int p) const
{
    return (p < 1 || p > count_) ? Hole : yAt(p - 1);
}

void ChartSeries::setX(int p, double v)
{
    if (p < 1 || p > count_)
        return;
    if (implicitX_) {
        // Writing the value a point already has by its index keeps X implicit: setting point 3 to
        // 2 stores nothing. Any other value makes setImplicitX() fill in the whole array first, so
        // the remaining points keep their X.
        if (v == double(p - 1))
            return;
        setImplicitX(false); // an explicit value turns the implicit X into a stored one
    }
    x_[p - 1] = v;
    writtenPoints(p, p);
}

void ChartSeries::setY(int p, double v)
{
    if (p < 1 || p > count_)
        return;
    // Has to precede the write, as y_ has no elements while a source is set. One changed point
    // thus costs a copy of the whole source.
    materialize();
    y_[p - 1] = v;
    writtenPoints(p, p);
}

void ChartSeries::setYValues(const double* v, int n, int first)
{
    if (n <= 0 || first < 1)
        return;
    materialize();
    const bool grows = first - 1 + n > count_;
    if (grows) {
        // Points between the old end and the new block become holes: with 3 points, writing 2
        // values at first = 6 gives 7 points, of which 4 and 5 are holes. The resize may move the
        // array, so v must not point into it.
        y_.resize(first - 1 + n, Hole);
        count_ = int(y_.size());
        if (!implicitX_)
            x_.resize(y_.size(), Hole);
    }
    std::copy(v, v + n, y_.begin() + (first - 1));
    // A changed count is reported in full even when the new points are not shown; inside the old
    // count, hidden points skip the redraw.
    if (grows)
        written();
    else
        writtenPoints(first, first + n - 1);
}

void ChartSeries::setXValues(const double* v, int n, int first)
{
    if (n <= 0 || first < 1)
        return;
    // Expands the implicit X to count_ entries first, so that a partial write has an array to land
    // in and the points around it keep their index as X.
    if (implicitX_)
        setImplicitX(false);
    const bool grows = first - 1 + n > count_;
    if (grows) {
        // A source has a fixed length, so Y becomes stored values once the count grows past it. X
        // writes inside the count leave the source in place.
        materialize();
        y_.resize(first - 1 + n, Hole);
        count_ = int(y_.size());
        x_.resize(y_.size(), Hole);
    }
    std::copy(v, v + n, x_.begin() + (first - 1));
    if (grows)
        written();
    else
        writtenPoints(first, first + n - 1);
}

void ChartSeries::setImplicitX(bool on)
{
    if (on == implicitX_)
        return;
    implicitX_ = on;
    if (on) {
        // Stored X values are lost here; switching back off yields the indexes 0, 1, 2 and so on,
        // not the earlier values.
        std::vector<double>().swap(x_);
    } else {
        x_.resize(std::size_t(count_));
        for (std::size_t i = 0; i < x_.size(); ++i)
            x_[i] = double(i);
    }
    written();
}

void ChartSeries::setDisplay(int d)
{
    if (d < Show || d > Exclude || d == display_)
        return;
    display_ = d;
    written(DirtyData); // ranges and hit targets change
}

void ChartSeries::setLine(const LineStyle& l)
{
    if (l == line_)
        return;
    line_ = l;
    // Styles are no part of the values, so the revision stays and the cached envelope, extents and
    // statistics remain usable; the chart is told that its image is out of date.
    if (owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::setSymbol(const SymbolStyle& s)
{
    if (s == symbol_)
        return;
    symbol_ = s;
    if (owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::setFillPattern(int p)
{
    if (p == fillPattern_)
        return;
    fillPattern_ = p;
    if (owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::setFillColor(const QColor& c)
{
    if (c == fillColor_)
        return;
    fillColor_ = c;
    if (owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::setLabel(const QString& t)
{
    if (t == label_)
        return;
    label_ = t;
    // Asks for a new layout rather than just a new image, because the legend shows this text and
    // its length can change.
    if (owner_)
        owner_->touch(DirtyLayout);
}

const PointStyle* ChartSeries::pointStyle(int p) const
{
    auto it = pointStyles_.find(p);
    return it == pointStyles_.end() ? nullptr : &it->second;
}

void ChartSeries::setPointStyle(int p, const PointStyle& s)
{
    // Keys stay within 1..count_, the same bound to which setPointCount() and setYSource() trim
    // the map.
    if (p < 1 || p > count_)
        return;
    pointStyles_[p] = s;
    if (owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::removePointStyle(int p)
{
    // erase() returns how many entries went, so removing a style that was not there causes no
    // redraw.
    if (pointStyles_.erase(p) && owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::removeAllPointStyles()
{
    if (pointStyles_.empty())
        return;
    pointStyles_.clear();
    if (owner_)
        owner_->touch(DirtyImage);
}

const SeriesStats& ChartSeries::stats() const
{
    // Without a keepGoing callback the preparation can't stop early, so stats_ is filled when it
    // is read below. The reference holds until the next write drops the statistics.
    prepareStats();
    return *stats_;
}

bool ChartSeries::prepareStats(const std::function<bool()>& keepGoing) const
{
    if (stats_)
        return true;
    if (!source_) {
        stats_ = computeStats(y_.data(), y_.size());
        return true;
    }
    // The values read once, a block at a time, into memory left unfilled (a filled copy would
    // touch every page before the read touches it again); the first pass takes each block as it
    // comes in, the second reads the copy.
    const std::size_t n = std::size_t(std::max(0, count_));
    std::unique_ptr<double[]> v(new double[std::max<std::size_t>(n, 1)]);
    StatsBuilder stats;
    for (int b0 = 0; b0 < count_; b0 += kStatsChunk) {
        // The poll distance is a multiple of the block size, so the test hits once every 32
        // blocks, at 262144, 524288 and so on. Series up to that length are never asked about
        // stopping.
        if (keepGoing && b0 > 0 && b0 % kStatsPoll == 0 && !keepGoing())
            return false;
        const int m = std::min(kStatsChunk, count_ - b0);
        source_->read(b0, m, v.get() + b0);
        stats.add(v.get() + b0, std::size_t(m));
    }
    // Last chance to stop before the second pass, which runs through without polling. stats_ is
    // set after it, so a stopped run leaves no half-made result.
    if (keepGoing && count_ > kStatsPoll && !keepGoing())
        return false;
    stats.revisit(v.get(), n);
    stats_ = stats.result();
    return true;
}

bool ChartSeries::revisitStats(StatsBuilder& stats, const std::function<bool()>& keepGoing) const
{
    std::vector<double> block;
    for (int b0 = 0; b0 < count_; b0 += kStatsChunk) {
        // Polls at block 0 too, unlike the first pass: by then all the values have been read once,
        // and a stop may have been requested since.
        if (keepGoing && b0 % kStatsPoll == 0 && !keepGoing())
            return false;
        const int m = std::min(kStatsChunk, count_ - b0);
        stats.revisit(yBlock(b0, m, block), std::size_t(m));
    }
    return true;
}

SeriesStats ChartSeries::statsRange(int p1, int p2) const
{
    // The ends may come in either order and are clamped to the count: 7, 3 is read as 3..7. A
    // range without points gives the statistics of zero values. The result is computed anew at
    // each call.
    if (p1 > p2)
        std::swap(p1, p2);
    p1 = std::max(p1, 1);
    p2 = std::min(p2, count_);
    if (p1 > p2)
        return computeStats(nullptr, 0);
    std::vector<double> scratch;
    return computeStats(yBlock(p1 - 1, p2 - p1 + 1, scratch), std::size_t(p2 - p1 + 1));
}

const ChartSeries::Extents& ChartSeries::extents(const ChartSeries* sharedX) const
{
    const ChartSeries& xs = sharedX ? *sharedX : *this;
    // Both revisions count, because the X values may belong to another series that changes by
    // itself. For a series using its own X the two keys are equal.
    if (extents_ && extentsKey_ == revision_ && extentsKeyX_ == xs.revision_)
        return *extents_;
    Extents e{0, 0, 0, 0, false};
    const int n = count_;
    // A shared X array may be shorter than this series; points beyond its end have no X and are
    // left out.
    const int nx = xs.implicitX_ ? n : std::min(n, int(xs.x_.size()));
    if (xs.implicitX_) {
        // X is the index: the envelope gives the Y extremes, the first and last value the X ones.
        const Span sp = span(0, nx - 1);
        // Values hole, 5, 2, hole give first = 1 and last = 2, so X runs from 1 to 2 and Y from 2
        // to 5. For an empty series span() gets -1 as its end and reports first = -1, which leaves
        // any false.
        if (sp.first >= 0)
            e = {double(sp.first), double(sp.last), sp.lo, sp.hi, true};
    } else {
        std::vector<double> scratch;
        constexpr int kChunk = 4096;
        for (int b = 0; b < nx; b += kChunk) {
            const int m = std::min(kChunk, nx - b);
            const double* yb = yBlock(b, m, scratch);
            for (int k = 0; k < m; ++k) {
                const double yv = yb[k];
                const double xv = xs.rawX(b + k);
                if (isHole(yv) || isHole(xv))
                    continue;
                if (!e.any) {
                    e = {xv, xv, yv, yv, true};
                } else {
                    e.xmin = std::min(e.xmin, xv);
                    e.xmax = std::max(e.xmax, xv);
                    e.ymin = std::min(e.ymin, yv);
                    e.ymax = std::max(e.ymax, yv);
                }
            }
        }
    }
    extents_ = e;
    extentsKey_ = revision_;
    extentsKeyX_ = xs.revision_;
    return *extents_;
}

// Equal neighbours count as ordered, and the loop ends at the first drop or hole. The answer is
// cached under both revisions, as in extents().
bool ChartSeries::xMonotone(const ChartSeries* sharedX) const
{
    const ChartSeries& xs = sharedX ? *sharedX : *this;
    if (xs.implicitX_)
        return true;
    if (monotone_ >= 0 && monotoneKey_ == revision_ && monotoneKeyX_ == xs.revision_)
        return monotone_ == 1;
    bool mono = true;
    double last = -Hole;
    const int n = std::min(count_, int(xs.x_.size()));
    for (int i = 0; i < n && mono; ++i) {
        const double v = xs.x_[i];
        mono = !isHole(v) && v >= last; // a hole in X defeats bisection
        last = v;
    }
    monotone_ = mono ? 1 : 0;
    monotoneKey_ = revision_;
    monotoneKeyX_ = xs.revision_;
    return mono;
}

// ---- envelope -------------------------------------------------------------------------------

std::size_t SeriesEnvelope::memoryBytes() const
{
    std::size_t b = 0;
    for (std::size_t k = 0; k < min_.size(); ++k)
        b += (min_[k].capacity() + max_[k].capacity()) * sizeof(uint32_t);
    return b;
}

const SeriesEnvelope& ChartSeries::envelope() const
{
    if (!envelope_ || envelopeKey_ != revision_) {
        // An empty callback can't stop the build, so the result is not null. A new envelope
        // replaces the pointer rather than being edited, so another series sharing the old one is
        // unaffected.
        envelope_ = buildEnvelope({});
        envelopeKey_ = revision_;
    }
    return *envelope_;
}

bool ChartSeries::prepare(const std::function<bool()>& keepGoing) const
{
    if (!envelope_ || envelopeKey_ != revision_) {
        auto env = buildEnvelope(keepGoing);
        if (!env)
            return false;
        envelope_ = std::move(env);
        envelopeKey_ = revision_;
    }
    // Comes after the envelope is stored: with implicit X the extents go through span(), which
    // would otherwise build the envelope a second time.
    extents(nullptr);
    return true;
}

bool ChartSeries::prepareAll(const std::function<bool()>& keepGoing) const
{
    const bool envelopeDone = envelope_ && envelopeKey_ == revision_;
    if (!source_ || stats_ || envelopeDone) {
        // Values held in memory are read in place; one part done leaves the other to its own.
        return prepare(keepGoing) && prepareStats(keepGoing);
    }
    StatsBuilder stats;
    auto env = buildEnvelope(keepGoing, &stats);
    // Envelope and statistics stay in locals until both passes are through, so a stop in either
    // leaves the series' caches as they were.
    if (!env || !revisitStats(stats, keepGoing))
        return false;
    envelope_ = std::move(env);
    envelopeKey_ = revision_;
    extents(nullptr);
    stats_ = stats.result();
    return true;
}

std::optional<PreparedSeries> ChartSeries::prepared() const
{
    if (!envelope_ || envelopeKey_ != revision_ || !stats_)
        return std::nullopt;
    return PreparedSeries{count_, envelope_, *stats_};
}

bool ChartSeries::adoptPrepared(const PreparedSeries& p) const
{
    if (p.count != count_ || !p.envelope)
        return false;
    // The envelope holds indexes, not values; span() looks them up in this series' own Y. Over
    // different values the extremes would therefore be wrong without any error. Stored under this
    // series' revision, as the other's counter has no meaning here.
    envelope_ = p.envelope;
    envelopeKey_ = revision_;
    stats_ = p.stats;
    extents(nullptr);
    return true;
}

std::shared_ptr<const SeriesEnvelope> ChartSeries::buildEnvelope(const std::function<bool()>& keepGoing,
                                                                 StatsBuilder* stats) const
{
    auto env = std::make_shared<SeriesEnvelope>();
    const int n = count_;
    // Rounds up so that a short last block gets an entry: 70 points give (70 + 31) >> 5 = 3
    // blocks, and the levels then hold 3, 2 and 1 entries. No points give no levels at all.
    const int blocks = (n + SeriesEnvelope::kBase - 1) >> SeriesEnvelope::kBaseShift;
    if (blocks > 0) {
        // Level 0 from the values a block at a time; the block extremes are kept aside while
        // the upper levels are built from them, so no value is read twice.
        std::vector<uint32_t> mn(static_cast<size_t>(blocks)), mx(static_cast<size_t>(blocks));
        std::vector<double> lo(static_cast<size_t>(blocks)), hi(static_cast<size_t>(blocks));
        std::vector<double> scratch;
        // A multiple of kBase, so no block of the envelope straddles two reads and each can be
        // finished inside one pass of the loop.
        constexpr int kChunk = SeriesEnvelope::kBase * 256;
        for (int b0 = 0; b0 < n; b0 += kChunk) {
            if (keepGoing && b0 > 0 && !keepGoing())
                return nullptr;
            const int m = std::min(kChunk, n - b0);
            const double* v = yBlock(b0, m, scratch);
            if (stats)
                stats->add(v, std::size_t(m));
            for (int k = 0; k < m; k += SeriesEnvelope::kBase) {
                const int e = std::min(m, k + SeriesEnvelope::kBase);
                uint32_t imn = SeriesEnvelope::kNone, imx = SeriesEnvelope::kNone;
                double l = 0, h = 0;
                for (int q = k; q < e; ++q) {
                    const double x = v[q];
                    if (isHole(x))
                        continue;
                    if (imn == SeriesEnvelope::kNone) {
                        imn = imx = uint32_t(b0 + q);
                        l = h = x;
                    } else {
                        // The strict comparisons keep the first index among equal extremes.
                        if (x < l) { l = x; imn = uint32_t(b0 + q); }
                        if (x > h) { h = x; imx = uint32_t(b0 + q); }
                    }
                }
                const size_t bi = size_t((b0 + k) >> SeriesEnvelope::kBaseShift);
                mn[bi] = imn;
                mx[bi] = imx;
                // For a block of holes these are 0 and mean nothing; the kNone index is what tells
                // the upper levels to ignore them.
                lo[bi] = l;
                hi[bi] = h;
            }
        }
        env->min_.push_back(std::move(mn));
        env->max_.push_back(std::move(mx));
        // Upper levels: pairs of the level below, until one entry covers everything.
        while (env->min_.back().size() > 1) {
            const std::vector<uint32_t>& pmn = env->min_.back();
            const std::vector<uint32_t>& pmx = env->max_.back();
            const size_t m = (pmn.size() + 1) / 2;
            std::vector<uint32_t> nmn(m), nmx(m);
            std::vector<double> nlo(m), nhi(m);
            for (size_t k = 0; k < m; ++k) {
                // With an odd number of entries the last one has no partner: for 3 entries, k = 1
                // gives a = 2 and b = 2. The partner is then passed as kNone, so the entry is
                // carried up unchanged.
                const size_t a = 2 * k, b = std::min(2 * k + 1, pmn.size() - 1);
                auto pick = [&](uint32_t ia, uint32_t ib, double va, double vb, bool least, uint32_t& oi, double& ov) {
                    // The second index wins if the first block is all holes or the second is
                    // strictly better; two blocks of holes give kNone again.
                    if (ia == SeriesEnvelope::kNone || (ib != SeriesEnvelope::kNone && (least ? vb < va : vb > va))) {
                        oi = ib;
                        ov = vb;
                    } else {
                        oi = ia;
                        ov = va;
                    }
                };
                pick(pmn[a], b == a ? SeriesEnvelope::kNone : pmn[b], lo[a], lo[b], true, nmn[k], nlo[k]);
                pick(pmx[a], b == a ? SeriesEnvelope::kNone : pmx[b], hi[a], hi[b], false, nmx[k], nhi[k]);
            }
            // Pushed after the loop, not before: pmn and pmx refer to vectors inside min_ and
            // max_, and a push may move those.
            env->min_.push_back(std::move(nmn));
            env->max_.push_back(std::move(nmx));
            lo = std::move(nlo);
            hi = std::move(nhi);
        }
    }
    return env;
}

// Indexes are 0-based and j is included. lo and hi are only widened, so the caller must start them
// at plus and minus infinity or at an earlier result. Source values pass through a stack buffer of
// one block, which avoids an allocation for each call.
void ChartSeries::scanRaw(int i, int j, double& lo, double& hi) const
{
    double buf[SeriesEnvelope::kBase];
    while (i <= j) {
        const int m = std::min(j - i + 1, SeriesEnvelope::kBase);
        const double* v;
        if (source_) {
            source_->read(i, m, buf);
            v = buf;
        } else {
            v = y_.data() + i;
        }
        for (int k = 0; k < m; ++k) {
            const double x = v[k];
            if (isHole(x))
                continue;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        i += m;
    }
}

ChartSeries::Span ChartSeries::span(int i, int j) const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // An empty range returns these infinities, a range of holes returns zeros; in both cases first
    // is -1, and callers should test that before using lo and hi.
    Span r{inf, -inf, -1, -1};
    i = std::max(i, 0);
    j = std::min(j, count_ - 1);
    if (i > j)
        return r;
    const SeriesEnvelope& env = envelope();
    constexpr int B = SeriesEnvelope::kBase;
    int p = i;
    while (p <= j) {
        if ((p & (B - 1)) != 0 || p + B - 1 > j) {
            // Up to the next block boundary (or the end) value by value.
            const int e = std::min(j, (p | (B - 1)));
            scanRaw(p, e, r.lo, r.hi);
            p = e + 1;
            continue;
        }
        // The largest whole block that starts here and ends inside the range.
        int k = 0;
        // A level fits if p is aligned to its block size and the block ends by j. For 30..200 of
        // 201 points: 30..31 by value, 32..63 from level 0, 64..127 and 128..191 from level 1,
        // then 192..200 by value.
        while (k + 1 < env.levels() && (p & ((B << (k + 1)) - 1)) == 0 && p + (B << (k + 1)) - 1 <= j)
            ++k;
        const size_t bi = size_t(p >> (SeriesEnvelope::kBaseShift + k));
        const uint32_t a = env.min_[size_t(k)][bi], b = env.max_[size_t(k)][bi];
        if (a != SeriesEnvelope::kNone) {
            r.lo = std::min(r.lo, yAt(int(a)));
            r.hi = std::max(r.hi, yAt(int(b)));
        }
        p += B << k;
    }
    // Still in the starting state, so no value was found. Past this point the range holds at least
    // one, which is what ends the two walks below.
    if (r.lo > r.hi)
        return {0, 0, -1, -1};
    // The first and last non-hole index: holes are few and short, so walk from the ends.
    r.first = i;
    while (isHole(yAt(r.first)))
        ++r.first;
    r.last = j;
    while (isHole(yAt(r.last)))
        --r.last;
    return r;
}

std::size_t ChartSeries::memoryBytes() const
{
    // Capacity, not size, since that is what is really held; X values are not counted. An envelope
    // shared by several series is counted in each of them.
    std::size_t b = y_.capacity() * sizeof(double) + (source_ ? source_->memoryBytes() : 0);
    if (envelope_)
        b += envelope_->memoryBytes();
    return b;
}

} // namespace chart
