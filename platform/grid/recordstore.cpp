/*
 * Holds a grid of alarm and value columns in packed form: 16 bits for an alarm cell, three 16-bit
 * words for a value cell, with rows and columns counted from 1. Text that fits no packed form goes
 * elsewhere: value texts into a shared pool, alarm texts into a side table keyed by column and
 * row. Single writes pass through storeValue or storeAlarm and block writes fill a column
 * directly, and both then report to the cached last row and column, which are recounted on the
 * next query once marked dirty. Serialize writes the packed columns as they lie, and Deserialize
 * checks every cell before it replaces the store. RecordPaste gathers records into blocks, or
 * takes whole columns, and finish() must be called to write what is still buffered.
 */
#include "platform/grid/recordstore.h"

#include "platform/bytepieces.h"
#include "platform/files.h"
#include "platform/grid/binio.h"
#include "platform/le.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace platform {

namespace vt = valuetext;
using binio::getString;
using binio::putString;

namespace {
// Flags of a Decimal cell: minus sign, separator present, separator is a comma. The kind sits in
// bits 0 to 3, the digit count in bits 8 to 11, the digits after the separator in bits 12 to 15,
// and the digits as one number from bit 16. "-12,5" has all three flags, count 3, fraction 1 and
// number 125. The number is held to 32 bits so that the cell fits 48.
constexpr uint64_t kDecSign = 1u << 4, kDecDot = 1u << 5, kDecComma = 1u << 6;
constexpr uint16_t kAlarmOverflow = alarmcell::kText; // the text sits in the side table
constexpr char kMagic[4] = {'T', 'V', 'R', 'S'};
// A file with another version number is refused whole, so a change to the cell bits or to the
// order of fields in Serialize needs a new number.
constexpr uint32_t kVersion = 1;

// Powers of ten that a double holds exactly: a table, not a pow call a value.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// validValueBits passes a digit count of 1 to 15, which the table answers; pow serves only
// exponents outside it.
double pow10i(int e) { return e >= 0 && e <= 22 ? kPow10[e] : std::pow(10.0, e); }

// m * 10^e as the nearest double, as reading the exact decimal text would give.
bool exactScaled(double m, int e, double& out)
{
    // 10^22 is the largest power of ten that a double holds exactly. With an exact m, one
    // multiplication or division rounds only once, which gives the nearest double.
    if (e >= 0 && e <= 22) { out = m * kPow10[e]; return true; }
    // Dividing by 10 is not the same as multiplying by 0.1, which is itself already rounded. For m
    // = 125 and e = -1 this gives 125 / 10 = 12.5.
    if (e < 0 && e >= -22) { out = m / kPow10[-e]; return true; }
    return false;
}

// Deserialize runs this on each value cell, because the other methods use the bits without looking
// again: valueText indexes the pool with them, and a cell counts as empty only when all its bits
// are zero. An unknown kind is refused.
bool validValueBits(uint64_t b, size_t poolSize)
{
    switch (RecordCell::Kind(b & 15)) {
    case RecordCell::Empty: return b == 0;
    case RecordCell::Status: return (b >> 8) < vt::kStatusCount && (b & 0xF0) == 0;
    case RecordCell::SampleWord: return (b >> 40) == 0 && (b & 0xF0) == 0;
    case RecordCell::SampleCode: {
        int32_t code = int16_t(uint16_t(b >> 8));
        int dec = int(b >> 24 & 0xFF);
        return (b >> 32) == 0 && (b & 0xF0) == 0 && code >= -32760 && code <= 32760 && dec <= 4;
    }
    case RecordCell::Float: return (b >> 40) == 0 && (b & 0xF0) == 0;
    case RecordCell::Decimal: {
        // The fraction cannot be longer than the digits, and without a separator there may be
        // neither a fraction nor a comma flag. Bit 7 is unused and must be zero.
        int d = int(b >> 8 & 15), f = int(b >> 12 & 15);
        uint64_t m = b >> 16;
        bool dot = b & kDecDot;
        if (d < 1 || f > d || (!dot && (f != 0 || (b & kDecComma))) || (b & 0x80))
            return false;
        // The number must fit its digit count. With d = 2 and m = 125, valueText would print three
        // digits and put the separator in the wrong place.
        return double(m) < pow10i(d);
    }
    case RecordCell::Pooled: return (b >> 40) == 0 && (b & 0xF0) == 0 && (b >> 8) < poolSize;
    }
    return false;
}

// A code is four groups of four bits, the first digit in the top one: 0 ends the text and 1 to 10
// stand for the digits 0 to 9. After the end every group must be 0, so 0x2300 ("12") passes and
// 0x2030 does not, since toText would lose its last digit.
bool validAlarmBits(uint16_t a)
{
    if (a == kAlarmOverflow)
        return true;
    bool ended = false;
    for (int s = 12; s >= 0; s -= 4) {
        int n = a >> s & 15;
        if (n > 10 || (ended && n != 0))
            return false;
        ended = ended || n == 0;
    }
    return true;
}

// validAlarmBits(a) && a != kAlarmOverflow for every code, a bit each, for block writes.
bool plainAlarmBits(uint16_t a)
{
    // Built on the first call, one bit for each of the 65536 codes: the upper ten bits of a code
    // choose the word, the lower six the bit. The language runs the initialiser of a local static
    // once even when several threads arrive together, as they can from WriteColumnPairs.
    static const std::vector<uint64_t> plain = [] {
        std::vector<uint64_t> t(65536 / 64, 0);
        for (uint32_t c = 0; c < 65536; ++c)
            if (validAlarmBits(uint16_t(c)) && c != kAlarmOverflow)
                t[c >> 6] |= uint64_t(1) << (c & 63);
        return t;
    }();
    return plain[a >> 6] >> (a & 63) & 1;
}

} // namespace

// ---- cells ----------------------------------------------------------------------------------

RecordCell RecordCell::sampleWord(uint16_t word, int decimals)
{
    // The decimals may be negative. Going through 16 bits keeps the sign's ones inside bits 24 to
    // 39, so -1 is stored as 0xFFFF there and nothing reaches bit 40, which validValueBits wants
    // clear.
    return RecordCell(SampleWord | uint64_t(word) << 8 | uint64_t(uint16_t(int16_t(decimals))) << 24);
}

// A code that stands for a status becomes a Status cell, and its decimals are then not looked at.
// For any other code, decimals outside 0 to 4 throw, which keeps the cell within what
// validValueBits accepts on load.
RecordCell RecordCell::sampleCodeChecked(int32_t code, int decimals)
{
    int st = vt::sampleCodeStatus(code);
    if (st >= 0)
        return status(vt::Status(st));
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("decimals outside 0..4");
    return RecordCell(SampleCode | uint64_t(uint16_t(int16_t(code))) << 8 | uint64_t(decimals) << 24);
}

RecordCell RecordCell::floatSample(float v)
{
    uint32_t b;
    // The float's 32 bits are kept untouched, so valueText gets back exactly the value that was
    // given.
    std::memcpy(&b, &v, 4);
    return RecordCell(Float | uint64_t(b) << 8);
}

// Each digit is stored plus one, so that "0" (0x1000) differs from an empty cell (0). "12" becomes
// 0x2300. More than four characters, or one that is not a digit from 0 to 9, gives false and
// leaves `code` unset; storeText then keeps the text in the side table.
bool alarmcell::fromText(QStringView text, uint16_t& code)
{
    if (text.size() > 4)
        return false;
    uint16_t c = 0;
    int shift = 12;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
        c |= uint16_t((ch.unicode() - '0' + 1) << shift);
        shift -= 4;
    }
    code = c;
    return true;
}

// Reads the groups from the top and stops at the first that is no digit: 0x2300 gives "12", 0x1000
// gives "0" and 0 gives an empty text.
QString alarmcell::toText(uint16_t code)
{
    QString t;
    for (int s = 12; s >= 0; s -= 4) {
        int n = code >> s & 15;
        if (n == 0 || n > 10)
            break;
        t += QChar(u'0' + (n - 1));
    }
    return t;
}

// ---- store ----------------------------------------------------------------------------------

RecordStore::RecordStore() { Reset(); }

// Also run by the constructor. The separator sep_ is not touched here, so it outlives a reset.
void RecordStore::Reset()
{
    cols_.clear();
    cols_.shrink_to_fit();
    pool_.clear();
    poolIndex_.clear();
    alarmText_.clear();
    maxRows_ = kDefaultRows;
    maxCols_ = kDefaultCols;
    cols_.resize(size_t(maxCols_));
    reserveHint_ = 0;
    lastRow_ = lastCol_ = 0;
    dirty_ = false;
}

// Raising the extent allocates nothing, because a column stores rows only as far as they are
// written. Lowering it drops the cells below for good. A count out of range changes nothing.
bool RecordStore::SetMaxRows(int n)
{
    if (n < 0 || n > kMaxRows)
        return false;
    if (n < maxRows_)
        truncateRows(n);
    maxRows_ = n;
    return true;
}

bool RecordStore::SetMaxCols(int n)
{
    if (n < 0 || n > kMaxCols)
        return false;
    if (n < maxCols_) {
        // The upper half of a key is the column, the lower half the row. Texts of dropped columns
        // must go with them: Serialize writes every text in the table, and Deserialize refuses a
        // text without its cell. One left behind would also keep block alarm writes on their slow
        // path.
        for (auto it = alarmText_.begin(); it != alarmText_.end();)
            it = int(it.key() >> 32) > n ? alarmText_.erase(it) : std::next(it);
        dirty_ = true;
    }
    cols_.resize(size_t(n));
    maxCols_ = n;
    return true;
}

// Only ever enlarges. Both limits are checked before either extent changes, so a refused call
// leaves the store as it was.
bool RecordStore::GrowTo(int rows, int cols)
{
    if (rows < 0 || rows > kMaxRows || cols < 0 || cols > kMaxCols)
        return false;
    if (rows > maxRows_)
        maxRows_ = rows;
    if (cols > maxCols_)
        SetMaxCols(cols);
    return true;
}

void RecordStore::truncateRows(int n)
{
    // A column with no more than n stored rows is left alone. The dropped rows may have held the
    // last used cell, hence the dirty mark at the end.
    for (Column& c : cols_) {
        if (c.alarm.size() > size_t(n)) { c.alarm.resize(size_t(n)); c.alarm.shrink_to_fit(); }
        if (c.value.size() > size_t(n)) { c.value.resize(size_t(n)); c.value.shrink_to_fit(); }
    }
    for (auto it = alarmText_.begin(); it != alarmText_.end();)
        it = int(uint32_t(it.key())) > n ? alarmText_.erase(it) : std::next(it);
    dirty_ = true;
}

// Makes the column cover `row`; the added cells are zero, which reads as empty. With room for 1024
// cells, row 1025 asks for 1536, or more if reserveHint_ says so, cut to maxRows_. Callers pass
// rows inside the extent.
template <class V> void RecordStore::grow(V& v, int row)
{
    size_t need = size_t(row);
    if (v.size() >= need)
        return;
    if (v.capacity() < need) {
        // Geometric growth, but never past the extent, so a finished load wastes nothing.
        size_t cap = std::max({need, v.capacity() + v.capacity() / 2, size_t(1024), size_t(reserveHint_)});
        v.reserve(std::min(cap, size_t(maxRows_)));
    }
    v.resize(need);
}

// Keeps the last row and column current without a scan where it can. Emptying a cell can lower
// them only on the last row or in the last column: with last row 10 and last column 4, emptying
// column 2, row 5 changes nothing, while column 2, row 10 forces a recount.
void RecordStore::noteWrite(int col, int row, bool empty)
{
    if (empty) {
        if (row == lastRow_ || col == lastCol_)
            dirty_ = true;
        return;
    }
    if (dirty_)
        return; // recounted on the next query
    lastRow_ = std::max(lastRow_, row);
    lastCol_ = std::max(lastCol_, col);
}

// Runs from the const count queries and writes the cached counts, so a first query after a change
// is not a pure read.
void RecordStore::recount() const
{
    int lr = 0, lc = 0;
    for (size_t i = 0; i < cols_.size(); ++i) {
        const Column& c = cols_[i];
        int last = 0;
        for (size_t r = c.alarm.size(); r > 0; --r)
            if (c.alarm[r - 1]) { last = int(r); break; }
        // Only rows below the column's last alarm can raise the result, so the search stops there.
        // Columns are visited in rising order, so the last one with data sets the column count.
        for (size_t r = c.value.size(); r > 0 && size_t(last) < r; --r)
            if (unpack(c.value[r - 1])) { last = std::max(last, int(r)); break; }
        if (last) {
            lr = std::max(lr, last);
            lc = int(i) + 1;
        }
    }
    lastRow_ = lr;
    lastCol_ = lc;
    dirty_ = false;
}

int RecordStore::DataRowCnt() const
{
    if (dirty_)
        recount();
    return lastRow_;
}

int RecordStore::DataColCnt() const
{
    if (dirty_)
        recount();
    return lastCol_;
}

void RecordStore::storeValue(int col, int row, uint64_t bits)
{
    auto& v = cols_[size_t(col - 1)].value;
    // An empty cell past the stored rows already reads as empty, so the column is not lengthened
    // for it.
    if (bits == 0 && v.size() < size_t(row)) {
        noteWrite(col, row, true);
        return;
    }
    grow(v, row);
    v[size_t(row - 1)] = pack(bits);
    noteWrite(col, row, bits == 0);
}

void RecordStore::storeAlarm(int col, int row, uint16_t code)
{
    auto& a = cols_[size_t(col - 1)].alarm;
    // The old text goes while the cell still shows that it has one. Once the code is overwritten
    // nothing would lead to that text, and a saved file with it would not load.
    if (a.size() >= size_t(row) && a[size_t(row - 1)] == kAlarmOverflow)
        alarmText_.remove(key(col, row));
    if (code == 0 && a.size() < size_t(row)) {
        noteWrite(col, row, true);
        return;
    }
    grow(a, row);
    a[size_t(row - 1)] = code;
    noteWrite(col, row, code == 0);
}

// Turns a text into the smallest form that gives the same text back: empty, a status word, a
// Decimal cell, else the pool. Leading zeros survive through the digit count ("007" has count 3
// and number 7), and so do ".5" and "5.". "+5", a lone "-" and "4294967296" go to the pool.
uint64_t RecordStore::encodeValueText(QStringView t)
{
    if (t.isEmpty())
        return 0;
    int st = vt::statusOf(t);
    if (st >= 0)
        return RecordCell::status(vt::Status(st)).bits();
    // A plain decimal text: sign, up to 15 digits with one '.' or ',', digits fitting 32 bits.
    qsizetype i = 0;
    uint64_t flags = 0, m = 0;
    int d = 0, f = 0;
    bool plain = true;
    if (t[0] == u'-') { flags |= kDecSign; ++i; }
    for (; i < t.size() && plain; ++i) {
        QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            m = m * 10 + uint64_t(c.unicode() - '0');
            ++d;
            if (flags & kDecDot)
                ++f;
            // Checked after every digit, so m never gets near the end of its 64 bits and the digit
            // count fits its four.
            plain = d <= 15 && m <= 0xFFFFFFFFull;
        } else if ((c == u'.' || c == u',') && !(flags & kDecDot)) {
            flags |= kDecDot | (c == u',' ? kDecComma : 0);
        } else {
            plain = false;
        }
    }
    if (plain && d > 0)
        return RecordCell::Decimal | flags | uint64_t(d) << 8 | uint64_t(f) << 12 | m << 16;
    QString s = t.toString();
    auto it = poolIndex_.constFind(s);
    uint32_t idx;
    if (it != poolIndex_.cend()) {
        idx = *it;
    } else {
        // The cell keeps the text's position in the pool, so entries cannot be removed or
        // reordered while cells refer to them. Overwriting a cell leaves its text in the pool, and
        // an equal text written later uses it again.
        idx = uint32_t(pool_.size());
        pool_.push_back(s);
        poolIndex_.insert(s, idx);
    }
    return RecordCell::Pooled | uint64_t(idx) << 8;
}

QString RecordStore::valueText(uint64_t b) const
{
    switch (RecordCell::Kind(b & 15)) {
    case RecordCell::Empty: return {};
    case RecordCell::Status: return vt::statusWord(vt::Status(b >> 8));
    case RecordCell::SampleWord: return vt::decodeSampleWord(uint16_t(b >> 8), int16_t(uint16_t(b >> 24)), sep_);
    case RecordCell::SampleCode: return vt::formatSampleCode(int16_t(uint16_t(b >> 8)), int(b >> 24 & 0xFF), sep_);
    case RecordCell::Float: {
        uint32_t u = uint32_t(b >> 8);
        float v;
        std::memcpy(&v, &u, 4);
        return vt::floatStatusText(v, sep_);
    }
    case RecordCell::Decimal: {
        int d = int(b >> 8 & 15), f = int(b >> 12 & 15);
        // The inverse of encodeValueText. For "-12,5" the digits are "125", the comma goes in at 3
        // - 1 = 2, and the sign comes last because it would shift that position. Padding to d
        // restores leading zeros.
        QString digits = QString::number(b >> 16).rightJustified(d, u'0');
        if (b & kDecDot)
            digits.insert(d - f, (b & kDecComma) ? u',' : u'.');
        if (b & kDecSign)
            digits.prepend(u'-');
        return digits;
    }
    // The index refers to this store's own pool, so a Pooled cell has no meaning in another store.
    case RecordCell::Pooled: return pool_[size_t(b >> 8)];
    }
    return {};
}

uint64_t RecordStore::valueBits(int col, int row) const
{
    const auto& v = cols_[size_t(col - 1)].value;
    return size_t(row) <= v.size() ? unpack(v[size_t(row - 1)]) : 0;
}

RecordCell RecordStore::ValueCell(int col, int row) const
{
    if (!inside(col, row) || isAlarmCol(col))
        return RecordCell::empty();
    return RecordCell::fromBits(valueBits(col, row));
}

uint16_t RecordStore::alarmBits(int col, int row) const
{
    const auto& a = cols_[size_t(col - 1)].alarm;
    return size_t(row) <= a.size() ? a[size_t(row - 1)] : 0;
}

bool RecordStore::GetText(int col, int row, QString& text) const
{
    // Cleared before the checks, so a caller that reuses one string, as GetClip does, never sees
    // the previous cell's text. Row 0 and column 0 count as valid but empty; outside the extents
    // the result is false.
    text.clear();
    if (col < 0 || row < 0 || col > maxCols_ || row > maxRows_)
        return false;
    if (col == 0 || row == 0)
        return true;
    if (isAlarmCol(col)) {
        uint16_t a = alarmBits(col, row);
        text = a == kAlarmOverflow ? alarmText_.value(key(col, row)) : alarmcell::toText(a);
    } else {
        text = valueText(valueBits(col, row));
    }
    return true;
}

QString RecordStore::text(int col, int row) const
{
    QString t;
    GetText(col, row, t);
    return t;
}

void RecordStore::storeText(int col, int row, QStringView text)
{
    if (isAlarmCol(col)) {
        uint16_t code;
        if (alarmcell::fromText(text, code)) {
            storeAlarm(col, row, code);
        } else {
            // The code is stored before the text. In the other order, a cell that already held a
            // text would have the new one removed by storeAlarm.
            storeAlarm(col, row, kAlarmOverflow);
            alarmText_.insert(key(col, row), text.toString());
        }
    } else {
        storeValue(col, row, encodeValueText(text));
    }
}

bool RecordStore::SetText(int col, int row, QStringView text)
{
    if (!inside(col, row))
        return false;
    storeText(col, row, text);
    return true;
}

bool RecordStore::SetValue(int col, int row, RecordCell cell)
{
    if (!inside(col, row))
        return false;
    // An alarm column takes the cell by its text: a Decimal cell "12" arrives as the code 0x2300,
    // and a text that is no alarm code goes to the side table.
    if (isAlarmCol(col))
        storeText(col, row, valueText(cell.bits()));
    else
        storeValue(col, row, cell.bits());
    return true;
}

bool RecordStore::SetAlarm(int col, int row, uint16_t code)
{
    // The overflow code is refused because it would promise a text that this call does not have.
    // In a value column the digits are stored as a text instead, so 0x2300 becomes the number 12.
    if (!inside(col, row) || !validAlarmBits(code) || code == kAlarmOverflow)
        return false;
    if (isAlarmCol(col))
        storeAlarm(col, row, code);
    else
        storeValue(col, row, encodeValueText(alarmcell::toText(code)));
    return true;
}

// The number of a value cell without its text: 1 a number, 0 none, -1 only the text can tell.
static int fastNumber(uint64_t b, double& value)
{
    switch (RecordCell::Kind(b & 15)) {
    case RecordCell::Empty:
    case RecordCell::Status: return 0;
    case RecordCell::SampleWord: {
        uint16_t w = uint16_t(b >> 8);
        // Bits 5 to 14 are the mantissa, bit 4 the exponent's sign and bits 0 to 3 its size;
        // mantissas from 1017 up give no number. The word 0x0FB1 has mantissa 125 and exponent -1:
        // 12.5 with 0 decimals, 1.25 with 1.
        int m = (w >> 5) & 1023;
        if (m >= 1017)
            return 0;
        int e = ((w & 0x10) ? -(w & 15) : (w & 15)) - int16_t(uint16_t(b >> 24));
        return exactScaled(m, e, value) ? 1 : -1;
    }
    case RecordCell::SampleCode:
        return exactScaled(int16_t(uint16_t(b >> 8)), -int(b >> 24 & 0xFF), value) ? 1 : 0;
    case RecordCell::Decimal: {
        // A comma text reads as the locale's reader reads it, so it takes the text path.
        if ((b & kDecComma) || !exactScaled(double(b >> 16), -int(b >> 12 & 15), value))
            return -1;
        if (b & kDecSign)
            value = -value;
        return 1;
    }
    // Float and Pooled cells are read through their text, so the number agrees with what the cell
    // shows.
    default: return -1;
    }
}

// Checks the whole block before it writes a cell: unless every code is plain, the column is an
// alarm column and no alarm texts exist, nothing is written and the caller goes cell by cell. A
// stored text has to be removed when its cell is overwritten, which only storeAlarm does. The
// counts are left to noteBlock, so that several columns can be written at the same time.
RecordStore::BlockWrite RecordStore::writeAlarmCells(int col, int firstRow, int n, const uint16_t* src, size_t stride)
{
    if (n <= 0 || col < 1 || col > maxCols_)
        return {};
    // Rows inside the extents only.
    const int skip = std::max(0, 1 - firstRow);
    // With firstRow = -1 and n = 5, two source cells are skipped and rows 1 to 3 take source cells
    // 2 to 4.
    const int last = std::min(firstRow + n - 1, maxRows_);
    if (firstRow + skip > last)
        return {};
    bool plain = isAlarmCol(col) && alarmText_.isEmpty();
    BlockWrite w;
    for (int r = firstRow + skip; r <= last && plain; ++r) {
        const uint16_t c = src[size_t(r - firstRow) * stride];
        plain = plainAlarmBits(c);
        if (c)
            w.lastSet = r; // last row with a non-empty code
        else
            w.anyEmpty = true;
    }
    if (!plain)
        return {false, 0, false};
    auto& a = cols_[size_t(col - 1)].alarm;
    if (w.lastSet)
        grow(a, w.lastSet);
    // Empty cells past the stored rows stay unstored, as single writes leave them.
    const int stored = std::min(last, int(a.size()));
    // Empty codes inside the stored rows are written too, since they must clear what was there. An
    // all-empty block for rows 8 to 12 of a column storing 10 rows clears 8 to 10 and stores
    // nothing for 11 and 12.
    for (int r = firstRow + skip; r <= stored; ++r)
        a[size_t(r - 1)] = src[size_t(r - firstRow) * stride];
    return w;
}

RecordStore::BlockWrite RecordStore::writeValueCells(int col, int firstRow, int n, const RecordCell* src, size_t stride)
{
    if (n <= 0 || col < 1 || col > maxCols_)
        return {};
    const int skip = std::max(0, 1 - firstRow);
    const int last = std::min(firstRow + n - 1, maxRows_);
    if (firstRow + skip > last)
        return {};
    // An alarm column needs each cell turned into text first, which SetValue does. In a value
    // column any cell can go in as it is, so no check of its content comes first.
    if (isAlarmCol(col))
        return {false, 0, false};
    BlockWrite w;
    for (int r = firstRow + skip; r <= last; ++r) {
        if (src[size_t(r - firstRow) * stride].bits())
            w.lastSet = r;
        else
            w.anyEmpty = true;
    }
    auto& v = cols_[size_t(col - 1)].value;
    if (w.lastSet)
        grow(v, w.lastSet);
    const int stored = std::min(last, int(v.size()));
    for (int r = firstRow + skip; r <= stored; ++r)
        v[size_t(r - 1)] = pack(src[size_t(r - firstRow) * stride].bits());
    return w;
}

void RecordStore::noteBlock(int col, const BlockWrite& w)
{
    // Any empty cell in the block forces a recount, without asking whether it touched the last row
    // or column. The highest filled row is enough for the rest, as it alone can raise the counts.
    if (w.anyEmpty)
        dirty_ = true;
    if (w.lastSet)
        noteWrite(col, w.lastSet, false);
}

void RecordStore::WriteAlarms(int col, int firstRow, int n, const uint16_t* src, size_t stride)
{
    const BlockWrite w = writeAlarmCells(col, firstRow, n, src, stride);
    if (w.written) {
        noteBlock(col, w);
        return;
    }
    // Cell by cell, a code that SetAlarm refuses leaves its cell as it was while the others are
    // still written.
    for (int r = std::max(firstRow, 1), last = std::min(firstRow + n - 1, maxRows_); r <= last; ++r)
        SetAlarm(col, r, src[size_t(r - firstRow) * stride]);
}

void RecordStore::WriteValues(int col, int firstRow, int n, const RecordCell* src, size_t stride)
{
    const BlockWrite w = writeValueCells(col, firstRow, n, src, stride);
    if (w.written) {
        noteBlock(col, w);
        return;
    }
    for (int r = std::max(firstRow, 1), last = std::min(firstRow + n - 1, maxRows_); r <= last; ++r)
        SetValue(col, r, src[size_t(r - firstRow) * stride]);
}

void RecordStore::WriteColumnPairs(int firstCol, int pairs, int firstRow, int n, const uint16_t* const* alarms,
                                   const RecordCell* const* values, const Parallel& parallel)
{
    if (pairs <= 0)
        return;
    // Each pair's columns are its own: their cells are written apart; the counts, and every
    // cell-by-cell write, in order afterwards.
    std::vector<BlockWrite> a(static_cast<size_t>(pairs)), v(static_cast<size_t>(pairs));
    // Touches only its own two columns and its own two result slots. The side table is read but
    // not changed, and cols_ keeps its size, so pairs do not meet when they run on several
    // threads.
    auto pair = [&](int k) {
        const int col = firstCol + 2 * k;
        a[size_t(k)] = writeAlarmCells(col, firstRow, n, alarms[k], 1);
        v[size_t(k)] = writeValueCells(col + 1, firstRow, n, values[k], 1);
    };
    // `parallel` must have finished every pair before it returns, because the results are read
    // directly after.
    if (parallel)
        parallel(pairs, pair);
    else
        for (int k = 0; k < pairs; ++k)
            pair(k);
    for (int k = 0; k < pairs; ++k) {
        const int col = firstCol + 2 * k;
        if (a[size_t(k)].written)
            noteBlock(col, a[size_t(k)]);
        else
            WriteAlarms(col, firstRow, n, alarms[k], 1);
        if (v[size_t(k)].written)
            noteBlock(col + 1, v[size_t(k)]);
        else
            WriteValues(col + 1, firstRow, n, values[k], 1);
    }
}

// Collects a column pair outside any store, with the same figures a block write gathers: last
// filled row and whether any cell is empty. Rows count on across calls, so 3 rows and then 2 give
// rows 4 and 5 to the second call. One code that is not plain marks the pair for good, and
// AdoptColumnPairs then refuses it.
void RecordStore::PackedPair::append(const uint16_t* alarms, const RecordCell* values, int n)
{
    if (n <= 0)
        return;
    alarm_.insert(alarm_.end(), alarms, alarms + n);
    const size_t at = value_.size();
    value_.resize(at + size_t(n));
    std::array<uint16_t, 3>* out = value_.data() + at;
    bool plain = plain_;
    for (int k = 0; k < n; ++k) {
        const uint16_t a = alarms[k];
        const uint64_t b = values[k].bits();
        const int row = rows_ + k + 1;
        if (a)
            alarmLast_ = row;
        else
            alarmEmpty_ = true;
        plain = plain && plainAlarmBits(a);
        if (b)
            valueLast_ = row;
        else
            valueEmpty_ = true;
        out[k] = pack(b);
    }
    plain_ = plain;
    rows_ += n;
}

// `first` counts from 0 and nothing is checked: the caller keeps first + n within the rows
// appended.
void RecordStore::PackedPair::read(int first, int n, uint16_t* alarms, RecordCell* values) const
{
    for (int k = 0; k < n; ++k) {
        alarms[k] = alarm_[size_t(first + k)];
        values[k] = RecordCell::fromBits(unpack(value_[size_t(first + k)]));
    }
}

void RecordStore::PackedPair::ReadAlarmCodes(int first, int n, uint16_t* out) const
{
    for (int k = 0; k < n; ++k) {
        // Rows count from 0 here, unlike the store's own ReadAlarmCodes, which counts from 1.
        const int row = first + k;
        out[k] = row >= 0 && row < rows_ ? alarm_[size_t(row)] : alarmcell::kEmpty;
    }
}

bool RecordStore::PackedPair::ReadNumbers(int first, int n, double* out, double none) const
{
    for (int k = 0; k < n; ++k) {
        const int row = first + k;
        if (row < 0 || row >= rows_) {
            out[k] = none;
            continue;
        }
        const int r = fastNumber(unpack(value_[size_t(row)]), out[k]);
        // The pair has neither pool nor separator, so a cell that needs its text ends the call.
        // `out` is then only partly filled and must not be used.
        if (r < 0)
            return false;
        if (r == 0)
            out[k] = none;
    }
    return true;
}

bool RecordStore::AdoptColumnPairs(int firstCol, std::vector<PackedPair>& pairs)
{
    // All conditions are tested before anything moves, so a refusal leaves both the store and the
    // pairs unchanged and the caller can still write them another way. The sum is done in 64 bits
    // so that a large number of pairs cannot overflow it; firstCol 1 with 3 pairs ends at column
    // 6.
    if (pairs.empty() || !isAlarmCol(firstCol) || firstCol < 1 ||
        int64_t(firstCol) + 2 * int64_t(pairs.size()) - 1 > maxCols_ || !alarmText_.isEmpty())
        return false;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const PackedPair& p = pairs[k];
        const size_t col = size_t(firstCol) + 2 * k;
        // Here `col` is the alarm column counted from 1, so index col - 1 is that column and index
        // col the value column after it. Both must hold no rows yet, since their contents are
        // replaced rather than merged.
        if (p.rows_ <= 0 || p.rows_ > maxRows_ || !p.plain_ || p.rows_ != pairs[0].rows_ ||
            !cols_[col - 1].alarm.empty() || !cols_[col].value.empty())
            return false;
    }
    // What the block writes of the same cells leave: each column holds its rows up to its last
    // cell that is not empty, and the counts follow in the pairs' order.
    for (size_t k = 0; k < pairs.size(); ++k) {
        PackedPair& p = pairs[k];
        const int col = firstCol + 2 * int(k);
        p.alarm_.resize(size_t(p.alarmLast_));
        p.value_.resize(size_t(p.valueLast_));
        cols_[size_t(col - 1)].alarm = std::move(p.alarm_);
        cols_[size_t(col)].value = std::move(p.value_);
        noteBlock(col, BlockWrite{true, p.alarmLast_, p.alarmEmpty_});
        noteBlock(col + 1, BlockWrite{true, p.valueLast_, p.valueEmpty_});
        // Puts the emptied pair back to its starting state, so its row count does not outlive its
        // cells.
        p = PackedPair();
    }
    return true;
}

bool RecordStore::GetNumber(int col, int row, double& value) const
{
    if (!inside(col, row))
        return false;
    if (!isAlarmCol(col)) {
        const int r = fastNumber(valueBits(col, row), value);
        // 1 and 0 are final answers; only -1 goes on to the text, as alarm columns do.
        if (r >= 0)
            return r == 1;
    }
    QString t;
    GetText(col, row, t);
    return vt::parseNumber(t, value, sep_);
}

void RecordStore::ReadNumbers(int col, int firstRow, int n, double* out, double none) const
{
    if (col < 1 || col > maxCols_ || isAlarmCol(col)) {
        for (int k = 0; k < n; ++k)
            if (!GetNumber(col, firstRow + k, out[k]))
                out[k] = none;
        return;
    }
    const auto& v = cols_[size_t(col - 1)].value;
    for (int k = 0; k < n; ++k) {
        const int row = firstRow + k;
        if (row < 1 || row > maxRows_) {
            out[k] = none;
            continue;
        }
        // Gives what GetNumber gives for each cell, but looks the column up once and makes a text
        // only for cells that need one.
        const uint64_t b = size_t(row) <= v.size() ? unpack(v[size_t(row - 1)]) : 0;
        const int r = fastNumber(b, out[k]);
        if (r == 0) {
            out[k] = none;
        } else if (r < 0) {
            double x;
            out[k] = vt::parseNumber(valueText(b), x, sep_) ? x : none;
        }
    }
}

int RecordStore::AlarmDigit(int col, int row, int level) const
{
    if (!inside(col, row) || level < 1 || level > 4)
        return 0;
    if (!isAlarmCol(col) || alarmBits(col, row) == kAlarmOverflow) {
        QString t = text(col, row);
        return level <= t.size() && t[level - 1].isDigit() ? t[level - 1].digitValue() : 0;
    }
    // Level 1 is the top group. For 0x2300, level 2 shifts by 8, finds 3 and returns 2. A missing
    // digit returns 0, just as the digit 0 does.
    int n = alarmBits(col, row) >> (16 - 4 * level) & 15;
    return n >= 1 && n <= 10 ? n - 1 : 0;
}

uint16_t RecordStore::AlarmCode(int col, int row) const
{
    return inside(col, row) && isAlarmCol(col) ? alarmBits(col, row) : alarmcell::kEmpty;
}

void RecordStore::ReadAlarmCodes(int col, int firstRow, int n, uint16_t* out) const
{
    if (n <= 0)
        return;
    std::fill(out, out + n, alarmcell::kEmpty);
    if (col < 1 || col > maxCols_ || !isAlarmCol(col))
        return;
    const auto& a = cols_[size_t(col - 1)].alarm;
    // Rows 1 .. min(MaxRows, stored) hold codes; the rest read empty.
    const int from = std::max(firstRow, 1);
    // Everything is set to empty first and only the overlap copied. With firstRow 0, n = 4 and two
    // stored rows, rows 1 and 2 land in out[1] and out[2], while out[0] and out[3] stay empty.
    const int to = std::min({firstRow + n - 1, maxRows_, int(a.size())});
    if (from <= to)
        std::copy(a.begin() + (from - 1), a.begin() + to, out + (from - firstRow));
}

// Splits the clip into rows at CR, LF or CR LF and into cells at tabs, and returns how many cells
// were written. "1\t2\r\n3" fills two cells of the first row and one of the second, which gives 3.
// A short line leaves the rest of its row unchanged, and cells outside the rectangle or the store
// are dropped.
int RecordStore::SetClip(int col1, int row1, int col2, int row2, QStringView clip)
{
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    int written = 0, row = row1;
    qsizetype pos = 0;
    while (pos <= clip.size() && row <= row2) {
        qsizetype end = pos;
        while (end < clip.size() && clip[end] != u'\r' && clip[end] != u'\n')
            ++end;
        QStringView line = clip.mid(pos, end - pos);
        // The empty rest after a final line end is no row of its own. An entirely empty clip is
        // one, and it empties the first cell.
        if (!(line.isEmpty() && end == clip.size() && pos > 0)) {
            int col = col1;
            qsizetype cpos = 0;
            while (col <= col2) {
                qsizetype tab = line.indexOf(u'\t', cpos);
                QStringView cell = line.mid(cpos, (tab < 0 ? line.size() : tab) - cpos);
                if (inside(col, row)) {
                    storeText(col, row, cell);
                    ++written;
                }
                if (tab < 0)
                    break;
                cpos = tab + 1;
                ++col;
            }
        }
        ++row;
        // CR LF is one line end; taken as two, it would put an empty row after each line.
        if (end < clip.size() && clip[end] == u'\r' && end + 1 < clip.size() && clip[end + 1] == u'\n')
            ++end;
        pos = end + 1;
    }
    return written;
}

// Rows are joined by a single CR with none at the end, a form SetClip reads back. Cells outside
// the extents come out empty but keep their tab, so the shape stays that of the rectangle asked
// for.
QString RecordStore::GetClip(int col1, int row1, int col2, int row2) const
{
    if (col1 > col2) std::swap(col1, col2);
    if (row1 > row2) std::swap(row1, row2);
    QString out, t;
    for (int r = row1; r <= row2; ++r) {
        if (r > row1)
            out += u'\r';
        for (int c = col1; c <= col2; ++c) {
            if (c > col1)
                out += u'\t';
            GetText(c, r, t);
            out += t;
        }
    }
    return out;
}

size_t RecordStore::MemoryBytes() const
{
    // Counts reserved room rather than used cells. The pool's index and the alarm side table are
    // not in the sum.
    size_t n = cols_.capacity() * sizeof(Column);
    for (const Column& c : cols_)
        n += c.alarm.capacity() * sizeof(uint16_t) + c.value.capacity() * sizeof(Cell6);
    for (const QString& s : pool_)
        n += size_t(s.capacity()) * 2 + sizeof(QString);
    return n;
}

// ---- save and load --------------------------------------------------------------------------

QByteArray RecordStore::Serialize() const
{
    // The columns are lent where they lie and copied once into an array of the exact size.
    PieceWriter pieces;
    LeWriter& w = pieces.w;
    w.data().reserve(64); // the header's fields
    binio::putMagic(w, kMagic, kVersion);
    w.u32(uint32_t(maxRows_));
    w.u32(uint32_t(maxCols_));
    w.u16(sep_.unicode());
    w.u32(uint32_t(pool_.size()));
    for (const QString& s : pool_)
        putString(w, s);
    uint32_t used = 0;
    // The reader needs the number of columns before the first one, so this test must match the one
    // that skips columns in the loop below.
    for (const Column& c : cols_)
        used += (!c.alarm.empty() || !c.value.empty()) ? 1 : 0;
    w.u32(used);
    for (size_t i = 0; i < cols_.size(); ++i) {
        const Column& c = cols_[i];
        int col = int(i) + 1;
        if (c.alarm.empty() && c.value.empty())
            continue;
        w.u32(uint32_t(col));
        if (isAlarmCol(col)) {
            w.u32(uint32_t(c.alarm.size()));
            // The columns are lent as they lie: on a little-endian host the words' own bytes.
            pieces.lend({reinterpret_cast<const uint8_t*>(c.alarm.data()), c.alarm.size() * sizeof(uint16_t)});
        } else {
            w.u32(uint32_t(c.value.size()));
            // A cell is its three words in order, the cells one after the other.
            static_assert(sizeof(Cell6) == 3 * sizeof(uint16_t) && std::endian::native == std::endian::little);
            pieces.lend({reinterpret_cast<const uint8_t*>(c.value.data()), c.value.size() * sizeof(Cell6)});
        }
    }
    w.u32(uint32_t(alarmText_.size()));
    std::vector<uint64_t> keys(alarmText_.keyBegin(), alarmText_.keyEnd());
    // Sorted by column, then row, which is the order in which Deserialize meets the overflow
    // cells. It compares them one by one and would refuse the hash's own order.
    std::sort(keys.begin(), keys.end());
    for (uint64_t k : keys) {
        w.u32(uint32_t(k >> 32));
        w.u32(uint32_t(k));
        putString(w, alarmText_.value(k));
    }
    return pieces.bytes();
}

bool RecordStore::Deserialize(const QByteArray& data, QString* error)
{
    SpanSource source(binio::span(data));
    return Deserialize(source, size_t(data.size()), error);
}

bool RecordStore::Deserialize(ByteSource& source, size_t size, QString* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return false;
    };
    // Everything is read into a separate store that replaces this one only at the very end, so a
    // failed load leaves the current contents as they were.
    RecordStore s;
    try {
        LeStreamReader r(source, size);
        if (!binio::checkMagic(r, kMagic, kVersion))
            return fail("not a record store file of this version");
        uint32_t rows = r.u32(), cols = r.u32();
        if (rows > uint32_t(kMaxRows) || cols > uint32_t(kMaxCols))
            return fail("extents out of range");
        s.maxRows_ = int(rows);
        // Sizes cols_ to the file's extent, which the column loop below relies on when it indexes
        // by column number.
        s.SetMaxCols(int(cols));
        s.sep_ = QChar(r.u16());
        uint32_t poolCount = r.u32();
        // Each text takes at least the four bytes of its length, so a larger count cannot be true
        // and is refused before the loop.
        if (poolCount > r.remaining() / 4)
            return fail("text table longer than the file");
        for (uint32_t i = 0; i < poolCount; ++i) {
            QString t = getString(r);
            // A text has one index in poolIndex_, so a repeat would leave a pool entry that the
            // index cannot reach.
            if (s.poolIndex_.contains(t))
                return fail("repeated text");
            s.poolIndex_.insert(t, i);
            s.pool_.push_back(t);
        }
        uint32_t used = r.u32();
        int prev = 0;
        std::vector<uint64_t> overflow;
        for (uint32_t i = 0; i < used; ++i) {
            uint32_t col = r.u32(), n = r.u32();
            // Columns must rise, so none comes twice and the overflow keys gather in sorted order.
            // Serialize leaves out columns without rows, so n = 0 is refused.
            if (col <= uint32_t(prev) || col > cols || n == 0 || n > rows)
                return fail("column out of range");
            prev = int(col);
            Column& c = s.cols_[col - 1];
            if (isAlarmCol(int(col))) {
                if (n > r.remaining() / 2)
                    return fail("column longer than the file");
                c.alarm.resize(n);
                for (uint32_t k = 0; k < n; ++k) {
                    uint16_t a = r.u16();
                    if (!validAlarmBits(a))
                        return fail("bad alarm cell");
                    if (a == kAlarmOverflow)
                        overflow.push_back(key(int(col), int(k + 1)));
                    c.alarm[k] = a;
                }
            } else {
                // Tested before the resize, so a wrong count cannot ask for more memory than the
                // file has data for.
                if (n > r.remaining() / 6)
                    return fail("column longer than the file");
                c.value.resize(n);
                for (uint32_t k = 0; k < n; ++k) {
                    // Braces fix the order of evaluation from left to right, so the three words
                    // are read in file order; the arguments of an ordinary call would not promise
                    // that.
                    Cell6 v{r.u16(), r.u16(), r.u16()};
                    if (!validValueBits(unpack(v), s.pool_.size()))
                        return fail("bad value cell");
                    c.value[k] = v;
                }
            }
        }
        uint32_t texts = r.u32();
        if (texts != overflow.size())
            return fail("alarm texts do not match their cells");
        for (uint32_t i = 0; i < texts; ++i) {
            uint32_t col = r.u32(), row = r.u32();
            uint64_t k = key(int(col), int(row));
            // With equal counts and each key matched in turn, every overflow cell has exactly one
            // text and every text its cell.
            if (k != overflow[i])
                return fail("alarm text without its cell");
            s.alarmText_.insert(k, getString(r));
        }
        if (r.remaining() != 0)
            return fail("data after the end");
    } catch (const ShortRead&) {
        return fail("the file ends early");
    }
    // The cells went in without noteWrite, so the last row and column are found on the first
    // query.
    s.dirty_ = true;
    *this = std::move(s);
    return true;
}

bool RecordStore::Save(const QString& path, QString* error) const { return binio::saveObject(*this, path, error); }
bool RecordStore::Load(const QString& path, QString* error) { return binio::loadObject(*this, path, error); }

// ---- paste protocol -------------------------------------------------------------------------

RecordPaste::RecordPaste(RecordStore& store, int firstRow, int columnOffset, int channels)
    : store_(store), offset_(columnOffset), channels_(channels),
      nextRow_(firstRow), blockStart_(firstRow)
{
    alarms_.reserve(size_t(channels) * kBlockRows);
    values_.reserve(size_t(channels) * kBlockRows);
}

void RecordPaste::addRecord(const uint16_t* alarms, const RecordCell* values)
{
    // Buffered record by record, so one channel's cells lie channels_ apart. A full block is
    // written at once, which bounds the buffer.
    alarms_.insert(alarms_.end(), alarms, alarms + channels_);
    values_.insert(values_.end(), values, values + channels_);
    ++nextRow_;
    if (nextRow_ - blockStart_ == kBlockRows)
        flush();
}

void RecordPaste::flush()
{
    // The block covers columns 2*offset+1 .. 2*(offset+channels) of its rows; cells outside
    // the store's extents are dropped, as a paste into the grid dropped them.
    // The cells of a rectangle never meet, so one column block after the other leaves what the
    // paste left.
    const int rows = int(alarms_.size()) / std::max(channels_, 1);
    for (int c = 0; c < channels_ && rows > 0; ++c) {
        const int col = 2 * (offset_ + c) + 1;
        // The start c and the stride channels_ pick one channel out of the records: with 3
        // channels, channel 1 takes buffer cells 1, 4, 7 and so on. At offset 0 it goes to columns
        // 3 and 4.
        store_.WriteAlarms(col, blockStart_, rows, alarms_.data() + c, size_t(channels_));
        store_.WriteValues(col + 1, blockStart_, rows, values_.data() + c, size_t(channels_));
    }
    alarms_.clear();
    values_.clear();
    blockStart_ = nextRow_;
}

void RecordPaste::addColumns(int rows, const uint16_t* const* alarms, const RecordCell* const* values,
                             const RecordStore::Parallel& parallel)
{
    if (rows <= 0)
        return;
    // Buffered records belong to earlier rows and are written first; this also keeps blockStart_
    // in step with nextRow_.
    if (!alarms_.empty())
        flush();
    store_.WriteColumnPairs(2 * offset_ + 1, channels_, nextRow_, rows, alarms, values, parallel);
    nextRow_ += rows;
    blockStart_ = nextRow_;
}

bool RecordPaste::adoptColumns(std::vector<RecordStore::PackedPair>& pairs)
{
    // Adopted columns start at row 1 of the store, so this works only before any record has been
    // added or buffered. On false nothing has changed, and the same pairs can still be read and
    // added another way.
    if (nextRow_ != 1 || !alarms_.empty() || int(pairs.size()) != channels_)
        return false;
    // Taken before the adoption, which resets the pairs.
    const int rows = pairs.front().rows();
    if (!store_.AdoptColumnPairs(2 * offset_ + 1, pairs))
        return false;
    nextRow_ += rows;
    blockStart_ = nextRow_;
    return true;
}

int RecordPaste::finish()
{
    if (!alarms_.empty())
        flush();
    // The number of the last row pasted, not the number of records: three records from row 5 give
    // 7.
    return nextRow_ - 1;
}

} // namespace platform
