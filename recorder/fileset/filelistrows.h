#pragma once
// The list controls of the file-selection dialog as the file-set members see them: rows of a
// text and sub-items, some of them marked (selected) by the user. The dialog adapts its own
// lists to this; tests use FileListTable.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace recorder {

// Sub-items of a selected-list row.
enum FileSetColumn : int {
    ColSize = 1,      // "n KB"
    ColDateTime = 2,  // last-modified date-time (with a fraction for intervals below 1 s)
    ColPath = 3,      // full path
    ColStart = 4,     // start value as decimal text
    ColInterval = 5,  // interval in ms
    ColStartMsec = 6, // start milliseconds
};

struct FileListRow {
    QString text;
    QStringList subItems; // sub-item k is subItems[k - 1]
    bool selected = false;
    QString subItem(int k) const { return k >= 1 && k <= subItems.size() ? subItems[k - 1] : QString(); }
};

class FileListRows {
public:
    virtual ~FileListRows() = default;
    virtual int rowCount() const = 0;
    // Row r, counted from 1.
    virtual FileListRow row(int r) const = 0;
    // Appends a row at the end.
    virtual void appendRow(const FileListRow& row) = 0;
};

// A plain list of rows.
class FileListTable : public FileListRows {
public:
    std::vector<FileListRow> rows;
    int rowCount() const override { return int(rows.size()); }
    FileListRow row(int r) const override { return rows.at(size_t(r - 1)); }
    void appendRow(const FileListRow& r) override { rows.push_back(r); }
};

class RecorderImage;

namespace fileset {
// Last-modified date-time of a file: the date in LongDateFormat, a blank, hh:mm:ss with the
// user's time separator. Throws ReadError for a missing file.
QString FileTimeText(const QString& fileName);
// A fixed-point value of ten-thousandths as decimal text (no trailing zeros).
QString FixedPointText(int64_t v);
// Start (automation date in ten-thousandths of a day, halves to even), start ms, interval ms
// and record count from a held header (masked data or audit file, mask removed). Throws
// ReadError when the header is missing or the interval passes 32 bits.
void ReadHeaderSummary(const RecorderImage& image, int64_t& start, int16_t& startMsec, int32_t& interval,
                       int32_t& recordCount);
// The selected-list row of a file: name, "n KB", date-time (with the start's fraction below
// 1 s), path, start, interval, start ms. Throws ReadError for a missing file.
FileListRow SelectedRow(const QString& fileName, int64_t start, int32_t interval, int16_t startMsec);
} // namespace fileset

} // namespace recorder
