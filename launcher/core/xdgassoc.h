#pragma once
// Which desktop program opens a file, read from the desktop's MIME database and desktop entries
// (mimeapps.list, mimeinfo.cache and the .desktop files under the XDG folders). Only reads.
#include <QList>
#include <QString>

namespace kobrite {

struct DesktopAction {
    QString name; // "open" for the entry itself, else the action's id
    QString exec; // its command line
};

struct DesktopEntryInfo {
    QString id;   // e.g. "org.gnome.TextEditor.desktop"
    QString path; // the file read
    QList<DesktopAction> actions; // "open" first, then the entry's Actions
};

// The MIME type named by a file name's extension ("x" + ext); empty when no type is known.
QString MimeTypeForExtension(const QString& ext);
// The default application's desktop entry for a MIME type, or an empty id.
DesktopEntryInfo DefaultApplicationFor(const QString& mimeType);
DesktopEntryInfo DefaultApplicationForFile(const QString& path);

} // namespace kobrite
