// Files given at start-up or handed over that the program does not open are named in one
// message; several files go to the file-selection dialog, which opens what the user registers.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/waits.h"

#include "shell/commandline.h"
#include "recorder/time/timebase.h"
#include "shell/ui/dlgSelect.h"
#include "tests/gen/headergen.h"
#include "platform/seams.h"
#include "trend/window/loadturn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

gen::ZtfPlan plan(int startMinute)
{
    return gen::plantPlan(1, 60, [](int32_t r, int32_t) { return 20 + r % 10; }, {}, startMinute);
}

class PendingFiles : public MainRoadTest {
protected:
    void SetUp() override
    {
        MainRoadTest::SetUp();
        startUp(QLocale(QLocale::English, QLocale::UnitedStates));
        MainSUB::TakeNotOpenedFiles();
        G.MsgShow = 1; // no notice about the files' check after each load
    }
    // Message boxes and the file-selection dialog answered: the dialog's selected files are
    // kept and registered (or cancelled).
    struct Answers {
        QStringList messages;
        QStringList captions; // the first trend window's while each box is up
        QStringList selected;
        bool registerFiles = true;
        int dialogs = 0;
        platform::ScopedModalHandler handler{[this](QDialog& d) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
                messages << box->MessageLabel()->text();
                if (frmScrollTime* f = ScrollTM::ExistingTrendWindow(1))
                    captions << f->windowTitle();
                box->Button(0)->click();
                return 0;
            }
            if (auto* sel = dynamic_cast<dlgSelect*>(&d)) {
                ++dialogs;
                sel->Form_Activate();
                for (int i = 0; i < sel->ListView1[1]->topLevelItemCount(); ++i)
                    selected << sel->ListView1[1]->topLevelItem(i)->text(0);
                sel->Command1_Click(registerFiles ? 2 : 3);
                return registerFiles ? 1 : 0;
            }
            return 0;
        }};
    };
};

} // namespace

TEST_F(PendingFiles, TwoFilesOnTheCommandLineGoToTheSelectionDialogAndOpen)
{
    Answers answers;
    const QString a = ztf(QStringLiteral("a.ztf"), plan(0));
    const QString b = ztf(QStringLiteral("b.ztf"), plan(1));
    openLikeAUser({a, b});
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_EQ(answers.selected.size(), 2) << qPrintable(answers.selected.join(u'|'));
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 120); // both files, one after the other
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
}

TEST_F(PendingFiles, CancellingTheDialogSaysNoFileWasOpened)
{
    Answers answers;
    answers.registerFiles = false;
    openLikeAUser({ztf(QStringLiteral("a.ztf"), plan(0)), ztf(QStringLiteral("b.ztf"), plan(1))});
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_EQ(answers.messages, QStringList{Common::GetLangText(561)});
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 0);
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(PendingFiles, FilesTheCommandLineLeavesOutAreNamedInOneMessage)
{
    Answers answers;
    const QString good = ztf(QStringLiteral("good.ztf"), plan(0));
    const QString bad = tmp.path(QStringLiteral("bad.ztf"));
    testutil::writeFile(bad, QByteArray("XYZ ") + QByteArray(200, '\0'));
    const QString csv = tmp.path(QStringLiteral("values.csv"));
    testutil::writeFile(csv, "a,b\n1,2\n");
    openLikeAUser({bad, good, csv});
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    const QStringList notices = noticeTexts();
    ASSERT_EQ(notices.size(), 1) << qPrintable(notices.join(u'|'));
    const QString& text = notices[0];
    EXPECT_TRUE(text.startsWith(Common::GetLangText(1967))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(bad))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(csv))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("good.ztf"))) << qPrintable(text);
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 60);
}

TEST_F(PendingFiles, AHandedOverFileThatIsNotOpenedIsNamed)
{
    frmMain* m = openLikeAUser({});
    Answers answers;
    const QString vd1 = tmp.path(QStringLiteral("old.ztf"));
    gen::VdPlan p;
    p.magic = "VD1 ";
    p.setStart(2024, 6, 1, 8, 0, 0);
    p.addChannel(gen::ChannelPlan::fixed(QStringLiteral("CH1"), QStringLiteral("degC"), 1));
    p.recordCount = 10;
    ASSERT_TRUE(gen::writeVd(vd1, p));
    testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                        ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + vd1 + "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
    m->timDoubleClick_Timer();
    settle();
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    const QStringList notices = noticeTexts();
    ASSERT_EQ(notices.size(), 1) << qPrintable(notices.join(u'|'));
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(vd1))) << qPrintable(notices[0]);
}

// A load that fails leaves an empty window with an empty caption, and that window takes the next
// files: ten failed hand-offs in a row still leave room for the next file.
TEST_F(PendingFiles, FailedLoadsLeaveRoomForTheNextFile)
{
    frmMain* m = openLikeAUser({});
    Answers answers;
    QByteArray broken = gen::buildZtf(plan(0));
    broken[broken.size() - 10] = char(broken[broken.size() - 10] ^ 0x5A); // the check fails
    auto handOver = [&](const QString& path) {
        testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                            ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + path +
                             "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
        m->timDoubleClick_Timer();
        for (int i = 0; i < 4; ++i)
            settle();
    };
    for (int k = 1; k <= 10; ++k) {
        const QString path = tmp.path(QStringLiteral("broken%1.ztf").arg(k));
        testutil::writeFile(path, broken);
        handOver(path);
    }
    EXPECT_EQ(answers.messages.size(), 10); // each failure says so
    for (const QString& t : answers.messages)
        EXPECT_FALSE(t.startsWith(Common::GetLangText(3276))) << "no trend window free";
    int windows = 0;
    for (int w = 1; w <= kWindowCount; ++w)
        if (frmScrollTime* f = ExistingTrendWindow(w)) {
            ++windows;
            EXPECT_EQ(f->windowTitle(), QString()) << w;
            EXPECT_EQ(G.Windows[w].WindowFileName, QString()) << w;
        }
    EXPECT_EQ(windows, 1); // trend window 1 of the first activation took every file in turn

    answers.messages.clear();
    handOver(ztf(QStringLiteral("good.ztf"), plan(0)));
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 60);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("good.ztf"));
}

namespace {

// One channel, one record a second from 10:<minute>:<second>, record k holding base + k.
gen::ZtfPlan timedPlan(int minute, int second, double base)
{
    gen::ZtfPlan p;
    p.setStart(2024, 6, 1, 10, minute, second);
    p.interval = 10;
    gen::addFixedChannels(p, 1);
    return gen::setFixedRecords(p, 100, [base](int32_t r, int32_t) { return base + r; });
}

QString sampleTimeText(int32_t index, const etc::SampleTimeBase& tb)
{
    QString date, time, label, plain, hour;
    etc::FormatSampleTime(index, tb, date, time, label, plain, hour);
    return date + u' ' + time;
}

// B/d.ztf starts at 10:00:00 with values 100.., A/e.ztf at 10:01:40 with values 300..: every
// point the chart draws is compared with the time of the record of its file that it holds.
void expectOwnTimes(frmScrollTime* f)
{
    ASSERT_NE(f, nullptr);
    struct Source {
        double base;
        etc::RecorderSeconds start;
    };
    const Source sources[] = {{100, gen::recorderSeconds(2024, 6, 1, 10, 0, 0)},
                              {300, gen::recorderSeconds(2024, 6, 1, 10, 1, 40)}};
    const TrendWindowData& w = f->Data();
    EXPECT_EQ(w.RecordCount, 200);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("d.ztf"));
    const etc::SampleTimeBase tb{w.SampleInterval, w.StartTime, w.StartMsec};
    const std::vector<double> ys = f->TrendChart().series(1).yValues();
    int drawn = 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        if (ys[i] >= 1e300)
            continue;
        ++drawn;
        const Source& s = ys[i] < 300 ? sources[0] : sources[1];
        const int32_t k = int32_t(std::lround(ys[i] - s.base));
        const etc::SampleTimeBase own{1000, etc::SecondsToDate(s.start), 0};
        EXPECT_EQ(sampleTimeText(int32_t(i), tb), sampleTimeText(k, own)) << "value " << ys[i];
    }
    EXPECT_EQ(drawn, 200);
}

} // namespace

// Files of two folders registered together in the file-selection dialog, picked in either
// order: every record is drawn at its own file's time, and the window starts with the earlier
// file.
TEST_F(PendingFiles, FilesOfTwoFoldersAreDrawnAtTheirOwnTimes)
{
    QDir().mkpath(tmp.path(QStringLiteral("A")));
    QDir().mkpath(tmp.path(QStringLiteral("B")));
    const QString d = ztf(QStringLiteral("B/d.ztf"), timedPlan(0, 0, 100));
    const QString e = ztf(QStringLiteral("A/e.ztf"), timedPlan(1, 40, 300));
    openLikeAUser({});
    for (const QStringList& picked : {QStringList{d, e}, QStringList{e, d}}) {
        SCOPED_TRACE(qPrintable(picked.join(u' ')));
        QStringList messages;
        platform::ScopedModalHandler handler{[&](QDialog& dlg) {
            if (auto* box = dynamic_cast<frmMessageBox*>(&dlg)) {
                messages << box->MessageLabel()->text();
                box->Button(0)->click();
                return 0;
            }
            auto* sel = dynamic_cast<dlgSelect*>(&dlg);
            if (!sel)
                return 0;
            sel->Form_Activate();
            // What the window holds is deselected first; then each file from its own folder.
            if (sel->ListView1[1]->topLevelItemCount() > 0) {
                testutil::selectTreeRows(sel->ListView1[1], testutil::treeColumn(sel->ListView1[1], 0));
                sel->ListView1_GotFocus(1);
                sel->Command1_Click(1);
            }
            for (const QString& p : picked) {
                sel->SetDir1Path(QFileInfo(p).absolutePath());
                sel->ListView1_GotFocus(0);
                testutil::selectTreeRows(sel->ListView1[0], {QFileInfo(p).fileName()});
                sel->Command1_Click(0);
            }
            EXPECT_EQ(sel->ListView1[1]->topLevelItemCount(), 2);
            sel->Command1_Click(2);
            return sel->result();
        }};
        frmScrollTime* f = ExistingTrendWindow(1);
        ASSERT_NE(f, nullptr);
        f->ExecFileCommand(2);
        for (int i = 0; i < 4; ++i)
            settle();
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        EXPECT_EQ(f->Data().FileListNames, (QStringList{d, e}));
        expectOwnTimes(f);
    }
}

// The command line's files, named against the order of their times, are joined the same way.
TEST_F(PendingFiles, CommandLineFilesAreDrawnAtTheirOwnTimes)
{
    QDir().mkpath(tmp.path(QStringLiteral("A")));
    QDir().mkpath(tmp.path(QStringLiteral("B")));
    const QString d = ztf(QStringLiteral("B/d.ztf"), timedPlan(0, 0, 100));
    const QString e = ztf(QStringLiteral("A/e.ztf"), timedPlan(1, 40, 300));
    Answers answers;
    openLikeAUser({e, d});
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    expectOwnTimes(ExistingTrendWindow(1));
}

namespace {

// A recorder stopped soon after each start: d00.dnd with `first` records every 10 s from
// 2024-01-01 10:00:00, then d01..d10.dnd holding one record each, at the next sampling instants.
// Record k of the whole set (1-based) holds the value k on its one channel.
QStringList stopStartSet(const testutil::TempDir& tmp, int first)
{
    QStringList paths;
    const gen::DndTime start{24, 1, 1, 10, 0, 0};
    int32_t before = 0;
    for (int j = 0; j <= 10; ++j) {
        const int32_t records = j == 0 ? first : 1;
        gen::DndPlan p = gen::dndPlan(1, records, gen::dndTimeAfter(start, int64_t(before) * 10), 10, "DND");
        p.valueFn = [before](int32_t r, int32_t) { return float(before + r); };
        const QString path = tmp.path(QStringLiteral("d%1.dnd").arg(j, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(gen::writeBytes(path, gen::buildDnd(p)));
        paths << path;
        before += records;
    }
    return paths;
}

// The whole set of stopStartSet(3) in the window: 13 records, each at its own time.
void expectWholeStopStartSet(frmScrollTime* f, const QStringList& set)
{
    ASSERT_NE(f, nullptr);
    const TrendWindowData& w = f->Data();
    EXPECT_EQ(w.FileListNames, set);
    EXPECT_EQ(w.RecordCount, 13);
    EXPECT_EQ(w.SampleInterval, 10000);
    const etc::SampleTimeBase tb{w.SampleInterval, w.StartTime, w.StartMsec};
    const etc::SampleTimeBase own{10000, etc::SecondsToDate(gen::recorderSeconds(2024, 1, 1, 10, 0, 0)), 0};
    const std::vector<double> ys = f->TrendChart().series(1).yValues();
    ASSERT_EQ(ys.size(), 13u);
    for (size_t i = 0; i < ys.size(); ++i) {
        EXPECT_NEAR(ys[i], double(i + 1), 1e-9) << "record " << i + 1;
        EXPECT_EQ(sampleTimeText(int32_t(i), tb), sampleTimeText(int32_t(i), own)) << "record " << i + 1;
    }
}

} // namespace

// Eleven DND files of one stopped and restarted recording, the ten later ones of one record
// each: named on the command line they come up in the file-selection dialog, every one of them,
// and Register joins all 13 records, each at its own time; registering them again from the
// window's open command does the same.
TEST_F(PendingFiles, DndFilesOfOneRecordAfterTheFirstJoinWhole)
{
    const QStringList set = stopStartSet(tmp, 3);
    Answers answers;
    openLikeAUser(set);
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_EQ(answers.selected.size(), 11) << qPrintable(answers.selected.join(u'|'));
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    frmScrollTime* f = ExistingTrendWindow(1);
    expectWholeStopStartSet(f, set);

    answers.selected.clear();
    f->ExecFileCommand(2);
    for (int i = 0; i < 4; ++i)
        settle();
    EXPECT_EQ(answers.dialogs, 2);
    EXPECT_EQ(answers.selected.size(), 11) << qPrintable(answers.selected.join(u'|'));
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    expectWholeStopStartSet(f, set);
}

// Named latest first, the files of such a set are still joined in the order of their times.
TEST_F(PendingFiles, DndFilesOfOneRecordNamedLatestFirstJoinInTheirTimesOrder)
{
    const QStringList set = stopStartSet(tmp, 3);
    QStringList reversed = set;
    std::reverse(reversed.begin(), reversed.end());
    Answers answers;
    openLikeAUser(reversed);
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_TRUE(answers.messages.isEmpty()) << qPrintable(answers.messages.join(u'|'));
    expectWholeStopStartSet(ExistingTrendWindow(1), set);
}

// A set whose first file holds a single record has no interval to join by: the files reach the
// loader, which names the first file with its reason, and the window stays empty.
TEST_F(PendingFiles, ADndSetWhoseFirstFileHoldsOneRecordIsNamedByTheLoader)
{
    const QStringList set = stopStartSet(tmp, 1);
    Answers answers;
    openLikeAUser(set.mid(0, 3));
    EXPECT_EQ(answers.dialogs, 1);
    EXPECT_EQ(answers.selected.size(), 3) << qPrintable(answers.selected.join(u'|'));
    ASSERT_EQ(answers.messages.size(), 1) << qPrintable(answers.messages.join(u'|'));
    const QString& said = answers.messages[0];
    EXPECT_TRUE(said.contains(Common::GetLangText(560))) << qPrintable(said);
    EXPECT_TRUE(said.contains(QStringLiteral("d00.dnd"))) << qPrintable(said);
    EXPECT_FALSE(said.contains(Common::GetLangText(553).trimmed())) << qPrintable(said);
    frmScrollTime* f = ExistingTrendWindow(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Data().RecordCount, 0);
}

// The messages of one start come one after the other, each in front: the notice naming the
// files left out does not stand behind the box that says the loaded file was verified, nor
// that box behind the notice.
TEST_F(PendingFiles, TheNoticeOfFilesLeftOutAndTheVerifiedBoxComeOneAfterTheOther)
{
    G.MsgShow = 0; // the box that says the files were verified is shown
    QStringList modal, behind;
    platform::ScopedModalHandler handler{[&](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            modal << box->MessageLabel()->text();
            for (const QString& t : noticeTexts())
                if (t != box->MessageLabel()->text())
                    behind << t;
            box->Button(0)->click();
        }
        return 0;
    }};
    const QString good = ztf(QStringLiteral("good.ztf"), plan(0));
    const QString bad = tmp.path(QStringLiteral("bad.ztf"));
    testutil::writeFile(bad, QByteArray("XYZ ") + QByteArray(200, '\0'));
    openLikeAUser({bad, good});
    for (int i = 0; i < 10; ++i)
        settle();
    (void)QTest::qWaitFor([&modal] { return !modal.isEmpty(); }, testsupport::kWaitMs);
    ASSERT_EQ(modal.size(), 1) << qPrintable(modal.join(u'|'));
    EXPECT_TRUE(modal[0].contains(Common::GetLangText(579))) << qPrintable(modal[0]);
    EXPECT_TRUE(behind.isEmpty()) << "a notice stood behind the box: " << qPrintable(behind.join(u'|'));
    const QStringList notices = noticeTexts();
    ASSERT_EQ(notices.size(), 1) << qPrintable(notices.join(u'|'));
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(bad))) << qPrintable(notices[0]);
    ASSERT_NE(ExistingTrendWindow(1), nullptr);
    EXPECT_EQ(ExistingTrendWindow(1)->Data().RecordCount, 60);
}

// A set registered from another folder than the one the File Selection shows is named by its
// first file's name: while a load's failure is told (the first DND file holds one record), the
// window's caption shows that name, never the folder.
TEST_F(PendingFiles, AFailedSetFromAnotherFolderNamesItsFirstFileOnly)
{
    gen::DndPlan one;
    one.times = {{24, 1, 1, 0, 0, 20}};
    one.recordCount = 1;
    gen::DndPlan three;
    three.times = {{24, 1, 1, 0, 1, 0}, {24, 1, 1, 0, 1, 10}, {24, 1, 1, 0, 1, 20}};
    three.recordCount = 3;
    ASSERT_TRUE(QDir().mkpath(tmp.path(QStringLiteral("set"))));
    const QString first = tmp.path(QStringLiteral("set/one.dnd")), second = tmp.path(QStringLiteral("set/three.dnd"));
    testutil::writeFile(first, gen::buildDnd(one));
    testutil::writeFile(second, gen::buildDnd(three));
    Answers answers;
    openLikeAUser({first, second});
    EXPECT_EQ(answers.dialogs, 1);
    ASSERT_EQ(answers.messages.size(), 1) << qPrintable(answers.messages.join(u'|'));
    ASSERT_EQ(answers.captions.size(), 1);
    EXPECT_FALSE(answers.captions[0].contains(u'/')) << qPrintable(answers.captions[0]);
    EXPECT_TRUE(answers.captions[0] == QStringLiteral("one.dnd") || answers.captions[0].isEmpty())
        << qPrintable(answers.captions[0]);
}

// A named pipe among the files is named with its reason and never read (reading it would wait for
// a writer, and the program with it), on each way a file comes in: the command line, a hand-off,
// a drop, a saved view's name; the files beside it open.
TEST_F(PendingFiles, ANamedPipeIsNamedAndNeverWaitedFor)
{
    Answers answers;
    const testutil::NamedPipe pipe(tmp.path(QStringLiteral("pipe.ztf")));
    const testutil::NamedPipe viewPipe(tmp.path(QStringLiteral("pipe.vdb")));
    ASSERT_TRUE(pipe.ok() && viewPipe.ok());
    const QString pipeName = QDir::toNativeSeparators(tmp.path(QStringLiteral("pipe.ztf")));
    const QString reason = Common::GetLangText(3220).trimmed();
    const QString good = ztf(QStringLiteral("good.ztf"), plan(0));

    // The command line.
    frmMain* m = openLikeAUser({tmp.path(QStringLiteral("pipe.ztf")), good});
    QStringList notices = noticeTexts();
    ASSERT_EQ(notices.size(), 1) << qPrintable(notices.join(u'|'));
    EXPECT_TRUE(notices[0].contains(pipeName + QStringLiteral(": ") + reason)) << qPrintable(notices[0]);
    ASSERT_NE(ExistingTrendWindow(1), nullptr);
    EXPECT_EQ(ExistingTrendWindow(1)->Data().RecordCount, 60);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmMessageBox*>(top))
            top->close();

    // A hand-off from a second start.
    testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"),
                        ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + tmp.path(QStringLiteral("pipe.ztf")) +
                         "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
    m->timDoubleClick_Timer();
    for (int i = 0; i < 4; ++i)
        settle();
    (void)QTest::qWaitFor([] { return !noticeTexts().isEmpty(); }, testsupport::kWaitMs);
    notices = noticeTexts();
    ASSERT_EQ(notices.size(), 1) << qPrintable(notices.join(u'|'));
    EXPECT_TRUE(notices[0].contains(pipeName + QStringLiteral(": ") + reason)) << qPrintable(notices[0]);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmMessageBox*>(top))
            top->close();

    // A drop on the window, beside a data file.
    const QString other = ztf(QStringLiteral("other.ztf"), plan(2));
    ExistingTrendWindow(1)->DropFiles({tmp.path(QStringLiteral("pipe.ztf")), other});
    for (int i = 0; i < 4; ++i)
        settle();
    (void)QTest::qWaitFor([&] { return !answers.messages.isEmpty(); }, testsupport::kWaitMs);
    ASSERT_FALSE(answers.messages.isEmpty());
    EXPECT_EQ(answers.messages[0], Common::GetLangText(3221) + u'\n' + pipeName) << qPrintable(answers.messages.join(u'|'));
    EXPECT_EQ(ExistingTrendWindow(1)->Data().FileListNames.value(0), other);
    answers.messages.clear();

    // A saved view's name on the command line: the view's own message, with the reason.
    frmScrollTime* f = ExistingTrendWindow(1);
    f->RunLoader(ScrollTM::PendingRoute::SavedView, tmp.path(QStringLiteral("pipe.vdb")));
    settle();
    ASSERT_EQ(answers.messages.size(), 1) << qPrintable(answers.messages.join(u'|'));
    EXPECT_TRUE(answers.messages[0].contains(QStringLiteral("pipe.vdb"))) << qPrintable(answers.messages[0]);
    EXPECT_TRUE(answers.messages[0].contains(reason)) << qPrintable(answers.messages[0]);
}

// A start with more files than a load takes (1000): the files after the 1000th are named, and
// the files loaded are told verified.
TEST_F(PendingFiles, FilesPastTheLimitAreNamedAndTheLoadedOnesVerified)
{
    G.MsgShow = 0; // the box that says the files were verified is shown
    Answers answers;
    const QByteArray bytes = testutil::readFile(ztf(QStringLiteral("seed.ztf"), plan(0)));
    QStringList files;
    for (int i = 0; i < 1003; ++i) {
        files << tmp.path(QStringLiteral("f%1.ztf").arg(i, 4, 10, QLatin1Char('0')));
        testutil::writeFile(files.last(), bytes);
    }
    openLikeAUser(files);
    for (int i = 0; i < 10; ++i)
        settle();
    (void)QTest::qWaitFor([&] { return answers.messages.size() >= 2; }, testsupport::kWaitMs);
    EXPECT_EQ(answers.dialogs, 1);
    ASSERT_EQ(answers.messages.size(), 2) << qPrintable(answers.messages.join(u'|'));
    EXPECT_EQ(answers.messages[0], Common::GetLangText(3222).replace(QStringLiteral("%1"), QStringLiteral("3")) +
                                       QStringLiteral("\nf1000.ztf\nf1001.ztf\nf1002.ztf"));
    EXPECT_TRUE(answers.messages[1].contains(Common::GetLangText(579))) << qPrintable(answers.messages[1]);
    ASSERT_NE(ExistingTrendWindow(1), nullptr);
    EXPECT_EQ(ExistingTrendWindow(1)->Data().FileListCount, 1003);
}

// Second starts while the start's own file loads: their files are taken at once and wait for
// that load. The main window closed before they open ends that load and writes its file back,
// then theirs, with the file a second start left meanwhile after them; the next start opens each
// once, in the order they came, and
// a close with nothing waiting leaves no hand-off.
TEST_F(PendingFiles, HandOffsTakenDuringALoadAreKeptAtACloseAndOpenedOnceByTheNextStart)
{
    const QString big = ztf(QStringLiteral("big.ztf"), gen::plantPlan(4, 20000));
    const QStringList handed{ztf(QStringLiteral("other.ztf"), plan(0)), ztf(QStringLiteral("third.ztf"), plan(2))};
    const QString late = ztf(QStringLiteral("late.ztf"), plan(4));
    const QString trendFile = G.AppFolders[4] + QStringLiteral("D_Click.ini");
    const QString auditFile = G.AppFolders[4] + QStringLiteral("AuditDoubleClick.ini");
    auto secondStart = [&](const QString& path) {
        testutil::writeFile(trendFile, ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + path +
                                        "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
    };
    Answers answers;
    bool closed = false, taken = true;
    platform::setEventPumpHook([&] {
        frmMain* m = frmMain::Instance();
        if (!closed && m && TrendData(1).LoadIdle == 0 && G.Windows[1].WindowFileName == u"big.ztf") {
            closed = true;
            for (const QString& f : handed) {
                secondStart(f);
                m->timDoubleClick_Timer();
                taken = taken && !QFileInfo::exists(trendFile);
            }
            testutil::writeFile(auditFile, "FileCount=1\r\nNAME=/plant/audit.zta\r\n");
            m->timDoubleClick_Timer();
            taken = taken && !QFileInfo::exists(auditFile);
            secondStart(late); // not taken before the close
            m->close();
        }
        QCoreApplication::processEvents();
    });
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    openLikeAUser({big});
    platform::setEventPumpHook({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(taken);
    ASSERT_EQ(frmMain::Instance(), nullptr);
    const QByteArray kept = testutil::readFile(trendFile);
    qsizetype at = 0;
    for (const QString& f : {big, handed[0], handed[1], late}) {
        const qsizetype next = kept.indexOf("NAME=" + f.toUtf8() + "\r\n", at);
        EXPECT_GT(next, at) << qPrintable(f) << " in " << kept.constData();
        at = std::max(at, next);
    }
    EXPECT_EQ(testutil::readFile(auditFile), "FileCount=1\r\nNAME=/plant/audit.zta\r\n");
    ASSERT_TRUE(QFile::remove(auditFile)); // no audit window in this run

    // The next start: trend window 1 of its first activation takes the first kept file (the
    // one whose load the close ended), the others come in their own windows; nothing opens
    // twice.
    TearDown();
    SetUp();
    Answers next;
    frmMain* m = openLikeAUser({});
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(QFileInfo::exists(trendFile));
    const QStringList expected{QStringLiteral("big.ztf"), QStringLiteral("other.ztf"), QStringLiteral("third.ztf"),
                               QStringLiteral("late.ztf")};
    QStringList shown;
    QElapsedTimer waited;
    waited.start();
    while (shown.size() < 4 && waited.elapsed() < 60000) {
        m->timDoubleClick_Timer();
        settle();
        shown.clear();
        for (int w = 1; w <= kWindowCount; ++w)
            if (ExistingTrendWindow(w) && TrendData(w).RecordCount == (w == 1 ? 20000 : 60) && TrendData(w).LoadIdle == -1)
                shown << G.Windows[w].WindowFileName;
        QThread::msleep(10);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(next.messages.isEmpty()) << qPrintable(next.messages.join(u'|'));
    EXPECT_EQ(ExistingTrendWindow(5), nullptr);
    m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(trendFile));
    EXPECT_FALSE(QFileInfo::exists(auditFile));
}

namespace {
// A busy machine: the hand-off poll runs once trend window 1 shows and before its first
// activation, after holding the program (events included) for `holdMs`.
class PollBeforeTheFirstWindowTakesItsFiles : public QObject {
public:
    explicit PollBeforeTheFirstWindowTakesItsFiles(int holdMs) : holdMs_(holdMs) { qApp->installEventFilter(this); }
    ~PollBeforeTheFirstWindowTakesItsFiles() override { qApp->removeEventFilter(this); }
    bool polled = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* f = qobject_cast<frmScrollTime*>(o);
        if (polled || e->type() != QEvent::Show || !f || f->WindowNo() != 1 || f->Data().ActivatedOnce != 0)
            return false;
        polled = true;
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < holdMs_)
            QThread::msleep(10);
        if (frmMain* m = frmMain::Instance())
            m->timDoubleClick_Timer();
        return false;
    }

private:
    int holdMs_;
};
} // namespace

// A start opens the files it was given beside what a copy that ended left in the data folder,
// however long its first trend window takes to come up: a kept hand-off waits for that window
// and never takes its place; one that names no file opens nothing; one naming the start's own
// file by another path (a hard link) opens nothing more; a start without a file gives the kept
// file to its first trend window. A kept name written as bytes that are not UTF-8 opens; a kept
// audit file that is gone is named, and no window opens for it.
TEST_F(PendingFiles, AStartOpensItsOwnFilesBesideWhatWasKept)
{
    const QString own = ztf(QStringLiteral("own.ztf"), plan(0));
    const QString other = ztf(QStringLiteral("other.ztf"), plan(2));
    const QString hard = tmp.path("hard.ztf");
    ASSERT_EQ(::link(QFile::encodeName(own).constData(), QFile::encodeName(hard).constData()), 0);
    const QByteArray notUtf8 = QFile::encodeName(tmp.path()) + "/\xFF\xFE.ztf";
    ASSERT_EQ(::rename(QFile::encodeName(ztf(QStringLiteral("plain.ztf"), plan(4))).constData(), notUtf8.constData()), 0);
    auto section = [](const QByteArray& name) {
        return "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + name + "\r\nSTART=0\r\nSTARTMSEC=0\r\n";
    };
    const QByteArray noFile = "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=\r\n";
    struct Case {
        const char* what;
        QStringList args;
        QByteArray keptTrend, keptAudit;
        int holdMs; // how long the machine is busy before trend window 1 takes its files
        QStringList windows; // "window name" of each shown trend window ("1 " when empty)
        QString notice;      // a notice holding this text (empty: none at all)
    };
    const QString gone = tmp.path("gone/audit.ZTA");
    const Case cases[] = {
        {"kept: no file, then another; busy past three seconds", {own}, noFile + section(other.toUtf8()), {}, 3200,
         {"1 own.ztf", "2 other.ztf"}, {}},
        {"kept: the start's own file by a hard link", {own}, section(hard.toUtf8()), {}, 0, {"1 own.ztf"}, {}},
        {"a start without a file", {}, section(other.toUtf8()), {}, 0, {"1 other.ztf"}, {}},
        {"kept: a name that is not UTF-8", {}, section(notUtf8), {}, 0, {QStringLiteral("1 \u00FF\u00FE.ztf")}, {}},
        {"kept: an audit file that is gone", {}, {}, "FileCount=1\r\nNAME=" + gone.toUtf8() + "\r\n", 0, {"1 "},
         gone + ": " + Common::GetLangText(3040).trimmed()},
    };
    const QString trendFile = G.AppFolders[4] + QStringLiteral("D_Click.ini");
    const QString auditFile = G.AppFolders[4] + QStringLiteral("AuditDoubleClick.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        QFile::remove(trendFile);
        QFile::remove(auditFile);
        if (!c.keptTrend.isEmpty())
            testutil::writeFile(trendFile, c.keptTrend);
        if (!c.keptAudit.isEmpty())
            testutil::writeFile(auditFile, c.keptAudit);
        Answers answers;
        PollBeforeTheFirstWindowTakesItsFiles busy(c.holdMs);
        frmMain* m = openLikeAUser(c.args);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(busy.polled);
        auto shown = [] {
            QStringList out;
            for (int w = 1; w <= kWindowCount; ++w)
                if (const frmScrollTime* f = ExistingTrendWindow(w); f && f->isVisible())
                    out << QStringLiteral("%1 %2").arg(w).arg(TrendData(w).RecordCount > 0 ? G.Windows[w].WindowFileName
                                                                                           : QString());
            return out;
        };
        QElapsedTimer waited;
        waited.start();
        for (int after = 0; after < 20 && waited.elapsed() < 30000;) {
            m->timDoubleClick_Timer();
            settle();
            if (shown() == c.windows && !ScrollTM::LoadsUnderway())
                ++after; // and nothing more comes
        }
        EXPECT_EQ(shown().join(u'|'), c.windows.join(u'|'));
        for (int g = 1; g <= kWindowCount; ++g)
            EXPECT_EQ(MainSUB::AuditWindows[g], nullptr) << "audit window " << g;
        const QStringList notices = answers.messages + noticeTexts();
        if (c.notice.isEmpty())
            EXPECT_TRUE(notices.isEmpty()) << qPrintable(notices.join(u'|'));
        else
            EXPECT_TRUE(notices.join(u'|').contains(c.notice)) << qPrintable(notices.join(u'|'));
        EXPECT_FALSE(QFileInfo::exists(trendFile));
        EXPECT_FALSE(QFileInfo::exists(auditFile));
    }
}

// Thirteen hand-offs come at once (second starts during a load) while trend window 1 holds the
// start's own file: nine open, each in a window of its own, and the files of the four that find
// no free trend window are named in one box, so that the user knows which to open again.
TEST_F(PendingFiles, FilesThatFindNoFreeTrendWindowAreNamedInOneBox)
{
    frmMain* m = openLikeAUser({ztf(QStringLiteral("own.ztf"), plan(0))});
    ASSERT_NE(m, nullptr);
    Answers answers;
    QStringList handed;
    QByteArray handOffs;
    for (int k = 1; k <= 13; ++k) {
        handed << ztf(QStringLiteral("f%1.ztf").arg(k), plan(k));
        handOffs += "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + handed.last().toUtf8() +
                    "\r\nSTART=0\r\nSTARTMSEC=0\r\n";
    }
    testutil::writeFile(G.AppFolders[4] + QStringLiteral("D_Click.ini"), handOffs);
    auto filled = [] {
        int n = 0;
        for (int w = 1; w <= kWindowCount; ++w)
            n += ExistingTrendWindow(w) && TrendData(w).RecordCount == 60 && TrendData(w).LoadIdle == -1;
        return n;
    };
    QElapsedTimer waited;
    waited.start();
    for (int after = 0; after < 20 && waited.elapsed() < 30000;) {
        m->timDoubleClick_Timer();
        settle();
        if (filled() == kWindowCount && !answers.messages.isEmpty())
            ++after; // and nothing more comes
    }
    EXPECT_EQ(filled(), kWindowCount);
    ASSERT_EQ(answers.messages.size(), 1) << qPrintable(answers.messages.join(u'|'));
    const QString box = answers.messages.first();
    EXPECT_TRUE(box.startsWith(Common::GetLangText(3276) + u'\n')) << qPrintable(box);
    EXPECT_FALSE(Common::GetLangText(3276).isEmpty());
    for (int k = 1; k <= 13; ++k)
        EXPECT_EQ(box.contains(QDir::toNativeSeparators(handed[k - 1]) + u'\n') ||
                      box.endsWith(QDir::toNativeSeparators(handed[k - 1])),
                  k >= 10)
            << k << ": " << qPrintable(box);
    EXPECT_EQ(box.count(u'\n'), 4) << qPrintable(box);
}
