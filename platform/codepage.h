#pragma once
// Text conversion between the recorders' code pages and UTF-8, through iconv.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class CodePage { Utf8, Cp932, Cp1252 };

// Decodes bytes in the given code page; bytes that do not convert become U+FFFD, never an error.
QString decode(std::string_view bytes, CodePage cp);
// Encodes to the code page; characters it cannot hold become '?'.
std::string encode(const QString& text, CodePage cp);
// Encodes to the code page only when it holds every character of the text; nullopt otherwise
// (for bytes that go somewhere a substitute would name something else).
std::optional<std::string> encodeWhole(const QString& text, CodePage cp);
// The code page's name as the user knows it ("CP932", "CP1252", "UTF-8").
const char* codePageName(CodePage cp);
// The code page of recorder text fields: CP932 for Japanese (language index 0), CP1252 otherwise.
CodePage recorderCodePage(int langIndex);

} // namespace platform
