/*
 * Loads one QN, WJ or T5W file per call into a shared trend grid, and afterwards turns QN event
 * files into markers. The family picks the reader, whose header is boiled down to common values
 * for start, interval, channels, columns and records; from there the families share one path
 * through tables, placement, size check and record writing. File 1 must come first, since it
 * resets the target and sets the time base by which later files are placed. The caller's state
 * carries the channel map and progress between calls.
 */
#include "recorder/loaders/familyload.h"

#include "recorder/families/qnfile.h"
#include "recorder/families/t5wfile.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/loaders/ztfloader.h"
#include "recorder/recorderenv.h"

#include <QFile>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace recorder {

namespace {

// Rounds down where plain division rounds toward zero: -7 by 2 gives -3 and is corrected to -4,
// while -6 by 2 stays -3. Moments before second 0 therefore fall into the right unit.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

int32_t SampleIndexOfSeconds(etc::RecorderSeconds s, int32_t msec, const etc::SampleTimeBase& tb)
{
    const int32_t I = tb.SampleInterval;
    if (I <= 0)
        return -1;
    const etc::IntervalClass cls = etc::ClassOfInterval(I);
    const int64_t unit = etc::SecondsPerUnit(cls);
    // Both moments are cut to whole units before subtracting, so unit boundaries are counted and
    // not elapsed time: with a unit of 60 seconds, seconds 59 and 60 are one unit apart.
    const int64_t n = floorDiv(s, unit) - floorDiv(etc::DateToSeconds(tb.StartTime), unit);
    int64_t idx;
    if (cls == etc::IntervalClass::Seconds) {
        // Only this class takes milliseconds into account. A distance of 3 s from a start at 500
        // ms with a 1000 ms interval gives 2.5, which the default rounding mode takes to the even
        // neighbour 2; 3.5 would become 4.
        idx = int64_t(std::nearbyint((double(n) * 1000.0 - tb.StartMsec + msec) / double(I)));
    } else {
        const int32_t units = etc::UnitsPerSample(I);
        if (units == 0)
            return -1;
        // Coarser intervals drop the remainder: 7 units at 2 units a sample give index 3.
        idx = n / units;
    }
    // Callers test for a negative answer, so an index too large for 32 bits is folded into -1 as
    // well instead of wrapping round.
    return idx < 0 || idx > INT32_MAX ? -1 : int32_t(idx);
}

namespace {

int32_t sampleIndexOf(etc::RecorderSeconds s, int32_t msec, const etc::SampleTimeBase& tb)
{
    return SampleIndexOfSeconds(s, msec, tb);
}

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

// Tells the caller to go on with the next file. Record notes travel through the separate `result`
// argument, not through this value.
BinaryLoadResult go()
{
    BinaryLoadResult r;
    r.End = BinaryLoadEnd::Loaded;
    return r;
}

BinaryLoadResult cancelled()
{
    BinaryLoadResult r;
    r.End = BinaryLoadEnd::Cancelled;
    return r;
}

// The three overloads map each reader's faults to message reasons. Faults without a text of their
// own leave the switch and count as damage, so a newly added fault would do the same until it is
// given a case.
int reasonOf(qn::QnFault f)
{
    switch (f) {
    case qn::QnFault::BadStart: return familytext::kStartDigits;
    case qn::QnFault::BadWidth: return familytext::kWidthCode;
    // A file cut inside its header was read all right: what it lacks is the rest of its header.
    case qn::QnFault::HeaderCut:
    case qn::QnFault::NoChannels:
    case qn::QnFault::BadInterval:
    case qn::QnFault::None: break;
    }
    return binarytext::kDamaged;
}

int reasonOf(t5w::T5wFault f)
{
    switch (f) {
    case t5w::T5wFault::RecordSizeMismatch: return binarytext::kRecordSize;
    case t5w::T5wFault::BadDecimals: return binarytext::kDecimals;
    case t5w::T5wFault::NoRecord: return binarytext::kNoRecord;
    case t5w::T5wFault::HeaderCut:
    case t5w::T5wFault::HeaderDamaged:
    case t5w::T5wFault::BadInterval:
    case t5w::T5wFault::None: break;
    }
    return binarytext::kDamaged;
}

int reasonOf(wj::WjFault f)
{
    switch (f) {
    case wj::WjFault::RecordSizeMismatch: return binarytext::kRecordSize;
    case wj::WjFault::BadDecimals: return binarytext::kDecimals;
    case wj::WjFault::NoRecord: return binarytext::kNoRecord;
    case wj::WjFault::HeaderCut:
    case wj::WjFault::BadInterval:
    case wj::WjFault::None: break;
    }
    return binarytext::kDamaged;
}

} // namespace

BinaryLoadResult LoadFamilyFile(const QString& path, int32_t k, const FileImage& img, int16_t family,
                                BinaryLoadTarget& t, const BinaryLoadHooks& hooks, FamilyLoadState& st,
                                BinaryLoadResult& result)
{
    auto poll = [&] { return hooks.Poll && hooks.Poll(); };
    // Anything that is neither QN nor T5W takes the WJ path in the branches below, so the caller
    // must pass only families these readers handle.
    const bool isQn = family == FamilyQn0 || family == FamilyQn1;
    const bool isT5w = family == FamilyT5w;
    const QString magic = img.ReadMagic4(0);
    qn::QnFile qnFile(img);
    wj::WjFile wjFile(img);
    t5w::T5wFile t5wFile(img);
    int32_t startMsec = 0, intervalMs = 0;

    // Header: the first file sets the window's time base.
    etc::RecorderSeconds start = 0;
    int32_t channels = 0, kind = 0, cols = 0, records = 0;
    bool partial = false;
    // The branches fill the same locals, so the steps after them need not know the header layouts.
    // QN and T5W intervals come in tenths of a second, so 5 becomes 500 ms; WJ gives milliseconds
    // directly.
    if (isQn) {
        const qn::QnFault f = qnFile.ReadHeader(k == 1);
        if (f != qn::QnFault::None)
            return fail(path, reasonOf(f));
        const qn::QnHeader& h = qnFile.Header();
        start = h.StartSeconds;
        channels = h.ChannelCount;
        kind = h.DataKind;
        cols = h.Columns;
        records = h.WholeRecords;
        partial = h.PartialRecord;
        intervalMs = h.IntervalTenths * 100;
    } else if (isT5w) {
        const t5w::T5wFault f = t5wFile.ReadHeader(k == 1);
        if (f != t5w::T5wFault::None)
            return fail(path, reasonOf(f));
        const t5w::T5wHeader& h = t5wFile.Header();
        start = h.StartSeconds;
        startMsec = h.StartMsec;
        channels = h.ChannelCount;
        kind = h.DataKind;
        cols = t5wFile.LoadedColumns();
        records = h.WholeRecords;
        // A header counting more records than the file holds, or bytes after the last.
        partial = h.WholeRecords < h.RecordCount || (h.Version <= 2 && h.PartialRecord);
        intervalMs = h.IntervalTenths * 100;
    } else {
        // Works on the map in the caller's state, which is read again below for channel names and
        // decimals; the header must therefore be read before the tables are built.
        const wj::WjFault f = wjFile.ReadHeader(st.WjMap, k == 1);
        if (f != wj::WjFault::None)
            return fail(path, reasonOf(f));
        const wj::WjHeader& h = wjFile.Header();
        start = h.StartSeconds;
        channels = cols = h.ChannelCount;
        records = h.WholeRecords;
        partial = h.PartialRecord;
        intervalMs = h.IntervalMs;
    }
    // Done only after the header has been accepted, so a damaged first file leaves the grid, the
    // markers and the time base as they were.
    if (k == 1) {
        ResetGrid(t.Grid);
        t.TimeBase.StartTime = etc::SecondsToDate(start);
        t.TimeBase.StartMsec = int16_t(startMsec);
        t.TimeBase.SampleInterval = intervalMs;
        if (hooks.ResetMarkers)
            hooks.ResetMarkers();
        ResetChannelTables(t.Channels, t.QnSpans, t.Pens);
    }
    if (poll())
        return cancelled();

    // Channel tables and scales; every file of these families uses the columns from 1 on.
    ChannelTableSource src(img, magic);
    if (isQn)
        src.QnChannelNumbers = qnFile.Header().ChannelNumbers;
    else
        src.WjChannelNames = st.WjMap.ChannelNames();
    // The window holds 372 channels; a T5W file's channels beyond them are not loaded.
    if (isT5w)
        channels = std::min(channels, kind == 4 ? kMaxGridChannels / 2 : kMaxGridChannels);
    try {
        BuildChannelTables(src, t.Channels, t.QnSpans, channels, kind, family, 0, 0, 0, 0);
        if (hooks.MergeFamilyScales) {
            // Held in a named local because the span passed on only points into it and must stay
            // valid through the call. QN files pass an empty span.
            const std::vector<int16_t> decimals = st.WjMap.DecimalsList();
            hooks.MergeFamilyScales(src, isQn ? std::span<const int16_t>() : std::span<const int16_t>(decimals),
                                    channels, kind, family);
        }
    } catch (const std::exception&) {
        return fail(path, binarytext::kDamaged);
    }
    if (poll())
        return cancelled();
    std::vector<qn::QnColumn> qnColumns;
    // Needs the spans and channel entries just built, so it cannot move above the table step. The
    // other families have one table entry a column and only adjust it here.
    if (isQn)
        qnColumns = qnFile.Columns(t.QnSpans, &t.Channels);
    else
        for (int32_t q = 1; q <= cols; ++q) {
            t.Channels[q].FormatCode = 0;
            if (isT5w)
                t.Channels[q].ValueDecimals = JoinValueDecimals(t.Channels[q].ValueDecimals, t5wFile.ValueDecimals(q));
        }

    // Placed at its own start; a QN file closes small gaps and overlaps with the rows before.
    int32_t S = sampleIndexOf(start, startMsec, t.TimeBase);
    // The file cannot be placed on the window's time base. This is tested before the QN alignment,
    // which would otherwise work from -1.
    if (S < 0)
        return fail(path, binarytext::kBeforeStart);
    // Looks at the rows already in the grid, so files must arrive in list order. The size check
    // has to follow, because the alignment can change the start row.
    if (isQn)
        S = qn::AlignJoinStart(S, t.Grid.DataRowCnt(), t.TimeBase.SampleInterval);
    const int64_t rows = int64_t(S) + records;
    const int64_t width = std::max<int64_t>(cols, (t.Grid.DataColCnt() + 1) / 2);
    if (rows >= kMaxLoadRecords || rows * width > kMaxLoadValues)
        return fail(path, familytext::kTooLarge, 0);
    // Noted only once the size is accepted; a refused file is reported through the returned
    // failure instead.
    NoteFileRecords(path, records, partial, result);

    // A file without records or columns writes nothing but still counts as loaded, and as file 1
    // it has already set the time base and tables.
    if (cols > 0 && records > 0) {
        GridFileWriter writer(t.Grid, S + 1, S + records, 0, cols);
        std::vector<uint16_t> alarms(static_cast<size_t>(cols));
        std::vector<platform::RecordCell> values(static_cast<size_t>(cols));
        const int32_t n = st.FileCount;
        // Events run about every 16,000 cells, whatever the width of the file.
        const int32_t pollEvery = std::max(1, 16384 / cols);
        for (int32_t r = 1; r <= records; ++r) {
            if ((r - 1) % pollEvery == 0 && poll())
                return cancelled();
            if (isQn)
                qnFile.RecordCells(r, qnColumns, t.Grid, alarms.data(), values.data());
            else if (isT5w)
                t5wFile.RecordCells(r, alarms.data(), values.data());
            else
                wjFile.RecordCells(r, alarms.data(), values.data());
            writer.AddRecord(alarms.data(), values.data());
            if (hooks.Progress) {
                const double pct = 50.0 / n * (double(r) / records) + 50.0 / n * (k - 1);
                // The last percentage shown lives in the caller's state, since a local would start
                // anew with each file. Steps under one point are held back, but a file's last
                // record is reported regardless.
                if (pct - st.ShownPercent >= 1.0 || r == records) {
                    st.ShownPercent = pct;
                    hooks.Progress(pct);
                }
            }
        }
        writer.Finish();
    }
    return go();
}

// Stops at the first file that fails, so later names in the list are not tried. The caller gets no
// sign of this, as nothing is returned.
void MergeQnEventFiles(const QStringList& files, const std::function<bool()>& poll,
                       const std::function<void(const vd::VdMarker&)>& addMarker)
{
    for (const QString& name : files) {
        if (poll && poll())
            return;
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return;
        bool complete = true;
        // Events read before a bad record are still added; `complete` is looked at only after the
        // loop and then ends the merge.
        for (const qn::QnEvent& e : qn::ReadQnEventFile(bytes, &complete)) {
            vd::VdMarker m;
            m.Date = etc::SecondsToDate(e.Seconds);
            m.Msec = 0;
            m.Text = e.Text;
            m.Number = 7;
            if (addMarker)
                addMarker(m);
        }
        if (!complete)
            return;
    }
}

} // namespace recorder
