#include "recorder/loaders/ztfloader.h"

#include "recorder/decoder/clsVDP.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/loaders/preread.h"
#include "recorder/loaders/ztfcolumns.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"
#include "platform/chart/chartpool.h"
#include "platform/files.h"
#include "recorder/detect/filedetect.h"

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <cmath>
#include <vector>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace recorder {

namespace {

using Clock = std::chrono::steady_clock;
// Events run at least this often while records are decoded; the progress bar moves at most
// twenty times a second.
constexpr auto kPollEvery = std::chrono::milliseconds(25);
constexpr auto kProgressEvery = std::chrono::milliseconds(50);

QString twoDigits(int64_t v) { return QString::number(v).rightJustified(2, u'0'); }

struct Cancelled {};
struct Refused {};
// A file that cannot be loaded, with the language text of the reason.
struct LoadFailed {
    int reason;
};

int reasonOf(ztf::ZtfError e)
{
    switch (e) {
    case ztf::ZtfError::DataRecordSize: return ztftext::kRecordSize;
    case ztf::ZtfError::None: break;
    default: break;
    }
    return ztftext::kHeader;
}

// Records are decoded in chunks of about this many values, between two polls.
constexpr int32_t kChunkValues = 1 << 18;

// The throttled cancel poll and progress of one load.
class Pacer {
public:
    explicit Pacer(ZtfLoadHost& host) : host_(host), lastPoll_(Clock::now()), lastProgress_(lastPoll_) {}
    // A poll at a step of the load: always lets events run.
    void Poll()
    {
        lastPoll_ = Clock::now();
        if (host_.PollLoadCancel())
            throw Cancelled();
    }
    // A poll inside the record loop: only when its time has come. A negative progress leaves
    // the bar as it is.
    void Tick(float progress)
    {
        const Clock::time_point now = Clock::now();
        if (progress >= 0 && now - lastProgress_ >= kProgressEvery) {
            lastProgress_ = now;
            host_.SetProgress(progress);
        }
        if (now - lastPoll_ >= kPollEvery)
            Poll();
    }

private:
    ZtfLoadHost& host_;
    Clock::time_point lastPoll_, lastProgress_;
};

// The whole file, read in pieces with a poll between them: a large file takes a while.
QByteArray readWhole(QFile& f, bool& ok, Pacer& pacer)
{
    constexpr qint64 kPiece = 2 << 20;
    const qint64 size = f.size();
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = f.read(bytes.data() + done, std::min(kPiece, size - done));
        if (got <= 0)
            break;
        done += got;
        if (done < size)
            pacer.Tick(-1);
    }
    ok = done == size && f.atEnd() && f.error() == QFileDevice::NoError;
    return bytes;
}

// Gives the pages of data records already in the grid back to the system while the rest of a
// large file is written, so the file's image and the grid do not both stay whole. The image is
// dropped after the write: nothing reads those records again.
class ImageRelease {
public:
    ImageRelease(const QByteArray& image, int64_t dataOffset, int32_t recordSize)
        : base_(reinterpret_cast<uintptr_t>(image.constData())), dataOffset_(dataOffset), recordSize_(recordSize)
    {
#ifdef __linux__
        page_ = uintptr_t(sysconf(_SC_PAGESIZE));
        on_ = image.size() >= (16 << 20) && page_ > 0 && (page_ & (page_ - 1)) == 0;
        done_ = (base_ + uintptr_t(dataOffset_) + page_ - 1) & ~(page_ - 1); // whole pages only
#endif
    }
    // Records [0, records) are no longer needed.
    void Upto(int32_t records)
    {
#ifdef __linux__
        if (!on_)
            return;
        const uintptr_t end = (base_ + uintptr_t(dataOffset_ + int64_t(recordSize_) * records)) & ~(page_ - 1);
        if (end > done_ && madvise(reinterpret_cast<void*>(done_), end - done_, MADV_DONTNEED) == 0)
            done_ = end;
#else
        (void)records;
#endif
    }

private:
    uintptr_t base_;
    int64_t dataOffset_;
    int32_t recordSize_;
    uintptr_t page_ = 0, done_ = 0;
    bool on_ = false;
};

// The header's sizes and counts, read (and unmasked) before the file is, so that a file past
// the limits is refused before any of it is kept.
struct HeaderCounts {
    int64_t headerLength = 0, recordSize = 0, records = 0, columns = 0;
};
HeaderCounts countsOf(const clsVDP& head)
{
    HeaderCounts c;
    c.headerLength = head.getByteLong(4, 4);
    c.recordSize = head.getByteLong(16, 4);
    c.records = head.getByteLong(20, 4);
    const int64_t channels = head.getByteLong(10, 2) & 0xFF;
    c.columns = head.getByteLong(12, 4) == 4 ? 2 * channels : channels;
    return c;
}
std::optional<HeaderCounts> readHeaderCounts(const QString& path)
{
    clsVDP head;
    if (!head.LoadSummaryHeader(path))
        return std::nullopt;
    return countsOf(head);
}

// The limits against the size and the header's counts (nullopt: too short for them).
bool pastLimits(const std::optional<HeaderCounts>& c, qint64 size, int64_t plannedRows, int64_t plannedColumns)
{
    if (size > kMaxLoadFileBytes)
        return true;
    if (!c)
        return false; // too short for the counts: the checks say what is wrong
    // Counts the file cannot hold are damage, not size: the check words will tell.
    if (c->records <= 0 || c->recordSize <= 0 || c->headerLength <= 0 ||
        c->headerLength + c->recordSize * c->records > size)
        return false;
    // The rows and columns this file needs at least, wherever it lands.
    const int64_t rows = std::max(plannedRows, c->records);
    const int64_t columns = std::min<int64_t>(std::max(plannedColumns, c->columns), kMaxGridChannels);
    return rows >= kMaxLoadRecords || rows * columns > kMaxLoadValues;
}

// One list entry as the join rule and the placement need it.
struct Entry {
    QString instrument;
    int32_t columns = 0;
};

class Loader {
public:
    Loader(const QStringList& files, ZtfLoadHost& host, ZtfLoadSummary& sum)
        : files_(files), host_(host), t_(host.Target()), sum_(sum), pacer_(host)
    {
    }

    // Reads the list; returns Complete or Partial, or throws.
    ZtfLoadOutcome ReadFiles();
    // Grid extents and counts after the last file.
    void Complete();
    const QString& Current() const { return current_; }

private:
    bool ReadFile(int32_t i); // false: check failed
    // Opens the file and checks the limits against its size and header; throws Refused.
    void CheckBeforeReading(QFile& f, const QString& path);
    void WriteRecords(const ztf::ZtfFile& f, const QByteArray& image, int32_t i, int32_t S, int32_t offset,
                      int32_t columns);

    const QStringList& files_;
    ZtfLoadHost& host_;
    ZtfLoadTarget t_;
    ZtfLoadSummary& sum_;
    Pacer pacer_;
    std::vector<Entry> entries_;
    int64_t plannedRows_ = 0;    // rows the grid holds after the files so far
    int64_t plannedColumns_ = 0; // channel columns
    int32_t total_ = 0;          // files of this load
    QString current_;            // name of the file being read
    MarkScaleRange mark_;
    std::unique_ptr<DecodedZtfColumns> decodedAhead_; // of the file being read, when decoded ahead
};

ZtfLoadOutcome Loader::ReadFiles()
{
    total_ = int32_t(std::min<qsizetype>(files_.size(), kMaxLoadFiles));
    entries_.reserve(size_t(total_));
    for (int32_t i = 1; i <= total_; ++i) {
        pacer_.Poll();
        if (!ReadFile(i)) {
            if (i == 1)
                return ZtfLoadOutcome::ChecksumFailed;
            return ZtfLoadOutcome::Partial;
        }
        sum_.FilesRead = i;
    }
    if (files_.size() <= kMaxLoadFiles)
        return ZtfLoadOutcome::Complete;
    for (qsizetype i = kMaxLoadFiles; i < files_.size(); ++i)
        sum_.BeyondLimit << FileNameOnly(files_[i]);
    return ZtfLoadOutcome::Partial;
}

bool Loader::ReadFile(int32_t i)
{
    const QString path = files_[i - 1];
    const QString name = FileNameOnly(path);
    current_ = name;
    bool ok = false;
    Clock::time_point t0 = Clock::now();
    QFile in;
    if (!platform::openRegularFile(in, path))
        throw LoadFailed{ztftext::kUnreadable};
    CheckBeforeReading(in, path);
    // The file named at start-up may have been read already while the windows were built.
    std::optional<PrereadFile> ahead = TakePreread(path, in);
    QByteArray bytes = ahead ? std::move(ahead->bytes) : readWhole(in, ok, pacer_);
    ok = ok || ahead.has_value();
    const bool unmasked = ahead && ahead->unmasked;
    const int32_t sumAhead = unmasked ? ahead->sumCheck : 0;
    decodedAhead_ = ahead ? std::move(ahead->columns) : nullptr;
    in.close();
    if (!ok)
        throw LoadFailed{ztftext::kUnreadable};
    Clock::time_point t1 = Clock::now();
    sum_.ReadSeconds += std::chrono::duration<double>(t1 - t0).count();
    pacer_.Poll(); // a large file takes a while to read and to check
    t1 = Clock::now();

    // The file's image is this load's own, held until the file is in the grid: a load of another
    // window that runs inside one of the polls below has its own and cannot replace or empty it.
    clsVDP reader;
    reader.iniByteArry(std::move(bytes));
    if (unmasked)
        reader.MaskCancelledAhead();
    else
        reader.MaskCancel([this] { pacer_.Tick(-1); });
    pacer_.Poll(); // unmasking, checking and decoding a large file each take a while
    auto damaged = [&] {
        host_.ShowMessage(MsgError, host_.Text(ztftext::kDamaged) + QStringLiteral("\r\n") + name, QString());
        sum_.FailedFile = name;
        return false;
    };
    if ((unmasked ? sumAhead : reader.SumCheck([this] { pacer_.Tick(-1); })) != SumOk)
        return damaged();

    t_.WindowFileName = FileNameOnly(files_[0]);
    if (i == 1)
        host_.SetCaption(t_.WindowFileName);
    pacer_.Poll();
    const FileImage image(reader.image());
    t_.FileMagic = image.ReadMagic4(0);
    const QString m3 = t_.FileMagic.left(3);
    const int16_t family = m3 == u"N2V" ? FamilyN2V : m3 == u"N3V" ? FamilyN3V : FamilyZtfOld;
    pacer_.Poll();

    ztf::ZtfFile file;
    const ztf::ZtfError err = file.decode(reader);
    if (err != ztf::ZtfError::None)
        throw LoadFailed{reasonOf(err)};
    const ztf::ZtfHeader& h = file.header();
    // Intact check words over a header that describes nothing (no channel, no record, no
    // interval, or one the time base cannot hold) are no recorder's file.
    if (!ztf::HeaderDescribesData(h))
        return damaged();
    sum_.CheckSeconds += std::chrono::duration<double>(Clock::now() - t1).count();

    if (i == 1) {
        ResetGrid(t_.Grid);
        t_.StartTime = h.startTime;
        t_.StartMsec = int16_t(h.startMsec);
        t_.SampleInterval = int32_t(int64_t(h.interval) * 100); // in range: checked above
        ResetChannelTables(t_.Channels, t_.QnSpans, t_.Pens.Scales);
        t_.Pens.ValueKind.fill(0);
        mark_ = MarkScaleRange();
    }
    pacer_.Poll();

    // Start row on the window's time grid. A file that cannot stand at its own time there
    // (it starts before the first file, or its start gives no row) is left out and named:
    // nothing of it is drawn elsewhere.
    const int64_t startSecs = etc::DateToSeconds(h.startTime);
    const QChar ts = locale().timeSep;
    int64_t sod = startSecs % 86400;
    if (sod < 0)
        sod += 86400;
    const QString timeText = twoDigits(sod / 3600) + ts + twoDigits(sod / 60 % 60) + ts + twoDigits(sod % 60);
    const etc::SampleTimeBase base{t_.SampleInterval, t_.StartTime, t_.StartMsec};
    const int32_t S = etc::GetSampleIndex(etc::FormatDatePattern(startSecs, locale().longDateFormat), timeText,
                                          int16_t(h.startMsec), base);
    if (S < 0) {
        if (i == 1)
            throw LoadFailed{ztftext::kHeader}; // its own start is the time grid's
        sum_.LeftOut << name;
        return true;
    }
    if (file.end() < int64_t(reader.image().size()))
        sum_.TrailingBytes << name;

    t_.FileProperties->push_back(MakeFileProperty(file, name));
    const int32_t n = h.channelCount;
    entries_.push_back({h.instrumentName, h.twoValues() ? 2 * n : n});
    sum_.InstrumentNames << h.instrumentName;

    // Join rule: the columns of the first entry of the same instrument.
    int32_t offset = 0;
    for (size_t m = 0; m < entries_.size(); ++m) {
        if (entries_[m].instrument == h.instrumentName)
            break;
        offset += entries_[m].columns;
    }
    sum_.ColumnOffsets.push_back(offset);
    const int32_t columns = entries_.back().columns;

    // What the window would hold, checked before the grid grows.
    plannedRows_ = std::max(plannedRows_, int64_t(S) + h.data.count);
    plannedColumns_ = std::min<int64_t>(std::max(plannedColumns_, int64_t(offset) + columns), kMaxGridChannels);
    if (plannedRows_ >= kMaxLoadRecords || plannedRows_ * plannedColumns_ > kMaxLoadValues)
        throw Refused();

    const ChannelTableSource src(image, t_.FileMagic);
    const bool n3 = m3 == u"N3V" || m3 == u"VD3";
    BuildChannelTables(src, t_.Channels, t_.QnSpans, n, h.dataKind, family, offset, n3 ? 100 : 88,
                       n3 ? 996 : 792, n3 ? 1500 : 1188);
    MergeChannelScales(src, {}, n, h.dataKind, family, offset, t_.Pens, mark_);
    t_.MarkScaleHigh = mark_.High;
    t_.MarkScaleLow = mark_.Low;
    pacer_.Poll();

    host_.AddMarkers(file, i);

    // Format codes of the file's columns.
    for (int32_t c = 1; c <= n; ++c) {
        const ztf::ChannelInfo& ch = h.channels[size_t(c - 1)];
        const int16_t code = ch.valueKind ? int16_t(ch.decimals + 1) : int16_t(0);
        const int32_t first = h.twoValues() ? offset + 2 * c - 1 : offset + c;
        const int32_t last = h.twoValues() ? first + 1 : first;
        if (last > kChannelSlots)
            break;
        if (ch.valueKind)
            sum_.AnyValueKind = true;
        for (int32_t j = first; j <= last; ++j)
            t_.Channels[j].FormatCode = code;
    }

    host_.AddAuditAndAlarms(file, i);
    pacer_.Poll();
    t0 = Clock::now();
    WriteRecords(file, reader.image(), i, S, offset, columns);
    sum_.DecodeSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    return true;
}

void Loader::CheckBeforeReading(QFile& f, const QString& path)
{
    const qint64 size = f.size();
    if (pastLimits(size > kMaxLoadFileBytes ? std::nullopt : readHeaderCounts(path), size, plannedRows_,
                   plannedColumns_)) {
        // Nothing of a file refused stays: a read of it ahead of the load is let go now.
        LetGoOfPreread(path);
        throw Refused();
    }
}

void Loader::WriteRecords(const ztf::ZtfFile& f, const QByteArray& image, int32_t i, int32_t S, int32_t offset,
                          int32_t columns)
{
    const ztf::ZtfHeader& h = f.header();
    const int32_t count = h.data.count;
    if (count <= 0 || columns <= 0)
        return;
    ImageRelease release(image, h.data.offset, h.data.size);
    GridFileWriter writer(t_.Grid, S + 1, S + count, offset, columns);
    const std::vector<ZtfColumn> plan = ZtfColumnPlan(h);
    const float share = 50.0f / float(total_);
    const int parts = chart::drawingThreads();
    auto addColumns = [&](int32_t k0, int32_t n, const uint16_t* const* alarmColumns,
                          const platform::RecordCell* const* valueColumns) {
        writer.AddColumns(n, alarmColumns, valueColumns,
                          [parts](int pairs, const std::function<void(int)>& work) { chart::parallelFor(pairs, parts, work); });
        release.Upto(k0 + n);
        pacer_.Tick(float(k0 + n) / float(count) * share + share * float(i - 1));
    };
    const int32_t chunk = std::max<int32_t>(kChunkValues / columns / 10 * 10, 10);

    // The file decoded ahead of its load (the very bytes, the same mask and columns): the grid
    // takes its columns over as they are, the progress where the last chunk below leaves it.
    std::unique_ptr<DecodedZtfColumns> ahead = std::move(decodedAhead_);
    if (ahead && ahead->records == count && ahead->plan == plan &&
        ahead->maskMultiplier == RecorderMask::MaskMultiplier()) {
        if (writer.AdoptColumns(ahead->pairs)) {
            // The grid's channels are then this file's columns alone, from its first row on:
            // what was worked out ahead for them holds for the channel series too.
            if (total_ == 1 && i == 1 && S == 0 && offset == 0) {
                t_.PreparedSeries = std::move(ahead->prepared);
                t_.PreparedAlarmStates = std::move(ahead->alarmStates);
            }
            release.Upto(count);
            pacer_.Tick(share + share * float(i - 1));
            writer.Finish();
            return;
        }
        // Columns the grid cannot take over as they are: decoded again below.
    }
    ahead.reset();

    const AlarmByteCodes alarmCodes;
    // The records are decoded a chunk at a time into a column a channel, parts of the chunk on
    // several threads, and each chunk is then written to the grid whole, with a poll after it.
    std::vector<std::vector<uint16_t>> alarms(static_cast<size_t>(columns),
                                              std::vector<uint16_t>(static_cast<size_t>(std::min(chunk, count))));
    std::vector<std::vector<platform::RecordCell>> values(
        static_cast<size_t>(columns), std::vector<platform::RecordCell>(static_cast<size_t>(std::min(chunk, count))));
    std::vector<uint16_t*> alarmColumns(static_cast<size_t>(columns));
    std::vector<platform::RecordCell*> valueColumns(static_cast<size_t>(columns));
    for (int32_t q = 0; q < columns; ++q) {
        alarmColumns[size_t(q)] = alarms[size_t(q)].data();
        valueColumns[size_t(q)] = values[size_t(q)].data();
    }
    for (int32_t k0 = 0; k0 < count; k0 += chunk) {
        const int32_t n = std::min(chunk, count - k0);
        // A failure on a thread (a channel's decimals out of range) fails the file as it would
        // have on this one.
        std::vector<std::exception_ptr> failed(static_cast<size_t>(parts));
        chart::parallelFor(parts, parts, [&](int p) {
            try {
                DecodeZtfColumns(f, plan, alarmCodes, k0 + int32_t(int64_t(n) * p / parts),
                                 k0 + int32_t(int64_t(n) * (p + 1) / parts), k0, valueColumns.data(),
                                 alarmColumns.data());
            } catch (...) {
                failed[size_t(p)] = std::current_exception();
            }
        });
        for (const std::exception_ptr& e : failed)
            if (e)
                std::rethrow_exception(e);
        addColumns(k0, n, alarmColumns.data(), valueColumns.data());
    }
    writer.Finish();
}

void Loader::Complete()
{
    platform::RecordStore& g = t_.Grid;
    const int cols = std::min(g.DataColCnt(), platform::RecordStore::kMaxCols);
    const int rows = g.DataRowCnt();
    g.SetMaxCols(cols);
    g.SetMaxRows(rows);
    host_.MergeJoinedFiles();
    t_.ChannelCount = int16_t(GridChannels(cols));
    t_.RecordCount = rows;
    t_.ScrollScale = int16_t(rows < 32768 ? rows : 32767);
    t_.SourceChannelCount = t_.ChannelCount;
}

} // namespace

QString FileNameOnly(const QString& path) { return QFileInfo(path).fileName(); }

QStringList ShortNameList(const QStringList& names)
{
    constexpr qsizetype kShown = 20;
    if (names.size() <= kShown)
        return names;
    return names.mid(0, kShown - 2) << QStringLiteral("\u2026") << names.last();
}

bool RefusedByHeader(const QByteArray& clearHead, qint64 size, int64_t rows, int64_t columns)
{
    std::optional<HeaderCounts> c;
    if (clearHead.size() >= clsVDP::kSummaryHeaderBytes) {
        clsVDP head;
        head.iniByteArry(clearHead);
        c = countsOf(head);
    }
    return pastLimits(c, size, rows, columns);
}

ZtfLoadSummary LoadZtfFiles(const QStringList& files, ZtfLoadHost& host)
{
    ZtfLoadSummary sum;
    if (files.isEmpty() || etc::FileExtension3(files[0]) != u"ZTF")
        return sum;

    host.ShowHourGlass();
    host.ShowBusyWindow(true);
    host.EnableLoadControls(false);
    host.SetInUpdate(true);
    ZtfLoadTarget t = host.Target();
    t.FileProperties = std::make_shared<FilePropertyCollection>();
    // Worked out ahead for this load's set-up only: gone once the load ends, whichever way.
    t.PreparedSeries.clear();
    t.PreparedAlarmStates.reset();
    struct ClearPrepared {
        std::vector<std::optional<chart::PreparedSeries>>& prepared;
        std::optional<AlarmStates>& alarmStates;
        ~ClearPrepared()
        {
            prepared.clear();
            alarmStates.reset();
        }
    } clearPrepared{t.PreparedSeries, t.PreparedAlarmStates};
    host.ClearFileEvents();

    // Every way out but the cancel poll's (which has done it) leaves through here once.
    auto leave = [&] {
        host.ShowBusyWindow(false);
        host.ReleaseHourGlass();
        host.EnableLoadControls(true);
        host.SetInUpdate(false);
    };
    auto empty = [&] {
        t.WindowFileName.clear();
        host.SetCaption(QString());
        host.ResetTrendWindow();
    };

    Loader loader(files, host, sum);
    try {
        sum.Outcome = loader.ReadFiles();
        if (sum.Outcome == ZtfLoadOutcome::ChecksumFailed) {
            leave();
            empty();
            return sum;
        }
        loader.Complete();
        if (host.PollLoadCancel())
            throw Cancelled();
    } catch (const Cancelled&) {
        // The poll has given back the pointer and the lock and emptied the window.
        sum.Outcome = ZtfLoadOutcome::Cancelled;
        host.SetInUpdate(false);
        return sum;
    } catch (const Refused&) {
        sum.Outcome = ZtfLoadOutcome::Refused;
        sum.FailedFile = loader.Current();
        host.ShowBusyWindow(false);
        host.ShowMessage(MsgError, host.Text(ztftext::kTooLarge) + QStringLiteral("\r\n") + sum.FailedFile, QString());
        leave();
        t.FileProperties = std::make_shared<FilePropertyCollection>();
        empty();
        return sum;
    } catch (...) {
        // The decoder's reason when it gave one; any other failure of a file is its damage.
        try {
            throw;
        } catch (const LoadFailed& f) {
            sum.FailureReason = f.reason;
        } catch (...) {
            sum.FailureReason = ztftext::kHeader;
        }
        sum.Outcome = ZtfLoadOutcome::Failed;
        sum.FailedFile = loader.Current();
        host.ShowBusyWindow(false);
        host.ShowMessage(MsgError, host.Text(ztftext::kError) + QStringLiteral("\r\n") + sum.FailedFile +
                                       QStringLiteral("\r\n") + host.Text(sum.FailureReason),
                         QString());
        leave();
        t.FileProperties = std::make_shared<FilePropertyCollection>();
        empty();
        return sum;
    }

    if (!host.ChartDataSet()) {
        if (!host.LoadRefused()) { // cancelled inside the set-up: the poll has emptied the window
            sum.Outcome = ZtfLoadOutcome::Cancelled;
            host.SetInUpdate(false);
            return sum;
        }
        sum.Outcome = ZtfLoadOutcome::Refused;
        host.ShowBusyWindow(false);
        host.ShowMessage(MsgError, host.Text(578), QString());
        leave();
        empty();
        return sum;
    }
    host.FinishLoad(sum);
    host.SetProgress(100);
    leave();
    if (!sum.LeftOut.isEmpty())
        host.ShowMessage(MsgWarning, host.Text(ztftext::kLeftOut) + QStringLiteral("\r\n") +
                                         sum.LeftOut.join(QStringLiteral("\r\n")), QString());
    // The files after the 1000th are named: none is dropped without a word.
    if (!sum.BeyondLimit.isEmpty())
        host.ShowMessage(MsgWarning,
                         host.Text(ztftext::kBeyondLimit).replace(QStringLiteral("%1"), QString::number(sum.BeyondLimit.size())) +
                             QStringLiteral("\r\n") + ShortNameList(sum.BeyondLimit).join(QStringLiteral("\r\n")),
                         QString());
    // "Verified" only when nothing but the sections was in the files; for the files loaded when
    // the list went past the limit.
    const bool everyTakenRead = sum.Outcome == ZtfLoadOutcome::Complete || !sum.BeyondLimit.isEmpty();
    if (!sum.TrailingBytes.isEmpty())
        host.ShowMessage(MsgWarning, host.Text(ztftext::kDamaged) + QStringLiteral("\r\n") +
                                         sum.TrailingBytes.join(QStringLiteral("\r\n")), QString());
    else if (everyTakenRead && sum.LeftOut.isEmpty() && host.MsgShow() == 0)
        host.ShowMessage(MsgInformationOptOut, host.Text(ztftext::kVerified), QString());
    return sum;
}

} // namespace recorder
