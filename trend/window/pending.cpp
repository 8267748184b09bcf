/*
 * Chooses a loader from the pending kind and the file count, and opens a file just to tell masked
 * from unmasked when a single "ZTF" file is pending.
 */
#include "trend/window/pending.h"

#include <QFile>

namespace ScrollTM {

bool IsMaskedRecorderFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than three bytes yields a shorter array, which matches neither magic.
    const QByteArray magic = f.read(3);
    return magic == "N2V" || magic == "N3V";
}

PendingRoute DecidePendingRoute(const QString& kind, const QStringList& names, int count)
{
    if (kind.isEmpty() || kind == QLatin1String("ZTA"))
        return PendingRoute::None;
    if (kind == QLatin1String("CSV"))
        return count >= 1 || !names.isEmpty() ? PendingRoute::Csv : PendingRoute::None;
    if (kind == QLatin1String("DND"))
        return count >= 1 ? PendingRoute::Dnd : PendingRoute::None;
    if (kind != QLatin1String("ZTF"))
        return PendingRoute::SavedView; // the caption is the view's path
    if (count > 1)
        return PendingRoute::OpenDialog;
    // An empty name list gives an empty path here, which cannot be opened and so leads to Binary.
    if (count == 1)
        return IsMaskedRecorderFile(names.value(0)) ? PendingRoute::Ztf : PendingRoute::Binary;
    return PendingRoute::None;
}

} // namespace ScrollTM
