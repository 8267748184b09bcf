// frmItiran: creation, loading, the grid and its events, the window's life.
#include "datalist/ui/frmItiran.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/frmSplash.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/screenfit.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "common/ui/windowwork.h"
#include "datalist/rowmodel.h"
#include "datalist/ui/frmDataListSearchDialog.h"
#include "datalist/ui/listgrid.h"
#include "datalist/ui/listicons.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

constexpr unsigned kBack = 0xE1FFFF;
// CellTip takes exactly this text colour as the sign of an alarm, so the code that colours the
// cells must use the same value or the tips vanish.
const QColor kRed(255, 0, 0);

} // namespace

frmItiran::frmItiran(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    // An accepted close deletes the window later from the event loop, not inside closeEvent. The
    // controls are built before Form_Load, which already sets buttons and fills the grid.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmItiran"));
    buildControls();
    Form_Load();
}

frmItiran::~frmItiran()
{
    // For a window destroyed without a close event. After a normal close the flag is left alone,
    // since another list for the same window number may have set it again before this deletion
    // runs.
    if (!unloaded_ && ListWindowNo >= 1 && ListWindowNo <= kWindowCount)
        TrendData(ListWindowNo).DataListOpen = 0;
    if (SearchDialog)
        delete SearchDialog.data();
}

std::shared_ptr<const clsDataListFilter> frmItiran::ListFilter() const
{
    // The filter belongs to the window number's slot, not to this form, so the answer changes with
    // whatever the slot holds.
    return datalist::DataListSlots(ListWindowNo).ListFilter;
}

void frmItiran::buildControls()
{
    menuBar = new QMenuBar(this);
    gamen = menuBar->addMenu(QString());
    gamen_1 = gamen->addAction(QString());
    gamen_1->setCheckable(true);
    skipset = gamen->addAction(QString());
    pop1 = new QMenu(this);
    pop1_1 = pop1->addAction(QString());

    Toolbar1 = new QToolBar(this);
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setMouseTracking(true);
    // Buttons is used from index 1, and the index is also the command number given to
    // ExecToolbarCommand. The separators take up numbers 4, 12 and 15, so adding or removing an
    // entry renumbers the commands after it.
    for (int b = 1; b <= kButtons; ++b) {
        if (b == 4 || b == 12 || b == 15) {
            Buttons[size_t(b)] = Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(datalist::ListButtonIcon(b, 24), QString());
        a->setData(b);
        connect(a, &QAction::triggered, this, [this, b] {
            // Stored before the command runs, as the pointer may have moved by the time the
            // command wants the position.
            G.CommandCursorPos = QCursor::pos();
            ExecToolbarCommand(b);
        });
        Buttons[size_t(b)] = a;
    }
    Buttons[6]->setVisible(false);
    Buttons[11]->setVisible(G.ShowHiddenTools);
    Toolbar1->installEventFilter(this);
    // The tool buttons receive the mouse themselves, so each needs tracking and the filter too, or
    // the hint line would stay still over them. This has to follow the adding of the actions,
    // which creates those buttons.
    for (QWidget* child : Toolbar1->findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }

    Label1 = new QLabel(this);
    Label1->setMinimumHeight(18);
    Label1->installEventFilter(this);
    // A refused command is told on the hint line too.
    uikit::SetHintLine(*this, *Label1);
    vaSpread1 = new platform::GridView(this);
    // A scroll area's mouse events arrive at its viewport, so a filter on the view itself would
    // miss the moves.
    vaSpread1->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(Toolbar1);
    layout->addWidget(Label1);
    layout->addWidget(vaSpread1, 1);
    resize(900, 600);

    // A click has already turned the check mark: the window follows it.
    connect(gamen_1, &QAction::triggered, this, [this] {
        clsCommon::SetWindowPosition(this, gamen_1->isChecked() ? -1 : -2, 0, 0, 0, 0, 3);
    });
    connect(skipset, &QAction::triggered, this, [this] {
        G.CommandCursorPos = QCursor::pos();
        // The opener may be unset or may return no dialog; both end in the same notice. The
        // pointer deletes the dialog after its modal run.
        const auto& open = ScrollTM::ToolWindows().frmSkipSet;
        std::unique_ptr<QDialog> dlg(open ? open(this) : nullptr);
        if (!dlg) {
            ScrollTM::ShowNotAvailable();
            return;
        }
        platform::execModal(*dlg);
    });
    connect(pop1_1, &QAction::triggered, this, [this] { copyBlock(); });
    connectGrid();
}

void frmItiran::connectGrid()
{
    platform::GridModel* g = vaSpread1->grid();
    // Row contents are not stored up front: the grid asks for a block of rows when it needs them,
    // and FillRows answers from the row index and the current source.
    g->SetVirtualHandler([this](const platform::VirtualRequest& q) { return FillRows(q); });
    vaSpread1->SetTipHandler([this](int col, int row) { return CellTip(col, row); });
    connect(vaSpread1, &platform::GridView::DblClick, this, [this](int c, int r) { gridDblClick(c, r); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { gridClick(c, r); });
    // A move from one cell to another (keys or pointer) marks the new row's record on the chart.
    // The first active cell is the grid's own choice when it first takes the keys, not a move of
    // the user's: it leaves the chart's marker and date-time label where the user put them.
    connect(vaSpread1, &platform::GridView::LeaveCell, this, [this](int col, int row, int newCol, int newRow) {
        if (col >= 1 && row >= 1 && newCol >= 1 && newRow >= 1)
            JumpToTrend(newRow);
    });
    connect(vaSpread1, &platform::GridView::RightClick, this,
            [this](int, int, QPoint global) { pop1->popup(global); });
}

void frmItiran::Form_Load()
{
    // Taken once, and first, because the row index, the trend data and the source below are all
    // looked up by this number. A group number outside 1 to kWindowCount becomes 1.
    ListWindowNo = G.CurrentGroupNo >= 1 && G.CurrentGroupNo <= kWindowCount ? G.CurrentGroupNo : 1;
    ListRecordOffset = 0;
    // Has to be set before BuildGrid, which reads the row count through it.
    rowIndex_ = datalist::DataListSlots(ListWindowNo).RowIndex;
    MainSUB::ResetMousePointer();
    etc::ShowBusyWindow(-1, ListWindowNo, 0, 0);
    Common::SetFormFont(this);
    SetCaptions();
    BuildGrid();
    HideSeriesColumns();
    etc::ShowBusyWindow(0, ListWindowNo, 0, 0);
    vaSpread1->SetTextTips(true, 500);
    // Marks the list as open for this trend window; closeEvent sets it back to 0, or the
    // destructor if no close event came.
    TrendData(ListWindowNo).DataListOpen = -1;
    TopmostOnActivate = -1;
    const datalist::ListSource s = Source();
    if (s.Circular()) {
        Buttons[3]->setVisible(false);
        // In a circular chart the list begins at the current turn, with 360 records to a turn:
        // turn 3 gives (3 - 1) * 360 = 720, turn 1 gives 0.
        ListRecordOffset = (TrendData(ListWindowNo).CurrentTurn - 1) * 360;
    } else {
        Buttons[3]->setVisible(true);
    }
    Buttons[11]->setVisible(G.ShowHiddenTools);
    UpdateToolbarState();
    // setChecked does not emit triggered, so the menu handler that changes the window position
    // does not run here.
    gamen_1->setChecked(false);
    ToggleKeepInFront();
    RowModel = 1;
    uikit::CentreOnScreen(this);
    // The data list of another trend window stands there already: this one opens beside it.
    etc::StepAsideFromTwins(this);
    uikit::SetBackground(this, kBack);
    vaSpread1->SetGrayAreaColor(uikit::bgr(kBack));
}

// Looked up at each call and not kept, since the trend window can close before the list does.
// Callers must expect null.
frmScrollTime* frmItiran::TrendWindow() const { return ScrollTM::ExistingTrendWindow(ListWindowNo); }

bool frmItiran::Printing() const { return uikit::WindowWork::Runs(this); }

// Works can nest; workDepth_ counts them so that the outermost one can be told by its end.
frmItiran::ListWork::ListWork(frmItiran& l) : l_(l), work_(std::make_unique<uikit::WindowWork>(l)) { ++l_.workDepth_; }

// The pending flag is taken only if the first two tests pass. With two nested works the inner end
// counts 2 down to 1 and leaves the flag set; the outer end reaches 0 and rebuilds once, however
// many rebuilds were asked for.
frmItiran::ListWork::~ListWork()
{
    // The rebuild asked meanwhile runs before the hold goes: its busy window lets events run,
    // and a close held back is carried out from the event loop once the hold has gone.
    if (--l_.workDepth_ == 0 && !work_->Going() && std::exchange(l_.rebuildPending_, false))
        l_.rebuildRows();
}

frmItiran::TrendWindowHold::TrendWindowHold(frmScrollTime* trend) : trend_(trend)
{
    // Only a hold that found the load controls free disables them, and only that hold enables them
    // again. One that found them in use leaves them alone at both ends, so it cannot release them
    // too early.
    if (trend_ && trend_->Data().LoadIdle == -1) {
        trend_->EnableLoadControls(0);
        held_ = true;
    }
}

frmItiran::TrendWindowHold::~TrendWindowHold()
{
    if (held_ && trend_)
        trend_->EnableLoadControls(-1);
}

datalist::ListSource frmItiran::Source() const
{
    // Made anew for each use and cheap to make: it points to the window's shared data and to the
    // chart. The chart stays unset without a trend window, so code that reads samples has to allow
    // for that.
    datalist::ListSource s;
    s.group = ListWindowNo;
    s.window = &TrendData(ListWindowNo);
    if (frmScrollTime* f = TrendWindow())
        s.chart = &f->TrendChart();
    return s;
}

void frmItiran::SetFileProperty(std::shared_ptr<FilePropertyCollection> fileProperties)
{
    ListFileProperties = std::move(fileProperties);
}

void frmItiran::CircleRechange()
{
    // While work runs on the list its rows must not change underneath it, so the request is noted
    // and ~ListWork carries it out.
    if (Printing()) {
        rebuildPending_ = true;
        return;
    }
    rebuildRows();
}

void frmItiran::rebuildRows()
{
    // BuildGrid lists all records, so the chosen row model has to be applied after it and not
    // before.
    etc::ShowBusyWindow(-1, ListWindowNo, 0, 0);
    BuildGrid();
    // The rows the user chose stay listed, over the channels as they are now (a pen dialog's
    // change gives the window other channels), each shown while the chart draws it.
    if (RowModel != datalist::AllRecords)
        ChangeRowModel(RowModel);
    // HideSeriesColumns can hide but never shows, so each channel column is shown first; otherwise
    // a channel drawn again on the chart would stay hidden here.
    for (int c = 1; c <= Source().ChannelCount(); ++c)
        vaSpread1->SetColHidden(c + 1, false);
    HideSeriesColumns();
    UpdateToolbarState();
    etc::ShowBusyWindow(0, ListWindowNo, 0, 0);
}

void frmItiran::BuildGrid()
{
    platform::GridView& v = *vaSpread1;
    platform::GridModel& g = *v.grid();
    const QString timeTitle = Common::GetLangText(77);
    // Comes first because the number of virtual rows set below is the count of this index.
    BuildRowIndex(datalist::AllRecords);
    const datalist::ListSource s = Source();
    const int n = s.ChannelCount();
    // Holds back the painting until the method returns, so the steps between do not flicker.
    platform::GridView::RedrawGuard redraw(v);
    g.BeginBatch();
    g.SetVirtualBufferSize(500);
    // Column 1 is the time and channel c stands in column c + 1, so 4 channels make 5 columns.
    g.SetMaxCols(n + 1);
    g.SetVirtualMaxRows(rowIndex_->count());
    g.SetVirtualMode(true);
    QFont f = g.DefaultFont();
    f.setPointSize(10);
    g.SetDefaultFont(f);
    v.setFont(f);
    g.SetText(1, 0, timeTitle);
    for (int c = 1; c <= n; ++c)
        g.SetText(c + 1, 0, s.ChannelHeader(c));
    g.SetAllLocked(true);
    g.EndBatch();
    g.RefreshVirtualBuffer();
    v.SetRowHeights(12);
    for (int c = 1; c <= n + 1; ++c)
        v.SetColWidth(c, 16);
    g.EnsureRow(1);
    v.FitAllColumns(8);
    // The row header and the time column get fixed widths, set after the fitting so that they
    // replace its result.
    v.SetColWidth(0, 10);
    v.SetColWidth(1, 18);
    v.SetBlockSelection(true);
    v.SetFrozenCols(1);
    v.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void frmItiran::HideSeriesColumns()
{
    const datalist::ListSource s = Source();
    for (int c = 1; c <= s.ChannelCount(); ++c)
        if (!s.ChannelDrawn(c))
            vaSpread1->SetColHidden(c + 1, true);
}

platform::VirtualReply frmItiran::FillRows(const platform::VirtualRequest& q)
{
    // The source is taken at each request, so rows filled after a change of chart or channels use
    // the present ones.
    return datalist::FillListRows(*vaSpread1->grid(), *rowIndex_, Source(), q);
}

QString frmItiran::CellTip(int col, int row) const
{
    // The header row, the row header and the time column belong to no channel.
    if (col <= 1 || row <= 0)
        return QString();
    const platform::GridModel& g = *vaSpread1->grid();
    // Tested before any alarm state is read, so hovering over ordinary cells costs little.
    if (g.ForeColor(col, row) != kRed)
        return QString();
    // The grid can still show a row that a shorter index no longer has; Item is not asked for it.
    if (row > rowIndex_->count())
        return QString();
    const datalist::ListSource s = Source();
    const int c = col - 1;
    const int32_t k = s.SampleIndex(rowIndex_->Item(row));
    // Two steps lead from the row to the sample: the index gives the record listed in that row,
    // and the source turns the record into a sample position. Column 4 would be channel 3.
    QString tip = s.Tag(c);
    for (int v = 1; v <= datalist::kAlarmLevelCount; ++v) {
        // Each level with a state adds its own line below the tag, so one cell can tell several
        // alarms at once.
        const uint8_t state = s.AlarmState(c, k, v);
        if (state != 0)
            tip += QStringLiteral("\r\n") + Common::GetLangText(229) + QString::number(v) + u' ' +
                   MainSUB::GetAlarmKindText(state);
    }
    // With an empty tag the text would begin with a line break, which trimmed removes.
    return tip.trimmed();
}

void frmItiran::gridDblClick(int col, int row)
{
    // Only the heading row reacts: a heading fits its own column, and the corner at column 0 fits
    // every column, the time included.
    if (row != 0)
        return;
    if (col >= 1) {
        vaSpread1->FitColumnWidth(col);
    } else if (col == 0) {
        platform::GridView::RedrawGuard redraw(*vaSpread1);
        for (int c = 1; c <= vaSpread1->grid()->MaxCols(); ++c)
            vaSpread1->FitColumnWidth(c);
    }
}

void frmItiran::gridClick(int col, int row)
{
    ApplyTopmostRule();
    // A click on the cell that is already active is no move between cells, so LeaveCell does not
    // cover it and the jump is asked for here as well.
    if (col >= 1 && row >= 1)
        JumpToTrend(row);
}

void frmItiran::closeEvent(QCloseEvent* e)
{
    if (SearchDialog) {
        // The search dialog works on this list's grid, so it goes before the list does.
        delete SearchDialog.data();
        SearchDialog = nullptr;
    }
    TrendData(ListWindowNo).DataListOpen = 0;
    // Tells the destructor, which runs later, that the open flag has already been cleared.
    unloaded_ = true;
    QWidget::closeEvent(e);
}

void frmItiran::resizeEvent(QResizeEvent* e)
{
    // The layout places the grid below the hint line over the rest of the window.
    QWidget::resizeEvent(e);
}

bool frmItiran::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        ApplyTopmostRule();
    return QWidget::event(e);
}

bool frmItiran::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(e);
        // The toolbar's buttons are its child widgets, so moves over them count as moves over the
        // toolbar.
        if (o == Toolbar1 || (o->parent() == Toolbar1 && o->isWidgetType())) {
            // The event's own position is relative to the button under the pointer, while HintAt
            // gets toolbar coordinates. Going through the global position suits both cases: 5
            // pixels into a button that starts at 100 gives 105.
            const QPoint p = Toolbar1->mapFromGlobal(me->globalPosition().toPoint());
            uikit::ShowHintLine(*Label1, HintAt(p));
        } else {
            // Over the hint line or the grid there is no command to explain, so the old hint is
            // removed.
            MainSUB::ResetMousePointer();
            Label1->clear();
        }
    } else if (e->type() == QEvent::Leave && o == Toolbar1) {
        Label1->clear();
    } else if (e->type() == QEvent::MouseButtonDblClick && o == Label1) {
        ApplyTopmostRule();
    } else if (e->type() == QEvent::MouseButtonPress && o == Toolbar1) {
        ApplyTopmostRule();
    }
    // The filter watches without consuming: the base class returns false, and clicks and moves
    // still reach their widget.
    return QWidget::eventFilter(o, e);
}

void frmItiran::setProgress(int percent)
{
    // The cast gives null if no progress window stands for this list or if it is of another kind;
    // the percentage is then dropped, so callers need not check.
    if (auto* busy = qobject_cast<frmSplash*>(MainSUB::ProgressWindows[size_t(ListWindowNo)].data()))
        if (busy->ProgressBar1)
            busy->ProgressBar1->setValue(percent);
}
