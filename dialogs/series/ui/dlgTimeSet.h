#pragma once
// The display-range dialog of a trend window (chart command 12): a start and an end date-time
// (range mode) or a start and a length in seconds, minutes, hours or days (span mode). OK
// checks the entries against the loaded data and hands the range back in the window's
// DisplayRange as 1-based records; every other end leaves DisplayRange at 0.
#include "common/ui/chartdialogframe.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;
namespace platform {
class DateTimeGrid;
class DigitBox;
class FocusMark;
} // namespace platform

class dlgTimeSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit dlgTimeSet(QWidget* parent = nullptr);
    ~dlgTimeSet() override;

    // -1 from the load on; 0 once OK has stored a range.
    int16_t Cancel = -1;
    // Kept for callers that set them; the dialog does not use them.
    double StartTime = 0, EndTime = 0;

    QGroupBox* Frame2 = nullptr;                       // period of the loaded data
    std::array<QLabel*, 3> Label2{};                   // 0 first record, 1 last, 2 the sign between
    std::array<QRadioButton*, 2> Option1{};            // 0 span mode, 1 range mode
    std::array<QGroupBox*, 2> Frame1{};                // their entries
    std::array<QRadioButton*, 4> Option2{};            // unit: seconds, minutes, hours, days
    std::array<platform::DigitBox*, 4> Text1{};        // length in that unit
    std::array<QLabel*, 6> Label1{};                   // 0-3 unit words, 4 span start, 5 the sign
    std::array<platform::DateTimeGrid*, 3> vaSpread1{}; // 0 range start, 1 range end, 2 span start
    std::array<platform::FocusMark*, 2> shpMark{};     // focus rectangles of Frame1(0) and Frame1(1)

    void Option1_Click(int index);
    void Option2_Click(int index);
    void Text1_Change(int index);
    // Validates the entries and stores the range: -1 when it stored one, otherwise 0 (after the
    // warning).
    int CheckRange();
    // The OK button's path: CheckRange, and on success Cancel 0 and the unload.
    void OkClick();

protected:
    void LoadDialog() override;
    void ApplyDialog() override {}
    void RestoreDialog() override {}
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SetCaptions();
    void ShowCurrentRange();
    void ApplyMode();
    int SelectedUnit() const;
    bool shrinking_ = false;
    QButtonGroup* modeGroup_ = nullptr; // Option1
    QButtonGroup* unitGroup_ = nullptr; // Option2
};
