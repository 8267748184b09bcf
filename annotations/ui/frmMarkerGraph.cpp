/*
 * Runs the dialog that sets up the bar panel of a trend window. Loading copies the window's
 * settings into SavedBarSettings, fills an eight-row grid from that copy, the window's record and
 * its bar chart, and then places the controls, whose positions depend on the grid's row heights.
 * Edits stay within the dialog: list choices hide rows, swap pictures and change its width.
 * Applying carries the grid and the side buttons over to the record and the bar chart; restoring
 * writes the copy back. Both look the window up by WindowNo and do nothing without it.
 */
#include "annotations/ui/frmMarkerGraph.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/uikit.h"
#include "common/ui/wrappedlabel.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

namespace {
constexpr int kCaptionText = 262;
constexpr int kHelpContext = 2009;
// Rows in order: panel shown or not, content, bar direction, overlap, width, then the header, cell
// and area colours of the readout. The handlers and ApplyBarSettings use these row numbers
// literally, so a row that moves must move there too.
constexpr int kRows = 8;
const QColor kChangedText(0, 0, 255);

// The dialog's own 32 x 32 pictures: 0 a trend chart, 1 vertical bars, 2 horizontal bars,
// 3 a table.
QPixmap picture(int kind)
{
    // The shapes are laid out for exactly 32 pixels. The vertical bars share a foot (14 + 15, 6 +
    // 23 and 18 + 11 all give 29), the horizontal ones start together at x = 3.
    QPixmap pm(32, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 31, 31);
    switch (kind) {
    case 0:
        p.setPen(QPen(QColor(0, 0, 200), 2));
        p.drawPolyline(QPolygon({QPoint(3, 24), QPoint(9, 14), QPoint(15, 19), QPoint(21, 8), QPoint(28, 12)}));
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawPolyline(QPolygon({QPoint(3, 28), QPoint(10, 22), QPoint(17, 26), QPoint(28, 20)}));
        break;
    case 1:
        p.fillRect(5, 14, 6, 15, QColor(0, 0, 200));
        p.fillRect(13, 6, 6, 23, QColor(200, 0, 0));
        p.fillRect(21, 18, 6, 11, QColor(0, 0, 200));
        break;
    case 2:
        p.fillRect(3, 5, 15, 6, QColor(0, 0, 200));
        p.fillRect(3, 13, 23, 6, QColor(200, 0, 0));
        p.fillRect(3, 21, 11, 6, QColor(0, 0, 200));
        break;
    default:
        p.fillRect(1, 1, 30, 7, QColor(200, 200, 200));
        // Lines at y = 8, 16 and 24 make four rows, the first of them the grey header.
        for (int y = 8; y < 32; y += 8)
            p.drawLine(0, y, 31, y);
        p.drawLine(11, 0, 11, 31);
        p.drawLine(21, 0, 21, 31);
        break;
    }
    return pm;
}

// Reads a cell as a whole number, or gives the fallback when the cell holds none. The clamp comes
// before the rounding so that the result fits 16 bits: 40000 becomes 32767. Halves round away from
// zero, 12.5 to 13 and -12.5 to -13.
int cellInt(const platform::GridModel& m, int col, int row, int fallback)
{
    double v = 0;
    return m.Number(col, row, v) ? int(std::lround(std::clamp(v, -32768.0, 32767.0))) : fallback;
}

// Positions of the option buttons and the pictures beside them (index 1 top, 2 right,
// 3 bottom, 4 left), in twips.
constexpr QPoint kOptionAt[5] = {{}, {6480, 720}, {7080, 1200}, {6480, 1800}, {5880, 1200}};
// Entry 0 is a filler in both tables: the index is the side number itself, the same value that
// BarPanelPosition holds, where 0 means no panel.
constexpr QPoint kImageAt[5] = {{}, {6840, 360}, {7400, 1140}, {6840, 1860}, {5340, 1140}};
} // namespace

frmMarkerGraph::frmMarkerGraph(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmMarkerGraph"));
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::VLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Label1 = new uikit::WrappedLabel(this);
    Image1 = new QLabel(this);
    Image1->setPixmap(picture(0).scaled(uikit::tw(720), uikit::tw(720)));
    for (int i = 1; i <= 4; ++i) {
        Option1[size_t(i)] = new QRadioButton(this);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Managed here: "none selected" is a state of its own.
        Option1[size_t(i)]->setAutoExclusive(false);
        // Connected to clicked, which setChecked does not emit, so SelectOption can set the
        // buttons without coming back here.
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Image2[size_t(i)] = new QLabel(this);
        Image2[size_t(i)]->setPixmap(picture(1));
        Image3[size_t(i)] = new QLabel(this);
        Image3[size_t(i)]->setPixmap(picture(2));
        Image4[size_t(i)] = new QLabel(this);
        Image4[size_t(i)]->setPixmap(picture(3));
    }
    connect(vaSpread1, &platform::GridView::ListPicked, this, [this](int c, int r, int i) { OnListChoice(c, r, i); });
    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { OnCellChange(c, r); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { OnCellClick(c, r); });
    // Last, because loading works on the widgets created above. In this constructor's body virtual
    // calls already reach this class's overrides, which they would not do from the base
    // constructor.
    Form_Load();
}

frmMarkerGraph::~frmMarkerGraph() { Form_Unload(); }

// Looked up at each use instead of keeping a pointer, so every caller must be ready for null.
frmScrollTime* frmMarkerGraph::Window() const { return ScrollTM::ExistingTrendWindow(WindowNo); }

// ---- load ---------------------------------------------------------------------------------

void frmMarkerGraph::LoadDialog()
{
    // Kept for the dialog's lifetime, so that apply and restore address the window it was loaded
    // from. The order below matters: the grid takes its content and colours from the saved copy,
    // and PlaceControls needs the finished rows and the width that the first row's choice has set.
    WindowNo = GroupNo;
    SetDialogWidth(kWideTwips);
    SetCaptions();
    SaveBarSettings();
    BuildSettingsGrid();
    PlaceControls();
    vaSpread1->SetGrayAreaColor(Background());
    for (int i = 1; i <= 4; ++i)
        uikit::SetBackground(Option1[size_t(i)], uikit::kPaleYellow);
}

void frmMarkerGraph::SetCaptions() { Label1->setText(Common::GetLangText(34)); }

// Takes the copy that RestoreBarSettings writes back. It is taken at load only, so a restore after
// several applies still returns to the state at opening. Without a window the copy keeps its
// defaults, and the grid shows those.
void frmMarkerGraph::SaveBarSettings()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    const TrendWindowData& d = TrendData(WindowNo);
    const chart::Chart2D& bars = f->BarChart();
    barpanel::SavedBarSettings& s = SavedBarSettings;
    s.ChartType = int16_t(bars.chartType());
    s.AxesSwapped = bars.isSwapped() ? -1 : 0;
    s.BarOverlap = int16_t(bars.barOverlap());
    s.BarWidth = int16_t(bars.barWidth());
    s.Position = d.BarPanelPosition;
    // isHidden asks for the scroll bar's own state; isVisible would also be false whenever the
    // window around it is not showing. Flags are stored as -1 for true and 0 for false.
    s.HScrollVisible = f->BarGrpHscroll->isHidden() ? 0 : -1;
    s.VScrollVisible = f->BarGrpVscroll->isHidden() ? 0 : -1;
    s.Kind = d.BarPanelKind;
    s.HeaderColor = d.ReadoutHeaderColor;
    s.AreaColor = d.ReadoutAreaColor;
    // The colour the readout really shows takes precedence; the recorded code serves only when the
    // cell has no colour of its own.
    const QColor cell = f->vaSpread2->grid()->BackColor(1, 1);
    s.CellColor = cell.isValid() ? ColorCode(cell) : d.ReadoutCellColor;
    // A panel in place with its readout grid showing counts as kind 1, whatever the record says.
    if (s.Position != 0 && !f->vaSpread2->isHidden())
        s.Kind = 1;
}

// Fills each list row and then calls OnListChoice by hand, so that the hidden rows, pictures,
// buttons and width match the loaded values. Without a window it falls back to no panel, overlap 0
// and width 80.
void frmMarkerGraph::BuildSettingsGrid()
{
    using Common::GetLangText;
    frmScrollTime* f = Window();
    platform::GridModel* m = vaSpread1->grid();
    m->SetMaxCols(1);
    m->SetMaxRows(kRows);
    m->SetAllLocked(false);
    QFont font = m->DefaultFont();
    font.setPointSizeF(11);
    m->SetDefaultFont(font);
    static const int captions[kRows] = {173, 57, 60, 63, 42, 136, 281, 131};
    for (int r = 1; r <= kRows; ++r) {
        m->SetText(0, r, GetLangText(captions[r - 1]));
        m->SetCellFont(0, r, font);
        m->SetCellFont(1, r, font);
    }
    const TrendWindowData* d = f ? &TrendData(WindowNo) : nullptr;
    const chart::Chart2D* bars = f ? &f->BarChart() : nullptr;
    const int16_t position = d ? d->BarPanelPosition : 0;

    m->SetListCell(1, 1, GetLangText(127) + u'\t' + GetLangText(128));
    // Item 0 shows the panel, item 1 leaves it out.
    m->SetListIndex(1, 1, position == 0 ? 1 : 0);
    OnListChoice(1, 1, m->ListIndex(1, 1));

    m->SetListCell(1, 2, GetLangText(58) + u'\t' + GetLangText(59) + u'\t' + GetLangText(200));
    m->SetListIndex(1, 2, barpanel::ContentItem(SavedBarSettings.Kind, bars ? bars->chartType() : 2));
    OnListChoice(1, 2, m->ListIndex(1, 2));

    m->SetListCell(1, 3, GetLangText(62) + u'\t' + GetLangText(61));
    m->SetListIndex(1, 3, bars && bars->isSwapped() ? 1 : 0);
    // The row 2 call above may already have asked for the row 3 pictures, but before this list was
    // filled; this call settles them.
    OnListChoice(1, 3, m->ListIndex(1, 3));

    // The limits count twice: OnCellChange puts the upper one into a number cell that was emptied.
    m->SetIntegerCell(1, 4, -100, 100);
    m->SetNumber(1, 4, bars ? bars->barOverlap() : 0);
    m->SetIntegerCell(1, 5, 1, 100);
    m->SetNumber(1, 5, bars ? bars->barWidth() : 80);

    // In the three colour rows the cell's background is the value itself: OnCellClick changes it
    // and ApplyBarSettings reads it.
    m->SetColorCell(1, 6, ColorOfCode(SavedBarSettings.HeaderColor));
    m->SetColorCell(1, 7, ColorOfCode(SavedBarSettings.CellColor));
    m->SetColorCell(1, 8, ColorOfCode(SavedBarSettings.AreaColor));

    vaSpread1->SetColWidth(0, 15);
    vaSpread1->SetColWidth(1, 15);
    vaSpread1->horizontalHeader()->setVisible(false);
    vaSpread1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vaSpread1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vaSpread1->SetBlockSelection(false);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    vaSpread1->FitRowHeights();

    // Must follow the row 1 call, which checks side 4 when no button is checked yet. For position
    // 2 the buttons thus go from 4 to 2.
    if (position > 0 && position <= 4)
        SelectOption(position);
}

void frmMarkerGraph::PlaceControls()
{
    using uikit::tw;
    // The grid as large as its rows (all eight, so showing rows never resizes the dialog).
    int gridH = 2 * vaSpread1->frameWidth();
    // A hidden row reports height 0, so the default row height stands in for it. The view counts
    // rows from 0, the grid model from 1.
    for (int r = 1; r <= kRows; ++r)
        gridH += std::max(vaSpread1->rowHeight(r - 1), vaSpread1->verticalHeader()->defaultSectionSize());
    const int gridW = 2 * vaSpread1->frameWidth() + vaSpread1->verticalHeader()->sizeHint().width()
                      + vaSpread1->columnWidth(0);
    const int gridLeft = tw(240), gridTop = tw(360);
    // The width limit keeps the grid left of the dividing line: 240 + 4680 = 4920 twips, and the
    // line stands at 5040.
    vaSpread1->setGeometry(gridLeft, gridTop, std::min(gridW, tw(4680)), gridH);
    const int buttonsTop = gridTop + gridH + tw(240);
    Command2[0]->setGeometry(tw(120), buttonsTop, tw(1215), tw(495));
    Command2[1]->setGeometry(tw(1440), buttonsTop, tw(1335), tw(495));
    Command2[2]->setGeometry(tw(2880), buttonsTop, tw(1335), tw(495));
    Command3->setGeometry(tw(4320), buttonsTop, tw(550), tw(550));
    // Measured from Command3, the tallest of the four buttons at 550 twips, plus a margin of 240.
    const int height = buttonsTop + tw(550) + tw(240);
    Line1->setGeometry(tw(5040), 0, 2, height);
    Label1->setGeometry(tw(5160), tw(360), tw(975), tw(615));
    Image1->setGeometry(tw(6240), tw(1080), tw(720), tw(720));
    for (int i = 1; i <= 4; ++i) {
        Option1[size_t(i)]->setGeometry(tw(kOptionAt[i].x()), tw(kOptionAt[i].y()), tw(255) + 4, tw(375));
        // The three pictures of a side lie on the same spot, so OnListChoice has to keep just one
        // kind visible.
        for (QLabel* img : {Image2[size_t(i)], Image3[size_t(i)], Image4[size_t(i)]})
            img->setGeometry(tw(kImageAt[i].x()), tw(kImageAt[i].y()), 32, 32);
    }
    setFixedSize(tw(DialogWidthTwips), height);
}

void frmMarkerGraph::SetDialogWidth(int twips)
{
    // Until the dialog has a fixed size its minimum height is 0; then the width is only noted, and
    // PlaceControls applies it with the height. Later calls resize at once and keep the height.
    DialogWidthTwips = twips;
    if (height() > 0 && minimumHeight() > 0)
        setFixedSize(uikit::tw(twips), height());
}

// ---- events -------------------------------------------------------------------------------

void frmMarkerGraph::OnListChoice(int col, int row, int index)
{
    // An index of -1 means that nothing is chosen, and the dialog stays as it is.
    if (index == -1 || col != 1)
        return;
    platform::GridModel* m = vaSpread1->grid();
    platform::GridView::RedrawGuard redraw(*vaSpread1);
    auto showImages = [](std::array<QLabel*, 5>& images, bool on) {
        for (int i = 1; i <= 4; ++i)
            images[size_t(i)]->setVisible(on);
    };
    switch (row) {
    case 1:
        if (index == 0) {
            for (int i = 1; i <= 4; ++i)
                Option1[size_t(i)]->setEnabled(true);
            // A shown panel needs a side. One checked earlier is kept, since switching the panel
            // off only disables the buttons.
            if (SelectedOption() == 0)
                SelectOption(4);
            SetDialogWidth(kWideTwips);
        } else {
            for (int i = 1; i <= 4; ++i)
                Option1[size_t(i)]->setEnabled(false);
            SetDialogWidth(kNarrowTwips);
        }
        break;
    case 2:
        // Item 2 is the readout table, which has colours but no bars: rows 3 to 5 give way to rows
        // 6 to 8. The other items do the reverse.
        if (index == 2) {
            for (int r = 3; r <= 5; ++r)
                vaSpread1->SetRowHidden(r, true);
            for (int r = 6; r <= 8; ++r)
                vaSpread1->SetRowHidden(r, false);
            showImages(Image2, false);
            showImages(Image3, false);
            showImages(Image4, true);
        } else {
            for (int r = 3; r <= 5; ++r)
                vaSpread1->SetRowHidden(r, false);
            for (int r = 6; r <= 8; ++r)
                vaSpread1->SetRowHidden(r, true);
            // Brings back the bar pictures for the direction in row 3. That branch reads row 2
            // from the grid, so the grid must already hold the new choice.
            OnListChoice(1, 3, m->ListIndex(1, 3));
            showImages(Image4, false);
        }
        break;
    case 3:
        if (m->ListIndex(1, 2) == 2) {
            showImages(Image2, false);
            showImages(Image3, false);
            showImages(Image4, true);
        } else {
            showImages(Image2, index == 0);
            showImages(Image3, index != 0);
        }
        break;
    default:
        break;
    }
}

void frmMarkerGraph::OnCellChange(int col, int row)
{
    if (col != 1 || row < 1)
        return;
    platform::GridModel* m = vaSpread1->grid();
    // An emptied cell never stays empty: a number takes its maximum, 100 for both overlap and
    // width, and a list its first item, with that item's effects carried out here.
    if (m->text(col, row).isEmpty()) {
        const platform::EditKind kind = m->EditKindAt(col, row);
        if (kind == platform::EditKind::Integer || kind == platform::EditKind::Real) {
            m->SetNumber(col, row, m->NumberMax(col, row));
        } else if (kind == platform::EditKind::List) {
            m->SetListIndex(col, row, 0);
            OnListChoice(col, row, 0);
        }
    }
    m->SetForeColor(col, row, kChangedText);
}

void frmMarkerGraph::OnCellClick(int col, int row)
{
    if (col != 1 || row < 6 || row > 8)
        return;
    platform::GridModel* m = vaSpread1->grid();
    // A colour dialog closed without a choice returns nothing, and the cell keeps its colour.
    if (const auto c = platform::runColorDialog(this, m->BackColor(col, row)))
        m->SetBackColor(col, row, *c);
}

// With automatic exclusion off, a click on the checked button would uncheck it; setting all four
// again keeps it checked.
void frmMarkerGraph::Option1_Click(int index) { SelectOption(index); }

void frmMarkerGraph::SelectOption(int index)
{
    for (int i = 1; i <= 4; ++i)
        Option1[size_t(i)]->setChecked(i == index);
}

int frmMarkerGraph::SelectedOption() const
{
    for (int i = 1; i <= 4; ++i)
        if (Option1[size_t(i)]->isChecked())
            return i;
    return 0;
}

// ---- apply and restore ----------------------------------------------------------------------

void frmMarkerGraph::ApplyDialog() { ApplyBarSettings(); }
void frmMarkerGraph::RestoreDialog() { RestoreBarSettings(); }

void frmMarkerGraph::ApplyBarSettings()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    TrendWindowData& d = TrendData(WindowNo);
    const platform::GridModel& m = *vaSpread1->grid();
    chart::Chart2D& bars = f->BarChart();
    {
        chart::ChartBatch trendBatch(f->TrendChart());
        chart::ChartBatch barBatch(bars);
        platform::GridView::RedrawGuard redraw(*f->vaSpread2);
        // Turning the panel off ignores the side buttons. If it is on but no side is checked, the
        // position stays as it was.
        if (m.ListIndex(1, 1) == 1)
            d.BarPanelPosition = 0;
        else if (const int o = SelectedOption(); o > 0)
            d.BarPanelPosition = int16_t(o);
        const barpanel::ContentChoice choice = barpanel::ChoiceOfItem(m.ListIndex(1, 2), bars.chartType());
        d.BarPanelKind = choice.Kind;
        bars.setChartType(choice.ChartType);
        // The option is only ever switched off here; other choices leave it alone.
        if (choice.ValueAxisOff)
            bars.axis(chart::AxisId::Y).setPercent(false);
        const bool swapped = m.ListIndex(1, 3) == 1;
        bars.setSwapped(swapped);
        // The bar chart scrolls through the channels only from 7 of them.
        if (d.ChannelCount > 6) {
            // Swapped axes use the vertical scroll bar, otherwise the horizontal one. With 6
            // channels or fewer neither is touched.
            f->BarGrpVscroll->setVisible(swapped);
            f->BarGrpHscroll->setVisible(!swapped);
        }
        bars.setBarOverlap(cellInt(m, 1, 4, 100));
        bars.setBarWidth(cellInt(m, 1, 5, 100));
        // Written even while the colour rows are hidden; the cells then still hold the colours
        // from loading or from an earlier pick.
        d.ReadoutHeaderColor = ColorCode(m.BackColor(1, 6));
        d.ReadoutCellColor = ColorCode(m.BackColor(1, 7));
        d.ReadoutAreaColor = ColorCode(m.BackColor(1, 8));
        // Painting and layout come last, after the record and the chart hold the new values, and
        // still inside the block, so the batches and the redraw guard end only after them.
        f->PaintReadoutGrid();
        f->Form_Resize();
    }
}

void frmMarkerGraph::RestoreBarSettings()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    TrendWindowData& d = TrendData(WindowNo);
    const barpanel::SavedBarSettings& s = SavedBarSettings;
    chart::Chart2D& bars = f->BarChart();
    chart::ChartBatch barBatch(bars);
    platform::GridView::RedrawGuard redraw(*f->vaSpread2);
    bars.setChartType(s.ChartType);
    bars.setSwapped(s.AxesSwapped != 0);
    bars.setBarOverlap(s.BarOverlap);
    bars.setBarWidth(s.BarWidth);
    d.BarPanelPosition = s.Position;
    d.BarPanelKind = s.Kind;
    // The scroll bars get their saved visibility directly, not by the channel count as in
    // ApplyBarSettings, and before the window is laid out again.
    f->BarGrpHscroll->setVisible(s.HScrollVisible != 0);
    f->BarGrpVscroll->setVisible(s.VScrollVisible != 0);
    d.ReadoutHeaderColor = s.HeaderColor;
    d.ReadoutAreaColor = s.AreaColor;
    d.ReadoutCellColor = s.CellColor;
    f->PaintReadoutGrid();
    f->Form_Resize();
}
