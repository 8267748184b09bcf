/*
 * Hands the reader's file-set test a callback that turns a message number into its text and shows
 * it in a warning box.
 */
#include "recorder/ui/filesetmessages.h"

#include "recorder/decoder/clsVDP.h"
#include "common/language.h"
#include "common/ui/messagebox.h"

namespace recorder::ui {

void ShowFileSetMessage(int messageNo)
{
    Message::ShowMessage(Message::MsgWarning, etc::GetMessageText(messageNo), Common::GetLangText(217));
}

int Select_FileSet(int16_t windowNumber, const FileListRows& files, const QString& folder, FileListRows& selected)
{
    // The reader's result is returned as it is.
    return RecorderFileReader().Select_FileSet(windowNumber, files, folder, selected, ShowFileSetMessage);
}

} // namespace recorder::ui
