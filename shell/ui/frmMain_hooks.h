#pragma once
// The main window's installed handlers, shared by the files of frmMain.
#include "shell/ui/frmMain.h"

#include <array>

namespace frmMainHooks {
std::array<frmMain::Command, frmMain::kButtonCount + 1>& handlers();
frmMain::Command& ftpCollection();
frmMain::Command& ftpEnd();
frmMain::AuditHooks& audit();
frmMain::DropHook& drop();
} // namespace frmMainHooks
