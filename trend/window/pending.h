#pragma once
// Which loader opens the files that the main window left pending for a trend window's first
// activation. The kind is the caption of the main window's pending label: "" none, "ZTF" data
// files, "ZTA" audit files (opened elsewhere), "DND", "CSV", or the path of a saved view.
#include <QString>
#include <QStringList>

namespace ScrollTM {

enum class PendingRoute {
    None,       // nothing to open
    OpenDialog, // several files: the open command lets the user confirm the set
    Ztf,        // one masked recorder file ("N2V"/"N3V")
    Binary,     // one unmasked recorder file (QN, WJ, HG5, plain ZTF)
    Csv,        // one CSV data file
    Dnd,        // DND data files
    SavedView,  // a saved view bundle
};

// The route for pending kind `kind` with the window's file list `names` (count entries). A
// single file of kind "ZTF" goes by its own first bytes, so an unmasked file never reaches
// the masked-file loader.
PendingRoute DecidePendingRoute(const QString& kind, const QStringList& names, int count);

// True when the file starts with the masked recorder magic "N2V" or "N3V".
bool IsMaskedRecorderFile(const QString& path);

} // namespace ScrollTM
