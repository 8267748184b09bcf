#include "shell/ui/frmMain.h"
#include "shell/ui/frmMain_hooks.h"
#include "common/manual.h"

#include "platform/seams.h"
#include "platform/twips.h"
#include "platform/ui/dialogs.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "shell/mainlogic.h"
#include "shell/startup.h"
#include "common/settings.h"
#include "shell/ui/VersionForm.h"
#include "common/ui/artwork.h"
#include "shell/ui/dlgGName.h"
#include "shell/ui/frmOptions.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/screenfit.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "common/ui/windows.h"
#include "common/ui/writefailures.h"
#include "common/placement.h"
#include "ftp/FTPFile.h"
#include "qtkit/blockedcloses.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

using uikit::tw;

namespace frmMainHooks {
std::array<frmMain::Command, frmMain::kButtonCount + 1>& handlers()
{
    static std::array<frmMain::Command, frmMain::kButtonCount + 1> h;
    return h;
}
frmMain::Command& ftpCollection()
{
    static frmMain::Command c;
    return c;
}
frmMain::Command& ftpEnd()
{
    static frmMain::Command c;
    return c;
}
} // namespace frmMainHooks

using frmMainHooks::ftpCollection;
using frmMainHooks::handlers;

namespace {
QPointer<frmMain> g_main;
constexpr int kClientWidthTwips = 5625;

double screenDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMain"));
    blockedCloses_ = qtkit::TakeBlockedCloses(this);
    BuildToolbar();

    StatusBar2 = new QStatusBar(this);
    StatusBar2->setSizeGripEnabled(false);
    HintText = new QLabel(StatusBar2);
    HintText->setObjectName(QStringLiteral("HintText"));
    HintText->setIndent(2);
    StatusBar2->addWidget(HintText, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    LogoPanel = new QLabel(StatusBar1);
    LogoPanel->setObjectName(QStringLiteral("LogoPanel"));
    LogoPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusBar1->addWidget(LogoPanel, 1);

    Label2 = new QLabel(this); // carries data only
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Toolbar1);
    l->addStretch(1);
    l->addWidget(StatusBar2);
    l->addWidget(StatusBar1);

    for (QWidget* w : {static_cast<QWidget*>(StatusBar1), static_cast<QWidget*>(StatusBar2),
                       static_cast<QWidget*>(HintText), static_cast<QWidget*>(LogoPanel)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    setMouseTracking(true);
    for (QWidget* w : {static_cast<QWidget*>(Toolbar1), static_cast<QWidget*>(StatusBar1),
                       static_cast<QWidget*>(StatusBar2)})
        w->setAcceptDrops(true);
    Form_Load();
}

frmMain::~frmMain()
{
    if (g_main == this)
        g_main = nullptr;
}

frmMain* frmMain::Instance() { return g_main; }

frmMain* frmMain::ShowMain()
{
    if (!g_main) {
        // A new main window is a new run of the program (tests make several in one process): the
        // end asked of the one before no longer holds.
        platform::SetProgramEnding(false);
        g_main = new frmMain;
    }
    frmMain* m = g_main;
    m->setAttribute(Qt::WA_DeleteOnClose);
    if (m->Placement.WindowState == 1)
        m->showMinimized();
    else
        m->show();
    return m;
}

void frmMain::SetCommandHandler(int index, Command handler)
{
    if (index >= 1 && index <= kButtonCount)
        handlers()[index] = std::move(handler);
}

void frmMain::SetFtpCollection(Command handler) { ftpCollection() = std::move(handler); }
void frmMain::SetFtpEnd(Command handler) { frmMainHooks::ftpEnd() = std::move(handler); }

void frmMain::BuildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(tw(360), tw(360)));
    Toolbar1->setMouseTracking(true);
    Toolbar1->installEventFilter(this);
    static const struct { const char* key; int text; } kButtons[kButtonCount] = {
        {"trend", 450}, {"setting", 770}, {"audit", 703}, {"v", 451}, {"h", 452}, {"option", 325},
        {"separator", 0}, {"ftp", 453}, {"data", 497}, {"info", 454}, {"help", 455}};
    for (int i = 1; i <= kButtonCount; ++i) {
        Button& b = Buttons[i];
        b.index = i;
        b.key = QLatin1String(kButtons[i - 1].key);
        b.hintText = kButtons[i - 1].text;
        if (b.key == QLatin1String("separator")) {
            b.action = Toolbar1->addSeparator();
        } else {
            b.action = Toolbar1->addAction(b.key);
            b.action->setObjectName(b.key);
            connect(b.action, &QAction::triggered, this, [this, i] {
                G.CommandCursorPos = QCursor::pos(); // where the dialogs open from
                ExecToolbarCommand(i);
            });
        }
        if (QWidget* w = Toolbar1->widgetForAction(b.action)) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
}

void frmMain::Form_Load()
{
    FirstActivation = -1;
    G.ModalDialogOpen = 0;

    short empty = 1;
    etc::ReadWindowPlacement(0, Placement, empty);
    if (!empty && Placement.WindowState != 1)
        Placement.WindowState = 0;
    MainSUB::ResetMousePointer();
    Common::SetFormFont(this);
    SetCaptions();
    ShowLogo();
    if (!objFtp)
        objFtp = std::make_unique<FTPFile>();
    objFtp->FTPDataInit();
    objFtp->FTPDataFi();
    MainSUB::LoadShownPoints();
    setProperty("helpContext", 2001);
    StatusBar1->setFixedHeight(tw(StatusBarHeight()));
    FitHeight();
    PlaceFromBackup(empty);
    Buttons[6].action->setVisible(true);
    BuildTimers();
}

void frmMain::PlaceFromBackup(bool empty)
{
    // The placement holds the client area's position: saved and restored the same way, the
    // window stays where it was closed whatever frame the desktop draws around it.
    const QRect stored(QPoint(platform::twipsToPixels(Placement.Left, screenDpi()),
                              platform::twipsToPixels(Placement.Top, screenDpi())),
                       size());
    // None, or a position on no screen (a display removed, or a damaged file): the corner.
    if (empty || !etc::OnAnyScreen(stored)) {
        move(etc::AvailableAreaFor(QRect(QPoint(0, 0), size())).topLeft());
        return;
    }
    // Partly off the screen: brought inside. The frame the desktop draws is known only once the
    // window shows: fitted with a frame guessed now, a place beside the screen's edge would move
    // by the guess's excess at every start; the title bar comes into view with the real one.
    const QRect client = etc::FitClientInside(stored, QMargins(), etc::AvailableAreaFor(stored));
    setGeometry(QRect(client.topLeft(), size()));
    etc::KeepOnScreenWhenShown(this);
}

void frmMain::SetCaptions()
{
    setWindowTitle(Common::GetLangText(4));
    for (int i = 1; i <= kButtonCount; ++i)
        Buttons[i].Tag = Buttons[i].hintText ? Common::GetLangText(Buttons[i].hintText) : QString();
}

void frmMain::ShowLogo()
{
    const QString path = G.AppFolders[0] + QStringLiteral("logo.jpg");
    if (!QFileInfo(path).isFile())
        return;
    QPixmap pm(path);
    if (pm.isNull())
        return;
    const int h = tw(StatusBarHeight()) - 4;
    LogoPanel->setPixmap(h > 0 && pm.height() > h ? pm.scaledToHeight(h, Qt::SmoothTransformation) : pm);
}

int frmMain::StatusBarHeight() const { return frmMainLogic::StatusBarHeightTwips(uikit::twipsPerPixelY()); }

void frmMain::SetToolbarImages()
{
    // Drawn once for their size, not again at every activation.
    const int size = Toolbar1->iconSize().width();
    if (size != toolbarImagesSize_) {
        for (int i = 1; i <= kButtonCount; ++i)
            if (!Buttons[i].action->isSeparator())
                Buttons[i].action->setIcon(artwork::ToolbarIcon(Buttons[i].key, size));
        toolbarImagesSize_ = size;
    }
    // "ftp" and "data" are hidden tools: shown only with the one switch for them all.
    Buttons[8].action->setVisible(G.ShowHiddenTools);
    Buttons[9].action->setVisible(G.ShowHiddenTools);
}

void frmMain::ShowCollectionHint(const QString& text)
{
    CollectionHint = text;
    ShowHint(text);
    HintText->repaint();
}

void frmMain::ShowHint(const QString& text)
{
    uikit::ShowHintLine(*HintText, text);
}

void frmMain::FitHeight()
{
    SetToolbarImages();
    if (isMinimized())
        return;
    const int h = Toolbar1->sizeHint().height() + StatusBar2->sizeHint().height() + StatusBar1->height() + tw(100);
    setFixedSize(tw(kClientWidthTwips), h);
}

void frmMain::ShowButtonHint(int x, int y)
{
    const Button* found = nullptr;
    for (int i = 1; i <= kButtonCount && !found; ++i) {
        const Button& b = Buttons[i];
        if (!b.action->isVisible() || !b.action->isEnabled() || b.action->isSeparator())
            continue;
        const QWidget* w = Toolbar1->widgetForAction(b.action);
        if (!w)
            continue;
        const QRect g = w->geometry();
        if (g.left() < x && x <= g.left() + g.width() && g.top() < y && y <= g.top() + g.height())
            found = &b;
    }
    const QString font = UIFontName;
    if (QFontDatabase::hasFamily(font)) {
        QFont f = HintText->font();
        f.setFamily(font);
        HintText->setFont(f);
    }
    // A command that waits says what for, by its name, as its tip said at the click.
    if (found)
        ShowHint(Waits(found->index) ? WaitText(found->index) : found->Tag);
}

bool frmMain::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return QWidget::eventFilter(o, e);
    if (HandleDrop(o, e))
        return true;
    const bool onToolbar = w == Toolbar1 || w->parentWidget() == Toolbar1;
    if (onToolbar && e->type() == QEvent::ToolTip)
        return true; // hints go to the hint bar, not to tool tips
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        QPointF pos;
        if (e->type() == QEvent::MouseMove)
            pos = static_cast<QMouseEvent*>(e)->position();
        else
            pos = static_cast<QEnterEvent*>(e)->position();
        MainSUB::ResetMousePointer();
        if (onToolbar) {
            const QPoint p = w == Toolbar1 ? pos.toPoint() : w->mapTo(Toolbar1, pos.toPoint());
            ShowButtonHint(p.x(), p.y());
        } else {
            ShowHint(RestingHint());
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmMain::mouseMoveEvent(QMouseEvent* e)
{
    MainSUB::ResetMousePointer();
    QWidget::mouseMoveEvent(e);
}

void frmMain::leaveEvent(QEvent* e)
{
    // The pointer has left the window: no button is under it, so no hint of one stays.
    ShowHint(auditCommandWaiting_ || !waitingCommands_.empty() ? RestingHint() : QString());
    QWidget::leaveEvent(e);
}

void frmMain::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Once the desktop has put its frame around the window, the whole of it must be in view.
    // The frame is known only some moments after the window shows: until then (a few tries)
    // the client area alone would be fitted and the title bar left above the screen.
    keepOnScreenTries_ = 20;
    QTimer::singleShot(0, this, [this] { KeepOnScreenOnceFramed(); });
    // A minimised start or a window manager that does not activate still runs the first activation.
    if (FirstActivation == -1)
        QTimer::singleShot(0, this, [this] {
            if (FirstActivation == -1)
                Form_Activate();
        });
}

void frmMain::KeepOnScreenOnceFramed()
{
    const bool framed = frameGeometry() != geometry();
    if (!framed && --keepOnScreenTries_ > 0 && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QTimer::singleShot(50, this, [this] { KeepOnScreenOnceFramed(); });
        return;
    }
    etc::KeepOnScreen(this);
}

void frmMain::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmMain::Form_Activate()
{
    const bool first = FirstActivation == -1;
    if (first) {
        FirstActivation = 0; // a modal dialog of the command must not start it again
        const auto c = frmMainLogic::DecideFirstCommand(G.OpenFileNames, G.OpenFileCount,
                                                        G.AuditFileNames, G.AuditFileCount);
        Label2->setText(c.pendingKind);
        // The height is final before the first trend window takes its place below this one.
        FitHeight();
        StartUpFilesGiven();
        ExecToolbarCommand(c.command);
        // The files of the command line that are not opened are named once the first command
        // has run (its window loads the others meanwhile).
        QTimer::singleShot(0, this, [self = QPointer<frmMain>(this)] {
            if (self)
                self->ShowNotOpenedFiles();
        });
        if (FtpSettings.AutoReadFlg == 1)
            RunFtpCollection();
    }
    FirstActivation = 0;
    FitHeight();
    if (first)
        etc::KeepOnScreen(this); // its height is final now
}

bool frmMain::AsksInADialog(int index) { return index == 1 || index == 3 || index == 6 || index == 10; }

void frmMain::ExecToolbarCommand(int index)
{
    // Another window's print or export lets events run, and a click reaches this window through
    // its pump: a dialog opened now would stand over that output, which would stay still until
    // the dialog closed. The commands that ask in a dialog (the group chooser, the audit
    // command's choosers, Options, the version box) wait for the output's end, and behind the
    // commands that already wait. The tiling, the parameter list, the FTP windows and the manual
    // open nothing modal and run.
    if (AsksInADialog(index) && WaitsForOutputs(index))
        return;
    RunCommand(index);
}

void frmMain::RunCommand(int index)
{
    switch (index) {
    case 1:
        OpenTrendWindow();
        return;
    case 3:
        OpenAuditGroup(0);
        return;
    case 4:
    case 5:
        ArrangeWindows(index);
        return;
    case 6: {
        frmOptions dlg(this);
        platform::execModal(dlg);
        return;
    }
    case 10: {
        VersionForm dlg(this);
        platform::execModal(dlg);
        return;
    }
    case 2:
    case 8:
    case 9:
    case 11:
        if (handlers()[index])
            handlers()[index](*this);
        else if (index == 11)
            etc::OpenManual(Manual::ChapterOfHelpContext(property("helpContext").toInt()));
        else
            ShowNotAvailable();
        return;
    default:
        return;
    }
}

void frmMain::OpenTrendWindow()
{
    int loaded = 0;
    for (int g = 1; g <= kWindowCount; ++g)
        loaded += MainSUB::TrendWindows[g] ? 1 : 0;
    if (loaded > 0) {
        dlgGName dlg(this);
        platform::execModal(dlg);
    } else {
        G.CurrentGroupNo = 1;
        if (G.Windows[1].GroupNames.isEmpty())
            G.Windows[1].GroupNames = MainSUB::DefaultGroupName(1);
    }
    if (G.CurrentGroupNo > 0)
        if (QWidget* w = MainSUB::TrendWindow(G.CurrentGroupNo)) {
            w->show();
            setTopWindow(w);
        }
}

void frmMain::setTopWindow(QWidget* w)
{
    if (!w)
        return;
    w->raise();
    w->activateWindow();
}

void frmMain::closeEvent(QCloseEvent* e)
{
    // The program ends from here, whatever runs: every print and export stops at its next pump
    // (a modal dialog's too, which the dialogs below wait for) and no document is finished any
    // more, so none leaves a file cut short. No command that waits for an output runs any more.
    uikit::WindowWork::AskAllToGo();
    waitingCommands_.clear();
    auditCommandWaiting_ = false;
    // Dialogs and message boxes that wait for the user end first, as a cancel would (a question
    // asked meanwhile too); the close follows once each has returned, so that nothing they go on
    // using goes under them, and the program then ends as any close ends it.
    QPointer<frmMain> self(this);
    if (!unloaded_ && platform::EndModalWaits([self] {
            if (self)
                self->close();
        })) {
        for (QTimer* t : {timDoubleClick, Timer2, timFTP})
            if (t)
                t->stop();
        e->ignore();
        return;
    }
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    e->accept();
}

void frmMain::Form_Unload()
{
    // The notices kept while a work ran come first, as they were asked before the close, each
    // over its window while the windows still stand.
    Message::TellKeptNotices();
    for (QTimer* t : {timDoubleClick, Timer2, timFTP})
        if (t)
            t->stop();
    if (isMinimized()) {
        Placement.WindowState = 1;
    } else {
        const QRect g = geometry();
        const double dpi = screenDpi();
        Placement.WindowState = 0;
        Placement.Top = platform::pixelsToTwips(g.top(), dpi);
        Placement.Left = platform::pixelsToTwips(g.left(), dpi);
        Placement.Height = platform::pixelsToTwips(g.height(), dpi);
        Placement.Width = platform::pixelsToTwips(g.width(), dpi);
    }
    // Every file this close could not write is named in one message at its end.
    etc::WriteFailureBatch failures;
    QStringList failed;
    QString error;
    if (!etc::WriteWindowPlacement(0, Placement, &error))
        failed << etc::WriteFailureLine(etc::WindowPlacementPath(0), error);

    if (!objFtp)
        objFtp = std::make_unique<FTPFile>();
    // A collection under way ends here, so that nothing is read after the list is written and
    // the program ends without waiting for the rest of its rows.
    if (const auto& end = frmMainHooks::ftpEnd())
        end(*this);
    if (!objFtp->FTPDataFo(&error))
        failed << etc::WriteFailureLine(FTPFile::FilePath(), error);
    objFtp->FTPConectClose();

    // Work of a window that reads its own store while events run (a list that prints) stops at
    // its next pump; the window goes once it has let go.
    uikit::WindowWork::AskAllToGo();
    // The loads these windows' close abandons: their files go to the next start.
    const std::vector<MainSUB::HandOff> given = FilesGivenToLoads();
    using namespace MainSUB;
    for (WindowTable* t : {&SearchWindows, &CommentWindows, &MarkerViews, &ActionWindows, &DataListWindows,
                           &ReplayWindows, &ProgressWindows, &AuditWindows, &TrendWindows})
        for (auto& slot : *t)
            UnloadWindow(slot);
    // A window's close may take others with it (a list's close deletes its search dialog): each
    // is closed only while it is still there.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.emplace_back(w);
    for (const QPointer<QWidget>& w : windows)
        if (w && w != this && w->isWindow() && !w->isHidden())
            w->close();

    MainSUB::SaveShownPoints();
    if (!MainSUB::SaveMsgShow(&error))
        failed << etc::WriteFailureLine(G.AppFolders[3] + QStringLiteral("MsgShow.ini"), error);
    // Files handed over and not opened yet go to the next copy, written just before the lock
    // goes: a second start in between finds their file and waits for it as for any hand-off
    // the running copy has not taken.
    KeepUnopenedHandOffs(failed, given);
    // Everything this copy stores is written: a start made from now on is a first start of its
    // own, not a hand-off to a copy that is ending.
    MainSUB::ReleaseInstanceLock();
    etc::ReportWriteFailures(failed);
}
