#include "datalist/ui/frmDataListFilterDialog.h"

#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "platform/ui/numberbox.h"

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
#include <utility>

frmDataListFilterDialog::frmDataListFilterDialog(QWidget* parent) : DataListConditionDialog(parent)
{
    setObjectName(QStringLiteral("frmDataListFilterDialog"));
    setWindowTitle(Common::GetLangText(802));
    setWindowIcon(QIcon());
    auto T = [](int n) { return Common::GetLangText(n); };
    chkFilterEnabled = new QCheckBox(T(803), this);
    cmdOK = new QPushButton(T(46), this);
    cmdCancel = new QPushButton(T(47), this);
    // The master switch comes first with the keyboard too, as it does on screen.
    QWidget* order[] = {chkFilterEnabled, chkDataEnabled, cboDataChanel, txtDataMinFilter, txtDataMaxFilter,
                        chkAlarmEnabled, cboAlarmChanel, optAlarmFilterOn, optAlarmFilterOff, chkPeriodEnabled,
                        txtPeriodStartFilter, txtPeriodEndFilter, cmdOK, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addWidget(chkFilterEnabled);
    v->addLayout(ConditionGrid());
    v->addLayout(buttons);

    Common::SetFormFont(this);
    uikit::SetBackground(this, uikit::kPaleYellow);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!LimitsReadable())
            return; // the dialog stays, and with it the list's filter as it was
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

bool frmDataListFilterDialog::LimitsReadable()
{
    if (!chkDataEnabled->isChecked())
        return true;
    const std::pair<QLineEdit*, QLabel*> boxes[] = {{txtDataMinFilter, lblDataMin}, {txtDataMaxFilter, lblDataMax}};
    for (const auto& [box, label] : boxes) {
        double v = 0;
        const QString typed = box->text();
        // An empty limit is no typing error: the filter then passes no record, as it always has.
        if (typed.trimmed().isEmpty() || clsDataListFilter::ReadLimit(typed, v))
            continue;
        // The number cells' own message, under the name of the box it was typed into.
        platform::NumberRefusal why;
        why.typed = typed;
        why.rule = {-1e300, 1e300, -1};
        Message::ShowMessageOver(this, Message::MsgWarning, label->text() + QStringLiteral("\r\n") +
                                                                Message::NumberRefusalText(why));
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void frmDataListFilterDialog::Initialize(const QStringList& chanelList)
{
    SetChannelLists(chanelList);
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
    ReadConditions(*f);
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
