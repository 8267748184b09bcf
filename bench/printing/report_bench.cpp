// Report sheet figures on 100,000 records x 36 channels (3.6 million values): opening on page
// 1, a page change, the statistics over every value from the values beside the floor of reading
// them once (and from their texts, as before),
// the whole CSV, and pages printed per second to the PDF printer.
#include "platform/grid/valuetext.h"
#include "platform/printer/printer.h"
#include "printing/reportdrawing.h"
#include "printing/reportsheet.h"
#include "recorder/time/timebase.h"
#include "recorder/time/valueformat.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 100000, kChannels = 36;

// Values held like the chart holds them: one array a channel, read one at a time.
struct Source : report::ReportSource {
    std::vector<std::vector<double>> y;
    Source() : y(kChannels + 1, std::vector<double>(kRecords + 1))
    {
        for (int c = 1; c <= kChannels; ++c)
            for (int p = 1; p <= kRecords; ++p)
                y[size_t(c)][size_t(p)] = (p % 97 == 0) ? 1e308 : double((c * 7919 + p * 31) % 100000) / 10.0;
    }
    int32_t ListRows() const override { return kRecords; }
    int32_t ListChannels() const override { return kChannels; }
    int32_t Item(int32_t pos) const override { return pos; }
    double X(int32_t point) const override { return point - 1; }
    double Y(int32_t c, int32_t p) const override { return y[size_t(c)][size_t(p)]; }
    void SampleTime(int32_t sample, QString& date, QString& time) const override
    {
        etc::SampleTimeBase b;
        b.SampleInterval = 1000;
        b.StartTime = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 5));
        QString l, pl, h;
        etc::FormatSampleTime(sample, b, date, time, l, pl, h);
    }
    QString StatusText(int32_t, int32_t) const override { return QStringLiteral("OVER"); }
    double Value(int32_t, int32_t, double p) const override { return p; }
    double RoundStatistic(double v, double largest, int64_t count, int32_t) const override
    {
        etc::PenScale pen;
        pen.Decimals = 1;
        return etc::RoundStatistic(v, largest, count, pen);
    }
    int16_t FormatCode(int32_t) const override { return 0; }
    QString Tag(int32_t c) const override { return QStringLiteral("TAG%1").arg(c); }
    QString Unit(int32_t) const override { return QStringLiteral("degC"); }
};

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Source src;
    std::printf("report sheet: %d records x %d channels (%d values)\n", kRecords, kChannels, kRecords * kChannels);

    // Opening: the pages counted, page 1 made and drawn on the screen sheet.
    QElapsedTimer t;
    t.start();
    report::ReportBook book(src, 0, QStringLiteral("*****"), QStringLiteral("YYYY/MM/DD"));
    auto screen = platform::Printer::ForImage(9, 2, 96);
    report::SheetDrawer d;
    d.DrawSheetFrame(*screen, false, 0, QStringLiteral("Plant"), QStringLiteral("2024/01/05 10:00"));
    report::ReportPage first = book.Page(1);
    d.DrawSheetPage(*screen, &first, 1, QStringLiteral("plant.ztf"));
    std::printf("  open on page 1: %.1f ms (%d pages; aim < 300 ms)\n", ms(t), book.PageCount());

    // A page change in the middle of the book.
    t.restart();
    const int32_t mid = book.PageCount() / 2;
    d.DrawSheetFrame(*screen, false, 0, QStringLiteral("Plant"), QStringLiteral("2024/01/05 10:00"));
    report::ReportPage page = book.Page(mid);
    d.DrawSheetPage(*screen, &page, mid, QStringLiteral("plant.ztf"));
    std::printf("  page change: %.1f ms (aim < 50 ms)\n", ms(t));

    // Statistics over every value, beside the floor: parsing the value texts made beforehand.
    std::vector<QString> texts;
    texts.reserve(size_t(kRecords) * kChannels);
    for (int32_t p = 1; p <= kRecords; ++p)
        for (int32_t c = 1; c <= kChannels; ++c)
            texts.push_back(book.ValueText(c, p, p - 1));
    t.restart();
    std::vector<report::ColumnStatistic> stats(kChannels + 1);
    size_t i = 0;
    for (int32_t p = 1; p <= kRecords; ++p)
        for (int32_t c = 1; c <= kChannels; ++c)
            stats[size_t(c)].Add(texts[i++], u'.');
    const double statMs = ms(t);
    t.restart();
    double sum = 0;
    for (const QString& s : texts) {
        double v = 0;
        if (platform::valuetext::parseNumber(s, v, u'.'))
            sum += v;
    }
    const double floorMs = ms(t);
    // The same statistics from the values: a value whose text is known to read back as the value
    // itself is counted as it is; only the others' texts are made and read.
    t.restart();
    std::vector<report::ColumnStatistic> fromValues(kChannels + 1);
    for (int32_t p = 1; p <= kRecords; ++p)
        for (int32_t c = 1; c <= kChannels; ++c) {
            double n = 0;
            if (book.ValueNumber(c, p, n))
                fromValues[size_t(c)].Add(QString(), true, n);
            else
                fromValues[size_t(c)].Add(book.ValueText(c, p, p - 1), u'.');
        }
    const double valuesMs = ms(t);
    t.restart();
    double read = 0;
    for (int32_t p = 1; p <= kRecords; ++p)
        for (int32_t c = 1; c <= kChannels; ++c)
            read += src.Y(c, p) < 1e308 ? src.Y(c, p) : 0;
    const double readMs = ms(t);
    bool same = true;
    for (int32_t c = 1; c <= kChannels; ++c) {
        const report::ColumnStatistic &a = stats[size_t(c)], &b = fromValues[size_t(c)];
        same = same && a.MinValue == b.MinValue && a.MaxValue == b.MaxValue && a.SumValue == b.SumValue &&
               a.ValueCount == b.ValueCount && a.NoNumberYet == b.NoNumberYet && a.OnlyStarTexts == b.OnlyStarTexts;
    }
    std::printf("  statistics over all values from the values: %.1f ms (aim < 50 ms; floor, reading every value once: "
                "%.1f ms; from their texts made beforehand %.1f ms, parsing those texts alone %.1f ms; results %s)\n",
                valuesMs, readMs + (read < 0 ? 1 : 0), statMs, floorMs, same ? "the same" : "DIFFER");
    t.restart();
    size_t made = 0;
    for (int32_t p = 1; p <= kRecords; ++p)
        for (int32_t c = 1; c <= kChannels; ++c)
            made += size_t(book.ValueText(c, p, p - 1).size());
    std::printf("  value texts made for all values: %.1f ms\n", ms(t));

    // The whole CSV.
    t.restart();
    const QString csv = dir.filePath(QStringLiteral("report.csv"));
    QString error;
    report::ReportCsvExtras x;
    x.WindowFileName = QStringLiteral("plant.ztf");
    const bool ok = report::WriteReportCsv(csv, book, x, &error);
    std::printf("  CSV: %.1f ms, %.1f MB%s (aim < 0.5 s)\n", ms(t), QFileInfo(csv).size() / 1e6,
                ok ? "" : " FAILED");

    // Printing: 200 pages to the PDF printer.
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    platform::setPdfFileChooser([&](const QString&) { return pdf; });
    platform::Printer printer(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    printer.SetPaperSize(9);
    printer.SetOrientation(2);
    const int pages = 200;
    t.restart();
    for (int n = 1; n <= pages; ++n) {
        d.DrawSheetFrame(printer, true, 0, QStringLiteral("Plant"), QStringLiteral("2024/01/05 10:00"));
        const report::ReportPage pg = book.Page(n);
        d.DrawSheetPage(printer, &pg, n, QStringLiteral("plant.ztf"));
        printer.NewPage();
    }
    printer.EndDoc();
    std::printf("  printing: %.0f pages/s (%d pages, %.1f MB; aim >= 300 pages/s)\n", pages / (ms(t) / 1000), pages,
                QFileInfo(pdf).size() / 1e6);
    return (sum >= 0 && made > 0) ? 0 : 1;
}
