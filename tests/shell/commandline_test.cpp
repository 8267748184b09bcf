// The command line over generated recorder files, and the hand-off files read back.
#include "shell/commandline.h"
#include "common/globals.h"
#include "common/language.h"
#include "platform/filenames.h"
#include "platform/zip/ziparchive.h"
#include "shell/startup.h"
#include "tests/gen/headergen.h"
#include "tests/gen/ztfgen.h"
#include "tests/support/testutil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace MainSUB;

namespace {

gen::ZtfPlan ztf(uint32_t intervalTenths, int second = 5)
{
    gen::ZtfPlan s;
    s.addChannel(gen::ChannelPlan::fixed(QStringLiteral("T"), QStringLiteral("C"), 1));
    s.setStart(2024, 1, 2, 3, 4, second, 3);
    s.interval = intervalTenths;
    s.setRecords(3, [](int32_t r, int32_t) { return gen::Sample::raw(uint16_t(r)); });
    return s;
}

// Automation date of a local calendar time in ten-thousandths of a day.
int64_t oaTenThousandths(int y, int mo, int d, int h, int mi, int s)
{
    const double days = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).secsTo(QDateTime(QDate(y, mo, d), QTime(h, mi, s))) / 86400.0;
    return int64_t(std::nearbyint(days * 10000.0));
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        G = Globals{};
        QDir(dir.path()).mkpath("with blank");
        auto put = [&](const QString& name, const QByteArray& bytes) { ASSERT_TRUE(gen::writeBytes(dir.path(name), bytes)); };
        put("a.ztf", gen::buildZtf(ztf(10)));
        put("b.ZTF", gen::buildZtf(ztf(10, 6)));
        put("fast.ztf", gen::buildZtf(ztf(5)));
        put("with blank/a.ztf", gen::buildZtf(ztf(10)));
        put("with blank/b.ztf", gen::buildZtf(ztf(10, 6)));
        put("short.ztf", QByteArray("N2V\0", 4)); // passes the magic test, no header
        gen::WjfPlan w;
        w.firstRecordTime = gen::recorderSeconds(2024, 5, 6, 7, 8, 9);
        put("w1.wjf", gen::buildWjf(w));
        w.firstRecordTime += 3600;
        put("w2.WJF", gen::buildWjf(w));
        gen::QnPlan q;
        put("q1.dat", gen::buildQn(q));
        put("q1same.dat", gen::buildQn(q)); // the same start as q1
        q.startDigits = "20240102040000";
        put("q3.dat", gen::buildQn(q));
        gen::DndPlan d;
        d.times = {{24, 1, 1, 0, 0, 0}, {24, 1, 1, 0, 0, 10}};
        put("d.dnd", gen::buildDnd(d));
        d.times = {{24, 1, 1, 0, 0, 20}}; // one record: a recorder stopped soon after its start
        d.recordCount = 1;
        put("d1.dnd", gen::buildDnd(d));
        put("t.t5w", gen::buildT5w({}));
        put("v.vdb", "saved view");
        // A view saved under a name of its own, and a ZIP archive that is no view.
        put("myday", platform::zip::ArchiveBytes({{QStringLiteral("TrndParaSet.sys"), "record"},
                                                  {QStringLiteral("sprd1.ss2"), "grid"}}));
        put("notes.zip", platform::zip::ArchiveBytes({{QStringLiteral("notes.txt"), "plant notes"}}));
        put("x.zta", gen::buildZtf(ztf(10)));
        put("y.ZTA", gen::buildZtf(ztf(10)));
        put("c.csv", "Date,Time,CH1\r\n2024/01/01,00:00:00,1.0\r\n");
    }
    void TearDown() override { G = Globals{}; }
    QString p(const QString& name) const { return dir.path(name); }
    testutil::TempDir dir;
};

} // namespace

TEST_F(CommandLine, ParseTable)
{
    struct Case {
        QString line;
        QStringList open;  // names taken into the open-file list
        int type;          // OpenFileType (-1: left alone)
        int interval;
        QStringList audit; // the audit-file list
    };
    const QString d = dir.path() + '/';
    const QString q = "\"";
    const std::vector<Case> cases = {
        {q + d + "a.ztf" + q, {"a.ztf"}, 0, 1000, {}},
        {d + "a.ztf " + d + "b.ZTF", {"a.ztf", "b.ZTF"}, 0, 1000, {}},
        {d + "a.ztf " + d + "fast.ztf " + d + "b.ZTF", {"a.ztf"}, 0, 1000, {}}, // once dropped, all later too
        {d + "q1.dat " + d + "q1same.dat " + d + "q3.dat", {"q1.dat"}, 3, 1000, {}},
        {d + "q1.dat " + d + "q3.dat", {"q1.dat", "q3.dat"}, 3, 1000, {}},
        {d + "w1.wjf " + d + "w2.WJF", {"w1.wjf", "w2.WJF"}, 2, 1000, {}},
        {d + "a.ztf " + d + "w1.wjf", {"a.ztf"}, 0, 1000, {}},
        {d + "a.ztf " + d + "v.vdb " + d + "b.ZTF", {"v.vdb"}, 1, 0, {}},
        {d + "a.ztf " + d + "myday " + d + "b.ZTF", {"myday"}, 1, 0, {}},
        {d + "notes.zip", {}, -1, 0, {}},
        {d + "x.zta " + d + "y.ZTA", {}, -1, 0, {"x.zta"}},
        {d + "x.zta " + d + "a.ztf", {}, -1, 0, {"x.zta"}}, // an audit file opens alone
        {q + d + "x.zta" + q + " " + q + d + "y.ZTA" + q, {}, -1, 0, {"x.zta"}},
        {d + "c.csv", {}, -1, 0, {}},
        {d + "d.dnd", {"d.dnd"}, 6, 10000, {}},
        {d + "d1.dnd " + d + "d.dnd", {"d.dnd", "d1.dnd"}, 6, 10000, {}}, // joins at the set's interval
        {d + "d1.dnd", {"d1.dnd"}, 6, 0, {}},                             // the loader names it
        {d + "t.t5w", {"t.t5w"}, 4, 1000, {}},
        {d + "missing.ztf", {}, -1, 0, {}},
        {" " + q + d + "with blank/a.ztf" + q, {}, -1, 0, {}}, // blank mode splits the name
        {q + d + "with blank/a.ztf" + q + " " + q + d + "with blank/b.ztf" + q,
         {"with blank/a.ztf", "with blank/b.ztf"}, 0, 1000, {}},
        {q + d + "a.ztf" + q + " " + q + d + "b.ZTF", {"a.ztf"}, 0, 1000, {}}, // unclosed last argument
        {q + d + "a.ztf" + q + " trailing", {"a.ztf"}, 0, 1000, {}},
        {q + d, {}, -1, 0, {}}, // one quote: nothing
        {d + "short.ztf", {"short.ztf"}, 0, 0, {}}, // the loader reports the damaged file
        {"", {}, -1, 0, {}},
    };
    for (const Case& c : cases) {
        G = Globals{};
        ParseCommandLine(c.line);
        SCOPED_TRACE(c.line.toStdString());
        QStringList open;
        for (const QString& n : G.OpenFileNames)
            open << QString(n).remove(d);
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(G.OpenFileCount, c.open.size());
        EXPECT_EQ(G.OpenFileType, c.type);
        EXPECT_EQ(G.OpenFileInterval, c.interval);
        QStringList audit;
        for (const QString& n : G.AuditFileNames)
            audit << QString(n).remove(d);
        EXPECT_EQ(audit, c.audit);
        EXPECT_EQ(G.AuditFileCount, c.audit.size());
        if (c.type != 1) {
            EXPECT_EQ(G.OpenFileStarts.size(), size_t(c.open.size()));
            EXPECT_EQ(G.OpenFileStartMsecs.size(), size_t(c.open.size()));
        }
    }
}

// Every argument that is not opened is named on its own, with the reason read from the file:
// audit files after the first each with their own name (never run together), the files after
// a saved view, a CSV file, a damaged one, a folder, an empty or missing file.
TEST_F(CommandLine, FilesNotOpenedAreNamedOneALineWithTheirReason)
{
    TrMdiForm::Load(testutil::sourceDir() + "/lang", QLocale(QLocale::English, QLocale::UnitedStates));
    testutil::writeFile(p("empty.ztf"), QByteArray());
    testutil::writeFile(p("bad.ztf"), "not a recorder file at all");
    ASSERT_TRUE(QDir().mkpath(p("folder.ztf")));
    const testutil::NamedPipe pipe(p("pipe.ztf"));
    ASSERT_TRUE(pipe.ok());
    const QString d = dir.path() + '/';
    const QString q = "\"";
    const struct {
        QString line;
        QStringList notOpened; // name and reason row
        std::vector<int> reasons;
    } cases[] = {
        {d + "x.zta " + d + "y.ZTA " + d + "a.ztf", {"y.ZTA", "a.ztf"}, {3044, 1992}},
        {q + d + "x.zta" + q + " " + q + d + "y.ZTA" + q, {"y.ZTA"}, {3044}},
        {d + "a.ztf " + d + "x.zta", {"x.zta"}, {3044}},
        {d + "a.ztf " + d + "v.vdb " + d + "b.ZTF", {"a.ztf", "b.ZTF"}, {1992, 1992}},
        {d + "c.csv", {"c.csv"}, {3046}},
        {d + "v.vdb " + d + "myday " + d + "notes.zip", {"myday", "notes.zip"}, {3045, 1983}},
        {d + "notes.zip", {"notes.zip"}, {1983}},
        {d + "a.ztf " + d + "w1.wjf", {"w1.wjf"}, {1992}},
        // A file that fits the files taken is left out after one that was not: it is told so.
        {d + "a.ztf " + d + "fast.ztf " + d + "b.ZTF", {"fast.ztf", "b.ZTF"}, {1992, 3091}},
        {d + "q1.dat " + d + "q1same.dat " + d + "q3.dat " + d + "q1same.dat", {"q1same.dat", "q3.dat"}, {1992, 3091}},
        {d + "missing.ztf " + d + "empty.ztf " + d + "bad.ztf " + d + "folder.ztf", {"missing.ztf", "empty.ztf", "bad.ztf", "folder.ztf"},
         {3040, 3043, 1983, 3041}},
        // A named pipe is named without being read (reading it would wait for a writer).
        {d + "pipe.ztf " + d + "a.ztf", {"pipe.ztf"}, {3220}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        G = Globals{};
        TakeNotOpenedFiles();
        ParseCommandLine(c.line);
        const QStringList files = TakeNotOpenedFiles();
        QStringList names;
        std::vector<int> reasons;
        for (const QString& f : files) {
            names << QString(f).remove(d);
            reasons.push_back(NotOpenedReason(f));
        }
        EXPECT_EQ(names, c.notOpened);
        EXPECT_EQ(reasons, c.reasons);
        // The message: the heading, then one line a file with its reason.
        const QStringList lines = NotOpenedFilesText(files).split(u'\n');
        ASSERT_EQ(lines.size(), files.size() + 1);
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_EQ(lines[i + 1], files[i] + ": " + Common::GetLangText(c.reasons[size_t(i)]));
    }
    // Every reason has its text in both languages.
    for (const char* locale : {"en_US", "ja_JP"}) {
        TrMdiForm::Load(testutil::sourceDir() + "/lang", QLocale(QString::fromLatin1(locale)));
        for (int row : {1983, 1992, 3040, 3041, 3042, 3043, 3044, 3045, 3046, 3091, 3220})
            EXPECT_FALSE(Common::GetLangText(row).trimmed().isEmpty()) << locale << " " << row;
    }
}

TEST_F(CommandLine, StartsAndMillisecondsPerFamily)
{
    ParseCommandLine(p("a.ztf") + " " + p("b.ZTF"));
    ASSERT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileStarts[0], oaTenThousandths(2024, 1, 2, 3, 4, 5));
    EXPECT_EQ(G.OpenFileStarts[1], oaTenThousandths(2024, 1, 2, 3, 4, 6));
    EXPECT_EQ(G.OpenFileStartMsecs[0], 300);

    G = Globals{};
    ParseCommandLine(p("w1.wjf") + " " + p("w2.WJF"));
    ASSERT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileStarts[0], gen::recorderSeconds(2024, 5, 6, 7, 8, 9) * 10000);
    EXPECT_EQ(G.OpenFileStarts[1], (gen::recorderSeconds(2024, 5, 6, 7, 8, 9) + 3600) * 10000);
}

TEST_F(CommandLine, ArgumentsRebuiltIntoOneLine)
{
    EXPECT_EQ(BuildCommandLine({p("a.ztf"), "", p("b.ZTF")}), p("a.ztf") + " " + p("b.ZTF"));
    // One name with a blank quotes them all, so each reaches the parse whole.
    const QString line = BuildCommandLine({p("a.ztf"), p("with blank/b.ztf")});
    EXPECT_EQ(line, "\"" + p("a.ztf") + "\" \"" + p("with blank/b.ztf") + "\"");
    ParseCommandLine(line);
    EXPECT_EQ(G.OpenFileNames, QStringList({p("a.ztf"), p("with blank/b.ztf")}));

    // Relative names become full names (the running copy works in another folder).
    G = Globals{};
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(p("with blank"));
    TakeArguments({"a.ztf", "b.ztf"});
    QDir::setCurrent(cwd);
    EXPECT_EQ(G.OpenFileNames, QStringList({p("with blank/a.ztf"), p("with blank/b.ztf")}));
}

class HandOffFiles : public CommandLine {
protected:
    void SetUp() override
    {
        CommandLine::SetUp();
        G.AppFolders[4] = dir.path("TERVO-P/");
        QDir().mkpath(G.AppFolders[4]);
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", saved);
        QLocale::setDefault(QLocale::c());
        CommandLine::TearDown();
    }
    void trend(const QByteArray& bytes) const { testutil::writeFile(G.AppFolders[4] + "D_Click.ini", bytes); }
    void audit(const QByteArray& bytes) const { testutil::writeFile(G.AppFolders[4] + "AuditDoubleClick.ini", bytes); }
    QByteArray saved = qgetenv("XDG_DATA_HOME");
};

TEST_F(HandOffFiles, SecondStartWritesWhatTheReaderTakesBack)
{
    for (const QLocale& loc : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(loc);
        G = Globals{};
        G.AppFolders[4] = dir.path("TERVO-P/");
        TakeArguments({p("a.ztf"), p("b.ZTF")});
        ASSERT_TRUE(WriteTrendHandOff());
        const QString sep = loc.decimalPoint();
        const int64_t s0 = oaTenThousandths(2024, 1, 2, 3, 4, 5), s1 = oaTenThousandths(2024, 1, 2, 3, 4, 6);
        const QByteArray expected = ("FILECOUNT=2\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + p("a.ztf") + "\r\nSTART=" +
                                     FixedPointText(s0) + "\r\nSTARTMSEC=300\r\nNAME=" + p("b.ZTF") +
                                     "\r\nSTART=" + FixedPointText(s1) + "\r\nSTARTMSEC=300\r\n")
                                        .toUtf8();
        EXPECT_EQ(testutil::readFile(G.AppFolders[4] + "D_Click.ini"), expected);
        EXPECT_TRUE(FixedPointText(s0).contains(sep));
        const Globals written = G;
        G = Globals{};
        G.AppFolders[4] = dir.path("TERVO-P/");
        ASSERT_EQ(ReadTrendHandOff(), -1);
        EXPECT_EQ(G.OpenFileNames, written.OpenFileNames);
        EXPECT_EQ(G.OpenFileStarts, written.OpenFileStarts);
        EXPECT_EQ(G.OpenFileStartMsecs, written.OpenFileStartMsecs);
        EXPECT_EQ(G.OpenFileCount, 2);
        EXPECT_EQ(G.OpenFileType, 0);
        EXPECT_EQ(G.OpenFileInterval, 1000);
    }

    G.AuditFileNames = {p("x.zta")};
    G.AuditFileCount = 1;
    ASSERT_TRUE(WriteAuditHandOff());
    EXPECT_EQ(testutil::readFile(G.AppFolders[4] + "AuditDoubleClick.ini"), ("FileCount=1\r\nNAME=" + p("x.zta") + "\r\n").toUtf8());
    G.AuditFileNames.clear();
    G.AuditFileCount = 0;
    EXPECT_EQ(ReadAuditHandOff(), -1);
    EXPECT_EQ(G.AuditFileNames, QStringList{p("x.zta")});
    EXPECT_EQ(G.AuditFileCount, 1);
}

TEST_F(HandOffFiles, TrendReaderResults)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int result;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0, {}},
        {"count 0", "FILECOUNT=0\r\nNAME=/a.ztf\r\n", 0, {}},
        {"count no number", "FILECOUNT=x\r\n", 0, {}},
        {"name before count", "NAME=/a.ztf\r\nFILECOUNT=1\r\n", 0, {}},
        {"more names than counted", "FILECOUNT=1\r\nNAME=/a.ztf\r\nNAME=/b.ztf\r\n", 0, {"/a.ztf"}},
        {"count beyond the file", "FILECOUNT=2000000000\r\nNAME=/a.ztf\r\n", 0, {}},
        {"bad start", "FILECOUNT=1\r\nNAME=/a.ztf\r\nSTART=1.2.3\r\n", 0, {"/a.ztf"}},
        {"msec beyond 16 bits", "FILECOUNT=1\r\nNAME=/a.ztf\r\nSTARTMSEC=40000\r\n", 0, {"/a.ztf"}},
        {"keys are case-sensitive", "FILECOUNT=1\r\nname=/x\r\nNAME=/a.ztf\r\n", -1, {"/a.ztf"}},
        {"blanks trimmed, unknown keys ignored", "  FILECOUNT = 2 \r\nOTHER=1\r\nNAME= /a b.ztf \r\nNAME=/c.ztf", -1,
         {"/a b.ztf", "/c.ztf"}},
        {"a line without = repeats the one before", "FILECOUNT=2\r\nNAME=/a.ztf\r\n\r\n", -1, {"/a.ztf", "/a.ztf"}},
        {"LF lines", "FILECOUNT=1\nNAME=/a.ztf\n", -1, {"/a.ztf"}},
    };
    for (const Case& c : cases) {
        G.OpenFileNames.clear();
        trend(c.bytes);
        EXPECT_EQ(ReadTrendHandOff(), c.result) << c.what;
        if (!c.names.isEmpty()) {
            EXPECT_EQ(G.OpenFileNames.mid(0, c.names.size()), c.names) << c.what;
        }
    }
    QFile::remove(G.AppFolders[4] + "D_Click.ini");
    EXPECT_EQ(ReadTrendHandOff(), 0); // missing
    EXPECT_FALSE(QFileInfo::exists(G.AppFolders[4] + "D_Click.ini")); // and not created
}

TEST_F(HandOffFiles, AuditReaderResultsAndErrors)
{
    audit("filecount=1\r\nname=/a.zta\r\n"); // keys in any case
    EXPECT_EQ(ReadAuditHandOff(), -1);
    EXPECT_EQ(G.AuditFileNames, QStringList{"/a.zta"});
    audit("FileCount=0\r\n");
    EXPECT_EQ(ReadAuditHandOff(), 0);
    for (const QByteArray& bad : {QByteArray("FileCount=x\r\n"), QByteArray("NAME=/a.zta\r\n"),
                                  QByteArray("FileCount=1\r\nNAME=/a\r\nNAME=/b\r\n"), QByteArray("FileCount=99\r\n")}) {
        audit(bad);
        EXPECT_THROW(ReadAuditHandOff(), std::runtime_error) << bad.constData();
    }
    QFile::remove(G.AppFolders[4] + "AuditDoubleClick.ini");
    EXPECT_THROW(ReadAuditHandOff(), std::runtime_error);
}

// What a closing copy took and did not open goes back into the hand-off files, in front of a
// second start's hand-off written since; each is read back as it was written (a damaged one
// among them left out), and a start leaves out of them every file it opens itself, however its
// name is spelled.
TEST_F(HandOffFiles, KeptHandOffsGoBackInFrontAndAStartLeavesItsOwnFilesOut)
{
    HandOff two;
    two.names = {p("a.ztf"), p("b.ZTF")};
    two.starts = {453005000, 453006250};
    two.startMsecs = {100, 200};
    two.count = 2;
    two.type = 0;
    two.interval = 1000;
    HandOff view;
    view.names = {p("v.vdb")};
    view.count = 1;
    view.type = 1;
    view.interval = 1000;
    HandOff audits;
    audits.audit = true;
    audits.names = {p("x.zta")};
    audits.count = 1;
    const QByteArray late = "FILECOUNT=1\r\nFILETYPE=0\r\nINTVAL=500\r\nNAME=/late.ztf\r\nSTART=0\r\nSTARTMSEC=0\r\n";
    trend(late); // a second start's, since the poll stopped
    EXPECT_TRUE(KeepHandOffs({two, audits, view}).isEmpty());
    const QByteArray twoLines = ("FILECOUNT=2\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + p("a.ztf") + "\r\nSTART=" +
                                 FixedPointText(453005000) + "\r\nSTARTMSEC=100\r\nNAME=" + p("b.ZTF") +
                                 "\r\nSTART=" + FixedPointText(453006250) + "\r\nSTARTMSEC=200\r\n")
                                    .toUtf8();
    const QByteArray viewLines = ("FILECOUNT=1\r\nFILETYPE=1\r\nINTVAL=1000\r\nNAME=" + p("v.vdb") + "\r\n").toUtf8();
    EXPECT_EQ(testutil::readFile(G.AppFolders[4] + "D_Click.ini"), twoLines + viewLines + late);
    EXPECT_EQ(testutil::readFile(G.AppFolders[4] + "AuditDoubleClick.ini"), ("FileCount=1\r\nNAME=" + p("x.zta") + "\r\n").toUtf8());
    EXPECT_EQ(QDir(G.AppFolders[4]).entryList({"*.ini*"}, QDir::Files).size(), 2) << "no temporary file left";

    // Read back whole, in their order; the open-file and audit lists stay as they were.
    G.OpenFileNames = {"/shown.ztf"};
    G.OpenFileCount = 1;
    G.AuditFileNames = {"/shown.zta"};
    G.AuditFileCount = 1;
    const std::vector<HandOff> read = ReadTrendHandOffs();
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].names, two.names);
    EXPECT_EQ(read[0].starts, two.starts);
    EXPECT_EQ(read[0].startMsecs, two.startMsecs);
    EXPECT_EQ(read[0].interval, 1000);
    EXPECT_EQ(read[1].names, view.names);
    EXPECT_EQ(read[1].type, 1);
    EXPECT_EQ(read[2].names, QStringList{"/late.ztf"});
    EXPECT_EQ(read[2].interval, 500);
    const std::vector<HandOff> readAudits = ReadAuditHandOffs();
    ASSERT_EQ(readAudits.size(), 1u);
    EXPECT_TRUE(readAudits[0].audit);
    EXPECT_EQ(readAudits[0].names, audits.names);
    EXPECT_EQ(G.OpenFileNames, QStringList{"/shown.ztf"});
    EXPECT_EQ(G.AuditFileNames, QStringList{"/shown.zta"});

    // A damaged hand-off among them is left out, the others stay.
    trend(twoLines + "FILECOUNT=1\r\nNAME=/bad.ztf\r\nSTART=1.2.3\r\n" + late);
    audit("FileCount=1\r\nNAME=/a.zta\r\nNAME=/b.zta\r\nfilecount=1\r\nname=/c.zta\r\n");
    ASSERT_EQ(ReadTrendHandOffs().size(), 2u);
    EXPECT_EQ(ReadTrendHandOffs()[1].names, QStringList{"/late.ztf"});
    ASSERT_EQ(ReadAuditHandOffs().size(), 1u);
    EXPECT_EQ(ReadAuditHandOffs()[0].names, QStringList{"/c.zta"});

    // A start given b.ZTF through a link, the view by a roundabout name and the audit file: what
    // is left is a.ztf with its own start, and the second start's file.
    trend(late);
    ASSERT_TRUE(QFile::remove(G.AppFolders[4] + "AuditDoubleClick.ini"));
    ASSERT_TRUE(KeepHandOffs({two, audits, view}).isEmpty());
    ASSERT_TRUE(QFile::link(p("b.ZTF"), dir.path("link.ztf")));
    const std::vector<HandOff> kept =
        TakeKeptHandOffs({dir.path("link.ztf"), dir.path("with blank/../v.vdb"), p("x.zta")});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].names, QStringList{p("a.ztf")});
    EXPECT_EQ(kept[0].count, 1);
    EXPECT_EQ(kept[0].starts, std::vector<int64_t>{453005000});
    EXPECT_EQ(kept[0].startMsecs, std::vector<int16_t>{100});
    EXPECT_EQ(kept[1].names, QStringList{"/late.ztf"});
    EXPECT_EQ(kept[1].count, 1);
    EXPECT_FALSE(QFileInfo::exists(G.AppFolders[4] + "D_Click.ini"));
    EXPECT_FALSE(QFileInfo::exists(G.AppFolders[4] + "AuditDoubleClick.ini"));
}

// A data file and an audit file reached through links of the program's (their names are not
// UTF-8, in a folder whose name is not UTF-8 either) are kept by the user's names, their bytes:
// read back after the start's clean-up has removed the links, each is reached again.
TEST_F(HandOffFiles, KeptNamesThatAreNotUtf8OpenAfterTheirLinksHaveGone)
{
    const QString links = G.AppFolders[4] + "names/";
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xE9p\xF4t";
    const platform::CodePage sessionPage = platform::FileNameCodePage();
    const auto restore = qScopeGuard([sessionPage] { platform::SetFileNameCodePage(sessionPage); });
    platform::SetFileNameCodePage(platform::CodePage::Cp1252); // an English session
    ASSERT_TRUE(QDir().mkpath(dir.path("x")));
    ASSERT_EQ(::rename(QFile::encodeName(dir.path("x")).constData(), folder.constData()), 0);
    const QByteArray data = folder + "/big\xFF.ztf", trail = folder + "/trail\xFE.zta";
    const auto removeRaw = qScopeGuard([&] {
        std::remove(data.constData());
        std::remove(trail.constData());
        ::rmdir(folder.constData());
    });
    for (const QByteArray& raw : {data, trail}) {
        std::FILE* f = std::fopen(raw.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("payload", f);
        std::fclose(f);
    }
    HandOff trendOne;
    trendOne.names = {platform::OpenableFileName(data, links)};
    trendOne.starts = {453005000};
    trendOne.startMsecs = {100};
    trendOne.count = 1;
    trendOne.interval = 1000;
    HandOff auditOne;
    auditOne.audit = true;
    auditOne.names = {platform::OpenableFileName(trail, links)};
    auditOne.count = 1;
    ASSERT_TRUE(trendOne.names[0].startsWith(links));
    ASSERT_TRUE(auditOne.names[0].startsWith(links));
    ASSERT_TRUE(KeepHandOffs({trendOne, auditOne}).isEmpty());
    EXPECT_TRUE(testutil::readFile(G.AppFolders[4] + "D_Click.ini").contains("\r\nNAME=" + data + "\r\nSTART="));
    EXPECT_EQ(testutil::readFile(G.AppFolders[4] + "AuditDoubleClick.ini"), "FileCount=1\r\nNAME=" + trail + "\r\n");

    ASSERT_EQ(platform::RemoveOldFileNameLinks(links, {}, 0), 2);
    const std::vector<HandOff> kept = TakeKeptHandOffs({});
    ASSERT_EQ(kept.size(), 2u);
    for (const HandOff& h : kept) {
        ASSERT_EQ(h.count, 1);
        EXPECT_EQ(h.names[0], (h.audit ? auditOne : trendOne).names[0]); // the same link, made again
        QFile f(h.names[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(h.names[0]);
        EXPECT_EQ(f.readAll(), "payload");
    }
    EXPECT_EQ(kept[0].starts, trendOne.starts);
    // A message names the user's files, never the links.
    const QString said = platform::WithUsersFileNames(kept[0].names[0] + ": x\n" + kept[1].names[0]);
    EXPECT_EQ(said, dir.path(QString::fromUtf8("d\u00E9p\u00F4t/big\u00FF.ztf: x\n")) +
                        dir.path(QString::fromUtf8("d\u00E9p\u00F4t/trail\u00FE.zta")));
}

// Names that hold both double quotes and blanks open, from the command line and through a
// hand-off (no quoted command line can carry them whole).
TEST_F(HandOffFiles, NamesWithQuotesAndBlanksOpen)
{
    const QStringList names{p("with blank/say \"hello\" now.ztf"), p("with blank/\"b\".ZTF")};
    ASSERT_TRUE(gen::writeBytes(names[0], gen::buildZtf(ztf(10))));
    ASSERT_TRUE(gen::writeBytes(names[1], gen::buildZtf(ztf(10, 6))));
    G = Globals{};
    TakeArguments(names);
    EXPECT_EQ(G.OpenFileNames, names);
    EXPECT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileInterval, 1000);

    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_TRUE(WriteTrendHandOff());
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadTrendHandOff(), -1);
    RecheckOpenFileList();
    EXPECT_EQ(G.OpenFileNames, names);
    EXPECT_EQ(G.OpenFileCount, 2);
}

// A kept name of any bytes comes back whole: line breaks, carriage returns and backslashes
// around them, a name that only looks escaped, blanks at its end; each reaches its file.
TEST_F(HandOffFiles, KeptNamesOfAnyBytesComeBackWhole)
{
    const QByteArray folder = QFile::encodeName(dir.path("with blank")) + '/';
    const QList<QByteArray> raw{folder + "back\\slash\nbreak.ztf", folder + "tail\n\\", folder + "\\n as typed.ztf",
                                folder + "cr.ztf\r", folder + "\\\\\r\n\\r.zta  "};
    HandOff h;
    h.count = int32_t(raw.size());
    for (const QByteArray& r : raw) {
        ASSERT_TRUE(gen::writeBytes(QFile::decodeName(r), "payload"));
        h.names << platform::OpenableFileName(r, G.AppFolders[4] + "names/");
    }
    h.starts.assign(raw.size(), 0);
    h.startMsecs.assign(raw.size(), 0);
    ASSERT_TRUE(KeepHandOffs({h}).isEmpty());
    const QByteArray kept = testutil::readFile(G.AppFolders[4] + "D_Click.ini");
    EXPECT_TRUE(kept.contains("\r\nNAME=\"" + folder + "back\\\\slash\\nbreak.ztf\"\r\n")) << kept.constData();
    EXPECT_TRUE(kept.contains("\r\nNAME=" + folder + "\\n as typed.ztf\r\n")) << kept.constData();
    EXPECT_FALSE(kept.contains("names/")) << kept.constData();
    ASSERT_EQ(platform::RemoveOldFileNameLinks(G.AppFolders[4] + "names/", {}, 0), 4);
    const std::vector<HandOff> back = TakeKeptHandOffs({});
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].count, h.count);
    for (int i = 0; i < h.count; ++i) {
        EXPECT_EQ(platform::FileNameBytes(back[0].names[i]), raw[i]) << qPrintable(back[0].names[i]);
        QFile f(back[0].names[i]);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(back[0].names[i]);
    }
}

// Names that end in blanks open as given, from the command line and through a hand-off: the
// blanks are the file's own, and the kind is read from the name before them. A hand-off writes
// such a name quoted, so that no reader trims it; one an earlier build wrote as it stands is read
// with its blanks where a file has that name, trimmed where none has.
TEST_F(HandOffFiles, NamesEndingInBlanksOpenAsGiven)
{
    const QStringList names{p("with blank/end.ztf "), p("with blank/ends.ZTF \t ")};
    ASSERT_TRUE(gen::writeBytes(names[0], gen::buildZtf(ztf(10))));
    ASSERT_TRUE(gen::writeBytes(names[1], gen::buildZtf(ztf(10, 6))));
    const QString trail = p("with blank/trail.zta ");
    ASSERT_TRUE(gen::writeBytes(trail, gen::buildZtf(ztf(10))));
    TakeNotOpenedFiles();
    G = Globals{};
    TakeArguments(names);
    EXPECT_EQ(TakeNotOpenedFiles(), QStringList());
    EXPECT_EQ(G.OpenFileNames, names);
    EXPECT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileType, 0);
    EXPECT_EQ(G.OpenFileInterval, 1000);
    G = Globals{};
    TakeArguments({trail});
    EXPECT_EQ(TakeNotOpenedFiles(), QStringList());
    EXPECT_EQ(G.AuditFileNames, QStringList{trail});

    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    TakeArguments(names);
    ASSERT_TRUE(WriteTrendHandOff());
    const QByteArray written = testutil::readFile(G.AppFolders[4] + "D_Click.ini");
    EXPECT_TRUE(written.contains("\r\nNAME=\"" + names[0].toUtf8() + "\"\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("\r\nNAME=\"" + names[1].toUtf8() + "\"\r\n")) << written.constData();
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadTrendHandOff(), -1);
    RecheckOpenFileList();
    EXPECT_EQ(TakeNotOpenedFiles(), QStringList());
    EXPECT_EQ(G.OpenFileNames, names);

    // As an earlier build wrote them: the name with its blanks where a file has it.
    trend("FILECOUNT=2\r\nFILETYPE=0\r\nINTVAL=1000\r\nNAME=" + names[0].toUtf8() + "\r\nNAME=" + p("a.ztf").toUtf8() +
          "  \r\n");
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadTrendHandOff(), -1);
    EXPECT_EQ(G.OpenFileNames, QStringList({names[0], p("a.ztf")}));
    audit("FileCount=1\r\nNAME=" + trail.toUtf8() + "\r\n");
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadAuditHandOff(), -1);
    EXPECT_EQ(G.AuditFileNames, QStringList{trail});
}

// Names that are not UTF-8, as the system hands them over, open from the command line and
// through a hand-off: the program reaches them through a link named in readable text, read in
// the session's code page first (CP932 for Japanese, CP1252 otherwise).
// A name with a line break would split the hand-off's lines: it goes over through a link named
// on one line, and the other files of the start go with it.
TEST_F(HandOffFiles, ANameWithALineBreakGoesOverWithTheOthers)
{
    const QByteArray folder = QFile::encodeName(dir.path("with blank"));
    const QList<QByteArray> raw{folder + "/a.ztf", folder + "/two\nlines.ztf", folder + "/cr\r.ztf"};
    ASSERT_TRUE(gen::writeBytes(QFile::decodeName(raw[1]), gen::buildZtf(ztf(10, 7))));
    ASSERT_TRUE(gen::writeBytes(QFile::decodeName(raw[2]), gen::buildZtf(ztf(10, 8))));
    G = Globals{};
    const QStringList names = ArgumentFileNames(raw);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], QFile::decodeName(raw[0]));
    EXPECT_EQ(QFileInfo(names[1]).fileName(), QStringLiteral("two_lines.ztf"));
    EXPECT_EQ(QFileInfo(names[2]).fileName(), QStringLiteral("cr_.ztf"));
    G.AppFolders[4] = dir.path("TERVO-P/");
    QLockFile copy(G.AppFolders[4] + "TERVO-P.lock"); // the running copy
    ASSERT_TRUE(copy.tryLock(0));
    EXPECT_EQ(HandOffSecondStart(names, std::chrono::milliseconds(0)), QStringList());
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadTrendHandOff(), -1);
    TakeNotOpenedFiles();
    RecheckOpenFileList();
    EXPECT_EQ(TakeNotOpenedFiles(), QStringList());
    EXPECT_EQ(G.OpenFileNames, names);
    EXPECT_EQ(G.OpenFileCount, 3);
}

TEST_F(HandOffFiles, NamesThatAreNotUtf8Open)
{
    const QByteArray folder = QFile::encodeName(dir.path("with blank"));
    const QList<QByteArray> raw{folder + "/caf\xE9.ztf", folder + "/\x93\xFA\x96\x7B.ZTF"};
    for (int i = 0; i < 2; ++i) {
        const QByteArray bytes = gen::buildZtf(ztf(10, 5 + i));
        FILE* f = std::fopen(raw[i].constData(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f), size_t(bytes.size()));
        ASSERT_EQ(std::fclose(f), 0);
    }
    TrMdiForm::Load(testutil::sourceDir() + "/lang", QLocale(QLocale::English, QLocale::UnitedStates));
    G = Globals{};
    QStringList names = ArgumentFileNames(raw);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(QFileInfo(names[0]).fileName(), QString::fromUtf8("café.ztf"));
    EXPECT_EQ(QFileInfo(names[1]).fileName(), QString::fromUtf8("“ú–{.ZTF"));
    TrMdiForm::Load(testutil::sourceDir() + "/lang", QLocale(QLocale::Japanese, QLocale::Japan));
    names = ArgumentFileNames(raw);
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(QFileInfo(names[0]).fileName(), QString::fromUtf8("café.ztf"));
    EXPECT_EQ(QFileInfo(names[1]).fileName(), QString::fromUtf8("日本.ZTF"));
    TakeNotOpenedFiles(); // what earlier tests left
    TakeArguments(names);
    EXPECT_EQ(TakeNotOpenedFiles(), QStringList());
    EXPECT_EQ(G.OpenFileNames, names);
    EXPECT_EQ(G.OpenFileCount, 2);
    EXPECT_EQ(G.OpenFileInterval, 1000); // both headers were read through the links

    ASSERT_TRUE(WriteTrendHandOff());
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadTrendHandOff(), -1);
    RecheckOpenFileList();
    EXPECT_EQ(G.OpenFileNames, names);
    EXPECT_EQ(G.OpenFileCount, 2);
    for (const QByteArray& r : raw)
        std::remove(r.constData()); // names the temporary folder's own removal cannot spell
    TrMdiForm::Load(testutil::sourceDir() + "/lang", QLocale(QLocale::English, QLocale::UnitedStates));
}

// A file whose full path is longer than one system call takes (4,096 bytes) opens from the
// command line and through a hand-off.
TEST_F(HandOffFiles, APathOver4096BytesOpens)
{
    const QString path = testutil::writeAtLongPath(dir.path(), 4200, "deep.ztf", gen::buildZtf(ztf(10)));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_GT(path.toUtf8().size(), 4096);
    G = Globals{};
    TakeArguments({path});
    EXPECT_EQ(G.OpenFileNames, QStringList{path});
    EXPECT_EQ(G.OpenFileInterval, 1000);
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_TRUE(WriteTrendHandOff());
    G = Globals{};
    G.AppFolders[4] = dir.path("TERVO-P/");
    ASSERT_EQ(ReadTrendHandOff(), -1);
    RecheckOpenFileList();
    EXPECT_EQ(G.OpenFileNames, QStringList{path});
    QProcess::execute("rm", {"-rf", dir.path() + "/" + QString(200, 'd') + "0"});
}
