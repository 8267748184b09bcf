#include "annotations/ui/frmMarkerView.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/messagebox.h"
#include "common/ui/frmSplash.h"
#include "common/ui/screenfit.h"
#include "common/ui/windowwork.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartdefs.h"
#include "platform/chart/chartstats.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/seriesstats.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/menupictures.h"
#include "trend/window/ui/toolwindows.h"
#include "common/ui/uikit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>
#include <utility>

using namespace markerlist;

namespace {

const QColor kRed(255, 0, 0), kBlack(0, 0, 0);
const QColor kAllBack(192, 255, 255), kSpanBack(192, 255, 192), kBorder(192, 192, 192);
const QColor kFormBack(0xFF, 0xFF, 0xE1); // &HE1FFFF
constexpr int kAllSides = 15;
constexpr int kRevolution = 360;
constexpr int kIconSize = 20;
constexpr int kListNameText = 231; // "Marker list"

std::array<frmMarkerView*, 11>& instances()
{
    static std::array<frmMarkerView*, 11> table{};
    return table;
}

// An arrow pointing left or right with the cursor's letter beside it.
QIcon arrowIcon(const QString& letter, bool right)
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = letter == QLatin1String("A") ? QColor(200, 0, 0) : QColor(0, 0, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double tip = right ? kIconSize - 1 : 1, base = right ? kIconSize - 8 : 8;
    p.drawPolygon(QPolygonF{QPointF(tip, 14), QPointF(base, 9), QPointF(base, 19)});
    p.fillRect(QRectF(right ? 4 : 8, 12.5, kIconSize - 12, 3), colour);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kIconSize, 9), Qt::AlignCenter, letter);
    return QIcon(pm);
}

// The statistic sign over a bracket between two cursor lines.
QIcon spanIcon()
{
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(3, 2, 3, 18);
    p.setPen(QPen(QColor(0, 0, 200), 2));
    p.drawLine(17, 2, 17, 18);
    QFont f = p.font();
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(4, 0, 12, kIconSize), Qt::AlignCenter, QStringLiteral("\u03A3"));
    return QIcon(pm);
}

QIcon buttonIcon(int button)
{
    switch (button) {
    case 1: return arrowIcon(QStringLiteral("A"), false);
    case 2: return arrowIcon(QStringLiteral("A"), true);
    case 4: return arrowIcon(QStringLiteral("B"), false);
    case 5: return arrowIcon(QStringLiteral("B"), true);
    case 7: return QIcon(TrendPictures::MenuPicture(15, kIconSize));  // wrench with two coloured lines
    case 8: return spanIcon();
    case 10: return QIcon(TrendPictures::MenuPicture(4, kIconSize));  // wrench
    case 11: return QIcon(TrendPictures::MenuPicture(22, kIconSize)); // magnifier over a sheet
    case 12: return QIcon(TrendPictures::MenuPicture(13, kIconSize)); // printer
    case 13: return QIcon(TrendPictures::MenuPicture(3, kIconSize));  // floppy disk
    case 15: return QIcon(TrendPictures::MenuPicture(28, kIconSize)); // question mark
    default: return QIcon();
    }
}

bool drawn(const chart::ChartSeries& s)
{
    return !(s.line().pattern == chart::LineNone && s.symbol().shape == chart::SymbolNone);
}

// Cell tips stay off while a command runs, whichever way it ends.
class TipsOff {
public:
    explicit TipsOff(platform::GridView& v) : v_(&v) { v_->SetTextTips(false); }
    ~TipsOff()
    {
        if (v_)
            v_->SetTextTips(true, 500);
    }

private:
    QPointer<platform::GridView> v_;
};

} // namespace

frmMarkerView* frmMarkerView::Of(int w)
{
    if (w < 1 || w > 10)
        return nullptr;
    return instances()[size_t(w)];
}

frmMarkerView::frmMarkerView(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A list window opens wholly on the screen, wherever the desktop puts it.
    etc::KeepOnScreenWhenShown(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMarkerView"));
    MainSUB::ResetMousePointer();
    WindowNo = G.CurrentGroupNo;
    TrendWindowData& d = TrendData(WindowNo);
    d.MarkerViewOpen = -1;
    instances()[size_t(WindowNo)] = this;

    MenuBar = new QMenuBar(this);
    auto* gamenMenu = MenuBar->addMenu(QString());
    gamen = gamenMenu->menuAction();
    gamen_1 = gamenMenu->addAction(QString());
    gamen_1->setCheckable(true);
    auto* dispMenu = MenuBar->addMenu(QString());
    disp = dispMenu->menuAction();
    disp_1 = dispMenu->addAction(QString());
    disp_2 = dispMenu->addAction(QString());
    disp_1->setCheckable(true);
    disp_2->setCheckable(true);
    auto* calMenu = MenuBar->addMenu(QString());
    CAl = calMenu->menuAction();
    CAl_1 = calMenu->addAction(QString());
    CAl_1->setCheckable(true);
    connect(gamen_1, &QAction::triggered, this, [this] { gamen_1_Click(); });
    connect(disp_1, &QAction::triggered, this, [this] { disp_1_Click(); });
    connect(disp_2, &QAction::triggered, this, [this] { disp_2_Click(); });
    connect(CAl_1, &QAction::triggered, this, [this] { CAl_1_Click(); });

    Toolbar1 = new QToolBar(this);
    Toolbar1->setIconSize(QSize(kIconSize, kIconSize));
    Toolbar1->setMouseTracking(true);
    Toolbar1->installEventFilter(this);
    for (int b = 1; b <= kButtonCount; ++b) {
        if (IsSeparator(b)) {
            Buttons[size_t(b)] = Toolbar1->addSeparator();
            continue;
        }
        QAction* a = Toolbar1->addAction(buttonIcon(b), QString());
        a->setObjectName(QStringLiteral("Button%1").arg(b));
        Buttons[size_t(b)] = a;
        connect(a, &QAction::triggered, this, [this, b] {
            // The dialog a command opens starts its animation from the pointer.
            G.CommandCursorPos = QCursor::pos();
            ToolbarSet(int16_t(b));
        });
    }
    for (QWidget* child : Toolbar1->findChildren<QWidget*>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMouseTracking(true);
    Label1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // one line of hint
    Label1->installEventFilter(this);
    // A refused command is told on the hint line too.
    uikit::SetHintLine(*this, *Label1);
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    vaSpread1->viewport()->setMouseTracking(true);
    vaSpread1->viewport()->installEventFilter(this);
    connect(vaSpread1, &platform::GridView::DblClick, this, [this](int c, int r) { vaSpread1_DblClick(c, r); });
    vaSpread1->SetTipHandler([this](int c, int r) { return CellTip(c, r); });
    setMouseTracking(true);
    installEventFilter(this);
    // Help context 2007: the manual.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { etc::OpenManual(QStringLiteral("markers")); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar);
    layout->addWidget(Toolbar1);
    layout->addWidget(Label1);
    layout->addWidget(vaSpread1, 1);

    Common::SetFormFont(this);
    SetCaptions();
    SetupGrid();
    All_Cal_Set();
    if (frmScrollTime* f = Trend())
        for (int k = 1; k <= 2; ++k)
            if (d.MarkerPos[size_t(k)] >= 1)
                ScrollTM::MarkABset(*f, int16_t(k), d.MarkerPos[size_t(k)]);
    gamen_1->setChecked(false);
    gamen_1->trigger(); // checked, and the window in front
    CAl_1->setChecked(d.MarkerAutoCalc == -1);
    disp_1->setChecked(true);
    disp_2->setChecked(true);
    RefreshCursorColumns();
    ShowUsedRows();
    // The placements above each asked for the recalculation between the cursors: once is enough.
    fillingIn_ = false;
    if (std::exchange(recalcAsked_, false))
        RecalculateSpan();
    // The list opens at its first columns and rows.
    vaSpread1->SetActiveCell(1, 1);
    vaSpread1->SetTextTips(true, 500);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFormBack);
    setPalette(pal);
    setAutoFillBackground(true);
    vaSpread1->SetGrayAreaColor(kFormBack);
    resize(900, 420);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->geometry();
        move((a.width() - width()) / 2, (a.height() - height()) / 2);
    }
}

frmMarkerView::~frmMarkerView() { Form_Unload(); }

ScrollTM::MarkerListTarget* frmMarkerView::WriteTarget()
{
    if (!Working())
        return this;
    refreshPending_ = true;
    return nullptr;
}

frmMarkerView::ListWork::ListWork(frmMarkerView& l) : l_(l), work_(std::make_unique<uikit::WindowWork>(l))
{
    if (l_.workDepth_++ == 0)
        l_.EnableCommands(false);
}

frmMarkerView::ListWork::~ListWork()
{
    const bool going = work_->Going();
    if (--l_.workDepth_ > 0)
        return;
    // The hold goes first: the refresh below writes into the list as the trend window would.
    work_.reset();
    l_.EnableCommands(true);
    if (l_.refreshPending_ && !going) {
        l_.refreshPending_ = false;
        // The revolution shown and the cursors placed meanwhile, as they stand now; the
        // placements' recalculation between the cursors once.
        l_.fillingIn_ = true;
        l_.LayOutForPens();
        l_.fillingIn_ = false;
        if (std::exchange(l_.recalcAsked_, false))
            l_.RecalculateSpan();
    }
}

void frmMarkerView::EnableCommands(bool on)
{
    for (int b = 1; b <= kButtonCount; ++b)
        if (QAction* a = Buttons[size_t(b)]; a && !IsSeparator(b) && b != 15)
            a->setEnabled(on);
    for (QAction* a : {disp, disp_1, disp_2, CAl, CAl_1})
        a->setEnabled(on);
}

void frmMarkerView::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (WindowNo >= 1 && WindowNo <= 10) {
        TrendData(WindowNo).MarkerViewOpen = 0;
        if (instances()[size_t(WindowNo)] == this)
            instances()[size_t(WindowNo)] = nullptr;
    }
}

void frmMarkerView::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QWidget::closeEvent(e);
}

void frmMarkerView::resizeEvent(QResizeEvent* e)
{
    // The grid keeps its top and fills the rest; the hint strip the width (the layout does it).
    QWidget::resizeEvent(e);
}

frmScrollTime* frmMarkerView::Trend() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

void frmMarkerView::SetCaptions()
{
    // One name for one thing: this is the marker list, as its toolbar button and the manual call
    // it; "marker lines" are the cursor lines that the marker line dialog sets.
    setWindowTitle(Common::GetLangText(kListNameText));
    gamen->setText(Common::WithMnemonic(Common::GetLangText(19), u'S'));
    gamen_1->setText(Common::GetLangText(20));
    disp->setText(Common::WithMnemonic(Common::GetLangText(127), u'D'));
    disp_1->setText(Common::GetLangText(65));
    disp_2->setText(Common::GetLangText(66));
    CAl->setText(Common::WithMnemonic(Common::GetLangText(161), u'A'));
    CAl_1->setText(Common::GetLangText(161));
    for (int b = 1; b <= kButtonCount; ++b)
        if (const int t = HintText(b))
            Buttons[size_t(b)]->setToolTip(Common::GetLangText(t));
}

void frmMarkerView::SetupGrid()
{
    const TrendWindowData& d = TrendData(WindowNo);
    platform::GridView& v = *vaSpread1;
    platform::GridModel& g = *v.grid();
    const int n = std::max<int>(0, d.ChannelCount);
    platform::GridView::RedrawGuard redraw(v);
    g.SetMaxCols(kLastCol);
    g.SetMaxRows(n + 1);
    for (int c = 1; c <= kLastCol; ++c)
        g.SetText(c, 0, ColumnHeader(c));
    g.SetText(0, 1, Common::GetLangText(77));
    for (int ch = 1; ch <= n; ++ch)
        g.SetText(0, ch + 1, RowHeader(d.ChannelTable[ch].Tag, d.ChannelTable[ch].Unit));
    g.SetAllLocked(true);
    for (int r = 1; r <= n + 1; ++r) {
        for (int c = kAllFirst; c <= kSpanLast; ++c) {
            g.SetBackColor(c, r, c <= kAllLast ? kAllBack : kSpanBack);
            g.SetBorder(c, r, kAllSides, kBorder);
        }
        for (int c = 1; c <= kLastCol; ++c)
            g.SetAlignment(c, r, Qt::AlignRight | Qt::AlignVCenter);
    }
    v.SetColWidth(0, 20);
    // Each row as high as its text, a row header with a unit on two lines.
    v.FitRowHeights();
    if (const double h = v.MaxTextRowHeight(0); h > 0)
        v.SetHeaderRowHeight(h + 4); // the header's frame beside its two lines
    v.SetGrayAreaColor(kFormBack);
    // Whole rows are selected, one run of them, by the user only: the rows a print of the
    // selection prints.
    v.setSelectionBehavior(QAbstractItemView::SelectRows);
    v.SetBlockSelection(true);
    v.SetUserSelectionOnly(true);
    v.SetRowHeaderSelection(true);
    v.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void frmMarkerView::All_Cal_Set()
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    const TrendWindowData& d = f->Data();
    const chart::Chart2D& trend = f->TrendChart();
    platform::GridModel& g = *vaSpread1->grid();
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    for (int ch = 1; ch <= d.ChannelCount; ++ch) {
        const std::array<QString, 5> texts = etc::StatisticTexts(d, trend, ch, ch, WindowNo);
        for (int j = kAllFirst; j <= kAllLast; ++j)
            g.SetText(j, ch + 1, texts[size_t(j - kAllFirst)]);
    }
}

void frmMarkerView::Span_Cal_Set()
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    const TrendWindowData& d = f->Data();
    const chart::Chart2D& trend = f->TrendChart();
    platform::GridModel& g = *vaSpread1->grid();
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    const int n = d.ChannelCount;
    const bool copies = trend.seriesCount() >= 2 * n + etc::kSpanCopyOffset;
    for (int ch = 1; ch <= n; ++ch) {
        // Without span copies the span has no values.
        const int series = copies ? n + etc::kSpanCopyOffset + ch : 0;
        const std::array<QString, 5> texts = etc::StatisticTexts(d, trend, series, ch, WindowNo);
        for (int j = kSpanFirst; j <= kSpanLast; ++j)
            g.SetText(j, ch + 1, texts[size_t(j - kSpanFirst)]);
    }
}

void frmMarkerView::RefreshCursorColumns()
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    const TrendWindowData& d = f->Data();
    const chart::Chart2D& trend = f->TrendChart();
    platform::GridModel& g = *vaSpread1->grid();
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    const int n = d.ChannelCount;
    bool bothShown = true;
    for (int k = 1; k <= 2; ++k) {
        const bool shown = trend.seriesCount() >= n + k && trend.series(n + k).display() == chart::Show &&
                           d.MarkerPos[size_t(k)] >= 1;
        if (shown) {
            ScrollTM::MarkABset(*f, int16_t(k), d.MarkerPos[size_t(k)]);
            continue;
        }
        bothShown = false;
        for (int r = 1; r <= n + 1; ++r) {
            g.SetText(k, r, QString());
            g.SetForeColor(k, r, kBlack);
        }
    }
    if (!bothShown)
        for (int r = 1; r <= n + 1; ++r) {
            g.SetText(kColDiff, r, Common::GetLangText(kMissingText));
            g.SetForeColor(kColDiff, r, kBlack);
        }
    for (int c = 1; c <= kLastCol; ++c)
        vaSpread1->FitColumnWidth(c, 10);
}

void frmMarkerView::ShowUsedRows()
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    const TrendWindowData& d = f->Data();
    const chart::Chart2D& trend = f->TrendChart();
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    for (int ch = 1; ch <= d.ChannelCount; ++ch)
        vaSpread1->SetRowHidden(ch + 1, ch <= trend.seriesCount() && !drawn(trend.series(ch)));
    ShowGroup(kAllFirst, kAllLast, disp_1->isChecked());
    ShowGroup(kSpanFirst, kSpanLast, disp_2->isChecked());
}

void frmMarkerView::LayOutForPens()
{
    SetupGrid();
    All_Cal_Set();
    Span_Cal_Set();
    RefreshCursorColumns();
    ShowUsedRows();
}

void frmMarkerView::FollowPens()
{
    // The trend window laid its pens out again (pens added or removed, another source, a change
    // of scale type): the list shows them as it would opened now. Between the cursors it shows
    // what the chart holds for the pens now, nothing where their pass dropped it, until the next
    // recalculation (Σ, or the window's placement of the cursors after its pass where the
    // recalculation is automatic): it is not run here, in the midst of the window's pass.
    fillingIn_ = true;
    LayOutForPens();
    fillingIn_ = false;
    recalcAsked_ = false;
}

void frmMarkerView::RefreshCalcLines()
{
    const TrendWindowData& d = TrendData(WindowNo);
    if (d.MarkerAutoCalc == -1 && d.CalcLineSetting[2] != 0)
        etc::UpdateCalcLines(WindowNo);
}

void frmMarkerView::SetCursorBars(int k, int32_t position)
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    ScrollTM::SetBarValues(*f, int16_t(k), 0, position);
}

void frmMarkerView::MoveCursor(int k, int step)
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    TrendWindowData& d = f->Data();
    if (d.MarkerPos[size_t(k)] < 1) {
        Message::ShowMessageOver(this, Message::MsgWarning, Common::GetLangText(kNoCursorText), QString());
        return;
    }
    chart::Chart2D& trend = f->TrendChart();
    const int n = d.ChannelCount;
    chart::ChartSeries& line = trend.series(n + k);
    const bool circular = trend.chartType() == chart::Polar;
    // The cursor's record is the one fact: the line is drawn from it, never from what the line
    // series holds (a rebuild of the chart lays the series out anew).
    // In the circular display a cursor's line stands at the cursor's angle within its own
    // revolution, whichever revolution is shown: the arrows step it within that revolution, the
    // same way in both directions, and never past the last record.
    const int64_t position = d.MarkerPos[size_t(k)];
    const double x = circular ? double((position - 1) % kRevolution) : trend.x(1, int(position));
    if (step < 0 && !(x >= 1))
        return;
    if (step > 0) {
        if (circular) {
            if (!(x < kRevolution - 1) || !(position < d.RecordCount))
                return;
        } else if (!(x < trend.x(1, d.RecordCount))) {
            return;
        }
    }
    {
        chart::ChartBatch batch(trend);
        const chart::ChartAxis& xAxis = trend.axis(chart::AxisId::X);
        const chart::ChartAxis& yAxis = trend.axis(chart::AxisId::Y);
        if (circular) {
            line.setX(1, xAxis.min());
            line.setY(1, yAxis.min());
            line.setX(2, x + step);
            line.setY(2, yAxis.max());
        } else {
            line.setX(1, x + step);
            line.setX(2, x + step);
            line.setY(1, yAxis.min());
            line.setY(2, yAxis.max());
        }
        d.MarkerPos[size_t(k)] += step;
        ScrollTM::MarkABset(*f, int16_t(k), d.MarkerPos[size_t(k)]);
        RefreshCalcLines();
    }
    SetCursorBars(k, d.MarkerPos[size_t(k)]);
}

void frmMarkerView::RecalculateSpan()
{
    frmScrollTime* f = Trend();
    if (!f)
        return;
    TrendWindowData& d = f->Data();
    if (d.MarkerPos[2] < 1 || d.MarkerPos[1] < 1) {
        Message::ShowMessageOver(this, Message::MsgWarning, Common::GetLangText(kNoCursorText), QString());
        return;
    }
    const QPointer<frmScrollTime> trend(f);
    const ListWork work(*this);
    // The busy window lets events run: the trend window may have closed meanwhile.
    etc::ShowBusyWindow(-1, WindowNo, 0, 0);
    if (trend && !work.Going()) {
        etc::CopySpanSeries(d, trend->TrendChart(), d.MarkerPos[1], d.MarkerPos[2]);
        Span_Cal_Set();
    }
    etc::ShowBusyWindow(0, WindowNo, 0, 0);
    // The busy window may have covered the list.
    if (gamen_1->isChecked() && !work.Going())
        raise();
}

void frmMarkerView::ToolbarSet(int16_t button)
{
    if (fillingIn_ && button == 8) {
        recalcAsked_ = true;
        return;
    }
    // While work of the list runs its commands are off, and one that still arrives is refused
    // (Help excepted: it reads nothing of the list). What the trend window placed meanwhile, and
    // the recalculation that follows it, reach the list when the work is over.
    if (button != 15 && Working())
        return;
    // The commands that ask in a modal dialog (the calculated lines, print setup, the preview,
    // the print, the save): while another window prints or exports, that dialog would stand
    // over its output and hold it still.
    if ((button == 7 || (button >= 10 && button <= 13)) && uikit::OutputElsewhereHolds(this))
        return;
    TipsOff tips(*vaSpread1);
    switch (button) {
    case 1: MoveCursor(1, -1); break;
    case 2: MoveCursor(1, +1); break;
    case 4: MoveCursor(2, -1); break;
    case 5: MoveCursor(2, +1); break;
    case 7:
        if (frmScrollTime* f = Trend())
            ScrollTM::RunChartDialog(ScrollTM::ToolWindows().frmCalcLineSet, *f, 0, this);
        break;
    case 8: RecalculateSpan(); break;
    case 10: ApplyPrintSettings(); break;
    case 11: PreviewList(); break;
    case 12: PrintList(); break;
    case 13: SaveMarkerList(); break;
    case 15:
        etc::ClearTopMost(this);
        etc::OpenManual(QStringLiteral("markers"));
        gamen_1->setChecked(false);
        break;
    default: break;
    }
}

void frmMarkerView::gamen_1_Click()
{
    // The action has toggled its check mark already.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, gamen_1->isChecked());
    if (wasVisible)
        show();
}

void frmMarkerView::ShowGroup(int first, int last, bool shown)
{
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    for (int c = first; c <= last; ++c)
        vaSpread1->SetColHidden(c, !shown);
    if (TrendData(WindowNo).YAxisMode == -1)
        vaSpread1->SetColHidden(first + 3, true);
}

void frmMarkerView::disp_1_Click() { ShowGroup(kAllFirst, kAllLast, disp_1->isChecked()); }
void frmMarkerView::disp_2_Click() { ShowGroup(kSpanFirst, kSpanLast, disp_2->isChecked()); }

void frmMarkerView::CAl_1_Click()
{
    // Nothing is recomputed now: the next placement of a cursor does it.
    TrendData(WindowNo).MarkerAutoCalc = CAl_1->isChecked() ? -1 : 0;
}

void frmMarkerView::vaSpread1_DblClick(int col, int row)
{
    if (row == 0 && col >= 1)
        vaSpread1->FitColumnWidth(col);
}

void frmMarkerView::Toolbar1_MouseMove(const QPoint& pos)
{
    MainSUB::ResetMousePointer();
    QAction* under = Toolbar1->actionAt(pos);
    int text = 0;
    for (int b = 1; b <= kButtonCount && under; ++b)
        if (Buttons[size_t(b)] == under && under->isVisible()) {
            text = HintText(b);
            break;
        }
    uikit::ShowHintLine(*Label1, text ? Common::GetLangText(text) : QString());
}

bool frmMarkerView::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (o == Toolbar1)
            Toolbar1_MouseMove(me->position().toPoint());
        else if (auto* w = qobject_cast<QWidget*>(o); w && w->parentWidget() == Toolbar1)
            Toolbar1_MouseMove(Toolbar1->mapFromGlobal(me->globalPosition().toPoint()));
        else {
            MainSUB::ResetMousePointer();
            Label1->clear();
        }
    }
    return QWidget::eventFilter(o, e);
}

QString frmMarkerView::CellTip(int col, int row) const
{
    if ((col != kColA && col != kColB) || row < 2)
        return QString();
    if (vaSpread1->grid()->ForeColor(col, row) != kRed)
        return QString();
    const TrendWindowData& d = TrendData(WindowNo);
    const int ch = row - 1;
    const int32_t rec = d.MarkerPos[size_t(col)];
    QString tip = Common::GetLangText(col == kColA ? 8 : 9);
    const recorder::AlarmStates& a = d.AlarmStates;
    const int levels = G.AlarmLevelCount > 0 ? G.AlarmLevelCount : 4;
    if (ch >= 1 && ch <= a.Channels() && rec >= 1 && rec <= a.Records())
        for (int L = 1; L <= std::min(levels, int(a.Levels())); ++L)
            if (const uint8_t state = a.at(ch, rec, L))
                tip += u'\n' + Common::GetLangText(229) + QString::number(L) + u' ' + MainSUB::GetAlarmKindText(state);
    return tip.trimmed();
}

markerlist::ExportTable frmMarkerView::ShownTable() const
{
    markerlist::ExportTable t;
    const platform::GridModel& g = *vaSpread1->grid();
    const int rows = g.MaxRows();
    t.Rows.resize(size_t(std::max(0, rows)));
    t.RowHidden.resize(size_t(std::max(0, rows)));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c <= kLastCol; ++c)
            t.Rows[size_t(r - 1)][size_t(c)] = g.text(c, r);
        t.RowHidden[size_t(r - 1)] = vaSpread1->RowHidden(r);
    }
    for (int c = 1; c <= kLastCol; ++c)
        t.ColHidden[size_t(c)] = vaSpread1->ColHidden(c);
    return t;
}
