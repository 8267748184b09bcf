/*
 * Lets the user walk the recorder's folders over a connection that is already open and hands the
 * folder reached to the caller. The grid is filled first from the listing the FTP object holds,
 * then again whenever that object passes a listing to the ListingShown hook set here. A double
 * click changes the remote folder and asks for a new list, so the rows on show and objFtp_.Listing
 * have to stay in step. OK passes the current remote folder to the write callback, while Cancel
 * writes nothing.
 */
#include "ftp/ui/ftpDir.h"

#include "common/language.h"
#include "common/ui/wrappedlabel.h"
#include "ftp/FTPFile.h"
#include "ftp/ui/remotelist.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"

#include <QLabel>
#include <QPushButton>

ftpDir::ftpDir(QWidget* parent, FTPFile& objFtp, std::function<void(const QString&)> writeFolder)
    : QDialog(parent), objFtp_(objFtp), write_(std::move(writeFolder))
{
    setWindowTitle(Common::GetLangText(463));
    Pic2 = new QWidget(this);
    lbl = new uikit::WrappedLabel(Common::GetLangText(464), Pic2);
    Pic2->setFixedHeight(40);
    vaSpread1 = new platform::GridView(this);
    RemoteList::SetUp(*vaSpread1);
    Pic = new QWidget(this);
    Pic->setFixedHeight(40);
    cmd0 = new QPushButton(QStringLiteral("OK"), Pic);
    cmd1 = new QPushButton(QStringLiteral("Cancel"), Pic);
    connect(vaSpread1, &platform::GridView::DblClick, this, &ftpDir::vaSpread1_DblClick);
    connect(cmd0, &QPushButton::clicked, this, &ftpDir::cmd0_Click);
    connect(cmd1, &QPushButton::clicked, this, &QDialog::reject);
    // The list the connection test made, and each later one.
    RemoteList::Fill(*vaSpread1, objFtp_.Listing);
    objFtp_.ListingShown = [this](const RemoteListing& l) { RemoteList::Fill(*vaSpread1, l); };
    resize(520, 420);
}

// The hook captures this dialog, so it must be cleared while the FTP object, which is held by
// reference and outlives the dialog, could still call it.
ftpDir::~ftpDir() { objFtp_.ListingShown = nullptr; }

void ftpDir::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    Pic2->setGeometry(0, 0, w, Pic2->height());
    lbl->setGeometry(8, 4, std::max(0, w - 16), Pic2->height() - 8);
    Pic->setGeometry(0, h - Pic->height(), w, Pic->height());
    // The grid gets what the two 40 pixel strips leave: a dialog 420 high gives it 340. A dialog
    // lower than both strips gives it zero, not a negative height.
    vaSpread1->setGeometry(0, Pic2->height(), w, std::max(0, h - Pic->height() - Pic2->height()));
    cmd1->move(Pic->width() - cmd1->width() - 4, 6);
    cmd0->move(cmd1->x() - cmd0->width() - 4, 6);
}

void ftpDir::vaSpread1_DblClick(int /*col*/, int row)
{
    const int kind = RemoteList::RowKind(*vaSpread1, row);
    if (kind == RemoteList::Folder) {
        // The listed bytes go back to the recorder unchanged.
        const size_t entry = size_t(row - 2);
        // Grid row 2 is entry 0, so row 5 is entry 3. A row below 2 wraps to a huge unsigned
        // number, fails this bound and takes the name from the grid text instead.
        if (entry < objFtp_.Listing.entries.size())
            objFtp_.Client().SetCurDirRaw(objFtp_.Listing.entries[entry].RawName);
        else
            objFtp_.SetCurDir(vaSpread1->grid()->text(2, row).trimmed());
        objFtp_.MakeFileList();
    } else if (kind == RemoteList::Parent) {
        objFtp_.SetCurDir(QStringLiteral("../"));
        objFtp_.MakeFileList();
    }
}

void ftpDir::cmd0_Click()
{
    const QString dir = objFtp_.CurDir();
    // The first character is dropped, so "/a/b" is written as "a/b", and a path of one character
    // becomes empty.
    if (write_)
        write_(dir.mid(1));
    accept();
}

void ftpDir::ShowModless(int modal, QWidget* fOwner, FTPFile& oobjFtp, std::function<void(const QString&)> writeFolder)
{
    ftpDir dlg(fOwner, oobjFtp, std::move(writeFolder));
    dlg.setModal(modal == 1);
    platform::execModal(dlg);
}
