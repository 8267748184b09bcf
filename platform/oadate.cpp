#include "platform/oadate.h"

#include <cmath>

namespace platform {

int64_t oaDayNumber(int y, int mo, int d)
{
    // Days from civil (Howard Hinnant's algorithm), shifted to the 1899-12-30 epoch.
    y -= mo <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569;
}

bool oaFromParts(int y, int mo, int d, int h, int mi, int s, double& out, int ms)
{
    if (!QDate::isValid(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    const double frac = ((h * 3600.0 + mi * 60.0 + s) * 1000.0 + ms) / 86400000.0;
    const double day = double(oaDayNumber(y, mo, d));
    // Before the epoch the fraction counts away from zero, as automation dates do.
    out = day >= 0 ? day + frac : day - frac;
    return true;
}

void oaToParts(double oa, int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms)
{
    double day = std::trunc(oa);
    double frac = std::fabs(oa - day);
    int64_t msOfDay = std::llround(frac * 86400000.0);
    if (msOfDay >= 86400000) {
        msOfDay -= 86400000;
        day += oa >= 0 ? 1 : -1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(int64_t(day));
    y = date.year();
    mo = date.month();
    d = date.day();
    h = int(msOfDay / 3600000);
    mi = int(msOfDay / 60000 % 60);
    s = int(msOfDay / 1000 % 60);
    ms = int(msOfDay % 1000);
}

double toOaDate(const QDateTime& dt)
{
    double out = 0;
    const QDate d = dt.date();
    const QTime t = dt.time();
    oaFromParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), out, t.msec());
    return out;
}

QDateTime fromOaDate(double oa)
{
    int y, mo, d, h, mi, s, ms;
    oaToParts(oa, y, mo, d, h, mi, s, ms);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace platform
