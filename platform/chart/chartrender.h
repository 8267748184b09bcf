#pragma once
// Drawing of a chart; used by Chart2D only.
#include "platform/chart/chart2d.h"

#include <utility>

class QPainter;
class QRegion;

namespace chart {

struct Map;

// How a dense line is reduced to pixel columns: through the series' envelope (the normal way),
// by reading every value of every column, or point by point. All three draw the same picture;
// the other two are there to compare against.
enum class DecimationMode { Envelope, Scan, Points };
DecimationMode decimationMode();
void setDecimationMode(DecimationMode m);

// The picture of a plot-area background image file; null when it is none (not a regular file,
// unreadable, too large, or a format without a reader such as WMF).
QImage readBackgroundImage(const QString& path);

// The pen that draws a line style.
QPen penFor(const LineStyle& l);

class ChartRenderer {
public:
    explicit ChartRenderer(const Chart2D& c) : c_(c) {}
    void drawBase(QPainter& p) const;     // everything but overlays
    void drawOverlays(QPainter& p) const; // band, markers, mark and hover lines

    static void drawSymbol(QPainter& p, const QPointF& at, const SymbolStyle& s);
    static Qt::BrushStyle brushFor(int fillPattern);

    // The chart's own image: the frame from its cache when nothing it shows has changed. True
    // when the lines' layer was scrolled and only some of its columns drawn again.
    bool drawImage(QImage& img) const;
    // Whether the chart's lines are drawn on a layer of their own that can scroll by whole
    // pixel columns: asked for, a line chart of opaque solid pens without symbols.
    bool linesOnLayer() const;
    // Points p0..p1 (1-based) of series s as one stretch onto the chart's image, with the
    // symbols of firstNew..p1.
    void drawAppended(QImage& img, int s, int p0, int firstNew, int p1) const;
    // The chart's image under the labels (`base`) put back inside `dirty`, and the labels that
    // reach there drawn again, clipped to it: the same pixels as drawing the image whole.
    void drawLabelsAgain(QImage& img, const QImage& base, const QRegion& dirty) const;

private:
    bool drawFrame(QPainter& p) const; // backgrounds, titles, grid; false when the chart is hidden
    void drawContent(QPainter& p) const; // lines, bars or the circular display, clipped
    QRect contentClip() const;
    std::size_t frameKey() const;
    void buildFrame() const;
    void drawTitle(QPainter& p, const ChartTitle& t) const;
    void drawBackgroundImage(QPainter& p) const;
    void drawLegend(QPainter& p) const;
    void drawGrid(QPainter& p) const;
    void drawAxes(QPainter& p) const;
    void drawAxis(QPainter& p, const ChartAxis& a, bool vertical, bool farSide) const;
    // The maps of X and Y values to pixels for the lines.
    std::pair<Map, Map> lineMaps() const;
    // The lines; with a window only the points between its X values (widened to whole pixel
    // columns, one more either side).
    void drawLines(QPainter& p, const std::pair<double, double>* xWindow = nullptr) const;
    // The lines' layer brought up to date: scrolled with only the changed columns drawn again
    // when the chart was told which points stayed (true), or drawn whole.
    bool drawLineLayer() const;
    void drawLineColumns(int c0, int c1) const;
    void drawPolar(QPainter& p) const;
    void drawPolarFrame(QPainter& p) const;
    void drawBars(QPainter& p) const;
    // Every label, or only those whose drawn place meets `only`.
    void drawLabels(QPainter& p, const QRegion* only = nullptr) const;
    void drawSymbols(QPainter& p, int s, int i0, int i1) const;
    // The point of series s as a dot in its line's colour when all its values stand on that
    // one point (a file of one record), so that it shows; nothing otherwise.
    void drawLoneValue(QPainter& p, int s) const;

    const Chart2D& c_;
};

} // namespace chart
