#pragma once
// The scale axis dialog: range, spacings, angle, logarithmic, reversed, 100 % and origin of the
// Y axis of chart ChartIndex of trend window GroupNo, and, in the double- and multi-scale display
// of the trend chart, the channel list choosing the channel each scale axis shows. OK, Cancel
// and Preview as every chart dialog; OK and Preview first check the entries.
#include "common/ui/chartdialogframe.h"
#include "dialogs/appearance/axisstyle.h"

#include <QString>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;
class frmScrollTime;
namespace chart {
class Chart2D;
class ChartAxis;
}
namespace platform {
class GridView;
}

class frmYAxesStyle : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo, chart G.ChartIndex (0 trend, 1 bar chart).
    explicit frmYAxesStyle(QWidget* parent = nullptr);
    ~frmYAxesStyle() override;

    int16_t ChartIndex = 0;
    // The chart commands open this dialog on the scale axis only.
    QString AxisName = QStringLiteral("Y");
    axisstyle::SavedAxis SavedAxis;
    // The right scale axis's annotation angle at load: in double scale the angle turns the
    // labels of both scale axes, and a Preview given up puts this one back too.
    double SavedY2Angle = 0;
    // 5600 twips shows the axis part alone, 9165 also the channel list.
    int FormWidth = 5600;

    platform::GridView* vaSpread1 = nullptr; // the axis sheet
    platform::GridView* vaSpread2 = nullptr; // the scale channel list
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QCheckBox*, 3> Check1{}; // logarithmic, reversed, 100 %
    QGroupBox* Frame1 = nullptr;        // origin
    std::array<QRadioButton*, 3> Option1{};
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;

    // Events, also for tests. OK and Preview pass the input check first.
    void Command2_Click(int index);
    void vaSpread1_Change(int col, int row);
    void vaSpread2_Click(int col, int row);
    int16_t GetScaleListChannel(int axis) const;
    int16_t ValidateAxisInput();
    bool PercentDisplay() const;
    // The channel of the trend chart's second scale axis, from the list or as it was.
    void SetSecondAxisChannel(int16_t channel);

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    frmScrollTime* Window() const;
    chart::Chart2D& Chart() const;
    chart::ChartAxis& Axis() const;
    void SetAxesCaptions();
    void InitAxisSheet();
    void InitScaleList();
    void ReadChartAxis();
    void MarkAxisChannels();
    void ShowAxisSettings();
    void SetFormWidth();
    void ApplyAxis();
    void RestoreAxis();
    QWidget* listPanel_ = nullptr;
};
