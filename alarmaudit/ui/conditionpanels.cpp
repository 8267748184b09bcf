/*
 * Builds the condition controls for the alarm-summary and audit filters and carries their state to
 * and from the filter objects. Build must come first, since the other methods use the control
 * pointers it sets without testing them. ApplyLanguage then supplies the captions that Build
 * leaves blank. Restore copies a filter into the controls and Fill copies the controls into a
 * filter. Clear resets the controls alone, so a filter does not change before the next Fill.
 */
#include "alarmaudit/ui/conditionpanels.h"

#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace auditui {

namespace {

QString text(int n) { return Common::GetLangText(n); }

bool ticked(const QCheckBox* c) { return c->isChecked(); }
// Uses -1 for on, as the filters do. The period switches are stored as given and operator==
// compares the numbers, so another nonzero value would make equal settings look different.
int16_t flag(const QCheckBox* c) { return ticked(c) ? -1 : 0; }

// The start and end captions are the same for each period; only the check box caption depends on
// the caller.
void setPeriodCaptions(PeriodControls& p, int checkText)
{
    p.check->setText(text(checkText));
    p.startLabel->setText(text(820));
    p.endLabel->setText(text(821));
}

} // namespace

// The pointers are passed by reference, so the caller's members are set here. Both controls are
// children of owner, which deletes them; the condition structs only point to them.
void AddTextTest(QWidget* owner, QVBoxLayout* layout, QCheckBox*& check, const char* checkName, QLineEdit*& edit,
                 const char* textName)
{
    check = new QCheckBox(owner);
    check->setObjectName(QLatin1String(checkName));
    edit = new QLineEdit(owner);
    edit->setObjectName(QLatin1String(textName));
    layout->addWidget(check);
    auto* row = new QHBoxLayout;
    // The gap needs a row layout of its own, so that it moves the text box in and leaves the check
    // box at the edge. AddPeriod bases its indent on the same 300.
    row->addSpacing(uikit::tw(300));
    row->addWidget(edit);
    layout->addLayout(row);
}

// Both boxes get a minimum width measured in the font they have during this call, with 16 pixels
// added to the width of the sample text.
void AddPeriod(QWidget* owner, QVBoxLayout* layout, PeriodControls& p, const char* checkName,
               const char* startLabelName, const char* startName, const char* separatorName, const char* endLabelName,
               const char* endName)
{
    p.check = new QCheckBox(owner);
    p.check->setObjectName(QLatin1String(checkName));
    p.startLabel = new QLabel(owner);
    p.startLabel->setObjectName(QLatin1String(startLabelName));
    p.start = new QLineEdit(owner);
    p.start->setObjectName(QLatin1String(startName));
    // The wave dash does not depend on the language, so it is set here; the check box and the two
    // labels wait for ApplyLanguage.
    p.separator = new QLabel(QStringLiteral("\u301C"), owner);
    p.separator->setObjectName(QLatin1String(separatorName));
    p.endLabel = new QLabel(owner);
    p.endLabel->setObjectName(QLatin1String(endLabelName));
    p.end = new QLineEdit(owner);
    p.end->setObjectName(QLatin1String(endName));
    // Room for a whole date and time.
    for (QLineEdit* e : {p.start, p.end})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 16);
    layout->addWidget(p.check);
    auto* grid = new QGridLayout;
    // Column 0 holds no widget and serves as the indent. Labels take row 0 and boxes row 1, so
    // each label stands over its own box, and the separator sits in row 1 between the boxes.
    grid->setColumnMinimumWidth(0, uikit::tw(300));
    grid->addWidget(p.startLabel, 0, 1);
    grid->addWidget(p.endLabel, 0, 3);
    grid->addWidget(p.start, 1, 1);
    grid->addWidget(p.separator, 1, 2);
    grid->addWidget(p.end, 1, 3);
    layout->addLayout(grid);
}

void AlarmSummaryConditions::Build(QWidget* owner, QVBoxLayout* layout)
{
    // Qt's default tab order follows the creation order of the controls, so the order of these
    // calls sets the keyboard order as well as the layout from top to bottom.
    AddTextTest(owner, layout, chkChanelEnabled, "chkChanelEnabled", txtChanelFilter, "txtChanelFilter");
    AddTextTest(owner, layout, chkKindEnabled, "chkKindEnabled", txtKindFilter, "txtKindFilter");
    AddPeriod(owner, layout, occurrence, "chkOccurrenceEnabled", "lblOccurrenceFilterStart", "txtOccurrenceFilterStart",
              "lblOccurrenceSeparator", "lblOccurrenceFilterEnd", "txtOccurrenceFilterEnd");
    AddPeriod(owner, layout, restoration, "chkRestorationEnabled", "lblRestorationFilterStart",
              "txtRestorationFilterStart", "lblRestorationSeparator", "lblRestorationFilterEnd",
              "txtRestorationFilterEnd");
}

// Touches captions only, so it can run again after a language change without losing ticks or typed
// texts.
void AlarmSummaryConditions::ApplyLanguage()
{
    chkChanelEnabled->setText(text(754));
    chkKindEnabled->setText(text(755));
    setPeriodCaptions(occurrence, 752);
    setPeriodCaptions(restoration, 753);
}

void AlarmSummaryConditions::Restore(const clsAlarmSummaryFilter& f)
{
    // The channel and kind switches leave the filter as "True" or "False" and are turned back into
    // a number here. The period switches are numbers already, and any nonzero value ticks the box.
    chkChanelEnabled->setChecked(rowfilters::FlagFromText(f.ChanelEnabled()) != 0);
    txtChanelFilter->setText(f.ChanelFilter());
    chkKindEnabled->setChecked(rowfilters::FlagFromText(f.KindEnabled()) != 0);
    txtKindFilter->setText(f.KindFilter());
    occurrence.check->setChecked(f.OccurrencePeriodEnabled() != 0);
    occurrence.start->setText(f.OccurrenceStartTimeFilter());
    occurrence.end->setText(f.OccurrenceEndTimeFilter());
    restoration.check->setChecked(f.RestorationPeriodEnabled() != 0);
    restoration.start->setText(f.RestorationStartTimeFilter());
    restoration.end->setText(f.RestorationEndTimeFilter());
}

void AlarmSummaryConditions::Fill(clsAlarmSummaryFilter& f) const
{
    // A tick travels as -1, then "True", and the setter turns it into -1 again. The text beside it
    // is copied even when the box is not ticked, so a condition that is switched off keeps its
    // text for a later Restore.
    f.SetChanelEnabled(rowfilters::FlagText(flag(chkChanelEnabled)));
    f.SetChanelFilter(txtChanelFilter->text());
    f.SetKindEnabled(rowfilters::FlagText(flag(chkKindEnabled)));
    f.SetKindFilter(txtKindFilter->text());
    f.SetOccurrencePeriodEnabled(flag(occurrence.check));
    // Each period setter drops the filter's parsed bounds, so the next IsMatch works with the new
    // texts.
    f.SetOccurrenceStartTimeFilter(occurrence.start->text());
    f.SetOccurrenceEndTimeFilter(occurrence.end->text());
    f.SetRestorationPeriodEnabled(flag(restoration.check));
    f.SetRestorationStartTimeFilter(restoration.start->text());
    f.SetRestorationEndTimeFilter(restoration.end->text());
}

// A Fill after this switches off all four tests, and such a filter accepts each row even with its
// master switch on.
void AlarmSummaryConditions::Clear()
{
    for (QCheckBox* c : {chkChanelEnabled, chkKindEnabled, occurrence.check, restoration.check})
        c->setChecked(false);
    for (QLineEdit* e : {txtChanelFilter, txtKindFilter, occurrence.start, occurrence.end, restoration.start,
                         restoration.end})
        e->clear();
}

void AuditConditions::Build(QWidget* owner, QVBoxLayout* layout)
{
    AddTextTest(owner, layout, chkContentEnabled, "chkContentEnabled", txtContentFilter, "txtContentFilter");
    AddTextTest(owner, layout, chkUserNameEnabled, "chkUserNameEnabled", txtUserNameFilter, "txtUserNameFilter");
    AddPeriod(owner, layout, period, "chkPeriodEnabled", "lblPeriodStart", "txtPeriodStartFilter", "lblSeparator",
              "lblPeriodEnd", "txtPeriodEndFilter");
}

void AuditConditions::ApplyLanguage()
{
    chkContentEnabled->setText(text(700));
    chkUserNameEnabled->setText(text(701));
    setPeriodCaptions(period, 804);
}

void AuditConditions::Restore(const clsAuditFilter& f)
{
    chkContentEnabled->setChecked(rowfilters::FlagFromText(f.ContentEnabled()) != 0);
    txtContentFilter->setText(f.ContentFilter());
    chkUserNameEnabled->setChecked(rowfilters::FlagFromText(f.UserNameEnabled()) != 0);
    txtUserNameFilter->setText(f.UserNameFilter());
    period.check->setChecked(f.PeriodEnabled() != 0);
    period.start->setText(f.StartTimeFilter());
    period.end->setText(f.EndTimeFilter());
}

// The master switch is left as the caller had it, so turning the whole filter on or off is a
// separate step.
void AuditConditions::Fill(clsAuditFilter& f) const
{
    f.SetContentEnabled(rowfilters::FlagText(flag(chkContentEnabled)));
    f.SetContentFilter(txtContentFilter->text());
    f.SetUserNameEnabled(rowfilters::FlagText(flag(chkUserNameEnabled)));
    f.SetUserNameFilter(txtUserNameFilter->text());
    f.SetPeriodEnabled(flag(period.check));
    f.SetStartTimeFilter(period.start->text());
    f.SetEndTimeFilter(period.end->text());
}

// Without a following Fill, the filter that was restored into these controls keeps its conditions.
void AuditConditions::Clear()
{
    for (QCheckBox* c : {chkContentEnabled, chkUserNameEnabled, period.check})
        c->setChecked(false);
    for (QLineEdit* e : {txtContentFilter, txtUserNameFilter, period.start, period.end})
        e->clear();
}

// The detail dialog calls this too, so a change here reaches beyond the condition controls.
void ApplyDialogLook(QWidget* form)
{
    Common::SetFormFont(form);
    form->setWindowIcon(QIcon());
    uikit::SetBackground(form, uikit::kPaleYellow);
}

} // namespace auditui
