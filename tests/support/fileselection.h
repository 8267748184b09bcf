#pragma once
// The open command's File Selection worked as a user works it: the folder of a file shown, the
// file's row clicked in the file list and Select pressed. What the dialog asks meanwhile is the
// caller's to answer.
#include "shell/ui/dlgSelect.h"

#include <QFileInfo>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTreeWidget>

namespace testsupport {

// `path`'s folder shown in `sel`, its row clicked and Select pressed; false, with nothing
// clicked, when the file list does not hold the file once.
inline bool selectInFileList(dlgSelect& sel, const QString& path)
{
    const QFileInfo file(path);
    if (sel.Dir1Path() != file.absolutePath())
        sel.SetDir1Path(file.absolutePath());
    QTreeWidget* files = sel.ListView1[0];
    const QList<QTreeWidgetItem*> rows = files->findItems(file.fileName(), Qt::MatchExactly, 0);
    if (rows.size() != 1)
        return false;
    files->setFocus();
    sel.ListView1_GotFocus(0);
    files->scrollToItem(rows.first());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(rows.first()).center());
    QTest::mouseClick(sel.Command1[0], Qt::LeftButton);
    return true;
}

} // namespace testsupport
