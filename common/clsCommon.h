#pragma once
// The program's one common object (G.CommonObject): the working-folder collection, the
// operation log, window z-order and font set-up.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class QWidget;

class clsCommon {
public:
    // Builds the folder collection under the application-data folder and creates each folder
    // that is missing (in every start, a second start included). Folders that could not be
    // created are listed by FailedFolders().
    clsCommon();

    // Sets the font name of the form and of every widget on it to UIFontName. This member and
    // SetWindowPosition live in the widget library (tervo_shell_ui).
    void SetupFont(QWidget* oForm) const;
    // Appends "<date time>\t<message>" to Operation.log in the program's data folder.
    void OutputLog(const QString& sMessage) const;
    // The folder stored under key "0".."3"; any other number throws std::out_of_range.
    QString GetAppWorkingFolder(int32_t FolderEx) const;
    int16_t mode() const { return mode_; }
    void mode(int16_t v) { mode_ = v; }
    QString Version() const { return version_; }
    // z-order: hWndInsertAfter -1 keeps the window on top, -2 ends that, 0 raises it, 1 lowers
    // it. Without flag 1 (keep size) and 2 (keep position) it also resizes and moves. Returns
    // non-zero on success.
    static int32_t SetWindowPosition(QWidget* hWnd, int32_t hWndInsertAfter, int32_t x, int32_t y,
                                     int32_t cx, int32_t cy, int32_t wFlags);

    const QStringList& FailedFolders() const { return failed_; }

private:
    std::vector<std::pair<QString, QString>> folders_; // key, folder; key "3" first
    int16_t mode_ = 0;
    QString version_;
    QStringList failed_;
};

// Draws the opening and closing animation of dialogs. There is no caption animation on this
// desktop, so both members leave the window as it is.
class clsAnimation {
public:
    void LoadAnimation(QWidget*) {}
    void UnloadAnimation(QWidget*) {}
};
