#pragma once
// The audit trail of one audit group: every record of the group's audit files in a locked grid
// of seven columns, filled once at load; the filter hides the rows of rejected records. Enter
// opens a record's detail with this window disabled meanwhile; the records go to a CSV file,
// to the printer or the PDF printer, and the group's file properties to the property sheet.
// The print and the exports let events run behind a progress window with Cancel: meanwhile the
// window's commands are refused with the busy tip and its close waits for their end.
#include "alarmaudit/ui/listviewers.h"
#include "printing/ui/clsPrinter.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QToolBar;
class clsAuditFilter;
struct AuditRecord;

class frmAuditTrailGroup : public QWidget, public AuditViewer {
public:
    // The main window's part, registered at start-up: the call back on unload.
    struct Hooks {
        std::function<void(QWidget* parent, QWidget* window)> ReleaseAuditInstace;
    };
    static Hooks& Parents();

    // Toolbar keys, left to right (a separator stands before "Property").
    static constexpr const char* kKeys[] = {"config", "print", "csv", "Excel", "pdf", "filter", "search", "Property", "help"};

    explicit frmAuditTrailGroup(QWidget* owner = nullptr);
    ~frmAuditTrailGroup() override;

    QToolBar* tlbMain = nullptr;
    QLabel* lblDescription = nullptr;
    clsPrinter Printer;

    platform::GridView* sprAuditViewer() const override { return grid_; }
    int DateColumnIndex() const override { return 1; }
    int ContentColumnIndex() const override { return 2; }
    int UserNameColumnIndex() const override { return 3; }
    int FileNameColumnIndex() const { return 4; }
    int EditColumnIndex() const { return 5; }
    int BeforeColumnIndex() const { return 6; }
    int AfterColumnIndex() const { return 7; }

    // No collection is kept as an empty one; one entry names the file in the printout.
    void SetFileProperty(std::shared_ptr<FilePropertyCollection> properties);
    void SetParent(QWidget* parent) { parent_ = parent; }
    void SetGroupNo(int32_t number) { groupNo_ = number; }
    int32_t GroupNo() const { return groupNo_; }
    const FilePropertyCollection& FileProperties() const { return *files_; }

    QAction* Button(const QString& key) const;
    static QString Description(const QString& key);
    void ShowButtonDescription(int x, int y);
    void UpdateToolbarState();
    void tlbMain_ButtonClick(const QString& key);
    void Form_Resize();

    void EditFilter();
    // Hides the rows of the records the filter rejects; the grid keeps every row.
    void ApplyFilter();
    const clsAuditFilter& Filter() const { return *filter_; }
    // The detail of record `index` (0-based) of the group's table.
    void ShowDetail(int index);
    void ShowSearchDialog();
    QDialog* FindDialog() const { return findDialog_.data(); }
    void ExportCsv();
    // The grid's texts, header row and hidden rows included, into a workbook named in a save
    // dialog ("AuditGroup<n>.xlsx"), then opened through the desktop.
    void ExportExcel();
    void ShowFileProperties();

    // The edit column's text of a record, by its event code.
    static QString EditText(const AuditRecord& r);

    // Sets up the grid and fills its rows from the group's table, once; the first show does it
    // when nobody did before. With `ending`, events run at the start and the end of the fill
    // and about every 30 ms in between, and after each pump `ending` says whether the program
    // is ending: the fill then stops where it is and answers false (the window is to go).
    bool FillRows(const std::function<bool()>& ending = {});

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void SetupGrid();
    bool FillGrid(const std::function<bool()>& ending);
    void PrintList(bool pdf);
    const std::vector<AuditRecord>* records() const;

    platform::GridView* grid_ = nullptr;
    std::shared_ptr<clsAuditFilter> filter_;
    QPointer<QDialog> findDialog_;
    std::shared_ptr<FilePropertyCollection> files_;
    QPointer<QWidget> parent_;
    int32_t groupNo_ = 0;
    bool loaded_ = false;
    bool filled_ = false;
    bool released_ = false;
};
