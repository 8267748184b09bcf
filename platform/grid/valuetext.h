#pragma once
// The texts of recorder sample values: status words, the general number text, the fixed
// decimal patterns and the decoders of encoded samples. The loaders write these texts into the
// trend window's record store and the store renders its typed cells with the same functions,
// so both always agree on every character.
#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace platform::valuetext {

// Status words of value cells, in this order; index kBlank8 is the eight-blank text of a
// reserved code without a word.
enum Status : uint8_t {
    kNData = 0, kEtcErr, kCalErr, kBurn, kRjErr, kUnder, kOver, kOverflw, kBlank8, kStatusCount
};
QString statusWord(Status s);
// The status index of a text, or -1 when the text is not one of the words (exact match).
int statusOf(QStringView text);

// General number text: the shortest text with up to 15 significant digits (7 for a float),
// with the exponent form (mantissa, "E", sign, two or more digits) below 1E-4 and from 1E+15
// (1E+7 for a float) on. `sep` is the user's decimal separator.
QString generalText(double v, QChar sep = u'.');
QString generalTextFloat(float v, QChar sep = u'.');
// The digits of the general text of `v` (generalText's for 15 significant digits, generalTextFloat's
// for 7) written without an exponent: 1.5E-05 as 0.000015, 1.23E-05 as 0.0000123, 1.2E+15 as
// 1200000000000000; and how many decimals that takes (0 for a whole number). A value that is not
// finite keeps its general text.
QString plainText(double v, int digits, QChar sep = u'.');
int plainDecimals(double v, int digits);
// A text that reads back as the float `v` itself: generalTextFloat's where it does, else the
// shortest that does (at most 9 significant digits: 1000000.25 where generalTextFloat writes
// 1000000), in the forms generalText uses.
QString exactTextFloat(float v, QChar sep = u'.');
// The significant digits of that text and the decimal exponent of its first digit (1000000.25:
// 9 digits, exponent 6; 0.1: 1 digit, exponent -1); 0 digits for 0 and for a value that is not
// finite.
int exactDigitsFloat(float v, int& exponent);

// The decimals a channel's values are rounded to, from the count its file or its pen gives:
// the one range every writer of values keeps. 0..4 are the fixed patterns below; a count above
// four is taken as it is (a file whose values need five decimals or twenty writes them), up to
// the decimals that reach a double's least value with its digits; a negative count is none.
constexpr int kMostDecimals = 340;
int valueDecimals(int decimals);

// The fixed patterns "#######0", "#####0.0", "####0.00", "###0.000", "##0.0000": exactly
// `decimals` decimals (0..4, and so on up to kMostDecimals), a leading 0 before the separator, a
// minus sign for negatives. Rounds half away from zero on the value's 15-significant-digit
// decimal form (2.675 -> 2.68).
QString fixedText(double v, int decimals, QChar sep = u'.');

// The exponent patterns "0E+00", "0.0E+00", "0.00E+00", "0.000E+00": `decimals` (0..3 and
// more) mantissa decimals, "E", the exponent's sign and at least two digits; the mantissa is
// rounded as fixedText rounds.
QString scientificText(double v, int decimals, QChar sep = u'.');

// A 16-bit sample word: mantissa 1017..1023 give the status words; otherwise the general text of
// (m / 10^decimals) divided or multiplied by 10^x. Bit 15 is ignored.
QString decodeSampleWord(uint16_t word, int decimals, QChar sep = u'.');
// A signed sample code with the channel's decimals. Throws std::invalid_argument when the code is
// a sample (-32760..32760) and the decimals are outside 0..4.
QString formatSampleCode(int32_t code, int decimals, QChar sep = u'.');
// The status word of a reserved code, or -1 for a sample code.
int sampleCodeStatus(int32_t code);
// A float sample: its general text, or the status word of the reserved values 100000 "OVER",
// 200000 "BURN", -100000 "UNDER" and -200000 "N.DATA".
QString floatStatusText(float v, QChar sep = u'.');

// Numeric reading of a cell text: optional blanks, sign, digits with one separator ('.' or `sep`),
// optional exponent. Returns false for status words, blanks and any other text.
bool parseNumber(QStringView text, double& out, QChar sep = u'.');

// `text`, a form of the number `v` someone chose (as typed, a recorder's exponent form), when
// parseNumber reads `v` from it with `sep`, else generalText(v, sep): a text kept for every later
// reader of the stored texts, which a session's own signs (a minus other than "-", group
// separators) would leave without a number.
QString readableText(const QString& text, double v, QChar sep = u'.');

// A number this program wrote (no group separators) in the other decimal sign than `sep`, as a
// session of that sign wrote it, written again with `sep`: the other sign in a text that reads as
// a number with it can only be its decimal sign. False, the text unchanged, for any other text.
bool putInSign(QString& text, QChar sep);

} // namespace platform::valuetext
