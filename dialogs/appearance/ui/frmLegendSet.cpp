/*
 * Edits the legend of a trend window's chart 0: visibility, place, direction, border, colours,
 * text and font. LoadDialog reads the chart into SavedLegend and fills the widgets from that copy,
 * so what is displayed and what RestoreDialog writes back come from the same snapshot. Edits stay
 * in the widgets, with Label4 as a live sample that also stores the chosen font, until ApplyDialog
 * copies them to the legend.
 */
#include "dialogs/appearance/ui/frmLegendSet.h"

#include "dialogs/appearance/ui/sheetlook.h"

#include "common/globals.h"
#include "common/language.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

using namespace titles;

namespace {
constexpr int kHelpContext = 2021;
constexpr int kCaptionText = 211;
const QColor kChangedText(0, 0, 255);
} // namespace

frmLegendSet::frmLegendSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmLegendSet"));
    Check1 = new QCheckBox(this);
    Frame1 = new QGroupBox(this);
    vaSpread1 = new platform::GridView(Frame1);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    (new QVBoxLayout(Frame1))->addWidget(vaSpread1);
    Frame2 = new QGroupBox(this);
    Text1 = new QLineEdit(Frame2);
    Command4 = new QPushButton(QStringLiteral("A"), Frame2);
    Command4->setObjectName(QStringLiteral("FontButton"));
    Command4->setFixedWidth(28);
    Label4 = new QLabel(Frame2);
    Label4->setMinimumHeight(34);
    Label4->setFrameShape(QFrame::Box);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(Text1, 1);
    textRow->addWidget(Command4);
    auto* l2 = new QVBoxLayout(Frame2);
    l2->addLayout(textRow);
    l2->addWidget(Label4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command3);
    buttons->addStretch();
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    auto* root = new QVBoxLayout(this);
    root->addWidget(Check1);
    root->addWidget(Frame1);
    root->addWidget(Frame2);
    root->addLayout(buttons);

    // toggled also fires when code changes the check state, unlike clicked, but not when the state
    // stays the same.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command4, &QPushButton::clicked, this, [this] { FontButton_Click(); });
    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { vaSpread1_Click(c, r); });

    // Runs after the widgets are built and connected, from this constructor, so that virtual calls
    // reach this class's overrides.
    Form_Load();
}

frmLegendSet::~frmLegendSet() { Form_Unload(); }

// Always takes chart 0 of the window and throws if it is gone, so RestoreDialog tests for the
// window before calling this.
chart::Chart2D& frmLegendSet::Chart() const
{
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(GroupNo);
    if (!f || !f->Chart2D1[0])
        throw std::runtime_error("the trend window of the dialog is gone");
    return f->Chart2D1[0]->chart();
}

QString frmLegendSet::CheckCaption() const
{
    QString s = Common::GetLangText(127);
    // The suffix is added for LangIndex 0 only; other languages show text 127 alone.
    if (LangIndex == 0)
        s += QStringLiteral("あり");
    return s;
}

// ---- load ---------------------------------------------------------------------------------

void frmLegendSet::LoadDialog()
{
    SetLegendCaptions();
    // Must come before ShowLegendSettings, which reads SavedLegend and not the chart.
    SavedLegend = ReadChartLegend(Chart());
    InitLegendGrid();
    ShowLegendSettings();
    PreviewApplied = 0;
}

void frmLegendSet::SetLegendCaptions()
{
    using Common::GetLangText;
    Frame2->setTitle(GetLangText(118));
    Frame1->setTitle(GetLangText(201));
    Command4->setToolTip(GetLangText(191));
}

void frmLegendSet::InitLegendGrid()
{
    using sheetlook::items;
    platform::GridModel* m = vaSpread1->grid();
    sheetlook::shapeSheet(vaSpread1, 5, 12, 12);
    static const int labels[5] = {212, 60, 136, 131, 132};
    for (int r = 1; r <= 5; ++r)
        m->SetText(0, r, Common::GetLangText(labels[r - 1]));
    // The item order of these lists matters, since loading and applying translate between item
    // numbers and legend values.
    m->SetListCell(1, 1, items({213, 214, 215, 216}));
    m->SetListCell(1, 2, items({62, 61}));
    m->SetListCell(1, 3, items({22, 133, 134}));
    m->SetColorCell(1, 4, QColor(Qt::white));
    m->SetColorCell(1, 5, QColor(Qt::black));
    sheetlook::fitSheet(vaSpread1);
}

void frmLegendSet::ShowLegendSettings()
{
    const titles::SavedLegend& s = SavedLegend;
    Check1->setChecked(s.IsShowing == -1);
    // Called by hand because a hidden legend leaves the new box unchecked, so toggled does not
    // fire and the caption and enabled states would not be set.
    Check1_Click();
    platform::GridModel* m = vaSpread1->grid();
    m->SetListIndex(1, 1, ItemOfAnchor(s.Anchor));
    // Orientation 2 is item 1 and other values show as item 0; ApplyDialog adds 1 to get back to 1
    // or 2.
    m->SetListIndex(1, 2, s.Orientation == 2 ? 1 : 0);
    m->SetListIndex(1, 3, BorderTypeToIndex(s.BorderType));
    // A system colour is shown as plain white here and as black for the text below. Applying the
    // dialog then writes these fixed colours to the legend.
    m->SetBackColor(1, 4, IsSystemColor(s.BackgroundColor) ? QColor(255, 255, 255) : s.BackgroundColor);
    const QColor text = IsSystemColor(s.ForegroundColor) ? QColor(0, 0, 0) : s.ForegroundColor;
    m->SetBackColor(1, 5, text);
    Text1->setText(s.Text);
    // An empty saved text does not change the empty box, so textChanged stays silent and the
    // sample needs this call to show its placeholder.
    Text1_Change();
    QFont f = Label4->font();
    f.setBold(s.FontBold == -1);
    // Qt requires a point size above 0, so a saved size of 0 or less becomes 8.
    f.setPointSizeF(s.FontSize > 0 ? s.FontSize : 8);
    f.setItalic(s.FontItalic == -1);
    f.setFamily(s.FontName);
    Label4->setFont(f);
    SetSampleColor(text);
}

// ---- events -------------------------------------------------------------------------------

void frmLegendSet::Check1_Click()
{
    // The check box itself stays outside the disabled frames, so the legend can be switched on
    // again.
    const bool on = Check1->isChecked();
    Frame1->setEnabled(on);
    Frame2->setEnabled(on);
    vaSpread1->setEnabled(on);
    Check1->setText(CheckCaption());
}

// Only the sample gets the placeholder; ApplyDialog passes on the text as typed, so a blank legend
// text stays blank.
void frmLegendSet::Text1_Change()
{
    // A legend without text shows what the chart draws in its place.
    Label4->setText(Text1->text().trimmed().isEmpty() ? QStringLiteral("No.1") : Text1->text());
}

void frmLegendSet::FontButton_Click()
{
    const std::optional<QFont> chosen = platform::runFontDialog(this, Label4->font());
    activateWindow();
    if (!chosen)
        return;
    // Copies just the four properties that ApplyDialog hands to the chart font, so an underline
    // picked in the dialog does not appear in the sample.
    QFont f = Label4->font();
    f.setFamily(chosen->family());
    f.setPointSizeF(chosen->pointSizeF());
    f.setItalic(chosen->italic());
    f.setBold(chosen->bold());
    Label4->setFont(f);
}

QColor frmLegendSet::SampleColor() const { return Label4->palette().color(QPalette::WindowText); }

// QLabel draws its text in the WindowText colour, so changing that palette entry recolours the
// sample.
void frmLegendSet::SetSampleColor(const QColor& c)
{
    QPalette p = Label4->palette();
    p.setColor(QPalette::WindowText, c);
    Label4->setPalette(p);
}

void frmLegendSet::vaSpread1_Click(int col, int row)
{
    // Rows 4 and 5 hold colours; the other rows are edited in the sheet itself.
    if (col < 1 || (row != 4 && row != 5))
        return;
    platform::GridModel* m = vaSpread1->grid();
    const auto c = platform::runColorDialog(this, m->BackColor(1, row));
    if (!c)
        return;
    m->SetBackColor(1, row, *c);
    // Only the text colour in row 5 reaches the sample; the background in row 4 shows in its cell
    // alone.
    if (row == 5)
        SetSampleColor(*c);
}

void frmLegendSet::vaSpread1_Change(int col, int row)
{
    platform::GridModel* m = vaSpread1->grid();
    // An entry that matches no list item has index -1 and is replaced by the first item.
    if (m->EditKindAt(col, row) == platform::EditKind::List && m->ListIndex(col, row) < 0)
        m->SetListIndex(col, row, 0);
    m->SetForeColor(col, row, kChangedText);
}

// ---- apply and restore ----------------------------------------------------------------------

void frmLegendSet::ApplyDialog()
{
    chart::Chart2D& c = Chart();
    chart::ChartLegend& lg = c.legend();
    if (!Check1->isChecked()) {
        // Hidden only: the rest of the legend stays for the next time it shows.
        lg.setShown(false);
        return;
    }
    lg.setShown(true);
    chart::ChartBatch batch(c);
    const platform::GridModel* m = vaSpread1->grid();
    lg.setAnchor(AnchorOfItem(m->ListIndex(1, 1)));
    // Items 0 and 1 become 1 and 2. With nothing selected, -1 is raised to 0 and gives 1.
    lg.setOrientation(std::max(m->ListIndex(1, 2), 0) + 1);
    const int border = m->ListIndex(1, 3);
    lg.setBorderType(BorderTypeOfItem(border));
    // Border item 1 gets width 2; items 0 and 2 get width 4.
    lg.setBorderWidth(border == 1 ? 2 : 4);
    lg.setBackground(m->BackColor(1, 4));
    lg.setForeground(m->BackColor(1, 5));
    lg.setText(Text1->text());
    // The sample's font is the only place where the chosen font is kept.
    const QFont f = Label4->font();
    lg.setFont(chart::ChartFont{f.family(), f.pointSizeF(), f.bold(), f.italic()});
    lg.setShown(true);
}

void frmLegendSet::RestoreDialog()
{
    // Chart() throws for a closed trend window, so this test turns a late restore into a silent
    // return.
    if (!ScrollTM::ExistingTrendWindow(GroupNo))
        return;
    titles::RestoreLegend(Chart(), SavedLegend);
}
