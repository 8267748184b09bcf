/*
 * Runs the data list's print or PDF command from the printer check to the finished run. It builds
 * the header and footer code strings, fills a spread printer with them and hands over the grid,
 * record index and values. During the run a host object shows the busy window, moves its bar and
 * turns a Cancel click or the closing of the list window into a Cancelled exception. The spread
 * printer holds plain pointers to the host, the grid and the PDF printer, so these must live until
 * the run returns.
 */
#include "printing/ui/datalistprint.h"

#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "common/ui/windowwork.h"
#include "platform/seams.h"
#include "printing/gridpages.h"
#include "printing/ui/printchecks.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The trend window's busy window with its bar and Cancel: updated at most 20 times a second,
// events pumped by time; Cancel stops the run at its next sheet.
class BusyWindowHost : public SpreadPrintHost {
public:
    explicit BusyWindowHost(const QWidget* list) : list_(list) {}
    void ShowBusy(bool show, int group) override
    {
        // Kept because SetProgress is not told the group and needs it to find the window.
        group_ = group;
        etc::ShowBusyWindow(show ? -1 : 0, short(group), -1, show ? 1 : 0);
        if (!show)
            return;
        timer_.start();
        // Progress windows are looked up for groups 1 to 10; any other group runs without a Cancel
        // button.
        if (auto* w = group >= 1 && group <= 10 ? qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(group)].data())
                                                : nullptr) {
            // This run's Cancel, not the trend window's load's.
            w->SetGroupNo(0);
            // The click just sets a flag, since an exception must not leave a Qt slot; PumpEvents
            // throws it from the print's own call.
            QObject::connect(w->Command1, &QPushButton::clicked, w, [this] { cancelled_ = true; });
        }
    }
    void SetProgress(int percent) override
    {
        // Updates within 50 ms of the last one drawn are dropped, except 0 and 100, so the bar
        // still shows its start and end. After a draw, calls at 10 and 30 ms are skipped and one
        // at 60 ms is drawn.
        if (timer_.isValid() && timer_.elapsed() < 50 && percent != 0 && percent != 100)
            return;
        timer_.restart();
        if (group_ < 1 || group_ > 10)
            return;
        // Looked up anew each time, because the window may have gone while events ran; the cast
        // then gives null and the bar is skipped.
        if (auto* w = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(group_)].data()))
            if (w->ProgressBar1) {
                w->ProgressBar1->setRange(0, 100);
                w->ProgressBar1->setValue(percent);
            }
    }
    void PumpEvents() override
    {
        // The flag is tested after the poll, so a click handled during it stops the run in this
        // same call.
        if ((pump_.poll() && uikit::WindowWork::Going(list_)) || cancelled_)
            throw platform::PrinterError(platform::PrinterError::Cancelled, QStringLiteral("Cancel was selected"));
    }
    void ShowError(const QString& text) override { Message::ShowMessage(Message::MsgError, text, QString()); }

private:
    QPointer<const QWidget> list_;
    int group_ = 0;
    bool cancelled_ = false;
    QElapsedTimer timer_;
    platform::EventPump pump_;
};

} // namespace

namespace etc {

QString DataListHeaderCodes(const QDateTime& printTime, const QStringList& dataFiles, const QString& computer,
                            const QString& user)
{
    const QString gap(5, QLatin1Char(' '));
    QString h = QStringLiteral("/fz\"12\"/r") + HeaderFooterCodes::EscapeLiteral(gridpages::PrintTimeText(printTime)) + gap;
    // With no file or several, the header names none.
    if (dataFiles.size() == 1)
        h += HeaderFooterCodes::EscapeLiteral(dataFiles.first()) + gap;
    h += HeaderFooterCodes::EscapeLiteral(Common::GetLangText(991) + QStringLiteral(" : ") + computer) + gap;
    h += HeaderFooterCodes::EscapeLiteral(Common::GetLangText(992) + QStringLiteral(" : ") + user);
    return h;
}

// The doubled slash is a literal "/" between the page codes /p and /pa.
QString DataListFooterCodes() { return QStringLiteral("/fz\"12\"/c/p///pa"); }

void PrintDataList(int GrpNo, bool pdf, const PrintGridSource& grid, int32_t RowStartNo,
                   const DataListIndexSource& recordIndexList, const SpreadValueSource& data,
                   const QStringList& dataFiles, int32_t printSkipCount, const QString& soleFile, const QWidget* list)
{
    // soleFile counts only when dataFiles is empty. It then reaches the header through named,
    // while Print_Spread below gets dataFiles and so no file list.
    const QStringList named = dataFiles.isEmpty() && !soleFile.isEmpty() ? QStringList{soleFile} : dataFiles;
    if (pdf ? !CheckPdfPrinterExists() : !CheckPrinterExists())
        return;
    BusyWindowHost host(list);
    clsSpreadPrint sp;
    std::unique_ptr<platform::Printer> pdfPrinter;
    try {
        if (pdf) // the PDF printer for this run only; PrinterIndex stays the user's
            pdfPrinter = std::make_unique<platform::Printer>(
                platform::Printers::Backend(platform::Printers::IndexOf(PdfPrinterName::GetPdfPrinterName(0))));
    } catch (const platform::PrinterError& e) {
        host.ShowError(e.text());
        return;
    }
    // Stays null for a normal print.
    sp.OutObject = pdfPrinter.get();
    sp.Spread = &grid;
    sp.RightMargin = 0;
    sp.TopMargin = 30;
    sp.PrintFooter = DataListFooterCodes();
    sp.userName = Win32API::GetLoginUserName();
    sp.computerName = Win32API::GetMachineName();
    // Has to follow the two name assignments above, as it reads them back from sp.
    sp.PrintHeader = DataListHeaderCodes(platform::now(), named, sp.computerName, sp.userName);
    if (named.size() == 1) {
        sp.PutFileName = true;
        sp.HeaderFileName = named.first();
    }
    sp.PrintSkipCount = printSkipCount;
    sp.Host = &host;
    sp.Print_Spread(GrpNo, RowStartNo, recordIndexList, data,
                    dataFiles.isEmpty() ? std::nullopt : std::optional<QStringList>(dataFiles));
}

} // namespace etc
