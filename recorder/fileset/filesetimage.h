#pragma once
// The file-set members the data-file and audit-file readers share: a held header image with what
// is kept of the files a user chooses (start, record count, interval and last-modified text per
// file entry), the readers' per-file steps for names of their one extension, and the selection
// loop both run.
#include "recorder/decoder/recorderimage.h"
#include "recorder/fileset/filelistrows.h"
#include "recorder/recorderenv.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace recorder::fileset {

class FileSetImage : public RecorderImage {
public:
    // Outcome of a reader's per-file test: accepted, or refused with a message number (553 not
    // a file of the reader's kind, 554 already selected, 556 interval differs) or none (0).
    struct FileCheck {
        bool accepted = false;
        int message = 0;
    };
    // Receives the message of a refused file (the dialog shows it as a warning).
    using MessageSink = std::function<void(int messageNo)>;
    // Header bytes the file-set members read from a file (start, interval, count, channels).
    static constexpr int32_t kSummaryHeaderBytes = 44;

    // From the held header, for a name with the reader's extension (any case): start as an
    // automation date in ten-thousandths of a day (halves to even), start ms, interval ms and
    // record count; other names write nothing. Throws ReadError when the image holds no header.
    void SelectFileSetGet(const QString& fileName, int64_t& start, int16_t& startMsec, int32_t& interval,
                          int32_t& recordCount) const;
    // Records the file's last-modified date-time text as FileTimeTexts(index) (names with the
    // reader's extension only). Throws ReadError for a missing file.
    void SelectFileSetGetStr(int32_t index, const QString& fileName);
    // Records the held image's start time, record count and interval as file entry `index`;
    // entries above it are dropped. Throws std::out_of_range below 0.
    void SetFileInfo(int32_t index);
    // Appends the selected-list row of a file (row is not used: the row goes to the end).
    // Throws ReadError for a missing file.
    void SelectFileSetNippo(int32_t row, const QString& fileName, int64_t start, int32_t interval,
                            int16_t startMsec, FileListRows& selected) const;

    QString getStartTimeStr(int32_t index) const { return FileTimeTexts.at(size_t(index)); }
    double getFileTime(int32_t index) const { return FileStartTimes.at(size_t(index)); }
    int32_t getFileDataCount(int32_t index) const { return FileRecordCounts.at(size_t(index)); }
    int32_t getFileInterval(int32_t index) const { return FileIntervals.at(size_t(index)); }

    // Per-file bookkeeping, entry 0 unused.
    const FileListRows* SourceFileList = nullptr;
    int32_t SelectedRowCount = 0;
    std::vector<double> FileStartTimes;
    std::vector<int32_t> FileRecordCounts;
    std::vector<int32_t> FileIntervals; // tenths of a second, as stored
    std::vector<QString> FileTimeTexts;

protected:
    // `extension`: the three letters (upper case) of the names this reader lists.
    explicit FileSetImage(const char* extension) : extension_(extension) {}
    bool ownsName(const QString& fileName) const;
    // The tests every reader makes first: the selected list's row count noted, the file there
    // (else refused without a message) and of a known recorder line (else message 553).
    // nullopt when the file passes them.
    std::optional<FileCheck> FirstChecks(const QString& path, const FileListRows& selected);
    // The held header of `path` becomes file entry SelectedRowCount + 1; returns its interval
    // (ms; 0 for a name of another extension).
    int32_t RecordHeldFile(const QString& path);

private:
    const char* extension_;
};

// The selection loop of both readers: every marked row of `files` (names in `folder`) that
// reader.CheckSelectedFile accepts is read (SelectFileSetGet, SelectFileSetGetStr) and appended
// to `selected` (SelectFileSetNippo), in list order; a refusal's message goes to `warn`, and a
// file that vanishes after its test gets no row. Returns the rows added.
template <class Reader>
int SelectFiles(Reader& reader, const FileListRows& files, const QString& folder, FileListRows& selected,
                const FileSetImage::MessageSink& warn)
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
        const FileSetImage::FileCheck check = reader.CheckSelectedFile(path, selected);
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
