/*
 * Drives one FTP connection through a platform session: login, folder changes, listings, transfers
 * and file commands. The current folder lives here as dir_, a list of raw folder names below the
 * login folder, and goes along with each session request. Text names are encoded to the recorders'
 * code page on the way out and decoded on the way in, while the Raw methods take bytes as they
 * are. Failures become a number and a text that ReportError keeps and hands to FtpError. The
 * client can be destroyed during a session call, so methods copy alive_ beforehand and leave
 * without touching members once it is false.
 */
#include "ftp/McWinFTP.h"

#include "common/language.h"
#include "platform/codepage.h"
#include "platform/filenames.h"
#include "platform/ftp/curlapi.h"
#include "platform/ftp/ftplist.h"
#include "platform/ftp/ftpsession.h"
#include "platform/ftp/partfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ftp = platform::ftp;

namespace {

// Not a failure: ReportError turns this number into the SearchEnd mark and tells nobody.
constexpr int kErrNoMoreFiles = 18;
constexpr int kErrFileExists = 80;
constexpr int kErrExtended = 12003;
constexpr int kErrNameNotResolved = 12007;
// Tries of one download in GetFileRaw; only a refusal by the server uses more than the first.
constexpr int kGetTries = 5;

// Reasons a failure is told by when the server gave no reply of its own.
constexpr int kTextCouldNotConnect = 569;
constexpr int kTextFailed = 570; // the transfer failed
constexpr int kTextStalled = 3010;
constexpr int kTextNotPlainName = 3013;
constexpr int kTextNoAddress = 3015;
constexpr int kTextNotResolved = 3016;
constexpr int kTextConnectionRefused = 3017;
constexpr int kTextUnreachable = 3018;
constexpr int kTextNoAnswer = 3019;
constexpr int kTextStopped = 3020;
constexpr int kTextCutOff = 3021;
constexpr int kTextUnsendableName = 3038;
constexpr int kTextShortTransfer = 3039;
constexpr int kTextUnsendableLogin = 3047;
constexpr int kErrBadName = 12005;

// The recorders' code page as a reason names it ("CP932", "CP1252").
QString recorderCodePageName()
{
    return QString::fromLatin1(platform::codePageName(platform::recorderCodePage(LangIndex)));
}

} // namespace

// The flag is shared so that it outlives the client: a method still on the stack holds its own
// copy and can read it after the members are gone.
McWinFTP::McWinFTP() : session_(std::make_unique<ftp::Session>()), alive_(std::make_shared<bool>(true)) {}

// The flag falls before any member is released, so a method whose session call returns because of
// this destruction sees it and leaves at once.
McWinFTP::~McWinFTP()
{
    *alive_ = false;
    remote_.reset();
    // The session's own end aborts a running call and closes the connection.
}

// Makes the record on first use, so callers need no null check. The reference holds only until
// SetRemoteFile or FindFile puts another record in its place.
FtpRemoteRecord& McWinFTP::RemoteFile()
{
    if (!remote_)
        remote_ = std::make_unique<FtpRemoteRecord>();
    return *remote_;
}

// Takes ownership and destroys the previous record. Null is allowed: RemoteFile then makes a fresh
// one.
void McWinFTP::SetRemoteFile(std::unique_ptr<FtpRemoteRecord> record) { remote_ = std::move(record); }

void McWinFTP::SetRemoteHost(const QString& host) { host_ = host.isEmpty() ? std::nullopt : std::optional(host); }
// An empty user or password is stored as absent, which OpenSession passes on as nullopt and does
// not mistake for a text it failed to encode.
void McWinFTP::SetUser(const QString& user) { user_ = user.isEmpty() ? std::nullopt : std::optional(user); }
void McWinFTP::SetPassword(const QString& password)
{
    password_ = password.isEmpty() ? std::nullopt : std::optional(password);
}

// Tries strict UTF-8 first and falls back to ReadableFileName at the first invalid sequence. For
// example, a name starting with byte 0x83 cannot be UTF-8, since that is a continuation byte, so
// it takes the fallback; plain ASCII always ends in the first step. Stateless makes a sequence cut
// off at the end count as an error too.
QString McWinFTP::DecodeName(const QByteArray& raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8(raw);
    if (!utf8.hasError())
        return s;
    return platform::ReadableFileName(raw);
}

bool McWinFTP::IsRemoteFileName(const QByteArray& raw)
{
    if (raw.isEmpty() || raw == "." || raw == "..")
        return false;
    for (char ch : raw) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed: 0x83 would
        // be -125, fall below 0x20 and get every such name rejected.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F || ch == '/')
            return false;
    }
    return true;
}

// Gives nullopt when the text cannot be encoded. Callers must then report it and send nothing, as
// a command with an altered name would act on another file.
std::optional<QByteArray> McWinFTP::EncodeName(const QString& text)
{
    const auto s = platform::encodeWhole(text, platform::recorderCodePage(LangIndex));
    if (!s)
        return std::nullopt;
    return QByteArray(s->data(), qsizetype(s->size()));
}

// Bytes that are not UTF-8 can have several readings, so a name matches when the text equals the
// displayed form or any one of the other readings.
bool McWinFTP::NameReadsAs(const QByteArray& raw, const QString& text)
{
    return DecodeName(raw) == text || platform::FileNameReadings(raw).contains(text);
}

QString McWinFTP::ReasonUnsendable()
{
    return Common::GetLangText(kTextUnsendableName).arg(recorderCodePageName());
}

void McWinFTP::ReportUnsendable() { ReportError(kErrBadName, ReasonUnsendable()); }

// Number and text are chosen separately: the switch here sets only the number, ReasonText finds
// the words. A refusal with reply 550 gives 550, one without a reply code gives 12003. `number`
// may be null.
QString McWinFTP::ErrorText(const ftp::Result& r, int* number, int fallbackText)
{
    int e = 0;
    switch (r.status) {
    case ftp::Status::Refused:
        // The server's own reply holds the reason; its code replaces the number.
        e = r.replyCode ? r.replyCode : kErrExtended;
        break;
    case ftp::Status::Resolve:
    case ftp::Status::NoAddress:
        e = kErrNameNotResolved;
        break;
    case ftp::Status::Timeout:
    case ftp::Status::Stalled:
        e = 12002;
        break;
    case ftp::Status::Connect:
        e = 12029;
        break;
    case ftp::Status::Login:
        e = 12014;
        break;
    case ftp::Status::Aborted:
        e = 12017;
        break;
    case ftp::Status::BadInput:
        e = 12005;
        break;
    case ftp::Status::Busy:
        e = 12019;
        break;
    case ftp::Status::LocalFile:
        e = 29;
        break;
    case ftp::Status::Short:
        e = 12030;
        break;
    default:
        // libcurl's own code is kept readable in the number: curl code 56 becomes 12056.
        e = 12000 + r.curlCode;
        break;
    }
    if (number)
        *number = e;
    return ReasonText(r, fallbackText);
}

// The order of the checks decides which reason wins. Causes known on this side come first, so a
// stopped transfer reads as stopped even if the server answered with a 4xx reply. Next come the
// server's own words for replies from 400 up, then a text by status, and last the caller's
// fallback.
QString McWinFTP::ReasonText(const ftp::Result& r, int fallbackText)
{
    switch (r.status) {
    case ftp::Status::Aborted:
        return Common::GetLangText(kTextStopped);
    case ftp::Status::Stalled: {
        // Named with the floor and window in force.
        const ftp::Timeouts t = ftp::timeouts();
        // Three significant digits at most: a floor of 1536 bytes per second shows as 1.5, a
        // window of 30000 ms as 30.
        return Common::GetLangText(kTextStalled)
            .arg(QString::number(double(t.stallFloorBytesPerSecond) / 1024.0, 'g', 3),
                 QString::number(double(t.stallWindowMs) / 1000.0, 'g', 3));
    }
    case ftp::Status::NoAddress:
        return Common::GetLangText(kTextNoAddress);
    // Without an errno this goes on to the later checks and, if those find nothing, to the
    // fallback text.
    case ftp::Status::LocalFile:
        if (r.osErrno != 0)
            return SystemReason(r.osErrno);
        break;
    default:
        break;
    }
    // Whatever libcurl made of it (a "421" greeting is a timeout to it), a refusal by the
    // server is told in the server's own words.
    if (r.replyCode >= 400 && !r.reply.isEmpty())
        return DecodeName(r.reply);
    switch (r.status) {
    case ftp::Status::Resolve:
        return Common::GetLangText(kTextNotResolved);
    case ftp::Status::Connect:
        return Common::GetLangText(r.osErrno == ECONNREFUSED ? kTextConnectionRefused : kTextUnreachable);
    case ftp::Status::Timeout:
        return Common::GetLangText(kTextNoAnswer);
    // With 1000 bytes received, 2000 expected and reply 226, the text names both counts. With no
    // reply and serverEndedData false, or with either count negative, it reads as a cut-off
    // connection.
    case ftp::Status::Short:
        // The recorder ended the data (and said the transfer was complete, or still answered)
        // with other bytes than it gave for the file: its count, not the network, is at fault.
        if (r.received >= 0 && r.expected >= 0 && ((r.replyCode >= 200 && r.replyCode < 300) || r.serverEndedData))
            return Common::GetLangText(kTextShortTransfer)
                .arg(Common::NumberInText(r.received), Common::NumberInText(r.expected));
        return Common::GetLangText(kTextCutOff);
    case ftp::Status::Other:
        if (r.curlCode == CURLE_RECV_ERROR || r.curlCode == CURLE_SEND_ERROR || r.curlCode == CURLE_GOT_NOTHING)
            return Common::GetLangText(kTextCutOff);
        break;
    default:
        break;
    }
    return Common::GetLangText(fallbackText);
}

QString McWinFTP::GroupedNumber(qint64 n)
{
    QLocale loc;
    QString sep = loc.groupSeparator();
    // The C locale has no grouping of its own; "#,##0" still groups by ",".
    if (loc.language() == QLocale::C || sep.isEmpty())
        sep = QStringLiteral(",");
    // The sign is kept out of the digits, or -123 would be grouped as "-,123".
    const QString digits = QString::number(n < 0 ? -n : n);
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: 1234567 gets one
        // at i = 1 (six left) and at i = 4 (three left), giving 1,234,567. The test on i keeps 123
        // from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return n < 0 ? u'-' + out : out;
}

QString McWinFTP::SystemReason(int osErrno) { return QString::fromLocal8Bit(std::strerror(osErrno)); }

QString McWinFTP::StoppedText() { return Common::GetLangText(kTextStopped); }

// Number and text are stored before FtpError runs, so a handler can read them from the client. An
// empty text is replaced by the general failure text. The end of a search leaves the last error as
// it was.
void McWinFTP::ReportError(int number, const QString& text)
{
    if (number == kErrNoMoreFiles) {
        RemoteFile().SearchEnd = true;
        return;
    }
    LastErrNumber = number;
    LastErrString = text.isEmpty() ? Common::GetLangText(kTextFailed) : text;
    if (FtpError)
        FtpError(LastErrNumber, LastErrString);
}

void McWinFTP::Report(const ftp::Result& r, int fallbackText)
{
    int e = 0;
    const QString text = ErrorText(r, &e, fallbackText);
    ReportError(e, text);
}

void McWinFTP::Abort() { session_->abort(); }
bool McWinFTP::Busy() const { return session_->busy(); }

void McWinFTP::OpenSession()
{
    // Refused before anything changes, so the call under way keeps its connection and folder.
    if (Busy()) {
        ReportError(12019, {});
        return;
    }
    // A connection left open is closed first, so a recorder never sees two logins from us.
    if (hFTP_)
        CloseSession();
    dir_.clear();
    // Makes GetFileRaw sweep each local folder once more after every opening.
    sweptFolders_.clear();
    const auto host = ftp::normaliseHost(RemoteHost());
    if (!host) {
        ftp::Result r;
        r.status = ftp::Status::NoAddress;
        Report(r);
        return;
    }
    const std::optional<QByteArray> user = user_ ? EncodeName(*user_) : std::nullopt;
    const std::optional<QByteArray> password = password_ ? EncodeName(*password_) : std::nullopt;
    // A login part that is set but has no encoded form failed to encode; one that was never set
    // passes.
    if ((user_ && !user) || (password_ && !password)) {
        // Never a login with substitutes: it would be another user or password.
        ReportError(kErrBadName, Common::GetLangText(kTextUnsendableLogin).arg(recorderCodePageName()));
        return;
    }
    session_->setServer(*host, port_, user, password, PassiveFlag());
    const auto alive = alive_;
    const ftp::Result r = session_->connect();
    if (!*alive)
        return;
    if (!r.ok()) {
        hFTP_ = 0;
        Report(r, kTextCouldNotConnect);
        return;
    }
    // Connections are opened on the collection's thread and on the window's.
    static std::atomic<unsigned> counter{0};
    // The modulo keeps the handle between 1 and 0x7FFFFFF0, so it never becomes 0, which means not
    // connected, and never overflows int: counter 0 gives 1, and counter 0x7FFFFFF0 gives 1 again.
    hFTP_ = int(counter.fetch_add(1) % 0x7FFFFFF0u) + 1;
}

// Ends the search but keeps the remote record, so the last entry can still be read. NextFile then
// reports the end.
void McWinFTP::CloseFind()
{
    listing_.clear();
    next_ = 0;
    searching_ = false;
}

void McWinFTP::CloseSession()
{
    CloseFind();
    if (!hFTP_)
        return;
    const auto alive = alive_;
    session_->close();
    if (!*alive)
        return;
    hFTP_ = 0;
    dir_.clear();
}

QString McWinFTP::CurDir()
{
    if (!hFTP_) {
        ftp::Result r;
        r.status = ftp::Status::Other;
        Report(r, kTextCouldNotConnect);
        return {};
    }
    // Each folder reads as its listed name does, so a folder taken from here finds its entry.
    QList<QByteArray> parts = session_->entryPath().split('/');
    parts.append(QList<QByteArray>(dir_.begin(), dir_.end()));
    QString path;
    for (const QByteArray& part : parts)
        if (!part.isEmpty())
            path += QLatin1Char('/') + DecodeName(part);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

bool McWinFTP::SetCurDir(const QString& dir)
{
    const auto raw = EncodeName(dir);
    if (!raw) {
        ReportUnsendable();
        return false;
    }
    return SetCurDirRaw(*raw);
}

// Moves relative to the current folder, even when the path starts with a slash: one leading slash
// or backslash is dropped. From {a, b}, "/../c" leads to {a, c}. A lone "/" is empty after that
// and is refused, as is any path without a connection.
bool McWinFTP::SetCurDirRaw(const QByteArray& dirIn)
{
    QByteArray dir = dirIn;
    if (dir.startsWith('/') || dir.startsWith('\\'))
        dir.remove(0, 1);
    ftp::Result bad;
    bad.status = ftp::Status::BadInput;
    if (dir.isEmpty() || !hFTP_) {
        Report(bad);
        return false;
    }
    // The steps are applied to a copy, and dir_ takes it over only after the server has accepted
    // the whole path. A bad part or a refusal leaves the current folder unchanged.
    std::vector<QByteArray> next = dir_;
    for (const QByteArray& part : dir.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // ".." at the top is ignored, so dir_ never leads above the login folder.
            if (!next.empty())
                next.pop_back();
            continue;
        }
        if (!ftp::isCommandSafe(part)) {
            Report(bad);
            return false;
        }
        next.push_back(part);
    }
    const auto alive = alive_;
    const ftp::Result r = session_->checkFolder(next);
    if (!*alive)
        return false;
    if (!r.ok()) {
        Report(r);
        return false;
    }
    dir_ = std::move(next);
    return true;
}

int McWinFTP::PutFile(const QString& localFile, const QString& remoteFile, int nTransfer)
{
    const auto raw = EncodeName(remoteFile);
    if (!raw) {
        ReportUnsendable();
        return 0;
    }
    return PutFileRaw(localFile, *raw, nTransfer);
}

int McWinFTP::PutFileRaw(const QString& localFile, const QByteArray& remoteFile, int nTransfer)
{
    return PutLocalBytes(QFile::encodeName(localFile), remoteFile, nTransfer);
}

// Takes the local path as bytes, so a file whose name has no clean text form can still be opened.
int McWinFTP::PutLocalBytes(const QByteArray& localPath, const QByteArray& remoteFile, int nTransfer)
{
    const int fd = ::open(localPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        ReportError(2, SystemReason(errno));
        return 0;
    }
    const auto alive = alive_;
    // The descriptor stays ours and is closed before the alive check, so it is not leaked when the
    // client has gone away.
    const ftp::Result r = session_->store(dir_, remoteFile, fd, nTransfer == 1);
    ::close(fd);
    if (!*alive)
        return 0;
    if (!r.ok()) {
        Report(r);
        return 0;
    }
    return 1;
}

int McWinFTP::GetFile(const QString& remoteFile, const QString& localFile, bool bFailExists, int nTransfer)
{
    const auto raw = EncodeName(remoteFile);
    if (!raw) {
        ReportUnsendable();
        return 0;
    }
    return GetFileRaw(*raw, localFile, bFailExists, nTransfer);
}

// Downloads into a part file in the target's own folder and gives it the final name only after a
// complete transfer, so a failed one leaves an existing local file as it was. Name, folder and
// existence are checked before the server is asked. Returns 1 on success, else 0 with the error
// reported.
int McWinFTP::GetFileRaw(const QByteArray& remoteFile, const QString& localFile, bool bFailExists, int nTransfer,
                         qint64 expectedSize)
{
    const QFileInfo target(localFile);
    const QString folder = target.absolutePath();
    if (!ftp::isPlainName(QFile::encodeName(target.fileName()))) {
        ReportError(3, Common::GetLangText(kTextNotPlainName));
        return 0;
    }
    if (!QFileInfo(folder).isDir()) {
        ReportError(3, SystemReason(QFileInfo::exists(folder) ? ENOTDIR : ENOENT));
        return 0;
    }
    // exists() follows links and is false for one whose target is missing, so links are asked for
    // separately.
    if (bFailExists && (target.exists() || target.isSymLink())) {
        ReportError(kErrFileExists, SystemReason(EEXIST));
        return 0;
    }
    // What a transfer of a run that was ended (killed) left in this folder goes first.
    if (!sweptFolders_.contains(folder)) {
        // Must run before this call makes its own part file, and runs once per folder and opening.
        ftp::removeLeftPartFiles(folder);
        sweptFolders_.insert(folder);
    }
    const auto alive = alive_;
    ftp::Result last;
    // Each try gets a new part file, so bytes of a refused try never mix with the next. Two
    // refusals and a success return 1 at n = 3; five refusals report only the last; a stall at n =
    // 1 ends the loop at once. A local file error returns immediately.
    for (int n = 1; n <= kGetTries; ++n) {
        ftp::PartFile part(folder);
        if (part.fd() < 0) {
            ReportError(29, SystemReason(part.error()));
            return 0;
        }
        last = session_->retrieve(dir_, remoteFile, part.fd(), nTransfer == 1, expectedSize);
        if (!*alive)
            return 0;
        if (last.ok()) {
            if (!part.commit(target.absoluteFilePath())) {
                ReportError(29, SystemReason(part.error()));
                return 0;
            }
            return 1;
        }
        // Only the server's refusal is tried again, at once and from the start.
        if (last.status != ftp::Status::Refused)
            break;
    }
    Report(last);
    return 0;
}

// Commands in the current folder: 1 when the server took them, else 0 with the error kept.
int McWinFTP::RunCommands(const std::vector<QByteArray>& commands)
{
    const auto alive = alive_;
    const ftp::Result r = session_->command(dir_, commands);
    if (!*alive)
        return 0; // the client went away while the command ran
    if (!r.ok()) {
        Report(r);
        return 0;
    }
    return 1;
}

// Encodes every name before sending anything, so a rename whose new name cannot be encoded does
// not leave the server with a lone RNFR.
int McWinFTP::RunNamed(const std::vector<std::pair<const char*, QString>>& commands)
{
    std::vector<QByteArray> lines;
    for (const auto& [verb, name] : commands) {
        const auto raw = EncodeName(name);
        if (!raw) {
            ReportUnsendable();
            return 0;
        }
        lines.push_back(QByteArray(verb) + ' ' + *raw);
    }
    return RunCommands(lines);
}

int McWinFTP::RenameFile(const QString& existFile, const QString& newFile)
{
    // Both commands go in one request because RNTO must directly follow its RNFR.
    return RunNamed({{"RNFR", existFile}, {"RNTO", newFile}});
}

int McWinFTP::DeleteFile(const QString& remoteFile) { return RunNamed({{"DELE", remoteFile}}); }

// For names from a listing: the bytes go back exactly as the server gave them, with no decoding
// and encoding between.
int McWinFTP::DeleteFileRaw(const QByteArray& remoteFile) { return RunCommands({"DELE " + remoteFile}); }

int McWinFTP::CreateDir(const QString& remoteDir) { return RunNamed({{"MKD", remoteDir}}); }

int McWinFTP::RemoveDir(const QString& remoteDir) { return RunNamed({{"RMD", remoteDir}}); }

void McWinFTP::FillRemoteFile(const ftp::ListEntry& e)
{
    FtpRemoteRecord& rec = RemoteFile();
    rec.SearchEnd = false;
    // The raw bytes are kept beside the decoded name because decoding may not be reversible.
    rec.RawName = e.rawName;
    rec.FileName = DecodeName(e.rawName);
    rec.FileDate = e.date;
    rec.FileSize = e.size;
    // 16 marks a folder and 0 anything else; links are told apart by IsLink alone.
    rec.FileType = e.isDir ? 16 : 0;
    rec.IsLink = e.isLink;
}

// Fetches the whole listing at once and puts the first match into the remote record; callers then
// alternate between reading it and NextFile until SearchEnd. A failure sets SearchEnd as well, but
// unlike an empty result it also reports an error.
void McWinFTP::FindFile(const QString& searchString)
{
    CloseFind();
    // A new record replaces the old one, so references taken from RemoteFile earlier are no longer
    // valid.
    remote_ = std::make_unique<FtpRemoteRecord>();
    remote_->SearchEnd = false;
    if (!hFTP_) {
        ftp::Result r;
        r.status = ftp::Status::Other;
        Report(r, kTextCouldNotConnect);
        remote_->SearchEnd = true;
        return;
    }
    QByteArray text;
    const auto alive = alive_;
    const ftp::Result r = session_->list(dir_, text);
    if (!*alive)
        return;
    if (!r.ok()) {
        Report(r);
        RemoteFile().SearchEnd = true;
        return;
    }
    // The server lists everything (a plain LIST); the pattern is applied here.
    std::vector<ftp::ListEntry> all = ftp::parseListing(text, QDate::currentDate());
    const QString pattern = searchString.trimmed();
    // "*.*" counts as everything here; as a wildcard it would leave out names without a dot.
    if (pattern.isEmpty() || pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
        listing_ = std::move(all);
    } else {
        // The expression covers the whole name and ignores case: "*.avi" matches "A.AVI" but not
        // "a.avi.bak".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        for (auto& e : all)
            if (re.match(DecodeName(e.rawName)).hasMatch())
                listing_.push_back(std::move(e));
    }
    searching_ = true;
    next_ = 0;
    if (listing_.empty()) {
        ReportError(kErrNoMoreFiles, {});
        return;
    }
    // Leaves next_ at 1, where NextFile goes on.
    FillRemoteFile(listing_[next_++]);
}

// With three entries, FindFile gives the first, two calls here give the others, and the next one
// sets SearchEnd while the last entry's fields stay in the record. Further calls do nothing until
// a new FindFile.
void McWinFTP::NextFile()
{
    FtpRemoteRecord& rec = RemoteFile();
    if (rec.SearchEnd)
        return;
    // The listing is a snapshot: it ends at its last entry (or when no search is open).
    if (!searching_ || next_ >= listing_.size()) {
        ReportError(kErrNoMoreFiles, {});
        return;
    }
    FillRemoteFile(listing_[next_++]);
}
