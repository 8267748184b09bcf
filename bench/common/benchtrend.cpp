// The benchmarks' filled trend window.
#include "bench/common/benchtrend.h"

#include "common/globals.h"
#include "platform/grid/recordstore.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <vector>

// Fills trend windows with generated sine records and shows them for benchmarks. Data gets in by
// two paths: packed sample words pasted record by record, or text cells set one by one. Both write
// into the window's TrendWindowData, which the chart's data set is then made from. The packed path
// fills before the window is shown, the text path after. Window setup also writes the global G, so
// the open file count is 1 whichever window is used.
BenchTrendStart::BenchTrendStart()
{
    loadBenchLanguage();
    ScrollTM::InstallTrendWindows();
    chartsetup::InstallChartSetup();
}

void benchFillSines(TrendWindowData& d, int channels, int records)
{
    platform::RecordStore& grid = d.vaSpread1;
    grid.GrowTo(records, 2 * channels);
    // The columns as a load leaves them, two a channel: a view saved from the window opens again.
    grid.SetMaxCols(2 * channels);
    {
        // One row of alarms and cells is reused for every record; finish() follows the last one,
        // and the block ends the paste before the counts are set.
        platform::RecordPaste paste(grid, 1, 0, channels);
        std::vector<uint16_t> alarms(static_cast<size_t>(channels), platform::alarmcell::kNone);
        std::vector<platform::RecordCell> cells(static_cast<size_t>(channels));
        for (int k = 0; k < records; ++k) {
            // Counts stay within 100 to 900, so the cast to uint16_t cannot wrap. Channel 0 starts
            // at 500, and channel 1 starts with the value channel 0 reaches at k = 90.
            for (int c = 0; c < channels; ++c)
                cells[size_t(c)] =
                    platform::RecordCell::sampleWord(uint16_t(500 + 400 * std::sin((k + 90 * c) / 500.0)), 1);
            paste.addRecord(alarms.data(), cells.data());
        }
        paste.finish();
    }
    d.RecordCount = records;
    d.ChannelCount = int16_t(channels);
}

void benchFillTextSines(frmScrollTime& f, int channels, int records, const QString& unit)
{
    TrendWindowData& d = f.Data();
    d.ChannelCount = int16_t(channels);
    d.RecordCount = records;
    d.SampleInterval = 1000;
    d.StartTime = 45000;
    d.vaSpread1.GrowTo(records, 2 * channels);
    // Channels and records count from 1 here, and channel ch has its values in column 2 * ch:
    // channel 3 writes column 6. Record 1 of channel 1 becomes the text "50.8".
    for (int ch = 1; ch <= channels; ++ch) {
        d.ChannelTable.SetTag(ch, QStringLiteral("CH%1").arg(ch));
        if (!unit.isEmpty())
            d.ChannelTable.SetUnit(ch, unit);
        d.PenSettings.Decimals[size_t(ch)] = 1;
        for (int r = 1; r <= records; ++r)
            d.vaSpread1.SetValue(2 * ch, r,
                                 d.vaSpread1.CellOfText(QString::number(50 + 40 * std::sin((r + ch) * 0.01), 'f', 1)));
    }
    G.OpenFileCount = 1;
    chartsetup::ChartDataSet(f.WindowNo());
}

frmScrollTime* benchSineWindow(int w, int channels, int records)
{
    benchFillSines(TrendData(w), channels, records);
    return benchShowTrendWindow(w);
}

frmScrollTime* benchShowTrendWindow(int w)
{
    TrendWindowData& d = TrendData(w);
    G.OpenFileCount = 1;
    G.Windows[w].WindowFileName = QStringLiteral("bench.ztf");
    frmScrollTime* f = ScrollTM::TrendWindows(w);
    f->resize(1200, 800);
    f->show();
    QApplication::processEvents();
    d.InUpdate = -1;
    // The answer -1 means success. On any other, the window stays shown and the file and display
    // counts below are not set.
    if (ScrollTM::PostLoadSteps().ChartDataSet(int16_t(w)) != -1)
        return nullptr;
    d.FileListCount = 1;
    d.DisplayRecordCount = d.RecordCount;
    f->Form_Resize();
    return f;
}

frmScrollTime& benchShownWindow(int w, QSize size, int rounds)
{
    frmScrollTime* f = ScrollTM::TrendWindows(w);
    f->resize(size);
    f->show();
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
    return *f;
}

frmScrollTime& benchTextSineWindow(int channels, int records, QSize size, const QString& unit)
{
    frmScrollTime& f = benchShownWindow(1, size);
    benchFillTextSines(f, channels, records, unit);
    f.Data().AlarmStates.Reset(channels, records, 4);
    return f;
}

frmScrollTime* benchChartWindow(int w, int channels, int records, const std::function<void(TrendWindowData&)>& prepare)
{
    frmScrollTime* f = benchSineWindow(w, channels, records);
    if (!f) {
        std::printf("set-up failed\n");
        return nullptr;
    }
    // Runs after the data set is made but before the last Form_Resize, so the layout sees what it
    // changed.
    if (prepare)
        prepare(f->Data());
    f->TrendChart().setVisible(true);
    f->Chart2D1[0]->show();
    f->Form_Resize();
    return f;
}

// Needs a non-null window, so check benchChartWindow's result first; pointers and references to
// the window are dead afterwards.
void benchCloseWindow(frmScrollTime* f)
{
    f->close();
    delete f;
}
