/*
 * Edits a chart's background image, its colours and its grid lines through two kinds of sheets,
 * and keeps every edit in the widgets until ApplyDialog runs. LoadDialog fills the sheets from the
 * chart and the window's data, then takes the snapshot that RestoreDialog writes back. The sheets'
 * row numbers are the contract between filling, event handling and applying, so a row that moves
 * must move in all three. Part of the state lives in TrendData rather than in the chart, namely
 * XGridVisible and YAxisColor.
 */
#include "dialogs/appearance/ui/frmBackStyle.h"

#include "dialogs/appearance/ui/sheetlook.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/ui/multiscalepanel.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

using chart::AxisId;

namespace {
constexpr int kHelpContext = 2022;
constexpr int kCaptionText = 271;
const QColor kChangedText(0, 0, 255);
using sheetlook::fitSheet;
using sheetlook::items;
using sheetlook::shapeSheet;

} // namespace

frmBackStyle::frmBackStyle(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmBackStyle"));
    // Must be set before Form_Load at the end, because filling the sheets reads the chart with
    // this index.
    ChartIndex = G.ChartIndex == 1 ? 1 : 0;

    Frame4 = new QGroupBox(this);
    sprColor = new platform::GridView(Frame4);
    sprColor->setObjectName(QStringLiteral("sprColor"));
    (new QVBoxLayout(Frame4))->addWidget(sprColor);

    Frame2 = new QGroupBox(this);
    Option1[1] = new QRadioButton(Frame2);
    Option1[0] = new QRadioButton(Frame2);
    Command1 = new QPushButton(QStringLiteral("..."), Frame2);
    Command1->setObjectName(QStringLiteral("Command1"));
    Frame3 = new QGroupBox(Frame2);
    Combo1 = new QComboBox(Frame3);
    (new QVBoxLayout(Frame3))->addWidget(Combo1);
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(Option1[1]);
    imageRow->addWidget(Command1);
    auto* l2 = new QVBoxLayout(Frame2);
    l2->addLayout(imageRow);
    l2->addWidget(Option1[0]);
    l2->addWidget(Frame3);

    Frame1 = new QGroupBox(this);
    auto* l1 = new QHBoxLayout(Frame1);
    for (int i = 0; i < 2; ++i) {
        Frame5[size_t(i)] = new QGroupBox(Frame1);
        Check1[size_t(i)] = new QCheckBox(Frame5[size_t(i)]);
        vaSpread1[size_t(i)] = new platform::GridView(Frame5[size_t(i)]);
        vaSpread1[size_t(i)]->setObjectName(QStringLiteral("vaSpread1_%1").arg(i));
        auto* l5 = new QVBoxLayout(Frame5[size_t(i)]);
        l5->addWidget(Check1[size_t(i)]);
        l5->addWidget(vaSpread1[size_t(i)]);
        l5->addStretch();
        l1->addWidget(Frame5[size_t(i)]);
    }

    auto* top = new QGridLayout;
    top->addWidget(Frame4, 0, 0, 2, 1);
    top->addWidget(Frame2, 0, 1);
    top->addWidget(Frame1, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    // Command3 and Command2 are not created here; they come from the base class and are only
    // placed in this layout.
    buttons->addWidget(Command3);
    buttons->addStretch();
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(buttons);

    connect(sprColor, &platform::GridView::Click, this, [this](int c, int r) { sprColor_Click(c, r); });
    for (int i = 0; i < 2; ++i) {
        connect(vaSpread1[size_t(i)], &platform::GridView::Change, this,
                [this, i](int c, int r) { vaSpread1_Change(i, c, r); });
        connect(vaSpread1[size_t(i)], &platform::GridView::Click, this,
                [this, i](int c, int r) { vaSpread1_Click(i, c, r); });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });

    // Runs last, when all widgets exist, and from this class's own constructor, so that virtual
    // calls reach the overrides below.
    Form_Load();
}

// Called here rather than left to the base destructor, where the overrides of this class could no
// longer be reached.
frmBackStyle::~frmBackStyle() { Form_Unload(); }

frmScrollTime* frmBackStyle::Window() const { return ScrollTM::ExistingTrendWindow(GroupNo); }

// Throws instead of returning null, so callers use the reference without a test. Code that has to
// tolerate a closed trend window must ask Window() first, as RestoreDialog does.
chart::Chart2D& frmBackStyle::Chart() const
{
    frmScrollTime* f = Window();
    if (!f || !f->Chart2D1[size_t(ChartIndex)])
        throw std::runtime_error("the trend window of the dialog is gone");
    return f->Chart2D1[size_t(ChartIndex)]->chart();
}

// ---- load ---------------------------------------------------------------------------------

void frmBackStyle::LoadDialog()
{
    SetCaptions();
    FillColorSheet();
    // Setup gives the cells their types and lists before Fill selects items and numbers in them.
    for (int i = 0; i < 2; ++i) {
        SetupGridLineSheet(i);
        FillGridLineSheet(i);
    }
    ReadBackImage();
    PreviewApplied = 0;
    const TrendWindowData& d = TrendData(GroupNo);
    // The state to return to on RestoreDialog. Loading only reads the chart, so the snapshot still
    // holds the settings from before the dialog's edits.
    SavedBackStyle = backstyle::SaveBackStyle(Chart(), d.XGridVisible, d.YAxisColor);
}

void frmBackStyle::SetCaptions()
{
    using Common::GetLangText;
    Frame4->setTitle(GetLangText(28));
    Frame2->setTitle(GetLangText(33));
    Frame3->setTitle(GetLangText(34));
    Option1[0]->setText(GetLangText(49));
    Option1[1]->setText(GetLangText(48));
    Frame1->setTitle(GetLangText(38));
    Frame5[0]->setTitle(GetLangText(31));
    Frame5[1]->setTitle(GetLangText(32));
    Combo1->clear();
    Combo1->addItems({GetLangText(35), GetLangText(36), GetLangText(37)});
    Combo1->setCurrentIndex(0);
    Check1[0]->setText(GetLangText(188));
    Check1[1]->setText(GetLangText(111));
}

void frmBackStyle::FillColorSheet()
{
    platform::GridModel* m = sprColor->grid();
    shapeSheet(sprColor, 6, 14, 6);
    const chart::Chart2D& c = Chart();
    const TrendWindowData& d = TrendData(GroupNo);
    const bool multi = d.MultiScaleTable.ScaleType == 2;
    // Rows 4 and 5 share text 32; the loop adds " (2)" to row 5 to tell the second scale axis from
    // the first.
    static const int labels[6] = {29, 30, 31, 32, 32, 494};
    // The order here fixes the row numbers that ApplyDialog reads back. With ScaleType 2 the scale
    // colour comes from the window's data, because ApplyDialog then paints the Y axis line in the
    // chart area's colour and the chart no longer holds the chosen one.
    const QColor colours[6] = {c.plotBackground(),
                               c.chartAreaBackground(),
                               c.axis(AxisId::X).lineColor(),
                               multi ? ColorOfCode(d.YAxisColor) : c.axis(AxisId::Y).lineColor(),
                               c.axis(AxisId::Y2).lineColor(),
                               c.controlBackground()};
    for (int r = 1; r <= 6; ++r) {
        QString label = Common::GetLangText(labels[r - 1]);
        if (r == 5)
            label += QStringLiteral(" (2)");
        m->SetText(0, r, label);
        m->SetColorCell(1, r, colours[r - 1]);
    }
    // A hidden row still keeps the colour read above, so ApplyDialog can write row 5 back
    // unchanged on the trend chart.
    sprColor->SetRowHidden(5, ChartIndex == 1 || d.YAxisMode == 0);
    fitSheet(sprColor);
}

void frmBackStyle::SetupGridLineSheet(int i)
{
    platform::GridView* g = vaSpread1[size_t(i)];
    platform::GridModel* m = g->grid();
    shapeSheet(g, 5, 11, 10);
    static const int labels[5] = {39, 28, 42, 43, 44};
    for (int r = 1; r <= 5; ++r)
        m->SetText(0, r, Common::GetLangText(labels[r - 1]));
    m->SetListCell(1, 1, items({22, 40, 41, 67}));
    m->SetListIndex(1, 1, 0);
    // The colour cell takes no typing; vaSpread1_Click changes it through the colour dialog.
    m->SetLocked(1, 2, true);
    m->SetIntegerCell(1, 3, 0, 10);
    const chart::Chart2D& c = Chart();
    const chart::ChartAxis& a = c.axis(i == 0 ? AxisId::X : AxisId::Y);
    // The two check boxes have different sources. ApplyGridLines always turns the X axis's
    // gridDefault off, so the X state has to come from XGridVisible, while the Y state is the
    // axis's own gridDefault.
    if (i == 0)
        Check1[0]->setChecked(TrendData(GroupNo).XGridVisible == -1);
    else
        Check1[1]->setChecked(a.gridDefault());
    // The limit is derived from the axis maximum. It is also the value vaSpread1_Change puts in
    // when the cell is emptied.
    m->SetIntegerCell(1, 4, 0, backstyle::SheetSpacing(a.max(), a.max()));
    m->SetListCell(1, 5, items({97, 98}));
    // Item 0 means the grid is shown and item 1 that it is not; GetGridLineSwitch relies on this
    // order.
    m->SetListIndex(1, 5, 0);
}

void frmBackStyle::FillGridLineSheet(int i)
{
    platform::GridView* g = vaSpread1[size_t(i)];
    platform::GridModel* m = g->grid();
    const chart::ChartAxis& a = Chart().axis(i == 0 ? AxisId::X : AxisId::Y);
    m->SetListIndex(1, 1, backstyle::PatternItem(a.gridLine().pattern));
    // Called directly to set the locks of the rows below, which depend on the pattern just
    // selected.
    vaSpread1_Change(i, 1, 1);
    m->SetBackColor(1, 2, a.gridLine().color);
    // The cell accepts 0 to 10, so an axis with a width of 12 shows as 10, and applying the dialog
    // then writes 10.
    m->SetNumber(1, 3, std::clamp(a.gridLine().width, 0, 10));
    m->SetNumber(1, 4, backstyle::SheetSpacing(a.gridSpacing(), a.max()));
    // A default grid counts as shown even if gridShown is false.
    m->SetListIndex(1, 5, a.gridShown() || a.gridDefault() ? 0 : 1);
    fitSheet(g);
}

void frmBackStyle::ReadBackImage()
{
    const chart::BackgroundImage img = Chart().backgroundImage();
    int option = 0;
    // A path whose file no longer exists is treated as no image, so applying the dialog then
    // clears the path in the chart.
    if (!img.path.isEmpty() && MainSUB::IsFileExist(img.path) == -1) {
        BackImageFile = img.path;
        option = 1;
        // A layout without a list entry gives a negative item; the box then keeps the first entry
        // set by SetCaptions.
        if (const int item = backstyle::LayoutItem(img.layout); item >= 0)
            Combo1->setCurrentIndex(item);
    } else {
        BackImageFile.clear();
    }
    Option1[size_t(option)]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand. BackImageFile must be
    // set by now, or option 1 would open the file dialog during loading.
    Option1_Click(option);
}

// ---- events -------------------------------------------------------------------------------

void frmBackStyle::Option1_Click(int index)
{
    // Choosing the image option without a file asks for one first. If the user cancels, the choice
    // falls back to option 0 and the file button and layout stay disabled; they are enabled only
    // with option 1 and a path.
    bool enabled = false;
    if (index == 1) {
        if (BackImageFile.isEmpty())
            Command1_Click();
        if (BackImageFile.isEmpty())
            Option1[0]->setChecked(true);
        else
            enabled = true;
    }
    Command1->setEnabled(enabled);
    Frame3->setEnabled(enabled);
    Combo1->setEnabled(enabled);
}

void frmBackStyle::Command1_Click()
{
    platform::FileDialogRequest r;
    r.kind = platform::FileDialogRequest::Kind::Open;
    r.caption = Common::GetLangText(99);
    r.folder = BackImageFile;
    // Our chart also reads the common picture formats; WMF files have no reader and show none.
    r.filter = QStringLiteral("(*.BMP *.bmp);;(*.WMF *.wmf);;(*.png *.jpg *.jpeg *.gif)");
    const QStringList chosen = platform::runFileDialog(this, r);
    // Cancelling empties the path, which Option1_Click uses to detect that no file was chosen.
    BackImageFile = chosen.isEmpty() ? QString() : chosen.first();
}

QColor frmBackStyle::GetColorCell(int row) const { return sprColor->grid()->BackColor(1, row); }

void frmBackStyle::sprColor_Click(int col, int row)
{
    // Clicks on the header row and label column are ignored.
    if (col < 1 || row < 1 || row > 6)
        return;
    if (const auto c = platform::runColorDialog(this, GetColorCell(row)))
        sprColor->grid()->SetBackColor(1, row, *c);
}

// Keeps a sheet consistent after each edit: it refills emptied cells, updates the locks, carries
// the shown switch to the other sheet and marks the cell as changed.
void frmBackStyle::vaSpread1_Change(int index, int col, int row)
{
    platform::GridView* g = vaSpread1[size_t(index)];
    platform::GridModel* m = g->grid();
    g->SetActiveCell(col, row);
    const platform::EditKind kind = m->EditKindAt(col, row);
    if (m->text(col, row).isEmpty()) {
        // An emptied cell is refilled at once, so the readers always find a value.
        if (kind == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
        else if (kind == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMax(col, row));
    }
    // Text that matches no list entry gives index -1; the first entry replaces it, so readers get
    // a valid item.
    if (kind == platform::EditKind::List && m->ListIndex(col, row) < 0)
        m->SetListIndex(col, row, 0);
    // Pattern item 0 locks all rows below it. With another item rows 3 to 5 open up, while row 2
    // stays locked because its colour is picked by a click.
    if (col == 1 && row == 1) {
        const bool lock = m->ListIndex(1, 1) == 0;
        for (int r = 2; r <= m->MaxRows(); ++r)
            m->SetLocked(1, r, lock || r == 2);
    }
    // Both axes share one shown switch: hiding the grid in one sheet also selects item 1 in the
    // other.
    if (col == 1 && row == 5)
        vaSpread1[size_t(1 - index)]->grid()->SetListIndex(1, 5, m->ListIndex(1, 5));
    g->SetActiveCell(col, row);
    // Cells filled while loading keep their normal colour; later edits turn blue.
    if (IsLoading == 0)
        m->SetForeColor(col, row, kChangedText);
}

void frmBackStyle::vaSpread1_Click(int index, int col, int row)
{
    if (col <= 0 || row != 2)
        return;
    platform::GridModel* m = vaSpread1[size_t(index)]->grid();
    // The lock guards against typing but not against this click handler, so pattern item 0 has to
    // be tested here too.
    if (m->ListIndex(1, 1) == 0)
        return;
    if (const auto c = platform::runColorDialog(this, m->BackColor(1, 2)))
        m->SetBackColor(1, 2, *c);
}

// Returns each row as a number: the pattern's code, the colour's code, or the width and spacing
// rounded to a whole number. A cell without a number gives 0. The clamp comes before the
// conversion so that the result fits 32 bits. Row 5 is read with GetGridLineSwitch instead.
int32_t frmBackStyle::GetGridLineValue(int i, int row) const
{
    const platform::GridModel* m = vaSpread1[size_t(i)]->grid();
    switch (row) {
    case 1: return backstyle::PatternCode(m->ListIndex(1, 1));
    case 2: return ColorCode(m->BackColor(1, 2));
    case 3:
    case 4: {
        double v = 0;
        return m->Number(1, row, v) ? int32_t(std::llround(std::clamp(v, -2147483648.0, 2147483647.0))) : 0;
    }
    default: return 0;
    }
}

int16_t frmBackStyle::GetGridLineSwitch(int i, int row) const
{
    return row == 5 && vaSpread1[size_t(i)]->grid()->ListIndex(1, 5) == 0 ? -1 : 0;
}

// ---- apply and restore ----------------------------------------------------------------------

void frmBackStyle::ApplyDialog()
{
    chart::Chart2D& c = Chart();
    // Chart() above throws when the trend window is gone, so the pointer from Window() is not null
    // here.
    frmScrollTime& f = *Window();
    TrendWindowData& d = TrendData(GroupNo);
    const int layout = backstyle::LayoutCode(Combo1->currentIndex());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, including an exception. The batch below is declared
    // later and so ends first, while the wait cursor still shows.
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    chart::ChartBatch batch(c);
    // Without an image only the path is cleared and the stored layout stays. If the image option
    // is on but no file is set, neither branch runs and the chart keeps its image.
    if (Option1[0]->isChecked()) {
        chart::BackgroundImage img = c.backgroundImage();
        img.path.clear();
        c.setBackgroundImage(img);
    } else if (!BackImageFile.isEmpty() && Option1[1]->isChecked()) {
        c.setBackgroundImage(chart::BackgroundImage{BackImageFile, layout, true});
    }
    c.setPlotBackground(GetColorCell(1));
    c.setChartAreaBackground(GetColorCell(2));
    const bool multi = d.MultiScaleTable.ScaleType == 2;
    // With ScaleType 2 the Y axis line takes the chart area's colour and so does not stand out;
    // the colour of row 4 goes to YAxisColor instead.
    if (multi)
        c.axis(AxisId::Y).setLineColor(GetColorCell(2));
    c.axis(AxisId::X).setLineColor(GetColorCell(3));
    // Must be stored before MultiScaleDisp, which redraws the scales with the window's colour.
    d.YAxisColor = ColorCode(GetColorCell(4));
    if (multi)
        ScrollTM::MultiScaleDisp(f, f.TrendChart().isSwapped() ? -1 : 0);
    else
        c.axis(AxisId::Y).setLineColor(GetColorCell(4));
    // The second scale axis is written for the trend chart only; for the bar chart row 5 is
    // hidden.
    if (ChartIndex == 0)
        c.axis(AxisId::Y2).setLineColor(GetColorCell(5));
    c.setControlBackground(GetColorCell(6));
    ApplyGridLines();
}

void frmBackStyle::ApplyGridLines()
{
    chart::Chart2D& c = Chart();
    TrendWindowData& d = TrendData(GroupNo);
    chart::ChartAxis& x = c.axis(AxisId::X);
    // Stored in the window's data because the next line switches the axis's own default grid off
    // in either case.
    d.XGridVisible = Check1[0]->isChecked() ? -1 : 0;
    x.setGridDefault(false);
    x.setGridLine(chart::LineStyle{GetGridLineValue(0, 1), ColorOfCode(GetGridLineValue(0, 2)), GetGridLineValue(0, 3)});
    // With the box checked the grid lines take the label spacing and the sheet's number is
    // ignored; with labels every 10 units the lines also stand 10 apart.
    if (Check1[0]->isChecked())
        x.setGridSpacing(x.labelSpacing());
    else
        x.setGridSpacing(GetGridLineValue(0, 4));
    x.setGridShown(GetGridLineSwitch(0, 5) == -1);

    chart::ChartAxis& y = c.axis(AxisId::Y);
    // A default Y grid leaves the line style, spacing and switch of its sheet unapplied, unlike
    // the X axis, where the style and switch apply either way.
    if (Check1[1]->isChecked()) {
        y.setGridDefault(true);
        return;
    }
    y.setGridDefault(false);
    y.setGridLine(chart::LineStyle{GetGridLineValue(1, 1), ColorOfCode(GetGridLineValue(1, 2)), GetGridLineValue(1, 3)});
    y.setGridSpacing(GetGridLineValue(1, 4));
    y.setGridShown(GetGridLineSwitch(1, 5) == -1);
}

void frmBackStyle::RestoreDialog()
{
    // Asks for the window first because Chart() would throw; with the window closed there is
    // nothing left to restore.
    frmScrollTime* f = Window();
    if (!f)
        return;
    TrendWindowData& d = TrendData(GroupNo);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } cursorBack;
    chart::Chart2D& c = Chart();
    chart::ChartBatch batch(c);
    backstyle::RestoreBackStyle(c, SavedBackStyle, d.XGridVisible, d.YAxisColor,
                                [](const QString& p) { return MainSUB::IsFileExist(p) == -1; });
    // The panel shows the scales in the window's colour again.
    if (d.MultiScaleTable.ScaleType == 2)
        ScrollTM::MultiScaleDisp(*f, f->TrendChart().isSwapped() ? -1 : 0);
}
