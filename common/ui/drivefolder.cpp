/*
 * Lets the user choose a local folder from a list of mount points and a folder tree, and reports
 * the choice through folderChanged. The start folder, callers and the drive list go through
 * openFolder, while a click in the tree sets path_ directly. The file system model reads folders
 * in the background, so rows still move after a folder is opened. While following_ is set the
 * folder is revealed again after such changes, until a mouse press, wheel turn or key press on the
 * tree clears it.
 */
#include "common/ui/drivefolder.h"

#include "platform/files.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

DriveFolderPicker::DriveFolderPicker(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    Drive1 = new QComboBox(this);
    Dir1 = new QTreeView(this);
    lay->addWidget(Drive1);
    lay->addWidget(Dir1, 1);
    Drive1->addItems(platform::usableMountPoints());
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QString());
    Dir1->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->header()->hide();
    // The activated signal comes only from the user's choice, so setting the index in code does
    // not open a drive again.
    connect(Drive1, &QComboBox::activated, this, &DriveFolderPicker::driveChosen);
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        path_ = model_->filePath(i);
        emit folderChanged(path_);
    });
    // The folders beside and above the open one are read, and sorted, after it was opened: the
    // rows move under the view. Until the user takes the tree in hand, the open folder is
    // brought into view again after each such change.
    const auto follow = [this] {
        if (!following_ || revealPending_)
            return;
        // A burst of model signals leads to one reveal, run from the event loop once the model has
        // finished its change. following_ is tested again there, since the user may have taken
        // over in between.
        revealPending_ = true;
        QTimer::singleShot(0, this, [this] {
            revealPending_ = false;
            if (following_)
                revealFolder();
        });
    };
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow);
    connect(model_, &QFileSystemModel::directoryLoaded, this, follow);
    // The open folder (or one above it) removed meanwhile: the tree marks no other folder in its
    // place, and the folder's users hear of it (its files are gone with it).
    connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& parent, int first, int last) {
        for (int r = first; r <= last && !openGone_; ++r) {
            // The path can be asked only while the row still exists, so this step just notes the
            // loss and the rowsRemoved step below acts on it.
            const QString removed = model_->filePath(model_->index(r, 0, parent));
            // The added slash keeps the match to whole names: removing /data/a must not count as
            // removing /data/ab.
            openGone_ = !removed.isEmpty() && (path_ == removed || path_.startsWith(removed.endsWith(u'/') ? removed : removed + u'/'));
        }
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (!openGone_)
            return;
        openGone_ = false;
        // Without this the next model change would try to reveal the lost folder.
        following_ = false;
        Dir1->selectionModel()->clear();
        emit folderChanged(path_);
    });
    Dir1->viewport()->installEventFilter(this);
    Dir1->installEventFilter(this);
    Dir1->verticalScrollBar()->installEventFilter(this);
    // This emits folderChanged before the owner can connect to it, so the owner reads the start
    // folder from path().
    openFolder(QDir::currentPath());
}

QString DriveFolderPicker::mountPointOf(const QString& path) const
{
    // The nearest existing folder tells the file system even for a path that is gone.
    QString p = path;
    // Climbs one level at a time; a path that is its own parent is the root, and the empty string
    // then ends the loop.
    while (!p.isEmpty() && !QFileInfo(p).exists())
        p = QFileInfo(p).absolutePath() == p ? QString() : QFileInfo(p).absolutePath();
    const QString root = QStorageInfo(p.isEmpty() ? QDir::rootPath() : p).rootPath();
    return root.isEmpty() ? QDir::rootPath() : root;
}

bool DriveFolderPicker::openFolder(const QString& folder)
{
    const QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isDir() || !fi.isReadable())
        return false;
    const QString abs = fi.absoluteFilePath();
    // The last test that can fail comes before the first change, which is how a refusal leaves the
    // drive, the path and the tree as they were.
    const QModelIndex idx = model_->index(abs);
    if (!idx.isValid())
        return false;
    {
        QSignalBlocker block(Drive1);
        const QString mount = mountPointOf(abs);
        int d = Drive1->findText(mount);
        if (d < 0) {
            Drive1->addItem(mount);
            d = Drive1->count() - 1;
        }
        if (d >= 0) {
            Drive1->setCurrentIndex(d);
            lastDrive_ = d;
        }
    }
    path_ = abs;
    following_ = true;
    revealFolder();
    emit folderChanged(path_);
    return true;
}

bool DriveFolderPicker::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // Only the flag changes here; the event still goes on to the widget.
        following_ = false;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, e);
}

void DriveFolderPicker::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (following_)
        QTimer::singleShot(0, this, [this] {
            if (following_)
                revealFolder();
        });
}

void DriveFolderPicker::revealFolder()
{
    const QModelIndex idx = model_->index(path_);
    if (!idx.isValid())
        return;
    // Setting the current index does not emit clicked, so a reveal never reports a folder change.
    Dir1->setCurrentIndex(idx);
    Dir1->scrollTo(idx);
    Dir1->expand(idx);
}

void DriveFolderPicker::driveChosen(int index)
{
    const QString drive = Drive1->itemText(index);
    if (!openFolder(drive)) {
        QSignalBlocker block(Drive1);
        // openFolder changed nothing when it failed, so only the list has to go back. At -1 no
        // drive has been opened yet and the list is left alone.
        if (lastDrive_ >= 0)
            Drive1->setCurrentIndex(lastDrive_);
        emit driveFailed(drive);
    }
}
