#pragma once
// The load of a trend window's file list of binary recorder files: routing by file name and
// magic, the first file's time base, the column offset of each instrument, the join of
// consecutive files, the records placed row by row into the record store, markers and event
// strokes, and the counts at the end. Window-free: the trend window hands in its data and the
// hooks that reach its progress window, cancel poll and marker grid, and carries out what the
// result says (messages, chart, hand-over to another loader).
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/loaders/marktable.h"
#include "recorder/time/timebase.h"
#include "recorder/vd/vdfile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>

namespace recorder {

// What a trend window keeps of its last binary load for its other commands: the mark strokes
// of the files' events (drawn over the trend) and the magic of the last file read.
struct BinaryWindowFields {
    MarkStrokeTable MarkStrokes;
    QString FileMagic;
};

// The window's data the load writes.
struct BinaryLoadTarget {
    platform::RecordStore& Grid;
    ChannelTable& Channels;
    QnSpanTable& QnSpans;
    PenScaleFields Pens;
    MarkStrokeTable& Marks;
    etc::SampleTimeBase& TimeBase; // StartTime, StartMsec, SampleInterval
    QString& FileMagic;
    QString& WindowFileName;
};

struct BinaryLoadHooks {
    // Lets the window's events run; true when the user ended the load (the window has then
    // reset itself).
    std::function<bool()> Poll;
    // Progress of the whole list, 0..50 percent (the chart set-up takes the rest).
    std::function<void(double percent)> Progress;
    // Marker grid of the load: emptied by the first file, one row a marker.
    std::function<void()> ResetMarkers;
    std::function<void(const vd::VdMarker&)> AddMarker;
    // Merge of a file's scale ranges into the pens from column offset B (older ZTF files).
    std::function<void(const FileImage& image, const QString& magic, int32_t channels, int32_t dataKind,
                       int32_t columnOffset)>
        MergeScales;
    // The same for the QN and WJ families: the QN channel numbers or WJ names come with `src`,
    // the WJ channels' decimals in `wjDecimals` (channel i at i - 1); column offset 0.
    std::function<void(const ChannelTableSource& src, std::span<const int16_t> wjDecimals, int32_t channels,
                       int32_t dataKind, int16_t family)>
        MergeFamilyScales;
    // Companion files of the list (QN event files), merged into the marker grid after the last file.
    QStringList JoinedFiles;
};

enum class BinaryLoadEnd {
    Loaded,      // counts set; the window goes on with its chart
    Cancelled,   // ended by the user through Poll
    Failed,      // Message/Reason/FileName say why
    ToZtfLoader, // masked recorder files: the data-file loader takes the whole list
    ToDndLoader, // the list is for the DND loader
    SavedView,   // saved views have their own path: nothing was done
};

// Language texts of the load's own messages.
namespace binarytext {
constexpr int kError = 560;         // the failure, followed by the file name and a reason
constexpr int kUnreadable = 1961;   // the file cannot be read
constexpr int kDamaged = 1962;      // header sizes that cannot be right
constexpr int kRecordSize = 1963;   // record size and channel count disagree
constexpr int kDecimals = 1964;     // decimals outside 0..4
constexpr int kBeforeStart = 1965;  // starts before the first file, or beyond the grid
constexpr int kShortFiles = 1966;   // notice: records that are not whole were left out
constexpr int kCounts = 1986;       // record, marker and event counts do not fit the file's size
constexpr int kNoRecord = 3034;     // a whole header, but not one whole record after it
constexpr int kNoRecordFiles = 3035; // notice: files without a whole record were left out
constexpr int kNotAvailable = 1991; // a family or loader not in this program yet
} // namespace binarytext

struct BinaryLoadResult {
    BinaryLoadEnd End = BinaryLoadEnd::Failed;
    int Message = 0;  // language text of the failure
    int Reason = 0;   // language text of its reason (0: none)
    QString FileName; // the file that failed
    // Files of which only the whole records were loaded (their headers count more).
    QStringList ShortFiles;
    // Files whose header is whole but which hold no whole record: nothing of them was loaded.
    QStringList EmptyFiles;
    bool ExponentCoded = false;
    int32_t RecordCount = 0, DisplayRecordCount = 0, ScrollScale = 0;
    int32_t ChannelCount = 0, SourceChannelCount = 0;
    int32_t FilesLoaded = 0;
    // A file had 128 channels or more: only the first 128 were loaded (DND lists).
    bool ChannelLimit = false;
};

// Family code of a magic: 0 older ZTF, 2 WJF, 3 T5W, 6 and 12 QN, -1 masked ZTF (another
// loader's).
int16_t BinaryFamilyOf(const QString& magic);

// What of file `path` reaches the window, for the notice at the end of the load: a file with
// no whole record is named as empty, one that left records out (`recordsLeftOut`) as short.
void NoteFileRecords(const QString& path, int32_t wholeRecords, bool recordsLeftOut, BinaryLoadResult& result);

// The counts at the end of a list load from the grid: its extents cut to the last row and
// column that hold data (744 columns at most), channels, records, display records and the
// scroll scale. A list that brought no record at all fails instead, naming its first file
// without a whole record: an empty chart would say nothing of why. With `marksShown` (event
// marks that the window draws) such a list is shown, and its files without a record are named
// in the notice.
void SetEndOfLoadCounts(platform::RecordStore& grid, BinaryLoadResult& result, bool marksShown = false);

BinaryLoadResult LoadBinaryFileList(const QStringList& files, BinaryLoadTarget& target,
                                    const BinaryLoadHooks& hooks);

} // namespace recorder
