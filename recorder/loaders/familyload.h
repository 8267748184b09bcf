#pragma once
// The file steps of the binary loader for the QN, WJ and HG5 (T5W) families (one file of the list each
// call) and the merge of QN event companion files after the last file. Used by
// LoadBinaryFileList; window-free like it.
#include "recorder/families/wjfile.h"
#include "recorder/loaders/binaryload.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace recorder {

// What the family steps keep from file to file of one load.
struct FamilyLoadState {
    int32_t FileCount = 0;
    double ShownPercent = -1;
    wj::WjChannelMap WjMap; // WjChannelMap of the file being loaded
};

// Loads file k (1..) of family 2, 3, 6 or 12 from `img` into the target. End Loaded to go on;
// any other end is the load's result.
BinaryLoadResult LoadFamilyFile(const QString& path, int32_t k, const FileImage& img, int16_t family,
                                BinaryLoadTarget& t, const BinaryLoadHooks& hooks, FamilyLoadState& st,
                                BinaryLoadResult& result);

// Sample index of a moment through the window's time base, the arithmetic of
// etc::GetSampleIndex on the seconds themselves (no date text, so no locale in between); -1
// when it cannot be one.
int32_t SampleIndexOfSeconds(etc::RecorderSeconds s, int32_t msec, const etc::SampleTimeBase& tb);

// Texts of the family steps' reasons.
namespace familytext {
constexpr int kStartDigits = 1985; // start date and time digits that are no date
constexpr int kWidthCode = 1984;   // a sample width code other than 0 or 1
constexpr int kTooLarge = 578;     // records or values beyond what a window holds
} // namespace familytext

// MergeQnEventFiles: the events of each companion file, in list order, as marker rows (the
// event time, 0 ms, the text, label height 7). `poll` runs once a file and ends the merge when
// it answers true; a file that cannot be read or a record that is no date ends it quietly,
// rows already added stay. Each file is read in memory.
void MergeQnEventFiles(const QStringList& files, const std::function<bool()>& poll,
                       const std::function<void(const vd::VdMarker&)>& addMarker);

} // namespace recorder
