#pragma once
// The calendar that a grid's date cell pops up: day and month names and its two buttons are the
// texts the grid's owner gives in one call (its language table's, not the system's), so the
// calendar reads like the rest of the program whatever the desktop's language.
#include <QDate>
#include <QDialog>
#include <QStringList>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QToolButton;

namespace platform {

// The calendar's texts: two sets of seven day names (Sunday first) and two of twelve month
// names, each TAB-separated, and the captions of its OK and Cancel buttons.
struct CalendarTexts {
    QString shortDays, longDays, shortMonths, longMonths, ok, cancel;
    QStringList ShortDayNames() const;
    QStringList LongDayNames() const;
    QStringList ShortMonthNames() const;
    QStringList LongMonthNames() const;
};

class GridCalendar : public QDialog {
public:
    GridCalendar(const QDate& date, const CalendarTexts& texts, QWidget* parent = nullptr);
    QDate SelectedDate() const;
    QCalendarWidget* Calendar() const { return calendar_; }
    QLabel* MonthLabel() const { return month_; }
    // The seven day-name labels above the days, Sunday first.
    const QList<QLabel*>& DayLabels() const { return days_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void showMonth();
    CalendarTexts texts_;
    QCalendarWidget* calendar_ = nullptr;
    QLabel* month_ = nullptr;
    QList<QLabel*> days_;
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace platform
