#include "platform/typednumber.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Longer than any number a person types or pastes into a box (a value the lists write whole, of
// up to 340 decimals, with its sign, its whole digits and an exponent); nothing longer is read.
constexpr qsizetype kLongestTyped = 1024;

// Whether the digits before the first group separator of `t` are zeros only (after a sign):
// "0.500" in a German session, "0,500" in an English one.
bool zeroFirstGroup(QStringView t, const QLocale& session)
{
    const QString group = session.groupSeparator();
    if (group.isEmpty())
        return false;
    const qsizetype at = t.indexOf(group);
    if (at < 0)
        return false;
    const QString decimal = session.decimalPoint();
    if (const qsizetype point = t.indexOf(decimal); point >= 0 && point < at)
        return false; // a separator in the fraction: the session's reader refuses it
    QStringView first = t.left(at);
    for (const QString& sign : {session.negativeSign(), session.positiveSign(), QStringLiteral("-"), QStringLiteral("+")})
        if (!sign.isEmpty() && first.startsWith(sign)) {
            first = first.mid(sign.size());
            break;
        }
    if (first.isEmpty())
        return false;
    for (const QChar c : first)
        if (c != u'0')
            return false;
    return true;
}
} // namespace

QLocale TypedNumberSession() { return QLocale(); }

std::optional<double> ReadTypedNumber(QStringView text, const QLocale& session)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty() || t.size() > kLongestTyped)
        return std::nullopt;
    // The session's form first: where "." is its group separator, "1.234" is a thousand and
    // more, as the session writes it. Qt takes group separators only where the groups are whole;
    // a first group of zeros ("0.500") is no group of a number the session writes.
    QLocale own = session;
    own.setNumberOptions(own.numberOptions() & ~QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = 0;
    if (!zeroFirstGroup(t, own)) {
        v = own.toDouble(t, &ok);
        if (ok && std::isfinite(v))
            return v;
    }
    // The plain form, without any group separator: "150.5" in a German session, whose groups
    // "150.5" cannot be.
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    v = plain.toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    return std::nullopt;
}

TypedVerdict CheckTypedNumber(QStringView text, const NumberRule& rule, double& value, const QLocale& session)
{
    const std::optional<double> v = ReadTypedNumber(text, session);
    if (!v)
        return TypedVerdict::NotANumber;
    value = *v;
    if (rule.decimals >= 0) {
        // The typed decimals as the number holds them: 150.5 has one, 150.50 one as well.
        // A number that is not zero is never taken as 0 (1E-300 in a cell of two decimals).
        const double scaled = *v * std::pow(10.0, std::min(rule.decimals, 15));
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) > 1e-9 * std::max(1.0, std::fabs(scaled)) || (whole == 0 && *v != 0))
            return rule.decimals == 0 ? TypedVerdict::NotWhole : TypedVerdict::TooManyDecimals;
    }
    // A number nearer 0 than the entry's least size lies outside what it takes as one beyond its
    // ends does.
    if (*v < rule.min || *v > rule.max || (*v != 0 && std::abs(*v) < rule.least))
        return TypedVerdict::OutOfRange;
    return TypedVerdict::Taken;
}

QString TypedLeastText(double least, const QLocale& session)
{
    if (!(least > 0) || !std::isfinite(least))
        return TypedNumberText(0, -1, session);
    // Eight digits of the least, the last rounded up; read back for its shortest text.
    const double unit = std::pow(10.0, std::floor(std::log10(least)) - 7);
    const QLocale plain = QLocale::c();
    const double named = plain.toDouble(plain.toString(std::ceil(least / unit) * unit, 'E', 7));
    if (named >= 1e-4)
        return TypedNumberText(named, -1, session);
    QLocale own = session;
    own.setNumberOptions(own.numberOptions() | QLocale::OmitGroupSeparator);
    return own.toString(named, 'E', QLocale::FloatingPointShortest);
}

QString TypedNumberText(double v, int decimals, const QLocale& session)
{
    QLocale own = session;
    own.setNumberOptions(own.numberOptions() | QLocale::OmitGroupSeparator);
    if (v == 0)
        v = 0; // no "-0"
    return decimals >= 0 ? own.toString(v, 'f', std::min(decimals, 15))
                         : own.toString(v, 'f', QLocale::FloatingPointShortest);
}

QString TypedNumberAsTyped(QStringView typed, double v, const QLocale& session)
{
    const QString dp = session.decimalPoint();
    QString plain = typed.trimmed().toString();
    if (dp != QLatin1String("."))
        plain.replace(dp, QLatin1String("."));
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double read = c.toDouble(plain, &ok);
    if (!ok || read != v)
        return TypedNumberText(v, -1, session);
    if (dp != QLatin1String("."))
        plain.replace(QLatin1String("."), dp);
    return plain;
}

} // namespace platform
