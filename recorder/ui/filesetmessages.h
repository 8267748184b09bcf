#pragma once
// The file-set test's messages in the program's message box.
#include "recorder/fileset/filelistrows.h"

#include <cstdint>

namespace recorder::ui {

// Shows message `messageNo` (553, 554 or 556) as a warning titled with text 217.
void ShowFileSetMessage(int messageNo);
// The shared reader's Select_FileSet with each refused file's message shown as it is tested.
int Select_FileSet(int16_t windowNumber, const FileListRows& files, const QString& folder, FileListRows& selected);

} // namespace recorder::ui
