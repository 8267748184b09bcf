// The file-set members of clsVDP: the per-file test of the file-selection dialog, its selection
// loop, the header summary of the held image, the selected-list rows and the channel count.
#include "recorder/decoder/clsVDP.h"

#include "platform/oadate.h"
#include "recorder/decoder/recordermask.h"
#include "recorder/detect/filedetect.h"
#include "recorder/detect/headersource.h"
#include "recorder/detect/viewfile.h"
#include "recorder/time/timebase.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>
#include <limits>

using recorder::FileListRow;
using recorder::FileListRows;
using recorder::ReadError;

namespace {

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

} // namespace

namespace recorder::fileset {

// Throws ReadError for a missing file. Only the date goes through the locale's long pattern, as
// whole days since 2000-01-01 in seconds; the time is appended as 24-hour digits with the locale's
// separator.
QString FileTimeText(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists())
        throw ReadError("file not found");
    const QDateTime t = fi.lastModified();
    const QDate d = t.date();
    const QTime tm = t.time();
    const etc::RecorderSeconds day =
        (platform::oaDayNumber(d.year(), d.month(), d.day()) - platform::oaDayNumber(2000, 1, 1)) * 86400;
    const QChar sep = recorder::locale().timeSep;
    return etc::FormatDatePattern(day, recorder::locale().longDateFormat) + u' ' + twoDigits(tm.hour()) + sep +
           twoDigits(tm.minute()) + sep + twoDigits(tm.second());
}

// Writes a count of ten-thousandths as a decimal number without trailing zeros: 123450 gives
// 12.345, 50000 gives 5 and -500 gives -0.05, with the locale's decimal separator.
QString FixedPointText(int64_t v)
{
    const bool negative = v < 0;
    // Negating in unsigned arithmetic also covers the smallest 64-bit value, which has no positive
    // counterpart in int64_t.
    const uint64_t a = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    QString out = (negative ? QStringLiteral("-") : QString()) + QString::number(a / 10000);
    if (const uint64_t frac = a % 10000) {
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        out += recorder::locale().decimalSep + digits;
    }
    return out;
}

void ReadHeaderSummary(const RecorderImage& image, int64_t& start, int16_t& startMsec, int32_t& interval,
                       int32_t& recordCount)
{
    // Scaled to ten-thousandths, the unit FixedPointText writes.
    start = int64_t(std::nearbyint(image.getByteTime(32, 4) * 10000.0));
    startMsec = int16_t(image.getByteMill(36, 4));
    // The field counts tenths of a second, so 600 becomes 60000 ms. The product is formed in 64
    // bits so that the range test sees its true value.
    const int64_t ms = int64_t(image.getByteLong(40, 4)) * 100;
    if (ms > std::numeric_limits<int32_t>::max())
        throw ReadError("interval beyond 32 bits");
    interval = int32_t(ms);
    recordCount = image.getByteLong(20, 4);
}

FileListRow SelectedRow(const QString& fileName, int64_t start, int32_t interval, int16_t startMsec)
{
    const QFileInfo fi(fileName);
    if (!fi.isFile())
        throw ReadError("file not found");
    QString when = FileTimeText(fileName);
    if (interval < 1000) {
        // A whole second in the start milliseconds (tenths byte 10, 20, ...) shows as ".0".
        when += etc::MsecFraction(((startMsec % 1000) + 1000) % 1000);
    }
    FileListRow row;
    row.text = fi.fileName();
    // CheckSelectedFile looks up path and interval by column constants, so this order has to stay
    // in step with them. The size is rounded down: 1023 bytes show as 0 KB.
    row.subItems = {QString::number(fi.size() / 1024) + QStringLiteral(" KB"), when, fileName,
                    FixedPointText(start), QString::number(interval), QString::number(startMsec)};
    return row;
}

} // namespace recorder::fileset


// Replaces the held image with the unmasked start of the file. The image is only exchanged after
// the whole block has been read, so a failed open or read leaves the previous one in place.
bool clsVDP::LoadSummaryHeader(const QString& path)
{
    recorder::detect::FileHeader f(path);
    if (!f.open())
        return false;
    QByteArray head(kSummaryHeaderBytes, '\0');
    if (!f.readAt(0, kSummaryHeaderBytes, reinterpret_cast<uint8_t*>(head.data())))
        return false;
    // The key is copied out first, so unmasking does not depend on whether its own byte lies in
    // the masked range.
    const uint8_t key = uint8_t(head[RecorderMask::kDataKeyOffset]);
    RecorderMask::applyMask(std::span<uint8_t>(reinterpret_cast<uint8_t*>(head.data()), size_t(head.size())),
                            RecorderMask::kDataMaskStart, key, RecorderMask::MaskMultiplier());
    iniByteArry(head);
    return true;
}

// Tests one file against the rows already selected; any exception ends in a default FileCheck. The
// header must be loaded before RecordHeldFile, which supplies the interval to compare.
clsVDP::FileCheck clsVDP::CheckSelectedFile(const QString& path, const FileListRows& selected)
{
    try {
        if (const std::optional<FileCheck> refused = FirstChecks(path, selected))
            return *refused;
        if (!LoadSummaryHeader(path))
            return {};
        const int32_t interval = RecordHeldFile(path);
        // The reference interval is the first selected row's, whoever recorded entry 1 last.
        bool haveReference = false;
        int32_t reference = 0;
        // If the text is not a number, haveReference stays false and the interval test is left
        // out. With no rows selected yet, any interval is accepted.
        if (SelectedRowCount > 0)
            reference = selected.row(1).subItem(recorder::ColInterval).trimmed().toInt(&haveReference);
        for (int r = 1; r <= SelectedRowCount; ++r) {
            if (selected.row(r).subItem(recorder::ColPath) == path)
                return {false, 554};
            if (haveReference && reference != interval)
                return {false, 556};
        }
        return {true, 0};
    } catch (...) {
        return {};
    }
}

int clsVDP::Select_FileSet(int16_t, const FileListRows& files, const QString& folder, FileListRows& selected,
                           const MessageSink& warn)
{
    return recorder::fileset::SelectFiles(*this, files, folder, selected, warn);
}

// channelCount is 0 for a saved view or a file that does not open. CountChannels writes straight
// into it, which is why a count reached before an exception survives.
void clsVDP::FileSetChGet(const QString& fileName, int16_t& channelCount) const
{
    channelCount = 0;
    const QString ext = etc::FileExtension3(fileName);
    if (recorder::IsSavedView(fileName))
        return;
    try {
        recorder::detect::FileHeader f(fileName);
        if (!f.open())
            return;
        if (ext == u"ZTF") {
            // The held image's count; the named file is only opened.
            if (!has(10, 2))
                return;
            const int32_t n = getByteLong(10, 2);
            // A count above 32767 does not fit the result and leaves it at 0.
            if (n <= std::numeric_limits<int16_t>::max())
                channelCount = int16_t(n);
            return;
        }
        recorder::detect::CountChannels(ext, f, channelCount);
    } catch (...) {
        // The count reached so far stands.
    }
}
