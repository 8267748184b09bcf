/*
 * Loads a list of DND files one after another into one grid. The first file with a whole record
 * resets the grid and channel tables and sets the time base, and later files are placed by their
 * own first record against that base. For each file the header is checked, the channel tables are
 * built, the size is tested and only then are records written, with polls for cancel in between. A
 * failure ends the whole load with a result naming the file, and nothing here brings the earlier
 * grid back.
 */
#include "recorder/loaders/dndload.h"

#include "recorder/families/dndfile.h"
#include "recorder/loaders/familyload.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/loaders/scalemerge.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/recorderenv.h"
#include "recorder/detect/filedetect.h"

#include <QFileInfo>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace recorder {

namespace {

// Takes the message as well as the reason. Spacing and size failures pass their own message with
// reason 0, while the two-argument form pairs a reason with the general error message, so a
// message number given alone would be taken for a reason.
BinaryLoadResult fail(const QString& path, int message, int reason)
{
    BinaryLoadResult r;
    r.End = BinaryLoadEnd::Failed;
    r.Message = message;
    r.Reason = reason;
    r.FileName = path;
    return r;
}

BinaryLoadResult fail(const QString& path, int reason) { return fail(path, binarytext::kError, reason); }

// Builds a fresh result, so record notes and counts gathered so far are not handed on when a load
// is cancelled.
BinaryLoadResult ended(BinaryLoadEnd e)
{
    BinaryLoadResult r;
    r.End = e;
    return r;
}

// Only bad decimals have a reason of their own; the other faults, a cut header included, are
// reported as damage.
int reasonOf(dnd::DndFault f)
{
    switch (f) {
    case dnd::DndFault::BadDecimals: return binarytext::kDecimals;
    case dnd::DndFault::HeaderCut: // read, but its header is not whole
    case dnd::DndFault::HeaderDamaged:
    case dnd::DndFault::None: break;
    }
    return binarytext::kDamaged;
}

BinaryLoadResult loadList(const QStringList& files, BinaryLoadTarget& t, const BinaryLoadHooks& hooks,
                          QString& current)
{
    auto poll = [&] { return hooks.Poll && hooks.Poll(); };
    // Must come before the look at the first name, which an empty list does not have. The target
    // stays untouched.
    if (files.isEmpty())
        return ended(BinaryLoadEnd::Loaded);
    if (etc::FileExtension3(files.first()) == u"VDB")
        return ended(BinaryLoadEnd::SavedView);

    const int32_t n = int32_t(files.size());
    BinaryLoadResult result;
    result.End = BinaryLoadEnd::Loaded;
    FileImage img;
    std::vector<uint16_t> alarms;
    std::vector<platform::RecordCell> values;
    // Starts below zero so that the very first record already reports progress; it is kept across
    // files because the percentage runs over the whole list.
    double shownPercent = -1;
    etc::RecorderSeconds previousStart = 0;
    int32_t previousRecords = 0;

    for (int32_t j = 1; j <= n; ++j) {
        const QString& path = files[j - 1];
        current = path;
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);
        // Taken from the head of the list on every pass, so the window keeps that name even when
        // the first file holds no whole record and is skipped.
        t.WindowFileName = QFileInfo(files.first()).fileName();
        if (!img.Load(path) || img.Size() == 0)
            return fail(path, binarytext::kUnreadable);
        dnd::DndFile file(img);
        if (const dnd::DndFault f = file.ReadHeader(); f != dnd::DndFault::None)
            return fail(path, reasonOf(f));
        const dnd::DndHeader& h = file.Header();
        // The time of a file is that of its first record: a file without a whole record has
        // none, adds nothing and is named at the end; the next file takes its place.
        if (h.WholeRecords == 0) {
            NoteFileRecords(path, 0, h.PartialRecord, result);
            img.Erase();
            continue;
        }
        const int32_t C = h.Channels;
        result.ChannelLimit = result.ChannelLimit || h.ChannelLimit;
        const std::optional<etc::RecorderSeconds> own = file.RecordSeconds(1);
        if (!own)
            return fail(path, dndtext::kStamp);

        // Counts loaded files rather than list positions: after a skipped file, j is already 2 or
        // more while the time base is still unset.
        const bool first = result.FilesLoaded == 0;
        if (first) {
            // The interval is that of records 2 and 3: record 1 may stand apart.
            const std::optional<etc::RecorderSeconds> s2 = file.RecordSeconds(2), s3 = file.RecordSeconds(3);
            if (!s2 || !s3)
                return fail(path, dndtext::kStamp);
            // Stamps are whole seconds, so 12:00:10 and 12:00:20 give 10000 ms. Equal or falling
            // stamps are refused here, which keeps the interval positive for the index arithmetic
            // below.
            const int64_t interval = (*s3 - *s2) * 1000;
            if (interval <= 0 || interval > INT32_MAX)
                return fail(path, dndtext::kSpacing, 0);
            ResetGrid(t.Grid);
            t.TimeBase.StartTime = etc::SecondsToDate(*own);
            t.TimeBase.StartMsec = 0;
            t.TimeBase.SampleInterval = int32_t(interval);
            ResetChannelTables(t.Channels, t.QnSpans, t.Pens);
        }
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        // Placed start: a file whose first record is within a second of the previous file's
        // last record continues on that record's row; any other starts at its own time.
        etc::RecorderSeconds placed = *own;
        if (!first) {
            // With a previous start of 1000 s, 5 records and 10 s spacing, the last record lies at
            // 1040 s. A file starting at 1039 or 1041 is placed at 1040 and shares that row; one
            // starting at 1050 keeps its own time.
            const etc::RecorderSeconds last =
                previousStart + (int64_t(previousRecords) - 1) * (t.TimeBase.SampleInterval / 1000);
            if (std::llabs(*own - last) <= 1)
                placed = last;
        }
        const int32_t R = h.WholeRecords;
        NoteFileRecords(path, R, h.PartialRecord, result);
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        BuildDndChannelTable(img, t.Channels, C, h.FileChannels);
        MergeDndChannelScales(img, C, 0, t.Pens);
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);
        for (int32_t k = 1; k <= C; ++k)
            t.Channels[k].FormatCode = 0;

        // Zero-based row of the first record, while the writer below counts rows from 1. A
        // negative index means the file cannot be placed on the first file's time base, as when it
        // starts too early.
        const int32_t S = SampleIndexOfSeconds(placed, 0, t.TimeBase);
        if (S < 0)
            return fail(path, binarytext::kBeforeStart);
        // Computed in 64 bits, since the start index and record count can together exceed 32 bits.
        // The width is the larger of this file's channels and half the grid's present columns, so
        // a narrow file joined to a wide grid is measured at the grid's width.
        const int64_t rows = int64_t(S) + R;
        const int64_t width = std::max<int64_t>(C, (t.Grid.DataColCnt() + 1) / 2);
        if (rows >= kMaxLoadRecords || rows * width > kMaxLoadValues)
            return fail(path, familytext::kTooLarge, 0);
        if (poll())
            return ended(BinaryLoadEnd::Cancelled);

        if (C > 0 && R > 0) {
            GridFileWriter writer(t.Grid, S + 1, S + R, 0, C);
            alarms.resize(size_t(C));
            // 10 channels give a poll every 1638 records. The lower bound of 1 keeps the remainder
            // below from dividing by zero.
            values.resize(size_t(C));
            // Events run about every 16,000 cells, whatever the width of the file.
            const int32_t pollEvery = std::max(1, 16384 / C);
            etc::RecorderSeconds previous = 0;
            for (int32_t r = 1; r <= R; ++r) {
                if ((r - 1) % pollEvery == 0 && poll())
                    return ended(BinaryLoadEnd::Cancelled);
                if (r >= 2) {
                    const std::optional<etc::RecorderSeconds> at = file.RecordSeconds(r);
                    if (!at)
                        return fail(path, dndtext::kStamp);
                    // The first pair compared is records 2 and 3, because `previous` is not set
                    // until record 2. Later files are held to the first file's interval too, not
                    // to one of their own.
                    if (r >= 3 && (*at - previous) * 1000 != t.TimeBase.SampleInterval)
                        return fail(path, dndtext::kSpacing, 0);
                    previous = *at;
                }
                if (!file.RecordCells(r, alarms.data(), values.data()))
                    return fail(path, dndtext::kValue);
                writer.AddRecord(alarms.data(), values.data());
                if (hooks.Progress) {
                    // Each file gets an equal share of 50 percent, whatever its length: halfway
                    // through the second of two files gives 12.5 + 25 = 37.5.
                    const double pct = 50.0 / n * (double(r) / R) + 50.0 / n * (j - 1);
                    if (pct - shownPercent >= 1.0 || r == R) {
                        shownPercent = pct;
                        hooks.Progress(pct);
                    }
                }
            }
            writer.Finish();
        }
        // Keeps the placed start, not the file's own, so a one-second shift is carried into the
        // join test of the next file.
        previousStart = placed;
        previousRecords = R;
        img.Erase();
        ++result.FilesLoaded;
    }

    // No file placed a record: what the grid holds is an earlier load's.
    if (result.FilesLoaded == 0)
        ResetGrid(t.Grid);
    // Comes after the possible reset above, so the counts describe the grid as it is finally left.
    SetEndOfLoadCounts(t.Grid, result);
    return result;
}

} // namespace

BinaryLoadResult LoadDndFiles(const QStringList& files, BinaryLoadTarget& t, const BinaryLoadHooks& hooks)
{
    // A reader that gives up inside a file (a header cell past its end) names that file, as
    // every other failure does.
    QString current;
    // `current` is declared outside the block so that the handlers can still read the path
    // loadList stored before the throw.
    try {
        return loadList(files, t, hooks, current);
    } catch (const ReadError&) {
        return fail(current, binarytext::kDamaged);
    } catch (const std::out_of_range&) {
        return fail(current, binarytext::kDamaged);
    } catch (const std::invalid_argument&) {
        return fail(current, binarytext::kDecimals);
    }
}

} // namespace recorder
