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

#include <optional>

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
    if (running_ > 0 && ftp_)
        ftp_->Abort();
}

void FTPFile::FTPConectClose()
{
    if (running_ > 0) {
        // The row under way ends at its next step; the client goes when it has returned.
        closePending_ = true;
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
    QCoreApplication::processEvents();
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
    McWinFTP& c = Client();
    // The client's reason for the step that failed, after `what` when given.
    const auto fail = [this, &c](const QString& what, const QString& reason = QString()) {
        const QString why = reason.isEmpty() ? c.LastErrString : reason;
        LastFailure = what.isEmpty() ? why : what + QStringLiteral(": ") + why;
    };
    c.LastErrString.clear();
    c.SetRemotePort(PortOf(lRow));
    c.SetRemoteHost(FtpSettings.IPAddress[lRow]);
    c.SetUser(QStringLiteral("anonymous"));
    c.SetPassword(FtpSettings.Password[lRow]);
    c.SetPassiveFlag(false);
    c.OpenSession();
    if (closePending_)
        return 0;
    if (!c.hFTP()) {
        fail(addressText(FtpSettings.IPAddress[lRow]));
        return 0;
    }
    // Folders level by level; a part the recorder refuses ends the row, so files of another
    // folder are never collected in its place. Empty parts (from "/a/", "a//b") change nothing.
    for (const QString& part : FtpSettings.VDDir[lRow].split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("\\"))
            continue;
        c.LastErrString.clear();
        const bool entered = EnterFolder(c, part);
        if (closePending_)
            return 0;
        if (!entered) {
            fail(part);
            c.CloseSession();
            return 0;
        }
    }
    const QString folder = FtpSettings.PCDir[lRow];
    if (folder.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) || !QFileInfo(folder).isDir()) {
        fail(folder, Common::GetLangText(3011));
        c.CloseSession();
        return 0;
    }
    platform::sleep(kPause);
    c.LastErrString.clear();
    c.FindFile(QStringLiteral("*.*"));
    if (c.RemoteFile().SearchEnd) {
        // A listing the recorder refused names the folder, as a folder it refused is named.
        if (c.LastErrString.isEmpty())
            fail(QString(), Common::GetLangText(3012));
        else
            fail(recorderFolderText(FtpSettings.VDDir[lRow]));
    }
    int result = 0;
    while (!c.RemoteFile().SearchEnd) {
        const FtpRemoteRecord entry = c.RemoteFile();
        QCoreApplication::processEvents();
        if (FtpStopRequest == -1 || closePending_) {
            // A stopped row leaves no connection behind, and says it was stopped.
            LastFailure = closePending_ ? QString() : McWinFTP::StoppedText();
            c.CloseSession();
            return 0;
        }
        platform::sleep(kPause);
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
        platform::sleep(kPause);
        if (result == 0 || closePending_)
            break;
        c.NextFile();
    }
    if (closePending_) {
        LastFailure.clear();
        return 0;
    }
    c.CloseSession();
    if (result == 1)
        LastFailure.clear();
    return result;
}
