#pragma once
// An axis of the chart area (X, Y or Y2). Minimum, maximum and the spacings are fixed or
// automatic; reading gives the effective value, computed at once from the current data.
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartprop.h"

#include <QChar>
#include <QFont>
#include <QString>
#include <functional>
#include <vector>

namespace chart {

class Chart2D;

// The line of a grid left to the chart's default.
inline const LineStyle DefaultGridLine{LineDotted, QColor(160, 160, 160), 1};

// The most labels the chart lays out beside an axis (room is made for these): a spacing that gives
// an axis more is one it cannot show.
inline constexpr int kMostAxisLabels = 400;

struct ValueLabel {
    double value = 0;
    QString text; // may hold CR LF for two lines; empty = tick without text
    QColor color = Qt::black;
    bool operator==(const ValueLabel&) const = default;
};

class ChartAxis {
public:
    ChartAxis(Chart2D* owner, AxisId id) : owner_(owner), id_(id) {}
    AxisId id() const { return id_; }

    // Effective values (automatic ones are computed on read).
    double min() const;
    double max() const;
    double labelSpacing() const;
    double tickSpacing() const;
    double gridSpacing() const;
    bool minAutomatic() const { return min_.automatic; }
    bool maxAutomatic() const { return max_.automatic; }
    bool labelSpacingAutomatic() const { return label_.automatic; }
    bool tickSpacingAutomatic() const { return tick_.automatic; }
    bool gridSpacingAutomatic() const { return grid_.automatic; }
    // Setting a value fixes it; setting automatic makes the chart compute it again.
    void setMin(double v) { set(min_, {v, false}, DirtyAll); }
    void setMax(double v) { set(max_, {v, false}, DirtyAll); }
    void setMinAutomatic(bool a) { set(min_, {min_.value, a}, DirtyAll); }
    void setMaxAutomatic(bool a) { set(max_, {max_.value, a}, DirtyAll); }
    void setLabelSpacing(double v) { set(label_, {v, false}, DirtyAll); }
    void setTickSpacing(double v) { set(tick_, {v, false}, DirtyAll); }
    void setGridSpacing(double v) { set(grid_, {v, false}, DirtyAll); }
    void setLabelSpacingAutomatic(bool a) { set(label_, {label_.value, a}, DirtyAll); }
    void setTickSpacingAutomatic(bool a) { set(tick_, {tick_.value, a}, DirtyAll); }
    void setGridSpacingAutomatic(bool a) { set(grid_, {grid_.value, a}, DirtyAll); }
    // Raw stored values (for state files and dialogs).
    AutoValue storedMin() const { return min_; }
    AutoValue storedMax() const { return max_; }
    AutoValue storedLabelSpacing() const { return label_; }
    AutoValue storedTickSpacing() const { return tick_; }
    AutoValue storedGridSpacing() const { return grid_; }
    void setStored(AutoValue mn, AutoValue mx, AutoValue lab, AutoValue tick, AutoValue grid);

    CHART_PROP(bool, isReversed, setReversed, DirtyAll) = false;
    CHART_PROP(bool, isLogarithmic, setLogarithmic, DirtyAll) = false;
    CHART_PROP(bool, isShown, setShown, DirtyAll) = true;
    CHART_PROP(bool, isPercent, setPercent, DirtyAll) = false; // 100-percent flag, kept for the dialogs
    CHART_PROP(int, annotationMethod, setAnnotationMethod, DirtyAll) = AnnotateValues;
    CHART_PROP(QString, numberFormat, setNumberFormat, DirtyAll); // empty = general; "0.0E+0" etc.
    CHART_PROP(int, formatKind, setFormatKind, DirtyAll) = 1;    // kept for the dialogs
    CHART_PROP(double, labelRotation, setLabelRotation, DirtyAll) = 0; // degrees
    CHART_PROP(ChartFont, font, setFont, DirtyAll);
    CHART_PROP(QString, title, setTitle, DirtyAll);
    CHART_PROP(ChartFont, titleFont, setTitleFont, DirtyAll);
    CHART_PROP(int, titleRotation, setTitleRotation, DirtyAll) = 0; // 0 auto, 1 horizontal, 2 vertical
    CHART_PROP(QColor, lineColor, setLineColor, DirtyAll) = QColor(Qt::black);
    CHART_PROP(int, lineWidth, setLineWidth, DirtyAll) = 1;
    CHART_PROP(int, tickLength, setTickLength, DirtyAll) = 4;
    CHART_PROP(int, origin, setOrigin, DirtyAll) = 0; // 0/2 at minimum, 1 at zero, 3 at maximum
    CHART_PROP(bool, gridShown, setGridShown, DirtyAll) = false;
    // The grid left to the chart's default: drawn at the label spacing in the default line,
    // whatever the on/off switch, style and spacing above hold.
    CHART_PROP(bool, gridDefault, setGridDefault, DirtyAll) = false;
    CHART_PROP(LineStyle, gridLine, setGridLine, DirtyAll) = LineStyle{LineDotted, QColor(160, 160, 160), 1};
    CHART_PROP(double, polarStart, setPolarStart, DirtyAll) = 90; // polar X: angle of X = 0, degrees
    CHART_PROP(bool, polarClockwise, setPolarClockwise, DirtyAll) = true;

public:
    // Value labels (annotation method 2).
    const std::vector<ValueLabel>& valueLabels() const { return valueLabels_; }
    int valueLabelCount() const { return int(valueLabels_.size()); }
    void addValueLabel(double value, const QString& text, const QColor& color = Qt::black);
    void removeAllValueLabels();
    bool removeValueLabel(double value); // the first label at exactly this value
    void setValueLabels(std::vector<ValueLabel> labels);

    // Label texts of the axis as drawn: (value, text) in ascending value, at most `cap`.
    std::vector<std::pair<double, QString>> annotations(int cap = 2000) const;
    QString formatValue(double v) const;
    // The values the axis's grid lines stand at (X and Y; none when its grid is off): the
    // multiples of the grid spacing (of the label spacing for the default grid), at most a
    // thousand; on a logarithmic axis its labels. The default grid of a value axis labelled from
    // a list (a channel's scale) stands at its labels, which keep a spacing of their own.
    std::vector<double> gridValues() const;
    // The font the axis's label texts are measured and drawn in: its font, with the digits and
    // signs of a font made for Japanese taken from a Latin font (see numberFont).
    QFont labelFont() const;

    // A time axis: each unit of the axis is `unitMs` milliseconds (one record), and the automatic
    // label spacing is a round time (1, 2, 5, 10, 15, 30 s or min, 1, 2, 3, 6, 12 h, days).
    // 0 (the default) keeps 1, 2 or 5 times a power of ten.
    void setTimeUnit(double unitMs) { set(timeUnitMs_, unitMs > 0 ? unitMs : 0.0, DirtyAll); }
    double timeUnit() const { return timeUnitMs_; }

private:
    friend class Chart2D;
    friend class ChartRenderer;
    static constexpr int DirtyAll = 8 | 4 | 2; // data ranges, layout, image
    template <class T> void set(T& field, const T& v, int dirty)
    {
        if (field == v)
            return;
        field = v;
        touched(dirty);
    }
    void touched(int dirty);

    Chart2D* owner_;
    AxisId id_;
    AutoValue min_{0, true}, max_{0, true}, label_{1, true}, tick_{1, true}, grid_{1, true};
    std::vector<ValueLabel> valueLabels_;
    double timeUnitMs_ = 0;
    // Computed by the chart.
    double effMin_ = 0, effMax_ = 1, effLabel_ = 0.2, effTick_ = 0.2, effGrid_ = 0.2;
};

// Spacing of 1, 2 or 5 times a power of ten, nearest above `raw`.
double niceStep(double raw);
// Spacing in units of `unitMs` milliseconds of the round time nearest above `raw` units that is a
// whole number of units: 1, 2, 5, 10, 15, 30 s or min, 1, 2, 3, 6, 12 h, 1, 2, 5, 10 ... days
// (below a second 1, 2, 5 times a power of ten ms); at least one unit.
double roundTimeStep(double raw, double unitMs);
// Number text by a format: empty/"General" = shortest that shows `step`; "0", "0.00",
// "#,##0.0", "0E+0", "0.00E+00", "0.0E-0", etc. The format is written with "." and ","; the
// text carries the decimal sign of decimalSign() (and "." between thousands when that sign is
// ",").
QString formatNumber(double v, const QString& format, double step = 0);
// The decimal sign of the numbers the charts write: what the registered source answers (the
// session's sign), "." while none is registered. A null source unregisters it.
void setDecimalSignSource(std::function<QChar()> source);
QChar decimalSign();
// `f` for number texts. A font made for Japanese that gives the period a digit's width (IPAGothic)
// draws it low and apart at a chart's small sizes ("1.5E+03" reads "1, 5E+03"): for such a font a
// Latin font of the system comes first, so digits, signs and the period come from it and every
// other character from `f`. Any other font is returned as it is.
QFont numberFont(const QFont& f);

} // namespace chart
