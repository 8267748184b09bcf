// Printing figures: sheets per second to the PDF printer, bytes per sheet, and resident memory
// before and after, so that growth with the number of sheets shows.
#include "common/globals.h"
#include "platform/printer/printer.h"
#include "printing/gridpages.h"
#include "printing/gridprintengine.h"
#include "printing/clsSpreadPrint.h"
#include "printing/trendpage.h"
#include "platform/seams.h"
#include "tests/support/printgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Scans the process status text that Linux serves under /proc for the VmRSS line and returns its
// number, in kB. It is the resident size at the moment of the call, not a peak, so a figure for
// growth needs one call before and one after the work. The result is 0 if the file can't be opened
// or has no such line, as on a system without /proc.
long rssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    // The six characters of "VmRSS:" are cut off, then stol skips the blanks and stops at the
    // unit: "VmRSS:   51200 kB" gives 51200.
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The floor: the same ruled table drawn straight on Qt's PDF writer, without the printer layer.
double floorSheetsPerSecond(const QString& folder)
{
    QPdfWriter w(folder + QStringLiteral("/floor.pdf"));
    w.setResolution(600);
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter p(&w);
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9);
    p.setFont(f);
    const int sheets = 200;
    QElapsedTimer t;
    t.start();
    for (int s = 1; s <= sheets; ++s) {
        // k turns twips (1440 to the inch) into dots at 600 to the inch, so it must follow
        // setResolution above. A row of 240 twips becomes 100 dots and the left edge at 600 twips
        // becomes 250. The twip figures are those ruledTable uses, and must stay equal to them for
        // the two rates to be comparable.
        const double k = 600.0 / 1440, cw = 1400 * k, rh = 240 * k, x0 = 600 * k, y0 = 1080 * k;
        p.setPen(QPen(Qt::black, 2));
        // Forty rows need 41 rules, and ten columns need 11, hence <= in both line loops and < in
        // the text loops.
        for (int r = 0; r <= 40; ++r)
            p.drawLine(QPointF(x0, y0 + r * rh), QPointF(x0 + 10 * cw, y0 + r * rh));
        for (int c = 0; c <= 10; ++c)
            p.drawLine(QPointF(x0 + c * cw, y0), QPointF(x0 + c * cw, y0 + 40 * rh));
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 10; ++c)
                p.drawText(QPointF(x0 + c * cw + 10, y0 + r * rh + 40), QString::number(s * 1000 + r * 10 + c));
        // newPage starts another sheet, so it is left out after the last one; otherwise the file
        // would end with a blank page.
        if (s < sheets)
            w.newPage();
    }
    // Ending the painter finishes the document, so it belongs before the clock is read: the rate
    // then includes the cost of completing the PDF.
    p.end();
    return sheets / (t.elapsed() / 1000.0);
}

// 1,000 sheets of a ruled 40 x 10 text table.
void ruledTable(const QString& folder)
{
    const QString path = folder + QStringLiteral("/table.pdf");
    // The chooser answers with the fixed path whatever it is given, so no one has to pick a file.
    // It holds path by reference, so path has to stay alive until the document is finished.
    platform::setPdfFileChooser([&](const QString&) { return path; });
    platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    p.SetPaperSize(9);
    p.SetOrientation(2);
    p.SetFontName(QStringLiteral("MS UI Gothic"));
    p.SetFontSize(9);
    const int sheets = 1000;
    long rss100 = 0;
    QElapsedTimer t;
    t.start();
    for (int s = 1; s <= sheets; ++s) {
        const double cw = 1400, rh = 240;
        p.DrawWidth = 2;
        for (int r = 0; r <= 40; ++r)
            p.Line(600, 1080 + r * rh, 600 + 10 * cw, 1080 + r * rh);
        for (int c = 0; c <= 10; ++c)
            p.Line(600 + c * cw, 1080, 600 + c * cw, 1080 + 40 * rh);
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 10; ++c) {
                // The inset of 24 twips equals the 10 dots used in the floor's table: 24 * 600 /
                // 1440 = 10.
                p.CurrentX = 600 + c * cw + 24;
                p.CurrentY = 1080 + r * rh + 24;
                // The largest cell offset is 39 * 10 + 9 = 399, below the 1000 between sheets, so
                // no number occurs twice in the whole document. Sheet 1 runs from 1000 to 1399,
                // sheet 2 from 2000 to 2399.
                p.PrintInline(QString::number(s * 1000 + r * 10 + c));
            }
        p.NewPage();
        // The first reading waits until 100 sheets are through, so start-up costs such as loading
        // the font are already in it. The 900 sheets that follow are what can make the second
        // reading larger.
        if (s == 100)
            rss100 = rssKb();
    }
    // The document is closed before the clock and the file size are read, so the time covers the
    // closing and the size is taken afterwards.
    p.EndDoc();
    const double secs = t.elapsed() / 1000.0;
    const qint64 bytes = QFileInfo(path).size();
    std::printf("ruled table 40x10, %d sheets: %.2f s, %.0f sheets/s (aim >= 300), %.0f bytes/sheet, "
                "RSS after 100 sheets %ld kB, after %d %ld kB\n",
                sheets, secs, sheets / secs, double(bytes) / sheets, rss100, sheets, rssKb());
    // The floor runs after the table's own line has been printed, which keeps its memory out of
    // the RSS figure there.
    std::printf("  floor: the same table straight on Qt's PDF writer, %.0f sheets/s\n", floorSheetsPerSecond(folder));
}

// A 100,000-row x 7-column list through the grid page printer.
void gridList(const QString& folder)
{
    const QString path = folder + QStringLiteral("/list.pdf");
    platform::setPdfFileChooser([&](const QString&) { return path; });
    TableGridSource g(7, 100000);
    g.SetColWidth(0, 900);
    for (int c = 1; c <= 7; ++c)
        g.SetColWidth(c, 2000);
    // Row 0 supplies the headings. In the other rows r % 28 + 1 keeps the day within 1 to 28, and
    // r * 7 + c gives each cell of columns 1 to 7 its own number: row 1, column 1 reads "2024/05/2
    // 8".
    g.text = [](int32_t c, int32_t r) {
        return r == 0 ? QStringLiteral("Column %1").arg(c) : QStringLiteral("2024/05/%1 %2").arg(r % 28 + 1).arg(r * 7 + c);
    };
    platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    PrintSettingsRecord s;
    QElapsedTimer t;
    t.start();
    // The count is timed by itself and serves only as the divisor for the rate; PrintSpreadPages
    // below is not handed the result.
    const int64_t sheets = gridpages::SheetCount(p, g, std::nullopt);
    const double layoutMs = t.nsecsElapsed() / 1e6;
    t.restart();
    gridpages::HeaderInfo info;
    info.userName = QStringLiteral("user");
    info.computerName = QStringLiteral("host");
    gridpages::PrintSpreadPages(p, g, QStringLiteral("List"), std::nullopt, info, s);
    const double secs = t.elapsed() / 1000.0;
    std::printf("grid page printer 100000 x 7: layout %.1f ms, %lld sheets in %.2f s, %.0f sheets/s (aim >= 200), "
                "%.0f bytes/sheet, RSS %ld kB\n",
                layoutMs, (long long)sheets, secs, sheets / secs, double(QFileInfo(path).size()) / sheets, rssKb());
}

// The grid engine on a 100,000-row x 13-column grid: page count, the first preview page, page
// changes, memory over 100 viewed pages, and printing.
void gridEngine(const QString& folder)
{
    TableGridSource g(13, 100000);
    for (int c = 0; c <= 13; ++c)
        g.SetColWidth(c, 1100);
    g.text = [](int32_t c, int32_t r) { return r == 0 ? QStringLiteral("H%1").arg(c) : QString::number(r * 13 + c); };
    platform::GridPrintProperties props;
    props.Printorientation = 2;
    props.PrintMarginTop = props.PrintMarginBottom = props.PrintMarginLeft = props.PrintMarginRight = 567;
    props.PrintHeader = props.PrintFooter = QStringLiteral("/fn\"MS UI Gothic\"/fz\"10\"/fb0/fi0/fu0/fk0/l/c/r/p");
    const QString path = folder + QStringLiteral("/engine.pdf");
    platform::setPdfFileChooser([&](const QString&) { return path; });
    platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    p.SetOrientation(2);
    QElapsedTimer t;
    // The clock starts before the engine is built, so the page count figure covers construction,
    // Layout and PrintPageCount together.
    t.start();
    GridPrintEngine e(g, props);
    e.Layout(p);
    const int32_t pages = e.PrintPageCount();
    const double countMs = t.nsecsElapsed() / 1e6;
    // The view is made between two timings, so its cost falls into neither the count nor the first
    // page.
    auto view = platform::Printer::ForImage(9, 2, 72);
    t.restart();
    e.DrawPage(*view, 1);
    const double firstMs = t.nsecsElapsed() / 1e6;
    t.restart();
    // One view is reused for all pages, so it has to be cleared before each new page, and that
    // clearing is counted as part of the page change.
    view->Cls();
    e.DrawPage(*view, 2);
    const double changeMs = t.nsecsElapsed() / 1e6;
    const long before = rssKb();
    // Pages 3 to 102 make exactly 100, going on from the two drawn above.
    for (int k = 3; k < 103; ++k) {
        view->Cls();
        e.DrawPage(*view, k);
    }
    const long after = rssKb();
    t.restart();
    // The page range is set only after e has drawn its last page, and it goes to a second engine,
    // which needs a Layout of its own before Print. The rate below divides by a fixed 500, so this
    // range has to stay 500 pages long and the grid has to fill at least that many.
    props.PrintType = 3;
    props.PrintPageStart = 1;
    props.PrintPageEnd = 500;
    GridPrintEngine part(g, props);
    part.Layout(p);
    part.Print(p);
    const double secs = t.elapsed() / 1000.0;
    std::printf("grid engine 100000 x 13: %d pages counted in %.1f ms (aim < 200), first page %.1f ms (aim < 200), "
                "page change %.1f ms (aim < 50), RSS over 100 viewed pages %ld -> %ld kB, printing 500 pages %.0f pages/s "
                "(aim >= 200)\n",
                pages, countMs, firstMs, changeMs, before, after, 500 / secs);
}

// The grid engine on a list laid out as a parameter list (3,000 rows x 13 columns, every cell
// wrapped, one in each row a message that wraps over several lines, the others short): the
// layout and the first page, with the same texts unwrapped as the floor.
void wrappedGrid(const QString& folder)
{
    const QString path = folder + QStringLiteral("/wrapped.pdf");
    platform::setPdfFileChooser([&](const QString&) { return path; });
    platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    p.SetOrientation(2);
    // Builds a fresh grid, engine and view for each call and hands the two times back through the
    // references; only the printer is shared. Texts, column widths and row height are the same in
    // both runs, so wrapping is the one setting that differs.
    auto run = [&](bool wrap, double& layoutMs, double& pageMs) {
        TableGridSource g(13, 3000);
        for (int c = 0; c <= 13; ++c)
            g.SetColWidth(c, 1100);
        g.rowHeight = 480;
        g.text = [](int32_t c, int32_t r) {
            if (r == 0)
                return QStringLiteral("H%1").arg(c);
            // Column 3 carries the row number, so its message differs in every row, while the
            // short texts repeat after 100 rows: row 105 reads "Low 5", as row 5 does.
            return c == 3 ? QStringLiteral("Marker text -%1-abcdefghijklmno").arg(r) : QStringLiteral("Low %1").arg(r % 100);
        };
        // For the floor g.wrap is left unset. In the wrapped run the heading row 0 still stays
        // unwrapped.
        if (wrap)
            g.wrap = [](int32_t, int32_t r) { return r > 0; };
        platform::GridPrintProperties props;
        props.Printorientation = 2;
        GridPrintEngine e(g, props);
        QElapsedTimer t;
        // Here the clock starts after the engine is built, so the figure is Layout alone, unlike
        // the count in gridEngine.
        t.start();
        e.Layout(p);
        layoutMs = t.nsecsElapsed() / 1e6;
        auto view = platform::Printer::ForImage(9, 2, 72);
        t.restart();
        e.DrawPage(*view, 1);
        pageMs = t.nsecsElapsed() / 1e6;
    };
    double layout = 0, page = 0, floorLayout = 0, floorPage = 0;
    run(true, layout, page);
    run(false, floorLayout, floorPage);
    std::printf("grid engine 3000 x 13 wrapped cells: layout %.1f ms, first page %.1f ms (aim < 200 each)\n"
                "  floor: the same texts unwrapped, layout %.1f ms, first page %.1f ms\n",
                layout, page, floorLayout, floorPage);
}

// The data-list printer: 100,000 listed records x 12 channels, and with PrintSkipCount 9.
struct BenchList : DataListIndexSource {
    int32_t count() const override { return 100000; }
    // Records are listed without gaps and in order, so position 5 is record 5.
    int32_t Item(int32_t pos) const override { return pos; }
};
// Each answer is computed from its arguments and nothing is stored, so the records themselves add
// nothing to the memory figure of the data list.
struct BenchData : SpreadValueSource {
    double X(int32_t point) const override { return point - 1; }
    // The remainder is taken in whole numbers before the division, so values run from 0.0 to 99.9
    // in steps of 0.1, which the one decimal in ValueText shows in full. Channel 1, row 1 gives 20
    // / 10.0 = 2.0.
    double Y(int32_t ch, int32_t row) const override { return (row * 7 + ch * 13) % 1000 / 10.0; }
    QString SampleTimeText(int32_t s) const override
    {
        // The sample number is taken as seconds: 3661 reads 01:01:01. The date is fixed and the
        // hours wrap at 24, so sample 86400 reads 00:00:00 again.
        return QStringLiteral("2024/05/31 %1:%2:%3").arg(s / 3600 % 24, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    QString ValueText(double v, int32_t, int32_t) const override { return QString::number(v, 'f', 1); }
    QString StatusText(int32_t, int32_t) const override { return QStringLiteral("OVER"); }
    // The sum goes up by one from channel to channel, and 12 channels are fewer than 97, so a row
    // has at most one alarm: row 96 has it in channel 1, row 95 in channel 2.
    bool InAlarm(int32_t ch, int32_t row) const override { return (row + ch) % 97 == 0; }
};
// Passes each PumpEvents call on to the pump, whose longest gap dataList reads once printing is
// over. One host has to serve the whole run for that gap to cover it.
struct BenchHost : SpreadPrintHost {
    platform::EventPump pump;
    void PumpEvents() override { pump.poll(); }
};

// Prints the list once with the given skip count. Both calls in main use the same file name, so
// the file size has to be read within the call, before the next run prints.
void dataList(const QString& folder, int skip)
{
    const QString path = folder + QStringLiteral("/datalist.pdf");
    platform::setPdfFileChooser([&](const QString&) { return path; });
    TableGridSource g = testsupport::frozenGrid(13, 100000, 900, 2600, 1100);
    g.align = [](int32_t c, int32_t) { return c >= 2 ? PrintGridSource::AlignRight : PrintGridSource::AlignLeft; };
    // The grid supplies only the channel headings, shifted by one because column 1 is not a
    // channel: column 2 reads "CH1". Its other texts are empty; the records' values come from
    // BenchData.
    g.text = [](int32_t c, int32_t r) { return r == 0 && c > 1 ? QStringLiteral("CH%1").arg(c - 1) : QString(); };
    platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    clsSpreadPrint sp;
    // The printer, the grid and the host are passed by address, so all of them have to outlive the
    // Print_Spread call.
    sp.OutObject = &p;
    sp.Spread = &g;
    sp.RightMargin = 0;
    sp.TopMargin = 30;
    sp.PrintFooter = QStringLiteral("/fz\"12\"/c/p///pa");
    sp.PrintHeader = QStringLiteral("/fz\"12\"/r2024//05//31 10:00:00     Computer : host     User : user");
    sp.PrintSkipCount = skip;
    BenchHost host;
    sp.Host = &host;
    QElapsedTimer t;
    t.start();
    // The two sources are temporaries that live until this statement ends, so they can be used
    // during the call but must not be kept after it.
    sp.Print_Spread(1, 0, BenchList(), BenchData(), std::nullopt);
    const double secs = t.elapsed() / 1000.0;
    // The gap is counted in microseconds and divided by 1000 for display. The divisor for bytes
    // per sheet is held to at least 1, so a run that counts no sheets does not divide by zero.
    std::printf("data list 100000 x 12, skip %d: %lld sheets in %.2f s, %.0f sheets/s (aim >= 200), longest gap "
                "between event pumps %.1f ms (aim < 100), %.0f bytes/sheet, RSS %ld kB\n",
                skip, (long long)sp.SheetTotal, secs, sp.SheetTotal / secs, host.pump.longestGap().count() / 1000.0,
                double(QFileInfo(path).size()) / double(std::max<int64_t>(1, sp.SheetTotal)), rssKb());
}

// A 3840 x 2160 capture of a trend window through the trend-graph page report.
void trendCapture(const QString& folder)
{
    const QString path = folder + QStringLiteral("/trend.pdf");
    platform::setPdfFileChooser([&](const QString&) { return path; });
    QImage shot(3840, 2160, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn on it.
    shot.fill(Qt::white);
    {
        // The painter lives only in this block, so painting on the image has ended before the
        // picture is handed to the report.
        QPainter p(&shot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(200, 200, 200));
        for (int x = 0; x < shot.width(); x += 96)
            p.drawLine(x, 0, x, shot.height());
        for (int y = 0; y < shot.height(); y += 96)
            p.drawLine(0, y, shot.width(), y);
        const QColor pens[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan, Qt::black};
        for (int s = 0; s < 6; ++s) {
            QPolygonF line;
            // A point every 2 pixels gives 1920 points a curve. The swing of 700 around 1080 keeps
            // y between 380 and 1780, inside the 2160 rows. Each pen is shifted and stretched a
            // little more than the one before, so the curves don't coincide.
            for (int x = 0; x < shot.width(); x += 2)
                line << QPointF(x, 1080 + 700 * std::sin((x + 300.0 * s) / (180.0 + 40 * s)) * std::cos(x / 900.0));
            p.setPen(QPen(pens[s], 3));
            p.drawPolyline(line);
        }
        p.setPen(Qt::black);
        for (int y = 40; y < shot.height(); y += 240)
            p.drawText(10, y, QStringLiteral("2024/05/31 13:%1:00").arg(y % 60, 2, 10, QLatin1Char('0')));
    }
    trendpage::TrendPageInput in;
    in.fileNames = {QStringLiteral("/data/a.ztf"), QStringLiteral("/data/b.ztf")};
    in.picture = shot;
    in.computerName = QStringLiteral("host");
    in.printTime = platform::now();
    // Read after the capture is drawn, so its 3840 x 2160 x 4 bytes, about 33 MB, are not counted
    // as growth caused by printing.
    const long before = rssKb();
    platform::Printer p(platform::Printers::Backend(platform::Printers::IndexOf(platform::kPdfPrinterName)));
    p.SetOrientation(2);
    QElapsedTimer t;
    t.start();
    trendpage::PrintTrendPage(p, in);
    const double secs = t.elapsed() / 1000.0;
    std::printf("trend capture 3840 x 2160 to PDF: %.2f s (aim < 1), %.2f MB (aim < 5), RSS growth %ld kB\n", secs,
                QFileInfo(path).size() / 1e6, rssKb() - before);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this has to come
    // first. With "offscreen" the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder and the PDFs in it are deleted when dir goes out of scope, so only the printed
    // figures remain.
    QTemporaryDir dir;
    // All sections run in one process, so a later RSS figure also contains whatever the earlier
    // sections have left resident. Changing the order can shift those figures.
    ruledTable(dir.path());
    gridList(dir.path());
    gridEngine(dir.path());
    wrappedGrid(dir.path());
    dataList(dir.path(), 0);
    dataList(dir.path(), 9);
    trendCapture(dir.path());
    return 0;
}
