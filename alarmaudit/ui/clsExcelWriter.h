#pragma once
// Copies the cell texts of a grid into the first sheet of a new workbook file: the header row
// and the row-header column when asked, hidden rows and columns like the others, texts only.
// A failure shows the file, that it could not be written and why; nothing is left at the target.
#include <QString>

namespace platform {
class GridView;
}

class clsExcelWriter {
public:
    bool DoOutputRowHeader = false;
    bool DoOutputColHeader = false;
    void Spread(const platform::GridView* grid) { grid_ = grid; }
    // Writes the workbook to `path`; false (after the warning) when it could not be written.
    bool Export(const QString& path);

private:
    const platform::GridView* grid_ = nullptr;
};
