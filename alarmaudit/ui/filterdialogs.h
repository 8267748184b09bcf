#pragma once
// The modal filter dialogs of the alarm-summary and audit lists. A dialog lives for one editing
// pass: RestoreProperty fills it from the window's filter, the window shows it modally, then
// reads DialogResult and, after OK, takes CreateFilter() as its new filter. The filter is built
// as the dialog closes, whichever way, so the caller can take it after the show returned.
#include "alarmaudit/ui/conditionpanels.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QPushButton;

namespace auditui {

template <class Conditions, class Filter>
class FilterDialog : public QDialog {
public:
    QCheckBox* chkFilterEnabled = nullptr;
    Conditions conditions;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // 0 while open, 1 after OK, 2 after Cancel or any other close.
    int32_t DialogResult() const { return result_; }
    void RestoreProperty(const Filter& f);
    // The filter built as the dialog closed; before that, a new one from the controls.
    std::shared_ptr<Filter> CreateFilter();
    void cmdOk_Click();
    void cmdCancel_Click();
    void done(int r) override;

protected:
    explicit FilterDialog(QWidget* owner);
    void ApplyLanguage();

private:
    int32_t result_ = 0;
    std::shared_ptr<Filter> kept_;
};

extern template class FilterDialog<AlarmSummaryConditions, clsAlarmSummaryFilter>;
extern template class FilterDialog<AuditConditions, clsAuditFilter>;

} // namespace auditui

class frmAlarmSummaryFilterDialog : public auditui::FilterDialog<auditui::AlarmSummaryConditions, clsAlarmSummaryFilter> {
public:
    explicit frmAlarmSummaryFilterDialog(QWidget* owner = nullptr);
};

// Brings itself to the front when shown.
class frmAuditFilterDialog : public auditui::FilterDialog<auditui::AuditConditions, clsAuditFilter> {
public:
    explicit frmAuditFilterDialog(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
};
