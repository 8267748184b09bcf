// One audit open at a time. The start's audit file loads and its group window fills, both
// letting events run; a second audit open asked for meanwhile (the main window's audit command,
// a second start's audit file, an audit hand-off a close kept for this start) waits until the
// first has ended and then opens as it would have: the group chooser and a group of its own.
// Each group window shows every event of its own file and nothing else.
#include "tests/mainroad/mainroadfixture.h"

#include "alarmaudit/ui/frmAuditTrailGroup.h"
#include "common/language.h"
#include "common/ui/windows.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "tests/alarmaudit/chooseranswers.h"
#include "tests/support/waits.h"
#include "tests/support/testutil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

namespace {

// An audit file of one event a user, each a second after the one before.
struct AuditFile {
    QString path;
    QStringList users;
};

class AuditOpens : public UserRoadTest {
protected:
    void SetUp() override
    {
        UserRoadTest::SetUp();
        for (int g = 1; g <= kWindowCount; ++g)
            G.AuditGroupRecords[g] = {};
    }
    QString auditHandOffFile() const { return G.AppFolders[4] + QStringLiteral("AuditDoubleClick.ini"); }
    // A fresh program's session: no hand-off and no group left by the one before.
    void freshSession()
    {
        TearDown();
        SetUp();
        QFile::remove(auditHandOffFile());
        QFile::remove(G.AppFolders[4] + QStringLiteral("D_Click.ini"));
    }
    AuditFile auditFile(const QString& folder, const QString& name, const QStringList& users, int day)
    {
        QDir().mkpath(tmp.path(folder));
        gen::ZtfPlan p = gen::ztaPlan(gen::Layout::N3V);
        p.setStart(2024, 5, day, 12, 0, 0);
        for (int i = 0; i < users.size(); ++i) {
            gen::AuditPlan a;
            a.time = gen::recorderSeconds(2024, 5, day, 12, 0, i);
            a.code = 12;
            a.user = users[i];
            a.number = i + 1;
            p.audits.push_back(a);
        }
        const QString path = tmp.path(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(gen::writeZtf(path, p));
        return {path, users};
    }
    static void pumpLikeTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static frmAuditTrailGroup* group(int g) { return dynamic_cast<frmAuditTrailGroup*>(MainSUB::AuditWindows[g].data()); }
    // Group g's window shows `file`'s events, each once, in its order, and nothing else.
    static void expectGroupShows(int g, const AuditFile& file)
    {
        SCOPED_TRACE("group " + std::to_string(g) + ": " + QFileInfo(file.path).fileName().toStdString());
        frmAuditTrailGroup* w = group(g);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), Common::GetLangText(707) + QStringLiteral(" [Group%1]").arg(g));
        ASSERT_EQ(w->FileProperties().size(), 1u);
        EXPECT_EQ(w->FileProperties().front()->DataFileName, QFileInfo(file.path).fileName());
        const std::vector<AuditRecord>& records = G.AuditGroupRecords[g];
        const platform::GridModel* grid = w->sprAuditViewer()->grid();
        ASSERT_EQ(records.size(), size_t(file.users.size()));
        ASSERT_EQ(grid->MaxRows(), file.users.size());
        for (int r = 1; r <= grid->MaxRows(); ++r) {
            EXPECT_EQ(records[size_t(r - 1)].UserName, file.users[r - 1]) << r;
            EXPECT_EQ(grid->text(3, r), file.users[r - 1]) << r;
            EXPECT_EQ(grid->text(1, r), records[size_t(r - 1)].DateTime) << r;
        }
    }
};

} // namespace

// The start's audit file is loading (at the pump between its read and its decoding) or its
// window is filling (at the first pump of the fill) when a second open is asked for, in each of
// the three ways. Group 1 shows the start's file whole, group 2 the second file whole, the
// command's choosers come once the first open has ended, and no hand-off is left over.
TEST_F(AuditOpens, ASecondOpenDuringTheFirstWaitsForItAndTakesAGroupOfItsOwn)
{
    enum class Way { Command, HandOff, KeptHandOff };
    const struct {
        Way way;
        const char* what;
    } ways[] = {
        {Way::Command, "the main window's audit command"},
        {Way::HandOff, "a second start's audit file"},
        {Way::KeptHandOff, "an audit hand-off kept for this start"},
    };
    const struct {
        int pump; // counted among the pumps of the first open (before its window is in the table)
        const char* what;
    } moments[] = {
        {2, "while the start's file loads"},
        {4, "while its window fills"},
    };
    const AuditFile first = auditFile(QStringLiteral("start"), QStringLiteral("first.zta"),
                                      {"ann1", "ann2", "ann3", "ann4", "ann5"}, 1);
    const AuditFile second = auditFile(QStringLiteral("second"), QStringLiteral("second.zta"), {"bob1", "bob2", "bob3"}, 2);
    const QByteArray handOff = "FileCount=1\r\nNAME=" + second.path.toUtf8() + "\r\n";
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    for (const auto& way : ways)
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(way.what) + ", " + moment.what);
            freshSession();
            ChooserAnswers user;
            user.pick = second.path;
            if (way.way == Way::KeptHandOff)
                testutil::writeFile(auditHandOffFile(), handOff); // as the close before left it
            int pumps = 0;
            bool asked = false;
            platform::setEventPumpHook([&] {
                pumpLikeTheLoop();
                frmMain* m = frmMain::Instance();
                if (asked || !m || G.AuditFileNames.isEmpty() || !MainSUB::AuditWindows[1].isNull() ||
                    ++pumps != moment.pump)
                    return;
                asked = true;
                switch (way.way) {
                case Way::Command:
                    m->Buttons[3].action->trigger();
                    break;
                case Way::HandOff:
                    testutil::writeFile(auditHandOffFile(), handOff);
                    m->timDoubleClick_Timer();
                    break;
                case Way::KeptHandOff:
                    m->timDoubleClick_Timer(); // the poll's tick while the start's file opens
                    break;
                }
                EXPECT_TRUE(user.seen.isEmpty()) << "no chooser during the first open";
            });
            frmMain* m = openLikeAUser({first.path});
            ASSERT_NE(m, nullptr);
            (void)testsupport::stepUntil([] { return group(1) && group(2); }, [m] { m->timDoubleClick_Timer(); });
            platform::setEventPumpHook({});
            ASSERT_TRUE(asked);
            expectGroupShows(1, first);
            expectGroupShows(2, second);
            EXPECT_EQ(group(3), nullptr);
            EXPECT_EQ(user.seen, way.way == Way::Command ? QStringList({"group", "files"}) : QStringList{});
            EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join(u'|'));
            EXPECT_FALSE(QFileInfo::exists(auditHandOffFile()));
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            if (HasFailure())
                return;
        }
}

// A close goes through during an audit load: group 1's window closed by the user while group 2
// loads two files (between them) goes, empties its group and the program's list of audit
// names, and the load still reads both files it was given. The audit command given during the
// load and followed by the main window's close runs no more: the program ends, and the load's
// files are kept for the next start.
TEST_F(AuditOpens, ClosesGoThroughDuringALoad)
{
    const AuditFile shown = auditFile(QStringLiteral("shown"), QStringLiteral("shown.zta"), {"cy1", "cy2"}, 3);
    const AuditFile a = auditFile(QStringLiteral("pair"), QStringLiteral("a.zta"), {"ann1", "ann2", "ann3"}, 1);
    const AuditFile b = auditFile(QStringLiteral("pair"), QStringLiteral("b.zta"), {"bob1", "bob2"}, 2);
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    {
        SCOPED_TRACE("another group window closed");
        ChooserAnswers user;
        user.pick = a.path; // its folder holds both files, and both are read
        frmMain* m = openLikeAUser({shown.path});
        ASSERT_NE(m, nullptr);
        ASSERT_NE(group(1), nullptr);
        int pumps = 0;
        bool closed = false;
        platform::setEventPumpHook([&] {
            pumpLikeTheLoop();
            // The load's pumps: before and after each file's read; the third comes between them.
            if (closed || !user.seen.contains(QStringLiteral("files")) || !MainSUB::AuditWindows[2].isNull() ||
                ++pumps != 3)
                return;
            closed = true;
            ASSERT_EQ(G.AuditGroupRecords[2].size(), 3u) << "the first file is in";
            group(1)->close();
        });
        m->Buttons[3].action->trigger();
        settle();
        platform::setEventPumpHook({});
        ASSERT_TRUE(closed);
        EXPECT_EQ(user.seen, QStringList({"group", "files"}));
        EXPECT_TRUE(MainSUB::AuditWindows[1].isNull());
        EXPECT_TRUE(G.AuditGroupRecords[1].empty());
        frmAuditTrailGroup* w = group(2);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->FileProperties().size(), 2u);
        const QStringList users = a.users + b.users;
        const platform::GridModel* grid = w->sprAuditViewer()->grid();
        ASSERT_EQ(G.AuditGroupRecords[2].size(), size_t(users.size()));
        ASSERT_EQ(grid->MaxRows(), users.size());
        for (int r = 1; r <= grid->MaxRows(); ++r)
            EXPECT_EQ(grid->text(3, r), users[r - 1]) << r;
        EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join(u'|'));
    }
    {
        SCOPED_TRACE("the main window closed after the audit command was given");
        freshSession();
        ChooserAnswers user;
        user.pick = b.path;
        bool closed = false;
        platform::setEventPumpHook([&] {
            pumpLikeTheLoop();
            frmMain* m = frmMain::Instance();
            if (closed || !m || G.AuditFileNames.isEmpty() || !MainSUB::AuditWindows[1].isNull())
                return;
            closed = true;
            m->Buttons[3].action->trigger();
            m->close();
        });
        openLikeAUser({a.path});
        for (int i = 0; i < 6; ++i)
            pumpLikeTheLoop();
        platform::setEventPumpHook({});
        ASSERT_TRUE(closed);
        (void)QTest::qWaitFor([] { return frmMain::Instance() == nullptr; }, testsupport::kWaitMs);
        EXPECT_EQ(frmMain::Instance(), nullptr);
        EXPECT_TRUE(user.seen.isEmpty());
        for (int g = 1; g <= kWindowCount; ++g)
            EXPECT_TRUE(MainSUB::AuditWindows[g].isNull()) << g;
        const QByteArray kept = testutil::readFile(auditHandOffFile());
        EXPECT_TRUE(kept.contains("NAME=" + a.path.toUtf8() + "\r\n")) << kept.constData();
        EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join(u'|'));
    }
}

// The main window's audit button clicked, as a user clicks it, at every pump of an audit open
// (the start's file loading, its window filling): each click is answered at once, by the tip
// at the pointer and the hint bar saying that the command runs once the file has been read, and
// none is lost: the group chooser follows the open, once, and the second file opens in a group
// of its own. The hint bar says so no more once the waiting command runs.
TEST_F(AuditOpens, EveryClickOfTheAuditButtonDuringAnOpenIsAnsweredAndNoneIsLost)
{
    const AuditFile first = auditFile(QStringLiteral("start"), QStringLiteral("first.zta"),
                                      {"ann1", "ann2", "ann3", "ann4", "ann5"}, 1);
    const AuditFile second = auditFile(QStringLiteral("second"), QStringLiteral("second.zta"), {"bob1", "bob2"}, 2);
    const QString told = Common::GetLangText(3340);
    ASSERT_FALSE(told.isEmpty());
    ChooserAnswers user;
    user.pick = second.path;
    int clicks = 0;
    QStringList answers;
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    platform::setEventPumpHook([&] {
        pumpLikeTheLoop();
        frmMain* m = frmMain::Instance();
        if (!m || !m->AuditOpenRunning() || !user.seen.isEmpty())
            return;
        QWidget* button = m->Toolbar1->widgetForAction(m->Buttons[3].action);
        ASSERT_NE(button, nullptr);
        QToolTip::hideText();
        QTest::mouseClick(button, Qt::LeftButton);
        ++clicks;
        answers << (QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("(no tip)")) + u'|' + m->HintText->text();
    });
    frmMain* m = openLikeAUser({first.path});
    ASSERT_NE(m, nullptr);
    (void)QTest::qWaitFor([] { return group(1) && group(2); }, testsupport::kWaitMs);
    platform::setEventPumpHook({});
    ASSERT_GE(clicks, 3) << "clicks while the file loads and while its window fills";
    EXPECT_EQ(answers, QStringList(clicks, told + u'|' + told));
    expectGroupShows(1, first);
    expectGroupShows(2, second);
    EXPECT_EQ(group(3), nullptr);
    EXPECT_EQ(user.seen, QStringList({"group", "files"}));
    EXPECT_NE(m->HintText->text(), told);
    EXPECT_TRUE(user.messages.isEmpty()) << qPrintable(user.messages.join(u'|'));
}
