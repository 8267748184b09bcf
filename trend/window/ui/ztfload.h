#pragma once
// The ZTF loader of the trend window: recorder::LoadZtfFiles run on a window's own file list.
#include <cstdint>
#include <functional>

class frmScrollTime;

namespace ScrollTM {

// Steps after the files are in the window, provided by the chart set-up.
struct PostLoadHooks {
    std::function<int16_t(int16_t w)> ChartDataSet;    // -1 done; 0 refused (LoadRefused) or cancelled
    std::function<void(int16_t w)> FillScalesFromData; // scales of the pens the files left unset
    std::function<void(int16_t w)> ApplySavedScales;   // the window's saved multi-scale table
};
PostLoadHooks& PostLoadSteps();

// Loads entries 1..FileListCount of the window's file list (masked ZTF data files).
void LoadZtfFiles(frmScrollTime& f);
// Makes it the window's entry for masked ZTF files (start-up).
void InstallZtfLoader();

} // namespace ScrollTM
