// The ZTF loader in a trend window offscreen: the window's data, caption and controls after a
// load, the notice and its switch, a failed check, an abandoned load, and a picture of the
// loaded window.
#include "tests/support/trendwindowfixture.h"

#include "recorder/loaders/preread.h"
#include "recorder/loaders/ztfevents.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"
#include "trend/interaction/ui/timeaxiswindow.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/ztfload.h"

#include <QDir>
#include <QToolBar>

using ScrollTM::TrendWindows;

namespace {

// Builds a file plan whose channels are sine waves between 10 and 90, shifted by 20 records from
// channel to channel. Records 7, 57, 107 and so on carry an alarm in each channel: 12 records out
// of 600, so four channels give the 48 alarm points expected below.
gen::ZtfPlan plan(const QString& instrument, int channels, int records)
{
    gen::ZtfPlan s = gen::plantPlan(channels, records, {}, instrument);
    s.setRecords(records, [](int32_t r, int32_t c) {
        gen::Sample x = gen::fixedSample(50 + 40 * std::sin((r + 20 * c) / 30.0));
        x.alarm12 = r % 50 == 7 ? gen::alarmByte(1, 0) : 0;
        return x;
    });
    return s;
}

// Shortens the fixture's calls: file() writes a plan to disk and returns its path, window() hands
// a list of such paths to the numbered window and returns it as a pointer. Nothing is loaded until
// a test runs the loader itself.
struct ZtfWindowTest : TrendWindowTest {
    QString file(const QString& name, const gen::ZtfPlan& s) { return writeZtfFile(name, s); }
    frmScrollTime* window(int w, const QStringList& files) { return &withFiles(w, files); }
};

} // namespace

TEST_F(ZtfWindowTest, AFileLoadsIntoTheWindow)
{
    int clears = 0, markers = 0;
    // Clearing is counted for window 2 alone, so a call with another window's number would leave
    // the count at 0 and fail the check.
    recorder::ZtfEvents().ClearFileEvents = [&](int16_t w) { clears += w == 2; };
    recorder::ZtfEvents().AddMarkers = [&](int16_t, const recorder::ztf::ZtfFile&, int32_t) { ++markers; };
    // Three stale records give the load something to clear. Without them the check for an empty
    // audit trail would pass even if the loader never touched it.
    G.Windows[2].AuditRecords.resize(3); // an earlier file's audit trail
    G.MsgShow = 0;
    // The alarm points are counted on the chart as the set-up fills it, as in the program.
    chartsetup::InstallChartSetup();
    G.OpenFileCount = 1;
    frmScrollTime* f = window(2, {file(QStringLiteral("plant.ZTF"), plan(QStringLiteral("REC"), 4, 600))});
    // Has to exist before the load, since it collects the texts of the message boxes shown
    // meanwhile.
    Boxes boxes;
    ScrollTM::LoadZtfFiles(*f);
    // These hooks are global and two of them hold references to this test's local counters, so
    // they are emptied before the counters go out of scope. The second load below therefore runs
    // without them.
    recorder::ZtfEvents() = {};
    ScrollTM::PostLoadSteps() = {};
    trend::ApplyZoomYRangeStep() = {};

    const TrendWindowData& d = f->Data();
    EXPECT_EQ(d.RecordCount, 600);
    EXPECT_EQ(d.ChannelCount, 4);
    EXPECT_EQ(d.ScrollScale, 600);
    EXPECT_EQ(d.SampleInterval, 1000);
    EXPECT_EQ(d.Caption, QStringLiteral("plant.ZTF"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("plant.ZTF"));
    EXPECT_EQ(G.Windows[2].WindowFileName, QStringLiteral("plant.ZTF"));
    EXPECT_EQ(d.Ztf.FileProperties->size(), 1u);
    EXPECT_EQ(d.ChannelTable[3].Tag.trimmed(), QStringLiteral("CH3"));
    EXPECT_EQ(d.PenSettings.ScaleHigh[1], QStringLiteral("100"));
    // The flag is -1 for true. It depends on the chart set-up installed above, which counts the
    // alarm points while it fills the chart.
    EXPECT_EQ(d.ShowAlarmPoints, -1); // 48 alarm points
    EXPECT_EQ(d.BarPanelKind, 1);
    EXPECT_EQ(d.BarPanelPosition, kBarPanelLeft);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(markers, 1);
    EXPECT_TRUE(G.Windows[2].AuditRecords.empty());
    // Unlocked, pointer released, progress window gone, the notice shown.
    EXPECT_EQ(d.LoadIdle, -1);
    // The update and busy counters must be back at zero: each step that raised one during the load
    // has to be matched by one that lowers it.
    EXPECT_EQ(d.InUpdate, 0);
    EXPECT_EQ(d.BusyCount, 0);
    EXPECT_TRUE(f->Toolbar1->isEnabled());
    EXPECT_TRUE(f->Toolbar2->isVisible());
    EXPECT_TRUE(MainSUB::ProgressWindows[2].isNull());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], Common::GetLangText(579));

    // With the switch set no notice follows.
    G.MsgShow = 1;
    // A second collector starts empty, so the notice from the first load cannot be mistaken for
    // one from this load.
    Boxes quiet;
    ScrollTM::LoadZtfFiles(*f);
    EXPECT_TRUE(quiet.texts.isEmpty());
    EXPECT_EQ(d.RecordCount, 600);
    G.MsgShow = 0;

    // A picture of the loaded window for a person to look at, when asked for (TERVO_SHOT_DIR).
    if (const QString dir = qEnvironmentVariable("TERVO_SHOT_DIR"); !dir.isEmpty()) {
        f->resize(1000, 640);
        settle();
        f->grab().save(dir + QStringLiteral("/loaded-window.png"));
    }
}

// The start-up file read and worked out ahead: the window ends with the alarm states the chart
// set-up builds from its grid, and keeps nothing of what was handed over.
TEST_F(ZtfWindowTest, AFileReadAheadLeavesTheSameAlarmStates)
{
    chartsetup::InstallChartSetup();
    G.MsgShow = 1;
    G.OpenFileCount = 1;
    const QString path = file(QStringLiteral("ahead.ZTF"), plan(QStringLiteral("REC"), 4, 600));
    frmScrollTime* f = window(3, {path});
    // Started before the load and for the same path, so that the loader finds a read to take over.
    recorder::StartPreread(path);
    ScrollTM::LoadZtfFiles(*f);
    ScrollTM::PostLoadSteps() = {};
    trend::ApplyZoomYRangeStep() = {};
    {
        // A read can be taken once. Asking again with the file open must give nothing, which shows
        // that the loader used the read instead of reading the file by itself and leaving it
        // behind.
        QFile open(path); // the load took the read
        ASSERT_TRUE(open.open(QIODevice::ReadOnly));
        EXPECT_FALSE(recorder::TakePreread(path, open).has_value());
    }

    const TrendWindowData& d = f->Data();
    ASSERT_EQ(d.RecordCount, 600);
    ASSERT_EQ(d.ChannelCount, 4);
    // Both hand-over fields must be empty after the load, so that prepared results cannot linger
    // in the window's data.
    EXPECT_FALSE(d.PreparedAlarmStates.has_value());
    EXPECT_TRUE(d.PreparedSeries.empty());
    recorder::AlarmStates built;
    // The reference is worked out afresh from the window's grid. The sizes are compared first
    // because the loops below index both tables by the sizes of this one.
    ASSERT_TRUE(recorder::BuildAlarmStatesFor(d.vaSpread1, d.ChannelCount, d.RecordCount, 4, built));
    ASSERT_EQ(d.AlarmStates.Channels(), built.Channels());
    ASSERT_EQ(d.AlarmStates.Records(), built.Records());
    ASSERT_EQ(d.AlarmStates.Levels(), built.Levels());
    int alarms = 0;
    for (int32_t c = 1; c <= built.Channels(); ++c)
        for (int32_t r = 1; r <= built.Records(); ++r)
            for (int32_t l = 1; l <= built.Levels(); ++l) {
                ASSERT_EQ(d.AlarmStates.at(c, r, l), built.at(c, r, l)) << c << " " << r << " " << l;
                alarms += built.at(c, r, l) != 0;
            }
    // Guards the comparison above: two tables of nothing but zeros would also agree. 12 alarm
    // records in 4 channels make 48.
    EXPECT_EQ(alarms, 48);
    EXPECT_EQ(d.ShowAlarmPoints, -1);
    G.MsgShow = 0;
}

TEST_F(ZtfWindowTest, AFailedCheckLeavesAnEmptyWindow)
{
    // A good file goes in first, so the failed load has 30 records, a caption and file properties
    // to remove. In a fresh window the checks for emptiness would prove nothing.
    frmScrollTime* f = window(1, {file(QStringLiteral("good.ztf"), plan(QStringLiteral("REC"), 2, 30))});
    {
        Boxes boxes;
        ScrollTM::LoadZtfFiles(*f);
    }
    ASSERT_EQ(f->Data().RecordCount, 30);
    const QString bad = file(QStringLiteral("bad.ztf"), plan(QStringLiteral("REC"), 2, 30));
    QByteArray b = testutil::readFile(bad);
    // One flipped bit leaves the file's length as it was, so the failure has to come from a check
    // of the contents.
    b[300] = char(b[300] ^ 1);
    testutil::writeFile(bad, b);
    f->Data().FileListNames = {bad};
    Boxes boxes;
    ScrollTM::LoadZtfFiles(*f);
    ASSERT_EQ(boxes.texts.size(), 1);
    // The message is text 705 with the file's name at its end; whatever stands between the two is
    // left open.
    EXPECT_TRUE(boxes.texts[0].startsWith(Common::GetLangText(705))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral("bad.ztf")));
    const TrendWindowData& d = f->Data();
    EXPECT_TRUE(d.Caption.isEmpty());
    EXPECT_TRUE(G.Windows[1].WindowFileName.isEmpty());
    EXPECT_EQ(d.RecordCount, 0);
    EXPECT_EQ(d.vaSpread1.DataRowCnt(), 0);
    EXPECT_TRUE(d.Ztf.FileProperties->empty());
    EXPECT_FALSE(f->Toolbar2->isVisible());
    EXPECT_EQ(d.BusyCount, 0);
    EXPECT_EQ(d.LoadIdle, -1);
    EXPECT_EQ(d.InUpdate, 0);
}

TEST_F(ZtfWindowTest, CancelThenConfirmAbandonsTheLoad)
{
    frmScrollTime* f = window(3, {file(QStringLiteral("a.ztf"), plan(QStringLiteral("A"), 2, 20)),
                                  file(QStringLiteral("b.ztf"), plan(QStringLiteral("B"), 2, 20))});
    // Set before the load starts, so the loader meets the request while it runs. It then asks for
    // confirmation, and the one box recorded is that question. No completion notice may follow it.
    G.Windows[3].LoadCancel = -1; // Cancel pressed in the progress window
    Boxes boxes;                  // OK in the confirmation
    ScrollTM::LoadZtfFiles(*f);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], etc::GetMessageText(574));
    const TrendWindowData& d = f->Data();
    // An abandoned load also empties the window's file list, and it releases the same locks and
    // counters as a completed one.
    EXPECT_EQ(d.FileListCount, 0);
    EXPECT_EQ(d.BusyCount, 0);
    EXPECT_EQ(d.LoadIdle, -1);
    EXPECT_EQ(d.InUpdate, 0);
    EXPECT_EQ(d.RecordCount, 0);
    EXPECT_TRUE(f->Toolbar1->isEnabled());
    EXPECT_TRUE(MainSUB::ProgressWindows[3].isNull());
}

TEST_F(ZtfWindowTest, TheWindowRoutesMaskedFilesToThisLoader)
{
    // The loader must already be registered, since RunLoader() is given only a route and has to
    // find the function through this table.
    ASSERT_TRUE(TrendLoaders::Loaders().LoadZtfFiles);
    frmScrollTime* f = window(5, {file(QStringLiteral("r.ztf"), plan(QStringLiteral("R"), 1, 5))});
    // No Boxes object stands ready in this test, so the notice is switched off for the load.
    G.MsgShow = 1;
    f->RunLoader(ScrollTM::PendingRoute::Ztf);
    G.MsgShow = 0;
    EXPECT_EQ(f->Data().RecordCount, 5);
}

TEST_F(ZtfWindowTest, AWindowThatGoesAwayDuringTheLoadEndsIt)
{
    frmScrollTime* f = window(6, {file(QStringLiteral("a.ztf"), plan(QStringLiteral("A"), 2, 20)),
                                  file(QStringLiteral("b.ztf"), plan(QStringLiteral("A"), 2, 20))});
    // Deletes the window from inside the loader, at the first file of two. The pointer is captured
    // by value, and f must not be used after the load.
    recorder::ZtfEvents().AddMarkers = [f](int16_t, const recorder::ztf::ZtfFile&, int32_t entry) {
        if (entry == 1)
            delete f; // as the end of the program would, while events run
    };
    Boxes boxes;
    ScrollTM::LoadZtfFiles(*f);
    recorder::ZtfEvents() = {};
    // The window is looked up by its number because f now dangles. Its data outlives it, and the
    // update counter there must be back at zero so that a later window 6 does not start out
    // locked.
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(6), nullptr);
    EXPECT_EQ(TrendData(6).InUpdate, 0);
    EXPECT_TRUE(boxes.texts.isEmpty());
}
