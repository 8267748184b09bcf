// The channel style, alarm-point mark and cursor line dialogs on trend windows loaded offscreen
// from generated files, opened through the program's own hook registration: the chart commands
// 9 and 10 and the file command 11.
#include "tests/series/seriesdialogfixture.h"

#include "dialogs/series/ui/frmAlmPointSet.h"
#include "dialogs/series/ui/frmMrkSet.h"
#include "dialogs/series/ui/frmTrndStyleSet.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "platform/ui/numberbox.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/circular.h"
#include "trend/window/ui/toolwindows.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

using chart::AxisId;

// Picks entry `index` of a list cell as the user does.
void pick(platform::GridModel& m, int col, int row, int index)
{
    ASSERT_TRUE(m.UserEdit(col, row, m.ListItems(col, row).value(index)));
}

// Records, while the alarm marks are redrawn (the progress bar moves), what the dialog lets the
// user do: whether its buttons are enabled, and whether a Preview or a close got through.
class DuringRedraw {
public:
    DuringRedraw(ChartDialogFrame& dlg, MarkProgressFrame& frame)
    {
        connection_ = QObject::connect(frame.ProgressBar1, &QProgressBar::valueChanged, &frame, [this, &dlg, &frame](int) {
            ++shows;
            visible = visible || !frame.isHidden();
            for (QPushButton* b : dlg.Command2)
                buttonsEnabled = buttonsEnabled || b->isEnabled();
            dlg.Command2[2]->click();
            dlg.reject();
            closed = closed || dlg.Unloaded();
        });
    }
    ~DuringRedraw() { QObject::disconnect(connection_); }
    int shows = 0;
    bool visible = false;
    bool buttonsEnabled = false;
    bool closed = false;
private:
    QMetaObject::Connection connection_;
};

} // namespace

// ---- channel styles ------------------------------------------------------------------------

TEST_F(SeriesDialogTest, ChannelStylesReadCodesAsTheListsShowThemAndOkWritesThemBack)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    ASSERT_EQ(d.ChannelCount, 4);
    ASSERT_EQ(d.ShowAlarmPoints, -1);
    chart::Chart2D& c = f.TrendChart();
    // Channel 3: neither line nor symbol, with its own colour and width.
    c.series(3).setLine({chart::LineNone, QColor(200, 0, 0), 3});
    c.series(3).setSymbol({chart::SymbolNone, QColor(0, 200, 0), 7});
    // Channel 2: width 0, a pattern and a shape the lists do not offer.
    c.series(2).setLine({5, QColor(0, 0, 200), 0});
    c.series(2).setSymbol({7, QColor(0, 0, 0), 4});
    // Channel 1 (the one with alarm points): the picture symbol.
    c.series(1).setSymbol({chart::SymbolPicture, Qt::black, 5});
    const QColor line4 = c.series(4).line().color;
    shot(f, "styles-before.png");

    const int shown = run<frmTrndStyleSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 10); }, [&](frmTrndStyleSet& dlg) {
        EXPECT_EQ(dlg.WindowNo, f.WindowNo());
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(14));
        EXPECT_FALSE(dlg.Frame6->isVisible());
        platform::GridModel& m = *dlg.vaSpread1->grid();
        ASSERT_EQ(m.MaxRows(), 4);
        ASSERT_EQ(m.MaxCols(), 7);
        EXPECT_EQ(m.text(0, 1), QStringLiteral("CH1"));
        EXPECT_EQ(m.ListItems(7, 1).size(), 11);
        EXPECT_EQ(m.ListItems(7, 1).last(), QStringLiteral("bmp"));
        EXPECT_EQ(m.ListIndex(1, 3), 0);
        EXPECT_EQ(dlg.GetCellColor(2, 3), QColor(200, 0, 0));
        EXPECT_EQ(m.ListIndex(1, 2), 3);
        EXPECT_EQ(m.text(3, 2), QStringLiteral("1")); // width 0 shows as 1
        EXPECT_EQ(m.ListIndex(4, 2), 0);
        EXPECT_EQ(m.ListIndex(7, 2), 0);
        EXPECT_EQ(m.ListIndex(7, 1), 10);
        EXPECT_EQ(m.ListIndex(1, 1), 3);
        // Emptied cells are refilled: width with 1, size with 0, a list with entry 0.
        ASSERT_TRUE(m.UserEdit(3, 4, QString()));
        EXPECT_EQ(m.text(3, 4), QStringLiteral("1"));
        EXPECT_EQ(m.ForeColor(3, 4), QColor(0, 0, 255));
        ASSERT_TRUE(m.UserEdit(6, 4, QString()));
        EXPECT_EQ(m.text(6, 4), QStringLiteral("0"));
        pick(m, 4, 4, 2);
        ASSERT_TRUE(m.UserEdit(4, 4, QStringLiteral("no such entry")));
        EXPECT_EQ(m.ListIndex(4, 4), 0);
        // Kind 2 on a row without a shape gives it the first shape; the shape column stays black.
        pick(m, 1, 4, 0);
        pick(m, 7, 4, 0);
        pick(m, 1, 4, 2);
        EXPECT_EQ(m.ListIndex(7, 4), 1);
        pick(m, 7, 4, 4);
        EXPECT_NE(m.ForeColor(7, 4), QColor(0, 0, 255));
        // Kind 1 leaves the shape as it is.
        pick(m, 1, 2, 1);
        pick(m, 1, 2, 3);
        EXPECT_EQ(m.ListIndex(7, 2), 1); // kind 3 moved it from entry 0
        pick(m, 7, 2, 0);                // back to no symbol, written as shape 1
        // Colours: Cancel keeps the cell, a colour is taken; other columns open nothing.
        nextColour.reset();
        dlg.vaSpread1_Click(2, 4);
        EXPECT_EQ(dlg.GetCellColor(2, 4), line4);
        nextColour = QColor(10, 120, 30);
        dlg.vaSpread1_Click(5, 4);
        dlg.vaSpread1_Click(3, 4);
        dlg.vaSpread1_Click(2, 0);
        EXPECT_EQ(colourDialogs, 2);
        shot(dlg, "styles-dialog.png");

        DuringRedraw watch(dlg, *dlg.Frame6);
        c.image();
        const long long renders = c.renderCount();
        dlg.Command2[0]->click();
        c.image();
        EXPECT_EQ(c.renderCount(), renders + 1); // one repaint for the styles and the marks
        EXPECT_GE(watch.shows, 1);
        EXPECT_FALSE(watch.buttonsEnabled);
        EXPECT_FALSE(watch.closed);
        EXPECT_FALSE(dlg.Frame6->isVisible());
    });
    EXPECT_EQ(shown, 1);
    // Channel 3: off, colours and width kept.
    EXPECT_EQ(c.series(3).line(), (chart::LineStyle{chart::LineNone, QColor(200, 0, 0), 3}));
    EXPECT_EQ(c.series(3).symbol(), (chart::SymbolStyle{chart::SymbolNone, QColor(0, 200, 0), 7}));
    // Channel 2: pattern 2, width 1, no symbol.
    EXPECT_EQ(c.series(2).line(), (chart::LineStyle{chart::LineSolid, QColor(0, 0, 200), 1}));
    EXPECT_EQ(c.series(2).symbol().shape, chart::SymbolNone);
    // Channel 1 keeps the picture symbol, and its alarm points their marks.
    EXPECT_EQ(c.series(1).symbol().shape, chart::SymbolPicture);
    EXPECT_FALSE(c.series(1).pointStyles().empty());
    // Channel 4: symbols only, diamond, the new colour and size 0.
    EXPECT_EQ(c.series(4).line().pattern, chart::LineNone);
    EXPECT_EQ(c.series(4).symbol(), (chart::SymbolStyle{chart::SymbolDiamond, QColor(10, 120, 30), 0}));
    // The readout hides the channel now drawn with nothing.
    EXPECT_TRUE(f.vaSpread2->RowHidden(5));
    EXPECT_FALSE(f.vaSpread2->RowHidden(3));
    shot(f, "styles-after.png");
}

TEST_F(SeriesDialogTest, ChannelStylesPreviewThenCancelPutsTheLoadStylesBackAndThenOkTakesTheLastEdits)
{
    frmScrollTime& f = load();
    chart::Chart2D& c = f.TrendChart();
    std::vector<chart::LineStyle> lines;
    std::vector<chart::SymbolStyle> symbols;
    for (int i = 1; i <= 4; ++i) {
        lines.push_back(c.series(i).line());
        symbols.push_back(c.series(i).symbol());
    }
    const size_t marks = c.series(1).pointStyles().size();
    ASSERT_GT(marks, 0u);
    auto& T = ScrollTM::ToolWindows();
    ASSERT_TRUE(T.frmTrndStyleSet);
    run<frmTrndStyleSet>([&] { ScrollTM::RunChartDialog(T.frmTrndStyleSet, f, 0); }, [&](frmTrndStyleSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        pick(m, 1, 1, 0); // channel 1 off: its marks go
        ASSERT_TRUE(m.UserEdit(3, 2, QStringLiteral("9")));
        dlg.Command2[2]->click();
        EXPECT_EQ(dlg.PreviewApplied, -1);
        EXPECT_EQ(c.series(1).line().pattern, chart::LineNone);
        EXPECT_EQ(c.series(1).pointStyles().size(), 0u);
        EXPECT_EQ(c.series(2).line().width, 9);
        pick(m, 1, 3, 0);
        dlg.Command2[1]->click();
    });
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(c.series(i).line(), lines[size_t(i - 1)]) << i;
        EXPECT_EQ(c.series(i).symbol(), symbols[size_t(i - 1)]) << i;
    }
    EXPECT_EQ(c.series(1).pointStyles().size(), marks); // the marks are back with the styles

    run<frmTrndStyleSet>([&] { ScrollTM::RunChartDialog(T.frmTrndStyleSet, f, 0); }, [&](frmTrndStyleSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        ASSERT_TRUE(m.UserEdit(3, 2, QStringLiteral("9")));
        dlg.Command2[2]->click();
        EXPECT_FALSE(m.UserEdit(3, 2, QStringLiteral("25"))) << "refused, never clamped: the width takes 1 to 20";
        EXPECT_EQ(m.text(3, 2), QStringLiteral("9"));
        ASSERT_TRUE(m.UserEdit(3, 2, QStringLiteral("20")));
        pick(m, 1, 3, 2);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(c.series(2).line().width, 20);
    EXPECT_EQ(c.series(3).line().pattern, chart::LineNone);
    EXPECT_NE(c.series(3).symbol().shape, chart::SymbolNone);
}

// ---- alarm-point marks ---------------------------------------------------------------------

TEST_F(SeriesDialogTest, AlarmPointsPreviewKeepsThroughOkAndLeavesOtherLevelsAndChannels)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chartsetup::AlarmPointStyleTable& t = d.ChartSetup.AlarmPointStyle;
    t.at(1, 1).Symbol = 17; // not offered here
    t.at(5, 1) = {9, 0x123456, 11};
    t.at(1, 5) = {7, 0x654321, 13};
    chart::Chart2D& c = f.TrendChart();
    ASSERT_GT(c.series(1).pointStyles().size(), 0u);
    shot(f, "alarmpoints-before.png");

    const int shown = run<frmAlmPointSet>([&] { f.ExecFileCommand(11); }, [&](frmAlmPointSet& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(228));
        EXPECT_TRUE(dlg.Check1->isChecked());
        EXPECT_TRUE(dlg.vaSpread1->isEnabled());
        platform::GridModel& m = *dlg.vaSpread1->grid();
        ASSERT_EQ(m.MaxCols(), 12);
        ASSERT_EQ(m.MaxRows(), 4);
        EXPECT_EQ(m.text(4, 0), Common::GetLangText(229) + QStringLiteral("2\r\n") + Common::GetLangText(201));
        EXPECT_EQ(m.BorderSides(5, 3), int(platform::BorderOutline));
        EXPECT_EQ(m.BorderColor(5, 3), QColor(Qt::black));
        EXPECT_EQ(m.ListItems(1, 1).size(), 10);
        EXPECT_EQ(m.ListIndex(1, 1), 0); // code 17 shows as no symbol
        EXPECT_EQ(m.ListIndex(4, 1), 2); // level 2's default code 3
        ASSERT_TRUE(m.UserEdit(3, 2, QString()));
        EXPECT_EQ(m.text(3, 2), QStringLiteral("20"));
        EXPECT_EQ(m.ForeColor(3, 2), QColor(0, 0, 255));
        nextColour = QColor(0, 0, 250);
        dlg.vaSpread1_Click(2, 1);
        dlg.vaSpread1_Click(3, 1); // a size cell opens nothing
        EXPECT_EQ(colourDialogs, 1);
        pick(m, 1, 1, 8);
        shot(dlg, "alarmpoints-dialog.png");
        dlg.Command2[2]->click();
        EXPECT_EQ(t.at(1, 1).Symbol, 14);
        EXPECT_EQ(t.at(1, 1).Color, ColorCode(QColor(0, 0, 250)));
        EXPECT_EQ(t.at(1, 2).Size, 20);
        ASSERT_FALSE(c.series(1).pointStyles().empty());
        EXPECT_EQ(c.series(1).pointStyles().begin()->second.symbol.shape, 14);
        EXPECT_GE(dlg.Frame6->Shown(), 1);
        // Edits after the Preview are dropped by OK.
        pick(m, 1, 1, 3);
        dlg.Command2[0]->click();
        EXPECT_TRUE(dlg.Unloaded());
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(t.at(1, 1).Symbol, 14);
    EXPECT_EQ(t.at(5, 1).Symbol, 9);
    EXPECT_EQ(t.at(5, 1).Size, 11);
    EXPECT_EQ(t.at(1, 5).Symbol, 7);
    EXPECT_EQ(d.ShowAlarmPoints, -1);
    shot(f, "alarmpoints-after.png");
}

TEST_F(SeriesDialogTest, AlarmPointsCancelAfterPreviewRestoresTheTablesAndTheSwitch)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    chartsetup::AlarmPointStyleTable& t = d.ChartSetup.AlarmPointStyle;
    const chartsetup::AlarmPointStyleTable before = t;
    chart::Chart2D& c = f.TrendChart();
    const size_t marks = c.series(1).pointStyles().size();
    ASSERT_GT(marks, 0u);
    run<frmAlmPointSet>([&] { f.ExecFileCommand(11); }, [&](frmAlmPointSet& dlg) {
        platform::GridModel& m = *dlg.vaSpread1->grid();
        ASSERT_TRUE(m.UserEdit(3, 1, QStringLiteral("15")));
        dlg.Check1->click();
        EXPECT_FALSE(dlg.vaSpread1->isEnabled());
        EXPECT_EQ(d.ShowAlarmPoints, -1); // nothing stored before Preview or OK
        dlg.Command2[2]->click();
        EXPECT_EQ(d.ShowAlarmPoints, 0);
        EXPECT_EQ(t.at(1, 1).Size, 15);
        EXPECT_TRUE(c.series(1).pointStyles().empty());
        DuringRedraw watch(dlg, *dlg.Frame6);
        dlg.Command2[1]->click();
        EXPECT_GE(watch.shows, 1); // the restore redraws with progress in the dialog
        EXPECT_FALSE(watch.buttonsEnabled);
    });
    EXPECT_EQ(d.ShowAlarmPoints, -1);
    for (int L = 1; L <= 6; ++L)
        for (int ch = 1; ch <= 6; ++ch) {
            EXPECT_EQ(t.at(L, ch).Symbol, before.at(L, ch).Symbol) << L << ch;
            EXPECT_EQ(t.at(L, ch).Size, before.at(L, ch).Size) << L << ch;
            EXPECT_EQ(t.at(L, ch).Color, before.at(L, ch).Color) << L << ch;
        }
    EXPECT_EQ(c.series(1).pointStyles().size(), marks);

    // Off at load: the box clear and the grid disabled; ticking changes nothing until OK.
    d.ShowAlarmPoints = 0;
    run<frmAlmPointSet>([&] { f.ExecFileCommand(11); }, [&](frmAlmPointSet& dlg) {
        EXPECT_FALSE(dlg.Check1->isChecked());
        EXPECT_FALSE(dlg.vaSpread1->isEnabled());
        dlg.Check1->click();
        EXPECT_TRUE(dlg.vaSpread1->isEnabled());
        EXPECT_EQ(d.ShowAlarmPoints, 0);
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(d.ShowAlarmPoints, 0);
}

// ---- cursor lines --------------------------------------------------------------------------

TEST_F(SeriesDialogTest, CursorLinesBothOffBlankTheReadoutAndOneOffKeepsTheOther)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    const int ch = d.ChannelCount;
    d.MarkerPos[1] = 100;
    d.MarkerPos[2] = 200;
    ScrollTM::MarkABset(f, 1, 100);
    ScrollTM::MarkABset(f, 2, 200);
    chart::Chart2D& c = f.TrendChart();
    c.series(ch + 1).setDisplay(chart::Show);
    c.series(ch + 2).setDisplay(chart::Show);
    platform::GridModel& g = *f.vaSpread2->grid();
    ASSERT_FALSE(g.text(6, 3).isEmpty());
    const QColor barColour = f.BarChart().series(1).fillColor();
    const QString missing = Common::GetLangText(179);

    // Cancel changes nothing.
    run<frmMrkSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 9); }, [&](frmMrkSet& dlg) {
        EXPECT_FALSE(dlg.Command2[2]->isVisibleTo(&dlg));
        platform::GridModel& m = *dlg.vaSpread1->grid();
        m.ClickCheck(1, 1);
        dlg.Command2[1]->click();
    });
    EXPECT_EQ(c.series(ch + 1).display(), chart::Show);

    run<frmMrkSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 9); }, [&](frmMrkSet& dlg) {
        EXPECT_EQ(dlg.windowTitle(), Common::GetLangText(78));
        platform::GridModel& m = *dlg.vaSpread1->grid();
        EXPECT_EQ(m.text(1, 1), QStringLiteral("1"));
        m.ClickCheck(1, 1);
        m.ClickCheck(2, 1);
        ASSERT_TRUE(m.UserEdit(2, 4, QString()));
        EXPECT_EQ(m.text(2, 4), QStringLiteral("20"));
        EXPECT_EQ(m.ForeColor(2, 4), QColor(0, 0, 255));
        pick(m, 1, 3, 1);
        nextColour = QColor(1, 2, 250);
        dlg.vaSpread1_Click(1, 2);
        dlg.vaSpread1_Click(1, 3);
        EXPECT_EQ(colourDialogs, 1);
        shot(dlg, "cursorlines-dialog.png");
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(c.series(ch + 1).display(), 3);
    EXPECT_EQ(c.series(ch + 2).display(), 3);
    EXPECT_EQ(c.series(ch + 1).line(), (chart::LineStyle{4, QColor(1, 2, 250), c.series(ch + 1).line().width}));
    EXPECT_EQ(c.series(ch + 2).line().width, 20);
    EXPECT_EQ(f.BarChart().series(1).display(), 3);
    EXPECT_EQ(f.BarChart().series(1).fillColor(), barColour);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        EXPECT_TRUE(g.text(6, r).isEmpty()) << r;
        EXPECT_TRUE(g.text(7, r).isEmpty()) << r;
        EXPECT_EQ(g.text(8, r), missing) << r;
    }

    // Cursor B alone back on: its column is filled again, A - B stays missing.
    run<frmMrkSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 9); }, [&](frmMrkSet& dlg) {
        dlg.vaSpread1->grid()->ClickCheck(2, 1);
        dlg.Command2[0]->click();
    });
    EXPECT_EQ(c.series(ch + 2).display(), chart::Show);
    // The line shown stands at the record its column shows (not where the chart's set-up left
    // the series).
    EXPECT_EQ(c.x(ch + 2, 1), 199);
    EXPECT_EQ(c.x(ch + 2, 2), 199);
    EXPECT_EQ(c.y(ch + 2, 1), c.axis(chart::AxisId::Y).min());
    EXPECT_EQ(c.y(ch + 2, 2), c.axis(chart::AxisId::Y).max());
    EXPECT_FALSE(g.text(7, 3).isEmpty());
    EXPECT_TRUE(g.text(6, 3).isEmpty());
    EXPECT_EQ(g.text(8, 3), missing);
    shot(f, "cursorlines-after.png");
}

TEST_F(SeriesDialogTest, CursorLinesInCircularDisplayHideACursorOutsideTheRevolution)
{
    frmScrollTime& f = load(4, 1000);
    TrendWindowData& d = f.Data();
    const int ch = d.ChannelCount;
    f.SwitchDisplayMode(2);
    chart::Chart2D& c = f.TrendChart();
    ASSERT_EQ(c.chartType(), chart::Polar);
    f.ShowTurn(2);
    ASSERT_EQ(d.CurrentTurn, 2);
    struct Case { int32_t a, b; int aState, bState; };
    // The first and the last two records of revolution 2 lie in it; 360 and 721 do not; an unset
    // cursor lies outside.
    const Case cases[] = {{361, 720, 1, 1}, {719, 360, 1, 2}, {721, 0, 2, 2}};
    for (const Case& k : cases) {
        d.MarkerPos[1] = k.a;
        d.MarkerPos[2] = k.b;
        run<frmMrkSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 9); }, [&](frmMrkSet& dlg) {
            platform::GridModel& m = *dlg.vaSpread1->grid();
            for (int col = 1; col <= 2; ++col)
                if (m.text(col, 1) != QLatin1String("1"))
                    m.ClickCheck(col, 1);
            dlg.Command2[0]->click();
        });
        EXPECT_EQ(c.series(ch + 1).display(), k.aState) << k.a;
        EXPECT_EQ(c.series(ch + 2).display(), k.bState) << k.b;
        if (k.bState == 2) {
            EXPECT_TRUE(f.vaSpread2->grid()->text(7, 3).isEmpty());
        }
    }
}

TEST_F(SeriesDialogTest, AlarmPointStyleColumnsShowTheirLongestStyleWhole)
{
    frmScrollTime& f = load();
    run<frmAlmPointSet>([&] { f.ExecFileCommand(11); }, [&](frmAlmPointSet& dlg) {
        platform::GridView& v = *dlg.vaSpread1;
        const QFontMetrics fm(v.font());
        int widest = 0;
        for (const QString& s : v.grid()->ListItems(1, 1))
            widest = std::max(widest, fm.horizontalAdvance(s));
        ASSERT_GT(widest, 0);
        for (int c = 1; c <= v.grid()->MaxCols(); c += 3)
            EXPECT_GE(v.columnWidth(c - 1), widest + fm.height()) << "style column " << c;
        dlg.Command2[1]->click();
    });
}

// Vertical display and back: a cursor never placed keeps its line hidden, so the cursor line
// dialog opens with its box clear; a placed cursor's line is shown at its record.
TEST_F(SeriesDialogTest, VerticalAndBackShowsOnlyThePlacedCursorsLine)
{
    frmScrollTime& f = load();
    TrendWindowData& d = f.Data();
    const int ch = d.ChannelCount;
    chart::Chart2D& c = f.TrendChart();
    struct Case {
        int32_t a, b;
    } const cases[] = {{0, 0}, {120, 0}};
    for (const Case& k : cases) {
        d.MarkerPos[1] = k.a;
        d.MarkerPos[2] = k.b;
        if (k.a > 0) { // as a click places cursor A
            ScrollTM::PlaceMarkerLine(f, 1);
            c.series(ch + 1).setDisplay(chart::Show);
        }
        f.SwitchDisplayMode(1);
        ASSERT_TRUE(c.isSwapped());
        f.SwitchDisplayMode(0);
        ASSERT_FALSE(c.isSwapped());
        EXPECT_EQ(c.series(ch + 1).display() == chart::Show, k.a > 0) << k.a;
        EXPECT_NE(c.series(ch + 2).display(), chart::Show) << k.a;
        if (k.a > 0) {
            EXPECT_EQ(c.x(ch + 1, 1), k.a - 1);
        }
        run<frmMrkSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 9); }, [&](frmMrkSet& dlg) {
            const platform::GridModel& m = *dlg.vaSpread1->grid();
            EXPECT_EQ(m.text(1, 1), k.a > 0 ? QStringLiteral("1") : QStringLiteral("0")) << k.a;
            EXPECT_EQ(m.text(2, 1), QStringLiteral("0")) << k.a;
            dlg.Command2[1]->click();
        });
    }
}

// A number cell emptied and confirmed with Return is refilled as with Tab: the width takes its
// largest value, in the colour of an edited cell.
TEST_F(SeriesDialogTest, AnEmptiedWidthConfirmedWithReturnIsRefilledAsWithTab)
{
    frmScrollTime& f = load();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        run<frmMrkSet>([&] { frmScrollTime::Hooks().ExecChartCommand(f, 9); }, [&](frmMrkSet& dlg) {
            platform::GridView& v = *dlg.vaSpread1;
            platform::GridModel& m = *v.grid();
            ASSERT_TRUE(m.UserEdit(1, 4, QStringLiteral("3")));
            const QModelIndex cell = m.index(3, 0); // width of cursor A
            v.setCurrentIndex(cell); // the sheet opens its editor on the current cell
            QCoreApplication::processEvents();
            if (!v.viewport()->findChild<platform::NumberSpinBox*>())
                v.edit(cell);
            auto* spin = v.viewport()->findChild<platform::NumberSpinBox*>();
            ASSERT_NE(spin, nullptr);
            spin->setFocus();
            // The box opens with its number selected: Delete empties it.
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(spin, &del);
            ASSERT_TRUE(spin->Text().isEmpty());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(spin, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(spin, &release);
            QCoreApplication::processEvents();
            EXPECT_EQ(m.text(1, 4), QStringLiteral("20")) << key;
            EXPECT_EQ(m.ForeColor(1, 4), QColor(0, 0, 255)) << key;
            dlg.Command2[1]->click();
        });
    }
}
