#pragma once
// The trend window's loader of binary recorder files (older unmasked ZTF files; masked files and
// DND lists go on to their own loaders).
#include "recorder/loaders/binaryload.h"

#include <QString>
#include <functional>

class frmScrollTime;

namespace ScrollTM {

class LoadFrame;

// The end of a list load whose records are in the window's store, shared by the loaders of
// every family: the window's counts, caption and time base from the load, the charts, then the
// finishing steps (labels, trend style, Y axes, series styles, alarm marks, controls). A refused
// or failed chart set-up leaves the window empty. The frame is given back on every way out.
void FinishListLoad(frmScrollTime& f, LoadFrame& frame, const recorder::BinaryLoadResult& r,
                    const etc::SampleTimeBase& tb, const QString& caption);
// The marker grid emptied for a new load (500 rows, 4 columns).
void ResetMarkerRows();
// A load that brought nothing: the frame given back, `error` shown when not empty, the window
// empty.
void EndEmptyLoad(frmScrollTime& f, LoadFrame& frame, const QString& error);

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
    // (The cursor lines and the alarm marks are the window's own steps, frmScrollTime::Hooks().)
    // A comment label at record index (0-based) and height (percent of the Y range).
    std::function<void(frmScrollTime&, int index, int height, const QString& text)> AddCommentLabel;
};
BinaryFinishHooks& BinaryFinish();

} // namespace ScrollTM
