#include "common/ui/drivefolder.h"

#include "platform/files.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStorageInfo>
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
    connect(Drive1, &QComboBox::activated, this, &DriveFolderPicker::driveChosen);
    connect(Dir1, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        path_ = model_->filePath(i);
        emit folderChanged(path_);
    });
    openFolder(QDir::currentPath());
}

QString DriveFolderPicker::mountPointOf(const QString& path) const
{
    // The nearest existing folder tells the file system even for a path that is gone.
    QString p = path;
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
    Dir1->setCurrentIndex(idx);
    Dir1->scrollTo(idx);
    Dir1->expand(idx);
    path_ = abs;
    emit folderChanged(path_);
    return true;
}

void DriveFolderPicker::driveChosen(int index)
{
    const QString drive = Drive1->itemText(index);
    if (!openFolder(drive)) {
        QSignalBlocker block(Drive1);
        if (lastDrive_ >= 0)
            Drive1->setCurrentIndex(lastDrive_);
        emit driveFailed(drive);
    }
}
