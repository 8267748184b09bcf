#pragma once
// The trend window's record store: the hidden data grid of a window, one row a record and two
// columns a channel (column 2c-1 the alarm digits, column 2c the value). Cells are kept typed in
// a few bytes (2 for an alarm cell, 6 for a value cell) and turned into the loaders' texts on
// demand with the formatter of valuetext.h, so every reader sees exactly the loaders' texts.
// Rows and columns are 1-based; row 0 and column 0 are the (empty) headers.
#include "platform/grid/valuetext.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class ByteSource;

// A value cell as the loaders produce it, encoded in 48 bits.
class RecordCell {
public:
    enum Kind : uint8_t { Empty = 0, Status, SampleWord, SampleCode, Float, Decimal, Pooled };

    RecordCell() : bits_(0) {}
    static RecordCell empty() { return RecordCell(0); }
    static RecordCell status(valuetext::Status s) { return RecordCell(Status | uint64_t(s) << 8); }
    // Text of decodeSampleWord(word, decimals).
    static RecordCell sampleWord(uint16_t word, int decimals);
    // Text of formatSampleCode(code, decimals); throws std::invalid_argument as that does.
    // A value with its decimals in range is made here, for the loaders' loops; the rest below.
    static RecordCell sampleCode(int32_t code, int decimals)
    {
        if (code >= -32760 && code <= 32760 && decimals >= 0 && decimals <= 4)
            return RecordCell(SampleCode | uint64_t(uint16_t(int16_t(code))) << 8 | uint64_t(decimals) << 24);
        return sampleCodeChecked(code, decimals);
    }
    static RecordCell sampleCodeChecked(int32_t code, int decimals);
    // Text of floatStatusText(v).
    static RecordCell floatSample(float v);

    Kind kind() const { return Kind(bits_ & 15); }
    // The decimals a sample word or sample code was made with (0 for the other kinds).
    int decimals() const
    {
        return kind() == SampleWord || kind() == SampleCode ? int16_t(uint16_t(bits_ >> 24)) : 0;
    }
    uint64_t bits() const { return bits_; }
    static RecordCell fromBits(uint64_t b) { return RecordCell(b & 0xFFFFFFFFFFFFull); }
    bool operator==(const RecordCell&) const = default;

private:
    explicit RecordCell(uint64_t b) : bits_(b) {}
    uint64_t bits_;
};

// Alarm cell codes: one nibble a character (digit + 1, 0 = no character), level 1 in the high
// nibble. 0 is the empty cell; "0000" is 0x1111.
namespace alarmcell {
constexpr uint16_t kEmpty = 0;
constexpr uint16_t kNone = 0x1111; // "0000"
constexpr uint16_t kText = 0xF000; // AlarmCode of a cell that holds a text (not only digits)
// Four digits 0..9, level 1 first.
constexpr uint16_t fromDigits(int d1, int d2, int d3, int d4)
{
    return uint16_t((d1 + 1) << 12 | (d2 + 1) << 8 | (d3 + 1) << 4 | (d4 + 1));
}
// Code of a text of up to four ASCII digits; false for any other text.
bool fromText(QStringView text, uint16_t& code);
QString toText(uint16_t code);
} // namespace alarmcell

class RecordStore {
public:
    static constexpr int kMaxCols = 744;
    static constexpr int kMaxRows = 0x7FFFFFFE;
    static constexpr int kDefaultRows = 500;
    static constexpr int kDefaultCols = 500;

    RecordStore();

    // The user's decimal separator for the number texts (default '.').
    void setDecimalSeparator(QChar sep) { sep_ = sep; }
    QChar decimalSeparator() const { return sep_; }

    // Back to the empty initial state: no cells, default extents.
    void Reset();
    int MaxRows() const { return maxRows_; }
    int MaxCols() const { return maxCols_; }
    // Set an extent; cells beyond a smaller extent are dropped. False (and no change) when n is
    // negative or above the limit.
    bool SetMaxRows(int n);
    bool SetMaxCols(int n);
    // Grows the extents to at least rows x cols; never shrinks. False when above the limits.
    bool GrowTo(int rows, int cols);
    // Reserves storage for `rows` rows in the columns written from now on (a hint).
    void ReserveRows(int rows) { reserveHint_ = rows; }
    // Last row and column holding data (0 when none).
    int DataRowCnt() const;
    int DataColCnt() const;

    // Cell text by column and row. False (text emptied) outside 0..MaxCols x 0..MaxRows.
    bool GetText(int col, int row, QString& text) const;
    QString text(int col, int row) const;
    // Stores a text in its most compact form. False outside 1..MaxCols x 1..MaxRows.
    bool SetText(int col, int row, QStringView text);
    // The typed cell of a value column; empty outside the extents and in an alarm column.
    RecordCell ValueCell(int col, int row) const;
    // Numeric value of a cell's text (as parsing the text would give); false when not numeric.
    bool GetNumber(int col, int row, double& value) const;
    // GetNumber of rows firstRow .. firstRow + n - 1 of one column into out; `none` where it
    // gives no number.
    void ReadNumbers(int col, int firstRow, int n, double* out, double none) const;
    // Digit `level` (1-based) of an alarm cell, 0 when no digit is there.
    int AlarmDigit(int col, int row, int level) const;
    // Code of an alarm cell (odd column): its digits as alarmcell codes, alarmcell::kText when
    // it holds another text; kEmpty outside the extents and for value columns.
    uint16_t AlarmCode(int col, int row) const;
    // AlarmCode of rows firstRow .. firstRow + n - 1 of one column into out.
    void ReadAlarmCodes(int col, int firstRow, int n, uint16_t* out) const;

    // Typed writes for the loaders. A value cell written to an alarm column (or the reverse)
    // is stored by its text.
    bool SetValue(int col, int row, RecordCell cell);
    // The typed cell a value text is stored as (a text without a compact form is pooled in
    // this store), for loaders that write texts in blocks.
    RecordCell CellOfText(QStringView text) { return RecordCell::fromBits(encodeValueText(text)); }
    bool SetAlarm(int col, int row, uint16_t code);
    // Block writes of one column: rows firstRow .. firstRow + n - 1 take every `stride`-th
    // entry from `src`, as that many SetAlarm / SetValue calls would (cells outside the
    // extents dropped).
    void WriteAlarms(int col, int firstRow, int n, const uint16_t* src, size_t stride);
    void WriteValues(int col, int firstRow, int n, const RecordCell* src, size_t stride);
    // Runs work(0) .. work(n - 1), on several threads or one.
    using Parallel = std::function<void(int n, const std::function<void(int)>& work)>;
    // Block writes of `pairs` column pairs from column firstCol on (alarm column, then value
    // column), alarms[k] and values[k] the entries of pair k, as WriteAlarms and WriteValues of
    // one pair after the other would write them. The cells of the pairs are written through
    // `parallel`, every pair's on one thread; what a pair leaves to the store's own counts, and a
    // pair that must go cell by cell, follow on this thread in the pairs' order.
    void WriteColumnPairs(int firstCol, int pairs, int firstRow, int n, const uint16_t* const* alarms,
                          const RecordCell* const* values, const Parallel& parallel);

    // The cells of one column pair (alarm column, value column) packed as the store holds them,
    // made away from any store (on any thread) and then taken over whole by AdoptColumnPairs.
    class PackedPair {
    public:
        // Room for this many rows in all.
        void reserve(int rows)
        {
            alarm_.reserve(size_t(std::max(rows, 0)));
            value_.reserve(size_t(std::max(rows, 0)));
        }
        // Appends n rows: n alarm codes and n value cells.
        void append(const uint16_t* alarms, const RecordCell* values, int n);
        int rows() const { return rows_; }
        // Rows first .. first + n - 1 (counted from 0) as they were appended.
        void read(int first, int n, uint16_t* alarms, RecordCell* values) const;
        // The numbers of the value cells of those rows, as the store's ReadNumbers gives them
        // once it has taken the pair over (`none` for a cell without one and for rows beyond
        // the pair's); false when a cell's number can only be read from its text, which
        // depends on the store's decimal separator.
        bool ReadNumbers(int first, int n, double* out, double none) const;
        // The alarm codes of those rows, as the store's ReadAlarmCodes gives them once it has
        // taken the pair over (alarmcell::kEmpty beyond the pair's rows).
        void ReadAlarmCodes(int first, int n, uint16_t* out) const;

    private:
        friend class RecordStore;
        std::vector<uint16_t> alarm_;
        std::vector<std::array<uint16_t, 3>> value_;
        int rows_ = 0;
        int alarmLast_ = 0, valueLast_ = 0;         // last rows (from 1) with a cell that is not empty
        bool alarmEmpty_ = false, valueEmpty_ = false; // an empty cell among the rows
        bool plain_ = true;                           // every alarm code has its compact form
    };
    // Takes `pairs` over as the column pairs from firstCol (an alarm column) on, from row 1 on:
    // the store is left as WriteColumnPairs of the same cells leaves it. Only when those columns
    // hold nothing yet, the pairs' columns and rows lie inside the extents, no alarm cell holds
    // a text and every code is compact; false, and nothing taken, otherwise.
    bool AdoptColumnPairs(int firstCol, std::vector<PackedPair>& pairs);

    // Paste of a clip text (cells by TAB, rows by CR, CR LF or LF) into the block col1..col2 x
    // row1..row2: cells outside the block or the extents are dropped, block cells without text
    // stay as they were. Returns the number of cells written.
    int SetClip(int col1, int row1, int col2, int row2, QStringView clip);
    // The block's texts, cells joined by TAB and rows by CR (no CR after the last row).
    QString GetClip(int col1, int row1, int col2, int row2) const;

    // Own binary format with magic and version; Load validates everything before it replaces
    // the content, so a bad file leaves the store as it was.
    QByteArray Serialize() const;
    bool Deserialize(const QByteArray& data, QString* error = nullptr);
    // The same read from `size` bytes of a source as they come (an archive member as it
    // inflates), never held whole.
    bool Deserialize(ByteSource& source, size_t size, QString* error = nullptr);
    bool Save(const QString& path, QString* error = nullptr) const;
    bool Load(const QString& path, QString* error = nullptr);

    // Bytes held by the cells (for the benchmark).
    size_t MemoryBytes() const;

private:
    using Cell6 = std::array<uint16_t, 3>;
    struct Column {
        std::vector<uint16_t> alarm; // odd columns
        std::vector<Cell6> value;    // even columns
    };
    static bool isAlarmCol(int col) { return (col & 1) == 1; }
    static Cell6 pack(uint64_t b) { return {uint16_t(b), uint16_t(b >> 16), uint16_t(b >> 32)}; }
    static uint64_t unpack(const Cell6& c) { return uint64_t(c[0]) | uint64_t(c[1]) << 16 | uint64_t(c[2]) << 32; }
    static uint64_t key(int col, int row) { return uint64_t(uint32_t(col)) << 32 | uint32_t(row); }
    bool inside(int col, int row) const { return col >= 1 && row >= 1 && col <= maxCols_ && row <= maxRows_; }
    template <class V> void grow(V& v, int row);
    // What a block write of one column leaves to the store's counts; `written` false when the
    // block was not written because it must go cell by cell.
    struct BlockWrite {
        bool written = true;
        int lastSet = 0;
        bool anyEmpty = false;
    };
    BlockWrite writeAlarmCells(int col, int firstRow, int n, const uint16_t* src, size_t stride);
    BlockWrite writeValueCells(int col, int firstRow, int n, const RecordCell* src, size_t stride);
    void noteBlock(int col, const BlockWrite& w);
    void storeValue(int col, int row, uint64_t bits);
    void storeAlarm(int col, int row, uint16_t code);
    void storeText(int col, int row, QStringView text);
    uint64_t encodeValueText(QStringView text);
    QString valueText(uint64_t bits) const;
    uint64_t valueBits(int col, int row) const;
    uint16_t alarmBits(int col, int row) const;
    void noteWrite(int col, int row, bool empty);
    void recount() const;
    void truncateRows(int n);

    std::vector<Column> cols_; // index col - 1
    std::vector<QString> pool_; // texts without a compact form
    QHash<QString, uint32_t> poolIndex_;
    QHash<uint64_t, QString> alarmText_; // odd-column cells that are not digits
    int maxRows_ = kDefaultRows;
    int maxCols_ = kDefaultCols;
    int reserveHint_ = 0;
    QChar sep_ = u'.';
    mutable int lastRow_ = 0;
    mutable int lastCol_ = 0;
    mutable bool dirty_ = false;
};

// The loaders' paste protocol as typed block writes: records are collected in lines and written
// ten at a time into the same rectangles the clip-text paste used (columns 2*offset+1 ..
// 2*(offset+channels)), each rectangle a column block at a time; the remainder after the last
// record.
class RecordPaste {
public:
    RecordPaste(RecordStore& store, int firstRow, int columnOffset, int channels);
    // One record: `alarms` and `values` hold one entry a channel (alarm code, value cell).
    void addRecord(const uint16_t* alarms, const RecordCell* values);
    // `rows` records at once, a column a channel: alarms[c] and values[c] hold channel c's
    // entries of every record. A pending block is written first; the records are placed where
    // as many addRecord calls would place them, and appear together. The channels' cells may be
    // written through `parallel` (RecordStore::WriteColumnPairs).
    void addColumns(int rows, const uint16_t* const* alarms, const RecordCell* const* values,
                    const RecordStore::Parallel& parallel = {});
    // The records of every channel at once, packed (one pair a channel), when they are the first
    // records of the paste and the store can take them over (RecordStore::AdoptColumnPairs);
    // false, and nothing written, otherwise.
    bool adoptColumns(std::vector<RecordStore::PackedPair>& pairs);
    // Writes the remainder block; returns the last row written.
    int finish();

private:
    static constexpr int kBlockRows = 10; // rows appear ten at a time, as the paste showed them
    void flush();
    RecordStore& store_;
    int offset_, channels_;
    int nextRow_;     // row of the next record
    int blockStart_;  // first row of the pending block
    std::vector<uint16_t> alarms_;
    std::vector<RecordCell> values_;
};

} // namespace platform
