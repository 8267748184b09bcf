#pragma once
// The trend-graph print window: five commands on the picture of one trend window — print it as
// a page report on the printer of the print settings, print it to the PDF printer, copy it,
// save it as BMP or JPG, and open the manual. Print and PDF use the picture captured by the
// work form (frmPrint_wk); copy and save use it when the window shows the multi-scale panel or
// marks, else the chart chosen (trend or bar chart) as the chart draws itself.
#include "trend/window/ui/toolwindows.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class frmScrollTime;
namespace platform {
class Printer;
}

class frmPrintSet : public QDialog, public FilePropertyReceiver {
    Q_OBJECT
public:
    explicit frmPrintSet(frmScrollTime& window, QWidget* parent = nullptr);
    ~frmPrintSet() override;

    // The trend window's file properties (kept by reference) for the signature lines.
    void SetFileProperties(std::shared_ptr<FilePropertyCollection> properties);
    void SetFileProperty(std::shared_ptr<FilePropertyCollection> properties) override
    {
        SetFileProperties(std::move(properties));
    }

    QToolBar* Toolbar1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QMenu* PrintMenu = nullptr;
    std::array<QAction*, 2> PrintMenu_1{};
    static constexpr int kButtons = 9; // 2, 4, 6 and 8 are separators
    QAction* Toolbar1Button(int n) const; // 1-based; nullptr outside

    int WindowNo() const { return windowNo_; }
    int ChosenChart() const { return chosenChart_; }

    void Toolbar1_ButtonClick(int button);
    // The hint of the button under (x, y), toolbar coordinates, into the status bar and Label1.
    void Toolbar1_MouseMove(double x, double y);
    void ExecPrintCommand(int button);
    void PrintMenu_1_Click(int index);
    // Text number of a button's hint; 0 for separators and unknown buttons.
    static int HintTextNo(int button);

    // Tests answer the chart choice here instead of a pop-up menu: the action picked, or null.
    using PopupHandler = std::function<QAction*(QMenu&, const QPoint&)>;
    static void SetPopupHandler(PopupHandler handler);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void Form_Load();
    void SetCaptions();
    void PrintTrend();
    void PrintTrendPdf();
    void PrintTrendPage(platform::Printer& printer);
    // 1 save, 2 copy.
    void SaveOrCopyPicture(int command, int chart);
    bool IsCapturedCase() const;
    QImage ChartPicture(int chart) const;

    frmScrollTime* window_ = nullptr;
    int windowNo_ = 0;
    int chosenChart_ = -1;
    std::shared_ptr<FilePropertyCollection> properties_;
    std::array<QAction*, kButtons + 1> buttons_{};
};
