#include "shell/commandline.h"

#include "platform/files.h"
#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/filedetect.h"
#include "recorder/detect/viewfile.h"
#include "recorder/fileset/startorder.h"
#include "common/globals.h"
#include "common/language.h"
#include "shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace MainSUB {

namespace {

// Text heading the names of the files that were not opened.
constexpr int kNotOpenedText = 1967;
// Why a file was not opened.
constexpr int kNotRecorderFileText = 1983, kDoesNotFitText = 1992, kMissingText = 3040, kFolderText = 3041,
              kNoRightText = 3042, kEmptyText = 3043, kAuditAloneText = 3044, kViewAloneText = 3045,
              kCsvText = 3046, kAfterNotOpenedText = 3091, kNotRegularText = 3220;

QStringList& notOpened()
{
    static QStringList files;
    return files;
}

// Files of the last list that fit the files taken before them and were left out only because a
// file before them was (the list takes no file after one it left out).
QStringList& afterNotOpened()
{
    static QStringList files;
    return files;
}

enum class Kind { None, Audit, View, Ztf, Wjf, T5w, Dnd, Qn };

Kind kindOfType(int16_t type)
{
    switch (type) {
    case 0: return Kind::Ztf;
    case 2: return Kind::Wjf;
    case 4: return Kind::T5w;
    case 6: return Kind::Dnd;
    default: return Kind::Qn;
    }
}

int16_t typeOfKind(Kind k)
{
    switch (k) {
    case Kind::Ztf: return 0;
    case Kind::Wjf: return 2;
    case Kind::T5w: return 4;
    case Kind::Dnd: return 6;
    default: return 3;
    }
}

// Which list kinds a data file of kind `file` may join (a DND file may follow ZTF files, every
// type may follow DND and audit files).
bool admitted(Kind file, Kind current)
{
    if (current == Kind::None || current == Kind::Dnd || current == Kind::Audit)
        return true;
    if (file == Kind::Dnd)
        return current == Kind::Ztf;
    return current == file;
}

struct Scan {
    QStringList names;
    Kind kind = Kind::None;
    QString token;
    bool stop = false; // a saved view or an audit file was taken: it opens alone

    // Classifies the ended token; `auditEnding` is ".ZTA" in blank mode, "ZTA" in quoted mode.
    void classify(const QString& auditEnding)
    {
        // Blanks at a name's edges are the file's own where a file has that name (a quoted
        // line keeps them); any other name is trimmed. The kind is read from the name without
        // them.
        const QString name = QFileInfo::exists(token) ? token : token.trimmed();
        const QString upper = token.trimmed().toUpper();
        // Each argument is named on its own: what follows the file that opens alone is not
        // opened, and every one of them is named with its reason.
        if (stop) {
            if (!name.isEmpty())
                notOpened() << name;
            token.clear();
            return;
        }
        if (upper.endsWith(auditEnding)) {
            token.clear();
            if (kind != Kind::None) {
                notOpened() << name; // data files came first: they open, the audit file does not
                return;
            }
            names << name;
            kind = Kind::Audit;
            stop = true;
            return;
        }
        if (recorder::IsSavedView(name)) {
            notOpened() << names; // a saved view opens alone
            names = {name};
            kind = Kind::View;
            token.clear();
            stop = true;
            return;
        }
        const int16_t type = FileTypeByName(upper);
        const Kind file = kindOfType(type);
        if (admitted(file, kind) && etc::CheckFileMagic(name, type) == -1) {
            names << name;
            kind = file;
        } else if (!name.isEmpty()) {
            notOpened() << name;
        }
        token.clear();
    }
};

// Start, milliseconds and interval of one data file into the shared values; a summary that
// gives nothing leaves them as they were. False when the file gave no interval of its own: a DND
// file of one record (a recorder stopped soon after its start) joins at the interval of the
// files around it.
bool summarize(Kind kind, const QString& name, int m, int64_t& start, int16_t& msec, int32_t& interval)
{
    int32_t records = 0;
    if (kind == Kind::Ztf) {
        try {
            clsVDP& reader = recorder::RecorderFileReader();
            if (!reader.LoadSummaryHeader(name))
                return true;
            int64_t s = start;
            int16_t ms = msec;
            int32_t iv = interval;
            reader.SelectFileSetGet(name, s, ms, iv, records);
            start = s;
            msec = ms;
            interval = iv;
            reader.SetFileInfo(m);
        } catch (...) {
            // An unreadable header: the loader reports the file when it is opened.
        }
        return true;
    }
    // The other families give recorder seconds; the list holds them in ten-thousandths.
    etc::RecorderSeconds seconds = start / 10000;
    bool ownInterval = true;
    if (kind == Kind::Dnd) {
        // DND intervals are whole seconds: this value is never one of them.
        constexpr int32_t kNone = -1;
        int32_t own = kNone;
        etc::GetDndFileSummary(name, seconds, msec, own, records);
        ownInterval = own != kNone;
        if (ownInterval)
            interval = own;
    } else {
        etc::GetDataFileSummary(name, seconds, msec, interval, records);
    }
    start = seconds * 10000;
    return ownInterval;
}

void fillOpenFileList(const QStringList& names, Kind kind)
{
    const bool distinctStarts = kind == Kind::Wjf || kind == Kind::T5w || kind == Kind::Qn;
    // Per position; 0 where the file was dropped, none where a file taken gave no interval of its
    // own (it fits every other).
    std::vector<std::optional<int32_t>> intervals;
    std::vector<int64_t> starts;
    std::vector<bool> taken;
    int64_t start = 0;
    int16_t msec = 0;
    int32_t interval = 0;
    G.OpenFileNames.clear();
    G.OpenFileStarts.clear();
    G.OpenFileStartMsecs.clear();
    afterNotOpened().clear();
    for (int m = 1; m <= names.size(); ++m) {
        const QString& name = names.at(m - 1);
        const bool ownInterval = summarize(kind, name, m, start, msec, interval);
        bool take = true, fitsTaken = true, afterLeftOut = false;
        for (size_t j = 0; j < intervals.size(); ++j) {
            const bool sameInterval = !ownInterval || !intervals[j] || *intervals[j] == interval;
            const bool fits = sameInterval && !(distinctStarts && starts[j] == start);
            take = take && fits;
            if (taken[j])
                fitsTaken = fitsTaken && fits;
            else
                afterLeftOut = true;
        }
        intervals.push_back(!take ? std::optional<int32_t>(0) : ownInterval ? std::optional<int32_t>(interval) : std::nullopt);
        starts.push_back(take ? start : 0);
        taken.push_back(take);
        if (take) {
            G.OpenFileNames << name;
            G.OpenFileStarts.push_back(start);
            G.OpenFileStartMsecs.push_back(msec);
        } else {
            notOpened() << name;
            if (fitsTaken && afterLeftOut)
                afterNotOpened() << name;
        }
    }
    // The files taken are joined in the order of their starts, each at its own time.
    const std::vector<qsizetype> order = recorder::fileset::StartOrder(G.OpenFileNames);
    recorder::fileset::Reorder(G.OpenFileNames, order);
    recorder::fileset::Reorder(G.OpenFileStarts, order);
    recorder::fileset::Reorder(G.OpenFileStartMsecs, order);
    G.OpenFileCount = int32_t(G.OpenFileNames.size());
    // The interval of the first file that has one of its own.
    G.OpenFileInterval = 0;
    for (const std::optional<int32_t>& iv : intervals)
        if (iv) {
            G.OpenFileInterval = *iv;
            break;
        }
    G.OpenFileType = typeOfKind(kind);
}

// The scanned names into the open-file list or the audit-file list.
void takeScan(Scan& s);

} // namespace

QStringList TakeNotOpenedFiles()
{
    QStringList files;
    files.swap(notOpened());
    files.removeDuplicates();
    return files;
}

int NotOpenedReason(const QString& name)
{
    const QFileInfo info(name);
    if (!info.exists())
        return kMissingText;
    if (info.isDir())
        return kFolderText;
    // Opening a named pipe would wait for a writer: it is named without being opened.
    if (platform::isSpecialFile(name))
        return kNotRegularText;
    {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return kNoRightText;
    }
    if (info.size() == 0)
        return kEmptyText;
    const QString upper = name.trimmed().toUpper();
    if (upper.endsWith(QLatin1String("ZTA")))
        return kAuditAloneText;
    if (recorder::IsSavedView(name))
        return kViewAloneText;
    if (upper.endsWith(QLatin1String(".CSV")))
        return kCsvText;
    if (etc::CheckFileMagic(name, FileTypeByName(upper)) != -1)
        return kNotRecorderFileText;
    return afterNotOpened().contains(name) ? kAfterNotOpenedText : kDoesNotFitText;
}

QString NotOpenedFilesText(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    QStringList lines{Common::GetLangText(kNotOpenedText)};
    for (const QString& f : files)
        lines << QDir::toNativeSeparators(f) + QStringLiteral(": ") + Common::GetLangText(NotOpenedReason(f)).trimmed();
    return lines.join(QLatin1Char('\n'));
}

QString BuildCommandLine(const QStringList& args)
{
    QStringList names;
    bool blank = false;
    for (const QString& a : args) {
        if (a.isEmpty())
            continue;
        names << QFileInfo(a).absoluteFilePath();
        blank = blank || names.last().contains(QLatin1Char(' '));
    }
    if (!blank)
        return names.join(QLatin1Char(' '));
    for (QString& n : names)
        n = QLatin1Char('"') + n + QLatin1Char('"');
    return names.join(QLatin1Char(' '));
}

void ParseCommandLine(const QString& line)
{
    const bool quoted = line.startsWith(QLatin1Char('"'));
    const int n = quoted ? int(std::nearbyint(line.count(QLatin1Char('"')) / 2.0))
                         : int(line.count(QLatin1Char(' '))) + 1;
    if (n <= 0 || line.isEmpty())
        return;
    Scan s;
    const QString auditEnding = quoted ? QStringLiteral("ZTA") : QStringLiteral(".ZTA");
    bool open = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quoted) {
            const bool last = i == line.size() - 1;
            if (c != QLatin1Char(' '))
                s.token += c;
            if (c == QLatin1Char(' ') || last)
                s.classify(auditEnding);
        } else if (c == QLatin1Char('"')) {
            s.token += c;
            if (open) {
                s.token = s.token.mid(1, s.token.size() - 2);
                s.classify(auditEnding);
            }
            open = !open;
        } else if (c != QLatin1Char(' ') || open) {
            s.token += c;
        }
    }
    if (s.names.isEmpty() && !s.stop)
        s.classify(QStringLiteral(".ZTA"));
    takeScan(s);
}

void ParseArguments(const QStringList& args)
{
    QStringList names;
    bool quote = false, blank = false;
    for (const QString& a : args) {
        if (a.isEmpty())
            continue;
        names << QFileInfo(a).absoluteFilePath();
        quote = quote || names.last().contains(QLatin1Char('"'));
        blank = blank || names.last().contains(QLatin1Char(' '));
    }
    if (!quote) {
        ParseCommandLine(BuildCommandLine(names));
        return;
    }
    // A name that holds a double quote cannot pass through a quoted command line: each name is
    // taken whole, with the same tests.
    Scan s;
    const QString auditEnding = blank ? QStringLiteral("ZTA") : QStringLiteral(".ZTA");
    for (const QString& n : names) {
        s.token = n;
        s.classify(auditEnding);
    }
    takeScan(s);
}

namespace {
void takeScan(Scan& s)
{
    if (s.names.isEmpty())
        return;
    switch (s.kind) {
    case Kind::View:
        G.OpenFileCount = 1;
        G.OpenFileNames = {s.names.first()};
        G.OpenFileType = 1;
        break;
    case Kind::Audit:
        G.AuditFileNames = {s.names.first()}; // only the first audit file is handed on
        G.AuditFileCount = 1;
        break;
    default:
        fillOpenFileList(s.names, s.kind);
        break;
    }
}
} // namespace

} // namespace MainSUB

namespace MainSUB {

void RecheckOpenFileList()
{
    QStringList names;
    for (const QString& n : G.OpenFileNames.mid(0, std::max(G.OpenFileCount, 0)))
        if (QFileInfo(n).isAbsolute())
            names << n;
    // A hand-off of one CSV data file opens it in the CSV loader (the command line itself drops
    // CSV files): it stays when it is a readable file.
    if (names.size() == 1 && names[0].toUpper().endsWith(QLatin1String(".CSV"))) {
        const QFileInfo info(names[0]);
        if (info.isFile() && info.isReadable()) {
            G.OpenFileNames = names;
            G.OpenFileStarts.assign(1, 0);
            G.OpenFileStartMsecs.assign(1, 0);
            G.OpenFileCount = 1;
            G.OpenFileInterval = 0;
            G.OpenFileType = 5;
            return;
        }
    }
    G.OpenFileNames.clear();
    G.OpenFileStarts.clear();
    G.OpenFileStartMsecs.clear();
    G.OpenFileCount = 0;
    G.OpenFileInterval = 0;
    G.OpenFileType = -1;
    // An audit file among the names came with its own hand-off, which opens it: this parse only
    // names the files after it as not opened, as the second start's own parse did.
    const QStringList auditNames = G.AuditFileNames;
    const int32_t auditCount = G.AuditFileCount;
    ParseArguments(names);
    G.AuditFileNames = auditNames;
    G.AuditFileCount = auditCount;
}

} // namespace MainSUB
