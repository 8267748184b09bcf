/*
 * Shows one table row for each window slot of G.Windows, lets the user rename the groups in use
 * and picks a free one for a new window. Typing goes from the delegate's line edit to NameEdited,
 * which retitles the open window at once; the names reach G.Windows and the settings only through
 * Command1_Click(0) and StoreNames. The choice is left in G.CurrentGroupNo as a row number from 1,
 * or -1 when Command1_Click settles on none. FillNames has to run before a row is tested, because
 * the item flags it sets tell used rows from free ones.
 */
#include "shell/ui/dlgGName.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "common/ui/writefailures.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

using uikit::tw;

namespace {
constexpr int kRows = kWindowCount;

// Reports every keystroke of a name edit, so open windows are renamed as the user types.
class NameDelegate : public QStyledItemDelegate {
public:
    explicit NameDelegate(dlgGName* d) : QStyledItemDelegate(d), dlg_(d) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& idx) const override
    {
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, o, idx));
        if (e) {
            const int row = idx.row() + 1;
            // textEdited fires for the user's typing only, not when the view loads the cell's
            // text, so merely opening an editor neither colours nor renames anything. The row is
            // fixed when the editor is made.
            QObject::connect(e, &QLineEdit::textEdited, dlg_, [this, e, row](const QString& t) {
                QPalette p = e->palette();
                p.setColor(QPalette::Text, QColor(0, 0, 255));
                e->setPalette(p);
                dlg_->NameEdited(row, t);
            });
        }
        return e;
    }

private:
    dlgGName* dlg_;
};
} // namespace

dlgGName::dlgGName(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    G.ModalDialogOpen = -1;
    setFixedSize(tw(4335), tw(4260));

    vaSpread1 = new QTableWidget(kRows, 1, this);
    vaSpread1->setGeometry(uikit::twRect(120, 60, 4080, 3345));
    vaSpread1->horizontalHeader()->setStretchLastSection(true);
    vaSpread1->horizontalHeader()->setHighlightSections(false);
    // Lets Stretch make the rows as low as the table's height demands; the style's own minimum
    // could push the last rows out of view, and both scroll bars are off.
    vaSpread1->verticalHeader()->setMinimumSectionSize(1);
    vaSpread1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch); // all ten rows in view
    vaSpread1->verticalHeader()->setHighlightSections(false);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setSelectionBehavior(QAbstractItemView::SelectItems);
    vaSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double-click means OK; editing starts by typing or F2.
    vaSpread1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    vaSpread1->setItemDelegate(new NameDelegate(this));

    Command1_0 = new QPushButton(this);
    Command1_0->setGeometry(uikit::twRect(480, 3550, 1500, 550));
    Command1_1 = new QPushButton(this);
    Command1_1->setGeometry(uikit::twRect(2400, 3550, 1500, 550));
    Command1_0->setDefault(true);
    connect(Command1_0, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1_1, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(vaSpread1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Command1_Click(0); });
    // Connected after setItemDelegate, since itemDelegate() would otherwise return the table's
    // default delegate.
    connect(vaSpread1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this] { NameEditFinished(vaSpread1->currentRow() + 1); });

    Common::SetFormFont(this);
    SetCaptions();
    uikit::CentreOnScreen(this);
    FillNames();
    vaSpread1->setCurrentCell(0, 0);
    vaSpread1->scrollToTop();
    uikit::SetBackground(this, uikit::kPaleYellow);
}

dlgGName::~dlgGName() { G.ModalDialogOpen = 0; }

void dlgGName::done(int r)
{
    G.ModalDialogOpen = 0;
    QDialog::done(r);
}

void dlgGName::SetCaptions()
{
    setWindowTitle(Common::GetLangText(202));
    Command1_0->setText(Common::GetLangText(46));
    Command1_1->setText(Common::GetLangText(47));
    vaSpread1->setHorizontalHeaderItem(0, new QTableWidgetItem(Common::GetLangText(203)));
}

// A group in use (GroupInUse is -1) gets a grey, editable row; a free one can only be selected.
// Slots count from 1 and table rows from 0: n = 3 fills table row 2, headed "3".
void dlgGName::FillNames()
{
    for (int n = 1; n <= kRows; ++n) {
        const QString& file = G.Windows[n].WindowFileName;
        auto* item = new QTableWidgetItem(file.isEmpty() ? G.Windows[n].GroupNames : file);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (G.Windows[n].GroupInUse == -1) {
            item->setBackground(uikit::bgr(uikit::kGrey));
            f |= Qt::ItemIsEditable;
        }
        item->setFlags(f);
        vaSpread1->setItem(n - 1, 0, item);
        vaSpread1->setVerticalHeaderItem(n - 1, new QTableWidgetItem(QString::number(n)));
    }
}

// Tests the flag FillNames set, not GroupInUse, so the answer matches what the table shows. Rows
// count from 1; one without an item, such as 0, is not grey.
bool dlgGName::IsGreyRow(int row) const
{
    const QTableWidgetItem* it = vaSpread1->item(row - 1, 0);
    return it && (it->flags() & Qt::ItemIsEditable);
}

void dlgGName::NameEdited(int row, const QString& text)
{
    // A group in use whose window pointer is null is passed over.
    if (IsGreyRow(row))
        if (QWidget* w = MainSUB::TrendWindows[row])
            w->setWindowTitle(text);
    // The text turns blue in the editor (the delegate colours it); touching the item here
    // would reload the editor from the model and lose the keystroke.
}

void dlgGName::NameEditFinished(int row)
{
    if (QTableWidgetItem* it = vaSpread1->item(row - 1, 0))
        it->setForeground(QColor(0, 0, 0));
}

void dlgGName::StoreNames()
{
    // Takes the text of every row, so a slot that showed its GroupNames now has that text as its
    // WindowFileName. The names stay in G.Windows even when saving them fails.
    for (int n = 1; n <= kRows; ++n)
        if (const QTableWidgetItem* it = vaSpread1->item(n - 1, 0))
            G.Windows[n].WindowFileName = it->text();
    QString error;
    if (!MainSUB::SaveGroupNames(true, &error))
        etc::ReportWriteFailures({etc::WriteFailureLine(G.AppFolders[3] + QStringLiteral("GName.ini"), error)});
}

void dlgGName::Command1_Click(int index)
{
    G.CurrentGroupNo = -1;
    if (index != 0) {
        reject();
        return;
    }
    // A name still being typed counts.
    for (QLineEdit* ed : vaSpread1->viewport()->findChildren<QLineEdit*>())
        if (ed->isVisible()) {
            // commitData makes the view write the editor's text into the item, where StoreNames
            // reads it; it has to come before closeEditor, which gives the editor up.
            emit vaSpread1->itemDelegate()->commitData(ed);
            emit vaSpread1->itemDelegate()->closeEditor(ed);
        }
    StoreNames();
    // A double-click on the third row gives 2 + 1 = 3; without a current cell, currentRow() is -1
    // and row becomes 0. The names are already stored here, even if a grey row then keeps the
    // dialog open.
    const int row = vaSpread1->currentRow() + 1;
    if (row < 1 || IsGreyRow(row))
        return; // a group in use cannot take a new window
    G.CurrentGroupNo = short(row);
    accept();
}
