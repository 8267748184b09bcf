/*
 * Decodes file bytes to text in one forward pass; NUL bytes stay in the result as characters, so
 * CutAtNul is a separate step on decoded text.
 */
#include "recorder/time/utf8text.h"

namespace etc {

QString Utf8ToText(std::span<const uint8_t> bytes, const QString& replacement)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    const size_t n = bytes.size();
    // The index is tested first, so a sequence cut short by the end of input becomes replacements.
    auto cont = [&](size_t i) { return i < n && bytes[i] >= 128 && bytes[i] <= 191; };
    for (size_t i = 0; i < n;) {
        const uint8_t b = bytes[i];
        if (b < 128) {
            out.append(QChar(b));
            i += 1;
        } else if (b >= 194 && b <= 223 && cont(i + 1)) {
            out.append(QChar(char16_t(((b & 31) << 6) | (bytes[i + 1] & 63))));
            i += 2;
        } else if (b >= 224 && b <= 239 && cont(i + 1) && cont(i + 2)) {
            out.append(QChar(char16_t(((b & 15) << 12) | ((bytes[i + 1] & 63) << 6) | (bytes[i + 2] & 63))));
            i += 3;
        } else {
            // The next byte is tried afresh: E2 82 41 gives two replacements, then "A".
            out.append(replacement);
            i += 1;
        }
    }
    return out;
}

QString CutAtNul(const QString& text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

} // namespace etc
