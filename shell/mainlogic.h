#pragma once
// Decisions of the main window and its small windows that need no widgets.
#include "common/tiling.h"

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

namespace frmMainLogic {

// What the main window's first activation opens: command 1 (trend window 1) or 3 (audit
// group 1), and the pending kind handed to that window through frmMain.Label2.
struct FirstCommand {
    int command = 1;
    QString pendingKind;
};
// Entry i of a list is index i - 1, as in the open-file and audit-file lists.
FirstCommand DecideFirstCommand(const QStringList& openNames, int openCount,
                                const QStringList& auditNames, int auditCount);

// The pending kind of a trend window opened by a hand-off: "" with no file; with one file its
// path for a saved view, "CSV" for a CSV file, else "ZTF"; "ZTF" for several files.
QString PendingKindForHandOff(const QStringList& openNames, int openCount);


// The daily collection time: the day whose collection is due at this tick, when the tick is the
// first one at or after hour:minute on a day not collected yet (`previousTick` is the tick
// before; ticks that come late because the program was busy still count within the minute
// after). Nothing when the time is not a valid time of day.
std::optional<QDate> FtpCollectionDue(const QDateTime& previousTick, const QDateTime& now, int hour, int minute,
                                      const QDate& lastRun);

// Height of the logo status bar in twips for the screen's vertical twips per pixel.
int StatusBarHeightTwips(double twipsPerPixel);

} // namespace frmMainLogic

namespace VersionText {
// "Ver P" + major, separator, minor, separator, revision (the locale's decimal separator).
QString VersionLine(int major, int minor, int revision, QChar decimalSeparator);
} // namespace VersionText
