// Per-window data, the default pen table, the pending-file routes and the layout rules.
#include "trend/window/busypointer.h"
#include "trend/window/pending.h"
#include "trend/window/penstore.h"
#include "trend/window/trendlayout.h"
#include "trend/window/trendwindowdata.h"
#include "tests/support/testutil.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(TrendWindowData, TableIsIndexedOneToTen)
{
    // The first and last windows get different counts, so a table that mapped both indexes to one
    // slot would fail.
    TrendData(1).RecordCount = 5;
    TrendData(10).RecordCount = 7;
    EXPECT_EQ(TrendData(1).RecordCount, 5);
    EXPECT_EQ(TrendData(10).RecordCount, 7);
    EXPECT_THROW(TrendData(0), std::out_of_range);
    EXPECT_THROW(TrendData(11), std::out_of_range);
    // The table is shared by the whole program, so replacing it drops the counts written above
    // before other tests run. A fresh entry has LoadIdle at -1, not 0.
    TrendDataTable() = PerWindow<TrendWindowData>{};
    EXPECT_EQ(TrendData(1).RecordCount, 0);
    EXPECT_EQ(TrendData(1).LoadIdle, -1);
}

TEST(TrendWindowData, DefaultPenTableForFiveChannels)
{
    TrendWindowData& d = TrendData(4);
    d.ChannelCount = 5;
    // Pen 200 lies far beyond the five channels and carries leftover settings, which storing the
    // defaults has to clear. The scale text and decimals given to pen 2 have to survive the same
    // call.
    d.PenSettings.PenOn[200] = 1;
    d.PenSettings.SourceA[200] = 9;
    d.PenSettings.Constant[3] = 2.5;
    d.PenSettings.ScaleLow[2] = QStringLiteral("-20");
    d.PenSettings.Decimals[2] = 3;
    StoreDefaultPens(d);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(d.PenSettings.PenOn[size_t(i)], 1);
        EXPECT_EQ(d.PenSettings.SourceA[size_t(i)], i);
    }
    // These are the slot below pen 1, the first pen past the channel count, the pen filled in
    // above and the last pen of the table.
    for (int i : {0, 6, 200, 372}) {
        EXPECT_EQ(d.PenSettings.PenOn[size_t(i)], 0);
        EXPECT_EQ(d.PenSettings.SourceA[size_t(i)], 0);
    }
    EXPECT_EQ(d.PenSettings.Constant[3], 0.0);
    EXPECT_EQ(d.PenSettings.ScaleLow[2], QStringLiteral("-20"));
    EXPECT_EQ(d.PenSettings.Decimals[2], 3);
}

TEST(PendingRoute, KindsAndSingleFilesGoToTheirOwnLoader)
{
    testutil::TempDir tmp;
    const QString masked = tmp.path("m.ztf"), plain = tmp.path("p.ztf");
    // The explicit length of 8 keeps the zero bytes; without it the array would end at the first
    // of them, after three characters.
    testutil::writeFile(masked, QByteArray("N3V\0\0\0\0\0", 8));
    testutil::writeFile(plain, QByteArray("QN0D\0\0\0\0", 8));
    using ScrollTM::PendingRoute;
    // The single-file ZTF rows differ only in what is on disk: the route follows the file's first
    // bytes, and a file that does not exist goes the same way as a plain one. With two files the
    // content no longer matters and the dialog is chosen.
    const struct {
        // Either a short kind name or, for a saved view, the path of the view file itself.
        QString kind;
        QStringList names;
        int count;
        PendingRoute route;
    } cases[] = {
        {"", {masked}, 1, PendingRoute::None},
        {"ZTA", {masked}, 1, PendingRoute::None},
        {"ZTF", {}, 0, PendingRoute::None},
        {"ZTF", {masked}, 1, PendingRoute::Ztf},
        {"ZTF", {plain}, 1, PendingRoute::Binary},     // never the masked-file loader
        {"ZTF", {tmp.path("gone.ztf")}, 1, PendingRoute::Binary},
        {"ZTF", {masked, plain}, 2, PendingRoute::OpenDialog},
        {"CSV", {tmp.path("a.csv")}, 1, PendingRoute::Csv},
        {"DND", {tmp.path("a.dnd")}, 1, PendingRoute::Dnd},
        {tmp.path("v.vdb"), {tmp.path("v.vdb")}, 1, PendingRoute::SavedView},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollTM::DecidePendingRoute(c.kind, c.names, c.count), c.route) << qPrintable(c.kind);
}

TEST(TrendLayoutRules, PanelRectanglesForEachPosition)
{
    // Width and height divide by three without a remainder, so a panel's third is exactly 3000
    // wide or 2000 high.
    const double W = 9000, H = 6000, y0 = 900, S = 255;
    using TrendLayout::ComputePanelRects;
    // Without a panel the trend chart takes all below y0 except the scroll bar: 6000 - 900 - 255 =
    // 4845 high.
    auto r0 = ComputePanelRects(0, W, H, y0, S);
    EXPECT_EQ(r0.Trend, QRectF(0, y0, W, H - y0 - S));
    EXPECT_TRUE(r0.Panel.isNull());
    // Panel above: the chart starts at 2000 and is 3745 high, which leaves the panel 6000 - 900 -
    // 3745 = 1355, from 900 down to 2255.
    auto r1 = ComputePanelRects(1, W, H, y0, S);
    EXPECT_EQ(r1.Trend, QRectF(0, H / 3, W, H - H / 3 - S));
    EXPECT_EQ(r1.Panel, QRectF(0, y0, W, H - y0 - r1.Trend.height()));
    // The panel's lower edge lies one scroll-bar height below the trend chart's top edge.
    EXPECT_DOUBLE_EQ(r1.Panel.bottom(), r1.Trend.top() + S);
    // Panel at the right: it is one scroll-bar height taller than the chart, 4845 + 255 = 5100, so
    // it reaches the bottom at 6000.
    auto r2 = ComputePanelRects(2, W, H, y0, S);
    EXPECT_EQ(r2.Trend, QRectF(0, y0, W - W / 3, H - y0 - S));
    EXPECT_EQ(r2.Panel, QRectF(W - W / 3, y0, W / 3, r2.Trend.height() + S));
    // Panel below: the chart runs from 900 to 4645, the scroll bar takes 255, and the panel fills
    // 4900 to 6000. It is 1100 high, not a full third, because y0 comes off its share.
    auto r3 = ComputePanelRects(3, W, H, y0, S);
    EXPECT_EQ(r3.Trend, QRectF(0, y0, W, H - H / 3 - S));
    EXPECT_DOUBLE_EQ(r3.Panel.top(), y0 + r3.Trend.height() + S);
    EXPECT_DOUBLE_EQ(r3.Panel.bottom(), H);
    // The mirror of position 2: the panel takes the left 3000 and the chart starts where it ends.
    auto r4 = ComputePanelRects(4, W, H, y0, S);
    EXPECT_EQ(r4.Trend, QRectF(W / 3, y0, W - W / 3, H - y0 - S));
    EXPECT_EQ(r4.Panel, QRectF(0, y0, W / 3, r4.Trend.height() + S));
}

TEST(TrendLayoutRules, TimeScrollBarsFollowTheView)
{
    TrendWindowData d;
    // No file: both keep their visibility.
    EXPECT_TRUE(TrendLayout::TimeScrollBars(d, false, false).keep);
    d.FileListCount = 1;
    d.RecordCount = d.DisplayRecordCount = 100;
    // Ranges hold zero-based records per zoom level, so 0 to 99 covers all 100 records and there
    // is nothing to scroll.
    d.TimeAxis.Range(0, 1) = 0;
    d.TimeAxis.Range(0, 2) = 99;
    auto v = TrendLayout::TimeScrollBars(d, false, false);
    EXPECT_FALSE(v.keep);
    EXPECT_FALSE(v.horizontal);
    EXPECT_FALSE(v.vertical);
    // Level 1 shows only records 10 to 50 of the 100, so a scroll bar is needed.
    d.TimeAxis.ZoomLevel = 1;
    d.TimeAxis.Range(1, 1) = 10;
    d.TimeAxis.Range(1, 2) = 50;
    v = TrendLayout::TimeScrollBars(d, false, false);
    EXPECT_TRUE(v.horizontal);
    EXPECT_FALSE(v.vertical);
    // The last argument moves the bar from the horizontal to the vertical one; the two are not
    // shown together.
    v = TrendLayout::TimeScrollBars(d, false, true);
    EXPECT_FALSE(v.horizontal);
    EXPECT_TRUE(v.vertical);
    // The second argument hides both bars even while zoomed in, and keep stays false so that the
    // hiding is applied.
    v = TrendLayout::TimeScrollBars(d, true, false);
    EXPECT_FALSE(v.keep || v.horizontal || v.vertical);
    d.TimeAxis.ZoomLevel = 0;
    // Even at level 0 the bar appears when fewer records are displayed than the file holds, here
    // 60 of 100.
    d.DisplayRecordCount = 60;
    EXPECT_TRUE(TrendLayout::TimeScrollBars(d, false, false).horizontal);
}

TEST(BusyPointer, NestedShowsAndReleases)
{
    TrendWindowData d;
    // The screen pointer is shared while the count belongs to the window's data, so the test
    // starts from a known pointer.
    ScrollTM::SetScreenPointer(ScrollTM::kPointerDefault);
    ScrollTM::ShowHourGlass(d);
    ScrollTM::ShowHourGlass(d);
    EXPECT_EQ(d.BusyCount, 2);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerHourglass);
    // The first release only takes the count from 2 to 1; the earlier pointer returns when it
    // reaches 0.
    ScrollTM::ReleaseHourGlass(d);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerHourglass);
    ScrollTM::ReleaseHourGlass(d);
    EXPECT_EQ(d.BusyCount, 0);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerDefault);
    // An extra release never drives the count below 0.
    ScrollTM::ReleaseHourGlass(d);
    EXPECT_EQ(d.BusyCount, 0);
    ScrollTM::ShowHourGlass(d);
    EXPECT_EQ(d.BusyCount, 1);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerHourglass);
    ScrollTM::ReleaseHourGlass(d);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerDefault);
    // The pointer current before the first show comes back: an hourglass stays.
    ScrollTM::SetScreenPointer(ScrollTM::kPointerHourglass);
    ScrollTM::ShowHourGlass(d);
    ScrollTM::ReleaseHourGlass(d);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerHourglass);
    // Puts the shared pointer back, since the release above rightly left an hourglass.
    ScrollTM::SetScreenPointer(ScrollTM::kPointerDefault);
}

} // namespace

namespace {

TEST(PenStore, GridRowsIntoThePenTable)
{
    TrendWindowData d;
    d.PenSettings.ScaleLow[2] = QStringLiteral("-5");
    d.PenSettings.ScaleHigh[2] = QStringLiteral("5");
    d.PenSettings.Decimals[2] = 2;
    d.PenSettings.PenOn[200] = 1;
    d.PenSettings.SourceA[200] = 7;
    // Row i of the grid belongs to pen i + 1, so rows[0] fills pen 1.
    std::vector<ScrollTM::PenGridRow> rows(128);
    // The cells are in the order pen on, source A, operator, source B, constant, low scale, high
    // scale, decimals.
    rows[0] = {1, 3, 1, 4, QStringLiteral("2.5"), QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("1")};
    rows[1] = {0, 2, 0, 0, QStringLiteral("abc"), QString(), QString(), QString()};
    rows[2] = {1, 1, 0, 0, QString(), QString(), QString(), QString()};
    ScrollTM::StorePenRows(d, rows);
    const PenSettingsRecord& p = d.PenSettings;
    EXPECT_EQ(p.PenOn[1], 1);
    EXPECT_EQ(p.SourceA[1], 3);
    EXPECT_EQ(p.Operator[1], 1);
    EXPECT_EQ(p.SourceB[1], 4);
    EXPECT_EQ(p.Constant[1], 2.5);
    EXPECT_EQ(p.ScaleLow[1], QStringLiteral("0"));
    EXPECT_EQ(p.ScaleHigh[1], QStringLiteral("100"));
    EXPECT_EQ(p.Decimals[1], 1);
    // A non-number constant stores 0; empty scale cells keep what was stored.
    EXPECT_EQ(p.Constant[2], 0.0);
    EXPECT_EQ(p.ScaleLow[2], QStringLiteral("-5"));
    EXPECT_EQ(p.ScaleHigh[2], QStringLiteral("5"));
    EXPECT_EQ(p.Decimals[2], 2);
    EXPECT_EQ(p.Constant[3], 0.0);
    // A grid of 128 rows leaves pens 129..372.
    EXPECT_EQ(p.PenOn[200], 1);
    EXPECT_EQ(p.SourceA[200], 7);
}

TEST(PenStore, CursorLinesReachOverTheYRange)
{
    chart::Chart2D c;
    // Series 1 to 3 are channels and the two after them are the cursor lines.
    c.setSeriesCount(3 + 2);
    for (int s = 1; s <= 3; ++s) {
        c.series(s).setPointCount(4);
        for (int p = 1; p <= 4; ++p) {
            c.setX(s, p, p - 1);
            // Values run from 11 to 34, well inside the axis range of -50 to 80, so a line
            // stretched only over the data would fail.
            c.setY(s, p, s * 10.0 + p);
        }
    }
    for (int s = 4; s <= 5; ++s) {
        c.series(s).setPointCount(2);
        // Both points share one X, which makes the line vertical; their Y values are left for the
        // stretch to fill in.
        c.setX(s, 1, s - 3);
        c.setX(s, 2, s - 3);
    }
    c.axis(chart::AxisId::Y).setMin(-50);
    c.axis(chart::AxisId::Y).setMax(80);
    etc::StretchMarkerLines(c, 3);
    for (int s = 4; s <= 5; ++s) {
        EXPECT_EQ(c.x(s, 1), s - 3);
        EXPECT_EQ(c.x(s, 2), s - 3);
        EXPECT_EQ(c.y(s, 1), -50);
        EXPECT_EQ(c.y(s, 2), 80);
    }
    // Circular display: from the centre (X and Y minimum) to the rim at the cursor's angle.
    c.setChartType(chart::Polar);
    c.axis(chart::AxisId::X).setMin(0);
    // Only the outer point gets the angle; the inner one still has X 1 and must be moved to the
    // axis minimum.
    c.setX(4, 2, 90);
    etc::StretchMarkerLines(c, 3);
    EXPECT_EQ(c.x(4, 1), 0);
    EXPECT_EQ(c.y(4, 1), -50);
    EXPECT_EQ(c.x(4, 2), 90);
    EXPECT_EQ(c.y(4, 2), 80);
}

} // namespace
