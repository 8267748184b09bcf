/*
 * Builds the print settings dialog in code, fills it from G.PrintSettings and carries the user's
 * edits in copy_ until OK. The constructor creates and connects the controls, then runs Form_Load,
 * which holds loadState_ at 1 while it fills them and sets it to 2 once edits may count.
 * Command1_Click tries the paper and orientation on a separate printer object and only then
 * replaces the global settings. Every way of closing passes through done(), which leaves
 * DialogCancelled for the caller to read.
 */
#include "printing/ui/SPRDprint.h"

#include "common/globals.h"
#include "common/helpers.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "platform/printer/printer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/digitbox.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Form_Load runs inside the constructor, so a caller sets this before it creates the dialog; a
// later change no longer affects which printer was preselected, though Command1_Click reads the
// value again.
int16_t SPRDprint::PdfMode = 0;

namespace {
QLabel* label(QWidget* parent) { return new QLabel(parent); }
} // namespace

// Creates the controls without captions, connects them and calls Form_Load last, because that
// needs every control, object name and connection in place. Controls used in other methods are
// members; labels that only need a caption are found again by object name.
SPRDprint::SPRDprint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    // The flag goes up at construction, not at Show(), and comes down in done() or, for a dialog
    // that is never shown, in the destructor.
    G.ModalDialogOpen = -1;
    auto* outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    outer->addWidget(SSTab1);

    // Tab 0: printer, paper, orientation, print range.
    auto* tab0 = new QWidget;
    auto* t0 = new QVBoxLayout(tab0);
    auto* printerFrame = new QGroupBox(tab0);
    printerFrame->setObjectName(QStringLiteral("printerFrame"));
    auto* pf = new QGridLayout(printerFrame);
    auto* lblPrinter = label(printerFrame);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    auto* lblSize = label(printerFrame);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    cboPrinter = new QComboBox(printerFrame);
    cboSize = new QComboBox(printerFrame);
    pf->addWidget(lblPrinter, 0, 0);
    pf->addWidget(cboPrinter, 0, 1);
    pf->addWidget(lblSize, 1, 0);
    pf->addWidget(cboSize, 1, 1);
    t0->addWidget(printerFrame);
    auto* row = new QHBoxLayout;
    Frame2 = new QGroupBox(tab0);
    auto* f2 = new QGridLayout(Frame2);
    optPortrait = new QRadioButton(Frame2);
    optLandscape = new QRadioButton(Frame2);
    auto* imgPortrait = label(Frame2);
    auto* imgLandscape = label(Frame2);
    // Pictures of an upright and a lying sheet stand beside the two options.
    QPixmap up(24, 32), lying(32, 24);
    for (QPixmap* pm : {&up, &lying}) {
        pm->fill(Qt::white);
        QPainter pa(pm);
        // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height,
        // so the rectangle is made one smaller to keep the right and bottom edges inside the
        // pixmap.
        pa.drawRect(pm->rect().adjusted(0, 0, -1, -1));
        pa.drawLine(4, 6, pm->width() - 5, 6);
        pa.drawLine(4, 10, pm->width() - 5, 10);
    }
    imgPortrait->setPixmap(up);
    imgLandscape->setPixmap(lying);
    f2->addWidget(optPortrait, 0, 0);
    f2->addWidget(imgPortrait, 0, 1);
    f2->addWidget(optLandscape, 1, 0);
    f2->addWidget(imgLandscape, 1, 1);
    row->addWidget(Frame2);
    Frame1 = new QGroupBox(tab0);
    auto* f1 = new QGridLayout(Frame1);
    for (int i = 0; i < 3; ++i)
        Option1[size_t(i)] = new QRadioButton(Frame1);
    f1->addWidget(Option1[0], 0, 0, 1, 5);
    f1->addWidget(Option1[1], 1, 0, 1, 5);
    f1->addWidget(Option1[2], 2, 0, 1, 5);
    auto* lblFrom = label(Frame1);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    auto* lblTo = label(Frame1);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    for (int i = 0; i < 2; ++i) {
        lblPage[size_t(i)] = label(Frame1);
        lblPage[size_t(i)]->setMinimumWidth(40);
        lblPage[size_t(i)]->setFrameShape(QFrame::Panel);
        Scr1[size_t(i)] = new QScrollBar(Qt::Vertical, Frame1);
        // The upper end is the largest int16_t, so the cast to the page fields in the valueChanged
        // slot never loses anything.
        Scr1[size_t(i)]->setRange(1, 32767);
        Scr1[size_t(i)]->setFixedHeight(uikit::tw(330));
        // A spin, not a scroll bar: the upper arrow counts up, the lower one down, and so does the
        // wheel turned up or down.
        QScrollBar* bar = Scr1[size_t(i)];
        bar->setInvertedAppearance(true);
        bar->setInvertedControls(false);
        // Qt emits actionTriggered after it has moved the slider position but before value()
        // follows, so value() is still the old number here and the position set below is the one
        // taken over. From 5, a SingleStepSub with step 1 gives 6 and a SingleStepAdd gives 4. At
        // 1 an Add would give 0, which the clamp turns back into 1. Other actions, such as
        // dragging, keep Qt's own position.
        connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
            // The step is taken the other way before the value follows the slider.
            int step = 0;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: step = -bar->singleStep(); break;
            case QAbstractSlider::SliderSingleStepSub: step = bar->singleStep(); break;
            case QAbstractSlider::SliderPageStepAdd: step = -bar->pageStep(); break;
            case QAbstractSlider::SliderPageStepSub: step = bar->pageStep(); break;
            default: return;
            }
            bar->setSliderPosition(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
        });
    }
    f1->addWidget(lblFrom, 3, 0);
    f1->addWidget(lblPage[0], 3, 1);
    f1->addWidget(Scr1[0], 3, 2);
    f1->addWidget(lblTo, 3, 3);
    f1->addWidget(lblPage[1], 3, 4);
    f1->addWidget(Scr1[1], 3, 5);
    row->addWidget(Frame1);
    t0->addLayout(row);
    // Tabs are numbered in the order they are added. SetCaptions and ShowPrinterPageOnly address
    // them by that number, so a new tab in between would shift both.
    SSTab1->addTab(tab0, QString());

    // Tab 1: margins around a plain white page.
    auto* tab1 = new QWidget;
    auto* t1 = new QGridLayout(tab1);
    // Top, left, bottom, right is the one order for marginLabels, txtMagin, the member pointers in
    // `margins` and the array m in Form_Load. Index 1 means left in all four, so they can only be
    // reordered together.
    const char* marginLabels[4] = {"lblTop", "lblLeft", "lblBottom", "lblRight"};
    for (int i = 0; i < 4; ++i) {
        txtMagin[size_t(i)] = new QLineEdit(tab1);
        txtMagin[size_t(i)]->setMaxLength(3);
        txtMagin[size_t(i)]->setFixedWidth(uikit::tw(600));
        // A decimal sign or a letter typed is dropped and told, and no digit typed after it joins
        // the digits before it ("1.5" never becomes 15); a margin of 0 may be typed, but no
        // leading zero before other digits. The caret keys, selecting and pasting work as in any
        // box; a paste that is not digits alone goes nowhere, as it would stand for another
        // margin than the one pasted.
        txtMagin[size_t(i)]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtMagin[size_t(i)]));
        auto* keys = new platform::WholeNumberKeys(txtMagin[size_t(i)]);
        keys->RefuseLeadingZeros();
        uikit::TellRefusals(keys);
    }
    QLabel* ml[4];
    for (int i = 0; i < 4; ++i) {
        ml[i] = label(tab1);
        ml[i]->setObjectName(QLatin1String(marginLabels[i]));
    }
    picMargin = new QFrame(tab1);
    picMargin->setFrameShape(QFrame::Box);
    picMargin->setAutoFillBackground(true);
    picMargin->setPalette(QPalette(Qt::white));
    picMargin->setFixedSize(uikit::tw(1500), uikit::tw(1900));
    t1->addWidget(ml[0], 0, 2);
    t1->addWidget(txtMagin[0], 0, 3);
    t1->addWidget(ml[1], 1, 0);
    t1->addWidget(txtMagin[1], 1, 1);
    t1->addWidget(picMargin, 1, 2, 1, 2);
    t1->addWidget(ml[3], 1, 4);
    t1->addWidget(txtMagin[3], 1, 5);
    t1->addWidget(ml[2], 2, 2);
    t1->addWidget(txtMagin[2], 2, 3);
    auto* unit = label(tab1);
    unit->setObjectName(QStringLiteral("lblUnit"));
    t1->addWidget(unit, 3, 5);
    SSTab1->addTab(tab1, QString());

    // Tabs 2 and 3: header and footer texts.
    auto textTab = [&](std::array<QLineEdit*, 3>& boxes, QLabel*& fontLabel, int fontButton, const QString& prefix) {
        auto* tab = new QWidget;
        auto* g = new QGridLayout(tab);
        for (int i = 0; i < 3; ++i) {
            auto* l = label(tab);
            l->setObjectName(prefix + QString::number(i));
            boxes[size_t(i)] = new QLineEdit(tab);
            g->addWidget(l, 0, i);
            g->addWidget(boxes[size_t(i)], 1, i);
        }
        cmdFont[size_t(fontButton)] = new QPushButton(tab);
        fontLabel = label(tab);
        g->addWidget(cmdFont[size_t(fontButton)], 2, 0, Qt::AlignLeft);
        g->addWidget(fontLabel, 2, 1, 1, 2);
        // The captions right above their boxes, the font button below them; the tab's spare
        // height stays under them all.
        g->setRowStretch(3, 1);
        SSTab1->addTab(tab, QString());
    };
    // The number is the slot in cmdFont, 0 for the header and 1 for the footer, and cmdFont_Click
    // branches on the same number. The prefix plus 0 to 2 gives the object names under which
    // SetCaptions finds the captions.
    textTab(txtHeader, lblHeaderFont, 0, QStringLiteral("lblHeader"));
    textTab(txtFooter, lblFooterFont, 1, QStringLiteral("lblFooter"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    // Return confirms, or presses the button that has the focus.
    Command1->setDefault(true);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);

    // Editing writes the working copy only, never while the load fills the controls.
    connect(optPortrait, &QRadioButton::toggled, this, [this](bool on) {
        // toggled comes for the button going off as well as for the one going on; testing `on`
        // lets only the newly chosen one write.
        if (loadState_ == 2 && on)
            copy_.Orientation = 1;
    });
    connect(optLandscape, &QRadioButton::toggled, this, [this](bool on) {
        if (loadState_ == 2 && on)
            copy_.Orientation = 2;
    });
    // PrintType by option index: the third option stands for 3, not 2. Form_Load holds the reverse
    // mapping, so both change together. The lambdas capture the array by value, as it is gone once
    // the constructor returns.
    const int16_t types[3] = {0, 1, 3};
    for (int i = 0; i < 3; ++i)
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i, types](bool on) {
            if (loadState_ == 2 && on)
                SetPrintType(types[i]);
        });
    for (int i = 0; i < 2; ++i)
        connect(Scr1[size_t(i)], &QScrollBar::valueChanged, this, [this, i](int v) {
            // There is no loadState_ test here: a change of value writes label and page field at
            // once, even during a load. Form_Load therefore puts the stored range back after it
            // has set the spins.
            lblPage[size_t(i)]->setText(QString::number(v));
            (i == 0 ? copy_.PageStart : copy_.PageEnd) = int16_t(v);
        });
    int32_t PrintSettingsRecord::*margins[4] = {&PrintSettingsRecord::MarginTop, &PrintSettingsRecord::MarginLeft,
                                                &PrintSettingsRecord::MarginBottom, &PrintSettingsRecord::MarginRight};
    for (int i = 0; i < 4; ++i)
        connect(txtMagin[size_t(i)], &QLineEdit::textChanged, this, [this, i, margins](const QString& t) {
            // An emptied box writes nothing, so copy_ keeps the margin of the last text that had
            // digits in it.
            if (loadState_ != 2 || t.isEmpty())
                return;
            copy_.*margins[i] = etc::MarginMmToTwips(t.toInt());
        });
    QString PrintSettingsRecord::*header[3] = {&PrintSettingsRecord::HeaderLeft, &PrintSettingsRecord::HeaderCenter,
                                               &PrintSettingsRecord::HeaderRight};
    QString PrintSettingsRecord::*footer[3] = {&PrintSettingsRecord::FooterLeft, &PrintSettingsRecord::FooterCenter,
                                               &PrintSettingsRecord::FooterRight};
    for (int i = 0; i < 3; ++i) {
        connect(txtHeader[size_t(i)], &QLineEdit::textChanged, this, [this, i, header](const QString& t) {
            if (loadState_ == 2)
                copy_.*header[i] = t;
        });
        connect(txtFooter[size_t(i)], &QLineEdit::textChanged, this, [this, i, footer](const QString& t) {
            if (loadState_ == 2)
                copy_.*footer[i] = t;
        });
    }
    connect(cmdFont[0], &QPushButton::clicked, this, [this] { cmdFont_Click(0); });
    connect(cmdFont[1], &QPushButton::clicked, this, [this] { cmdFont_Click(1); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    Form_Load();
}

// Clears the flag once more for a dialog destroyed without passing through done().
SPRDprint::~SPRDprint() { G.ModalDialogOpen = 0; }

// accept(), reject() and the close box all end here. On OK, Command1_Click has already stored
// DialogCancelled as 0, and this method must leave it so.
void SPRDprint::done(int r)
{
    G.ModalDialogOpen = 0;
    // Closed any way but OK (close box, Escape): nothing is to be printed.
    if (r != QDialog::Accepted)
        G.PrintSettings.DialogCancelled = -1;
    QDialog::done(r);
}

int SPRDprint::Show() { return platform::execModal(*this); }

// Hiding is all this does. Form_Load has already filled the hidden controls, and OK still writes
// the whole working copy back, with the margins, texts and print range it was loaded with.
void SPRDprint::ShowPrinterPageOnly()
{
    for (int i = 1; i <= 3; ++i)
        SSTab1->setTabVisible(i, false);
    Frame1->hide();
}

// The position in this list is the PaperIndex that is stored and passed to GetPaperSizeCode, so
// names may not be reordered or inserted alone. Form_Load checks the index against the count of 8.
// The only full stop in the Legal and Letter names is the one in 8.5, so replacing it cannot touch
// anything else; code 44, a comma, gives "8,5".
QStringList SPRDprint::PaperNames()
{
    const QString sep(QChar(DecimalSepCode > 0 ? DecimalSepCode : '.'));
    QString legal = QStringLiteral("Legal (8.5 x 14 inch)");
    QString letter = QStringLiteral("Letter (8.5 x 11 inch)");
    legal.replace(QLatin1Char('.'), sep);
    letter.replace(QLatin1Char('.'), sep);
    return {QStringLiteral("A4 (210 x 297 mm)"), QStringLiteral("A3 (297 x 420 mm)"), QStringLiteral("A5 (148 x 210 mm)"),
            QStringLiteral("B4 (257 x 364 mm)"), QStringLiteral("B5 (182 x 257 mm)"), legal, letter,
            QStringLiteral("Tabloid (11 x 17 inch)")};
}

// In the default rounding mode 10.5 becomes 10 and 11.5 becomes 12. QFont reports a size of -1 for
// a font set in pixels, which comes out as 1.
int16_t SPRDprint::FontSizeOf(double points) { return int16_t(std::nearbyint(std::fabs(points))); }

// The findChild names must match the object names set in the constructor letter for letter, as
// each result is used directly. Renaming a label means changing both places.
void SPRDprint::SetCaptions()
{
    using Common::GetLangText;
    setWindowTitle(GetLangText(249));
    SSTab1->setTabText(0, GetLangText(253));
    SSTab1->setTabText(1, GetLangText(254));
    SSTab1->setTabText(2, GetLangText(137));
    SSTab1->setTabText(3, GetLangText(138));
    findChild<QGroupBox*>(QStringLiteral("printerFrame"))->setTitle(GetLangText(249));
    findChild<QLabel*>(QStringLiteral("lblPrinter"))->setText(GetLangText(255));
    findChild<QLabel*>(QStringLiteral("lblSize"))->setText(GetLangText(149));
    Frame2->setTitle(GetLangText(60));
    // The orientation options carry no words; the sheet pictures beside them tell them apart.
    optPortrait->setText(QString());
    optLandscape->setText(QString());
    Frame1->setTitle(GetLangText(256));
    Option1[0]->setText(GetLangText(91));
    Option1[1]->setText(GetLangText(257));
    Option1[2]->setText(GetLangText(258));
    findChild<QLabel*>(QStringLiteral("lblFrom"))->setText(GetLangText(252));
    findChild<QLabel*>(QStringLiteral("lblTo"))->setText(GetLangText(90));
    findChild<QLabel*>(QStringLiteral("lblTop"))->setText(GetLangText(213));
    findChild<QLabel*>(QStringLiteral("lblLeft"))->setText(GetLangText(216));
    findChild<QLabel*>(QStringLiteral("lblBottom"))->setText(GetLangText(214));
    findChild<QLabel*>(QStringLiteral("lblRight"))->setText(GetLangText(215));
    findChild<QLabel*>(QStringLiteral("lblUnit"))->setText(GetLangText(259));
    // Left, centre and right. Texts 216 and 215 also caption the left and right margins, so a new
    // wording for them shows on the margin tab too.
    const int side[3] = {216, 35, 215};
    for (int i = 0; i < 3; ++i) {
        findChild<QLabel*>(QStringLiteral("lblHeader") + QString::number(i))->setText(GetLangText(side[i]));
        findChild<QLabel*>(QStringLiteral("lblFooter") + QString::number(i))->setText(GetLangText(side[i]));
    }
    cmdFont[0]->setText(GetLangText(191));
    cmdFont[1]->setText(GetLangText(191));
    Command1->setText(GetLangText(46));
    Command2->setText(GetLangText(47));
}

// Shows a choice as, for example, "Arial [12]". The label takes over bold and italic but keeps its
// own family and size. Only -1 counts as set; a flag of 1 would show as regular.
void SPRDprint::SetFontLabel(QLabel* l, const QString& name, int16_t size, int16_t bold, int16_t italic)
{
    l->setText(name + QStringLiteral(" [") + QString::number(size) + QLatin1Char(']'));
    QFont f = l->font();
    f.setBold(bold == -1);
    f.setItalic(italic == -1);
    l->setFont(f);
}

// Page labels and spins are enabled for type 3 alone. The option buttons call this after loading,
// and Form_Load calls it itself, because their slots are silent while loadState_ is 1.
void SPRDprint::SetPrintType(int16_t type)
{
    copy_.PrintType = type;
    const bool pages = type == 3;
    for (int i = 0; i < 2; ++i) {
        lblPage[size_t(i)]->setEnabled(pages);
        Scr1[size_t(i)]->setEnabled(pages);
    }
}

// Fills the controls from a fresh copy of the global settings. The copy has to come before the
// controls, and loadState_ may turn 2 only after the last text and option is set.
void SPRDprint::Form_Load()
{
    Common::SetFormFont(this);
    SetCaptions();
    copy_ = G.PrintSettings;
    // While this is 1, the option and text slots do not write to copy_. Otherwise a stored margin
    // would go to millimetres and back just by being shown, and could come out as a different
    // number of twips.
    loadState_ = 1;
    for (int i = 0; i < 3; ++i) {
        txtFooter[size_t(i)]->setText(i == 0 ? copy_.FooterLeft : i == 1 ? copy_.FooterCenter : copy_.FooterRight);
        txtHeader[size_t(i)]->setText(i == 0 ? copy_.HeaderLeft : i == 1 ? copy_.HeaderCenter : copy_.HeaderRight);
    }
    const int32_t m[4] = {copy_.MarginTop, copy_.MarginLeft, copy_.MarginBottom, copy_.MarginRight};
    for (int i = 0; i < 4; ++i)
        txtMagin[size_t(i)]->setText(QString::number(etc::MarginTwipsToMm(m[i])));
    (copy_.Orientation == 1 ? optPortrait : optLandscape)->setChecked(true);
    SetFontLabel(lblHeaderFont, copy_.HeaderFontName, copy_.HeaderFontSize, copy_.HeaderBold, copy_.HeaderItalic);
    SetFontLabel(lblFooterFont, copy_.FooterFontName, copy_.FooterFontSize, copy_.FooterBold, copy_.FooterItalic);
    // The spins start at 1 at every load; the labels show the stored page range.
    const PrintSettingsRecord stored = copy_;
    for (int i = 0; i < 2; ++i)
        Scr1[size_t(i)]->setValue(1);
    copy_.PageStart = stored.PageStart;
    copy_.PageEnd = stored.PageEnd;
    lblPage[0]->setText(QStringLiteral("1"));
    lblPage[1]->setText(QStringLiteral("1"));
    // Type 1 selects option 1 and type 3 selects option 2; any other stored value falls back to
    // option 0. The SetPrintType call below applies the same fallback to copy_.
    const int option = copy_.PrintType == 1 ? 1 : copy_.PrintType == 3 ? 2 : 0;
    Option1[size_t(option)]->setChecked(true);
    if (copy_.PrintType == 3) {
        lblPage[0]->setText(QString::number(copy_.PageStart));
        lblPage[1]->setText(QString::number(copy_.PageEnd));
    }
    SetPrintType(copy_.PrintType == 1 || copy_.PrintType == 3 ? copy_.PrintType : 0);
    loadState_ = 2;
    SSTab1->setCurrentIndex(0);

    // Outside PDF mode the preselection follows the current platform printer, not the printer name
    // in the settings. With no current printer the wanted name is empty.
    const QString wanted = PdfMode ? PdfPrinterName::GetPdfPrinterName(0)
                                   : (platform::CurrentPrinterIndex() >= 0 ? platform::CurrentPrinter().DeviceName() : QString());
    int selected = -1;
    for (int i = 0; i < platform::Printers::Count(); ++i) {
        const QString name = platform::Printers::DeviceName(i);
        cboPrinter->addItem(name);
        if (name == wanted)
            selected = i; // of several equal names the last is selected
    }
    // If the wanted name is not listed, the first printer is taken. An empty list gives -1, which
    // Command1_Click treats as a printer error.
    cboPrinter->setCurrentIndex(selected >= 0 ? selected : (cboPrinter->count() ? 0 : -1));
    cboPrinter->setEnabled(!PdfMode);
    cboSize->addItems(PaperNames());
    // An index outside 0 to 7 shows the first paper, A4, and OK then stores 0.
    cboSize->setCurrentIndex(copy_.PaperIndex >= 0 && copy_.PaperIndex < 8 ? copy_.PaperIndex : 0);

    uikit::CentreOnScreen(this);
    // Takes only the Tab bit out of each focus policy and leaves click and wheel focus as they
    // were: StrongFocus, 11, becomes 10. It reaches just the widgets that exist by now, so it has
    // to stay after all of them are created.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::FocusPolicy(w->focusPolicy() & ~Qt::TabFocus));
    uikit::SetBackground(this, uikit::kPaleYellow);
}

// Index 0 sets the header font, any other the footer font. Cancelling, or a font without a family
// name, leaves copy_ and the label untouched.
void SPRDprint::cmdFont_Click(int index)
{
    // The font dialog opens on the interface font at 10 points, not on the font now stored for
    // this text.
    QFont start(UIFontName);
    start.setPointSizeF(10);
    QFontDialog dlg(start, this);
    dlg.setCurrentFont(start);
    if (platform::execModal(dlg) != QDialog::Accepted)
        return;
    const QFont f = dlg.currentFont();
    if (f.family().isEmpty())
        return;
    const int16_t size = FontSizeOf(f.pointSizeF());
    // Flags are stored as -1 and 0, the values SetFontLabel tests for.
    const int16_t bold = f.bold() ? -1 : 0, italic = f.italic() ? -1 : 0;
    if (index == 0) {
        copy_.HeaderFontName = f.family();
        copy_.HeaderFontSize = size;
        copy_.HeaderBold = bold;
        copy_.HeaderItalic = italic;
        SetFontLabel(lblHeaderFont, f.family(), size, bold, italic);
    } else {
        copy_.FooterFontName = f.family();
        copy_.FooterFontSize = size;
        copy_.FooterBold = bold;
        copy_.FooterItalic = italic;
        SetFontLabel(lblFooterFont, f.family(), size, bold, italic);
    }
}

// Collects the choices in a local record, tries them on the printer and commits only if that
// succeeds. Until then copy_ and the printer in use stay unchanged, so the user can correct the
// choice and press OK again.
void SPRDprint::Command1_Click()
{
    PrintSettingsRecord next = copy_;
    // The labels are read, not the spins, because after a load the two can differ. With a stored
    // range of 3 to 7 the labels show 3 and 7 while both spins stand at 1, and an untouched OK
    // keeps 3 to 7. One step up on the first spin makes its label 2.
    if (next.PrintType == 3) {
        next.PageStart = int16_t(lblPage[0]->text().toInt());
        next.PageEnd = int16_t(lblPage[1]->text().toInt());
    }
    next.PaperIndex = int16_t(std::max(0, cboSize->currentIndex()));
    const int chosen = cboPrinter->currentIndex();
    // In PDF mode the printer index and name stay as they were loaded, so the PDF printer never
    // replaces the user's own in the settings.
    if (!PdfMode) {
        next.PrinterIndex = int16_t(chosen);
        next.PrinterName = chosen >= 0 ? platform::Printers::DeviceName(chosen) : QString();
    }
    // The printer is asked first: a refused paper or orientation changes nothing, so Cancel
    // still cancels. In PDF mode the PDF printer is tried, and the user's printer stays.
    const int code = etc::GetPaperSizeCode(next.PaperIndex);
    try {
        // An empty printer list is thrown as an error here, so that it leaves through the same
        // catch block as a failing printer.
        if (chosen < 0)
            throw platform::PrinterError(platform::PrinterError::PrinterFailure, QStringLiteral("Printer error"));
        platform::Printer trial(platform::Printers::Backend(chosen));
        trial.SetPaperSize(code);
        trial.SetOrientation(next.Orientation);
    } catch (const platform::PrinterError& e) {
        // The dialog stays open after any printer error. For a refused value the settings are also
        // marked as cancelled and the focus moves to the paper list; a later successful OK sets
        // the mark back to 0.
        if (e.number() == platform::PrinterError::InvalidValue) {
            G.PrintSettings.DialogCancelled = -1;
            cboSize->setFocus();
        }
        return;
    }
    next.DialogCancelled = 0;
    // The whole record is replaced at once, with DialogCancelled already 0, before accept() hands
    // control back to the caller.
    G.PrintSettings = next;
    if (!PdfMode) {
        // The chosen printer must be made current first, since the two calls after it act on
        // whichever printer is current.
        platform::SetCurrentPrinter(chosen);
        platform::CurrentPrinter().SetPaperSize(code);
        platform::CurrentPrinter().SetOrientation(next.Orientation);
    }
    accept();
}

// The working copy is simply dropped. reject() leads to done(), which sets the same flag for the
// close box and Escape as well.
void SPRDprint::Command2_Click()
{
    G.PrintSettings.DialogCancelled = -1;
    reject();
}
