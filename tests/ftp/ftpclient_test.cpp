/*
 * Runs the FTP client McWinFTP against a test server that can be told to refuse, cut, drop, delay
 * or stay silent, and checks what the client returns, which files it leaves and which commands
 * reached the server. A typical test fills the served folder, calls serve(), then connect(), and
 * only then makes its calls, because connect() needs the running server's port. Failures are read
 * from the client's error callback or LastErrString, traffic from the server's log. One test needs
 * no server: it feeds hand-made results to McWinFTP::ErrorText. The texts come from the loaded
 * language, so a test that switches to Japanese loads English again before it compares English
 * texts.
 */
#include "common/language.h"
#include "ftp/McWinFTP.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "platform/ftp/curlapi.h"
#include "platform/ftp/ftpsession.h"
#include "tests/ftp/ftptestenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace ftptest;
using testutil::FtpTestServer;

namespace {

// Shared set-up for the tests that talk to a server. Members are destroyed in reverse order, so
// the server goes before the folder it serves, and a client declared in a test body goes before
// all of them.
class FtpClientTest : public ::testing::Test {
protected:
    testutil::TempDir served, local;
    // Holds for the whole test; a test that needs another limit declares its own ShortTimeouts,
    // which ends before this one.
    ShortTimeouts timeouts{3000};
    // Held by pointer so that serve() can be called again in one test with other options.
    std::unique_ptr<FtpTestServer> server;
    // Number and text of each reported failure, in order of arrival. It grows over the whole test,
    // so a test that counts errors after an earlier step clears it first.
    std::vector<std::pair<int, QString>> errors;

    // The expected reasons are written in English, and other tests load Japanese, so the language
    // is set before each test.
    void SetUp() override
    {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Returns void because gtest's ASSERT macros need that. Any root in the options is replaced by
    // the served folder, so callers set only the behaviour they want.
    void serve(FtpTestServer::Options o = {})
    {
        o.root = served.path();
        // A server from an earlier call is destroyed here, before the new one starts; its log goes
        // with it.
        server = std::make_unique<FtpTestServer>(o);
        ASSERT_TRUE(server->start()) << server->error().toStdString();
    }
    // Only attempts the login: a refusal shows as hFTP() being 0 and an entry in errors, so the
    // caller checks it. The callback is set before OpenSession() so that a failed login is
    // recorded too. It captures the fixture, which must outlive the client.
    void connect(McWinFTP& c, const QString& password = QStringLiteral("pw"))
    {
        c.FtpError = [this](int e, const QString& s) { errors.emplace_back(e, s); };
        c.SetRemotePort(server->port());
        c.SetRemoteHost(QStringLiteral("127.0.0.1"));
        c.SetUser(QStringLiteral("anonymous"));
        c.SetPassword(password);
        c.OpenSession();
    }
    // Collects the listing of the current folder by stepping the client's one current record until
    // SearchEnd. An empty folder gives an empty list, and the guard stops after 1000 entries so
    // that a search that never ends cannot hang the test.
    QStringList names(McWinFTP& c)
    {
        QStringList out;
        c.FindFile(QStringLiteral("*.*"));
        for (int guard = 0; !c.RemoteFile().SearchEnd && guard < 1000; ++guard) {
            out << c.RemoteFile().FileName;
            c.NextFile();
        }
        return out;
    }
    // Looks for temporary download files in the local folder. QDir leaves hidden files out unless
    // asked, so without the Hidden flag a leftover with a leading dot would go unnoticed.
    QStringList leftovers() const
    {
        return QDir(local.path()).entryList(QStringList{QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(FtpClientTest, ListsAndFetchesByteIdenticalFilesInActiveBinaryMode)
{
    const QByteArray a = randomBytes(300000, 1), b = randomBytes(10, 2), inner = randomBytes(5000, 3);
    put(served.path("a.ZTF"), a);
    put(served.path("b y.txt"), b);
    put(served.path("sub/inner.bin"), inner);
    put(served.path("zero"), {});
    serve();
    McWinFTP c;
    connect(c);
    ASSERT_NE(c.hFTP(), 0);
    EXPECT_EQ(c.CurDir(), "/");
    // The FTP library was opened for the session (a start does not open it).
    EXPECT_TRUE(platform::curlapi::Loaded()) << qPrintable(platform::curlapi::Error());

    // Walks the search by hand instead of through names(), because size, type and date are checked
    // as well. The values are copied out since NextFile() moves the record on.
    c.FindFile(QStringLiteral("*.*"));
    struct Seen {
        QString name;
        qint64 size;
        int type;
    };
    std::vector<Seen> seen;
    for (int guard = 0; !c.RemoteFile().SearchEnd && guard < 100; ++guard) {
        seen.push_back({c.RemoteFile().FileName, c.RemoteFile().FileSize, c.RemoteFile().FileType});
        EXPECT_TRUE(c.RemoteFile().FileDate.isValid());
        c.NextFile();
    }
    // Three files and the folder sub; inner.bin lies inside sub and must not show up at this
    // level.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].name, "a.ZTF");
    EXPECT_EQ(seen[0].size, a.size());
    EXPECT_EQ(seen[1].name, "b y.txt");
    EXPECT_EQ(seen[2].name, "sub");
    // A folder is listed with type 16, a plain file with 0.
    EXPECT_EQ(seen[2].type, 16);
    EXPECT_EQ(seen[0].type, 0);

    EXPECT_EQ(c.GetFile(QStringLiteral("a.ZTF"), local.path("a.ZTF"), false, 0), 1);
    EXPECT_EQ(c.GetFile(QStringLiteral("b y.txt"), local.path("b y.txt"), false, 0), 1);
    EXPECT_EQ(c.GetFile(QStringLiteral("zero"), local.path("zero"), false, 0), 1);
    EXPECT_EQ(testutil::readFile(local.path("a.ZTF")), a);
    EXPECT_EQ(testutil::readFile(local.path("b y.txt")), b);
    // An empty download must still create the file, so its existence is tested rather than its
    // content.
    EXPECT_TRUE(QFileInfo(local.path("zero")).isFile());
    // From here names are relative to sub, which is why the log below shows "RETR inner.bin"
    // without a folder.
    ASSERT_TRUE(c.SetCurDir(QStringLiteral("sub")));
    EXPECT_EQ(c.GetFile(QStringLiteral("inner.bin"), local.path("inner.bin"), false, 0), 1);
    EXPECT_EQ(testutil::readFile(local.path("inner.bin")), inner);
    // Fail-if-exists keeps the local file.
    EXPECT_EQ(c.GetFile(QStringLiteral("inner.bin"), local.path("inner.bin"), true, 0), 0);
    // Closed before the log is read, so that the final QUIT is in it.
    c.CloseSession();
    EXPECT_EQ(c.hFTP(), 0);
    EXPECT_TRUE(leftovers().isEmpty());

    // log() has the commands with their arguments, commands() just the verbs. The password is not
    // part of the logged PASS line. value() gives an empty text for a missing entry, so a short
    // log fails the comparison instead of stopping the program.
    const QStringList log = server->log();
    const QStringList cmds = server->commands();
    EXPECT_EQ(log.value(0), "USER anonymous");
    EXPECT_EQ(log.value(1), "PASS");
    EXPECT_EQ(cmds.count("USER"), 1) << log.join('|').toStdString(); // one control connection
    EXPECT_TRUE(cmds.contains("PORT"));
    EXPECT_FALSE(cmds.contains("PASV") || cmds.contains("EPSV") || cmds.contains("EPRT")) << log.join('|').toStdString();
    EXPECT_TRUE(log.contains("TYPE I"));
    EXPECT_TRUE(cmds.contains("LIST"));
    EXPECT_TRUE(withCommand(log, "LIST").filter("*").isEmpty()); // a plain LIST, never "LIST *.*"
    // The exact list also proves that the fail-if-exists call sent nothing: inner.bin was asked
    // for twice but appears once.
    EXPECT_EQ(withCommand(log, "RETR"),
              (QStringList{"RETR a.ZTF", "RETR b y.txt", "RETR zero", "RETR inner.bin"}));
    EXPECT_EQ(cmds.last(), "QUIT");
}

// Covers the defaults and the null user text before any connection, then a wrong password, a
// repeated login and passive mode with the same client object.
TEST_F(FtpClientTest, LoginRulesAndNullTexts)
{
    serve();
    McWinFTP c;
    // A null text is remembered as null, yet reads back equal to an empty one.
    c.SetUser(QString());
    EXPECT_TRUE(c.IsUserNull());
    EXPECT_EQ(c.User(), "");
    c.SetPassiveFlag(true);
    EXPECT_TRUE(c.PassiveFlag());
    c.SetPassiveFlag(false);
    EXPECT_FALSE(c.PassiveFlag());
    // Read before connect() replaces the port with the test server's.
    EXPECT_EQ(c.RemotePort(), 21);
    EXPECT_EQ(c.ClassName(), "McWinFTP Class Module");
    EXPECT_EQ(c.Version(), "0.9 b");

    // The anonymous password is checked, as a recorder does.
    connect(c, QStringLiteral("wrong"));
    EXPECT_EQ(c.hFTP(), 0);
    ASSERT_FALSE(errors.empty());
    connect(c, QStringLiteral("pw"));
    EXPECT_NE(c.hFTP(), 0);
    // A second OpenSession closes the first connection before the next login.
    c.OpenSession();
    EXPECT_NE(c.hFTP(), 0);
    c.CloseSession();
    const QStringList cmds = server->commands();
    // One USER each for the wrong password, the right one and the second OpenSession(). QUIT is
    // only bounded from below: reopening and CloseSession() account for two, and the refused login
    // may add another.
    EXPECT_EQ(cmds.count("USER"), 3);
    EXPECT_GE(cmds.count("QUIT"), 2) << server->log().join('|').toStdString();

    // Passive mode only when asked: PASV, never EPSV.
    server->clearLog();
    c.SetPassiveFlag(true);
    connect(c);
    // The served folder is empty, but listing it still needs a data connection, and that is what
    // makes the client send PASV.
    EXPECT_EQ(names(c).size(), 0);
    c.CloseSession();
    EXPECT_TRUE(server->commands().contains("PASV"));
    EXPECT_FALSE(server->commands().contains("EPSV"));
    EXPECT_FALSE(server->commands().contains("PORT"));
}

TEST_F(FtpClientTest, RefusedDownloadIsTriedFiveTimesAndKeepsTheOldFile)
{
    put(served.path("bad.ZTF"), "server copy");
    put(local.path("bad.ZTF"), "old local copy");
    serve({.refuse = {"bad.ZTF"}});
    McWinFTP c;
    connect(c);
    EXPECT_EQ(c.GetFile(QStringLiteral("bad.ZTF"), local.path("bad.ZTF"), false, 0), 0);
    // Five attempts reach the server, yet the caller is told once, after the last of them. The old
    // local file must survive all five.
    EXPECT_EQ(withCommand(server->log(), "RETR").size(), 5);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, 550);
    EXPECT_EQ(errors[0].second, "550 Refused by the test server.");
    EXPECT_EQ(testutil::readFile(local.path("bad.ZTF")), "old local copy");
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(FtpClientTest, CutTransferKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    put(served.path("cut.ZTF"), randomBytes(200000, 7));
    put(local.path("cut.ZTF"), "old");
    serve({.cut = {"cut.ZTF"}});
    McWinFTP c;
    connect(c);
    // The listing supplies the raw name and the size of 200,000 bytes that GetFileRaw() gets
    // below; the server then sends less than that.
    c.FindFile(QStringLiteral("*.*"));
    ASSERT_FALSE(c.RemoteFile().SearchEnd);
    EXPECT_EQ(c.GetFileRaw(c.RemoteFile().RawName, local.path("cut.ZTF"), false, 0, c.RemoteFile().FileSize), 0);
    EXPECT_EQ(testutil::readFile(local.path("cut.ZTF")), "old");
    EXPECT_TRUE(leftovers().isEmpty());
    // Only a refusal is tried again.
    EXPECT_EQ(withCommand(server->log(), "RETR").size(), 1);
}

TEST_F(FtpClientTest, SparseFilesOverFourGigabytesListWithTheirSize)
{
    // The sizes are chosen to break 32-bit counting: 4294967296 is 2 to the power 32 and would
    // become 0, while 3000000000 is above 2147483647 and would turn negative as a signed value.
    // resize() sets the length without writing the data.
    for (const auto& [name, size] : {std::pair{"four.ZTF", 4294967296LL}, std::pair{"three.ZTF", 3000000000LL}}) {
        QFile f(served.path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    serve();
    McWinFTP c;
    connect(c);
    c.FindFile(QStringLiteral("*.*"));
    ASSERT_FALSE(c.RemoteFile().SearchEnd);
    EXPECT_EQ(c.RemoteFile().FileName, "four.ZTF");
    EXPECT_EQ(c.RemoteFile().FileSize, 4294967296LL);
    c.NextFile();
    EXPECT_EQ(c.RemoteFile().FileSize, 3000000000LL);
    c.NextFile();
    EXPECT_TRUE(c.RemoteFile().SearchEnd);
    // After the end the record stays ended.
    c.NextFile();
    EXPECT_TRUE(c.RemoteFile().SearchEnd);
}

TEST_F(FtpClientTest, EmptyFolderEndsTheSearchWithoutAnError)
{
    QDir(served.path()).mkpath(QStringLiteral("empty"));
    serve();
    McWinFTP c;
    connect(c);
    ASSERT_TRUE(c.SetCurDir(QStringLiteral("empty")));
    c.FindFile(QStringLiteral("*.*"));
    // At the end of a search the record is blank: no name, size 0, no valid date, type 0. A failed
    // listing also sets SearchEnd, so the empty error list is what tells an empty folder from a
    // failure.
    const FtpRemoteRecord& r = c.RemoteFile();
    EXPECT_TRUE(r.SearchEnd);
    EXPECT_EQ(r.FileName, "");
    EXPECT_EQ(r.FileSize, 0);
    EXPECT_FALSE(r.FileDate.isValid());
    EXPECT_EQ(r.FileType, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FtpClientTest, CurrentFolderRules)
{
    QDir(served.path()).mkpath(QStringLiteral("x/y"));
    serve();
    McWinFTP c;
    connect(c);
    // The steps run in one session, so each starts where the one before ended. A backslash counts
    // as a slash, and a leading slash does not mean the root: "/y" from "/x" leads to "/x/y".
    // Going up from the root succeeds and stays there. A lone "/", an empty text and an unknown
    // folder fail and leave the current folder as it was.
    const struct {
        const char* let;
        bool ok;
        const char* after;
    } steps[] = {
        {"/x", true, "/x"},   {"../", true, "/"},  {"\\x", true, "/x"}, {"y", true, "/x/y"},
        {"..", true, "/x"},   {"/", false, "/x"},  {"nothere", false, "/x"}, {"/y", true, "/x/y"},
        {"../..", true, "/"}, {"..", true, "/"},   {"", false, "/"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(c.SetCurDir(QString::fromLatin1(s.let)), s.ok) << s.let;
        EXPECT_EQ(c.CurDir(), s.after) << s.let;
    }
    // The steps end at the root, so "x" resolves again. The listing shows that the server really
    // is in that folder and not just the client's own record of it.
    ASSERT_TRUE(c.SetCurDir(QStringLiteral("x")));
    EXPECT_EQ(names(c), QStringList{"y"});
}

TEST_F(FtpClientTest, InvalidAddressesFailWithoutTraffic)
{
    // The server runs although no login should reach it: its empty log at the end is the proof
    // that bad addresses are rejected before any connection is made.
    serve();
    for (const char* address : {"   .   .   .   ", "0.0.0.0", "1.2.3", "300.1.1.1", "bad host"}) {
        // A fresh client and a cleared list for each address, so that exactly one error belongs to
        // it.
        McWinFTP c;
        errors.clear();
        c.FtpError = [this](int e, const QString& s) { errors.emplace_back(e, s); };
        c.SetRemotePort(server->port());
        c.SetRemoteHost(QString::fromLatin1(address));
        c.SetUser(QStringLiteral("anonymous"));
        c.OpenSession();
        EXPECT_EQ(c.hFTP(), 0) << address;
        ASSERT_EQ(errors.size(), 1u) << address;
        EXPECT_EQ(errors[0].first, 12007);
        EXPECT_EQ(errors[0].second, "No valid address is set") << address;
    }
    EXPECT_TRUE(server->log().isEmpty());
}

// Every failure says why in the user's language: the server's reply when it gave one (whatever
// libcurl made of it), else what happened.
TEST(FtpReasons, TheServersReplyElseATextInTheUsersLanguage)
{
    using platform::ftp::Status;
    // One result as the transfer layer would report it, with the text expected in both languages.
    struct Case {
        const char* what;
        Status status;
        int curlCode, replyCode, osErrno;
        QByteArray reply;
        QString english, japanese; // empty: the reply itself
        // The default of -1 stands for sizes that are not known; the reason then cannot quote byte
        // counts.
        qint64 received = -1, expected = -1;
        bool serverEndedData = false;
    };
    // A 4xx or 5xx reply is quoted as it came, even where the status says timeout, but a
    // deliberate stop says "Stopped" despite its 426. Replies such as 150 or 226 explain no
    // failure, so a text is used instead. For a short transfer that text gives both byte counts if
    // they are known and the server ended the data itself, by a 226 or by serverEndedData. With
    // 150,000 of 300,000 bytes after a mere 150 reply, the connection "broke off".
    const Case cases[] = {
        {"no address", Status::NoAddress, 0, 0, 0, {}, "No valid address is set", "有効なアドレスが設定されていません"},
        {"a name that does not resolve", Status::Resolve, 6, 0, 0, {}, "The server name could not be resolved.",
         "サーバー名を解決できませんでした。"},
        {"a closed port", Status::Connect, 7, 0, ECONNREFUSED, {}, "The recorder refused the connection",
         "レコーダーが接続を拒否しました"},
        {"no route", Status::Connect, 7, 0, EHOSTUNREACH, {}, "The recorder cannot be reached",
         "レコーダーに到達できません"},
        {"a network that is down", Status::Connect, 7, 0, ENETUNREACH, {}, "The recorder cannot be reached",
         "レコーダーに到達できません"},
        {"no answer", Status::Timeout, 28, 0, 0, {}, "The recorder did not answer in time",
         "レコーダーが時間内に応答しませんでした"},
        {"no answer after a positive reply", Status::Timeout, 28, 150, 0, "150 Opening data connection.",
         "The recorder did not answer in time", "レコーダーが時間内に応答しませんでした"},
        {"a 421 greeting (a timeout to libcurl)", Status::Timeout, 28, 421, 0, "421 Service not available", {}, {}},
        {"a refused login", Status::Login, 67, 530, 0, "530 Login incorrect.", {}, {}},
        {"a refused file", Status::Refused, 78, 550, 0, "550 No such file.", {}, {}},
        {"a transfer cut off with 426", Status::Short, 18, 426, 0, "426 Connection closed; transfer aborted.", {}, {}},
        {"a transfer cut off after 226", Status::Short, 18, 226, 0, "226 Transfer complete.", "The connection broke off",
         "接続が途中で切れました"},
        {"a transfer ended as complete short of its size", Status::Short, 18, 226, 0, "226 Transfer complete.",
         "The recorder sent 150,000 bytes; it listed 300,000 bytes",
         "レコーダーが送ったのは 150,000 バイトで、一覧のサイズは 300,000 バイトです", 150000, 300000},
        {"a transfer ended as complete past its size", Status::Short, 0, 226, 0, "226 Transfer complete.",
         "The recorder sent 2,048 bytes; it listed 1,024 bytes", "レコーダーが送ったのは 2,048 バイトで、一覧のサイズは 1,024 バイトです",
         2048, 1024},
        {"a connection dropped half way", Status::Short, 18, 150, 0, "150 File status okay.", "The connection broke off",
         "接続が途中で切れました", 150000, 300000},
        {"data ended early by a server that still answers", Status::Short, 18, 150, 0, "150 File status okay.",
         "The recorder sent 150,000 bytes; it listed 300,000 bytes",
         "レコーダーが送ったのは 150,000 バイトで、一覧のサイズは 300,000 バイトです", 150000, 300000, true},
        {"a connection lost", Status::Other, 56, 125, 0, "125 Data connection already open.", "The connection broke off",
         "接続が途中で切れました"},
        {"a stop with a reply", Status::Aborted, 42, 426, 0, "426 Transfer aborted.", "Stopped", "中止しました"},
        {"anything else", Status::Other, 8, 0, 0, {}, "The transfer failed.", "転送できませんでした。"},
    };
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Japanese, QLocale::Japan)}) {
        TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), locale);
        const bool japanese = locale.language() == QLocale::Japanese;
        for (const Case& c : cases) {
            platform::ftp::Result r;
            r.status = c.status;
            r.curlCode = c.curlCode;
            r.replyCode = c.replyCode;
            r.reply = c.reply;
            r.osErrno = c.osErrno;
            r.received = c.received;
            r.expected = c.expected;
            r.serverEndedData = c.serverEndedData;
            // An empty expectation means that the server's reply is shown untranslated, in either
            // language.
            const QString want = (japanese ? c.japanese : c.english).isEmpty() ? QString::fromLatin1(c.reply)
                                                                               : (japanese ? c.japanese : c.english);
            int e = 0;
            EXPECT_EQ(McWinFTP::ErrorText(r, &e), want) << c.what;
        }
        // A local file that cannot be written: the system's reason.
        platform::ftp::Result local;
        // The expected text is built from strerror(), since it depends on the system and not on
        // the language files. The null pointer shows that the number is optional.
        local.status = Status::LocalFile;
        local.osErrno = ENOSPC;
        EXPECT_EQ(McWinFTP::ErrorText(local, nullptr), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        // A connection that failed before the login says so.
        platform::ftp::Result other;
        // The third argument is the number of a language text that takes the place of the general
        // "transfer failed" one, so the caller can name the step that failed.
        other.status = Status::Other;
        EXPECT_EQ(McWinFTP::ErrorText(other, nullptr, 569), Common::GetLangText(569));
    }
    // The loaded language outlasts this test, so English is put back.
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    platform::ftp::Result r;
    r.status = platform::ftp::Status::Refused;
    r.replyCode = 550;
    r.reply = "550 No such file.";
    // The error number is the server's reply code where the server gave the reason.
    int e = 0;
    McWinFTP::ErrorText(r, &e);
    EXPECT_EQ(e, 550);
    // The 550 and its text are still in r, but a missing address takes precedence and gives 12007.
    r.status = platform::ftp::Status::NoAddress;
    McWinFTP::ErrorText(r, &e);
    EXPECT_EQ(e, 12007);
}

// Servers that fail on purpose: the reason is the server's reply where it gave one, and a
// session still connected after a failed transfer is logged off with QUIT at once.
TEST_F(FtpClientTest, ServerFaultsAreToldAndTheSessionLogsOff)
{
    put(served.path("a.ZTF"), randomBytes(100000, 11));
    put(local.path("a.ZTF"), "old local copy");
    // Each row names the first step expected to fail. A non-empty connectReason or listReason ends
    // the row there, and only rows with both empty go on to the download.
    const struct {
        const char* what;
        FtpTestServer::Options options;
        const char* connectReason; // empty: the login works
        const char* listReason;
        const char* getReason;
        bool quitAfterGet;
    } cases[] = {
        {"421 greeting", {.greeting = "421 Service not available"}, "421 Service not available", "", "", false},
        {"450 listing", {.listReply = "450 Listing not available."}, "", "450 Listing not available.", "", false},
        {"426 half way", {.abort = {"a.ZTF"}}, "", "", "426 Connection closed; transfer aborted.", true},
        {"426 before the data", {.abortEarly = {"a.ZTF"}}, "", "", "426 Connection closed; transfer aborted.", true},
        {"cut short", {.cut = {"a.ZTF"}}, "", "", "The recorder sent 50,000 bytes; it listed 100,000 bytes", true},
        {"connection dropped", {.drop = {"a.ZTF"}}, "", "", "The connection broke off", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Replaces the server of the previous row, so the log checked below holds this row's
        // commands only.
        serve(k.options);
        McWinFTP c;
        errors.clear();
        connect(c);
        // Tests the first character, which is the terminating zero for an empty text.
        if (*k.connectReason) {
            EXPECT_EQ(c.hFTP(), 0);
            EXPECT_EQ(c.LastErrString, k.connectReason);
            continue;
        }
        ASSERT_NE(c.hFTP(), 0);
        c.FindFile(QStringLiteral("*.*"));
        if (*k.listReason) {
            EXPECT_TRUE(c.RemoteFile().SearchEnd);
            EXPECT_EQ(c.LastErrString, k.listReason);
            continue;
        }
        ASSERT_FALSE(c.RemoteFile().SearchEnd);
        // 100000 is the true size of the file, passed as the listed one. The server in the "cut
        // short" row sends half, hence "50,000 bytes; it listed 100,000 bytes".
        EXPECT_EQ(c.GetFileRaw("a.ZTF", local.path("a.ZTF"), false, 0, 100000), 0);
        EXPECT_EQ(c.LastErrString, k.getReason);
        EXPECT_EQ(testutil::readFile(local.path("a.ZTF")), "old local copy");
        EXPECT_TRUE(leftovers().isEmpty());
        // Before the client closes anything itself.
        if (k.quitAfterGet) {
            const QStringList got = server->commandsEndingWith("QUIT");
            EXPECT_EQ(got.last(), "QUIT") << got.join('|').toStdString();
            // A transfer cut short is not asked for again: only a refusal is.
            EXPECT_EQ(got.count(QStringLiteral("RETR")), 1) << got.join('|').toStdString();
        }
    }
}

TEST_F(FtpClientTest, ClosedPortAndSilentServerFailWithinTheTimeouts)
{
    // Comes on top of the fixture's 3000, because this test really waits for a timeout.
    ShortTimeouts quick(1000);
    // A port nobody listens on.
    int closedPort = 0;
    {
        // Starting a server and letting it go out of scope yields a port number that was free a
        // moment ago and has no listener now.
        FtpTestServer probe({.root = served.path()});
        ASSERT_TRUE(probe.start());
        closedPort = probe.port();
    }
    McWinFTP c;
    c.SetRemoteHost(QStringLiteral("127.0.0.1"));
    c.SetRemotePort(closedPort);
    c.SetUser(QStringLiteral("anonymous"));
    c.OpenSession();
    EXPECT_EQ(c.hFTP(), 0);

    // The same client is used again; connect() points it at the silent server. Its callback was
    // not set for the closed port, so errors holds entries from this attempt only.
    serve({.silent = true});
    // Started after serve(), so that only the login attempt is measured.
    QElapsedTimer t;
    t.start();
    connect(c);
    EXPECT_EQ(c.hFTP(), 0);
    EXPECT_LT(t.elapsed(), 6000);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().first, 12002);
}

TEST_F(FtpClientTest, EventsRunDuringATransferAndASecondCallIsRefused)
{
    // 20 << 20 is 20,971,520 bytes, enough for the transfer to be still running when the timers
    // fire.
    put(served.path("big.bin"), randomBytes(20 << 20, 9));
    serve();
    McWinFTP c;
    connect(c);
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(5);
    // Starts at -1, so the 0 expected below proves both that the second call ran and that it was
    // refused.
    int second = -1;
    // Fires from inside the GetFile() call below, which handles events while it waits. The refused
    // call must not create its local file either.
    QTimer::singleShot(1, [&] { second = c.GetFile(QStringLiteral("big.bin"), local.path("other.bin"), false, 0); });
    EXPECT_EQ(c.GetFile(QStringLiteral("big.bin"), local.path("big.bin"), false, 0), 1);
    heartbeat.stop();
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(QFileInfo::exists(local.path("other.bin")));
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(QFileInfo(local.path("big.bin")).size(), 20 << 20);
}

TEST_F(FtpClientTest, DeletingTheClientDuringACallAbortsIt)
{
    // With a silent server and a long timeout, a return within 4 seconds can only come from the
    // deletion at 200 ms and not from the timeout.
    ShortTimeouts slow(8000);
    serve({.silent = true});
    auto c = std::make_unique<McWinFTP>();
    c->SetRemotePort(server->port());
    c->SetRemoteHost(QStringLiteral("127.0.0.1"));
    c->SetUser(QStringLiteral("anonymous"));
    QTimer::singleShot(200, [&] { c.reset(); });
    QElapsedTimer t;
    t.start();
    // The timer empties c while OpenSession() is still on the stack, so the call goes through a
    // plain pointer taken beforehand. The pointer dangles afterwards and must not be used again.
    McWinFTP* raw = c.get();
    raw->OpenSession(); // returns without touching the deleted client
    EXPECT_EQ(c, nullptr);
    EXPECT_LT(t.elapsed(), 4000);
}

TEST_F(FtpClientTest, UploadRenameDeleteAndFolders)
{
    put(local.path("up.txt"), "uploaded");
    serve();
    McWinFTP c;
    connect(c);
    EXPECT_EQ(c.PutFile(local.path("up.txt"), QStringLiteral("up.txt"), 0), 1);
    EXPECT_EQ(testutil::readFile(served.path("up.txt")), "uploaded");
    EXPECT_EQ(c.CreateDir(QStringLiteral("made")), 1);
    EXPECT_TRUE(QFileInfo(served.path("made")).isDir());
    ASSERT_TRUE(c.SetCurDir(QStringLiteral("made")));
    // Made inside the new folder, so the upload must follow the current folder; the checks below
    // look under made/.
    EXPECT_EQ(c.PutFile(local.path("up.txt"), QStringLiteral("in.txt"), 0), 1);
    EXPECT_EQ(c.RenameFile(QStringLiteral("in.txt"), QStringLiteral("renamed.txt")), 1);
    EXPECT_TRUE(QFileInfo::exists(served.path("made/renamed.txt")));
    EXPECT_EQ(c.DeleteFile(QStringLiteral("renamed.txt")), 1);
    EXPECT_FALSE(QFileInfo::exists(served.path("made/renamed.txt")));
    // Deleting the same name again has to be reported as a failure.
    EXPECT_EQ(c.DeleteFile(QStringLiteral("renamed.txt")), 0);
    // "made" is relative to its parent, so the client steps out first. The folder is empty by now.
    EXPECT_TRUE(c.SetCurDir(QStringLiteral("..")));
    EXPECT_EQ(c.RemoveDir(QStringLiteral("made")), 1);
    EXPECT_FALSE(QFileInfo::exists(served.path("made")));
    // Names that would change the request are refused before anything is sent.
    server->clearLog();
    // The line break would end the DELE command early and make the rest a second command that
    // deletes up.txt.
    EXPECT_EQ(c.DeleteFile(QStringLiteral("a\r\nDELE up.txt")), 0);
    EXPECT_TRUE(QFileInfo::exists(served.path("up.txt")));
    // Here the local name is the bad one: ".." is a folder, and the call fails before a RETR is
    // sent.
    EXPECT_EQ(c.GetFile(QStringLiteral("up.txt"), local.path(".."), false, 0), 0);
    EXPECT_TRUE(server->log().isEmpty());
}

// A typed name goes to the recorder only when its code page holds every character: a "?" in its
// place would name another file or folder (or log in with another password). The call fails
// with the reason and nothing of it is sent.
TEST_F(FtpClientTest, TypedNamesTheCodePageCannotHoldAreNeverSent)
{
    put(served.path("up.txt"), "up");
    QDir(served.path()).mkpath(QStringLiteral("d"));
    put(local.path("up.txt"), "uploaded");
    serve();
    const QString english = QStringLiteral("The name holds characters that the recorder's code page (CP1252) cannot hold");
    McWinFTP c;
    connect(c);
    ASSERT_NE(c.hFTP(), 0);
    // Drops the login's commands, so that an empty log below means none of the seven calls sent
    // anything.
    server->clearLog();
    errors.clear();
    const QString name = QStringLiteral("測定");
    EXPECT_FALSE(c.SetCurDir(name));
    EXPECT_EQ(c.GetFile(name, local.path("x"), false, 0), 0);
    EXPECT_EQ(c.PutFile(local.path("up.txt"), name, 0), 0);
    EXPECT_EQ(c.DeleteFile(name), 0);
    EXPECT_EQ(c.CreateDir(name), 0);
    EXPECT_EQ(c.RemoveDir(name), 0);
    // Only the new name is unusable, yet the first half of the rename must not go out either.
    EXPECT_EQ(c.RenameFile(QStringLiteral("up.txt"), name), 0);
    // Seven calls, one error each.
    ASSERT_EQ(errors.size(), 7u);
    for (const auto& [number, text] : errors)
        EXPECT_EQ(text, english);
    EXPECT_TRUE(server->log().isEmpty()) << server->log().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(served.path("up.txt")));
    // In a Japanese session the same name goes as its CP932 bytes; "März" cannot.
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::Japanese, QLocale::Japan));
    errors.clear();
    // The session opened under English is still in use: the code page follows the language loaded
    // at the time of the call, not at login.
    EXPECT_EQ(c.CreateDir(name), 1);
    // Compared as raw bytes, two for each of the two characters.
    EXPECT_TRUE(server->rawLog().contains("MKD \x91\xAA\x92\xE8"));
    // CP932 has no "ä".
    EXPECT_FALSE(c.SetCurDir(QStringLiteral("März")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, QStringLiteral("名前にレコーダーのコードページ (CP932) で表せない文字があります"));
    c.CloseSession();
    // A login the code page cannot hold is not tried.
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    server->clearLog();
    errors.clear();
    connect(c, QStringLiteral("パス"));
    EXPECT_EQ(c.hFTP(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second,
              QStringLiteral("The user name or password holds characters that the recorder's code page (CP1252) cannot hold"));
    EXPECT_TRUE(server->log().isEmpty());
    // A question mark would mean that a character was replaced on its way out.
    for (const QByteArray& line : server->rawLog())
        EXPECT_FALSE(line.contains('?')) << line.constData();
}

TEST_F(FtpClientTest, ATricklingTransferFailsAsStalledAndKeepsTheOldFile)
{
    TrMdiForm::Load(testutil::sourceDir() + QStringLiteral("/lang"), QLocale(QLocale::English, QLocale::UnitedStates));
    put(served.path("slow.ZTF"), randomBytes(50000, 3));
    const QByteArray fast = randomBytes(400000, 4);
    put(served.path("fast.ZTF"), fast);
    put(local.path("slow.ZTF"), "old local copy");
    // At 100 bytes a second the 50,000 bytes would take over eight minutes, so the test ends in
    // time only if the stall rule stops it.
    serve({.trickle = {"slow.ZTF"}, .rate = 100});
    // The rule with a window of 2 s: a trickle of about 100 bytes a second stays under 1 KB/s.
    platform::ftp::Timeouts t = platform::ftp::timeouts();
    t.stallWindowMs = 2000;
    // The expected message says "under 1 KB/s", so the test depends on this floor being 1024.
    ASSERT_EQ(t.stallFloorBytesPerSecond, 1024); // the floor as shipped
    platform::ftp::setTimeouts(t);
    McWinFTP c;
    connect(c);
    EXPECT_EQ(c.GetFile(QStringLiteral("slow.ZTF"), local.path("slow.ZTF"), false, 0), 0);
    ASSERT_EQ(errors.size(), 1u);
    // The same number as for a server that never answers; the text tells the two apart.
    EXPECT_EQ(errors[0].first, 12002);
    EXPECT_EQ(errors[0].second, "Transfer stalled (under 1 KB/s over 2 s)");
    EXPECT_EQ(testutil::readFile(local.path("slow.ZTF")), "old local copy");
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(withCommand(server->log(), "RETR").size(), 1); // a stall is not tried again
    EXPECT_EQ(server->commandsEndingWith("QUIT").last(), "QUIT"); // logged off at once
    // A file that moves at full speed from the same server arrives whole.
    connect(c);
    EXPECT_EQ(c.GetFile(QStringLiteral("fast.ZTF"), local.path("fast.ZTF"), false, 0), 1);
    EXPECT_EQ(testutil::readFile(local.path("fast.ZTF")), fast);
}

