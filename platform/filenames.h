#pragma once
// File names that reach the program as raw bytes (command line, drops) and are not UTF-8: the
// rest of the program names files by text, so such a file is reached through a link whose name
// is text. Not a file-name sanitiser: names that are UTF-8 pass unchanged.
#include "platform/codepage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// True when the bytes name a file through the program's text names as they are (they decode as
// UTF-8 and encode back to the same bytes).
bool IsTextFileName(const QByteArray& raw);

// The code page a name that is not UTF-8 is read in first: CP932 in a Japanese session, CP1252
// in any other (the program sets it with its language). Until it is set, the system's language
// decides.
void SetFileNameCodePage(CodePage first);
CodePage FileNameCodePage();

// The readable form of a file name that is not UTF-8: read in FileNameCodePage() when it reads
// so without a fault, else in the other of CP932 and CP1252; characters that still do not read
// become "_". Only the last part of the path is given.
QString ReadableFileName(const QByteArray& rawBaseName);
// Every text the name reads as, whichever session reads it: as UTF-8 when it is UTF-8, in CP932
// and in CP1252, each with the characters that do not read as "_" (so ReadableFileName of the
// name in either session is one of them).
QStringList FileNameReadings(const QByteArray& rawBaseName);

// A name the program can open for the file named by `raw`: the name itself when it is text
// without a line break; otherwise a link in its own folder under `linkRoot` (made on demand,
// owner only) named by ReadableFileName and pointing at the file. A relative `raw` counts from the current folder.
// When no link can be made, the name read with the faults replaced (opening it then fails and
// the caller names it).
QString OpenableFileName(const QByteArray& raw, const QString& linkRoot);

// OpenableFileName for each argument.
QStringList OpenableFileNames(const QList<QByteArray>& raw, const QString& linkRoot);

// The file (its bytes) that `name` leads to when it is a link OpenableFileName made under
// `linkRoot` (in this process or an earlier one, by this build or an older one, which kept such
// links in its hand-off files); empty for any other name.
QByteArray LinkedFileName(const QByteArray& name, const QString& linkRoot);

// The user's name of the file named by `raw` as text: each part of the path that is not UTF-8
// read as ReadableFileName reads it. For messages: opening it may fail.
QString ShownFileName(const QByteArray& raw);
// The bytes of the user's name of the file `name` stands for: where `name` is a link that
// OpenableFileName made or used in this process, the name of the file it leads to (links are
// removed once a minute has passed unused, the user's name stays); else the name's own bytes.
QByteArray FileNameBytes(const QString& name);
// The text with every link that OpenableFileName made or used in this process replaced by
// ShownFileName of the file it leads to: a message names the user's file, never the program's
// link.
QString WithUsersFileNames(const QString& text);

// Removes the links under `linkRoot` that OpenableFileName made and no one uses any more: every
// link folder except those of the names in `keep` and those made or used in the last
// `graceSeconds` (a second start may be handing one over right now). Only folders holding
// nothing but links go. Returns how many folders went.
int RemoveOldFileNameLinks(const QString& linkRoot, const QStringList& keep, int graceSeconds = 60);

// The raw bytes of a local file URL's path (percent codes undone byte by byte); empty when the
// URL is no local file.
QByteArray LocalFileBytes(const QByteArray& encodedUrl);

} // namespace platform
