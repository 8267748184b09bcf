// The lines' layer of a scrolling strip: shifted by whole pixel columns when the X axis moves
// by the same scale, with only the columns around changed points drawn again.
#include "platform/chart/chartmap.h"
#include "platform/chart/chartraster.h"
#include "platform/chart/chartrender.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace chart {

void Chart2D::setScrollByColumns(bool on)
{
    if (scrollByColumns_ == on)
        return;
    scrollByColumns_ = on;
    keptBelow_.reset();
    lineLayer_ = QImage();
    touch(DirtyImage);
}

void Chart2D::keepLinesBelow(double x)
{
    keptBelow_ = keptBelow_ ? std::min(*keptBelow_, x) : x;
}

void Chart2D::forgetKeptLines()
{
    keptBelow_.reset();
}

bool ChartRenderer::linesOnLayer() const
{
    if (!c_.scrollByColumns_ || !c_.visible_ || c_.swapped_ || c_.chartType_ == Polar || c_.chartType_ == Bar ||
        c_.chartType_ == StackingBar || c_.axes_[0]->isLogarithmic())
        return false;
    for (const auto& se : c_.series_) {
        if (se->display() != Show)
            continue;
        if (se->symbol().shape != SymbolNone || !se->pointStyles().empty())
            return false;
        const LineStyle& l = se->line();
        if (l.pattern != LineNone && l.width > 0 && (l.pattern != LineSolid || l.color.alpha() != 255))
            return false;
    }
    return true;
}

namespace {
// Columns either side of a changed stretch drawn again: a line's half width and the columns a
// segment to a neighbouring point crosses.
int columnMargin(const Chart2D& c)
{
    int w = 1;
    for (int s = 1; s <= c.seriesCount(); ++s)
        w = std::max(w, c.series(s).line().width);
    return 4 + 2 * w;
}
} // namespace

void ChartRenderer::drawLineColumns(int c0, int c1) const
{
    QImage& layer = c_.lineLayer_;
    const QRect clip = contentClip() & layer.rect();
    const QRect part = QRect(QPoint(c0, clip.top()), QPoint(c1, clip.bottom())) & clip;
    if (part.isEmpty())
        return;
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memset(reinterpret_cast<uint32_t*>(layer.scanLine(y)) + part.left(), 0, size_t(part.width()) * 4);
    const Map mx = lineMaps().first;
    const int m = columnMargin(c_);
    // The X values of the columns reached, a margin either side.
    double a = (part.left() - m - mx.a0) / mx.a1, b = (part.right() + 1 + m - mx.a0) / mx.a1;
    if (a > b)
        std::swap(a, b);
    const std::pair<double, double> window{a, b};
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(part);
    drawLines(p, &window);
}

bool ChartRenderer::drawLineLayer() const
{
    QImage& layer = c_.lineLayer_;
    const QRect clip = contentClip() & QRect(QPoint(0, 0), c_.size_);
    const std::pair<Map, Map> maps = lineMaps();
    const Map& mx = maps.first;
    const Map& my = maps.second;
    const std::optional<double> kept = c_.keptBelow_;
    c_.keptBelow_.reset();
    // Everything the layer's pixels depend on but the X origin and the points.
    std::size_t key = qHashMulti(0, c_.size_.width(), c_.size_.height(), clip.left(), clip.top(), clip.width(),
                                 clip.height(), mx.ok, mx.a1, my.ok, my.a0, my.a1, my.log, int(decimationMode()));
    key = qHashMulti(key, c_.series_.size(), quintptr(c_.sharedX()));
    for (const auto& se : c_.series_)
        key = qHashMulti(key, int(se->display()), int(se->line().pattern), se->line().width, se->line().color.rgba(),
                         se->implicitX());
    bool scroll = kept && mx.ok && my.ok && layer.size() == c_.size_ && key == c_.lineLayerKey_;
    long shift = 0; // the columns the layer moves right
    if (scroll) {
        const double d = mx.a0 - c_.lineLayerA0_; // whole pixels: both origins are
        scroll = std::fabs(d) < clip.width();
        shift = scroll ? std::lround(d) : 0;
    }
    c_.lineLayerKey_ = key;
    c_.lineLayerA0_ = mx.a0;
    if (!scroll) {
        if (layer.size() != c_.size_ || layer.format() != QImage::Format_ARGB32_Premultiplied)
            layer = QImage(c_.size_, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        if (mx.ok && my.ok) {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setClipRect(clip);
            drawLines(p);
        }
        return false;
    }
    if (shift != 0) {
        const int w = clip.width() - int(std::labs(shift));
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(layer.scanLine(y)) + clip.left();
            if (shift < 0) {
                std::memmove(row, row - shift, size_t(w) * 4);
                std::memset(row + w, 0, size_t(-shift) * 4);
            } else {
                std::memmove(row + shift, row, size_t(w) * 4);
                std::memset(row, 0, size_t(shift) * 4);
            }
        }
    }
    // Drawn again: the columns at both edges (lines to points outside the plot), those the move
    // uncovered, and those from the first point that may have changed on.
    const int m = columnMargin(c_);
    const int left = clip.left(), right = clip.right();
    drawLineColumns(left, left + m + int(std::max(0L, shift)));
    int from = right - m + int(std::min(0L, shift));
    double at = 0;
    if (*kept == std::numeric_limits<double>::infinity())
        ; // nothing changed inside the view
    else if (!(*kept > -std::numeric_limits<double>::infinity()) || !mx.map(*kept, at))
        from = left;
    else if (mx.a1 > 0)
        from = std::min<long>(from, floorPixel(at) - m);
    else
        from = left; // a reversed axis: the changed points lie to the left
    drawLineColumns(std::max(from, left), right);
    return true;
}

} // namespace chart
