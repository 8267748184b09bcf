#pragma once
// The audit trail of the data files of one trend window: its audit records in a read-only grid,
// narrowed by a filter, searched by a find dialog, printed or sent to the PDF printer; a
// double-click or Enter on a row opens the record's detail.
#include "alarmaudit/ui/listviewers.h"
#include "alarmaudit/ui/listwindow.h"

#include <memory>

struct AuditRecord;
class clsAuditFilter;
class clsDetailCollection;

class frmAuditTrail : public auditui::ListWindow, public AuditViewer {
    Q_OBJECT
public:
    explicit frmAuditTrail(QWidget* owner = nullptr);
    ~frmAuditTrail() override;

    platform::GridView* sprAuditViewer() const override { return grid_; }
    int DateColumnIndex() const override { return 1; }
    int ContentColumnIndex() const override { return 2; }
    int UserNameColumnIndex() const override { return 3; }

    // The trend window whose records are listed (kept at load).
    int WindowNo() const { return windowNo_; }
    const clsAuditFilter& Filter() const { return *filter_; }

    void FillGrid() override;
    void EditFilter() override;
    // The detail of the record shown in grid row `row` (1-based), modeless; nothing for a row
    // that shows no record.
    void ShowDetail(int row);
    // Header and content lines of a record by its event code.
    static std::shared_ptr<clsDetailCollection> BuildDetail(const AuditRecord& record);

protected:
    void SetupGrid() override;
    QDialog* MakeSearchDialog() override;
    void ReleaseFromParent(frmScrollTime& parent) override;
    int CaptionText() const override { return 707; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    const std::vector<AuditRecord>* records() const;
    std::shared_ptr<clsAuditFilter> filter_;
    int windowNo_ = 0;
};
