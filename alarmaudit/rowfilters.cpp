/*
 * Decides whether a list row passes a filter, answering -1 for wanted and 0 for rejected. With the
 * master switch off a row passes at once; otherwise the enabled tests are joined by AND, and the
 * first that fails ends the check. Text tests run before the period tests, which need parsed
 * date-times.
 */
#include "alarmaudit/rowfilters.h"

#include "common/helpers.h"

namespace rowfilters {

QString FlagText(int16_t flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

// Reads back what FlagText writes. Blanks around the text are ignored, so " true " gives -1, while
// "1" gives 0.
int16_t FlagFromText(const QString& text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") ? -1 : 0;
}

} // namespace rowfilters

namespace {

bool inPeriod(const QString& t, const Common::TimeInstant& from, const Common::TimeInstant& to)
{
    // A bound that is no date-time fails before the row's own text is read.
    if (!from.valid || !to.valid)
        return false;
    return Common::IsInstantInRange(Common::ReadTimeInstant(t), from, to) != 0;
}

} // namespace

int16_t clsAlarmSummaryFilter::IsMatch(const QString& occurrence, const QString& restoration, const QString& channel,
                                       const QString& kind) const
{
    if (!filterEnabled_)
        return -1;
    // Rejected only when both comparisons fail: the whole text, then the text without its first
    // three characters. With the filter "5", the channel "CH 5" is tried as "CH 5" and then as
    // "5".
    if (chanelEnabled_ && !Common::IsSameText(channel, chanelFilter_, true) &&
        !Common::IsSameText(channel.mid(3), chanelFilter_, false))
        return 0;
    if (kindEnabled_ && !Common::ContainsText(kind, kindFilter_))
        return 0;
    // Filled by the first row that gets this far. setPeriod empties it, so a changed bound is read
    // again.
    if (!bounds_)
        bounds_ = {Common::ReadTimeInstant(period_[0]), Common::ReadTimeInstant(period_[1]),
                   Common::ReadTimeInstant(period_[2]), Common::ReadTimeInstant(period_[3])};
    const auto& b = *bounds_;
    if (occurrenceEnabled_ && !inPeriod(occurrence, b[0], b[1]))
        return 0;
    if (restorationEnabled_ && !inPeriod(restoration, b[2], b[3]))
        return 0;
    return -1;
}

bool clsAlarmSummaryFilter::operator==(const clsAlarmSummaryFilter& o) const
{
    // bounds_ stays out: it is derived from period_, and having tested a row already must not make
    // equal filters differ.
    return filterEnabled_ == o.filterEnabled_ && chanelEnabled_ == o.chanelEnabled_ &&
           chanelFilter_ == o.chanelFilter_ && kindEnabled_ == o.kindEnabled_ && kindFilter_ == o.kindFilter_ &&
           occurrenceEnabled_ == o.occurrenceEnabled_ && restorationEnabled_ == o.restorationEnabled_ &&
           period_ == o.period_;
}

int16_t clsAuditFilter::IsMatch(const QString& dateTime, const QString& eventText, const QString& userName) const
{
    if (!filterEnabled_)
        return -1;
    if (contentEnabled_ && !Common::ContainsText(eventText, contentFilter_))
        return 0;
    if (userNameEnabled_ && !Common::ContainsText(userName, userNameFilter_))
        return 0;
    if (!bounds_)
        bounds_ = {Common::ReadTimeInstant(period_[0]), Common::ReadTimeInstant(period_[1])};
    if (periodEnabled_ && !inPeriod(dateTime, (*bounds_)[0], (*bounds_)[1]))
        return 0;
    return -1;
}

bool clsAuditFilter::operator==(const clsAuditFilter& o) const
{
    return filterEnabled_ == o.filterEnabled_ && contentEnabled_ == o.contentEnabled_ &&
           contentFilter_ == o.contentFilter_ && userNameEnabled_ == o.userNameEnabled_ &&
           userNameFilter_ == o.userNameFilter_ && periodEnabled_ == o.periodEnabled_ && period_ == o.period_;
}
