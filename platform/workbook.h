#pragma once
// Workbooks (.xlsx) written with libxlsxwriter: one sheet of text cells, in constant-memory
// mode (a row is written out once the next one starts, so cells go row by row), into a
// temporary file that replaces the target only when the workbook is complete. The exports of
// the list windows share it.
#include <QString>
#include <memory>

namespace platform {

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Starts the workbook for `path` with one sheet; false when it cannot be started.
    bool Open(const QString& path);
    bool IsOpen() const;
    // A text cell, 0-based; rows must not go back (constant-memory mode). Cells are always
    // strings, never formulas. False when the cell was refused.
    bool WriteString(int row, int col, const QString& text);
    // Writes the workbook and puts it in place of the target; false when anything failed (the
    // target then stays as it was). An open workbook not closed is dropped with its file.
    bool Close();

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace platform
