#pragma once
// Decisions of the main window and its small windows that need no widgets.
#include <QString>
#include <QStringList>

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

// Height of the logo status bar in twips for the screen's vertical twips per pixel.
int StatusBarHeightTwips(double twipsPerPixel);

} // namespace frmMainLogic

namespace VersionText {
// "Ver P" + major, separator, minor, separator, revision (the locale's decimal separator).
QString VersionLine(int major, int minor, int revision, QChar decimalSeparator);
} // namespace VersionText
