#pragma once
// The audit-file chooser: drive list and folder tree, the folder's audit files, and the files
// selected so far. Read hands the selected files over in the order of their start times
// (AuditFileNames); Cancel leaves the list empty.
#include "common/ui/folderbrowser.h"
#include "recorder/decoder/clsZTA.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

class dlgAuditFileSelect : public QDialog {
public:
    explicit dlgAuditFileSelect(QWidget* parent = nullptr); // Form_Load
    ~dlgAuditFileSelect() override;

    // Shows the chooser modally; afterwards AuditFileNames holds the chosen files.
    static int ShowModal(QWidget* parent);

    QComboBox* Drive1 = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QFrame* picSplit = nullptr;
    std::array<QTreeWidget*, 2> ListView1{}; // 0 the folder's audit files, 1 the selected files
    QGroupBox* fraSelectedFile = nullptr;
    QGroupBox* fraFileType = nullptr;
    std::array<QRadioButton*, 1> optFileExtension{};
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdUnselect = nullptr;
    QPushButton* cmdRead = nullptr;
    QPushButton* cmdCancel = nullptr;
    QToolButton* cmdHelp = nullptr;

    // Event handlers (public so that tests drive them as a user would).
    void Form_Activate();
    void Form_Resize();
    void Drive1_Change();
    void Drive1_GotFocus();
    void Dir1_GotFocus() { Drive1_GotFocus(); }
    void Dir1_Change();
    void ListView1_GotFocus(int index);
    // Return in list `index`: on highlighted files of the file list it selects them as Select
    // does and is taken (true); anywhere else it goes on to the default button, Register.
    bool ListView1_Return(int index);
    void ListView1_ColumnClick(int index, int column); // column counted from 1
    void cmdSelect_Click();
    void cmdUnselect_Click();
    void cmdRead_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void picSplit_MouseDown();
    void picSplit_MouseMove(int x); // x in the splitter's own pixels
    void picSplit_MouseUp();

    // The folder shown; another folder, as a click in the folder tree does.
    QString Dir1Path() const { return browser_->Path(); }
    void SetDir1Path(const QString& path);

    void done(int r) override;

private:
    void RestoreLastFolder();
    void ApplyCaptions();
    void PrepareSelectedFiles();
    void Form_Unload();
    void ReturnFocus();

    filebrowse::FolderBrowser* browser_ = nullptr;
    std::unique_ptr<clsZTA> zta_;
    QWidget* returnFocus_ = nullptr;
    QString lastGoodFolder_;
    bool unloaded_ = false;
    std::array<filebrowse::ListSort, 2> sort_;
};
