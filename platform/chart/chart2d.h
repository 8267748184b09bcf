#pragma once
// Our 2-D chart: model, layout, rendering and hit-testing. Core only (QtGui): it renders to any
// QPainter, so the widget, images and printers share one drawing path. Series and points are
// 1-based as the callers number them.
//
// Drawing: each series is reduced by min/max decimation to pixel columns and drawn into a cached
// image, so a redraw costs in pixels, not points. Overlays (rubber band, mark lines, hover lines,
// markers) are painted over that image without drawing the series again.
#include "platform/chart/chartaxis.h"
#include "platform/chart/chartparts.h"
#include "platform/chart/chartseries.h"

#include <QImage>
#include <QPainter>
#include <QObject>
#include <QPolygon>
#include <QSize>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace chart {

// Text dragged onto a chart from the text-label tool.
struct DropPayload {
    QString text;
    ChartFont font;
    QColor foreground = Qt::black;
    QColor background = Qt::white;
    bool transparent = false;
    bool operator==(const DropPayload&) const = default;
    static QString mimeType();
    QByteArray toBytes() const;
    static bool fromBytes(const QByteArray& b, DropPayload& out);
};

struct HitResult {
    int region = Elsewhere;
    double x = Hole; // data coordinates; the hole value when not over the plot
    double y = Hole;
};

struct NearestPoint {
    int series = 0; // 0 when none
    int point = 0;
    double distance = Hole; // pixels
    int region = Elsewhere;
};

// A line drawn over the chart (mark strokes, hover lines): chart pixel points.
struct OverlayStroke {
    QPolygon points;
    QColor color = Qt::black;
    int width = 1;
};

// An action map: a window message with its modifier and key code runs one built-in action.
struct ActionMap {
    int message = 0;
    int modifier = 0;
    int key = 0;
    int action = 0;
    bool operator==(const ActionMap&) const = default;
};

// Messages of the action maps (the window-message numbers the maps store).
enum ActionMessage : int { MsgKeyDown = 0x100, MsgMouseMove = 0x200, MsgLeftDown = 0x201, MsgLeftUp = 0x202 };
// Built-in actions.
enum ActionCode : int { ActModifyStart = 1, ActModifyEnd = 2, ActRotate = 3, ActScale = 4, ActTranslate = 5,
                        ActZoomStart = 6, ActZoomUpdate = 7, ActZoomEnd = 8, ActZoomCancel = 9, ActReset = 10,
                        ActZoomAxisEnd = 12 };

// 3-D view settings; kept and saved, the chart is drawn flat.
struct View3D {
    int depth = 0;
    int elevation = 0;
    int rotation = 0;
    bool operator==(const View3D&) const = default;
};

// Background image of the plot area. Layout codes: 1 centred, 2 stretched, 4 tiled.
struct BackgroundImage {
    QString path;
    int layout = 1;
    bool shown = false;
    bool operator==(const BackgroundImage&) const = default;
};

// Plot-area inset sides.
enum class Side : int { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Mouse button and modifier codes of the events: buttons 1 left, 2 right, 4 middle;
// modifiers 1 Shift, 2 Ctrl, 4 Alt.
class Chart2D : public QObject {
    Q_OBJECT
public:
    explicit Chart2D(int index = 0, QObject* parent = nullptr);
    ~Chart2D() override;
    int index() const { return index_; }
    void setIndex(int i) { index_ = i; }

    // ---- chart group 1 ----
    int chartType() const { return chartType_; }
    void setChartType(int t);
    DataLayout dataLayout() const { return layoutKind_; }
    void setDataLayout(DataLayout l);
    int seriesCount() const { return int(series_.size()); }
    void setSeriesCount(int n); // growing adds empty series, shrinking drops the tail
    ChartSeries& series(int s); // out of range: a detached dummy whose writes go nowhere
    const ChartSeries& series(int s) const;
    // Shortcuts (array layout: X of every series is that of series 1).
    double x(int s, int p) const;
    double y(int s, int p) const;
    void setX(int s, int p, double v) { series(s).setX(p, v); }
    void setY(int s, int p, double v) { series(s).setY(p, v); }
    const SeriesStats& stats(int s) const { return series(s).stats(); }
    double statistic(int s, int kind) const { return statValue(series(s).stats(), kind); }

    // ---- axes ----
    ChartAxis& axis(AxisId a) { return *axes_[int(a)]; }
    const ChartAxis& axis(AxisId a) const { return *axes_[int(a)]; }
    ChartAxis* axis(const QString& name); // "X"/"x", "Y"/"y", "Y2"/"y2"; null otherwise
    bool isSwapped() const { return swapped_; }
    void setSwapped(bool on);
    // Bars (chart types 2 and 4): how far the bars of one point's series overlap, -100..100 % of
    // a bar (negative: a gap between them), and the width of a point's bar group, 1..100 % of
    // the space of one point. Values outside are clamped.
    int barOverlap() const { return barOverlap_; }
    void setBarOverlap(int percent);
    int barWidth() const { return barWidth_; }
    void setBarWidth(int percent);

    // ---- areas ----
    QSize size() const { return size_; }
    void setSize(const QSize& s);
    // Room along the bottom of the control that the chart leaves free for a control laid over
    // it there (a scroll bar), in pixels; 0 by default. Not part of the chart's state.
    int reservedBottom() const { return reservedBottom_; }
    void setReservedBottom(int px);
    QRect chartAreaRect() const; // chart area within the control
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    int plotInset(Side s) const; // effective inset of the plot area in the chart area
    bool plotInsetAutomatic(Side s) const { return insets_[int(s)].automatic; }
    int storedPlotInset(Side s) const { return insets_[int(s)].value; } // as set, without layout
    void setPlotInset(Side s, int px);
    void setPlotInsetsAutomatic(); // every side computed again
    // Data rectangle: the pixels between the axis lines where values map.
    QRect plotRect() const;
    QColor controlBackground() const { return controlBg_; }
    void setControlBackground(const QColor& c);
    QColor chartAreaBackground() const { return areaBg_; }
    void setChartAreaBackground(const QColor& c);
    QColor chartAreaForeground() const { return areaFg_; }
    void setChartAreaForeground(const QColor& c);
    QColor plotBackground() const { return plotBg_; }
    void setPlotBackground(const QColor& c);
    bool isVisible() const { return visible_; }
    void setVisible(bool v);

    ChartTitle& header() { return header_; }
    ChartTitle& footer() { return footer_; }
    ChartLegend& legend() { return legend_; }
    const ChartTitle& header() const { return header_; }
    const ChartTitle& footer() const { return footer_; }
    const ChartLegend& legend() const { return legend_; }

    // ---- chart labels (1-based) ----
    int labelCount() const { return int(labels_.size()); }
    ChartLabel& addLabel(const QString& name = {});
    ChartLabel& label(int i);
    void removeLabel(int i);
    void removeAllLabels();
    // 1-based index of the first label named `name` at or after `from`; 0 when none.
    int findLabel(const QString& name, int from = 1) const;

    // Markers "X" ("x") and "Y" ("y"); null for other names.
    ChartMarker* marker(const QString& name);

    // ---- batch and refresh ----
    // Nestable: every on needs an off; an off without an on is ignored. Ending the outermost
    // batch after changes asks for one repaint.
    void setBatch(bool on);
    bool isBatched() const { return batch_ > 0; }
    void refresh(); // recompute everything and repaint
    // Raises the last shown point of series s by n and draws only the added stretch onto the
    // cached image. True when that could not be done (no image yet, or the axes, the size or
    // the plot moved): the chart is then drawn whole at the next paint.
    bool appendShown(int s, int n);
    // A strip that scrolls: the lines are drawn on a layer of their own that starts on a whole
    // pixel, so that a move of the X axis by the same scale shifts the layer by whole pixel
    // columns and only the columns around changed points are drawn again, with the same pixels
    // as a whole drawing. Only for line charts of opaque solid pens without symbols (a dash
    // pattern runs on from a line's start, a translucent pen blends with what lies under it):
    // others are drawn whole. Off by default.
    void setScrollByColumns(bool on);
    bool scrollByColumns() const { return scrollByColumns_; }
    // The caller's word that, until the next picture, no line point with X from the axis
    // minimum to below x changes (its value, its X, whether it is shown); points left of the
    // view may. Lowered by each call (and by appendShown); forgotten after every picture and by
    // forgetKeptLines().
    void keepLinesBelow(double x);
    void forgetKeptLines();
    long long scrollCount() const { return scrollCount_; } // pictures scrolled instead of drawn whole

    // ---- geometry, conversions, hit tests ----
    void layout() const; // brings ranges, spacings and boxes up to date
    // Data to chart pixels; false when the value cannot be placed (hole, log of <= 0).
    bool dataToPixel(double x, double y, QPointF& out, AxisId yAxis = AxisId::Y) const;
    bool pixelToData(double px, double py, double& x, double& y, AxisId yAxis = AxisId::Y) const;
    bool pointToPixel(int s, int p, QPointF& out) const;
    HitResult hitTest(int px, int py) const;
    // focus 1 along the X axis only, 2 along the Y axis only, 3 both. Series firstSeries..lastSeries
    // (0 = last series) are searched; hidden and excluded ones never.
    NearestPoint nearestPoint(int px, int py, int focus, int firstSeries = 1, int lastSeries = 0) const;

    // Bars of a bar or stacked-bar chart as laid out (shown series only).
    struct BarBox {
        int series, point;
        QRectF rect;
        QPointF tip; // middle of the bar's value end
    };
    std::vector<BarBox> barBoxes() const;

    // ---- rendering ----
    const QImage& image() const; // the cached chart (without overlays), redrawn when stale
    // While a batch holds the redrawing: the last drawn image as it is (drawn only when there is
    // none of the current size yet); otherwise image().
    const QImage& heldImage() const;
    void render(QPainter& p) const; // the whole chart at size() onto any painter, overlays too
    void paintOverlays(QPainter& p) const;
    long long renderCount() const { return renderCount_; } // full redraws so far

    // ---- overlays (no series redraw) ----
    void setBand(const QRect& r); // rubber band, interior inverted
    void clearBand() { setBand(QRect()); }
    QRect band() const { return band_; }
    void setMarkLines(std::vector<OverlayStroke> lines);
    void setHoverLines(std::vector<OverlayStroke> lines);

    // ---- input, forwarded by the widget ----
    void mousePress(int button, int modifiers, int x, int y);
    void mouseMove(int buttons, int modifiers, int x, int y);
    void mouseRelease(int button, int modifiers, int x, int y);
    void mouseDoubleClick(int button, int modifiers, int x, int y);
    void mouseLeave(); // the pointer has left the control
    void keyPress(int key, int modifiers);
    void drop(const DropPayload& payload, int x, int y);

    // ---- action maps ----
    const std::vector<ActionMap>& actionMaps() const { return actionMaps_; }
    void addActionMap(int message, int modifier, int key, int action);
    void removeActionMap(int message, int modifier, int key);
    void removeAllActionMaps();
    int actionFor(int message, int modifier, int key) const; // 0 when unmapped
    // Runs a built-in action at a pixel, as a map would.
    void callAction(int action, int x, int y);
    bool isActionRunning() const { return actionRunning_; }

    // ---- appearance kept for the dialogs ----
    View3D view3D() const { return view3D_; }
    void setView3D(const View3D& v);
    BackgroundImage backgroundImage() const { return background_; }
    void setBackgroundImage(const BackgroundImage& b);
    // Picture of symbol shape 17; by default "image.bmp" in the program folder.
    static void setPictureSymbolFile(const QString& path);
    static QImage pictureSymbol();

    // Takes over every setting and all data of `other` (used by the state loader).
    void adoptState(Chart2D& other);

    // ---- internal notifications from the parts ----
    void touch(int dirty);
    void seriesChanged(ChartSeries* s, int dirty);
    // Marks the image for a redraw; the frame stays when only values changed.
    void touchValues(int dirty);
    // Values of points that are not drawn changed: only automatic ranges may follow them.
    void hiddenValuesChanged();
    void labelBatch(bool on) { setBatch(on); }
    // A label's own setting changed: its place is laid out again and only the labels it covers
    // are drawn again on the cached image.
    void labelTouched(const ChartLabel& l);

signals:
    void repaintNeeded();   // the cached image changed
    void overlayChanged();  // only overlays changed
    void clicked(int index);
    void doubleClicked(int index);
    void mouseDown(int index, int button, int modifiers, int x, int y);
    void mouseMoved(int index, int buttons, int modifiers, int x, int y);
    void mouseUp(int index, int button, int modifiers, int x, int y);
    void mouseLeft(int index);
    void dropped(int index, const chart::DropPayload& payload, int x, int y);
    void modifyStart(int index);
    void modifyEnd(int index);
    // The reset action gave the axes back the view they had before the first interactive change.
    void viewReset(int index);

private:
    friend class ChartRenderer;
    const ChartSeries* sharedX() const;
    void computeRanges() const;
    void computeLayout() const;
    void layoutLabels() const;
    // The pixels a label draws in the image (its box, its line to the point, their edges).
    QRect labelPaintRect(const ChartLabel& l) const;
    // Draws again only what changed labels cover; false when the image must be drawn whole.
    bool patchLabels() const;
    void notify(int dirty);
    // Position along the X axis / Y axis in pixels (horizontal or vertical by orientation).
    double xPos(double x) const;
    // The line below a horizontal X axis that each of its annotations stands on (0 the first),
    // in the order annotations() gives them: a label that would touch the one before it on a
    // line goes one line lower, so no two labels run together. Empty when every label fits the
    // first line (and for a rotated, vertical or polar axis).
    std::vector<int> stackXLabels() const;
    // Whether the renderer draws the lines on their own layer (a scrolling strip), worked out
    // again after any change of style or layout.
    bool linesOnOwnLayer() const;
    double yPos(double y, AxisId a = AxisId::Y) const;
    bool polarPixel(double x, double y, QPointF& out) const;
    // Where a label's line meets its point: data labels stand inside the plot (see
    // layoutLabels); false when the label has no place to stand.
    bool labelPoint(const ChartLabel& l, QPointF& at) const;
    // Centre and radius of a polar chart's circle.
    void polarCircle(double& cx, double& cy, double& radius) const;

    int index_;
    int chartType_ = Plot;
    DataLayout layoutKind_ = DataLayout::General;
    std::vector<std::unique_ptr<ChartSeries>> series_;
    mutable ChartSeries dummy_;
    std::unique_ptr<ChartAxis> axes_[3];
    bool swapped_ = false;
    int barOverlap_ = 0;
    int barWidth_ = 80;
    QSize size_{640, 480};
    int reservedBottom_ = 0;
    int borderWidth_ = 1;
    struct Inset { int value = 0; bool automatic = true; };
    Inset insets_[4];
    QColor controlBg_ = Qt::white, areaBg_ = Qt::white, areaFg_ = Qt::black, plotBg_ = Qt::white;
    bool visible_ = true;
    ChartTitle header_{this}, footer_{this};
    ChartLegend legend_{this};
    std::vector<std::unique_ptr<ChartLabel>> labels_;
    ChartLabel dummyLabel_;
    ChartMarker markerX_{this}, markerY_{this};

    int batch_ = 0;
    int pending_ = 0; // dirty bits gathered during a batch

    // Layout results.
    mutable bool rangesStale_ = true, layoutStale_ = true;
    mutable QRect areaRect_, plotRect_;
    mutable int effInsets_[4] = {0, 0, 0, 0};
    mutable std::vector<int> xLabelLines_; // stackXLabels() of the layout
    mutable int xLabelPitch_ = 0;          // pixels from one of those lines to the next
    // Cache.
    mutable QImage image_;
    mutable bool imageStale_ = true;
    mutable std::size_t imageKey_ = 0; // rangeKey() of the image
    std::size_t rangeKey() const;      // axes' ranges and the boxes, after layout()
    mutable long long renderCount_ = 0;
    // The lines' layer of a scrolling strip (see setScrollByColumns): what it was drawn for
    // (everything but the X origin and the points) and its X origin, a whole pixel.
    bool scrollByColumns_ = false;
    mutable std::optional<double> keptBelow_;
    mutable QImage lineLayer_;
    mutable std::size_t lineLayerKey_ = 0;
    mutable double lineLayerA0_ = 0;
    mutable long long scrollCount_ = 0;
    // Label-only changes: the image as it was before the labels went on (kept once a label
    // changed on its own), the painter's hints they were drawn with, and whether the labels'
    // places must be worked out again.
    mutable QImage labelBase_;
    mutable bool keepLabelBase_ = false, labelsStale_ = false, labelsLayoutStale_ = false;
    mutable QPainter::RenderHints labelHints_;
    // The frame (backgrounds, titles, grid, axes) of the last image, reused while nothing it
    // shows has changed; the axes' pixels inside the lines' clip are kept apart to go back on
    // top of the lines.
    unsigned long long frameRevision_ = 1; // every change but data writes and refresh
    mutable unsigned long long layoutGeneration_ = 0; // each layout worked out
    mutable unsigned long long layerCheckRevision_ = 0, layerCheckLayout_ = ~0ULL;
    mutable bool linesOnLayer_ = false;
    mutable QImage frame_;
    mutable std::size_t frameKey_ = 0;
    struct AxisPixels { int y, x0; std::vector<uint32_t> argb; };
    mutable std::vector<AxisPixels> frameAxisPixels_;
    // Overlays.
    QRect band_;
    std::vector<OverlayStroke> markLines_, hoverLines_;
    // Input state.
    int pressButton_ = 0;
    int buttonsDown_ = 0;
    // Actions.
    std::vector<ActionMap> actionMaps_;
    bool actionRunning_ = false;
    bool actionTouched_ = false; // a mapped action ran since the button went down
    QPoint actionStart_, actionLast_;
    struct AxisView { AutoValue mn, mx; };
    std::optional<std::array<AxisView, 3>> untransformed_;
    void saveUntransformed();
    void runMapped(int message, int modifier, int key, int x, int y);
    View3D view3D_;
    BackgroundImage background_;
    mutable QImage backgroundCache_;
    mutable QString backgroundCachePath_;
};

// Holds a chart's batch for a scope, released on every path.
class ChartBatch {
public:
    explicit ChartBatch(Chart2D& c) : c_(c) { c_.setBatch(true); }
    ~ChartBatch() { c_.setBatch(false); }
    ChartBatch(const ChartBatch&) = delete;
    ChartBatch& operator=(const ChartBatch&) = delete;

private:
    Chart2D& c_;
};

} // namespace chart
