#pragma once
// The read-only detail dialogs: a two-column grid of (header, content) lines, without column
// headers or scroll bars, sized to its texts, with the form fitted around it. The dialog builds
// its grid when it is first shown, from the list set before.
#include "alarmaudit/detailrecords.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace platform {
class GridView;
}

class frmDetailDialog : public QDialog {
public:
    explicit frmDetailDialog(QWidget* owner = nullptr);
    ~frmDetailDialog() override;
    platform::GridView* sprDetailView = nullptr;

    void SetDetailData(std::shared_ptr<clsDetailCollection> details) { details_ = std::move(details); }
    // Builds the grid and fits the form (run once, at the first show).
    void Form_Load();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SetupGrid();
    void ShowDetails();
    std::shared_ptr<clsDetailCollection> details_;
    bool loaded_ = false;
};

// The audit group window's twin: shown by showModeless, which keeps its owner disabled until
// the detail closes when `modal` is set. The detail is never a child of its owner (a disabled
// owner would disable it too): it is kept above the owner and closes when the owner goes.
class frmDetailDialogGroup : public frmDetailDialog {
public:
    explicit frmDetailDialogGroup(QWidget* parent = nullptr);
    ~frmDetailDialogGroup() override;
    void showModeless(int16_t modal, QWidget* owner);
    // The group window's sequence: a new detail of `details`, shown modeless over `owner` with
    // the owner disabled, then its caption. It deletes itself when closed.
    static frmDetailDialogGroup* ShowFor(QWidget* owner, std::shared_ptr<clsDetailCollection> details,
                                         const QString& caption);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void releaseOwner();
    QPointer<QWidget> owner_;
};
