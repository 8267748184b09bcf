/*
 * Supplies the parts of a file chooser window: a drive list, a folder tree read one level at a
 * time, a draggable splitter, and functions that build, fill and sort file lists. FolderBrowser
 * creates its widgets on the form it is given, and Wire ties them to the form's optional
 * callbacks. path_ is the shown folder. ShowFolder sets it silently, while ChangeDrive and a new
 * current item in the tree also call FolderChanged. Resizing refits the name column only after
 * FitFileList has named the list to fit.
 */
#include "common/ui/folderbrowser.h"

#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "platform/files.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace filebrowse {

namespace {
constexpr int kPathRole = Qt::UserRole + 1;   // folder item's full path
constexpr int kFilledRole = Qt::UserRole + 2; // folder item's children listed
} // namespace

QString WithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

// The list compares these keys as text, so they are padded to equal length. Unpadded, 1024 would
// sort before 900; with leading spaces 900 comes first, as it should.
QString SizeKey(int64_t bytes) { return QString::number(bytes).rightJustified(13, u' '); }

// Twenty places hold every int64_t, the longest being the lowest value with 19 digits and a sign.
// Text order equals number order for values from zero up.
QString NumberKey(int64_t value) { return QString::number(value).rightJustified(20, u' '); }

FolderBrowser::FolderBrowser(QWidget* form) : QObject(form)
{
    Drive1 = new QComboBox(form);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new QTreeWidget(form);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Dir1->setColumnCount(1);
    Dir1->setUniformRowHeights(true);
    Dir1->setIndentation(uikit::tw(180));
    // A folder name shows whole: the column is as wide as the widest shown name, and a narrow
    // list scrolls sideways to it instead of cutting it short.
    Dir1->setTextElideMode(Qt::ElideNone);
    Dir1->header()->setStretchLastSection(false);
    Dir1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    picSplit = new QFrame(form);
    picSplit->setObjectName(QStringLiteral("picSplit"));
    picSplit->setCursor(Qt::SizeHorCursor);
    connect(Dir1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) { FillFolderChildren(it); });
    // The item is null when the tree loses its current item. Comparing with path_ keeps a folder
    // that is already shown from being reported again.
    connect(Dir1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it, QTreeWidgetItem*) {
        if (!it)
            return;
        const QString path = it->data(0, kPathRole).toString();
        if (!path.isEmpty() && path != path_) {
            path_ = path;
            if (FolderChanged)
                FolderChanged();
        }
    });
}

void FolderBrowser::FillDrives()
{
    QSignalBlocker block(Drive1);
    Drive1->clear();
    Drive1->addItems(platform::usableMountPoints());
    lastGoodDrive_ = Drive1->currentText();
}

void FolderBrowser::SetDrive(const QString& path)
{
    // Without a root for the path the drive list stays as it is.
    const QString root = QStorageInfo(path).rootPath();
    if (root.isEmpty())
        return;
    QSignalBlocker block(Drive1);
    int i = Drive1->findText(root);
    // A file system that is not in the list is added, so the list can show the drive of the
    // folder.
    if (i < 0) {
        Drive1->addItem(root);
        i = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(i);
    lastGoodDrive_ = root;
}

// Does not call FolderChanged, because the tree is rebuilt with its signals blocked. The caller
// refreshes its own file list.
void FolderBrowser::ShowFolder(const QString& folder)
{
    SetDrive(folder);
    path_ = QDir::cleanPath(folder);
    RebuildFolderTree();
}

void FolderBrowser::PlaceParts()
{
    Drive1->setGeometry(uikit::twRect(60, 60, 2355, 345));
    Dir1->setGeometry(uikit::twRect(60, 480, 2355, 2385));
    picSplit->setGeometry(uikit::twRect(2400, 60, 75, 2835));
}

// Takes the drive now selected in the list. The path and the tree change only once the drive
// proves readable, and FolderChanged runs last, when both already agree. On failure a message is
// shown and the list returns to the last good drive.
bool FolderBrowser::ChangeDrive()
{
    const QString drive = Drive1->currentText();
    if (MainSUB::IsFolderExist(drive) && QDir(drive).isReadable()) {
        path_ = QDir::cleanPath(drive);
        RebuildFolderTree();
        lastGoodDrive_ = drive;
        if (FolderChanged)
            FolderChanged();
        return true;
    }
    Message::ShowMessage(Message::MsgError, Common::GetLangText(576), QString());
    QSignalBlocker block(Drive1);
    // findText gives -1 if the last good drive is not in the list, and the first entry is then
    // selected.
    Drive1->setCurrentIndex(std::max(0, Drive1->findText(lastGoodDrive_)));
    return false;
}

void FolderBrowser::RebuildFolderTree()
{
    // With signals blocked, expanding an item does not fill it and selecting one does not report a
    // change. The loop below therefore fills each folder itself before expanding it.
    QSignalBlocker block(Dir1);
    Dir1->clear();
    QString root = QStorageInfo(path_).rootPath();
    if (root.isEmpty())
        root = QStringLiteral("/");
    auto* item = new QTreeWidgetItem(Dir1, {root});
    item->setData(0, kPathRole, QDir::cleanPath(root));
    item->setIcon(0, Dir1->style()->standardIcon(QStyle::SP_DriveHDIcon));
    // Open every folder on the way down to the shown one.
    const QString rel = QDir(root).relativeFilePath(path_);
    // With root / and path /srv/data the parts are srv and data. A relative path of a single dot
    // means the root itself is shown, so there is nothing to descend.
    const QStringList parts = rel == u"." ? QStringList() : rel.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        FillFolderChildren(item);
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int c = 0; c < item->childCount() && !next; ++c)
            if (item->child(c)->text(0) == part)
                next = item->child(c);
        // If a part is not found in the tree the descent stops: the deepest folder found becomes
        // the current item, while path_ keeps the folder asked for.
        if (!next)
            break;
        item = next;
    }
    FillFolderChildren(item);
    item->setExpanded(true);
    Dir1->setCurrentItem(item);
    Dir1->scrollToItem(item);
}

// Reads one level of sub-folders, once per item. A folder created later appears only after the
// tree is rebuilt.
void FolderBrowser::FillFolderChildren(QTreeWidgetItem* item)
{
    if (item->data(0, kFilledRole).toBool())
        return;
    item->setData(0, kFilledRole, true);
    qDeleteAll(item->takeChildren());
    const QDir dir(item->data(0, kPathRole).toString());
    const QIcon icon = Dir1->style()->standardIcon(QStyle::SP_DirIcon);
    const auto subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : subs) {
        auto* child = new QTreeWidgetItem(item, {fi.fileName()});
        child->setData(0, kPathRole, fi.absoluteFilePath());
        child->setIcon(0, icon);
        // Listed when opened; until then it may have sub-folders.
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // Now that the level is read the answer is known, and a folder without sub-folders loses its
    // expand mark.
    item->setChildIndicatorPolicy(subs.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                 : QTreeWidgetItem::ShowIndicator);
}

void FolderBrowser::SplitterDown()
{
    dragging_ = true;
    picSplit->setCursor(Qt::SizeHorCursor);
}

// x is measured from the splitter's own left edge: with the splitter at 160 and x at 5, the new
// edge is 165. A position outside the limits is refused, not clamped. Returns true only if the
// splitter moved, after the layout step has run.
bool FolderBrowser::SplitterMove(int x, int minLeft, int maxLeft, const std::function<void()>& layout)
{
    picSplit->setCursor(Qt::SizeHorCursor);
    if (!dragging_)
        return false;
    const int left = picSplit->x() + x;
    if (left < minLeft || left > maxLeft)
        return false;
    picSplit->move(left, picSplit->y());
    if (layout)
        layout();
    return true;
}

void FolderBrowser::SplitterUp()
{
    dragging_ = false;
    picSplit->unsetCursor();
    picSplit->setCursor(Qt::SizeHorCursor);
}

void FolderBrowser::FitToSplitter()
{
    const int split = picSplit->x();
    // Only the widths change, so that the right edges of both parts meet the splitter.
    Drive1->resize(split - Drive1->x(), Drive1->height());
    Dir1->resize(split - Dir1->x(), Dir1->height());
}

// Call it once for a form: a second call would connect the signals again and run each step twice.
// Steps left empty are skipped.
void FolderBrowser::Wire(QWidget* form, ChooserSteps steps)
{
    form_ = form;
    steps_ = std::move(steps);
    for (int i = 0; i < int(steps_.Lists.size()); ++i) {
        QTreeWidget* list = steps_.Lists[size_t(i)];
        list->installEventFilter(this);
        connect(list->header(), &QHeaderView::sectionClicked, this, [this, i](int section) {
            // The step counts columns from 1, the header from 0.
            if (steps_.ColumnClick)
                steps_.ColumnClick(i, section + 1);
        });
    }
    Drive1->installEventFilter(this);
    Dir1->installEventFilter(this);
    picSplit->installEventFilter(this);
    form->installEventFilter(this);
    connect(Drive1, &QComboBox::activated, this, [this](int) {
        if (steps_.DriveChanged)
            steps_.DriveChanged();
    });
}

void FolderBrowser::SplitterDrag(int x)
{
    // Without a SplitterLimit the right limit is 0, which lies below the least left edge, so the
    // splitter stays where it is.
    SplitterMove(x, uikit::tw(795), steps_.SplitterLimit ? steps_.SplitterLimit() : 0, steps_.Layout);
}

// One filter serves the form, the lists, the drive list, the tree, the splitter and the viewport
// of the fitted list. The branches exclude each other, so a key press or focus change on the
// splitter does not reach the splitter branch.
bool FolderBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const auto run = [](const std::function<void()>& step) {
        if (step)
            step();
    };
    try {
        if (event->type() == QEvent::Resize && fitted_ && watched == fitted_->viewport()) {
            FitNameColumn();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                for (int i = 0; i < int(steps_.Lists.size()); ++i)
                    if (watched == steps_.Lists[size_t(i)] && steps_.ListReturn && steps_.ListReturn(i))
                        return true;
        } else if (event->type() == QEvent::FocusIn) {
            for (int i = 0; i < int(steps_.Lists.size()); ++i)
                if (watched == steps_.Lists[size_t(i)] && steps_.ListFocus)
                    steps_.ListFocus(i);
            if (watched == Drive1)
                run(steps_.DriveFocus);
            else if (watched == Dir1)
                run(steps_.DirFocus);
        } else if (watched == picSplit) {
            // The result is not used, so the mouse event still reaches the splitter after the drag
            // step.
            SplitterMouse(watched, event, steps_.SplitterLimit ? steps_.SplitterLimit() : 0, steps_.Layout);
        } else if (event->type() == QEvent::WindowActivate && watched == form_) {
            run(steps_.Activated);
        }
    } catch (...) {
        // A step failing must not take the chooser down.
    }
    return QObject::eventFilter(watched, event);
}

// Returns true for the three mouse events it acts on, so a caller with its own event filter can
// stop them there. Events of other widgets are left alone.
bool FolderBrowser::SplitterMouse(QObject* watched, QEvent* event, int maxLeft, const std::function<void()>& layout)
{
    if (watched != picSplit)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        SplitterDown();
        return true;
    case QEvent::MouseMove:
        // The event's position is relative to the splitter, which is what SplitterMove expects.
        SplitterMove(int(static_cast<QMouseEvent*>(event)->position().x()), uikit::tw(795), maxLeft, layout);
        return true;
    case QEvent::MouseButtonRelease:
        SplitterUp();
        return true;
    default:
        return false;
    }
}

// The order matters: the parts on the left are fitted first, then the list moves to the splitter's
// right edge, and its width is worked out from that new position.
void FolderBrowser::FitFileList(QTreeWidget* files, int rightEdge)
{
    FitToSplitter();
    files->move(picSplit->x() + picSplit->width(), files->y());
    files->resize(rightEdge - files->x() - uikit::tw(60), files->height());
    if (fitted_ != files) {
        // Only the old viewport's filter is removed. The filter that Wire put on the list itself
        // stays.
        if (fitted_)
            fitted_->viewport()->removeEventFilter(this);
        fitted_ = files;
        // The visible width changes with the vertical scroll bar too (a long folder).
        files->viewport()->installEventFilter(this);
    }
    FitNameColumn();
}

void FolderBrowser::FitNameColumn()
{
    QTreeWidget* files = fitted_;
    if (!files)
        return;
    // The name and the size fill the visible width exactly, so the date's heading is out of view
    // until the list is scrolled, never cut at its edge. A list not laid out yet keeps room for a
    // vertical scroll bar; its showing fits it again.
    const int visible = files->isVisible() ? files->viewport()->width()
                                           : files->width() - 2 * files->frameWidth() -
                                                 files->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The size column keeps its width and the name takes the rest: 400 visible pixels with 80 for
    // the size leave 320, held between the two limits. At the lower limit the columns may exceed
    // the visible width.
    files->setColumnWidth(0, std::clamp(visible - files->columnWidth(1), uikit::tw(1200), uikit::tw(4586)));
}

// The rows belong to no list yet, so the caller owns them until it adds them to one. They come
// unsorted. Both date functions must be set, as they are called without a test.
QList<QTreeWidgetItem*> FileRows(const QString& folder, const QString& pattern,
                                 const std::function<QString(const QFileInfo&)>& dateText,
                                 const std::function<QString(const QFileInfo&)>& dateKey)
{
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    QList<QTreeWidgetItem*> rows;
    for (const QFileInfo& fi : dir.entryInfoList()) {
        auto* it = new QTreeWidgetItem;
        const int64_t size = fi.size();
        it->setText(0, fi.fileName());
        // Whole kilobytes, rounded down: 1023 bytes show as 0 KB and 2047 as 1 KB. The hidden key
        // in column 3 keeps the exact size, so files showing the same figure still sort correctly.
        it->setText(1, QString::number(size / 1024) + QStringLiteral(" KB"));
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(2, dateText(fi));
        it->setText(3, SizeKey(size));
        it->setText(4, dateKey(fi));
        rows << it;
    }
    return rows;
}

QToolButton* MakeHelpButton(QWidget* form, const QRect& twips, const std::function<void()>& help)
{
    auto* b = new QToolButton(form);
    b->setGeometry(uikit::twRect(twips.x(), twips.y(), twips.width(), twips.height()));
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("F1"));
    // Must follow setText, which replaces a button's shortcut with the one taken from its text.
    b->setShortcut(QKeySequence::HelpContents);
    QObject::connect(b, &QToolButton::clicked, form, help);
    return b;
}

QTreeWidget* MakeList(QWidget* parent, int columns, const std::vector<int>& widths)
{
    auto* t = new QTreeWidget(parent);
    t->setColumnCount(columns);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(true);
    t->setAllColumnsShowFocus(true);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Needed for the sectionClicked signal, through which Wire learns of a click on a heading.
    t->header()->setSectionsClickable(true);
    t->header()->setSectionsMovable(false);
    t->header()->setStretchLastSection(false);
    t->header()->setSortIndicatorShown(false); // shown once the user sorts
    for (int c = 0; c < columns; ++c) {
        // A missing or zero width hides the column. Five columns with three widths hide columns 3
        // and 4, where FileRows puts its sort keys.
        if (c < int(widths.size()) && widths[size_t(c)] > 0)
            t->setColumnWidth(c, uikit::tw(widths[size_t(c)]));
        else
            t->hideColumn(c);
    }
    return t;
}

// The list is sorted by the key column while the arrow stands over the shown one, for example
// shown 1 (size text) with key 3 (exact size).
void ListSort::Click(QTreeWidget* list, int shown, int key)
{
    // The direction flips on each click, also when the click is on a different column from the
    // last.
    order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    column = key;
    Apply(list);
    QHeaderView* header = list->header();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(shown, order);
}

void ListSort::Apply(QTreeWidget* list) const
{
    // A negative column means that no sort has been chosen, and the rows keep their order.
    if (column >= 0)
        list->sortItems(column, order);
}

// Sets an ascending sort without touching the heading's arrow, which appears only after a click.
void ListSort::Set(QTreeWidget* list, int key)
{
    column = key;
    order = Qt::AscendingOrder;
    Apply(list);
}

} // namespace filebrowse
