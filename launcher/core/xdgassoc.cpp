/*
 * Finds the desktop entry that opens a given type of file, following the freedesktop association
 * files. Qt's MIME database names the type, candidatesFor collects entry ids for it in order of
 * preference, findEntryFile looks for each id in the application folders, and readEntry takes the
 * commands out of the first one found. The environment and the files are read afresh on each
 * lookup, so nothing is cached here. When no entry is found, the result is a default-constructed
 * DesktopEntryInfo.
 */
#include "launcher/core/xdgassoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>
#include <QTextStream>

namespace kobrite {

namespace {

QStringList envDirs(const char* var, const QString& fallback)
{
    // A variable that is set but empty counts as unset.
    const QString v = qEnvironmentVariable(var);
    return (v.isEmpty() ? fallback : v).split(u':', Qt::SkipEmptyParts);
}

QString dataHome()
{
    const QString v = qEnvironmentVariable("XDG_DATA_HOME");
    return v.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : v;
}

QString configHome()
{
    const QString v = qEnvironmentVariable("XDG_CONFIG_HOME");
    return v.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : v;
}

QStringList applicationDirs()
{
    // The user's folder comes first, so in findEntryFile a user's entry hides a system one with
    // the same id.
    QStringList dirs{dataHome() + QStringLiteral("/applications")};
    for (const QString& d : envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        dirs << d + QStringLiteral("/applications");
    return dirs;
}

// Reads the entries of one [group] of a desktop-style key file, in file order.
QList<QPair<QString, QString>> readGroup(const QString& file, const QString& group)
{
    QList<QPair<QString, QString>> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    bool in = false;
    QTextStream ts(&f);
    int lines = 0;
    // The line limit bounds the time spent on a huge or endless file; entries gathered up to then
    // are still returned.
    while (!ts.atEnd() && ++lines < 200000) {
        const QString line = ts.readLine().trimmed();
        // Any header line switches the state, so another group ends this one, and a second header
        // of the same name resumes it, adding to the same list.
        if (line.startsWith(u'[')) {
            in = line == u'[' + group + u']';
            continue;
        }
        if (!in || line.startsWith(u'#'))
            continue;
        // Only the first "=" splits the line, so "Exec=env A=1 app" keeps "env A=1 app" whole. A
        // line with nothing before the sign is dropped.
        const int eq = line.indexOf(u'=');
        if (eq > 0)
            out.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return out;
}

QString findEntryFile(const QString& id)
{
    for (const QString& d : applicationDirs()) {
        const QString p = d + u'/' + id;
        if (QFileInfo(p).isFile())
            return p;
    }
    return QString();
}

DesktopEntryInfo readEntry(const QString& id, const QString& path)
{
    DesktopEntryInfo info;
    info.id = id;
    info.path = path;
    QString exec, actions;
    for (const auto& [k, v] : readGroup(path, QStringLiteral("Desktop Entry"))) {
        if (k == u"Exec" && exec.isEmpty())
            exec = v;
        else if (k == u"Actions" && actions.isEmpty())
            actions = v;
    }
    // The main command is always the first action, named "open", even when the entry has no Exec
    // line and the command is empty.
    info.actions.append({QStringLiteral("open"), exec});
    for (const QString& a : actions.split(u';', Qt::SkipEmptyParts)) {
        QString aexec;
        // Each name listed in Actions has its own group: "new-window" is read from [Desktop Action
        // new-window]. An action without a command is still listed, with an empty one.
        for (const auto& [k, v] : readGroup(path, QStringLiteral("Desktop Action ") + a))
            if (k == u"Exec") {
                aexec = v;
                break;
            }
        info.actions.append({a, aexec});
    }
    return info;
}

// The order of the result is the order of preference. Ids may repeat, which costs the caller only
// another lookup, since it stops at the first id that has a file.
QStringList candidatesFor(const QString& mime)
{
    QStringList out;
    // mimeapps.list: user's first, then the system's.
    QStringList lists{configHome() + QStringLiteral("/mimeapps.list")};
    for (const QString& d : envDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg")))
        lists << d + QStringLiteral("/mimeapps.list");
    lists << dataHome() + QStringLiteral("/applications/mimeapps.list");
    for (const QString& d : envDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        lists << d + QStringLiteral("/applications/mimeapps.list");
    // Every mimeapps.list is read before the caches, so a chosen default outranks an application
    // that merely declares the type. A value "a.desktop;b.desktop;" adds a.desktop, then
    // b.desktop.
    for (const QString& l : lists)
        for (const auto& [k, v] : readGroup(l, QStringLiteral("Default Applications")))
            if (k == mime)
                out << v.split(u';', Qt::SkipEmptyParts);
    for (const QString& d : applicationDirs())
        for (const auto& [k, v] : readGroup(d + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache")))
            if (k == mime)
                out << v.split(u';', Qt::SkipEmptyParts);
    return out;
}

} // namespace

QString MimeTypeForExtension(const QString& ext)
{
    QMimeDatabase db;
    // The extension must bring its dot: ".txt" is looked up as "x.txt". Matching by extension
    // alone means the made-up file need not exist.
    const QMimeType t = db.mimeTypeForFile(QStringLiteral("x") + ext, QMimeDatabase::MatchExtension);
    // The database answers with its default type, application/octet-stream, when it knows nothing
    // better; that counts as no answer.
    if (!t.isValid() || t.isDefault())
        return QString();
    return t.name();
}

DesktopEntryInfo DefaultApplicationFor(const QString& mimeType)
{
    if (mimeType.isEmpty())
        return {};
    QMimeDatabase db;
    QStringList types{mimeType};
    const QMimeType t = db.mimeTypeForName(mimeType);
    // Aliases and parent types widen the search, so C source can fall back to an editor registered
    // for text/plain. They follow the type itself, whose own candidates are all tried first. A
    // name unknown to the database is still searched as given.
    if (t.isValid())
        types << t.aliases() << t.allAncestors();
    for (const QString& m : types)
        for (const QString& id : candidatesFor(m)) {
            // An id can outlive its application; one without an entry file is passed over and the
            // next is tried.
            const QString path = findEntryFile(id);
            if (!path.isEmpty())
                return readEntry(id, path);
        }
    return {};
}

DesktopEntryInfo DefaultApplicationForFile(const QString& path)
{
    QMimeDatabase db;
    // Given the real path, the database may also look at the content, so a file without an
    // extension can still be recognised.
    const QMimeType t = db.mimeTypeForFile(path);
    if (!t.isValid() || t.isDefault())
        return {};
    return DefaultApplicationFor(t.name());
}

} // namespace kobrite
