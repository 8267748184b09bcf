/*
 * Fills the alarm-summary grid from the trend window's table and refills it when the filter
 * changes. FillGrid puts each table row through the filter and writes the accepted ones by the
 * column index functions; EditFilter swaps the filter after OK and calls FillGrid again. The table
 * is held by a plain pointer, so it must outlive its use here, while the filter is shared and
 * exists from construction.
 */
#include "alarmaudit/ui/frmAlarmSummary.h"

#include "alarmaudit/clsAlmSmry.h"
#include "alarmaudit/rowfilters.h"
#include "alarmaudit/ui/filterdialogs.h"
#include "alarmaudit/ui/searchdialogs.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/ui/frmScrollTime.h"

frmAlarmSummary::frmAlarmSummary(QWidget* owner)
    : auditui::ListWindow(false, owner), filter_(std::make_shared<clsAlarmSummaryFilter>())
{
    setObjectName(QStringLiteral("frmAlarmSummary"));
    grid_->setObjectName(QStringLiteral("sprSummaryViewer"));
}

frmAlarmSummary::~frmAlarmSummary() = default;

void frmAlarmSummary::SetupGrid()
{
    // The order must match the column index functions, 1 to 4, by which FillGrid places the texts.
    SetupColumns({{752, 15}, {753, 15}, {754, 10}, {755, 25}});
}

void frmAlarmSummary::FillGrid()
{
    platform::GridModel& m = *grid_->grid();
    grid_->SetReDraw(false);
    // One pass: the views hear of the new rows once.
    m.BeginBatch();
    m.SetMaxRows(0);
    // Accepted rows first, then the grid sized once and filled.
    std::vector<int32_t> accepted;
    // Without a table the count is 0, and the grid ends up empty.
    const int32_t n = table_ ? table_->count() : 0;
    for (int32_t j = 0; j < n; ++j) {
        const AlarmSummaryRow& r = table_->rows()[size_t(j)];
        if (filter_->IsMatch(r[0], r[1], r[2], r[3]))
            accepted.push_back(j);
    }
    // Grid rows count from 1, table rows from 0. If table rows 1 and 3 are accepted, they appear
    // in grid rows 1 and 2.
    m.SetMaxRows(int(accepted.size()));
    for (int i = 0; i < int(accepted.size()); ++i) {
        const AlarmSummaryRow& r = table_->rows()[size_t(accepted[size_t(i)])];
        m.SetText(OccurrenceTimeColumnIndex(), i + 1, r[0]);
        m.SetText(RestorationTimeColumnIndex(), i + 1, r[1]);
        m.SetText(ChanelColumnIndex(), i + 1, r[2]);
        m.SetText(KindColumnIndex(), i + 1, r[3]);
    }
    // The batch ends before drawing is switched on again, so the grid is repainted with its final
    // rows.
    m.EndBatch();
    grid_->SetReDraw(true);
}

void frmAlarmSummary::EditFilter()
{
    frmAlarmSummaryFilterDialog dlg(this);
    dlg.RestoreProperty(*filter_);
    platform::execModal(dlg);
    // The dialog builds a filter on Cancel too, so the result decides whether it is taken;
    // otherwise the old filter and rows stay.
    if (dlg.DialogResult() == 1) {
        filter_ = dlg.CreateFilter();
        FillGrid();
        UpdateToolbarState();
    }
}

QDialog* frmAlarmSummary::MakeSearchDialog()
{
    // Owned by this window as its parent, and given the viewer it is to search.
    auto* d = new frmAlarmSummarySearchDialog(this);
    d->RefSummaryViewer(this);
    return d;
}

void frmAlarmSummary::ReleaseFromParent(frmScrollTime& parent) { parent.ReleaseAlarmSummaryInstance(); }
