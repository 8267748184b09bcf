#pragma once
// A file chooser's list control as the file-set members see it: the rows of a QTreeWidget (text,
// sub-items in the next columns, the user's selection), and rows appended to it.
#include "recorder/fileset/filelistrows.h"

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace recorder::ui {

class TreeFileRows : public FileListRows {
public:
    // `keys`, when given, fills an appended row's hidden sort keys.
    explicit TreeFileRows(QTreeWidget* tree, std::function<void(QTreeWidgetItem*, const FileListRow&)> keys = {})
        : tree_(tree), keys_(std::move(keys))
    {
    }
    int rowCount() const override;
    // Row r (from 1): the text, the sub-items of the six columns after it, the selection.
    FileListRow row(int r) const override;
    // A new last row: the text, the sub-items (the size right-aligned), then the keys.
    void appendRow(const FileListRow& row) override;

private:
    QTreeWidget* tree_;
    std::function<void(QTreeWidgetItem*, const FileListRow&)> keys_;
};

} // namespace recorder::ui
