#pragma once
// A table of text cells addressed by column and row from 1, as the hidden tables of the
// language window use it: load a TAB-separated file, read a cell with a success flag, set the
// row and column counts, set a cell. The full grid layer lives in platform/grid; this one only
// holds text.
#include <QString>
#include <QStringList>
#include <vector>

class TextTable {
public:
    // Replaces the content by the file's lines (rows) and TAB-separated fields (columns).
    // UTF-8, lines ended by LF or CR LF, an optional byte-order mark is skipped. A missing or
    // unreadable file leaves the table empty; returns whether the file was read.
    bool LoadTabFile(const QString& path);
    // The same from bytes already in memory.
    void LoadTabText(const QByteArray& bytes);

    // Empties the table and its row and column counts.
    void Reset();

    // Row and column counts of the table. After a load MaxRows is the number of lines and
    // MaxCols the widest line; either may be set (raising or cutting the table).
    int MaxRows() const { return maxRows_; }
    int MaxCols() const { return maxCols_; }
    void SetMaxRows(int rows);
    void SetMaxCols(int cols);
    // The last row that holds a non-empty cell (0 when none).
    int DataRowCount() const;

    // Reads cell (col, row). Fails outside the table. A loaded row is as wide as its own line:
    // a field the line does not have cannot be read, unless SetMaxCols widened every row.
    bool GetText(int col, int row, QString* text) const;
    // The cell's text; empty when it cannot be read.
    QString Text(int col, int row) const;
    // Sets cell (col, row); the counts grow to hold it. Returns false for col or row below 1.
    bool SetText(int col, int row, const QString& text);

private:
    std::vector<QStringList> rows_; // rows_[r - 1]; a row may hold fewer fields than MaxCols
    int maxRows_ = 0;
    int maxCols_ = 0;
    int setCols_ = 0; // columns every row has (SetMaxCols), beyond its own fields
};
