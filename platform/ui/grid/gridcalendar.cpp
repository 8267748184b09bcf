/*
 * Shows a month calendar as a dialog and lets the user pick one date. The constructor splits the
 * tab-separated texts into names, builds a heading with two arrows, a row of day labels and the
 * month grid, and connects them. Turning the page, by an arrow or in the grid itself, comes back
 * through currentPageChanged to showMonth, which rewrites the heading, the window title and the
 * arrows' tips. OK or activating a day accepts the dialog and Cancel rejects it; the caller then
 * reads the date.
 */
#include "platform/ui/grid/gridcalendar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

namespace {
// The result has exactly count entries, padded with empty names or cut, so callers can index it
// unchecked: "Su TAB Mo" with a count of 7 gives two names and five empty ones.
QStringList names(const QString& tabbed, int count)
{
    QStringList l = tabbed.split(QLatin1Char('\t'));
    for (QString& s : l)
        s = s.trimmed();
    while (l.size() < count)
        l << QString();
    return l.mid(0, count);
}
} // namespace

QStringList CalendarTexts::ShortDayNames() const { return names(shortDays, 7); }
QStringList CalendarTexts::LongDayNames() const { return names(longDays, 7); }
QStringList CalendarTexts::ShortMonthNames() const { return names(shortMonths, 12); }
QStringList CalendarTexts::LongMonthNames() const { return names(longMonths, 12); }

GridCalendar::GridCalendar(const QDate& date, const CalendarTexts& texts, QWidget* parent)
    : QDialog(parent), texts_(texts)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    prev_ = new QToolButton(this);
    prev_->setArrowType(Qt::LeftArrow);
    next_ = new QToolButton(this);
    next_->setArrowType(Qt::RightArrow);
    month_ = new QLabel(this);
    month_->setAlignment(Qt::AlignCenter);
    auto* head = new QHBoxLayout;
    head->addWidget(prev_);
    head->addWidget(month_, 1);
    head->addWidget(next_);

    // The calendar's own header and navigation speak the system's language: ours replace them.
    calendar_ = new QCalendarWidget(this);
    calendar_->setNavigationBarVisible(false);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The day labels below are laid out Sunday first by index, so the grid's first column has to
    // be Sunday whatever the locale says.
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    auto* days = new QHBoxLayout;
    // No spacing and an equal stretch for each label keep the names over the seven columns of the
    // grid.
    days->setSpacing(0);
    const QStringList longDays = texts_.LongDayNames();
    const QStringList shortDays = texts_.ShortDayNames();
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(shortDays[i], this);
        l->setAlignment(Qt::AlignCenter);
        l->setToolTip(longDays[i]);
        days->addWidget(l, 1);
        days_ << l;
    }

    ok_ = new QPushButton(texts_.ok, this);
    cancel_ = new QPushButton(texts_.cancel.trimmed(), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* all = new QVBoxLayout(this);
    all->addLayout(head);
    all->addLayout(days);
    all->addWidget(calendar_);
    all->addLayout(buttons);

    connect(prev_, &QToolButton::clicked, this, [this] { calendar_->showPreviousMonth(); });
    connect(next_, &QToolButton::clicked, this, [this] { calendar_->showNextMonth(); });
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this] { showMonth(); });
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The date was set before currentPageChanged was connected, so the first heading has to be
    // asked for here.
    showMonth();
}

void GridCalendar::showMonth()
{
    const QStringList months = texts_.LongMonthNames();
    const QStringList shortMonths = texts_.ShortMonthNames();
    // Months count from 1 and the lists from 0, so the next month's index is m % 12 and the
    // previous one's (m + 10) % 12: January gives 1 and 11 (February, December), December gives 0
    // and 10.
    const int m = calendar_->monthShown();
    month_->setText(months.value(m - 1) + QLatin1Char(' ') + QString::number(calendar_->yearShown()));
    setWindowTitle(month_->text());
    // The arrows name the month they turn to.
    prev_->setToolTip(shortMonths.value((m + 10) % 12));
    next_->setToolTip(shortMonths.value(m % 12));
}

// Cancel does not put the first date back, so the caller has to check the dialog's result before
// using this.
QDate GridCalendar::SelectedDate() const { return calendar_->selectedDate(); }

} // namespace platform
