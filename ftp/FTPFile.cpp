#include "ftp/FTPFile.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/textfile.h"

#include "platform/ftp/ftplist.h"
#include "platform/ftp/ftpsession.h"
#include "platform/seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "platform/files.h"
#include <QLoggingCategory>
#include <QSaveFile>
#include <QScopeGuard>

#include <QEventLoop>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

Q_LOGGING_CATEGORY(lcFtp, "tervo.ftp")

namespace {
int& portValue()
{
    static int port = 21;
    return port;
}
constexpr std::chrono::milliseconds kPause{100};

// An address as the row names it in a reason: its parts without their blanks ("127.0.0.1");
// an address of blanks only names nothing.
QString addressText(const QString& stored)
{
    if (const auto host = platform::ftp::normaliseHost(stored))
        return QString::fromLatin1(*host);
    QStringList parts = stored.split(QLatin1Char('.'));
    bool blank = true;
    for (QString& p : parts) {
        p.remove(QLatin1Char(' '));
        blank = blank && p.isEmpty();
    }
    return blank ? QString() : parts.join(QLatin1Char('.'));
}

// The recorder folder a row reads, as a reason names it: its parts as entered ("DATA/sub"),
// the root as "/".
QString recorderFolderText(const QString& stored)
{
    QStringList parts;
    for (const QString& part : stored.split(QLatin1Char('/')))
        if (!part.isEmpty() && part != QLatin1String("\\"))
            parts << part;
    return parts.isEmpty() ? QStringLiteral("/") : parts.join(QLatin1Char('/'));
}
} // namespace

FtpSettingsRecord FtpSettings;
int FtpBusyRow = 0;
short FtpStopRequest = 0;
int FtpRunActive = 0;

struct FTPFile::RowSource {
    int row = 0;
    QString address, password, recorderFolder, localFolder;
    int port = 21;
};

// How a row's read waits, lets events run and learns of a stop: on the calling thread for
// GetFile, on the reading thread for ReadRows.
struct FTPFile::RowSteps {
    std::function<bool()> stopped; // Stop pressed, or the program ends
    std::function<bool()> closing; // the program ends: the row says nothing of it
    std::function<void(std::chrono::milliseconds)> pause;
    std::function<void()> pump;
};

// The rows ReadRows reads: shared by the calling thread and the reading thread, every member
// below `m` under it. The reading thread has a client of its own; the calling thread reaches it
// only to abort it.
struct FTPFile::Run {
    struct Event {
        enum Kind { Begins, Ended, Pause, Done } kind = Done;
        int row = 0;
        bool read = false;
        QString reason;
        std::chrono::milliseconds pause{0};
    };
    std::mutex m;
    std::condition_variable cv;
    bool stop = false;
    bool closing = false;
    bool ended = false;     // the reading thread has told its last event
    bool pauseDone = false; // a test's sleeper has answered the pause asked for
    McWinFTP* client = nullptr;
    std::deque<Event> events;
    // Set by ReadRows before the thread starts, used by the calling thread only.
    std::function<void()> wakeCaller; // called on the reading thread: a drain follows on the caller's
    std::function<void()> drain;      // tells the events that have come, on the calling thread
    std::thread worker;

    void RequestStop(bool close)
    {
        std::lock_guard<std::mutex> lock(m);
        stop = true;
        closing = closing || close;
        if (client)
            client->Abort();
        cv.notify_all();
    }
    // A stop that came between two calls of the client is lost at the next call's start; the
    // calling thread aborts again until the reading thread has seen it.
    void AbortAgain()
    {
        std::lock_guard<std::mutex> lock(m);
        if (stop && client)
            client->Abort();
    }
    bool Stopped()
    {
        std::lock_guard<std::mutex> lock(m);
        return stop;
    }
    bool Closing()
    {
        std::lock_guard<std::mutex> lock(m);
        return closing;
    }
    void Tell(Event e)
    {
        {
            std::lock_guard<std::mutex> lock(m);
            if (e.kind == Event::Done)
                ended = true;
            events.push_back(std::move(e));
        }
        cv.notify_all();
        wakeCaller();
    }
    // A pause of the reading thread, ended early by a stop. A test's sleeper, which stands in for
    // the program's pauses, is asked on the calling thread.
    void Pause(std::chrono::milliseconds d)
    {
        if (Stopped())
            return;
        if (platform::hasSleeper()) {
            {
                std::lock_guard<std::mutex> lock(m);
                pauseDone = false;
            }
            Tell({Event::Pause, 0, false, {}, d});
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [this] { return pauseDone || stop; });
            return;
        }
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, d, [this] { return stop; });
    }
    std::optional<Event> Next()
    {
        std::lock_guard<std::mutex> lock(m);
        if (events.empty())
            return std::nullopt;
        Event e = std::move(events.front());
        events.pop_front();
        return e;
    }
    void Join()
    {
        // Until the reading thread has ended, a stop is repeated, so a call that began just
        // after it is cut short too.
        for (;;) {
            std::unique_lock<std::mutex> lock(m);
            if (cv.wait_for(lock, std::chrono::milliseconds(50), [this] { return ended; }))
                break;
            if (client)
                client->Abort();
        }
        if (worker.joinable())
            worker.join();
    }
};

FTPFile::FTPFile() = default;
FTPFile::~FTPFile() = default;

int FTPFile::Port() { return portValue(); }
namespace {
std::function<int(int)>& rowPort()
{
    static std::function<int(int)> f;
    return f;
}
} // namespace
void FTPFile::SetRowPort(std::function<int(int row)> port) { rowPort() = std::move(port); }
int FTPFile::PortOf(int row) { return rowPort() ? rowPort()(row) : Port(); }
void FTPFile::SetPort(int port) { portValue() = port; }

QString FTPFile::FilePath() { return G.AppFolders[3] + QStringLiteral("FTPDataSet.ini"); }

void FTPFile::FTPDataInit()
{
    auto& s = FtpSettings;
    s.FileReadFlg = s.AutoReadFlg = s.RegularH = s.RegularM = 0;
    s.Retry = 3;
    s.Wait = 1;
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i) {
        s.Tag[i].clear();
        s.Password[i].clear();
        s.VDDir[i].clear();
        s.PCDir[i].clear();
        s.Time[i].clear();
        s.IPAddress[i] = QStringLiteral("   .   .   .   ");
    }
}

void FTPFile::FTPDataFi()
{
    if (!QFileInfo(FilePath()).isFile())
        return;
    const auto lines = settingsio::ReadLines(FilePath());
    if (!lines)
        return;
    auto& s = FtpSettings;
    int r = 0;
    for (const QString& line : *lines) {
        // A blank line (hand editing) is passed over, so later rows are not lost at the next save.
        if (line.isEmpty())
            continue;
        // The value is the rest of the line: a password or folder holding "=" reads back whole.
        const int eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? line : line.left(eq);
        const bool hasValue = eq >= 0;
        const QString value = hasValue ? line.mid(eq + 1) : QString();
        int* number = key == QLatin1String("FileReadFlg") ? &s.FileReadFlg
                      : key == QLatin1String("AutoReadFlg") ? &s.AutoReadFlg
                      : key == QLatin1String("Retry")       ? &s.Retry
                      : key == QLatin1String("Wait")        ? &s.Wait
                      : key == QLatin1String("RegularH")    ? &s.RegularH
                      : key == QLatin1String("RegularM")    ? &s.RegularM
                                                            : nullptr;
        std::array<QString, FtpSettingsRecord::kRows + 1>* text =
            key == QLatin1String("Tag")         ? &s.Tag
            : key == QLatin1String("IPAddress") ? &s.IPAddress
            : key == QLatin1String("Password")  ? &s.Password
            : key == QLatin1String("VDDir")     ? &s.VDDir
            : key == QLatin1String("PCDir")     ? &s.PCDir
            : key == QLatin1String("Time")      ? &s.Time
                                                : nullptr;
        if (number) {
            int v = 0;
            if (!hasValue || !settingsio::ParseLong(value, v))
                return;
            *number = v;
        } else if (text) {
            if (!hasValue || r < 1)
                return;
            (*text)[r] = value;
        } else if (key == QLatin1String("[FTPData]")) {
            if (!hasValue || r >= FtpSettingsRecord::kRows)
                return;
            ++r;
            s.Status[r] = Common::GetLangText(496);
        }
    }
}

bool FTPFile::FTPDataFo(QString* error)
{
    const auto& s = FtpSettings;
    QStringList l;
    l << QStringLiteral("FileReadFlg=%1").arg(s.FileReadFlg) << QStringLiteral("AutoReadFlg=%1").arg(s.AutoReadFlg)
      << QStringLiteral("Retry=%1").arg(s.Retry) << QStringLiteral("Wait=%1").arg(s.Wait)
      << QStringLiteral("RegularH=%1").arg(s.RegularH) << QStringLiteral("RegularM=%1").arg(s.RegularM);
    for (int i = 1; i <= FtpSettingsRecord::kRows; ++i)
        l << QStringLiteral("[FTPData]=%1").arg(i) << QStringLiteral("Tag=") + s.Tag[i]
          << QStringLiteral("IPAddress=") + s.IPAddress[i] << QStringLiteral("Password=") + s.Password[i]
          << QStringLiteral("VDDir=") + s.VDDir[i] << QStringLiteral("PCDir=") + s.PCDir[i]
          << QStringLiteral("Time=") + s.Time[i];
    QByteArray out;
    for (const QString& line : l)
        out += line.toUtf8() + "\r\n";
    // The file holds passwords: only the user may read it.
    const bool ok = platform::writeFileAtomic(FilePath(), out, error, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ok)
        qCWarning(lcFtp).noquote() << "The recorder list could not be saved:" << FilePath();
    return ok;
}

McWinFTP& FTPFile::Client()
{
    if (!ftp_)
        ftp_ = std::make_unique<McWinFTP>();
    return *ftp_;
}

void FTPFile::StopTransfer()
{
    if (run_)
        run_->RequestStop(false);
    else if (running_ > 0 && ftp_)
        ftp_->Abort();
}

void FTPFile::FTPConectClose()
{
    if (running_ > 0) {
        // The row under way ends at its next step; the client goes when it has returned.
        closePending_ = true;
        if (run_)
            run_->RequestStop(true);
        if (ftp_)
            ftp_->Abort();
        return;
    }
    if (!ftp_)
        return;
    ftp_->CloseSession();
    ftp_.reset();
}

void FTPFile::MakeFileList()
{
    McWinFTP& c = Client();
    c.FindFile(QStringLiteral("*.*"));
    Listing = {};
    Listing.atRoot = !c.hFTP() || c.CurDir() == QLatin1String("/");
    // The listing is a snapshot: it ends at its last entry, never repeats one.
    for (int guard = 0; !c.RemoteFile().SearchEnd && guard < 1000000; ++guard) {
        Listing.entries.push_back(c.RemoteFile());
        c.NextFile();
    }
    if (ListingShown)
        ListingShown(Listing);
}

bool FTPFile::FTPConectTEST(const QString& add, const QString& Pass)
{
    if (running_ > 0)
        return false;
    platform::LetEventsRun();
    McWinFTP& c = Client();
    c.LastErrString.clear();
    c.SetRemotePort(Port());
    c.SetRemoteHost(add);
    c.SetUser(QStringLiteral("anonymous"));
    c.SetPassword(Pass);
    c.SetPassiveFlag(false);
    c.OpenSession();
    if (!c.hFTP())
        return false;
    MakeFileList();
    return true;
}

QString FTPFile::CurDir() { return Client().CurDir(); }
void FTPFile::SetCurDir(const QString& szDir) { Client().SetCurDir(szDir); }

void FTPFile::FTPConect(int row)
{
    if (row < 1 || row > FtpSettingsRecord::kRows || running_ > 0)
        return;
    McWinFTP& c = Client();
    c.SetRemotePort(PortOf(row));
    c.SetUser(QStringLiteral("anonymous"));
    c.SetPassword(FtpSettings.Password[row]);
    c.SetRemoteHost(FtpSettings.IPAddress[row]);
    c.OpenSession();
    c.CloseSession();
}

bool FTPFile::EnterFolder(McWinFTP& c, const QString& part)
{
    bool ascii = true;
    for (QChar ch : part)
        ascii = ascii && ch.unicode() < 0x80;
    if (!ascii) {
        // The folder text was taken from a listing (in this session or the other) or typed as
        // it reads there: send the listed bytes, whatever code page the recorder names its
        // folders in. The reading this session shows goes first.
        std::optional<QByteArray> other;
        c.FindFile(QStringLiteral("*.*"));
        for (int guard = 0; !c.RemoteFile().SearchEnd && guard < 1000000; ++guard) {
            const FtpRemoteRecord& e = c.RemoteFile();
            if (e.FileType == 16 || e.IsLink) {
                if (e.FileName == part)
                    return c.SetCurDirRaw(e.RawName);
                if (!other && McWinFTP::NameReadsAs(e.RawName, part))
                    other = e.RawName;
            }
            c.NextFile();
        }
        if (other)
            return c.SetCurDirRaw(*other);
    }
    // Not listed: sent as typed only when the recorders' code page holds all of it.
    c.LastErrString.clear();
    return c.SetCurDir(part);
}

FTPFile::RowSource FTPFile::SourceOf(int row)
{
    const auto i = size_t(row);
    return {row, FtpSettings.IPAddress[i], FtpSettings.Password[i], FtpSettings.VDDir[i], FtpSettings.PCDir[i],
            PortOf(row)};
}

void FTPFile::ReadRows(const RowsToRead& what, const RowEvents& events, bool stopFirst)
{
    if (running_ > 0 || stopFirst)
        return;
    std::vector<RowSource> sources;
    for (int row : what.rows)
        if (row >= 1 && row <= FtpSettingsRecord::kRows)
            sources.push_back(SourceOf(row));
    if (sources.empty())
        return;
    ++running_;
    auto run = std::make_shared<Run>();
    run_ = run;
    Run* r = run.get();
    QObject caller; // lives on this thread: the events are told here
    QEventLoop loop;
    bool finished = false;
    r->wakeCaller = [r, &caller] {
        QMetaObject::invokeMethod(&caller, [r] { r->drain(); }, Qt::QueuedConnection);
    };
    r->drain = [r, &events, &loop, &finished] {
        while (std::optional<Run::Event> e = r->Next()) {
            switch (e->kind) {
            case Run::Event::Begins:
                if (events.begins)
                    events.begins(e->row);
                break;
            case Run::Event::Ended:
                if (events.ended)
                    events.ended(e->row, e->read, e->reason);
                break;
            case Run::Event::Pause:
                if (!r->Stopped())
                    platform::sleep(e->pause);
                {
                    std::lock_guard<std::mutex> lock(r->m);
                    r->pauseDone = true;
                }
                r->cv.notify_all();
                break;
            case Run::Event::Done:
                finished = true;
                loop.quit();
                break;
            }
        }
    };
    r->worker = std::thread([r, sources, what] {
        McWinFTP client; // this thread's own connection
        {
            std::lock_guard<std::mutex> lock(r->m);
            r->client = &client;
        }
        RowSteps steps;
        steps.stopped = [r] { return r->Stopped(); };
        steps.closing = [r] { return r->Closing(); };
        steps.pause = [r](std::chrono::milliseconds d) { r->Pause(d); };
        steps.pump = [] {};
        for (const RowSource& src : sources) {
            if (r->Stopped())
                break;
            r->Tell({Run::Event::Begins, src.row, false, {}, {}});
            bool read = false;
            QString reason;
            for (int t = 0; t < std::max(1, what.tries) && !(t > 0 && r->Stopped()); ++t) {
                QString failure;
                if (ReadRow(client, src, false, 0, steps, failure) == 1) {
                    read = true;
                    break;
                }
                reason = failure;
                if (r->Stopped())
                    break;
                if (what.pauseAfterLast || t + 1 < what.tries)
                    r->Pause(what.pause);
            }
            r->Tell({Run::Event::Ended, src.row, read, reason, {}});
        }
        {
            std::lock_guard<std::mutex> lock(r->m);
            r->client = nullptr;
        }
        client.CloseSession();
        r->Tell({Run::Event::Done, 0, false, {}, {}});
    });
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &caller, [r] { r->AbortAgain(); });
    again.start(100);
    if (!finished) {
        const platform::EventFrameScope frame(platform::EventFrame::Pump);
        loop.exec();
    }
    // The loop also ends when the program quits: the rows stop then.
    if (!finished)
        r->RequestStop(false);
    r->Join();
    r->drain();
    run_.reset();
    --running_;
    if (closePending_) {
        closePending_ = false;
        FTPConectClose();
    }
}

void FTPFile::FinishRows()
{
    if (!run_)
        return;
    const std::shared_ptr<Run> run = run_;
    run->RequestStop(false);
    run->Join();
    run->drain();
}

int FTPFile::GetFile(int lRow, bool bFailExt, int nTransfer)
{
    LastFailure.clear();
    if (lRow < 1 || lRow > FtpSettingsRecord::kRows)
        return 0;
    // One call chain per client: a row asked for while another is read starts nothing.
    if (running_ > 0)
        return 0;
    ++running_;
    const auto done = qScopeGuard([this] {
        --running_;
        if (closePending_) {
            closePending_ = false;
            FTPConectClose();
        }
    });
    RowSteps steps;
    steps.stopped = [this] { return FtpStopRequest == -1 || closePending_; };
    steps.closing = [this] { return closePending_; };
    steps.pause = [](std::chrono::milliseconds ms) { platform::sleep(ms); };
    steps.pump = [] { platform::LetEventsRun(); };
    return ReadRow(Client(), SourceOf(lRow), bFailExt, nTransfer, steps, LastFailure);
}

int FTPFile::ReadRow(McWinFTP& c, const RowSource& row, bool bFailExt, int nTransfer, const RowSteps& steps,
                     QString& failure)
{
    failure.clear();
    // The client's reason for the step that failed, after `what` when given.
    const auto fail = [&failure, &c](const QString& what, const QString& reason = QString()) {
        const QString why = reason.isEmpty() ? c.LastErrString : reason;
        failure = what.isEmpty() ? why : what + QStringLiteral(": ") + why;
    };
    c.LastErrString.clear();
    c.SetRemotePort(row.port);
    c.SetRemoteHost(row.address);
    c.SetUser(QStringLiteral("anonymous"));
    c.SetPassword(row.password);
    c.SetPassiveFlag(false);
    c.OpenSession();
    if (steps.closing())
        return 0;
    if (!c.hFTP()) {
        fail(addressText(row.address));
        return 0;
    }
    // Folders level by level; a part the recorder refuses ends the row, so files of another
    // folder are never collected in its place. Empty parts (from "/a/", "a//b") change nothing.
    for (const QString& part : row.recorderFolder.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("\\"))
            continue;
        c.LastErrString.clear();
        const bool entered = EnterFolder(c, part);
        if (steps.closing())
            return 0;
        if (!entered) {
            fail(part);
            c.CloseSession();
            return 0;
        }
    }
    const QString& folder = row.localFolder;
    if (folder.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) || !QFileInfo(folder).isDir()) {
        fail(folder, Common::GetLangText(3011));
        c.CloseSession();
        return 0;
    }
    steps.pause(kPause);
    c.LastErrString.clear();
    c.FindFile(QStringLiteral("*.*"));
    if (c.RemoteFile().SearchEnd) {
        // A listing the recorder refused names the folder, as a folder it refused is named.
        if (c.LastErrString.isEmpty())
            fail(QString(), Common::GetLangText(3012));
        else
            fail(recorderFolderText(row.recorderFolder));
    }
    int result = 0;
    while (!c.RemoteFile().SearchEnd) {
        const FtpRemoteRecord entry = c.RemoteFile();
        steps.pump();
        if (steps.stopped()) {
            // A stopped row leaves no connection behind, and says it was stopped.
            failure = steps.closing() ? QString() : McWinFTP::StoppedText();
            c.CloseSession();
            return 0;
        }
        steps.pause(kPause);
        // A listed name is used only as one plain file name inside the local folder; it is
        // fetched by its own bytes and judged by what the server sends for it (a link's listed
        // size is the link's own).
        c.LastErrString.clear();
        if (McWinFTP::IsRemoteFileName(entry.RawName) &&
            platform::ftp::isPlainName(QFile::encodeName(entry.FileName))) {
            result = c.GetFileRaw(entry.RawName, QDir(folder).filePath(entry.FileName), bFailExt, nTransfer,
                                  entry.ExpectedSize());
            if (result == 0)
                fail(entry.FileName);
        } else {
            result = 0;
            fail(entry.FileName, Common::GetLangText(3013));
        }
        steps.pause(kPause);
        if (result == 0 || steps.closing())
            break;
        c.NextFile();
    }
    if (steps.closing()) {
        failure.clear();
        return 0;
    }
    c.CloseSession();
    if (result == 1)
        failure.clear();
    return result;
}
