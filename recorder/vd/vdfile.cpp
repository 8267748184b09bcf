/*
 * Decodes one data-file image in steps that share the header h_. ReadHeader fills and checks h_
 * and has to succeed first, because the other methods take their offsets and counts from it.
 * ReadColumns turns the channel tables into a column list, which RecordCells then applies to one
 * record at a time. Markers and ReadEvents read what follows the records, the events starting
 * where the markers end. Offsets are worked out in 64 bits and narrowed by at32 just before a
 * read.
 */
#include "recorder/vd/vdfile.h"

#include "recorder/loaders/hiddengrid.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace recorder::vd {

namespace {

// A file offset as the readers take it; one beyond 32 bits reads as outside the image.
int32_t at32(int64_t p) { return p >= 0 && p <= INT32_MAX ? int32_t(p) : -1; }

// Saturates instead of wrapping, so 40000 becomes 32767 and not a negative number.
int16_t clamp16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

} // namespace

VdFault VdFile::ReadHeader(bool needInterval)
{
    h_ = VdHeader();
    const int64_t len = img_.Size();
    if (len < 4 || len > INT32_MAX)
        return VdFault::HeaderCut;
    h_.Magic = img_.ReadMagic4(0);
    // Wide has to be set before layout() is called, since it picks the offset table used for the
    // rest of the header.
    h_.Wide = h_.Magic.startsWith(u"VD3");
    h_.HasEvents = h_.Wide;
    const VdLayout& L = h_.layout();
    if (len < L.headerEnd)
        return VdFault::HeaderCut;

    h_.HeaderLength = img_.ReadUInt32LE(4);
    h_.ChannelCount = img_.ReadUInt32LE(8);
    h_.DataKind = img_.ReadUInt32LE(12);
    h_.RecordSize = img_.ReadUInt32LE(16);
    h_.RecordCount = img_.ReadUInt32LE(20);
    h_.MarkerCount = img_.ReadUInt32LE(28);
    h_.StartSeconds = uint32_t(img_.ReadInt32LE(32));
    h_.StartDate = img_.ReadHeaderStartTime();
    h_.StartMsec = img_.ReadHeaderStartMsec();
    h_.IntervalTenths = img_.ReadUInt32LE(40);
    h_.InstrumentName = img_.ReadText16(L.instrumentName);
    h_.EventCount = img_.ReadUInt16LE(kEventCountOffset);
    // The doubled count is capped because 2 * ChannelCount would overflow a signed 32-bit value;
    // three channels of kind 4 give six columns.
    h_.Columns = h_.DataKind == 4 ? (h_.ChannelCount > INT32_MAX / 2 ? INT32_MAX : 2 * h_.ChannelCount)
                                  : h_.ChannelCount;

    // The records start after the header fields and inside the file; without channels there
    // is nothing to place.
    if (h_.HeaderLength < L.headerEnd || h_.HeaderLength > len || h_.ChannelCount < 1)
        return VdFault::HeaderDamaged;
    // The samples are placed by the channel count, the markers by the record size: the two must
    // agree or the values come out shifted.
    if (int64_t(h_.RecordSize) != int64_t(h_.SampleSize()) * h_.ChannelCount)
        return VdFault::RecordSizeMismatch;
    // The interval becomes milliseconds (x 100) in a signed 32-bit value.
    if (h_.IntervalTenths > INT32_MAX / 100)
        return VdFault::HeaderDamaged;
    if (needInterval && h_.IntervalTenths == 0)
        return VdFault::BadInterval;
    const int64_t events = h_.HasEvents ? int64_t(kEventSize) * h_.EventCount : 0;
    if (h_.MarkerCount > 0 || events > 0) {
        // With a header of 2000 bytes, 100 records of 40 and two markers, the end is 2000 + 4000 +
        // 88 = 6088. A file of 6050 bytes is refused, as it reaches past the records but misses
        // the end; one of 5990 is cut inside its records, so it loads without markers.
        const int64_t end = RecordsEnd() + int64_t(kMarkerSize) * h_.MarkerCount + events;
        if (end != len) {
            // A file cut inside its records has lost the markers and events after them: its
            // whole records are shown (the loader names it as short) and nothing past them read.
            if (len >= RecordsEnd())
                return VdFault::CountsMismatch;
            h_.MarkerCount = 0;
            h_.EventCount = 0;
        }
    }
    // RecordSize is at least 4 here, since it matched the channel count, so the divisor is not
    // zero. In the 5990-byte case (5990 - 2000) / 40 gives 99 whole records.
    const int64_t whole = (len - h_.HeaderLength) / h_.RecordSize;
    h_.WholeRecords = int32_t(std::min<int64_t>(h_.RecordCount, whole));
    return VdFault::None;
}

// A bad decimals byte does not stop the loop: the first fault is kept and the remaining columns
// are still filled in. exponentCoded is only ever set, so the caller must initialise it and can
// collect it over several files.
VdFault VdFile::ReadColumns(int32_t columnOffset, std::vector<VdColumn>& columns, bool& exponentCoded,
                            ChannelTable* table) const
{
    columns.clear();
    const VdLayout& L = h_.layout();
    const bool two = h_.DataKind == 4;
    VdFault fault = VdFault::None;
    for (int64_t i = 1; i <= h_.ChannelCount; ++i) {
        // Number of the last window column this channel would take. Both values of a kind 4
        // channel must fit: after 371 earlier columns its pair would end at 373, so neither is
        // added.
        const int64_t last = int64_t(columnOffset) + (two ? 2 * i : i);
        if (last > kMaxGridChannels)
            break; // the window holds 372 channels
        VdColumn c;
        c.Flag = img_.ReadByteAt(at32(L.channelRecords + 16 * (i - 1)));
        c.Decimals = img_.ReadByteAt(at32(L.decimals + 2 * (i - 1)));
        // Exponent-coded columns get decimals + 1, so two decimals give code 3; fixed-point
        // columns get 0.
        c.FormatCode = c.Flag ? int16_t(c.Decimals + 1) : int16_t(0);
        if (c.Flag)
            exponentCoded = true;
        else if (c.Decimals > 4 && fault == VdFault::None)
            fault = VdFault::BadDecimals;
        for (int k = 0; k < (two ? 2 : 1); ++k) {
            columns.push_back(c);
            // The table is keyed by window column from 1. push_back has already run, so after 10
            // earlier columns the first one here lands on key 11.
            if (table)
                (*table)[int(int64_t(columnOffset) + int64_t(columns.size()))].FormatCode = c.FormatCode;
        }
    }
    return fault;
}

// Both output arrays need room for columns.size() entries. r is not checked here, so the caller
// keeps it within 1..WholeRecords.
void VdFile::RecordCells(int32_t r, const std::vector<VdColumn>& columns, uint16_t* alarms,
                         platform::RecordCell* values) const
{
    const bool two = h_.DataKind == 4;
    const int64_t first = int64_t(h_.HeaderLength) + int64_t(h_.RecordSize) * (int64_t(r) - 1);
    const int32_t n = int32_t(columns.size());
    for (int32_t q = 0; q < n; ++q) {
        const VdColumn& c = columns[size_t(q)];
        int64_t p, a;
        if (two) {
            // Two neighbouring columns share one six-byte sample: two value words, then one pair
            // of alarm bytes. Column q = 3 is the second value of the second channel, with its
            // value at first + 8 and its alarms at first + 10.
            const int64_t sample = first + 6 * int64_t(q / 2);
            p = sample + (q % 2 ? 2 : 0);
            a = sample + 4;
        } else {
            p = first + 4 * int64_t(q);
            a = p + 2;
        }
        const int32_t p32 = at32(p);
        values[q] = c.Flag ? img_.SampleWordCell(p32, c.Decimals)
                           : platform::RecordCell::sampleCode(img_.ReadInt16LE(p32), c.Decimals);
        alarms[q] = alarmCodeOfBytes(uint8_t(img_.ReadByteAt(at32(a))), uint8_t(img_.ReadByteAt(at32(a + 1))));
    }
}

std::vector<VdMarker> VdFile::Markers() const
{
    std::vector<VdMarker> out;
    const int64_t len = img_.Size();
    VdMarker prev;
    for (int64_t m = 1; m <= h_.MarkerCount; ++m) {
        const int64_t q = RecordsEnd() + kMarkerSize * (m - 1);
        if (q >= len)
            break; // no field of this or any later marker is in the file: no more texts
        // Starting from the previous marker lets a field beyond the file's end keep its earlier
        // value. The text is cleared below, or a cut marker would repeat the last one's text.
        VdMarker k = prev;
        if (img_.has(q, 4))
            k.Date = img_.ReadRecorderTimeAt(at32(q));
        k.Text.clear();
        // The stored number times 100 is held to 16 bits: 5 gives 500, 400 gives 32767.
        if (q + 4 < len)
            k.Msec = clamp16(int64_t(img_.ReadUInt32LE(at32(q + 4))) * 100);
        if (q + 8 < len)
            k.Text = img_.ReadRecorderText32(at32(q + 8));
        if (q + 40 < len)
            k.Number = clamp16(img_.ReadUInt32LE(at32(q + 40)));
        // Carried over before the text test, so a marker without a text still hands on its date
        // and numbers.
        prev = k;
        if (!k.Text.isEmpty())
            out.push_back(k);
    }
    return out;
}

int32_t VdFile::ReadEvents(MarkStrokeTable& marks, int32_t filePos, int32_t fileCount) const
{
    if (!h_.HasEvents || filePos < 1)
        return 0;
    // filePos is used directly as the index, so entry 0 is not filled here.
    if (marks.Files.size() < size_t(filePos) + 1)
        marks.Files.resize(size_t(filePos) + 1);
    std::vector<MarkStroke>& groups = marks.Files[size_t(filePos)];
    groups.assign(1, MarkStroke(1));
    const int32_t e = h_.EventCount;
    // Added to the total of the files read before, while the groups of this position are replaced;
    // reading one position twice would count its events twice.
    marks.MarkCount += e;
    if (e == 0)
        return 0;
    marks.HasMarks = -1;
    marks.FileCount = fileCount;
    const int64_t base = RecordsEnd() + int64_t(kMarkerSize) * h_.MarkerCount;
    size_t g = 0, l = 0;
    for (int32_t i = 0; i < e; ++i) {
        const int64_t v = base + int64_t(kEventSize) * i;
        // This reference and p below are invalid once groups is resized at the end of a stroke, so
        // both are taken anew on each pass.
        MarkStroke& stroke = groups[g];
        stroke.resize(l + 1);
        MarkPointRecord& p = stroke[l];
        // The first point of a stroke stores a date and a sub-second; later points store plain
        // numbers in the same eight bytes, the first of them signed.
        if (l == 0) {
            // A time past the end of the file reads as date 0.
            p.XText = GeneralDateText(img_.has(v, 4) ? img_.ReadRecorderTimeAt(at32(v)) : 0.0);
            p.SubSecondText = QString::number(int64_t(img_.ReadUInt32LE(at32(v + 4))) * 100);
        } else {
            p.XText = QString::number(img_.ReadInt32LE(at32(v)));
            p.SubSecondText = QString::number(img_.ReadUInt32LE(at32(v + 4)));
        }
        p.YText = QString::number(img_.ReadUInt16LE(at32(v + 8)));
        // Three fields share this byte: 0x52 gives kind 2, link 1 and, in the file's first event,
        // orientation 1.
        const int b = img_.ReadByteAt(at32(v + 10));
        p.KindCode = b & 15;
        p.LinkCode = (b >> 4) & 3;
        if (i == 0)
            marks.Orientation = b >> 6;
        const int c = img_.ReadByteAt(at32(v + 11));
        p.ColorIndex = c & 15;
        p.PenWidth = c >> 4;
        p.LastText = QString::number(img_.ReadUInt16LE(at32(v + 12)));
        // Link 0 closes the stroke. Links 1, 1, 0, 0 give strokes of three points and one point,
        // then an empty group that stays at the end.
        if (p.LinkCode == 0) {
            ++g;
            l = 0;
            groups.resize(g + 1); // the next event starts the new stroke
        } else {
            ++l;
        }
    }
    return e;
}

QString GeneralDateText(double oa)
{
    const RecorderLocale& loc = locale();
    const etc::RecorderSeconds s = etc::DateToSeconds(oa);
    // The remainder of a negative number is negative in C++, so a day is added and reduced again:
    // -1 becomes 86399, or 23:59:59.
    const int64_t secOfDay = ((s % 86400) + 86400) % 86400;
    // Day 0 covers dates from 0 up to but not including 1, which hold a time alone.
    const bool noDate = std::floor(oa) == 0;
    QString time = QString::number(secOfDay / 3600) + loc.timeSep
        + QStringLiteral("%1").arg(secOfDay / 60 % 60, 2, 10, QLatin1Char('0')) + loc.timeSep
        + QStringLiteral("%1").arg(secOfDay % 60, 2, 10, QLatin1Char('0'));
    if (noDate)
        return time;
    const QString date = etc::FormatDatePattern(s, loc.longDateFormat);
    return secOfDay == 0 ? date : date + u' ' + time;
}

} // namespace recorder::vd
