// The chart's line traces: the map of data to pixels, the decimation of long series to what a
// pixel column shows (envelope or implicit), the lines drawn, points appended to a drawn image
// and the symbols on them.
#include "platform/chart/chartrender.h"
#include "platform/chart/chartraster.h"
#include "platform/chart/chartmap.h"
#include "platform/chart/chartpool.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <QFileInfo>
#include <QImageReader>
#include <sys/stat.h>

namespace chart {

namespace {


// Collects the polylines of one series. The points of one pixel column merge into the column's
// two extremes, entered from the side nearer its first value, so every column shows the rows the
// full line covers; a lone point keeps its own place.
// Polylines kept end to end in one array (no allocation a polyline).
struct Polylines {
    std::vector<QPointF> pts;
    std::vector<std::size_t> ends; // one past each polyline's last point
};

class Decimator {
public:
    Decimator(Polylines& out, bool swapped) : out_(out), swapped_(swapped) { start_ = out_.pts.size(); }
    void add(double along, double across)
    {
        along = std::clamp(along, -1e5, 1e5);
        across = std::clamp(across, -1e5, 1e5);
        const long col = floorPixel(along); // the pixel an aliased painter puts it in
        settleBreak(col);
        if (count_ > 0 && col == col_) {
            mn_ = std::min(mn_, across);
            mx_ = std::max(mx_, across);
            ++count_;
            return;
        }
        flushColumn();
        col_ = col;
        count_ = 1;
        first_ = mn_ = mx_ = across;
        firstAlong_ = along;
    }
    // A run of points of one column at once (its first value and extremes).
    void addRun(long col, double alongFirst, double first, double mn, double mx, int count)
    {
        mn = std::clamp(mn, -1e5, 1e5);
        mx = std::clamp(mx, -1e5, 1e5);
        settleBreak(col);
        if (count_ > 0 && col == col_) {
            mn_ = std::min(mn_, mn);
            mx_ = std::max(mx_, mx);
            count_ += count;
            return;
        }
        flushColumn();
        col_ = col;
        count_ = count;
        firstAlong_ = alongFirst;
        first_ = std::clamp(first, -1e5, 1e5);
        mn_ = mn;
        mx_ = mx;
    }
    // A hole: the line breaks there, unless the next point falls in the same pixel column (a gap
    // narrower than a pixel cannot show, and breaking there would only cost drawing calls).
    void hole() { pendingBreak_ = count_ > 0 || out_.pts.size() > start_; }
    void finish()
    {
        flushColumn();
        const std::size_t n = out_.pts.size() - start_;
        if (n == 1)
            out_.pts.push_back(out_.pts.back()); // a lone point still shows as a dot
        if (n >= 1)
            out_.ends.push_back(out_.pts.size());
        start_ = out_.pts.size();
    }

private:
    void settleBreak(long col)
    {
        if (!pendingBreak_)
            return;
        pendingBreak_ = false;
        if (count_ > 0 && col == col_)
            return;
        finish();
    }
    void put(double along, double across)
    {
        const QPointF q = swapped_ ? QPointF(across, along) : QPointF(along, across);
        if (out_.pts.size() == start_ || out_.pts.back() != q)
            out_.pts.push_back(q);
    }
    void flushColumn()
    {
        if (count_ == 0)
            return;
        if (count_ == 1 || mn_ == mx_) {
            put(count_ == 1 ? firstAlong_ : col_ + 0.5, first_);
        } else {
            const double c = col_ + 0.5;
            const bool minFirst = std::fabs(first_ - mn_) <= std::fabs(first_ - mx_);
            put(c, minFirst ? mn_ : mx_);
            put(c, minFirst ? mx_ : mn_);
        }
        count_ = 0;
    }

    Polylines& out_;
    bool swapped_;
    std::size_t start_ = 0;
    long col_ = 0;
    int count_ = 0;
    double first_ = 0, mn_ = 0, mx_ = 0, firstAlong_ = 0;
    bool pendingBreak_ = false;
};

// Extremes of the non-hole values y[i..j] and the first and last non-hole index (-1 when none).
struct ColumnScan {
    double lo, hi;
    int first, last;
};

ColumnScan scanColumn(const double* y, int i, int j)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo = inf, hi = -inf;
    bool anyHole = false;
    int k = i;
#ifdef __SSE2__
    // Two values a step; holes (and NaN) are masked out of the extremes.
    const __m128d H = _mm_set1_pd(Hole), PINF = _mm_set1_pd(inf), NINF = _mm_set1_pd(-inf);
    __m128d vlo = PINF, vhi = NINF, holes = _mm_setzero_pd();
    for (; k + 1 <= j; k += 2) {
        const __m128d v = _mm_loadu_pd(y + k);
        const __m128d m = _mm_cmpnlt_pd(v, H);
        holes = _mm_or_pd(holes, m);
        vlo = _mm_min_pd(vlo, _mm_or_pd(_mm_and_pd(m, PINF), _mm_andnot_pd(m, v)));
        vhi = _mm_max_pd(vhi, _mm_or_pd(_mm_and_pd(m, NINF), _mm_andnot_pd(m, v)));
    }
    double l2[2], h2[2];
    _mm_storeu_pd(l2, vlo);
    _mm_storeu_pd(h2, vhi);
    lo = std::min(l2[0], l2[1]);
    hi = std::max(h2[0], h2[1]);
    anyHole = _mm_movemask_pd(holes) != 0;
#endif
    for (; k <= j; ++k) {
        const double v = y[k];
        if (isHole(v)) {
            anyHole = true;
            continue;
        }
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    ColumnScan r{lo, hi, i, j};
    if (anyHole) {
        while (r.first <= j && isHole(y[r.first]))
            ++r.first;
        if (r.first > j)
            return {0, 0, -1, -1};
        while (isHole(y[r.last]))
            --r.last;
    }
    return r;
}

// Channel series (X = index) on a linear X axis: each pixel column is a run of consecutive
// points, so its extremes come from the envelope (or a tight loop over the values of a narrow
// column). Holes inside a column do not break the line (the gap is narrower than a pixel);
// holes at its ends do. On a log Y axis values that cannot be placed count as holes; the
// caller only comes here when the series has none. The columns are kept in data units with the
// series, so a repaint of the same view and values only maps and draws them.
void decimateImplicit(Decimator& d, const ChartSeries& se, int i0, int i1, const Map& mx, const Map& my,
                      bool envelope)
{
    using Run = ChartSeries::ColumnRun;
    ChartSeries::ColumnCache& cache = se.columnCache();
    const int mode = envelope ? 1 : 0;
    if (cache.revision != se.revision() || cache.i0 != i0 || cache.i1 != i1 || cache.a0 != mx.a0 ||
        cache.a1 != mx.a1 || cache.mode != mode) {
        cache.revision = 0; // stays invalid should the scan below throw
        std::vector<Run>& runs = cache.runs;
        runs.clear();
        const double c0 = mx.a0; // pixel column x covers [x, x + 1) for an aliased painter
        std::vector<double> scratch;
        int i = i0;
        while (i <= i1) {
            const long col = floorPixel(c0 + mx.a1 * i);
            int j = i;
            if (std::fabs(mx.a1) < 1.0) {
                // Last index still in this column.
                const double edge = mx.a1 > 0 ? col + 1.0 : double(col);
                const double jd = (edge - c0) / mx.a1;
                j = int(std::clamp(std::ceil(jd) - 1.0, double(i), double(i1)));
                while (j < i1 && floorPixel(c0 + mx.a1 * (j + 1)) == col)
                    ++j;
                while (j > i && floorPixel(c0 + mx.a1 * j) != col)
                    --j;
            }
            ColumnScan c;
            if (envelope && j - i + 1 >= 2 * SeriesEnvelope::kBase) {
                const ChartSeries::Span sp = se.span(i, j);
                c = {sp.lo, sp.hi, sp.first, sp.last};
            } else {
                const double* yv = se.yBlock(i, j - i + 1, scratch);
                c = scanColumn(yv, 0, j - i);
                if (c.first >= 0) {
                    c.first += i;
                    c.last += i;
                }
            }
            if (c.first < 0) {
                runs.push_back({col, 0, 0, 0, 0, 0, 4});
            } else {
                const uint8_t flags = uint8_t((c.first > i ? 1 : 0) | (c.last < j ? 2 : 0));
                runs.push_back({col, mx.a0 + mx.a1 * c.first, se.yAt(c.first), c.lo, c.hi, c.last - c.first + 1, flags});
            }
            i = j + 1;
        }
        cache.i0 = i0;
        cache.i1 = i1;
        cache.a0 = mx.a0;
        cache.a1 = mx.a1;
        cache.mode = mode;
        cache.revision = se.revision();
    }
    auto across = [&](double v) {
        double out = 0;
        my.map(v, out);
        return out;
    };
    for (const Run& r : cache.runs) {
        if (r.flags & 4) {
            d.hole();
            continue;
        }
        if (r.flags & 1)
            d.hole();
        const double a = across(r.lo), b = across(r.hi);
        d.addRun(r.col, r.alongFirst, across(r.first), std::min(a, b), std::max(a, b), r.count);
        if (r.flags & 2)
            d.hole();
    }
}

} // namespace

namespace {
std::atomic<DecimationMode> gDecimation{DecimationMode::Envelope};
} // namespace

DecimationMode decimationMode() { return gDecimation.load(std::memory_order_relaxed); }
void setDecimationMode(DecimationMode m) { gDecimation.store(m, std::memory_order_relaxed); }

std::pair<Map, Map> ChartRenderer::lineMaps() const
{
    const QRect pr = c_.plotRect_;
    const bool sw = c_.swapped_;
    const ChartAxis& ax = *c_.axes_[0];
    const ChartAxis& ay = *c_.axes_[1];
    // X runs left to right, or bottom to top with swapped axes; Y the other way.
    Map mx = sw ? Map(ax, ax.effMin_, ax.effMax_, pr.top() + pr.height(), pr.top())
                : Map(ax, ax.effMin_, ax.effMax_, pr.left(), pr.left() + pr.width());
    const Map my = sw ? Map(ay, ay.effMin_, ay.effMax_, pr.left(), pr.left() + pr.width())
                      : Map(ay, ay.effMin_, ay.effMax_, pr.top() + pr.height(), pr.top());
    // Lines on their own layer start on a whole pixel, so that a move of the axis by the same
    // scale moves them by whole pixel columns.
    if (mx.ok && linesOnLayer())
        mx.a0 = std::floor(mx.a0 + 0.5);
    return {mx, my};
}

void ChartRenderer::drawLines(QPainter& p, const std::pair<double, double>* xWindow) const
{
    const QRect pr = c_.plotRect_;
    const bool sw = c_.swapped_;
    const ChartAxis& ax = *c_.axes_[0];
    const std::pair<Map, Map> maps = lineMaps();
    const Map& mx = maps.first;
    const Map& my = maps.second;
    if (!mx.ok || !my.ok)
        return;
    const ChartSeries* sx = c_.sharedX();
    double xlo = std::min(ax.effMin_, ax.effMax_), xhi = std::max(ax.effMin_, ax.effMax_);
    if (xWindow) {
        xlo = std::max(xlo, xWindow->first);
        xhi = std::min(xhi, xWindow->second);
    }
    // First the visible index range of every series (here: the lookups fill caches), then the
    // decimation (in parallel when there is much of it), then the drawing in series order.
    struct Job {
        int s, i0, i1;
        bool line;
        bool allPositive;
        Polylines polys;
        bool held = false; // its stretches are kept from an earlier paint: no decimation
        bool lone = false; // its values all stand on one point
    };
    std::vector<Job> jobs;
    long long work = 0;
    for (int s = 1; s <= int(c_.series_.size()); ++s) {
        const ChartSeries& se = *c_.series_[s - 1];
        if (se.display() != Show || se.pointCount() == 0)
            continue;
        const ChartSeries& xs = sx ? *sx : se;
        const int n = xs.implicitX_ ? se.pointCount() : std::min(se.pointCount(), int(xs.x_.size()));
        if (n == 0)
            continue;
        // Only the points in view, plus one either side for the lines leaving the plot.
        int i0 = 0, i1 = n - 1;
        if (se.xMonotone(sx)) {
            if (xs.implicitX_) {
                i0 = int(std::clamp(std::floor(xlo) - 1, 0.0, double(n - 1)));
                i1 = int(std::clamp(std::ceil(xhi) + 1, 0.0, double(n - 1)));
            } else {
                const double* xb = xs.x_.data();
                i0 = int(std::lower_bound(xb, xb + n, xlo) - xb) - 1;
                i1 = int(std::upper_bound(xb, xb + n, xhi) - xb);
                i0 = std::clamp(i0, 0, n - 1);
                i1 = std::clamp(i1, 0, n - 1);
            }
        }
        if (xWindow && se.xMonotone(sx)) {
            // Part of the plot: whole pixel columns, so that each is reduced as in a whole drawing.
            auto col = [&](int i) { return floorPixel(mx.a0 + mx.a1 * xs.rawX(i)); };
            while (i0 > 0 && col(i0 - 1) == col(i0))
                --i0;
            while (i1 < n - 1 && col(i1 + 1) == col(i1))
                ++i1;
        }
        i0 = std::max(i0, se.firstShown() - 1);
        i1 = std::min(i1, se.lastShown() - 1);
        if (i0 > i1)
            continue;
        const bool line = se.line().pattern != LineNone && se.line().width > 0;
        bool allPositive = false;
        if (line && xs.implicitX_) {
            se.envelope(); // built here, before the decimation may run in parallel
            const ChartSeries::Extents& e = se.extents(sx);
            allPositive = !e.any || e.ymin > 0;
        }
        jobs.push_back({s, i0, i1, line, allPositive, {}});
        if (line) {
            const ChartSeries::Extents& e = se.extents(sx);
            jobs.back().lone = e.any && e.xmin == e.xmax && e.ymin == e.ymax;
        }
        // A view whose columns the series still holds costs next to nothing to decimate.
        const ChartSeries::ColumnCache& cc = se.columnCache();
        const bool held = cc.revision == se.revision() && cc.i0 == i0 && cc.i1 == i1 && cc.a0 == mx.a0 && cc.a1 == mx.a1;
        if (line && !held)
            work += i1 - i0 + 1;
    }
    // A line whose values, view, mappings and pen are those of its kept stretches or pixels is
    // drawn from them (a repaint for a title, a colour, a label, another series).
    QRect direct;
    QImage* img = directImage(p, direct);
    const int mode = int(decimationMode());
    auto spanKey = [&](const Job& job) {
        const ChartSeries& se = *c_.series_[job.s - 1];
        return SpanKey{se.revision(), sx ? sx->revision() : 0, job.i0, job.i1, mx.a0, mx.a1, my.a0, my.a1, my.log,
                       job.allPositive, std::max(1, se.line().width), int(penStyleFor(se.line().pattern)), mode,
                       direct};
    };
    if (img && !sw)
        for (Job& job : jobs) {
            const ChartSeries& se = *c_.series_[job.s - 1];
            const std::shared_ptr<SpanCacheEntry>& e = se.spanCache();
            job.held = job.line && e && e->valid && se.line().color.alpha() == 255 && e->key == spanKey(job);
        }
    // The polyline buffers stay with the drawing thread between paints: fresh ones would cost
    // page faults on every paint.
    thread_local std::vector<Polylines> buffers;
    const std::size_t kept = std::min<std::size_t>(jobs.size(), 64);
    if (buffers.size() < kept)
        buffers.resize(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        buffers[k].pts.clear();
        buffers[k].ends.clear();
        std::swap(buffers[k], jobs[k].polys);
    }
    auto decimate = [&](Job& job) {
        if (!job.line || job.held)
            return;
        const ChartSeries& se = *c_.series_[job.s - 1];
        const ChartSeries& xs = sx ? *sx : se;
        job.polys.pts.reserve(std::size_t(2 * (sw ? pr.height() : pr.width()) + 16)); // two points a column
        Decimator d(job.polys, sw);
        const DecimationMode mode = decimationMode();
        // On a log Y axis the columns' extremes stand for the line only when every value can
        // be placed (a value at or below zero breaks it).
        const bool columns = xs.implicitX_ && !mx.log && mode != DecimationMode::Points &&
                             (!my.log || job.allPositive);
        if (columns) {
            decimateImplicit(d, se, job.i0, job.i1, mx, my, mode == DecimationMode::Envelope);
        } else {
            std::vector<double> scratch;
            constexpr int kChunk = 4096;
            for (int b0 = job.i0; b0 <= job.i1; b0 += kChunk) {
                const int m = std::min(kChunk, job.i1 - b0 + 1);
                const double* yv = se.yBlock(b0, m, scratch);
                for (int k = 0; k < m; ++k) {
                    const int i = b0 + k;
                    double a, b;
                    if (isHole(yv[k]) || isHole(xs.rawX(i)) || !mx.map(xs.rawX(i), a) || !my.map(yv[k], b)) {
                        d.hole();
                        continue;
                    }
                    d.add(a, b);
                }
            }
        }
        d.finish();
    };
    // Held columns still cost their mapping: a few thousand of them are worth sharing out.
    work += (long long)jobs.size() * (sw ? pr.height() : pr.width());
    const int threads = work > 20000 && jobs.size() > 1 ? drawingThreads() : 1;
    parallelFor(int(jobs.size()), threads, [&](int k) { decimate(jobs[std::size_t(k)]); });
    // Dense lines of opaque pens (and no symbols between series): every series worked out on
    // the worker threads, solid ones as row stretches a pixel column, dashed ones as boxes turned
    // into the pixels they light, then all filled at once, each pixel written once. A line with a
    // step past the next column needs the painter: then all go the general way.
    auto drawSpans = [&] {
        for (const Job& job : jobs) {
            const ChartSeries& se = *c_.series_[job.s - 1];
            if (se.symbol().shape != SymbolNone || !se.pointStyles().empty() || job.lone)
                return false;
            if (job.line && se.line().color.alpha() != 255)
                return false;
        }
        RectBatch patterns(*img, direct, 0); // the dash patterns, and the area boxes are cut to
        std::vector<std::optional<LinePainter>> painters(jobs.size());
        std::vector<std::vector<RectBatch::Box>> boxes(jobs.size()); // a dashed line's, for this paint
        for (std::size_t k = 0; k < jobs.size(); ++k) {
            if (!jobs[k].line)
                continue;
            const ChartSeries& se = *c_.series_[jobs[k].s - 1];
            std::shared_ptr<SpanCacheEntry>& e = se.spanCache();
            if (!e)
                e = std::make_shared<SpanCacheEntry>();
            e->spans.colour = se.line().color.rgba(); // the colour is not part of the key
            if (penStyleFor(se.line().pattern) == Qt::SolidLine || jobs[k].held)
                continue;
            // A dashed line's painter is made here: it enters its patterns in the batch.
            painters[k].emplace(se.line(), &patterns, &boxes[k]);
        }
        std::atomic<bool> ok{true};
        std::size_t points = 0;
        for (const Job& job : jobs)
            points += job.polys.pts.size();
        const int spanThreads = points > 20000 && jobs.size() > 1 ? drawingThreads() : 1;
        parallelFor(int(jobs.size()), spanThreads, [&](int k) {
            const Job& job = jobs[std::size_t(k)];
            if (!job.line || job.held || !ok.load(std::memory_order_relaxed))
                return;
            const ChartSeries& se = *c_.series_[job.s - 1];
            SpanCacheEntry& e = *se.spanCache();
            e.valid = false;
            if (painters[std::size_t(k)]) {
                SpanRaster::Series& out = e.spans;
                out.boxed = true;
                LinePainter& lp = *painters[std::size_t(k)];
                std::size_t from = 0;
                for (std::size_t end : job.polys.ends) {
                    lp.draw(job.polys.pts.data() + from, qsizetype(end - from));
                    from = end;
                }
                lp.finish();
                if (lp.failed()) {
                    ok = false;
                    return;
                }
                SpanRaster::inkBoxes(out, boxes[std::size_t(k)], patterns, direct); // one colour: any order
            } else {
                e.spans.boxed = false;
                std::vector<uint16_t>().swap(e.spans.inkWord);
                std::vector<uint64_t>().swap(e.spans.inkRows);
                std::vector<uint32_t>().swap(e.spans.inkAt);
                if (!SpanRaster::build(e.spans, job.polys.pts.data(), job.polys.ends.data(), job.polys.ends.size(),
                                       se.line().width, se.line().color.rgba(), direct)) {
                    ok = false;
                    return;
                }
            }
            e.key = spanKey(job);
            e.valid = true;
        });
        if (!ok)
            return false;
        std::vector<const SpanRaster::Series*> order;
        for (const Job& job : jobs)
            if (job.line)
                order.push_back(&c_.series_[job.s - 1]->spanCache()->spans);
        SpanRaster::fill(*img, direct, order);
        return true;
    };
    if (img && !sw && drawSpans()) {
        for (std::size_t k = 0; k < kept; ++k)
            std::swap(buffers[k], jobs[k].polys);
        return;
    }
    // The general way needs every line's polylines.
    for (Job& job : jobs)
        if (job.held) {
            job.held = false;
            decimate(job);
        }
    std::optional<RectBatch> batch;
    if (img)
        batch.emplace(*img, direct, jobs.size() * std::size_t(4 * std::max(pr.width(), pr.height()))); // a few runs a column
    for (const Job& job : jobs) {
        if (job.line) {
            LinePainter lp(p, c_.series_[job.s - 1]->line(), sw, batch ? &*batch : nullptr);
            std::size_t from = 0;
            for (std::size_t end : job.polys.ends) {
                lp.draw(job.polys.pts.data() + from, qsizetype(end - from));
                from = end;
            }
            lp.finish();
        }
        const ChartSeries& se = *c_.series_[job.s - 1];
        if (batch && (se.symbol().shape != SymbolNone || !se.pointStyles().empty() || job.lone))
            batch->flush(); // symbols go over the lines drawn so far
        if (job.lone)
            drawLoneValue(p, job.s);
        drawSymbols(p, job.s, job.i0, job.i1);
    }
    if (batch)
        batch->flush();
    for (std::size_t k = 0; k < kept; ++k)
        std::swap(buffers[k], jobs[k].polys);
}

void ChartRenderer::drawAppended(QImage& img, int s, int p0, int firstNew, int p1) const
{
    const ChartSeries& se = *c_.series_[size_t(s - 1)];
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(contentClip());
    if (se.line().pattern != LineNone && se.line().width > 0) {
        p.setPen(penFor(se.line()));
        QPolygonF poly;
        auto flush = [&] {
            if (poly.size() > 1)
                p.drawPolyline(poly);
            poly.clear();
        };
        for (int k = p0; k <= p1; ++k) {
            QPointF q;
            if (!c_.pointToPixel(s, k, q)) {
                flush();
                continue;
            }
            poly.append(q);
        }
        flush();
    }
    drawSymbols(p, s, firstNew - 1, p1 - 1); // the new points' only

}

namespace {

// The pixels a series' symbols stand on so far in one paint: one symbol a pixel is enough, and a
// dense series puts hundreds of points in each pixel column, most of them on a pixel one of its
// symbols stands on already. The bits stay with the drawing thread between paints (fresh ones
// would cost page faults every paint); those set are cleared again at the end.
class PixelsTaken {
public:
    explicit PixelsTaken(const QPainter& p)
    {
        // A page at print resolution keeps the old way: its bits would outweigh the gain.
        if (p.device() != nullptr && int64_t(p.device()->width()) * p.device()->height() <= kMostPixels)
            size_ = QSize(p.device()->width(), p.device()->height());
        const std::size_t words = (std::size_t(size_.width()) * std::size_t(std::max(size_.height(), 0)) + 63) / 64;
        if (bits().size() < words)
            bits().resize(words, 0);
    }
    ~PixelsTaken()
    {
        for (const std::size_t k : set_)
            bits()[k / 64] = 0;
    }
    PixelsTaken(const PixelsTaken&) = delete;
    PixelsTaken& operator=(const PixelsTaken&) = delete;
    // True the first time `r` is asked for; always for a place off the device.
    bool take(const QPoint& r)
    {
        if (r.x() < 0 || r.y() < 0 || r.x() >= size_.width() || r.y() >= size_.height())
            return true;
        const std::size_t k = std::size_t(r.y()) * std::size_t(size_.width()) + std::size_t(r.x());
        uint64_t& w = bits()[k / 64];
        const uint64_t bit = uint64_t(1) << (k % 64);
        if (w & bit)
            return false;
        w |= bit;
        set_.push_back(k);
        return true;
    }

private:
    static constexpr int64_t kMostPixels = 8 << 20;
    static std::vector<uint64_t>& bits()
    {
        thread_local std::vector<uint64_t> kept;
        return kept;
    }
    QSize size_{0, 0};
    std::vector<std::size_t> set_;
};

} // namespace

void ChartRenderer::drawLoneValue(QPainter& p, int s) const
{
    // A line whose values all stand on one point (a file of one record) would be a speck of its
    // pen's width: the point is a dot the pen's line could never make, unless a symbol marks it.
    const ChartSeries& se = *c_.series_[s - 1];
    if (se.line().pattern == LineNone || se.line().width <= 0 || se.symbol().shape != SymbolNone)
        return;
    const ChartSeries::Extents& e = se.extents(c_.sharedX());
    QPointF q;
    if (!e.any || e.xmin != e.xmax || e.ymin != e.ymax || !c_.dataToPixel(e.xmin, e.ymin, q))
        return;
    drawSymbol(p, q, SymbolStyle{SymbolDot, se.line().color, std::max(5, 3 * se.line().width)});
}

void ChartRenderer::drawSymbols(QPainter& p, int s, int i0, int i1) const
{
    const ChartSeries& se = *c_.series_[s - 1];
    const auto& styles = se.pointStyles();
    const bool seriesSymbol = se.symbol().shape != SymbolNone && se.symbol().size > 0;
    if (!seriesSymbol && styles.empty())
        return;
    if (seriesSymbol) {
        PixelsTaken taken(p);
        QPoint last(INT_MIN, INT_MIN);
        for (int i = i0; i <= i1; ++i) {
            if (!styles.empty() && styles.count(i + 1))
                continue; // the point's own style replaces the series symbol
            QPointF q;
            if (!c_.pointToPixel(s, i + 1, q))
                continue;
            const QPoint r = q.toPoint();
            if (r == last)
                continue; // the commonest repeat, cheapest told
            last = r;
            if (taken.take(r))
                drawSymbol(p, q, se.symbol());
        }
    }
    for (auto it = styles.lower_bound(i0 + 1); it != styles.end() && it->first <= i1 + 1; ++it) {
        QPointF q;
        if (c_.pointToPixel(s, it->first, q))
            drawSymbol(p, q, it->second.symbol);
    }
}

} // namespace chart
