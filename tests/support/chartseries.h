#pragma once
// Chart series for the chart tests.
#include "platform/chart/chart2d.h"

#include <algorithm>
#include <vector>

namespace testsupport {

// Series `series` of chart c (added when missing) with implicit X and the Y values `ys`.
inline void fillSeries(chart::Chart2D& c, int series, const std::vector<double>& ys)
{
    c.setSeriesCount(std::max(c.seriesCount(), series));
    chart::ChartSeries& s = c.series(series);
    s.setImplicitX(true);
    s.setPointCount(0);
    s.setYValues(ys.data(), int(ys.size()));
}

// Values read from elsewhere, as the window's channel series read its record store.
class VectorSource : public chart::SeriesSource {
public:
    explicit VectorSource(std::vector<double> v) : v_(std::move(v)) {}
    int size() const override { return int(v_.size()); }
    double at(int i) const override { return v_[size_t(i)]; }

private:
    std::vector<double> v_;
};

// A label dropped on point `point` of series `series` (attached to that data index) with `text`
// in `color`, as the label tools drop it under `name`; its index.
inline int addDroppedLabel(chart::Chart2D& c, const QString& name, int series, int point, const QString& text,
                           const QColor& color)
{
    chart::ChartLabel& l = c.addLabel(name);
    l.setAttachMethod(chart::AttachDataIndex);
    l.setAttachSeries(series);
    l.setAttachPoint(point);
    l.setText(text);
    l.setForeground(color);
    return c.labelCount();
}

// Chart c at 300 x 200 with one series of three points at 50 (Y from 0 to 100) drawn as picture
// symbols of `color` only, no line.
inline void pictureSymbolChart(chart::Chart2D& c, const QColor& color)
{
    c.setSize({300, 200});
    fillSeries(c, 1, {50, 50, 50});
    c.series(1).setLine({chart::LineNone, color, 1});
    c.series(1).setSymbol({chart::SymbolPicture, color, 5});
    c.axis(chart::AxisId::Y).setMin(0);
    c.axis(chart::AxisId::Y).setMax(100);
}

// The indexes of chart c's labels named `name`, in order.
inline std::vector<int> labelsNamed(chart::Chart2D& c, const QString& name)
{
    std::vector<int> out;
    for (int i = 1; i <= c.labelCount(); ++i)
        if (c.label(i).name() == name)
            out.push_back(i);
    return out;
}

} // namespace testsupport
