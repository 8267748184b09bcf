/*
 * Turns the command line and paths spelled the Windows way into paths on this system. The first
 * argument, or failing that the program's own name, gives the settings file, and that file's
 * folder is the base for the relative paths written in it. ResolveLauncherPath does the lookup on
 * disk, and ResolveMoviePath runs it from a second folder when the first holds no such file. The
 * functions keep no state, but SetSettingsFolderCurrent changes the current directory of the whole
 * process.
 */
#include "launcher/core/settingspath.h"

#include <QDir>
#include <QFileInfo>

namespace kobrite {

QString ChooseSettingsFile(const QString& programPath, const QStringList& arguments)
{
    const QFileInfo prog(programPath);
    if (!arguments.isEmpty() && !arguments.first().isEmpty()) {
        const QString arg = arguments.first();
        if (QDir::isAbsolutePath(arg))
            return QDir::cleanPath(arg);
        return QDir::cleanPath(prog.absolutePath() + u'/' + arg);
    }
    // Only the last suffix is dropped: "/opt/show.v2.exe" gives "/opt/show.v2.dat". An empty first
    // argument ends up here too.
    return prog.absolutePath() + u'/' + prog.completeBaseName() + QStringLiteral(".dat");
}

QString HelpPagePath(const QString& programPath)
{
    const QFileInfo prog(programPath);
    return prog.absolutePath() + u'/' + prog.completeBaseName() + QStringLiteral(".html");
}

QString SettingsFolder(const QString& settingsFile)
{
    return QFileInfo(settingsFile).absolutePath();
}

void SetSettingsFolderCurrent(const QString& settingsFile)
{
    QDir::setCurrent(SettingsFolder(settingsFile));
}

QString ResolveLauncherPath(const QString& settingsFolder, const QString& written)
{
    if (written.isEmpty())
        return written;
    QString p = written;
    p.replace(u'\\', u'/');
    const QString full = QDir::cleanPath(QDir::isAbsolutePath(p) ? p : settingsFolder + u'/' + p);
    if (QFileInfo::exists(full))
        return full;
    // Media made on Windows may spell a name in another case than the disc holds it.
    const QStringList parts = full.split(u'/', Qt::SkipEmptyParts);
    // Without a leading slash the walk starts from an empty string, so the first part must be
    // added without a separator.
    QString at = full.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString direct = at + (at.isEmpty() || at.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
        if (QFileInfo::exists(direct)) {
            at = direct;
            continue;
        }
        // Reached only for a part that does not exist as spelled. For "/m/DATA/a.txt" on a disc
        // holding "data", the listing of "/m" yields "data" and the walk goes on from "/m/data".
        // Of two names differing only in case, the first listed wins.
        const QStringList entries = QDir(at.isEmpty() ? QStringLiteral(".") : at)
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        // One part without a match abandons the walk, so the caller gets the path as written and
        // not a half-corrected one.
        if (match.isEmpty())
            return full;
        at = at + (at.isEmpty() || at.endsWith(u'/') ? QString() : QStringLiteral("/")) + match;
    }
    return at;
}

QString ResolveMoviePath(const QString& settingsFolder, const QString& programFolder, const QString& written)
{
    const QString fromSettings = ResolveLauncherPath(settingsFolder, written);
    if (fromSettings.isEmpty() || QFileInfo::exists(fromSettings))
        return fromSettings;
    QString p = written;
    p.replace(u'\\', u'/');
    // An absolute path does not depend on the base folder, so a second lookup would find nothing
    // new.
    if (QDir::isAbsolutePath(p))
        return fromSettings;
    const QString fromProgram = ResolveLauncherPath(programFolder, written);
    return QFileInfo::exists(fromProgram) ? fromProgram : fromSettings;
}

} // namespace kobrite
