/*
 * Decodes QN data files and their event companion from bytes in memory. ReadHeader comes first and
 * fixes the family, the start time and the record layout; Columns then combines that layout with
 * the span table into per-column scaling, and RecordCells uses both to turn raw 16-bit codes into
 * text cells. Columns with equal scaling share one cache of finished cells, so a raw code is
 * normally formatted once. ReadQnEventFile stands apart and needs no header.
 */
#include "recorder/families/qnfile.h"

#include "platform/codepage.h"
#include "platform/grid/valuetext.h"
#include "platform/oadate.h"
#include "recorder/detect/filedetect.h"
#include "recorder/recorderenv.h"

#include <QDate>
#include <QStringView>
#include <algorithm>
#include <climits>
#include <cmath>
#include <charconv>

namespace recorder::qn {

namespace {

// A position that does not fit 32 bits becomes -1, which is no place in a file, instead of
// wrapping round to a wrong one.
int32_t at32(int64_t p) { return p >= 0 && p <= INT32_MAX ? int32_t(p) : -1; }

bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

// Expects fields already passed by validDateTime. 2000-01-02 00:00:01 gives 86401; dates before
// 2000 give negative seconds.
etc::RecorderSeconds calendarSeconds(int y, int mo, int d, int h, int mi, int s)
{
    const int64_t days = platform::oaDayNumber(y, mo, d) - platform::oaDayNumber(2000, 1, 1);
    return days * 86400 + h * 3600 + mi * 60 + s;
}

bool validDateTime(int y, int mo, int d, int h, int mi, int s)
{
    return QDate::isValid(y, mo, d) && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// Room for a column value's text: a single's whole digits, its sign, point and decimals.
constexpr int kValueTextRoom = 48 + platform::valuetext::kMostDecimals;

// A span text as a number ("." as the point); false when it is none.
bool spanNumber(const QString& text, double& v)
{
    // The conversion also accepts texts such as "inf" and "nan", hence the finite test.
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v);
}

// Fixed-point text of v with d decimals and the user's decimal separator, as "#####0.0" writes
// (not through printf, whose decimal point follows the process locale).
QString fixedText(double v, int d)
{
    // to_chars writes no terminator, so the length comes from its end pointer. The room is
    // measured for a single's range, so values passed in must stay within that.
    char buf[kValueTextRoom];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d).ptr;
    QString t = QString::fromLatin1(buf, end - buf);
    if (d > 0)
        t.replace(u'.', recorder::locale().decimalSep);
    return t;
}

} // namespace

int32_t ReadQnNumber(const FileImage& img, int32_t offset)
{
    if (!img.has(offset, 5))
        return 0;
    const auto b = img.image().subspan(size_t(offset), 5);
    // Blanks around the digits are accepted; letters or an empty field give 0.
    const QString t = QString::fromLatin1(reinterpret_cast<const char*>(b.data()), 5).trimmed();
    if (t.isEmpty())
        return 0;
    // Five digits reach 99999 at most, so the result fits 32 bits. A blank between digits is no
    // digit and gives 0.
    int64_t v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return 0;
        v = v * 10 + (c.unicode() - u'0');
    }
    return int32_t(v);
}

// The numbers are stored from index 1, in file order; index 0 and the unused rest stay 0. The
// first pair that is no number ends the list, even if more follow.
int32_t ReadQnChannelList(const FileImage& img, int32_t offset, std::array<int16_t, 31>& numbers)
{
    numbers.fill(0);
    int32_t n = 0;
    for (int32_t a = 0; a < 2 * kQnMaxChannels; a += 2) {
        if (!img.has(int64_t(offset) + a, 2))
            break;
        const char c1 = char(img.image()[size_t(offset + a)]);
        const char c2 = char(img.image()[size_t(offset + a + 1)]);
        if (!etc::IsNumericPair(c1, c2))
            break;
        bool ok = false;
        const int v = QString::fromLatin1(QByteArray(1, c1).append(c2)).trimmed().toInt(&ok);
        // Pairs such as "5." or "-5" pass the numeric test above; the failed conversion or the
        // sign ends the list for them.
        if (!ok || v < 0)
            break;
        numbers[size_t(++n)] = int16_t(v);
    }
    return n;
}

bool ReadQnStartTime(const FileImage& img, etc::RecorderSeconds& seconds)
{
    if (!img.has(16, 14))
        return false;
    const auto b = img.image().subspan(16, 14);
    // All 14 bytes must be digits before two() does its plain arithmetic on them. "20240305143000"
    // reads as 5 March 2024, 14:30:00; on failure seconds is left as passed.
    for (uint8_t c : b)
        if (!digit(c))
            return false;
    auto two = [&](int i) { return (b[size_t(i)] - '0') * 10 + (b[size_t(i + 1)] - '0'); };
    const int y = two(0) * 100 + two(2);
    if (!validDateTime(y, two(4), two(6), two(8), two(10), two(12)))
        return false;
    seconds = calendarSeconds(y, two(4), two(6), two(8), two(10), two(12));
    return true;
}

QString QnStatusWord(int32_t raw)
{
    // These codes lie outside the -25000..25000 that the span covers, so they cannot hide a
    // reading within it.
    switch (raw) {
    case 32700: return QStringLiteral("OVER");
    case 32767: return QStringLiteral("BURN");
    case -32768: return QStringLiteral("N.DATA");
    case -32701: return QStringLiteral("FAIL");
    case -32700: return QStringLiteral("UNDER");
    default: return {};
    }
}

QString FormatQnSpanValue(int32_t raw, const QString& lowText, const QString& highText)
{
    const QString high = highText.trimmed();
    // A missing span end is tested before the status, so it gives "N.DATA" even for an OVER code.
    if (lowText.isEmpty() || high.isEmpty())
        return QStringLiteral("N.DATA");
    const QString status = QnStatusWord(raw);
    if (!status.isEmpty())
        return status;
    double low = 0, hi = 0;
    if (!spanNumber(lowText, low) || !spanNumber(high, hi))
        return QStringLiteral("N.DATA");
    // Maps -25000 to the low end and 25000 to the high end: with a span of 0 to 100, raw 0 gives
    // 50. Narrowing to float bounds the number of whole digits for fixedText.
    const float v = float(low + (double(raw) + 25000.0) * (hi - low) / 50000.0);
    return fixedText(v, QnSpanDecimals(high));
}

// Counts the digits after the point and takes off the exponent: "1.50E1" has 2 - 1 = 1 decimal,
// "1.0E-2" has 1 + 2 = 3.
int QnSpanDecimals(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype e = t.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QStringView mantissa = e < 0 ? QStringView(t) : QStringView(t).left(e);
    const qsizetype dot = mantissa.indexOf(u'.');
    int64_t d = dot < 0 ? 0 : int64_t(mantissa.size() - dot - 1);
    if (e >= 0) {
        bool ok = false;
        const int x = QStringView(t).mid(e + 1).toInt(&ok);
        if (ok)
            d -= x;
    }
    // The clamp runs in 64 bits before the cast, so a huge exponent cannot overflow; valueDecimals
    // then settles the final number.
    return platform::valuetext::valueDecimals(int(std::clamp<int64_t>(d, 0, 1 << 20)));
}

QString FormatQnExponentValue(int32_t raw)
{
    const QString status = QnStatusWord(raw);
    if (!status.isEmpty())
        return status;
    // The code packs a mantissa in hundredths times 32 plus an exponent. 3205 leaves 5 and 100,
    // shown as 1.00E+5; 3230 leaves 30, which becomes -2, shown as 1.00E-2.
    int32_t x = raw % 32; // sign of raw
    if (x > 10)
        x -= 32;
    const int32_t m = raw / 32; // towards zero
    return fixedText(m / 100.0, 2) + u'E' + (x < 0 ? u'-' : u'+') + QString::number(std::abs(x));
}

// Moves a joined block to the end of the filled rows when it nearly meets them. At 1000 ms, start
// 105 after filled 103 is a gap of 2000 ms and closes up to 103; start 98 overlaps by 5 rows and
// also moves to 103, while start 97 overlaps by 6 and stays.
int32_t AlignJoinStart(int32_t start, int32_t filled, int32_t intervalMs)
{
    if (start > filled && (int64_t(start) - filled) * intervalMs <= 2000)
        return filled;
    if (start < filled && int64_t(filled) - start < 6)
        return filled;
    return start;
}

QnFault QnFile::ReadHeader(bool needInterval)
{
    h_ = QnHeader();
    const int64_t len = img_.Size();
    // A magic other than the two below is not refused but read as the second family, so callers
    // wanting certainty check the file type themselves.
    h_.Magic = img_.ReadMagic4(0);
    if (h_.Magic == u"QN00" || h_.Magic == u"QN01") {
        h_.Family = FamilyQn0;
        h_.HeaderLength = 4000;
    } else {
        h_.Family = FamilyQn1;
        h_.HeaderLength = 4360;
    }
    // The channel blocks fill the header up to its end: a file cut anywhere inside it has lost
    // some of them (or the fields before them).
    if (len < h_.HeaderLength || len > INT32_MAX)
        return QnFault::HeaderCut;
    if (!ReadQnStartTime(img_, h_.StartSeconds))
        return QnFault::BadStart;
    h_.StartDate = etc::SecondsToDate(h_.StartSeconds);
    // An unreadable field also arrives as 0, which is a fault only for callers that need the
    // interval.
    h_.IntervalTenths = ReadQnNumber(img_, 42);
    if (needInterval && h_.IntervalTenths == 0)
        return QnFault::BadInterval;
    const int16_t width = img_.ReadByteAt(48);
    if (width == '0')
        h_.DataKind = 0;
    else if (width == '1')
        h_.DataKind = 4;
    else
        return QnFault::BadWidth;
    h_.ChannelCount = ReadQnChannelList(img_, kQnChannelListOffset, h_.ChannelNumbers);
    // Besides refusing an empty list, this keeps RecordSize above 0 for the division below.
    if (h_.ChannelCount < 1)
        return QnFault::NoChannels;
    // Kind 4 stores two 16-bit columns per channel: 5 channels make 10 columns and a record of 20
    // bytes.
    h_.Columns = h_.DataKind == 4 ? 2 * h_.ChannelCount : h_.ChannelCount;
    h_.RecordSize = 2 * h_.Columns;
    if (len > h_.HeaderLength) {
        const int64_t body = len - h_.HeaderLength;
        h_.WholeRecords = int32_t(body / h_.RecordSize);
        // The file's length counts its records rounded (halves to even): spare bytes under half
        // a record leave no record out.
        h_.PartialRecord = std::nearbyint(double(body) / double(h_.RecordSize)) > double(h_.WholeRecords);
    }
    return QnFault::None;
}

std::vector<QnColumn> QnFile::Columns(const QnSpanTable& spans, ChannelTable* table) const
{
    std::vector<QnColumn> out;
    for (int32_t q = 1; q <= h_.Columns && q <= kChannelSlots; ++q) {
        QnColumn c;
        c.ExponentForm = spans.ExponentFlag[size_t(q)] == -1;
        const QString low = spans.SpanLow[size_t(q)];
        const QString high = spans.SpanHigh[size_t(q)].trimmed();
        c.NoSpan = low.isEmpty() || high.isEmpty() || !spanNumber(low, c.Low) || !spanNumber(high, c.High);
        c.Decimals = QnSpanDecimals(high);
        if (table)
            (*table)[q].FormatCode = 0;
        // A file's channels mostly share their spans: one table of cells for each kind of column.
        for (const QnColumn& o : out)
            if (o.ExponentForm == c.ExponentForm && o.NoSpan == c.NoSpan && o.Low == c.Low && o.High == c.High
                && o.Decimals == c.Decimals) {
                // Sharing is sound because the fields compared are the ones cellOf formats from. A
                // new field that affects the text has to join the comparison, or columns would
                // show each other's values.
                c.Cells = o.Cells;
                break;
            }
        // One slot for each 16-bit code, with 0 meaning not formatted yet. At 8 bytes a slot this
        // takes 512 KiB, which is why equal columns share it.
        if (!c.Cells)
            c.Cells = std::make_shared<std::vector<uint64_t>>(65536, 0);
        out.push_back(c);
    }
    return out;
}

// Fills one alarm and one value per column, so both arrays need room for all of them. The cache is
// keyed by raw code alone while the cells and their separator come from the store, so a set of
// columns has to stay with one store.
void QnFile::RecordCells(int32_t r, const std::vector<QnColumn>& columns, platform::RecordStore& store,
                         uint16_t* alarms, platform::RecordCell* values) const
{
    const int64_t first = int64_t(h_.HeaderLength) + int64_t(h_.RecordSize) * (int64_t(r) - 1);
    // The separator of the store's other number cells, so every column of the grid reads alike.
    const QChar sep = store.decimalSeparator();
    char buf[kValueTextRoom];
    char16_t wide[kValueTextRoom];
    const int32_t n = int32_t(columns.size());
    for (int32_t q = 0; q < n; ++q) {
        const QnColumn& c = columns[size_t(q)];
        alarms[q] = platform::alarmcell::kNone;
        const int32_t raw = img_.ReadInt16LE(at32(first + 2 * int64_t(q)));
        // Adding 32768 shifts -32768..32767 to 0..65535. The table is written through a const
        // column because the pointer, not the table, is const.
        uint64_t* cached = c.Cells ? &(*c.Cells)[size_t(raw + 32768)] : nullptr;
        if (cached && *cached) {
            values[q] = platform::RecordCell::fromBits(*cached);
            continue;
        }
        values[q] = cellOf(c, raw, store, sep, buf, wide);
        if (cached)
            *cached = values[q].bits();
    }
}

platform::RecordCell QnFile::cellOf(const QnColumn& c, int32_t raw, platform::RecordStore& store, QChar sep,
                                    char* buf, char16_t* wide)
{
    // The exponent text carries the user's separator, so it is exchanged for the store's here; the
    // span values below take the store's directly.
    if (c.ExponentForm)
        return store.CellOfText(FormatQnExponentValue(raw).replace(recorder::locale().decimalSep, sep));
    const QString status = c.NoSpan ? QStringLiteral("N.DATA") : QnStatusWord(raw);
    if (!status.isEmpty())
        return store.CellOfText(status);
    const float v = float(c.Low + (double(raw) + 25000.0) * (c.High - c.Low) / 50000.0);
    // Not through printf: its decimal point follows the process locale.
    const int m = int(std::to_chars(buf, buf + kValueTextRoom, double(v), std::chars_format::fixed, c.Decimals).ptr - buf);
    for (int i = 0; i < m; ++i)
        wide[i] = buf[i] == '.' ? char16_t(sep.unicode()) : char16_t(buf[i]);
    return store.CellOfText(QStringView(wide, m));
}

std::vector<QnEvent> ReadQnEventFile(const QByteArray& bytes, bool* complete)
{
    std::vector<QnEvent> out;
    if (complete)
        *complete = true;
    const platform::CodePage cp = platform::recorderCodePage(recorder::langIndex());
    for (int64_t k = 0; k < kQnMaxEvents; ++k) {
        // The first 4 bytes of the file are skipped; event records follow back to back.
        const int64_t p = 4 + kQnEventRecordSize * k;
        if (p + kQnEventRecordSize > bytes.size())
            break; // a partial last record is not used
        const char* rec = bytes.constData() + p;
        // Blank: nothing but blanks (or the zero bytes of an unwritten record).
        bool blank = true;
        for (int i = 0; i < kQnEventRecordSize && blank; ++i)
            blank = rec[i] == ' ' || rec[i] == '\0';
        // A blank record is passed over and reading goes on, whereas a bad date further down ends
        // it.
        if (blank)
            continue;
        int f[6];
        bool ok = true;
        // Stops at the first pair that is not two digits and leaves the later fields unset; the
        // !ok test below comes first so that they are not read.
        for (int i = 0; i < 6 && ok; ++i) {
            const uint8_t a = uint8_t(rec[2 * i]), b = uint8_t(rec[2 * i + 1]);
            ok = digit(a) && digit(b);
            f[i] = (a - '0') * 10 + (b - '0');
        }
        // Two-digit years turn at 30: 29 is 2029 and 30 is 1930.
        const int year = ok ? (f[0] < 30 ? 2000 + f[0] : 1900 + f[0]) : 0;
        if (!ok || !validDateTime(year, f[1], f[2], f[3], f[4], f[5])) {
            if (complete)
                *complete = false;
            break; // the merge ends here; the events before stay
        }
        QnEvent e;
        e.Seconds = calendarSeconds(year, f[1], f[2], f[3], f[4], f[5]);
        // Decodes the 32 bytes after the 12 date digits before cutting to 30 characters, so the
        // cut counts characters, not bytes of a multi-byte code page.
        e.Text = platform::decode(std::string_view(rec + 12, 32), cp).left(30).trimmed();
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace recorder::qn
