#pragma once
// The bar-graph panel dialog of trend window GroupNo: whether the panel is shown and on which
// side of the trend chart, bar chart or readout grid in it, the bars' direction, overlap and
// width, and three colours of the readout grid. OK and Preview write them to the window and lay
// it out again; Cancel after a Preview puts back the copy taken at load (all but the Y axis's
// 100-percent option, which bars side by side switch off).
#include "annotations/barpanel.h"
#include "common/ui/chartdialogframe.h"

#include <array>

class QFrame;
class QLabel;
class QRadioButton;
class frmScrollTime;
namespace platform {
class GridView;
}

class frmMarkerGraph : public ChartDialogFrame {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo.
    explicit frmMarkerGraph(QWidget* parent = nullptr);
    ~frmMarkerGraph() override;

    static constexpr int kWideTwips = 8520;   // with the position side
    static constexpr int kNarrowTwips = 5100; // no panel: the position side is cut off

    int16_t WindowNo = 0;
    barpanel::SavedBarSettings SavedBarSettings;
    int DialogWidthTwips = kWideTwips;

    platform::GridView* vaSpread1 = nullptr;
    std::array<QRadioButton*, 5> Option1{}; // 1 above, 2 right, 3 below, 4 left
    QLabel* Image1 = nullptr;
    std::array<QLabel*, 5> Image2{}, Image3{}, Image4{}; // vertical bars, horizontal bars, table
    QLabel* Label1 = nullptr;
    QFrame* Line1 = nullptr;

    // Events, also for tests.
    void OnListChoice(int col, int row, int index);
    void OnCellChange(int col, int row);
    void OnCellClick(int col, int row);
    void Option1_Click(int index);
    // The selected position button, 0 when none is.
    int SelectedOption() const;

protected:
    void LoadDialog() override;
    void ApplyDialog() override;
    void RestoreDialog() override;

private:
    frmScrollTime* Window() const;
    void SetCaptions();
    void SaveBarSettings();
    void BuildSettingsGrid();
    void ApplyBarSettings();
    void RestoreBarSettings();
    void SelectOption(int index);
    void SetDialogWidth(int twips);
    void PlaceControls();
};
