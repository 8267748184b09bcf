// The program's own registration, run for real: every hook that a menu entry, toolbar button,
// drop or loader calls is set, and a command whose window is not built yet says text 1991
// instead of doing nothing.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/fieldvisit.h"

#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "alarmaudit/ui/frmFilePropertyDialog.h"
#include "parameters/ui/frmParamList.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/gridprinting.h"
#include "recorder/time/valueformat.h"
#include "shell/ui/frmMain_hooks.h"
#include "trend/interaction/ui/cursorreadout.h"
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
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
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

// Member i of a hook table by its name, or by its place ("#7") where the compiler cannot name it.
template <class Table>
QString entryName(size_t i)
{
    const auto names = fieldvisit::fieldNames<Table>();
    if (names[i].empty())
        return QStringLiteral("#%1").arg(i);
    return QString::fromLatin1(names[i].data(), qsizetype(names[i].size()));
}

// The entries of a hook table that hold nothing, by name.
template <class Table>
QStringList unsetEntries(const Table& table)
{
    QStringList unset;
    fieldvisit::forEachField(const_cast<Table&>(table), [&](size_t i, const auto& entry) {
        if (!entry)
            unset << entryName<Table>(i);
    });
    return unset;
}

// The name unsetEntries() gives the member of table at address member.
template <class Table, class Member>
QString nameOf(Table& table, const Member* member)
{
    QString name;
    fieldvisit::forEachField(table, [&](size_t i, const auto& entry) {
        if (static_cast<const void*>(&entry) == static_cast<const void*>(member))
            name = entryName<Table>(i);
    });
    return name;
}

} // namespace

TEST_F(Wiring, EveryEntryOfEveryHookTableAndToolWindowRegistryIsSet)
{
    // Every member of every table, also one added later: the program's own registration must
    // fill it (a command without its window says text 1991 through a registered entry).
    const struct {
        const char* table;
        QStringList unset;
    } tables[] = {
        {"TrendWindowHooks", unsetEntries(frmScrollTime::Hooks())},
        {"ToolWindowFactories", unsetEntries(ScrollTM::ToolWindows())},
        {"LoaderHooks", unsetEntries(TrendLoaders::Loaders())},
        {"PostLoadHooks", unsetEntries(ScrollTM::PostLoadSteps())},
        {"BinaryFinishHooks", unsetEntries(ScrollTM::BinaryFinish())},
        {"SetupWindowHooks", unsetEntries(chartsetup::WindowHooks())},
        {"ZtfEventHooks", unsetEntries(recorder::ZtfEvents())},
        {"frmMain::AuditHooks", unsetEntries(frmMainHooks::audit())},
        {"frmFilePropertyDialog::PrintHooks", unsetEntries(frmFilePropertyDialog::Printing())},
        {"frmAuditTrailGroup::Hooks", unsetEntries(frmAuditTrailGroup::Parents())},
        {"frmParamList::PrintHooks", unsetEntries(frmParamList::Printing())},
    };
    for (const auto& t : tables)
        EXPECT_TRUE(t.unset.isEmpty()) << t.table << ": " << t.unset.join(QStringLiteral(", ")).toStdString();
    // The single entries and the numbered ones.
    EXPECT_TRUE(bool(ScrollTM::MarkerListLookup()));
    EXPECT_TRUE(bool(trend::ApplyZoomYRangeStep()));
    for (int host = 1; host <= 3; ++host)
        EXPECT_TRUE(bool(etc::MarkProgressHosts()[size_t(host)])) << "progress host " << host;
    for (int command : {2, 8, 9})
        EXPECT_TRUE(bool(frmMainHooks::handlers()[size_t(command)])) << "main command " << command;
    EXPECT_TRUE(bool(frmMainHooks::ftpCollection()));
    EXPECT_TRUE(bool(frmMainHooks::drop()));
    EXPECT_TRUE(MainSUB::TrendWindow(5) != nullptr);

    // The enumeration sees an entry that is cleared, by its name.
    TrendWindowHooks copy = frmScrollTime::Hooks();
    copy.PlaceMarkerLines = nullptr;
    EXPECT_EQ(unsetEntries(copy), QStringList{nameOf(copy, &copy.PlaceMarkerLines)});
    ScrollTM::ToolWindowFactories tools = ScrollTM::ToolWindows();
    tools.ReportSheet = nullptr;
    tools.SearchWindow = nullptr;
    EXPECT_EQ(unsetEntries(tools), (QStringList{nameOf(tools, &tools.SearchWindow), nameOf(tools, &tools.ReportSheet)}));
    if (fieldvisit::kHasNames) {
        EXPECT_EQ(nameOf(copy, &copy.PlaceMarkerLines), QStringLiteral("PlaceMarkerLines"));
        EXPECT_EQ(nameOf(tools, &tools.ReportSheet), QStringLiteral("ReportSheet"));
    }
}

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
        {"PlaceMarkerLines", bool(h.PlaceMarkerLines)},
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
        {"ztf ApplySavedScales", bool(ScrollTM::PostLoadSteps().ApplySavedScales)},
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
    // The save command asks for its file: cancelled, it says nothing.
    platform::setFileDialogHandler([](const platform::FileDialogRequest&) { return QStringList{}; });
    frmScrollTime::Hooks().ExecFileCommand(*f, 3);
    platform::setFileDialogHandler({});
    EXPECT_TRUE(takeNotices().isEmpty());
    // Chart commands whose dialog or tool is not registered yet say so, from the dispatcher and
    // from the user's click on the toolbar alike.
    // Every dialog is registered now: each entry is taken out in turn, as a build without it
    // would lack it.
    ScrollTM::ToolWindowFactories& T = ScrollTM::ToolWindows();
    const ScrollTM::ToolWindowFactories registered = T;
    const struct {
        int command;
        std::function<void()> takeOut;
    } dialogs[] = {{9, [&] { T.frmMrkSet = nullptr; }},    {10, [&] { T.frmTrndStyleSet = nullptr; }},
                   {11, [&] { T.frmYAxesStyle = nullptr; }}, {12, [&] { T.dlgTimeSet = nullptr; }},
                   {13, [&] { T.frmXlblSet = nullptr; }},    {14, [&] { T.frmTitleSet = nullptr; }},
                   {15, [&] { T.frmLegendSet = nullptr; }},  {17, [&] { T.ActionWindow = nullptr; }},
                   {22, [&] { T.ActionWindow = nullptr; }}};
    for (const auto& x : dialogs) {
        T = registered;
        x.takeOut();
        frmScrollTime::Hooks().ExecChartCommand(*f, x.command);
        EXPECT_EQ(takeNotices(), QStringList{notAvailable()}) << x.command;
        f->Toolbar2Button(x.command)->trigger();
        settle();
        EXPECT_EQ(takeNotices(), QStringList{notAvailable()}) << x.command;
    }
    T = registered;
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
    frmScrollTime* f = &withFiles(4, {tmp.path(QStringLiteral("plant.vdb"))});
    TrendWindowData& d = f->Data();
    Boxes boxes;
    f->RunLoader(ScrollTM::PendingRoute::SavedView);
    // The loader's own message for a bundle that is not there, naming it; the window stays empty.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QDir::toNativeSeparators(tmp.path(QStringLiteral("plant.vdb"))) + u'\n'
                                          + etc::GetMessageText(106)))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(noticeTexts().isEmpty());
    EXPECT_EQ(d.RecordCount, 0);
    EXPECT_EQ(d.FileListCount, 0);
}

TEST_F(Wiring, ALoaderNotBuiltYetNamesTheFile)
{
    frmScrollTime* f = &withFiles(4, {tmp.path(QStringLiteral("plant.vdb"))});
    TrendWindowData& d = f->Data();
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
    const gen::ZtfPlan p = gen::plantPlan(1, 800, [](int32_t r, int32_t) { return 20.0 + r % 50; });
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

TEST_F(Wiring, CursorsAndTheirReadoutComeBackFromARoundTripThroughEveryDisplayMode)
{
    Boxes boxes;
    const gen::ZtfPlan p = gen::plantPlan(1, 800, [](int32_t r, int32_t) { return 20.0 + r % 50; });
    openLikeAUser({ztf(QStringLiteral("round.ztf"), p)});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Data().RecordCount, 800);
    TrendWindowData& d = f->Data();
    const int n = d.ChannelCount;
    // The cursors placed as the marker list's buttons place them: position, line, readout.
    for (const auto& [k, pos] : {std::pair{1, 500}, std::pair{2, 700}}) {
        d.MarkerPos[size_t(k)] = pos;
        ScrollTM::PlaceMarkerLines(*f);
        ScrollTM::MarkABset(*f, int16_t(k), pos);
    }
    const platform::GridModel& g = *f->vaSpread2->grid();
    auto readout = [&] {
        QStringList cells;
        for (int c = 6; c <= 8; ++c)
            for (int r = 1; r <= n + 2; ++r)
                cells << g.text(c, r);
        return cells;
    };
    const QStringList placed = readout();
    ASSERT_FALSE(g.text(6, 3).isEmpty());
    ASSERT_FALSE(g.text(7, 3).isEmpty());
    auto expectLinesAtTheCursors = [&](const char* where) {
        chart::Chart2D& trend = f->TrendChart();
        for (const auto& [k, pos] : {std::pair{1, 500}, std::pair{2, 700}}) {
            const chart::ChartSeries& line = trend.series(n + k);
            EXPECT_EQ(line.display(), chart::Show) << where << " cursor " << k;
            EXPECT_EQ(line.x(1), pos - 1) << where << " cursor " << k;
            EXPECT_EQ(line.x(2), pos - 1) << where << " cursor " << k;
            EXPECT_EQ(d.MarkerPos[size_t(k)], pos) << where;
        }
        EXPECT_EQ(readout(), placed) << where;
    };
    auto mode = [&](int m) {
        f->CommandBars()->Item("formChange", m)->trigger();
        settle();
        ASSERT_EQ(f->DisplayMode(), m);
    };
    // Circular, the next revolutions (both cursors lie in the second), then every other mode.
    mode(2);
    f->TurnTo(2, 1);
    f->TurnTo(3, 2);
    mode(0);
    expectLinesAtTheCursors("horizontal after circular");
    mode(1);
    expectLinesAtTheCursors("swapped");
    mode(2);
    f->TurnTo(2, 1);
    mode(1);
    expectLinesAtTheCursors("swapped after circular");
    mode(0);
    expectLinesAtTheCursors("horizontal");
    EXPECT_FALSE(boxes.texts.contains(notAvailable()));
}

TEST_F(Wiring, TheReadoutGridShowsAPlacedCursorsColumnAndWholeChannelLabels)
{
    Boxes boxes;
    gen::ZtfPlan p;
    p.setStart(2024, 6, 1, 8, 0, 0);
    p.interval = 10;
    gen::addFixedChannels(p, 3, QStringLiteral("TEMP"));
    gen::setFixedRecords(p, 300, [](int32_t r, int32_t c) { return 20.0 + (r + c) % 50; });
    openLikeAUser({ztf(QStringLiteral("readout.ztf"), p)});
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    f->resize(900, 650);
    settle();
    platform::GridView& v = *f->vaSpread2;
    ASSERT_TRUE(v.isVisible());
    // A channel's label is its tag over its unit: the row holds both lines.
    const QFontMetrics header(v.verticalHeader()->font());
    for (int r = 3; r <= 5; ++r)
        EXPECT_GE(v.rowHeight(r - 1), 2 * header.height()) << r;
    // The five statistics columns come first; a placed cursor's column is scrolled into view.
    for (int k : {1, 2}) {
        f->Data().MarkerPos[size_t(k)] = 100 * k;
        ScrollTM::PlaceMarkerLines(*f);
        ScrollTM::MarkABset(*f, int16_t(k), 100 * k);
        settle();
        const int col = 5 + k - 1; // the view's 0-based column of grid column 5 + k
        const QRect cell = v.visualRect(v.grid()->index(2, col));
        // Its start is in view (a narrow grid may not hold the whole column).
        EXPECT_TRUE(cell.left() >= 0 && cell.left() < v.viewport()->width())
            << "cursor " << k << " at " << cell.left() << " of " << v.viewport()->width();
    }
}

TEST_F(Wiring, TextsThatServeTwoPlacesReadRightInBoth)
{
    // The program's own language table, in English (the Japanese texts read right already).
    const QString preview = Common::GetLangText(45);     // print preview window and chart dialogs' Preview
    const QString size = Common::GetLangText(149);       // paper list and symbol sizes
    const QString entry = Common::GetLangText(557);      // a bad number, an empty date, a reversed span
    const QString points = Common::GetLangText(176);     // beside the record count of the replay strip
    EXPECT_FALSE(preview.contains(QStringLiteral("Print"))) << qPrintable(preview);
    EXPECT_FALSE(size.contains(QStringLiteral("Paper"))) << qPrintable(size);
    EXPECT_FALSE(points.contains(u'%')) << qPrintable(points);
    EXPECT_TRUE(entry.contains(QStringLiteral("start"))) << qPrintable(entry);
    // Second uses with rows of their own: the label tool and the comment list are no joined
    // files; text 13 is the menus' exit and a collection row read whole says text 3014.
    EXPECT_EQ(Common::GetLangText(13), QStringLiteral("Exit"));
    EXPECT_EQ(Common::GetLangText(3014), QStringLiteral("Done"));
    EXPECT_NE(Common::GetLangText(6), Common::GetLangText(1976));
    EXPECT_NE(Common::GetLangText(6), Common::GetLangText(1982));
    for (int row : {1976, 1982})
        EXPECT_FALSE(Common::GetLangText(row).isEmpty()) << row;
}
