#pragma once
// The parts the file choosers share: the drive list (mount points), the folder tree and the
// splitter beside them, and report-style lists whose size and date columns sort by hidden
// keys. The data-file and the audit-file choosers each place them and keep their own lists.
#include <QObject>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace filebrowse {

// The file length right-aligned in 13 characters: a text key that sorts as the number.
QString SizeKey(int64_t bytes);
// A whole number right-aligned in 20 characters, for keys that may be negative or large
// (seconds): sorts as the number for values of one sign.
QString NumberKey(int64_t value);

// Drive1, Dir1 and picSplit of a chooser, created on its form.
class FolderBrowser : public QObject {
public:
    explicit FolderBrowser(QWidget* form);

    QComboBox* Drive1 = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QFrame* picSplit = nullptr;

    // Called when the user picks another folder in the tree (Dir1_Change of the form).
    std::function<void()> FolderChanged;

    // The folder shown (no trailing "/" except for a drive's root).
    QString Path() const { return path_; }
    void FillDrives();
    // The drive list's entry for a path: the mount point that holds it (added when missing).
    void SetDrive(const QString& path);
    QString LastGoodDrive() const { return lastGoodDrive_; }
    // Shows a folder in the tree (opening the folders on the way), without FolderChanged.
    void ShowFolder(const QString& folder);
    // Drive1_Change: the chosen drive's root is shown (true), or, when it cannot be read,
    // text 576 is shown and the drive list returns to the last good drive (false).
    bool ChangeDrive();

    // The splitter: a move is taken when the new left edge lies between `minLeft` and
    // `maxLeft` (pixels); then `layout` runs. x is the pointer's position inside the splitter.
    void SplitterDown();
    bool SplitterMove(int x, int minLeft, int maxLeft, const std::function<void()>& layout);
    void SplitterUp();
    bool Dragging() const { return dragging_; }
    // Drive list and folder tree end at the splitter.
    void FitToSplitter();
    // picSplit's mouse events as SplitterDown, SplitterMove (kept between 795 twips and
    // `maxLeft` pixels, then `layout`) and SplitterUp; true when `event` on `watched` was one.
    bool SplitterMouse(QObject* watched, QEvent* event, int maxLeft, const std::function<void()>& layout);
    // FitToSplitter, then the file list from the splitter to 60 twips before `rightEdge`; its
    // name column gives way so that the size stays in view (the date scrolls in).
    void FitFileList(QTreeWidget* files, int rightEdge);

private:
    void RebuildFolderTree();
    void FillFolderChildren(QTreeWidgetItem* item);
    QString path_;
    QString lastGoodDrive_;
    bool dragging_ = false;
};

// A report-style list: whole rows selected, several at once; columns with a width of 0 twips
// are hidden (sort keys).
QTreeWidget* MakeList(QWidget* parent, int columns, const std::vector<int>& widthsTwips);

// The sort state of one list: each header click flips the order (it starts ascending) and
// sorts by the clicked column's key column.
struct ListSort {
    int column = -1; // key column (0-based); -1 = unsorted
    Qt::SortOrder order = Qt::AscendingOrder;
    // A click on header column `shown` (0-based) sorting by key column `key`.
    void Click(QTreeWidget* list, int shown, int key);
    // Sorts again by the held key (after rows were added).
    void Apply(QTreeWidget* list) const;
    // Sorts ascending by `key` for good (Read, Register).
    void Set(QTreeWidget* list, int key);
};

} // namespace filebrowse
