/*
 * Parses TAB-separated UTF-8 text into rows of differing width and serves the cells by column and
 * row from 1. The row and column counts are kept beside the stored rows and may exceed them, so a
 * read checks the counts first and then the width of the row itself.
 */
#include "common/TextTable.h"

#include "platform/files.h"

#include <algorithm>

bool TextTable::LoadTabFile(const QString& path)
{
    Reset();
    const auto bytes = platform::readWholeFile(path);
    if (!bytes)
        return false;
    LoadTabText(*bytes);
    return true;
}

void TextTable::LoadTabText(const QByteArray& bytes)
{
    Reset();
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    qsizetype pos = 0;
    // A last line without a line feed still becomes a row, while a closing line feed adds none:
    // two lines that both end in LF give two rows.
    while (pos < view.size()) {
        qsizetype end = view.indexOf('\n', pos);
        const qsizetype next = end < 0 ? view.size() : end + 1;
        if (end < 0)
            end = view.size();
        QByteArrayView line = view.sliced(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        rows_.push_back(QString::fromUtf8(line).split(QLatin1Char('\t')));
        maxCols_ = std::max(maxCols_, int(rows_.back().size()));
        pos = next;
    }
    maxRows_ = int(rows_.size());
}

void TextTable::Reset()
{
    rows_.clear();
    maxRows_ = maxCols_ = setCols_ = 0;
}

void TextTable::SetMaxRows(int rows)
{
    // Raising the count stores no rows; lowering it discards the rows beyond it.
    maxRows_ = std::max(rows, 0);
    if (int(rows_.size()) > maxRows_)
        rows_.resize(maxRows_);
}

void TextTable::SetMaxCols(int cols)
{
    maxCols_ = setCols_ = std::max(cols, 0);
    for (auto& r : rows_)
        if (r.size() > maxCols_)
            r.resize(maxCols_);
}

int TextTable::DataRowCount() const
{
    for (int r = int(rows_.size()); r >= 1; --r)
        for (const auto& cell : rows_[r - 1])
            if (!cell.isEmpty())
                return r;
    return 0;
}

bool TextTable::GetText(int col, int row, QString* text) const
{
    if (text)
        text->clear();
    if (row < 1 || row > maxRows_ || col < 1 || col > maxCols_)
        return false;
    const QStringList* fields = row <= int(rows_.size()) ? &rows_[row - 1] : nullptr;
    // With a widest line of 5 fields, column 4 of a 3-field line fails here (4 > 3). After
    // SetMaxCols(5) the width is 5, and the same read succeeds with empty text.
    const int width = std::max(setCols_, fields ? int(fields->size()) : 0);
    if (col > width)
        return false;
    if (text && fields && col <= fields->size())
        *text = (*fields)[col - 1];
    return true;
}

QString TextTable::Text(int col, int row) const
{
    QString t;
    GetText(col, row, &t);
    return t;
}

bool TextTable::SetText(int col, int row, const QString& text)
{
    if (col < 1 || row < 1)
        return false;
    if (row > int(rows_.size()))
        rows_.resize(row);
    auto& fields = rows_[row - 1];
    while (fields.size() < col)
        fields.append(QString());
    fields[col - 1] = text;
    maxRows_ = std::max(maxRows_, row);
    maxCols_ = std::max(maxCols_, col);
    return true;
}
