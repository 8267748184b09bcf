#pragma once
// The trend window's loader of DND data files.

class frmScrollTime;

namespace ScrollTM {

// Loads the window's file list of DND files: the load frame, the messages (the spacing text,
// or the error text with the file and the reason), and after a load the chart and the window's
// set-up (the steps every list load shares), then the 128-channel notice when a file had more.
// A failed load leaves the window empty.
void LoadDndFiles(frmScrollTime& f);

// Registers LoadDndFiles as the windows' DND loader.
void InstallDndLoader();

} // namespace ScrollTM
