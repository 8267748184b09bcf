// The main window's commands, drops and timers offscreen.
#include "windowfixture.h"

#include "alarmaudit/ui/dlgAuditFileSelect.h"
#include "alarmaudit/ui/dlgAuditGroup.h"
#include "common/ui/frmMessageBox.h"
#include "ftp/FTPFile.h"
#include "recorder/recorderenv.h"
#include "shell/ui/programhooks.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "shell/mainlogic.h"
#include "common/settings.h"
#include "shell/ui/dlgGName.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"

#include <QDir>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <stdexcept>

namespace {

class CommandTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m = frmMain::ShowMain();
        settle(); // the first activation is done before a test installs its windows
    }
    void TearDown() override
    {
        frmMain::SetAuditHooks({});
        frmMain::SetDropHook({});
        frmMain::SetFtpCollection({});
        for (int i = 1; i <= frmMain::kButtonCount; ++i)
            frmMain::SetCommandHandler(i, {});
        platform::setClock({});
        FtpBusyRow = 0;
        MainWindowTest::TearDown();
    }
    // Trend windows made on reference; a made window marks its group in use, as the real one does.
    void trendFactory()
    {
        SetTrendWindowFactory([this](int g) {
            made << g;
            auto* w = new QWidget;
            G.Windows[g].GroupInUse = -1;
            return w;
        });
    }
    QString handOff(const char* name) const { return G.AppFolders[4] + name; }
    // Recorder files to hand over: a DND file and a masked data file.
    QString dndFile()
    {
        gen::DndPlan d;
        d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 10}};
        const QString path = tmp.path("a.dnd");
        EXPECT_TRUE(gen::writeBytes(path, gen::buildDnd(d)));
        return path;
    }
    QString ztfFile(const QString& name = "b.ztf")
    {
        gen::ZtfPlan s;
        s.addChannel(gen::ChannelPlan::fixed("T", "C", 1));
        s.setRecords(2, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
        const QString path = tmp.path(name);
        EXPECT_TRUE(gen::writeZtf(path, s));
        return path;
    }
    void trendHandOff(const QString& name, int type = 0) const
    {
        testutil::writeFile(handOff("D_Click.ini"), QStringLiteral("FILECOUNT=1\r\nFILETYPE=%1\r\nINTVAL=1000\r\nNAME=%2\r\n"
                                                                   "START=7%3\r\nSTARTMSEC=0\r\n")
                                                        .arg(type)
                                                        .arg(name)
                                                        .arg(QLocale().decimalPoint() + u'5') // the user's
                                                        .toUtf8());
    }
    // Texts of the message boxes shown meanwhile.
    struct Shown {
        QStringList texts;
        platform::ScopedModalHandler h{[this](QDialog& d) {
            QString t;
            for (QLabel* l : d.findChildren<QLabel*>())
                t += l->text();
            texts << t;
            return 1;
        }};
    };
    frmMain* m = nullptr;
    QList<int> made;
};

} // namespace

TEST_F(CommandTest, HandOffOpensTheFirstFreeWindowAndBringsItToTheFront)
{
    trendFactory();
    G.Windows[1].GroupInUse = -1; // window 1 is busy elsewhere: the hand-off takes group 2
    const QString dnd = dndFile();
    trendHandOff(dnd, 0); // the type, interval and start written are not taken on trust
    testutil::writeFile(handOff("D_Click.ini.tmp1234"), "FILECOUNT=1\r\nNAME=/half"); // a writer's temporary

    // While a dialog is open the file is taken (a later second start may write its own) but
    // opens only once the dialog has closed.
    G.ModalDialogOpen = -1;
    m->timDoubleClick_Timer();
    EXPECT_TRUE(made.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(handOff("D_Click.ini")));
    G.ModalDialogOpen = 0;

    m->timDoubleClick_Timer();
    EXPECT_EQ(made, QList<int>{2});
    EXPECT_FALSE(QFileInfo::exists(handOff("D_Click.ini")));
    EXPECT_TRUE(QFileInfo::exists(handOff("D_Click.ini.tmp1234"))); // temporaries are not read
    EXPECT_EQ(G.OpenFileNames, QStringList{dnd});
    EXPECT_EQ(G.OpenFileType, 6);
    EXPECT_EQ(G.OpenFileInterval, 10000);
    EXPECT_EQ(G.OpenFileStarts, std::vector<int64_t>{gen::recorderSeconds(2024, 1, 1, 0, 0, 0) * 10000});
    EXPECT_EQ(m->Label2->text(), "ZTF");
    EXPECT_EQ(G.CurrentGroupNo, 2);
    EXPECT_EQ(G.Windows[2].GroupNames, DefaultGroupName(2));
    ASSERT_TRUE(TrendWindows[2]);
    EXPECT_TRUE(TrendWindows[2]->isVisible());
    EXPECT_TRUE(m->Timer2->isActive());
    EXPECT_EQ(m->Timer2->interval(), 500);
    EXPECT_TRUE(m->timDoubleClick->isActive());

    // Meanwhile the user picks another group: the window the hand-off opened comes to the front.
    G.CurrentGroupNo = -1;
    m->activateWindow();
    m->Timer2_Timer();
    EXPECT_FALSE(m->Timer2->isActive());
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != TrendWindows[2] && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(QApplication::activeWindow(), TrendWindows[2].data());

    // Trend window 2 takes its pending kind as it is first activated (this stand-in does not):
    // until then a next hand-off waits, so that it cannot take window 2's files.
    trendHandOff(ztfFile("early.ztf"));
    m->timDoubleClick_Timer();
    EXPECT_EQ(made, QList<int>{2});
    EXPECT_FALSE(QFileInfo::exists(handOff("D_Click.ini")));
    m->Label2->clear();
    m->timDoubleClick_Timer();
    EXPECT_EQ(made, QList<int>({2, 3}));
    m->Label2->clear();

    // A file that is no recorder file opens nothing; one message names it.
    testutil::writeFile(tmp.path("text.ztf"), "not a recorder file");
    trendHandOff(tmp.path("text.ztf"));
    m->timDoubleClick_Timer();
    {
        QStringList notices;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "TrendNotice" && top->isVisible())
                for (QLabel* l : top->findChildren<QLabel*>())
                    notices << l->text();
        EXPECT_TRUE(notices.join(u'|').contains(QDir::toNativeSeparators(tmp.path("text.ztf")))) << qPrintable(notices.join(u'|'));
    }
    EXPECT_EQ(made, QList<int>({2, 3}));
    EXPECT_FALSE(QFileInfo::exists(handOff("D_Click.ini")));

    // A window closed before the timer fires is not brought back (nor made again).
    trendHandOff(ztfFile());
    m->timDoubleClick_Timer();
    EXPECT_EQ(made, QList<int>({2, 3, 4}));
    UnloadWindow(TrendWindows[4]);
    m->Timer2_Timer();
    EXPECT_EQ(made, QList<int>({2, 3, 4}));
    EXPECT_FALSE(TrendWindows[4]);
}

TEST_F(CommandTest, HandOffWithTenWindowsOpenIsAnsweredAndBadFilesGo)
{
    trendFactory();
    for (int g = 1; g <= 10; ++g)
        G.Windows[g].GroupInUse = -1;
    testutil::writeFile(handOff("D_Click.ini"), "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=/data/a.ztf\r\n");
    {
        Shown shown;
        m->timDoubleClick_Timer();
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_EQ(shown.texts[0], Common::GetLangText(3276) + QStringLiteral("\n/data/a.ztf"));
        EXPECT_FALSE(Common::GetLangText(3276).isEmpty());
    }
    EXPECT_TRUE(made.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(handOff("D_Click.ini")));

    // Damaged files: deleted, nothing opened, the poll goes on.
    G.Windows[4].GroupInUse = 0;
    testutil::writeFile(handOff("D_Click.ini"), "FILECOUNT=2\r\nNAME=/a\r\nNAME=/b\r\nNAME=/c\r\n");
    testutil::writeFile(handOff("AuditDoubleClick.ini"), "FileCount=1\r\nNAME=/a.zta\r\nNAME=/b.zta\r\n");
    {
        Shown shown;
        m->timDoubleClick_Timer();
        EXPECT_TRUE(shown.texts.isEmpty());
    }
    EXPECT_TRUE(made.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(handOff("D_Click.ini")));
    EXPECT_FALSE(QFileInfo::exists(handOff("AuditDoubleClick.ini")));
    EXPECT_TRUE(m->timDoubleClick->isActive());

    // An audit file alone that cannot be read: no error escapes, the file goes.
    testutil::writeFile(handOff("AuditDoubleClick.ini"), "FileCount=x\r\n");
    m->timDoubleClick_Timer();
    EXPECT_FALSE(QFileInfo::exists(handOff("AuditDoubleClick.ini")));
    EXPECT_TRUE(m->timDoubleClick->isActive());

    // The poll runs by itself every 100 ms.
    trendHandOff(ztfFile());
    QElapsedTimer t;
    t.start();
    while (QFileInfo::exists(handOff("D_Click.ini")) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(made, QList<int>{4});
}

TEST_F(CommandTest, AuditGroupsFromTheToolbarAndFromHandOffs)
{
    // Without the audit windows the command says so.
    {
        Shown shown;
        m->ExecToolbarCommand(3);
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_TRUE(shown.texts[0].contains(Common::GetLangText(1991)));
    }
    QStringList calls;
    QList<QPointer<QWidget>> opened;
    QString choose = "/a.zta";
    int groupChoice = 2;
    frmMain::AuditHooks h;
    h.ChooseFiles = [&](frmMain&) {
        calls << "files";
        if (!choose.isEmpty()) {
            G.AuditFileNames = {choose};
            G.AuditFileCount = 1;
        }
    };
    h.ChooseGroup = [&](frmMain& f) {
        calls << "group";
        f.SetAuditGroupNo(groupChoice);
    };
    h.OpenGroup = [&](frmMain&, int g, const QStringList& files) -> QWidget* {
        calls << QString("open %1 %2").arg(g).arg(files.join(','));
        if (files.first().endsWith("/bad.zta"))
            throw std::runtime_error("cannot load");
        opened << new QWidget;
        return opened.last();
    };
    frmMain::SetAuditHooks(h);

    // No group open, no list: the file chooser; Cancel opens nothing.
    choose.clear();
    m->ExecToolbarCommand(3);
    EXPECT_EQ(calls, QStringList{"files"});
    EXPECT_EQ(frmMain::LastUsedAuditSlot(), 0);
    choose = "/a.zta";
    calls.clear();
    m->ExecToolbarCommand(3);
    EXPECT_EQ(calls, QStringList({"files", "open 1 /a.zta"}));
    EXPECT_EQ(AuditWindows[1], opened.last());
    EXPECT_EQ(G.CurrentGroupNo, 1);

    // With a group open: the group chooser, then the files; Cancel in the chooser ends it.
    calls.clear();
    groupChoice = 0;
    m->ExecToolbarCommand(3);
    EXPECT_EQ(calls, QStringList{"group"});
    groupChoice = 3;
    choose = "/c.zta";
    calls.clear();
    m->ExecToolbarCommand(3);
    EXPECT_EQ(calls, QStringList({"group", "files", "open 3 /c.zta"}));
    EXPECT_EQ(frmMain::LastUsedAuditSlot(), 3);
    EXPECT_EQ(frmMain::FirstFreeAuditSlot(), 2);

    // A hand-off takes the first free group without asking.
    calls.clear();
    const QString handed = tmp.path("h.zta"), bad = tmp.path("bad.zta");
    testutil::writeFile(handed, "N2V");
    testutil::writeFile(bad, "N2V");
    testutil::writeFile(handOff("AuditDoubleClick.ini"), ("FileCount=1\r\nNAME=" + handed + "\r\n").toUtf8());
    m->timDoubleClick_Timer();
    EXPECT_EQ(calls, QStringList{"open 2 " + handed});
    EXPECT_FALSE(QFileInfo::exists(handOff("AuditDoubleClick.ini")));

    // A closing group window empties its slot, the list and the group's events.
    G.AuditGroupRecords[2] = {AuditRecord{}};
    m->ReleaseAuditInstace(AuditWindows[2]);
    EXPECT_FALSE(AuditWindows[2]);
    EXPECT_TRUE(G.AuditFileNames.isEmpty());
    EXPECT_TRUE(G.AuditGroupRecords[2].empty());
    m->ReleaseAuditInstace(nullptr);

    // A failure: a plain box with the first free slot and the last used one.
    G.AuditFileNames = {"/bad.zta"};
    {
        Shown shown;
        testutil::writeFile(handOff("AuditDoubleClick.ini"), ("FileCount=1\r\nNAME=" + bad + "\r\n").toUtf8());
        m->timDoubleClick_Timer();
        ASSERT_EQ(shown.texts.size(), 1);
        EXPECT_EQ(shown.texts[0], "2 3");
    }
    for (auto& w : opened)
        delete w.data();
}

TEST_F(CommandTest, AuditCommandReachesTheChoosersThroughTheProgramsHooks)
{
    MainSUB::RegisterProgramHooks();
    const QString folder = tmp.path("audit");
    QDir().mkpath(folder);
    gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N2V, 2);
    p.audits.push_back({});
    ASSERT_TRUE(gen::writeZtf(folder + "/a.zta", p));
    MainSUB::SaveLastDataFolder(folder);
    QStringList seen, texts;
    platform::ScopedModalHandler h([&](QDialog& d) {
        if (auto* f = dynamic_cast<dlgAuditFileSelect*>(&d)) {
            seen << "files";
            EXPECT_EQ(G.ModalDialogOpen, -1);
            f->ListView1[0]->selectAll();
            f->cmdSelect_Click();
            f->cmdRead_Click();
            EXPECT_EQ(G.AuditFileNames, QStringList{folder + "/a.zta"});
            return f->result();
        }
        if (auto* g = dynamic_cast<dlgAuditGroup*>(&d)) {
            seen << "group";
            g->SpreadAuditList_DblClick(2);
            return g->result();
        }
        if (auto* b = dynamic_cast<frmMessageBox*>(&d)) {
            seen << "message";
            texts << b->MessageLabel()->text();
        }
        return 1;
    });
    // No group open: the file chooser, then the files loaded into group 1 (its earlier
    // records go) and the group's window over them.
    G.AuditGroupRecords[1] = {AuditRecord{}, AuditRecord{}, AuditRecord{}};
    m->ExecToolbarCommand(3);
    EXPECT_EQ(seen, QStringList({"files"}));
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(G.AuditGroupRecords[1].size(), 1u);
    ASSERT_TRUE(AuditWindows[1]);
    EXPECT_TRUE(AuditWindows[1]->isVisible());
    EXPECT_EQ(G.ModalDialogOpen, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Closing the window empties its group and the file list: the next command asks again.
    AuditWindows[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AuditWindows[1]);
    EXPECT_TRUE(G.AuditGroupRecords[1].empty());
    EXPECT_TRUE(G.AuditFileNames.isEmpty());
    // A group open: the group chooser first.
    seen.clear();
    AuditWindows[1] = new QWidget;
    m->ExecToolbarCommand(3);
    EXPECT_EQ(seen, QStringList({"group", "files"}));
    EXPECT_EQ(G.AuditGroupNo, 2);
    EXPECT_EQ(G.AuditGroupRecords[2].size(), 1u);
    ASSERT_TRUE(AuditWindows[2]);
    AuditWindows[2]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete AuditWindows[1].data();
    G.AuditGroupRecords[1].clear();
    G.AuditGroupRecords[2].clear();
}

TEST_F(CommandTest, AuditHandOffLoadsThroughTheProgramsHooksAndReportsBadFiles)
{
    MainSUB::RegisterProgramHooks();
    // The loader's texts, as the program's start-up reaches them.
    recorder::setLangIndex(LangIndex);
    recorder::setLangCellReader([](int column, int row) { return TrMdiForm::lngset().Text(column, row); });
    const auto restore = qScopeGuard([] {
        recorder::setLangCellReader({});
        recorder::setLangIndex(1);
    });
    // A sound file and one whose audit record fails its check word, handed over by a second start.
    gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V, 3);
    gen::AuditPlan a;
    a.code = 84;
    a.user = "op";
    p.audits = {a, a};
    const QString good = tmp.path("good.zta"), bad = tmp.path("bad.zta");
    ASSERT_TRUE(gen::writeZtf(good, p));
    ASSERT_TRUE(gen::writeBytes(bad, gen::buildDamagedZta(p, gen::ZtaDamage::AuditByte)));
    testutil::writeFile(handOff("AuditDoubleClick.ini"),
                        QStringLiteral("FileCount=2\r\nNAME=%1\r\nNAME=%2\r\n").arg(bad, good).toUtf8());
    QStringList texts;
    platform::ScopedModalHandler h([&](QDialog& d) {
        if (auto* b = dynamic_cast<frmMessageBox*>(&d))
            texts << b->MessageLabel()->text();
        return 1;
    });
    m->timDoubleClick_Timer();
    // The bad file is named with the check-failure text; the good one loads into group 1.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(Common::GetLangText(705))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("bad.zta"));
    ASSERT_EQ(G.AuditGroupRecords[1].size(), 2u);
    EXPECT_EQ(G.AuditGroupRecords[1][0].UserName, "op");
    ASSERT_TRUE(AuditWindows[1]);
    AuditWindows[1]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AuditWindows[1]);
    EXPECT_TRUE(G.AuditFileNames.isEmpty());
    G.AuditGroupRecords[1].clear();
}

TEST_F(CommandTest, CommandsOfOtherWindowsAndTheDrop)
{
    for (int index : {2, 8, 9}) {
        Shown shown;
        m->ExecToolbarCommand(index);
        ASSERT_EQ(shown.texts.size(), 1) << index;
        EXPECT_TRUE(shown.texts[0].contains("not available")) << index;
    }
    QList<int> ran;
    for (int index : {2, 8, 9, 11})
        frmMain::SetCommandHandler(index, [&ran, index](frmMain&) { ran << index; });
    for (int index : {2, 7, 8, 9, 11, 12, 0})
        m->ExecToolbarCommand(index);
    EXPECT_EQ(ran, QList<int>({2, 8, 9, 11}));

    // A drop on the status bar fits the current trend window's labels; nothing is opened.
    QList<int16_t> fitted;
    frmMain::SetDropHook([&](int16_t g) { fitted << g; });
    G.CurrentGroupNo = 4;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/data/a.ztf")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m->StatusBar1, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m->StatusBar1, &drop);
    EXPECT_EQ(fitted, QList<int16_t>{4});
    EXPECT_EQ(G.OpenFileCount, 0);
}

TEST_F(CommandTest, TilingTrendWindowsAndLists)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto* a = new QWidget;
    auto* b = new QWidget;
    TrendWindows[1] = a;
    DataListWindows[2] = b;
    a->show();
    m->ArrangeWindows(4); // one window: across the whole area whatever the command
    EXPECT_EQ(a->frameGeometry(), area);
    a->showMaximized();
    b->show();
    m->ArrangeWindows(4); // side by side
    EXPECT_FALSE(a->isMaximized());
    EXPECT_EQ(a->frameGeometry(), frmMainLogic::TileRects(2, area, false)[0]);
    EXPECT_EQ(b->frameGeometry(), frmMainLogic::TileRects(2, area, false)[1]);
    EXPECT_LT(a->x(), b->x());
    m->ArrangeWindows(5); // one above the other
    EXPECT_LT(a->y(), b->y());
    EXPECT_EQ(a->x(), b->x());
    b->setEnabled(false); // disabled windows keep their place
    const QRect before = b->frameGeometry();
    m->ArrangeWindows(4);
    EXPECT_EQ(b->frameGeometry(), before);
    EXPECT_EQ(a->frameGeometry(), area);
}

TEST(MainLogic, TileRectsCoverTheAreaInOrder)
{
    const QRect area(10, 20, 1200, 900);
    for (int n = 1; n <= 10; ++n)
        for (bool horizontal : {true, false}) {
            const QList<QRect> r = frmMainLogic::TileRects(n, area, horizontal);
            ASSERT_EQ(r.size(), n);
            int64_t covered = 0;
            for (int i = 0; i < n; ++i) {
                EXPECT_TRUE(area.contains(r[i])) << n;
                covered += int64_t(r[i].width()) * r[i].height();
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(r[i].intersects(r[j])) << n << " " << i << " " << j;
            }
            EXPECT_EQ(covered, int64_t(area.width()) * area.height()) << n;
        }
    EXPECT_EQ(frmMainLogic::TileRects(3, area, true)[1], QRect(10, 320, 1200, 300));
    EXPECT_EQ(frmMainLogic::TileRects(3, area, false)[2], QRect(810, 20, 400, 900));
    EXPECT_TRUE(frmMainLogic::TileRects(0, area, true).isEmpty());
}

TEST(MainLogic, HandOffPendingKind)
{
    using frmMainLogic::PendingKindForHandOff;
    EXPECT_EQ(PendingKindForHandOff({}, 0), "");
    EXPECT_EQ(PendingKindForHandOff({"/d/v.Vdb"}, 1), "/d/v.Vdb");
    EXPECT_EQ(PendingKindForHandOff({"/d/a.csv"}, 1), "CSV");
    EXPECT_EQ(PendingKindForHandOff({"/d/a.dnd"}, 1), "ZTF");
    EXPECT_EQ(PendingKindForHandOff({"/d/a.wjf", "/d/b.wjf"}, 2), "ZTF");
}

TEST(MainLogic, DailyCollectionOnceOnTheFirstTickAtOrAfterItsMinute)
{
    const QDate day(2026, 3, 4);
    auto at = [&](int h, int mi, int s, int addDays = 0) { return QDateTime(day.addDays(addDays), QTime(h, mi, s)); };
    struct Case {
        const char* what;
        QDateTime prev, now;
        int h, m;
        QDate lastRun;
        std::optional<QDate> due;
    };
    const std::vector<Case> cases = {
        {"second 0 of the minute", at(7, 4, 59), at(7, 5, 0), 7, 5, {}, day},
        {"a tick late in the minute", at(7, 5, 0), at(7, 5, 1), 7, 5, {}, day},
        {"a busy UI: the next tick minutes later", at(7, 4, 59), at(7, 12, 30), 7, 5, {}, day},
        {"already collected today", at(7, 5, 0), at(7, 5, 1), 7, 5, day, {}},
        {"before the time", at(7, 4, 58), at(7, 4, 59), 7, 5, {}, {}},
        {"started after the minute", at(7, 6, 10), at(7, 6, 11), 7, 5, {}, {}},
        {"midnight default", at(23, 59, 59, -1), at(0, 0, 0), 0, 0, day.addDays(-1), day},
        {"late tick across midnight", at(23, 59, 30, -1), at(0, 0, 20), 23, 59, {}, day.addDays(-1)},
        {"the next day again", at(7, 4, 59, 1), at(7, 5, 0, 1), 7, 5, day, day.addDays(1)},
        {"no valid time", at(7, 4, 59), at(7, 5, 0), 24, 5, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmMainLogic::FtpCollectionDue(c.prev, c.now, c.h, c.m, c.lastRun), c.due) << c.what;
}

TEST_F(CommandTest, DailyCollectionTimer)
{
    QDateTime now(QDate(2026, 3, 4), QTime(7, 4, 58));
    platform::setClock([&] { return now; });
    FtpSettings.RegularH = 7;
    FtpSettings.RegularM = 5;
    int runs = 0;
    int busyDuring = 0;
    frmMain::SetFtpCollection([&](frmMain&) {
        ++runs;
        busyDuring = FtpBusyRow;
    });
    m->LastFtpTick = now;
    for (int s : {59, 60, 61, 62}) {
        now = QDateTime(QDate(2026, 3, 4), QTime(7, 4, 0)).addSecs(s);
        m->timFTP_Timer();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(FtpBusyRow, 0);
    EXPECT_TRUE(m->timFTP->isActive());
    EXPECT_EQ(m->timFTP->interval(), 1000);

    // While a collection runs the time is not checked; its end still catches the day's time.
    now = QDateTime(QDate(2026, 3, 5), QTime(7, 4, 59));
    m->timFTP_Timer();
    FtpBusyRow = 4;
    now = now.addSecs(120);
    m->timFTP_Timer();
    EXPECT_EQ(runs, 1);
    FtpBusyRow = 0;
    m->timFTP_Timer();
    EXPECT_EQ(runs, 2);
}

// The hint bar is one line of the 375-pixel main window: every text it shows (the buttons'
// hints, the collection's, the waits of each command and of several) comes up whole in both
// languages, the widest of them with a recorder tag of the longest kind the collection list
// takes. A tag longer than that (a list written by hand) even at the smallest font is marked as
// cut, and the whole hint is the bar's tip; a tag is shown as typed, never as markup.
TEST_F(CommandTest, EveryHintShowsWholeInTheHintBar)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        SCOPED_TRACE(locale.name().toStdString());
        m->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TrMdiForm::Load(testutil::binDir(), locale);
        m = frmMain::ShowMain();
        settle();
        ASSERT_EQ(m->width(), 375);
        QStringList texts;
        for (int i = 1; i <= frmMain::kButtonCount; ++i)
            if (!m->Buttons[size_t(i)].Tag.isEmpty())
                texts << m->Buttons[size_t(i)].Tag;
        // A tag holds 15 characters at most.
        for (const QString& tag : {QString(15, u'W'), QString(15, QChar(0x6E29))})
            texts << Common::GetLangText(1972).arg(30).arg(tag);
        texts << Common::GetLangText(1973).arg(30);
        for (int waits : {3331, 3340})
            texts << Common::GetLangText(waits);
        for (int button : {1, 3, 6, 10})
            for (int waits : {3371, 3374})
                texts << Common::GetLangText(waits).arg(Common::GetLangText(3373).arg(m->Buttons[size_t(button)].Tag));
        for (int waits : {3372, 3375})
            texts << Common::GetLangText(waits).arg(4);
        const QLabel* l = m->HintText;
        const int room = l->contentsRect().width() - l->indent();
        for (const QString& text : texts) {
            ASSERT_FALSE(text.trimmed().isEmpty());
            m->ShowCollectionHint(text);
            EXPECT_EQ(l->text(), text);
            EXPECT_TRUE(l->toolTip().isEmpty()) << "whole: no tip";
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), room)
                << text.toStdString() << " at " << l->font().pointSizeF() << " points";
            EXPECT_GE(l->font().pointSizeF(), 6.0);
        }
        // An 87-character tag read from a list written by hand.
        const QString tooLong = Common::GetLangText(1972).arg(30).arg(QStringLiteral("Boiler-house %1 ").repeated(6).arg(7).left(87));
        m->ShowCollectionHint(tooLong);
        EXPECT_EQ(l->font().pointSizeF(), 6.0);
        EXPECT_TRUE(l->text().endsWith(QChar(0x2026))) << l->text().toStdString();
        EXPECT_TRUE(tooLong.startsWith(l->text().chopped(1))) << l->text().toStdString();
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), room);
        EXPECT_EQ(l->toolTip(), tooLong) << "the whole hint in the bar's tip";
        // A tag is text as typed.
        const QString marked = Common::GetLangText(1972).arg(2).arg(QStringLiteral("<b>A&amp;B</b>"));
        m->ShowCollectionHint(marked);
        EXPECT_EQ(l->text(), marked);
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
        EXPECT_TRUE(l->toolTip().isEmpty()) << "whole again: the tip goes";
        m->ShowCollectionHint(QString());
        // A short hint again in the bar's own font.
        m->ShowCollectionHint(m->Buttons[1].Tag);
        EXPECT_EQ(m->HintText->font().pointSizeF(), m->font().pointSizeF());
    }
}
