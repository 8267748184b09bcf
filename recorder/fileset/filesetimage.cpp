// The file-set members shared by the data-file and audit-file readers.
#include "recorder/fileset/filesetimage.h"

#include "recorder/detect/filedetect.h"

#include <QFileInfo>
#include <stdexcept>

namespace recorder::fileset {

bool FileSetImage::ownsName(const QString& fileName) const
{
    return etc::FileExtension3(fileName) == QLatin1String(extension_);
}

std::optional<FileSetImage::FileCheck> FileSetImage::FirstChecks(const QString& path, const FileListRows& selected)
{
    // Noted before the tests can return, because RecordHeldFile takes its entry number from this
    // count.
    SelectedRowCount = selected.rowCount();
    if (!QFileInfo(path).isFile())
        return FileCheck{};
    if (!FileHeadCheck(path, 0))
        return FileCheck{false, 553};
    return std::nullopt;
}

// Works on the image already held: `path` only decides whether the interval is read, so the header
// must be loaded first.
int32_t FileSetImage::RecordHeldFile(const QString& path)
{
    int64_t start = 0;
    int16_t startMsec = 0;
    int32_t interval = 0, recordCount = 0;
    SelectFileSetGet(path, start, startMsec, interval, recordCount);
    // Entries count from 1 like the list rows: with two rows chosen, this file becomes entry 3. It
    // is recorded whatever the name's extension.
    SetFileInfo(SelectedRowCount + 1);
    return interval;
}

void FileSetImage::SelectFileSetGet(const QString& fileName, int64_t& start, int16_t& startMsec, int32_t& interval,
                                    int32_t& recordCount) const
{
    // For another extension the outputs keep what the caller put in them, so callers set them to 0
    // first.
    if (ownsName(fileName))
        ReadHeaderSummary(*this, start, startMsec, interval, recordCount);
}

void FileSetImage::SelectFileSetGetStr(int32_t index, const QString& fileName)
{
    if (!ownsName(fileName))
        return;
    if (index < 0)
        throw std::out_of_range("file entry below 0");
    // Fetched before the resize, so a missing file throws with the list unchanged.
    const QString text = FileTimeText(fileName);
    FileTimeTexts.resize(size_t(index) + 1);
    FileTimeTexts[size_t(index)] = text;
}

void FileSetImage::SetFileInfo(int32_t index)
{
    if (index < 0)
        throw std::out_of_range("file entry below 0");
    // Read before the three lists are resized, so a throw here cannot leave them cut or grown.
    const double time = getByteTime(32, 4);
    FileStartTimes.resize(size_t(index) + 1);
    FileRecordCounts.resize(size_t(index) + 1);
    FileIntervals.resize(size_t(index) + 1);
    FileStartTimes[size_t(index)] = time;
    FileRecordCounts[size_t(index)] = getByteLong(20, 4);
    FileIntervals[size_t(index)] = getByteLong(40, 4);
}

void FileSetImage::SelectFileSetNippo(int32_t, const QString& fileName, int64_t start, int32_t interval,
                                      int16_t startMsec, FileListRows& selected) const
{
    // The row is built before it is appended, so a missing file throws with `selected` unchanged.
    selected.appendRow(SelectedRow(fileName, start, interval, startMsec));
}

} // namespace recorder::fileset
