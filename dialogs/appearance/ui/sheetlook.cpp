/*
 * Turns a grid into a compact settings sheet of one value column beside its labels, sizes it to
 * the rows shown, and builds the item text of list cells; fitSheet measures the current widths and
 * heights, so it has to come after shapeSheet and after rows are hidden.
 */
#include "dialogs/appearance/ui/sheetlook.h"

#include "common/language.h"
#include "common/ui/chartdialogframe.h"
#include "platform/ui/grid/gridview.h"

#include <QHeaderView>
#include <QStringList>

namespace sheetlook {

void shapeSheet(platform::GridView* g, int rows, double labelUnits, double valueUnits)
{
    platform::GridModel* m = g->grid();
    m->SetMaxCols(1);
    m->SetMaxRows(rows);
    m->SetAllLocked(false);
    g->SetColWidth(0, labelUnits);
    g->SetColWidth(1, valueUnits);
    g->horizontalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->SetBlockSelection(false);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->SetGrayAreaColor(ChartDialogFrame::Background());
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void fitSheet(platform::GridView* g)
{
    g->FitRowHeights();
    int h = 2 * g->frameWidth();
    // Grid rows count from 1 and view rows from 0, hence r - 1; hidden rows add nothing, so the
    // sheet leaves no gap for them.
    for (int r = 1; r <= g->grid()->MaxRows(); ++r)
        if (!g->RowHidden(r))
            h += g->rowHeight(r - 1);
    g->setFixedSize(g->verticalHeader()->width() + g->columnWidth(0) + 2 * g->frameWidth(), h);
}

QString items(std::initializer_list<int> texts)
{
    QStringList l;
    for (int t : texts)
        l << Common::GetLangText(t);
    return l.join(QLatin1Char('\t'));
}

} // namespace sheetlook
