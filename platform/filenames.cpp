#include "platform/filenames.h"

#include "platform/codepage.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The current folder as the system gives it, whatever its bytes.
QByteArray currentFolderBytes()
{
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20))
            return {};
        buf.resize(buf.size() * 2);
    }
    return QByteArray(buf.data());
}

QByteArray linkTarget(const QByteArray& link)
{
    std::vector<char> buf(4096);
    for (;;) {
        const ssize_t n = ::readlink(link.constData(), buf.data(), buf.size());
        if (n < 0)
            return {};
        if (size_t(n) < buf.size())
            return QByteArray(buf.data(), qsizetype(n));
        buf.resize(buf.size() * 2);
    }
}

bool makeOwnFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The name shortened to what one folder entry may hold (255 bytes), its extension kept.
QString fitEntry(QString name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = name.left(name.size() - ext.size());
    while ((stem + ext).toUtf8().size() > 255 && !stem.isEmpty())
        stem.chop(1);
    return stem.isEmpty() ? QStringLiteral("_") + ext : stem + ext;
}

// The links OpenableFileName made or used in this process and the files they lead to: a name
// the program shows or keeps is the user's name of the file, never its link's.
struct MadeLink {
    QString link;
    QByteArray target;
};
struct MadeLinks {
    QMutex mutex;
    std::vector<MadeLink> links;
};
MadeLinks& madeLinks()
{
    static MadeLinks m;
    return m;
}

void rememberLink(const QString& link, const QByteArray& target)
{
    MadeLinks& m = madeLinks();
    const QMutexLocker lock(&m.mutex);
    for (MadeLink& l : m.links)
        if (l.link == link) {
            l.target = target;
            return;
        }
    m.links.push_back({link, target});
}

} // namespace

bool IsTextFileName(const QByteArray& raw)
{
    const QString text = QFile::decodeName(raw);
    return !text.contains(QChar::ReplacementCharacter) && QFile::encodeName(text) == raw;
}

namespace {
std::atomic<int>& fileNameCodePage()
{
    static std::atomic<int> cp{
        int(QLocale::system().language() == QLocale::Japanese ? CodePage::Cp932 : CodePage::Cp1252)};
    return cp;
}
} // namespace

void SetFileNameCodePage(CodePage first) { fileNameCodePage() = int(first); }

CodePage FileNameCodePage() { return CodePage(fileNameCodePage().load()); }

namespace {
// Characters that did not read, a "/" and control characters become "_"; a name that is then
// empty, "." or ".." becomes "_".
QString plainReading(QString name)
{
    for (QChar& c : name)
        if (c == QChar::ReplacementCharacter || c == QLatin1Char('/') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}
} // namespace

QString ReadableFileName(const QByteArray& rawBaseName)
{
    const std::string_view bytes(rawBaseName.constData(), size_t(rawBaseName.size()));
    const CodePage first = FileNameCodePage() == CodePage::Cp932 ? CodePage::Cp932 : CodePage::Cp1252;
    QString name = decode(bytes, first);
    if (const qsizetype faults = name.count(QChar::ReplacementCharacter); faults > 0) {
        // The other code page where the first cannot read the name (and reads it better).
        const QString other = decode(bytes, first == CodePage::Cp932 ? CodePage::Cp1252 : CodePage::Cp932);
        if (other.count(QChar::ReplacementCharacter) < faults)
            name = other;
    }
    return plainReading(name);
}

QStringList FileNameReadings(const QByteArray& rawBaseName)
{
    const std::string_view bytes(rawBaseName.constData(), size_t(rawBaseName.size()));
    QStringList out;
    const QString utf8 = decode(bytes, CodePage::Utf8);
    if (!utf8.contains(QChar::ReplacementCharacter) && utf8.toUtf8() == rawBaseName)
        out << plainReading(utf8);
    for (const CodePage cp : {CodePage::Cp932, CodePage::Cp1252}) {
        const QString reading = plainReading(decode(bytes, cp));
        if (!out.contains(reading))
            out << reading;
    }
    return out;
}

QString OpenableFileName(const QByteArray& raw, const QString& linkRoot)
{
    // A line break in a name would split it in the line-based hand-off to a running copy.
    if (raw.isEmpty() || (IsTextFileName(raw) && !raw.contains('\n') && !raw.contains('\r')))
        return QFile::decodeName(raw);
    QByteArray target = raw;
    if (!target.startsWith('/')) {
        const QByteArray cwd = currentFolderBytes();
        if (!cwd.isEmpty())
            target = cwd + '/' + raw;
    }
    const QString fallback = QFile::decodeName(target);
    if (!target.startsWith('/') || linkRoot.isEmpty())
        return fallback;
    const qsizetype slash = target.lastIndexOf('/');
    const QString entry = fitEntry(ReadableFileName(target.mid(slash + 1)));
    // One folder per file, named by the file's full name: the same file gets the same link.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(target, QCryptographicHash::Sha256).toHex().left(20));
    QString root = linkRoot;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (!QDir().mkpath(root) || !makeOwnFolder(QFile::encodeName(root + hash)))
        return fallback;
    const QString link = root + hash + QLatin1Char('/') + entry;
    const QByteArray linkBytes = QFile::encodeName(link);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::symlink(target.constData(), linkBytes.constData()) == 0) {
            rememberLink(link, target);
            return link;
        }
        if (errno != EEXIST)
            return fallback;
        if (linkTarget(linkBytes) == target) {
            // In use again: the folder's time tells the start-up's clean-up so.
            ::utimensat(AT_FDCWD, QFile::encodeName(root + hash).constData(), nullptr, 0);
            rememberLink(link, target);
            return link;
        }
        ::unlink(linkBytes.constData()); // a link left by an older file of this name
    }
    return fallback;
}

QByteArray LinkedFileName(const QByteArray& name, const QString& linkRoot)
{
    QByteArray root = QFile::encodeName(linkRoot);
    if (root.isEmpty())
        return {};
    if (!root.endsWith('/'))
        root += '/';
    // A link of its own folder: <root><folder>/<entry>.
    const QByteArray rest = name.mid(root.size());
    struct stat st {};
    if (!name.startsWith(root) || rest.count('/') != 1 || rest.startsWith('/') || rest.endsWith('/') ||
        ::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return {};
    return linkTarget(name);
}

QStringList OpenableFileNames(const QList<QByteArray>& raw, const QString& linkRoot)
{
    QStringList out;
    out.reserve(raw.size());
    for (const QByteArray& r : raw)
        out << OpenableFileName(r, linkRoot);
    return out;
}

QString ShownFileName(const QByteArray& raw)
{
    if (IsTextFileName(raw))
        return QFile::decodeName(raw);
    QStringList parts;
    for (const QByteArray& part : raw.split('/'))
        parts << (part.isEmpty() ? QString() : IsTextFileName(part) ? QFile::decodeName(part) : ReadableFileName(part));
    return parts.join(QLatin1Char('/'));
}

QByteArray FileNameBytes(const QString& name)
{
    {
        MadeLinks& m = madeLinks();
        const QMutexLocker lock(&m.mutex);
        for (const MadeLink& l : m.links)
            if (l.link == name)
                return l.target;
    }
    return QFile::encodeName(name);
}

QString WithUsersFileNames(const QString& text)
{
    std::vector<MadeLink> links;
    {
        MadeLinks& m = madeLinks();
        const QMutexLocker lock(&m.mutex);
        links = m.links;
    }
    QString out = text;
    for (const MadeLink& l : links)
        if (out.contains(l.link))
            out.replace(l.link, ShownFileName(l.target));
    return out;
}

int RemoveOldFileNameLinks(const QString& linkRoot, const QStringList& keep, int graceSeconds)
{
    QString root = linkRoot;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QStringList kept;
    for (const QString& k : keep)
        if (k.startsWith(root))
            kept << root + k.mid(root.size()).section(QLatin1Char('/'), 0, 0);
    // The clock the file system stamps a folder by, read to the nanosecond: the seconds that
    // time() gives run a tick behind it, and a folder made just before a second turns would
    // read as made in the next one, younger than no age at all.
    timespec clock {};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    const time_t now = clock.tv_sec;
    int removed = 0;
    const QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QString folder = root + name;
        const QByteArray folderBytes = QFile::encodeName(folder);
        struct stat st {};
        if (kept.contains(folder) || ::lstat(folderBytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::getuid() || now - st.st_mtime < graceSeconds)
            continue;
        bool onlyLinks = true;
        std::vector<QByteArray> links;
        for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (!e.isSymLink()) {
                onlyLinks = false;
                break;
            }
            links.push_back(QFile::encodeName(e.absoluteFilePath()));
        }
        if (!onlyLinks)
            continue;
        for (const QByteArray& l : links)
            ::unlink(l.constData());
        if (::rmdir(folderBytes.constData()) == 0)
            ++removed;
    }
    return removed;
}

QByteArray LocalFileBytes(const QByteArray& encodedUrl)
{
    const QUrl url = QUrl::fromEncoded(encodedUrl);
    if (!url.isLocalFile())
        return {};
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

} // namespace platform
