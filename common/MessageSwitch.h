#pragma once
// The message switch as the message box's do-not-show-again box writes it. The switch itself
// (G.MsgShow) and its two files (MsgShow.ini and Options.sys in the working folder) are
// kept by the settings files (shell/settings.h); these are the message box's entry points.
#include <QString>
#include <cstdint>

namespace Message {

// 0 lets the data-file loader show its file-alteration notice; 1 hides it. The same variable
// as G.MsgShow.
extern int32_t& MsgShow;

// The working folder (AppFolders(3)) that holds the two files; start-up sets it.
void SetWorkingFolder(const QString& folder);
QString WorkingFolder();

// MsgShow := value, then writes Options.sys (UseValidation = value is 0) and MsgShow.ini at
// once, so the two stores agree even after an abnormal end. False when a file could not be written.
bool StoreMsgShow(int16_t value);

} // namespace Message
