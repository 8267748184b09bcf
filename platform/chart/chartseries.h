#pragma once
// One series of a chart group: its points, display state, styles and cached statistics.
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartstats.h"

#include <QPixmap>
#include <map>
#include <optional>
#include <vector>

namespace chart {

class Chart2D;

// Style of one point; it replaces the series' symbol (and bar fill) at that point.
struct PointStyle {
    SymbolStyle symbol;
    int fillPattern = 1;       // bars: 1 solid, 2..17 hatches
    QColor lineColor = Qt::black; // bars: outline
    bool operator==(const PointStyle&) const = default;
};

class ChartSeries {
public:
    ChartSeries() = default;
    explicit ChartSeries(Chart2D* owner) : owner_(owner) {}

    // Points, 1-based. Out-of-range reads give the hole value; out-of-range writes are ignored.
    int pointCount() const { return int(y_.size()); }
    void setPointCount(int n); // a new count clears every point to the hole value
    double x(int p) const;
    double y(int p) const;
    void setX(int p, double v);
    void setY(int p, double v);
    // Bulk writes of n values starting at point `first`; the count grows as needed.
    void setYValues(const double* v, int n, int first = 1);
    void setXValues(const double* v, int n, int first = 1);
    const std::vector<double>& yValues() const { return y_; }
    const std::vector<double>& xValues() const { return x_; }

    // Implicit X: point p has X = p - 1 and no X array is stored (channel series).
    bool implicitX() const { return implicitX_; }
    void setImplicitX(bool on);

    int display() const { return display_; }
    void setDisplay(int d);

    const LineStyle& line() const { return line_; }
    void setLine(const LineStyle& l);
    const SymbolStyle& symbol() const { return symbol_; }
    void setSymbol(const SymbolStyle& s);
    int fillPattern() const { return fillPattern_; }
    void setFillPattern(int p);
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& c);
    QString label() const { return label_; } // legend text
    void setLabel(const QString& t);

    // Point styles, kept only for the points that have one.
    const PointStyle* pointStyle(int p) const;
    void setPointStyle(int p, const PointStyle& s);
    void removePointStyle(int p);
    void removeAllPointStyles();
    const std::map<int, PointStyle>& pointStyles() const { return pointStyles_; }

    // Cached; any write invalidates.
    const SeriesStats& stats() const;
    SeriesStats statsRange(int p1, int p2) const;

    // Extents of the non-hole points (both X and Y non-hole); false when there are none.
    struct Extents { double xmin, xmax, ymin, ymax; bool any; };
    const Extents& extents(const ChartSeries* sharedX) const;
    // X never decreases over the points (holes aside): lets lookups bisect.
    bool xMonotone(const ChartSeries* sharedX) const;

    unsigned long long revision() const { return revision_; }

private:
    friend class Chart2D;
    friend class ChartRenderer;
    void written(int dirty = DirtyData);
    double rawX(int i) const { return implicitX_ ? double(i) : (i < int(x_.size()) ? x_[i] : Hole); }

    Chart2D* owner_ = nullptr;
    std::vector<double> x_, y_;
    bool implicitX_ = false;
    int display_ = Show;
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
    mutable int monotone_ = -1; // -1 unknown
    mutable unsigned long long monotoneKey_ = 0, monotoneKeyX_ = 0;
};

} // namespace chart
