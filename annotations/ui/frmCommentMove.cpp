/*
 * Fills a grid with one row per label of the listed chart and turns clicks, ticks and edits in it
 * back into changes of those labels. BuildCommentList writes each label's index into a hidden
 * column and keeps the label's address in rowLabels_. The click, check and edit handlers compare
 * the two through GetRowLabelIndex before they touch a label, and build the list anew when they
 * disagree. The highlight is shared by these handlers and has to be taken back before a rebuild, a
 * change of chart or the unloading. The constructor creates, places and connects the controls and
 * calls Form_Load last, because loading already runs the handlers.
 */
#include "annotations/ui/frmCommentMove.h"
#include "common/manual.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/screenfit.h"
#include "common/ui/uikit.h"
#include "common/ui/windows.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/digitbox.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/commentlabels.h"
#include "trend/window/menus/menudefs.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

using commentlist::Kind;

const QColor kWhite(255, 255, 255);
const QColor kSelectedRow(255, 255, 128);
constexpr double kListFontSize = 11;
// Has to equal the last value of the header's Column enum (ColSeqNo = 6): PaintRow colours cells
// 1..kColumns, and the grid is given just this many columns.
constexpr int kColumns = 6;

QFont sized(QFont f, double points)
{
    f.setPointSizeF(points);
    return f;
}

// Wide limits: the position edit holds a value within the chart's axis itself, at the moment
// of the edit.
constexpr double kAnyValue = 1e300;


} // namespace

// Start texts and ranges are set before the signals are connected, so setting them up runs no
// handler. Form_Load stands at the end since it calls handlers directly, and these use the grid,
// the arrows and the menu items.
frmCommentMove::frmCommentMove(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    setObjectName(QStringLiteral("frmCommentMove"));
    // Closing the window also deletes it, so Form_Unload is reached twice, from closeEvent and
    // from the destructor; unloaded_ turns the second call into nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    menuBar = new QMenuBar(this);
    gamen = menuBar->addMenu(QString());
    gamen_1 = gamen->addAction(QString());
    gamen_1->setCheckable(true);
    disp = menuBar->addMenu(QString());
    for (size_t i = 0; i < trndG.size(); ++i) {
        trndG[i] = disp->addAction(QString());
        trndG[i]->setCheckable(true);
    }
    help = menuBar->addAction(QString());

    vaSpread2 = new platform::GridView(this);
    vaSpread2->setObjectName(QStringLiteral("vaSpread2"));
    fraIchi = new QGroupBox(this);
    // Same order as cmdUpDown in the header: right, left, up, down. The positions in
    // ArrangeControls and the visibility switches in BuildCommentList rely on these indices.
    const std::array<QStyle::StandardPixmap, 4> arrows{QStyle::SP_ArrowRight, QStyle::SP_ArrowLeft,
                                                       QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    for (size_t i = 0; i < cmdUpDown.size(); ++i) {
        cmdUpDown[i] = new QPushButton(fraIchi);
        cmdUpDown[i]->setIcon(style()->standardIcon(arrows[i]));
        cmdUpDown[i]->setAutoDefault(false);
    }
    fraIkkatuSousa = new QGroupBox(this);
    cmdIkkatuOn = new QPushButton(fraIkkatuSousa);
    cmdIkkatuOff = new QPushButton(fraIkkatuSousa);
    cmdClose = new QPushButton(this);
    Text1 = new QLineEdit(QStringLiteral("1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setRange(1, 200);
    for (size_t i = 0; i < Command3.size(); ++i) {
        Command3[i] = new QPushButton(this);
        Command3[i]->setAutoDefault(false);
    }
    Command3[0]->setText(QStringLiteral("-"));
    Command3[1]->setText(QStringLiteral("*"));
    for (QPushButton* b : {cmdIkkatuOn, cmdIkkatuOff, cmdClose})
        b->setAutoDefault(false);
    ArrangeControls();

    connect(vaSpread2, &platform::GridView::Click, this, [this](int c, int r) { vaSpread2_Click(c, r); });
    connect(vaSpread2, &platform::GridView::CheckClick, this,
            [this](int c, int r, int state) { vaSpread2_CheckClick(c, r, state); });
    connect(vaSpread2, &platform::GridView::Change, this, [this](int c, int r) { vaSpread2_Change(c, r); });
    connect(cmdIkkatuOn, &QPushButton::clicked, this, [this] { cmdIkkatuOn_Click(); });
    connect(cmdIkkatuOff, &QPushButton::clicked, this, [this] { cmdIkkatuOff_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    for (int i = 0; i < 4; ++i)
        connect(cmdUpDown[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdUpDown_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(Command3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // A paste into the step box is judged whole, as one step: digits, or a word, go in for the
    // box's correction (250 becomes 200, a word 1); digits mixed with anything else are refused
    // with the box's tip, never joined with the digits there into a step nobody pasted ("2.5"
    // after 1 made 12). Typing keeps the box's correction.
    auto* stepKeys = new platform::WholeNumberKeys(Text1);
    stepKeys->SetRange(int(commentlist::kStepMin), int(commentlist::kStepMax));
    stepKeys->JudgePastesOnly();
    uikit::TellRefusals(stepKeys);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    // The menu items flip their own mark; the handlers decide it.
    connect(gamen_1, &QAction::triggered, this, [this] {
        // Qt has already flipped the mark when triggered arrives. Flipping it back gives the
        // handler the state before the click, which it expects; setChecked emits no triggered, so
        // this does not call itself.
        gamen_1->setChecked(!gamen_1->isChecked());
        gamen_1_Click();
    });
    for (int i = 0; i < 2; ++i)
        connect(trndG[size_t(i)], &QAction::triggered, this, [this, i] {
            // Without this step trndG_Click would find the item checked and return at once. A
            // click on the unmarked bar chart item goes: Qt checks it, this line unchecks it,
            // trndG_Click(1) checks it again and builds the list.
            trndG[size_t(i)]->setChecked(!trndG[size_t(i)]->isChecked());
            trndG_Click(i);
        });
    connect(help, &QAction::triggered, this, [this] { help_Click(); });

    // With tracking on, the window gets mouse moves without a pressed button, which the event
    // filter below needs.
    setMouseTracking(true);
    installEventFilter(this);

    Form_Load();
}

// Covers a window destroyed without having been closed, so the highlighted label still gets its
// colours back.
frmCommentMove::~frmCommentMove() { Form_Unload(); }

// Null for a number outside 1..kWindowCount, for an entry that is empty or holds another class,
// and for a list that is already unloaded but still waits for its deletion after closing.
frmCommentMove* frmCommentMove::Of(int w)
{
    if (w < 1 || w > kWindowCount)
        return nullptr;
    auto* list = qobject_cast<frmCommentMove*>(MainSUB::CommentWindows[size_t(w)].data());
    return list && !list->unloaded_ ? list : nullptr;
}

void frmCommentMove::ArrangeControls()
{
    // The window's fixed client area holds the list, the arrows, the batch buttons and Close;
    // the step box, its scroll bar and the delete buttons lie right of it, where only the
    // keyboard reaches them.
    auto* client = new QWidget(this);
    client->setFixedSize(uikit::tw(6735), uikit::tw(3615));
    for (QWidget* w : std::initializer_list<QWidget*>{vaSpread2, fraIchi, fraIkkatuSousa, cmdClose, Text1, VScroll1,
                                                      Command3[0], Command3[1]})
        w->setParent(client);
    vaSpread2->setGeometry(uikit::twRect(120, 120, 5055, 2295));
    fraIchi->setGeometry(uikit::twRect(5280, 120, 1335, 1455));
    // A cross in the order of cmdUpDown: right and left share y = 600, up and down share x = 480.
    const std::array<QPoint, 4> at{QPoint(840, 600), QPoint(120, 600), QPoint(480, 240), QPoint(480, 960)};
    for (size_t i = 0; i < cmdUpDown.size(); ++i)
        cmdUpDown[i]->setGeometry(uikit::twRect(at[i].x(), at[i].y(), 375, 375));
    // The buttons have no captions yet, so this gives the designed size; SetCaptions fits the box
    // again once the texts are in.
    FitBatchBox();
    cmdClose->setGeometry(uikit::twRect(5640, 2760, 975, 375));
    Text1->setGeometry(uikit::twRect(7440, 840, 615, 375));
    VScroll1->setGeometry(uikit::twRect(8040, 840, 255, 375));
    Command3[0]->setGeometry(uikit::twRect(7440, 240, 495, 500));
    Command3[1]->setGeometry(uikit::twRect(8040, 240, 500, 500));
    // The menu bar above it takes the height its menus' titles need in the language's font, as
    // they are given or changed: the window keeps the client area's size below it.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setMenuBar(menuBar);
    root->addWidget(client);
    // The window follows the layout's size hint and cannot be resized by the user, so a taller
    // menu bar makes the window taller instead of taking room from the client area.
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->activate();

    // The tab order of the form.
    QWidget* order[] = {Text1, VScroll1, Command3[1], Command3[0], vaSpread2, cmdClose, cmdIkkatuOn, cmdIkkatuOff,
                        cmdUpDown[3], cmdUpDown[2], cmdUpDown[1], cmdUpDown[0]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The order matters: WindowNo comes first because Trend() looks the trend window up by it, and the
// font comes before the captions because the batch box is measured with both.
void frmCommentMove::Form_Load()
{
    uikit::CentreOnScreen(this);
    MainSUB::ResetMousePointer();
    WindowNo = G.CurrentGroupNo;
    Common::SetFormFont(this);
    SetCaptions();
    SelectedRow = 0;
    ListedChart = 0;
    // The menu that switches charts is offered just when the bar chart has a dropped label at
    // loading time.
    if (!HasDroppedBarLabels())
        disp->menuAction()->setVisible(false);
    // The chart choice of the trend chart builds the list.
    trndG[0]->setChecked(false);
    // The item was unchecked just before because trndG_Click ignores an item that already carries
    // the mark; otherwise no list would be built.
    trndG_Click(0);
    trndG[1]->setChecked(false);
    gamen_1->setChecked(false);
    // The handler flips the mark, so from unchecked the window starts with the item checked.
    gamen_1_Click();
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    for (QWidget* w : std::initializer_list<QWidget*>{this, fraIchi, fraIkkatuSousa})
        uikit::SetBackground(w, uikit::kPaleYellow);
    vaSpread2->SetGrayAreaColor(uikit::bgr(uikit::kPaleYellow));
}

void frmCommentMove::SetCaptions()
{
    using Common::GetLangText;
    setWindowTitle(GetLangText(TrendMenus::kCommentsText));
    cmdClose->setText(GetLangText(18));
    fraIchi->setTitle(GetLangText(328));
    fraIkkatuSousa->setTitle(GetLangText(329));
    cmdIkkatuOn->setText(GetLangText(127));
    cmdIkkatuOff->setText(GetLangText(128));
    gamen->setTitle(Common::WithMnemonic(GetLangText(19), u'S'));
    gamen_1->setText(GetLangText(20));
    disp->setTitle(Common::WithMnemonic(GetLangText(173), u'G'));
    trndG[0]->setText(Common::WithMnemonic(GetLangText(210), u'T'));
    trndG[1]->setText(Common::WithMnemonic(GetLangText(262), u'B'));
    help->setText(Common::WithMnemonic(GetLangText(241), u'H'));
    Command3[0]->setToolTip(GetLangText(51));
    Command3[1]->setToolTip(GetLangText(52));
    FitBatchBox();
}

// With the minimum sizes the numbers meet the design exactly, in tw units: left runs 120, 120 +
// 855 + 105 = 1080, then 2040, and 2040 + 15 = 2055 is the box's width; 240 + 375 + 120 = 735 is
// its height. A longer caption or a taller font pushes the sums beyond these and the box grows. It
// has to run again after each change of caption or font.
void frmCommentMove::FitBatchBox()
{
    // The batch buttons show their captions whole and stand below the box's title in the
    // language's font; the box grows around them, never smaller than designed.
    const QRect box = uikit::twRect(120, 2520, 2055, 735);
    const int top = std::max(uikit::tw(240), fraIkkatuSousa->fontMetrics().height() + uikit::tw(45));
    const int height = std::max(uikit::tw(375), cmdIkkatuOn->sizeHint().height());
    int left = uikit::tw(120);
    for (QPushButton* b : {cmdIkkatuOn, cmdIkkatuOff}) {
        const QStyle* st = b->style();
        const int width = std::max(uikit::tw(855), b->fontMetrics().horizontalAdvance(b->text()) +
                                                       2 * st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                                       2 * st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
        b->setGeometry(left, top, width, height);
        left += width + uikit::tw(105);
    }
    fraIkkatuSousa->setGeometry(box.x(), box.y(), std::max(box.width(), left + uikit::tw(15)),
                                std::max(box.height(), top + height + uikit::tw(120)));
}

// Runs its steps once, whichever of closeEvent and the destructor comes first. The animation is
// unloaded here while the window object still exists, since it is handed `this`.
void frmCommentMove::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // Only the label the list highlighted changed colour: it gets its own colours back.
    ClearHighlight();
    if (animation_)
        animation_->UnloadAnimation(this);
    animation_.reset();
}

void frmCommentMove::closeEvent(QCloseEvent* e)
{
    // Unloading now rather than in the destructor makes Of() answer null at once, although Qt
    // deletes the closed window later.
    Form_Unload();
    e->accept();
}

void frmCommentMove::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        help_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

// The filter is installed on the window itself and consumes nothing: after the pointer is reset
// the event goes on as usual.
bool frmCommentMove::eventFilter(QObject* o, QEvent* e)
{
    if (o == this && e->type() == QEvent::MouseMove)
        MainSUB::ResetMousePointer();
    return QWidget::eventFilter(o, e);
}

// Looked up on each call and not stored, because the trend window can go away while the list is
// open. Callers have to expect null.
frmScrollTime* frmCommentMove::Trend() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

// Null when the trend window is gone or has no widget for the listed chart. The pointer is fetched
// anew by each handler; ListedChart has to be 0 or 1, as it indexes Chart2D1.
chart::Chart2D* frmCommentMove::Chart() const
{
    frmScrollTime* f = Trend();
    if (!f || !f->Chart2D1[size_t(ListedChart)])
        return nullptr;
    return &f->Chart2D1[size_t(ListedChart)]->chart();
}

// Collected afresh for each use, so times and positions are worked out with the interval, start
// and turn that hold at that moment, not with those of the last build.
commentlist::ListContext frmCommentMove::Context() const
{
    const TrendWindowData& d = TrendData(WindowNo);
    commentlist::ListContext ctx;
    ctx.time = {d.SampleInterval, d.StartTime, d.StartMsec};
    ctx.turn = d.CurrentTurn;
    ctx.channelCount = d.ChannelCount;
    ctx.barChart = ListedChart == 1;
    return ctx;
}

// A bar panel position of 0 counts as having no such labels, whatever the chart holds. Label
// indices start at 1, hence the test for more than 0.
bool frmCommentMove::HasDroppedBarLabels() const
{
    frmScrollTime* f = Trend();
    if (!f || TrendData(WindowNo).BarPanelPosition == 0 || !f->Chart2D1[1])
        return false;
    return f->BarChart().findLabel(commentlabels::kDroppedName) > 0;
}

// highlightChart_ may point to a chart that no longer exists, so it is first compared with the
// trend window's present charts and used just when it is one of them. The highlight is forgotten
// in either case, which makes a repeated call harmless.
void frmCommentMove::ClearHighlight()
{
    frmScrollTime* f = Trend();
    if (highlightChart_ && f && (highlightChart_ == &f->TrendChart() || highlightChart_ == &f->BarChart()))
        highlight_.Clear(*highlightChart_);
    highlight_ = {};
    highlightChart_ = nullptr;
}

// ---------- the list ----------

void frmCommentMove::BuildCommentList()
{
    // Chart() may be null: the list is then built empty, with its headers, and the up and down
    // arrows are the ones shown.
    chart::Chart2D* c = Chart();
    platform::GridView& v = *vaSpread2;
    platform::GridModel& g = *v.grid();
    const bool upDown = !c || commentlist::ShowsUpDown(*c);
    cmdUpDown[2]->setVisible(upDown);
    cmdUpDown[3]->setVisible(upDown);
    cmdUpDown[0]->setVisible(!upDown);
    cmdUpDown[1]->setVisible(!upDown);

    // The labels' indices change with a new build: the highlight goes back first.
    ClearHighlight();
    // Tells a loop over the rows that its row numbers belong to an older list; SetAllShown
    // compares the count after each row.
    ++builds_;
    std::vector<commentlist::Row> rows;
    if (c)
        rows = commentlist::BuildRows(*c, Context());
    const int n = int(rows.size());
    // Paired by hand with setBatch(false) at the end, so a return added in between would leave the
    // chart in its batch state.
    if (c)
        c->setBatch(true);
    {
        platform::GridView::RedrawGuard redraw(v);
        g.BeginBatch();
        // Hiding is set on the view while Reset works on the model, so the old list's hidden rows
        // are cleared separately; they would otherwise fall on rows of the new list.
        v.ClearHiddenRows();
        g.Reset();
        g.SetDefaultBackColor(kWhite);
        g.SetDefaultFont(sized(v.font(), kListFontSize));
        g.SetMaxCols(kColumns);
        g.SetMaxRows(n);
        g.ReserveCells(n * kColumns);
        g.SetText(ColShown, 0, Common::GetLangText(127));
        g.SetText(ColTime, 0, ListedChart == 0 ? Common::GetLangText(77) : QStringLiteral("No"));
        g.SetText(ColText, 0, Common::GetLangText(79));
        g.SetText(ColValue, 0, Common::GetLangText(327));
        g.SetText(ColSeqNo, 0, QStringLiteral("SeqNo"));
        // One entry more than there are rows, so that the grid's row number is the index; entry 0
        // stays unused. It has to be sized before FillRow stores into it, and an entry left null
        // marks a row without a usable label.
        rowLabels_.assign(size_t(n) + 1, nullptr);
        yellowRow_ = 0;
        SelectedRow = 0;
        for (int r = 1; r <= n; ++r)
            FillRow(r, rows[size_t(r - 1)]);
        g.EndBatch();
        // A label that is not listed keeps its row, merely hidden, so row r always belongs to
        // rows[r - 1] and no second mapping is needed.
        for (int r = 1; r <= n; ++r)
            if (!rows[size_t(r - 1)].listed())
                v.SetRowHidden(r, true);
        v.horizontalHeader()->setFont(sized(v.font(), kListFontSize));
        // Both hidden columns carry data the handlers depend on: ColPosition tells through
        // RowNumeric whether a row can be used, ColSeqNo holds the label's index.
        v.SetColHidden(ColPosition, true);
        v.SetColHidden(ColSeqNo, true);
        v.SetColWidth(ColShown, 5);
        for (int col : {ColTime, ColText, ColValue})
            v.SetColWidth(col, WidestTextUnits(col, 12));
        // A dropped text in a larger font than the list's gets a row tall enough for it.
        for (int r = 1; r <= n; ++r)
            if (rows[size_t(r - 1)].listed() && rows[size_t(r - 1)].kind == Kind::Dropped) {
                const double need = v.MaxTextRowHeight(r);
                if (need > v.RowHeight(r))
                    v.SetRowHeight(r, need);
            }
        // The first listed row is selected as by a click on its time.
        for (int r = 1; r <= n; ++r)
            if (rows[size_t(r - 1)].listed()) {
                // ColTime and not ColShown, since a click on the check box column returns before
                // the label is highlighted and SelectedRow is set.
                vaSpread2_Click(ColTime, r);
                break;
            }
        if (SelectedRow > 0)
            v.SetActiveCell(ColShown, SelectedRow);
    }
    if (c)
        c->setBatch(false);
}

// r is the grid row, from 1. A row that is not listed gets its index alone; its empty position
// cell makes RowNumeric false, and by that the batch buttons and edits pass it over.
void frmCommentMove::FillRow(int r, const commentlist::Row& row)
{
    platform::GridModel& g = *vaSpread2->grid();
    g.SetText(ColSeqNo, r, QString::number(row.labelIndex));
    if (!row.listed())
        return;
    // The address is kept for later comparison with the label then found at this index. An index
    // beyond the label count leaves the entry null, and GetRowLabelIndex answers 0 for the row.
    if (chart::Chart2D* c = Chart(); c && row.labelIndex <= c->labelCount())
        rowLabels_[size_t(r)] = &c->label(row.labelIndex);
    g.SetText(ColPosition, r, commentlist::CellNumber(row.position));
    g.SetCellType(ColShown, r, platform::CellType::CheckBox);
    g.SetText(ColShown, r, row.shown ? QStringLiteral("1") : QStringLiteral("0"));
    g.SetText(ColTime, r, row.time);
    g.SetLocked(ColTime, r, true);
    g.SetText(ColText, r, row.text);
    g.SetLocked(ColText, r, true);
    if (row.kind == Kind::Dropped) {
        // A dropped text shows in its own font and colour.
        QFont f = row.font.toQFont();
        g.SetCellFont(ColText, r, f);
        g.SetForeColor(ColText, r, row.color);
    }
    g.SetRealCell(ColValue, r, -kAnyValue, kAnyValue, 4);
    g.SetText(ColValue, r, commentlist::CellNumber(row.value));
}

// The result is in average character widths of the grid's font, the unit of SetColWidth here. With
// an average of 8 pixels a widest text of 120 gives (120 + 8) / 8 = 16; one of 60 gives 8.5 and is
// raised to a minUnits of 12. An average of 0 is taken as 1, so the division holds.
double frmCommentMove::WidestTextUnits(int col, double minUnits) const
{
    // As the grid fits a column to its widest text, but with thousands of rows only the few
    // texts that are widest by their characters' own advances are measured as a whole.
    const platform::GridModel& g = *vaSpread2->grid();
    // The cells and the header show in the list's own size.
    const QFontMetrics fm(g.DefaultFont());
    // Advances of the first 128 characters, measured at first use; -1 means not measured yet.
    std::array<int, 128> ascii{};
    ascii.fill(-1);
    // A ranking value, not the final width: it adds up single advances and runs across line
    // breaks, so a text of two lines counts as the sum of both. The chosen texts are measured line
    // by line further down.
    auto roughWidth = [&](const QString& t) {
        int w = 0;
        for (const QChar ch : t) {
            const ushort u = ch.unicode();
            if (u < ascii.size()) {
                if (ascii[u] < 0)
                    ascii[u] = fm.horizontalAdvance(ch);
                w += ascii[u];
            } else {
                w += fm.horizontalAdvance(ch);
            }
        }
        return w;
    };
    constexpr size_t kMeasured = 8;
    std::vector<std::pair<int, int>> widest; // rough width, row
    int px = 0;
    // Row 0 is the header, which takes part like any other text. Rows that are not listed have
    // empty cells and drop out.
    for (int r = 0; r <= g.MaxRows(); ++r) {
        const QString t = r == 0 ? g.text(col, 0) : g.text(col, r);
        if (t.isEmpty())
            continue;
        // A cell in a font of its own (a dropped text shows in its label's font) is measured
        // in that font, so its text is not cut.
        if (const std::optional<QFont> own = g.CellFont(col, r)) {
            const QFontMetrics ownFm(*own);
            for (const QString& line : t.split(u'\n'))
                px = std::max(px, ownFm.horizontalAdvance(line));
            continue;
        }
        widest.emplace_back(roughWidth(t), r);
        // At the 33rd candidate the list is cut to the 8 with the greatest rough width, so however
        // long the grid is, at most 32 texts are measured exactly at the end. nth_element suffices
        // because the order among the 8 does not matter.
        if (widest.size() > 4 * kMeasured) {
            std::nth_element(widest.begin(), widest.begin() + kMeasured, widest.end(), std::greater<>());
            widest.resize(kMeasured);
        }
    }
    for (const auto& [rough, r] : widest)
        for (const QString& line : g.text(col, r).split(u'\n'))
            px = std::max(px, fm.horizontalAdvance(line));
    constexpr int kCellPadding = 8; // the grid's text margins and line
    return std::max(double(px + kCellPadding) / std::max(1, vaSpread2->fontMetrics().averageCharWidth()), minUnits);
}

// True for a row within the grid whose hidden position cell holds a number; the header row and
// rows that are not listed give false. The value itself is dropped.
bool frmCommentMove::RowNumeric(int r) const
{
    double v = 0;
    return r >= 1 && r <= vaSpread2->grid()->MaxRows() && vaSpread2->grid()->Number(ColPosition, r, v);
}

// The stored index has to be accepted by LabelIndexOf, and the label now at that index has to have
// the address noted at the build. The order of the two tests matters, as label(k) is asked just
// for an accepted index. The noted address is compared, not followed, so it may be out of date. 0
// tells the caller to rebuild.
int frmCommentMove::GetRowLabelIndex(int row) const
{
    if (row < 1 || row >= int(rowLabels_.size()) || !rowLabels_[size_t(row)])
        return 0;
    chart::Chart2D* c = Chart();
    if (!c)
        return 0;
    const int k = vaSpread2->grid()->text(ColSeqNo, row).toInt();
    if (commentlist::LabelIndexOf(*c, k) == 0 || &c->label(k) != rowLabels_[size_t(row)])
        return 0;
    return k;
}

// Row numbers and indices held by the caller mean nothing after this, which is why the handlers
// return right behind it.
void frmCommentMove::StaleRow() { BuildCommentList(); }

// Going from row 3 to row 7 writes 12 cells, 6 white and 6 yellow, however long the list is. A row
// outside the grid just removes the old colour. Clicking the same row again turns it white and
// yellow under one redraw guard.
void frmCommentMove::PaintRow(int r)
{
    platform::GridModel& g = *vaSpread2->grid();
    platform::GridView::RedrawGuard redraw(*vaSpread2);
    // Every other cell is white already: only the row painted last goes back.
    if (yellowRow_ >= 1 && yellowRow_ <= g.MaxRows())
        for (int col = 1; col <= kColumns; ++col)
            g.SetBackColor(col, yellowRow_, kWhite);
    yellowRow_ = 0;
    if (r >= 1 && r <= g.MaxRows()) {
        for (int col = 1; col <= kColumns; ++col)
            g.SetBackColor(col, r, kSelectedRow);
        yellowRow_ = r;
    }
}

// Works in stages: the row is painted for any column, the trend chart's marker and date follow,
// and the label is highlighted last, for columns other than the check box.
void frmCommentMove::vaSpread2_Click(int col, int r)
{
    if (r < 1)
        return;
    frmScrollTime* f = Trend();
    chart::Chart2D* c = Chart();
    if (!f || !c)
        return;
    PaintRow(r);
    const bool numeric = RowNumeric(r);
    if (ListedChart == 0) {
        double pos = 0;
        vaSpread2->grid()->Number(ColPosition, r, pos);
        // The marker stands on whole positions, so 12.6 becomes 13; a position that is not finite
        // or reaches 2e9 in size becomes 0.
        const double x = std::isfinite(pos) && std::fabs(pos) < 2e9 ? std::nearbyint(pos) : 0;
        if (chart::ChartMarker* m = c->marker(QStringLiteral("X"))) {
            m->setShown(true);
            m->setValue(x);
        }
        // The date of the record itself, also in a later revolution of the circular display.
        const int64_t record = commentlist::RecordOfPosition(pos, c->chartType() == chart::Polar, Context().turn);
        QString date, time, label, plain, hour;
        // The record number is 64 bits wide and the formatter takes 32, so it is held at the
        // limits instead of wrapping round to a wrong date. Of the five results, date and time are
        // used.
        etc::FormatSampleTime(int32_t(std::clamp<int64_t>(record, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max())), Context().time, date, time,
                              label, plain, hour);
        if (f->lblDateTemp)
            f->lblDateTemp->setText(date + u' ' + time);
    }
    // Ticks are reported separately to vaSpread2_CheckClick, which sets or clears the highlight by
    // the new state.
    if (col == ColShown)
        return;
    if (!numeric) {
        ClearHighlight();
        return;
    }
    const int k = GetRowLabelIndex(r);
    if (k == 0) {
        StaleRow();
        return;
    }
    chart::ChartBatch batch(*c);
    // A highlight left on another chart has to be cleared through that chart. On the same chart
    // highlight_ goes into Set with what it remembers of the earlier label.
    if (highlightChart_ != c)
        ClearHighlight();
    highlight_.Set(*c, k);
    highlightChart_ = c;
    // Reached just when a label was really highlighted, so a stale row or one without a position
    // leaves the former selection.
    SelectedRow = r;
}

// The old highlight goes first, whatever follows. Ticking then highlights and shows the row's
// label; unticking hides it and leaves nothing highlighted. The cell's own text is not written
// here, so a caller in code has to set it.
void frmCommentMove::vaSpread2_CheckClick(int col, int r, int state)
{
    if (col != ColShown)
        return;
    chart::Chart2D* c = Chart();
    if (!c)
        return;
    chart::ChartBatch batch(*c);
    ClearHighlight();
    if (!RowNumeric(r))
        return;
    const int k = GetRowLabelIndex(r);
    if (k == 0) {
        StaleRow();
        return;
    }
    if (state != 0) {
        highlight_.Set(*c, k);
        highlightChart_ = c;
        commentlist::SetShown(*c, k, true);
    } else {
        commentlist::SetShown(*c, k, false);
    }
    SelectedRow = r;
}

// Reacts to the value column alone. The cell is rewritten at the end with the position the label
// really has, which can differ from the number typed.
void frmCommentMove::vaSpread2_Change(int col, int r)
{
    if (col != ColValue || !RowNumeric(r))
        return;
    chart::Chart2D* c = Chart();
    if (!c)
        return;
    const int k = GetRowLabelIndex(r);
    if (k == 0) {
        StaleRow();
        return;
    }
    platform::GridModel& g = *vaSpread2->grid();
    double v = 0;
    chart::ChartBatch batch(*c);
    const bool typed = g.Number(ColValue, r, v);
    // The kind is needed for an emptied cell: a Message label's value is its data Y, a dropped
    // text's is its series coordinate.
    const commentlist::Kind kind = commentlist::KindOf(c->label(k));
    // An emptied cell shows the label's position again.
    const double kept = typed ? commentlist::SetPosition(*c, k, v, Context())
                              : kind == Kind::Message ? c->label(k).attachDataY() : c->label(k).attachSeries();
    g.SetText(ColValue, r, commentlist::CellNumber(kept));
}

// Sends each usable row through the same handler as a single tick, within one chart batch and one
// grid redraw guard, so a long list is not redrawn per row.
void frmCommentMove::SetAllShown(bool shown)
{
    chart::Chart2D* c = Chart();
    if (!c)
        return;
    platform::GridModel& g = *vaSpread2->grid();
    chart::ChartBatch batch(*c);
    const int builds = builds_;
    {
        platform::GridView::RedrawGuard redraw(*vaSpread2);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!RowNumeric(r))
                continue;
            // Written before the call because the handler changes the label and not the check box.
            g.SetText(ColShown, r, shown ? QStringLiteral("1") : QStringLiteral("0"));
            vaSpread2_CheckClick(ColShown, r, shown ? 1 : 0);
            // After a rebuild r no longer names the same label, so the remaining rows are left as
            // the new list shows them.
            if (builds_ != builds)
                break; // a stale row built the list anew
        }
    }
    // The loop paints no row, so the active cell is clicked once more: that colours its row and,
    // for the trend chart, puts the X marker and the date on it.
    if (shown)
        vaSpread2_Click(vaSpread2->ActiveCol(), vaSpread2->ActiveRow());
}

// The two items act as a pair of which one is marked: index 1 unmarks 1 - 1 = 0. The index is also
// the value of ListedChart, which has to be set before the build because Chart() and Context()
// read it.
void frmCommentMove::trndG_Click(int index)
{
    if (trndG[size_t(index)]->isChecked())
        return;
    trndG[size_t(index)]->setChecked(true);
    trndG[size_t(1 - index)]->setChecked(false);
    ClearHighlight();
    ListedChart = int16_t(index);
    BuildCommentList();
}

// Expects the mark as it was before the click and flips it itself; the window position call then
// gets -1 for marked and -2 for unmarked.
void frmCommentMove::gamen_1_Click()
{
    gamen_1->setChecked(!gamen_1->isChecked());
    clsCommon::SetWindowPosition(this, gamen_1->isChecked() ? -1 : -2, 0, 0, 0, 0, 3);
}

void frmCommentMove::help_Click()
{
    etc::ClearTopMost(this);
    etc::OpenManual(Manual::ChapterOfHelpContext(HelpContext()));
    // Clears the mark without running gamen_1_Click, as setChecked emits no triggered; the next
    // click on the item therefore marks it again.
    gamen_1->setChecked(false);
}

namespace commentmove {

// Stores a function that gets the window number and passes on a way to create the list. The new
// window has no parent and is deleted by its own closing; it takes its number from
// G.CurrentGroupNo, not from w.
void InstallCommentList()
{
    ScrollTM::ToolWindows().CommentWindow = [](int w) -> QWidget* {
        return ScrollTM::OpenForTrendWindow(w, [] { return new frmCommentMove(); });
    };
}

} // namespace commentmove
