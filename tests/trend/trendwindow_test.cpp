// The trend window offscreen: numbering, reopening, placement, the closing lock, the layout of
// an empty window, the pending files and the cancel poll.
#include "tests/support/trendwindowfixture.h"

#include "common/ui/screenfit.h"
#include "platform/le.h"
#include "platform/ui/grid/gridview.h"
#include "platform/twips.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/programhooks.h"
#include "common/ui/frmSplash.h"
#include "trend/window/busypointer.h"
#include "trend/window/trendbackup.h"
#include "trend/window/ui/loadframe.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/toolwindows.h"
#include "platform/seams.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>

namespace {

using ScrollTM::TrendWindows;

// Drives real trend windows from creation by number to closing. TrendWindows(n) creates the window
// of a number on first use, while its TrendData and the G globals live apart from it and outlast
// it; opening reads backup files of the number and closing writes them. Closing merely queues the
// deletion, so the tests flush deferred deletes before they look at what is left. Where a test
// needs a load, hooks record the calls or a LoadFrame holds the window locked for its length. dpi
// gives the screen's resolution for conversions between pixels and twips.
double dpi() { return QGuiApplication::primaryScreen()->logicalDotsPerInchY(); }

// Closes the window and runs its queued deletion at once instead of waiting for the event loop.
// The pointer passed in dangles afterwards, so a test that goes on has to fetch the window anew.
void closeAndDelete(frmScrollTime* f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TrendWindowTest, NumbersOneToTenAreCreatedOnFirstReference)
{
    // The valid numbers are 1 to 10; those on either side give null. ExistingTrendWindow looks a
    // window up without creating it, which is why it can be asked before the first reference.
    EXPECT_EQ(TrendWindows(0), nullptr);
    EXPECT_EQ(TrendWindows(11), nullptr);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(3), nullptr);
    frmScrollTime* f = TrendWindows(3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->WindowNo(), 3);
    // A repeated call creates nothing: TrendWindows and MainSUB's function and table all lead to
    // the same object.
    EXPECT_EQ(TrendWindows(3), f);
    EXPECT_EQ(MainSUB::TrendWindow(3), f);
    EXPECT_EQ(MainSUB::TrendWindows[3], f);
    // Flags use -1 for true and 0 for false: the number is taken, no load runs and the form's own
    // loading has ended.
    EXPECT_EQ(G.Windows[3].GroupInUse, -1);
    EXPECT_EQ(TrendData(3).WindowNo, 3);
    EXPECT_EQ(TrendData(3).LoadIdle, -1);
    EXPECT_EQ(TrendData(3).InFormLoad, 0);
    EXPECT_EQ(TrendData(3).InUpdate, -1);
    EXPECT_EQ(f->windowTitle(), QString());
    EXPECT_EQ(f->property("helpContext").toInt(), 2003);
    for (int w = 1; w <= 10; ++w)
        ASSERT_NE(TrendWindows(w), nullptr) << w;
}

TEST_F(TrendWindowTest, ClosingFreesTheNumberAndReopeningKeepsTheData)
{
    frmScrollTime* f = TrendWindows(2);
    // The data belong to the number, not to the window object, so this reference stays valid
    // through the close and the reopening.
    TrendWindowData& d = TrendData(2);
    d.FileListNames = QStringList{"a.ztf"};
    d.FileListType = 0;
    d.FileListCount = 1;
    // Zoom level 1 shows records 11 to 40; closing derives ShownPoints from this range with both
    // ends included: 40 - 11 + 1 = 30.
    d.TimeAxis.ZoomLevel = 1;
    d.TimeAxis.Range(1, 1) = 11;
    d.TimeAxis.Range(1, 2) = 40;
    G.Windows[2].WindowFileName = "a.ztf";
    d.MarkTable.MarkCount = 4;
    f->show();
    settle();
    EXPECT_EQ(d.ActivatedOnce, -1);
    closeAndDelete(f);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(2), nullptr);
    EXPECT_EQ(G.Windows[2].GroupInUse, 0);
    // Number 1 was not opened in this test, so it is offered before the 2 just given back.
    EXPECT_EQ(MainSUB::GetFreeGroupNo(), 1);
    EXPECT_EQ(G.Windows[2].WindowFileName, QString());
    EXPECT_EQ(d.MarkTable.MarkCount, 0);
    EXPECT_EQ(G.Windows[2].ShownPoints, 30); // records shown at the current zoom level
    // Reopened: the load sets its members again, the others are kept.
    frmScrollTime* again = TrendWindows(2);
    ASSERT_NE(again, nullptr);
    // Opening resets ActivatedOnce and the file count, while the names and the type still hold
    // what the earlier window left, so the names alone do not tell that files are open.
    EXPECT_EQ(d.ActivatedOnce, 0);
    EXPECT_EQ(d.FileListCount, 0);
    EXPECT_EQ(d.FileListNames, QStringList{"a.ztf"});
    EXPECT_EQ(d.FileListType, 0);
    EXPECT_EQ(G.Windows[2].GroupInUse, -1);
}

TEST_F(TrendWindowTest, PlacementFromTheBackupFile)
{
    // Missing file: top-left corner in the designed size; the reader leaves an empty file.
    frmScrollTime* f = TrendWindows(1);
    EXPECT_EQ(f->pos(), QPoint(0, 0));
    // Taken before any move or resize, because the centred opening further down must come back to
    // this size.
    const QSize designed = f->size();
    EXPECT_GT(designed.width(), 300);
    EXPECT_TRUE(QFileInfo::exists(work("WindBak1.sys")));

    // Closed in the normal state: the rectangle is stored and comes back.
    f->move(40, 30);
    f->resize(700, 500);
    closeAndDelete(f);
    WindowPlacementRecord p;
    ASSERT_TRUE(p.fromBytes(get("WindBak1.sys")));
    EXPECT_EQ(p.WindowState, 0);
    // The file holds twips, 1440 to the inch, so the expected values are converted with the
    // screen's own resolution: at 96 dpi a pixel is 15 twips and 40 pixels become 600.
    EXPECT_EQ(p.Left, platform::pixelsToTwips(40, dpi()));
    EXPECT_EQ(p.Top, platform::pixelsToTwips(30, dpi()));
    EXPECT_EQ(p.Width, platform::pixelsToTwips(700, dpi()));
    EXPECT_EQ(p.Height, platform::pixelsToTwips(500, dpi()));
    f = TrendWindows(1);
    EXPECT_EQ(f->pos(), QPoint(40, 30));
    EXPECT_EQ(f->size(), QSize(700, 500));
    closeAndDelete(f);

    // Stored minimised: centred on the screen in the designed size, normal state.
    p.WindowState = 1;
    put("WindBak1.sys", p.toBytes());
    f = TrendWindows(1);
    const QRect scr = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(f->size(), designed);
    EXPECT_EQ(f->pos(), QPoint(scr.left() + (scr.width() - designed.width()) / 2,
                               scr.top() + (scr.height() - designed.height()) / 2));
    EXPECT_FALSE(f->windowState() & Qt::WindowMaximized);
    closeAndDelete(f);

    // Stored maximised: the window opens maximised over the stored rectangle.
    p.WindowState = 2;
    p.Left = 1500;
    p.Top = 1500;
    p.Width = 9000;
    p.Height = 6000;
    put("WindBak1.sys", p.toBytes());
    f = TrendWindows(1);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    // So far the window has been created but not shown; it is shown and left to settle so that the
    // close meets a window that really is maximised.
    f->showMaximized();
    settle();
    closeAndDelete(f);
    // A maximised close writes the state and keeps the rectangle the record held.
    WindowPlacementRecord q;
    ASSERT_TRUE(q.fromBytes(get("WindBak1.sys")));
    EXPECT_EQ(q.WindowState, 2);
    EXPECT_EQ(q.Left, 1500);
    EXPECT_EQ(q.Width, 9000);
}

// A window number never closed in the normal state and closed maximised stores a rectangle of
// zeros with the maximised state: it reopens maximised, and once restored it has the designed
// size (never a zero one).
TEST_F(TrendWindowTest, AWindowFirstClosedMaximisedReopensMaximised)
{
    frmScrollTime* f = TrendWindows(3);
    const QSize designed = f->size();
    f->showMaximized();
    settle();
    closeAndDelete(f);
    WindowPlacementRecord p;
    ASSERT_TRUE(p.fromBytes(get("WindBak3.sys")));
    EXPECT_EQ(p.WindowState, 2);
    EXPECT_EQ(QRect(p.Left, p.Top, p.Width, p.Height), QRect(0, 0, 0, 0));

    f = TrendWindows(3);
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    // A plain show must not drop the maximised state that was set at creation.
    f->show();
    settle();
    EXPECT_TRUE(f->isMaximized());
    f->showNormal();
    settle();
    EXPECT_EQ(f->size(), designed);
    closeAndDelete(f);
}

TEST_F(TrendWindowTest, ClosingIsRefusedWhileALoadRuns)
{
    frmScrollTime* f = TrendWindows(4);
    f->show();
    settle();
    // Stands for a running load: 0 clears LoadIdle and disables the controls, and a cleared
    // LoadIdle is what makes close refuse.
    f->EnableLoadControls(0);
    EXPECT_EQ(TrendData(4).LoadIdle, 0);
    EXPECT_FALSE(f->Toolbar1->isEnabled());
    EXPECT_FALSE(f->Combo1->isEnabled());
    EXPECT_FALSE(f->Help1->isEnabled());
    EXPECT_FALSE(f->close());
    // Deferred deletes are flushed even though close returned false, so a deletion queued by
    // mistake would show in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(4), f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(G.Windows[4].GroupInUse, -1);
    f->EnableLoadControls(-1);
    EXPECT_TRUE(f->Toolbar1->isEnabled());
    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(4), nullptr);
}

TEST_F(TrendWindowTest, AnEmptyWindowShowsOnlyItsFileCommands)
{
    frmScrollTime* f = TrendWindows(1);
    f->show();
    settle();
    EXPECT_TRUE(f->Toolbar1->isVisible());
    EXPECT_FALSE(f->Toolbar2->isVisible());
    EXPECT_FALSE(f->Chart2D1[0]->isVisible());
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());
    EXPECT_FALSE(f->Combo1->isVisible());
    EXPECT_FALSE(f->Commentset->isVisible());
    // The controls have different classes, so they are cast to QWidget to fit one initializer
    // list.
    for (QWidget* w : {static_cast<QWidget*>(f->scrGraph), static_cast<QWidget*>(f->VScroll1),
                       static_cast<QWidget*>(f->BarGrpHscroll), static_cast<QWidget*>(f->BarGrpVscroll),
                       static_cast<QWidget*>(f->vaSpread2)})
        EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
    EXPECT_TRUE(f->Toolbar1Button(1)->isEnabled());
    EXPECT_TRUE(f->Toolbar1Button(2)->isEnabled());
    // Buttons 1 and 2 stay usable without data. The loop ends before the last button, whose
    // visibility is checked once the controls are shown.
    for (int n = 3; n < frmScrollTime::kToolbar1Buttons; ++n)
        EXPECT_FALSE(f->Toolbar1Button(n)->isEnabled()) << n;
    EXPECT_FALSE(f->Toolbar1Button(7)->isVisible());
    EXPECT_FALSE(f->Toolbar1Button(9)->isVisible());
    EXPECT_FALSE(f->mnuFile->isEnabled());
    EXPECT_FALSE(f->menuzoom->isEnabled());
    EXPECT_TRUE(f->Form1->isEnabled());
    EXPECT_TRUE(f->Help1->isEnabled());
    EXPECT_EQ(f->mnuFile->title(), Common::WithMnemonic(Common::GetLangText(105), u'F'));

    // No file is loaded here: this call by itself brings up the second toolbar, the chart and the
    // combo and enables the commands that need data.
    etc::ShowTrendControls(1);
    EXPECT_TRUE(f->Toolbar2->isVisible());
    EXPECT_TRUE(f->Chart2D1[0]->isVisible());
    EXPECT_TRUE(f->Combo1->isVisible());
    EXPECT_TRUE(f->Toolbar1Button(3)->isEnabled());
    EXPECT_FALSE(f->Toolbar1Button(7)->isVisible());
    EXPECT_FALSE(f->Toolbar1Button(frmScrollTime::kToolbar1Buttons)->isVisible());
    EXPECT_TRUE(f->mnuFile->isEnabled());

    // Set to values other than the reset ones, so that the zeros below can come from
    // ResetTrendWindow alone.
    TrendData(1).MarkerPos = {0, 5, 9};
    TrendData(1).ShowAlarmPoints = -1;
    TrendData(1).BarPanelPosition = 2;
    TrendData(1).MultiScaleTable.ScaleType = 2;
    etc::ResetTrendWindow(1);
    EXPECT_FALSE(f->Chart2D1[0]->isVisible());
    EXPECT_EQ(TrendData(1).MarkerPos[1], 0);
    EXPECT_EQ(TrendData(1).MarkerPos[2], 0);
    EXPECT_EQ(TrendData(1).ShowAlarmPoints, 0);
    EXPECT_EQ(TrendData(1).BarPanelPosition, 0);
    EXPECT_EQ(TrendData(1).MultiScaleTable.ScaleType, 0);
    // The reset reaches the widgets as well as the data: the X labels are turned by 45 and the
    // scroll bar has a maximum of 32767.
    EXPECT_EQ(f->TrendChart().axis(chart::AxisId::X).labelRotation(), 45);
    EXPECT_EQ(f->BarGrpHscroll->maximum(), 32767);
}

TEST_F(TrendWindowTest, TheToolSwitchShowsSearchAndTheTextLabelTool)
{
    frmScrollTime* f = TrendWindows(2);
    f->show();
    settle();
    // ShowTrendControls applies the switch to tools 7 and 9, so the test calls it after each
    // change of the value.
    G.ShowHiddenTools = true;
    etc::ShowTrendControls(2);
    EXPECT_TRUE(f->Toolbar1Button(7)->isVisible());
    EXPECT_TRUE(f->Toolbar1Button(9)->isVisible());
    etc::ResetTrendWindow(2);
    // Two separate rules meet here: the switch decides whether the tool is seen, the presence of
    // data whether it can be used.
    EXPECT_TRUE(f->Toolbar1Button(7)->isVisible());
    EXPECT_FALSE(f->Toolbar1Button(7)->isEnabled()); // an empty window still refuses it
    G.ShowHiddenTools = false;
    etc::ShowTrendControls(2);
    EXPECT_FALSE(f->Toolbar1Button(7)->isVisible());
    EXPECT_FALSE(f->Toolbar1Button(9)->isVisible());
    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TrendWindowTest, ThePenStoreTakesThePenDialogsGridOrTheDefaultTable)
{
    TrendWindowData& d = TrendData(2);
    d.ChannelCount = 5;
    // Argument 0 builds the default table: pens 1 to ChannelCount are on and each takes the
    // channel of its own number. With 5 channels, pen 5 reads channel 5 and pen 6 is off with
    // source 0.
    etc::StorePenSettings(2, 0);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(d.PenSettings.PenOn[size_t(i)], i <= 5 ? 1 : 0) << i;
        EXPECT_EQ(d.PenSettings.SourceA[size_t(i)], i <= 5 ? i : 0) << i;
    }
    // No pen dialog: the pens stay as they are.
    auto& rows = ScrollTM::ToolWindows().PenGridRows;
    const auto saved = rows;
    rows = nullptr;
    etc::StorePenSettings(2, 1);
    EXPECT_EQ(d.PenSettings.SourceA[5], 5);
    // The dialog's grid after its OK: pen 1 is channel 3 + channel 4, pen 2 off; pens past the
    // grid's rows keep theirs.
    rows = [] {
        std::vector<ScrollTM::PenGridRow> r(2);
        // A row lists the on flag, first source, operator, second source, constant, low scale,
        // high scale and decimals. Row 0 belongs to pen 1. The constant and the decimals are
        // parsed into numbers, while the low scale stays text.
        r[0] = {1, 3, 1, 4, QStringLiteral("1.5"), QStringLiteral("-10"), QStringLiteral("10"), QStringLiteral("2")};
        r[1] = {0, 2, 0, 0, QString(), QString(), QString(), QString()};
        return r;
    };
    etc::StorePenSettings(2, 1);
    rows = saved;
    EXPECT_EQ(d.PenSettings.SourceA[1], 3);
    EXPECT_EQ(d.PenSettings.Operator[1], 1);
    EXPECT_EQ(d.PenSettings.SourceB[1], 4);
    EXPECT_EQ(d.PenSettings.Constant[1], 1.5);
    EXPECT_EQ(d.PenSettings.ScaleLow[1], QStringLiteral("-10"));
    EXPECT_EQ(d.PenSettings.Decimals[1], 2);
    EXPECT_EQ(d.PenSettings.PenOn[2], 0);
    EXPECT_EQ(d.PenSettings.PenOn[3], 1);
    EXPECT_EQ(d.PenSettings.SourceA[3], 3);
}

TEST_F(TrendWindowTest, LayoutPlacesTheChartsByPanelPosition)
{
    frmScrollTime* f = TrendWindows(1);
    f->resize(900, 600);
    f->show();
    settle();
    etc::ShowTrendControls(1);
    TrendWindowData& d = TrendData(1);
    const int W = f->Client->width();
    // Status line under the chart toolbar, combo right of its buttons.
    f->Form_Resize();
    // QRect::bottom is y + height - 1, so the first free row lies one past it.
    EXPECT_EQ(f->Commentset->y(), f->Toolbar2->geometry().bottom() + 1);
    EXPECT_EQ(f->lblDateTemp->y(), f->Commentset->y());
    const int chartTop = f->Commentset->y() + f->Commentset->height();
    // The chart begins where the status line ends; one pixel either way is allowed for rounding.
    EXPECT_NEAR(f->Chart2D1[0]->y(), chartTop, 1);
    EXPECT_EQ(f->Chart2D1[0]->width(), W);
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());

    // Position 2 puts the panel on the right with a third of the width: in a client 900 pixels
    // wide the chart gets 600 and the panel begins at 600. Kind 0 shows the bar chart, kind 1 the
    // readout grid.
    d.BarPanelPosition = 2;
    d.BarPanelKind = 0;
    f->Form_Resize();
    EXPECT_TRUE(f->Chart2D1[1]->isVisible());
    EXPECT_FALSE(f->vaSpread2->isVisible());
    EXPECT_NEAR(f->Chart2D1[0]->width(), W - W / 3.0, 1);
    EXPECT_NEAR(f->Chart2D1[1]->x(), f->Chart2D1[0]->width(), 1);
    // A picture of the layout when asked for (TERVO_SHOT_DIR).
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
        // Gives the picture some content. The size checks further down still hold, because they
        // compare widgets with each other and not with fixed positions.
        f->TrendChart().header().setText("Trend");
        f->TrendChart().header().setShown(true);
        f->TrendChart().setVisible(true);
        f->BarChart().setVisible(true);
        f->Commentset->setText("Commentset");
        f->lblDateTemp->setText("2026/12/12 16:40:00");
        f->scrGraph->show();
        f->Form_Resize();
        settle();
        f->grab().save(dir + "/trend-window-panel-right.png");
    }

    // The readout grid in position 1 is one scroll-bar height shorter than the bar chart.
    d.BarPanelPosition = 1;
    d.BarPanelKind = 1;
    f->Form_Resize();
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());
    EXPECT_TRUE(f->vaSpread2->isVisible());
    // The hidden bar chart keeps the geometry the layout gave it, which makes it the measure for
    // the grid. 255 twips are 17 pixels at 96 dpi.
    EXPECT_NEAR(f->Chart2D1[1]->height() - f->vaSpread2->height(), platform::twipsToPixels(255, dpi()), 1);
    EXPECT_FALSE(f->BarGrpHscroll->isVisible());

    d.BarPanelPosition = 0;
    f->Form_Resize();
    EXPECT_FALSE(f->Chart2D1[1]->isVisible());
    EXPECT_FALSE(f->vaSpread2->isVisible());

    // Plot-area bounds in chart pixels, kept for the mouse handlers.
    const PlotAreaBounds b = d.PlotArea;
    EXPECT_GT(b.PlotRight, b.PlotLeft);
    EXPECT_GT(b.PlotBottom, b.PlotTop);
    EXPECT_LE(b.PlotRight, f->Chart2D1[0]->width());

    // While the window loads, the layout does nothing; a tiny window abandons it quietly and
    // leaves no batch behind.
    d.InFormLoad = -1;
    const QRect before = f->Chart2D1[0]->geometry();
    // Position 3 would move the chart if the layout ran, so an unchanged geometry proves that
    // InFormLoad stopped it.
    d.BarPanelPosition = 3;
    f->Form_Resize();
    EXPECT_EQ(f->Chart2D1[0]->geometry(), before);
    d.InFormLoad = 0;
    f->resize(120, 60);
    settle();
    f->Form_Resize();
    EXPECT_FALSE(f->TrendChart().isBatched());
    EXPECT_FALSE(f->BarChart().isBatched());
}

} // namespace

namespace {

// The main window shown, its first activation done (it opens trend window 1).
class PendingTest : public TrendWindowTest {
protected:
    // The base fixture is set up first, then its loaders are replaced by ones that append to
    // calls. A test can thus see which loader ran, for which window and with which path. The
    // lambdas hold this fixture, so they must not be called after the test has ended.
    void SetUp() override
    {
        TrendWindowTest::SetUp();
        // The main window hands its pending kind over through the program's own wiring.
        MainSUB::RegisterProgramHooks();
        G.AppFolders[0] = testutil::binDir() + "/";
        auto& L = TrendLoaders::Loaders();
        // The stand-in loader keeps what it was given, as a load that read its files does.
        L.LoadZtfFiles = [this](int w) {
            calls << QStringLiteral("ztf %1").arg(w);
            TrendData(w).RecordCount = 1;
        };
        L.LoadBinaryFiles = [this](int w) { calls << QStringLiteral("binary %1").arg(w); };
        L.LoadDndFiles = [this](int w) { calls << QStringLiteral("dnd %1").arg(w); };
        L.LoadFileDataCsv = [this](int w, const QString& f) { calls << QStringLiteral("csv %1 %2").arg(w).arg(f); };
        L.OpenSavedView = [this](int w, const QString& f) { calls << QStringLiteral("view %1 %2").arg(w).arg(f); };
    }
    // The main window goes first and its deletion is run at once, so that it does not outlive what
    // the base fixture takes down. A test without a main window skips the close.
    void TearDown() override
    {
        if (frmMain* m = frmMain::Instance())
            m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TrendWindowTest::TearDown();
    }
    // Fills the pending list that a newly activated window takes over. The three lists run in
    // parallel with one element per file, and OpenFileCount has to agree with their length.
    void pend(const QStringList& files)
    {
        G.OpenFileNames = files;
        G.OpenFileCount = int32_t(files.size());
        G.OpenFileStarts.assign(size_t(files.size()), 10000);
        G.OpenFileStartMsecs.assign(size_t(files.size()), 0);
        G.OpenFileType = 0;
        G.OpenFileInterval = 1000;
    }
    // Writes a small file whose head bytes tell its format, followed by 64 zero bytes so that it
    // is longer than the head alone, and returns the path for the pending list.
    QString file(const QString& name, const QByteArray& head)
    {
        const QString p = tmp.path(name);
        testutil::writeFile(p, head + QByteArray(64, '\0'));
        return p;
    }
    QStringList calls;
};

TEST_F(PendingTest, FirstActivationOpensTrendWindowOneWithTheCommandLineFile)
{
    const QString masked = file("a.ztf", "N2V");
    pend({masked});
    // No caption is set by this test: showing the main window hands the pending file to window 1
    // by itself.
    frmMain* m = frmMain::ShowMain();
    // Two activations have to run, that of the main window, which opens the trend window, and then
    // that of the trend window, which starts the load; hence two rounds of events.
    settle();
    settle();
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(calls, QStringList{"ztf 1"});
    EXPECT_EQ(TrendData(1).FileListNames, QStringList{masked});
    EXPECT_EQ(TrendData(1).FileListCount, 1);
    EXPECT_EQ(TrendData(1).SampleInterval, 1000);
    EXPECT_EQ(TrendData(1).ActivatedOnce, -1);
    EXPECT_EQ(m->Label2->text(), QString());
    EXPECT_EQ(G.CurrentGroupNo, 1);
}

TEST_F(PendingTest, APendingFileGoesToTheLoaderOfItsType)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    // Created ahead of the table, because for a saved view the caption is the path itself and not
    // a short kind.
    const QString view = file("v.vdb", "PK");
    // The kind goes into the main window's caption, while the head decides between loaders of the
    // same kind: N3V goes to the masked loader, QN0D and WJF1 to the binary one. A %2 marks the
    // calls that are given the path.
    const struct {
        QString kind;
        QString name;
        QByteArray head;
        QString call;
    } cases[] = {
        {"ZTF", "m.ztf", "N3V", "ztf %1"},
        {"ZTF", "q.ztf", "QN0D", "binary %1"}, // an unmasked file never reaches the masked loader
        {"ZTF", "w.wjf", "WJF1", "binary %1"},
        {"DND", "d.dnd", "DND", "dnd %1"},
        {"CSV", "c.csv", "a,b", "csv %1 %2"},
        {view, "v.vdb", "PK", "view %1 %2"},
    };
    // Window 1 was opened by the main window, and a window takes the pending list at its first
    // activation alone, so the six cases use the fresh numbers 2 to 7.
    int w = 2;
    for (const auto& c : cases) {
        calls.clear();
        const QString path = c.name == "v.vdb" ? view : file(c.name, c.head);
        pend({path});
        m->Label2->setText(c.kind);
        frmScrollTime* f = TrendWindows(w);
        f->show();
        settle();
        settle();
        // An arg call without a matching place marker makes Qt print a warning, so the template is
        // checked for %2 before the path is filled in.
        const QString expected = c.call.contains("%2") ? c.call.arg(w).arg(path) : c.call.arg(w);
        EXPECT_EQ(calls, QStringList{expected}) << qPrintable(c.name);
        EXPECT_EQ(m->Label2->text(), QString()) << qPrintable(c.name);
        ++w;
    }
}

TEST_F(PendingTest, ALoaderThatIsAbsentSaysSoAndTheWindowStaysEmpty)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    // Emptied after the main window has come up, so that the activation of window 1 is already
    // past and window 2 is the one that meets the gap.
    TrendLoaders::Loaders() = {};
    const QString dnd = file("gone.dnd", "DND");
    pend({dnd});
    m->Label2->setText("DND");
    frmScrollTime* f = TrendWindows(2);
    f->show();
    settle();
    settle();
    QWidget* notice = nullptr;
    // The notice is a top-level window of its own, so it is found by its object name; the
    // visibility test passes over hidden ones.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "TrendNotice" && top->isVisible())
            notice = top;
    ASSERT_NE(notice, nullptr);
    const QString text = static_cast<frmMessageBox*>(notice)->MessageLabel()->text();
    EXPECT_TRUE(text.contains(etc::GetMessageText(ScrollTM::kNoLoaderText))) << qPrintable(text);
    EXPECT_TRUE(text.contains("gone.dnd"));
    // Needed beside the contains check above: any text contains the empty string, so a message
    // without text would pass that check.
    EXPECT_FALSE(etc::GetMessageText(ScrollTM::kNoLoaderText).isEmpty());
    EXPECT_EQ(TrendData(2).FileListCount, 0);
    // The lock must have been given back although nothing was loaded, or the close below would be
    // refused.
    EXPECT_EQ(TrendData(2).LoadIdle, -1);
    EXPECT_TRUE(f->close()); // nothing left locked
}

TEST_F(PendingTest, SeveralFilesGoThroughTheOpenCommandAndACancelledDialogWarns)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    QList<int> commands;
    // Two files are not loaded directly but go to command 2. The hook plays its dialog: the
    // window's list is already filled when it runs, and an OpenFileCount of 0 tells the window
    // that the user cancelled.
    frmScrollTime::Hooks().ExecFileCommand = [&](frmScrollTime& f, int c) {
        commands << c;
        EXPECT_EQ(f.Data().FileListCount, 2);
        G.OpenFileCount = 0; // the user cancelled the dialog
    };
    pend({file("a.ztf", "N2V"), file("b.ztf", "N2V")});
    m->Label2->setText("ZTF");
    Boxes boxes;
    frmScrollTime* f = TrendWindows(2);
    f->show();
    settle();
    settle();
    EXPECT_EQ(commands, QList<int>{2});
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], Common::GetLangText(561));
    EXPECT_EQ(boxes.titles[0], Common::GetLangText(217));
    // The list was taken over before the command ran, so after the cancel both its count and its
    // names have to be emptied again.
    EXPECT_EQ(TrendData(2).FileListCount, 0);
    EXPECT_TRUE(TrendData(2).FileListNames.isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PendingTest, OnlyTheFirstActivationTakesThePendingList)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    // An empty caption opens nothing and the window counts as activated.
    frmScrollTime* f = TrendWindows(2);
    f->show();
    settle();
    EXPECT_EQ(TrendData(2).ActivatedOnce, -1);
    pend({file("late.ztf", "N2V")});
    m->Label2->setText("ZTF");
    // Called directly to repeat the activation; ActivatedOnce already holds -1, so neither the
    // list nor the caption is touched.
    f->Form_Activate();
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(m->Label2->text(), "ZTF"); // left for the window it was meant for
    // Audit files are not the trend window's: the caption goes, nothing opens.
    m->Label2->setText("ZTA");
    frmScrollTime* g = TrendWindows(3);
    g->show();
    settle();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(m->Label2->text(), QString());
}

TEST_F(TrendWindowTest, CancelThenCancelGoesOnAndCancelThenOkEmptiesTheWindow)
{
    frmScrollTime* f = TrendWindows(5);
    f->show();
    settle();
    etc::ShowTrendControls(*f);
    TrendWindowData& d = TrendData(5);
    {
        // The constructor begins the load: it locks the window, counts it in BusyCount, opens the
        // progress window and sets the hourglass. The end of the block runs the destructor, which
        // takes all four back.
        ScrollTM::LoadFrame load(*f);
        EXPECT_EQ(d.LoadIdle, 0);
        EXPECT_EQ(d.BusyCount, 1);
        EXPECT_NE(MainSUB::ProgressWindows[5], nullptr);
        EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerHourglass);
        // No press: no question.
        Boxes none;
        EXPECT_EQ(load.Poll(true), 0);
        EXPECT_TRUE(none.texts.isEmpty());
        // Cancel pressed, then Cancel in the question: the load goes on, asked once.
        G.Windows[5].LoadCancel = -1;
        Boxes boxes;
        // The answer 1 picks Cancel in the question. Without an answer function, as in the second
        // half of this test, the box answers OK.
        boxes.answer = [](int) { return 1; };
        EXPECT_EQ(load.Poll(true), 0);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], etc::GetMessageText(574));
        EXPECT_FALSE(etc::GetMessageText(574).isEmpty());
        // Poll clears the request once it has been answered. If the flag stayed set, the next Poll
        // would ask again, which the unchanged number of boxes rules out.
        EXPECT_EQ(G.Windows[5].LoadCancel, 0);
        EXPECT_EQ(load.Poll(true), 0);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(d.LoadIdle, 0);
        EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerHourglass);
        EXPECT_FALSE(f->close());
    }
    // Leaving the load gives everything back once.
    EXPECT_EQ(d.LoadIdle, -1);
    EXPECT_EQ(d.BusyCount, 0);
    EXPECT_EQ(MainSUB::ProgressWindows[5], nullptr);
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerDefault);

    // Cancel, then OK: the window is emptied with its controls enabled.
    d.FileListCount = 3;
    // The joined files are filled in so that the emptying can be seen; the controls are shown
    // again for the same reason.
    G.Windows[5].JoinedFiles.Count = 2;
    G.Windows[5].JoinedFiles.Names = QStringList{"x.qn", "y.qn"};
    etc::ShowTrendControls(*f);
    {
        ScrollTM::LoadFrame load(*f);
        G.Windows[5].LoadCancel = -1;
        Boxes boxes; // OK
        // With OK the release happens inside Poll: LoadIdle and BusyCount are back while the
        // LoadFrame still exists. The destructor must not release again, or BusyCount would fall
        // to -1.
        EXPECT_EQ(load.Poll(true), -1);
        EXPECT_TRUE(load.Abandoned());
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(d.LoadIdle, -1);
        EXPECT_EQ(d.BusyCount, 0);
        // Further polls keep answering -1, so a loader that polls once more on its way out is
        // still told to stop.
        EXPECT_EQ(load.Poll(true), -1);
    }
    EXPECT_EQ(d.BusyCount, 0); // not released a second time
    EXPECT_EQ(d.FileListCount, 0);
    EXPECT_EQ(G.Windows[5].JoinedFiles.Count, 0);
    EXPECT_TRUE(G.Windows[5].JoinedFiles.Names.isEmpty());
    EXPECT_EQ(MainSUB::ProgressWindows[5], nullptr);
    EXPECT_FALSE(f->Toolbar2->isVisible());
    EXPECT_FALSE(f->Chart2D1[0]->isVisible());
    EXPECT_TRUE(f->Toolbar1->isEnabled());
    EXPECT_TRUE(f->Help1->isEnabled());
    EXPECT_EQ(ScrollTM::ScreenPointer(), ScrollTM::kPointerDefault);
    EXPECT_TRUE(f->close());
}

TEST_F(TrendWindowTest, AWindowGoneDuringALoadEndsItAndGivesEverythingBack)
{
    // A QPointer turns null when its window is deleted, which lets the test and the hook see the
    // deletion; a plain pointer would dangle.
    QPointer<frmScrollTime> f = TrendWindows(7);
    f->show();
    settle();
    TrendData(7).LoadIdle = 0; // the load that runs refuses closing; the program's end deletes it
    {
        ScrollTM::LoadFrame load(*f);
        // Installed after the LoadFrame exists, so the window dies inside Poll while events are
        // let through. If the hook runs again it deletes a null pointer, which does nothing.
        platform::setEventPumpHook([&] { delete f.data(); });
        EXPECT_EQ(load.Poll(true), -1);
        platform::setEventPumpHook({});
        EXPECT_TRUE(f.isNull());
        EXPECT_TRUE(load.Abandoned());
    }
    // These values live outside the window, so the LoadFrame can and must restore them although
    // the window is gone.
    EXPECT_EQ(TrendData(7).LoadIdle, -1);
    EXPECT_EQ(TrendData(7).BusyCount, 0);
    EXPECT_EQ(MainSUB::ProgressWindows[7], nullptr);
    EXPECT_EQ(G.Windows[7].GroupInUse, 0);
}

TEST_F(TrendWindowTest, AWindowGoneWhileTheProgressWindowShowsAbandonsTheLoadAtOnce)
{
    QPointer<frmScrollTime> f = TrendWindows(8);
    f->show();
    settle();
    // Here the hook is in place before the LoadFrame, so the window dies while the constructor
    // brings up the progress window. The frame must come out of its construction already
    // abandoned.
    platform::setEventPumpHook([&] { delete f.data(); });
    {
        ScrollTM::LoadFrame load(*f);
        // Removed at once, so that the Poll below answers from the abandoned state and not through
        // another run of the hook.
        platform::setEventPumpHook({});
        EXPECT_TRUE(f.isNull());
        EXPECT_TRUE(load.Abandoned());
        EXPECT_EQ(load.Poll(true), -1);
    }
    platform::setEventPumpHook({});
    EXPECT_EQ(TrendData(8).LoadIdle, -1);
    EXPECT_EQ(TrendData(8).BusyCount, 0);
    EXPECT_EQ(MainSUB::ProgressWindows[8], nullptr);
}

TEST_F(TrendWindowTest, AFailingCommandShowsTheGeneralErrorAndTheWindowStays)
{
    frmScrollTime* f = TrendWindows(1);
    // The exception stands for any failure inside a command. It must be caught before it leaves
    // the action's handler, because Qt does not support exceptions that pass through its signal
    // and event code.
    frmScrollTime::Hooks().ExecFileCommand = [](frmScrollTime&, int) { throw std::runtime_error("broken"); };
    Boxes boxes;
    f->Toolbar1Button(2)->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], Common::GetLangText(560));
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(1), f);
}

TEST_F(TrendWindowTest, TheCancelPollLetsEventsRunByTimeNotByCall)
{
    frmScrollTime* f = TrendWindows(6);
    int pumps = 0;
    // Counts how often events are really let through, as distinct from how often the poll is
    // called.
    platform::setEventPumpHook([&] { ++pumps; });
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 200000; ++i)
        ASSERT_EQ(f->PollLoadCancel(), 0);
    const qint64 ms = t.elapsed();
    platform::setEventPumpHook({});
    // At most one pump in 30 ms plus the first one: a loop of 90 ms may pump 4 times. The second
    // bound, 20000 for 200000 calls, does not grow with the time, so a poll that pumped at each
    // call would fail even on a slow machine.
    EXPECT_LE(pumps, ms / 30 + 1);
    EXPECT_LT(pumps, 200000 / 10);
}

TEST_F(TrendWindowTest, ClosingStoresTheBackupsOfTheNumber)
{
    // Without data: the placement only; the multi-scale file becomes the defaults when it is new
    // and stays as it is when it exists (no table of this run to keep).
    frmScrollTime* f = TrendWindows(3);
    f->show();
    settle();
    closeAndDelete(f);
    EXPECT_EQ(get("WindBak3.sys").size(), 18);
    EXPECT_FALSE(QFileInfo::exists(work("TrndBak3.sys")));
    EXPECT_FALSE(QFileInfo::exists(work("ChartHeader_3.Dat")));
    MultiScaleBackupRecord defaults;
    etc::SetMultiScaleDefaults(defaults);
    EXPECT_EQ(get("MultiScaleBak3.sys"), defaults.toBytes());
    MultiScaleBackupRecord multi;
    multi.ScaleType = 2;
    multi.SelectShown = -1;
    multi.Entries[1] = {-20.0f, 80.0f, 0, 4, 5, -1};
    // Written while no window 3 is open, so any change found afterwards must come from the opening
    // and closing that follow.
    ASSERT_TRUE(etc::WriteMultiScale(3, multi));
    f = TrendWindows(3);
    closeAndDelete(f);
    EXPECT_EQ(get("MultiScaleBak3.sys"), multi.toBytes());

    // With data: style, header and the multi-scale table.
    f = TrendWindows(3);
    f->show();
    settle();
    // Nothing is loaded, yet once the controls are shown the close treats the window as one with
    // data and stores the style and the header too.
    etc::ShowTrendControls(*f);
    TrendWindowData& d = TrendData(3);
    d.BarPanelKind = 1;
    d.BarPanelPosition = 4;
    // Elements 1 and 2 hold the two channels, so closing stores 3 as YChannel and 5 as Y2Channel;
    // element 0 is not stored.
    d.YAxisChannel = {0, 3, 5};
    f->TrendChart().setChartType(chart::Polar);
    // Colours are stored with red in the lowest byte: 0x11, 0x22, 0x33 becomes 0x332211. By the
    // same rule the header's yellow is written as 0x00FFFF = 65535 and its blue as 0xFF0000 =
    // 16711680.
    f->TrendChart().setPlotBackground(QColor(0x11, 0x22, 0x33));
    f->TrendChart().legend().setShown(true);
    f->TrendChart().legend().setBorderType(4);
    f->TrendChart().header().setText("Line 4");
    f->TrendChart().header().setBorderType(2);
    f->TrendChart().header().setBorderWidth(3);
    f->TrendChart().header().setBackground(QColor(255, 255, 0));
    f->TrendChart().header().setForeground(QColor(0, 0, 255));
    MultiScaleTableRecord& m = d.MultiScaleTable;
    m.ScaleType = 2;
    m.SelectShown = -1;
    // The whole table gets readable, unequal scales first, so that the four entries set below are
    // the special cases.
    for (int e = 1; e <= kMultiScaleEntries; ++e)
        m.Entries[size_t(e)] = {"0.0", "100.0", 4, 5, 0};
    // The window's table holds texts and the file holds numbers, so closing converts them. The
    // three characters of "-20" give 3 decimals, the one digit after the point in "1.5" gives 1.
    m.Entries[1] = {"-20", "80", 4, 5, -1};    // no separator: its whole length
    m.Entries[2] = {"1.5", "9.5", 2, 2, -1};   // one decimal
    m.Entries[3] = {"7", "7", 4, 5, 0};        // equal: 0 and 1000
    m.Entries[4] = {"x", "y", 4, 5, 0};        // no numbers: 0 and 0, so 0 and 1000
    closeAndDelete(f);

    TrendStyleRecord s;
    ASSERT_TRUE(s.fromBytes(get("TrndBak3.sys")));
    EXPECT_EQ(get("TrndBak3.sys").size(), 90);
    EXPECT_EQ(s.TrendChartType, chart::Polar);
    EXPECT_EQ(s.BarPanelKind, 1);
    EXPECT_EQ(s.BarPanelPosition, 4);
    EXPECT_EQ(s.PlotBackColor[0], 0x332211);
    EXPECT_EQ(s.LegendShown, -1);
    EXPECT_EQ(s.LegendBorderType, 4);
    EXPECT_EQ(s.YChannel, 3);
    EXPECT_EQ(s.Y2Channel, 5);
    EXPECT_EQ(uint32_t(s.ReadoutHeaderColor), 0x8000000Fu);
    EXPECT_EQ(get("ChartHeader_3.Dat"), QByteArray("Line 4\r\n 2 \r\n 3 \r\n 65535 \r\n 16711680 \r\n"));

    MultiScaleBackupRecord b;
    ASSERT_TRUE(b.fromBytes(get("MultiScaleBak3.sys")));
    EXPECT_EQ(b.ScaleType, 2);
    EXPECT_EQ(b.SelectShown, -1);
    EXPECT_EQ(b.Entries[1].Low, -20.0f);
    EXPECT_EQ(b.Entries[1].High, 80.0f);
    EXPECT_EQ(b.Entries[1].Decimals, 3);
    EXPECT_EQ(b.Entries[1].Shown, -1);
    EXPECT_EQ(b.Entries[2].Decimals, 1);
    EXPECT_EQ(b.Entries[2].Divisions, 2);
    EXPECT_EQ(b.Entries[3].Low, 0.0f);
    EXPECT_EQ(b.Entries[3].High, 1000.0f);
    EXPECT_EQ(b.Entries[4].Low, 0.0f);
    EXPECT_EQ(b.Entries[4].High, 1000.0f);

    // The next window 3 reads the header back.
    f = TrendWindows(3);
    // This is a new window object with its own chart, so the text, width and colour found below
    // can come from nowhere but the file.
    f->ReadChartHeader(3);
    EXPECT_EQ(f->TrendChart().header().text(), "Line 4");
    EXPECT_EQ(f->TrendChart().header().borderWidth(), 3);
    EXPECT_EQ(f->TrendChart().header().foreground(), QColor(0, 0, 255));
}

TEST_F(TrendWindowTest, BackupsThatCannotBeWrittenAreReportedOnceAndTheWindowCloses)
{
    frmScrollTime* f = TrendWindows(5);
    f->show();
    settle();
    etc::ShowTrendControls(*f);
    QDir wk(G.AppFolders[3]);
    for (const char* name : {"WindBak5.sys", "TrndBak5.sys", "MultiScaleBak5.sys"}) {
        // A folder of the same name makes the write fail. An existing file must go first, because
        // mkdir fails on a name in use and opening the window can leave an empty placement file.
        QFile::remove(wk.filePath(name));
        ASSERT_TRUE(wk.mkdir(name));
    }
    Boxes boxes;
    EXPECT_TRUE(f->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(5), nullptr);
    EXPECT_EQ(G.Windows[5].GroupInUse, 0);
    // Three writes fail but one box appears: the close collects the names and goes on to the next
    // file instead of stopping at the first failure.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(etc::GetMessageText(ScrollTM::kBackupWriteText)));
    for (const char* name : {"WindBak5.sys", "TrndBak5.sys", "MultiScaleBak5.sys"})
        EXPECT_TRUE(boxes.texts[0].contains(name)) << name;
    // An unreadable placement file is a missing one: the window opens in the cascade from the
    // corner, its number of steps down.
    f = TrendWindows(5);
    EXPECT_EQ(f->pos(), etc::CascadePosition(5, f, QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_GT(f->pos().y(), 0);
    for (const char* name : {"WindBak5.sys", "TrndBak5.sys", "MultiScaleBak5.sys"})
        wk.rmdir(name);
}

// A close on a full file system: every backup keeps its earlier bytes, no temporary file is left,
// and the one message names each file with the system's reason.
TEST_F(TrendWindowTest, AFullDiskCloseKeepsEveryBackupAndSaysWhyForEach)
{
    frmScrollTime* f = TrendWindows(6);
    f->show();
    settle();
    etc::ShowTrendControls(*f);
    f->TrendChart().header().setText("New header");
    const QStringList names{"WindBak6.sys", "TrndBak6.sys", "MultiScaleBak6.sys", "ChartHeader_6.Dat"};
    for (const QString& n : names)
        put(n, "old " + n.toUtf8() + QByteArray(200, 'x'));
    // Counted with the old files in place, so one temporary file left behind would make the later
    // count differ.
    const int before = int(QDir(G.AppFolders[3]).entryList(QDir::Files).size());
    Boxes boxes;
    {
        // The block covers the close alone, so writing works again before the deletion is run and
        // the files are read back.
        testutil::FullDisk full;
        EXPECT_TRUE(f->close());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(6), nullptr);
    for (const QString& n : names)
        EXPECT_EQ(get(n), "old " + n.toUtf8() + QByteArray(200, 'x')) << n.toStdString();
    EXPECT_EQ(QDir(G.AppFolders[3]).entryList(QDir::Files).size(), before);
    ASSERT_EQ(boxes.texts.size(), 1);
    const QStringList lines = boxes.texts[0].split('\n');
    EXPECT_EQ(lines[0], etc::GetMessageText(ScrollTM::kBackupWriteText));
    // The simulated full disk makes writes fail with EFBIG, so the expected reason is the system's
    // own text for that error.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const QString& n : names) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(n); });
        ASSERT_NE(line, lines.end()) << n.toStdString();
        EXPECT_TRUE(line->endsWith(" (" + reason + ")")) << line->toStdString();
    }
}

TEST_F(TrendWindowTest, DroppedFilesGoToTheDropHandlerAndLoadOnce)
{
    QStringList loads;
    TrendLoaders::Loaders().LoadZtfFiles = [&](int w) { loads << QString::number(w); };
    bool handOn = false;
    QStringList handed;
    // Takes the names in place of the program's own handler. DropHandedToOpen tells the window who
    // loads them: 0 leaves the loading to the window, -1 says that the open command has them.
    frmScrollTime::Hooks().FileDragDropVDP = [&](frmScrollTime& f, const QStringList& files) {
        handed = files;
        f.Data().DropHandedToOpen = handOn ? -1 : 0;
        return true;
    };
    frmScrollTime* f = TrendWindows(1);
    f->show();
    settle();
    // Sends the drag enter first and requires that it is accepted, as a real drag would, then the
    // drop. Both events merely point to mime, so it has to live until both are handled.
    auto drop = [&](const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent e(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f, &e);
        settle();
    };
    drop(tmp.path("a.ztf"));
    EXPECT_EQ(handed, QStringList{tmp.path("a.ztf")});
    EXPECT_EQ(loads, QStringList{"1"});
    handOn = true; // passed to the open command: not loaded a second time here
    drop(tmp.path("b.ztf"));
    EXPECT_EQ(loads, QStringList{"1"});

    // A dropped file whose name is not UTF-8 reaches the handler through a link of text.
    const QByteArray raw = QFile::encodeName(tmp.path()) + "/caf\xE9.ztf";
    FILE* file = std::fopen(raw.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The link is created in the names folder below AppFolders[4], so that entry must hold a path.
    if (G.AppFolders[4].isEmpty())
        G.AppFolders[4] = tmp.path("data/");
    QMimeData mime;
    mime.setUrls({QUrl::fromEncoded("file://" + raw.toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &enter);
    QDropEvent e(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &e);
    settle();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].startsWith(G.AppFolders[4] + "names/"));
    // The link's name shows the byte read as Latin-1, which gives valid text. isFile follows a
    // link to its target, so the next check proves that the link really leads to the file.
    EXPECT_EQ(QFileInfo(handed[0]).fileName(), QString::fromUtf8("café.ztf"));
    EXPECT_TRUE(QFileInfo(handed[0]).isFile());
    std::remove(raw.constData()); // a name the temporary folder's own removal cannot spell
}

} // namespace
