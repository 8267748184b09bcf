/*
 * Turns a list of chosen paths into the program's open-file list in two steps, so that a set can
 * still be turned down in between. PrepareRegistration sorts the paths, asks GetFileSummary about
 * each one and gathers the answers in a Registration; the first file that fails ends it.
 * GetFileSummary picks the reader by extension and content. CommitRegistration then copies the
 * result into the shared G, and must be called with a result whose FailedFile is empty, since it
 * does not look. The remaining functions format dates, sizes and patterns as text.
 */
#include "shell/ui/selectfiles.h"

#include "common/ui/folderbrowser.h"

#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/filedetect.h"
#include "recorder/detect/headersource.h"
#include "recorder/detect/viewfile.h"
#include "recorder/fileset/startorder.h"
#include "recorder/time/timebase.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/openfiles.h"

#include <QFileInfo>
#include <algorithm>

namespace SelectFiles {
namespace {

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

// A date in the user's long date format ("YYYY/MM/DD", "MM/DD/YYYY", ...).
QString longDateText(const QDate& d)
{
    const QString pattern = LongDateFormat.isEmpty() ? QStringLiteral("YYYY/MM/DD") : LongDateFormat;
    // The formatter is handed seconds counted from 2000-01-01 at midnight: 2000-01-03 is 2 days
    // on, so 2 * 86400 = 172800. Earlier dates come out negative.
    return etc::FormatDatePattern(QDate(2000, 1, 1).daysTo(d) * 86400, pattern);
}

// Masked ZTF: the unmasked header held by the shared reader gives the values and the channels.
std::optional<FileSummary> maskedZtfSummary(const QString& path)
{
    // The reader is shared, so the header must be loaded for this path before the two getters ask
    // for its values.
    clsVDP& reader = recorder::RecorderFileReader();
    if (!reader.LoadSummaryHeader(path))
        return std::nullopt;
    FileSummary s;
    reader.SelectFileSetGet(path, s.Start, s.StartMsec, s.Interval, s.RecordCount);
    reader.FileSetChGet(path, s.Channels);
    return s;
}

// The unmasked families read their own headers; a field that cannot be read fails the file.
std::optional<FileSummary> headerSummary(const QString& path, const QString& ext, int32_t intervalBefore)
{
    recorder::detect::FileHeader f(path);
    if (!f.open())
        return std::nullopt;
    FileSummary s;
    s.Interval = intervalBefore;
    // -1 marks "not read": if the summary leaves it negative, the file is refused below. A count
    // of 0 is accepted.
    s.RecordCount = -1;
    if (ext == u"DND")
        recorder::detect::SummarizeDndHeader(f, s.Start, s.StartMsec, s.Interval, s.RecordCount);
    else
        recorder::detect::SummarizeDataHeader(ext, f, s.Start, s.StartMsec, s.Interval, s.RecordCount);
    if (s.RecordCount < 0)
        return std::nullopt;
    // Channels are counted on a freshly opened header, so the count does not depend on where the
    // summary left the first one.
    recorder::detect::FileHeader again(path);
    if (!again.open())
        return std::nullopt;
    recorder::detect::CountChannels(ext, again, s.Channels);
    return s;
}

} // namespace

std::optional<FileSummary> GetFileSummary(const QString& path, int32_t intervalBefore)
{
    try {
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        const QString ext = etc::FileExtension3(path);
        if (ext == u"CSV" || recorder::IsSavedView(path))
            return FileSummary{};
        // A ZTF file that fails this head check is not refused; it goes on to headerSummary with
        // the other families.
        if (ext == u"ZTF" && clsVDP::FileHeadCheck(path, 0))
            return maskedZtfSummary(path);
        return headerSummary(path, ext, intervalBefore);
    } catch (...) {
        return std::nullopt;
    }
}

Registration PrepareRegistration(QStringList paths)
{
    Registration r;
    // Joined in the order of their starts, so that each file is drawn at its own time; files
    // that start together keep the order of their paths.
    std::sort(paths.begin(), paths.end());
    recorder::fileset::Reorder(paths, recorder::fileset::StartOrder(paths));
    for (qsizetype v = 0; v < paths.size(); ++v) {
        const QString& path = paths[v];
        // r.Interval still holds the previous file's interval here, and 0 for the first file.
        const std::optional<FileSummary> s = GetFileSummary(path, r.Interval);
        if (!s) {
            // Names, Starts and Total keep what the files before this one added, so a partly
            // filled result is told apart by FailedFile alone.
            r.FailedFile = path;
            return r;
        }
        r.Names << path;
        r.Starts.push_back(s->Start);
        r.StartMsecs.push_back(s->StartMsec);
        r.Interval = s->Interval;
        // Multiplied in 64 bits: 1000 channels of 3,600,000 records make 3,600,000,000, too many
        // for int32_t. A negative count adds nothing.
        r.Total += int64_t(s->Channels) * std::max<int64_t>(0, s->RecordCount);
        // The window is named by its first file's name, wherever that lies (never its folder).
        if (v == 0)
            r.WindowFileName = QFileInfo(path).fileName();
    }
    return r;
}

void CommitRegistration(const Registration& r, int16_t setType, int16_t window)
{
    OpenFiles::ClearOpenFileList();
    G.OpenFileNames = r.Names;
    G.OpenFileStarts = r.Starts;
    G.OpenFileStartMsecs = r.StartMsecs;
    G.OpenFileCount = int32_t(r.Names.size());
    G.OpenFileInterval = r.Interval;
    G.OpenFileType = setType;
    // A window number outside 1..kWindowCount still replaces the list; just the caption name is
    // left alone.
    if (window >= 1 && window <= kWindowCount)
        G.Windows[window].WindowFileName = r.WindowFileName;
}

QString FilePattern(int16_t displayType)
{
    switch (displayType) {
    case 1: return QStringLiteral("*.vdb");
    case 2: return QStringLiteral("*.wjf");
    case 3: return QStringLiteral("*.***");
    case 4: return QStringLiteral("*.t5w");
    case 5: return QStringLiteral("*.csv");
    case 6: return QStringLiteral("*.dnd");
    default: return QStringLiteral("*.ztf");
    }
}

QString FileTimeText(const QDateTime& t)
{
    // A code of 0 or less falls back to a colon; code 46 gives times such as 08.05.09.
    const QChar sep = TimeSepCode > 0 ? QChar(TimeSepCode) : QChar(u':');
    const QTime tm = t.time();
    return longDateText(t.date()) + u' ' + twoDigits(tm.hour()) + sep + twoDigits(tm.minute()) + sep +
           twoDigits(tm.second());
}

QString SizeKey(int64_t bytes) { return filebrowse::SizeKey(bytes); }

QString SizeKbText(int64_t bytes) { return QString::number(bytes / 1024) + QStringLiteral(" KB"); }

QString JoinedSizeText(int64_t bytes)
{
    // 1024 bytes still read "1024 B"; 1025 become "1 KB", as the division drops the remainder.
    return bytes <= 1024 ? QString::number(bytes) + QStringLiteral(" B") : SizeKbText(bytes);
}

} // namespace SelectFiles
