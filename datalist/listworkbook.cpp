/*
 * Writes the listed rows into workbook sheets, each with a time column, value columns and, when
 * asked for, a comment block and a line chart. PlanWorkbook fixes the row step and the split into
 * sheets, and writeSheets follows that plan row by row. A value goes through its list text: it is
 * formatted, parsed back by ParseValueText and written with a format showing the same digits.
 * WorkbookChartOf reads the chart style beforehand without cell ranges, which writeSheets fills in
 * on a copy per sheet. WriteListWorkbook frames this with create and close, and reports failures
 * and exceptions as false.
 */
#include "datalist/listworkbook.h"

#include "datalist/sampleclock.h"

#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/cnumber.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"
#include "trend/window/trendwindowdata.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace datalist {

namespace {

// Marks a missing plotted value. It is compared exactly, so it must stay the same constant the
// chart data uses.
constexpr double kHole = 1e308;

// Line widths of the spreadsheet's border weights, in points.
constexpr double kThin = 0.75, kMedium = 1.5, kThick = 2.25;

// Picks one of three weights by range: width 5 gives 0.75, width 6 gives 1.5 and width 11 gives
// 2.25.
double weightByWidth(int width)
{
    if (width >= 1 && width <= 5)
        return kThin;
    if (width >= 6 && width <= 10)
        return kMedium;
    return kThick;
}

// Line and marker are translated independently, so a series with line pattern none can still show
// its symbols. In that case dash, width and colour keep their defaults.
platform::WorkbookSeries seriesStyle(const chart::ChartSeries& s)
{
    platform::WorkbookSeries out;
    const chart::LineStyle& line = s.line();
    using Dash = platform::WorkbookLine::Dash;
    if (line.pattern == chart::LineNone) {
        out.line.none = true;
    } else {
        out.line.dash = line.pattern == chart::LineSolid     ? Dash::Solid
                        : line.pattern == chart::LineDotted  ? Dash::RoundDot
                        : line.pattern == chart::LineDashDot ? Dash::DashDot
                                                             : Dash::Default;
        out.line.width = weightByWidth(line.width);
        out.line.color = line.color;
    }
    const chart::SymbolStyle& sym = s.symbol();
    platform::WorkbookMarker& m = out.marker;
    m.lineColor = sym.color;
    m.fillColor = sym.color;
    // A symbol size of 0 is raised to 1; other sizes pass unchanged.
    m.size = sym.size == 0 ? 1 : sym.size;
    using T = platform::WorkbookMarker::Type;
    // Shapes 2 to 5 are filled markers and 10, 11, 14 and 15 are the same four without fill. The
    // star is unfilled too, and a shape not listed gives no marker.
    switch (sym.shape) {
    case 2: m.type = T::Circle; break;
    case 3: m.type = T::Square; break;
    case 4: m.type = T::Triangle; break;
    case 5: m.type = T::Diamond; break;
    case 6: m.type = T::Star; m.noFill = true; break;
    case 10: m.type = T::Circle; m.noFill = true; break;
    case 11: m.type = T::Square; m.noFill = true; break;
    case 14: m.type = T::Triangle; m.noFill = true; break;
    case 15: m.type = T::Diamond; m.noFill = true; break;
    default: m.type = T::None; break;
    }
    return out;
}

// A blank title counts as none, but a title that has text is returned with its outer spaces kept.
std::optional<QString> axisTitle(const chart::ChartAxis& a)
{
    if (a.title().trimmed().isEmpty())
        return std::nullopt;
    return a.title();
}

int roundedSpacing(double v)
{
    // The range is checked before the cast, and 0 tells the caller there is no usable spacing.
    // Halves go to the even number in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(v) || v < 1 || v > 31999)
        return 0;
    return int(std::nearbyint(v));
}

// One cell of a value: empty, a number in a format, or a text.
struct Cell {
    enum Kind : uint8_t { Empty, Number, Text } kind = Empty;
    double value = 0;
    int format = 0;
    QString text;
};

// The cells of one channel's values, each distinct value made once.
class ValueCells {
public:
    // Keeps references to the source and the workbook, so both must outlive this object. The
    // reader is asked to remember no roundings, because repeated values are answered from cache_.
    ValueCells(const ListSource& s, int channel, bool logScale, platform::WorkbookWriter& book)
        : s_(s), channel_(channel), log_(logScale), book_(book), reader_(s.Reader(channel, 0))
    {
        // The channel is checked before it indexes the table; without a window or with a channel
        // out of range, format code 0 is used.
        code_ = s.window && channel >= 1 && channel <= kPenCount ? s.window->ChannelTable[channel].FormatCode : 0;
        sep_ = recorder::locale().decimalSep;
    }
    // The cell of chart point `point`, whose plotted value is y (not a hole).
    const Cell& cell(int32_t point, double y)
    {
        // By what the value is worked out from: where the chart plots percents, the value itself
        // (percents of a narrow range far from the values keep too few of their digits to tell
        // them apart).
        const double raw = reader_ ? reader_->Raw(point, y) : y;
        // The key is the raw value before formatting, so a repeated value skips the formatting,
        // the parsing and the format lookup.
        auto it = cache_.constFind(raw);
        if (it != cache_.cend())
            return *it;
        Cell c;
        const double value = reader_ ? reader_->ValueOf(raw) : etc::PercentToValue(raw, int16_t(channel_), s_.group);
        const QString t = etc::FormatValueText(value, code_);
        const ValueCell v = ParseValueText(t, sep_);
        if (v.numeric) {
            // The test uses the parsed number, not the raw one: on a logarithmic axis a tiny
            // positive value whose text reads "0.00" also stays empty.
            if (!(log_ && v.value <= 0)) {
                c.kind = Cell::Number;
                c.value = v.value;
                c.format = book_.NumberFormat(v.format);
            }
        } else if (!t.isEmpty()) {
            c.kind = Cell::Text;
            c.text = t;
        }
        // Bounds the memory of a long export. Clearing comes before the insert, so the returned
        // reference points at a live entry; it holds until the next call, which may clear or grow
        // the table.
        if (cache_.size() >= 65536)
            cache_.clear();
        return *cache_.insert(raw, c);
    }

private:
    const ListSource& s_;
    int channel_;
    bool log_;
    platform::WorkbookWriter& book_;
    std::optional<etc::PenPointReader> reader_;
    int16_t code_ = 0;
    QChar sep_;
    QHash<double, Cell> cache_;
};

// Writes the sheets; false at the first cell or sheet that fails.
bool writeSheets(platform::WorkbookWriter& book, const WorkbookInput& in, const std::function<void(int)>& progress)
{
    const ExportInput& rows = in.rows;
    const ListSource& src = rows.source;
    const int32_t count = rows.index ? rows.index->count() : 0;
    const WorkbookPlan plan = PlanWorkbook(count, rows.skipCount, int(rows.channels.size()));
    // No progress is reported on this path.
    if (plan.sheetCount == 0)
        return book.AddSheet(); // an empty list: one empty sheet, no chart

    const bool circular = src.Circular();
    // A record offset of 0 counts as not given, and the turn's offset takes its place. On turn 3
    // that is 720; a record offset of 720 as well makes valueShift 0, so time and values come from
    // the same row.
    const int32_t timeOffset = rows.recordOffset != 0 ? rows.recordOffset : src.TurnOffset();
    // In circular display the values come from the point of the list's own turn.
    const int32_t valueShift = circular ? rows.recordOffset - src.TurnOffset() : 0;
    SampleClock clock(src);
    // One entry per shown channel, in the order of rows.channels, so index j serves both. They are
    // made once for all sheets, so cached cells carry over from sheet to sheet.
    std::vector<ValueCells> values;
    values.reserve(rows.channels.size());
    for (int c : rows.channels)
        values.emplace_back(src, c, in.logScale, book);

    std::vector<commentlabels::CommentRow> comments;
    if (rows.withComments) {
        comments = rows.comments;
        // Sorts the copy, as the input is const. Comments with equal time texts keep their given
        // order.
        std::stable_sort(comments.begin(), comments.end(),
                         [](const commentlabels::CommentRow& a, const commentlabels::CommentRow& b) { return a.time < b.time; });
    }

    QString date, time;
    int lastPercent = -1;
    for (int32_t s = 1; s <= plan.sheetCount; ++s) {
        if (!book.AddSheet(SheetNameOf(in.baseName, s, plan.sheetCount)))
            return false;
        // Titles from column B: the time column, then the shown channels.
        if (!book.WriteString(0, 1, rows.timeTitle))
            return false;
        for (int j = 0; j < int(rows.channelTitles.size()); ++j)
            if (!book.WriteString(0, j + 2, rows.channelTitles[j]))
                return false;
        // Rows are numbered through the whole export while `row` restarts at 1 on each sheet. With
        // 45000 rows at 20000 per sheet, sheet 3 takes 40001 to 45000. The end is worked out in 64
        // bits because the product may pass the row count before it is capped.
        const int32_t first = (s - 1) * plan.rowsPerSheet + 1;
        const int32_t last = std::min<int64_t>(int64_t(s) * plan.rowsPerSheet, plan.rowCount);
        int row = 1;
        for (int32_t k = first; k <= last; ++k, ++row) {
            // List position of export row k: with a skip count of 2 the step is 3, so rows 1, 2
            // and 3 read positions 1, 4 and 7. A position outside the list leaves its sheet row
            // blank, but the row is still used up, so later rows keep their places.
            const int64_t p = int64_t(k - 1) * plan.step + 1 + (circular ? 0 : rows.recordOffset);
            if (p >= 1 && p <= count) {
                const int32_t r = rows.index->Item(int32_t(p));
                const int32_t sample = src.SampleIndexWith(r, circular ? timeOffset : 0);
                clock.texts(sample, date, time);
                if (!book.WriteString(row, 0, date) || !book.WriteString(row, 1, time))
                    return false;
                const int64_t vp = p + valueShift;
                // The shifted position may fall outside the list although p does not; date and
                // time are then written without values.
                if (vp >= 1 && vp <= count) {
                    const int32_t point = circular ? rows.index->Item(int32_t(vp)) : r;
                    for (size_t j = 0; j < rows.channels.size(); ++j) {
                        const double y = src.Y(rows.channels[j], point);
                        // A missing value or NaN leaves the cell unwritten. Filtering here also
                        // keeps a NaN y away from the cache lookup, where it would not equal
                        // itself.
                        if (y == kHole || y != y)
                            continue;
                        const Cell& c = values[j].cell(point, y);
                        const int col = int(j) + 2;
                        // An empty cell writes nothing and counts as success.
                        if (c.kind == Cell::Number ? !book.WriteNumber(row, col, c.value, c.format)
                            : c.kind == Cell::Text ? !book.WriteString(row, col, c.text)
                                                   : false)
                            return false;
                    }
                }
            }
            // Up to 1000 rows the callback runs when the percentage changes. Longer exports call
            // it every 256 rows even if the number is the same, so a callback that pumps events
            // still gets its turn. Row 500 of 1000 gives 500 * 50 / 1000 = 25.
            if (progress && (plan.rowCount <= 1000 || k % 256 == 0)) {
                const int percent = int(int64_t(k) * kWorkbookRowsPercent / plan.rowCount);
                if (percent != lastPercent || plan.rowCount > 1000)
                    progress(lastPercent = percent);
            }
        }
        // Row 0 holds the titles, so the data fill sheet rows 1 to n; the chart range below relies
        // on this.
        const int n = last - first + 1;
        if (rows.withComments) {
            // An empty row keeps the comment block out of the chart's region.
            int at = n + 2;
            bool ok = book.WriteString(at++, 0, Common::GetLangText(292));
            ok = ok && book.WriteString(at, 0, Common::GetLangText(220)) &&
                 book.WriteString(at, 1, Common::GetLangText(77)) && book.WriteString(at, 2, Common::GetLangText(293));
            ++at;
            // The whole block is repeated on every sheet. After a failed write, `ok` stops the
            // remaining ones, and a comment without a time takes no row.
            for (const commentlabels::CommentRow& c : comments) {
                if (!ok)
                    break;
                if (c.time.isEmpty())
                    continue;
                // The part before the first space goes to column 0 and the next to column 1. A
                // missing part is written as an empty text, since value() returns a default beyond
                // the end.
                const QStringList parts = c.time.split(u' ');
                ok = book.WriteString(at, 0, parts.value(0)) && book.WriteString(at, 1, parts.value(1)) &&
                     book.WriteString(at, 2, c.text);
                ++at;
            }
            if (!ok)
                return false;
        }
        if (in.chart && !rows.channels.empty()) {
            // A copy per sheet, because the range differs with n. The categories are the time
            // texts of column 1, and series j reads column j + 2, matching the order in which the
            // values were written. Channels beyond kMaxChartSeries stay in the table without a
            // line.
            platform::WorkbookChart chart = *in.chart;
            chart.titleRow = 0;
            chart.firstRow = 1;
            chart.lastRow = n;
            chart.categoryColumn = 1;
            chart.textCategories = true;
            chart.series.resize(std::min(rows.channels.size(), size_t(platform::kMaxChartSeries)));
            for (size_t j = 0; j < chart.series.size(); ++j)
                chart.series[j].column = int(j) + 2;
            book.InsertChart(chart); // a chart the library refuses leaves the sheet without it
        }
    }
    // The last row need not fall on a multiple of 256: with 1100 rows the last call comes at row
    // 1024 with 46, so the rows' part is completed here.
    if (progress)
        progress(kWorkbookRowsPercent);
    return true;
}

} // namespace

// The budget is tested on the whole export first: 100000 rows of 2 channels fit and still split at
// 32000 rows. With 30000 rows of 20 channels, 20000 * 20 = 400000 is too many, so one halving
// gives 10000. The loop stops at 1 row however many channels there are.
int32_t RowsPerSheet(int64_t rowCount, int shownChannels)
{
    if (rowCount * shownChannels <= kSheetCellBudget)
        return 32000;
    int32_t rows = 20000;
    while (int64_t(rows) * shownChannels > kSheetCellBudget && rows > 1)
        rows /= 2;
    return rows;
}

WorkbookPlan PlanWorkbook(int32_t listCount, int32_t skipCount, int shownChannels)
{
    WorkbookPlan p;
    // A negative skip count is taken as 0. Both divisions round up: 10 listed rows at step 3 give
    // (10 + 2) / 3 = 4 rows, positions 1, 4, 7 and 10.
    p.step = std::max<int32_t>(skipCount, 0) + 1;
    p.rowCount = listCount <= 0 ? 0 : int32_t((int64_t(listCount) + p.step - 1) / p.step);
    p.shownChannels = shownChannels;
    p.rowsPerSheet = RowsPerSheet(p.rowCount, shownChannels);
    p.sheetCount = int32_t((int64_t(p.rowCount) + p.rowsPerSheet - 1) / p.rowsPerSheet);
    return p;
}

QString SheetBaseName(const QString& headerText, const QString& groupName)
{
    const QString t = headerText.trimmed();
    return t.isEmpty() ? groupName : t;
}

QString SheetNameOf(const QString& base, int sheet, int sheetCount)
{
    return sheetCount > 1 ? base + u'-' + QString::number(sheet) : base;
}

// Scans once from left to right, copying the accepted characters into c with a '.' for the user's
// separator, as the C conversion needs. The first character that does not fit returns the
// non-numeric default. With ',' as separator, "12,50" gives 12.5 and "0.00"; "1,2E+05" gives
// 120000 and "0.0E+00". A leading plus, a space or a group separator makes it a text.
ValueCell ParseValueText(const QString& text, QChar decimalSep)
{
    ValueCell out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    QByteArray c;
    c.reserve(n);
    if (i < n && text[i] == u'-')
        c.push_back(char(text[i++].unicode()));
    const qsizetype intStart = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9')
        c.push_back(char(text[i++].unicode()));
    // At least one digit must stand before the separator, so ".5" stays a text; the checks below
    // treat "5." and "1E" alike.
    if (i == intStart)
        return out;
    int decimals = 0;
    if (i < n && text[i] == decimalSep) {
        c.push_back('.');
        ++i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            c.push_back(char(text[i++].unicode()));
            ++decimals;
        }
        if (decimals == 0)
            return out;
    }
    // -1 means no exponent, which the format needs to tell from an exponent that was started.
    int expDigits = -1;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        c.push_back('E');
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            c.push_back(char(text[i++].unicode()));
        expDigits = 0;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            c.push_back(char(text[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return out;
    }
    // Anything left over, such as a unit, makes the whole text a string.
    if (i != n)
        return out;
    const double v = platform::strtodC(c.constData());
    if (!std::isfinite(v))
        return out;
    out.numeric = true;
    out.value = v;
    out.format = QStringLiteral("0");
    if (decimals > 0)
        out.format += u'.' + QString(decimals, u'0');
    if (expDigits >= 0)
        out.format += QStringLiteral("E+") + QString(std::max(expDigits, 1), u'0');
    if (out.format.size() > platform::WorkbookWriter::kMostNumberFormat) {
        // Too many decimals for a workbook's format (1E-300 written out): the exponent form of
        // the text's own significant digits shows the same number.
        const QByteArray mantissa = expDigits >= 0 ? c.left(c.indexOf('E')) : c;
        // Leading zeros are skipped and trailing ones cut, so a mantissa of 0.00120 leaves "12",
        // two significant digits and the format "0.0E+00". A mantissa of zeros alone leaves
        // nothing and counts as one digit.
        QByteArray digits;
        for (const char ch : mantissa)
            if (ch >= '0' && ch <= '9' && !(digits.isEmpty() && ch == '0'))
                digits.push_back(ch);
        while (digits.size() > 1 && digits.endsWith('0'))
            digits.chop(1);
        const int significant = int(std::max<qsizetype>(digits.size(), 1));
        out.format = QStringLiteral("0");
        if (significant > 1)
            out.format += u'.' + QString(significant - 1, u'0');
        out.format += QStringLiteral("E+00");
    }
    return out;
}

// Without a trend chart the result is all defaults. Cell ranges are left open here, since they
// depend on the sheet.
platform::WorkbookChart WorkbookChartOf(const ListSource& source, const chart::Chart2D* areaChart,
                                        const std::vector<int>& channels)
{
    platform::WorkbookChart out;
    if (!source.chart)
        return out;
    const chart::Chart2D& trend = *source.chart;
    const TrendWindowData* w = source.window;

    for (int c : channels) {
        if (out.series.size() >= size_t(platform::kMaxChartSeries))
            break;
        // An unknown channel still gets a default entry; leaving it out would shift the styles of
        // later channels to the wrong columns.
        out.series.push_back(c >= 1 && c <= trend.seriesCount() ? seriesStyle(trend.series(c)) : platform::WorkbookSeries{});
    }

    const chart::ChartTitle& header = trend.header();
    const QString title = header.text().trimmed();
    if (!title.isEmpty()) {
        out.title = title;
        out.titleFont.name = header.font().name;
        out.titleFont.bold = header.font().bold;
        out.titleFont.size = header.font().size;
        out.titleFont.italic = header.font().italic;
        out.titleFont.color = header.foreground();
    }

    const chart::ChartAxis& x = trend.axis(chart::AxisId::X);
    const chart::ChartAxis& y = trend.axis(chart::AxisId::Y);
    out.category.title = axisTitle(x);
    out.value.title = axisTitle(y);

    const chart::ChartLegend& legend = trend.legend();
    if (!legend.isShown()) {
        out.legend = platform::WorkbookChart::Legend::None;
    } else {
        using L = platform::WorkbookChart::Legend;
        switch (legend.anchor()) {
        case 1: out.legend = L::Right; break;
        case 2: out.legend = L::Left; break;
        case 16: out.legend = L::Top; break;
        case 32: out.legend = L::Bottom; break;
        default: out.legend = L::Default; break;
        }
        out.legendFontColor = legend.foreground();
    }

    out.plotFill = trend.plotBackground();
    if (areaChart)
        out.chartFill = areaChart->chartAreaBackground();

    const bool log = y.isLogarithmic();
    const double yMin = y.min(), yMax = y.max();
    // A scale the spreadsheet refuses (not finite, not above the minimum, <= 0 on a logarithmic
    // axis) is left automatic.
    auto usable = [log](double v) { return std::isfinite(v) && std::fabs(v) < 1e300 && (!log || v > 0); };
    // The scale is fixed in mode 0 alone; otherwise it stays automatic. The maximum is set first
    // because the minimum is checked against it: with both at 5, the maximum is kept and the
    // minimum dropped.
    if (w && w->YAxisMode == 0) {
        if (usable(yMax))
            out.value.max = yMax;
        if (usable(yMin) && (!out.value.max || yMin < *out.value.max))
            out.value.min = yMin;
    }
    out.value.reverse = y.isReversed();
    out.value.logarithmic = log;

    // Time labels need a window with a sample interval of at least 1000. A rotation outside -90 to
    // 90 is left at the default.
    if (w && w->SampleInterval >= 1000) {
        const double angle = x.labelRotation();
        if (std::isfinite(angle) && angle >= -90 && angle <= 90)
            out.category.labelRotation = int(std::nearbyint(angle));
    } else {
        out.category.noLabels = true;
    }
    out.category.labelInterval = roundedSpacing(x.labelSpacing());
    // The window's tick spacing wins if it is usable; 40000 rounds to 0 here, so the label
    // interval is taken instead.
    const int tick = w && w->XTickSpacing > 0 ? roundedSpacing(double(w->XTickSpacing)) : 0;
    out.category.tickInterval = tick > 0 ? tick : out.category.labelInterval;
    out.blanksAsGaps = true;

    // Where the category axis crosses the value axis, by the Y axis's origin placement.
    std::optional<double> cross;
    // Zero has no place on a logarithmic axis, so origins 0 and 1 cross at the minimum there. An
    // unknown origin or an unusable position leaves the crossing automatic.
    switch (y.origin()) {
    case 0:
    case 1: cross = log ? yMin : 0.0; break;
    case 2: cross = yMin; break;
    case 3: cross = yMax; break;
    default: break;
    }
    if (cross && usable(*cross))
        out.value.crossing = cross;
    return out;
}

bool WriteListWorkbook(const QString& path, const WorkbookInput& in, const std::function<void(int)>& progress,
                       QString* error)
{
    platform::WorkbookWriter book;
    // The writer's own message goes before the fallback, which carries the text of a caught
    // exception.
    auto failed = [&](const QString& fallback) {
        if (error)
            *error = book.Error().isEmpty() ? fallback : book.Error();
        return false;
    };
    if (!book.Create(path))
        return failed(QString());
    bool ok = false;
    QString why;
    try {
        // The packing is the export's last part: the bar goes on from the rows' part to the end.
        ok = writeSheets(book, in, progress) && book.Close([&](int64_t done, int64_t total) {
            // Packing moves the bar from 50 to 100: half done gives 50 + 50 / 2 = 75.
            if (progress)
                progress(kWorkbookRowsPercent + int(done * (100 - kWorkbookRowsPercent) / total));
            return true;
        });
    } catch (const std::exception& e) {
        // An exception thrown by the progress callback to stop the export also ends here, so the
        // caller sees an ordinary failure.
        ok = false;
        why = QString::fromLocal8Bit(e.what());
    }
    // The writer drops an unfinished workbook; the target stays as it was.
    return ok || failed(why);
}

} // namespace datalist
