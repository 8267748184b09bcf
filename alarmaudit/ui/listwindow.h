#pragma once
// What the alarm summary and the audit trail windows of a trend window share: the toolbar of
// six commands with their descriptions, the locked grid below it, the grid page printer for
// print, PDF and its settings, the filter and find dialogs of the twin, the manual, and the
// release from the trend window when the window goes.
#include "printing/ui/clsPrinter.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include <QDialog>

class QAction;
class QLabel;
class QToolBar;
namespace platform {
class GridView;
}

namespace auditui {

// Widens a window whose grid spans its width until the grid shows every column whole (a header
// centred in a column cut by the window's edge would not show), within the screen's width.
void WidenToShowColumns(QWidget& window, const platform::GridView& grid);

// "This window is busy: try again once its work has ended."
constexpr int kWindowWorksText = 3330;
// While work of `window` runs (a print or export that lets events run reads its grid and
// table), the busy tip says so at `at` (global) and the answer is true: the command asked for
// is refused. False, without a word, while no work of it runs.
bool RefusedWhileWorking(const QWidget* window, const QPoint& at);

class ListWindow : public QWidget, public FilePropertyReceiver {
    Q_OBJECT
public:
    // The toolbar keys, left to right.
    static constexpr std::array<const char*, 6> kKeys = {"config", "print", "pdf", "filter", "search", "help"};

    QToolBar* tlbMain = nullptr;
    QLabel* lblDescription = nullptr;
    clsPrinter Printer;

    QAction* Button(const QString& key) const;
    // The description text of a key: config 384, print 386, pdf 702, filter 801, search 805,
    // help 390; "" for any other.
    static QString Description(const QString& key);

    // One entry names the file in the printout's header; two or more go to its file list.
    void SetFileProperty(std::shared_ptr<FilePropertyCollection> properties) override;
    void SetParent(frmScrollTime* window) { parent_ = window; }

    // The description of the button under (x, y), toolbar coordinates; (-1, -1) empties it.
    void ShowButtonDescription(double x, double y);
    void UpdateToolbarState();
    void tlbMain_ButtonClick(const QString& key);
    void Form_Resize();
    platform::GridView* Grid() const { return grid_; }
    QDialog* FindDialog() const { return findDialog_.data(); }

protected:
    ListWindow(bool separatorBeforeHelp, QWidget* owner);
    ~ListWindow() override;

    virtual void SetupGrid() = 0;
    virtual void FillGrid() = 0;
    virtual void EditFilter() = 0;
    virtual QDialog* MakeSearchDialog() = 0;
    virtual void ReleaseFromParent(frmScrollTime& parent) = 0;
    virtual int CaptionText() const = 0;

    void ShowSearchDialog();
    // Headers in row 0 and widths (character units) by column, the grid locked.
    void SetupColumns(const std::vector<std::pair<int, double>>& headerTextAndWidth);
    void Form_Load();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    platform::GridView* grid_ = nullptr;
    std::shared_ptr<FilePropertyCollection> files_;
    QPointer<frmScrollTime> parent_;
    QPointer<QDialog> findDialog_;

private:
    void PrintList(bool pdf);
    std::array<QAction*, 6> buttons_{};
    bool loaded_ = false;
    bool released_ = false;
};

} // namespace auditui
