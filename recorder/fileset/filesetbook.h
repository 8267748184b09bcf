#pragma once
// What the data and audit readers keep of the files a user chooses for a file set (start, record
// count, interval and last-modified text per file entry), and the selection loop both run.
#include "recorder/fileset/filelistrows.h"
#include "recorder/recorderenv.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace recorder {
class RecorderImage;
}

namespace recorder::fileset {

// Per-file bookkeeping, entry 0 unused.
struct FileSetBook {
    const FileListRows* SourceFileList = nullptr;
    int32_t SelectedRowCount = 0;
    std::vector<double> FileStartTimes;
    std::vector<int32_t> FileRecordCounts;
    std::vector<int32_t> FileIntervals; // tenths of a second, as stored
    std::vector<QString> FileTimeTexts;

    QString getStartTimeStr(int32_t index) const { return FileTimeTexts.at(size_t(index)); }
    double getFileTime(int32_t index) const { return FileStartTimes.at(size_t(index)); }
    int32_t getFileDataCount(int32_t index) const { return FileRecordCounts.at(size_t(index)); }
    int32_t getFileInterval(int32_t index) const { return FileIntervals.at(size_t(index)); }

    // Entry `index` takes the start, record count and interval of the held header `image`.
    // Throws std::out_of_range below 0.
    void RecordFileInfo(int32_t index, const RecorderImage& image);
    // Entry `index` takes the file's last-modified date-time text (FileTimeText). Throws
    // std::out_of_range below 0, ReadError for a missing file.
    void RecordTimeText(int32_t index, const QString& fileName);
};

// The selection loop of both readers: every marked row of `files` (names in `folder`) that
// reader.CheckSelectedFile accepts is read (SelectFileSetGet, SelectFileSetGetStr) and appended
// to `selected` (SelectFileSetNippo), in list order; a refusal's message goes to `warn`, and a
// file that vanishes after its test gets no row. Returns the rows added.
template <class Reader>
int SelectFiles(Reader& reader, const FileListRows& files, const QString& folder, FileListRows& selected,
                const std::function<void(int messageNo)>& warn)
{
    reader.SourceFileList = &files;
    QString dir = folder;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    int n = 1;
    for (int i = 1; i <= files.rowCount(); ++i) {
        const FileListRow item = files.row(i);
        if (!item.selected)
            continue;
        const QString path = dir + item.text;
        const auto check = reader.CheckSelectedFile(path, selected);
        if (!check.accepted) {
            if (check.message && warn)
                warn(check.message);
            continue;
        }
        try {
            int64_t start = 0;
            int16_t startMsec = 0;
            int32_t interval = 0, recordCount = 0;
            reader.SelectFileSetGet(path, start, startMsec, interval, recordCount);
            reader.SelectFileSetGetStr(n, path);
            reader.SelectFileSetNippo(n, path, start, interval, startMsec, selected);
            ++n;
        } catch (const ReadError&) {
            // The file vanished after its test: it gets no row, the others still do.
        }
    }
    return n - 1;
}

} // namespace recorder::fileset
