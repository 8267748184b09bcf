#pragma once
// The report sheet of one trend window: pages of 30 listed records by 12 channels with their
// headings and per-page minimum, maximum and average, each made on demand from its page
// number, and the report's CSV file over all listed records. No widgets: the trend window and
// its data list are read through ReportSource; the sheet drawing is in reportdrawing.h.
#include "common/TextTable.h"
#include "platform/chart/chartstats.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace report {

constexpr int kRowsPerPage = 30;
constexpr int kSlotsPerPage = 12;

// A failure of the report with the number and description the windows show.
class ReportError : public std::runtime_error {
public:
    ReportError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

struct ReportRow {
    QString No, Date, Time;
    std::array<QString, kSlotsPerPage> Value;
};

struct ReportPage {
    std::array<QString, kSlotsPerPage> ChannelLabel, ChannelTag, ChannelUnit;
    std::vector<ReportRow> Rows; // up to 30, in listing order
    std::array<QString, kSlotsPerPage> MinText, MaxText, AveText;
    QChar DecimalSep = u'.'; // of the number texts
};

// What the report reads of a trend window and of its data list.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual int32_t ListRows() const = 0;                // positions the data list lists
    virtual int32_t ListChannels() const = 0;            // channel columns of the data list
    virtual int32_t Item(int32_t position) const = 0;    // chart point of a list position
    virtual bool Circular() const { return false; }      // the chart is the circular display
    virtual int32_t CurrentTurn() const { return 1; }
    virtual double X(int32_t point) const = 0;           // series 1
    virtual double Y(int32_t channel, int32_t point) const = 0; // percent; 1e308 no value
    // Date (in LongDateFormat) and time texts of a sample index.
    virtual void SampleTime(int32_t sample, QString& date, QString& time) const = 0;
    virtual QString StatusText(int32_t row, int32_t channel) const = 0;
    // The channel's value at chart point `point`, whose Y is `plotted` (not 1e308), rounded as
    // its values are shown.
    virtual double Value(int32_t channel, int32_t point, double plotted) const = 0;
    // A figure worked out of `count` of the channel's values, the largest `largest` in size (its
    // column's average), with no more digits than they hold and rounded as its values are shown:
    // the decimals of its mantissa, of its file's column or of its pen, as the channel has them
    // (etc::RoundStatistic).
    virtual double RoundStatistic(double value, double largest, int64_t count, int32_t channel) const = 0;
    virtual int16_t FormatCode(int32_t channel) const = 0;
    virtual QString Tag(int32_t channel) const = 0;
    virtual QString Unit(int32_t channel) const = 0;
};

// Minimum, maximum and average of the value texts of one channel column, in double precision.
struct ColumnStatistic {
    double MinValue = 0, MaxValue = 0;
    // Compensated, as the series statistics sum: a long column of large values keeps its decimals.
    chart::CompensatedSum SumValue;
    int64_t ValueCount = 0;
    bool NoNumberYet = true;
    bool OnlyStarTexts = true;

    void Add(const QString& text, QChar decimalSep);
    // The same for a text already read: `numeric` and `number` say what it reads as.
    void Add(const QString& text, bool numeric, double number);
    // "****" for star texts only; the formatted numbers when one was seen; else empty texts.
    // The average is rounded as the channel's values are (`roundStatistic` of the average, the
    // largest value's size and the count) before its format is applied, so it keeps the digits
    // its column shows and none its values do not hold.
    using Rounding = std::function<double(double value, double largest, int64_t count)>;
    void Texts(int16_t formatCode, const Rounding& roundStatistic, QString& minText, QString& maxText,
               QString& aveText) const;
};

// "CH" and the channel number without leading zeros or blanks.
QString ChannelLabel(int32_t channel);

// The hour and minute of a record's time text, as the sheet's TIME column and the CSV show
// them: "0:05" of "0:05:30", "13:45" of "13:45:00.5". The hour has no leading zero, so the
// time's first five characters would end in the separator before the seconds for hours 0 to 9.
QString HourMinuteText(const QString& time);

// The pages of a report: channel groups of 12 one after another, each over the same listed
// records (position 1, 1 + Step, ... with Step = PrintSkipCount + 1), 30 records a page.
class ReportBook {
public:
    // `missingText`: the text of a value without value and status word (text 179, trimmed).
    ReportBook(const ReportSource& source, int32_t printSkipCount, QString missingText, QString longDateFormat);

    int32_t PageCount() const { return pageCount_; }
    int32_t ListedRecords() const { return listed_; }
    int32_t Channels() const { return channels_; }
    int32_t Step() const { return step_; }
    // Page 1..PageCount; throws ReportError for a page outside or a value that cannot be read.
    ReportPage Page(int32_t page) const;

    // The texts of listed record i (1-based): the full date and time texts of its sample, and
    // the value text of channel c.
    int32_t SampleOf(int32_t listed, int32_t& point) const;
    QString ValueText(int32_t channel, int32_t point, int32_t sample) const;
    // The same text, with whether it reads as a number and which (what the statistics count).
    QString ValueText(int32_t channel, int32_t point, int32_t sample, bool& numeric, double& number) const;
    // The number the value's text reads as, from the value alone, when that is known without
    // the text (a decimal of few places in the natural format); false when the text must be read.
    bool ValueNumber(int32_t channel, int32_t point, double& number) const;
    // How channel c's figures are rounded: as its values are (ReportSource::RoundStatistic).
    ColumnStatistic::Rounding RoundingOf(int32_t channel) const;
    const ReportSource& Source() const { return src_; }
    QChar DecimalSep() const { return sep_; }

private:
    QString tagOf(int32_t c) const;
    bool knownNumber(double value, int16_t format, double& number) const;
    const ReportSource& src_;
    int32_t step_ = 1;
    int32_t listed_ = 0;
    int32_t channels_ = 0;
    int32_t groups_ = 1;
    int32_t pagesPerGroup_ = 0;
    int32_t pageCount_ = 0;
    QString missing_;
    bool yearFirst_ = true;
    QChar sep_;
};

// What the CSV adds to the pages: the window's file name and its markers.
struct ReportCsvExtras {
    QString WindowFileName;
    int32_t SampleInterval = 0; // ms
    int16_t OpenFileType = -1;
    int ChartLabelCount = 0;
    const TextTable* Markers = nullptr; // the window's marker rows: date-time, ms, text
};

// A field as the CSV writes it: a text goes through platform::csv::TextField (a would-be
// formula gets an apostrophe), a number or time only through platform::csv::Quoted; a field
// holding a comma, a quote or a line break is quoted.
QString CsvTextField(const QString& text);
QString CsvField(const QString& text);

// Writes the report CSV (UTF-8, CR LF) under a temporary name and renames it over `path` when
// complete, so a failure leaves no half file. `pump` is told after every block of rows how many
// of how many are written (it lets events run when their time has come); an exception from it
// ends the write, and the target stays as it was. Returns false with the reason in `error`.
bool WriteReportCsv(const QString& path, const ReportBook& book, const ReportCsvExtras& extras, QString* error,
                    const std::function<void(int32_t done, int32_t total)>& pump = {});

} // namespace report
