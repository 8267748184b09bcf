#pragma once
// The file-selection dialog of a trend window: drive and folder lists, the data files of one
// file type, the files selected so far and, for the QN family, the joined event files. Register
// writes the selected set into the open-file list; Cancel leaves it empty.
#include "common/globals.h"
#include "common/ui/folderbrowser.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class dlgSelect : public QDialog {
    Q_OBJECT
public:
    explicit dlgSelect(QWidget* parent = nullptr); // opening (Form_Load)
    ~dlgSelect() override;

    // The open command of trend window `window`: shows the dialog modally over the open-file
    // list that the window has given (OpenFiles::GiveOpenFileList) and returns when it closes.
    // The window then takes the list back when OpenFileCount is above 0.
    static int ShowModal(QWidget* parent, int16_t window);

    // The display type (file pattern of the file list); the only public property.
    void setDispType(int16_t type) { dispType_ = type; }

    QComboBox* Drive1 = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QFrame* picSplit = nullptr;
    std::array<QTreeWidget*, 3> ListView1{}; // 0 file list, 1 selected list, 2 joined-file list
    QGroupBox* Frame1 = nullptr;             // selected files
    QGroupBox* Frame2 = nullptr;             // file types
    QGroupBox* Frame3 = nullptr;             // joined files
    std::array<QRadioButton*, 7> Option1{};
    std::array<QPushButton*, 4> Command1{};  // Select, Deselect, Register, Cancel
    QToolButton* Command3 = nullptr;         // help

    // Event handlers (public so that tests drive them as a user would).
    void Form_Activate();
    void Drive1_Change();
    void Drive1_GotFocus();
    void Dir1_Change();
    void Dir1_GotFocus();
    void ListView1_GotFocus(int index);
    // Return in list `index`: on highlighted files of the file list it selects them as Select
    // does and is taken (true); anywhere else it goes on to the default button, Register.
    bool ListView1_Return(int index);
    void ListView1_ColumnClick(int index, int column); // column counted from 1
    void Option1_Click(int index);
    void Command1_Click(int index);
    void Command3_Click();
    void picSplit_MouseDown();
    void picSplit_MouseMove(int x); // x in the splitter's own pixels
    void picSplit_MouseUp();
    void Form_Resize();

    // The folder the folder list shows (no trailing "/" except for a drive's root).
    QString Dir1Path() const { return browser_->Path(); }
    // Shows another folder, as a click in the folder list does.
    void SetDir1Path(const QString& path);
    // The drive list's entry for a path: the mount point that holds it.
    void SetDrive(const QString& path);
    int16_t SetType() const { return setType_; }
    int16_t DispType() const { return dispType_; }
    int16_t FocusedList() const { return focusedList_; }
    int32_t JoinedCount() const { return joined_.Count; }

    void done(int r) override;

private:
    void SetCaptions();
    void SetThirdColumnHeader();
    void ArrangeForType(int index);
    void RestoreFileList();
    void LoadJoinedFiles();
    void SaveJoinedFiles();
    void AddJoinedFileRow(const QString& path);
    bool AddSelectedRow(const QString& path);
    // Select in the list of saved views: the first marked view becomes the selected file. A
    // view marked alone in a list of data files is selected so too.
    void SelectView();
    // The marked rows of the file list, as paths in list order.
    QStringList MarkedFiles() const;
    void RemoveSelectedFiles();
    bool RegisterFiles();
    void Form_Unload();
    void SortList(int index);
    void ReturnFocus();

    int16_t windowNo_ = 0;
    int16_t dispType_ = 0;
    int16_t setType_ = -1;
    filebrowse::FolderBrowser* browser_ = nullptr;
    QString folderText_;
    QWidget* returnFocus_ = nullptr;
    int16_t focusedList_ = 0;
    // The interval of the last row added: a file that gives none (a DND file of one record)
    // shares the interval of the files before it.
    int32_t rowInterval_ = 0;
    bool unloaded_ = false;
    JoinedFilesRecord joined_;
    std::array<filebrowse::ListSort, 3> sort_;
};
