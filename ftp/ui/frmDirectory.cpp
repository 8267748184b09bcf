/*
 * Lets the user choose a PC folder: the picker opens at the path held in FtpPCFolder, so a caller
 * sets that global before constructing the dialog.
 */
#include "ftp/ui/frmDirectory.h"

#include "common/language.h"
#include "common/ui/drivefolder.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// Shared by every use of the dialog: an accepted folder is where the next one starts unless it is
// set again.
QString FtpPCFolder;

frmDirectory::frmDirectory(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Common::GetLangText(482));
    auto* lay = new QVBoxLayout(this);
    Picker = new DriveFolderPicker(this);
    lay->addWidget(Picker, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    lay->addLayout(buttons);
    resize(360, 420);
    // Each step is skipped when the folder cannot be read.
    Picker->openFolder(FtpPCFolder);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Stored before accept(), so the new path is in place when the dialog finishes.
        FtpPCFolder = Picker->path();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}
