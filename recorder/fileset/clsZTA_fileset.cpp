// The file-set members of clsZTA: the audit-file chooser's per-file test and selection loop,
// on the data files' file-set code. Only the header prefix of a file is read.
#include "recorder/decoder/clsZTA.h"

#include "recorder/detect/filedetect.h"
#include "recorder/time/timebase.h"

#include <QFileInfo>

using recorder::FileListRows;

clsZTA::FileCheck clsZTA::CheckSelectedFile(const QString& path, const FileListRows& selected)
{
    try {
        if (const std::optional<FileCheck> refused = FirstChecks(path, selected))
            return *refused;
        // A file already chosen is not chosen twice (its events would be listed twice).
        for (int r = 1; r <= SelectedRowCount; ++r)
            if (selected.row(r).subItem(recorder::ColPath) == path)
                return {};
        if (!LoadHeaderPrefix(path, kSummaryHeaderBytes) || size() < size_t(kSummaryHeaderBytes))
            return {};
        RecordHeldFile(path);
        return {true, 0};
    } catch (...) {
        return {};
    }
}

int clsZTA::Select_FileSet(const FileListRows& files, const QString& folder, FileListRows& selected,
                           const MessageSink& warn)
{
    return recorder::fileset::SelectFiles(*this, files, folder, selected, warn);
}
