// The file-set members of clsZTA: the audit-file chooser's per-file test and selection loop,
// on the data files' file-set code. Only the header prefix of a file is read.
#include "recorder/decoder/clsZTA.h"

#include "recorder/detect/filedetect.h"
#include "recorder/time/timebase.h"

#include <QFileInfo>

using recorder::FileListRow;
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
    SourceFileList = &files;
    QString dir = folder;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    int n = 1;
    for (int i = 1; i <= files.rowCount(); ++i) {
        const FileListRow item = files.row(i);
        if (!item.selected)
            continue;
        const QString path = dir + item.text;
        const FileCheck check = CheckSelectedFile(path, selected);
        if (!check.accepted) {
            if (check.message && warn)
                warn(check.message);
            continue;
        }
        try {
            int64_t start = 0;
            int16_t startMsec = 0;
            int32_t interval = 0, recordCount = 0;
            SelectFileSetGet(path, start, startMsec, interval, recordCount);
            SelectFileSetGetStr(n, path);
            SelectFileSetNippo(n, path, start, interval, startMsec, selected);
            ++n;
        } catch (const recorder::ReadError&) {
            // The file vanished after its test: it gets no row, the others still do.
        }
    }
    return n - 1;
}

void clsZTA::SelectFileSetGet(const QString& fileName, int64_t& start, int16_t& startMsec, int32_t& interval,
                              int32_t& recordCount) const
{
    if (isZtaName(fileName))
        recorder::fileset::ReadHeaderSummary(*this, start, startMsec, interval, recordCount);
}

void clsZTA::SelectFileSetGetStr(int32_t index, const QString& fileName)
{
    if (!isZtaName(fileName))
        return;
    if (index < 0)
        throw std::out_of_range("file entry below 0");
    const QString text = recorder::fileset::FileTimeText(fileName);
    FileTimeTexts.resize(size_t(index) + 1);
    FileTimeTexts[size_t(index)] = text;
}

void clsZTA::SetFileInfo(int32_t index)
{
    if (index < 0)
        throw std::out_of_range("file entry below 0");
    FileStartTimes.resize(size_t(index) + 1);
    FileRecordCounts.resize(size_t(index) + 1);
    FileIntervals.resize(size_t(index) + 1);
    FileStartTimes[size_t(index)] = getByteTime(32, 4);
    FileRecordCounts[size_t(index)] = getByteLong(20, 4);
    FileIntervals[size_t(index)] = getByteLong(40, 4);
}

void clsZTA::SelectFileSetNippo(int32_t, const QString& fileName, int64_t start, int32_t interval, int16_t startMsec,
                                FileListRows& selected) const
{
    selected.appendRow(recorder::fileset::SelectedRow(fileName, start, interval, startMsec));
}
