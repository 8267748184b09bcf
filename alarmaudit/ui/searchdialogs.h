#pragma once
// The modeless find dialogs of the list windows: the next row (down or up, wrapping) whose cells
// meet the conditions typed in. One template serves the three twins; each searches the grid of
// its viewer. The conditions are read when a search starts and kept until the search button
// loses focus, so repeated clicks go on with the same conditions.
#include "alarmaudit/ui/conditionpanels.h"
#include "alarmaudit/ui/listviewers.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace auditui {

template <class Conditions, class Filter, class Viewer>
class SearchDialog : public QDialog {
public:
    Conditions conditions;
    QGroupBox* fraSerchDirection = nullptr;
    QRadioButton* optUpwardSearch = nullptr;
    QRadioButton* optDownwardSearch = nullptr;
    QPushButton* cmdNextSearch = nullptr;
    QPushButton* cmdExit = nullptr;

    // Runs one search from the grid's active row (cmdNextSearch).
    void SearchNext();
    // The conditions are read again at the next search.
    void cmdNextSearch_LostFocus() { filter_.reset(); }
    void cmdExit_Click() { hide(); }
    // The held conditions (none until a search, dropped when the search button loses focus).
    const Filter* SearchFilter() const { return filter_.get(); }

protected:
    explicit SearchDialog(QWidget* owner);
    void setViewer(Viewer* v) { viewer_ = v; }
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ApplyLanguage();
    void ClearConditions();
    std::shared_ptr<Filter> BuildSearchFilter() const;
    bool rowMatches(int row) const;
    Viewer* viewer_ = nullptr;
    std::shared_ptr<Filter> filter_;
};

extern template class SearchDialog<AlarmSummaryConditions, clsAlarmSummaryFilter, SummaryViewer>;
extern template class SearchDialog<AuditConditions, clsAuditFilter, AuditViewer>;

} // namespace auditui

class frmAlarmSummarySearchDialog
    : public auditui::SearchDialog<auditui::AlarmSummaryConditions, clsAlarmSummaryFilter, SummaryViewer> {
public:
    explicit frmAlarmSummarySearchDialog(QWidget* owner = nullptr);
    void RefSummaryViewer(SummaryViewer* viewer) { setViewer(viewer); }
};

class frmAuditSearchDialog : public auditui::SearchDialog<auditui::AuditConditions, clsAuditFilter, AuditViewer> {
public:
    explicit frmAuditSearchDialog(QWidget* owner = nullptr);
    void RefAuditViewer(AuditViewer* viewer) { setViewer(viewer); }
};

// The audit group window's twin brings itself to the front when shown.
class frmAuditSearchDialogGroup : public frmAuditSearchDialog {
public:
    explicit frmAuditSearchDialogGroup(QWidget* owner = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
};
