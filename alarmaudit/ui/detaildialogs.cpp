/*
 * Shows a detail list in a window of fixed size fitted to its rows. The first show event runs
 * Form_Load, which sets up the grid and copies the list into it, so the list must be set before
 * that; later shows keep the grid as built. The group variant can disable its owner while it is
 * open, and releaseOwner enables the owner again on close or destruction.
 */
#include "alarmaudit/ui/detaildialogs.h"

#include "alarmaudit/ui/conditionpanels.h"
#include "common/ui/uikit.h"
#include "platform/ui/grid/gridview.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScreen>
#include <QWindow>

frmDetailDialog::frmDetailDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDetailDialog"));
    sprDetailView = new platform::GridView(this);
    sprDetailView->setObjectName(QStringLiteral("sprDetailView"));
    sprDetailView->move(0, 0);
}

frmDetailDialog::~frmDetailDialog() = default;

void frmDetailDialog::showEvent(QShowEvent* e)
{
    Form_Load();
    QDialog::showEvent(e);
}

void frmDetailDialog::Form_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    auditui::ApplyDialogLook(this);
    SetupGrid();
    ShowDetails();
}

void frmDetailDialog::SetupGrid()
{
    platform::GridView* g = sprDetailView;
    g->SetGrayAreaColor(uikit::bgr(uikit::kPaleYellow));
    g->horizontalHeader()->hide();
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->SetBlockSelection(false);
    g->grid()->SetAllLocked(true);
    // The single data column takes the contents; the headers go into column 0, the row header,
    // which is not counted here.
    g->grid()->SetMaxCols(1);
}

void frmDetailDialog::ShowDetails()
{
    platform::GridView* g = sprDetailView;
    platform::GridModel* m = g->grid();
    const int n = details_ ? details_->count() : 0;
    m->SetMaxRows(0);
    m->SetMaxRows(n);
    for (int i = 1; i <= n; ++i) {
        const auto r = details_->Item(int16_t(i));
        m->SetText(0, i, r->header());
        m->SetText(1, i, r->content());
    }
    // Widths in the grid's units (average characters of its font).
    const QFontMetrics fm(g->font());
    // At least 1, so the division below never meets a zero. With an average of 7 pixels, a header
    // 140 pixels wide measures 20 units and its column gets 21.
    const double unit = std::max(1, fm.averageCharWidth());
    const auto [w0, w1] = detailview::ColumnWidths(
        details_ ? *details_ : clsDetailCollection(), [&](const QString& t) { return fm.horizontalAdvance(t) / unit; });
    g->SetColWidth(0, w0);
    g->SetColWidth(1, w1);
    // The grid sizes itself to its cells; the form is the grid plus its own frame.
    const int frame = 2 * g->frameWidth();
    // columnWidth counts without the row header, so its 0 is the grid's column 1. For the height,
    // 5 rows of 20 pixels and a frame width of 1 give 5 * 20 + 2 = 102.
    const int width = g->verticalHeader()->width() + g->columnWidth(0) + frame;
    const int height = n * g->RowHeightPixels() + frame;
    g->setGeometry(0, 0, width, height);
    setFixedSize(width, height);
}

frmDetailDialogGroup::frmDetailDialogGroup(QWidget* parent) : frmDetailDialog(parent)
{
    setObjectName(QStringLiteral("frmDetailDialogGroup"));
    setAttribute(Qt::WA_DeleteOnClose);
}

// Covers a dialog that is deleted without a close event.
frmDetailDialogGroup::~frmDetailDialogGroup() { releaseOwner(); }

// The returned pointer is good only until the dialog closes and deletes itself; a caller that
// keeps it should hold a QPointer.
frmDetailDialogGroup* frmDetailDialogGroup::ShowFor(QWidget* owner, std::shared_ptr<clsDetailCollection> details,
                                                   const QString& caption)
{
    auto* dlg = new frmDetailDialogGroup;
    dlg->SetDetailData(std::move(details));
    dlg->showModeless(1, owner);
    dlg->setWindowTitle(caption);
    return dlg;
}

void frmDetailDialogGroup::showModeless(int16_t modal, QWidget* owner)
{
    // Once the owner changes, the end of the former one must no longer close this dialog.
    if (owner_ != owner && owner_)
        disconnect(owner_, nullptr, this, nullptr);
    owner_ = owner;
    if (owner) {
        owner->setEnabled(modal == 0);
        // Not the owner's child, so its life is tied to the owner's by hand.
        connect(owner, &QObject::destroyed, this, &QWidget::close, Qt::UniqueConnection);
    }
    // Must precede the transient parent below: windowHandle() is null until showing has created
    // the native window.
    show();
    // Owned (kept above the owner) without being its child, so a disabled owner leaves the
    // detail usable.
    if (owner && owner->window()->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(owner->window()->windowHandle());
    raise();
}

void frmDetailDialogGroup::closeEvent(QCloseEvent* e)
{
    releaseOwner();
    QDialog::closeEvent(e);
}

void frmDetailDialogGroup::releaseOwner()
{
    // Clearing owner_ makes a second run do nothing, so the deletion after a close cannot enable
    // an owner that another detail has disabled meanwhile. If the owner was destroyed, the
    // QPointer is already null.
    if (owner_)
        owner_->setEnabled(true);
    owner_.clear();
}
