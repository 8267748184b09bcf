/*
 * Turns the listed records of a trend window into numbered report pages and into one CSV file,
 * reading both through ReportSource. ReportBook fixes the page layout in its constructor; each row
 * then goes from listed number to chart point and sample, on to the value texts, and the numbers
 * those texts read as feed a ColumnStatistic per channel. A page sums only its own rows, the CSV
 * all listed records. CSV lines collect in a buffer that goes out in blocks to an atomic file,
 * which has to be committed at the end.
 */
#include "printing/reportsheet.h"

#include "platform/csvfield.h"
#include "platform/files.h"
#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace report {

namespace {

// Tested with >=, so a plotted value of 1e308 or more is missing and is never handed to
// ReportSource::Value.
constexpr double kNoValue = 1e308;
// Rows of the CSV between two calls of its pump: a few milliseconds of work.
constexpr int32_t kRowsPerPump = 64;

ReportError subscriptError() { return ReportError(9, QStringLiteral("Subscript out of range")); }

} // namespace

void ColumnStatistic::Add(const QString& text, QChar decimalSep)
{
    double v = 0;
    const bool numeric = platform::valuetext::parseNumber(text, v, decimalSep);
    Add(text, numeric, v);
}

// A number clears both flags, a text without a leading star clears only OnlyStarTexts, and a star
// text changes nothing. After "****", "12.5" and "OFF" the count is 1 and all three figures come
// from 12.5.
void ColumnStatistic::Add(const QString& text, bool numeric, double v)
{
    if (numeric) {
        // The first number sets both extremes; the initial 0 would otherwise stay the minimum of a
        // column holding 5 and 7.
        if (NoNumberYet) {
            NoNumberYet = false;
            OnlyStarTexts = false;
            MinValue = MaxValue = v;
            SumValue = {};
            SumValue.add(v);
        } else {
            if (MinValue > v)
                MinValue = v;
            if (MaxValue < v)
                MaxValue = v;
            SumValue.add(v);
        }
        ++ValueCount;
    } else if (!text.startsWith(QLatin1Char('*'))) {
        OnlyStarTexts = false;
    }
}

// The star test comes first because a column of star texts has no number either and would
// otherwise come out empty. Past the second test ValueCount is at least 1, so the average can be
// divided.
void ColumnStatistic::Texts(int16_t formatCode, const Rounding& roundStatistic, QString& minText, QString& maxText,
                            QString& aveText) const
{
    if (OnlyStarTexts) {
        minText = maxText = aveText = QStringLiteral("****");
        return;
    }
    if (NoNumberYet) {
        minText.clear();
        maxText.clear();
        aveText.clear();
        return;
    }
    minText = etc::FormatValueText(MinValue, formatCode);
    maxText = etc::FormatValueText(MaxValue, formatCode);
    // The average keeps the digits of the values it is made of: fixed decimals would turn an
    // exponent channel's 2.68E-03 into 0.00E+00 and a float column's 2537.801 into 2538.
    const double a = SumValue.value() / double(ValueCount);
    // Either end can be the larger in size: -8.5 and 3 give 8.5.
    const double largest = std::max(std::fabs(MinValue), std::fabs(MaxValue));
    aveText = etc::FormatValueText(roundStatistic(a, largest, ValueCount), formatCode);
}

QString ChannelLabel(int32_t channel) { return QStringLiteral("CH") + QString::number(channel); }

QString HourMinuteText(const QString& time)
{
    qsizetype hourDigits = 0;
    while (hourDigits < time.size() && time[hourDigits].isDigit())
        ++hourDigits;
    // The hour, the time separator and the minute's two digits.
    return time.left(hourDigits + 3);
}

// The source is kept by reference and must outlive the book. Rows and channels are counted only
// here, so a list that changes later does not change the page count.
ReportBook::ReportBook(const ReportSource& source, int32_t printSkipCount, QString missingText, QString longDateFormat)
    : src_(source), missing_(std::move(missingText)), yearFirst_(longDateFormat == QLatin1String("YYYY/MM/DD")),
      sep_(recorder::locale().decimalSep)
{
    step_ = printSkipCount >= 0 ? printSkipCount + 1 : 1;
    const int32_t rows = std::max<int32_t>(0, src_.ListRows());
    channels_ = std::max<int32_t>(0, src_.ListChannels());
    // 61 rows with step 2 give 60 / 2 + 1 = 31 listed records. Zero rows are handled apart,
    // because -1 / 2 truncates to 0 and the formula would list one record.
    listed_ = rows == 0 ? 0 : int32_t((int64_t(rows) - 1) / step_ + 1);
    // 13 channels give 24 / 12 = 2 groups. Without channels one group remains, whose rows hold
    // only number, date and time.
    groups_ = channels_ <= kSlotsPerPage ? 1 : (channels_ + kSlotsPerPage - 1) / kSlotsPerPage;
    // 31 listed records give 60 / 30 = 2 pages a group, so two groups make 4 pages.
    pagesPerGroup_ = (listed_ + kRowsPerPage - 1) / kRowsPerPage;
    pageCount_ = int32_t(int64_t(groups_) * pagesPerGroup_);
}

// The returned function holds a pointer to this book and must not be called once the book is gone.
ColumnStatistic::Rounding ReportBook::RoundingOf(int32_t channel) const
{
    return [this, channel](double v, double largest, int64_t count) {
        return src_.RoundStatistic(v, largest, count, channel);
    };
}

QString ReportBook::tagOf(int32_t c) const
{
    const QString tag = src_.Tag(c).trimmed();
    return tag.isEmpty() ? ChannelLabel(c) : tag;
}

int32_t ReportBook::SampleOf(int32_t listed, int32_t& point) const
{
    // Listed record 3 with step 2 is list position 1 + 2 * 2 = 5.
    const int32_t r = int32_t(1 + int64_t(listed - 1) * step_);
    point = src_.Item(r);
    const double xv = src_.X(point);
    // The range is tested before the cast, since converting a NaN or a double too large for
    // int32_t is undefined; such an x becomes 0.
    int32_t x = std::isfinite(xv) && std::fabs(xv) < 2e9 ? int32_t(std::nearbyint(xv)) : 0;
    if (src_.Circular()) {
        // A turn is 360 samples long, so x = 90 in turn 2 is sample 450. An x of 360 counts as the
        // turn's start and gives 360 there, not 720.
        if (x == 360)
            x = 0;
        x = (src_.CurrentTurn() - 1) * 360 + x;
    }
    return x;
}

QString ReportBook::ValueText(int32_t channel, int32_t point, int32_t sample) const
{
    const double y = src_.Y(channel, point);
    if (y >= kNoValue) {
        // On the circular display the row comes from the sample, which includes the turns before;
        // the chart point alone does not tell the turn.
        const QString status = src_.StatusText(src_.Circular() ? sample + 1 : point, channel);
        return status.isEmpty() ? missing_ : status;
    }
    return etc::FormatValueText(src_.Value(channel, point, y), src_.FormatCode(channel));
}

// Answers only for format code 0 and while the locale still has the separator the book was built
// with; under other conditions the text might not read back as v. `number` is written only when
// the result is true.
bool ReportBook::knownNumber(double v, int16_t format, double& number) const
{
    if (format != 0 || recorder::locale().decimalSep != sep_)
        return false;
    int64_t digits = 0;
    int places = 0;
    if (v != 0 && !etc::DecimalOfFewPlaces(v, digits, places))
        return false;
    number = v == 0 ? 0.0 : v; // the text "0" reads as zero without a sign
    return true;
}

bool ReportBook::ValueNumber(int32_t channel, int32_t point, double& number) const
{
    const double y = src_.Y(channel, point);
    return y < kNoValue && knownNumber(src_.Value(channel, point, y), src_.FormatCode(channel), number);
}

// Takes the number straight from the value where knownNumber allows it, which saves parsing the
// text. Other texts are parsed, status texts included, so a status that reads as a number enters
// the statistics.
QString ReportBook::ValueText(int32_t channel, int32_t point, int32_t sample, bool& numeric, double& number) const
{
    const double y = src_.Y(channel, point);
    QString text;
    if (y >= kNoValue) {
        text = ValueText(channel, point, sample);
    } else {
        const double v = src_.Value(channel, point, y);
        const int16_t format = src_.FormatCode(channel);
        text = etc::FormatValueText(v, format);
        if (knownNumber(v, format, number)) {
            numeric = true;
            return text;
        }
    }
    numeric = platform::valuetext::parseNumber(text, number, sep_);
    return text;
}

ReportPage ReportBook::Page(int32_t page) const
{
    // Also guards the divisions below: with nothing listed pagesPerGroup_ is 0, but so is
    // pageCount_, and every page number is refused.
    if (page < 1 || page > pageCount_)
        throw subscriptError();
    // With 2 pages a group, page 3 is group 1 and chunk 0: it starts at channel 13 and again at
    // listed record 1.
    const int32_t group = (page - 1) / pagesPerGroup_;
    const int32_t chunk = (page - 1) % pagesPerGroup_;
    const int32_t first = 1 + group * kSlotsPerPage;
    ReportPage p;
    p.DecimalSep = sep_;
    for (int q = 0; q < kSlotsPerPage; ++q) {
        const int32_t c = first + q;
        // Slots past the last channel keep their empty texts, here and in the loops below.
        if (c > channels_)
            continue;
        p.ChannelLabel[size_t(q)] = ChannelLabel(c);
        p.ChannelTag[size_t(q)] = tagOf(c);
        p.ChannelUnit[size_t(q)] = src_.Unit(c).trimmed();
    }
    std::array<ColumnStatistic, kSlotsPerPage> stats{};
    const int32_t from = chunk * kRowsPerPage + 1;
    const int32_t to = std::min(listed_, from + kRowsPerPage - 1);
    p.Rows.reserve(size_t(to - from + 1));
    for (int32_t listNo = from; listNo <= to; ++listNo) {
        ReportRow row;
        int32_t point = 0;
        const int32_t x = SampleOf(listNo, point);
        QString date, time;
        src_.SampleTime(x, date, time);
        row.No = QString::number(listNo);
        // Two-digit year, the date's order kept.
        row.Date = yearFirst_ ? date.mid(2, 8) : date.left(6) + date.mid(8, 2);
        row.Time = HourMinuteText(time);
        for (int q = 0; q < kSlotsPerPage; ++q) {
            const int32_t c = first + q;
            if (c > channels_)
                continue;
            bool numeric = false;
            double number = 0;
            row.Value[size_t(q)] = ValueText(c, point, x, numeric, number);
            stats[size_t(q)].Add(row.Value[size_t(q)], numeric, number);
        }
        p.Rows.push_back(std::move(row));
    }
    for (int q = 0; q < kSlotsPerPage; ++q) {
        const int32_t c = first + q;
        if (c > channels_)
            continue;
        stats[size_t(q)].Texts(src_.FormatCode(c), RoundingOf(c), p.MinText[size_t(q)],
                               p.MaxText[size_t(q)], p.AveText[size_t(q)]);
    }
    return p;
}

QString CsvTextField(const QString& text) { return platform::csv::TextField(text, u','); }

QString CsvField(const QString& text) { return platform::csv::Quoted(text, u','); }

namespace {

// Lines go out in blocks to the checked atomic writer: the target is replaced only when complete.
class CsvOut {
public:
    explicit CsvOut(const QString& path) : file_(path) {}
    bool open()
    {
        if (!file_.open())
            return fail();
        // A line is added before the size is checked, so the buffer can pass kBlock; the extra
        // bytes leave room for that.
        buffer_.reserve(kBlock + 4096);
        return true;
    }
    void line(const QString& text)
    {
        buffer_ += text.toUtf8();
        buffer_ += "\r\n";
    }
    // After false the file is already cancelled, so the caller has to stop writing.
    bool flushIfFull() { return buffer_.size() < kBlock || flush(); }
    bool flush()
    {
        if (buffer_.isEmpty())
            return true;
        if (!file_.write(buffer_))
            return fail();
        buffer_.clear();
        return true;
    }
    // The last, partly filled block is still in the buffer and must go out before the commit.
    bool commit(const QString&) { return (flush() && file_.commit()) || fail(); }
    QString error;

private:
    bool fail()
    {
        error = file_.error();
        file_.cancel();
        return false;
    }
    static constexpr qsizetype kBlock = 1 << 20;
    platform::AtomicFile file_;
    QByteArray buffer_;
};

} // namespace

bool WriteReportCsv(const QString& path, const ReportBook& book, const ReportCsvExtras& extras, QString* error,
                    const std::function<void(int32_t done, int32_t total)>& pump)
{
    const ReportSource& src = book.Source();
    const int32_t C = book.Channels();
    CsvOut out(path);
    auto failed = [&] {
        if (error)
            *error = out.error;
        return false;
    };
    if (!out.open())
        return failed();
    const QChar comma = QLatin1Char(',');
    out.line(CsvField(QStringLiteral("FILE NAME:") + extras.WindowFileName));
    out.line(QString());
    // Three fixed columns stand before the channels. The tag, unit and statistic rows start with a
    // name and two commas, which keeps their cells under the right channel.
    QString l = QStringLiteral("NO.,DATE,TIME");
    for (int32_t c = 1; c <= C; ++c)
        l += comma + ChannelLabel(c);
    out.line(l);
    l = QStringLiteral("TAG NAME,,");
    for (int32_t c = 1; c <= C; ++c) {
        const QString tag = src.Tag(c).trimmed();
        l += comma + CsvTextField(tag.isEmpty() ? ChannelLabel(c) : tag);
    }
    out.line(l);
    l = QStringLiteral("UNIT,,");
    for (int32_t c = 1; c <= C; ++c)
        l += comma + CsvTextField(src.Unit(c).trimmed());
    out.line(l);

    // One element more than channels, so that the channel number is the index; element 0 stays
    // unused.
    std::vector<ColumnStatistic> stats(size_t(C) + 1);
    for (int32_t i = 1; i <= book.ListedRecords(); ++i) {
        int32_t point = 0;
        const int32_t x = book.SampleOf(i, point);
        QString date, time;
        src.SampleTime(x, date, time);
        l = QString::number(i) + comma + CsvField(date.left(10)) + comma + CsvField(HourMinuteText(time));
        for (int32_t c = 1; c <= C; ++c) {
            bool numeric = false;
            double number = 0;
            const QString v = book.ValueText(c, point, x, numeric, number);
            stats[size_t(c)].Add(v, numeric, number);
            l += comma;
            l += CsvField(v);
        }
        out.line(l);
        // Checked after each record, so the buffer stays near one block however many records are
        // listed.
        if (!out.flushIfFull())
            return failed();
        // 100 records give a single call, at 64; the remaining 36 are not reported.
        if (pump && i % kRowsPerPump == 0)
            pump(i, book.ListedRecords());
    }
    QString mins = QStringLiteral("MIN:,,"), maxs = QStringLiteral("MAX:,,"), aves = QStringLiteral("AVE:,,");
    for (int32_t c = 1; c <= C; ++c) {
        QString mn, mx, av;
        stats[size_t(c)].Texts(src.FormatCode(c), book.RoundingOf(c), mn, mx, av);
        mins += comma + CsvField(mn);
        maxs += comma + CsvField(mx);
        aves += comma + CsvField(av);
    }
    out.line(mins);
    out.line(maxs);
    out.line(aves);

    const int16_t type = extras.OpenFileType;
    if (extras.ChartLabelCount > 1 && (type == 0 || type == 1 || type == -1) && extras.Markers) {
        const TextTable& m = *extras.Markers;
        out.line(QString());
        out.line(QStringLiteral("MARKER LIST"));
        out.line(QStringLiteral("DATE,TIME,MARKER TEXT"));
        // The file's markers: the rows up to the last that holds one (the table keeps spare
        // empty rows after them).
        for (int j = 1; j <= m.DataRowCount(); ++j) {
            const QString moment = m.Text(1, j);
            QString t = moment.right(8);
            // Below 1000 ms several samples can share a second, so column 2 is added: "08:05:09"
            // and "250" give "08:05:09.250".
            if (extras.SampleInterval < 1000)
                t += QLatin1Char('.') + m.Text(2, j);
            out.line(CsvField(moment.left(10)) + comma + CsvField(t) + comma + CsvTextField(m.Text(3, j)));
            if (!out.flushIfFull())
                return failed();
        }
    }
    // Each failure above has returned before this point, so an incomplete file is not committed.
    if (!out.commit(path))
        return failed();
    return true;
}

} // namespace report
