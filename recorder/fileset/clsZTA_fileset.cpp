// The file-set members of clsZTA: the audit-file chooser's per-file test and selection loop,
// on the data files' file-set code. Only the header prefix of a file is read.
#include "recorder/decoder/clsZTA.h"

#include "recorder/detect/filedetect.h"
#include "recorder/time/timebase.h"

#include <QFileInfo>

using recorder::FileListRows;

namespace {
bool isZtaName(const QString& fileName) { return etc::FileExtension3(fileName) == u"ZTA"; }
} // namespace

clsZTA::FileCheck clsZTA::CheckSelectedFile(const QString& path, const FileListRows& selected)
{
    try {
        SelectedRowCount = selected.rowCount();
        if (!QFileInfo(path).isFile())
            return {};
        if (!FileHeadCheck(path, 0))
            return {false, 553};
        // A file already chosen is not chosen twice (its events would be listed twice).
        for (int r = 1; r <= SelectedRowCount; ++r)
            if (selected.row(r).subItem(recorder::ColPath) == path)
                return {};
        if (!LoadHeaderPrefix(path, kSummaryHeaderBytes) || size() < size_t(kSummaryHeaderBytes))
            return {};
        int64_t start = 0;
        int16_t startMsec = 0;
        int32_t interval = 0, recordCount = 0;
        SelectFileSetGet(path, start, startMsec, interval, recordCount);
        SetFileInfo(SelectedRowCount + 1);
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

void clsZTA::SelectFileSetGet(const QString& fileName, int64_t& start, int16_t& startMsec, int32_t& interval,
                              int32_t& recordCount) const
{
    if (isZtaName(fileName))
        recorder::fileset::ReadHeaderSummary(*this, start, startMsec, interval, recordCount);
}

void clsZTA::SelectFileSetGetStr(int32_t index, const QString& fileName)
{
    if (isZtaName(fileName))
        RecordTimeText(index, fileName);
}

void clsZTA::SetFileInfo(int32_t index) { RecordFileInfo(index, *this); }

void clsZTA::SelectFileSetNippo(int32_t, const QString& fileName, int64_t start, int32_t interval, int16_t startMsec,
                                FileListRows& selected) const
{
    selected.appendRow(recorder::fileset::SelectedRow(fileName, start, interval, startMsec));
}
