#include "platform/chart/chartraster.h"
#include "platform/chart/chartpool.h"
#include "platform/chart/charttiles.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace chart {

namespace {

// Writes `value` (a pixel, or two side by side) down the rows of a pixel column that the bits
// of `m` mark (bit j: row j below `at`).
template <class Value> inline void writeRows(uchar* at, qsizetype stride, uint64_t m, Value value)
{
    const uint64_t low = m & (~m + 1);
    if (((m + low) & m) != 0) {
        // Several runs (a dashed line): a store a bit. A loop a run would have its end guessed
        // wrong once a run, which costs more than the store.
        for (; m; m &= m - 1)
            std::memcpy(at + qsizetype(__builtin_ctzll(m)) * stride, &value, sizeof value);
        return;
    }
    while (m) {
        const int j = __builtin_ctzll(m);
        const uint64_t rest = ~(m >> j);
        const int len = rest == 0 ? 64 - j : std::min(64 - j, __builtin_ctzll(rest));
        uchar* row = at + qsizetype(j) * stride;
        for (int k = 0; k < len; ++k, row += stride)
            std::memcpy(row, &value, sizeof value);
        m = len + j >= 64 ? 0 : m & (~uint64_t(0) << (j + len));
    }
}

// Writes `colour` to n pixels of a row, four at a time where it can.
inline void fillRun(uint32_t* at, int n, uint32_t colour)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i v = _mm_set1_epi32(int(colour));
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), v);
#endif
    for (; i < n; ++i)
        at[i] = colour;
}

// The runs of a line down its pixel columns, merged while they touch: a stretch goes to
// done(col, lo, hi) once the next run leaves it (another column, or a gap in the same one).
template <class Done> class ColumnRuns {
public:
    explicit ColumnRuns(Done done) : done_(std::move(done)) {}
    void put(long c, double a, double b)
    {
        const long l = floorPixel(std::min(a, b)), h = floorPixel(std::max(a, b));
        if (pending_ && c == col_ && l <= hi_ + 1 && h >= lo_ - 1) {
            lo_ = std::min(lo_, l);
            hi_ = std::max(hi_, h);
            return;
        }
        finish();
        pending_ = true;
        col_ = c;
        lo_ = l;
        hi_ = h;
    }
    void finish()
    {
        if (pending_)
            done_(col_, lo_, hi_);
        pending_ = false;
    }

private:
    Done done_;
    bool pending_ = false;
    long col_ = 0, lo_ = 0, hi_ = 0;
};

// Walks a polyline while its steps stay within a pixel column or go into the next, handing the
// runs down a column to put(col, a, b), a step into the next column split at the edge. Returns
// the index of the first step past the next column; size - 1 (or 0) when there is none.
template <class Put> qsizetype walkColumns(const QPointF* poly, qsizetype size, bool swapped, Put&& put)
{
    auto along = [swapped](const QPointF& q) { return swapped ? q.y() : q.x(); };
    auto across = [swapped](const QPointF& q) { return swapped ? q.x() : q.y(); };
    qsizetype k = 0;
    for (; k + 1 < size; ++k) {
        const double a0 = along(poly[k]), c0 = across(poly[k]);
        const double a1 = along(poly[k + 1]), c1 = across(poly[k + 1]);
        const long col0 = floorPixel(a0), col1 = floorPixel(a1);
        if (col0 == col1) {
            put(col0, c0, c1);
        } else if (std::labs(col1 - col0) == 1) {
            // Into the next column: each side takes its half of the step.
            const double edge = double(std::max(col0, col1));
            const double t = std::clamp((edge - a0) / (a1 - a0), 0.0, 1.0);
            const double mid = c0 + (c1 - c0) * t;
            put(col0, c0, mid);
            put(col1, mid, c1);
        } else {
            return k;
        }
    }
    if (size == 1)
        put(floorPixel(along(poly[0])), across(poly[0]), across(poly[0]));
    return k;
}

// Rows y0..y1 as the bits of the word of 64 rows from row0 (some of them at least lie in it).
inline uint64_t rowBits(long y0, long y1, long row0)
{
    const int lowBit = std::max(0, int(y0 - row0)), highBit = std::min(63, int(y1 - row0));
    return (~uint64_t(0) >> (63 - highBit)) & (~uint64_t(0) << lowBit);
}

// a[r] bit c becomes a[c] bit r: a block of 64 x 64 pixels turned from columns to rows.
void transposeBits(uint64_t a[64])
{
    uint64_t m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j) {
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
    }
}

// Pixels of one colour in a block of 64 rows (own[c] bit r: row r of column c, rows from
// `base`, columns from sx0) written down the columns or along the rows, whichever takes fewer
// runs and stores: a steep line is a column's run, a flat one or a band of dense lines a row's.
// Counting bits is a single instruction on most machines: a copy of this is made for them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("popcnt", "default")))
#endif
void writeBlock(const uint64_t* own, uint64_t columns, uchar* base, qsizetype stride, int sx0, uint32_t colour)
{
    // Runs down the columns start where a bit's row above is clear, runs along the rows where
    // the bit's column to the left is.
    int pixels = 0, columnRuns = 0, rowRuns = 0;
    for (uint64_t cs = columns; cs; cs &= cs - 1) {
        const int c = __builtin_ctzll(cs);
        const uint64_t m = own[c];
        pixels += __builtin_popcountll(m);
        columnRuns += __builtin_popcountll(m & ~(m << 1));
        rowRuns += __builtin_popcountll(m & ~(c > 0 ? own[c - 1] : 0));
    }
    // Rough costs in cycles: turning the block, a run's set-up, a store of four pixels along a
    // row, a store a pixel down a column.
    if (700 + 12 * rowRuns + pixels / 4 >= 8 * columnRuns + 3 * pixels / 2) {
        // Two columns at a time where a column's rows are also the next one's (a 2 px line, a
        // band), whichever columns they are.
        const uint64_t pair = uint64_t(colour) << 32 | colour;
        uint64_t done = 0; // rows of column c written with the column before
        int last = -2;
        for (uint64_t cs = columns; cs; cs &= cs - 1) {
            const int c = __builtin_ctzll(cs);
            const uint64_t m = own[c] & ~(c == last + 1 ? done : 0);
            last = c;
            done = c < 63 ? m & own[c + 1] : 0;
            uchar* at = base + qsizetype(sx0 + c) * 4;
            if (done)
                writeRows(at, stride, done, pair);
            if (m & ~done)
                writeRows(at, stride, m & ~done, colour);
        }
        return;
    }
    uint64_t a[64];
    std::memcpy(a, own, sizeof a);
    transposeBits(a);
    for (int r = 0; r < 64; ++r) {
        uint64_t m = a[r];
        if (!m)
            continue; // also every row past the area's bottom
        auto* row = reinterpret_cast<uint32_t*>(base + qsizetype(r) * stride) + sx0;
        while (m) {
            const int j = __builtin_ctzll(m);
            const uint64_t rest = ~(m >> j);
            const int len = rest == 0 ? 64 - j : __builtin_ctzll(rest);
            fillRun(row + j, len, colour);
            m = j + len >= 64 ? 0 : m & (~uint64_t(0) << (j + len));
        }
    }
}

// A strip of columns of the image being filled last box first: a bit a row for each column of
// the strip says the row is painted already. The pixels one colour owns are gathered as bits a
// column and written when the colour changes, a block of 64 rows at a time turned into rows:
// runs along the rows are written several pixels a store, where going down the columns would
// take a store (and a cache line) a pixel.
class StripCover {
public:
    // `bits` and `stride`: the image's pixels, taken once on the drawing thread (asking the image
    // for them from every worker would have each mark it changed at once).
    StripCover(uchar* bits, qsizetype stride, const QRect& area, int sx0, int columns)
        : bits_(bits), stride_(stride), top_(area.top()), words_((area.height() + 63) / 64), sx0_(sx0)
    {
        thread_local std::vector<uint64_t> covered, owned, touched;
        covered.assign(std::size_t(columns) * std::size_t(words_), 0);
        owned.assign(std::size_t(words_) * 64, 0);
        touched.assign(std::size_t(words_), 0);
        covered_ = covered.data();
        owned_ = owned.data();
        columns_ = touched.data();
        if (tiledFill())
            tiles_.emplace(words_);
    }
    ~StripCover()
    {
        write();
        if (tiles_)
            tiles_->write(bits_ + qsizetype(top_) * stride_, stride_, sx0_);
    }
    StripCover(const StripCover&) = delete;
    StripCover& operator=(const StripCover&) = delete;

    // Rows y0..y1 (inside the area) of columns x0..x1 (inside the strip) not painted yet, those
    // a patterned box lights (its pattern from `patterns`; none for a solid one).
    void paint(int x0, int x1, long y0, long y1, uint32_t colour, const RectBatch::Box* patterned = nullptr,
               const RectBatch* patterns = nullptr)
    {
        setColour(colour);
        const int w0 = int(y0 - top_) >> 6, w1 = int(y1 - top_) >> 6;
        for (int wi = w0; wi <= w1; ++wi) {
            const long row0 = long(top_) + 64L * wi;
            uint64_t range = rowBits(y0, y1, row0);
            // Rows every column has painted already need no pattern worked out (under a few
            // dense lines most of them).
            uint64_t allCovered = ~uint64_t(0);
            for (int c = x0 - sx0_; c <= x1 - sx0_; ++c)
                allCovered &= covered_[std::size_t(c) * std::size_t(words_) + std::size_t(wi)];
            range &= ~allCovered;
            if (range && patterned)
                range &= patterns->patternWord(*patterned, row0);
            if (range == 0)
                continue;
            for (int c = x0 - sx0_; c <= x1 - sx0_; ++c)
                claim(c, wi, range);
        }
    }

    // Rows y0..y1 (inside the area) of column x not painted yet: paint() for one column, with
    // what every word needs kept at hand.
    void paintColumn(int x, long y0, long y1, uint32_t colour)
    {
        setColour(colour);
        const int c = x - sx0_;
        const int w0 = int(y0 - top_) >> 6, w1 = int(y1 - top_) >> 6;
        uint64_t* cov = covered_ + std::size_t(c) * std::size_t(words_);
        uint64_t* own = owned_ + c;
        const uint64_t bit = uint64_t(1) << c;
        long row0 = long(top_) + 64L * w0;
        for (int wi = w0; wi <= w1; ++wi, row0 += 64)
            take(cov[wi], own[std::size_t(wi) * 64], columns_[wi], bit, rowBits(y0, y1, row0));
    }

    // A dashed line's words of rows in column x (numbers word[i] and rows rows[i], i < n, top
    // word first), those of words first..last (numbered from the strip's top: less `first`).
    void paintWords(int x, const uint16_t* word, const uint64_t* rows, uint32_t n, int first, int last,
                    uint32_t colour)
    {
        setColour(colour);
        const int c = x - sx0_;
        uint64_t* cov = covered_ + std::size_t(c) * std::size_t(words_) - first;
        uint64_t* own = owned_ + c - std::size_t(first) * 64;
        uint64_t* columns = columns_ - first;
        const uint64_t bit = uint64_t(1) << c;
        for (uint32_t i = 0; i < n; ++i) {
            const int wi = word[i];
            if (wi > last)
                break;
            if (wi >= first)
                take(cov[wi], own[std::size_t(wi) * 64], columns[wi], bit, rows[i]);
        }
    }

private:
    void setColour(uint32_t colour)
    {
        if (colour != colour_) {
            write();
            colour_ = colour;
        }
    }
    // The rows of a word of a column not painted yet (cov: the word's rows painted, own: those
    // owed in the current colour, columns: the block's columns owed, bit: this column's) become
    // painted and owed. Most words under dense lines have nothing left.
    static void take(uint64_t& cov, uint64_t& own, uint64_t& columns, uint64_t bit, uint64_t rows)
    {
        const uint64_t m = rows & ~cov;
        if (!m)
            return;
        cov |= m;
        own |= m;
        columns |= bit;
    }
    // The rows of word wi in the strip's column c not painted yet, owed in the current colour.
    void claim(int c, int wi, uint64_t rows)
    {
        take(covered_[std::size_t(c) * std::size_t(words_) + std::size_t(wi)],
             owned_[std::size_t(wi) * 64 + std::size_t(c)], columns_[wi], uint64_t(1) << c, rows);
    }

    // The pixels gathered for the current colour.
    void write()
    {
        for (int wi = 0; wi < words_; ++wi) {
            const uint64_t columns = columns_[wi];
            if (!columns)
                continue;
            columns_[wi] = 0;
            uint64_t* own = owned_ + std::size_t(wi) * 64;
            if (!tiles_ || !tiles_->add(wi, own, columns, colour_))
                writeBlock(own, columns, bits_ + qsizetype(top_ + 64L * wi) * stride_, stride_, sx0_, colour_);
            for (uint64_t cs = columns; cs; cs &= cs - 1)
                own[__builtin_ctzll(cs)] = 0;
        }
    }

    uchar* bits_;
    qsizetype stride_;
    int top_, words_, sx0_;
    uint64_t* covered_;
    uint64_t* owned_;
    uint64_t* columns_; // a block's columns with pixels owed
    uint32_t colour_ = 0;
    std::optional<BlockTiles> tiles_; // where the processor has them: the pixels go through tiles
};

} // namespace

QImage* directImage(QPainter& p, QRect& area)
{
    if (p.device() == nullptr || p.device()->devType() != QInternal::Image)
        return nullptr;
    auto* img = static_cast<QImage*>(p.device());
    if (img->format() != QImage::Format_ARGB32_Premultiplied || !p.transform().isIdentity() ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver || p.testRenderHint(QPainter::Antialiasing))
        return nullptr;
    area = img->rect();
    if (p.hasClipping()) {
        const QRegion clip = p.clipRegion();
        if (clip.rectCount() != 1)
            return nullptr;
        area &= clip.boundingRect();
    }
    return img;
}

// ---------- RectBatch ----------

// The buffers stay with the drawing thread between paints: fresh ones would cost page faults
// on every paint.
std::vector<RectBatch::Box>& RectBatch::kept()
{
    thread_local std::vector<Box> boxes;
    return boxes;
}

RectBatch::RectBatch(QImage& img, const QRect& area, std::size_t expected) : img_(img), area_(area & img.rect())
{
    boxes_.swap(kept());
    boxes_.clear();
    boxes_.reserve(std::min(expected, kFlushAt));
}

RectBatch::~RectBatch()
{
    flush();
    boxes_.swap(kept());
}

int RectBatch::pattern(const std::vector<bool>& lit)
{
    for (std::size_t k = 0; k < patterns_.size(); ++k)
        if (patterns_[k].lit == lit)
            return int(k);
    Pattern pt;
    pt.period = std::max(1, int(lit.size()));
    pt.lit = lit;
    // Bit 64 + i holds row index i, for i from -64 to the area's height plus a period and a word.
    const long total = 64 + long(pt.period) + std::max(0, area_.height()) + 128;
    pt.bits.assign(std::size_t(total / 64 + 2), 0);
    for (long q = 0; q < long(pt.bits.size()) * 64; ++q) {
        const long i = q - 64;
        const long m = ((i % pt.period) + pt.period) % pt.period;
        if (!lit.empty() && lit[std::size_t(m)])
            pt.bits[std::size_t(q >> 6)] |= uint64_t(1) << (q & 63);
    }
    patterns_.push_back(std::move(pt));
    return int(patterns_.size() - 1);
}

bool RectBatch::clip(Box& b) const
{
    const int cx0 = std::max(b.x0, area_.left()), cx1 = std::min(b.x1, area_.right());
    const int cy0 = std::max(b.y0, area_.top()), cy1 = std::min(b.y1, area_.bottom());
    if (cx0 > cx1 || cy0 > cy1)
        return false;
    if (b.pattern >= 0) {
        const int per = patterns_[std::size_t(b.pattern)].period;
        b.phase = int((((long(b.phase) + (cy0 - b.y0)) % per) + per) % per); // rows cut off the top
    }
    b.x0 = cx0;
    b.x1 = cx1;
    b.y0 = cy0;
    b.y1 = cy1;
    return true;
}

void RectBatch::add(int x0, int y0, int x1, int y1, uint32_t colour, int pattern, int phase)
{
    Box b{x0, y0, x1, y1, colour, pattern, phase};
    if (!clip(b))
        return;
    if (boxes_.size() >= kFlushAt)
        flush(); // what follows is painted over it, as it would be anyway
    boxes_.push_back(b);
    pixels_ += std::int64_t(b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
}

// A few boxes between the painter's strokes (a zoomed view): in order, at once.
void RectBatch::fillInOrder()
{
    uchar* bits = img_.bits();
    const qsizetype stride = img_.bytesPerLine();
    for (const Box& b : boxes_) {
        uchar* row = bits + qsizetype(b.y0) * stride;
        const Pattern* pt = b.pattern >= 0 ? &patterns_[std::size_t(b.pattern)] : nullptr;
        for (int y = b.y0; y <= b.y1; ++y, row += stride) {
            if (pt && !pt->lit[std::size_t((b.phase + (y - b.y0)) % pt->period)])
                continue;
            auto* line = reinterpret_cast<uint32_t*>(row);
            std::fill(line + b.x0, line + b.x1 + 1, b.colour);
        }
    }
}

void RectBatch::fillStrip(int k, const std::vector<uint32_t>& start, const std::vector<uint32_t>& order,
                          uchar* bits)
{
    if (start[std::size_t(k)] == start[std::size_t(k) + 1])
        return; // nothing in this strip
    const int sx0 = area_.left() + k * kStrip, sx1 = sx0 + kStrip - 1;
    StripCover strip(bits, img_.bytesPerLine(), area_, sx0, kStrip);
    for (std::uint32_t o = start[std::size_t(k) + 1]; o-- > start[std::size_t(k)];) {
        const Box& b = boxes_[order[o]];
        strip.paint(std::max(b.x0, sx0), std::min(b.x1, sx1), b.y0, b.y1, b.colour, b.pattern >= 0 ? &b : nullptr,
                    this);
    }
}

void RectBatch::flush()
{
    if (boxes_.empty())
        return;
    if (boxes_.size() < 256) {
        fillInOrder();
        boxes_.clear();
        pixels_ = 0;
        return;
    }
    const int left = area_.left();
    const int strips = (area_.width() + kStrip - 1) / kStrip;
    // Boxes by strip, in their order (a stable counting sort).
    std::vector<std::uint32_t> start(std::size_t(strips) + 1, 0);
    for (const Box& b : boxes_)
        for (int k = (b.x0 - left) / kStrip; k <= (b.x1 - left) / kStrip; ++k)
            ++start[std::size_t(k) + 1];
    for (int k = 0; k < strips; ++k)
        start[std::size_t(k) + 1] += start[std::size_t(k)];
    thread_local std::vector<std::uint32_t> keptOrder;
    std::vector<std::uint32_t>& order = keptOrder; // the workers read this thread's
    order.resize(start.back());
    std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < boxes_.size(); ++i)
        for (int k = (boxes_[i].x0 - left) / kStrip; k <= (boxes_[i].x1 - left) / kStrip; ++k)
            order[at[std::size_t(k)]++] = i;
    const int threads = pixels_ > 150000 && strips >= 8 ? drawingThreads() : 1;
    uchar* bits = img_.bits();
    parallelFor(strips, threads, [&](int k) { fillStrip(k, start, order, bits); });
    boxes_.clear();
    pixels_ = 0;
    if (order.capacity() > 4 * kFlushAt)
        std::vector<std::uint32_t>().swap(order); // wide boxes can sit in many strips
}

// ---------- SpanRaster ----------

bool SpanRaster::build(Series& out, const QPointF* pts, const std::size_t* ends, std::size_t count, int width,
                       uint32_t colour, const QRect& area)
{
    const int w = std::max(1, width);
    out.w = w;
    out.colour = colour;
    // Columns and rows far enough outside the area that the pen's width cannot bring them in.
    out.c0 = area.left() - w - 1;
    const int ncols = area.width() + 2 * w + 2;
    const long rowLo = long(area.top()) - w - 1, rowHi = long(area.bottom()) + w + 1;
    out.lo.assign(std::size_t(ncols), INT32_MAX);
    out.hi.assign(std::size_t(ncols), INT32_MIN);
    out.extra.clear();
    auto store = [&](long c, long l, long h) {
        const long idx = c - out.c0;
        if (idx < 0 || idx >= ncols || h < rowLo || l > rowHi)
            return;
        l = std::max(l, rowLo);
        h = std::min(h, rowHi);
        int32_t& lo = out.lo[std::size_t(idx)];
        int32_t& hi = out.hi[std::size_t(idx)];
        if (lo > hi) {
            lo = int32_t(l);
            hi = int32_t(h);
        } else if (l <= hi + 1L && h >= lo - 1L) {
            lo = int32_t(std::min<long>(lo, l));
            hi = int32_t(std::max<long>(hi, h));
        } else {
            out.extra.push_back({int32_t(idx), int32_t(l), int32_t(h)});
        }
    };
    std::size_t from = 0;
    for (std::size_t e = 0; e < count; ++e) {
        const QPointF* poly = pts + from;
        const std::size_t size = ends[e] - from;
        from = ends[e];
        ColumnRuns runs([&](long c, long l, long h) { store(c, l, h); });
        if (walkColumns(poly, qsizetype(size), false, [&](long c, double a, double b) { runs.put(c, a, b); }) + 1 <
            qsizetype(size))
            return false;
        runs.finish();
    }
    std::sort(out.extra.begin(), out.extra.end(), [](const Series::Extra& a, const Series::Extra& b) { return a.col < b.col; });
    return true;
}

void SpanRaster::inkBoxes(Series& out, const std::vector<RectBatch::Box>& boxes, const RectBatch& patterns,
                          const QRect& area)
{
    const int columns = std::max(0, area.width()), words = (std::max(0, area.height()) + 63) / 64;
    thread_local std::vector<uint64_t> grid; // column by column, a word of rows at a time
    grid.assign(std::size_t(columns) * std::size_t(words), 0);
    for (const RectBatch::Box& b : boxes) {
        const int w0 = (b.y0 - area.top()) >> 6, w1 = (b.y1 - area.top()) >> 6;
        for (int wi = w0; wi <= w1; ++wi) {
            const long row0 = long(area.top()) + 64L * wi;
            uint64_t range = rowBits(b.y0, b.y1, row0);
            if (b.pattern >= 0)
                range &= patterns.patternWord(b, row0);
            for (int x = b.x0; x <= b.x1; ++x)
                grid[std::size_t(x - area.left()) * std::size_t(words) + std::size_t(wi)] |= range;
        }
    }
    out.inkAt.assign(std::size_t(columns) + 1, 0);
    out.inkWord.clear();
    out.inkRows.clear();
    for (int c = 0; c < columns; ++c) {
        const uint64_t* col = &grid[std::size_t(c) * std::size_t(words)];
        for (int wi = 0; wi < words; ++wi)
            if (col[wi]) {
                out.inkWord.push_back(uint16_t(wi));
                out.inkRows.push_back(col[wi]);
            }
        out.inkAt[std::size_t(c) + 1] = uint32_t(out.inkRows.size());
    }
}

void SpanRaster::fill(QImage& img, const QRect& clip, const std::vector<const Series*>& series)
{
    const QRect area = clip & img.rect();
    if (area.isEmpty() || series.empty())
        return;
    constexpr int kStrip = 64;
    const int strips = (area.width() + kStrip - 1) / kStrip;
    // A tall area is also cut across, into bands of whole blocks: more pieces of work than
    // threads keeps them all busy to the end.
    const int threads = strips >= 8 ? drawingThreads() : 1;
    const int blocks = (area.height() + 63) / 64;
    const int bands = threads > 1 ? std::clamp((8 * threads + strips - 1) / strips, 1, std::max(1, blocks / 2)) : 1;
    const int bandRows = (blocks + bands - 1) / bands * 64;
    uchar* bits = img.bits();
    const qsizetype stride = img.bytesPerLine();
    auto strip = [&](int task) {
        const int k = task % strips;
        const QRect part = area & QRect(area.left(), area.top() + task / strips * bandRows, area.width(), bandRows);
        if (part.isEmpty())
            return;
        const int top = part.top(), bottom = part.bottom();
        const int sx0 = area.left() + k * kStrip, sx1 = std::min(sx0 + kStrip - 1, area.right());
        StripCover cover(bits, stride, part, sx0, kStrip);
        // Rows y0..y1 of pixel column x, where no later series has painted.
        auto paint = [&](int x, long y0, long y1, uint32_t colour) {
            y0 = std::max<long>(y0, top);
            y1 = std::min<long>(y1, bottom);
            if (y0 <= y1)
                cover.paintColumn(x, y0, y1, colour);
        };
        for (std::size_t s = series.size(); s-- > 0;) {
            const Series& se = *series[s];
            if (se.boxed) {
                // The words of the band's rows in each column of the strip.
                const int wordsFrom = (top - area.top()) / 64, wordsTo = (bottom - area.top()) / 64;
                for (int x = sx0; x <= sx1; ++x) {
                    const std::size_t k = std::size_t(x - area.left());
                    if (k + 1 >= se.inkAt.size())
                        break;
                    const uint32_t from = se.inkAt[k];
                    cover.paintWords(x, se.inkWord.data() + from, se.inkRows.data() + from, se.inkAt[k + 1] - from,
                                     wordsFrom, wordsTo, se.colour);
                }
                continue;
            }
            const int w = se.w, below = (w - 1) / 2, above = w / 2;
            const int ncols = int(se.lo.size());
            for (int x = sx0; x <= sx1; ++x) {
                // Stretches of columns x - w/2 .. x + (w-1)/2 reach pixel column x; those that
                // meet (the usual case along a line) are painted as one.
                long lo = 1, hi = 0;
                for (int c = x - above; c <= x + below; ++c) {
                    const int idx = c - se.c0;
                    if (idx < 0 || idx >= ncols)
                        continue;
                    const long l = long(se.lo[std::size_t(idx)]) - below, h = long(se.hi[std::size_t(idx)]) + above;
                    if (l > h)
                        continue;
                    if (lo <= hi && l <= hi + 1 && h >= lo - 1) {
                        lo = std::min(lo, l);
                        hi = std::max(hi, h);
                        continue;
                    }
                    if (lo <= hi)
                        paint(x, lo, hi, se.colour);
                    lo = l;
                    hi = h;
                }
                if (lo <= hi)
                    paint(x, lo, hi, se.colour);
            }
            if (se.extra.empty())
                continue;
            const int firstIdx = sx0 - above - se.c0, lastIdx = sx1 + below - se.c0;
            auto it = std::lower_bound(se.extra.begin(), se.extra.end(), firstIdx,
                                       [](const Series::Extra& e, int i) { return e.col < i; });
            for (; it != se.extra.end() && it->col <= lastIdx; ++it) {
                const int c = it->col + se.c0;
                for (int x = std::max(sx0, c - below); x <= std::min(sx1, c + above); ++x)
                    paint(x, long(it->lo) - below, long(it->hi) + above, se.colour);
            }
        }
    };
    parallelFor(strips * bands, threads, strip);
}

// ---------- LinePainter ----------

LinePainter::LinePainter(QPainter& p, const LineStyle& l, bool swapped, RectBatch* batch)
    : p_(&p), pen_(l.color, std::max(0, l.width), penStyleFor(l.pattern)), swapped_(swapped), w_(std::max(1, l.width)),
      batch_(batch), direct_(batch && pen_.color().alpha() == 255), colour_(pen_.color().rgba())
{
    setUpDashes();
}

LinePainter::LinePainter(const LineStyle& l, RectBatch* batch, std::vector<RectBatch::Box>* sink)
    : p_(nullptr), pen_(l.color, std::max(0, l.width), penStyleFor(l.pattern)), swapped_(false),
      w_(std::max(1, l.width)), batch_(batch), sink_(sink), direct_(true), colour_(pen_.color().rgba())
{
    setUpDashes();
}

void LinePainter::setUpDashes()
{
    if (pen_.style() == Qt::SolidLine)
        return;
    for (double d : pen_.dashPattern())
        dash_.push_back(d * w_);
    for (double d : dash_)
        period_ += d;
    if (!(period_ > 0)) {
        dash_.clear();
        return;
    }
    // Dashes of whole pixels down a column go to the batch as one patterned box a run.
    bool whole = direct_ && !swapped_ && period_ <= 4096;
    for (double d : dash_)
        whole = whole && d == std::floor(d);
    if (!whole)
        return;
    const int per = int(period_);
    std::vector<bool> on(std::size_t(per), false);
    int at = 0;
    for (std::size_t k = 0; k < dash_.size(); ++k) {
        for (int i = 0; i < int(dash_[k]); ++i, ++at)
            on[std::size_t(at)] = k % 2 == 0;
    }
    // A row spans a pixel of the path: starting inside whole pixel k of the pattern, it also
    // reaches into pixel k + 1, as the dashes cut one by one light every row they touch.
    std::vector<bool> touch(std::size_t(per), false);
    for (int i = 0; i < per; ++i)
        touch[std::size_t(i)] = on[std::size_t(i)] || on[std::size_t((i + 1) % per)];
    // A lit row lights the pen's width of rows about it: rows from (w-1)/2 above to w/2 below.
    std::vector<bool> down(std::size_t(per), false), upByRow(std::size_t(per), false);
    for (int i = 0; i < per; ++i)
        for (int off = -(w_ / 2); off <= (w_ - 1) / 2; ++off) {
            if (touch[std::size_t(((i + off) % per + per) % per)])
                down[std::size_t(i)] = true;
            // Going up the index falls as the row grows; the box's row k reads index -k.
            if (touch[std::size_t(((-i - off) % per + per) % per)])
                upByRow[std::size_t(i)] = true;
        }
    patternDown_ = batch_->pattern(down);
    patternUp_ = batch_->pattern(upByRow);
}

void LinePainter::draw(const QPointF* poly, qsizetype size)
{
    if (failed_)
        return;
    pos_ = 0; // every polyline starts its dash pattern afresh, as the painter does
    syncDash();
    if (dash_.empty() && direct_)
        drawSolid(poly, size);
    else
        drawFrom(poly, size, 0);
}

// A solid pen into the batch, the common case of a dense line: the column's stretch is kept in
// locals while the steps stay within a column or go into the next one. At the first longer
// step the rest goes the general way.
void LinePainter::drawSolid(const QPointF* poly, qsizetype size)
{
    // Stretches of one column are merged when the column is done.
    ColumnRuns runs([this](long c, long l, long h) {
        if (pending_ && c == col_) {
            more_.push_back({l, h});
            return;
        }
        flushColumn();
        pending_ = true;
        col_ = c;
        lo_ = l;
        hi_ = h;
    });
    const qsizetype k = walkColumns(poly, size, swapped_, [&](long c, double a, double b) { runs.put(c, a, b); });
    runs.finish();
    if (k + 1 < size) {
        drawFrom(poly, size, k);
        return;
    }
    flushColumn();
}

// The general way from segment `from` on: long steps go to the painter, dashes are walked.
void LinePainter::drawFrom(const QPointF* poly, qsizetype size, qsizetype from)
{
    QPolygonF longRun;
    auto flushLong = [&] {
        if (longRun.size() > 1) {
            if (!p_) {
                failed_ = true; // collecting: this line needs the painter
                longRun.clear();
                return;
            }
            QPen pen = pen_;
            if (!dash_.empty())
                pen.setDashOffset(longStart_ / w_);
            if (batch_)
                batch_->flush(); // the series before go first
            p_->setPen(pen);
            p_->drawPolyline(longRun);
            syncDash();
        }
        longRun.clear();
    };
    for (qsizetype k = from; k + 1 < size; ++k) {
        const double a0 = along(poly[k]), c0 = across(poly[k]);
        const double a1 = along(poly[k + 1]), c1 = across(poly[k + 1]);
        const long col0 = floorPixel(a0), col1 = floorPixel(a1);
        // Only a dash pattern needs the path's length.
        const double len = dash_.empty() ? 0.0
                           : a1 == a0  ? std::fabs(c1 - c0)
                                       : std::sqrt((a1 - a0) * (a1 - a0) + (c1 - c0) * (c1 - c0));
        if (std::labs(col1 - col0) > 1) {
            if (longRun.isEmpty()) {
                longRun << poly[k];
                longStart_ = pos_;
            }
            longRun << poly[k + 1];
            pos_ += len;
            continue;
        }
        flushLong();
        if (col0 == col1) {
            run(col0, c0, c1, len);
        } else {
            // Into the next column: each side takes its half of the step.
            const double edge = double(std::max(col0, col1));
            const double t = a1 != a0 ? std::clamp((edge - a0) / (a1 - a0), 0.0, 1.0) : 0.5;
            const double mid = c0 + (c1 - c0) * t;
            run(col0, c0, mid, len * t);
            run(col1, mid, c1, len * (1 - t));
        }
    }
    if (size == 1 && from == 0)
        run(floorPixel(along(poly[0])), across(poly[0]), across(poly[0]), 0);
    flushLong();
    flushColumn();
}

void LinePainter::finish()
{
    flushColumn();
    if (rects_.isEmpty())
        return; // all went to the batch
    if (batch_)
        batch_->flush();
    p_->setPen(Qt::NoPen);
    p_->setBrush(pen_.color());
    p_->drawRects(rects_);
    p_->setBrush(Qt::NoBrush);
    rects_.clear();
}

// The path runs along column `col` from `a` to `b` over a length `len`.
void LinePainter::run(long col, double a, double b, double len)
{
    if (dash_.empty()) {
        cover(col, a, b);
        pos_ += len;
        return;
    }
    // A dashed run down or up a column (to within half a pixel over its length), longer than
    // the pattern: one patterned box.
    if (patternDown_ >= 0 && len >= period_ && len - std::fabs(b - a) < 0.5) {
        patternRun(col, a, b, len);
        return;
    }
    // The dash pattern walks along with the path: entry di_ has rem_ left of its length.
    if (len == 0) {
        if (di_ % 2 == 0)
            cover(col, a, b);
        return;
    }
    double done = 0;
    while (done < len) {
        const double take = std::min(rem_, len - done);
        if (di_ % 2 == 0 && take > 0)
            cover(col, a + (b - a) * (done / len), a + (b - a) * ((done + take) / len));
        done += take;
        rem_ -= take;
        if (rem_ <= 0) {
            di_ = (di_ + 1) % dash_.size();
            rem_ = dash_[di_];
        }
    }
    pos_ += len;
}

// A dashed run straight down or up one column, longer than the pattern: one patterned box
// whose rows are lit where a dash touches them, instead of a box a dash.
void LinePainter::patternRun(long col, double a, double b, double len)
{
    const double start = dashPhase(); // where along the pattern the run starts
    const long per = long(period_);
    const long lo = floorPixel(std::min(a, b)), hi = floorPixel(std::max(a, b));
    const long y0 = lo - (w_ - 1) / 2, y1 = hi + w_ / 2, c0 = col - (w_ - 1) / 2;
    const long big = 1 << 20; // far outside any chart: the clip takes the rest
    if (!(c0 > big || c0 < -big || y1 < -big || y0 > big)) {
        long phase;
        int id;
        // The pattern's pixel where row y0 starts: its top going down, its bottom going up.
        if (b >= a) {
            phase = floorPixel(start + (double(y0) - a));
            id = patternDown_;
        } else {
            phase = -floorPixel(start + (a - double(y0) - 1));
            id = patternUp_;
        }
        phase = ((phase % per) + per) % per;
        addBox(int(c0), int(std::max(y0, -big)), int(c0 + w_ - 1), int(std::min(y1, big)), id, int(phase));
    }
    advanceDash(len);
}

// Where along the dash pattern the path is now.
double LinePainter::dashPhase() const
{
    double at = dash_[di_] - rem_;
    for (std::size_t k = 0; k < di_; ++k)
        at += dash_[k];
    return at;
}

// Puts the dash pattern `phase` along its period.
void LinePainter::setDashPhase(double phase)
{
    di_ = 0;
    while (phase >= dash_[di_] && di_ + 1 < dash_.size()) {
        phase -= dash_[di_];
        ++di_;
    }
    rem_ = dash_[di_] - phase;
    if (rem_ <= 0) {
        di_ = (di_ + 1) % dash_.size();
        rem_ = dash_[di_];
    }
}

void LinePainter::advanceDash(double len)
{
    const double start = dashPhase();
    pos_ += len;
    setDashPhase(std::fmod(start + len, period_));
}

// Puts the dash pattern where the path's length pos_ falls (after a stretch drawn by the
// painter).
void LinePainter::syncDash()
{
    if (!dash_.empty())
        setDashPhase(std::fmod(pos_, period_));
}

// Pixels of column `col` from `a` to `b` at the pen's width; a solid pen's runs in one column
// merge into one rectangle.
void LinePainter::cover(long col, double a, double b)
{
    const long lo = floorPixel(std::min(a, b)), hi = floorPixel(std::max(a, b));
    if (pending_ && col == col_) {
        if (lo <= hi_ + 1 && hi >= lo_ - 1) {
            lo_ = std::min(lo_, lo);
            hi_ = std::max(hi_, hi);
        } else {
            // Another stretch of the same column (dashes, a line doubling back): the column's
            // stretches are merged before they become rectangles.
            more_.push_back({lo_, hi_});
            lo_ = lo;
            hi_ = hi;
        }
        return;
    }
    flushColumn();
    pending_ = true;
    col_ = col;
    lo_ = lo;
    hi_ = hi;
}

void LinePainter::flushColumn()
{
    if (!pending_)
        return;
    pending_ = false;
    if (more_.empty()) {
        addRect(lo_, hi_);
        return;
    }
    more_.push_back({lo_, hi_});
    std::sort(more_.begin(), more_.end());
    // Stretches whose pixels at the pen's width touch become one.
    long lo = more_[0].first, hi = more_[0].second;
    for (std::size_t k = 1; k < more_.size(); ++k) {
        if (more_[k].first <= hi + w_) {
            hi = std::max(hi, more_[k].second);
            continue;
        }
        addRect(lo, hi);
        lo = more_[k].first;
        hi = more_[k].second;
    }
    addRect(lo, hi);
    more_.clear();
}

void LinePainter::addRect(long lo, long hi)
{
    const long c0 = col_ - (w_ - 1) / 2, r0 = lo - (w_ - 1) / 2, r1 = hi + w_ / 2;
    const long big = 1 << 20; // far outside any chart: the clip takes the rest
    if (c0 > big || c0 < -big || r1 < -big || r0 > big)
        return;
    const int from = int(std::max(r0, -big)), to = int(std::min(r1, big));
    const QRect r = swapped_ ? QRect(from, int(c0), to - from + 1, w_) : QRect(int(c0), from, w_, to - from + 1);
    if (direct_)
        addBox(r.left(), r.top(), r.right(), r.bottom(), -1, 0); // opaque: premultiplied is the same
    else
        rects_.append(r);
}

void LinePainter::addBox(int x0, int y0, int x1, int y1, int pattern, int phase)
{
    if (!sink_) {
        batch_->add(x0, y0, x1, y1, colour_, pattern, phase);
        return;
    }
    RectBatch::Box b{x0, y0, x1, y1, colour_, pattern, phase};
    if (batch_->clip(b))
        sink_->push_back(b);
}

} // namespace chart
