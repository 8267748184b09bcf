// The data list's workbook export on 10 channels: 100,000 and 1,000,000 listed rows (5 and 50
// sheets of 20,000 rows, a chart on each), cells a second and the peak memory the export adds,
// which must not grow with the rows; beside it the floor: the same cells as plain numbers written
// straight through the workbook layer, without texts, formats or charts.
#include "bench/common/benchdatalist.h"
#include "bench/common/benchsupport.h"

#include "common/globals.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listworkbook.h"
#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "platform/workbook.h"
#include "trend/window/trendwindowdata.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kChannels = 10;

// The data list's window, each channel's line and symbols styled, a header and the legend.
void fill(chart::Chart2D& chart, int32_t records)
{
    benchDataListWindow(chart, kChannels, records);
    for (int c = 1; c <= kChannels; ++c) {
        chart.series(c).setLine(chart::LineStyle{2, QColor(30 * c, 0, 0), 1});
        chart.series(c).setSymbol(chart::SymbolStyle{c % 2 ? 2 : 10, Qt::blue, 5});
    }
    chart.header().setText(QStringLiteral("Plant"));
    chart.legend().setShown(true);
}

void run(const QString& folder, int32_t records, bool quiet = false)
{
    chart::Chart2D chart;
    fill(chart, records);
    clsDataListIndexCollection index;
    index.Reserve(size_t(records));
    for (int32_t p = 1; p <= records; ++p)
        index.AddItem(p);

    datalist::WorkbookInput in;
    in.rows.source = datalist::SourceOf(1, chart);
    in.rows.index = &index;
    in.rows.timeTitle = QStringLiteral("Time");
    for (int c = 1; c <= kChannels; ++c) {
        in.rows.channels.push_back(c);
        in.rows.channelTitles << in.rows.source.ChannelHeader(c);
    }
    in.baseName = QStringLiteral("Plant");
    in.chart = datalist::WorkbookChartOf(in.rows.source, &chart, in.rows.channels);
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
    const QString floorPath = folder + QStringLiteral("/floor%1.xlsx").arg(records);
    t.restart();
    {
        platform::WorkbookWriter book;
        book.Create(floorPath);
        for (int32_t s = 0; s < plan.sheetCount; ++s) {
            book.AddSheet();
            const int32_t first = s * plan.rowsPerSheet;
            const int32_t last = std::min(first + plan.rowsPerSheet, records);
            for (int32_t r = first; r < last; ++r)
                for (int c = 0; c < kChannels + 2; ++c)
                    book.WriteNumber(r - first + 1, c, double((r * 7 + c * 13) % 1000) / 10.0);
        }
        book.Close({});
    }
    const double floorSecs = double(t.nsecsElapsed()) / 1e9;
    std::printf("floor: the same cells as plain numbers %.2f s, %.0f cells/s\n", floorSecs, cells / floorSecs);
    QFile::remove(floorPath);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    run(dir.path(), 20000, true); // warms up the library's and the process's first allocations
    run(dir.path(), 100000);
    run(dir.path(), 1000000);
    return 0;
}
