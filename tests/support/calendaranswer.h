#pragma once
// The date cells' calendar answered by the test while one of these lives: what it showed (the
// month line, the day names and their tips, the OK and Cancel texts), then `date` chosen,
// `act` run on it, and the calendar accepted.
#include "common/language.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridcalendar.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

struct CalendarAnswer {
    explicit CalendarAnswer(QDate date, std::function<void(platform::GridCalendar&)> act = {})
        : date_(date), act_(std::move(act))
    {
    }
    QString month, ok, cancel;
    QStringList days, tips;
    // The day names and tips, OK and Cancel as the language table words them.
    void expectTableTexts() const
    {
        ASSERT_EQ(days.size(), 7);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(days[i], Common::GetLangText(500 + i));
            EXPECT_EQ(tips[i], Common::GetLangText(507 + i));
        }
        EXPECT_EQ(ok, Common::GetLangText(46));
        EXPECT_EQ(cancel, Common::GetLangText(47).trimmed());
    }

private:
    QDate date_;
    std::function<void(platform::GridCalendar&)> act_;
    platform::ScopedModalHandler handler_{[this](QDialog& d) {
        auto* cal = dynamic_cast<platform::GridCalendar*>(&d);
        if (!cal)
            return 0;
        month = cal->MonthLabel()->text();
        for (QLabel* l : cal->DayLabels()) {
            days << l->text();
            tips << l->toolTip();
        }
        ok = cal->OkButton()->text();
        cancel = cal->CancelButton()->text();
        cal->Calendar()->setSelectedDate(date_);
        if (act_)
            act_(*cal);
        return int(QDialog::Accepted);
    }};
};

} // namespace testsupport
