// The trend window's layout: every control placed in twips by the panel position.
#include "trend/window/ui/frmScrollTime.h"

#include "platform/chart/chart2d.h"
#include "platform/twips.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/trendlayout.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcTrendWindow)

namespace {

constexpr double kScrollBarTwips = 255;
constexpr double kDateLabelWidth = 2600;

struct Twips {
    double px = 15, py = 15; // twips per pixel
    explicit Twips(const QWidget* w)
    {
        const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (s) {
            px = 1440.0 / s->logicalDotsPerInchX();
            py = 1440.0 / s->logicalDotsPerInchY();
        }
    }
    int x(double t) const { return int(std::nearbyint(t / px)); }
    int y(double t) const { return int(std::nearbyint(t / py)); }
    double tx(int pixels) const { return pixels * px; }
    double ty(int pixels) const { return pixels * py; }
};

struct LayoutAbandoned : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void checkRect(const QRectF& r)
{
    if (r.width() < 0 || r.height() < 0)
        throw LayoutAbandoned("window too small");
}

// The toolbar's buttons as the actions shown now place them. A toolbar lays its buttons out only
// when it next gets to it, so the places measured right after a change of the buttons shown
// would be those of the buttons shown before. A button moved or hidden from under a resting
// pointer would keep the look of a button under the pointer until the pointer came over it
// again: it loses that look.
void layOutButtons(QToolBar* bar)
{
    if (QLayout* l = bar->layout())
        l->activate();
    const QPoint at = QCursor::pos();
    for (QToolButton* b : bar->findChildren<QToolButton*>()) {
        if (!b->underMouse() || (b->isVisible() && b->rect().contains(b->mapFromGlobal(at))))
            continue;
        b->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(b, &leave);
        b->update();
    }
}

} // namespace

void frmScrollTime::Form_Resize()
{
    TrendWindowData& d = Data();
    if (d.InFormLoad == -1)
        return;
    chart::Chart2D& trend = TrendChart();
    chart::Chart2D& bars = BarChart();
    // Both charts and the readout grid repaint once for the whole pass.
    trend.setBatch(true);
    bars.setBatch(true);
    vaSpread2->setUpdatesEnabled(false);
    try {
        LayoutSteps();
        RespaceTimeLabels();
    } catch (const LayoutAbandoned& e) {
        qCDebug(lcTrendWindow, "layout abandoned: %s", e.what());
    } catch (const std::exception& e) {
        qCWarning(lcTrendWindow, "layout abandoned: %s", e.what());
    }
    // Finish: drawing resumes on every path.
    trend.setBatch(false);
    bars.setBatch(false);
    vaSpread2->setUpdatesEnabled(true);
    if (Hooks().MarkLineDraw)
        Hooks().MarkLineDraw(*this);
    if (d.MultiScaleTable.ScaleType == 2 && Hooks().RedrawMultiScale)
        Hooks().RedrawMultiScale(*this);
    if (Hooks().FitMessageLabels)
        Hooks().FitMessageLabels(*this);
}

void frmScrollTime::RespaceTimeLabels()
{
    // A size of the chart gives its own automatic label step, and the grid follows it: the
    // labels are made again at that step, as a load makes them. A spacing the user fixed, the
    // circular display's revolution and a window without records keep their labels.
    const TrendWindowData& d = Data();
    chart::Chart2D& trend = TrendChart();
    chart::ChartAxis& x = trend.axis(chart::AxisId::X);
    if (d.RecordCount <= 0 || !trend.isVisible() || trend.chartType() == chart::Polar || d.XLabelSpacing != 0
        || !x.labelSpacingAutomatic())
        return;
    X_AxisSet(1); // in the colour the user gave the labels
}

int frmScrollTime::BarChartFoot() const
{
    const int bar = BarGrpHscroll->isHidden() ? 0 : BarGrpHscroll->height();
    const QWidget* chart = Chart2D1[1];
    if (!chart)
        return bar;
    const int below = height() - chart->mapTo(this, QPoint(0, chart->height())).y();
    return std::max({0, bar, platform::twipsToPixels(kCaptureCutTwips) - below});
}

void frmScrollTime::LayoutSteps()
{
    TrendWindowData& d = Data();
    const Twips t(this);
    const double W = t.tx(Client->width());
    const double H = t.ty(Client->height());
    const double outerW = t.tx(frameGeometry().width());

    // Toolbars in their rows.
    const int tb1h = Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, Client->width(), tb1h);
    const int tb2h = Toolbar2->sizeHint().height();
    Toolbar2->setGeometry(0, tb1h, Client->width(), tb2h);
    const double tb1H = t.ty(tb1h), tb2Top = t.ty(tb1h), tb2H = t.ty(tb2h);

    if (Hooks().UpdateChartToolbar)
        Hooks().UpdateChartToolbar(*this);
    layOutButtons(Toolbar1);
    layOutButtons(Toolbar2);

    // Channel combo beside the chart toolbar's visible buttons.
    // Our toolbar spaces its buttons, so the last visible button's right edge counts when it
    // lies further right than the widths add up to.
    double sum = 0;
    int rightEdge = 0;
    for (int n = 1; n <= kToolbar2Buttons; ++n) {
        QAction* a = Toolbar2Button(n);
        if (!a->isVisible())
            continue;
        if (QWidget* b = Toolbar2->widgetForAction(a)) {
            sum = std::nearbyint(sum + t.tx(b->sizeHint().width()));
            if (b->isVisibleTo(Toolbar2))
                rightEdge = std::max(rightEdge, b->geometry().right() + 1);
        }
    }
    sum = std::max(sum, std::nearbyint(t.tx(rightEdge)));
    const double comboH = t.ty(Combo1->height());
    const double comboLeft = sum + 200;
    const double comboTop = tb1H + (tb2H - comboH) / 2;
    Combo1->setGeometry(t.x(comboLeft), t.y(comboTop), std::max(Combo1->sizeHint().width(), t.x(2400)),
                        Combo1->height());
    Combo1->raise();

    // Status line.
    const double statusTop = tb2Top + tb2H;
    Commentset->setGeometry(t.x(100), t.y(statusTop), t.x(outerW), Commentset->height());
    lblDateTemp->setGeometry(t.x(outerW - kDateLabelWidth - 100), t.y(statusTop), t.x(kDateLabelWidth),
                             lblDateTemp->height());
    lblDateTemp->raise();
    const double y0 = std::nearbyint(tb2Top + tb2H + t.ty(Commentset->height()));

    chart::Chart2D& trend = TrendChart();
    chart::Chart2D& bars = BarChart();
    const double S = t.ty(scrGraph->height());
    const int position = d.BarPanelPosition;
    const TrendLayout::PanelRects r = TrendLayout::ComputePanelRects(position, W, H, y0, S);
    checkRect(r.Trend);
    if (position >= 1 && position <= 4)
        ShowBarPanelContent();
    else {
        Chart2D1[1]->hide();
        vaSpread2->hide();
    }
    checkRect(r.Panel);

    auto apply = [&](QWidget* w, const QRectF& rt) {
        w->setGeometry(t.x(rt.left()), t.y(rt.top()), t.x(rt.width()), t.y(rt.height()));
    };
    apply(Chart2D1[0], r.Trend);
    trend.setSize(Chart2D1[0]->size());
    apply(Chart2D1[1], r.Panel);
    bars.setSize(Chart2D1[1]->size());
    QRectF grid = r.Panel;
    if (position == kBarPanelAbove)
        grid.setHeight(std::max(0.0, grid.height() - kScrollBarTwips));
    apply(vaSpread2, grid);

    // Time scroll bars.
    const bool circular = trend.chartType() == chart::Polar;
    const TrendLayout::ScrollBarVisibility vis = TrendLayout::TimeScrollBars(d, circular, trend.isSwapped());
    if (!vis.keep) {
        scrGraph->setVisible(vis.horizontal);
        VScroll1->setVisible(vis.vertical);
    }
    trend.layout();
    using chart::Side;
    const QRect area = trend.chartAreaRect();
    const double pl = trend.plotInset(Side::Left), pr = trend.plotInset(Side::Right);
    const double pt = trend.plotInset(Side::Top), pb = trend.plotInset(Side::Bottom);
    const double bw = trend.borderWidth();
    {
        const double top = position == kBarPanelBelow ? r.Trend.top() + r.Trend.height() : H - S;
        const double left = r.Trend.left() + t.px * pl;
        const double width = r.Trend.width() - t.px * (pl + pr);
        scrGraph->setGeometry(t.x(left), t.y(top), std::max(0, t.x(width)), scrGraph->height());
    }
    {
        const double top = r.Trend.top() + t.py * (area.top() + pt);
        const double height = t.py * (area.height() - pt - pb - bw);
        const double left = r.Trend.left() - 2 * t.tx(VScroll1->width()) + t.px * (area.left() + area.width() + bw);
        VScroll1->setGeometry(t.x(left), t.y(top), VScroll1->width(), std::max(0, t.y(height)));
    }
    scrGraph->raise();
    VScroll1->raise();

    // The bar chart's scroll bars.
    if (position < 1 || position > 4) {
        BarGrpHscroll->hide();
        BarGrpVscroll->hide();
        bars.setReservedBottom(0);
    } else {
        if (d.BarPanelKind != 0) {
            BarGrpHscroll->hide();
            BarGrpVscroll->hide();
        }
        // The horizontal bar lies over the foot of the bar chart, below its channel labels.
        bars.setReservedBottom(BarChartFoot());
        bars.layout();
        const QRect ba = bars.chartAreaRect();
        const double hH = t.ty(BarGrpHscroll->height());
        BarGrpHscroll->setGeometry(t.x(r.Panel.left() + t.px * ba.left()), t.y(r.Panel.top() + r.Panel.height() - hH),
                                   std::max(0, t.x(t.px * ba.width())), BarGrpHscroll->height());
        const double vW = t.tx(BarGrpVscroll->width());
        const double vTop = r.Panel.top() + t.py * bars.plotInset(Side::Top);
        const double vHeight = r.Panel.height() - t.py * (bars.plotInset(Side::Top) + bars.plotInset(Side::Bottom));
        BarGrpVscroll->setGeometry(t.x(r.Panel.left() + r.Panel.width() - vW), t.y(vTop), BarGrpVscroll->width(),
                                   std::max(0, t.y(vHeight)));
        BarGrpHscroll->raise();
        BarGrpVscroll->raise();
    }

    if (Hooks().PlaceTitleLabel)
        Hooks().PlaceTitleLabel(*this);
    d.PlotArea = TrendLayout::PlotAreaOf(trend);
}
