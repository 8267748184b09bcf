#pragma once
// The time-axis label dialog: label and tick spacing of trend window GroupNo's time axis (in
// records), the labels' font, colour and angle, and in circular display the start angle and
// direction of the circle. OK, Cancel and Preview as every chart dialog; it always works on
// the trend chart.
#include "common/ui/chartdialogframe.h"
#include "dialogs/appearance/titles.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class frmScrollTime;
namespace chart {
class Chart2D;
}
namespace platform {
class WholeNumberKeys;
}

class frmXlblSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmXlblSet(QWidget* parent = nullptr);
    ~frmXlblSet() override;

    titles::SavedTimeAxis Saved;

    std::array<QGroupBox*, 2> Frame1{}; // 0 label spacing, 1 tick spacing
    QGroupBox* Frame2 = nullptr;        // label style
    std::array<QRadioButton*, 7> Option2{}; // 0 labels automatic, 1 every N, 5 no ticks, 6 every M
    std::array<QLineEdit*, 11> Text1{};     // 1 N, 6 M, 10 label angle
    std::array<QLabel*, 7> Label1{};        // 1 and 6: the unit after N and M
    QLabel* Label2 = nullptr;               // before the angle
    QLabel* Label3 = nullptr;               // before the font and colour buttons
    QLabel* Label4 = nullptr;               // sample
    QLabel* Label5 = nullptr;               // before the direction
    QPushButton* FontButton = nullptr;
    QPushButton* ColorButton = nullptr;
    QComboBox* Combo1 = nullptr; // start angle (circular display)
    QComboBox* Combo2 = nullptr; // direction (circular display)

    // Events, also for tests.
    void Option2_Click(int index);
    void Text1_Change(int index);
    void FontButton_Click();
    void ColorButton_Click();
    QColor SampleColor() const;

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    chart::Chart2D& Chart() const;
    frmScrollTime& Window() const;
    bool IsCircular() const;
    void SetTimeAxisCaptions();
    void ShowTimeAxisState();
    void SetEntry(int index, const QString& text);
    void SetSampleColor(const QColor& c);
    // The whole numbers box `index` takes (1 and 6: records, 10: degrees).
    void Limits(int index, int& low, int& high) const;
    bool choosing_ = false;
    std::array<platform::WholeNumberKeys*, 11> keys_{};
};
