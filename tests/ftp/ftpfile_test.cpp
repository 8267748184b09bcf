/*
 * Runs FTPFile::GetFile against an FTP server on the loopback address and judges a row by its
 * return value (1 read, 0 not read), by LastFailure, by the files left in the local folder and by
 * the commands the server logged. A collection test puts files under served, starts the server
 * with serve(), fills a row of FtpSettings with row() and then calls GetFile. The port, the
 * sleeper, the language, FtpSettings and FtpStopRequest outlive a single test, so the fixture sets
 * what a test relies on and resets the port, sleeper, settings and stop request afterwards. Pauses
 * are recorded instead of slept, which also gives a test a place to act in the middle of a row.
 */
#include "ftp/FTPFile.h"
#include "common/language.h"
#include "platform/seams.h"
#include "tests/ftp/ftptestenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace ftptest;
using testutil::FtpTestServer;

namespace {

// Holds one server, one FTPFile and two temporary folders: served is the recorder's side, local
// the user's. Tests reach the shared settings through row() and the port through serve(), so both
// must have run before a GetFile that is meant to connect.
class FtpCollectionTest : public ::testing::Test {
protected:
    testutil::TempDir served, local;
    ShortTimeouts timeouts{3000};
    std::unique_ptr<FtpTestServer> server;
    // The length in milliseconds of each pause asked for, in order. Its size tells how far a row
    // has come: 1 before the listing, 2 before the first transfer, 3 after it.
    std::vector<int> pauses;
    // Runs inside GetFile, on its own call stack, whenever it pauses. This lets a test stop or
    // close a row at a known point without a second thread or a race.
    std::function<void()> onPause;
    FTPFile files;

    // English is loaded first because many tests compare LastFailure with English sentences.
    void SetUp() override
    {
        loadLanguage(QLocale::English);
        files.FTPDataInit();
        FtpStopRequest = 0;
        // Replaces the real sleep, so a test costs no waiting time. The pause is stored before
        // onPause runs, so pauses.size() already counts the current pause when the callback looks
        // at it.
        platform::setSleeper([this](std::chrono::milliseconds ms) {
            pauses.push_back(int(ms.count()));
            if (onPause)
                onPause();
        });
    }
    // The sleeper captures this fixture and would point at a destroyed object if it stayed
    // installed. The port goes back to 21, the usual FTP control port.
    void TearDown() override
    {
        platform::setSleeper({});
        FTPFile::SetPort(21);
        FtpStopRequest = 0;
        files.FTPDataInit();
    }
    // Call it before GetFile. A second call in the same test replaces the running server, and the
    // port is set again for it.
    void serve(FtpTestServer::Options o = {})
    {
        o.root = served.path();
        // A password of "pw" becomes "rec", the default password of row(), so a plain serve() and
        // a plain row() fit together. Any other password, such as "p=w", is kept.
        if (o.password == QLatin1String("pw"))
            o.password = QStringLiteral("rec");
        server = std::make_unique<FtpTestServer>(o);
        // A failed ASSERT here returns from serve() only; the test body goes on.
        ASSERT_TRUE(server->start()) << server->error().toStdString();
        // Only after start() is the port read, and GetFile takes it from this setting, not from
        // the row.
        FTPFile::SetPort(server->port());
    }
    // Fills only the four settings a collection needs here. Calling it again for the same number
    // overwrites the row, which the table-driven tests use.
    void row(int r, const QString& vd, const QString& pc, const QString& password = QStringLiteral("rec"))
    {
        // The address is padded with blanks to three places a part, so a successful read also
        // shows that the blanks are taken out before connecting. Failure texts name it as
        // 127.0.0.1.
        FtpSettings.IPAddress[r] = QStringLiteral("127.  0.  0.  1");
        FtpSettings.Password[r] = password;
        FtpSettings.VDDir[r] = vd;
        FtpSettings.PCDir[r] = pc;
    }
    // A language other than Japanese is paired with the United States. Texts and name decoding
    // follow the last call, so it has to come before the GetFile whose result depends on it.
    static void loadLanguage(QLocale::Language language)
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"),
                        QLocale(language, language == QLocale::Japanese ? QLocale::Japan : QLocale::UnitedStates));
    }
    // Hidden and system files are included so that a partial or temporary file left behind shows
    // up as an extra name. A folder that does not exist gives an empty list, so an empty result
    // does not prove that the folder was made.
    QStringList localNames(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

TEST_F(FtpCollectionTest, ReadsEveryFileOfTheRecorderFolderInListingOrder)
{
    // Three sizes, one of only 3 bytes, with different seeds, so that swapped or cut contents
    // would be noticed.
    const QByteArray a = randomBytes(100000, 1), b = randomBytes(3, 2), c = randomBytes(70000, 3);
    put(served.path("a/b/1.ZTF"), a);
    put(served.path("a/b/2.WJF"), b);
    put(served.path("a/b/3.ZTS"), c);
    // Lies one level above the folder asked for; it would be collected if the second part of "a/b"
    // were not entered.
    put(served.path("a/other.ZTF"), "not this");
    serve();
    row(4, QStringLiteral("a/b"), local.path("r4"));
    EXPECT_EQ(files.GetFile(4, false, 0), 1);
    EXPECT_EQ(localNames(local.path("r4")), (QStringList{"1.ZTF", "2.WJF", "3.ZTS"}));
    EXPECT_EQ(testutil::readFile(local.path("r4/1.ZTF")), a);
    EXPECT_EQ(testutil::readFile(local.path("r4/2.WJF")), b);
    EXPECT_EQ(testutil::readFile(local.path("r4/3.ZTS")), c);
    // 100 ms before the listing, then before and after every file.
    EXPECT_EQ(pauses, (std::vector<int>{100, 100, 100, 100, 100, 100, 100}));

    const QStringList log = server->log();
    EXPECT_EQ(log.value(0), "USER anonymous");
    // The log keeps the command without the password.
    EXPECT_EQ(log.value(1), "PASS");
    const QStringList cwd = withCommand(log, "CWD");
    // Other folder changes may come first, so only the last two count. The guard keeps the index
    // passed to mid() from going negative.
    ASSERT_GE(cwd.size(), 2);
    EXPECT_EQ(cwd.mid(cwd.size() - 2), (QStringList{"CWD a", "CWD b"})) << log.join('|').toStdString();
    EXPECT_EQ(withCommand(log, "RETR"), (QStringList{"RETR 1.ZTF", "RETR 2.WJF", "RETR 3.ZTS"}));
    EXPECT_TRUE(log.contains("TYPE I"));
    EXPECT_TRUE(log.contains("LIST"));
    // Data connections are opened by the server towards the client (active mode); the loop below
    // rules out the passive commands and the extended active one.
    EXPECT_TRUE(server->commands().contains("PORT"));
    for (const char* passive : {"PASV", "EPSV", "EPRT"})
        EXPECT_FALSE(server->commands().contains(passive));
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
    // The whole row runs in a single session; a second USER would mean a new login between files.
    EXPECT_EQ(server->commands().count("USER"), 1);
    EXPECT_TRUE(log.indexOf("LIST") < log.indexOf("RETR 1.ZTF"));
}

// A refused file is asked for five times before the row gives up. The file before it stays on
// disk, and c is never requested although it could be read.
TEST_F(FtpCollectionTest, TheFirstFailedFileEndsTheRow)
{
    put(served.path("a"), "A");
    put(served.path("b"), "B");
    put(served.path("c"), "C");
    serve({.refuse = {"b"}});
    row(1, QString(), local.path("r1"));
    EXPECT_EQ(files.GetFile(1, false, 0), 0);
    EXPECT_EQ(localNames(local.path("r1")), QStringList{"a"});
    const QStringList retr = withCommand(server->log(), "RETR");
    EXPECT_EQ(retr, (QStringList{"RETR a", "RETR b", "RETR b", "RETR b", "RETR b", "RETR b"}));
}

// Shows how VDDir is split and entered: blank parts are dropped, an empty path stays in the login
// folder, and a part that is refused ends the row.
TEST_F(FtpCollectionTest, FolderPartsEmptyPartsAndRefusedParts)
{
    put(served.path("a/x.ZTF"), "x");
    QDir(served.path()).mkpath(QStringLiteral("empty"));
    put(served.path("top.ZTF"), "top");
    serve();
    // "/a/" changes only into a.
    row(1, QStringLiteral("/a/"), local.path("r1"));
    EXPECT_EQ(files.GetFile(1, false, 0), 1);
    EXPECT_EQ(localNames(local.path("r1")), QStringList{"x.ZTF"});
    // An empty folder gives 0.
    row(2, QStringLiteral("empty"), local.path("r2"));
    EXPECT_EQ(files.GetFile(2, false, 0), 0);
    // An empty VDDir reads the login folder; the folder entries there end the row.
    row(3, QString(), local.path("r3"));
    // The login folder holds the folders a and empty beside top.ZTF. The row fails and not even
    // top.ZTF is stored.
    EXPECT_EQ(files.GetFile(3, false, 0), 0);
    EXPECT_EQ(localNames(local.path("r3")), QStringList{});
    // A folder the recorder does not have ends the row before any listing: the files of the
    // folder above are never collected in its place.
    server->clearLog();
    // The folder a exists and holds x.ZTF, so stopping the folder change halfway and listing there
    // would collect the wrong file. The log was cleared just before, so the checks for LIST and
    // RETR concern this row alone.
    row(5, QStringLiteral("a/missing"), local.path("r5"));
    EXPECT_EQ(files.GetFile(5, false, 0), 0);
    EXPECT_TRUE(localNames(local.path("r5")).isEmpty());
    EXPECT_FALSE(server->commands().contains("LIST"));
    EXPECT_FALSE(server->commands().contains("RETR"));
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
}

TEST_F(FtpCollectionTest, StopBetweenFilesEndsTheRowAndClosesTheConnection)
{
    put(served.path("1"), "1");
    put(served.path("2"), "2");
    put(served.path("3"), "3");
    serve();
    row(1, QString(), local.path("r1"));
    // The stop arrives while the first file's pause after its transfer runs.
    onPause = [this] {
        // The third pause follows the first transfer, after the ones before the listing and before
        // the file.
        if (pauses.size() == 3)
            FtpStopRequest = -1;
    };
    // A stopped row counts as not read, even though file 1 arrived complete and is kept.
    EXPECT_EQ(files.GetFile(1, false, 0), 0);
    EXPECT_EQ(files.LastFailure, "Stopped");
    EXPECT_EQ(withCommand(server->log(), "RETR"), QStringList{"RETR 1"});
    EXPECT_EQ(localNames(local.path("r1")), QStringList{"1"});
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
}

// The client is released from within GetFile, so after a pause GetFile must not go on using a
// client it held before.
TEST_F(FtpCollectionTest, CloseDuringARowEndsItAndReleasesTheClient)
{
    put(served.path("1"), "1");
    put(served.path("2"), "2");
    serve();
    row(1, QString(), local.path("r1"));
    onPause = [this] {
        // The second pause is the one before the first transfer: the session is open and the
        // listing done.
        if (pauses.size() == 2)
            files.FTPConectClose();
    };
    EXPECT_EQ(files.GetFile(1, false, 0), 0);
    EXPECT_FALSE(files.HasClient());
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
}

// The equals sign has to reach the server unchanged, neither cut off nor taken as a separator.
TEST_F(FtpCollectionTest, PasswordWithEqualsSignLogsIn)
{
    put(served.path("f"), "f");
    serve({.password = QStringLiteral("p=w")});
    row(2, QString(), local.path("r2"), QStringLiteral("p=w"));
    EXPECT_EQ(files.GetFile(2, false, 0), 1);
    EXPECT_EQ(testutil::readFile(local.path("r2/f")), "f");
}

TEST_F(FtpCollectionTest, HostileNamesNeverReachOutsideTheFolder)
{
    testutil::TempDir listingDir;
    // This text is served in place of a real listing, since files with such names could not be
    // created in the served folder as plain entries.
    put(listingDir.path("listing"),
        "-rw-r--r-- 1 o g 5 Jan 02 10:20 ../evil\r\n"
        "-rw-r--r-- 1 o g 5 Jan 02 10:20 sub/x\r\n"
        "-rw-r--r-- 1 o g 5 Jan 02 10:20 a\\b\r\n");
    serve({.listing = listingDir.path("listing")});
    // The target lies one level down so that "../evil" would land in local/in, where the test can
    // look for it without touching anything outside the temporary folder.
    row(1, QString(), local.path("in/r1"));
    // GetFile makes only the last folder of the path, so the parent has to exist; without it the
    // row would fail for that reason and prove nothing about the names.
    QDir().mkpath(local.path("in"));
    EXPECT_EQ(files.GetFile(1, false, 0), 0);
    EXPECT_FALSE(QFileInfo::exists(local.path("in/evil")));
    EXPECT_FALSE(QFileInfo::exists(local.path("evil")));
    EXPECT_TRUE(localNames(local.path("in/r1")).isEmpty());
    EXPECT_TRUE(withCommand(server->log(), "RETR").isEmpty());

    // Each name alone, first in the listing.
    for (const QByteArray& name : {QByteArray("sub/x"), QByteArray("a\\b"), QByteArray(".."), QByteArray(".")}) {
        put(listingDir.path("listing"), "-rw-r--r-- 1 o g 5 Jan 02 10:20 " + name + "\r\n");
        EXPECT_EQ(files.GetFile(1, false, 0), 0) << name.constData();
        EXPECT_TRUE(localNames(local.path("in/r1")).isEmpty());
    }
}

TEST_F(FtpCollectionTest, ASymlinkAtTheTargetIsReplacedNotFollowed)
{
    put(served.path("a.ZTF"), "fresh");
    put(local.path("outside"), "keep me");
    QDir().mkpath(local.path("r1"));
    // Opening the target for writing would follow the link and overwrite "keep me". The link
    // itself has to be replaced by a regular file, which the checks below confirm from both sides.
    ASSERT_TRUE(QFile::link(local.path("outside"), local.path("r1/a.ZTF")));
    serve();
    row(1, QString(), local.path("r1"));
    EXPECT_EQ(files.GetFile(1, false, 0), 1);
    EXPECT_EQ(testutil::readFile(local.path("outside")), "keep me");
    EXPECT_FALSE(QFileInfo(local.path("r1/a.ZTF")).isSymLink());
    EXPECT_EQ(testutil::readFile(local.path("r1/a.ZTF")), "fresh");
}

TEST_F(FtpCollectionTest, RowsThatCannotBeReadFailAtOnce)
{
    put(served.path("a"), "a");
    serve();
    // The default address, blanks and zeros: nothing reaches the network. A blank address is
    // named as nothing, not as its points.
    FtpSettings.PCDir[1] = local.path("r1");
    EXPECT_EQ(files.GetFile(1, false, 0), 0);
    EXPECT_EQ(files.LastFailure, "No valid address is set");
    row(2, QString(), local.path("r2"));
    FtpSettings.IPAddress[2] = QStringLiteral("  0.  0.  0.  0");
    EXPECT_EQ(files.GetFile(2, false, 0), 0);
    EXPECT_EQ(files.LastFailure, "0.0.0.0: No valid address is set");
    // One blank part makes the address invalid. The points stay in the text here because other
    // parts hold digits, giving "127..0.1".
    FtpSettings.IPAddress[2] = QStringLiteral("127.   .  0.  1");
    EXPECT_EQ(files.GetFile(2, false, 0), 0);
    EXPECT_EQ(files.LastFailure, "127..0.1: No valid address is set");
    // The same row now fails in Japanese: the sentence is chosen when the row fails, by the
    // language loaded at that time.
    loadLanguage(QLocale::Japanese);
    EXPECT_EQ(files.GetFile(1, false, 0), 0);
    EXPECT_EQ(files.LastFailure, QStringLiteral("有効なアドレスが設定されていません"));
    loadLanguage(QLocale::English);
    // Must come before the rows below, since the wrong password in row 4 does reach the server.
    EXPECT_TRUE(server->log().isEmpty());
    // A local folder whose parent is missing cannot be made.
    row(3, QString(), local.path("no/such/r3"));
    EXPECT_EQ(files.GetFile(3, false, 0), 0);
    // Checks that missing parents are not created on the way.
    EXPECT_FALSE(QFileInfo::exists(local.path("no")));
    EXPECT_TRUE(withCommand(server->log(), "RETR").isEmpty());
    // A wrong password.
    row(4, QString(), local.path("r4"), QStringLiteral("wrong"));
    EXPECT_EQ(files.GetFile(4, false, 0), 0);
    // Rows 0 and 31 were never filled in; asking for them gives 0 as well.
    EXPECT_EQ(files.GetFile(0, false, 0), 0);
    EXPECT_EQ(files.GetFile(31, false, 0), 0);
}

TEST_F(FtpCollectionTest, ConnectTestAndCurrentFolder)
{
    QDir(served.path()).mkpath(QStringLiteral("d/e"));
    serve();
    row(1, QString(), local.path("r1"));
    // A connection test logs in, asks for the current folder and logs off, without listing or
    // changing folders.
    files.FTPConect(1);
    EXPECT_EQ(server->commands(), (QStringList{"USER", "PASS", "PWD", "QUIT"}));
    // FTPConect has ended its session, so the client is set up by hand and opened again; SetCurDir
    // needs an open session.
    McWinFTP& c = files.Client();
    c.SetRemotePort(server->port());
    c.SetRemoteHost(QStringLiteral("127.0.0.1"));
    c.SetUser(QStringLiteral("anonymous"));
    c.SetPassword(QStringLiteral("rec"));
    c.OpenSession();
    // An absolute folder followed by a relative one: "/d" and then "e" must add up to "/d/e".
    files.SetCurDir(QStringLiteral("/d"));
    files.SetCurDir(QStringLiteral("e"));
    EXPECT_EQ(files.CurDir(), "/d/e");
    files.FTPConectClose();
    EXPECT_FALSE(files.HasClient());
}

TEST_F(FtpCollectionTest, RecorderNamesTravelAsTheirBytesAndLinksAsTheirFiles)
{
    // A recorder folder named in CP932 holding names of three code pages and a link to a file
    // elsewhere (listed with the link's own size, not the 3,003 bytes it names).
    const RecorderFolder recorder(
        served.path(), [](int i, const NamedBytes&) { return randomBytes(1000 + i + 1, quint32(i + 1)); }, 99);
    ASSERT_TRUE(recorder.made);
    // linked refers to the array inside recorder, which lives until the end of the test.
    const QByteArray folder = RecorderFolder::kName, &linked = recorder.linked;
    serve();
    // A Japanese session: CP932 first.
    loadLanguage(QLocale::Japanese);
    row(1, QStringLiteral("/計測/"), local.path("r1"));
    ASSERT_EQ(files.GetFile(1, false, 0), 1) << files.LastFailure.toStdString();
    EXPECT_TRUE(files.LastFailure.isEmpty());

    // Stored under the names as they read (CP932, else CP1252; UTF-8 as it is), byte-identical.
    QStringList expected{QStringLiteral("link.ZTF")};
    // The file at index i was made with 1000 + i + 1 bytes from seed i + 1, so counting from 1 in
    // the same order rebuilds it: the first one has 1,001 bytes from seed 1.
    int seed = 1;
    for (const NamedBytes& n : recorderNames()) {
        expected << n.text;
        EXPECT_EQ(testutil::readFile(local.path("r1/" + n.text)), randomBytes(1000 + seed, quint32(seed))) << n.raw.toHex().constData();
        ++seed;
    }
    EXPECT_EQ(testutil::readFile(local.path("r1/link.ZTF")), linked);
    expected.sort();
    EXPECT_EQ(localNames(local.path("r1")), expected); // no temporaries
    // Nothing may be left beside r1 either, where a temporary file could have been written before
    // being moved into place.
    EXPECT_EQ(localNames(local.path()), QStringList());
    EXPECT_EQ(QDir(local.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"r1"});

    // On the wire: each name's own bytes, once, for CWD, SIZE and RETR.
    const QList<QByteArray> wire = server->rawLog();
    EXPECT_TRUE(wire.contains("CWD " + folder)) << server->log().join('|').toStdString();
    for (const NamedBytes& n : recorderNames()) {
        EXPECT_EQ(wire.count("RETR " + n.raw), 1) << n.raw.toHex().constData();
        EXPECT_TRUE(wire.contains("SIZE " + n.raw)) << n.raw.toHex().constData();
    }
    EXPECT_EQ(wire.count("RETR link.ZTF"), 1);
    // These pairs appear when a single byte is taken for a Latin-1 character and encoded as UTF-8:
    // 0x8C would go out as C2 8C, and 0xE9 as C3 A9.
    for (const QByteArray& line : wire)
        EXPECT_FALSE(line.contains("\xC2\x8C") || line.contains("\xC3\xA9") || line.contains("\xC2\x83"))
            << "a byte sent as two: " << line.toHex().constData();
}

// Listed names that are not UTF-8 read in the session's code page first, the other one only
// where the first cannot read them.
TEST_F(FtpCollectionTest, ListedNamesReadInTheSessionsCodePage)
{
    // DecodeName takes no code page; it depends on the loaded language, so the same bytes are
    // decoded once under each.
    for (const QLocale::Language language : {QLocale::Japanese, QLocale::English}) {
        loadLanguage(language);
        for (const NamedBytes& n : recorderNames())
            EXPECT_EQ(McWinFTP::DecodeName(n.raw), language == QLocale::Japanese ? n.text : n.english)
                << n.raw.toHex().constData();
    }
}

TEST_F(FtpCollectionTest, ARowNotReadSaysWhy)
{
    put(served.path("r1/a.ZTF"), "a");
    QDir().mkpath(served.path("empty"));
    serve({.refuse = {"a.ZTF"}});
    // Each case reuses row 1 with its own local folder. The expected text names what failed
    // (address, folder part, file or local folder) and then the reason; an empty folder has only
    // the reason.
    const struct {
        const char* what;
        QString vd, pc, password;
        QString why; // contained in LastFailure
    } cases[] = {
        {"refused login", "r1", local.path("p1"), "wrong", "127.0.0.1: 530 "},
        {"refused folder", "r1/nope", local.path("p2"), "rec", "nope: 550 "},
        {"refused file", "r1", local.path("p3"), "rec", "a.ZTF: 550 Refused by the test server."},
        {"empty folder", "empty", local.path("p4"), "rec", "The recorder folder holds no files"},
        {"local folder", "r1", local.path("no/such/p5"), "rec", "p5: The local folder cannot be made"},
    };
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    for (const auto& c : cases) {
        row(1, c.vd, c.pc, c.password);
        EXPECT_EQ(files.GetFile(1, false, 0), 0) << c.what;
        // A partial match, because for the login and the folder only the reply code is given here,
        // not the server's whole sentence.
        EXPECT_TRUE(files.LastFailure.contains(c.why)) << c.what << ": " << files.LastFailure.toStdString();
    }
}

// A typed recorder folder is found in the listing whichever code page the recorder names it in
// and whichever session typed it (or picked it in the browser), and is entered by its listed
// bytes. One that matches no entry goes as typed only when the recorders' code page holds every
// character; else the row fails naming it. No "?" ever stands in for a character on the wire.
TEST_F(FtpCollectionTest, TypedFoldersAreEnteredByTheirListedBytesInEitherSession)
{
    // The path is kept as bytes and the folders are made with mkdir and fopen, since a QString
    // path would encode the names again and lose the exact bytes.
    const QByteArray data = QFile::encodeName(served.path()) + "/DATA";
    ASSERT_EQ(::mkdir(data.constData(), 0755), 0);
    // The second name reads differently by code page. CP1252 takes 0xE4 alone as ä and gives März;
    // CP932 joins 0xE4 and the following r into one character and gives M舐z. Both spellings appear
    // as typed folders below.
    const QList<QByteArray> folders{"\x8C\x76\x91\xAA", "M\xE4rz", "\xE7\x82\x89"}; // CP932, CP1252, UTF-8
    for (const QByteArray& f : folders) {
        ASSERT_EQ(::mkdir((data + '/' + f).constData(), 0755), 0);
        FILE* fp = std::fopen((data + '/' + f + "/in.ZTF").constData(), "wb");
        ASSERT_TRUE(fp);
        std::fputs("x", fp);
        std::fclose(fp);
    }
    // Removes the entries by their bytes when the test body ends, before the fixture's own folder
    // goes, including when an ASSERT below returns early. DATA is left behind empty.
    const auto cleanUp = qScopeGuard([&] {
        for (const QByteArray& f : folders) {
            ::unlink((data + '/' + f + "/in.ZTF").constData());
            ::rmdir((data + '/' + f).constData());
        }
    });
    serve();
    const QByteArray none; // the folder is not entered
    // An empty why means that the row is read. Otherwise the row fails and LastFailure begins with
    // it.
    const struct {
        QLocale::Language session;
        QString typed;
        QByteArray entered; // the CWD after DATA, or none
        QString why;        // LastFailure when not entered
    } cases[] = {
        {QLocale::English, QStringLiteral("DATA/計測"), "\x8C\x76\x91\xAA", {}},
        {QLocale::English, QStringLiteral("DATA/Œv‘ª"), "\x8C\x76\x91\xAA", {}}, // as this session lists it
        {QLocale::Japanese, QStringLiteral("DATA/計測"), "\x8C\x76\x91\xAA", {}},
        {QLocale::Japanese, QStringLiteral("DATA/Œv‘ª"), "\x8C\x76\x91\xAA", {}}, // picked in an English session
        {QLocale::Japanese, QStringLiteral("DATA/März"), "M\xE4rz", {}},
        {QLocale::Japanese, QStringLiteral("DATA/M舐z"), "M\xE4rz", {}},
        {QLocale::English, QStringLiteral("DATA/März"), "M\xE4rz", {}},
        {QLocale::English, QStringLiteral("DATA/M舐z"), "M\xE4rz", {}}, // picked in a Japanese session
        {QLocale::English, QStringLiteral("DATA/炉"), "\xE7\x82\x89", {}},
        {QLocale::Japanese, QStringLiteral("DATA/炉"), "\xE7\x82\x89", {}},
        // Listed nowhere: sent only when the code page holds it.
        {QLocale::English, QStringLiteral("DATA/測定"), none,
         QStringLiteral("測定: The name holds characters that the recorder's code page (CP1252) cannot hold")},
        {QLocale::Japanese, QStringLiteral("DATA/Äpfel"), none,
         QStringLiteral("Äpfel: 名前にレコーダーのコードページ (CP932) で表せない文字があります")},
        {QLocale::Japanese, QStringLiteral("DATA/測定"), "\x91\xAA\x92\xE8", QStringLiteral("測定: 550 ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.session == QLocale::Japanese ? " (Japanese)" : " (English)"));
        loadLanguage(c.session);
        server->clearLog();
        // A new local folder for each case, so an in.ZTF from an earlier case cannot pass for this
        // one.
        testutil::TempDir into;
        row(1, c.typed, into.path("r1"));
        const int read = files.GetFile(1, false, 0);
        const QList<QByteArray> wire = server->rawLog();
        // The folders asked for below DATA (each call changes folders from the start again).
        QSet<QByteArray> below;
        // A set, because the same folder may be asked for more than once; the root and DATA are
        // left out as common to the cases.
        for (const QByteArray& line : wire) {
            if (line.startsWith("CWD ") && line != "CWD /" && line != "CWD DATA")
                below << line.mid(4);
            EXPECT_FALSE(line.contains('?')) << line.constData();
        }
        EXPECT_TRUE(wire.contains("CWD DATA"));
        // The last case has both an entered folder and a reason: CP932 holds 測定, so its bytes 91
        // AA 92 E8 are sent, and the recorder answers 550. The two before it fail without a CWD
        // for the folder.
        EXPECT_EQ(below, c.entered.isEmpty() ? QSet<QByteArray>{} : QSet<QByteArray>{c.entered});
        if (c.why.isEmpty()) {
            EXPECT_EQ(read, 1) << files.LastFailure.toStdString();
            EXPECT_EQ(testutil::readFile(into.path("r1/in.ZTF")), "x");
        } else {
            EXPECT_EQ(read, 0);
            EXPECT_TRUE(files.LastFailure.startsWith(c.why)) << files.LastFailure.toStdString();
            EXPECT_TRUE(withCommand(server->log(), "RETR").isEmpty());
        }
        EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT");
    }
    loadLanguage(QLocale::English);
}

// A recorder that ends a transfer as complete with fewer (or more) bytes than it listed is named
// for it, with both counts; the file is not kept and the old copy stays.
TEST_F(FtpCollectionTest, AShortTransferSaysHowManyBytesCameAndHowManyWereListed)
{
    // The server cuts this file in half: 150,000 of the 300,000 listed bytes arrive.
    put(served.path("half/a.ZTF"), randomBytes(300000, 5));
    put(served.path("big/b.ZTF"), randomBytes(1024, 6));
    testutil::TempDir listingDir;
    // The listed size is 2^31, one more than a signed 32-bit integer holds, while the file has
    // 1,024 bytes. A count kept in 32 bits would turn negative in the message.
    put(listingDir.path("listing"), "-rw-r--r-- 1 o g 2147483648 Jan 02 10:20 b.ZTF\r\n");
    put(local.path("r1/a.ZTF"), "old copy");
    {
        serve({.cut = {"a.ZTF"}});
        row(1, QStringLiteral("half"), local.path("r1"));
        for (const QLocale::Language language : {QLocale::English, QLocale::Japanese}) {
            loadLanguage(language);
            EXPECT_EQ(files.GetFile(1, false, 0), 0);
            EXPECT_EQ(files.LastFailure, language == QLocale::English
                                             ? QStringLiteral("a.ZTF: The recorder sent 150,000 bytes; it listed 300,000 bytes")
                                             : QStringLiteral("a.ZTF: レコーダーが送ったのは 150,000 バイトで、一覧のサイズは 300,000 バイトです"));
        }
        // Checked after two failed rows: neither replaced the old copy, and no partial file lies
        // beside it.
        EXPECT_EQ(testutil::readFile(local.path("r1/a.ZTF")), "old copy");
        EXPECT_EQ(localNames(local.path("r1")), QStringList{"a.ZTF"});
    }
    loadLanguage(QLocale::English);
    // Starts a second server in place of the first, this time with the made-up listing and without
    // the cut.
    serve({.listing = listingDir.path("listing")});
    row(2, QStringLiteral("big"), local.path("r2"));
    EXPECT_EQ(files.GetFile(2, false, 0), 0);
    EXPECT_EQ(files.LastFailure, QStringLiteral("b.ZTF: The recorder sent 1,024 bytes; it listed 2,147,483,648 bytes"));
    EXPECT_TRUE(localNames(local.path("r2")).isEmpty());
}
