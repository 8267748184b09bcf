/*
 * Turns file lists, clock ticks and screen scale into plain values for the caller to act on.
 * Nothing is remembered between calls, so each result depends on the arguments alone. Only the
 * first name of a list decides its kind, and the saved-view test goes before the extension.
 */
#include "shell/mainlogic.h"

#include "recorder/detect/viewfile.h"
#include "recorder/detect/filedetect.h"

#include <algorithm>
#include <cmath>

namespace frmMainLogic {
namespace {
QString lastThreeUpper(const QStringList& names)
{
    return names.isEmpty() ? QString() : etc::FileExtension3(names.at(0));
}
} // namespace

FirstCommand DecideFirstCommand(const QStringList& openNames, int openCount,
                                const QStringList& auditNames, int auditCount)
{
    FirstCommand c;
    // Audit files count only when no trend file is open; otherwise command stays 1.
    if (openCount == 0 && auditCount != 0) {
        if (lastThreeUpper(auditNames) == QLatin1String("ZTA"))
            c.pendingKind = QStringLiteral("ZTA");
        c.command = 3;
    } else if (openCount == 1) {
        const QString e = lastThreeUpper(openNames);
        if (recorder::IsSavedView(openNames.value(0)))
            c.pendingKind = openNames.value(0);
        else if (e == QLatin1String("DND"))
            c.pendingKind = QStringLiteral("DND");
        else
            c.pendingKind = QStringLiteral("ZTF");
    } else if (openCount > 1) {
        c.pendingKind = QStringLiteral("ZTF");
    }
    return c;
}

// Unlike DecideFirstCommand, this tells CSV apart and gives a DND file "ZTF".
QString PendingKindForHandOff(const QStringList& openNames, int openCount)
{
    if (openCount <= 0)
        return {};
    if (openCount > 1)
        return QStringLiteral("ZTF");
    if (recorder::IsSavedView(openNames.value(0)))
        return openNames.value(0);
    const QString e = lastThreeUpper(openNames);
    if (e == QLatin1String("CSV"))
        return QStringLiteral("CSV");
    return QStringLiteral("ZTF");
}

std::optional<QDate> FtpCollectionDue(const QDateTime& previousTick, const QDateTime& now, int hour, int minute,
                                      const QDate& lastRun)
{
    if (!QTime::isValid(hour, minute, 0) || !now.isValid())
        return std::nullopt;
    // Without an earlier tick, only a tick inside the minute itself is due.
    const QDateTime prev = previousTick.isValid() ? previousTick : now;
    // The days the ticks span (a late tick may cross midnight), latest first.
    for (QDate d = now.date(); d.isValid() && d >= prev.date(); d = d.addDays(-1)) {
        const QDateTime at(d, QTime(hour, minute));
        // With 23:59 set and ticks at 23:58:50 and 00:00:20, yesterday is returned. A previous
        // tick within the minute still passes, so only lastRun prevents a second run.
        if (d != lastRun && now >= at && prev < at.addSecs(60))
            return d;
    }
    return std::nullopt;
}

// The steps keep about 25 pixels: 375 / 15, 300 / 12 and 250 / 10.
int StatusBarHeightTwips(double t)
{
    if (t <= 8)
        return 170;
    if (t <= 11)
        return 250;
    if (t <= 13)
        return 300;
    return 375;
}

} // namespace frmMainLogic

namespace VersionText {
QString VersionLine(int major, int minor, int revision, QChar sep)
{
    return QStringLiteral("Ver P") + QString::number(major) + sep + QString::number(minor) + sep +
           QString::number(revision);
}
} // namespace VersionText
