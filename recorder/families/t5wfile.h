#pragma once
// Data files of the HG5 recorder line (extension T5W): a big-endian header in layout versions
// that differ in where the channel and record counts stand, channel blocks, then records of a
// little-endian time stamp (seconds since 1970, corrected to recorder time by a header field)
// and one sample a column: a 16-bit value with two status bytes, or a float with two more bytes.
//
// Every read stays inside the file image; only whole records are decoded. A record size other
// than 4 + sample size x columns, decimals the value format cannot write and header values that
// overflow are refused.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/time/timebase.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace recorder::t5w {

constexpr int32_t kMaxLoadedColumns = 372;

enum class T5wFault {
    None,
    HeaderCut,          // shorter than its header fields
    NoRecord,           // a whole header, but not the first record's time stamp (the start)
    HeaderDamaged,      // header length or sizes that cannot be right
    RecordSizeMismatch, // record size is not 4 + sample size x columns
    BadInterval,        // an interval of 0 where the window takes its interval from the file
    BadDecimals,        // a 16-bit column with decimals outside 0..4
};

struct T5wHeader {
    QString Magic;
    int32_t Version = 0;       // word at 2226
    int32_t HeaderLength = 0;  // H
    int32_t TableOffset = 0;   // T
    int32_t BlockSize = 52;    // M
    int32_t DataKind = 0;      // 2 floats, 4 two columns a channel
    int32_t ChannelCount = 0;  // C
    int32_t Columns = 0;
    int32_t SampleSize = 4;
    int32_t RecordSize = 0;    // R
    int32_t RecordCount = 0;   // as the header says (version 3 on), else the whole records
    int32_t WholeRecords = 0;  // records whole in the file, at most RecordCount
    bool PartialRecord = false;
    int32_t IntervalTenths = 0;
    etc::RecorderSeconds StartSeconds = 0;
    double StartDate = 0;
    int16_t StartMsec = 0;
};

// The time correction at 2232: a value with its top bit set counts as 0.
int32_t ReadT5wCorrection(const FileImage& img);

class T5wFile {
public:
    explicit T5wFile(const FileImage& image) : img_(image) {}

    T5wFault ReadHeader(bool needInterval);
    const T5wHeader& Header() const { return h_; }

    // Columns decoded: as far as they fit the window's 372 channels.
    int32_t LoadedColumns() const { return int32_t(decimals_.size()); }
    // The decimals column q (1..LoadedColumns) gives its values: its block's for 16-bit samples,
    // etc::kSingleDigits for float samples (written as the single's own text).
    int16_t ValueDecimals(int32_t q) const;
    // Record r (1..WholeRecords): alarm code and value cell of every loaded column.
    void RecordCells(int32_t r, uint16_t* alarms, platform::RecordCell* values) const;

private:
    const FileImage& img_;
    T5wHeader h_;
    std::vector<int16_t> decimals_; // of each column, from block q
};

} // namespace recorder::t5w
