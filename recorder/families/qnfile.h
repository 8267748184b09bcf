#pragma once
// Data files of the QN recorder family ("QN00"/"QN01" with a 4000-byte header, "QN10"/"QN11"
// with a 4360-byte one): ASCII header fields, a plain run of little-endian 16-bit samples, no
// alarm states; and the event companion files ("QN0M"/"QN1M") of the same recordings.
//
// Every read stays inside the file image. Only records that are whole in the file are decoded;
// a header whose start, width code or channel list cannot describe the file is refused.
#include "platform/grid/recordstore.h"
#include "recorder/loaders/channeltables.h"
#include "recorder/loaders/fileimage.h"
#include "recorder/time/timebase.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <cstdint>
#include <vector>

namespace recorder::qn {

constexpr int32_t kQnChannelListOffset = 58;
constexpr int32_t kQnMaxChannels = 30;

enum class QnFault {
    None,
    HeaderCut,   // shorter than its header
    BadStart,    // start digits that are not digits, or no valid date
    BadWidth,    // a sample width code other than "0" or "1"
    NoChannels,  // an empty channel list: records of 0 bytes
    BadInterval, // an interval of 0 where the window takes its interval from the file
};

struct QnHeader {
    QString Magic;
    int16_t Family = 0;            // 6 (4000-byte header) or 12 (4360)
    int32_t HeaderLength = 0;      // H
    etc::RecorderSeconds StartSeconds = 0;
    double StartDate = 0;          // automation date of the first record
    int32_t IntervalTenths = 0;
    int32_t DataKind = 0;          // 4 with width code "1": a minimum and a maximum a channel
    int32_t ChannelCount = 0;      // C
    int32_t Columns = 0;           // 2C with data kind 4, else C
    int32_t RecordSize = 0;        // 2 bytes a column
    int32_t WholeRecords = 0;      // records whole in the file
    bool PartialRecord = false; // the length counts a record that is not whole
    std::array<int16_t, 31> ChannelNumbers{}; // QnChannelNumbers: 1..C, entry 0 stays 0
};

// ReadQnNumber: the five characters at offset read as a whole number; 0 when they do not.
int32_t ReadQnNumber(const FileImage& img, int32_t offset);
// ReadQnChannelList: the channel numbers of the list at offset into `numbers` (entries 1..);
// returns their count (0..30).
int32_t ReadQnChannelList(const FileImage& img, int32_t offset, std::array<int16_t, 31>& numbers);
// ReadQnStartTime: recorder seconds of the 14 digits at 16; false when they are no date.
bool ReadQnStartTime(const FileImage& img, etc::RecorderSeconds& seconds);

// The span form of a sample: status words for the reserved values, "N.DATA" when a span text is
// empty, else low + (raw + 25000) x (high - low) / 50000 with the decimals of the high text,
// in the user's number format.
QString FormatQnSpanValue(int32_t raw, const QString& lowText, const QString& highText);
// The decimals a span text writes its number with: the digits after its "." (0 without one), an
// exponent counted in (1.E-05 and 0.00001 both five, 1.5E+3 none), more than 4 as many, within the
// range values are written with. A channel's values carry those of its high text, and its pen
// those of the larger of its two texts.
int QnSpanDecimals(const QString& text);
// The exponent form: status words, else (raw / 32) / 100 with two decimals, "E", the sign and
// the magnitude of the exponent (raw mod 32, less 32 above 10).
QString FormatQnExponentValue(int32_t raw);
// Status word of a reserved sample value; "" for a value.
QString QnStatusWord(int32_t raw);

// Row of a joined file: a start within two seconds after the rows already filled, or fewer
// than six rows before their end, continues right after them.
int32_t AlignJoinStart(int32_t start, int32_t filled, int32_t intervalMs);

// One value column as the records are decoded.
struct QnColumn {
    bool ExponentForm = false;
    bool NoSpan = false;   // an empty span text: every value "N.DATA"
    double Low = 0, High = 0;
    int Decimals = 0;      // of the high text (platform::valuetext::valueDecimals)
    // Cell bits of each raw value (index raw + 32768; 0 = not made yet), shared by the columns
    // that decode alike and valid for the one store the cells are made for.
    std::shared_ptr<std::vector<uint64_t>> Cells;
};

class QnFile {
public:
    explicit QnFile(const FileImage& image) : img_(image) {}

    // Reads and checks the header; with `needInterval` an interval of 0 is refused (the first
    // file of a load sets the window's interval from it).
    QnFault ReadHeader(bool needInterval);
    const QnHeader& Header() const { return h_; }

    // The value columns from the window's span table (filled by the channel-table builder for
    // slots 1..Columns) and their format codes (0).
    std::vector<QnColumn> Columns(const QnSpanTable& spans, ChannelTable* table) const;

    // Record r (1..WholeRecords): alarm code "0000" and the value cell of every column. Cells
    // are encoded by `store` (its text cells) with the store's decimal separator.
    void RecordCells(int32_t r, const std::vector<QnColumn>& columns, platform::RecordStore& store,
                     uint16_t* alarms, platform::RecordCell* values) const;

private:
    static platform::RecordCell cellOf(const QnColumn& c, int32_t raw, platform::RecordStore& store, QChar sep,
                                       char* buf, char16_t* wide);
    const FileImage& img_;
    QnHeader h_;
};

// One event of a companion file.
struct QnEvent {
    etc::RecorderSeconds Seconds = 0;
    QString Text;
};

constexpr int32_t kQnEventRecordSize = 44;
constexpr int32_t kQnMaxEvents = 200;

// The events of a companion file held in memory: records of 44 bytes from offset 4, at most
// 200, a partial last record not used, blank records skipped. Two-digit years 00..29 are
// 2000..2029, 30..99 1930..1999. A record that is no date ends the reading (the events before
// it stay); `complete` says whether the file was read to its end.
std::vector<QnEvent> ReadQnEventFile(const QByteArray& bytes, bool* complete = nullptr);

} // namespace recorder::qn
