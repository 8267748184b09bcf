#pragma once
// The grid print preview: a modal window that shows, page by page, how a list grid prints with
// the grid's engine and the current print settings, with print, settings and close buttons and
// previous and next. The page view draws only the page it shows.
#include <QDialog>
#include <QImage>
#include <QMarginsF>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class GridPrintEngine;
class GridViewSource;
namespace platform {
class GridView;
}

// The preview control: draws page PageCurrent of the linked engine on demand.
class GridPreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit GridPreviewPage(QWidget* parent = nullptr);
    // The pages are drawn as the printer of `unprintableMm` prints them (its printable area).
    void Link(std::shared_ptr<GridPrintEngine> engine, int paperCode, int orientation, const QMarginsF& unprintableMm);
    int PageCurrent() const { return page_; }
    void SetPageCurrent(int page);
    // The page shown, as drawn (for tests and screenshots).
    QImage PageImage();
    int RenderCount() const { return renders_; }

signals:
    void PageChange(int page);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void render();
    std::shared_ptr<GridPrintEngine> engine_;
    int paper_ = 9, orientation_ = 1;
    QMarginsF strips_;
    int page_ = 1;
    QImage image_;
    int imagePage_ = 0;
    int renders_ = 0;
};

class sumPrev : public QDialog {
    Q_OBJECT
public:
    explicit sumPrev(QWidget* parent = nullptr);
    ~sumPrev() override;

    // The activation: transfer the settings (preview variant), link the preview, page label
    // and page buttons. An error asks, once until the settings button runs again; OK closes
    // the window, Cancel leaves it open with Settings and Close in reach.
    void Form_Activate();
    int PageCount() const;

    int WindowNo = 0;
    int Source = 0;
    platform::GridView* Grid = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSetting = nullptr;
    QPushButton* cmdClose = nullptr;
    std::array<QPushButton*, 2> back{};
    QLabel* Label2 = nullptr;
    GridPreviewPage* Prev = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void back_Click(int index);
    void SetPageLabel(int page);
    void cmdSetting_Click();
    void cmdPrint_Click();
    std::unique_ptr<GridViewSource> source_;
    std::shared_ptr<GridPrintEngine> engine_;
    bool activating_ = false;
    // The printer's refusal of the settings was asked about and answered; reset by the
    // settings button and by settings the printer takes.
    bool refusalAnswered_ = false;
    bool closed_ = false;
};

namespace etc {
// Opens the preview of the list at G.ChartIndex of window G.CurrentGroupNo (modal).
void ShowGridPreview(QWidget* parent = nullptr);
}
