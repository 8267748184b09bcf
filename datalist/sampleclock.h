#pragma once
// The date and time texts of consecutive samples for the data list's exports: the same texts as
// FormatSampleTime gives, made much faster for long runs of rows (the date once a day, the time
// from the numbers once the day's first record showed that both ways agree).
#include "datalist/listsource.h"
#include "recorder/recorderenv.h"
#include "recorder/time/valueformat.h"

#include <QHash>
#include <QString>
#include <climits>
#include <cmath>

namespace datalist {

namespace detail {
inline int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace detail

// Date and time texts of sample k as FormatSampleTime writes them, the date made once a day:
// for whole-second intervals the time text is built from the numbers, after the day's first
// record has shown that both ways give the same texts.
class SampleClock {
public:
    explicit SampleClock(const ListSource& s) : s_(s), tb_(s.TimeBase())
    {
        byNumber_ = tb_.SampleInterval >= 1000;
        base_ = etc::DateToSeconds(tb_.StartTime);
        cls_ = etc::ClassOfInterval(tb_.SampleInterval);
        sep_ = recorder::locale().timeSep;
    }
    void texts(int32_t k, QString& date, QString& time)
    {
        if (!byNumber_ || k < 0) {
            s_.SampleTime(k, date, time);
            return;
        }
        int64_t offset;
        if (cls_ == etc::IntervalClass::Seconds)
            offset = int64_t(std::nearbyint((double(tb_.SampleInterval) * k + tb_.StartMsec) / 1000.0));
        else
            offset = int64_t(k) * etc::UnitsPerSample(tb_.SampleInterval) * etc::SecondsPerUnit(cls_);
        const int64_t t = base_ + offset;
        const int64_t day = detail::floorDiv(t, 86400);
        const int64_t sod = t - day * 86400;
        if (day != day_) {
            const QString mine = clockText(sod);
            day_ = day;
            s_.SampleTime(k, dayText_, time);
            dayChecked_ = time == mine;
            date = dayText_;
            return;
        }
        if (!dayChecked_) {
            s_.SampleTime(k, date, time);
            return;
        }
        date = dayText_;
        auto it = times_.constFind(int(sod));
        if (it == times_.cend())
            it = times_.insert(int(sod), clockText(sod));
        time = *it;
    }

private:
    // The hour without a leading zero, minutes and seconds with two digits (sod is 0..86399).
    QString clockText(int64_t sod) const
    {
        const int h = int(sod / 3600), m = int(sod / 60 % 60), s = int(sod % 60);
        QChar t[8];
        int n = 0;
        if (h >= 10)
            t[n++] = QChar(u'0' + h / 10);
        t[n++] = QChar(u'0' + h % 10);
        t[n++] = sep_;
        t[n++] = QChar(u'0' + m / 10);
        t[n++] = QChar(u'0' + m % 10);
        if (cls_ == etc::IntervalClass::Seconds) {
            t[n++] = sep_;
            t[n++] = QChar(u'0' + s / 10);
            t[n++] = QChar(u'0' + s % 10);
        }
        return QString(t, n);
    }
    QHash<int, QString> times_; // time text by second of the day
    const ListSource& s_;
    etc::SampleTimeBase tb_;
    bool byNumber_ = false;
    int64_t base_ = 0;
    etc::IntervalClass cls_ = etc::IntervalClass::Seconds;
    QChar sep_;
    int64_t day_ = INT64_MIN;
    QString dayText_;
    bool dayChecked_ = false;
};


} // namespace datalist
