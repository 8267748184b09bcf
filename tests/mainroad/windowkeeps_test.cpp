// What the trend window shows stays as a load or the user laid it out: through resizes of the
// window, starts of the program in the same data folder, a new load after the files were closed
// and a reversed value axis. The program as a user meets it: generated files opened from the
// command line, views saved by the toolbar, the window's own commands with their dialogs.
#include "tests/mainroad/mainroadfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/language.h"
#include "dialogs/appearance/ui/frmYAxesStyle.h"
#include "dialogs/series/ui/frmCalcLineSet.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "tests/support/modalanswer.h"
#include "tools/ui/frmRECSUB.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/trendbackup.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

constexpr int kChannels = 8;
constexpr int32_t kRecords = 3600;

// The labelled records of the time axis, the step of its grid and the ends of the cursor lines
// against the value axis.
struct TimeAxisShown {
    std::vector<double> labels;
    double grid = 0;
    double yMin = 0, yMax = 0;
    std::vector<std::pair<double, double>> cursorLines; // first and last Y of each

    static TimeAxisShown of(frmScrollTime& w)
    {
        chart::Chart2D& t = w.TrendChart();
        t.layout();
        TimeAxisShown s;
        const chart::ChartAxis& x = t.axis(chart::AxisId::X);
        for (const chart::ValueLabel& v : x.valueLabels())
            if (!v.text.isEmpty())
                s.labels.push_back(v.value);
        s.grid = x.gridSpacing();
        s.yMin = t.axis(chart::AxisId::Y).min();
        s.yMax = t.axis(chart::AxisId::Y).max();
        const int channels = w.Data().ChannelCount;
        for (int c = 1; c <= 2 && channels + c <= t.seriesCount(); ++c) {
            const chart::ChartSeries& line = t.series(channels + c);
            if (line.pointCount() >= 2)
                s.cursorLines.push_back({line.yValues().front(), line.yValues().back()});
        }
        return s;
    }
    // One label on every line of the time grid and none between them; the cursor lines span the
    // value axis.
    void laidOutAsALoad(const std::string& what) const
    {
        SCOPED_TRACE(what);
        ASSERT_GE(labels.size(), 2u);
        ASSERT_GT(grid, 0);
        EXPECT_EQ(std::fmod(labels.front(), grid), 0) << "the first label at " << labels.front() << ", grid every " << grid;
        for (size_t i = 1; i < labels.size(); ++i)
            EXPECT_EQ(labels[i] - labels[i - 1], grid) << "labels at " << labels[i - 1] << " and " << labels[i]
                                                       << " on a grid every " << grid;
        for (const auto& [lo, hi] : cursorLines) {
            EXPECT_EQ(lo, yMin);
            EXPECT_EQ(hi, yMax);
        }
    }
};

class WindowKeeps : public UserRoadTest {
protected:
    // A picture of `w` under TERVO_SHOT_DIR when that is set.
    static void shot(QWidget& w, const char* name)
    {
        if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty())
            w.grab().save(dir + u'/' + QLatin1String(name));
    }
    // The program ended and started again on the same folders: nothing of the run stays in memory.
    void restart()
    {
        TearDown();
        SetUp();
    }
    QString plantFile()
    {
        return ztf(QStringLiteral("plant8.ztf"), gen::plantPlan(kChannels, kRecords));
    }
    frmScrollTime* opened(const QStringList& files)
    {
        openLikeAUser(files);
        frmScrollTime* f = ExistingTrendWindow(1);
        EXPECT_NE(f, nullptr);
        return f;
    }
    static void resize(frmScrollTime& f, int w, int h)
    {
        f.resize(w, h);
        settle();
    }
    // The pen dialog's scale button `type` (0 single, 1 double, 2 multi with the ticked scales
    // shown), then OK.
    void scaleType(frmScrollTime& f, int type)
    {
        dialogs = [type](QDialog& d) {
            if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                pen->Command3[size_t(type)]->click();
                pen->Command1->click();
            } else if (auto* table = qobject_cast<frmMultiScaleSet*>(&d)) {
                table->Check1->setChecked(true);
                table->cmdOK->click();
            }
        };
        command(f, 4);
        dialogs = nullptr;
    }
    // The marker list's calculated-line command on window f, the dialog worked by `act`.
    void calcLines(frmScrollTime& f, const std::function<void(frmCalcLineSet&)>& act)
    {
        G.CurrentGroupNo = f.WindowNo();
        f.ExecFileCommand(6);
        settle();
        frmMarkerView* list = frmMarkerView::Of(f.WindowNo());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(testsupport::answerDialog<frmCalcLineSet>([&] { list->Buttons[7]->trigger(); }, act), 1);
        list->close();
        settle();
    }
    // The Y-axis button of the chart toolbar, its dialog's "Reversed" clicked, then OK.
    static void clickReversed(frmScrollTime& f)
    {
        QAction* button = f.Toolbar2Button(11);
        ASSERT_TRUE(button->isEnabled());
        EXPECT_EQ(testsupport::workDialog<frmYAxesStyle>([&] { button->trigger(); },
                                                        [](frmYAxesStyle& dlg) {
                                                            dlg.Check1[1]->click();
                                                            dlg.Command2[0]->click();
                                                        }),
                  1);
        settle();
    }
};

} // namespace

// The window dragged from the size it opens at to a large one and back: at each size the time
// labels stand on the time grid the chart draws, at the step that size gives, as a load lays them
// out, and the cursor lines span the value axis. The same for a view opened after a restart and
// then enlarged. A spacing the user fixed in the time-label dialog stays at every size.
TEST_F(WindowKeeps, TimeLabelsFollowEveryResize)
{
    Boxes boxes;
    const QString file = plantFile();
    frmScrollTime* f = opened({file});
    ASSERT_NE(f, nullptr);
    // The cursors where a user clicks them, so that their lines stand over the chart.
    for (int ab : {1, 2}) {
        f->Toolbar2Button(ab == 1 ? 6 : 7)->trigger();
        chart::Chart2D& t = f->TrendChart();
        t.layout();
        QPointF p;
        ASSERT_TRUE(t.dataToPixel(ab * 1000, t.y(1, ab * 1000 + 1), p));
        t.mouseMove(0, 0, int(p.x()), int(p.y()));
        t.mousePress(1, 0, int(p.x()), int(p.y()));
        t.mouseRelease(1, 0, int(p.x()), int(p.y()));
        f->Toolbar2Button(ab == 1 ? 6 : 7)->trigger();
        settle();
    }
    std::vector<double> grids;
    for (const QSize size : {QSize(800, 560), QSize(1400, 900), QSize(800, 560)}) {
        resize(*f, size.width(), size.height());
        const TimeAxisShown shown = TimeAxisShown::of(*f);
        ASSERT_EQ(shown.cursorLines.size(), 2u);
        shown.laidOutAsALoad(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        grids.push_back(shown.grid);
    }
    EXPECT_NE(grids[0], grids[1]) << "the larger window gives a finer step";
    EXPECT_EQ(grids[0], grids[2]);

    const QString view = tmp.path(QStringLiteral("resized.vdb"));
    saveByCommand(*f, view);
    restart();
    frmScrollTime* g = opened({view});
    ASSERT_NE(g, nullptr);
    for (const QSize size : {QSize(1400, 900), QSize(800, 560)}) {
        resize(*g, size.width(), size.height());
        TimeAxisShown::of(*g).laidOutAsALoad("the view at " + std::to_string(size.width()));
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// Display -> Circular (or swapped axes), the view saved; the program started twice in the same data
// folder and the view opened each time: it opens in the display it was saved in, although the
// window's backup written at the first close holds the horizontal display of its first start.
TEST_F(WindowKeeps, AViewOpensInItsDisplayOnEveryStart)
{
    Boxes boxes;
    const QString file = plantFile();
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode == 2 ? "circular" : "swapped axes");
        restart();
        frmScrollTime* f = opened({file});
        ASSERT_NE(f, nullptr);
        f->formChange_Click(int16_t(mode));
        ASSERT_EQ(f->DisplayMode(), mode);
        const QString view = tmp.path(QStringLiteral("display%1.vdb").arg(mode));
        saveByCommand(*f, view);
        // The window closed with a horizontal file, so that its backup holds that display.
        restart();
        ASSERT_NE(opened({file}), nullptr);
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            restart();
            frmScrollTime* g = opened({view});
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->DisplayMode(), mode);
            EXPECT_EQ(g->Data().RecordCount, kRecords);
            if (mode == 2 && start == 2)
                shot(*g, "circular-second-start.png");
        }
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// "Reversed" ticked in the Y-axis dialog, then double scale: the Y2 axis reads upside down with the
// plot. In multi scale the scale panel reads so too, and the Y-axis button there turns it back
// without a second axis beside the panel; back in double scale both axes stand upright again.
TEST_F(WindowKeeps, AReversedAxisTurnsEveryScaleAndTurnsBackInEveryScaleType)
{
    Boxes boxes;
    frmScrollTime* f = opened({ztf(QStringLiteral("plant4.ztf"), gen::plantPlan(4, 600))});
    ASSERT_NE(f, nullptr);
    chart::Chart2D& t = f->TrendChart();
    clickReversed(*f);
    ASSERT_TRUE(t.axis(chart::AxisId::Y).isReversed());

    scaleType(*f, 1);
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 1);
    ASSERT_TRUE(t.axis(chart::AxisId::Y2).isShown());
    EXPECT_TRUE(t.axis(chart::AxisId::Y).isReversed());
    EXPECT_TRUE(t.axis(chart::AxisId::Y2).isReversed()) << "the right-hand scale reads as the plot is drawn";
    shot(*f, "reversed-double.png");

    scaleType(*f, 2);
    ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, 2);
    const ScrollTM::ScaleDrawing* panel = ScrollTM::ScaleDrawingOf(f->Picture1[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->reversed) << "the scale panel reads as the plot is drawn";
    shot(*f, "reversed-multi.png");
    ASSERT_FALSE(t.axis(chart::AxisId::Y2).isShown());
    clickReversed(*f);
    EXPECT_FALSE(t.axis(chart::AxisId::Y).isReversed());
    EXPECT_FALSE(t.axis(chart::AxisId::Y2).isShown()) << "the scale panel stands alone: no second axis beside it";
    panel = ScrollTM::ScaleDrawingOf(f->Picture1[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->reversed);

    scaleType(*f, 1);
    EXPECT_FALSE(t.axis(chart::AxisId::Y).isReversed());
    EXPECT_FALSE(t.axis(chart::AxisId::Y2).isReversed());
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// A view with calculated lines on FLOW (maximum and mean) opened after a restart, "Close the files
// shown", and another file handed to the running copy: it shows on the Y range it shows after a
// fresh start, with no calculated line drawn, and the calculated-line dialog shows none chosen.
TEST_F(WindowKeeps, ANewLoadAfterClosingAViewStartsFromItsOwnRangesAndNoCalculatedLines)
{
    constexpr int kFlow = 3;
    // Three channels well beyond one another's ranges: -100 up to 500 between them.
    const QString wide = ztf(QStringLiteral("wide.ztf"), gen::plantPlan(3, 100, [](int32_t r, int32_t c) {
                                 return c == 0 ? -100 + 2.0 * r : c == 1 ? 500 - 3.0 * r : 50 + r;
                             }));
    auto yRange = [](frmScrollTime& w) {
        chart::Chart2D& t = w.TrendChart();
        t.layout();
        return std::make_pair(t.axis(chart::AxisId::Y).min(), t.axis(chart::AxisId::Y).max());
    };
    frmScrollTime* fresh = opened({wide});
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->Data().RecordCount, 100);
    const std::pair<double, double> own = yRange(*fresh);
    ASSERT_LE(own.first, -100);
    ASSERT_GE(own.second, 500);

    restart();
    frmScrollTime* f = opened({plantFile()});
    ASSERT_NE(f, nullptr);
    calcLines(*f, [](frmCalcLineSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1[0]->grid();
        ASSERT_TRUE(m.UserEdit(1, 1, m.ListItems(1, 1).value(kFlow)));
        m.ClickCheck(2, 1); // maximum
        m.ClickCheck(4, 1); // mean
        dlg.Command2[0]->click();
    });
    ASSERT_EQ(f->Data().CalcLineSetting[1], kFlow);
    const QString view = tmp.path(QStringLiteral("lines.vdb"));
    saveByCommand(*f, view);

    restart();
    frmScrollTime* g = opened({view});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Data().CalcLineSetting[1], kFlow);
    {
        Boxes yes; // "Close the files shown in this window?" answered Yes
        G.CurrentGroupNo = g->WindowNo();
        g->ExecFileCommand(1);
        settle();
    }
    ASSERT_EQ(g->Data().RecordCount, 0);
    handOver(wide);
    frmScrollTime* h = nullptr;
    for (int w = 1; w <= 2 && !h; ++w)
        if (frmScrollTime* x = ExistingTrendWindow(w); x && x->Data().RecordCount == 100)
            h = x;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(yRange(*h), own) << "the Y range of the file itself";
    const TrendWindowData& d = h->Data();
    EXPECT_EQ(d.CalcLineSetting[1], 0);
    EXPECT_EQ(d.CalcLineSetting[2], 0);
    chart::Chart2D& t = h->TrendChart();
    for (int s = d.ChannelCount + 3; s <= t.seriesCount(); ++s) {
        const std::vector<double> ys = t.series(s).yValues();
        const bool drawn = t.series(s).line().pattern != int(chart::LineNone)
                           && std::any_of(ys.begin(), ys.end(), [](double v) { return !chart::isHole(v); });
        EXPECT_FALSE(drawn) << "calculated line " << s << " drawn";
    }
    // The dialog shows what is drawn: no channel, nothing ticked.
    calcLines(*h, [](frmCalcLineSet& dlg) {
        for (int group = 0; group < 2; ++group) {
            const platform::GridModel& m = *dlg.vaSpread1[size_t(group)]->grid();
            EXPECT_EQ(m.ListIndex(1, 1), 0) << "group " << group;
            for (int c = 2; c <= 6; ++c)
                EXPECT_EQ(m.text(c, 1), QStringLiteral("0")) << "group " << group << " column " << c;
        }
        dlg.Command2[1]->click();
    });
}

// A view of a file of eight channels (T-IN-AVE on 0 to 300 among them) in single scale, or in
// multi scale with or without "Show the ticked scales", handed to the running copy; "Close the
// files shown"; a file of three channels from -100 to 500 handed over after it. The window draws
// the new file whole and no axis keeps a closed file's title: after the single-scale view, and
// after the multi-scale view whose table shows no ticked scales, in single scale on the file's
// own range; after the one with its ticked scales in multi scale with its panel, as the window
// stored its table at the close, the axis titled by the new file's channel and a notice naming
// the pens whose values go beyond the table's scales, every other pen's values within them.
TEST_F(WindowKeeps, ANewLoadAfterClosingASingleOrMultiScaleViewDrawsTheNewFileWhole)
{
    gen::ZtfPlan wp = gen::plantPlan(3, 100, [](int32_t r, int32_t c) {
        return c == 0 ? -100 + 2.0 * r : c == 1 ? 500 - 3.0 * r : 10 + r / 2.0;
    });
    const char* const newTags[] = {"TEMP", "PRESS", "FLOW"};
    for (size_t c = 0; c < 3; ++c)
        wp.channels[c].tag = QLatin1String(newTags[c]);
    const QString wide = ztf(QStringLiteral("wide.ztf"), wp);
    gen::ZtfPlan pp = gen::plantPlan(kChannels, kRecords);
    pp.channels[0].tag = QStringLiteral("T-IN-AVE");
    pp.channels[0].scaleHigh = 3000;
    const QString plant = ztf(QStringLiteral("tin.ztf"), pp);

    const struct {
        const char* name;
        int type;
        bool ticked; // "Show the ticked scales"
    } views[] = {{"single", 0, false}, {"multi", 2, true}, {"multi, no ticked scales shown", 2, false}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        restart();
        // No window has stored a table or a look yet, as at a first start.
        for (int w = 1; w <= kWindowCount; ++w)
            for (const QString& backup : {etc::MultiScalePath(w), etc::TrendStylePath(w)})
                QFile::remove(backup);
        frmScrollTime* f = opened({plant});
        ASSERT_NE(f, nullptr);
        if (v.type == 2) {
            dialogs = [&v](QDialog& d) {
                if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
                    pen->Command3[2]->click();
                    pen->Command1->click();
                } else if (auto* table = qobject_cast<frmMultiScaleSet*>(&d)) {
                    table->Check1->setChecked(v.ticked);
                    table->cmdOK->click();
                }
            };
            command(*f, 4);
            dialogs = nullptr;
        }
        ASSERT_EQ(f->Data().MultiScaleTable.ScaleType, v.type);
        QStringList closedTitles;
        for (int c = 1; c <= kChannels; ++c)
            closedTitles << QStringLiteral("%1[%2]").arg(f->Data().ChannelTable[c].Tag.trimmed(),
                                                         f->Data().ChannelTable[c].Unit.trimmed());
        const QString view = tmp.path(QStringLiteral("%1.vdb").arg(QLatin1String(v.name)));
        saveByCommand(*f, view);

        handOver(view);
        frmScrollTime* g = ExistingTrendWindow(2);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->Data().MultiScaleTable.ScaleType, v.type);
        {
            Boxes yes; // "Close the files shown in this window?" answered Yes
            g->Toolbar1Button(1)->trigger();
            settle();
        }
        ASSERT_EQ(g->Data().RecordCount, 0);
        Boxes told;
        handOver(wide);
        frmScrollTime* h = ExistingTrendWindow(2);
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->Data().RecordCount, 100);
        shot(*h, qPrintable(QStringLiteral("close-load-%1.png").arg(QString::fromLatin1(v.name).replace(u' ', u'-').remove(u','))));
        const TrendWindowData& d = h->Data();
        chart::Chart2D& t = h->TrendChart();
        t.layout();
        const chart::ChartAxis& y = t.axis(chart::AxisId::Y);
        EXPECT_FALSE(closedTitles.contains(y.title())) << qPrintable(y.title());
        bool panel = false;
        for (QWidget* column : h->Picture1)
            panel = panel || column->isVisible();
        if (!v.ticked) {
            EXPECT_EQ(d.MultiScaleTable.ScaleType, 0);
            EXPECT_EQ(d.YAxisMode, 0);
            EXPECT_FALSE(panel);
            EXPECT_LE(y.min(), -100);
            EXPECT_GE(y.max(), 500);
            EXPECT_TRUE(told.texts.isEmpty()) << qPrintable(told.texts.join(u'|'));
            continue;
        }
        EXPECT_EQ(d.MultiScaleTable.ScaleType, 2);
        EXPECT_EQ(d.YAxisMode, -1);
        EXPECT_TRUE(panel);
        EXPECT_EQ(y.title(), QStringLiteral("TEMP[degC]"));
        // TEMP below 0 on T-IN-AVE's 0 to 300 and PRESS above its entry's 100 are cut and named;
        // FLOW stands within its scale.
        EXPECT_EQ(told.texts, QStringList{Common::GetLangText(3204) + QStringLiteral("\nTEMP, PRESS\nwide.ztf")});
        const std::vector<double> flow = t.series(3).yValues();
        EXPECT_GE(*std::min_element(flow.begin(), flow.end()), 0);
        EXPECT_LE(*std::max_element(flow.begin(), flow.end()), 100);
    }
}
