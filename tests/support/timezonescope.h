#pragma once
// The machine's time zone for one scope: TZ set and read again by the C library, then put back
// as it was, for the tests that keep recorder times apart from the machine's clock changes.
#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testsupport {

struct TimeZoneScope {
    explicit TimeZoneScope(const char* zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool had_;
    QByteArray old_;
};

} // namespace testsupport
