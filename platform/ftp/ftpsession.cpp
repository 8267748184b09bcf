#include "platform/ftp/ftpsession.h"
#include "platform/ftp/curlapi.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>


#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::ftp {
namespace {

std::mutex& timeoutsMutex()
{
    static std::mutex m;
    return m;
}
Timeouts& timeoutsValue()
{
    static Timeouts t;
    return t;
}

// How long a QUIT sent over a dropped control connection waits for its reply.
constexpr int kQuitWaitMs = 500;
// The longest wait between two looks at a stop request while a call runs (a stop also wakes
// the wait at once).
constexpr int kPollMs = 1000;

void globalInit()
{
    curlapi::Load(); // once; a failure shows in every call's result
}

// Each byte once: letters, digits and "-._~" as they are, every other byte as %XX, so libcurl
// sends the name's own bytes (whatever code page the recorder names its files in).
QByteArray encodeName(const QByteArray& name)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(name.size() * 3);
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

QByteArray folderUrl(const QByteArray& host, int port, const std::vector<QByteArray>& path)
{
    QByteArray url = "ftp://" + host + ':' + QByteArray::number(port) + '/';
    for (const QByteArray& part : path)
        url += encodeName(part) + '/';
    return url;
}

} // namespace

struct Session::Core {
    CURL* easy = nullptr;
    // The connections live in the multi handle between calls; a stop wakes its wait.
    CURLM* multi = nullptr;
    std::mutex multiMutex;
    bool performing = false;
    QByteArray host;
    int port = 21;
    std::optional<QByteArray> user;
    std::optional<QByteArray> password;
    bool passive = false;
    QByteArray entry;
    bool connected = false;
    std::atomic<bool> busy{false};
    std::atomic<bool> abort{false};
    // Per call.
    QByteArray lastReply;
    int lastCode = 0;
    int fd = -1;
    QByteArray* sink = nullptr;
    qint64 limit = 0;
    qint64 moved = 0;
    bool localFailed = false;
    int localErrno = 0;
    curl_slist* commands = nullptr;
    // The stall rule: samples of the bytes moved since the data transfer began (the server's
    // 125 or 150 reply), kept for one window.
    Timeouts limits;
    bool dataStarted = false;
    std::chrono::steady_clock::time_point dataStart;
    std::deque<std::pair<std::chrono::steady_clock::time_point, qint64>> samples;
    bool stalled = false;
    // The server still answered on the control connection after libcurl dropped a transfer
    // under way: the data ended early on the server's side, not with the connection.
    bool answeredAfterTransfer = false;

    // One worker thread per session runs the calls; it holds no reference to the core, so the
    // core always ends on a caller's thread, which stops and joins it.
    std::thread worker;
    std::mutex jobMutex;
    std::condition_variable jobReady;
    std::function<void()> job;
    bool stopping = false;

    void post(std::function<void()> f)
    {
        {
            std::lock_guard<std::mutex> lock(jobMutex);
            job = std::move(f);
            if (!worker.joinable())
                worker = std::thread([this] { serve(); });
        }
        jobReady.notify_one();
    }

    void serve()
    {
        for (;;) {
            std::function<void()> f;
            {
                std::unique_lock<std::mutex> lock(jobMutex);
                jobReady.wait(lock, [this] { return stopping || job; });
                if (!job && stopping)
                    return;
                f = std::move(job);
                job = nullptr;
            }
            f();
        }
    }

    ~Core()
    {
        {
            std::lock_guard<std::mutex> lock(jobMutex);
            stopping = true;
        }
        jobReady.notify_one();
        if (worker.joinable())
            worker.join();
        if (easy)
            curlapi::easy_cleanup(easy);
        if (multi)
            curlapi::multi_cleanup(multi);
        if (commands)
            curlapi::slist_free_all(commands);
    }

    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
    {
        // Only the server's reply lines are kept; the lines we send (PASS among them) never.
        if (type != CURLINFO_HEADER_IN)
            return 0;
        auto* c = static_cast<Core*>(user);
        QByteArray line(data, qsizetype(size));
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const int nl = line.lastIndexOf('\n');
        if (nl >= 0)
            line = line.mid(nl + 1);
        if (line.isEmpty())
            return 0;
        c->lastReply = line;
        if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
            std::isdigit(uchar(line[2]))) {
            c->lastCode = line.left(3).toInt();
            // "125" or "150": the data transfer begins; the stall window counts from here.
            if ((c->lastCode == 125 || c->lastCode == 150) && !c->dataStarted) {
                c->dataStarted = true;
                c->dataStart = std::chrono::steady_clock::now();
                c->samples.clear();
                c->samples.emplace_back(c->dataStart, 0);
            }
        }
        return 0;
    }

    // True when the bytes moved over the last window lie below the floor (the window must have
    // passed since the transfer began).
    bool stalledNow(qint64 moved)
    {
        if (limits.stallWindowMs <= 0 || limits.stallFloorBytesPerSecond <= 0)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (!dataStarted) {
            // A server that sends data without its 125 or 150 reply: the window counts from
            // the first bytes.
            if (moved <= 0)
                return false;
            dataStarted = true;
            dataStart = now;
            samples.clear();
            samples.emplace_back(now, 0);
        }
        const auto window = std::chrono::milliseconds(limits.stallWindowMs);
        samples.emplace_back(now, moved);
        if (now - dataStart < window)
            return false;
        // The newest sample at or before the window's start is the base.
        while (samples.size() > 1 && samples[1].first <= now - window)
            samples.pop_front();
        const qint64 base = samples.front().second;
        const double seconds = std::chrono::duration<double>(now - samples.front().first).count();
        return double(moved - base) < double(limits.stallFloorBytesPerSecond) * seconds;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
    {
        auto* c = static_cast<Core*>(user);
        if (c->abort.load())
            return 1;
        if (c->stalledNow(qint64(dlnow) + qint64(ulnow))) {
            c->stalled = true;
            return 1;
        }
        return 0;
    }

    static size_t onWriteFd(char* data, size_t size, size_t n, void* user)
    {
        auto* c = static_cast<Core*>(user);
        const size_t total = size * n;
        size_t done = 0;
        while (done < total) {
            const ssize_t w = ::write(c->fd, data + done, total - done);
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                c->localFailed = true;
                c->localErrno = errno;
                return 0;
            }
            done += size_t(w);
        }
        c->moved += qint64(total);
        return total;
    }

    static size_t onWriteBuffer(char* data, size_t size, size_t n, void* user)
    {
        auto* c = static_cast<Core*>(user);
        const size_t total = size * n;
        if (c->sink->size() + qint64(total) > c->limit) {
            c->localFailed = true;
            return 0;
        }
        c->sink->append(data, qsizetype(total));
        return total;
    }

    static size_t onReadFd(char* data, size_t size, size_t n, void* user)
    {
        auto* c = static_cast<Core*>(user);
        for (;;) {
            const ssize_t r = ::read(c->fd, data, size * n);
            if (r >= 0) {
                c->moved += r;
                return size_t(r);
            }
            if (errno != EINTR) {
                c->localFailed = true;
                c->localErrno = errno;
                return CURL_READFUNC_ABORT;
            }
        }
    }

    static size_t onDiscard(char*, size_t size, size_t n, void*) { return size * n; }

    // libcurl drops a control connection that it takes for unusable after a failed call (a
    // transfer cut off half way, a stall, a stop) without logging off, and the recorder keeps
    // that session until its own timeout. Such a connection is closed with QUIT here, as every
    // other one is; connections closed between calls have had their QUIT from libcurl.
    static int onCloseSocket(void* user, curl_socket_t fd)
    {
        auto* c = static_cast<Core*>(user);
        if (c->performing && c->isControlConnection(fd))
            c->quit(fd);
        return ::close(fd);
    }

    // The control connection is the one to the server's port; data connections and the
    // listening socket of active mode are not (the latter has no peer).
    bool isControlConnection(int fd) const
    {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0)
            return false;
        int peerPort = -1;
        if (peer.ss_family == AF_INET)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6)
            peerPort = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
        return peerPort == port;
    }

    // Sends QUIT and reads the replies up to its "221", the end of the connection or a short
    // wait. An error reply among them (the "426" of a transfer cut off) is the call's reply when
    // the call had none; so is the "226" or "250" of a transfer that the server ended as
    // complete while libcurl, counting fewer bytes than the size the server gave, dropped it.
    // Any reply to it while a transfer was under way tells that the server is still there (the
    // "221" may come before the "226", which then never comes).
    void quit(int fd)
    {
        static const char kQuit[] = "QUIT\r\n";
        if (::send(fd, kQuit, sizeof kQuit - 1, MSG_NOSIGNAL) != ssize_t(sizeof kQuit - 1))
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuitWaitMs);
        QByteArray pending;
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd p{fd, POLLIN, 0};
            const int n = ::poll(&p, 1, int(left.count()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            char buf[512];
            const ssize_t r = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            if (r <= 0)
                return;
            pending.append(buf, qsizetype(r));
            for (qsizetype nl = pending.indexOf('\n'); nl >= 0; nl = pending.indexOf('\n')) {
                QByteArray line = pending.left(nl);
                pending.remove(0, nl + 1);
                while (line.endsWith('\r'))
                    line.chop(1);
                const bool final = line.size() >= 4 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
                                   std::isdigit(uchar(line[2])) && line[3] == ' ';
                if (!final)
                    continue;
                const int code = line.left(3).toInt();
                if (dataStarted)
                    answeredAfterTransfer = true;
                if (code == 221)
                    return;
                if ((code >= 400 && lastCode < 400) || ((code == 226 || code == 250) && lastCode < 200)) {
                    lastCode = code;
                    lastReply = line;
                }
            }
        }
    }

    // The options every call shares; the per-call ones are reset each time.
    void prepare()
    {
        globalInit();
        if (!easy) {
            easy = curlapi::easy_init();
            entry.clear();
        }
        const Timeouts t = timeouts();
        curlapi::easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curlapi::easy_setopt(easy, CURLOPT_PROXY, "");
        curlapi::easy_setopt(easy, CURLOPT_NOPROXY, "*");
#if LIBCURL_VERSION_NUM >= 0x075500
        curlapi::easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
#endif
        curlapi::easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(t.connectMs));
        curlapi::easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, long(t.connectMs));
        curlapi::easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(std::max(1, (t.replyMs + 999) / 1000)));
        // The stall rule runs in the progress callback (onProgress); libcurl's own check stays
        // behind it for a transfer that moves nothing at all over the window.
        curlapi::easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curlapi::easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(std::max(1, (t.stallWindowMs + 999) / 1000)));
        limits = t;
        dataStarted = false;
        samples.clear();
        stalled = false;
        answeredAfterTransfer = false;
        // Active mode by PORT only, as the recorders expect; PASV only when asked.
        if (passive) {
            curlapi::easy_setopt(easy, CURLOPT_FTPPORT, nullptr);
        } else {
            curlapi::easy_setopt(easy, CURLOPT_FTPPORT, "-");
        }
        curlapi::easy_setopt(easy, CURLOPT_FTP_USE_EPRT, 0L);
        curlapi::easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 0L);
        curlapi::easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_MULTICWD));
        curlapi::easy_setopt(easy, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
        curlapi::easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
        curlapi::easy_setopt(easy, CURLOPT_USERNAME, user ? user->constData() : nullptr);
        curlapi::easy_setopt(easy, CURLOPT_PASSWORD, password ? password->constData() : (user ? "" : nullptr));
        curlapi::easy_setopt(easy, CURLOPT_VERBOSE, 1L);
        curlapi::easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &Core::onDebug);
        curlapi::easy_setopt(easy, CURLOPT_DEBUGDATA, this);
        curlapi::easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curlapi::easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Core::onProgress);
        curlapi::easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Per call.
        curlapi::easy_setopt(easy, CURLOPT_NOBODY, 0L);
        curlapi::easy_setopt(easy, CURLOPT_UPLOAD, 0L);
        curlapi::easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);
        curlapi::easy_setopt(easy, CURLOPT_DIRLISTONLY, 0L);
        curlapi::easy_setopt(easy, CURLOPT_POSTQUOTE, nullptr);
        curlapi::easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
        curlapi::easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Core::onDiscard);
        curlapi::easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curlapi::easy_setopt(easy, CURLOPT_READFUNCTION, &Core::onReadFd);
        curlapi::easy_setopt(easy, CURLOPT_READDATA, this);
        curlapi::easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Core::onCloseSocket);
        curlapi::easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
        lastReply.clear();
        lastCode = 0;
        fd = -1;
        sink = nullptr;
        moved = 0;
        localFailed = false;
        localErrno = 0;
        if (commands) {
            curlapi::slist_free_all(commands);
            commands = nullptr;
        }
    }

    // Runs the transfer set up on the easy handle to its end, or until abort() asks for a stop:
    // the transfer is then left where it stands (its connection closed with QUIT).
    CURLcode transfer()
    {
        {
            std::lock_guard<std::mutex> lock(multiMutex);
            if (!multi)
                multi = curlapi::multi_init();
        }
        if (!multi || curlapi::multi_add_handle(multi, easy) != CURLM_OK)
            return CURLE_FAILED_INIT;
        performing = true;
        CURLcode result = CURLE_FAILED_INIT;
        for (;;) {
            int running = 0;
            if (curlapi::multi_perform(multi, &running) != CURLM_OK)
                break;
            bool finished = false;
            int left = 0;
            while (CURLMsg* m = curlapi::multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == easy) {
                    result = m->data.result;
                    finished = true;
                }
            }
            if (finished || running == 0)
                break;
            if (abort.load()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (curlapi::multi_poll(multi, kPollMs) != CURLM_OK)
                break;
        }
        curlapi::multi_remove_handle(multi, easy);
        performing = false;
        return result;
    }

    Result perform(const QByteArray& url)
    {
        curlapi::easy_setopt(easy, CURLOPT_URL, url.constData());
        const CURLcode rc = transfer();
        Result r;
        r.curlCode = int(rc);
        r.reply = lastReply;
        r.replyCode = lastCode;
        if (localFailed) {
            r.osErrno = localErrno;
        } else {
            long osErrno = 0;
            if (curlapi::easy_getinfo(easy, CURLINFO_OS_ERRNO, &osErrno) == CURLE_OK)
                r.osErrno = int(osErrno);
        }
        switch (rc) {
        case CURLE_OK:
            r.status = Status::Ok;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
            r.status = Status::Resolve;
            break;
        case CURLE_COULDNT_CONNECT:
            r.status = Status::Connect;
            break;
        case CURLE_LOGIN_DENIED:
            r.status = Status::Login;
            break;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            r.status = Status::Timeout;
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            r.status = stalled ? Status::Stalled : Status::Aborted;
            break;
        case CURLE_PARTIAL_FILE:
            r.status = Status::Short;
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            r.status = localFailed ? Status::LocalFile : Status::Other;
            break;
        default:
            r.status = lastCode >= 400 ? Status::Refused : Status::Other;
            break;
        }
        // A 426 is the server ending a transfer half way, never a refusal of the request: it is
        // a transfer cut short however libcurl came to it (the reply may come before libcurl has
        // taken the data connection in active mode, which it then reports as a failed accept).
        if (r.status == Status::Refused && lastCode == 426)
            r.status = Status::Short;
        if (abort.load() && !r.ok())
            r.status = Status::Aborted;
        // Only a refusal of one request leaves the login in place.
        if (r.ok() || r.status == Status::Refused) {
            connected = true;
            if (entry.isEmpty()) {
                char* ep = nullptr;
                if (curlapi::easy_getinfo(easy, CURLINFO_FTP_ENTRY_PATH, &ep) == CURLE_OK && ep)
                    entry = QByteArray(ep);
            }
        } else {
            // Any other fault ends the login now. libcurl may still hold the connection for
            // reuse, depending on whether it read the fault's reply before the data connection
            // ended: it goes here with its QUIT, so the recorder's session ends with the call
            // whatever the timing, and the next call logs in afresh.
            connected = false;
            dropConnections();
        }
        return r;
    }

    // The connections are the multi handle's: its end sends QUIT on a live one.
    void dropConnections()
    {
        std::lock_guard<std::mutex> lock(multiMutex);
        if (multi) {
            curlapi::multi_cleanup(multi);
            multi = nullptr;
        }
    }

    void shut()
    {
        if (easy) {
            curlapi::easy_cleanup(easy);
            easy = nullptr;
        }
        dropConnections();
        connected = false;
        entry.clear();
    }

    void wake()
    {
        std::lock_guard<std::mutex> lock(multiMutex);
        if (multi)
            curlapi::multi_wakeup(multi);
    }
};

namespace {

// Runs the work on a thread of its own; the caller's thread serves its events meanwhile.
Result run(std::shared_ptr<Session::Core> core, std::function<Result(Session::Core&)> work)
{
    if (core->busy.exchange(true)) {
        Result r;
        r.status = Status::Busy;
        return r;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        Result r = work(*core);
        core->busy = false;
        return r;
    }
    struct Shared {
        Result result;
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    QEventLoop loop;
    Session::Core* c = core.get();
    c->post([c, shared, &work, &loop] {
        Result r = work(*c);
        // Posted before the caller may go on: the loop still exists here.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        {
            std::lock_guard<std::mutex> lock(shared->m);
            shared->result = r;
            shared->done = true;
        }
        shared->cv.notify_one();
    });
    {
        const platform::EventFrameScope frame(platform::EventFrame::Pump);
        loop.exec();
    }
    {
        // exec() also returns when the application quits; the call still ends first.
        std::unique_lock<std::mutex> lock(shared->m);
        shared->cv.wait(lock, [&] { return shared->done; });
    }
    core->busy = false;
    return shared->result;
}

Result refused(Status s)
{
    Result r;
    r.status = s;
    return r;
}

} // namespace

void setTimeouts(const Timeouts& t)
{
    std::lock_guard<std::mutex> lock(timeoutsMutex());
    timeoutsValue() = t;
}

Timeouts timeouts()
{
    std::lock_guard<std::mutex> lock(timeoutsMutex());
    return timeoutsValue();
}

std::optional<QByteArray> normaliseHost(const QString& host)
{
    const QString h = host.trimmed();
    bool numeric = !h.isEmpty();
    for (QChar c : host)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(' ')))
            numeric = false;
    if (numeric) {
        const QStringList parts = host.split(QLatin1Char('.'));
        if (parts.size() != 4)
            return std::nullopt;
        QByteArray out;
        bool allZero = true;
        for (const QString& raw : parts) {
            const QString p = raw.trimmed();
            if (p.isEmpty() || p.size() > 3 || p.contains(QLatin1Char(' ')))
                return std::nullopt;
            const int v = p.toInt();
            if (v > 255)
                return std::nullopt;
            if (v != 0)
                allZero = false;
            if (!out.isEmpty())
                out += '.';
            out += QByteArray::number(v);
        }
        if (allZero)
            return std::nullopt;
        return out;
    }
    if (h.isEmpty() || h.size() > 253 || h.startsWith(QLatin1Char('-')) || h.startsWith(QLatin1Char('.')))
        return std::nullopt;
    for (QChar c : h) {
        const char l = c.toLatin1();
        if (!((l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z') || (l >= '0' && l <= '9') || l == '-' || l == '.' ||
              l == '_'))
            return std::nullopt;
    }
    return h.toLatin1();
}

bool isCommandSafe(const QByteArray& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

Session::Session() : core_(std::make_shared<Core>()) {}

Session::~Session()
{
    core_->abort = true;
    core_->wake();
    // A running call keeps the core alive; its end closes the connection.
    if (!core_->busy.load())
        core_->shut();
}

void Session::setServer(const QByteArray& host, int port, const std::optional<QByteArray>& user,
                        const std::optional<QByteArray>& password, bool passive)
{
    if (core_->busy.load())
        return;
    core_->host = host;
    core_->port = port;
    core_->user = user;
    core_->password = password;
    core_->passive = passive;
}

Result Session::connect()
{
    if (core_->host.isEmpty())
        return refused(Status::NoAddress);
    if (!isCommandSafe(core_->user.value_or(QByteArray())) || !isCommandSafe(core_->password.value_or(QByteArray())))
        return refused(Status::BadInput);
    return run(core_, [](Core& c) {
        c.abort = false;
        c.prepare();
        c.entry.clear();
        curlapi::easy_setopt(c.easy, CURLOPT_NOBODY, 1L);
        return c.perform(folderUrl(c.host, c.port, {}));
    });
}

QByteArray Session::entryPath() const { return core_->entry; }

Result Session::checkFolder(const std::vector<QByteArray>& path)
{
    for (const auto& p : path)
        if (!isCommandSafe(p) || p.isEmpty())
            return refused(Status::BadInput);
    return run(core_, [path](Core& c) {
        c.abort = false;
        c.prepare();
        curlapi::easy_setopt(c.easy, CURLOPT_NOBODY, 1L);
        return c.perform(folderUrl(c.host, c.port, path));
    });
}

Result Session::list(const std::vector<QByteArray>& path, QByteArray& out, qint64 limit)
{
    for (const auto& p : path)
        if (!isCommandSafe(p) || p.isEmpty())
            return refused(Status::BadInput);
    auto buffer = std::make_shared<QByteArray>();
    Result r = run(core_, [path, buffer, limit](Core& c) {
        c.abort = false;
        c.prepare();
        c.sink = buffer.get();
        c.limit = limit;
        curlapi::easy_setopt(c.easy, CURLOPT_WRITEFUNCTION, &Core::onWriteBuffer);
        Result r = c.perform(folderUrl(c.host, c.port, path));
        // libcurl takes a LIST answered with 450 for an empty folder; the server refused it.
        if (r.ok() && r.replyCode >= 400)
            r.status = Status::Refused;
        return r;
    });
    out = *buffer;
    return r;
}

Result Session::retrieve(const std::vector<QByteArray>& path, const QByteArray& name, int fd, bool ascii,
                         qint64 expectedSize)
{
    for (const auto& p : path)
        if (!isCommandSafe(p) || p.isEmpty())
            return refused(Status::BadInput);
    if (!isCommandSafe(name) || name.isEmpty() || name.contains('/'))
        return refused(Status::BadInput);
    return run(core_, [path, name, fd, ascii, expectedSize](Core& c) {
        c.abort = false;
        c.prepare();
        c.fd = fd;
        curlapi::easy_setopt(c.easy, CURLOPT_WRITEFUNCTION, &Core::onWriteFd);
        curlapi::easy_setopt(c.easy, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
        Result r = c.perform(folderUrl(c.host, c.port, path) + encodeName(name));
        r.received = c.moved;
        r.expected = expectedSize;
        r.serverEndedData = c.answeredAfterTransfer;
        if (r.expected < 0) {
            curl_off_t length = -1;
            if (curlapi::easy_getinfo(c.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
                r.expected = qint64(length);
        }
        if (r.ok() && expectedSize >= 0 && c.moved != expectedSize)
            r.status = Status::Short;
        return r;
    });
}

Result Session::store(const std::vector<QByteArray>& path, const QByteArray& name, int fd, bool ascii)
{
    for (const auto& p : path)
        if (!isCommandSafe(p) || p.isEmpty())
            return refused(Status::BadInput);
    if (!isCommandSafe(name) || name.isEmpty() || name.contains('/'))
        return refused(Status::BadInput);
    struct stat st {};
    const curl_off_t size = ::fstat(fd, &st) == 0 ? curl_off_t(st.st_size) : curl_off_t(-1);
    return run(core_, [path, name, fd, ascii, size](Core& c) {
        c.abort = false;
        c.prepare();
        c.fd = fd;
        curlapi::easy_setopt(c.easy, CURLOPT_UPLOAD, 1L);
        curlapi::easy_setopt(c.easy, CURLOPT_INFILESIZE_LARGE, size);
        curlapi::easy_setopt(c.easy, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
        return c.perform(folderUrl(c.host, c.port, path) + encodeName(name));
    });
}

Result Session::command(const std::vector<QByteArray>& path, const std::vector<QByteArray>& commands)
{
    for (const auto& p : path)
        if (!isCommandSafe(p) || p.isEmpty())
            return refused(Status::BadInput);
    for (const auto& cmd : commands)
        if (!isCommandSafe(cmd) || cmd.isEmpty())
            return refused(Status::BadInput);
    return run(core_, [path, commands](Core& c) {
        c.abort = false;
        c.prepare();
        for (const auto& cmd : commands)
            c.commands = curlapi::slist_append(c.commands, cmd.constData());
        // After the folder changes, in that folder.
        curlapi::easy_setopt(c.easy, CURLOPT_NOBODY, 1L);
        curlapi::easy_setopt(c.easy, CURLOPT_POSTQUOTE, c.commands);
        return c.perform(folderUrl(c.host, c.port, path));
    });
}

void Session::close()
{
    if (!core_->easy)
        return;
    run(core_, [](Core& c) {
        c.shut();
        Result ok;
        ok.status = Status::Ok;
        return ok;
    });
}

void Session::abort()
{
    core_->abort = true;
    core_->wake();
}
bool Session::busy() const { return core_->busy.load(); }
bool Session::connected() const { return core_->connected; }

} // namespace platform::ftp
