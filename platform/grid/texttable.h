#pragma once
// A plain table of texts: the language tables, the marker grid and the spare grid. Rows and
// columns are 1-based; row 0 and column 0 are the (empty) headers, as in the grids they replace.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

class TextTable {
public:
    static constexpr int kMaxExtent = 0x7FFFFFFE;

    explicit TextTable(int rows = 0, int cols = 0);

    // Reads a TAB-separated UTF-8 file: line r is row r, field c column c; lines end with LF or
    // CR LF. MaxRows becomes the number of lines and MaxCols the most fields of a line. On
    // failure the table is unchanged.
    bool LoadTabFile(const QString& path, QString* error = nullptr);
    void LoadTabText(QStringView text);

    // Empty table with the given extents.
    void Reset(int rows = 0, int cols = 0);
    int MaxRows() const { return maxRows_; }
    int MaxCols() const { return maxCols_; }
    bool SetMaxRows(int n);
    bool SetMaxCols(int n);
    // Last row and column holding a non-empty text (0 when none).
    int DataRowCnt() const;
    int DataColCnt() const;

    // False (text emptied) outside 0..MaxCols x 0..MaxRows.
    bool GetText(int col, int row, QString& text) const;
    QString text(int col, int row) const;
    // False outside 1..MaxCols x 1..MaxRows.
    bool SetText(int col, int row, const QString& text);
    // Grows the row count when needed, then writes.
    void SetTextGrowing(int col, int row, const QString& text);
    // Removes all texts, keeping the extents.
    void ClearTexts();

    // Own format with magic and version; a bad file leaves the table as it was.
    QByteArray Serialize() const;
    bool Deserialize(const QByteArray& data, QString* error = nullptr);
    bool Save(const QString& path, QString* error = nullptr) const;
    bool Load(const QString& path, QString* error = nullptr);

private:
    std::vector<QStringList> rows_; // rows that hold texts; index row - 1
    int maxRows_ = 0;
    int maxCols_ = 0;
};

} // namespace platform
