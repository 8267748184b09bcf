/*
 * Lets the user set the marks of points in alarm in a grid with one row per channel and three
 * columns per alarm level. Loading fixes the level and channel counts, takes an undo copy of the
 * window's style table and switch, then shapes the grid and fills it. Edits stay in the cells
 * until StoreGrid writes them to the window's live data, after which Redraw refreshes the marks.
 * Cancelling after a Preview goes back through the undo copy and a second redraw. While a redraw
 * runs, redraw_ makes OK and colour clicks do nothing and holds back a close.
 */
#include "dialogs/series/ui/frmAlmPointSet.h"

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

#include <QFontMetrics>
#include <algorithm>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int kCaptionText = 228;
constexpr int kHelpContext = 2012;
constexpr int kProgressHost = 1;
constexpr int kShowText = 127;
// Text colour given to a size cell once it has been edited.
const QColor kChangedText(0, 0, 255);
// The dialog OpenInstance() returns; null when none is registered.
frmAlmPointSet* openInstance = nullptr;
} // namespace

frmAlmPointSet* frmAlmPointSet::OpenInstance() { return openInstance; }

frmAlmPointSet::frmAlmPointSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmAlmPointSet"));
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    Frame6 = new MarkProgressFrame(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addStretch();
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Check1);
    root->addWidget(vaSpread1, 1);
    root->addWidget(Frame6);
    root->addLayout(buttons);
    // OK has its own rule here: after a Preview it stores nothing more.
    disconnect(Command2[0], nullptr, this, nullptr);
    // Has to follow the disconnect above, which cuts all connections from this button to the
    // dialog and would take this one with them.
    connect(Command2[0], &QPushButton::clicked, this, [this] { Command2_OK(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { vaSpread1_Click(c, r); });
    // Registered before Form_Load, so OpenInstance() already finds this dialog while it loads.
    openInstance = this;
    Form_Load();
}

frmAlmPointSet::~frmAlmPointSet()
{
    // Run here while the object is still a frmAlmPointSet, so virtual calls made during the unload
    // still reach this class's overrides.
    Form_Unload();
    // A dialog created later has replaced the pointer; destroying the older one must not clear
    // that entry.
    if (openInstance == this)
        openInstance = nullptr;
}

// Looked up by number at each use instead of being kept as a pointer, so callers test for null
// each time.
frmScrollTime* frmAlmPointSet::Window() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

// ---- load ---------------------------------------------------------------------------------

void frmAlmPointSet::LoadDialog()
{
    // Comes first because Window() looks up this number.
    WindowNo = GroupNo;
    // A count of 0 or less means four levels, and larger counts are cut to four: 2 gives 2, 0
    // gives 4, 9 gives 4.
    levels_ = std::clamp(G.AlarmLevelCount > 0 ? int(G.AlarmLevelCount) : 4, 1, 4);
    channels_ = Window() ? std::clamp<int>(TrendData(WindowNo).ChannelCount, 0, chartsetup::kPens) : 0;
    SetCaptions();
    const TrendWindowData* d = Window() ? &TrendData(WindowNo) : nullptr;
    // Taken before anything can be stored, so it holds the table and the switch as they were at
    // opening.
    if (d)
        AlarmPointUndoCopy = seriesstyle::SaveUndoCopy(d->ChartSetup.AlarmPointStyle, d->ShowAlarmPoints, levels_,
                                                       channels_);
    SetupGrid();
    FillGrid();
    Frame6->hide();
    // The switch is stored as -1 for on and 0 for off. setChecked does not emit clicked, so
    // Check1_Click is called by hand next to bring the grid's enabled state in line.
    Check1->setChecked(d && d->ShowAlarmPoints == -1);
    Check1_Click();
    vaSpread1->SetGrayAreaColor(Background());
    FitGridMinimum(vaSpread1, 1300, 560);
}

void frmAlmPointSet::SetCaptions()
{
    Check1->setText(Common::GetLangText(kShowText));
    Frame6->SetCaption();
}

void frmAlmPointSet::SetupGrid()
{
    using Common::GetLangText;
    platform::GridModel* m = vaSpread1->grid();
    // Level L owns columns 3L-2 (symbol), 3L-1 (colour) and 3L (size); level 2, for example, has
    // columns 4, 5 and 6. Row 0 holds the headers and column 0 the channel tags.
    m->SetMaxCols(3 * levels_);
    m->SetMaxRows(channels_);
    m->SetAllLocked(false);
    // Ten entries: text 22 at index 0, then texts 151 to 159 at 1 to 9. FillGrid and StoreGrid
    // convert symbols by list position, so reordering the entries would change which symbol a
    // choice stores.
    QStringList shapes{GetLangText(22)};
    for (int t = 151; t <= 159; ++t)
        shapes << GetLangText(t);
    const QString shapeItems = shapes.join(QLatin1Char('\t'));
    const TrendWindowData* d = Window() ? &TrendData(WindowNo) : nullptr;
    for (int L = 1; L <= levels_; ++L) {
        const QString head = GetLangText(229) + QString::number(L) + QStringLiteral("\r\n");
        m->SetText(3 * L - 2, 0, head + GetLangText(201));
        m->SetText(3 * L - 1, 0, head + GetLangText(28));
        m->SetText(3 * L, 0, head + GetLangText(149));
    }
    // Each column as wide as its header, before the cells are filled.
    // The style columns hold their longest style name beside the list's button as well.
    const QFontMetrics fm(vaSpread1->font());
    int widest = 0;
    for (const QString& s : shapes)
        widest = std::max(widest, fm.horizontalAdvance(s));
    // Converts pixels to average character widths. With a widest name of 90, a font height of 16
    // and an average width of 6, this is 114 / 6 = 19.
    const double styleUnits = double(widest + fm.height() + 8) / std::max(1, fm.averageCharWidth());
    // The remainder 1 picks the symbol columns 1, 4, 7 and 10; the others pass no extra width.
    for (int c = 1; c <= 3 * levels_; ++c)
        vaSpread1->FitColumnWidth(c, c % 3 == 1 ? styleUnits : 0.0);
    vaSpread1->SetColWidth(0, 20);
    // d may be null here, but channels_ is then 0 and the loop does not run.
    for (int r = 1; r <= channels_; ++r) {
        m->SetText(0, r, d->ChannelTable[std::clamp(r, 1, 372)].Tag.trimmed());
        for (int L = 1; L <= levels_; ++L) {
            m->SetListCell(3 * L - 2, r, shapeItems);
            // Red stands only until FillGrid sets the stored colour.
            m->SetColorCell(3 * L - 1, r, Qt::red);
            m->SetIntegerCell(3 * L, r, 0, 20);
            for (int c = 3 * L - 2; c <= 3 * L; ++c)
                m->SetBorder(c, r, platform::BorderOutline, Qt::black);
        }
    }
    vaSpread1->SetBlockSelection(false);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void frmAlmPointSet::FillGrid()
{
    platform::GridModel* m = vaSpread1->grid();
    const TrendWindowData* d = Window() ? &TrendData(WindowNo) : nullptr;
    if (!d)
        return;
    const chartsetup::AlarmPointStyleTable& t = d->ChartSetup.AlarmPointStyle;
    for (int c = 1; c <= channels_; ++c)
        for (int L = 1; L <= levels_; ++L) {
            // The table is addressed as level, channel, while the grid calls take column, row; the
            // channel is the row.
            const chartsetup::AlarmPointStyleEntry& e = t.at(L, c);
            m->SetListIndex(3 * L - 2, c, seriesstyle::AlarmShapeToListIndex(e.Symbol));
            m->SetBackColor(3 * L - 1, c, ColorOfCode(e.Color));
            // Fits the size to the cell's range. A stored 35 shows as 20, and storing the grid
            // then writes 20 back.
            m->SetNumber(3 * L, c, std::clamp<int>(e.Size, 0, 20));
        }
    vaSpread1->FitRowHeights();
}

// ---- events -------------------------------------------------------------------------------

void frmAlmPointSet::Check1_Click()
{
    Check1->setText(Common::GetLangText(kShowText));
    // Switching the marks off only disables the grid; StoreGrid still writes its cells.
    vaSpread1->setEnabled(Check1->isChecked());
}

void frmAlmPointSet::vaSpread1_Change(int col, int row)
{
    platform::GridModel* m = vaSpread1->grid();
    if (row < 1 || col < 1)
        return;
    const platform::EditKind kind = m->EditKindAt(col, row);
    // An emptied cell gets a value again at once: a list goes to its first entry, a size to its
    // maximum. Clearing a size therefore gives 20, not 0.
    if (m->text(col, row).isEmpty()) {
        if (kind == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
        else if (kind == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMax(col, row));
    }
    if (kind == platform::EditKind::Integer)
        m->SetForeColor(col, row, kChangedText);
}

void frmAlmPointSet::vaSpread1_Click(int col, int row)
{
    // Only the colour columns react, those with remainder 2: 2, 5, 8 and 11 at four levels. Clicks
    // during a redraw are ignored.
    if (redraw_.busy || row < 1 || col < 1 || col % 3 != 2 || col > 3 * levels_)
        return;
    platform::GridModel* m = vaSpread1->grid();
    // The cell's background is the colour value itself, which StoreGrid reads back. A cancelled
    // colour dialog leaves it as it was.
    if (const auto c = platform::runColorDialog(this, m->BackColor(col, row)))
        m->SetBackColor(col, row, *c);
}

// ---- store, redraw, restore -----------------------------------------------------------------

void frmAlmPointSet::StoreGrid()
{
    if (!Window())
        return;
    TrendWindowData& d = TrendData(WindowNo);
    const platform::GridModel& m = *vaSpread1->grid();
    chartsetup::AlarmPointStyleTable& t = d.ChartSetup.AlarmPointStyle;
    for (int c = 1; c <= channels_; ++c)
        for (int L = 1; L <= levels_; ++L) {
            chartsetup::AlarmPointStyleEntry& e = t.at(L, c);
            e.Symbol = int16_t(seriesstyle::AlarmListIndexToShape(m.ListIndex(3 * L - 2, c)));
            e.Color = ColorCode(m.BackColor(3 * L - 1, c));
            double v = 0;
            // A cell without a number stores size 0. The clamp comes before the rounding, so the
            // result fits 16 bits.
            e.Size = m.Number(3 * L, c, v) ? int16_t(std::lround(std::clamp(v, -32768.0, 32767.0))) : int16_t(0);
        }
    d.ShowAlarmPoints = Check1->isChecked() ? -1 : 0;
}

void frmAlmPointSet::Redraw()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    // Guard and batch last until the function returns, so both cover the refresh. They end in
    // reverse order, the chart batch first and the guard after it.
    MarkRedrawGuard guard(*this, redraw_, {Command2[0], Command2[1], Command2[2], Command3, vaSpread1, Check1});
    chart::ChartBatch batch(f->TrendChart());
    etc::RefreshAlarmMarks(WindowNo, kProgressHost);
}

void frmAlmPointSet::ApplyDialog()
{
    // Storing comes first: the refresh is given only the window number, so the new styles must
    // already be in the window's data.
    StoreGrid();
    Redraw();
}

void frmAlmPointSet::Command2_OK()
{
    // A second OK during a running redraw would otherwise store and redraw again inside the first.
    if (redraw_.busy)
        return;
    // After a Preview the tables keep what it stored; edits made since are dropped.
    if (PreviewApplied == 0)
        ApplyDialog();
    if (Unloaded())
        return; // a close kept while the marks were redrawn has ended the dialog as a cancel
    // Cleared before accept() so that no Preview counts as pending when the dialog closes.
    PreviewApplied = 0;
    accept();
}

void frmAlmPointSet::RestoreDialog()
{
    if (!Window())
        return;
    TrendWindowData& d = TrendData(WindowNo);
    // Puts back the table and the switch together; the redraw after it is needed because the chart
    // still shows the previewed marks.
    seriesstyle::RestoreUndoCopy(AlarmPointUndoCopy, d.ChartSetup.AlarmPointStyle, d.ShowAlarmPoints);
    Redraw();
}

void frmAlmPointSet::reject()
{
    // A close while the marks are redrawn is carried out once they are.
    if (redraw_.HoldClose())
        return;
    ChartDialogFrame::reject();
}
