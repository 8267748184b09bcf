/*
 * Serves search hits to a table view: Reset swaps in a new set inside a model reset, and the view
 * then pulls its cells and headings on demand.
 */
#pragma once
// The hit list's rows, texts made as the view asks for them.
#include "tools/hittexts.h"

#include <QAbstractTableModel>

namespace search {

class HitListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(const HitTexts& texts)
    {
        beginResetModel();
        texts_ = texts;
        endResetModel();
    }
    QString Text(int row, int col) const { return texts_.Text(row, col); }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : texts_.Rows(); }
    // Without hits there are no columns, so the headings go too; a last column of 5 gives six
    // columns, 0 to 5.
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() || texts_.Rows() == 0 ? 0 : texts_.LastColumn() + 1; }
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        // The view counts rows from 0, the texts from 1: view row 0 reads text row 1.
        return texts_.Text(i.row() + 1, i.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole || o != Qt::Horizontal)
            return {};
        return section == 0 ? QString() : texts_.Heading(section);
    }

private:
    HitTexts texts_;
};

} // namespace search
