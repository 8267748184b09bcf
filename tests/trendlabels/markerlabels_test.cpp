// A generated data file with markers, decoded and drawn: its markers stand as comment labels on
// the trend. The picture goes to TERVO_SHOT_DIR when that is set.
#include "alarmaudit/clsAlmSmry.h"
#include "alarmaudit/ztfevents.h"
#include "platform/chart/chart2d.h"
#include "recorder/recorderenv.h"
#include "recorder/ztf/ztffile.h"
#include "common/TextTable.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/markerlabels.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Takes generated markers the whole way: built into a file, decoded, read into the event grid and
// turned from there into chart labels. The expected texts follow from the markers' times alone,
// since a marker's distance from the start in seconds is its record number.
TEST(MarkerLabels, GeneratedFileShowsItsMarkers)
{
    gen::ZtfPlan s;
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("TEMP"), QStringLiteral("C"), 1));
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("PRESS"), QStringLiteral("kPa"), 1));
    s.setStart(2024, 3, 1, 8, 0, 0);
    s.interval = 10;
    // Each value is encoded through its own channel, so the two channels have to be in the plan
    // before the records are set.
    s.setRecords(600, [&](int32_t r, int32_t c) {
        const double v = c == 0 ? 50 + 30 * std::sin(r / 60.0) : 40 + 20 * std::cos(r / 45.0);
        return gen::Sample::raw(s.channels[size_t(c)].encode(v));
    });
    // Twenty seconds before the first record, so there is no point on the chart to attach it to.
    // The other three fall on records 60, 250 and 580.
    s.markers.push_back({s.start - 20, 0, QStringLiteral("Before the start"), {}, 7});
    s.markers.push_back({s.start + 60, 0, QStringLiteral("Batch start"), {}, 10});
    s.markers.push_back({s.start + 250, 5, QStringLiteral("Valve open"), {}, 4});
    s.markers.push_back({s.start + 580, 0, QStringLiteral("Batch end"), {}, 12});

    recorder::ztf::ZtfFile z;
    ASSERT_EQ(z.load(gen::buildZtf(s)), recorder::ztf::ZtfError::None);
    TextTable grid;
    std::vector<AuditRecord> audits;
    clsAlmSmry alarms;
    ztfevents::EventLoad load;
    // Runs before ReadMarkers(), which adds its rows to the grid handed over here.
    ztfevents::BeginLoad(load, grid, audits, alarms);
    ztfevents::ReadMarkers(z, grid);
    // The marker before the start is still a row here. It is left out later, when the labels are
    // made.
    ASSERT_EQ(grid.DataRowCount(), 4);

    chart::Chart2D c;
    c.setSize(QSize(900, 420));
    c.setDataLayout(chart::DataLayout::Array);
    c.setSeriesCount(2);
    std::vector<double> v(600);
    std::vector<recorder::SampleStatus> st(600);
    for (int ch = 0; ch < 2; ++ch) {
        // The decoder counts channels and records from 0, the chart counts series and points from
        // 1. Both channels share the buffers, so the values must be copied to the chart before the
        // next turn overwrites them.
        z.decodeColumn(ch, 0, 0, 600, v.data(), st.data());
        c.series(ch + 1).setPointCount(600);
        c.series(ch + 1).setLine({chart::LineSolid, ch == 0 ? QColor(200, 40, 40) : QColor(40, 80, 200), 1});
        for (int r = 0; r < 600; ++r) {
            c.setX(ch + 1, r + 1, r);
            c.setY(ch + 1, r + 1, v[size_t(r)]);
        }
    }
    c.axis(chart::AxisId::X).setMin(0);
    // The axis ends at record 599, which leaves the marker at 580 too little room for its text on
    // the right.
    c.axis(chart::AxisId::X).setMax(599);
    c.axis(chart::AxisId::Y).setMin(0);
    c.axis(chart::AxisId::Y).setMax(100);

    commentlabels::CommentContext ctx;
    ctx.time.SampleInterval = 1000;
    // The start comes from the decoded header and not from the plan, so a start time decoded
    // wrongly would show in the label texts.
    ctx.time.StartTime = z.header().startTime;
    ctx.hasMarks = true;
    // The result counts markers, not labels: three markers put six labels on the chart, a mark and
    // a text for each.
    EXPECT_EQ(commentlabels::AddMarkerLabels(c, grid, ctx), 3); // the one before the start gives none
    commentlabels::FitMessageLabels(c);

    std::vector<QString> texts;
    for (int i = 1; i <= c.labelCount(); ++i)
        if (c.label(i).name() == QStringLiteral("Message"))
            texts.push_back(c.label(i).text());
    // The clock is cut to the minute, not rounded: 250 seconds are 4:10 and give 08:04, 580
    // seconds are 9:40 and give 08:09.
    const std::vector<QString> expected = {QStringLiteral("08:01 Batch start"), QStringLiteral("08:04 Valve open"),
                                           QStringLiteral("08:09 Batch end")};
    EXPECT_EQ(texts, expected);
    // The last one stands left of its point, inside the chart area.
    const chart::ChartLabel& last = c.label(c.labelCount());
    EXPECT_EQ(last.anchor(), chart::AnchorWest);
    EXPECT_LE(last.box().right(), c.chartAreaRect().right() + 1);

    // The chart is drawn even when no picture is wanted, so rendering with these labels is
    // exercised in each run.
    QImage img(c.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    c.render(p);
    // Painting has to be finished before the image is saved.
    p.end();
    const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        EXPECT_TRUE(img.save(dir + QStringLiteral("/marker-labels-chart.png")));
    }
}

TEST(MarkerLabels, HeightOnTheYRangeOfAFileWithoutMarks)
{
    TextTable grid;
    // SetText() takes the column first, then the row. Row 1 is a complete marker; row 2 has a text
    // but a time that cannot be read, so it gives no label and the count stays at 1.
    grid.SetText(1, 1, QStringLiteral("2024/03/01 08:00:05"));
    grid.SetText(2, 1, QStringLiteral("0"));
    grid.SetText(3, 1, QStringLiteral("half way"));
    grid.SetText(4, 1, QStringLiteral("7"));
    grid.SetText(1, 2, QStringLiteral("not a time"));
    grid.SetText(3, 2, QStringLiteral("skipped"));
    chart::Chart2D c;
    c.axis(chart::AxisId::Y).setMin(-10);
    c.axis(chart::AxisId::Y).setMax(30);
    commentlabels::CommentContext ctx;
    ctx.time.SampleInterval = 1000;
    ctx.time.StartTime = etc::SecondsToDate(gen::recorderSeconds(2024, 3, 1, 8, 0, 0));
    ASSERT_EQ(commentlabels::AddMarkerLabels(c, grid, ctx), 1);
    // 08:00:05 is five seconds after the start, which is record 5 at one record a second.
    EXPECT_EQ(c.label(1).attachDataX(), 5);
    // hasMarks is left at its default here, so the height is a share of the axis: -10 + 50 % of 40
    // = 10. Mark and text must get the same height.
    EXPECT_EQ(c.label(1).attachDataY(), 10); // 50 % of -10..30
    EXPECT_EQ(c.label(2).attachDataY(), 10);
    EXPECT_EQ(c.label(2).text(), QStringLiteral("08:00 half way"));
}

} // namespace
