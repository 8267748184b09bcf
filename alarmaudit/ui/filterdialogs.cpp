/*
 * Implements the filter dialogs once as a template over a condition panel and a filter class, and
 * instantiates it for the alarm-summary and the audit list. RestoreProperty copies a filter into
 * the controls; the buttons record the result, and done() builds the new filter from the controls
 * before the dialog closes. The condition panel does its own part of building, translating,
 * restoring and filling, so the template handles just the check box and the buttons.
 */
#include "alarmaudit/ui/filterdialogs.h"

#include "common/language.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace auditui {

template <class Conditions, class Filter>
FilterDialog<Conditions, Filter>::FilterDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    auto* layout = new QVBoxLayout(this);
    chkFilterEnabled = new QCheckBox(this);
    chkFilterEnabled->setObjectName(QStringLiteral("chkFilterEnabled"));
    layout->addWidget(chkFilterEnabled);
    // The panel adds its controls to the layout here, which places them between the check box and
    // the buttons.
    conditions.Build(this, layout);
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Ties the dialog's size to the layout's size hint, so it follows the length of the translated
    // captions and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Last, since it writes to the check box, the panel and both buttons, which must exist by
    // then.
    ApplyLanguage();
}

template <class Conditions, class Filter>
void FilterDialog<Conditions, Filter>::ApplyLanguage()
{
    setWindowTitle(Common::GetLangText(802));
    chkFilterEnabled->setText(Common::GetLangText(803));
    conditions.ApplyLanguage();
    cmdOk->setText(Common::GetLangText(46));
    cmdCancel->setText(Common::GetLangText(47));
    ApplyDialogLook(this);
}

template <class Conditions, class Filter>
void FilterDialog<Conditions, Filter>::RestoreProperty(const Filter& f)
{
    // Any value but 0 counts as on; CreateFilter writes -1 for on and 0 for off.
    chkFilterEnabled->setChecked(f.FilterEnabled() != 0);
    conditions.Restore(f);
}

template <class Conditions, class Filter>
std::shared_ptr<Filter> FilterDialog<Conditions, Filter>::CreateFilter()
{
    // Once the dialog has closed, repeated calls return the same object. Before that, each call
    // builds a separate filter from the controls and does not keep it.
    if (kept_)
        return kept_;
    auto f = std::make_shared<Filter>();
    f->SetFilterEnabled(chkFilterEnabled->isChecked() ? -1 : 0);
    conditions.Fill(*f);
    return f;
}

template <class Conditions, class Filter>
void FilterDialog<Conditions, Filter>::cmdOk_Click()
{
    // Set before accept(), because done() runs inside that call and takes a result of 0 for a
    // cancel.
    result_ = 1;
    accept();
}

template <class Conditions, class Filter>
void FilterDialog<Conditions, Filter>::cmdCancel_Click()
{
    result_ = 2;
    reject();
}

template <class Conditions, class Filter>
void FilterDialog<Conditions, Filter>::done(int r)
{
    // The close box, Escape or the owner closing: as Cancel.
    if (result_ == 0)
        result_ = 2;
    // kept_ is still empty on the first close, so this reads the controls; a further done() would
    // keep the filter already built.
    kept_ = CreateFilter();
    QDialog::done(r);
}

// The template's bodies are in this file and the header declares both instances extern, so other
// files link to these two. A further pair needs a line here and in the header.
template class FilterDialog<AlarmSummaryConditions, clsAlarmSummaryFilter>;
template class FilterDialog<AuditConditions, clsAuditFilter>;

} // namespace auditui

frmAlarmSummaryFilterDialog::frmAlarmSummaryFilterDialog(QWidget* owner) : FilterDialog(owner)
{
    setObjectName(QStringLiteral("frmAlarmSummaryFilterDialog"));
}

frmAuditFilterDialog::frmAuditFilterDialog(QWidget* owner) : FilterDialog(owner)
{
    setObjectName(QStringLiteral("frmAuditFilterDialog"));
}

void frmAuditFilterDialog::showEvent(QShowEvent* e)
{
    // The base class handles the event first; then the window is raised and asks for the focus.
    QDialog::showEvent(e);
    raise();
    activateWindow();
}
