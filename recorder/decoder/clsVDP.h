#pragma once
// Decoder of masked ZTF data files: the whole-file image, its field readers, the mask, the
// record checks and the magic test; and the file-set members that the file-selection dialog,
// the command line and the drops use to test and list files of one recorder.
#include "recorder/decoder/recorderimage.h"
#include "recorder/fileset/filesetbook.h"

#include <functional>
#include <vector>

class clsVDP : public recorder::RecorderImage, public recorder::fileset::FileSetBook {
public:
    // 0 when every record check word is intact, else the code of the first failing section
    // (1 header, 2 data, 3 marker, 4 audit, 5 alarm summary). A header whose length, section
    // sizes, counts or ends do not fit the file answers with that section's code.
    int32_t SumCheck() const noexcept { return sumCheck(true); }
    // The same calling `between` after each few megabytes of data records (it may throw to stop).
    int32_t SumCheck(const std::function<void()>& between) const { return sumCheck(true, between); }

    // ---- File sets ----

    // Outcome of the per-file test: accepted, or refused with a message number (553 not a
    // masked data file, 554 already selected, 556 interval differs) or none (0).
    struct FileCheck {
        bool accepted = false;
        int message = 0;
    };
    // Receives the message of a refused file (the dialog shows it as a warning).
    using MessageSink = std::function<void(int messageNo)>;

    // Header bytes the file-set members read from a data file (start, interval, count, channels).
    static constexpr int32_t kSummaryHeaderBytes = 44;

    // Tests one file against the selected list: it must exist, be a masked data file, not be in
    // the list yet, and have the interval of the list's first row. Reads only the file's header
    // (read-only), unmasks it and keeps it as the held image; records it as file entry
    // SelectedRowCount + 1. Never throws.
    FileCheck CheckSelectedFile(const QString& path, const recorder::FileListRows& selected);
    // Appends every marked file of `files` (names in `folder`) that passes the test to
    // `selected`, in list order; the messages of refused files go to `warn`. Returns the number
    // of rows added. windowNumber has no effect on the selection.
    int Select_FileSet(int16_t windowNumber, const recorder::FileListRows& files, const QString& folder,
                       recorder::FileListRows& selected, const MessageSink& warn = {});
    // From the held image, for a name ending "ZTF" (any case): start as an automation date in
    // ten-thousandths of a day (halves to even), start ms, interval ms and record count; other
    // names write nothing. Throws ReadError when the image holds no header.
    void SelectFileSetGet(const QString& fileName, int64_t& start, int16_t& startMsec, int32_t& interval,
                          int32_t& recordCount) const;
    // Records the file's last-modified date-time text as FileTimeTexts(index) (names ending
    // "ZTF" only). Throws ReadError for a missing file.
    void SelectFileSetGetStr(int32_t index, const QString& fileName);
    // Records the held image's start time, record count and interval as file entry `index`;
    // entries above it are dropped.
    void SetFileInfo(int32_t index);
    // Appends the selected-list row of a file (row is not used: the row goes to the end).
    // Throws ReadError for a missing file.
    void SelectFileSetNippo(int32_t row, const QString& fileName, int64_t start, int32_t interval,
                            int16_t startMsec, recorder::FileListRows& selected) const;
    // Channel count of a listed file by its type: VDB 0 (not opened); ZTF from the held image;
    // WJF, T5W, DND, QN family and CSV from the file's header. A failed read keeps the count
    // reached so far.
    void FileSetChGet(const QString& fileName, int16_t& channelCount) const;

    // The held image replaced by the unmasked header of a masked data file (read-only, only
    // kSummaryHeaderBytes bytes). False when the file cannot be read that far.
    bool LoadSummaryHeader(const QString& path);
};

namespace recorder {
// The program-wide reader shared by the command line, the file-selection dialog and the drops.
clsVDP& RecorderFileReader();
} // namespace recorder
