// The pen dialog's buttons: OK stores the grid and rebuilds or rescales the trend chart, Cancel
// gives up, the scale buttons choose single, double or multi scale (multi through the
// multi-scale table of the registry).
#include "tools/ui/frmRECSUB.h"

#include "common/globals.h"
#include "common/ui/uikit.h"
#include "dialogs/series/ui/frmMultiScaleSet.h"
#include "dialogs/series/ui/markprogressframe.h"
#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/chart/chart2d.h"
#include "platform/grid/valuetext.h"
#include "platform/seams.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/time/valueformat.h"
#include "tools/pengrid.h"
#include "tools/penpass.h"
#include "trend/interaction/ui/cursorreadout.h"
#include "trend/interaction/ui/seriesstats_window.h"
#include "trend/window/chartsetup/setupcontext.h"
#include "trend/window/chartsetup/yaxes.h"
#include "trend/window/viewlimits.h"
#include "trend/window/ui/frmScrollTime.h"
#include "trend/window/ui/toolwindows.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

using namespace pens;

namespace {
Q_LOGGING_CATEGORY(lcPens, "tervo.pens")
constexpr int kProgressHost = 2;
constexpr int kPensBeyondWindowText = 3240; // pens times records beyond what a window holds

// A number cell's value as text, without the cell's display decimals ("50" for "50.0"), so a
// scale that was only shown is stored as it was; an exponent scale cell that still shows the
// pen's stored text (or that text for the decimals shown) as it is, one the user typed in the
// form every reader of the stored scales reads as the number the user meant.
QString valueText(const platform::GridModel& m, int col, int row, const QString& stored)
{
    double v = 0;
    const QChar sep = DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.');
    if (m.EditKindAt(col, row) == platform::EditKind::Real && m.Number(col, row, v))
        return platform::valuetext::generalText(v, sep);
    const QString shown = m.text(col, row);
    if (GivenScaleText(shown, stored, m.text(kColDecimals, row), sep))
        return shown;
    return StoredScaleText(shown);
}
// The ranges typed into the pen dialog's grid and not stored yet, for the multi-scale table
// opened now. An end counts as typed as OK's passing of the pens' ranges into the table counts
// it: a text other than the stored one, and for a plain number another number.
std::vector<frmMultiScaleSet::TypedRange> typedRanges(const frmRECSUB& dlg, const TrendWindowData& d)
{
    auto typedText = [](const QString& cell, const QString& stored) {
        double a = 0, b = 0;
        if (cell.isEmpty() || cell == stored
            || (!cell.contains(u'E', Qt::CaseInsensitive) && CellNumber(cell, a) && CellNumber(stored, b) && a == b))
            return QString();
        return cell;
    };
    std::vector<frmMultiScaleSet::TypedRange> typed;
    for (int r = 1; r <= std::min(dlg.RowCount(), frmMultiScaleSet::kRows); ++r) {
        const ScrollTM::PenGridRow g = dlg.GridRow(r);
        const auto i = size_t(r);
        frmMultiScaleSet::TypedRange t{r, typedText(g.ScaleLow, d.PenSettings.ScaleLow[i]),
                                       typedText(g.ScaleHigh, d.PenSettings.ScaleHigh[i])};
        if (!t.low.isEmpty() || !t.high.isEmpty())
            typed.push_back(t);
    }
    return typed;
}
// An end typed into the pen dialog that the table opened from it did not take: the cell and its
// text, and the pen's stored end it was typed over.
struct UntakenEnd {
    int col = 0;
    int row = 0;
    QString shown;
    QString stored;
};
std::vector<UntakenEnd> untakenEnds(const platform::GridModel& m, const TrendWindowData& d,
                                    const std::vector<frmMultiScaleSet::TypedRange>& refused)
{
    std::vector<UntakenEnd> out;
    for (const frmMultiScaleSet::TypedRange& r : refused) {
        const auto i = size_t(r.row);
        if (!r.low.isEmpty())
            out.push_back({kColLow, r.row, m.text(kColLow, r.row), d.PenSettings.ScaleLow[i]});
        if (!r.high.isEmpty())
            out.push_back({kColHigh, r.row, m.text(kColHigh, r.row), d.PenSettings.ScaleHigh[i]});
    }
    return out;
}
} // namespace

// The window's steps and this dialog's progress bar for the passes.
class frmRECSUB::PassHost final : public pens::PenPassHost {
public:
    PassHost(frmRECSUB& dlg, frmScrollTime& f) : dlg_(dlg), f_(&f) {}
    void ShowProgress() override
    {
        dlg_.Frame6->show();
        dlg_.Frame6->ProgressBar1->setRange(0, 100);
        dlg_.Frame6->ProgressBar1->show();
    }
    void SetProgress(int percent) override { dlg_.Frame6->ProgressBar1->setValue(percent); }
    void Yield() override { pump_.pump(); }
    void RefreshAlarmMarks() override
    {
        if (f_)
            etc::RefreshAlarmMarks(*f_, kProgressHost);
    }
    void MakerGraphSet() override
    {
        if (f_)
            ScrollTM::MakerGraphSet(*f_);
    }
    void Form_Resize() override
    {
        if (f_)
            f_->Form_Resize();
    }
    void SetAnswer(const QString& a) override
    {
        if (f_)
            f_->Label1->setText(a);
    }

private:
    frmRECSUB& dlg_;
    QPointer<frmScrollTime> f_;
    platform::EventPump pump_;
};

ScrollTM::PenGridRow frmRECSUB::GridRow(int r) const
{
    const platform::GridModel* m = vaSpread1->grid();
    ScrollTM::PenGridRow g;
    g.On = m->text(kColOn, r).trimmed() == QLatin1String("1") ? 1 : 0;
    g.SourceA = int16_t(std::max(0, m->ListIndex(kColSourceA, r)));
    g.Operator = int16_t(std::max(0, m->ListIndex(kColOperator, r)));
    g.SourceB = int16_t(std::max(0, m->ListIndex(kColSourceB, r)));
    g.Constant = m->text(kColConstant, r);
    const TrendWindowData* d = Data();
    const auto i = size_t(std::clamp(r, 0, kPenCount));
    g.ScaleLow = valueText(*m, kColLow, r, d ? d->PenSettings.ScaleLow[i] : QString());
    g.ScaleHigh = valueText(*m, kColHigh, r, d ? d->PenSettings.ScaleHigh[i] : QString());
    g.Decimals = m->text(kColDecimals, r);
    return g;
}

std::vector<ScrollTM::PenGridRow> frmRECSUB::GridRows() const
{
    std::vector<ScrollTM::PenGridRow> rows;
    rows.reserve(size_t(rows_));
    for (int r = 1; r <= rows_; ++r)
        rows.push_back(GridRow(r));
    return rows;
}

double frmRECSUB::CalculatePen(int32_t r, int p) const
{
    const TrendWindowData* d = Data();
    if (!d || p < 1 || p > rows_)
        return kHole;
    return pens::CalculatePen(d->vaSpread1, GridRow(p), r);
}

bool frmRECSUB::ScaleTextsChanged(int p) const
{
    const TrendWindowData* d = Data();
    return d && pens::ScaleTextsChanged(UndoCopy, d->PenSettings, p);
}

void frmRECSUB::RecalculatePens()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    PassHost host(*this, *f);
    pens::RecalculatePens(WindowNo, *Data(), f->TrendChart(), GridRows(), AutoAxis != 0, host);
}

void frmRECSUB::RescalePens()
{
    frmScrollTime* f = Window();
    if (!f)
        return;
    PassHost host(*this, *f);
    pens::RescalePens(WindowNo, *Data(), f->TrendChart(), GridRows(), UndoCopy, host);
}

void frmRECSUB::RebuildAlarmStates()
{
    if (TrendWindowData* d = Data())
        pens::RebuildAlarmStates(*d, GridRows(), d->ChannelCount);
}

void frmRECSUB::StoreChannelNames()
{
    TrendWindowData* d = Data();
    if (!d)
        return;
    const platform::GridModel* m = vaSpread1->grid();
    std::vector<PenNameRow> names(static_cast<size_t>(rows_));
    for (int r = 1; r <= rows_; ++r)
        names[size_t(r - 1)] = {m->text(kColTag, r), m->text(kColUnit, r), std::max(0, FormatCodeOf(r))};
    pens::StoreChannelNames(d->ChannelTable, names);
}

// ---- OK and Cancel -------------------------------------------------------------------------------

void frmRECSUB::Command1_Click()
{
    if (Busy == -1)
        return;
    if (!ValidatePens())
        return;
    TrendWindowData* d = Data();
    frmScrollTime* f = Window();
    if (!d || !f)
        return;
    // The window holds its pens by the rule its load and its view keep: a pen that takes it past
    // that is refused here, so that whatever the window shows it can save and open again.
    if (!ScrollTM::ViewCountsHeld({d->RecordCount, PenCount(GridRows()), d->SourceChannelCount})) {
        Message::ShowMessage(Message::MsgWarning, etc::GetMessageText(kPensBeyondWindowText));
        return;
    }
    QPointer<frmRECSUB> self(this);
    // The pens are applied with events running: the dialog's buttons and keys wait (Busy), and
    // the window keeps its data and its close waits until the chart is whole again.
    const frmScrollTime::WorkHold hold(*f);
    Busy = -1;
    ShowProgress(-1);
    if (!self)
        return;
    ScrollTM::StorePenRows(*d, GridRows());
    ScalesFromSources(d->PenSettings);
    ScalesIntoTable(UndoCopy, d->PenSettings, d->MultiScaleTable);
    const bool changed = d->YAxisMode != SavedYAxisMode || PensChanged(UndoCopy, d->PenSettings);
    // The formats this OK stores (a pen given a new source takes its source's) decide how the
    // axes read: exponent labels while any pen shown is in an exponent format, and a pen whose
    // format turned plain no longer labels its axis in exponent form.
    bool exponent = false;
    for (int r = 1; r <= std::min(rows_, kPenCount); ++r) {
        const int code = FormatCodeOf(r);
        const bool inExponentForm = etc::ExponentFormCode(int16_t(code));
        if (!inExponentForm && code != d->ChannelTable[r].FormatCode)
            d->PenSettings.ValueKind[size_t(r)] = 0;
        exponent = exponent || (inExponentForm && chartsetup::PenTakesPart(d->PenSettings, r));
    }
    try {
        if (changed) {
            chart::Chart2D& trend = f->TrendChart();
            // The load's rule, after a pen change and back from double scale alike.
            yaxes::SetExponentPresentation(trend.axis(chart::AxisId::Y), exponent);
            LabelsToPercent(trend);
            RecalculatePens();
            LabelsFromPercent(trend, d->YAxisMode);
            f->Label1->setText(QStringLiteral("CHSET"));
        } else {
            if (AnyScaleTextChanged(UndoCopy, d->PenSettings))
                RescalePens();
            f->Label1->setText(QStringLiteral("TAG"));
        }
    } catch (const std::exception& e) {
        // The pens are stored; the chart keeps what the pass reached, and the dialog still ends.
        qCWarning(lcPens) << "rebuilding the pens failed:" << e.what();
    }
    if (!self)
        return;
    StoreChannelNames();
    ShowProgress(0);
    if (!self)
        return;
    Busy = 0;
    Applied = -1;
    accept();
}

void frmRECSUB::Command2_Click()
{
    if (Busy == -1)
        return;
    if (TrendWindowData* d = Data())
        d->MultiScaleTable.ScaleType = SavedScaleType;
    reject();
}

// ---- scale buttons -------------------------------------------------------------------------------

void frmRECSUB::PaintScaleButtons(int pressed)
{
    for (int i = 0; i < 3; ++i) {
        QPalette pal = Command3[size_t(i)]->palette();
        pal.setColor(QPalette::Button, i == pressed ? QColor(255, 128, 128) : uikit::bgr(uikit::kPaleYellow));
        Command3[size_t(i)]->setPalette(pal);
        Command3[size_t(i)]->setProperty("pressedScale", i == pressed);
    }
}

void frmRECSUB::Command3_Click(int index)
{
    TrendWindowData* d = Data();
    if (!d || Busy == -1)
        return;
    if (index == 2 && !ScrollTM::ToolWindows().frmMultiScaleSet) {
        ScrollTM::ShowNotAvailable();
        return;
    }
    PaintScaleButtons(index);
    platform::GridModel* m = vaSpread1->grid();
    if (index == 0) {
        d->MultiScaleTable.ScaleType = 0;
        ScaleFlag = 0;
        platform::GridView::RedrawGuard hold(*vaSpread1);
        for (int c = kColLow; c <= kColDecimals; ++c)
            LockColumn(c, -1);
        LockColumn(kColFormat, 0);
        return;
    }
    ScaleFlag = -1;
    {
        platform::GridView::RedrawGuard hold(*vaSpread1);
        m->BeginBatch();
        for (int r = 1; r <= rows_; ++r) {
            const bool none = SourceIndex(r) == 0;
            for (int c = kColLow; c <= kColDecimals; ++c) {
                m->SetBackColor(c, r, QColor(255, 255, 255));
                m->SetLocked(c, r, none);
            }
        }
        m->EndBatch();
    }
    if (index == 1) {
        d->MultiScaleTable.ScaleType = 1;
        LockColumn(kColFormat, 0);
        return;
    }
    d->MultiScaleTable.ScaleType = 2;
    LockColumn(kColFormat, -1);
    frmScrollTime* f = Window();
    if (!f)
        return;
    QPointer<frmRECSUB> self(this);
    std::unique_ptr<QDialog> table(
        ScrollTM::OpenForTrendWindow(WindowNo, [f] { return ScrollTM::ToolWindows().frmMultiScaleSet(*f); }));
    std::vector<UntakenEnd> untaken;
    if (auto* multi = qobject_cast<frmMultiScaleSet*>(table.get()))
        untaken = untakenEnds(*m, *d, multi->ShowTypedRanges(typedRanges(*this, *d)));
    if (table) {
        // Over this dialog, which is kept in front, not over the trend window behind it.
        platform::setDialogOwner(*table, this);
        const QPointer<QDialog> guard(table.get());
        platform::execModal(*table);
        if (!guard)
            (void)table.release();
    }
    table.reset();
    if (!self)
        return;
    ReloadScalesAfterMulti();
    // An end typed here that the table did not take stays in its cell while the table kept the
    // stored end it was typed over: this dialog's OK says why it refuses it, as it says for any
    // end typed here, where the reload would have dropped it without a word.
    if (const TrendWindowData* now = Data())
        for (const UntakenEnd& u : untaken)
            if ((u.col == kColLow ? now->PenSettings.ScaleLow : now->PenSettings.ScaleHigh)[size_t(u.row)] == u.stored)
                m->SetText(u.col, u.row, u.shown);
}

void frmRECSUB::SetScaleCell(int col, int row, const QString& text)
{
    platform::GridModel* m = vaSpread1->grid();
    double v = 0;
    if (!CellNumber(text, v))
        return;
    // The number cells of a plain pen hold -300000 to 300000; the text cells of a pen in
    // exponent form take the scale the table gave it, as large as it is (3.5E+8).
    if (m->EditKindAt(col, row) != platform::EditKind::Real)
        m->SetText(col, row, text);
    else if (v >= -kScaleLimit && v <= kScaleLimit)
        m->SetNumber(col, row, v);
}

void frmRECSUB::ReloadScalesAfterMulti()
{
    TrendWindowData* d = Data();
    if (!d)
        return;
    platform::GridModel* m = vaSpread1->grid();
    PenSettingsRecord& p = d->PenSettings;
    for (int k = 1; k <= std::min(128, rows_); ++k) {
        const auto i = size_t(k);
        if (p.ScaleLow[i].isEmpty())
            continue;
        SetScaleCell(kColLow, k, p.ScaleLow[i]);
        if (p.ScaleHigh[i].isEmpty())
            p.ScaleHigh[i] = QStringLiteral("100");
        SetScaleCell(kColHigh, k, p.ScaleHigh[i]);
        if (!m->text(kColHigh, k).isEmpty())
            m->SetNumber(kColDecimals, k, p.Decimals[i]);
    }
}
