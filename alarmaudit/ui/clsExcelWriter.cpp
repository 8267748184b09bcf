#include "alarmaudit/ui/clsExcelWriter.h"

#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/workbook.h"
#include "platform/ui/grid/gridview.h"


bool clsExcelWriter::Export(const QString& path)
{
    if (!grid_)
        return false;
    const platform::GridModel* m = grid_->grid();
    const int firstRow = DoOutputRowHeader ? 0 : 1;
    const int firstCol = DoOutputColHeader ? 0 : 1;
    platform::WorkbookWriter book;
    bool ok = book.Open(path);
    // Row by row: the workbook keeps one row in memory at a time.
    for (int r = firstRow; ok && r <= m->MaxRows(); ++r)
        for (int c = firstCol; ok && c <= m->MaxCols(); ++c)
            ok = book.WriteString(r - firstRow, c - firstCol, m->text(c, r));
    ok = book.Close() && ok;
    if (!ok)
        Message::ShowMessage(Message::MsgWarning, Common::WriteFailedText(path, book.Error()));
    return ok;
}
