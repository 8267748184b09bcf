#include "recorder/props/clsDataFileProperty.h"

#include "platform/grid/valuetext.h"
#include "recorder/recorderenv.h"
#include "recorder/time/timebase.h"
#include "recorder/ztf/ztffile.h"

#include <cmath>

namespace {

QString two(int64_t v) { return QString::number(v).rightJustified(2, u'0'); }

// Time of day of recorder seconds with the locale's separator; hours in two digits or not.
QString timeOfDay(int64_t seconds, bool twoDigitHours)
{
    int64_t sod = seconds % 86400;
    if (sod < 0)
        sod += 86400;
    const QChar sep = recorder::locale().timeSep;
    const int64_t h = sod / 3600;
    return (twoDigitHours ? two(h) : QString::number(h)) + sep + two(sod / 60 % 60) + sep + two(sod % 60);
}

int64_t secondsOf(double oaDate) { return oaDate == 0 ? 0 : etc::DateToSeconds(oaDate); }

} // namespace

std::shared_ptr<clsSign> clsDataFileProperty::SignData() const
{
    if (!sign_)
        sign_ = std::make_shared<clsSign>();
    return sign_;
}

QString clsDataFileProperty::GetPrintableSignData() const
{
    const std::shared_ptr<clsSign> s = SignData();
    QStringList names;
    for (int i = 0; i < clsSign::kSlots; ++i)
        names << s->getSignName(i);
    return DataFileName + u' ' + recorder::langText(418) + names.join(QStringLiteral(", "));
}

QString clsDataFileProperty::GetPrintableFirstPageSignData(int16_t flag0, int16_t flag1, int16_t flag2,
                                                           int16_t flag3) const
{
    const std::shared_ptr<clsSign> s = SignData();
    const int16_t flags[clsSign::kSlots] = {flag0, flag1, flag2, flag3};
    QStringList names;
    for (int i = 0; i < clsSign::kSlots; ++i)
        names << (flags[i] ? s->getSignName(i) : QString());
    return recorder::langText(418) + names.join(QStringLiteral(", "));
}

namespace recorder {

QString FormatIntervalText(int32_t tenths)
{
    const QChar sep = locale().decimalSep;
    if (tenths < 600)
        return platform::valuetext::generalText(double(tenths) / 10.0, sep) + langText(195);
    return platform::valuetext::generalText(double(tenths) / 600.0, sep) + langText(196);
}

QString LongDateTimeText(int64_t seconds, bool emptyForZero)
{
    if (emptyForZero && seconds == 0)
        return QString();
    return etc::FormatDatePattern(seconds, locale().longDateFormat) + u' ' + timeOfDay(seconds, true);
}

QString GeneralDateText(int64_t seconds)
{
    QString t = etc::FormatDatePattern(seconds, locale().longDateFormat);
    if (seconds % 86400 != 0)
        t += u' ' + timeOfDay(seconds, false);
    return t;
}

namespace {

// The data-file and audit-file properties differ in the end date and the signature dates.
std::shared_ptr<clsDataFileProperty> makeProperty(const ztf::ZtfFile& file, const QString& fileName, bool auditFile)
{
    const ztf::ZtfHeader& h = file.header();
    auto p = std::make_shared<clsDataFileProperty>();
    // A data file's start of 0 seconds is the date-time 0, as the window's start time is; an
    // audit file's start is its header number of seconds taken as it stands (0 is the
    // recorder's first second, a number of 2^31 or more reads as 0).
    int64_t start = etc::DateToSeconds(h.startTime);
    if (auditFile && (h.startTime == 0 || start < 0 || start > INT32_MAX))
        start = 0;
    p->StartDate = LongDateTimeText(start);
    int64_t span = 0;
    if (auditFile) {
        // Halves to the even second; a file without data records ends where it starts.
        if (h.data.count > 0)
            span = int64_t(std::nearbyint(double(h.interval) * double(int64_t(h.data.count) - 1) / 10.0));
    } else {
        // Whole seconds: a fraction of the last interval is cut.
        span = (int64_t(h.data.count) - 1) * int64_t(h.interval) / 10;
    }
    p->EndDate = LongDateTimeText(start + span);
    p->interval = FormatIntervalText(h.interval);
    p->DataCount = QString::number(h.data.count);
    p->DataFileName = fileName;
    p->SettingFileName = h.settingsFileName;
    const std::shared_ptr<clsSign> sign = p->SignData();
    for (int i = 0; i < clsSign::kSlots; ++i) {
        const ztf::Signature& s = h.signatures[size_t(i)];
        sign->setSignLv(i, s.level);
        sign->setSignName(i, s.signer);
        if (s.time == 0)
            continue;
        const int64_t secs = secondsOf(s.time);
        QString date = !auditFile && h.layout == ztf::Layout::N3V
                           ? etc::FormatDatePattern(secs, QStringLiteral("YYYY/MM/DD")) + u' ' + timeOfDay(secs, true)
                           : GeneralDateText(secs);
        if (s.msec != 0)
            date += u'.' + QString::number(s.msec);
        sign->setSignDate(i, date);
    }
    p->InstrumentName = h.instrumentName;
    p->SerialNumber = h.serialNumber;
    p->MainCPUVersion = h.cpuVersion;
    return p;
}

} // namespace

std::shared_ptr<clsDataFileProperty> MakeFileProperty(const ztf::ZtfFile& file, const QString& fileName)
{
    return makeProperty(file, fileName, false);
}

std::shared_ptr<clsDataFileProperty> MakeAuditFileProperty(const ztf::ZtfFile& file, const QString& fileName)
{
    return makeProperty(file, fileName, true);
}

} // namespace recorder
