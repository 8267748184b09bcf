// The pen dialog's window: load, grid set-up and fill, formula line, progress frame, layout
// and unload. Editing is in frmRECSUB_edit.cpp, the buttons in frmRECSUB_apply.cpp.
#include "tools/ui/frmRECSUB.h"
#include "common/manual.h"

#include "common/clsCommon.h"
#include "common/globals.h"
#include "common/language.h"
#include "common/ui/helpers_ui.h"
#include "common/ui/uikit.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "platform/seams.h"
#include "platform/ui/chart/chartwidget.h"
#include "platform/ui/grid/gridview.h"
#include "tools/pengrid.h"
#include "trend/window/penstore.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace pens;

namespace {
constexpr int kHelpContext = 2005;
const QColor kLockedBack(225, 225, 225);
const QColor kOpenBack(255, 255, 255);
const QColor kHeadingBlue(0, 0, 255);
// Set by the constructor and cleared by the destructor, there only if it still points to the
// dialog being destroyed, so that a newer dialog is not forgotten.
frmRECSUB* openInstance = nullptr;

QLabel* formulaLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint the Window colour of its palette, which ShowFormula
    // changes to mark the operand being edited.
    l->setAutoFillBackground(true);
    l->setMinimumWidth(48);
    return l;
}
} // namespace

frmRECSUB* frmRECSUB::OpenInstance() { return openInstance; }

frmRECSUB::frmRECSUB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRECSUB"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label14 = formulaLabel(Frame1, "Label14");
    Label15 = formulaLabel(Frame1, "Label15");
    Label16 = formulaLabel(Frame1, "Label16");
    Label17 = formulaLabel(Frame1, "Label17");
    Label18 = formulaLabel(Frame1, "Label18");
    auto* formula = new QHBoxLayout(Frame1);
    for (QLabel* l : {Label14, Label15, Label16, Label17, Label18})
        formula->addWidget(l);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* scales = new QHBoxLayout(Frame2);
    for (int i = 0; i < 3; ++i) {
        Command3[size_t(i)] = new QPushButton(Frame2);
        Command3[size_t(i)]->setObjectName(QStringLiteral("Command3_%1").arg(i));
        Command3[size_t(i)]->setAutoFillBackground(true);
        scales->addWidget(Command3[size_t(i)]);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(Command3[size_t(i)], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    }
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command4 = new QPushButton(QStringLiteral("?"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });

    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    Frame6 = new MarkProgressFrame(this);
    Frame6->setObjectName(QStringLiteral("Frame6"));

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(Frame2);
    top->addStretch();
    auto* buttons = new QVBoxLayout;
    auto* okCancel = new QHBoxLayout;
    okCancel->addWidget(Command1);
    okCancel->addWidget(Command2);
    okCancel->addWidget(Command4);
    buttons->addLayout(okCancel);
    top->addLayout(buttons);
    top->setContentsMargins(4, 0, 4, 0);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 4, 0, 0);
    root->addLayout(top);
    root->addWidget(vaSpread1, 1); // to the client's right and bottom edges

    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    connect(vaSpread1, &platform::GridView::ListPicked, this, [this](int c, int r, int i) { vaSpread1_ListPick(c, r, i); });
    connect(vaSpread1, &platform::GridView::Click, this, [this](int c, int r) { vaSpread1_Click(c, r); });
    connect(vaSpread1, &platform::GridView::DblClick, this, [this](int c, int r) { vaSpread1_DblClick(c, r); });
    openInstance = this;
    // Comes last because it fills the labels, buttons, grid and progress frame created above.
    Form_Load();
}

frmRECSUB::~frmRECSUB()
{
    // Does nothing when done() has already unloaded the dialog; it matters when the dialog is
    // destroyed without having been closed through done().
    Form_Unload();
    if (openInstance == this)
        openInstance = nullptr;
}

frmScrollTime* frmRECSUB::Window() const { return window_.data(); }

TrendWindowData* frmRECSUB::Data() const
{
    // Null outside windows 1 to 10, so callers test the result first. It goes by WindowNo, which
    // event() can change, while Window() gives the window held since loading.
    return WindowNo >= 1 && WindowNo <= 10 ? &TrendData(WindowNo) : nullptr;
}

// ---- load and unload --------------------------------------------------------------------------

void frmRECSUB::Form_Load()
{
    G.ModalDialogOpen = -1;
    // Form_Unload does nothing until this is set, and so cannot restore saved values that were
    // never taken.
    loaded_ = true;
    WindowNo = G.CurrentGroupNo;
    // The window the dialog was opened on, held: the program's end takes it out of the window
    // table while OK still rebuilds its chart.
    window_ = ScrollTM::ExistingTrendWindow(WindowNo);
    Common::SetFormFont(this);
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    QFont big = f;
    big.setPointSize(16);
    for (QLabel* l : {Label14, Label15, Label16, Label17, Label18})
        l->setFont(big);
    SetCaptions();
    Busy = 0;
    // While this stays 0, leaving the dialog counts as a cancel and Form_Unload puts the saved
    // axis mode back.
    Applied = 0;
    ShowFormula(0);
    Label15->setText(QStringLiteral("="));
    if (frmScrollTime* w = Window())
        w->Label1->clear();
    TrendWindowData* d = Data();
    if (d) {
        // Taken before anything can be edited. Form_Unload compares the scale texts with this
        // copy, and SetupPenCells takes the decimals of the number cells from it, so it must be
        // filled before the grid is set up.
        UndoCopy = d->PenSettings;
        ScaleFlag = d->YAxisMode != 0 ? -1 : 0;
        SavedYAxisMode = d->YAxisMode;
        SavedScaleType = d->MultiScaleTable.ScaleType;
    }
    copiedScale_.clear();
    pickedScale_.clear();
    // The order matters: SetupPenGrid sets the row count the other steps loop over, SetupPenCells
    // gives each cell its type, and FillPenGrid looks at that type to choose between text and
    // number. ShowChannelNames then replaces the general format list with the one for each pen's
    // code.
    SetupPenGrid();
    SetupPenCells();
    FillPenGrid();
    ShowChannelNames();
    if (SavedScaleType == 2)
        PaintScaleButtons(2); // shown as chosen; the multi-scale table is not opened again
    else
        Command3_Click(ScaleFlag != 0 ? 1 : 0);
    if (frmScrollTime* w = Window()) {
        const chart::ChartAxis& y = w->TrendChart().axis(chart::AxisId::Y);
        // -1 when either end of the Y axis is automatic, 0 when both are fixed.
        AutoAxis = y.minAutomatic() || y.maxAutomatic() ? -1 : 0;
    }
    animation_ = std::make_unique<clsAnimation>();
    animation_->LoadAnimation(this);
    uikit::SetBackground(this, uikit::kPaleYellow);
    uikit::SetBackground(Frame1, uikit::kPaleYellow);
    uikit::SetBackground(Frame2, uikit::kPaleYellow);
    vaSpread1->SetGrayAreaColor(uikit::bgr(uikit::kPaleYellow));
    Frame6->hide();
    setProperty("helpContext", kHelpContext);
    resize(1100, 640);
    uikit::CentreOnScreen(this);
    clsCommon::SetWindowPosition(this, -1, 0, 0, 0, 0, 3);
}

void frmRECSUB::SetCaptions()
{
    using Common::GetLangText;
    setWindowTitle(GetLangText(236));
    Command1->setText(GetLangText(46));
    Command2->setText(GetLangText(47));
    Frame2->setTitle(GetLangText(32));
    Frame6->SetCaption();
    Command3[0]->setText(GetLangText(282));
    Command3[1]->setText(GetLangText(460));
    Command3[2]->setText(GetLangText(283));
}

void frmRECSUB::Form_Unload()
{
    // Both done() and the destructor come here, and the second call must not restore the axis mode
    // or close the animation again.
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    if (Applied == 0)
        if (TrendWindowData* d = Data()) {
            // Put back before the test below, which asks whether the restored mode is the one that
            // plots in percent.
            d->YAxisMode = SavedYAxisMode;
            // Scale texts that the multi-scale table has applied stay when the dialog is left
            // without OK: pens plotted in percent of their scales follow them, so that the
            // traces, axes and readout agree with the texts kept. The pass lets events run as
            // OK's does: the buttons and keys wait, the window keeps its data.
            if (d->YAxisMode == -1 && AnyScaleTextChanged(UndoCopy, d->PenSettings))
                if (frmScrollTime* f = Window()) {
                    // The dialog is the window's child, whose deletion the hold keeps back.
                    const frmScrollTime::WorkHold hold(*f);
                    // Set before ShowProgress, which lets events run: done(), closeEvent and the
                    // Escape key all check Busy, so the dialog cannot be closed from inside the
                    // pass.
                    Busy = -1;
                    ShowProgress(-1);
                    RescalePens();
                    ShowProgress(0);
                    Busy = 0;
                }
        }
    if (animation_)
        animation_->UnloadAnimation(this);
    animation_.reset();
    G.ModalDialogOpen = 0;
}

void frmRECSUB::done(int r)
{
    if (Busy == -1)
        return; // OK is still applying
    // Accepting and rejecting a QDialog both end in done(), so the unload happens here once for
    // every way of closing, before the base class hides the dialog and reports the result.
    Form_Unload();
    QDialog::done(r);
}

void frmRECSUB::closeEvent(QCloseEvent* e)
{
    // Refused at once while a pass runs. Otherwise QDialog's own handler calls reject(), which
    // leads to done() and the unload.
    if (Busy == -1) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmRECSUB::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        Command4_Click();
        return;
    }
    // Handled here so that Escape takes the same path as the Command2 button instead of QDialog's
    // direct reject(). While Busy is set the key is swallowed.
    if (e->key() == Qt::Key_Escape) {
        if (Busy == 0)
            Command2_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmRECSUB::event(QEvent* e)
{
    // Coming back to the dialog makes it follow the current group, so Data() may then give another
    // window's record; window_ is not changed. A group number below 1 is ignored and the last one
    // kept.
    if (e->type() == QEvent::WindowActivate && loaded_ && !unloaded_ && G.CurrentGroupNo >= 1)
        WindowNo = G.CurrentGroupNo;
    return QDialog::event(e);
}

void frmRECSUB::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    PlaceProgressFrame();
}

void frmRECSUB::PlaceProgressFrame()
{
    // Centred across the dialog and 40 pixels below the grid's top edge. At a width of 1100 and a
    // frame of 320 the left edge is at 390; in a dialog narrower than the frame it stays at 0.
    Frame6->adjustSize();
    const int w = std::max(Frame6->sizeHint().width(), 320);
    Frame6->setGeometry(std::max(0, (width() - w) / 2), std::max(0, vaSpread1->y() + 40), w, Frame6->sizeHint().height());
}

void frmRECSUB::Command4_Click()
{
    etc::ClearTopMost(this);
    etc::OpenManual(Manual::ChapterOfHelpContext(kHelpContext));
}

// ---- grid set-up -------------------------------------------------------------------------------

void frmRECSUB::SetupPenGrid()
{
    using Common::GetLangText;
    platform::GridModel* m = vaSpread1->grid();
    const TrendWindowData* d = Data();
    // The other grid routines loop from 1 to this count, so it has to be set before any of them
    // runs. Row 0 holds the headings and column 0 the row numbers.
    rows_ = PenRowCount(G.OpenFileNames);
    m->BeginBatch();
    m->SetMaxCols(kPenCols);
    m->SetMaxRows(rows_);
    // Falls back on the grid's own family when no interface font is configured.
    QFont gf(UIFontName.isEmpty() ? vaSpread1->font().family() : UIFontName);
    gf.setPointSize(11);
    vaSpread1->setFont(gf);
    m->SetDefaultFont(gf);
    const QString br = QStringLiteral("\r\n");
    m->SetText(0, 0, QStringLiteral("CH"));
    m->SetText(kColOn, 0, GetLangText(127));
    m->SetText(kColSourceA, 0, QStringLiteral("A") + br + GetLangText(139));
    m->SetText(kColOperator, 0, QStringLiteral("-/+"));
    m->SetText(kColSourceB, 0, QStringLiteral("B") + br + GetLangText(140));
    m->SetText(kColConstant, 0, QStringLiteral("B") + br + GetLangText(205));
    m->SetText(kColLow, 0, GetLangText(107) + br + GetLangText(72));
    m->SetText(kColHigh, 0, GetLangText(107) + br + GetLangText(71));
    m->SetText(kColDecimals, 0, GetLangText(107) + br + GetLangText(284));
    m->SetText(kColTag, 0, GetLangText(234));
    m->SetText(kColUnit, 0, GetLangText(235));
    m->SetText(kColFormat, 0, GetLangText(273));
    const int channels = d ? d->ChannelCount : 0;
    for (int r = 1; r <= rows_; ++r) {
        m->SetText(0, r, QStringLiteral("No") + QString::number(r));
        // Rows up to the window's channel count get a blue number; without window data the count
        // is 0 and none does.
        if (r <= channels)
            m->SetForeColor(0, r, kHeadingBlue);
        m->SetTextCell(kColTag, r);
        m->SetMaxLength(kColTag, r, 16);
        m->SetTextCell(kColUnit, r);
        m->SetMaxLength(kColUnit, r, 8);
    }
    m->EndBatch();
    // Pairs of column and width. Column 3 is not listed and keeps the width it has.
    static const std::pair<int, double> widths[] = {{0, 10}, {1, 6}, {2, 10}, {4, 10}, {5, 10}, {6, 15},
                                                    {7, 15}, {8, 10}, {9, 30}, {10, 15}, {11, 15}};
    for (const auto& [col, units] : widths)
        vaSpread1->SetColWidth(col, units);
    vaSpread1->SetRowHeights(gf.pointSizeF() * 1.6);
    // The heading row as tall as its two-line texts.
    vaSpread1->SetHeaderRowHeight(2 * gf.pointSizeF() * 1.45 + 4);
    vaSpread1->SetBlockSelection(false);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

int32_t frmRECSUB::StoredValueKind(int row) const
{
    const TrendWindowData* d = Data();
    // Rows are 1-based, as the stored arrays are read. A row beyond the pens, or a missing window,
    // reads as 0 instead of going past the array.
    return d && row >= 1 && row <= kPenCount ? d->PenSettings.ValueKind[size_t(row)] : 0;
}

int frmRECSUB::StoredDecimals(int row) const
{
    const TrendWindowData* d = Data();
    return d && row >= 1 && row <= kPenCount ? d->PenSettings.Decimals[size_t(row)] : 0;
}

void frmRECSUB::ShowFormat(int row, int code)
{
    platform::GridModel* m = vaSpread1->grid();
    const QChar sep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
    const QStringList items = FormatItemsFor(code, sep);
    m->SetListCell(kColFormat, row, items.join(u'\t'));
    // Codes 0 to 4 pick the item at that index, a higher code such as 7 shows the last item, and a
    // negative one leaves the cell blank. FormatCodeOf turns a blank back into -1.
    m->SetText(kColFormat, row, code >= 0 && code <= 4 ? items.value(code) : code > 4 ? items.last() : QString());
}

int frmRECSUB::FormatCodeOf(int row) const
{
    // Must be the separator ShowFormat built the items with, or the text in the cell could not be
    // matched to its code.
    const QChar sep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
    const QString t = vaSpread1->grid()->text(kColFormat, row);
    return t.isEmpty() ? -1 : FormatCodeOfItem(t, sep);
}

void frmRECSUB::SetupPenCells()
{
    platform::GridModel* m = vaSpread1->grid();
    const TrendWindowData* d = Data();
    const QString sources = SourceItems(d ? d->SourceChannelCount : 0).join(u'\t');
    const QString formats = FormatItems(DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.')).join(u'\t');
    m->BeginBatch();
    for (int r = 1; r <= rows_; ++r) {
        m->SetCellType(kColOn, r, platform::CellType::CheckBox);
        m->SetListCell(kColSourceA, r, sources);
        m->SetListCell(kColOperator, r, QStringLiteral("-\t+"));
        m->SetListIndex(kColOperator, r, 0);
        m->SetListCell(kColSourceB, r, sources);
        m->SetTextCell(kColConstant, r);
        // A scale in exponent form takes its ends as typed, as the multi-scale table does; so does
        // a scale beyond what the number cells hold, which they would leave empty.
        const bool exponent = StoredValueKind(r) == 1;
        // The test for kPenCount comes before the scale arrays are indexed, since && stops at the
        // first false part.
        const bool exponentScale = d && r <= kPenCount
                                   && (ScrollTM::ExponentScale(StoredValueKind(r), d->PenSettings.ScaleLow[size_t(r)],
                                                               d->PenSettings.ScaleHigh[size_t(r)])
                                       || ScaleBeyondNumberCells(d->PenSettings.ScaleLow[size_t(r)],
                                                                 d->PenSettings.ScaleHigh[size_t(r)]));
        for (int c : {kColLow, kColHigh}) {
            // This choice also decides how FillPenGrid writes the ends: a text cell gets the
            // stored text unchanged, a number cell gets a parsed value or is left empty.
            if (exponentScale)
                m->SetTextCell(c, r);
            else
                m->SetRealCell(c, r, -kScaleLimit, kScaleLimit, std::clamp<int>(UndoCopy.Decimals[size_t(r)], 0, 15));
        }
        // The pen may have up to 3 decimals, or 2 when its values are in exponent form.
        m->SetIntegerCell(kColDecimals, r, 0, exponent ? 2 : 3);
        m->SetListCell(kColFormat, r, formats);
        m->SetListIndex(kColFormat, r, 0);
    }
    m->EndBatch();
    // Scale type 2 locks the format column; any other type, or no window data, opens it.
    LockColumn(kColFormat, d && d->MultiScaleTable.ScaleType == 2 ? -1 : 0);
}

void frmRECSUB::FillPenGrid()
{
    platform::GridModel* m = vaSpread1->grid();
    const TrendWindowData* d = Data();
    if (!d)
        return;
    const PenSettingsRecord& p = d->PenSettings;
    const QChar sep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
    m->BeginBatch();
    for (int r = 1; r <= rows_; ++r) {
        const auto i = size_t(r);
        // Exactly 1 means on; any other stored value shows an empty check box.
        m->SetText(kColOn, r, p.PenOn[i] == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        m->SetListIndex(kColSourceA, r, p.SourceA[i]);
        m->SetListIndex(kColOperator, r, p.Operator[i]);
        m->SetListIndex(kColSourceB, r, p.SourceB[i]);
        // A source B below 1 means that the pen uses its constant, so the constant is shown;
        // otherwise its cell is blank.
        if (p.SourceB[i] < 1) {
            m->SetText(kColConstant, r, platform::valuetext::generalText(p.Constant[i], sep));
            m->SetLocked(kColConstant, r, false);
        } else {
            m->SetText(kColConstant, r, QString());
            m->SetLocked(kColConstant, r, true);
        }
        // Operator, source B and constant show the pen's stored values and are not edited here.
        for (int c = kColOperator; c <= kColConstant; ++c) {
            m->SetLocked(c, r, true);
            m->SetBackColor(c, r, kLockedBack);
        }
        const QString texts[2] = {p.ScaleLow[i], p.ScaleHigh[i]};
        for (int k = 0; k < 2; ++k) {
            const int c = k == 0 ? kColLow : kColHigh;
            if (m->EditKindAt(c, r) == platform::EditKind::Text) {
                m->SetText(c, r, texts[k]);
                continue;
            }
            double v = 0;
            // An empty text, one that is not a number or one beyond the limits leaves the cell
            // blank, so that no value is shown which the pen does not have.
            if (!texts[k].isEmpty() && CellNumber(texts[k], v) && v >= -kScaleLimit && v <= kScaleLimit)
                m->SetNumber(c, r, v);
            else
                m->SetText(c, r, QString());
        }
        // Reads the cell just filled, so it has to follow the loop above: a pen whose high end is
        // blank shows no decimals either.
        if (!m->text(kColHigh, r).isEmpty())
            m->SetNumber(kColDecimals, r, p.Decimals[i]);
        else
            m->SetText(kColDecimals, r, QString());
    }
    m->EndBatch();
}

void frmRECSUB::ShowChannelNames()
{
    platform::GridModel* m = vaSpread1->grid();
    TrendWindowData* d = Data();
    if (!d)
        return;
    m->BeginBatch();
    for (int r = 1; r <= rows_; ++r) {
        // Stored back trimmed, even when the dialog is cancelled.
        const QString tag = d->ChannelTable[r].Tag.trimmed();
        const QString unit = d->ChannelTable[r].Unit.trimmed();
        d->ChannelTable.SetTag(r, tag);
        d->ChannelTable.SetUnit(r, unit);
        m->SetText(kColTag, r, tag);
        m->SetText(kColUnit, r, unit);
        // Has to come after SetupPenCells, which would otherwise put the general list and its
        // first item back over the pen's own format.
        ShowFormat(r, d->ChannelTable[r].FormatCode);
    }
    m->EndBatch();
}

// ---- formula line, locks, progress ---------------------------------------------------------------

void frmRECSUB::ShowFormula(int mode)
{
    // Starts from the label's present palette and changes one role, so its text and other colours
    // stay as they are.
    auto paint = [](QLabel* l, const QColor& c) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, c);
        l->setPalette(pal);
    };
    const QColor white(255, 255, 255);
    // Mode 0 shows the general form C = A - B and reads nothing from the grid, which is why
    // Form_Load can call it before the grid is set up. Other modes show the active row.
    if (mode == 0) {
        Label14->setText(QStringLiteral("C"));
        Label16->setText(QStringLiteral("A"));
        Label17->setText(QStringLiteral("-"));
        Label18->setText(QStringLiteral("B"));
        for (QLabel* l : {Label14, Label16, Label18})
            paint(l, white);
        return;
    }
    const platform::GridModel* m = vaSpread1->grid();
    const int row = vaSpread1->ActiveRow(), col = vaSpread1->ActiveCol();
    paint(Label16, white);
    paint(Label18, white);
    Label14->setText(QStringLiteral("No") + QString::number(row));
    Label16->setText(m->text(kColSourceA, row));
    Label17->setText(m->ListIndex(kColOperator, row) > 0 ? QStringLiteral("+") : QStringLiteral("-"));
    // Index 0 of the source list stands for the constant, so the constant's text takes the place
    // of a channel name.
    Label18->setText(m->ListIndex(kColSourceB, row) > 0 ? m->text(kColSourceB, row) : m->text(kColConstant, row));
    // Marks the operand being edited: A when the active column is source A, and B for every other
    // column.
    paint(col == kColSourceA ? Label16 : Label18, uikit::bgr(0xFFFF80));
}

void frmRECSUB::LockColumn(int col, int lock)
{
    platform::GridView::RedrawGuard hold(*vaSpread1);
    platform::GridModel* m = vaSpread1->grid();
    m->BeginBatch();
    for (int r = 1; r <= rows_; ++r) {
        // A lock of -1 greys and locks the column; every other value turns it white and opens it,
        // whatever state its cells had before.
        m->SetBackColor(col, r, lock == -1 ? kLockedBack : kOpenBack);
        m->SetLocked(col, r, lock == -1);
    }
    m->EndBatch();
}

void frmRECSUB::ShowProgress(int show)
{
    PlaceProgressFrame();
    Frame6->setVisible(show != 0);
    Frame6->ProgressBar1->hide();
    if (show != 0)
        Frame6->raise();
    // Waiting events run before the controls change state. At the end of a pass the buttons and
    // grid are therefore still disabled while these are handled, and are enabled only afterwards.
    platform::EventPump().pump();
    // The scale buttons too: they wait while a pass runs, and show it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Command1, Command2, Command3[0], Command3[1], Command3[2], vaSpread1})
        w->setEnabled(show == 0);
}

void frmRECSUB::vaSpread1_DblClick(int col, int row)
{
    // Only the heading row reacts, and only from the low scale column onwards; the columns before
    // it keep their set widths.
    if (row == 0 && col >= kColLow)
        vaSpread1->FitColumnWidth(col);
}
