/*
 * Turns a CsvPlan into the bytes of a recorder-style CSV file: a header line, one line per record
 * and, if asked for, a marker section after an empty line. The setters return the plan so that
 * calls can be chained; buildCsv renders it in memory and writeCsv puts the result on disk. Times
 * are seconds counted from 2000-01-01 in UTC, both when a plan is set and when it is printed.
 * Without a value callback the samples come from a fixed sine.
 */
#include "tests/gen/csvgen.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace gen {

namespace {

QString two(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// The comma between date and time makes them two columns. Negative tenths leave the fraction out:
// 86400 with -1 gives 2000/01/02,00:00:00. UTC keeps daylight saving from shifting any label.
QString moment(etc::RecorderSeconds s, int tenths)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime t = base.addSecs(s);
    QString out = QStringLiteral("%1/%2/%3,%4:%5:%6")
                      .arg(t.date().year(), 4, 10, QLatin1Char('0'))
                      .arg(two(t.date().month()), two(t.date().day()), two(t.time().hour()), two(t.time().minute()),
                           two(t.time().second()));
    if (tenths >= 0)
        out += u'.' + QString::number(tenths);
    return out;
}

} // namespace

QString CsvPlan::kindWord(int kind)
{
    static const char* words[] = {"H", "L", "dH", "dL", "E"};
    // Kinds count from 1, so 3 gives dH; a kind outside 1 to 5 gives an empty text.
    return kind >= 1 && kind <= 5 ? QString::fromLatin1(words[kind - 1]) : QString();
}

CsvPlan& CsvPlan::setChannels(int n, const QString& unit)
{
    // Earlier channels are dropped, and both lists are refilled together so that they stay equally
    // long.
    tags.clear();
    units.clear();
    for (int c = 1; c <= n; ++c) {
        tags << QStringLiteral("CH%1").arg(c);
        units << unit;
    }
    return *this;
}

CsvPlan& CsvPlan::setStart(int y, int mo, int d, int h, int mi, int s, int tenths)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    // Must use the same base as moment(), which turns the seconds back into a date.
    start = base.secsTo(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC));
    startTenths = tenths;
    return *this;
}

QString csvMoment(const CsvPlan& p, int32_t r)
{
    // Worked in 64-bit milliseconds so that long files don't overflow. With startTenths 5, an
    // interval of 250 and record 3, 500 + 750 = 1250 ms, which prints as one second later and .2,
    // the rest cut off. Negative startTenths count as 0 here and suppress the fraction.
    const int64_t ms = int64_t(std::max(p.startTenths, 0)) * 100 + int64_t(r) * p.intervalMs;
    const int64_t secs = ms / 1000;
    const int tenths = int(ms % 1000 / 100);
    return moment(p.start + secs, p.startTenths >= 0 ? tenths : -1);
}

QString csvSine(int32_t r, int32_t c, int decimals)
{
    // Stays between 10 and 90; the channel term shifts the phase so that neighbouring columns
    // differ.
    const double v = 50.0 + 40.0 * std::sin(r * 0.01 + c * 0.07);
    return QString::number(v, 'f', decimals);
}

QByteArray buildCsv(const CsvPlan& p)
{
    auto enc = [&](const QString& t) { return QByteArray::fromStdString(platform::encode(t, p.codePage)); };
    QByteArray out;
    const int n = int(p.tags.size());
    // Header.
    QStringList head;
    // An untagged file keeps two empty cells here, so the names still line up with the date and
    // time columns.
    head << (p.tagged ? QStringLiteral("Date") : QString()) << (p.tagged ? QStringLiteral("Time") : QString());
    for (int c = 0; c < n; ++c)
        head << (p.tagged ? p.tags[c] + QStringLiteral(" [") + p.units.value(c) + u']' : u' ' + p.tags[c] + u' ');
    // Alarm columns follow all the value columns. The record loop tests the same condition, which
    // keeps header and data equally wide.
    if (p.tagged && p.alarmColumns)
        for (int c = 0; c < n; ++c)
            head << p.tags[c] + QStringLiteral(" AL");
    out += enc(head.join(u',')) + p.eol;
    // Data.
    for (int32_t r = 0; r < p.records; ++r) {
        QString line = csvMoment(p, r);
        for (int c = 0; c < n; ++c)
            line += u',' + (p.valueFn ? p.valueFn(r, c) : csvSine(r, c, 1));
        if (p.tagged && p.alarmColumns)
            for (int c = 0; c < n; ++c)
                line += u',' + (p.alarmFn ? p.alarmFn(r, c) : QString());
        out += enc(line) + p.eol;
    }
    if (p.markerSection) {
        out += p.eol;
        out += "Marker" + p.eol;
        out += enc(QStringLiteral("Date,Time,Text")) + p.eol;
        // Markers go out in the order of the plan, not sorted by time.
        for (const CsvMarkerPlan& m : p.markers)
            out += enc(moment(m.time, m.tenths) + u',' + m.text) + p.eol;
    }
    return out;
}

bool writeCsv(const QString& path, const CsvPlan& p)
{
    // QSaveFile replaces the target only on commit, so an early return leaves an existing file as
    // it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = buildCsv(p);
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

} // namespace gen
