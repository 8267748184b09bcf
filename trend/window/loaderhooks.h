#pragma once
// Entry points of the loaders that fill a trend window, registered by the loader libraries at
// start-up so that the window can route files by type without linking them. Each takes the
// window number; the window's own file list (TrendData(w).FileList...) is filled before the call.
#include <QString>
#include <functional>

namespace TrendLoaders {

struct LoaderHooks {
    // Masked ZTF data files ("N2V"/"N3V").
    std::function<void(int w)> LoadZtfFiles;
    // Recorder families QN, WJ, HG5 and unmasked ZTF; hands masked files on to LoadZtfFiles.
    std::function<void(int w)> LoadBinaryFiles;
    // One CSV data file.
    std::function<void(int w, const QString& file)> LoadFileDataCsv;
    // DND data files of the window's file list.
    std::function<void(int w)> LoadDndFiles;
    // A saved view (VDB bundle) restored into the window.
    std::function<void(int w, const QString& path)> OpenSavedView;
};

// The one registry; loaders assign their members, the trend window reads them.
LoaderHooks& Loaders();

} // namespace TrendLoaders
