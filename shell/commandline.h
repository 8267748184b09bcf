#pragma once
// The program's command line: data files, one saved view or audit files to open at start-up
// (or to hand to the running copy).
#include <QString>
#include <QStringList>

namespace MainSUB {

// One command-line text from the program's arguments, as the desktop's open command gives it:
// names are made full (a second start runs in another folder than the copy it hands to) and,
// when any of them holds a blank, every name is put in double quotes so that each reaches the
// parse whole. Empty arguments are left out.
QString BuildCommandLine(const QStringList& args);

// Splits the command line into file names (quoted mode when it starts with a double quote,
// else blank mode), classifies them by extension and magic and fills the open-file list (data
// files of one kind, accepted by interval and start) or the audit-file list. Arguments that fail
// a test are left out of the lists and kept in the list of files not opened.
void ParseCommandLine(const QString& commandLine);

// The files that the parses since the last call left out (in the order given), and the list
// emptied. The caller names them to the user.
QStringList TakeNotOpenedFiles();
// The one message that names the files not opened (nothing when the list is empty): the
// heading, then each file on a line of its own with the reason it was not opened.
QString NotOpenedFilesText(const QStringList& files);
// The text number of the reason why `name` was not opened, read from the file as it is now:
// missing, a folder, no right, empty, a kind that opens alone or not from here, not a recorder
// file, else one that does not fit the files before it.
int NotOpenedReason(const QString& name);
// The program's arguments into the lists as ParseCommandLine(BuildCommandLine(args)) takes
// them; names that hold a double quote (which no quoted command line can carry) are taken whole.
void ParseArguments(const QStringList& args);

// The open-file list read from a hand-off file, checked again as the command line checks it:
// its names are parsed anew (existing files, extension, magic, interval and start from the files
// themselves), so nothing but the names is taken from the file. An audit file opens by its own
// hand-off only (the audit-file list stays as it was); the names after it are not opened. An
// empty result leaves OpenFileCount at 0.
void RecheckOpenFileList();

} // namespace MainSUB
