// A trend window asked to go while work of its own lets events run: the program's end (the
// main window's unload) during a load, and the window's own close during a busy step. The
// window stays until the work is over, a load is abandoned at its next poll without a
// question, and the window then closes with its backups written and its number freed. A window
// closed, emptied or abandoned after a load keeps nothing of that load.
#include "tests/support/registeredwindows.h"
#include "tests/support/waits.h"

#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "tests/gen/csvgen.h"
#include "tests/gen/headergen.h"
#include "tests/gen/qngen.h"
#include "trend/window/trendbackup.h"
#include "shell/ui/frmMain.h"
#include "trend/window/ui/loadframe.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

using ScrollTM::TrendWindows;

namespace {

class ClosingWorkTest : public RegisteredWindowTest {
protected:
    // What the event loop does next: timers, then the deletions posted so far (a pump inside
    // the work carries both out).
    static void pumpLikeTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A second start's file handed to window w through the main window, as handOver does, with
    // the window followed from the start (it may go inside the events that load it).
    QPointer<frmScrollTime> handOverFollowed(const QString& path, int w, int16_t type = 0,
                                             const QString& kind = QStringLiteral("ZTF"))
    {
        if (!frmMain::Instance())
            frmMain::ShowMain();
        settle();
        frmMain* m = frmMain::Instance();
        if (!m)
            return {};
        G.OpenFileNames = QStringList{path};
        G.OpenFileCount = 1;
        G.OpenFileStarts.assign(1, 0);
        G.OpenFileStartMsecs.assign(1, 0);
        G.OpenFileType = type;
        m->Label2->setText(kind);
        QPointer<frmScrollTime> f = ScrollTM::TrendWindows(w);
        f->show();
        return f;
    }
    static void settleAll()
    {
        for (int i = 0; i < 10; ++i)
            pumpLikeTheLoop();
    }
    // The same, then the events, the clock's too, until `done`, for at most the tests' wait.
    template <class Done>
    static void settleUntil(Done done)
    {
        settleAll();
        (void)QTest::qWaitFor(done, testsupport::kWaitMs);
    }
    // A data file of 4 channels and 600 records in which every 50th record carries an alarm
    // (the load marks those points on the chart, letting events run as it goes).
    QString alarmFile()
    {
        gen::ZtfPlan s = gen::plantPlan(4, 0);
        s.setRecords(600, [](int32_t r, int32_t c) {
            gen::Sample x = gen::fixedSample(50 + 40 * std::sin((r + 20 * c) / 30.0));
            x.alarm12 = r % 50 == 7 ? gen::alarmByte(1, 0) : 0;
            return x;
        });
        return writeZtfFile(QStringLiteral("plant.ztf"), s);
    }
};

} // namespace

// The shape of the end of a load: the load lock and the hourglass held, the chart batched, and
// events running. Whoever asks for the window meanwhile, it is deleted only once all of that has
// been let go (the chart's batch ends on a live chart).
TEST_F(ClosingWorkTest, AWindowAskedToGoWhileItsWorkRunsGoesWhenTheWorkIsOver)
{
    struct Case {
        const char* name;
        bool loadRuns;              // the load lock is held (closing refused) or only the hourglass
        bool byTheProgramsEnd;      // the main window's unload, else the window's own close box
    };
    const Case cases[] = {
        {"the program's end during a load", true, true},
        {"the program's end during a busy step", false, true},
        {"the window's close box during a busy step", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMain* main = frmMain::Instance() ? frmMain::Instance() : frmMain::ShowMain();
        ASSERT_NE(main, nullptr);
        settle(); // its first activation
        QPointer<frmScrollTime> f = TrendWindows(3);
        f->show();
        settle();
        QFile::remove(work(QStringLiteral("WindBak3.sys")));
        {
            if (c.loadRuns)
                f->EnableLoadControls(0);
            f->ShowHourGlass();
            chart::ChartBatch batch(f->TrendChart());
            // A click on a close box arrives in a pump of the work; the next pump runs the
            // deletions that the close posted.
            if (c.byTheProgramsEnd)
                main->close();
            else
                EXPECT_TRUE(f->close());
            pumpLikeTheLoop();
            pumpLikeTheLoop();
            ASSERT_FALSE(f.isNull());
            f->ReleaseHourGlass();
            if (c.loadRuns) {
                pumpLikeTheLoop();
                ASSERT_FALSE(f.isNull()) << "deleted while the load still held its lock";
                f->EnableLoadControls(-1);
            }
        }
        settleUntil([&f] { return f.isNull(); });
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(ScrollTM::ExistingTrendWindow(3), nullptr);
        EXPECT_EQ(G.Windows[3].GroupInUse, 0);
        EXPECT_EQ(TrendData(3).LoadIdle, -1);
        EXPECT_EQ(TrendData(3).BusyCount, 0);
        EXPECT_EQ(get(QStringLiteral("WindBak3.sys")).size(), 18);
        if (frmMain* m = frmMain::Instance())
            m->close();
        settleAll();
    }
}

// A command of the window's toolbar lets events run (a busy window, a mark pass); the program
// ends meanwhile. The window waits for the command to end.
TEST_F(ClosingWorkTest, TheProgramsEndDuringAWindowCommandWaitsForTheCommand)
{
    QPointer<frmMain> main = frmMain::ShowMain();
    settle();
    QPointer<frmScrollTime> f = TrendWindows(3);
    f->show();
    settle();
    bool aliveToTheEnd = false;
    frmScrollTime::Hooks().ExecChartCommand = [&](frmScrollTime& w, int) {
        chart::ChartBatch batch(w.TrendChart());
        main->close();
        pumpLikeTheLoop();
        pumpLikeTheLoop();
        aliveToTheEnd = !f.isNull();
    };
    f->Toolbar2Button(1)->setEnabled(true);
    f->Toolbar2Button(1)->trigger();
    EXPECT_TRUE(aliveToTheEnd);
    settleUntil([&] { return f.isNull() && main.isNull(); });
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(G.Windows[3].GroupInUse, 0);
    EXPECT_EQ(get(QStringLiteral("WindBak3.sys")).size(), 18);
}

// A data file handed over by a second start loads through the program's own hooks; the program
// ends at its first pump. The load stops there without asking whether to cancel, nothing of it
// runs on a deleted window, and the window closes.
TEST_F(ClosingWorkTest, TheProgramsEndDuringAHandedOverLoadAbandonsItWithoutAQuestion)
{
    const QString path = alarmFile();
    G.MsgShow = 1;
    Boxes boxes;
    int pumps = 0;
    platform::setEventPumpHook([&] {
        if (++pumps == 1)
            if (frmMain* m = frmMain::Instance())
                m->close();
        pumpLikeTheLoop();
    });
    QPointer<frmScrollTime> f = handOverFollowed(path, 2);
    settleUntil([&f] { return f.isNull(); });
    platform::setEventPumpHook({});
    EXPECT_GE(pumps, 1);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(ScrollTM::ExistingTrendWindow(2), nullptr);
    EXPECT_EQ(TrendData(2).LoadIdle, -1);
    EXPECT_EQ(TrendData(2).BusyCount, 0);
    EXPECT_EQ(TrendData(2).RecordCount, 0);
    EXPECT_EQ(G.Windows[2].GroupInUse, 0);
    EXPECT_TRUE(MainSUB::ProgressWindows[2].isNull());
    EXPECT_EQ(get(QStringLiteral("WindBak2.sys")).size(), 18);
}

// The same load undisturbed, then the program's end at each of its pumps in turn.
TEST_F(ClosingWorkTest, TheProgramsEndAtAnyPumpOfALoadLeavesNothingBehind)
{
    const QString path = alarmFile();
    G.MsgShow = 1;
    int total = 0;
    platform::setEventPumpHook([&] {
        ++total;
        pumpLikeTheLoop();
    });
    {
        Boxes boxes;
        QPointer<frmScrollTime> f = handOverFollowed(path, 2);
        settleUntil([&f] { return f.isNull() || (f->Data().RecordCount == 600 && f->Data().LoadIdle == -1); });
        ASSERT_FALSE(f.isNull());
        ASSERT_EQ(f->Data().RecordCount, 600);
        ASSERT_EQ(f->Data().ShowAlarmPoints, -1);
        f->close();
        if (frmMain* m = frmMain::Instance())
            m->close();
        settleAll();
    }
    ASSERT_GE(total, 1);
    for (int at = 1; at <= total; ++at) {
        SCOPED_TRACE(at);
        int pumps = 0;
        platform::setEventPumpHook([&] {
            if (++pumps == at)
                if (frmMain* m = frmMain::Instance())
                    m->close();
            pumpLikeTheLoop();
        });
        Boxes boxes;
        QPointer<frmScrollTime> f = handOverFollowed(path, 2);
        settleAll();
        if (frmMain* m = frmMain::Instance()) // the load had fewer pumps this time
            m->close();
        settleUntil([&f] { return f.isNull(); });
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(TrendData(2).LoadIdle, -1);
        EXPECT_EQ(TrendData(2).BusyCount, 0);
        EXPECT_EQ(G.Windows[2].GroupInUse, 0);
    }
    platform::setEventPumpHook({});
}

// The main window's own work lets events run too: an audit group loading its files. The
// program's end (the main window's close box) meanwhile deletes the main window only once the
// command is over, and the group window the command made is not left open behind it.
TEST_F(ClosingWorkTest, TheProgramsEndDuringAnAuditLoadLeavesNoWindowBehind)
{
    const QByteArray audit = gen::buildZtf(gen::ztaPlan(gen::Layout::N3V));
    const QString a = tmp.path(QStringLiteral("a.ZTA")), b = tmp.path(QStringLiteral("b.ZTA"));
    testutil::writeFile(a, audit);
    testutil::writeFile(b, audit);
    QPointer<frmMain> m = frmMain::ShowMain();
    settle();
    G.AuditFileNames = QStringList{a, b};
    G.AuditFileCount = 2;
    // The close box is clicked while the loader lets events run before its first file; the
    // loader's next pump runs the deletion that the close posted.
    QTimer::singleShot(0, m.data(), [m] { m->close(); });
    m->OpenAuditGroup(1);
    settleUntil([&m] { return m.isNull(); });
    EXPECT_TRUE(m.isNull());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    for (int g = 1; g <= kWindowCount; ++g)
        EXPECT_TRUE(MainSUB::AuditWindows[g].isNull()) << g;
}

namespace {

// Nothing a load wrote stays in window w's data: its records, counts, alarm states, marks,
// markers, file properties and audit records.
void expectNothingOfALoad(int w)
{
    const TrendWindowData& d = TrendData(w);
    EXPECT_EQ(d.vaSpread1.DataRowCnt(), 0);
    EXPECT_EQ(d.vaSpread1.DataColCnt(), 0);
    EXPECT_EQ(d.RecordCount, 0);
    EXPECT_EQ(d.DisplayRecordCount, 0);
    EXPECT_EQ(d.ChannelCount, 0);
    EXPECT_EQ(d.SourceChannelCount, 0);
    EXPECT_EQ(d.ScrollScale, 0);
    EXPECT_EQ(d.AlarmStates.Records(), 0);
    EXPECT_TRUE(d.PreparedSeries.empty());
    EXPECT_FALSE(d.PreparedAlarmStates.has_value());
    EXPECT_TRUE(d.PolarData.Empty());
    EXPECT_EQ(d.MarkerRows.DataRowCount(), 0);
    EXPECT_EQ(d.MarkTable.HasMarks, 0);
    EXPECT_EQ(d.MarkTable.MarkCount, 0);
    EXPECT_EQ(d.BinaryLoad.MarkStrokes.MarkCount, 0);
    EXPECT_TRUE(!d.Ztf.FileProperties || d.Ztf.FileProperties->empty());
    EXPECT_TRUE(G.Windows[w].AuditRecords.empty());
    EXPECT_TRUE(G.Windows[w].WindowFileName.isEmpty());
}

} // namespace

// A file of each family loaded whole, then the window closed by its close box, emptied by the
// close command, or the load abandoned once its records are in: the window's data keep nothing
// of it, whatever the loader.
TEST_F(ClosingWorkTest, AWindowClosedOrEmptiedAfterALoadKeepsNothingOfIt)
{
    struct File {
        const char* name;
        QByteArray bytes;
        int16_t type; // the hand-off's file type
        const char* kind;
        int32_t records;
    };
    std::vector<File> files;
    {
        gen::ZtfPlan p = gen::plantPlan(4, 0);
        p.setRecords(60, [](int32_t r, int32_t c) {
            gen::Sample x = gen::fixedSample(50 + 40 * std::sin((r + 20 * c) / 30.0));
            x.alarm12 = r % 20 == 7 ? gen::alarmByte(1, 0) : 0;
            return x;
        });
        p.markers = {{p.start + 20, 0, QStringLiteral("VALVE"), {}, 7}};
        files.push_back({"plant.ztf", gen::buildZtf(p), 0, "ZTF", 60});
    }
    for (const char* magic : {"VD2 ", "VD3 "}) {
        gen::VdPlan p = testsupport::vdPlan(3, 60, "LINE", [](int32_t r, int32_t c) {
            return gen::Sample::raw(uint16_t(100 * c + r), r % 20 == 3 ? gen::alarmByte(1, 0) : 0);
        });
        p.magic = magic;
        p.markers = {{p.start + 20, 0, QStringLiteral("BURNER ON"), {}, 7}};
        if (magic[2] == '3') {
            gen::VdEventPlan e;
            e.field0 = uint32_t(p.start + 10);
            e.y = 250;
            e.orientation = 1;
            p.events = {e};
        }
        files.push_back({magic[2] == '2' ? "line.vd2" : "line.vd3", gen::buildVd(p), 0, "ZTF", 60});
    }
    {
        gen::QnFilePlan p;
        p.addChannels(3, [](gen::QnChannelPlan&) {});
        p.recordCount = 60;
        p.sampleFn = [](int32_t r, int32_t q) { return int16_t(-25000 + 100 * r + q); };
        files.push_back({"line.qn", gen::buildQnFile(p), 0, "ZTF", 60});
    }
    {
        gen::DndPlan p = gen::dndPlan(3, 60, {24, 1, 1, 10, 0, 0}, 10, "DND");
        p.valueFn = [](int32_t r, int32_t c) { return float(r + c / 10.0); };
        files.push_back({"line.dnd", gen::buildDnd(p), 0, "DND", 60});
    }
    {
        gen::CsvPlan p;
        p.setChannels(3).setStart(2024, 3, 1, 12, 0, 0);
        p.records = 60;
        p.valueFn = [](int32_t r, int32_t c) { return gen::csvSine(r, c, 1); };
        files.push_back({"line.csv", gen::buildCsv(p), 5, "CSV", 60});
    }
    enum class End { CloseBox, CloseCommand, Abandoned };
    G.MsgShow = 1;
    for (const File& file : files) {
        const QString path = tmp.path(QString::fromLatin1(file.name));
        testutil::writeFile(path, file.bytes);
        for (End end : {End::CloseBox, End::CloseCommand, End::Abandoned}) {
            SCOPED_TRACE(std::string(file.name) + (end == End::CloseBox       ? " closed by its close box"
                                                   : end == End::CloseCommand ? " emptied by the close command"
                                                                              : " abandoned"));
            // Abandoned: Cancel is pressed once the records are in the window (the next pump
            // asks, and the answer OK ends the load).
            bool pressed = false;
            platform::setEventPumpHook([&] {
                if (end == End::Abandoned && !pressed && TrendData(2).vaSpread1.DataRowCnt() > 0) {
                    G.Windows[2].LoadCancel = -1;
                    pressed = true;
                }
                pumpLikeTheLoop();
            });
            // Each load into a window without the style the last close stored: its readout grid
            // is not what this is about, and it takes long to paint.
            QFile::remove(etc::TrendStylePath(2));
            Boxes boxes;
            QPointer<frmScrollTime> f = handOverFollowed(path, 2, file.type, file.kind);
            settleUntil([&] {
                return f.isNull() || (TrendData(2).LoadIdle == -1 &&
                                      (end == End::Abandoned ? !boxes.texts.isEmpty()
                                                             : f->Data().RecordCount == file.records));
            });

            platform::setEventPumpHook({});
            ASSERT_FALSE(f.isNull());
            if (end == End::Abandoned) {
                EXPECT_TRUE(pressed);
                EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
            } else {
                ASSERT_EQ(f->Data().RecordCount, file.records);
                ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
                EXPECT_GT(TrendData(2).AlarmStates.Records(), 0);
                if (end == End::CloseBox)
                    f->close();
                else
                    f->Toolbar1Button(1)->trigger(); // "close": Yes to its question
                settleAll();
            }
            expectNothingOfALoad(2);
            if (f)
                f->close();
            settleAll();
        }
    }
    G.MsgShow = 0;
}
