#include "datalist/clsDataListFilter.h"

#include "common/helpers.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartdefs.h"
#include "platform/grid/valuetext.h"
#include "platform/oadate.h"
#include "platform/typednumber.h"
#include "recorder/recorderenv.h"
#include "trend/window/trendwindowdata.h"

#include <QDate>
#include <cmath>
#include <optional>

namespace {

bool numericText(const QString& text, double& out)
{
    return platform::valuetext::parseNumber(text, out, recorder::locale().decimalSep);
}

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

bool clsDataListFilter::ReadLimit(const QString& text, double& out)
{
    const std::optional<double> v = platform::ReadTypedNumber(text);
    if (v)
        out = *v;
    return v.has_value();
}

bool clsDataListFilter::toBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double v = 0;
    if (numericText(t, v))
        return v != 0;
    throw FilterConversionError("text is no Boolean");
}

int16_t clsDataListFilter::toInt16(const QString& text)
{
    double v = 0;
    if (!numericText(text.trimmed(), v))
        throw FilterConversionError("text is no number");
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767))
        throw FilterConversionError("number outside 16 bits");
    return int16_t(r);
}

double clsDataListFilter::GetPointValue(const datalist::ListSource& s, int32_t point, int channel) const
{
    return s.Value(channel, point);
}

bool clsDataListFilter::HasAlarm(const datalist::ListSource& s, int32_t point, int channel) const
{
    return s.InAlarm(channel, s.SampleIndex(point));
}

QString clsDataListFilter::GetPointTimeText(const datalist::ListSource& s, int32_t point) const
{
    QString date, time;
    s.SampleTime(s.SampleIndex(point), date, time);
    return date + u' ' + time;
}

bool clsDataListFilter::IsMatch(int16_t groupNo, const chart::Chart2D& chartData, int32_t recordIndex) const
{
    if (!filterEnabled_)
        return true;
    const datalist::ListSource s = datalist::SourceOf(groupNo, chartData);
    if (dataEnabled_) {
        double a = 0, b = 0;
        if (!ReadLimit(dataStart_, a) || !ReadLimit(dataEnd_, b))
            return false;
        // A row without a value meets no limit; the others are held against the limits as
        // the channel shows its values, as the list shows the row's value.
        if (chart::isHole(s.Y(DataChannel(), recordIndex)))
            return false;
        const int16_t ch = int16_t(DataChannel());
        if (!Common::IsBetween(GetPointValue(s, recordIndex, DataChannel()), etc::RoundAsValues(a, ch, s.group),
                               etc::RoundAsValues(b, ch, s.group)))
            return false;
    }
    if (alarmEnabled_ && HasAlarm(s, recordIndex, AlarmChannel()) != alarmFilter_)
        return false;
    if (periodEnabled_ && !Common::IsTimeInRange(GetPointTimeText(s, recordIndex), startTime_, endTime_))
        return false;
    return true;
}

// ---- prepared ---------------------------------------------------------------------------------

PreparedFilter::PreparedFilter(const clsDataListFilter& f, const datalist::ListSource& source) : f_(f), s_(source)
{
    master_ = f.filterEnabled_;
    value_ = f.dataEnabled_;
    alarm_ = f.alarmEnabled_;
    period_ = f.periodEnabled_;
    double a = 0, b = 0;
    limitsOk_ = clsDataListFilter::ReadLimit(f.dataStart_, a) && clsDataListFilter::ReadLimit(f.dataEnd_, b);
    lo_ = std::min(a, b);
    hi_ = std::max(a, b);
    etc::PenView pen;
    if (etc::GetPenView(s_.group, int16_t(f.DataChannel()), pen)) {
        // The limits as the channel shows its values: a row whose shown value reads as a limit
        // shown the same way meets it (1012 to 2000 keeps an exponent channel's 1012, shown
        // 1.01E+03 as 1012 is). Rounding keeps the order, so the limits keep theirs.
        lo_ = etc::RoundAsValues(lo_, pen.Scale);
        hi_ = etc::RoundAsValues(hi_, pen.Scale);
        values_ = s_.Reader(f.DataChannel(), size_t(1) << 16);
    }
    from_ = Common::ReadTimeInstant(f.startTime_);
    to_ = Common::ReadTimeInstant(f.endTime_);
    boundsOk_ = from_.valid && to_.valid;
    const etc::SampleTimeBase tb = s_.TimeBase();
    // Sub-second texts carry a fraction that reads in several ways: those go the text route.
    byNumber_ = tb.SampleInterval >= 1000;
    base_ = etc::DateToSeconds(tb.StartTime);
    secondsShown_ = etc::ClassOfInterval(tb.SampleInterval) == etc::IntervalClass::Seconds;
}

bool PreparedFilter::valueOk(int32_t point)
{
    if (!limitsOk_)
        return false;
    if (values_ && values_->ReadsValues()) {
        // The values themselves, a block at a time: a point without a value is a hole among them
        // as it is among the plotted points, which need not be read as well.
        const double raw = values_->Raw(point, 0.0);
        if (chart::isHole(raw))
            return false;
        const double v = values_->ValueOf(raw);
        return v >= lo_ && v <= hi_;
    }
    const double y = s_.Y(f_.DataChannel(), point);
    if (chart::isHole(y))
        return false; // a row without a value meets no limit
    // The value as the list shows it: converted and rounded as the pen's values are, each
    // distinct value worked out once (recorder values repeat).
    const double v = values_ ? values_->Value(point, y) : y;
    return v >= lo_ && v <= hi_;
}

Common::TimeInstant PreparedFilter::instantOf(int32_t sample)
{
    auto byText = [&] {
        QString date, time;
        s_.SampleTime(sample, date, time);
        return Common::ReadTimeInstant(date + u' ' + time);
    };
    if (!byNumber_ || sample < 0)
        return byText();
    const etc::SampleTimeBase tb = s_.TimeBase();
    const etc::IntervalClass cls = etc::ClassOfInterval(tb.SampleInterval);
    int64_t offset;
    if (cls == etc::IntervalClass::Seconds)
        offset = int64_t(std::nearbyint((double(tb.SampleInterval) * sample + tb.StartMsec) / 1000.0));
    else
        offset = int64_t(sample) * etc::UnitsPerSample(tb.SampleInterval) * etc::SecondsPerUnit(cls);
    const etc::RecorderSeconds t = base_ + offset;
    const int64_t day = floorDiv(t, 86400);
    const int64_t sod = t - day * 86400;
    const int h = int(sod / 3600), mi = int(sod / 60 % 60), sec = secondsShown_ ? int(sod % 60) : 0;
    if (day != day_) {
        day_ = day;
        const QDate date = QDate(2000, 1, 1).addDays(day);
        y_ = date.year(), mo_ = date.month(), d_ = date.day();
        // The day's first record read both ways: the texts of this day read as the numbers say.
        const Common::TimeInstant text = byText();
        double oa = 0;
        dayByNumber_ = platform::oaFromParts(y_, mo_, d_, h, mi, sec, oa) && text.valid && text.msec == 0 &&
                       text.date == oa;
        return text;
    }
    if (!dayByNumber_)
        return byText();
    Common::TimeInstant r;
    r.valid = platform::oaFromParts(y_, mo_, d_, h, mi, sec, r.date);
    return r;
}

bool PreparedFilter::periodOk(int32_t sample)
{
    if (!boundsOk_)
        return false;
    return Common::IsInstantInRange(instantOf(sample), from_, to_) != 0;
}

bool PreparedFilter::Match(int32_t point)
{
    if (!master_)
        return true;
    if (value_ && !valueOk(point))
        return false;
    if (!alarm_ && !period_)
        return true;
    const int32_t k = s_.SampleIndex(point);
    if (alarm_ && s_.InAlarm(f_.AlarmChannel(), k) != f_.alarmFilter_)
        return false;
    if (period_ && !periodOk(k))
        return false;
    return true;
}
