/*
 * Shows a small fixed-size dialog that moves one number, G.PrintSkipCount, between the program and
 * a pair of radio buttons with a digit box. Loading sets the captions, then derives the chosen
 * button from the count; applying goes the other way and stores the typed number or 0. No separate
 * flag records the choice, since 0 already means every row.
 */
#include "dialogs/series/ui/frmSkipSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/uikit.h"
#include "platform/ui/digitbox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kCaptionText = 285, kFrameText = 207, kAllRowsText = 230, kStepText = 286;
constexpr int kMaxDigits = 4;
constexpr int kNoHelp = 0;
} // namespace

frmSkipSet::frmSkipSet(QWidget* parent) : ChartDialogFrame(parent, kCaptionText, kNoHelp)
{
    setObjectName(QStringLiteral("frmSkipSet"));
    auto at = [](QWidget* w, int l, int t, int width, int h) { w->setGeometry(uikit::twRect(l, t, width, h)); };
    Frame1 = new QGroupBox(this);
    at(Frame1, 120, 120, 4455, 1575);
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(Frame1);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    at(Option1[0], 120, 360, 4155, 300);
    at(Option1[1], 120, 960, 330, 330);
    Text1 = new platform::DigitBox(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxDigits);
    at(Text1, 480, 960, 795, 330);
    Label1[2] = new QLabel(Frame1);
    at(Label1[2], 1440, 1050, 2900, 300);
    shpMark[1] = new platform::FocusMark(Frame1);
    connect(Text1, &platform::DigitBox::GotFocus, this, [this] { shpMark[1]->Cover(Text1); });
    Text1->Keys()->SetRange(0, 9999); // as many as kMaxDigits hold
    uikit::TellRefusals(Text1->Keys());
    at(Command2[0], 720, 1800, 1335, 495);
    at(Command2[1], 2640, 1800, 1335, 495);
    Command2[2]->hide(); // no Preview
    Command3->hide();    // no help
    setFixedSize(uikit::tw(4725), uikit::tw(2385));
    Form_Load();
    setFixedSize(uikit::tw(4725), uikit::tw(2385));
}

frmSkipSet::~frmSkipSet() { Form_Unload(); }

void frmSkipSet::LoadDialog()
{
    SetCaptions();
    ShowSkipCount();
}

void frmSkipSet::SetCaptions()
{
    using Common::GetLangText;
    // Where the decimal separator is a comma the list gives no CSV output.
    Frame1->setTitle(GetLangText(kFrameText)
                     + (DecimalSepCode == 44 ? QStringLiteral(" / TXT / Excel") : QStringLiteral(" / CSV / TXT / Excel")));
    Option1[0]->setText(GetLangText(kAllRowsText));
    Label1[2]->setText(GetLangText(kStepText));
}

void frmSkipSet::ShowSkipCount()
{
    // A stored 3 selects button 1 and opens the box; a stored 0 selects button 0 and leaves the
    // box greyed with "0" in it.
    const int k = G.PrintSkipCount != 0 ? 1 : 0;
    Option1[size_t(k)]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called here to match the box and its
    // label to the button.
    Option1_Click(k);
    Text1->setText(QString::number(G.PrintSkipCount));
}

void frmSkipSet::Option1_Click(int index)
{
    Text1->setEnabled(index == 1);
    Label1[2]->setEnabled(index == 1);
}

int frmSkipSet::TypedSkipCount() const
{
    // The readers step by n + 1: only a plain whole number keeps that step sound.
    const QString t = Text1->text().trimmed();
    // With at most four digits left, toInt cannot overflow: "0030" gives 30, while "12a" or "-5"
    // gives 0.
    if (t.isEmpty() || t.size() > kMaxDigits)
        return 0;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    return t.toInt();
}

// Button 1 with an empty box also stores 0, so the next load shows button 0.
void frmSkipSet::ApplyDialog() { G.PrintSkipCount = Option1[1]->isChecked() ? TypedSkipCount() : 0; }
