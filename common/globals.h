#pragma once
// The program's shared state: the module variables that several windows and dialogs read and
// write. One instance, `G`, lives for the whole process; later subsystems add their fields here.
#include "common/printsettings.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class clsCommon;

// Number of trend windows (and audit groups); window numbers run 1 to 10.
constexpr int kWindowCount = 10;

// A table of one struct per window, indexed by window number 1..10. A number outside the range
// throws std::out_of_range instead of touching memory.
template <class T>
struct PerWindow {
    std::array<T, kWindowCount> items{};
    T& operator[](int w) { return items.at(check(w) - 1); }
    const T& operator[](int w) const { return items.at(check(w) - 1); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }

private:
    static int check(int w)
    {
        if (w < 1 || w > kWindowCount)
            throw std::out_of_range("window number outside 1..10");
        return w;
    }
};

// One audit event of a loaded data file or audit file.
struct AuditRecord {
    QString DateTime;
    int32_t EventCode = 0;
    int32_t ChannelNo = 0;
    int32_t AlarmNo = 0;
    QString BeforeValue;
    QString AfterValue;
    QString UserName;
    QString FileName;
    int32_t RecordNumber = 0;
    QString ExtraText;
    QString EventText;
    QString EditTarget;
};

// Companion files joined to a window's data files (the QN event files): entry i is index i - 1.
struct JoinedFilesRecord {
    int32_t Count = 0;
    QStringList Names;
    void Clear() { Count = 0; Names.clear(); }
};

// What the program keeps per trend window (window number w = group number w).
struct WindowSlot {
    QString GroupNames;                    // name of the group, shown by the group chooser
    int16_t GroupInUse = 0;                // -1 while the trend window of this number is loaded
    std::vector<AuditRecord> AuditRecords; // 0-based, in file order
    QString WindowFileName;                // caption of the trend window (normally its first file)
    int16_t LoadCancel = 0;                // -1: the user asked to cancel this window's work
    int32_t ShownPoints = 0;               // records the trend window shows at once (ShowPoints.ini)
    JoinedFilesRecord JoinedFiles;         // QN event files of the window's data files
};

struct Globals {
    // Folders, each ending in "/": 0 the program folder, 1 TrndSet, 2 TrndZip, 3 WK, 4 TERVO-P.
    std::array<QString, 5> AppFolders;
    std::shared_ptr<clsCommon> CommonObject;
    QString HelpFile;

    // Open-file list (entry i of the list is index i - 1). Starts are fixed-point numbers with
    // four decimals, held as ten-thousandths: automation dates for ZTF files, recorder seconds
    // for the other families.
    QStringList OpenFileNames;
    std::vector<int64_t> OpenFileStarts;
    std::vector<int16_t> OpenFileStartMsecs;
    int32_t OpenFileCount = 0;
    int32_t OpenFileInterval = 0;
    int16_t OpenFileType = -1; // -1: no type known
    // The folder shown last by the file-selection dialog, ending in "/".
    QString SelectFolder;
    // Audit-file list (entry i is index i - 1).
    QStringList AuditFileNames;
    int32_t AuditFileCount = 0;
    int32_t AuditGroupNo = 0; // the audit group the next audit group window takes
    // The audit events of each audit group 1..10 (0-based, files in list order); filled by the
    // audit-file loader, emptied when a load starts and when the group's window closes.
    PerWindow<std::vector<AuditRecord>> AuditGroupRecords;

    PerWindow<WindowSlot> Windows;
    int16_t CurrentGroupNo = 0;
    // The list a command or the grid print preview works on: 0 the data list, 1 the marker
    // list, 2 the parameter list.
    int16_t ChartIndex = 0;
    // The axis the Y-axis style and displayed-span dialogs edit: "Y" or "X".
    QString AxisName;
    int16_t ModalDialogOpen = 0;
    QPoint CommandCursorPos;

    // Message switch: 0 lets the data-file loader show its notice (MsgShow.ini; its opposite
    // UseValidation is in Options.sys, shell/settings.h). The language values (UIFontName,
    // LangIndex, ...) are in shell/language.h.
    int32_t MsgShow = 0;
    // Tools.ini "ShowHiddenTools=1": every entry the product keeps hidden over a built window is
    // shown (the trend window's search and text-label tool, its context menu's "save the view",
    // the data list's report, the main window's "ftp" and "data"); the README lists them.
    bool ShowHiddenTools = false;
    int32_t AlarmLevelCount = 0;
    int16_t BuildVariant = 0;
    int16_t SpecialModeFlag = 0;
    PrintSettingsRecord PrintSettings;
    // Records the data list's printouts, exports and the report sheet pass over after each one
    // they take (0: every record).
    int32_t PrintSkipCount = 0;
    // The trend window's measures at its print capture (twips), read by the print windows.
    float PrintWindowWidth = 0, PrintWindowHeight = 0, PrintCommentHeight = 0, PrintCommentTop = 0;
};

extern Globals G;
