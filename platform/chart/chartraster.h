// Drawing the decimated lines of the chart's series: vertical runs of pixels a column, with
// dashes walked along the line's length, going straight into the chart's own image where the
// painter would only add cost (opaque colours, no transform, a rectangle clip).
#pragma once

#include "platform/chart/chartdefs.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cstdint>
#include <vector>

namespace chart {

// Integer floor for values far inside a long's range (the chart clamps its pixels to +-1e5).
inline long floorPixel(double v)
{
    const long i = long(v);
    return i - (double(i) > v ? 1 : 0);
}

// The chart's own image behind a painter that puts opaque fills unchanged into its pixels (no
// transform, plain source-over, no antialiasing, a rectangle clip), with the clip's area; null
// otherwise.
QImage* directImage(QPainter& p, QRect& area);

// Boxes of opaque colours going straight into the pixels of the chart's own image, gathered over
// several series and filled as if painted in their order. A box may carry a repeating on/off
// pattern down its rows (a dashed run). Filling goes a strip of columns at a time, last box
// first, each pixel column keeping a bit a row for the rows already painted: a pixel is written
// once, by the box that would have been painted last over it, however many series overlap.
class RectBatch {
public:
    // `expected` boxes are room made at once; a batch never holds more than kFlushAt.
    RectBatch(QImage& img, const QRect& area, std::size_t expected);
    ~RectBatch();
    RectBatch(const RectBatch&) = delete;
    RectBatch& operator=(const RectBatch&) = delete;

    struct Box {
        int x0, y0, x1, y1;
        uint32_t colour;
        int pattern; // -1: solid
        int phase;
    };
    // A pattern of `period` rows (lit[k] for row index k), kept for the batch's life; its id.
    int pattern(const std::vector<bool>& lit);
    void add(const QRect& r, uint32_t colour) { add(r.left(), r.top(), r.right(), r.bottom(), colour, -1, 0); }
    // Rows y0..y1 lit where the pattern's row (phase + y - y0) mod period is.
    void add(int x0, int y0, int x1, int y1, uint32_t colour, int pattern, int phase);
    // The box cut to the batch's area (the pattern's phase following the rows cut off the top);
    // false when nothing is left.
    bool clip(Box& b) const;
    void flush();
    uint64_t patternWord(const Box& b, long row) const; // the box's bits for rows row..row+63

private:
    static constexpr int kStrip = 64; // columns: 256 bytes of a row
    static constexpr std::size_t kFlushAt = std::size_t(1) << 18;
    struct Pattern {
        int period;
        std::vector<bool> lit;
        std::vector<uint64_t> bits; // lit repeated, 64 rows ahead of row 0 and past the area's height
    };
    static std::vector<Box>& kept();
    void fillInOrder();
    void fillStrip(int k, const std::vector<uint32_t>& start, const std::vector<uint32_t>& order, uchar* bits);

    QImage& img_;
    QRect area_;
    std::vector<Box> boxes_;
    std::vector<Pattern> patterns_;
    std::int64_t pixels_ = 0;
};

inline uint64_t RectBatch::patternWord(const Box& b, long row) const
{
    const Pattern& pt = patterns_[std::size_t(b.pattern)];
    const long q = 64 + long(b.phase) + (row - b.y0); // row may lie up to 63 above the box
    const std::size_t w = std::size_t(q >> 6);
    const int r = int(q & 63);
    const uint64_t lo = pt.bits[w] >> r;
    return r == 0 ? lo : lo | (pt.bits[w + 1] << (64 - r));
}

// Solid opaque dense lines straight into the image: each series' pixels kept as row stretches a
// pixel column (the line's path at the pen's width is the union of its columns' stretches), then
// all series filled together a strip of columns at a time, the last series first, each pixel
// written once. Gives the pixels the line painter gives for the same polylines.
class SpanRaster {
public:
    struct Series {
        int w = 1;
        uint32_t colour = 0;
        int c0 = 0; // the column of index 0
        std::vector<int32_t> lo, hi; // a column's stretch before the pen's width; lo > hi: none
        struct Extra {
            int32_t col, lo, hi;
        };
        std::vector<Extra> extra; // further stretches of a column (a line doubling back), by column
        // A dashed line: the pixels its boxes light instead, a word of 64 rows at a time down
        // each column of the area (column k's words: entries inkAt[k] up to inkAt[k + 1], top
        // word first, each the word's number and its rows). Kept apart, the numbers are read
        // past quickly by a fill that wants only some of the words.
        bool boxed = false;
        std::vector<uint32_t> inkAt;
        std::vector<uint16_t> inkWord;
        std::vector<uint64_t> inkRows;
    };
    // The series' stretches from its polylines (the points of polyline k end before ends[k]);
    // false when a step reaches past the next column (such a line goes to the line painter).
    static bool build(Series& out, const QPointF* pts, const std::size_t* ends, std::size_t count, int width,
                      uint32_t colour, const QRect& area);
    // A dashed line's boxes (cut to `area`, patterns in `patterns`) as the pixels they light.
    static void inkBoxes(Series& out, const std::vector<RectBatch::Box>& boxes, const RectBatch& patterns,
                         const QRect& area);
    // Fills the series in `area`, `series` in drawing order.
    static void fill(QImage& img, const QRect& area, const std::vector<const Series*>& series);
};

// What a line's stretches (or a dashed line's pixels) were worked out for: the values, the view,
// the mappings, the pen's width and dash pattern and the area. A repaint with the same key draws
// the kept ones again, in the pen's colour of the day.
struct SpanKey {
    unsigned long long revision = 0, xRevision = 0; // the series' and a shared X series'
    int i0 = 0, i1 = -1;
    double xa0 = 0, xa1 = 0, ya0 = 0, ya1 = 0;
    bool ylog = false, allPositive = false;
    int width = 0, style = 0, mode = -1;
    QRect area;
    bool operator==(const SpanKey&) const = default;
};

struct SpanCacheEntry {
    SpanKey key;
    bool valid = false;
    SpanRaster::Series spans;
};

// Draws the polylines of a decimated line. Where consecutive points lie in the same or the next
// pixel column (a dense line) the path becomes vertical runs, one a column, filled as rectangles
// of the pen's width, with dashes cut along the path's length: the path stroker never sees the
// zig-zag. Longer segments (a zoomed view) go to the painter with the pen, the dash pattern
// continuing where the runs left it.
class LinePainter {
public:
    LinePainter(QPainter& p, const LineStyle& l, bool swapped, RectBatch* batch);
    // Collects the boxes of an opaque line into `sink` (cut to the batch's area) instead of
    // drawing: no painter, so a step past the next column fails the line (failed()).
    LinePainter(const LineStyle& l, RectBatch* batch, std::vector<RectBatch::Box>* sink);
    void draw(const QPointF* poly, qsizetype size);
    void finish();
    bool failed() const { return failed_; }

private:
    void drawSolid(const QPointF* poly, qsizetype size);
    void drawFrom(const QPointF* poly, qsizetype size, qsizetype from);
    double along(const QPointF& q) const { return swapped_ ? q.y() : q.x(); }
    double across(const QPointF& q) const { return swapped_ ? q.x() : q.y(); }
    void run(long col, double a, double b, double len);
    void patternRun(long col, double a, double b, double len);
    double dashPhase() const;
    void setDashPhase(double phase);
    void advanceDash(double len);
    void syncDash();
    void cover(long col, double a, double b);
    void flushColumn();
    void addRect(long lo, long hi);

    void addBox(int x0, int y0, int x1, int y1, int pattern, int phase);
    void setUpDashes();

    QPainter* p_;
    QPen pen_;
    bool swapped_;
    int w_;
    RectBatch* batch_;
    std::vector<RectBatch::Box>* sink_ = nullptr;
    bool failed_ = false;
    bool direct_;
    uint32_t colour_;
    std::vector<double> dash_;
    double period_ = 0, pos_ = 0, longStart_ = 0, rem_ = 0;
    std::size_t di_ = 0;
    int patternDown_ = -1, patternUp_ = -1; // the dilated dash pattern in the batch, both ways
    QVector<QRect> rects_;
    // Kept apart: loading two of them at once right after separate stores stalls the CPU.
    long lo_ = 0;
    bool pending_ = false;
    long col_ = 0;
    [[maybe_unused]] double spare_ = 0;
    long hi_ = 0;
    std::vector<std::pair<long, long>> more_;
};

} // namespace chart
