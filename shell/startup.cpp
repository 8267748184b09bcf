#include "shell/startup.h"

#include "platform/filenames.h"
#include "platform/files.h"
#include "common/clsCommon.h"
#include "shell/commandline.h"
#include "common/globals.h"
#include "common/helpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <cstring>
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

enum class Placed { Yes, NameTaken, Failed };

// Puts a whole file under `path` only while that name is free: written and synced under a
// temporary name first, then linked (a hard link is made only when the name is free, so two
// writers never replace each other's file). The name taken, it tries again until `wait` ends.
Placed placeWhileFree(const QString& path, const QByteArray& bytes, std::chrono::milliseconds wait, QString* error)
{
    QTemporaryFile temp(path + QLatin1String(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open() || temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0) {
        if (error)
            *error = temp.errorString();
        return Placed::Failed;
    }
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(path);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::link(from.constData(), to.constData()) == 0)
            return Placed::Yes;
        const int e = errno;
        if (e != EEXIST) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(e));
            return Placed::Failed;
        }
        if (waited.elapsed() >= wait.count())
            return Placed::NameTaken;
        QThread::msleep(20);
    }
}

// Writes a hand-off file. With no wait it replaces whatever is there. With a wait it never
// replaces: the file of an earlier second start that the running copy has not taken yet stays,
// and this one is put in place (whole, in one step) as soon as that one is gone, or the wait
// ends with false.
bool writeHandOff(const QString& path, const QByteArray& bytes, std::chrono::milliseconds wait, QString* error)
{
    if (wait.count() <= 0)
        return platform::writeFileAtomic(path, bytes, error);
    switch (placeWhileFree(path, bytes, wait, error)) {
    case Placed::Yes:
        return true;
    case Placed::NameTaken:
        if (error)
            *error = QStringLiteral("the running copy did not take the previous hand-off");
        return false;
    case Placed::Failed:
        break;
    }
    return false;
}

// Hand-offs written back by a closing copy: put in place as a new file while the name is free;
// when a second start has written its hand-off there since the poll stopped (no copy takes it
// before the next start), in front of it, so that each opens in the order it came.
bool writeInFront(const QString& path, const QByteArray& bytes, QString* error)
{
    switch (placeWhileFree(path, bytes, std::chrono::milliseconds(0), error)) {
    case Placed::Yes:
        return true;
    case Placed::Failed:
        return false;
    case Placed::NameTaken:
        break;
    }
    // Only a running copy's poll removes the file, and this copy is it: what is read now stays
    // until the write below replaces it.
    QFile later(path);
    if (!later.open(QIODevice::ReadOnly)) {
        if (error)
            *error = later.errorString();
        return false;
    }
    return platform::writeFileAtomic(path, bytes + later.readAll(), error);
}

// The lines of a trend hand-off file for one hand-off.
QStringList trendLines(const HandOff& h)
{
    QStringList lines{QStringLiteral("FILECOUNT=%1").arg(h.count), QStringLiteral("FILETYPE=%1").arg(h.type),
                      QStringLiteral("INTVAL=%1").arg(h.interval)};
    for (int i = 0; i < h.count; ++i) {
        lines << QLatin1String("NAME=") + h.names.value(i);
        if (h.type != 1) {
            const auto idx = size_t(i);
            lines << QLatin1String("START=") + FixedPointText(idx < h.starts.size() ? h.starts[idx] : 0);
            lines << QStringLiteral("STARTMSEC=%1").arg(idx < h.startMsecs.size() ? h.startMsecs[idx] : 0);
        }
    }
    return lines;
}

QStringList auditLines(const HandOff& h)
{
    QStringList lines{QStringLiteral("FileCount=%1").arg(h.count)};
    for (int i = 0; i < h.count; ++i)
        lines << QLatin1String("NAME=") + h.names.value(i);
    return lines;
}

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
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
    const QString path = dataFolder() + QLatin1String("TERVO-P.lock");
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
        lockProblem() = path + (l->error() == QLockFile::PermissionError
                                    ? QLatin1String(": no right to create or open the lock file")
                                    : QLatin1String(": the lock file cannot be opened"));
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
    platform::RemoveOldFileNameLinks(dataFolder() + QLatin1String("names/"), ownArguments);
}

void ReleaseInstanceLock() { heldLock().reset(); }

QStringList HandOffSecondStart(const QStringList& args, std::chrono::milliseconds wait)
{
    QStringList notTaken;
    if (args.isEmpty())
        return notTaken;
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
    if (G.OpenFileCount > 0 && !WriteTrendHandOff(nullptr, wait))
        notTaken << G.OpenFileNames.mid(0, G.OpenFileCount);
    if (G.AuditFileCount > 0 && !WriteAuditHandOff(nullptr, wait))
        notTaken << G.AuditFileNames.mid(0, G.AuditFileCount);
    return notTaken;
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

bool WriteTrendHandOff(QString* error, std::chrono::milliseconds wait)
{
    return writeHandOff(dataFolder() + QLatin1String("D_Click.ini"), crlfLines(trendLines(TrendHandOffOfOpenFiles())), wait,
                        error);
}

bool WriteAuditHandOff(QString* error, std::chrono::milliseconds wait)
{
    HandOff h;
    h.audit = true;
    h.names = G.AuditFileNames;
    h.count = G.AuditFileCount;
    return writeHandOff(dataFolder() + QLatin1String("AuditDoubleClick.ini"), crlfLines(auditLines(h)), wait, error);
}

QList<std::pair<QString, QString>> KeepHandOffs(const std::vector<HandOff>& handOffs)
{
    QList<std::pair<QString, QString>> failed;
    for (const bool audit : {false, true}) {
        QStringList lines;
        for (const HandOff& h : handOffs)
            if (h.audit == audit)
                lines << (audit ? auditLines(h) : trendLines(h));
        if (lines.isEmpty())
            continue;
        const QString path = G.AppFolders[4] + (audit ? QLatin1String("AuditDoubleClick.ini") : QLatin1String("D_Click.ini"));
        QString error;
        if (!writeInFront(path, crlfLines(lines), &error))
            failed.append({path, error});
    }
    return failed;
}

} // namespace MainSUB
