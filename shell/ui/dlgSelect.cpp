/*
 * Lets the user collect data files for one trend window and hands the choice on through the shared
 * state in G. On opening, the constructor rebuilds the selected rows from G's open-file names and
 * the joined event files from the window's record. Folder and type changes refill the file list
 * through Dir1_Change, Select and Deselect move files into and out of the selected list, and
 * Register checks that list before committing it. Two types are kept apart: dispType_ filters the
 * files on show, while setType_ belongs to the selected set. Closing with a result other than
 * Accepted sets G.OpenFileCount to 0, which tells the caller that nothing was chosen.
 */
#include "shell/ui/dlgSelect.h"
#include "common/manual.h"

#include "common/ui/drivefolder.h"

#include "platform/ui/dialogs.h"
#include "recorder/decoder/clsVDP.h"
#include "recorder/detect/viewfile.h"
#include "recorder/ui/treefilerows.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/openfiles.h"
#include "common/settings.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "shell/ui/selectfiles.h"
#include "common/ui/uikit.h"
#include "common/ui/writefailures.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
#include <QKeySequence>
#include <QToolButton>
#include <QTreeWidget>

using recorder::FileListRow;
using uikit::tw;

namespace {

// Used both as the dialog's What's This text and to find the manual chapter behind the help
// button.
constexpr int kHelpContext = 2004;
// The file type of saved views.
constexpr int16_t kViewType = 1;

// Columns (0-based) of the lists. The file list sorts its size and date columns by hidden keys;
// the selected list keeps its size and date keys after the columns the file-set rows fill.
constexpr int kFileSizeKey = 3, kFileDateKey = 4;
// The path column is more than display: RemoveSelectedFiles and RegisterFiles read the full paths
// back from it, so it must hold the unshortened path.
constexpr int kSelPath = 3, kSelSizeKey = 7, kSelDateKey = 8, kSelColumns = 9;
constexpr int kJoinPath = 3, kJoinSizeKey = 4, kJoinDateKey = 5, kJoinColumns = 7;

// A sortable date text of a file's last change (year first).
QString dateKey(const QFileInfo& fi) { return fi.lastModified().toString(QStringLiteral("yyyyMMddHHmmss")); }

// The selected list's hidden size and date keys of an appended row.
void selectedKeys(QTreeWidgetItem* it, const FileListRow& row)
{
    // Both keys are read from the file on disk through the row's path, not parsed from the texts
    // the row shows.
    const QFileInfo fi(row.subItem(recorder::ColPath));
    it->setText(kSelSizeKey, SelectFiles::SizeKey(fi.size()));
    it->setText(kSelDateKey, dateKey(fi));
}

} // namespace

// ---------------------------------------------------------------- opening

dlgSelect::dlgSelect(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // Stays set for as long as the dialog is up; Form_Unload puts it back to 0 on each way out.
    G.ModalDialogOpen = -1;
    setFixedSize(tw(10290), tw(7335));
    setObjectName(QStringLiteral("dlgSelect"));

    // The browser supplies the drive list, folder list and splitter. The three members below are
    // only pointers to its parts, kept so that handlers and callers can reach them.
    browser_ = new filebrowse::FolderBrowser(this);
    browser_->PlaceParts();
    Drive1 = browser_->Drive1;
    Dir1 = browser_->Dir1;
    picSplit = browser_->picSplit;

    // The two columns of width 0 are the hidden sort keys, kFileSizeKey and kFileDateKey.
    ListView1[0] = filebrowse::MakeList(this, 5, {4586, 1587, 4057, 0, 0});
    ListView1[0]->setGeometry(uikit::twRect(2580, 60, 5895, 2835));

    Frame2 = new QGroupBox(this);
    Frame2->setGeometry(uikit::twRect(8520, 1440, 1695, 2520));
    static const char* const captions[7] = {"VD (ZTF)", "VDB", "WJ3000", "QN", "HG5000", "CSV", "DND"};
    // The position in the captions is the type number that Option1_Click stores in dispType_, so
    // the order must not change. The buttons stand 320 twips apart: the first at 240, the last at
    // 240 + 320 * 6 = 2160, ending at 2460 inside the frame's 2520.
    for (int k = 0; k < 7; ++k) {
        Option1[size_t(k)] = new QRadioButton(QString::fromLatin1(captions[k]), Frame2);
        Option1[size_t(k)]->setGeometry(uikit::twRect(120, 240 + 320 * k, 1455, 300));
        connect(Option1[size_t(k)], &QRadioButton::clicked, this, [this, k] { Option1_Click(k); });
    }

    for (int i = 0; i < 4; ++i) {
        Command1[size_t(i)] = new QPushButton(this);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[2]->setGeometry(uikit::twRect(8520, 120, 1620, 550));
    Command1[3]->setGeometry(uikit::twRect(8520, 780, 1620, 550));
    Command1[0]->setGeometry(uikit::twRect(3600, 3060, 1200, 675));
    Command1[1]->setGeometry(uikit::twRect(4980, 3060, 1200, 675));
    // Return registers, or presses the button that has the focus.
    Command1[2]->setDefault(true);
    Command3 = filebrowse::MakeHelpButton(this, QRect(6600, 3060, 550, 550), [this] { Command3_Click(); });

    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(uikit::twRect(60, 4020, 10035, 1935));
    ListView1[1] = filebrowse::MakeList(Frame1, kSelColumns, {5292, 1764, 9878});
    ListView1[1]->setGeometry(uikit::twRect(120, 240, 9795, 1695));
    Frame3 = new QGroupBox(this);
    Frame3->setGeometry(uikit::twRect(60, 6000, 10035, 1215));
    ListView1[2] = filebrowse::MakeList(Frame3, kJoinColumns, {5292, 1764, 9878});
    ListView1[2]->setGeometry(uikit::twRect(120, 240, 9795, 855));

    browser_->Wire(this, filebrowse::StepsOf(this, [this] { return Frame2->x() - tw(1500); }));
    // Hooked up before the drives are filled and a folder is shown, so that a folder change during
    // opening already refills the file list.
    browser_->FolderChanged = [this] { Dir1_Change(); };

    // 2. Centred; 3. the window it works for.
    uikit::CentreOnScreen(this);
    // Kept for the dialog's whole life: the joined files are loaded and saved, and the set is
    // committed, under this number even if G.CurrentGroupNo changes meanwhile.
    windowNo_ = G.CurrentGroupNo;
    browser_->FillDrives();
    // 4. Fonts; 5. the files of the window, the folder and the type.
    Common::SetFormFont(this);
    // Needs the lists, frames, option buttons and windowNo_ in place, because it loads the joined
    // files by window number and runs Option1_Click, which fills the file list and resizes the
    // frames.
    RestoreFileList();
    // 6-10.
    SetCaptions();
    // The lists get the UIFontName family at the point size the form has after SetFormFont.
    for (QTreeWidget* t : ListView1)
        t->setFont(QFont(UIFontName, font().pointSize()));
    // Deselect has nothing to act on until a filled selected or joined list gets the focus;
    // ListView1_GotFocus then enables it.
    Command1[1]->setEnabled(false);
    // Must follow SetCaptions, which writes the plain date heading into this column and would undo
    // the choice made here.
    SetThirdColumnHeader();
    // 13. Backgrounds (the lists and buttons keep theirs).
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(Frame3), static_cast<QWidget*>(picSplit)})
        uikit::SetBackground(w, uikit::kPaleYellow);
    setWhatsThis(QString::number(kHelpContext));
    // 16. Only the ZTF option is offered; another window's type stays on without being shown.
    for (int k = 1; k < 7; ++k)
        Option1[size_t(k)]->setVisible(false);
    Form_Resize();
}

// Covers a dialog destroyed without done(). After a normal close the unloaded_ flag makes this
// call do nothing.
dlgSelect::~dlgSelect() { Form_Unload(); }

int dlgSelect::ShowModal(QWidget* parent, int16_t window)
{
    // Set before the dialog is built, because the constructor copies it into windowNo_.
    G.CurrentGroupNo = window;
    dlgSelect d(parent);
    return platform::execModal(d);
}

void dlgSelect::done(int r)
{
    // The close box and Escape cancel as the Cancel button does: no file list is handed on.
    if (r != QDialog::Accepted)
        G.OpenFileCount = 0;
    // Runs before the base call, so the folder is stored and G.ModalDialogOpen is 0 again by the
    // time QDialog emits its finished signals.
    Form_Unload();
    QDialog::done(r);
}

void dlgSelect::SetCaptions()
{
    setWindowTitle(Common::GetLangText(217));
    Frame1->setTitle(Common::GetLangText(222));
    Frame2->setTitle(Common::GetLangText(272));
    Frame3->setTitle(Common::GetLangText(6));
    Command1[0]->setText(Common::GetLangText(223));
    Command1[1]->setText(Common::GetLangText(224));
    Command1[2]->setText(Common::GetLangText(227));
    Command1[3]->setText(Common::GetLangText(47));
    const QString name = Common::GetLangText(218), size = Common::GetLangText(219), date = Common::GetLangText(220);
    ListView1[0]->setHeaderLabels({name, size, date});
    // The fourth label heads the path column, kSelPath; the hidden key columns after it get no
    // label.
    ListView1[1]->setHeaderLabels({name, size.trimmed(), date, Common::GetLangText(221)});
    ListView1[2]->setHeaderLabels({name, size.trimmed(), date});
    for (QTreeWidget* t : ListView1)
        t->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    Frame2->resize(Frame2->width(), tw(2520));
    Frame1->move(Frame1->x(), tw(4020));
    ListView1[1]->move(ListView1[1]->x(), tw(240));
}

void dlgSelect::SetThirdColumnHeader()
{
    // Types 1 and 5, and -1 for an empty set, keep the date heading (text 220); the five listed
    // types get text 186. Since setType_ can change with Select and Deselect, both call this again
    // afterwards.
    const bool startTimes = setType_ == 0 || setType_ == 2 || setType_ == 3 || setType_ == 4 || setType_ == 6;
    ListView1[1]->headerItem()->setText(2, Common::GetLangText(startTimes ? 186 : 220));
}

void dlgSelect::RestoreFileList()
{
    LoadJoinedFiles();
    // The folder of the last opening, else the program folder.
    const QString last = MainSUB::LoadLastDataFolder();
    // A remembered folder that no longer exists is replaced by G.AppFolders[0]. With none
    // remembered, no folder is set here and the browser stays where filling the drives left it.
    if (!last.isEmpty()) {
        browser_->ShowFolder(MainSUB::IsFolderExist(last) ? last : G.AppFolders[0]);
    }
    setType_ = G.OpenFileType;
    // setType_ keeps the stored value while the option falls back to 0 when it is out of range: a
    // stored -1 checks option 0 and lists its files, yet the set still counts as having no type.
    const int option = setType_ >= 0 && setType_ <= 6 ? setType_ : 0;
    Option1[size_t(option)]->setChecked(true);
    Option1_Click(option);
    for (int i = 0; i < G.OpenFileCount; ++i)
        AddSelectedRow(G.OpenFileNames.value(i));
    // For other types the joined files get no rows but stay in joined_, so Register writes them
    // back to the window unchanged.
    if (setType_ == 3)
        for (const QString& name : joined_.Names)
            AddJoinedFileRow(name);
}

void dlgSelect::LoadJoinedFiles()
{
    joined_.Clear();
    if (windowNo_ < 1 || windowNo_ > kWindowCount)
        return;
    // Works on a copy, so that deselecting joined files and then cancelling leaves the window's
    // record as it was.
    const JoinedFilesRecord& j = G.Windows[windowNo_].JoinedFiles;
    if (j.Count > 0)
        joined_ = j;
}

void dlgSelect::SaveJoinedFiles()
{
    if (windowNo_ < 1 || windowNo_ > kWindowCount)
        return;
    JoinedFilesRecord& j = G.Windows[windowNo_].JoinedFiles;
    // Cleared first, so that a user who deselected every joined file also empties the window's
    // record.
    j.Clear();
    if (joined_.Count != 0)
        j = joined_;
}

// ---------------------------------------------------------------- drives and folders

void dlgSelect::SetDrive(const QString& path) { browser_->SetDrive(path); }

void dlgSelect::Drive1_Change() { browser_->ChangeDrive(); }

void dlgSelect::Drive1_GotFocus()
{
    // While the drive or folder list has the focus there are no files to act on, so Select and
    // Deselect are both off; ListView1_GotFocus sets them again for a list that has rows.
    Command1[0]->setEnabled(false);
    Command1[1]->setEnabled(false);
}

void dlgSelect::Dir1_GotFocus() { Drive1_GotFocus(); }

void dlgSelect::SetDir1Path(const QString& path)
{
    // A path that does not exist is ignored without a message and the present folder stays.
    if (MainSUB::IsFolderExist(path))
        browser_->OpenFolder(path);
}

void dlgSelect::Dir1_Change()
{
    QTreeWidget* list = ListView1[0];
    list->clear();
    const QString folder = filebrowse::WithSlash(browser_->Path());
    static_assert(kFileSizeKey == 3 && kFileDateKey == 4, "the key columns of filebrowse::FileRows");
    // The date text is also its sort key.
    const auto when = [](const QFileInfo& fi) {
        return fi.lastModified().isValid() ? SelectFiles::FileTimeText(fi.lastModified()) : QString();
    };
    list->addTopLevelItems(filebrowse::FileRows(folder, SelectFiles::FilePattern(dispType_), when, when));
    // New rows arrive in folder order, so the sort last chosen for this list is applied again
    // after each refill.
    SortList(0);
    G.SelectFolder = filebrowse::WithSlash(folder.trimmed());
    // The trailing slash matters: MarkedFiles makes a path by simply joining this text and the
    // file name, as in "/data/" + "day.ztf".
    folderText_ = G.SelectFolder;
}

// ---------------------------------------------------------------- types, sorting, focus

void dlgSelect::Option1_Click(int index)
{
    if (index < 0 || index > 6)
        return;
    // Set before Dir1_Change, which takes the file pattern from it. setType_ is left alone, so
    // looking through another type does not disturb the files already selected. Checking the
    // button from code does not emit clicked, so this handler is not entered again.
    dispType_ = int16_t(index);
    Option1[size_t(index)]->setChecked(true);
    Dir1_Change();
    ArrangeForType(index);
}

void dlgSelect::ArrangeForType(int index)
{
    // Only type 3 has joined files. Frame1 starts at 4020 twips: at height 1910 it ends at 5930,
    // just above Frame3 at 6000; otherwise it grows to 3110, ends at 7130 and takes over the place
    // of the hidden Frame3.
    if (index == 3) {
        Frame3->setVisible(true);
        Frame1->resize(Frame1->width(), tw(1910));
        ListView1[1]->resize(ListView1[1]->width(), tw(1560));
    } else {
        Frame1->resize(Frame1->width(), tw(3110));
        ListView1[1]->resize(ListView1[1]->width(), tw(2710));
        Frame3->setVisible(false);
    }
}

void dlgSelect::ListView1_ColumnClick(int index, int column)
{
    if (index < 0 || index > 2 || column < 1)
        return;
    static constexpr std::array<std::array<int, 3>, 3> keys = {{
        {0, kFileSizeKey, kFileDateKey},
        {0, kSelSizeKey, kSelDateKey},
        {0, kJoinSizeKey, kJoinDateKey},
    }};
    // The column counts from 1 and the keys from 0. In the selected list, column 2 (size) shows
    // visible column 1 but sorts by hidden key 7, while column 4 (path) has no key of its own and
    // sorts by its own text in column 3.
    const int key = column <= 3 ? keys[size_t(index)][size_t(column - 1)] : column - 1;
    sort_[size_t(index)].Click(ListView1[size_t(index)], column - 1, key);
}

void dlgSelect::SortList(int index) { sort_[size_t(index)].Apply(ListView1[size_t(index)]); }

// Remembers the control that has the focus at activation, so that ReturnFocus has a target before
// a list has been entered.
void dlgSelect::Form_Activate() { returnFocus_ = focusWidget(); }

void dlgSelect::ListView1_GotFocus(int index)
{
    if (index < 0 || index > 2)
        return;
    returnFocus_ = ListView1[size_t(index)];
    // An empty list leaves both buttons as they are and counts as the file list for the next
    // Deselect.
    if (ListView1[size_t(index)]->topLevelItemCount() == 0) {
        focusedList_ = 0;
        return;
    }
    QPushButton* select = Command1[0];
    QPushButton* deselect = Command1[1];
    if (dispType_ == 5) {
        // The CSV loader takes one file only.
        if (index != 0) {
            select->setEnabled(false);
            deselect->setEnabled(true);
        } else if (ListView1[1]->topLevelItemCount() == 0) {
            select->setEnabled(true);
            deselect->setEnabled(false);
        } else {
            // A file is already selected, so Select stays off until it is deselected; Deselect
            // keeps its present state.
            select->setEnabled(false);
        }
        return;
    }
    select->setEnabled(index == 0);
    deselect->setEnabled(index != 0);
    // Tells RemoveSelectedFiles which list Deselect works on: 2 means the joined files, other
    // values the selected files.
    focusedList_ = int16_t(index);
}

bool dlgSelect::ListView1_Return(int index)
{
    // Return on highlighted files of the file list takes them as Select does; with none
    // highlighted, or in the lists below, it presses Register, which says when there is nothing
    // to register.
    QPushButton* select = Command1[0];
    // Select can be off even with files highlighted, as when a CSV file is already selected;
    // Return then goes on to the default button.
    if (index != 0 || ListView1[0]->selectedItems().isEmpty() || !select->isEnabled())
        return false;
    select->click();
    return true;
}

// ---------------------------------------------------------------- splitter and layout

void dlgSelect::picSplit_MouseDown() { browser_->SplitterDown(); }

void dlgSelect::picSplit_MouseMove(int x) { browser_->SplitterDrag(x); }

void dlgSelect::picSplit_MouseUp() { browser_->SplitterUp(); }

void dlgSelect::Form_Resize() { browser_->FitFileList(ListView1[0], Frame2->x()); }

void dlgSelect::Command3_Click()
{
    // The dialog is created to stay on top and would otherwise cover the manual it opens.
    etc::ClearTopMost(this);
    etc::OpenManual(Manual::ChapterOfHelpContext(kHelpContext));
}

// ---------------------------------------------------------------- buttons

void dlgSelect::ReturnFocus()
{
    // Clicking a button can take the focus from the list in use; this gives it back. The pointer
    // is null once the dialog has unloaded.
    if (returnFocus_)
        returnFocus_->setFocus();
}

void dlgSelect::Command1_Click(int index)
{
    try {
        switch (index) {
        case 0: {
            // A view is known by what it holds: one marked alone in a list of data files (saved
            // as "day.ztf") is selected as the view it is, and opens as one on Register.
            const QStringList marked = MarkedFiles();
            if (dispType_ == kViewType || (marked.size() == 1 && recorder::IsSavedView(marked.first()))) {
                SelectView();
                ReturnFocus();
                SetThirdColumnHeader();
                break;
            }
            // A view opens alone: data files selected after it take its place.
            if (setType_ == kViewType) {
                ListView1[1]->clear();
                setType_ = dispType_;
            }
            // Both lists are wrapped as file rows, and selectedKeys is passed along so that
            // appended rows get their hidden sort keys.
            recorder::ui::TreeFileRows files(ListView1[0]), selected(ListView1[1], selectedKeys);
            // Caught here rather than by the outer handler, so that sorting, focus and heading are
            // still brought up to date when the reading throws. Deselect below does the same.
            try {
                recorder::RecorderFileReader().Select_FileSet(windowNo_, files, folderText_, selected, [](int n) {
                    Message::ShowMessage(Message::MsgWarning, etc::GetMessageText(n), Common::GetLangText(217));
                });
            } catch (...) {
            }
            SortList(1);
            ReturnFocus();
            SetThirdColumnHeader();
            break;
        }
        case 1:
            try {
                RemoveSelectedFiles();
            } catch (...) {
            }
            ReturnFocus();
            SetThirdColumnHeader();
            break;
        case 2:
            if (ListView1[1]->topLevelItemCount() == 0) {
                Message::ShowMessage(Message::MsgWarning, QString(), QString());
                return;
            }
            // The joined files are saved only after the set was committed, and accept() comes
            // last. When registration fails or is declined, the dialog stays open for another try.
            if (RegisterFiles()) {
                SaveJoinedFiles();
                accept();
            }
            break;
        case 3:
            G.OpenFileCount = 0;
            reject();
            break;
        default:
            break;
        }
    } catch (...) {
        // Errors of the buttons' work are not reported; the dialog stays open.
    }
}

QStringList dlgSelect::MarkedFiles() const
{
    QStringList paths;
    // Walks the rows instead of using selectedItems(), so the paths come in list order whatever
    // order they were marked in.
    for (int r = 0; r < ListView1[0]->topLevelItemCount(); ++r)
        if (const QTreeWidgetItem* it = ListView1[0]->topLevelItem(r); it->isSelected())
            paths << folderText_ + it->text(0);
    return paths;
}

void dlgSelect::SelectView()
{
    // The first marked file of the list, in list order.
    const QString path = MarkedFiles().value(0);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return; // nothing marked, or the file went meanwhile: nothing to say
    // A view opens alone: it takes the place of the files selected before.
    ListView1[1]->clear();
    setType_ = kViewType;
    AddSelectedRow(path);
}

bool dlgSelect::AddSelectedRow(const QString& path)
{
    // rowInterval_ goes in as the fallback and comes out as this file's interval, so the order in
    // which files are added matters: a file that gives no interval takes the one from the row
    // added before it.
    const std::optional<SelectFiles::FileSummary> s = SelectFiles::GetFileSummary(path, rowInterval_);
    if (s) {
        rowInterval_ = s->Interval;
        try {
            recorder::ui::TreeFileRows selected(ListView1[1], selectedKeys);
            recorder::RecorderFileReader().SelectFileSetNippo(0, path, s->Start, s->Interval, s->StartMsec, selected);
            SortList(1);
            // Success leaves here; a missing summary and an exception both fall through to the
            // message below. The callers ignore the result, so a failed file is simply absent from
            // the list.
            return true;
        } catch (...) {
        }
    }
    // A file that vanished or cannot be read leaves the set, and the user is told.
    Message::ShowMessage(Message::MsgWarning, etc::GetMessageText(553) + QStringLiteral("\r\n") + path,
                         Common::GetLangText(217));
    return false;
}

void dlgSelect::AddJoinedFileRow(const QString& path)
{
    const QFileInfo fi(path);
    // Passing the list as parent appends the item to it and gives the list ownership.
    auto* it = new QTreeWidgetItem(ListView1[2]);
    // Without a slash lastIndexOf gives -1, so mid(0) shows the whole text.
    it->setText(0, path.mid(path.lastIndexOf(u'/') + 1));
    it->setText(1, SelectFiles::JoinedSizeText(fi.size()));
    it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    it->setText(2, fi.exists() ? SelectFiles::FileTimeText(fi.lastModified()) : QString());
    it->setText(kJoinPath, path);
    // A joined file that has gone still gets its row, so the user can deselect it: QFileInfo
    // reports size 0 for it, and its date and date key stay empty.
    it->setText(kJoinSizeKey, SelectFiles::SizeKey(fi.size()));
    it->setText(kJoinDateKey, fi.exists() ? dateKey(fi) : QString());
    SortList(2);
}

void dlgSelect::RemoveSelectedFiles()
{
    const int list = focusedList_ == 2 ? 2 : 1;
    QTreeWidget* tree = ListView1[size_t(list)];
    const int col = list == 2 ? kJoinPath : kSelPath;
    if (tree->topLevelItemCount() == 0 || tree->selectedItems().isEmpty())
        return;
    // The paths to keep are copied out first, because clear() deletes the items that hold them.
    // The list is then rebuilt from these paths.
    QStringList kept;
    for (int r = 0; r < tree->topLevelItemCount(); ++r)
        if (!tree->topLevelItem(r)->isSelected())
            kept << tree->topLevelItem(r)->text(col);
    tree->clear();
    if (list == 2) {
        // Names and Count are replaced together so that they agree. This changes the dialog's copy
        // only; the window's record follows on Register.
        joined_.Clear();
        joined_.Names = kept;
        joined_.Count = int32_t(kept.size());
        for (const QString& p : kept)
            AddJoinedFileRow(p);
        return;
    }
    // Each remaining file is read anew, so one that has vanished since it was selected is reported
    // and dropped here.
    for (const QString& p : kept)
        AddSelectedRow(p);
    // An empty set has no type, and SetThirdColumnHeader then goes back to the date heading.
    if (tree->topLevelItemCount() == 0)
        setType_ = -1;
}

bool dlgSelect::RegisterFiles()
{
    G.SelectFolder = filebrowse::WithSlash(browser_->Path().trimmed());
    QTreeWidget* tree = ListView1[1];
    if (tree->topLevelItemCount() == 0)
        return false;
    // The list is sorted by path, the order of files that start together.
    sort_[1].Set(tree, kSelPath);
    QStringList paths;
    for (int r = 0; r < tree->topLevelItemCount(); ++r)
        paths << tree->topLevelItem(r)->text(kSelPath);
    // Registration has two steps: this one only prepares the result, so a file that fails or a
    // refused question ends the method before CommitRegistration is reached.
    const SelectFiles::Registration reg = SelectFiles::PrepareRegistration(paths);
    if (!reg.FailedFile.isEmpty()) {
        // The window keeps the files it has; the user can deselect the file and try again.
        Message::ShowMessage(Message::MsgError, etc::GetMessageText(553) + QStringLiteral("\r\n") + reg.FailedFile,
                             Common::GetLangText(217));
        return false;
    }
    if (reg.Total > SelectFiles::kLargeSetValues) {
        const int answer = Message::ShowMessage(
            Message::MsgConfirmYesNo, Common::GetLangText(230) + QStringLiteral(" : ") + QString::number(reg.Total),
            QString());
        // An answer other than Yes, closing the box included, counts as no: the open-file list is
        // emptied, but the rows stay in the dialog.
        if (answer != Message::IdYes) {
            OpenFiles::ClearOpenFileList();
            return false;
        }
    }
    SelectFiles::CommitRegistration(reg, setType_, windowNo_);
    return true;
}

void dlgSelect::Form_Unload()
{
    if (unloaded_)
        return;
    // Set before the work, so that done() and the destructor together save the folder once.
    unloaded_ = true;
    QString error;
    // A folder that cannot be stored is reported with the file's name, and the closing goes on.
    if (!MainSUB::SaveLastDataFolder(browser_->Path(), &error))
        etc::ReportWriteFailures({etc::WriteFailureLine(G.AppFolders[3] + QStringLiteral("DPASS.ini"), error)});
    returnFocus_ = nullptr;
    // Cleared last, so the flag still stands while a write failure is being reported.
    G.ModalDialogOpen = 0;
}
