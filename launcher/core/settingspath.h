#pragma once
// Where the launcher's settings file is and how paths written in it are found: the file choice
// from the command line, the settings folder as current directory, and the reading of paths
// written on Windows ("\" separators, letter case that may not match the medium).
#include <QString>
#include <QStringList>

namespace kobrite {

// The first argument joined to the program folder (an absolute one used as it is); without one,
// the program's own path with its extension replaced by ".dat", letter case kept.
QString ChooseSettingsFile(const QString& programPath, const QStringList& arguments);

// The program's own path with the extension ".html": the help page beside the program.
QString HelpPagePath(const QString& programPath);

// Makes the settings file's folder the current directory.
void SetSettingsFolderCurrent(const QString& settingsFile);
QString SettingsFolder(const QString& settingsFile);

// A path from the settings file as a path on this system: "\" read as "/", a relative path taken
// from the settings folder, and when it does not exist as written, each part matched without
// regard to letter case. Returns the best path (the written one when nothing matches).
QString ResolveLauncherPath(const QString& settingsFolder, const QString& written);

// The movie file of MoviePath as ResolveLauncherPath reads it: a relative path from the settings
// file's folder (where the browse button makes it relative), else from the program's folder
// (where a path written by hand names it). Returns the settings folder's reading when neither
// holds the file.
QString ResolveMoviePath(const QString& settingsFolder, const QString& programFolder, const QString& written);

} // namespace kobrite
