/*
 * Two cursors of a trend window get their line style edited in a small grid, one column per cursor
 * and one row per property. CursorStyles carries the data both ways: it is filled from the trend
 * chart's series, laid out in the cells, read back from them on OK and then written to the trend
 * and bar charts. The readout grid is refreshed last, from the display states the charts have just
 * been given. Until OK, edits live in the grid's cells alone.
 */
#include "dialogs/series/ui/frmMrkSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kCaptionText = 78;
constexpr int kHelpContext = 2015;
constexpr int kMissingText = 179;
constexpr int kColA = 6, kColB = 7, kColDiff = 8; // the readout grid's cursor columns
// Blue marks a cell edited in this dialog; black resets the readout cells that lose their cursor.
const QColor kChangedText(0, 0, 255), kBlack(0, 0, 0);
} // namespace

frmMrkSet::frmMrkSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmMrkSet"));
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    Command2[2]->hide(); // no Preview: OK is the only way to apply
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2[0]);
    buttons->addWidget(Command2[1]);
    buttons->addStretch();
    buttons->addWidget(Command3);
    auto* root = new QVBoxLayout(this);
    root->addWidget(vaSpread1, 1);
    root->addLayout(buttons);
    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { vaSpread1_Click(c, r); });
    Form_Load();
}

frmMrkSet::~frmMrkSet() { Form_Unload(); }

// Looks the window up by number at each use instead of keeping a pointer, so callers must test the
// result for null.
frmScrollTime* frmMrkSet::Window() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

void frmMrkSet::LoadDialog()
{
    // Comes first, because Window() and TrendData() are addressed through this number in the steps
    // below.
    WindowNo = GroupNo;
    ReadCursorStyles();
    InitGrid();
    vaSpread1->SetGrayAreaColor(Background());
    FitGridMinimum(vaSpread1, 800, 400);
}

// Without a window the styles keep their initial values, and InitGrid shows those.
void frmMrkSet::ReadCursorStyles()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    const int ch = TrendData(WindowNo).ChannelCount;
    const chart::Chart2D& trend = f->TrendChart();
    for (int i = 1; i <= 2; ++i) {
        // The cursor lines follow the channels in the series order: with 8 channels, cursor A is
        // series 9 and B is series 10.
        const chart::ChartSeries& s = trend.series(ch + i);
        seriesstyle::CursorLineStyle& c = CursorStyles[size_t(i)];
        c.DisplayState = int16_t(s.display());
        c.LineColor = s.line().color;
        c.LinePattern = int16_t(s.line().pattern);
        c.LineWidth = int16_t(s.line().width);
    }
}

void frmMrkSet::InitGrid()
{
    using Common::GetLangText;
    platform::GridModel* m = vaSpread1->grid();
    m->SetMaxCols(2);
    m->SetMaxRows(4);
    m->SetAllLocked(false);
    m->SetText(1, 0, GetLangText(8));
    m->SetText(2, 0, GetLangText(9));
    static const int rows[4] = {127, 28, 39, 42};
    for (int r = 1; r <= 4; ++r)
        m->SetText(0, r, GetLangText(rows[r - 1]));
    // The order of these entries has to agree with the indices that CursorPatternIndex gives here
    // and CursorPatternFromIndex takes in GetGridStyles.
    const QString patterns = QStringList{GetLangText(40), GetLangText(41), GetLangText(67)}.join(QLatin1Char('\t'));
    for (int c = 1; c <= 2; ++c) {
        const seriesstyle::CursorLineStyle& s = CursorStyles[size_t(c)];
        m->SetCellType(c, 1, platform::CellType::CheckBox);
        // A display state other than 1 shows as unticked, and GetGridStyles turns an unticked box
        // into 3, whatever the state was at loading.
        m->SetText(c, 1, s.DisplayState == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        m->SetColorCell(c, 2, s.LineColor);
        m->SetListCell(c, 3, patterns);
        m->SetListIndex(c, 3, seriesstyle::CursorPatternIndex(s.LinePattern));
        m->SetIntegerCell(c, 4, 1, 20);
        // Brings a stored width into the cell's range: 0 shows as 1, and 25 as 20.
        m->SetNumber(c, 4, std::clamp<int>(s.LineWidth, 1, 20));
    }
    for (int c = 0; c <= 2; ++c)
        vaSpread1->SetColWidth(c, 12);
    vaSpread1->FitRowHeights();
    vaSpread1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vaSpread1->SetBlockSelection(false);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// Keeps an edited cell from staying empty: a cleared width takes its cell's maximum, a cleared
// pattern the first list entry. Header cells, in row or column 0, are left alone.
void frmMrkSet::vaSpread1_Change(int col, int row)
{
    platform::GridModel* m = vaSpread1->grid();
    if (row < 1 || col < 1)
        return;
    const platform::EditKind kind = m->EditKindAt(col, row);
    if (m->text(col, row).isEmpty()) {
        if (kind == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMax(col, row));
        else if (kind == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
    }
    m->SetForeColor(col, row, kChangedText);
}

// The colour cells have no text to edit: a click on row 2 opens the colour dialog, and the cell's
// background is itself the value GetGridStyles reads. If the dialog returns no colour, the old one
// stays.
void frmMrkSet::vaSpread1_Click(int col, int row)
{
    if (row != 2 || (col != 1 && col != 2))
        return;
    platform::GridModel* m = vaSpread1->grid();
    if (const auto c = platform::runColorDialog(this, m->BackColor(col, row)))
        m->SetBackColor(col, row, *c);
}

void frmMrkSet::GetGridStyles()
{
    const platform::GridModel& m = *vaSpread1->grid();
    for (int i = 1; i <= 2; ++i) {
        seriesstyle::CursorLineStyle& s = CursorStyles[size_t(i)];
        s.DisplayState = m.text(i, 1).trimmed() == QLatin1String("1") ? 1 : 3;
        s.LineColor = m.BackColor(i, 2);
        s.LinePattern = int16_t(seriesstyle::CursorPatternFromIndex(m.ListIndex(i, 3)));
        double v = 0;
        // Rounds to the nearest whole width before limiting it, so 2.6 gives 3. A cell with no
        // readable number gives 20, the same width an emptied cell takes.
        s.LineWidth = int16_t(m.Number(i, 4, v) ? std::clamp<long>(std::lround(v), 1, 20) : 20);
    }
}

void frmMrkSet::ApplyCursorStyles()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    const TrendWindowData& d = TrendData(WindowNo);
    chart::Chart2D& trend = f->TrendChart();
    chart::Chart2D& bars = f->BarChart();
    // Both batches last until the function returns, so they span the changes to both cursors.
    chart::ChartBatch trendBatch(trend);
    chart::ChartBatch barBatch(bars);
    const bool circular = trend.chartType() == chart::Polar;
    for (int i = 1; i <= 2; ++i) {
        const seriesstyle::CursorLineStyle& s = CursorStyles[size_t(i)];
        chart::ChartSeries& line = trend.series(d.ChannelCount + i);
        // Works on a copy of the current line style, so properties other than colour, pattern and
        // width keep their values.
        chart::LineStyle l = line.line();
        l.color = s.LineColor;
        l.pattern = s.LinePattern;
        l.width = s.LineWidth;
        line.setLine(l);
        // The state set on the trend chart is derived and can differ from the ticked one, since it
        // also depends on the chart being polar, the current turn and the marker's position.
        const int16_t state = seriesstyle::CursorDisplayState(s.DisplayState, circular, d.CurrentTurn,
                                                             d.MarkerPos[size_t(i)]);
        line.setDisplay(state);
        // A line shown stands at its cursor's record (a rebuilt chart holds no place for it).
        if (!circular && state == chart::Show)
            ScrollTM::PlaceMarkerLine(*f, int16_t(i));
        // A polar bar chart follows the derived state only while the trend chart is polar too;
        // otherwise its cursor series get the fixed state 2. Other bar chart types take the ticked
        // state directly.
        if (bars.chartType() == chart::Polar)
            bars.series(i).setDisplay(circular ? state : int16_t(2));
        else
            bars.series(i).setDisplay(s.DisplayState);
    }
}

void frmMrkSet::RefreshReadout()
{
    frmScrollTime* f = Window();
    if (!f || !f->vaSpread2)
        return;
    const TrendWindowData& d = TrendData(WindowNo);
    platform::GridView& v = *f->vaSpread2;
    platform::GridModel& g = *v.grid();
    const QString missing = Common::GetLangText(kMissingText);
    platform::GridView::RedrawGuard redraw(v);
    const chart::Chart2D& trend = f->TrendChart();
    bool bothShown = true;
    for (int i = 1; i <= 2; ++i) {
        const int col = i == 1 ? kColA : kColB;
        // Asks the chart, not CursorStyles, because a ticked cursor may still have been given
        // another state; ApplyCursorStyles must therefore have run before.
        if (trend.series(d.ChannelCount + i).display() == chart::Show) {
            ScrollTM::MarkABset(*f, int16_t(i), d.MarkerPos[size_t(i)]);
        } else {
            bothShown = false;
            for (int r = 1; r <= g.MaxRows(); ++r) {
                g.SetText(col, r, QString());
                g.SetForeColor(col, r, kBlack);
            }
        }
    }
    // A difference needs both cursors, so one that is not shown is enough to replace the whole
    // column with the missing text. With both shown, this step leaves the column as it is.
    if (!bothShown)
        for (int r = 1; r <= g.MaxRows(); ++r) {
            g.SetText(kColDiff, r, missing);
            g.SetForeColor(kColDiff, r, kBlack);
        }
    // Columns only grow to their text here; none is narrowed.
    for (int c = 1; c <= g.MaxCols(); ++c) {
        // Fitting can also shrink a column, hence the saved width: one of 12 that would fit in 9
        // goes back to 12.
        const double before = v.ColWidth(c);
        v.FitColumnWidth(c);
        if (v.ColWidth(c) < before)
            v.SetColWidth(c, before);
    }
}

void frmMrkSet::ApplyDialog()
{
    GetGridStyles();
    ApplyCursorStyles();
    RefreshReadout();
}
