// The walks over every record of a loaded trend window in each scale type, as a user runs them:
// the program's own hooks registered as at start-up, a generated file of 8 channels x 1,000,000
// records (a sine of one decimal, every 97th sample a status) in trend window 1, the scale type
// set through the pen dialog (single, double, multi). In each: the band search ("Standard
// deviation, inside") over channel 1, the data list's CSV of every row, its value filter and the
// filtered rows' CSV, and the report sheet's CSV. Each figure is printed beside its floor, the
// same walk in single scale (where the chart's points are the values), with what it gives (hits;
// bytes and a hash of them), which must be the same in every scale type and build.
// Aim: double and multi scale no slower than single scale.
#include "bench/common/benchprogram.h"
#include "bench/common/benchtrend.h"
#include "common/globals.h"
#include "datalist/clsDataListFilter.h"
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/listexport.h"
#include "datalist/listsource.h"
#include "datalist/rowmodel.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "printing/reportsheet.h"
#include "printing/reportsource.h"
#include "tools/searchrun.h"
#include "tools/ui/frmRECSUB.h"
#include "tools/ui/windowsearchsource.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kChannels = 8;
constexpr int kRecords = 1'000'000;

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

uint64_t fnv(const char* p, size_t n, uint64_t h = 1469598103934665603ull)
{
    for (size_t i = 0; i < n; ++i)
        h = (h ^ uint8_t(p[i])) * 1099511628211ull;
    return h;
}

// The scale type set as a user sets it: the pen dialog's button, then OK (the multi-scale table,
// when it opens, taken as it is).
void setScaleType(frmScrollTime& f, int type)
{
    platform::ScopedModalHandler h([type](QDialog& d) {
        if (auto* pen = qobject_cast<frmRECSUB*>(&d)) {
            pen->Command3[size_t(type)]->click();
            pen->Command1->click();
            return pen->result();
        }
        if (auto* table = qobject_cast<frmMultiScaleSet*>(&d)) {
            table->cmdOK->click();
            return table->result();
        }
        return int(QDialog::Accepted);
    });
    G.CurrentGroupNo = f.WindowNo();
    f.ExecFileCommand(4);
    QCoreApplication::processEvents();
}

// What a walk gave and how long it took, by walk, in single scale: the floors.
struct Figure {
    double ms = 0;
    std::string gave;
};
std::map<std::string, Figure> g_single;

void report(const char* scale, const std::string& walk, double t, const std::string& gave)
{
    const bool single = std::string(scale) == "single";
    if (single)
        g_single[walk] = {t, gave};
    const Figure& floor = g_single[walk];
    std::printf("  %-6s %-34s %9.1f ms  (floor, single scale: %9.1f ms%s)  %s%s\n", scale, walk.c_str(), t, floor.ms,
                single ? "" : t <= floor.ms * 1.1 ? ", ok" : ", SLOWER", gave.c_str(),
                single || gave == floor.gave ? "" : "  DIFFERS FROM SINGLE SCALE");
}

std::string bytesOf(const QByteArray& b)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lld bytes, hash %016llx", (long long)b.size(),
                  (unsigned long long)fnv(b.constData(), size_t(b.size())));
    return text;
}

void walks(frmScrollTime& f, const char* scale, const QString& folder)
{
    // The band search over channel 1.
    {
        search::WindowSearchSource src(f);
        search::Conditions c;
        c.kind = search::Band;
        c.choice = 0;
        c.choiceCount = kChannels + 1;
        c.option = 0; // inside
        QElapsedTimer t;
        t.start();
        const search::Result r = search::RunSearch(c, src);
        const double took = ms(t);
        uint64_t h = 1469598103934665603ull;
        for (const search::Hit& hit : r.hits)
            h = fnv(reinterpret_cast<const char*>(&hit.record), sizeof hit.record, h);
        char text[160];
        std::snprintf(text, sizeof text, "%zu hits, hash %016llx, band %s .. %s", r.hits.size(), (unsigned long long)h,
                      qPrintable(r.text1), qPrintable(r.text2));
        report(scale, "band search, channel 1", took, text);
    }
    const datalist::ListSource s = datalist::SourceOf(f.WindowNo(), f.TrendChart());
    clsDataListIndexCollection all;
    datalist::BuildRowIndex(all, datalist::AllRecords, clsDataListFilter(), s);
    datalist::ExportInput in;
    in.source = s;
    in.index = &all;
    in.timeTitle = QStringLiteral("Time");
    for (int c = 1; c <= kChannels; ++c) {
        in.channels.push_back(c);
        in.channelTitles << s.ChannelHeader(c);
    }
    {
        QElapsedTimer t;
        t.start();
        const QByteArray bytes = datalist::ListFileBytes(1, in);
        report(scale, "data list CSV, every row", ms(t), bytesOf(bytes));
    }
    clsDataListFilter values;
    values.SetFilterEnabled(true);
    values.SetAlarmEnabled(QStringLiteral("False"));
    values.SetPeriodEnabled(false);
    values.SetDataStartFilter(QStringLiteral("30"));
    values.SetDataEndFilter(QStringLiteral("60"));
    clsDataListIndexCollection kept;
    {
        QElapsedTimer t;
        t.start();
        datalist::BuildRowIndex(kept, datalist::AllRecords, values, s);
        report(scale, "data list value filter", ms(t), std::to_string(kept.count()) + " rows");
    }
    {
        in.index = &kept;
        QElapsedTimer t;
        t.start();
        const QByteArray bytes = datalist::ListFileBytes(1, in);
        report(scale, "data list CSV, filtered rows", ms(t), bytesOf(bytes));
    }
    {
        const TrendWindowData& d = f.Data();
        const report::TrendReportSource src(f.TrendChart(), d, f.WindowNo(), report::WholeWindowList(f.TrendChart(), d));
        const report::ReportBook book(src, 0, QStringLiteral("*"), QStringLiteral("yyyy/MM/dd"));
        report::ReportCsvExtras x;
        x.WindowFileName = QStringLiteral("scales.ztf");
        x.SampleInterval = d.SampleInterval;
        const QString path = folder + QStringLiteral("/report.csv");
        QString why;
        QElapsedTimer t;
        t.start();
        const bool ok = report::WriteReportCsv(path, book, x, &why, {});
        const double took = ms(t);
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        report(scale, "report sheet CSV", took, ok ? bytesOf(bytes) : "failed: " + why.toStdString());
    }
}

} // namespace

int main(int argc, char** argv)
{
    const BenchProgramApp program(argc, argv);
    std::printf("walks over %d channels x %d records in each scale type (aim: double and multi no slower than "
                "single; what each gives the same in every scale type)\n",
                kChannels, kRecords);
    const QString path = program.path(QStringLiteral("scales.ztf"));
    if (!gen::writeZtf(path, benchSinePlan(kChannels, kRecords, 10))) {
        std::printf("cannot write %s\n", qPrintable(path));
        return 1;
    }
    frmScrollTime* f = &benchShownWindow(1, {1600, 1000});
    TrendWindowData& d = f->Data();
    d.FileListNames = {path};
    d.FileListCount = 1;
    G.OpenFileCount = 1;
    ScrollTM::LoadZtfFiles(*f);
    QCoreApplication::processEvents();
    std::printf("  loaded %d records of %d channels\n", d.RecordCount, int(d.ChannelCount));
    const char* names[] = {"single", "double", "multi"};
    for (int type = 0; type < 3; ++type) {
        setScaleType(*f, type);
        std::printf("  %s scale: YAxisMode %d, scale type %d\n", names[type], int(d.YAxisMode),
                    int(d.MultiScaleTable.ScaleType));
        walks(*f, names[type], QFileInfo(path).absolutePath());
    }
    return 0;
}
