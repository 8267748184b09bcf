// The pen grid's editing rules (cell change, list pick, click) and the check OK runs first.
// They work on the grid only: nothing reaches the window's pens before OK.
#include "tools/ui/frmRECSUB.h"

#include "common/language.h"
#include "common/ui/messagebox.h"
#include "platform/grid/valuetext.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/grid/gridview.h"
#include "recorder/loaders/channeltables.h"
#include "tools/pengrid.h"

#include <QPushButton>
#include <array>
#include <map>

using namespace pens;

namespace {
const QColor kEdited(0, 0, 255);
QChar userSep() { return DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.'); }

// A cell's number: number cells as the grid reads them, text cells (exponent scales) as typed.
bool cellValue(const platform::GridModel& m, int col, int row, double& v)
{
    const platform::EditKind k = m.EditKindAt(col, row);
    if (k == platform::EditKind::Real || k == platform::EditKind::Integer)
        return m.Number(col, row, v);
    return TypedNumber(m.text(col, row), v);
}

// The text the check reads: a number cell's value in the user's form, a text cell as it is.
QString checkText(const platform::GridModel& m, int col, int row)
{
    double v = 0;
    if (m.EditKindAt(col, row) != platform::EditKind::Text && cellValue(m, col, row, v))
        return platform::valuetext::generalText(v, userSep());
    return m.text(col, row);
}

// Whether a scale cell still shows the end it was given: a number cell the pen's stored number
// in the cell's decimals (it shows 180.0 for the stored 180), any other the stored text or that
// text rewritten for the decimals shown.
bool givenScale(const platform::GridModel& m, int col, int row, const QString& stored)
{
    double shown = 0, given = 0, rounded = 0;
    const int decimals = m.NumberDecimals(col, row);
    if (m.EditKindAt(col, row) == platform::EditKind::Real && decimals >= 0 && m.Number(col, row, shown)
        && CellNumber(stored, given))
        return CellNumber(platform::valuetext::fixedText(given, decimals, userSep()), rounded) && shown == rounded;
    return GivenScaleText(m.text(col, row), stored, m.text(kColDecimals, row), userSep());
}
} // namespace

int frmRECSUB::SourceIndex(int row) const
{
    return vaSpread1->grid()->ListIndex(kColSourceA, row);
}

bool frmRECSUB::MantissaInRange(double value, int decimals) { return pens::MantissaInRange(value, decimals); }

void frmRECSUB::vaSpread1_Change(int col, int row)
{
    platform::GridModel* m = vaSpread1->grid();
    if (col < 1 || row < 1)
        return;
    const platform::EditKind kind = m->EditKindAt(col, row);
    if (m->text(col, row).isEmpty()) {
        if (kind == platform::EditKind::Real || kind == platform::EditKind::Integer) {
            m->SetNumber(col, row, m->NumberMax(col, row));
        } else if (kind == platform::EditKind::List) {
            m->SetListIndex(col, row, 0);
            vaSpread1_ListPick(col, row, 0);
        }
    }
    m->SetForeColor(col, row, kEdited);
    if (col == kColDecimals) {
        double c = 0;
        if (cellValue(*m, kColDecimals, row, c)) {
            const int decimals = int(c);
            if (StoredValueKind(row) == 1) {
                // From the stored texts: edits of the two cells made meanwhile are replaced.
                const TrendWindowData* d = Data();
                if (d) {
                    m->SetText(kColLow, row, RewriteExponentText(d->PenSettings.ScaleLow[size_t(row)], decimals, userSep()));
                    m->SetText(kColHigh, row, RewriteExponentText(d->PenSettings.ScaleHigh[size_t(row)], decimals, userSep()));
                }
            } else if (m->EditKindAt(kColLow, row) == platform::EditKind::Real) {
                // A plain pen's scale in exponent form keeps its texts as typed.
                for (int k : {kColLow, kColHigh}) {
                    double v = 0;
                    const bool has = m->Number(k, row, v);
                    m->SetRealCell(k, row, -kScaleLimit, kScaleLimit, decimals);
                    if (has)
                        m->SetNumber(k, row, v);
                }
            }
        }
    }
    Command1->setEnabled(true);
    ShowFormula(1);
    if (col == kColSourceA && m->ListIndex(col, row) == 0)
        ShowFormula(0);
}

void frmRECSUB::vaSpread1_ListPick(int col, int row, int index)
{
    platform::GridModel* m = vaSpread1->grid();
    if (row < 1)
        return;
    if (col == kColFormat) {
        ShowFormula(1);
        return;
    }
    if (col != kColSourceA || index < 0)
        return;
    if (index >= 1) {
        m->SetListIndex(kColSourceB, row, 0);
        m->SetText(kColConstant, row, QStringLiteral("0"));
        // The pen reads its values in the form its channel is written in. That form is the
        // channel's, as its load found it: row k shows pen k's format, which an earlier pick
        // (in this dialog or a past one) may have given another channel's form.
        const TrendWindowData* d = Data();
        if (d && index <= recorder::kChannelSlots) {
            const int form = d->ChannelTable[index].ChannelFormatCode;
            if (FormatCodeOf(row) != form) {
                ShowFormat(row, form);
                m->SetForeColor(kColFormat, row, kEdited);
            }
        }
        if (ScaleFlag == -1) {
            static const double defaults[3] = {0, 1000, 1};
            bool decimalsFilled = false;
            // A cell that still shows what an earlier pick put there follows this pick as an
            // empty one does; one typed by hand stays.
            std::array<QString, 3>& picked = pickedScale_[row];
            for (int c = kColLow; c <= kColDecimals; ++c) {
                m->SetLocked(c, row, false);
                QString& fromPick = picked[size_t(c - kColLow)];
                const QString shown = m->text(c, row);
                if (!shown.isEmpty() && (fromPick.isEmpty() || shown != fromPick))
                    continue;
                // Row k is pen k, which shows channel k while the pens are one per channel.
                double v = 0;
                const QString from = index <= rows_ ? m->text(c, index) : QString();
                const bool number = index <= rows_ && cellValue(*m, c, index, v);
                const double fallback = defaults[c - kColLow];
                if (m->EditKindAt(c, row) == platform::EditKind::Text)
                    m->SetText(c, row, number ? from : QString::number(fallback));
                else
                    m->SetNumber(c, row, number ? v : fallback);
                if (c == kColDecimals) {
                    decimalsFilled = true;
                } else {
                    m->SetForeColor(c, row, kEdited);
                    copiedScale_[row][size_t(c - kColLow)] = number ? index : 0;
                }
                fromPick = m->text(c, row);
            }
            if (decimalsFilled)
                vaSpread1_Change(kColHigh, row);
        }
    } else {
        m->SetListIndex(kColOperator, row, 0);
        m->SetListIndex(kColSourceB, row, 0);
        m->SetText(kColConstant, row, QStringLiteral("0"));
        for (int c = kColOperator; c <= kColConstant; ++c)
            m->SetLocked(c, row, true);
        for (int c = kColLow; c <= kColDecimals; ++c) {
            m->SetText(c, row, QString());
            m->SetLocked(c, row, true);
        }
        copiedScale_.erase(row);
        pickedScale_.erase(row);
    }
    ShowFormula(index == 0 ? 0 : 1);
}

void frmRECSUB::vaSpread1_Click(int col, int row)
{
    if (col == 0 || row == 0)
        return;
    ShowFormula(SourceIndex(row) != 0 ? 1 : 0);
}

bool frmRECSUB::ValidatePens()
{
    TrendWindowData* d = Data();
    if (!d)
        return false;
    d->YAxisMode = ScaleFlag; // stays when the check fails; leaving without OK restores it
    if (ScaleFlag == 0)
        return true;
    const platform::GridModel* m = vaSpread1->grid();
    for (int r = 1; r <= rows_; ++r) {
        if (SourceIndex(r) < 1)
            continue;
        PenRowTexts row{checkText(*m, kColDecimals, r), checkText(*m, kColLow, r), checkText(*m, kColHigh, r)};
        // An end is given when it still shows the pen's own stored end, or the stored end of the
        // source pen a pick copied it from (a new pen takes its channel's scale as the file gave
        // it, falling too).
        auto given = [&](int col, const std::array<QString, kPenCount + 1>& stored) {
            if (givenScale(*m, col, r, stored[size_t(r)]))
                return true;
            const auto copied = copiedScale_.find(r);
            const int source = copied == copiedScale_.end() ? 0 : copied->second[size_t(col - kColLow)];
            return source >= 1 && source <= kPenCount && givenScale(*m, col, r, stored[size_t(source)]);
        };
        row.LowGiven = given(kColLow, d->PenSettings.ScaleLow);
        row.HighGiven = given(kColHigh, d->PenSettings.ScaleHigh);
        if (const PenRowFault fault = CheckPenRow(row, StoredValueKind(r), StoredDecimals(r))) {
            Message::ShowMessage(Message::MsgWarning, PenRowMessage(r, fault, StoredDecimals(r)));
            return false;
        }
    }
    return true;
}
