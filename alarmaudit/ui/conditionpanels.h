#pragma once
// The condition controls that the filter dialogs and the find dialogs share: one check box per
// test with its text box, or a period's start and end boxes with their labels. The controls
// carry the forms' member names as object names.
#include "alarmaudit/rowfilters.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace auditui {

struct PeriodControls {
    QCheckBox* check = nullptr;
    QLabel* startLabel = nullptr;
    QLineEdit* start = nullptr;
    QLabel* separator = nullptr;
    QLabel* endLabel = nullptr;
    QLineEdit* end = nullptr;
};

// Adds a test's check box with its text box indented below it.
void AddTextTest(QWidget* owner, QVBoxLayout* layout, QCheckBox*& check, const char* checkName, QLineEdit*& text,
                 const char* textName);
// Adds a period: the check box, then start and end labels over two boxes with a wave dash between.
void AddPeriod(QWidget* owner, QVBoxLayout* layout, PeriodControls& p, const char* checkName,
               const char* startLabelName, const char* startName, const char* separatorName, const char* endLabelName,
               const char* endName);

struct AlarmSummaryConditions {
    QCheckBox* chkChanelEnabled = nullptr;
    QLineEdit* txtChanelFilter = nullptr;
    QCheckBox* chkKindEnabled = nullptr;
    QLineEdit* txtKindFilter = nullptr;
    PeriodControls occurrence, restoration;

    void Build(QWidget* owner, QVBoxLayout* layout);
    void ApplyLanguage();
    void Restore(const clsAlarmSummaryFilter& f);
    // Every member but the master switch, from the controls as they stand.
    void Fill(clsAlarmSummaryFilter& f) const;
    void Clear();
};

struct AuditConditions {
    QCheckBox* chkContentEnabled = nullptr;
    QLineEdit* txtContentFilter = nullptr;
    QCheckBox* chkUserNameEnabled = nullptr;
    QLineEdit* txtUserNameFilter = nullptr;
    PeriodControls period;

    void Build(QWidget* owner, QVBoxLayout* layout);
    void ApplyLanguage();
    void Restore(const clsAuditFilter& f);
    void Fill(clsAuditFilter& f) const;
    void Clear();
};

// The dialogs' common look: the user-interface font, the pale background on the form and its
// check boxes, labels, frames and option buttons, no window icon.
void ApplyDialogLook(QWidget* form);

} // namespace auditui
