#pragma once
// Decoder of masked ZTA audit files: the members of clsVDP with two differences.
#include "recorder/decoder/recorderimage.h"
#include "recorder/fileset/filesetimage.h"

#include <functional>
#include <vector>

class clsZTA : public recorder::fileset::FileSetImage {
public:
    clsZTA() : FileSetImage("ZTA") {}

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

    // The file must exist, start with "N2V" or "N3V" and not be in the selected list yet; only
    // its header prefix is read (unmasked) and kept, and it becomes file entry
    // SelectedRowCount + 1. There is no interval test. Never throws.
    FileCheck CheckSelectedFile(const QString& path, const recorder::FileListRows& selected);
    // Appends every marked file of `files` (names in `folder`) that passes the test to
    // `selected`, in list order; refused files' messages go to `warn`. Returns the rows added.
    int Select_FileSet(const recorder::FileListRows& files, const QString& folder, recorder::FileListRows& selected,
                       const MessageSink& warn = {});
    // SelectFileSetGet, SelectFileSetGetStr, SetFileInfo, SelectFileSetNippo: FileSetImage's,
    // for names ending "ZTA".
};
