#pragma once
// Automation dates: days since 1899-12-30 00:00:00 as a double, the time of day as the fraction.
#include <QDateTime>
#include <cstdint>

namespace platform {

// Whole days between 1899-12-30 and 1970-01-01.
constexpr double kOaUnixEpochDays = 25569.0;

// Local wall-clock date and time to an automation date (no time-zone shift: these are the
// recorder's local times, carried as calendar values).
double toOaDate(const QDateTime& dt);
QDateTime fromOaDate(double oa);
// Calendar fields to an automation date; month 1-12, day 1-31. Returns false for an invalid date.
bool oaFromParts(int y, int mo, int d, int h, int mi, int s, double& out, int ms = 0);
// Splits an automation date into calendar fields, rounded to the millisecond.
void oaToParts(double oa, int& y, int& mo, int& d, int& h, int& mi, int& s, int& ms);
// Days since 1899-12-30 of a civil date (proleptic Gregorian).
int64_t oaDayNumber(int y, int mo, int d);

} // namespace platform
