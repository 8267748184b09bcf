#pragma once
// The main window: a narrow strip with the toolbar, a one-line hint bar and a status bar with
// the logo. Closing it stores its placement and settings and ends the program.
#include "ftp/FTPFile.h"
#include "shell/placement.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QTimer;

class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up's last step: builds the one main window and shows it. Returns it.
    static frmMain* ShowMain();
    // The running main window (nullptr before ShowMain or after it closed).
    static frmMain* Instance();

    struct Button {
        int index;      // 1-based
        QString key;
        int hintText;   // language text of the hint (0 = none)
        QAction* action = nullptr;
        QString Tag;    // the hint shown in the hint bar
    };
    static constexpr int kButtonCount = 11;

    // Public members used by other windows.
    std::unique_ptr<FTPFile> objFtp;
    void setTopWindow(QWidget* w);

    // Runs toolbar command `index` (also the first activation's command).
    void ExecToolbarCommand(int index);
    // Handlers of the commands that other windows provide (parameter list, audit groups,
    // tiling, the FTP windows, the manual). An index without a handler does nothing.
    using Command = std::function<void(frmMain&)>;
    static void SetCommandHandler(int index, Command handler);
    // The automatic FTP collection, run at the first activation when AutoReadFlg is 1.
    static void SetFtpCollection(Command handler);

    // The trend command: group 1 when no trend window is loaded, else the group chooser.
    void OpenTrendWindow();

    // The layout pass: button pictures, hidden FTP buttons and the window height.
    void FitHeight();
    void ShowButtonHint(int x, int y);
    void Form_Activate();

    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar2 = nullptr; // hint bar
    QStatusBar* StatusBar1 = nullptr; // logo bar
    QLabel* LogoPanel = nullptr;      // panel 1 of StatusBar1
    QLabel* Label2 = nullptr;         // pending kind for the next trend window
    QLabel* HintText = nullptr;       // the hint bar's one text
    std::array<Button, kButtonCount + 1> Buttons; // index 1..11

    short FirstActivation = -1;
    WindowPlacementRecord Placement;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Form_Load();
    void Form_Unload();
    void SetCaptions();
    void SetToolbarImages();
    void ShowLogo();
    int StatusBarHeight() const;
    void BuildToolbar();
    bool unloaded_ = false;
};
