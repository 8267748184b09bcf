#include "alarmaudit/ui/clsExcelWriter.h"

#include "platform/workbook.h"
#include "platform/ui/grid/gridview.h"

#include <algorithm>
#include <cstdint>

bool clsExcelWriter::Export(const QString& path, const std::function<bool(int done, int total)>& goOn)
{
    error_.clear();
    if (!grid_)
        return false;
    const platform::GridModel* m = grid_->grid();
    const int firstRow = DoOutputRowHeader ? 0 : 1;
    const int firstCol = DoOutputColHeader ? 0 : 1;
    // The work's steps: the rows, then the packing of the workbook after them (which takes about
    // two thirds as long as writing them), on one scale that never goes back.
    const int rows = m->MaxRows();
    const int total = rows + std::max(rows * kPackingPercent / (100 - kPackingPercent), 1);
    platform::WorkbookWriter book;
    bool ok = book.Open(path);
    // Row by row: the workbook keeps one row in memory at a time.
    for (int r = firstRow; ok && r <= rows; ++r) {
        for (int c = firstCol; ok && c <= m->MaxCols(); ++c)
            ok = book.WriteString(r - firstRow, c - firstCol, m->text(c, r));
        // Stopped: the workbook, never closed, goes with its temporary file.
        if (ok && goOn && r % kBlockRows == 0 && r > 0 && !goOn(r, total))
            return false;
    }
    // A refused cell leaves the workbook unclosed, dropped with its file.
    if (ok)
        ok = book.Close([&](int64_t done, int64_t bytes) {
            return !goOn || goOn(rows + int((total - rows) * done / bytes), total);
        });
    if (!ok)
        error_ = book.Error();
    return ok;
}
