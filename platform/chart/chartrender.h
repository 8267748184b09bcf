#pragma once
// Drawing of a chart; used by Chart2D only.
#include "platform/chart/chart2d.h"

class QPainter;
class QRegion;

namespace chart {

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

    // The chart's own image: the frame from its cache when nothing it shows has changed.
    void drawImage(QImage& img) const;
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
    void drawLines(QPainter& p) const;
    void drawPolar(QPainter& p) const;
    void drawPolarFrame(QPainter& p) const;
    void drawBars(QPainter& p) const;
    // Every label, or only those whose drawn place meets `only`.
    void drawLabels(QPainter& p, const QRegion* only = nullptr) const;
    void drawSymbols(QPainter& p, int s, int i0, int i1) const;

    const Chart2D& c_;
};

} // namespace chart
