/*
 * Edits the calculated lines of a trend window in two grids, one per group, with the channel in
 * the first column and a column for each statistic. Loading takes a snapshot of the chart's lines,
 * and that snapshot both fills the grids and serves as the state to return to. GroupSettings turns
 * a grid into a settings record, and ApplyDialog copies the span between the cursors before
 * DrawCalcLines passes both records on. A group without a channel has its check boxes cleared and
 * locked, a rule applied after filling and again at each channel pick.
 */
#include "dialogs/series/ui/frmCalcLineSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "dialogs/series/seriesstyles.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kCaptionText = 160;
constexpr int kFrameTexts[2] = {65, 66};
constexpr int kNoChannelText = 22;
constexpr int kStatColumns = 5; // columns 2..6: statistics 1..5
constexpr int kBandColumn = 5;  // statistic 4, the mean +/- deviation band
const QColor kChangedText(0, 0, 255);

// Snapshot index (series ChannelCount + 3 + index) shown in column `col` of grid `grid`: the
// band's lower line (index 4 and 10) has no column, it follows the upper one.
int snapshotIndex(int grid, int col)
{
    // Valid for columns 2 to 6 only. In grid 0 column 5 gives 3 and column 6 gives 5, skipping 4;
    // in grid 1 column 6 gives 6 + 5 = 11.
    static constexpr int offsets[kStatColumns] = {0, 1, 2, 3, 5};
    return grid * 6 + offsets[col - 2];
}

// Reads a width cell as a whole number from 0 to 20: 35 gives 20, and a cell without a number
// gives 0.
int cellInt(const platform::GridModel& m, int col, int row)
{
    double v = 0;
    return m.Number(col, row, v) ? int(std::lround(std::clamp(v, 0.0, 20.0))) : 0;
}
} // namespace

frmCalcLineSet::frmCalcLineSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, 0)
{
    setObjectName(QStringLiteral("frmCalcLineSet"));
    auto* root = new QVBoxLayout(this);
    for (int g = 0; g < 2; ++g) {
        Frame1[size_t(g)] = new QGroupBox(this);
        Frame1[size_t(g)]->setObjectName(QStringLiteral("Frame1_%1").arg(g));
        auto* grid = new platform::GridView(Frame1[size_t(g)]);
        grid->setObjectName(QStringLiteral("vaSpread1_%1").arg(g));
        vaSpread1[size_t(g)] = grid;
        auto* box = new QVBoxLayout(Frame1[size_t(g)]);
        box->addWidget(grid);
        root->addWidget(Frame1[size_t(g)]);
        // g is captured by value, so each grid's handlers keep their own group number after the
        // loop has moved on.
        connect(grid, &platform::GridView::Change, this, [this, g](int c, int r) { vaSpread1_Change(g, c, r); });
        connect(grid, &platform::GridView::Click, this, [this, g](int c, int r) { vaSpread1_Click(g, c, r); });
        // Needed beside Change, because only this handler applies the channel rule when another
        // channel is picked.
        connect(grid, &platform::GridView::ListPicked, this,
                [this, g](int c, int r, int i) { vaSpread1_ListPicked(g, c, r, i); });
    }
    // No help button and no help context.
    Command3->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    root->addLayout(buttons);
    // Comes last, since loading fills the grids and titles the frames created above.
    Form_Load();
}

// Unloads while the object is still a frmCalcLineSet, so virtual calls made on the way still reach
// this class's overrides.
frmCalcLineSet::~frmCalcLineSet() { Form_Unload(); }

frmScrollTime* frmCalcLineSet::Window() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

void frmCalcLineSet::keyPressEvent(QKeyEvent* e)
{
    // Returning without ignore() leaves the event accepted, so F1 does not travel on to the parent
    // widget either.
    if (e->key() == Qt::Key_F1)
        return; // no help context
    ChartDialogFrame::keyPressEvent(e);
}

// ---- load ---------------------------------------------------------------------------------

void frmCalcLineSet::LoadDialog()
{
    // Set before the steps below, which all find the window and its data through this number.
    WindowNo = GroupNo;
    SetCaptions();
    SetupGrids();
    // Has to run before FillGrids, which reads the styles from this snapshot and not from the
    // chart.
    SaveLineStyles();
    FillGrids();
    for (platform::GridView* g : vaSpread1) {
        g->SetGrayAreaColor(Background());
        g->FitRowHeights();
        FitGridMinimum(g, 900, 300);
        g->setMaximumHeight(g->minimumHeight()); // four rows: no empty area below them
    }
}

void frmCalcLineSet::SetCaptions()
{
    for (int g = 0; g < 2; ++g)
        Frame1[size_t(g)]->setTitle(Common::GetLangText(kFrameTexts[g]));
}

void frmCalcLineSet::SetupGrids()
{
    using Common::GetLangText;
    const frmScrollTime* f = Window();
    const TrendWindowData* d = f ? &TrendData(WindowNo) : nullptr;
    const int ch = d ? std::clamp<int>(d->ChannelCount, 0, 372) : 0;
    // The "no channel" entry takes index 0, so that a list index equals the channel number: index
    // 3 is channel 3.
    QStringList channels{GetLangText(kNoChannelText)};
    for (int c = 1; c <= ch; ++c)
        channels << d->ChannelTable[c].Tag.left(16).trimmed();
    const QString channelItems = channels.join(QLatin1Char('\t'));
    const QString patterns = QStringList{GetLangText(40), GetLangText(41), GetLangText(67)}.join(QLatin1Char('\t'));
    // Text numbers indexed by column, and below by row; the leading zeros only pad the unused
    // positions.
    static const int headers[7] = {0, 127, 71, 72, 73, 74, 75};
    static const int labels[5] = {0, 0, 28, 39, 42};
    for (int g = 0; g < 2; ++g) {
        platform::GridView* v = vaSpread1[size_t(g)];
        platform::GridModel* m = v->grid();
        m->SetMaxCols(6);
        m->SetMaxRows(4);
        m->SetAllLocked(false);
        for (int c = 1; c <= 6; ++c)
            m->SetText(c, 0, GetLangText(headers[c]));
        m->SetListCell(1, 1, channelItems);
        const int setting = d ? d->CalcLineSetting[size_t(g + 1)] : 0;
        // CalcLineSetting counts groups from 1, hence g + 1. A channel outside the list, such as 9
        // in a window with 8 channels, falls back to entry 0.
        m->SetListIndex(1, 1, setting >= 0 && setting <= ch ? setting : 0);
        for (int r = 2; r <= 4; ++r) {
            // Column 1 holds the channel list in row 1 and locked captions in rows 2 to 4.
            m->SetText(1, r, GetLangText(labels[r]));
            m->SetLocked(1, r, true);
        }
        for (int c = 2; c <= 6; ++c) {
            // Each statistic column reads downwards: drawn or not, colour, pattern, width. The
            // check box keeps its state as the text "0" or "1", which GroupSettings compares.
            m->SetCellType(c, 1, platform::CellType::CheckBox);
            m->SetText(c, 1, QStringLiteral("0"));
            m->SetColorCell(c, 2, Qt::black);
            m->SetListCell(c, 3, patterns);
            m->SetIntegerCell(c, 4, 0, 20);
        }
        v->SetColHidden(0, true);
        for (int c = 1; c <= 6; ++c)
            v->SetColWidth(c, 10);
        // The band stays in the grid while the Y axes show percent; only its column is hidden.
        v->SetColHidden(kBandColumn, d && d->YAxisMode == -1);
        v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        v->SetBlockSelection(false);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::AllEditTriggers);
        // The channel and line-style choosers look and open like combo boxes: one click shows
        // the list.
        v->SetListButtons(true);
    }
}

void frmCalcLineSet::SaveLineStyles()
{
    // Called from the load only and not on a Preview, so the snapshot keeps the state at opening
    // however often the lines are drawn.
    if (frmScrollTime* f = Window())
        LineStyleSnapshot = etc::TakeCalcLineSnapshot(TrendData(WindowNo), f->TrendChart());
}

void frmCalcLineSet::FillGrids()
{
    for (int g = 0; g < 2; ++g) {
        platform::GridModel* m = vaSpread1[size_t(g)]->grid();
        for (int c = 2; c <= 6; ++c) {
            // The band's column shows the style of its upper line, as snapshotIndex leaves out the
            // lower one.
            const chart::LineStyle& s = LineStyleSnapshot.Lines[size_t(snapshotIndex(g, c))].Style;
            // A line counts as drawn when its pattern is anything but LineNone.
            m->SetText(c, 1, s.pattern != chart::LineNone ? QStringLiteral("1") : QStringLiteral("0"));
            m->SetBackColor(c, 2, s.color);
            m->SetListIndex(c, 3, seriesstyle::PatternToListIndex(s.pattern));
            m->SetNumber(c, 4, std::clamp(s.width, 0, 20));
        }
    }
    // Must follow the filling above, which sets the checks from the snapshot: a group without a
    // channel would otherwise keep checks it cannot use.
    for (int g = 0; g < 2; ++g)
        ChannelListRule(g, vaSpread1[size_t(g)]->grid()->ListIndex(1, 1));
}

// ---- events -------------------------------------------------------------------------------

void frmCalcLineSet::ChannelListRule(int grid, int entry)
{
    // A negative index means no list entry is selected; the checks then stay as they are.
    if (entry < 0)
        return;
    platform::GridModel* m = vaSpread1[size_t(grid)]->grid();
    for (int c = 2; c <= 6; ++c) {
        // Without a channel no line can be drawn: the checks are cleared and locked.
        if (entry == 0)
            m->SetText(c, 1, QStringLiteral("0"));
        // Picking a channel again unlocks the boxes but does not bring back checks cleared
        // earlier.
        m->SetLocked(c, 1, entry == 0);
    }
}

void frmCalcLineSet::vaSpread1_ListPicked(int grid, int col, int row, int index)
{
    // The pattern lists in row 3 raise the same signal, so only the channel cell may trigger the
    // rule.
    if (col == 1 && row == 1)
        ChannelListRule(grid, index);
}

void frmCalcLineSet::vaSpread1_Change(int grid, int col, int row)
{
    platform::GridModel* m = vaSpread1[size_t(grid)]->grid();
    if (row < 1 || col < 1)
        return;
    if (m->text(col, row).isEmpty()) {
        // An emptied cell is refilled at once, so an apply always finds a value.
        const platform::EditKind kind = m->EditKindAt(col, row);
        // A list falls back to its first entry, a width to its maximum, so clearing a width gives
        // 20.
        if (kind == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
        else if (kind == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMax(col, row));
    }
    m->SetForeColor(col, row, kChangedText);
}

void frmCalcLineSet::vaSpread1_Click(int grid, int col, int row)
{
    // Colours sit in row 2 from column 2 on; column 1 of that row is the caption.
    if (row != 2 || col < 2)
        return;
    platform::GridModel* m = vaSpread1[size_t(grid)]->grid();
    // The choice is kept as the cell's background, where GetCellColor finds it. Cancelling the
    // colour dialog changes nothing.
    if (const auto c = platform::runColorDialog(this, m->BackColor(col, row)))
        m->SetBackColor(col, row, *c);
}

QColor frmCalcLineSet::GetCellColor(int grid, int col) const { return vaSpread1[size_t(grid)]->grid()->BackColor(col, 2); }

int frmCalcLineSet::ListIndexToPattern(int entry) { return seriesstyle::ListIndexToPattern(entry); }

// ---- apply and restore ----------------------------------------------------------------------

etc::CalcLineGroupSettings frmCalcLineSet::GroupSettings(int grid) const
{
    const platform::GridModel& m = *vaSpread1[size_t(grid)]->grid();
    etc::CalcLineGroupSettings g;
    // A list without a selection reports a negative index, which becomes 0, no channel.
    g.Channel = std::max(0, m.ListIndex(1, 1));
    // Statistic s sits in column s + 1, so the band, statistic 4, is read from column 5 even while
    // that column is hidden. Lines is filled from index 1; index 0 is left untouched.
    for (int s = 1; s <= kStatColumns; ++s) {
        const int c = s + 1;
        etc::CalcLineSettings& l = g.Lines[size_t(s)];
        // The check travels apart from the pattern, so an unchecked line still hands over its
        // colour, pattern and width.
        l.Shown = m.text(c, 1).trimmed() == QLatin1String("1");
        l.Style.color = GetCellColor(grid, c);
        l.Style.pattern = ListIndexToPattern(m.ListIndex(c, 3));
        l.Style.width = cellInt(m, c, 4);
    }
    return g;
}

void frmCalcLineSet::DrawCalcLines()
{
    if (frmScrollTime* f = Window())
        etc::DrawCalcLines(TrendData(WindowNo), f->TrendChart(), GroupSettings(0), GroupSettings(1));
}

void frmCalcLineSet::ApplyDialog()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    TrendWindowData& d = TrendData(WindowNo);
    chart::ChartBatch batch(f->TrendChart()); // the span copy and the lines in one repaint
    // The cursor positions are handed over as copies: they stay records of the whole file.
    etc::CopySpanSeries(d, f->TrendChart(), d.MarkerPos[1], d.MarkerPos[2]);
    // Runs after the span copy, because the span group needs the copied series in place. Swapping
    // the two would draw that group from the previous span.
    DrawCalcLines();
}

void frmCalcLineSet::RestoreDialog()
{
    // Returns to the state at opening, not to the Preview before. If the window no longer exists,
    // there is nothing to put back.
    if (frmScrollTime* f = Window())
        etc::RestoreCalcLineSnapshot(TrendData(WindowNo), f->TrendChart(), LineStyleSnapshot);
}
