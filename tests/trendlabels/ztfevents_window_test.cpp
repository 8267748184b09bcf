// A generated data file with markers, audit records and alarm-summary records loaded into a
// trend window offscreen: the window's event tables and the comment labels on its trend.
// The picture of the window goes to TERVO_SHOT_DIR when that is set.
#include "tests/support/trendwindowfixture.h"

#include "recorder/loaders/ztfevents.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/chartseries.h"
#include "tests/support/testutil.h"
#include "trend/window/ui/trendlabels.h"
#include "trend/window/ui/ztfload.h"

#include <QDir>
#include <cmath>

namespace {

gen::ZtfPlan plant()
{
    gen::ZtfPlan s = gen::plantPlan(
        3, 600, [](int32_t r, int32_t c) { return 50 + 35 * std::sin((r + 40 * c) / 45.0); }, QStringLiteral("REC"));
    s.markers.push_back({s.start - 60, 0, QStringLiteral("Before the record"), {}, 7});
    s.markers.push_back({s.start + 45, 0, QStringLiteral("Batch start"), {}, 12});
    s.markers.push_back({s.start + 230, 0, QStringLiteral("Valve open"), {}, 4});
    s.markers.push_back({s.start + 585, 0, QStringLiteral("Batch end"), {}, 9});
    s.markers.push_back({s.start + 300, 0, QStringLiteral("Odd number"), {}, 100000});
    gen::AuditPlan e;
    e.time = s.start + 10;
    e.user = QStringLiteral("admin");
    e.code = 10;
    e.detail1 = 255;
    s.audits.push_back(e);
    e.code = 54;
    e.group = 0;
    s.audits.push_back(e);
    e.code = 121;
    e.value1 = 10 | 192 << 8 | 0 << 16 | 1u << 24;
    s.audits.push_back(e);
    s.alarms.push_back({s.start + 20, 0, s.start + 50, 0, 1, 1, 1});
    s.alarms.push_back({s.start + 70, 0, 0, 0, 2, 2, 2});
    return s;
}

struct ZtfEventsWindow : TrendWindowTest {
    testutil::TempDir tmp;
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        ScrollTM::InstallLabelSteps();
        ScrollTM::InstallFileEventSteps();
        ScrollTM::PostLoadSteps().ChartDataSet = [](int16_t w) { return ChartSetUp(w); };
        G.MsgShow = 1;
    }
    // The part of the chart set-up these labels stand on: the channels drawn from the window's
    // records, the time axis over them, the Y range 0 to 100 of a file with marks, no labels.
    static int16_t ChartSetUp(int16_t w)
    {
        TrendWindowData& d = TrendData(w);
        chart::Chart2D& c = ScrollTM::ExistingTrendWindow(w)->TrendChart();
        chart::ChartBatch batch(c);
        c.removeAllLabels();
        c.setDataLayout(chart::DataLayout::Array);
        c.setSeriesCount(d.ChannelCount);
        for (int ch = 1; ch <= d.ChannelCount; ++ch) {
            c.series(ch).setPointCount(d.RecordCount);
            for (int r = 1; r <= d.RecordCount; ++r) {
                double v = chart::Hole;
                d.vaSpread1.GetNumber(2 * ch, r, v);
                c.setX(ch, r, r - 1);
                c.setY(ch, r, v);
            }
        }
        c.axis(chart::AxisId::X).setMin(0);
        c.axis(chart::AxisId::X).setMax(d.RecordCount - 1);
        c.axis(chart::AxisId::Y).setMin(0);
        c.axis(chart::AxisId::Y).setMax(100);
        d.MarkTable.HasMarks = -1;
        return -1;
    }
    void TearDown() override
    {
        recorder::ZtfEvents() = {};
        ScrollTM::PostLoadSteps() = {};
        G.MsgShow = 0;
        TrendWindowTest::TearDown();
    }
    frmScrollTime* load(int w, const gen::ZtfPlan& s, const QString& name)
    {
        const QString p = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(p, s));
        frmScrollTime* f = ScrollTM::TrendWindows(w);
        f->resize(1000, 640);
        f->show();
        settle();
        TrendWindowData& d = f->Data();
        d.FileListNames = {p};
        d.FileListCount = 1;
        ScrollTM::LoadZtfFiles(*f);
        settle();
        return f;
    }
    static std::vector<int> labelsNamed(chart::Chart2D& c, const QString& name) { return testsupport::labelsNamed(c, name); }
};

TEST_F(ZtfEventsWindow, EventsAndCommentLabelsOfALoadedFile)
{
    frmScrollTime* f = load(2, plant(), QStringLiteral("plant.ZTF"));
    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.RecordCount, 600);

    const std::vector<AuditRecord>& audits = G.Windows[2].AuditRecords;
    ASSERT_EQ(audits.size(), 3u);
    EXPECT_EQ(audits[0].EditTarget, TrMdiForm::lngPas().Text(LangIndex + 2, 1589));
    EXPECT_EQ(audits[0].UserName, QStringLiteral("admin"));
    EXPECT_EQ(audits[1].EditTarget, QStringLiteral("GR1"));
    EXPECT_EQ(audits[2].BeforeValue, QStringLiteral("192.10.0.1"));

    const clsAlmSmry& alarms = d.FileEvents.Tables.AlarmSummaryTable;
    ASSERT_EQ(alarms.count(), 2);
    EXPECT_EQ(alarms.getValue(0, 2), QStringLiteral("CH 2"));
    EXPECT_EQ(alarms.getValue(1, 1), QString()); // not restored

    // Four markers at or after the first record, the earlier one gives none; the odd number
    // still loads.
    EXPECT_EQ(TrMdiForm::MessageSet().DataRowCount(), 5);
    chart::Chart2D& c = f->TrendChart();
    const std::vector<int> messages = labelsNamed(c, QStringLiteral("Message"));
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(labelsNamed(c, QStringLiteral("pos")).size(), 4u);
    EXPECT_EQ(c.label(messages[0]).text(), QStringLiteral("08:00 Batch start"));
    EXPECT_EQ(c.label(messages[2]).text(), QStringLiteral("08:09 Batch end"));
    // The layout at the end of the load fitted them: the last one stands left of its point.
    EXPECT_EQ(c.label(messages[0]).anchor(), chart::AnchorEast);
    EXPECT_EQ(c.label(messages[2]).anchor(), chart::AnchorWest);

    const QString shots = qEnvironmentVariable("TERVO_SHOT_DIR");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        EXPECT_TRUE(f->grab().save(shots + QStringLiteral("/loaded-window-comment-labels.png")));
    }

    // A later load of a file without events shows none of this file's.
    gen::ZtfPlan quiet = plant();
    quiet.markers.clear();
    quiet.audits.clear();
    quiet.alarms.clear();
    load(2, quiet, QStringLiteral("quiet.ZTF"));
    EXPECT_TRUE(G.Windows[2].AuditRecords.empty());
    EXPECT_EQ(d.FileEvents.Tables.AlarmSummaryTable.count(), 0);
    EXPECT_EQ(TrMdiForm::MessageSet().DataRowCount(), 0);
    EXPECT_TRUE(labelsNamed(f->TrendChart(), QStringLiteral("Message")).empty());
}

} // namespace
