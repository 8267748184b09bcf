// The grid's model: cells, their looks and sizes, the file form, virtual mode, the Qt model
// and the saved state. What a cell edits as (list, number, date, time, colour, check box) and
// the user's edits are in gridmodel_cells.cpp.
#include "platform/ui/grid/gridmodel.h"

#include "platform/grid/binio.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr char kMagic[4] = {'T', 'V', 'G', 'M'};
constexpr uint32_t kVersion = 2; // 2: cell types, wrap, running-on text, outlines
// One below the largest int, so a row or column number plus one still fits an int.
constexpr int kMaxExtent = 0x7FFFFFFE;

// The pairs go first: replacing a lone CR before them would turn each CR LF into two line breaks.
QString lineBreaks(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// The flag tells "no colour set" from a real colour whose value is 0. Either way five bytes are
// written.
void putColor(LeWriter& w, const QColor& c)
{
    w.u8(c.isValid() ? 1 : 0);
    w.u32(c.isValid() ? c.rgba() : 0);
}

// The value is read even when the flag says there is none, so the reader stands at the next field.
QColor getColor(LeReader& r)
{
    bool valid = r.u8() != 0;
    QRgb v = r.u32();
    return valid ? QColor::fromRgba(v) : QColor();
}
} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The pointer leads into the vector of cells, so it holds only until a cell is added or erased.
const GridModel::Cell* GridModel::CellTable::find(quint64 k) const
{
    const auto it = index_.constFind(k);
    return it != index_.cend() ? &cells_[size_t(*it)].second : nullptr;
}

// Makes an empty cell when the key is new. Its position is the vector's size before it is added,
// so the index entry has to be made first. Adding another cell can move the storage and leave this
// reference dangling.
GridModel::Cell& GridModel::CellTable::at(quint64 k)
{
    const auto it = index_.constFind(k);
    if (it != index_.cend())
        return cells_[size_t(*it)].second;
    index_.insert(k, qsizetype(cells_.size()));
    return cells_.emplace_back(k, Cell()).second;
}

void GridModel::CellTable::eraseIf(const std::function<bool(quint64)>& gone)
{
    // The kept cells move up in their order; the index is made anew only when a cell went.
    const auto kept = std::stable_partition(cells_.begin(), cells_.end(), [&](const auto& c) { return !gone(c.first); });
    if (kept == cells_.end())
        return;
    cells_.erase(kept, cells_.end());
    // Every cell behind an erased one now has a lower position, so the old entries would lead to
    // wrong cells.
    index_.clear();
    index_.reserve(qsizetype(cells_.size()));
    for (size_t i = 0; i < cells_.size(); ++i)
        index_.insert(cells_[i].first, qsizetype(i));
}

std::vector<quint64> GridModel::CellTable::keys() const
{
    std::vector<quint64> out;
    out.reserve(cells_.size());
    for (const auto& c : cells_)
        out.push_back(c.first);
    return out;
}

void GridModel::CellTable::reserve(size_t more)
{
    cells_.reserve(cells_.size() + more);
    index_.reserve(qsizetype(cells_.size() + more));
}

void GridModel::CellTable::clear()
{
    index_.clear();
    cells_.clear();
    cells_.shrink_to_fit();
}

int GridModel::MaxRows() const { return virtual_ ? virtualRows_ : maxRows_; }

// The limit counts data rows; row 0, the column headers, lies outside it and survives even a limit
// of 0. Inside a batch the model reset is already open, so none is begun here, as in the other
// setters.
void GridModel::SetMaxRows(int n)
{
    n = std::clamp(n, 0, kMaxExtent);
    if (!batching_) beginResetModel();
    maxRows_ = n;
    // A key holds the column in its upper 32 bits and the row in its lower 32, so the cast to
    // quint32 leaves the row and k >> 32 gives the column.
    cells_.eraseIf([n](quint64 k) { return int(quint32(k)) > n; });
    if (!batching_) endResetModel();
}

void GridModel::SetMaxCols(int n)
{
    n = std::clamp(n, 0, kMaxExtent);
    if (!batching_) beginResetModel();
    maxCols_ = n;
    cells_.eraseIf([n](quint64 k) { return int(k >> 32) > n; });
    // Loaded rows were sized for the old column count, so they are dropped and asked for again.
    vrows_.clear();
    if (!batching_) endResetModel();
}

// Row headers (column 0) do not count as data, and a column header adds nothing since its row is
// 0. In virtual mode the answer is at least the announced row count, loaded or not.
int GridModel::DataRowCnt() const
{
    int r = 0;
    cells_.forEach([&r](quint64 k, const Cell& c) {
        if (!c.text.isEmpty() && (k >> 32) > 0)
            r = std::max(r, int(quint32(k)));
    });
    return virtual_ ? std::max(r, virtualRows_) : r;
}

int GridModel::DataColCnt() const
{
    int c = 0;
    cells_.forEach([&c](quint64 k, const Cell& x) {
        if (!x.text.isEmpty() && quint32(k) > 0)
            c = std::max(c, int(k >> 32));
    });
    return c;
}

// Looks without loading or creating. Null means that nothing was stored there or, in virtual mode,
// that the row is not in the buffer; callers that need the row call EnsureRow first.
const GridModel::Cell* GridModel::find(int col, int row) const
{
    // Virtual mode takes just the data rows from the buffer; the column headers in row 0 stay in
    // the cell table.
    if (virtual_ && row > 0) {
        auto it = vrows_.constFind(row);
        return it != vrows_.cend() && size_t(col) < it->size() ? &(*it)[size_t(col)] : nullptr;
    }
    return cells_.find(key(col, row));
}

// The writing counterpart of find: it creates what is missing, so callers check the range first.
// The reference is for immediate use, as a later cell or row may move the storage.
GridModel::Cell& GridModel::cell(int col, int row)
{
    if (virtual_ && row > 0) {
        auto& r = vrows_[row];
        // One more than the column count, because entry 0 is the row's header.
        if (r.size() <= size_t(col))
            r.resize(size_t(maxCols_) + 1);
        return r[size_t(col)];
    }
    return cells_.at(key(col, row));
}

// Tells the views about one changed cell. Cells count from 1 with the headers at 0, Qt's sections
// and indexes from 0: column 3, row 5 becomes index(4, 2), and column 3, row 0 becomes horizontal
// section 2.
void GridModel::touched(int col, int row)
{
    if (fetching_ || batching_)
        return; // the view reads the block when the request returns
    if (row == 0 || col == 0) {
        if (row == 0 && col > 0)
            emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        else if (col == 0 && row > 0)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        else
            emit CornerChanged();
        return;
    }
    QModelIndex i = index(row - 1, col - 1);
    emit dataChanged(i, i);
}

// False means outside the grid; an empty cell gives true and an empty text. A virtual row that is
// not loaded reads as empty too, since nothing is fetched here.
bool GridModel::GetText(int col, int row, QString& text) const
{
    text.clear();
    if (!inside(col, row))
        return false;
    if (const Cell* c = find(col, row))
        text = c->text;
    return true;
}

QString GridModel::text(int col, int row) const
{
    QString t;
    GetText(col, row, t);
    return t;
}

bool GridModel::SetText(int col, int row, const QString& text)
{
    if (!inside(col, row))
        return false;
    edit(col, row, [&](Cell& x) { x.text = text; });
    return true;
}


bool GridModel::inside(int col, int row) const
{
    return col >= 0 && row >= 0 && col <= maxCols_ && row <= MaxRows();
}

// The single way in for the setters: a position outside the grid is ignored, a missing cell is
// created, and the views are told after the change, so they read the new value.
template <class F> void GridModel::edit(int col, int row, F&& f)
{
    if (!inside(col, row))
        return;
    f(cell(col, row));
    touched(col, row);
}

void GridModel::SetForeColor(int col, int row, const QColor& c) { edit(col, row, [&](Cell& x) { x.fore = c; }); }
void GridModel::SetBackColor(int col, int row, const QColor& c) { edit(col, row, [&](Cell& x) { x.back = c; }); }
void GridModel::SetCellFont(int col, int row, const QFont& f) { edit(col, row, [&](Cell& x) { x.font = f; }); }
void GridModel::SetAlignment(int col, int row, Qt::Alignment a) { edit(col, row, [&](Cell& x) { x.align = int(a); }); }

// Gives 1 for right, 2 for centred and 0 for all else, a cell without an alignment included.
// Unlike the plain getters it loads a virtual row first.
int GridModel::TypeHAlign(int col, int row) const
{
    if (virtual_ && row > 0)
        EnsureRow(row);
    const Cell* c = find(col, row);
    const int a = c ? c->align : 0;
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}
// Stores 1 or 0, which both override the grid-wide lock; a cell holding -1 follows that lock.
void GridModel::SetLocked(int col, int row, bool locked) { edit(col, row, [&](Cell& x) { x.locked = locked ? 1 : 0; }); }

void GridModel::SetCellType(int col, int row, CellType t) { edit(col, row, [&](Cell& x) { x.type = int(t); }); }
void GridModel::SetWordWrap(int col, int row, bool on) { edit(col, row, [&](Cell& x) { x.wrap = on; }); }
void GridModel::SetOverflow(int col, int row, bool on) { edit(col, row, [&](Cell& x) { x.overflow = on; }); }
void GridModel::SetBorder(int col, int row, int sides, const QColor& color)
{
    edit(col, row, [&](Cell& x) {
        // The mask keeps the value within the range that RestoreState accepts.
        x.borderSides = sides & BorderOutline;
        x.borderColor = color;
    });
}

CellType GridModel::CellTypeAt(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? CellType(c->type) : CellType::Static;
}
bool GridModel::WordWrap(int col, int row) const
{
    const Cell* c = find(col, row);
    return c && c->wrap;
}
bool GridModel::Overflow(int col, int row) const
{
    const Cell* c = find(col, row);
    return c && c->overflow;
}
int GridModel::BorderSides(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? c->borderSides : 0;
}
QColor GridModel::BorderColor(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? c->borderColor : QColor();
}
// An invalid colour means the cell has none of its own; the default background is filled in by
// data, not here.
QColor GridModel::BackColor(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? c->back : QColor();
}
std::optional<QFont> GridModel::CellFont(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? c->font : std::nullopt;
}
Qt::Alignment GridModel::Alignment(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? Qt::Alignment(c->align) : Qt::Alignment();
}

// The header texts stay stored and come back when this is turned off; headerData and CornerText
// just return empty texts meanwhile.
void GridModel::SetHeadersBlank(bool on)
{
    headersBlank_ = on;
    if (!batching_)
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, maxCols_ - 1));
}

// Back to an empty 500 by 500 grid outside virtual mode. The default font, the pictures and the
// virtual handler stay. A batch in progress stays open.
void GridModel::Reset()
{
    const bool batch = batching_;
    if (!batch)
        beginResetModel();
    cells_.clear();
    edits_.clear();
    vrows_.clear();
    maxRows_ = maxCols_ = 500;
    defaultBack_ = Qt::white;
    allLocked_ = false;
    headersBlank_ = false;
    virtual_ = false;
    virtualRows_ = 0;
    lastFirst_ = lastLast_ = 0;
    if (!batch)
        endResetModel();
}

// Opens one model reset around many changes; until EndBatch the setters begin none of their own
// and touched stays silent. Batches do not nest: a second BeginBatch does nothing, and the first
// EndBatch closes the batch.
void GridModel::BeginBatch()
{
    if (batching_)
        return;
    beginResetModel();
    batching_ = true;
}

void GridModel::EndBatch()
{
    if (!batching_)
        return;
    // Cleared before the reset ends, so a listener that changes a cell in answer to the reset has
    // its change signalled.
    batching_ = false;
    endResetModel();
}

// Kinds count from 1 into the picture list; 0 shows none.
void GridModel::SetPicture(int col, int row, int kind) { edit(col, row, [&](Cell& x) { x.picture = kind; }); }
int GridModel::Picture(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? c->picture : 0;
}
void GridModel::SetPassword(int col, int row, bool on) { edit(col, row, [&](Cell& x) { x.password = on; }); }
bool GridModel::IsPassword(int col, int row) const
{
    const Cell* c = find(col, row);
    return c && c->password;
}
void GridModel::SetMaxLength(int col, int row, int chars) { edit(col, row, [&](Cell& x) { x.maxLength = chars; }); }
int GridModel::MaxLength(int col, int row) const
{
    const Cell* c = find(col, row);
    return c ? c->maxLength : 0;
}

// The cell's own lock wins when it is 0 or 1: with the whole grid locked, a cell set to 0 can
// still be edited. At -1, or with no cell stored, the grid-wide lock decides.
bool GridModel::IsLocked(int col, int row) const
{
    const Cell* c = find(col, row);
    return c && c->locked >= 0 ? c->locked == 1 : allLocked_;
}

QColor GridModel::ForeColor(int col, int row) const
{
    const Cell* c = find(col, row);
    return c && c->fore.isValid() ? c->fore : QColor(Qt::black);
}

void GridModel::SetDefaultBackColor(const QColor& c)
{
    if (!batching_) beginResetModel();
    defaultBack_ = c;
    if (!batching_) endResetModel();
}

// Wipes the stored cells' own locks, so exceptions have to be set after this call, not before.
void GridModel::SetAllLocked(bool locked)
{
    allLocked_ = locked;
    cells_.forEach([](quint64, Cell& c) { c.locked = -1; });
}

// Stored cells, headers included, lose their text but keep their looks. Buffered virtual rows go
// whole and are fetched again when next needed.
void GridModel::ClearTexts()
{
    if (!batching_) beginResetModel();
    cells_.forEach([](quint64, Cell& c) { c.text.clear(); });
    vrows_.clear();
    if (!batching_) endResetModel();
}

// ---- virtual mode ---------------------------------------------------------------------------

void GridModel::SetVirtualMode(bool on)
{
    if (!batching_) beginResetModel();
    virtual_ = on;
    vrows_.clear();
    // A first row of 0 marks that no block was fetched yet, so the next request goes out as Top.
    lastFirst_ = lastLast_ = 0;
    if (!batching_) endResetModel();
}

void GridModel::SetVirtualMaxRows(int n)
{
    if (!batching_) beginResetModel();
    virtualRows_ = std::clamp(n, 0, kMaxExtent);
    vrows_.clear();
    lastFirst_ = lastLast_ = 0;
    if (!batching_) endResetModel();
}

// For when the data behind the handler changed: with the buffer empty, each row is asked for again
// as soon as it is needed.
void GridModel::RefreshVirtualBuffer()
{
    if (!batching_) beginResetModel();
    vrows_.clear();
    lastFirst_ = lastLast_ = 0;
    atTop_ = atBottom_ = false;
    if (!batching_) endResetModel();
}

void GridModel::EnsureRow(int row) const
{
    if (virtual_ && row >= 1 && row <= virtualRows_ && !vrows_.contains(row))
        fetch(row);
}

// Asks the handler for a block around a missing row. The handler fills the cells through the
// ordinary setters, and what it reads back must not start another request, which the fetching flag
// prevents.
void GridModel::fetch(int row) const
{
    if (fetching_ || !handler_)
        return;
    VirtualRequest q;
    q.rowCount = blockRows_;
    // The direction follows from the last block. With blocks of 50 and rows 101 to 150 fetched
    // last, and more rows beyond, row 151 or 200 is Down and 201 a Jump, each starting at that
    // row. Going back, the block ends at the wanted row: row 100 is Up from row 51, while row 40
    // is a Jump whose start, -9, is raised to 1.
    if (lastFirst_ == 0) {
        q.direction = VirtualRequest::Top;
        q.firstRow = row;
    } else if (row > lastLast_) {
        q.direction = row == virtualRows_ ? VirtualRequest::Bottom
                      : row <= lastLast_ + blockRows_ ? VirtualRequest::Down : VirtualRequest::Jump;
        q.firstRow = row;
    } else {
        q.direction = row >= lastFirst_ - blockRows_ ? VirtualRequest::Up : VirtualRequest::Jump;
        q.firstRow = std::max(1, row - blockRows_ + 1);
    }
    // Views read through const methods, yet a fetch has to create rows, hence the cast.
    auto* self = const_cast<GridModel*>(this);
    fetching_ = true;
    VirtualReply reply;
    // A handler that throws counts as an empty reply; letting the exception through would leave
    // the fetching flag set and block every later request.
    try {
        reply = handler_(q);
    } catch (...) {
        reply = {};
    }
    fetching_ = false;
    ++requests_;
    atTop_ = reply.atTop;
    atBottom_ = reply.atBottom;
    // A handler may load more than was asked for, and the block stops at the last row: from row 90
    // of 100, with 50 asked and 20 loaded, it ends at 100 and not at 139.
    int last = std::min(virtualRows_, q.firstRow + std::max(q.rowCount, reply.rowsLoaded) - 1);
    lastFirst_ = q.firstRow;
    lastLast_ = last;
    // Rows the handler left alone are kept empty, so they are not asked for again and again.
    for (int r = q.firstRow; r <= last; ++r)
        self->cell(0, r);
    if (int(vrows_.size()) > bufferRows_) {
        // Keep the rows nearest the request; the cost follows the buffer, not the row count.
        std::vector<std::pair<int, int>> byDistance;
        byDistance.reserve(vrows_.size());
        // With rows 1 to 100 buffered, room for 100 and a new block of 101 to 150, the centre is
        // 125 and the 50 farthest rows, 1 to 50, go.
        int centre = (q.firstRow + last) / 2;
        for (auto it = vrows_.cbegin(); it != vrows_.cend(); ++it)
            byDistance.push_back({std::abs(it.key() - centre), it.key()});
        // Splitting at the limit is enough, as the order within the two halves does not matter.
        std::nth_element(byDistance.begin(), byDistance.begin() + bufferRows_, byDistance.end());
        for (size_t i = size_t(bufferRows_); i < byDistance.size(); ++i)
            vrows_.remove(byDistance[i].second);
    }
}

// Visits the non-empty texts of a column that are in memory, without fetching. In virtual mode
// these are the buffered rows alone; the column's header is left out in both modes.
void GridModel::ForEachLoadedText(int col, const std::function<void(const QString&)>& f) const
{
    if (virtual_) {
        for (const auto& r : vrows_)
            if (size_t(col) < r.size() && !r[size_t(col)].text.isEmpty())
                f(lineBreaks(r[size_t(col)].text));
        return;
    }
    cells_.forEach([&](quint64 k, const Cell& c) {
        if (int(k >> 32) == col && quint32(k) > 0 && !c.text.isEmpty())
            f(lineBreaks(c.text));
    });
}

// ---- Qt model -------------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : MaxRows(); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : maxCols_; }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    int col = index.column() + 1, row = index.row() + 1;
    // Has to come before find: a fetch can add and drop rows, which would leave a pointer taken
    // earlier dangling.
    if (virtual_)
        EnsureRow(row);
    const Cell* c = find(col, row);
    switch (role) {
    case Qt::DisplayRole:
        // One dot for each character of the stored text; EditRole returns the text itself.
        if (c && c->password)
            return QString(c->text.size(), QChar(0x25CF));
        return c ? lineBreaks(c->text) : QString();
    case Qt::EditRole:
        return c ? lineBreaks(c->text) : QString();
    case Qt::DecorationRole:
        // A kind past the end of the list shows no picture.
        if (c && c->picture > 0 && size_t(c->picture) <= pictures_.size())
            return pictures_[size_t(c->picture - 1)];
        return {};
    case Qt::ForegroundRole:
        return c && c->fore.isValid() ? QVariant(c->fore) : QVariant();
    case Qt::BackgroundRole:
        return c && c->back.isValid() ? c->back : defaultBack_;
    case Qt::FontRole:
        return c && c->font ? *c->font : defaultFont_;
    case Qt::TextAlignmentRole:
        // An alignment of 0 counts as not set.
        return c && c->align ? c->align : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        // Checked means the text is "1", spaces aside; an empty text or any other reads as
        // unchecked.
        if (c && c->type == int(CellType::CheckBox))
            return c->text.trimmed() == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    case CellTypeRole:
        return c ? c->type : 0;
    case WordWrapRole:
        return c && c->wrap;
    case OverflowRole:
        return c && c->overflow;
    case BorderSidesRole:
        return c ? c->borderSides : 0;
    case BorderColorRole:
        return c && c->borderColor.isValid() ? QVariant(c->borderColor) : QVariant();
    // Unlike BackgroundRole this has no fallback, so a caller can tell a cell's own colour from
    // the grid's default.
    case OwnBackColorRole:
        return c && c->back.isValid() ? QVariant(c->back) : QVariant();
    case CalendarButtonRole:
        return EditKindAt(index.column() + 1, index.row() + 1) == EditKind::Date
               && !IsLocked(index.column() + 1, index.row() + 1);
    default:
        return {};
    }
}

// The way in for edits made through a view: it respects locks and passes the text to UserEdit,
// whereas SetText writes without asking about either.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    int col = index.column() + 1, row = index.row() + 1;
    if (IsLocked(col, row))
        return false;
    return UserEdit(col, row, value.toString());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!IsLocked(index.column() + 1, index.row() + 1))
        f |= Qt::ItemIsEditable;
    return f;
}

QString GridModel::CornerText() const
{
    const Cell* c = headersBlank_ ? nullptr : find(0, 0);
    return c ? lineBreaks(c->text) : QString();
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // The other coordinate stays 0, which is where the headers are stored: horizontal section 2 is
    // column 3, row 0.
    int col = o == Qt::Horizontal ? section + 1 : 0;
    int row = o == Qt::Vertical ? section + 1 : 0;
    if (role == Qt::DisplayRole) {
        if (headersBlank_)
            return QString();
        if (virtual_ && row > 0)
            EnsureRow(row);
        const Cell* c = find(col, row);
        if (c && !c->text.isEmpty())
            return lineBreaks(c->text);
        // Default headers: the row number, and A, B, ... for the columns.
        if (row > 0)
            return QString::number(row);
        QString name;
        // Letters count from 1 with no zero, hence the n - 1: column 26 is Z, and column 28 gives
        // B, then n = 1 gives A, so AB.
        for (int n = col; n > 0; n = (n - 1) / 26)
            name.prepend(QChar(u'A' + (n - 1) % 26));
        return name;
    }
    // A look that the header cell does not set returns nothing, which leaves it to the header
    // view; the grid's defaults are not applied here.
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole || role == Qt::FontRole) {
        const Cell* c = find(col, row);
        if (!c)
            return {};
        if (role == Qt::ForegroundRole && c->fore.isValid()) return c->fore;
        if (role == Qt::BackgroundRole && c->back.isValid()) return c->back;
        if (role == Qt::FontRole && c->font) return *c->font;
    }
    return {};
}

// ---- state ----------------------------------------------------------------------------------

QByteArray GridModel::SaveState(const QFont* shownOver) const
{
    // Attributes a font leaves open are filled in from the font it is shown over, so the saved
    // string describes the font as seen. Without one the font is written as it is.
    auto shown = [shownOver](const QFont& f) { return shownOver ? f.resolve(*shownOver) : f; };
    LeWriter w;
    binio::putMagic(w, kMagic, kVersion);
    w.u32(uint32_t(maxRows_));
    w.u32(uint32_t(maxCols_));
    putColor(w, defaultBack_);
    binio::putString(w, shown(defaultFont_).toString());
    w.u8(allLocked_ ? 1 : 0);
    // Sorting by column, then row, makes the bytes independent of the order in which the cells
    // were created. Rows in the virtual buffer are not part of the state.
    std::vector<quint64> keys = cells_.keys();
    std::sort(keys.begin(), keys.end());
    w.u32(uint32_t(keys.size()));
    for (quint64 k : keys) {
        const Cell& c = *cells_.find(k);
        w.u32(uint32_t(k >> 32));
        w.u32(uint32_t(k));
        binio::putString(w, c.text);
        putColor(w, c.fore);
        putColor(w, c.back);
        binio::putString(w, c.font ? shown(*c.font).toString() : QString());
        w.i32(c.align);
        w.i32(c.locked);
        w.i32(c.type);
        // Bit 1 is wrap and bit 2 overflow; RestoreState refuses a byte with others set.
        w.u8(uint8_t((c.wrap ? 1 : 0) | (c.overflow ? 2 : 0)));
        w.i32(c.borderSides);
        putColor(w, c.borderColor);
    }
    w.u8(headersBlank_ ? 1 : 0);
    return binio::toBytes(w);
}

// Reads everything into locals and touches the model only after the last check, so a false return
// leaves the grid as it was. The order of reads has to match SaveState field by field.
bool GridModel::RestoreState(const QByteArray& data)
{
    CellTable cells;
    int rows, cols;
    QColor back;
    QFont font;
    bool locked;
    bool blank = false;
    try {
        LeReader r(binio::span(data));
        const auto magic = r.bytes(4);
        if (!std::equal(magic.begin(), magic.end(), kMagic))
            return false;
        const uint32_t version = r.u32();
        if (version != 1 && version != kVersion)
            return false;
        uint32_t ur = r.u32(), uc = r.u32();
        if (ur > uint32_t(kMaxExtent) || uc > uint32_t(kMaxExtent))
            return false;
        rows = int(ur);
        cols = int(uc);
        back = getColor(r);
        QString f = binio::getString(r);
        if (!f.isEmpty() && !font.fromString(f))
            return false;
        locked = r.u8() != 0;
        uint32_t n = r.u32();
        // Each cell takes at least the 8 bytes of its column and row, so with 80 bytes left a
        // count above 10 cannot be true and is refused before the loop.
        if (n > r.remaining() / 8)
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t c = r.u32(), rw = r.u32();
            // Column and row may be 0, for headers, and may equal the limits, since cells count
            // from 1. A position given twice is refused.
            if (c > uc || rw > ur || cells.contains(key(int(c), int(rw))))
                return false;
            Cell cell;
            cell.text = binio::getString(r);
            cell.fore = getColor(r);
            cell.back = getColor(r);
            QString cf = binio::getString(r);
            if (!cf.isEmpty()) {
                QFont ff;
                if (!ff.fromString(cf))
                    return false;
                cell.font = ff;
            }
            cell.align = r.i32();
            cell.locked = r.i32();
            if (cell.locked < -1 || cell.locked > 1)
                return false;
            // Version 1 has none of these fields; its cells keep the defaults of a new Cell.
            if (version >= 2) {
                cell.type = r.i32();
                const uint8_t flags = r.u8();
                cell.wrap = flags & 1;
                cell.overflow = flags & 2;
                cell.borderSides = r.i32();
                cell.borderColor = getColor(r);
                if (cell.type < 0 || cell.type > int(CellType::CheckBox) || (flags & ~3)
                    || cell.borderSides < 0 || cell.borderSides > BorderOutline)
                    return false;
            }
            cells.insert(key(int(c), int(rw)), cell);
        }
        if (version >= 2) {
            const uint8_t b = r.u8();
            if (b > 1)
                return false;
            blank = b == 1;
        }
        // Bytes left over mean that the data is not what SaveState writes, so they count as a
        // failure too.
        if (r.remaining() != 0)
            return false;
    } catch (const ShortRead&) {
        return false;
    }
    if (!batching_) beginResetModel();
    cells_ = std::move(cells);
    maxRows_ = rows;
    maxCols_ = cols;
    defaultBack_ = back;
    defaultFont_ = font;
    allLocked_ = locked;
    headersBlank_ = blank;
    // The buffered rows were sized for the former column count and belong to the former grid.
    vrows_.clear();
    if (!batching_) endResetModel();
    return true;
}

} // namespace platform
