#pragma once
// Decoder of masked ZTA audit files: the members of clsVDP with two differences.
#include "recorder/decoder/recorderimage.h"
#include "recorder/fileset/filesetbook.h"

#include <functional>
#include <vector>

class clsZTA : public recorder::RecorderImage, public recorder::fileset::FileSetBook {
public:
    // As clsVDP::getDec2, but any failure gives "*****".
    QString getDec2(int32_t offset, int32_t n = 4) const noexcept;
    // As clsVDP::SumCheck without the data records (codes 0, 1, 3, 4, 5); the data records'
    // size x count still locates the markers.
    int32_t SumCheck() const noexcept { return sumCheck(false); }

    // The first n bytes of a file (all of a shorter one) as the image, mask removed: the
    // header fields a list or a load plan needs, without reading the whole file. False when
    // the file cannot be opened or read.
    bool LoadHeaderPrefix(const QString& path, int32_t n);

    // ---- File sets of the audit-file chooser (as clsVDP's, for names ending "ZTA") ----

    struct FileCheck {
        bool accepted = false;
        int message = 0; // 553: not an audit file of a known recorder line
    };
    using MessageSink = std::function<void(int messageNo)>;
    static constexpr int32_t kSummaryHeaderBytes = 44;

    // The file must exist, start with "N2V" or "N3V" and not be in the selected list yet; only
    // its header prefix is read (unmasked) and kept, and it becomes file entry
    // SelectedRowCount + 1. There is no interval test. Never throws.
    FileCheck CheckSelectedFile(const QString& path, const recorder::FileListRows& selected);
    // Appends every marked file of `files` (names in `folder`) that passes the test to
    // `selected`, in list order; refused files' messages go to `warn`. Returns the rows added.
    int Select_FileSet(const recorder::FileListRows& files, const QString& folder, recorder::FileListRows& selected,
                       const MessageSink& warn = {});
    // From the held header, for a name ending "ZTA" (any case): start (automation date in
    // ten-thousandths), start ms, interval ms, record count; other names write nothing.
    void SelectFileSetGet(const QString& fileName, int64_t& start, int16_t& startMsec, int32_t& interval,
                          int32_t& recordCount) const;
    void SelectFileSetGetStr(int32_t index, const QString& fileName);
    void SetFileInfo(int32_t index);
    void SelectFileSetNippo(int32_t row, const QString& fileName, int64_t start, int32_t interval,
                            int16_t startMsec, recorder::FileListRows& selected) const;
};
