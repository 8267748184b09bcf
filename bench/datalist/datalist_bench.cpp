// Data list figures on 10 x 360,000 and 372 x 9,677 values: the row-index rebuild with the
// value, alarm and period tests (beside the same tests the plain way on a slice), opening the
// list to its first painted screen, a page scroll and a jump to the last row, the text export's
// speed and a find-next that finds nothing; the index's bytes a row.
#include "bench/common/benchdatalist.h"

#include "common/globals.h"
#include "datalist/listexport.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/listgrid.h"
#include "platform/chart/chart2d.h"
#include "platform/oadate.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendwindowdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

namespace {

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The data list's window, channel 1 in alarm at every 97th record.
void fill(chart::Chart2D& chart, int channels, int32_t records)
{
    TrendWindowData& d = benchDataListWindow(chart, channels, records);
    d.AlarmStates.Reset(channels, records, 4);
    for (int32_t r = 1; r <= records; r += 97)
        d.AlarmStates.set(1, r, 1, 1);
}

clsDataListFilter allTests()
{
    clsDataListFilter f;
    f.SetFilterEnabled(true);
    f.SetDataStartFilter(QStringLiteral("10"));
    f.SetDataEndFilter(QStringLiteral("60"));
    f.SetAlarmFilter(false);
    f.SetStartTimeFilter(QStringLiteral("2024/01/05 09:00:00"));
    f.SetEndTimeFilter(QStringLiteral("2024/01/08 00:00:00"));
    return f;
}

void run(int channels, int32_t records)
{
    std::printf("== %d channels x %d records (%.1f M values)\n", channels, records, channels * double(records) / 1e6);
    chart::Chart2D chart;
    fill(chart, channels, records);
    const datalist::ListSource s = datalist::SourceOf(1, chart);
    clsDataListIndexCollection index;
    const clsDataListFilter f = allTests();

    QElapsedTimer t;
    t.start();
    datalist::BuildRowIndex(index, datalist::AllRecords, f, s);
    const double rebuild = ms(t);
    // The plain way (texts read for every record) on a slice, for the same rows.
    const int32_t slice = std::min<int32_t>(records, 100000);
    int32_t plainRows = 0, preparedRows = 0;
    t.restart();
    for (int32_t p = 1; p <= slice; ++p)
        plainRows += f.IsMatch(1, chart, p);
    const double plainMs = ms(t) * double(records) / slice;
    for (int32_t i = 1; i <= index.count() && index.Item(i) <= slice; ++i)
        ++preparedRows;
    std::printf("row index rebuild, value+alarm+period: %.1f ms for %d records (%d rows; plain way %.0f ms "
                "estimated; first %d records: %d rows both ways: %s)\n",
                rebuild, records, index.count(), plainMs, slice, plainRows, plainRows == preparedRows ? "same" : "DIFFER");
    std::printf("row index: %.1f bytes a row (%zu bytes for %d rows); chart data not copied\n",
                index.count() ? double(index.Items().capacity() * sizeof(int32_t)) / index.count() : 0.0,
                index.Items().capacity() * sizeof(int32_t), index.count());

    // Opening: every record listed, the grid built and painted once.
    clsDataListIndexCollection all;
    platform::GridView v;
    v.resize(1200, 800);
    t.restart();
    datalist::BuildRowIndex(all, datalist::AllRecords, clsDataListFilter(), s);
    platform::GridModel& g = *v.grid();
    g.SetVirtualHandler([&](const platform::VirtualRequest& q) { return datalist::FillListRows(g, all, s, q); });
    g.BeginBatch();
    g.SetMaxCols(channels + 1);
    g.SetVirtualMaxRows(all.count());
    g.SetVirtualMode(true);
    for (int c = 1; c <= channels; ++c)
        g.SetText(c + 1, 0, s.ChannelHeader(c));
    g.EndBatch();
    v.SetRowHeights(12);
    g.EnsureRow(1);
    v.FitAllColumns(8);
    v.SetFrozenCols(1);
    v.show();
    QImage first = v.grab().toImage();
    const double open = ms(t);
    std::printf("open to the first painted screen: %.1f ms (%d rows)\n", open, all.count());
    t.restart();
    v.verticalScrollBar()->setValue(v.verticalScrollBar()->value() + v.verticalScrollBar()->pageStep());
    v.grab();
    std::printf("page scroll: %.2f ms\n", ms(t));
    t.restart();
    v.scrollToBottom();
    v.grab();
    std::printf("jump to the last row: %.2f ms\n", ms(t));

    // The text export of every listed row, every channel.
    datalist::ExportInput in;
    in.source = s;
    in.index = &all;
    in.timeTitle = QStringLiteral("Time");
    for (int c = 1; c <= channels; ++c) {
        in.channels.push_back(c);
        in.channelTitles << s.ChannelHeader(c);
    }
    t.restart();
    const QByteArray bytes = datalist::ListFileBytes(1, in);
    const double exportMs = ms(t);
    std::printf("text export: %.1f MB in %.0f ms = %.0f MB/s\n", bytes.size() / 1e6, exportMs,
                bytes.size() / 1e6 / (exportMs / 1000));
    // The floor: the same bytes copied once.
    t.restart();
    QByteArray copy = bytes;
    copy.detach();
    std::printf("floor: copying those bytes %.1f ms\n", ms(t));

    // A find-next that finds nothing walks every row.
    clsDataListFilter none;
    none.SetFilterEnabled(true);
    none.SetAlarmEnabled(QStringLiteral("False"));
    none.SetPeriodEnabled(false);
    none.SetDataStartFilter(QStringLiteral("5000"));
    none.SetDataEndFilter(QStringLiteral("6000"));
    t.restart();
    const int32_t found = datalist::FindRow(none, s, all, 1, 1);
    std::printf("find-next without a match over %d rows: %.1f ms (found %d)\n", all.count(), ms(t), found);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScrollTM::InstallCursorSteps();
    run(10, 360000);
    run(372, 9677);
    return 0;
}
