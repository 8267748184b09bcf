// The chart's ranges and layout (axis ranges and steps, the plot area and the text around it,
// the labels' places) and the conversions between data values and pixels.
#include "platform/chart/chart2d.h"
#include "platform/chart/chartmap.h"
#include "platform/chart/chartrender.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace chart {

// ---------- ranges and layout ----------

void Chart2D::layout() const
{
    if (rangesStale_)
        computeRanges();
    if (layoutStale_)
        computeLayout();
    else if (labelsLayoutStale_)
        layoutLabels();
}

namespace {

// Target number of labels on an axis of `length` pixels.
double targetCount(double length, bool alongX)
{
    return std::clamp(length / (alongX ? 90.0 : 45.0), 2.0, 10.0);
}

} // namespace

void Chart2D::computeRanges() const
{
    rangesStale_ = false;
    layoutStale_ = true;
    // Extents of every series that counts (shown or hidden; never excluded, never a line across
    // the plot, which follows the range instead).
    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double posYmin = Hole, posXmin = Hole; // smallest positive values, for log axes
    const ChartSeries* sx = sharedX();
    const bool stacked = chartType_ == StackingBar;
    std::vector<double> stackSum;
    for (const auto& sp : series_) {
        if (sp->display_ == Exclude || sp->acrossPlot_)
            continue;
        const ChartSeries::Extents& e = sp->extents(sx);
        if (!e.any)
            continue;
        if (stacked) {
            if (stackSum.size() < std::size_t(sp->count_))
                stackSum.resize(std::size_t(sp->count_), 0.0);
            for (int i = 0; i < sp->count_; ++i)
                if (!isHole(sp->yAt(i)))
                    stackSum[std::size_t(i)] += sp->yAt(i);
        }
        if (!any) {
            xmin = e.xmin; xmax = e.xmax; ymin = e.ymin; ymax = e.ymax;
            any = true;
        } else {
            xmin = std::min(xmin, e.xmin); xmax = std::max(xmax, e.xmax);
            ymin = std::min(ymin, e.ymin); ymax = std::max(ymax, e.ymax);
        }
        if (axes_[1]->isLogarithmic_ || axes_[0]->isLogarithmic_) {
            for (int i = 0; i < sp->count_; ++i) {
                const double v = sp->yAt(i);
                if (!isHole(v) && v > 0)
                    posYmin = std::min(posYmin, v);
                const double xv = (sx ? sx : sp.get())->rawX(int(i));
                if (!isHole(xv) && xv > 0)
                    posXmin = std::min(posXmin, xv);
            }
        }
    }
    for (double v : stackSum) {
        ymin = std::min(ymin, v);
        ymax = std::max(ymax, v);
    }
    const bool bars = chartType_ == Bar || chartType_ == StackingBar;
    if (bars && any) {
        // Bars stand on zero and take half a slot either side of their X.
        ymin = std::min(ymin, 0.0);
        ymax = std::max(ymax, 0.0);
        xmin -= 0.5;
        xmax += 0.5;
    }
    // The automatic ranges and spacings follow the chart's size as the horizontal display lays
    // the axes out, also with the axes swapped: the same values get the same ranges turned.
    const double w = size_.width() * 0.8, h = size_.height() * 0.75;
    const double lenX = w, lenY = h;

    auto solve = [&](ChartAxis& a, bool haveData, double lo, double hi, double posMin, double len, bool alongX,
                     bool exact) {
        const double t = targetCount(len, alongX);
        double mn = a.min_.automatic ? lo : a.min_.value;
        double mx = a.max_.automatic ? hi : a.max_.value;
        if (!haveData && a.min_.automatic && a.max_.automatic && a.max_.value > a.min_.value) {
            // Nothing to fit: the range the axis was last given stands (a window whose content
            // is drawn over the chart, not as series, keeps the axis its content is placed on).
            mn = a.min_.value;
            mx = a.max_.value;
        } else if (!haveData) {
            if (a.min_.automatic)
                mn = a.max_.automatic ? 0.0 : mx - 1.0;
            if (a.max_.automatic)
                mx = mn + 1.0;
        }
        if (a.isLogarithmic_) {
            if (a.min_.automatic)
                mn = posMin < Hole ? std::pow(10.0, std::floor(std::log10(posMin))) : 1.0;
            if (a.max_.automatic)
                mx = mx > 0 ? std::pow(10.0, std::ceil(std::log10(mx))) : mn * 10.0;
            if (mx <= mn && a.max_.automatic)
                mx = mn * 10.0;
            a.effMin_ = mn;
            a.effMax_ = mx;
            a.effLabel_ = a.label_.automatic ? 1.0 : a.label_.value;
        } else {
            if (mn == mx && (a.min_.automatic || a.max_.automatic)) {
                const double pad = niceStep(mn != 0 ? std::fabs(mn) * 0.1 : 1.0);
                if (a.min_.automatic)
                    mn -= pad;
                if (a.max_.automatic)
                    mx += pad;
            }
            const double step = niceStep(std::fabs(mx - mn) / t);
            if (!exact) {
                if (a.min_.automatic)
                    mn = std::floor(mn / step + 1e-9) * step;
                if (a.max_.automatic)
                    mx = std::ceil(mx / step - 1e-9) * step;
            }
            a.effMin_ = mn;
            a.effMax_ = mx;
            const double raw = std::fabs(mx - mn) / t;
            a.effLabel_ = !a.label_.automatic ? a.label_.value
                          : a.timeUnitMs_ > 0 ? roundTimeStep(raw, a.timeUnitMs_)
                                              : niceStep(raw);
        }
        a.effTick_ = a.tick_.automatic ? a.effLabel_ : a.tick_.value;
        a.effGrid_ = a.grid_.automatic ? a.effLabel_ : a.grid_.value;
    };
    ChartAxis& ax = *axes_[0];
    ChartAxis& ay = *axes_[1];
    ChartAxis& ay2 = *axes_[2];
    if (chartType_ == Polar) {
        // X is an angle; the circle always spans the whole turn.
        solve(ax, true, 0.0, 360.0, posXmin, lenX, true, true);
        if (ax.label_.automatic)
            ax.effLabel_ = 30;
        ax.effTick_ = ax.tick_.automatic ? ax.effLabel_ : ax.tick_.value;
        ax.effGrid_ = ax.grid_.automatic ? ax.effLabel_ : ax.grid_.value;
    } else {
        solve(ax, any, xmin, xmax, posXmin, lenX, true, bars);
    }
    solve(ay, any, ymin, ymax, posYmin, lenY, false, false);
    // Y2 shows the Y range unless fixed.
    solve(ay2, true, ay.effMin_, ay.effMax_, ay.effMin_, lenY, false, true);
    for (const auto& sp : series_)
        if (sp->acrossPlot_)
            sp->spanValueAxis(ay.effMin_, ay.effMax_);
}

namespace {

QSize textSize(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    int w = 0;
    const QStringList lines = textLines(text);
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    return QSize(w, fm.height() * int(lines.size()));
}

} // namespace

void Chart2D::computeLayout() const
{
    layoutStale_ = false;
    ++layoutGeneration_;
    QRect rest(0, 0, size_.width(), std::max(1, size_.height() - reservedBottom_));
    auto titleBox = [&](const ChartTitle& t, bool top) {
        t.box_ = QRect();
        if (!t.isShown_ || t.text_.isEmpty())
            return;
        const int pad = 3 + (t.borderType_ != BorderNone ? t.borderWidth_ : 0);
        const QSize ts = textSize(t.text_, t.font_.toQFont());
        const int h = ts.height() + 2 * pad;
        const int w = std::min(rest.width(), ts.width() + 2 * pad);
        const int left = rest.left() + (rest.width() - w) / 2;
        if (top) {
            t.box_ = QRect(left, rest.top() + 2, w, h);
            rest.setTop(t.box_.bottom() + 3);
        } else {
            t.box_ = QRect(left, rest.bottom() - 1 - h, w, h);
            rest.setBottom(t.box_.top() - 3);
        }
    };
    titleBox(header_, true);
    titleBox(footer_, false);

    const ChartLegend& lg = legend_;
    lg.box_ = QRect();
    if (lg.isShown_) {
        const QFont f = lg.font_.toQFont();
        const QFontMetrics fm(f);
        const int swatch = 24;
        int w = 0, n = 0;
        // Blanks at the end of a text (a recorder's tag padded to its width) draw nothing and
        // take no room.
        auto shown = [](QString t) {
            while (!t.isEmpty() && t.back().isSpace())
                t.chop(1);
            return t;
        };
        for (const auto& sp : series_)
            if (sp->display_ == Show && !sp->legendText().isEmpty()) {
                w = std::max(w, fm.horizontalAdvance(shown(sp->legendText())));
                ++n;
            }
        if (!lg.text_.isEmpty())
            w = std::max(w, fm.horizontalAdvance(lg.text_) - swatch - 4);
        if (n > 0 || !lg.text_.isEmpty()) {
            const int pad = 4 + (lg.borderType_ != BorderNone ? lg.borderWidth_ : 0);
            const int rows = n + (lg.text_.isEmpty() ? 0 : 1);
            QSize box(w + swatch + 4 + 2 * pad, rows * fm.height() + 2 * pad);
            const bool horizontal = lg.anchor_ == LegendNorth || lg.anchor_ == LegendSouth;
            if (horizontal)
                box = QSize(std::min(rest.width(), box.width()), box.height());
            box.setHeight(std::min(box.height(), rest.height()));
            box.setWidth(std::min(box.width(), rest.width() / 2));
            switch (lg.anchor_) {
            case LegendWest:
                lg.box_ = QRect(rest.left() + 2, rest.top() + (rest.height() - box.height()) / 2, box.width(), box.height());
                rest.setLeft(lg.box_.right() + 4);
                break;
            case LegendNorth:
                lg.box_ = QRect(rest.left() + (rest.width() - box.width()) / 2, rest.top() + 2, box.width(), box.height());
                rest.setTop(lg.box_.bottom() + 4);
                break;
            case LegendSouth:
                lg.box_ = QRect(rest.left() + (rest.width() - box.width()) / 2, rest.bottom() - 1 - box.height(),
                                box.width(), box.height());
                rest.setBottom(lg.box_.top() - 4);
                break;
            case LegendNorthEast:
                lg.box_ = QRect(rest.right() - 1 - box.width(), rest.top() + 2, box.width(), box.height());
                rest.setRight(lg.box_.left() - 4);
                break;
            default:
                lg.box_ = QRect(rest.right() - 1 - box.width(), rest.top() + (rest.height() - box.height()) / 2,
                                box.width(), box.height());
                rest.setRight(lg.box_.left() - 4);
                break;
            }
        }
    }
    areaRect_ = rest.adjusted(2, 2, -2, -2);
    if (areaRect_.width() < 4 || areaRect_.height() < 4)
        areaRect_ = QRect(rest.topLeft(), QSize(std::max(4, rest.width()), std::max(4, rest.height())));

    // Automatic insets: room for the annotations and titles of the axes.
    const ChartAxis& ax = *axes_[0];
    const ChartAxis& ay = *axes_[1];
    const ChartAxis& ay2 = *axes_[2];
    auto labelExtent = [](const ChartAxis& a, bool across) {
        // across = the size perpendicular to the axis line
        if (!a.isShown_)
            return 0;
        const QFont f = a.labelFont();
        int w = 0, h = QFontMetrics(f).height();
        for (const auto& [v, t] : a.annotations(kMostAxisLabels)) {
            const QSize s = textSize(t, f);
            w = std::max(w, s.width());
            h = std::max(h, s.height());
        }
        const double rad = a.labelRotation_ * M_PI / 180.0;
        const double rw = std::fabs(w * std::cos(rad)) + std::fabs(h * std::sin(rad));
        const double rh = std::fabs(w * std::sin(rad)) + std::fabs(h * std::cos(rad));
        int ext = int(std::ceil(across ? rh : rw));
        ext += std::max(0, a.tickLength_) + 4;
        if (!a.title_.isEmpty())
            ext += QFontMetrics(a.titleFont_.toQFont()).height() + 4;
        return ext;
    };
    int autoIn[4];
    const int lineH = QFontMetrics(ax.labelFont()).height();
    if (chartType_ == Polar) {
        // Room around the rim for the labels of the angles, whatever angle each stands at: the
        // gap it keeps from the rim and half its size, as the frame places them.
        int across = lineH + 6, along = lineH + 6; // left and right, top and bottom
        auto room = [&](double out, QSize s) {
            across = std::max(across, int(std::ceil(out + s.width() / 2.0)) + 2);
            along = std::max(along, int(std::ceil(out + s.height() / 2.0)) + 2);
        };
        if (ax.isShown_ && ax.annotationMethod_ == AnnotateValueLabels) {
            for (const ValueLabel& v : ax.valueLabels_)
                if (!v.text.isEmpty()) {
                    const QSize ts = textSize(v.text, ax.labelFont());
                    room(std::max(ts.width(), ts.height()) / 2.0 + 4, ts);
                }
        } else if (ax.isShown_) {
            const QFontMetrics fm(ax.labelFont());
            const double step = ax.effLabel_ > 0 ? ax.effLabel_ : 30;
            for (double a = 0; a < 360 - 1e-9 && step >= 1; a += step)
                room(fm.height() * 0.8, QSize(fm.horizontalAdvance(ax.formatValue(a)), fm.height()));
        }
        autoIn[int(Side::Top)] = autoIn[int(Side::Bottom)] = along;
        autoIn[int(Side::Left)] = autoIn[int(Side::Right)] = across;
    } else if (!swapped_) {
        autoIn[int(Side::Bottom)] = std::max(8, labelExtent(ax, true));
        autoIn[int(Side::Left)] = std::max(8, labelExtent(ay, false));
        autoIn[int(Side::Right)] = ay2.isShown_ ? std::max(8, labelExtent(ay2, false)) : lineH * 2;
        autoIn[int(Side::Top)] = lineH;
    } else {
        autoIn[int(Side::Left)] = std::max(8, labelExtent(ax, false));
        autoIn[int(Side::Bottom)] = std::max(8, labelExtent(ay, true));
        autoIn[int(Side::Top)] = ay2.isShown_ ? std::max(8, labelExtent(ay2, true)) : lineH;
        autoIn[int(Side::Right)] = lineH * 2;
    }
    if (chartType_ != Polar) {
        // A turned label of an upright axis stands across its value, its middle at the value:
        // the labels at the axis's ends reach half their turned height beyond the plot's top
        // and foot, which keep that room so that none is cut.
        auto halfTurned = [](const ChartAxis& a) {
            if (!a.isShown_ || a.labelRotation_ == 0)
                return 0;
            const QFont f = a.labelFont();
            const double rad = a.labelRotation_ * M_PI / 180.0;
            double most = 0;
            for (const auto& [v, t] : a.annotations(kMostAxisLabels)) {
                const QSize s = textSize(t, f);
                most = std::max(most, std::fabs(s.width() * std::sin(rad)) + std::fabs(s.height() * std::cos(rad)));
            }
            return int(std::ceil(most / 2)) + 2;
        };
        const int half = swapped_ ? halfTurned(ax) : std::max(halfTurned(ay), ay2.isShown_ ? halfTurned(ay2) : 0);
        autoIn[int(Side::Top)] = std::max(autoIn[int(Side::Top)], half);
        autoIn[int(Side::Bottom)] = std::max(autoIn[int(Side::Bottom)], half);
    }
    for (int i = 0; i < 4; ++i)
        effInsets_[i] = insets_[i].automatic ? autoIn[i] : insets_[i].value;

    // The data rectangle lies inside the axis lines and the chart-area border.
    const int line = std::max(0, ax.lineWidth_);
    const int aL = areaRect_.left(), aT = areaRect_.top(), aW = areaRect_.width(), aH = areaRect_.height();
    int top = aT + effInsets_[int(Side::Top)];
    int bottom = aT + aH - effInsets_[int(Side::Bottom)] - borderWidth_ - line;
    int left = aL + effInsets_[int(Side::Left)] + line;
    const int right = aL + aW - effInsets_[int(Side::Right)] - borderWidth_ - line;
    if (swapped_ && chartType_ != Polar) {
        top += line;
        left -= line;
    }
    plotRect_ = QRect(QPoint(left, top), QSize(std::max(1, right - left), std::max(1, bottom - top)));
    // Labels too close for one line take more lines below the axis (their places along it do
    // not depend on the room below).
    xLabelLines_ = stackXLabels();
    xLabelPitch_ = 0;
    if (!xLabelLines_.empty()) {
        int lines = 0;
        const QFont f = ax.labelFont();
        const auto anns = ax.annotations();
        for (size_t i = 0; i < xLabelLines_.size() && i < anns.size(); ++i) {
            lines = std::max(lines, xLabelLines_[i] + 1);
            xLabelPitch_ = std::max(xLabelPitch_, textSize(anns[i].second, f).height());
        }
        if (insets_[int(Side::Bottom)].automatic) {
            const int more = (lines - 1) * xLabelPitch_;
            effInsets_[int(Side::Bottom)] += more;
            plotRect_.setHeight(std::max(1, plotRect_.height() - more));
        }
    }
    layoutLabels();
}

std::vector<int> Chart2D::stackXLabels() const
{
    const ChartAxis& ax = *axes_[0];
    if (swapped_ || chartType_ == Polar || !ax.isShown_ || ax.labelRotation_ != 0)
        return {};
    const QFont f = ax.labelFont();
    const int gap = QFontMetrics(f).horizontalAdvance(QLatin1Char(' '));
    constexpr int kMostLines = 4;
    std::vector<double> lineEnd;
    std::vector<int> lines;
    bool stacked = false;
    for (const auto& [v, t] : ax.annotations()) {
        const double pos = xPos(v);
        const int w = textSize(t, f).width();
        if (pos == Hole || t.isEmpty() || w == 0) {
            lines.push_back(0);
            continue;
        }
        const double from = pos - w / 2.0;
        int line = -1;
        for (int k = 0; k < int(lineEnd.size()) && line < 0; ++k)
            if (lineEnd[size_t(k)] + gap <= from)
                line = k;
        if (line < 0 && int(lineEnd.size()) < kMostLines) {
            line = int(lineEnd.size());
            lineEnd.push_back(-1e9);
        }
        if (line < 0) // every line is taken: the one that ends first
            line = int(std::min_element(lineEnd.begin(), lineEnd.end()) - lineEnd.begin());
        lineEnd[size_t(line)] = pos + w / 2.0;
        stacked = stacked || line > 0;
        lines.push_back(line);
    }
    return stacked ? lines : std::vector<int>{};
}

void Chart2D::layoutLabels() const
{
    labelsLayoutStale_ = false;
    for (const auto& lp : labels_) {
        ChartLabel& l = *lp;
        l.box_ = QRect();
        if (!l.isShown_)
            continue;
        QPointF at;
        if (!labelPoint(l, at))
            continue;
        const int pad = 2 + (l.borderType_ != BorderNone ? l.borderWidth_ : 0);
        if (l.sized_.width() < 0 || l.sizedText_ != l.text_ || !(l.sizedFont_ == l.font_)) {
            l.sized_ = textSize(l.text_, l.font_.toQFont());
            l.sizedText_ = l.text_;
            l.sizedFont_ = l.font_;
        }
        QSize s = l.sized_ + QSize(2 * pad, 2 * pad);
        if (l.rotation_ == 2 || l.rotation_ == 3)
            s.transpose();
        const int ax = int(std::nearbyint(at.x())), ay = int(std::nearbyint(at.y()));
        const int off = l.offset_;
        int left = ax - s.width() / 2, top = ay - s.height() / 2;
        switch (l.anchor_) {
        case AnchorEast: left = ax + off; break;
        case AnchorWest: left = ax - off - s.width(); break;
        case AnchorCenter: break;
        case AnchorSouth: top = ay + off; break;
        case AnchorNorthEast: left = ax + off; top = ay - off - s.height(); break;
        case AnchorNorthWest: left = ax - off - s.width(); top = ay - off - s.height(); break;
        case AnchorSouthEast: left = ax + off; top = ay + off; break;
        default: top = ay - off - s.height(); break; // north, and automatic above the point
        }
        l.box_ = QRect(QPoint(left, top), s);
    }
}

bool Chart2D::labelPoint(const ChartLabel& l, QPointF& at) const
{
    double x = 0, y = 0;
    switch (l.attachMethod_) {
    case AttachDataCoord:
        x = l.attachDataX_;
        y = l.attachDataY_;
        break;
    case AttachDataIndex:
        if (l.attachSeries_ < 1 || l.attachSeries_ > int(series_.size()))
            return false;
        x = this->x(l.attachSeries_, l.attachPoint_);
        y = this->y(l.attachSeries_, l.attachPoint_);
        break;
    default: at = l.attachPixel_; return true;
    }
    if (isHole(x) || isHole(y))
        return false;
    // A label of the data stands inside the plot: one whose point lies outside the span shown is
    // clipped away, one inside the span but beyond the value axis stands at the plot's edge (the
    // foot or the top) at its point's place along the span; in a polar chart, where every angle
    // is shown, one beyond the value axis stands at the rim or the centre, at its point's angle.
    const ChartAxis& ax = *axes_[0];
    const ChartAxis& ay = *axes_[1];
    const double ylo = std::min(ay.effMin_, ay.effMax_), yhi = std::max(ay.effMin_, ay.effMax_);
    if (chartType_ != Polar && (x < std::min(ax.effMin_, ax.effMax_) || x > std::max(ax.effMin_, ax.effMax_)))
        return false;
    y = std::clamp(y, ylo, yhi);
    return dataToPixel(x, y, at);
}

// ---------- conversions ----------

namespace {

// Where v lies between the axis's ends mn and mx, 0 to 1 from the start of the axis; the ends
// are taken as the drawing maps them (mapEnds).
double axisFraction(const ChartAxis& a, double v, double mn, double mx, bool& ok)
{
    double lo = mn, hi = mx, at = v;
    if (a.isLogarithmic()) {
        if (!(v > 0) || !(mn > 0) || !(mx > 0)) {
            ok = false;
            return 0;
        }
        lo = std::log10(mn);
        hi = std::log10(mx);
        at = std::log10(v);
    }
    if (!mapEnds(lo, hi)) {
        ok = false;
        return 0;
    }
    const double f = (at - lo) / (hi - lo);
    ok = true;
    return a.isReversed() ? 1.0 - f : f;
}

double fractionValue(const ChartAxis& a, double f, double mn, double mx)
{
    if (a.isReversed())
        f = 1.0 - f;
    const bool log = a.isLogarithmic() && mn > 0 && mx > 0;
    double lo = log ? std::log10(mn) : mn, hi = log ? std::log10(mx) : mx;
    mapEnds(lo, hi);
    const double v = lo + f * (hi - lo);
    return log ? std::pow(10.0, v) : v;
}

} // namespace

void Chart2D::polarCircle(double& cx, double& cy, double& radius) const
{
    const double l = plotRect_.left(), r = l + plotRect_.width(), t = plotRect_.top(), b = t + plotRect_.height();
    cx = std::nearbyint((r - l) / 2 + l);
    cy = std::nearbyint((b - t) / 2 + t);
    radius = std::min(b - cy, cx - l);
}

bool Chart2D::polarPixel(double x, double y, QPointF& out) const
{
    const ChartAxis& ax = *axes_[0];
    const ChartAxis& ay = *axes_[1];
    double cx = 0, cy = 0, radius = 0;
    polarCircle(cx, cy, radius);
    bool ok = false;
    // Below the axis's minimum is the centre: a radius below zero would stand on the opposite
    // side. Beyond the maximum lies outside the rim, where the drawing is clipped.
    const double f = std::max(0.0, axisFraction(ay, y, ay.effMin_, ay.effMax_, ok));
    if (!ok)
        return false;
    const double deg = ax.polarStart_ + (ax.polarClockwise_ ? -x : x);
    const double rad = deg * M_PI / 180.0;
    out = QPointF(cx + f * radius * std::cos(rad), cy - f * radius * std::sin(rad));
    return true;
}

bool Chart2D::linesOnOwnLayer() const
{
    if (layerCheckRevision_ != frameRevision_ || layerCheckLayout_ != layoutGeneration_) {
        layerCheckRevision_ = frameRevision_;
        layerCheckLayout_ = layoutGeneration_;
        linesOnLayer_ = ChartRenderer(*this).linesOnLayer();
    }
    return linesOnLayer_;
}

double Chart2D::xPos(double x) const
{
    const ChartAxis& a = *axes_[0];
    bool ok = false;
    const double f = axisFraction(a, x, a.effMin_, a.effMax_, ok);
    if (!ok)
        return Hole;
    if (swapped_)
        return plotRect_.top() + plotRect_.height() - f * plotRect_.height();
    if (scrollByColumns_ && linesOnOwnLayer()) {
        // A scrolling strip's lines start on a whole pixel (their own layer, which moves by whole
        // columns): whatever else is placed along the axis (labels, marks, ticks) sits on the
        // same pixels as the lines.
        const Map m(a, a.effMin_, a.effMax_, plotRect_.left(), plotRect_.left() + plotRect_.width());
        if (m.ok)
            return std::floor(m.a0 + 0.5) + m.a1 * x;
    }
    return plotRect_.left() + f * plotRect_.width();
}

double Chart2D::yPos(double y, AxisId id) const
{
    const ChartAxis& a = *axes_[int(id)];
    bool ok = false;
    const double f = axisFraction(a, y, a.effMin_, a.effMax_, ok);
    if (!ok)
        return Hole;
    if (swapped_)
        return plotRect_.left() + f * plotRect_.width();
    return plotRect_.top() + plotRect_.height() - f * plotRect_.height();
}

bool Chart2D::dataToPixel(double x, double y, QPointF& out, AxisId yAxis) const
{
    layout();
    if (isHole(x) || isHole(y))
        return false;
    if (chartType_ == Polar)
        return polarPixel(x, y, out);
    const double px = xPos(x), py = yPos(y, yAxis);
    if (px == Hole || py == Hole)
        return false;
    out = swapped_ ? QPointF(py, px) : QPointF(px, py);
    return true;
}

bool Chart2D::pixelToData(double px, double py, double& x, double& y, AxisId yAxis) const
{
    layout();
    const ChartAxis& ax = *axes_[0];
    const ChartAxis& ay = *axes_[int(yAxis)];
    const double l = plotRect_.left(), w = plotRect_.width(), t = plotRect_.top(), h = plotRect_.height();
    if (chartType_ == Polar) {
        const double cx = std::nearbyint(w / 2 + l), cy = std::nearbyint(h / 2 + t);
        const double radius = std::min(t + h - cy, cx - l);
        const double dx = px - cx, dy = cy - py;
        const double r = std::sqrt(dx * dx + dy * dy);
        if (radius <= 0)
            return false;
        double deg = std::atan2(dy, dx) * 180.0 / M_PI;
        double a = ax.polarClockwise_ ? ax.polarStart_ - deg : deg - ax.polarStart_;
        a = std::fmod(a, 360.0);
        if (a < 0)
            a += 360.0;
        x = a;
        y = fractionValue(ay, r / radius, ay.effMin_, ay.effMax_);
        return true;
    }
    double fx, fy;
    if (swapped_) {
        fx = (t + h - py) / h;
        fy = (px - l) / w;
    } else {
        fx = (px - l) / w;
        fy = (t + h - py) / h;
    }
    x = fractionValue(ax, fx, ax.effMin_, ax.effMax_);
    y = fractionValue(ay, fy, ay.effMin_, ay.effMax_);
    return true;
}

bool Chart2D::pointToPixel(int s, int p, QPointF& out) const
{
    if (s < 1 || s > int(series_.size()))
        return false;
    return dataToPixel(x(s, p), y(s, p), out);
}

} // namespace chart
