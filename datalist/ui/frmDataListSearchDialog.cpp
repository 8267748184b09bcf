/*
 * Lets the user step through the list's rows that meet the typed conditions, one match for each
 * press. Initialize supplies the channels and the index collection, and the list form must be set
 * as well before a press can do anything. A press builds a filter from the controls, searches from
 * the active row in the chosen direction and moves the grid to the match. The built filter is kept
 * for further presses until the search button loses the focus.
 */
#include "datalist/ui/frmDataListSearchDialog.h"

#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/uikit.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmItiran.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmDataListSearchDialog::frmDataListSearchDialog(QWidget* parent) : DataListConditionDialog(parent)
{
    setObjectName(QStringLiteral("frmDataListSearchDialog"));
    setModal(false);
    setWindowTitle(Common::GetLangText(806));
    setWindowIcon(QIcon());
    auto T = [](int n) { return Common::GetLangText(n); };
    fraSerchDirection = new QGroupBox(T(807), this);
    optUpwardSearch = new QRadioButton(T(808), fraSerchDirection);
    optDownwardSearch = new QRadioButton(T(809), fraSerchDirection);
    cmdNextSearch = new QPushButton(T(810), this);
    cmdExit = new QPushButton(T(811), this);
    optDownwardSearch->setChecked(true);

    auto* dirBox = new QHBoxLayout(fraSerchDirection);
    dirBox->addWidget(optUpwardSearch);
    dirBox->addWidget(optDownwardSearch);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraSerchDirection);
    bottom->addStretch();
    bottom->addWidget(cmdNextSearch);
    bottom->addWidget(cmdExit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(ConditionGrid());
    v->addLayout(bottom);

    Common::SetFormFont(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
    // Watched for the loss of focus, which is what drops the kept filter.
    cmdNextSearch->installEventFilter(this);
    connect(cmdNextSearch, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { hide(); });
}

void frmDataListSearchDialog::Initialize(int16_t groupNo, const QStringList& chanelList,
                                         std::shared_ptr<const clsDataListIndexCollection> dataSource)
{
    groupNo_ = groupNo;
    dataSource_ = std::move(dataSource);
    SetChannelLists(chanelList);
    chkDataEnabled->setChecked(false);
    chkAlarmEnabled->setChecked(false);
    chkPeriodEnabled->setChecked(false);
    // With no channels there is no entry to choose, and ReadConditions then falls back to position
    // 0.
    cboDataChanel->setCurrentIndex(chanelList.isEmpty() ? -1 : 0);
    cboAlarmChanel->setCurrentIndex(chanelList.isEmpty() ? -1 : 0);
    txtDataMinFilter->clear();
    txtDataMaxFilter->clear();
    txtPeriodStartFilter->clear();
    txtPeriodEndFilter->clear();
    optAlarmFilterOn->setChecked(true);
    optDownwardSearch->setChecked(true);
}

void frmDataListSearchDialog::FindNext()
{
    if (!list_ || !dataSource_ || list_->vaSpread1->grid()->MaxRows() == 0)
        return;
    // The search reads the trend chart: not while work of that window holds it.
    if (frmScrollTime* trend = list_->TrendWindow(); trend && trend->ChartHeld())
        return;
    // Changing a condition takes the focus off the button, which drops the filter, so the next
    // press reads the controls again.
    if (!searchFilter_) {
        auto f = std::make_shared<clsDataListFilter>();
        f->SetFilterEnabled(true);
        ReadConditions(*f);
        searchFilter_ = std::move(f);
    }
    platform::GridView& v = *list_->vaSpread1;
    // Without an active row the search starts from row 1.
    const int32_t c = std::max(v.ActiveRow(), 1);
    const int32_t d = optUpwardSearch->isChecked() ? -1 : 1;
    int32_t found = 0;
    try {
        // The source has no chart when the trend window is gone; the press then ends without a
        // message, as it does when the search throws.
        const datalist::ListSource s = list_->Source();
        if (!s.chart)
            return;
        found = datalist::FindRow(*searchFilter_, s, *dataSource_, c, d);
    } catch (const std::exception&) {
        return;
    }
    if (found == 0) {
        // The plain box: the text, OK only, under the program's name.
        frmMessageBox box;
        box.MsgBox(Common::GetLangText(812), frmMessageBox::SetOk, QString());
        return;
    }
    v.SetActiveCell(1, found);
    v.SelectBlock(1, found, v.grid()->MaxCols(), found);
    // Grid rows count from 1 and model rows from 0: row 25 is model row 24.
    v.scrollTo(v.grid()->index(found - 1, 0));
    list_->activateWindow();
}

void frmDataListSearchDialog::closeEvent(QCloseEvent* e)
{
    // The close box hides the dialog; the list's unload deletes it.
    e->ignore();
    hide();
}

bool frmDataListSearchDialog::eventFilter(QObject* o, QEvent* e)
{
    // Opening a message box or activating the list also takes the focus away, so the filter is
    // then built anew at the next press.
    if (o == cmdNextSearch && e->type() == QEvent::FocusOut)
        searchFilter_.reset();
    // The event is passed on, so the button still handles its own focus change.
    return QDialog::eventFilter(o, e);
}
