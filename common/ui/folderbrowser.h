#pragma once
// The parts the file choosers share: the drive list (mount points), the folder tree and the
// splitter beside them, and report-style lists whose size and date columns sort by hidden
// keys. The data-file and the audit-file choosers each place them and keep their own lists.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QFileInfo;
class QFrame;
class QRect;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace filebrowse {

// A folder path ending in "/".
QString WithSlash(const QString& path);
// The file length right-aligned in 13 characters: a text key that sorts as the number.
QString SizeKey(int64_t bytes);
// A whole number right-aligned in 20 characters, for keys that may be negative or large
// (seconds): sorts as the number for values of one sign.
QString NumberKey(int64_t value);

// What a chooser does on the events of its parts (FolderBrowser::Wire).
struct ChooserSteps {
    std::vector<QTreeWidget*> Lists;                  // the chooser's lists, by index
    std::function<void(int list, int column)> ColumnClick; // a header click (column from 1)
    std::function<void(int list)> ListFocus;
    // Return or Enter in a list: true when the chooser took it there; otherwise it goes on to
    // the default button.
    std::function<bool(int list)> ListReturn;
    std::function<void()> DriveFocus;
    std::function<void()> DriveChanged;               // a drive picked in Drive1
    std::function<void()> DirFocus;
    std::function<void()> Activated;                  // the form became the active window
    std::function<int()> SplitterLimit;               // the splitter's right limit (pixels)
    std::function<void()> Layout;                     // after the splitter moved
};

// Drive1, Dir1 and picSplit of a chooser, created on its form.
class FolderBrowser : public QObject {
public:
    explicit FolderBrowser(QWidget* form);

    QComboBox* Drive1 = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QFrame* picSplit = nullptr;

    // The choosers' places of the drive list, the folder tree and the splitter beside them.
    void PlaceParts();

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
    // The same, then FolderChanged, as a click in the tree does.
    void OpenFolder(const QString& folder)
    {
        ShowFolder(folder);
        if (FolderChanged)
            FolderChanged();
    }
    // Drive1_Change: the chosen drive's root is shown and FolderChanged runs (true), or, when
    // it cannot be read, text 576 is shown and the drive list returns to the last good drive
    // (false).
    bool ChangeDrive();

    // Routes the events of the chooser's parts to `steps`: focus of a list, Drive1 or Dir1, a
    // header click, a drive picked, the splitter's drag (SplitterMouse) and the form's
    // activation. A step that fails does not take the chooser down.
    void Wire(QWidget* form, ChooserSteps steps);
    // The splitter's drag by x (the pointer inside the splitter), kept between 795 twips and
    // the steps' SplitterLimit, then their Layout.
    void SplitterDrag(int x);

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
    // name column gives way so that the size stays in view (the date scrolls in), also when the
    // list's visible width changes later.
    void FitFileList(QTreeWidget* files, int rightEdge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildFolderTree();
    void FitNameColumn();
    QPointer<QTreeWidget> fitted_; // the file list that FitFileList lays out
    QWidget* form_ = nullptr;
    ChooserSteps steps_;
    void FillFolderChildren(QTreeWidgetItem* item);
    QString path_;
    QString lastGoodDrive_;
    bool dragging_ = false;
};

// The steps of a chooser whose lists and handlers carry the usual names (ListView1,
// ListView1_ColumnClick, ListView1_GotFocus, Drive1_GotFocus, Drive1_Change, Dir1_GotFocus,
// Form_Activate, Form_Resize); `limit` gives the splitter's right limit.
template <class Chooser>
ChooserSteps StepsOf(Chooser* c, std::function<int()> limit)
{
    ChooserSteps s;
    s.Lists.assign(c->ListView1.begin(), c->ListView1.end());
    s.ColumnClick = [c](int list, int column) { c->ListView1_ColumnClick(list, column); };
    s.ListFocus = [c](int list) { c->ListView1_GotFocus(list); };
    s.ListReturn = [c](int list) { return c->ListView1_Return(list); };
    s.DriveFocus = [c] { c->Drive1_GotFocus(); };
    s.DriveChanged = [c] { c->Drive1_Change(); };
    s.DirFocus = [c] { c->Dir1_GotFocus(); };
    s.Activated = [c] { c->Form_Activate(); };
    s.SplitterLimit = std::move(limit);
    s.Layout = [c] { c->Form_Resize(); };
    return s;
}

// The rows of a chooser's file list for the files of `folder` matching `pattern` (any letter
// case; no folders, hidden or system files): name, "n KB", dateText, then the hidden size key
// (column 3) and dateKey (column 4). A file whose length or date cannot be read gets its row
// with what could be read.
QList<QTreeWidgetItem*> FileRows(const QString& folder, const QString& pattern,
                                 const std::function<QString(const QFileInfo&)>& dateText,
                                 const std::function<QString(const QFileInfo&)>& dateKey);

// A chooser's help button at `twips` on `form`: "?", its tip and shortcut F1, `help` on a click.
QToolButton* MakeHelpButton(QWidget* form, const QRect& twips, const std::function<void()>& help);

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
