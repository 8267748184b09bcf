#pragma once
// The load of one CSV data file into a trend window's data: start and interval from the first
// two data lines, the channel table and pen scales from the header and the values, one record
// a data line into the record store (typed cells that read back as the file's fields), and the
// marker section as marker-grid rows. Window-free like the binary loader: the window hands in
// its data and the hooks that ask the user, poll for cancel and reach the marker grid, and
// carries out what the result says.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/time/timebase.h"

#include <QString>
#include <cstdint>
#include <functional>

class clsCSV;

namespace recorder {

struct CsvLoadTarget {
    platform::RecordStore& Grid;
    ChannelTable& Channels;
    QnSpanTable& QnSpans;
    PenScaleFields Pens;
    etc::SampleTimeBase& TimeBase; // StartTime, StartMsec, SampleInterval
};

struct CsvLoadHooks {
    // More than 128 channels: true loads the first 128.
    std::function<bool(int channels)> AskChannelCut;
    // Lets the window's events run; true when the user ended the load.
    std::function<bool()> Poll;
    // Progress of the records, 0..50 percent.
    std::function<void(double percent)> Progress;
    // Marker grid: emptied once, then one row a marker line (date-time text, milliseconds,
    // text, label height code).
    std::function<void()> ResetMarkers;
    std::function<void(const QString& dateTime, int msec, const QString& text, int kind)> AddMarker;
};

enum class CsvLoadEnd { Loaded, Declined, Cancelled, Failed };

// Language texts of the load's messages.
namespace csvtext {
constexpr int kCutQuestion = 490; // load the first 128 channels?
constexpr int kReadFailed = 491;  // the file could not be read as a CSV data file
constexpr int kTooManyChannels = 492;
constexpr int kTooLarge = 578;    // records or values beyond what a window holds
// Reasons that follow the file name.
constexpr int kUnreadable = 1961;
constexpr int kHeader = 1968;
constexpr int kMoment = 1998;
constexpr int kShortLine = 1997;
constexpr int kInterval = 1996;
constexpr int kMarkerLine = 1995;
} // namespace csvtext

struct CsvLoadResult {
    CsvLoadEnd End = CsvLoadEnd::Failed;
    int Message = 0, Reason = 0;
    int64_t Line = 0; // line of the file that failed (0: none)
    int32_t RecordCount = 0, ChannelCount = 0, ScrollScale = 0;
};

// Loads `file` through `csv` (which keeps the file's header for later calls).
CsvLoadResult LoadCsvFile(clsCSV& csv, const QString& file, CsvLoadTarget& target, const CsvLoadHooks& hooks);

} // namespace recorder
