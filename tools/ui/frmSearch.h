#pragma once
// The search window of one trend window: a condition grid (kind and channel or cursor item),
// options, value, date-time and comment inputs, the search button and the hit list. A click on
// a hit brings its record to the middle of the trend chart and marks it.
#include "tools/hittexts.h"
#include "tools/searchrun.h"

#include <QWidget>
#include <array>
#include <memory>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;
class clsAnimation;
class frmScrollTime;
namespace platform {
class DateTimeGrid;
class GridView;
} // namespace platform

namespace search {
class HitListModel;
}

class QMenuBar;
class frmSearch : public QWidget {
public:
    explicit frmSearch(int groupNo, QWidget* parent = nullptr);
    ~frmSearch() override;

    int GroupNo = 0;

    platform::GridView* vaSpread2 = nullptr; // condition grid
    std::array<QRadioButton*, 4> Option1{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    // The date-time grids: the time (or start) and the end of a range.
    std::array<platform::DateTimeGrid*, 2> vaSpread3{};
    QComboBox* Combo1 = nullptr;
    std::array<QPushButton*, 1> Command2{};
    QPushButton* Command1 = nullptr;
    QTableView* vaSpread1 = nullptr; // hit list
    QFrame* Frame6 = nullptr;
    QProgressBar* Pbar1 = nullptr;
    QAction* gamen_1 = nullptr;
    QAction* help = nullptr;

    // The chosen kind, second-column item and option (-1 none).
    int Kind() const;
    int Choice() const;
    int SelectedOption() const;
    search::Conditions ReadConditions() const;
    const search::Result& LastResult() const { return result_; }

    void ChooseKind(int col, int row, int item);
    void SetSpanKind(int item);
    void SetOptionCaptions(int kind);
    void ShowValueInputs(int kind);
    void FillLevelList();
    void Option1_Click(int index);
    void RunSearch();
    void ShowProgress(int mode);
    void ReportNoHit(int informative);
    void ShowHit(int row);
    void gamen_1_Click();
    void help_Click();
    // The calendar of date-time grid i; its choice goes into the date cell.
    void PickDate(int i);

    // Date and time texts of a date-time grid as the search reads them.
    QString DateText(int i) const;
    QString TimeText(int i) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void SetCaptions();
    void InitConditions();
    void SetCalendarTexts();
    void setList(int col, const QStringList& items);
    QStringList channelList() const;
    void presentHits();
    void setHeightTwips(int twips);
    frmScrollTime* trend() const;

    void layoutBar();

    std::unique_ptr<clsAnimation> animation_;
    std::unique_ptr<search::SearchSource> source_;
    QMenuBar* bar_ = nullptr;
    QWidget* body_ = nullptr; // the controls, below the menu bar
    search::Result result_;
    search::HitListModel* model_ = nullptr;
    QButtonGroup* options_ = nullptr;
    bool comboHoldsChannels_ = false;
    int gridGrowth_ = 0; // how far the condition grid grew to its font, in pixels
    bool choosing_ = false;
};

namespace search {
// The search windows of the trend windows, registered for the trend window's command 7.
void InstallSearchWindow();
} // namespace search
