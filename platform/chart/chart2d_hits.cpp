// The chart's hit tests: what lies under a pixel, the nearest point of the series to a pixel,
// and the boxes of the bars.
#include "platform/chart/chart2d.h"
#include "platform/chart/chartpool.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace chart {

namespace {
// Points shown on the series below which a search by value runs on this thread alone.
constexpr int64_t kParallelNearestPoints = 200000;
} // namespace

// ---------- hit tests ----------

HitResult Chart2D::hitTest(int px, int py) const
{
    layout();
    HitResult r;
    const QPoint pt(px, py);
    if (header_.box_.contains(pt))
        r.region = InHeader;
    else if (footer_.box_.contains(pt))
        r.region = InFooter;
    else if (legend_.box_.contains(pt))
        r.region = InLegend;
    else if (areaRect_.contains(pt))
        r.region = InChartArea;
    const QRect inclusive(plotRect_.topLeft(), plotRect_.size() + QSize(1, 1));
    if (r.region == InChartArea && inclusive.contains(pt)) {
        double x, y;
        if (pixelToData(px, py, x, y)) {
            if (chartType_ == Polar) {
                const double l = plotRect_.left(), t = plotRect_.top();
                const double cx = std::nearbyint(plotRect_.width() / 2.0 + l);
                const double cy = std::nearbyint(plotRect_.height() / 2.0 + t);
                const double radius = std::min(t + plotRect_.height() - cy, cx - l);
                if (std::hypot(px - cx, py - cy) > radius + 0.5)
                    return r;
            }
            r.x = x;
            r.y = y;
        }
    }
    return r;
}

NearestPoint Chart2D::nearestPoint(int px, int py, int focus, int firstSeries, int lastSeries) const
{
    layout();
    NearestPoint best;
    best.region = hitTest(px, py).region;
    const int n = int(series_.size());
    const int s1 = std::max(1, firstSeries);
    const int s2 = lastSeries <= 0 ? n : std::min(n, lastSeries);
    const ChartSeries* sx = sharedX();
    // Distance of point (x, y) from the pointer, by focus.
    auto distanceOf = [&](const QPointF& q) {
        const double dx = q.x() - px, dy = q.y() - py;
        if (chartType_ == Polar || focus == 3)
            return std::sqrt(dx * dx + dy * dy);
        const bool alongHorizontal = (focus == 1) != swapped_;
        return std::fabs(alongHorizontal ? dx : dy);
    };
    auto considerIn = [](NearestPoint& b, int s, int p, double d) {
        if (d < b.distance) {
            b.distance = d;
            b.series = s;
            b.point = p;
        }
    };
    auto consider = [&](int s, int p, double d) { considerIn(best, s, p, d); };
    const bool bars = chartType_ == Bar || chartType_ == StackingBar;
    if (bars) {
        // Distance to a bar: zero inside it; by focus along X, along Y or both.
        for (const BarBox& b : barBoxes()) {
            if (b.series < s1 || b.series > s2)
                continue;
            const double dx = px < b.rect.left() ? b.rect.left() - px : px > b.rect.right() ? px - b.rect.right() : 0.0;
            const double dy = py < b.rect.top() ? b.rect.top() - py : py > b.rect.bottom() ? py - b.rect.bottom() : 0.0;
            const bool alongHorizontal = (focus == 1) != swapped_;
            consider(b.series, b.point, focus == 3 ? std::hypot(dx, dy) : alongHorizontal ? dx : dy);
        }
        return best;
    }
    // One series' nearest point into `found`, which holds the best one so far: a point is taken
    // only when strictly nearer, so of equal ones the first series' first point stays.
    auto search = [&](int s, NearestPoint& found) {
        auto consider = [&](int series, int p, double d) { considerIn(found, series, p, d); };
        NearestPoint& best = found;
        const ChartSeries& se = *series_[s - 1];
        if (se.display_ != Show)
            return;
        const int cnt = se.pointCount();
        const ChartSeries& xs = sx ? *sx : se;
        auto pixelOf = [&](int i, QPointF& q) {
            const double xv = xs.rawX(i), yv = se.yAt(i);
            if (isHole(yv) || isHole(xv))
                return false;
            if (chartType_ == Polar)
                return polarPixel(xv, yv, q);
            const double a = xPos(xv), b = yPos(yv);
            if (a == Hole || b == Hole)
                return false;
            q = swapped_ ? QPointF(b, a) : QPointF(a, b);
            return true;
        };
        const bool monotone = chartType_ != Polar && !axes_[0]->isLogarithmic_ && se.xMonotone(sx);
        const int nx = xs.implicitX_ ? cnt : std::min(cnt, int(xs.x_.size()));
        // First point whose X is not below v (X never decreases).
        auto firstAtOrAbove = [&](double v) {
            int lo = 0, hi = nx;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (xs.rawX(mid) < v)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            return lo;
        };
        if (focus == 2 && monotone) {
            // By value alone only the points shown count: those within the X axis's range.
            const ChartAxis& ax = *axes_[0];
            const int from = firstAtOrAbove(std::min(ax.effMin_, ax.effMax_));
            const double xEnd = std::max(ax.effMin_, ax.effMax_);
            int end = from, hi = nx; // the first point past the range (X never decreases)
            while (end < hi) {
                const int mid = (end + hi) / 2;
                if (xs.rawX(mid) <= xEnd)
                    end = mid + 1;
                else
                    hi = mid;
            }
            // Points a..b-1 one by one, their values read as one block.
            std::vector<double> scratch;
            auto scan = [&](int a, int b) {
                if (a >= b)
                    return;
                const double* ys = se.yBlock(a, b - a, scratch);
                for (int i = a; i < b; ++i) {
                    const double xv = xs.rawX(i), yv = ys[i - a];
                    if (isHole(yv) || isHole(xv))
                        continue;
                    const double xp = xPos(xv), yp = yPos(yv);
                    if (xp == Hole || yp == Hole)
                        continue;
                    consider(s, i + 1, distanceOf(swapped_ ? QPointF(yp, xp) : QPointF(xp, yp)));
                }
            };
            if (axes_[int(AxisId::Y)]->isLogarithmic_) {
                scan(from, end);
                return;
            }
            // A block of the envelope whose smallest and largest values both lie farther from
            // the pointer than the best point so far holds no better point (the pixel of a value
            // moves one way with the value): it is passed over whole, the largest block first.
            const SeriesEnvelope& env = se.envelope();
            const double along = swapped_ ? px : py;
            auto cannotBeat = [&](int level, int64_t block) {
                const uint32_t imn = env.minIndex(level)[size_t(block)], imx = env.maxIndex(level)[size_t(block)];
                if (imn == SeriesEnvelope::kNone)
                    return true; // holes only
                const double a = yPos(se.yAt(int(imn))), b = yPos(se.yAt(int(imx)));
                if (a == Hole || b == Hole || a != a || b != b)
                    return false;
                const double lo = std::min(a, b), hi = std::max(a, b);
                const double nearest = along < lo ? lo - along : along > hi ? along - hi : 0.0;
                return nearest >= best.distance;
            };
            int i = from;
            while (i < end) {
                const int base = SeriesEnvelope::kBase;
                if (i % base != 0) {
                    const int stop = std::min(end, (i / base + 1) * base);
                    scan(i, stop);
                    i = stop;
                    continue;
                }
                bool passed = false;
                for (int level = env.levels() - 1; level >= 0 && !passed; --level) {
                    const int64_t size = int64_t(base) << level;
                    if (i % size != 0 || i + size > end)
                        continue;
                    if (cannotBeat(level, i / size)) {
                        i = int(i + size);
                        passed = true;
                    }
                }
                if (!passed) {
                    const int stop = std::min(end, i + base);
                    scan(i, stop);
                    i = stop;
                }
            }
            return;
        }
        if (!monotone || focus == 2) {
            for (int i = 0; i < cnt; ++i) {
                QPointF q;
                if (pixelOf(i, q))
                    consider(s, i + 1, distanceOf(q));
            }
            return;
        }
        // X never decreases: start at the pointer's X and walk outwards while the X distance
        // alone can still beat the best.
        double dx, dy;
        pixelToData(px, py, dx, dy);
        const int lo = firstAtOrAbove(dx);
        const double along = swapped_ ? py : px;
        for (int dir = -1; dir <= 1; dir += 2) {
            for (int i = dir < 0 ? lo - 1 : lo; i >= 0 && i < nx; i += dir) {
                const double xp = xPos(xs.rawX(i));
                if (std::fabs(xp - along) > best.distance)
                    break;
                QPointF q;
                if (pixelOf(i, q))
                    consider(s, i + 1, distanceOf(q));
            }
        }
    };
    // By value every point shown can be the nearest: the series are searched side by side, each
    // from no point, and taken in their order, which gives the point a search of one series
    // after the other gives. The caches a search fills are its own series'.
    int shown = 0;
    int64_t points = 0;
    for (int s = s1; s <= s2; ++s)
        if (series_[s - 1]->display_ == Show) {
            ++shown;
            points += series_[s - 1]->pointCount();
        }
    if (focus == 2 && shown > 1 && points >= kParallelNearestPoints) {
        std::vector<NearestPoint> found(size_t(s2 - s1 + 1));
        parallelFor(s2 - s1 + 1, drawingThreads(), [&](int k) { search(s1 + k, found[size_t(k)]); });
        for (const NearestPoint& f : found)
            if (f.series > 0)
                considerIn(best, f.series, f.point, f.distance);
        return best;
    }
    for (int s = s1; s <= s2; ++s)
        search(s, best);
    return best;
}

std::vector<Chart2D::BarBox> Chart2D::barBoxes() const
{
    layout();
    std::vector<BarBox> out;
    const ChartSeries* sx = sharedX();
    const bool stacked = chartType_ == StackingBar;
    std::vector<int> shown;
    for (int s = 1; s <= int(series_.size()); ++s)
        if (series_[s - 1]->display_ == Show)
            shown.push_back(s);
    if (shown.empty())
        return out;
    // A cluster takes barWidth % of one X unit (stacked bars take all of it). Side by side, each
    // next bar starts (100 - overlap) % of a bar after the one before, so n bars span
    // barW * (1 + (n - 1) * step) of the cluster.
    const double unit = std::fabs(xPos(1.0) - xPos(0.0));
    const double slot = std::max(1.0, (unit == Hole ? 1.0 : unit) * double(barWidth_) / 100.0);
    const double step = 1.0 - double(barOverlap_) / 100.0;
    const double span = 1.0 + double(shown.size() - 1) * step;
    const double barW = stacked ? slot : std::max(1.0, slot / span);
    std::vector<double> base;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const int s = shown[k];
        const ChartSeries& se = *series_[s - 1];
        const ChartSeries& xs = sx ? *sx : se;
        if (base.size() < std::size_t(se.count_))
            base.resize(std::size_t(se.count_), 0.0);
        for (int i = 0; i < se.pointCount(); ++i) {
            const double xv = xs.rawX(i), yv = se.yAt(i);
            if (isHole(xv) || isHole(yv))
                continue;
            const double from = stacked ? base[i] : 0.0;
            const double to = from + yv;
            if (stacked)
                base[i] = to;
            const double centre = xPos(xv), p0 = yPos(from), p1 = yPos(to);
            if (centre == Hole || p0 == Hole || p1 == Hole)
                continue;
            const double a0 = stacked ? centre - slot / 2 : centre - barW * span / 2 + double(k) * barW * step;
            BarBox b{s, i + 1, {}, {}};
            if (swapped_) {
                b.rect = QRectF(QPointF(std::min(p0, p1), a0), QPointF(std::max(p0, p1), a0 + barW));
                b.tip = QPointF(p1, a0 + barW / 2);
            } else {
                b.rect = QRectF(QPointF(a0, std::min(p0, p1)), QPointF(a0 + barW, std::max(p0, p1)));
                b.tip = QPointF(a0 + barW / 2, p1);
            }
            out.push_back(b);
        }
    }
    return out;
}

} // namespace chart
