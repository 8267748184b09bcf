#pragma once
// The row filters of the alarm-summary and audit lists: which rows a window shows, and the
// conditions of the find dialogs. Plain values without widgets; a changed setting is always a
// new filter object, so the period bounds are read as date-times once per object, not per row.
#include "common/datetext.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace rowfilters {
// The text form of a flag: "True" for on, "False" for off.
QString FlagText(int16_t flag);
// "True" (any letter case) or "-1" is on; any other text is off.
int16_t FlagFromText(const QString& text);

// The find dialogs' walk: rows start + step, start + 2 step, ... wrapping at the ends, every
// row of 1..rowCount once and the start row last. The first row `match` accepts, else 0.
template <class Match>
int FindMatchingRow(int rowCount, int start, int step, Match&& match)
{
    for (int i = 1; i <= rowCount; ++i) {
        int64_t r = int64_t(start) + int64_t(i) * step;
        r = ((r - 1) % rowCount + rowCount) % rowCount + 1;
        if (match(int(r)))
            return int(r);
    }
    return 0;
}
} // namespace rowfilters

class clsAlarmSummaryFilter {
public:
    int16_t FilterEnabled() const { return filterEnabled_; }
    void SetFilterEnabled(int16_t v) { filterEnabled_ = v ? -1 : 0; }
    QString ChanelEnabled() const { return rowfilters::FlagText(chanelEnabled_); }
    void SetChanelEnabled(const QString& v) { chanelEnabled_ = rowfilters::FlagFromText(v); }
    QString ChanelFilter() const { return chanelFilter_; }
    void SetChanelFilter(const QString& v) { chanelFilter_ = v; }
    QString KindEnabled() const { return rowfilters::FlagText(kindEnabled_); }
    void SetKindEnabled(const QString& v) { kindEnabled_ = rowfilters::FlagFromText(v); }
    QString KindFilter() const { return kindFilter_; }
    void SetKindFilter(const QString& v) { kindFilter_ = v; }
    int16_t OccurrencePeriodEnabled() const { return occurrenceEnabled_; }
    void SetOccurrencePeriodEnabled(int16_t v) { occurrenceEnabled_ = v; }
    QString OccurrenceStartTimeFilter() const { return period_[0]; }
    void SetOccurrenceStartTimeFilter(const QString& v) { setPeriod(0, v); }
    QString OccurrenceEndTimeFilter() const { return period_[1]; }
    void SetOccurrenceEndTimeFilter(const QString& v) { setPeriod(1, v); }
    int16_t RestorationPeriodEnabled() const { return restorationEnabled_; }
    void SetRestorationPeriodEnabled(int16_t v) { restorationEnabled_ = v; }
    QString RestorationStartTimeFilter() const { return period_[2]; }
    void SetRestorationStartTimeFilter(const QString& v) { setPeriod(2, v); }
    QString RestorationEndTimeFilter() const { return period_[3]; }
    void SetRestorationEndTimeFilter(const QString& v) { setPeriod(3, v); }

    // -1 when the row (occurrence and restoration time, "CH " and channel, kind) is wanted.
    int16_t IsMatch(const QString& occurrence, const QString& restoration, const QString& channel,
                    const QString& kind) const;

    bool operator==(const clsAlarmSummaryFilter& o) const;

private:
    void setPeriod(int i, const QString& v)
    {
        period_[size_t(i)] = v;
        bounds_.reset();
    }
    int16_t filterEnabled_ = 0;
    int16_t chanelEnabled_ = -1;
    QString chanelFilter_;
    int16_t kindEnabled_ = -1;
    QString kindFilter_;
    int16_t occurrenceEnabled_ = -1;
    int16_t restorationEnabled_ = -1;
    std::array<QString, 4> period_; // occurrence start, end; restoration start, end
    mutable std::optional<std::array<Common::TimeInstant, 4>> bounds_;
};

class clsAuditFilter {
public:
    int16_t FilterEnabled() const { return filterEnabled_; }
    void SetFilterEnabled(int16_t v) { filterEnabled_ = v ? -1 : 0; }
    QString ContentEnabled() const { return rowfilters::FlagText(contentEnabled_); }
    void SetContentEnabled(const QString& v) { contentEnabled_ = rowfilters::FlagFromText(v); }
    QString ContentFilter() const { return contentFilter_; }
    void SetContentFilter(const QString& v) { contentFilter_ = v; }
    QString UserNameEnabled() const { return rowfilters::FlagText(userNameEnabled_); }
    void SetUserNameEnabled(const QString& v) { userNameEnabled_ = rowfilters::FlagFromText(v); }
    QString UserNameFilter() const { return userNameFilter_; }
    void SetUserNameFilter(const QString& v) { userNameFilter_ = v; }
    int16_t PeriodEnabled() const { return periodEnabled_; }
    void SetPeriodEnabled(int16_t v) { periodEnabled_ = v; }
    QString StartTimeFilter() const { return period_[0]; }
    void SetStartTimeFilter(const QString& v) { setPeriod(0, v); }
    QString EndTimeFilter() const { return period_[1]; }
    void SetEndTimeFilter(const QString& v) { setPeriod(1, v); }

    // -1 when the record (date and time, event text, user name) is wanted.
    int16_t IsMatch(const QString& dateTime, const QString& eventText, const QString& userName) const;

    bool operator==(const clsAuditFilter& o) const;

private:
    void setPeriod(int i, const QString& v)
    {
        period_[size_t(i)] = v;
        bounds_.reset();
    }
    int16_t filterEnabled_ = 0;
    int16_t contentEnabled_ = -1;
    QString contentFilter_;
    int16_t userNameEnabled_ = -1;
    QString userNameFilter_;
    int16_t periodEnabled_ = -1;
    std::array<QString, 2> period_;
    mutable std::optional<std::array<Common::TimeInstant, 2>> bounds_;
};
