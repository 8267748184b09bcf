// A trend window asked to go while work of its own lets events run: the program's end (the
// main window's unload) during a load, and the window's own close during a busy step. The
// window stays until the work is over, a load is abandoned at its next poll without a
// question, and the window then closes with its backups written and its number freed.
#include "tests/support/registeredwindows.h"

#include "platform/chart/chart2d.h"
#include "platform/seams.h"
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
    QPointer<frmScrollTime> handOverFollowed(const QString& path, int w)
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
        G.OpenFileType = 0;
        m->Label2->setText(QStringLiteral("ZTF"));
        QPointer<frmScrollTime> f = ScrollTM::TrendWindows(w);
        f->show();
        return f;
    }
    static void settleAll()
    {
        for (int i = 0; i < 10; ++i)
            pumpLikeTheLoop();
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
        settleAll();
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
    settleAll();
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
    settleAll();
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
        settleAll();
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
        settleAll();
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
    settleAll();
    EXPECT_TRUE(m.isNull());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    for (int g = 1; g <= kWindowCount; ++g)
        EXPECT_TRUE(MainSUB::AuditWindows[g].isNull()) << g;
}
