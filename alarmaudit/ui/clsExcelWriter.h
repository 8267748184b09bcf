#pragma once
// Copies the cell texts of a grid into the first sheet of a new workbook file: the header row
// and the row-header column when asked, hidden rows and columns like the others, texts only.
// A failure leaves nothing at the target and keeps why; the caller tells the user.
#include <QString>
#include <functional>

namespace platform {
class GridView;
}

class clsExcelWriter {
public:
    bool DoOutputRowHeader = false;
    bool DoOutputColHeader = false;
    void Spread(const platform::GridView* grid) { grid_ = grid; }
    // Writes the workbook to `path`; false when it could not be written (Error says why).
    // `goOn`, when given, is told how far the work has come, `done` of `total` steps: after each
    // block of kBlockRows grid rows a step a row, then while the workbook is packed (about every
    // 30 ms) the packing's part, kPackingPercent of the whole; its false stops the export (no
    // error), and the target stays as it was.
    static constexpr int kBlockRows = 64;
    static constexpr int kPackingPercent = 40;
    bool Export(const QString& path, const std::function<bool(int done, int total)>& goOn = {});
    // Why the last export failed (the system's reason); empty after a success or a stop.
    QString Error() const { return error_; }

private:
    const platform::GridView* grid_ = nullptr;
    QString error_;
};
