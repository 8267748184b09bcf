#pragma once
// One FTP control connection over libcurl: log in, check a folder, list it, fetch a file into
// an open file, send a file, and run a one-line command (DELE, RNFR/RNTO, MKD, RMD) in a folder.
// Each call works on a thread of its own while the caller's thread keeps serving its events;
// the call returns when the work is done. Not here: the recorder rules (retries, record, error
// texts), which belong to the program's FTP client.
//
// Logins cross the network in clear, as the recorders need: no TLS is attempted. Proxies from
// the environment are never used. User and password go to libcurl as options, never in a URL,
// and nothing of the conversation is logged.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace platform::ftp {

enum class Status {
    Ok,
    Refused,     // the server answered the request with an error reply
    Resolve,     // the server name could not be resolved
    Connect,     // no connection (closed port, unreachable)
    Login,       // user or password refused
    Timeout,     // connect, reply or transfer too slow
    Aborted,     // stopped by abort() or by the session being deleted
    Busy,        // a call of this session is still running
    BadInput,    // a name or address that may not reach the server
    LocalFile,   // writing or reading the local file failed
    Short,       // the transfer ended before the size the server gave
    Stalled,     // the transfer's average over the stall window fell below the floor
    NoAddress,   // no address to connect to (blank, 0.0.0.0, not an address at all)
    Other,
};

struct Result {
    Status status = Status::Other;
    int curlCode = 0;
    int replyCode = 0;   // the server's last reply code
    QByteArray reply;    // the server's last reply line (never a line we sent)
    int osErrno = 0;     // the system's error number: of the connect, or of the local file (LocalFile)
    // A download's bytes: those that arrived and those the server gave for the file (the size
    // the caller expected, else the server's own; -1 when unknown).
    qint64 received = -1;
    qint64 expected = -1;
    // A download that ended early while the server still answered on the control connection:
    // the server ended the data, the connection did not break.
    bool serverEndedData = false;
    bool ok() const { return status == Status::Ok; }
};

// Timeouts of every session. Defaults bound a silent or trickling recorder: 15 s to connect or
// accept the data connection, 30 s for a reply, and a transfer whose average over its last 30 s
// falls below 1 KB/s (no working recorder link goes that slow) fails as stalled.
struct Timeouts {
    int connectMs = 15000;
    int replyMs = 30000;
    int stallWindowMs = 30000;
    qint64 stallFloorBytesPerSecond = 1024;
};
void setTimeouts(const Timeouts& t);
Timeouts timeouts();

// Checks a dotted IPv4 address as the recorder list holds it ("192.168.  1. 10", parts may carry
// blanks and leading zeros) and gives it as plain decimal parts ("192.168.1.10"). Blank parts,
// parts over 255, more or fewer than four parts and 0.0.0.0 give nullopt. A text with letters is
// taken as a host name and checked for host-name characters only.
std::optional<QByteArray> normaliseHost(const QString& host);

class Session {
public:
    Session();
    ~Session(); // aborts a running call; the connection is closed (QUIT) once that call ends
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Server and login for the next connection. A null user leaves the login to libcurl's
    // anonymous default; callers name their user.
    void setServer(const QByteArray& host, int port, const std::optional<QByteArray>& user,
                   const std::optional<QByteArray>& password, bool passive);

    // Logs in and reads the folder the server starts in.
    Result connect();
    // The folder the server started in (PWD after login), empty before connect().
    QByteArray entryPath() const;
    // Changes into `path` (folders below the start folder) when the server accepts it.
    Result checkFolder(const std::vector<QByteArray>& path);
    // LIST of the folder, at most `limit` bytes.
    Result list(const std::vector<QByteArray>& path, QByteArray& out, qint64 limit = 64 << 20);
    // RETR of `name` in `path` into the open file descriptor; `expectedSize` (-1 unknown) must match.
    // Names are bytes: each byte of a name or folder reaches the server as it is (SIZE, RETR, CWD).
    Result retrieve(const std::vector<QByteArray>& path, const QByteArray& name, int fd, bool ascii,
                    qint64 expectedSize = -1);
    // STOR of the open file descriptor as `name` in `path`.
    Result store(const std::vector<QByteArray>& path, const QByteArray& name, int fd, bool ascii);
    // Commands sent one after another in `path`, e.g. {"DELE x"} or {"RNFR a", "RNTO b"}.
    Result command(const std::vector<QByteArray>& path, const std::vector<QByteArray>& commands);
    // Sends QUIT and drops the connection; the next call connects again. A control connection
    // that a failed call leaves behind (a transfer cut off, a stall, a stop) is closed with QUIT
    // as well, at the end of that call.
    void close();
    // Makes a running call fail at once (Status::Aborted); callable from any thread.
    void abort();
    bool busy() const;
    // True once a login has succeeded and close() has not been called since.
    bool connected() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// True when the text may go into a command line (no CR, LF or NUL).
bool isCommandSafe(const QByteArray& text);

} // namespace platform::ftp
