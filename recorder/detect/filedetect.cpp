#include "recorder/detect/filedetect.h"

#include "platform/oadate.h"
#include "recorder/detect/headersource.h"

#include <QDate>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace recorder::detect {
namespace {

using etc::RecorderSeconds;

int32_t checkedInt32(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("value beyond 32 bits");
    return int32_t(v);
}

int16_t checkedInt16(int64_t v)
{
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
        throw std::overflow_error("value beyond 16 bits");
    return int16_t(v);
}

// A float rounded to the nearest whole number, halves to even; throws when it is no number or
// does not fit 32 bits.
int64_t roundFloat(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0)
        throw std::overflow_error("number out of range");
    return int64_t(std::nearbyint(v));
}

// Recorder seconds of a calendar date and time; throws for a date that does not exist.
RecorderSeconds calendarSeconds(int y, int mo, int d, int h, int mi, int s)
{
    if (!QDate::isValid(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        throw ReadError("no valid date and time");
    const int64_t days = platform::oaDayNumber(y, mo, d) - platform::oaDayNumber(2000, 1, 1);
    return days * 86400 + h * 3600 + mi * 60 + s;
}

int digitAt(const QString& s, int i)
{
    const QChar c = s[i];
    if (c < u'0' || c > u'9')
        throw ReadError("digit field holds no number");
    return c.unicode() - u'0';
}

// QN start: YYYYMMDDhhmmss at 16.
RecorderSeconds qnStart(HeaderSource& src)
{
    const QString t = src.chars(16, 14);
    const int y = digitAt(t, 0) * 1000 + digitAt(t, 1) * 100 + digitAt(t, 2) * 10 + digitAt(t, 3);
    auto two = [&](int i) { return digitAt(t, i) * 10 + digitAt(t, i + 1); };
    return calendarSeconds(y, two(4), two(6), two(8), two(10), two(12));
}

// A decimal whole number in a text field, blanks allowed around it.
int64_t decimalField(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        throw ReadError("number field is empty");
    int64_t v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            throw ReadError("number field holds no number");
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// Number of leading channel pairs at 58 that read as numbers (0..30). Pairs past the end of the
// file end the list.
int qnChannelPairs(HeaderSource& src)
{
    int n = 0;
    uint8_t pair[2];
    while (n < 30 && src.readAt(58 + 2 * n, 2, pair) && etc::IsNumericPair(char(pair[0]), char(pair[1])))
        ++n;
    return n;
}

int64_t qnHeaderLength(HeaderSource& src)
{
    const QString magic = src.chars(0, 4);
    if (magic == u"QN00" || magic == u"QN01")
        return 4000;
    if (magic == u"QN10" || magic == u"QN11")
        return 4360;
    return 0;
}

int64_t t5wHeaderLength(HeaderSource& src)
{
    return int16_t(src.be16(2226)) == 1 ? 6000 : int64_t(src.be32(2220));
}

// Date-time of a DND record: year - 2000, day, month, hour, minute, second.
RecorderSeconds dndRecordTime(HeaderSource& src, int64_t at)
{
    uint8_t b[6];
    if (!src.readAt(at, 6, b))
        throw ReadError("DND record beyond the end of the file");
    // The year byte counts from 2000 with two digits; more is no date.
    if (b[0] > 99)
        throw ReadError("DND record year out of range");
    return calendarSeconds(2000 + b[0], b[2], b[1], b[3], b[4], b[5]);
}

int64_t dndChannelCount(HeaderSource& src)
{
    const int64_t n = roundFloat(src.leFloat(0));
    // Offsets of up to a few records of this many channels must stay inside 63 bits.
    if (n < 0 || n > (int64_t(1) << 40))
        throw ReadError("DND channel count out of range");
    return n;
}

} // namespace

int32_t WholeRecords(int64_t fileLength, int64_t headerLength, int64_t recordLength)
{
    if (recordLength <= 0)
        throw std::domain_error("record length of 0");
    if (fileLength <= headerLength)
        return 0;
    return checkedInt32((fileLength - headerLength) / recordLength);
}

void SummarizeDataHeader(const QString& ext, HeaderSource& src, RecorderSeconds& start,
                         int16_t& startMsec, int32_t& interval, int32_t& recordCount)
{
    const int64_t length = src.size();
    if (ext == u"ZTF") {
        start = src.le32(32);
        startMsec = int16_t(src.u8(36) * 100);
        interval = checkedInt32(int64_t(src.le32(40)) * 100);
        if (recordCount != -1)
            return;
        recordCount = checkedInt32(src.le32(20));
    } else if (ext == u"WJF") {
        start = src.be32(212);
        startMsec = 0;
        interval = checkedInt32(src.be32(32));
        if (recordCount != -1)
            return;
        const int16_t s = int16_t(src.be16(30));
        if (s < 0 || s > 32759)
            throw ReadError("WJF record size out of range");
        // The header is 208 bytes; the records follow it.
        recordCount = WholeRecords(length, 208, int64_t(s) + 8);
    } else if (ext == u"T5W") {
        const int64_t h = t5wHeaderLength(src);
        const uint32_t first = src.le32(h);
        // The correction is a 31-bit number: one with its top bit set counts as 0.
        const uint32_t correction = src.be32(2232);
        start = int64_t(first) + int64_t(correction & 0x80000000u ? 0 : correction) - kUnixToRecorderSeconds;
        const int16_t b = checkedInt16(src.be32(16));
        const int64_t recordLength = int64_t(std::nearbyint(b / 4.0)) * 4 + 4;
        interval = checkedInt32(int64_t(src.be32(40)) * 100);
        if (interval < 1000) {
            // Records sharing the first record's second end at the next whole second.
            int k = 0;
            uint8_t stamp[4];
            for (int i = 1; i <= 15; ++i) {
                if (!src.readAt(h + i * recordLength, 4, stamp))
                    break;
                const uint32_t t = uint32_t(stamp[0]) | uint32_t(stamp[1]) << 8 | uint32_t(stamp[2]) << 16 |
                                   uint32_t(stamp[3]) << 24;
                if (t != first)
                    break;
                ++k;
            }
            const int64_t ms = 1000 - int64_t(k + 1) * interval;
            startMsec = int16_t(ms < 0 ? 0 : ms);
        } else {
            startMsec = 0;
        }
        interval = checkedInt32(int64_t(src.be32(40)) * 100);
        if (recordCount != -1)
            return;
        recordCount = WholeRecords(length, h, int64_t(src.be32(16)) + 4);
    } else {
        start = qnStart(src);
        startMsec = 0;
        interval = checkedInt32(decimalField(src.chars(42, 5)) * 100);
        if (recordCount != -1)
            return;
        const int64_t h = qnHeaderLength(src);
        const int n = qnChannelPairs(src);
        const char width = char(src.u8(48));
        const int64_t recordLength = width == '0' ? 2 * n : width == '1' ? 4 * n : n;
        recordCount = WholeRecords(length, h, recordLength);
    }
}

void SummarizeDndHeader(HeaderSource& src, RecorderSeconds& start, int16_t& startMsec, int32_t& interval,
                        int32_t& recordCount)
{
    const int64_t n = dndChannelCount(src);
    const RecorderSeconds first = dndRecordTime(src, 64 + 32 * n);
    start = first;
    startMsec = 0;
    // A recorder stopped soon after its start writes a file of one record: it has no interval
    // of its own and joins at the interval of the files before it, so its interval is left as
    // passed. A second record that is there but holds no date still fails the file.
    const int64_t secondAt = 72 + 36 * n;
    if (secondAt + 6 <= src.size()) {
        const RecorderSeconds second = dndRecordTime(src, secondAt);
        interval = checkedInt32((second - first) * 1000);
    }
    if (recordCount != -1)
        return;
    recordCount = WholeRecords(src.size(), 32 * n + 64, 4 * n + 8);
}

void CountChannels(const QString& ext, HeaderSource& src, int16_t& count)
{
    if (ext == u"WJF") {
        for (int u = 0; u < 5; ++u) {
            const uint16_t word = src.be16(36 + 2 * u);
            count = int16_t(count + std::popcount(unsigned(word & 0x0FFF)));
        }
    } else if (ext == u"T5W") {
        count = checkedInt16(int64_t(std::nearbyint(src.be32(16) / 4.0)));
    } else if (ext == u"DND") {
        count = checkedInt16(roundFloat(src.leFloat(0)));
    } else {
        uint8_t pair[2];
        for (int i = 0; i < 30; ++i) {
            if (!src.readAt(58 + 2 * i, 2, pair))
                throw ReadError("channel list beyond the end of the file");
            if (!etc::IsNumericPair(char(pair[0]), char(pair[1])))
                break;
            ++count;
        }
        if (src.u8(48) == '1')
            count = int16_t(count * 2);
    }
}

} // namespace recorder::detect

namespace etc {

using recorder::detect::FileHeader;

QString FileExtension3(const QString& fileName)
{
    // Blanks a name ends in are no part of its type ("plant.ztf " is a data file).
    qsizetype end = fileName.size();
    while (end > 0 && fileName.at(end - 1).isSpace())
        --end;
    return fileName.left(end).right(3).toUpper();
}

bool IsNumericPair(char a, char b)
{
    const char s[2] = {a, b};
    // Trim blanks, then: optional sign, digits with at most one decimal point, at least one digit.
    int from = 0, to = 2;
    while (from < to && s[from] == ' ')
        ++from;
    while (to > from && s[to - 1] == ' ')
        --to;
    if (from < to && (s[from] == '+' || s[from] == '-'))
        ++from;
    int digits = 0, points = 0;
    for (int i = from; i < to; ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.' && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

bool MagicFitsKind(const char m[4], int16_t kind)
{
    const QByteArray four(m, 4);
    const QByteArray three = four.left(3);
    switch (kind) {
    case FileTypeZtf:
        return three == "N2V" || three == "N3V" || three == "VD2" || three == "VD3";
    case FileTypeVdb:
    case FileTypeCsv:
    case FileTypeDnd:
        return true;
    case FileTypeWjf:
        return four == "WJ30" || four == "WJ31" || four == "WJ10";
    case FileTypeQn:
        return four == "QN00" || four == "QN01" || four == "QN10" || four == "QN11";
    case FileTypeT5w:
        return three == "HG5";
    case FileTypeQnEvents:
        return four == "QN0M" || four == "QN1M";
    default:
        return false;
    }
}

int16_t CheckFileMagic(const QString& fileName, int16_t kind)
{
    FileHeader f(fileName);
    if (!f.open())
        return 0;
    char magic[4] = {0, 0, 0, 0};
    const int64_t n = f.size() < 4 ? f.size() : 4;
    if (!f.readAt(0, n, reinterpret_cast<uint8_t*>(magic)))
        return 0;
    return MagicFitsKind(magic, kind) ? -1 : 0;
}

void GetDataFileSummary(const QString& fileName, RecorderSeconds& start, int16_t& startMsec, int32_t& interval,
                        int32_t& recordCount)
{
    const QString ext = FileExtension3(fileName);
    if (ext == u"VDB")
        return;
    try {
        FileHeader f(fileName);
        if (!f.open())
            return;
        recorder::detect::SummarizeDataHeader(ext, f, start, startMsec, interval, recordCount);
    } catch (...) {
        // A summary that cannot be read leaves the remaining outputs as passed.
    }
}

void GetDndFileSummary(const QString& fileName, RecorderSeconds& start, int16_t& startMsec, int32_t& interval,
                       int32_t& recordCount)
{
    if (FileExtension3(fileName) != u"DND")
        return;
    try {
        FileHeader f(fileName);
        if (!f.open())
            return;
        recorder::detect::SummarizeDndHeader(f, start, startMsec, interval, recordCount);
    } catch (...) {
    }
}

} // namespace etc
