#pragma once
// The row-step dialog of the data lists: every row, or every (n + 1)-th row, for the lists'
// printouts, text and workbook exports and the report sheet. OK writes the program-wide
// PrintSkipCount (a whole number 0 to 9999); Cancel and the close box keep it.
#include "common/ui/chartdialogframe.h"

#include <array>

class QGroupBox;
class QLabel;
class QRadioButton;
namespace platform {
class DigitBox;
class FocusMark;
} // namespace platform

class frmSkipSet : public ChartDialogFrame {
    Q_OBJECT
public:
    explicit frmSkipSet(QWidget* parent = nullptr);
    ~frmSkipSet() override;

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{}; // 0 all rows, 1 every (n + 1)-th row
    platform::DigitBox* Text1 = nullptr;
    std::array<QLabel*, 3> Label1{}; // 2: the word beside the box
    std::array<platform::FocusMark*, 2> shpMark{}; // 1: around the box

    void Option1_Click(int index);
    // The step the box holds: its text as a whole number 0 to 9999, else 0 (every row).
    int TypedSkipCount() const;

protected:
    void LoadDialog() override;
    void ApplyDialog() override; // OK
    void RestoreDialog() override {}

private:
    void SetCaptions();
    void ShowSkipCount();
};
