#pragma once
// Helpers for the program's small text settings files: UTF-8, lines ended by CR LF (LF alone
// is read too), written whole to a temporary name and renamed.
#include <QString>
#include <QStringList>
#include <optional>

namespace settingsio {

// Creates the file empty when it is missing (the readers' "create-if-missing" open).
void TouchFile(const QString& path);
// The lines of a file; nullopt when it cannot be read. A last terminator adds no empty line.
std::optional<QStringList> ReadLines(const QString& path);
// Writes the lines, each ended by CR LF, atomically.
bool WriteLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// Removes blanks (spaces) at both ends, as the settings readers do.
QString TrimBlanks(const QString& s);
// Reads a whole number the way the settings files hold it (decimal, optional sign, blanks
// around); a fraction rounds half to even. False for anything else or outside 32 bits.
bool ParseLong(const QString& text, int& out);

} // namespace settingsio
