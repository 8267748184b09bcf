// frmItiran: row models, the filter and find-next hand-off, the toolbar, menus, captions, copy,
// the jump to the trend chart, and how the program reaches the list.
#include "datalist/ui/frmItiran.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/windowwork.h"
#include "common/ui/windows.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListFilterDialog.h"
#include "datalist/ui/frmDataListSearchDialog.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "platform/seams.h"
#include "printing/ui/frmChyouhyou.h"
#include "printing/ui/printchecks.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace {

// Hint texts of the toolbar buttons (0: none).
int hintText(int button)
{
    switch (button) {
    case 1: return 380;
    case 2: return 381;
    case 3: return 382;
    case 5: return 384;
    case 7: return 386;
    case 8: return 387;
    case 9: return 388;
    case 10: return 702;
    case 11: return 591; // the report sheet, shown with the hidden tools
    case 13: return 801;
    case 14: return 805;
    case 16: return 390;
    default: return 0;
    }
}

} // namespace

// ---- row models ---------------------------------------------------------------------------------

void frmItiran::BuildRowIndex(int model)
{
    const datalist::ListSource s = Source();
    if (!s.chart) {
        rowIndex_->Clear();
        return;
    }
    datalist::BuildRowIndex(*rowIndex_, model, *ListFilter(), s);
}

void frmItiran::ChangeRowModel(int model)
{
    etc::ShowBusyWindow(-1, ListWindowNo, 0, 0);
    platform::GridModel& g = *vaSpread1->grid();
    {
        platform::GridView::RedrawGuard redraw(*vaSpread1);
        g.SetVirtualMaxRows(0);
        g.SetVirtualBufferSize(500);
        BuildRowIndex(model);
        g.SetVirtualMaxRows(rowIndex_->count());
        RowModel = int16_t(model);
        g.SetVirtualMode(true);
        g.RefreshVirtualBuffer();
    }
    etc::ShowBusyWindow(0, ListWindowNo, 0, 0);
}

QStringList frmItiran::GetChannelHeaders() const
{
    QStringList out;
    const platform::GridModel& g = *vaSpread1->grid();
    for (int c = 2; c <= g.MaxCols(); ++c)
        out << g.text(c, 0);
    return out;
}

void frmItiran::UpdateToolbarState()
{
    const bool any = rowIndex_->count() > 0;
    for (int b = 5; b <= 10; ++b)
        Buttons[size_t(b)]->setEnabled(any);
}

void frmItiran::OpenFilterDialog()
{
    auto dlg = std::make_unique<frmDataListFilterDialog>(this);
    dlg->Initialize(GetChannelHeaders());
    dlg->RestoreProperty(*ListFilter());
    if (gamen_1->isChecked())
        clsCommon::SetWindowPosition(dlg.get(), -1, 0, 0, 0, 0, 3);
    platform::execModal(*dlg);
    if (dlg->DialogResult() == 1) {
        datalist::DataListSlots(ListWindowNo).ListFilter = dlg->CreateFilter();
        BuildRowIndex(RowModel);
        platform::GridModel& g = *vaSpread1->grid();
        g.SetVirtualMaxRows(rowIndex_->count());
        g.RefreshVirtualBuffer();
        UpdateToolbarState();
    }
}

void frmItiran::OpenSearchDialog()
{
    if (!SearchDialog) {
        SearchDialog = new frmDataListSearchDialog(this);
        SearchDialog->SetRefDataListForm(this);
        SearchDialog->Initialize(ListWindowNo, GetChannelHeaders(), rowIndex_);
    }
    SearchDialog->show();
    SearchDialog->raise();
    SearchDialog->activateWindow();
}

// ---- toolbar, menus, captions -----------------------------------------------------------------

void frmItiran::SetCaptions()
{
    setWindowTitle(Common::GetLangText(174));
    gamen->setTitle(Common::WithMnemonic(Common::GetLangText(19), u'D'));
    gamen_1->setText(Common::GetLangText(20));
    skipset->setText(Common::WithMnemonic(Common::GetLangText(285), u'S'));
    pop1_1->setText(Common::GetLangText(209));
    for (int b = 1; b <= kButtons; ++b)
        if (hintText(b) && Buttons[size_t(b)])
            Buttons[size_t(b)]->setToolTip(QString()); // the hint line shows the texts
}

QString frmItiran::HintAt(const QPoint& p) const
{
    for (int b = 1; b <= kButtons; ++b) {
        QAction* a = Buttons[size_t(b)];
        if (!a || !a->isVisible() || a->isSeparator())
            continue;
        QWidget* w = Toolbar1->widgetForAction(a);
        if (!w)
            continue;
        const QRect r = w->geometry();
        if (p.x() > r.left() && p.x() <= r.left() + r.width() && p.y() > 0 && p.y() <= r.height())
            return hintText(b) ? Common::GetLangText(hintText(b)) : QString();
    }
    return QString();
}

void frmItiran::ExecToolbarCommand(int button)
{
    if (Printing())
        return;
    // The commands that ask in a modal dialog (print setup, the print and its pages, the text
    // and workbook exports, the PDF, the report sheet, the filter): while another window prints
    // or exports, that dialog would stand over its output and hold it still.
    if ((button == 5 || (button >= 7 && button <= 11) || button == 13) && uikit::OutputElsewhereHolds(this))
        return;
    // The list reads its trend window's chart: while work of that window fills or reads it (a
    // load of other files), the commands that read or change the rows wait for its end, and the
    // pointer's tip says so. Print setup, the find window and help read nothing of it.
    if (button != 5 && button != 14 && button != 16)
        if (frmScrollTime* trend = TrendWindow(); trend && trend->ChartHeld())
            return;
    vaSpread1->SetTextTips(false);
    switch (button) {
    case 1:
    case 2:
    case 3:
        ChangeRowModel(button);
        break;
    case 8:
        if (gamen_1->isChecked())
            clsCommon::SetWindowPosition(this, -2, 0, 0, 0, 0, 3);
        ExportListText();
        break;
    case 9:
        if (gamen_1->isChecked())
            clsCommon::SetWindowPosition(this, -2, 0, 0, 0, 0, 3);
        ExportWorkbook();
        break;
    case 5:
        if (etc::CheckPrinterExists())
            ApplyGridPrintSettings();
        break;
    case 7:
        if (etc::CheckPrinterExists()) {
            platform::EventPump().pump();
            PrintListPages(false);
            if (!unloaded_) {
                activateWindow();
                vaSpread1->setFocus();
            }
        }
        break;
    case 10:
        if (etc::CheckPdfPrinterExists())
            PrintListPages(true);
        break;
    case 11:
        if (ScrollTM::ToolWindows().ReportSheet) {
            // The report sheet stands on the list and reads its rows while it prints or writes
            // its CSV: the list, which would take the sheet with it, stays until the sheet has
            // closed (a close or the program's end meanwhile is carried out then). It reads the
            // current trend window as it opens: this list's own, not the window last active.
            const ListWork work(*this);
            ScrollTM::OpenForTrendWindow(ListWindowNo, [this] { ScrollTM::ToolWindows().ReportSheet(this); });
        } else
            ScrollTM::ShowNotAvailable();
        break;
    case 13:
        OpenFilterDialog();
        break;
    case 14:
        OpenSearchDialog();
        break;
    case 16:
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("datalist"));
        gamen_1->setChecked(false);
        break;
    default:
        break;
    }
    vaSpread1->SetTextTips(true, 500);
}

void frmItiran::ToggleKeepInFront()
{
    gamen_1->setChecked(!gamen_1->isChecked());
    clsCommon::SetWindowPosition(this, gamen_1->isChecked() ? -1 : -2, 0, 0, 0, 0, 3);
}

void frmItiran::ApplyTopmostRule()
{
    if (TopmostOnActivate == -1 && gamen_1->isChecked())
        clsCommon::SetWindowPosition(this, -1, 0, 0, 0, 0, 3);
}

bool frmItiran::IsTopmost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void frmItiran::copyBlock() { vaSpread1->CopySelection(); }

// ---- the jump to the trend chart ---------------------------------------------------------------

void frmItiran::JumpToTrend(int row)
{
    if (row < 1 || row > rowIndex_->count())
        return;
    frmScrollTime* f = TrendWindow();
    // The red line stays where it is while the trend window's work holds the chart.
    if (!f || f->ChartHeld(false))
        return;
    const int32_t u = rowIndex_->Item(row);
    chart::Chart2D& trend = f->TrendChart();
    if (chart::ChartMarker* x = trend.marker(QStringLiteral("X"))) {
        x->setValue(trend.x(1, u));
        x->setShown(true);
    }
    if (f->lblDateTemp)
        f->lblDateTemp->setText(vaSpread1->grid()->text(1, row));
}

QString frmItiran::GetDefaultExportName() const
{
    QString caption = TrendData(ListWindowNo).Caption;
    if (frmScrollTime* f = TrendWindow(); f && caption.isEmpty())
        caption = f->windowTitle();
    const qsizetype slash = std::max(caption.lastIndexOf(u'/'), caption.lastIndexOf(u'\\'));
    QString name = caption.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name = name.left(dot);
    return name;
}

// ---- how the program reaches the list ----------------------------------------------------------

namespace datalist {

void InstallDataList()
{
    ScrollTM::ToolWindowFactories& T = ScrollTM::ToolWindows();
    // File command 5 makes the list through this entry, hands it the window's file properties
    // and brings it to the front.
    T.DataListWindow = [](int w) -> QWidget* {
        return ScrollTM::OpenForTrendWindow(w, [] { return new frmItiran(nullptr); });
    };
    // After the pen dialog the open list is built again over the window's pens.
    T.DataListPensChanged = [](int w) {
        if (w < 1 || w > kWindowCount)
            return;
        if (auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data()))
            list->CircleRechange();
    };
    // The report sheet lists what the window's open data list lists.
    frmChyouhyou::SetListLookup([](int w) -> std::optional<report::ReportListView> {
        if (w < 1 || w > kWindowCount || TrendData(w).DataListOpen != -1)
            return std::nullopt;
        auto* list = qobject_cast<frmItiran*>(MainSUB::DataListWindows[size_t(w)].data());
        if (!list)
            return std::nullopt;
        report::ReportListView v;
        v.RowIndex = list->RowIndex();
        v.MaxRows = list->RowIndex()->count();
        v.Channels = list->Source().ChannelCount();
        return v;
    });
}

} // namespace datalist
