#pragma once
// Codes and small value types of the chart layer. The numeric codes are the ones stored in
// saved views and style files, so they stay numbers rather than becoming free enums.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace chart {

// A point whose X or Y holds this value is a hole: it is skipped and the line breaks there.
inline constexpr double Hole = 1e308;
inline bool isHole(double v) { return v >= Hole || v != v; }

// Kind of change the chart must react to (a bigger one implies the smaller ones).
// DirtyLabel: a chart label's own setting; only the labels it covers are drawn again.
enum Dirty : int { DirtyOverlay = 1, DirtyImage = 2, DirtyLayout = 4, DirtyData = 8, DirtyLabel = 16 };

// Chart type of a chart group.
enum ChartType : int { Plot = 1, Bar = 2, StackingBar = 4, Polar = 9 };

// Data layout: every series with its own X (general) or all series sharing the X of series 1.
enum class DataLayout : int { General = 0, Array = 1 };

// Display state of a series: hidden series still count in automatic ranges, excluded ones
// are data only (never drawn, never counted, never a hit target).
enum Display : int { Show = 1, Hide = 2, Exclude = 3 };

// Region codes of the hit test.
enum Region : int {
    InChartArea = -100, // plot area and axes
    InLegend = -99,
    InHeader = -98,
    InFooter = -97,
    Elsewhere = -96,
};

// Axes of the chart area.
enum class AxisId : int { X = 0, Y = 1, Y2 = 2 };

// Line pattern codes: 1 none, 2 solid, then dashed kinds.
enum LinePattern : int { LineNone = 1, LineSolid = 2, LineLongDash = 3, LineDotted = 4, LineShortDash = 5,
                         LineDashDot = 6, LineDashDotDot = 7 };

// Symbol shape codes: 1 none; 2..6 filled shapes; 10,11,14,15 hollow; 17 picture.
enum SymbolShape : int { SymbolNone = 1, SymbolDot = 2, SymbolBox = 3, SymbolTriangle = 4, SymbolDiamond = 5,
                         SymbolStar = 6, SymbolVertLine = 7, SymbolHorizLine = 8, SymbolCross = 9,
                         SymbolCircle = 10, SymbolSquare = 11, SymbolInvTriangle = 12, SymbolOpenInvTriangle = 13,
                         SymbolOpenTriangle = 14, SymbolOpenDiamond = 15, SymbolDiagCross = 16, SymbolPicture = 17 };

// Label anchor codes: where the text box stands relative to its attachment point.
enum LabelAnchor : int { AnchorEast = 1, AnchorWest = 2, AnchorNorth = 4, AnchorSouth = 8, AnchorCenter = 16,
                         AnchorNorthEast = 32, AnchorNorthWest = 64, AnchorSouthEast = 128, AnchorAuto = 256 };

// Legend anchor codes: the side of the control the legend stands on.
enum LegendAnchor : int { LegendEast = 1, LegendWest = 2, LegendNorthEast = 4, LegendNorth = 16, LegendSouth = 32 };

// Label attachment: chart pixels, data coordinates, or a data point (series, point).
enum AttachMethod : int { AttachPixel = 0, AttachDataCoord = 1, AttachDataIndex = 2 };

// Annotation method of an axis.
enum Annotation : int { AnnotateValues = 0, AnnotateValueLabels = 2 };

// Border type codes: 0 none; any other code a plain frame of the given width.
enum BorderType : int { BorderNone = 0 };

// Font description as the style dialogs and saved views keep it.
struct ChartFont {
    QString name = QStringLiteral("Sans Serif");
    double size = 8.0; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const ChartFont&) const = default;
    QFont toQFont() const;
};

// Line style of series, markers and grids.
struct LineStyle {
    int pattern = LineSolid;
    QColor color = Qt::black;
    int width = 1;
    bool operator==(const LineStyle&) const = default;
};

// Symbol style of series and points.
struct SymbolStyle {
    int shape = SymbolNone;
    QColor color = Qt::black;
    int size = 5;
    bool operator==(const SymbolStyle&) const = default;
};

// Number that is either fixed or computed by the chart; reading gives the effective value.
struct AutoValue {
    double value = 0.0;
    bool automatic = true;
    bool operator==(const AutoValue&) const = default;
};

Qt::PenStyle penStyleFor(int pattern);
// Lines of a text; CR LF, CR and LF all break.
QStringList textLines(const QString& text);

} // namespace chart
