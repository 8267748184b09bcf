#pragma once
// Parts of a chart besides series and axes: header and footer, legend, chart labels and the
// markers "X" and "Y".
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartprop.h"

#include <QRect>

namespace chart {

class Chart2D;

// Owner link shared by the parts: a write tells the chart what to recompute.
class ChartPart {
public:
    explicit ChartPart(Chart2D* owner = nullptr) : owner_(owner) {}

protected:
    friend class Chart2D;
    void touched(int dirty);
    Chart2D* owner_;
};

// Header or footer.
class ChartTitle : public ChartPart {
public:
    using ChartPart::ChartPart;
    CHART_PROP(QString, text, setText, 6); // may hold several lines
    CHART_PROP(ChartFont, font, setFont, 6) = ChartFont{QStringLiteral("Sans Serif"), 10, true, false};
    CHART_PROP(QColor, foreground, setForeground, 6) = QColor(Qt::black);
    CHART_PROP(QColor, background, setBackground, 6) = QColor(Qt::transparent);
    CHART_PROP(int, borderType, setBorderType, 6) = BorderNone;
    CHART_PROP(int, borderWidth, setBorderWidth, 6) = 1;
    CHART_PROP(bool, isShown, setShown, 6) = false;

public:
    QRect box() const; // laid out, in chart pixels; empty when not shown
private:
    friend class Chart2D;
    friend class ChartRenderer;
    mutable QRect box_;
};

class ChartLegend : public ChartPart {
public:
    using ChartPart::ChartPart;
    CHART_PROP(bool, isShown, setShown, 6) = false;
    CHART_PROP(QString, text, setText, 6); // legend title
    CHART_PROP(int, anchor, setAnchor, 6) = LegendEast;
    CHART_PROP(int, orientation, setOrientation, 6) = 1; // 1 vertical, 2 horizontal
    CHART_PROP(int, borderType, setBorderType, 6) = 1;
    CHART_PROP(int, borderWidth, setBorderWidth, 6) = 1;
    CHART_PROP(QColor, foreground, setForeground, 6) = QColor(Qt::black);
    CHART_PROP(QColor, background, setBackground, 6) = QColor(Qt::white);
    CHART_PROP(ChartFont, font, setFont, 6);

public:
    QRect box() const;
private:
    friend class Chart2D;
    friend class ChartRenderer;
    mutable QRect box_;
};

// A free chart label. Several labels may share a name.
class ChartLabel : public ChartPart {
public:
    using ChartPart::ChartPart;
    CHART_PROP(QString, name, setName, 0);
    CHART_PROP(QString, text, setText, DirtyLabel); // CR LF or LF separate lines
    CHART_PROP(int, anchor, setAnchor, DirtyLabel) = AnchorAuto;
    CHART_PROP(int, rotation, setRotation, DirtyLabel) = 1; // 1 horizontal, 2 rotated 90 degrees, 3 270
    CHART_PROP(int, attachMethod, setAttachMethod, DirtyLabel) = AttachPixel;
    CHART_PROP(QPoint, attachPixel, setAttachPixel, DirtyLabel);
    CHART_PROP(double, attachDataX, setAttachDataX, DirtyLabel) = 0;
    CHART_PROP(double, attachDataY, setAttachDataY, DirtyLabel) = 0;
    CHART_PROP(int, attachSeries, setAttachSeries, DirtyLabel) = 1;
    CHART_PROP(int, attachPoint, setAttachPoint, DirtyLabel) = 1;
    CHART_PROP(int, offset, setOffset, DirtyLabel) = 0;
    CHART_PROP(bool, isConnected, setConnected, DirtyLabel) = false;
    CHART_PROP(int, borderType, setBorderType, DirtyLabel) = BorderNone;
    CHART_PROP(int, borderWidth, setBorderWidth, DirtyLabel) = 1;
    CHART_PROP(ChartFont, font, setFont, DirtyLabel);
    CHART_PROP(QColor, foreground, setForeground, DirtyLabel) = QColor(Qt::black);
    CHART_PROP(QColor, background, setBackground, DirtyLabel) = QColor(Qt::transparent); // transparent = none
    CHART_PROP(bool, isShown, setShown, DirtyLabel) = true;

public:
    // Attach to a data point (series, point) or data coordinates in one step.
    void attachToPoint(int series, int point);
    void attachToData(double x, double y);
    void attachToPixel(int x, int y);
    // Redrawing of the chart is held while the label's batch is on (nestable).
    void setBatch(bool on);
    // The box after layout, in chart pixels; left 0 and empty when not laid out.
    QRect box() const;

private:
    friend class Chart2D;
    friend class ChartRenderer;
    mutable QRect box_;
    // The text's size as last measured, kept while text and font stay: measuring is what costs
    // in a layout of many labels.
    mutable QString sizedText_;
    mutable ChartFont sizedFont_;
    mutable QSize sized_{-1, -1};
    // Where the label was drawn in the chart's image, and whether a setting of its own changed
    // since: the pixels a label-only change draws again.
    mutable QRect painted_;
    mutable bool repaint_ = false;
    int batch_ = 0;
};

// Marker "X" (a line across the plot at a data X) or "Y" (at a data Y). Drawn as an overlay.
class ChartMarker : public ChartPart {
public:
    using ChartPart::ChartPart;
    CHART_PROP(double, value, setValue, 1) = 0;
    CHART_PROP(bool, isShown, setShown, 1) = false;
    CHART_PROP(LineStyle, line, setLine, 1) = LineStyle{LineSolid, Qt::red, 1};
    CHART_PROP(int, attachMethod, setAttachMethod, 1) = 0;
};

} // namespace chart
