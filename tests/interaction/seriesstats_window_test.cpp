// Span statistics, alarm-point marks and the multi-scale panel in trend windows offscreen, wired
// by the program's own hook registration: a generated file with markers loads in percent mode
// with four scale columns and its alarm points marked; the panel's columns and rows; the warning
// after the last mark allowed.
#include "tests/support/registeredwindows.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "recorder/recorderenv.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/vdgen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/trendcommandbars.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace {

using ScrollTM::TrendWindows;

class SeriesWindowTest : public RegisteredWindowTest {
protected:
    // A second start handing one file over to window w.
    frmScrollTime& handOver(const QString& path, int w = 2)
    {
        return RegisteredWindowTest::handOver(path, w, 0, QStringLiteral("ZTF"), QSize(1200, 800));
    }
    // A VD3 file of 4 channels x 600 records with markers and mark strokes (so it shows in
    // percent mode); channel 1 in alarm every 50 records.
    QString markedFile()
    {
        gen::VdPlan s = testsupport::vdPlan(4, 600, "LINE-3", [](int32_t r, int32_t c) {
            const double v = 50 + 35 * std::sin((r + 60 * c) * 0.02) + 4 * c;
            return gen::Sample::raw(uint16_t(int16_t(std::lround(v * 10))), c == 0 && r % 50 == 7 ? gen::alarmByte(1, 0) : 0);
        });
        const etc::RecorderSeconds t0 = gen::recorderSeconds(2025, 2, 3, 8, 0, 0);
        s.markers = {{t0 + 120, 0, "BURNER ON", {}, 10}, {t0 + 400, 0, "SAMPLE TAKEN", {}, 4}};
        for (int p = 0; p < 4; ++p) {
            gen::VdEventPlan e;
            e.field0 = p == 0 ? uint32_t(t0 + 200) : 20u;
            e.y = uint16_t(300 + (p % 2) * 150);
            e.link = p == 3 ? 0 : 1;
            e.orientation = 1;
            e.color = 1;
            e.penWidth = 2;
            s.events.push_back(e);
        }
        return writeVd(s, QStringLiteral("marked.vd3"));
    }
    frmScrollTime& load(const QString& path, int w = 2) { return loadFiles({path}, w); }
    static void shot(QWidget& w, const char* name) { testsupport::shot(w, QLatin1String(name)); }
    // A ZTF file of 4 channels x `records` whose channel 2 is in alarm every 50th record.
    QString alarmFile(int records)
    {
        gen::ZtfPlan s = gen::plantPlan(4, 0);
        s.setRecords(records, [](int32_t r, int32_t c) {
            gen::Sample x = gen::fixedSample(50 + 40 * std::sin((r + 20 * c) / 30.0));
            x.alarm12 = c == 1 && r % 50 == 7 ? gen::alarmByte(1, 0) : 0;
            return x;
        });
        return writeZtfFile(QStringLiteral("plant.ztf"), s);
    }
    static size_t marks(const chart::Chart2D& t)
    {
        size_t n = 0;
        for (int i = 1; i <= t.seriesCount(); ++i)
            n += t.series(i).pointStyles().size();
        return n;
    }
    // The display entry `mode` of the window's menu bar, chosen as a user chooses it.
    static void display(frmScrollTime& f, int mode)
    {
        f.CommandBars()->Item("formChange", mode)->trigger();
        settle();
    }
    static int visibleBoxes(frmScrollTime& f)
    {
        int n = 0;
        for (QWidget* p : f.Picture1)
            n += p->isVisible() && ScrollTM::ScaleDrawingOf(p) ? 1 : 0;
        return n;
    }
    // Window w with channels of `records` ramps drawn as the set-up leaves them.
    frmScrollTime& filled(int w, int channels, int records)
    {
        frmScrollTime* f = TrendWindows(w);
        f->resize(1000, 700);
        f->show();
        settle();
        TrendWindowData& d = f->Data();
        d.ChannelCount = int16_t(channels);
        d.RecordCount = records;
        chart::Chart2D& t = f->TrendChart();
        t.setSeriesCount(channels);
        std::vector<double> v(static_cast<size_t>(records));
        for (int i = 0; i < records; ++i)
            v[size_t(i)] = i;
        for (int c = 1; c <= channels; ++c) {
            t.series(c).setImplicitX(true);
            t.series(c).setYValues(v.data(), records);
            t.series(c).setLine({chart::LineSolid, Qt::blue, 1});
        }
        d.AlarmStates.Reset(channels, records, 4);
        return *f;
    }
};

} // namespace

TEST_F(SeriesWindowTest, ASavedMultiScaleTableShowsFourScaleColumnsAndTheAlarmMarks)
{
    // The window's saved table: multi-scale with the first four entries shown, entry 2 with two
    // decimals.
    MultiScaleBackupRecord saved;
    etc::SetMultiScaleDefaults(saved);
    saved.ScaleType = 2;
    saved.SelectShown = -1;
    saved.Entries[2] = {0.5f, 2.5f, 2, 4, 5, -1};
    MultiScaleBackupRecord first = saved;
    ASSERT_TRUE(etc::WriteMultiScale(2, first)); // a new file starts from the defaults
    ASSERT_TRUE(etc::WriteMultiScale(2, saved));
    Boxes boxes;
    frmScrollTime& f = load(markedFile());
    const TrendWindowData& d = f.Data();
    // The file's values (about 50) lie beyond the stored scales: the load says which pens are cut.
    EXPECT_EQ(boxes.texts, QStringList{Common::GetLangText(3204) + QStringLiteral("\nCH1, CH2, CH3, CH4\nmarked.vd3")});
    ASSERT_EQ(d.RecordCount, 600);
    EXPECT_EQ(d.YAxisMode, -1);
    EXPECT_EQ(d.MultiScaleTable.ScaleType, 2);
    // Restored texts cut and padded by the stored decimals.
    EXPECT_EQ(d.MultiScaleTable.Entries[2].Low, "0.50");
    EXPECT_EQ(d.MultiScaleTable.Entries[2].High, "2.50");
    EXPECT_EQ(d.MultiScaleTable.Entries[1].Low, "-10.0");
    const ScrollTM::ScaleDrawing* second = ScrollTM::ScaleDrawingOf(f.Picture1[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->labels[2].text, "1.50");
    EXPECT_EQ(visibleBoxes(f), 4);
    const chart::Chart2D& t = f.TrendChart();
    EXPECT_EQ(t.plotInset(chart::Side::Left), 20 + 4 * 37);
    // The columns stand edge to edge, the last one at the plot area's left edge.
    const QWidget* last = f.Picture1[3];
    EXPECT_EQ(last->x() + last->width(), f.Chart2D1[0]->x() + t.chartAreaRect().left() + t.plotInset(chart::Side::Left) + 1);
    EXPECT_EQ(f.Picture1[2]->x() + f.Picture1[2]->width(), last->x());
    // Channel 1's alarm points (every 50th record from 7 on) carry marks.
    EXPECT_EQ(d.ShowAlarmPoints, -1);
    EXPECT_EQ(etc::CountAlarmPoints(f.WindowNo()), 12);
    EXPECT_EQ(t.series(1).pointStyles().size(), 12u);
    EXPECT_NE(t.series(1).pointStyle(8), nullptr);
    shot(f, "multiscale-columns.png");

    // Swapped axes: the same scales as rows above the plot area.
    f.TrendChart().setSwapped(true);
    ScrollTM::MultiScaleDisp(f, 1);
    settle();
    EXPECT_EQ(t.plotInset(chart::Side::Top), 20 + 4 * 30);
    EXPECT_EQ(visibleBoxes(f), 4);
    EXPECT_TRUE(ScrollTM::ScaleDrawingOf(f.Picture1[0])->row);
    EXPECT_EQ(f.Picture1[0]->height(), 30);
    EXPECT_EQ(f.Picture1[1]->y() - f.Picture1[0]->y(), 30);
    shot(f, "multiscale-rows.png");
}

TEST_F(SeriesWindowTest, TwoShownEntriesTakeTwoColumns)
{
    frmScrollTime& f = filled(3, 8, 100);
    TrendWindowData& d = f.Data();
    MultiScaleTableRecord& table = d.MultiScaleTable;
    table.ScaleType = 2;
    table.Entries[3] = {QStringLiteral("0.50"), QStringLiteral("2.50"), 4, 5, -1};
    table.Entries[7] = {QStringLiteral("-5.0"), QStringLiteral("5.0"), 2, 1, -1};
    // The appearance dialog's Y-axis colour: red.
    d.YAxisColor = 0x0000FF;
    f.TrendChart().axis(chart::AxisId::Y).setLineColor(QColor(255, 0, 0));
    d.LoadIdle = -1;
    ScrollTM::MultiScaleDisp(f, 0);
    settle();
    const chart::Chart2D& t = f.TrendChart();
    EXPECT_EQ(t.plotInset(chart::Side::Left), 94); // 20 + 1110 / 15
    EXPECT_EQ(visibleBoxes(f), 2);
    EXPECT_FALSE(f.Picture1[2]->isVisible());
    EXPECT_EQ(f.Picture1[0]->width(), 37);
    EXPECT_EQ(f.Picture1[0]->x() + 37, f.Picture1[1]->x());
    const ScrollTM::ScaleDrawing* first = ScrollTM::ScaleDrawingOf(f.Picture1[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->entry, 3);
    EXPECT_EQ(first->color, QColor(255, 0, 0));
    EXPECT_TRUE(first->font.bold());
    ASSERT_EQ(first->labels.size(), 5u);
    EXPECT_EQ(first->labels[1].text, "1.00");
    EXPECT_EQ(first->labels[3].text, "2.00");
    const ScrollTM::ScaleDrawing* second = ScrollTM::ScaleDrawingOf(f.Picture1[1]);
    ASSERT_EQ(second->labels.size(), 3u);
    EXPECT_EQ(second->labels[1].text, "0"); // zero between ends of one decimal: the single digit
    EXPECT_EQ(second->ticks.size(), 3u); // no minor ticks
    // The chart's own Y axis line takes the chart area's colour.
    EXPECT_EQ(t.axis(chart::AxisId::Y).lineColor(), t.chartAreaBackground());
    // The columns are painted in the Y-axis colour.
    const QImage img = f.Picture1[0]->grab().toImage();
    bool red = false;
    for (int y = 0; y < img.height() && !red; ++y)
        for (int x = 0; x < img.width() && !red; ++x)
            red = img.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);

    // A redraw after the window put the insets back lays the panel out again.
    f.TrendChart().setPlotInsetsAutomatic();
    frmScrollTime::Hooks().RedrawMultiScale(f);
    EXPECT_EQ(t.plotInset(chart::Side::Left), 94);
    EXPECT_EQ(visibleBoxes(f), 2);

    // During a load with the select flag off the panel shows pens 1 to 4.
    d.LoadIdle = 0;
    for (int p = 1; p <= 4; ++p) {
        d.PenSettings.ScaleLow[size_t(p)] = QStringLiteral("0");
        d.PenSettings.ScaleHigh[size_t(p)] = QStringLiteral("10");
    }
    chartsetup::WindowHooks().MultiScaleDisp(f, 0);
    EXPECT_EQ(visibleBoxes(f), 4);
    EXPECT_EQ(ScrollTM::ScaleDrawingOf(f.Picture1[2])->entry, 3);
    EXPECT_EQ(table.Entries[3].High, "10");
    d.LoadIdle = -1;
}

TEST_F(SeriesWindowTest, MarksStopAfterTheThousandAndFirstWithTheWarning)
{
    frmScrollTime& f = filled(4, 2, 600);
    TrendWindowData& d = f.Data();
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 600; ++r)
            d.AlarmStates.set(c, r, 1, 1);
    d.ShowAlarmPoints = -1;
    G.Windows[f.WindowNo()].WindowFileName = QStringLiteral("plant.ztf");
    Boxes boxes;
    frmScrollTime::Hooks().RefreshAlarmMarks(f);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The text and the window's file.
    EXPECT_EQ(boxes.texts[0], Common::GetLangText(581) + u'\n' + QStringLiteral("plant.ztf"));
    EXPECT_EQ(boxes.titles[0], Message::DefaultTitle(Message::MsgWarning)) << "a warning, titled as one";
    EXPECT_FALSE(Common::GetLangText(581).isEmpty());
    const chart::Chart2D& t = f.TrendChart();
    EXPECT_EQ(t.series(1).pointStyles().size() + t.series(2).pointStyles().size(), 1001u);
    // The busy window is gone again.
    EXPECT_EQ(MainSUB::ProgressWindows[4].data(), nullptr);

    // Span statistics by window number.
    etc::CopySpanSeries(10, 20, 4);
    EXPECT_EQ(etc::GetSpanStatistic(4, 1 + 14, 3), 19);
    EXPECT_EQ(etc::GetSeriesStatistic(2, 4, 4), 0);
    EXPECT_EQ(etc::GetSeriesStatistic(2, 9, 4), 0);
    EXPECT_EQ(etc::GetSpanStatistic(9, 15, 3), 0); // no such window
}

// A command's alarm-mark pass lets events run: the display switch marks the revolution it shows.
// What arrives meanwhile and would take the series or the records from under the pass waits:
// the window's "close the files shown" and its chart buttons (greyed), its menus, its close box.
// The window ends in the display asked for, with every record and the marks a switch without
// them leaves. The program's end then ends the program after the pass.
TEST_F(SeriesWindowTest, TheWindowsCommandsWaitForTheAlarmMarksOfACommand)
{
    const QString path = alarmFile(4000);
    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the program's end" : "the window's commands");
        G.MsgShow = 1;
        QPointer<frmScrollTime> f = &handOver(path);
        ASSERT_EQ(f->Data().RecordCount, 4000);
        ASSERT_EQ(f->Data().ShowAlarmPoints, -1);
        // The marks of a switch left alone.
        display(*f, 2);
        ASSERT_EQ(f->DisplayMode(), 2);
        const size_t clean = marks(f->TrendChart());
        ASSERT_GT(clean, 0u);
        display(*f, 0);
        ASSERT_EQ(f->DisplayMode(), 0);

        Boxes boxes; // "close the files shown" asks first: Yes
        int fired = 0;
        bool closed = true;
        auto button = [&](QToolBar* bar, QAction* a) { return qobject_cast<QToolButton*>(bar->widgetForAction(a)); };
        platform::setEventPumpHook([&] {
            if (f && fired == 0 && f->TrendChart().chartType() == chart::Polar) {
                ++fired;
                if (programEnds) {
                    frmMain::Instance()->close();
                } else {
                    button(f->Toolbar1, f->Toolbar1Button(1))->click();
                    button(f->Toolbar2, f->Toolbar2Button(2))->click(); // zoom reset
                    EXPECT_FALSE(f->menuzoom->isEnabled()) << "the display menu waits";
                    EXPECT_FALSE(f->mnuFile->isEnabled());
                    closed = f->close();
                }
                EXPECT_EQ(f->Data().RecordCount, 4000) << "the records stay under the pass";
                EXPECT_EQ(f->TrendChart().seriesCount(), 4 + 14);
            }
            QCoreApplication::processEvents();
        });
        display(*f, 2);
        platform::setEventPumpHook({});
        ASSERT_EQ(fired, 1);
        if (programEnds) {
            runUntil([&] { return f.isNull(); });
            EXPECT_TRUE(f.isNull()) << "the window goes once the pass is over";
            EXPECT_EQ(G.Windows[2].GroupInUse, 0);
            continue;
        }
        EXPECT_FALSE(closed);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
        EXPECT_EQ(f->DisplayMode(), 2);
        EXPECT_EQ(f->Data().RecordCount, 4000);
        EXPECT_EQ(G.Windows[2].WindowFileName, QStringLiteral("plant.ztf"));
        EXPECT_EQ(marks(f->TrendChart()), clean);
        EXPECT_TRUE(f->Toolbar1->isEnabled() && f->Toolbar2->isEnabled() && f->mnuFile->isEnabled()
                    && f->menuzoom->isEnabled())
            << "the commands are back";
        EXPECT_EQ(f->Data().LoadIdle, -1);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
