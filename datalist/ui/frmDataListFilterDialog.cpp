#include "datalist/ui/frmDataListFilterDialog.h"

#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"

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

frmDataListFilterDialog::frmDataListFilterDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataListFilterDialog"));
    setWindowTitle(Common::GetLangText(802));
    setWindowIcon(QIcon());
    auto T = [](int n) { return Common::GetLangText(n); };
    chkFilterEnabled = new QCheckBox(T(803), this);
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
    cmdOK = new QPushButton(T(46), this);
    cmdCancel = new QPushButton(T(47), this);
    optAlarmFilterOn->setChecked(true);

    auto* alarmBox = new QHBoxLayout(fraAlarmFilter);
    alarmBox->addWidget(optAlarmFilterOn);
    alarmBox->addWidget(optAlarmFilterOff);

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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(chkFilterEnabled);
    v->addLayout(g);
    v->addLayout(buttons);

    Common::SetFormFont(this);
    uikit::SetBackground(this, uikit::kPaleYellow);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        dialogResult_ = 1;
        ownClose_ = true;
        done(QDialog::Accepted);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        dialogResult_ = 2;
        ownClose_ = true;
        done(QDialog::Rejected);
    });
}

void frmDataListFilterDialog::Initialize(const QStringList& chanelList)
{
    cboDataChanel->addItems(chanelList);
    cboAlarmChanel->addItems(chanelList);
}

void frmDataListFilterDialog::RestoreProperty(const clsDataListFilter& f)
{
    chkFilterEnabled->setChecked(f.FilterEnabled());
    chkDataEnabled->setChecked(clsDataListFilter::toBool(f.DataEnabled()));
    chkAlarmEnabled->setChecked(clsDataListFilter::toBool(f.AlarmEnabled()));
    chkPeriodEnabled->setChecked(f.PeriodEnabled());
    cboDataChanel->setCurrentIndex(f.DataFilterChanel().toInt());
    cboAlarmChanel->setCurrentIndex(f.AlarmFilterChanel().toInt());
    txtDataMinFilter->setText(f.DataStartFilter());
    txtDataMaxFilter->setText(f.DataEndFilter());
    txtPeriodStartFilter->setText(f.StartTimeFilter());
    txtPeriodEndFilter->setText(f.EndTimeFilter());
    optAlarmFilterOn->setChecked(f.AlarmFilter());
    optAlarmFilterOff->setChecked(!f.AlarmFilter());
}

std::shared_ptr<clsDataListFilter> frmDataListFilterDialog::fromControls() const
{
    auto f = std::make_shared<clsDataListFilter>();
    f->SetFilterEnabled(chkFilterEnabled->isChecked());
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
    return f;
}

std::shared_ptr<clsDataListFilter> frmDataListFilterDialog::CreateFilter() const
{
    return resultFilter_ ? resultFilter_ : fromControls();
}

void frmDataListFilterDialog::done(int r)
{
    // A close that is not the dialog's own (the close box, the system) counts as Cancel.
    if (!ownClose_)
        dialogResult_ = 2;
    ownClose_ = false;
    resultFilter_ = fromControls();
    QDialog::done(r);
}

void frmDataListFilterDialog::closeEvent(QCloseEvent* e)
{
    // The close box: Cancel, with the result filter built as at every unload.
    if (dialogResult_ == 0)
        done(QDialog::Rejected);
    e->accept();
}
