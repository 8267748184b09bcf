// frmItiran: print setup into the list grid's own print properties, and the page printing of
// the listed rows on the chosen printer or, for one run, on the built-in PDF printer.
#include "datalist/ui/frmItiran.h"

#include "common/globals.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "printing/trendspreaddata.h"
#include "printing/ui/SPRDprint.h"
#include "printing/ui/datalistprint.h"
#include "printing/ui/gridprinting.h"
#include "printing/ui/gridviewsource.h"
#include "printing/ui/printchecks.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QFileInfo>

namespace {

bool knownStyleFlags(int16_t bold, int16_t italic)
{
    auto known = [](int16_t f) { return f == 0 || f == -1; };
    return known(bold) && known(italic);
}

} // namespace

namespace datalist {

void CopyPrintSettingsToGrid(platform::GridView& grid)
{
    const PrintSettingsRecord& s = G.PrintSettings;
    platform::GridPrintProperties& p = grid.PrintProps;
    const QString header = p.PrintHeader, footer = p.PrintFooter;
    etc::TransferPrintSettings(grid, etc::PrintTransfer::Apply);
    // The list's selected-rows block ends at column 7, not at the last column.
    if (s.PrintType == 1) {
        p.Col = 1;
        p.Col2 = 7;
    }
    // Style flags the code language has no code for leave the strings as they were.
    if (!knownStyleFlags(s.HeaderBold, s.HeaderItalic))
        p.PrintHeader = header;
    if (!knownStyleFlags(s.FooterBold, s.FooterItalic))
        p.PrintFooter = footer;
}

} // namespace datalist

void frmItiran::ApplyGridPrintSettings()
{
    if (!etc::CheckPrinterExists())
        return;
    {
        SPRDprint dlg(this);
        dlg.ShowPrinterPageOnly();
        dlg.Show();
    }
    if (G.PrintSettings.DialogCancelled == -1)
        return;
    datalist::CopyPrintSettingsToGrid(*vaSpread1);
}

void frmItiran::PrintListPages(bool toPdf)
{
    frmScrollTime* trend = TrendWindow();
    if (!trend)
        return; // the list closes with its trend window; nothing to read the records from
    QStringList files;
    if (ListFileProperties)
        for (const auto& p : *ListFileProperties)
            files << (p ? p->DataFileName : QString());
    // Files without property records (QN, WJF, T5W, DND, the older ZTF files): the header names
    // the window's one data file.
    const QStringList loaded = trend->GetFileNames();
    const QString sole = files.isEmpty() && loaded.size() == 1 ? QFileInfo(loaded.first()).fileName() : QString();
    const GridViewSource grid(*vaSpread1);
    const TrendSpreadData data(trend->TrendChart(), TrendData(ListWindowNo), ListWindowNo, datalist::kAlarmLevelCount);
    // The page printer pumps events: the list's commands, its closing and a rebuild from the
    // trend window wait until the run is over; the program's end stops it at its next sheet.
    const ListWork work(*this);
    const std::shared_ptr<clsDataListIndexCollection> index = rowIndex_;
    const TrendWindowHold hold(trend);
    etc::PrintDataList(ListWindowNo, toPdf, grid, ListRecordOffset, *index, data, files, G.PrintSkipCount, sole, this);
}
