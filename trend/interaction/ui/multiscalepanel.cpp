#include "trend/interaction/ui/multiscalepanel.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace ScrollTM {

namespace {

using chart::Side;

// Paints a panel box from its drawing; a child of the box, found again by type.
class ScaleBox final : public QObject {
public:
    explicit ScaleBox(QWidget* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        // The boxes are light grey, as the window was designed; the panel draws on that.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        box->setPalette(pal);
        box->setAutoFillBackground(true);
    }
    ScaleDrawing drawing;
    bool hasDrawing = false;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == box_ && e->type() == QEvent::Paint && hasDrawing) {
            QPainter p(box_);
            paint(p);
        }
        return false;
    }

private:
    void paint(QPainter& p) const
    {
        const ScaleDrawing& d = drawing;
        const double W = box_->width(), H = box_->height();
        p.setPen(QPen(d.color, 1));
        p.setFont(d.font);
        const QFontMetricsF fm(d.font);
        if (!d.row) {
            // x 0..100 left to right, y 0..1000 bottom to top (top to bottom when reversed).
            auto X = [&](double x) { return x * (W - 1) / 100.0; };
            auto Y = [&](double y) { return (H - 1) - (d.reversed ? 1000 - y : y) * (H - 1) / 1000.0; };
            p.drawLine(QPointF(X(98), Y(0)), QPointF(X(98), Y(1000)));
            // The tick at the bottom edge sits just above it.
            auto tickY = [&](double pos) { return Y(!d.reversed ? (pos == 0 ? 2 : pos) : (pos >= 1000 ? 998 : pos)); };
            for (const multiscale::Tick& t : d.ticks)
                p.drawLine(QPointF(X(t.major ? 70 : 85), tickY(t.pos)), QPointF(X(100), tickY(t.pos)));
            // The end of the scale at the top edge: its last label, or its first when reversed.
            const size_t topLabel = d.reversed ? 0 : d.labels.size() - 1;
            for (size_t i = 0; i < d.labels.size(); ++i) {
                const multiscale::Label& l = d.labels[i];
                const double x = X(10);
                const double y = i == topLabel && d.labels.size() > 1
                                     ? fm.ascent()              // top on the top edge
                                     : tickY(l.pos) - fm.descent(); // bottom on the tick, clear of it
                // A label wider than the column up to its axis line is drawn narrower to fit.
                const double squeeze = multiscale::LabelSqueeze(fm.horizontalAdvance(l.text), X(98) - x - 1);
                p.save();
                p.translate(x, y);
                p.scale(squeeze, 1.0);
                p.drawText(QPointF(0, 0), l.text);
                p.restore();
            }
            // The note stands along the column, in the widest room between its labels.
            if (!d.note.isEmpty()) {
                const auto [from, to] = widestGap(d.labels);
                // Each label takes a line's height on either side of its tick.
                const double top = std::min(Y(from), Y(to)), bottom = std::max(Y(from), Y(to));
                const double length = bottom - top - 2 * fm.height();
                if (length > fm.height()) {
                    const QString text = fm.elidedText(d.note, Qt::ElideRight, length);
                    p.save();
                    p.translate(X(10) + fm.ascent(), (top + bottom) / 2 + fm.horizontalAdvance(text) / 2);
                    p.rotate(-90);
                    p.drawText(QPointF(0, 0), text);
                    p.restore();
                }
            }
        } else {
            // x 0..1000 left to right (right to left when reversed), y 0..100 bottom to top.
            auto X = [&](double x) { return (d.reversed ? 1000 - x : x) * (W - 1) / 1000.0; };
            auto Y = [&](double y) { return (H - 1) - y * (H - 1) / 100.0; };
            p.drawLine(QPointF(X(0), Y(2)), QPointF(X(1000), Y(2)));
            for (const multiscale::Tick& t : d.ticks) {
                // The tick at the right edge stands just inside it.
                const double x = !d.reversed ? (t.pos >= 1000 ? 999 : t.pos) : (t.pos <= 0 ? 1 : t.pos);
                p.drawLine(QPointF(X(x), Y(0)), QPointF(X(x), Y(t.major ? 30 : 15)));
            }
            const double top = Y(80) + fm.ascent();
            // The ends of the scale stand inside the row's edges: the first at the left, the last
            // at the right (the other way round when reversed).
            const size_t leftLabel = d.reversed ? d.labels.size() - 1 : 0;
            const size_t rightLabel = d.reversed ? 0 : d.labels.size() - 1;
            for (size_t i = 0; i < d.labels.size(); ++i) {
                const multiscale::Label& l = d.labels[i];
                const double w = fm.horizontalAdvance(l.text);
                double x = 0;
                if (i == leftLabel)
                    x = 2 * (W - 1) / 1000.0;
                else if (i == rightLabel)
                    x = (1000 - 2) * (W - 1) / 1000.0 - w;
                else
                    x = X(l.pos) - w / 2;
                p.drawText(QPointF(x, top), l.text);
            }
            if (!d.note.isEmpty()) {
                const auto [from, to] = widestGap(d.labels);
                const double gap = std::abs(X(to) - X(from));
                const QString text = fm.elidedText(d.note, Qt::ElideRight, std::max(0.0, gap - 2 * fm.averageCharWidth()));
                const double w = fm.horizontalAdvance(text);
                p.drawText(QPointF((X(from) + X(to)) / 2 - w / 2, top), text);
            }
        }
    }
    // The positions (0 .. 1000) of the two neighbouring labels with the most room between them.
    static std::pair<double, double> widestGap(const std::vector<multiscale::Label>& labels)
    {
        std::pair<double, double> gap{0, 1000};
        double widest = -1;
        for (size_t i = 0; i + 1 < labels.size(); ++i)
            if (labels[i + 1].pos - labels[i].pos > widest) {
                widest = labels[i + 1].pos - labels[i].pos;
                gap = {labels[i].pos, labels[i + 1].pos};
            }
        return gap;
    }
    QWidget* box_;
};

ScaleBox* boxOf(QWidget* w, bool make)
{
    if (!w)
        return nullptr;
    for (QObject* c : w->children())
        if (auto* b = dynamic_cast<ScaleBox*>(c))
            return b;
    return make ? new ScaleBox(w) : nullptr;
}

void clearBox(QWidget* w)
{
    if (ScaleBox* b = boxOf(w, false))
        b->hasDrawing = false;
    if (w) {
        w->setToolTip(QString());
        w->update();
    }
}

struct Tpp {
    double x = 15, y = 15;
    explicit Tpp(const QWidget* w)
    {
        const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (s) {
            x = 1440.0 / s->logicalDotsPerInchX();
            y = 1440.0 / s->logicalDotsPerInchY();
        }
    }
};

constexpr int kColumnPoints = 6, kRowPoints = 7; // the labels' sizes
// "Span too narrow for the digits of its values"
constexpr int kTextSpanTooNarrow = 3351;

QFont panelFont(int points)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setBold(true);
    font.setItalic(false);
    font.setPointSize(points);
    return font;
}

QChar sep() { return recorder::locale().decimalSep; }

// The labels of an entry's column, with the decimals of the entry's pen when it shows plain
// numbers (an exponent pen's decimals are its mantissa's, which its scale texts write).
multiscale::ColumnLabels labelsOf(const TrendWindowData& d, int entry)
{
    const size_t i = size_t(std::clamp(entry, 1, kMultiScaleEntries));
    return multiscale::LabelsOfColumn(d.MultiScaleTable.Entries[i], sep(), multiscale::LabelDecimalsOf(d.PenSettings, entry));
}

// The width of the scale columns in pixels: room for the widest label of the columns shown.
int columnWidth(frmScrollTime& f, const Tpp& tpp)
{
    const QFontMetricsF fm(panelFont(kColumnPoints));
    double widest = 0;
    for (int entry : multiscale::ShownEntries(f.Data().MultiScaleTable))
        for (const multiscale::Label& l : labelsOf(f.Data(), entry).labels)
            widest = std::max(widest, fm.horizontalAdvance(l.text));
    return multiscale::ColumnWidth(widest, tpp.x);
}

void drawBox(frmScrollTime& f, int k, int entry, bool row)
{
    QWidget* box = f.Picture1[size_t(k - 1)];
    ScaleBox* b = boxOf(box, true);
    const MultiScaleEntry& e = f.Data().MultiScaleTable.Entries[size_t(std::clamp(entry, 1, kMultiScaleEntries))];
    b->drawing.row = row;
    b->drawing.entry = entry;
    b->drawing.color = ColorOfCode(f.Data().YAxisColor);
    b->drawing.font = panelFont(row ? kRowPoints : kColumnPoints);
    b->drawing.ticks = multiscale::ScaleTicks(e.Divisions, e.SubDivisions);
    multiscale::ColumnLabels labels = labelsOf(f.Data(), entry);
    b->drawing.labels = std::move(labels.labels);
    b->drawing.note = labels.tooNarrow ? Common::GetLangText(kTextSpanTooNarrow) : QString();
    b->drawing.reversed = f.TrendChart().axis(chart::AxisId::Y).isReversed();
    b->hasDrawing = true;
    box->setToolTip(b->drawing.note);
    box->raise();
    box->update();
}

void drawColumns(frmScrollTime& f, const std::vector<int>& list, bool swapped)
{
    const int n = int(list.size());
    for (int k = 1; k <= n; ++k) {
        if (swapped)
            MultiScaleRowDraw(f, int16_t(k), int16_t(list[size_t(k - 1)]), int16_t(n));
        else
            MultiScaleColumnDraw(f, int16_t(k), int16_t(list[size_t(k - 1)]), int16_t(n));
    }
}

} // namespace

const ScaleDrawing* ScaleDrawingOf(const QWidget* box)
{
    const ScaleBox* b = boxOf(const_cast<QWidget*>(box), false);
    return b && b->hasDrawing ? &b->drawing : nullptr;
}

void MultiScaleDisp(frmScrollTime& f, int16_t mType)
{
    TrendWindowData& d = f.Data();
    for (QWidget* p : f.Picture1) {
        p->hide();
        clearBox(p);
    }
    const std::vector<int> list = multiscale::ColumnList(d.MultiScaleTable, d.PenSettings, d.LoadIdle == -1);
    const int n = int(list.size());
    const bool swapped = mType != 0;
    const Tpp tpp(&f);
    chart::Chart2D& trend = f.TrendChart();
    {
        chart::ChartBatch batch(trend);
        const Side side = swapped ? Side::Top : Side::Left;
        trend.setPlotInset(side, multiscale::kInsetBase);
        trend.setPlotInset(side, multiscale::PlotInset(n, swapped ? tpp.y : tpp.x, swapped, swapped ? 0 : columnWidth(f, tpp)));
        // The panel stands in for the Y axis: its line (and with it its ticks) takes the chart
        // area's colour; the colour it had is the panel's.
        chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
        const QColor bg = trend.chartAreaBackground();
        if (y.lineColor() != bg) {
            d.YAxisColor = ColorCode(y.lineColor());
            y.setLineColor(bg);
        }
        const int title = trend.findLabel(QStringLiteral("Title"));
        d.FileEvents.TitleHeight = title > 0 ? trend.label(title).box().height() : 0;
    }
    for (int k = 1; k <= n; ++k)
        f.Picture1[size_t(k - 1)]->show();
    drawColumns(f, list, swapped);
}

void MultiScaleRedraw(frmScrollTime& f, int16_t swapped)
{
    TrendWindowData& d = f.Data();
    const std::vector<int> list = multiscale::ShownEntries(d.MultiScaleTable);
    const chart::Chart2D& trend = f.TrendChart();
    const Tpp tpp(&f);
    const bool sw = swapped != 0;
    const Side side = sw ? Side::Top : Side::Left;
    // A lay-out of the window (display mode, scale type) may have put the insets back; then
    // the panel lays itself out again rather than drawing over the Y axis.
    if (!list.empty()
        && (trend.plotInsetAutomatic(side)
            || trend.storedPlotInset(side)
                   != multiscale::PlotInset(int(list.size()), sw ? tpp.y : tpp.x, sw, sw ? 0 : columnWidth(f, tpp)))) {
        MultiScaleDisp(f, swapped);
        return;
    }
    for (size_t k = 0; k < list.size(); ++k) {
        clearBox(f.Picture1[k]);
        f.Picture1[k]->show();
    }
    drawColumns(f, list, sw);
}

void MultiScaleColumnDraw(frmScrollTime& f, int16_t k, int16_t entry, int16_t n)
{
    if (k < 1 || k > multiscale::kColumns)
        return;
    const chart::Chart2D& trend = f.TrendChart();
    const QWidget* cw = f.Chart2D1[0];
    const Tpp tpp(&f);
    const QRect A = trend.chartAreaRect();
    const int width = columnWidth(f, tpp);
    const int left = cw->x() + A.left() + trend.plotInset(Side::Left) + 1 - (n - k + 1) * width;
    const int top = cw->y() + A.top() + trend.plotInset(Side::Top) + 1;
    const int height = A.height() - trend.plotInset(Side::Bottom) - trend.plotInset(Side::Top) - trend.borderWidth() - 2;
    f.Picture1[size_t(k - 1)]->setGeometry(left, top, width, std::max(1, height));
    drawBox(f, k, entry, false);
}

void MultiScaleRowDraw(frmScrollTime& f, int16_t k, int16_t entry, int16_t n)
{
    if (k < 1 || k > multiscale::kColumns)
        return;
    const chart::Chart2D& trend = f.TrendChart();
    const QWidget* cw = f.Chart2D1[0];
    const Tpp tpp(&f);
    const QRect A = trend.chartAreaRect();
    const int rowStep = int(std::nearbyint(multiscale::kRowHeightTwips / tpp.y));
    const int top = cw->y() + A.top() + trend.plotInset(Side::Top) + 2 - (n - k + 1) * rowStep;
    const int left = cw->x() + A.left() + trend.plotInset(Side::Left) + 1;
    const int width = A.width() - trend.plotInset(Side::Left) - trend.plotInset(Side::Right) - trend.borderWidth() - 2;
    f.Picture1[size_t(k - 1)]->setGeometry(left, top, std::max(1, width), 30);
    drawBox(f, k, entry, true);
}

void MultiScaleRestore(frmScrollTime& f, const MultiScaleBackupRecord& backup)
{
    multiscale::MultiScaleRestore(f.Data().MultiScaleTable, backup, sep());
}

void InstallSeriesSteps()
{
    TrendWindowHooks& h = frmScrollTime::Hooks();
    h.RefreshAlarmMarks = [](frmScrollTime& f) { etc::RefreshAlarmMarks(f, 0); };
    h.RedrawMultiScale = [](frmScrollTime& f) { MultiScaleRedraw(f, f.TrendChart().isSwapped() ? 1 : 0); };
    chartsetup::SetupWindowHooks& s = chartsetup::WindowHooks();
    s.RefreshAlarmMarks = [](frmScrollTime& f) { etc::RefreshAlarmMarks(f, 0); };
    s.MultiScaleDisp = [](frmScrollTime& f, int16_t swapped) { MultiScaleDisp(f, swapped); };
}

} // namespace ScrollTM
