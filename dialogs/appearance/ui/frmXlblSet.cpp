/*
 * Edits the time axis of a trend window's trend chart: label and tick spacing, label font and
 * colour, and the label angle or, on a circular chart, the start angle and direction. Loading
 * records the axis state and the window's two spacings in Saved and fills the widgets from it.
 * Applying stores the spacings in the window's data, calls X_AxisSet and then sets the look of the
 * labels; restoring follows the same order with the values from Saved. The widget arrays are
 * sparse, with text boxes only at 1, 6 and 10, so loops name their indices.
 */
#include "dialogs/appearance/ui/frmXlblSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/uikit.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/digitbox.h"
#include "recorder/time/timebase.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

using chart::AxisId;
using namespace titles;

namespace {
constexpr int kHelpContext = 2019;
constexpr int kCaptionText = 189;
const QColor kChangedText(0, 0, 255);
} // namespace

frmXlblSet::frmXlblSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("frmXlblSet"));
    // The two spacing groups: an automatic option above, "every [N] unit" below.
    for (int k = 0; k < 2; ++k) {
        // The first pass makes options 0 and 1 for the labels, the second 5 and 6 for the ticks.
        // The box and unit caption share the number of their "every N" option.
        const int a = k == 0 ? 0 : 5, b = k == 0 ? 1 : 6;
        Frame1[size_t(k)] = new QGroupBox(this);
        // Radio buttons exclude each other within one parent, so each group box keeps its own
        // choice.
        Option2[size_t(a)] = new QRadioButton(Frame1[size_t(k)]);
        Option2[size_t(b)] = new QRadioButton(Frame1[size_t(k)]);
        Text1[size_t(b)] = new QLineEdit(Frame1[size_t(k)]);
        Text1[size_t(b)]->setObjectName(QStringLiteral("Text1_%1").arg(b));
        Text1[size_t(b)]->setFixedWidth(70);
        Label1[size_t(b)] = new QLabel(Frame1[size_t(k)]);
        auto* row = new QHBoxLayout;
        row->addWidget(Option2[size_t(b)]);
        row->addWidget(Text1[size_t(b)]);
        row->addWidget(Label1[size_t(b)], 1);
        auto* l = new QVBoxLayout(Frame1[size_t(k)]);
        l->addWidget(Option2[size_t(a)]);
        l->addLayout(row);
        for (int i : {a, b})
            connect(Option2[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
                // A change of choice toggles two buttons, one off and one on; only the one going
                // on is handled.
                if (on)
                    Option2_Click(i);
            });
    }
    Frame2 = new QGroupBox(this);
    Label3 = new QLabel(Frame2);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FontButton = new QPushButton(QStringLiteral("A"), Frame2);
    FontButton->setObjectName(QStringLiteral("FontButton"));
    ColorButton = new QPushButton(QStringLiteral("■"), Frame2);
    ColorButton->setObjectName(QStringLiteral("ColorButton"));
    for (QPushButton* b : {FontButton, ColorButton})
        b->setFixedWidth(28);
    Label4 = new QLabel(Frame2);
    Label4->setFrameShape(QFrame::Box);
    Label4->setMinimumSize(180, 34);
    Label2 = new QLabel(Frame2);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text1[10] = new QLineEdit(Frame2);
    Text1[10]->setObjectName(QStringLiteral("Text1_10"));
    Text1[10]->setFixedWidth(70);
    // Stands in the angle box's row and takes its place on a circular chart. It starts hidden with
    // Label5 and Combo2, and SetTimeAxisCaptions decides whether they show.
    Combo1 = new QComboBox(Frame2);
    Combo1->hide();
    Label5 = new QLabel(Frame2);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5->hide();
    Combo2 = new QComboBox(Frame2);
    Combo2->hide();
    auto* g2 = new QGridLayout(Frame2);
    g2->addWidget(Label3, 0, 0);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(FontButton);
    fontRow->addWidget(ColorButton);
    fontRow->addStretch();
    g2->addLayout(fontRow, 0, 1);
    g2->addWidget(Label4, 0, 2, 1, 2);
    g2->addWidget(Label2, 1, 0);
    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(Text1[10]);
    angleRow->addWidget(Combo1);
    angleRow->addStretch();
    g2->addLayout(angleRow, 1, 1);
    g2->addWidget(Label5, 1, 2);
    g2->addWidget(Combo2, 1, 3);

    for (int i : {1, 6, 10}) {
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
        // Spacings and the angle are whole numbers of their range: a decimal sign, or a digit
        // that takes the number past the range, is dropped as it is typed, and the box says why.
        keys_[size_t(i)] = new platform::WholeNumberKeys(Text1[size_t(i)]);
        uikit::TellRefusals(keys_[size_t(i)]);
    }
    connect(FontButton, &QPushButton::clicked, this, [this] { FontButton_Click(); });
    connect(ColorButton, &QPushButton::clicked, this, [this] { ColorButton_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1[0]);
    top->addWidget(Frame1[1]);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : Command2)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Command3);
    auto* root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(Frame2);
    root->addLayout(buttons);

    // Must stay last, since LoadDialog needs the boxes and their key filters to exist.
    Form_Load();
}

// Unloads while Saved and this class's overrides still exist; in the base destructor both would be
// gone.
frmXlblSet::~frmXlblSet() { Form_Unload(); }

// Throws instead of returning null, so callers can use the result unchecked. Chart() and
// IsCircular() go through here and throw as well.
frmScrollTime& frmXlblSet::Window() const
{
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(GroupNo);
    if (!f || !f->Chart2D1[0])
        throw std::runtime_error("the trend window of the dialog is gone");
    return *f;
}

chart::Chart2D& frmXlblSet::Chart() const { return Window().Chart2D1[0]->chart(); }

bool frmXlblSet::IsCircular() const { return Chart().chartType() == chart::Polar; }

// ---- load ---------------------------------------------------------------------------------

void frmXlblSet::LoadDialog()
{
    SetTimeAxisCaptions();
    // The ranges depend on the chart type and the record count, so they are worked out at load,
    // before any entry is filled in.
    for (int i : {1, 6, 10}) {
        int low = 0, high = 0;
        Limits(i, low, high);
        keys_[size_t(i)]->SetRange(low, high);
    }
    const TrendWindowData& d = TrendData(GroupNo);
    // The spacings come from the window's data because the axis cannot tell them: after an apply
    // with ticks every 4 its own spacing is 1, whatever the user chose for the labels.
    Saved = SaveTimeAxisState(Chart(), d.XLabelSpacing, d.XTickSpacing);
    ShowTimeAxisState();
}

void frmXlblSet::SetTimeAxisCaptions()
{
    using Common::GetLangText;
    Frame1[0]->setTitle(GetLangText(189));
    Frame1[1]->setTitle(GetLangText(116));
    Option2[0]->setText(GetLangText(112));
    Option2[5]->setText(GetLangText(22));
    if (IsCircular()) {
        Label2->setText(GetLangText(233));
        Text1[10]->hide();
        Combo1->clear();
        // The item order is tied to StartAngleToIndex and IndexToStartAngle, which translate
        // between positions and angles.
        Combo1->addItems({GetLangText(120), GetLangText(121), GetLangText(129), GetLangText(122)});
        Combo1->show();
        Label5->show();
        Combo2->clear();
        // Item 0 means reversed; ShowTimeAxisState and ApplyDialog both count on that.
        Combo2->addItems({GetLangText(290), GetLangText(291)});
        Combo2->show();
        Label1[1]->setText(GetLangText(198));
        Label1[6]->setText(GetLangText(198));
    } else {
        Combo1->hide();
        Label2->setText(GetLangText(119));
        Label5->hide();
        Combo2->hide();
        Label1[1]->setText(GetLangText(200));
        Label1[6]->setText(GetLangText(200));
    }
    Label3->setText(GetLangText(201));
    Label5->setText(GetLangText(60));
    Frame2->setTitle(GetLangText(193));
    FontButton->setToolTip(GetLangText(191));
    ColorButton->setToolTip(GetLangText(28));
}

void frmXlblSet::SetEntry(int index, const QString& text)
{
    // Set from code as a fresh text box takes it: the caret at the start, then the check.
    QLineEdit* e = Text1[size_t(index)];
    {
        // With signals blocked, the check waits until the caret is at the start. There
        // Text1_Change clears a value out of range as a whole: an angle of 500 leaves an empty
        // box, where a caret at the end would have trimmed it to 50.
        const QSignalBlocker block(e);
        e->setText(text);
        e->setCursorPosition(0);
    }
    Text1_Change(index);
}

void frmXlblSet::ShowTimeAxisState()
{
    const chart::Chart2D& c = Chart();
    const TrendWindowData& d = TrendData(GroupNo);
    // The sample: the time of the chart's first point; a chart without points shows none.
    QString sample;
    // Series and points count from 1. The counts are tested first, so a missing point is not read.
    if (c.seriesCount() >= 1 && c.series(1).pointCount() >= 1) {
        const std::optional<int32_t> index = WholeInt32(c.x(1, 1));
        // A hole or a negative number is no record, and the sample then stays empty.
        if (index && !chart::isHole(c.x(1, 1)) && *index >= 0) {
            QString date, time, label, plain, hour;
            etc::FormatSampleTime(*index, {d.SampleInterval, d.StartTime, d.StartMsec}, date, time, label, plain, hour);
            sample = time;
        }
    }
    Label4->setText(sample);
    QFont f = Label4->font();
    f.setPointSizeF(Saved.SavedFontSize > 0 ? Saved.SavedFontSize : 8);
    f.setFamily(Saved.SavedFontName);
    f.setItalic(Saved.SavedFontItalic == -1);
    f.setBold(Saved.SavedFontBold == -1);
    Label4->setFont(f);
    // The sample's text colour is also where the chosen colour is kept until the apply reads it.
    SetSampleColor(IsSystemColor(Saved.SavedLabelColor) ? QColor(0, 0, 0) : Saved.SavedLabelColor);
    SetEntry(10, QString::number(Saved.SavedLabelAngle));

    if (Saved.SavedIntervalAuto == -1) {
        // setChecked sends no signal when the button is already on, so the handler is called
        // directly as well; a second run just sets the same states.
        Option2[0]->setChecked(true);
        Option2_Click(0);
        // An interval the chart left unset (or out of range) shows empty boxes.
        const std::optional<int32_t> n = WholeInt32(Saved.SavedIntervalValue);
        const QString text = n && Saved.SavedIntervalValue < chart::Hole ? QString::number(*n) : QString();
        SetEntry(1, text);
        SetEntry(6, text);
    } else {
        Option2[1]->setChecked(true);
        Option2_Click(1);
        SetEntry(1, QString::number(Saved.SavedLabelSpacing));
        // A tick spacing of 0 means automatic. The tick box then shows the label spacing, for
        // example 10, as a starting value for a later choice of "every N".
        if (Saved.SavedTickSpacing != 0) {
            Option2[6]->setChecked(true);
            Option2_Click(6);
            SetEntry(6, QString::number(Saved.SavedTickSpacing));
        } else {
            Option2[5]->setChecked(true);
            Option2_Click(5);
            SetEntry(6, QString::number(Saved.SavedLabelSpacing));
        }
    }
    if (IsCircular()) {
        Combo1->setCurrentIndex(StartAngleToIndex(Saved.SavedStartAngle));
        Combo2->setCurrentIndex(Saved.SavedReversed == -1 ? 0 : 1);
    }
}

// ---- events -------------------------------------------------------------------------------

void frmXlblSet::Option2_Click(int index)
{
    switch (index) {
    // Automatic labels force automatic ticks: option 5 is selected and option 6 locked. Selecting
    // option 5 can run this handler again for case 5, which only disables the tick box.
    case 0:
        Text1[1]->setEnabled(false);
        Label1[1]->setEnabled(false);
        Option2[5]->setChecked(true);
        Option2[6]->setEnabled(false);
        Text1[6]->setEnabled(false);
        Label1[6]->setEnabled(false);
        break;
    // Makes option 6 available again, but the tick box stays off until that option is chosen.
    case 1:
        Text1[1]->setEnabled(true);
        Label1[1]->setEnabled(true);
        Option2[6]->setEnabled(true);
        break;
    case 5:
        Text1[6]->setEnabled(false);
        Label1[6]->setEnabled(false);
        break;
    case 6:
        Label1[6]->setEnabled(true);
        Text1[6]->setEnabled(true);
        break;
    default: break;
    }
}

void frmXlblSet::Text1_Change(int index)
{
    QLineEdit* e = Text1[size_t(index)];
    // An empty box is allowed while typing; ApplyDialog decides what it means.
    if (!e || e->text().isEmpty())
        return;
    // The leading number as a whole number, so 359.4 is 359 and 359.5 is 360.
    const double v = std::nearbyint(LeadingNumber(e->text()));
    int lo = 0, hi = 0;
    Limits(index, lo, hi);
    if (v < lo || v > hi) {
        // One character left of the caret goes; the change runs this check again.
        const int pos = e->cursorPosition();
        // With a limit of 359, typing 5 after 36 gives 365; the 5 left of the caret is removed and
        // 36 passes the next check. Each pass shortens the text, so the repeated checks come to an
        // end.
        if (pos > 0) {
            e->setSelection(pos - 1, 1);
            e->insert(QString());
        } else {
            // With the caret at the start there is no character to take away, so the whole entry
            // goes.
            e->clear();
        }
        return;
    }
    // SetEntry comes through here too; while IsLoading is -1 the text keeps its normal colour, and
    // other accepted changes turn blue.
    if (IsLoading != -1) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, kChangedText);
        e->setPalette(p);
    }
}

// On a circular chart every box takes 1 to 360. Otherwise the angle runs from 0 to 359 and a
// spacing from 1 to the window's record count. The key filters and Text1_Change both use these
// limits, so they agree.
void frmXlblSet::Limits(int index, int& low, int& high) const
{
    if (IsCircular()) {
        low = 1;
        high = 360;
        return;
    }
    low = index == 10 ? 0 : 1;
    high = index == 10 ? 359 : TrendData(GroupNo).RecordCount;
}

void frmXlblSet::FontButton_Click()
{
    const std::optional<QFont> chosen = platform::runFontDialog(this, Label4->font());
    activateWindow();
    if (!chosen)
        return;
    // The sample label keeps the chosen font until the apply. Only these four attributes are taken
    // over, the ones the chart font is built from.
    QFont f = Label4->font();
    f.setFamily(chosen->family());
    f.setPointSizeF(chosen->pointSizeF());
    f.setItalic(chosen->italic());
    f.setBold(chosen->bold());
    Label4->setFont(f);
}

void frmXlblSet::ColorButton_Click()
{
    // A cancelled dialog returns no colour and leaves the sample unchanged.
    if (const auto c = platform::runColorDialog(this, SampleColor()))
        SetSampleColor(*c);
}

QColor frmXlblSet::SampleColor() const { return Label4->palette().color(QPalette::WindowText); }

// Uses the WindowText role, the one a label draws its text with and the one SampleColor reads
// back.
void frmXlblSet::SetSampleColor(const QColor& c)
{
    QPalette p = Label4->palette();
    p.setColor(QPalette::WindowText, c);
    Label4->setPalette(p);
}

// ---- apply and restore ----------------------------------------------------------------------

void frmXlblSet::ApplyDialog()
{
    frmScrollTime& f = Window();
    chart::Chart2D& c = Chart();
    TrendWindowData& d = TrendData(GroupNo);
    chart::ChartAxis& x = c.axis(AxisId::X);
    // Lasts until the function returns, so X_AxisSet and the final resize also run inside the
    // batch.
    chart::ChartBatch batch(c);

    const std::optional<double> n = WholeNumber(Text1[1]->text());
    const std::optional<int32_t> ni = n ? WholeInt32(*n) : std::nullopt;
    // A box without a usable number counts as automatic, even with "every N" selected.
    // XLabelSpacing records automatic as 0.
    const bool automaticLabels = Option2[0]->isChecked() || !ni.has_value();
    d.XLabelSpacing = automaticLabels ? 0 : ni.value_or(0);
    if (automaticLabels)
        x.setLabelSpacingAutomatic(true);
    else
        x.setLabelSpacing(d.XLabelSpacing);
    const std::optional<double> m = WholeNumber(Text1[6]->text());
    const std::optional<int32_t> mi = m ? WholeInt32(*m) : std::nullopt;
    // As with the labels, a missing number means automatic ticks, stored as 0.
    if (Option2[5]->isChecked() || !mi) {
        d.XTickSpacing = 0;
    } else {
        d.XTickSpacing = *mi;
        // Every record is visited, so labels and ticks fall on their own multiples.
        const bool automatic = x.labelSpacingAutomatic();
        // With labels every 10 and ticks every 4, a step of 10 would pass over 4 and 8. The
        // automatic flag is read before this call and set again after it, so an automatic axis
        // stays automatic.
        x.setLabelSpacing(1);
        if (automatic)
            x.setLabelSpacingAutomatic(true);
    }
    // Comes after both spacings are in the window's data and before the font and colours are set;
    // RestoreDialog keeps the same order.
    f.X_AxisSet(1);
    const QFont lf = Label4->font();
    x.setFont(chart::ChartFont{lf.family(), lf.pointSizeF(), lf.bold(), lf.italic()});
    if (IsCircular()) {
        x.setPolarStart(IndexToStartAngle(Combo1->currentIndex()));
        // One list drives both direction settings, so an apply always sets them to the same value.
        const bool reversed = Combo2->currentIndex() == 0;
        x.setReversed(reversed);
        x.setPolarClockwise(reversed);
    }
    RecolourValueLabels(c, SampleColor());
    if (const std::optional<double> a = WholeNumber(Text1[10]->text())) {
        const double r = std::nearbyint(*a);
        // A number outside 0 to 359, such as the 360 a circular chart's limits let through, leaves
        // the rotation as it is.
        if (r >= 0 && r <= 359)
            x.setLabelRotation(r);
    } else {
        // An angle box without a number means labels that are not turned.
        x.setLabelRotation(0);
    }
    f.Form_Resize();
}

void frmXlblSet::RestoreDialog()
{
    // Looked up directly because Window() would throw; with the trend window gone there is nothing
    // to restore.
    if (!ScrollTM::ExistingTrendWindow(GroupNo))
        return;
    frmScrollTime& f = Window();
    chart::Chart2D& c = Chart();
    TrendWindowData& d = TrendData(GroupNo);
    chart::ChartAxis& x = c.axis(AxisId::X);
    chart::ChartBatch batch(c);
    // The interval's value as well as its flag, so no interval of 1 stays behind.
    x.setLabelSpacing(Saved.SavedIntervalStored);
    x.setLabelSpacingAutomatic(Saved.SavedIntervalAuto == -1);
    // Put back before X_AxisSet is called, as in the apply.
    d.XLabelSpacing = Saved.SavedLabelSpacing;
    d.XTickSpacing = Saved.SavedTickSpacing;
    f.X_AxisSet(1);
    x.setFont(chart::ChartFont{Saved.SavedFontName, double(Saved.SavedFontSize), Saved.SavedFontBold == -1,
                               Saved.SavedFontItalic == -1});
    // Writes the saved colour itself, so a system colour returns as such and not as the black the
    // sample showed for it.
    RecolourValueLabels(c, Saved.SavedLabelColor);
    // The circular settings are written back without asking for the chart type, since Saved holds
    // them in either case. Reversed and clockwise were saved separately and return separately.
    x.setPolarStart(Saved.SavedStartAngle);
    x.setLabelRotation(Saved.SavedLabelAngle);
    x.setReversed(Saved.SavedReversed == -1);
    x.setPolarClockwise(Saved.SavedClockwise);
    // Set a second time so that the saved flag has the last word after X_AxisSet.
    x.setLabelSpacingAutomatic(Saved.SavedIntervalAuto == -1);
    f.Form_Resize();
}
