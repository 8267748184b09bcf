#include "shell/startup.h"

#include "platform/filenames.h"
#include "platform/files.h"
#include "common/clsCommon.h"
#include "shell/commandline.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>

namespace MainSUB {

namespace {

std::unique_ptr<QLockFile>& heldLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

// Why the lock could not be used when no other copy can be shown to hold it (empty otherwise).
QString& lockProblem()
{
    static QString p;
    return p;
}

QString dataFolder() { return ScrollTM::GetSpecialFolder(26) + QLatin1String("/TERVO-P/"); }

QString lockPath() { return dataFolder() + QLatin1String("TERVO-P.lock"); }

QString errorText(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// What stands at a lock's name when it is no file: a symbolic link, a folder, anything else.
constexpr int kLinkAtLockText = 3280, kFolderAtLockText = 3281, kNoFileAtLockText = 3282;

// Why a hand-off lock at `path` cannot be had, for a message (read when the message is made:
// the language table may be loaded only then).
struct HandOffLockFailure {
    QString path;
    int standing = 0; // what stands at the name (a text number), else 0
    int error = 0;    // the system's error number
    QString text() const
    {
        if (standing == 0 && (error == 0 || error == EWOULDBLOCK))
            return {};
        return path + QLatin1String(": ") + (standing != 0 ? Common::GetLangText(standing) : errorText(error));
    }
};

// The hand-off lock that turned the last second start away.
HandOffLockFailure& handOffProblem()
{
    static HandOffLockFailure p;
    return p;
}

// The system's reason why the instance lock at `path` cannot be created or opened: the lock
// tells only the kind of its failure, so the same is tried here (a file made for it goes again).
// Empty when the try succeeds.
QString lockFileReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(name.constData());
        return {};
    }
    if (errno == EEXIST) {
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
    }
    return errorText(errno);
}

// Hand-offs written back by a closing copy (under the hand-off lock): in front of what a second
// start has added since the poll stopped (no copy takes it before the next start), so that each
// opens in the order it came.
bool writeInFront(const QString& path, const QByteArray& bytes, QString* error)
{
    QByteArray later;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = file.errorString();
            return false;
        }
        later = file.readAll();
    }
    return platform::writeFileAtomic(path, bytes + later, error);
}

// A hand-off added after those in the file (under the hand-off lock). A file that does not end
// its last line gets a line end first, so that the two never run into one line.
bool addAfter(const QString& path, const QByteArray& bytes)
{
    QByteArray before;
    if (QFileInfo::exists(path)) {
        const auto read = platform::readWholeFile(path);
        if (!read)
            return false;
        before = *read;
    }
    if (!before.isEmpty() && !before.endsWith('\n') && !before.endsWith('\r'))
        before += "\r\n";
    return platform::writeFileAtomic(path, before + bytes);
}

// Takes a hand-off this start added back out of the file (under the hand-off lock): its last
// copy, wherever later starts have added theirs. A file left empty goes.
void takeBack(const QString& path, const QByteArray& bytes)
{
    const auto read = platform::readWholeFile(path);
    if (!read)
        return;
    QByteArray rest = *read;
    const qsizetype at = rest.lastIndexOf(bytes);
    if (at < 0)
        return;
    rest.remove(at, bytes.size());
    if (rest.trimmed().isEmpty())
        QFile::remove(path);
    else
        platform::writeFileAtomic(path, rest);
}

// A file's name as a hand-off file holds it: the user's name of the file, in its bytes, never a
// link the program made for a name that is not UTF-8 or holds a line break (such a link goes
// once it is a minute old, and a kept hand-off may wait far longer).
QByteArray nameLine(const QString& name) { return "NAME=" + HandOffNameText(platform::FileNameBytes(name)); }

// The lines of a trend hand-off file for one hand-off.
QList<QByteArray> trendLines(const HandOff& h)
{
    QList<QByteArray> lines{"FILECOUNT=" + QByteArray::number(h.count), "FILETYPE=" + QByteArray::number(h.type),
                            "INTVAL=" + QByteArray::number(h.interval)};
    for (int i = 0; i < h.count; ++i) {
        lines << nameLine(h.names.value(i));
        if (h.type != 1) {
            const auto idx = size_t(i);
            lines << "START=" + FixedPointText(idx < h.starts.size() ? h.starts[idx] : 0).toUtf8();
            lines << "STARTMSEC=" + QByteArray::number(idx < h.startMsecs.size() ? h.startMsecs[idx] : 0);
        }
    }
    return lines;
}

QList<QByteArray> auditLines(const HandOff& h)
{
    QList<QByteArray> lines{"FileCount=" + QByteArray::number(h.count)};
    for (int i = 0; i < h.count; ++i)
        lines << nameLine(h.names.value(i));
    return lines;
}

QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& l : lines)
        out += l + "\r\n";
    return out;
}

} // namespace

QStringList CreateCommonObject()
{
    G.AuditFileNames.clear();
    G.AuditFileCount = 0;
    G.CommonObject = std::make_shared<clsCommon>();
    return G.CommonObject->FailedFolders();
}

bool IsPreviousInstance()
{
    auto& lock = heldLock();
    lock.reset();
    lockProblem().clear();
    const QString path = lockPath();
    // Whatever holds the lock's name but is no lock file cannot tell of another copy; taking it
    // for one would end every start without a word.
    if (QFileInfo(path).isDir()) {
        lockProblem() = path + QLatin1String(": a folder holds the lock file's name");
        return true;
    }
    auto l = std::make_unique<QLockFile>(path);
    l->setStaleLockTime(0); // stale only when its process is gone, never by age
    if (l->tryLock(0)) {
        lock = std::move(l);
        return false;
    }
    // A lock that cannot be written at all (no folder, no right) says nothing about another copy,
    // and without it a second start could not find this one: say why and end.
    if (l->error() != QLockFile::LockFailedError) {
        // The system's reason, as every file message gives it (a read-only folder is no
        // question of rights).
        const QString reason = lockFileReason(path);
        lockProblem() = path + QLatin1String(": ") +
                        (!reason.isEmpty() ? reason
                         : l->error() == QLockFile::PermissionError
                             ? QLatin1String("no right to create or open the lock file")
                             : QLatin1String("the lock file cannot be opened"));
        return true;
    }
    // A lock whose owner cannot be read (cut short by a crash) would block every later start;
    // once it is older than a starting copy needs to write it, it is taken over.
    qint64 pid = 0;
    QString host, app;
    const QDateTime written = QFileInfo(path).lastModified();
    if (!l->getLockInfo(&pid, &host, &app) && written.isValid() &&
        qAbs(written.secsTo(QDateTime::currentDateTime())) > 10 && l->removeStaleLockFile() &&
        l->tryLock(0)) {
        lock = std::move(l);
        return false;
    }
    // An old lock whose owner cannot be read and that cannot be removed blocks every start.
    if (!l->getLockInfo(&pid, &host, &app) && written.isValid() && qAbs(written.secsTo(QDateTime::currentDateTime())) > 10)
        lockProblem() = path + QLatin1String(": a damaged lock file that cannot be removed");
    return true;
}

QString InstanceLockProblem() { return lockProblem(); }

void RemoveInterruptedWrites()
{
    // A settings write goes to "<name>.<six letters or digits>" and is renamed when whole; one
    // left behind was cut off. Hand-off files of a second start may be written into the data
    // folder at this moment: there only older ones go.
    static const QRegularExpression temp(QStringLiteral("^.+\\.[A-Za-z]{2,4}\\.[A-Za-z0-9]{6}$"));
    const QDateTime now = QDateTime::currentDateTime();
    for (size_t i = 1; i <= 4; ++i) {
        const QString folder = G.AppFolders[i];
        if (folder.isEmpty())
            continue;
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!temp.match(f.fileName()).hasMatch())
                continue;
            if (i == 4 && qAbs(f.lastModified().secsTo(now)) < 60)
                continue;
            QFile::remove(f.absoluteFilePath()); // a failure leaves it; nothing reads these names
        }
    }
}

void RemoveOldNameLinks(const QStringList& ownArguments)
{
    // Where the hand-off readers and drops make theirs (the data folder once SetAppFolders ran).
    const QString data = G.AppFolders[4].isEmpty() ? dataFolder() : G.AppFolders[4];
    const QString links = data + QLatin1String("names/");
    // An earlier build kept some names in the hand-off files by their links: those stay until
    // the hand-off is taken, whose reader leads each back to the user's file.
    QStringList keep = ownArguments;
    const QByteArray root = QFile::encodeName(links);
    for (const char* file : {"D_Click.ini", "AuditDoubleClick.ini"})
        if (const auto bytes = platform::readWholeFile(data + QLatin1String(file)))
            for (const QByteArray& line : bytes->split('\n'))
                if (const qsizetype at = line.indexOf(root); at >= 0)
                    keep << QFile::decodeName(line.mid(at).trimmed());
    platform::RemoveOldFileNameLinks(links, keep);
}

void ReleaseInstanceLock() { heldLock().reset(); }

QStringList HandOffSecondStart(const QStringList& args, std::chrono::milliseconds wait)
{
    if (args.isEmpty())
        return {};
    TakeNotOpenedFiles(); // what earlier parses of this process left
    TakeArguments(args);
    if (!TakeNotOpenedFiles().isEmpty()) {
        // The running copy checks a hand-off's names again by the command line's rules and
        // names each file it does not open with the reason, where the user looks: so with any
        // file left out, every argument goes over in its order (the audit file that opens
        // goes by its own hand-off as well; the running copy leaves it to that one).
        QStringList all;
        for (const QString& a : args)
            if (!a.isEmpty())
                all << QFileInfo(a).absoluteFilePath();
        G.OpenFileNames = all;
        G.OpenFileCount = int32_t(all.size());
        G.OpenFileStarts.assign(size_t(all.size()), 0);
        G.OpenFileStartMsecs.assign(size_t(all.size()), 0);
    }
    struct Added {
        QString path;
        QByteArray bytes;
        QStringList files;
    };
    std::vector<Added> handOffs;
    if (G.OpenFileCount > 0)
        handOffs.push_back({dataFolder() + QLatin1String("D_Click.ini"), crlfLines(trendLines(TrendHandOffOfOpenFiles())),
                            G.OpenFileNames.mid(0, G.OpenFileCount)});
    if (G.AuditFileCount > 0) {
        HandOff h;
        h.audit = true;
        h.names = G.AuditFileNames;
        h.count = G.AuditFileCount;
        handOffs.push_back({dataFolder() + QLatin1String("AuditDoubleClick.ini"), crlfLines(auditLines(h)),
                            G.AuditFileNames.mid(0, G.AuditFileCount)});
    }
    QStringList notTaken;
    for (const Added& a : handOffs)
        notTaken << a.files;
    handOffProblem() = {};
    if (handOffs.empty())
        return notTaken;
    std::vector<const Added*> added;
    QStringList notAdded;
    {
        const HandOffLock lock(dataFolder(), wait);
        if (!lock.held()) {
            handOffProblem() = {lock.path(), lock.standing(), lock.error()};
            return notTaken;
        }
        for (const Added& a : handOffs) {
            if (addAfter(a.path, a.bytes))
                added.push_back(&a);
            else
                notAdded << a.files;
        }
    }
    // The copy ended after this start found it: nobody takes the hand-off before the next
    // start, and the user, who is told to open the files again, would get them twice.
    if (!RunningCopyHoldsLock()) {
        const HandOffLock lock(dataFolder(), wait);
        if (lock.held())
            for (const Added* a : added)
                takeBack(a->path, a->bytes);
        return notTaken;
    }
    return notAdded;
}

bool RunningCopyHoldsLock()
{
    const QString path = lockPath();
    if (!QFileInfo::exists(path))
        return false;
    // A copy taking the lock makes the file first and writes its owner into it then: a file
    // whose owner cannot be read yet is held.
    QLockFile lock(path);
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0)
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

HandOffLock::HandOffLock(const QString& folder, std::chrono::milliseconds wait)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QLatin1String("HandOff.lock");
    path_ = path;
    // Never through a symbolic link: its target is no file of this program's (a dangling one
    // would be created where it points). A folder or a pipe at the name is no lock either.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error_ = errno;
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0)
            standing_ = S_ISLNK(st.st_mode) ? kLinkAtLockText
                        : S_ISDIR(st.st_mode) ? kFolderAtLockText
                        : S_ISREG(st.st_mode) ? 0
                                              : kNoFileAtLockText;
        return;
    }
    if (struct stat st {}; ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = EINVAL;
        standing_ = kNoFileAtLockText;
        ::close(fd);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return;
        }
        error_ = errno;
        if (error_ != EWOULDBLOCK && error_ != EINTR)
            break;
        error_ = EWOULDBLOCK;
        if (waited.elapsed() >= wait.count())
            break;
        QThread::msleep(5);
    }
    ::close(fd);
}

QString HandOffLock::problem() const { return held() ? QString() : HandOffLockFailure{path_, standing_, error_}.text(); }

QString HandOffLockProblem() { return handOffProblem().text(); }

HandOffLock::~HandOffLock()
{
    if (fd_ >= 0)
        ::close(fd_); // lets go of the lock
}

QStringList SetAppFolders()
{
    QString prog = QCoreApplication::applicationDirPath();
    if (!prog.endsWith(QLatin1Char('/')))
        prog += QLatin1Char('/');
    const QString base = dataFolder();
    G.AppFolders = {prog, base + QLatin1String("TrndSet/"), base + QLatin1String("TrndZip/"),
                    base + QLatin1String("WK/"), base};
    QStringList failed;
    for (int i = 4; i >= 1; --i)
        if (!EnsureFolder(G.AppFolders[size_t(i)]))
            failed << G.AppFolders[size_t(i)];
    return failed;
}

void InitSharedState()
{
    G.HelpFile = G.AppFolders[0] + QLatin1String("Sorventa.chm");
    G.AlarmLevelCount = 4;
    etc::InitPrintSettings();
    for (WindowSlot& w : G.Windows)
        w.AuditRecords.clear();
}

int16_t FileTypeByName(const QString& name)
{
    const QString u = name.toUpper();
    if (u.endsWith(QLatin1String("ZTF")))
        return 0;
    if (u.endsWith(QLatin1String("VDB")))
        return 1;
    if (u.endsWith(QLatin1String("WJF")))
        return 2;
    if (u.endsWith(QLatin1String("T5W")))
        return 4;
    if (u.endsWith(QLatin1String("DND")))
        return 6;
    return 3;
}

QStringList ArgumentFileNames(const QList<QByteArray>& raw)
{
    return platform::OpenableFileNames(raw, dataFolder() + QLatin1String("names/"));
}

void TakeArguments(const QStringList& args) { ParseArguments(args); }

void FinishStartUp()
{
    G.BuildVariant = 0;
    G.SpecialModeFlag = G.CommonObject && G.CommonObject->mode() == 2 ? -1 : 0;
}

QString FixedPointText(int64_t v)
{
    const bool neg = v < 0;
    const uint64_t a = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    QString out = QString::number(a / 10000);
    QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        out += QLocale().decimalPoint() + frac;
    return neg ? QLatin1Char('-') + out : out;
}

HandOff TrendHandOffOfOpenFiles()
{
    HandOff h;
    h.names = G.OpenFileNames;
    h.starts = G.OpenFileStarts;
    h.startMsecs = G.OpenFileStartMsecs;
    h.count = G.OpenFileCount;
    h.type = G.OpenFileType;
    h.interval = G.OpenFileInterval;
    return h;
}

void GiveTrendHandOffToOpenFiles(const HandOff& h)
{
    G.OpenFileNames = h.names;
    G.OpenFileStarts = h.starts;
    G.OpenFileStartMsecs = h.startMsecs;
    G.OpenFileCount = h.count;
    G.OpenFileType = h.type;
    G.OpenFileInterval = h.interval;
}

bool WriteTrendHandOff(QString* error)
{
    return platform::writeFileAtomic(dataFolder() + QLatin1String("D_Click.ini"),
                                     crlfLines(trendLines(TrendHandOffOfOpenFiles())), error);
}

bool WriteAuditHandOff(QString* error)
{
    HandOff h;
    h.audit = true;
    h.names = G.AuditFileNames;
    h.count = G.AuditFileCount;
    return platform::writeFileAtomic(dataFolder() + QLatin1String("AuditDoubleClick.ini"), crlfLines(auditLines(h)), error);
}

QList<KeepFailure> KeepHandOffs(const std::vector<HandOff>& handOffs)
{
    QList<KeepFailure> failed;
    for (const bool audit : {false, true}) {
        QList<QByteArray> lines;
        QStringList files;
        for (const HandOff& h : handOffs)
            if (h.audit == audit) {
                lines << (audit ? auditLines(h) : trendLines(h));
                for (const QString& n : h.names.mid(0, h.count))
                    if (!n.trimmed().isEmpty())
                        files << n;
            }
        if (lines.isEmpty())
            continue;
        const QString path = G.AppFolders[4] + (audit ? QLatin1String("AuditDoubleClick.ini") : QLatin1String("D_Click.ini"));
        QString error;
        const HandOffLock lock(G.AppFolders[4], kHandOffWait);
        if (!lock.held())
            failed.append({path, lock.problem().isEmpty() ? errorText(lock.error()) : lock.problem(), files});
        else if (!writeInFront(path, crlfLines(lines), &error))
            failed.append({path, error, files});
    }
    return failed;
}

} // namespace MainSUB
