// A trend window for benchmarks, filled with generated records and shown offscreen.
#pragma once

#include "bench/common/benchsupport.h"

#include <QApplication>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>

class frmScrollTime;
struct TrendWindowData;

// The trend windows' start-up, after the QApplication: the language tables, working folders of
// the run's own (a window's backups at its close go there), the trend windows and their chart
// set-up installed.
class BenchTrendStart {
public:
    BenchTrendStart();
    QString path() const { return work_.path(); }

private:
    BenchWorkFolders work_;
};

// The offscreen application of a trend benchmark with the trend start-up (BenchTrendStart), then
// the installs the benchmark names, in order.
class BenchTrendApp {
public:
    BenchTrendApp(int& argc, char** argv, std::initializer_list<void (*)()> installs = {})
        : app_(offscreen(argc), argv)
    {
        for (void (*install)() : installs)
            install();
    }
    QString path() const { return start_.path(); }

private:
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
    QApplication app_;
    BenchTrendStart start_;
};

// Fills the window data's record store with `records` records of `channels` sines (500 +/- 400
// counts, one decimal, channel c shifted by 90 c records, no alarms) and sets its record and
// channel counts.
void benchFillSines(TrendWindowData& d, int channels, int records);
// Fills trend window f's data with `records` records of `channels` sines written as text
// (50 +/- 40, one decimal, every second; tags "CHn", `unit` when given) and makes the chart's
// data set.
void benchFillTextSines(frmScrollTime& f, int channels, int records, const QString& unit = {});
// Trend window w shown offscreen at `size`, the events that brings processed `rounds` times.
frmScrollTime& benchShownWindow(int w, QSize size, int rounds = 1);
// Trend window 1 shown at `size` over `records` records of `channels` text sines
// (benchFillTextSines, `unit` when given), the alarm states of that size made, none set.
frmScrollTime& benchTextSineWindow(int channels, int records, QSize size, const QString& unit = {});
// Window w over `records` records of `channels` sines (benchSineWindow), `prepare` run on its
// data, then its trend chart shown over the whole client area (its frame shown, the layout done
// again), as a benchmark that draws the chart itself wants it. nullptr, and "set-up failed"
// said, when the chart's data set fails.
frmScrollTime* benchChartWindow(int w, int channels, int records,
                                const std::function<void(TrendWindowData&)>& prepare = {});
// Closes trend window f as its frame's close does and deletes it.
void benchCloseWindow(frmScrollTime* f);
// Shows trend window `w` (1200 x 800) over the records its data holds, as after a load of
// "bench.ztf": the chart's data set made (InUpdate left at -1), the file and display counts
// set, the layout done. nullptr when the data set fails.
frmScrollTime* benchShowTrendWindow(int w);
// Both: window w over `records` records of `channels` sines.
frmScrollTime* benchSineWindow(int w, int channels, int records);
