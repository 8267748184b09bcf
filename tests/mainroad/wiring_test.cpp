// The program's own registration, run for real: every hook that a menu entry, toolbar button,
// drop or loader calls is set, and a command whose window is not built yet says text 1991
// instead of doing nothing.
#include "tests/mainroad/mainroadfixture.h"

#include "parameters/ui/frmParamList.h"
#include "recorder/loaders/ztfevents.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/ui/binaryloader.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/toolwindows.h"
#include "trend/window/ui/trendcommandbars.h"
#include "trend/window/ui/ztfload.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

using ScrollTM::TrendWindows;

namespace {

class Wiring : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    QString notAvailable() const { return Common::GetLangText(1991); }
};

} // namespace

TEST_F(Wiring, EveryHookThatACommandDropOrLoaderCallsIsSet)
{
    const TrendWindowHooks& h = frmScrollTime::Hooks();
    const struct {
        const char* name;
        bool set;
    } hooks[] = {
        {"ExecFileCommand", bool(h.ExecFileCommand)},
        {"ExecChartCommand", bool(h.ExecChartCommand)},
        {"FileDragDropVDP", bool(h.FileDragDropVDP)},
        {"SwitchDisplayMode", bool(h.SwitchDisplayMode)},
        {"ApplyTrendStyle", bool(h.ApplyTrendStyle)},
        {"TakePendingKind", bool(h.TakePendingKind)},
        {"ShowVersion", bool(h.ShowVersion)},
        {"SetMenuCaptions", bool(h.SetMenuCaptions)},
        {"SetMenuPictures", bool(h.SetMenuPictures)},
        {"UpdateChartToolbar", bool(h.UpdateChartToolbar)},
        {"PlaceTitleLabel", bool(h.PlaceTitleLabel)},
        {"MarkLineDraw", bool(h.MarkLineDraw)},
        {"FitMessageLabels", bool(h.FitMessageLabels)},
        {"WindowCreated", bool(h.WindowCreated)},
        {"LoadZtfFiles", bool(TrendLoaders::Loaders().LoadZtfFiles)},
        {"LoadBinaryFiles", bool(TrendLoaders::Loaders().LoadBinaryFiles)},
        {"LoadFileDataCsv", bool(TrendLoaders::Loaders().LoadFileDataCsv)},
        {"LoadDndFiles", bool(TrendLoaders::Loaders().LoadDndFiles)},
        {"OpenSavedView", bool(TrendLoaders::Loaders().OpenSavedView)},
        {"ztf ChartDataSet", bool(ScrollTM::PostLoadSteps().ChartDataSet)},
        {"ztf FillScalesFromData", bool(ScrollTM::PostLoadSteps().FillScalesFromData)},
        {"binary ChartDataSet", bool(ScrollTM::BinaryFinish().ChartDataSet)},
        {"binary AutoScaleRanges", bool(ScrollTM::BinaryFinish().AutoScaleRanges)},
        {"binary SetUpYAxesAfterLoad", bool(ScrollTM::BinaryFinish().SetUpYAxesAfterLoad)},
        {"binary AddCommentLabel", bool(ScrollTM::BinaryFinish().AddCommentLabel)},
        {"ClearFileEvents", bool(recorder::ZtfEvents().ClearFileEvents)},
        {"AddMarkers", bool(recorder::ZtfEvents().AddMarkers)},
        {"AddAuditAndAlarms", bool(recorder::ZtfEvents().AddAuditAndAlarms)},
        {"MarkersToLabels", bool(recorder::ZtfEvents().MarkersToLabels)},
        {"ApplyZoomYRange", bool(trend::ApplyZoomYRangeStep())},
        {"DisplayModeSet", bool(chartsetup::WindowHooks().DisplayModeSet)},
        {"RefreshAlarmMarks", bool(h.RefreshAlarmMarks)},
        {"RedrawMultiScale", bool(h.RedrawMultiScale)},
        {"setup RefreshAlarmMarks", bool(chartsetup::WindowHooks().RefreshAlarmMarks)},
        {"setup MultiScaleDisp", bool(chartsetup::WindowHooks().MultiScaleDisp)},
        {"trend window factory", MainSUB::TrendWindow(5) != nullptr},
        {"chart background dialog", bool(ScrollTM::ToolWindows().frmBackStyle)},
        {"chart titles dialog", bool(ScrollTM::ToolWindows().frmTitleSet)},
        {"legend dialog", bool(ScrollTM::ToolWindows().frmLegendSet)},
        {"time-axis label dialog", bool(ScrollTM::ToolWindows().frmXlblSet)},
        {"multi-scale table", bool(ScrollTM::ToolWindows().frmMultiScaleSet)},
        {"file property sheet", bool(ScrollTM::ToolWindows().frmFilePropertyDialog)},
        {"ReportSheet", bool(ScrollTM::ToolWindows().ReportSheet)},
        {"data list", bool(ScrollTM::ToolWindows().DataListWindow)},
        {"DrawCalcLines", bool(h.DrawCalcLines)},
        {"RunReplay", bool(ScrollTM::ToolWindows().RunReplay)},
        {"replay window", bool(ScrollTM::ToolWindows().ReplayWindow)},
        {"SaveOrLoadView", bool(ScrollTM::ToolWindows().SaveOrLoadView)},
        {"pen dialog", bool(ScrollTM::ToolWindows().frmRECSUB)},
        {"pen grid rows", bool(ScrollTM::ToolWindows().PenGridRows)},
        {"pen dialog progress host", bool(etc::MarkProgressHosts()[2])},
        {"CheckZipLibraries", bool(h.CheckZipLibraries)},
        {"text-label tool", bool(ScrollTM::ToolWindows().labelform)},
        {"comment list", bool(ScrollTM::ToolWindows().CommentWindow)},
        {"setup LockCommentButton", bool(chartsetup::WindowHooks().LockCommentButton)},
    };
    for (const auto& x : hooks)
        EXPECT_TRUE(x.set) << x.name;
}

TEST_F(Wiring, ATrendWindowCommandNotBuiltYetSaysSo)
{
    frmScrollTime* f = TrendWindows(2);
    f->show();
    settle();
    Boxes boxes;
    // Every file command has its window now; the notice of a command that has none does not
    // wait for a click.
    auto notices = [] {
        QStringList texts;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("TrendNotice") && top->isVisible()) {
                for (QLabel* l : top->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        texts << l->text();
                top->close();
            }
        return texts;
    };
    // The save command asks for its file: cancelled, it says nothing.
    platform::setFileDialogHandler([](const platform::FileDialogRequest&) { return QStringList{}; });
    frmScrollTime::Hooks().ExecFileCommand(*f, 3);
    platform::setFileDialogHandler({});
    EXPECT_TRUE(notices().isEmpty());
    // Chart commands whose dialog or tool is not registered yet say so, from the dispatcher and
    // from the user's click on the toolbar alike.
    const ScrollTM::ToolWindowFactories& T = ScrollTM::ToolWindows();
    const struct {
        int command;
        bool built;
    } dialogs[] = {{9, bool(T.frmMrkSet)},    {10, bool(T.frmTrndStyleSet)}, {11, bool(T.frmYAxesStyle)},
                   {12, bool(T.dlgTimeSet)},  {13, bool(T.frmXlblSet)},      {14, bool(T.frmTitleSet)},
                   {15, bool(T.frmLegendSet)}, {17, bool(T.ActionWindow)},    {22, bool(T.ActionWindow)}};
    for (const auto& x : dialogs) {
        if (x.built)
            continue;
        frmScrollTime::Hooks().ExecChartCommand(*f, x.command);
        EXPECT_EQ(notices(), QStringList{notAvailable()}) << x.command;
        f->Toolbar2Button(x.command)->trigger();
        settle();
        EXPECT_EQ(notices(), QStringList{notAvailable()}) << x.command;
    }
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(Wiring, ADropOnATrendWindowOfAFileThatIsNoDataFileLoadsNothing)
{
    frmScrollTime* f = TrendWindows(3);
    f->show();
    settle();
    Boxes boxes;
    const QString path = tmp.path(QStringLiteral("dropped.ztf"));
    testutil::writeFile(path, QByteArray("N3V") + QByteArray(64, '\0'));
    f->DropFiles({path});
    settle();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_NE(boxes.texts[0], notAvailable());
    EXPECT_EQ(f->Data().RecordCount, 0);
}

TEST_F(Wiring, TheMainWindowsSettingCommandOpensTheParameterList)
{
    frmMain* m = frmMain::ShowMain();
    settle();
    Boxes boxes;
    m->ExecToolbarCommand(2);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    ASSERT_NE(frmParamList::Instance(), nullptr);
    delete frmParamList::Instance();
}

TEST_F(Wiring, TheSavedViewRouteReachesTheSavedViewLoader)
{
    frmScrollTime* f = TrendWindows(4);
    f->show();
    settle();
    TrendWindowData& d = f->Data();
    d.FileListNames = {tmp.path(QStringLiteral("plant.vdb"))};
    d.FileListCount = 1;
    Boxes boxes;
    f->RunLoader(ScrollTM::PendingRoute::SavedView);
    // The loader's own message for a bundle that is not there; the window stays empty.
    EXPECT_EQ(boxes.texts, QStringList{etc::GetMessageText(106)});
    EXPECT_TRUE(noticeTexts().isEmpty());
    EXPECT_EQ(d.RecordCount, 0);
    EXPECT_EQ(d.FileListCount, 0);
}

TEST_F(Wiring, ALoaderNotBuiltYetNamesTheFile)
{
    frmScrollTime* f = TrendWindows(4);
    f->show();
    settle();
    TrendWindowData& d = f->Data();
    d.FileListNames = {tmp.path(QStringLiteral("plant.vdb"))};
    d.FileListCount = 1;
    // A route whose loader this build would lack: the saved-view route with its entry taken out.
    TrendLoaders::Loaders().OpenSavedView = nullptr;
    f->RunLoader(ScrollTM::PendingRoute::SavedView);
    const QStringList shown = noticeTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("plant.vdb"))) << qPrintable(shown[0]);
    EXPECT_EQ(d.FileListCount, 0);
}

TEST_F(Wiring, TheDndLoaderNamesAFileItCannotRead)
{
    frmScrollTime* f = TrendWindows(4);
    f->show();
    settle();
    TrendWindowData& d = f->Data();
    d.FileListNames = {tmp.path(QStringLiteral("plant.dnd"))};
    d.FileListCount = 1;
    Boxes boxes;
    f->RunLoader(ScrollTM::PendingRoute::Dnd);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("plant.dnd"))) << qPrintable(boxes.texts[0]);
    EXPECT_TRUE(boxes.texts[0].contains(etc::GetMessageText(560)));
    EXPECT_EQ(d.RecordCount, 0);
    EXPECT_EQ(d.LoadIdle, -1);
}

TEST_F(Wiring, TheDisplayMenuSwitchesAnOpenedFileBetweenItsModes)
{
    Boxes boxes;
    gen::ZtfPlan p;
    p.setStart(2024, 6, 1, 8, 0, 0);
    p.interval = 10;
    p.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH1"), QStringLiteral("degC"), 1));
    p.setRecords(800, [](int32_t r, int32_t) {
        gen::Sample x;
        x.word[0] = uint16_t(gen::encodeFixed(20.0 + r % 50, 1));
        return x;
    });
    const QString path = tmp.path(QStringLiteral("turns.ztf"));
    ASSERT_TRUE(gen::writeZtf(path, p));
    openLikeAUser({path});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().RecordCount, 800);
    boxes.texts.clear();
    QAction* circular = f->CommandBars()->Item("formChange", 2);
    ASSERT_NE(circular, nullptr);
    circular->trigger();
    settle();
    EXPECT_EQ(f->DisplayMode(), 2);
    EXPECT_EQ(f->Data().TurnCount, 3);
    f->CommandBars()->Item("formChange", 1)->trigger();
    settle();
    EXPECT_EQ(f->DisplayMode(), 1);
    EXPECT_EQ(f->TrendChart().series(1).pointCount(), 800);
    // The context menu's entries take the same way.
    f->menubar1_Click(0);
    EXPECT_EQ(f->DisplayMode(), 0);
    EXPECT_FALSE(boxes.texts.contains(notAvailable()));
}
