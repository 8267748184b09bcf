// The chart's renderer: the frame (background, image, titles, legend, grid, axes), the polar
// frame and its traces, bars, labels and overlays, and the Chart2D entry points that draw; the
// line traces and their decimation are in chartrender_lines.cpp.
#include "platform/chart/chartrender.h"

#include "platform/chart/chartraster.h"
#include "platform/chart/chartpool.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QFileInfo>
#include <QImageReader>
#include <sys/stat.h>

namespace chart {

// A width below 0 is raised to 0, which Qt treats as a cosmetic pen: a line one pixel wide under
// whatever transform, not an invisible one. Callers that want no line have to test the pattern or
// the width before they draw.
QPen penFor(const LineStyle& l)
{
    QPen pen(l.color, std::max(0, l.width), penStyleFor(l.pattern));
    return pen;
}

namespace {

// Draws in a fixed order: background, border, then text on top. An alpha of 0 in bg leaves
// whatever lies beneath. The painter's font, pen and, with a border, its brush stay changed on
// return, so callers set their own again before they go on drawing.
void drawBoxText(QPainter& p, const QRect& box, const QString& text, const QFont& font, const QColor& fg,
                 const QColor& bg, int borderType, int borderWidth, int align)
{
    if (bg.alpha() > 0)
        p.fillRect(box, bg);
    if (borderType != BorderNone && borderWidth > 0) {
        QPen pen(fg, borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Pulls the outline in so that the whole border falls inside the box, as Qt centres a wide
        // pen on the rectangle's edge. For a box 10 pixels wide, a border of 2 draws a rectangle
        // from 1 to 9 and paints pixels 0-1 and 8-9. An odd width needs one pixel more off the
        // right and bottom: a border of 1 draws from 0 to 9, since an outline of width 9 covers 10
        // pixels.
        const int h = borderWidth / 2;
        p.drawRect(box.adjusted(h, h, -h - (borderWidth % 2 ? 1 : 0), -h - (borderWidth % 2 ? 1 : 0)));
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(box, align, textLines(text).join(QLatin1Char('\n')));
}

} // namespace


Qt::BrushStyle ChartRenderer::brushFor(int fillPattern)
{
    // Indexed by the pattern code itself, so slot 0 only keeps the codes 1 to 17 in step (9 gives
    // HorPattern, 17 gives NoBrush). The range check below must follow the table's length; a code
    // outside it becomes a solid fill.
    static const Qt::BrushStyle styles[] = {
        Qt::SolidPattern, Qt::SolidPattern, Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,
        Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::HorPattern,
        Qt::VerPattern, Qt::CrossPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern,
        Qt::Dense4Pattern, Qt::Dense6Pattern, Qt::NoBrush};
    return fillPattern >= 1 && fillPattern <= 17 ? styles[fillPattern] : Qt::SolidPattern;
}

// Draws one symbol centred on `at`, s.size pixels across. The painter's pen and brush are left as
// the symbol needed them, so a caller that draws text or lines next sets its pen again, as
// drawLegend does.
void ChartRenderer::drawSymbol(QPainter& p, const QPointF& at, const SymbolStyle& s)
{
    if (s.shape == SymbolNone || s.size <= 0)
        return;
    const double r = s.size / 2.0;
    const QRectF box(at.x() - r, at.y() - r, s.size, s.size);
    // A filled shape and its open twin share a case below and differ only in this brush. A new
    // filled shape must be listed here as well, or it comes out as an outline.
    const bool filled = s.shape == SymbolDot || s.shape == SymbolBox || s.shape == SymbolTriangle ||
                        s.shape == SymbolDiamond || s.shape == SymbolStar || s.shape == SymbolInvTriangle;
    p.setPen(QPen(s.color, 1));
    p.setBrush(filled ? QBrush(s.color) : QBrush(Qt::NoBrush));
    auto poly = [&](std::initializer_list<QPointF> pts) { p.drawPolygon(QPolygonF(pts)); };
    switch (s.shape) {
    case SymbolDot:
    case SymbolCircle: p.drawEllipse(box); break;
    case SymbolBox:
    case SymbolSquare: p.drawRect(box); break;
    case SymbolTriangle:
    case SymbolOpenTriangle:
        poly({{at.x(), at.y() - r}, {at.x() + r, at.y() + r}, {at.x() - r, at.y() + r}});
        break;
    case SymbolInvTriangle:
    case SymbolOpenInvTriangle:
        poly({{at.x(), at.y() + r}, {at.x() + r, at.y() - r}, {at.x() - r, at.y() - r}});
        break;
    case SymbolDiamond:
    case SymbolOpenDiamond:
        poly({{at.x(), at.y() - r}, {at.x() + r, at.y()}, {at.x(), at.y() + r}, {at.x() - r, at.y()}});
        break;
    case SymbolStar: {
        QPolygonF st;
        // Ten corners 36 degrees apart, the first straight up because y grows downwards. Even
        // corners lie on the full radius and odd ones at 0.45 of it: a size of 10 gives points at
        // 5 and notches at 2.25 pixels from the middle.
        for (int k = 0; k < 10; ++k) {
            const double rr = k % 2 ? r * 0.45 : r;
            const double a = -M_PI / 2 + k * M_PI / 5;
            st << QPointF(at.x() + rr * std::cos(a), at.y() + rr * std::sin(a));
        }
        p.drawPolygon(st);
        break;
    }
    case SymbolVertLine: p.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r)); break;
    case SymbolHorizLine: p.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y())); break;
    case SymbolCross:
        p.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
        p.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
        break;
    case SymbolPicture: {
        // The picture is drawn at its own pixel size about the point; s.size decides only whether
        // something is drawn at all.
        const QImage pic = Chart2D::pictureSymbol();
        // A missing or undecodable picture draws no symbol.
        if (!pic.isNull())
            p.drawImage(QPointF(at.x() - pic.width() / 2.0, at.y() - pic.height() / 2.0), pic);
        break;
    }
    default: // diagonal cross, and unknown codes
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.bottomLeft(), box.topRight());
        break;
    }
}

// Returns false for a hidden chart, which then shows its control background alone; the callers
// skip content, axes, legend and labels on that answer. The plot background and grid belong to the
// non-polar charts, as the polar frame paints its own disc, rings and spokes.
bool ChartRenderer::drawFrame(QPainter& p) const
{
    p.fillRect(QRect(QPoint(0, 0), c_.size_), c_.controlBg_);
    if (!c_.visible_)
        return false;
    drawTitle(p, c_.header_);
    drawTitle(p, c_.footer_);
    const QRect area = c_.areaRect_;
    p.fillRect(area, c_.areaBg_);
    // The border is a strip along the bottom and right edges only, kept inside the area. With a
    // border of 2 and a bottom row of 99, it fills rows 98 and 99.
    if (c_.borderWidth_ > 0) {
        const int b = c_.borderWidth_;
        p.fillRect(QRect(area.left(), area.bottom() - b + 1, area.width(), b), c_.areaFg_);
        p.fillRect(QRect(area.right() - b + 1, area.top(), b, area.height()), c_.areaFg_);
    }
    if (c_.chartType_ == Polar) {
        drawPolarFrame(p);
    } else {
        p.fillRect(c_.plotRect_, c_.plotBg_);
        drawBackgroundImage(p);
        drawGrid(p);
    }
    return true;
}

// The plot's far edge stands at left + width, one past QRect::right(), and grid lines and far axes
// are drawn there too. The clip is therefore a column and a row larger: a plot at 50 with width
// 100 has right() at 149 and a clip that reaches 150. Lines thus share pixels with the axes, which
// drawImage puts back on top.
QRect ChartRenderer::contentClip() const
{
    return c_.chartType_ == Polar ? c_.areaRect_ : c_.plotRect_.adjusted(0, 0, 1, 1);
}

void ChartRenderer::drawContent(QPainter& p) const
{
    // The clip must not outlive the content: the same painter goes on to draw the axes, legend and
    // labels, which lie partly or wholly outside the plot.
    p.save();
    p.setClipRect(contentClip());
    if (c_.chartType_ == Polar)
        drawPolar(p);
    else if (c_.chartType_ == Bar || c_.chartType_ == StackingBar)
        drawBars(p);
    else
        drawLines(p);
    p.restore();
}

// Draws the chart straight through a painter, without the kept frame or image. The layout comes
// first because the boxes and ranges read below are its results; the axes follow the content so
// that they lie over the lines, the same stacking that drawImage reaches by restoring axis pixels.
void ChartRenderer::drawBase(QPainter& p) const
{
    c_.layout();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (drawFrame(p)) {
        drawContent(p);
        if (c_.chartType_ != Polar)
            drawAxes(p);
        drawLegend(p);
        drawLabels(p);
    }
    p.restore();
}

// Everything the frame shows that can change without a setter being called: the layout and
// the ranges (they follow the values) and the axes' label texts.
std::size_t ChartRenderer::frameKey() const
{
    // Changes made through setters are expected to show in frameRevision_; the rest of the hash
    // covers what moves with the data. A new input to drawFrame or drawAxes that can change by
    // itself has to be added here, or drawImage goes on copying the old frame.
    std::size_t h = qHashMulti(0, c_.frameRevision_, c_.size_.width(), c_.size_.height(), c_.visible_,
                               c_.chartType_, c_.swapped_, c_.scrollByColumns_ && c_.linesOnOwnLayer());
    for (const QRect& r : {c_.areaRect_, c_.plotRect_})
        h = qHashMulti(h, r.left(), r.top(), r.width(), r.height());
    for (const auto& a : c_.axes_) {
        h = qHashMulti(h, a->effMin_, a->effMax_, a->effGrid_, a->effLabel_, a->isShown());
        // A hidden axis draws no labels, so their texts need no hashing; its range is still hashed
        // above because the grid lines are placed by it.
        if (a->isShown())
            for (const auto& [v, text] : a->annotations())
                h = qHashMulti(h, v, text);
    }
    return h;
}

// Draws the part of the picture that stays the same between repaints into c_.frame_, then records
// which axis pixels lie within the content's clip. drawImage copies the frame, draws the lines
// over it and uses that record to bring the axes back on top.
void ChartRenderer::buildFrame() const
{
    QImage& f = c_.frame_;
    if (f.size() != c_.size_)
        f = QImage(c_.size_, QImage::Format_ARGB32_Premultiplied);
    // Cleared before the early return below, so that a chart turned hidden or polar doesn't have
    // axis pixels of its former frame painted over it.
    c_.frameAxisPixels_.clear();
    {
        QPainter p(&f);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (drawFrame(p) && c_.chartType_ != Polar)
            drawAxes(p);
    }
    if (!c_.visible_ || c_.chartType_ == Polar)
        return;
    // The axes alone, to find what of them lies inside the lines' clip (their line and ticks
    // along the plot's far edges): those pixels go back over the lines.
    // A scratch picture kept by the drawing thread: a fresh one of this size would be mapped
    // anew and cost a page fault every 4 KB.
    thread_local QImage axes;
    if (axes.size() != c_.size_)
        axes = QImage(c_.size_, QImage::Format_ARGB32_Premultiplied);
    // The scratch picture still holds the axes of an earlier drawing, possibly another chart's on
    // the same thread. Without this fill they would count as axis pixels of this one.
    axes.fill(Qt::transparent);
    {
        QPainter p(&axes);
        p.setRenderHint(QPainter::Antialiasing, false);
        drawAxes(p);
    }
    // The clip reaches a pixel past the plot to the right and below, so it is cut to the picture
    // before its rows are read directly.
    const QRect clip = contentClip() & axes.rect();
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(axes.constScanLine(y));
        // Trims the row from both ends to the stretch between its first and last painted pixels; a
        // row with none leaves x0 past x1 and isn't stored. In columns 50 to 150 with only 150
        // painted, one value is kept. Transparent pixels inside the stretch are stored with alpha
        // 0 and passed over when the row is put back.
        int x0 = clip.left(), x1 = clip.right();
        while (x0 <= x1 && qAlpha(line[x0]) == 0)
            ++x0;
        while (x1 >= x0 && qAlpha(line[x1]) == 0)
            --x1;
        if (x0 <= x1)
            c_.frameAxisPixels_.push_back({y, x0, std::vector<uint32_t>(line + x0, line + x1 + 1)});
    }
}

// Composes the whole image: the kept frame, the lines from their layer or drawn directly, the axis
// pixels, the legend and last the labels. Returns what drawLineLayer reported, which
// Chart2D::image() uses to count the drawing as a scroll; a hidden chart and one without a layer
// return false.
bool ChartRenderer::drawImage(QImage& img) const
{
    c_.layout();
    const std::size_t key = frameKey();
    // The size is tested apart from the key, which is only a hash, because the copy and the row
    // reads below rely on frame and image having the same shape.
    if (c_.frame_.isNull() || c_.frame_.size() != c_.size_ || key != c_.frameKey_) {
        buildFrame();
        c_.frameKey_ = key;
    }
    if (img.size() != c_.size_ || img.format() != QImage::Format_ARGB32_Premultiplied)
        img = QImage(c_.size_, QImage::Format_ARGB32_Premultiplied);
    const QImage& f = c_.frame_;
    const qsizetype bytes = std::min(img.sizeInBytes(), f.sizeInBytes());
    {
        // A window-sized copy goes faster shared out: one core does not reach the memory's speed.
        uchar* to = img.bits();
        // The target's bits() may detach a shared image, so it is called once, before the threads
        // use the pointer; constBits() reads the frame without detaching it.
        const uchar* from = f.constBits();
        const int parts = bytes >= (qsizetype(1) << 20) ? 8 : 1;
        // Rounded up to a multiple of 64 bytes, so the parts together reach the end and the last
        // is cut short. An image of 1000 x 700 pixels has 2,800,000 bytes: an eighth is 350,000,
        // rounded to 350,016, and the eighth part copies the remaining 349,888. The test in the
        // loop covers a part whose start falls past the end.
        const qsizetype chunk = (bytes / parts + 63) / 64 * 64;
        parallelFor(parts, drawingThreads(), [&](int k) {
            const qsizetype at = k * chunk;
            if (at < bytes)
                std::memcpy(to + at, from + at, size_t(std::min(chunk, bytes - at)));
        });
    }
    if (!c_.visible_)
        return false;
    bool scrolled = false;
    if (linesOnLayer()) {
        // The lines' layer over the frame: its pens are opaque, so a drawn pixel replaces the
        // frame's as drawing the lines straight onto it would.
        scrolled = drawLineLayer();
        const QImage& layer = c_.lineLayer_;
        const QRect clip = contentClip() & img.rect();
        for (int y = clip.top(); y <= clip.bottom(); ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(layer.constScanLine(y));
            auto* to = reinterpret_cast<uint32_t*>(img.scanLine(y));
            // A value of 0 is a fully transparent pixel and marks a place where no line was drawn.
            // The opaque pens can't produce it, as their alpha is 255, so even a black line is
            // told apart from an empty place.
            for (int x = clip.left(); x <= clip.right(); ++x)
                if (from[x] != 0)
                    to[x] = from[x];
        }
    } else {
        // Releases the picture when the lines are drawn directly, so that no layer from an earlier
        // state remains to be taken up later.
        c_.lineLayer_ = QImage();
    }
    // Opened only after the direct writes above. With a raster image the painter writes into the
    // same memory, so the axis pixels written by hand further down land over the lines and under
    // the legend and labels.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!linesOnLayer())
        drawContent(p);
    // The axes over the lines where both fall: only pixels the lines changed need it.
    for (const auto& ap : c_.frameAxisPixels_) {
        auto* out = reinterpret_cast<uint32_t*>(img.scanLine(ap.y)) + ap.x0;
        const auto* under = reinterpret_cast<const uint32_t*>(f.constScanLine(ap.y)) + ap.x0;
        for (std::size_t k = 0; k < ap.argb.size(); ++k) {
            const uint32_t s = ap.argb[k];
            const uint32_t a = qAlpha(s);
            // A pixel equal to the frame's already shows the axis. Blending it again would count a
            // translucent axis pixel twice and make it darker or lighter than its neighbours.
            if (a == 0 || out[k] == under[k])
                continue;
            if (a == 255) {
                out[k] = s;
                continue;
            }
            // Source-over for premultiplied pixels, a channel at a time: s + d * (255 - a) / 255,
            // with 127 added for rounding. With s = 100, a = 128 and d = 200 this gives 100 + (200
            // * 127 + 127) / 255 = 200. The limit of 255 keeps a rounded-up sum from spilling into
            // the next channel.
            const uint32_t d = out[k], ia = 255 - a;
            auto mix = [&](int shift) {
                const uint32_t v = ((s >> shift) & 0xff) + (((d >> shift) & 0xff) * ia + 127) / 255;
                return std::min<uint32_t>(v, 255) << shift;
            };
            out[k] = mix(24) | mix(16) | mix(8) | mix(0);
        }
    }
    drawLegend(p);
    if (c_.keepLabelBase_) {
        // Kept for label-only changes: the image before the labels go on.
        if (c_.labelBase_.size() != img.size() || c_.labelBase_.format() != img.format())
            c_.labelBase_ = QImage(img.size(), img.format());
        std::memcpy(c_.labelBase_.bits(), img.constBits(), size_t(std::min(img.sizeInBytes(), c_.labelBase_.sizeInBytes())));
        // drawLabelsAgain sets these hints on its own painter, so patched labels get the same
        // antialiasing as those drawn here.
        c_.labelHints_ = p.renderHints();
    }
    drawLabels(p);
    return scrolled;
}

// Repairs only the `dirty` part of the image: its pixels are first put back from `base`, the image
// without labels, then the labels touching it are drawn again. Both images must have the same size
// and format and `dirty` must lie inside them, as rows are copied without a check; patchLabels
// sees to both.
void ChartRenderer::drawLabelsAgain(QImage& img, const QImage& base, const QRegion& dirty) const
{
    // Bytes a pixel, for offsets along a row: at 32 bits a rectangle that begins at column 10
    // starts 40 bytes in.
    const int bpp = img.depth() / 8;
    for (const QRect& r : dirty) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(img.scanLine(y) + qsizetype(r.left()) * bpp, base.constScanLine(y) + qsizetype(r.left()) * bpp,
                        size_t(r.width()) * size_t(bpp));
    }
    QPainter p(&img);
    // A new painter has hints of its own switched on, text antialiasing among them. They are
    // cleared first so that exactly the kept set applies.
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHints(c_.labelHints_, true);
    // A label may reach beyond the dirty part, where its pixels are still in place. Without the
    // clip its soft glyph edges and translucent background would be blended there a second time.
    p.setClipRegion(dirty);
    drawLabels(p, &dirty);
}

// The picture of a plot-area background: only a regular file is read (a device, FIFO or socket
// named by a saved view would block or never end), within a memory limit; anything unreadable,
// WMF included, is no picture.
QImage readBackgroundImage(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return {};
    // Asks the system for the type of the file the path finally leads to; stat() follows links, so
    // a link to a device is refused like the device itself.
    struct stat st {};
    if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    QImageReader reader(path);
    // The limit is on the decoded picture, not on the file's size: at 4 bytes a pixel it is
    // reached at about 8192 x 8192 pixels. It is a static setting of QImageReader and so applies
    // to other readers in the process too.
    reader.setAllocationLimit(256); // MB
    QImage img;
    if (!reader.read(&img))
        return {};
    return img;
}

void ChartRenderer::drawBackgroundImage(QPainter& p) const
{
    const BackgroundImage& b = c_.background_;
    if (!b.shown || b.path.isEmpty())
        return;
    // The path alone decides whether the file is read here. A failed read is kept as a null
    // picture, so a missing file doesn't cost an attempt at each drawing, and new contents under
    // the same path aren't noticed by this test.
    if (c_.backgroundCachePath_ != b.path) {
        c_.backgroundCache_ = readBackgroundImage(b.path);
        c_.backgroundCachePath_ = b.path;
    }
    const QImage& img = c_.backgroundCache_;
    if (img.isNull())
        return;
    const QRect pr = c_.plotRect_;
    p.save();
    p.setClipRect(pr);
    // Layout 2 stretches the picture over the plot, 4 repeats it from the top left corner, and
    // other values centre it at its own size. In a plot 100 wide, tiles 40 wide start at 0, 40 and
    // 80, and the clip cuts off the last one's excess. The loops always advance, as a picture that
    // isn't null has at least one row and column.
    switch (b.layout) {
    case 2: p.drawImage(pr, img); break;
    case 4:
        for (int y = pr.top(); y < pr.top() + pr.height(); y += img.height())
            for (int x = pr.left(); x < pr.left() + pr.width(); x += img.width())
                p.drawImage(x, y, img);
        break;
    default: p.drawImage(pr.center() - QPoint(img.width() / 2, img.height() / 2), img); break;
    }
    p.restore();
}

void ChartRenderer::drawTitle(QPainter& p, const ChartTitle& t) const
{
    if (t.box_.isEmpty())
        return;
    drawBoxText(p, t.box_, t.text(), t.font().toQFont(), t.foreground(), t.background(), t.borderType(),
                t.borderWidth(), Qt::AlignCenter);
}

// The shared box helper draws only background and border here, with an empty text; the heading and
// a row for each shown series with a legend text are then laid out by hand from the top down.
void ChartRenderer::drawLegend(QPainter& p) const
{
    const ChartLegend& lg = c_.legend_;
    if (lg.box_.isEmpty())
        return;
    drawBoxText(p, lg.box_, QString(), lg.font().toQFont(), lg.foreground(), lg.background(), lg.borderType(),
                lg.borderWidth(), Qt::AlignLeft);
    const QFont f = lg.font().toQFont();
    const QFontMetrics fm(f);
    // The inset grows with the border so that the rows don't run into it: 4 pixels without a
    // border, 6 with one of width 2.
    const int pad = 4 + (lg.borderType() != BorderNone ? lg.borderWidth() : 0);
    int y = lg.box_.top() + pad;
    p.setFont(f);
    if (!lg.text().isEmpty()) {
        p.setPen(lg.foreground());
        p.drawText(QRect(lg.box_.left() + pad, y, lg.box_.width() - 2 * pad, fm.height()), Qt::AlignLeft, lg.text());
        y += fm.height();
    }
    for (const auto& sp : c_.series_) {
        if (sp->display() != Show || sp->legendText().isEmpty())
            continue;
        // Stops at the first row that would pass the box's bottom, so when room is short the later
        // series are the ones left out.
        if (y + fm.height() > lg.box_.bottom())
            break;
        const int mid = y + fm.height() / 2;
        const int x0 = lg.box_.left() + pad;
        p.setPen(penFor(sp->line()));
        // A series without a line still gets its row, with the symbol alone on the 20 pixels where
        // the sample line would be. The text starts at 24, which leaves a gap of 4.
        if (sp->line().pattern != LineNone)
            p.drawLine(x0, mid, x0 + 20, mid);
        drawSymbol(p, QPointF(x0 + 10, mid), sp->symbol());
        p.setPen(lg.foreground());
        p.drawText(QRect(x0 + 24, y, lg.box_.right() - x0 - 24 - pad, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   sp->legendText());
        y += fm.height();
    }
}

void ChartRenderer::drawGrid(QPainter& p) const
{
    const QRect pr = c_.plotRect_;
    // Covers the X axis and the first Y axis; the second Y axis, axes_[2], gets no grid lines
    // here.
    for (int i = 0; i < 2; ++i) {
        const ChartAxis& a = *c_.axes_[i];
        const std::vector<double> at = a.gridValues();
        if (at.empty())
            continue;
        p.setPen(penFor(a.gridDefault() ? DefaultGridLine : a.gridLine()));
        const bool vertical = (i == 0) != c_.swapped_; // X grid lines stand vertical in normal orientation
        for (double v : at) {
            const double pos = i == 0 ? c_.xPos(v) : c_.yPos(v);
            if (pos == Hole)
                continue;
            if (vertical)
                p.drawLine(QPointF(pos, pr.top()), QPointF(pos, pr.top() + pr.height()));
            else
                p.drawLine(QPointF(pr.left(), pos), QPointF(pr.left() + pr.width(), pos));
        }
    }
}

// Swapping the chart turns both directions over: normally X lies along the bottom and Y along the
// left, and when swapped X stands at the left and Y lies along the bottom. The second Y axis runs
// the same way as the first, on the opposite side of the plot.
void ChartRenderer::drawAxes(QPainter& p) const
{
    const bool sw = c_.swapped_;
    drawAxis(p, *c_.axes_[0], sw, false);
    drawAxis(p, *c_.axes_[1], !sw, false);
    if (c_.axes_[2]->isShown())
        drawAxis(p, *c_.axes_[2], !sw, true);
}

// Draws one axis from the plot outwards: the line, then ticks and labels, then the title. `extent`
// collects how far the labels reach so that the title can stand clear of them, which is why the
// title has to come last.
void ChartRenderer::drawAxis(QPainter& p, const ChartAxis& a, bool vertical, bool farSide) const
{
    if (!a.isShown())
        return;
    const QRect pr = c_.plotRect_;
    const int lw = std::max(0, a.lineWidth());
    // Here right and bottom are one past the plot's last column and row, unlike QRect's own
    // right() and bottom(). The far lines start exactly there, and the near ones end just before
    // left and top.
    const int left = pr.left(), top = pr.top(), right = pr.left() + pr.width(), bottom = pr.top() + pr.height();
    // Axis line just outside the data rectangle.
    if (lw > 0) {
        // A vertical line runs lw rows past the plot's bottom and a horizontal one lw columns past
        // both sides, so the corners are filled. With the plot's left at 50 and a width of 2, the
        // left line takes columns 48 and 49.
        if (vertical)
            p.fillRect(farSide ? QRect(right, top, lw, pr.height() + lw) : QRect(left - lw, top, lw, pr.height() + lw),
                       a.lineColor());
        else
            p.fillRect(farSide ? QRect(left - lw, top - lw, pr.width() + 2 * lw, lw)
                               : QRect(left - lw, bottom, pr.width() + 2 * lw, lw),
                       a.lineColor());
    }
    const QFont font = a.labelFont();
    const QFontMetrics fm(font);
    p.setFont(font);
    const int tick = std::max(0, a.tickLength());
    const int sign = farSide ? -1 : 1; // labels outwards
    // An axis in the chart area's own colour is one the chart is not to show (the multi-scale
    // panel stands in for it): it keeps its place but draws no label either.
    const bool blanked = a.lineColor() == c_.areaBg_;
    int extent = 0;
    // The X labels' lines below the axis (labels that would touch stand on further lines).
    const std::vector<int>& labelLines = a.id() == AxisId::X && !vertical && !farSide ? c_.xLabelLines_ : std::vector<int>{};
    size_t index = 0;
    for (const auto& [v, text] : a.annotations()) {
        const int line = index < labelLines.size() ? labelLines[index] : 0;
        // Counted before a label can be skipped below, so that one without a position still uses
        // up its entry and the labels after it keep the line worked out for them.
        ++index;
        const double pos = a.id() == AxisId::X ? c_.xPos(v) : c_.yPos(v, a.id());
        if (pos == Hole)
            continue;
        const QStringList lines = textLines(text);
        int tw = 0;
        for (const QString& l : lines)
            tw = std::max(tw, fm.horizontalAdvance(l));
        const int th = fm.height() * int(lines.size());
        p.setPen(QPen(a.lineColor(), 1));
        // The colour is found by exact equality of the values. With several value labels at the
        // same value the last one decides, and without a match the text is black.
        QColor textColor = Qt::black;
        if (a.annotationMethod() == AnnotateValueLabels)
            for (const ValueLabel& vl : a.valueLabels())
                if (vl.value == v)
                    textColor = vl.color;
        if (vertical) {
            const double x0 = farSide ? right + lw : left - lw;
            // The tick starts on the line's outer pixel on either side, each the mirror of the
            // other: one begun beyond the right line would reach a pixel nearer its label than the
            // left one does, and touch a label such as "10" (which then reads "-10").
            const double from = farSide ? x0 - 1 : x0;
            // With the plot's edges at 50 and 150, a line of 1 and ticks of 4, the left tick goes
            // from 49 to 45 and the right one from 150 to 154, both starting on the line itself.
            p.drawLine(QPointF(from, pos), QPointF(from - sign * tick, pos));
            if (text.isEmpty() || blanked)
                continue;
            p.setPen(textColor);
            const double rot = a.labelRotation();
            if (rot != 0) {
                // Turned about its middle, which stays at the label's value; the box the turned
                // text takes stands beside the tick, away from the plot.
                const double rad = rot * M_PI / 180.0;
                // Width of the upright box around the turned text. For a text of 40 x 10 it is 40
                // at 0 degrees and 10 at 90; half of it, with the tick and a gap of 2, gives the
                // distance of the text's middle from the axis line.
                const double bw = std::fabs(tw * std::cos(rad)) + std::fabs(th * std::sin(rad));
                const double cx = farSide ? x0 + tick + 2 + bw / 2.0 : x0 - tick - 2 - bw / 2.0;
                p.save();
                p.translate(cx, pos);
                // QPainter turns clockwise for positive angles, so the sign is reversed and a
                // positive label rotation turns the text anticlockwise. The origin was moved to
                // the label's middle first, which makes that point the pivot.
                p.rotate(-rot);
                p.drawText(QRectF(-tw / 2.0, -th / 2.0, tw, th), Qt::AlignCenter, lines.join(QLatin1Char('\n')));
                p.restore();
                extent = std::max(extent, int(std::ceil(bw)) + tick + 2);
                continue;
            }
            const double tx = farSide ? x0 + tick + 2 : x0 - tick - 2 - tw;
            p.drawText(QRectF(tx, pos - th / 2.0, tw, th), (farSide ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       lines.join(QLatin1Char('\n')));
            extent = std::max(extent, tw + tick + 2);
        } else {
            const double y0 = farSide ? top - lw : bottom + lw;
            const double from = farSide ? y0 : y0 - 1; // the line's outer pixel, as above
            p.drawLine(QPointF(pos, from), QPointF(pos, from + sign * tick));
            if (text.isEmpty() || blanked)
                continue;
            p.setPen(textColor);
            const double ty = farSide ? y0 - tick - 2 - th : y0 + tick + 2;
            const double rot = a.labelRotation();
            if (rot != 0) {
                // Rotated text ends at the tick.
                p.save();
                p.translate(pos, ty);
                p.rotate(-rot);
                // The text's box lies left of and below the pivot, so its top right corner is what
                // stays under the tick while the text turns.
                p.drawText(QRectF(-tw, 0, tw, th), Qt::AlignRight | Qt::AlignTop, lines.join(QLatin1Char('\n')));
                p.restore();
                const double rad = rot * M_PI / 180.0;
                // Height of the turned text's upright box: 40 x 10 at 30 degrees gives 20 + 8.66,
                // cut to 28, plus the tick and the gap. Turned labels stay on one line; the
                // staggering below is for level ones.
                extent = std::max(extent, int(std::fabs(tw * std::sin(rad)) + std::fabs(th * std::cos(rad))) + tick + 2);
            } else {
                const int down = line * c_.xLabelPitch_;
                p.drawText(QRectF(pos - tw / 2.0, ty + down, tw, th), Qt::AlignHCenter | Qt::AlignTop,
                           lines.join(QLatin1Char('\n')));
                extent = std::max(extent, down + th + tick + 2);
            }
        }
    }
    if (a.title().isEmpty() || blanked)
        return;
    const QFont tf = a.titleFont().toQFont();
    const QFontMetrics tfm(tf);
    p.setFont(tf);
    p.setPen(a.lineColor());
    const int gap = lw + extent + 4;
    // A vertical title is written level in a turned system whose origin is the middle of the axis,
    // so the plot's height becomes the width available for the text. On the left it reads upwards,
    // on the far side downwards.
    if (vertical) {
        const double cx = farSide ? right + gap + tfm.height() / 2.0 : left - gap - tfm.height() / 2.0;
        p.save();
        p.translate(cx, top + pr.height() / 2.0);
        p.rotate(farSide ? 90 : -90);
        p.drawText(QRectF(-pr.height() / 2.0, -tfm.height() / 2.0, pr.height(), tfm.height()), Qt::AlignCenter, a.title());
        p.restore();
    } else {
        const double ty = farSide ? top - gap - tfm.height() : bottom + gap;
        p.drawText(QRectF(left, ty, pr.width(), tfm.height()), Qt::AlignCenter, a.title());
    }
}

void ChartRenderer::drawPolarFrame(QPainter& p) const
{
    const ChartAxis& ax = *c_.axes_[0];
    const ChartAxis& ay = *c_.axes_[1];
    double cx = 0, cy = 0, radius = 0;
    c_.polarCircle(cx, cy, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(c_.plotBg_);
    p.drawEllipse(QPointF(cx, cy), radius, radius);
    // Rings at the Y labels, spokes at the X labels.
    if (ay.gridShown() || ay.gridDefault()) {
        p.setPen(penFor(ay.gridDefault() ? DefaultGridLine : ay.gridLine()));
        p.setBrush(Qt::NoBrush);
        // A ring's radius is measured rather than worked out: the value is mapped to a pixel at
        // angle 0 and its distance from the centre taken. The rings thus follow whatever scaling
        // polarPixel applies to the data.
        for (const auto& [v, tx] : ay.annotations(200)) {
            QPointF q;
            if (c_.polarPixel(0, v, q))
                p.drawEllipse(QPointF(cx, cy), std::hypot(q.x() - cx, q.y() - cy), std::hypot(q.x() - cx, q.y() - cy));
        }
    }
    const QFontMetrics fm(ax.labelFont());
    p.setFont(ax.labelFont());
    const double step = ax.effLabel_ > 0 ? ax.effLabel_ : 30;
    // The small margin keeps a sum of steps that ends a hair under 360 from drawing the spoke at 0
    // a second time. A step below 1 degree draws no spokes, which bounds the loop at 360 turns;
    // the usual fallback of 30 gives 12.
    for (double a = 0; a < 360 - 1e-9 && step >= 1; a += step) {
        QPointF rim;
        c_.polarPixel(a, ay.effMax_, rim);
        if (ax.gridShown() || ax.gridDefault()) {
            p.setPen(penFor(ax.gridDefault() ? DefaultGridLine : ax.gridLine()));
            p.drawLine(QPointF(cx, cy), rim);
        }
        // Value labels are drawn at their own angles below.
        if (ax.isShown() && ax.annotationMethod() != AnnotateValueLabels) {
            const QString tx = ax.formatValue(a);
            const double dx = rim.x() - cx, dy = rim.y() - cy, len = std::hypot(dx, dy);
            // Moves the label outwards along its spoke by 0.8 of the text height: dx / len and dy
            // / len are the spoke's direction with length 1. A rim that falls on the centre has no
            // direction, and the label stays there instead of dividing by 0.
            const QPointF at = len > 0 ? QPointF(rim.x() + dx / len * (fm.height() * 0.8), rim.y() + dy / len * (fm.height() * 0.8)) : rim;
            p.setPen(ax.lineColor());
            const int w = fm.horizontalAdvance(tx);
            p.drawText(QRectF(at.x() - w / 2.0, at.y() - fm.height() / 2.0, w, fm.height()), Qt::AlignCenter, tx);
        }
    }
    // The time labels around the circle, each in its colour; a label without text is a tick.
    if (ax.isShown() && ax.annotationMethod() == AnnotateValueLabels) {
        for (const ValueLabel& l : ax.valueLabels()) {
            QPointF rim;
            if (!c_.polarPixel(l.value, ay.effMax_, rim))
                continue;
            const double dx = rim.x() - cx, dy = rim.y() - cy, len = std::hypot(dx, dy);
            if (len <= 0)
                continue;
            p.setPen(l.color);
            if (l.text.isEmpty()) {
                p.drawLine(rim, QPointF(rim.x() + dx / len * 4, rim.y() + dy / len * 4));
                continue;
            }
            const QStringList lines = textLines(l.text);
            int w = 0;
            for (const QString& line : lines)
                w = std::max(w, fm.horizontalAdvance(line));
            const double h = fm.height() * double(lines.size());
            // Half the text's longer side plus 4, so that a wide label beside the circle clears
            // the rim: a text of 40 x 20 has its middle 24 pixels out, and at the side of the
            // circle its near edge is 4 pixels from the rim.
            const double out = std::max(double(w), h) / 2.0 + 4;
            const QPointF at(rim.x() + dx / len * out, rim.y() + dy / len * out);
            p.drawText(QRectF(at.x() - w / 2.0, at.y() - h / 2.0, w, h), Qt::AlignCenter, lines.join(u'\n'));
        }
    }
    if (ay.isShown()) {
        p.setPen(QPen(ay.lineColor(), std::max(1, ay.lineWidth())));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx, cy), radius, radius);
        p.setFont(ay.labelFont());
        for (const auto& [v, tx] : ay.annotations(200)) {
            QPointF q;
            if (c_.polarPixel(0, v, q))
                p.drawText(QPointF(q.x() + 3, q.y() - 2), tx);
        }
    }
}

// Draws each shown series as polylines broken at holes, with its symbols over its line. The X
// values come from the shared X series when there is one, otherwise from the series itself.
void ChartRenderer::drawPolar(QPainter& p) const
{
    const ChartSeries* sx = c_.sharedX();
    // Values beyond the axis's maximum lie outside the rim: the circle clips them as the plot
    // area clips a line chart (a line on the rim itself stays whole).
    double cx = 0, cy = 0, radius = 0;
    c_.polarCircle(cx, cy, radius);
    QPainterPath circle;
    circle.addEllipse(QPointF(cx, cy), radius + 2, radius + 2);
    p.save();
    // Must intersect: Qt's default replaces the clip, which would drop the limit to the chart area
    // that drawContent has set.
    p.setClipPath(circle, Qt::IntersectClip);
    for (int s = 1; s <= int(c_.series_.size()); ++s) {
        const ChartSeries& se = *c_.series_[s - 1];
        if (se.display() != Show)
            continue;
        const ChartSeries& xs = sx ? *sx : se;
        // firstShown() counts from 1, so i0 is its index and n the end of the loop: points 3 to 10
        // are indices 2 to 9. drawSymbols takes the last index itself, hence n - 1 below.
        const int i0 = se.firstShown() - 1, n = se.lastShown();
        if (i0 >= n)
            continue;
        if (se.line().pattern != LineNone && se.line().width > 0) {
            p.setPen(penFor(se.line()));
            QPolygonF poly;
            auto flush = [&] {
                if (poly.size() > 1)
                    p.drawPolyline(poly);
                else if (poly.size() == 1)
                    p.drawPoint(poly.first()); // a value between two holes, as the line chart shows it
                poly.clear();
            };
            for (int i = i0; i < n; ++i) {
                QPointF q;
                const double xv = xs.rawX(i), yv = se.yAt(i);
                if (isHole(xv) || isHole(yv) || !c_.polarPixel(xv, yv, q)) {
                    flush();
                    continue;
                }
                // Drops points less than half a pixel from the last one kept. The distance is
                // taken from the kept point, not the previous one, so slow movement adds up: in
                // steps of 0.2 along one axis each third point is kept.
                if (poly.isEmpty() || (poly.last() - q).manhattanLength() >= 0.5)
                    poly.append(q);
            }
            flush();
            drawLoneValue(p, s);
        }
        drawSymbols(p, s, i0, n - 1);
    }
    p.restore();
}

void ChartRenderer::drawBars(QPainter& p) const
{
    for (const Chart2D::BarBox& bar : c_.barBoxes()) {
        const ChartSeries& se = *c_.series_[bar.series - 1];
        // A point's own style comes before the series'. Its pattern and outline apply as soon as
        // it exists, but its fill colour only when valid; otherwise the bar keeps the series'
        // colour.
        const PointStyle* ps = se.pointStyle(bar.point);
        const int pattern = ps ? ps->fillPattern : se.fillPattern();
        const QColor outline = ps ? ps->lineColor : QColor(Qt::black);
        if (pattern != 1)
            p.fillRect(bar.rect, c_.plotBg_); // hatches show the background between their lines
        const QColor fill = ps && ps->fillColor.isValid() ? ps->fillColor : se.fillColor();
        p.fillRect(bar.rect, QBrush(fill, brushFor(pattern)));
        p.setPen(QPen(outline, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar.rect);
        if (ps && ps->symbol.shape != SymbolNone)
            drawSymbol(p, bar.tip, ps->symbol);
    }
}

// Draws the labels in list order, so later ones cover earlier ones. With `only` given, each label
// whose recorded rectangle touches the region is drawn, changed or not, since restoring the region
// wiped its part as well; the caller has to bring painted_ up to date first.
void ChartRenderer::drawLabels(QPainter& p, const QRegion* only) const
{
    for (const auto& lp : c_.labels_) {
        const ChartLabel& l = *lp;
        if (l.box_.isEmpty())
            continue;
        if (only && !only->intersects(l.painted_))
            continue;
        if (l.isConnected()) {
            QPointF at;
            if (c_.labelPoint(l, at)) {
                const QRectF b = l.box_;
                // Limiting the point to the box's sides gives the box's nearest point: for a box
                // from 100 to 140 across and 50 to 70 down, a point at (120, 90) is joined at
                // (120, 70). A point inside the box gives a line of no length.
                const QPointF edge(std::clamp(at.x(), b.left(), b.right()), std::clamp(at.y(), b.top(), b.bottom()));
                p.setPen(QPen(l.foreground(), 1));
                p.drawLine(at, edge);
            }
        }
        if (l.rotation() == 2 || l.rotation() == 3) {
            p.save();
            const QRect b = l.box_;
            p.translate(b.center().x() + 0.5, b.center().y() + 0.5);
            p.rotate(l.rotation() == 2 ? -90 : 90);
            // The box with its sides exchanged, centred on the turned origin, so that after the
            // quarter turn it covers the label's own box again: 20 wide and 100 high becomes (-50,
            // -10, 100, 20).
            const QRect rb(-b.height() / 2, -b.width() / 2, b.height(), b.width());
            drawBoxText(p, rb, l.text(), l.font().toQFont(), l.foreground(), l.background(), l.borderType(),
                        l.borderWidth(), Qt::AlignCenter);
            p.restore();
        } else {
            drawBoxText(p, l.box_, l.text(), l.font().toQFont(), l.foreground(), l.background(), l.borderType(),
                        l.borderWidth(), Qt::AlignCenter);
        }
    }
}

// Markers, strokes and the selection band are painted over the finished picture and don't enter
// the kept image, so moving one needs no new drawing of the chart. Later items cover earlier ones,
// with the band last.
void ChartRenderer::drawOverlays(QPainter& p) const
{
    c_.layout();
    if (!c_.visible_)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect pr = c_.plotRect_;
    // Markers: a line across the plot at a data X or Y.
    auto markerLine = [&](const ChartMarker& m, bool isX) {
        if (!m.isShown() || m.line().pattern == LineNone)
            return;
        const double pos = isX ? c_.xPos(m.value()) : c_.yPos(m.value());
        if (pos == Hole)
            return;
        const bool vertical = isX != c_.swapped_;
        p.setPen(penFor(m.line()));
        if (vertical)
            p.drawLine(QPointF(pos, pr.top()), QPointF(pos, pr.top() + pr.height()));
        else
            p.drawLine(QPointF(pr.left(), pos), QPointF(pr.left() + pr.width(), pos));
    };
    if (c_.chartType_ != Polar) {
        markerLine(c_.markerX_, true);
        markerLine(c_.markerY_, false);
    } else if (c_.markerX_.isShown() && c_.markerX_.line().pattern != LineNone) {
        // On the circular chart the X marker is the spoke at its angle.
        const ChartAxis& ay = *c_.axes_[1];
        QPointF centre, rim;
        // Both ends must map to a pixel before the spoke is drawn; the centre end is the Y axis's
        // minimum at the marker's angle, the rim its maximum.
        if (c_.polarPixel(c_.markerX_.value(), ay.effMin_, centre) &&
            c_.polarPixel(c_.markerX_.value(), ay.effMax_, rim)) {
            p.setPen(penFor(c_.markerX_.line()));
            p.drawLine(centre, rim);
        }
    }
    for (const auto* list : {&c_.markLines_, &c_.hoverLines_}) {
        for (const OverlayStroke& s : *list) {
            p.setPen(QPen(s.color, std::max(1, s.width)));
            // A polyline needs two points to show something, so a stroke of a single point is
            // drawn as a dot.
            if (s.points.size() == 1)
                p.drawPoint(s.points.first());
            else
                p.drawPolyline(s.points);
        }
    }
    // A band dragged up or to the left has a negative width or height until it is normalized. It
    // is then cut to the chart, which keeps the copy below within the image.
    const QRect band = c_.band_.normalized().intersected(QRect(QPoint(0, 0), c_.size_));
    if (!band.isEmpty()) {
        // The band's interior shows the chart beneath with its colours inverted.
        QImage part = c_.image().copy(band);
        // InvertRgb leaves alpha alone, so an opaque pixel stays opaque: white becomes black
        // instead of transparent.
        part.invertPixels(QImage::InvertRgb);
        p.drawImage(band.topLeft(), part);
    }
    p.restore();
}

// ---------- Chart2D entry points ----------

const QImage& Chart2D::image() const
{
    // Returns the kept image, bringing it up to date first. Stale contents, another size or moved
    // ranges mean a whole drawing; if only labels changed, patchLabels is tried, and the whole
    // drawing is done if it declines. The layout has to run first because rangeKey() and the label
    // boxes depend on it.
    layout();
    const bool whole = imageStale_ || image_.size() != size_ || imageKey_ != rangeKey();
    if (whole || (labelsStale_ && !patchLabels())) {
        if (image_.size() != size_)
            image_ = QImage(size_, QImage::Format_ARGB32_Premultiplied);
        if (ChartRenderer(*this).drawImage(image_))
            ++scrollCount_;
        else
            ++renderCount_;
        imageStale_ = false;
        imageKey_ = rangeKey();
        // Records where each label now stands. patchLabels compares against these rectangles to
        // find what moved and which old places to clear.
        for (const auto& l : labels_) {
            l->painted_ = labelPaintRect(*l);
            l->repaint_ = false;
        }
        labelsStale_ = false;
    }
    return image_;
}

// The rectangle a label may paint in: its box, the line to its point if connected, and a margin.
// It must not be too small, because patchLabels restores and clips to it, and pixels outside would
// stay behind when the label moves.
QRect Chart2D::labelPaintRect(const ChartLabel& l) const
{
    if (l.box_.isEmpty())
        return {};
    QRect r = l.box_;
    if (l.isConnected_) {
        QPointF at;
        if (labelPoint(l, at)) {
            // The line from the point to the box's nearest edge (far points kept in reach).
            const double big = 1e6;
            // Without these limits a point far outside the view could exceed the range of int when
            // the rectangle is rounded to whole pixels.
            const QPointF a(std::clamp(at.x(), -big, big), std::clamp(at.y(), -big, big));
            r |= QRectF(a, QPointF(std::clamp(a.x(), double(r.left()), double(r.right())),
                                   std::clamp(a.y(), double(r.top()), double(r.bottom()))))
                     .normalized()
                     .toAlignedRect();
        }
    }
    const int m = 3 + std::max(0, l.borderWidth_); // antialiased edges, borders, glyphs' overhang
    return r.adjusted(-m, -m, m, m);
}

// Updates the labels of the kept image without drawing the rest. It returns false before changing
// a label's state, so that the caller can still draw everything; true means the image is current.
bool Chart2D::patchLabels() const
{
    constexpr int kMostChanged = 64; // beyond that, drawing the image whole is as quick
    if (!visible_ || labelBase_.size() != image_.size() || labelBase_.format() != image_.format())
        return false;
    std::vector<QRect> now(labels_.size());
    std::vector<QRect> changed;
    for (size_t i = 0; i < labels_.size(); ++i) {
        const ChartLabel& l = *labels_[i];
        now[i] = labelPaintRect(l);
        if (l.repaint_ || now[i] != l.painted_) {
            // Each changed label adds two rectangles, so the 65th one, met with 128 already
            // gathered, gives up.
            if (int(changed.size()) >= 2 * kMostChanged)
                return false;
            // Both places are needed: the old one to bring back what the label covered, the new
            // one to draw it.
            changed.push_back(l.painted_);
            changed.push_back(now[i]);
        }
    }
    QRegion dirty;
    // drawLabelsAgain copies rows straight from these rectangles, so the parts outside the picture
    // have to go.
    for (const QRect& r : changed)
        dirty += r.intersected(QRect(QPoint(0, 0), size_));
    // Must come before the drawing below, as drawLabels picks labels by painted_ and would
    // otherwise miss one that has moved into the region.
    for (size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->painted_ = now[i];
        labels_[i]->repaint_ = false;
    }
    labelsStale_ = false;
    if (!dirty.isEmpty())
        ChartRenderer(*this).drawLabelsAgain(image_, labelBase_, dirty);
    return true;
}

// Hash of the layout and the axes' ranges, which can move with the data while imageStale_ stays
// false. A difference from the key kept with the image makes image() draw it whole, and keeps
// appendShown from adding to a picture in an old scale.
std::size_t Chart2D::rangeKey() const
{
    std::size_t h = qHashMulti(0, size_.width(), size_.height(), chartType_, swapped_);
    for (const QRect& r : {areaRect_, plotRect_})
        h = qHashMulti(h, r.left(), r.top(), r.width(), r.height());
    for (const auto& a : axes_)
        h = qHashMulti(h, a->effMin_, a->effMax_);
    return h;
}

// Shows n more points of series s, counted from 1, with as little drawing as possible. There are
// three ways: the lines' layer is continued, the new stretch goes straight onto the kept image, or
// a whole drawing is asked for. Only the last returns true; a wrong series number or n of 0 or
// less changes nothing and returns false.
bool Chart2D::appendShown(int s, int n)
{
    if (s < 1 || s > seriesCount() || n <= 0)
        return false;
    ChartSeries& se = *series_[size_t(s - 1)];
    const int from = se.lastShown(); // the last point drawn so far
    se.lastShown_ = std::max(0, from + n);
    const int to = se.lastShown();
    // Line stretches kept under the old revision no longer match their key and are worked out
    // again; the statistics are dropped as they don't cover the new points.
    ++se.revision_;
    se.stats_.reset();
    // Values that automatic ranges follow changed: the whole chart is drawn at the next paint
    // (working the ranges out here for every series appended would cost more than that).
    const bool lines = chartType_ != Bar && chartType_ != StackingBar;
    // Drawing onto the kept image is right only if that image shows the present state: nothing
    // stale, the same size and the same ranges. Bars are excluded, as only lines can be continued
    // from their last point.
    const bool canDraw = !rangesStale_ && !layoutStale_ && !imageStale_ && !image_.isNull() &&
                         image_.size() == size_ && imageKey_ == rangeKey() && visible_ && lines;
    if (scrollByColumns_ && (canDraw || keptBelow_) && ChartRenderer(*this).linesOnLayer()) {
        // The lines' layer is drawn again from the last point drawn so far on, as a whole drawing
        // draws it.
        const ChartSeries& xs = sharedX() ? *sharedX() : se;
        // The X of the last point drawn, at index from - 1. With no point drawn yet, or a hole
        // there, minus infinity is passed on, so that no part of the kept lines counts as lying
        // below the limit.
        const double x = from >= se.firstShown() ? xs.rawX(from - 1) : -std::numeric_limits<double>::infinity();
        keepLinesBelow(isHole(x) ? -std::numeric_limits<double>::infinity() : x);
        touchValues(DirtyImage);
        return false;
    }
    if (!canDraw) {
        touchValues(DirtyImage);
        return true;
    }
    // With 10 points drawn and 5 more, the call gets 10, 11 and 15: the line starts at the old
    // last point and the new points are 11 to 15. If the first shown point is 13, it gets 13, 13
    // and 15, since there is no earlier point to join.
    if (se.display() == Show && to > from) {
        // The stretch from the last point drawn (when it is drawn) to the new last one.
        ChartRenderer(*this).drawAppended(image_, s, std::max(from, se.firstShown()),
                                          std::max(from + 1, se.firstShown()), to);
        // With a null base patchLabels declines, so the next label change draws the image whole
        // instead of restoring pixels that lack the new stretch.
        labelBase_ = QImage(); // no longer the image under the labels
    }
    notify(DirtyImage);
    return false;
}

// While a batch of changes is open this returns the last image even if it is stale, which spares a
// drawing for each intermediate state. Without an image of the right size it falls back to
// image().
const QImage& Chart2D::heldImage() const
{
    if (batch_ > 0 && !image_.isNull() && image_.size() == size_)
        return image_;
    return image();
}

// Paints the chart and its overlays straight through the given painter instead of copying the kept
// image, so lines and text are drawn by the painter's own device.
void Chart2D::render(QPainter& p) const
{
    ChartRenderer r(*this);
    r.drawBase(p);
    r.drawOverlays(p);
}

void Chart2D::paintOverlays(QPainter& p) const
{
    ChartRenderer(*this).drawOverlays(p);
}

} // namespace chart
