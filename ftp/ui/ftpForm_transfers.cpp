// The manual window's transfers: Get, Put and Delete with the transfer panel and messages.
#include "common/language.h"
#include "common/ui/drivefolder.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "ftp/McWinFTP.h"
#include "ftp/ui/ftpForm.h"
#include "ftp/ui/remotelist.h"
#include "platform/filenames.h"
#include "platform/ftp/ftplist.h"
#include "platform/seams.h"
#include "platform/ui/grid/gridview.h"
#include "common/ui/uikit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTime>

#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace {
constexpr int kNotPlainNameText = 3013;

bool isFileKind(int kind)
{
    return kind == RemoteList::File || kind == RemoteList::SettingsFile || kind == RemoteList::DataFile;
}
} // namespace

void ftpForm::ShowTransferPanel(int mode, const QString& name)
{
    if (mode == 10) {
        Frame1->hide();
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    Label5->setText(name + QStringLiteral("\r\n") + (mode == 1 ? QStringLiteral("---->") : QStringLiteral("<----")));
    Frame1->move((width() - Frame1->width()) / 2, (height() - Frame1->height()) / 2);
    Frame1->show();
    Frame1->raise();
    platform::LetEventsRun();
}

void ftpForm::NameLocalFolderIfGone(const QString& folder)
{
    // A local folder removed meanwhile is named with the reason, not left to be guessed.
    if (clsFtp && !folder.isEmpty() && !QFileInfo(folder).isDir())
        clsFtp->LastErrString = QDir::toNativeSeparators(folder) + QStringLiteral(": ") +
                                McWinFTP::SystemReason(QFileInfo::exists(folder) ? ENOTDIR : ENOENT);
}

namespace {

// The moment the machine's clock shows the recorder's wall time `date` (minutes, seconds 0). A
// time the zone skips (inside the hour a spring change leaves out) has no such moment: it takes
// the nearest minute the clock does show, the later one when two are as near (02:30 in a skipped
// 02:00 to 03:00 is given 03:00).
QDateTime machineMoment(const QDateTime& date)
{
    // Minutes counted on the calendar alone: UTC has no clock changes.
    const QDateTime wall(date.date(), QTime(date.time().hour(), date.time().minute(), 0), Qt::UTC);
    constexpr int kReach = 24 * 60; // no zone skips more than a day
    for (int k = 0; k <= kReach; ++k)
        for (const int step : {k, -k}) {
            const QDateTime w = wall.addSecs(qint64(step) * 60);
            const QDateTime local(w.date(), w.time(), Qt::LocalTime);
            if (local.isValid())
                return local;
        }
    return {};
}

} // namespace

bool ftpForm::SetLocalFileTime(const QString& path, const QDateTime& date)
{
    // Access and modification times; Linux keeps no settable birth time.
    QFile f(path);
    if (!date.isValid() || !f.open(QIODevice::ReadWrite))
        return false;
    const QDateTime local = machineMoment(date);
    return local.isValid() && f.setFileTime(local, QFileDevice::FileModificationTime) &&
           f.setFileTime(local, QFileDevice::FileAccessTime);
}

void ftpForm::Get()
{
    if (Busy() || !clsFtp || clsFtp->hFTP() == 0)
        return;
    if (uikit::OutputElsewhereHolds(this))
        return;
    BusyScope busy(*this);
    // The files are those chosen, into the folder shown, when Get was pressed: each transfer
    // lets events run, and the user may choose other rows or another folder meanwhile.
    const QString folder = Dir->path();
    std::vector<std::pair<QString, FtpRemoteRecord>> chosen;
    const int count = vaSpread1->grid()->MaxRows();
    for (int r = 2; r <= count; ++r)
        if (RowSelected(r) && isFileKind(RowKind(r))) {
            const QString name = vaSpread1->grid()->text(2, r);
            chosen.emplace_back(name, Entries.value(name));
        }
    bool outcome = false;
    for (const auto& [name, entry] : chosen) {
        if (Ending())
            break;
        ShowTransferPanel(2, name);
        const QString local = QDir(folder).filePath(name);
        // A name the recorder lists is used only as one plain file name in the local folder; it is
        // fetched by its own bytes and judged by what the server sends (a link's listed size is
        // the link's own).
        const bool plain =
            McWinFTP::IsRemoteFileName(entry.RawName) && platform::ftp::isPlainName(QFile::encodeName(name));
        clsFtp->LastErrString = plain ? QString() : Common::GetLangText(kNotPlainNameText);
        if (!plain || !clsFtp->GetFileRaw(entry.RawName, local, false, 0, entry.ExpectedSize())) {
            ShowTransferPanel(10, {});
            if (plain)
                NameLocalFolderIfGone(folder);
            if (!Ending())
                Message::ShowMessage(Message::MsgWarning,
                                     WithReason(name + QStringLiteral("\r\n") + Common::GetLangText(570)));
            return;
        }
        // The listed time, taken from the entry rather than parsed back from its text.
        SetLocalFileTime(local, entry.FileDate);
        outcome = true;
    }
    ShowTransferPanel(10, {});
    if (outcome && !Ending()) {
        RefreshFileList();
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(571));
    }
}

void ftpForm::Put()
{
    if (Busy() || !clsFtp || clsFtp->hFTP() == 0)
        return;
    if (uikit::OutputElsewhereHolds(this))
        return;
    // Never into the recorder's root folder.
    if (vaSpread1->grid()->text(1, 1) == QLatin1String(". "))
        return;
    BusyScope busy(*this);
    // The files are those chosen, from the folder shown, when Put was pressed (see Get).
    const QString folder = Dir->path();
    std::vector<std::pair<QString, QByteArray>> chosen; // the name shown, the name's own bytes
    for (int i = 0; i < File->count(); ++i)
        if (const QListWidgetItem* item = File->item(i); item->isSelected())
            chosen.emplace_back(item->text(), item->data(kLocalBytesRole).toByteArray());
    bool outcome = false;
    for (const auto& [name, localBytes] : chosen) {
        if (Ending())
            break;
        const bool textName = localBytes.isEmpty() || platform::IsTextFileName(localBytes);
        ShowTransferPanel(1, name);
        // Over a listed file of the same name: that file's own bytes; a new name only when the
        // recorders' code page holds all of it. A local name that is not UTF-8 goes as its own
        // bytes (it came so from the recorders' media).
        const auto listed = Entries.constFind(name);
        const std::optional<QByteArray> remote = listed != Entries.constEnd() && listed->FileType != 16
                                                     ? std::optional(listed->RawName)
                                                 : textName ? McWinFTP::EncodeName(name)
                                                            : std::optional(localBytes);
        clsFtp->LastErrString = remote ? QString() : McWinFTP::ReasonUnsendable();
        const QByteArray localPath =
            QFile::encodeName(folder) + '/' + (localBytes.isEmpty() ? QFile::encodeName(name) : localBytes);
        if (!remote || !clsFtp->PutLocalBytes(localPath, *remote, 0)) {
            ShowTransferPanel(10, {});
            if (remote)
                NameLocalFolderIfGone(folder);
            if (!Ending())
                Message::ShowMessage(Message::MsgWarning,
                                     WithReason(name + QStringLiteral("\r\n") + Common::GetLangText(570)));
            return;
        }
        outcome = true;
    }
    ShowTransferPanel(10, {});
    if (outcome && !Ending()) {
        RefreshRemoteList();
        Message::ShowMessage(Message::MsgInformation, Common::GetLangText(571));
    }
}

void ftpForm::DeleteFiles()
{
    if (Busy() || !clsFtp || clsFtp->hFTP() == 0)
        return;
    if (uikit::OutputElsewhereHolds(this))
        return;
    if (Message::ShowMessage(Message::MsgQuestionOkCancel, Common::GetLangText(572)) != Message::IdOk)
        return;
    BusyScope busy(*this);
    // The rows deleted are those chosen when the question was answered: each delete lets events
    // run, and a row chosen meanwhile was never asked about.
    struct Row {
        int kind;
        QString name;
    };
    std::vector<Row> chosen;
    const int count = vaSpread1->grid()->MaxRows();
    for (int r = 2; r <= count; ++r)
        if (RowSelected(r))
            chosen.push_back({RowKind(r), vaSpread1->grid()->text(2, r)});
    QString refused;
    for (const Row& row : chosen) {
        if (Ending())
            break;
        if (row.kind == RemoteList::Folder || row.kind == RemoteList::Parent) {
            if (!refused.isEmpty())
                uikit::ShowStatusLine(*StatusBar1, refused);
            return; // ends at once, unrefreshed
        }
        if (isFileKind(row.kind)) {
            const auto it = Entries.constFind(row.name);
            clsFtp->LastErrString.clear();
            const bool deleted = it != Entries.constEnd() ? clsFtp->DeleteFileRaw(it->RawName) != 0
                                                          : clsFtp->DeleteFile(row.name) != 0;
            if (!deleted && refused.isEmpty())
                refused = row.name + QStringLiteral(": ") + clsFtp->LastErrString;
        }
    }
    RefreshRemoteList();
    // The refused delete is the news; the list shows the file still there.
    if (!refused.isEmpty() && !Ending())
        uikit::ShowStatusLine(*StatusBar1, refused);
}
