#pragma once
// The trend window's loader of one CSV data file.
#include <QString>

class frmScrollTime;

namespace ScrollTM {

// Loads `file` into the window: the load frame, the 128-channel question, the messages, and after
// a load the chart and the window's set-up (the steps every list load shares). A failed load
// leaves the window empty.
void LoadFileDataCsv(frmScrollTime& f, const QString& file);

// Registers LoadFileDataCsv as the windows' CSV loader.
void InstallCsvLoader();

} // namespace ScrollTM
