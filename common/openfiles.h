#pragma once
// Hand-over between a trend window's own file list and the program's open-file list (G), in
// both directions: the open command gives the window's files to the file-selection dialog and
// takes the dialog's result back; the pending-list activation and drops take the list the same
// way before loading.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// A window's own file list (entry i is index i - 1). Starts are ten-thousandths: automation
// dates for ZTF files, recorder seconds for the other families.
struct WindowFileList {
    QStringList FileListNames;
    std::vector<int64_t> FileListStarts;
    std::vector<int16_t> FileListStartMsecs;
    int32_t FileListCount = 0;
    int16_t FileListType = -1;
};

namespace OpenFiles {

// The open-file list into the window's list. The window's arrays are emptied and refilled with
// OpenFileCount entries; only when that count is above 0 do the type and the window's sampling
// interval (sampleInterval, milliseconds) follow the open-file list. Entries missing from a list
// shorter than its count read as empty.
void TakeOpenFileList(QStringList& names, std::vector<int64_t>& starts, std::vector<int16_t>& startMsecs,
                      int32_t& count, int16_t& type, int32_t& sampleInterval);
// The window's list into the open-file list; an empty list gives OpenFileType -1. The interval
// of the open-file list is left as it is.
void GiveOpenFileList(const QStringList& names, const std::vector<int64_t>& starts,
                      const std::vector<int16_t>& startMsecs, int32_t count, int16_t type);

// The same for any window type that holds the five list members by their names (the trend
// window, WindowFileList).
template <class W>
void TakeOpenFileList(W& w, int32_t& sampleInterval)
{
    TakeOpenFileList(w.FileListNames, w.FileListStarts, w.FileListStartMsecs, w.FileListCount, w.FileListType,
                     sampleInterval);
}
template <class W>
void GiveOpenFileList(const W& w)
{
    GiveOpenFileList(w.FileListNames, w.FileListStarts, w.FileListStartMsecs, w.FileListCount, w.FileListType);
}

// Empties the open-file list's names, starts and milliseconds and sets its count to 0.
void ClearOpenFileList();

} // namespace OpenFiles
