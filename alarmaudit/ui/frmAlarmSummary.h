#pragma once
// The alarm summary of one trend window: the window's alarm-summary table in a read-only grid,
// narrowed by its filter, searched by its find dialog, printed or sent to the PDF printer.
#include "alarmaudit/ui/listviewers.h"
#include "alarmaudit/ui/listwindow.h"

class clsAlmSmry;
class clsAlarmSummaryFilter;

class frmAlarmSummary : public auditui::ListWindow, public SummaryViewer {
    Q_OBJECT
public:
    explicit frmAlarmSummary(QWidget* owner = nullptr);
    ~frmAlarmSummary() override;

    platform::GridView* sprSummaryViewer() const override { return grid_; }
    int OccurrenceTimeColumnIndex() const override { return 1; }
    int RestorationTimeColumnIndex() const override { return 2; }
    int ChanelColumnIndex() const override { return 3; }
    int KindColumnIndex() const override { return 4; }

    // The trend window's table, held by reference.
    void SetSummaryData(const clsAlmSmry* table) { table_ = table; }
    const clsAlarmSummaryFilter& Filter() const { return *filter_; }

    void FillGrid() override;
    void EditFilter() override;

protected:
    void SetupGrid() override;
    QDialog* MakeSearchDialog() override;
    void ReleaseFromParent(frmScrollTime& parent) override;
    int CaptionText() const override { return 750; }

private:
    const clsAlmSmry* table_ = nullptr;
    std::shared_ptr<clsAlarmSummaryFilter> filter_;
};
