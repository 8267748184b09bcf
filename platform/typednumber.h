#pragma once
// What a person types into a number cell or box, read one way in every window: in the session's
// form (its decimal sign, its group separators where the groups are whole, its exponent) and in
// the plain form with "." before the fraction where that "." cannot be a group separator. Texts
// read from files have their own readers (platform/grid/valuetext.h, cnumber.h); this one is
// only for what people type, so no digit is ever dropped or read as a factor of ten.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace platform {

// The session whose form what people type is read in, and the entries show their numbers in:
// Qt's default locale, the one the program takes its number separators from.
QLocale TypedNumberSession();

// The number the text says, or nothing: an empty text, a text that reads in neither form
// ("1.234,5" in an English session, "150,5" in a C one, "1,234.5" in a German one), infinity
// and not-a-number. A first group of zeros is never a thousands group: "0.500" in a German
// session is 0.5, "0,500" in an English one reads in neither form.
std::optional<double> ReadTypedNumber(QStringView text, const QLocale& session = TypedNumberSession());

// What an entry takes: its range and the decimals it keeps (0 for a whole number, below 0 for
// as many as are typed); with `least` above 0, a number other than 0 only of that size or more
// (an entry whose numbers are stored where a size nearer 0 loses its digits).
struct NumberRule {
    double min = 0;
    double max = 0;
    int decimals = -1;
    double least = 0;
};

enum class TypedVerdict {
    Taken,
    NotANumber,      // nothing reads as a number
    NotWhole,        // a whole-number entry given a fraction ("87,5")
    TooManyDecimals, // more decimals than the entry keeps ("150.55" where one decimal is kept)
    OutOfRange,
};

// Reads `text` by ReadTypedNumber and checks it against `rule`; `value` holds the number read
// whenever one was. Trailing zeros of the fraction are no decimals ("87,0" is whole).
TypedVerdict CheckTypedNumber(QStringView text, const NumberRule& rule, double& value,
                              const QLocale& session = TypedNumberSession());

// A rule's least size as a message names it: in the session's form with at most eight digits,
// the last rounded up so that the number named is one the entry takes (1.1754944E-38 for the
// smallest normal Single), in exponent form below 1E-4.
QString TypedLeastText(double least, const QLocale& session = TypedNumberSession());

// A number in the session's form without group separators, with `decimals` decimals (below 0:
// as few as it needs), as the entries show the numbers they hold.
QString TypedNumberText(double v, int decimals, const QLocale& session = TypedNumberSession());

// The number `v` that `typed` was read as, kept in the form it was typed in (2.0E-5, 3.5E+8,
// 0.050), for entries that keep that form: its own characters with the session's decimal sign
// for a point; a text written with group separators, which no other reader takes, gives
// TypedNumberText(v, -1).
QString TypedNumberAsTyped(QStringView typed, double v, const QLocale& session = TypedNumberSession());

} // namespace platform
