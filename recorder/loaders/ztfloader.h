#pragma once
// The ZTF loader: masked recorder data files (N2V, N3V) of a trend window's file list loaded
// into the window as one record set on the first file's time grid. Files of one instrument
// continue each other in the same channel columns; another instrument's files get columns of
// their own. The loader works on the window's data through ZtfLoadTarget and reaches the
// window itself (busy pointer, progress, cancel poll, messages, chart set-up, finishing
// steps) through ZtfLoadHost, so it runs and is tested without widgets.
#include "platform/chart/chartseries.h"
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/hiddengrid.h"
#include "recorder/loaders/scalemerge.h"
#include "recorder/props/clsDataFileProperty.h"
#include "recorder/recorderenv.h"

#include <vector>
#include <optional>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace recorder {

namespace ztf {
class ZtfFile;
}

constexpr int32_t kMaxLoadFiles = 1000;
// The chart set-up refuses this many records; the loader refuses them before the grid grows.
constexpr int32_t kMaxLoadRecords = 3'600'000;
// Values (records x channel columns) one window may hold; more is refused before the grid
// grows: ten times the count at which the file-selection dialog asks for confirmation.
constexpr int64_t kMaxLoadValues = 36'000'000;

// Message kinds of the program's message box.
enum ZtfMessageKind : int { MsgWarning = 2, MsgError = 3, MsgInformationOptOut = 10 };

// Language texts of the load's messages. A failure names the file on the next line and the
// reason on the line after.
namespace ztftext {
constexpr int kError = 560;       // the load failed
constexpr int kTooLarge = 578;    // past the record or value limit
constexpr int kVerified = 579;    // every check word held and nothing follows the last section
constexpr int kDamaged = 705;     // a check word failed, or the header says nothing usable
constexpr int kUnreadable = 1961; // reasons: the file cannot be read
constexpr int kHeader = 1962;     // the header's sizes or counts cannot be right
constexpr int kRecordSize = 1963; // the record size does not fit the channels
constexpr int kLeftOut = 3090;    // notice: files that cannot stand at their own time were left out
constexpr int kBeyondLimit = 3222; // notice: the files after the 1000th (%1 of them) were not loaded
} // namespace ztftext

// Per-window fields of the ZTF loads that the window keeps for its other commands.
struct ZtfWindowFields {
    QString FileMagic; // first four characters of the last file read
    // One property object a file of the last load, in list order; shared with the dialogs.
    std::shared_ptr<FilePropertyCollection> FileProperties = std::make_shared<FilePropertyCollection>();
};

// The per-window data the loader writes (references into the window's own data).
struct ZtfLoadTarget {
    double& StartTime;      // automation date of the first record
    int16_t& StartMsec;
    int32_t& SampleInterval; // milliseconds
    QString& WindowFileName;
    QString& FileMagic;
    ChannelTable& Channels;
    QnSpanTable& QnSpans;
    PenMergeFields Pens;
    float& MarkScaleHigh; // channel 1's scale at load (the mark table's Y range)
    float& MarkScaleLow;
    platform::RecordStore& Grid; // the hidden data grid
    std::shared_ptr<FilePropertyCollection>& FileProperties;
    int16_t& ChannelCount;
    int16_t& SourceChannelCount;
    int32_t& RecordCount;
    int16_t& ScrollScale;
    // The channel series' envelopes and statistics when they were worked out ahead of the load
    // over the very values the grid holds (channel n at n - 1), else empty.
    std::vector<std::optional<chart::PreparedSeries>>& PreparedSeries;
    // Their alarm states, worked out ahead the same way (recorder::TakeAlarmStatesOrBuild).
    std::optional<AlarmStates>& PreparedAlarmStates;
};

// What one load ended with.
enum class ZtfLoadOutcome {
    NotZtf,         // the first name does not end in "ZTF": nothing was done
    Complete,       // every list entry read, the window shows them
    Partial,        // stopped at a failed check or at the file limit; the entries before show
    ChecksumFailed, // the first file failed its check: the window is empty
    Cancelled,      // abandoned in the cancel poll (the poll has emptied the window)
    Refused,        // too many records or values (text 578): the window is empty
    Failed,         // unreadable or malformed file (text 560): the window is empty
};

struct ZtfLoadSummary {
    ZtfLoadOutcome Outcome = ZtfLoadOutcome::NotZtf;
    int32_t FilesRead = 0;       // list entries loaded into the window
    bool AnyValueKind = false;   // some channel is stored as SampleWord (exponent axis labels)
    QString FailedFile;          // name of the file that failed, without folder
    int FailureReason = 0;       // language text of the reason of a Failed load
    // Files whose check words held but that carry bytes after their last section: their data
    // load, and the load says they were altered instead of "verified".
    QStringList TrailingBytes;
    // Files that cannot be placed at their own time on the first file's time grid: left out.
    QStringList LeftOut;
    // Files after the 1000th of the list, not loaded (names without folder).
    QStringList BeyondLimit;
    QStringList InstrumentNames; // per list entry read
    std::vector<int32_t> ColumnOffsets; // channel columns left of each entry
    // Wall time of the stages, summed over the files (seconds).
    double ReadSeconds = 0;   // the files read whole
    double CheckSeconds = 0;  // mask removed, check words tested, header decoded
    double DecodeSeconds = 0; // records decoded into the grid
};

// The trend window as the loader sees it.
class ZtfLoadHost {
public:
    virtual ~ZtfLoadHost() = default;
    virtual ZtfLoadTarget Target() = 0;
    // Busy pointer (nested) and the progress window with its bar and Cancel button.
    virtual void ShowHourGlass() = 0;
    virtual void ReleaseHourGlass() = 0;
    virtual void ShowBusyWindow(bool show) = 0;
    virtual void SetProgress(float percent) = 0;
    // Locks (false) or unlocks the window's commands; with the lock the chart batch mode and
    // the grid's redrawing are suspended, and InUpdate is set.
    virtual void EnableLoadControls(bool enable) = 0;
    virtual void SetInUpdate(bool on) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Lets events run; true when the user abandoned the load (the poll has already hidden the
    // progress window, released the pointer, unlocked and emptied the window).
    virtual bool PollLoadCancel() = 0;
    virtual int ShowMessage(int kind, const QString& text, const QString& title) = 0;
    // Text n of the program's language table.
    virtual QString Text(int n) const { return langText(n); }
    // Back to the empty window (etc.ResetTrendWindow).
    virtual void ResetTrendWindow() = 0;

    // File events: cleared when a load starts; the markers, then the audit records and
    // alarm-summary rows of each file as it is read (list entry i, 1-based).
    virtual void ClearFileEvents() {}
    virtual void AddMarkers(const ztf::ZtfFile&, int32_t /*entry*/) {}
    virtual void AddAuditAndAlarms(const ztf::ZtfFile&, int32_t /*entry*/) {}
    // Companion event files of the list (QN), merged after the last file.
    virtual void MergeJoinedFiles() {}

    // The chart set-up after all files: true on success; false when it refused the load
    // (LoadRefused() true) or it was cancelled.
    virtual bool ChartDataSet() = 0;
    virtual bool LoadRefused() const = 0;
    // The finishing steps after a successful set-up: Y-axis labels by the value kind, scales
    // from the data, series styles, labels of the markers, cursors, alarm points, trend style,
    // chart header, layout, controls.
    virtual void FinishLoad(const ZtfLoadSummary& summary) = 0;
    // The message switch: 0 shows text 579 after a complete load whose files were all intact.
    virtual int32_t MsgShow() const = 0;
};

// Files are read whole: one the 32-bit offsets of the format cannot address (over 2 GB) is past
// the limits.
constexpr qint64 kMaxLoadFileBytes = INT32_MAX;

// True when a masked data file of `size` bytes whose first FileSetImage::kSummaryHeaderBytes
// bytes, unmasked, are `clearHead` is refused before it is read: over 2 GB, or a header whose
// records (with the `rows` rows and `columns` channel columns the files before it hold) go past
// the record or value limit. A header whose counts do not fit the file is left to the checks.
bool RefusedByHeader(const QByteArray& clearHead, qint64 size, int64_t rows = 0, int64_t columns = 0);

// Loads entries 1..min(count, 1000) of `files` into the host's window.
ZtfLoadSummary LoadZtfFiles(const QStringList& files, ZtfLoadHost& host);

// The file name without its folder.
QString FileNameOnly(const QString& path);
// Names for a message that fits the screen: all of up to 20, else the first 18, "…" and the last.
QStringList ShortNameList(const QStringList& names);

} // namespace recorder
