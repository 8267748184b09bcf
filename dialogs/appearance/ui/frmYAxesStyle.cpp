/*
 * Edits one scale axis of a chart through a seven-row sheet and, in percent display, a list
 * choosing the channels of the two scale axes. Loading takes a copy of the axis into SavedAxis and
 * fills the controls from that copy; applying reads the controls and writes them to the chart;
 * restoring writes the copy back. Between these steps the entries live in the widgets alone, so
 * typing does not touch the chart. OK and Preview go through ValidateAxisInput before the frame
 * class takes over. Chart and axis are looked up again on each use instead of being kept, so a
 * trend window that has gone is noticed.
 */
#include "dialogs/appearance/ui/frmYAxesStyle.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "platform/chart/chart2d.h"
#include "platform/chart/chartaxis.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/chartsetup_window.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/trendcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {
constexpr int kHelpContext = 2017;
constexpr int kCaptionText = 32;
constexpr int kFixedText = 113, kAutomaticText = 111;
// These values choose between the two layouts and are not used as pixel sizes; the real size comes
// from adjustSize in SetFormWidth.
constexpr int kNarrowTwips = 5600, kWideTwips = 9165;
const QColor kChangedText(0, 0, 255);
// vaSpread2_Click writes this text and MarkPainter compares with it, so both must use the same
// constant. GetScaleListChannel accepts whatever is not blank.
const QString kMark = QStringLiteral("l");

// The tab separates the entries of a list cell, which fixes their indexes: 0 is fixed, 1 is
// automatic. Loading, checking and applying rely on that order.
QString listItems()
{
    return Common::GetLangText(kFixedText) + QLatin1Char('\t') + Common::GetLangText(kAutomaticText);
}

// A marked cell of the channel list holds "l"; it shows as one filled round mark.
class MarkPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw the cell without its text first, so background and selection look as
    // usual, then puts the dot on top.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const bool marked = o.text.trimmed() == kMark;
        // Without this the style would draw the letter under the dot.
        o.text.clear();
        // The option may carry no widget; the application's style then draws the cell.
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        if (!marked)
            return;
        // The view uses the same painter for other cells, so the hint, pen and brush set here must
        // not outlive this cell.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(o.palette.color(QPalette::Text));
        // The diameter is half the shorter side but at least 4 pixels. A cell of 60 by 20 gives
        // 10, and the square is then shifted by 5 both ways so that its middle lies on the cell's
        // centre.
        const int d = std::max(4, std::min(option.rect.width(), option.rect.height()) / 2);
        p->drawEllipse(QRect(0, 0, d, d).translated(option.rect.center() - QPoint(d / 2, d / 2)));
        p->restore();
    }
};

// The number in a cell, read with the user's number format.
std::optional<double> cellNumber(const platform::GridModel& m, int row)
{
    // Blank text and text that is no number both give an empty result, so callers can tell a
    // missing entry from a typed 0. The column is always 1, the sheet's only entry column.
    double v = 0;
    if (m.text(1, row).trimmed().isEmpty() || !m.Number(1, row, v))
        return std::nullopt;
    return v;
}

// Holds a chart's redrawing for a scope and shows the wait pointer meanwhile.
struct BusyChart {
    // Qt stacks override pointers, so each set needs exactly one restore. Doing it in the
    // destructor keeps the pair complete even when an exception leaves the scope.
    explicit BusyChart(chart::Chart2D& c) : batch(c) { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyChart() { QApplication::restoreOverrideCursor(); }
    chart::ChartBatch batch;
};
} // namespace

frmYAxesStyle::frmYAxesStyle(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmYAxesStyle"));
    // Values other than 1 count as the trend chart, which keeps the index within the two charts
    // handled here.
    ChartIndex = G.ChartIndex == 1 ? 1 : 0;

    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    for (int i = 0; i < 3; ++i) {
        Check1[size_t(i)] = new QCheckBox(this);
        Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    }
    Frame1 = new QGroupBox(this);
    auto* originBox = new QVBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        Option1[size_t(i)] = new QRadioButton(Frame1);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        originBox->addWidget(Option1[size_t(i)]);
    }
    auto* checks = new QVBoxLayout;
    for (QCheckBox* c : Check1)
        checks->addWidget(c);
    checks->addStretch();
    auto* lower = new QHBoxLayout;
    lower->addLayout(checks);
    lower->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    buttons->addWidget(Command3);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(vaSpread1);
    left->addWidget(Line1);
    left->addLayout(lower);
    left->addStretch();
    left->addLayout(buttons);

    listPanel_ = new QWidget(this);
    Line2 = new QFrame(listPanel_);
    Line2->setFrameShape(QFrame::VLine);
    Line2->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("CH"), listPanel_);
    Label2 = new QLabel(listPanel_);
    vaSpread2 = new platform::GridView(listPanel_);
    vaSpread2->setObjectName(QStringLiteral("vaSpread2"));
    auto* captions = new QHBoxLayout;
    captions->addWidget(Label1);
    captions->addSpacing(uikit::tw(600));
    captions->addWidget(Label2);
    captions->addStretch();
    auto* list = new QVBoxLayout;
    list->addLayout(captions);
    list->addWidget(vaSpread2);
    list->addStretch();
    auto* panel = new QHBoxLayout(listPanel_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Line2);
    panel->addLayout(list);

    auto* root = new QHBoxLayout(this);
    root->addLayout(left);
    root->addWidget(listPanel_);

    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    connect(vaSpread2, &platform::GridView::Click, this, [this](int c, int r) { vaSpread2_Click(c, r); });
    // OK and Preview pass the input check before the frame applies.
    for (int i : {0, 2}) {
        // Drops the connections from this signal to the dialog first. Otherwise a handler
        // connected earlier would run beside the new one, and a click could reach applying without
        // the input check.
        disconnect(Command2[size_t(i)], &QPushButton::clicked, this, nullptr);
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }

    // Comes after the widgets and connections are made: LoadDialog fills these widgets, and a
    // virtual call made from here already reaches this class's version.
    Form_Load();
    SetFormWidth();
}

// Unloading from here rather than leaving it to the base destructor means the overrides and
// members of this class still exist while it runs.
frmYAxesStyle::~frmYAxesStyle() { Form_Unload(); }

// Gives null when the trend window no longer exists. RestoreDialog tests for that; the other users
// go through Chart, which throws.
frmScrollTime* frmYAxesStyle::Window() const { return ScrollTM::ExistingTrendWindow(GroupNo); }

// Returns a reference, so a missing window or chart cannot be reported as null and is thrown
// instead. Code that may run after the window has closed must ask Window first.
chart::Chart2D& frmYAxesStyle::Chart() const
{
    frmScrollTime* f = Window();
    if (!f || !f->Chart2D1[size_t(ChartIndex)])
        throw std::runtime_error("the trend window of the dialog is gone");
    return f->Chart2D1[size_t(ChartIndex)]->chart();
}

// Falls back to the Y axis when the chart has no axis called AxisName, so callers get a usable
// axis either way.
chart::ChartAxis& frmYAxesStyle::Axis() const
{
    chart::ChartAxis* a = Chart().axis(AxisName);
    return a ? *a : Chart().axis(chart::AxisId::Y);
}

// Decides most of the dialog's variants: whether the channel list shows, whether the limits are
// whole numbers from 0 to 100, and whether the angle is copied to the second axis. The bar chart
// never counts as percent display.
bool frmYAxesStyle::PercentDisplay() const { return ChartIndex == 0 && TrendData(GroupNo).YAxisMode != 0; }

void frmYAxesStyle::SetSecondAxisChannel(int16_t channel)
{
    // The multi scale shows its scales in the panel beside the plot and keeps the second axis
    // hidden, as a load and the pen dialog leave it: the channel chosen for it is kept for the
    // double scale.
    TrendWindowData& d = TrendData(GroupNo);
    // Scale type 2 only records the channel number. The other types go through Y_AxisSet, whose
    // last argument is 2 here and 1 where ApplyAxis sets the first axis.
    if (d.MultiScaleTable.ScaleType == 2)
        d.YAxisChannel[2] = channel;
    else
        chartsetup::Y_AxisSet(GroupNo, 1, channel, 2);
}

// ---- load ---------------------------------------------------------------------------------

void frmYAxesStyle::LoadDialog()
{
    // The order matters. The sheet needs its cell kinds before ShowAxisSettings asks for them, the
    // list needs its rows before MarkAxisChannels can mark one, and both take their values from
    // the copy made by ReadChartAxis.
    SetAxesCaptions();
    PreviewApplied = 0;
    InitAxisSheet();
    InitScaleList();
    ReadChartAxis();
    MarkAxisChannels();
    ShowAxisSettings();
    // The hidden box still counts: ShowAxisSettings has set it from the axis and ApplyAxis writes
    // it back, so the logarithmic setting stays as it was.
    if (PercentDisplay()) {
        Check1[0]->setVisible(false);
        vaSpread1->grid()->SetLocked(1, 1, true);
    }
}

void frmYAxesStyle::SetAxesCaptions()
{
    using Common::GetLangText;
    Check1[0]->setText(GetLangText(125));
    Check1[1]->setText(GetLangText(126));
    Check1[2]->setText(GetLangText(165));
    Frame1->setTitle(GetLangText(187));
    Option1[0]->setText(PercentDisplay() ? GetLangText(112) : QStringLiteral("0"));
    Option1[1]->setText(GetLangText(72));
    Option1[2]->setText(GetLangText(71));
}

// Fixes the meaning of the rows: 1 range, 2 maximum, 3 minimum, 4 numbering, 5 label spacing, 6
// angle, 7 tick spacing. The other methods address them by these plain numbers, so moving a row
// means changing ShowAxisSettings, ValidateAxisInput, vaSpread1_Change and ApplyAxis as well.
void frmYAxesStyle::InitAxisSheet()
{
    platform::GridView* g = vaSpread1;
    platform::GridModel* m = g->grid();
    const bool percent = PercentDisplay();
    QFont font = m->DefaultFont();
    font.setPointSizeF(10);
    m->SetDefaultFont(font);
    m->SetMaxCols(1);
    m->SetMaxRows(7);
    m->SetAllLocked(false);
    g->SetColWidth(0, 25);
    g->SetColWidth(1, 15);
    g->horizontalHeader()->setVisible(false);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->SetBlockSelection(false);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->SetGrayAreaColor(ChartDialogFrame::Background());
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const QString pct = percent ? QStringLiteral("(%)") : QString();
    const QString labels[7] = {Common::GetLangText(107), Common::GetLangText(71) + pct,
                               Common::GetLangText(72) + pct, Common::GetLangText(114),
                               Common::GetLangText(163), Common::GetLangText(164),
                               Common::GetLangText(116)};
    for (int r = 1; r <= 7; ++r) {
        m->SetText(0, r, labels[r - 1]);
        m->SetAlignment(1, r, Qt::AlignRight | Qt::AlignVCenter);
        g->SetRowHeight(r, 13);
    }
    m->SetListCell(1, 1, listItems());
    m->SetListCell(1, 4, listItems());
    // Outside percent display the limits stay free text, which cellNumber reads; here the cells
    // carry a range that ShowAxisSettings clamps to.
    if (percent) {
        m->SetIntegerCell(1, 2, 0, 100);
        m->SetIntegerCell(1, 3, 0, 100);
    }
    m->SetIntegerCell(1, 6, 0, 360);
    // The sheet counts rows and columns from 1 but the view from 0, hence r - 1 and
    // columnWidth(0). As both scroll bars are off, the size must fit exactly: seven rows of 18
    // pixels with a frame of 1 give 126 + 2 = 128.
    int h = 2 * g->frameWidth();
    for (int r = 1; r <= 7; ++r)
        h += g->rowHeight(r - 1);
    g->setFixedSize(g->verticalHeader()->width() + g->columnWidth(0) + 2 * g->frameWidth(), h);
}

// Gives each channel one row, so a row number is also a channel number. Column 1 marks the channel
// of the first scale axis, column 2 that of the second. A negative channel count gives an empty
// list.
void frmYAxesStyle::InitScaleList()
{
    uikit::SetBackground(Label1, uikit::kPaleYellow);
    uikit::SetBackground(Label2, uikit::kPaleYellow);
    Label2->setText(Common::GetLangText(32));
    platform::GridView* g = vaSpread2;
    platform::GridModel* m = g->grid();
    const int n = std::max<int>(0, TrendData(GroupNo).ChannelCount);
    m->SetMaxCols(2);
    m->SetMaxRows(n);
    m->SetText(0, 0, QStringLiteral("No."));
    const chart::Chart2D& c = Chart();
    const bool swapped = c.isSwapped();
    m->SetText(1, 0, Common::GetLangText(swapped ? 213 : 216));
    m->SetText(2, 0, Common::GetLangText(swapped ? 214 : 215));
    QFont font = m->DefaultFont();
    font.setPointSizeF(11);
    m->SetDefaultFont(font);
    for (int r = 1; r <= n; ++r)
        for (int col = 1; col <= 2; ++col) {
            m->SetAlignment(col, r, Qt::AlignCenter);
            m->SetLocked(col, r, true);
        }
    // View columns 0 and 1 are grid columns 1 and 2. A view does not own its delegates, so the
    // grid is made their parent and deletes them.
    for (int col : {0, 1})
        g->setItemDelegateForColumn(col, new MarkPainter(g));
    g->SetColWidth(0, 4);
    g->SetColWidth(1, 10);
    g->SetColWidth(2, 10);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->SetBlockSelection(false);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A polar chart shows one mark column only. The hidden column keeps its mark, and ApplyAxis
    // still reads it.
    if (c.chartType() == chart::Polar) {
        m->SetText(1, 0, Common::GetLangText(32));
        g->SetColHidden(2, true);
    }
    g->FitRowHeights();
    g->SetGrayAreaColor(ChartDialogFrame::Background());
    g->setFixedSize(uikit::tw(3200), uikit::tw(4200));
    // The mark columns share what the number column leaves of the grid's width, so both show
    // without a scroll bar whatever the font makes of the width units.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int shown = g->ColHidden(2) ? 1 : 2;
    // Room for the vertical scroll bar is taken off whether or not it shows. With 180 pixels left
    // and two columns shown, each gets 90; the lower bound keeps them visible when little is left.
    const int room = g->width() - 2 * g->frameWidth() - g->verticalHeader()->sizeHint().width()
                     - g->verticalScrollBar()->sizeHint().width();
    for (int col = 0; col < shown; ++col)
        g->setColumnWidth(col, std::max(room / shown, uikit::tw(300)));
}

// Takes the copy that RestoreAxis later writes back, so it has to run before anything is applied.
// The second axis's angle is read in every display mode because it is also restored in every mode.
void frmYAxesStyle::ReadChartAxis()
{
    const TrendWindowData& d = TrendData(GroupNo);
    SavedAxis = axisstyle::ReadChartAxis(Axis(), d.YAxisChannel[1], d.YAxisChannel[2]);
    SavedY2Angle = Chart().axis(chart::AxisId::Y2).labelRotation();
}

// Uses the click handler, which toggles, so the cells must still be unmarked; a second call would
// take the marks off again. A channel of 0 is ignored there and leaves its column empty.
void frmYAxesStyle::MarkAxisChannels()
{
    vaSpread2_Click(1, SavedAxis.yChannel);
    vaSpread2_Click(2, SavedAxis.y2Channel);
}

// Fills the controls from SavedAxis, not from the chart. The saved flags use -1 for yes.
void frmYAxesStyle::ShowAxisSettings()
{
    Check1[0]->setChecked(SavedAxis.logarithmic == -1);
    Check1[1]->setChecked(SavedAxis.reversed == -1);
    Check1[2]->setChecked(SavedAxis.percent == -1);
    platform::GridModel* m = vaSpread1->grid();
    // Whole-number cells get the value clamped to their limits, so a maximum of 250 shows as 100
    // in a cell for 0 to 100. Other cells get formatted text.
    auto number = [&](int row, double v) {
        if (m->EditKindAt(1, row) == platform::EditKind::Integer)
            m->SetNumber(1, row, std::clamp(v, m->NumberMin(1, row), m->NumberMax(1, row)));
        else
            m->SetText(1, row, yaxes::NumberText(v));
    };
    m->SetListIndex(1, 1, SavedAxis.automaticRange == -1 ? 1 : 0);
    number(2, SavedAxis.maximum);
    number(3, SavedAxis.minimum);
    m->SetListIndex(1, 4, SavedAxis.numberingMethod == 1 ? 1 : 0);
    number(5, SavedAxis.labelSpacing);
    m->SetNumber(1, 6, std::clamp<int>(SavedAxis.angle, 0, 360));
    number(7, SavedAxis.tickSpacing);
    const int origin = SavedAxis.origin;
    // Qt does not let the checked button of an exclusive group be unchecked by code, so the
    // exclusive behaviour is lifted while the three states are set.
    for (QRadioButton* o : Option1)
        o->setAutoExclusive(false);
    // Origins count from 1 and buttons from 0: origin 3 checks button 2, and ApplyAxis writes back
    // 2 + 1 = 3. Values below 1 check the first button; values above 3 check none, and ApplyAxis
    // then leaves the origin alone.
    for (int i = 0; i < 3; ++i)
        Option1[size_t(i)]->setChecked((origin <= 1 && i == 0) || (origin == 2 && i == 1) || (origin == 3 && i == 2));
    for (QRadioButton* o : Option1)
        o->setAutoExclusive(true);
    const int type = Chart().chartType();
    Check1[2]->setVisible(type == chart::StackingBar);
    Frame1->setVisible(type != chart::Polar);
}

// The width is set after the frame has centred the dialog at its design size; the left edge stays.
void frmYAxesStyle::SetFormWidth()
{
    FormWidth = PercentDisplay() ? kWideTwips : kNarrowTwips;
    // Must come before adjustSize: a hidden panel takes no room in the layout, and that is what
    // makes the dialog narrow.
    listPanel_->setVisible(FormWidth == kWideTwips);
    const QPoint at = pos();
    adjustSize();
    move(at);
}

// ---- events -------------------------------------------------------------------------------

void frmYAxesStyle::Command2_Click(int index)
{
    // Other buttons pass straight on, so a wrong entry cannot keep the user from cancelling.
    if ((index == 0 || index == 2) && ValidateAxisInput() != -1)
        return;
    ChartDialogFrame::Command2_Click(index);
}

// Returns -1 when the entries are accepted, and 0 after telling the user what is wrong. Cells
// without a readable number are handed on as empty values, and CheckAxisEntries judges them.
int16_t frmYAxesStyle::ValidateAxisInput()
{
    const platform::GridModel& m = *vaSpread1->grid();
    axisstyle::AxisEntries e;
    e.rangeItem = m.ListIndex(1, 1) == 0 ? 0 : 1;
    e.spacingItem = m.ListIndex(1, 4) == 0 ? 0 : 1;
    e.maximum = cellNumber(m, 2);
    e.minimum = cellNumber(m, 3);
    e.labelSpacing = cellNumber(m, 5);
    e.tickSpacing = cellNumber(m, 7);
    e.logarithmic = Check1[0]->isChecked();
    // With an automatic range the typed limits do not describe the axis, so its span is asked from
    // the axis itself.
    if (e.rangeItem != 0)
        e.automaticSpan = axisstyle::AutomaticSpan(Axis());
    // The result is 0 for accepted entries, otherwise the number of the language text to show.
    if (const int text = axisstyle::CheckAxisEntries(e); text != 0) {
        QString message = Common::GetLangText(text);
        // Only this message has the largest label count filled into it.
        if (text == axisstyle::kSpacingTooSmallText)
            message = message.arg(chart::kMostAxisLabels);
        Message::ShowMessage(2, message, QString());
        return 0;
    }
    return -1;
}

void frmYAxesStyle::vaSpread1_Change(int col, int row)
{
    platform::GridModel* m = vaSpread1->grid();
    bool enable = true;
    // An emptied cell is given a value where its kind has one: a whole-number cell takes its upper
    // limit, so the angle becomes 360, and a list takes its first item. Free text stays empty and
    // counts as not numeric below.
    if (m->text(col, row).isEmpty()) {
        const platform::EditKind kind = m->EditKindAt(col, row);
        if (kind == platform::EditKind::Integer)
            m->SetNumber(col, row, m->NumberMax(col, row));
        else if (kind == platform::EditKind::List)
            m->SetListIndex(col, row, 0);
    }
    const bool numeric = cellNumber(*m, row).has_value();
    switch (row) {
    case 2:
    case 3:
        // A typed limit switches the range to fixed, because ApplyAxis ignores typed limits while
        // the range is automatic. Row 5 does the same for the numbering list.
        if (numeric)
            m->SetListIndex(1, 1, 0);
        else
            enable = false;
        break;
    case 5:
        if (numeric)
            m->SetListIndex(1, 4, 0);
        else
            enable = false;
        break;
    case 7:
        enable = numeric;
        break;
    default:
        break;
    }
    // Values filled in while loading keep the normal colour, so blue marks what was changed
    // afterwards.
    if (IsLoading == 0)
        m->SetForeColor(col, row, kChangedText);
    // Looks at the changed cell alone; the sheet as a whole is checked by ValidateAxisInput when a
    // button is pressed.
    Command2[0]->setEnabled(enable);
    Command2[2]->setEnabled(enable);
}

// Keeps at most one mark per column. With row 3 marked, a click on row 5 clears the column and
// marks 5; another click on 5 leaves the column empty. The columns are independent, so one channel
// may serve both axes. Clicks on headings or outside the list do nothing.
void frmYAxesStyle::vaSpread2_Click(int col, int row)
{
    platform::GridModel* m = vaSpread2->grid();
    const int n = m->MaxRows();
    if (row < 1 || row > n || (col != 1 && col != 2))
        return;
    platform::GridView::RedrawGuard hold(*vaSpread2);
    if (!m->text(col, row).trimmed().isEmpty()) {
        m->SetText(col, row, QString());
        return;
    }
    for (int r = 1; r <= n; ++r)
        m->SetText(col, r, QString());
    m->SetText(col, row, kMark);
}

// The axis number is the list column, 1 or 2. Returns the marked row as the channel, or 0 when the
// column has no mark.
int16_t frmYAxesStyle::GetScaleListChannel(int axis) const
{
    const platform::GridModel* m = vaSpread2->grid();
    for (int r = 1; r <= m->MaxRows(); ++r)
        if (!m->text(axis, r).trimmed().isEmpty())
            return int16_t(r);
    return 0;
}

// ---- apply and restore ----------------------------------------------------------------------

void frmYAxesStyle::ApplyDialog() { ApplyAxis(); }

// Writes the controls to the axis in one batch. It expects entries that passed ValidateAxisInput,
// but a cell without a number still has a fallback at each step.
void frmYAxesStyle::ApplyAxis()
{
    chart::Chart2D& c = Chart();
    chart::ChartAxis& a = Axis();
    const platform::GridModel& m = *vaSpread1->grid();
    {
        BusyChart busy(c);
        if (Check1[0]->isChecked()) {
            a.setLogarithmic(true);
            a.setFormatKind(9);
        } else {
            a.setLogarithmic(false);
            a.setFormatKind(1);
        }
        a.setReversed(Check1[1]->isChecked());
        // Set before the range, which asks isPercent below.
        a.setPercent(Check1[2]->isChecked());
        const int range = m.ListIndex(1, 1) == 0 ? 0 : 1;
        // The automatic flags go first because setMax fixes the maximum again; in the other order
        // the 100 of a percent axis would be lost to the automatic range.
        a.setMaxAutomatic(range != 0);
        a.setMinAutomatic(range != 0);
        if (range != 0) {
            if (a.isPercent())
                a.setMax(100); // fixes the maximum, the minimum stays automatic
        } else {
            // A cell without a number keeps the axis's present limit.
            a.setMax(cellNumber(m, 2).value_or(a.max()));
            a.setMin(cellNumber(m, 3).value_or(a.min()));
        }
        if (m.ListIndex(1, 4) == 1) {
            a.setLabelSpacingAutomatic(true);
            a.setTickSpacingAutomatic(true);
        } else {
            a.setLabelSpacing(cellNumber(m, 5).value_or(a.labelSpacing()));
            a.setTickSpacing(cellNumber(m, 7).value_or(a.tickSpacing()));
        }
        a.setLabelRotation(cellNumber(m, 6).value_or(0));
        // The two scale axes of the double scale are one pair: the angle turns the labels of both.
        if (PercentDisplay())
            c.axis(chart::AxisId::Y2).setLabelRotation(a.labelRotation());
        // With no button checked the loop ends without touching the origin.
        for (int i = 0; i < 3; ++i)
            if (Option1[size_t(i)]->isChecked()) {
                a.setOrigin(i + 1);
                break;
            }
        // Only the trend chart has scale channels to set. This also runs while the list is hidden;
        // its marks are then those set at load, so the same channels are written back.
        if (ChartIndex == 0) {
            etc::StretchMarkerLines(GroupNo);
            chartsetup::Y_AxisSet(GroupNo, 1, GetScaleListChannel(1), 1);
            SetSecondAxisChannel(GetScaleListChannel(2));
        }
    }
}

// The trend window may have closed before the dialog; there is nothing to put back then, and Chart
// would throw.
void frmYAxesStyle::RestoreDialog()
{
    if (!Window())
        return;
    RestoreAxis();
}

// Undoes what ApplyAxis changed, from the copies taken at load: axis settings, second axis angle,
// marker lines and channels. A setting added to ApplyAxis needs its counterpart here.
void frmYAxesStyle::RestoreAxis()
{
    chart::Chart2D& c = Chart();
    BusyChart busy(c);
    axisstyle::RestoreAxisSettings(Axis(), SavedAxis);
    c.axis(chart::AxisId::Y2).setLabelRotation(SavedY2Angle);
    if (ChartIndex == 0) {
        axisstyle::RestoreMarkerLines(c, TrendData(GroupNo).ChannelCount, SavedAxis);
        chartsetup::Y_AxisSet(GroupNo, 1, SavedAxis.yChannel, 1);
        // Goes through the same method as applying, so scale type 2 again only records the
        // channel.
        SetSecondAxisChannel(SavedAxis.y2Channel);
    }
}
