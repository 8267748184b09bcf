/*
 * Turns the pen grid's cell texts into numbers, format codes and stored scale texts, and judges
 * whether a row may be applied. Two readers run through it: stored texts go through CellNumber and
 * typed ones through TypedNumber, and the row check picks one by whether a scale end was given or
 * typed. A failed check travels as a text and column pair that PenRowMessage turns into words. The
 * later functions compare two settings records and carry scales from pen to pen and into the
 * multi-scale table. Nothing is kept between calls; the session's decimal sign is the shared
 * input.
 */
#include "tools/pengrid.h"

#include "common/language.h"
#include "platform/grid/valuetext.h"
#include "platform/typednumber.h"
#include "recorder/detect/filedetect.h"
#include "trend/interaction/multiscale.h"

#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <optional>

namespace vt = platform::valuetext;

namespace pens {

namespace {
// Without a positive code the decimal sign falls back to a point.
QChar userSep() { return DecimalSepCode > 0 ? QChar(DecimalSepCode) : QChar(u'.'); }
} // namespace

int PenRowCount(const QStringList& openFileNames)
{
    // This test has to come first, since first() must not be called on an empty list.
    if (openFileNames.isEmpty())
        return 128;
    return etc::FileExtension3(openFileNames.first()) == QLatin1String("T5W") ? kPenCount : 128;
}

QStringList SourceItems(int sourceChannels)
{
    QStringList items{QStringLiteral("---")};
    for (int n = 1; n <= sourceChannels; ++n)
        items << QStringLiteral("No") + QString::number(n);
    return items;
}

QStringList FormatItems(QChar d)
{
    return {QStringLiteral("---"), QStringLiteral("##E###"), QStringLiteral("##") + d + QStringLiteral("#E###"),
            QStringLiteral("##") + d + QStringLiteral("##E###"), QStringLiteral("##") + d + QStringLiteral("###E###")};
}

QStringList FormatItemsFor(int code, QChar d)
{
    QStringList items = FormatItems(d);
    // The five fixed items cover codes 0 to 4. Code 5 adds "##.####E###", with four marks after
    // the sign. The added item sits at index 5 whatever its code, so a list position above 4 is no
    // format code; FormatCodeOfItem reads it from the text.
    if (code > 4)
        items << QStringLiteral("##") + d + QString(code - 1, u'#') + QStringLiteral("E###");
    return items;
}

int FormatCodeOfItem(const QString& item, QChar d)
{
    // For the fixed items the list position is the code itself, so their order must not change.
    const qsizetype k = FormatItems(d).indexOf(item);
    if (k >= 0)
        return int(k);
    const QString head = QStringLiteral("##") + d, tail = QStringLiteral("E###");
    // The size test demands at least one character between head and tail, so "##.E###" is refused
    // and the cut below never gets a negative length.
    if (!item.startsWith(head) || !item.endsWith(tail) || item.size() <= head.size() + tail.size())
        return -1;
    const QStringView marks = QStringView(item).mid(head.size(), item.size() - head.size() - tail.size());
    for (const QChar c : marks)
        if (c != u'#')
            return -1;
    // The inverse of FormatItemsFor: the four marks of "##.####E###" give code 5.
    return int(marks.size()) + 1;
}

bool CellNumber(const QString& text, double& out)
{
    // Infinities and NaN are refused, but 1E+308 is finite and passes, which ScalesFromSources
    // needs to recognise an unset scale.
    return vt::parseNumber(text, out, userSep()) && std::isfinite(out);
}

bool TypedNumber(const QString& text, double& out)
{
    const std::optional<double> v = platform::ReadTypedNumber(text);
    // On failure the caller's value stays as it was.
    if (v)
        out = *v;
    return v.has_value();
}

QString StoredScaleText(const QString& typed)
{
    double meant = 0;
    if (!TypedNumber(typed, meant))
        return typed;
    // Its digits and form as typed, with the session's decimal sign for a point.
    return vt::readableText(platform::TypedNumberAsTyped(typed, meant), meant, userSep());
}

bool MantissaInRange(double value, int decimals)
{
    // The formula alone gives 9 for 0 decimals too; the branch matters for a negative count, where
    // -1 would otherwise make the bound 0.
    const double bound = decimals <= 0 ? 9.0 : 10.0 - std::pow(10.0, -std::min(decimals, 15));
    // The bound as its decimal text says it (9.99 is not quite 9.99 in binary).
    return std::abs(value) <= bound + 1e-12;
}

namespace {

// The exponent checks of one scale text of a value-kind-1 pen: true when it passes.
bool exponentTextValid(const QString& text, int storedDecimals)
{
    const qsizetype e = text.indexOf(u'E');
    if (e < 0)
        return true; // a plain number is compared by its value
    double mantissa = 0;
    // With one stored decimal "9.9E+03" passes, while "12.3E+2" fails because 12.3 is above 9.9.
    if (!TypedNumber(text.left(e), mantissa) || !MantissaInRange(mantissa, storedDecimals))
        return false;
    const QString rest = text.mid(e + 1);
    // The sign is compulsory: "2.0E+5" passes and "2.0E5" does not.
    if (rest.isEmpty() || (rest[0] != u'+' && rest[0] != u'-'))
        return false;
    bool ok = false;
    const int exponent = rest.mid(1).toInt(&ok);
    // The sign was cut off above, so this limits the exponent to -15..15. A bare "E+" leaves no
    // digits and fails through ok; "E+-3" reads as -3 and fails the lower bound.
    return ok && exponent >= 0 && exponent <= 15;
}

} // namespace

bool ScaleBeyondNumberCells(const QString& low, const QString& high)
{
    auto beyond = [](const QString& text) {
        double v = 0;
        // 300000 itself still fits a number cell. The upper limit keeps out the 1E+308 of an unset
        // scale, and a text that is no number counts as not beyond.
        return CellNumber(text, v) && std::abs(v) > kScaleLimit && std::abs(v) <= ScrollTM::kExponentScaleLimit;
    };
    return beyond(low) || beyond(high);
}

PenRowFault CheckPenRow(const PenRowTexts& row, int32_t valueKind, int storedDecimals)
{
    double d = 0, low = 0, high = 0;
    // A given scale is the pen's stored text, read as stored texts are; what the user typed is
    // read as every number box reads it.
    auto number = [](const QString& text, bool given, double& v) { return given ? CellNumber(text, v) : TypedNumber(text, v); };
    if (!TypedNumber(row.Decimals, d))
        return {kTextNotNumber, kColDecimals};
    if (!number(row.Low, row.LowGiven, low))
        return {kTextNotNumber, kColLow};
    // Must follow the number test: exponentTextValid accepts a text without "E" unread, relying on
    // it having been read already.
    if (valueKind == 1 && !row.LowGiven && !exponentTextValid(row.Low.trimmed(), storedDecimals))
        return {kTextNotScaleForm, kColLow};
    if (!row.LowGiven && multiscale::TooNearZero(low))
        return {kTextTooNearZero, kColLow};
    if (!number(row.High, row.HighGiven, high))
        return {kTextNotNumber, kColHigh};
    if (valueKind == 1 && !row.HighGiven && !exponentTextValid(row.High.trimmed(), storedDecimals))
        return {kTextNotScaleForm, kColHigh};
    if (!row.HighGiven && multiscale::TooNearZero(high))
        return {kTextTooNearZero, kColHigh};
    // A range that falls as it was given (the multi-scale table's, a file's scale) is the pen's
    // as it stands: the dialog sets none, and the pen's other cells and the other pens still go
    // through. Only a range the dialog would set itself must rise.
    const bool givenFalling = row.LowGiven && row.HighGiven && high < low;
    // Written as a negation so that equal ends fail as well. Given ends 10 and 0 pass, but the
    // same pair with one end typed is refused.
    if (!(high > low) && !givenFalling)
        return {kTextHighNotAbove, kColHigh};
    return {};
}

bool GivenScaleText(const QString& shown, const QString& stored, const QString& decimals, QChar decimalSep)
{
    const QString t = shown.trimmed();
    // An emptied cell never counts as given, even when the stored text is empty too.
    if (t.isEmpty())
        return false;
    if (t == stored.trimmed())
        return true;
    double c = 0;
    // With "1.50E+03" stored and 1 in the decimals cell, a shown "1.5E+03" still counts as given.
    // Decimals that are no number rule this match out.
    return CellNumber(decimals, c) && t == RewriteExponentText(stored.trimmed(), int(c), decimalSep);
}

QString PenCellName(int col)
{
    // CheckPenRow reports only the low, high and decimals columns, so the last case stands for
    // decimals.
    const int second = col == kColLow ? 72 : col == kColHigh ? 71 : 284;
    return Common::GetLangText(107) + u' ' + Common::GetLangText(second);
}

QString PenRowMessage(int row, const PenRowFault& fault, int storedDecimals)
{
    QString text = Common::GetLangText(fault.Text);
    if (fault.Text == kTextHighNotAbove) {
        text = text.arg(PenCellName(kColHigh), PenCellName(kColLow));
    } else if (fault.Text == kTextTooNearZero) {
        text = text.arg(PenCellName(fault.Col), platform::TypedLeastText(multiscale::kLeastEnd));
    } else if (fault.Text == kTextNotScaleForm) {
        // The same 0 to 2 limit as RewriteExponentText. Two decimals give the bound 9.99 and the
        // example "1.50E+03"; none give 9 and "2E+03".
        const int d = std::clamp(storedDecimals, 0, 2);
        const double bound = d == 0 ? 9.0 : 10.0 - std::pow(10.0, -d);
        const QString example = vt::fixedText(d == 0 ? 2.0 : 1.5, d, userSep()) + QStringLiteral("E+03");
        text = text.arg(PenCellName(fault.Col), vt::fixedText(bound, d, userSep()), example);
    } else {
        text = text.arg(PenCellName(fault.Col));
    }
    return QStringLiteral("No") + QString::number(row) + QStringLiteral("\r\n") + text;
}

QString RewriteExponentText(const QString& stored, int decimals, QChar decimalSep)
{
    const QString up = stored.toUpper();
    const qsizetype e = up.indexOf(u'E');
    double mantissa = 0;
    if (e < 0 || !vt::parseNumber(up.left(e), mantissa, decimalSep))
        return stored;
    // The mantissa is reformatted but not shifted: "12.3E+2" at 0 decimals becomes "12E+2", its
    // exponent untouched. Digits dropped here can come back only from the stored text, so pass
    // that and not an earlier result.
    return vt::fixedText(mantissa, std::clamp(decimals, 0, 2), decimalSep) + up.mid(e);
}

bool PensChanged(const PenSettingsRecord& a, const PenSettingsRecord& b)
{
    // Slots count from 1. Scale, decimals and value kind are left out here; scale texts have their
    // own comparison below.
    for (size_t i = 1; i <= size_t(kPenCount); ++i)
        if (a.SourceA[i] != b.SourceA[i] || a.Operator[i] != b.Operator[i] || a.SourceB[i] != b.SourceB[i]
            || a.Constant[i] != b.Constant[i] || a.PenOn[i] != b.PenOn[i])
            return true;
    return false;
}

bool ScaleTextsChanged(const PenSettingsRecord& a, const PenSettingsRecord& b, int p)
{
    if (p < 1 || p > kPenCount)
        return false;
    // Compared as texts, so "5" and "5.0" count as a change.
    return a.ScaleLow[size_t(p)] != b.ScaleLow[size_t(p)] || a.ScaleHigh[size_t(p)] != b.ScaleHigh[size_t(p)];
}

bool AnyScaleTextChanged(const PenSettingsRecord& a, const PenSettingsRecord& b)
{
    for (int p = 1; p <= kPenCount; ++p)
        if (ScaleTextsChanged(a, b, p))
            return true;
    return false;
}

void ScalesFromSources(PenSettingsRecord& pens)
{
    // Pens are filled in ascending order, so a scale passes along a chain: if pen 130 reads 129
    // and 129 reads 5, both end with pen 5's. A source with a higher number is copied as it stands
    // at that moment.
    for (int p = 1; p <= kPenCount; ++p) {
        const auto k = size_t(p);
        const int a = pens.SourceA[k];
        if (a < 1 || a > kPenCount || a == p)
            continue;
        // No scale: empty texts, or the load's marks of a pen that no channel gave one.
        double low = 0, high = 0;
        const bool empty = pens.ScaleLow[k].isEmpty() && pens.ScaleHigh[k].isEmpty();
        const bool unset = CellNumber(pens.ScaleLow[k], low) && CellNumber(pens.ScaleHigh[k], high)
                           && low >= 1e308 && high <= -1e308;
        // A pen with just one end filled keeps what it has.
        if (!empty && !unset)
            continue;
        const auto s = size_t(a);
        pens.ScaleLow[k] = pens.ScaleLow[s];
        pens.ScaleHigh[k] = pens.ScaleHigh[s];
        // Decimals and value kind go with the texts because CheckPenRow judges an exponent text by
        // them.
        pens.Decimals[k] = pens.Decimals[s];
        pens.ValueKind[k] = pens.ValueKind[s];
    }
}

void ScalesIntoTable(const PenSettingsRecord& before, const PenSettingsRecord& pens, MultiScaleTableRecord& table)
{
    auto take = [](QString& entry, const QString& pen, const QString& was) {
        // An end equal to its text in `before` leaves the entry alone, even where the table holds
        // something else.
        if (pen == was || pen == entry)
            return;
        double a = 0, b = 0;
        // Only a pen text without an exponent can be dropped as equal; "2.0E-5" replaces an entry
        // of "0.00002" although the numbers match.
        if (!pen.contains(u'E', Qt::CaseInsensitive) && CellNumber(pen, a) && CellNumber(entry, b) && a == b)
            return;
        entry = pen;
    };
    for (size_t p = 1; p <= size_t(kMultiScaleEntries); ++p) {
        MultiScaleEntry& e = table.Entries[p];
        take(e.Low, pens.ScaleLow[p], before.ScaleLow[p]);
        take(e.High, pens.ScaleHigh[p], before.ScaleHigh[p]);
    }
}

void StoreChannelNames(recorder::ChannelTable& table, const std::vector<PenNameRow>& rows)
{
    // Rows past the pen limit are ignored, and slots past the last row keep their contents.
    const int n = std::min<int>(int(rows.size()), kPenCount);
    for (int i = 1; i <= n; ++i) {
        const PenNameRow& r = rows[size_t(i - 1)];
        table.SetTag(i, r.Tag);
        table.SetUnit(i, r.Unit);
        // The clamp comes before the narrowing cast so a large code cannot wrap; a negative one,
        // such as FormatCodeOfItem's -1, is stored as 0, the "---" item.
        table[i].FormatCode = int16_t(std::clamp(r.Format, 0, int(INT16_MAX)));
    }
}

} // namespace pens
