// The chart object: its parts (series, axes, labels, titles), the drop payload, the chart's
// own state and notification, labels and markers, batches, overlays and input. Ranges, layout
// and the data-to-pixel conversions are in chart2d_layout.cpp, the hit tests in chart2d_hits.cpp.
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
    // A part without an owner, such as the dummies handed out for bad indices, has nobody to tell.
    if (!owner_ || !dirty)
        return;
    // An exact comparison, not a bit test: the cast below holds only if no other kind of part ever
    // reports DirtyLabel alone.
    if (dirty == DirtyLabel) // only labels' own settings say so
        owner_->labelTouched(static_cast<const ChartLabel&>(*this));
    else
        owner_->touch(dirty);
}

// Runs the owner's layout first, so the box reflects the latest settings; a detached title returns
// its stored box.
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

// Counts the label's own batches besides passing them to the chart, so that removeLabel() can
// release exactly those still open.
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
    // The order and types here are the format: fromBytes() must read the same fields in the same
    // sequence, with the colours as 32-bit RGBA values.
    s << quint32(0x54445031) << text << font.name << font.size << font.bold << font.italic << foreground.rgba()
      << background.rgba() << transparent;
    return b;
}

bool DropPayload::fromBytes(const QByteArray& b, DropPayload& out)
{
    QDataStream s(b);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, fg = 0, bg = 0;
    // Reads into a local copy, so `out` stays untouched when the magic number is wrong or the data
    // ends early.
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
    // The array order is relied on elsewhere: axis(name) takes slot 0 for X, 1 for Y and 2 for Y2.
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
        // Destroys the series at the tail, so references to them obtained earlier through series()
        // become invalid.
        series_.resize(n);
    } else {
        while (int(series_.size()) < n) {
            auto s = std::make_unique<ChartSeries>(this);
            // Distinct default colours so a fresh chart is readable.
            static const QRgb palette[] = {0x0000ff, 0xff0000, 0x008000, 0xff00ff, 0x008080, 0x800000, 0x808000, 0x000080};
            // The count before the append picks the colour: series 1 takes entry 0, series 8 entry
            // 7, and series 9 starts again at entry 0. The fields are set directly, leaving the
            // one touch() after the loop to announce the change.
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
        // Reset at each bad index, so values written to the dummy earlier do not show up in a
        // later read. The same object serves every such call, so its reference should not be kept.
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
    // The point is checked against the series asked for, not the one lending its X: if series 1
    // has 10 points and series 2 has 5, x(2, 7) is a hole.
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
    // Clamped before the comparison, so setting 150 twice changes the value to 100 once and the
    // second call does nothing.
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
    // Keeps at least one pixel each way: an empty size of 0 x 0 becomes 1 x 1.
    const QSize n(std::max(1, s.width()), std::max(1, s.height()));
    if (n == size_)
        return;
    size_ = n;
    touch(DirtyData); // automatic spacings follow the length of the axes
}

void Chart2D::setReservedBottom(int px)
{
    px = std::max(0, px);
    if (px == reservedBottom_)
        return;
    reservedBottom_ = px;
    touch(DirtyData); // as a change of size
}

void Chart2D::setBorderWidth(int w)
{
    w = std::clamp(w, 0, 100);
    if (w == borderWidth_)
        return;
    borderWidth_ = w;
    touch(DirtyLayout);
}

// Gives the inset in effect after layout, whereas storedPlotInset() gives the value as set, which
// may be out of use while the side is automatic.
int Chart2D::plotInset(Side s) const
{
    layout();
    return effInsets_[int(s)];
}

void Chart2D::setPlotInset(Side s, int px)
{
    // Fixes this side only; the other three keep their automatic flags. A negative inset becomes
    // 0.
    insets_[int(s)] = {std::max(0, px), false};
    touch(DirtyLayout);
}

void Chart2D::setPlotInsetsAutomatic()
{
    // Only the flags change, so storedPlotInset() still returns the last pixel value set for a
    // side.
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

// Defines a setter that ignores an unchanged colour. A new one needs no new ranges or layout, but
// touch() also raises the frame revision, because the reused frame contains the backgrounds.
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
    // Labels are held by pointer, so the returned reference survives later additions that make the
    // vector grow; it ends when the label is removed.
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
    // Labels after this one move down by one index, so callers holding 1-based numbers must look
    // them up again.
    labels_.erase(labels_.begin() + (i - 1));
    touch(DirtyLayout);
}

void Chart2D::removeAllLabels()
{
    // Goes through removeLabel() so that each label's open batches are released, and from the end
    // so that no remaining label has to shift.
    while (!labels_.empty())
        removeLabel(int(labels_.size()));
}

int Chart2D::findLabel(const QString& name, int from) const
{
    // A start below 1 counts as 1. Passing the last hit plus one finds the next label of the same
    // name; unlike axis and marker names, the match is exact in case and spaces.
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
    // Only the outermost off reports: on, on, change, off, off gives one signal, at the second
    // off. An overlay change mixed with any other gives repaintNeeded() alone.
    if (--batch_ == 0 && pending_) {
        const int p = pending_;
        // Cleared before the signal, so that changes made by a slot in a new batch are gathered
        // afresh.
        pending_ = 0;
        if (p & ~DirtyOverlay)
            emit repaintNeeded();
        else
            emit overlayChanged();
    }
}

void Chart2D::refresh()
{
    // Drops the promise given through keepLinesBelow(), since a full refresh must not count on old
    // line points being unchanged.
    keptBelow_.reset();
    touchValues(DirtyData);
}

void Chart2D::touch(int dirty)
{
    // The revision tells whether the cached frame can be reused; overlays are painted over the
    // image and leave it valid.
    if (dirty & ~DirtyOverlay)
        ++frameRevision_;
    touchValues(dirty);
}

// Goes round touchValues() on purpose: `imageStale_` stays as it is, so a label's change alone
// does not demand a whole redraw. The label is marked for repainting, and the flags ask for new
// label places and for the image without labels to be kept.
void Chart2D::labelTouched(const ChartLabel& l)
{
    l.repaint_ = true;
    labelsStale_ = labelsLayoutStale_ = true;
    keepLabelBase_ = true;
    notify(DirtyLabel);
}

void Chart2D::touchValues(int dirty)
{
    // The flags cascade: DirtyData marks ranges, layout and image stale, DirtyLayout the last two,
    // and DirtyImage the image alone. The work itself waits until a result is asked for.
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
    // With Y fixed at both ends and X fixed or an angle, hidden values cannot move anything. Even
    // when the ranges become stale no signal is sent, so the caller must see to the repaint.
    if (ay.minAutomatic() || ay.maxAutomatic() || (chartType_ != Polar && (ax.minAutomatic() || ax.maxAutomatic())))
        rangesStale_ = true;
}

void Chart2D::seriesChanged(ChartSeries*, int dirty)
{
    // Tests for DirtyData alone; combined with another bit, the change goes through touch() and
    // the frame counts as changed too.
    if (dirty == DirtyData)
        touchValues(dirty); // the frame follows the values only through the ranges
    else
        touch(dirty);
}

void Chart2D::notify(int dirty)
{
    if (batch_ > 0) {
        // Merges the bits, so that setBatch() can later choose one signal for all the changes made
        // meanwhile.
        pending_ |= dirty;
        return;
    }
    if (dirty & ~DirtyOverlay)
        emit repaintNeeded();
    else
        emit overlayChanged();
}

// ---------- overlays ----------

void Chart2D::setBand(const QRect& r)
{
    if (r == band_)
        return;
    band_ = r;
    // Calls notify() directly, as the other overlay setters do: no cache becomes stale and the
    // series are not drawn again.
    notify(DirtyOverlay);
}

void Chart2D::setMarkLines(std::vector<OverlayStroke> lines)
{
    // Unlike the band, lines are not compared with the old ones, so setting the same list again
    // still sends a notification.
    markLines_ = std::move(lines);
    notify(DirtyOverlay);
}

void Chart2D::setHoverLines(std::vector<OverlayStroke> lines)
{
    hoverLines_ = std::move(lines);
    notify(DirtyOverlay);
}

// ---------- input ----------

void Chart2D::mouseDoubleClick(int /*button*/, int /*modifiers*/, int /*x*/, int /*y*/)
{
    // Button, modifiers and position are dropped; listeners learn only which chart was
    // double-clicked.
    emit doubleClicked(index_);
}

void Chart2D::drop(const DropPayload& payload, int x, int y)
{
    // A drop that arrives while a built-in action is running is discarded, not kept for later.
    if (actionRunning_)
        return;
    emit dropped(index_, payload, x, y);
}

} // namespace chart
