#include "alarmaudit/ui/clsExcelWriter.h"

#include "platform/workbook.h"
#include "platform/ui/grid/gridview.h"

bool clsExcelWriter::Export(const QString& path, const std::function<bool(int done, int total)>& goOn)
{
    error_.clear();
    if (!grid_)
        return false;
    const platform::GridModel* m = grid_->grid();
    const int firstRow = DoOutputRowHeader ? 0 : 1;
    const int firstCol = DoOutputColHeader ? 0 : 1;
    platform::WorkbookWriter book;
    bool ok = book.Open(path);
    // Row by row: the workbook keeps one row in memory at a time.
    for (int r = firstRow; ok && r <= m->MaxRows(); ++r) {
        for (int c = firstCol; ok && c <= m->MaxCols(); ++c)
            ok = book.WriteString(r - firstRow, c - firstCol, m->text(c, r));
        // Stopped: the workbook, never closed, goes with its temporary file.
        if (ok && goOn && r % kBlockRows == 0 && r > 0 && !goOn(r, m->MaxRows()))
            return false;
    }
    // Packing the sheet takes as long as many blocks: the progress goes on meanwhile. A refused
    // cell leaves the workbook unclosed, dropped with its file.
    const int rows = m->MaxRows();
    if (ok)
        ok = goOn ? book.Close([&] { return goOn(rows, rows); }) : book.Close();
    if (!ok)
        error_ = book.Error();
    return ok;
}
