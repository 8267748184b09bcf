#pragma once
// Program-wide state that the main window, the group chooser, the progress window and the
// settings files share. Window numbers run 1..10; index 0 of every table is unused.
#include <QString>
#include <QStringList>
#include <array>

namespace MainSUB {

constexpr int kGroupCount = 10;
template <class T> using GroupTable = std::array<T, kGroupCount + 1>;

// Folder table: 0 program folder, 1 TrndSet, 2 TrndZip, 3 working folder WK, 4 the program's
// own data folder. Each ends in "/".
extern std::array<QString, 5> AppFolders;

extern short CurrentGroupNo;              // the group of the next trend window or dialog; -1 after Cancel
extern GroupTable<short> GroupInUse;      // -1 while that group's trend window is loaded
extern GroupTable<QString> GroupNames;    // group names (GName.ini)
extern GroupTable<QString> WindowFileName; // caption of each group's trend window
extern GroupTable<short> LoadCancel;      // -1: the user asked to cancel that group's work
extern GroupTable<int> ShownPoints;       // records shown at once per trend window
extern short ModalDialogOpen;             // -1 while one of the modal dialogs is open
extern int MsgShow;                       // message switch: 0 lets the loader show its notice

// Open-file list and audit-file list (index 1..count; index 0 unused).
extern QStringList OpenFileNames;
extern int OpenFileCount;
extern QStringList AuditFileNames;
extern int AuditFileCount;

// Clears the state above to its start-up values (tests use it between cases).
void ResetSharedState();

} // namespace MainSUB
