#pragma once
// The list controls of the file-selection dialog as the file-set members see them: rows of a
// text and sub-items, some of them marked (selected) by the user. The dialog adapts its own
// lists to this; tests use FileListTable.
#include <QString>
#include <QStringList>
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

} // namespace recorder
