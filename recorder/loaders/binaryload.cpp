/*
 * Loads a list of binary recorder files into one grid, on the time base its first file sets.
 * LoadBinaryFileList turns read failures into a result that names the file, and loadList does the
 * work file by file: it chooses the family by the magic, then either calls the family loader or
 * reads an older ZTF file here. For the latter, the column offset and start row are settled before
 * cells are written, since both depend on the files already placed. The closing counts are taken
 * from the grid once all files are in.
 */
#include "recorder/loaders/binaryload.h"

#include "recorder/loaders/familyload.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/recorderenv.h"
#include "recorder/detect/filedetect.h"

#include <QFileInfo>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace recorder {

namespace {

using vd::VdFault;

// A moment split into whole seconds and milliseconds, used for the place where a file's first
// record goes.
struct Placed {
    etc::RecorderSeconds seconds = 0;
    int32_t msec = 0;
};

QString twoDigits(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Sample index of a moment through the window's time base, as the texts of the moment give it.
int32_t sampleIndexOf(const Placed& p, const etc::SampleTimeBase& tb)
{
    const RecorderLocale& loc = locale();
    // The second modulo keeps the second of the day in 0..86399 for negative moments too: -1 gives
    // 86399, on the day before.
    const int64_t sod = ((p.seconds % 86400) + 86400) % 86400;
    const QString date = etc::FormatDatePattern(p.seconds - sod, loc.longDateFormat);
    const QString time = twoDigits(sod / 3600) + loc.timeSep + twoDigits(sod / 60 % 60) + loc.timeSep
        + twoDigits(sod % 60);
    // The narrowing to int16_t below would change a value outside this range, so it is reported as
    // no index.
    if (p.msec < INT16_MIN || p.msec > INT16_MAX)
        return -1;
    return etc::GetSampleIndex(date, time, int16_t(p.msec), tb);
}

int reasonOf(VdFault f)
{
    switch (f) {
    case VdFault::RecordSizeMismatch: return binarytext::kRecordSize;
    case VdFault::BadDecimals: return binarytext::kDecimals;
    case VdFault::CountsMismatch: return binarytext::kCounts;
    case VdFault::HeaderCut: // read, but its header is not whole
    case VdFault::HeaderDamaged:
    case VdFault::BadInterval:
    case VdFault::None: break;
    }
    // Reached by the faults that have no reason number of their own.
    return binarytext::kDamaged;
}

BinaryLoadResult failed(const QString& path, int reason)
{
    BinaryLoadResult r;
    r.End = BinaryLoadEnd::Failed;
    r.Message = binarytext::kError;
    r.Reason = reason;
    r.FileName = path;
    return r;
}

BinaryLoadResult ended(BinaryLoadEnd e)
{
    BinaryLoadResult r;
    r.End = e;
    return r;
}

} // namespace

// The result is a family number, or -1 for files that another loader takes. An unknown magic
// counts as an older ZTF, and it is left to the header reader to refuse it.
int16_t BinaryFamilyOf(const QString& magic)
{
    if (magic == u"QN00" || magic == u"QN01")
        return FamilyQn0;
    if (magic == u"QN10" || magic == u"QN11")
        return FamilyQn1;
    if (magic == u"WJ30" || magic == u"WJ31" || magic == u"WJ10")
        return FamilyWjf;
    if (magic.startsWith(u"HG5"))
        return FamilyT5w;
    if (magic.startsWith(u"N2V") || magic.startsWith(u"N3V"))
        return -1;
    return FamilyZtfOld;
}

namespace {
BinaryLoadResult loadList(const QStringList& files, BinaryLoadTarget& t, const BinaryLoadHooks& hooks,
                          QString& current);
} // namespace

BinaryLoadResult LoadBinaryFileList(const QStringList& files, BinaryLoadTarget& t, const BinaryLoadHooks& hooks)
{
    // A reader that gives up inside a file (a field past its end) names that file, as every
    // other failure does.
    QString current;
    try {
        return loadList(files, t, hooks, current);
    } catch (const ReadError&) {
        return failed(current, binarytext::kDamaged);
    } catch (const std::out_of_range&) {
        return failed(current, binarytext::kDamaged);
    }
}

namespace {
BinaryLoadResult loadList(const QStringList& files, BinaryLoadTarget& t, const BinaryLoadHooks& hooks,
                          QString& current)
{
    // Without a Poll hook the load cannot be cancelled.
    auto poll = [&] { return hooks.Poll && hooks.Poll(); };
    if (files.isEmpty())
        return ended(BinaryLoadEnd::Loaded);
    // The first file's extension alone decides whether the whole list goes to another route.
    const QString ext = etc::FileExtension3(files.first());
    if (ext == u"VDB")
        return ended(BinaryLoadEnd::SavedView);
    if (ext == u"DND")
        return ended(BinaryLoadEnd::ToDndLoader);

    // Done after the hand-offs above, so a list meant for another route leaves the marks
    // untouched.
    t.Marks.Reset();
    const int32_t n = int32_t(files.size());
    const bool marksAreContent = etc::FileExtension3(files.first()) == u"ZTF";
    std::vector<int32_t> fileColumns;
    std::vector<QString> names;
    Placed previous;
    int32_t previousRecords = 0;
    BinaryLoadResult result;
    result.End = BinaryLoadEnd::Loaded;
    FileImage img;
    std::vector<uint16_t> alarms;
    std::vector<platform::RecordCell> values;
    // Below 0 so that the first record's progress is already a full point ahead and gets reported.
    double shownPercent = -1;
    FamilyLoadState familyState;
    familyState.FileCount = n;

    for (int32_t k = 1; k <= n; ++k) {
        const QString& path = files[k - 1];
        current = path;
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);
        // An empty file is refused here, before its magic is read.
        if (!img.Load(path) || img.Size() == 0)
            return failed(path, binarytext::kUnreadable);
        t.WindowFileName = QFileInfo(files.first()).fileName();
        const QString magic = img.ReadMagic4(0);
        t.FileMagic = magic;
        const int16_t family = BinaryFamilyOf(magic);
        if (family < 0)
            return ended(BinaryLoadEnd::ToZtfLoader);
        if (family == FamilyQn0 || family == FamilyQn1 || family == FamilyWjf || family == FamilyT5w) {
            if (poll())
                return ended(BinaryLoadEnd::Cancelled);
            // The running result goes along too; an end other than Loaded stops the whole list and
            // is returned as it is.
            const BinaryLoadResult step = LoadFamilyFile(path, k, img, family, t, hooks, familyState, result);
            if (step.End != BinaryLoadEnd::Loaded)
                return step;
            img.Erase();
            ++result.FilesLoaded;
            continue;
        }
        if (family != FamilyZtfOld)
            return failed(path, binarytext::kNotAvailable);
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        vd::VdFile file(img);
        const VdFault fault = file.ReadHeader(k == 1);
        if (fault != VdFault::None)
            return failed(path, reasonOf(fault));
        const vd::VdHeader& h = file.Header();
        // The old grid is cleared only once the first header has proved readable. Later files must
        // not repeat this, as they are placed on this time base. The interval goes from tenths of
        // a second to ms: 5 becomes 500.
        if (k == 1) {
            ResetGrid(t.Grid);
            t.TimeBase.StartTime = h.StartDate;
            t.TimeBase.StartMsec = h.StartMsec;
            t.TimeBase.SampleInterval = h.IntervalTenths * 100;
            if (hooks.ResetMarkers)
                hooks.ResetMarkers();
            ResetChannelTables(t.Channels, t.QnSpans, t.Pens);
        }
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        // Files of one instrument share the columns of its first file; another instrument
        // gets the columns after every file before it.
        int32_t f = k;
        for (int32_t i = 1; i < k; ++i) {
            if (names[size_t(i - 1)] == h.InstrumentName) {
                f = i;
                break;
            }
        }
        // Instruments P, Q, P with 4, 6 and 4 columns get offsets 0, 4 and 0; a fourth file from a
        // new instrument gets 4 + 6 + 4 = 14.
        int64_t offset = 0;
        for (int32_t i = 1; i < f; ++i)
            offset += fileColumns[size_t(i - 1)];
        // Summed in 64 bits and capped well below the int32_t limit, which leaves room to add this
        // file's columns.
        const int32_t B = int32_t(std::min<int64_t>(offset, INT32_MAX / 4));
        // Added after the search, so that later files can find this one by its name.
        names.push_back(h.InstrumentName);
        fileColumns.push_back(h.Columns);

        const vd::VdLayout& L = h.layout();
        // Must come before ReadColumns, which is handed these channel tables.
        BuildChannelTables(ChannelTableSource(img, magic), t.Channels, t.QnSpans, h.ChannelCount,
                           h.DataKind, FamilyZtfOld, B, L.tags, L.units, L.channelRecords);
        if (hooks.MergeScales)
            hooks.MergeScales(img, magic, h.ChannelCount, h.DataKind, B);
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        if (hooks.AddMarker)
            for (const vd::VdMarker& m : file.Markers())
                hooks.AddMarker(m);
        // The count matters below: a file with events but no records may still have content to
        // show.
        const int32_t events = file.ReadEvents(t.Marks, k, n);

        std::vector<vd::VdColumn> columns;
        if (file.ReadColumns(B, columns, result.ExponentCoded, &t.Channels) != VdFault::None)
            return failed(path, binarytext::kDecimals);
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        // Placed start: a file that starts within a second of the previous file's last record
        // continues on that record's row; any other starts at its own time, as does a file after
        // one without a record.
        const etc::RecorderSeconds own = etc::DateToSeconds(h.StartDate);
        Placed placed{own, h.StartMsec};
        if (k > 1 && previousRecords > 0) {
            // A previous start of 100 s with 11 records at 500 ms puts the last record at 105 s. A
            // file starting at 104, 105 or 106 s is then placed there; one at 107 s keeps its own
            // start.
            const int64_t lastMs = previous.seconds * 1000 + previous.msec
                + (int64_t(previousRecords) - 1) * t.TimeBase.SampleInterval;
            // Rounds the seconds down for negative times too: -1 ms becomes -1 s and 999 ms.
            const Placed last{(lastMs - ((lastMs % 1000) + 1000) % 1000) / 1000, int32_t(((lastMs % 1000) + 1000) % 1000)};
            if (std::llabs(own - last.seconds) <= 1)
                placed = last;
        }
        // Counted from 0 for the first row. A negative index is refused, and the end row is added
        // in 64 bits so that it cannot overflow.
        const int32_t S = sampleIndexOf(placed, t.TimeBase);
        const int32_t N = h.WholeRecords;
        if (S < 0 || int64_t(S) + N > platform::RecordStore::kMaxRows)
            return failed(path, binarytext::kBeforeStart);
        // An older ZTF file whose event marks are its content is drawn with them (on the axis of
        // at least 300 rows that marks give a ZTF list): it is no file without a record.
        if (!(marksAreContent && N == 0 && events > 0))
            NoteFileRecords(path, N, N < h.RecordCount, result);

        const int32_t cols = int32_t(columns.size());
        // What the window would hold with this file, checked before the store grows.
        const int64_t rows = std::max<int64_t>(int64_t(S) + N, t.Grid.DataRowCnt());
        // Grid columns are halved, rounding up, to compare with channels: 7 count as 4. The width
        // covers what is already in the grid as well as this file.
        const int64_t width = std::min<int64_t>(std::max<int64_t>(int64_t(B) + cols, (t.Grid.DataColCnt() + 1) / 2),
                                                kMaxGridChannels);
        if (rows >= kMaxLoadRecords || rows * width > kMaxLoadValues) {
            // The general error text is replaced by the size message, and no reason number goes
            // with it.
            BinaryLoadResult r = failed(path, 0);
            r.Message = familytext::kTooLarge;
            return r;
        }
        if (cols > 0 && N > 0) {
            // Grid rows count from 1: index 10 with 5 records fills rows 11 to 15.
            GridFileWriter writer(t.Grid, S + 1, S + N, B, cols);
            alarms.resize(size_t(cols));
            values.resize(size_t(cols));
            for (int32_t r = 1; r <= N; ++r) {
                if (poll())
                    return ended(BinaryLoadEnd::Cancelled);
                file.RecordCells(r, columns, alarms.data(), values.data());
                writer.AddRecord(alarms.data(), values.data());
                if (hooks.Progress) {
                    // The files share the first 50 percent equally. Halfway through the second of
                    // two files this gives 12.5 + 25 = 37.5. Steps under one point are held back,
                    // except at a file's last record.
                    const double pct = 50.0 / n * (double(r) / N) + 50.0 / n * (k - 1);
                    if (pct - shownPercent >= 1.0 || r == N) {
                        shownPercent = pct;
                        hooks.Progress(pct);
                    }
                }
            }
            writer.Finish();
        }
        // The placed start is kept, not the file's own, so that a third file is measured from
        // where this one really ends in the grid.
        previous = placed;
        previousRecords = N;
        img.Erase();
        ++result.FilesLoaded;
    }

    if (!hooks.JoinedFiles.isEmpty()) {
        bool stop = false;
        // The callback also stores its answer in `stop`, which is how a cancel is noticed after
        // the merge returns.
        MergeQnEventFiles(hooks.JoinedFiles, [&] { return stop = poll(); }, hooks.AddMarker);
        if (stop)
            return ended(BinaryLoadEnd::Cancelled);
    }

    // This may replace the whole result with a failure, so End is tested before the counts are
    // adjusted.
    SetEndOfLoadCounts(t.Grid, result, marksAreContent && t.Marks.HasMarks == -1);
    if (result.End != BinaryLoadEnd::Loaded)
        return result;
    if (marksAreContent && t.Marks.HasMarks == -1) {
        // With marks, 120 records are raised to 300 while 500 stay 500; the displayed count is 300
        // either way.
        result.RecordCount = std::max(result.RecordCount, 300);
        result.DisplayRecordCount = 300;
    } else {
        result.DisplayRecordCount = result.RecordCount;
    }
    // Worked out again because the record count may just have been raised. It stops at 32767, so
    // 40000 records give 32767.
    result.ScrollScale = result.RecordCount < 32768 ? result.RecordCount : 32767;
    return result;
}
} // namespace

// A file goes into at most one list: one without a whole record counts as empty even if records
// were left out.
void NoteFileRecords(const QString& path, int32_t wholeRecords, bool recordsLeftOut, BinaryLoadResult& result)
{
    if (wholeRecords <= 0)
        result.EmptyFiles << path;
    else if (recordsLeftOut)
        result.ShortFiles << path;
}

void SetEndOfLoadCounts(platform::RecordStore& g, BinaryLoadResult& result, bool marksShown)
{
    // The grid ends at its last row and column that hold data.
    g.SetMaxCols(std::min(g.DataColCnt(), platform::RecordStore::kMaxCols));
    g.SetMaxRows(g.DataRowCnt());
    result.ChannelCount = GridChannels(g.MaxCols());
    result.SourceChannelCount = result.ChannelCount;
    result.RecordCount = result.DisplayRecordCount = g.MaxRows();
    result.ScrollScale = result.RecordCount < 32768 ? result.RecordCount : 32767;
    // An empty file fails the load only if the grid has no rows at all and no marks are shown.
    // Beside files with records it just stays in EmptyFiles.
    if (result.RecordCount == 0 && !marksShown && !result.EmptyFiles.isEmpty()) {
        const QString first = result.EmptyFiles.first();
        result = failed(first, binarytext::kNoRecord);
    }
}

} // namespace recorder
