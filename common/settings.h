#pragma once
// The small settings files of the working folder (AppFolders(3)): group names, the message
// switch, the last data folder, the records shown per window and the one user option.
// A missing, empty or unreadable file always means defaults; nothing here shows a message.
#include <QString>

namespace MainSUB {

// GName.ini: 10 lines, line i the name of group i. An empty file gets the default names.
void LoadGroupNames();
// Unless keep, first resets every name to text 204 followed by its number; then writes all ten.
// False (and the reason) when the file could not be written; the old file stays.
bool SaveGroupNames(bool keep, QString* error = nullptr);

// MsgShow.ini: "MsgShow=<n>". The last line wins; a line that is no number stops the reading.
void LoadMsgShow();
// Writes MsgShow.ini; false (with an error text) when the file could not be written.
bool SaveMsgShow(QString* error = nullptr);

// Tools.ini: "ShowHiddenTools=1" sets G.ShowHiddenTools; anything else (or no file) clears it.
// The last matching line wins. Read only.
void LoadToolSwitches();

// DPASS.ini: the data folder used last by the file-selection dialogs; the program folder when
// the file is missing, empty or unreadable.
QString LoadLastDataFolder();
bool SaveLastDataFolder(const QString& folder, QString* error = nullptr);

// ShowPoints.ini: up to 10 lines "<shown>,<unused>" into ShownPoints(1..10). Read only.
void LoadShownPoints();
// Nothing writes ShowPoints.ini; kept so the main window's closing has its counterpart.
void SaveShownPoints();

// The do-not-show-again box of the message box: MsgShow := 1 when ticked, else 0, and the
// option file is written to match (UseValidation = MsgShow is 0). False when it could not be written.
bool StoreMessageSwitch(bool ticked, QString* error = nullptr);

// The default name of group n: text 204 followed by n.
QString DefaultGroupName(int n);

} // namespace MainSUB

// The one user option: whether the data-file loader shows its file-alteration notice.
// Stored in Options.sys as a 16-bit little-endian flag at offset 0 (-1 true, 0 false).
class clsOptions {
public:
    // Writes the flag at offset 0 of Options.sys, keeping any further bytes of a longer file.
    // False when it could not be written, with the system's reason in `error` (the file not named).
    bool Save(QString* error = nullptr) const;
    // Reads the flag when Options.sys exists and holds at least 2 bytes; otherwise the flag
    // keeps its value. False only when an existing file could not be read.
    bool Load();
    bool UseValidation() const { return useValidation_; }
    void setUseValidation(bool v) { useValidation_ = v; }

    static QString FilePath();

private:
    bool useValidation_ = true;
};
