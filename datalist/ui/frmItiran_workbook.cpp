// frmItiran: the workbook export of the rows the list shows, with a chart styled from the trend
// chart on every sheet.
#include "datalist/ui/frmItiran.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "common/ui/windowwork.h"
#include "datalist/listworkbook.h"
#include "platform/chart/chart2d.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QPushButton>


namespace {
constexpr int kWorkbookFilterText = 1977;
const QString kSuffix = QStringLiteral(".xlsx");
} // namespace

void frmItiran::ExportWorkbook()
{
    TopmostOnActivate = 0;
    const QString path = ChooseWorkbookFile();
    if (path.isEmpty()) {
        TopmostOnActivate = -1;
        return;
    }
    int16_t ok = 0;
    bool going = false, cancelled = false;
    {
        // Held from the busy window's first pump to its last: the program's end meanwhile stops
        // the workbook at its next block (the file that stood there stays) and nothing is shown
        // or opened; a close of the list is carried out once the export has ended.
        const ListWork work(*this);
        if (!work.Going()) {
            const TrendWindowHold hold(TrendWindow());
            // The busy window stands on the list, whichever window the desktop gives the focus back to.
            const platform::AskingWindow asking(this);
            showWorkbookProgress();
            ok = WriteWorkbook(path);
            // A Cancel that came after the last block (the file is written) is too late to count.
            cancelled = !ok && workbookCancelled_;
            etc::ShowBusyWindow(0, ListWindowNo, 0, 0);
        }
        going = work.Going();
    }
    // Stopped (the program's end, or Cancel): the file that stood there stays, and nothing is said.
    if (going || cancelled) {
        TopmostOnActivate = -1;
        return;
    }
    if (!ok) {
        Message::ShowMessageOver(this, Message::MsgWarning, Common::WriteFailedText(path, writeError_));
        TopmostOnActivate = -1;
        return;
    }
    etc::OpenWrittenFile(path);
    TopmostOnActivate = -1;
}

void frmItiran::showWorkbookProgress()
{
    workbookCancelled_ = false;
    etc::ShowBusyWindow(-1, ListWindowNo, -1, 1);
    if (auto* busy = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(ListWindowNo)].data())) {
        busy->SetGroupNo(0);
        connect(busy->Command1, &QPushButton::clicked, this, [this] { workbookCancelled_ = true; });
    }
}

void frmItiran::pumpWorkbook(platform::EventPump& pump)
{
    // The program's end stops the workbook at the pump that brought it.
    const bool pumped = pump.poll();
    if (workbookCancelled_ || (pumped && uikit::WindowWork::Going(this)))
        throw uikit::WindowWork::Stopped();
}

QString frmItiran::ChooseWorkbookFile()
{
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Save;
    r.folder = GetDefaultExportName() + kSuffix;
    r.filter = Common::GetLangText(kWorkbookFilterText).trimmed() + QStringLiteral(" (*.xlsx)");
    try {
        const QStringList chosen = platform::runFileDialog(this, r);
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return QString();
        QString path = chosen.first();
        if (!path.endsWith(kSuffix, Qt::CaseInsensitive))
            path += kSuffix;
        return path;
    } catch (...) {
        return QString();
    }
}

int16_t frmItiran::WriteWorkbook(const QString& path)
{
    datalist::WorkbookInput in;
    in.rows = ListExportInput();
    const datalist::ListSource& src = in.rows.source;
    if (src.chart) {
        in.logScale = src.chart->axis(chart::AxisId::Y).isLogarithmic();
        in.baseName = datalist::SheetBaseName(src.chart->header().text(), G.Windows[ListWindowNo].GroupNames);
        // The chart area takes the colour of the chart the appearance dialogs last styled.
        const chart::Chart2D* area = nullptr;
        if (frmScrollTime* f = TrendWindow()) {
            if (G.ChartIndex == 0)
                area = &f->TrendChart();
            else if (G.ChartIndex == 1)
                area = &f->BarChart();
        }
        in.chart = datalist::WorkbookChartOf(src, area, in.rows.channels);
    } else {
        in.baseName = G.Windows[ListWindowNo].GroupNames;
    }
    setProgress(0);
    // Events run as during the list's print, through the rows and the packing: the list's
    // commands are refused and the trend window holds its records (ExportWorkbook), and a close
    // reaches the program (the window manager's close of the main window comes as user input)
    // and stops the workbook, as Cancel does.
    platform::EventPump pump;
    int shown = -1;
    writeError_.clear();
    const bool ok = datalist::WriteListWorkbook(path, in, [&](int percent) {
        if (percent != shown)
            setProgress(shown = percent);
        pumpWorkbook(pump);
    }, &writeError_);
    return ok ? -1 : 0;
}
