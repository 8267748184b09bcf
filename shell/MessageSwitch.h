#pragma once
// The message switch MsgShow and its opposite, the option UseValidation, as the message box's
// do-not-show-again box writes them: "MsgShow.ini" (one line "MsgShow=<n>") and bytes 0-1 of
// "Options.sys" (16-bit little-endian, -1 true, 0 false), both in the working folder.
#include <QString>
#include <cstdint>

namespace Message {

// 0 lets the data-file loader show its file-alteration notice; 1 hides it.
extern int16_t MsgShow;

// The working folder (AppFolders(3)) that holds the two files; start-up sets it.
void SetWorkingFolder(const QString& folder);
QString WorkingFolder();

// MsgShow := value, then writes both files (each to a temporary name, then renamed; any other
// bytes of Options.sys are kept). Returns false when a file could not be written.
bool StoreMsgShow(int16_t value);

} // namespace Message
