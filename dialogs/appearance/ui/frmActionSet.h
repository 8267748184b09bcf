#pragma once
// The chart action tool of one trend window: lets the mouse move, scale, zoom or rotate chart
// ChartNo directly through the chart's action maps, with the 3-D depth and a Reset. Modeless,
// one per trend window (ActionWindows); while an action is chosen the window's
// ActionToolActive is -1 and the trend window's own chart mouse handling stands aside.
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class clsAnimation;
namespace chart {
class Chart2D;
}

class frmActionSet : public QWidget {
    Q_OBJECT
public:
    // Opens on trend window G.CurrentGroupNo, chart G.ChartIndex (0 trend, 1 bar chart).
    explicit frmActionSet(QWidget* parent = nullptr);
    ~frmActionSet() override;

    int16_t GroupNo = 0;
    int16_t ChartNo = 0;

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 5> OPaction{}; // none, move, scale, zoom, rotate
    QGroupBox* frDepth = nullptr;
    QFrame* Frame2 = nullptr;
    QLineEdit* txtDepth = nullptr;
    QPushButton* cmdDUP = nullptr;
    QPushButton* cmdDDown = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* Command1 = nullptr; // Close
    QMenuBar* menuBar = nullptr;
    QMenu* gamen = nullptr;
    QAction* gamen_1 = nullptr; // keep in front
    QAction* help = nullptr;

    // Events, also for tests.
    void OPaction_Click(int index);
    void cmdDUP_Click();
    void cmdDDown_Click();
    void cmdReset_Click();
    void Command1_Click();
    void gamen_1_Click();
    void help_Click();
    int HelpContext() const { return 2023; }
    bool Unloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    chart::Chart2D* Chart() const;
    void Form_Load();
    void Form_Unload();
    void SetActionCaptions();
    void ClearActionMaps();
    void EnableDepthControls(bool on);
    int DepthValue() const;
    void SetChartDepth();
    bool unloaded_ = false;
    std::unique_ptr<clsAnimation> animation_;
};
