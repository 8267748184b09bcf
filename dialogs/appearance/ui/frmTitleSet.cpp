/*
 * Edits the five titles of one chart in a trend window. The load step copies the chart's titles
 * into TitleState and fills the widgets from that copy. After that the widgets hold the edits
 * themselves: fonts sit in the text boxes and colours in the cell backgrounds of the two grids.
 * ApplyTitles carries the widgets over to the chart, and RestoreDialog puts the copy back. The
 * window is looked up anew for each use, because it can close while the dialog is open.
 */
#include "dialogs/appearance/ui/frmTitleSet.h"

#include "dialogs/appearance/ui/sheetlook.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

using chart::AxisId;
using namespace titles;

namespace {
constexpr int kHelpContext = 2020;
constexpr int kCaptionText = 118;
const QColor kChangedText(0, 0, 255);

// A stored size of zero or less becomes 8 points, as QFont refuses point sizes that are not above
// zero.
QFont fontOfTitle(const SavedTitle& t)
{
    QFont f(t.fontName);
    f.setPointSizeF(t.fontSize > 0 ? t.fontSize : 8);
    f.setBold(t.bold);
    f.setItalic(t.italic);
    return f;
}

// Expects a font sized in points, since Qt reports a point size of -1 for one sized in pixels.
// Attributes beyond these four do not reach the chart.
chart::ChartFont chartFontOf(const QFont& f)
{
    return chart::ChartFont{f.family(), f.pointSizeF(), f.bold(), f.italic()};
}

// These three titles share one font; Command1_Click uses this to spread a choice among them.
bool isAxisTitle(int i) { return i == TitleX || i == TitleY || i == TitleY2; }
} // namespace

frmTitleSet::frmTitleSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmTitleSet"));
    // Anything but 1 opens the trend chart, so ChartIndex leaves here as 0 or 1 and can index
    // Chart2D1.
    ChartIndex = G.ChartIndex == 1 ? 1 : 0;

    for (int i = 0; i < 5; ++i) {
        Text1[size_t(i)] = new QLineEdit(this);
        Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[size_t(i)]->setMinimumWidth(220);
        Command1[size_t(i)] = new QPushButton(QStringLiteral("A"), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setFixedWidth(28);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // Adding the returned row to a group's layout also moves its two widgets from the dialog into
    // that group box, so disabling the group disables them too.
    auto titleRow = [this](int i) {
        auto* row = new QHBoxLayout;
        row->addWidget(Text1[size_t(i)], 1);
        row->addWidget(Command1[size_t(i)]);
        return row;
    };
    for (int k = 0; k < 2; ++k) {
        Frame3[size_t(k)] = new QGroupBox(this);
        Label1[size_t(k)] = new QLabel(Frame3[size_t(k)]);
        Combo1[size_t(k)] = new QComboBox(Frame3[size_t(k)]);
    }
    for (QLabel*& l : Label2)
        l = new QLabel(Frame3[1]);
    {
        auto* l = new QVBoxLayout(Frame3[0]);
        l->addLayout(titleRow(TitleX));
        auto* rot = new QHBoxLayout;
        rot->addWidget(Label1[0]);
        rot->addWidget(Combo1[0], 1);
        l->addLayout(rot);
        l->addStretch();
    }
    {
        auto* l = new QVBoxLayout(Frame3[1]);
        l->addWidget(Label2[1]);
        l->addLayout(titleRow(TitleY));
        l->addWidget(Label2[0]);
        l->addLayout(titleRow(TitleY2));
        auto* rot = new QHBoxLayout;
        rot->addWidget(Label1[1]);
        rot->addWidget(Combo1[1], 1);
        l->addLayout(rot);
    }
    for (int k = 0; k < 2; ++k) {
        Frame1[size_t(k)] = new QGroupBox(this);
        vaSpread1[size_t(k)] = new platform::GridView(Frame1[size_t(k)]);
        vaSpread1[size_t(k)]->setObjectName(QStringLiteral("vaSpread1_%1").arg(k));
        auto* l = new QVBoxLayout(Frame1[size_t(k)]);
        l->addLayout(titleRow(k == 0 ? TitleHeader : TitleFooter));
        l->addWidget(vaSpread1[size_t(k)]);
        l->addStretch();
        // The captured k tells the shared handlers which grid spoke: 0 is the header, 1 the
        // footer.
        connect(vaSpread1[size_t(k)], &platform::GridView::Change, this,
                [this, k](int c, int r) { vaSpread1_Change(k, c, r); });
        connect(vaSpread1[size_t(k)], &platform::GridView::Click, this,
                [this, k](int c, int r) { vaSpread1_Click(k, c, r); });
    }

    auto* top = new QGridLayout;
    top->addWidget(Frame1[0], 0, 0);
    top->addWidget(Frame1[1], 0, 1);
    top->addWidget(Frame3[0], 1, 0);
    top->addWidget(Frame3[1], 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addStretch();
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(buttons);

    // Must stay last: loading writes into the widgets built above. The object is already a
    // frmTitleSet here, so virtual calls from the frame reach this class's overrides.
    Form_Load();
}

// Called here and not left to the base destructor, because by then TitleState and this class's
// overrides would be gone.
frmTitleSet::~frmTitleSet() { Form_Unload(); }

// Gives null once the trend window is gone. Chart() turns that into an exception, while
// RestoreDialog simply returns.
frmScrollTime* frmTitleSet::Window() const { return ScrollTM::ExistingTrendWindow(GroupNo); }

chart::Chart2D& frmTitleSet::Chart() const
{
    frmScrollTime* f = Window();
    if (!f || !f->Chart2D1[size_t(ChartIndex)])
        throw std::runtime_error("the trend window of the dialog is gone");
    return f->Chart2D1[size_t(ChartIndex)]->chart();
}

// ---- load ---------------------------------------------------------------------------------

void frmTitleSet::LoadDialog()
{
    // The lists and grid cells have to exist before ShowTitleState selects items in them, and
    // TitleState has to be filled before it is shown.
    SetTitleCaptions();
    PreviewApplied = 0;
    SetupBorderGrids();
    TitleState = SaveTitleState(Chart());
    ShowTitleState();
}

void frmTitleSet::SetTitleCaptions()
{
    using Common::GetLangText;
    Frame3[0]->setTitle(GetLangText(31));
    Frame3[1]->setTitle(GetLangText(32));
    Frame1[0]->setTitle(GetLangText(137));
    Frame1[1]->setTitle(GetLangText(138));
    for (int k = 0; k < 2; ++k) {
        Label1[size_t(k)]->setText(GetLangText(119));
        // Cleared first so that a second fill does not double the items. Their order matters: item
        // 0 stands for rotation code 1 and item 1 for code 2.
        Combo1[size_t(k)]->clear();
        Combo1[size_t(k)]->addItems({GetLangText(120), GetLangText(121)});
    }
    for (QPushButton* b : Command1)
        b->setToolTip(GetLangText(191));
}

// Column 0 holds the captions and column 1 the values: border type, border width from 0 to 20,
// background, foreground. ShowTitleState, ApplyTitles and the click handler address the cells by
// these fixed rows, so a moved row must be changed there too.
void frmTitleSet::SetupBorderGrids()
{
    for (int k = 0; k < 2; ++k) {
        platform::GridView* g = vaSpread1[size_t(k)];
        platform::GridModel* m = g->grid();
        sheetlook::shapeSheet(g, 4, 11, 11);
        static const int labels[4] = {201, 42, 131, 132};
        for (int r = 1; r <= 4; ++r)
            m->SetText(0, r, Common::GetLangText(labels[r - 1]));
        m->SetListCell(1, 1, sheetlook::items({22, 133, 134}));
        m->SetIntegerCell(1, 2, 0, 20);
        // White and black only stand in until ShowTitleState puts the title's own colours there.
        m->SetColorCell(1, 3, QColor(Qt::white));
        m->SetColorCell(1, 4, QColor(Qt::black));
        sheetlook::fitSheet(g);
    }
}

// Fills the widgets from TitleState, then asks the chart which of them make sense. Controls are
// switched off here but not on again, so it relies on the enabled state they were built with.
void frmTitleSet::ShowTitleState()
{
    using Common::GetLangText;
    for (int i = 0; i < 5; ++i) {
        const SavedTitle& t = TitleState[size_t(i)];
        Text1[size_t(i)]->setText(t.text);
        Text1[size_t(i)]->setFont(fontOfTitle(t));
    }
    // A code the list does not know (0 automatic, or another) shows no item.
    Combo1[0]->setCurrentIndex(TitleState[TitleX].rotation == 1 || TitleState[TitleX].rotation == 2
                                   ? TitleState[TitleX].rotation - 1
                                   : -1);
    // This one list serves both the Y and the Y2 title, and the Y title's code is the one it
    // shows.
    Combo1[1]->setCurrentIndex(TitleState[TitleY].rotation == 1 || TitleState[TitleY].rotation == 2
                                   ? TitleState[TitleY].rotation - 1
                                   : -1);
    for (int k = 0; k < 2; ++k) {
        const SavedTitle& t = TitleState[size_t(k == 0 ? TitleHeader : TitleFooter)];
        platform::GridModel* m = vaSpread1[size_t(k)]->grid();
        m->SetListIndex(1, 1, BorderTypeToIndex(t.borderType));
        // Kept inside the cell's own range, so a stored width of 25 shows as 20.
        m->SetNumber(1, 2, std::clamp<int>(t.borderWidth, 0, 20));
        m->SetBackColor(1, 3, t.background);
        m->SetBackColor(1, 4, t.foreground);
    }
    const chart::Chart2D& c = Chart();
    if (c.chartType() == chart::Polar) {
        // The circle has no X or Y title to edit; the names keep the plain orientation's.
        Label2[1]->setText(GetLangText(216));
        Label2[0]->setText(GetLangText(215));
        for (int k = 0; k < 2; ++k) {
            // A disabled group box disables its children, so the Y2 box and the font buttons go
            // with it.
            Frame3[size_t(k)]->setEnabled(false);
            Label1[size_t(k)]->setEnabled(false);
            Combo1[size_t(k)]->setEnabled(false);
        }
        Text1[TitleX]->setEnabled(false);
        Text1[TitleY]->setEnabled(false);
        return;
    }
    // One rotation list stays usable: the left one on a swapped chart, the right one otherwise. A
    // disabled list still takes part in the apply, where it yields the code it was loaded with.
    if (c.isSwapped()) {
        Label2[1]->setText(GetLangText(214));
        Label2[0]->setText(GetLangText(213));
        Label1[1]->setEnabled(false);
        Combo1[1]->setEnabled(false);
    } else {
        Label2[1]->setText(GetLangText(216));
        Label2[0]->setText(GetLangText(215));
        Label1[0]->setEnabled(false);
        Combo1[0]->setEnabled(false);
    }
}

// ---- events -------------------------------------------------------------------------------

void frmTitleSet::Command1_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    const std::optional<QFont> chosen = platform::runFontDialog(this, Text1[size_t(index)]->font());
    activateWindow();
    if (!chosen)
        return;
    // One font for the three axis titles; the header and the footer have their own.
    for (int i = 0; i < 5; ++i) {
        // The button of the Y title passes its font to X, Y and Y2; the header's button changes
        // the header alone.
        if (i != index && !(isAxisTitle(index) && isAxisTitle(i)))
            continue;
        // Starts from the box's own font, so attributes other than these four keep their values.
        QFont f = Text1[size_t(i)]->font();
        f.setFamily(chosen->family());
        f.setPointSizeF(chosen->pointSizeF());
        f.setItalic(chosen->italic());
        f.setBold(chosen->bold());
        Text1[size_t(i)]->setFont(f);
    }
}

void frmTitleSet::vaSpread1_Change(int index, int col, int row)
{
    platform::GridView* g = vaSpread1[size_t(index)];
    platform::GridModel* m = g->grid();
    g->SetActiveCell(col, row);
    // An emptied border type goes to the first item, and an emptied width to the cell's maximum,
    // which is 20. Colour cells match neither kind and stay as they are.
    if (m->text(col, row).isEmpty()) {
        // An emptied cell is refilled at once, so the apply always finds a value.
        if (m->EditKindAt(col, row) == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
        else if (m->EditKindAt(col, row) == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMax(col, row));
    }
    m->SetForeColor(col, row, kChangedText);
}

void frmTitleSet::vaSpread1_Click(int index, int col, int row)
{
    // Column 0 holds captions, and only rows 3 and 4 are colours; clicks elsewhere open no dialog.
    if (col <= 0 || (row != 3 && row != 4))
        return;
    platform::GridView* g = vaSpread1[size_t(index)];
    g->SetActiveCell(col, row);
    if (const auto c = platform::runColorDialog(this, g->grid()->BackColor(col, row)))
        g->grid()->SetBackColor(col, row, *c);
}

// ---- apply and restore ----------------------------------------------------------------------

int16_t frmTitleSet::RotationOf(int list) const
{
    const int i = Combo1[size_t(list)]->currentIndex();
    // Reverses the step in ShowTitleState: code 2 selected item 1, and item 1 gives 2 again.
    if (i >= 0)
        return int16_t(i + 1);
    // No item: the list had none for the title's code, which stays as it was.
    return TitleState[size_t(list == 0 ? TitleX : TitleY)].rotation;
}

void frmTitleSet::ApplyTitles()
{
    chart::Chart2D& c = Chart();
    // A named object, so it lasts until the function returns and all the writes below fall within
    // the batch.
    chart::ChartBatch batch(c);
    const struct {
        int index;
        AxisId axis;
        int list;
    } axes[3] = {{TitleX, AxisId::X, 0}, {TitleY, AxisId::Y, 1}, {TitleY2, AxisId::Y2, 1}};
    for (const auto& a : axes) {
        chart::ChartAxis& ax = c.axis(a.axis);
        ax.setTitle(Text1[size_t(a.index)]->text());
        ax.setTitleFont(chartFontOf(Text1[size_t(a.index)]->font()));
        ax.setTitleRotation(RotationOf(a.list));
    }
    for (int k = 0; k < 2; ++k) {
        const int i = k == 0 ? TitleHeader : TitleFooter;
        chart::ChartTitle& h = k == 0 ? c.header() : c.footer();
        const platform::GridModel* m = vaSpread1[size_t(k)]->grid();
        // There is no separate switch for showing: a header or footer without text is hidden.
        h.setShown(!Text1[size_t(i)]->text().isEmpty());
        h.setText(Text1[size_t(i)]->text());
        h.setFont(chartFontOf(Text1[size_t(i)]->font()));
        h.setBorderType(BorderTypeOfItem(m->ListIndex(1, 1)));
        double width = 0;
        // A cell without a number gives width 0. Otherwise 3.6 becomes 4, and the clamp comes
        // before the cast because converting a double outside the range of int is undefined.
        h.setBorderWidth(m->Number(1, 2, width) ? int(std::clamp(std::nearbyint(width), -32768.0, 32767.0)) : 0);
        h.setBackground(m->BackColor(1, 3));
        h.setForeground(m->BackColor(1, 4));
    }
}

void frmTitleSet::ApplyDialog()
{
    ApplyTitles();
    // The batch in ApplyTitles has ended by now, so the window is laid out with the new titles in
    // place. Flags like this one use -1 for true.
    if (PreviewApplied == -1)
        if (frmScrollTime* f = Window())
            f->Form_Resize();
}

void frmTitleSet::RestoreDialog()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    // TitleState is filled at load and not by an apply, so after several previews this still
    // returns to the titles the dialog opened with.
    RestoreTitles(Chart(), TitleState);
    f->Form_Resize();
}
