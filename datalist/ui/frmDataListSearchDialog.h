#pragma once
// The data list's find-next dialog: the filter's criteria without a master switch and a
// direction; each press walks the list's rows from the active row, wrapping at the ends and
// testing the start row last, and selects the first row that meets the criteria. Modeless,
// owned by the list; closing hides it.
#include "datalist/clsDataListIndexCollection.h"
#include "datalist/ui/datalistconditions.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmItiran;

class frmDataListSearchDialog : public DataListConditionDialog {
    Q_OBJECT
public:
    explicit frmDataListSearchDialog(QWidget* parent = nullptr);

    void SetRefDataListForm(frmItiran* list) { list_ = list; }
    frmItiran* RefDataListForm() const { return list_; }
    void Initialize(int16_t groupNo, const QStringList& chanelList,
                    std::shared_ptr<const clsDataListIndexCollection> dataSource);
    void FindNext();
    const clsDataListFilter* SearchFilter() const { return searchFilter_.get(); }

    QGroupBox* fraSerchDirection = nullptr;
    QRadioButton* optUpwardSearch = nullptr;
    QRadioButton* optDownwardSearch = nullptr;
    QPushButton* cmdNextSearch = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<frmItiran> list_;
    int16_t groupNo_ = 0;
    std::shared_ptr<const clsDataListIndexCollection> dataSource_;
    std::shared_ptr<clsDataListFilter> searchFilter_;
};
