// Loads of trend windows take turns: a second start's file handed over, or a file dropped on
// another window, while a window's load lets events run waits until that load has ended, and
// each window ends with its own file and its own "verified" answer. Through the program's own
// hooks, the main window's hand-off poll and a real hand-off file.
#include "tests/support/registeredwindows.h"

#include "platform/seams.h"
#include "shell/ui/frmMain.h"
#include "trend/window/loadturn.h"

#include <QPointer>

namespace {

class LoadTurnTest : public RegisteredWindowTest {
protected:
    void TearDown() override
    {
        platform::setEventPumpHook({});
        RegisteredWindowTest::TearDown();
    }
    // The hand-off file a second start with `path` writes.
    static void writeHandOff(const QString& path)
    {
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + path.toUtf8() +
                                "\r\nSTART=0\r\nSTARTMSEC=0\r\n");
    }
    // Window w given the start-up's file.
    static QPointer<frmScrollTime> startUpFile(const QString& path, int w)
    {
        G.OpenFileNames = QStringList{path};
        G.OpenFileCount = 1;
        G.OpenFileStarts.assign(1, 0);
        G.OpenFileStartMsecs.assign(1, 0);
        G.OpenFileType = 0;
        frmMain::Instance()->Label2->setText(QStringLiteral("ZTF"));
        const bool existed = ScrollTM::ExistingTrendWindow(w) != nullptr;
        QPointer<frmScrollTime> f = ScrollTM::TrendWindows(w);
        f->show();
        // A window that had its first activation takes the files at once, as a hand-off's does.
        if (existed && f->Data().ActivatedOnce == -1)
            f->OpenPendingFiles();
        return f;
    }
};

} // namespace

// The hand-off poll runs inside window 1's load, at the pump after the load has read and checked
// its file and before it decodes it; the second start's file goes to window 2 once window 1 is
// done, and both windows hold their own files, each with its "verified" answer.
TEST_F(LoadTurnTest, AHandOffDuringALoadWaitsAndBothWindowsHoldTheirOwnFiles)
{
    gen::ZtfPlan big = gen::plantPlan(4, 20000);
    const QString first = writeZtfFile(QStringLiteral("first.ztf"), big);
    const QString second = writeZtfFile(QStringLiteral("second.ztf"), gen::plantPlan(2, 30, {}, QStringLiteral("B")));
    frmMain* m = frmMain::ShowMain();
    ASSERT_NE(m, nullptr);
    settle();
    G.MsgShow = 0; // the "verified" answers are shown
    Boxes boxes;
    bool handed = false, turnHeld = false;
    platform::setEventPumpHook([&] {
        // Window 1's load has checked its file (the caption is set) and not written a record.
        if (!handed && TrendData(1).LoadIdle == 0 && G.Windows[1].WindowFileName == u"first.ztf" &&
            TrendData(1).vaSpread1.DataRowCnt() == 0) {
            handed = true;
            turnHeld = ScrollTM::LoadRunning();
            writeHandOff(second);
            if (frmMain* main = frmMain::Instance())
                main->timDoubleClick_Timer();
            // A window the hand-off opened would take its file in these.
            pumpLikeTheLoop();
            pumpLikeTheLoop();
        }
        pumpLikeTheLoop();
    });
    QPointer<frmScrollTime> one = startUpFile(first, 1);
    ASSERT_TRUE(runUntil([] { return TrendData(2).RecordCount > 0 && TrendData(2).LoadIdle == -1; }))
        << boxes.texts.join(u'|').toStdString();
    platform::setEventPumpHook({});
    EXPECT_TRUE(handed);
    EXPECT_TRUE(turnHeld);
    ASSERT_FALSE(one.isNull());
    const QString verified = Common::GetLangText(579);
    EXPECT_EQ(boxes.texts.join(u'|').toStdString(), QStringList({verified, verified}).join(u'|').toStdString());
    EXPECT_EQ(G.Windows[1].WindowFileName.toStdString(), "first.ztf");
    EXPECT_EQ(TrendData(1).RecordCount, 20000);
    EXPECT_EQ(TrendData(1).ChannelCount, 4);
    EXPECT_EQ(G.Windows[2].WindowFileName.toStdString(), "second.ztf");
    EXPECT_EQ(TrendData(2).RecordCount, 30);
    EXPECT_EQ(TrendData(2).ChannelCount, 2);
    EXPECT_FALSE(ScrollTM::LoadRunning());
}

// A file dropped on another window while window 1's load lets events run is taken once that
// load has ended: both windows hold their own files, each "verified".
TEST_F(LoadTurnTest, ADropOnAnotherWindowDuringALoadWaitsForIt)
{
    const QString first = writeZtfFile(QStringLiteral("first.ztf"), gen::plantPlan(4, 20000));
    const QString second = writeZtfFile(QStringLiteral("second.ztf"), gen::plantPlan(2, 30, {}, QStringLiteral("B")));
    frmMain* m = frmMain::ShowMain();
    ASSERT_NE(m, nullptr);
    settle();
    QPointer<frmScrollTime> three = ScrollTM::TrendWindows(3);
    three->show();
    settle();
    G.MsgShow = 0;
    Boxes boxes;
    bool dropped = false;
    int32_t rowsOfThreeDuringOne = -1;
    platform::setEventPumpHook([&] {
        if (!dropped && TrendData(1).LoadIdle == 0 && G.Windows[1].WindowFileName == u"first.ztf") {
            dropped = true;
            if (three)
                three->DropFiles({second});
            pumpLikeTheLoop();
            pumpLikeTheLoop();
            rowsOfThreeDuringOne = TrendData(3).vaSpread1.DataRowCnt();
        }
        pumpLikeTheLoop();
    });
    startUpFile(first, 1);
    ASSERT_TRUE(runUntil([] { return TrendData(3).RecordCount > 0 && TrendData(3).LoadIdle == -1; }))
        << boxes.texts.join(u'|').toStdString();
    platform::setEventPumpHook({});
    EXPECT_TRUE(dropped);
    EXPECT_EQ(rowsOfThreeDuringOne, 0);
    const QString verified = Common::GetLangText(579);
    EXPECT_EQ(boxes.texts.join(u'|').toStdString(), QStringList({verified, verified}).join(u'|').toStdString());
    EXPECT_EQ(G.Windows[1].WindowFileName.toStdString(), "first.ztf");
    EXPECT_EQ(TrendData(1).RecordCount, 20000);
    EXPECT_EQ(G.Windows[3].WindowFileName.toStdString(), "second.ztf");
    EXPECT_EQ(TrendData(3).RecordCount, 30);
}
