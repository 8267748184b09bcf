/*
 * Lets the user choose which records a trend window displays, either by a start and a length or by
 * a start and an end. LoadDialog fills the texts and grids, and ShowCurrentRange proposes the
 * range the chart's x axis shows now. ApplyMode and Option2_Click enable just the fields of the
 * chosen mode and unit, while Text1_Change keeps a typed length within its unit. OK runs
 * CheckRange, which has displayrange judge the entries and writes DisplayRange to the window's
 * data; only then does OkClick go on to Command2_Click. The window is looked up by GroupNo at each
 * use and may be absent.
 */
#include "dialogs/series/ui/dlgTimeSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/datetimegrid.h"
#include "common/ui/messagebox.h"
#include "common/ui/uikit.h"
#include "dialogs/series/displayrange.h"
#include "platform/chart/chart2d.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/digitbox.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/recorderenv.h"
#include "trend/window/trendwindowdata.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace {
constexpr int kCaptionText = 31, kHelpContext = 2018;
constexpr int kPeriodText = 184, kSignText = 90, kSpanText = 185, kRangeText = 89, kSpanStartText = 186;
constexpr int kUnitTexts = 180, kLengthCutText = 3212;
const QColor kChangedText(0, 0, 255);

QString T(int n) { return Common::GetLangText(n); }

// A whole index from a chart value; a hole or a value beyond the 32-bit range gives none.
bool wholeIndex(double v, int32_t& out)
{
    // The limit of 2.0e9 lies below the largest 32-bit value, 2147483647, so the cast cannot
    // overflow; rounding turns 41.9999 into 42 rather than 41. On false `out` is left as it was.
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9)
        return false;
    out = int32_t(std::nearbyint(v));
    return true;
}

// "hh" sep "nn" sep "ss" from a time text without milliseconds ("8:05" or "8:05:30").
QString withSeconds(const QString& plain, QChar sep)
{
    // "8:05" splits into 8 and 05, gets a 0 for the seconds and becomes "08:05:00". A text without
    // `sep` is split at colons instead, but is put together with `sep`.
    QStringList f = plain.split(sep);
    if (f.size() == 1)
        f = plain.split(u':');
    while (f.size() < 3)
        f << QStringLiteral("0");
    auto two = [](const QString& s) { return QStringLiteral("%1").arg(s.trimmed().toInt(), 2, 10, QLatin1Char('0')); };
    return two(f[0]) + sep + two(f[1]) + sep + two(f[2]);
}
} // namespace

dlgTimeSet::dlgTimeSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kHelpContext)
{
    setObjectName(QStringLiteral("dlgTimeSet"));
    auto at = [](QWidget* w, int l, int t, int width, int h) { w->setGeometry(uikit::twRect(l, t, width, h)); };

    Frame2 = new QGroupBox(this);
    at(Frame2, 60, 0, 4995, 1140);
    for (int i = 0; i < 3; ++i) {
        Label2[size_t(i)] = new QLabel(Frame2);
        Label2[size_t(i)]->setAlignment(Qt::AlignCenter);
    }
    at(Label2[0], 120, 300, 2100, 720);
    at(Label2[2], 2220, 480, 555, 300);
    at(Label2[1], 2775, 300, 2100, 720);

    for (int i = 0; i < 2; ++i) {
        Frame1[size_t(i)] = new QGroupBox(this);
        Option1[size_t(i)] = new QRadioButton(this);
        // setChecked does not emit clicked, so code that checks a mode button has to call the
        // handler itself, as ShowCurrentRange does.
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[size_t(i)]->installEventFilter(this);
    }
    at(Frame1[0], 60, 1200, 4995, 2145);
    at(Frame1[1], 60, 3375, 4995, 1290);
    at(Option1[0], 300, 1120, 2100, 255);
    at(Option1[1], 300, 3300, 2100, 255);
    // The two modes and the four units are choices of their own: left to Qt's exclusivity by
    // parent, a mode button would take the unit buttons of its frame for its own.
    modeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i)
        modeGroup_->addButton(Option1[size_t(i)], i);

    // Span mode: the start on the left, the four units on the right.
    Label1[4] = new QLabel(Frame1[0]);
    at(Label1[4], 240, 765, 1800, 255);
    static const int rowY[4] = {315, 735, 1155, 1560};
    unitGroup_ = new QButtonGroup(this);
    // The index k is the unit number of displayrange, 0 seconds to 3 days, for the button, its
    // length box, its label and the text number alike; the order must stay the same in all of
    // them.
    for (int k = 0; k < 4; ++k) {
        Option2[size_t(k)] = new QRadioButton(Frame1[0]);
        at(Option2[size_t(k)], 2535, rowY[k] + 60, 300, 255);
        connect(Option2[size_t(k)], &QRadioButton::clicked, this, [this, k] { Option2_Click(k); });
        Option2[size_t(k)]->installEventFilter(this);
        unitGroup_->addButton(Option2[size_t(k)], k);
        Text1[size_t(k)] = new platform::DigitBox(Frame1[0]);
        Text1[size_t(k)]->setObjectName(QStringLiteral("Text1_%1").arg(k));
        at(Text1[size_t(k)], 2865, rowY[k], 975, 375);
        connect(Text1[size_t(k)], &QLineEdit::textChanged, this, [this, k] { Text1_Change(k); });
        // The lengths are whole numbers up to the unit's largest: a decimal sign, or a digit
        // that takes the length past it, is dropped, and the box says why.
        Text1[size_t(k)]->Keys()->SetRange(1, displayrange::MaxLength(k));
        uikit::TellRefusals(Text1[size_t(k)]->Keys());
        connect(Text1[size_t(k)], &platform::DigitBox::GotFocus, this, [this, k] {
            shpMark[1]->hide();
            shpMark[0]->Cover(Text1[size_t(k)]);
            // Selecting waits for the next turn of the event loop, as a mouse press that gave the
            // focus would set its caret afterwards and undo the selection. With the box as context
            // the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, Text1[size_t(k)], [b = Text1[size_t(k)]] { b->selectAll(); });
        });
        Label1[size_t(k)] = new QLabel(Frame1[0]);
        at(Label1[size_t(k)], 3885, rowY[k] + 60, 1000, 255);
    }
    Text1[0]->setMaxLength(2);

    // Grid 0 is the start and grid 1 the end of range mode; grid 2 is the start of span mode and
    // sits in the other frame, which is why the marks swap for it below.
    for (int i = 0; i < 3; ++i)
        vaSpread1[size_t(i)] = new platform::DateTimeGrid(i == 2 ? Frame1[0] : Frame1[1]);
    at(vaSpread1[2], 240, 1065, 1800, 675);
    at(vaSpread1[0], 240, 450, 1800, 675);
    at(vaSpread1[1], 2760, 450, 1800, 675);
    Label1[5] = new QLabel(Frame1[1]);
    Label1[5]->setAlignment(Qt::AlignCenter);
    at(Label1[5], 2040, 600, 720, 300);
    for (int i = 0; i < 3; ++i) {
        platform::DateTimeGrid* g = vaSpread1[size_t(i)];
        connect(g, &platform::GridView::Change, this, [g](int c, int r) { g->grid()->SetForeColor(c, r, kChangedText); });
        connect(g, &platform::DateTimeGrid::GotFocus, this, [this, i, g] {
            shpMark[i == 2 ? 1 : 0]->hide();
            shpMark[i == 2 ? 0 : 1]->Cover(g);
        });
    }
    shpMark[0] = new platform::FocusMark(Frame1[0]);
    shpMark[1] = new platform::FocusMark(Frame1[1]);

    at(Command2[0], 600, 4800, 1335, 495);
    at(Command2[1], 2400, 4800, 1335, 495);
    at(Command3, 4440, 4800, 550, 550);
    Command2[2]->hide(); // no Preview
    // OK stores only after the check; a failed check keeps the dialog open.
    disconnect(Command2[0], &QPushButton::clicked, this, nullptr);
    connect(Command2[0], &QPushButton::clicked, this, [this] { OkClick(); });
    // The option buttons overlap the top edges of frames that are their siblings, so they go to
    // the front to stay visible and clickable.
    for (QRadioButton* b : Option1)
        b->raise();

    const QSize client(uikit::tw(5250), uikit::tw(5385));
    setFixedSize(client);
    Form_Load();
    setFixedSize(client);
    // Centred across, a third of the way down.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.left() + (a.width() - width()) / 2, a.top() + (a.height() - height()) / 3);
    }
}

dlgTimeSet::~dlgTimeSet() { Form_Unload(); }

void dlgTimeSet::LoadDialog()
{
    SetCaptions();
    // OkClick sets this to 0 once a range is stored.
    Cancel = -1;
    for (platform::DateTimeGrid* g : vaSpread1)
        uikit::SetupDateTimeGrid(*g);
    Option2[0]->setChecked(true);
    ShowCurrentRange();
    for (QLabel* l : Label2)
        uikit::SetBackground(l, uikit::kPaleYellow);
    uikit::SetBackground(Frame2, uikit::kPaleYellow);
}

void dlgTimeSet::SetCaptions()
{
    Frame2->setTitle(T(kPeriodText));
    Label2[2]->setText(T(kSignText));
    Option1[0]->setText(T(kSpanText));
    Option1[1]->setText(T(kRangeText));
    Label1[4]->setText(T(kSpanStartText));
    for (int k = 0; k < 4; ++k)
        Label1[size_t(k)]->setText(T(kUnitTexts + k));
    Label1[5]->setText(T(kSignText));
}

void dlgTimeSet::ShowCurrentRange()
{
    Label2[2]->setText(T(kSignText));
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(GroupNo);
    const TrendWindowData* d = f ? &f->Data() : nullptr;
    // Without records (or in circular display, whose series hold one revolution) there is no
    // range to choose.
    const bool usable = f && d->RecordCount > 0 && f->TrendChart().chartType() != chart::Polar;
    Command2[0]->setEnabled(usable);
    if (usable) {
        chart::Chart2D& c = f->TrendChart();
        const etc::SampleTimeBase tb{d->SampleInterval, d->StartTime, d->StartMsec};
        const QChar timeSep = TimeSepCode > 0 ? QChar(TimeSepCode) : QChar(u':');
        QString date, time, label, plain, hour;
        // Writes the time of one record of the whole recording; a hole in the x values leaves the
        // label as it is.
        auto period = [&](int point, QLabel* l) {
            int32_t i = 0;
            if (!wholeIndex(c.x(1, point), i))
                return;
            etc::FormatSampleTime(i, tb, date, time, label, plain, hour);
            l->setText(date + QStringLiteral("\r\n") + time);
        };
        period(1, Label2[0]);
        period(d->RecordCount, Label2[1]);
        auto fill = [&](double v, std::initializer_list<platform::DateTimeGrid*> grids) {
            int32_t i = 0;
            if (!wholeIndex(v, i))
                return;
            etc::FormatSampleTime(i, tb, date, time, label, plain, hour);
            for (platform::DateTimeGrid* g : grids) {
                g->SetDateText(date);
                // The cell's own form (order and four-digit year) when the text reads as a date.
                if (const QDate dd = g->Date(); dd.isValid())
                    g->SetDate(dd);
                g->SetTimeText(withSeconds(plain, timeSep));
            }
        };
        const chart::ChartAxis& x = c.axis(chart::AxisId::X);
        // The proposal is the part of the axis in view, not the whole recording. Its left end goes
        // to the start of both modes, so switching the mode offers the same start.
        fill(x.min(), {vaSpread1[2], vaSpread1[0]});
        fill(x.max(), {vaSpread1[1]});
    }
    Option1[1]->setChecked(true);
    Option1_Click(1);
}

void dlgTimeSet::Option1_Click(int) { ApplyMode(); }

void dlgTimeSet::ApplyMode()
{
    const bool span = Option1[0]->isChecked();
    vaSpread1[0]->setEnabled(!span);
    vaSpread1[1]->setEnabled(!span);
    Label1[5]->setEnabled(!span);
    for (int k = 0; k < 4; ++k) {
        Option2[size_t(k)]->setEnabled(span);
        Text1[size_t(k)]->setEnabled(span);
        Label1[size_t(k)]->setEnabled(span);
    }
    vaSpread1[2]->setEnabled(span);
    Label1[4]->setEnabled(span);
    // The loop has just enabled all four length boxes; this narrows them to the selected unit, so
    // it must come after the loop. The unit buttons stay enabled, or no other unit could be
    // chosen.
    if (span)
        Option2_Click(SelectedUnit());
}

int dlgTimeSet::SelectedUnit() const
{
    for (int k = 0; k < 4; ++k)
        if (Option2[size_t(k)]->isChecked())
            return k;
    return 0;
}

void dlgTimeSet::Option2_Click(int index)
{
    for (int k = 0; k < 4; ++k) {
        Text1[size_t(k)]->setEnabled(k == index);
        Label1[size_t(k)]->setEnabled(k == index);
    }
}

void dlgTimeSet::Text1_Change(int index)
{
    // setText below emits textChanged and would enter this method again; the flag makes that inner
    // call return at once.
    if (shrinking_)
        return;
    platform::DigitBox* b = Text1[size_t(index)];
    int caret = b->selectionStart() >= 0 ? b->selectionStart() : b->cursorPosition();
    const QString t = displayrange::ShrinkLength(b->text(), index, caret);
    if (t != b->text()) {
        shrinking_ = true;
        b->setText(t);
        // setText puts the caret at the end, so the place ShrinkLength worked out is set again. In
        // the days box "325" with the caret at 2 becomes "35", then "5", with the caret at 0.
        b->setCursorPosition(caret);
        shrinking_ = false;
    }
    if (!t.isEmpty()) {
        QPalette p = b->palette();
        p.setColor(QPalette::Text, kChangedText);
        b->setPalette(p);
    }
}

// Returns -1 when a range was stored and 0 when not, whether the window is unusable, a length was
// cut or the entries were refused. Without a usable window it returns silently; the other refusals
// show a warning.
int dlgTimeSet::CheckRange()
{
    frmScrollTime* f = ScrollTM::ExistingTrendWindow(GroupNo);
    if (!f || f->Data().RecordCount <= 0 || f->TrendChart().chartType() == chart::Polar)
        return 0;
    TrendWindowData& d = f->Data();
    displayrange::Data data;
    data.time = etc::SampleTimeBase{d.SampleInterval, d.StartTime, d.StartMsec};
    data.recordCount = d.RecordCount;
    // When the last point is a hole, its index is taken from the count: 500 records give 499.
    if (!wholeIndex(f->TrendChart().x(1, d.RecordCount), data.lastIndex))
        data.lastIndex = d.RecordCount - 1;
    auto texts = [this](int i) {
        return displayrange::DateTimeTexts{vaSpread1[size_t(i)]->DateText(), vaSpread1[size_t(i)]->TimeText()};
    };
    if (Option1[0]->isChecked()) {
        // A digit that took the length past its unit was dropped and the box holds what stood
        // before it ("90" seconds hold 9): the user hears what would be taken before it is, and
        // the next OK takes it.
        const int unit = SelectedUnit();
        platform::DigitBox* box = Text1[size_t(unit)];
        if (const QString typed = box->Keys()->CutEntry(); !typed.isEmpty()) {
            box->Keys()->ForgetCut();
            // The five values for the text are, in order, the typed entry, the unit, the smallest
            // and largest length and what the box holds: for 90 seconds 90, the unit's name, 1, 59
            // and 9.
            Message::ShowMessage(Message::MsgWarning,
                                 T(kLengthCutText)
                                     .arg(typed, T(kUnitTexts + unit), QString::number(1),
                                          QString::number(displayrange::MaxLength(unit)), box->text().trimmed()),
                                 QString());
            box->setFocus();
            return 0;
        }
    }
    const displayrange::Outcome o =
        Option1[0]->isChecked()
            ? displayrange::CheckSpan(texts(2), Text1[size_t(SelectedUnit())]->text(), SelectedUnit(), data)
            : displayrange::CheckRange(texts(0), texts(1), data);
    if (!o.stored()) {
        Message::ShowMessage(Message::MsgWarning, T(o.message), QString());
        return 0;
    }
    // Written only after the check has passed, so a refused entry leaves the earlier range in
    // force. The numbers are 1-based records.
    d.DisplayRange = {o.first, o.last};
    return -1;
}

void dlgTimeSet::OkClick()
{
    if (CheckRange() != -1)
        return;
    Cancel = 0;
    Command2_Click(0);
}

bool dlgTimeSet::eventFilter(QObject* o, QEvent* e)
{
    // An option button taking the focus hides both rectangles.
    if (e->type() == QEvent::FocusIn && qobject_cast<QRadioButton*>(o)) {
        for (platform::FocusMark* m : shpMark)
            if (m)
                m->hide();
    }
    // The event is only watched here and goes on to the base class, whose answer is returned.
    return ChartDialogFrame::eventFilter(o, e);
}
