/*
 * Converts between QString and code page bytes by way of UTF-8 and iconv, with shortcuts where no
 * converter is needed. decode() runs a whole string through convert(), while encode() and
 * encodeWhole() share encodeChars(), which converts one character at a time and either substitutes
 * or gives up. Converters are opened and closed within a call, so no conversion state passes
 * between calls or threads.
 */
#include "platform/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace platform {
namespace {

const char* iconvName(CodePage cp)
{
    switch (cp) {
    case CodePage::Cp932: return "CP932";
    case CodePage::Cp1252: return "CP1252";
    case CodePage::Utf8: break;
    }
    return "UTF-8";
}

// Converts with iconv, replacing an unconvertible or truncated input byte by `bad`.
std::string convert(std::string_view in, const char* from, const char* to, std::string_view bad)
{
    iconv_t cd = iconv_open(to, from);
    // Without a converter the bytes come back unchanged.
    if (cd == iconv_t(-1))
        return std::string(in);
    std::string out;
    out.reserve(in.size() * 2 + 4);
    std::vector<char> buf(4096);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf.data();
        size_t room = buf.size();
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        // Taken before the result is looked at: iconv may have converted a good part before it
        // stopped.
        out.append(buf.data(), size_t(dst - buf.data()));
        if (r == size_t(-1)) {
            // Only the output buffer was full. src and left have already moved on, so the next
            // round continues with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip one byte of input.
            out.append(bad);
            ++src;
            --left;
            // Returns the converter to its initial state before it reads on after the skipped
            // byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

QString decode(std::string_view bytes, CodePage cp)
{
    if (cp == CodePage::Utf8)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // Both code pages keep ASCII as it is: most recorder texts need no converter at all.
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && uint8_t(c) < 0x80;
    // An empty text ends here too.
    if (ascii)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    const std::string u = convert(bytes, iconvName(cp), "UTF-8", "\xEF\xBF\xBD");
    return QString::fromUtf8(u.data(), qsizetype(u.size()));
}

namespace {
// Character by character, so that one unmappable character costs only itself: it becomes '?'
// when `substitute`, else the whole text fails.
std::optional<std::string> encodeChars(const QString& text, CodePage cp, bool substitute)
{
    const QByteArray u = text.toUtf8();
    if (cp == CodePage::Utf8)
        return std::string(u.constData(), size_t(u.size()));
    std::string out;
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            out.push_back(char(ch.unicode()));
            continue;
        }
        const QByteArray one = QString(ch).toUtf8();
        iconv_t cd = iconv_open(iconvName(cp), "UTF-8");
        // With no converter, a substituting call gives the whole text as UTF-8, dropping what was
        // gathered in out.
        if (cd == iconv_t(-1))
            return substitute ? std::optional(std::string(u.constData(), size_t(u.size()))) : std::nullopt;
        char* src = const_cast<char*>(one.constData());
        size_t left = size_t(one.size());
        char buf[16];
        char* dst = buf;
        size_t room = sizeof buf;
        const bool converted = iconv(cd, &src, &left, &dst, &room) != size_t(-1);
        iconv_close(cd);
        if (converted)
            out.append(buf, size_t(dst - buf));
        else if (substitute)
            out.push_back('?');
        else
            return std::nullopt;
    }
    return out;
}
} // namespace

// A substituting call returns a string on every path, so there is always a value to dereference.
std::string encode(const QString& text, CodePage cp) { return *encodeChars(text, cp, true); }

std::optional<std::string> encodeWhole(const QString& text, CodePage cp) { return encodeChars(text, cp, false); }

const char* codePageName(CodePage cp) { return iconvName(cp); }

CodePage recorderCodePage(int langIndex)
{
    return langIndex == 0 ? CodePage::Cp932 : CodePage::Cp1252;
}

} // namespace platform
