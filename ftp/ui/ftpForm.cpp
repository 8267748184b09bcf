/*
 * Runs the manual transfer window, with local folders and files on one side, the recorder's list
 * on the other and the login strip above them. Connect, Disconnect and the transfers share one
 * session object, and a busy count keeps a second command from starting while one waits for the
 * network in its own event loop. A close or disconnect asked for meanwhile only sets a flag and
 * aborts the session; the last BusyScope to end then carries it out. The address and local folder
 * are loaded when the window is made and stored when it closes.
 */
#include "ftp/ui/ftpForm.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/textfile.h"
#include "common/ui/drivefolder.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/windowwork.h"
#include "ftp/McWinFTP.h"
#include "ftp/ui/frmIPset.h"
#include "ftp/ui/remotelist.h"
#include "platform/filenames.h"
#include "platform/seams.h"
#include "platform/files.h"
#include "platform/twips.h"
#include "platform/ui/grid/gridview.h"
#include "common/ui/uikit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcFtp)

namespace {

int px(int twips) { return platform::twipsToPixels(twips); }

// A QPointer turns null by itself when the window is destroyed, so Instance() makes a new window
// after a close instead of returning a dangling one.
QPointer<ftpForm>& instance()
{
    static QPointer<ftpForm> p;
    return p;
}

// The login's default password before anything is typed; kept out of the program itself.
constexpr const char* kDefaultPassword = "dravo";

} // namespace

ftpForm& ftpForm::Instance()
{
    if (!instance())
        instance() = new ftpForm();
    return *instance();
}

bool ftpForm::IsLoaded() { return !instance().isNull(); }

void ftpForm::ShowWindow()
{
    ftpForm& f = Instance();
    f.show();
    f.raise();
    f.activateWindow();
}

QString ftpForm::SettingsPath() { return G.AppFolders[3] + QStringLiteral("FTPset.ini"); }
QString ftpForm::LoginPath() { return G.AppFolders[3] + QStringLiteral("FTPLogin.ini"); }

ftpForm::ftpForm() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
{
    // The window has no parent to delete it. With this attribute an accepted close deletes it, so
    // pointers to it must not be kept across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run before the child widgets it lays out exist.
    resize(px(5745) * 2, px(6285) * 3 / 2);
    // Without a screen the position is left to the system. Otherwise the window's own centre is
    // taken off the screen's: 800 pixels wide on an area of 1920 starting at 0, its left edge
    // lands at 560.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    Common::SetFormFont(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    setPalette(pal);
    setAutoFillBackground(true);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setFixedHeight(px(570));
    QStyle* st = QApplication::style();
    Button[1] = Toolbar1->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QString());
    Button[2] = Toolbar1->addSeparator();
    Button[3] = Toolbar1->addAction(st->standardIcon(QStyle::SP_DriveNetIcon), QString());
    Button[4] = Toolbar1->addAction(st->standardIcon(QStyle::SP_BrowserStop), QString());
    Button[5] = Toolbar1->addSeparator();
    Button[6] = Toolbar1->addAction(st->standardIcon(QStyle::SP_DialogHelpButton), QString());
    // Indexes 2 and 5 are separators and take no command. The hover text number follows from the
    // index: button 1 shows text 430, button 6 shows text 435.
    for (int i : {1, 3, 4, 6}) {
        connect(Button[size_t(i)], &QAction::triggered, this, [this, i] { ToolbarCommand(i); });
        connect(Button[size_t(i)], &QAction::hovered, this, [this, i] {
            uikit::ShowStatusLine(*StatusBar1, Common::GetLangText(429 + i));
        });
    }

    Pic = new QWidget(this);
    Pic->resize(px(5475), px(1095));
    Label1 = new QLabel(Pic);
    TAddress = new QLineEdit(Pic);
    Label2 = new QLabel(Pic);
    TUserID = new QLineEdit(QStringLiteral("anonymous"), Pic);
    Label3 = new QLabel(Pic);
    TPassword = new QLineEdit(Pic);
    TPassword->setEchoMode(QLineEdit::Password);
    Label1->setGeometry(0, px(500), px(1860), px(360));
    TAddress->setGeometry(px(1920), px(500), px(3375), px(360));
    Label2->setGeometry(0, px(480), px(1860), px(360));
    TUserID->setGeometry(px(1920), px(480), px(3375), px(360));
    Label3->setGeometry(0, px(840), px(1860), px(360));
    TPassword->setGeometry(px(1920), px(840), px(3375), px(360));
    // The strip holds the password row whole (its design height ends inside that row).
    Pic->resize(Pic->width(), std::max(Pic->height(), TPassword->geometry().bottom() + 1));
    TAddress->installEventFilter(this);

    Picture1 = new QWidget(this);
    Dir = new DriveFolderPicker(Picture1);
    File = new QListWidget(Picture1);
    File->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PicCenter = new QWidget(this);
    CPut = new QToolButton(PicCenter);
    CPut->setArrowType(Qt::RightArrow);
    CPut->setGeometry(px(120), px(1020), px(375), px(375));
    CGet = new QToolButton(PicCenter);
    CGet->setArrowType(Qt::LeftArrow);
    CGet->setGeometry(px(120), px(2100), px(375), px(375));
    CPut->installEventFilter(this);
    CGet->installEventFilter(this);
    Pic->installEventFilter(this);
    PicCenter->installEventFilter(this);
    vaSpread1 = new platform::GridView(this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    uikit::StatusLine(*StatusBar1); // its texts shown whole, or marked as cut with the whole in the tip
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    QPalette fp = Frame1->palette();
    fp.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
    Frame1->setPalette(fp);
    Frame1->resize(px(5295), px(1335));
    Label5 = new QLabel(Frame1);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setGeometry(0, px(240), Frame1->width(), Frame1->height() - px(240));
    PM = new QMenu(this);
    Delete = PM->addAction(QString());
    connect(Delete, &QAction::triggered, this, &ftpForm::DeleteFiles);

    connect(CGet, &QToolButton::clicked, this, &ftpForm::Get);
    connect(CPut, &QToolButton::clicked, this, &ftpForm::Put);
    connect(Dir, &DriveFolderPicker::folderChanged, this, [this] { RefreshFileList(); });
    connect(Dir, &DriveFolderPicker::driveFailed, this, [](const QString&) {
        Message::ShowMessage(Message::MsgError, Common::GetLangText(576));
    });
    // Only header clicks from column 2 on sort; a click on a data row does nothing here, since
    // entering a folder needs a double click.
    connect(vaSpread1, &platform::GridView::Click, this, [this](int col, int row) {
        if (row == 0 && col >= 2)
            SortByColumn(col);
    });
    connect(vaSpread1, &platform::GridView::DblClick, this, [this](int, int row) { Navigate(row); });
    // The list offers Delete on a right click (the only trigger the window gives it).
    connect(vaSpread1, &platform::GridView::RightClick, this, [this](int, int row, QPoint at) {
        if (row >= 1 && clsFtp && clsFtp->hFTP())
            PM->popup(at);
    });
    vaSpread1->installEventFilter(this);

    // The signals are connected before the settings are read, so a folder change that LoadSettings
    // causes already refills the local file list. The session object is made only after that,
    // which is why several methods test clsFtp before using it.
    SetCaptions();
    ShowLoginFields(false);
    ClearRemoteList();
    Button[4]->setEnabled(false);
    ReadLoginDefault();
    LoadSettings();
    CPut->setEnabled(false);
    CGet->setEnabled(false);
    clsFtp = std::make_unique<McWinFTP>();
    Frame1->hide();
}

ftpForm::~ftpForm() = default;

// Scopes may nest. Only the outermost one, which finds the count at 0, switches the transfer
// controls off.
ftpForm::BusyScope::BusyScope(ftpForm& f) : f_(&f)
{
    if (f.busy_++ == 0)
        f.EnableTransfers(false);
}

// Get and Put need both an idle window and an open session, Connect an idle window without one,
// and Delete only an idle window. Disconnect is left out on purpose of this state: it stays usable
// during a transfer, because it is the way to stop one.
void ftpForm::EnableTransfers(bool idle)
{
    const bool connected = idle && clsFtp && clsFtp->hFTP() != 0;
    CGet->setEnabled(connected);
    CPut->setEnabled(connected);
    Delete->setEnabled(idle);
    Button[3]->setEnabled(idle && !connected);
}

ftpForm::BusyScope::~BusyScope()
{
    // The window may have been destroyed while the command ran, and then f_ is null. An inner
    // scope takes the count from 2 to 1 and returns; only the step from 1 to 0 releases the
    // controls.
    if (!f_ || --f_->busy_ > 0)
        return;
    f_->EnableTransfers(true);
    if (!f_->Ending())
        return;
    // Queued rather than called here, so that the command whose scope is ending has returned
    // before the window closes and is deleted. The window is also the timer's context, so nothing
    // runs if it goes first.
    QTimer::singleShot(0, f_.data(), [f = f_] {
        if (!f)
            return;
        // A close wins over a disconnect asked for earlier, since closing ends the session as
        // well.
        if (f->closeAsked_) {
            f->close();
        } else if (f->disconnectAsked_) {
            // Cleared before the call because Disconnect opens a scope of its own. With the flag
            // still set, the end of that scope would queue another disconnect, and so on without
            // end.
            f->disconnectAsked_ = false;
            f->Disconnect();
        }
    });
}

// Adds the session's last error on a line of its own. The text comes back unchanged when there is
// no session object or no error text.
QString ftpForm::WithReason(const QString& text) const
{
    const QString reason = clsFtp ? clsFtp->LastErrString : QString();
    return reason.isEmpty() ? text : text + QStringLiteral("\r\n") + reason;
}

void ftpForm::SetCaptions()
{
    setWindowTitle(Common::GetLangText(244));
    Delete->setText(Common::GetLangText(51));
    Label1->setText(Common::GetLangText(243));
    Label2->setText(Common::GetLangText(247));
    Label3->setText(Common::GetLangText(248));
    Label5->setText(Common::GetLangText(245));
}

void ftpForm::ReadLoginDefault()
{
    // The default password lives in a small file of its own, made with the factory value.
    const QString path = LoginPath();
    if (!QFileInfo::exists(path)) {
        // Readable by the user only from its first byte; a file that cannot be made is named.
        QString why;
        if (!platform::writeFileAtomic(path, QByteArray("Password=") + kDefaultPassword + "\r\n", &why,
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            Message::ShowMessage(Message::MsgWarning, Common::WriteFailedText(path, why));
    }
    if (const auto lines = settingsio::ReadLines(path)) {
        for (const QString& line : *lines) {
            // The line is cut at its first equals sign, so "Password=a=b" gives "a=b". The key is
            // trimmed and compared without case, but the value keeps its spaces because they may
            // belong to the password. If several lines match, the last one counts.
            const int eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
                TPassword->setText(line.mid(eq + 1));
        }
    }
}

void ftpForm::ShowLoginFields(bool show)
{
    // Alone, the address row sits at 500 twips. The user row starts at 480, so the address has to
    // move up to 0, where it ends at 360, before the other rows can be shown without overlap.
    TAddress->move(TAddress->x(), show ? 0 : px(500));
    Label1->move(0, TAddress->y());
    Label2->move(0, TUserID->y());
    Label3->move(0, TPassword->y());
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(TUserID), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(TPassword)})
        w->setVisible(show);
}

// Keys are compared in upper case, so the "IPaddress" that SaveSettings writes is found as
// IPADDRESS. An empty or unreadable file leaves the address blank, and a line without an equals
// sign is skipped.
void ftpForm::LoadSettings()
{
    TAddress->setText(QString());
    const QString path = SettingsPath();
    settingsio::TouchFile(path);
    if (QFileInfo(path).size() == 0)
        return;
    const auto lines = settingsio::ReadLines(path);
    if (!lines)
        return;
    for (const QString& raw : *lines) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("IPADDRESS")) {
            TAddress->setText(value);
        } else if (key == QLatin1String("PASSNAME")) {
            // No drive step here: a folder that is gone opens its mount point and reading stops.
            if (!Dir->openFolder(value)) {
                Dir->openFolder(Dir->mountPointOf(value));
                // Lines after the folder are no longer read. The address survives this because
                // SaveSettings writes it first; a new setting placed after the folder would be
                // lost whenever that folder is gone.
                return;
            }
        }
    }
}

// A failed write is logged and reported through the result. Closing the window does not look at
// the result, so a full disk does not keep the window open.
bool ftpForm::SaveSettings(const QString& address, const QString& folder)
{
    QString error;
    const bool ok = settingsio::WriteLines(
        SettingsPath(), {QStringLiteral("IPaddress=") + address.trimmed(), QStringLiteral("PASSNAME=") + folder.trimmed()},
        &error);
    if (!ok)
        qCWarning(lcFtp).noquote() << "FTPset.ini could not be saved:" << error;
    return ok;
}

// The index is the position in Button, counted from 1. Close and Disconnect are handled ahead of
// the busy test because they must also work during a command; the others are dropped while one
// runs.
void ftpForm::ToolbarCommand(int index)
{
    // Close is taken while another command runs: it ends that one, as the title bar's close
    // does (the window has no other stop).
    if (index == 1) {
        close();
        return;
    }
    // So is Disconnect: the command under way ends at once and the session closes after it.
    if (index == 4 && Busy()) {
        // While a connect is under way this button is still disabled, so only Close can end that.
        // A close already asked for makes a separate disconnect needless.
        if (Button[4]->isEnabled() && !closeAsked_) {
            disconnectAsked_ = true;
            if (clsFtp)
                clsFtp->Abort();
        }
        return;
    }
    if (Busy())
        return;
    switch (index) {
    case 3:
        if (Button[3]->isEnabled())
            Connect();
        break;
    case 4:
        if (Button[4]->isEnabled())
            Disconnect();
        break;
    case 6:
        // This window is made to stay on top and would otherwise cover the manual it opens.
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("ftp"));
        break;
    default:
        break;
    }
}

void ftpForm::Connect()
{
    if (Busy())
        return;
    // Every command that talks to the recorder waits for the network in a loop of its own and
    // may ask in a box: while another window prints or exports, both would stand inside that
    // output's pump and hold it still. Refused at once, before anything is asked or sent.
    if (uikit::OutputElsewhereHolds(this))
        return;
    SetCaptions();
    const QString address = TAddress->text().trimmed();
    if (address.isEmpty()) {
        Message::ShowMessage(Message::MsgWarning, Common::GetLangText(568));
        return;
    }
    // The scope opens before any events are served, so a click handled while the notice is painted
    // or the network is awaited cannot start a second command.
    BusyScope busy(*this);
    Frame1->move((width() - Frame1->width()) / 2, (height() - Frame1->height()) / 2);
    Frame1->show();
    Frame1->raise();
    // Gives the notice a chance to be painted before the connection attempt begins.
    platform::LetEventsRun();
    // An error left from an earlier command would otherwise be shown as the reason if this attempt
    // fails without giving one.
    clsFtp->LastErrString.clear();
    clsFtp->SetRemoteHost(address);
    // A user name of only spaces counts as empty and becomes anonymous. Any other name is sent as
    // typed, spaces included.
    clsFtp->SetUser(TUserID->text().trimmed().isEmpty() ? QStringLiteral("anonymous") : TUserID->text());
    clsFtp->SetPassword(TPassword->text());
    clsFtp->SetPassiveFlag(false);
    clsFtp->SetRemotePort(FTPFile::Port());
    clsFtp->OpenSession();
    const bool connected = clsFtp->hFTP() != 0;
    // A close asked for during the attempt ends the work here, with no listing and no message. The
    // scope's destructor then carries the request out.
    if (Ending())
        return;
    if (connected) {
        RefreshRemoteList();
        Button[3]->setEnabled(false);
        for (QLineEdit* e : {TAddress, TUserID, TPassword})
            e->setReadOnly(true);
        // EnableTransfers does not touch this button, so Connect and Disconnect must set it
        // themselves.
        Button[4]->setEnabled(true);
        CPut->setEnabled(true);
        CGet->setEnabled(true);
    }
    Frame1->hide();
    // The notice is hidden first so it does not stand behind the message. The scope is still open
    // while the box is up, so no other command can start from under it.
    if (!connected)
        Message::ShowMessage(Message::MsgWarning, WithReason(Common::GetLangText(569)));
}

void ftpForm::Disconnect()
{
    if (Busy() || uikit::OutputElsewhereHolds(this))
        return;
    // When this scope ends, EnableTransfers sets the buttons again from the session's real state,
    // so Connect stays enabled only if the session handle is 0 by then.
    BusyScope busy(*this);
    clsFtp->CloseSession();
    ClearRemoteList();
    Button[3]->setEnabled(true);
    Button[4]->setEnabled(false);
    for (QLineEdit* e : {TAddress, TUserID, TPassword})
        e->setReadOnly(false);
    CPut->setEnabled(false);
    CGet->setEnabled(false);
}

// Rebuilds the list from scratch. An empty path or a folder that cannot be opened leaves it empty,
// without a message.
void ftpForm::RefreshFileList()
{
    File->clear();
    if (Dir->path().isEmpty())
        return;
    // Read by bytes: a name that is not UTF-8 (copied raw from other media) is listed too, in
    // its readable form, and keeps its own bytes for the transfer.
    struct Entry {
        QString shown;
        QByteArray raw;
    };
    std::vector<Entry> entries;
    const QByteArray folder = QFile::encodeName(Dir->path());
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d)) {
            // The name is copied at once, because the next readdir call may overwrite the entry it
            // points to.
            const QByteArray raw(e->d_name);
            if (raw == "." || raw == "..")
                continue;
            // The status is taken relative to the open folder and follows symbolic links. A link
            // to a regular file is therefore listed, while folders, devices and links that lead
            // nowhere are left out.
            struct stat st {};
            if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            entries.push_back({platform::IsTextFileName(raw) ? QFile::decodeName(raw) : platform::ReadableFileName(raw), raw});
        }
        ::closedir(d);
    }
    QCollator order;
    order.setCaseSensitivity(Qt::CaseSensitive);
    std::sort(entries.begin(), entries.end(), [&order](const Entry& a, const Entry& b) {
        const int c = order.compare(a.shown, b.shown);
        // Two different raw names can look alike once made readable. Comparing their bytes then
        // gives them a fixed order between refreshes.
        return c != 0 ? c < 0 : a.raw < b.raw;
    });
    for (const Entry& e : entries) {
        auto* item = new QListWidgetItem(e.shown, File);
        // The shown text may not turn back into the real file name, so code that opens the file
        // has to use these bytes and not the item's text.
        item->setData(kLocalBytesRole, e.raw);
    }
}

void ftpForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Toolbar1->setGeometry(0, 0, width(), Toolbar1->height());
    // The local pane and the list start below the login strip, whatever its rows need.
    const int left = px(120), top = std::max(px(1920), px(660) + Pic->height() + px(60));
    // The local pane takes 35 percent of the width less the left margin: 1000 pixels with a margin
    // of 8 give 342. A maximized window leaves its place and width as they were, and the extra
    // room goes to the remote list.
    if (!isMaximized())
        Picture1->setGeometry(left, top, std::max(0, int(width() * 0.35) - left), Picture1->height());
    // Each pane is placed from the edge of the one before it, so the local pane must have its
    // geometry before this line and the grid comes last.
    PicCenter->setGeometry(Picture1->x() + Picture1->width(), top, px(615), PicCenter->height());
    Pic->move(width() / 2 - Pic->width() / 2, px(660));
    const int gridLeft = PicCenter->x() + PicCenter->width();
    const int gw = std::max(0, width() - gridLeft - px(300));
    const int gh = std::max(0, height() - top - StatusBar1->sizeHint().height() - px(600));
    vaSpread1->setGeometry(gridLeft, top, gw, gh);
    Picture1->resize(Picture1->width(), gh);
    PicCenter->resize(PicCenter->width(), gh);
    // The folder picker gets at most 2000 twips plus its drive box, and less in a low window. The
    // file list below takes the rest, down to a height of zero.
    const int dirHeight = std::max(0, std::min(px(2000) + Dir->Drive1->sizeHint().height(), gh));
    Dir->setGeometry(0, 0, Picture1->width(), dirHeight);
    const int fileTop = dirHeight + px(225);
    File->setGeometry(0, fileTop, Picture1->width(), std::max(0, gh - fileTop));
    StatusBar1->setGeometry(0, height() - StatusBar1->sizeHint().height(), width(), StatusBar1->sizeHint().height());
}

void ftpForm::mousePressEvent(QMouseEvent* e)
{
    // Right button with Ctrl alone shows the login rows; any other press hides them.
    ShowLoginFields(e->button() == Qt::RightButton && e->modifiers() == Qt::ControlModifier);
    QWidget::mousePressEvent(e);
}

void ftpForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("ftp"));
        return;
    }
    QWidget::keyPressEvent(e);
}

// Returning true keeps an event from the watched widget. The login row switch and the hover texts
// let theirs go on, so clicks and button highlights still work as usual.
bool ftpForm::eventFilter(QObject* o, QEvent* e)
{
    if ((o == Pic || o == PicCenter) && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        ShowLoginFields(me->button() == Qt::RightButton && me->modifiers() == Qt::ControlModifier);
    }
    if (o == TAddress && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter follows the Connect button's state, so it does nothing while connected or
            // busy. The key is swallowed in either case.
            if (Button[3]->isEnabled())
                Connect();
            return true;
        }
    }
    if (o == TAddress && e->type() == QEvent::MouseButtonDblClick) {
        TAddress->setText(frmIPset::ShowModeress(1, this, TAddress->text()));
        return true;
    }
    if (o == vaSpread1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter on the remote list does the same as a double click on its active row.
            Navigate(vaSpread1->ActiveRow());
            return true;
        }
    }
    if (e->type() == QEvent::Enter) {
        if (o == CPut)
            uikit::ShowStatusLine(*StatusBar1, Common::GetLangText(437));
        else if (o == CGet)
            uikit::ShowStatusLine(*StatusBar1, Common::GetLangText(438));
    }
    if (e->type() == QEvent::Leave && (o == CPut || o == CGet))
        uikit::ShowStatusLine(*StatusBar1, QString());
    return QWidget::eventFilter(o, e);
}

void ftpForm::closeEvent(QCloseEvent* e)
{
    // A command under way ends at once (a transfer leaves no partial file, the old copy stays);
    // the window closes when it has returned.
    if (Busy()) {
        // The flag is set before the abort, so the command that is cut short finds it when it
        // returns. The last scope then calls close() again, and this time the window is no longer
        // busy and goes through the steps below.
        closeAsked_ = true;
        if (clsFtp)
            clsFtp->Abort();
        e->ignore();
        return;
    }
    SaveSettings(TAddress->text(), Dir->path());
    clsFtp.reset(); // closes a connection still open
    // The next command makes a new window; this one goes with its deferred delete.
    if (instance() == this)
        instance() = nullptr;
    e->accept();
}
