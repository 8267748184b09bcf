// The data list printed from its own toolbar: a generated file of 100,000 records x 10 channels
// loaded into trend window 1 (the program's hooks registered as at start-up), the list opened by
// file command 5, then button 7 on a printer that writes a PDF and times its pages, and button
// 10 on the built-in PDF printer. Prints the time to the first finished page and in all.
#include "bench/common/benchsupport.h"
#include "bench/common/benchprogram.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/printsettings.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/windows.h"
#include "datalist/ui/frmItiran.h"
#include "platform/printer/printers.h"
#include "platform/ui/dialogs.h"
#include "shell/ui/programhooks.h"
#include "tests/gen/ztfgen.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/ztfload.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>

using Clock = BenchClock;

namespace {

Clock::time_point g_start;
double g_firstPage = -1;
int g_pages = 0;

// A PDF writer that notes when its first page is finished.
class TimedWriter : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    bool newPage() override
    {
        if (g_pages++ == 0)
            g_firstPage = msSince(g_start);
        return QPdfWriter::newPage();
    }
};

class TimedDocument : public platform::PrintDocument {
public:
    TimedDocument(const QString& path, const QPageLayout& layout) : w_(path)
    {
        w_.setResolution(600);
        w_.setPageLayout(layout);
    }
    QPagedPaintDevice* device() override { return &w_; }
    void finish() override { ++g_pages; }
    void discard() override {}

private:
    TimedWriter w_;
};

class TimedPrinter : public platform::PrinterBackend {
public:
    explicit TimedPrinter(QString path) : path_(std::move(path)) {}
    QString deviceName() const override { return QStringLiteral("Bench printer"); }
    std::unique_ptr<platform::PrintDocument> open(const QPageLayout& layout) override
    {
        return std::make_unique<TimedDocument>(path_, layout);
    }

private:
    QString path_;
};

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const BenchProgramApp program(argc, argv);
    const QString printed = program.path(QStringLiteral("printer.pdf"));
    const QString pdf = program.path(QStringLiteral("list.pdf"));
    platform::setSystemPrinterProvider([printed] {
        platform::SystemPrinters s;
        s.printers.push_back(std::make_shared<TimedPrinter>(printed));
        s.defaultIndex = 0;
        return s;
    });
    platform::setFileDialogHandler([pdf](const platform::FileDialogRequest&) { return QStringList{pdf}; });
    etc::InitPrintSettings();

    // BENCH_RECORDS=<n> runs a smaller list (a quick check in a Debug build).
    const int channels = 10;
    const int records = qEnvironmentVariableIsSet("BENCH_RECORDS") ? qEnvironmentVariableIntValue("BENCH_RECORDS") : 100000;
    const QString path = program.path(QStringLiteral("bench.ztf"));
    if (!gen::writeZtf(path, benchSinePlan(channels, records, 10))) {
        std::printf("cannot write %s\n", qPrintable(path));
        return 1;
    }
    frmScrollTime* f = ScrollTM::TrendWindows(1);
    f->resize(1600, 1000);
    f->show();
    f->Data().FileListNames = {path};
    f->Data().FileListCount = 1;
    G.OpenFileCount = 1;
    ScrollTM::LoadZtfFiles(*f);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    f->ExecFileCommand(5);
    QCoreApplication::processEvents();
    auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[1].data());
    if (!list) {
        std::printf("the data list did not open\n");
        return 1;
    }
    std::printf("== data list of %d records x %d channels: %d rows listed\n", records, channels, list->RowIndex()->count());

    g_start = Clock::now();
    list->Buttons[7]->trigger();
    const double all = msSince(g_start);
    std::printf("print (button 7) to a PDF-writing printer: first page %.0f ms, all %.0f ms, %d pages, %.1f MB "
                "(%.2f ms a page)\n",
                g_firstPage, all, g_pages, QFileInfo(printed).size() / 1e6, all / std::max(1, g_pages));

    g_start = Clock::now();
    list->Buttons[10]->trigger();
    const double pdfAll = msSince(g_start);
    std::printf("PDF (button 10) on the built-in PDF printer: all %.0f ms, %.1f MB; printer index %d kept\n", pdfAll,
                QFileInfo(pdf).size() / 1e6, G.PrintSettings.PrinterIndex);
    return 0;
}
