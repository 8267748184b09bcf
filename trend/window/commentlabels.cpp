#include "trend/window/commentlabels.h"

#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"

#include <cmath>
#include <vector>

namespace commentlabels {

namespace {

chart::ChartFont fontNamed(const QString& name)
{
    chart::ChartFont f;
    if (!name.isEmpty())
        f.name = name;
    return f;
}

// Border codes of the roles: a bare mark, and a framed box.
constexpr int kBorderNone = 0, kBorderFrame = 4, kBorderTitle = 7;

} // namespace

QString RecordClockText(int32_t x, const etc::SampleTimeBase& time)
{
    QString date, timeText, label, plain, hour;
    etc::FormatSampleTime(x, time, date, timeText, label, plain, hour);
    const QChar sep = recorder::locale().timeSep;
    const QStringList parts = plain.split(sep);
    auto two = [](const QString& s) { return s.trimmed().rightJustified(2, u'0'); };
    if (parts.size() < 2)
        return plain;
    return two(parts[0]) + sep + two(parts[1]);
}

double CommentY(const chart::Chart2D& trend, int32_t y, bool hasMarks)
{
    if (hasMarks)
        return y;
    const chart::ChartAxis& ax = trend.axis(chart::AxisId::Y);
    return ((100.0 - y) * ax.min() + double(y) * ax.max()) / 100.0;
}

void AddCommentLabel(chart::Chart2D& trend, int32_t x, int32_t y, const QString& text, const CommentContext& ctx)
{
    AddCommentLabelAt(trend, x, CommentY(trend, y, ctx.hasMarks), text, ctx);
}

void AddCommentLabelAt(chart::Chart2D& trend, int32_t x, double Y, const QString& text, const CommentContext& ctx)
{
    const chart::ChartFont font = fontNamed(ctx.fontName);

    chart::ChartLabel& mark = trend.addLabel();
    mark.setBatch(true);
    mark.setName(kMarkName);
    // The downward triangle in every language: the fonts here all have it, and a letter "V" in
    // its place reads as the first letter of the comment.
    mark.setText(QString::fromUtf8("\u25BC"));
    mark.setBorderType(kBorderNone);
    mark.setBorderWidth(1);
    mark.setAnchor(chart::AnchorCenter);
    mark.setFont(font);
    mark.attachToData(x, Y);
    mark.setAttachPoint(x);
    mark.setRotation(1);
    mark.setBatch(false);

    chart::ChartLabel& message = trend.addLabel();
    message.setBatch(true);
    message.setName(kMessageName);
    message.setText(RecordClockText(x, ctx.time) + u' ' + text);
    message.setBorderType(kBorderFrame);
    message.setBorderWidth(1);
    message.setAnchor(chart::AnchorEast);
    message.setFont(font);
    message.attachToData(x, Y);
    message.setAttachPoint(x);
    message.setRotation(1);
    message.setBatch(false);
}

void FitMessageLabels(chart::Chart2D& trend)
{
    const QRect area = trend.chartAreaRect();
    const int right = area.left() + area.width();
    // Every box as laid out now, before any anchor changes.
    struct Box {
        int index;
        QRect box;
    };
    std::vector<Box> boxes;
    for (int i = 1; i <= trend.labelCount(); ++i) {
        const chart::ChartLabel& l = trend.label(i);
        if (l.name() == kMessageName)
            boxes.push_back({i, l.box()});
    }
    chart::ChartBatch batch(trend);
    for (const Box& b : boxes) {
        if (b.box.left() <= 0)
            continue; // not laid out
        chart::ChartLabel& l = trend.label(b.index);
        const int f = l.anchor() == chart::AnchorWest ? 2 : 1;
        l.setAnchor(b.box.left() + f * b.box.width() > right ? chart::AnchorWest : chart::AnchorEast);
    }
}

bool HasLabel(const chart::Chart2D& c, const QString& name)
{
    return c.findLabel(name) > 0;
}

void TitleLabelSet(chart::Chart2D& trend, const QString& fontName)
{
    chart::ChartLabel& l = trend.addLabel(kTitleName);
    chart::ChartFont font = fontNamed(fontName);
    l.setFont(font);
    l.setText(QString());
    l.setBorderType(kBorderTitle);
    l.setBorderWidth(2);
    l.setBackground(QColor(240, 255, 255));
    l.setShown(false); // shown once placed with a text
}

void PlaceTitleLabel(chart::Chart2D& trend, const TitlePlacement& p)
{
    if (!HasTitleLabel(trend))
        TitleLabelSet(trend, p.fontName);
    chart::ChartLabel& title = trend.label(trend.findLabel(kTitleName));
    // An empty title would draw as an empty frame.
    title.setShown(!title.text().isEmpty());
    const QRect area = trend.chartAreaRect();
    const chart::ChartAxis& time = trend.axis(chart::AxisId::X);
    const QRect plot = trend.plotRect();
    int x;
    if (trend.chartType() == chart::Polar)
        x = area.left() + title.box().width();
    else if (time.min() == time.max() && !trend.isSwapped() && plot.width() > 0)
        // One record shown stands in the middle of the plot, where the title would hide a value
        // at the top of its axis: the title goes to the middle of the plot's left half.
        x = plot.left() + int(std::nearbyint(plot.width() / 4.0));
    else
        x = int(std::nearbyint(trend.size().width() / 2.0));
    int y;
    if (p.multiScale)
        y = area.top() + int(std::nearbyint(p.titleHeight / 2.0));
    else
        y = area.top() + trend.plotInset(chart::Side::Top);
    title.attachToPixel(x, y);
}

} // namespace commentlabels
