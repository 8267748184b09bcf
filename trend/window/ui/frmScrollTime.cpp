#include "trend/window/ui/frmScrollTime.h"

#include "platform/filenames.h"
#include "trend/window/ui/toolwindows.h"

#include "platform/twips.h"
#include "platform/ui/grid/gridview.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/screenfit.h"
#include "common/ui/uikit.h"
#include "common/ui/windowwork.h"
#include "common/ui/windows.h"
#include "common/ui/writefailures.h"
#include "trend/window/busypointer.h"
#include "trend/window/loaderhooks.h"
#include "trend/window/loadturn.h"
#include "trend/window/menus/menudefs.h"
#include "trend/window/trendbackup.h"
#include "trend/window/trendlayout.h"
#include "trend/window/ui/trendcontrols.h"
#include "trend/window/ui/ztfload.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <set>

Q_LOGGING_CATEGORY(lcTrendWindow, "tervo.trendwindow")

using uikit::tw;

namespace {
// The window's designed size in twips.
constexpr int kDesignWidthTwips = 12000;
constexpr int kDesignHeightTwips = 8400;
constexpr int kHelpContext = 2003;
// "The trend window is busy": a way into the chart refused while the window's work runs.
constexpr int kWindowBusyText = 3310;

double screenDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}
} // namespace

void frmScrollTime::RunCommand(const std::function<void()>& command)
{
    // Work that reads the window's store while events run keeps its commands out: its toolbars
    // and menus are off, and a command that still arrives (the chart's own menu) is refused.
    if (commandsKeptOut_ > 0)
        return;
    // A command lets events run with the window on its stack (a busy window, a mark pass): a
    // deletion asked for meanwhile waits for its end.
    ++commandDepth_;
    const auto done = qScopeGuard([self = QPointer<frmScrollTime>(this)] {
        if (self) {
            --self->commandDepth_;
            self->ResumeHeldDeletion();
        }
    });
    // A failing command must not leave the event handler: the user gets the general error.
    try {
        command();
    } catch (const std::exception& e) {
        qCWarning(lcTrendWindow, "trend window %d: command failed: %s", int(windowNo_), e.what());
        Message::ShowMessage(Message::MsgError, Common::GetLangText(560));
    }
}

TrendWindowHooks& frmScrollTime::Hooks()
{
    static TrendWindowHooks h;
    return h;
}

frmScrollTime::frmScrollTime(int w, QWidget* parent) : QWidget(parent, Qt::Window), windowNo_(int16_t(w))
{
    setObjectName(QStringLiteral("frmScrollTime"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    {
        // The grids lay out once, as built and given their fonts.
        const platform::GridView::GeometryBatch batch;
        BuildControls();
        Form_Load();
    }
    if (Hooks().WindowCreated)
        Hooks().WindowCreated(*this);
}

frmScrollTime::~frmScrollTime()
{
    // A window destroyed without a close (end of the program) still frees its number.
    if (!unloaded_ && windowNo_ >= 1 && windowNo_ <= kWindowCount)
        G.Windows[windowNo_].GroupInUse = 0;
}

QAction* frmScrollTime::Toolbar1Button(int n) const
{
    return n >= 1 && n <= kToolbar1Buttons ? toolbar1_[size_t(n)] : nullptr;
}

QAction* frmScrollTime::Toolbar2Button(int n) const
{
    return n >= 1 && n <= kToolbar2Buttons ? toolbar2_[size_t(n)] : nullptr;
}

void frmScrollTime::BuildControls()
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    MenuBar = new QMenuBar(this);
    mnuFile = MenuBar->addMenu(QString());
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    menuzoom = MenuBar->addMenu(QString());
    menuzoom->setObjectName(QStringLiteral("menuzoom"));
    Form1 = MenuBar->addMenu(QString());
    Form1->setObjectName(QStringLiteral("Form1"));
    Help1 = MenuBar->addMenu(QString());
    Help1->setObjectName(QStringLiteral("Help1"));
    box->setMenuBar(MenuBar);

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    Client->setMouseTracking(true);
    Client->installEventFilter(this);
    box->addWidget(Client);

    Toolbar1 = new QToolBar(Client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar2 = new QToolBar(Client);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    for (QToolBar* t : {Toolbar1, Toolbar2}) {
        t->setMovable(false);
        t->setFloatable(false);
        t->setToolButtonStyle(Qt::ToolButtonTextOnly);
        t->setIconSize(QSize(tw(360), tw(360)));
    }
    for (int n = 1; n <= kToolbar1Buttons; ++n) {
        QAction* a = Toolbar1->addAction(QString::number(n));
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(n));
        a->setData(n);
        toolbar1_[size_t(n)] = a;
        // A button, like a menu entry, waits for no work of the window: while that work lets
        // events run (a view being read, a pen application, a command's pass), it is refused
        // with the tip that says why.
        connect(a, &QAction::triggered, this, [this, n] {
            G.CommandCursorPos = QCursor::pos();
            if (Hooks().ExecFileCommand && !CommandHeld(CommandBar::File, n))
                RunCommand([&] { Hooks().ExecFileCommand(*this, n); });
        });
    }
    for (int n = 1; n <= kToolbar2Buttons; ++n) {
        // The gaps between the button groups are separators from the start: a button made a
        // separator later keeps its empty button.
        const bool gap = TrendMenus::Toolbar2Buttons()[size_t(n - 1)].separator;
        QAction* a = gap ? Toolbar2->addSeparator() : Toolbar2->addAction(QString::number(n));
        a->setObjectName(QStringLiteral("Toolbar2_%1").arg(n));
        a->setData(n);
        toolbar2_[size_t(n)] = a;
        if (gap)
            continue;
        connect(a, &QAction::triggered, this, [this, n] {
            G.CommandCursorPos = QCursor::pos();
            if (CommandHeld(CommandBar::Chart, n))
                return;
            if (Hooks().ExecChartCommand)
                RunCommand([&] { Hooks().ExecChartCommand(*this, n); });
            setFocus();
            Form_Resize();
        });
    }

    Combo1 = new QComboBox(Client);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFixedHeight(tw(300));
    Commentset = new QLabel(Client);
    Commentset->setObjectName(QStringLiteral("Commentset"));
    Commentset->setFixedHeight(tw(255));
    lblDateTemp = new QLabel(Client);
    lblDateTemp->setObjectName(QStringLiteral("lblDateTemp"));
    lblDateTemp->setFixedHeight(tw(255));
    lblDateTemp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    for (int i = 0; i < 2; ++i) {
        Chart2D1[size_t(i)] = new chart::ChartWidget(i, Client);
        Chart2D1[size_t(i)]->setObjectName(QStringLiteral("Chart2D1_%1").arg(i));
        // The chart's mouse and keys pass the window first: its work may hold the chart.
        Chart2D1[size_t(i)]->installEventFilter(this);
    }
    vaSpread2 = new platform::GridView(Client);
    vaSpread2->setObjectName(QStringLiteral("vaSpread2"));

    scrGraph = new QScrollBar(Qt::Horizontal, Client);
    scrGraph->setObjectName(QStringLiteral("scrGraph"));
    scrGraph->setFixedHeight(tw(255));
    VScroll1 = new QScrollBar(Qt::Vertical, Client);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setFixedWidth(tw(255));
    BarGrpHscroll = new QScrollBar(Qt::Horizontal, Client);
    BarGrpHscroll->setObjectName(QStringLiteral("BarGrpHscroll"));
    BarGrpHscroll->setFixedHeight(tw(255));
    BarGrpVscroll = new QScrollBar(Qt::Vertical, Client);
    BarGrpVscroll->setObjectName(QStringLiteral("BarGrpVscroll"));
    BarGrpVscroll->setFixedWidth(tw(255));
    for (int i = 0; i < 4; ++i) {
        Picture1[size_t(i)] = new QWidget(Client);
        Picture1[size_t(i)]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        Picture1[size_t(i)]->hide();
    }
    Label1 = new QLabel(Client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    // The hover readout: light green, 1460 twips wide; the readout sets its text, colour,
    // height and place.
    Text1 = new QLabel(Client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFixedWidth(tw(1460));
    Text1->setAutoFillBackground(true);
    Text1->setFrameShape(QFrame::Box);
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Text1->setMargin(0);
    {
        QPalette pal = Text1->palette();
        pal.setColor(QPalette::Window, QColor(0x80, 0xFF, 0x80));
        Text1->setPalette(pal);
    }
    Text1->hide();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);

    // Controls that float over the charts stay above them.
    for (QWidget* wdg : {static_cast<QWidget*>(scrGraph), static_cast<QWidget*>(VScroll1),
                         static_cast<QWidget*>(BarGrpHscroll), static_cast<QWidget*>(BarGrpVscroll),
                         static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Text1)})
        wdg->raise();
}

void frmScrollTime::Form_Load()
{
    const int w = windowNo_;
    TrendWindowData& d = Data();
    d.WindowNo = int16_t(w);
    Common::SetFormFont(this);
    // Top menu captions; the menu items and their captions are added by the menu set-up.
    mnuFile->setTitle(Common::WithMnemonic(Common::GetLangText(105), u'F'));
    menuzoom->setTitle(Common::WithMnemonic(Common::GetLangText(14), u'T'));
    Form1->setTitle(Common::WithMnemonic(Common::GetLangText(232), u'W'));
    Help1->setTitle(Common::WithMnemonic(Common::GetLangText(240), u'H'));
    if (Hooks().SetMenuCaptions)
        Hooks().SetMenuCaptions(*this);
    d.ActionToolActive = 0;
    d.TimeAxis.ZoomLimitReached = 0;
    G.Windows[w].GroupInUse = -1;
    d.InUpdate = -1;
    d.ActivatedOnce = 0;
    d.ShownForHandOff = false;
    d.InFormLoad = -1;
    if (Hooks().CheckZipLibraries)
        Hooks().CheckZipLibraries(*this);
    d.ChartActionBusy = 0;
    d.LoadIdle = -1;
    d.BandRopMode = 10;
    d.MouseTrackingOn = -1;
    d.TimeAxis.RecordXScale = 1;
    etc::ResetTrendWindow(*this);
    d.FileListCount = 0;
    PlaceFromBackup();
    BarGrpVscroll->hide();
    BarGrpHscroll->hide();
    SetCaption(QString());
    setProperty("helpContext", kHelpContext);
    d.InFormLoad = 0;
    if (Hooks().SetMenuPictures)
        Hooks().SetMenuPictures(*this);
}

void frmScrollTime::PlaceFromBackup()
{
    TrendWindowData& d = Data();
    const double dpi = screenDpi();
    resize(tw(kDesignWidthTwips), tw(kDesignHeightTwips));
    short empty = 1;
    etc::ReadWindowPlacement(windowNo_, d.WindowPlacement, empty);
    // Whatever the placement says, the window opens inside the screen's available area with its
    // title bar in view (the designed size may not fit at a large scale).
    const QMargins frame = etc::WindowFrameMargins(this);
    const WindowPlacementRecord& p = d.WindowPlacement;
    const QRect stored(platform::twipsToPixels(p.Left, dpi), platform::twipsToPixels(p.Top, dpi),
                       platform::twipsToPixels(p.Width, dpi), platform::twipsToPixels(p.Height, dpi));
    if (empty || (p.WindowState != 1 && !etc::OnAnyScreen(stored))) {
        // New windows cascade from the corner instead of covering each other, below a window of
        // the program that already holds the corner (the main window on a first start).
        QRect area = etc::AvailableAreaFor(QRect(QPoint(0, 0), size()));
        for (const QWidget* top : QApplication::topLevelWidgets()) {
            if (top == this || !top->isVisible() || qobject_cast<const frmScrollTime*>(top) ||
                top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
                continue;
            QRect f = top->frameGeometry();
            if (f == top->geometry()) {
                // Its frame is not known yet: it will come, and the window will move down to
                // keep its title bar on the screen.
                const QMargins m = etc::WindowFrameMargins(nullptr);
                const QRect g = top->geometry();
                f = QRect(QPoint(g.left() - m.left(), std::max(g.top(), area.top() + m.top()) - m.top()),
                          g.size().grownBy(m));
            }
            if (f.contains(area.topLeft()) && f.bottom() < area.center().y())
                area.setTop(f.bottom() + 1);
        }
        resize(etc::FitClientInside(QRect(QPoint(0, 0), size()), frame, area).size());
        move(etc::CascadePosition(windowNo_, this, area));
        // Closed maximised before it was ever closed in the normal state (a rectangle of zeros):
        // it opens maximised, and restored it has the designed size at its cascade place.
        if (!empty && p.WindowState == 2)
            setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (p.WindowState == 1) {
        const QScreen* s = QGuiApplication::primaryScreen();
        const QRect scr = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
        resize(etc::FitClientInside(QRect(QPoint(0, 0), size()), frame, scr).size());
        move(scr.left() + (scr.width() - width()) / 2, scr.top() + (scr.height() - height()) / 2);
        return;
    }
    // The placement holds the client area. The frame the desktop draws is known only once the
    // window shows: fitted with a frame guessed now, a place beside the screen's edge would move
    // by the guess's excess at every start; the title bar comes into view with the real one.
    setGeometry(etc::FitClientInside(stored, QMargins(), etc::AvailableAreaFor(stored)));
    etc::KeepOnScreenWhenShown(this);
    if (p.WindowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmScrollTime::SetCaption(const QString& caption)
{
    Data().Caption = caption;
    setWindowTitle(caption);
}

void frmScrollTime::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Once the desktop has put its frame around the window, the whole of it must be in view.
    QTimer::singleShot(0, this, [self = QPointer<frmScrollTime>(this)] {
        if (self)
            etc::KeepOnScreen(self);
    });
    // A window manager that does not activate new windows still runs the first activation.
    if (Data().ActivatedOnce == 0)
        QTimer::singleShot(0, this, [this] {
            if (Data().ActivatedOnce == 0)
                Form_Activate();
        });
    Form_Resize();
}

void frmScrollTime::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmScrollTime::Form_Activate()
{
    TrendWindowData& d = Data();
    G.CurrentGroupNo = windowNo_;
    if (d.ActivatedOnce == 0)
        OpenPendingFiles();
    d.PlotArea = GetPlotAreaPixels();
}

void frmScrollTime::ShowHourGlass() { ScrollTM::ShowHourGlass(Data()); }

void frmScrollTime::ReleaseHourGlass()
{
    ScrollTM::ReleaseHourGlass(Data());
    ResumeHeldDeletion();
}

void frmScrollTime::mouseMoveEvent(QMouseEvent* e)
{
    Commentset->clear();
    QWidget::mouseMoveEvent(e);
}

bool frmScrollTime::eventFilter(QObject* o, QEvent* e)
{
    if (o == Chart2D1[0] || o == Chart2D1[1]) {
        auto* chart = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (ChartHeld(false))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            // The tip comes with the release: a tip stands until the next button goes down or up.
            if (ChartHeld(true, static_cast<QMouseEvent*>(e)->globalPosition().toPoint()))
                return true;
            break;
        case QEvent::MouseMove:
            // A move without a button only reads (the hover readout); a drag would zoom or move.
            if (static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton && ChartHeld(false))
                return true;
            break;
        case QEvent::KeyPress: {
            // The keys the chart's own actions take (Escape and the character keys); Tab and
            // the other keys move the focus as ever.
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Escape || key < 0x100) && ChartHeld(true, chart->mapToGlobal(chart->rect().center())))
                return true;
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // A text label dropped from the label tool: not taken while the work runs.
            if (ChartHeld(false)) {
                e->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(o, e);
    }
    if (o == Client) {
        if (e->type() == QEvent::Resize)
            Form_Resize();
        else if (e->type() == QEvent::MouseMove)
            Commentset->clear();
    }
    return QWidget::eventFilter(o, e);
}

void frmScrollTime::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void frmScrollTime::dropEvent(QDropEvent* e)
{
    QStringList files;
    // A name that is not UTF-8 keeps its bytes and is reached through a link of text.
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile())
            files << platform::OpenableFileName(platform::LocalFileBytes(u.toEncoded()),
                                                G.AppFolders[4].isEmpty() ? QString() : G.AppFolders[4] + QLatin1String("names/"));
    if (files.isEmpty())
        return;
    // Work of this window that lets events run (its data list printing or exporting, a view
    // being read, a search, a pen application, its own load) holds its store: the drop would
    // replace what that work reads, so it is refused, as the window's commands are. A drop
    // during another window's print or export would open its file questions and its boxes
    // inside that output, or load there, and hold it still: refused as the open command is.
    const QPoint at = mapToGlobal(e->position().toPoint());
    if (ChartHeld(true, at) || uikit::OutputElsewhereHolds(this, true, at)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // The drop handler decides which files it takes; nothing is opened from inside the event.
    QTimer::singleShot(0, this, [this, files] { DropFiles(files); });
}

void frmScrollTime::DropFiles(const QStringList& files)
{
    if (files.isEmpty() || !Hooks().FileDragDropVDP)
        return;
    TrendWindowData& d = Data();
    // A load of another window: loads take turns, and the drop is taken once that load has
    // ended. So is a drop that waited for it while work of this window began, or another
    // window's print or export (its boxes would stand inside that output).
    if (WorkRuns() || ScrollTM::LoadRunning(windowNo_) || uikit::WindowWork::RunsElsewhere(this)) {
        QTimer::singleShot(ScrollTM::kLoadTurnRetryMs, this, [this, files] { DropFiles(files); });
        return;
    }
    d.DropHandedToOpen = 0;
    if (!Hooks().FileDragDropVDP(*this, files))
        return;
    if (d.DropHandedToOpen == 0)
        RunLoader(ScrollTM::PendingRoute::Ztf);
    if (Hooks().FitMessageLabels)
        Hooks().FitMessageLabels(*this);
}

bool frmScrollTime::event(QEvent* e)
{
    // Work of this window lets events run while it has the window on its stack: the deletion
    // that the program's end, the unloading of the window's number or the window's own close
    // asks for meanwhile waits until that work is over (a load is abandoned at its next poll).
    if (e->type() == QEvent::DeferredDelete && WorkRuns()) {
        deletionHeld_ = true;
        return true;
    }
    // The keys of a window's menus: the Menu key and Shift+F10 open the chart's context menu,
    // F10 the menu bar's first menu.
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Menu && mods == Qt::NoModifier) || (k->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
            ShowChartMenuByKey();
            return true;
        }
        if (k->key() == Qt::Key_F10 && mods == Qt::NoModifier && MenuBar) {
            for (QAction* a : MenuBar->actions())
                if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                    MenuBar->setActiveAction(a);
                    return true;
                }
        }
    }
    if (e->type() == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard) {
        ShowChartMenuByKey();
        return true;
    }
    return QWidget::event(e);
}

bool frmScrollTime::WorkRuns() const
{
    const TrendWindowData& d = Data();
    return commandDepth_ > 0 || d.LoadIdle == 0 || d.BusyCount > 0 || workHolds_ > 0;
}

bool frmScrollTime::ChartHeld(bool tell, std::optional<QPoint> at)
{
    if (!WorkRuns())
        return false;
    if (tell)
        uikit::TellRefused(this, Common::GetLangText(kWindowBusyText), at, false);
    return true;
}

bool frmScrollTime::CommandHeld(CommandBar bar, int n)
{
    if (ChartHeld())
        return true;
    // The file commands that ask: the close question, the file dialogs, the view's dialogs, the
    // pens, the marker graph, the alarm points, the replay, the print window and the file's
    // properties. The chart commands that ask: every settings dialog of the chart. The others
    // show tool windows beside the window or change the chart at once.
    static const std::set<int> fileAsks{1, 2, 3, 4, 8, 11, 12, 13, 16};
    static const std::set<int> chartAsks{9, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21};
    const std::set<int>& asks = bar == CommandBar::File ? fileAsks : chartAsks;
    return asks.count(n) > 0 && uikit::OutputElsewhereHolds(this);
}

frmScrollTime::WorkHold::WorkHold(frmScrollTime& f, Commands commands) : f_(&f), keptOut_(commands != CommandsAtRest)
{
    ++f.workHolds_;
    if (!keptOut_)
        return;
    ++f.commandsKeptOut_;
    if (commands == CommandsKeptOut && f.Data().LoadIdle == -1) {
        f.EnableLoadControls(0);
        locked_ = true;
    }
}

frmScrollTime::WorkHold::~WorkHold()
{
    if (!f_)
        return;
    if (keptOut_)
        --f_->commandsKeptOut_;
    if (locked_)
        f_->EnableLoadControls(-1);
    --f_->workHolds_;
    f_->ResumeHeldDeletion();
}

void frmScrollTime::ResumeHeldDeletion()
{
    if (!deletionHeld_ || WorkRuns())
        return;
    deletionHeld_ = false;
    // From the program's own event loop, once the frames of the work have left the stack (a
    // message box the work shows at its end runs a loop of its own): the window closes as it
    // would have, its backups written and its number freed, and goes.
    uikit::WhenLoopIsFree(this, [self = QPointer<frmScrollTime>(this)] {
        if (!self)
            return;
        if (self->WorkRuns()) {
            self->deletionHeld_ = true; // new work began: it resumes the deletion
            return;
        }
        if (!self->unloaded_)
            self->close();
        // Qt takes a second deleteLater for a repeat of the one held back: the window is deleted
        // here, from the event loop, with no work of its own left.
        delete self.data();
    });
}

void frmScrollTime::closeEvent(QCloseEvent* e)
{
    if (!Form_Unload()) {
        e->ignore();
        return;
    }
    e->accept();
}

bool frmScrollTime::Form_Unload()
{
    if (unloaded_)
        return true;
    const int w = windowNo_;
    TrendWindowData& d = Data();
    if (d.LoadIdle == 0 || workHolds_ > 0)
        return false; // a load is running: closing is refused without a word
    unloaded_ = true;
    d.MarkTable.MarkCount = 0;
    G.Windows[w].WindowFileName.clear();
    G.Windows[w].GroupInUse = 0;
    etc::UnloadGroupForms(int16_t(w), 0);
    backupFailures_.clear();
    StorePlacement();
    SaveTrendStyle();
    SaveMultiScale();
    // One report for every backup that failed; the window closes all the same.
    ScrollTM::ReportBackupWriteFailures(backupFailures_);
    const int level = std::clamp<int>(d.TimeAxis.ZoomLevel, 0, kZoomLevels);
    G.Windows[w].ShownPoints = d.TimeAxis.Range(level, 2) - d.TimeAxis.Range(level, 1) + 1;
    // The data stay with the window number, not with the window: a closed window leaves none.
    ForgetLoadedData(w);
    return true;
}

void frmScrollTime::StorePlacement()
{
    TrendWindowData& d = Data();
    WindowPlacementRecord& p = d.WindowPlacement;
    const double dpi = screenDpi();
    if (isMinimized()) {
        p.WindowState = 1;
    } else if (isMaximized()) {
        p.WindowState = 2;
    } else {
        const QRect g = geometry();
        p.WindowState = 0;
        p.Top = platform::pixelsToTwips(g.top(), dpi);
        p.Left = platform::pixelsToTwips(g.left(), dpi);
        p.Height = platform::pixelsToTwips(height(), dpi);
        p.Width = platform::pixelsToTwips(width(), dpi);
    }
    if (QString why; !etc::WriteWindowPlacement(windowNo_, p, &why))
        backupFailures_ << etc::WriteFailureLine(etc::WindowPlacementPath(windowNo_), why);
}

void frmScrollTime::ShowBarPanelContent()
{
    const bool bars = Data().BarPanelKind == 0;
    Chart2D1[1]->setVisible(bars);
    vaSpread2->setVisible(!bars);
}

void frmScrollTime::CloseToolWindows()
{
    etc::UnloadGroupForms(windowNo_, 0);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName().compare(QLatin1String("labelform"), Qt::CaseInsensitive) == 0)
            top->close();
}

PlotAreaBounds frmScrollTime::GetPlotAreaPixels() const
{
    return TrendLayout::PlotAreaOf(Chart2D1[0]->chart());
}

namespace ScrollTM {

frmScrollTime* ExistingTrendWindow(int w)
{
    if (w < 1 || w > kWindowCount)
        return nullptr;
    return qobject_cast<frmScrollTime*>(MainSUB::TrendWindows[size_t(w)].data());
}

frmScrollTime* TrendWindows(int w)
{
    if (w < 1 || w > kWindowCount)
        return nullptr;
    if (frmScrollTime* f = ExistingTrendWindow(w))
        return f;
    auto& slot = MainSUB::TrendWindows[size_t(w)];
    if (slot) // another kind of window in the slot (tests): leave it
        return nullptr;
    auto* f = new frmScrollTime(w);
    slot = f;
    return f;
}

void InstallTrendWindows()
{
    MainSUB::SetTrendWindowFactory([](int g) -> QWidget* { return TrendWindows(g); });
    InstallMenuHooks();
    InstallDisplayModes();
    InstallZtfLoader();
    InstallFileCommands();
}

} // namespace ScrollTM
