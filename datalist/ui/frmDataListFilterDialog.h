#pragma once
// The data list's filter dialog: a master switch, a value range on one channel, an alarm on/off
// condition on one channel and a period. Shown modally; the caller reads DialogResult and, on 1,
// CreateFilter. Bounds are kept exactly as typed; OK refuses a value limit that the session
// cannot read as a number, naming its box, and the dialog stays open.
#include "datalist/ui/datalistconditions.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmDataListFilterDialog : public DataListConditionDialog {
    Q_OBJECT
public:
    explicit frmDataListFilterDialog(QWidget* parent = nullptr);

    int32_t DialogResult() const { return dialogResult_; }
    void Initialize(const QStringList& chanelList);
    void RestoreProperty(const clsDataListFilter& dataListFilter);
    // ResultFilter once the dialog has closed; before, a filter from the controls.
    std::shared_ptr<clsDataListFilter> CreateFilter() const;

    QCheckBox* chkFilterEnabled = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // With the value test on, each limit box holds a number the session reads or nothing;
    // otherwise the first box that does not is named in a message and takes the focus.
    bool LimitsReadable();
    std::shared_ptr<clsDataListFilter> fromControls() const;
    int32_t dialogResult_ = 0;
    std::shared_ptr<clsDataListFilter> resultFilter_;
    bool ownClose_ = false;
};
