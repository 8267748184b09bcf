#pragma once
// The legend dialog: whether the legend of trend window GroupNo's trend chart shows, where it
// stands, its orientation, border, colours, text and font. OK, Cancel and Preview as every
// chart dialog; it always works on the trend chart.
#include "common/ui/chartdialogframe.h"
#include "dialogs/appearance/titles.h"

class QCheckBox;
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

class frmLegendSet : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmLegendSet(QWidget* parent = nullptr);
    ~frmLegendSet() override;

    titles::SavedLegend SavedLegend;

    QCheckBox* Check1 = nullptr;   // legend shown
    QGroupBox* Frame1 = nullptr;   // settings
    QGroupBox* Frame2 = nullptr;   // text and font
    QLineEdit* Text1 = nullptr;    // legend text
    QPushButton* Command4 = nullptr; // font (the frame's Command3 is help)
    QLabel* Label4 = nullptr;      // sample
    platform::GridView* vaSpread1 = nullptr;

    // Events, also for tests.
    void Check1_Click();
    void Text1_Change();
    void FontButton_Click();
    void vaSpread1_Change(int col, int row);
    void vaSpread1_Click(int col, int row);
    QColor SampleColor() const;

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    chart::Chart2D& Chart() const;
    void SetLegendCaptions();
    void InitLegendGrid();
    void ShowLegendSettings();
    void SetSampleColor(const QColor& c);
    QString CheckCaption() const;
};
