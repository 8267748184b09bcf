#pragma once
// The steps of start-up that need no widgets, in the order MainSUB::Main runs them, and the
// writers of the second start's hand-off files.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace ScrollTM {
// The path of a shell special folder without a trailing "/". 26, the user's application-data
// folder, is Qt's generic data location (XDG_DATA_HOME); any other number gives "".
QString GetSpecialFolder(int32_t csidl);
} // namespace ScrollTM

namespace MainSUB {

// Steps 1 and 2: empties the audit-file list and creates G.CommonObject, which creates the
// working folders. Returns the folders that could not be created.
QStringList CreateCommonObject();
// Step 3's test: true when another copy of the program runs for this user. The first start
// holds a lock file in the program's data folder until it ends; a lock left by a process that
// died is taken over.
bool IsPreviousInstance();
// Lets go of the lock (for tests that start several times in one process).
void ReleaseInstanceLock();
// Step 3 of a second start: hands its file arguments to the running copy (write errors are
// ignored: the second start ends anyway).
void HandOffSecondStart(const QStringList& args);
// Steps 4 to 6: fills G.AppFolders and creates the working folders. Returns the folders that
// could not be created.
QStringList SetAppFolders();
// Steps 8 to 10 and 12: help file, alarm levels, print defaults, empty audit tables.
void InitSharedState();
// Step 13: deletes hand-off files that no running copy took; errors are ignored.
void DeleteStaleHandOffs();
// Step 14 (least form): existing file arguments into the open-file list or the audit-file list.
// A ".ZTA" file goes to the audit list, a ".VDB" saved view stands alone, data files must share
// the first file's type; starts and intervals stay 0 until the files are summarised.
void TakeArguments(const QStringList& args);
// Step 16.
void FinishStartUp();

// Writes D_Click.ini from the open-file list into GetSpecialFolder(26) & "/TERVO-P/" (to a
// temporary name, then renamed). False and an error text on failure.
bool WriteTrendHandOff(QString* error = nullptr);
// Writes AuditDoubleClick.ini from the audit-file list the same way.
bool WriteAuditHandOff(QString* error = nullptr);
// The decimal text of a fixed-point start value held in ten-thousandths: up to four decimals,
// the user's decimal separator, no thousands separators.
QString FixedPointText(int64_t tenThousandths);

// The file-type code by extension: 0 ZTF, 1 VDB, 2 WJF, 4 T5W, 6 DND, 3 any other.
int16_t FileTypeByName(const QString& name);

} // namespace MainSUB
