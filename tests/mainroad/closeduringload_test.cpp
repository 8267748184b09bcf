// The main window closed while a load runs, whatever loads and however it was asked for: at any
// pump of the load the program ends cleanly (no window is touched once it has gone, nothing
// stays open), and the files given to the load are kept for the next start, which opens them.
#include "tests/mainroad/mainroadfixture.h"
#include "tests/support/waits.h"
#include "tests/support/fileselection.h"

#include "common/language.h"
#include "common/ui/chartdialogframe.h"
#include "platform/filenames.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "shell/ui/dlgSelect.h"
#include "tools/pengrid.h"
#include "tools/ui/frmRECSUB.h"

#include <QDir>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

using ScrollTM::ExistingTrendWindow;

namespace {

gen::ZtfPlan plan(int records, int startMinute = 0)
{
    return gen::plantPlan(3, records, [](int32_t r, int32_t c) { return 50 + 40 * std::sin((r + 20 * c) / 37.0); }, {},
                          startMinute);
}

// The file-selection dialog registers what it offers; with `pick`, that file of its folder is
// clicked and selected first, as a user opens a view by the open command.
struct SelectionAnswers {
    QString pick;
    platform::ScopedModalHandler handler{[this](QDialog& d) {
        if (auto* box = dynamic_cast<frmMessageBox*>(&d)) {
            box->Button(0)->click();
            return 0;
        }
        auto* sel = dynamic_cast<dlgSelect*>(&d);
        if (!sel)
            return 0;
        sel->Form_Activate();
        if (!pick.isEmpty() && !testsupport::selectInFileList(*sel, pick)) {
            sel->Command1_Click(3);
            return 0;
        }
        sel->Command1_Click(2);
        return 1;
    }};
};

class CloseDuringLoad : public UserRoadTest {
protected:
    QString trendFile() const { return G.AppFolders[4] + QStringLiteral("D_Click.ini"); }
    QString auditFile() const { return G.AppFolders[4] + QStringLiteral("AuditDoubleClick.ini"); }
    // A fresh program's session: no hand-off left by the one before.
    void freshSession()
    {
        TearDown();
        SetUp();
        QFile::remove(trendFile());
        QFile::remove(auditFile());
    }
    static void pumpLikeTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Until the program has ended or nothing is left to run.
    static void settleAll()
    {
        for (int i = 0; i < 12; ++i)
            pumpLikeTheLoop();
    }
    // An audit file of `events` events a second apart, by the users "user1", "user2" and so on.
    QString auditTrail(const QString& name, int events)
    {
        const QString path = tmp.path(name);
        gen::ZtfPlan trail = gen::ztaPlan(gen::Layout::N3V);
        for (int i = 1; i <= events; ++i) {
            gen::AuditPlan a;
            a.time = gen::recorderSeconds(2024, 5, 1, 12, 0, i);
            a.code = 12;
            a.user = QStringLiteral("user%1").arg(i);
            a.number = i;
            trail.audits.push_back(a);
        }
        testutil::writeFile(path, gen::buildZtf(trail));
        return path;
    }
    // A saved view of a file of 240 records, saved by the trend window's command into `view`,
    // and a fresh session to open it in.
    void saveAViewAndStartAfresh(const QString& view)
    {
        openLikeAUser({ztf(QStringLiteral("plant.ztf"), plan(240))});
        frmScrollTime* f = ExistingTrendWindow(1);
        ASSERT_NE(f, nullptr);
        saveByCommand(*f, view);
        ASSERT_TRUE(QFileInfo::exists(view));
        freshSession();
    }
    // The program started with the audit file `audit` (made by auditTrail, `events` events),
    // `asksTheClose` run at each pump of its open until it answers that it asked for the close.
    // The program then ends cleanly with no group window and nothing said, and keeps the file;
    // the next start shows every event of it in group 1's window and says nothing.
    void expectACloseDuringTheOpenToKeepIt(const QString& audit, int events, const std::function<bool()>& asksTheClose)
    {
        freshSession();
        Boxes boxes;
        bool asked = false;
        platform::setEventPumpHook([&] {
            pumpLikeTheLoop();
            if (!asked)
                asked = asksTheClose();
        });
        const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
        openLikeAUser({audit});
        settleAll();
        platform::setEventPumpHook({});
        ASSERT_TRUE(asked);
        EXPECT_EQ(frmMain::Instance(), nullptr);
        for (int g = 1; g <= kWindowCount; ++g) {
            EXPECT_TRUE(MainSUB::AuditWindows[g].isNull()) << g;
            EXPECT_TRUE(G.AuditGroupRecords[g].empty()) << g;
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
        const QByteArray kept = testutil::readFile(auditFile());
        ASSERT_TRUE(kept.contains("NAME=" + audit.toUtf8() + "\r\n")) << kept.constData();
        EXPECT_FALSE(QFileInfo::exists(trendFile()));

        TearDown();
        SetUp();
        frmMain* m = openLikeAUser({});
        ASSERT_NE(m, nullptr);
        (void)testsupport::stepUntil([] { return !MainSUB::AuditWindows[1].isNull(); },
                                     [m] { m->timDoubleClick_Timer(); });
        ASSERT_FALSE(MainSUB::AuditWindows[1].isNull());
        EXPECT_TRUE(MainSUB::AuditWindows[1]->isVisible());
        ASSERT_EQ(G.AuditGroupRecords[1].size(), size_t(events));
        for (int i = 0; i < events; ++i)
            EXPECT_EQ(G.AuditGroupRecords[1][size_t(i)].UserName, QStringLiteral("user%1").arg(i + 1)) << i;
        EXPECT_FALSE(QFileInfo::exists(auditFile()));
        EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
    }
};

} // namespace

namespace {

// Each way a load is asked for, one test of its own (they run side by side).
enum class Load { ViewFromTheCommandLine, ViewHandedOver, ViewByTheOpenCommand, DataFile, JoinedFiles, AuditFile };

class CloseDuringEachLoad : public CloseDuringLoad, public ::testing::WithParamInterface<Load> {};

} // namespace

// Each way a load is asked for, closed at pumps of its load from the first to the last (and once
// after it): the program ends, every window goes, no question is asked, and the hand-off file
// holds the files given to the load when the close fell inside it, nothing when it came after.
TEST_P(CloseDuringEachLoad, TheMainWindowClosedAtAnyPumpEndsCleanlyAndKeepsTheFilesGiven)
{
    const QString data = ztf(QStringLiteral("plant.ztf"), plan(240));
    const QString first = ztf(QStringLiteral("first.ztf"), plan(60, 0));
    const QString second = ztf(QStringLiteral("second.ztf"), plan(60, 1));
    const QString audit = tmp.path(QStringLiteral("trail.zta"));
    testutil::writeFile(audit, gen::buildZtf(gen::ztaPlan(gen::Layout::N3V)));
    const QString view = tmp.path(QStringLiteral("plant.vdb"));
    const QString other = tmp.path(QStringLiteral("other.vdb"));
    if (GetParam() == Load::ViewFromTheCommandLine || GetParam() == Load::ViewHandedOver ||
        GetParam() == Load::ViewByTheOpenCommand) {
        openLikeAUser({data});
        frmScrollTime* f = ExistingTrendWindow(1);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Data().RecordCount, 240);
        saveByCommand(*f, view);
        ASSERT_TRUE(QFileInfo::exists(view));
        ASSERT_TRUE(QFile::copy(view, other));
    }

    struct Kind {
        Load which;
        const char* name;
        std::function<void()> before; // what the user did before (not counted)
        std::function<void()> load;   // asks for the load
        bool audit;
        QStringList given;
    };
    const std::vector<Kind> kinds = {
        {Load::ViewFromTheCommandLine, "a view from the command line", {}, [&] { openLikeAUser({view}); }, false, {view}},
        {Load::ViewHandedOver, "a view handed over", [&] { openLikeAUser({}); }, [&] { handOver(view); }, false, {view}},
        {Load::ViewByTheOpenCommand, "a view by the open command of a window showing one", [&] { openLikeAUser({view}); },
         [&] {
             SelectionAnswers user{other};
             ExistingTrendWindow(1)->Toolbar1Button(2)->trigger();
             settle();
         },
         false, {other}},
        {Load::DataFile, "a data file from the command line", {}, [&] { openLikeAUser({data}); }, false, {data}},
        {Load::JoinedFiles, "joined files from the command line", {},
         [&] {
             SelectionAnswers user;
             openLikeAUser({first, second});
         },
         false, {first, second}},
        {Load::AuditFile, "an audit file from the command line", {}, [&] { openLikeAUser({audit}); }, true, {audit}},
    };
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    for (const Kind& kind : kinds) {
        if (kind.which != GetParam())
            continue;
        SCOPED_TRACE(kind.name);
        // The load undisturbed counts its pumps; then the close falls at each of the first
        // two, the middle one, each of the last two, and after the last.
        int total = 0;
        std::vector<int> moments{0};
        for (size_t i = 0; i < moments.size(); ++i) {
            const int at = moments[i];
            SCOPED_TRACE(at == 0 ? std::string("undisturbed") : "closed at pump " + std::to_string(at));
            freshSession();
            Boxes boxes;
            if (kind.before)
                kind.before();
            int pumps = 0;
            bool closedInLoad = false;
            platform::setEventPumpHook([&] {
                if (++pumps == at)
                    if (frmMain* m = frmMain::Instance()) {
                        m->close();
                        closedInLoad = true;
                    }
                pumpLikeTheLoop();
            });
            kind.load();
            settleAll();
            platform::setEventPumpHook({});
            if (at == 0) {
                total = pumps;
                ASSERT_GE(total, 1);
                ASSERT_NE(frmMain::Instance(), nullptr);
                for (const int m : {1, 2, (total + 1) / 2, total - 1, total, total + 1})
                    if (m > moments.back())
                        moments.push_back(m);
            }
            if (frmMain* m = frmMain::Instance()) // the load had fewer pumps this time
                m->close();
            settleAll();
            (void)QTest::qWaitFor([] { return frmMain::Instance() == nullptr; }, testsupport::kWaitMs);
            EXPECT_EQ(frmMain::Instance(), nullptr);
            for (int w = 1; w <= kWindowCount; ++w) {
                EXPECT_EQ(ExistingTrendWindow(w), nullptr) << w;
                EXPECT_TRUE(MainSUB::AuditWindows[w].isNull()) << w;
                EXPECT_EQ(TrendData(w).LoadIdle, -1) << w;
                EXPECT_EQ(TrendData(w).BusyCount, 0) << w;
            }
            for (QWidget* top : QApplication::topLevelWidgets())
                EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
            if (at > 0) {
                EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
            }
            const QByteArray kept = testutil::readFile(kind.audit ? auditFile() : trendFile());
            EXPECT_FALSE(QFileInfo::exists(kind.audit ? trendFile() : auditFile()));
            if (!closedInLoad) {
                EXPECT_TRUE(kept.isEmpty()) << kept.constData();
                continue;
            }
            for (const QString& f : kind.given)
                EXPECT_TRUE(kept.contains("NAME=" + f.toUtf8() + "\r\n")) << qPrintable(f) << " in " << kept.constData();
            if (HasFailure())
                return;
        }
    }
}

std::string loadName(const ::testing::TestParamInfo<Load>& i)
{
    constexpr const char* names[] = {"ViewFromTheCommandLine", "ViewHandedOver", "ViewByTheOpenCommand",
                                     "DataFile",               "JoinedFiles",    "AuditFile"};
    return names[int(i.param)];
}
INSTANTIATE_TEST_SUITE_P(EveryLoad, CloseDuringEachLoad,
                         ::testing::Values(Load::ViewFromTheCommandLine, Load::ViewHandedOver, Load::ViewByTheOpenCommand,
                                           Load::DataFile, Load::JoinedFiles, Load::AuditFile),
                         loadName);

// The next start opens what the close kept: the view a close during its load left in the
// hand-off file comes up in a window of its own, once.
TEST_F(CloseDuringLoad, TheViewAClosedLoadKeptOpensAtTheNextStart)
{
    const QString view = tmp.path(QStringLiteral("plant.vdb"));
    saveAViewAndStartAfresh(view);
    ASSERT_FALSE(HasFatalFailure());
    bool closed = false;
    platform::setEventPumpHook([&] {
        if (!closed)
            if (frmMain* m = frmMain::Instance()) {
                m->close();
                closed = true;
            }
        pumpLikeTheLoop();
    });
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    openLikeAUser({view});
    settleAll();
    platform::setEventPumpHook({});
    ASSERT_TRUE(closed);
    ASSERT_EQ(frmMain::Instance(), nullptr);
    ASSERT_TRUE(QFileInfo::exists(trendFile()));

    TearDown();
    SetUp();
    Boxes boxes;
    frmMain* m = openLikeAUser({});
    ASSERT_NE(m, nullptr);
    (void)testsupport::stepUntil(
        [] { return ExistingTrendWindow(1) && TrendData(1).RecordCount == 240 && TrendData(1).LoadIdle == -1; },
        [m] {
            m->timDoubleClick_Timer();
            settle();
        });
    ASSERT_NE(ExistingTrendWindow(1), nullptr);
    EXPECT_EQ(TrendData(1).RecordCount, 240);
    EXPECT_EQ(TrendData(1).FileListNames, QStringList{view});
    EXPECT_EQ(ExistingTrendWindow(1)->windowTitle(), QStringLiteral("plant.vdb"));
    EXPECT_EQ(ExistingTrendWindow(2), nullptr);
    EXPECT_FALSE(QFileInfo::exists(trendFile()));
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}

// A hand-off that reaches a trend window as the close begins: handed to the window (before its
// first activation or after it, its load asked for and not begun), the main window closed after
// so many turns of the event loop. The file is kept for the next start like the hand-offs still
// waiting, and the next start opens it once.
TEST_F(CloseDuringLoad, AHandOffReachingAWindowAsTheCloseBeginsIsKept)
{
    const QString data = ztf(QStringLiteral("plant.ztf"), plan(240));
    for (const bool windowShownBefore : {false, true}) {
        for (int turns = 0; turns < 3; ++turns) {
            SCOPED_TRACE(std::string(windowShownBefore ? "an empty window shown before" : "no window before") + ", " +
                         std::to_string(turns) + " turns");
            freshSession();
            Boxes boxes;
            frmMain* m = openLikeAUser({});
            ASSERT_NE(m, nullptr);
            if (!windowShownBefore)
                for (int w = 1; w <= kWindowCount; ++w)
                    if (frmScrollTime* f = ExistingTrendWindow(w))
                        f->close();
            settleAll();
            testutil::writeFile(trendFile(), ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + data +
                                              "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
            m->timDoubleClick_Timer();
            ASSERT_FALSE(QFileInfo::exists(trendFile())) << "taken";
            for (int i = 0; i < turns; ++i)
                QCoreApplication::processEvents();
            bool begun = false;
            for (int w = 1; w <= kWindowCount; ++w)
                begun = begun || TrendData(w).RecordCount > 0 || TrendData(w).LoadIdle == 0;
            if (begun)
                break; // from here on the close falls inside the load or after it
            m->close();
            settleAll();
            (void)QTest::qWaitFor([] { return frmMain::Instance() == nullptr; }, testsupport::kWaitMs);
            ASSERT_EQ(frmMain::Instance(), nullptr);
            const QByteArray kept = testutil::readFile(trendFile());
            EXPECT_TRUE(kept.contains("NAME=" + data.toUtf8() + "\r\n")) << kept.constData();
            EXPECT_EQ(kept.count("NAME="), 1) << kept.constData();
            EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
            if (windowShownBefore || turns > 0)
                continue;
            // The next start opens it once.
            TearDown();
            SetUp();
            frmMain* next = openLikeAUser({});
            ASSERT_NE(next, nullptr);
            (void)testsupport::stepUntil([] { return TrendData(1).RecordCount == 240 && TrendData(1).LoadIdle == -1; },
                                         [next] { next->timDoubleClick_Timer(); });
            EXPECT_EQ(TrendData(1).RecordCount, 240);
            EXPECT_EQ(G.Windows[1].WindowFileName, QStringLiteral("plant.ztf"));
            EXPECT_EQ(ExistingTrendWindow(2), nullptr);
            EXPECT_FALSE(QFileInfo::exists(trendFile()));
        }
    }
}

namespace {
// The file or folder as if written `seconds` ago (a start "more than a minute later").
void makeOlder(const QString& path, int seconds)
{
    const timespec then{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {then, then};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << qPrintable(path);
}
} // namespace

// A file whose name is not UTF-8 or holds a line break reaches the program through a link of its
// own, which a start removes once it is a minute old and unused. A close during the file's load
// keeps the file by the user's name (its bytes, a line break written as "\n" in a quoted name):
// a start 70 seconds later opens it, and a kept file that does not open is named by the user's
// name, never by the link.
TEST_F(CloseDuringLoad, AFileWhoseNameIsNotUtf8KeptAtACloseOpensMoreThanAMinuteLater)
{
    const struct {
        const char* what;
        QByteArray name;
        QString shown;   // the name as an English session reads it (the window's caption)
        QByteArray kept; // as the hand-off file holds it, after the folder
        QString said;    // as a message names it
        bool spoiled;    // no recorder file any more when the next start comes
    } cases[] = {
        {"byte FF", "big\xFF.ztf", QStringLiteral("big\u00FF.ztf"), "big\xFF.ztf", QString(), false},
        {"byte FE", "\xFE\xFEplant.ztf", QStringLiteral("\u00FE\u00FEplant.ztf"), "\xFE\xFEplant.ztf", QString(), false},
        {"byte FF, spoiled before the next start", "bad\xFF.ztf", QStringLiteral("bad\u00FF.ztf"), "bad\xFF.ztf",
         QStringLiteral("bad\u00FF.ztf"), true},
        {"a carriage return and a line break", "cr\r\nlf.ztf", QStringLiteral("cr__lf.ztf"), "cr\\r\\nlf.ztf\"",
         QString(), false},
        {"a line break, spoiled", "two\nlines.ztf", QStringLiteral("two_lines.ztf"), "two\\nlines.ztf\"",
         QStringLiteral("two\nlines.ztf"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshSession();
        const QString links = G.AppFolders[4] + QStringLiteral("names/");
        const QByteArray raw = QFile::encodeName(tmp.path()) + '/' + c.name;
        ASSERT_EQ(::rename(QFile::encodeName(ztf(QStringLiteral("plain.ztf"), plan(240))).constData(), raw.constData()), 0);
        // The start names it as the command line gives it.
        const QString link = platform::OpenableFileName(raw, links);
        ASSERT_TRUE(link.startsWith(links)) << qPrintable(link);

        bool closed = false;
        platform::setEventPumpHook([&] {
            if (!closed && TrendData(1).LoadIdle == 0)
                if (frmMain* m = frmMain::Instance()) {
                    m->close();
                    closed = true;
                }
            pumpLikeTheLoop();
        });
        const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
        openLikeAUser({link});
        settleAll();
        platform::setEventPumpHook({});
        ASSERT_TRUE(closed);
        ASSERT_EQ(frmMain::Instance(), nullptr);
        const QByteArray kept = testutil::readFile(trendFile());
        const QByteArray folder = QFile::encodeName(tmp.path()) + '/';
        EXPECT_TRUE(kept.contains("NAME=" + (c.kept.endsWith('"') ? '"' + folder : folder) + c.kept + "\r\n"))
            << kept.constData();
        EXPECT_FALSE(kept.contains("names/")) << kept.constData();
        if (c.spoiled) {
            testutil::writeFile(tmp.path(QStringLiteral("spoiled")), "not a recorder file");
            ASSERT_EQ(::rename(QFile::encodeName(tmp.path(QStringLiteral("spoiled"))).constData(), raw.constData()), 0);
        }

        // More than a minute later: the start removes the link, as it is old and unused.
        for (const QString& folder : QDir(links).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            makeOlder(links + folder, 70);
        makeOlder(trendFile(), 70);
        TearDown();
        SetUp();
        Boxes boxes;
        MainSUB::RemoveOldNameLinks({});
        ASSERT_FALSE(QFileInfo(link).isSymLink());
        frmMain* m = openLikeAUser({});
        ASSERT_NE(m, nullptr);
        (void)testsupport::stepUntil(
            [&c] {
                return (TrendData(1).RecordCount == 240 && TrendData(1).LoadIdle == -1) ||
                       (c.spoiled && !noticeTexts().isEmpty());
            },
            [m] { m->timDoubleClick_Timer(); });
        EXPECT_FALSE(QFileInfo::exists(trendFile()));
        const QStringList said = boxes.texts + noticeTexts();
        EXPECT_FALSE(said.join(u'|').contains(QStringLiteral("names/"))) << qPrintable(said.join(u'|'));
        if (c.spoiled) {
            EXPECT_EQ(TrendData(1).RecordCount, 0);
            EXPECT_TRUE(said.join(u'|').contains(tmp.path(c.said) + QStringLiteral(": "))) << qPrintable(said.join(u'|'));
        } else {
            EXPECT_EQ(TrendData(1).RecordCount, 240);
            EXPECT_EQ(G.Windows[1].WindowFileName, c.shown);
            EXPECT_TRUE(said.isEmpty()) << qPrintable(said.join(u'|'));
        }
        EXPECT_EQ(ExistingTrendWindow(2), nullptr);
        std::remove(raw.constData());
        if (HasFailure())
            return;
    }
}

// A close that cannot keep its files for the next start (a folder stands at the hand-off lock's
// name): its message names each hand-off file with the reason, then every file it was to keep,
// the load's and those handed over and not opened yet, so that the user opens them again.
TEST_F(CloseDuringLoad, ACloseThatCannotKeepItsFilesNamesThem)
{
    const QString big = ztf(QStringLiteral("big.ztf"), plan(240));
    const QString other = ztf(QStringLiteral("other.ztf"), plan(60, 5));
    const QString audit = tmp.path(QStringLiteral("trail.zta"));
    freshSession();
    const QString lock = G.AppFolders[4] + QStringLiteral("HandOff.lock");
    Boxes boxes;
    bool closed = false;
    platform::setEventPumpHook([&] {
        frmMain* m = frmMain::Instance();
        if (!closed && m && TrendData(1).LoadIdle == 0) {
            closed = true;
            testutil::writeFile(trendFile(), ("FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + other +
                                              "\r\nSTART=0\r\nSTARTMSEC=0\r\n").toUtf8());
            testutil::writeFile(auditFile(), ("FileCount=1\r\nNAME=" + audit + "\r\n").toUtf8());
            m->timDoubleClick_Timer();
            EXPECT_FALSE(QFileInfo::exists(trendFile()));
            EXPECT_FALSE(QFileInfo::exists(auditFile()));
            QFile::remove(lock);
            EXPECT_TRUE(QDir().mkpath(lock));
            m->close();
        }
        pumpLikeTheLoop();
    });
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    openLikeAUser({big});
    settleAll();
    platform::setEventPumpHook({});
    ASSERT_TRUE(closed);
    ASSERT_EQ(frmMain::Instance(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(trendFile()));
    EXPECT_FALSE(QFileInfo::exists(auditFile()));
    ASSERT_EQ(boxes.texts.size(), 1) << qPrintable(boxes.texts.join(u'|'));
    const QString reason = lock + QStringLiteral(": ") + Common::GetLangText(3281);
    const QString expected = etc::GetMessageText(1989) + u'\n' + trendFile() + QStringLiteral(" (") + reason + u')' +
                             u'\n' + auditFile() + QStringLiteral(" (") + reason + u')' + QStringLiteral("\n\n") +
                             etc::GetMessageText(3302) + u'\n' + big + u'\n' + other + u'\n' + audit;
    EXPECT_EQ(boxes.texts[0].toStdString(), expected.toStdString());
}

namespace {
// Steps for the program's own dialogs and boxes as each shows, each in its own loop as for a user:
// the pen dialog's refused OK (double scale, a range minimum above its maximum), the close of the
// main window, or nothing. A dialog or box still open after the close is recorded and ended, so
// that a program that leaves one open fails instead of hanging.
class DialogSteps : public QObject {
public:
    explicit DialogSteps(std::vector<std::string> steps) : steps_(std::move(steps)) { qApp->installEventFilter(this); }
    ~DialogSteps() override { qApp->removeEventFilter(this); }
    bool closeSent = false;
    // Dialogs still open, dialogs that ended only once the main window had begun to unload, and
    // dialogs shown after the close.
    QStringList leftOpen, endedAfterTheClose, shownAfterTheClose, boxes;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = qobject_cast<QDialog*>(o);
        if (d && e->type() == QEvent::Hide && closeSent && (!frmMain::Instance() || frmMain::Instance()->Unloaded()))
            endedAfterTheClose << d->metaObject()->className();
        if (d && e->type() == QEvent::Show && closeSent)
            shownAfterTheClose << d->metaObject()->className();
        if (e->type() != QEvent::Show || !d || steps_.empty())
            return false;
        if (auto* box = qobject_cast<frmMessageBox*>(d))
            boxes << box->MessageLabel()->text();
        QPointer<QDialog> wait(d);
        const std::string step = steps_.front();
        steps_.erase(steps_.begin());
        QTimer::singleShot(0, this, [this, wait, step] {
            if (!wait)
                return;
            if (step == "refused OK") {
                auto* dialog = qobject_cast<frmRECSUB*>(wait.data());
                ASSERT_NE(dialog, nullptr);
                dialog->Command3_Click(1);
                dialog->vaSpread1->SetActiveCell(pens::kColLow, 1);
                ASSERT_TRUE(dialog->vaSpread1->grid()->UserEdit(pens::kColLow, 1, QStringLiteral("200")));
                dialog->Command1->click();
            } else if (step == "close") {
                // As the program takes the window manager's close of the main window that a
                // dialog blocks (on X11 before the toolkit drops it).
                closeSent = true;
                frmMain::Instance()->close();
                expectEnded(wait);
            } else if (step == "Preview, closed in its redraw") {
                // The close comes while the dialog's apply redraws the alarm marks and lets
                // events run.
                auto* dialog = qobject_cast<ChartDialogFrame*>(wait.data());
                ASSERT_NE(dialog, nullptr);
                platform::setEventPumpHook([this] {
                    if (!closeSent) {
                        closeSent = true;
                        frmMain::Instance()->close();
                    }
                    QCoreApplication::processEvents();
                });
                dialog->Command2[2]->click();
                platform::setEventPumpHook({});
                EXPECT_TRUE(closeSent) << "the redraw let events run";
                expectEnded(wait);
            }
        });
        return false;
    }

private:
    // A dialog the close left standing is recorded and ended.
    void expectEnded(const QPointer<QDialog>& wait)
    {
        QTimer::singleShot(0, this, [this, wait] {
            if (wait && wait->isVisible()) {
                leftOpen << wait->metaObject()->className();
                wait->reject();
            }
        });
    }
    std::vector<std::string> steps_;
};
} // namespace

// The main window closed while the program's dialogs wait for the user: the pen dialog with the
// box of an OK it refuses, the pen dialog alone, the box of the files' check after a load, and
// the alarm-mark and line-style dialogs while their Preview redraws the alarm marks (the close
// waits for the redraw). Each ends as a cancel would (the box's close, the dialog's close box),
// the innermost first, before the program's close goes on (nothing a dialog goes on using after
// its wait goes under it; a box asked for meanwhile ends unseen), and the program then ends as
// any close ends it: the window keeps its pens and axis as they were
// before the dialog (double scale was chosen in it, never taken by an OK), and the next start
// shows the file in single scale.
TEST_F(CloseDuringLoad, ACloseWhileDialogsWaitEndsThemAndTheProgram)
{
    const QString file = ztf(QStringLiteral("plant.ztf"), plan(240));
    const struct {
        const char* what;
        std::vector<std::string> steps;
        int command; // the trend window's file command that opens the first dialog, 0: a load
        int boxes;
        bool chartCommand = false; // the command is one of the chart's
    } cases[] = {
        {"the pen dialog and the box of its refused OK", {"refused OK", "close"}, 4, 1},
        {"the pen dialog", {"close"}, 4, 0},
        {"the box of the files' check", {"close"}, 0, 1},
        {"the alarm-mark dialog, closed as its Preview redraws the marks", {"Preview, closed in its redraw"}, 11, 0},
        {"the line-style dialog, closed as its Preview redraws the marks", {"Preview, closed in its redraw"}, 10, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshSession();
        G.MsgShow = c.command == 0 ? 0 : 1;
        // The dialogs run their own loops, as for a user.
        const platform::ScopedModalHandler real({});
        std::optional<DialogSteps> steps;
        if (c.command == 0)
            steps.emplace(c.steps);
        frmMain* m = openLikeAUser({file});
        ASSERT_NE(m, nullptr);
        if (c.command != 0) {
            ASSERT_EQ(TrendData(1).RecordCount, 240);
            ASSERT_EQ(TrendData(1).MultiScaleTable.ScaleType, 0);
            ASSERT_EQ(TrendData(1).YAxisMode, 0);
            steps.emplace(c.steps);
            G.CurrentGroupNo = 1;
            if (c.chartCommand)
                ExistingTrendWindow(1)->ExecChartCommand(int16_t(c.command));
            else
                ExistingTrendWindow(1)->ExecFileCommand(int16_t(c.command));
            // The dialogs have ended, the program's close is yet to come: a box asked for now
            // ends at once as cancelled, never shown, and the window's axis is as it was, as
            // after the dialog's own close box.
            QDialog late;
            EXPECT_EQ(platform::execModal(late), QDialog::Rejected);
            ASSERT_NE(frmMain::Instance(), nullptr);
            EXPECT_FALSE(frmMain::Instance()->Unloaded());
            EXPECT_EQ(TrendData(1).YAxisMode, 0);
        }
        settleAll();
        EXPECT_TRUE(steps->closeSent);
        EXPECT_TRUE(steps->leftOpen.isEmpty()) << qPrintable(steps->leftOpen.join(u'|'));
        EXPECT_TRUE(steps->endedAfterTheClose.isEmpty()) << qPrintable(steps->endedAfterTheClose.join(u'|'));
        EXPECT_TRUE(steps->shownAfterTheClose.isEmpty()) << qPrintable(steps->shownAfterTheClose.join(u'|'));
        EXPECT_EQ(steps->boxes.size(), c.boxes) << qPrintable(steps->boxes.join(u'|'));
        EXPECT_EQ(frmMain::Instance(), nullptr);
        EXPECT_EQ(frmRECSUB::OpenInstance(), nullptr);
        EXPECT_EQ(G.ModalDialogOpen, 0);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
        steps.reset();

        TearDown();
        SetUp();
        G.MsgShow = 1;
        ASSERT_NE(openLikeAUser({file}), nullptr);
        EXPECT_EQ(TrendData(1).RecordCount, 240);
        EXPECT_EQ(TrendData(1).MultiScaleTable.ScaleType, 0);
        EXPECT_EQ(TrendData(1).YAxisMode, 0);
        if (HasFailure())
            return;
    }
}

// A close the user asks for while an audit file is being read: the window manager's close waits
// in the event queue until the program next lets events run. The load takes it before it ends
// (the table's audit row closes inside the pump that comes before the read, so it never tried a
// close that arrives during it): the program ends cleanly, shows no group window, keeps the file
// for the next start, and the next start opens it.
TEST_F(CloseDuringLoad, ACloseAskedWhileAnAuditFileIsReadKeepsItForTheNextStart)
{
    const QString audit = auditTrail(QStringLiteral("trail.zta"), 3);
    expectACloseDuringTheOpenToKeepIt(audit, 3, [] {
        // The audit load's first pump (the command line's audit file, its window not made yet):
        // the file's read comes next.
        frmMain* m = frmMain::Instance();
        if (!m || G.AuditFileNames.isEmpty() || !MainSUB::AuditWindows[1].isNull())
            return false;
        QMetaObject::invokeMethod(m, &QWidget::close, Qt::QueuedConnection);
        return true;
    });
}

// A close while the audit group window fills its rows, after the file's events are all read:
// the close the user asked for as the read ended (it waits in the event queue), and one that
// comes at the fill's first pump. The fill takes it, the program ends cleanly with no group
// window, the file is kept for the next start, and the next start shows every event of it.
TEST_F(CloseDuringLoad, ACloseWhileTheAuditGroupWindowFillsKeepsTheFileForTheNextStart)
{
    const QString audit = auditTrail(QStringLiteral("filled.zta"), 4);
    for (const bool queued : {true, false}) {
        SCOPED_TRACE(queued ? "asked as the read ended" : "at the fill's first pump");
        // The pumps after every event is in the group's table and before its window is: the
        // load's last, then the fill's.
        int afterTheRead = 0;
        expectACloseDuringTheOpenToKeepIt(audit, 4, [&] {
            frmMain* m = frmMain::Instance();
            if (!m || G.AuditGroupRecords[1].size() != 4 || !MainSUB::AuditWindows[1].isNull())
                return false;
            ++afterTheRead;
            if (queued && afterTheRead == 1)
                QMetaObject::invokeMethod(m, &QWidget::close, Qt::QueuedConnection);
            else if (!queued && afterTheRead == 2)
                m->close();
            else
                return false;
            return true;
        });
        if (HasFailure())
            return;
    }
}

// A command refused in the trend window while its view loads (the tip says that the window is
// busy), and the main window closed at the next pump of the load, while that tip is still kept
// up: the program ends with no tip on the screen, none shown again for the windows that have gone.
TEST_F(CloseDuringLoad, ARefusalsTipGoesWithTheCloseAndIsNotShownAgain)
{
    const QString view = tmp.path(QStringLiteral("plant.vdb"));
    saveAViewAndStartAfresh(view);
    ASSERT_FALSE(HasFatalFailure());
    Boxes boxes;
    QString told;
    bool closed = false;
    platform::setEventPumpHook([&] {
        frmScrollTime* w = ExistingTrendWindow(1);
        if (told.isEmpty() && w && (TrendData(1).LoadIdle == 0 || TrendData(1).BusyCount > 0)) {
            w->Toolbar1Button(5)->trigger();
            told = QToolTip::isVisible() ? QToolTip::text() : QString();
        } else if (frmMain* m = !told.isEmpty() && !closed ? frmMain::Instance() : nullptr) {
            closed = true;
            m->close();
        }
        pumpLikeTheLoop();
    });
    const auto pumpBack = qScopeGuard([] { platform::setEventPumpHook({}); });
    openLikeAUser({view});
    settleAll();
    platform::setEventPumpHook({});
    ASSERT_TRUE(closed);
    EXPECT_EQ(told.toStdString(), Common::GetLangText(3310).toStdString()) << "the command refused";
    EXPECT_EQ(frmMain::Instance(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
    EXPECT_TRUE(boxes.texts.isEmpty()) << qPrintable(boxes.texts.join(u'|'));
}
