// The calculated-line dialog on trend windows loaded offscreen from generated files, opened as
// the user opens it: the marker list's command 7 through the program's own registration. The
// load (codes to list entries, channels, the band column), the channel-list rule, the cell
// rules, OK, Preview, Cancel and the close box with the full snapshot, circular display, and
// the settings through a saved view.
#include "tests/series/seriesdialogfixture.h"

#include "annotations/ui/frmMarkerView.h"
#include "common/ui/windows.h"
#include "dialogs/series/ui/frmCalcLineSet.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/ui/toolwindows.h"

#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QKeyEvent>
#include <QPushButton>

namespace {

constexpr double kHole = 1e308;

void pick(platform::GridModel& m, int col, int row, int index)
{
    ASSERT_TRUE(m.UserEdit(col, row, m.ListItems(col, row).value(index)));
}

bool checked(const platform::GridModel& m, int col) { return m.text(col, 1) == QLatin1String("1"); }

// The twelve calculated lines of a chart as a user sees them: style and points.
struct Lines {
    std::vector<chart::LineStyle> styles;
    std::vector<std::vector<double>> ys;
    std::vector<std::vector<double>> xs;
    static Lines of(chart::Chart2D& c, int ch)
    {
        Lines l;
        for (int i = 3; i <= 14; ++i) {
            const chart::ChartSeries& s = c.series(ch + i);
            l.styles.push_back(s.line());
            l.ys.push_back(s.yValues());
            std::vector<double> x;
            for (int p = 1; p <= s.pointCount(); ++p)
                x.push_back(s.x(p));
            l.xs.push_back(x);
        }
        return l;
    }
    bool operator==(const Lines&) const = default;
};

} // namespace

class CalcLineDialogTest : public SeriesDialogTest {
protected:
    // Clicks the marker list's toolbar button 7 on window f and works the dialog with `act`.
    int viaMarkerList(frmScrollTime& f, const std::function<void(frmCalcLineSet&)>& act)
    {
        f.ExecFileCommand(6);
        settle();
        frmMarkerView* list = frmMarkerView::Of(f.WindowNo());
        EXPECT_NE(list, nullptr);
        if (!list)
            return 0;
        return run<frmCalcLineSet>([&] { list->Buttons[7]->trigger(); }, act);
    }
    // Every calculated line styled as a user left it earlier: code 3, 6, 2 and 1 (not drawn).
    static void style(chart::Chart2D& c, int ch)
    {
        const int codes[12] = {3, 6, 2, 1, 1, 2, 2, 3, 6, 2, 2, 1};
        for (int i = 0; i < 12; ++i)
            c.series(ch + 3 + i).setLine({codes[i], QColor(20 * i, 100, 200 - 10 * i), i % 5 + 1});
    }
};

// The grids show the chart's line styles and the stored channels; no help; the band column is
// hidden while the Y axes show percent.
TEST_F(CalcLineDialogTest, OpensFromTheMarkerListWithTheChartsStylesAndTheStoredChannels)
{
    frmScrollTime& f = load(4, 600);
    TrendWindowData& d = f.Data();
    const int ch = d.ChannelCount;
    style(f.TrendChart(), ch);
    d.CalcLineSetting = {0, 2, 0};
    d.YAxisMode = -1;
    const Lines before = Lines::of(f.TrendChart(), ch);
    const int shown = viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        EXPECT_EQ(dlg.WindowNo, f.WindowNo());
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(160));
        EXPECT_EQ(dlg.Frame1[0]->title(), Common::GetLangText(65));
        EXPECT_EQ(dlg.Frame1[1]->title(), Common::GetLangText(66));
        EXPECT_TRUE(dlg.Command3->isHidden());
        EXPECT_EQ(dlg.Command2[0]->text(), Common::GetLangText(46));
        EXPECT_EQ(dlg.Command2[1]->text(), Common::GetLangText(47));
        EXPECT_EQ(dlg.Command2[2]->text(), Common::GetLangText(45));
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(&dlg, &f1);
        EXPECT_TRUE(dlg.isVisible() || !dlg.Unloaded());

        const platform::GridModel& m0 = *dlg.vaSpread1[0]->grid();
        const platform::GridModel& m1 = *dlg.vaSpread1[1]->grid();
        // ch + 1 entries: none, then the trimmed tags.
        const QStringList items = m0.ListItems(1, 1);
        ASSERT_EQ(items.size(), ch + 1);
        EXPECT_EQ(items[0], Common::GetLangText(22));
        EXPECT_EQ(items[1], QStringLiteral("CH1"));
        EXPECT_EQ(items[4], QStringLiteral("CH4"));
        EXPECT_EQ(m0.ListIndex(1, 1), 2);
        EXPECT_EQ(m1.ListIndex(1, 1), 0);
        for (int c = 2; c <= 6; ++c)
            EXPECT_EQ(m0.text(c, 0), Common::GetLangText(69 + c)) << c;
        EXPECT_EQ(m0.text(1, 0), Common::GetLangText(127));
        EXPECT_EQ(m0.text(1, 3), Common::GetLangText(39));

        // Whole-data columns 2..6 show series ch+3, +4, +5, +6, +8: codes 3, 6, 2, 1, 2.
        const int entries[7] = {0, 0, 1, 2, 0, 0, 0};
        const bool ticks[7] = {false, false, true, true, true, false, true};
        for (int c = 2; c <= 6; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(m0.ListIndex(c, 3), entries[c]);
            EXPECT_EQ(checked(m0, c), ticks[c]);
            EXPECT_FALSE(m0.IsLocked(c, 1));
            EXPECT_TRUE(m0.IsLocked(c, 2)); // colour cells
            const int series = c == 6 ? 8 : c + 1;
            EXPECT_EQ(m0.BackColor(c, 2), before.styles[size_t(series - 3)].color);
            double width = 0;
            ASSERT_TRUE(m0.Number(c, 4, width));
            EXPECT_EQ(width, before.styles[size_t(series - 3)].width);
        }
        // The span group has no channel: its checks are cleared and locked.
        for (int c = 2; c <= 6; ++c) {
            EXPECT_FALSE(checked(m1, c)) << c;
            EXPECT_TRUE(m1.IsLocked(c, 1)) << c;
        }
        EXPECT_TRUE(dlg.vaSpread1[0]->ColHidden(5));
        EXPECT_TRUE(dlg.vaSpread1[1]->ColHidden(5));
        EXPECT_FALSE(dlg.vaSpread1[0]->ColHidden(4));
        shot(dlg, "calclines-dialog.png");
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(shown, 1);
    // Cancel without a Preview changes nothing.
    EXPECT_EQ(Lines::of(f.TrendChart(), ch), before);
    EXPECT_EQ(d.CalcLineSetting[1], 2);
    EXPECT_EQ(d.CalcLineSetting[2], 0);
}

// Picking no channel clears and locks the five checks; a channel unlocks them, still cleared.
// An emptied list or width is refilled, an edited cell turns blue, a colour cell takes the
// colour dialog's answer and keeps its colour when the dialog is cancelled.
TEST_F(CalcLineDialogTest, ChannelListAndCellRules)
{
    frmScrollTime& f = load(3, 300);
    style(f.TrendChart(), 3);
    f.Data().CalcLineSetting = {0, 1, 1};
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1[1]->grid();
        EXPECT_TRUE(checked(m, 3));
        pick(m, 1, 1, 0);
        for (int c = 2; c <= 6; ++c) {
            EXPECT_FALSE(checked(m, c)) << c;
            EXPECT_TRUE(m.IsLocked(c, 1)) << c;
        }
        m.ClickCheck(3, 1); // locked: no change
        EXPECT_FALSE(checked(m, 3));
        pick(m, 1, 1, 3);
        for (int c = 2; c <= 6; ++c) {
            EXPECT_FALSE(checked(m, c)) << c;
            EXPECT_FALSE(m.IsLocked(c, 1)) << c;
        }
        m.ClickCheck(3, 1);
        EXPECT_TRUE(checked(m, 3));
        EXPECT_EQ(m.ForeColor(3, 1), QColor(0, 0, 255));

        // Emptied cells are refilled: width 20, list entry 0.
        ASSERT_TRUE(m.UserEdit(4, 4, QString()));
        double w = 0;
        ASSERT_TRUE(m.Number(4, 4, w));
        EXPECT_EQ(w, 20);
        ASSERT_TRUE(m.UserEdit(4, 4, QStringLiteral("7")));
        pick(m, 4, 3, 1);
        EXPECT_EQ(m.ForeColor(4, 3), QColor(0, 0, 255));

        const QColor start = m.BackColor(4, 2);
        nextColour = QColor(1, 2, 3);
        dlg.vaSpread1_Click(1, 4, 2);
        EXPECT_EQ(colourStart, start);
        EXPECT_EQ(m.BackColor(4, 2), QColor(1, 2, 3));
        nextColour.reset();
        dlg.vaSpread1_Click(1, 4, 2);
        EXPECT_EQ(m.BackColor(4, 2), QColor(1, 2, 3));
        dlg.vaSpread1_Click(1, 4, 3); // not a colour row
        dlg.vaSpread1_Click(1, 1, 2); // the label column
        EXPECT_EQ(colourDialogs, 2);

        // The grid's settings as the lines are drawn from them.
        const etc::CalcLineGroupSettings g = dlg.GroupSettings(1);
        EXPECT_EQ(g.Channel, 3);
        EXPECT_TRUE(g.Lines[2].Shown);
        EXPECT_FALSE(g.Lines[1].Shown);
        EXPECT_EQ(g.Lines[3].Style, (chart::LineStyle{3, QColor(1, 2, 3), 7}));
        dlg.Command2[1]->click();
    });
}

// The channel and line-style choosers are combo boxes: one click on the channel chooser shows
// its list, and a pick there applies the channel-list rule at once.
TEST_F(CalcLineDialogTest, TheChoosersOpenWithOneClick)
{
    frmScrollTime& f = load(3, 300);
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        platform::GridView& v = *dlg.vaSpread1[0];
        platform::GridModel& m = *v.grid();
        EXPECT_TRUE(v.ListButtons());
        ASSERT_EQ(m.ListIndex(1, 1), 0);
        ASSERT_TRUE(m.IsLocked(2, 1));
        QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(m.index(0, 0)).center());
        QComboBox* box = nullptr;
        for (QComboBox* b : v.viewport()->findChildren<QComboBox*>())
            if (b->isVisible())
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->view()->isVisible()) << "the list is shown at the first click";
        EXPECT_EQ(box->count(), 4);
        box->view()->setCurrentIndex(box->model()->index(2, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_EQ(m.ListIndex(1, 1), 2);
        EXPECT_FALSE(m.IsLocked(2, 1)) << "a channel unlocks the checks";
        dlg.Command2[1]->click();
    });
}

// Preview draws and stays open, OK draws again. Preview, edits and Cancel, or the close box,
// put back the styles, the channels and the points of all twelve lines.
TEST_F(CalcLineDialogTest, PreviewOkAndTheRestoreOfCancelAndTheCloseBox)
{
    frmScrollTime& f = load(4, 600);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    const int ch = d.ChannelCount;
    d.MarkerPos = {0, 100, 250};
    // Lines drawn earlier: channel 3 over all data and between the cursors, every line shown.
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        for (int g = 0; g < 2; ++g) {
            platform::GridModel& m = *dlg.vaSpread1[size_t(g)]->grid();
            pick(m, 1, 1, 3);
            for (int col = 2; col <= 6; ++col)
                m.ClickCheck(col, 1);
        }
        dlg.Command2[0]->click();
    });
    ASSERT_EQ(d.CalcLineSetting[1], 3);
    ASSERT_EQ(d.CalcLineSetting[2], 3);
    ASSERT_DOUBLE_EQ(c.series(ch + 5).y(1), c.statistic(3, chart::StatMean));
    ASSERT_EQ(c.series(ch + 11).x(1), 99);
    ASSERT_EQ(c.series(ch + 11).x(2), 249);
    const Lines opened = Lines::of(c, ch);

    for (const char* close : {"cancel", "close box"}) {
        SCOPED_TRACE(close);
        viaMarkerList(f, [&](frmCalcLineSet& dlg) {
            platform::GridModel& m0 = *dlg.vaSpread1[0]->grid();
            platform::GridModel& m1 = *dlg.vaSpread1[1]->grid();
            pick(m0, 1, 1, 1);
            pick(m1, 1, 1, 2);
            m0.ClickCheck(2, 1); // max off
            ASSERT_TRUE(m1.UserEdit(4, 4, QStringLiteral("9")));
            dlg.Command2[2]->click();
            EXPECT_FALSE(dlg.Unloaded());
            EXPECT_EQ(dlg.PreviewApplied, -1);
            EXPECT_EQ(d.CalcLineSetting[1], 1);
            EXPECT_EQ(d.CalcLineSetting[2], 2);
            EXPECT_EQ(c.series(ch + 3).line().pattern, chart::LineNone);
            EXPECT_DOUBLE_EQ(c.series(ch + 5).y(1), c.statistic(1, chart::StatMean));
            EXPECT_EQ(c.series(ch + 11).line().width, 9);
            // More edits after the Preview, then the close.
            pick(m0, 1, 1, 4);
            dlg.Command2[2]->click();
            if (std::string(close) == "cancel")
                dlg.Command2[1]->click();
            else
                dlg.close();
            EXPECT_TRUE(dlg.Unloaded());
        });
        EXPECT_EQ(d.CalcLineSetting[1], 3);
        EXPECT_EQ(d.CalcLineSetting[2], 3);
        EXPECT_TRUE(Lines::of(c, ch) == opened); // the points too: channel 3's lines again
        EXPECT_EQ(d.MarkerPos[1], 100);
        EXPECT_EQ(d.MarkerPos[2], 250);
    }

    // Preview, then OK: the grids are applied again and nothing is put back.
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        platform::GridModel& m0 = *dlg.vaSpread1[0]->grid();
        pick(m0, 1, 1, 1);
        dlg.Command2[2]->click();
        pick(m0, 1, 1, 2);
        dlg.Command2[0]->click();
        EXPECT_EQ(dlg.PreviewApplied, 0);
    });
    EXPECT_EQ(d.CalcLineSetting[1], 2);
    EXPECT_DOUBLE_EQ(c.series(ch + 5).y(1), c.statistic(2, chart::StatMean));
    EXPECT_EQ(d.CalcLineSetting[2], 3);
}

// With percent Y axes the band column is hidden, yet a band ticked before is drawn by OK.
TEST_F(CalcLineDialogTest, AHiddenBandColumnIsStillApplied)
{
    frmScrollTime& f = load(2, 200);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    const int ch = d.ChannelCount;
    d.YAxisMode = -1;
    d.MarkerPos = {0, 20, 80};
    for (int i = 3; i <= 14; ++i)
        c.series(ch + i).setLine({i == 6 || i == 7 || i == 12 || i == 13 ? chart::LineSolid : chart::LineNone, Qt::red, 2});
    d.CalcLineSetting = {0, 1, 2};
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        EXPECT_TRUE(dlg.vaSpread1[0]->ColHidden(5));
        dlg.Command2[0]->click();
    });
    const double mean = c.statistic(1, chart::StatMean), sd = c.statistic(1, chart::StatStdDev);
    EXPECT_NEAR(c.series(ch + 6).y(1), mean + sd, 1e-9);
    EXPECT_NEAR(c.series(ch + 7).y(2), mean - sd, 1e-9);
    EXPECT_EQ(c.series(ch + 6).line().pattern, chart::LineSolid);
    EXPECT_EQ(c.series(ch + 12).x(1), 19);
    EXPECT_EQ(c.series(ch + 13).x(2), 79);
    EXPECT_NE(c.series(ch + 12).y(1), kHole);
    EXPECT_EQ(c.series(ch + 5).line().pattern, chart::LineNone);
}

// In circular display OK draws rings and arcs and leaves the cursor positions as records of the
// whole file; the screenshots show a mean line and a span band before and after.
TEST_F(CalcLineDialogTest, CircularDisplayKeepsTheCursorPositions)
{
    frmScrollTime& f = load(2, 1000);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    const int ch = d.ChannelCount;
    auto mark = [&](frmCalcLineSet& dlg) {
        platform::GridModel& m0 = *dlg.vaSpread1[0]->grid();
        platform::GridModel& m1 = *dlg.vaSpread1[1]->grid();
        pick(m0, 1, 1, 1);
        pick(m1, 1, 1, 2);
        for (int col = 2; col <= 6; ++col) {
            if (checked(m0, col) != (col == 4))
                m0.ClickCheck(col, 1);
            if (checked(m1, col) != (col == 5))
                m1.ClickCheck(col, 1);
        }
        nextColour = QColor(0, 160, 0);
        dlg.vaSpread1_Click(0, 4, 2);
        nextColour = QColor(220, 0, 160);
        dlg.vaSpread1_Click(1, 5, 2);
        ASSERT_TRUE(m0.UserEdit(4, 4, QStringLiteral("3")));
        ASSERT_TRUE(m1.UserEdit(5, 4, QStringLiteral("3")));
        dlg.Command2[0]->click();
    };
    d.MarkerPos = {0, 300, 700};
    settle();
    shot(f, "calclines-horizontal-before.png");
    viaMarkerList(f, mark);
    settle();
    shot(f, "calclines-horizontal-after.png");
    EXPECT_EQ(c.series(ch + 5).pointCount(), 2);
    EXPECT_EQ(c.series(ch + 12).x(1), 299);

    f.formChange_Click(2);
    f.ShowTurn(3);
    settle();
    d.MarkerPos = {0, 800, 725};
    shot(f, "calclines-circular-before.png");
    viaMarkerList(f, mark);
    settle();
    shot(f, "calclines-circular-after.png");
    EXPECT_EQ(d.MarkerPos[1], 800);
    EXPECT_EQ(d.MarkerPos[2], 725);
    EXPECT_EQ(d.CalcRange[1], 4);
    EXPECT_EQ(d.CalcRange[2], 79);
    ASSERT_EQ(c.series(ch + 5).pointCount(), 360);
    for (int p = 1; p <= 360; ++p) {
        ASSERT_EQ(c.series(ch + 5).y(p) == kHole, p > 1000 - 720) << p; // 280 records in revolution 3
        ASSERT_EQ(c.series(ch + 12).y(p) == kHole, p < 5 || p > 80) << p;
    }
}

// The channels and the span survive a saved view (its parameter member holds them).
TEST_F(CalcLineDialogTest, ChannelsAndSpanSurviveASavedView)
{
    frmScrollTime& f = load(3, 500);
    TrendWindowData& d = f.Data();
    d.MarkerPos = {0, 40, 90};
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        pick(*dlg.vaSpread1[0]->grid(), 1, 1, 2);
        pick(*dlg.vaSpread1[1]->grid(), 1, 1, 3);
        dlg.vaSpread1[1]->grid()->ClickCheck(4, 1);
        dlg.Command2[0]->click();
    });
    const int ch = d.ChannelCount;
    const Lines saved = Lines::of(f.TrendChart(), ch);
    const QString path = dir.path(QStringLiteral("calc.vdb"));
    platform::setFileDialogHandler([path](const platform::FileDialogRequest&) { return QStringList{path}; });
    ASSERT_EQ(f.SaveOrLoadView(0, QString()), -1);
    platform::setFileDialogHandler({});
    ASSERT_TRUE(QFileInfo::exists(path));

    frmScrollTime* g = ScrollTM::TrendWindows(4);
    g->resize(1200, 800);
    g->show();
    settle();
    ASSERT_EQ(g->SaveOrLoadView(1, path), -1);
    for (int i = 0; i < 5; ++i)
        settle();
    const TrendWindowData& e = g->Data();
    EXPECT_EQ(e.CalcLineSetting[1], 2);
    EXPECT_EQ(e.CalcLineSetting[2], 3);
    EXPECT_EQ(e.CalcRange[1], 39);
    EXPECT_EQ(e.CalcRange[2], 89);
    const Lines opened = Lines::of(g->TrendChart(), ch);
    for (size_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i + 3);
        EXPECT_EQ(opened.styles[i], saved.styles[i]);
        EXPECT_EQ(opened.ys[i], saved.ys[i]);
        EXPECT_EQ(opened.xs[i], saved.xs[i]);
    }
}

// Without cursors the span is empty: the span lines hold the hole value at X 0 and show
// nothing, while the whole-data lines are drawn.
TEST_F(CalcLineDialogTest, UnsetCursorsGiveEmptySpanLines)
{
    frmScrollTime& f = load(2, 200);
    TrendWindowData& d = f.Data();
    chart::Chart2D& c = f.TrendChart();
    const int ch = d.ChannelCount;
    d.MarkerPos = {0, 0, 0};
    viaMarkerList(f, [&](frmCalcLineSet& dlg) {
        for (int g = 0; g < 2; ++g) {
            platform::GridModel& m = *dlg.vaSpread1[size_t(g)]->grid();
            pick(m, 1, 1, 2);
            if (!checked(m, 4))
                m.ClickCheck(4, 1);
        }
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(d.CalcRange[1], 0);
    EXPECT_EQ(d.CalcRange[2], 0);
    EXPECT_EQ(d.CalcLineSetting[2], 2);
    const chart::ChartSeries& span = c.series(ch + 11);
    ASSERT_EQ(span.pointCount(), 2);
    EXPECT_EQ(span.x(1), 0);
    EXPECT_EQ(span.x(2), 0);
    EXPECT_EQ(span.y(1), kHole);
    EXPECT_DOUBLE_EQ(c.series(ch + 5).y(1), c.statistic(2, chart::StatMean));
}
