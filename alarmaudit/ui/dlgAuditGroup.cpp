/*
 * Shows one row for each audit group and stores the chosen number in G.AuditGroupNo. The
 * constructor marks the groups whose window is open; OK and a double click both end in
 * cmdOK_Click, which refuses marked rows. Table rows count from 0, while the handlers, IsGreyRow
 * and the group numbers count from 1, so the conversion is made wherever the table is touched.
 * G.ModalDialogOpen is -1 from construction until done() or the destructor sets it to 0.
 */
#include "alarmaudit/ui/dlgAuditGroup.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "platform/ui/dialogs.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

using uikit::tw;

dlgAuditGroup::dlgAuditGroup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgAuditGroup"));
    G.ModalDialogOpen = -1;
    setFixedSize(tw(4335), tw(4260));
    SpreadAuditList = new QTableWidget(kWindowCount, 1, this);
    SpreadAuditList->setGeometry(uikit::twRect(120, 60, 4080, 3345));
    SpreadAuditList->horizontalHeader()->setStretchLastSection(true);
    SpreadAuditList->horizontalHeader()->setHighlightSections(false);
    // The rows stretch to share the table's height, and the scroll bars are off. The minimum of 1
    // lets them shrink as far as needed; with a larger minimum the last groups could end up out of
    // reach below the edge.
    SpreadAuditList->verticalHeader()->setMinimumSectionSize(1);
    SpreadAuditList->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SpreadAuditList->verticalHeader()->setHighlightSections(false);
    SpreadAuditList->setSelectionMode(QAbstractItemView::SingleSelection);
    SpreadAuditList->setSelectionBehavior(QAbstractItemView::SelectItems);
    SpreadAuditList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SpreadAuditList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpreadAuditList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdOK = new QPushButton(this);
    cmdOK->setGeometry(uikit::twRect(480, 3550, 1500, 550));
    cmdCancel = new QPushButton(this);
    cmdCancel->setGeometry(uikit::twRect(2400, 3550, 1500, 550));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The signal's row counts from 0, the handler's from 1.
    connect(SpreadAuditList, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { SpreadAuditList_DblClick(row + 1); });

    uikit::CentreOnScreen(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
    Common::SetFormFont(this);
    setWindowTitle(Common::GetLangText(202));
    cmdOK->setText(Common::GetLangText(46));
    cmdCancel->setText(Common::GetLangText(47));
    SpreadAuditList->setHorizontalHeaderItem(0, new QTableWidgetItem(Common::GetLangText(203)));
    // The grey marks are taken once: the chooser is modal, no group window opens meanwhile.
    for (int i = 1; i <= kWindowCount; ++i) {
        auto* item = new QTableWidgetItem(Common::GetLangText(204) + QString::number(i));
        // Marked rows stay enabled and selectable too; it is cmdOK_Click that turns them down.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (MainSUB::AuditWindows[size_t(i)])
            item->setBackground(uikit::bgr(uikit::kGrey));
        // The mark is kept as data besides the colour, so IsGreyRow does not depend on how the row
        // is painted.
        item->setData(Qt::UserRole, bool(MainSUB::AuditWindows[size_t(i)]));
        SpreadAuditList->setItem(i - 1, 0, item);
        SpreadAuditList->setVerticalHeaderItem(i - 1, new QTableWidgetItem(QString::number(i)));
    }
    // Row 1 is current from the start, so Return on the default button picks group 1 unless it is
    // marked.
    SpreadAuditList->setCurrentCell(0, 0);
    SpreadAuditList->scrollToTop();
}

// Needed for a dialog destroyed without being closed; after done() it sets the same 0 again.
dlgAuditGroup::~dlgAuditGroup() { G.ModalDialogOpen = 0; }

int dlgAuditGroup::ShowModal(QWidget* parent)
{
    dlgAuditGroup d(parent);
    return platform::execModal(d);
}

// An accepted close keeps the number cmdOK_Click stored.
void dlgAuditGroup::done(int r)
{
    if (r == QDialog::Rejected)
        G.AuditGroupNo = 0; // Escape counts as Cancel
    G.ModalDialogOpen = 0;
    QDialog::done(r);
}

bool dlgAuditGroup::IsGreyRow(int row) const
{
    // Row 1 is table row 0. Outside the table item() gives null, and the row then counts as not
    // grey, so callers check the range themselves.
    const QTableWidgetItem* it = SpreadAuditList->item(row - 1, 0);
    return it && it->data(Qt::UserRole).toBool();
}

void dlgAuditGroup::cmdOK_Click()
{
    // currentRow() is -1 without a current cell, which gives 0 here and is turned away by the
    // check below.
    const int row = SpreadAuditList->currentRow() + 1;
    // A group whose window is open cannot take new files: nothing happens.
    if (row < 1 || IsGreyRow(row))
        return;
    G.AuditGroupNo = row;
    accept();
}

void dlgAuditGroup::SpreadAuditList_DblClick(int row)
{
    // The clicked row is made current first, because cmdOK_Click reads the choice from the table.
    // A double click on a grey row thus moves the selection but leaves the dialog open.
    if (row >= 1 && row <= kWindowCount)
        SpreadAuditList->setCurrentCell(row - 1, 0);
    cmdOK_Click();
}

void dlgAuditGroup::cmdCancel_Click()
{
    G.AuditGroupNo = 0;
    reject();
}
