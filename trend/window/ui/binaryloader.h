#pragma once
// The trend window's loader of binary recorder files (older unmasked ZTF files; masked files and
// DND lists go on to their own loaders).
#include <QString>
#include <functional>

class frmScrollTime;

namespace ScrollTM {

// Loads the window's file list: the load frame (busy pointer, progress window, locked
// commands, cancel poll), the hand-over of masked and DND lists, the messages, and after a
// load the chart and the window's set-up. A failed load leaves the window empty.
void LoadBinaryFiles(frmScrollTime& f);

// Registers LoadBinaryFiles as the windows' binary loader.
void InstallBinaryLoader();

// Steps of the set-up after a load that other parts of the program provide (each optional).
struct BinaryFinishHooks {
    // Builds the charts from the grid; true when it did (false: refused or abandoned).
    std::function<bool(frmScrollTime&)> ChartDataSet;
    std::function<void(frmScrollTime&)> AutoScaleRanges;
    std::function<void(frmScrollTime&)> SetUpYAxesAfterLoad;
    std::function<void(frmScrollTime&)> MakerGraphSet;
    std::function<void(frmScrollTime&)> RefreshAlarmMarks;
    // A comment label at record index (0-based) and height (percent of the Y range).
    std::function<void(frmScrollTime&, int index, int height, const QString& text)> AddCommentLabel;
};
BinaryFinishHooks& BinaryFinish();

} // namespace ScrollTM
