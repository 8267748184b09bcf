#include "dialogs/series/ui/frmMultiScaleSet.h"

#include "common/globals.h"
#include "common/language.h"
#include "common/ui/uikit.h"
#include "platform/grid/valuetext.h"
#include "platform/typednumber.h"
#include "platform/ui/grid/gridview.h"
#include "trend/interaction/multiscale.h"
#include "trend/window/penstore.h"
#include "trend/window/ui/frmScrollTime.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QValidator>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace vt = platform::valuetext;

constexpr int kCaptionText = 461;
constexpr int kCheckText = 462;
constexpr int kRowHeaderText = 498;
constexpr int kLowText = 278, kHighText = 277, kDivText = 457, kSubText = 458, kShownText = 459;
constexpr int kDivMin = 1, kDivMax = 10;
constexpr int kShownMax = multiscale::kColumns;
// The pens' defaults when the table is filled from them.
constexpr int kDefaultDivisions = 4, kDefaultSubDivisions = 5;

QChar sep() { return QChar(char16_t(DecimalSepCode)); }

// A scale text as a number within `limit`; false for an empty, foreign or unset ("1e308") text
// and for one beyond it.
bool scaleValue(const QString& text, double& v, double limit)
{
    return vt::parseNumber(text, v, sep()) && v >= -limit && v <= limit;
}

bool exponentText(const QString& text) { return text.contains(u'E', Qt::CaseInsensitive); }

// The mantissa of a text in exponent form: its digits after the separator, and whether it has
// one digit before it.
struct Mantissa {
    bool exponent = false; // a number in exponent form at all
    bool oneDigit = false;
    int decimals = 0;
};
Mantissa mantissaOf(const QString& text)
{
    Mantissa m;
    const qsizetype e = text.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QString part = e > 0 ? text.left(e).trimmed() : QString();
    double mantissa = 0, whole = 0;
    if (part.isEmpty() || !vt::parseNumber(part, mantissa, sep()) || !vt::parseNumber(text, whole, sep()))
        return m;
    m.exponent = true;
    m.oneDigit = std::abs(mantissa) < 10;
    const qsizetype s = part.indexOf(sep());
    m.decimals = s < 0 ? 0 : int(part.size() - s - 1);
    return m;
}

// An exponent text in the form an end is typed in: a mantissa of one digit before its separator
// (0.0E+0, 2.0E-5). A recorder writes its scales with a mantissa up to 1023 (50.0E-3, 10.00E-3).
bool typedExponentForm(const QString& text) { return mantissaOf(text).oneDigit; }

// The fewest decimals from `decimals` up to four in which every value of `values` reads back as
// itself; none when four do not hold one of them (1.0E-5 would read 0.0000).
std::optional<int> decimalsHolding(std::initializer_list<double> values, int decimals)
{
    auto holds = [&](double v) {
        double shown = 0;
        return vt::parseNumber(vt::fixedText(v, decimals, sep()), shown, sep()) && float(shown) == float(v);
    };
    for (;; ++decimals) {
        if (std::all_of(values.begin(), values.end(), holds))
            return decimals;
        if (decimals >= 4)
            return std::nullopt;
    }
}

// Division counts as typed: digits only; out of range while typing, brought to 1..10 when the
// entry ends (Enter, leaving the cell), as the sheet corrects a rejected entry.
class DivisionValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        if (input.size() > 2 || !std::all_of(input.begin(), input.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return Invalid;
        const int v = input.toInt();
        return v >= kDivMin && v <= kDivMax ? Acceptable : Intermediate;
    }
    void fixup(QString& input) const override
    {
        bool ok = false;
        const int v = input.toInt(&ok);
        input = QString::number(ok ? std::clamp(v, kDivMin, kDivMax) : kDivMin);
    }
};

// The box of a division count: a character other than a digit is dropped as it is typed, and a
// tip under the box says why, as the table's other refusals say it.
class DivisionEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString typed = e->text();
        const bool refused = std::any_of(typed.begin(), typed.end(), [](QChar c) {
            return c.isPrint() && !(c.isDigit() && c.unicode() < 128);
        });
        QLineEdit::keyPressEvent(e);
        if (refused)
            uikit::TellWholeNumbersOnly(this, this);
    }
};

class DivisionDelegate : public QStyledItemDelegate {
public:
    DivisionDelegate(platform::GridModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new DivisionEdit(parent);
        e->setValidator(new DivisionValidator(e));
        e->setAlignment(Qt::AlignCenter);
        return e;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e)
            return;
        QString t = e->text();
        if (!t.isEmpty())
            e->validator()->fixup(t);
        // An emptied cell reaches the sheet's change handler, which puts the minimum back.
        model_->UserEdit(index.column() + 1, index.row() + 1, t);
    }

private:
    platform::GridModel* model_;
};

int px(const QWidget* w, int twips) { return int(std::lround(twips * w->logicalDpiX() / 1440.0)); }

} // namespace

frmMultiScaleSet::frmMultiScaleSet(frmScrollTime& owner) : QDialog(&owner), owner_(&owner)
{
    setObjectName(QStringLiteral("frmMultiScaleSet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    vaSpread1 = new platform::GridView(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    setFixedSize(px(this, 8160), px(this, 6525));
    cmdOK->setGeometry(px(this, 180), px(this, 120), px(this, 1095), px(this, 555));
    Check1->setGeometry(px(this, 2940), px(this, 120), px(this, 4095), px(this, 555));
    vaSpread1->setGeometry(px(this, 60), px(this, 900), px(this, 7815), px(this, 6075) - px(this, 450));
    auto* divisions = new DivisionDelegate(vaSpread1->grid(), vaSpread1);
    vaSpread1->setItemDelegateForColumn(kColDiv - 1, divisions);
    vaSpread1->setItemDelegateForColumn(kColSub - 1, divisions);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(vaSpread1, &platform::GridView::CheckClick, this,
            [this](int c, int r, int state) { vaSpread1_ButtonClicked(c, r, state); });
    connect(vaSpread1, &platform::GridView::Change, this, [this](int c, int r) { vaSpread1_Change(c, r); });
    // A character no number holds, typed into a scale cell, is dropped there: a tip says why.
    connect(vaSpread1, &platform::GridView::KeyRefused, this, [](int, int, QWidget* box) {
        uikit::TellNumbersOnly(box, box->findChild<QLineEdit*>());
    });
    connect(vaSpread1->grid(), &platform::GridModel::EditRefused, this,
            [this](int c, int r, const QString& typed, platform::TypedVerdict why) { vaSpread1_Refused(c, r, typed, why); });
    Form_Load();
}

frmMultiScaleSet::~frmMultiScaleSet() { Form_Unload(); }

void frmMultiScaleSet::Form_Load()
{
    WindowNo = owner_ ? owner_->WindowNo() : G.CurrentGroupNo;
    PenCopy = std::make_unique<PenSettingsRecord>(TrendData(WindowNo).PenSettings);
    InitForm();
    InitGrid();
    Loaded = -1;
}

void frmMultiScaleSet::InitForm()
{
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.center() - QPoint(width() / 2, height() / 2));
    }
    setWindowTitle(Common::GetLangText(kCaptionText));
    Check1->setText(Common::GetLangText(kCheckText));
    vaSpread1->grid()->SetMaxRows(kRows);
}

bool frmMultiScaleSet::ExponentRow(int row, const QString& low, const QString& high) const
{
    // The pen dialog's rule, so both take and show the same ends.
    return ScrollTM::ExponentScale(PenCopy->ValueKind[size_t(row)], low, high);
}

void frmMultiScaleSet::SetScaleCells(int row, bool exponent)
{
    platform::GridModel& m = *vaSpread1->grid();
    // The scale of a pen in exponent form is kept as typed (2.0E-5, 3.5E+8), as large and as
    // fine as the recorders write such scales, but no nearer 0 than the table's record holds (a
    // view or backup holding 1.0E-40 would not open again); any other has the pen's decimals,
    // which hold no such number.
    for (int col : {kColLow, kColHigh}) {
        if (exponent)
            m.SetRealCell(col, row, -kExponentScaleLimit, kExponentScaleLimit, -1, multiscale::kLeastEnd);
        else
            m.SetRealCell(col, row, -kScaleLimit, kScaleLimit, std::clamp<int>(PenCopy->Decimals[size_t(row)], 0, 4));
    }
}

QString frmMultiScaleSet::ShownEnd(int col, int row, const QString& text) const
{
    const platform::GridModel& m = *vaSpread1->grid();
    const bool exponent = m.NumberDecimals(col, row) < 0;
    double v = 0;
    if (!scaleValue(text, v, exponent ? kExponentScaleLimit : kScaleLimit))
        return QString();
    const int decimals = std::clamp<int>(PenCopy->Decimals[size_t(row)], 0, 4);
    // A scale text in exponent form (a recorder's 50.0E-3 on a pen of one mantissa decimal)
    // shows its value, not its rounding to the pen's decimals (0.05, not 0.1), in up to four
    // decimals. A value that four decimals do not hold (1.0E-5 would read 0.0000), or one beyond
    // what a plain scale takes (3.5E+8), shows as the text itself, which its cell takes as it
    // stands. An end typed in exponent form shows as it was typed (0.0E+0, never 0.00).
    if (exponent && typedExponentForm(text))
        return text.trimmed();
    if (exponentText(text) && std::abs(v) <= kScaleLimit) {
        const std::optional<int> d = decimalsHolding({v}, decimals);
        return d ? vt::fixedText(v, *d, sep()) : text.trimmed();
    }
    return exponent ? text.trimmed() : vt::fixedText(v, decimals, sep());
}

std::array<QString, 3> frmMultiScaleSet::ShownEnds(int row, const QString& low, const QString& high) const
{
    std::array<QString, 3> shown{QString(), ShownEnd(kColLow, row, low), ShownEnd(kColHigh, row, high)};
    const platform::GridModel& m = *vaSpread1->grid();
    const Mantissa lo = mantissaOf(low), hi = mantissaOf(high);
    // A row shows its two ends in one form. Alone, an end of a one-digit mantissa stands as
    // written (as an end is typed) and one of a longer mantissa shows its value: the recorder's
    // own 0.00E+0 and 10.00E-1 would read "0.00E+0" beside "1.00".
    if (m.NumberDecimals(kColLow, row) >= 0 || !lo.exponent || !hi.exponent || lo.oneDigit == hi.oneDigit
        || shown[kColLow].isEmpty() || shown[kColHigh].isEmpty())
        return shown;
    // Texts alike but for the length of their mantissas are a recorder's scale: both show their
    // values, in the decimals that hold both (0.00 and 1.00; 0.00 and 0.05 for 0.0E+0 and
    // 50.0E-3), as the longer alone does, where a plain number holds both.
    double vl = 0, vh = 0;
    vt::parseNumber(low, vl, sep());
    vt::parseNumber(high, vh, sep());
    if (lo.decimals == hi.decimals && std::abs(vl) <= kScaleLimit && std::abs(vh) <= kScaleLimit)
        if (const std::optional<int> d = decimalsHolding({vl, vh}, std::clamp<int>(PenCopy->Decimals[size_t(row)], 0, 4)))
            return {QString(), vt::fixedText(vl, *d, sep()), vt::fixedText(vh, *d, sep())};
    // Else both stand as written: an end typed beside a recorder's keeps the form it was typed in
    // (0.0E+0 beside 10.00E-1), and a value no plain number holds (100.0E-7) keeps its own.
    return {QString(), low.trimmed(), high.trimmed()};
}

void frmMultiScaleSet::FillScaleCells(int row, const QString& low, const QString& high)
{
    platform::GridModel& m = *vaSpread1->grid();
    const std::array<QString, 3> shown = ShownEnds(row, low, high);
    for (const auto& [col, text] : {std::pair{kColLow, low}, std::pair{kColHigh, high}}) {
        if (text.isEmpty())
            continue;
        m.SetText(col, row, shown[size_t(col)]);
        source_[size_t(row)][size_t(col)] = text;
        filled_[size_t(row)][size_t(col)] = m.text(col, row);
        held_[size_t(row)][size_t(col)] = m.text(col, row);
    }
}

void frmMultiScaleSet::InitGrid()
{
    using Common::GetLangText;
    platform::GridModel& m = *vaSpread1->grid();
    m.BeginBatch();
    m.SetMaxCols(kColShown);
    m.SetMaxRows(kRows);
    const int headers[] = {kRowHeaderText, kLowText, kHighText, kDivText, kSubText, kShownText};
    const double widths[] = {11, 12, 12, 8, 8, 13};
    for (int c = 0; c <= kColShown; ++c)
        m.SetText(c, 0, GetLangText(headers[c]));
    for (int r = 1; r <= kRows; ++r) {
        m.SetText(0, r, QStringLiteral("No.%1").arg(r));
        for (int c : {kColDiv, kColSub}) {
            m.SetIntegerCell(c, r, kDivMin, kDivMax);
            m.SetAlignment(c, r, Qt::AlignCenter);
        }
        m.SetCellType(kColShown, r, platform::CellType::CheckBox);
    }
    const MultiScaleTableRecord& t = TrendData(WindowNo).MultiScaleTable;
    if (t.SelectShown == -1) {
        Check1->setChecked(true);
        int shown = 0;
        for (int j = 1; j <= kRows; ++j) {
            const MultiScaleEntry& e = t.Entries[size_t(j)];
            SetScaleCells(j, ExponentRow(j, e.Low, e.High));
            FillScaleCells(j, e.Low, e.High);
            m.SetText(kColDiv, j, QString::number(multiscale::ClampDivisions(e.Divisions)));
            m.SetText(kColSub, j, QString::number(multiscale::ClampDivisions(e.SubDivisions)));
            // The panel draws the first four shown entries; the table ticks no more than those.
            const bool on = e.Shown == -1 && shown < kShownMax;
            shown += on ? 1 : 0;
            m.SetText(kColShown, j, on ? QStringLiteral("1") : QStringLiteral("0"));
        }
    } else {
        Check1->setChecked(false);
        for (int j = 1; j <= kRows; ++j) {
            const QString& low = PenCopy->ScaleLow[size_t(j)];
            const QString& high = PenCopy->ScaleHigh[size_t(j)];
            SetScaleCells(j, ExponentRow(j, low, high));
            if (!low.isEmpty()) {
                FillScaleCells(j, low, high);
            } else {
                m.SetText(kColLow, j, QStringLiteral("0"));
                m.SetText(kColHigh, j, QStringLiteral("0"));
                source_[size_t(j)] = {QString(), low, high};
                filled_[size_t(j)] = {QString(), m.text(kColLow, j), m.text(kColHigh, j)};
                held_[size_t(j)] = filled_[size_t(j)];
            }
            m.SetText(kColDiv, j, QString::number(kDefaultDivisions));
            m.SetText(kColSub, j, QString::number(kDefaultSubDivisions));
            m.SetText(kColShown, j, j <= kShownMax ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    m.EndBatch();
    // The designed widths, widened where a heading needs more (Subdiv. in Japanese).
    vaSpread1->SetColWidth(0, widths[0]);
    for (int c = 1; c <= kColShown; ++c)
        vaSpread1->FitColumnWidth(c, widths[c]);
    vaSpread1->SetRowHeights(15);
}

std::vector<frmMultiScaleSet::TypedRange> frmMultiScaleSet::ShowTypedRanges(const std::vector<TypedRange>& ranges)
{
    platform::GridModel& m = *vaSpread1->grid();
    std::vector<TypedRange> left;
    m.BeginBatch();
    for (const TypedRange& r : ranges) {
        if (r.row < 1 || r.row > kRows || (r.low.isEmpty() && r.high.isEmpty()))
            continue;
        const auto k = size_t(r.row);
        QString low = r.low.isEmpty() ? source_[k][size_t(kColLow)] : r.low;
        QString high = r.high.isEmpty() ? source_[k][size_t(kColHigh)] : r.high;
        // The typed end may turn the row's scale into exponent form (3.0E-5): both cells follow.
        // One they would refuse (its form's cells do not hold it, or it lies nearer 0 than the
        // record holds) gives way to the stored end, which may decide the form in turn.
        const bool exponent = ExponentRow(r.row, low, high);
        TypedRange refused{r.row, {}, {}};
        auto refuse = [&](const QString& typed, QString& shown, QString& out, int col) {
            double v = 0;
            if (typed.isEmpty()
                || (scaleValue(typed, v, exponent ? kExponentScaleLimit : kScaleLimit) && !multiscale::TooNearZero(v)))
                return;
            out = typed;
            shown = source_[k][size_t(col)];
        };
        refuse(r.low, low, refused.low, kColLow);
        refuse(r.high, high, refused.high, kColHigh);
        if (!refused.low.isEmpty() || !refused.high.isEmpty())
            left.push_back(refused);
        SetScaleCells(r.row, ExponentRow(r.row, low, high));
        FillScaleCells(r.row, low, high);
    }
    m.EndBatch();
    return left;
}

void frmMultiScaleSet::cmdOK_Click() { accept(); }

void frmMultiScaleSet::vaSpread1_ButtonClicked(int col, int row, int state)
{
    if (Loaded != -1 || col != kColShown || state == 0)
        return;
    platform::GridModel& m = *vaSpread1->grid();
    std::vector<int> others;
    for (int r = 1; r <= kRows; ++r)
        if (r != row && m.text(kColShown, r).trimmed() == QLatin1String("1"))
            others.push_back(r);
    // The highest-numbered of the others gives way, so at most four stay set.
    while (int(others.size()) >= kShownMax) {
        m.SetText(kColShown, others.back(), QStringLiteral("0"));
        others.pop_back();
    }
}

void frmMultiScaleSet::vaSpread1_Change(int col, int row)
{
    if (Loaded != -1 || row < 1 || row > kRows)
        return;
    platform::GridModel& m = *vaSpread1->grid();
    const bool emptied = m.text(col, row).trimmed().isEmpty();
    // A division count is read as a whole number when the table closes: an emptied cell takes
    // the minimum at once.
    if ((col == kColDiv || col == kColSub) && emptied)
        m.SetText(col, row, QString::number(kDivMin));
    // An emptied scale cell takes back the number it held: the panel and the window's backup
    // read every scale of the table.
    if (col == kColLow || col == kColHigh) {
        QString& held = held_[size_t(row)][size_t(col)];
        if (emptied)
            m.SetText(col, row, held);
        else
            held = m.text(col, row);
    }
}

void frmMultiScaleSet::vaSpread1_Refused(int col, int row, const QString& typed, platform::TypedVerdict why)
{
    // A division count the grid refused for lying beyond 1..10 becomes the end it passed.
    if ((col != kColDiv && col != kColSub) || why != platform::TypedVerdict::OutOfRange)
        return;
    const std::optional<double> v = platform::ReadTypedNumber(typed);
    if (v)
        vaSpread1->grid()->SetText(col, row, QString::number(*v < kDivMin ? kDivMin : kDivMax));
}

void frmMultiScaleSet::done(int r)
{
    Form_Unload();
    QDialog::done(r);
}

void frmMultiScaleSet::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    ApplyTable();
}

void frmMultiScaleSet::ApplyTable()
{
    const platform::GridModel& m = *vaSpread1->grid();
    TrendWindowData& d = TrendData(WindowNo);
    MultiScaleTableRecord& t = d.MultiScaleTable;
    t.ScaleType = 2;
    t.SelectShown = Check1->isChecked() ? -1 : 0;
    // The text a scale cell stores: its source while it shows what it was filled with, else
    // the number typed, with the pen's decimals and the user's separator (an exponent scale's
    // as typed where it reads back).
    auto scaleText = [&](int col, int row) {
        const QString shown = m.text(col, row);
        if (shown == filled_[size_t(row)][size_t(col)])
            return source_[size_t(row)][size_t(col)];
        double v = 0;
        if (shown.trimmed().isEmpty() || !m.Number(col, row, v))
            return QString();
        // As typed (or as its arrows wrote it) where the stored scales' reader takes that text:
        // a session's own minus sign (U+2212) is no sign to it.
        if (m.NumberDecimals(col, row) < 0)
            return vt::readableText(shown.trimmed(), v, sep());
        return vt::fixedText(std::clamp(v, -kScaleLimit, kScaleLimit), m.NumberDecimals(col, row), sep());
    };
    auto division = [&](int col, int row) {
        bool ok = false;
        const int v = m.text(col, row).trimmed().toInt(&ok);
        return int16_t(ok ? std::clamp(v, kDivMin, kDivMax) : kDivMin);
    };
    for (int i = 1; i <= kRows; ++i) {
        MultiScaleEntry& e = t.Entries[size_t(i)];
        e.Low = scaleText(kColLow, i);
        d.PenSettings.ScaleLow[size_t(i)] = e.Low;
        e.High = scaleText(kColHigh, i);
        d.PenSettings.ScaleHigh[size_t(i)] = e.High;
        e.Divisions = division(kColDiv, i);
        e.SubDivisions = division(kColSub, i);
        e.Shown = m.text(kColShown, i).trimmed() == QLatin1String("1") ? -1 : 0;
    }
    if (owner_ && owner_->Label1)
        owner_->Label1->setText(QStringLiteral("TAG"));
}
