/*
 * Edits the line and symbol styles of a trend chart's series in a grid with one row per channel.
 * Loading fixes the window number, builds the grid, takes a snapshot of the chart's styles and
 * fills the cells from it. Applying reads the cells back into the series; restoring ignores the
 * cells and writes the snapshot. Channel r is grid row r, chart series r and snapshot entry r - 1.
 * Both writes run under a guard that disables the controls, and a close arriving meanwhile waits
 * for its end.
 */
#include "dialogs/series/ui/frmTrndStyleSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kCaptionText = 14;
constexpr int kHelpContext = 2016;
constexpr int kProgressHost = 3;
const QColor kChangedText(0, 0, 255);
frmTrndStyleSet* openInstance = nullptr;

// Joins the texts with tabs, the form SetupGrid passes to SetListCell. The order matters:
// ApplyStyles reads a choice back as its position in this list, so moving an entry changes what a
// cell means.
QString items(std::initializer_list<int> texts, const QStringList& more = {})
{
    QStringList l;
    for (int t : texts)
        l << Common::GetLangText(t);
    l << more;
    return l.join(QLatin1Char('\t'));
}

int cellInt(const platform::GridModel& m, int col, int row)
{
    double v = 0;
    // The clamp comes before the rounding so that the result fits 16 bits: 2.5 gives 3, 40000
    // gives 32767. A cell that yields no number counts as 0.
    return m.Number(col, row, v) ? int(std::lround(std::clamp(v, -32768.0, 32767.0))) : 0;
}
} // namespace

frmTrndStyleSet* frmTrndStyleSet::OpenInstance() { return openInstance; }

frmTrndStyleSet::frmTrndStyleSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmTrndStyleSet"));
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    Frame6 = new MarkProgressFrame(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addStretch();
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addWidget(vaSpread1, 1);
    root->addWidget(Frame6);
    root->addLayout(buttons);
    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { vaSpread1_Click(c, r); });
    // Set before Form_Load, so OpenInstance already answers while the dialog loads.
    openInstance = this;
    Form_Load();
}

frmTrndStyleSet::~frmTrndStyleSet()
{
    Form_Unload();
    // A dialog built later may have taken the pointer over; its entry must survive the end of this
    // one.
    if (openInstance == this)
        openInstance = nullptr;
}

// Looked up afresh at each call instead of being kept, because the trend window may go while the
// dialog is open. Callers test the result for null.
frmScrollTime* frmTrndStyleSet::Window() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

// ---- load ---------------------------------------------------------------------------------

void frmTrndStyleSet::LoadDialog()
{
    // The steps below find the chart through WindowNo, so it comes first. The grid needs its rows
    // before FillGrid, and its final row heights before FitGridMinimum adds them up.
    WindowNo = GroupNo;
    SetCaptions();
    SetupGrid();
    ReadSeriesStyles();
    FillGrid();
    FitRowHeights();
    vaSpread1->SetGrayAreaColor(Background());
    FitGridMinimum(vaSpread1, 1200, 560);
}

void frmTrndStyleSet::SetCaptions() { Frame6->SetCaption(); }

void frmTrndStyleSet::SetupGrid()
{
    platform::GridModel* m = vaSpread1->grid();
    const int rows = Window() ? TrendData(WindowNo).ChannelCount : 0;
    m->SetMaxCols(7);
    m->SetMaxRows(std::max(rows, 0));
    m->SetAllLocked(false);
    using Common::GetLangText;
    m->SetText(0, 0, GetLangText(234));
    // Entry 0 is a filler, so that the index equals the grid column.
    static const int headers[8] = {0, 57, 144, 42, 39, 146, 149, 148};
    for (int c = 1; c <= 7; ++c)
        m->SetText(c, 0, GetLangText(headers[c]));
    const QString kinds = items({22, 141, 142, 143});
    const QString patterns = items({40, 41, 67});
    // The ten language texts take positions 0 to 9, which puts "bmp" at 10.
    const QString shapes = items({22, 151, 152, 153, 154, 155, 156, 157, 158, 159}, {QStringLiteral("bmp")});
    // Null only when there is no window; rows is then 0, so the loop below never uses it.
    const TrendWindowData* d = Window() ? &TrendData(WindowNo) : nullptr;
    for (int r = 1; r <= rows; ++r) {
        // The clamp keeps the index within 1 to 372, whatever the channel count.
        m->SetText(0, r, d->ChannelTable[std::clamp(r, 1, 372)].Tag.trimmed());
        m->SetListCell(1, r, kinds);
        m->SetColorCell(2, r, Qt::black);
        m->SetIntegerCell(3, r, 1, 20);
        m->SetListCell(4, r, patterns);
        m->SetColorCell(5, r, Qt::black);
        m->SetIntegerCell(6, r, 0, 20);
        m->SetListCell(7, r, shapes);
    }
    vaSpread1->SetColWidth(0, 20);
    vaSpread1->SetColWidth(1, 14);
    vaSpread1->SetColWidth(4, 16);
    vaSpread1->SetColWidth(7, 16);
    vaSpread1->SetBlockSelection(false);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void frmTrndStyleSet::ReadSeriesStyles()
{
    frmScrollTime* f = Window();
    // Cleared first, so that without a window the snapshot is empty and FillGrid has nothing to
    // write.
    SeriesStyleSnapshot.clear();
    if (f)
        SeriesStyleSnapshot = seriesstyle::ReadSeriesStyles(f->TrendChart(), TrendData(WindowNo).ChannelCount);
}

void frmTrndStyleSet::FillGrid()
{
    platform::GridModel* m = vaSpread1->grid();
    for (int r = 1; r <= int(SeriesStyleSnapshot.size()) && r <= m->MaxRows(); ++r) {
        const seriesstyle::SeriesStyleEntry& e = SeriesStyleSnapshot[size_t(r - 1)];
        m->SetListIndex(1, r, e.DrawKind);
        m->SetBackColor(2, r, e.LineColor);
        // Shown within the cell's range of 1 to 20: a width of 0 appears as 1, a width of 35 as
        // 20. The snapshot keeps the original value for a restore.
        m->SetNumber(3, r, e.LineWidth > 0 ? std::min<int>(e.LineWidth, 20) : 1);
        m->SetListIndex(4, r, seriesstyle::PatternToListIndex(e.LinePattern));
        m->SetBackColor(5, r, e.SymbolColor);
        m->SetNumber(6, r, std::clamp<int>(e.SymbolSize, 0, 20));
        m->SetListIndex(7, r, seriesstyle::ShapeToListIndex(e.SymbolShape));
    }
}

void frmTrndStyleSet::FitRowHeights()
{
    vaSpread1->FitRowHeights();
    vaSpread1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

// ---- events -------------------------------------------------------------------------------

void frmTrndStyleSet::vaSpread1_Change(int col, int row)
{
    platform::GridModel* m = vaSpread1->grid();
    if (row < 1 || col < 1)
        return;
    const platform::EditKind kind = m->EditKindAt(col, row);
    if (m->text(col, row).isEmpty()) {
        // An emptied cell is refilled at once: a list with its first entry, a number with its
        // minimum, so an apply always finds a value.
        if (kind == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
        else if (kind == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMin(col, row));
    }
    if (col != 7)
        m->SetForeColor(col, row, kChangedText);
    if (col == 1) {
        const int k = m->ListIndex(1, row);
        // Kinds 2 and 3 do not go with shape entry 0, so the shape moves to entry 1. A shape
        // already chosen, say entry 4, stays.
        if ((k == 2 || k == 3) && m->ListIndex(7, row) <= 0)
            m->SetListIndex(7, row, 1);
    }
}

void frmTrndStyleSet::vaSpread1_Click(int col, int row)
{
    // The refresh lets events run, so a click can arrive during an apply; no colour dialog may
    // open then. Columns 2 and 5 are the two colour columns.
    if (redraw_.busy || row < 1 || (col != 2 && col != 5))
        return;
    platform::GridModel* m = vaSpread1->grid();
    if (const auto c = platform::runColorDialog(this, m->BackColor(col, row)))
        m->SetBackColor(col, row, *c);
}

// A colour cell holds its value as its background, set by FillGrid or the colour dialog and read
// from there for an apply.
QColor frmTrndStyleSet::GetCellColor(int col, int row) const { return vaSpread1->grid()->BackColor(col, row); }

// ---- apply and restore ----------------------------------------------------------------------

void frmTrndStyleSet::ApplyDialog() { ApplyStyles(); }
void frmTrndStyleSet::RestoreDialog() { RestoreStyles(); }

void frmTrndStyleSet::ApplyStyles()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    const platform::GridModel& m = *vaSpread1->grid();
    chart::Chart2D& c = f->TrendChart();
    // Keep the guard ahead of the batch: locals end in reverse order, so the batch closes before
    // the guard enables the widgets and carries out a held close, which may lead to a restore on
    // the same chart.
    MarkRedrawGuard guard(*this, redraw_, {Command2[0], Command2[1], Command2[2], Command3, vaSpread1});
    chart::ChartBatch batch(c);
    for (int i = 1; i <= m.MaxRows(); ++i) {
        seriesstyle::SeriesStyleRow row;
        row.Kind = m.ListIndex(1, i);
        row.LineColor = GetCellColor(2, i);
        row.LineWidth = cellInt(m, 3, i);
        row.PatternIndex = m.ListIndex(4, i);
        row.SymbolColor = GetCellColor(5, i);
        row.SymbolSize = cellInt(m, 6, i);
        row.ShapeIndex = m.ListIndex(7, i);
        seriesstyle::ApplySeriesStyle(c.series(i), row);
    }
    etc::RefreshAlarmMarks(WindowNo, kProgressHost);
}

void frmTrndStyleSet::RestoreStyles()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    chart::Chart2D& c = f->TrendChart();
    MarkRedrawGuard guard(*this, redraw_, {Command2[0], Command2[1], Command2[2], Command3, vaSpread1});
    chart::ChartBatch batch(c);
    // Runs over the snapshot, not the grid, so edits made since loading have no influence on what
    // is put back.
    for (int i = 1; i <= int(SeriesStyleSnapshot.size()); ++i)
        seriesstyle::RestoreSeriesStyle(c.series(i), SeriesStyleSnapshot[size_t(i - 1)]);
    etc::RefreshAlarmMarks(WindowNo, kProgressHost);
}

void frmTrndStyleSet::reject()
{
    // No close while the marks are redrawn (the restore would start inside the apply): it is
    // carried out once they are.
    if (redraw_.HoldClose())
        return;
    // A held close comes back through here from the guard's destructor, when busy is already
    // false, and then reaches the base class.
    ChartDialogFrame::reject();
}
