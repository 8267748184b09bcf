// A QTreeWidget as the rows of a file set.
#include "recorder/ui/treefilerows.h"

#include <QTreeWidget>
#include <algorithm>

namespace recorder::ui {

int TreeFileRows::rowCount() const { return tree_->topLevelItemCount(); }

FileListRow TreeFileRows::row(int r) const
{
    // Callers count rows from 1 and the tree from 0; topLevelItem gives null outside its range, so
    // row 0 comes back as an empty row.
    const QTreeWidgetItem* it = tree_->topLevelItem(r - 1);
    FileListRow out;
    if (!it)
        return out;
    out.text = it->text(0);
    // Column 6 is the last one read: a nine-column tree still gives six sub-items.
    for (int c = 1; c < std::min(it->columnCount(), 7); ++c)
        out.subItems << it->text(c);
    out.selected = it->isSelected();
    return out;
}

void TreeFileRows::appendRow(const FileListRow& row)
{
    auto* it = new QTreeWidgetItem(tree_);
    it->setText(0, row.text);
    for (int k = 1; k <= row.subItems.size(); ++k)
        it->setText(k, row.subItems[k - 1]);
    it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // An empty std::function tests false, so trees without sort keys skip this.
    if (keys_)
        keys_(it, row);
}

} // namespace recorder::ui
