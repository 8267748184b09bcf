#pragma once
// The one reader of date and time texts as the program writes them and a user types them back:
// a date in the session's order and separators, a time with its separator, seconds and a
// fraction of a second after the session's decimal sign. The callers give the session's forms;
// this unit knows no locale of its own and no window.
#include <QChar>
#include <QString>
#include <optional>

namespace platform {

// How the session writes dates and times.
struct DateTimeForm {
    enum class Order { YearFirst, MonthFirst, DayFirst };
    Order order = Order::YearFirst; // of a date whose first field has one or two digits
    QString dateSep = QStringLiteral("/");
    QChar timeSep = u':';
    QChar decimalSep = u'.';
    QString amText, pmText;         // the session's own words, besides AM and PM
};

// The date order of a pattern of Y, M and D ("DD/MM/YYYY", "dd.MM.yy"): the first of them.
DateTimeForm::Order DateOrderOfPattern(const QString& pattern);

struct DateTimeFields {
    bool hasDate = false, hasTime = false;
    int year = 1899, month = 12, day = 30; // 1899-12-30 when there is no date
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Reads a date, a time, or a date and a time (in this order, blanks between):
// - a date of three numbers joined by the same separator twice: the form's own (blanks in it
//   may be left out, and a separator of blanks alone may be any run of blanks), "/", "-" or
//   "."; a first field of three or four digits is the year, otherwise the form's order holds;
//   a two-digit year is 2000-2029 or 1930-1999; the Japanese form 2024年1月15日 as well;
// - a time h:mm or h:mm:ss (the form's separator or ":"), then optionally one to three digits of
//   a second's fraction after the form's decimal sign or "." (10:00:00,5 and 10:00:00.5 are both
//   half a second past, whatever the session), and an AM/PM word before or after it.
// nullopt when the text is none of these or names a date or time that does not exist.
std::optional<DateTimeFields> ReadDateTimeText(const QString& text, const DateTimeForm& form);

} // namespace platform
