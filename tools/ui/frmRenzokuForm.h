#pragma once
// The replay window of one trend window: modal and topmost over it, with its own copies of the
// window's trend and bar charts, the start and stop options, OK, the four sliders and the menu.
// The replay itself runs in replay::ReplayEngine; this window shows its state.
#include "tools/replay.h"

#include <QDialog>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class clsAnimation;
class frmScrollTime;
namespace chart {
class ChartWidget;
}

class frmRenzokuForm : public QDialog {
public:
    explicit frmRenzokuForm(int groupNo, QWidget* parent = nullptr);
    ~frmRenzokuForm() override;

    int GroupNo = 0;
    int Loading = -1;

    std::array<QRadioButton*, 2> Option1{};
    QPushButton* Command1 = nullptr;
    std::array<QLabel*, 2> Label1{};
    QSlider* Slider1 = nullptr;
    QLabel* lblScroll = nullptr;
    QLabel* lblScrollPercent = nullptr;
    QSlider* Slider2 = nullptr;
    QLabel* lblIntervalPoints = nullptr;
    QSlider* Slider3 = nullptr;
    QLabel* lblNumPoints = nullptr;
    QLabel* lblPoints = nullptr;
    QSlider* Slider4 = nullptr;
    QLabel* lblArraySize = nullptr;
    std::array<chart::ChartWidget*, 2> Chart2D1{};
    QScrollBar* BarGrpHscroll = nullptr;
    QScrollBar* BarGrpVscroll = nullptr;
    QAction* Start1 = nullptr;
    QAction* end1 = nullptr;
    QAction* mode_1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* help = nullptr;

    replay::ReplayEngine& Engine() { return *engine_; }
    // The layout (nothing while loading).
    void Form_Resize();
    void Command1_Click();

    void done(int r) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void SetCaptions();
    void CopyBarScrollBars(frmScrollTime& f);
    void ShowStripControls(bool visible);
    void DeleteChartCopy();
    void SyncControls();
    void Unload();

    QMenuBar* bar_ = nullptr;
    QWidget* body_ = nullptr;
    frmScrollTime* owner_ = nullptr;
    std::unique_ptr<replay::ReplayEngine> engine_;
    std::unique_ptr<clsAnimation> animation_;
    bool unloaded_ = false;
    bool syncing_ = false;
};

namespace replay {
// Registers the replay window for the trend window's file command 12.
void InstallReplayWindow();
} // namespace replay
