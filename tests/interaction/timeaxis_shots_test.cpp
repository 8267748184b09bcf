// Time labels as the user sees them: a trend of 10 channels over 100 hours at full view and
// after zooming into a range across midnight. The labels must not overlap; the pictures go to
// $TERVO_SHOT_DIR when it is set.
#include "platform/oadate.h"
#include "platform/ui/chart/chartwidget.h"
#include "recorder/recorderenv.h"
#include "trend/interaction/ui/timeaxiscontrols.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

using namespace trend;

namespace {

// The members are declared so that teardown runs in a usable order. They are destroyed in reverse,
// so controls goes before the range it refers to, the range before the state it works on, and
// window last, taking its child widgets with it. The raw pointers need no delete for that reason.
struct TrendDemo {
    QWidget window;
    QToolBar* tools = new QToolBar(&window);
    QAction* back = tools->addAction(QStringLiteral("Zoom back"));
    QAction* reset = tools->addAction(QStringLiteral("Zoom reset"));
    chart::ChartWidget* chartWidget = new chart::ChartWidget(0, &window);
    QScrollBar* bar = new QScrollBar(Qt::Horizontal, &window);
    TimeAxisState st;
    TimeWindowInputs in;
    std::unique_ptr<TimeRange> range;
    std::unique_ptr<TimeAxisControls> controls;

    TrendDemo(int32_t records, int32_t intervalMs)
    {
        recorder::setLocale({});
        window.resize(960, 560);
        auto* lay = new QVBoxLayout(&window);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        lay->addWidget(tools);
        lay->addWidget(chartWidget, 1);
        lay->addWidget(bar);
        chart::Chart2D& c = chartWidget->chart();
        {
            // The batch lives only in this block, so it has ended before the range below starts
            // working on the same chart.
            chart::ChartBatch b(c);
            c.setSeriesCount(10);
            std::vector<double> ys(records);
            const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan,
                                      Qt::darkYellow, Qt::black, Qt::darkRed, Qt::darkBlue, Qt::gray};
            for (int s = 1; s <= 10; ++s) {
                // The curves sit 8 units apart and each swings at most 5 + 2 = 7 around its own
                // level. Series 1 stays within 1 to 15 and series 10 within 73 to 87, so all ten
                // fit the 0 to 100 passed to ShowWholeFile.
                for (int i = 0; i < records; ++i)
                    ys[i] = s * 8 + 5 * std::sin(i / 2000.0 + s) + 2 * std::sin(i / 97.0 * s);
                c.series(s).setImplicitX(true);
                c.series(s).setYValues(ys.data(), records);
                c.series(s).setLine({chart::LineSolid, colours[s - 1], 1});
            }
        }
        double start = 0;
        platform::oaFromParts(2026, 12, 12, 8, 0, 0, start);
        in.RecordCount = records;
        in.ScrollScale = ScrollScaleFor(records);
        in.Time = {intervalMs, start, 0};
        TimeRangeHooks h;
        h.Inputs = [this] { return in; };
        h.LangText = [](int n) { return n == 90 ? QStringLiteral("-") : QString(); };
        h.PlaceTitleLabel = [this] {
            chart::Chart2D& c = chartWidget->chart();
            const int t = c.findLabel(QStringLiteral("Title"));
            if (t)
                c.label(t).attachToPixel(c.size().width() / 2, c.chartAreaRect().top() + c.plotInset(chart::Side::Top));
        };
        // The range has to exist before the controls can be built on it, so controls is still null
        // for any call that comes in between.
        h.ControlsChanged = [this] {
            if (controls)
                controls->sync();
        };
        range = std::make_unique<TimeRange>(st, c, h);
        controls = std::make_unique<TimeAxisControls>(*range, bar, nullptr, back, reset);
        window.show();
        // The scroll limits and the axis set-up come before the first full view, so ShowWholeFile
        // starts from a filled state.
        st.scrGraph.Min = 1;
        st.scrGraph.Max = in.ScrollScale;
        range->X_AxisSet(0);
        range->ShowWholeFile(0, 100);
    }

    void shoot(const char* name)
    {
        const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        window.grab().save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    }

    // Horizontal extents of the drawn labels, left to right.
    void expectReadableLabels()
    {
        chart::Chart2D& c = chartWidget->chart();
        const chart::ChartAxis& ax = c.axis(chart::AxisId::X);
        const QFontMetrics fm(ax.font().toQFont());
        double lastRight = -1e9;
        int drawn = 0;
        for (const auto& [v, text] : ax.annotations()) {
            if (text.isEmpty())
                continue;
            QPointF px;
            ASSERT_TRUE(c.dataToPixel(v, c.axis(chart::AxisId::Y).min(), px));
            int w = 0;
            for (const QString& l : chart::textLines(text))
                w = std::max(w, fm.horizontalAdvance(l));
            EXPECT_GT(px.x() - w / 2.0, lastRight + 4) << "label " << text.toStdString() << " overlaps";
            lastRight = px.x() + w / 2.0;
            ++drawn;
        }
        // Without this count an axis with no labels at all would pass, since the loop would
        // compare nothing.
        EXPECT_GE(drawn, 3);
    }
};

} // namespace

TEST(TimeAxisPictures, ReadableLabelsAtFullViewAndAfterAZoom)
{
    TrendDemo demo(360000, 1000);
    demo.expectReadableLabels();
    demo.shoot("time-axis-full-view");

    // Zoom into 20:00 .. 04:00 across midnight: the labels beside the change carry the date.
    demo.range->PushZoom(43201, 72000, 0, 100);
    // Records count from 1, one per second from 08:00. Record 43201 is 43200 seconds in, which is
    // 20:00, and record 72000 falls at 03:59:59 the next day.
    demo.expectReadableLabels();
    bool dated = false;
    for (const auto& l : demo.chartWidget->chart().axis(chart::AxisId::X).valueLabels())
        dated = dated || l.text.startsWith(QStringLiteral("12/13\r\n"));
    EXPECT_TRUE(dated);
    EXPECT_TRUE(demo.bar->isVisible());
    demo.shoot("time-axis-zoomed-midnight");

    // A narrow zoom: one minute of one-second records.
    demo.range->PushZoom(57541, 57600, 0, 100);
    // Record 57541 lies 57540 seconds after 08:00, at 23:59:00, so this span is the last minute
    // before midnight. It is pushed on top of the previous zoom.
    demo.expectReadableLabels();
    demo.shoot("time-axis-zoomed-minute");
}

TEST(TimeAxisPictures, SubSecondAndDailyIntervals)
{
    TrendDemo fast(6000, 100);
    fast.expectReadableLabels();
    // At 100 ms a record, 200 records cover 20 seconds, so neighbouring records differ by less
    // than a second.
    fast.range->PushZoom(1, 200, 0, 100);
    fast.expectReadableLabels();
    fast.shoot("time-axis-100ms-zoomed");

    // One record a day makes the axis span 400 days, crossing a change of year.
    TrendDemo daily(400, 86400000);
    daily.expectReadableLabels();
    daily.shoot("time-axis-daily");
}
