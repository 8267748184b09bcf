// The data list's workbook export on 10 channels: 100,000 and 1,000,000 listed rows (5 and 50
// sheets of 20,000 rows, a chart on each), cells a second and the peak memory the export adds,
// which must not grow with the rows; beside it the floor: the same cells as plain numbers written
// straight through the workbook layer, without texts, formats or charts. Then the export of 8
// channels x 1,000,000 records as the list window runs it, its bar told and events let run: the
// whole export, the time the bar stands full, the rows' part and the packing's part after them,
// and the longest stand of the events (aim: the bar full only at the end, events never standing
// for more than 0.1 s), beside the floor of the same cells as plain numbers.
#include "bench/common/benchdatalist.h"
#include "bench/common/benchsupport.h"

#include "common/globals.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listworkbook.h"
#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "platform/seams.h"
#include "platform/workbook.h"
#include "trend/window/trendwindowdata.h"

#include <QDir>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr int kChannels = 10;

// The data list's window, each channel's line and symbols styled, a header and the legend.
void fill(chart::Chart2D& chart, int32_t records, int channels = kChannels)
{
    benchDataListWindow(chart, channels, records);
    for (int c = 1; c <= channels; ++c) {
        chart.series(c).setLine(chart::LineStyle{2, QColor(30 * c, 0, 0), 1});
        chart.series(c).setSymbol(chart::SymbolStyle{c % 2 ? 2 : 10, Qt::blue, 5});
    }
    chart.header().setText(QStringLiteral("Plant"));
    chart.legend().setShown(true);
}

// The export's input for the list of every record of `chart`'s `channels` channels.
datalist::WorkbookInput inputOf(const chart::Chart2D& chart, const clsDataListIndexCollection& index, int channels)
{
    datalist::WorkbookInput in;
    in.rows.source = datalist::SourceOf(1, chart);
    in.rows.index = &index;
    in.rows.timeTitle = QStringLiteral("Time");
    for (int c = 1; c <= channels; ++c) {
        in.rows.channels.push_back(c);
        in.rows.channelTitles << in.rows.source.ChannelHeader(c);
    }
    in.baseName = QStringLiteral("Plant");
    in.chart = datalist::WorkbookChartOf(in.rows.source, &chart, in.rows.channels);
    return in;
}

// The same cells as plain numbers through the workbook layer, without texts, formats or charts (s).
double floorOf(const QString& path, int32_t records, int channels)
{
    const datalist::WorkbookPlan plan = datalist::PlanWorkbook(records, 0, channels);
    QElapsedTimer t;
    t.start();
    {
        platform::WorkbookWriter book;
        book.Create(path);
        for (int32_t s = 0; s < plan.sheetCount; ++s) {
            book.AddSheet();
            const int32_t first = s * plan.rowsPerSheet;
            const int32_t last = std::min(first + plan.rowsPerSheet, records);
            for (int32_t r = first; r < last; ++r)
                for (int c = 0; c < channels + 2; ++c)
                    book.WriteNumber(r - first + 1, c, double((r * 7 + c * 13) % 1000) / 10.0);
        }
        book.Close({});
    }
    QFile::remove(path);
    return double(t.nsecsElapsed()) / 1e9;
}

void run(const QString& folder, int32_t records, bool quiet = false)
{
    chart::Chart2D chart;
    fill(chart, records);
    clsDataListIndexCollection index;
    index.Reserve(size_t(records));
    for (int32_t p = 1; p <= records; ++p)
        index.AddItem(p);

    const datalist::WorkbookInput in = inputOf(chart, index, kChannels);
    const datalist::WorkbookPlan plan = datalist::PlanWorkbook(records, 0, kChannels);
    const double cells = double(records) * (kChannels + 2);

    const QString path = folder + QStringLiteral("/list%1.xlsx").arg(records);
    const long long before = benchStatusKb("VmRSS");
    benchResetPeak();
    QElapsedTimer t;
    t.start();
    const bool ok = datalist::WriteListWorkbook(path, in);
    const double secs = double(t.nsecsElapsed()) / 1e9;
    const long long peak = benchStatusKb("VmHWM");
    if (quiet) {
        QFile::remove(path);
        return;
    }
    std::printf("workbook export %d rows x %d channels: %s, %d sheets, %.2f s, %.0f cells/s (aim >= 500,000), "
                "%.1f MB file, peak memory added %.1f MB\n",
                records, kChannels, ok ? "written" : "FAILED", plan.sheetCount, secs, cells / secs,
                QFileInfo(path).size() / 1e6, (peak - before) / 1024.0);
    QFile::remove(path);

    // The floor: the same number of cells as plain numbers, no texts, formats or charts.
    const double floorSecs = floorOf(folder + QStringLiteral("/floor%1.xlsx").arg(records), records, kChannels);
    std::printf("floor: the same cells as plain numbers %.2f s, %.0f cells/s\n", floorSecs, cells / floorSecs);
}

// The export as the list window runs it: the bar told at every few hundred rows and through the
// packing, events let run when due (about every 30 ms). The rows' part ends at the last tell
// before the workbook's archive stands beside the target.
void asTheWindowRuns(const QString& folder, int32_t records, int channels)
{
    chart::Chart2D chart;
    fill(chart, records, channels);
    clsDataListIndexCollection index;
    index.Reserve(size_t(records));
    for (int32_t p = 1; p <= records; ++p)
        index.AddItem(p);
    const datalist::WorkbookInput in = inputOf(chart, index, channels);
    const QString path = folder + QStringLiteral("/window.xlsx");
    const QDir dir(folder);
    platform::EventPump pump;
    QElapsedTimer t;
    // The process's processor time as well (the packing's thread included): a machine busy with
    // other work stretches the clock, not this.
    const auto cpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    };
    const double cpu0 = cpu();
    double barFull = -1, rowsEnd = 0, lastTell = 0, stood = 0, rowsCpu = 0;
    int shown = -1, stoodAt = 0; // the bar when the events' longest stand began (101: at the end)
    bool packing = false;
    t.start();
    const bool ok = datalist::WriteListWorkbook(path, in, [&](int percent) {
        const double now = double(t.nsecsElapsed()) / 1e9;
        if (now - lastTell > stood) {
            stood = now - lastTell;
            stoodAt = shown;
        }
        lastTell = now;
        if (percent != shown && (shown = percent) >= 100 && barFull < 0)
            barFull = now;
        // The archive appears as the packing begins; looked for from the rows' second half on.
        if (!packing && percent >= 45) {
            packing = !dir.entryList({QStringLiteral(".workbook-*")}, QDir::Files | QDir::Hidden).isEmpty();
            if (!packing) {
                rowsEnd = now;
                rowsCpu = cpu() - cpu0;
            }
        }
        pump.poll();
    });
    const double whole = double(t.nsecsElapsed()) / 1e9;
    const double wholeCpu = cpu() - cpu0;
    if (whole - lastTell > stood) {
        stood = whole - lastTell;
        stoodAt = 101;
    }
    const double floorSecs = floorOf(folder + QStringLiteral("/floor-window.xlsx"), records, channels);
    std::printf("workbook export %d records x %d channels as the window runs it: %s, whole %.2f s, bar full at %.2f s "
                "(aim: at the end), rows %.2f s, packing %.2f s, events stood still at most %.2f s from %d %% (aim < 0.1); "
                "processor time: rows %.2f s, packing %.2f s; floor: the same cells as plain numbers %.2f s\n",
                records, channels, ok ? "written" : "FAILED", whole, barFull, rowsEnd, whole - rowsEnd, stood, stoodAt, rowsCpu,
                wholeCpu - rowsCpu, floorSecs);
    QFile::remove(path);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    // "window": only the export as the list window runs it (for runs one after another).
    const bool windowOnly = argc > 1 && QByteArray(argv[1]) == "window";
    run(dir.path(), 20000, true); // warms up the library's and the process's first allocations
    if (!windowOnly) {
        run(dir.path(), 100000);
        run(dir.path(), 1000000);
    }
    asTheWindowRuns(dir.path(), 1000000, 8);
    return 0;
}
