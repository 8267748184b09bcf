/*
 * Holds the state shared between windows and returns it to start-up values, except AppFolders,
 * which keeps its folders through a reset.
 */
#include "shell/groupstate.h"

namespace MainSUB {

std::array<QString, 5> AppFolders;
short CurrentGroupNo = 0;
GroupTable<short> GroupInUse{};
GroupTable<QString> GroupNames;
GroupTable<QString> WindowFileName;
GroupTable<short> LoadCancel{};
GroupTable<int> ShownPoints{};
short ModalDialogOpen = 0;
int MsgShow = 0;
// The empty string fills unused index 0, so an empty list has size 1 with count 0.
QStringList OpenFileNames{QString()};
int OpenFileCount = 0;
QStringList AuditFileNames{QString()};
int AuditFileCount = 0;

void ResetSharedState()
{
    CurrentGroupNo = 0;
    GroupInUse.fill(0);
    GroupNames.fill(QString());
    WindowFileName.fill(QString());
    LoadCancel.fill(0);
    ShownPoints.fill(0);
    ModalDialogOpen = 0;
    MsgShow = 0;
    OpenFileNames = QStringList{QString()};
    OpenFileCount = 0;
    AuditFileNames = QStringList{QString()};
    AuditFileCount = 0;
}

} // namespace MainSUB
