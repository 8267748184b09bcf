#pragma once
// The audit group chooser: which group (1..10) new audit files go into when a group window is
// already open. Groups whose window is open are grey and cannot be chosen. The choice goes to
// AuditGroupNo (0 on Cancel).
#include <QDialog>

class QPushButton;
class QTableWidget;

class dlgAuditGroup : public QDialog {
public:
    explicit dlgAuditGroup(QWidget* parent = nullptr);
    ~dlgAuditGroup() override;

    // Shows the chooser modally; afterwards AuditGroupNo holds the group, or 0.
    static int ShowModal(QWidget* parent);

    QTableWidget* SpreadAuditList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void SpreadAuditList_DblClick(int row);
    bool IsGreyRow(int row) const; // 1-based
    void done(int r) override;
};
