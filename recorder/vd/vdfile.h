#pragma once
// Data files of the older recorders of the ZTF line ("VD1", "VD2", "VD3" and any magic no other
// family claims): the ZTF header tables without mask or check words, a plain run of samples,
// 44-byte markers and, in "VD3" files, 14-byte event records. All numbers little-endian.
//
// Every read stays inside the file image. A header that cannot describe the file (records that
// do not start inside it, a record size that does not match the channel count, sizes whose
// products overflow) is refused; records that are not whole in the file are not decoded.
// These files carry no check words: when markers (or events) follow the records, the record,
// marker and event counts must end exactly at the file's end, or marker bytes would be read as
// records (a count too high) or records as markers (too low).
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/loaders/marktable.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace recorder::vd {

// Offsets of the two table layouts: "VD3" uses the 56-channel one, every other magic the
// 44-channel one.
struct VdLayout {
    int32_t slotCount, tags, units, channelRecords, decimals, instrumentName;
    // End of the last header field the loader reads.
    int32_t headerEnd;
};
constexpr VdLayout kVd44{44, 88, 792, 1188, 1892, 1980, 1996};
constexpr VdLayout kVd56{56, 100, 996, 1500, 2396, 2508, 2532};
constexpr int32_t kEventCountOffset = 2530;
constexpr int32_t kMarkerSize = 44, kEventSize = 14;

// Why a file is refused.
enum class VdFault {
    None,
    HeaderCut,          // empty, or shorter than its header fields
    HeaderDamaged,      // header length, channel count or sizes that cannot be right
    RecordSizeMismatch, // record size is not 4 (6 with data kind 4) bytes a channel
    BadInterval,        // a sampling interval of 0
    BadDecimals,        // a channel of fixed-point samples with decimals outside 0..4
    CountsMismatch,     // markers or events follow the records, but the counts do not end at the file's end
};

struct VdHeader {
    QString Magic;          // four characters
    bool Wide = false;      // 56-channel layout ("VD3")
    bool HasEvents = false; // "VD3": its event records are read
    int32_t HeaderLength = 0;  // H
    int32_t ChannelCount = 0;  // C
    int32_t DataKind = 0;      // K; 4 = two values a channel
    int32_t RecordSize = 0;    // R
    int32_t RecordCount = 0;   // N as the header says
    int32_t MarkerCount = 0;   // M
    uint32_t StartSeconds = 0; // RecorderTime seconds of the first record
    double StartDate = 0;      // its automation date (0 for a stored 0)
    int16_t StartMsec = 0;     // tenths byte x 100
    int32_t IntervalTenths = 0;
    QString InstrumentName;
    int32_t EventCount = 0; // E
    int32_t Columns = 0;    // 2C with data kind 4, else C
    // Records whole in the file (at most N).
    int32_t WholeRecords = 0;
    const VdLayout& layout() const { return Wide ? kVd56 : kVd44; }
    int32_t SampleSize() const { return DataKind == 4 ? 6 : 4; }
};

// One value column of the file: the channel's exponent flag (0: SampleCode samples, else
// SampleWord) and decimals, and the display format code it gives.
struct VdColumn {
    int16_t Flag = 0;
    int16_t Decimals = 0;
    int16_t FormatCode = 0;
};

struct VdMarker {
    double Date = 0; // automation date
    int16_t Msec = 0;
    QString Text;
    int16_t Number = 0; // label height code: x 100 / 14 percent of the Y range
};

class VdFile {
public:
    explicit VdFile(const FileImage& image) : img_(image) {}

    // Reads and checks the header. With `needInterval` an interval of 0 is refused (the first
    // file of a load sets the window's interval from it).
    VdFault ReadHeader(bool needInterval);
    const VdHeader& Header() const { return h_; }

    // The columns of the file placed after `columnOffset` earlier columns, as far as they fit
    // the window's 372 channels (the rest are not loaded). Fills the format codes of those
    // channels in `table` (when given) and sets `exponentCoded` when a column uses SampleWord
    // samples. BadDecimals when a loaded fixed-point column has decimals outside 0..4.
    VdFault ReadColumns(int32_t columnOffset, std::vector<VdColumn>& columns, bool& exponentCoded,
                        ChannelTable* table) const;

    // Record r (1..WholeRecords) of the first columns.size() columns: alarm code and value cell
    // of each column.
    void RecordCells(int32_t r, const std::vector<VdColumn>& columns, uint16_t* alarms,
                     platform::RecordCell* values) const;

    // The markers with a text, in file order. A field past the end of the file keeps the
    // previous marker's value.
    std::vector<VdMarker> Markers() const;

    // "VD3" files: the events of this file into `marks` as file position `filePos` (1..) of a
    // list of `fileCount` files. Returns the number of events read.
    int32_t ReadEvents(MarkStrokeTable& marks, int32_t filePos, int32_t fileCount) const;

    // File offset of the record area's end as the header places it (markers follow).
    int64_t RecordsEnd() const { return int64_t(h_.HeaderLength) + int64_t(h_.RecordSize) * h_.RecordCount; }

private:
    const FileImage& img_;
    VdHeader h_;
};

// Date-time text of an automation date as the program's general form: the long date, a blank
// and H:mm:ss (the time left out at midnight, the date left out for day 0).
QString GeneralDateText(double oa);

} // namespace recorder::vd
