#include "datalist/ui/frmDataListSearchDialog.h"

#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/frmMessageBox.h"
#include "common/ui/uikit.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmItiran.h"
#include "platform/ui/grid/gridview.h"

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

frmDataListSearchDialog::frmDataListSearchDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataListSearchDialog"));
    setModal(false);
    setWindowTitle(Common::GetLangText(806));
    setWindowIcon(QIcon());
    auto T = [](int n) { return Common::GetLangText(n); };
    chkDataEnabled = new QCheckBox(T(813), this);
    lblDataChanel = new QLabel(T(817), this);
    cboDataChanel = new QComboBox(this);
    lblDataMin = new QLabel(T(818), this);
    txtDataMinFilter = new QLineEdit(this);
    lblScaleSeparator = new QLabel(QStringLiteral("～"), this);
    lblDataMax = new QLabel(T(819), this);
    txtDataMaxFilter = new QLineEdit(this);
    chkAlarmEnabled = new QCheckBox(T(814), this);
    lblAlarmChanel = new QLabel(T(817), this);
    cboAlarmChanel = new QComboBox(this);
    fraAlarmFilter = new QGroupBox(this);
    optAlarmFilterOn = new QRadioButton(T(815), fraAlarmFilter);
    optAlarmFilterOff = new QRadioButton(T(816), fraAlarmFilter);
    chkPeriodEnabled = new QCheckBox(T(804), this);
    lblPeriodStart = new QLabel(T(820), this);
    txtPeriodStartFilter = new QLineEdit(this);
    lblPeriodSeparator = new QLabel(QStringLiteral("～"), this);
    lblPeriodEnd = new QLabel(T(821), this);
    txtPeriodEndFilter = new QLineEdit(this);
    fraSerchDirection = new QGroupBox(T(807), this);
    optUpwardSearch = new QRadioButton(T(808), fraSerchDirection);
    optDownwardSearch = new QRadioButton(T(809), fraSerchDirection);
    cmdNextSearch = new QPushButton(T(810), this);
    cmdExit = new QPushButton(T(811), this);
    optAlarmFilterOn->setChecked(true);
    optDownwardSearch->setChecked(true);

    auto* alarmBox = new QHBoxLayout(fraAlarmFilter);
    alarmBox->addWidget(optAlarmFilterOn);
    alarmBox->addWidget(optAlarmFilterOff);
    auto* dirBox = new QHBoxLayout(fraSerchDirection);
    dirBox->addWidget(optUpwardSearch);
    dirBox->addWidget(optDownwardSearch);

    auto* g = new QGridLayout;
    int row = 0;
    g->addWidget(chkDataEnabled, row++, 0, 1, 6);
    g->addWidget(lblDataChanel, row, 1);
    g->addWidget(cboDataChanel, row++, 2, 1, 4);
    g->addWidget(lblDataMin, row, 1);
    g->addWidget(txtDataMinFilter, row, 2);
    g->addWidget(lblScaleSeparator, row, 3);
    g->addWidget(lblDataMax, row, 4);
    g->addWidget(txtDataMaxFilter, row++, 5);
    g->addWidget(chkAlarmEnabled, row++, 0, 1, 6);
    g->addWidget(lblAlarmChanel, row, 1);
    g->addWidget(cboAlarmChanel, row++, 2, 1, 4);
    g->addWidget(fraAlarmFilter, row++, 1, 1, 5);
    g->addWidget(chkPeriodEnabled, row++, 0, 1, 6);
    g->addWidget(lblPeriodStart, row, 1);
    g->addWidget(txtPeriodStartFilter, row, 2);
    g->addWidget(lblPeriodSeparator, row, 3);
    g->addWidget(lblPeriodEnd, row, 4);
    g->addWidget(txtPeriodEndFilter, row++, 5);
    g->setColumnMinimumWidth(0, 16);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fraSerchDirection);
    bottom->addStretch();
    bottom->addWidget(cmdNextSearch);
    bottom->addWidget(cmdExit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(bottom);

    Common::SetFormFont(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
    cmdNextSearch->installEventFilter(this);
    connect(cmdNextSearch, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { hide(); });
}

void frmDataListSearchDialog::Initialize(int16_t groupNo, const QStringList& chanelList,
                                         std::shared_ptr<const clsDataListIndexCollection> dataSource)
{
    groupNo_ = groupNo;
    dataSource_ = std::move(dataSource);
    cboDataChanel->addItems(chanelList);
    cboAlarmChanel->addItems(chanelList);
    chkDataEnabled->setChecked(false);
    chkAlarmEnabled->setChecked(false);
    chkPeriodEnabled->setChecked(false);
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
    if (!searchFilter_) {
        auto f = std::make_shared<clsDataListFilter>();
        f->SetFilterEnabled(true);
        f->SetDataEnabled(clsDataListFilter::boolText(chkDataEnabled->isChecked()));
        f->SetAlarmEnabled(clsDataListFilter::boolText(chkAlarmEnabled->isChecked()));
        f->SetPeriodEnabled(chkPeriodEnabled->isChecked());
        f->SetDataFilterChanel(QString::number(std::max(cboDataChanel->currentIndex(), 0)));
        f->SetAlarmFilterChanel(QString::number(std::max(cboAlarmChanel->currentIndex(), 0)));
        f->SetDataStartFilter(txtDataMinFilter->text());
        f->SetDataEndFilter(txtDataMaxFilter->text());
        f->SetStartTimeFilter(txtPeriodStartFilter->text());
        f->SetEndTimeFilter(txtPeriodEndFilter->text());
        f->SetAlarmFilter(optAlarmFilterOn->isChecked());
        searchFilter_ = std::move(f);
    }
    platform::GridView& v = *list_->vaSpread1;
    const int32_t c = std::max(v.ActiveRow(), 1);
    const int32_t d = optUpwardSearch->isChecked() ? -1 : 1;
    int32_t found = 0;
    try {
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
    if (o == cmdNextSearch && e->type() == QEvent::FocusOut)
        searchFilter_.reset();
    return QDialog::eventFilter(o, e);
}
