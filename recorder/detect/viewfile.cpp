/*
 * Decides whether a path is a saved view, cheapest test first: the name, then the four leading
 * bytes, then the archive's member list.
 */
#include "recorder/detect/viewfile.h"

#include "platform/files.h"
#include "platform/zip/ziparchive.h"
#include "recorder/detect/filedetect.h"

#include <QByteArray>
#include <QFile>
#include <optional>
#include <vector>

namespace recorder {

bool HasViewName(const QString& path) { return etc::FileExtension3(path) == QLatin1String("VDB"); }

bool IsSavedView(const QString& path)
{
    if (HasViewName(path))
        return true;
    // A ZIP file starts with a member's header; anything else is not read further.
    {
        // The inner block closes f before the same path goes to MemberNames.
        QFile f;
        if (!platform::openRegularFile(f, path) || f.read(4) != QByteArrayLiteral("PK\x03\x04"))
            return false;
    }
    // An archive that yields no member list counts as no view, not as an error.
    const std::optional<std::vector<QString>> names = platform::zip::MemberNames(path);
    if (!names)
        return false;
    const QString record = QString::fromLatin1(kViewRecordMember);
    for (const QString& n : *names)
        if (n.compare(record, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace recorder
