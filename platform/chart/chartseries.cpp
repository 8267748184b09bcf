#include "platform/chart/chartseries.h"
#include "platform/chart/chart2d.h"

#include <algorithm>

namespace chart {

void ChartSeries::written(int dirty)
{
    ++revision_;
    stats_.reset();
    if (owner_)
        owner_->seriesChanged(this, dirty);
}

void ChartSeries::setPointCount(int n)
{
    n = std::max(0, n);
    if (n == int(y_.size()))
        return;
    // Every change of the count clears the earlier points (callers set 0, then n).
    y_.assign(std::size_t(n), Hole);
    if (!implicitX_)
        x_.assign(std::size_t(n), Hole);
    for (auto it = pointStyles_.begin(); it != pointStyles_.end();)
        it = it->first > n ? pointStyles_.erase(it) : std::next(it);
    written();
}

double ChartSeries::x(int p) const
{
    if (p < 1 || p > int(y_.size()))
        return Hole;
    return rawX(p - 1);
}

double ChartSeries::y(int p) const
{
    return (p < 1 || p > int(y_.size())) ? Hole : y_[p - 1];
}

void ChartSeries::setX(int p, double v)
{
    if (p < 1 || p > int(y_.size()))
        return;
    if (implicitX_) {
        if (v == double(p - 1))
            return;
        setImplicitX(false); // an explicit value turns the implicit X into a stored one
    }
    x_[p - 1] = v;
    written();
}

void ChartSeries::setY(int p, double v)
{
    if (p < 1 || p > int(y_.size()))
        return;
    y_[p - 1] = v;
    written();
}

void ChartSeries::setYValues(const double* v, int n, int first)
{
    if (n <= 0 || first < 1)
        return;
    if (first - 1 + n > int(y_.size())) {
        y_.resize(first - 1 + n, Hole);
        if (!implicitX_)
            x_.resize(y_.size(), Hole);
    }
    std::copy(v, v + n, y_.begin() + (first - 1));
    written();
}

void ChartSeries::setXValues(const double* v, int n, int first)
{
    if (n <= 0 || first < 1)
        return;
    if (implicitX_)
        setImplicitX(false);
    if (first - 1 + n > int(y_.size())) {
        y_.resize(first - 1 + n, Hole);
        x_.resize(y_.size(), Hole);
    }
    std::copy(v, v + n, x_.begin() + (first - 1));
    written();
}

void ChartSeries::setImplicitX(bool on)
{
    if (on == implicitX_)
        return;
    implicitX_ = on;
    if (on) {
        std::vector<double>().swap(x_);
    } else {
        x_.resize(y_.size());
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
    if (p < 1 || p > int(y_.size()))
        return;
    pointStyles_[p] = s;
    if (owner_)
        owner_->touch(DirtyImage);
}

void ChartSeries::removePointStyle(int p)
{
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
    if (!stats_)
        stats_ = computeStats(y_.data(), y_.size());
    return *stats_;
}

SeriesStats ChartSeries::statsRange(int p1, int p2) const
{
    if (p1 > p2)
        std::swap(p1, p2);
    p1 = std::max(p1, 1);
    p2 = std::min(p2, int(y_.size()));
    if (p1 > p2)
        return computeStats(nullptr, 0);
    return computeStats(y_.data() + (p1 - 1), std::size_t(p2 - p1 + 1));
}

const ChartSeries::Extents& ChartSeries::extents(const ChartSeries* sharedX) const
{
    const ChartSeries& xs = sharedX ? *sharedX : *this;
    if (extents_ && extentsKey_ == revision_ && extentsKeyX_ == xs.revision_)
        return *extents_;
    Extents e{0, 0, 0, 0, false};
    const int n = int(y_.size());
    const int nx = xs.implicitX_ ? n : std::min(n, int(xs.x_.size()));
    for (int i = 0; i < nx; ++i) {
        const double yv = y_[i];
        const double xv = xs.rawX(i);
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
    extents_ = e;
    extentsKey_ = revision_;
    extentsKeyX_ = xs.revision_;
    return *extents_;
}

bool ChartSeries::xMonotone(const ChartSeries* sharedX) const
{
    const ChartSeries& xs = sharedX ? *sharedX : *this;
    if (xs.implicitX_)
        return true;
    if (monotone_ >= 0 && monotoneKey_ == revision_ && monotoneKeyX_ == xs.revision_)
        return monotone_ == 1;
    bool mono = true;
    double last = -Hole;
    const int n = std::min(int(y_.size()), int(xs.x_.size()));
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

} // namespace chart
