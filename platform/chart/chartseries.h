#pragma once
// One series of a chart group: its points, display state, styles and cached statistics.
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartstats.h"

#include <QPixmap>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace chart {

class Chart2D;
struct SpanCacheEntry; // the pixel stretches of the series' last solid line (chartraster.h)

// Y values held elsewhere in a compact form (a window's record store) and read on demand, so a
// long series is not copied into doubles. The values must not change while a series reads them;
// whoever changes them sets the source again.
class SeriesSource {
public:
    virtual ~SeriesSource() = default;
    virtual int size() const = 0;
    // Value i (0-based); Hole for a hole.
    virtual double at(int i) const = 0;
    // Values [first, first + n) into out.
    virtual void read(int first, int n, double* out) const
    {
        for (int k = 0; k < n; ++k)
            out[k] = at(first + k);
    }
    // Bytes the source holds of its own (not the values it reads).
    virtual std::size_t memoryBytes() const { return 0; }
};

// Per-series min/max envelope: for blocks of kBase << k points (level k) the indexes of the
// smallest and the largest non-hole value. Built once for a set of values, so a redraw at any
// zoom reads a few entries a pixel column instead of every point.
class SeriesEnvelope {
public:
    static constexpr int kBaseShift = 5;
    static constexpr int kBase = 1 << kBaseShift;
    static constexpr uint32_t kNone = 0xFFFFFFFFu; // a block of holes only

    int levels() const { return int(min_.size()); }
    const std::vector<uint32_t>& minIndex(int level) const { return min_[size_t(level)]; }
    const std::vector<uint32_t>& maxIndex(int level) const { return max_[size_t(level)]; }
    std::size_t memoryBytes() const;

private:
    friend class ChartSeries;
    std::vector<std::vector<uint32_t>> min_, max_;
};

// Style of one point; it replaces the series' symbol (and bar fill) at that point.
struct PointStyle {
    SymbolStyle symbol;
    int fillPattern = 1;       // bars: 1 solid, 2..17 hatches
    QColor lineColor = Qt::black; // bars: outline
    QColor fillColor;             // bars: the point's own fill; invalid = the series'
    bool operator==(const PointStyle&) const = default;
};

// A series' envelope and statistics as prepareAll() left them, for another series over the same
// values to take over (worked out away from the chart, on another thread).
struct PreparedSeries {
    int count = 0; // the values they describe
    std::shared_ptr<const SeriesEnvelope> envelope;
    SeriesStats stats{};
};

class ChartSeries {
public:
    ChartSeries() = default;
    explicit ChartSeries(Chart2D* owner) : owner_(owner) {}

    // Points, 1-based. Out-of-range reads give the hole value; out-of-range writes are ignored.
    int pointCount() const { return count_; }
    void setPointCount(int n); // a new count clears every point to the hole value
    double x(int p) const;
    double y(int p) const;
    void setX(int p, double v);
    void setY(int p, double v);
    // Bulk writes of n values starting at point `first`; the count grows as needed.
    void setYValues(const double* v, int n, int first = 1);
    void setXValues(const double* v, int n, int first = 1);
    // Moves points [from, from + n) to [to, to + n) (1-based, X and Y together; the blocks may
    // overlap). Parts outside the count are left out.
    void moveBlock(int from, int n, int to);

    // Points drawn: firstShown()..lastShown(), 1-based; the others are kept but not drawn, and
    // a write to them does not redraw the chart. By default every point is drawn.
    int firstShown() const { return firstShown_; }
    int lastShown() const { return lastShown_ < 0 ? count_ : std::min(lastShown_, count_); }
    void setFirstShown(int p);
    void setLastShown(int p);

    // Every Y value (read from the source when there is one).
    std::vector<double> yValues() const;
    const std::vector<double>& xValues() const { return x_; }

    // Y values read from a source instead of held here: the point count becomes the source's
    // size and the stored Y values are dropped. A later write of a Y value copies the source's
    // values in first. Null goes back to stored values (all holes). A series given a source is
    // data, no line across the plot (see setAcrossPlot).
    void setYSource(std::shared_ptr<const SeriesSource> source);
    const SeriesSource* ySource() const { return source_.get(); }
    std::shared_ptr<const SeriesSource> sharedYSource() const { return source_; }
    // Value of point index i (0-based), unchecked.
    double yAt(int i) const { return source_ ? source_->at(i) : y_[size_t(i)]; }
    // Values [first, first + n) (0-based, inside the count): a pointer into the stored values,
    // or `scratch` filled from the source.
    const double* yBlock(int first, int n, std::vector<double>& scratch) const;

    // The min/max envelope of the Y values; built on first use after a change. prepare() builds
    // it (and the extents) ahead, so the first paint after a load does not.
    const SeriesEnvelope& envelope() const;
    // Builds them, asking `keepGoing` between blocks of values; false (nothing kept) when it
    // said no.
    bool prepare(const std::function<bool()>& keepGoing = {}) const;
    // Smallest and largest non-hole Y value of indexes [i, j] (0-based) with the first and last
    // non-hole index (-1 when there is none), through the envelope.
    struct Span { double lo, hi; int first, last; };
    Span span(int i, int j) const;
    // Bytes held for the Y values: stored values, the source's own and the envelope.
    std::size_t memoryBytes() const;

    // Implicit X: point p has X = p - 1 and no X array is stored (channel series).
    bool implicitX() const { return implicitX_; }
    void setImplicitX(bool on);

    int display() const { return display_; }
    void setDisplay(int d);

    // A line across the plot (a cursor line): it counts in no automatic range, and the chart
    // keeps its first point at the Y axis's minimum and its last at the maximum, whatever the
    // scale, so that it spans the plot (from the centre to the rim in a polar chart). Only a
    // series of stored points is one: a Y source turns the switch off.
    bool acrossPlot() const { return acrossPlot_; }
    void setAcrossPlot(bool on);

    const LineStyle& line() const { return line_; }
    void setLine(const LineStyle& l);
    const SymbolStyle& symbol() const { return symbol_; }
    void setSymbol(const SymbolStyle& s);
    int fillPattern() const { return fillPattern_; }
    void setFillPattern(int p);
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& c);
    QString label() const { return label_; } // legend text
    // The label as the legend shows it: up to its first NUL character (a recorder tag padded with
    // NUL bytes keeps them in the label, and a NUL has no picture).
    QString legendText() const
    {
        const qsizetype end = label_.indexOf(QChar(0));
        return end < 0 ? label_ : label_.left(end);
    }
    void setLabel(const QString& t);

    // Point styles, kept only for the points that have one.
    const PointStyle* pointStyle(int p) const;
    void setPointStyle(int p, const PointStyle& s);
    void removePointStyle(int p);
    void removeAllPointStyles();
    const std::map<int, PointStyle>& pointStyles() const { return pointStyles_; }

    // Cached; any write invalidates.
    const SeriesStats& stats() const;
    // Works the statistics out ahead, reading the values a block at a time; false when
    // keepGoing says stop between blocks (nothing kept then).
    bool prepareStats(const std::function<bool()>& keepGoing = {}) const;
    // prepare() and prepareStats() in one, holding no copy of the values (several channels are
    // worked out at once at a load): each block read goes to the envelope and to the
    // statistics' first pass while it is in the cache, and the statistics' second pass reads the
    // values again. The same envelope and statistics as the two calls give; false (nothing
    // kept) when keepGoing says stop.
    bool prepareAll(const std::function<bool()>& keepGoing = {}) const;
    // What prepareAll() worked out; nothing while the envelope or the statistics are not there.
    std::optional<PreparedSeries> prepared() const;
    // Takes over what another series worked out over these very values (the caller's word):
    // false, and nothing taken, when they describe another count of values.
    bool adoptPrepared(const PreparedSeries& p) const;
    SeriesStats statsRange(int p1, int p2) const;

    // Extents of the non-hole points (both X and Y non-hole); false when there are none.
    struct Extents { double xmin, xmax, ymin, ymax; bool any; };
    const Extents& extents(const ChartSeries* sharedX) const;
    // X never decreases over the points (holes aside): lets lookups bisect.
    bool xMonotone(const ChartSeries* sharedX) const;

    unsigned long long revision() const { return revision_; }

    // The last view's pixel columns in data units (see the renderer): a repaint of the same view
    // (new pens, Y scale, frame) does not read the values again.
    struct ColumnRun {
        long col;
        double alongFirst, first, lo, hi;
        int count;
        uint8_t flags; // 1 hole before, 2 hole after, 4 no value
    };
    struct ColumnCache {
        unsigned long long revision = 0;
        int i0 = 0, i1 = -1;
        double a0 = 0, a1 = 0;
        int mode = -1;
        std::vector<ColumnRun> runs;
    };
    ColumnCache& columnCache() const { return columns_; }
    std::shared_ptr<SpanCacheEntry>& spanCache() const { return spans_; }

private:
    friend class Chart2D;
    friend class ChartRenderer;
    void written(int dirty = DirtyData);
    void writtenPoints(int p0, int p1); // a redraw only when the points are drawn
    void materialize(); // a source's values become stored values
    // Puts the first point at lo and the last at hi (acrossPlot), without telling the chart:
    // the chart calls it while it works its ranges out.
    void spanValueAxis(double lo, double hi);
    void scanRaw(int i, int j, double& lo, double& hi) const;
    // With `stats`, every block of values is handed to its first pass in order as well.
    std::shared_ptr<const SeriesEnvelope> buildEnvelope(const std::function<bool()>& keepGoing,
                                                        StatsBuilder* stats = nullptr) const;
    // The statistics' second pass over the values; false when keepGoing says stop.
    bool revisitStats(StatsBuilder& stats, const std::function<bool()>& keepGoing) const;
    // Blocks of the statistics' reads (in the cache), and how often they poll.
    static constexpr int kStatsChunk = 1 << 13;
    static constexpr int kStatsPoll = 1 << 18;
    double rawX(int i) const { return implicitX_ ? double(i) : (i < int(x_.size()) ? x_[i] : Hole); }

    Chart2D* owner_ = nullptr;
    std::vector<double> x_, y_;
    int count_ = 0;
    int firstShown_ = 1;
    int lastShown_ = -1; // -1: up to the last point
    std::shared_ptr<const SeriesSource> source_;
    mutable std::shared_ptr<const SeriesEnvelope> envelope_;
    mutable unsigned long long envelopeKey_ = 0;
    bool implicitX_ = false;
    int display_ = Show;
    bool acrossPlot_ = false;
    LineStyle line_;
    SymbolStyle symbol_;
    int fillPattern_ = 1;
    QColor fillColor_ = Qt::gray;
    QString label_;
    std::map<int, PointStyle> pointStyles_;
    unsigned long long revision_ = 1;
    mutable std::optional<SeriesStats> stats_;
    mutable std::optional<Extents> extents_;
    mutable unsigned long long extentsKey_ = 0, extentsKeyX_ = 0;
    mutable ColumnCache columns_;
    mutable std::shared_ptr<SpanCacheEntry> spans_;
    mutable int monotone_ = -1; // -1 unknown
    mutable unsigned long long monotoneKey_ = 0, monotoneKeyX_ = 0;
};

} // namespace chart
