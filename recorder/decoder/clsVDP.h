#pragma once
// Decoder of masked ZTF data files: the whole-file image, its field readers, the mask, the
// record checks and the magic test; and the file-set members that the file-selection dialog,
// the command line and the drops use to test and list files of one recorder.
#include "recorder/decoder/recorderimage.h"
#include "recorder/fileset/filesetimage.h"

#include <functional>
#include <vector>

class clsVDP : public recorder::fileset::FileSetImage {
public:
    clsVDP() : FileSetImage("ZTF") {}

    // 0 when every record check word is intact, else the code of the first failing section
    // (1 header, 2 data, 3 marker, 4 audit, 5 alarm summary). A header whose length, section
    // sizes, counts or ends do not fit the file answers with that section's code.
    int32_t SumCheck() const noexcept { return sumCheck(true); }
    // The same calling `between` after each few megabytes of data records (it may throw to stop).
    int32_t SumCheck(const std::function<void()>& between) const { return sumCheck(true, between); }

    // ---- File sets ----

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
    // SelectFileSetGet, SelectFileSetGetStr, SetFileInfo, SelectFileSetNippo: FileSetImage's,
    // for names ending "ZTF".
    // Channel count of a listed file by its type: VDB 0 (not opened); ZTF from the held image;
    // WJF, T5W, DND, QN family and CSV from the file's header. A failed read keeps the count
    // reached so far.
    void FileSetChGet(const QString& fileName, int16_t& channelCount) const;

    // The held image replaced by the unmasked header of a masked data file (read-only, only
    // kSummaryHeaderBytes bytes). False when the file cannot be read that far.
    bool LoadSummaryHeader(const QString& path);
};

namespace recorder {
// The program-wide reader of the command line and the file-selection dialog, which read a
// file's header into it and use it at once. No load uses it: each holds its own file's image.
clsVDP& RecorderFileReader();
} // namespace recorder
