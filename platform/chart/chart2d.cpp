#include "platform/chart/chart2d.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace chart {

// ---------- parts ----------

void ChartPart::touched(int dirty)
{
    if (!owner_ || !dirty)
        return;
    if (dirty == DirtyLabel) // only labels' own settings say so
        owner_->labelTouched(static_cast<const ChartLabel&>(*this));
    else
        owner_->touch(dirty);
}

QRect ChartTitle::box() const
{
    if (owner_)
        owner_->layout();
    return box_;
}

QRect ChartLegend::box() const
{
    if (owner_)
        owner_->layout();
    return box_;
}

QRect ChartLabel::box() const
{
    if (owner_)
        owner_->layout();
    return box_;
}

void ChartLabel::attachToPoint(int series, int point)
{
    setAttachMethod(AttachDataIndex);
    setAttachSeries(series);
    setAttachPoint(point);
}

void ChartLabel::attachToData(double x, double y)
{
    setAttachMethod(AttachDataCoord);
    setAttachDataX(x);
    setAttachDataY(y);
}

void ChartLabel::attachToPixel(int x, int y)
{
    setAttachMethod(AttachPixel);
    setAttachPixel(QPoint(x, y));
}

void ChartLabel::setBatch(bool on)
{
    if (on) {
        ++batch_;
    } else if (batch_ > 0) {
        --batch_;
    } else {
        return; // an off without an on
    }
    if (owner_)
        owner_->labelBatch(on);
}

// ---------- drop payload ----------

QString DropPayload::mimeType() { return QStringLiteral("application/x-tervo-chart-text"); }

QByteArray DropPayload::toBytes() const
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(0x54445031) << text << font.name << font.size << font.bold << font.italic << foreground.rgba()
      << background.rgba() << transparent;
    return b;
}

bool DropPayload::fromBytes(const QByteArray& b, DropPayload& out)
{
    QDataStream s(b);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, fg = 0, bg = 0;
    DropPayload p;
    s >> magic >> p.text >> p.font.name >> p.font.size >> p.font.bold >> p.font.italic >> fg >> bg >> p.transparent;
    if (s.status() != QDataStream::Ok || magic != 0x54445031)
        return false;
    p.foreground = QColor::fromRgba(fg);
    p.background = QColor::fromRgba(bg);
    out = p;
    return true;
}

// ---------- chart ----------

Chart2D::Chart2D(int index, QObject* parent) : QObject(parent), index_(index)
{
    for (int i = 0; i < 3; ++i)
        axes_[i] = std::make_unique<ChartAxis>(this, AxisId(i));
    axes_[int(AxisId::Y2)]->setShown(false);
    markerY_.setLine(LineStyle{LineSolid, Qt::red, 1});
}

Chart2D::~Chart2D() = default;

void Chart2D::setChartType(int t)
{
    if (t == chartType_)
        return;
    chartType_ = t;
    touch(DirtyData);
}

void Chart2D::setDataLayout(DataLayout l)
{
    if (l == layoutKind_)
        return;
    layoutKind_ = l;
    touch(DirtyData);
}

void Chart2D::setSeriesCount(int n)
{
    n = std::max(0, n);
    if (n == int(series_.size()))
        return;
    if (n < int(series_.size())) {
        series_.resize(n);
    } else {
        while (int(series_.size()) < n) {
            auto s = std::make_unique<ChartSeries>(this);
            // Distinct default colours so a fresh chart is readable.
            static const QRgb palette[] = {0x0000ff, 0xff0000, 0x008000, 0xff00ff, 0x008080, 0x800000, 0x808000, 0x000080};
            const QColor c = QColor::fromRgb(palette[series_.size() % 8]);
            s->line_.color = c;
            s->symbol_.color = c;
            s->fillColor_ = c;
            series_.push_back(std::move(s));
        }
    }
    touch(DirtyData);
}

ChartSeries& Chart2D::series(int s)
{
    if (s < 1 || s > int(series_.size())) {
        dummy_ = ChartSeries(); // detached: writes reach no chart
        return dummy_;
    }
    return *series_[s - 1];
}

const ChartSeries& Chart2D::series(int s) const
{
    if (s < 1 || s > int(series_.size())) {
        dummy_ = ChartSeries();
        return dummy_;
    }
    return *series_[s - 1];
}

const ChartSeries* Chart2D::sharedX() const
{
    return layoutKind_ == DataLayout::Array && !series_.empty() ? series_[0].get() : nullptr;
}

double Chart2D::x(int s, int p) const
{
    const ChartSeries& se = series(s);
    if (p < 1 || p > se.pointCount())
        return Hole;
    const ChartSeries* sx = sharedX();
    return sx ? sx->x(p) : se.x(p);
}

double Chart2D::y(int s, int p) const { return series(s).y(p); }

ChartAxis* Chart2D::axis(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("X"))
        return axes_[0].get();
    if (n == QLatin1String("Y"))
        return axes_[1].get();
    if (n == QLatin1String("Y2"))
        return axes_[2].get();
    return nullptr;
}

void Chart2D::setSwapped(bool on)
{
    if (on == swapped_)
        return;
    swapped_ = on;
    touch(DirtyData);
}

void Chart2D::setBarOverlap(int percent)
{
    percent = std::clamp(percent, -100, 100);
    if (percent == barOverlap_)
        return;
    barOverlap_ = percent;
    touch(DirtyImage);
}

void Chart2D::setBarWidth(int percent)
{
    percent = std::clamp(percent, 1, 100);
    if (percent == barWidth_)
        return;
    barWidth_ = percent;
    touch(DirtyImage);
}

void Chart2D::setSize(const QSize& s)
{
    const QSize n(std::max(1, s.width()), std::max(1, s.height()));
    if (n == size_)
        return;
    size_ = n;
    touch(DirtyData); // automatic spacings follow the length of the axes
}

void Chart2D::setBorderWidth(int w)
{
    w = std::clamp(w, 0, 100);
    if (w == borderWidth_)
        return;
    borderWidth_ = w;
    touch(DirtyLayout);
}

int Chart2D::plotInset(Side s) const
{
    layout();
    return effInsets_[int(s)];
}

void Chart2D::setPlotInset(Side s, int px)
{
    insets_[int(s)] = {std::max(0, px), false};
    touch(DirtyLayout);
}

void Chart2D::setPlotInsetsAutomatic()
{
    for (Inset& i : insets_)
        i.automatic = true;
    touch(DirtyLayout);
}

QRect Chart2D::chartAreaRect() const
{
    layout();
    return areaRect_;
}

QRect Chart2D::plotRect() const
{
    layout();
    return plotRect_;
}

#define CHART_COLOR_SETTER(fn, field)                                                                  \
    void Chart2D::fn(const QColor& c)                                                                  \
    {                                                                                                  \
        if (c == field)                                                                                \
            return;                                                                                    \
        field = c;                                                                                     \
        touch(DirtyImage);                                                                             \
    }
CHART_COLOR_SETTER(setControlBackground, controlBg_)
CHART_COLOR_SETTER(setChartAreaBackground, areaBg_)
CHART_COLOR_SETTER(setChartAreaForeground, areaFg_)
CHART_COLOR_SETTER(setPlotBackground, plotBg_)
#undef CHART_COLOR_SETTER

void Chart2D::setVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    touch(DirtyImage);
}

// ---------- labels and markers ----------

ChartLabel& Chart2D::addLabel(const QString& name)
{
    labels_.push_back(std::make_unique<ChartLabel>(this));
    labels_.back()->name_ = name;
    touch(DirtyLayout);
    return *labels_.back();
}

ChartLabel& Chart2D::label(int i)
{
    if (i < 1 || i > int(labels_.size())) {
        dummyLabel_ = ChartLabel();
        return dummyLabel_;
    }
    return *labels_[i - 1];
}

void Chart2D::removeLabel(int i)
{
    if (i < 1 || i > int(labels_.size()))
        return;
    // A label removed inside its own batch must not leave the chart batched.
    for (int b = labels_[i - 1]->batch_; b > 0; --b)
        setBatch(false);
    labels_.erase(labels_.begin() + (i - 1));
    touch(DirtyLayout);
}

void Chart2D::removeAllLabels()
{
    while (!labels_.empty())
        removeLabel(int(labels_.size()));
}

int Chart2D::findLabel(const QString& name, int from) const
{
    for (int i = std::max(1, from); i <= int(labels_.size()); ++i)
        if (labels_[i - 1]->name_ == name)
            return i;
    return 0;
}

ChartMarker* Chart2D::marker(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("X"))
        return &markerX_;
    if (n == QLatin1String("Y"))
        return &markerY_;
    return nullptr;
}

// ---------- batch and notification ----------

void Chart2D::setBatch(bool on)
{
    if (on) {
        ++batch_;
        return;
    }
    if (batch_ == 0)
        return;
    if (--batch_ == 0 && pending_) {
        const int p = pending_;
        pending_ = 0;
        if (p & ~DirtyOverlay)
            emit repaintNeeded();
        else
            emit overlayChanged();
    }
}

void Chart2D::refresh()
{
    keptBelow_.reset();
    touchValues(DirtyData);
}

void Chart2D::touch(int dirty)
{
    if (dirty & ~DirtyOverlay)
        ++frameRevision_;
    touchValues(dirty);
}

void Chart2D::labelTouched(const ChartLabel& l)
{
    l.repaint_ = true;
    labelsStale_ = labelsLayoutStale_ = true;
    keepLabelBase_ = true;
    notify(DirtyLabel);
}

void Chart2D::touchValues(int dirty)
{
    if (dirty & DirtyData)
        rangesStale_ = true;
    if (dirty & (DirtyData | DirtyLayout))
        layoutStale_ = true;
    if (dirty & (DirtyData | DirtyLayout | DirtyImage))
        imageStale_ = true;
    notify(dirty);
}

void Chart2D::hiddenValuesChanged()
{
    // Only automatic ranges follow the values: Y (and Y2 with it), and X unless it is an angle.
    const ChartAxis& ax = *axes_[0];
    const ChartAxis& ay = *axes_[1];
    if (ay.minAutomatic() || ay.maxAutomatic() || (chartType_ != Polar && (ax.minAutomatic() || ax.maxAutomatic())))
        rangesStale_ = true;
}

void Chart2D::seriesChanged(ChartSeries*, int dirty)
{
    if (dirty == DirtyData)
        touchValues(dirty); // the frame follows the values only through the ranges
    else
        touch(dirty);
}

void Chart2D::notify(int dirty)
{
    if (batch_ > 0) {
        pending_ |= dirty;
        return;
    }
    if (dirty & ~DirtyOverlay)
        emit repaintNeeded();
    else
        emit overlayChanged();
}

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
    // Extents of every series that counts (shown or hidden; never excluded).
    bool any = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    double posYmin = Hole, posXmin = Hole; // smallest positive values, for log axes
    const ChartSeries* sx = sharedX();
    const bool stacked = chartType_ == StackingBar;
    std::vector<double> stackSum;
    for (const auto& sp : series_) {
        if (sp->display_ == Exclude)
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
        if (!haveData) {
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
    QRect rest(0, 0, size_.width(), size_.height());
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
        for (const auto& sp : series_)
            if (sp->display_ == Show && !sp->legendText().isEmpty()) {
                w = std::max(w, fm.horizontalAdvance(sp->legendText()));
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
        const QFont f = a.font_.toQFont();
        int w = 0, h = QFontMetrics(f).height();
        for (const auto& [v, t] : a.annotations(400)) {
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
    const int lineH = QFontMetrics(ax.font_.toQFont()).height();
    if (chartType_ == Polar) {
        autoIn[int(Side::Top)] = autoIn[int(Side::Bottom)] = lineH + 6;
        autoIn[int(Side::Left)] = autoIn[int(Side::Right)] = lineH + 6;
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
    layoutLabels();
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
        bool placed = true;
        switch (l.attachMethod_) {
        case AttachDataCoord: placed = dataToPixel(l.attachDataX_, l.attachDataY_, at); break;
        case AttachDataIndex: placed = pointToPixel(l.attachSeries_, l.attachPoint_, at); break;
        default: at = l.attachPixel_; break;
        }
        if (!placed)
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

// ---------- conversions ----------

namespace {

double axisFraction(const ChartAxis& a, double v, double mn, double mx, bool& ok)
{
    double f;
    if (a.isLogarithmic()) {
        if (!(v > 0) || !(mn > 0) || !(mx > 0) || mn == mx) {
            ok = false;
            return 0;
        }
        f = (std::log10(v) - std::log10(mn)) / (std::log10(mx) - std::log10(mn));
    } else {
        if (mx == mn) {
            ok = false;
            return 0;
        }
        f = (v - mn) / (mx - mn);
    }
    ok = true;
    return a.isReversed() ? 1.0 - f : f;
}

double fractionValue(const ChartAxis& a, double f, double mn, double mx)
{
    if (a.isReversed())
        f = 1.0 - f;
    if (a.isLogarithmic() && mn > 0 && mx > 0)
        return std::pow(10.0, std::log10(mn) + f * (std::log10(mx) - std::log10(mn)));
    return mn + f * (mx - mn);
}

} // namespace

bool Chart2D::polarPixel(double x, double y, QPointF& out) const
{
    const ChartAxis& ax = *axes_[0];
    const ChartAxis& ay = *axes_[1];
    const double l = plotRect_.left(), r = l + plotRect_.width(), t = plotRect_.top(), b = t + plotRect_.height();
    const double cx = std::nearbyint((r - l) / 2 + l), cy = std::nearbyint((b - t) / 2 + t);
    const double radius = std::min(b - cy, cx - l);
    bool ok = false;
    const double f = axisFraction(ay, y, ay.effMin_, ay.effMax_, ok);
    if (!ok)
        return false;
    const double deg = ax.polarStart_ + (ax.polarClockwise_ ? -x : x);
    const double rad = deg * M_PI / 180.0;
    out = QPointF(cx + f * radius * std::cos(rad), cy - f * radius * std::sin(rad));
    return true;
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
    auto consider = [&](int s, int p, double d) {
        if (d < best.distance) {
            best.distance = d;
            best.series = s;
            best.point = p;
        }
    };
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
    for (int s = s1; s <= s2; ++s) {
        const ChartSeries& se = *series_[s - 1];
        if (se.display_ != Show)
            continue;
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
                continue;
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
            continue;
        }
        if (!monotone || focus == 2) {
            for (int i = 0; i < cnt; ++i) {
                QPointF q;
                if (pixelOf(i, q))
                    consider(s, i + 1, distanceOf(q));
            }
            continue;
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
    }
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

// ---------- overlays ----------

void Chart2D::setBand(const QRect& r)
{
    if (r == band_)
        return;
    band_ = r;
    notify(DirtyOverlay);
}

void Chart2D::setMarkLines(std::vector<OverlayStroke> lines)
{
    markLines_ = std::move(lines);
    notify(DirtyOverlay);
}

void Chart2D::setHoverLines(std::vector<OverlayStroke> lines)
{
    hoverLines_ = std::move(lines);
    notify(DirtyOverlay);
}

// ---------- input ----------

void Chart2D::mouseDoubleClick(int button, int modifiers, int x, int y)
{
    emit doubleClicked(index_);
}

void Chart2D::drop(const DropPayload& payload, int x, int y)
{
    if (actionRunning_)
        return;
    emit dropped(index_, payload, x, y);
}

} // namespace chart
