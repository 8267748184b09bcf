/*
 * Turns an axis's settings into what is drawn: label positions and texts, grid positions, rounded
 * steps and fonts. Setters store a value and mark the owning chart dirty; readers of effective
 * values make the chart lay itself out first. Label generation walks the range by the label step,
 * formats each value and then separates texts that would read alike, and in some cases the grid
 * takes its positions from those labels. Number formatting first builds a text with "." and ",",
 * then exchanges these signs for the session's, taken from one source shared by the whole process.
 */
#include "platform/chart/chartaxis.h"
#include "platform/chart/chart2d.h"
#include "platform/labelparting.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace chart {

QFont ChartFont::toQFont() const
{
    QFont f(name);
    // Qt accepts only sizes above zero, so zero or less becomes 8 points.
    f.setPointSizeF(size > 0 ? size : 8.0);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Both dash lengths share one Qt style, and an unknown pattern is drawn solid.
Qt::PenStyle penStyleFor(int pattern)
{
    switch (pattern) {
    case LineNone: return Qt::NoPen;
    case LineLongDash: return Qt::DashLine;
    case LineDotted: return Qt::DotLine;
    case LineShortDash: return Qt::DashLine;
    case LineDashDot: return Qt::DashDotLine;
    case LineDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

QStringList textLines(const QString& text)
{
    QString s = text;
    // The pair has to go first; replacing a lone "\r" earlier would turn one line break into two.
    // Empty text still gives one empty line.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

void ChartAxis::touched(int dirty)
{
    // An axis without a chart can be changed silently, whereas the readers below need an owner.
    if (owner_)
        owner_->touch(dirty);
}

// The effective values are results of the layout, so it is brought up to date before they are
// read.
double ChartAxis::min() const { owner_->layout(); return effMin_; }
double ChartAxis::max() const { owner_->layout(); return effMax_; }
double ChartAxis::labelSpacing() const { owner_->layout(); return effLabel_; }
double ChartAxis::tickSpacing() const { owner_->layout(); return effTick_; }
double ChartAxis::gridSpacing() const { owner_->layout(); return effGrid_; }

void ChartAxis::setStored(AutoValue mn, AutoValue mx, AutoValue lab, AutoValue tick, AutoValue grid)
{
    // The fields are set directly so that five changes cause one notification.
    min_ = mn;
    max_ = mx;
    label_ = lab;
    tick_ = tick;
    grid_ = grid;
    touched(DirtyAll);
}

void ChartAxis::addValueLabel(double value, const QString& text, const QColor& color)
{
    // Kept in the order of adding, with equal values allowed; annotations() sorts its own copy.
    valueLabels_.push_back({value, text, color});
    touched(DirtyAll);
}

void ChartAxis::removeAllValueLabels()
{
    if (valueLabels_.empty())
        return;
    valueLabels_.clear();
    touched(DirtyAll);
}

bool ChartAxis::removeValueLabel(double value)
{
    for (auto it = valueLabels_.begin(); it != valueLabels_.end(); ++it) {
        // The comparison is exact, so a label stored at 0.1 + 0.2 is not found by 0.3. Of several
        // equal values the first one goes.
        if (it->value == value) {
            valueLabels_.erase(it);
            touched(DirtyAll);
            return true;
        }
    }
    return false;
}

void ChartAxis::setValueLabels(std::vector<ValueLabel> labels)
{
    valueLabels_ = std::move(labels);
    touched(DirtyAll);
}

QFont ChartAxis::labelFont() const { return numberFont(font_.toQFont()); }

// Puts a Latin family in front of a Japanese font with wide periods, so that digits and the
// decimal point come from the Latin one and the characters it lacks from the font asked for. Other
// fonts come back unchanged.
QFont numberFont(const QFont& f)
{
    // The font database needs a running GUI application.
    if (!QGuiApplication::instance())
        return f;
    static QMutex guard;
    static QHash<QString, bool> japanese; // by the family asked for: its period set apart
    static std::optional<QString> latin;
    QMutexLocker lock(&guard);
    // No value means not searched yet, an empty name means searched and none found, so the search
    // runs once.
    if (!latin) {
        latin = QString();
        for (const char* name : {"DejaVu Sans", "Liberation Sans", "Noto Sans", "Arial", "Helvetica", "Nimbus Sans"}) {
            const QString family = QString::fromLatin1(name);
            if (QFontDatabase::hasFamily(family)
                && !QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)) {
                *latin = family;
                break;
            }
        }
    }
    if (latin->isEmpty())
        return f;
    // Keyed by family alone: the size and weight first asked for decide for later ones.
    auto it = japanese.constFind(f.family());
    if (it == japanese.cend()) {
        // A font made for Japanese whose period is as wide as a digit: the period stands alone
        // in the middle of its cell, apart from the digits around it.
        const QFontMetricsF fm(f);
        // QFontInfo names the family really used, which may differ from the one asked for. With
        // digits 10 wide, a period of 9 or more counts as a full cell, one of 5 does not.
        it = japanese.insert(f.family(),
                             QFontDatabase::writingSystems(QFontInfo(f).family()).contains(QFontDatabase::Japanese)
                                 && fm.horizontalAdvance(QLatin1Char('.')) >= 0.9 * fm.horizontalAdvance(QLatin1Char('0')));
    }
    if (!*it)
        return f;
    QFont out = f;
    QStringList families = f.families();
    // A font may carry just its single family name; without this the Latin family would stand
    // alone and the requested one would be lost.
    if (families.isEmpty())
        families = {f.family()};
    families.prepend(*latin);
    out.setFamilies(families);
    return out;
}

QString ChartAxis::formatValue(double v) const
{
    // In the general format the label step decides the decimals, so a value reads like the labels
    // beside it.
    return formatNumber(v, numberFormat_, effLabel_);
}

namespace {

// A number format with `extra` more decimals: of the mantissa in an exponent format ("0.0E+00"
// gives "0.000E+00" with 2), of the number in a fixed one; none for the general format, whose
// decimals follow the step.
QString withMoreDecimals(const QString& format, int extra)
{
    const QString f = format.trimmed();
    if (f.isEmpty() || f.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return format;
    const int e = f.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    QString mantissa = e < 0 ? f : f.left(e);
    // A format without decimals needs the point first: "0E+00" with 1 becomes "0.0E+00".
    if (!mantissa.contains(QLatin1Char('.')))
        mantissa += QLatin1Char('.');
    return mantissa + QString(extra, QLatin1Char('0')) + (e < 0 ? QString() : f.mid(e));
}

// Automatic labels that would read alike in the axis's format (a narrow range in an exponent
// format of one decimal: 5.0E+08 at every step) take as many decimals more as part them, within
// the digits a number holds; where none do, each text stands once.
void partLabels(std::vector<std::pair<double, QString>>& labels, const QString& format, double step)
{
    constexpr int kMostExtra = 15;
    // The step shrinks along with the added decimals because the general format takes its decimals
    // from it: a step of 5 with 2 more becomes 0.05 and gives two decimals. With 0 the finished
    // texts are used again.
    const auto textsAt = [&](int extra) {
        std::vector<QString> texts;
        texts.reserve(labels.size());
        for (const auto& [v, text] : labels)
            texts.push_back(extra == 0 ? text : formatNumber(v, withMoreDecimals(format, extra), step / std::pow(10.0, extra)));
        return texts;
    };
    const platform::Parting parting = platform::PartingDecimals(0, kMostExtra, textsAt);
    if (parting.parted && parting.decimals == 0)
        return; // they read apart as they are
    const std::vector<QString> texts = textsAt(parting.decimals);
    // When no number of decimals separates the texts, this picks which labels remain; the others
    // are dropped together with their positions.
    const std::vector<bool> kept = platform::KeptLabels(texts, false);
    std::vector<std::pair<double, QString>> shown;
    for (size_t k = 0; k < labels.size(); ++k)
        if (kept[k])
            shown.emplace_back(labels[k].first, texts[k]);
    labels = std::move(shown);
}

} // namespace

// Gives value and text pairs inside the visible range. When there are more than cap, value labels
// and decades are cut off at cap, while evenly spaced labels are left out altogether.
std::vector<std::pair<double, QString>> ChartAxis::annotations(int cap) const
{
    owner_->layout();
    std::vector<std::pair<double, QString>> out;
    // A reversed axis has its minimum above its maximum, so the limits are put in order first.
    const double lo = std::min(effMin_, effMax_), hi = std::max(effMin_, effMax_);
    if (annotationMethod_ == AnnotateValueLabels) {
        for (const ValueLabel& l : valueLabels_) {
            if (l.value >= lo && l.value <= hi && int(out.size()) < cap)
                out.emplace_back(l.value, l.text);
        }
        // Runs after the cap, so the labels added first survive it. Stable sorting keeps equal
        // values in the order of adding.
        std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return out;
    }
    if (isLogarithmic_) {
        // Zero and negative numbers have no logarithm.
        if (lo <= 0)
            return out;
        // Rounding outwards may add a decade at either end, which the range test removes: 5 to
        // 2000 tries 1 to 10000 and keeps 10, 100 and 1000. Passing the value as its own step
        // gives 0.01 two decimals and 100 none.
        for (int e = int(std::floor(std::log10(lo))); e <= int(std::ceil(std::log10(hi))) && int(out.size()) < cap; ++e) {
            const double v = std::pow(10.0, e);
            if (v >= lo * (1 - 1e-9) && v <= hi * (1 + 1e-9))
                out.emplace_back(v, formatNumber(v, numberFormat_, v));
        }
        return out;
    }
    const double step = effLabel_;
    // Written as a negation so that NaN is caught as well.
    if (!(step > 0) || !std::isfinite(step) || (hi - lo) / step > cap)
        return out; // a spacing of zero or a flood of labels draws none rather than hang
    const double eps = step * 1e-9;
    // Each position is a multiple of the step, so rounding errors do not add up. From 3 to 21 by
    // 5, k runs from 1 to 4. The margin keeps the end label when 3 * 0.1 comes out slightly above
    // 0.3.
    for (double k = std::ceil((lo - eps) / step); k * step <= hi + eps; k += 1) {
        double v = k * step;
        // A range starting just below zero can make std::ceil return negative zero; this turns it
        // into plain zero.
        if (std::fabs(v) < eps)
            v = 0;
        out.emplace_back(v, formatNumber(v, numberFormat_, step));
    }
    // Needs the complete list, since texts are compared with one another.
    partLabels(out, numberFormat_, step);
    return out;
}

std::vector<double> ChartAxis::gridValues() const
{
    owner_->layout();
    std::vector<double> at;
    const LineStyle line = gridDefault_ ? DefaultGridLine : gridLine_;
    // The second Y axis draws no grid, and a line style of none gives no positions either.
    if (id_ == AxisId::Y2 || (!gridShown_ && !gridDefault_) || line.pattern == LineNone)
        return at;
    // Lines stand where the labels stand, by decades or at the value labels, and the grid spacing
    // is not used.
    if (isLogarithmic_) {
        for (const auto& [v, t] : annotations(1000))
            at.push_back(v);
        return at;
    }
    if (gridDefault_ && id_ == AxisId::Y && isShown_ && annotationMethod_ == AnnotateValueLabels) {
        // A value label with empty text gets no line.
        for (const auto& [v, t] : annotations(1000))
            if (!t.isEmpty())
                at.push_back(v);
        return at;
    }
    // The default grid follows the labels, a grid switched on explicitly has its own spacing.
    const double step = gridDefault_ ? effLabel_ : effGrid_;
    const double lo = std::min(effMin_, effMax_), hi = std::max(effMin_, effMax_);
    // Spacing of zero or below, or more than a thousand lines, draws no grid.
    if (step > 0 && std::isfinite(step) && (hi - lo) / step <= 1000)
        for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + step * 1e-9; k += 1)
            at.push_back(k * step);
    return at;
}

// Rounds up to 1, 2, 5 or 10 times a power of ten: 0.03 has the power 0.01 and the factor 3, which
// becomes 5 and gives 0.05. Unusable input gives 1.
double niceStep(double raw)
{
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double e = std::floor(std::log10(raw));
    const double base = std::pow(10.0, e);
    const double f = raw / base;
    // The margin stops a factor of 2 with a tiny rounding error from jumping to 5.
    double m = f <= 1.0 + 1e-9 ? 1 : f <= 2.0 + 1e-9 ? 2 : f <= 5.0 + 1e-9 ? 5 : 10;
    return m * base;
}

// Both raw and the result count units of unitMs. The step is rounded up to a customary length of
// time: 4 with a unit of one hour gives 6 hours.
double roundTimeStep(double raw, double unitMs)
{
    if (!(unitMs > 0) || !std::isfinite(unitMs))
        return niceStep(raw);
    // A step is never shorter than one unit.
    if (!(raw > 0) || !std::isfinite(raw) || raw * unitMs <= unitMs)
        return 1;
    const double rawMs = raw * unitMs;
    constexpr double s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
    // Must stay in ascending order, because the loop takes the first step that fits.
    static const double steps[] = {1,      2,      5,      10,     20,     50,     100,    200,    500,
                                   s,      2 * s,  5 * s,  10 * s, 15 * s, 30 * s, m,      2 * m,  5 * m,
                                   10 * m, 15 * m, 30 * m, h,      2 * h,  3 * h,  6 * h,  12 * h, d,
                                   2 * d,  5 * d,  10 * d, 20 * d, 50 * d, 100 * d};
    for (const double st : steps) {
        if (st + 1e-9 < rawMs)
            continue;
        const double units = st / unitMs;
        // Lengths that would split a unit are passed over, as positions are counted in whole
        // units.
        if (std::fabs(units - std::round(units)) < 1e-9)
            return std::round(units);
    }
    // Beyond the table, or no round time is a whole number of units: whole days as 1, 2 or 5
    // times a power of ten, else whole units.
    const double days = niceStep(rawMs / d) * d / unitMs;
    // With units of one day, 150 gives 200. With units of seven days, 3 means 21 days, which
    // rounds to 50 days or 7.14 units, so the answer is 3 whole units.
    return std::fabs(days - std::round(days)) < 1e-9 ? std::round(days) : std::ceil(raw);
}

namespace {

int decimalsFor(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return 0;
    // Adds decimals until the scaled step is whole within a small tolerance: 0.25 becomes 2.5,
    // then 25, so two are used. If none fits, 12 is the limit.
    for (int d = 0; d <= 12; ++d) {
        const double s = step * std::pow(10.0, d);
        if (std::fabs(s - std::nearbyint(s)) < 1e-6 * std::max(1.0, s))
            return d;
    }
    return 12;
}

std::function<QChar()>& decimalSignSource()
{
    // Created at first use, so it can be set or read during static initialization too.
    static std::function<QChar()> source;
    return source;
}

// "." and "," of a text written in the C form, in the session's form: the decimal sign, and
// between thousands the sign that is not the decimal one.
QString inSessionForm(QString s)
{
    const QChar sign = decimalSign();
    if (sign == QLatin1Char('.'))
        return s;
    const QChar group = sign == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // Both signs are exchanged in one pass; two replacements in a row would mix them up. With a
    // decimal comma "1,234.5" becomes "1.234,5".
    for (QChar& c : s) {
        if (c == QLatin1Char('.'))
            c = sign;
        else if (c == QLatin1Char(','))
            c = group;
    }
    return s;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // Counts from the right: "1234567" gets a comma before the second and fifth digits.
        // Testing i keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

QString fixed(double v, int decimals, bool thousands)
{
    // Formats the absolute value, so the minus sign stays out of the digit grouping and is added
    // last.
    QString s = QString::number(std::fabs(v), 'f', decimals);
    bool neg = v < 0;
    // Judged on the rounded text: -0.004 with two decimals is "0.00" and loses its sign.
    if (neg && s.count(QLatin1Char('0')) + s.count(QLatin1Char('.')) == s.size())
        neg = false; // no "-0"
    if (thousands) {
        // Decimals are cut off before grouping, which applies to whole digits alone.
        const int dot = s.indexOf(QLatin1Char('.'));
        s = groupThousands(dot < 0 ? s : s.left(dot)) + (dot < 0 ? QString() : s.mid(dot));
    }
    return neg ? QLatin1Char('-') + s : s;
}

QString formatInCForm(double v, const QString& format, double step);

// A number too large or too small for fixed digits, in the exponent form the program writes
// numbers in: up to six significant digits, at least one decimal, "E", the exponent's sign and
// at least two digits (4.0E-20, 1.23457E-254, 1.0E+15).
QString exponentText(double v)
{
    QString s = QString::number(v, 'e', 5);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    // Infinity and NaN are written without an exponent and pass through.
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    // Stops at ".0", so 4.00000 is shortened to 4.0 and keeps its one decimal.
    while (mantissa.endsWith(QLatin1Char('0')) && !mantissa.endsWith(QLatin1String(".0")))
        mantissa.chop(1);
    const QStringView ex = QStringView(s).mid(e + 1);
    const QChar sign = ex.startsWith(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('+');
    QString digits = (ex.startsWith(QLatin1Char('-')) || ex.startsWith(QLatin1Char('+')) ? ex.mid(1) : ex).toString();
    while (digits.size() > 2 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return mantissa + QLatin1Char('E') + sign + digits.rightJustified(2, QLatin1Char('0'));
}

} // namespace

// The source is asked again for every formatted number, so a changed sign takes effect in the next
// text. An empty function brings back the period.
void setDecimalSignSource(std::function<QChar()> source) { decimalSignSource() = std::move(source); }

QChar decimalSign()
{
    const std::function<QChar()>& source = decimalSignSource();
    const QChar sign = source ? source() : QChar();
    // A null or blank sign would run the digits together, so a period stands in.
    return sign.isNull() || sign.isSpace() ? QChar(u'.') : sign;
}

QString formatNumber(double v, const QString& format, double step)
{
    return inSessionForm(formatInCForm(v, format, step));
}

namespace {

QString formatInCForm(double v, const QString& format, double step)
{
    // A hole marks a missing value and gives empty text.
    if (isHole(v))
        return QString();
    const QString f = format.trimmed();
    if (f.isEmpty() || f.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
        // Zero is excluded by name, since it would otherwise fall below the lower limit.
        if (v != 0 && (std::fabs(v) >= 1e15 || std::fabs(v) < 1e-12))
            return exponentText(v);
        // Labels of one axis get equal decimals: at a step of 0.25 the value 2.5 reads "2.50".
        // Without a step, up to ten significant digits are written.
        if (step > 0)
            return fixed(v, decimalsFor(step), false);
        QString s = QString::number(v, 'g', 10);
        return s;
    }
    const int e = f.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mant = e < 0 ? f : f.left(e);
    const int dot = mant.indexOf(QLatin1Char('.'));
    int decimals = 0;
    // Counts the unbroken run of placeholders after the point and stops at any other character.
    if (dot >= 0)
        for (int i = dot + 1; i < mant.size() && (mant[i] == QLatin1Char('0') || mant[i] == QLatin1Char('#')); ++i)
            ++decimals;
    const bool thousands = mant.left(dot < 0 ? mant.size() : dot).contains(QLatin1Char(','));
    if (e < 0)
        return fixed(v, decimals, thousands);
    // Exponent form: E+ always shows the sign, E- only a minus; zeros give the least digits.
    const QString ex = f.mid(e + 1);
    const bool plus = ex.startsWith(QLatin1Char('+'));
    int expDigits = 0;
    for (QChar c : ex)
        if (c == QLatin1Char('0'))
            ++expDigits;
    expDigits = std::max(1, expDigits);
    int exponent = 0;
    double m = v;
    // Zero, infinity and NaN have no usable logarithm and keep the exponent 0.
    if (v != 0 && std::isfinite(v)) {
        exponent = int(std::floor(std::log10(std::fabs(v))));
        m = v / std::pow(10.0, exponent);
        const double scale = std::pow(10.0, decimals);
        // Rounding can carry the mantissa up to 10: 9.96 with one decimal would read 10.0E+00. The
        // exponent is raised instead, and 0.996 is written as 1.0E+01.
        if (std::fabs(std::nearbyint(m * scale) / scale) >= 10.0) {
            ++exponent;
            m = v / std::pow(10.0, exponent);
        }
    }
    QString es = QString::number(std::abs(exponent)).rightJustified(expDigits, QLatin1Char('0'));
    es = (exponent < 0 ? QStringLiteral("-") : (plus ? QStringLiteral("+") : QString())) + es;
    // The exponent letter is taken from the format, so its case is kept.
    return fixed(m, decimals, false) + f.mid(e, 1) + es;
}

} // namespace

} // namespace chart
