/*
 * Shows a trend window's audit records in a grid and opens a detail dialog for one of them. The
 * records stay in G.Windows and are reached through records(); FillGrid shows those the filter
 * accepts, and ShowDetail finds a record again by counting through the same filter. A double click
 * or Enter leads to ShowDetail, which has BuildDetail choose the lines by event code. SetupGrid
 * must run before the grid is filled, since it sets the window number that records() depends on.
 */
#include "alarmaudit/ui/frmAuditTrail.h"

#include "alarmaudit/detailrecords.h"
#include "alarmaudit/rowfilters.h"
#include "alarmaudit/ui/detaildialogs.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QKeyEvent>

frmAuditTrail::frmAuditTrail(QWidget* owner)
    : auditui::ListWindow(true, owner), filter_(std::make_shared<clsAuditFilter>())
{
    setObjectName(QStringLiteral("frmAuditTrail"));
    grid_->setObjectName(QStringLiteral("sprAuditViewer"));
    // Both objects are watched because key presses arrive at the grid, while mouse moves arrive at
    // its viewport.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    // Data rows count from 1; a double click on a lower row number is ignored.
    connect(grid_, &platform::GridView::DblClick, this, [this](int, int row) {
        if (row >= 1)
            ShowDetail(row);
    });
}

frmAuditTrail::~frmAuditTrail() = default;

const std::vector<AuditRecord>* frmAuditTrail::records() const
{
    // Index 0 and numbers above kWindowCount give null, which the callers take as no records.
    // Otherwise the pointer leads to the live list and not to a copy.
    if (windowNo_ < 1 || windowNo_ > kWindowCount)
        return nullptr;
    return &G.Windows[size_t(windowNo_)].AuditRecords;
}

void frmAuditTrail::SetupGrid()
{
    // The window's number is taken here, at load: the trend window whose command opened it.
    windowNo_ = parent_ ? parent_->WindowNo() : G.CurrentGroupNo;
    SetupColumns({{77, 15}, {700, 30}, {701, 20}});
}

void frmAuditTrail::FillGrid()
{
    platform::GridModel& m = *grid_->grid();
    grid_->SetReDraw(false);
    // One pass: the views hear of the new rows once.
    m.BeginBatch();
    m.SetMaxRows(0);
    // Holds pointers into the window's record list, so that list must not change until the loop
    // below has copied the texts.
    std::vector<const AuditRecord*> accepted;
    if (const auto* table = records())
        for (const AuditRecord& r : *table)
            if (filter_->IsMatch(r.DateTime, r.EventText, r.UserName))
                accepted.push_back(&r);
    m.SetMaxRows(int(accepted.size()));
    for (int i = 0; i < int(accepted.size()); ++i) {
        m.SetText(DateColumnIndex(), i + 1, accepted[size_t(i)]->DateTime);
        m.SetText(ContentColumnIndex(), i + 1, accepted[size_t(i)]->EventText);
        m.SetText(UserNameColumnIndex(), i + 1, accepted[size_t(i)]->UserName);
    }
    m.EndBatch();
    grid_->SetReDraw(true);
}

void frmAuditTrail::EditFilter()
{
    frmAuditFilterDialog dlg(this);
    dlg.RestoreProperty(*filter_);
    platform::execModal(dlg);
    if (dlg.DialogResult() == 1) {
        // The filter and the rows are changed together. ShowDetail relies on this, because it
        // turns a grid row into a record by means of the current filter.
        filter_ = dlg.CreateFilter();
        FillGrid();
        UpdateToolbarState();
    }
}

QDialog* frmAuditTrail::MakeSearchDialog()
{
    auto* d = new frmAuditSearchDialog(this);
    d->RefAuditViewer(this);
    return d;
}

void frmAuditTrail::ReleaseFromParent(frmScrollTime& parent) { parent.ReleaseAuditInstace(); }

// Lists date, event text and user name for a record, then adds lines that depend on the event
// code. The code groups do not overlap, and a code outside them, such as 44, 47 or 52, keeps just
// the three common lines.
std::shared_ptr<clsDetailCollection> frmAuditTrail::BuildDetail(const AuditRecord& r)
{
    using Common::GetLangText;
    auto d = std::make_shared<clsDetailCollection>();
    d->AddNewItem(GetLangText(708), r.DateTime);
    d->AddNewItem(GetLangText(700), r.EventText);
    d->AddNewItem(GetLangText(709), r.UserName);
    const int c = r.EventCode;
    // Both ends are included: in(48, 51) accepts 48 and 51.
    auto in = [c](int lo, int hi) { return c >= lo && c <= hi; };
    const QString ch = QStringLiteral("CH") + QString::number(r.ChannelNo);
    if (c == 14 || c == 15 || c == 19 || c == 45 || in(48, 51) || in(53, 62)) {
        d->AddNewItem(GetLangText(712), r.FileName);
    } else if (c == 16 || in(76, 83) || c == 137) {
        d->AddNewItem(GetLangText(712), r.FileName);
        // Channel 3 with alarm 2 gives "CH3-AL2"; codes 63 to 75 show the channel alone, "CH3".
        d->AddNewItem(GetLangText(713), ch + QStringLiteral("-AL") + QString::number(r.AlarmNo));
        d->AddNewItem(GetLangText(714), r.BeforeValue);
        d->AddNewItem(GetLangText(715), r.AfterValue);
    } else if (c == 17 || c == 84) {
        d->AddNewItem(GetLangText(712), r.FileName);
        d->AddNewItem(GetLangText(714), r.BeforeValue);
        d->AddNewItem(GetLangText(715), r.AfterValue);
    } else if (in(39, 43)) {
        // Shows the same field as the groups above, but under caption 710 in place of 712.
        d->AddNewItem(GetLangText(710), r.FileName);
    } else if (c == 46) {
        d->AddNewItem(GetLangText(710), r.FileName);
        d->AddNewItem(GetLangText(711), r.ExtraText);
    } else if (in(63, 75)) {
        d->AddNewItem(GetLangText(712), r.FileName);
        d->AddNewItem(GetLangText(713), ch);
        d->AddNewItem(GetLangText(714), r.BeforeValue);
        d->AddNewItem(GetLangText(715), r.AfterValue);
    }
    return d;
}

// Opens the details of a grid row counted from 1. A row beyond the accepted records finds nothing
// and opens no dialog.
void frmAuditTrail::ShowDetail(int row)
{
    const auto* table = records();
    if (!table || row < 1)
        return;
    // The record of grid row `row`: the row-th record that the current filter accepts.
    int n = 0;
    const AuditRecord* found = nullptr;
    // Must test and order records as FillGrid does. The count rises only on a match: if the second
    // and fourth records are accepted, row 2 reaches n = 2 at the fourth.
    for (const AuditRecord& r : *table)
        if (filter_->IsMatch(r.DateTime, r.EventText, r.UserName) && ++n == row) {
            found = &r;
            break;
        }
    if (!found)
        return;
    auto* dlg = new frmDetailDialog(this);
    // The dialog gets a collection built for it and no pointer to the record, which matters
    // because it stays open after this method returns.
    dlg->SetDetailData(BuildDetail(*found));
    dlg->setWindowTitle(Common::GetLangText(716));
    // Lifted before the dialog is shown, so this window does not stay above it.
    etc::ClearTopMost(this);
    dlg->show();
}

bool frmAuditTrail::eventFilter(QObject* o, QEvent* e)
{
    if (o == grid_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Reduced to Shift, Ctrl and Alt, because Enter on the number pad carries a keypad
        // modifier that would otherwise make the comparison fail.
        const Qt::KeyboardModifiers held = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
            const int row = grid_->SelBlockRow();
            // No selected data row: Enter does nothing.
            if (row >= 1 && row <= grid_->grid()->MaxRows())
                ShowDetail(row);
            // Consumed even without a valid row, so Enter does not travel on to other handling.
            return true;
        }
    }
    // The move is not consumed; it goes on to the base class's filter below.
    if (o == grid_->viewport() && e->type() == QEvent::MouseMove)
        ShowButtonDescription(-1, -1);
    return auditui::ListWindow::eventFilter(o, e);
}
