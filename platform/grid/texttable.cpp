/*
 * Holds a sparse, 1-based grid of texts whose declared extents are kept apart from the cells
 * actually stored. Stored rows may be fewer than the row extent and each may be shorter than the
 * column extent; a cell inside the extents but not stored reads as empty. Writers, resizers and
 * loaders all keep storage within the extents, and the readers and the serializer rely on that.
 */
#include "platform/grid/texttable.h"

#include "platform/files.h"
#include "platform/grid/binio.h"

#include <algorithm>

namespace platform {

namespace {
constexpr char kMagic[4] = {'T', 'V', 'T', 'T'};
constexpr uint32_t kVersion = 1;
} // namespace

TextTable::TextTable(int rows, int cols) { Reset(rows, cols); }

void TextTable::Reset(int rows, int cols)
{
    rows_.clear();
    maxRows_ = std::clamp(rows, 0, kMaxExtent);
    maxCols_ = std::clamp(cols, 0, kMaxExtent);
}

void TextTable::LoadTabText(QStringView text)
{
    // An empty line still splits into one empty field, while a final line end adds no row:
    // "a\tb\n\nc\n" gives 3 rows and 2 columns.
    Reset();
    qsizetype pos = 0;
    int cols = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(pos, end - pos);
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList fields;
        for (QStringView f : line.split(u'\t'))
            fields.push_back(f.toString());
        cols = std::max(cols, int(fields.size()));
        rows_.push_back(std::move(fields));
        pos = end + 1;
    }
    maxRows_ = int(rows_.size());
    maxCols_ = cols;
}

bool TextTable::LoadTabFile(const QString& path, QString* error)
{
    // Reading comes before any change to the table, so a failed read leaves the old contents in
    // place.
    auto data = readWholeFile(path);
    if (!data) {
        if (error)
            *error = QStringLiteral("cannot read the file");
        return false;
    }
    QByteArrayView v(*data);
    if (v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    LoadTabText(QString::fromUtf8(v));
    return true;
}

bool TextTable::SetMaxRows(int n)
{
    if (n < 0 || n > kMaxExtent)
        return false;
    // Only shrinking touches storage, and it drops the texts beyond the new extent for good;
    // growing just raises the limit.
    if (size_t(n) < rows_.size())
        rows_.resize(size_t(n));
    maxRows_ = n;
    return true;
}

bool TextTable::SetMaxCols(int n)
{
    if (n < 0 || n > kMaxExtent)
        return false;
    for (QStringList& r : rows_)
        if (r.size() > n)
            r.resize(n);
    maxCols_ = n;
    return true;
}

int TextTable::DataRowCnt() const
{
    for (size_t r = rows_.size(); r > 0; --r)
        for (const QString& t : rows_[r - 1])
            if (!t.isEmpty())
                return int(r);
    return 0;
}

int TextTable::DataColCnt() const
{
    int c = 0;
    // A row can only raise the result, so each is scanned from its end down to the columns past c.
    // With c at 3, a row of 5 fields has only fields 5 and 4 checked.
    for (const QStringList& r : rows_)
        for (int i = int(r.size()); i > c; --i)
            if (!r[i - 1].isEmpty()) {
                c = i;
                break;
            }
    return c;
}

bool TextTable::GetText(int col, int row, QString& text) const
{
    text.clear();
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_)
        return false;
    // Header cells and cells without storage pass the range check above and return true with an
    // empty text.
    if (col > 0 && row > 0 && size_t(row) <= rows_.size() && col <= rows_[size_t(row - 1)].size())
        text = rows_[size_t(row - 1)][col - 1];
    return true;
}

QString TextTable::text(int col, int row) const
{
    QString t;
    GetText(col, row, t);
    return t;
}

bool TextTable::SetText(int col, int row, const QString& text)
{
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_)
        return false;
    // Storage grows only for a non-empty text. In an empty 10 x 10 table, writing "x" to column 3,
    // row 5 stores five rows, the first four without fields and the fifth with three.
    if (rows_.size() < size_t(row)) {
        if (text.isEmpty())
            return true;
        rows_.resize(size_t(row));
    }
    QStringList& r = rows_[size_t(row - 1)];
    if (r.size() < col) {
        if (text.isEmpty())
            return true;
        r.resize(col);
    }
    r[col - 1] = text;
    return true;
}

void TextTable::SetTextGrowing(int col, int row, const QString& text)
{
    // The extents must grow first, since SetText refuses cells outside them. A row or column below
    // 1 grows nothing and the write is dropped silently.
    if (row > maxRows_)
        SetMaxRows(row);
    if (col > maxCols_)
        SetMaxCols(col);
    SetText(col, row, text);
}

void TextTable::ClearTexts() { rows_.clear(); }

QByteArray TextTable::Serialize() const
{
    LeWriter w;
    binio::putMagic(w, kMagic, kVersion);
    w.u32(uint32_t(maxRows_));
    w.u32(uint32_t(maxCols_));
    w.u32(uint32_t(rows_.size()));
    for (const QStringList& r : rows_) {
        w.u32(uint32_t(r.size()));
        for (const QString& t : r) {
            QByteArray u = t.toUtf8();
            // The length counts UTF-8 bytes, not characters, so "é" is written with length 2.
            w.u32(uint32_t(u.size()));
            w.bytes({reinterpret_cast<const uint8_t*>(u.constData()), size_t(u.size())});
        }
    }
    return binio::toBytes(w);
}

bool TextTable::Deserialize(const QByteArray& data, QString* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return false;
    };
    // Everything is read into a local table that replaces this one only after the last check, so
    // each failure return leaves the current contents alone.
    TextTable t;
    try {
        LeReader r(binio::span(data));
        if (!binio::checkMagic(r, kMagic, kVersion))
            return fail("not a text table file of this version");
        uint32_t rows = r.u32(), cols = r.u32(), used = r.u32();
        // Each stored row takes at least its four-byte field count, so 40 remaining bytes allow at
        // most 10 rows. This bounds the resize below before a corrupt count can ask for huge
        // memory.
        if (rows > uint32_t(kMaxExtent) || cols > uint32_t(kMaxExtent) || used > rows || used > r.remaining() / 4)
            return fail("extents out of range");
        t.maxRows_ = int(rows);
        t.maxCols_ = int(cols);
        t.rows_.resize(used);
        for (QStringList& row : t.rows_) {
            uint32_t n = r.u32();
            // The same bound holds for fields, each led by a four-byte length; the check against
            // cols keeps the row within the column extent.
            if (n > cols || n > r.remaining() / 4)
                return fail("row out of range");
            row.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                uint32_t len = r.u32();
                if (len > r.remaining())
                    return fail("the file ends early");
                auto b = r.bytes(len);
                row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(b.data()), qsizetype(len)));
            }
        }
        if (r.remaining() != 0)
            return fail("data after the end");
    } catch (const ShortRead&) {
        return fail("the file ends early");
    }
    *this = std::move(t);
    return true;
}

bool TextTable::Save(const QString& path, QString* error) const { return binio::saveObject(*this, path, error); }
bool TextTable::Load(const QString& path, QString* error) { return binio::loadObject(*this, path, error); }

} // namespace platform
