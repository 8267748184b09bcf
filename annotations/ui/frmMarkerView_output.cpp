// The marker list's output commands: print settings into the grid's print properties, the
// preview, the print, and the text export; and the list's registration with the trend windows.
#include "annotations/ui/frmMarkerView.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/messagebox.h"
#include "common/ui/windows.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/gridprinting.h"
#include "printing/ui/printchecks.h"
#include "printing/ui/sumPrev.h"
#include "trend/window/ui/toolwindows.h"

void frmMarkerView::ApplyPrintSettings()
{
    if (!etc::CheckPrinterExists())
        return;
    {
        SPRDprint dlg(this);
        dlg.Show();
    }
    if (G.PrintSettings.DialogCancelled == -1)
        return;
    platform::GridPrintProperties& p = vaSpread1->PrintProps;
    const QString header = p.PrintHeader, footer = p.PrintFooter;
    etc::TransferPrintSettings(*vaSpread1, etc::PrintTransfer::Apply);
    // A bold or italic flag outside 0 and -1 leaves the grid's code string as it was.
    p.PrintHeader = markerlist::PrintCodes(G.PrintSettings, false).value_or(header);
    p.PrintFooter = markerlist::PrintCodes(G.PrintSettings, true).value_or(footer);
}

void frmMarkerView::PreviewList()
{
    if (!etc::CheckPrinterExists())
        return;
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    // The preview finds the list of the current trend window's chart 1: this list.
    ScrollTM::OpenForTrendWindow(WindowNo, [this] { etc::ShowGridPreview(this); }, 1);
}

void frmMarkerView::PrintList()
{
    if (!etc::CheckPrinterExists())
        return;
    // The print lets events run while it reads the grid: the list's close waits for its end
    // (the trend window's close or the program's end stops it at its next page).
    const ListWork work(*this);
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    etc::PrintSpreadSheet(WindowNo, 1, nullptr);
}

QString frmMarkerView::AskExportFileName()
{
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Save;
    // With a decimal comma a comma-separated file would split the numbers: text files only.
    const QString txt = Common::GetLangText(275).trimmed() + QStringLiteral("(*.txt)");
    if (DecimalSepCode == 44)
        r.filter = txt;
    else
        r.filter = Common::GetLangText(274).trimmed() + QStringLiteral("(*.csv);;") + txt;
    const QStringList names = platform::runFileDialog(this, r);
    return names.isEmpty() ? QString() : names.first();
}

void frmMarkerView::SaveMarkerList()
{
    const QString name = AskExportFileName();
    if (name.isEmpty())
        return;
    const int16_t kind = markerlist::ExportKindOf(name);
    const ListWork work(*this);
    // The busy window lets events run: the list may have been asked to go meanwhile.
    etc::ShowBusyWindow(-1, WindowNo, 0, 0);
    QString why;
    const bool going = work.Going();
    const int16_t result =
        kind == 0 || going ? int16_t(0) : markerlist::MarkerListExportFile(kind, name, ShownTable(), &why);
    etc::ShowBusyWindow(0, WindowNo, 0, 0);
    // The busy window's end lets events run too: the list going then says nothing of the file.
    if (going || work.Going())
        return; // the list is going with its window
    if (result == -1) {
        Message::ShowMessageOver(this, Message::MsgInformation, QString());
        platform::openWithDesktop(name);
    } else {
        Message::ShowMessageOver(this, Message::MsgWarning, Common::WriteFailedText(name, why));
    }
}

namespace markerview {

platform::GridView* SpreadSheetOf(int w)
{
    frmMarkerView* list = frmMarkerView::Of(w);
    return list ? list->vaSpread1 : nullptr;
}

void InstallMarkerView()
{
    ScrollTM::ToolWindows().MarkerView = [](int w) -> QWidget* {
        return ScrollTM::OpenForTrendWindow(w, [] { return new frmMarkerView(); });
    };
    // A list whose work runs is not written into: it takes what it missed when the work is over.
    ScrollTM::MarkerListLookup() = [](int16_t w) -> ScrollTM::MarkerListTarget* {
        frmMarkerView* list = frmMarkerView::Of(w);
        return list ? list->WriteTarget() : nullptr;
    };
}

} // namespace markerview
