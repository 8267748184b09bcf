#pragma once
// The condition controls the data list's filter and find-next dialogs share: a value range on
// one channel, an alarm on/off condition on one channel and a period. Both dialogs derive from
// this, so the controls keep one layout and one reading into a filter.
#include "datalist/clsDataListFilter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class DataListConditionDialog : public QDialog {
    Q_OBJECT
public:
    explicit DataListConditionDialog(QWidget* parent = nullptr);

    QCheckBox* chkDataEnabled = nullptr;
    QLabel* lblDataChanel = nullptr;
    QComboBox* cboDataChanel = nullptr;
    QLabel* lblDataMin = nullptr;
    QLineEdit* txtDataMinFilter = nullptr;
    QLabel* lblScaleSeparator = nullptr;
    QLabel* lblDataMax = nullptr;
    QLineEdit* txtDataMaxFilter = nullptr;
    QCheckBox* chkAlarmEnabled = nullptr;
    QLabel* lblAlarmChanel = nullptr;
    QComboBox* cboAlarmChanel = nullptr;
    QGroupBox* fraAlarmFilter = nullptr;
    QRadioButton* optAlarmFilterOn = nullptr;
    QRadioButton* optAlarmFilterOff = nullptr;
    QCheckBox* chkPeriodEnabled = nullptr;
    QLabel* lblPeriodStart = nullptr;
    QLineEdit* txtPeriodStartFilter = nullptr;
    QLabel* lblPeriodSeparator = nullptr;
    QLabel* lblPeriodEnd = nullptr;
    QLineEdit* txtPeriodEndFilter = nullptr;

protected:
    // The grid of the three conditions, for the dialog's own layout.
    QGridLayout* ConditionGrid() const { return grid_; }
    // Fills both channel lists.
    void SetChannelLists(const QStringList& chanelList);
    // The conditions as typed into f (the master switch is the caller's).
    void ReadConditions(clsDataListFilter& f) const;

private:
    QGridLayout* grid_ = nullptr;
};
