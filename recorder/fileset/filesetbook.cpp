// The per-file bookkeeping of a chosen file set.
#include "recorder/fileset/filesetbook.h"

#include "recorder/decoder/recorderimage.h"

#include <stdexcept>

namespace recorder::fileset {

// The held header of a file becomes entry `index` of three parallel lists, which are kept at the
// same length.
void FileSetBook::RecordFileInfo(int32_t index, const RecorderImage& image)
{
    if (index < 0)
        throw std::out_of_range("file entry below 0");
    // Read before the resizes, so a throw here leaves the lists as they were.
    const double time = image.getByteTime(32, 4);
    // Sizing to exactly index + 1 also drops later entries: index 2 cuts five entries to three.
    FileStartTimes.resize(size_t(index) + 1);
    FileRecordCounts.resize(size_t(index) + 1);
    FileIntervals.resize(size_t(index) + 1);
    FileStartTimes[size_t(index)] = time;
    FileRecordCounts[size_t(index)] = image.getByteLong(20, 4);
    FileIntervals[size_t(index)] = image.getByteLong(40, 4);
}

void FileSetBook::RecordTimeText(int32_t index, const QString& fileName)
{
    if (index < 0)
        throw std::out_of_range("file entry below 0");
    // A missing file throws here, before the list changes.
    const QString text = FileTimeText(fileName);
    FileTimeTexts.resize(size_t(index) + 1);
    FileTimeTexts[size_t(index)] = text;
}

} // namespace recorder::fileset
