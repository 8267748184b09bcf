#pragma once
// The chart background dialog: background image of the plot area, six colours and the grid
// lines of the time axis and the scale axis of chart ChartIndex of trend window GroupNo. It
// edits the chart itself and the window's XGridVisible and YAxisColor; OK, Cancel and Preview
// as every chart dialog (ChartDialogFrame).
#include "common/ui/chartdialogframe.h"
#include "dialogs/appearance/backstyle.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;
class frmScrollTime;
namespace chart {
class Chart2D;
}
namespace platform {
class GridView;
}

class frmBackStyle : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo, chart G.ChartIndex (0 trend, 1 bar chart).
    explicit frmBackStyle(QWidget* parent = nullptr);
    ~frmBackStyle() override;

    QString BackImageFile;
    backstyle::SavedBackStyle SavedBackStyle;
    int16_t ChartIndex = 0;

    QGroupBox* Frame1 = nullptr; // grid lines
    QGroupBox* Frame2 = nullptr; // background image
    QGroupBox* Frame3 = nullptr; // layout
    QGroupBox* Frame4 = nullptr; // colours
    std::array<QGroupBox*, 2> Frame5{};
    std::array<QRadioButton*, 2> Option1{}; // 0 no image, 1 image used
    QPushButton* Command1 = nullptr;        // choose the image file
    QComboBox* Combo1 = nullptr;            // image layout
    std::array<QCheckBox*, 2> Check1{};
    platform::GridView* sprColor = nullptr;
    std::array<platform::GridView*, 2> vaSpread1{};

    // Events, also for tests.
    void Command1_Click();
    void Option1_Click(int index);
    void sprColor_Click(int col, int row);
    void vaSpread1_Change(int index, int col, int row);
    void vaSpread1_Click(int index, int col, int row);
    int32_t GetGridLineValue(int i, int row) const;
    int16_t GetGridLineSwitch(int i, int row) const;
    QColor GetColorCell(int row) const;

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    chart::Chart2D& Chart() const;
    frmScrollTime* Window() const;
    void SetCaptions();
    void FillColorSheet();
    void SetupGridLineSheet(int i);
    void FillGridLineSheet(int i);
    void ReadBackImage();
    void ApplyGridLines();
    bool choosing_ = false; // Option1_Click runs while an option is chosen from code
};
