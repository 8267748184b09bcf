/*
 * Collects audit files from one or more folders into a second list and passes their paths on
 * through G. A folder change reaches Dir1_Change, which refills ListView1[0]; Select hands both
 * lists to clsZTA, and Read sorts ListView1[1] by start time and copies its paths to
 * G.AuditFileNames before accepting. Closing goes through done(), which empties the result on
 * rejection and runs Form_Unload, where the folder is saved and G.ModalDialogOpen is reset.
 * Localised texts have numeric sort keys in further columns beside them, so the column constants
 * must agree with the code that fills the rows.
 */
#include "alarmaudit/ui/dlgAuditFileSelect.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/settings.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "platform/ui/dialogs.h"
#include "recorder/fileset/filelistrows.h"
#include "recorder/ui/treefilerows.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

using uikit::tw;

namespace {

constexpr int kHelpContext = 2004;

// Columns (0-based). The folder list: name, size, date, then its hidden keys. The selected
// list: the columns the file-set rows fill, then its hidden keys. Sizes, dates and start
// times sort by numbers (bytes, seconds), whatever the locale writes.
constexpr int kFileSizeKey = 3, kFileDateKey = 4, kFileColumns = 5;
// kSelPath is the fourth headed column and also the source of the paths cmdRead_Click hands over;
// columns 7 to 9 are written by selectedKeys, so they must stay clear of the columns the file-set
// rows fill.
constexpr int kSelPath = 3, kSelSizeKey = 7, kSelDateKey = 8, kSelStartKey = 9, kSelColumns = 10;

// Gives the change time in whole seconds since the epoch, so that rows sort by time and not by the
// localised text. A file without a valid change time gets an empty key.
QString dateKey(const QFileInfo& fi)
{
    const QDateTime t = fi.lastModified();
    return t.isValid() ? filebrowse::NumberKey(t.toSecsSinceEpoch()) : QString();
}

// "date hh:mm:ss" of a file's last change: the user's long date format and time separator.
QString fileDateText(const QFileInfo& fi)
{
    if (!fi.lastModified().isValid())
        return {};
    // A date that cannot be formatted leaves the cell empty, so one such file does not stop the
    // folder from being listed.
    try {
        return recorder::fileset::FileTimeText(fi.absoluteFilePath());
    } catch (...) {
        return {};
    }
}

// The selected list's hidden keys of an appended row: size, date and start.
void selectedKeys(QTreeWidgetItem* it, const recorder::FileListRow& row)
{
    // The file is looked up again through the row's path column, because size and date are needed
    // as numbers and not as the texts the row shows.
    const QFileInfo fi(row.subItem(recorder::ColPath));
    it->setText(kSelSizeKey, filebrowse::SizeKey(fi.size()));
    it->setText(kSelDateKey, dateKey(fi));
    // The start as ten-thousandths of a day, the number the row's text was made from.
    bool ok = false;
    QString start = row.subItem(recorder::ColStart);
    start.replace(recorder::locale().decimalSep, u'.');
    const double v = start.toDouble(&ok);
    it->setText(kSelStartKey, ok ? filebrowse::NumberKey(int64_t(std::nearbyint(v * 10000.0))) : QString());
}

} // namespace

// ---------------------------------------------------------------- opening

dlgAuditFileSelect::dlgAuditFileSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgAuditFileSelect"));
    // 1. Held off the hand-off poll while open.
    G.ModalDialogOpen = -1;
    setFixedSize(tw(10290), tw(7335));

    browser_ = new filebrowse::FolderBrowser(this);
    browser_->PlaceParts();
    Drive1 = browser_->Drive1;
    Dir1 = browser_->Dir1;
    picSplit = browser_->picSplit;
    // Set before the drives are filled and the last folder is restored, so the handler exists
    // before the browser is first moved.
    browser_->FolderChanged = [this] { Dir1_Change(); };

    // The last two widths are 0: they belong to the size and date keys, which
    // ListView1_ColumnClick sorts by in place of the visible texts.
    ListView1[0] = filebrowse::MakeList(this, kFileColumns, {4586, 1587, 4057, 0, 0});
    ListView1[0]->setObjectName(QStringLiteral("ListView1_0"));
    ListView1[0]->setGeometry(uikit::twRect(2580, 60, 5895, 2835));

    fraFileType = new QGroupBox(this);
    fraFileType->setObjectName(QStringLiteral("fraFileType"));
    fraFileType->setGeometry(uikit::twRect(8520, 1440, 1695, 800));
    optFileExtension[0] = new QRadioButton(fraFileType);
    optFileExtension[0]->setObjectName(QStringLiteral("optFileExtension_0"));
    optFileExtension[0]->setGeometry(uikit::twRect(120, 300, 1455, 300));
    // clicked comes from the user's press and not from setChecked, so checking the button in
    // RestoreLastFolder does not refill the list.
    connect(optFileExtension[0], &QRadioButton::clicked, this, [this] { Dir1_Change(); });

    cmdRead = new QPushButton(this);
    cmdRead->setGeometry(uikit::twRect(8520, 120, 1620, 550));
    cmdCancel = new QPushButton(this);
    cmdCancel->setGeometry(uikit::twRect(8520, 780, 1620, 550));
    cmdSelect = new QPushButton(this);
    cmdSelect->setGeometry(uikit::twRect(3600, 3060, 1200, 675));
    cmdUnselect = new QPushButton(this);
    cmdUnselect->setGeometry(uikit::twRect(4980, 3060, 1200, 675));
    // Return reads, or presses the button that has the focus.
    cmdRead->setDefault(true);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdUnselect, &QPushButton::clicked, this, [this] { cmdUnselect_Click(); });
    connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    cmdHelp = filebrowse::MakeHelpButton(this, QRect(6600, 3060, 550, 550), [this] { cmdHelp_Click(); });

    fraSelectedFile = new QGroupBox(this);
    fraSelectedFile->setObjectName(QStringLiteral("fraSelectedFile"));
    ListView1[1] = filebrowse::MakeList(fraSelectedFile, kSelColumns, {2400, 1000, 2600, 3600});
    ListView1[1]->setObjectName(QStringLiteral("ListView1_1"));

    // The limit is passed as a function, so it is worked out from the frame's position when asked
    // for and not fixed at this moment.
    browser_->Wire(this, filebrowse::StepsOf(this, [this] { return fraFileType->x() - tw(1500); }));

    // 2. Centred; 3. the drives and the last good one.
    uikit::CentreOnScreen(this);
    browser_->FillDrives();
    // 4. The selected files' frame.
    fraSelectedFile->setGeometry(uikit::twRect(60, 4020, 10035, 3110));
    ListView1[1]->setGeometry(uikit::twRect(120, 240, 9795, 2710));
    // 5. Fonts; 6. the folder of the last opening.
    Common::SetFormFont(this);
    // Must follow FillDrives, since it moves the browser that was filled there, and come before
    // the Dir1_Change below, which lists the folder it ends on.
    RestoreLastFolder();
    // 7.-9.
    ApplyCaptions();
    for (QTreeWidget* t : ListView1)
        t->setFont(QFont(UIFontName, font().pointSize()));
    // 10.-11.
    cmdUnselect->setEnabled(false);
    // Explicit first fill: it lists the starting folder and also records it as the last good one
    // if it can be read.
    Dir1_Change();
    setWhatsThis(QString::number(kHelpContext));
    Form_Resize();
}

// Covers a dialog destroyed without done() having run; after done() the call returns at once. The
// browser is a child widget, deleted after this body, so its path can still be read.
dlgAuditFileSelect::~dlgAuditFileSelect() { Form_Unload(); }

int dlgAuditFileSelect::ShowModal(QWidget* parent)
{
    dlgAuditFileSelect d(parent);
    return platform::execModal(d);
}

// OK, Cancel and Escape all end here. An accepted close leaves the names that cmdRead_Click
// stored; the clean-up runs before QDialog::done, so G.ModalDialogOpen is already 0 when the modal
// call returns.
void dlgAuditFileSelect::done(int r)
{
    if (r == QDialog::Rejected) {
        // Escape counts as Cancel: no files.
        G.AuditFileNames.clear();
        G.AuditFileCount = 0;
    }
    Form_Unload();
    QDialog::done(r);
}

void dlgAuditFileSelect::RestoreLastFolder()
{
    // With nothing stored, the browser stays on the folder it already shows.
    const QString folder = MainSUB::LoadLastDataFolder();
    if (!folder.isEmpty()) {
        // A stored folder that is gone: the program folder.
        browser_->ShowFolder(MainSUB::IsFolderExist(folder) ? folder : G.AppFolders[0]);
    }
    optFileExtension[0]->setVisible(true);
    optFileExtension[0]->setChecked(true);
}

void dlgAuditFileSelect::ApplyCaptions()
{
    setWindowTitle(Common::GetLangText(217));
    const QString name = Common::GetLangText(218), size = Common::GetLangText(219), date = Common::GetLangText(220);
    ListView1[0]->setHeaderLabels({name, size, date});
    ListView1[1]->setHeaderLabels({name, size, date, Common::GetLangText(221)});
    // Column 1 is the size in both lists; its header is aligned right.
    for (QTreeWidget* t : ListView1)
        t->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    fraSelectedFile->setTitle(Common::GetLangText(222));
    cmdSelect->setText(Common::GetLangText(223));
    cmdUnselect->setText(Common::GetLangText(224));
    cmdRead->setText(Common::GetLangText(227));
    cmdCancel->setText(Common::GetLangText(47));
    fraFileType->setTitle(Common::GetLangText(272));
    optFileExtension[0]->setText(QStringLiteral("*.zta"));
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(fraSelectedFile),
                       static_cast<QWidget*>(fraFileType), static_cast<QWidget*>(optFileExtension[0]),
                       static_cast<QWidget*>(picSplit)})
        uikit::SetBackground(w, uikit::kPaleYellow);
}

// ---------------------------------------------------------------- folders and lists

void dlgAuditFileSelect::Drive1_Change() { browser_->ChangeDrive(); }

// With the focus on the drives or the folder tree neither list is the active one, so both buttons
// go off until ListView1_GotFocus turns one on.
void dlgAuditFileSelect::Drive1_GotFocus()
{
    cmdSelect->setEnabled(false);
    cmdUnselect->setEnabled(false);
}

void dlgAuditFileSelect::SetDir1Path(const QString& path) { browser_->OpenFolder(path); }

// Refills the folder's list for the browser's present path. It runs on the browser's
// FolderChanged, on a click on the file type and once from the constructor.
void dlgAuditFileSelect::Dir1_Change()
{
    QTreeWidget* list = ListView1[0];
    // Cleared before the checks, so that the early returns leave an empty list and not the rows of
    // the former folder.
    list->clear();
    const QString folder = filebrowse::WithSlash(browser_->Path());
    if (browser_->Path().isEmpty())
        return;
    QDir dir(folder);
    if (!dir.exists() || !dir.isReadable()) {
        // A folder that cannot be read: say so and go back to the last good one.
        Message::ShowMessage(Message::MsgError, Common::GetLangText(576), QString());
        // The comparison ends the recursion. If the last good folder has become unreadable too,
        // the second call finds the path equal to lastGoodFolder_ and stops with the list empty.
        if (!lastGoodFolder_.isEmpty() && lastGoodFolder_ != browser_->Path()) {
            browser_->ShowFolder(lastGoodFolder_);
            Dir1_Change();
        }
        return;
    }
    // Set only after the folder passed the check, which is what makes it usable as the place to
    // fall back to.
    lastGoodFolder_ = browser_->Path();
    static_assert(kFileSizeKey == 3 && kFileDateKey == 4, "the key columns of filebrowse::FileRows");
    list->addTopLevelItems(filebrowse::FileRows(folder, QStringLiteral("*.zta"), fileDateText, dateKey));
    // The new rows come in the order FileRows gives them; the list's own sort state is applied to
    // them again.
    sort_[0].Apply(list);
    G.SelectFolder = filebrowse::WithSlash(browser_->Path().trimmed());
}

// Turns a header click into a sort column. The column counts from 1: column 2 of the folder list
// sorts by key column 3, column 3 of the selected list by key column 8. Other columns sort by
// their own text, so column 4 of the selected list uses column 3, the path.
void dlgAuditFileSelect::ListView1_ColumnClick(int index, int column)
{
    if (index < 0 || index > 1 || column < 1)
        return;
    int key = column - 1;
    if (column == 2)
        key = index == 0 ? kFileSizeKey : kSelSizeKey;
    else if (column == 3)
        key = index == 0 ? kFileDateKey : kSelDateKey;
    sort_[size_t(index)].Click(ListView1[size_t(index)], column - 1, key);
}

void dlgAuditFileSelect::Form_Activate() { returnFocus_ = focusWidget(); }

void dlgAuditFileSelect::ListView1_GotFocus(int index)
{
    if (index < 0 || index > 1)
        return;
    // Remembered before the empty check, so an empty list can get the focus back as well; the
    // buttons then keep their state.
    returnFocus_ = ListView1[size_t(index)];
    if (ListView1[size_t(index)]->topLevelItemCount() == 0)
        return;
    // Select belongs to the folder list and Unselect to the selected list, so the two are switched
    // as a pair.
    cmdSelect->setEnabled(index == 0);
    cmdUnselect->setEnabled(index == 1);
}

bool dlgAuditFileSelect::ListView1_Return(int index)
{
    // Return on highlighted files of the folder's list takes them as Select does; with none
    // highlighted, or in the selected list, it presses Register, which says when there is
    // nothing to read.
    if (index != 0 || ListView1[0]->selectedItems().isEmpty() || !cmdSelect->isEnabled())
        return false;
    cmdSelect->click();
    return true;
}

// ---------------------------------------------------------------- splitter and layout

void dlgAuditFileSelect::picSplit_MouseDown() { browser_->SplitterDown(); }

void dlgAuditFileSelect::picSplit_MouseMove(int x) { browser_->SplitterDrag(x); }

void dlgAuditFileSelect::picSplit_MouseUp() { browser_->SplitterUp(); }

void dlgAuditFileSelect::Form_Resize() { browser_->FitFileList(ListView1[0], fraFileType->x()); }

// ---------------------------------------------------------------- buttons

void dlgAuditFileSelect::ReturnFocus()
{
    // Pressing a button takes the focus from the list; this gives it back to the widget noted
    // last. The pointer is null before the first note and after Form_Unload.
    if (returnFocus_)
        returnFocus_->setFocus();
}

void dlgAuditFileSelect::cmdSelect_Click()
{
    try {
        // Made on the first Select and kept for the dialog's life, so later calls work with the
        // same object.
        if (!zta_)
            zta_ = std::make_unique<clsZTA>();
        // The adapters let clsZTA work on rows without knowing the tree widgets. selectedKeys is
        // given to the second one alone, so appended rows get their hidden sort keys there.
        recorder::ui::TreeFileRows files(ListView1[0]), selected(ListView1[1], selectedKeys);
        zta_->Select_FileSet(files, filebrowse::WithSlash(browser_->Path()), selected, [](int n) {
            Message::ShowMessage(Message::MsgWarning, etc::GetMessageText(n), Common::GetLangText(217));
        });
        // Appended rows are brought into the order the selected list is sorted by.
        sort_[1].Apply(ListView1[1]);
    } catch (...) {
    }
    ReturnFocus();
}

void dlgAuditFileSelect::cmdUnselect_Click()
{
    QTreeWidget* tree = ListView1[1];
    // Taken before the deletion, which may empty the list; the focus must go back in that case
    // too.
    const bool hadRows = tree->topLevelItemCount() > 0;
    try {
        // Deleting a tree item also takes it out of its tree. selectedItems() returns a separate
        // list, so the loop is not disturbed by that.
        qDeleteAll(tree->selectedItems());
    } catch (...) {
    }
    if (hadRows)
        ReturnFocus();
}

void dlgAuditFileSelect::PrepareSelectedFiles()
{
    G.SelectFolder = filebrowse::WithSlash(browser_->Path().trimmed());
    // In the order of the files' start times (a number, whatever the locale's date order).
    if (ListView1[1]->topLevelItemCount() > 0)
        sort_[1].Set(ListView1[1], kSelStartKey);
}

// Sorting has to come before the loop, because the paths are taken from top to bottom: files
// starting at 9:00 and 8:00 are handed over as 8:00, 9:00. The results are stored before accept(),
// which closes the dialog through done().
void dlgAuditFileSelect::cmdRead_Click()
{
    QTreeWidget* tree = ListView1[1];
    if (tree->topLevelItemCount() == 0) {
        Message::ShowMessage(Message::MsgWarning, QString(), QString());
        // The dialog stays open, so files can still be selected.
        return;
    }
    PrepareSelectedFiles();
    QStringList paths;
    for (int r = 0; r < tree->topLevelItemCount(); ++r)
        paths << tree->topLevelItem(r)->text(kSelPath);
    G.AuditFileNames = paths;
    G.AuditFileCount = int32_t(paths.size());
    accept();
}

void dlgAuditFileSelect::cmdCancel_Click()
{
    G.AuditFileNames.clear();
    G.AuditFileCount = 0;
    reject();
}

void dlgAuditFileSelect::cmdHelp_Click()
{
    // The dialog is created with the stays-on-top hint; that is lifted first so it does not cover
    // the manual.
    etc::ClearTopMost(this);
    etc::OpenManual(QStringLiteral("auditgroups"));
}

void dlgAuditFileSelect::Form_Unload()
{
    // Both done() and the destructor come here. Without the flag the second run would save the
    // folder again and reset G.ModalDialogOpen, which another dialog may have set in the meantime.
    if (unloaded_)
        return;
    unloaded_ = true;
    MainSUB::SaveLastDataFolder(browser_->Path());
    returnFocus_ = nullptr;
    G.ModalDialogOpen = 0;
}
