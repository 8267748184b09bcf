// Display-mode figures on a trend window of 10 channels x 360,000 records (offscreen): entering
// and leaving circular display, stepping a revolution, and switching between the horizontal and
// the swapped display, each with the chart drawn again. Aims: enter and leave under 150 ms, a
// revolution under 30 ms, a switch under 100 ms.
#include "common/globals.h"
#include "common/language.h"
#include "platform/grid/recordstore.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>

using Clock = std::chrono::steady_clock;

namespace {
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TrMdiForm::Load(QCoreApplication::applicationDirPath() + QStringLiteral("/.."), QLocale(QLocale::English));
    // The window's backups at its close go to a folder of the run's own.
    QTemporaryDir work;
    for (QString& folder : G.AppFolders)
        folder = work.path() + QLatin1Char('/');
    ScrollTM::InstallTrendWindows();
    chartsetup::InstallChartSetup();
    const int channels = 10, records = 360'000;
    TrendWindowData& d = TrendData(1);
    platform::RecordStore& grid = d.vaSpread1;
    grid.GrowTo(records, 2 * channels);
    {
        std::mt19937 rng(7);
        platform::RecordPaste paste(grid, 1, 0, channels);
        std::vector<uint16_t> alarms(channels, platform::alarmcell::kNone);
        std::vector<platform::RecordCell> cells(channels);
        for (int k = 0; k < records; ++k) {
            for (int c = 0; c < channels; ++c)
                cells[size_t(c)] = platform::RecordCell::sampleWord(uint16_t(500 + 400 * std::sin((k + 90 * c) / 500.0)), 1);
            paste.addRecord(alarms.data(), cells.data());
        }
        paste.finish();
    }
    d.RecordCount = records;
    d.ChannelCount = channels;
    G.OpenFileCount = 1;
    G.Windows[1].WindowFileName = QStringLiteral("bench.ztf");
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    f->resize(1200, 800);
    f->show();
    QApplication::processEvents();
    d.InUpdate = -1;
    if (ScrollTM::PostLoadSteps().ChartDataSet(1) != -1) {
        std::printf("set-up failed\n");
        return 1;
    }
    d.FileListCount = 1;
    d.DisplayRecordCount = records;
    chart::Chart2D& trend = f->TrendChart();
    trend.setVisible(true);
    f->Chart2D1[0]->show();
    f->Form_Resize();
    trend.image();

    auto timed = [&](const char* what, const std::function<void()>& op) {
        const auto t0 = Clock::now();
        op();
        trend.image();
        std::printf("%-34s %7.1f ms\n", what, msSince(t0));
    };
    for (int run = 1; run <= 3; ++run) {
        std::printf("run %d (%d channels x %d records)\n", run, channels, records);
        timed("enter circular display", [&] { f->formChange_Click(2); });
        timed("step a revolution (to 500)", [&] {
            chart::ChartBatch batch(trend);
            const int32_t from = d.CurrentTurn;
            f->ShowTurn(500);
            f->ShowTurnCursorLines();
            f->MoveLabelsToTurn(from, 500, 0);
        });
        timed("leave circular display", [&] { f->formChange_Click(0); });
        timed("horizontal -> swapped", [&] { f->formChange_Click(1); });
        timed("swapped -> horizontal", [&] { f->formChange_Click(0); });
    }
    f->close();
    return 0;
}
