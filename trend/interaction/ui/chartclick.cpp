// Clicks on a trend window's charts: the title regions open the title dialogs through the chart
// command dispatcher, a click on the plot in cursor mode places cursor A or B on the nearest
// record; the double-click flag, the pointer position the click uses and the busy flag of the
// chart's own action.
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/chartmouse.h"

#include "common/ui/frmSplash.h"
#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QTimer>
#include <cmath>
#include <exception>

namespace ScrollTM {

namespace {

// Points in one revolution of the circular display: it turns a revolution number and a point
// within it into a position in the whole file.
constexpr int kRevolution = 360;
constexpr int kTrendTitleCommand = 14;
constexpr int kBarTitleCommand = 20;

// The hook is looked up at the moment of the call, and with none installed the command is dropped
// silently.
void runChartCommand(frmScrollTime& f, int command)
{
    if (const auto& h = frmScrollTime::Hooks().ExecChartCommand)
        h(f, command);
}

bool titleRegion(int region) { return region == chart::InHeader || region == chart::InFooter; }

// Snaps the line of cursor A or B to the record nearest the stored pointer position, then passes
// that record on to the readout, the calculated lines and the bars. Nothing is changed until a
// point has been found.
void placeCursor(frmScrollTime& f, const chart::HitResult& hit)
{
    TrendWindowData& d = f.Data();
    chart::Chart2D& trend = f.TrendChart();
    chart::ChartBatch batch(trend);
    if (chart::isHole(hit.x))
        return;
    const int n = d.ChannelCount;
    // Only the shown channel series: the cursor and calculated lines are no records.
    const chart::NearestPoint np = trend.nearestPoint(d.PointerX, d.PointerY, 1, 1, n);
    if (np.series < 1 || np.point < 1)
        return;
    // A has precedence: B is placed when mode A is off, even if both modes are on.
    const int c = d.CursorModeA == -1 ? 1 : 2;
    // The cursor lines follow the channel series directly: with 4 channels, A is series 5 and B is
    // series 6. That is also why the search above stops at n.
    chart::ChartSeries& line = trend.series(n + c);
    const chart::ChartAxis& x = trend.axis(chart::AxisId::X);
    const chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    // The X comes from the record found, not from the pointer, so the line stands exactly on a
    // record.
    const double px = trend.x(np.series, np.point);
    int32_t position = np.point;
    // X is the angle here, so a line at one angle runs from the Y minimum out to the Y maximum.
    // Other chart types get a vertical line across the Y range.
    if (trend.chartType() == chart::Polar) {
        line.setX(1, x.min());
        line.setY(1, y.min());
        line.setX(2, px);
        line.setY(2, y.max());
        // The nearest point counts within the revolution shown: revolution 3, point 10 gives (3 -
        // 1) * 360 + 10 = 730. A CurrentTurn below 1 counts as the first revolution.
        position = (std::max(1, d.CurrentTurn) - 1) * kRevolution + np.point;
    } else {
        line.setX(1, px);
        line.setX(2, px);
        line.setY(1, y.min());
        line.setY(2, y.max());
    }
    line.setDisplay(chart::Show);
    // Stored before the steps below, because the recalculation reads both cursor positions from
    // MarkerPos.
    d.MarkerPos[size_t(c)] = position;
    MarkABset(f, int16_t(c), position);
    if (d.MarkerAutoCalc == -1 && d.CalcLineSetting[2] != 0) {
        const int16_t w = f.WindowNo();
        etc::ShowBusyWindow(-1, w, 0, 0);
        // A span needs both cursors; a position of 0 or less counts as not placed. The calculated
        // lines are updated either way.
        if (d.MarkerViewOpen == 0 && d.MarkerPos[1] > 0 && d.MarkerPos[2] > 0)
            etc::CopySpanSeries(d, trend, d.MarkerPos[1], d.MarkerPos[2]);
        etc::UpdateCalcLines(d, trend);
        etc::ShowBusyWindow(0, w, 0, 0);
    }
    SetBarValues(f, int16_t(c), np.series, position);
}

} // namespace

// Index 1 is the bar chart, any other the trend chart. The click signal carries no coordinates, so
// the hit test uses the pointer position kept in the window's data.
void ChartClick(frmScrollTime& f, int index)
{
    TrendWindowData& d = f.Data();
    if (d.ChartActionBusy == -1 || d.ActionToolActive == -1)
        return;
    try {
        chart::Chart2D& clicked = index == 1 ? f.BarChart() : f.TrendChart();
        const chart::HitResult hit = clicked.hitTest(d.PointerX, d.PointerY);
        if (index == 1) {
            if (titleRegion(hit.region))
                runChartCommand(f, kBarTitleCommand);
        } else if (titleRegion(hit.region)) {
            runChartCommand(f, kTrendTitleCommand);
            return;
        } else {
            // The chart's area code covers the axes too: a cursor goes only where the hit test
            // finds values (the plot with its edge rows, where the axis limits are drawn).
            const bool onPlot = hit.region == chart::InChartArea && !chart::isHole(hit.x);
            if (onPlot && (d.CursorModeA == -1 || d.CursorModeB == -1))
                placeCursor(f, hit);
        }
        f.TrendChart().refresh();
    } catch (const std::exception&) {
        // A placement that fails leaves the cursors as they were; the batch has ended.
    }
}

// Attaches the dropped text to the nearest data point as a label named "Dropped". A drop too far
// from any point, or outside the chart area, does nothing.
void ChartDrop(frmScrollTime& f, int index, const chart::DropPayload& payload, int x, int y)
{
    TrendWindowData& d = f.Data();
    if (d.ChartActionBusy == -1 || d.ActionToolActive == -1)
        return;
    chart::Chart2D& c = index == 1 ? f.BarChart() : f.TrendChart();
    // Only the shown channel series carry records (not the cursor or calculated lines).
    const int last = index == 1 ? c.seriesCount() : std::min<int>(d.ChannelCount, c.seriesCount());
    if (last < 1)
        return;
    const chart::NearestPoint np = c.nearestPoint(x, y, 3, 1, last);
    // Written as a negated comparison so that a distance that is not a number is turned away too.
    if (np.region != chart::InChartArea || np.series < 1 || np.point < 1 || !(np.distance < 100))
        return;
    bool found = false;
    // Several labels may share this name, so the search resumes behind the last hit until
    // findLabel gives 0; series and point decide which one matches.
    for (int i = c.findLabel(QStringLiteral("Dropped")); i > 0; i = c.findLabel(QStringLiteral("Dropped"), i + 1)) {
        chart::ChartLabel& l = c.label(i);
        if (l.attachMethod() == chart::AttachDataIndex && l.attachSeries() == np.series && l.attachPoint() == np.point) {
            l.setText(payload.text);
            found = true;
        }
    }
    // A point that already carries such a label gets no second one.
    if (found)
        return;
    // The record's time: in circular display the point of the revolution shown.
    int64_t sample = np.point - 1;
    // Samples count from 0, unlike points: revolution 2, point 11 gives 10 + 360 = 370.
    if (c.chartType() == chart::Polar)
        sample += int64_t(std::max(1, d.CurrentTurn) - 1) * kRevolution;
    const double ms = double(d.StartMsec) + double(sample) * double(d.SampleInterval);
    // The day fraction of the start time is rounded to whole seconds, and the remainder wraps past
    // midnight: a start at 23:59:30 plus 45000 ms gives 86370 + 45 = 86415, which becomes 15,
    // shown as 00:00.
    const int64_t secondsOfDay = (int64_t(std::llround((d.StartTime - std::floor(d.StartTime)) * 86400.0)) + int64_t(ms / 1000.0)) % 86400;
    const QChar ts = recorder::locale().timeSep;
    const QString hhnn = QStringLiteral("%1").arg(secondsOfDay / 3600, 2, 10, QLatin1Char('0')) + ts
                         + QStringLiteral("%1").arg(secondsOfDay / 60 % 60, 2, 10, QLatin1Char('0'));
    chart::ChartBatch batch(c);
    chart::ChartLabel& l = c.addLabel(QStringLiteral("Dropped"));
    l.setFont(payload.font);
    l.setForeground(payload.foreground);
    l.setBackground(payload.transparent ? QColor(Qt::transparent) : payload.background);
    // Series and point set here are what the search above compares on a later drop.
    l.setAttachMethod(chart::AttachDataIndex);
    l.setAttachSeries(np.series);
    l.setAttachPoint(np.point);
    l.setAnchor(chart::AnchorAuto);
    l.setOffset(20);
    l.setConnected(true);
    l.setBorderType(chart::BorderNone);
    l.setText(hhnn + u' ' + payload.text);
}

// Call once per window: a second call would connect the handlers again and run them twice per
// event. The window is the context object, so Qt ends the connections when it is destroyed.
void ConnectChartEvents(frmScrollTime& f)
{
    if (f.Timer1)
        QObject::connect(f.Timer1, &QTimer::timeout, &f, [&f] { HoverTimerTick(f); });
    for (chart::ChartWidget* w : f.Chart2D1) {
        if (!w)
            continue;
        chart::Chart2D* c = &w->chart();
        QObject::connect(c, &chart::Chart2D::mouseMoved, &f, [&f](int index, int buttons, int, int x, int y) {
            ChartMouseMove(f, index, buttons, x, y);
        });
        QObject::connect(c, &chart::Chart2D::mouseDown, &f, [&f](int index, int button, int, int x, int y) {
            ChartMouseDown(f, index, button, x, y);
        });
        QObject::connect(c, &chart::Chart2D::mouseUp, &f, [&f](int index, int button, int, int x, int y) {
            ChartMouseUp(f, index, button, x, y);
        });
        QObject::connect(c, &chart::Chart2D::mouseLeft, &f, [&f](int index) { ChartMouseLeave(f, index); });
        QObject::connect(c, &chart::Chart2D::dropped, &f, [&f](int index, const chart::DropPayload& p, int x, int y) {
            ChartDrop(f, index, p, x, y);
        });
        QObject::connect(c, &chart::Chart2D::clicked, &f, [&f](int index) { ChartClick(f, index); });
        QObject::connect(c, &chart::Chart2D::doubleClicked, &f, [&f](int) { f.Data().ChartDoubleClicked = -1; });
        // While this flag is -1, ChartClick and ChartDrop return at once, so the chart's own
        // action places no cursor or label.
        QObject::connect(c, &chart::Chart2D::modifyStart, &f, [&f](int) { f.Data().ChartActionBusy = -1; });
        QObject::connect(c, &chart::Chart2D::modifyEnd, &f, [&f](int index) { ChartActionEnd(f, index); });
        QObject::connect(c, &chart::Chart2D::viewReset, &f, [&f](int index) { ChartViewReset(f, index); });
    }
}

} // namespace ScrollTM
