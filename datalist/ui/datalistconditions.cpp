/*
 * Builds the controls for a value range, an alarm state and a period, and turns what they hold
 * into a filter. The constructor also lays them out in a grid that has no owner yet, so a deriving
 * dialog has to put that grid into its own layout. The channel lists are filled later, once the
 * names are known. A reading then hands texts and list positions to the filter as they stand,
 * without judging whether a limit or a time makes sense.
 */
#include "datalist/ui/datalistconditions.h"

#include "common/language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

DataListConditionDialog::DataListConditionDialog(QWidget* parent) : QDialog(parent)
{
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
    optAlarmFilterOn->setChecked(true);

    auto* alarmBox = new QHBoxLayout(fraAlarmFilter);
    alarmBox->addWidget(optAlarmFilterOn);
    alarmBox->addWidget(optAlarmFilterOff);

    grid_ = new QGridLayout;
    QGridLayout* g = grid_;
    // A row ends where row++ is passed, so that widget must stay the last one added to its row.
    // The value range shares row 2: label, box, separator, label and box in columns 1 to 5.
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
    // The check boxes start in column 0 and the controls below them in column 1, so this width is
    // their indent.
    g->setColumnMinimumWidth(0, 16);
}

void DataListConditionDialog::SetChannelLists(const QStringList& chanelList)
{
    // addItems appends to what is there: a second call would list the channels twice and shift no
    // earlier position.
    cboDataChanel->addItems(chanelList);
    cboAlarmChanel->addItems(chanelList);
}

void DataListConditionDialog::ReadConditions(clsDataListFilter& f) const
{
    f.SetDataEnabled(clsDataListFilter::boolText(chkDataEnabled->isChecked()));
    f.SetAlarmEnabled(clsDataListFilter::boolText(chkAlarmEnabled->isChecked()));
    f.SetPeriodEnabled(chkPeriodEnabled->isChecked());
    // A list without a choice gives -1, which is stored as "0"; the third entry is stored as "2".
    f.SetDataFilterChanel(QString::number(std::max(cboDataChanel->currentIndex(), 0)));
    f.SetAlarmFilterChanel(QString::number(std::max(cboAlarmChanel->currentIndex(), 0)));
    f.SetDataStartFilter(txtDataMinFilter->text());
    f.SetDataEndFilter(txtDataMaxFilter->text());
    f.SetStartTimeFilter(txtPeriodStartFilter->text());
    f.SetEndTimeFilter(txtPeriodEndFilter->text());
    f.SetAlarmFilter(optAlarmFilterOn->isChecked());
}
