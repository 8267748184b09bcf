#pragma once
// The data list's record filter: a value range on one channel, an alarm on/off condition on one
// channel and a period, each with its own switch, under one master switch. Bounds stay texts as
// typed and are read when a record is tested. The list treats a filter as a value: it replaces
// its filter, never edits it in place.
#include "datalist/listsource.h"
#include "common/datetext.h"
#include "recorder/time/valueformat.h"
#include "trend/interaction/seriesstats.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace chart {
class Chart2D;
}

// A setter's text that does not convert (the stored value stays).
struct FilterConversionError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class clsDataListFilter {
public:
    bool FilterEnabled() const { return filterEnabled_; }
    void SetFilterEnabled(bool on) { filterEnabled_ = on; }
    // "True" / "False"; the setter also takes a number (non-zero is True).
    QString DataEnabled() const { return boolText(dataEnabled_); }
    void SetDataEnabled(const QString& text) { dataEnabled_ = toBool(text); }
    // 0-based channel position as decimal text.
    QString DataFilterChanel() const { return QString::number(dataChannel_); }
    void SetDataFilterChanel(const QString& text) { dataChannel_ = toInt16(text); }
    QString DataStartFilter() const { return dataStart_; }
    void SetDataStartFilter(const QString& t) { dataStart_ = t; }
    QString DataEndFilter() const { return dataEnd_; }
    void SetDataEndFilter(const QString& t) { dataEnd_ = t; }
    QString AlarmEnabled() const { return boolText(alarmEnabled_); }
    void SetAlarmEnabled(const QString& text) { alarmEnabled_ = toBool(text); }
    QString AlarmFilterChanel() const { return QString::number(alarmChannel_); }
    void SetAlarmFilterChanel(const QString& text) { alarmChannel_ = toInt16(text); }
    bool AlarmFilter() const { return alarmFilter_; }
    void SetAlarmFilter(bool on) { alarmFilter_ = on; }
    bool PeriodEnabled() const { return periodEnabled_; }
    void SetPeriodEnabled(bool on) { periodEnabled_ = on; }
    QString StartTimeFilter() const { return startTime_; }
    void SetStartTimeFilter(const QString& t) { startTime_ = t; }
    QString EndTimeFilter() const { return endTime_; }
    void SetEndTimeFilter(const QString& t) { endTime_ = t; }

    // Whether the record of chart point `recordIndex` of trend window `groupNo` passes every
    // enabled test, read the plain way (texts converted for every record). The value test holds
    // when the record's value as the list shows it lies between the limits as the channel would
    // show them (rounded alike, whatever the channel's kind); a record without a value fails it.
    bool IsMatch(int16_t groupNo, const chart::Chart2D& chartData, int32_t recordIndex) const;

    int DataChannel() const { return dataChannel_ + 1; }
    int AlarmChannel() const { return alarmChannel_ + 1; }

    // A value limit as the user typed it, read as every number box reads it; false when the
    // session cannot read it (the limit then passes no record).
    static bool ReadLimit(const QString& text, double& out);

    static QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
    static bool toBool(const QString& text);
    static int16_t toInt16(const QString& text);

private:
    friend class PreparedFilter;
    double GetPointValue(const datalist::ListSource& s, int32_t point, int channel) const;
    bool HasAlarm(const datalist::ListSource& s, int32_t point, int channel) const;
    QString GetPointTimeText(const datalist::ListSource& s, int32_t point) const;

    bool filterEnabled_ = false;
    bool dataEnabled_ = true;
    int16_t dataChannel_ = 0;
    QString dataStart_, dataEnd_;
    bool alarmEnabled_ = true;
    int16_t alarmChannel_ = 0;
    bool alarmFilter_ = true;
    bool periodEnabled_ = true;
    QString startTime_, endTime_;
};

// A filter made ready for one pass over many records: limits and period bounds read once, the
// pen's scale taken once, record times computed by number while their texts would read the same.
// Gives the results of IsMatch.
class PreparedFilter {
public:
    PreparedFilter(const clsDataListFilter& f, const datalist::ListSource& source);
    bool Match(int32_t point);

private:
    bool valueOk(int32_t point);
    bool periodOk(int32_t sample);
    Common::TimeInstant instantOf(int32_t sample);

    const clsDataListFilter& f_;
    datalist::ListSource s_;
    bool master_ = false, value_ = false, alarm_ = false, period_ = false;
    bool limitsOk_ = false, boundsOk_ = false;
    double lo_ = 0, hi_ = 0; // the limits as the channel shows its values
    std::optional<etc::PenPointReader> values_; // the pen's values; none: the chart's
    Common::TimeInstant from_, to_;
    // Record times: the day's calendar date, checked once a day against the texts.
    bool byNumber_ = false;
    etc::RecorderSeconds base_ = 0;
    int64_t day_ = INT64_MIN;
    int y_ = 0, mo_ = 0, d_ = 0;
    bool dayByNumber_ = false;
    bool secondsShown_ = true;
};
