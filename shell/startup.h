#pragma once
// The steps of start-up that need no widgets, in the order MainSUB::Main runs them, and the
// writers of the second start's hand-off files.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "common/helpers.h" // ScrollTM::GetSpecialFolder

namespace MainSUB {

// Steps 1 and 2: empties the audit-file list and creates G.CommonObject, which creates the
// working folders. Returns the folders that could not be created.
QStringList CreateCommonObject();
// Step 3's test: true when another copy of the program runs for this user. The first start
// holds a lock file in the program's data folder until it ends; a lock left by a process that
// died is taken over.
bool IsPreviousInstance();
// After IsPreviousInstance answered true: why the lock could not be used when no running copy
// holds it (a folder of its name, no right, a damaged lock that cannot be removed); empty when
// another copy runs.
QString InstanceLockProblem();
// Removes the temporary files of settings writes that were cut off (WK/NAME.XXXXXX and the like
// in the working folders).
void RemoveInterruptedWrites();
// Removes the links made for file names that are not UTF-8 (`names/` of AppFolders(4)) that this
// start's own arguments do not use and no second start made or used in the last minute. Hand-off
// files name such a file by its bytes, never by its link: the hand-off's reader makes the link
// again. A link that a hand-off file of an earlier build names stays for the reader.
void RemoveOldNameLinks(const QStringList& ownArguments);
// Lets go of the lock: once the closing main window has written what it stores (a start from
// then on is a first start of its own), and for tests that start several times in one process.
void ReleaseInstanceLock();
// How long a second start waits for the hand-off files' lock (a copy that holds it reads or
// writes a few lines and lets go).
constexpr std::chrono::milliseconds kHandOffWait{5000};
// Step 3 of a second start: hands its file arguments to the running copy. Its hand-off is added
// after those the running copy has not taken yet (none is replaced, none waited for). Returns
// the files the running copy will not take: all of them when the hand-off files stay locked
// past `wait`, or when the copy has ended meanwhile (its lock is held by no living process; what
// this start added then goes again).
QStringList HandOffSecondStart(const QStringList& args, std::chrono::milliseconds wait = kHandOffWait);
// True while a living process holds the lock of the running copy (IsPreviousInstance): a copy
// that ends lets go of it once it has written what it keeps.
bool RunningCopyHoldsLock();
// The lock under which the hand-off files of `folder` (the data folder) are read, added to and
// removed: a second start adds its hand-off while the running copy takes the file. Held until
// destroyed; the system lets go of it when its process ends.
class HandOffLock {
public:
    // Tries until `wait` has passed (zero: once).
    HandOffLock(const QString& folder, std::chrono::milliseconds wait);
    ~HandOffLock();
    HandOffLock(const HandOffLock&) = delete;
    HandOffLock& operator=(const HandOffLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Why it is not held: the system's error number (EWOULDBLOCK: held elsewhere all the wait).
    int error() const { return error_; }
    // The lock file's name and why it cannot be had, for a message: what stands at its name (a
    // symbolic link, which is never followed, a folder, another kind of file) or the system's
    // reason. Empty when it is held or only held elsewhere.
    QString problem() const;
    const QString& path() const { return path_; }
    // What stands at the name when it is no file (the number of the text that says so), else 0.
    int standing() const { return standing_; }

private:
    QString path_;
    int fd_ = -1;
    int error_ = 0;
    int standing_ = 0; // what stands at the name when it is no file (a text number), else 0
};
// The hand-off lock's problem that turned the last second start's files away, in the language
// loaded when it is asked (empty: none).
QString HandOffLockProblem();
// Steps 4 to 6: fills G.AppFolders and creates the working folders. Returns the folders that
// could not be created.
QStringList SetAppFolders();
// Steps 8 to 10 and 12: help file, alarm levels, print defaults, empty audit tables.
void InitSharedState();
// The file arguments as the system gave them into names the program opens: a name that is not
// UTF-8 is reached through a link under the data folder's "names/" (platform/filenames.h).
QStringList ArgumentFileNames(const QList<QByteArray>& raw);
// Step 14: the file arguments into the open-file list or the audit-file list (the command line
// rebuilt from them and parsed, shell/commandline.h).
void TakeArguments(const QStringList& args);
// Step 16.
void FinishStartUp();

// One hand-off as the running copy takes it: the open-file list (data files or a view) or the
// audit-file list a second start named.
struct HandOff {
    bool audit = false;
    QStringList names;
    std::vector<int64_t> starts;
    std::vector<int16_t> startMsecs;
    int32_t count = 0;
    int16_t type = 0;
    int32_t interval = 0;
};
// The open-file list (names, starts, count, type, interval) as one hand-off.
HandOff TrendHandOffOfOpenFiles();
// A trend hand-off into the open-file list, all six members as they stand in it.
void GiveTrendHandOffToOpenFiles(const HandOff& h);

// Writes D_Click.ini from the open-file list into GetSpecialFolder(26) & "/TERVO-P/" (to a
// temporary name, then renamed), replacing what is there. False and an error text on failure.
bool WriteTrendHandOff(QString* error = nullptr);
// Writes AuditDoubleClick.ini from the audit-file list the same way.
bool WriteAuditHandOff(QString* error = nullptr);
// Reads AppFolders(4) & "D_Click.ini" into the open-file list: -1 when the whole file was read;
// 0 when it is missing or empty, its count is not positive, or on any error (a number that cannot
// be read, a name before the count, more names than the count). What was read stays.
int16_t ReadTrendHandOff();
// Reads AppFolders(4) & "AuditDoubleClick.ini" into the audit-file list: -1 at the end of the
// file, 0 when its count is not positive. A missing file or a bad line throws
// std::runtime_error (the caller traps it). Neither reader deletes the file.
int16_t ReadAuditHandOff();
// Every hand-off the trend (audit) hand-off file holds, in their order. A second start writes
// one; a closing copy writes back those it took and did not open, one after the other, each
// from its count line. A hand-off that cannot be read is left out (a trend one by the rules of
// ReadTrendHandOff, an audit one where ReadAuditHandOff throws); a missing file holds none. The
// open-file and audit-file lists stay as they were; nothing is deleted. A name written as bytes
// that are not UTF-8 (by a program that keeps names as bytes) is reached through a link, as such
// a name on the command line (ArgumentFileNames).
std::vector<HandOff> ReadTrendHandOffs();
std::vector<HandOff> ReadAuditHandOffs();
// The hand-offs a copy that is ending took and did not open, written back for the next copy:
// the trend ones into D_Click.ini, the audit ones into AuditDoubleClick.ini (AppFolders(4)),
// in front of a hand-off a second start wrote there since, which stays whole after them.
// Returns the hand-off files that could not be written, each with the system's reason and the
// files it was to keep.
struct KeepFailure {
    QString path, reason;
    QStringList files;
};
QList<KeepFailure> KeepHandOffs(const std::vector<HandOff>& handOffs);
// The hand-offs left in the data folder when this copy started (a copy that died or was ending
// never took them): read, their files deleted, and each name of a file this start opens itself
// (`ownFiles`; by any path to it: a link, a hard link, "..") left out, so that no file opens
// twice; a hand-off that names no file goes. When anything but a file stands at the hand-off
// lock's name (or the system refuses it), nothing is taken and `notTaken` gets what to tell the
// user: the lock's name and why, and the files kept (empty when none were).
std::vector<HandOff> TakeKeptHandOffs(const QStringList& ownFiles, QString* notTaken = nullptr);
// The hand-offs the trend (`audit` false) or audit hand-off file of AppFolders(4) holds, taken:
// read and the file removed under the hand-off lock, those that name no file left out. None when
// there is no file, or while the lock is held elsewhere (a second start adding its own).
std::vector<HandOff> TakeHandOffFile(bool audit);
// A file's name (its bytes) as the name line of a hand-off file holds it, and back. A name a
// line holds as it is stands there as it is. One that a line cannot hold (a line break) or whose
// edges a reader trims (blanks), or that starts with a double quote, stands between double
// quotes, with its line breaks, carriage returns and backslashes as \n, \r and \\. The program
// writes full names, which start with "/": no older file holds the quoted form by accident, and
// an older build that reads one names a file it cannot find instead of opening another.
QByteArray HandOffNameText(const QByteArray& name);
// The name a quoted text stands for; nullopt when the text is not one (a name as it is).
std::optional<QByteArray> HandOffNameFromText(const QByteArray& text);
// True when the hand-off names at least one file.
bool NamesAFile(const HandOff& h);

// The fixed-point value (ten-thousandths) of a decimal text in the user's locale; nullopt when
// it is no number or does not fit.
std::optional<int64_t> FixedPointFromText(const QString& text);

// The decimal text of a fixed-point start value held in ten-thousandths: up to four decimals,
// the user's decimal separator, no thousands separators.
QString FixedPointText(int64_t tenThousandths);

// The file-type code by extension: 0 ZTF, 1 VDB, 2 WJF, 4 T5W, 6 DND, 3 any other.
int16_t FileTypeByName(const QString& name);

} // namespace MainSUB
