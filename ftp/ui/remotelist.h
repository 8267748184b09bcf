#pragma once
// The remote list shared by the recorder folder browser and the manual FTP window: its five
// pictures, its grid set-up, the parent row, the size and date texts and the fill from a
// listing. A row's kind is the picture kind stored in its first cell, never a picture compare.
#include "ftp/FTPFile.h"

#include <QIcon>
#include <vector>

namespace platform {
class GridView;
}

namespace RemoteList {

enum Kind { NoPicture = 0, Folder = 1, File = 2, Parent = 3, SettingsFile = 4, DataFile = 5 };

// The five pictures, by kind 1..5.
const std::vector<QIcon>& Pictures();
// Folder for folders; by the last four characters of the name, upper-cased, otherwise.
int KindOf(const FtpRemoteRecord& e);
// "#,##0KB" for 1024 bytes and more, else "#,##0B" (64-bit sizes).
QString SizeText(qint64 size);
// The locale's long date, a blank, hours, the time separator and minutes.
QString DateText(const QDateTime& date);
// Locked cells, whole rows selected, extended selection, white empty area.
void SetUp(platform::GridView& grid);
// Header, parent row (". " at the root, else the parent picture) and one row per entry.
void Fill(platform::GridView& grid, const RemoteListing& listing);
// The kind of a row (its first cell's picture); 0 for text rows and the header.
int RowKind(const platform::GridView& grid, int row);

} // namespace RemoteList
