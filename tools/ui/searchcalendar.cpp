/*
 * Builds a modal-style date picker around a Qt calendar whose own headers are hidden. The arrow
 * buttons turn the calendar's page, the page change calls back to rewrite the month title, and a
 * row of labels stands in for the weekday header. OK or activating a day accepts the dialog, after
 * which the caller reads the selected date.
 */
#include "tools/ui/searchcalendar.h"

#include "common/language.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QStringList SearchCalendar::ShortDayNames()
{
    QStringList names;
    // Seven consecutive texts, Sunday at 500; the order must match the calendar's first day of the
    // week set in the constructor.
    for (int n = 500; n <= 506; ++n)
        names << Common::GetLangText(n).trimmed();
    return names;
}

QStringList SearchCalendar::LongMonthNames()
{
    QStringList names;
    for (int n = 526; n <= 537; ++n)
        names << Common::GetLangText(n).trimmed();
    return names;
}

SearchCalendar::SearchCalendar(const QDate& date, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Common::GetLangText(82));
    auto* prev = new QToolButton(this);
    prev->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton(this);
    next->setArrowType(Qt::RightArrow);
    month_ = new QLabel(this);
    month_->setAlignment(Qt::AlignCenter);
    auto* head = new QHBoxLayout;
    head->addWidget(prev);
    head->addWidget(month_, 1);
    head->addWidget(next);

    // The calendar's own header and navigation speak the system's language: ours replace them.
    calendar_ = new QCalendarWidget(this);
    calendar_->setNavigationBarVisible(false);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    // An invalid date, as from an empty cell, opens the calendar on today.
    calendar_->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    auto* days = new QHBoxLayout;
    // No spacing and equal stretch keep the seven labels over the seven day columns; a visible
    // week-number column would shift them.
    days->setSpacing(0);
    for (const QString& d : ShortDayNames()) {
        auto* l = new QLabel(d, this);
        l->setAlignment(Qt::AlignCenter);
        days->addWidget(l, 1);
    }

    ok_ = new QPushButton(Common::GetLangText(46), this);
    auto* cancel = new QPushButton(Common::GetLangText(47).trimmed(), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* all = new QVBoxLayout(this);
    all->addLayout(head);
    all->addLayout(days);
    all->addWidget(calendar_);
    all->addLayout(buttons);

    connect(prev, &QToolButton::clicked, this, [this] { calendar_->showPreviousMonth(); });
    connect(next, &QToolButton::clicked, this, [this] { calendar_->showNextMonth(); });
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this] { showMonth(); });
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The date was set before the page signal was connected, so the first title has to be written
    // here.
    showMonth();
}

void SearchCalendar::showMonth()
{
    const QStringList months = LongMonthNames();
    const int m = calendar_->monthShown();
    // Months count from 1 and the list from 0: March is 3, entry 2, text 528.
    month_->setText(months.value(m - 1) + QLatin1Char(' ') + QString::number(calendar_->yearShown()));
}

// The calendar keeps its selection after Cancel too, so the dialog's result tells whether to use
// this date.
QDate SearchCalendar::SelectedDate() const { return calendar_->selectedDate(); }
