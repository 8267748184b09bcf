#pragma once
// The chart titles dialog: text and font of the header, the footer and the X, Y and Y2 axis
// titles of chart ChartIndex of trend window GroupNo, the axis titles' rotation, and the border
// and colours of the header and the footer. OK, Cancel and Preview as every chart dialog.
#include "common/ui/chartdialogframe.h"
#include "dialogs/appearance/titles.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class frmScrollTime;
namespace chart {
class Chart2D;
}
namespace platform {
class GridView;
}

class frmTitleSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo, chart G.ChartIndex (0 trend, 1 bar chart).
    explicit frmTitleSet(QWidget* parent = nullptr);
    ~frmTitleSet() override;

    titles::TitleState TitleState;
    int16_t ChartIndex = 0;

    std::array<QGroupBox*, 2> Frame1{}; // 0 header, 1 footer
    std::array<QGroupBox*, 2> Frame3{}; // 0 X-axis title, 1 Y- and Y2-axis titles
    std::array<QLineEdit*, 5> Text1{};  // by title index (titles::TitleIndex)
    std::array<QPushButton*, 5> Command1{};
    std::array<QLabel*, 2> Label1{}; // rotation captions
    std::array<QComboBox*, 2> Combo1{};
    std::array<QLabel*, 2> Label2{}; // 1 above the Y box, 0 above the Y2 box
    std::array<platform::GridView*, 2> vaSpread1{};

    // Events, also for tests.
    void Command1_Click(int index);
    void vaSpread1_Change(int index, int col, int row);
    void vaSpread1_Click(int index, int col, int row);

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    chart::Chart2D& Chart() const;
    frmScrollTime* Window() const;
    void SetTitleCaptions();
    void SetupBorderGrids();
    void ShowTitleState();
    void ApplyTitles();
    int16_t RotationOf(int list) const;
};
