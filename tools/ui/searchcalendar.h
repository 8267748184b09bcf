#pragma once
// The calendar of the search window's date cells: day and month names and its two buttons are
// the language table's texts, not the system's, so the calendar reads like the rest of the
// program whatever the desktop's language.
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

class SearchCalendar : public QDialog {
public:
    explicit SearchCalendar(const QDate& date, QWidget* parent = nullptr);
    QDate SelectedDate() const;
    QCalendarWidget* Calendar() const { return calendar_; }
    QLabel* MonthLabel() const { return month_; }
    QPushButton* OkButton() const { return ok_; }
    // Short day names (Sunday first) and long month names as the language table gives them.
    static QStringList ShortDayNames();
    static QStringList LongMonthNames();

private:
    void showMonth();
    QCalendarWidget* calendar_ = nullptr;
    QLabel* month_ = nullptr;
    QPushButton* ok_ = nullptr;
};
