#include "trend/interaction/multiscale.h"

#include "platform/grid/valuetext.h"
#include "platform/labelparting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace multiscale {

namespace vt = platform::valuetext;

namespace {

// Digits after the separator in a text (0 when it has none); an exponent part that follows
// them is not counted.
int decimalsOf(const QString& text, QChar sep)
{
    const qsizetype i = text.indexOf(sep);
    if (i < 0)
        return 0;
    int n = 0;
    while (i + 1 + n < text.size() && text[i + 1 + n].isDigit())
        ++n;
    return n;
}

// Pads a number text with zeros up to `decimals` digits behind the separator, at most `maxPad`
// of them; a text with as many digits or more, and an exponent text, stay whole.
QString padded(QString text, int decimals, QChar sep, int maxPad)
{
    if (text.contains(u'E') || text.contains(u'e') || decimals <= 0)
        return text;
    qsizetype i = text.indexOf(sep);
    if (i < 0) {
        text += sep;
        i = text.size() - 1;
    }
    const int have = int(text.size() - i - 1);
    return text + QString(std::clamp(decimals - have, 0, maxPad), u'0');
}

} // namespace

std::vector<int> ColumnList(MultiScaleTableRecord& t, const PenSettingsRecord& pens, bool controlsEnabled)
{
    std::vector<int> list;
    if (controlsEnabled || t.SelectShown == -1)
        list = ShownEntries(t);
    if (list.empty()) {
        for (int k = 1; k <= kColumns; ++k) {
            MultiScaleEntry& e = t.Entries[size_t(k)];
            e.High = pens.ScaleHigh[size_t(k)];
            e.Low = pens.ScaleLow[size_t(k)];
            e.Divisions = 4;
            e.SubDivisions = 5;
            e.Shown = -1;
            list.push_back(k);
        }
    }
    return list;
}

std::vector<int> ShownEntries(const MultiScaleTableRecord& t)
{
    std::vector<int> list;
    for (int i = 1; i <= kMultiScaleEntries && int(list.size()) < kColumns; ++i)
        if (t.Entries[size_t(i)].Shown == -1)
            list.push_back(i);
    return list;
}

int PlotInset(int n, double twipsPerPixel, bool swapped, int columnWidth)
{
    if (!(twipsPerPixel > 0))
        twipsPerPixel = 15;
    if (!swapped && columnWidth > 0)
        return kInsetBase + n * columnWidth;
    const double size = swapped ? kRowHeightTwips : kColumnWidthTwips;
    return kInsetBase + int(std::nearbyint(n * size / twipsPerPixel));
}

int ColumnWidth(double widestLabel, double twipsPerPixel)
{
    if (!(twipsPerPixel > 0))
        twipsPerPixel = 15;
    const int design = int(std::nearbyint(kColumnWidthTwips / twipsPerPixel));
    if (!(widestLabel > 0) || !std::isfinite(widestLabel))
        return design;
    // The label stands from 10 % of the column's width to 1 pixel before the line at 98 %, and
    // keeps 2 pixels more from it.
    constexpr double kGap = 3;
    const int needed = int(std::ceil((widestLabel + kGap) / 0.88)) + 1;
    return std::max(design, needed);
}

int ClampDivisions(int v) { return std::clamp(v, 1, 10); }

std::vector<Tick> ScaleTicks(int divisions, int subdivisions)
{
    const int D = ClampDivisions(divisions), S = ClampDivisions(subdivisions);
    std::vector<Tick> ticks;
    ticks.push_back({0, true});
    for (int k = 1; k <= D; ++k) {
        for (int j = 1; j <= S - 1; ++j)
            ticks.push_back({(k - 1) * 1000.0 / D + j * 1000.0 / (double(D) * S), false});
        ticks.push_back({k * 1000.0 / D, true});
    }
    return ticks;
}

namespace {

bool exponentForm(const QString& text) { return text.contains(u'E', Qt::CaseInsensitive); }

// Digits of the exponent a text writes (1E+1: 1, 1.0E-03: 2); 0 without an exponent.
int exponentDigits(const QString& text)
{
    const qsizetype e = text.indexOf(u'E', 0, Qt::CaseInsensitive);
    int n = 0;
    for (qsizetype i = e + 2; e >= 0 && i < text.size() && text[i].isDigit(); ++i)
        ++n;
    return n;
}

// v in exponent form with `decimals` mantissa decimals and at least `digits` exponent digits.
QString exponentText(double v, int decimals, int digits, QChar sep)
{
    const QString t = vt::scientificText(v, decimals, sep);
    const qsizetype te = t.indexOf(u'E');
    QString exponent = t.mid(te + 2);
    while (exponent.size() > std::max(digits, 1) && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return t.left(te + 2) + exponent;
}

} // namespace

LabelForm FormOf(const QString& lowText, const QString& highText, QChar sep, int penDecimals)
{
    LabelForm f;
    for (const QString* t : {&lowText, &highText}) {
        if (!exponentForm(*t))
            continue;
        // The first text in exponent form sets the mantissa's decimals.
        if (!f.exponent)
            f.decimals = decimalsOf(*t, sep);
        f.exponentDigits = std::max(f.exponentDigits, exponentDigits(*t));
        f.exponent = true;
    }
    if (!f.exponent)
        f.decimals = std::max({decimalsOf(lowText, sep), decimalsOf(highText, sep), PenLabelDecimals(penDecimals)});
    return f;
}

int PenLabelDecimals(int decimals)
{
    // As the value axis counts them: none outside 0..4.
    return decimals >= 0 && decimals <= 4 ? decimals : 0;
}

QString DivisionText(const LabelForm& form, float v, QChar sep)
{
    // A column of whole-number ends (0 to 10) writes each tick as the number it is: 2.5, 5, 7.5.
    // Rounding to no decimals would write 3 and 8, values the ticks are not. A tick whose shortest
    // text is in exponent form (beyond 7 digits: 2.5E+07 between 0 and 100000000) is written in
    // digits as the column's ends are, those its 32-bit value holds.
    if (!form.exponent && form.decimals <= 0 && !form.wholeDigits) {
        const QString text = vt::generalTextFloat(v == 0.0f ? 0.0f : v, sep);
        if (!exponentForm(text))
            return text;
        int exponent = 0;
        const int digits = vt::exactDigitsFloat(v, exponent);
        LabelForm plain = form;
        plain.wholeDigits = true;
        plain.decimals = std::max(0, digits - 1 - exponent);
        return DivisionText(plain, v, sep);
    }
    // The tick's value as the float reads (0.1f is 0.1, not 0.100000001): the text is the
    // rounding of that value in the column's form. Its shortest text of 7 digits reads it to its
    // last digit; a label that writes digits beyond those (1000000.25 with a decimal) reads the
    // digits the float holds, never a 1000000 that would write 1000000.0.
    int exponent = 0;
    vt::exactDigitsFloat(v, exponent);
    const int lastDigit = form.exponent ? exponent - form.decimals : -form.decimals;
    double x = 0;
    vt::parseNumber(lastDigit >= exponent - 6 ? vt::generalTextFloat(v, sep) : vt::exactTextFloat(v, sep), x, sep);
    // A scale in exponent form (a recorder's 10.00E-3 .. 10.00E+2) is labelled in that form
    // throughout: fixed decimals would write every inner label of a small scale as 0.00.
    if (form.exponent)
        return exponentText(x, form.decimals, form.exponentDigits, sep);
    // A tick at zero is the single digit 0 between ends of decimals (-5.0 · 0 · 5.0).
    if (v == 0.0f)
        return QStringLiteral("0");
    return vt::fixedText(x, form.decimals, sep);
}

QString EndText(const LabelForm& form, const QString& text, QChar sep)
{
    double v = 0;
    if (!vt::parseNumber(text, v, sep))
        return text;
    if (form.exponent)
        return exponentForm(text) ? text : exponentText(v, form.decimals, form.exponentDigits, sep);
    return padded(text, form.decimals, sep, form.decimals);
}

namespace {

// The texts a pen without a channel holds (1E+308 low, -1E+308 high): no scale to label.
bool unsetText(const QString& text, QChar sep)
{
    double v = 0;
    return vt::parseNumber(text, v, sep) && std::abs(v) >= 1e308;
}

// The values of a column's inner divisions, bottom to top, in 32-bit arithmetic.
std::vector<float> innerTicks(const MultiScaleEntry& e, double lo, double hi)
{
    std::vector<float> ticks;
    const int D = ClampDivisions(e.Divisions);
    const float flo = float(lo), fhi = float(hi);
    for (int k = 1; k <= D - 1; ++k) {
        float v = flo + float(k) * (fhi - flo) / float(D);
        // A tick whose value is zero may come out a hair beside it in 32-bit arithmetic
        // (-0.3 + 3 x 0.1): it is the tick at zero.
        if (std::abs(v) <= 4 * std::numeric_limits<float>::epsilon() * std::max(std::abs(flo), std::abs(fhi)))
            v = 0.0f;
        ticks.push_back(v);
    }
    return ticks;
}

// The labels of a column in `form`: its ends (none for a pen without a channel) and the values
// of its inner divisions.
std::vector<Label> labelsIn(const MultiScaleEntry& e, const LabelForm& form, QChar sep, bool widened)
{
    std::vector<Label> labels;
    const bool unset = unsetText(e.Low, sep) || unsetText(e.High, sep);
    // An end of a column whose labels took decimals to read apart takes them too (0.0E+0 for the
    // 0E+0 typed under 7.5E-6), as an end restored without its text is written.
    auto end = [&](const QString& text) {
        if (unset)
            return QString();
        double v = 0;
        if (widened && form.exponent && vt::parseNumber(text, v, sep) && decimalsOf(text, sep) < form.decimals)
            return exponentText(v, form.decimals, form.exponentDigits, sep);
        return EndText(form, text, sep);
    };
    labels.push_back({0, end(e.Low)});
    const int D = ClampDivisions(e.Divisions);
    double lo = 0, hi = 0;
    if (!unset && vt::parseNumber(e.Low, lo, sep) && vt::parseNumber(e.High, hi, sep)) {
        const std::vector<float> ticks = innerTicks(e, lo, hi);
        for (size_t k = 1; k <= ticks.size(); ++k) {
            const float v = ticks[k - 1];
            labels.push_back({double(k) * 1000.0 / D, std::isfinite(v) ? DivisionText(form, v, sep) : QString()});
        }
    }
    labels.push_back({1000, end(e.High)});
    return labels;
}

std::vector<QString> textsOf(const std::vector<Label>& labels)
{
    std::vector<QString> texts;
    texts.reserve(labels.size());
    for (const Label& l : labels)
        texts.push_back(l.text);
    return texts;
}

// No two texts read alike.
bool distinct(const std::vector<QString>& texts) { return platform::DistinctTexts(texts) == int(texts.size()); }

// The most decimals a column's labels take in `form`: those in which each inner tick is written
// as the 32-bit value it is (its shortest exact digits); more tell nothing the tick holds.
int mostDecimals(const MultiScaleEntry& e, const LabelForm& form, QChar sep)
{
    int most = form.decimals;
    double lo = 0, hi = 0;
    if (!vt::parseNumber(e.Low, lo, sep) || !vt::parseNumber(e.High, hi, sep))
        return most;
    for (const float v : innerTicks(e, lo, hi)) {
        int exponent = 0;
        const int digits = vt::exactDigitsFloat(v, exponent);
        if (digits > 0)
            most = std::max(most, form.exponent ? digits - 1 : digits - 1 - exponent);
    }
    return most;
}

// The form a column's labels take and whether its labels read apart in it.
struct ColumnChoice {
    LabelForm form;
    bool widened = false; // decimals beyond the texts' own
    bool parted = true;
};

ColumnChoice chooseForm(const MultiScaleEntry& e, QChar sep, int penDecimals)
{
    // One form for the whole column, its ends included: a number typed into the table over a
    // scale in exponent form takes that form (5.00 becomes 5.00E+0 above 4.00E+0).
    const LabelForm own = FormOf(e.Low, e.High, sep, penDecimals);
    // A column of a pen without a channel has no labels to part.
    if (unsetText(e.Low, sep) || unsetText(e.High, sep) || distinct(textsOf(labelsIn(e, own, sep, false))))
        return {own, false, true};
    // A plain column of no decimals whose shortest texts read alike (1000000 for 1000000.25)
    // writes its values in their whole digits first (100000024), then with decimals.
    const bool whole = !own.exponent && own.decimals <= 0;
    const int from = whole ? 0 : own.decimals + 1;
    auto formAt = [&](int d) {
        LabelForm f = own;
        f.wholeDigits = whole;
        f.decimals = d;
        return f;
    };
    const platform::Parting p = platform::PartingDecimals(from, mostDecimals(e, own, sep), [&](int d) {
        const LabelForm f = formAt(d);
        return textsOf(labelsIn(e, f, sep, f.decimals != own.decimals));
    });
    // Where no form parts them all, the column's own form stands unless more decimals part more.
    const LabelForm f = formAt(p.decimals);
    const bool widened = f.decimals != own.decimals;
    if (!p.parted && platform::DistinctTexts(textsOf(labelsIn(e, own, sep, false))) >= platform::DistinctTexts(textsOf(labelsIn(e, f, sep, widened))))
        return {own, false, false};
    return {f, widened, p.parted};
}

} // namespace

LabelForm ColumnForm(const MultiScaleEntry& e, QChar sep, int penDecimals)
{
    return chooseForm(e, sep, penDecimals).form;
}

ColumnLabels LabelsOfColumn(const MultiScaleEntry& e, QChar sep, int penDecimals)
{
    const ColumnChoice c = chooseForm(e, sep, penDecimals);
    std::vector<Label> labels = labelsIn(e, c.form, sep, c.widened);
    // A tick whose 32-bit value lies beyond the column's ends (123456792 between 123456789 and
    // 123456790, ends a 32-bit value cannot tell apart) labels a value the column does not
    // reach: it is left out, and the column's span is one no digits part.
    bool beyond = false;
    double lo = 0, hi = 0;
    if (labels.size() > 2 && vt::parseNumber(e.Low, lo, sep) && vt::parseNumber(e.High, hi, sep)) {
        const std::vector<float> ticks = innerTicks(e, lo, hi);
        std::vector<Label> within{labels.front()};
        for (size_t k = 1; k + 1 < labels.size(); ++k)
            if (k > ticks.size() || (double(ticks[k - 1]) >= std::min(lo, hi) && double(ticks[k - 1]) <= std::max(lo, hi)))
                within.push_back(labels[k]);
        within.push_back(labels.back());
        beyond = within.size() < labels.size();
        labels = std::move(within);
    }
    if (c.parted)
        return {std::move(labels), beyond};
    // No form parts them: each text once, the ends kept.
    const std::vector<bool> kept = platform::KeptLabels(textsOf(labels), true);
    std::vector<Label> shown;
    for (size_t i = 0; i < labels.size(); ++i)
        if (kept[i])
            shown.push_back(labels[i]);
    return {std::move(shown), true};
}

std::vector<Label> ScaleLabels(const MultiScaleEntry& e, QChar sep, int penDecimals)
{
    return LabelsOfColumn(e, sep, penDecimals).labels;
}

double LabelSqueeze(double textWidth, double room)
{
    if (!(textWidth > room) || !(room > 0))
        return 1.0;
    return std::max(room / textWidth, 1.0 / 3.0);
}

QString RestoreText(float v, int decimals, QChar sep)
{
    return padded(vt::exactTextFloat(v, sep), decimals, sep, 3);
}

int RecordDecimals(const MultiScaleBackupEntry& e, int penDecimals)
{
    const QString low = vt::generalTextFloat(e.Low, u'.');
    const bool whole = !low.contains(u'.') && !exponentForm(low);
    return whole && e.Decimals == low.size() ? std::max(penDecimals, 0) : e.Decimals;
}

namespace {

// An entry's range: none (both 0, filled from the pen at a load) or two different ends of
// ordinary numbers whose span is one too, as the scale cells take them (no infinity, no number
// so small that it is held without its precision, no span beyond what a Single holds). A range
// may fall (a low of 100 above a high of 0): the table takes it, as a file's own scale may be,
// and the column and its curve are drawn upside down; equal ends are never written (BackupOf
// keeps them as 0 to 1000, and the texts beside them a range they cannot hold).
bool usableRange(float low, float high)
{
    if (low == 0.0f && high == 0.0f)
        return true;
    // A finite Single that is 0 or normal: the rule the scale cells refuse by (TooNearZero).
    auto ordinary = [](float v) { return std::isfinite(v) && !TooNearZero(v); };
    return ordinary(low) && ordinary(high) && low != high && std::fpclassify(std::abs(high - low)) == FP_NORMAL;
}

} // namespace

bool TooNearZero(double v) { return v != 0 && std::abs(v) < kLeastEnd; }

bool BackupUsable(const MultiScaleBackupRecord& r)
{
    auto flag = [](int16_t f) { return f == -1 || f == 0; };
    if (r.ScaleType < 0 || r.ScaleType > 2 || !flag(r.SelectShown))
        return false;
    for (int i = 1; i <= kMultiScaleEntries; ++i) {
        const MultiScaleBackupEntry& e = r.Entries[size_t(i)];
        if (!flag(e.Shown) || !usableRange(e.Low, e.High))
            return false;
    }
    return true;
}

namespace {

// A scale text as the number it writes, within what a Single holds: the user's decimal separator
// or a point; false when it is no number.
bool scaleNumber(const QString& text, QChar sep, double& out)
{
    QString t = text.trimmed();
    if (sep != u'.')
        t.replace(sep, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || std::abs(v) > 3.4028235e38)
        return false;
    out = v;
    return true;
}

// The same as the Single the record keeps of it.
bool scaleNumber(const QString& text, QChar sep, float& out)
{
    double v = 0;
    if (!scaleNumber(text, sep, v))
        return false;
    out = float(v);
    return true;
}

// A kept text (a point for its separator) in the session's form.
QString inSession(QString kept, QChar sep)
{
    if (sep != u'.')
        kept.replace(QLatin1Char('.'), sep);
    return kept;
}

} // namespace

QString KeptText(const QString& text, QChar sep)
{
    float v = 0;
    const QString t = text.trimmed();
    if (t.isEmpty() || t != text || !scaleNumber(t, sep, v))
        return {};
    QString kept = t;
    if (sep != u'.')
        kept.replace(sep, QLatin1Char('.'));
    return kept;
}

std::optional<QString> ShownText(const QString& kept, float stored, QChar sep)
{
    float v = 0;
    if (kept.isEmpty() || !scaleNumber(kept, u'.', v) || v != stored)
        return std::nullopt;
    return inSession(kept, sep);
}

bool RangeInTextsOnly(const MultiScaleBackupEntry& b, const MultiScaleTexts& kept)
{
    double low = 0, high = 0;
    if (b.Low != 0.0f || b.High != 1000.0f || kept.Low.isEmpty() || kept.High.isEmpty()
        || !scaleNumber(kept.Low, u'.', low) || !scaleNumber(kept.High, u'.', high))
        return false;
    // Two ends the table takes: ordinary numbers (TooNearZero) that differ, yet are one Single.
    return low != high && float(low) == float(high) && !TooNearZero(low) && !TooNearZero(high);
}

KeptEnds KeptEndsOf(const MultiScaleBackupEntry& b, const MultiScaleTexts& kept, QChar sep)
{
    if (RangeInTextsOnly(b, kept))
        return {inSession(kept.Low, sep), inSession(kept.High, sep)};
    return {ShownText(kept.Low, b.Low, sep), ShownText(kept.High, b.High, sep)};
}

bool NeverFilled(const MultiScaleTableRecord& t)
{
    for (int e = 1; e <= kMultiScaleEntries; ++e)
        if (!t.Entries[size_t(e)].Low.isEmpty() || !t.Entries[size_t(e)].High.isEmpty())
            return false;
    return true;
}

MultiScaleBackupRecord BackupOf(const MultiScaleTableRecord& m, QChar sep, BackupDecimals decimals)
{
    MultiScaleBackupRecord r;
    r.ScaleType = m.ScaleType;
    r.SelectShown = m.SelectShown;
    if (NeverFilled(m))
        return r;
    for (int e = 1; e <= kMultiScaleEntries; ++e) {
        const MultiScaleEntry& x = m.Entries[size_t(e)];
        MultiScaleBackupEntry& b = r.Entries[size_t(e)];
        float v = 0;
        if (scaleNumber(x.Low, sep, v))
            b.Low = v;
        if (scaleNumber(x.High, sep, v))
            b.High = v;
        // Ends that are one Single have no room in the record (a reader takes them for damage):
        // the stand-in goes there, and the texts beside it keep a range of two numbers.
        if (b.Low == b.High) {
            b.Low = 0;
            b.High = 1000;
        }
        r.Texts[size_t(e)] = {KeptText(x.Low, sep), KeptText(x.High, sep)};
        if (decimals == BackupDecimals::AsShown) {
            b.Decimals = int16_t(std::min(std::max(decimalsOf(x.Low, sep), decimalsOf(x.High, sep)), 32767));
        } else {
            // Characters after the first separator; a text without one counts whole.
            const int at = int(x.Low.indexOf(sep)) + 1;
            b.Decimals = int16_t(x.Low.size() - at);
        }
        b.Divisions = x.Divisions;
        b.SubDivisions = x.SubDivisions;
        b.Shown = x.Shown;
    }
    return r;
}

void MultiScaleRestore(MultiScaleTableRecord& t, const MultiScaleBackupRecord& backup, QChar sep)
{
    t.SelectShown = backup.SelectShown;
    t.ScaleType = backup.SelectShown == -1 ? backup.ScaleType : 0;
    for (int i = 1; i <= kMultiScaleEntries; ++i) {
        const MultiScaleBackupEntry& b = backup.Entries[size_t(i)];
        MultiScaleEntry& e = t.Entries[size_t(i)];
        // The text the table showed, in its form (50.0E-3, 2.500), when it was kept with the
        // number (or holds a range the number cannot); else the number itself, as a record
        // without texts brings it.
        const KeptEnds kept = KeptEndsOf(b, backup.Texts[size_t(i)], sep);
        e.Low = kept.Low.value_or(RestoreText(b.Low, b.Decimals, sep));
        e.High = kept.High.value_or(RestoreText(b.High, b.Decimals, sep));
        e.Divisions = int16_t(ClampDivisions(b.Divisions));
        e.SubDivisions = int16_t(ClampDivisions(b.SubDivisions));
        e.Shown = b.Shown;
    }
}

int LabelDecimalsOf(const PenSettingsRecord& pens, int entry)
{
    const auto i = size_t(std::clamp(entry, 1, kMultiScaleEntries));
    return pens.ValueKind[i] == 1 ? 0 : pens.Decimals[i];
}

namespace {

// No ends of the entry came with a text that reads as its number.
bool keptWithoutTexts(const MultiScaleTexts& kept) { return kept.Low.isEmpty() && kept.High.isEmpty(); }

// A kept number as the end of a column of `decimals` decimals: in exponent form (its value as the
// Single reads, 2.0E-5 for 2E-05) or as restored.
QString endText(float v, int decimals, bool exponent, QChar sep)
{
    if (!exponent)
        return RestoreText(v, decimals, sep);
    double x = 0;
    vt::parseNumber(vt::exactTextFloat(v, sep), x, sep);
    return exponentText(x, decimals, 1, sep);
}

} // namespace

bool KeepsTexts(const MultiScaleBackupRecord& r)
{
    return std::any_of(r.Texts.begin(), r.Texts.end(), [](const MultiScaleTexts& t) { return !keptWithoutTexts(t); });
}

void UnsetEntriesFromPens(MultiScaleTableRecord& t, const MultiScaleBackupRecord& backup, const PenSettingsRecord& pens,
                          QChar sep)
{
    for (int i = 1; i <= kMultiScaleEntries; ++i) {
        const auto k = size_t(i);
        const MultiScaleBackupEntry& b = backup.Entries[k];
        const QString &low = pens.ScaleLow[k], &high = pens.ScaleHigh[k];
        if (b.Low != 0.0f || b.High != 1000.0f || !keptWithoutTexts(backup.Texts[k]))
            continue;
        if (!unsetText(low, sep) && !unsetText(high, sep))
            continue;
        t.Entries[k].Low = low;
        t.Entries[k].High = high;
    }
}

void FormEndsWithoutTexts(MultiScaleTableRecord& t, const MultiScaleBackupRecord& backup, const PenSettingsRecord& pens,
                          QChar sep)
{
    // More decimals than a Single's digits tell nothing more.
    constexpr int kMostCounted = 4;
    for (int i = 1; i <= kMultiScaleEntries; ++i) {
        const auto k = size_t(i);
        const MultiScaleBackupEntry& b = backup.Entries[k];
        const KeptEnds kept = KeptEndsOf(b, backup.Texts[k], sep);
        const bool lowKept = kept.Low.has_value();
        const bool highKept = kept.High.has_value();
        MultiScaleEntry& e = t.Entries[k];
        if ((lowKept && highKept) || unsetText(e.Low, sep) || unsetText(e.High, sep))
            continue;
        const bool exponent = pens.ValueKind[k] == 1;
        const int penDecimals = LabelDecimalsOf(pens, i);
        auto write = [&](int decimals) {
            if (!lowKept)
                e.Low = endText(b.Low, decimals, exponent, sep);
            if (!highKept)
                e.High = endText(b.High, decimals, exponent, sep);
        };
        // A plain end stays as restored, in the decimals the table showed; an end in exponent
        // form takes at least the mantissa decimals that write its number (1000001 is 1.000001E+6,
        // never the 1E+6 that 1000000 is too).
        if (exponent) {
            int needed = 0;
            for (const float v : {b.Low, b.High}) {
                int at = 0;
                needed = std::max(needed, vt::exactDigitsFloat(v, at) - 1);
            }
            write(std::max(std::clamp<int>(b.Decimals, 0, kMostCounted), needed));
        }
        // Where two labels of the column would read alike, the ends take the decimals its labels
        // take to read apart, so that the table shows them as the column does.
        const LabelForm form = ColumnForm(e, sep, penDecimals);
        if (form.decimals != FormOf(e.Low, e.High, sep, penDecimals).decimals)
            write(form.decimals);
    }
}

} // namespace multiscale
