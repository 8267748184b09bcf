/*
 * Turns a window's trend style, multi-scale table and chart header into bytes and back, and keeps
 * the first two in numbered files. The record types convert field by field, the helpers at the top
 * deal with whole files, and the etc functions join the two and reduce the outcome to a result
 * code. Both file readers decode into a local record and copy it out only on success, so the
 * caller's values survive a failed read. The chart header functions work on bytes alone and touch
 * no file.
 */
#include "trend/window/trendbackup.h"

#include "trend/interaction/multiscale.h"

#include "platform/files.h"
#include "platform/le.h"
#include "common/globals.h"
#include "common/textfile.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace {

QByteArray bytesOf(const platform::LeWriter& w)
{
    return QByteArray(reinterpret_cast<const char*>(w.data().data()), qsizetype(w.size()));
}

// Only a pointer and a length are handed over, so the array has to stay alive and unchanged while
// the reader is in use. The caller checks first that data holds at least size bytes.
platform::LeReader readerOf(const QByteArray& data, int size)
{
    return platform::LeReader({reinterpret_cast<const uint8_t*>(data.constData()), size_t(size)});
}

// Record 1 of a record file: the file is created empty when missing. Empty when the file is
// empty, shorter than a record or cannot be read. `rest` takes the bytes behind the record.
enum class RecordRead { Read, Empty, Error };
// On Empty and Error neither out nor rest is touched, so callers must look at the result before
// using them.
RecordRead readRecord(const QString& path, int size, QByteArray& out, QByteArray* rest = nullptr)
{
    // Creating the file first makes a missing one come out as Empty below instead of as a read
    // error.
    settingsio::TouchFile(path);
    const auto data = platform::readWholeFile(path);
    if (!data)
        return RecordRead::Error;
    if (data->isEmpty())
        return RecordRead::Empty;
    if (data->size() < size)
        return RecordRead::Error;
    out = data->left(size);
    if (rest)
        *rest = data->mid(size);
    return RecordRead::Read;
}

// Writes the record as record 1, keeping any further bytes of a longer file.
bool writeRecord(const QString& path, const QByteArray& rec, QString* error)
{
    QByteArray data;
    if (QFileInfo(path).isFile())
        data = platform::readWholeFile(path).value_or(QByteArray());
    // Growing covers a new or short file; the added bytes need no fill because the replace
    // overwrites the whole front. With a 90-byte record, a 100-byte file keeps its last 10 bytes
    // and a 40-byte file ends up at 90.
    if (data.size() < rec.size())
        data.resize(rec.size());
    data.replace(0, rec.size(), rec);
    return platform::writeFileAtomic(path, data, error);
}

} // namespace

// The order and width of these writes are the file format, and fromBytes must mirror them exactly.
// They add up to kSize: 12 bytes to BarAxesSwapped, 44 after the four colour pairs, 64 after
// ChartBackColor, 86 at Y2Channel and 90 at the end.
QByteArray TrendStyleRecord::toBytes() const
{
    platform::LeWriter w;
    w.i16(TrendChartType);
    w.i16(TrendAxesSwapped);
    w.i16(BarPanelKind);
    w.i16(BarPanelPosition);
    w.i16(BarChartType);
    w.i16(BarAxesSwapped);
    for (const auto* a : {&PlotBackColor, &AreaBackColor, &XAxisLineColor, &YAxisLineColor})
        for (int32_t v : *a)
            w.i32(v);
    w.i32(ReadoutHeaderColor);
    w.i32(ReadoutAreaColor);
    w.i32(ReadoutCellColor);
    for (int32_t v : ChartBackColor)
        w.i32(v);
    w.i16(LegendShown);
    w.i16(LegendPosition);
    w.i16(LegendOrientation);
    w.i16(LegendBorderType);
    w.i32(LegendBackColor);
    w.i32(LegendForeColor);
    w.i16(LegendBorderWidth);
    w.i16(YChannel);
    w.i16(Y2Channel);
    w.i32(Y2AxisLineColor);
    return bytesOf(w);
}

bool TrendStyleRecord::fromBytes(const QByteArray& data)
{
    // Only a short array is refused, before any field changes; bytes beyond kSize are ignored.
    if (data.size() < kSize)
        return false;
    auto r = readerOf(data, kSize);
    TrendChartType = r.i16();
    TrendAxesSwapped = r.i16();
    BarPanelKind = r.i16();
    BarPanelPosition = r.i16();
    BarChartType = r.i16();
    BarAxesSwapped = r.i16();
    for (auto* a : {&PlotBackColor, &AreaBackColor, &XAxisLineColor, &YAxisLineColor})
        for (int32_t& v : *a)
            v = r.i32();
    ReadoutHeaderColor = r.i32();
    ReadoutAreaColor = r.i32();
    ReadoutCellColor = r.i32();
    for (int32_t& v : ChartBackColor)
        v = r.i32();
    LegendShown = r.i16();
    LegendPosition = r.i16();
    LegendOrientation = r.i16();
    LegendBorderType = r.i16();
    LegendBackColor = r.i32();
    LegendForeColor = r.i32();
    LegendBorderWidth = r.i16();
    YChannel = r.i16();
    Y2Channel = r.i16();
    Y2AxisLineColor = r.i32();
    return true;
}

QByteArray MultiScaleBackupRecord::toBytes() const
{
    platform::LeWriter w;
    w.i16(ScaleType);
    w.i16(SelectShown);
    // Entry 0 is left out of the file. Two leading 16-bit fields and 128 entries of 16 bytes give
    // 4 + 2,048 = 2,052 bytes, which is kSize.
    for (int e = 1; e <= 128; ++e) {
        const auto& x = Entries[size_t(e)];
        w.f32(x.Low);
        w.f32(x.High);
        w.i16(x.Decimals);
        w.i16(x.Divisions);
        w.i16(x.SubDivisions);
        w.i16(x.Shown);
    }
    return bytesOf(w);
}

bool MultiScaleBackupRecord::fromBytes(const QByteArray& data)
{
    if (data.size() < kSize)
        return false;
    auto r = readerOf(data, kSize);
    ScaleType = r.i16();
    SelectShown = r.i16();
    for (int e = 1; e <= 128; ++e) {
        auto& x = Entries[size_t(e)];
        x.Low = r.f32();
        x.High = r.f32();
        x.Decimals = r.i16();
        x.Divisions = r.i16();
        x.SubDivisions = r.i16();
        x.Shown = r.i16();
    }
    return true;
}

namespace {

const QByteArray kTextsLine = QByteArrayLiteral("MultiScaleTexts");
// Longer than any number the table takes: a longer text is no scale text.
constexpr int kLongestText = 40;

} // namespace

QByteArray MultiScaleBackupRecord::textBytes() const
{
    QByteArray lines;
    for (int e = 1; e <= 128; ++e) {
        const MultiScaleTexts& x = Texts[size_t(e)];
        // The entry number leads the line because entries without texts are skipped, so the
        // position of a line does not tell its entry.
        if (!x.Low.isEmpty() || !x.High.isEmpty())
            lines += QByteArray::number(e) + '\t' + x.Low.toUtf8() + '\t' + x.High.toUtf8() + "\r\n";
    }
    return lines.isEmpty() ? QByteArray() : kTextsLine + "\r\n" + lines;
}

// Entries that no line names keep the texts they had, so start from a fresh record, as
// ReadMultiScale does. When two lines name the same entry, the later one wins.
void MultiScaleBackupRecord::takeTexts(const QByteArray& data)
{
    const QList<QByteArray> lines = data.split('\n');
    // Without the marker line the bytes behind the record are something else and are left alone.
    // Trimming drops the carriage return that splitting at the line feed leaves behind.
    if (lines.isEmpty() || lines.front().trimmed() != kTextsLine)
        return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split('\t');
        bool ok = false;
        // With other than three fields ok stays false, which also skips the empty piece after the
        // last line break.
        const int e = f.size() == 3 ? f[0].toInt(&ok) : 0;
        // The range check protects the index into Texts. The length limit counts UTF-8 bytes, not
        // characters.
        if (!ok || e < 1 || e > 128 || f[1].size() > kLongestText || f[2].size() > kLongestText)
            continue;
        Texts[size_t(e)] = {QString::fromUtf8(f[1]), QString::fromUtf8(f[2])};
    }
}

namespace etc {

// The folder is joined as it stands, so it must bring its own trailing separator. The number is
// filled into the file name alone, before joining, so a percent sign in the folder path is not
// taken for a placeholder.
QString TrendStylePath(int n) { return G.AppFolders[3] + QStringLiteral("TrndBak%1.sys").arg(n); }
QString MultiScalePath(int n) { return G.AppFolders[3] + QStringLiteral("MultiScaleBak%1.sys").arg(n); }
QString ChartHeaderPath(int n) { return G.AppFolders[3] + QStringLiteral("ChartHeader_%1.Dat").arg(n); }

void ReadTrendStyle(int n, TrendStyleRecord& record, short& result)
{
    QByteArray rec;
    switch (readRecord(TrendStylePath(n), TrendStyleRecord::kSize, rec)) {
    case RecordRead::Empty:
        result = 1;
        return;
    case RecordRead::Error:
        result = 2;
        return;
    case RecordRead::Read:
        break;
    }
    TrendStyleRecord r;
    result = r.fromBytes(rec) ? 0 : 2;
    if (result == 0)
        record = r;
}

bool WriteTrendStyle(int n, const TrendStyleRecord& record, QString* error)
{
    return writeRecord(TrendStylePath(n), record.toBytes(), error);
}

void ReadMultiScale(int n, MultiScaleBackupRecord& record, short& result)
{
    QByteArray rec, texts;
    // Set ahead of the read so that every early way out, as well as a refused record, reports
    // nothing stored.
    result = 1;
    if (readRecord(MultiScalePath(n), MultiScaleBackupRecord::kSize, rec, &texts) != RecordRead::Read)
        return;
    MultiScaleBackupRecord r;
    // A record no writer makes (a damaged or foreign file) counts as nothing stored.
    if (r.fromBytes(rec) && multiscale::BackupUsable(r)) {
        // Texts are taken only after the numbers have passed the check, so a refused record never
        // brings its texts along.
        r.takeTexts(texts);
        record = r;
        result = 0;
    }
}

// The record is not const because the defaults may overwrite the caller's values. ReadMultiScale
// creates a missing file, so a write that follows a read stores what the caller passes, while a
// write with no file present stores the defaults.
bool WriteMultiScale(int n, MultiScaleBackupRecord& record, QString* error)
{
    const QString path = MultiScalePath(n);
    if (!QFileInfo::exists(path))
        SetMultiScaleDefaults(record);
    // A reader of the record alone takes the first 2,052 bytes and keeps what follows them.
    return platform::writeFileAtomic(path, record.toBytes() + record.textBytes(), error);
}

void SetMultiScaleDefaults(MultiScaleBackupRecord& record)
{
    record.ScaleType = 0;
    record.SelectShown = 0;
    record.Entries[0] = {};
    // Texts kept from earlier scale ends would not belong to the default ends of -10 and 10.
    record.Texts = {};
    // Entries 1 to 4 start as shown, with -1 for true; the rest start hidden.
    for (int e = 1; e <= 128; ++e)
        record.Entries[size_t(e)] = {-10.0f, 10.0f, 1, 4, 5, int16_t(e <= 4 ? -1 : 0)};
}

QString PrintNumber(int32_t v)
{
    return (v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v)) + QLatin1Char(' ');
}

// Text has to be a single line, since a break inside it would push the numbers down and
// ParseChartHeader finds them by line position.
QByteArray ChartHeaderBytes(const ChartHeaderRecord& h)
{
    QString text = h.Text + QLatin1String("\r\n");
    for (int32_t v : {h.BorderType, h.BorderWidth, h.BackColor, h.ForeColor})
        text += PrintNumber(v) + QLatin1String("\r\n");
    return text.toUtf8();
}

// For the lines "Title", " 1 " and "x" the result is 2: Text and BorderType are set, and the other
// three fields keep what the caller had in them.
int ParseChartHeader(const QByteArray& bytes, ChartHeaderRecord& h)
{
    if (bytes.isEmpty())
        return 0;
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break gives no further line.
    if (!lines.isEmpty() && lines.last().isEmpty() && bytes.endsWith('\n'))
        lines.removeLast();
    if (lines.isEmpty())
        return 0;
    h.Text = lines[0];
    // Same order as in ChartHeaderBytes; field i stands on line i + 1, behind the text.
    int32_t* fields[] = {&h.BorderType, &h.BorderWidth, &h.BackColor, &h.ForeColor};
    int set = 1;
    for (int i = 0; i < 4; ++i) {
        if (i + 1 >= lines.size())
            return set;
        bool ok = false;
        // Trimming removes the blanks PrintNumber puts around the digits. Parsing in 64 bits lets
        // a value such as 3000000000 be recognised and refused instead of being cut to 32 bits.
        const qlonglong v = lines[i + 1].trimmed().toLongLong(&ok);
        if (!ok || v < INT32_MIN || v > INT32_MAX)
            return set;
        *fields[i] = int32_t(v);
        ++set;
    }
    return set;
}

} // namespace etc
