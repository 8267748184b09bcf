#pragma once
// A drive list and a folder tree for choosing a local folder: the "drives" are the mounted
// file systems (and the home folder), the tree shows folders only. Shared by the windows that
// pick a local folder.
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QTreeView;

class DriveFolderPicker : public QWidget {
    Q_OBJECT
public:
    explicit DriveFolderPicker(QWidget* parent = nullptr);
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    // The folder shown; empty before any folder could be opened. A folder removed meanwhile
    // stays the folder shown (marked nowhere in the tree) until another is opened.
    QString path() const { return path_; }
    // Opens the folder (its mount point becomes the drive); false, and nothing changes, when it
    // cannot be read.
    bool openFolder(const QString& folder);
    // The mount point of a path.
    QString mountPointOf(const QString& path) const;

signals:
    void folderChanged(const QString& path);
    // A drive that cannot be read was chosen; the list went back to the last good one.
    void driveFailed(const QString& drive);

private:
    void driveChosen(int index);
    // The open folder chosen and shown in the tree.
    void revealFolder();
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool following_ = false;     // the tree keeps the open folder in view
    bool revealPending_ = false;
    bool openGone_ = false;      // the open folder is being removed from the tree
    QFileSystemModel* model_ = nullptr;
    QString path_;
    int lastDrive_ = -1;
};
