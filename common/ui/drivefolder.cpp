#include "common/ui/drivefolder.h"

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
    QStringList drives{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && s.isReady() && !drives.contains(s.rootPath()))
            drives << s.rootPath();
    Drive1->addItems(drives);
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
    QString best = QDir::rootPath();
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString d = Drive1->itemText(i);
        const QString prefix = d.endsWith(u'/') ? d : d + u'/';
        if ((path == d || path.startsWith(prefix)) && d.size() > best.size())
            best = d;
    }
    return best;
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
        const int d = Drive1->findText(mountPointOf(abs));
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
