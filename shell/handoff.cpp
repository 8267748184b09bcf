// Readers of the second start's hand-off files (the writers are in startup.cpp).
#include "platform/filenames.h"
#include "platform/files.h"
#include "common/globals.h"
#include "common/language.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace MainSUB {

namespace {

// Off unless enabled (QT_LOGGING_RULES="tervo.handoff.info=true"), as the main window's log of
// the hand-offs it takes.
Q_LOGGING_CATEGORY(lcKeptHandOff, "tervo.handoff", QtWarningMsg)

// One line of a hand-off file as the readers take it: the text before its first "=" (trimmed)
// and the text after it; a line without "=" repeats the line before it.
struct FileLine {
    bool keyed = false;
    QString key, value;
};

// The file a name line names, from the bytes after its "=". A name the writer quoted (its line
// break or its blank edges) is read back whole; a name whose blanks at its edges are part of an
// existing file's name keeps them, any other is trimmed. A link an earlier build named (under
// names/, made for a name that is not UTF-8 or holds a line break) is taken back to the file it
// leads to, the user's file. A name that is not UTF-8 or holds a line break is reached through
// a link named in text, made now, as such a name on the command line; a name that reaches no
// file is read as the user's name of it (platform::ShownFileName), and named as missing where
// it is opened.
QString nameValue(const QByteArray& given)
{
    const QString links = G.AppFolders[4] + QLatin1String("names/");
    struct stat st {};
    const QByteArray trimmed = given.trimmed();
    QByteArray name = trimmed;
    if (given != trimmed && given.startsWith('/') && ::lstat(given.constData(), &st) == 0)
        name = given;
    else if (const auto unquoted = HandOffNameFromText(trimmed))
        name = *unquoted;
    if (const QByteArray target = platform::LinkedFileName(name, links); !target.isEmpty())
        name = target;
    if (!name.startsWith('/') || ::lstat(name.constData(), &st) != 0)
        return platform::ShownFileName(name);
    return platform::OpenableFileName(name, links);
}

// The lines of a text file ended by CR LF (a lone CR or LF also ends a line; no empty line after
// the last line end), each cut at its first "=". A name's value is the file it names; any other
// value is trimmed.
QList<FileLine> fileLines(const QByteArray& bytes)
{
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QList<QByteArray> raw = text.split('\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    QList<FileLine> lines;
    lines.reserve(raw.size());
    for (const QByteArray& line : raw) {
        FileLine l;
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0) {
            l.keyed = true;
            l.key = QString::fromUtf8(line.left(eq)).trimmed();
            const QByteArray value = line.mid(eq + 1);
            l.value = l.key.toUpper() == QLatin1String("NAME") ? nameValue(value) : QString::fromUtf8(value).trimmed();
        }
        lines << l;
    }
    return lines;
}

// The key=value rule of both files: a line without "=" repeats the line before it.
struct KeyValueLines {
    QString key, value;
    void take(const FileLine& line)
    {
        if (!line.keyed)
            return;
        key = line.key;
        value = line.value;
    }
};

struct BadLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T number(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw BadLine("a number that cannot be read");
    return T(v);
}

} // namespace

std::optional<int64_t> FixedPointFromText(const QString& text)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = loc.toDouble(text, &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9.0e14)
        return std::nullopt;
    return int64_t(std::nearbyint(v * 10000.0));
}

QByteArray HandOffNameText(const QByteArray& name)
{
    if (name == name.trimmed() && !name.contains('\n') && !name.contains('\r') && !name.startsWith('"'))
        return name;
    QByteArray text = "\"";
    for (const char c : name) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c; break;
        }
    }
    return text + '"';
}

std::optional<QByteArray> HandOffNameFromText(const QByteArray& text)
{
    if (text.size() < 2 || !text.startsWith('"') || !text.endsWith('"'))
        return std::nullopt;
    QByteArray name;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        if (text[i] != '\\') {
            name += text[i];
            continue;
        }
        if (++i >= text.size() - 1)
            return std::nullopt;
        switch (text[i]) {
        case '\\': name += '\\'; break;
        case 'n': name += '\n'; break;
        case 'r': name += '\r'; break;
        default: return std::nullopt; // no name the writer quoted: the text as it stands
        }
    }
    return name;
}

namespace {

// The trend reader's rules on the lines of one hand-off, into the open-file list.
int16_t readTrendLines(const QList<FileLine>& lines)
{
    try {
        KeyValueLines kv;
        int32_t count = -1;
        int i = 0;
        auto entry = [&]() -> size_t {
            if (i < 1 || i > count)
                throw BadLine("no file entry");
            return size_t(i - 1);
        };
        for (const FileLine& line : lines) {
            kv.take(line);
            if (kv.key == QLatin1String("FILECOUNT")) {
                const int32_t n = number<int32_t>(kv.value);
                // A file holds a line per name at least: a larger count is damage, not a list.
                if (n <= 0 || n > lines.size())
                    return 0;
                count = n;
                G.OpenFileCount = n;
                G.OpenFileNames = QStringList(n);
                G.OpenFileStarts.assign(size_t(n), 0);
                G.OpenFileStartMsecs.assign(size_t(n), 0);
            } else if (kv.key == QLatin1String("FILETYPE")) {
                G.OpenFileType = number<int16_t>(kv.value);
            } else if (kv.key == QLatin1String("INTVAL")) {
                G.OpenFileInterval = number<int32_t>(kv.value);
            } else if (kv.key == QLatin1String("NAME")) {
                ++i;
                G.OpenFileNames[qsizetype(entry())] = kv.value;
            } else if (kv.key == QLatin1String("START")) {
                const auto v = FixedPointFromText(kv.value);
                if (!v)
                    throw BadLine("a start that cannot be read");
                G.OpenFileStarts[entry()] = *v;
            } else if (kv.key == QLatin1String("STARTMSEC")) {
                G.OpenFileStartMsecs[entry()] = number<int16_t>(kv.value);
            }
        }
        return -1;
    } catch (const BadLine&) {
        return 0;
    }
}

// The audit reader's rules on the lines of one hand-off, into the audit-file list.
int16_t readAuditLines(const QList<FileLine>& lines)
{
    KeyValueLines kv;
    int32_t count = -1;
    int i = 0;
    for (const FileLine& line : lines) {
        kv.take(line);
        const QString key = kv.key.toUpper();
        if (key == QLatin1String("FILECOUNT")) {
            const int32_t n = number<int32_t>(kv.value);
            if (n <= 0)
                return 0;
            if (n > lines.size())
                throw BadLine("more audit files counted than the file holds");
            count = n;
            G.AuditFileCount = n;
            G.AuditFileNames = QStringList(n);
        } else if (key == QLatin1String("NAME")) {
            if (++i > count)
                throw BadLine("an audit file name outside the count");
            G.AuditFileNames[i - 1] = kv.value;
        }
    }
    return -1;
}

// The hand-offs of a file: each further count line starts the next one (a line without "=",
// which repeats the line before it, never does). What stands before the first count line
// belongs to the first hand-off, as it did when a file held one.
std::vector<QList<FileLine>> handOffSections(const QList<FileLine>& lines, bool keysInAnyCase)
{
    std::vector<QList<FileLine>> out(1);
    bool counted = false;
    for (const FileLine& line : lines) {
        KeyValueLines kv;
        kv.take(line);
        const bool count = (keysInAnyCase ? kv.key.toUpper() : kv.key) == QLatin1String("FILECOUNT");
        if (count && counted)
            out.emplace_back();
        counted = counted || count;
        out.back() << line;
    }
    return out;
}

// A file as the file system knows it, so that two names of one file compare equal: its device
// and node (a hard link has a path of its own), else its canonical path, else the cleaned one.
QString sameFile(const QString& name)
{
    struct stat st {};
    if (!name.isEmpty() && ::stat(QFile::encodeName(name).constData(), &st) == 0)
        return QStringLiteral("%1:%2").arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
    const QFileInfo f(name);
    const QString canonical = f.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonical;
}

} // namespace

int16_t ReadTrendHandOff()
{
    const auto bytes = platform::readWholeFile(G.AppFolders[4] + QLatin1String("D_Click.ini"));
    if (!bytes || bytes->isEmpty())
        return 0;
    return readTrendLines(fileLines(*bytes));
}

int16_t ReadAuditHandOff()
{
    const QString path = G.AppFolders[4] + QLatin1String("AuditDoubleClick.ini");
    const auto bytes = platform::readWholeFile(path);
    if (!bytes)
        throw std::runtime_error("the audit hand-off file cannot be read");
    return readAuditLines(fileLines(*bytes));
}

std::vector<HandOff> ReadTrendHandOffs()
{
    std::vector<HandOff> out;
    const auto bytes = platform::readWholeFile(G.AppFolders[4] + QLatin1String("D_Click.ini"));
    if (!bytes || bytes->isEmpty())
        return out;
    const HandOff before = TrendHandOffOfOpenFiles();
    const auto restore = qScopeGuard([&] { GiveTrendHandOffToOpenFiles(before); });
    HandOff empty;
    empty.type = before.type;
    empty.interval = before.interval;
    for (const QList<FileLine>& lines : handOffSections(fileLines(*bytes), false)) {
        GiveTrendHandOffToOpenFiles(empty);
        if (readTrendLines(lines) != -1)
            continue;
        out.push_back(TrendHandOffOfOpenFiles());
    }
    return out;
}

std::vector<HandOff> ReadAuditHandOffs()
{
    std::vector<HandOff> out;
    const auto bytes = platform::readWholeFile(G.AppFolders[4] + QLatin1String("AuditDoubleClick.ini"));
    if (!bytes)
        return out;
    const QStringList names = G.AuditFileNames;
    const int32_t count = G.AuditFileCount;
    const auto restore = qScopeGuard([&] {
        G.AuditFileNames = names;
        G.AuditFileCount = count;
    });
    for (const QList<FileLine>& lines : handOffSections(fileLines(*bytes), true)) {
        G.AuditFileNames.clear();
        G.AuditFileCount = 0;
        try {
            readAuditLines(lines);
        } catch (const BadLine&) {
            continue;
        }
        HandOff h;
        h.audit = true;
        h.names = G.AuditFileNames;
        h.count = G.AuditFileCount;
        out.push_back(std::move(h));
    }
    return out;
}

bool NamesAFile(const HandOff& h)
{
    for (int32_t i = 0; i < h.count; ++i)
        if (!h.names.value(i).trimmed().isEmpty())
            return true;
    return false;
}

std::vector<HandOff> TakeHandOffFile(bool audit)
{
    const QString path = G.AppFolders[4] + (audit ? QLatin1String("AuditDoubleClick.ini") : QLatin1String("D_Click.ini"));
    const HandOffLock lock(G.AppFolders[4], std::chrono::milliseconds(0));
    if (!lock.held() || !QFileInfo::exists(path))
        return {};
    // The file goes whatever happens: a file that cannot be read would come back every 100 ms.
    const auto remove = qScopeGuard([path] { QFile::remove(path); });
    std::vector<HandOff> out;
    for (HandOff& h : audit ? ReadAuditHandOffs() : ReadTrendHandOffs()) {
        if (NamesAFile(h))
            out.push_back(std::move(h));
        else
            qCInfo(lcKeptHandOff, "hand-off naming no file left out");
    }
    return out;
}

namespace {

// Texts of the kept hand-offs a start cannot take: the lock's trouble, then the files.
constexpr int kHandOffLockText = 3300, kKeptNotOpenedText = 3301;

// What a start says when the hand-off lock keeps it from the kept hand-offs: the lock's name and
// why, and the files they name (the hand-off files themselves where they name none); empty when
// nothing was kept.
QString keptNotTakenText(const QString& problem)
{
    QStringList files;
    for (const std::vector<HandOff>& kept : {ReadTrendHandOffs(), ReadAuditHandOffs()})
        for (const HandOff& h : kept)
            for (const QString& n : h.names.mid(0, h.count))
                if (!n.trimmed().isEmpty())
                    files << QDir::toNativeSeparators(n);
    for (const char* name : {"D_Click.ini", "AuditDoubleClick.ini"})
        if (const QString path = G.AppFolders[4] + QLatin1String(name); files.isEmpty() && QFileInfo::exists(path))
            files << QDir::toNativeSeparators(path);
    if (files.isEmpty())
        return {};
    return QStringList{Common::GetLangText(kHandOffLockText), problem, Common::GetLangText(kKeptNotOpenedText)}.join(
               QLatin1Char('\n')) +
           QLatin1Char('\n') + files.join(QLatin1Char('\n'));
}

} // namespace

std::vector<HandOff> TakeKeptHandOffs(const QStringList& ownFiles, QString* notTaken)
{
    std::vector<HandOff> kept;
    {
        // A second start adding its hand-off at this moment adds it whole, before or after.
        const HandOffLock lock(G.AppFolders[4], kHandOffWait);
        if (!lock.held()) {
            // Held elsewhere, the poll takes the files once the lock is free. Anything but a
            // file at its name leaves them where they are: said, with the files.
            if (notTaken && !lock.problem().isEmpty())
                *notTaken = keptNotTakenText(lock.problem());
            return kept;
        }
        kept = ReadTrendHandOffs();
        for (HandOff& h : ReadAuditHandOffs())
            kept.push_back(std::move(h));
        // Taken now: a file that cannot be read would come back at every start.
        for (const char* name : {"D_Click.ini", "AuditDoubleClick.ini"})
            QFile::remove(G.AppFolders[4] + QLatin1String(name));
    }
    QSet<QString> own;
    for (const QString& f : ownFiles)
        if (!f.isEmpty())
            own.insert(sameFile(f));
    std::vector<HandOff> out;
    for (HandOff& h : kept) {
        const int32_t given = h.count;
        for (int32_t i = h.count - 1; i >= 0; --i) {
            if (!own.contains(sameFile(h.names.value(i))))
                continue;
            qCInfo(lcKeptHandOff, "kept hand-off: left out, this start opens it: %s", qUtf8Printable(h.names.value(i)));
            h.names.removeAt(i);
            const auto at = size_t(i);
            if (at < h.starts.size())
                h.starts.erase(h.starts.begin() + qsizetype(at));
            if (at < h.startMsecs.size())
                h.startMsecs.erase(h.startMsecs.begin() + qsizetype(at));
            --h.count;
        }
        if (h.count > 0 && NamesAFile(h))
            out.push_back(std::move(h));
        else if (h.count == given)
            qCInfo(lcKeptHandOff, "kept hand-off naming no file left out");
    }
    return out;
}

} // namespace MainSUB
